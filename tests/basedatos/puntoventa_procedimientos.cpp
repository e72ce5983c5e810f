// The point of sale's procedures on both engines: adding dishes to a table's
// account, cancelling and deleting lines, paying with numbering and receipt,
// splitting an account and the cash day, each refused call leaving nothing
// written; and several workstations at once.
#include "basedatos/basedatos.h"
#include "basedatos/esquema.h"
#include "plataforma/procedimientos.h"
#include "deudas_libro.h"
#include "puntoventa_contable.h"
#include "soporte/bases_prueba.h"

#include <QSet>
#include <atomic>
#include <map>
#include <thread>

namespace {

using plataforma::Conexión;
using plataforma::Decimal;
using plataforma::ErrorBaseDatos;
using plataforma::Parámetros;
using plataforma::ResultadoProcedimiento;
using plataforma::Valor;
using plataforma::Valores;

// Reads a decimal literal for the expected values. The result is dereferenced without a check, so
// the text must be a valid number with a point.
Decimal Dec(const char* t) { return *Decimal::Leer(QString::fromLatin1(t)); }

// One database with the bare schema per engine, created at the first request and reused by the
// tests that follow; Preparar puts the rows back to a known state before each of them.
std::shared_ptr<Conexión> Base(pruebas::MotorPrueba motor) {
    static std::map<pruebas::MotorPrueba, std::shared_ptr<Conexión>> bases;
    auto it = bases.find(motor);
    if (it != bases.end()) return it->second;
    return bases[motor] = pruebas::BaseConEsquema(motor);
}

// Opens another session on the same database, which the concurrency tests need: one connection
// shared by several threads would not behave as separate workstations with transactions of their
// own.
std::shared_ptr<Conexión> OtraConexión(Conexión& c) {
    if (c.motor() == plataforma::Motor::SQLite) return plataforma::AbrirSQLite(c.NombreBaseDatos(), false);
    return plataforma::AbrirPostgreSQL(pruebas::DatosPostgreSQL(c.NombreBaseDatos()));
}

// Company 1 with user 7; a dish (10) whose recipe takes 0.25 of product 20 and
// 2 of product 21, and a drink (30); cash day 1 open, day 2 closed.
void Preparar(Conexión& c) {
    // Emptying these tables is what lets tests expect exact totals and the first number of a
    // sequence: with no documents or counters left, the first account paid gets 1 again. A
    // procedure that starts writing to another table needs it listed here too.
    for (const char* t : {"FacturasDetalles", "Facturas", "Productos", "ProductoDetalle", "ProductosOtrasSalidas",
                          "ProductosSeriales", "PuntoVentaListaCocina", "CierreDiarioCaja", "RecibosCaja",
                          "Reciboscajadetalle", "ConsecutivosDocumentos", "NumeraciónDocumentos", "FacturasResoluciones",
                          "Usuarios", "EmpresasContables"})
        c.Ejecutar(QStringLiteral("DELETE FROM ") + QString::fromUtf8(t));
    c.Ejecutar(QStringLiteral("INSERT INTO EmpresasContables (IdEmpresa, Nombre, FacturarIVA, CifrasDocumentos) "
                              "VALUES (1, 'Pruebas', 1, 4)"));
    c.Ejecutar(QStringLiteral("INSERT INTO Usuarios (IdUsuario, Login, IdEmpresa) VALUES (7, 'cajero', 1)"));
    const QString producto = QStringLiteral(
        "INSERT INTO Productos (IdProducto, CódigoProducto, PrecioVenta, PrecioCosto, IvaPorcentaje, SWFormulaSalida, "
        "IdEmpaque) VALUES (?, ?, ?, ?, ?, ?, 70)");
    // The sixth value, SWFormulaSalida, is 1 for the dish alone, so selling it takes its
    // components out of stock. With tax the dish costs 32000 x 1.08 = 34560 and the drink 4500 x
    // 1.19 = 5355, the amounts the payment tests use.
    c.Ejecutar(producto, {10, "101", Dec("32000"), Dec("14000"), Dec("0.08"), 1});
    c.Ejecutar(producto, {20, "901", Dec("0"), Dec("20000"), Dec("0"), 0});
    c.Ejecutar(producto, {21, "902", Dec("0"), Dec("500"), Dec("0"), 0});
    c.Ejecutar(producto, {30, "202", Dec("4500"), Dec("2200"), Dec("0.19"), 0});
    c.Ejecutar(QStringLiteral("INSERT INTO ProductoDetalle (IdProductoDetalle, IdProducto, Cantidad) VALUES (10, 20, ?), "
                              "(10, 21, 2)"),
               {Dec("0.25")});
    // IdEstado 0 is an open cash day and 1 a closed one. Day 2 exists so that calls can be refused
    // for a closed day and not for a missing one.
    c.Ejecutar(QStringLiteral("INSERT INTO CierreDiarioCaja (IdCierre, IdUsuario, IdEstado) VALUES (1, 7, 0), (2, 7, 1)"));
    pruebas_puntoventa::PrepararCuentas(c, 1);
}

// Holds the connection in a class of its own because the ledger check wraps this fixture as its
// base and the tests' fixture derives from that wrapper.
class ConBase : public ::testing::TestWithParam<pruebas::MotorPrueba> {
protected:
    std::shared_ptr<Conexión> c_;
};

// Every test ends with the debts equal to the ledger: what the procedures
// write is posted as they write it.
class ProcedimientosPuntoVenta : public pruebas_deudas::AlTerminarDeudasIgualAlLibro<ConBase> {
protected:
    void SetUp() override {
        c_ = Base(GetParam());
        SALTAR_SIN_MOTOR(c_);
        Preparar(*c_);
    }

    ResultadoProcedimiento Llamar(const QString& nombre, const Parámetros& p) { return c_->LlamarProcedimiento(nombre, p); }

    // Adds one product to a table and returns the account it landed on, from the procedure's
    // IdFactura output. The product is a Valor so that tests can send text as well as numbers, and
    // the cash day goes as text on purpose, as a form field would.
    long long Agregar(const Valor& producto, long long mesa, const QString& adiciones = {}, long long cierre = 1) {
        return Llamar(QStringLiteral("AgregarProductoRestaurante"),
                      {{"@IdProducto", producto},
                       {"@IdCliente", Valor(2)},
                       {"@CantCliente", Valor(1)},
                       {"@IdMesa", Valor(mesa)},
                       {"@IdUsuario", Valor(7)},
                       {"@Observacion", Valor(QStringLiteral("sin cebolla"))},
                       {"@IdCierre", Valor(QString::number(cierre))},
                       {"@ProductosDetalles", Valor(adiciones)},
                       {"@IdProductoOpc", Valor(0)}})
            .Salida(QStringLiteral("IdFactura"))
            .Entero();
    }

    // Pays an account: aPagar is what the till believes is owed and pagado what the customer hands
    // over, which may be more, less or nothing. Both are Valor so that tests can send amounts as
    // text. Resolution 0 asks for none in particular.
    ResultadoProcedimiento Pagar(long long factura, const Valor& aPagar, const Valor& pagado, long long cierre = 1,
                                 long long resolución = 0) {
        return Llamar(QStringLiteral("PuntoVenta_Pago"), {{"@IdEmpresa", Valor(1)},
                                                          {"@IdFactura", Valor(factura)},
                                                          {"@ValorPago", aPagar},
                                                          {"@ValorPagado", pagado},
                                                          {"@IdCuenta", Valor(3)},
                                                          {"@IdUsuario", Valor(7)},
                                                          {"@IdCierre", Valor(cierre)},
                                                          {"@IdResolucion", Valor(resolución)}});
    }

