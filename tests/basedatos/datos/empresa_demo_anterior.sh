#!/bin/sh
# How empresa_demo_anterior.db was written: the generator
# EmpresaAnterior.DISABLED_GenerarDemoConTurno (tests/basedatos/empresa_anterior_generar.cpp)
# compiled against the sources and the finished build of commit 3253929, so that the
# demo, the till's procedures and the postings are that program's own.
#
#   empresa_demo_anterior.sh <sources of 3253929> <build of 3253929> <destination sources>
#
# The file lands in <destination sources>/tests/basedatos/datos/. On PostgreSQL the
# tests load the same rows into a database of the current schema (CopiarFilas of
# tests/basedatos/actualizacion_deudas.cpp) and upgrade it the same way.
set -eu
FUENTES=$1
BUILD=$2
DESTINO=$3
TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT
cp "$DESTINO/tests/basedatos/empresa_anterior_generar.cpp" "$FUENTES/tests/basedatos/gen_demo_anterior.cpp"
QT=/usr/include/x86_64-linux-gnu/qt6
c++ -DORBELIA_FUENTES="\"$DESTINO\"" -DQT_CORE_LIB -DQT_GUI_LIB -DQT_NO_DEBUG -DQT_TESTLIB_LIB -DQT_WIDGETS_LIB \
    -I"$FUENTES/tests" -I"$FUENTES" -isystem $QT/QtCore -isystem $QT -isystem /usr/lib/x86_64-linux-gnu/qt6/mkspecs/linux-g++ \
    -isystem $QT/QtGui -isystem $QT/QtWidgets -isystem $QT/QtTest -O1 -DNDEBUG -fPIC -DGTEST_HAS_PTHREAD=1 -std=c++20 \
    -o "$TMP/gen.o" -c "$FUENTES/tests/basedatos/gen_demo_anterior.cpp"
rm "$FUENTES/tests/basedatos/gen_demo_anterior.cpp"
L=/usr/lib/x86_64-linux-gnu
c++ -o "$TMP/gen" "$TMP/gen.o" "$BUILD/tests/CMakeFiles/pruebas_basedatos.dir/soporte/main_pruebas.cpp.o" \
    "$BUILD/tests/libsoporte_pruebas.a" "$BUILD/basedatos/libbasedatos.a" "$BUILD/comun/libcomun.a" \
    "$BUILD/plataforma/libplataforma.a" $L/libQt6Widgets.so.6 $L/libQt6Gui.so.6 $L/libGLX.so $L/libOpenGL.so \
    $L/libsqlite3.so $L/libpq.so $L/libcurl.so $L/libgtest.a $L/libQt6Test.so.6 $L/libQt6Core.so.6 -lpthread
QT_QPA_PLATFORM=offscreen "$TMP/gen" --gtest_also_run_disabled_tests --gtest_filter='EmpresaAnterior.DISABLED_GenerarDemoConTurno'
# The logo's document store is left out: the upgrade does not read it.
rm -f "$DESTINO/tests/basedatos/datos/empresa_demo_anterior_DOC.db"
