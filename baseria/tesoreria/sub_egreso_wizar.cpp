/*
 * Supplies what the generic payment wizard needs to create a supplier's voucher: the wording, the
 * supplier lookups, the grid columns and the review boxes that TextosEgreso packs into one
 * TextosAsistente. The constructor hands that pack to AsistentePago, which owns the steps, and
 * then only adds tooltips. Callers get in through the opener registered at start-up, which runs
 * AbrirWizar: build, Iniciar, modal loop, result. The voucher's header row is created through the
 * NuevoEncabezado override, the one place where this wizard writes something of its own.
 */
#include "baseria/tesoreria/sub_egreso_wizar.h"

#include "baseria/abridores/registro_abridores.h"
#include "baseria/documentos/documentos_encabezados.h"
#include "baseria/formularios/modal.h"
#include "comun/variables.h"
#include "telarin/textbox/textbox.h"

namespace baseria::tesoreria {

// The review boxes: the common ones, then the wizard's own, then the balance.
static_assert(int(SubEgresoWizar::kAutorizado) == int(AsistentePago::kCajasPropias) &&
              SubEgresoWizar::kSaldo == SubEgresoWizar::kObservación + 1);

namespace {

// The own boxes are reached by position, so their order must follow SubEgresoWizar::Caja from
// kAutorizado to kObservación: the first is index 7, the sixth index 12, and kSaldo comes next at
// 13. The static_assert above compares only the two ends with the enum; it notices neither two
// boxes swapped here nor one left out of this list.
TextosAsistente TextosEgreso() {
    TextosAsistente t;
    t.cajasPropias = {
        editores::CajaEditor("IdAutorizado", "Empleado que autoriza el pago", 5980, 1300, 4000, 0, 2, "Empleados",
                             "IdEmpleado,NombreEmpleado"),
        editores::CajaEditor("NúmeroPago", "Documento referencia", 240, 1880, 2400),
        editores::CajaEditor("IdElaborado", "Empleado que elabora el pago", 2760, 1880, 3100, 0, 2, "Empleados",
                             "IdEmpleado,NombreEmpleado"),
        editores::CajaEditor("Recibio", "Persona que recibe el pago", 5980, 1880, 4000),
        editores::CajaEditor("CódigoRecibo", "Recibo de caja #", 240, 2460, 2400),
        editores::CajaEditor("Observación", "Observación", 2760, 2460, 7220),
    };
    t.ayudante = QStringLiteral("Ayudante para crear un egreso");
    t.títuloParte = QStringLiteral(" PROVEEDOR");
    t.títuloPasoParte = QStringLiteral("PASO 2: PROVEEDOR");
    t.indicaciónParte = QStringLiteral("Seleccione el nombre de la persona o empresa que le esta vendiendo el producto o "
                                       "servicio ");
    t.rótuloParte = QStringLiteral("Proveedor");
    t.ayudaParte[0] = QStringLiteral("Nombre del proveedor");
    t.ayudaParte[1] = QStringLiteral("Número de la cedula o el N.I.T.  del proveedor");
    t.vistaParte = QStringLiteral("ProveedoresConsulta");
    // Both lists read the same ten fields in the same order and differ only in the second, the one
    // shown: the name here, the document number in the next. Keep them aligned when adding a
    // field, so that a position means the same whichever box the supplier was picked from.
    t.camposParte[0] = QStringLiteral("IdProveedor,Empresa,Dirección,Teléfono1,NombreContacto,DíasFactura,FacturaIva,"
                                      "AplicaRetención,FacturaIVAIncluido,IdRetención");
    t.camposParte[1] = QStringLiteral("IdProveedor,DocNúmero,Dirección,Teléfono1,NombreContacto,DíasFactura,FacturaIva,"
                                      "AplicaRetención,FacturaIVAIncluido,IdRetención");
    t.botónCrear = QStringLiteral("Crear proveedor");
    t.abridorCrear = QStringLiteral("SubEmpleado.Nuevo");
    t.argumentosCrear = {QStringLiteral("3")};
    t.sinParte = QStringLiteral("Antes de continuar debes de seleccionar un proveedor");
    t.títuloSinParte = QStringLiteral("Proveedor");
    t.encabezadoDeudas = QStringLiteral("LISTA DE PAGOS PENDIENTES DEL PROVEEDOR");
    // Each record starts with the field name and its caption, and the two can differ: DebeBruto is
    // shown as "Debe" and DebeRetención as "Retención". Renaming a caption is harmless to the
    // query, renaming the field is not.
    t.columnasDeudas = QStringLiteral(
        "NúmeroFactura|Número Factura|1200|2|0|0||||0|0|0||;"
        "FechaCompra|Fecha Compra|1120|2|26|0||||0|0|0||;"
        "FechaVencimiento|Fecha Vencimiento|1300|0|26|0||||0|0|0||;"
        "DíasVencidos|Días Venc|700|1|1|0||||0|0|0||;"
        "CompraNeta|Compra Neta|1300|1|7|0||||0|0|0||;"
        "Pagado|Pagado|1300|1|7|0||||0|0|0||;"
        "DebeBruto|Debe|1300|1|7|0||||0|0|0||;"
        "DebeRetención|Retención|1100|1|7|0||||0|0|0||;");
    t.encabezadoNotas = QStringLiteral("LISTA DE NOTAS CRÉDITO  DE PROVEEDORES");
    t.textoNotas = QStringLiteral("Para abonar la nota debito en el pago presione doble clic sobre el registo deseado");
    t.columnasNotas = ColumnasNotas(QStringLiteral("DocumentoProveedor"));
    t.encabezadoCódigo = QStringLiteral("NÚMERO EGRESO ");
    t.plantilla = 6;
    t.nombreArchivo = QStringLiteral("Egreso#_");
    return t;
}

// The initializer runs during static initialization, so the name is registered without anyone
// calling this file. The variable exists only to trigger it; the argument list is ignored.
const bool registradoEgresoAsistente = [] {
    RegistrarAbridor(QStringLiteral("SubEgresoWizar"), [](const QStringList&) { return SubEgresoWizar::AbrirWizar(); });
    return true;
}();

}  // namespace

// The base constructor receives the texts first and must have built the boxes by the time the body
// runs, since Txt is indexed here by this class's enum. The first argument is false for a voucher;
// the cash receipt wizard passes true.
SubEgresoWizar::SubEgresoWizar(QWidget* padre) : AsistentePago(false, TextosEgreso(), padre) {
    Txt[kFecha]->setToolTip(QStringLiteral("Fecha de pago del egreso"));
    Txt[kProveedor]->setToolTip(QStringLiteral("Nombre del proveedor"));
    Txt[kNit]->setToolTip(QStringLiteral("Número de la cedula o el N.I.T.  del proveedor"));
    Txt[kCuenta]->setToolTip(QStringLiteral("Cuenta de banco o efectivo de donde sale el dinero"));
    Txt[kNúmeroPago]->setToolTip(QStringLiteral("Número del pago, cheque o consignación"));
    Txt[kElaborado]->setToolTip(QStringLiteral("Persona que elaboro el pago"));
    Txt[kRecibió]->setToolTip(QStringLiteral("Persona autorizada del proveedor para recibir el pago"));
    Txt[kCódigoRecibo]->setToolTip(QStringLiteral("Número del documento del proveedor"));
    TxtTotales[1]->setToolTip(QStringLiteral("Valor total del pago"));
    TxtTotales[0]->setToolTip(QStringLiteral("Valor total en letras del pago que se realiza"));
}

// Iniciar is called once the object is complete, so virtual calls made from it reach this class's
// overrides. The result has to be read before returning, because the wizard lives on the stack and
// is destroyed here.
QString SubEgresoWizar::AbrirWizar() {
    SubEgresoWizar f;
    f.Iniciar();
    MostrarModal(f);
    return f.Resultado();
}

// The voucher's header also records the current user, taken from the shared variables at the
// moment of creation; the cash receipt's counterpart takes no user.
QString SubEgresoWizar::NuevoEncabezado(const QString& parte, const QString& cuenta, const QString& empresa) {
    return NuevoEgresoEncabezado(parte, cuenta, empresa, comun::VariablesBaseria().IdUsuario, QStringLiteral("0"),
                                 QStringLiteral("0"));
}

}  // namespace baseria::tesoreria
