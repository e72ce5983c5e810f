/*
 * Builds a one-row strip whose year and month captions are the state everything else reads: how
 * many day buttons to make, which reservations to query and which date to emit. The constructor
 * makes the two cells and only the first day button; CagarDias extends the row to the month's
 * length, and RevisarReservas then colours the buttons it finds, so it has to run second. Clicks
 * and cell changes leave through CambiarFecha, and a cell change also rebuilds and re-marks the
 * row.
 */
#include "vendora/salones/calendario.h"

#include "comun/bdatos_funciones.h"
#include "lustrin/colores.h"
#include "lustrin/fuentes.h"
#include "lustrin/medidas.h"
#include "telarin/botones/boton2014.h"
#include "telarin/titulos/titulos_columnas.h"

#include <QPalette>
#include <QResizeEvent>

namespace vendora {

namespace {

int PxCalendario(int twips) { return lustrin::TwipsAPíxeles(twips); }

// Places in twips: the year and month cells, then the days from 1560 on, 365 apart.
constexpr int kAltoControl = 400;
constexpr int kAltoTítulo = 405;
constexpr int kIzquierdaDías = 1560, kArribaDías = 40, kAnchoDía = 345, kAltoDía = 330, kSeparación = 20;

}  // namespace

Calendario::Calendario(QWidget* padre) : QWidget(padre) {
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
    setAutoFillBackground(true);

    // The order matters: index 0 is the year and index 1 the month wherever titulos_ is read.
    struct Celda {
        int izquierda, ancho, llenado;
        const char* campo;
    } celdas[] = {{0, 840, telarin::TítulosColumnas::Años, "Año"}, {840, 645, telarin::TítulosColumnas::Meses, "Mes"}};
    for (int i = 0; i < 2; ++i) {
        auto* t = new telarin::TítulosColumnas(this);
        t->setCampo(QString::fromUtf8(celdas[i].campo));
        t->setAppearance(telarin::TítulosColumnas::TítuloCombo);
        // Filling by years or months puts the cell on today's year or month.
        t->setLlenadoDatos(celdas[i].llenado);
        t->AplicarTema();
        t->setGeometry(PxCalendario(celdas[i].izquierda), 0, PxCalendario(celdas[i].ancho), PxCalendario(kAltoTítulo));
        // Connected after the cell is filled: a Change arriving while the year cell is being set
        // up would reach Titulos_Change with titulos_[1] still null.
        connect(t, &telarin::TitulosColumnasEventos::Change, this, [this, i] { Titulos_Change(i); });
        titulos_[i] = t;
    }
    CrearDía(0);
    días_[0]->setCaption(QStringLiteral("1"));
    setMinimumWidth(PxCalendario(kIzquierdaDías) + 31 * (PxCalendario(kAnchoDía) + PxCalendario(kSeparación)));
    setFixedHeight(PxCalendario(kAltoControl));
}

// Must be called in index order, because a button is placed from días_.back(); the new one is
// therefore appended only after its geometry is set.
telarin::Boton2014* Calendario::CrearDía(int índice) {
    auto* b = new telarin::Boton2014(this);
    b->setFont(lustrin::Fuente(QStringLiteral("MS Sans Serif"), 8.25, true));
    b->setColorScheme(telarin::Boton2014::Custom);  // the face shows BackColor
    b->setForeColor(lustrin::SistemaResaltado);
    Desmarcar(b);
    // Each day right of the one before, by its own width and a gap of 20.
    const int izquierda = índice == 0 ? PxCalendario(kIzquierdaDías) : días_.back()->x() + PxCalendario(kAnchoDía) + PxCalendario(kSeparación);
    b->setGeometry(izquierda, PxCalendario(kArribaDías), PxCalendario(kAnchoDía), PxCalendario(kAltoDía));
    connect(b, &telarin::Boton2014::Click, this, [this, índice] { Cmd_Click(índice); });
    días_.push_back(b);
    return b;
}

void Calendario::Desmarcar(telarin::Boton2014* b) {
    b->setBackColor(kColorDíaLibre);
    b->setToolTip(QString());
}

telarin::TítulosColumnas* Calendario::Titulos(int índice) const {
    return índice >= 0 && índice < 2 ? titulos_[índice] : nullptr;
}

telarin::Boton2014* Calendario::Cmd(int índice) const {
    return índice >= 0 && índice < CantidadDías() ? días_[std::size_t(índice)] : nullptr;
}

int Calendario::DíasDelMes(int mes, int año) {
    switch (mes) {
    // For example, 2024 gives 29, 1900 gives 28 (divisible by 100 but not by 400) and 2000 gives
    // 29.
    case 2: return (año % 4 == 0 && (año % 100 != 0 || año % 400 == 0)) ? 29 : 28;
    case 4: case 6: case 9: case 11: return 30;
    case 1: case 3: case 5: case 7: case 8: case 10: case 12: return 31;
    default: return 30;
    }
}

void Calendario::CagarDias() {
    // A caption that is not a number converts to 0, and month 0 gets 30 days.
    const int mes = titulos_[1]->Caption().trimmed().toShort();
    const int año = titulos_[0]->Caption().trimmed().toInt();
    while (días_.size() > 1) {
        // Hidden at once, since deleteLater keeps the button alive until the event loop runs and
        // it would show among the new days.
        días_.back()->hide();
        días_.back()->deleteLater();  // a host may rebuild the strip from inside a day's click
        días_.pop_back();
    }
    telarin::Boton2014* primero = días_[0];
    primero->move(primero->x(), PxCalendario(kArribaDías));
    const int días = DíasDelMes(mes, año);
    for (int i = 0; i < días; ++i) {
        telarin::Boton2014* b = i == 0 ? primero : CrearDía(i);
        Desmarcar(b);
        b->setCaption(QString::number(i + 1));
        // A child created under a parent already on screen stays hidden until shown.
        b->show();
    }
}

void Calendario::RevisarReservas() {
    for (telarin::Boton2014* b : días_) Desmarcar(b);
    plataforma::Registros r =
        comun::LLenarRegistros(QStringLiteral("SELECT Día, Total FROM ReservasTotalDia WHERE Mes = ? AND Año = ?"),
                               {titulos_[1]->Caption(), titulos_[0]->Caption()});
    for (; !r.Fin(); r.MoverSiguiente()) {
        // Day 1 is index 0; in a 30-day month a row for day 31 gives index 30, for which Cmd
        // returns nullptr.
        telarin::Boton2014* b = Cmd(static_cast<int>(r.Campo(0).Entero()) - 1);
        if (!b) continue;
        b->setBackColor(kColorDíaReservas);
        b->setToolTip(r.Campo(1).Texto());
    }
}

void Calendario::Cmd_Click(int índice) {
    emit CambiarFecha(QString::number(índice + 1), titulos_[1]->Caption(), titulos_[0]->Caption());
}

void Calendario::Titulos_Change(int índice) {
    telarin::TítulosColumnas* t = Titulos(índice);
    if (!t) return;
    // The caption is updated first because the signal, the rebuild and the query all read it.
    // Directly connected slots run at the emit, while the strip still has the previous month's
    // buttons.
    t->setCaption(t->ValorCampo().toString());
    emit CambiarFecha(QStringLiteral("*"), titulos_[1]->Caption(), titulos_[0]->Caption());
    CagarDias();
    RevisarReservas();
}

void Calendario::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    // The strip is always one row high.
    if (height() != PxCalendario(kAltoControl)) setFixedHeight(PxCalendario(kAltoControl));
}

}  // namespace vendora
