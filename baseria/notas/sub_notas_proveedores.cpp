/*
 * Builds the editor of a supplier return note on the shared SubNota base. The description function
 * lays out the form, and the constructor adds the purchase as the document the lines come from.
 * Choosing a supplier fills its contact data and withholding, and a change of supplier or company
 * renews the purchase filter. On saving, EscribirTotales stores the totals in NotasCrédito and
 * brings the supplier's document into line when the note was renumbered. Boxes are addressed by
 * position, so their order in the description has to match the enumerations of SubNota and of this
 * class.
 */
#include "baseria/notas/sub_notas_proveedores.h"

#include "baseria/abridores/registro_abridores.h"
#include "baseria/ventas/sub_factura.h"
#include "comun/conexion_compartida.h"
#include "comun/variables.h"
#include "telarin/textbox/orden_lista.h"
#include "telarin/textbox/textbox.h"

#include <QLabel>

namespace baseria::notas {

using editores::DescripciónEditor;
using plataforma::Valor;
using ventas::CajaVenta;

namespace {

// Initialising this constant registers the opener as a side effect; its value carries nothing.
// Arguments that are missing arrive as empty strings and turn into 0 for the lock flag.
const bool registradoNotasProveedores = [] {
    RegistrarAbridor(QStringLiteral("SubNotasProveedores"), [](const QStringList& a) {
        return SubNotasProveedores::Modificar(a.value(0), a.value(1), static_cast<unsigned char>(a.value(2).toInt()));
    });
    return true;
}();

}  // namespace

DescripciónEditor DescripciónNotasProveedores() {
    DescripciónEditor d;
    // Dereferenced without a test, so the name must be one VariaciónDe knows.
    d.variación = *editores::VariaciónDe(QStringLiteral("SubNotasProveedores"));
    d.códigoTecleado = true;  // retyped over the label, with the workstation's permission
    d.título = QStringLiteral("NOTA DEVOLUCIÓN PROVEEDOR");
    // Six buttons, matched by position with the six icons below.
    d.botones = QStringLiteral("0|0|0|0|0|0;Salir|Grabar los cambios y salir|Agregar detalle de la compra|"
                               "Borrar detalle de la compra|Agregar observación |"
                               "Configurar el gasto en el centro de costos;|||||");
    d.iconos = {IconoBarra::Salir, IconoBarra::Grabar, IconoBarra::Agregar, IconoBarra::BorrarDetalle,
                IconoBarra::Buscar, IconoBarra::Funciones};
    d.ancho = 12600;
    d.alto = 9000;
    const double fuera = -4000;
    // Positions count from 0: DocumentoProveedor is 2, PUC_Debito 16 and IdFactura 17, as
    // CajaProveedor declares them. New boxes belong at the end, or the enumerations must move with
    // them.
    d.cajas = {
        CajaVenta("CódigoNota", "", fuera, fuera, 1600, 0, 0, "", "", true),
        CajaVenta("Fecha", "Fecha", 240, 700, 1300, 26),
        CajaVenta("DocumentoProveedor", "Documento proveedor", 1660, 700, 1900),
        CajaVenta("IdProveedor", "Proveedor", 3680, 700, 2900, 0, 2, "ProveedoresConsulta",
                  "IdProveedor,Empresa,Dirección,Teléfono1,NombreContacto,DíasFactura,FacturaIva,AplicaRetención,"
                  "FacturaIVAIncluido,IdRetención"),
        CajaVenta("IdProveedor", "NIT O C.C.", 6700, 700, 1500, 0, 2, "ProveedoresConsulta",
                  "IdProveedor,DocNúmero,Dirección,Teléfono1,NombreContacto,DíasFactura,FacturaIva,AplicaRetención,"
                  "FacturaIVAIncluido,IdRetención"),
        CajaVenta("Dirección", "Dirección", 240, 1280, 3500),
        CajaVenta("Teléfono", "Teléfono", 3860, 1280, 1700),
        // The supplier's contact, as its card names it.
        CajaVenta("Contacto", "Vendedor", 5680, 1280, 3220),
        CajaVenta("FacturarIVA", "Aplicar I.V.A.", 9100, 1260, 1800, 0, 1),
        CajaVenta("ValorRetención", "Retención", 240, 1860, 1500, 7, 0, "", "", true),
        CajaVenta("IvaRetención", "Rete I.V.A.", 1860, 1860, 1500, 7),
        CajaVenta("IdElaborado", "Empleado que autoriza la compra", 240, 2440, 3500, 0, 2, "Empleados",
                  "IdEmpleado,NombreEmpleado"),
        CajaVenta("Numeración", "", fuera, fuera, 1600, 0, 0, "", "", true),
        CajaVenta("IdEmpresa", "Empresa", 3860, 2440, 3300, 0, 2, "EmpresasContables", "IdEmpresa,Nombre"),
        CajaVenta("TipoRetención", "Concepto retención", 3480, 1860, 3600, 0, 2, "RetencionesConsulta",
                  "IdRetención,Retención,Porcentaje,Base"),
        CajaVenta("AplicarRetención", "Aplicar retención", 9100, 1560, 1800, 0, 1),
        CajaVenta("PUC_Debito", "Debitese", 7280, 2440, 5040, 0, 2, "PUC_Consulta", "Id,Cuenta,NombreCuenta"),
        CajaVenta("IdFactura", "No Factura de compra", 7200, 1860, 2000, 0, 2, "Compras", "IdCompra,NúmeroFactura"),
    };
    d.txtFecha = SubNota::kFecha;
    d.txtEmpresa = SubNota::kEmpresa;
    d.txtNumeración = SubNota::kNumeración;
    // The name box and the tax number box store the same IdProveedor, so either one identifies the
    // supplier.
    d.cajasParte = {SubNota::kParte, SubNota::kNit};
    d.notaPregunta = QStringLiteral("Ingrese la observación del gasto");
    d.notaTítulo = QStringLiteral("Compras");
    // Columns are separated by ";" and their fields by "|". The product list carries PrecioCosto
    // because a line of this note is priced at cost.
    d.columnas = QStringLiteral(
        "IdProducto|Descripción|2230|0|0|2|Productos|IdProducto,NombreProducto,PrecioCosto,IvaPorcentaje,"
        "PorcentajeComisión|Nota|0|0|0||;"
        "PrecioUnidad|Precio Unidad|1400|1|7|0||||0|0|0||;"
        "Cantidad|Cantidad|900|1|2|0||||0|0|0||;"
        "IvaPorcentaje|I.V.A.|700|1|12|0||||0|0|0||;"
        "%|Total|1300|1|7|0||||0|0|0||;"
        "%|TotalIva|1100|1|2|0||||0|0|0||;"
        // The consumption tax the document it returns charged on the line.
        "ICO_Porcentaje|I.C.O.|700|1|12|0||||0|0|0||;"
        "%|Valor ICO|1100|1|2|0||||0|1|0||;"
        // And its healthy-food tax.
        "PorcentajeImpuestoVariable|Saludable|1000|1|12|0||||0|0|0||;"
        "%|Valor Saludable|1500|1|2|0||||0|1|0||;");
    // Five totals are shown, but EscribirTotales stores only the gross and the VAT from them.
    d.totales = {QStringLiteral("Bruto"), QStringLiteral("IVA"), QStringLiteral("Total"), QStringLiteral("I.C.O."),
                 QStringLiteral("Saludable")};
    d.formatoTotales = 7;
    return d;
}

SubNotasProveedores::SubNotasProveedores(QWidget* padre)
    : SubNota(DescripciónNotasProveedores(),
              {kCompra, QStringLiteral("ComprasDetalles"), QStringLiteral("IdCompra"), QStringLiteral("la compra")},
              padre) {
    // The label is not kept in a member: as a child of the form, Qt deletes it with the form.
    auto* título = new QLabel(QStringLiteral("NOTA No"), this);
    título->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Sits in the 16 pixels right above the code and shares its width. The position is copied
    // once, so LblCódigo must already be in place, and moving it later would not move this
    // heading.
    título->setGeometry(LblCódigo->x(), LblCódigo->y() - 16, LblCódigo->width(), 16);
    // The supplier's purchases are listed on opening, the newest first.
    telarin::FijarOrdenListaAlAbrir(*Txt[kCompra], QStringLiteral("IdCompra DESC"));
    FiltrarCompras();
}

// Repeats the filter set in the constructor, because its text holds the keys as they were then and
// does not follow the boxes.
void SubNotasProveedores::TrasAbrir() { FiltrarCompras(); }

// The chosen supplier's purchases in the note's company that were saved (a
// draft is offered by no list).
void SubNotasProveedores::FiltrarCompras() {
    // Empty keys become 0, which keeps the SQL valid. Supplier 8 in company 3 gives "IdProveedor =
    // 8 AND IdEmpresa = 3" plus the draft condition, where COALESCE makes a null flag count as
    // saved.
    Txt[kCompra]->setFiltroCombo(QStringLiteral("IdProveedor = %1 AND IdEmpresa = %2 AND COALESCE(SwBorrador, 0) = 0")
                                     .arg(Clave(kParte).toLongLong())
                                     .arg(Clave(kEmpresa).toLongLong()));
}

// The new flag is 1 only for the text "1", blanks around it ignored; anything else opens the note
// as an existing one.
QString SubNotasProveedores::Modificar(const QString& id, const QString& nuevo, unsigned char bloquear) {
    return editores::Modificar<SubNotasProveedores>(id, nuevo.trimmed() == QLatin1String("1") ? 1 : 0, bloquear);
}

// The supplier's data are read from its row by the chosen id: a name holding
// "|" would shift the fields of the list's row.
void SubNotasProveedores::ParteElegida(const QStringList& c) {
    // Of the list's row only the first field is used, the key, which comes before any name and so
    // cannot be shifted.
    plataforma::Registros r = comun::ConexiónCompartida()->Consultar(
        QStringLiteral("SELECT Dirección, Teléfono1, NombreContacto, AplicaRetención, IdRetención FROM ProveedoresConsulta "
                       "WHERE IdProveedor = ?"),
        {c.value(0).trimmed().toLongLong()});
    // With no such supplier the method ends here, before touching the boxes or the filter.
    if (r.Fin()) return;
    Poner(kDirección, r.Campo(0));
    Poner(kTeléfono, r.Campo(1));
    Poner(kVendedor, r.Campo(2));
    // Both sides must agree: the supplier's own flag and the company-wide setting, which is text
    // and is compared with "1".
    const bool retiene = r.Campo(3).Entero() == 1 &&
                         comun::VariablesBaseria().AplicarRetenciónCompras.trimmed() == QLatin1String("1");
    Poner(kAplicarRetención, Valor(retiene ? 1 : 0));
    // The concept follows the switch. A supplier with flag 1 and concept 5 gets 1 and 5 when the
    // setting is "1", but 0 and 0 otherwise, so no concept stays behind with the withholding off.
    Poner(kTipoRetención, Valor(retiene ? r.Campo(4).Entero() : 0LL));
    FiltrarCompras();
}

void SubNotasProveedores::CambioEncabezado(int índice, const Valor& valor) {
    // A new number is also the supplier's document.
    if (índice == kEmpresa) {
        // The code box must already show the new number when the company change arrives here,
        // since that is what gets copied.
        Poner(kDocumentoProveedor, Valor(Txt[kCódigo]->Text().Texto()));
        // The filter names the company, so the purchases of the former one would stay listed
        // without this call.
        FiltrarCompras();
    }
    SubNota::CambioEncabezado(índice, valor);
}

// Writes through the connection it is given, the one doing the save, and not through the shared
// one. The withholding comes from its box, the gross and the VAT from the computed totals. The
// last update copies CódigoNota from the row itself, because the number finally taken may differ
// from the one copied on screen; the row must therefore already hold its final code.
void SubNotasProveedores::EscribirTotales(plataforma::Conexión& c) {
    c.Ejecutar(QStringLiteral("UPDATE NotasCrédito SET ValorRetención = ?, SubTotalBruto = ?, ValorImpuesto = ? WHERE IdNota = ?"),
               {Txt[kRetención]->Text().Decimal(), Totales()[Bruto], Totales()[Iva], IdRegistro().toLongLong()});
    // A new company's number was taken again under the save's lock.
    if (!NumeraciónAnterior().isEmpty())
        c.Ejecutar(QStringLiteral("UPDATE NotasCrédito SET DocumentoProveedor = CódigoNota WHERE IdNota = ?"),
                   {IdRegistro().toLongLong()});
}

}  // namespace baseria::notas
