/*
 * Builds the sized sales invoice by altering the basic invoice's description and adding a second
 * grid of instalments that shares the invoice's id and its net. A product or customer choice
 * arrives as one text split by "|", so the field lists in the description and the positions read
 * in the change handlers must move together. Recalculated totals flow into the instalment
 * balances, while instalment rows go straight to their table under the invoice's id. Opening must
 * run the frame first, because filling and locking the instalments need its record id and
 * read-only state. Before saving, the stored instalments are compared with the net in memory.
 */
#include "baseria/ventas/sub_factura_talla_referencia.h"

#include "baseria/abridores/registro_abridores.h"
#include "comun/conexion_compartida.h"
#include "lustrin/fuentes.h"
#include "lustrin/medidas.h"
#include "plataforma/dialogos.h"
#include "telarin/barras/barrt.h"
#include "telarin/grid/filas_editables.h"
#include "telarin/grid/grid_editable.h"
#include "telarin/textbox/textbox.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>

namespace baseria::ventas {

using editores::DescripciónEditor;
using editores::ImportesLínea;
using plataforma::Decimal;
using plataforma::Valor;
using plataforma::Valores;

namespace {

// Both customer boxes put two fields of their own before this list, so Dirección is position 2,
// DíasFactura 4, IdMoneda 9 and SWCree 11, twelve pieces in all. The constructor's camposCliente_
// and the currency read in CambioEncabezado depend on these positions: inserting a field in the
// middle shifts them.
const char* const kClientesTalla =
    "Dirección,Teléfono1,DíasFactura,AplicaRetención,IdRetención,IdVendedor,ListaPrecio,IdMoneda,Descuento,SWCree";

// Room under the lines for the instalment grid and its caption (twips).
constexpr double kAltoPagos = 1900;
// Zero-based position of Saldo in kColumnasPagos; it must follow any change in the order of those
// columns.
constexpr int kColSaldoPago = 3;

// The "%" column is bound to no field of the table: SaldosPagos writes its text. ValorCuota is
// also looked up by name when adding up, so renaming it here is not enough.
const QString kColumnasPagos = QStringLiteral(
    "Cuota|Cuota|600|1|1|0||||0|0|0||;"
    "ValorCuota|Valor Cuota|1300|1|2|0||||0|0|0||;"
    "FechaVence|Fecha Vence|1400|2|26|0||||0|0|0||;"
    "%|Saldo|1200|1|2|0||||0|1|0||;");

// The order by Id also decides the balances, since each row's balance is taken after the rows
// above it.
const QString kSqlPagos = QStringLiteral("SELECT * FROM Facturas_Formas_Pagos WHERE IdFactura = ? ORDER BY Id");

// Starts from the basic invoice's description and changes only what differs, so whatever is not
// assigned here keeps the basic invoice's value.
DescripciónEditor DescripciónTallaReferencia() {
    DescripciónEditor d = DescripciónFactura();
    // No date check on changing the date (saving still refuses a closed month).
    d.variación = {"SubFacturaTallaReferencia", "Facturas", "FacturasDetalles", "IdFactura", kCódigo, 0, 6, true, false, 1, ""};
    // Flags, captions and icons run in command order from 0. The first caption is empty and
    // "Borrar forma de pago" is command 6, the number used by OperaciónPropia and by the calls
    // that show or hide it.
    d.botones = QStringLiteral("0|0|0|0|0|0|1;|Grabar y salir|Agregar detalle de la factura|Borrar detalle de la factura|"
                               "Agregar observación del producto|Configurar en centro de costos|Borrar forma de pago;||||||");
    d.iconos = {IconoBarra::Salir,  IconoBarra::Grabar,    IconoBarra::Agregar, IconoBarra::BorrarDetalle,
                IconoBarra::Buscar, IconoBarra::Funciones, IconoBarra::Borrar};
    d.alto = 10400;
    d.cajas[kVence].bloqueada = true;
    // The customer and NIT boxes differ only in their second field, which lets one handler read
    // the answer of either with the same positions.
    d.cajas[kCliente].campos = QStringLiteral("IdCliente,Empresa,") + QString::fromUtf8(kClientesTalla);
    d.cajas[kNit].campos = QStringLiteral("IdCliente,DocNúmero,") + QString::fromUtf8(kClientesTalla);
    d.cajas[kNit].rótulo = QStringLiteral("NIT O C.C.");
    d.cajas[kVendedor].origen = QStringLiteral("Empleados");
    d.cajas[kVendedor].campos = QStringLiteral("IdEmpleado,NombreEmpleado");
    d.cajas[kAplicarIva].rótulo = QStringLiteral(" I.V.A.");
    d.cajas[kTipoRetención].rótulo = QStringLiteral("Concepto retención");
    d.cajas[kIvaRetención].rótulo = QStringLiteral("RETE IVA");
    d.cajas[kIvaRetención].bloqueada = true;
    d.cajas[kDespachado].rótulo = QStringLiteral("Despachado");
    d.cajas[kDespachado].origen = QStringLiteral("Empleados");
    d.cajas[kDespachado].campos = QStringLiteral("IdEmpleado,NombreEmpleado");
    d.cajas[kElaborado].rótulo = QStringLiteral("Empleado que elaboro la factura");
    d.cajas[kEmpresa].bloqueada = true;
    d.cajas[kListaPrecio].bloqueada = true;
    // No remark and no debit account: the order, the currency and its rate.
    d.cajas.resize(kObservaciones);
    // These three must be added in this order right after the cut: they take positions 23, 24 and
    // 25, which kPedido, kMoneda and kTRM name.
    d.cajas.push_back(CajaVenta("CódigoRemisión", "Pedido", 240, 3020, 1700));
    d.cajas.push_back(CajaVenta("IdMoneda", "Moneda", 2060, 3020, 2600, 0, 2, "MonedasCambio", "Id,Moneda", true));
    d.cajas.push_back(CajaVenta("ValorTRM", "TRM", 4780, 3020, 1500, 8, 0, "", "", true));
    // The order must match the Columna enum. The product's eight fields come back as pieces 0 to 7
    // in CambioColumna: VAT is 3, commission 4 and cost 7. The "%" columns have no field behind
    // them and show computed amounts.
    d.columnas = QStringLiteral(
        "Referencia|Referencia|900|2|0|0||||0|0|0||;"
        "Talla|Talla|700|2|0|0||||0|0|0||;"
        "IdProducto|Descripción|1800|0|0|2|Productos|IdProducto,NombreProducto,PrecioVenta,IvaPorcentaje,"
        "PorcentajeComisión,SWFormulaSalida,LlevarSaldo,PrecioCosto|Nota|0|0|0||ListaVentas=1;"
        "Cantidad|Cantidad|750|1|2|0||||0|0|0||;"
        "PrecioUnidad|Precio Unidad|1150|1|7|0||||0|0|0||;"
        "IvaPorcentaje|I.V.A.|700|1|12|0||||0|0|0||;"
        "Descuento|DTO|850|1|13|0||||0|0|0||;"
        "%|Total|1100|1|7|0||||0|1|0||;"
        "%|TotalIva|1000|1|2|0||||0|1|0||;"
        "%|Descuento|1000|1|2|0||||0|1|0||;"
        "ICO_Porcentaje|I.C.O.|650|1|12|0||||0|0|0||;"
        "%|Valor ICO|950|1|2|0||||0|1|0||;");
    d.totales = {QStringLiteral("Venta bruta"), QStringLiteral("Descuento"), QStringLiteral("Sub Total"), QStringLiteral("I.V.A."),
                 QStringLiteral("TOTALES"),     QStringLiteral("Retención"), QStringLiteral("Rete CREE"), QStringLiteral("I.C.O.")};
    d.panel = {CajaVenta("Placa", "Placa del vehículo", 120, 120, 1800),
               CajaVenta("Klm", "Kilometraje", 2040, 120, 1400, 2),
               CajaVenta("IdPropietario", "Propietario", 3560, 120, 3000, 0, 2, "PropietariosEncabezado", "Id,NombrePropietario"),
               CajaVenta("FechaVencimiento", "Fecha vencimiento", 120, 720, 1800, 26),
               CajaVenta("IdCentroCosto", "Centro de costos", 2040, 720, 4520, 0, 2, "Negocios", "IdNegocio,Referencia"),
               CajaVenta("SWCargarVehículo", "Cargar esta item a favor del vehículo", 120, 1320, 4000, 0, 1)};
    d.títuloPanel = QStringLiteral("CONFIGURACIÓN AVANZADA DEL DETALLE DE LA VENTA");
    d.botonesPanel = QStringLiteral("0;Cerrar y grabar la configuración;");
    d.iconosPanel = {IconoBarra::Grabar};
    // The instalments are written as they are edited: discarding undoes this
    // opening's own writes of them.
    d.filasDocumento = {{QStringLiteral("Facturas_Formas_Pagos"), QStringLiteral("IdFactura = ?")}};
    return d;
}

// Runs during static initialisation, and the constant exists only to trigger the registration.
// QStringList::value gives an empty text for a missing argument, so an opener called with the id
// alone gets new flag 0 and lock flag 0.
const bool registradoTallaReferencia = [] {
    RegistrarAbridor(QStringLiteral("SubFacturaTallaReferencia"), [](const QStringList& a) {
        return SubFacturaTallaReferencia::Modificar(a.value(0), a.value(1), static_cast<unsigned char>(a.value(2).toInt()));
    });
    return true;
}();

}  // namespace

SubFacturaTallaReferencia::SubFacturaTallaReferencia(QWidget* padre) : SubFactura(DescripciónTallaReferencia(), padre) {
    // Positions inside the customer's answer, not box numbers: 4 is DíasFactura, 5
    // AplicaRetención, 6 IdRetención, 10 Descuento, 11 SWCree, 7 IdVendedor and 8 ListaPrecio.
    camposCliente_ = {4, 5, 6, 10, 11, 7, 8};
    // The instalments under the lines, left of the totals' width.
    const QRect g = MS->geometry();
    // The lines grid gives up this height at its bottom. The rectangle taken before the shrink
    // still marks the old bottom edge, and the caption and the instalment grid are placed from it.
    const int alto = lustrin::TwipsAPíxeles(kAltoPagos);
    MS->setGeometry(g.x(), g.y(), g.width(), g.height() - alto);
    auto* rótulo = new QLabel(QStringLiteral("Formas de pago"), this);
    rótulo->setFont(lustrin::Fuente(QStringLiteral("Arial"), 8, true));
    rótulo->setGeometry(g.x(), g.bottom() - alto + lustrin::TwipsAPíxeles(80), lustrin::TwipsAPíxeles(3000),
                        lustrin::TwipsAPíxeles(240));
    MsPagos = new telarin::GridEditable(this);
    MsPagos->setObjectName(QStringLiteral("MsPagos"));
    // In twips, the caption starts 80 down and is 240 high, then comes a gap of 40, so the grid
    // starts about 360 down. Its height is 1900 − 420 = 1480, which ends near 1840, inside the
    // room of 1900.
    MsPagos->setGeometry(g.x(), rótulo->geometry().bottom() + lustrin::TwipsAPíxeles(40), lustrin::TwipsAPíxeles(5000),
                         alto - lustrin::TwipsAPíxeles(420));
    MsPagos->setConexionTabla(QStringLiteral("Facturas_Formas_Pagos"));
    MsPagos->setNuevo_Ultimo(1);
    MsPagos->GuardarPropiedades(kColumnasPagos);
    // The insert goes through AnotarEscrituras so that it counts among this opening's writes,
    // which discarding undoes.
    QObject::connect(MsPagos, &telarin::GridEditable::NuevoRegistro, this, [this] { AnotarEscrituras([this] { NuevoPago(); }); });
    QObject::connect(MsPagos, &telarin::GridEditable::FinalizoLlenado, this, [this] { SaldosPagos(); });
    QObject::connect(MsPagos, &telarin::GridEditable::CambioColumna, this, [this](int, int, const QString&) { SaldosPagos(); });
    // Command 6 belongs to the instalment grid: shown while it has the focus.
    foco_ = QObject::connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* ahora) {
        // The signal covers the whole application: a null widget means that no widget of it has
        // the focus, and widgets outside this editor do not concern it.
        if (!ahora || Cerrada() || !isAncestorOf(ahora)) return;
        // Focus on the button bar changes nothing. Otherwise, clicking command 6 could hide the
        // button before it acts on the instalment.
        if (ahora == MsPagos || MsPagos->isAncestorOf(ahora)) PagosEnfocados();
        else if (ahora != BarrT && !BarrT->isAncestorOf(ahora)) OtroEnfocado();
    });
}

