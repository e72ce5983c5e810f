#pragma once
// Start-up shared by the fuzz targets: an offscreen application, so that the
// platform's picture loaders find their plugins.
#include <QGuiApplication>

#include <cstdlib>

inline void IniciarAplicaciónFuzz(int* argc, char*** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static QGuiApplication aplicación(*argc, *argv);
}
