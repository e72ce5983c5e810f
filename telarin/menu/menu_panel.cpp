/*
 * Builds a panel of stacked menu groups, a task area and a hidden editing grid, and keeps them
 * laid out as groups open and the panel changes size. The constructor creates the controls and
 * group 0, and LlenarMenú then loads the menu and tasks and starts the timer. A title click
 * reaches Desplegar through the group's signal, while an entry's id is passed straight on to the
 * host. Distribuir sets the horizontal layout and CambiarApariencia the vertical stack; both
 * finish in OrganizarTareas, which places the task area under the last group.
 */
#include "telarin/menu/menu_panel.h"

#include "comun/bdatos_funciones.h"
#include "comun/conexion_compartida.h"
#include "lustrin/colores.h"
#include "plataforma/configuracion.h"
#include "plataforma/dialogos.h"
#include "telarin/barras/barrt.h"
#include "telarin/barras/medidas_barras.h"
#include "telarin/botones/boton2014.h"
#include "telarin/formato/empresas.h"
#include "telarin/menu/avisos_soporte.h"
#include "telarin/menu/cargar_menu.h"
#include "telarin/menu/menu_item.h"
#include "telarin/nucleo/abrir_datos.h"
#include "telarin/nucleo/sesion.h"
#include "telarin/temas/configuracion_temas.h"
#include "telarin/temas/tema.h"

#include <QApplication>
#include <QCursor>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QTableWidget>
#include <stdexcept>

