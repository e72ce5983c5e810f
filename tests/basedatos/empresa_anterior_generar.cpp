// How tests/basedatos/datos/empresa_anterior.db was made: a company database
// as the program left it before purchases stored what the supplier is owed and
// before the printed receipt's lines added up to its total. Disabled: it ran
// once, with the code of that time, and its file is committed. To write it
// again (with the code of that time):
//
//   git show 75fa50b^:basedatos/impresion/plantillas/02_recibo_caja.xml > /tmp/recibo_anterior.xml
//   ORBELIA_PLANTILLA_RECIBO_ANTERIOR=/tmp/recibo_anterior.xml ./tests/pruebas_basedatos --gtest_also_run_disabled_tests --gtest_filter='EmpresaAnterior.DISABLED_Generar'
//
// The documents are saved and posted by that code; then the few statements at
// the end bring back what the older program had left: no NetoPagar and no
// single withholding stored on purchases (the upgrade that added the two
// columns leaves NULL and 0), the entries the older postings wrote (a purchase's
// single withholding not posted; an invoice withheld when its sub-total equals
// its base, rounded to units), the receipt template shipped before, and a
// fingerprint that makes the next opening upgrade.
#include "basedatos/basedatos.h"
#include "basedatos/compras/tablas_compras.h"
#include "basedatos/empresa_vacia.h"
#include "basedatos/impresion/tablas_impresion.h"
#include "plataforma/contenedor_documento.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <cstdio>
#include <gtest/gtest.h>

