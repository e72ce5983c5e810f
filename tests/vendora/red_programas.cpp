// The net every program stands on (the point of sale, the back office and the
// template designer share one application object): an error thrown out of an
// event handler is shown and the program goes on.
#include "vendora/aplicacion.h"

#include "plataforma/decimal.h"
#include "plataforma/dialogos.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// A screen whose key handler works out a line's total: a bar code read into
// the quantity passes what an amount holds and the product throws.
class TotalDeLínea : public QWidget {
public:
    plataforma::Decimal total;
    int teclas = 0;

protected:
    void keyPressEvent(QKeyEvent* e) override {
        ++teclas;
        const plataforma::Decimal cantidad = e->key() == Qt::Key_1 ? plataforma::Decimal(7701234567890LL) : plataforma::Decimal(3);
        total = cantidad * plataforma::Decimal(1800);
    }
};

TEST(RedDeLosProgramas, UnErrorDeUnManejadorSeMuestraYElProgramaSigue) {
    plataforma::DiálogosDePrueba diálogos;
    TotalDeLínea w;
    // Each event delivered as the programs' application object delivers it.
    auto entregar = [&](Qt::Key k) {
        QKeyEvent tecla(QEvent::KeyPress, k, Qt::NoModifier);
        return vendora::EntregarProtegido([&] { return qApp->notify(&w, &tecla); });
    };
    EXPECT_FALSE(entregar(Qt::Key_1));
    ASSERT_EQ(diálogos->mensajes.size(), 1u);
    EXPECT_TRUE(diálogos->Mostró(QStringLiteral("No se pudo completar la operación")));
    EXPECT_TRUE(diálogos->Mostró(QStringLiteral("demasiado grande"))) << diálogos->mensajes[0].texto.toStdString();
    // The program is alive: the next event is handled and the loop runs on.
    EXPECT_TRUE(entregar(Qt::Key_2));
    EXPECT_EQ(w.teclas, 2);
    EXPECT_EQ(w.total, plataforma::Decimal(5400));
    bool siguió = false;
    QTimer::singleShot(0, [&] { siguió = true; });
    EXPECT_TRUE(QTest::qWaitFor([&] { return siguió; }, 2000));
    EXPECT_EQ(diálogos->mensajes.size(), 1u);
}

}  // namespace
