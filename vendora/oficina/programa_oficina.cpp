#include "vendora/oficina/programa_oficina.h"
#include "vendora/oficina/recontabilizar_oficina.h"

#include "basedatos/documentos/numeracion.h"
#include "basedatos/documentos/valor_grabado.h"
#include "basedatos/tesoreria/borradores.h"
#include "basedatos/tesoreria/grabados_proveedores.h"
#include "baseria/abridores/abridores_publicos.h"
#include "baseria/abridores/registro_abridores.h"
#include "baseria/despachos/sub_despacho.h"
#include "baseria/documentos/contabilidad.h"
#include "baseria/documentos/documentos_encabezados.h"
#include "baseria/documentos/visor_asiento.h"
#include "baseria/herramientas/sub_opciones_inicio.h"
#include "baseria/herramientas/exportar_consulta.h"
#include "baseria/sesion/seguridad_lib.h"
#include "comun/conexion_compartida.h"
#include "comun/variables.h"
#include "plataforma/dialogos.h"
#include "telarin/barras/filtro_periodo.h"
#include "telarin/grid/celdas_grid.h"
#include "telarin/grid/super_grid.h"
#include "telarin/informes/informes_basicos.h"
#include "vendora/dialogos/registro_dialogos.h"
#include "vendora/documentos/documentos_encabezados.h"
#include "vendora/documentos/lbr_documentos.h"
#include "vendora/herramientas/lib_herramientas.h"
#include "vendora/inicio.h"

#include <QApplication>
#include <QDate>
#include <QDockWidget>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <stdexcept>

