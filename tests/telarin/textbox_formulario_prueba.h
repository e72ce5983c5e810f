#pragma once
// For the text box's tests: a shown window holding the box and a second field
// that takes the focus, so that a test can enter and leave the box.
#include "telarin/textbox/textbox.h"

#include <QApplication>
#include <QLineEdit>
#include <QSize>
#include <QTest>
#include <gtest/gtest.h>

namespace pruebas {

struct FormularioCaja {
    QWidget ventana;
    telarin::TextBox* caja;
    QLineEdit* otro;
    explicit FormularioCaja(QSize tamaño = QSize()) {
        caja = new telarin::TextBox(&ventana);
        caja->setGeometry(10, 10, 160, 20);
        otro = new QLineEdit(&ventana);
        otro->setGeometry(10, 50, 100, 20);
        if (tamaño.isValid()) ventana.resize(tamaño);
        ventana.show();
        ventana.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&ventana));
    }
    void Entrar() {
        otro->setFocus();
        caja->setFocus();
        QCoreApplication::processEvents();
    }
    void Salir() {
        otro->setFocus();
        QCoreApplication::processEvents();
    }
};

}  // namespace pruebas
