// The posting procedures: each document kind on a small fixture yields its
// balanced entry on both engines; a posting that fails leaves the previous entry.
#include "contabilidad_fixture.h"
#include "deudas_libro.h"

#include "basedatos/compras/tablas_compras.h"

#include "plataforma/procedimientos.h"

#include <functional>
#include <map>
#include <utility>

namespace {

using pruebas_contabilidad::ConDocumentos;
using plataforma::Decimal;
using plataforma::Valor;
using Campos = std::vector<std::pair<const char*, Valor>>;

// Every test ends with the debts equal to the ledger.
class Contabilizacion : public pruebas_deudas::AlTerminarDeudasIgualAlLibro<ConDocumentos> {
public:
    // Runs before each test and is also called by hand between the cases of the failure test, so
    // it must clear what earlier documents left in the members as well as fill the tables.
    void SetUp() override {
        ConDocumentos::SetUp();
        facturas_.clear();
        compra_ = 0;
        // The base fixture can leave no connection, and the inserts below would then go through a
        // null pointer.
        if (!c_) return;
        // Product 1 sells on its own income account and carries stock; product 2
        // takes every account from the company.
        Insertar("Productos", "IdProducto",
                 {{"IdProducto", 1}, {"NombreProducto", "Silla"}, {"PUC", "413505"}, {"LlevarSaldo", 1},
                  {"PrecioCosto", 60000}});
        // Its 143501 is not used as an income account: the cases that sell this product expect the
        // income in 413595, unlike product 1, which sells on its own 413505.
        Insertar("Productos", "IdProducto", {{"IdProducto", 2}, {"NombreProducto", "Tornillo"}, {"PUC", "143501"}});
        // Ties payment account 2 to 111005, which is why the cases paid from account 2 expect
        // their money there and not in the cash account 110505.
        Insertar("ConfCuentasContables", "Id", {{"IdEmpresa", 1}, {"Concepto", "CuentaCaja"}, {"IdCuenta", 2}, {"IdPuc", "111005"}});
        // The purchase case refers to these two rows by IdConcepto, 3 and 9, and expects them in
        // different accounts, 236540 and 236705. DesdeUnidades(250) acts as 2.5 percent.
        Insertar("Retenciones_FE", "IdRetencion", {{"IdRetencion", 3}, {"Retencion", "Compras"}, {"Porcentaje", Decimal::DesdeUnidades(250)}});
        Insertar("Retenciones_FE", "IdRetencion", {{"IdRetencion", 9}, {"Retencion", "Rete IVA"}, {"Porcentaje", Decimal::DesdeUnidades(1500)}});
    }

    // Gives the lambdas of the case tables, which are not members of the fixture, a way to the
    // connection.
    plataforma::Conexión& Base() { return *c_; }

    // Inserts one row and returns its key. Table and column names go into the text as they are, so
    // they must be literals of the tests; the values are bound. Two fields give "INSERT INTO t
    // (a,b) VALUES (?,?)".
    long long Insertar(const char* tabla, const char* llave, const Campos& campos) {
        QStringList nombres, marcas;
        plataforma::Valores valores;
        // Names, marks and values grow together in one pass, so the n-th mark belongs to the n-th
        // column.
        for (const auto& [n, v] : campos) {
            nombres << QString::fromUtf8(n);
            marcas << QStringLiteral("?");
            valores.push_back(v);
        }
        return c_->InsertarDevolviendoId(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                             .arg(QString::fromUtf8(tabla), nombres.join(u','), marcas.join(u',')),
                                         valores, QString::fromUtf8(llave))
            .Entero();
    }

    // What a debts list says a document owes, as the receipt and the voucher
    // copy it into the line that settles it.
    Valor Debe(const char* lista, const char* llave, long long id) {
        plataforma::Registros r = c_->Consultar(
            QStringLiteral("SELECT Debe FROM %1 WHERE %2 = ?").arg(QString::fromUtf8(lista), QString::fromUtf8(llave)),
            {id});
        // A document that is not in the list gives a null value, not zero.
        return r.Fin() ? Valor() : r.Campo(0);
    }

    // Posts a document as the program does, by the procedure of its kind. The id is handed over as
    // text.
    void Contabilizar(int tipo, long long id) {
        c_->Ejecutar(basedatos::ProcedimientoDeTipo(tipo) + QStringLiteral(" ?"), {QString::number(id)});
    }

    // Each invoice of a case takes the next code: a code is issued once.
    QString Numeración() {
        // Static, so it goes on counting across tests, engines and repeated calls of SetUp; a
        // member would start again and issue a used code twice.
        static long long último = 0;
        códigoFactura_ = QString::number(++último);
        // Fills up with zeros to eight digits: 1 gives FA0100000001, while códigoFactura_ holds
        // the plain "1".
        return QStringLiteral("FA01%1").arg(último, 8, 10, QChar(u'0'));
    }
    // Set by Numeración() as a side effect, so it has to be read after that call.
    QString códigoFactura_;
    // The invoices and the purchase the cases made, for the receipt and the
    // voucher that settle them.
    std::vector<long long> facturas_;
    // Zero until the purchase case has run; the voucher case reads it to know which purchase to
    // pay.
    long long compra_ = 0;