namespace vendora {

namespace {

const QString kNombreOficina = QStringLiteral("Orbelia Oficina");

// Column records: field|caption|width|alignment|format|appearance|fill|report|search.
// Each kind of column has its title filter: a text column a box that offers
// the column's values holding what is typed (appearance 2, after two
// characters); a date (format 26), an amount (7, money with decimals, totalled)
// and a number or quantity (2) an operator and a value (appearance 1).
#define COL_OFICINA(campo, título, ancho, alineación, formato, apariencia) \
    campo "|" título "|" #ancho "|" #alineación "|" #formato "|" #apariencia "|0|0|1;"
#define COL_TEXTO(campo, título, ancho) COL_OFICINA(campo, título, ancho, 0, 0, 2)
#define COL_FECHA(campo, título, ancho) COL_OFICINA(campo, título, ancho, 2, 26, 1)
#define COL_DINERO(campo, título, ancho) COL_OFICINA(campo, título, ancho, 1, 7, 1)
#define COL_CANTIDAD(campo, título, ancho) COL_OFICINA(campo, título, ancho, 1, 2, 1)
#define COL_NUMERO(campo, título, ancho) COL_OFICINA(campo, título, ancho, 1, 0, 1)
// A unit price: money, but its sum means nothing, so it is not totalled.
#define COL_PRECIO(campo, título, ancho) \
    campo "|" título "|" #ancho "|1|7|1|0|0|1|0;"
// The mark of a void or open document; its amounts are blank and out of the totals.
#define COL_ESTADO COL_TEXTO("Estado", "Estado", 1200)

// A new header of a purchase order or a deal, numbered per company with the
// locked counter (prefix, company as two digits, number as eight; the code the
// number padded to the session's digits); its id, or "0" after saying why.
QString NuevoEncabezadoNumerado(const QString& tabla, const QString& clave, const QString& prefijo,
                                const QString& columnaCódigo, const QString& columnaFecha) {
    const comun::VariablesSesión& v = comun::VariablesVendora();
    plataforma::Conexión& c = *comun::ConexiónCompartida();
    try {
        const long long empresa = v.IdEmpresa, usuario = v.IdUsuario.trimmed().toLongLong();
        const int cifras = v.CifrasDocumentos.trimmed().toInt();
        const long long id = plataforma::EnTransacción(c, [&] {
            basedatos::PedidoNúmero pedido;
            pedido.tabla = tabla;
            pedido.columna = QStringLiteral("Numeración");
            pedido.idEmpresa = empresa;
            pedido.fecha = QDate::currentDate();
            // Numbers whose codes a document of the company carries are passed over.
            pedido.códigos = {{pedido.columna,
                               [prefijo, empresa](long long n) {
                                   return prefijo + comun::DevolverCódigoCifras(0, QString::number(n), 0, int(empresa % 100));
                               }},
                              {columnaCódigo, [cifras](long long n) {
                                   return comun::DevolverCódigoCifras(cifras, QString::number(n), 1, 0);
                               }}};
            const long long número = basedatos::TomarNúmero(c, pedido);
            const QString numeración =
                prefijo + comun::DevolverCódigoCifras(0, QString::number(número), 0, int(empresa % 100));
            const long long nuevo =
                c.InsertarDevolviendoId(QStringLiteral("INSERT INTO %1 (Numeración, %2, IdUsuario, IdEmpresa, %3) "
                                                       "VALUES (?, ?, ?, ?, ?)")
                                            .arg(tabla, columnaCódigo, columnaFecha),
                                        {numeración, comun::DevolverCódigoCifras(cifras, QString::number(número), 1, 0),
                                         usuario, empresa, QDate::currentDate()},
                                        clave)
                    .Entero();
            basedatos::AnotarNúmero(c, tabla, empresa, 0, numeración, nuevo);
            return nuevo;
        });
        return QString::number(id);
    } catch (const plataforma::ErrorBaseDatos& e) {
        plataforma::MsgBox(e.Mensaje(), plataforma::Crítico, kNombreOficina);
    }
    return QStringLiteral("0");
}

}  // namespace

const std::vector<ClaseOficina>& ClasesOficina() {
    using A = AbridorOficina;
    // The money a voucher paid out, as its entry takes it from the cash or
    // bank account: each line's settled amount less what it withheld and
    // discounted (a note's line, negative, lowers it); a void one paid
    // nothing. A voucher another opening edits shows its last save.
    static const QByteArray kEgresos =
        QStringLiteral(
            "SELECT v.IdPago, v.CódigoEgreso, v.FechaPago, p.Nombre AS Proveedor, v.Observación, "
            "CASE WHEN COALESCE(v.SwAnulado, 0) = 1 THEN 0 ELSE %1 END AS Pagado, CASE WHEN COALESCE(v.SwAnulado, 0) = 1 "
            "THEN 'ANULADO' ELSE '' END AS Estado FROM Egresos v LEFT JOIN ContactosConsulta p ON p.IdContacto = v.IdProveedor")
            .arg(basedatos::SumaLíneasEgreso(QStringLiteral("ROUND(COALESCE(e.Valor, 0), 2) - ROUND(COALESCE(e.Retención, 0), 2) "
                                                            "- ROUND(COALESCE(e.Descuento, 0), 2)"),
                                             QStringLiteral("WHERE e.IdPago = v.IdPago")))
            .toUtf8();
    // What a receipt took in: its lines' amounts; a receipt another opening
    // edits shows its last save (its saved lines), a void one nothing.
    static const QByteArray kRecibos =
        QStringLiteral(
            "SELECT r.IdPago, r.CódigoRecibo, r.FechaPago, p.Nombre AS Cliente, r.Observación, "
            "CASE WHEN COALESCE(r.SwAnulado, 0) = 1 THEN NULL WHEN %1 THEN (SELECT SUM(d.Valor) FROM RecibosDetalleGrabado d "
            "WHERE d.IdPago = r.IdPago) ELSE (SELECT SUM(d.Valor) FROM Reciboscajadetalle d WHERE d.IdPago = r.IdPago) END "
            "AS Valor, CASE WHEN COALESCE(r.SwAnulado, 0) = 1 THEN 'ANULADO' ELSE '' END "
            "AS Estado FROM RecibosCaja r LEFT JOIN ContactosConsulta p ON p.IdContacto = r.IdCliente")
            .arg(basedatos::ConValorGrabado(QStringLiteral("RecibosCaja"), QStringLiteral("r.IdPago")))
            .toUtf8();
    static const std::vector<ClaseOficina> clases = {
        // A void invoice and an account still open at the till (unnumbered)
        // are marked and sold nothing yet.
        {"Facturas de venta", A::Básico, 0,
         "SELECT IdFactura, CódigoFactura, FechaFactura, NombreCliente, FormaPago, "
         "CASE WHEN IdEstado = 2 OR COALESCE(Numeración, '') = '*' THEN NULL ELSE NetoFactura END AS NetoFactura, "
         "CASE WHEN IdEstado = 2 THEN 'ANULADA' WHEN COALESCE(Numeración, '') = '*' THEN 'ABIERTA' ELSE '' END "
         "AS Estado FROM FacturasConsulta WHERE IdFactura > 0",
         "IdFactura",
         COL_TEXTO("CódigoFactura", "Factura", 1400) COL_FECHA("FechaFactura", "Fecha", 1300)
             COL_TEXTO("NombreCliente", "Cliente", 3800) COL_TEXTO("FormaPago", "Forma de pago", 1800)
                 COL_DINERO("NetoFactura", "Neto", 1500) COL_ESTADO,
         true},
        // A purchase's withholdings are its rows, its single withholding and
        // its VAT withholding, as its save totals them; the net to pay is what
        // the voucher is offered (CuentasXPagar.CompraNeta: NetoPagar).
        {"Compras", A::Básico, 1,
         "SELECT c.IdCompra, c.CódigoCompra, c.FechaCompra, p.Nombre AS Proveedor, c.NúmeroFactura, "
         "c.SubTotalBaseImpuestos, c.ValorImpuesto, ROUND(COALESCE(k.TotalRetenciones, 0), 2) + "
         "ROUND(COALESCE(k.ValorRetención, 0), 2) + ROUND(COALESCE(k.ReteIva, 0), 2) AS Retenciones, "
         "x.CompraNeta AS NetoPagar FROM ComprasConsulta c JOIN Compras k ON k.IdCompra = c.IdCompra "
         "LEFT JOIN CuentasXPagar x ON x.IdCompra = c.IdCompra "
         "LEFT JOIN ContactosConsulta p ON p.IdContacto = c.IdProveedor",
         "IdCompra",
         COL_TEXTO("CódigoCompra", "Compra", 1200) COL_FECHA("FechaCompra", "Fecha", 1300)
             COL_TEXTO("Proveedor", "Proveedor", 3000) COL_TEXTO("NúmeroFactura", "Factura proveedor", 1600)
                 COL_DINERO("SubTotalBaseImpuestos", "Base", 1400) COL_DINERO("ValorImpuesto", "Impuestos", 1300)
                     COL_DINERO("Retenciones", "Retenciones", 1300)
                         COL_DINERO("NetoPagar", "Neto a pagar", 1500),
         true},
        {"Recibos de caja", A::Básico, 2, kRecibos.constData(),
         "IdPago",
         COL_TEXTO("CódigoRecibo", "Recibo", 1200) COL_FECHA("FechaPago", "Fecha", 1300)
             COL_TEXTO("Cliente", "Cliente", 3000) COL_TEXTO("Observación", "Observación", 3000)
                 COL_DINERO("Valor", "Valor", 1500) COL_ESTADO,
         true},
        {"Comprobantes de egreso", A::Básico, 3, kEgresos.constData(),
         "IdPago",
         COL_TEXTO("CódigoEgreso", "Egreso", 1200) COL_FECHA("FechaPago", "Fecha", 1300)
             COL_TEXTO("Proveedor", "Proveedor", 3000) COL_TEXTO("Observación", "Observación", 3000)
                 COL_DINERO("Pagado", "Pagado", 1500) COL_ESTADO,
         true},
        {"Cotizaciones", A::Básico, 4,
         "SELECT q.IdCotización, q.Código, q.Fecha, p.Nombre AS Cliente, q.Total FROM CotizacionesConsulta q "
         "LEFT JOIN ContactosConsulta p ON p.IdContacto = q.IdCliente",
         "IdCotización",
         COL_TEXTO("Código", "Cotización", 1300) COL_FECHA("Fecha", "Fecha", 1300)
             COL_TEXTO("Cliente", "Cliente", 3400) COL_DINERO("Total", "Total", 1500),
         true},
        {"Órdenes de compra", A::Básico, 5,
         "SELECT o.IdPedido, o.CódigoPedido, o.FechaPedido, p.Nombre AS Proveedor, o.NúmeroFactura, "
         "CASE WHEN COALESCE(o.SwAnulado, 0) = 1 THEN 'ANULADA' ELSE '' END AS Estado FROM Pedidos o "
         "LEFT JOIN ContactosConsulta p ON p.IdContacto = o.IdProveedor",
         "IdPedido",
         COL_TEXTO("CódigoPedido", "Orden", 1300) COL_FECHA("FechaPedido", "Fecha", 1300)
             COL_TEXTO("Proveedor", "Proveedor", 3400) COL_TEXTO("NúmeroFactura", "Factura", 1500) COL_ESTADO,
         true},
        {"Notas de clientes", A::Básico, 6,
         "SELECT n.IdNota, n.CódigoNota, n.Fecha, p.Nombre AS Cliente, n.SubTotal, n.ValorIva, n.Neto "
         "FROM NotasDebitoConsulta n LEFT JOIN ContactosConsulta p ON p.IdContacto = n.IdCliente",
         "IdNota",
         COL_TEXTO("CódigoNota", "Nota", 1200) COL_FECHA("Fecha", "Fecha", 1300)
             COL_TEXTO("Cliente", "Cliente", 3000) COL_DINERO("SubTotal", "Subtotal", 1400)
                 COL_DINERO("ValorIva", "IVA", 1200) COL_DINERO("Neto", "Neto", 1400),
         true},
        {"Notas de proveedores", A::Básico, 7,
         "SELECT n.IdNota, n.DocumentoProveedor, n.Fecha, p.Nombre AS Proveedor, n.SubTotal, n.ValorIva, n.Neto "
         "FROM NotasCréditoConsulta n LEFT JOIN ContactosConsulta p ON p.IdContacto = n.IdProveedor",
         "IdNota",
         COL_TEXTO("DocumentoProveedor", "Documento", 1400) COL_FECHA("Fecha", "Fecha", 1300)
             COL_TEXTO("Proveedor", "Proveedor", 3000) COL_DINERO("SubTotal", "Subtotal", 1400)
                 COL_DINERO("ValorIva", "IVA", 1200) COL_DINERO("Neto", "Neto", 1400),
         true},
        {"Despachos", A::Básico, 8,
         "SELECT d.IdDespacho, d.CódigoDespacho, d.FechaFactura, p.Nombre AS Cliente, d.Observaciones, "
         "CASE WHEN COALESCE(d.SwAnulado, 0) = 1 THEN 'ANULADO' ELSE '' END AS Estado FROM Despachos d "
         "LEFT JOIN ContactosConsulta p ON p.IdContacto = d.IdCliente",
         "IdDespacho",
         COL_TEXTO("CódigoDespacho", "Despacho", 1300) COL_FECHA("FechaFactura", "Fecha", 1300)
             COL_TEXTO("Cliente", "Cliente", 3200) COL_TEXTO("Observaciones", "Observaciones", 3000) COL_ESTADO,
         true},
        {"Recibir órdenes de compra", A::Básico, 9,
         "SELECT o.IdPedido, o.CódigoPedido, o.FechaPedido, p.Nombre AS Proveedor FROM Pedidos o "
         "LEFT JOIN ContactosConsulta p ON p.IdContacto = o.IdProveedor WHERE COALESCE(o.IdCompra, 0) = 0",
         "IdPedido",
         COL_TEXTO("CódigoPedido", "Orden", 1300) COL_FECHA("FechaPedido", "Fecha", 1300)
             COL_TEXTO("Proveedor", "Proveedor", 3400),
         false},
        {"Negocios", A::Básico, 10,
         "SELECT n.IdNegocio, n.Código, n.NombreNegocio, n.Fecha, p.Nombre AS Cliente, n.Precio FROM Negocios n "
         "LEFT JOIN ContactosConsulta p ON p.IdContacto = n.IdCliente",
         "IdNegocio",
         COL_TEXTO("Código", "Negocio", 1200) COL_TEXTO("NombreNegocio", "Nombre", 2600)
             COL_FECHA("Fecha", "Fecha", 1300) COL_TEXTO("Cliente", "Cliente", 2600)
                 COL_DINERO("Precio", "Precio", 1400),
         true},
        {"Productos", A::Mixto, 0,
         "SELECT IdProducto, CódigoProducto, NombreProducto, SubCategoría, PrecioCosto, PrecioVenta, Saldo "
         "FROM ProductosConsulta",
         "IdProducto",
         COL_TEXTO("CódigoProducto", "Código", 1100) COL_TEXTO("NombreProducto", "Producto", 3200)
             COL_TEXTO("SubCategoría", "Departamento", 1800) COL_PRECIO("PrecioCosto", "Costo", 1300)
                 COL_PRECIO("PrecioVenta", "Precio", 1300) COL_CANTIDAD("Saldo", "Saldo", 1000),
         true},
        // A movement's amount is its quantity at its unit price, to the cent;
        // the totals add amounts, never unit prices.
        {"Entradas de inventario", A::Mixto, 1,
         "SELECT e.IdEntrada, e.Fecha, p.NombreProducto, e.Cantidad, e.PrecioUnidad, "
         "ROUND(COALESCE(e.Cantidad, 0) * COALESCE(e.PrecioUnidad, 0), 2) AS Valor, e.Descripción "
         "FROM ProductosOtrasEntradas e LEFT JOIN Productos p ON p.IdProducto = e.IdProducto",
         "IdEntrada",
         COL_NUMERO("IdEntrada", "Entrada", 900) COL_FECHA("Fecha", "Fecha", 1300)
             COL_TEXTO("NombreProducto", "Producto", 3200) COL_CANTIDAD("Cantidad", "Cantidad", 1100)
                 COL_PRECIO("PrecioUnidad", "Precio", 1300) COL_DINERO("Valor", "Valor", 1400)
                     COL_TEXTO("Descripción", "Descripción", 2500),
         true},
        {"Salidas de inventario", A::Mixto, 2,
         "SELECT s.IdSalida, s.Fecha, p.NombreProducto, s.Cantidad, s.PrecioUnidad, "
         "ROUND(COALESCE(s.Cantidad, 0) * COALESCE(s.PrecioUnidad, 0), 2) AS Valor, s.Descripción "
         "FROM ProductosOtrasSalidas s LEFT JOIN Productos p ON p.IdProducto = s.IdProducto",
         "IdSalida",
         COL_NUMERO("IdSalida", "Salida", 900) COL_FECHA("Fecha", "Fecha", 1300)
             COL_TEXTO("NombreProducto", "Producto", 3200) COL_CANTIDAD("Cantidad", "Cantidad", 1100)
                 COL_PRECIO("PrecioUnidad", "Precio", 1300) COL_DINERO("Valor", "Valor", 1400)
                     COL_TEXTO("Descripción", "Descripción", 2500),
         true},
        {"Contactos", A::Contacto, 0,
         "SELECT c.IdContacto, c.Nombre, c.DocNúmero, c.Teléfono1, c.Ciudad, c.SWEmpleado, "
         "CASE WHEN EXISTS (SELECT 1 FROM Clientes k WHERE k.IdCliente = c.IdContacto) THEN 1 ELSE 0 END AS Cliente, "
         "CASE WHEN EXISTS (SELECT 1 FROM Proveedores v WHERE v.IdProveedor = c.IdContacto) THEN 1 ELSE 0 END AS Proveedor "
         "FROM ContactosConsulta c WHERE c.IdContacto > 0",
         "IdContacto",
         COL_TEXTO("Nombre", "Nombre", 3400) COL_TEXTO("DocNúmero", "Documento", 1500)
             COL_TEXTO("Teléfono1", "Teléfono", 1500) COL_TEXTO("Ciudad", "Ciudad", 1600),
         true},
    };
    return clases;
}

// A document of the kind, as its printing names it.
QString DocumentoOficina(const ClaseOficina& clase) {
    static const char* const básicos[] = {"Factura de venta", "Compra",          "Recibo de caja", "Comprobante de egreso",
                                           "Cotización",       "Orden de compra", "Nota de cliente", "Nota de proveedor",
                                           "Despacho",         "Orden de compra", "Negocio"};
    static const char* const mixtos[] = {"Producto", "Entrada de inventario", "Salida de inventario"};
    const int i = clase.índice;
    if (clase.abridor == AbridorOficina::Básico && i >= 0 && i < int(std::size(básicos))) return QString::fromUtf8(básicos[i]);
    if (clase.abridor == AbridorOficina::Mixto && i >= 0 && i < int(std::size(mixtos))) return QString::fromUtf8(mixtos[i]);
    return QString::fromUtf8(clase.título);
}

int PlantillaOficina(const ClaseOficina& clase) {
    switch (clase.abridor) {
    case AbridorOficina::Básico: {
        // Invoice (letter), purchase, receipt, voucher, quote, order, customer
        // note, supplier note, dispatch, order to receive, deal.
        static const int plantillas[] = {1, 3, 2, 6, 32, 5, 10, 7, 8, 5, 9};
        return clase.índice >= 0 && clase.índice < int(std::size(plantillas)) ? plantillas[clase.índice] : 0;
    }
    // A stock entry, a stock exit; products print nothing.
    case AbridorOficina::Mixto: return clase.índice == 1 ? 65 : clase.índice == 2 ? 63 : 0;
    case AbridorOficina::Contacto: return 0;
    }
    return 0;
}

int TipoContableOficina(const ClaseOficina& clase) {
    if (clase.abridor != AbridorOficina::Básico) return 0;
    switch (clase.índice) {
    case 0: return 1;  // sales invoice
    case 1: return 2;  // purchase
    case 2: return 3;  // cash receipt
    case 3: return 4;  // payment voucher
    case 6: return 8;  // customer note
    case 7: return 7;  // supplier note
    default: return 0;
    }
}

QString SinAsientoOficina(const ClaseOficina& clase) {
    if (clase.abridor == AbridorOficina::Básico && clase.índice == 8)
        return QStringLiteral("Los despachos no generan asiento contable.");
    if (clase.abridor == AbridorOficina::Mixto && clase.índice == 1)
        return QStringLiteral("Las entradas de inventario no generan asiento contable.");
    return QString();
}

#undef COL_ESTADO
#undef COL_PRECIO
#undef COL_NUMERO
#undef COL_CANTIDAD
#undef COL_DINERO
#undef COL_FECHA
#undef COL_TEXTO
#undef COL_OFICINA

VentanaOficina::VentanaOficina(QWidget* padre) : QMainWindow(padre) {
    setWindowTitle(QStringLiteral("Oficina: documentos de la empresa"));
    auto* barra = addToolBar(QStringLiteral("Documentos"));
    barra->setMovable(false);
    nuevo_ = barra->addAction(QStringLiteral("Nuevo"), this, [this] { AbrirNuevo(); });
    barra->addAction(QStringLiteral("Abrir"), this, [this] { AbrirActual(); });
    imprimir_ = barra->addAction(QStringLiteral("Imprimir"), this, [this] { ImprimirActual(); });
    asiento_ = barra->addAction(QStringLiteral("Ver asiento"), this, [this] { VerAsientoActual(); });
    importar_ = barra->addAction(QStringLiteral("Importar"), this, [this] { ImportarProductos(); });
    importar_->setToolTip(QStringLiteral("Actualizar precios y departamentos de los productos desde un libro de cálculo"));
    barra->addSeparator();
    barra->addAction(QStringLiteral("Actualizar"), this, [this] { grid_->ActualizarEstado(0, 0, 0, 0); });
    barra->addAction(QStringLiteral("Filtro avanzado"), this, [this] { grid_->ActualizarEstado(2, 0, 0, 0); });
    barra->addAction(QStringLiteral("Quitar filtros"), this, [this] {
        filtro_.reset();
        grid_->ActualizarEstado(7, 0, 0, 0);
        Recargar();
    });
    barra->addAction(QStringLiteral("Exportar"), this, [this] { grid_->ActualizarEstado(4, 0, 0, 0); });
    barra->addSeparator();
    barra->addAction(QStringLiteral("Recontabilizar documentos"), this, [this] {
        RecontabilizarDocumentosOficina();
        Recargar();
    });

    // Configuración: the start-up options (document formats among them),
    // applied as soon as they are saved.
    QMenu* configuración = menuBar()->addMenu(QStringLiteral("Configuración"));
    opciones_ = configuración->addAction(QStringLiteral("Opciones de inicio"), this, [this] { AbrirOpcionesInicio(); });

    clases_ = new QListWidget(this);
    for (const ClaseOficina& c : ClasesOficina()) clases_->addItem(QString::fromUtf8(c.título));
    auto* panel = new QDockWidget(QStringLiteral("Documentos"), this);
    panel->setFeatures(QDockWidget::NoDockWidgetFeatures);
    panel->setWidget(clases_);
    addDockWidget(Qt::LeftDockWidgetArea, panel);
    connect(clases_, &QListWidget::currentRowChanged, this, [this](int i) { ElegirClase(i); });

    resize(1000, 700);
    clases_->setCurrentRow(0);
}

VentanaOficina::~VentanaOficina() = default;

void VentanaOficina::ElegirClase(int i) {
    if (i < 0 || i >= int(ClasesOficina().size())) return;
    actual_ = i;
    filtro_.reset();
    const ClaseOficina& c = ClasesOficina()[std::size_t(i)];
    nuevo_->setEnabled(c.nuevo);
    imprimir_->setEnabled(PlantillaOficina(c) > 0);
    asiento_->setEnabled(TipoContableOficina(c) > 0 || !SinAsientoOficina(c).isEmpty());
    // The import updates products: it shows with their list only.
    importar_->setVisible(c.abridor == AbridorOficina::Mixto && c.índice == 0);
    // Each kind has a grid of its own columns (the window lets the last one go).
    grid_ = new telarin::SuperGrid(this);
    grid_->setVerTotales(1);
    // The rows are read here: the grid asks for them again on refreshing.
    grid_->setInfoContable(1);
    grid_->PermisosFormulario(QStringLiteral("0|0|1|1|1"));
    grid_->setPropiedadesColumnas(QString::fromUtf8(c.columnas) + QStringLiteral("¦"));
    setCentralWidget(grid_);
    connect(grid_, &telarin::SuperGrid::ActualizarDatos, this, [this] { Recargar(); });
    connect(grid_, &telarin::SuperGrid::FiltroAvanzado, this, [this](const telarin::FiltroSQL& f) {
        filtro_ = std::make_unique<telarin::FiltroSQL>(f);
        Recargar();
    });
    connect(grid_, &telarin::SuperGrid::DobleClick, this, [this](const QString&) { AbrirActual(); });
    // The columns come with an empty reading of the kind's own query, each kind
    // keeping the user's layout under its own settings name; the rows follow.
    // The kind's query stands as the grid's table: a text column's title
    // filter offers the values it lists.
    grid_->CargarRegistros(QStringLiteral("(%2) t|%1|0|SELECT * FROM (%2) t WHERE 1 = 0|Oficina%3G0")
                               .arg(QString::fromUtf8(c.clave), QString::fromUtf8(c.consulta))
                               .arg(i));
    Recargar();
}

void VentanaOficina::Recargar() {
    if (actual_ < 0) return;
    const ClaseOficina& c = ClasesOficina()[std::size_t(actual_)];
    // The advanced filter names the grid's own fields and binds every value.
    QString sql = QStringLiteral("SELECT * FROM (%1) t").arg(QString::fromUtf8(c.consulta));
    plataforma::Valores valores;
    if (filtro_ && !filtro_->texto.trimmed().isEmpty()) {
        sql += QStringLiteral(" WHERE ") + filtro_->texto;
        valores = filtro_->valores;
    }
    sql += QStringLiteral(" ORDER BY %1 DESC").arg(QString::fromUtf8(c.clave));
    try {
        grid_->LlenarGridRecordSet(comun::ConexiónCompartida()->Consultar(sql, valores));
    } catch (const plataforma::ErrorBaseDatos& e) {
        plataforma::MsgBox(e.Mensaje(), plataforma::Crítico, kNombreOficina);
    }
}

QString VentanaOficina::AbrirActual() {
    if (actual_ < 0 || grid_->CantidadRegistros() <= 0) return QString();
    const ClaseOficina& c = ClasesOficina()[std::size_t(actual_)];
    const QString id = grid_->InformacionRegistroActual(QString::fromUtf8(c.clave)).TextoInvariante();
    if (id.isEmpty()) return QString();
    return AbrirDocumento(id);
}

bool VentanaOficina::ImprimirActual() {
    if (actual_ < 0 || grid_->CantidadRegistros() <= 0) return false;
    const ClaseOficina& c = ClasesOficina()[std::size_t(actual_)];
    const int plantilla = PlantillaOficina(c);
    if (plantilla <= 0) return false;
    QString id = grid_->InformacionRegistroActual(QString::fromUtf8(c.clave)).TextoInvariante();
    if (id.isEmpty()) return false;
    if (c.abridor == AbridorOficina::Mixto && c.índice == 2) {
        // A stock exit prints as the document its rows make up (kind and number).
        try {
            id = comun::ConexiónCompartida()
                     ->Consultar(QStringLiteral("SELECT IdDocumento FROM ImpresiónMovimientosInventarioDetalles "
                                                "WHERE IdSalida = ?"),
                                 {id.toLongLong()})
                     .Campo(0)
                     .TextoInvariante();
        } catch (const plataforma::ErrorBaseDatos& e) {
            plataforma::MsgBox(e.Mensaje(), plataforma::Crítico, kNombreOficina);
            return false;
        }
    }
    // The document's kind and number name the job and the PDF it may become.
    const QString código = grid_->MS()->Texto(grid_->MS()->Fila(), 0).trimmed();
    const QString título = DocumentoOficina(c);
    ImprimirFormato(QString::number(plantilla), id, QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")),
                    código.isEmpty() ? título : título + u' ' + código, 0);
    return true;
}

bool VentanaOficina::VerAsientoActual() {
    if (actual_ < 0) return false;
    const ClaseOficina& c = ClasesOficina()[std::size_t(actual_)];
    const int tipo = TipoContableOficina(c);
    if (tipo <= 0) {
        // A kind that posts nothing but whose documents one may look for an
        // entry of says why there is none.
        const QString porQué = SinAsientoOficina(c);
        if (porQué.isEmpty()) return false;
        plataforma::MsgBox(porQué, plataforma::Información, QStringLiteral("Ver asiento"));
        return true;
    }
    if (grid_->CantidadRegistros() <= 0) return false;
    const QString id = grid_->InformacionRegistroActual(QString::fromUtf8(c.clave)).TextoInvariante();
    if (id.isEmpty()) return false;
    // A list shows what is posted: a void document has no entry and is never
    // posted again from here.
    baseria::VerDocumentoContable(id, QString::number(tipo), false);
    return true;
}

QString VentanaOficina::AbrirDocumento(const QString& id) {
    const QString r = Abrir(id, 0);
    Recargar();
    return r;
}

QString VentanaOficina::AbrirNuevo() {
    if (actual_ < 0 || !ClasesOficina()[std::size_t(actual_)].nuevo) return QString();
    const ClaseOficina& clase = ClasesOficina()[std::size_t(actual_)];
    if (clase.abridor == AbridorOficina::Básico && clase.índice == 6) return NuevaNotaCliente();
    if (clase.abridor == AbridorOficina::Básico && clase.índice == 0) return NuevaFactura();
    QString id;
    try {
        id = NuevoEncabezado();
    } catch (const plataforma::ErrorBaseDatos& e) {
        plataforma::MsgBox(e.Mensaje(), plataforma::Crítico, kNombreOficina);
        return QString();
    }
    if (id.isEmpty() || id == QLatin1String("0")) return QString();
    const QString r = Abrir(id, 1);
    Recargar();
    return r;
}

// A receipt, voucher or note made with "Nuevo" is a draft until its first
// save (basedatos/tesoreria/borradores.h): what is typed in it settles nothing
// for any other reader until then. Marked before anything is typed in it.
static QString ComoBorrador(const QString& tabla, const QString& clave, const QString& id) {
    bool ok = false;
    const long long n = id.toLongLong(&ok);
    if (ok && n > 0) basedatos::MarcarBorrador(*comun::ConexiónCompartida(), tabla, clave, n);
    return id;
}

// The header of a new document, with the routine the point of sale's menu
// uses for the kind; "-1" for the editors that create their own record.
QString VentanaOficina::NuevoEncabezado() {
    const ClaseOficina& c = ClasesOficina()[std::size_t(actual_)];
    const comun::VariablesSesión& v = comun::VariablesVendora();
    const QString empresa = QString::number(v.IdEmpresa);
    const QString cero = QStringLiteral("0");
    if (c.abridor != AbridorOficina::Básico) return QStringLiteral("-1");
    switch (c.índice) {
    case 0: return baseria::NuevaFacturaVenta(empresa, cero, cero, cero, 1, 0, 0);
    case 1: return baseria::NuevaFacturaCompra(empresa, cero, cero, cero, v.SWComprasTallerInventario, cero, 1);
    case 2:
        return ComoBorrador(QStringLiteral("RecibosCaja"), QStringLiteral("IdPago"),
                            baseria::NuevoReciboEncabezado(cero, v.IdCuenta, empresa, cero, cero));
    case 3:
        return ComoBorrador(QStringLiteral("Egresos"), QStringLiteral("IdPago"),
                            baseria::NuevoEgresoEncabezado(cero, v.IdCuenta, empresa, cero, cero, cero));
    case 4: return NuevaCotización(empresa, cero);
    case 5:
        return NuevoEncabezadoNumerado(QStringLiteral("Pedidos"), QStringLiteral("IdPedido"), QStringLiteral("PD"),
                                       QStringLiteral("CódigoPedido"), QStringLiteral("FechaPedido"));
    case 6:
        return ComoBorrador(QStringLiteral("NotasDebito"), QStringLiteral("IdNota"),
                            baseria::NuevaNotaDédito(empresa, cero, cero, cero, QString()));
    case 7:
        return ComoBorrador(QStringLiteral("NotasCrédito"), QStringLiteral("IdNota"), baseria::NuevaNotaCrédito(empresa, cero, cero));
    case 8: {
        bool ok = false;
        const int cifras = v.CifrasDocumentos.toInt(&ok);
        return QString::number(
            baseria::despachos::NuevoDespacho(*comun::ConexiónCompartida(), v.IdEmpresa, v.IdUsuario.toLongLong(), ok ? cifras : 4));
    }
    case 10:
        return NuevoEncabezadoNumerado(QStringLiteral("Negocios"), QStringLiteral("IdNegocio"), QStringLiteral("NG"),
                                       QStringLiteral("Código"), QStringLiteral("Fecha"));
    default: return QString();
    }
}

QString VentanaOficina::Abrir(const QString& id, unsigned char nuevo) {
    const ClaseOficina& c = ClasesOficina()[std::size_t(actual_)];
    try {
        switch (c.abridor) {
        case AbridorOficina::Básico: return AbrirDocumentoBásico(c.índice, id, nuevo, 1);
        case AbridorOficina::Mixto: return AbrirDocumentoMixto(c.índice, id, nuevo, 1, QStringLiteral("0"));
        case AbridorOficina::Contacto: {
            baseria::PersonalContabiliadad p;
            if (nuevo) return p.AbrirContactoWizar(0, QString(), QString(), 1);
            // The contact's roles: employee|customer|supplier.
            const QString roles = QStringLiteral("%1|%2|%3")
                                      .arg(grid_->InformacionRegistroActual(QStringLiteral("SWEmpleado")).TextoInvariante(),
                                           grid_->InformacionRegistroActual(QStringLiteral("Cliente")).TextoInvariante(),
                                           grid_->InformacionRegistroActual(QStringLiteral("Proveedor")).TextoInvariante());
            return p.AbrirContactoWizar(0, id, roles, 0);
        }
        }
    } catch (const std::exception& e) {
        plataforma::MsgBox(QString::fromUtf8(e.what()), plataforma::Crítico, QStringLiteral("Abrir documento"));
    }
    return QString();
}

bool VentanaOficina::AbrirOpcionesInicio() {
    if (comun::VariablesBaseria().TipoUsuario == 0) {
        plataforma::MsgBox(QStringLiteral("Sólo un administrador puede cambiar las opciones de inicio."),
                           plataforma::Exclamación, kNombreOficina);
        return false;
    }
    bool grabadas = false;
    try {
        baseria::SubOpcionesInicio ventana;
        grabadas = ventana.Modificar();
    } catch (const plataforma::ErrorBaseDatos& e) {
        plataforma::MsgBox(e.Mensaje(), plataforma::Crítico, kNombreOficina);
        return false;
    }
    if (grabadas) Recargar();
    return grabadas;
}

std::unique_ptr<VentanaOficina> AbrirVentanaOficina() {
    if (comun::VariablesBaseria().TipoUsuario == 0) {
        plataforma::MsgBox(QStringLiteral("Sólo un administrador puede entrar a la oficina."), plataforma::Exclamación,
                           kNombreOficina);
        return nullptr;
    }
    return std::make_unique<VentanaOficina>();
}

void RegistrarAbridoresOficina() {
    RegistrarDiálogosPuntoVenta();
    baseria::RegistrarAbridoresExportación();
    // "Ver asiento contable" of the editors shows the entry in its window.
    baseria::InstalarVisorAsiento();
}

int IniciarProgramaOficina(QApplication& app) {
    RegistrarAbridoresOficina();
    app.setApplicationName(kNombreOficina);
    plataforma::FijarNombreAplicación(kNombreOficina);
    CargarTraduccionesQt(app);
    if (!PrepararBaseDemo()) return 1;
    PrepararTemaInicial();
    // The browse grids open their report designer through this hook.
    telarin::InstalarInformesGrid();
    baseria::SeguridadLib seguridad;
    if (seguridad.AbrirInicioSesión(kNombreOficina) != 1) return 0;
    // The document openers read the session's values as the point of sale keeps them.
    comun::VariablesVendora() = comun::VariablesBaseria();
    auto ventana = AbrirVentanaOficina();
    if (!ventana) return 0;
    ventana->show();
    return app.exec();
}

}  // namespace vendora
