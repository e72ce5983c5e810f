#include "basedatos/impresion/tablas_impresion.h"

#include "plataforma/contenedor_documento.h"

#include <QDirIterator>
#include <QFile>
#include <QXmlStreamReader>

// The shipped templates are a resource of this static library: it is brought in
// by name before it is read.
static void IniciarRecursoPlantillas() { Q_INIT_RESOURCE(plantillas); }

namespace basedatos {

using plataforma::Conexión;
using plataforma::Valor;
using Dec = plataforma::Decimal;

std::vector<Tabla> TablasImpresión() {
    using namespace tipos;
    return {
        // Print templates. DocumentoTexto holds the template document as a
        // container (plataforma/contenedor_documento.h); NULL until its first load.
        {QStringLiteral("Impresión"),
         {
             {"IdImpresión", Id},
             {"NombreImpresión", Texto},
             {"SWTipoDocumento", Sw},  // 0 print, 1 electronic document, 2 PDF document
             {"IdTipoDocumento", Entero},
             {"DocumentoTexto", Binario},
             {"SwDobleCara", Sw},
         }},
    };
}

std::vector<Vista> VistasImpresión() {
    return {
        // An invoice or pre-bill as its templates print it, with the company's data.
        {QStringLiteral("ImpresiónFacturas"),
         QStringLiteral(
             "SELECT f.IdFactura, f.Numeración, f.CódigoFactura, f.FechaFactura, f.FechaCierre, f.IdMesa, f.NPersonas, "
             "f.IdCierre, f.IdEstado, f.SubTotalBruto, f.ValorImpuesto, f.Descuento, f.ValorPropina, f.ValorPagado, "
             "f.SubTotalBruto + f.ValorImpuesto - f.Descuento AS TotalFactura, "
             "f.SubTotalBruto + f.ValorImpuesto - f.Descuento + f.ValorPropina AS TotalPagar, "
             "f.Observaciones, f.DirecciónCliente, f.TeléfonoCliente, u.Login AS Cajero, "
             "e.Nombre AS NombreEmpresa, e.NitCedula AS NitEmpresa, e.Dirección AS DirecciónEmpresa, "
             "e.Ciudad AS CiudadEmpresa, e.Telefonos AS TeléfonosEmpresa, e.ResoluciónPuntoVenta "
             "FROM Facturas f LEFT JOIN EmpresasContables e ON e.IdEmpresa = f.IdEmpresa "
             "LEFT JOIN Usuarios u ON u.IdUsuario = f.IdUsuario"),
         {QStringLiteral("TotalFactura"), QStringLiteral("TotalPagar"), QStringLiteral("Cajero"),
          QStringLiteral("NombreEmpresa"), QStringLiteral("NitEmpresa"), QStringLiteral("DirecciónEmpresa"),
          QStringLiteral("CiudadEmpresa"), QStringLiteral("TeléfonosEmpresa")}},
        // The lines of an invoice.
        {QStringLiteral("ImpresiónFacturasDetalles"),
         QStringLiteral("SELECT d.Número, d.IdFactura, p.CódigoProducto, p.NombreProducto, d.Cantidad, d.PrecioUnidad, "
                        "d.Cantidad * d.PrecioUnidad AS ValorLínea, d.IvaPorcentaje, d.ICO_Porcentaje, d.Nota "
                        "FROM FacturasDetalles d LEFT JOIN Productos p ON p.IdProducto = d.IdProducto"),
         {QStringLiteral("ValorLínea")}},
        // A cash day: the invoices of one closing, voided ones left out.
        {QStringLiteral("ImpresiónCierresCaja"),
         QStringLiteral(
             "SELECT f.IdCierre, MIN(f.FechaFactura) AS Fecha, MAX(f.FechaCierre) AS FechaCierre, "
             "COUNT(*) AS CantidadFacturas, MIN(f.CódigoFactura) AS PrimeraFactura, "
             "MAX(f.CódigoFactura) AS ÚltimaFactura, SUM(f.SubTotalBruto) AS SubTotal, "
             "SUM(f.ValorImpuesto) AS Impuestos, SUM(f.Descuento) AS Descuentos, SUM(f.ValorPropina) AS Propinas, "
             "SUM(f.SubTotalBruto + f.ValorImpuesto - f.Descuento) AS TotalVentas, "
             "MAX(e.Nombre) AS NombreEmpresa, MAX(e.NitCedula) AS NitEmpresa "
             "FROM Facturas f LEFT JOIN EmpresasContables e ON e.IdEmpresa = f.IdEmpresa "
             "WHERE f.IdEstado <> 2 AND f.IdCierre > 0 GROUP BY f.IdCierre"),
         {QStringLiteral("Fecha"), QStringLiteral("CantidadFacturas"), QStringLiteral("PrimeraFactura"),
          QStringLiteral("ÚltimaFactura"), QStringLiteral("SubTotal"), QStringLiteral("Impuestos"),
          QStringLiteral("Descuentos"), QStringLiteral("Propinas"), QStringLiteral("TotalVentas")}},
        // What a cash day sold, product by product.
        {QStringLiteral("ImpresiónCierresCajaDetalles"),
         QStringLiteral("SELECT f.IdCierre, p.NombreProducto, SUM(d.Cantidad) AS Cantidad, "
                        "SUM(d.Cantidad * d.PrecioUnidad) AS Valor "
                        "FROM FacturasDetalles d JOIN Facturas f ON f.IdFactura = d.IdFactura "
                        "LEFT JOIN Productos p ON p.IdProducto = d.IdProducto "
                        "WHERE f.IdEstado <> 2 AND f.IdCierre > 0 GROUP BY f.IdCierre, p.NombreProducto"),
         {QStringLiteral("Valor")}},
    };
}

std::vector<PlantillaIncluida> PlantillasIncluidas() {
    static const bool iniciado = (IniciarRecursoPlantillas(), true);
    (void)iniciado;
    std::vector<PlantillaIncluida> r;
    QDirIterator it(QStringLiteral(":/plantillas_impresion"), {QStringLiteral("*.xml")});
    while (it.hasNext()) {
        QFile f(it.next());
        if (!f.open(QIODevice::ReadOnly)) continue;
        PlantillaIncluida p;
        p.xml = QString::fromUtf8(f.readAll());
        QXmlStreamReader x(p.xml);
        if (x.readNextStartElement()) {
            p.id = x.attributes().value(QStringLiteral("plantilla")).toInt();
            p.nombre = x.attributes().value(QStringLiteral("nombre")).toString();
            p.dobleCara = x.attributes().value(QStringLiteral("doblecara")).toInt();
        }
        if (p.id > 0) r.push_back(std::move(p));
    }
    std::sort(r.begin(), r.end(), [](const auto& a, const auto& b) { return a.id < b.id; });
    return r;
}

void CargarPlantillasIncluidas(Conexión& c) {
    for (const PlantillaIncluida& p : PlantillasIncluidas()) {
        if (c.Consultar(QStringLiteral("SELECT 1 FROM Impresión WHERE IdImpresión = ?"), {p.id}).CantidadRegistros() > 0)
            continue;
        plataforma::DocumentoTexto d;
        QString error;
        if (!plataforma::XmlADocumento(p.xml, d, &error))
            throw plataforma::ErrorBaseDatos(plataforma::CategoríaError::Otro,
                                             QStringLiteral("Plantilla %1 dañada: %2").arg(p.id).arg(error));
        c.Ejecutar(QStringLiteral("INSERT INTO Impresión (IdImpresión, NombreImpresión, SWTipoDocumento, IdTipoDocumento, "
                                  "DocumentoTexto, SwDobleCara) VALUES (?, ?, 0, 0, ?, ?)"),
                   {p.id, p.nombre, plataforma::GuardarContenedor(d), p.dobleCara});
    }
    if (c.motor() == plataforma::Motor::PostgreSQL)
        c.Consultar(QStringLiteral("SELECT setval(pg_get_serial_sequence('impresión', 'idimpresión'), "
                                   "COALESCE(MAX(IdImpresión), 0) + 1, false) FROM Impresión"));
}

void CargarFacturasDemo(Conexión& c) {
    if (c.Consultar(QStringLiteral("SELECT count(*) FROM Facturas")).Campo(0).Entero() > 0) return;
    struct Línea {
        int producto;
        const char* cantidad;
        const char* precio;
    };
    struct FacturaDemo {
        int id;
        const char* código;
        int mesa, cierre, estado;
        std::vector<Línea> líneas;
    };
    const Dec ico = *Dec::Leer(QStringLiteral("1.08"));
    const std::vector<FacturaDemo> facturas = {
        {1, "1001", 3, 1, 1, {{3, "2", "32000"}, {6, "2", "7000"}, {9, "1", "9500"}}},
        {2, "1002", 5, 1, 1, {{4, "1", "42000"}, {8, "3", "6000"}}},
        {3, "", 7, 0, 0, {{1, "1", "9000"}, {5, "2", "28000"}, {7, "2", "4500"}}},  // open table: the pre-bill
    };
    for (const FacturaDemo& f : facturas) {
        Dec bruto, impuesto;
        for (const Línea& l : f.líneas) {
            const Dec cantidad = *Dec::Leer(QString::fromLatin1(l.cantidad));
            const Dec precio = *Dec::Leer(QString::fromLatin1(l.precio));
            const Dec total = cantidad * precio;
            const Dec base = (total / ico).Redondear(2);
            bruto += base;
            impuesto += total - base;
            c.Ejecutar(QStringLiteral("INSERT INTO FacturasDetalles (IdFactura, IdUsuario, IdEmpresa, IdProducto, Cantidad, "
                                      "IdEmpaque, PrecioUnidad, ICO_Porcentaje, SubTotalBruto, TotalImpuestos, SubTotalNeto) "
                                      "VALUES (?, 2, 0, ?, ?, 70, ?, ?, ?, ?, ?)"),
                       {f.id, l.producto, cantidad, precio, *Dec::Leer(QStringLiteral("0.08")), base, total - base,
                        total});
        }
        const Dec propina = f.estado ? ((bruto + impuesto) * *Dec::Leer(QStringLiteral("0.1"))).Redondear(0)
                                         : Dec();
        c.Ejecutar(QStringLiteral("INSERT INTO Facturas (IdFactura, Numeración, CódigoFactura, IdEmpresa, IdUsuario, IdMesa, "
                                  "NPersonas, IdCierre, FechaFactura, FechaCierre, IdEstado, SwRegistrar, SwPuntoVenta, Porcentaje, "
                                  "SubTotalBruto, ValorImpuesto, ValorPropina, ValorPagado, IdCliente) "
                                  "VALUES (?, ?, ?, 0, 2, ?, 2, ?, ?, ?, ?, ?, 1, ?, ?, ?, ?, ?, 0)"),
                   // A paid invoice is registered and numbered; the open account
                   // is not numbered yet ("*"), as every account until it is paid.
                   {f.id, f.estado ? QStringLiteral("POS") : QStringLiteral("*"),
                    f.estado ? QString::fromLatin1(f.código) : QStringLiteral("*"), f.mesa, f.cierre, QDate(2026, 3, 14),
                    f.cierre ? Valor(QDateTime(QDate(2026, 3, 14), QTime(23, 30))) : Valor::Nulo(), f.estado, f.estado,
                    *Dec::Leer(QStringLiteral("0.1")), bruto, impuesto, propina,
                    f.estado ? bruto + impuesto + propina : Dec()});
    }
    if (c.motor() == plataforma::Motor::PostgreSQL) {
        c.Consultar(QStringLiteral("SELECT setval(pg_get_serial_sequence('facturas', 'idfactura'), "
                                   "COALESCE(MAX(IdFactura), 0) + 1, false) FROM Facturas"));
        c.Consultar(QStringLiteral("SELECT setval(pg_get_serial_sequence('facturasdetalles', 'número'), "
                                   "COALESCE(MAX(Número), 0) + 1, false) FROM FacturasDetalles"));
    }
}

}  // namespace basedatos
