/*
 * Runs the sale screen for services sold by time, with the open orders, the chosen order's
 * details, the orders about to end and the sale ticket side by side. AbrirPunto must come first:
 * it takes the cash day whose id and date the sales carry, loads the orders and starts the timer.
 * Choosing a row leads to MostrarOrden, while RegistrarIngreso takes a customer from order to
 * payment. The product panel covers the lists when opened and feeds the ticket. The timer
 * refreshes the orders about to end and holds back while a dialog is open.
 */
#include "vendora/tiempo/p_venta_control_tiempo.h"
#include "vendora/herramientas/ventana_punto_venta.h"

#include "baseria/abridores/registro_abridores.h"
#include "baseria/formularios/sub_formulario.h"
#include "comun/bdatos_funciones.h"
#include "comun/conexion_compartida.h"
#include "comun/funciones_standar.h"
#include "comun/variables.h"
#include "plataforma/configuracion.h"
#include "plataforma/dialogos.h"
#include "telarin/barras/barrt.h"
#include "telarin/botones/boton2014.h"
#include "telarin/grid/grid_editable.h"
#include "telarin/nucleo/configuracion_respaldo.h"
#include "vendora/documentos/cuenta_bloqueada.h"
#include "vendora/documentos/bdatos_funciones.h"
#include "vendora/documentos/documentos_puntoventa.h"
#include "vendora/documentos/productos_documento.h"
#include "vendora/herramientas/lib_herramientas.h"
#include "vendora/sesion.h"
#include "vendora/documentos/contabilizar_puntoventa.h"
#include "vendora/tiempo/ordenes_servicios.h"
#include "vendora/tiempo/sub_ingreso_tiempo.h"
#include "vendora/touch/factura_punto.h"
#include "vendora/touch/lst_cuentas.h"
#include "vendora/touch/productos_touchscreen.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDate>
#include <QLabel>
#include <optional>

