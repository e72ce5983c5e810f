/*
 * Turns a list text into a column of links in a pop-up and hands back the value of the one
 * clicked. MostrarSubMenú calls an installed function if there is one, else the shared window,
 * whose MostrarMenú lays out the links with Preparar and blocks in exec(). A click, a tick with
 * the pointer outside and a loss of activation each set resultado_ before Cerrar, because
 * MostrarMenú returns it once the loop ends. The last two functions work without the window: one
 * cuts a button's list out of a definition text, the other turns an answer into a number.
 */
#include "telarin/menu/submenu_lista.h"

#include "comun/funciones_standar.h"
#include "telarin/barras/medidas_barras.h"
#include "telarin/menu/link_label.h"
#include "telarin/nucleo/listas_registros.h"
#include "telarin/nucleo/pantalla.h"

#include "lustrin/colores.h"

#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <cmath>
#include <stdexcept>

namespace telarin {

using namespace barras;

namespace {
MostradorSubMenú& Mostrador() {
    // Created on first use, so it does not depend on the order of static initialisation; it starts
    // empty, which MostrarSubMenú takes as the pop-up.
    static MostradorSubMenú m;
    return m;
}
const QString kSeparadorRegistros = QString(QChar(0x00A6));

// The leading number of a text, as the list reads an item's value.
QString NúmeroInicialSubmenu(const QString& texto) {
    // Reads an optional sign, then digits and points: " 12abc" gives "12" and "-3.50" gives
    // "-3.5". A run that is no number, such as "1.2.3" or a lone "-", gives "0".
    const QString t = texto.trimmed();
    qsizetype i = 0;
    if (i < t.size() && (t[i] == u'-' || t[i] == u'+')) ++i;
    while (i < t.size() && (t[i].isDigit() || t[i] == u'.')) ++i;
    bool ok = false;
    const double n = t.left(i).toDouble(&ok);
    return ok ? QString::number(n, 'g', 15) : QStringLiteral("0");
}
}  // namespace

SubMenuLista& SubMenuLista::Instancia() {
    // The QPointer turns null if the window is deleted elsewhere, so the next call makes a new one
    // instead of using a dead pointer.
    static QPointer<SubMenuLista> instancia;
    if (!instancia) instancia = new SubMenuLista();
    return *instancia;
}

SubMenuLista::SubMenuLista(QWidget* padre) : VentanaEmergente(padre) {
    setWindowTitle(QStringLiteral("Form1"));
    QPalette pl = palette();
    pl.setColor(QPalette::Window, lustrin::ColorQt(lustrin::SistemaVentana));
    setPalette(pl);
    resize(PxX(3645), PxY(3090));
    temporizador_.setInterval(IntervaloTics(50));
    connect(&temporizador_, &QTimer::timeout, this, &SubMenuLista::TickSalida);

    auto* e0 = new LinkLabel(this);
    e0->setCaption(QStringLiteral("Salir"));
    e0->setFontSize(8.25);
    e0->setFontUnderline(true);
    Ubicar(e0, 120, 240, 2250, 195);
    // Link 0 is permanent: Preparar only rewrites its caption, so its click is connected once,
    // here.
    enlaces_.push_back(e0);
    connect(e0, &LinkLabel::Click, this, [this] { ClicEnlace(0); });
}

void SubMenuLista::Preparar(int X, int Y, const QString& Lista) {
    // Set in advance so that any closing that does not go through ClicEnlace counts as no choice.
    resultado_ = QStringLiteral("-1");
    lista_ = Lista;
    arriba_ = Y;
    temporizador_.stop();
    ReiniciarVigilancia();
    while (enlaces_.size() > 1) {
        delete enlaces_.back();
        enlaces_.pop_back();
    }
    const QStringList items = Lista.split(u';');
    // This is the last index, not the count. An empty list still splits into one empty item, so n
    // is at least 0 and link 0 is always rewritten.
    const int n = int(items.size()) - 1;
    const QFontMetrics medidas(font());
    double másAncho = 0;
    for (int i = 0; i <= n; ++i) {
        LinkLabel* e = enlaces_[0];
        if (i > 0) {
            LinkLabel* anterior = enlaces_.back();
            e = new LinkLabel(this);
            e->setFontSize(8.25);
            e->setFontUnderline(true);
            Ubicar(e, 120, Arriba(anterior) + Alto(anterior) + 200, 2250, 195);
            enlaces_.push_back(e);
            connect(e, &LinkLabel::Click, this, [this, i] { ClicEnlace(i); });
            e->show();
        }
        const QString título = comun::Campo_MT(items[i], 0, QStringLiteral("|"));
        // "-1" is blanked only when the item itself is empty; an item whose caption really is "-1"
        // keeps it.
        e->setCaption(título == QStringLiteral("-1") && items[i].isEmpty() ? QString() : título);
        const double ancho = TwX(medidas.horizontalAdvance(e->Caption()));
        FijarAncho(e, ancho + 400);
        másAncho = std::max(másAncho, ancho);
    }
    LinkLabel* último = enlaces_.back();
    resize(PxX(másAncho + 700), PxY(Arriba(último) + Alto(último) + 200));
    // With seven items n is 6 and the window rises 3000 - 2500 = 500 twips; with nine, n is 8 and
    // it rises 1500.
    if (n > 5) arriba_ -= 500.0 * n - 2500;
    move(PxX(X), PxY(arriba_));
}

QString SubMenuLista::MostrarMenú(int X, int Y, const QString& Lista) {
    Preparar(X, Y, Lista);
    exec();
    temporizador_.stop();
    return resultado_;
}

void SubMenuLista::ClicEnlace(int i) {
    // The value is read again from the list text, so i must count items as Preparar did.
    // "Abrir|12" answers "12" and a bare "Abrir" answers "0".
    const QStringList items = lista_.split(u';');
    if (i < 0 || i >= items.size()) return;
    const QStringList campos = items[i].split(u'|');
    resultado_ = campos.size() > 1 ? NúmeroInicialSubmenu(campos[1]) : QStringLiteral("0");
    Cerrar();
}

void SubMenuLista::Cerrar() {
    temporizador_.stop();
    if (isVisible()) CerrarOcultando();
}

void SubMenuLista::TickSalida() {
    if (isVisible() && PuntoFuera(PosiciónCursor())) {
        resultado_ = QStringLiteral("-1");
        Cerrar();
    }
}

void SubMenuLista::mouseMoveEvent(QMouseEvent*) {
    // The watch starts with the first movement over the window; started at the showing, it would
    // close a menu opened away from the pointer on its first tick.
    if (!temporizador_.isActive()) temporizador_.start();
}

bool SubMenuLista::event(QEvent* e) {
    // Hiding the window after a choice also deactivates it; the visibility test keeps that late
    // event from replacing the chosen value with "-1".
    if (e->type() == QEvent::WindowDeactivate && isVisible()) {
        resultado_ = QStringLiteral("-1");
        Cerrar();
    }
    return VentanaEmergente::event(e);
}

QString MostrarSubMenú(int X, int Y, const QString& Lista) {
    if (Mostrador()) return Mostrador()(X, Y, Lista);
    return SubMenuLista::Instancia().MostrarMenú(X, Y, Lista);
}

void FijarMostradorSubMenú(MostradorSubMenú mostrador) { Mostrador() = std::move(mostrador); }

std::optional<QString> SubListaDeBotón(const QString& definición, int índice) {
    if (definición.isEmpty()) return QString();
    int posición = -1;
    try {
        posición = DevolverPosiciónRegistro(definición, 0, QString::number(índice), kSeparadorRegistros,
                                            QStringLiteral("|"));
    } catch (const std::out_of_range&) {
        return std::nullopt;
    }
    if (posición < 0) return QString();
    QString registro = comun::Campo_MT(definición, posición, kSeparadorRegistros);
    // The index and its "|" go, whatever the index's length.
    const qsizetype barra = registro.indexOf(u'|');
    registro = barra >= 0 ? registro.mid(barra + 1) : QString();
    // The record "12|Nuevo|1;Borrar|2;" ends up as "Nuevo|1;Borrar|2"; a final ";" left in place
    // would give Preparar an extra, empty link.
    if (registro.endsWith(u';')) registro.chop(1);
    return registro;
}

std::optional<int> OperaciónDeRespuesta(const QString& respuesta) {
    bool ok = false;
    const double n = respuesta.trimmed().toDouble(&ok);
    if (!ok) return std::nullopt;
    // Under the default rounding mode 2.5 gives 2 and 3.5 gives 4. The range is tested after
    // rounding, so 255.4 is accepted as 255 while 255.5 becomes 256 and is refused.
    const double r = std::nearbyint(n);
    if (r < 0 || r > 255) return std::nullopt;
    return int(r);
}

}  // namespace telarin