    // Returns the first column of the first row. A query without rows gives a null Valor, the same
    // as a null column, so a test that must tell the two apart has to count rows instead.
    Valor Uno(const QString& sql, const Valores& v = {}) {
        plataforma::Registros r = c_->Consultar(sql, v);
        return r.Fin() ? Valor() : r.Campo(0);
    }
    // The table and the condition are pasted into the SQL text, so they come from literals in the
    // tests; values that vary go through v as bound parameters.
    long long Contar(const QString& tabla, const QString& condición = QStringLiteral("1 = 1"), const Valores& v = {}) {
        return Uno(QStringLiteral("SELECT count(*) FROM %1 WHERE %2").arg(tabla, condición), v).Entero();
    }
    // Everything a refused call could have half-written.
    QString Huella() {
        // Row counts reveal inserts and deletes but not updates, so sums and states are added
        // below. A table that a procedure begins to write must join this list, or a half-written
        // row in it would go unnoticed.
        QStringList r;
        for (const char* t : {"FacturasDetalles", "Facturas", "ProductosOtrasSalidas", "ProductosSeriales",
                              "PuntoVentaListaCocina", "RecibosCaja", "Reciboscajadetalle", "NumeraciónDocumentos",
                              "ConsecutivosDocumentos", "AsientosContables", "AsientosContablesDetalles"})
            r << QString::number(Contar(QString::fromUtf8(t)));
        // The summed quantities catch a line or a stock exit whose amount was changed in place,
        // which leaves the row counts as they were.
        r << Uno(QStringLiteral("SELECT COALESCE(SUM(Cantidad), 0) FROM FacturasDetalles")).Decimal().Texto();
        r << Uno(QStringLiteral("SELECT COALESCE(SUM(Cantidad), 0) FROM ProductosOtrasSalidas")).Decimal().Texto();
        // Counts the accounts still unnumbered, unpaid and not void. Numbering, paying or voiding
        // one of them lowers this figure even though no row of Facturas is added or removed.
        r << Uno(QStringLiteral("SELECT count(*) FROM Facturas WHERE CódigoFactura = '*' AND SwRegistrar = 0 "
                                "AND IdEstado = 0"))
                 .Texto();
        // Closing a day moves its state from 0 to 1, so the sum of the states gives away a day
        // closed by a refused call.
        r << Uno(QStringLiteral("SELECT COALESCE(SUM(IdEstado), 0) FROM CierreDiarioCaja")).Texto();
        return r.join(u',');
    }
    // The message of a refused call, after checking that it wrote nothing.
    QString Rechazo(const std::function<void()>& llamada) {
        // The state is taken before the call and compared after the exception, when the procedure
        // should have undone its work. Only ErrorBaseDatos counts as a refusal; another exception
        // leaves this function and fails the test.
        const QString antes = Huella();
        try {
            llamada();
        } catch (const ErrorBaseDatos& e) {
            EXPECT_EQ(Huella(), antes) << e.Mensaje().toStdString();
            return e.Mensaje();
        }
        // A call that goes through is a failure in itself. The empty text returned then also fails
        // the caller's search for its message, which shows in the output which case it was.
        ADD_FAILURE() << "la llamada no fue rechazada";
        return {};
    }
};

// Follows three additions through the tables: the first dish opens the table's account, the second
// product joins it and another table gets its own. It then checks the header, the lines and the
// stock exits tied to each line.
TEST_P(ProcedimientosPuntoVenta, AgregarPlatoAbreUnaCuentaSinNumeroPorMesaYDescargaRecetaYAdiciones) {
    const long long cuenta = Agregar(Valor(10), 5);
    ASSERT_GT(cuenta, 0);
    // The product id arrives as text and must be read as the number 30. The add-ons mean three
    // units of 21 and, with no quantity given, one of 20; the space after the comma is tolerated.
    // The same table must give the same account.
    EXPECT_EQ(Agregar(Valor(QStringLiteral("30")), 5, QStringLiteral("21*3, 20")), cuenta);
    const long long otra = Agregar(Valor(30), 6);
    EXPECT_NE(otra, cuenta);

    plataforma::Registros f = c_->Consultar(
        QStringLiteral("SELECT Numeración, CódigoFactura, IdMesa, IdEmpresa, AplicarIva, SwRegistrar, IdCierre, IdCliente "
                       "FROM Facturas WHERE IdFactura = ?"),
        {cuenta});
    ASSERT_FALSE(f.Fin());
    // An account opened by a dish carries '*' in both number columns until it is numbered, and
    // SwRegistrar 0 until it is paid.
    EXPECT_EQ(f.Campo(0).Texto(), "*");
    EXPECT_EQ(f.Campo(1).Texto(), "*");
    EXPECT_EQ(f.Campo(2).Entero(), 5);
    EXPECT_EQ(f.Campo(3).Entero(), 1);
    EXPECT_EQ(f.Campo(4).Entero(), 1);
    EXPECT_EQ(f.Campo(5).Entero(), 0);
    EXPECT_EQ(f.Campo(6).Entero(), 1);
    EXPECT_EQ(f.Campo(7).Entero(), 2);

    // Lines at the sale price, each with the stock exits of its recipe or add-ons
    // at the components' cost.
    plataforma::Registros l = c_->Consultar(
        QStringLiteral("SELECT Número, IdProducto, PrecioUnidad, IvaPorcentaje, Nota, PrecioCompra FROM FacturasDetalles "
                       "WHERE IdFactura = ? ORDER BY Número"),
        {cuenta});
    ASSERT_EQ(l.CantidadRegistros(), 2);
    const long long plato = l.Campo(0).Entero();
    EXPECT_EQ(l.Campo(2).Decimal(), Dec("32000"));
    EXPECT_EQ(l.Campo(3).Decimal(), Dec("0.08"));
    EXPECT_EQ(l.Campo(4).Texto(), "sin cebolla");
    EXPECT_EQ(l.Campo(5).Decimal(), Dec("14000"));
    l.MoverSiguiente();
    const long long bebida = l.Campo(0).Entero();
    EXPECT_EQ(l.Campo(2).Decimal(), Dec("4500"));

    // Writes the exits of one line as text, to compare them in a single step. NúmeroVenta ties an
    // exit to its line and NúmeroDocumento to its account, so a wrong link in either shows up as a
    // difference.
    auto salidas = [&](long long línea) {
        QStringList r;
        plataforma::Registros s = c_->Consultar(
            QStringLiteral("SELECT IdProducto, Cantidad, PrecioUnidad, NúmeroDocumento FROM ProductosOtrasSalidas "
                           "WHERE NúmeroVenta = ? ORDER BY IdProducto"),
            {línea});
        for (; !s.Fin(); s.MoverSiguiente())
            r << QStringLiteral("%1 x%2 a %3 en %4")
                     .arg(s.Campo(0).Texto(), s.Campo(1).Decimal().Texto(), s.Campo(2).Decimal().Texto(),
                          s.Campo(3).TextoInvariante());
        return r;
    };
    const QString n = QString::number(cuenta);
    // The dish follows its recipe, 0.25 of product 20 and 2 of product 21. The drink has no
    // recipe, so its exits are exactly the add-ons asked for, 1 and 3. Both take the components'
    // cost, 20000 and 500, as price.
    EXPECT_EQ(salidas(plato), QStringList({"20 x0.25 a 20000 en " + n, "21 x2 a 500 en " + n}));
    EXPECT_EQ(salidas(bebida), QStringList({"20 x1 a 20000 en " + n, "21 x3 a 500 en " + n}));
}

TEST_P(ProcedimientosPuntoVenta, AgregarPlatoRechazaLoQueNoPuedeAgregarSinEscribirNada) {
    Agregar(Valor(30), 4);  // a table with an account: a refusal must not touch it
    // Each case breaks one thing in an otherwise good call. Product texts with trailing letters, a
    // multiplier or a quote must be refused whole and not read up to the first odd character. The
    // last case has a good add-on before the missing one, 21 and then 999, on a table with an
    // account, so what was done for the first must be undone.
    const struct {
        Valor producto;
        long long mesa;
        const char* adiciones;
        long long cierre;
        const char* mensaje;
    } casos[] = {
        {Valor(999), 5, "", 1, "No existe el producto 999"},
        {Valor(QStringLiteral("10abc")), 5, "", 1, "no es un número entero"},
        {Valor(QStringLiteral("101*3")), 5, "", 1, "no es un número entero"},
        {Valor(QStringLiteral("1'0")), 5, "", 1, "no es un número entero"},
        {Valor(10), 0, "", 1, "Elija una mesa"},
        {Valor(10), 5, "", 2, "El día de caja 2 está cerrado"},
        {Valor(10), 5, "", 99, "No existe el día de caja 99"},
        {Valor(10), 5, "abc", 1, "La adición 'abc' no es válida"},
        {Valor(10), 5, "21*0", 1, "no es válida"},
        {Valor(10), 4, "21|999", 1, "No existe el producto 999"},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.mensaje);
        // Rechazo compares the state around the call, so each case checks both that nothing was
        // written and that the user is told the right reason. The expected text is a fragment,
        // since the message may carry more.
        EXPECT_TRUE(Rechazo([&] { Agregar(k.producto, k.mesa, QString::fromUtf8(k.adiciones), k.cierre); })
                        .contains(QString::fromUtf8(k.mensaje)));
    }
}

