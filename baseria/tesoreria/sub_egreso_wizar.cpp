#include "baseria/tesoreria/sub_egreso_wizar.h"

#include "baseria/abridores/registro_abridores.h"
#include "baseria/documentos/documentos_encabezados.h"
#include "baseria/formularios/modal.h"
#include "comun/variables.h"
#include "telarin/textbox/textbox.h"

namespace baseria::tesoreria {

using editores::CajaDocumento;
using editores::DescripciónEditor;

namespace {

// A review box, on the review step's page.
CajaDocumento R(const char* campo, const char* rótulo, double x, double y, double ancho, short formato = 0,
                const char* origen = "", const char* campos = "") {
    CajaDocumento k;
    k.campo = QString::fromUtf8(campo);
    k.rótulo = QString::fromUtf8(rótulo);
    k.x = x, k.y = y, k.ancho = ancho, k.formato = formato;
    k.apariencia = *origen ? 2 : 0;
    k.origen = QString::fromUtf8(origen);
    k.campos = QString::fromUtf8(campos);
    k.página = AsistentePago::kRevisión;
    return k;
}

DescripciónEditor DescripciónAsistenteEgreso() {
    DescripciónEditor d;
    d.variación = {"SubEgresoWizar", "Egresos", "EgresosDetalles", "IdPago", 0, 0, 1, false, false, 0, ""};
    d.título = QStringLiteral("EGRESO");
    d.botones = QStringLiteral("0|0|0|0|0;Salir y cancelar|Grabar y salir|Imprimir documento|Exportar a PDF|"
                               "Enviar por correo;||||");
    d.iconos = {IconoBarra::Salir, IconoBarra::Grabar, IconoBarra::Imprimir, IconoBarra::Buscar, IconoBarra::Funciones};
    d.ancho = 13000;
    d.alto = 9200;
    d.pasos = {QStringLiteral("Empresa contable"), QStringLiteral("Proveedor"), QStringLiteral("Lista de deudas"),
               QStringLiteral("Notas crédito vigentes"), QStringLiteral("Revisión del egreso"), QStringLiteral("Imprimir")};
    const double fuera = -6000;
    d.cajas = {
        R("CódigoEgreso", "", fuera, fuera, 1200),
        R("FechaPago", "Fecha", 240, 720, 1500, 26),
        R("IdProveedor", "Beneficiario", 1860, 720, 4000, 0, "ProveedoresConsulta", "IdProveedor,Empresa,Teléfono1"),
        R("IdProveedor", "NIT O C.C.", 5980, 720, 1900, 0, "ProveedoresConsulta", "IdProveedor,DocNúmero,Teléfono1"),
        R("Teléfonos", "Teléfono", 8000, 720, 1980),
        R("SWFormaPago", "Forma de pago", 240, 1300, 2400, 0, "ConFormaPago", "Id,FormaPago"),
        R("IdCuenta", "Cuenta", 2760, 1300, 3100, 0, "TablaCuentasConsulta", "IdCuenta,CuentaCaja,SaldoActual"),
        R("IdAutorizado", "Empleado que autoriza el pago", 5980, 1300, 4000, 0, "Empleados", "IdEmpleado,NombreEmpleado"),
        R("NúmeroPago", "Documento referencia", 240, 1880, 2400),
        R("IdElaborado", "Empleado que elabora el pago", 2760, 1880, 3100, 0, "Empleados", "IdEmpleado,NombreEmpleado"),
        R("Recibio", "Persona que recibe el pago", 5980, 1880, 4000),
        R("CódigoRecibo", "Recibo de caja #", 240, 2460, 2400),
        R("Observación", "Observación", 2760, 2460, 7220),
        R("Saldo", "", fuera, fuera, 1400, 7),
        R("CódigoPago", "", fuera, fuera, 1600),
        R("IdEmpresa", "", fuera, fuera, 4000, 0, "EmpresasContables", "IdEmpresa,Nombre"),
    };
    // The supplier is fixed once the voucher exists.
    d.cajas[SubEgresoWizar::kProveedor].bloqueada = true;
    d.cajas[SubEgresoWizar::kNit].bloqueada = true;
    d.cajas[SubEgresoWizar::kSaldo].bloqueada = true;
    d.txtFecha = SubEgresoWizar::kFecha;
    d.txtEmpresa = SubEgresoWizar::kEmpresa;
    d.txtNumeración = SubEgresoWizar::kNumeración;
    d.cajasParte = {SubEgresoWizar::kProveedor, SubEgresoWizar::kNit};
    d.parte = editores::ParteDocumento{QStringLiteral("Contactos"), QStringLiteral("IdContacto"),
                                       {{QStringLiteral("Teléfono1"), SubEgresoWizar::kTeléfonos}}};
    d.columnas = QStringLiteral(
        "Concepto|Descripción|4300|0|0|0||||0|0|0||;"
        "Valor|Valor|1400|1|7|0||||0|0|0||;"
        "Retención|Retención|1300|1|7|0||||0|0|0||;"
        "Descuento|Descuento|1300|1|7|0||||0|0|0||;"
        "%|Total|1400|1|7|0||||0|0|0||;");
    d.páginaGrid = AsistentePago::kRevisión;
    d.gridX = 240, d.gridY = 3120, d.gridAncho = d.ancho - 2540 - 480, d.gridAlto = 3900;
    d.totales = {QStringLiteral("La suma de"), QStringLiteral("Total")};
    d.formatoTotales = 7;
    d.líneaNueva = false;
    d.comandosPropios = true;
    return d;
}

TextosAsistente TextosEgreso() {
    TextosAsistente t;
    t.ayudante = QStringLiteral("Ayudante para crear un egreso");
    t.títuloParte = QStringLiteral(" PROVEEDOR");
    t.títuloPasoParte = QStringLiteral("PASO 2: PROVEEDOR");
    t.indicaciónParte = QStringLiteral("Seleccione el nombre de la persona o empresa que le esta vendiendo el producto o "
                                       "servicio ");
    t.rótuloParte = QStringLiteral("Proveedor");
    t.ayudaParte[0] = QStringLiteral("Nombre del proveedor");
    t.ayudaParte[1] = QStringLiteral("Número de la cedula o el N.I.T.  del proveedor");
    t.vistaParte = QStringLiteral("ProveedoresConsulta");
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
    t.columnasNotas = QStringLiteral(
        "DocumentoProveedor|Código|1400|2|0|0||||0|0|0||;"
        "Fecha|Fecha|1400|1|26|0||||0|0|0||;"
        "SubTotal|Sub Total|1400|1|6|0||||0|0|0||;"
        "ValorIva|I.V.A.|1400|1|6|0||||0|0|0||;"
        "Total|Total|1400|1|6|0||||0|0|0||;"
        "Pagos|Abonos realizados|1400|1|6|0||||0|0|0||;"
        "Saldo|Saldo|1400|1|6|0||||0|0|0||;");
    t.encabezadoCódigo = QStringLiteral("NÚMERO EGRESO ");
    t.plantilla = 6;
    t.nombreArchivo = QStringLiteral("Egreso#_");
    return t;
}

const bool registrado = [] {
    RegistrarAbridor(QStringLiteral("SubEgresoWizar"), [](const QStringList&) { return SubEgresoWizar::AbrirWizar(); });
    return true;
}();

}  // namespace

SubEgresoWizar::SubEgresoWizar(QWidget* padre) : AsistentePago(DescripciónAsistenteEgreso(), false, TextosEgreso(), padre) {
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

QString SubEgresoWizar::AbrirWizar() {
    SubEgresoWizar f;
    f.Iniciar();
    MostrarModal(f);
    return f.Resultado();
}

QString SubEgresoWizar::NuevoEncabezado(const QString& parte, const QString& cuenta, const QString& empresa) {
    return NuevoEgresoEncabezado(parte, cuenta, empresa, comun::VariablesBaseria().IdUsuario, QStringLiteral("0"),
                                 QStringLiteral("0"));
}

}  // namespace baseria::tesoreria
