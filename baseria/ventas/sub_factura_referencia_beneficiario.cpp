/*
 * Edits a sales invoice whose lines name a reference and a beneficiary. It stands directly on
 * MarcoDocumento and not on SubFactura, but borrows the basic invoice's box numbers, box builder
 * and amount calculation. Choosing a customer fills header boxes, several of them placed off the
 * window, and these then act as shared state: Importes reads the tax switch, AjustarTotales the
 * withholding and CREE figures, CambioColumna the price list and company, and CamposLíneaNueva the
 * discount. Whatever changes one of those boxes must therefore be followed by Recalcular.
 */
#include "baseria/ventas/sub_factura_referencia_beneficiario.h"

#include "basedatos/documentos/contabilizacion.h"
#include "baseria/abridores/registro_abridores.h"
#include "baseria/contactos/clientes_contactos.h"
#include "baseria/ventas/sub_factura.h"
#include "comun/conexion_compartida.h"
#include "comun/funciones_standar.h"
#include "comun/variables.h"
#include "lustrin/fuentes.h"
#include "plataforma/dialogos.h"
#include "telarin/barras/barrt.h"
#include "telarin/grid/grid_editable.h"
#include "telarin/textbox/textbox.h"

#include <QDate>
#include <QLabel>
#include <QToolButton>