// The call travels here as one SQL text and not as separate parameters. Inside the quotes a
// semicolon must not end the statement, a doubled quote must become a single one and the accented
// letter must survive.
TEST_P(ProcedimientosPuntoVenta, UnaLlamadaEscritaComoTextoLlevaSusValoresTalCual) {
    c_->Ejecutar(QStringLiteral("EXEC AgregarProductoRestaurante @IdProducto='10', @IdCliente='2', @CantCliente='1', "
                                "@IdMesa='8', @IdUsuario='7', @Observacion='sin ají; d''Ana', @IdCierre='1', "
                                "@ProductosDetalles='', @IdProductoOpc='0'"));
    EXPECT_EQ(Uno(QStringLiteral("SELECT Nota FROM FacturasDetalles")).Texto(), "sin ají; d'Ana");
    EXPECT_EQ(Contar(QStringLiteral("Facturas"), QStringLiteral("IdMesa = 8")), 1);
}

// Covers what cancelling does to an account, depending on whether lines remain and whether it has
// a number: kept with its kitchen line, deleted, or kept as void so that its number is not lost.
TEST_P(ProcedimientosPuntoVenta, CancelarElPedidoBorraLoQueNoLlegoACocina) {
    const auto borrar = [&](long long mesa) { Llamar(QStringLiteral("BorrarPedidoActual"), {{"@IdMesa", Valor(mesa)}}); };
    // Table 1: one line already in the kitchen stays, with its account.
    const long long mesa1 = Agregar(Valor(10), 1);
    Agregar(Valor(10), 1);
    // The lowest line number is the dish added first. It is the one put in the kitchen queue,
    // which leaves the second dish of the same account as the line to be removed.
    const long long enCocina = Uno(QStringLiteral("SELECT MIN(Número) FROM FacturasDetalles WHERE IdFactura = ?"),
                                   {mesa1})
                                   .Entero();
    c_->Ejecutar(QStringLiteral("INSERT INTO PuntoVentaListaCocina (Número, IdUsuario) VALUES (?, 7)"), {enCocina});
    // Table 2: an unnumbered account emptied goes away. Table 3: a numbered one stays, void.
    const long long mesa2 = Agregar(Valor(10), 2);
    const long long mesa3 = Agregar(Valor(30), 3);
    // The number is written directly, which gives a numbered account that is still unpaid, the
    // state in which cancelling must void instead of delete.
    c_->Ejecutar(QStringLiteral("UPDATE Facturas SET CódigoFactura = '12', Numeración = 'FA0100000012' "
                                "WHERE IdFactura = ?"),
                 {mesa3});
    // Table 9 has no account: cancelling there must be a harmless call and not an error, or the
    // exception would end the test.
    for (long long m : {1, 2, 3, 9}) borrar(m);

    EXPECT_EQ(Contar(QStringLiteral("FacturasDetalles"), QStringLiteral("IdFactura = ?"), {mesa1}), 1);
    EXPECT_EQ(Uno(QStringLiteral("SELECT Número FROM FacturasDetalles WHERE IdFactura = ?"), {mesa1}).Entero(), enCocina);
    // Of the three dishes sold, with two exits each, just the one in the kitchen keeps its pair;
    // the drink had none to begin with.
    EXPECT_EQ(Contar(QStringLiteral("ProductosOtrasSalidas")), 2);  // the recipe of the line in the kitchen
    EXPECT_EQ(Contar(QStringLiteral("Facturas"), QStringLiteral("IdFactura = ?"), {mesa2}), 0);
    EXPECT_EQ(Uno(QStringLiteral("SELECT IdEstado FROM Facturas WHERE IdFactura = ?"), {mesa3}).Entero(), 2);
    EXPECT_EQ(Uno(QStringLiteral("SELECT Numeración FROM Facturas WHERE IdFactura = ?"), {mesa3}).Texto(), "FA0100000012");
    EXPECT_EQ(Contar(QStringLiteral("FacturasDetalles"), QStringLiteral("IdFactura IN (?, ?)"), {mesa2, mesa3}), 0);
    // The voided table is free again: a new dish opens a new account.
    EXPECT_NE(Agregar(Valor(30), 3), mesa3);
}