namespace vendora {

using baseria::PxX;
using baseria::PxY;
using baseria::UbicarTwips;
using plataforma::Valor;

namespace {

// State 0 is an open order. Ending one sets state 1, which takes it out of this list and the next.
const QString kOrdenes = QStringLiteral("SELECT * FROM OrdenServiciosConsulta WHERE IdEstado = 0 ORDER BY Id");
// The limit is strict: a TiempoFalta of 4 is listed and 5 is not. The smallest values come first,
// negative ones ahead of 0.
const QString kSalir = QStringLiteral(
    "SELECT IdFactura, Empresa, TiempoFalta FROM OrdenServiciosConsulta WHERE IdEstado = 0 AND TiempoFalta < 5 ORDER BY "
    "TiempoFalta");

// Text that is no number gives 0. Ids are therefore tested with "> 0", which covers a cancelled
// dialog, an empty answer and a failed write alike.
long long Número(const QString& t) {
    bool ok = false;
    const long long n = t.trimmed().toLongLong(&ok);
    return ok ? n : 0;
}

QFont Fuente(int puntos, bool negrita) {
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPointSize(puntos);
    f.setBold(negrita);
    return f;
}

// Counts a dialog of the screen open, so that the timer does not reload the
// lists under it.
struct EnCurso {
    // Refers to the screen's own counter. The destructor counts down on each early return and on
    // an exception, and a count, unlike a flag, stays right when one dialog opens inside another.
    int& n;
    explicit EnCurso(int& c) : n(c) { ++n; }
    ~EnCurso() { --n; }
};

}  // namespace

// Builds the controls and connects their signals. The orders are not loaded and the timer is not
// started until AbrirPunto.
P_Venta_ControlTiempo::P_Venta_ControlTiempo(QWidget* padre) : QWidget(padre) {
    conexiónDatos_ = PrepararVentanaPuntoVenta(*this, QStringLiteral("P_Venta_ControlTiempo"));

    barra_ = new telarin::BarrT(this);
    barra_->setObjectName(QStringLiteral("BarrT"));
    {
        lustrin::ConjuntoPropiedades pb;
        pb.Escribir(QStringLiteral("Título"), QStringLiteral("Punto de venta"));
        pb.Escribir(QStringLiteral("CantidadBotones"), 4);
        pb.Escribir(QStringLiteral("PropiedadesBotones"),
                    QStringLiteral("0|0|0|0;|Minimizar|Restaurar|Cambiar de tema;|||"));
        using baseria::IconoBarra;
        // An icon's place is its button's index, the number Operación switches on: 0 closes, 1
        // minimizes, 2 toggles maximized, 3 opens the menu function.
        const IconoBarra iconos[4] = {IconoBarra::Salir, IconoBarra::Minimizar, IconoBarra::Agregar, IconoBarra::Buscar};
        for (int i = 0; i < 4; ++i)
            pb.Escribir(QStringLiteral("BotonIcon") + QString::number(i), baseria::ImagenIconoBarra(iconos[i]));
        barra_->LeerPropiedades(pb);
    }
    connect(barra_, &telarin::BarrT::Operacion, this, [this](int i) { Operación(i); });

    // A caption's place is the index handed to Cmd_Click, so moving one means changing that switch
    // as well.
    const char* captions[5] = {"Registrar ingreso", "Servicios", "Terminar", "Historial", "Facturar"};
    for (int i = 0; i < 5; ++i) {
        auto* b = new telarin::Boton2014(this);
        b->setCaption(QString::fromUtf8(captions[i]));
        b->setFontBold(true);
        b->setFontSize(12);
        connect(b, &telarin::Boton2014::Click, this, [this, i] { Cmd_Click(i); });
        cmd_[std::size_t(i)] = b;
    }
    cmd_[3]->hide();  // no command answers it

    msServicios_ = new telarin::GridEditable(this);
    msServicios_->setObjectName(QStringLiteral("MsServicios"));
    msServicios_->setLockGrid(1);
    // The handler below addresses these columns by position: 1 is the entry hour, 2 the time, 3
    // the exit hour. Reordering them here breaks that sum.
    msServicios_->GuardarPropiedades(QStringLiteral(
        "Empresa|Empresa|2500|0|0|0||||0|0|0||;HoraEntrada|Hora Entrada|900|2|35|0||||0|0|0||;%|Tiempo|800|2|1|0||||0|0|0||;"
        "HoraSalida|Hora Salida|900|2|35|0||||0|0|0||;"));
    connect(msServicios_, &telarin::GridEditable::ActualizarCelda, this, [this](int fila) {
        // The time column is worked out on the screen and not read from the query: entry 08:10 and
        // exit 09:00 give 50. An hour that cannot be read gives -1.
        msServicios_->GrabarCelda(fila, 2,
                                  QString::number(MinutosServicio(msServicios_->CeldaValor(fila, 1),
                                                                  msServicios_->CeldaValor(fila, 3))));
    });
    connect(msServicios_, &telarin::GridEditable::CambioFila, this, [this] {
        const QString id = msServicios_->Fields(QStringLiteral("IdFactura"));
        // "-1" is treated as no current row, and the order on show is then left alone.
        if (id != QLatin1String("-1")) MostrarOrden(id);
    });

    formularios0_ = new QWidget(this);
    formularios0_->setObjectName(QStringLiteral("Formularios0"));
    // A child widget does not paint its own background unless asked, so without this the white set
    // below would not show.
    formularios0_->setAutoFillBackground(true);
    QPalette pf = formularios0_->palette();
    pf.setColor(QPalette::Window, Qt::white);
    formularios0_->setPalette(pf);
    auto etiqueta = [this](const QString& t, double x, double y, double w, int puntos = 9) {
        auto* l = new QLabel(t, formularios0_);
        l->setFont(Fuente(puntos, true));
        UbicarTwips(l, x, y, w, 280);
        return l;
    };
    etiqueta(QStringLiteral("Cliente"), 120, 100, 1000);
    etiqueta(QStringLiteral("Entro"), 120, 560, 1000);
    etiqueta(QStringLiteral("Fecha"), 120, 840, 1000);
    etiqueta(QStringLiteral("Hora"), 1900, 840, 1000);
    etiqueta(QStringLiteral("Salida"), 3000, 560, 1000);
    etiqueta(QStringLiteral("Fecha"), 3000, 840, 1000);
    etiqueta(QStringLiteral("Hora"), 4780, 840, 1000);
    // The three arrays run in step with txt_: 0 is the customer, 1 and 2 the entry date and hour,
    // 3 and 4 the exit date and hour. MostrarOrden fills them in that order.
    const double xs[5] = {1100, 120, 1900, 3000, 4780}, ys[5] = {80, 1100, 1100, 1100, 1100},
                 ws[5] = {4600, 1700, 1000, 1700, 1000};
    for (int i = 0; i < 5; ++i) {
        auto* l = new QLabel(formularios0_);
        l->setFrameShape(QFrame::Box);
        l->setAlignment(Qt::AlignCenter);
        l->setFont(Fuente(10, i == 0));
        UbicarTwips(l, xs[i], ys[i], ws[i], 340);
        txt_[std::size_t(i)] = l;
    }
    txt_[0]->setToolTip(QStringLiteral("Persona que trae el vehículo"));
    ms_ = new telarin::GridEditable(formularios0_);
    ms_->setObjectName(QStringLiteral("MS"));
    ms_->setLockGrid(1);
    ms_->GuardarPropiedades(QStringLiteral(
        "NombreProducto|Descripción|3600|0|0|0||||0|0|0||;PrecioUnidad|Total|1500|1|7|0||||0|0|0||;"));
    // A first position only: Organizar fits the width to the panel afterwards and keeps the top
    // and height.
    UbicarTwips(ms_, 120, 1600, 6500, 2600);
    lblSalir_ = new QLabel(QStringLiteral("PROXIMOS A TERMINAR"), formularios0_);
    lblSalir_->setFont(Fuente(15, true));
    UbicarTwips(lblSalir_, 120, 4300, 6500, 420);
    msSalir_ = new telarin::GridEditable(formularios0_);
    msSalir_->setObjectName(QStringLiteral("MsSalir"));
    msSalir_->setLockGrid(1);
    msSalir_->GuardarPropiedades(
        QStringLiteral("Empresa|Usuario|4200|0|0|0||||0|0|0||;TiempoFalta|Tiempo Falta|900|1|1|0||||0|0|0||;"));
    connect(msSalir_, &telarin::GridEditable::DblClick, this, [this] { TerminarDeLista(); });

    factura_ = new touch::FacturaPunto(this);
    factura_->setObjectName(QStringLiteral("Factura"));
    connect(factura_, &touch::FacturaPunto::Funciones, this, [this](short i) {
        // Function 11 sends the ticket's invoice to ImprimirFormato with the cash day's date. The
        // other numbers go to the menu opener with the cash day's id.
        if (i == 11)
            ImprimirFormato(QStringLiteral("23"), factura_->IdFactura(), fechaCierre_, QStringLiteral("Factura"), 0);
        else
            baseria::AbrirOCancelar(QStringLiteral("EjecutarFunciónMenú"), {QString::number(i), idCierre_}, QString());
    });
    connect(factura_, &touch::FacturaPunto::LineaBorrada, this, [this] { lstProductos_->ActualizarBorrado(); });
    connect(factura_, &touch::FacturaPunto::PagarFactura, this, [this](const QString& d) { PagarFactura(d); });

    fondo1_ = new QWidget(this);
    fondo1_->setObjectName(QStringLiteral("Fondo1"));
    // The panel lies over the order lists, so it must be opaque or they would show through.
    fondo1_->setAutoFillBackground(true);
    fondo1_->setPalette(pf);
    fondo1_->hide();
    lstDepartamento_ = new touch::LstCuentas(fondo1_);
    lstProductos_ = new touch::ProductosTouchscreen(fondo1_);
    // Both sides know a department by the index i, first when it is created and later when it is
    // selected. The connections are made before LlenarCategorías runs in the first tick, as a
    // signal sent earlier would be lost.
    connect(lstDepartamento_, &touch::LstCuentas::AgregoDepartamento, this,
            [this](short i, const QString& c, const QString& n) { lstProductos_->CrearDepartamento(i, c, n); });
    connect(lstDepartamento_, &touch::LstCuentas::CambioDepartamento, this,
            [this](short i) { lstProductos_->ActualizarDepartemento(i); });
    connect(lstProductos_, &touch::ProductosTouchscreen::AgregarRegistro, this,
            [this](const QString& c, const QString& id, unsigned char p) { AgregarRegistro(c, id, p); });
    connect(lstProductos_, &touch::ProductosTouchscreen::SumarCantidad, this, [this](const QString& c) {
        // Adding to the quantity needs a line to add to. On an empty ticket the product goes in by
        // its code instead, which may open a new invoice.
        if (factura_->CantidadRegistros() > 0) factura_->SumarCantidad();
        else AgregarPorCódigo(c);
    });

    // Short only for the first tick, which comes soon after opening; Timer1_Timer then slows it
    // down.
    timer1_.setInterval(500);
    connect(&timer1_, &QTimer::timeout, this, [this] { Timer1_Timer(); });
    // The window is sized once the controls exist, because a resize event runs Organizar, which
    // uses their pointers.
    UbicarTwips(this, 0, 0, 17235, 10890);
}

P_Venta_ControlTiempo::~P_Venta_ControlTiempo() = default;

// Two tests are needed. The counter covers a whole action, even between two of its dialogs, and
// the modal widget covers message boxes that no counter marks.
bool P_Venta_ControlTiempo::Ocupado() const { return enCurso_ > 0 || QApplication::activeModalWidget() != nullptr; }

bool P_Venta_ControlTiempo::AbrirPunto(bool mostrar) {
    primerTick_ = false;
    const DíaDeCaja cierre = TomarDíaDeCaja();
    // Without an open cash day nothing is loaded or shown, and the caller must dispose of the
    // screen.
    if (!cierre.abierto) return false;
    fechaCierre_ = cierre.fecha;
    idCierre_ = cierre.id;
    factura_->setFechaCierre(fechaCierre_);
    // Table "0" and ticket "0" are the resting state, with no invoice being edited. closeEvent
    // lets the screen close only with such a ticket.
    mesa_ = QStringLiteral("0");
    factura_->LLenarFactura(QStringLiteral("0"));
    RecargarOrdenes();
    Organizar();
    timer1_.start();
    if (mostrar) MostrarPantallaCompleta(*this);
    return true;
}

// Places the controls from the window's present size, in twips. The ticket keeps a fixed width at
// the right and the lists share what remains, so it can run again after each resize.
void P_Venta_ControlTiempo::Organizar() {
    barra_->setGeometry(0, 0, width(), barra_->height());
    const double ancho = baseria::TwX(width()), alto = baseria::TwY(height());
    // The ticket as wide as on the other sale screens: its columns, "Total" the
    // last, fit it whole.
    const double anchoFactura = 6285, arriba = 405 + 60;
    for (int i = 0, x = 0; i < 5; ++i) {
        // isHidden is false for a child whose window has not been shown yet, so the layout also
        // works before the first show; isVisible would not. A skipped button leaves no gap: button
        // 4 takes place 3, at 120 + 3 * 2420 = 7380.
        if (cmd_[std::size_t(i)]->isHidden()) continue;
        UbicarTwips(cmd_[std::size_t(i)], 120 + x * 2420.0, arriba, 2360, 900);
        ++x;
    }
    const double arribaListas = arriba + 1000;
    const double anchoLibre = ancho - anchoFactura - 60;
    // With a window 17235 wide, anchoLibre is 17235 - 6285 - 60 = 10890 and the orders get 10890 -
    // 6000 = 4890. The details panel then starts at 4950 and is 10890 - 4890 - 120 = 5880 wide.
    // The 3000 keeps the orders readable in a narrow window.
    const double anchoOrdenes = std::max(3000.0, anchoLibre - 6000);
    UbicarTwips(msServicios_, 120, arribaListas, anchoOrdenes - 120, alto - arribaListas - 100);
    UbicarTwips(formularios0_, anchoOrdenes + 60, arribaListas, std::max(1000.0, anchoLibre - anchoOrdenes - 120),
                alto - arribaListas - 100);
    // Measured after the panel has been placed, since the two grids inside take their sizes from
    // it.
    const double altoForm = baseria::TwY(formularios0_->height());
    const double anchoForm = std::max(1000.0, baseria::TwX(formularios0_->width()) - 240);
    UbicarTwips(ms_, 120, 1600, anchoForm, 2600);
    UbicarTwips(msSalir_, 120, 4760, anchoForm, std::max(600.0, altoForm - 4760 - 60));
    UbicarTwips(factura_, ancho - anchoFactura, 405, anchoFactura, alto - 405);
    factura_->CambiarTamaño();
    // Covers everything left of the ticket below the bar, command buttons included, so while it is
    // open only the bar and the ticket stay in reach.
    UbicarTwips(fondo1_, 0, 405, ancho - anchoFactura, alto - 405);
    lstDepartamento_->setGeometry(0, 0, PxX(2655), fondo1_->height());
    lstDepartamento_->CambiarTamaño();
    // A window narrower than the department column would give a negative width, hence the floor at
    // 0.
    lstProductos_->setGeometry(PxX(2655), 0, std::max(0, fondo1_->width() - PxX(2655)), fondo1_->height());
    lstProductos_->CambiarTamaño();
}

void P_Venta_ControlTiempo::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    Organizar();
}

