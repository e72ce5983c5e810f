/*
 * Runs the main window of a restaurant till: the floor of tables and the product pad take turns in
 * the left area while the ticket of the current account stays at the right. The constructor only
 * builds and connects the widgets; AbrirPunto must follow, since it takes the till day, loads the
 * floors and starts the timer. Choosing a table sets mesa_ and fills the ticket, products then go
 * to that table's account in the database, and leaving, pre-billing or paying returns to the floor
 * with mesa_ back at "0". Accounts can also change at other workstations, so the ticket is
 * compared with the database after some forms close and on timer ticks. Reservations and the day's
 * payments are two panels laid over the same left area.
 */
#include "vendora/restobar/p_venta_restobar.h"
#include "vendora/touch/panel_productos.h"
#include "vendora/herramientas/ventana_punto_venta.h"

#include "baseria/abridores/registro_abridores.h"
#include "baseria/formularios/llenar_formularios.h"
#include "baseria/formularios/modal.h"
#include "baseria/formularios/sub_formulario.h"
#include "comun/bdatos_funciones.h"
#include "comun/conexion_compartida.h"
#include "comun/variables.h"
#include "lustrin/propiedades.h"
#include "plataforma/dialogos.h"
#include "telarin/barras/barrt.h"
#include "telarin/botones/boton2014.h"
#include "telarin/grid/grid_editable.h"
#include "telarin/grid/super_grid.h"
#include "telarin/informes/impresoras.h"
#include "telarin/nucleo/configuracion_respaldo.h"
#include "baseria/herramientas/herramientas_lib.h"
#include "basedatos/puntoventa/tablas_habitaciones.h"
#include "plataforma/documento_texto.h"
#include "vendora/dialogos/revisar_conexion.h"
#include "vendora/salones/calendario.h"
#include "vendora/documentos/cuenta_bloqueada.h"
#include "vendora/documentos/bdatos_funciones.h"
#include "vendora/documentos/documentos_puntoventa.h"
#include "vendora/documentos/contabilizar_puntoventa.h"
#include "vendora/documentos/productos_documento.h"
#include "vendora/estacion/adiciones.h"
#include "vendora/estacion/barras_piso.h"
#include "vendora/estacion/comun_estacion.h"
#include "vendora/sesion.h"
#include "vendora/salones/punto_venta_salones.h"
#include "vendora/touch/factura_punto.h"
#include "vendora/touch/lst_cuentas.h"
#include "vendora/touch/productos_touchscreen.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QTextDocument>
#include <algorithm>

