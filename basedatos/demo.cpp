// The demo company: a small restaurant to try the point of sale on.
#include "basedatos/puntoventa/tablas_pagos.h"
#include "basedatos/basedatos.h"
#include "basedatos/contactos/tablas_contactos.h"
#include "basedatos/contactos/tablas_fichas_contactos.h"
#include "basedatos/documentos/asientos.h"
#include "basedatos/documentos/contabilizacion.h"
#include "basedatos/documentos/impuestos_retenciones.h"
#include "basedatos/esquema.h"
#include "basedatos/imagenes/tablas_imagenes.h"
#include "basedatos/impresion/tablas_impresion.h"
#include "basedatos/nomina/tablas_nomina.h"
#include "basedatos/puntoventa/tablas_cocina.h"
#include "basedatos/puntoventa/tablas_habitaciones.h"
#include "basedatos/puntoventa/tablas_servicios.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

namespace basedatos {

using plataforma::Conexión;
using plataforma::Motor;
using plataforma::Valor;

namespace {

plataforma::Decimal DecDemo(const char* texto) { return *plataforma::Decimal::Leer(QString::fromLatin1(texto)); }

// After rows were written with their own ids, PostgreSQL's numbering of the
// table goes on after the highest id (SQLite does so by itself).
void AjustarNumeración(Conexión& c, const QString& tabla) {
    if (c.motor() != Motor::PostgreSQL) return;
    const Tabla* t = EsquemaEmpresa().BuscarTabla(tabla);
    if (!t) return;
    for (const Columna& col : t->columnas) {
        if (col.tipo != TipoDato::Id) continue;
        c.Consultar(QStringLiteral("SELECT setval(pg_get_serial_sequence(?, ?), COALESCE(MAX(%1), 0) + 1, false) FROM %2")
                        .arg(col.nombre, t->nombre),
                    {PlegarNombre(t->nombre), PlegarNombre(col.nombre)});
    }
}

struct ProductoDemo {
    int id;
    const char* código;
    const char* nombre;
    int departamento;
    const char* precio;
    const char* costo;
    int preparación;  // prepared in the kitchen
    int términoCarne; // asks for the meat doneness
    int llevarSaldo;  // stock is kept (bottled drinks)
};

// The demo restaurant's logo, drawn here: a flame over the name.
QByteArray LogoDemo() {
    QImage i(360, 200, QImage::Format_RGB32);
    i.fill(Qt::white);
    QPainter p(&i);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath llama;
    llama.moveTo(180, 8);
    llama.cubicTo(240, 60, 236, 110, 180, 128);
    llama.cubicTo(124, 110, 120, 60, 180, 8);
    p.fillPath(llama, QColor(0xE6, 0x5C, 0x00));
    QPainterPath centro;
    centro.moveTo(180, 52);
    centro.cubicTo(208, 80, 206, 108, 180, 120);
    centro.cubicTo(154, 108, 152, 80, 180, 52);
    p.fillPath(centro, QColor(0xFF, 0xC1, 0x07));
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPixelSize(44);
    f.setBold(true);
    p.setFont(f);
    p.setPen(QColor(0x5D, 0x2E, 0x0E));
    p.drawText(QRect(0, 132, 360, 64), Qt::AlignCenter, QStringLiteral("EL FOGÓN"));
    p.end();
    QByteArray bytes;
    QBuffer b(&bytes);
    b.open(QIODevice::WriteOnly);
    i.save(&b, "PNG");
    return bytes;
}

// Every document of the demo that the books hold gets its entry from its own
// posting procedure, as the program posts it when it writes one: the invoices
// billed (the open table's account is no invoice yet), the customer note, the
// receipts, the voucher, the stock exit, and any other posted kind the demo
// writes. A posting refused fails the demo's creation: the demo's documents
// must be sound.
void ContabilizarDocumentosDemo(Conexión& c) {
    for (const ProcedimientoContable& p : ProcedimientosContables()) {
        // The account adjustments (14 and 15) share a table and post under their own type.
        if (p.tipoDocumento == 15) continue;
        QString donde = QStringLiteral("COALESCE(SwAnulado, 0) <> 1");
        if (p.tipoDocumento == 1) donde = QStringLiteral("IdEstado <> 2");
        if (p.tipoDocumento == 1 || p.tipoDocumento == 2)
            donde += QStringLiteral(" AND COALESCE(TRIM(Numeración), '') NOT IN ('', '*')");
        std::vector<long long> ids;
        for (plataforma::Registros r = c.Consultar(QStringLiteral("SELECT %1 FROM %2 WHERE %1 > 0 AND %3 ORDER BY %1")
                                                       .arg(QString::fromUtf8(p.llave), QString::fromUtf8(p.tabla), donde));
             !r.Fin(); r.MoverSiguiente())
            ids.push_back(r.Campo(0).Entero());
        for (long long id : ids)
            c.LlamarProcedimiento(QString::fromUtf8(p.procedimiento), {{QStringLiteral("Id"), Valor(id)}});
    }
}

}  // namespace

void CargarDatosDemo(Conexión& c) {
    bool cargado = false;
    plataforma::EnTransacción(c, [&] {
        if (c.Consultar(QStringLiteral("SELECT count(*) FROM EmpresasContables")).Campo(0).Entero() > 0) return;
        cargado = true;

        c.Ejecutar(QStringLiteral("INSERT INTO EmpresasContables (IdEmpresa, Nombre, Regimen, NitCedula, Dirección, Ciudad, "
                                  "Telefonos, CorreoElectrónico, FacturarIVA, AplicarRetenciónCompras, IdCuenta, "
                                  "CifrasDocumentos, SwHabilidata) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                   {0, "RESTAURANTE EL FOGÓN (DEMO)", "Común", "900123456-8", "Calle 10 # 5-20", "Bogotá",
                    "601 555 0100", "contacto@fogon-demo.example", 1, 0, 1, 4, 0});
        AjustarNumeración(c, QStringLiteral("EmpresasContables"));
        CargarCuentasPredeterminadas(c, 0);
        CargarCuentasPagoDemo(c);
        CargarImpuestosYRetenciones(c);

        // Restaurant screen; the menu's prices are before tax (each dish bears the
        // 8 % consumption tax on top, as the accounts charge it); payments on the
        // touch screen, with other payment forms, deposits and split.
        c.Ejecutar(QStringLiteral("INSERT INTO OpcionesIniciales (Id, SWIvaIncluido, SWActivarMayúsculas, SWVariasEmpresa, "
                                  "SWFormatoPuntoVenta, SwFormato_CobroPuntoVenta, SWComprasTallerInventario, "
                                  "DiasVenceCotizacion) VALUES (0, 0, 0, 0, 1, 2, 0, 30)"));

        // Users. No password is stored: each user sets one at the first login
        // (CambiarPróximo 1). "NA" is the login's basic user that never logs in.
        const QString usuario = QStringLiteral(
            "INSERT INTO Usuarios (IdUsuario, Login, Habilitada, CambiarPróximo, SWAdministrador, SWTodasEmpresa, "
            "SWEditarDocumentos, SWMesero, IdEmpresa, IdCuenta) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        c.Ejecutar(usuario, {0, "NA", 0, 0, 0, 0, 0, 0, 0, 0});
        c.Ejecutar(usuario, {1, "Admin", 0, 1, 1, 1, 1, 0, 0, 1});
        c.Ejecutar(usuario, {2, "Cajero", 0, 1, 0, 0, 0, 0, 0, 1});

        // Packages: 70 is the unit every product falls back to.
        const QString empaque =
            QStringLiteral("INSERT INTO ProductosEmpaques (Id, NombreEmpaque, UnidadesxEmpaque) VALUES (?, ?, ?)");
        c.Ejecutar(empaque, {70, "UNIDAD", 1});
        c.Ejecutar(empaque, {71, "SIXPACK", 6});
        AjustarNumeración(c, QStringLiteral("ProductosEmpaques"));

        // Departments of the restaurant screen (category 3).
        const QString departamento = QStringLiteral(
            "INSERT INTO ConfproductosSubCategorías (IdSubCategoría, SubCategoría, IdCategoria) VALUES (?, ?, 3)");
        c.Ejecutar(departamento, {1, "ENTRADAS"});
        c.Ejecutar(departamento, {2, "PLATOS FUERTES"});
        c.Ejecutar(departamento, {3, "BEBIDAS"});
        c.Ejecutar(departamento, {4, "POSTRES"});
        AjustarNumeración(c, QStringLiteral("ConfproductosSubCategorías"));

        static const ProductoDemo productos[] = {
            {1, "001", "EMPANADAS (3 UND)", 1, "9000", "3500", 1, 0, 0},
            {2, "002", "PATACONES CON HOGAO", 1, "12000", "4000", 1, 0, 0},
            {3, "101", "BANDEJA PAISA", 2, "32000", "14000", 1, 0, 0},
            {4, "102", "CHURRASCO 350 G", 2, "42000", "20000", 1, 1, 0},
            {5, "103", "AJIACO SANTAFEREÑO", 2, "28000", "11000", 1, 0, 0},
            {6, "201", "LIMONADA NATURAL", 3, "7000", "1800", 1, 0, 0},
            {7, "202", "GASEOSA 400 ML", 3, "4500", "2200", 0, 0, 1},
            {8, "203", "CERVEZA NACIONAL", 3, "6000", "3000", 0, 0, 1},
            {9, "301", "POSTRE DE NATAS", 4, "9500", "3500", 0, 0, 0},
        };
        const QString producto = QStringLiteral(
            "INSERT INTO Productos (IdProducto, CódigoProducto, NombreProducto, IdCategoría, IdSubCategoría, PrecioVenta, "
            "PrecioCosto, IvaPorcentaje, ICO, SwPreparacion, SwTerminoCarne, LlevarSaldo, ListaVentas, Activo, IdEmpaque, "
            "IdUsuario) VALUES (?, ?, ?, 3, ?, ?, ?, 0, ?, ?, ?, ?, 1, 0, 70, 1)");
        for (const ProductoDemo& p : productos)
            c.Ejecutar(producto, {p.id, p.código, p.nombre, p.departamento, DecDemo(p.precio), DecDemo(p.costo), DecDemo("0.08"),
                                  p.preparación, p.términoCarne, p.llevarSaldo});
        AjustarNumeración(c, QStringLiteral("Productos"));

        // The beer by the six-pack has a price of its own.
        c.Ejecutar(QStringLiteral("INSERT INTO ProductosListaPrecio (IdProducto, IdEmpaque, IdListaCliente, PrecioVenta, "
                                  "PrecioCompra, UnidadesxEmpaque) VALUES (8, 71, 0, ?, ?, 6)"),
                   {DecDemo("33000"), DecDemo("16500")});

        // Contacts: the fixed customers, a supplier and the staff (a waiter who
        // also delivers, and a sales adviser).
        CargarContactosFijos(c);
        const QString contacto = QStringLiteral(
            "INSERT INTO Contactos (IdContacto, IdUsuario, DocNúmero, IdTipoDocumento, Empresa, Nombres, PrimerApellido, "
            "SegundoApellido, Dirección, Ciudad, Teléfono1, SWEmpleado, SwDelivery, SWAsesor) "
            "VALUES (?, 1, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        c.Ejecutar(contacto, {10, "900555111", 31, "DISTRIBUIDORA DE CARNES LA MONTAÑA", "", "", "", "Carrera 30 # 12-40",
                              "Bogotá", "601 555 0200", 0, 0, 0});
        c.Ejecutar(contacto, {11, "1010123456", 13, "Luis", "Alberto", "Gómez", "Ruiz", "Calle 45 # 8-10", "Bogotá",
                              "310 555 0101", 1, 1, 0});
        c.Ejecutar(contacto, {12, "52123456", 13, "Marta", "", "Díaz", "Peña", "Calle 80 # 20-15", "Bogotá",
                              "311 555 0102", 1, 0, 1});
        CargarDemoFichasContactos(c);
        AjustarNumeración(c, QStringLiteral("Contactos"));
        c.Ejecutar(QStringLiteral("INSERT INTO Proveedores (IdProveedor, IdUsuario, DíasFactura, FacturaIva) VALUES (10, 1, 30, 1)"));

        // The floor: two salons of tables, the deliveries and the rooms, each
        // table at its default place (twips).
        const QString salón = QStringLiteral(
            "INSERT INTO PuntoVentaSalones (Id, NombreSalon, SwTipoSalon, SwDespachos, SwPreparaciónAlimentos) "
            "VALUES (?, ?, ?, ?, 0)");
        c.Ejecutar(salón, {1, "SALÓN PRINCIPAL", 1, 0});
        c.Ejecutar(salón, {2, "TERRAZA", 1, 0});
        c.Ejecutar(salón, {3, "DOMICILIOS", 2, 1});
        c.Ejecutar(salón, {4, "HABITACIONES", 3, 0});
        AjustarNumeración(c, QStringLiteral("PuntoVentaSalones"));
        const QString mesa = QStringLiteral(
            "INSERT INTO puntoVenta_Mesa (Id, IdSalon, NombreGenerico, PosX, PosY, IdCliente, SwExterior, Capacidad) "
            "VALUES (?, ?, ?, ?, ?, 0, ?, ?)");
        for (int i = 0; i < 8; ++i)  // salon 1: two rows of four
            c.Ejecutar(mesa, {i + 1, 1, QStringLiteral("MESA %1").arg(i + 1), 600 + (i % 4) * 2200,
                              900 + (i / 4) * 1800, 0, 4});
        for (int i = 0; i < 4; ++i)  // the terrace: outside tables
            c.Ejecutar(mesa, {i + 9, 2, QStringLiteral("TERRAZA %1").arg(i + 1), 600 + i * 2200, 900, 1, 4});
        for (int i = 0; i < 3; ++i)
            c.Ejecutar(mesa, {i + 13, 3, QStringLiteral("DOMICILIO %1").arg(i + 1), 600 + i * 2200, 900, 0, 0});
        for (int i = 0; i < 3; ++i)
            c.Ejecutar(mesa, {i + 16, 4, QStringLiteral("HABITACIÓN %1").arg(101 + i), 600 + i * 2200, 900, 0, 2});
        AjustarNumeración(c, QStringLiteral("puntoVenta_Mesa"));
        CargarHabitacionesDemo(c);

        // Two paid invoices of cash day 1, an open table, and the print templates;
        // then every document is posted.
        CargarFacturasDemo(c);
        CargarDocumentosDemoImpresión(c);
        CargarDemoCocina(c);
        CargarDemoServicios(c);
        CargarDemoNómina(c);
        CargarPlantillasIncluidas(c);
        // The accounts the demo's receipt and voucher name, in the chart.
        AgregarCuentaPuc(c, QStringLiteral("280505"), QStringLiteral("Anticipos y avances recibidos de clientes"));
        AgregarCuentaPuc(c, QStringLiteral("513550"), QStringLiteral("Transportes, fletes y acarreos"));
        ContabilizarDocumentosDemo(c);
    });
    // The company's logo, which the invoice and the pre-bill print, goes to the
    // document store (prepared outside the transaction above). A store that
    // cannot be opened here leaves the demo without its logo: the templates then
    // print an empty frame, and the store says why when a screen opens it.
    if (!cargado) return;
    try {
        GrabarImagenAlmacén(c, QStringLiteral("0"), QStringLiteral("Empresa"), QStringLiteral("Logo"), 0, LogoDemo());
    } catch (const plataforma::ErrorBaseDatos&) {
    }
}

}  // namespace basedatos
