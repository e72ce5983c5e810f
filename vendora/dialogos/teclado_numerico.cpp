/*
 * Lays out twelve buttons and turns each click into a call to one of three functions the owner
 * assigns; the keypad itself keeps no typed text.
 */
#include "vendora/dialogos/teclado_numerico.h"

#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QPushButton>

namespace vendora {

TecladoNumerico::TecladoNumerico(QWidget* padre) : QWidget(padre) {
    auto* rejilla = new QGridLayout(this);
    rejilla->setContentsMargins(0, 0, 0, 0);
    rejilla->setSpacing(4);
    QFont letra(QStringLiteral("Liberation Sans"), 16, QFont::Bold);
    for (int i = 0; i < 12; ++i) {
        const QString texto = i < 10 ? QString::number(i) : i == 10 ? QStringLiteral("Borrar") : QStringLiteral("OK");
        auto* b = new QPushButton(texto, this);
        b->setFont(i < 10 ? letra : QFont(QStringLiteral("Liberation Sans"), 10, QFont::Bold));
        // A click must not take the focus away from the box being typed in.
        b->setFocusPolicy(Qt::NoFocus);
        b->setMinimumSize(56, 44);
        b->setStyleSheet(i == 11 ? QStringLiteral("QPushButton{background:#2E7D32;color:white;border-radius:4px}")
                                 : i == 10 ? QStringLiteral("QPushButton{background:#B71C1C;color:white;border-radius:4px}")
                                           : QStringLiteral("QPushButton{background:#ECEFF1;color:#263238;border:1px solid "
                                                            "#90A4AE;border-radius:4px}"));
        botones_[i] = b;
        // 7 8 9 / 4 5 6 / 1 2 3 / Borrar 0 OK
        int fila, columna;
        // Digits fill the rows from the bottom up: 7 gives row 2 - 6/3 = 0, column 0; 5 gives row
        // 1, column 1; 1 gives row 2, column 0.
        if (i >= 1 && i <= 9) {
            fila = 2 - (i - 1) / 3;
            columna = (i - 1) % 3;
        } else {
            fila = 3;
            columna = i == 10 ? 0 : i == 0 ? 1 : 2;
        }
        rejilla->addWidget(b, fila, columna);
        QObject::connect(b, &QPushButton::clicked, this, [this, i] {
            // The functions are looked up at each click, so they can be assigned after
            // construction. One left unset is skipped, because calling an empty std::function
            // throws.
            if (i < 10) {
                if (Escribir) Escribir(i);
            } else if (i == 10) {
                if (Borrar) Borrar();
            } else if (Validar) {
                Validar();
            }
        });
    }
}

}  // namespace vendora
