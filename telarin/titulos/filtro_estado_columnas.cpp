/*
 * Shows five picture buttons in a modal pop-up and returns the answer as text. The constructor
 * builds the buttons once; each showing then places the window, fits it to the cell's width and
 * loads the cell's current value as the result. A click overwrites that result and Esc clears it,
 * so closing in another way returns the value the cell already had. Preparation must therefore run
 * before the modal loop.
 */
#include "telarin/titulos/filtro_estado_columnas.h"

#include "comun/funciones_standar.h"
#include "lustrin/colores.h"
#include "lustrin/medidas.h"
#include "telarin/botones/boton2014.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPointer>

namespace telarin {

using lustrin::TwipsAPíxeles;

namespace {
constexpr int AnchoBotón = 300;  // twips
}

QImage FiltroEstadoColumnas::ImagenEstado(int i) {
    QImage imagen(16, 16, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, so it is cleared before painting.
    imagen.fill(Qt::transparent);
    QPainter p(&imagen);
    p.setRenderHint(QPainter::Antialiasing);
    switch (i) {
    case 0: {  // new: a sheet with a star
        p.setPen(QColor(40, 70, 160));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(2.5, 1.5, 9, 12));
        p.setPen(QPen(QColor(0, 0, 255), 1.6));
        p.drawLine(QPointF(11.5, 8), QPointF(11.5, 15));
        p.drawLine(QPointF(8, 11.5), QPointF(15, 11.5));
        break;
    }
    case 1: {  // saved: a check mark
        p.setPen(QPen(QColor(60, 140, 60), 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(QPolygonF({QPointF(2.5, 8.5), QPointF(6.5, 12.5), QPointF(13.5, 3.5)}));
        break;
    }
    case 2: {  // voided: a struck circle
        p.setPen(QPen(QColor(170, 30, 30), 2));
        p.drawEllipse(QRectF(2, 2, 12, 12));
        p.drawLine(QPointF(4.5, 11.5), QPointF(11.5, 4.5));
        break;
    }
    case 3: {  // pending: a clock
        p.setPen(QPen(QColor(80, 80, 80), 1.6));
        p.drawEllipse(QRectF(2, 2, 12, 12));
        p.drawLine(QPointF(8, 8), QPointF(8, 4.5));
        p.drawLine(QPointF(8, 8), QPointF(11, 9.5));
        break;
    }
    default: {  // all: three stacked lines
        p.setPen(QPen(QColor(60, 60, 60), 2, Qt::SolidLine, Qt::RoundCap));
        for (double y : {4.0, 8.0, 12.0}) p.drawLine(QPointF(3, y), QPointF(13, y));
        break;
    }
    }
    return imagen;
}

FiltroEstadoColumnas::FiltroEstadoColumnas(QWidget* padre) : VentanaEmergente(padre) {
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
    resize(TwipsAPíxeles(630), TwipsAPíxeles(1695));
    // The index ties everything together: tooltip, position, picture and answer of a button all
    // use the same i, so a reordering must touch them all.
    static const char* ayudas[] = {"Registros nuevos", "Registros Grabados", "Registros Anulados",
                                   "Registros pendientes", "Mostrar todos los registros"};
    // Tops and heights in twips. Each button starts where the previous one ends (75 + 315 = 390,
    // 390 + 300 = 690), and the last ends at 1620, leaving the same margin of 75 below as above in
    // the 1695 high window.
    static const int arribas[] = {75, 390, 690, 990, 1305};
    static const int altos[] = {315, 300, 300, 315, 315};
    for (int i = 0; i < 5; ++i) {
        auto* b = new Boton2014(this);
        b->setButtonType(Boton2014::Personalizado);
        b->setColorScheme(Boton2014::UseContainer);
        b->setBackColor(lustrin::Rgb(255, 255, 255));
        b->setBackOver(i == 0 ? lustrin::Rgb(128, 128, 128) : lustrin::Rgb(255, 255, 255));
        b->setShowFocusRect(false);
        b->setMousePointer(1);
        b->setUseMaskColor(true);
        b->setMaskColor(lustrin::Rgb(192, 192, 192));
        b->setAyudasContador(60);
        b->setCaption(QString());
        b->setToolTip(QString::fromUtf8(ayudas[i]));
        b->DibujaImagen(ImagenEstado(i));
        b->setGeometry(TwipsAPíxeles(120), TwipsAPíxeles(arribas[i]), TwipsAPíxeles(AnchoBotón),
                       TwipsAPíxeles(altos[i]));
        b->installEventFilter(this);  // the pop-up sees keys before its buttons
        // The index is captured by value because the loop variable is gone when the click comes.
        // The result is set before done(), which ends the modal loop whose caller reads it.
        connect(b, &Boton2014::Click, this, [this, i] {
            resultadoFiltro_ = i == 4 ? QStringLiteral("*") : QString::number(i);
            done(QDialog::Accepted);
        });
        cmd_.push_back(b);
    }
}

FiltroEstadoColumnas& FiltroEstadoColumnas::Instancia() {
    // The QPointer turns null if the window is destroyed, so the next call creates a new one
    // instead of returning a dangling reference.
    static QPointer<FiltroEstadoColumnas> instancia;
    if (!instancia) instancia = new FiltroEstadoColumnas();
    return *instancia;
}

void FiltroEstadoColumnas::Preparar(int x, int y, const QString& datosFiltro) {
    ReiniciarVigilancia();
    ColocarEn(x, y);
    // With "1200|2" the window becomes 1200 twips wide, the buttons move to (1200 - 300) / 2 + 10
    // = 460 twips, and the result starts as "2".
    const int anchoTwips = comun::Campo_MT(datosFiltro, 0, QStringLiteral("|")).toInt();
    // A width that is zero or not a number still gives a window one pixel wide; the height stays
    // as the constructor set it.
    resize(std::max(1, TwipsAPíxeles(anchoTwips)), height());
    const int izquierda = (anchoTwips - AnchoBotón) / 2 + 10;
    for (Boton2014* b : cmd_) b->move(TwipsAPíxeles(izquierda), b->y());
    resultadoFiltro_ = comun::Campo_MT(datosFiltro, 1, QStringLiteral("|"));
}

QString FiltroEstadoColumnas::MostrarFiltro(int x, int y, const QString& datosFiltro) {
    Preparar(x, y, datosFiltro);
    // The dialog code is ignored, as the answer travels in resultadoFiltro_ alone.
    exec();
    return resultadoFiltro_;
}

// Keys other than Esc end here without reaching the base class. The result is emptied before
// closing so that the caller does not get the preloaded value.
void FiltroEstadoColumnas::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        resultadoFiltro_.clear();
        CerrarOcultando();
        return;
    }
}

bool FiltroEstadoColumnas::eventFilter(QObject* objeto, QEvent* evento) {
    // The type is tested first because the cast holds only for key events. Returning true keeps
    // Esc from the button that has the focus.
    if (evento->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(evento)->key() == Qt::Key_Escape) {
        keyPressEvent(static_cast<QKeyEvent*>(evento));
        return true;
    }
    return VentanaEmergente::eventFilter(objeto, evento);
}

void FiltroEstadoColumnas::paintEvent(QPaintEvent* e) {
    VentanaEmergente::paintEvent(e);
    QPainter p(this);
    p.setPen(palette().color(QPalette::Dark));
    // The frame goes over what the base class painted. One is subtracted because a one-pixel pen
    // draws the right and bottom edges at x + width and y + height, which would fall outside the
    // window.
    p.drawRect(0, 0, width() - 1, height() - 1);
}

}  // namespace telarin
