/*
 * Edits a cash receipt by describing it as data and leaving the work to EditorPago.
 * DescripciónRecibo lists the boxes, grid columns, totals and toolbar; the constructor passes it
 * to the base and then adjusts what depends on the workstation and the customer. From there the
 * base calls back: Importes for a line's amounts, CambioColumna after a cell changes and
 * OperaciónPropia for the toolbar. These callbacks work with bare positions, so the order of the
 * boxes, columns and buttons in the description is a contract with the enum and the numbers used
 * below.
 */
#include "baseria/tesoreria/sub_recibo.h"

#include "baseria/abridores/registro_abridores.h"
#include "baseria/documentos/contabilidad.h"
#include "telarin/grid/grid_editable.h"
#include "telarin/textbox/textbox.h"

namespace baseria::tesoreria {

using editores::CajaDocumento;
using editores::DescripciónEditor;
using editores::ImportesLínea;
using plataforma::Decimal;
using plataforma::Valor;

namespace {


// Starts from a copy of the till receipt's variation and changes only the editor's name, the
// prefix and the code box, so the rest follows "SubReciboCaja". That name must exist in the
// variations, since the lookup is dereferenced directly.
DescripciónEditor DescripciónRecibo() {
    DescripciónEditor d;
    d.variación = *editores::VariaciónDe(QStringLiteral("SubReciboCaja"));
    d.variación.editor = QStringLiteral("SubRecibo");
    d.variación.prefijo.clear();
    d.variación.txtCódigo = 0;  // the code shown large beside the title
    d.códigoTecleado = true;  // retyped over the label, with the workstation's permission
    d.título = QStringLiteral("RECIBO DE CAJA");
    d.botones = QStringLiteral("0|0|0|0|0|0|0;|Grabar y salir|Agregar detalle de pago|Borrar detalle de pago|"
                               "Mostra lista de notas débito|Configurar detalle|Ver asiento contable;||||||");
    d.iconos = {IconoBarra::Salir, IconoBarra::Grabar, IconoBarra::Agregar, IconoBarra::BorrarDetalle,
                IconoBarra::Buscar, IconoBarra::Funciones, IconoBarra::Imprimir};
    d.ancho = 12600;
    d.alto = 9000;
    // A box placed at this negative position lies outside the window. The code and the numbering
    // are kept there because the receipt still needs their fields, though nobody types in them in
    // place.
    const double fuera = -4000;
    // The position of each box is its value in SubRecibo::Caja, from kCódigo at 0 to
    // kClasificación at 17; insert a box in both places or every later index shifts. Boxes 2 and 3
    // are both bound to IdCliente: they show the same customer by name and by document number.
    d.cajas = {
        editores::CajaEditor("CódigoRecibo", "", fuera, fuera, 1200),
        editores::CajaEditor("FechaPago", "Fecha", 240, 1200, 1500, 26),
        editores::CajaEditor("IdCliente", "Cliente", 1860, 1200, 4300, 0, 2, "ClientesConsulta", "IdCliente,Empresa,Teléfono1"),
        editores::CajaEditor("IdCliente", "NIT O C.C.", 6280, 1200, 1800, 0, 2, "ClientesConsulta", "IdCliente,DocNúmero,Teléfono1"),
        editores::CajaEditor("Teléfonos", "Teléfono", 8200, 1200, 1700),
        editores::CajaEditor("SWFormaPago", "Forma de pago", 10020, 1200, 2340, 0, 2, "ConFormaPago", "Id,FormaPago"),
        editores::CajaEditor("IdCuenta", "Cuenta donde ingresa el pago", 240, 1780, 3000, 0, 2, "ListaCuentasBancos", "IdCuenta,Cuenta"),
        editores::CajaEditor("IdRecibe", "Empleado que recibe el pago", 4880, 1780, 3200, 0, 2, "Empleados", "IdEmpleado,NombreEmpleado"),
        editores::CajaEditor("IdUsuarioConcilia", "Empleado que concilia el pago", 8200, 1780, 4160, 0, 2, "Empleados",
          "IdEmpleado,NombreEmpleado"),
        editores::CajaEditor("Saldo", "", 3360, 1780, 1400, 7),
        editores::CajaEditor("CódigoPago", "", fuera, fuera, 1600),
        editores::CajaEditor("IdEmpresa", "", 240, 460, 4000, 0, 2, "EmpresasContables", "IdEmpresa,Nombre"),
        editores::CajaEditor("NúmeroPago", "Documento referencia", 240, 2360, 2000),
        editores::CajaEditor("Observación", "Observación", 240, 2940, 7000),
        editores::CajaEditor("AfectarMovimiento", "Afectar movimiento", 6600, 2420, 2300, 0, 1),
        editores::CajaEditor("FechaConciliación", "Fecha Asentada", 2360, 2360, 1500, 26),
        editores::CajaEditor("ValorTRM", "TRM", 3980, 2360, 1300, 6),
        editores::CajaEditor("IdClasificacion", "Clasificación del movimiento", 7360, 2940, 5000, 0, 2, "Conf_ClasificacionMovimientos",
          "Id,Clasificacion"),
    };
    d.cajas[SubRecibo::kSaldo].bloqueada = true;
    d.txtFecha = SubRecibo::kFecha;
    d.txtEmpresa = SubRecibo::kEmpresa;
    d.txtNumeración = SubRecibo::kNumeración;
    d.cajasParte = {SubRecibo::kCliente, SubRecibo::kNit};
    // Pairs Teléfono1 of the contact with the phones box, so the source of that box is the
    // contact's record, not the customer view used by the two lookups.
    d.parte = editores::ParteDocumento{QStringLiteral("Contactos"), QStringLiteral("IdContacto"),
                                       {{QStringLiteral("Teléfono1"), SubRecibo::kTeléfonos}}};
    // "Valor" is what the line settles (Debe); "Total" the money received (Valor).
    // The document column is wide enough for its caption on one line and for
    // the codes its list shows.
    d.columnas = QStringLiteral(
        "Concepto|Descripción|3700|0|0|0||||0|0|0||;"
        "IdFactura|Documento Referencia|2300|2|0|2|RecibosListaFacturas|IdFactura,CódigoFactura||0|1|0||;"
        "Debe|Valor|1400|1|7|0||||0|0|0||;"
        "Retención|Retención|1000|1|7|0||||0|0|0||;"
        "Descuento|Descuento|1000|1|7|0||||0|0|0||;"
        "%|Total|1400|1|7|0||||0|0|0||;");
    d.totales = {QStringLiteral("La suma de"), QStringLiteral("Total")};
    d.formatoTotales = 7;
    d.líneaNueva = false;
    d.comandosPropios = true;
    // Concepto appears both here, captioned "Observación", and as the grid's first column: two
    // views of one field of the line.
    d.panel = {editores::CajaEditor("IdTercero", "Tercero", 120, 120, 4200, 0, 2, "ContactosConsulta", "IdContacto,Nombre"),
               editores::CajaEditor("Placa", "Placa", 4440, 120, 1400),
               editores::CajaEditor("IdPropietario", "Propietario", 120, 720, 4200, 0, 2, "ContactosConsulta", "IdContacto,Nombre"),
               editores::CajaEditor("Concepto", "Observación", 120, 1320, 5720),
               editores::CajaEditor("PUC", "PUC", 120, 1920, 5720, 0, 2, "PUC_Consulta", "Id,Cuenta,NombreCuenta")};
    return d;
}

// Missing arguments are harmless: value() gives an empty string past the end of the list and
// toInt() turns it into 0. Opening with only {"15"} therefore edits receipt 15, not new and with
// lock flag 0.
const bool registradoRecibo = [] {
    RegistrarAbridor(QStringLiteral("SubRecibo"), [](const QStringList& a) {
        return SubRecibo::Modificar(a.value(0), a.value(1), static_cast<unsigned char>(a.value(2).toInt()));
    });
    return true;
}();

}  // namespace

// The box that decides whether the movement is affected is hidden, not removed, where the till
// functions are off, so the indices after it stay valid.
SubRecibo::SubRecibo(QWidget* padre) : EditorPago(DescripciónRecibo(), true, padre) {
    TotalEnLetrasYTítulo(*this, QStringLiteral(" RECIBO  DE  CAJA"));
    Txt[kAfectar]->setVisible(FuncionesDeCaja());
    // Its document box lists the customer's invoices in the receipt's company
    // that a receipt line can settle (CuentasXCobrar leaves out drafts, void
    // invoices and tables not yet billed).
    ListarDocumentosDeLaParte(kColumnaDocumento, QStringLiteral("IdFactura"), QStringLiteral("CuentasXCobrar"),
                              QStringLiteral("IdCliente"), QStringLiteral("Debe"));
}

// Only "1", with or without surrounding spaces, marks the receipt as new; an empty text, "0" or
// "true" all count as an existing one.
QString SubRecibo::Modificar(const QString& id, const QString& nuevo, unsigned char bloquear) {
    return editores::Modificar<SubRecibo>(id, nuevo.trimmed() == QLatin1String("1") ? 1 : 0, bloquear);
}

// The 5 is the grid position of the computed "%" column, counting Concepto as 0. Moving or adding
// columns before it means changing this number and the range in CambioColumna.
ImportesLínea SubRecibo::Importes(int f) const { return ImportesPago(f, 5); }

void SubRecibo::CambioColumna(int fila, int columna, const QString& datos) {
    (void)fila, (void)datos;
    // Columns 2 to 4 are Debe, Retención and Descuento, the amounts typed by hand. Column 5 is
    // left out because it is the computed total, and a change of concept or document does not go
    // through here.
    if (columna >= 2 && columna <= 4) RecibidoDeLínea();
}

// The index is the button's position in the toolbar, counted from 0 as in d.iconos: 2 is Agregar,
// 6 is Imprimir. Buttons 0 and 1, leave and save, fall to the default, and false tells the caller
// that the operation was not handled here.
bool SubRecibo::OperaciónPropia(int índice) {
    switch (índice) {
    case 2: MostrarPendientes(); return true;
    case 3: BorrarLínea(); return true;
    case 4: MostrarNotas(); return true;
    case 5: MostrarGrabarConfiguración(); return true;
    case 6: VerDocumentoContable(IdRegistro(), QStringLiteral("3"), PuedeContabilizar()); return true;
    default: return false;
    }
}

}  // namespace baseria::tesoreria
