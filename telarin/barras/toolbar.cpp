/*
 * Joins a menu button, command buttons, the SubMenu strip, a period panel and total labels into
 * one bar whose main product is a filter with bound values. A change of cell, date or company
 * rebuilds filtroActual_, which goes to the host through ActualizarFiltro. FiltroGrid keeps the
 * grid's own filter apart in filtroExterno_, and swFiltroExterno_ tells DataSource which to
 * return. cmd_ and banderas_ are parallel lists, one flag text per button, and must grow and
 * shrink together. OrganizarFiltrosFecha lays out the panel and the buttons' visibility;
 * Distribuir places strip and panel on each resize.
 */
#include "telarin/barras/toolbar.h"

#include "comun/funciones_standar.h"
#include "lustrin/fuentes.h"
#include "plataforma/dialogos.h"
#include "telarin/barras/copia_boton.h"
#include "telarin/barras/iconos_barras.h"
#include "telarin/barras/medidas_barras.h"
#include "telarin/barras/menu_superior.h"
#include "telarin/barras/propiedades_botones.h"
#include "telarin/barras/submenu.h"
#include "telarin/botones/boton2014.h"
#include "telarin/formato/fechas.h"
#include "telarin/formato/numeros.h"
#include "telarin/menu/submenu_lista.h"
#include "telarin/menu/texto_ayuda.h"
#include "telarin/nucleo/errores_evento.h"
#include "telarin/nucleo/regional.h"
#include "telarin/nucleo/sesion.h"
#include "telarin/temas/tema.h"
#include "telarin/textbox/textbox.h"
#include "telarin/titulos/titulos_columnas.h"

#include <QDate>
#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <cmath>
#include <stdexcept>