// Pays the same 34560 account in several ways and follows the result through the account, the
// numbering record and the receipt. The cases cover change, a decimal comma, a partial payment, no
// payment at all, and numbering under a resolution.
TEST_P(ProcedimientosPuntoVenta, PagarNumeraLaCuentaEscribeElReciboYLaMarcaPagada) {
    // What is applied is capped at the debt: 50000 handed over for 34560 records 34560, while
    // 10000 records 10000. The resolution's prefix is trimmed, so 'POS ' and 100 give POS100, and
    // it is left out when its switch is 0. The long number has eight digits after FA01, as in
    // FA0100000100, and does not carry the prefix.
    const struct {
        const char* resolución;  // "" none, else "inicio|prefijo|conPrefijo"
        Valor aPagar, pagado;
        const char* código;
        const char* numeración;
        bool recibo;
        const char* aplicado;
    } casos[] = {
        {"", Valor(QStringLiteral("34560")), Valor(QStringLiteral("50000")), "1", "FA0100000001", true, "34560"},
        {"", Valor(QStringLiteral("34560,0")), Valor(QStringLiteral("34560.5")), "1", "FA0100000001", true, "34560"},
        {"", Valor(Dec("34560")), Valor(Dec("10000")), "1", "FA0100000001", true, "10000"},
        {"", Valor(34560), Valor(0), "1", "FA0100000001", false, "0"},
        {"100|POS |1", Valor(34560), Valor(34560), "POS100", "FA0100000100", true, "34560"},
        {"100|POS|0", Valor(34560), Valor(34560), "100", "FA0100000100", true, "34560"},
    };
    // Preparar does not touch this table, so its rows are set once here and hold for every case of
    // the loop.
    c_->Ejecutar(QStringLiteral("DELETE FROM MovimientoCuentasSaldos"));
    c_->Ejecutar(QStringLiteral("INSERT INTO MovimientoCuentasSaldos (IdMovimiento, IdCuenta, SaldoActual) VALUES "
                                "(40, 3, 150000), (41, 4, 20000)"));
    for (const auto& k : casos) {
        SCOPED_TRACE(k.código);
        // Each case starts from empty tables again, which is why each one without a resolution
        // expects number 1 and each receipt is RC0100000001.
        Preparar(*c_);
        long long idResolución = 0;
        // An empty text means no resolution, and idResolución stays 0. Otherwise the three parts
        // become the starting number, the prefix and the switch that says whether the prefix is
        // shown.
        if (*k.resolución) {
            const QStringList r = QString::fromUtf8(k.resolución).split(u'|');
            idResolución = c_->InsertarDevolviendoId(
                                 QStringLiteral("INSERT INTO FacturasResoluciones (IdEmpresa, SwActiva, SwFactura, "
                                                "CodigoInicio, Prefijo, SwPrefijo) VALUES (1, 1, 1, ?, ?, ?)"),
                                 {r[0].toInt(), r[1], r[2].toInt()}, QStringLiteral("Id"))
                                .Entero();
        }
        const long long cuenta = Agregar(Valor(10), 5);
        const long long recibo = Pagar(cuenta, k.aPagar, k.pagado).Salida(QStringLiteral("IdRecibo")).Entero();
        plataforma::Registros f = c_->Consultar(
            QStringLiteral("SELECT CódigoFactura, Numeración, SwRegistrar, ValorPagado, IdResolucion FROM Facturas "
                           "WHERE IdFactura = ?"),
            {cuenta});
        EXPECT_EQ(f.Campo(0).Texto(), QString::fromUtf8(k.código));
        EXPECT_EQ(f.Campo(1).Texto(), QString::fromUtf8(k.numeración));
        // The account counts as settled at the till even when less than the debt, or nothing, was
        // handed over; the difference remains as debt, as the 10000 and 0 cases show.
        EXPECT_EQ(f.Campo(2).Entero(), 1);
        EXPECT_EQ(f.Campo(3).Decimal(), Dec(k.aplicado));
        EXPECT_EQ(f.Campo(4).Entero(), idResolución);
        // Numbering leaves exactly one record per account, whether or not a receipt is written.
        EXPECT_EQ(Contar(QStringLiteral("NumeraciónDocumentos"), QStringLiteral("Tabla = 'Facturas' AND IdRegistro = ?"),
                         {cuenta}),
                  1);
        // With nothing handed over there is no receipt: its id comes back as 0 and the table stays
        // empty. The account was still numbered and marked, as checked above, so the receipt
        // checks are skipped.
        if (!k.recibo) {
            EXPECT_EQ(recibo, 0);
            EXPECT_EQ(Contar(QStringLiteral("RecibosCaja")), 0);
            continue;
        }
        plataforma::Registros r = c_->Consultar(
            QStringLiteral("SELECT r.CódigoPago, r.CódigoRecibo, r.IdCierre, r.IdCuenta, d.IdFactura, d.Debe, d.Valor, "
                           "d.Concepto, d.PUC, r.IdMovimiento FROM RecibosCaja r JOIN Reciboscajadetalle d ON d.IdPago = r.IdPago "
                           "WHERE r.IdPago = ?"),
            {recibo});
        ASSERT_FALSE(r.Fin());
        EXPECT_EQ(r.Campo(0).Texto(), "RC0100000001");
        EXPECT_EQ(r.Campo(1).Texto(), "0001");
        EXPECT_EQ(r.Campo(2).Entero(), 1);
        EXPECT_EQ(r.Campo(3).Entero(), 3);
        EXPECT_EQ(r.Campo(4).Entero(), cuenta);
        // Debe holds what was owed and Valor what was applied. In the partial payment they differ,
        // 34560 against 10000, and a mix-up of the two columns would show there.
        EXPECT_EQ(r.Campo(5).Decimal(), k.aPagar.Decimal());
        EXPECT_EQ(r.Campo(6).Decimal(), Dec(k.aplicado));
        EXPECT_EQ(r.Campo(7).Texto(), "PAGO FACTURA # " + QString::fromUtf8(k.código));
        EXPECT_EQ(r.Campo(8).Texto(), "130505");
        // The movement of the cash accounts' balances, as the till's own receipt takes it.
        EXPECT_EQ(r.Campo(9).Entero(), 41);
    }
}

