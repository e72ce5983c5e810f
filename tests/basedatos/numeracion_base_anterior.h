#pragma once
// The documents of the older database kept beside the tests
// (tests/basedatos/datos/numeros_repetidos.sqlite.qz, an SQLite file as qCompress
// compresses it): the same documents made on a
// new database give the figures the upgraded one must show. The file was made by
// BaseAnterior.DISABLED_Generar (numeracion_upgrade.cpp) with the program of its
// day: these documents, then the later one of some kinds given the numbers of the
// earlier one, as databases written before the unique indexes hold them.
#include "basedatos/documentos/asientos.h"
#include "basedatos/documentos/contabilizacion.h"
#include "plataforma/conexion.h"
#include "plataforma/decimal.h"

#include <QDate>
#include <QString>
#include <vector>

namespace pruebas_numeracion {

// One kind of document of the file: its two rows, in order.
struct DocumentosAnteriores {
    const char* tabla;
    const char* clave;
    const char* código;  // the own code's column
    short tipo;          // posted as; 0: not posted
    std::vector<long long> ids;
};

inline long long InsertarAnterior(plataforma::Conexión& c, const QString& sql, const plataforma::Valores& valores,
                                  const char* clave) {
    return c.InsertarDevolviendoId(sql, valores, QString::fromUtf8(clave)).Entero();
}

// Company 1 with its accounts and a product, then two of each kind, numbered 1
// and 2: sales invoices and purchases with a taxed, discounted line (posted),
// customer notes and quotes.
inline std::vector<DocumentosAnteriores> HacerDocumentosAnteriores(plataforma::Conexión& c) {
    using plataforma::Decimal;
    c.Ejecutar(QStringLiteral("INSERT INTO EmpresasContables (IdEmpresa, Nombre, FacturarIVA, CifrasDocumentos, SwCree, "
                              "PorcentajeCree) VALUES (1, 'Empresa de pruebas', 1, 4, 0, 0)"));
    basedatos::CargarCuentasPredeterminadas(c, 1);
    c.Ejecutar(QStringLiteral("INSERT INTO Productos (IdProducto, CódigoProducto, NombreProducto, PUC) "
                              "VALUES (2, 'T-2', 'Tornillo', '143501')"));
    std::vector<DocumentosAnteriores> hechos = {{"Facturas", "IdFactura", "CódigoFactura", 1, {}},
                                                {"Compras", "IdCompra", "CódigoCompra", 2, {}},
                                                {"NotasDebito", "IdNota", "CódigoNota", 0, {}},
                                                {"Cotizaciones", "IdCotización", "Código", 0, {}}};
    const QDate día(2025, 5, 2);
    for (int i = 1; i <= 2; ++i) {
        const QString n = QStringLiteral("%1").arg(i, 8, 10, QLatin1Char('0'));
        const long long f = InsertarAnterior(
            c,
            QStringLiteral("INSERT INTO Facturas (Numeración, CódigoFactura, IdEmpresa, IdResolucion, IdCliente, AplicarIva, "
                           "FechaFactura, FechaVencimiento, IdUsuario) VALUES (?, ?, 1, 0, 5, 1, ?, ?, 7)"),
            {QStringLiteral("FA01") + n, QString::number(i), día, día}, "IdFactura");
        c.Ejecutar(QStringLiteral("INSERT INTO FacturasDetalles (IdFactura, IdUsuario, IdProducto, Cantidad, PrecioUnidad, "
                                  "Descuento, IvaPorcentaje) VALUES (?, 7, 2, ?, 50000, ?, ?)"),
                   {f, i + 1, Decimal::DesdeUnidades(1000), Decimal::DesdeUnidades(1900)});
        c.Ejecutar(basedatos::ProcedimientoDeTipo(1) + QStringLiteral(" ?"), {QString::number(f)});
        hechos[0].ids.push_back(f);

        const long long k = InsertarAnterior(
            c,
            QStringLiteral("INSERT INTO Compras (Numeración, CódigoCompra, NúmeroFactura, IdEmpresa, IdResolucion, "
                           "IdProveedor, FacturarIVA, IdUsuario, FechaCompra) VALUES (?, ?, ?, 1, 0, 8, 1, 7, ?)"),
            {QStringLiteral("OC01") + n, n.right(4), QStringLiteral("P-%1").arg(i), día}, "IdCompra");
        c.Ejecutar(QStringLiteral("INSERT INTO ComprasDetalles (IdCompra, IdUsuario, IdEmpresa, IdProducto, Cantidad, "
                                  "PrecioUnidad, IvaPorcentaje) VALUES (?, 7, 1, 2, ?, 1000, ?)"),
                   {k, i * 10, Decimal::DesdeUnidades(1900)});
        c.Ejecutar(basedatos::ProcedimientoDeTipo(2) + QStringLiteral(" ?"), {QString::number(k)});
        hechos[1].ids.push_back(k);

        hechos[2].ids.push_back(InsertarAnterior(
            c,
            QStringLiteral("INSERT INTO NotasDebito (Numeración, CódigoNota, IdEmpresa, IdResolucion, IdCliente, IdUsuario) "
                           "VALUES (?, ?, 1, 0, 5, 7)"),
            {QStringLiteral("ND01") + n, QString::number(i)}, "IdNota"));
        hechos[3].ids.push_back(InsertarAnterior(
            c,
            QStringLiteral("INSERT INTO Cotizaciones (Numeración, Código, IdEmpresa, IdUsuario) VALUES (?, ?, 1, 7)"),
            {QStringLiteral("CT01") + n, QString::number(i)}, "IdCotización"));
    }
    return hechos;
}

}  // namespace pruebas_numeracion