// The focus moves while the widgets go: no longer this editor's business.
SubFacturaTallaReferencia::~SubFacturaTallaReferencia() { QObject::disconnect(foco_); }

// Only "1", spaces aside, opens as new; any other text, the empty one included, opens an existing
// invoice.
QString SubFacturaTallaReferencia::Modificar(const QString& id, const QString& nuevo, unsigned char bloquear) {
    return editores::Modificar<SubFacturaTallaReferencia>(id, nuevo.trimmed() == QLatin1String("1") ? 1 : 0, bloquear);
}

void SubFacturaTallaReferencia::Abrir(const QString& idRegistro, unsigned char nuevo, unsigned char bloquear) {
    // Must come first: the lines below use the record id and the read-only state of this opening.
    // Command 6 starts hidden, whatever the last focus was.
    MarcoDocumento::Abrir(idRegistro, nuevo, bloquear);
    LlenarPagos();
    MsPagos->setLockGrid(SoloLectura() ? 1 : 0);
    BarrT->MostraOcultarBoton(6, 1);
}

void SubFacturaTallaReferencia::LlenarPagos() { MsPagos->LlenarGrid(kSqlPagos, {IdRegistro().toLongLong()}); }

// Adds the rows held by the grid, not those of the table. Without records, or without the
// ValorCuota field, the sum is 0.
Decimal SubFacturaTallaReferencia::TotalCuotas() const {
    Decimal suma;
    if (const telarin::FilasEditables* r = MsPagos->Registros()) {
        const int valor = r->ÍndiceCampo(QStringLiteral("ValorCuota"));
        for (int f = 0; valor >= 0 && f < r->CantidadRegistros(); ++f) suma += r->ValorEn(f, valor).Decimal();
    }
    return suma;
}

