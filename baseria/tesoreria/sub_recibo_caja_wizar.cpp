/*
 * Adapts the generic payment wizard to money coming in from a customer. TextosRecibo gathers the
 * wording, customer lookups, grid columns and extra review boxes, and the constructor gives them
 * to AsistentePago, which runs the steps. AbrirWizar, reached through the registered opener,
 * drives one wizard from construction to its answer, and NuevoEncabezado creates the receipt's
 * header when the base asks for it.
 */
#include "baseria/tesoreria/sub_recibo_caja_wizar.h"

#include "baseria/abridores/registro_abridores.h"
#include "baseria/documentos/documentos_encabezados.h"
#include "baseria/formularios/modal.h"
#include "comun/variables.h"
#include "telarin/textbox/textbox.h"

namespace baseria::tesoreria {

// The review boxes: the common ones, then the wizard's own, then the balance.
static_assert(int(SubReciboCajaWizar::kRecibe) == int(AsistentePago::kCajasPropias) &&
              SubReciboCajaWizar::kSaldo == SubReciboCajaWizar::kConcilia + 1);

namespace {

// Only two boxes are added to the common ones, and their order is that of the enum: the receiving
// employee is index 7 and the reconciling one index 8, which leaves kSaldo at 9. A third box needs
// an enum value between kConcilia and kSaldo, and the static_assert above must then name it.
TextosAsistente TextosRecibo() {
    TextosAsistente t;
    t.cajasPropias = {
        editores::CajaEditor("IdRecibe", "Empleado que recibe el pago", 5980, 1300, 4000, 0, 2, "Empleados",
                             "IdEmpleado,NombreEmpleado"),
        editores::CajaEditor("IdUsuarioConcilia", "Empleado que concilia el pago", 240, 1880, 4000, 0, 2, "Empleados",
                             "IdEmpleado,NombreEmpleado"),
    };
    t.ayudante = QStringLiteral("Ayudante para crear un recibo de caja");
    t.títuloParte = QStringLiteral(" CLIENTE");
    t.títuloPasoParte = QStringLiteral("PASO 2: CLIENTE");
    t.indicaciónParte = QStringLiteral("Seleccione el nombre de la persona o empresa que le está pagando");
    t.rótuloParte = QStringLiteral("Cliente");
    t.ayudaParte[0] = QStringLiteral("Nombre del cliente");
    t.ayudaParte[1] = QStringLiteral("Número de la cedula o el N.I.T.  del cliente");
    t.vistaParte = QStringLiteral("ClientesConsulta");
    // The two lists serve the name box and the document number box. They differ only in the second
    // field, the one displayed; the other six keep their positions, so both lookups deliver the
    // same data.
    t.camposParte[0] = QStringLiteral("IdCliente,Empresa,Dirección,Teléfono1,DíasFactura,AplicaRetención,IdRetención");
    t.camposParte[1] = QStringLiteral("IdCliente,DocNúmero,Dirección,Teléfono1,DíasFactura,AplicaRetención,IdRetención");
    t.botónCrear = QStringLiteral("Crear cliente");
    t.abridorCrear = QStringLiteral("SubContacto");
    t.argumentosCrear = {QStringLiteral("Nuevo")};
    t.sinParte = QStringLiteral("Antes de continuar debes de seleccionar un cliente");
    t.títuloSinParte = QStringLiteral("Cliente");
    t.encabezadoDeudas = QStringLiteral("LISTA DE PAGOS PENDIENTES DEL CLIENTE");
    // The fields belong to the customer's invoices and are not those of the voucher wizard: the
    // balance is read from Debe and the pending withholding from SaldoRetención.
    t.columnasDeudas = QStringLiteral(
        "CódigoFactura|Código Factura|1200|2|0|0||||0|0|0||;"
        "FechaFactura|Fecha Factura|1120|2|26|0||||0|0|0||;"
        "FechaVencimiento|Fecha Vencimiento|1300|0|26|0||||0|0|0||;"
        "DíasVencidos|Días Vencidos|880|1|1|0||||0|0|0||;"
        "NetoFactura|Neto Factura|1300|1|7|0||||0|0|0||;"
        "Pagado|Pagado|1300|1|7|0||||0|0|0||;"
        "Debe|Debe|1300|1|7|0||||0|0|0||;"
        "SaldoRetención|Saldo Retención|1230|1|7|0||||0|0|0||;");
    t.encabezadoNotas = QStringLiteral("LISTA DE NOTAS DEBITO DEL CLIENTE");
    t.textoNotas = QStringLiteral("Para abonar la nota debito en el pago presione doble clic sobre el registo deseado");
    t.columnasNotas = ColumnasNotas(QStringLiteral("CódigoNota"));
    t.encabezadoCódigo = QStringLiteral("RECIBO DE CAJA");
    t.plantilla = 2;
    t.nombreArchivo = QStringLiteral("Recibo de caja_");
    return t;
}

// Runs during static initialization, which is what makes the wizard available by name; the bool
// itself carries no information.
const bool registradoReciboAsistente = [] {
    RegistrarAbridor(QStringLiteral("SubReciboCajaWizar"), [](const QStringList&) { return SubReciboCajaWizar::AbrirWizar(); });
    return true;
}();

}  // namespace

// Passes true where the voucher wizard passes false, the switch by which the shared base tells the
// two wizards apart. The tooltips come after the base constructor because they need the boxes it
// creates.
SubReciboCajaWizar::SubReciboCajaWizar(QWidget* padre)
    : AsistentePago(true, TextosRecibo(), padre) {
    Txt[kFecha]->setToolTip(QStringLiteral("Fecha de creación del recibo"));
    Txt[kCuenta]->setToolTip(QStringLiteral("Cuenta de baco o efectivo de donde ingrea el dinero"));
    TxtTotales[1]->setToolTip(QStringLiteral("Valor total del recibo"));
    TxtTotales[0]->setToolTip(QStringLiteral("Valor total en letras del recibo"));
}

// The wizard is local to this call, so its answer is copied out after the modal loop ends and
// before the window is destroyed.
QString SubReciboCajaWizar::AbrirWizar() {
    SubReciboCajaWizar f;
    f.Iniciar();
    MostrarModal(f);
    return f.Resultado();
}

// The customer, account and company chosen in the steps go straight into the new header. No user
// is passed, unlike in the voucher wizard.
QString SubReciboCajaWizar::NuevoEncabezado(const QString& parte, const QString& cuenta, const QString& empresa) {
    return NuevoReciboEncabezado(parte, cuenta, empresa, QStringLiteral("0"), QStringLiteral("0"));
}

}  // namespace baseria::tesoreria