void P_Venta_ControlTiempo::Operación(int índice) {
    switch (índice) {
    // Goes through closeEvent, which refuses while an invoice is on the ticket.
    case 0: close(); break;
    case 1: showMinimized(); break;
    case 2: isMaximized() ? showNormal() : showMaximized(); break;
    case 3: baseria::AbrirOCancelar(QStringLiteral("EjecutarFunciónMenú"), {QStringLiteral("0"), idCierre_}, QString()); break;
    default: break;
    }
}

void P_Venta_ControlTiempo::Cmd_Click(int índice) {
    switch (índice) {
    case 0: RegistrarIngreso(); break;
    case 1: AgregarServicio(); break;
    case 2: TerminarOrden(); break;
    // Table "1" and no invoice yet. What follows depends on the ticket's state: pending lines move
    // to a new invoice, otherwise the product panel is toggled.
    case 4: AbrirVentaDirecta(QStringLiteral("1"), QStringLiteral("0")); break;
    default: break;
    }
}

void P_Venta_ControlTiempo::RecargarOrdenes() {
    msServicios_->LlenarGrid(kOrdenes);
    factura_->LLenarFactura(QStringLiteral("0"));
    // With no rows there is no order to choose, so the details of the one that just left are
    // cleared here.
    if (msServicios_->CantidadRegistros() == 0) MostrarOrden(QString());
}

