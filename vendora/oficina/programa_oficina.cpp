#include "vendora/oficina/programa_oficina.h"
#include "vendora/oficina/recontabilizar_oficina.h"

#include "baseria/abridores/abridores_publicos.h"
#include "baseria/abridores/registro_abridores.h"
#include "baseria/despachos/sub_despacho.h"
#include "baseria/documentos/documentos_encabezados.h"
#include "baseria/herramientas/exportar_consulta.h"
#include "baseria/sesion/seguridad_lib.h"
#include "comun/conexion_compartida.h"
#include "comun/variables.h"
#include "plataforma/dialogos.h"
#include "telarin/barras/filtro_periodo.h"
#include "telarin/grid/super_grid.h"
#include "telarin/informes/informes_basicos.h"
#include "vendora/dialogos/registro_dialogos.h"
#include "vendora/documentos/documentos_encabezados.h"
#include "vendora/documentos/lbr_documentos.h"
#include "vendora/inicio.h"

#include <QApplication>
#include <QDockWidget>
#include <QListWidget>
#include <QToolBar>
#include <stdexcept>

namespace vendora {

namespace {

const QString kNombreOficina = QStringLiteral("Orbelia Oficina");

// Column records: field|caption|width|alignment|format|appearance|fill|report|search.
// Format 26 is a date, 7 money with decimals (totalled), 2 a quantity.
#define COL_OFICINA(campo, título, ancho, alineación, formato) campo "|" título "|" #ancho "|" #alineación "|" #formato "|1|0|0|1;"

}  // namespace

const std::vector<ClaseOficina>& ClasesOficina() {
    using A = AbridorOficina;
    static const std::vector<ClaseOficina> clases = {
        {"Facturas de venta", A::Básico, 0,
         "SELECT IdFactura, CódigoFactura, FechaFactura, NombreCliente, FormaPago, NetoFactura FROM FacturasConsulta "
         "WHERE IdFactura > 0",
         "IdFactura",
         COL_OFICINA("CódigoFactura", "Factura", 1400, 0, 0) COL_OFICINA("FechaFactura", "Fecha", 1300, 2, 26)
             COL_OFICINA("NombreCliente", "Cliente", 3200, 0, 0) COL_OFICINA("FormaPago", "Forma de pago", 1800, 0, 0)
                 COL_OFICINA("NetoFactura", "Neto", 1500, 1, 7),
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
         COL_OFICINA("CódigoCompra", "Compra", 1200, 0, 0) COL_OFICINA("FechaCompra", "Fecha", 1300, 2, 26)
             COL_OFICINA("Proveedor", "Proveedor", 3000, 0, 0) COL_OFICINA("NúmeroFactura", "Factura proveedor", 1600, 0, 0)
                 COL_OFICINA("SubTotalBaseImpuestos", "Base", 1400, 1, 7) COL_OFICINA("ValorImpuesto", "Impuestos", 1300, 1, 7)
                     COL_OFICINA("Retenciones", "Retenciones", 1300, 1, 7)
                         COL_OFICINA("NetoPagar", "Neto a pagar", 1500, 1, 7),
         true},
        {"Recibos de caja", A::Básico, 2,
         "SELECT r.IdPago, r.CódigoRecibo, r.FechaPago, p.Nombre AS Cliente, r.Observación, "
         "(SELECT SUM(d.Valor) FROM Reciboscajadetalle d WHERE d.IdPago = r.IdPago) AS Valor FROM RecibosCaja r "
         "LEFT JOIN ContactosConsulta p ON p.IdContacto = r.IdCliente",
         "IdPago",
         COL_OFICINA("CódigoRecibo", "Recibo", 1200, 0, 0) COL_OFICINA("FechaPago", "Fecha", 1300, 2, 26)
             COL_OFICINA("Cliente", "Cliente", 3000, 0, 0) COL_OFICINA("Observación", "Observación", 3000, 0, 0)
                 COL_OFICINA("Valor", "Valor", 1500, 1, 7),
         true},
        // The money a voucher paid out, as its entry takes it from the cash or
        // bank account: each line's settled amount less what it withheld and
        // discounted (a note's line, negative, lowers it); a void one paid
        // nothing.
        {"Comprobantes de egreso", A::Básico, 3,
         "SELECT e.IdPago, e.CódigoEgreso, e.FechaPago, p.Nombre AS Proveedor, e.Observación, "
         "CASE WHEN COALESCE(e.SwAnulado, 0) = 1 THEN 0 ELSE COALESCE((SELECT SUM(ROUND(COALESCE(d.Valor, 0), 2) - "
         "ROUND(COALESCE(d.Retención, 0), 2) - ROUND(COALESCE(d.Descuento, 0), 2)) FROM EgresosDetalles d "
         "WHERE d.IdPago = e.IdPago), 0) END AS Pagado FROM Egresos e "
         "LEFT JOIN ContactosConsulta p ON p.IdContacto = e.IdProveedor",
         "IdPago",
         COL_OFICINA("CódigoEgreso", "Egreso", 1200, 0, 0) COL_OFICINA("FechaPago", "Fecha", 1300, 2, 26)
             COL_OFICINA("Proveedor", "Proveedor", 3000, 0, 0) COL_OFICINA("Observación", "Observación", 3000, 0, 0)
                 COL_OFICINA("Pagado", "Pagado", 1500, 1, 7),
         true},
        {"Cotizaciones", A::Básico, 4,
         "SELECT q.IdCotización, q.Código, q.Fecha, p.Nombre AS Cliente, q.Total FROM CotizacionesConsulta q "
         "LEFT JOIN ContactosConsulta p ON p.IdContacto = q.IdCliente",
         "IdCotización",
         COL_OFICINA("Código", "Cotización", 1300, 0, 0) COL_OFICINA("Fecha", "Fecha", 1300, 2, 26)
             COL_OFICINA("Cliente", "Cliente", 3400, 0, 0) COL_OFICINA("Total", "Total", 1500, 1, 7),
         true},
        {"Órdenes de compra", A::Básico, 5,
         "SELECT o.IdPedido, o.CódigoPedido, o.FechaPedido, p.Nombre AS Proveedor, o.NúmeroFactura FROM Pedidos o "
         "LEFT JOIN ContactosConsulta p ON p.IdContacto = o.IdProveedor",
         "IdPedido",
         COL_OFICINA("CódigoPedido", "Orden", 1300, 0, 0) COL_OFICINA("FechaPedido", "Fecha", 1300, 2, 26)
             COL_OFICINA("Proveedor", "Proveedor", 3400, 0, 0) COL_OFICINA("NúmeroFactura", "Factura", 1500, 0, 0),
         false},
        {"Notas de clientes", A::Básico, 6,
         "SELECT n.IdNota, n.CódigoNota, n.Fecha, p.Nombre AS Cliente, n.SubTotal, n.ValorIva, n.Neto "
         "FROM NotasDebitoConsulta n LEFT JOIN ContactosConsulta p ON p.IdContacto = n.IdCliente",
         "IdNota",
         COL_OFICINA("CódigoNota", "Nota", 1200, 0, 0) COL_OFICINA("Fecha", "Fecha", 1300, 2, 26)
             COL_OFICINA("Cliente", "Cliente", 3000, 0, 0) COL_OFICINA("SubTotal", "Subtotal", 1400, 1, 7)
                 COL_OFICINA("ValorIva", "IVA", 1200, 1, 7) COL_OFICINA("Neto", "Neto", 1400, 1, 7),
         true},
        {"Notas de proveedores", A::Básico, 7,
         "SELECT n.IdNota, n.DocumentoProveedor, n.Fecha, p.Nombre AS Proveedor, n.SubTotal, n.ValorIva, n.Neto "
         "FROM NotasCréditoConsulta n LEFT JOIN ContactosConsulta p ON p.IdContacto = n.IdProveedor",
         "IdNota",
         COL_OFICINA("DocumentoProveedor", "Documento", 1400, 0, 0) COL_OFICINA("Fecha", "Fecha", 1300, 2, 26)
             COL_OFICINA("Proveedor", "Proveedor", 3000, 0, 0) COL_OFICINA("SubTotal", "Subtotal", 1400, 1, 7)
                 COL_OFICINA("ValorIva", "IVA", 1200, 1, 7) COL_OFICINA("Neto", "Neto", 1400, 1, 7),
         true},
        {"Despachos", A::Básico, 8,
         "SELECT d.IdDespacho, d.CódigoDespacho, d.FechaFactura, p.Nombre AS Cliente, d.Observaciones FROM Despachos d "
         "LEFT JOIN ContactosConsulta p ON p.IdContacto = d.IdCliente",
         "IdDespacho",
         COL_OFICINA("CódigoDespacho", "Despacho", 1300, 0, 0) COL_OFICINA("FechaFactura", "Fecha", 1300, 2, 26)
             COL_OFICINA("Cliente", "Cliente", 3200, 0, 0) COL_OFICINA("Observaciones", "Observaciones", 3000, 0, 0),
         true},
        {"Recibir órdenes de compra", A::Básico, 9,
         "SELECT o.IdPedido, o.CódigoPedido, o.FechaPedido, p.Nombre AS Proveedor FROM Pedidos o "
         "LEFT JOIN ContactosConsulta p ON p.IdContacto = o.IdProveedor WHERE COALESCE(o.IdCompra, 0) = 0",
         "IdPedido",
         COL_OFICINA("CódigoPedido", "Orden", 1300, 0, 0) COL_OFICINA("FechaPedido", "Fecha", 1300, 2, 26)
             COL_OFICINA("Proveedor", "Proveedor", 3400, 0, 0),
         false},
        {"Negocios", A::Básico, 10,
         "SELECT n.IdNegocio, n.Código, n.NombreNegocio, n.Fecha, p.Nombre AS Cliente, n.Precio FROM Negocios n "
         "LEFT JOIN ContactosConsulta p ON p.IdContacto = n.IdCliente",
         "IdNegocio",
         COL_OFICINA("Código", "Negocio", 1200, 0, 0) COL_OFICINA("NombreNegocio", "Nombre", 2600, 0, 0)
             COL_OFICINA("Fecha", "Fecha", 1300, 2, 26) COL_OFICINA("Cliente", "Cliente", 2600, 0, 0)
                 COL_OFICINA("Precio", "Precio", 1400, 1, 7),
         false},
        {"Productos", A::Mixto, 0,
         "SELECT IdProducto, CódigoProducto, NombreProducto, SubCategoría, PrecioCosto, PrecioVenta, Saldo "
         "FROM ProductosConsulta",
         "IdProducto",
         COL_OFICINA("CódigoProducto", "Código", 1100, 0, 0) COL_OFICINA("NombreProducto", "Producto", 3200, 0, 0)
             COL_OFICINA("SubCategoría", "Departamento", 1800, 0, 0) COL_OFICINA("PrecioCosto", "Costo", 1300, 1, 7)
                 COL_OFICINA("PrecioVenta", "Precio", 1300, 1, 7) COL_OFICINA("Saldo", "Saldo", 1000, 1, 2),
         true},
        {"Entradas de inventario", A::Mixto, 1,
         "SELECT e.IdEntrada, e.Fecha, p.NombreProducto, e.Cantidad, e.PrecioUnidad, e.Descripción "
         "FROM ProductosOtrasEntradas e LEFT JOIN Productos p ON p.IdProducto = e.IdProducto",
         "IdEntrada",
         COL_OFICINA("IdEntrada", "Entrada", 900, 1, 0) COL_OFICINA("Fecha", "Fecha", 1300, 2, 26)
             COL_OFICINA("NombreProducto", "Producto", 3200, 0, 0) COL_OFICINA("Cantidad", "Cantidad", 1100, 1, 2)
                 COL_OFICINA("PrecioUnidad", "Precio", 1300, 1, 7) COL_OFICINA("Descripción", "Descripción", 2500, 0, 0),
         true},
        {"Salidas de inventario", A::Mixto, 2,
         "SELECT s.IdSalida, s.Fecha, p.NombreProducto, s.Cantidad, s.PrecioUnidad, s.Descripción "
         "FROM ProductosOtrasSalidas s LEFT JOIN Productos p ON p.IdProducto = s.IdProducto",
         "IdSalida",
         COL_OFICINA("IdSalida", "Salida", 900, 1, 0) COL_OFICINA("Fecha", "Fecha", 1300, 2, 26)
             COL_OFICINA("NombreProducto", "Producto", 3200, 0, 0) COL_OFICINA("Cantidad", "Cantidad", 1100, 1, 2)
                 COL_OFICINA("PrecioUnidad", "Precio", 1300, 1, 7) COL_OFICINA("Descripción", "Descripción", 2500, 0, 0),
         true},
        {"Contactos", A::Contacto, 0,
         "SELECT c.IdContacto, c.Nombre, c.DocNúmero, c.Teléfono1, c.Ciudad, c.SWEmpleado, "
         "CASE WHEN EXISTS (SELECT 1 FROM Clientes k WHERE k.IdCliente = c.IdContacto) THEN 1 ELSE 0 END AS Cliente, "
         "CASE WHEN EXISTS (SELECT 1 FROM Proveedores v WHERE v.IdProveedor = c.IdContacto) THEN 1 ELSE 0 END AS Proveedor "
         "FROM ContactosConsulta c WHERE c.IdContacto > 0",
         "IdContacto",
         COL_OFICINA("Nombre", "Nombre", 3400, 0, 0) COL_OFICINA("DocNúmero", "Documento", 1500, 0, 0)
             COL_OFICINA("Teléfono1", "Teléfono", 1500, 0, 0) COL_OFICINA("Ciudad", "Ciudad", 1600, 0, 0),
         true},
    };
    return clases;
}

#undef COL_OFICINA

VentanaOficina::VentanaOficina(QWidget* padre) : QMainWindow(padre) {
    setWindowTitle(QStringLiteral("Oficina: documentos de la empresa"));
    auto* barra = addToolBar(QStringLiteral("Documentos"));
    barra->setMovable(false);
    nuevo_ = barra->addAction(QStringLiteral("Nuevo"), this, [this] { AbrirNuevo(); });
    barra->addAction(QStringLiteral("Abrir"), this, [this] { AbrirActual(); });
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
    grid_->CargarRegistros(QStringLiteral("|%1|0|SELECT * FROM (%2) t WHERE 1 = 0|Oficina%3G0")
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

QString VentanaOficina::AbrirDocumento(const QString& id) {
    const QString r = Abrir(id, 0);
    Recargar();
    return r;
}

QString VentanaOficina::AbrirNuevo() {
    if (actual_ < 0 || !ClasesOficina()[std::size_t(actual_)].nuevo) return QString();
    if (ClasesOficina()[std::size_t(actual_)].abridor == AbridorOficina::Básico && ClasesOficina()[std::size_t(actual_)].índice == 6)
        return NuevaNotaCliente();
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
    case 2: return baseria::NuevoReciboEncabezado(cero, v.IdCuenta, empresa, cero, cero);
    case 3: return baseria::NuevoEgresoEncabezado(cero, v.IdCuenta, empresa, cero, cero, cero);
    case 4: return NuevaCotización(empresa, cero);
    case 6: return baseria::NuevaNotaDédito(empresa, cero, cero, cero, QString());
    case 7: return baseria::NuevaNotaCrédito(empresa, cero, cero);
    case 8: {
        bool ok = false;
        const int cifras = v.CifrasDocumentos.toInt(&ok);
        return QString::number(
            baseria::despachos::NuevoDespacho(*comun::ConexiónCompartida(), v.IdEmpresa, v.IdUsuario.toLongLong(), ok ? cifras : 4));
    }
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
