/*
 * Builds the editor of an electronic customer return note on top of SubNotaElectrónica. The
 * description function lays out boxes, bars and columns, ClaseCliente names the keys and columns
 * the base works with, and the constructor hands both over. Opening the note, choosing a customer
 * and changing the company lead to FiltrarFacturas, which narrows the invoice list and has
 * ExplicarFacturas say why it is empty. The order of the boxes in the description and the Caja
 * enumeration form one agreement, because Txt is read by those positions.
 */
#include "baseria/notas/sub_notas_clientes_elect.h"
#include "baseria/editores/codigo_tecleado.h"

#include "baseria/abridores/registro_abridores.h"
#include "baseria/notas/sub_nota.h"
#include "comun/conexion_compartida.h"
#include "comun/variables.h"
#include "plataforma/configuracion.h"
#include "telarin/textbox/textbox.h"
#include "telarin/textbox/orden_lista.h"

#include <QLabel>
#include <algorithm>

namespace baseria::notas {

using editores::CajaEditor;
using editores::DescripciónEditor;
using plataforma::Valor;

namespace {

// Exists for its side effect: the lambda runs during static initialisation and registers the
// opener, so the editor can be opened by name without other code naming this class.
const bool registradoNotasClientesElect = [] {
    RegistrarAbridor(QStringLiteral("SubNotasClientes_Elect"), [](const QStringList& a) {
        // QStringList::value gives an empty string for a missing argument, so a short list is
        // accepted: an absent third argument becomes lock flag 0.
        return SubNotasClientes_Elect::Modificar(a.value(0), a.value(1), static_cast<unsigned char>(a.value(2).toInt()));
    });
    return true;
}();

// The two lists differ in their second field, the company name here and the document number below.
// Both boxes store the same IdCliente, so a customer can be found by either.
const char* const kClientes = "IdCliente,Empresa,Dirección,Teléfono1,DíasFactura,AplicaRetención,IdRetención,IdVendedor";
const char* const kClientesNit = "IdCliente,DocNúmero,Dirección,Teléfono1,DíasFactura,AplicaRetención,IdRetención,IdVendedor";

// Gathers what tells a customer note apart from a supplier note for the shared base: the key
// columns, the serial kind, the toolbar positions and the document the lines come from.
ClaseNotaElectrónica ClaseCliente() {
    using N = SubNotasClientes_Elect;
    ClaseNotaElectrónica k;
    k.claveRetención = QStringLiteral("IdNotaC");
    k.claveDescuentoGlobal = QStringLiteral("IdNotaDebito");
    k.claveDescuentoLínea = QStringLiteral("IdDetalleNotaDebito");
    k.columnaSerial = QStringLiteral("IdNotaDébitoDetalle");
    // Customer notes use kind 3 and supplier notes kind 4, so the two do not mix their serials.
    k.tipoSerial = 3;
    k.descuentoLínea = QStringLiteral("Desc_NDetalleCliente");
    k.descuentoGlobal = QStringLiteral("Desc_GlobalNClientes");
    // The posting reads the value column; the note's own box shows Retención.
    k.columnasRetención = {QStringLiteral("Retención"), QStringLiteral("ValorRetención")};
    k.serialesAlElegir = true;
    // ExplicarFacturas finds the heading by this exact text to keep its message clear of it. A
    // change here has to be made there too.
    k.rótuloCódigo = QStringLiteral("CONSECUTIVO");
    // Toolbar positions counted from 0 in d.botones: 8 is "Llenar seriales" and 9, below, is "Ver
    // movimiento contable". Inserting a button before them shifts both numbers.
    k.comandoSeriales = 8;
    k.comandoContable = 9;
    FijarCajasNota<N>(k, N::kFactura);
    // A customer note takes its lines from an invoice, so the origin is FacturasDetalles looked up
    // by IdFactura.
    k.detallesOrigen = QStringLiteral("FacturasDetalles");
    k.claveOrigen = QStringLiteral("IdFactura");
    k.nombreOrigen = QStringLiteral("la factura");
    return k;
}

}  // namespace

// Describes the whole form as data, before any widget exists. The positions stored in it, such as
// txtFecha, count the entries of d.cajas from 0.
DescripciónEditor DescripciónNotasClientesElectrónicas() {
    DescripciónEditor d;
    // The result is dereferenced at once, so this name must be known to VariaciónDe. It is the
    // same name the opener is registered under.
    d.variación = *editores::VariaciónDe(QStringLiteral("SubNotasClientes_Elect"));
    d.título = QStringLiteral("NOTA DEVOLUCIÓN CLIENTE ELECTRÓNICO");
    // Ten buttons, in the same order as the ten icons below. Adding or removing one means changing
    // both lists and the command positions in ClaseCliente.
    d.botones = QStringLiteral(
        "0|0|0|0|0|0|0|0|0|0;Salir|Grabar y salir|Agregar Item de factura|Borrar Items de la factura|"
        "Agregar observación del producto|Configuración detallada del Items|Descuento de Items|Ver forma de pago|"
        "Llenar seriales|Ver movimiento contable;|||||||||");
    d.iconos = {IconoBarra::Salir,     IconoBarra::Grabar, IconoBarra::Agregar,  IconoBarra::BorrarDetalle,
                IconoBarra::Buscar,    IconoBarra::Funciones, IconoBarra::Precio, IconoBarra::Imprimir,
                IconoBarra::Serial,    IconoBarra::Producto};
    d.ancho = 14400;
    d.alto = 10400;
    // Boxes placed at fuera lie outside the visible form but still carry their column. f1 to f3
    // are the header rows, and abajo is the totals row: 10400 - 700 = 9700.
    const double fuera = -4000, f1 = 900, f2 = 1480, f3 = 2060, abajo = d.alto - 700;
    // The order must match the Caja enumeration: IdFactura, the third entry, is kFactura = 2, and
    // SubTotalBaseImpuestos, the last, is kBaseImpuestos = 22. A box inserted in the middle moves
    // every later position.
    d.cajas = {
        CajaEditor("CódigoNota", "", fuera, fuera, 1600),
        CajaEditor("Fecha", "Fecha", 240, f1, 1400, 26),
        CajaEditor("IdFactura", "No Factura", 1760, f1, 1700, 0, 2, "FacturaElectronica", "IdFactura,CodigoPrefijo"),
        CajaEditor("IdCliente", "Cliente", 3580, f1, 3800, 0, 2, "ClientesConsulta", kClientes),
        CajaEditor("IdCliente", "NIT O C.C.", 7500, f1, 1800, 0, 2, "ClientesConsulta", kClientesNit),
        CajaEditor("Dirección", "Dirección", 240, f2, 3500),
        CajaEditor("Teléfono", "Teléfono", 3860, f2, 1700),
        CajaEditor("IdVendedor", "Vendedor", 5680, f2, 3620, 0, 2, "Empleados", "IdEmpleado,NombreEmpleado"),
        CajaEditor("FacturarIVA", "Factura I.V.A.", 9420, f1, 1900, 0, 1),
        CajaEditor("Retención", "Total retenciones", 11560, d.alto - 3400 + 320, 1800, 7, 0, "", "", true),
        CajaEditor("SubTotalBruto", "Venta bruta", 240, abajo, 1700, 7, 0, "", "", true),
        CajaEditor("IdElaborado", "Elaborado", 9420, f2, 2720, 0, 2, "Empleados", "IdEmpleado,NombreEmpleado"),
        CajaEditor("Numeración", "", fuera, fuera, 1600, 0, 0, "", "", true),
        CajaEditor("IdEmpresa", "Empresa", 240, f3, 3000, 0, 2, "EmpresasContables", "IdEmpresa,Nombre"),
        CajaEditor("Des_Antes_Impuestos", "Descuento en Items", 2060, abajo, 1700, 7, 0, "", "", true),
        CajaEditor("ValorImpuesto", "Impuestos", 3880, abajo, 1700, 7, 0, "", "", true),
        CajaEditor("Observación", "Observación", 9920, f3, 4240),
        CajaEditor("PUC_credito", "Acreditese", 3360, f3, 3400, 0, 2, "PUC_Consulta", "Id,Cuenta,NombreCuenta"),
        CajaEditor("SwConcepto", "Concepto", 11460, f1, 2700, 0, 2, "Conf_CorrecionDocumentos", "Id,Descripcion"),
        CajaEditor("ValorTRM", "TRM", 8600, f3, 1200, 8, 0, "", "", true),
        CajaEditor("IdMoneda", "Moneda:", 6880, f3, 1600, 0, 2, "MonedasCambio", "Id,Moneda", true),
        CajaEditor("Descuento", "", 5700, abajo, 1700, 7),
        CajaEditor("SubTotalBaseImpuestos", "", fuera, fuera, 1200, 7, 0, "", "", true),
    };
    d.txtFecha = SubNotasClientes_Elect::kFecha;
    d.txtEmpresa = SubNotasClientes_Elect::kEmpresa;
    d.txtNumeración = SubNotasClientes_Elect::kNumeración;
    // Both boxes hold the customer's key, one showing the name and the other the document number.
    d.cajasParte = {SubNotasClientes_Elect::kCliente, SubNotasClientes_Elect::kNit};
    d.parte = editores::InformaciónCliente(SubNotasClientes_Elect::kDirección, SubNotasClientes_Elect::kTeléfono);
    d.notaPregunta = QStringLiteral("Ingrese la observación del producto");
    d.notaTítulo = QStringLiteral("Compras");
    d.columnas = ColumnasNotaElectrónica(true);
    d.totales = {QStringLiteral("Sub Total"), QStringLiteral("Neto a pagar")};
    d.formatoTotales = 7;
    d.títuloPanel = QStringLiteral("CONFIGURACIÓN AVANZADA DEL DETALLE");
    d.botonesPanel = QStringLiteral("0|0;Cerrar|Grabar y cerrar;|");
    d.iconosPanel = {IconoBarra::Salir, IconoBarra::Grabar};
    d.panel = {CajaEditor("Descuento", "Descuento", 120, 120, 1400, 12),
               CajaEditor("PUC", "Cuenta de ajuste", 1640, 120, 3000, 0, 2, "PUC_Consulta", "Id,Cuenta"),
               CajaEditor("Nota", "Observación", 120, 720, 3000),
               CajaEditor("PrecioCompra", "Precio de costo", 3240, 720, 1400, 7)};
    return d;
}

// The base receives the finished description and class, so Txt and LblCódigo can be used in the
// body. The invoice filter is not set here but in TrasAbrir.
SubNotasClientes_Elect::SubNotasClientes_Elect(QWidget* padre)
    : SubNotaElectrónica(DescripciónNotasClientesElectrónicas(), ClaseCliente(), padre) {
    LblCódigo->installEventFilter(new DobleClic(this, [this] { EditarCódigo(); }));
    // Accounts are limited to those flagged as receiving movements, and the concepts below to the
    // class 'NC'.
    Txt[kPucCrédito]->setFiltroCombo(QStringLiteral("SwRecibeMovimiento = 1"));
    Txt[kConcepto]->setFiltroCombo(QStringLiteral("Clasificacion = 'NC'"));
    // The customer's invoices are listed on opening, the newest first.
    telarin::FijarOrdenListaAlAbrir(*Txt[kFactura], QStringLiteral("IdFactura DESC"));
    // Why the invoice list is empty: in the band above the header's boxes,
    // between the company's name and the code (placed when shown).
    LblSinFacturas = new QLabel(this);
    LblSinFacturas->setWordWrap(true);
    LblSinFacturas->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    LblSinFacturas->setStyleSheet(QStringLiteral("color: #a03000; font: 7pt 'Liberation Sans';"));
    LblSinFacturas->hide();
}

// Only "1", with or without surrounding blanks, marks the note as new. Other text, an empty string
// included, counts as 0.
QString SubNotasClientes_Elect::Modificar(const QString& id, const QString& nuevo, unsigned char bloquear) {
    return editores::Modificar<SubNotasClientes_Elect>(id, nuevo.trimmed() == QLatin1String("1") ? 1 : 0, bloquear);
}

// Applies the first invoice filter, so a note that already has a customer opens with the right
// list and message.
void SubNotasClientes_Elect::TrasAbrir() { FiltrarFacturas(); }

// Only the chosen customer's invoices of the note's company (both keys are numbers).
void SubNotasClientes_Elect::FiltrarFacturas() {
    // Converting to numbers keeps the filter valid SQL even when a box is empty: the key becomes 0
    // instead of leaving a gap after the equals sign.
    const long long cliente = Clave(kCliente).toLongLong(), empresa = Clave(kEmpresa).toLongLong();
    // The filter is fixed text and does not follow the boxes, so it must be rebuilt whenever
    // either key changes. Customer 15 in company 2 gives "IdCliente = 15 AND IdEmpresa = 2".
    Txt[kFactura]->setFiltroCombo(QStringLiteral("IdCliente = %1 AND IdEmpresa = %2").arg(cliente).arg(empresa));
    ExplicarFacturas(cliente, empresa);
}

// The list offers only the invoices the tax service holds: when the customer
// has none, the editor says so and where the others are corrected, instead of
// leaving the user before an empty list.
void SubNotasClientes_Elect::ExplicarFacturas(long long cliente, long long empresa) {
    QString texto;
    // Without a customer no query is made and the text stays empty, which hides the message.
    if (cliente > 0) {
        // The message is only a help: a database error leaves the text empty and the label hidden,
        // and the filter already set stays in force.
        try {
            auto c = comun::ConexiónCompartida();
            // One row is enough to know that invoices exist, hence LIMIT 1. Fin() being true
            // straight away means there was none.
            const bool enviadas = !c->Consultar(QStringLiteral("SELECT 1 FROM FacturaElectronica WHERE IdCliente = ? AND "
                                                               "IdEmpresa = ? LIMIT 1"),
                                                {cliente, empresa})
                                       .Fin();
            if (!enviadas) {
                // Asked only when the first query found nothing, to choose between the two
                // messages. Invoices in state 2 do not count, while COALESCE lets those with a
                // null state count.
                const bool otras = !c->Consultar(QStringLiteral("SELECT 1 FROM Facturas WHERE IdCliente = ? AND IdEmpresa = ? "
                                                                "AND COALESCE(IdEstado, 0) <> 2 LIMIT 1"),
                                                 {cliente, empresa})
                                        .Fin();
                texto = otras ? QStringLiteral("«No Factura» sólo lista las facturas enviadas como factura electrónica y este "
                                               "cliente no tiene ninguna: sus otras facturas se corrigen con la nota de cliente.")
                              : QStringLiteral("«No Factura» está vacía: este cliente no tiene facturas en esta empresa.");
            }
        } catch (const plataforma::ErrorBaseDatos&) {
        }
    }
    LblSinFacturas->setText(texto);
    LblSinFacturas->setToolTip(texto);
    if (!texto.isEmpty()) {
        // After the company's name, before the code's heading (right-aligned:
        // its text starts its width before its end) and the code.
        const int izquierda =
            std::max(Txt[kFactura]->x(), LblEmpresa->x() + LblEmpresa->fontMetrics().horizontalAdvance(LblEmpresa->text()) + 16);
        // The right limit is the leftmost of the concept box, the code label and the start of the
        // heading's text, so the message covers none of them.
        int derecha = std::min(Txt[kConcepto]->x(), LblCódigo->x());
        for (QLabel* l : findChildren<QLabel*>())
            if (l->text() == QStringLiteral("CONSECUTIVO"))
                derecha = std::min(derecha, l->geometry().right() - l->fontMetrics().horizontalAdvance(l->text()));
        // Leaves a 12 pixel gap on the right but never goes below 120 wide. From 400 to 900 the
        // width is 900 - 12 - 400 = 488; from 400 to 500 it would be 88, so 120 is used.
        LblSinFacturas->setGeometry(izquierda, Txt[kCliente]->y() - 46, std::max(120, derecha - 12 - izquierda), 32);
    }
    LblSinFacturas->setVisible(!texto.isEmpty());
}

// The salesperson is read from the customer's row by the chosen id: a name
// holding "|" would shift the fields of the list's row. The frame fills the
// address and the telephone. Another customer empties the invoice.
void SubNotasClientes_Elect::ParteElegida(long long id) {
    plataforma::Registros r = comun::ConexiónCompartida()->Consultar(
        QStringLiteral("SELECT IdVendedor FROM ClientesConsulta WHERE IdCliente = ?"), {id});
    // A missing row or a salesperson of 0 leaves the box as it was.
    if (!r.Fin() && r.Campo(0).Entero() != 0) Txt[kVendedor]->LlenarDatos(Valor(r.Campo(0).Entero()), 0, 1);
    Txt[kFactura]->LlenarDatos(Valor(0), 0, 1);
    // The filter takes the customer from its box, not from id, so the box must already hold the
    // new choice when this method is called.
    FiltrarFacturas();
}

// Reacts to the company and the code, then passes every change on to the base, which therefore
// runs with the filter and the numbering already renewed.
void SubNotasClientes_Elect::CambioEncabezado(int índice, const Valor& valor) {
    if (índice == kEmpresa) FiltrarFacturas();
    if (índice == kCódigo) {
        const QString numeración = Txt[kNumeración]->Text().Texto();
        const QString nueva = NumeraciónConCódigo(numeración, Txt[kCódigo]->Text().Texto().trimmed());
        // Written only when the numbering really differs, which spares a needless write to the
        // box.
        if (nueva != numeración) Txt[kNumeración]->LlenarDatos(Valor(nueva), 0, 1);
        // Puts the code box away after the edit by moving it off the form. EditarCódigo brings it
        // back by setting its geometry again.
        Txt[kCódigo]->move(-2000, -2000);
    }
    SubNotaElectrónica::CambioEncabezado(índice, valor);
}

// Lays the code box exactly over the label, keeping its own height. A read-only note, or a
// workstation without permission to type codes, leaves the label as it is.
void SubNotasClientes_Elect::EditarCódigo() {
    if (SoloLectura()) return;
    if (!editores::CódigoTecleadoPermitido())
        return;
    telarin::TextBox* código = Txt[kCódigo];
    código->setGeometry(LblCódigo->x(), LblCódigo->y(), LblCódigo->width(), código->height());
    código->show();
    // The label occupies the same place, so the box has to be raised above it before it takes the
    // focus.
    código->raise();
    código->setFocus();
}

}  // namespace baseria::notas