void P_Venta_ControlTiempo::RecargarSalir() { msSalir_->LlenarGrid(kSalir); }

void P_Venta_ControlTiempo::Timer1_Timer() {
    if (Ocupado()) return;  // a dialog of the screen is open: the lists wait
    // The first tick that finds the screen free loads the categories and slows the timer from 500
    // ms to 30 s. If a dialog is open, the return above leaves both undone and the next tick tries
    // again.
    if (!primerTick_) {
        lstDepartamento_->LlenarCategorías();
        timer1_.setInterval(30000);
    }
    RecargarSalir();
    primerTick_ = true;
}

QString P_Venta_ControlTiempo::Detalle(int i) const { return txt_.at(std::size_t(i))->text(); }

void P_Venta_ControlTiempo::MostrarOrden(const QString& IdFactura) {
    orden_ = IdFactura;
    // Cleared before the read, so an order that is not found, or a query that fails, leaves empty
    // boxes and not the previous order's data.
    for (QLabel* l : txt_) l->clear();
    if (!IdFactura.isEmpty()) {
        try {
            plataforma::Registros r = comun::ConexiónCompartida()->Consultar(
                QStringLiteral("SELECT Empresa, FechaEntrada, HoraEntrada, FechaSalida, HoraSalida FROM OrdenServiciosConsulta "
                               "WHERE IdFactura = ?"),
                {IdFactura});
            if (!r.Fin()) {
                // Turns an ISO date, with or without a time after it, into dd/MM/yyyy. Other text
                // is shown as it came, so a missing exit date stays empty.
                const auto fecha = [](const QString& t) {
                    const QDate d = QDate::fromString(t.left(10), QStringLiteral("yyyy-MM-dd"));
                    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : t;
                };
                txt_[0]->setText(r.Campo(0).Texto());
                txt_[1]->setText(fecha(r.Campo(1).Texto()));
                txt_[2]->setText(r.Campo(2).Texto());
                txt_[3]->setText(fecha(r.Campo(3).Texto()));
                txt_[4]->setText(r.Campo(4).Texto());
            }
        } catch (const plataforma::ErrorBaseDatos&) {
        }
    }
    // Runs for an empty id as well, so the grid does not keep the previous order's lines. The LEFT
    // JOIN keeps a line whose product no longer exists, without its name.
    ms_->LlenarGrid(QStringLiteral("SELECT d.*, p.NombreProducto FROM ServiciosDetalles d LEFT JOIN Productos p "
                                   "ON p.IdProducto = d.IdProducto WHERE d.IdFactura = ? ORDER BY d.Id"),
                    {IdFactura});
    factura_->LLenarFactura(QStringLiteral("0"));
}