// What is left of the net after each instalment.
void SubFacturaTallaReferencia::SaldosPagos() {
    const telarin::FilasEditables* r = MsPagos ? MsPagos->Registros() : nullptr;
    // A recalculation can arrive before the grid has records or the totals reach the net; there is
    // nothing to show then.
    if (!r || Totales().size() <= std::size_t(Neto)) return;
    const int valor = r->ÍndiceCampo(QStringLiteral("ValorCuota"));
    if (valor < 0) return;
    Decimal resta = Totales()[Neto];
    // With a net of 1000 and instalments of 400 and 350, the rows show 600 and 250. A further 300
    // shows -50, so a negative balance means that the instalments exceed the net.
    for (int f = 0; f < r->CantidadRegistros(); ++f) {
        resta -= r->ValorEn(f, valor).Decimal();
        // A cell the grid does not have is skipped, and the running balance still goes on to the
        // next rows.
        try {
            MsPagos->GrabarCelda(f, kColSaldoPago, resta.Texto().replace(u'.', plataforma::SeparadorDecimal()));
        } catch (const std::out_of_range&) {
        }
    }
}

void SubFacturaTallaReferencia::TrasRecalcular() {
    // The basic invoice's step comes first; the balances are then redone because a changed line or
    // header can move the net without any instalment being touched.
    SubFactura::TrasRecalcular();
    SaldosPagos();
}

