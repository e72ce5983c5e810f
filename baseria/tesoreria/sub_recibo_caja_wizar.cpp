#include "baseria/tesoreria/sub_recibo_caja_wizar.h"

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

DescripciónEditor DescripciónAsistenteRecibo() {
    DescripciónEditor d;
    d.variación = {"SubReciboCajaWizar", "RecibosCaja", "Reciboscajadetalle", "IdPago", 0, 0, 1, false, false, 0, ""};
    d.título = QStringLiteral("RECIBO DE CAJA");
    d.botones = QStringLiteral("0|0|0|0|0;||Imprimir documento|Exportar a PDF|Enviar por correo;||||");
    d.iconos = {IconoBarra::Salir, IconoBarra::Grabar, IconoBarra::Imprimir, IconoBarra::Buscar, IconoBarra::Funciones};
    d.ancho = 13000;
    d.alto = 9200;
    d.pasos = {QStringLiteral("Empresa contable"), QStringLiteral("Cliente"), QStringLiteral("Lista de deudas"),
               QStringLiteral("Notas débito vigentes"), QStringLiteral("Revisión del recibo"), QStringLiteral("Imprimir")};
    const double fuera = -6000;
    d.cajas = {
        R("CódigoRecibo", "", fuera, fuera, 1200),
        R("FechaPago", "Fecha", 240, 720, 1500, 26),
        R("IdCliente", "Cliente", 1860, 720, 4000, 0, "ClientesConsulta", "IdCliente,Empresa,Teléfono1"),
        R("IdCliente", "NIT O C.C.", 5980, 720, 1900, 0, "ClientesConsulta", "IdCliente,DocNúmero,Teléfono1"),
        R("Teléfonos", "Teléfono", 8000, 720, 1980),
        R("SWFormaPago", "Forma de pago", 240, 1300, 2400, 0, "ConFormaPago", "Id,FormaPago"),
        R("IdCuenta", "Cuenta donde ingresa el pago", 2760, 1300, 3100, 0, "TablaCuentasConsulta",
          "IdCuenta,CuentaCaja,SaldoActual"),
        R("IdRecibe", "Empleado que recibe el pago", 5980, 1300, 4000, 0, "Empleados", "IdEmpleado,NombreEmpleado"),
        R("IdUsuarioConcilia", "Empleado que concilia el pago", 240, 1880, 4000, 0, "Empleados",
          "IdEmpleado,NombreEmpleado"),
        R("Saldo", "", fuera, fuera, 1400, 7),
        R("CódigoPago", "", fuera, fuera, 1600),
        R("IdEmpresa", "", fuera, fuera, 4000, 0, "EmpresasContables", "IdEmpresa,Nombre"),
    };
    // The customer is fixed once the receipt exists.
    d.cajas[SubReciboCajaWizar::kCliente].bloqueada = true;
    d.cajas[SubReciboCajaWizar::kNit].bloqueada = true;
    d.cajas[SubReciboCajaWizar::kSaldo].bloqueada = true;
    d.txtFecha = SubReciboCajaWizar::kFecha;
    d.txtEmpresa = SubReciboCajaWizar::kEmpresa;
    d.txtNumeración = SubReciboCajaWizar::kNumeración;
    d.cajasParte = {SubReciboCajaWizar::kCliente, SubReciboCajaWizar::kNit};
    d.parte = editores::ParteDocumento{QStringLiteral("Contactos"), QStringLiteral("IdContacto"),
                                       {{QStringLiteral("Teléfono1"), SubReciboCajaWizar::kTeléfonos}}};
    // "Valor" is what the line settles (Debe); "Total" the money received (Valor).
    d.columnas = QStringLiteral(
        "Concepto|Descripción|4300|0|0|0||||0|0|0||;"
        "Debe|Valor|1400|1|7|0||||0|0|0||;"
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

TextosAsistente TextosRecibo() {
    TextosAsistente t;
    t.ayudante = QStringLiteral("Ayudante para crear un recibo de caja");
    t.títuloParte = QStringLiteral(" CLIENTE");
    t.títuloPasoParte = QStringLiteral("PASO 2: CLIENTE");
    t.indicaciónParte = QStringLiteral("Seleccione el nombre de la persona o empresa que le está pagando");
    t.rótuloParte = QStringLiteral("Cliente");
    t.ayudaParte[0] = QStringLiteral("Nombre del cliente");
    t.ayudaParte[1] = QStringLiteral("Número de la cedula o el N.I.T.  del cliente");
    t.vistaParte = QStringLiteral("ClientesConsulta");
    t.camposParte[0] = QStringLiteral("IdCliente,Empresa,Dirección,Teléfono1,DíasFactura,AplicaRetención,IdRetención");
    t.camposParte[1] = QStringLiteral("IdCliente,DocNúmero,Dirección,Teléfono1,DíasFactura,AplicaRetención,IdRetención");
    t.botónCrear = QStringLiteral("Crear cliente");
    t.abridorCrear = QStringLiteral("SubContacto");
    t.argumentosCrear = {QStringLiteral("Nuevo")};
    t.sinParte = QStringLiteral("Antes de continuar debes de seleccionar un cliente");
    t.títuloSinParte = QStringLiteral("Cliente");
    t.encabezadoDeudas = QStringLiteral("LISTA DE PAGOS PENDIENTES DEL CLIENTE");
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
    t.columnasNotas = QStringLiteral(
        "CódigoNota|Código|1400|2|0|0||||0|0|0||;"
        "Fecha|Fecha|1400|1|26|0||||0|0|0||;"
        "Saldo|Saldo|1400|1|6|0||||0|0|0||;");
    t.encabezadoCódigo = QStringLiteral("RECIBO DE CAJA");
    t.plantilla = 2;
    t.nombreArchivo = QStringLiteral("Recibo de caja_");
    return t;
}

const bool registrado = [] {
    RegistrarAbridor(QStringLiteral("SubReciboCajaWizar"), [](const QStringList&) { return SubReciboCajaWizar::AbrirWizar(); });
    return true;
}();

}  // namespace

SubReciboCajaWizar::SubReciboCajaWizar(QWidget* padre)
    : AsistentePago(DescripciónAsistenteRecibo(), true, TextosRecibo(), padre) {
    Txt[kFecha]->setToolTip(QStringLiteral("Fecha de creación del recibo"));
    Txt[kCuenta]->setToolTip(QStringLiteral("Cuenta de baco o efectivo de donde ingrea el dinero"));
    TxtTotales[1]->setToolTip(QStringLiteral("Valor total del recibo"));
    TxtTotales[0]->setToolTip(QStringLiteral("Valor total en letras del recibo"));
}

QString SubReciboCajaWizar::AbrirWizar() {
    SubReciboCajaWizar f;
    f.Iniciar();
    MostrarModal(f);
    return f.Resultado();
}

QString SubReciboCajaWizar::NuevoEncabezado(const QString& parte, const QString& cuenta, const QString& empresa) {
    return NuevoReciboEncabezado(parte, cuenta, empresa, QStringLiteral("0"), QStringLiteral("0"));
}

}  // namespace baseria::tesoreria