namespace vendora {

using baseria::PxX;
using baseria::PxY;
using baseria::TwX;
using baseria::TwY;

namespace {

// Both measures are in twips and go through PxX or PxY before they reach a widget's geometry.
// Distribuir subtracts them from the window's size to get the work area, so changing one moves the
// floor, the pad and both panels together.
constexpr double kAnchoFacturaRestobar = 6285, kAltoBarraRestobar = 900;

// Btr_Operación also asks this grid for IdHabitacion and IdCliente by name. They are not columns
// here, so the queries that fill the grid must keep returning them; narrowing their SELECT * to
// the visible columns would lose them.
const QString kColumnasReservas = QStringLiteral(
    "Numero|Numero|1200|1|1|1|7|1|1;Fecha|Fecha|1200|0|0|2|0|0|1;Cliente|Cliente|3600|0|0|2|0|0|1;"
    "NombreHabitacion|Nombre Habitacion|1600|0|0|2|0|0|1;FechaInicio|Fecha Inicio|1200|2|26|0|7|0|1;"
    "FechaFin|Fecha Fin|1200|2|26|0|7|0|1;SwPendiente|Pendiente|1200|0|18|4|7|1|1;¦");
// CambiarMedioPago reads IdPago, IdFactura and Número from the current row although none of them
// is a column here, so the query in CargarPagos has to go on returning them.
const QString kColumnasPagos = QStringLiteral(
    "FormaPago|Forma Pago|3000|0|0|2|0|0|1;NombreCuenta|Nombre Cuenta|3500|0|0|2|0|0|1;"
    "CódigoFactura|Código Factura|1400|2|0|2|0|0|1;Concepto|Concepto|3500|0|0|2|0|0|1;"
    "NúmeroPago|Número Pago|1200|0|0|2|0|0|1;Valor|Valor|1400|1|6|1|7|1|1;Observación|Observación|1200|0|0|2|0|0|1;¦");

// Icons are tied to the position of the button, not to its text: exit, add, search, save and
// delete, in that order. A bar of one button gets just the exit icon and one of five gets them
// all, so the captions in botones must follow the same order.
telarin::BarrT* BarraPanel(QWidget* padre, const QString& nombre, const QString& título, const QString& botones,
                           int cantidad) {
    auto* b = new telarin::BarrT(padre);
    b->setObjectName(nombre);
    lustrin::ConjuntoPropiedades p;
    p.Escribir(QStringLiteral("Título"), título);
    p.Escribir(QStringLiteral("CantidadBotones"), cantidad);
    p.Escribir(QStringLiteral("PropiedadesBotones"), botones);
    p.Escribir(QStringLiteral("BotonIcon0"), baseria::ImagenIconoBarra(baseria::IconoBarra::Salir));
    if (cantidad > 1) p.Escribir(QStringLiteral("BotonIcon1"), baseria::ImagenIconoBarra(baseria::IconoBarra::Agregar));
    if (cantidad > 2) p.Escribir(QStringLiteral("BotonIcon2"), baseria::ImagenIconoBarra(baseria::IconoBarra::Buscar));
    if (cantidad > 3) p.Escribir(QStringLiteral("BotonIcon3"), baseria::ImagenIconoBarra(baseria::IconoBarra::Grabar));
    if (cantidad > 4) p.Escribir(QStringLiteral("BotonIcon4"), baseria::ImagenIconoBarra(baseria::IconoBarra::Borrar));
    b->LeerPropiedades(p);
    b->setTema(QStringLiteral("1"));
    // A button with a caption beside its picture ("X" of the exit) is widened to
    // hold both; the bar lays its buttons out by their widths.
    for (int i = 0; i < cantidad; ++i) {
        telarin::Boton2014* botón = b->Botón(i);
        if (botón->Caption().trimmed().isEmpty()) continue;
        // The 16 is spare room in pixels beside picture and caption. With a picture of 24 and a
        // caption of 8 the button needs 24 + 8 + 16 = 48, so one of 40 grows to 48 and one of 60
        // keeps its width.
        const int necesario = botón->PictureNormal().width() + QFontMetrics(botón->font()).horizontalAdvance(botón->Caption()) + 16;
        if (botón->width() < necesario) botón->resize(necesario, botón->height());
    }
    return b;
}

// The name serves both as object name and as the "#name" selector of the style sheet, which keeps
// the white background on the panel itself instead of passing it to its children. Panels start
// hidden; the code that opens them shows them.
QWidget* Panel(QWidget* padre, const char* nombre) {
    auto* w = new QWidget(padre);
    w->setObjectName(QString::fromLatin1(nombre));
    w->setStyleSheet(QStringLiteral("#%1 { background: white; }").arg(QString::fromLatin1(nombre)));
    // Asks Qt to paint the background given by the style sheet for this plain container.
    w->setAttribute(Qt::WA_StyledBackground, true);
    w->hide();
    return w;
}

QString UsuarioRestobar() { return comun::VariablesVendora().IdUsuario; }

// The list of recorded pre-bills.
class SubFacturasPrecuentas : public baseria::SubFormulario {
public:
    SubFacturasPrecuentas() {
        FijarTamañoTwips(4005, 8400);
        CrearBarrT(QStringLiteral("PRECUENTAS"), QStringLiteral("0;Salir sin grabar;"), {baseria::IconoBarra::Salir});
        MS = new telarin::GridEditable(this);
        MS->setObjectName(QStringLiteral("MS"));
        MS->setLockGrid(1);
        MS->GuardarPropiedades(QStringLiteral("MesaNombre|Mesa Nombre|2000|0|0|0||||0|0|0||;"
                                              "ValorFactura|Valor Factura|1200|1|6|0||||0|0|0||;"));
        baseria::UbicarTwips(MS, 60, 560, 3880, 7780);
    }
    void Operación(int índice) override {
        // Closes through done(), which does not pass through the emptied reject() below; calling
        // reject() here would leave the list open.
        if (índice == 0) done(0);
    }
    // No key closes the list: only its bar button does.
    void keyPressEvent(QKeyEvent* e) override { e->accept(); }
    // Qt dialogs send Escape and the window's close request through reject(), so the empty body
    // makes both do nothing.
    void reject() override {}
    telarin::GridEditable* MS = nullptr;
};

}  // namespace

// The grid is filled before the list is shown, and the form lives on the stack, so MostrarModal
// has to hold this function until the list closes. The result is an empty string in every case and
// tells the caller nothing.
QString SubFacturasPrecuentas_Modificar(const QString&) {
    SubFacturasPrecuentas f;
    f.MS->LlenarGrid(QStringLiteral("SELECT * FROM FacturasPrecuentaConsulta ORDER BY IdFactura"));
    baseria::OrganizarSubFormulario(f);
    baseria::MostrarModal(f);
    return QString();
}

// Reads no floors, accounts or reservations: that waits for AbrirPunto, which may find no open
// till day. Sizes are not final here either, as Distribuir places the widgets on each resize and
// after the floors are loaded.
P_Venta_Restobar::P_Venta_Restobar(QWidget* padre) : QWidget(padre) {
    conexiónDatos_ = PrepararVentanaPuntoVenta(*this, QStringLiteral("P_Venta_Restobar"), Qt::white);

    barra_ = new restobar::BarrT(this);
    barra_->setObjectName(QStringLiteral("BarrT"));
    connect(barra_, &BarraPiso::Operacion, this, [this](int i) { Operación(i); });
    connect(barra_, &BarraPiso::SalirOrdenar, this, [this] { SalirOrdenar(); });
    connect(barra_, &BarraPiso::OrdenarAutomaticamente, this, [this] {
        // salones_ is empty until CargarSalones has run, so uses of salón_ as an index are
        // preceded by this comparison. Keep it in any new slot that reaches for the current floor.
        if (salón_ < CantidadSalones()) salones_[std::size_t(salón_)]->OrganizarAutomaticamente();
    });
    factura_ = new touch::FacturaPunto(this);
    factura_->setObjectName(QStringLiteral("Factura"));
    connect(factura_, &touch::FacturaPunto::Funciones, this, [this](short i) { Funciones(i); });
    connect(factura_, &touch::FacturaPunto::LineaBorrada, this, [this] { BorroRegistro(); });
    connect(factura_, &touch::FacturaPunto::PagarFactura, this, [this](const QString& d) { PagarFactura(d); });
    connect(factura_, &touch::FacturaPunto::MovimientoCuentas, this, [this] { MovimientoCuentas(); });
    connect(factura_, &touch::FacturaPunto::CambiarMesa, this, [this] { Operación(8); });
    // A product chosen from the ticket goes through ProductoElegido, which checks that a table is
    // selected. The pad below connects to AgregarRegistro, which makes no such check, because the
    // pad comes into view by selecting a table.
    connect(factura_, &touch::FacturaPunto::AgregarRegistro, this,
            [this](const QString& c, const QString& id, unsigned char sw) { ProductoElegido(c, id, sw); });
    connect(factura_, &touch::FacturaPunto::CambioMesero, this, [](const QString& m, const QString& f) {
        comun::EjecutarSQL(QStringLiteral("UPDATE Facturas SET IdVendedor = ? WHERE IdFactura = ?"),
                           {IdDeTexto(m), IdDeTexto(f)});
    });
    connect(factura_, &touch::FacturaPunto::ReiniciarFactura, this, [this] {
        LLenarFactura(QStringLiteral("0"));
        IrAlPiso();
        mesa_ = QStringLiteral("0");
    });

    fondo1_ = Panel(this, "Fondo1");
    // The pad reports through three callbacks: a product chosen, one more of a product, and a
    // request to give the focus back to the ticket. The lists it creates are children of fondo1_,
    // so showing or hiding fondo1_ handles both at once.
    const touch::PanelProductos panel = touch::CrearPanelProductos(
        fondo1_, {[this](const QString& c, const QString& id, unsigned char sw) { AgregarRegistro(c, id, sw); },
                  [this](const QString& c) { SumarCantidad(c); }, [this] { Enfocar(); }});
    lstDepartamento_ = panel.departamentos;
    lstProductos_ = panel.productos;

    frmSalones_ = CrearPanelSalones(this);

    // Reservations panel.
    frm_ = Panel(this, "Frm");
    cal_ = new Calendario(frm_);
    cal_->setObjectName(QStringLiteral("Cal"));
    connect(cal_, &Calendario::CambiarFecha, this,
            [this](const QString& d, const QString& m, const QString& a) { CambiarFecha(d, m, a); });
    btr_ = BarraPanel(frm_, QStringLiteral("Btr"), QStringLiteral("RESERVAS"),
                      QStringLiteral("0|1|2|3|4;Salir de reservas|Agregar reserva|Modificar|Registrar|Cancelar;X||||"), 5);
    connect(btr_, &telarin::BarrT::Operacion, this, [this](int i) { Btr_Operación(i); });
    grid0_ = new telarin::SuperGrid(frm_);
    grid0_->setObjectName(QStringLiteral("Grid0"));
    grid0_->setPropiedadesColumnas(kColumnasReservas);
    grid0_->setMargenSuperior(-20);
    grid0_->setMargenInferior(840);
    connect(grid0_, &telarin::SuperGrid::DobleClick, this, [this](const QString& id) { DobleClickGrid(0, id); });

    // Payments panel.
    frmCuentas_ = Panel(this, "FrmCuentas");
    btrM_ = BarraPanel(frmCuentas_, QStringLiteral("BtrM"), QStringLiteral("PAGOS DEL DÍA"),
                       QStringLiteral("0;Salir de reservas;X"), 1);
    // The bar has a single button, so the index is not looked at.
    connect(btrM_, &telarin::BarrT::Operacion, this, [this](int) { frmCuentas_->hide(); });
    grid1_ = new telarin::SuperGrid(frmCuentas_);
    grid1_->setObjectName(QStringLiteral("Grid1"));
    grid1_->setPropiedadesColumnas(kColumnasPagos);
    grid1_->setMargenSuperior(-20);
    grid1_->setMargenInferior(1500);
    connect(grid1_, &telarin::SuperGrid::DobleClick, this, [this](const QString& id) { DobleClickGrid(1, id); });

    // Four seconds, in milliseconds: this is the longest a change made elsewhere normally waits
    // before the current floor and ticket notice it. The timer starts in AbrirPunto and stops when
    // closeEvent accepts.
    tmr_.setInterval(4000);
    connect(&tmr_, &QTimer::timeout, this, [this] { TmrMesasListas_Timer(); });
}

P_Venta_Restobar::~P_Venta_Restobar() = default;

// Returns false, with nothing loaded and the timer stopped, when there is no open till day; the
// caller must then discard the window. With mostrar false everything is loaded but the window is
// not put on screen.
bool P_Venta_Restobar::AbrirPunto(bool mostrar) {
    // Makes MovimientoCuentas set up the payments grid on its first use instead of now.
    gridPagos_ = false;
    const DíaDeCaja día = TomarDíaDeCaja();
    if (!día.abierto) return false;
    // The day's date and id are kept for the whole life of the window: new accounts, added
    // products, menu functions and the payments list all use them, so they must be set before the
    // ticket or the floors are used.
    fechaCierre_ = día.fecha;
    idCierre_ = día.id;
    factura_->setFechaCierre(fechaCierre_);
    // "0" is the value for no table throughout this class. IdDeTexto(mesa_) > 0 is the test for a
    // selected one, and Enfocar, the timer and ProductoElegido depend on it.
    mesa_ = QStringLiteral("0");
    // Floors and buttons are appended to salones_ and cmdSalon_ without emptying them first, so
    // this is meant to run once for each window.
    CargarSalones();
    LLenarFactura(QStringLiteral("0"));
    lstDepartamento_->LlenarCategorías();
    // The reservations grid: every reservation; the rows are read bound.
    grid0_->CargarRegistros(QStringLiteral("ReservasCosulta|Numero|0|SELECT * FROM ReservasCosulta WHERE 1 = 0|"
                                           "P_Venta_RestobarVendora") +
                            UsuarioRestobar() + QStringLiteral("G0"));
    // A failure to list the reservations is shown and opening goes on, because tables can be
    // served without that panel.
    try {
        grid0_->LlenarGridRecordSet(
            comun::ConexiónCompartida()->Consultar(QStringLiteral("SELECT * FROM ReservasCosulta ORDER BY Numero")));
    } catch (const plataforma::ErrorBaseDatos& e) {
        plataforma::MsgBox(e.Mensaje());
    }
    barra_->MostraGeneral();
    tmr_.start();
    if (mostrar) MostrarPantallaCompleta(*this);
    return true;
}

// Creates one floor and one selector button for each salon row, in Id order, with the same index
// in salones_ and cmdSalon_. Salons flagged for food preparation are left out. Afterwards salones_
// has at least one element and floor 0 is the current one.
void P_Venta_Restobar::CargarSalones() {
    QString sql = QStringLiteral(
        "SELECT Id, NombreSalon, SwDespachos, SwTipoSalon FROM PuntoVentaSalones WHERE SwPreparaciónAlimentos = 0");
    plataforma::Valores valores;
    // With OcultarSalones at 1 the list is cut down to the salon named by SalonInicial. If that id
    // matches no row, the empty floor created further down takes its place.
    if (VariableNúmero(QStringLiteral("OcultarSalones")) == 1) {
        sql += QStringLiteral(" AND Id = ?");
        valores.push_back(VariableNúmero(QStringLiteral("SalonInicial")));
    }
    // Running top of the next button, in twips. Each one takes 855 plus a gap of 20, so the tops
    // are 20, 895 and 1770, and after three salons y is 2645, which becomes the height of the
    // panel.
    double y = 20;
    try {
        plataforma::Registros r = comun::ConexiónCompartida()->Consultar(sql + QStringLiteral(" ORDER BY Id"), valores);
        for (int i = 0; !r.Fin(); r.MoverSiguiente(), ++i) {
            // Nullable columns are checked before they are read: a missing name becomes an empty
            // caption and, below, missing flags count as 0.
            const QString nombre = r.Campo(1).EsNulo() ? QString() : r.Campo(1).Texto();
            auto* s = new PuntoVentaSalones(this);
            s->setObjectName(QStringLiteral("Salones%1").arg(i));
            s->CargarMesas(short(r.Campo(0).Entero()), nombre,
                           static_cast<unsigned char>(r.Campo(2).EsNulo() ? 0 : r.Campo(2).Entero()),
                           static_cast<unsigned char>(r.Campo(3).EsNulo() ? 0 : r.Campo(3).Entero()));
            s->hide();
            connect(s, &PuntoVentaSalones::SeleccionarMesa, this,
                    [this](const QString& m, const QString& f, const QString& w, const QString& n, const QString& c) {
                        SeleccionarMesa(m, f, w, n, c);
                    });
            connect(s, &PuntoVentaSalones::SeleccionarDomicilio, this,
                    [this](const QString& m, const QString& f, const QString& w, const QString& n) {
                        SeleccionarDomicilio(m, f, w, n);
                    });
            connect(s, &PuntoVentaSalones::InfHabitacion, this,
                    [this](const QString& m, const QString& f, const QString&, const QString&, const QString&) {
                        InfHabitacion(m, f);
                    });
            // The floor joins the list only after its tables have loaded. If CargarMesas throws,
            // the loop ends and that floor gets neither an index nor a button.
            salones_.push_back(s);
            auto* b = BotónTáctil(frmSalones_, nombre, 0x8000000D, 0x00FFFFFF, 8);
            b->setObjectName(QStringLiteral("CmdSalon%1").arg(i));
            b->setProperty("Tag", r.Campo(0).TextoInvariante());
            b->setGeometry(PxX(60), PxY(y), PxX(2700), PxY(855));
            b->show();
            // i is captured by value, so each button keeps the index of its own floor. It matches
            // salones_ because each pass adds exactly one floor.
            connect(b, &telarin::Boton2014::Click, this, [this, i] { ElegirSalón(i); });
            cmdSalon_.push_back(b);
            y += 855 + 20;
        }
    } catch (const plataforma::ErrorBaseDatos&) {
        // The salons loaded so far stay usable.
    }
    // Has to be stored before Distribuir runs, which sizes the salon panel from it.
    altoSalones_ = y;
    frmSalones_->resize(PxX(2805), PxY(altoSalones_));
    // Guarantees that salones_[0] exists for the lines below and for slots that use the current
    // floor. This stand-by floor has no connections and no button in the salon panel.
    if (salones_.empty()) {
        // Element 0 of the salons exists at design: an empty floor.
        auto* s = new PuntoVentaSalones(this);
        s->setObjectName(QStringLiteral("Salones0"));
        salones_.push_back(s);
    }
    // The floors created now take their place in the work area.
    Distribuir();
    salones_[0]->show();
    // Puts the floor above its sibling widgets. The salon panel raises itself again when Operación
    // opens it, so it still appears over the floor.
    salones_[0]->raise();
    salón_ = 0;
    // Marks this floor as the one being updated; ElegirSalón moves the mark when another salon is
    // chosen.
    salones_[0]->setActualizar(1);
}

void P_Venta_Restobar::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    Distribuir();
}

