/*
 * Runs the waiters' ordering screen, where a waiter list covers the window until a password is
 * accepted. Behind it an account panel stands on the right, and the left side switches between the
 * current room's tables and the product lists. Picking a table loads its account and turns to the
 * products; each product is written to the database and the panel then reads its lines again. The
 * handlers share the session user, the table in mesa_, the room index salón_ and the unsaved-order
 * mark cambiado_, which must be reset together when a table is left. AbrirPunto has to follow
 * construction, as it loads the rooms and starts the ready-orders timer.
 */
#include "vendora/estacion/estacion_pedidos.h"
#include "vendora/touch/panel_productos.h"
#include "vendora/herramientas/ventana_punto_venta.h"

#include "baseria/abridores/registro_abridores.h"
#include "baseria/formularios/sub_formulario.h"
#include "baseria/sesion/claves.h"
#include "comun/bdatos_funciones.h"
#include "comun/conexion_compartida.h"
#include "comun/variables.h"
#include "plataforma/configuracion.h"
#include "plataforma/dialogos.h"
#include "telarin/botones/boton2014.h"
#include "telarin/nucleo/configuracion_respaldo.h"
#include "vendora/documentos/cuenta_bloqueada.h"
#include "vendora/documentos/bdatos_funciones.h"
#include "vendora/documentos/documentos_puntoventa.h"
#include "vendora/estacion/adiciones.h"
#include "vendora/estacion/barras_piso.h"
#include "vendora/estacion/cambiar_mesa.h"
#include "vendora/estacion/comun_estacion.h"
#include "vendora/estacion/precio.h"
#include "vendora/estacion/propina.h"
#include "vendora/estacion/teclado.h"
#include "vendora/sesion.h"
#include "vendora/salones/punto_venta_salones.h"
#include "vendora/touch/factura_punto.h"
#include "vendora/touch/lst_cuentas.h"
#include "vendora/touch/productos_touchscreen.h"
#include "vendora/documentos/productos_documento.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QRadioButton>

#include <algorithm>