namespace telarin {

using namespace barras;

namespace {
// In twips, like the other measures here. Distribuir puts the bar back to this height whatever
// height the host gives it.
constexpr double kAltoBarra = 390;

QString Dos(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

// A period cell's choice: its value, "*" for any (a cell cleared to "any"
// keeps an empty value).
QString Elección(const TítulosColumnas* c) {
    const QString v = c->ValorCampo().toString();
    return v.isEmpty() ? QStringLiteral("*") : v;
}
}  // namespace

ToolBar::ToolBar(QWidget* padre) : QWidget(padre) {
    AplicaciónControles();
    setAutoFillBackground(true);

    menú_ = new Boton2014(this);
    menú_->setButtonType(Boton2014::Personalizado);
    menú_->setCaption(QString());
    menú_->setAyudasContador(2);
    menú_->setPictureNormal(IconoMenúBarra());
    Ubicar(menú_, 30, 30, 500, 320);
    connect(menú_, &Boton2014::AbrirAyudas, this, [this](QString&) { ProtegerEvento([this] { AbrirMenú(); }); });
    connect(menú_, &Boton2014::MouseOut, this, [] {
        MenuFrm::Instancia().Salir();
        TextoAyudafrm::Descargar();
    });

    barraEstado_ = new SubMenu(this);
    Ubicar(barraEstado_, 600, 0, 6435, 345);
    connect(barraEstado_, &SubMenu::Click, this, [this](int i) { ProtegerEvento([&] { ClicBarraEstado(i); }); });
    connect(barraEstado_, &SubMenu::ActualizarFiltro, this, [this] { ProtegerEvento([this] { CambioCelda(); }); });

    // This first button is the model that CargarBotón copies. It stays in cmd_ even with a count
    // of zero, when it is only hidden, so cmd_[0] can be used without a check.
    auto* b0 = new Boton2014(this);
    b0->setButtonType(Boton2014::Personalizado);
    b0->setCaption(QString());
    b0->setBackColor(14215660);
    b0->setAyudasContador(60);
    Ubicar(b0, 0, 1080, 495, 555);
    cmd_.push_back(b0);
    banderas_.push_back(QString());
    connect(b0, &Boton2014::Click, this, [this] { ProtegerEvento([this] { ClicBotón(0); }); });

    ptrFecha_ = new MenuSuperior(this);
    Ubicar(ptrFecha_, 7080, 0, 3540, 375);
    ptrFecha_->setEstilo(FondoConMarco);
    ptrFecha_->setSeparadorIzquierdo(3510);
    ptrFecha_->setMargenSuperior(10);

    const char* campos[3] = {"Día", "Mes", "Año"};
    const double izquierdas[3] = {30, 675, 1305};
    const double anchos[3] = {645, 645, 840};
    for (int i = 0; i < 3; ++i) {
        auto* c = new TítulosColumnas(ptrFecha_);
        c->setCampo(QString::fromUtf8(campos[i]));
        c->setAppearance(TítulosColumnas::ComboBox);
        // Days, months or years, starting at today's.
        c->setLlenadoDatos(i + 1);
        c->AplicarTema();
        Ubicar(c, izquierdas[i], 60, anchos[i], 270);
        connect(c, &TítulosColumnas::Change, this, [this] { ProtegerEvento([this] { CambioCelda(); }); });
        connect(c, &TítulosColumnas::DblClick, this,
                [this, i](const QString&) { ProtegerEvento([&] { DobleClicCelda(i); }); });
        titulos_[std::size_t(i)] = c;
    }
    for (int i = 0; i < 2; ++i) {
        auto* t = new TextBox(ptrFecha_);
        t->setFormatoTexto(26);
        t->setAlignment(TextBox::Centro);
        QFont letra = lustrin::Fuente(i == 0 ? QStringLiteral("MS Sans Serif") : QStringLiteral("Arial"), 8.25, i == 1);
        t->setNormalFont(letra);
        Ubicar(t, i == 0 ? 10 : 1560, 60, 1320, 270);
        t->hide();
        connect(t, &TextBox::CambioValor, this,
                [this](const plataforma::Valor& texto) { CambioValorFecha(texto.Texto()); });
        txtFecha_[std::size_t(i)] = t;
    }
    cmdCambiarFecha_ = new Boton2014(ptrFecha_);
    cmdCambiarFecha_->setButtonType(Boton2014::Personalizado);
    cmdCambiarFecha_->setCaption(QStringLiteral(">"));
    cmdCambiarFecha_->setFont(lustrin::Fuente(QStringLiteral("MS Sans Serif"), 9.75, true));
    Ubicar(cmdCambiarFecha_, 3300, 60, 160, 260);
    connect(cmdCambiarFecha_, &Boton2014::Click, this, [this] { ProtegerEvento([this] { CambiarFormatoFecha(); }); });

    const char* etiquetas[4] = {"Prom:", "Cuenta:", "Suma:", "Registros :"};
    const char* ayudas[4] = {"Promedio de celdas seleccionadas", "Número de celdas seleccionadas que contienen datos",
                             "Suma de las celdas seleccionadas",
                             "Número del  registro selecionado y cantidad total de registros"};
    const double lefts[4] = {8400, 9120, 10200, 10920};
    const double widths[4] = {735, 1095, 735, 1095};
    for (int i = 0; i < 4; ++i) {
        auto* l = new QLabel(QString::fromUtf8(etiquetas[i]), this);
        // Tag keeps the bare prefix, because ActualizarGrid overwrites the text and builds each
        // new total from Tag plus the number. The record label needs none, as its text is built
        // whole each time.
        if (i < 3) l->setProperty("Tag", QString::fromUtf8(etiquetas[i]));
        l->setToolTip(QString::fromUtf8(ayudas[i]));
        l->setFont(lustrin::Fuente(QStringLiteral("MS Sans Serif"), 8.25, true));
        l->setAlignment(i == 1 ? Qt::AlignHCenter : (i == 3 ? Qt::AlignRight : Qt::AlignLeft));
        Ubicar(l, lefts[i], 60, widths[i], 255);
        l->hide();
        lblTotales_[std::size_t(i)] = l;
    }

    // Start: the theme's colours, the day-month-year period, no filter yet.
    QPalette pl = palette();
    pl.setColor(QPalette::Window, lustrin::ColorQt(LeerColorTema(QStringLiteral("Fondo"),
                                                                  lustrin::DesdeQColor(pl.color(QPalette::Window)))));
    setPalette(pl);
    const lustrin::ColorOle letra = LeerColorTema(
        QStringLiteral("ColorLetraTítulos"),
        lustrin::DesdeQColor(lblTotales_[0]->palette().color(QPalette::WindowText)));
    for (QLabel* l : lblTotales_) {
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, lustrin::ColorQt(letra));
        l->setPalette(p);
    }
    swFormatoFecha_ = 0;
    menú_->setTextoAyuda(QStringLiteral("Menú"));
    filtroEntreFechas_ = 0;
    resize(PxX(12000), PxY(kAltoBarra));
    OrganizarFiltrosFecha();
}

// ---------------------------------------------------------------- command buttons

void ToolBar::setBotonIndex(int v) {
    if (v >= cantidadBotones_) return;
    botonIndex_ = v;
    Notificar("BotonIndex");
}

QImage ToolBar::BotonIcon() const { return BotonIconPicture(botonIndex_); }

void ToolBar::setBotonIcon(const QImage& v) {
    cmd_.at(std::size_t(botonIndex_))->setPictureNormal(v);
    Notificar("BotonIcon");
}

QImage ToolBar::BotonIconPicture(int Index) const { return cmd_.at(std::size_t(Index))->PictureNormal(); }

void ToolBar::Deshabilitar(int Index) { cmd_.at(std::size_t(Index))->setEnabled(false); }

void ToolBar::OcultarBotón(int Index) { cmd_.at(std::size_t(Index))->hide(); }

// Changes visibility alone: banderas_ keeps its texts, so the next OrganizarFiltrosFecha shows or
// hides the buttons by those again.
void ToolBar::MostrarOcultarBotones(const QString& PropiedadesBotones) {
    for (int i = 0; i < cantidadBotones_ && i < int(cmd_.size()); ++i)
        // A missing field reads "-1", which hides its button.
        cmd_[std::size_t(i)]->setVisible(BanderaMuestra(comun::Campo_MT(PropiedadesBotones, i, QStringLiteral("|"))));
}

// The numbers differ from those of PropiedadesBotones. Here 0 is the raw flag text, 1 the help
// text and anything else the caption; there 0 is the flag as a truth value, 1 the caption and 2
// the help text. In both, an index without a button throws std::out_of_range.
QString ToolBar::DevolverPropiedad(int Index, int IdPropiedad) const {
    const Boton2014* b = cmd_.at(std::size_t(Index));
    if (IdPropiedad == 0) return banderas_.at(std::size_t(Index));
    if (IdPropiedad == 1) return b->TextoAyuda();
    return b->Caption();
}

QVariant ToolBar::PropiedadesBotones(int Index, int TipoPropiedad) const {
    const Boton2014* b = cmd_.at(std::size_t(Index));
    switch (TipoPropiedad) {
    case 0: return BanderaMuestra(banderas_.at(std::size_t(Index)));
    case 1: return b->Caption();
    case 2: return b->TextoAyuda();
    default: return {};
    }
}

void ToolBar::CambiarPropiedad(int Index, const QString& Valor1, const QString& Valor2, const QString& Valor3) {
    // at comes first, so that a bad index throws before the unchecked access to banderas_. The
    // three values must be in place before ArmarPropiedadesBotones, which packs the whole row into
    // one text again.
    Boton2014* b = cmd_.at(std::size_t(Index));
    banderas_[std::size_t(Index)] = Valor1;
    b->setTextoAyuda(Valor2);
    b->setCaption(Valor3);
    ArmarPropiedadesBotones();
    Notificar("CantidadBotones");
    OrganizarFiltrosFecha();
}

// i must be the position the new button takes in cmd_, since ClicBotón later looks the button up
// by it. The copy is made from cmd_[0] but placed after the last button, and a flag is pushed with
// it to keep both lists the same length.
Boton2014* ToolBar::CargarBotón(int i) {
    Boton2014* anterior = cmd_.back();
    Boton2014* b = CopiarBotón(cmd_[0], this);
    FijarIzquierda(b, Izquierda(anterior) + Ancho(anterior));
    cmd_.push_back(b);
    banderas_.push_back(QString());
    connect(b, &Boton2014::Click, this, [this, i] { ProtegerEvento([&] { ClicBotón(i); }); });
    return b;
}

// Rebuilds the row from cantidadBotones_ and propiedadesBotones_. The copies go first, from the
// back, until only cmd_[0] is left; deleting a widget also ends its connections and takes it out
// of its parent.
void ToolBar::CrearBotones() {
    while (cmd_.size() > 1) {
        delete cmd_.back();
        cmd_.pop_back();
        banderas_.pop_back();
    }
    if (cantidadBotones_ < 1) {
        cmd_[0]->hide();
        return;
    }
    auto cargar = [this](int i) {
        banderas_[std::size_t(i)] = BanderaBotón(propiedadesBotones_, i);
        cmd_[std::size_t(i)]->setTextoAyuda(AyudaBotón(propiedadesBotones_, i));
        cmd_[std::size_t(i)]->setCaption(TítuloBotón(propiedadesBotones_, i));
    };
    cmd_[0]->show();
    cargar(0);
    for (int i = 1; i < cantidadBotones_; ++i) {
        // The button must exist before cargar writes to its place. With a count of 3, cmd_[0] is
        // reused and positions 1 and 2 are added.
        CargarBotón(i);
        cargar(i);
    }
}

void ToolBar::ArmarPropiedadesBotones() {
    std::vector<DatosBotón> datos;
    for (std::size_t i = 0; i < cmd_.size(); ++i)
        datos.push_back({banderas_[i], cmd_[i]->TextoAyuda(), cmd_[i]->Caption()});
    // The qualifier picks the free function; without it the member of the same name would hide it.
    propiedadesBotones_ = telarin::ArmarPropiedadesBotones(datos);
    Notificar("CantidadBotones");
}

void ToolBar::AgregarBoton() {
    // From a count of zero no button is made: cmd_[0] already exists and becomes the first one.
    // Otherwise the old count is the new position, so a row of 2 gains position 2 and counts 3.
    if (cantidadBotones_ > 0) {
        Boton2014* b = CargarBotón(cantidadBotones_);
        banderas_.back() = QStringLiteral("0");
        b->setCaption(QString());
        b->show();
    }
    ++cantidadBotones_;
    botonIndex_ = 0;
    Notificar("CantidadBotones");
    OrganizarFiltrosFecha();
}

// Takes the last button, whatever botonIndex_ points to. Going from 3 to 2 deletes the third;
// going from 1 to 0 only hides cmd_[0], which CargarBotón needs as its model; at 0 the count stays
// 0.
void ToolBar::BorrarBoton() {
    cantidadBotones_ = std::max(0, cantidadBotones_ - 1);
    if (cantidadBotones_ < 1) {
        cmd_[0]->hide();
    } else if (cantidadBotones_ < int(cmd_.size())) {
        delete cmd_.back();
        cmd_.pop_back();
        banderas_.pop_back();
    }
    // The old index may point at the button just deleted, and BotonIcon would then throw.
    botonIndex_ = 0;
    Notificar("CantidadBotones");
    OrganizarFiltrosFecha();
}

void ToolBar::EjecutarMenú(int Index, int IdOperación) { emit Click(Index, IdOperación); }

void ToolBar::ClicBotón(int Index) {
    // The list opens under the button's place, at the bar's screen position.
    const RectánguloPantalla r = RectánguloClientePantalla(this);
    const Boton2014* b = cmd_.at(std::size_t(Index));
    const double x = b->x() + r.x;
    const double y = b->height() + r.y;
    // There are three outcomes: no list value means no event, an empty list emits Click with
    // operation 0 at once, and a filled one opens the submenu and emits the operation chosen
    // there.
    const auto lista = SubListaDeBotón(listaImpresiones_, Index);
    if (!lista) return;
    int operación = 0;
    if (!lista->isEmpty()) {
        // Widget positions are in pixels and the submenu takes twips. At 15 twips a pixel, a
        // button 40 pixels into a bar at screen x 100 opens its list at 2100.
        const auto elegida = OperaciónDeRespuesta(MostrarSubMenú(int(std::lround(x * TwipsPorPíxelX())),
                                                                 int(std::lround(y * TwipsPorPíxelY())), *lista));
        // Closed without a choice: no event.
        if (!elegida) return;
        operación = *elegida;
    }
    emit Click(Index, operación);
}

void ToolBar::AbrirMenú() {
    const RectánguloPantalla r = RectánguloClientePantalla(menú_);
    const double x = r.x * TwipsPorPíxelX() - 20;
    const double y = r.y * TwipsPorPíxelY();
    const QWidget* forma = window();
    // The height handed to the menu is the window's less margenGrid_. A bar that is itself the top
    // window uses its own height.
    const double alto = (forma && forma != this ? TwY(forma->height()) : TwY(height())) - margenGrid_;
    MenuFrm::Instancia().Mostrar(this, x, y, alto, listaImpresiones_);
}

void ToolBar::ClicBarraEstado(int Index) {
    const RectánguloPantalla r = RectánguloClientePantalla(this);
    const double posX = Izquierda(barraEstado_) + r.x * TwipsPorPíxelX() + 940;
    const double posY = r.y * TwipsPorPíxelY();
    // The host hears of the click first, with a screen position that is the same for every tool;
    // only then is index 7 handled here.
    emit ActualizarEstado(Index, posX, posY);
    if (Index == 7) {
        // "Quitar filtros": the grid's own filter goes, the bar's comes back.
        if (swFiltroExterno_) {
            // FiltroGrid does not touch filtroActual_, so the bar's filter can be sent again as it
            // stands.
            swFiltroExterno_ = false;
            emit ActualizarFiltro(filtroActual_);
        }
        barraEstado_->DehabilitarBoton(7);
    }
}

// IdFunción tells the messages apart: 0 is the record position, 1 the totals of the selected
// cells, 3 the state of two strip buttons, 4 throws, and other numbers are ignored. The record
// label and the three totals take turns, so cases 0 and 1 each hide the other's labels.
void ToolBar::ActualizarGrid(int IdFunción, const QString& Información) {
    const QFontMetrics medidas(lblTotales_[0]->font());
    switch (IdFunción) {
    case 0: {
        for (int i = 0; i < 3; ++i) lblTotales_[std::size_t(i)]->hide();
        QLabel* l = lblTotales_[3];
        l->setText(QStringLiteral("Registro: ") + Información);
        FijarAncho(l, TwX(medidas.horizontalAdvance(l->text())) + 400);
        FijarIzquierda(l, Ancho(this) - Ancho(l) - 200);
        l->show();
        break;
    }
    case 1: {
        lblTotales_[3]->hide();
        // The parts come in label order, average, count and sum, so partes[1] is the count. Totals
        // show only for a count above 1: "5\3\15" fills the three labels, while "5\1\5" hides
        // them. The third part is demanded only when totals are shown, and the call throws if it
        // is missing.
        const QStringList partes = Información.split(u'\\');
        if (partes.size() < 2) throw std::out_of_range("ActualizarGrid: faltan partes de los totales");
        const auto cuenta = LeerNúmero(Convertir_Número(partes[1]));
        if (cuenta && *cuenta > plataforma::Decimal(1)) {
            for (int i = 0; i < 3; ++i) {
                if (i >= partes.size()) throw std::out_of_range("ActualizarGrid: faltan partes de los totales");
                QLabel* l = lblTotales_[std::size_t(i)];
                const QString parte = Convertir_Número(partes[i]);
                const auto número = LeerNúmero(parte);
                l->setText(l->property("Tag").toString() + (número ? TextoNúmero(*número, 1) : parte));
                l->show();
                FijarAncho(l, TwX(medidas.horizontalAdvance(l->text())) + 400);
            }
        } else {
            for (int i = 0; i < 3; ++i) lblTotales_[std::size_t(i)]->hide();
        }
        AlinearTotales();
        break;
    }
    case 3: barraEstado_->EstadoBotones(Información); break;
    case 4:
        // A finished condition text is refused: the grid's filter comes with its
        // values bound, through FiltroGrid.
        throw std::invalid_argument("ActualizarGrid(4): el filtro del grid llega por FiltroGrid con sus valores");
    default: break;
    }
}

// condición carries the bare condition and its values; " Where " is put on here. The "1|1" presses
// button 6 and enables button 7, the one that removes this filter.
void ToolBar::FiltroGrid(const FiltroSQL& condición) {
    swFiltroExterno_ = true;
    filtroExterno_ = {QStringLiteral(" Where ") + condición.texto, condición.valores};
    barraEstado_->EstadoBotones(QStringLiteral("1|1"));
    emit ActualizarFiltro(filtroExterno_);
}

void ToolBar::AlinearTotales() {
    QLabel* l0 = lblTotales_[0];
    QLabel* l1 = lblTotales_[1];
    QLabel* l2 = lblTotales_[2];
    // Works inwards from the right edge, each label leaning on the one just placed. In a bar 12000
    // wide with labels of 1000, the sum goes to 11000, the count to 9850 and the average to 8850.
    FijarIzquierda(l2, Ancho(this) - Ancho(l2));
    FijarIzquierda(l1, Izquierda(l2) - Ancho(l1) - 150);
    FijarIzquierda(l0, Izquierda(l1) - Ancho(l0));
}

// Only takes tools away; nothing here enables them again. A field that is missing, zero or not a
// number counts as refused, so "1|1|0|1" disables buttons 5 and 6 and leaves 8 alone, and an empty
// text disables all three.
void ToolBar::PermisosFormularios(const QString& DatosPemiso) {
    const QStringList campos = DatosPemiso.split(u'|');
    auto permitido = [&campos](int i) {
        if (i >= campos.size()) return false;
        bool ok = false;
        const double n = campos[i].trimmed().toDouble(&ok);
        return ok && n != 0;
    };
    if (!permitido(2)) {
        barraEstado_->DehabilitarBoton(5);
        barraEstado_->DehabilitarBoton(6);
    }
    if (!permitido(3)) barraEstado_->DehabilitarBoton(8);
}

// ---------------------------------------------------------------- period filter

void ToolBar::setMostrarFiltrosFecha(unsigned char v) {
    mostrarFiltrosFecha_ = v;
    Notificar("MostrarFiltrosFecha");
    OrganizarFiltrosFecha();
}

void ToolBar::setFiltroEntreFechas(unsigned char v) {
    filtroEntreFechas_ = v;
    Notificar("FiltroEntreFechas");
    OrganizarFiltrosFecha();
}

void ToolBar::setBloquearFiltroDía(unsigned char v) {
    bloquearFiltroDía_ = v;
    Notificar("BloquearFiltroDía");
    OrganizarFiltrosFecha();
}

void ToolBar::setBloquearFiltroMes(unsigned char v) {
    bloquearFiltroMes_ = v;
    Notificar("BloquearFiltroMes");
    OrganizarFiltrosFecha();
}

void ToolBar::setBloquearFiltroEmpresa(unsigned char v) {
    // Despite the name, a value other than 0 makes SubMenu apply the user's rights and perhaps
    // offer the selector. The strip receives it from Distribuir, not from here.
    bloquearFiltroEmpresa_ = v;
    Notificar("BloquearFiltroEmpresa");
}

FiltroSQL ToolBar::ConstruirFiltroFecha() const {
    std::array<CeldaFiltro, 3> celdas;
    // Each cell gives its field name and its value, not its caption, because CambioCelda may write
    // a day into the hidden cell's caption for the title alone.
    for (std::size_t i = 0; i < 3; ++i) celdas[i] = {titulos_[i]->CampoTexto(), Elección(titulos_[i])};
    return AgregarFiltroEmpresa(FiltroCeldas(celdas, bloquearFiltroDía_ == 1, bloquearFiltroMes_ == 1),
                                bloquearFiltroEmpresa_ == 1, barraEstado_->IdEmpresaContable());
}

FiltroSQL ToolBar::FiltroFechas() const {
    // A box that does not read as a date keeps its text: the host's query then
    // fails rather than quietly using another day.
    auto valor = [](const QString& texto) -> plataforma::Valor {
        if (const auto f = LeerFecha(texto)) return f->date();
        return texto;
    };
    FiltroSQL f{QStringLiteral(" Where Fecha>=? and Fecha<?"), {valor(Fecha1()), valor(Fecha2())}};
    // The upper bound is exclusive and moves one day on, so rows with a time on the last day are
    // included: 01/03/2024 to 15/03/2024 becomes Fecha>=1 March and Fecha<16 March.
    if (const auto hasta = LeerFecha(Fecha2())) f.valores[1] = hasta->date().addDays(1);
    return AgregarFiltroEmpresa(f, bloquearFiltroEmpresa_ == 1, barraEstado_->IdEmpresaContable());
}

void ToolBar::TítuloCeldas() {
    títuloFecha_ = TítuloPeríodo(titulos_[0]->Caption() + u'/' + titulos_[1]->Caption() + u'/' + titulos_[2]->Caption());
}

void ToolBar::TítuloFechas() { títuloFecha_ = TítuloPeríodo(Fecha1(), Fecha2()); }

void ToolBar::CambioCelda() {
    swFiltroExterno_ = false;
    const FiltroSQL antes = filtroActual_;
    if (mostrarFiltrosFecha_ != 1) {
        filtroActual_ = AgregarFiltroEmpresa({}, bloquearFiltroEmpresa_ == 1, barraEstado_->IdEmpresaContable());
    } else if (swFormatoFecha_ == 1) {
        filtroActual_ = FiltroFechas();
        TítuloFechas();
    } else {
        if (bloquearFiltroDía_ == 1) {
            // The hidden day cell names the month's last day, for the title.
            const QString mes = titulos_[1]->Caption();
            const QString año = titulos_[2]->Caption();
            const QString primero = mes == QStringLiteral("*") ? QStringLiteral("01/01/") + año
                                                              : QStringLiteral("01/") + mes + u'/' + año;
            // Month "02" and year "2024" give "01/02/2024", and the caption becomes "29"; with
            // month "*" January stands in and gives "31". This must happen before TítuloCeldas
            // reads the captions.
            titulos_[0]->setCaption(ÚltimoDíaMes(primero).left(2));
        }
        TítuloCeldas();
        filtroActual_ = ConstruirFiltroFecha();
    }
    // Compared with the old filter, so that choosing the same value again does not make the host
    // query once more.
    if (!(filtroActual_ == antes)) emit ActualizarFiltro(filtroActual_);
}

void ToolBar::DobleClicCelda(int i) {
    TítulosColumnas* c = titulos_.at(std::size_t(i));
    QString nuevo = QStringLiteral("*");
    // Switches between "*" and today's part: a month cell at "07" goes to "*", and in March the
    // next double click gives "03". A cell with another field name keeps "*".
    if (Elección(c) == QStringLiteral("*")) {
        const QDate hoy = QDate::currentDate();
        const QString campo = c->CampoTexto();
        if (campo == QStringLiteral("Día")) nuevo = Dos(hoy.day());
        else if (campo == QStringLiteral("Mes")) nuevo = Dos(hoy.month());
        else if (campo == QStringLiteral("Año")) nuevo = QString::number(hoy.year());
        else nuevo = Elección(c);
    }
    c->setValorCampo(nuevo);
    c->setCaption(nuevo);
    CambioCelda();
}

void ToolBar::CambioValorFecha(const QString& TextoAux) {
    // Only the text just entered is checked. A refused one leaves the filter in force as it was;
    // an accepted one emits even when the filter comes out the same, unlike CambioCelda.
    if (!EsFecha(TextoAux)) {
        plataforma::MsgBox(QStringLiteral("Digitó una fecha incorrecta"), plataforma::Crítico,
                           QStringLiteral("Ingreso de fecha"));
        return;
    }
    swFiltroExterno_ = false;
    filtroActual_ = FiltroFechas();
    TítuloFechas();
    emit ActualizarFiltro(filtroActual_);
}

void ToolBar::CambiarFormatoFecha() {
    swFormatoFecha_ = static_cast<unsigned char>(1 - swFormatoFecha_);
    // Comes before the filter is built, because it fills the two date boxes that FiltroFechas
    // reads.
    OrganizarModoFecha();
    if (swFormatoFecha_ == 1) {
        filtroActual_ = FiltroFechas();
        TítuloFechas();
    } else {
        filtroActual_ = ConstruirFiltroFecha();
        TítuloCeldas();
    }
    emit ActualizarFiltro(filtroActual_);
}

void ToolBar::ActualizarFecha(const QString& FechaAux) {
    filtroActual_ = {};
    swFiltroExterno_ = true;
    if (mostrarFiltrosFecha_ == 1) {
        // "07/03/2024" puts "07", "03" and "2024" in the cells. An unreadable date leaves them
        // alone, and the filter then comes from the choices they had.
        if (const auto f = LeerFecha(FechaAux)) {
            const QDate d = f->date();
            const QString partes[3] = {Dos(d.day()), Dos(d.month()), QString::number(d.year())};
            for (std::size_t i = 0; i < 3; ++i) {
                titulos_[i]->setValorCampo(partes[i]);
                titulos_[i]->setCaption(partes[i]);
            }
        }
        filtroActual_ = ConstruirFiltroFecha();
        títuloFecha_ = TítuloPeríodo(FechaAux);
    } else {
        filtroActual_ = AgregarFiltroEmpresa({}, bloquearFiltroEmpresa_ == 1, barraEstado_->IdEmpresaContable());
    }
    emit ActualizarFiltro(filtroActual_);
}

FiltroSQL ToolBar::DataSource() {
    // The grid's filter comes first, then the company alone when no period is shown, then the
    // stored filter of the two-dates mode. The cells are read afresh, so values set from code
    // count too.
    if (swFiltroExterno_) return filtroExterno_;
    if (mostrarFiltrosFecha_ != 1)
        return AgregarFiltroEmpresa({}, bloquearFiltroEmpresa_ == 1, barraEstado_->IdEmpresaContable());
    if (swFormatoFecha_ == 1) return filtroActual_;
    TítuloCeldas();
    return ConstruirFiltroFecha();
}

QString ToolBar::FechaCompleta() const {
    if (filtroEntreFechas_ == 1 && !Fecha2().isEmpty()) return Fecha2();
    return FechaCompletaPartes(Elección(titulos_[0]), Elección(titulos_[1]), Elección(titulos_[2]),
                               QDate::currentDate());
}

QString ToolBar::FechaFiltro() {
    // Not a plain getter: after this call DataSource returns the bar's own filter again instead of
    // the grid's.
    swFiltroExterno_ = false;
    if (filtroEntreFechas_ == 1 && !Fecha2().isEmpty()) return Fecha2();
    return FechaFiltroPartes(Elección(titulos_[0]), Elección(titulos_[1]), Elección(titulos_[2]));
}

QString ToolBar::Fecha1() const { return txtFecha_[0]->Text().Texto(); }
QString ToolBar::Fecha2() const { return txtFecha_[1]->Text().Texto(); }

FiltroSQL ToolBar::FiltroEmpresaContable() const {
    const int id = barraEstado_->IdEmpresaContable();
    // Only TodasLasEmpresas yields no condition. EmpresaSinAcceso is bound like an id, so a user
    // without a company does not end up with an unfiltered query.
    if (id == TodasLasEmpresas) return {};
    return {QStringLiteral(" Where IdEmpresa=?"), {static_cast<long long>(id)}};
}

QString ToolBar::Id_Empresa_Contable() const {
    const int id = barraEstado_->IdEmpresaContable();
    return id == TodasLasEmpresas ? QString() : QString::number(id);
}

// ---------------------------------------------------------------- layout

void ToolBar::OrganizarFiltrosFecha() {
    TítulosColumnas* día = titulos_[0];
    TítulosColumnas* mes = titulos_[1];
    TítulosColumnas* año = titulos_[2];
    // Goes left to right, as each cell is placed from the one before. Widths of 645, 645 and 840
    // put the month at 695 and the year at 1360; with the day blocked, the month takes 30 and the
    // year 695.
    if (bloquearFiltroDía_ == 1) {
        día->hide();
        FijarIzquierda(mes, 30);
    } else {
        día->show();
        FijarIzquierda(mes, Izquierda(día) + Ancho(día) + 20);
    }
    if (bloquearFiltroMes_ == 1) {
        mes->hide();
        FijarIzquierda(año, 30);
    } else {
        mes->show();
        FijarIzquierda(año, Izquierda(mes) + Ancho(mes) + 20);
    }
    ptrFecha_->setVisible(mostrarFiltrosFecha_ == 1);
    if (filtroEntreFechas_ == 1) {
        cmdCambiarFecha_->show();
        FijarIzquierda(cmdCambiarFecha_, Izquierda(año) + Ancho(año) + 20);
        FijarAncho(ptrFecha_, Izquierda(cmdCambiarFecha_) + Ancho(cmdCambiarFecha_) + 50);
    } else {
        cmdCambiarFecha_->hide();
        FijarAncho(ptrFecha_, Izquierda(año) + Ancho(año) + 60);
    }
    for (int i = 0; i < cantidadBotones_ && i < int(cmd_.size()); ++i)
        cmd_[std::size_t(i)]->setVisible(BanderaMuestra(banderas_[std::size_t(i)]));
}

void ToolBar::OrganizarModoFecha() {
    QWidget* ancla = nullptr;
    if (swFormatoFecha_ == 1) {
        for (TítulosColumnas* c : titulos_) c->hide();
        for (TextBox* t : txtFecha_) t->show();
        const QDate hoy = QDate::currentDate();
        // The period starts as this month up to today, so on 15 March the boxes hold 1 and 15
        // March. Dates typed earlier are replaced on each switch to this mode.
        txtFecha_[0]->setText(QDate(hoy.year(), hoy.month(), 1));
        txtFecha_[1]->setText(hoy);
        ancla = txtFecha_[1];
        cmdCambiarFecha_->setCaption(QStringLiteral("<"));
        cmdCambiarFecha_->setToolTip(QStringLiteral("Cambiar a filtro fecha de día-mes-año"));
    } else {
        for (TextBox* t : txtFecha_) t->hide();
        for (TítulosColumnas* c : titulos_) c->show();
        TítulosColumnas* día = titulos_[0];
        TítulosColumnas* mes = titulos_[1];
        TítulosColumnas* año = titulos_[2];
        if (bloquearFiltroDía_ == 1) {
            día->hide();
            FijarIzquierda(mes, 30);
        } else {
            FijarIzquierda(mes, Izquierda(día) + Ancho(día) + 20);
        }
        if (bloquearFiltroMes_ == 1) {
            mes->hide();
            FijarIzquierda(año, 30);
        } else {
            FijarIzquierda(año, Izquierda(mes) + Ancho(mes) + 20);
        }
        ptrFecha_->setVisible(mostrarFiltrosFecha_ == 1);
        ancla = año;
        cmdCambiarFecha_->setCaption(QStringLiteral(">"));
        cmdCambiarFecha_->setToolTip(QStringLiteral("Cambiar a filtro fecha entre dos fechas"));
    }
    // The arrow follows the last item of the mode, the second box or the year cell, and the panel
    // ends 50 after the arrow.
    FijarIzquierda(cmdCambiarFecha_, Izquierda(ancla) + Ancho(ancla) + 20);
    FijarAncho(ptrFecha_, Izquierda(cmdCambiarFecha_) + Ancho(cmdCambiarFecha_) + 50);
}

void ToolBar::Distribuir() {
    // The resize below can raise another resizeEvent, which comes back here; the flag stops that
    // second pass.
    if (distribuyendo_) return;
    distribuyendo_ = true;
    // The strip goes first, because its width, with or without the selector, decides where the
    // period panel starts. With the company filter on, this also reads the user's rights again on
    // each resize.
    barraEstado_->OrganizarControles(bloquearFiltroEmpresa_);
    if (height() != PxY(kAltoBarra)) resize(width(), PxY(kAltoBarra));
    menú_->move(PxX(10), PxY(10));
    barraEstado_->move(menú_->width(), 0);
    FijarIzquierda(ptrFecha_, Izquierda(barraEstado_) + Ancho(barraEstado_) - 20);
    distribuyendo_ = false;
    update();
}

void ToolBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setPen(QColor(192, 192, 192));
    p.drawRect(0, 0, std::max(0, width() - PxX(20) - 1), std::max(0, height() - PxY(30) - 1));
}