namespace telarin {

using namespace barras;

namespace {
const QString kSecciónMenú = QStringLiteral("Menu");
// Both arrays and mnuPropiedades_ share one index, so their order must stay the same: LlenarMenú
// tests switch 3 and TickTM switch 0. The public accessor MnuPropiedades counts from 1 instead.
const char* const kClavesMarcas[4] = {"PanelTareas", "Vencimientos", "Notas", "Personalizado"};
const char* const kTítulosMarcas[4] = {"Mostrar panel de tareas", "Mostrar vencimientos", "Mostrar Notas",
                                        "Menú personalizado"};

// Accepts "true" or "verdadero" in any case and any non-zero number, so "1" and "-1" are on, while
// an empty text, "0" and "False" are off.
bool LeerMarca(const QString& texto) {
    const QString t = texto.trimmed();
    if (t.compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0 ||
        t.compare(QStringLiteral("verdadero"), Qt::CaseInsensitive) == 0)
        return true;
    bool ok = false;
    const double n = t.toDouble(&ok);
    return ok && n != 0;
}

// Starts from the widget's own palette so that its other colours survive. Without the auto-fill
// flag a plain child widget would not paint the colour.
void Fondo(QWidget* w, const QColor& c) {
    QPalette p = w->palette();
    p.setColor(QPalette::Window, c);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}
}  // namespace

Menu::Menu(QWidget* padre) : QWidget(padre) {
    AplicaciónControles();
    Fondo(this, lustrin::ColorQt(LeerColorTema(QStringLiteral("ColorFondoMenú"),
                                               lustrin::DesdeQColor(palette().color(QPalette::Window)))));
    resize(PxX(5955), PxY(13095));

    // Group 0 exists from the start, so grupos_ is never empty and OrganizarTareas can take its
    // last element without a test.
    auto* g0 = new MenuItem(this);
    grupos_.push_back(g0);
    ConectarGrupo(g0, 0);

    // The strip is a plain label without mouse signals, so eventFilter watches its events and does
    // the dragging.
    lblBorde_ = new QLabel(this);
    lblBorde_->setCursor(Qt::SizeHorCursor);
    lblBorde_->installEventFilter(this);

    ptrTareas_ = new QWidget(this);
    Fondo(ptrTareas_, Qt::white);
    ptrTareas_->hide();
    bt_ = new BarrT(ptrTareas_);
    lustrin::ConjuntoPropiedades pbt;
    pbt.Escribir(QStringLiteral("Título"), QStringLiteral("TAREAS PENDIENTES"));
    pbt.Escribir(QStringLiteral("CantidadBotones"), 1);
    pbt.Escribir(QStringLiteral("PropiedadesBotones"), QStringLiteral("|0;Agregar nueva tarea|;|"));
    bt_->LeerPropiedades(pbt);
    connect(bt_, &BarrT::Operacion, this, [this](int) { emit NuevaTarea(); });
    fondoTareas_ = new QWidget(ptrTareas_);
    Fondo(fondoTareas_, QColor(0, 128, 255));

    auto* t0 = new Boton2014(fondoTareas_);
    t0->setCaption(QStringLiteral("Tarea"));
    t0->setButtonType(Boton2014::Personalizado);
    t0->setAlineaciónTexto(1);
    t0->setColorScheme(Boton2014::Custom);
    t0->setShowFocusRect(false);
    t0->setBackColor(lustrin::Rgb(64, 64, 64));
    t0->setBackOver(lustrin::Rgb(64, 64, 64));
    t0->setForeColor(lustrin::Rgb(255, 255, 255));
    t0->setForeOver(lustrin::Rgb(255, 255, 255));
    t0->setMaskColor(12632256);
    t0->setMousePointer(1);
    t0->setUseMaskColor(true);
    t0->setSoftBevel(true);
    t0->setAyudasContador(0);
    t0->hide();
    // The hidden first task button and its empty tag are added together, so both lists start with
    // the same length and index.
    tareas_.push_back(t0);
    tagsTareas_.push_back(QString());

    ms_ = new QTableWidget(this);
    ms_->setColumnCount(2);
    ms_->setHorizontalHeaderLabels({QStringLiteral("Nombre del formulario"), QStringLiteral("Categoría visualización")});
    ms_->setColumnWidth(0, PxX(2800));
    ms_->setColumnWidth(1, PxX(2100));
    Ubicar(ms_, 0, 5520, 5295, 3000);
    ms_->hide();
    // cellChanged also fires when code fills the grid; llenandoGrid_ tells CeldaEditada to ignore
    // those changes.
    connect(ms_, &QTableWidget::cellChanged, this, &Menu::CeldaEditada);

    cmdSalir_ = new Boton2014(this);
    cmdSalir_->setCaption(QStringLiteral("Salir de personalizar menú"));
    cmdSalir_->setButtonType(Boton2014::Personalizado);
    cmdSalir_->setColorScheme(Boton2014::UseWindows);
    cmdSalir_->setShowFocusRect(true);
    cmdSalir_->setBackColor(lustrin::Rgb(236, 233, 216));
    cmdSalir_->setForeColor(0);
    Ubicar(cmdSalir_, 0, 5160, 5295, 375);
    cmdSalir_->hide();
    connect(cmdSalir_, &Boton2014::Click, this, &Menu::SalirPersonalizar);

    menuOpciones_ = new QMenu(QStringLiteral("Opcinones"), this);
    for (int i = 0; i < 4; ++i) {
        QAction* a = menuOpciones_->addAction(QString::fromUtf8(kTítulosMarcas[i]));
        a->setCheckable(true);
        a->setChecked(LeerMarca(plataforma::LeerAjuste(AplicaciónControles(), kSecciónMenú,
                                                       QString::fromUtf8(kClavesMarcas[i]))));
        mnuPropiedades_[std::size_t(i)] = a;
    }
    mnuPersonalizar_ = menuOpciones_->addAction(QStringLiteral("Personalizar Menú"));
    connect(mnuPersonalizar_, &QAction::triggered, this, &Menu::Personalizar);

    tm_.setInterval(60000);
    connect(&tm_, &QTimer::timeout, this, &Menu::TickTM);
    // The first tick already polls the support notices.
    contadorAvisos_ = 61;
    // A hidden panel gets its resize event only when it is about to be shown, so the first layout
    // is made by hand. It must come after all the controls above exist.
    Distribuir();
}

// The switches are saved while the actions still exist: Qt deletes the child objects only after
// this body has run.
Menu::~Menu() { GuardarMarcas(); }

void Menu::GuardarMarcas() const {
    for (int i = 0; i < 4; ++i)
        plataforma::GuardarAjuste(AplicaciónControles(), kSecciónMenú, QString::fromUtf8(kClavesMarcas[i]),
                                  mnuPropiedades_[std::size_t(i)]->isChecked() ? QStringLiteral("True")
                                                                              : QStringLiteral("False"));
}

void Menu::ConectarGrupo(MenuItem* g, int índice) {
    connect(g, &MenuItem::DeplegarContraer, this, [this, índice](int) { Desplegar(índice); });
    connect(g, &MenuItem::Click, this, [this](int id) { emit Click(id); });
    connect(g, &MenuItem::MouseUp, this, &Menu::AbrirOpciones);
}

// ---------------------------------------------------------------- loading

void Menu::LlenarMenú(std::shared_ptr<plataforma::Conexión> Conexión, const QString& Bdatos) {
    // The lookups that follow take no connection argument, so the shared connection has to be in
    // place first.
    comun::FijarConexiónCompartida(std::move(Conexión));
    Sesión().NombreBaseDatos = Bdatos;
    CargarEmpresasContables();
    const QString valor = comun::BuscarCampo(QStringLiteral("SwMenuPersonalizado"), QStringLiteral("Usuarios"),
                                             QStringLiteral("IdUsuario=?"), {Sesión().IdUsuarioSesión});
    bool ok = false;
    const int personalizado = valor.trimmed().toInt(&ok);
    // An empty value is refused too, since it does not convert to a number. The exception leaves
    // before any group is loaded and before the timer starts, but the shared connection and the
    // database name are already replaced.
    if (!ok || personalizado < 0 || personalizado > 255)
        throw std::invalid_argument("SwMenuPersonalizado no es un número de 0 a 255");
    // Only the value 1 asks for the user's own menu. With 0 or 2 to 255 the general one is loaded
    // unless the switch is on.
    if (personalizado == 1 || mnuPropiedades_[3]->isChecked()) CargarMenúUsuario(*this);
    else CargarMenúGeneral(*this);
    LlenarTareas();
    // The groups just made take the panel's width and left edge, as the first has.
    Distribuir();
    tm_.start();
    // Waiting events are handled before the call returns, so slots of the host can run inside it.
    QCoreApplication::processEvents();
}

void Menu::IniciarPanel(std::shared_ptr<plataforma::Conexión>, const QString&, int, const QString&,
                        const QString& NombreAplicación_A, const QString& CarpetaConfiguración_A) {
    Sesión().NombreAplicación = NombreAplicación_A;
    Sesión().CarpetaConfiguración = CarpetaConfiguración_A;
}

void Menu::setApariencia(unsigned char v) {
    // The value is only stored; the restacking that follows is the same for every value.
    apariencia_ = v;
    CambiarApariencia();
}

void Menu::ConfigurarTemas(int X, int Y) { ConfiguraciónTemas::Instancia().MostrasTemas(X, Y); }

void Menu::IniciarTemas() { ConfiguraciónTemas::Instancia().CrearTemaInicial(); }

void Menu::CrearMenúPrincipal(const QString& Título_a, int Index) {
    // Index 0 only retitles the group made by the constructor and may be repeated. A higher index
    // must be exactly the next one: with two groups present, 2 is accepted, 1 throws logic_error
    // and 3 throws out_of_range.
    if (Index < 0) throw std::out_of_range("Menú: índice de grupo negativo");
    if (Index > 0) {
        if (Index < int(grupos_.size())) throw std::logic_error("Menú: el grupo ya existe");
        if (Index != int(grupos_.size())) throw std::out_of_range("Menú: falta el grupo anterior");
        auto* g = new MenuItem(this);
        grupos_.push_back(g);
        ConectarGrupo(g, Index);
    }
    MenuItem* g = grupos_[std::size_t(Index)];
    // This left edge is provisional, as Distribuir moves all groups to 30.
    FijarIzquierda(g, 60);
    g->show();
    g->GrabarTítulo(Título_a);
}

void Menu::CrearSubMenú(const QString& Título_a, int IdMenú, int Index, int IdBotón) {
    grupos_.at(std::size_t(IdMenú))->AgregarMenú(Título_a, Index, IdBotón);
}

// setApariencia raises no DeplegarContraer, so Desplegar does not run and the pointer stays where
// it is. Restacking the groups below is left to CambiarApariencia. Group 0 already counts as the
// open one, because abierto_ starts at 0.
void Menu::MostrarMenú() { grupos_[0]->setApariencia(1); }

void Menu::ActivarMayusculas(unsigned char SWValor) { Sesión().SWMayúsculas = SWValor; }

QString Menu::WebRequest(const QString& URL) { return telarin::WebRequest(URL); }

QString Menu::ServidorWEB() { return telarin::ServidorWEB(); }

// ---------------------------------------------------------------- layout

void Menu::Distribuir() {
    const double ancho = Ancho(this), alto = Alto(this);
    Ubicar(lblBorde_, ancho - 40, 0, 40, alto - 30);
    lblBorde_->raise();
    for (MenuItem* g : grupos_) {
        FijarIzquierda(g, 30);
        FijarAncho(g, Izquierda(lblBorde_) - 60);
    }
    OrganizarTareas();
    update();
    emit Resize();
}

// Each top depends on the heights above it, so this has to run after a group changes its height.
// With heights of 865 and 495 the first three groups start at 40, 915 and 1420 twips.
void Menu::CambiarApariencia() {
    double y = 40;
    for (MenuItem* g : grupos_) {
        FijarArriba(g, y);
        y += Alto(g) + 10;
    }
    OrganizarTareas();
}

void Menu::OrganizarTareas() {
    const MenuItem* último = grupos_.back();
    const double arriba = Arriba(último) + Alto(último);
    // The area takes what is left below the last group. When the groups reach past the panel's
    // bottom the height stops at 0 instead of going negative.
    Ubicar(ptrTareas_, 30, arriba, Ancho(this) - 90, std::max(0.0, Alto(this) - arriba - 30));
    bt_->move(0, 0);
    FijarAncho(bt_, Ancho(ptrTareas_));
    Ubicar(fondoTareas_, 0, Alto(bt_), Ancho(ptrTareas_), std::max(0.0, Alto(ptrTareas_) - (Alto(bt_) + 10)));
    double suma = 0;
    // Hidden buttons are placed as well and take up room in the stack; successive tasks stand 30
    // twips apart.
    for (Boton2014* t : tareas_) {
        Ubicar(t, 0, suma, Ancho(fondoTareas_), Alto(t));
        suma += Alto(t) + 30;
    }
    bt_->raise();
}

void Menu::Desplegar(int índice) {
    // A click on the group already recorded as open ends here, without a restack or a pointer
    // move.
    if (índice == abierto_) return;
    // The clicked group has already expanded itself. The old one must shrink before
    // CambiarApariencia measures the heights, and the pointer can be placed only after that, when
    // the new position is known.
    if (abierto_ >= 0 && abierto_ < int(grupos_.size())) grupos_[std::size_t(abierto_)]->setApariencia(0);
    abierto_ = índice;
    CambiarApariencia();
    // The pointer follows the group just opened.
    const MenuItem* g = grupos_.at(std::size_t(índice));
    QCursor::setPos(QCursor::pos().x(), g->mapToGlobal(QPoint(0, 0)).y() + 20);
}

void Menu::AbrirOpciones() { menuOpciones_->popup(QCursor::pos()); }

// ---------------------------------------------------------------- menu editing

void Menu::Personalizar() {
    cmdSalir_->show();
    cmdSalir_->raise();
    ms_->show();
    llenandoGrid_ = true;
    ms_->setRowCount(0);
    // The old records go before the query, so if it fails CeldaEditada finds none and ignores
    // edits.
    permisos_.reset();
    try {
        auto conexión = ConexiónControles();
        plataforma::Registros filas = conexión->Consultar(
            QStringLiteral("SELECT Id, IdFormulario, MenuPersonalizado FROM UsuariosPermisos "
                           "WHERE IdUsuarioAutorizado = ? ORDER BY Id"),
            {Sesión().IdUsuarioSesión});
        // Column 0, Id, is given as the key. Field 1 is the form and field 2 the group name, the
        // one field CeldaEditada writes.
        permisos_ = std::make_unique<RegistrosEditables>(conexión, filas, QStringLiteral("UsuariosPermisos"),
                                                         std::vector<int>{0});
        ms_->setRowCount(permisos_->CantidadRegistros());
        int fila = 0;
        // Grid rows follow the record order exactly. CeldaEditada relies on this, so sorting or
        // filtering the grid would send edits to other records.
        for (permisos_->MoverPrimero(); !permisos_->Fin(); permisos_->MoverSiguiente(), ++fila) {
            // The form's title, looked up and locked; the group name, free text.
            const QString título = comun::BuscarCampo(QStringLiteral("Título"), QStringLiteral("Formularios"),
                                                      QStringLiteral("IdObjeto=?"), {permisos_->Campo(1)});
            auto* celda = new QTableWidgetItem(título);
            celda->setFlags(celda->flags() & ~Qt::ItemIsEditable);
            ms_->setItem(fila, 0, celda);
            ms_->setItem(fila, 1, new QTableWidgetItem(permisos_->Campo(2).Texto()));
        }
    } catch (const plataforma::ErrorBaseDatos&) {
        permisos_.reset();
    }
    llenandoGrid_ = false;
    // Stretches the grid from its fixed top down to the panel's bottom edge.
    FijarAlto(ms_, Alto(this) - Arriba(ms_));
}

void Menu::CeldaEditada(int fila, int columna) {
    if (llenandoGrid_ || columna != 1 || !permisos_) return;
    try {
        // The record is found by counting from the first: an edit in row 3 takes three steps
        // forward. If the records end earlier, nothing is written.
        permisos_->MoverPrimero();
        for (int i = 0; i < fila && !permisos_->Fin(); ++i) permisos_->MoverSiguiente();
        if (permisos_->Fin()) return;
        permisos_->FijarCampo(2, ms_->item(fila, 1)->text());
        permisos_->Actualizar();
    } catch (const plataforma::ErrorBaseDatos& e) {
        // Drops the pending change so that a failed update does not linger in the record set when
        // the next cell is edited.
        permisos_->CancelarActualización();
        plataforma::MsgBox(e.Mensaje());
    }
}

// Only hides the editing controls; the groups on screen are not rebuilt, and permisos_ is kept
// until Personalizar runs again.
void Menu::SalirPersonalizar() {
    ms_->hide();
    cmdSalir_->hide();
}

// ---------------------------------------------------------------- timer

void Menu::TickTM() {
    // Ten ticks raise the counter to 10 and the eleventh reloads, so tasks refresh every 11
    // minutes. The counter restarts even when the switch is off.
    if (contadorTareas_ < 10) {
        ++contadorTareas_;
    } else {
        if (mnuPropiedades_[0]->isChecked()) LlenarTareas();
        contadorTareas_ = 0;
    }
    ++contadorAvisos_;
    // The starting value 61 becomes 62 on the first tick and polls at once. From 0 it then takes
    // 61 ticks to pass 60.
    if (contadorAvisos_ > 60) {
        SondearAvisos();
        contadorAvisos_ = 0;
    }
}

// ---------------------------------------------------------------- persistence

void Menu::LeerPropiedades(const lustrin::ConjuntoPropiedades& p) {
    apariencia_ = static_cast<unsigned char>(p.Leer(QStringLiteral("Apariencia"), 0));
    CambiarApariencia();
}

void Menu::EscribirPropiedades(lustrin::ConjuntoPropiedades& p) const {
    if (apariencia_ != 0) p.Escribir(QStringLiteral("Apariencia"), int(apariencia_));
    else p.Quitar(QStringLiteral("Apariencia"));
}

// ---------------------------------------------------------------- events

void Menu::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setPen(QColor(192, 192, 192));
    // The frame stops short of the drag strip; the lower bound of 0 keeps the rectangle valid when
    // the panel is dragged very narrow.
    p.drawRect(PxX(10), PxY(10), std::max(0, lblBorde_->x() - PxX(20)), std::max(0, height() - PxY(40)));
}

void Menu::resizeEvent(QResizeEvent*) { Distribuir(); }

bool Menu::eventFilter(QObject* objeto, QEvent* evento) {
    // Mouse presses, releases and moves on the strip are consumed here; everything else goes on to
    // the base class.
    if (objeto != lblBorde_) return QWidget::eventFilter(objeto, evento);
    switch (evento->type()) {
    case QEvent::MouseButtonPress:
        if (static_cast<QMouseEvent*>(evento)->button() == Qt::LeftButton) arrastrando_ = true;
        return true;
    case QEvent::MouseButtonRelease: arrastrando_ = false; return true;
    case QEvent::MouseMove:
        if (arrastrando_) {
            // The position is relative to the strip, which moves along when the resize triggers
            // Distribuir, so each move adds only the remaining distance. At a width of 400 pixels,
            // a pointer at 5 gives 405 and one at -5 gives 395.
            const int dx = int(static_cast<QMouseEvent*>(evento)->position().x());
            resize(std::max(0, width() + dx), height());
        }
        return true;
    default: return QWidget::eventFilter(objeto, evento);
    }
}

}  // namespace telarin