namespace vendora {

using baseria::PxX;
using baseria::PxY;
using baseria::TwX;
using baseria::TwY;

namespace {

// Both are in twips. The account panel takes this width at the right edge, and the rooms and
// product lists get what is left, so a change here moves all of them in resizeEvent.
constexpr double kAnchoFacturaEstación = 6285, kAltoBarraEstación = 900;

QFont FuenteEstaciónPedidos(int puntos, bool negrita) {
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPointSize(puntos);
    f.setBold(negrita);
    return f;
}

// The waiter's password when no password dialog is registered: a masked box.
class SubClaveMesero : public DiálogoTáctil {
public:
    SubClaveMesero(long long id, const QString& nombre)
        : DiálogoTáctil(QStringLiteral("CONTRASEÑA"), 5200, 2600, QStringLiteral("Salir")), id_(id) {
        auto* l = new QLabel(nombre, this);
        l->setFont(FuenteEstaciónPedidos(13, true));
        baseria::UbicarTwips(l, 300, 600, 4600, 420);
        clave_ = new QLineEdit(this);
        clave_->setEchoMode(QLineEdit::Password);
        clave_->setFont(FuenteEstaciónPedidos(16, false));
        baseria::UbicarTwips(clave_, 300, 1150, 4600, 600);
        connect(clave_, &QLineEdit::returnPressed, this, [this] { Aceptar(); });
        // Refusal is the starting answer, so closing with Esc, F10 or the title bar counts as a
        // wrong password. Aceptar is the one place that turns it into "1".
        resultado_ = QStringLiteral("0");
    }
    void Aceptar() {
        if (ClaveMeseroCorrecta(id_, clave_->text())) {
            resultado_ = QStringLiteral("1");
            Cerrar();
            return;
        }
        plataforma::MsgBox(QStringLiteral("La contraseña es incorrecta"), plataforma::Crítico, QStringLiteral("Orbelia"));
        // The dialog stays open with an empty box, so the waiter can type again without choosing
        // the name a second time.
        clave_->clear();
    }
    void Tecla(int código) override {
        if (código == 27 || código == 121) Cerrar();
    }
    void Operación(int) override { Cerrar(); }
    QString Abrir() { return Mostrar(); }
    QLineEdit* Caja() const { return clave_; }

private:
    long long id_;
    QLineEdit* clave_ = nullptr;
};

}  // namespace

// Looks the user up with the same condition on Habilitada as the waiter list, so a user whose flag
// changed after the list was built is refused here. The stored password goes to ClaveCorrecta with
// a separate null flag, since its text alone may not tell null from empty. A database error is
// shown and counts as a wrong password.
bool ClaveMeseroCorrecta(long long idUsuario, const QString& clave) {
    try {
        plataforma::Registros r = comun::ConexiónCompartida()->Consultar(
            QStringLiteral("SELECT Clave FROM Usuarios WHERE IdUsuario = ? AND Habilitada = 0"), {idUsuario});
        if (r.Fin()) return false;
        return baseria::ClaveCorrecta(r.Campo(0).Texto(), r.Campo(0).EsNulo(), clave);
    } catch (const plataforma::ErrorBaseDatos& e) {
        plataforma::MsgBox(e.Mensaje());
        return false;
    }
}

// Builds and wires the child widgets but loads no rooms and starts no timer; AbrirPunto does both.
// The waiter list is filled later still, in the first resizeEvent, because its columns depend on
// the window's height.
P_Venta_EstacionPedidos::P_Venta_EstacionPedidos(QWidget* padre) : QWidget(padre) {
    conexiónDatos_ = PrepararVentanaPuntoVenta(*this, QStringLiteral("P_Venta_EstacionPedidos"));

    barra_ = new BarraMeseros(this);
    barra_->setObjectName(QStringLiteral("BarrT"));
    connect(barra_, &BarraPiso::Operacion, this, [this](int i) { Operación(i); });
    connect(barra_, &BarraPiso::SalirOrdenar, this, [this] { SalirOrdenar(); });
    connect(barra_, &BarraPiso::OrdenarAutomaticamente, this, [this] {
        // The bounds test covers a floor without rooms, where salones_ is empty and index 0 would
        // already be out of range. The other room handlers repeat it for the same reason.
        if (salón_ < CantidadSalones()) salones_[std::size_t(salón_)]->OrganizarAutomaticamente();
    });
    factura_ = new touch::FacturaPunto(this);
    factura_->setObjectName(QStringLiteral("Factura"));
    connect(factura_, &touch::FacturaPunto::Funciones, this, [this](short i) { Funciones(i); });
    connect(factura_, &touch::FacturaPunto::LineaBorrada, this, [this] {
        lstProductos_->ActualizarBorrado();
        Enfocar();
    });
    connect(factura_, &touch::FacturaPunto::PagarFactura, this, [this](const QString& d) { PagarFactura(d); });
    connect(factura_, &touch::FacturaPunto::CambioMesero, this,
            [this](const QString& m, const QString& f) { CambioMesero(m, f); });
    // The panel's own product signal goes to ProductoElegido, while the product lists below go to
    // AgregarRegistro. Both end in AgregarProducto and differ in its delPanel flag.
    connect(factura_, &touch::FacturaPunto::AgregarRegistro, this,
            [this](const QString& c, const QString& id, unsigned char sw) { ProductoElegido(c, id, sw); });
    // The panel's event without arguments: back to the pending order and the floor.
    connect(factura_, &touch::FacturaPunto::ReiniciarFactura, this, [this] {
        LLenarFactura(QStringLiteral("0"));
        Alternar();
        mesa_ = QStringLiteral("0");
        cambiado_ = 0;
    });
    fondo1_ = new QWidget(this);
    fondo1_->setObjectName(QStringLiteral("Fondo1"));
    // The products start hidden while CargarSalones shows the first room. Alternar flips both, so
    // they have to begin in opposite states.
    fondo1_->hide();
    const touch::PanelProductos panel = touch::CrearPanelProductos(
        fondo1_, {[this](const QString& c, const QString& id, unsigned char sw) { AgregarRegistro(c, id, sw); },
                  [this](const QString& c) { SumarCantidad(c); }, [this] { Enfocar(); }});
    lstDepartamento_ = panel.departamentos;
    lstProductos_ = panel.productos;
    frmSalones_ = CrearPanelSalones(this);

    frmUsuarios_ = new QWidget(this);
    frmUsuarios_->setObjectName(QStringLiteral("FrmUsuarios"));
    frmUsuarios_->setStyleSheet(QStringLiteral("#FrmUsuarios { background: black; }"));
    frmUsuarios_->setAttribute(Qt::WA_StyledBackground, true);
    lblTítulo_ = new QLabel(QStringLiteral("LISTA DE MESEROS EN TURNO"), frmUsuarios_);
    lblTítulo_->setFont(FuenteEstaciónPedidos(20, true));
    lblTítulo_->setStyleSheet(QStringLiteral("color: white;"));
    lblTítulo_->setGeometry(PxX(360), PxY(400), PxX(9000), PxY(600));
    cmdSalir_ = BotónTáctil(frmUsuarios_, QStringLiteral("Salir"), 0x000000FF, 0x00FFFFFF, 14);
    cmdSalir_->resize(PxX(1500), PxY(800));
    connect(cmdSalir_, &telarin::Boton2014::Click, this, [this] { close(); });
    frmEmpresa_ = new QWidget(frmUsuarios_);
    frmEmpresa_->setObjectName(QStringLiteral("FrmEmpresa"));
    frmEmpresa_->setStyleSheet(QStringLiteral("#FrmEmpresa { background: #202020; border: 1px solid #606060; } "
                                              "QLabel { color: white; }"));
    frmEmpresa_->setAttribute(Qt::WA_StyledBackground, true);
    auto* lblEmpresa = new QLabel(QStringLiteral("ORBELIA"), frmEmpresa_);
    lblEmpresa->setFont(FuenteEstaciónPedidos(22, true));
    lblEmpresa->setAlignment(Qt::AlignCenter);
    // The brand box carries the program's name only, no web address.
    lblEmpresa->setGeometry(0, 0, PxX(4000), PxY(1100));
    frmEmpresa_->resize(PxX(4000), PxY(1100));

    tmr_.setInterval(4000);
    connect(&tmr_, &QTimer::timeout, this, [this] { TmrMesasListas_Timer(); });
}

P_Venta_EstacionPedidos::~P_Venta_EstacionPedidos() = default;

// Prepares the screen for work and, when mostrar is true, shows it full screen; with false the
// whole setup runs without a window. Call it once per window, because CargarSalones appends rooms
// and buttons without clearing earlier ones.
void P_Venta_EstacionPedidos::AbrirPunto(bool mostrar) {
    cambiado_ = 0;
    // The date is taken here and kept: accounts created later from this screen carry apertura_,
    // not the date of the moment.
    apertura_ = QDate::currentDate();
    Globales().idCierre = QStringLiteral("0");
    factura_->setFechaCierre(apertura_.toString(QStringLiteral("dd/MM/yyyy")));
    mesa_ = QStringLiteral("0");
    CargarSalones();
    LLenarFactura(QStringLiteral("0"));
    lstDepartamento_->LlenarCategorías();
    // The general face from the start: the bar's second "Organizar mesas" would
    // otherwise stand over the brand panel.
    barra_->MostraGeneral();
    frmUsuarios_->raise();
    tmr_.start();
    if (mostrar) MostrarPantallaCompleta(*this);
}

// Creates one hidden floor view and one button per room, in the order of Id. With OcultarSalones
// at 1 the query keeps just the room named by SalonInicial. If the query fails at once, both lists
// stay empty and the room handlers do nothing.
void P_Venta_EstacionPedidos::CargarSalones() {
    QString sql = QStringLiteral("SELECT Id, NombreSalon, SwDespachos FROM PuntoVentaSalones WHERE SwPreparaciónAlimentos = 0");
    plataforma::Valores valores;
    if (VariableNúmero(QStringLiteral("OcultarSalones")) == 1) {
        sql += QStringLiteral(" AND Id = ?");
        valores.push_back(VariableNúmero(QStringLiteral("SalonInicial")));
    }
    double desplazamiento = 20;
    try {
        plataforma::Registros r = comun::ConexiónCompartida()->Consultar(sql + QStringLiteral(" ORDER BY Id"), valores);
        for (int i = 0; !r.Fin(); r.MoverSiguiente(), ++i) {
            auto* s = new PuntoVentaSalones(this);
            s->setObjectName(QStringLiteral("Salones%1").arg(i));
            s->CargarMesas(short(r.Campo(0).Entero()), r.Campo(1).EsNulo() ? QString() : r.Campo(1).Texto(),
                           static_cast<unsigned char>(r.Campo(2).EsNulo() ? 0 : r.Campo(2).Entero()), 1);
            s->hide();
            connect(s, &PuntoVentaSalones::SeleccionarMesa, this,
                    [this](const QString& m, const QString& f, const QString& w, const QString& n, const QString& c) {
                        SeleccionarMesa(m, f, w, n, c);
                    });
            salones_.push_back(s);
            auto* b = BotónTáctil(frmSalones_, s->LblNombre() ? r.Campo(1).Texto() : r.Campo(1).Texto(), 0x00C07000,
                                  0x00FFFFFF, 11);
            b->setObjectName(QStringLiteral("CmdSalon%1").arg(i));
            b->setGeometry(PxX(60), PxY(desplazamiento), PxX(2685), PxY(700));
            b->show();
            // The click carries the position, not the room's Id. It stays valid because the view
            // and its button are appended in the same pass, so i is the index in both vectors.
            connect(b, &telarin::Boton2014::Click, this, [this, i] { ElegirSalón(i); });
            cmdSalon_.push_back(b);
            // Each button is 700 high with a gap of 20. Three rooms put buttons at 20, 740 and
            // 1460, and the final 2180 becomes the panel's height, with the last gap as its lower
            // margin.
            desplazamiento += 700 + 20;
        }
    } catch (const plataforma::ErrorBaseDatos&) {
        // The screen shows what was built so far.
    }
    altoSalones_ = desplazamiento;
    frmSalones_->resize(PxX(2805), PxY(altoSalones_));
    if (!salones_.empty()) {
        salones_[0]->show();
        salones_[0]->raise();
        salón_ = 0;
        // Updating is switched on for the visible room only; ElegirSalón moves it along with the
        // selection.
        salones_[0]->setActualizar(1);
    }
}

// Works in twips and converts at each setGeometry. The room and product containers take the same
// left area because one replaces the other. Stacking is set again at the end: the waiter list must
// cover everything while it is shown, and once it is hidden the room buttons must lie above the
// floor and the products.
void P_Venta_EstacionPedidos::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    const double ancho = TwX(width()), alto = TwY(height());
    barra_->setGeometry(0, 0, width(), barra_->height());
    factura_->setGeometry(PxX(ancho - kAnchoFacturaEstación), PxY(kAltoBarraEstación + 20), PxX(kAnchoFacturaEstación), PxY(alto - kAltoBarraEstación - 20));
    factura_->CambiarTamaño();
    fondo1_->setGeometry(0, PxY(kAltoBarraEstación), PxX(ancho - kAnchoFacturaEstación), PxY(alto - kAltoBarraEstación));
    lstDepartamento_->setGeometry(0, 0, PxX(2655), fondo1_->height());
    lstDepartamento_->CambiarTamaño();
    lstProductos_->setGeometry(PxX(2655), 0, std::max(0, fondo1_->width() - PxX(2655)), fondo1_->height());
    lstProductos_->CambiarTamaño();
    for (PuntoVentaSalones* s : salones_) s->setGeometry(PxX(30), PxY(910), PxX(ancho - (kAnchoFacturaEstación + 30)), PxY(alto - 910));
    // The panel starts 2865 twips before the right edge of the product area and is 2805 wide,
    // which leaves a margin of 60.
    frmSalones_->setGeometry(PxX(TwX(fondo1_->width()) - 2865), fondo1_->y(), PxX(2805), PxY(altoSalones_));
    frmSalones_->raise();
    frmUsuarios_->setGeometry(rect());
    cmdSalir_->move(frmUsuarios_->width() - cmdSalir_->width() - PxX(200), PxY(240));
    frmEmpresa_->move(frmUsuarios_->width() - frmEmpresa_->width() - PxX(200), frmUsuarios_->height() - frmEmpresa_->height() - PxY(200));
    // The list waits for a resize because it breaks columns by the window's height. It is built
    // once, so later resizes stretch the black background but do not rearrange the names.
    if (!listaConstruida_) ConstruirListaMeseros();
    frmUsuarios_->raise();
    if (!frmUsuarios_->isVisible()) frmSalones_->raise();
}