void ToolBar::resizeEvent(QResizeEvent*) { Distribuir(); }

// ---------------------------------------------------------------- persistence

void ToolBar::IniciarPropiedades() {
    filtrarDía_ = 0;
    bloquearDía_ = 0;
    botonIndex_ = 0;
}

void ToolBar::LeerPropiedades(const lustrin::ConjuntoPropiedades& p) {
    // The defaults here must equal those in EscribirPropiedades, which leaves out a property at
    // its default; a mismatch would turn a saved value into another on loading.
    auto byte = [&p](const char* nombre, int defecto) {
        return static_cast<unsigned char>(p.Leer(QString::fromUtf8(nombre), defecto));
    };
    bloquearFiltroDía_ = byte("BloquearFiltroDía", 1);
    bloquearFiltroMes_ = byte("BloquearFiltroMes", 0);
    mostrarFiltrosFecha_ = byte("MostrarFiltrosFecha", 1);
    filtrarDía_ = byte("FiltrarDía", 0);
    if (filtrarDía_ != 0) {
        titulos_[0]->setValorCampo(QStringLiteral("*"));
        titulos_[0]->setCaption(QStringLiteral("*"));
    }
    bloquearDía_ = byte("BloquearDía", 0);
    if (bloquearDía_ != 0) titulos_[0]->hide();
    if (bloquearFiltroMes_ != 0) titulos_[1]->hide();
    cantidadBotones_ = p.Leer(QStringLiteral("CantidadBotones"), 0);
    propiedadesBotones_ = p.Leer(QStringLiteral("PropiedadesBotones"), QString());
    filtroEntreFechas_ = byte("FiltroEntreFechas", 0);
    bloquearFiltroEmpresa_ = byte("FiltrarEmpresa", 0);
    // Count and descriptions must be read by now, as CrearBotones works from them. The icons can
    // come only after it, when the buttons exist.
    CrearBotones();
    for (int i = 0; i < cantidadBotones_; ++i) {
        botonIndex_ = i;
        cmd_[std::size_t(i)]->setPictureNormal(p.Leer(QStringLiteral("BotonIcon") + QString::number(i), QImage()));
    }
    OrganizarFiltrosFecha();
}