// Prepares one account or resolution for each reason to refuse a payment, then checks that each
// call gives its own message and writes nothing, not even a number.
TEST_P(ProcedimientosPuntoVenta, PagarRechazaLoQueNoSePuedePagarSinEscribirNada) {
    const long long pagada = Agregar(Valor(10), 1);
    Pagar(pagada, Valor(34560), Valor(34560));
    const long long anulada = Agregar(Valor(10), 2);
    c_->Ejecutar(QStringLiteral("UPDATE Facturas SET IdEstado = 2 WHERE IdFactura = ?"), {anulada});
    const long long abierta = Agregar(Valor(10), 3);
    // The range runs from 1 to 1 and so holds a single number. Tying the paid account, which was
    // numbered 1, to this resolution uses it up, and the next account finds it exhausted.
    const long long agotada = c_->InsertarDevolviendoId(
                                    QStringLiteral("INSERT INTO FacturasResoluciones (IdEmpresa, SwActiva, SwFactura, "
                                                   "CodigoInicio, CodigoFinal) VALUES (1, 1, 1, 1, 1)"),
                                    {}, QStringLiteral("Id"))
                                   .Entero();
    c_->Ejecutar(QStringLiteral("UPDATE Facturas SET IdResolucion = ? WHERE IdFactura = ?"), {agotada, pagada});
    // Yesterday's date keeps the case expired whatever day the tests run on.
    const long long vencida = c_->InsertarDevolviendoId(
                                    QStringLiteral("INSERT INTO FacturasResoluciones (IdEmpresa, SwActiva, SwFactura, "
                                                   "FechaVencimiento) VALUES (1, 1, 1, ?)"),
                                    {QDate::currentDate().addDays(-1)}, QStringLiteral("Id"))
                                   .Entero();
    // Resolutions a point-of-sale account may not be numbered under: another
    // company's, one for other documents, an inactive one.
    const QString resolución = QStringLiteral("INSERT INTO FacturasResoluciones (IdEmpresa, SwActiva, SwFactura) "
                                              "VALUES (?, ?, ?)");
    const long long ajena = c_->InsertarDevolviendoId(resolución, {2, 1, 1}, QStringLiteral("Id")).Entero();
    const long long otroDocumento = c_->InsertarDevolviendoId(resolución, {1, 1, 0}, QStringLiteral("Id")).Entero();
    const long long inactiva = c_->InsertarDevolviendoId(resolución, {1, 0, 1}, QStringLiteral("Id")).Entero();
    // This resolution is wrong in every way at once, and the table expects the company's message,
    // so the company has to be checked before the state and the kind of document.
    const long long inactivaAjena = c_->InsertarDevolviendoId(resolución, {2, 0, 0}, QStringLiteral("Id")).Entero();
    const long long suya = Agregar(Valor(10), 4);  // an account that kept another company's resolution
    c_->Ejecutar(QStringLiteral("UPDATE Facturas SET IdResolucion = ? WHERE IdFactura = ?"), {ajena, suya});
    // 32000 plus 8 %, the full debt of one dish. The resolution cases send it so that the amount
    // is right and the refusal can come from the resolution alone.
    const Valor debe(34560);
    // The expected messages also fix the order of the checks. A paid or void account and a closed
    // day are reported although 100 is not the debt, and so is a negative payment. With nothing
    // else wrong, 100 against 34560 means that the till showed an old total. The account with a
    // foreign resolution is refused even when the call sends 0, because the one it kept is used.
    // An amount with both a point and a comma is not guessed at.
    const struct {
        long long factura;
        Valor aPagar, pagado;
        long long cierre, resolución;
        const char* mensaje;
    } casos[] = {
        {pagada, Valor(100), Valor(100), 1, 0, "ya está pagada"},
        {anulada, Valor(100), Valor(100), 1, 0, "está anulada"},
        {999, Valor(100), Valor(100), 1, 0, "No existe la factura 999"},
        {abierta, Valor(100), Valor(100), 2, 0, "El día de caja ya se cerró."},
        {abierta, debe, debe, 1, 77, "No existe la resolución de numeración 77"},
        {abierta, debe, debe, 1, agotada, "agotada"},
        {abierta, debe, debe, 1, vencida, "venció"},
        {abierta, debe, debe, 1, ajena, "no es de la empresa 1"},
        {abierta, debe, debe, 1, otroDocumento, "no es para facturas"},
        {abierta, debe, debe, 1, inactiva, "no está activa"},
        {abierta, debe, debe, 1, inactivaAjena, "no es de la empresa 1"},
        {suya, debe, debe, 1, 0, "no es de la empresa 1"},
        {abierta, Valor(100), Valor(100), 1, 0, "La cuenta cambió en otra estación: debe 34560"},
        {abierta, Valor(QStringLiteral("abc")), Valor(100), 1, 0, "no es un importe"},
        {abierta, Valor(QStringLiteral("1.234,5")), Valor(100), 1, 0, "no es un importe"},
        {abierta, Valor(100), Valor(-1), 1, 0, "negativos"},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.mensaje);
        EXPECT_TRUE(Rechazo([&] { Pagar(k.factura, k.aPagar, k.pagado, k.cierre, k.resolución); })
                        .contains(QString::fromUtf8(k.mensaje)));
    }
}

// Makes the last part of a payment fail to prove that the whole of it is one unit: the account's
// number, taken earlier in the same call, must be undone and given to the next attempt, or the
// numbering would have a gap.
TEST_P(ProcedimientosPuntoVenta, UnFalloDespuesDeNumerarNoDejaNadaYElNumeroSeDaLuego) {
    const long long cuenta = Agregar(Valor(10), 5);
    const bool pg = c_->motor() == plataforma::Motor::PostgreSQL;
    // A PostgreSQL trigger needs a function to run, while SQLite takes the body in the trigger
    // itself. Both raise the same text, so the check on the message serves the two engines.
    if (pg)
        c_->EjecutarGuion(QStringLiteral(
            "CREATE OR REPLACE FUNCTION falla_prueba() RETURNS trigger LANGUAGE plpgsql AS "
            "$$ BEGIN RAISE EXCEPTION 'falla inyectada'; END $$; "
            "CREATE TRIGGER falla_prueba BEFORE INSERT ON Reciboscajadetalle FOR EACH ROW EXECUTE FUNCTION falla_prueba()"));
    else
        c_->EjecutarGuion(QStringLiteral("CREATE TRIGGER falla_prueba BEFORE INSERT ON Reciboscajadetalle "
                                         "BEGIN SELECT RAISE(ABORT, 'falla inyectada'); END"));
    const QString mensaje = Rechazo([&] { Pagar(cuenta, Valor(34560), Valor(34560)); });
    // The trigger goes before the checks and the second payment, because the database is shared
    // and a trigger left behind would break the receipts of the tests that follow.
    c_->EjecutarGuion(pg ? QStringLiteral("DROP TRIGGER falla_prueba ON Reciboscajadetalle")
                         : QStringLiteral("DROP TRIGGER falla_prueba"));
    EXPECT_TRUE(mensaje.contains(QStringLiteral("falla inyectada"))) << mensaje.toStdString();
    Pagar(cuenta, Valor(34560), Valor(34560));
    // The second attempt gets number 1 and the first receipt number, as if the failed one had not
    // happened.
    EXPECT_EQ(Uno(QStringLiteral("SELECT CódigoFactura FROM Facturas WHERE IdFactura = ?"), {cuenta}).Texto(), "1");
    EXPECT_EQ(Uno(QStringLiteral("SELECT CódigoPago FROM RecibosCaja")).Texto(), "RC0100000001");
}

TEST_P(ProcedimientosPuntoVenta, GenerarCodigoNumeraUnaVezYRespetaLoAnulado) {
    // Numbers an account without paying it, as when a bill is printed first, and returns the code
    // given.
    const auto código = [&](long long f) {
        return Llamar(QStringLiteral("FacturaGenerarCodigo"),
                      {{"@IdEmpresa", Valor(1)}, {"@IdFactura", Valor(f)}, {"@IdResolucion", Valor(0)}})
            .Salida(QStringLiteral("Codigo"))
            .Texto();
    };
    const long long a = Agregar(Valor(10), 1), b = Agregar(Valor(10), 2), anulada = Agregar(Valor(10), 3);
    c_->Ejecutar(QStringLiteral("UPDATE Facturas SET IdEstado = 2 WHERE IdFactura = ?"), {anulada});
    EXPECT_EQ(código(a), "1");
    // Asking again must return the number already given. If it took a new one, the account would
    // change its number and b below would get 3 instead of 2.
    EXPECT_EQ(código(a), "1");
    EXPECT_EQ(código(b), "2");
    EXPECT_TRUE(Rechazo([&] { código(anulada); }).contains(QStringLiteral("anulada")));
    EXPECT_TRUE(Rechazo([&] { código(999); }).contains(QStringLiteral("No existe la factura 999")));
    // Paying a numbered account keeps its number.
    Pagar(a, Valor(34560), Valor(34560));
    EXPECT_EQ(Uno(QStringLiteral("SELECT CódigoFactura FROM Facturas WHERE IdFactura = ?"), {a}).Texto(), "1");
    // Two records, one each for a and b. Neither the repeated request, the refused calls nor the
    // later payment added another.
    EXPECT_EQ(Contar(QStringLiteral("NumeraciónDocumentos"), QStringLiteral("Tabla = 'Facturas'")), 2);
}