void P_Venta_EstacionPedidos::ConstruirListaMeseros() {
    // Set before the query, so a failing database shows its message once and not at every resize.
    listaConstruida_ = true;
    double fila = TwY(lblTítulo_->y()), columna = 360;
    const double alto = TwY(height());
    try {
        plataforma::Registros r = comun::ConexiónCompartida()->Consultar(
            QStringLiteral("SELECT IdUsuario, NombreUsuario FROM PuntoVentaUsuarios WHERE Habilitada = 0 AND IdUsuario > 0 "
                           "ORDER BY NombreUsuario"));
        for (; !r.Fin(); r.MoverSiguiente()) {
            const QString nombre = r.Campo(1).Texto().trimmed();
            // Names of two characters or fewer after trimming get no entry, and since fila has not
            // moved yet they leave no gap.
            if (nombre.size() <= 2) continue;
            fila += 600;
            // The waiter's square shows a person on a light ground: an empty dark
            // square on the black list reads as a missing picture.
            auto* cuadro = new QLabel(frmUsuarios_);
            cuadro->setStyleSheet(QStringLiteral("background: #E8E8E8; border: 1px solid #707070;"));
            cuadro->setAttribute(Qt::WA_StyledBackground, true);
            cuadro->setGeometry(PxX(columna), PxY(fila), PxX(600), PxY(500));
            cuadro->setAlignment(Qt::AlignCenter);
            const int lado = std::max(8, std::min(cuadro->width(), cuadro->height()) - 6);
            cuadro->setPixmap(QPixmap::fromImage(baseria::ImagenIconoBarra(baseria::IconoBarra::Domiciliario)
                                                     .scaled(lado, lado, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
            cuadro->setToolTip(nombre);
            cuadro->show();
            auto* o = new QRadioButton(nombre, frmUsuarios_);
            QFont f = FuenteEstaciónPedidos(14, true);
            f.setUnderline(true);
            o->setFont(f);
            o->setStyleSheet(QStringLiteral("color: white;"));
            o->setProperty("IdUsuario", r.Campo(0).TextoInvariante());
            o->setGeometry(PxX(columna + 700), PxY(fila), PxX(6500), PxY(500));
            // Qt refuses to uncheck the selected button of an auto-exclusive group. Without this,
            // the setChecked(false) at the end of ElegirMesero would have no effect.
            o->setAutoExclusive(false);
            o->show();
            const int i = int(opt_.size());
            connect(o, &QRadioButton::clicked, this, [this, i] { ElegirMesero(i); });
            cmdMesero_.push_back(cuadro);
            opt_.push_back(o);
            // Tested after placing, so the row that crosses the limit still belongs to this
            // column. With the title near 400 and a height of 9000, rows stand near 1000, 1600 and
            // so on; the one near 7600 gives 9400 > 9000, and the next name starts again near 1000
            // with columna at 7860.
            if (fila + 1800 > alto) {
                fila = TwY(lblTítulo_->y());
                columna += 7500;
            }
        }
    } catch (const plataforma::ErrorBaseDatos& e) {
        plataforma::MsgBox(e.Mensaje());
    }
}

// Asks for the waiter's password and logs the waiter in. A registered "SubContraseña" opener has
// priority; SubClaveMesero serves when AbrirPorNombre gives no answer. The session user changes
// only on "1", so a refusal or a closed dialog leaves the list on screen and the session as it
// was.
void P_Venta_EstacionPedidos::ElegirMesero(int índice) {
    if (índice < 0 || índice >= CantidadMeseros()) return;
    QRadioButton* o = opt_[std::size_t(índice)];
    const long long id = IdDeTexto(o->property("IdUsuario").toString());
    const QString nombre = o->text();
    std::optional<QString> r = baseria::AbrirPorNombre(QStringLiteral("SubContraseña"), {QString::number(id), nombre});
    if (!r) {
        SubClaveMesero clave(id, nombre);
        r = clave.Abrir();
    }
    if (*r == QLatin1String("1") && id > 0) {
        frmUsuarios_->hide();
        comun::VariablesVendora().IdUsuario = QString::number(id);
        frmSalones_->raise();
    }
    // Cleared after success and refusal alike, so no name looks selected when the list comes back
    // after CerrarSesión.
    o->setChecked(false);
}

// These three ask isHidden because isVisible is also false for a child of a window not shown yet.
// They therefore report the chosen state even when AbrirPunto ran without showing the screen.
bool P_Venta_EstacionPedidos::ListaMeserosVisible() const { return !frmUsuarios_->isHidden(); }
bool P_Venta_EstacionPedidos::PanelSalonesVisible() const { return !frmSalones_->isHidden(); }
bool P_Venta_EstacionPedidos::VistaProductos() const { return !fondo1_->isHidden(); }

// Makes another room current. The old room stops updating and is hidden first, so choosing the
// room already shown works too: it is switched off and on again. The room panel closes with the
// choice, and panelSalones_ must follow it or the next press of the bar's button would count as a
// closing one.
void P_Venta_EstacionPedidos::ElegirSalón(int índice) {
    if (índice < 0 || índice >= CantidadSalones()) return;
    if (salón_ < CantidadSalones()) {
        salones_[std::size_t(salón_)]->setActualizar(0);
        salones_[std::size_t(salón_)]->hide();
    }
    salón_ = índice;
    salones_[std::size_t(índice)]->setActualizar(1);
    salones_[std::size_t(índice)]->show();
    frmSalones_->hide();
    panelSalones_ = false;
}

void P_Venta_EstacionPedidos::LLenarFactura(const QString& id) {
    factura_->LLenarFactura(id.trimmed().isEmpty() ? QStringLiteral("0") : id);
}

QString P_Venta_EstacionPedidos::IdFactura() const { return factura_->IdFactura(); }

// 1 while the panel shows the pending order of the session user and it has
// lines, read from the lines themselves.
unsigned char P_Venta_EstacionPedidos::IdEstado_Factura() const {
    // An open account answers 0 without a query, so the pending lines are looked up just while the
    // panel stands on account 0.
    if (IdDeTexto(IdFactura()) > 0) return 0;
    const auto hay = comun::ExisteFila(QStringLiteral("FacturasDetalles"), QStringLiteral("IdFactura = 0 AND IdUsuario = ?"),
                                       {UsuarioSesión()});
    // A missing answer from ExisteFila counts as no pending lines.
    return hay && *hay ? 1 : 0;
}

// Swaps the floor and the products by flipping each one, so calling it twice returns to the start.
// Callers that may run in either view test VistaProductos first; those that call it directly rely
// on the products being on screen.
void P_Venta_EstacionPedidos::Alternar() {
    if (salón_ < CantidadSalones()) {
        PuntoVentaSalones* s = salones_[std::size_t(salón_)];
        s->setVisible(s->isHidden());
    }
    fondo1_->setVisible(fondo1_->isHidden());
}

void P_Venta_EstacionPedidos::Enfocar() {
    // Without a table there is nothing to order for, so the focus is left where it is.
    if (IdDeTexto(mesa_) > 0) factura_->ActivarComando();
}

// Puts the waiter list back over everything and sets the session user to 0, which makes
// SeleccionarMesa and the product lists ignore touches. The account panel and mesa_ are left
// alone; callers reset what they need.
void P_Venta_EstacionPedidos::CerrarSesión() {
    comun::VariablesVendora().IdUsuario = QStringLiteral("0");
    frmUsuarios_->show();
    frmUsuarios_->raise();
}

void P_Venta_EstacionPedidos::Operación(int índice) {
    frmSalones_->hide();
    switch (índice) {
    case 0:
        CerrarSesión();
        mesa_ = QStringLiteral("0");
        break;
    case 1:
        baseria::AbrirOCancelar(QStringLiteral("SubCambiarContraseña"), {comun::VariablesVendora().IdUsuario, QString()},
                                QString());
        break;
    case 2:
        // The settings screen asks an administrator itself.
        baseria::AbrirOCancelar(QStringLiteral("SubConfigurarCuadricula"), {}, QString());
        break;
    case 3:
        // The themes window is placed in twips against this window: its left edge 8580 before the
        // right border and its top 400 below the upper one.
        conexiónDatos_->ConfigurarTemas(int(TwX(x() + width()) - 8580), int(TwY(y()) + 400));
        break;
    case 4:
        barra_->OcultarTodo();
        // 1 starts arranging the tables with the bar's controls hidden; SalirOrdenar ends it with
        // 0 and brings the general bar back.
        if (salón_ < CantidadSalones()) salones_[std::size_t(salón_)]->OrganizarMesas(1);
        break;
    case 5:
        // Goes by panelSalones_ and not by visibility, because the panel was already hidden at the
        // top of this method. On the closing press, then, only the focus and the flag are left to
        // handle.
        if (panelSalones_) {
            Enfocar();
            panelSalones_ = false;
        } else {
            frmSalones_->show();
            frmSalones_->raise();
            panelSalones_ = true;
        }
        break;
    case 6: Salir(); break;
    case 7: {
        // A failed send keeps the table open and the waiter logged in.
        if (!EnviarCuentaCocina(IdFactura(), UsuarioSesión())) break;
        // The order matters: the send above needs the account in the panel and the session user,
        // and both are given up from here on.
        LLenarFactura(QStringLiteral("0"));
        barra_->MostraGeneral();
        // The command can arrive while the floor is already showing, and an unconditional Alternar
        // would then bring the products up.
        if (VistaProductos()) Alternar();
        mesa_ = QStringLiteral("0");
        CerrarSesión();
        cambiado_ = 0;
        break;
    }
    default: break;  // 8, 9, 10: nothing on this screen
    }
}

// Leaves the table and cancels its order through Funciones(16). The question appears only when
// AgregarProducto has marked a change, and any answer other than yes keeps the table open with
// everything as it was.
void P_Venta_EstacionPedidos::Salir() {
    if (cambiado_ == 1 &&
        plataforma::MsgBox(QStringLiteral("Desea cancelar el pedido"), plataforma::SíNo, QStringLiteral("Cancelar pedido")) !=
            plataforma::Sí)
        return;
    Funciones(16);
    barra_->MostraGeneral();
    mesa_ = QStringLiteral("0");
    cambiado_ = 0;
}

void P_Venta_EstacionPedidos::SalirOrdenar() {
    barra_->MostraGeneral();
    if (salón_ < CantidadSalones()) salones_[std::size_t(salón_)]->OrganizarMesas(0);
    cambiado_ = 0;
}

// A touch on a table means one of two things. If the session user has pending lines, they move to
// that table's account and the screen stays on the floor, ready for the next table. Otherwise the
// table is opened: its account goes to the panel and the products replace the floor. With nobody
// logged in the touch ends after closing the room panel.
void P_Venta_EstacionPedidos::SeleccionarMesa(const QString& IdMesa, const QString& IdFactura_a, const QString& Mesero,
                                              const QString& NombreMesa_A, const QString& IdCliente_A) {
    frmSalones_->hide();
    panelSalones_ = false;
    cliente_ = IdCliente_A;
    if (UsuarioSesión() <= 0) return;
    if (IdEstado_Factura() == 1) {
        transferencia_ = IdFactura_a;
        // A free table has no account to receive the lines, so one is created first. If that
        // fails, transferencia_ holds no valid id, the move below is skipped and the lines stay
        // pending.
        if (IdDeTexto(IdFactura_a) == 0)
            transferencia_ = NuevaFacturaPuntoVenta(QString::number(comun::VariablesVendora().IdEmpresa), cliente_,
                                                    apertura_.toString(QStringLiteral("dd/MM/yyyy")), IdMesa,
                                                    QString::number(UsuarioSesión()), QStringLiteral("0"),
                                                    QStringLiteral("0"), 1, 0);
        // The table's account as the floor showed it may have been paid or
        // merged since: the lines then stay pending and the floor is read again.
        if (IdDeTexto(transferencia_) > 0 &&
            !PasarPendientesACuenta(IdDeTexto(transferencia_), UsuarioSesión(), QStringLiteral("Pasar pedido")) &&
            salón_ < CantidadSalones())
            salones_[std::size_t(salón_)]->ActualizarMesas();
        factura_->setIdEstado_Factura(0);
        // Reads the pending order again, which shows it empty after a move and still filled when
        // the lines could not be passed.
        LLenarFactura(QStringLiteral("0"));
        return;
    }
    // Set before the rest because Enfocar, at the end, gives the focus only when a table is
    // selected.
    mesa_ = IdMesa;
    LLenarFactura(IdFactura_a);
    if (!VistaProductos()) Alternar();
    barra_->MostraInfMesa(Mesero, IdFactura_a, IdMesa, NombreMesa_A);
    lstProductos_->ActualizarBorrado();
    Enfocar();
}

// Adds one product to the current table, for the product lists and for the panel alike. A product
// with SwPreparación 1 first opens the additions dialog; others go in with empty additions. The
// panel is refreshed and cambiado_ set only when an account id comes back, so a failed insert
// leaves the screen unchanged.
void P_Venta_EstacionPedidos::AgregarProducto(const QString& IdProducto_A, unsigned char SwPreparación, bool delPanel) {
    if (!delPanel && UsuarioSesión() <= 0) return;
    const long long producto = IdDeTexto(IdProducto_A);
    if (producto > 0) {
        ResultadoAdiciones adiciones;
        if (SwPreparación == 1) {
            adiciones = SubAdiciones::Adiciones(producto, mesa_);
            if (adiciones.cancelado) return Enfocar();  // closed without saving: nothing is added
        }
        const QString cuenta = AgregarProductoPuntoVenta(producto, IdDeTexto(mesa_), adiciones.texto, 0,
                                                         cliente_, adiciones.componentes);
        if (IdDeTexto(cuenta) > 0) {
            // On a table without an account the insert answers with the one it used, and the panel
            // takes it over before LlenarDetalle reads the lines. A later product then finds the
            // id in place and skips this step.
            if (IdFactura() == QLatin1String("0")) {
                factura_->setIdFactura(cuenta);
                if (!delPanel) barra_->ActualizarPersonas(cuenta);
            }
            factura_->LlenarDetalle();
            cambiado_ = 1;
        }
    }
    Enfocar();
}

void P_Venta_EstacionPedidos::AgregarRegistro(const QString&, const QString& IdProducto_A, unsigned char SwPreparación) {
    AgregarProducto(IdProducto_A, SwPreparación, false);
}

void P_Venta_EstacionPedidos::ProductoElegido(const QString&, const QString& IdProducto_A, unsigned char SwPreparación) {
    AgregarProducto(IdProducto_A, SwPreparación, true);
}

// Adds one unit from the product list. With lines in the panel, the panel raises the quantity
// itself and CódigoProducto is not used. With none, a selected table without account gets one
// first, and the product then enters by its code with quantity 1.
void P_Venta_EstacionPedidos::SumarCantidad(const QString& CódigoProducto) {
    if (factura_->CantidadRegistros() > 0) {
        factura_->SumarCantidad();
        Enfocar();
        return;
    }
    // All three conditions are needed: no account loaded, no pending lines that belong to account
    // 0, and a table to open the account for.
    if (IdFactura() == QLatin1String("0") && IdEstado_Factura() == 0 && IdDeTexto(mesa_) > 0) {
        const QString nueva = NuevaFacturaPuntoVenta(QString::number(comun::VariablesVendora().IdEmpresa), cliente_,
                                                     apertura_.toString(QStringLiteral("dd/MM/yyyy")), mesa_,
                                                     QString::number(UsuarioSesión()), QStringLiteral("0"),
                                                     QStringLiteral("0"), 1, 0);
        if (IdDeTexto(nueva) > 0) LLenarFactura(nueva);
    }
    // Both values are read again because the step above may have loaded a new account. If creating
    // it failed, the id is still 0 with no pending lines, and nothing is added.
    if (IdEstado_Factura() == 1 || IdDeTexto(IdFactura()) > 0) {
        AgregarProductoDocumento(CódigoProducto, IdFactura(), 1, 0, 0, plataforma::Decimal(), 0, QStringLiteral("0"));
        factura_->LlenarDetalle();
    }
    Enfocar();
}

// Handles two function numbers here, 16 to cancel the table's order and 11 to arrange the tables,
// and passes the others to the "EjecutarFunciónMenú" opener. All of them end by closing the
// panel's menu.
void P_Venta_EstacionPedidos::Funciones(int IdFunción) {
    if (IdFunción == 16) {
        // Needs the table number, so mesa_ is reset only at the end of this branch.
        CancelarComanda(IdDeTexto(mesa_));
        LLenarFactura(QStringLiteral("0"));
        Alternar();
        mesa_ = QStringLiteral("0");
    } else if (IdFunción == 11) {
        barra_->OcultarTodo();
        if (salón_ < CantidadSalones()) salones_[std::size_t(salón_)]->OrganizarMesas(1);
    } else {
        baseria::AbrirOCancelar(QStringLiteral("EjecutarFunciónMenú"), {QString::number(IdFunción), QStringLiteral("0")},
                                QString());
    }
    barra_->ActivarDesactivar(0);
    factura_->OcultarMenu();
    Enfocar();
}

// Clears the table after a payment and returns to the floor. It flips the view without a test, so
// it counts on the products being on screen. The current room is read again so that its tables
// reflect the paid account.
void P_Venta_EstacionPedidos::PagarFactura(const QString& Devolver) {
    if (IdDeTexto(Devolver) > 0) factura_->setTexto(Devolver);
    Alternar();
    if (salón_ < CantidadSalones()) salones_[std::size_t(salón_)]->ActualizarMesas();
    LLenarFactura(QStringLiteral("0"));
    mesa_ = QStringLiteral("0");
    cambiado_ = 0;
    Enfocar();
}

// The parameter IdFactura hides the method of the same name: the account updated is the one the
// signal carries, not one read from the panel here.
void P_Venta_EstacionPedidos::CambioMesero(const QString& Mesero, const QString& IdFactura) {
    comun::EjecutarSQL(QStringLiteral("UPDATE Facturas SET IdVendedor = ? WHERE IdFactura = ?"),
                       {IdDeTexto(Mesero), IdDeTexto(IdFactura)});
}

// The timer also runs behind the waiter list, and the user passed is then 0.
void P_Venta_EstacionPedidos::TmrMesasListas_Timer() { sondeo_.Sondear(UsuarioSesión()); }

// Esc goes back to the panel's command box, with or without a table, and is not passed on to
// QWidget.
void P_Venta_EstacionPedidos::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        factura_->ActivarComando();
        return;
    }
    QWidget::keyPressEvent(e);
}

// Every way of closing the window passes here, including the "Salir" button of the waiter list. An
// open account refuses it, and the timer stops only once closing is certain, so a refused close
// leaves the polling active.
void P_Venta_EstacionPedidos::closeEvent(QCloseEvent* e) {
    if (!SePuedeCerrarPantalla(IdFactura())) {
        e->ignore();
        return;
    }
    tmr_.stop();
    e->accept();
}

// ---------------------------------------------------------------------------

void RegistrarAbridoresEstación() {
    using baseria::RegistrarAbridor;
    // QStringList::value gives an empty text for a position that is not there, so an opener called
    // with too few arguments gets "" and does not read past the end.
    auto arg = [](const QStringList& a, int i) { return a.value(i); };
    RegistrarAbridor(PantallaEstaciónPedidos, [](const QStringList&) {
        auto* p = new P_Venta_EstacionPedidos;
        // The window has no parent to free it, so it deletes itself when its close is accepted.
        p->setAttribute(Qt::WA_DeleteOnClose);
        p->AbrirPunto();
        return QString();
    });
    RegistrarAbridor(QStringLiteral("SubEnviarCocina"),
                     [=](const QStringList& a) { return QString::number(SubEnviarCocina::Abrir(arg(a, 0))); });
    RegistrarAbridor(QStringLiteral("SubMesaLista"), [=](const QStringList& a) {
        SubMesaLista::Modificar(arg(a, 0), IdDeTexto(arg(a, 1)));
        return QString();
    });
    RegistrarAbridor(QStringLiteral("SubBorrar2"), [=](const QStringList& a) { return SubBorrar2::Borrar(arg(a, 0)); });
    RegistrarAbridor(QStringLiteral("SubNPersonas"), [](const QStringList&) { return SubNPersonas::Abrir(); });
    RegistrarAbridor(QStringLiteral("SubPropina"),
                     [=](const QStringList& a) { return SubPropina::Abrir(arg(a, 0), arg(a, 1)); });
    RegistrarAbridor(QStringLiteral("SubDescuento"), [=](const QStringList& a) { return SubDescuento::Abrir(arg(a, 0)); });
    RegistrarAbridor(QStringLiteral("SubModificarItem"),
                     [=](const QStringList& a) { return SubModificarItem::Modificar(arg(a, 0)); });
    RegistrarAbridor(QStringLiteral("SubCambiarPrecio2"),
                     [=](const QStringList& a) { return SubCambiarPrecio2::Modificar(arg(a, 0)); });
    RegistrarAbridor(QStringLiteral("SubCambiarPrecio"),
                     [=](const QStringList& a) { return SubCambiarPrecio::Cambiar(arg(a, 0)); });
    RegistrarAbridor(QStringLiteral("SubAdiciones"), [=](const QStringList& a) {
        const ResultadoAdiciones r = SubAdiciones::Adiciones(IdDeTexto(arg(a, 0)), arg(a, 1));
        // Packs two values into the single text an opener can return, with the broken bar (U+00A6)
        // between them. Without text the answer is empty and the components are left out.
        return r.texto.isEmpty() ? QString() : r.texto + QChar(0x00A6) + r.componentes;
    });
    RegistrarAbridor(QStringLiteral("SubCambiarMesa"),
                     [=](const QStringList& a) { return SubCambiarMesa::Modificar(arg(a, 0)); });
}

}  // namespace vendora
