// Entry of every test program: a QApplication on the offscreen platform, and a
// temporary settings and data folder for the whole run.
#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "plataforma/configuracion.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir carpeta;
    qputenv("ORBELIA_CONFIG_DIR", carpeta.filePath(QStringLiteral("config")).toUtf8());
    qputenv("ORBELIA_DATA_DIR", carpeta.filePath(QStringLiteral("datos")).toUtf8());
    // Passwords hashed at the library's minimum cost: tests create many users.
    qputenv("ORBELIA_PRUEBAS_CIFRADO_MINIMO", "1");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