// Works in twips and converts at the end. In a window of 19200 by 10800, the work area left of the
// ticket is 19200 - 6285 = 12915 wide and, under the bar, 10800 - 900 = 9900 high.
void P_Venta_Restobar::Distribuir() {
    const double ancho = TwX(width()), alto = TwY(height());
    barra_->setGeometry(0, 0, width(), PxY(kAltoBarraRestobar));
    factura_->setGeometry(PxX(ancho - kAnchoFacturaRestobar), PxY(kAltoBarraRestobar), PxX(kAnchoFacturaRestobar), PxY(alto - kAltoBarraRestobar));
    factura_->CambiarTamaño();
    fondo1_->setGeometry(0, PxY(kAltoBarraRestobar), PxX(ancho - kAnchoFacturaRestobar), PxY(alto - kAltoBarraRestobar));
    lstDepartamento_->setGeometry(0, 0, PxX(2655), fondo1_->height());
    lstDepartamento_->CambiarTamaño();
    // Products get what the 2655 twips of the department list leave, 10260 in a work area of
    // 12915. The max keeps the width from going negative when the window is very narrow.
    lstProductos_->setGeometry(PxX(2655), 0, std::max(0, fondo1_->width() - PxX(2655)), fondo1_->height());
    lstProductos_->CambiarTamaño();
    // All floors get the same rectangle as fondo1_, hidden ones included, so switching between
    // floors or between floor and pad needs no new layout.
    for (PuntoVentaSalones* s : salones_) s->setGeometry(0, PxY(kAltoBarraRestobar), PxX(ancho - kAnchoFacturaRestobar), PxY(alto - kAltoBarraRestobar));
    // The panel is 2805 wide and starts 2865 before the right edge of the work area, which leaves
    // a margin of 60. In an area of 12915 it runs from 10050 to 12855.
    frmSalones_->setGeometry(PxX(TwX(fondo1_->width()) - 2865), fondo1_->y(), PxX(2805), PxY(altoSalones_));
    // It overlaps the floors and the pad, so it must stay above them after they have been placed.
    frmSalones_->raise();
    const double anchoPanel = ancho - kAnchoFacturaRestobar;
    frm_->setGeometry(0, PxY(kAltoBarraRestobar), PxX(anchoPanel), PxY(alto - kAltoBarraRestobar));
    const double borde = anchoPanel - 60, altoBorde = alto - 970;
    // The calendar keeps its own height, and the bar and the grid below are stacked from the real
    // position of the widget above them. The three calls therefore have to stay in this order.
    cal_->setGeometry(PxX(40), PxY(50), PxX(borde - 10), cal_->height());
    btr_->setGeometry(PxX(40), cal_->y() + cal_->height() + PxY(20), PxX(borde - 10), PxY(480));
    // The grid takes the rest of the panel's height but never less than 600 twips, so it does not
    // collapse in a low window.
    grid0_->setGeometry(PxX(40), btr_->y() + btr_->height() + PxY(20), PxX(borde - 10),
                        std::max(PxY(600), PxY(altoBorde) - (btr_->y() + btr_->height())));
    frmCuentas_->setGeometry(0, PxY(kAltoBarraRestobar), PxX(anchoPanel), PxY(alto - kAltoBarraRestobar));
    btrM_->setGeometry(PxX(40), PxY(50), PxX(borde - 10), PxY(480));
    // Fills down to altoBorde: at a height of 10800 that is 9830, so the grid starts at 550 and is
    // 9280 high. The same minimum of 600 applies.
    grid1_->setGeometry(PxX(40), PxY(550), PxX(borde - 10), PxY(std::max(600.0, altoBorde - 550)));
}

void P_Venta_Restobar::keyPressEvent(QKeyEvent* e) {
    // Escape is used up here and hands control back to the ticket; other keys keep their normal
    // treatment.
    if (e->key() == Qt::Key_Escape) {
        factura_->ActivarComando();
        return;
    }
    QWidget::keyPressEvent(e);
}

// Each way of closing the window ends here, so the check on the current account cannot be skipped
// by using the window's own close button.
void P_Venta_Restobar::closeEvent(QCloseEvent* e) {
    if (!SePuedeCerrarPantalla(IdFactura())) {
        e->ignore();
        return;
    }
    // Stopped only once the close is certain; after a refused one the floor must go on refreshing.
    tmr_.stop();
    e->accept();
}

QString P_Venta_Restobar::IdFactura() const { return factura_->IdFactura(); }
// isHidden() tells whether the widget itself was hidden, whatever its parents do. isVisible()
// would answer false for everything while the window is not on screen, as after AbrirPunto(false),
// and Alternar would then be misled.
bool P_Venta_Restobar::VistaProductos() const { return !fondo1_->isHidden(); }
bool P_Venta_Restobar::PanelSalonesVisible() const { return !frmSalones_->isHidden(); }
bool P_Venta_Restobar::ReservasVisible() const { return !frm_->isHidden(); }
bool P_Venta_Restobar::CuentasVisible() const { return !frmCuentas_->isHidden(); }

