/*
 * Builds the editor of an electronic supplier return note over SubNotaElectrónica. One function
 * describes the form and its detail panel, ClaseProveedor gives the base the keys, columns and
 * commands of this kind of note, and the constructor joins them. Afterwards the class adds little
 * of its own: it reads the contact of a chosen supplier and keeps the supplier's document equal to
 * the note's code. That second task is done twice, on screen when the company changes and in the
 * table while saving, because the number may be taken anew in between.
 */
#include "baseria/notas/sub_notas_proveedores_elect.h"

#include "baseria/abridores/registro_abridores.h"
#include "comun/conexion_compartida.h"
#include "telarin/textbox/textbox.h"

#include <QLabel>

namespace baseria::notas {

using editores::CajaEditor;
using editores::DescripciónEditor;
using plataforma::Valor;

namespace {

// Registers the opener while static objects are initialised, so the editor is reachable by its
// name. Absent arguments read as empty text, which makes the lock flag 0.
const bool registradoNotasProveedoresElect = [] {
    RegistrarAbridor(QStringLiteral("SubNotasProveedores_Elect"), [](const QStringList& a) {
        return SubNotasProveedores_Elect::Modificar(a.value(0), a.value(1), static_cast<unsigned char>(a.value(2).toInt()));
    });
    return true;
}();

// Same fields as the list below except the second, the text shown: company name here, document
// number there. The key comes first in both.
const char* const kProveedores =
    "IdProveedor,Empresa,Dirección,Teléfono1,NombreContacto,DíasFactura,FacturaIva,AplicaRetención,FacturaIVAIncluido,"
    "IdRetención";
const char* const kProveedoresNit =
    "IdProveedor,DocNúmero,Dirección,Teléfono1,NombreContacto,DíasFactura,FacturaIva,AplicaRetención,FacturaIVAIncluido,"
    "IdRetención";

}  // namespace

// Returns the form as plain data, with no database access of its own in the body. Positions stored
// in it count from 0 in the order the boxes are listed.
DescripciónEditor DescripciónNotasProveedoresElectrónicas() {
    DescripciónEditor d;
    // The name has to exist for VariaciónDe, since its result is dereferenced directly.
    d.variación = *editores::VariaciónDe(QStringLiteral("SubNotasProveedores_Elect"));
    d.códigoTecleado = true;  // retyped over the label, with the workstation's permission
    d.título = QStringLiteral("DEVOLUCIÓN PROVEEDOR");
    // Nine buttons for the nine icons below, in the same order. ClaseProveedor refers to two of
    // them by position.
    d.botones = QStringLiteral(
        "0|0|0|0|0|0|0|0|0;Salir|Grabar y salir|Agregar Item de factura|Borrar Items de la factura|"
        "Agregar observación del producto|Configuración detallada del Items|Descuento de Items|"
        "Seriales de los productos|Ver documento contable;||||||||");
    d.iconos = {IconoBarra::Salir,     IconoBarra::Grabar, IconoBarra::Agregar, IconoBarra::BorrarDetalle, IconoBarra::Buscar,
                IconoBarra::Funciones, IconoBarra::Precio, IconoBarra::Serial,  IconoBarra::Producto};
    d.ancho = 14400;
    d.alto = 10400;
    // The header uses rows f1 to f3, and the totals go at abajo, 10400 - 700 = 9700. Boxes at
    // fuera keep their column but fall outside the visible form.
    const double fuera = -4000, f1 = 900, f2 = 1480, f3 = 2060, abajo = d.alto - 700;
    // The class's box constants must agree with this order: the date is at 1, the numbering at 12
    // and the company at 13. Inserting a box shifts all those after it.
    d.cajas = {
        CajaEditor("CódigoNota", "", fuera, fuera, 1200, 0, 0, "", "", true),
        CajaEditor("Fecha", "Fecha", 240, f1, 1400, 26),
        CajaEditor("DocumentoProveedor", "Documento proveedor", 1760, f1, 2000),
        CajaEditor("IdProveedor", "Proveedor", 3880, f1, 3500, 0, 2, "ProveedoresConsulta", kProveedores),
        CajaEditor("IdProveedor", "NIT O C.C.", 7500, f1, 1800, 0, 2, "ProveedoresConsulta", kProveedoresNit),
        CajaEditor("Dirección", "Dirección", 240, f2, 3500),
        CajaEditor("Teléfono", "Teléfono", 3860, f2, 1700),
        // The supplier's contact, as its card names it.
        CajaEditor("Contacto", "Vendedor", 5680, f2, 3620),
        CajaEditor("FacturarIVA", "Aplicar I.V.A.", 9420, f1, 1900, 0, 1),
        CajaEditor("SubTotalBruto", "Venta bruta", 240, abajo, 1700, 7, 0, "", "", true),
        CajaEditor("Des_Antes_Impuestos", "Descuento en Items", 2060, abajo, 1700, 7, 0, "", "", true),
        CajaEditor("IdElaborado", "Elaborado", 9420, f2, 2720, 0, 2, "Empleados", "IdEmpleado,NombreEmpleado"),
        CajaEditor("Numeración", "", fuera, fuera, 1600, 0, 0, "", "", true),
        CajaEditor("IdEmpresa", "Empresa", 240, f3, 3000, 0, 2, "EmpresasContables", "IdEmpresa,Nombre"),
        CajaEditor("ValorImpuesto", "Impuestos", 3880, abajo, 1700, 7, 0, "", "", true),
        CajaEditor("Descuento", "", 5700, abajo, 1700, 7),
        CajaEditor("PUC_Debito", "Debitese", 3360, f3, 3400, 0, 2, "PUC_Consulta", "Id,Cuenta,NombreCuenta"),
        CajaEditor("IdFactura", "No compra", 11460, f1, 1600, 0, 2, "Compras", "IdCompra,NúmeroFactura"),
        CajaEditor("IdMoneda", "Moneda:", 6880, f3, 1600, 0, 2, "MonedasCambio", "Id,Moneda", true),
        CajaEditor("ValorTRM", "TRM", 8600, f3, 1200, 8, 0, "", "", true),
        CajaEditor("SubTotalBaseImpuestos", "", fuera, fuera, 1200, 7, 0, "", "", true),
        CajaEditor("Observación", "Observación", 9920, f3, 4240),
        CajaEditor("ValorRetención", "Total retenciones", 11560, d.alto - 3400 + 320, 1800, 7, 0, "", "", true),
    };
    d.txtFecha = SubNotasProveedores_Elect::kFecha;
    d.txtEmpresa = SubNotasProveedores_Elect::kEmpresa;
    d.txtNumeración = SubNotasProveedores_Elect::kNumeración;
    // Two boxes over one key, IdProveedor, so the supplier can be chosen by name or by tax number.
    d.cajasParte = {SubNotasProveedores_Elect::kProveedor, SubNotasProveedores_Elect::kNit};
    d.parte = editores::InformaciónProveedor(SubNotasProveedores_Elect::kDirección, SubNotasProveedores_Elect::kTeléfono);
    d.notaPregunta = QStringLiteral("Ingrese la observación del gasto");
    d.notaTítulo = QStringLiteral("Compras");
    d.columnas = ColumnasNotaElectrónica(false);
    d.totales = {QStringLiteral("Sub Total"), QStringLiteral("Neto a pagar")};
    d.formatoTotales = 7;
    d.títuloPanel = QStringLiteral("CONFIGURACIÓN DE DETALLE");
    d.botonesPanel = QStringLiteral("0|0;Cerrar sin grabar|Grabar y cerrar;|");
    d.iconosPanel = {IconoBarra::Salir, IconoBarra::Grabar};
    d.panelCeroSinGrabar = true;
    // Built apart from the list because it needs one more field set before it goes into the panel.
    editores::CajaDocumento placa = CajaEditor("Placa", "Placa del vehículo", 120, 120, 1800, 0, 2, "VehiculosListaConsulta",
                                               "Placa,Placa,IdPropietario");
    // Position 3 of d.panel, counted from 0, is IdPropietario, the same key the plate's list
    // carries as its last field. Reordering the panel means revising this number.
    placa.dependiente = 3;
    d.panel = {CajaEditor("Descuento", "Descuento", 2040, 120, 1400, 12),
               placa,
               CajaEditor("IdAsume", "Asume", 3560, 120, 3000, 0, 2, "EmpresasContables", "IdEmpresa,Nombre"),
               CajaEditor("IdPropietario", "Propietario", 120, 720, 3300, 0, 2, "PropietariosEncabezado", "Id,NombrePropietario"),
               CajaEditor("IdTercero", "Tercero", 3560, 720, 3000, 0, 2, "ContactosConsulta", "IdContacto,Nombre"),
               CajaEditor("CentroCosto", "Centro de costos", 120, 1320, 3300, 0, 2, "Negocios", "IdNegocio,Referencia"),
               CajaEditor("Lote", "Lote", 3560, 1320, 3000),
               CajaEditor("Nota", "Observación", 120, 1920, 6440)};
    return d;
}

namespace {

// Tells the shared base what belongs to a supplier note: its key columns, its serial kind, its
// toolbar positions and the purchase its lines come from.
ClaseNotaElectrónica ClaseProveedor() {
    using P = SubNotasProveedores_Elect;
    ClaseNotaElectrónica k;
    k.claveRetención = QStringLiteral("IdNotaP");
    k.claveDescuentoGlobal = QStringLiteral("IdNotaCredito");
    k.claveDescuentoLínea = QStringLiteral("IdDetalleNotaCredito");
    k.columnaSerial = QStringLiteral("IdNotasCrédito");
    // Differs from the 3 of customer notes, so serials of the two kinds of note stay apart.
    k.tipoSerial = 4;
    k.descuentoLínea = QStringLiteral("Desc_NDetalleProveedor");
    k.descuentoGlobal = QStringLiteral("Desc_GlobalNProveedor");
    // One column is enough here, while the customer note fills two with its withholdings.
    k.columnasRetención = {QStringLiteral("ValorRetención")};
    // Withholdings lower the net of a supplier note. The customer note leaves this switch alone,
    // as its net does not subtract them.
    k.netoMenosRetenciones = true;
    k.rótuloCódigo = QStringLiteral("NOTA No");
    // Position 7 in d.botones is "Seriales de los productos" and 8, below, is "Ver documento
    // contable". They are one less than in the customer note, whose bar has an extra button for
    // the form of payment.
    k.comandoSeriales = 7;
    k.comandoContable = 8;
    FijarCajasNota<P>(k, P::kCompra);
    // The lines a note can bring in are those of the purchase, found in ComprasDetalles by
    // IdCompra.
    k.detallesOrigen = QStringLiteral("ComprasDetalles");
    k.claveOrigen = QStringLiteral("IdCompra");
    k.nombreOrigen = QStringLiteral("la compra");
    return k;
}

}  // namespace

// The base builds the boxes from the description first, so the filters can be set on them here.
// Neither filter names a supplier or a company, so nothing in this class has to renew them later.
SubNotasProveedores_Elect::SubNotasProveedores_Elect(QWidget* padre)
    : SubNotaElectrónica(DescripciónNotasProveedoresElectrónicas(), ClaseProveedor(), padre) {
    // Offers only the accounts flagged as receiving movements.
    Txt[kPucDébito]->setFiltroCombo(QStringLiteral("SwRecibeMovimiento = 1"));
    // Only purchases that were saved can be corrected: a draft is offered by no list.
    Txt[kCompra]->setFiltroCombo(QStringLiteral("COALESCE(SwBorrador, 0) = 0"));
}

// Text other than "1" once trimmed, the empty string included, opens the note with the new flag at
// 0.
QString SubNotasProveedores_Elect::Modificar(const QString& id, const QString& nuevo, unsigned char bloquear) {
    return editores::Modificar<SubNotasProveedores_Elect>(id, nuevo.trimmed() == QLatin1String("1") ? 1 : 0, bloquear);
}

// The supplier's contact is read from its row by the chosen id: a name holding
// "|" would shift the fields of the list's row. The frame fills the address and
// the telephone.
void SubNotasProveedores_Elect::ParteElegida(long long id) {
    plataforma::Registros r = comun::ConexiónCompartida()->Consultar(
        QStringLiteral("SELECT NombreContacto FROM ProveedoresConsulta WHERE IdProveedor = ?"), {id});
    // An id without a row leaves the contact box as it was.
    if (!r.Fin()) Txt[kContacto]->LlenarDatos(r.Campo(0), 0, 1);
}

// The code is copied only when the two boxes differ, so a company change that brings no new number
// writes nothing. The code box must show the new number by then. The base is called last, for
// every box, and finds the document already updated.
void SubNotasProveedores_Elect::CambioEncabezado(int índice, const Valor& valor) {
    // A new number is also the supplier's document.
    if (índice == kEmpresa && Txt[kDocumentoProveedor]->Text().Texto() != Txt[kCódigo]->Text().Texto())
        Txt[kDocumentoProveedor]->LlenarDatos(Valor(Txt[kCódigo]->Text().Texto()), 0, 1);
    SubNotaElectrónica::CambioEncabezado(índice, valor);
}

// Runs as part of the save and uses the connection it receives, so the update goes along with the
// rest of the note.
void SubNotasProveedores_Elect::EscribirExtras(plataforma::Conexión& c) {
    // The base writes its own extras first. The update that follows takes CódigoNota from the
    // stored row, not from the box, so the row has to hold the final number by then.
    SubNotaElectrónica::EscribirExtras(c);
    // A new company's number was taken again under the save's lock.
    if (!NumeraciónAnterior().isEmpty())
        c.Ejecutar(QStringLiteral("UPDATE NotasCrédito SET DocumentoProveedor = CódigoNota WHERE IdNota = ?"),
                   {IdRegistro().toLongLong()});
}

}  // namespace baseria::notas