void SubFacturaTallaReferencia::PagosEnfocados() {
    // A locked or closed editor neither gains a row nor shows the delete command, even though its
    // instalment grid can still take the focus.
    if (SoloLectura() || Cerrada()) return;
    if (MsPagos->CantidadRegistros() == 0) NuevoPago();
    BarrT->MostraOcultarBoton(6, 0);
}

void SubFacturaTallaReferencia::OtroEnfocado() { BarrT->MostraOcultarBoton(6, 1); }

void SubFacturaTallaReferencia::NuevoPago() {
    // Called outside a recording, it starts one and calls itself inside it; the second pass finds
    // Anotando() true and goes on. PagosEnfocados can therefore call it directly.
    if (!Anotando()) return AnotarEscrituras([&] { NuevoPago(); });
    // Edits still pending in the grid are stored before another row is added; if they cannot be
    // stored, no row is inserted.
    if (SoloLectura() || Cerrada() || !MsPagos->GrabarRegistros()) return;
    try {
        // Only the link to the invoice is written. Number, amount and date are left to the table's
        // defaults until they are typed.
        comun::ConexiónCompartida()->InsertarDevolviendoId(QStringLiteral("INSERT INTO Facturas_Formas_Pagos (IdFactura) VALUES (?)"),
                                                           {IdRegistro().toLongLong()}, QStringLiteral("Id"));
    } catch (const plataforma::ErrorBaseDatos& e) {
        plataforma::MsgBox(e.Mensaje(), plataforma::Crítico, Descripción().título);
        return;
    }
    // Rows count from 0, so the count before the refresh is the position of the new row: with two
    // instalments, the third is row 2.
    MsPagos->RefrescarFila(MsPagos->CantidadRegistros(), -1);
}

