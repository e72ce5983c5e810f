// A form shown modally offscreen without a test driver stops the program: a
// test that forgot its driver cannot pass by the form returning at once.
#include "baseria/formularios/modal.h"

#include <QDialog>
#include <QGuiApplication>
#include <gtest/gtest.h>

namespace {

TEST(MostrarModalDeathTest, SinConductorFallaEnOffscreen) {
    if (QGuiApplication::platformName() != QLatin1String("offscreen")) GTEST_SKIP() << "solo en offscreen";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            QDialog d;
            baseria::MostrarModal(d);
        },
        "sin conductor");
    // With a driver the form reaches it and nothing stops.
    int vistas = 0;
    baseria::ConductorModal conductor([&](QDialog&) { ++vistas; });
    QDialog d;
    baseria::MostrarModal(d);
    EXPECT_EQ(vistas, 1);
}

}  // namespace