namespace {

using plataforma::Conexión;
using plataforma::Decimal;
using plataforma::Valor;
using CamposAnterior = std::vector<std::pair<const char*, Valor>>;

long long InsertarAnterior(Conexión& c, const char* tabla, const char* llave, const CamposAnterior& campos) {
    QStringList nombres, marcas;
    plataforma::Valores valores;
    for (const auto& [n, v] : campos) {
        nombres << QString::fromUtf8(n);
        marcas << QStringLiteral("?");
        valores.push_back(v);
    }
    return c.InsertarDevolviendoId(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                       .arg(QString::fromUtf8(tabla), nombres.join(u','), marcas.join(u',')),
                                   valores, QString::fromUtf8(llave))
        .Entero();
}

Decimal Tasa(int diezmilésimas) { return Decimal::DesdeUnidades(diezmilésimas); }

TEST(EmpresaAnterior, DISABLED_Generar) {
    const QString anterior = qEnvironmentVariable("ORBELIA_PLANTILLA_RECIBO_ANTERIOR");
    ASSERT_FALSE(anterior.isEmpty()) << "ORBELIA_PLANTILLA_RECIBO_ANTERIOR sin fijar";
    QFile xml(anterior);
    ASSERT_TRUE(xml.open(QIODevice::ReadOnly));
    const QString xmlRecibo = QString::fromUtf8(xml.readAll());

    const QString destino = QStringLiteral(ORBELIA_FUENTES "/tests/basedatos/datos/empresa_anterior.db");
    QDir().mkpath(QFileInfo(destino).path());
    QFile::remove(destino);
    basedatos::RegistrarProcedimientosYFunciones();
    auto base = plataforma::AbrirSQLite(destino);
    basedatos::CrearOActualizarEsquema(*base);
    Conexión& c = *base;
    basedatos::CargarEmpresaVacía(c, QStringLiteral("EMPRESA ANTERIOR"));
    c.Ejecutar(QStringLiteral("UPDATE EmpresasContables SET FacturarIVA = 1 WHERE IdEmpresa = 0"));

    // Two suppliers and two customers.
    const auto contacto = [&](long long id, const char* nombre, bool proveedor) {
        InsertarAnterior(c, "Contactos", "IdContacto", {{"IdContacto", id}, {"Empresa", nombre}, {"DocNúmero", QString::number(id * 1000)}});
        if (proveedor) InsertarAnterior(c, "Proveedores", "IdProveedor", {{"IdProveedor", id}});
        else InsertarAnterior(c, "Clientes", "IdCliente", {{"IdCliente", id}});
    };
    contacto(101, "PROVEEDOR UNO", true);
    contacto(102, "PROVEEDOR DOS", true);
    contacto(201, "CLIENTE UNO", false);
    contacto(202, "CLIENTE DOS", false);
    if (c.Consultar(QStringLiteral("SELECT 1 FROM Retenciones_FE WHERE IdRetencion = 3")).Fin())
        InsertarAnterior(c, "Retenciones_FE", "IdRetencion",
                         {{"IdRetencion", 3}, {"Retencion", "Compras"}, {"Porcentaje", Tasa(250)}, {"IdPuc", "236540"}});
    // January 2025 is closed.
    InsertarAnterior(c, "Cont_CierreMes", "Id", {{"IdEmpresa", 0}, {"Fecha", QDate(2025, 1, 31)}});

    const auto contabilizar = [&](const char* procedimiento, long long id) {
        c.Ejecutar(QString::fromUtf8(procedimiento) + QStringLiteral(" ?"), {QString::number(id)});
    };

    // Purchase 1: two lines (one with 10 % off), a global discount and a
    // withholding row of 60.
    const long long p1 = InsertarAnterior(c, "Compras", "IdCompra",
                                          {{"Numeración", "OC0000000001"}, {"CódigoCompra", "000001"}, {"IdEmpresa", 0},
                                           {"IdProveedor", 101}, {"IdUsuario", 1}, {"FacturarIVA", 1}, {"NúmeroFactura", "F-881"},
                                           {"FechaCompra", QDate(2025, 3, 3)}, {"DescuentoGlobal", 100}});
    InsertarAnterior(c, "ComprasDetalles", "Número",
                     {{"IdCompra", p1}, {"IdProducto", 0}, {"Cantidad", 2}, {"PrecioUnidad", 1000}, {"IvaPorcentaje", Tasa(1900)}});
    InsertarAnterior(c, "ComprasDetalles", "Número",
                     {{"IdCompra", p1}, {"IdProducto", 0}, {"Cantidad", 1}, {"PrecioUnidad", 500}, {"Descuento", Tasa(1000)},
                      {"IvaPorcentaje", Tasa(1900)}});
    InsertarAnterior(c, "RetencionesDocumentos", "Id",
                     {{"IdCompra", p1}, {"IdConcepto", 3}, {"BaseCobro", 0}, {"Porcentaje", Tasa(250)}, {"ValorRetencion", 60}});
    basedatos::GrabarTotalesCompra(c, p1, basedatos::RetenciónÚnicaGuardada(c, p1, false));
    contabilizar("ActualizarCompra", p1);

    // Purchase 2: 4 × 1,000 at 19 % with the single withholding of 2.5 % above 1,000.
    const long long p2 = InsertarAnterior(c, "Compras", "IdCompra",
                                          {{"Numeración", "OC0000000002"}, {"CódigoCompra", "000002"}, {"IdEmpresa", 0},
                                           {"IdProveedor", 102}, {"IdUsuario", 1}, {"FacturarIVA", 1}, {"NúmeroFactura", "F-77"},
                                           {"FechaCompra", QDate(2025, 3, 4)}, {"AplicaRetención", 1},
                                           {"Retención", Tasa(250)}, {"BaseRetención", 1000}});
    InsertarAnterior(c, "ComprasDetalles", "Número",
                     {{"IdCompra", p2}, {"IdProducto", 0}, {"Cantidad", 4}, {"PrecioUnidad", 1000}, {"IvaPorcentaje", Tasa(1900)}});
    basedatos::GrabarTotalesCompra(c, p2, basedatos::RetenciónÚnicaGuardada(c, p2, false));
    contabilizar("ActualizarCompra", p2);

    // Invoices withheld 4 % exactly at their base: one in March, one in the closed January.
    const auto factura = [&](long long número, long long cliente, QDate fecha, int precio) {
        const long long f = InsertarAnterior(c, "Facturas", "IdFactura",
                                             {{"Numeración", QStringLiteral("FA00%1").arg(número, 8, 10, QChar(u'0'))},
                                              {"CódigoFactura", QString::number(número)}, {"IdEmpresa", 0},
                                              {"IdCliente", cliente}, {"IdUsuario", 1}, {"AplicarIva", 1},
                                              {"AplicarRetención", 1}, {"BaseRetención", precio}, {"Retención", Tasa(400)},
                                              {"FechaFactura", fecha}, {"IdEstado", 1}, {"SwRegistrar", 1}});
        InsertarAnterior(c, "FacturasDetalles", "Número",
                         {{"IdFactura", f}, {"IdProducto", 0}, {"Cantidad", 1}, {"PrecioUnidad", precio},
                          {"IvaPorcentaje", Tasa(1900)}});
        contabilizar("ActualizarFactura", f);
        return f;
    };
    const long long f1 = factura(1, 201, QDate(2025, 3, 5), 31100);
    const long long f2 = factura(2, 202, QDate(2025, 1, 20), 10000);

    // A supplier note that names no purchase: 2 × 10,000 at 19 %, 1,000 off the
    // line, 500 after taxes, 2.5 % of its base withheld.
    const long long n1 = InsertarAnterior(c, "NotasCrédito", "IdNota",
                                          {{"Numeración", "NC0000000001"}, {"CódigoNota", "1"}, {"IdEmpresa", 0},
                                           {"IdProveedor", 101}, {"IdUsuario", 1}, {"IdFactura", 0}, {"FacturarIva", 1},
                                           {"Fecha", QDate(2025, 3, 6)}, {"Descuento", 500}, {"ValorRetención", 475}});
    InsertarAnterior(c, "NotasCréditoDetalles", "Número",
                     {{"IdNota", n1}, {"IdProducto", 0}, {"Cantidad", 2}, {"PrecioUnidad", 10000}, {"ValorDescuento", 1000},
                      {"IvaPorcentaje", Tasa(1900)}});
    contabilizar("NotaProveedor_PA", n1);

    // A customer note that names no invoice: 1 × 5,000 at 19 %, 500 after taxes.
    const long long d1 = InsertarAnterior(c, "NotasDebito", "IdNota",
                                          {{"Numeración", "ND0000000001"}, {"CódigoNota", "1"}, {"IdEmpresa", 0},
                                           {"IdCliente", 201}, {"IdUsuario", 1}, {"IdFactura", 0}, {"FacturarIva", 1},
                                           {"Fecha", QDate(2025, 3, 7)}, {"Descuento", 500}});
    InsertarAnterior(c, "NotasDebitoDetalles", "Número",
                     {{"IdNota", d1}, {"IdProducto", 0}, {"Cantidad", 1}, {"PrecioUnidad", 5000}, {"IvaPorcentaje", Tasa(1900)}});
    contabilizar("NotaCliente_PA", d1);

    // The old program's entries: the purchase's single withholding (100) stayed
    // with the supplier; each invoice withheld 4 % of its base, rounded to units.
    const auto asiento = [&](int tipo, long long id) {
        return c.Consultar(QStringLiteral("SELECT Id FROM AsientosContables WHERE TipoDocumento = ? AND IdRegistro = ?"), {tipo, id})
            .Campo(0)
            .Entero();
    };
    const long long a2 = asiento(2, p2);
    c.Ejecutar(QStringLiteral("DELETE FROM AsientosContablesDetalles WHERE Id = ? AND IdPuc = '236540'"), {a2});
    c.Ejecutar(QStringLiteral("UPDATE AsientosContablesDetalles SET Crédito = Crédito + 100 WHERE Id = ? AND IdPuc = '220505'"), {a2});
    for (const auto& [f, retenido] : {std::pair{f1, 1244}, std::pair{f2, 400}}) {
        const long long a = asiento(1, f);
        c.Ejecutar(QStringLiteral("UPDATE AsientosContablesDetalles SET Débito = Débito - ? WHERE Id = ? AND IdPuc = '130505'"),
                   {retenido, a});
        c.Ejecutar(QStringLiteral("INSERT INTO AsientosContablesDetalles (Id, IdPuc, IdContacto, Referencia, Débito, Crédito) "
                                  "SELECT Id, '135515', IdContacto, Referencia, ?, 0 FROM AsientosContablesDetalles "
                                  "WHERE Id = ? AND IdPuc = '130505'"),
                   {retenido, a});
    }

    // The receipt paid invoice 1 what the old program said it owed.
    const long long r1 = InsertarAnterior(c, "RecibosCaja", "IdPago",
                                          {{"CódigoPago", "RC0000000001"}, {"CódigoRecibo", "1"}, {"IdEmpresa", 0},
                                           {"IdCliente", 201}, {"IdUsuario", 1}, {"IdCuenta", 1}, {"FechaPago", QDate(2025, 3, 8)}});
    InsertarAnterior(c, "Reciboscajadetalle", "Número", {{"IdPago", r1}, {"IdFactura", f1}, {"IdTercero", 201}, {"Valor", 35765}});
    contabilizar("ActualizarReciboCaja", r1);

    // What the older schema had: no stored net to pay, no stored single withholding.
    c.Ejecutar(QStringLiteral("UPDATE Compras SET NetoPagar = NULL, ValorRetención = 0"));
    // The receipt template as shipped before; the payment voucher's edited by the company.
    plataforma::DocumentoTexto recibo;
    ASSERT_TRUE(plataforma::XmlADocumento(xmlRecibo, recibo));
    c.Ejecutar(QStringLiteral("UPDATE Impresión SET DocumentoTexto = ? WHERE IdImpresión = 2"), {plataforma::GuardarContenedor(recibo)});
    for (const basedatos::PlantillaIncluida& p : basedatos::PlantillasIncluidas()) {
        if (p.id != 6) continue;
        QString editada = p.xml;
        editada.insert(editada.lastIndexOf(QStringLiteral("</parte>")), QStringLiteral("<p><t>Sello del proveedor</t></p>"));
        plataforma::DocumentoTexto d;
        ASSERT_TRUE(plataforma::XmlADocumento(editada, d)) << editada.right(300).toStdString();
        c.Ejecutar(QStringLiteral("UPDATE Impresión SET DocumentoTexto = ? WHERE IdImpresión = 6"), {plataforma::GuardarContenedor(d)});
    }
    c.Ejecutar(QStringLiteral("UPDATE VersiónEsquema SET Huella = 'anterior'"));
    // Small pages and no write-ahead log: the file is kept in the sources.
    c.Consultar(QStringLiteral("PRAGMA journal_mode = DELETE"));
    c.Ejecutar(QStringLiteral("PRAGMA page_size = 512"));
    c.Ejecutar(QStringLiteral("VACUUM"));
}

// How tests/basedatos/datos/empresa_sin_asientos.db was made: a company
// database as the program left it before the till posted its sales and before
// each receipt and voucher posted its money to its payment account's own ledger
// account. Disabled: it ran once, with the code of that time (commit 43df30d),
// and its file is committed. To write it again (with the code of that time):
//
//   ./tests/pruebas_basedatos --gtest_also_run_disabled_tests --gtest_filter='EmpresaAnterior.DISABLED_GenerarSinAsientos'
//
// A new company (its vouchers' payment account then posted to the customers'
// account) with a payment account a user added without ledger account, a dish
// with consumption tax and a courtesy water. At the till, by its own
// procedures (which posted nothing then), on cash day 1: a table paid in cash,
// one by card, one with vouchers, one into the added account, one sold on
// credit to a registered customer with a deposit, one of the free water paid
// with nothing (a zero invoice), one paid and voided, and one still open. In
// the back office, posted by the code of that time (to the cash account): a
// receipt into the bank of part of the credit sale, a purchase, and a voucher
// paid from the bank for it.
TEST(EmpresaAnterior, DISABLED_GenerarSinAsientos) {
    const QString destino = QStringLiteral(ORBELIA_FUENTES "/tests/basedatos/datos/empresa_sin_asientos.db");
    QFile::remove(destino);
    basedatos::RegistrarProcedimientosYFunciones();
    auto base = plataforma::AbrirSQLite(destino);
    basedatos::CrearOActualizarEsquema(*base);
    Conexión& c = *base;
    basedatos::CargarEmpresaVacía(c, QStringLiteral("EMPRESA SIN ASIENTOS"));
    c.Ejecutar(QStringLiteral("UPDATE EmpresasContables SET FacturarIVA = 1 WHERE IdEmpresa = 0"));
    InsertarAnterior(c, "TablaCuentas", "IdCuenta",
                     {{"IdCuenta", 12}, {"NombreCuenta", "NEQUI"}, {"CuentaCaja", ""}, {"Efectivo", 0}, {"SWFormaPago", 1},
                      {"IdEmpresa", 0}});
    InsertarAnterior(c, "Contactos", "IdContacto", {{"IdContacto", 201}, {"Empresa", "CLIENTE CRÉDITO"}, {"DocNúmero", "201000"}});
    InsertarAnterior(c, "Clientes", "IdCliente", {{"IdCliente", 201}});
    InsertarAnterior(c, "Contactos", "IdContacto", {{"IdContacto", 101}, {"Empresa", "PROVEEDOR UNO"}, {"DocNúmero", "101000"}});
    InsertarAnterior(c, "Proveedores", "IdProveedor", {{"IdProveedor", 101}});
    const auto producto = [&](long long id, const char* nombre, int precio) {
        InsertarAnterior(c, "Productos", "IdProducto",
                         {{"IdProducto", id}, {"CódigoProducto", QString::number(id)}, {"NombreProducto", nombre},
                          {"IdCategoría", 3}, {"PrecioVenta", precio}, {"PrecioCosto", 0}, {"IvaPorcentaje", 0},
                          {"ICO", Tasa(800)}, {"ListaVentas", 1}, {"Activo", 0}, {"IdEmpaque", 70}, {"IdUsuario", 1}});
    };
    producto(1, "ALMUERZO EJECUTIVO", 20000);
    producto(2, "AGUA DE CORTESÍA", 0);
    InsertarAnterior(c, "CierreDiarioCaja", "IdCierre", {{"IdCierre", 1}, {"IdUsuario", 1}, {"IdEstado", 0}});

    // The till: a table's account of `platos` dishes, paid `pagado` of it into `cuenta`.
    const auto mesa = [&](long long idMesa, long long producto, int platos, long long cliente) {
        long long factura = 0;
        for (int i = 0; i < platos; ++i)
            factura = c.LlamarProcedimiento(QStringLiteral("AgregarProductoRestaurante"),
                                            {{"@IdProducto", Valor(producto)}, {"@IdCliente", Valor(cliente)},
                                             {"@CantCliente", Valor(1)}, {"@IdMesa", Valor(idMesa)},
                                             {"@IdUsuario", Valor(1)}, {"@Observacion", Valor(QString())},
                                             {"@IdCierre", Valor(QStringLiteral("1"))}, {"@ProductosDetalles", Valor(QString())},
                                             {"@IdProductoOpc", Valor(0)}})
                          .Salida(QStringLiteral("IdFactura"))
                          .Entero();
        return factura;
    };
    const auto pagar = [&](long long factura, const Decimal& pagado, long long cuenta) {
        const Decimal debe =
            c.Consultar(QStringLiteral("SELECT SaldoFactura FROM Facturas WHERE IdFactura = ?"), {factura}).Campo(0).Decimal();
        c.LlamarProcedimiento(QStringLiteral("PuntoVenta_Pago"),
                              {{"@IdEmpresa", Valor(0)}, {"@IdFactura", Valor(factura)}, {"@ValorPago", Valor(debe)},
                               {"@ValorPagado", Valor(pagado)}, {"@IdCuenta", Valor(cuenta)},
                               {"@IdUsuario", Valor(1)}, {"@IdCierre", Valor(1)}, {"@IdResolucion", Valor(0)}});
        return debe;
    };
    const Decimal todo(1000000000);  // pays what it owes
    pagar(mesa(1, 1, 2, 0), todo, 1);  // cash
    pagar(mesa(2, 1, 1, 0), todo, 8);  // card
    pagar(mesa(3, 1, 3, 0), todo, 11);  // vouchers
    pagar(mesa(4, 1, 1, 0), todo, 12);  // the added account
    const long long crédito = mesa(1, 1, 4, 201);
    pagar(crédito, Decimal(30000), 1);  // a deposit, the rest on credit
    pagar(mesa(2, 2, 1, 0), Decimal(), 1);  // the free water
    const long long anulada = mesa(3, 1, 1, 0);
    pagar(anulada, todo, 1);
    c.Ejecutar(QStringLiteral("UPDATE Facturas SET IdEstado = 2 WHERE IdFactura = ?"), {anulada});
    c.Ejecutar(QStringLiteral("UPDATE RecibosCaja SET SwAnulado = 1 WHERE IdPago IN (SELECT IdPago FROM Reciboscajadetalle "
                              "WHERE IdFactura = ?)"),
               {anulada});
    mesa(4, 1, 1, 0);  // still open

    const auto contabilizar = [&](const char* procedimiento, long long id) {
        c.Ejecutar(QString::fromUtf8(procedimiento) + QStringLiteral(" ?"), {QString::number(id)});
    };
    // The back office: part of the credit sale into the bank.
    const long long r1 = InsertarAnterior(c, "RecibosCaja", "IdPago",
                                          {{"CódigoPago", "RC0000000101"}, {"CódigoRecibo", "101"}, {"IdEmpresa", 0},
                                           {"IdCliente", 201}, {"IdUsuario", 1}, {"IdCuenta", 2},
                                           {"FechaPago", QDate::currentDate()}, {"SwAnulado", 0}});
    InsertarAnterior(c, "Reciboscajadetalle", "Número",
                     {{"IdPago", r1}, {"IdFactura", crédito}, {"IdTercero", 201}, {"Concepto", "Abono"}, {"Valor", 20000},
                      {"Retención", 0}, {"Descuento", 0}});
    contabilizar("ActualizarReciboCaja", r1);
    // A purchase, and a voucher from the bank that pays it less a discount.
    const long long p1 = InsertarAnterior(c, "Compras", "IdCompra",
                                          {{"Numeración", "OC0000000001"}, {"CódigoCompra", "000001"}, {"IdEmpresa", 0},
                                           {"IdProveedor", 101}, {"IdUsuario", 1}, {"FacturarIVA", 1}, {"NúmeroFactura", "F-9"},
                                           {"FechaCompra", QDate::currentDate()}, {"SwAnulado", 0}});
    InsertarAnterior(c, "ComprasDetalles", "Número",
                     {{"IdCompra", p1}, {"IdProducto", 0}, {"Cantidad", 5}, {"PrecioUnidad", 8000}, {"IvaPorcentaje", Tasa(1900)}});
    basedatos::GrabarTotalesCompra(c, p1, basedatos::RetenciónÚnicaGuardada(c, p1, false));
    contabilizar("ActualizarCompra", p1);
    const long long e1 = InsertarAnterior(c, "Egresos", "IdPago",
                                          {{"CódigoPago", "EG0000000001"}, {"CódigoEgreso", "1"}, {"IdEmpresa", 0},
                                           {"IdProveedor", 101}, {"IdUsuario", 1}, {"IdCuenta", 2},
                                           {"FechaPago", QDate::currentDate()}, {"SwAnulado", 0}});
    InsertarAnterior(c, "EgresosDetalles", "Número",
                     {{"IdPago", e1}, {"IdFactura", p1}, {"IdProveedor", 101}, {"Concepto", "Pago factura F-9"},
                      {"Valor", 47600}, {"Retención", 0}, {"Descuento", 600}, {"PUC", "220505"}});
    contabilizar("ActualizarEgreso", e1);

    c.Ejecutar(QStringLiteral("UPDATE VersiónEsquema SET Huella = 'anterior'"));
    c.Consultar(QStringLiteral("PRAGMA journal_mode = DELETE"));
    c.Ejecutar(QStringLiteral("PRAGMA page_size = 512"));
    c.Ejecutar(QStringLiteral("VACUUM"));
}

// How tests/basedatos/datos/empresa_demo_anterior.db was made: the demo
// company as the program of commit 3253929 wrote it, and an evening at its
// till and back office by that program's own procedures. Disabled: it ran
// once, built against that commit's libraries (see
// tests/basedatos/datos/empresa_demo_anterior.sh), and its file is committed.
//
// The evening, on cash day 2: a table paid in cash with change, one paid by
// card, one sold on credit to a registered customer (nothing paid), one whose
// pre-bill was printed and is still open; the day closed. Then the back office:
// a bank receipt of half the credit sale, and three documents the older
// program wrote in forms a new one no longer does, each posted by its posting
// procedure as it stood: an advance receipt whose lines name no invoice and no
// account, a voucher line on the suppliers' account with no purchase behind
// it, and a customer note of the credit sale naming another customer.
TEST(EmpresaAnterior, DISABLED_GenerarDemoConTurno) {
    const QString destino = QStringLiteral(ORBELIA_FUENTES "/tests/basedatos/datos/empresa_demo_anterior.db");
    QFile::remove(destino);
    basedatos::RegistrarProcedimientosYFunciones();
    auto base = plataforma::AbrirSQLite(destino);
    basedatos::CrearOActualizarEsquema(*base);
    Conexión& c = *base;
    basedatos::CargarDatosDemo(c);
    InsertarAnterior(c, "Contactos", "IdContacto", {{"IdContacto", 20}, {"Empresa", "EVENTOS ANDINOS SAS"}, {"DocNúmero", "900777888"}});
    InsertarAnterior(c, "Clientes", "IdCliente", {{"IdCliente", 20}});

    const QDate hoy = QDate::currentDate();
    InsertarAnterior(c, "CierreDiarioCaja", "IdCierre",
                     {{"IdCierre", 2}, {"Fecha", hoy}, {"IdUsuario", 2}, {"IdCuenta", 1}, {"IdEstado", 0},
                      {"SaldoInicial", 100000}});
    c.LlamarProcedimiento(QStringLiteral("PuntoVenta_AjusteCajaInicioDia"), {{"@IdCierre", Valor(2)}});

    const auto agregar = [&](long long mesa, long long producto, int veces, long long cliente) {
        long long factura = 0;
        for (int i = 0; i < veces; ++i)
            factura = c.LlamarProcedimiento(QStringLiteral("AgregarProductoRestaurante"),
                                            {{"@IdProducto", Valor(producto)}, {"@IdCliente", Valor(cliente)},
                                             {"@CantCliente", Valor(2)}, {"@IdMesa", Valor(mesa)},
                                             {"@IdUsuario", Valor(2)}, {"@Observacion", Valor(QString())},
                                             {"@IdCierre", Valor(QStringLiteral("2"))}, {"@ProductosDetalles", Valor(QString())},
                                             {"@IdProductoOpc", Valor(0)}})
                          .Salida(QStringLiteral("IdFactura"))
                          .Entero();
        return factura;
    };
    const auto pagar = [&](long long factura, const Decimal& pagado, long long cuenta) {
        const Decimal debe =
            c.Consultar(QStringLiteral("SELECT Debe FROM FacturasConsulta WHERE IdFactura = ?"), {factura}).Campo(0).Decimal();
        c.LlamarProcedimiento(QStringLiteral("PuntoVenta_Pago"),
                              {{"@IdEmpresa", Valor(0)}, {"@IdFactura", Valor(factura)}, {"@ValorPago", Valor(debe)},
                               {"@ValorPagado", Valor(pagado)}, {"@IdCuenta", Valor(cuenta)},
                               {"@IdUsuario", Valor(2)}, {"@IdCierre", Valor(2)}, {"@IdResolucion", Valor(0)}});
        return debe;
    };
    // Cash, with change: two set meals and a lemonade.
    agregar(1, 3, 2, 0);
    const long long efectivo = agregar(1, 6, 1, 0);
    pagar(efectivo, Decimal(100000), 1);
    // Card: a steak and two beers.
    agregar(2, 4, 1, 0);
    const long long tarjeta = agregar(2, 8, 2, 0);
    pagar(tarjeta, Decimal(1000000000), 8);
    // On credit to the registered customer: five set meals, nothing paid.
    const long long crédito = agregar(9, 3, 5, 20);
    pagar(crédito, Decimal(), 1);
    // The pre-bill printed, the table still open.
    agregar(3, 5, 2, 0);
    const long long abierta = agregar(3, 7, 1, 0);
    c.LlamarProcedimiento(QStringLiteral("FacturaGenerarCodigo"),
                          {{"@IdEmpresa", Valor(0)}, {"@IdFactura", Valor(abierta)}, {"@IdResolucion", Valor(0)}});
    c.LlamarProcedimiento(QStringLiteral("PuntoVenta_AjusteCajaInicioFin"), {{"@IdCierre", Valor(2)}});

    const auto contabilizar = [&](const char* procedimiento, long long id) {
        c.Ejecutar(QString::fromUtf8(procedimiento) + QStringLiteral(" ?"), {QString::number(id)});
    };
    const Decimal debeCrédito =
        c.Consultar(QStringLiteral("SELECT Debe FROM FacturasConsulta WHERE IdFactura = ?"), {crédito}).Campo(0).Decimal();
    // Half the credit sale into the bank.
    const long long banco = InsertarAnterior(c, "RecibosCaja", "IdPago",
                                             {{"CódigoPago", "0101"}, {"CódigoRecibo", "RC-0101"}, {"IdEmpresa", 0},
                                              {"IdCliente", 20}, {"IdUsuario", 1}, {"IdCuenta", 2}, {"FechaPago", hoy},
                                              {"SwAnulado", 0}});
    InsertarAnterior(c, "Reciboscajadetalle", "Número",
                     {{"IdPago", banco}, {"IdFactura", crédito}, {"IdTercero", 20}, {"Concepto", "Abono factura"},
                      {"Debe", debeCrédito}, {"Valor", (debeCrédito / Decimal(2)).Redondear(0)}, {"Retención", 0},
                      {"Descuento", 0}});
    contabilizar("ActualizarReciboCaja", banco);
    // An advance whose lines name no invoice and no account.
    const long long anticipo = InsertarAnterior(c, "RecibosCaja", "IdPago",
                                                {{"CódigoPago", "0102"}, {"CódigoRecibo", "RC-0102"}, {"IdEmpresa", 0},
                                                 {"IdCliente", 2}, {"IdUsuario", 1}, {"IdCuenta", 1}, {"FechaPago", hoy},
                                                 {"Observación", "Anticipo cena de fin de año"}, {"SwAnulado", 0}});
    InsertarAnterior(c, "Reciboscajadetalle", "Número",
                     {{"IdPago", anticipo}, {"IdFactura", 0}, {"IdTercero", 2}, {"Concepto", "Anticipo cena 12 personas"},
                      {"Debe", 0}, {"Valor", 80000}, {"Retención", 0}, {"Descuento", 0}});
    contabilizar("ActualizarReciboCaja", anticipo);
    // A voucher line on the suppliers' account with no purchase behind it.
    const long long egreso = InsertarAnterior(c, "Egresos", "IdPago",
                                              {{"CódigoPago", "0102"}, {"CódigoEgreso", "CE-0102"}, {"IdEmpresa", 0},
                                               {"IdProveedor", 10}, {"IdUsuario", 1}, {"IdCuenta", 2}, {"FechaPago", hoy},
                                               {"Observación", "Abono a la cuenta de carnes"}, {"SwAnulado", 0}});
    InsertarAnterior(c, "EgresosDetalles", "Número",
                     {{"IdPago", egreso}, {"IdFactura", 0}, {"IdProveedor", 10}, {"Concepto", "Abono a cuenta"},
                      {"Debe", 0}, {"Valor", 120000}, {"Retención", 0}, {"Descuento", 0}, {"PUC", "220505"}});
    contabilizar("ActualizarEgreso", egreso);
    // A note of one set meal of the credit sale, naming the general customer.
    const long long nota = InsertarAnterior(c, "NotasDebito", "IdNota",
                                            {{"Numeración", "NC0102"}, {"CódigoNota", "0102"}, {"IdEmpresa", 0}, {"IdCliente", 2},
                                             {"IdUsuario", 1}, {"IdFactura", crédito}, {"FacturarIva", 1}, {"Fecha", hoy},
                                             {"Observación", "Un plato devuelto"}, {"SwAnulado", 0}});
    InsertarAnterior(c, "NotasDebitoDetalles", "Número",
                     {{"IdNota", nota}, {"IdUsuario", 1}, {"IdEmpresa", 0}, {"IdProducto", 3}, {"Cantidad", 1},
                      {"PrecioUnidad", 32000}, {"ICO_Porcentaje", Tasa(800)}});
    contabilizar("NotaCliente_PA", nota);

    c.Ejecutar(QStringLiteral("UPDATE VersiónEsquema SET Huella = 'anterior'"));
    c.Consultar(QStringLiteral("PRAGMA journal_mode = DELETE"));
    c.Ejecutar(QStringLiteral("PRAGMA page_size = 1024"));
    c.Ejecutar(QStringLiteral("VACUUM"));
}

}  // namespace