// The current instalment goes without asking; the focus returns to the lines.
void SubFacturaTallaReferencia::BorrarPago() {
    if (SoloLectura() || Cerrada()) return;
    const telarin::FilasEditables* r = MsPagos->Registros();
    const int fila = MsPagos->RegistroActual().toInt();
    if (!r || fila < 0 || fila >= r->CantidadRegistros()) return;
    // The id is taken before the focus moves, since leaving the grid may change its current row or
    // its records.
    const Valor id = r->ValorEn(fila, r->ÍndiceCampo(QStringLiteral("Id")));
    txtDummis->setFocus();
    try {
        comun::ConexiónCompartida()->Ejecutar(QStringLiteral("DELETE FROM Facturas_Formas_Pagos WHERE Id = ?"), {id});
    } catch (const plataforma::ErrorBaseDatos& e) {
        plataforma::MsgBox(e.Mensaje(), plataforma::Crítico, Descripción().título);
        return;
    }
    // Edits still pending are dropped before the refill, as they may belong to the row just
    // deleted.
    if (MsPagos->Registros()) MsPagos->Registros()->CancelarCambios();
    LlenarPagos();
    OtroEnfocado();
}

// True tells the caller that the command was dealt with here, even when there was no instalment to
// delete; other commands get false.
bool SubFacturaTallaReferencia::OperaciónPropia(int índice) {
    if (índice != 6) return false;
    BorrarPago();
    return true;
}

ImportesLínea SubFacturaTallaReferencia::Importes(int fila) const {
    // The amounts come from the basic invoice's calculation; this only places them in this grid's
    // columns, whose positions differ because of the reference and the size.
    return ImportesEnColumnas(SubFactura::Importes(fila), ColTotal, ColTotalIva, ColDescuento, ColIco);
}

void SubFacturaTallaReferencia::CambioColumna(int fila, int columna, const QString& datos) {
    if (columna == ColProducto) {
        const QStringList c = datos.split(u'|');
        // An incomplete answer, an empty product or "-1" leaves the line's price and rates as they
        // were.
        if (c.size() < 8 || c[0].trimmed().isEmpty() || c[0].trimmed() == QLatin1String("-1")) return;
        const Decimal iva = NúmeroVenta(c[3]).value_or(Decimal());
        // The consumption tax is not among the product's eight fields, so it is looked up by
        // product id. It is needed before the price, because the price call takes a tax rate
        // worked out from VAT and consumption tax together.
        const Decimal consumo = ConsumoProducto(c[0].toLongLong());
        // Prices common to every company: the price function gets company 0.
        const Decimal precio = PrecioVentaLínea(c[0].toLongLong(), int(Txt[kListaPrecio]->Text().Entero()),
                                                int(CampoLínea(fila, QStringLiteral("IdEmpaque")).Entero()), 0,
                                                TasaImpuestoVenta(iva, consumo));
        // Saved by field name, not by column: commission and purchase cost below have no column in
        // this grid but still belong to the line.
        MS->Save_Fields(QStringLiteral("PrecioUnidad"), Valor(precio));
        MS->Save_Fields(QStringLiteral("IvaPorcentaje"), Valor(iva));
        MS->Save_Fields(QStringLiteral("ICO_Porcentaje"), Valor(consumo));
        // Commission and cost from the product's named fields.
        MS->Save_Fields(QStringLiteral("PorcentajeComisión"), Valor(NúmeroVenta(c[4]).value_or(Decimal())));
        MS->Save_Fields(QStringLiteral("PrecioCompra"), Valor(NúmeroVenta(c[7]).value_or(Decimal())));
    } else if (columna == ColPrecio) {
        PrecioTecleado(fila);
    }
}

