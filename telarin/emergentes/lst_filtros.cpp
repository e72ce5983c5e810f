/*
 * Builds a column of operator buttons and runs it as a modal picker over one shared window. The
 * current operator is stored as the result before the window opens; a click overwrites it and ends
 * the modal loop, and the caller receives whatever is stored by then. Because the window is
 * reused, every opening has to pass through Preparar, or the previous answer would still be there.
 */
#include "telarin/emergentes/lst_filtros.h"

#include "lustrin/colores.h"
#include "lustrin/fuentes.h"
#include "lustrin/medidas.h"
#include "telarin/botones/boton2014.h"

#include <QPainter>
#include <QPointer>

namespace telarin {

using lustrin::TwipsAPíxeles;

const QStringList& LstFiltros::Operadores() {
    static const QStringList operadores{QStringLiteral("="),  QStringLiteral(">"),  QStringLiteral(">="),
                                        QStringLiteral("<"),  QStringLiteral("<="), QStringLiteral("<>"),
                                        QStringLiteral("><")};
    return operadores;
}

Boton2014* BotónOperadorFiltro(QWidget* padre, const QString& texto) {
    auto* b = new Boton2014(padre);
    b->setButtonType(Boton2014::Personalizado);
    b->setBackColor(lustrin::Rgb(255, 255, 255));
    b->setBackOver(lustrin::Rgb(224, 224, 224));
    b->setForeColor(lustrin::Rgb(0, 0, 0));
    b->setForeOver(lustrin::Rgb(0, 0, 0));
    b->setFont(lustrin::Fuente(QStringLiteral("MS Sans Serif"), 8.25, true));
    b->setCaption(texto);
    return b;
}

LstFiltros::LstFiltros(QWidget* padre) : VentanaEmergente(padre) {
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
    resize(TwipsAPíxeles(420), TwipsAPíxeles(2220));
    // These arrays run parallel to Operadores(): index i gives one button its place, tooltip and
    // answer, so adding or moving an operator means changing all of them and the loop bound.
    static const int izquierdas[] = {40, 45, 45, 45, 45, 45, 45};
    static const int arribas[] = {45, 360, 680, 980, 1280, 1580, 1890};
    static const char* ayudas[] = {"Igual a",           "Mayor que", "Mayo o igual que", "Menor que",
                                   "Menor o igual que", "Diferente", "Entre"};
    for (int i = 0; i < 7; ++i) {
        Boton2014* b = BotónOperadorFiltro(this, Operadores().at(i));
        b->setToolTip(QString::fromUtf8(ayudas[i]));
        b->setGeometry(TwipsAPíxeles(izquierdas[i]), TwipsAPíxeles(arribas[i]), TwipsAPíxeles(330),
                       TwipsAPíxeles(285));
        // The index is captured by value because the click arrives long after the loop variable is
        // gone.
        connect(b, &Boton2014::Click, this, [this, i] {
            resultado_ = Operadores().at(i);
            done(QDialog::Accepted);
        });
        botones_.push_back(b);
    }
}

LstFiltros& LstFiltros::Instancia() {
    // QPointer turns null if the window is destroyed, so the next call builds a new one instead of
    // returning a dangling reference.
    static QPointer<LstFiltros> instancia;
    if (!instancia) instancia = new LstFiltros();
    return *instancia;
}

void LstFiltros::Preparar(const QString& actual, int x, int y) {
    resultado_ = actual;
    ReiniciarVigilancia();
    ColocarEn(TwipsAPíxeles(x), TwipsAPíxeles(y + 20));
}

QString LstFiltros::MostrarLista(const QString& actual, int x, int y) {
    Preparar(actual, x, y);
    exec();
    return resultado_;
}

void LstFiltros::paintEvent(QPaintEvent* e) {
    VentanaEmergente::paintEvent(e);
    QPainter p(this);
    p.setPen(palette().color(QPalette::Dark));
    // A one-pixel outline reaches one pixel past the given width and height, hence the -1.
    p.drawRect(0, 0, TwipsAPíxeles(420) - 1, TwipsAPíxeles(2205) - 1);
}

}  // namespace telarin