namespace {

// The fingerprints of the templates shipped before, for the upgrade to
// recognise a template the company never edited: every version of each file of
// basedatos/impresion/plantillas in the history, written out as
// <folder>/<id>_<commit>.xml, read and written back as the document's XML.
//
//   ORBELIA_PLANTILLAS_HISTORIA=/tmp/historia ./tests/pruebas_basedatos --gtest_also_run_disabled_tests --gtest_filter='EmpresaAnterior.DISABLED_HuellasPlantillas'
TEST(EmpresaAnterior, DISABLED_HuellasPlantillas) {
    const QString carpeta = qEnvironmentVariable("ORBELIA_PLANTILLAS_HISTORIA");
    ASSERT_FALSE(carpeta.isEmpty());
    QStringList archivos = QDir(carpeta).entryList({QStringLiteral("*.xml")}, QDir::Files, QDir::Name);
    for (const QString& nombre : archivos) {
        QFile f(QDir(carpeta).filePath(nombre));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        plataforma::DocumentoTexto d;
        QString error;
        if (!plataforma::XmlADocumento(QString::fromUtf8(f.readAll()), d, &error)) {
            std::printf("%s: %s\n", qPrintable(nombre), qPrintable(error));
            continue;
        }
        plataforma::DocumentoTexto guardado;
        ASSERT_TRUE(plataforma::CargarContenedor(plataforma::GuardarContenedor(d), guardado));
        const QByteArray a = QCryptographicHash::hash(plataforma::DocumentoAXml(d).toUtf8(), QCryptographicHash::Sha256).toHex();
        const QByteArray b =
            QCryptographicHash::hash(plataforma::DocumentoAXml(guardado).toUtf8(), QCryptographicHash::Sha256).toHex();
        std::printf("{%d, \"%s\"},  // %s%s\n", nombre.section(u'_', 0, 0).toInt(), a.constData(), qPrintable(nombre),
                    a == b ? "" : " (cambia al guardarse)");
    }
}

}  // namespace
