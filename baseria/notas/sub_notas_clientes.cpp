/*
 * Lays out and drives the editor for a customer's return note. A description function gives the
 * frame its boxes, line grid, totals and side panel, and the class then reacts to what the user
 * chooses. The header boxes are the shared state: customer and company are read back from them to
 * restrict the invoice list, and the concept to pick a product's account. Choosing a customer
 * fills several boxes from its row and restarts the invoice choice, while an accepted code is
 * carried into the numbering. On saving, the withholding and two of the totals are written to the
 * note's header row.
 */
#include "baseria/notas/sub_notas_clientes.h"

#include "baseria/abridores/registro_abridores.h"
#include "baseria/editores/codigo_tecleado.h"
#include "baseria/ventas/sub_factura.h"
#include "comun/conexion_compartida.h"
#include "telarin/grid/grid_editable.h"
#include "telarin/textbox/textbox.h"
#include "telarin/textbox/orden_lista.h"

#include <QEvent>
#include <QLabel>
#include <functional>

namespace baseria::notas {

using editores::DescripciónEditor;
using plataforma::Decimal;
using plataforma::Valor;
using ventas::CajaVenta;

namespace {

// The constant exists for its initializer, which registers the opener during static initialization
// without any explicit call. QStringList::value gives an empty string past the end, so a list
// holding only the id opens the note as not new and with lock flag 0.
const bool registradoNotasClientes = [] {
    RegistrarAbridor(QStringLiteral("SubNotasClientes"), [](const QStringList& a) {
        return SubNotasClientes::Modificar(a.value(0), a.value(1), static_cast<unsigned char>(a.value(2).toInt()));
    });
    return true;
}();

// Coordinate for boxes that must exist, since their values are read and written by index, but stay
// out of view: the code and the stored numbering.
constexpr double kFuera = -4000;

}  // namespace

DescripciónEditor DescripciónNotasClientes() {
    DescripciónEditor d;
    d.variación = *editores::VariaciónDe(QStringLiteral("SubNotasClientes"));
    d.título = QStringLiteral("NOTA DEVOLUCIÓN CLIENTE");
    // Captions and d.iconos are matched by position, six of each, so a button is added or moved in
    // both.
    d.botones = QStringLiteral("0|0|0|0|0|0;Salir|Grabar los cambios y salir|Agregar detalle de la nota|"
                               "Borrar detalle de la nota|Agregar observación del producto|"
                               "Configuración avanzada del detalle;|||||");
    d.iconos = {IconoBarra::Salir, IconoBarra::Grabar, IconoBarra::Agregar, IconoBarra::BorrarDetalle,
                IconoBarra::Buscar, IconoBarra::Funciones};
    d.ancho = 12600;
    d.alto = 9300;
    // A box's position here is the index the code uses with Txt, Poner and Clave: the invoice is
    // third, hence kFactura = 2, and the concept is nineteenth, hence kConcepto = 18. Inserting a
    // box in the middle shifts the later ones, so the constants must move with it. The two
    // customer boxes share the key IdCliente and differ only in the second list field, the company
    // name or the document number.
    d.cajas = {
        CajaVenta("CódigoNota", "", kFuera, kFuera, 1600),
        CajaVenta("Fecha", "Fecha", 240, 700, 2500, 25),
        CajaVenta("IdFactura", "No Factura", 2860, 700, 1300, 0, 2, "Facturas", "IdFactura,CódigoFactura"),
        CajaVenta("IdCliente", "Cliente", 4280, 700, 2400, 0, 2, "ClientesConsulta",
                  "IdCliente,Empresa,Dirección,Teléfono1,DíasFactura,AplicaRetención,IdRetención"),
        CajaVenta("IdCliente", "NIT O C.C.", 6800, 700, 1400, 0, 2, "ClientesConsulta",
                  "IdCliente,DocNúmero,Dirección,Teléfono1,DíasFactura,AplicaRetención,IdRetención"),
        CajaVenta("Dirección", "Dirección", 240, 1280, 3500),
        CajaVenta("Teléfono", "Teléfono", 3860, 1280, 1700),
        CajaVenta("IdVendedor", "Vendedor", 5680, 1280, 3220, 0, 2, "Empleados", "IdEmpleado,NombreEmpleado"),
        CajaVenta("FacturarIVA", "Factura I.V.A.", 9100, 1260, 1800, 0, 1),
        CajaVenta("Retención", "Retención", 240, 1860, 1500, 7, 0, "", "", true),
        CajaVenta("IvaRetención", "Rete I.V.A.", 1860, 1860, 1500, 7),
        CajaVenta("IdElaborado", "Empleado que elaboro el documento", 240, 2440, 3500, 0, 2, "Empleados",
                  "IdEmpleado,NombreEmpleado"),
        CajaVenta("Numeración", "", kFuera, kFuera, 1600),
        CajaVenta("IdEmpresa", "Empresa", 3860, 2440, 3300, 0, 2, "EmpresasContables", "IdEmpresa,Nombre"),
        CajaVenta("TipoRetención", "Concepto retención", 3480, 1860, 3600, 0, 2, "RetencionesConsulta",
                  "IdRetención,Retención,Porcentaje,Base"),
        CajaVenta("AplicarRetención", "Aplicar retención", 9100, 1560, 1800, 0, 1),
        CajaVenta("Observación", "Observación", 240, 3020, 5000),
        CajaVenta("PUC_credito", "Acreditese", 5360, 3020, 6960, 0, 2, "PUC_Consulta", "Id,Cuenta,NombreCuenta"),
        CajaVenta("SwConcepto", "Concepto de la Nota", 7280, 2440, 5040, 0, 2, "Conf_NotasClientes", "Id,Concepto"),
    };
    d.txtFecha = SubNota::kFecha;
    d.txtEmpresa = SubNota::kEmpresa;
    d.txtNumeración = SubNota::kNumeración;
    d.cajasParte = {SubNota::kParte, SubNota::kNit};
    d.parte = editores::InformaciónCliente(SubNota::kDirección, SubNota::kTeléfono);
    d.notaPregunta = QStringLiteral("Ingrese la observación del producto");
    d.notaTítulo = QStringLiteral("Compras");
    // Adjacent literals join into one string, so the ";" closing a column is what separates it
    // from the next; dropping one would merge two columns.
    d.columnas = QStringLiteral(
        "IdProducto|Descripción|4100|0|0|2|Productos|IdProducto,NombreProducto,PrecioVenta,IvaPorcentaje,"
        "PorcentajeComisión|Nota|0|0|0||;"
        "PrecioUnidad|Precio Unidad|1400|1|7|0||||0|0|0||;"
        "Cantidad|Cantidad|900|1|2|0||||0|0|0||;"
        "IvaPorcentaje|I.V.A.|1000|1|12|0||||0|0|0||;"
        "%|Total|1400|1|7|0||||0|0|0||;"
        "%|TotalIva|1200|1|2|0||||0|0|0||;"
        // The consumption tax the document it returns charged on the line.
        "ICO_Porcentaje|I.C.O.|700|1|12|0||||0|0|0||;"
        "%|Valor ICO|1200|1|2|0||||0|1|0||;");
    // EscribirTotales picks totals by index, so this order has to agree with the constants it
    // uses.
    d.totales = {QStringLiteral("Bruto"), QStringLiteral("IVA"), QStringLiteral("Neto"), QStringLiteral("I.C.O.")};
    d.formatoTotales = 7;
    d.títuloPanel = QStringLiteral("CONFIGURACIÓN AVANZADA DEL DETALLE");
    d.botonesPanel = QStringLiteral("0;Grabar y cerrar;");
    d.iconosPanel = {IconoBarra::Grabar};
    editores::CajaDocumento descuento = CajaVenta("Descuento", "Descuento", 120, 120, 1400, 12);
    // The PUC box names the same line field that ProductoElegido fills, so the account proposed
    // there can be adjusted by hand.
    d.panel = {descuento, CajaVenta("PUC", "Cuenta de ajuste", 1640, 120, 3000, 0, 2, "PUC_Consulta", "Id,Cuenta"),
               CajaVenta("Nota", "Observación", 120, 720, 4520)};
    return d;
}

SubNotasClientes::SubNotasClientes(QWidget* padre)
    : SubNota(DescripciónNotasClientes(),
              {kFactura, QStringLiteral("FacturasDetalles"), QStringLiteral("IdFactura"), QStringLiteral("la factura")},
              padre) {
    // A label has no double-click signal, so an event filter catches the click and opens the code
    // box.
    LblCódigo->installEventFilter(new DobleClic(this, [this] { EditarCódigo(); }));
    // The customer's invoices are listed on opening, the newest first.
    telarin::FijarOrdenListaAlAbrir(*Txt[kFactura], QStringLiteral("IdFactura DESC"));
    // Placed once, 16 pixels above the code label and as wide, so the label must already have its
    // geometry here.
    auto* título = new QLabel(QStringLiteral("CONSECUTIVO"), this);
    título->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    título->setGeometry(LblCódigo->x(), LblCódigo->y() - 16, LblCódigo->width(), 16);
}

// Only "1", spaces aside, opens the note as new; "0", an empty text or "true" all give 0.
QString SubNotasClientes::Modificar(const QString& id, const QString& nuevo, unsigned char bloquear) {
    return editores::Modificar<SubNotasClientes>(id, nuevo.trimmed() == QLatin1String("1") ? 1 : 0, bloquear);
}

void SubNotasClientes::TrasAbrir() { FiltrarFacturas(); }

// Any invoice of the chosen customer in the note's company that is not void
// and was saved (a draft cannot be corrected), sent to the tax service or not
// (both keys are numbers).
void SubNotasClientes::FiltrarFacturas() {
    // An invoice without a state counts as state 0 and stays listed; without COALESCE, NULL <> 2
    // would drop it. A key that is empty or not a number becomes 0, which keeps the condition
    // valid SQL.
    Txt[kFactura]->setFiltroCombo(QStringLiteral("IdCliente = %1 AND IdEmpresa = %2 AND COALESCE(IdEstado, 0) <> 2 AND "
                                                 "COALESCE(SwBorrador, 0) = 0")
                                      .arg(Clave(kParte).toLongLong())
                                      .arg(Clave(kEmpresa).toLongLong()));
}

// The customer's withholding and salesperson are read from its row by the
// chosen id: a name holding "|" would shift the fields of the list's row.
void SubNotasClientes::ParteElegida(const QStringList& c) {
    const long long cliente = c.value(0).trimmed().toLongLong();
    plataforma::Registros r = comun::ConexiónCompartida()->Consultar(
        QStringLiteral("SELECT AplicaRetención, IdRetención, IdVendedor FROM ClientesConsulta WHERE IdCliente = ?"), {cliente});
    // A customer with no row is treated as one without withholding.
    const int aplica = r.Fin() ? 0 : int(r.Campo(0).Entero());
    Poner(kAplicarRetención, Valor(aplica));
    if (aplica == 1) Poner(kTipoRetención, Valor(r.Campo(1).Entero()));
    else Poner(kIvaRetención, Valor(0));
    // The customer's own salesperson, when it has one.
    if (!r.Fin() && r.Campo(2).Entero() != 0) Poner(kVendedor, Valor(r.Campo(2).Entero()));
    // The old invoice belongs to the previous customer, so it is cleared before the list is
    // narrowed. FiltrarFacturas reads the customer from its box, not from these fields, so the box
    // must already hold the new one.
    Poner(kFactura, Valor(0));
    FiltrarFacturas();
}

void SubNotasClientes::ProductoElegido(const QStringList& campos) {
    // The concept is compared as text, so an empty key matches neither case; converted to a number
    // it would pass for concept 0.
    const QString concepto = Clave(kConcepto);
    QString columna;
    if (concepto == QLatin1String("0")) columna = QStringLiteral("IdPUC_Devoluciones");
    else if (concepto == QLatin1String("1")) columna = QStringLiteral("PUC");
    Valor cuenta = Valor::Nulo();
    if (!columna.isEmpty()) {
        // The column name is one of the two literals above, as a name cannot be bound; the product
        // id is.
        plataforma::Registros r = comun::ConexiónCompartida()->Consultar(
            QStringLiteral("SELECT %1 FROM Productos WHERE IdProducto = ?").arg(columna), {campos[0].trimmed().toLongLong()});
        if (!r.Fin()) cuenta = r.Campo(0);
    }
    // Saved even when null, so a line whose product is changed does not keep the previous
    // product's account.
    MS->Save_Fields(QStringLiteral("PUC"), cuenta);
}

void SubNotasClientes::CambioEncabezado(int índice, const Valor& valor) {
    if (índice == kEmpresa) FiltrarFacturas();
    if (índice == kCódigo) {
        // The stored numbering follows the accepted code: prefix and company
        // digits stay, the code's last eight characters become the number.
        const QString numeración = Txt[kNumeración]->Text().Texto();
        // With numbering ND0200000015, accepting the code 00000027 gives ND0200000027. An
        // unchanged result is not written back.
        const QString nueva = NumeraciónConCódigo(numeración, Txt[kCódigo]->Text().Texto().trimmed());
        if (nueva != numeración) Poner(kNumeración, Valor(nueva));
        // Puts the box out of sight again, undoing the placement made by EditarCódigo.
        Txt[kCódigo]->move(-2000, -2000);
    }
    SubNota::CambioEncabezado(índice, valor);
}

void SubNotasClientes::EditarCódigo() {
    if (SoloLectura() || Cerrada() || !editores::CódigoTecleadoPermitido()) return;
    telarin::TextBox* código = Txt[kCódigo];
    // The box takes the label's place and width but keeps its own height; raising it keeps the
    // label from covering it.
    código->setGeometry(LblCódigo->x(), LblCódigo->y(), LblCódigo->width(), código->height());
    código->show();
    código->raise();
    código->setFocus();
}

void SubNotasClientes::EscribirTotales(plataforma::Conexión& c) {
    // The posting reads the withholding's value column.
    const Decimal retención = Txt[kRetención]->Text().Decimal();
    // The same withholding goes to both columns, so the note's figure and the posted one agree.
    // The update uses the connection received, not the shared one, and changes nothing unless the
    // header row already exists.
    c.Ejecutar(QStringLiteral("UPDATE NotasDebito SET Retención = ?, ValorRetención = ?, SubTotalBruto = ?, ValorImpuesto = ? "
                              "WHERE IdNota = ?"),
               {retención, retención, Totales()[Bruto], Totales()[Iva], IdRegistro().toLongLong()});
}

}  // namespace baseria::notas