// A free table can arrive with a blank account. Blank or whitespace becomes "0", the empty ticket,
// so callers can pass on what the floor gave them.
void P_Venta_Restobar::LLenarFactura(const QString& id) {
    factura_->LLenarFactura(id.trimmed().isEmpty() ? QStringLiteral("0") : id);
}

// Flips both views instead of setting them, so it is right only while one is hidden and the other
// shown. The start meets this: Panel hides the pad and CargarSalones shows floor 0. Callers test
// VistaProductos first to know which way it will go.
void P_Venta_Restobar::Alternar() {
    if (salón_ < CantidadSalones()) {
        PuntoVentaSalones* s = salones_[std::size_t(salón_)];
        s->setVisible(s->isHidden());
    }
    fondo1_->setVisible(fondo1_->isHidden());
}

// The view switch towards the floor. The screen keeps exactly one of the two
// in sight, so switching only from the pad never shows both or neither.
void P_Venta_Restobar::IrAlPiso() {
    if (VistaProductos()) Alternar();
}

// Does nothing without a selected table, so slots can call it at the end of any path, even after
// mesa_ has gone back to "0".
void P_Venta_Restobar::Enfocar() {
    if (IdDeTexto(mesa_) > 0) factura_->ActivarComando();
}

// Leaves the table without touching its account in the database and without reading the floor
// again. Callers that need the tables up to date at once call ActualizarMesas themselves;
// otherwise the timer does it.
void P_Venta_Restobar::VolverAlPiso() {
    IrAlPiso();
    barra_->MostraGeneral();
    LLenarFactura(QStringLiteral("0"));
    mesa_ = QStringLiteral("0");
    factura_->ActivarComando();
}

// The function-level try covers the whole body, as in the other slots here: a database error ends
// in a message instead of travelling out into Qt's event loop. An index outside the loaded floors
// is ignored.
void P_Venta_Restobar::ElegirSalón(int índice) try {
    if (índice < 0 || índice >= CantidadSalones()) return;
    if (salón_ < CantidadSalones()) {
        // The old floor is switched off while salón_ still points at it; once the index changes it
        // could no longer be reached this way.
        salones_[std::size_t(salón_)]->setActualizar(0);
        salones_[std::size_t(salón_)]->hide();
    }
    salón_ = índice;
    salones_[std::size_t(índice)]->setActualizar(1);
    // The floor shows only while the pad does not.
    if (!VistaProductos()) salones_[std::size_t(índice)]->show();
    frmSalones_->hide();
    // Reset together with the panel, so that the next press of the salon button opens it instead
    // of counting as a second press.
    panelSalones_ = false;
} catch (const plataforma::ErrorBaseDatos&) {
    AvisarExcepciónActual(QStringLiteral("mostrar el salón"));
}

// The account takes its customer from cliente_, so that member must already hold the right one;
// SeleccionarMesa sets it before anything else can open an account. Callers treat a returned id
// that is not above zero as no account.
QString P_Venta_Restobar::NuevaCuentaMesa(const QString& idMesa) {
    return NuevaFacturaPuntoVenta(QString::number(comun::VariablesVendora().IdEmpresa), cliente_, fechaCierre_, idMesa,
                                  UsuarioRestobar(), QStringLiteral("0"), idCierre_, 1, 0);
}

// A tap on a table has three outcomes. With the function menu on it is refused; with the ticket in
// state 1 the pending lines are passed to that table; otherwise the table is opened on the pad.
// cliente_ is set before the choice because the second case may open an account.
void P_Venta_Restobar::SeleccionarMesa(const QString& IdMesa, const QString& IdFactura_a, const QString& Mesero,
                                       const QString& NombreMesa_A, const QString& IdCliente_A) try {
    factura_->OcultaInfMesa();
    frmSalones_->hide();
    cliente_ = IdCliente_A;
    if (menú_) {
        plataforma::MsgBox(
            QStringLiteral("Debe de desactivar el menú de funciones para poder activar las operaciones en las mesas"),
            plataforma::Crítico, QStringLiteral("Orbelia"));
    } else if (factura_->IdEstado_Factura() == 1) {
        // The pending lines go to the table's account (a new one for a free table).
        QString cuenta = IdDeTexto(IdFactura_a) > 0 ? IdFactura_a : NuevaCuentaMesa(IdMesa);
        // The account the floor showed may have been paid or merged since: the
        // lines then stay pending and the floor is read again.
        if (IdDeTexto(cuenta) > 0 &&
            !PasarPendientesACuenta(IdDeTexto(cuenta), IdDeTexto(UsuarioRestobar()), QStringLiteral("Pasar pedido")) &&
            salón_ < CantidadSalones())
            salones_[std::size_t(salón_)]->ActualizarMesas();
        // Done whether or not the lines could be passed: the ticket leaves the pending state, so
        // the next tap on a table opens it in the normal way.
        factura_->setIdEstado_Factura(0);
        LLenarFactura(QStringLiteral("0"));
    } else {
        // Table, waiter and name are remembered, not just shown, because RecargarMesa later
        // repaints the bar from them without asking the floor.
        mesa_ = IdMesa;
        meseroMesa_ = Mesero;
        nombreMesa_ = NombreMesa_A;
        // For a free table this gives an empty ticket and no account is created yet. The first
        // product added opens one, so looking at a table and leaving it writes nothing.
        LLenarFactura(IdFactura_a);
        if (!VistaProductos()) Alternar();
        barra_->MostraInfMesa(Mesero, IdFactura_a, IdMesa, NombreMesa_A);
    }
    if (!menú_) lstProductos_->ActualizarBorrado();
    factura_->ActivarComando();
} catch (const plataforma::ErrorBaseDatos&) {
    AvisarExcepciónActual(QStringLiteral("atender la mesa"));
}

// Settles the customer and then follows the same path as a table. The card opens only for a
// delivery with no account and with the menu off, so a delivery already under way is not asked
// again.
void P_Venta_Restobar::SeleccionarDomicilio(const QString& IdMesa, const QString& IdFactura_a, const QString& Mesero,
                                            const QString& NombreMesa_A) try {
    auto tarjeta = [this] {
        // The last argument is the answer for a cancelled form. Here "0" leaves the new account
        // without a chosen customer, and the selection still goes on.
        const QString id = baseria::AbrirOCancelar(QStringLiteral("SubContactoElectronico"), {QStringLiteral("Nuevo")},
                                                   QStringLiteral("0"));
        cliente_ = IdDeTexto(id) > 0 ? id : QStringLiteral("0");
    };
    // Holds when the account already exists or the menu is on; otherwise the answer from the card
    // replaces it.
    cliente_ = QStringLiteral("2");
    // A delivery without account asks its customer first.
    if (!menú_ && IdDeTexto(IdFactura_a) == 0) tarjeta();
    // SeleccionarMesa takes the customer by reference and assigns it to cliente_. The copy keeps
    // that argument from being the very member being written.
    const QString guardado = cliente_;
    SeleccionarMesa(IdMesa, IdFactura_a, Mesero, NombreMesa_A, guardado);
} catch (const plataforma::ErrorBaseDatos&) {
    AvisarExcepciónActual(QStringLiteral("atender el domicilio"));
}

void P_Venta_Restobar::InfHabitacion(const QString& IdMesa, const QString& IdFactura_a) try {
    factura_->LLenarInfMesa(IdMesa, IdFactura_a);
} catch (const plataforma::ErrorBaseDatos&) {
    AvisarExcepciónActual(QStringLiteral("mostrar la información de la habitación"));
}

