/*
 * Fills a fixed-size modal window with one column of buttons, read from the database each time
 * ListaZonas runs. The constructor makes button 0, which CargarSalones counts on; other buttons
 * are made when first needed and kept in botones_ for later loads. A click stores its salon number
 * in resultado_ and accepts the dialog, which ends exec and lets ListaZonas return the number as
 * text.
 */
#include "vendora/salones/lista_zona_mesas.h"

#include "comun/bdatos_funciones.h"
#include "lustrin/colores.h"
#include "lustrin/fuentes.h"
#include "lustrin/medidas.h"
#include "telarin/botones/boton2014.h"

#include <QFrame>
#include <QLabel>

namespace vendora {

namespace {

int Px(int twips) { return lustrin::TwipsAPíxeles(twips); }
constexpr int TopBotones = 600, AltoBotón = 495, AnchoBotón = 2895, Separación = 20;

}  // namespace

ListaZonaMesas::ListaZonaMesas(QWidget* padre) : QDialog(padre) {
    setWindowTitle(QStringLiteral("Zona mesas"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(Px(3285), Px(10530));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    setAutoFillBackground(true);

    auto* título = new QLabel(QStringLiteral("Zona de trabajo"), this);
    título->setFont(lustrin::Fuente(QStringLiteral("MS Sans Serif"), 12, true));
    QPalette pl = título->palette();
    pl.setColor(QPalette::WindowText, lustrin::ColorQt(lustrin::SistemaResaltado));
    título->setPalette(pl);
    título->move(Px(240), Px(120));
    título->adjustSize();
    auto* línea = new QFrame(this);
    línea->setFrameShape(QFrame::HLine);
    línea->setGeometry(Px(240), Px(480), Px(6360 - 240), 1);

    CrearBotón(0)->setCaption(QStringLiteral("Boton20141"));
}

// The dialog owns the button as its parent; botones_ only finds it again by number. It starts at
// the top place, and CargarSalones moves it.
telarin::Boton2014* ListaZonaMesas::CrearBotón(int n) {
    auto* b = new telarin::Boton2014(this);
    b->setFont(lustrin::Fuente(QStringLiteral("MS Sans Serif"), 8.25, false));
    b->setBackColor(14215660);
    b->setGeometry(Px(120), Px(TopBotones), Px(AnchoBotón), Px(AltoBotón));
    connect(b, &telarin::Boton2014::Click, this, [this, n] {
        resultado_ = static_cast<short>(n);
        accept();
    });
    botones_[n] = b;
    return b;
}

telarin::Boton2014* ListaZonaMesas::CmdSalones(int n) const {
    auto it = botones_.find(n);
    return it == botones_.end() ? nullptr : it->second;
}

void ListaZonaMesas::CargarSalones() {
    // Cleared before each showing, so closing the window cannot return an earlier choice.
    resultado_ = 0;
    plataforma::Registros rs =
        comun::LLenarRegistros(QStringLiteral("SELECT * FROM PuntoVentaSalones WHERE SwPreparaciónAlimentos = 0 ORDER BY Id"));
    int y = TopBotones;
    // Button 0 shows only when there is a salon 0.
    CmdSalones(0)->hide();
    for (; !rs.Fin(); rs.MoverSiguiente()) {
        const long long id = rs.Campo(QStringLiteral("Id")).Entero();
        // resultado_ is a short, so 32767 is the highest Id it can hold. A skipped row takes no
        // place in the column.
        if (id < 0 || id > 32767) continue;  // not a salon this list can name
        const int n = static_cast<int>(id);
        telarin::Boton2014* b = CmdSalones(n);
        if (!b) b = CrearBotón(n);
        // Every salon, salon 0 included, takes the next place, so no two buttons overlap.
        b->move(Px(120), Px(y));
        // Tops run 600, 1115, 1630 twips and so on. The sum stays in twips, so pixel rounding does
        // not add up.
        y += AltoBotón + Separación;
        b->setCaption(rs.Campo(QStringLiteral("NombreSalon")).Texto());
        b->show();
    }
}

QString ListaZonaMesas::ListaZonas() {
    CargarSalones();
    exec();
    return QString::number(resultado_);
}

}  // namespace vendora