    // Two units at 100000 less 10 percent give 180000. VAT at 19 percent adds 34200 and the
    // withholding of 2.5 percent takes off 4500, so the customer owes 209700. The cost is 2 by
    // 60000, or 120000.
    long long Factura() {
        // The order of the fields matters: a braced list is evaluated from left to right, so
        // Numeración() has set códigoFactura_ before the next field copies it. Swapped, the row
        // would carry the previous invoice's code.
        const long long f = Insertar("Facturas", "IdFactura",
                                     {{"Numeración", Numeración()}, {"CódigoFactura", códigoFactura_}, {"IdEmpresa", 1},
                                      {"IdCliente", 5}, {"AplicarIva", 1}, {"AplicarRetención", 1},
                                      {"BaseRetención", 100000}, {"Retención", Decimal::DesdeUnidades(250)},
                                      {"FechaFactura", QDate(2025, 5, 2)}});
        Insertar("FacturasDetalles", "Número",
                 {{"IdFactura", f}, {"IdProducto", 1}, {"Cantidad", 2}, {"PrecioUnidad", 100000},
                  {"Descuento", Decimal::DesdeUnidades(1000)}, {"IvaPorcentaje", Decimal::DesdeUnidades(1900)},
                  {"PrecioCompra", 60000}});
        // Kept in order of creation, because the receipt case takes the first and the second by
        // position.
        facturas_.push_back(f);
        return f;
    }