// Takes one entry through customer, order, time product, invoice and payment. The order and the
// invoice header are each written in their own transaction, so leaving at a later step keeps what
// came before. That is why the returns after the order is made reload the list.
void P_Venta_ControlTiempo::RegistrarIngreso() {
    // Held to the end of the method, so the timer stays off between the dialogs too.
    EnCurso marca(enCurso_);
    const QString cliente =
        baseria::AbrirOCancelar(QStringLiteral("SubClienteDocumento"), {QStringLiteral("0")}, QStringLiteral("0"));
    const long long idCliente = Número(cliente);
    if (idCliente <= 0) return;
    // The plate is empty because a customer above 0 selects the customer's kind of order. The row
    // count gives the place: 3 rows listed make this the fourth.
    const QString orden = OrdenesServiciosCls::NuevaOrdenServicio(
        QString(), QString::number(idCliente), QString::number(msServicios_->CantidadRegistros()));
    // Nothing was written and the reason has been shown, so the list needs no reload.
    if (orden.isEmpty()) return;
    const QString producto = baseria::AbrirOCancelar(QStringLiteral("SubIngresoTiempo"), {orden, QStringLiteral("1")},
                                                     QStringLiteral("0"));
    if (Número(producto) <= 0) {
        RecargarOrdenes();
        return;
    }
    // The invoice is numbered under company 0 and carries the order's code, which is what ties the
    // two together.
    const QString factura = OrdenesServiciosCls::NuevaFacturaServicio(
        QStringLiteral("0"), QString::number(idCliente), orden, QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    if (Número(factura) <= 0) {
        RecargarOrdenes();
        return;
    }
    // Declared outside the transaction because the payment below needs the same price that went
    // into the invoice line.
    plataforma::Decimal precio;
    try {
        plataforma::Conexión& c = *comun::ConexiónCompartida();
        plataforma::EnTransacción(c, [&] {
            plataforma::Registros r =
                c.Consultar(QStringLiteral("SELECT PrecioVenta FROM Productos WHERE IdProducto = ?"), {Número(producto)});
            // A product that is missing or has no price gives a default Decimal, and the line is
            // still written.
            precio = r.Fin() || r.Campo(0).EsNulo() ? plataforma::Decimal() : r.Campo(0).Decimal();
            c.Ejecutar(QStringLiteral("INSERT INTO FacturasDetalles (IdFactura, IdProducto, Cantidad, PrecioUnidad, IdUsuario) "
                                      "VALUES (?, ?, 1, ?, ?)"),
                       {Número(factura), Número(producto), precio, Número(comun::VariablesVendora().IdUsuario)});
            // NuevaFacturaServicio sets no cash day, so the invoice is tied here to the one this
            // screen works on.
            c.Ejecutar(QStringLiteral("UPDATE Facturas SET IdCierre = ? WHERE IdFactura = ?"), {Número(idCierre_), Número(factura)});
            // The order's invoice is numbered from the start: the customer owes
            // the service as soon as it is written, paid now or later.
            ContabilizarDocumentoPuntoVenta(c, 1, Número(factura));
        });
    } catch (const plataforma::ErrorBaseDatos& e) {
        plataforma::MsgBox(e.Mensaje());
        RecargarOrdenes();
        return;
    }
    // The payment goes to the customer the entry was made for.
    CobrarFactura(factura, fechaCierre_, precio.Texto(), QStringLiteral("0"), QStringLiteral("1"),
                  QString::number(idCliente), QStringLiteral("0"));
    RecargarOrdenes();
}

void P_Venta_ControlTiempo::AgregarServicio() {
    EnCurso marca(enCurso_);
    const long long producto =
        Número(baseria::AbrirOCancelar(QStringLiteral("SeleccionarServicio"), {}, QStringLiteral("0")));
    // Covers a cancelled choice and an empty order list, since a service needs an order to hang
    // on.
    if (producto <= 0 || msServicios_->CantidadRegistros() < 1) return;
    const QString orden = msServicios_->Fields(QStringLiteral("IdFactura"));
    if (orden == QLatin1String("-1")) return;
    try {
        plataforma::Conexión& c = *comun::ConexiónCompartida();
        plataforma::Registros r = c.Consultar(QStringLiteral("SELECT PrecioVenta FROM Productos WHERE IdProducto = ?"), {producto});
        // Unlike the entry, a service without a price is refused, and the order stays as it was.
        if (r.Fin() || r.Campo(0).EsNulo()) {
            plataforma::MsgBox(QStringLiteral("El servicio no tiene precio de venta"), plataforma::Información,
                               QStringLiteral("Orbelia"));
            return;
        }
        // The price is copied into the line, so a later change to the product leaves this order's
        // amount alone.
        c.Ejecutar(QStringLiteral("INSERT INTO ServiciosDetalles (IdFactura, IdUsuario, IdProducto, PrecioUnidad) "
                                  "VALUES (?, ?, ?, ?)"),
                   {orden, Número(comun::VariablesVendora().IdUsuario), producto, r.Campo(0).Decimal()});
    } catch (const plataforma::ErrorBaseDatos& e) {
        plataforma::MsgBox(e.Mensaje());
        return;
    }
    // Reads the details again so that the new line shows.
    MostrarOrden(orden);
}

void P_Venta_ControlTiempo::TerminarOrden() {
    if (msServicios_->CantidadRegistros() < 1) return;
    const QString orden = msServicios_->Fields(QStringLiteral("IdFactura"));
    if (orden == QLatin1String("-1")) return;
    // Only the state changes: no exit hour is written and no invoice is made. The key is the
    // order's code, such as "SE000042", and is passed as text.
    comun::EjecutarSQL(QStringLiteral("UPDATE Servicios SET IdEstado = 1 WHERE IdFactura = ?"), {orden});
    // Reloads the open orders only; the list of orders about to end follows at a later tick.
    RecargarOrdenes();
}

void P_Venta_ControlTiempo::TerminarDeLista() {
    if (msSalir_->CantidadRegistros() < 1) return;
    // Taken before the question is asked, so the answer applies to the row that was
    // double-clicked.
    const QString orden = msSalir_->Fields(QStringLiteral("IdFactura"));
    if (orden == QLatin1String("-1")) return;
    if (plataforma::MsgBox(QStringLiteral("Desea Terminar este usuario?"), plataforma::SíNo, QStringLiteral("Orbelia")) !=
        plataforma::Sí)
        return;
    comun::EjecutarSQL(QStringLiteral("UPDATE Servicios SET IdEstado = 1 WHERE IdFactura = ?"), {orden});
    RecargarOrdenes();
    // The order stood in both lists, so both are read again at once.
    RecargarSalir();
}

// Has two uses, chosen by the ticket's state. In state 1 the ticket shows pending lines, which are
// moved to the invoice given or, for "0", to a new one. In any other state the table and invoice
// are loaded and the product panel is toggled. If no invoice could be made, the pending lines stay
// where they are.
void P_Venta_ControlTiempo::AbrirVentaDirecta(const QString& IdMesa, const QString& IdFacturaAux) {
    if (factura_->IdEstado_Factura() == 1) {
        QString factura = IdFacturaAux;
        const comun::VariablesSesión& v = comun::VariablesVendora();
        if (factura == QLatin1String("0"))
            factura = NuevaFacturaPuntoVenta(QString::number(v.IdEmpresa), QStringLiteral("3"), fechaCierre_, IdMesa,
                                             v.IdUsuario, QStringLiteral("0"), idCierre_, 1, 0);
        // The order the list showed may have been paid since: its lines then
        // stay pending and the lists are read again.
        if (Número(factura) > 0) {
            if (PasarPendientesACuenta(Número(factura), Número(v.IdUsuario), QStringLiteral("Orbelia"))) {
                orden_ = factura;
                // The state goes back to 0 with the lines moved, so the next press of the button
                // takes the other branch.
                factura_->setIdEstado_Factura(0);
                factura_->LLenarFactura(QStringLiteral("0"));
            } else {
                RecargarOrdenes();
            }
        }
    } else {
        mesa_ = IdMesa;
        factura_->LLenarFactura(IdFacturaAux);
        AlternarPanelProductos();
    }
    lstProductos_->ActualizarBorrado();
}

void P_Venta_ControlTiempo::AlternarPanelProductos() {
    fondo1_->setVisible(fondo1_->isHidden());
    // The panel overlaps its sibling widgets, so it must be brought to the front to cover them.
    fondo1_->raise();
}

// Adds a product picked in the panel to the table's sale, asking for its additions first when
// SwPreparación is 1. An id that is empty or not above 0 is ignored.
void P_Venta_ControlTiempo::AgregarRegistro(const QString&, const QString& IdProducto_A, unsigned char SwPreparación) {
    if (IdProducto_A.trimmed().isEmpty()) return;
    const long long producto = Número(IdProducto_A);
    if (producto <= 0) return;
    QString observación, componentes;
    if (SwPreparación == 1) {
        // Lives only in this block, so the screen counts as busy just while the additions are
        // being chosen.
        EnCurso marca(enCurso_);
        const QString r = baseria::AbrirOCancelar(QStringLiteral("SubAdiciones"), {QString::number(producto), mesa_}, QString());
        // The answer is split at the first broken bar: "a¦b¦c" gives the note "a" and the
        // components "b¦c". A cancelled dialog leaves both empty, and the product is still added.
        observación = r.section(QChar(0x00A6), 0, 0);
        componentes = r.section(QChar(0x00A6), 1);
    }
    const QString factura = AgregarProductoPuntoVenta(producto, Número(mesa_), observación,
                                                      long(Número(idCierre_)), QStringLiteral("3"), componentes);
    // The ticket takes over the invoice answered only when it had none, so later products and
    // closeEvent see it as open.
    if (factura_->IdFactura() == QLatin1String("0") && Número(factura) > 0) factura_->setIdFactura(factura);
    factura_->LlenarDetalle();
}

// Adds one unit by product code. A ticket with no invoice in state 0 gets a new one first, under
// the current table and cash day.
void P_Venta_ControlTiempo::AgregarPorCódigo(const QString& CódigoProducto) {
    const comun::VariablesSesión& v = comun::VariablesVendora();
    if (factura_->IdFactura() == QLatin1String("0") && factura_->IdEstado_Factura() == 0) {
        const QString nueva = NuevaFacturaPuntoVenta(QString::number(v.IdEmpresa), QStringLiteral("3"), fechaCierre_, mesa_,
                                                     v.IdUsuario, QStringLiteral("0"), idCierre_, 1, 0);
        if (Número(nueva) > 0) factura_->setIdFactura(nueva);
    }
    // Pending lines, state 1, need no invoice. In the other states the method stops when the new
    // invoice could not be made.
    if (factura_->IdEstado_Factura() != 1 && Número(factura_->IdFactura()) <= 0) return;
    AgregarProductoDocumento(CódigoProducto, factura_->IdFactura(), 1, 0, 0, plataforma::Decimal(), 0, QStringLiteral("0"));
    factura_->LlenarDetalle();
}

// Takes no payment itself: it returns the ticket and table to rest and toggles the product panel.
// The text is set last, so refilling the ticket cannot replace it.
void P_Venta_ControlTiempo::PagarFactura(const QString& Devolver) {
    factura_->LLenarFactura(QStringLiteral("0"));
    mesa_ = QStringLiteral("0");
    AlternarPanelProductos();
    factura_->setTexto(Devolver);
}

void P_Venta_ControlTiempo::closeEvent(QCloseEvent* e) {
    // An invoice on the ticket keeps the screen open. The timer is stopped only below, so a
    // refused close leaves the refresh running.
    if (Número(factura_->IdFactura()) > 0) {
        plataforma::MsgBox(QStringLiteral("No se puede salir porque actualmente se está editando un documento"),
                           plataforma::Información, QStringLiteral("Salir"));
        e->ignore();
        return;
    }
    timer1_.stop();
    e->accept();
}

void RegistrarAbridoresTiempo() {
    baseria::RegistrarAbridor(QStringLiteral("P_Venta_ControlTiempo"), [](const QStringList&) {
        auto* p = new P_Venta_ControlTiempo();
        // A screen that was shown is deleted when it closes. One that never opened gets no close
        // event, so it is deleted by hand below. The opener does not wait for the screen and
        // answers an empty text.
        p->setAttribute(Qt::WA_DeleteOnClose);
        if (!p->AbrirPunto()) p->deleteLater();
        return QString();
    });
    baseria::RegistrarAbridor(QStringLiteral("SubIngresoTiempo"), [](const QStringList& a) {
        // QStringList::value gives an empty text for a missing argument, so an absent second one
        // becomes 0. RegistrarIngreso passes the order's code and "1", and reads the answer as a
        // product id.
        return SubIngresoTiempo::Modificar(a.value(0), static_cast<unsigned char>(a.value(1).toInt()));
    });
}

}  // namespace vendora
