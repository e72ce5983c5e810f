/*
 * Builds the payment voucher's editor as a description (boxes, line columns, totals, toolbar) that
 * the shared payment editor runs, and registers it so other code can open it by name. An opening
 * request goes from the registered function through the static entry to the opening method, which
 * lets the base class load the document before listing the party's debts and notes. Toolbar
 * commands then reach those lists or act on the current line. Box and column positions are shared
 * knowledge: the description, the header's constants and the methods here must agree on them.
 */
#include "baseria/tesoreria/sub_egreso.h"

#include "baseria/abridores/registro_abridores.h"
#include "baseria/documentos/contabilidad.h"
#include "comun/conexion_compartida.h"
#include "plataforma/dialogos.h"
#include "telarin/grid/grid_editable.h"
#include "telarin/textbox/textbox.h"

namespace baseria::tesoreria {

using editores::CajaDocumento;
using editores::DescripciónEditor;
using editores::ImportesLínea;
using plataforma::Decimal;
using plataforma::Valor;

namespace {


// The box list is filled before any box is reached by index, and the indexes come from the
// header's enumeration, so the order of the steps matters as much as their content.
DescripciónEditor DescripciónEgreso() {
    DescripciónEditor d;
    d.variación = *editores::VariaciónDe(QStringLiteral("SubEgreso"));
    // Numbered under its resolution by month and company at save (EditorPago).
    d.variación.prefijo.clear();
    d.variación.txtCódigo = 0;  // the code shown large beside the title
    d.códigoTecleado = true;  // retyped over the label, with the workstation's permission
    d.título = QStringLiteral("COMPROBANTE DE EGRESO");
    // Texts are matched to commands by position, counted from 0 between the bars. In the second
    // group four empty places come first, so "Lista de notas crédito" is 4 and "Ver asiento
    // contable" is 7, the same numbers OperaciónPropia switches on. Moving a text means moving its
    // case and its icon.
    d.botones = QStringLiteral("0|0|0|0|0|0|0|0;||||Lista de notas crédito|Modificar Proveedor|Configurar detalle|"
                               "Ver asiento contable;|||||||");
    d.iconos = {IconoBarra::Salir, IconoBarra::Grabar, IconoBarra::Agregar, IconoBarra::BorrarDetalle,
                IconoBarra::Buscar, IconoBarra::Funciones, IconoBarra::Precio, IconoBarra::Imprimir};
    d.ancho = 12600;
    d.alto = 9000;
    // A position outside the 12600 by 9000 window: the boxes placed there keep their field and
    // their index without being seen.
    const double fuera = -4000;
    // The order must follow the Caja enumeration exactly. For example, "Saldo" is the fourteenth
    // entry and kSaldo is 13; a box inserted in the middle without its constant would shift every
    // later index onto the wrong field.
    d.cajas = {
        editores::CajaEditor("CódigoEgreso", "", fuera, fuera, 1200),
        editores::CajaEditor("FechaPago", "Fecha", 240, 1200, 1500, 26),
        editores::CajaEditor("IdProveedor", "Proveedor", 1860, 1200, 4300, 0, 2, "ContactosConsulta", "IdContacto,Nombre,Teléfono1"),
        editores::CajaEditor("IdProveedor", "NIT O C.C.", 6280, 1200, 1800, 0, 2, "ContactosConsulta", "IdContacto,DocNúmero,Teléfono1"),
        editores::CajaEditor("Teléfonos", "Teléfono", 8200, 1200, 1700),
        editores::CajaEditor("SWFormaPago", "Forma de pago", 10020, 1200, 2340, 0, 2, "ConFormaPago", "Id,FormaPago"),
        editores::CajaEditor("IdCuenta", "Cuenta", 240, 1780, 3000, 0, 2, "ListaCuentasBancos", "IdCuenta,Cuenta"),
        editores::CajaEditor("IdAutorizado", "Empleado que autoriza el pago", 4880, 1780, 3200, 0, 2, "Empleados", "IdEmpleado,NombreEmpleado"),
        editores::CajaEditor("NúmeroPago", "Doc Referencia ", 8200, 1780, 1700),
        editores::CajaEditor("IdElaborado", "Empleado que elabora el pago", 240, 2360, 3500, 0, 2, "Empleados", "IdEmpleado,NombreEmpleado"),
        editores::CajaEditor("Recibio", "Persona que recibe el pago", 3860, 2360, 3000),
        editores::CajaEditor("CódigoRecibo", "Recibo de caja #", 6980, 2360, 1500),
        editores::CajaEditor("Observación", "Observación", 240, 2940, 7000),
        editores::CajaEditor("Saldo", "", 3360, 1780, 1400, 7),
        editores::CajaEditor("CódigoPago", "", fuera, fuera, 1600),
        editores::CajaEditor("IdEmpresa", "", 240, 460, 4000, 0, 2, "EmpresasContables", "IdEmpresa,Nombre"),
        editores::CajaEditor("AfectarMovimiento", "Afectar movimiento", 10020, 1780, 2340, 0, 1),
        editores::CajaEditor("FechaConciliación", "Fecha Asentada", 8600, 2360, 1500, 26),
        editores::CajaEditor("IdClasificacion", "Clasificación del movimiento", 7360, 2940, 5000, 0, 2, "Conf_ClasificacionMovimientos",
          "Id,Clasificacion"),
    };
    d.cajas[SubEgreso::kSaldo].bloqueada = true;
    d.txtFecha = SubEgreso::kFecha;
    d.txtEmpresa = SubEgreso::kEmpresa;
    d.txtNumeración = SubEgreso::kNumeración;
    // Both boxes are bound to IdProveedor and differ in what their lookup shows, the name or the
    // document number, so either one chooses the same party.
    d.cajasParte = {SubEgreso::kProveedor, SubEgreso::kNit};
    d.parte = editores::ParteDocumento{QStringLiteral("Contactos"), QStringLiteral("IdContacto"),
                                       {{QStringLiteral("Teléfono1"), SubEgreso::kTeléfonos}}};
    // The document column is wide enough for its caption on one line and for
    // the codes its list shows.
    d.columnas = QStringLiteral(
        "Concepto|Descripción|4420|0|0|0||||0|0|0||;"
        "IdFactura|Documento referencia|2300|2|0|2|EgresosListaCompras|IdCompra,CódigoCompra||0|1|0||;"
        "Valor|Valor|1400|1|7|0||||0|0|0||;"
        "Retención|Retención|1000|1|7|0||||0|0|0||;"
        "%|Total|1400|1|7|0||||0|0|0||;");
    d.totales = {QStringLiteral("La suma de"), QStringLiteral("Total")};
    d.formatoTotales = 7;
    d.líneaNueva = false;
    d.comandosPropios = true;
    d.panel = {editores::CajaEditor("IdProveedor", "Tercero", 120, 120, 4200, 0, 2, "ContactosConsulta", "IdContacto,Nombre"),
               editores::CajaEditor("Placa", "Placa", 4440, 120, 1400),
               editores::CajaEditor("IdPropietario", "Propietario", 120, 720, 4200, 0, 2, "ContactosConsulta", "IdContacto,Nombre"),
               editores::CajaEditor("Concepto", "Observación", 120, 1320, 5720),
               editores::CajaEditor("PUC", "PUC", 120, 1920, 5720, 0, 2, "PUC_Consulta", "Id,Cuenta,NombreCuenta")};
    return d;
}

// The constant exists for its initializer, which runs the registration when the program's static
// objects are built. Missing arguments come out of value() as empty strings, so a call with only
// an id opens with the new and lock flags at 0.
const bool registradoEgreso = [] {
    RegistrarAbridor(QStringLiteral("SubEgreso"), [](const QStringList& a) {
        return SubEgreso::Modificar(a.value(0), a.value(1), static_cast<unsigned char>(a.value(2).toInt()));
    });
    return true;
}();

}  // namespace

// The false tells the base class that this is a voucher, not a receipt. The base must be built
// first, because the body works on the boxes it creates.
SubEgreso::SubEgreso(QWidget* padre) : EditorPago(DescripciónEgreso(), false, padre) {
    TotalEnLetrasYTítulo(*this, QStringLiteral("NÚMERO EGRESO "));
    // The box is hidden rather than left out, so the indexes of the boxes after it stay the same
    // on every workstation.
    Txt[kAfectar]->setVisible(FuncionesDeCaja());
    // Its document box lists the supplier's purchases in the voucher's
    // company that a voucher line can pay (CuentasXPagar leaves out drafts and
    // void purchases).
    ListarDocumentosDeLaParte(kColumnaDocumento, QStringLiteral("IdCompra"), QStringLiteral("CuentasXPagar"),
                              QStringLiteral("IdProveedor"), QStringLiteral("DebeBruto"));
}

// Only "1", with surrounding spaces ignored, asks for a new document; "2", "true" or an empty text
// all count as 0.
QString SubEgreso::Modificar(const QString& id, const QString& nuevo, unsigned char bloquear) {
    return editores::Modificar<SubEgreso>(id, nuevo.trimmed() == QLatin1String("1") ? 1 : 0, bloquear);
}

// The base opening comes first because the read-only state and the party tested next belong to the
// document just opened. Without a party there is nothing to list.
void SubEgreso::Abrir(const QString& idRegistro, unsigned char nuevo, unsigned char bloquear) {
    EditorPago::Abrir(idRegistro, nuevo, bloquear);
    if (SoloLectura() || Parte() <= 0) return;
    LlenarDeudas();
    RevisarNotas(true);
}

// Column 4 is the unbound "%" total, counting from Concepto as 0; it must change if a column is
// added before it.
ImportesLínea SubEgreso::Importes(int f) const { return ImportesPago(f, 4); }

// The voucher leaves the totals as it receives them; the cast only marks the parameter as
// deliberately unused.
void SubEgreso::AjustarTotales(std::vector<Decimal>& t) const { (void)t; }

// True means the command was dealt with here, even when it ended in a message or did nothing;
// false hands the number back to the caller.
bool SubEgreso::OperaciónPropia(int índice) {
    switch (índice) {
    case 2: MostrarPendientes(); return true;
    case 3: BorrarLínea(); return true;
    case 4: MostrarNotas(); return true;
    case 5: {
        if (SoloLectura()) return true;
        // The number is read from the current line's own field; zero or less is treated as no line
        // selected.
        const long long n = CampoLínea(MS->RegistroActual().toInt(), QStringLiteral("Número")).Entero();
        if (n <= 0) {
            plataforma::MsgBox(QStringLiteral("No existe un registro seleccionado"), plataforma::Información, QString());
            return true;
        }
        // The row is remembered before the other editor opens, so the refresh below goes to the
        // line that was edited even if the current one changes meanwhile.
        const QString fila = MS->RegistroActual();
        std::optional<QString> r = AbrirPorNombre(QStringLiteral("SubProveedorEgreso"), {QString::number(n)});
        if (!r) {
            plataforma::MsgBox(QStringLiteral("Función no disponible"), plataforma::Información);
            return true;
        }
        // An answer that is not a positive number, such as an empty text, converts to 0 and leaves
        // the row as it was; "15" would reread it.
        if (r->trimmed().toLongLong() > 0) MS->RefrescarFila(fila.toInt(), 0);
        return true;
    }
    case 6: MostrarGrabarConfiguración(); return true;
    case 7: VerDocumentoContable(IdRegistro(), QStringLiteral("4"), PuedeContabilizar()); return true;
    default: return false;
    }
}

}  // namespace baseria::tesoreria