// Adds one product to the current table and brings the ticket into line with the account it landed
// in. With the ticket at "0" and account 51 returned, the ticket takes 51; with 51 on the ticket
// and 58 returned, the whole table is read again as 58. A product id that is not positive just
// returns the focus.
void P_Venta_Restobar::AgregarProducto(const QString& IdProducto_A, unsigned char SwPreparación) {
    const long long producto = IdDeTexto(IdProducto_A);
    const long long mesa = IdDeTexto(mesa_);
    if (producto > 0) {
        ResultadoAdiciones adiciones;
        // Products marked 1 ask for add-ons first; for the others adiciones stays empty and is
        // passed on as it is.
        if (SwPreparación == 1) {
            adiciones = SubAdiciones::Adiciones(producto, mesa_);
            // The add-ons window closed without saving adds nothing.
            if (adiciones.cancelado) return Enfocar();
        }
        long long línea = 0;
        const QString cuenta = AgregarProductoPuntoVenta(producto, mesa, adiciones.texto, long(IdDeTexto(idCierre_)),
                                                         cliente_, adiciones.componentes, &línea);
        // Remembers the lines added from this window. LíneasPropiasSinEnviar uses the list to tell
        // them from dishes another waiter put on the same account.
        if (línea > 0) líneasPropias_.push_back(línea);
        if (IdFactura() == QLatin1String("0")) {
            factura_->setIdFactura(cuenta.isEmpty() ? QStringLiteral("0") : cuenta);
            barra_->CuentaAbierta(cuenta);
        } else if (IdDeTexto(cuenta) > 0 && IdDeTexto(cuenta) != IdDeTexto(IdFactura())) {
            // The account on the ticket was closed at another workstation and the
            // dish opened the table's new one: the ticket shows that one.
            RecargarMesa(cuenta);
            return Enfocar();
        }
        // Reads the lines from the database after the insert, for a new account as well as for an
        // existing one.
        factura_->LlenarDetalle();
    }
    Enfocar();
}

void P_Venta_Restobar::AgregarRegistro(const QString&, const QString& IdProducto_A, unsigned char SwPreparación) try {
    AgregarProducto(IdProducto_A, SwPreparación);
} catch (const plataforma::ErrorBaseDatos&) {
    AvisarExcepciónActual(QStringLiteral("agregar el producto"));
}

// Unlike the pad, the ticket can send a product with no table selected, so that is checked here
// before anything is written.
void P_Venta_Restobar::ProductoElegido(const QString&, const QString& IdProducto_A, unsigned char SwPreparación) try {
    if (IdProducto_A.isEmpty()) return Enfocar();
    if (IdDeTexto(mesa_) <= 0) {
        plataforma::MsgBox(QStringLiteral("No tienen seleccionada ninguna mesa o cuenta"), plataforma::Información,
                           QStringLiteral("Orbelia"));
        return Enfocar();
    }
    AgregarProducto(IdProducto_A, SwPreparación);
} catch (const plataforma::ErrorBaseDatos&) {
    AvisarExcepciónActual(QStringLiteral("agregar el producto"));
}

// If the ticket already has lines, it raises the quantity itself. If it is empty, the product is
// added as a line, after opening an account when one is needed.
void P_Venta_Restobar::SumarCantidad(const QString& CódigoProducto) try {
    if (factura_->CantidadRegistros() > 0) {
        factura_->SumarCantidad();
        return Enfocar();
    }
    // An account is opened only for an ordinary empty ticket. In state 1 the lines are pending and
    // belong to no table yet, so none is created.
    if (IdFactura() == QLatin1String("0") && factura_->IdEstado_Factura() == 0) {
        const QString nueva = NuevaCuentaMesa(mesa_);
        if (IdDeTexto(nueva) > 0) factura_->setIdFactura(nueva);
    }
    // If the account could not be opened, the ticket still has "0" and nothing is added.
    if (factura_->IdEstado_Factura() == 1 || IdDeTexto(IdFactura()) > 0) {
        AgregarProductoDocumento(CódigoProducto, IdFactura(), 1, 0, 0, plataforma::Decimal(), 0, QStringLiteral("0"));
        factura_->LlenarDetalle();
    }
    Enfocar();
} catch (const plataforma::ErrorBaseDatos&) {
    AvisarExcepciónActual(QStringLiteral("sumar la cantidad"));
}

void P_Venta_Restobar::BorroRegistro() try {
    lstProductos_->ActualizarBorrado();
    Enfocar();
} catch (const plataforma::ErrorBaseDatos&) {
    AvisarExcepciónActual(QStringLiteral("actualizar el pedido"));
}

// Runs when a payment is complete. The floor is read again at once, so the table's new state does
// not wait for the timer, and then the ticket and the table are cleared.
void P_Venta_Restobar::PagarFactura(const QString& Devolver) try {
    // Only the whole part decides whether there is an amount to show: "1500.00" gives 1500 and is
    // shown, while "0.00" and "0.50" both give 0 and are not.
    if (IdDeTexto(Devolver.section(u'.', 0, 0)) > 0) factura_->setTexto(Devolver);
    IrAlPiso();
    barra_->MostraGeneral();
    if (salón_ < CantidadSalones()) salones_[std::size_t(salón_)]->ActualizarMesas();
    LLenarFactura(QStringLiteral("0"));
    mesa_ = QStringLiteral("0");
    factura_->ActivarComando();
} catch (const plataforma::ErrorBaseDatos&) {
    AvisarExcepciónActual(QStringLiteral("volver al piso después del pago"));
}

// Runs a function of the menu by its number. 16 cancels the order and 11 starts arranging the
// tables; the rest go to the registered opener together with the till day's id. Whatever the
// function, the menu ends switched off.
void P_Venta_Restobar::Funciones(int IdFunción) try {
    if (IdFunción == 16) {
        // Only what this workstation added and never sent: a dish another
        // waiter put on the same table stays.
        const long long mesa = IdDeTexto(mesa_);
        if (mesa > 0) CancelarComanda(mesa, LíneasPropiasSinEnviar());
    } else if (IdFunción == 11) {
        // The bar's normal contents stay hidden while tables are being moved; SalirOrdenar
        // restores them and ends the arranging.
        barra_->OcultarTodo();
        if (salón_ < CantidadSalones()) salones_[std::size_t(salón_)]->OrganizarMesas(1);
    } else {
        baseria::AbrirOCancelar(QStringLiteral("EjecutarFunciónMenú"), {QString::number(IdFunción), idCierre_}, QString());
    }
    // Has to come after the cancellation above, which needs both mesa_ and the account still on
    // the ticket to find the lines to take back.
    if (IdFunción == 16) {
        LLenarFactura(QStringLiteral("0"));
        IrAlPiso();
        mesa_ = QStringLiteral("0");
    }
    menú_ = false;
    barra_->ActivarDesactivar(0);
    factura_->OcultarMenu();
    Enfocar();
} catch (const plataforma::ErrorBaseDatos&) {
    AvisarExcepciónActual(QStringLiteral("ejecutar la función del menú"));
}

void P_Venta_Restobar::SalirOrdenar() try {
    barra_->MostraGeneral();
    if (salón_ < CantidadSalones()) salones_[std::size_t(salón_)]->OrganizarMesas(0);
    factura_->ActivarComando();
} catch (const plataforma::ErrorBaseDatos&) {
    AvisarExcepciónActual(QStringLiteral("guardar la organización de las mesas"));
}

// Repaints ticket, bar and pad for the same table with another account, or with the same one read
// again. It relies on the waiter and table name stored by SeleccionarMesa, so a table must have
// been selected before.
void P_Venta_Restobar::RecargarMesa(const QString& idFactura) {
    LLenarFactura(idFactura);
    // Takes the id from the ticket after loading, so a blank argument reaches the bar in the form
    // the ticket gives it.
    barra_->MostraInfMesa(meseroMesa_, factura_->IdFactura(), mesa_, nombreMesa_);
    lstProductos_->ActualizarBorrado();
}

// Checks whether the ticket's account is still open. If it is, siempre decides whether to read it
// again anyway; if not, the ticket moves to the table's newest open account, or to "0". For
// example, with 51 paid elsewhere and 58 opened since, the ticket ends on 58.
void P_Venta_Restobar::RevisarCuentaMesa(bool siempre) {
    const long long cuenta = IdDeTexto(IdFactura());
    auto c = comun::ConexiónCompartida();
    plataforma::Registros r =
        c->Consultar(QStringLiteral("SELECT SwRegistrar, IdEstado FROM Facturas WHERE IdFactura = ?"), {cuenta});
    // An account that is not found counts as not open, so a ticket at "0" also goes on to look for
    // an account opened on this table elsewhere.
    const bool abierta = !r.Fin() && r.Campo(0).Entero() == 0 && r.Campo(1).Entero() != 2;
    if (abierta) {
        if (siempre) RecargarMesa(IdFactura());
        return;
    }
    // Paid, voided or merged elsewhere: the table's open account now, if any.
    plataforma::Registros n = c->Consultar(
        QStringLiteral("SELECT MAX(IdFactura) FROM Facturas WHERE IdMesa = ? AND SwRegistrar = 0 AND IdEstado <> 2"),
        {IdDeTexto(mesa_)});
    // MAX over no rows still returns one row, holding null, which is why null is tested as well as
    // the end of the result.
    RecargarMesa(n.Fin() || n.Campo(0).EsNulo() ? QStringLiteral("0") : n.Campo(0).TextoInvariante());
}