namespace baseria::ventas {

using editores::CajaDocumento;
using editores::DescripciónEditor;
using editores::ImportesLínea;
using plataforma::Decimal;
using plataforma::Valor;
using EditorBeneficiario = SubFacturaReferenciaBeneficiario;

namespace {

// The date, due date, address, telephone and salesperson boxes are the sales invoice's (CajaFactura); its
// boxes are placed through the invoice's builder (CajaVenta).

const char* const kClientesBeneficiario =
    "IdCliente,Empresa,Dirección,Teléfono1,DíasFactura,AplicaRetención,IdRetención,IdVendedor,ListaPrecio,IdMoneda,"
    "Descuento,SWCree";
// Must keep the same twelve positions as the list above, with only field 1 different, because
// InformaciónCliente splits the answer of either customer box by index.
const char* const kClientesNitBeneficiario =
    "IdCliente,DocNúmero,Dirección,Teléfono1,DíasFactura,AplicaRetención,IdRetención,IdVendedor,ListaPrecio,IdMoneda,"
    "Descuento,SWCree";

DescripciónEditor DescripciónFacturaBeneficiario() {
    DescripciónEditor d;
    d.variación = {"SubFacturaReferenciaBeneficiario", "Facturas", "FacturasDetalles", "IdFactura", kCódigo, 0, 7, true, true,
                   1, ""};
    d.título = QStringLiteral("FACTURA DE VENTA");
    // Button 6 ("Borrar forma de pago") is never shown.
    d.botones = QStringLiteral(
        "0|0|0|0|0|0|1|0;|Grabar y salir|Agregar detalle de la factura|Borrar detalle de la factura|"
        "Agregar observación del producto|Configurar en centro de costos|Borrar forma de pago|Agregar Pasajero;||||||||");
    // Eight icons in the order of the eight buttons; 6 and 7 are the commands OperaciónPropia
    // claims.
    d.iconos = {IconoBarra::Salir,  IconoBarra::Grabar,    IconoBarra::Agregar, IconoBarra::BorrarDetalle,
                IconoBarra::Buscar, IconoBarra::Funciones, IconoBarra::Borrar,  IconoBarra::Domiciliario};
    d.ancho = 12600;
    d.alto = 9400;
    // Boxes placed at fuera lie outside the window: they hold values the calculations need without
    // showing them. The other four are the heights of the visible rows, 580 apart.
    const double fuera = -4000, f1 = 900, f2 = 1480, f3 = 2060, f4 = 2640;
    // The order is the numbering: the constants used with Txt are indexes into this list, so a box
    // inserted in the middle shifts every later one. IdCliente appears twice, as boxes 3 and 4, to
    // let the customer be found by name or by document number.
    d.cajas = {
        CajaVenta("CódigoFactura", "", fuera, fuera, 1200),
        CajaVenta("FechaFactura", "Fecha", 240, f1, 1400, 26),
        CajaVenta("FechaVencimiento", "Vence", 1760, f1, 1400, 26, 0, "", "", true),
        CajaVenta("IdCliente", "Cliente", 3280, f1, 4000, 0, 2, "ClientesConsulta", kClientesBeneficiario),
        CajaVenta("IdCliente", "NIT O C.C.", 7700, f1, 1900, 0, 2, "ClientesConsulta", kClientesNitBeneficiario),
        CajaVenta("DirecciónCliente", "Dirección", 240, f2, 3700),
        CajaVenta("TeléfonoCliente", "Teléfono", 4060, f2, 1700),
        CajaVenta("IdVendedor", "Vendedor", 5880, f2, 3300, 0, 2, "Contactosconsulta", "IdContacto,Nombre"),
        CajaVenta("AplicarIva", " I.V.A.", 6640, f2, 900, 0, 1),
        CajaVenta("AplicarRetención", "Aplicar retención", 9300, f2 + 240, 2000, 0, 1),
        CajaVenta("TipoRetención", "Concepto retención", 240, f3, 3700, 0, 2, "RetencionesConsulta", "IdRetención,Retención,Porcentaje,Base"),
        CajaVenta("Descuento", "Descuento", 4060, f3, 1700, 7),
        CajaVenta("IvaRetención", "", fuera, fuera, 1200, 7, 0, "", "", true),
        CajaVenta("Observaciones", "Observación", 5880, f3, 6480, 0, 2, "Facturas", "Observaciones,Observaciones"),
        CajaVenta("IdElaborado", "Empleado que elaboro la factura", 240, f4, 3700, 0, 2, "Empleados", "IdEmpleado,NombreEmpleado"),
        CajaVenta("Retención", "", fuera, fuera, 1200, 12),
        CajaVenta("BaseRetención", "", fuera, fuera, 1200, 7),
        CajaVenta("Numeración", "", fuera, fuera, 1600),
        CajaVenta("IdEmpresa", "", fuera, fuera, 2600, 0, 2, "EmpresasContables", "IdEmpresa,Nombre", true),
        CajaVenta("SWListaPrecioCliente", "", fuera, fuera, 2000, 0, 2, "ClientesListaPrecio", "Id,NombreLista", true),
        CajaVenta("CódigoRemisión", "Pedido", 9720, f1, 2640),
        CajaVenta("IdMoneda", "", fuera, fuera, 2000, 0, 2, "MonedasCambio", "Id,Moneda", true),
        CajaVenta("ValorTRM", "TRM", 4060, f4, 1700, 8, 0, "", "", true),
        CajaVenta("PorcentajeCree", "", fuera, fuera, 1200, 13),
        CajaVenta("SWCree", "RETE CREE", 10800, f2, 1300, 0, 1),
        CajaVenta("DescuentoCliente", "", fuera, fuera, 1200, 13),
        CajaVenta("IdFormaPago", "Forma de pago", 5880, f4, 2800, 0, 2, "ConFormaPago", "Id,FormaPago"),
        CajaVenta("PUC_Debito", "Debitese", 8800, f4, 3560, 0, 2, "PUC_Consulta", "Id,Cuenta,NombreCuenta"),
    };
    d.txtFecha = kFecha;
    d.txtEmpresa = EditorBeneficiario::kEmpresa;
    // The index of the Numeración box in the list above.
    d.txtNumeración = 17;
    d.cajasParte = {EditorBeneficiario::kCliente, EditorBeneficiario::kNit};
    d.parte = editores::InformaciónCliente(kDirección, kTeléfono);
    d.columnaAnulado = QStringLiteral("IdEstado");
    d.valorAnulado = 2;
    // The product is column 2, the number CambioColumna tests. The quantity has no column here,
    // yet Importes reads it from the line. The amounts come from PrecioUnidad, in pesos;
    // ValorDolares plays no part in them. Columns with % as their field are filled from the cells
    // Importes returns.
    d.columnas = QStringLiteral(
        "Referencia|Referencia|1100|2|0|0||||0|0|0||;"
        "Beneficiario|Beneficiario|2100|0|0|2|FacturasDetalles|Beneficiario,Beneficiario||0|0|0||;"
        "IdProducto|Descripción|2200|0|0|2|Productos|IdProducto,NombreProducto,PrecioVenta,IvaPorcentaje,"
        "PorcentajeComisión,SWFormulaSalida|Nota|0|0|0||ListaVentas=1;"
        "ValorDolares|VR. Dolares|1100|1|7|0||||0|0|0||;"
        "PrecioUnidad|VR. Pesos|1300|1|7|0||||0|0|0||;"
        "%|Descuento|950|1|2|0||||0|1|0||;"
        "%|I.V.A.|1000|1|2|0||||0|1|0||;"
        "ICO_Porcentaje|I.C.O.|650|1|12|0||||0|0|0||;"
        "%|Valor ICO|950|1|2|0||||0|1|0||;");
    // The order has to match the positions Importes fills and AjustarTotales indexes: gross first,
    // net fifth, consumption tax last.
    d.totales = {QStringLiteral("Venta bruta"), QStringLiteral("Descuento"),  QStringLiteral("Sub Total"),
                 QStringLiteral("I.V.A."),      QStringLiteral("TOTALES"),    QStringLiteral("Retención"),
                 QStringLiteral("Rete CREE"),   QStringLiteral("I.C.O.")};
    d.formatoTotales = 7;
    d.panel = {CajaVenta("Placa", "Placa del vehículo", 120, 120, 1800),
               CajaVenta("Klm", "Kilometraje", 2040, 120, 1400, 2),
               CajaVenta("IdTercero", "Tercero", 3560, 120, 3000, 0, 2, "ContactosConsulta", "IdContacto,Nombre"),
               CajaVenta("FechaVencimiento", "Fecha vencimiento", 120, 720, 1800, 26),
               CajaVenta("IdCentroCosto", "Centro de costos", 2040, 720, 4520, 0, 2, "Negocios", "IdNegocio,Referencia"),
               CajaVenta("SWCargarVehículo", "Cargar esta item a favor del vehículo", 120, 1320, 4000, 0, 1),
               CajaVenta("Nota", "Observación", 120, 1920, 6440)};
    return d;
}

const bool registradoBeneficiario = [] {
    RegistrarAbridor(QStringLiteral("SubFacturaReferenciaBeneficiario"), [](const QStringList& a) {
        return SubFacturaReferenciaBeneficiario::Modificar(a.value(0), a.value(1),
                                                           static_cast<unsigned char>(a.value(2).toInt()));
    });
    return true;
}();

// Text that is empty or not a number counts as zero, so a blank field in a list never stops the
// filling of a line or header.
Decimal DecimalDeBeneficiario(const QString& texto) {
    return Decimal::Leer(comun::ConvertirPunto(texto.trimmed())).value_or(Decimal());
}

}  // namespace

SubFacturaReferenciaBeneficiario::SubFacturaReferenciaBeneficiario(QWidget* padre)
    : MarcoDocumento(DescripciónFacturaBeneficiario(), padre) {
    UbicarTwips(LblCódigo, 12600 - 4340, 440, 4100, 420);
    // The company's name over the header.
    auto* empresa = new QLabel(this);
    // The object name is how Abrir finds this label again to write the company in it.
    empresa->setObjectName(QStringLiteral("LnkCampo"));
    empresa->setFont(lustrin::Fuente(QStringLiteral("Arial"), 12, true));
    UbicarTwips(empresa, 240, 440, 7000, 420);
    // The lines under the header; the two switches beside their totals.
    UbicarTwips(MS, 240, 3300, 12600 - 480, 8100 - 3300);
    // Widget positions are in pixels and UbicarTwips takes twips, 15 to the pixel: a total box at
    // x 200 puts its switch at 3000. The height 8360 lies below the grid, which ends at 8100.
    UbicarTwips(Txt[kAplicarIva], TxtTotales[Iva]->x() * 15.0, 8360, 1400, 260);
    UbicarTwips(Txt[kSwCree], TxtTotales[ReteCree]->x() * 15.0, 8360, 1600, 260);
    // Placed from the grid's geometry, so it has to come after the grid has been moved; it sits
    // inside the grid's lower right corner.
    if (FondoLínea)
        FondoLínea->move(MS->geometry().right() - FondoLínea->width() - 20, MS->geometry().bottom() - FondoLínea->height() - 24);
    auto* nuevo = new QToolButton(this);
    nuevo->setObjectName(QStringLiteral("Cmd0"));
    nuevo->setText(QStringLiteral("+"));
    nuevo->setToolTip(QStringLiteral("Crear nuevo cliente"));
    // Fits between the two customer boxes: the first ends at 3280 + 4000 = 7280, the button runs
    // from 7320 to 7650, and the next box starts at 7700.
    UbicarTwips(nuevo, 3280 + 4000 + 40, 900 + 255, 330, 300);
    QObject::connect(nuevo, &QToolButton::clicked, this, [this] { NuevoCliente(); });
}

QString SubFacturaReferenciaBeneficiario::Modificar(const QString& id, const QString& nuevo, unsigned char bloquear) {
    return editores::Modificar<SubFacturaReferenciaBeneficiario>(id, nuevo.trimmed() == QLatin1String("1") ? 1 : 0, bloquear);
}

// The frame opens first because the rest depends on it: the company box must be loaded before its
// printed value is copied to the label, and the read-only state settled before the new-customer
// button is shown or hidden.
void SubFacturaReferenciaBeneficiario::Abrir(const QString& idRegistro, unsigned char nuevo, unsigned char bloquear) {
    MarcoDocumento::Abrir(idRegistro, nuevo, bloquear);
    BarrT->MostraOcultarBoton(6, 1);
    if (auto* l = findChild<QLabel*>(QStringLiteral("LnkCampo"))) l->setText(Txt[kEmpresa]->DevolverValorImpreso().Texto());
    if (auto* b = findChild<QToolButton*>(QStringLiteral("Cmd0"))) b->setVisible(!SoloLectura());
}

Decimal SubFacturaReferenciaBeneficiario::Número(int caja) const { return Txt[std::size_t(caja)]->Text().Decimal(); }

// The line's worth as every reader counts it.
ImportesLínea SubFacturaReferenciaBeneficiario::Importes(int f) const {
    // Amounts are computed from the line's stored fields, not from the cells on screen. Discount
    // has two sources, a rate and a fixed amount, and both go to MontosVenta along with the two
    // tax rates and the invoice's tax switch.
    auto campo = [&](const char* c) { return CampoLínea(f, QString::fromUtf8(c)).Decimal(); };
    const MontosLíneaVenta m = MontosVenta(campo("PrecioUnidad"), campo("Cantidad"), campo("Descuento"), campo("ValorDescuento"),
                                           campo("IvaPorcentaje"), campo("ICO_Porcentaje"),
                                           Txt[kAplicarIva]->Text().Entero() == 1);
    ImportesLínea l;
    l.celdas = {{ColDescuento, m.descuento}, {ColIva, m.iva}, {ColIco, m.consumo}};
    // The zeros keep the places of sub-total, net, withholding and CREE, which AjustarTotales
    // works out from the sums.
    l.totales = {m.bruto, m.descuento, Decimal(), m.iva, Decimal(), Decimal(), Decimal(), m.consumo};
    return l;
}

// Two discounts meet here: t[Descuento] is the sum of the lines' discounts and lowers the
// sub-total, while box kDescuento is taken off after taxes. With gross 1000, line discounts 50,
// VAT 180.5 and 30 in the box, the sub-total is 950 and the net 950 + 180.5 − 30 = 1100.5.
// Withholding and CREE are worked out on the sub-total and do not lower the net.
void SubFacturaReferenciaBeneficiario::AjustarTotales(std::vector<Decimal>& t) const {
    const Decimal s = t[Bruto] - t[Descuento];
    t[SubTotal] = s;
    t[Neto] = s + t[Iva] + t[Consumo] - Número(kDescuento);
    // Withholding only strictly above its base.
    t[Retención] = basedatos::RetenciónVenta(Txt[kAplicarRetención]->Text().Entero() == 1, s, Número(kBaseRetención),
                                             plataforma::DecimalFino::DesdeValor(Txt[kRetención]->Text()));
    t[ReteCree] = Txt[kSwCree]->Text().Entero() == 1 ? Número(kPorcentajeCree) * s : Decimal();
}

void SubFacturaReferenciaBeneficiario::TrasRecalcular() { SombrearColumnasCalculadas(*MS); }

std::vector<std::pair<QString, Valor>> SubFacturaReferenciaBeneficiario::CamposLíneaNueva() const {
    // A new line takes the customer's discount, never a negative one.
    const Decimal d = Número(kDescuentoCliente);
    return {{QStringLiteral("Descuento"), Valor(d < Decimal() ? Decimal() : d)}};
}

// Uses the basic invoice's static check, so both editors lock on the same condition.
bool SubFacturaReferenciaBeneficiario::SóloLecturaForzada() { return SubFactura::EnviadaElectrónicamente(IdRegistro()); }

void SubFacturaReferenciaBeneficiario::CambioColumna(int fila, int columna, const QString& datos) {
    (void)fila;
    // Only the choice of a product sets other fields of the line.
    if (columna != 2) return;
    const QStringList p = datos.split(u'|');
    // Field 4 is the last one read, so a shorter answer leaves the line as it is.
    if (p.size() < 5) return;
    // The row is the grid's current record rather than the argument, the same row whose package
    // decides the price.
    const int f = MS->RegistroActual().toInt();
    const int empaque = int(CampoLínea(f, QStringLiteral("IdEmpaque")).Entero());
    // The price comes from the customer's price list, the line's package and the company, and not
    // from the PrecioVenta that the product list also returns.
    MS->Save_Fields(QStringLiteral("PrecioUnidad"),
                    Valor(DecimalDeBeneficiario(comun::PrecioVentaProducto(Valor(p[0].toLongLong()), int(Txt[kListaPrecio]->Text().Entero()),
                                                               empaque, int(Txt[kEmpresa]->Text().Entero())))));
    MS->Save_Fields(QStringLiteral("IvaPorcentaje"), Valor(DecimalDeBeneficiario(p[3])));
    MS->Save_Fields(QStringLiteral("ICO_Porcentaje"), Valor(ConsumoProducto(p[0].toLongLong())));
    MS->Save_Fields(QStringLiteral("PorcentajeComisión"), Valor(DecimalDeBeneficiario(p[4])));
}

// A choice arrives as the list's fields joined by bars. The totals are recomputed after a change
// of any box, since the switches, rates and discount all enter them.
void SubFacturaReferenciaBeneficiario::CambioEncabezado(int índice, const Valor& valor) {
    if (índice == kCliente || índice == kNit) InformaciónCliente(valor.TextoInvariante(), índice);
    if (índice == kTipoRetención) {
        const QStringList v = valor.TextoInvariante().split(u'|');
        // Choosing a concept also switches the withholding on. Its rate is field 2 and its minimum
        // base field 3 of the concept list.
        Txt[kAplicarRetención]->LlenarDatos(Valor(1), 0, 1);
        Txt[kRetención]->LlenarDatos(plataforma::DecimalFino::DesdeValor(Valor(v.value(2).trimmed())).ComoValor(), 0, 1);
        Txt[kBaseRetención]->LlenarDatos(Valor(DecimalDeBeneficiario(v.value(3))), 0, 1);
    }
    Recalcular();
}

// The customer's credit days, salesperson, price list, currency and its exchange
// rate, withholding, CREE switch and discount; every line takes the discount.
void SubFacturaReferenciaBeneficiario::InformaciónCliente(const QString& datos, int índice) {
    (void)índice;
    const QStringList c = datos.split(u'|');
    // A customer not found, or an answer without all twelve fields, changes nothing in the header
    // or the lines.
    if (c.value(0).trimmed() == QLatin1String("-1") || c.size() < 12) return;
    const QDate fecha = Txt[kFecha]->Text().Fecha();
    // The due date is the invoice date plus the credit days: 20 January with 30 days gives 19
    // February. Without a valid invoice date the box keeps its value.
    if (fecha.isValid()) Txt[kVence]->LlenarDatos(Valor(fecha.addDays(c[4].toInt())), 0, 1);
    Txt[kVendedor]->LlenarDatos(Valor(c[7].toLongLong()), 0, 1);
    Txt[kListaPrecio]->LlenarDatos(Valor(c[8].toLongLong()), 0, 1);
    Txt[kMoneda]->LlenarDatos(Valor(c[9].toLongLong()), 0, 1);
    // The exchange rate of the customer's currency; 0 when the currency has no rate.
    Decimal trm;
    try {
        plataforma::Registros r = comun::ConexiónCompartida()->Consultar(
            QStringLiteral("SELECT ValorCambio FROM MonedasCambio WHERE Id = ?"), {c[9].toLongLong()});
        if (!r.Fin()) trm = r.Campo(0).Decimal();
    } catch (const plataforma::ErrorBaseDatos&) {
    }
    Txt[kTRM]->LlenarDatos(Valor(trm), 0, 1);
    Txt[kAplicarRetención]->LlenarDatos(Valor(c[5].toInt()), 0, 1);
    // The customer's record holds only the concept's id, so its rate and base are looked up; if
    // the concept is missing or the query fails, both boxes get zero.
    if (c[5].toInt() == 1) {
        Txt[kTipoRetención]->LlenarDatos(Valor(c[6].toLongLong()), 0, 1);
        plataforma::DecimalFino porcentaje;
        Decimal base;
        try {
            plataforma::Registros r = comun::ConexiónCompartida()->Consultar(
                QStringLiteral("SELECT Porcentaje, Base FROM RetencionesConsulta WHERE IdRetención = ?"), {c[6].toLongLong()});
            if (!r.Fin()) porcentaje = plataforma::DecimalFino::DesdeValor(r.Campo(0)), base = r.Campo(1).Decimal();
        } catch (const plataforma::ErrorBaseDatos&) {
        }
        Txt[kRetención]->LlenarDatos(porcentaje.ComoValor(), 0, 1);
        Txt[kBaseRetención]->LlenarDatos(Valor(base), 0, 1);
    } else {
        // Clears the concept, rate and base so that nothing of the previous customer's withholding
        // remains.
        for (int k : {kTipoRetención, kRetención, kBaseRetención}) Txt[std::size_t(k)]->LlenarDatos(Valor(0), 0, 1);
    }
    Txt[kSwCree]->LlenarDatos(Valor(c[11].toInt()), 0, 1);
    // Set before the update below, which reads the discount back from this box.
    Txt[kDescuentoCliente]->LlenarDatos(Valor(DecimalDeBeneficiario(c[10])), 0, 1);
    // Pending edits have to be written first, because the grid is reloaded from the table
    // afterwards and would lose them. On a read-only invoice, or when that write fails, the lines
    // are left alone.
    if (SoloLectura() || !MS->GrabarRegistros()) return;
    try {
        // Replaces the discount rate on every line of the invoice, including rates typed by hand.
        // If it fails, the grid is not reloaded.
        comun::ConexiónCompartida()->Ejecutar(QStringLiteral("UPDATE FacturasDetalles SET Descuento = ? WHERE IdFactura = ?"),
                                             {Número(kDescuentoCliente), IdRegistro().toLongLong()});
    } catch (const plataforma::ErrorBaseDatos&) {
        return;
    }
    MS->LlenarGrid(QStringLiteral("SELECT * FROM FacturasDetalles WHERE IdFactura = ? ORDER BY Número"),
                   {IdRegistro().toLongLong()});
}

void SubFacturaReferenciaBeneficiario::NuevoCliente() {
    if (SoloLectura()) return;
    const long long id = NuevoContactoPorEditor();
    // An id of zero means no contact came back from the editor; a new contact must also pass
    // ValidarCliente before it enters the invoice.
    if (id == 0 || !ValidarCliente(QString::number(id))) return;
    Txt[kCliente]->LlenarDatos(Valor(id), 0, 1);
    Txt[kNit]->LlenarDatos(Valor(id), 0, 1);
    try {
        // Reads the same fields as the customer box's list, so the joined row can be handed to
        // InformaciónCliente as if the customer had been chosen there.
        plataforma::Registros k = comun::ConexiónCompartida()->Consultar(
            QStringLiteral("SELECT %1 FROM ClientesConsulta WHERE IdCliente = ?").arg(QString::fromUtf8(kClientesBeneficiario)), {id});
        if (k.Fin()) return;
        QStringList v;
        // A null becomes empty text rather than being skipped, which keeps the later fields in
        // their positions.
        for (int i = 0; i < k.CantidadCampos(); ++i) v << (k.Campo(i).EsNulo() ? QString() : k.Campo(i).TextoInvariante());
        // Address and telephone are filled here because InformaciónCliente does not touch them.
        Txt[kDirección]->LlenarDatos(k.Campo(2), 0, 1);
        Txt[kTeléfono]->LlenarDatos(k.Campo(3), 0, 1);
        InformaciónCliente(v.join(u'|'), kCliente);
    } catch (const plataforma::ErrorBaseDatos&) {
        return;
    }
    // InformaciónCliente was called directly, without the recomputation that CambioEncabezado
    // makes after it.
    Recalcular();
}

// Stores the new contact in the current line's IdPropietario. The row is noted before the contact
// editor opens, and is refreshed only once the line has been written.
void SubFacturaReferenciaBeneficiario::AgregarPasajero() {
    if (SoloLectura() || MS->CantidadRegistros() == 0) return;
    const int f = MS->RegistroActual().toInt();
    const long long id = NuevoContactoPorEditor();
    if (id == 0) return;
    MS->Save_Fields(QStringLiteral("IdPropietario"), Valor(id));
    if (!MS->GrabarRegistros()) return;
    MS->RefrescarFila(f, 1);
}

// Commands 6 and 7 are both claimed; 6 does nothing, and 7 is claimed even when no passenger was
// added.
bool SubFacturaReferenciaBeneficiario::OperaciónPropia(int índice) {
    if (índice == 7) {
        AgregarPasajero();
        return true;
    }
    return índice == 6;  // never shown
}

// Works on the caller's connection, and errors are not caught here, so a failed delete reaches the
// caller.
void SubFacturaReferenciaBeneficiario::BorrarExtras(plataforma::Conexión& c) {
    const long long id = IdRegistro().toLongLong();
    c.Ejecutar(QStringLiteral("DELETE FROM RetencionesDocumentos WHERE IdFactura = ?"), {id});
    c.Ejecutar(QStringLiteral("DELETE FROM Facturas_Formas_Pagos WHERE IdFactura = ?"), {id});
    // A discount row can point to the invoice through either column, so both are matched with the
    // same id.
    c.Ejecutar(QStringLiteral("DELETE FROM FacturasDescuentos WHERE IdFactura_Global = ? OR IdFactura = ?"), {id, id});
}

}  // namespace baseria::ventas