void ToolBar::EscribirPropiedades(lustrin::ConjuntoPropiedades& p) const {
    // A property at its default is removed, not just skipped, so an earlier value in the same set
    // cannot come back on the next load.
    auto escribir = [&p](const QString& nombre, const QVariant& valor, const QVariant& defecto) {
        if (valor != defecto) p.Escribir(nombre, valor);
        else p.Quitar(nombre);
    };
    escribir(QStringLiteral("FiltrarDía"), int(filtrarDía_), 0);
    escribir(QStringLiteral("BloquearDía"), int(bloquearDía_), 0);
    escribir(QStringLiteral("BloquearFiltroDía"), int(bloquearFiltroDía_), 1);
    escribir(QStringLiteral("BloquearFiltroMes"), int(bloquearFiltroMes_), 0);
    escribir(QStringLiteral("MostrarFiltrosFecha"), int(mostrarFiltrosFecha_), 1);
    escribir(QStringLiteral("CantidadBotones"), cantidadBotones_, 0);
    escribir(QStringLiteral("PropiedadesBotones"), propiedadesBotones_, QString());
    // Written on every save, its default included.
    p.Escribir(QStringLiteral("FiltroEntreFechas"), int(filtroEntreFechas_));
    escribir(QStringLiteral("FiltrarEmpresa"), int(bloquearFiltroEmpresa_), 0);
    for (int i = 0; i < cantidadBotones_ && i < int(cmd_.size()); ++i)
        escribir(QStringLiteral("BotonIcon") + QString::number(i), cmd_[std::size_t(i)]->PictureNormal(), QImage());
}

}  // namespace telarin