std::vector<long long> P_Venta_Restobar::LíneasPropiasSinEnviar() const {
    std::vector<long long> r;
    const long long cuenta = IdDeTexto(IdFactura());
    // With no account or no line of its own, the answer is empty without a query.
    if (cuenta <= 0 || líneasPropias_.empty()) return r;
    plataforma::Registros l = comun::ConexiónCompartida()->Consultar(
        QStringLiteral("SELECT d.Número FROM FacturasDetalles d WHERE d.IdFactura = ? AND NOT EXISTS "
                       "(SELECT 1 FROM PuntoVentaListaCocina k WHERE k.Número = d.Número) ORDER BY d.Número"),
        {cuenta});
    for (; !l.Fin(); l.MoverSiguiente()) {
        const long long n = l.Campo(0).Entero();
        // líneasPropias_ may still hold lines from earlier tables; they do no harm, because the
        // query returns only those of the current account.
        if (std::find(líneasPropias_.begin(), líneasPropias_.end(), n) != líneasPropias_.end()) r.push_back(n);
    }
    return r;
}

// False means the send failed and the caller must stop. With swEnviarCocina at 1 the waiter is
// asked first, and declining or closing that form returns true, so leaving or paying goes on
// without a send.
bool P_Venta_Restobar::EnviarCocinaSegúnAjuste(bool) {
    if (VariableNúmero(QStringLiteral("swEnviarCocina")) == 1) {
        const QString r = baseria::AbrirOCancelar(QStringLiteral("SubEnviarCocina"), {IdFactura()}, QStringLiteral("0"));
        if (r != QLatin1String("1")) return true;  // the waiter chose not to send
    }
    return EnviarCuentaCocina(IdFactura(), IdDeTexto(UsuarioRestobar()));
}

// Runs the command with the number that the floor's bar, or the ticket's change-table signal,
// passes in. The salon panel is closed first whatever the command, so it never stays over the
// result.
void P_Venta_Restobar::Operación(int índice) try {
    frmSalones_->hide();
    switch (índice) {
    case 0:
        // Leaving the program is asked, No by default: an Enter too many on the
        // floor does not close the till.
        if (!SePuedeCerrarPantalla(IdFactura())) break;
        if (plataforma::MsgBox(QStringLiteral("¿Desea salir del programa?"),
                               plataforma::SíNo + plataforma::Pregunta + plataforma::SegundoBotón,
                               QStringLiteral("Salir")) != plataforma::Sí)
            break;
        close();
        break;
    case 1: showMinimized(); break;
    case 2:
        // While the menu is on SeleccionarMesa refuses tables, so this flag, the bar and the
        // ticket's menu have to change together. Switching it off here also drops the selected
        // table.
        if (!menú_) {
            menú_ = true;
            barra_->ActivarDesactivar(1);
            factura_->MostrarMenu();
        } else {
            menú_ = false;
            barra_->ActivarDesactivar(0);
            factura_->OcultarMenu();
            factura_->ActivarComando();
            mesa_ = QStringLiteral("0");
        }
        break;
    case 3:
        baseria::AbrirOCancelar(QStringLiteral("EjecutarFunciónMenú"), {QStringLiteral("13"), idCierre_}, QString());
        factura_->ActivarComando();
        break;
    case 4: SubFacturasPrecuentas_Modificar(QStringLiteral("1")); break;
    case 5: {
        // The drawer opens with a job on the printer it hangs from.
        telarin::Impresoras& imp = telarin::ServicioImpresoras();
        const QString predeterminada = imp.Predeterminada();
        if (predeterminada.isEmpty()) {
            plataforma::MsgBox(QStringLiteral("No hay una impresora predeterminada para abrir el cajón"),
                               plataforma::Información, QStringLiteral("Abrir caja"));
            break;
        }
        plataforma::DocumentoTexto doc;
        doc.Cuerpo()->setPlainText(QStringLiteral("__"));
        telarin::TrabajoImpresión trabajo;
        trabajo.impresora = predeterminada;
        trabajo.nombreDocumento = QStringLiteral("Abrir caja");
        QString error;
        if (!imp.Imprimir(trabajo, doc, &error))
            plataforma::MsgBox(error, plataforma::Crítico, QStringLiteral("Abrir caja"));
        break;
    }
    case 6:
        // Tests the flag and not the panel's visibility, because the panel was already hidden at
        // the top of this method and would always look closed.
        if (panelSalones_) {
            factura_->ActivarComando();
            panelSalones_ = false;
        } else {
            frmSalones_->show();
            frmSalones_->raise();
            panelSalones_ = true;
        }
        break;
    case 7: {
        // Leaving cancels the order: the waiter is asked first when it holds
        // dishes the kitchen has not received; "No", the default, stays on the table.
        const std::size_t sinEnviar = LíneasPropiasSinEnviar().size();
        if (sinEnviar > 0 &&
            plataforma::MsgBox((sinEnviar == 1 ? QStringLiteral("Hay 1 producto sin enviar a cocina.")
                                               : QStringLiteral("Hay %1 productos sin enviar a cocina.").arg(sinEnviar)) +
                                   QStringLiteral(" ¿Cancelar el pedido?"),
                               plataforma::SíNo + plataforma::Pregunta + plataforma::SegundoBotón,
                               QStringLiteral("Salir")) != plataforma::Sí) {
            factura_->ActivarComando();
            break;
        }
        // Takes back the same lines that were just counted, then empties the ticket and returns to
        // the floor.
        Funciones(16);
        barra_->MostraGeneral();
        factura_->ActivarComando();
        mesa_ = QStringLiteral("0");
        break;
    }
    case 8: {
        // Left with no destination chosen (Escape, "Salir"): nothing moved, and
        // the waiter is back on the table, its ticket read again.
        const QString destino = baseria::AbrirOCancelar(QStringLiteral("SubCambiarMesa"), {IdFactura()}, QString());
        // Staying needs both no destination and a selected table. Without a table there is nothing
        // to go back to, so the screen continues to the floor.
        if (IdDeTexto(destino) <= 0 && IdDeTexto(mesa_) > 0) {
            RevisarCuentaMesa(true);
            factura_->ActivarComando();
            break;
        }
        IrAlPiso();
        if (salón_ < CantidadSalones()) {
            salones_[std::size_t(salón_)]->OrganizarMesas(0);
            salones_[std::size_t(salón_)]->ActualizarMesas();
        }
        barra_->MostraGeneral();
        LLenarFactura(QStringLiteral("0"));
        mesa_ = QStringLiteral("0");
        factura_->ActivarComando();
        break;
    }
    case 9: {
        // The id is taken once, before the customer card opens, and the update below uses this
        // copy even if the ticket has moved to another account by then.
        const long long cuenta = IdDeTexto(IdFactura());
        if (cuenta <= 0) {
            plataforma::MsgBox(QStringLiteral("No tiene una cuenta activa para realizar esta operación"),
                               plataforma::Crítico, QStringLiteral("Orbelia"));
            VolverAlPiso();
            break;
        }
        const QString id = baseria::AbrirOCancelar(QStringLiteral("SubContactoElectronico"), {QStringLiteral("Nuevo")},
                                                   QStringLiteral("0"));
        if (IdDeTexto(id) > 0) {
            // The account's debt moves to the new customer: read locked (it
            // may have been paid or voided elsewhere meanwhile) and, when it
            // is numbered, posted again under the new customer. The account
            // takes the customer's address and phone with it.
            try {
                auto c = comun::ConexiónCompartida();
                // The lock goes first so that the account cannot be paid or voided between the
                // check and the update. Customer and postings change in one transaction: an error
                // while posting must not leave the new customer on the account with the old
                // entries.
                plataforma::EnTransacción(*c, [&] {
                    BloquearCuentaAbierta(*c, cuenta);
                    c->Ejecutar(QStringLiteral("UPDATE Facturas SET IdCliente = ?, "
                                               "DirecciónCliente = (SELECT Dirección FROM Contactos WHERE IdContacto = ?), "
                                               "TeléfonoCliente = (SELECT Teléfono1 FROM Contactos WHERE IdContacto = ?) "
                                               "WHERE IdFactura = ?"),
                                {IdDeTexto(id), IdDeTexto(id), IdDeTexto(id), cuenta});
                    RecontabilizarFacturaYAbonosPuntoVenta(*c, cuenta);
                });
            } catch (const plataforma::ErrorBaseDatos& e) {
                // Handled here and not by the outer catch, so that the table is still read again
                // below after a refused change.
                plataforma::MsgBox(e.Mensaje(), plataforma::SóloAceptar);
            }
        }
        // Back to the table's account, read again (it may have been paid or
        // voided elsewhere while the card was open).
        RevisarCuentaMesa(true);
        factura_->ActivarComando();
        break;
    }
    case 10:
        // A failed send keeps the table open: its dishes were not ordered.
        if (!EnviarCocinaSegúnAjuste(false)) break;
        VolverAlPiso();
        break;
    case 11: PreCuenta(); break;
    case 12:
        // Nothing is paid that the kitchen did not get: a failed send stops the
        // payment and the table stays open (the send has said why).
        // The floor's bar comes back with the payment (PagarFactura); a payment
        // screen left without paying returns to the table, which can still pay
        // and leave, its account read again.
        if (!EnviarCocinaSegúnAjuste(true)) break;
        factura_->GrabarDocumento();
        // A completed payment has already gone through PagarFactura, which puts mesa_ at "0", so
        // this check runs only for a table that was left unpaid.
        if (IdDeTexto(mesa_) > 0 && IdDeTexto(IdFactura()) > 0) RevisarCuentaMesa();
        break;
    case 13:
        if (ReservasVisible()) {
            frm_->hide();
        } else {
            // Days and reservations are refreshed before each opening, while the panel is still
            // hidden, so it never appears with old marks.
            cal_->CagarDias();
            cal_->RevisarReservas();
            frm_->show();
            frm_->raise();
        }
        break;
    default: break;
    }
} catch (const plataforma::ErrorBaseDatos&) {
    AvisarExcepciónActual(QStringLiteral("completar la operación"));
}