// Deletes a line that has a row in every dependent table, then checks that a line can be deleted
// neither twice nor once its account is paid.
TEST_P(ProcedimientosPuntoVenta, BorrarProductoQuitaLaLineaConSusSalidasSerialesYCola) {
    const long long cuenta = Agregar(Valor(10), 1);
    const long long línea = Uno(QStringLiteral("SELECT Número FROM FacturasDetalles WHERE IdFactura = ?"), {cuenta}).Entero();
    c_->Ejecutar(QStringLiteral("INSERT INTO ProductosSeriales (IdFacturaDetalle, IdProducto, Serial) VALUES (?, 10, 'S1')"),
                 {línea});
    c_->Ejecutar(QStringLiteral("INSERT INTO PuntoVentaListaCocina (Número, IdUsuario) VALUES (?, 7)"), {línea});
    // The drink shares the account, so after the deletion there is a line left that must survive
    // and an account that can be paid.
    const long long otra = Agregar(Valor(30), 1);
    ASSERT_EQ(otra, cuenta);
    const auto borrar = [&](long long n) { Llamar(QStringLiteral("BorrarProducto"), {{"@Numero", Valor(n)}}); };
    borrar(línea);
    EXPECT_EQ(Contar(QStringLiteral("FacturasDetalles")), 1);
    // The drink has no recipe, so once the dish's two exits are gone the table must be empty.
    EXPECT_EQ(Contar(QStringLiteral("ProductosOtrasSalidas")), 0);
    EXPECT_EQ(Contar(QStringLiteral("ProductosSeriales")), 0);
    EXPECT_EQ(Contar(QStringLiteral("PuntoVentaListaCocina")), 0);

    EXPECT_TRUE(Rechazo([&] { borrar(línea); }).contains(QStringLiteral("No existe la línea")));
    // 5355 is the drink alone, 4500 plus 19 %. The payment would be refused if the deleted dish
    // were still part of the debt.
    Pagar(cuenta, Valor(5355), Valor(5355));
    const long long queda = Uno(QStringLiteral("SELECT Número FROM FacturasDetalles")).Entero();
    EXPECT_TRUE(Rechazo([&] { borrar(queda); }).contains(QStringLiteral("ya está pagada")));
}

// Splits an account using CantAjuste, the units of each line to move. One line moves in part, one
// whole and one stays, which covers the three things that can happen to a line; the refused calls
// come before and after.
TEST_P(ProcedimientosPuntoVenta, DividirPasaLasCantidadesMarcadasAUnaCuentaNueva) {
    const long long cuenta = Agregar(Valor(10), 1);  // dish: two units, one moves
    Agregar(Valor(30), 1);                           // drink: moves whole
    Agregar(Valor(30), 1);                           // drink: stays
    plataforma::Registros l =
        c_->Consultar(QStringLiteral("SELECT Número FROM FacturasDetalles WHERE IdFactura = ? ORDER BY Número"), {cuenta});
    const long long plato = l.Campo(0).Entero();
    l.MoverSiguiente();
    const long long bebida = l.Campo(0).Entero();
    // The quantity is raised directly, so the recipe exits have to be doubled by hand in the next
    // statement to match two dishes: 0.5 of product 20 and 4 of product 21.
    c_->Ejecutar(QStringLiteral("UPDATE FacturasDetalles SET Cantidad = 2, CantAjuste = 1 WHERE Número = ?"), {plato});
    c_->Ejecutar(QStringLiteral("UPDATE ProductosOtrasSalidas SET Cantidad = Cantidad * 2 WHERE NúmeroVenta = ?"), {plato});
    c_->Ejecutar(QStringLiteral("UPDATE FacturasDetalles SET CantAjuste = 1 WHERE Número = ?"), {bebida});

    const auto dividir = [&](long long f, long long cierre = 1) {
        return Llamar(QStringLiteral("PuntoVenta_DividirFactura"),
                      {{"@IdEmpresa", Valor(1)}, {"@IdFactura", Valor(f)}, {"@IdCuenta", Valor(3)},
                       {"@IdCierre", Valor(cierre)}});
    };
    // Tried first, while the marks are in place, so that the closed day is the one thing wrong;
    // the marks must survive the refusal for the split that follows.
    EXPECT_TRUE(Rechazo([&] { dividir(cuenta, 2); }).contains(QStringLiteral("cerrado")));
    const ResultadoProcedimiento r = dividir(cuenta);
    const long long nueva = r.Salida(QStringLiteral("IdFacturaN")).Entero();
    ASSERT_GT(nueva, cuenta);
    // 32000 + 8 % and 4500 + 19 %.
    EXPECT_EQ(r.Salida(QStringLiteral("Impuesto")).Decimal(), Dec("3415"));
    // The new account holds one dish and one drink: 32000 + 4500 = 36500, with a tax of 2560 + 855
    // = 3415, in all 39915.
    EXPECT_EQ(r.Salida(QStringLiteral("NTotal")).Decimal(), Dec("39915"));

    // The new account has table 0, that is, none. With the table's own number there would be two
    // open accounts for one table.
    EXPECT_EQ(Uno(QStringLiteral("SELECT IdMesa FROM Facturas WHERE IdFactura = ?"), {nueva}).Entero(), 0);
    EXPECT_EQ(Uno(QStringLiteral("SELECT CódigoFactura FROM Facturas WHERE IdFactura = ?"), {nueva}).Texto(), "*");
    // A line split in part keeps its number and the units that stay, while the units that move go
    // to a new line. The drink, which moves whole, keeps its line and just changes account.
    EXPECT_EQ(Uno(QStringLiteral("SELECT Cantidad FROM FacturasDetalles WHERE Número = ?"), {plato}).Decimal(), Dec("1"));
    EXPECT_EQ(Uno(QStringLiteral("SELECT IdFactura FROM FacturasDetalles WHERE Número = ?"), {bebida}).Entero(), nueva);
    // One dish and the unmarked drink stay behind. The marks are cleared everywhere, so a second
    // split cannot move the same units again.
    EXPECT_EQ(Contar(QStringLiteral("FacturasDetalles"), QStringLiteral("IdFactura = ?"), {cuenta}), 2);
    EXPECT_EQ(Contar(QStringLiteral("FacturasDetalles"), QStringLiteral("CantAjuste <> 0")), 0);
    // The dish's recipe exits are shared half and half between the two lines.
    EXPECT_EQ(Uno(QStringLiteral("SELECT SUM(Cantidad) FROM ProductosOtrasSalidas WHERE NúmeroVenta = ?"), {plato}).Decimal(),
              Dec("2.25"));
    // The exits were 0.5 + 4 = 4.5, and half of that is 2.25. They are found by document here, so
    // this also proves that the moved exits name the new account; the drink adds none.
    EXPECT_EQ(Uno(QStringLiteral("SELECT SUM(Cantidad) FROM ProductosOtrasSalidas WHERE NúmeroDocumento = ?"),
                  {QString::number(nueva)})
                  .Decimal(),
              Dec("2.25"));

    // The marks were used up by the first split, so repeating the call finds nothing to move and
    // must not create an empty account.
    EXPECT_TRUE(Rechazo([&] { dividir(cuenta); }).contains(QStringLiteral("Indique las cantidades")));
    // One dish is left on the line, so asking for five must be refused and not cut down to one.
    c_->Ejecutar(QStringLiteral("UPDATE FacturasDetalles SET CantAjuste = 5 WHERE Número = ?"), {plato});
    EXPECT_TRUE(Rechazo([&] { dividir(cuenta); }).contains(QStringLiteral("no se le pueden pasar 5")));
}