    // Two lines of the product without own accounts: one with the consumption
    // tax (it wins over its VAT), one with VAT only; and a tip.
    long long FacturaConsumo(int impuestos) {
        // The argument goes into AplicarIva, and with 0 the consumption tax is left out along with
        // the VAT: the customer then owes 110000 plus the tip of 5000, or 115000.
        const long long f = Insertar("Facturas", "IdFactura",
                                     {{"Numeración", Numeración()}, {"CódigoFactura", códigoFactura_}, {"IdEmpresa", 1},
                                      {"IdCliente", 5}, {"AplicarIva", impuestos}, {"ValorPropina", 5000},
                                      {"FechaFactura", QDate(2025, 5, 2)}});
        // Two by 50000 is 100000, and 8 percent of it is the 8000 of consumption tax. The VAT rate
        // on the same line adds nothing.
        Insertar("FacturasDetalles", "Número",
                 {{"IdFactura", f}, {"IdProducto", 2}, {"Cantidad", 2}, {"PrecioUnidad", 50000},
                  {"IvaPorcentaje", Decimal::DesdeUnidades(1900)}, {"ICO_Porcentaje", Decimal::DesdeUnidades(800)}});
        // One unit at 10000 with 19 percent VAT gives the 1900 that the entry shows for VAT.
        Insertar("FacturasDetalles", "Número",
                 {{"IdFactura", f}, {"IdProducto", 2}, {"Cantidad", 1}, {"PrecioUnidad", 10000},
                  {"IvaPorcentaje", Decimal::DesdeUnidades(1900)}});
        facturas_.push_back(f);
        return f;
    }
};

// One document kind. crear inserts the document and returns its id, tipo picks the procedure, and
// esperado holds the lines as "account side amount", D for debit and C for credit, in text order,
// which is the order LíneasAsiento answers in.
struct Caso {
    const char* nombre;
    int tipo;
    std::function<long long(Contabilizacion&)> crear;
    QStringList esperado;
};

// The order of the list is part of the test: the receipt settles the first two invoices and the
// voucher pays the purchase, so those cases must come earlier. The lambdas receive the fixture as
// an argument, so one static list serves every test instance.
const std::vector<Caso>& Casos() {
    static const std::vector<Caso> casos = {
        {"factura", 1, [](Contabilizacion& t) { return t.Factura(); },
         {"130505 D 209700", "135515 D 4500", "143505 C 120000", "240805 C 34200", "413505 C 180000",
          "613595 D 120000"}},
        // The customer pays 110000 + 8000 consumption tax + 1900 VAT + 5000 tip.
        {"factura con impuesto al consumo y propina", 1,
         [](Contabilizacion& t) { return t.FacturaConsumo(1); },
         {"130505 D 124900", "240805 C 1900", "249505 C 8000", "281505 C 5000", "413595 C 110000"}},
        {"factura sin impuestos no cobra el consumo", 1,
         [](Contabilizacion& t) { return t.FacturaConsumo(0); },
         {"130505 D 115000", "281505 C 5000", "413595 C 110000"}},
        {"compra", 2,
         [](Contabilizacion& t) {
             // Ten units at 1000 give 10000 plus 1900 of VAT. The withholdings of 250 and 285 come
             // off, which leaves 11365 owed to the supplier.
             const long long id = t.Insertar("Compras", "IdCompra",
                                              {{"Numeración", "OC0100000001"}, {"CódigoCompra", "000001"},
                                               {"IdEmpresa", 1}, {"IdProveedor", 8}, {"FacturarIVA", 1}});
             t.Insertar("ComprasDetalles", "Número",
                         {{"IdCompra", id}, {"IdProducto", 2}, {"Cantidad", 10}, {"PrecioUnidad", 1000},
                          {"IvaPorcentaje", Decimal::DesdeUnidades(1900)}});
             t.Insertar("RetencionesDocumentos", "Id", {{"IdCompra", id}, {"IdConcepto", 3}, {"ValorRetencion", 250}});
             t.Insertar("RetencionesDocumentos", "Id", {{"IdCompra", id}, {"IdConcepto", 9}, {"ValorRetencion", 285}});
             // The header's totals as a save writes them: the supplier is owed
             // the total less the withholdings.
             basedatos::GrabarTotalesCompra(t.Base(), id, basedatos::RetenciónÚnicaGuardada(t.Base(), id, false));
             // Remembered for the voucher case, which pays this purchase whole.
             t.compra_ = id;
             return id;
         },
         {"143505 D 10000", "220505 C 11365", "236540 C 250", "236705 C 285", "240810 D 1900"}},
        {"recibo de caja", 3,
         [](Contabilizacion& t) {
             // The money received is 100000 plus 50000, debited to 111005. The customer is
             // credited with everything the lines settle: 100000 + 2500 + 1000 + 50000 = 153500.
             const long long id = t.Insertar("RecibosCaja", "IdPago",
                                              {{"CódigoPago", "RC0100000001"}, {"CódigoRecibo", "000001"},
                                               {"IdEmpresa", 1}, {"IdCliente", 5}, {"IdCuenta", 2}});
             // Each line settles part of an invoice of the customer: the money
             // received, a withholding and a discount on the first; the second
             // names no account of its own (all zeros).
             t.Insertar("Reciboscajadetalle", "Número",
                         {{"IdPago", id}, {"IdFactura", t.facturas_.at(0)}, {"Concepto", "Abono factura"},
                          {"Debe", t.Debe("CuentasXCobrar", "IdFactura", t.facturas_.at(0))}, {"Valor", 100000},
                          {"Retención", 2500}, {"Descuento", 1000}});
             // An account of all zeros counts as none, so this line is credited to 130505 like the
             // first one.
             t.Insertar("Reciboscajadetalle", "Número",
                         {{"IdPago", id}, {"IdFactura", t.facturas_.at(1)}, {"Concepto", "Abono factura"},
                          {"Debe", t.Debe("CuentasXCobrar", "IdFactura", t.facturas_.at(1))}, {"Valor", 50000},
                          {"PUC", "000000"}});
             return id;
         },
         {"111005 D 150000", "130505 C 153500", "135515 D 2500", "530535 D 1000"}},
        {"comprobante de egreso", 4,
         [](Contabilizacion& t) {
             // IdCuenta 0 names no payment account, so the money leaves the cash account 110505.
             // It is 11365 less the discount of 365, plus 800000: 811000.
             const long long id = t.Insertar("Egresos", "IdPago",
                                              {{"CódigoPago", "EG0100000001"}, {"CódigoEgreso", "000001"},
                                               {"IdEmpresa", 1}, {"IdProveedor", 8}, {"IdCuenta", 0}});
             // The purchase paid whole less a discount obtained, and an amount
             // charged to an account of its own.
             t.Insertar("EgresosDetalles", "Número",
                         {{"IdPago", id}, {"IdFactura", t.compra_}, {"Concepto", "Pago factura # 000001"},
                          {"Debe", t.Debe("CuentasXPagar", "IdCompra", t.compra_)}, {"Valor", 11365}, {"Descuento", 365},
                          {"PUC", "220505"}, {"IdProveedor", 8}});
             // Has no IdFactura: with SWTipoPago 1 the amount is debited to the PUC of the line,
             // 250505, and settles no purchase.
             t.Insertar("EgresosDetalles", "Número",
                         {{"IdPago", id}, {"Concepto", "Otros pagos"}, {"SWTipoPago", 1}, {"Valor", 800000},
                          {"PUC", "250505"}, {"IdProveedor", 8}});
             return id;
         },
         {"110505 C 811000", "220505 D 11365", "250505 D 800000", "421040 C 365"}},
        {"movimiento entre cuentas", 5,
         [](Contabilizacion& t) {
             // Account 2 is credited through its row in SetUp, 111005. Account 3 is given no row
             // there, and the entry debits the cash account 110505.
             return t.Insertar("MovimientosEntreCuentas", "IdMovimiento",
                                {{"IdEmpresa", 1}, {"IdCuentaOrigen", 2}, {"IdCuentaDestino", 3}, {"Valor", 50000}});
         },
         {"110505 D 50000", "111005 C 50000"}},
        {"nómina", 6,
         [](Contabilizacion& t) {
             // Earnings of 1000000 + 100000 + 140606 = 1240606 are debited. The deductions take
             // 90000 and the net pay of 1150606 is the rest, so the entry balances only if
             // SalarioNeto agrees with the other fields.
             return t.Insertar("NóminaPagos", "IdNómina",
                                {{"IdEmpresa", 1}, {"IdEmpleado", 4}, {"Sueldo", 1000000}, {"HorasExtras", 100000},
                                 {"AuxilioTransporte", 140606}, {"DeducciónSalud", 40000}, {"DeducciónPensión", 40000},
                                 {"OtrasDeducciones", 10000}, {"SalarioNeto", 1150606}});
         },
         {"237005 C 40000", "237095 C 10000", "238030 C 40000", "250505 C 1150606", "510506 D 1000000",
          "510515 D 100000", "510527 D 140606"}},
        {"nota de proveedor", 7,
         [](Contabilizacion& t) {
             // The purchase turned round: 1000 of goods and 190 of VAT are credited, and the
             // supplier is debited 1190 less the withholding of 100, or 1090.
             const long long id = t.Insertar("NotasCrédito", "IdNota",
                                              {{"Numeración", "NC0100000001"}, {"CódigoNota", "1"}, {"IdEmpresa", 1},
                                               {"IdProveedor", 8}, {"FacturarIva", 1}, {"ValorRetención", 100}});
             t.Insertar("NotasCréditoDetalles", "Número",
                         {{"IdNota", id}, {"IdProducto", 2}, {"Cantidad", 1}, {"PrecioUnidad", 1000},
                          {"IvaPorcentaje", Decimal::DesdeUnidades(1900)}});
             return id;
         },
         {"143505 C 1000", "220505 D 1090", "236540 D 100", "240810 C 190"}},
        {"nota de cliente", 8,
         [](Contabilizacion& t) {
             // The goods are debited to 417505, not to the product's own income account. No stock
             // or cost line is expected here, although product 1 carries stock.
             const long long id = t.Insertar("NotasDebito", "IdNota",
                                              {{"Numeración", "ND0100000001"}, {"CódigoNota", "1"}, {"IdEmpresa", 1},
                                               {"IdCliente", 5}, {"FacturarIva", 1}});
             t.Insertar("NotasDebitoDetalles", "Número",
                         {{"IdNota", id}, {"IdProducto", 1}, {"Cantidad", 1}, {"PrecioUnidad", 100000},
                          {"IvaPorcentaje", Decimal::DesdeUnidades(1900)}});
             return id;
         },
         {"130505 C 119000", "240805 D 19000", "417505 D 100000"}},
        {"seguridad social", 9,
         [](Contabilizacion& t) {
             // Three contributions share one credit account: 40000 + 30000 + 20000 = 90000 in
             // 237010. On the debit side each keeps an account of its own.
             return t.Insertar("SeguridadSocial", "Id",
                                {{"IdEmpresa", 1}, {"Salud", 85000}, {"Pensión", 120000}, {"Riesgos", 5220},
                                 {"CajaCompensación", 40000}, {"ICBF", 30000}, {"SENA", 20000}});
         },
         {"237005 C 85000", "237006 C 5220", "237010 C 90000", "238030 C 120000", "510568 D 5220", "510569 D 85000",
          "510570 D 120000", "510572 D 40000", "510575 D 30000", "510578 D 20000"}},
        {"provisiones de nómina", 10,
         [](Contabilizacion& t) {
             // Each provision gives one debit to expense and one credit of the same amount.
             // Cesantías and Prima are both 83300, so only their accounts tell them apart.
             return t.Insertar("ProvisionesNómina", "Id",
                                {{"IdEmpresa", 1}, {"Cesantías", 83300}, {"InteresesCesantías", 10000},
                                 {"Prima", 83300}, {"Vacaciones", 41650}});
         },
         {"261005 C 83300", "261010 C 10000", "261015 C 41650", "261020 C 83300", "510530 D 83300",
          "510533 D 10000", "510536 D 83300", "510539 D 41650"}},
        {"liquidación de contrato", 11,
         [](Contabilizacion& t) {
             // The amounts add up to 1310000; less the deductions of 24000 that is the 1286000 to
             // pay. The four 2610 accounts debited here are those that the provisions case
             // credits.
             return t.Insertar("LiquidacionesContratos", "Id",
                                {{"IdEmpresa", 1}, {"IdEmpleado", 4}, {"Cesantías", 500000},
                                 {"InteresesCesantías", 60000}, {"Prima", 250000}, {"Vacaciones", 200000},
                                 {"SalarioPendiente", 300000}, {"Deducciones", 24000}, {"NetoPagar", 1286000}});
         },
         {"237095 C 24000", "250505 C 1286000", "261005 D 500000", "261010 D 60000", "261015 D 200000",
          "261020 D 250000", "510506 D 300000"}},
        {"gastos varios", 13,
         [](Contabilizacion& t) {
             // The money paid is 100000 + 19000 - 4000 for the first line and 20000 for the
             // second: 135000, taken from 111005 through payment account 2.
             const long long id = t.Insertar("GastosVarios", "IdGasto", {{"IdEmpresa", 1}, {"IdCuenta", 2}});
             t.Insertar("GastosVariosDetalles", "Número",
                         {{"IdGasto", id}, {"IdPuc", "513525"}, {"Valor", 100000}, {"ValorIva", 19000},
                          {"ValorRetención", 4000}});
             // Gives neither VAT nor withholding, so the absent fields must count as zero.
             t.Insertar("GastosVariosDetalles", "Número", {{"IdGasto", id}, {"IdPuc", "519530"}, {"Valor", 20000}});
             return id;
         },
         {"111005 C 135000", "236540 C 4000", "240810 D 19000", "513525 D 100000", "519530 D 20000"}},
        {"ajuste de cuentas", 14,
         [](Contabilizacion& t) {
             const long long id = t.Insertar("AjustesCuentas", "IdAjuste", {{"IdEmpresa", 1}});
             // A cash surplus found at the count.
             t.Insertar("AjustesCuentasDetalles", "Número", {{"IdAjuste", id}, {"IdPuc", "110505"}, {"Débito", 1000}});
             // The entry copies the lines of an adjustment as they are, so the document itself has
             // to balance: 1000 on each side.
             t.Insertar("AjustesCuentasDetalles", "Número", {{"IdAjuste", id}, {"IdPuc", "429553"}, {"Crédito", 1000}});
             return id;
         },
         {"110505 D 1000", "429553 C 1000"}},
        {"ajuste de cuentas tipo 15", 15,
         [](Contabilizacion& t) {
             // Uses the same tables as type 14; the header's TipoDocumento and the procedure
             // called are what make it type 15.
             const long long id = t.Insertar("AjustesCuentas", "IdAjuste", {{"IdEmpresa", 1}, {"TipoDocumento", 15}});
             t.Insertar("AjustesCuentasDetalles", "Número", {{"IdAjuste", id}, {"IdPuc", "519530"}, {"Débito", 700}});
             t.Insertar("AjustesCuentasDetalles", "Número", {{"IdAjuste", id}, {"IdPuc", "110505"}, {"Crédito", 700}});
             return id;
         },
         {"110505 C 700", "519530 D 700"}},
        {"importación", 18,
         [](Contabilizacion& t) {
             // Stock receives goods, duties and freight: 5000000 + 500000 + 300000 = 5800000. The
             // supplier is owed only the goods; the rest, 800000 plus 1102000 of VAT, is paid at
             // once from account 2: 1902000.
             return t.Insertar("Importaciones", "IdImportación",
                                {{"IdEmpresa", 1}, {"IdProveedor", 9}, {"IdCuenta", 2}, {"ValorMercancía", 5000000},
                                 {"Aranceles", 500000}, {"Fletes", 300000}, {"IvaImportación", 1102000}});
         },
         {"111005 C 1902000", "143505 D 5800000", "220510 C 5000000", "240810 D 1102000"}},
        // The goods of an import are owed to the foreign supplier in the ledger
        // only (no debts list holds imports): a voucher pays them as an amount
        // charged to that account, for that supplier.
        {"comprobante de egreso que paga una importación", 4,
         [](Contabilizacion& t) {
             // Debits 220510 with the same 5000000 that the import case credited there, so the
             // supplier's balance in that account returns to zero.
             const long long id = t.Insertar("Egresos", "IdPago",
                                              {{"CódigoPago", "EG0100000002"}, {"CódigoEgreso", "000002"},
                                               {"IdEmpresa", 1}, {"IdProveedor", 9}, {"IdCuenta", 2}});
             t.Insertar("EgresosDetalles", "Número",
                         {{"IdPago", id}, {"Concepto", "Pago importación"}, {"SWTipoPago", 1}, {"Valor", 5000000},
                          {"PUC", "220510"}, {"IdProveedor", 9}});
             return id;
         },
         {"111005 C 5000000", "220510 D 5000000"}},
        {"salida de inventario", 19,
         [](Contabilizacion& t) {
             // Three units at their cost of 60000 leave stock for 180000. With SWPerdidas set, the
             // other side is the loss account 531595.
             return t.Insertar("ProductosOtrasSalidas", "IdSalida",
                                {{"IdEmpresa", 1}, {"IdProducto", 1}, {"Cantidad", 3}, {"PrecioCompra", 60000},
                                 {"SWPerdidas", 1}});
         },
         {"143505 C 180000", "531595 D 180000"}},
    };
    return casos;
}

TEST_P(Contabilizacion, CadaProcedimientoEscribeSuAsientoCuadrado) {
    // All cases share one database without a reset between them, and each is posted before the
    // next is created. An entry is therefore looked up by both kind and id, since ids repeat
    // between tables.
    for (const Caso& caso : Casos()) {
        SCOPED_TRACE(caso.nombre);
        const long long id = caso.crear(*this);
        Contabilizar(caso.tipo, id);
        // Starts as false, so the check below passes only if LíneasAsiento has found the entry
        // balanced.
        bool cuadra = false;
        EXPECT_EQ(LíneasAsiento(caso.tipo, id, &cuadra), caso.esperado);
        EXPECT_TRUE(cuadra);
        EXPECT_EQ(Contar(QStringLiteral("AsientosContables"), QStringLiteral("TipoDocumento = ? AND IdRegistro = ?"),
                         {caso.tipo, id}),
                  1);
    }
}

TEST_P(Contabilizacion, ContabilizarDeNuevoReemplazaElAsiento) {
    const long long f = Factura();
    Contabilizar(1, f);
    // One unit less 10 percent is 90000, below the invoice's BaseRetención of 100000, so the
    // second entry also loses its withholding line: 90000 + 17100 = 107100 for the customer.
    c_->Ejecutar(QStringLiteral("UPDATE FacturasDetalles SET Cantidad = 1 WHERE IdFactura = ?"), {f});
    Contabilizar(1, f);
    // A second posting that only added an entry would give 2 here.
    EXPECT_EQ(Contar(QStringLiteral("AsientosContables"), QStringLiteral("TipoDocumento = 1 AND IdRegistro = ?"), {f}), 1);
    bool cuadra = false;
    EXPECT_EQ(LíneasAsiento(1, f, &cuadra),
              QStringList({"130505 D 107100", "143505 C 60000", "240805 C 17100", "413505 C 90000", "613595 D 60000"}));
    EXPECT_TRUE(cuadra);
    EXPECT_EQ(Contar(QStringLiteral("AsientosContablesDetalles")), 5);  // no line of the old entry is left
}

// Each way a posting fails: a clear message, and the entry posted before stays
// as it was.
TEST_P(Contabilizacion, UnaContabilizacionFallidaDejaElAsientoAnterior) {
    // crear makes a document that can be posted, and estropear then breaks it or the settings it
    // depends on. mensaje is a part of the error text that must appear, not the whole of it.
    struct Falla {
        const char* nombre;
        int tipo;
        std::function<long long(Contabilizacion&)> crear;
        std::function<void(Contabilizacion&, long long)> estropear;
        const char* mensaje;
    };
    const std::vector<Falla> fallas = {
        {"falta una cuenta de la empresa", 1, [](Contabilizacion& t) { return t.Factura(); },
         [](Contabilizacion& t, long long) {
             // Both statements are needed: the product's own account would be used before the
             // company's, so it is emptied first, and only then is the missing Ingresos row
             // noticed.
             t.Base().Ejecutar(QStringLiteral("UPDATE Productos SET PUC = '' WHERE IdProducto = 1"));
             t.Base().Ejecutar(QStringLiteral("DELETE FROM ConfCuentasContables WHERE Concepto = 'Ingresos'"));
         },
         "Falta la cuenta contable \"Ingresos\""},
        {"la factura perdió su número", 1, [](Contabilizacion& t) { return t.Factura(); },
         [](Contabilizacion& t, long long id) {
             // An invoice numbered "*" counts as not numbered, although the field is not empty.
             t.Base().Ejecutar(QStringLiteral("UPDATE Facturas SET Numeración = '*' WHERE IdFactura = ?"), {id});
         },
         "no está numerada"},
        {"la nómina no cuadra", 6,
         [](Contabilizacion& t) {
             // Balanced at first, 1000 earned and 1000 paid, so that the first posting succeeds
             // and there is an entry to preserve.
             return t.Insertar("NóminaPagos", "IdNómina", {{"IdEmpresa", 1}, {"Sueldo", 1000}, {"SalarioNeto", 1000}});
         },
         [](Contabilizacion& t, long long id) {
             // Leaves 1000 on the debit side against 999 on the credit side.
             t.Base().Ejecutar(QStringLiteral("UPDATE NóminaPagos SET SalarioNeto = 999 WHERE IdNómina = ?"), {id});
         },
         "no cuadra"},
        {"un ajuste con una línea sin cuenta", 14,
         [](Contabilizacion& t) {
             const long long id = t.Insertar("AjustesCuentas", "IdAjuste", {{"IdEmpresa", 1}});
             t.Insertar("AjustesCuentasDetalles", "Número", {{"IdAjuste", id}, {"IdPuc", "110505"}, {"Débito", 5}});
             t.Insertar("AjustesCuentasDetalles", "Número", {{"IdAjuste", id}, {"IdPuc", "429553"}, {"Crédito", 5}});
             return id;
         },
         [](Contabilizacion& t, long long id) {
             // Only the credit line loses its account. The amounts still balance at 5 and 5, so
             // the refusal must come from the missing account.
             t.Base().Ejecutar(QStringLiteral("UPDATE AjustesCuentasDetalles SET IdPuc = '' WHERE IdAjuste = ? "
                                              "AND IdPuc = '429553'"),
                               {id});
         },
         "sin cuenta"},
    };
    for (const Falla& f : fallas) {
        SCOPED_TRACE(f.nombre);
        // A failure deletes or empties settings that the next case needs, such as the Ingresos
        // row.
        SetUp();  // each failure on a fresh fixture
        const long long id = f.crear(*this);
        Contabilizar(f.tipo, id);
        const QStringList antes = LíneasAsiento(f.tipo, id);
        // Without an entry to begin with, the comparison after the failure would hold between two
        // empty lists and prove nothing.
        ASSERT_FALSE(antes.isEmpty());
        f.estropear(*this, id);
        try {
            Contabilizar(f.tipo, id);
            ADD_FAILURE() << "la contabilización debía fallar";
        } catch (const plataforma::ErrorBaseDatos& e) {
            EXPECT_TRUE(e.Mensaje().contains(QString::fromUtf8(f.mensaje))) << e.Mensaje().toStdString();
        }
        // The lines must be the same as before, not merely present: a posting that removed the old
        // entry before failing, and did not undo it, would show here.
        EXPECT_EQ(LíneasAsiento(f.tipo, id), antes);
        EXPECT_EQ(Contar(QStringLiteral("AsientosContables"), QStringLiteral("TipoDocumento = ? AND IdRegistro = ?"),
                         {f.tipo, id}),
                  1);
    }
}

TEST_P(Contabilizacion, UnDocumentoQueNoExisteOConNumeroInvalidoSeRechaza) {
    // A number that no invoice has, a text that is no number, zero and a negative one. They are
    // passed as text, the way Contabilizar passes its id.
    for (const char* id : {"999", "abc", "0", "-4"}) {
        SCOPED_TRACE(id);
        EXPECT_THROW(c_->Ejecutar(QStringLiteral("ActualizarFactura ?"), {QString::fromUtf8(id)}), plataforma::ErrorBaseDatos);
    }
    // None of the refused calls may leave a header behind.
    EXPECT_EQ(Contar(QStringLiteral("AsientosContables")), 0);
}

TEST_P(Contabilizacion, AnularUnDocumentoQuitaSuAsientoYLoDejaMarcado) {
    const long long f = Factura();
    Contabilizar(1, f);
    basedatos::AnularDocumentoContable(*c_, 1, f);
    // Voiding keeps the invoice's row and sets its state to 2; only the entry, header and lines,
    // is removed.
    EXPECT_EQ(Uno(QStringLiteral("SELECT IdEstado FROM Facturas WHERE IdFactura = ?"), {f}).Entero(), 2);
    EXPECT_EQ(Contar(QStringLiteral("AsientosContables")), 0);
    EXPECT_EQ(Contar(QStringLiteral("AsientosContablesDetalles")), 0);
    // Posting it again writes nothing: a void document has no entry.
    Contabilizar(1, f);
    EXPECT_EQ(Contar(QStringLiteral("AsientosContables")), 0);
    // Kind 12 cannot be voided this way, even with an id that exists as an invoice. The next line
    // is a valid kind with a purchase that does not exist.
    EXPECT_THROW(basedatos::AnularDocumentoContable(*c_, 12, f), plataforma::ErrorBaseDatos);
    EXPECT_THROW(basedatos::AnularDocumentoContable(*c_, 2, 4242), plataforma::ErrorBaseDatos);
}

// Every receipt and voucher posts its money to the ledger account of the
// payment account it names: the payment account's own (TablaCuentas.CuentaCaja)
// when it is an account, else the company's row for that payment account, else
// the company's cash account; so do a move between accounts and an expense
// paid from one. Each entry is checked amount by amount against its document,
// and each ledger account ends holding what its documents moved.
TEST_P(Contabilizacion, ElDineroVaALaCuentaContableDeSuCuentaDePago) {
    // The payment accounts of this test, gone at its end (the database is shared).
    struct Limpieza {
        // The delete is in a destructor so that it also runs when a failed ASSERT or an exception
        // leaves the test early. It holds a reference to the connection, which the fixture keeps
        // alive for longer.
        plataforma::Conexión& c;
        ~Limpieza() { c.Ejecutar(QStringLiteral("DELETE FROM TablaCuentas")); }
    } limpieza{*c_};
    // Starts from an empty table, so that the ids inserted below cannot clash with rows already
    // there.
    c_->Ejecutar(QStringLiteral("DELETE FROM TablaCuentas"));
    // 1 the drawer; 2 a bank with its own account, which wins over the company's
    // row for it (111005, SetUp); 4 a card reader whose own is no account: the
    // company's row for it; 5 one with none at all: the cash account.
    const QString cuenta = QStringLiteral("INSERT INTO TablaCuentas (IdCuenta, NombreCuenta, CuentaCaja, Efectivo, SWFormaPago, "
                                          "IdEmpresa) VALUES (?, ?, ?, ?, ?, 1)");
    c_->Ejecutar(cuenta, {1, "CAJA", "110505", 1, 0});
    c_->Ejecutar(cuenta, {2, "BANCO", "111020", 0, 1});
    c_->Ejecutar(cuenta, {4, "DATÁFONO", "000000", 0, 1});
    c_->Ejecutar(cuenta, {5, "OTRA", Valor::Nulo(), 0, 1});
    // Makes account 4 different from account 5: its own "000000" is no account, but this row sends
    // its money to 111010 instead of the cash account.
    Insertar("ConfCuentasContables", "Id", {{"IdEmpresa", 1}, {"Concepto", "CuentaCaja"}, {"IdCuenta", 4}, {"IdPuc", "111010"}});

    const long long factura = Factura();
    Contabilizar(1, factura);
    // Has no withholdings, so the supplier is owed 10000 plus 1900 of VAT, 11900. The two vouchers
    // below settle 5000 and 6000 of it.
    const long long compra = Insertar("Compras", "IdCompra",
                                      {{"Numeración", "OC0100000009"}, {"CódigoCompra", "000009"}, {"IdEmpresa", 1},
                                       {"IdProveedor", 8}, {"FacturarIVA", 1}});
    Insertar("ComprasDetalles", "Número",
             {{"IdCompra", compra}, {"IdProducto", 2}, {"Cantidad", 10}, {"PrecioUnidad", 1000},
              {"IvaPorcentaje", Decimal::DesdeUnidades(1900)}});
    basedatos::GrabarTotalesCompra(*c_, compra, basedatos::RetenciónÚnicaGuardada(*c_, compra, false));
    Contabilizar(2, compra);

    // valor means something different on each side. On a receipt it is the money received, and
    // withholding and discount come on top; on a voucher it is the amount settled, and both are
    // taken out of it to give the money paid.
    struct CasoPago {
        const char* nombre;
        bool recibo;
        long long idCuenta;
        const char* libro;  // the ledger account the money goes to
        Decimal valor, retención, descuento;
    };
    // The first receipt credits the customer 100000 + 2500 + 1000 = 103500. The first voucher
    // debits the supplier 5000 and takes 5000 - 200 - 300 = 4500 from the bank; the second takes
    // 6000 - 400 = 5600 from the cash account.
    const CasoPago casos[] = {
        {"recibo al banco", true, 2, "111020", Decimal(100000), Decimal(2500), Decimal(1000)},
        {"egreso desde el banco", false, 2, "111020", Decimal(5000), Decimal(200), Decimal(300)},
        {"recibo por el datáfono: la fila de la empresa", true, 4, "111010", Decimal(50000), Decimal(), Decimal()},
        {"egreso de una cuenta sin cuenta contable: la caja", false, 5, "110505", Decimal(6000), Decimal(), Decimal(400)},
        {"recibo en efectivo", true, 1, "110505", Decimal::DesdeUnidades(200005000), Decimal(), Decimal()},
    };
    std::map<QString, Decimal> movido;  // by ledger account: debits less credits the documents moved
    // One counter numbers receipts and vouchers alike; the prefixes RC and EG keep their codes
    // apart.
    int número = 0;
    for (const CasoPago& k : casos) {
        SCOPED_TRACE(k.nombre);
        ++número;
        QStringList esperado;
        long long id = 0;
        if (k.recibo) {
            id = Insertar("RecibosCaja", "IdPago",
                          {{"CódigoPago", QStringLiteral("RC01%1").arg(número, 8, 10, QChar(u'0'))},
                           {"CódigoRecibo", QString::number(número)}, {"IdEmpresa", 1}, {"IdCliente", 5},
                           {"IdCuenta", k.idCuenta}});
            // The debt is read again for each payment, because the receipts of this loop all
            // settle the same invoice.
            Insertar("Reciboscajadetalle", "Número",
                     {{"IdPago", id}, {"IdFactura", factura}, {"Concepto", "Abono factura"},
                      {"Debe", Debe("CuentasXCobrar", "IdFactura", factura)}, {"Valor", k.valor},
                      {"Retención", k.retención}, {"Descuento", k.descuento}});
            // The money received goes in; the customer is credited what it settles.
            esperado << QStringLiteral("%1 D %2").arg(QString::fromLatin1(k.libro), k.valor.Texto())
                     << QStringLiteral("130505 C %1").arg((k.valor + k.retención + k.descuento).Texto());
            // A zero amount gives no line in the entry, so none is expected for it.
            if (k.retención != Decimal()) esperado << QStringLiteral("135515 D %1").arg(k.retención.Texto());
            if (k.descuento != Decimal()) esperado << QStringLiteral("530535 D %1").arg(k.descuento.Texto());
            movido[QString::fromLatin1(k.libro)] += k.valor;
        } else {
            id = Insertar("Egresos", "IdPago",
                          {{"CódigoPago", QStringLiteral("EG01%1").arg(número, 8, 10, QChar(u'0'))},
                           {"CódigoEgreso", QString::number(número)}, {"IdEmpresa", 1}, {"IdProveedor", 8},
                           {"IdCuenta", k.idCuenta}});
            Insertar("EgresosDetalles", "Número",
                     {{"IdPago", id}, {"IdFactura", compra}, {"Concepto", "Pago factura # 000009"},
                      {"Debe", Debe("CuentasXPagar", "IdCompra", compra)}, {"Valor", k.valor},
                      {"Retención", k.retención}, {"Descuento", k.descuento}, {"PUC", "220505"}, {"IdProveedor", 8}});
            // The supplier is debited what the line settles; the money paid goes out.
            const Decimal pagado = k.valor - k.retención - k.descuento;
            esperado << QStringLiteral("220505 D %1").arg(k.valor.Texto())
                     << QStringLiteral("%1 C %2").arg(QString::fromLatin1(k.libro), pagado.Texto());
            if (k.retención != Decimal()) esperado << QStringLiteral("236540 C %1").arg(k.retención.Texto());
            if (k.descuento != Decimal()) esperado << QStringLiteral("421040 C %1").arg(k.descuento.Texto());
            // Money paid out lowers the account, and only what really left it counts, not the
            // amount settled.
            movido[QString::fromLatin1(k.libro)] -= pagado;
        }
        Contabilizar(k.recibo ? 3 : 4, id);
        // The lines were added in the order of the document, while LíneasAsiento answers in text
        // order. Where the money account falls depends on the case, so the list is sorted before
        // comparing.
        esperado.sort();
        bool cuadra = false;
        EXPECT_EQ(LíneasAsiento(k.recibo ? 3 : 4, id, &cuadra), esperado);
        EXPECT_TRUE(cuadra);
    }

    // Money moved from the drawer to the bank, and an expense paid from the bank.
    const Decimal traslado(30000);
    const long long movimiento = Insertar("MovimientosEntreCuentas", "IdMovimiento",
                                          {{"IdEmpresa", 1}, {"IdCuentaOrigen", 1}, {"IdCuentaDestino", 2}, {"Valor", traslado}});
    Contabilizar(5, movimiento);
    // The drawer and the bank both have accounts of their own here, so the move goes from 110505
    // to 111020.
    EXPECT_EQ(LíneasAsiento(5, movimiento), (QStringList{"110505 C " + traslado.Texto(), "111020 D " + traslado.Texto()}));
    movido[QStringLiteral("110505")] -= traslado;
    movido[QStringLiteral("111020")] += traslado;
    // Paid from account 2, whose own account 111020 must win over the row for 111005, just as it
    // does for receipts and vouchers.
    const long long gasto = Insertar("GastosVarios", "IdGasto", {{"IdEmpresa", 1}, {"IdCuenta", 2}});
    const Decimal arriendo(70000);
    Insertar("GastosVariosDetalles", "Número", {{"IdGasto", gasto}, {"IdPuc", "512010"}, {"Valor", arriendo}});
    Contabilizar(13, gasto);
    EXPECT_EQ(LíneasAsiento(13, gasto), (QStringList{"111020 C " + arriendo.Texto(), "512010 D " + arriendo.Texto()}));
    // The bank should now hold 100000 - 4500 + 30000 - 70000 = 55500.
    movido[QStringLiteral("111020")] -= arriendo;

    // Each ledger account holds what its documents moved; the company's row of
    // the bank (111005) none.
    movido[QStringLiteral("111005")];
    for (const auto& [libro, valor] : movido) {
        SCOPED_TRACE(libro.toStdString());
        // Sums over all the entries of the test, so money posted twice or to the wrong account
        // shows up even where each entry looked right.
        const Valor saldo = Uno(QStringLiteral("SELECT SUM(Débito - Crédito) FROM AsientosContablesDetalles WHERE IdPuc = ?"),
                                {libro});
        // SUM over no rows is null in SQL, which stands for an account that nothing touched and is
        // compared as zero.
        EXPECT_EQ(saldo.EsNulo() ? Decimal() : saldo.Decimal(), valor);
    }
}

DOCUMENTOS_EN_AMBOS_MOTORES(Contabilizacion);

}  // namespace