// Sends the account to the kitchen, settles the tip, prints the pre-bill and records it. Only a
// failed send returns early and keeps the table open; an invalid account, a cancelled tip or a
// failed print all end on the floor.
void P_Venta_Restobar::PreCuenta() {
    const QString id = IdFactura();
    const long long cuenta = IdDeTexto(id);
    if (cuenta <= 0) {
        plataforma::MsgBox(QStringLiteral("No tienen tiene seleccionada una cuenta valida"), plataforma::Crítico,
                           QStringLiteral("Orbelia"));
    } else {
        // A pre-bill is printed only for what the kitchen got: a failed send
        // keeps the table open, as sending and paying do.
        if (!EnviarCuentaCocina(id, IdDeTexto(UsuarioRestobar()))) return;
        const QString r = comun::BuscarCampos(QStringLiteral("SubTotal, ValorPropina"), QStringLiteral("FacturasConsulta"),
                                              QStringLiteral("IdFactura = ?"), {cuenta});
        // The two fields come back joined by "|": "50000|5000" splits into a subtotal of 50000 and
        // a tip of 5000. "-1" as the whole answer is carried into both values, so the test below
        // treats it as cancelled.
        const QString subtotal = r == QLatin1String("-1") ? r : r.section(u'|', 0, 0);
        QString propina = r == QLatin1String("-1") ? r : r.section(u'|', 1, 1);
        // The tip form opens only with MostrarPropina at 1 and after a valid lookup. Its answer is
        // compared only with "-1"; the tip that gets recorded is read later from FacturasConsulta.
        if (propina != QLatin1String("-1") && VariableNúmero(QStringLiteral("MostrarPropina")) == 1)
            propina = baseria::AbrirOCancelar(QStringLiteral("SubPropina"), {id, subtotal}, QStringLiteral("-1"));
        if (propina == QLatin1String("-1")) {
            plataforma::MsgBox(QStringLiteral("La operación fue cancelada"), plataforma::Información,
                               QStringLiteral("Validar pago"));
        } else {
            // Recorded only when the print went through; the print layer has
            // already said why it did not.
            baseria::HerramientasLib herramientas;
            const bool impreso = herramientas.ImpresiónExpress(QStringLiteral("53"), id, fechaCierre_,
                                                                QStringLiteral("Precuenta"), 0);
            if (impreso) {
                auto c = comun::ConexiónCompartida();
                try {
                    plataforma::EnTransacción(*c, [&] {
                        plataforma::Registros hay = c->Consultar(
                            QStringLiteral("SELECT 1 FROM FacturasPrecuenta WHERE IdFactura = ?"), {cuenta});
                        // This return leaves only the lambda. Printing the pre-bill again adds no
                        // second row, and the amounts recorded the first time stay as they were.
                        if (!hay.Fin()) return;
                        c->Ejecutar(QStringLiteral("INSERT INTO FacturasPrecuenta (IdFactura, ValorFactura, ValorPropina, "
                                                   "Ico, MesaNombre) SELECT IdFactura, NetoFactura, ValorPropina, "
                                                   "ValorICO, MesaNombre FROM FacturasConsulta WHERE IdFactura = ?"),
                                    {cuenta});
                    });
                } catch (const plataforma::ErrorBaseDatos& e) {
                    // The paper is already out at this point, so a failed record is reported and
                    // the screen still returns to the floor.
                    plataforma::MsgBox(e.Mensaje());
                }
            }
        }
    }
    IrAlPiso();
    // The floor is read now: the table shows as taken (pre-billed) at once,
    // not only at the timer's next tick.
    if (salón_ < CantidadSalones()) salones_[std::size_t(salón_)]->ActualizarMesas();
    LLenarFactura(QStringLiteral("0"));
    barra_->MostraGeneral();
    mesa_ = QStringLiteral("0");
}

// On each tick it refreshes the current floor, then checks the open ticket, then polls the orders
// for this user. An error in one step skips the rest until the next tick.
void P_Venta_Restobar::TmrMesasListas_Timer() try {
    if (salón_ < CantidadSalones()) salones_[std::size_t(salón_)]->ActualizarMesas();
    // With false, an account that is still open is left untouched, so the ticket is not reloaded
    // under the waiter's hands every four seconds. It changes only when the account was closed
    // elsewhere.
    if (IdDeTexto(mesa_) > 0 && IdDeTexto(IdFactura()) > 0) RevisarCuentaMesa(false);
    sondeo_.Sondear(IdDeTexto(UsuarioRestobar()));
} catch (const plataforma::ErrorBaseDatos&) {
    AvisarExcepciónActual(QStringLiteral("revisar los pedidos listos en cocina"));
}

// --- Reservations panel ---

void P_Venta_Restobar::Btr_Operación(int índice) try {
    switch (índice) {
    case 0: frm_->hide(); break;
    case 1:
    case 2: {
        // Adding and modifying share one form: "0" asks for a new reservation, and any other id
        // opens the selected one.
        const QString actual = índice == 1 ? QStringLiteral("0") : grid0_->IdRegistro().toString();
        const QString id = baseria::AbrirOCancelar(QStringLiteral("SubReserva"), {actual}, QStringLiteral("0"));
        // An empty month removes the filter, so after a save the grid lists every reservation,
        // even if the calendar had narrowed it before.
        if (IdDeTexto(id) > 0) CambiarFecha(QStringLiteral("*"), QString(), QString());
        break;
    }
    case 3: {
        QString hab = grid0_->InformacionRegistroActual(QStringLiteral("IdHabitacion")).TextoInvariante();
        // The reserved room is only proposed; the one chosen in the form is used from here on.
        // Cancelling gives "0" and registers nothing.
        hab = baseria::AbrirOCancelar(QStringLiteral("SubHabitaciones"), {hab}, QStringLiteral("0"));
        if (IdDeTexto(hab) <= 0) break;
        const long long cliente = IdDeTexto(grid0_->InformacionRegistroActual(QStringLiteral("IdCliente")).TextoInvariante());
        const long long reserva = IdDeTexto(grid0_->IdRegistro().toString());
        // The stay and the occupied room together; a room with an open stay is refused.
        auto c = comun::ConexiónCompartida();
        try {
            plataforma::EnTransacción(*c, [&] {
                basedatos::IngresoHabitación ingreso;
                ingreso.idHabitación = IdDeTexto(hab);
                ingreso.idUsuario = IdDeTexto(UsuarioRestobar());
                ingreso.idReserva = reserva;
                ingreso.idCliente = cliente;
                // A refusal comes back as false, not as an error. Throwing turns it into one, so
                // the transaction is abandoned and the catch below shows the reason.
                if (!basedatos::RegistrarIngresoHabitación(*c, ingreso))
                    throw plataforma::ErrorBaseDatos(plataforma::CategoríaError::SentenciaRechazada,
                                                     basedatos::kHabitaciónOcupada);
                // Rooms are tables of the floor here: the same id names the stay's room and the
                // puntoVenta_Mesa row marked as occupied.
                c->Ejecutar(QStringLiteral("UPDATE puntoVenta_Mesa SET SwOcupada = 1 WHERE Id = ?"), {IdDeTexto(hab)});
            });
        } catch (const plataforma::ErrorBaseDatos& e) {
            plataforma::MsgBox(e.Mensaje());
            // Leaves the panel open, so another room can be tried for the same reservation.
            break;
        }
        factura_->LLenarInfMesa(hab, QStringLiteral("0"));
        frm_->hide();
        break;
    }
    default: break;  // 4 "Cancelar" does nothing
    }
} catch (const plataforma::ErrorBaseDatos&) {
    AvisarExcepciónActual(QStringLiteral("completar la operación"));
}