// Runs a cash day from its opening float to its close and checks the totals stored then.
// Afterwards neither the opening nor the close may run again on that day.
TEST_P(ProcedimientosPuntoVenta, ElDiaDeCajaRegistraSuBaseYCierraUnaSolaVez) {
    const auto inicio = [&](long long d) {
        Llamar(QStringLiteral("PuntoVenta_AjusteCajaInicioDia"), {{"@IdCierre", Valor(d)}});
    };
    const auto fin = [&](long long d) { Llamar(QStringLiteral("PuntoVenta_AjusteCajaInicioFin"), {{"@IdCierre", Valor(d)}}); };
    c_->Ejecutar(QStringLiteral("UPDATE CierreDiarioCaja SET SaldoInicial = 100000 WHERE IdCierre = 1"));
    inicio(1);
    // The float may be corrected while the day is open. The second call must replace the first,
    // leaving 120000; adding them would give 220000.
    c_->Ejecutar(QStringLiteral("UPDATE CierreDiarioCaja SET SaldoInicial = 120000 WHERE IdCierre = 1"));
    inicio(1);
    EXPECT_EQ(Uno(QStringLiteral("SELECT BaseRegistrada FROM CierreDiarioCaja WHERE IdCierre = 1")).Decimal(), Dec("120000"));
    EXPECT_EQ(Uno(QStringLiteral("SELECT TotalEfectivo FROM CierreDiarioCaja WHERE IdCierre = 1")).Decimal(), Dec("120000"));

    const long long contado = Agregar(Valor(10), 1);  // 32000 + 8 %
    Pagar(contado, Valor(34560), Valor(50000));
    // A sale paid in part: 1000 of 5355 is cash and the other 4355 must appear as credit, yet the
    // account counts among the paid ones.
    const long long abono = Agregar(Valor(30), 2);  // 4500 + 19 %, 1000 paid
    Pagar(abono, Valor(5355), Valor(1000));
    Agregar(Valor(30), 3);  // still open
    fin(1);
    plataforma::Registros d = c_->Consultar(
        QStringLiteral("SELECT IdEstado, VentasEfectivo, VentasTotales, VentasCrédito, FacturasPagadas, "
                       "FacturasPendientes, TotalEfectivo, FechaHoraCierre FROM CierreDiarioCaja WHERE IdCierre = 1"));
    EXPECT_EQ(d.Campo(0).Entero(), 1);
    // Cash is 34560 + 1000 = 35560. The 50000 handed over for the first account does not count,
    // since the rest is change.
    EXPECT_EQ(d.Campo(1).Decimal(), Dec("35560"));
    // Sales are 34560 + 5355 = 39915, and the open account of table 3 is left out of them; it
    // appears as the one pending.
    EXPECT_EQ(d.Campo(2).Decimal(), Dec("39915"));
    EXPECT_EQ(d.Campo(3).Decimal(), Dec("4355"));
    EXPECT_EQ(d.Campo(4).Entero(), 2);
    EXPECT_EQ(d.Campo(5).Entero(), 1);
    // The cash expected in the drawer is the float plus the cash sales, 120000 + 35560.
    EXPECT_EQ(d.Campo(6).Decimal(), Dec("155560"));
    EXPECT_FALSE(d.Campo(7).EsNulo());

    EXPECT_TRUE(Rechazo([&] { fin(1); }).contains(QStringLiteral("ya está cerrado")));
    EXPECT_TRUE(Rechazo([&] { inicio(1); }).contains(QStringLiteral("ya está cerrado")));
    EXPECT_TRUE(Rechazo([&] { inicio(99); }).contains(QStringLiteral("No existe el día de caja 99")));
    // A third, open day is needed for the negative float, because day 1 would already be refused
    // for being closed.
    c_->Ejecutar(QStringLiteral("INSERT INTO CierreDiarioCaja (IdCierre, IdUsuario, SaldoInicial) VALUES (3, 7, -5)"));
    EXPECT_TRUE(Rechazo([&] { inicio(3); }).contains(QStringLiteral("negativa")));
}

// On a server, opening the day brings the statistics of the till's tables that
// have grown up to date: the plans of the evening are made from them.
TEST_P(ProcedimientosPuntoVenta, AbrirElDiaAnalizaLasTablasQueCrecieron) {
    if (c_->motor() != plataforma::Motor::PostgreSQL) GTEST_SKIP() << "SQLite keeps no statistics of its own";
    // The rows are inserted in bulk with plain SQL so that the table grows without the procedures,
    // which leaves its statistics behind its real size.
    c_->Ejecutar(QStringLiteral("INSERT INTO Facturas (Numeración, CódigoFactura, IdEmpresa, IdCierre, SwRegistrar) "
                                "SELECT 'FA' || i, i::text, 1, 1, 1 FROM generate_series(1, 3000) AS i"));
    // reltuples is the row count that PostgreSQL's planner works from. It changes with ANALYZE or
    // VACUUM and not with each insert, so it tells whether the opening analysed the table. The
    // name is in lower case because PostgreSQL folds unquoted names.
    const auto filas = [&] {
        return Uno(QStringLiteral("SELECT reltuples FROM pg_class WHERE oid = 'facturas'::regclass")).Decimal();
    };
    ASSERT_LT(filas(), Decimal(3000));  // as autovacuum has not come round to it yet
    c_->Consultar(QStringLiteral("SELECT pg_stat_force_next_flush()"));  // the inserts counted in the statistics
    Llamar(QStringLiteral("PuntoVenta_AjusteCajaInicioDia"), {{"@IdCierre", Valor(1)}});
    EXPECT_GE(filas(), Decimal(3000));
}

// A new database's first day opens on tables that were never analysed, however
// few rows they hold: their statistics are made then, so that the first
// evening's plans are made from them as the later evenings' are.
TEST_P(ProcedimientosPuntoVenta, AbrirElPrimerDíaAnalizaLasTablasNuncaAnalizadas) {
    if (c_->motor() != plataforma::Motor::PostgreSQL) GTEST_SKIP() << "SQLite keeps no statistics of its own";
    auto nueva = pruebas::BaseConEsquema(GetParam());  // the shared one has opened its days already
    Preparar(*nueva);
    // Counts those of the listed tables that have been analysed neither by command nor by
    // autovacuum. The opening must bring this to 0, the small and empty tables included.
    const auto sinAnalizar = [&] {
        return nueva->Consultar(QStringLiteral("SELECT count(*) FROM pg_stat_user_tables WHERE schemaname = current_schema() AND "
                                  "relname IN ('facturas', 'facturasdetalles', 'reciboscaja', 'reciboscajadetalle', "
                                  "'asientoscontables', 'asientoscontablesdetalles', 'consecutivosdocumentos', "
                                  "'numeracióndocumentos') AND last_analyze IS NULL AND last_autoanalyze IS NULL"))
            .Campo(0)
            .Entero();
    };
    // Without this the test could pass on a database that was already analysed, proving nothing
    // about the opening.
    ASSERT_GT(sinAnalizar(), 0);
    nueva->LlamarProcedimiento(QStringLiteral("PuntoVenta_AjusteCajaInicioDia"), {{"@IdCierre", Valor(1)}});
    EXPECT_EQ(sinAnalizar(), 0);
}

