// The registry of openers: screens and dialogs are found by name, without
// regard to case; a name with no opener answers as cancelled.
#include "baseria/abridores/registro_abridores.h"

#include <gtest/gtest.h>

namespace {

using baseria::AbridorTemporal;

TEST(RegistroAbridores, AbrePorNombreConSusArgumentosYRestauraLoQueHabia) {
    EXPECT_FALSE(baseria::AbrirPorNombre(QStringLiteral("SubPropina")).has_value());
    // AbrirPorNombre tells a missing opener apart with an empty optional, while AbrirOCancelar
    // hands back its third argument, so "-1" here is the caller's own cancel value.
    EXPECT_EQ(baseria::AbrirOCancelar(QStringLiteral("SubPropina"), {"12", "50000"}, QStringLiteral("-1")), "-1");
    {
        AbridorTemporal propina(QStringLiteral("SubPropina"),
                                [](const QStringList& a) { return a.join(u'+'); });
        EXPECT_TRUE(baseria::ExisteAbridor(QStringLiteral("subpropina")));
        EXPECT_EQ(baseria::AbrirPorNombre(QStringLiteral("SUBPROPINA"), {"12", "50000"}), QStringLiteral("12+50000"));
        {
            // Registering a name already taken hides the earlier opener until this object leaves
            // its block, so the braces set the order the test depends on.
            AbridorTemporal otra(QStringLiteral("SubPropina"), [](const QStringList&) { return QStringLiteral("0"); });
            EXPECT_EQ(baseria::AbrirOCancelar(QStringLiteral("SubPropina"), {}, QStringLiteral("-1")), "0");
        }
        // Joining the single argument gives "1", not the inner opener's "0", which shows that the
        // outer opener is back.
        EXPECT_EQ(baseria::AbrirPorNombre(QStringLiteral("SubPropina"), {"1"}), QStringLiteral("1"));
    }
    EXPECT_FALSE(baseria::ExisteAbridor(QStringLiteral("SubPropina")));
}

TEST(RegistroAbridores, UnAbridorPuedeAbrirOtro) {
    AbridorTemporal interno(QStringLiteral("BaseCaja"), [](const QStringList& a) { return a.value(0); });
    AbridorTemporal externo(QStringLiteral("P_Venta_Restobar"), [](const QStringList&) {
        return baseria::AbrirOCancelar(QStringLiteral("BaseCaja"), {"7"}, QStringLiteral("0"));
    });
    // The outer opener passes "7" to BaseCaja, which returns its first argument; "0" would mean
    // the nested lookup found no opener.
    EXPECT_EQ(baseria::AbrirPorNombre(QStringLiteral("P_Venta_Restobar")), QStringLiteral("7"));
}

}  // namespace