// Filters the reservations by the calendar. An empty month means no filter at all, whatever the
// day, and "*" as the day means the whole month.
void P_Venta_Restobar::CambiarFecha(const QString& Día, const QString& Mes, const QString& Año) try {
    QString sql = QStringLiteral("SELECT * FROM ReservasCosulta");
    plataforma::Valores v;
    if (!Mes.isEmpty()) {
        sql += QStringLiteral(" WHERE Mes = ? AND Año = ?");
        // Month and day are padded to two characters to match the text the query compares: month
        // "3" becomes "03" and day "5" becomes "05".
        v = {Mes.rightJustified(2, u'0'), Año};
        if (Día != QLatin1String("*")) {
            sql += QStringLiteral(" AND día = ?");
            v.push_back(Día.rightJustified(2, u'0'));
        }
    }
    try {
        grid0_->LlenarGridRecordSet(comun::ConexiónCompartida()->Consultar(sql + QStringLiteral(" ORDER BY Numero"), v));
    } catch (const plataforma::ErrorBaseDatos& e) {
        plataforma::MsgBox(e.Mensaje());
    }
} catch (const plataforma::ErrorBaseDatos&) {
    AvisarExcepciónActual(QStringLiteral("cambiar la fecha"));
}

// Grid 0 is the reservations list and uses the id it receives. The payments grid works from its
// current row, so the id is not passed on.
void P_Venta_Restobar::DobleClickGrid(int índice, const QString& IdRegistroFormulario) try {
    if (índice == 0) {
        const QString id = baseria::AbrirOCancelar(QStringLiteral("SubReserva"), {IdRegistroFormulario}, QStringLiteral("0"));
        if (IdDeTexto(id) > 0) CambiarFecha(QStringLiteral("*"), QString(), QString());
        return;
    }
    CambiarMedioPago();
} catch (const plataforma::ErrorBaseDatos&) {
    AvisarExcepciónActual(QStringLiteral("abrir el registro"));
}

// --- Payments panel ---

void P_Venta_Restobar::CargarPagos() {
    // Errors are shown here and go no further, so MovimientoCuentas still opens its panel and
    // CambiarMedioPago still ends normally.
    try {
        grid1_->LlenarGridRecordSet(comun::ConexiónCompartida()->Consultar(
            QStringLiteral("SELECT * FROM RecibosdetallesCalculados WHERE IdCierre = ? ORDER BY Número"),
            {IdDeTexto(idCierre_)}));
    } catch (const plataforma::ErrorBaseDatos& e) {
        plataforma::MsgBox(e.Mensaje());
    }
}

// The same command opens and closes the panel. The payments are read at each opening, since new
// ones may have come in since the last.
void P_Venta_Restobar::MovimientoCuentas() try {
    if (CuentasVisible()) {
        frmCuentas_->hide();
        return;
    }
    if (!gridPagos_) {
        grid1_->CargarRegistros(QStringLiteral("RecibosdetallesCalculados|Número|2001|"
                                               "SELECT * FROM RecibosdetallesCalculados WHERE 1 = 0|P_Venta_RestobarVendora") +
                                UsuarioRestobar() + QStringLiteral("G1"));
        // Set only after the grid was prepared; if that throws, the next opening tries again.
        gridPagos_ = true;
    }
    CargarPagos();
    frmCuentas_->show();
    frmCuentas_->raise();
} catch (const plataforma::ErrorBaseDatos&) {
    AvisarExcepciónActual(QStringLiteral("mostrar los pagos del día"));
}

// Moves a payment to another account. Both forms are answered before anything is written, so
// cancelling either leaves the data as it was.
void P_Venta_Restobar::CambiarMedioPago() try {
    // "-2" is reserved for a cancelled form, which keeps it apart from the answers the form gives
    // when an account is chosen.
    const QString cuenta = baseria::AbrirOCancelar(QStringLiteral("SubAbonosFactura"), {}, QStringLiteral("-2"));
    if (cuenta == QLatin1String("-2")) return;
    // The payment type belongs to the chosen account. It is looked up here because the receipt and
    // the invoice store it as well.
    const QString tipo = comun::BuscarCampo(QStringLiteral("SWFormaPago"), QStringLiteral("TablaCuentas"),
                                            QStringLiteral("IdCuenta = ?"), {IdDeTexto(cuenta)});
    const QString aut = baseria::AbrirOCancelar(QStringLiteral("SubAutorizacionDescuento"), {}, QString());
    if (aut.isEmpty()) {
        plataforma::MsgBox(QStringLiteral("No selecciono información de autorización"), plataforma::Crítico,
                           QStringLiteral("Validar autorización"));
        return;
    }
    const long long recibo = IdDeTexto(grid1_->InformacionRegistroActual(QStringLiteral("IdPago")).TextoInvariante());
    const long long factura = IdDeTexto(grid1_->InformacionRegistroActual(QStringLiteral("IdFactura")).TextoInvariante());
    const long long línea = IdDeTexto(grid1_->InformacionRegistroActual(QStringLiteral("Número")).TextoInvariante());
    // Without a usable receipt on the current row there is nothing to change, and the
    // authorisation just given is not recorded.
    if (recibo <= 0) return;
    auto c = comun::ConexiónCompartida();
    try {
        // The authorisation and the two changes stand or fall together.
        plataforma::EnTransacción(*c, [&] {
            // The authorisation arrives as "id|note". "7|Error de caja" on receipt 120 is stored
            // with IdAutorizo 7 and the note "Error de caja (recibo 120)". The second section call
            // takes everything after the first "|", so a note that contains that character is kept
            // whole.
            c->Ejecutar(QStringLiteral("INSERT INTO FacturasDescuentos (IdFactura, IdProducto, IdAutorizo, Observacion, "
                                       "IdUsuario) VALUES (?, 1, ?, ?, ?)"),
                        {factura, IdDeTexto(aut.section(u'|', 0, 0)),
                         aut.section(u'|', 1) + QStringLiteral(" (recibo %1)").arg(recibo), IdDeTexto(UsuarioRestobar())});
            // A line paid by a means of its own (part of a split payment) is
            // moved alone; the receipt's other lines keep theirs.
            const bool líneaPropia =
                línea > 0 && !c->Consultar(QStringLiteral("SELECT 1 FROM Reciboscajadetalle WHERE Número = ? AND IdPago = ? "
                                                          "AND COALESCE(IdCuenta, 0) > 0"),
                                           {línea, recibo})
                                  .Fin();
            // If the line has its own account, only that account changes and the receipt keeps its
            // IdCuenta and SWFormaPago. A line whose account is null or 0 follows the receipt, so
            // there the receipt itself is changed.
            if (líneaPropia) {
                c->Ejecutar(QStringLiteral("UPDATE Reciboscajadetalle SET IdCuenta = ? WHERE Número = ? AND IdPago = ?"),
                            {IdDeTexto(cuenta), línea, recibo});
                c->Ejecutar(QStringLiteral("UPDATE RecibosCaja SET Observación = 'Cambio medio de pago' WHERE IdPago = ?"),
                            {recibo});
            } else {
                c->Ejecutar(QStringLiteral("UPDATE RecibosCaja SET IdCuenta = ?, SWFormaPago = ?, "
                                           "Observación = 'Cambio medio de pago' WHERE IdPago = ?"),
                            {IdDeTexto(cuenta), tipo.toLongLong(), recibo});
            }
            // The invoice takes the new payment type in both cases, even when just one line of a
            // split payment was moved.
            c->Ejecutar(QStringLiteral("UPDATE Facturas SET IdFormaPago = ? WHERE IdFactura = ?"), {tipo.toLongLong(), factura});
            // The money is now in the other means' account.
            ContabilizarDocumentoPuntoVenta(*c, 3, recibo);
        });
    } catch (const plataforma::ErrorBaseDatos& e) {
        plataforma::MsgBox(e.Mensaje());
        return;
    }
    // Reached only after the change was stored; it replaces the rows so the grid shows the new
    // means of payment.
    CargarPagos();
} catch (const plataforma::ErrorBaseDatos&) {
    AvisarExcepciónActual(QStringLiteral("cambiar el medio de pago"));
}

// ---------------------------------------------------------------------------

void RegistrarAbridoresRestobar() {
    baseria::RegistrarAbridor(QStringLiteral("P_Venta_Restobar"), [](const QStringList&) {
        auto* p = new P_Venta_Restobar;
        p->setAttribute(Qt::WA_DeleteOnClose);
        // A window that never opened will not be closed by anyone, so WA_DeleteOnClose would not
        // free it; it has to be deleted here.
        if (!p->AbrirPunto()) p->deleteLater();
        return QString();
    });
    // value(0) gives an empty string when the opener is called without arguments, where indexing
    // the list would not be valid.
    baseria::RegistrarAbridor(QStringLiteral("SubFacturasPrecuentas"),
                              [](const QStringList& a) { return SubFacturasPrecuentas_Modificar(a.value(0)); });
}

}  // namespace vendora