// Workstations at once. Each worker has its own connection, as a workstation.
TEST_P(ProcedimientosPuntoVenta, OchoPuestosPaganSusCuentasSinRepetirNiSaltarNumeros) {
    constexpr int kPuestos = 8, kCuentas = 25;
    c_->Ejecutar(QStringLiteral("INSERT INTO FacturasResoluciones (IdEmpresa, SwActiva, SwFactura, CodigoInicio) "
                                "VALUES (1, 1, 1, 1)"));
    std::vector<std::vector<long long>> cuentas(kPuestos);
    // The accounts are committed together before the threads start, so that every connection sees
    // them all from its first call.
    plataforma::EnTransacción(*c_, [&] {
        for (int p = 0; p < kPuestos; ++p)
            for (int n = 0; n < kCuentas; ++n) {
                cuentas[std::size_t(p)].push_back(
                    c_->InsertarDevolviendoId(QStringLiteral("INSERT INTO Facturas (Numeración, CódigoFactura, IdEmpresa, "
                                                             "IdCierre) VALUES ('*', '*', 1, 1)"),
                                              {}, QStringLiteral("IdFactura"))
                        .Entero());
                // One untaxed line of 1,000: what each payment settles.
                c_->Ejecutar(QStringLiteral("INSERT INTO FacturasDetalles (IdFactura, IdProducto, Cantidad, IdEmpaque, "
                                            "PrecioUnidad) VALUES (?, 30, 1, 70, 1000)"),
                             {cuentas[std::size_t(p)].back()});
            }
    });
    // The connections are opened here, one after another, so that the threads begin with the
    // payments and meet on the same rows.
    std::vector<std::shared_ptr<Conexión>> conexiones;
    for (int p = 0; p < kPuestos; ++p) conexiones.push_back(OtraConexión(*c_));
    std::atomic<int> fallidas{0};
    std::vector<std::thread> hilos;
    for (int p = 0; p < kPuestos; ++p)
        hilos.emplace_back([&, p] {
            // A worker pays its own account and then tries one of its neighbour's, chosen by f %
            // 25. When its 25 ids are consecutive they give 25 different remainders, so it tries
            // each of the neighbour's accounts once and in another order.
            for (long long f : cuentas[std::size_t(p)]) {
                try {
                    // Every account is also tried by the next worker: one of the two wins.
                    for (long long cuál : {f, cuentas[std::size_t((p + 1) % kPuestos)][std::size_t(f % kCuentas)]}) {
                        try {
                            conexiones[std::size_t(p)]->LlamarProcedimiento(
                                QStringLiteral("PuntoVenta_Pago"),
                                {{"@IdEmpresa", Valor(1)}, {"@IdFactura", Valor(cuál)}, {"@ValorPago", Valor(1000)},
                                 {"@ValorPagado", Valor(1000)}, {"@IdCuenta", Valor(3)}, {"@IdUsuario", Valor(7)},
                                 {"@IdCierre", Valor(1)}, {"@IdResolucion", Valor(0)}});
                        } catch (const ErrorBaseDatos& e) {
                            // Losing the race for an account is the expected refusal. Another
                            // error, such as a lock that was not waited for, goes on to the outer
                            // handler and fails the test.
                            if (!e.Mensaje().contains(QStringLiteral("ya está pagada"))) throw;
                        }
                    }
                } catch (const ErrorBaseDatos& e) {
                    ++fallidas;
                    ADD_FAILURE() << e.Mensaje().toStdString();
                }
            }
        });
    // The threads use the vectors above by reference, so they must end before the results are read
    // or those vectors are destroyed.
    for (std::thread& h : hilos) h.join();
    EXPECT_EQ(fallidas.load(), 0);

    QSet<long long> números;
    plataforma::Registros r = c_->Consultar(QStringLiteral("SELECT CódigoFactura, SwRegistrar FROM Facturas"));
    for (; !r.Fin(); r.MoverSiguiente()) {
        // An account left without a number still has '*', which converts to 0 and so would leave
        // one of the numbers below missing.
        números.insert(r.Campo(0).TextoInvariante().toLongLong());
        EXPECT_EQ(r.Campo(1).Entero(), 1);
    }
    // 200 different numbers among 200 accounts means no repeats, and the loop that follows asks
    // for each from 1 to 200, which rules out gaps.
    EXPECT_EQ(números.size(), kPuestos * kCuentas);
    for (long long n = 1; n <= kPuestos * kCuentas; ++n) EXPECT_TRUE(números.contains(n)) << n;
    // One receipt line per account: none was paid twice.
    EXPECT_EQ(Contar(QStringLiteral("Reciboscajadetalle")), kPuestos * kCuentas);
    // The line count alone would also fit an account paid twice and another not at all; distinct
    // accounts, and distinct receipt numbers in the next check, exclude that.
    EXPECT_EQ(Uno(QStringLiteral("SELECT count(DISTINCT IdFactura) FROM Reciboscajadetalle")).Entero(), kPuestos * kCuentas);
    EXPECT_EQ(Uno(QStringLiteral("SELECT count(DISTINCT CódigoPago) FROM RecibosCaja")).Entero(), kPuestos * kCuentas);
}

// Both workers walk the same free tables in the same order, so they often meet at the moment when
// neither finds an account yet. One must open it and the other must join it, without an error for
// either.
TEST_P(ProcedimientosPuntoVenta, DosPuestosQueAgreganElPrimerPlatoAUnaMesaLibreAbrenUnaSolaCuenta) {
    constexpr int kMesas = 30;
    std::vector<std::shared_ptr<Conexión>> conexiones = {OtraConexión(*c_), OtraConexión(*c_)};
    std::atomic<int> fallidas{0};
    std::vector<std::thread> hilos;
    for (std::size_t p = 0; p < 2; ++p)
        hilos.emplace_back([&, p] {
            for (int mesa = 1; mesa <= kMesas; ++mesa) try {
                    // Client, note and add-ons are left out of this call, which therefore also
                    // relies on the procedure accepting their absence.
                    conexiones[p]->LlamarProcedimiento(
                        QStringLiteral("AgregarProductoRestaurante"),
                        {{"@IdProducto", Valor(30)}, {"@IdMesa", Valor(mesa)}, {"@IdUsuario", Valor(7)},
                         {"@IdCierre", Valor(1)}});
                } catch (const ErrorBaseDatos&) {
                    ++fallidas;
                }
        });
    for (std::thread& h : hilos) h.join();
    EXPECT_EQ(fallidas.load(), 0);
    EXPECT_EQ(Contar(QStringLiteral("Facturas")), kMesas);
    EXPECT_EQ(Uno(QStringLiteral("SELECT count(DISTINCT IdMesa) FROM Facturas")).Entero(), kMesas);
    // Each worker added one drink to each table, so 30 tables must hold 60 lines. Fewer would mean
    // that an addition was lost while the two met.
    EXPECT_EQ(Contar(QStringLiteral("FacturasDetalles")), 2 * kMesas);
    // The join drops lines whose account does not exist, so an equal count proves that no line was
    // left hanging from an account that was undone.
    EXPECT_EQ(Uno(QStringLiteral("SELECT count(*) FROM FacturasDetalles d JOIN Facturas f ON f.IdFactura = d.IdFactura")).Entero(),
              2 * kMesas);
}

INSTANCIAR_EN_AMBOS_MOTORES(Motores, ProcedimientosPuntoVenta);

}  // namespace