void SubFacturaTallaReferencia::CambioEncabezado(int índice, const Valor& valor) {
    // The basic invoice handles every header change first; only a customer chosen by name or by
    // NIT goes on to the currency.
    SubFactura::CambioEncabezado(índice, valor);
    if (índice != kCliente && índice != kNit) return;
    const QStringList c = valor.TextoInvariante().split(u'|');
    if (c.size() < 12 || c[0].trimmed() == QLatin1String("-1")) return;
    MonedaCliente(c[9].trimmed());
}

// The customer's currency and its exchange rate; a currency without a rate
// leaves the rate at 0, and says so.
void SubFacturaTallaReferencia::MonedaCliente(const QString& moneda) {
    // Text that is not a number gives 0, and then the invoice is left with a null currency and a
    // rate of 0.
    const long long id = moneda.toLongLong();
    // The currency and the rate are stored together, or the rate would belong to no currency.
    Txt[kMoneda]->LlenarDatos(id > 0 ? Valor(id) : Valor::Nulo(), 0, 1);
    Decimal tasa;
    bool hay = false;
    if (id > 0) {
        try {
            plataforma::Registros r = comun::ConexiónCompartida()->Consultar(
                QStringLiteral("SELECT TasaCambio FROM MonedasCambio WHERE Id = ?"), {id});
            // Only a rate above zero counts. A missing currency row, a null, a zero or a negative
            // rate all leave the rate at 0.
            if (!r.Fin() && !r.Campo(0).EsNulo() && r.Campo(0).Decimal() > Decimal()) {
                tasa = r.Campo(0).Decimal();
                hay = true;
            }
        } catch (const plataforma::ErrorBaseDatos&) {
        }
    }
    // Written in every case, so that the rate of a previously chosen customer does not stay beside
    // the new currency.
    Txt[kTRM]->LlenarDatos(Valor(tasa), 0, 1);
    if (id > 0 && !hay)
        plataforma::MsgBox(QStringLiteral("La moneda del cliente no tiene tasa de cambio registrada: la TRM queda en 0"),
                           plataforma::Información, QStringLiteral("Moneda"));
}

// Instalments that do not add up to the net are refused; none at all is fine.
void SubFacturaTallaReferencia::RevisarAntesDeGrabar(plataforma::Conexión& c) {
    // The check below reads the table, so an amount still being edited must reach it first, or the
    // sum would be the old one.
    if (!MsPagos->GrabarRegistros())
        throw plataforma::ErrorBaseDatos(plataforma::CategoríaError::Otro, QStringLiteral("No se pudieron grabar las formas de pago."));
    // With no instalments COALESCE turns the null sum into 0, so there is always one row with a
    // number to read.
    const Decimal suma =
        c.Consultar(QStringLiteral("SELECT COALESCE(SUM(ValorCuota), 0) FROM Facturas_Formas_Pagos WHERE IdFactura = ?"),
                    {IdRegistro().toLongLong()})
            .Campo(0)
            .Decimal()
            .Redondear(2);
    // Both sides are rounded to two decimals before comparing: a net of 100000.004 matches
    // instalments of 100000.00. Three of 33333.33 add up to 99999.99 and are refused, so the last
    // one must carry the missing cent.
    const Decimal neto = Totales()[Neto].Redondear(2);
    // A sum of 0 passes whatever the net is, which also covers instalment rows that exist but have
    // no amount yet, such as the one added on focus.
    if (suma == Decimal() || suma == neto) return;
    throw plataforma::ErrorBaseDatos(plataforma::CategoríaError::Otro,
                                     QStringLiteral("Las cuotas suman %1 y el neto de la factura es %2: corrija las cuotas antes de grabar.")
                                         .arg(suma.Texto(), neto.Texto()));
}

}  // namespace baseria::ventas
