// The point of sale's procedures post what they write, on both engines: the
// payment its invoice and receipt (cash to the cash account, cards to theirs,
// credit to the customer), the pre-bill the invoice it numbers, and every later
// change of a numbered account; each entry's amounts as the document's, and a
// posting refused refuses the call, leaving the account unpaid and unnumbered.
#include "basedatos/basedatos.h"
#include "basedatos/documentos/contabilizacion.h"
#include "basedatos/puntoventa/procedimientos_puntoventa.h"
#include "deudas_libro.h"
#include "plataforma/procedimientos.h"
#include "plataforma/viajes_servidor.h"
#include "puntoventa_contable.h"
#include "soporte/bases_prueba.h"

#include <map>
#include <optional>

namespace {

using plataforma::Conexión;
using plataforma::Decimal;
using plataforma::ErrorBaseDatos;
using plataforma::Registros;
using plataforma::Valor;
using plataforma::Valores;
using pruebas_puntoventa::kCuentaEfectivo;
using pruebas_puntoventa::kCuentaTarjeta;
using pruebas_puntoventa::Movimientos;

Decimal Dec(const char* t) { return *Decimal::Leer(QString::fromLatin1(t)); }

std::shared_ptr<Conexión> OtraConexión(Conexión& c) {
    if (c.motor() == plataforma::Motor::SQLite) return plataforma::AbrirSQLite(c.NombreBaseDatos(), false);
    return plataforma::AbrirPostgreSQL(pruebas::DatosPostgreSQL(c.NombreBaseDatos()));
}

std::shared_ptr<Conexión> Base(pruebas::MotorPrueba motor) {
    static std::map<pruebas::MotorPrueba, std::shared_ptr<Conexión>> bases;
    auto it = bases.find(motor);
    if (it != bases.end()) return it->second;
    return bases[motor] = pruebas::BaseConEsquema(motor);
}

constexpr long long kCliente = 40;

// Company 1 charging taxes with the accounts a new company gets, cashier 7,
// cash day 1 open, an invoice resolution; a dish with the 8 % consumption tax
// (10), a drink with 19 % VAT (30); a registered customer (40).
void Preparar(Conexión& c) {
    for (const char* t : {"FacturasDetalles", "Facturas", "Productos", "ProductoDetalle", "ProductosOtrasSalidas",
                          "PuntoVentaListaCocina", "CierreDiarioCaja", "RecibosCaja", "Reciboscajadetalle",
                          "ConsecutivosDocumentos", "NumeraciónDocumentos", "FacturasResoluciones", "Usuarios",
                          "EmpresasContables", "NotasDebito", "NotasCrédito", "Compras"})
        c.Ejecutar(QStringLiteral("DELETE FROM ") + QString::fromUtf8(t));
    c.Ejecutar(QStringLiteral("DELETE FROM Contactos WHERE IdContacto = ?"), {kCliente});
    c.Ejecutar(QStringLiteral("INSERT INTO EmpresasContables (IdEmpresa, Nombre, FacturarIVA, CifrasDocumentos) "
                              "VALUES (1, 'Pruebas', 1, 4)"));
    c.Ejecutar(QStringLiteral("INSERT INTO Usuarios (IdUsuario, Login, IdEmpresa) VALUES (7, 'cajero', 1)"));
    c.Ejecutar(QStringLiteral("INSERT INTO Contactos (IdContacto, Nombres, PrimerApellido) VALUES (?, 'Ana', 'Ríos')"),
               {kCliente});
    const QString producto = QStringLiteral(
        "INSERT INTO Productos (IdProducto, CódigoProducto, PrecioVenta, PrecioCosto, IvaPorcentaje, ICO, IdEmpaque) "
        "VALUES (?, ?, ?, ?, ?, ?, 70)");
    c.Ejecutar(producto, {10, "101", Dec("32000"), Dec("14000"), Dec("0"), Dec("0.08")});
    c.Ejecutar(producto, {30, "202", Dec("4500"), Dec("2200"), Dec("0.19"), Dec("0")});
    c.Ejecutar(QStringLiteral("INSERT INTO CierreDiarioCaja (IdCierre, IdUsuario, IdEstado) VALUES (1, 7, 0)"));
    c.Ejecutar(QStringLiteral("INSERT INTO FacturasResoluciones (IdEmpresa, SwActiva, SwFactura, CodigoInicio) "
                              "VALUES (1, 1, 1, 1)"));
    pruebas_puntoventa::PrepararCuentas(c, 1);
}

class ConBase : public ::testing::TestWithParam<pruebas::MotorPrueba> {
protected:
    std::shared_ptr<Conexión> c_;
};

// Every test ends with the debts equal to the ledger.
class ContabilidadPuntoVenta : public pruebas_deudas::AlTerminarDeudasIgualAlLibro<ConBase> {
protected:
    void SetUp() override {
        c_ = Base(GetParam());
        SALTAR_SIN_MOTOR(c_);
        Preparar(*c_);
    }

    long long Agregar(long long producto, long long mesa) {
        return c_
            ->LlamarProcedimiento(QStringLiteral("AgregarProductoRestaurante"),
                                  {{"@IdProducto", Valor(producto)},
                                   {"@IdCliente", Valor(0)},
                                   {"@CantCliente", Valor(2)},
                                   {"@IdMesa", Valor(mesa)},
                                   {"@IdUsuario", Valor(7)},
                                   {"@IdCierre", Valor(1)}})
            .Salida(QStringLiteral("IdFactura"))
            .Entero();
    }
    long long Pagar(long long factura, const Decimal& aPagar, const Decimal& pagado, long long cuenta) {
        return c_
            ->LlamarProcedimiento(QStringLiteral("PuntoVenta_Pago"), {{"@IdEmpresa", Valor(1)},
                                                                      {"@IdFactura", Valor(factura)},
                                                                      {"@ValorPago", Valor(aPagar)},
                                                                      {"@ValorPagado", Valor(pagado)},
                                                                      {"@IdCuenta", Valor(cuenta)},
                                                                      {"@IdUsuario", Valor(7)},
                                                                      {"@IdCierre", Valor(1)},
                                                                      {"@IdResolucion", Valor(0)}})
            .Salida(QStringLiteral("IdRecibo"))
            .Entero();
    }
    QString Precuenta(long long factura) {
        return c_
            ->LlamarProcedimiento(QStringLiteral("FacturaGenerarCodigo"),
                                  {{"@IdEmpresa", Valor(1)}, {"@IdFactura", Valor(factura)}, {"@IdResolucion", Valor(0)}})
            .Salida(QStringLiteral("Codigo"))
            .Texto();
    }
    Valor Uno(const QString& sql, const Valores& v = {}) {
        Registros r = c_->Consultar(sql, v);
        return r.Fin() ? Valor() : r.Campo(0);
    }
    Decimal Debe(long long factura) {
        return Uno(QStringLiteral("SELECT Debe FROM FacturasConsulta WHERE IdFactura = ?"), {factura}).Decimal();
    }
    // What a payment of `f` writes: its receipts, numbers, entries and counters,
    // and the invoice's code, number and state.
    QString HuellaPago(long long f) {
        QStringList r;
        for (const char* t : {"RecibosCaja", "Reciboscajadetalle", "NumeraciónDocumentos", "AsientosContables",
                              "AsientosContablesDetalles"})
            r << Uno(QStringLiteral("SELECT count(*) FROM ") + QString::fromUtf8(t)).Texto();
        r << Uno(QStringLiteral("SELECT COALESCE(SUM(Ultimo), 0) FROM ConsecutivosDocumentos")).Texto();
        r << Uno(QStringLiteral("SELECT CódigoFactura || '/' || Numeración || '/' || SwRegistrar FROM Facturas "
                                "WHERE IdFactura = ?"),
                 {f})
                 .Texto();
        return r.join(u',');
    }

    // The invoice's entry against what the invoice says it is worth: sales less
    // the global discount, VAT, consumption tax and tip credited, the customer
    // debited with the whole; one entry, with the invoice's code and date.
    void ComprobarFactura(long long f) {
        SCOPED_TRACE("factura " + std::to_string(f));
        Registros q = c_->Consultar(QStringLiteral("SELECT SubTotal, DescuentoGlobal, Impuesto, ValorICO, ValorPropina, "
                                                   "NetoFactura, IdCliente, CódigoFactura, FechaFactura FROM "
                                                   "FacturasConsulta WHERE IdFactura = ?"),
                                    {f});
        ASSERT_FALSE(q.Fin());
        const long long cliente = q.Campo(6).Entero();
        Movimientos esperado{{{"413595", cliente}, -(q.Campo(0).Decimal() - q.Campo(1).Decimal())},
                             {{"240805", cliente}, -q.Campo(2).Decimal()},
                             {{"249505", cliente}, -q.Campo(3).Decimal()},
                             {{"281505", cliente}, -q.Campo(4).Decimal()},
                             {{"130505", cliente}, q.Campo(5).Decimal()}};
        for (auto it = esperado.begin(); it != esperado.end();)
            it = it->second == Decimal() ? esperado.erase(it) : std::next(it);
        EXPECT_EQ(pruebas_puntoventa::LeerAsiento(*c_, 1, f), esperado);
        const auto k = pruebas_puntoventa::LeerCabeceraAsiento(*c_, 1, f);
        EXPECT_EQ(k.cuántos, 1);
        EXPECT_EQ(k.código, q.Campo(7).Texto());
        EXPECT_EQ(k.observación, "Factura de venta " + q.Campo(7).Texto());
        EXPECT_EQ(k.fecha, q.Campo(8).Fecha());
    }

    // Each receipt of the invoice against itself: the money on its payment
    // account's own ledger account, the customer credited as much.
    void ComprobarRecibos(long long f) {
        Registros r = c_->Consultar(QStringLiteral("SELECT r.IdPago, t.CuentaCaja, d.Valor, r.CódigoRecibo, r.FechaPago, "
                                                   "(SELECT IdCliente FROM Facturas WHERE IdFactura = ?) FROM RecibosCaja r "
                                                   "JOIN Reciboscajadetalle d ON d.IdPago = r.IdPago "
                                                   "JOIN TablaCuentas t ON t.IdCuenta = r.IdCuenta WHERE d.IdFactura = ?"),
                                    {f, f});
        for (; !r.Fin(); r.MoverSiguiente()) {
            const long long recibo = r.Campo(0).Entero(), cliente = r.Campo(5).Entero();
            SCOPED_TRACE("recibo " + std::to_string(recibo));
            const Movimientos esperado{{{r.Campo(1).Texto(), cliente}, r.Campo(2).Decimal()},
                                       {{"130505", cliente}, -r.Campo(2).Decimal()}};
            EXPECT_EQ(pruebas_puntoventa::LeerAsiento(*c_, 3, recibo), esperado);
            const auto k = pruebas_puntoventa::LeerCabeceraAsiento(*c_, 3, recibo);
            EXPECT_EQ(k.cuántos, 1);
            EXPECT_EQ(k.código, r.Campo(3).Texto());
            EXPECT_EQ(k.observación, "Recibo de caja " + r.Campo(3).Texto());
            EXPECT_EQ(k.fecha, r.Campo(4).Fecha());
        }
    }

    // What the ledger holds on a money account (debits less credits).
    Decimal EnCuenta(const char* cuenta) {
        return Uno(QStringLiteral("SELECT COALESCE(SUM(Débito - Crédito), 0) FROM AsientosContablesDetalles "
                                  "WHERE IdPuc = ?"),
                   {QString::fromLatin1(cuenta)})
            .Decimal();
    }
};

enum class Modo { Exacto, ConVuelto, Crédito, Parcial, AbonoConTarjetaYRestoEnEfectivo };

// A deposit as the till takes it: the account numbered (pre-bill), a receipt of
// part of it into the card account, posted by the back office's procedure.
void AbonoConTarjeta(Conexión& c, long long f, const QString& código, const Decimal& debe, const Decimal& valor) {
    plataforma::EnTransacción(c, [&] {
        const long long recibo =
            c.InsertarDevolviendoId(QStringLiteral("INSERT INTO RecibosCaja (CódigoPago, CódigoRecibo, IdCliente, IdCuenta, "
                                                   "IdEmpresa, IdUsuario, IdCierre, FechaPago) VALUES "
                                                   "('RC0100000900', '0900', (SELECT IdCliente FROM Facturas WHERE "
                                                   "IdFactura = ?), ?, 1, 7, 1, ?)"),
                                    {f, kCuentaTarjeta, QDate::currentDate()}, QStringLiteral("IdPago"))
                .Entero();
        c.Ejecutar(QStringLiteral("INSERT INTO Reciboscajadetalle (IdPago, IdFactura, Debe, Valor, Concepto, PUC) "
                                  "VALUES (?, ?, ?, ?, ?, '000000')"),
                   {recibo, f, debe, valor, QStringLiteral("Abono cuenta # ") + código});
        c.LlamarProcedimiento(QStringLiteral("ActualizarReciboCaja"), {{"Id", Valor(recibo)}});
    });
}

TEST_P(ContabilidadPuntoVenta, ElPagoContabilizaLaFacturaYSuReciboEnLaCuentaDeSuMedio) {
    const struct {
        const char* qué;
        Modo modo;
        long long cuenta;
        const char* propina;
        const char* descuento;
        bool cliente;
        const char* efectivo;  // what reaches each money account
        const char* tarjeta;
    } casos[] = {
        {"efectivo exacto", Modo::Exacto, kCuentaEfectivo, "0", "0", false, "39915", "0"},
        {"efectivo con vuelto, propina y descuento", Modo::ConVuelto, kCuentaEfectivo, "3456", "2000", false, "41371", "0"},
        {"tarjeta con propina", Modo::Exacto, kCuentaTarjeta, "3456", "0", false, "0", "43371"},
        {"crédito a un cliente", Modo::Crédito, kCuentaEfectivo, "0", "1500", true, "0", "0"},
        {"abono parcial en tarjeta", Modo::Parcial, kCuentaTarjeta, "0", "0", true, "0", "20000"},
        {"parte tarjeta, parte efectivo", Modo::AbonoConTarjetaYRestoEnEfectivo, kCuentaEfectivo, "2000", "0", false,
         "21915", "20000"},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.qué);
        Preparar(*c_);
        const long long f = Agregar(10, 1);
        Agregar(30, 1);
        c_->Ejecutar(QStringLiteral("UPDATE Facturas SET ValorPropina = ?, DescuentoGlobal = ? WHERE IdFactura = ?"),
                     {Dec(k.propina), Dec(k.descuento), f});
        if (k.cliente) c_->Ejecutar(QStringLiteral("UPDATE Facturas SET IdCliente = ? WHERE IdFactura = ?"), {kCliente, f});
        const Decimal debe = Debe(f);
        switch (k.modo) {
        case Modo::Exacto: Pagar(f, debe, debe, k.cuenta); break;
        case Modo::ConVuelto: Pagar(f, debe, debe + Dec("10000"), k.cuenta); break;
        case Modo::Crédito: EXPECT_EQ(Pagar(f, Decimal(), Decimal(), k.cuenta), 0); break;
        case Modo::Parcial: Pagar(f, debe, Dec("20000"), k.cuenta); break;
        case Modo::AbonoConTarjetaYRestoEnEfectivo:
            AbonoConTarjeta(*c_, f, Precuenta(f), debe, Dec("20000"));
            Pagar(f, Debe(f), Debe(f), k.cuenta);
            break;
        }
        EXPECT_EQ(Uno(QStringLiteral("SELECT SwRegistrar FROM Facturas WHERE IdFactura = ?"), {f}).Entero(), 1);
        ComprobarFactura(f);
        ComprobarRecibos(f);
        EXPECT_EQ(EnCuenta("110505"), Dec(k.efectivo));
        EXPECT_EQ(EnCuenta("111005"), Dec(k.tarjeta));
        // What the customer still owes is on its account in the ledger.
        EXPECT_EQ(Uno(QStringLiteral("SELECT COALESCE(SUM(d.Débito - d.Crédito), 0) FROM AsientosContablesDetalles d "
                                     "WHERE d.IdPuc = '130505' AND d.IdContacto = ?"),
                      {k.cliente ? kCliente : 0})
                      .Decimal(),
                  Debe(f));
        EXPECT_DEUDAS_IGUAL_AL_LIBRO(*c_);
    }
}

// A pre-bill numbers the account and posts it; a dish added, a line deleted and
// part of it split off post it again for what it is worth; the new account is
// posted when it is paid; an account cancelled whole is void and its entry goes.
TEST_P(ContabilidadPuntoVenta, UnaCuentaNumeradaSeContabilizaDeNuevoConCadaCambio) {
    const long long f = Agregar(10, 1);
    Agregar(10, 1);
    Agregar(30, 1);
    EXPECT_EQ(pruebas_puntoventa::LeerCabeceraAsiento(*c_, 1, f).cuántos, 0);  // open and unnumbered: no entry
    Precuenta(f);
    ComprobarFactura(f);
    EXPECT_DEUDAS_IGUAL_AL_LIBRO(*c_);

    Agregar(30, 1);
    ComprobarFactura(f);
    const long long última =
        Uno(QStringLiteral("SELECT MAX(Número) FROM FacturasDetalles WHERE IdFactura = ?"), {f}).Entero();
    c_->LlamarProcedimiento(QStringLiteral("BorrarProducto"), {{"@Numero", Valor(última)}});
    ComprobarFactura(f);
    EXPECT_DEUDAS_IGUAL_AL_LIBRO(*c_);

    // One dish and the drink go to a new account.
    c_->Ejecutar(QStringLiteral("UPDATE FacturasDetalles SET CantAjuste = 1 WHERE Número IN (SELECT MIN(Número) FROM "
                                "FacturasDetalles WHERE IdFactura = ? GROUP BY IdProducto)"),
                 {f});
    const long long nueva = c_->LlamarProcedimiento(QStringLiteral("PuntoVenta_DividirFactura"),
                                                    {{"@IdEmpresa", Valor(1)}, {"@IdFactura", Valor(f)},
                                                     {"@IdCuenta", Valor(kCuentaEfectivo)}, {"@IdCierre", Valor(1)}})
                                .Salida(QStringLiteral("IdFacturaN"))
                                .Entero();
    EXPECT_EQ(Debe(f), Dec("34560"));
    ComprobarFactura(f);
    EXPECT_EQ(pruebas_puntoventa::LeerCabeceraAsiento(*c_, 1, nueva).cuántos, 0);
    EXPECT_DEUDAS_IGUAL_AL_LIBRO(*c_);
    Pagar(nueva, Debe(nueva), Debe(nueva), kCuentaEfectivo);
    Pagar(f, Debe(f), Debe(f), kCuentaTarjeta);
    for (long long x : {f, nueva}) {
        ComprobarFactura(x);
        ComprobarRecibos(x);
    }
    EXPECT_EQ(EnCuenta("110505"), Dec("39915"));
    EXPECT_EQ(EnCuenta("111005"), Dec("34560"));
    EXPECT_EQ(EnCuenta("130505"), Decimal());

    // Another table's pre-bill, then cancelled whole: void, with no entry.
    const long long otra = Agregar(30, 2);
    Precuenta(otra);
    ComprobarFactura(otra);
    c_->LlamarProcedimiento(QStringLiteral("BorrarPedidoActual"), {{"@IdMesa", Valor(2)}});
    EXPECT_EQ(Uno(QStringLiteral("SELECT IdEstado FROM Facturas WHERE IdFactura = ?"), {otra}).Entero(), 2);
    EXPECT_EQ(pruebas_puntoventa::LeerCabeceraAsiento(*c_, 1, otra).cuántos, 0);
}

// A company with no accounting configuration at all (one added to the
// database without it) gets the chart a new company starts with at its first
// posting: its till's payment goes through, posted to those accounts.
TEST_P(ContabilidadPuntoVenta, UnaEmpresaSinConfiguraciónContableRecibeLaPredeterminada) {
    const long long f = Agregar(10, 1);
    Agregar(30, 1);
    c_->Ejecutar(QStringLiteral("DELETE FROM ConfCuentasContables WHERE IdEmpresa = 1"));
    Pagar(f, Debe(f), Debe(f), kCuentaEfectivo);
    EXPECT_EQ(Uno(QStringLiteral("SELECT COUNT(*) FROM ConfCuentasContables WHERE IdEmpresa = 1 AND COALESCE(IdCuenta, 0) = 0"))
                  .Entero(),
              static_cast<long long>(basedatos::CuentasPredeterminadas().size()));
    ComprobarFactura(f);
    ComprobarRecibos(f);
}

// A posting that cannot be made (the company has no sales account) refuses the
// payment and the pre-bill with the reason: nothing is numbered or written, and
// once the account is configured the payment takes the first number.
TEST_P(ContabilidadPuntoVenta, UnaContabilizacionFallidaRechazaElPagoSinNumerarNada) {
    const long long f = Agregar(10, 1);
    Agregar(30, 1);
    c_->Ejecutar(QStringLiteral("DELETE FROM ConfCuentasContables WHERE Concepto = 'Ingresos'"));
    const auto huella = [&] { return HuellaPago(f); };
    const QString antes = huella();
    EXPECT_TRUE(antes.endsWith(QStringLiteral("*/*/0"))) << antes.toStdString();
    const std::function<void()> llamadas[] = {[&] { Pagar(f, Debe(f), Debe(f), kCuentaEfectivo); },
                                              [&] { Pagar(f, Decimal(), Decimal(), kCuentaEfectivo); },
                                              [&] { Precuenta(f); }};
    for (const auto& llamada : llamadas) {
        try {
            llamada();
            ADD_FAILURE() << "la llamada no fue rechazada";
        } catch (const ErrorBaseDatos& e) {
            EXPECT_TRUE(e.Mensaje().contains(QStringLiteral("No se pudo contabilizar la factura")) &&
                        e.Mensaje().contains(QStringLiteral("Falta la cuenta contable \"Ingresos\"")))
                << e.Mensaje().toStdString();
        }
        EXPECT_EQ(huella(), antes);
    }
    basedatos::CargarCuentasPredeterminadas(*c_, 1);
    Pagar(f, Debe(f), Debe(f), kCuentaEfectivo);
    EXPECT_EQ(Uno(QStringLiteral("SELECT CódigoFactura FROM Facturas WHERE IdFactura = ?"), {f}).Texto(), "1");
    ComprobarFactura(f);
    ComprobarRecibos(f);
}

// An entry the server refuses as it is written, sent in the trip that takes
// the numbers and commits: the payment is refused naming the document whose
// posting failed, and nothing of it stays (the other document's entry sent in
// the same trip, the receipt, the numbers, the counters). Once the server
// takes it, the payment takes the first number.
TEST_P(ContabilidadPuntoVenta, UnAsientoRechazadoPorElServidorNoDejaNadaDelPago) {
    if (c_->motor() != plataforma::Motor::PostgreSQL) GTEST_SKIP() << "SQLite writes each entry on its own";
    c_->EjecutarGuion(QStringLiteral(
        "CREATE FUNCTION prueba_libro_cerrado() RETURNS trigger AS $$ BEGIN "
        "IF NEW.TipoDocumento = CAST(current_setting('prueba.tipo') AS integer) THEN "
        "RAISE EXCEPTION 'libro cerrado'; END IF; RETURN NEW; END; $$ LANGUAGE plpgsql; "
        "CREATE TRIGGER prueba_libro_cerrado BEFORE INSERT ON AsientosContables FOR EACH ROW "
        "EXECUTE PROCEDURE prueba_libro_cerrado()"));
    const long long f = Agregar(10, 1);
    Agregar(30, 1);
    const QString antes = HuellaPago(f);
    const struct {
        int tipo;
        const char* documento;
    } casos[] = {{1, "No se pudo contabilizar la factura"}, {3, "No se pudo contabilizar el recibo de caja"}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.documento);
        c_->Ejecutar(QStringLiteral("SELECT set_config('prueba.tipo', ?, false)"), {QString::number(caso.tipo)});
        try {
            Pagar(f, Debe(f), Debe(f), kCuentaEfectivo);
            ADD_FAILURE() << "el pago no fue rechazado";
        } catch (const ErrorBaseDatos& e) {
            EXPECT_TRUE(e.Mensaje().startsWith(QString::fromUtf8(caso.documento)) &&
                        e.Mensaje().contains(QStringLiteral("libro cerrado")))
                << e.Mensaje().toStdString();
        }
        EXPECT_EQ(c_->NivelTransacción(), 0);
        EXPECT_EQ(HuellaPago(f), antes);
    }
    c_->Ejecutar(QStringLiteral("SELECT set_config('prueba.tipo', '0', false)"));
    Pagar(f, Debe(f), Debe(f), kCuentaEfectivo);
    EXPECT_EQ(Uno(QStringLiteral("SELECT CódigoFactura FROM Facturas WHERE IdFactura = ?"), {f}).Texto(), "1");
    ComprobarFactura(f);
    ComprobarRecibos(f);
}

// A deposit taken from one customer, then the payment naming the customer who
// settles it: when the account changes hands its deposit goes with it, so that
// the invoice and every receipt that paid it charge or credit the customer the
// invoice names at the end, and the first one is left owing nothing.
TEST_P(ContabilidadPuntoVenta, ElClienteFijadoAlPagarSeLlevaLosAbonosDeLaCuenta) {
    constexpr long long kOtroCliente = 41;
    const struct {
        const char* qué;
        long long cliente;  // named at the payment
        bool crédito;       // nothing more paid: the rest is owed
    } casos[] = {
        {"el resto en efectivo, otro cliente", kOtroCliente, false},
        {"el resto a crédito, otro cliente", kOtroCliente, true},
        {"el resto en efectivo, el mismo cliente", kCliente, false},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.qué);
        Preparar(*c_);
        c_->Ejecutar(QStringLiteral("DELETE FROM Contactos WHERE IdContacto = ?"), {kOtroCliente});
        c_->Ejecutar(QStringLiteral("INSERT INTO Contactos (IdContacto, Nombres, PrimerApellido) VALUES (?, 'Luis', 'Mora')"),
                     {kOtroCliente});
        const long long f = Agregar(10, 1);
        Agregar(30, 1);
        c_->Ejecutar(QStringLiteral("UPDATE Facturas SET IdCliente = ?, ValorPropina = ?, DescuentoGlobal = ? WHERE IdFactura = ?"),
                     {kCliente, Dec("3456"), Dec("1500"), f});
        AbonoConTarjeta(*c_, f, Precuenta(f), Debe(f), Dec("20000"));
        EXPECT_DEUDAS_IGUAL_AL_LIBRO(*c_);

        basedatos::PagoPuntoVenta pago;
        pago.idFactura = f;
        pago.aPagar = pago.pagado = k.crédito ? Decimal() : Debe(f);
        pago.idCuenta = kCuentaEfectivo;
        pago.idUsuario = 7;
        pago.idCierre = 1;
        pago.idCliente = k.cliente;
        plataforma::EnTransacción(*c_, [&] { basedatos::PagarCuentaPuntoVenta(*c_, pago); });

        EXPECT_EQ(Uno(QStringLiteral("SELECT IdCliente FROM Facturas WHERE IdFactura = ?"), {f}).Entero(), k.cliente);
        ComprobarFactura(f);
        // Each receipt, the deposit's included: its money on its payment
        // account's ledger account, the invoice's customer credited as much.
        // (The money line keeps the party the receipt itself names.)
        Registros r = c_->Consultar(QStringLiteral("SELECT r.IdPago, t.CuentaCaja, d.Valor FROM RecibosCaja r JOIN "
                                                   "Reciboscajadetalle d ON d.IdPago = r.IdPago JOIN TablaCuentas t ON "
                                                   "t.IdCuenta = r.IdCuenta WHERE d.IdFactura = ? ORDER BY r.IdPago"),
                                    {f});
        int recibos = 0;
        for (; !r.Fin(); r.MoverSiguiente(), ++recibos) {
            SCOPED_TRACE("recibo " + std::to_string(r.Campo(0).Entero()));
            Decimal dinero, clientes;
            for (const auto& [clave, valor] : pruebas_puntoventa::LeerAsiento(*c_, 3, r.Campo(0).Entero())) {
                if (clave.first == r.Campo(1).Texto()) dinero += valor;
                else if (clave.first == QLatin1String("130505")) {
                    EXPECT_EQ(clave.second, k.cliente);
                    clientes += valor;
                } else ADD_FAILURE() << clave.first.toStdString();
            }
            EXPECT_EQ(dinero, r.Campo(2).Decimal());
            EXPECT_EQ(clientes, -r.Campo(2).Decimal());
        }
        EXPECT_EQ(recibos, k.crédito ? 1 : 2);
        EXPECT_EQ(EnCuenta("111005"), Dec("20000"));
        EXPECT_EQ(EnCuenta("110505"), k.crédito ? Decimal() : Dec("21871"));
        for (long long cliente : {kCliente, kOtroCliente}) {
            SCOPED_TRACE("cliente " + std::to_string(cliente));
            EXPECT_EQ(Uno(QStringLiteral("SELECT COALESCE(SUM(d.Débito - d.Crédito), 0) FROM AsientosContablesDetalles d "
                                         "WHERE d.IdPuc = '130505' AND d.IdContacto = ?"),
                          {cliente})
                          .Decimal(),
                      cliente == k.cliente ? Debe(f) : Decimal());
        }
        EXPECT_DEUDAS_IGUAL_AL_LIBRO(*c_);
    }
}

// A receipt code the company already has (retyped by hand in the back office
// ahead of the counter, under any resolution, or written down as issued) is
// passed over: the till's receipt takes the next free number and its codes,
// the next payment the one after it, and the invoices keep their own numbers
// without a gap. On a server, a payment numbered at its first try commits
// without waiting for the disk (what follows it in the same trip waits), and
// one that tries again commits as the session is set up to.
TEST_P(ContabilidadPuntoVenta, ElReciboDelPagoPasaLosCódigosEnUso) {
    const bool pg = GetParam() == pruebas::MotorPrueba::PostgreSQL;
    // Each payment's commit writes down how it meets the disk.
    struct Anotador {
        Conexión& c;
        ~Anotador() {
            c.EjecutarGuion(QStringLiteral("DROP TRIGGER IF EXISTS alconfirmar ON RecibosCaja; "
                                           "DROP FUNCTION IF EXISTS anotar_modo(); DROP TABLE IF EXISTS AlConfirmar; "
                                           "RESET synchronous_commit"));
        }
    };
    std::optional<Anotador> anotador;
    if (pg) anotador.emplace(Anotador{*c_});
    enum class Uso { CódigoRecibo, CódigoPago, Anotado };
    const struct {
        const char* qué;
        Uso uso;
        long long resolución;  // of the receipt typed by hand
    } casos[] = {
        {"código del recibo tecleado", Uso::CódigoRecibo, 0},
        {"código de pago tecleado", Uso::CódigoPago, 0},
        {"código de pago tecleado bajo otra resolución", Uso::CódigoPago, 5},
        {"número anotado como emitido", Uso::Anotado, 0},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.qué);
        Preparar(*c_);
        const long long primera = Agregar(10, 1);
        Pagar(primera, Debe(primera), Debe(primera), kCuentaEfectivo);
        const QString prefijo = Uno(QStringLiteral("SELECT CódigoPago FROM RecibosCaja")).Texto().chopped(8);
        ASSERT_FALSE(prefijo.isEmpty());
        const QString segundo = prefijo + QStringLiteral("00000002");
        const QString tecleado = QStringLiteral("INSERT INTO RecibosCaja (CódigoPago, CódigoRecibo, IdEmpresa, IdCliente, "
                                                "IdCuenta, IdUsuario, IdCierre, FechaPago, IdResolucion) "
                                                "VALUES (?, ?, 1, 0, ?, 7, 1, ?, ?)");
        switch (k.uso) {
        case Uso::CódigoRecibo:
            c_->Ejecutar(tecleado, {prefijo + QStringLiteral("00000950"), QStringLiteral("0002"), kCuentaEfectivo,
                                    QDate::currentDate(), k.resolución});
            break;
        case Uso::CódigoPago:
            c_->Ejecutar(tecleado, {segundo, QStringLiteral("0950"), kCuentaEfectivo, QDate::currentDate(), k.resolución});
            break;
        case Uso::Anotado:
            c_->Ejecutar(QStringLiteral("INSERT INTO NumeraciónDocumentos (Tabla, IdEmpresa, IdResolucion, Numeración, "
                                        "IdRegistro) VALUES ('RecibosCaja', 1, 0, ?, 999)"),
                         {segundo});
            break;
        }
        if (pg)
            c_->EjecutarGuion(QStringLiteral(
                "SET synchronous_commit = on; DROP TABLE IF EXISTS AlConfirmar; "
                "CREATE TABLE AlConfirmar (Id serial PRIMARY KEY, Modo text); "
                "CREATE OR REPLACE FUNCTION anotar_modo() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                "INSERT INTO AlConfirmar (Modo) VALUES (current_setting('synchronous_commit')); RETURN NULL; END $$; "
                "DROP TRIGGER IF EXISTS alconfirmar ON RecibosCaja; "
                "CREATE CONSTRAINT TRIGGER alconfirmar AFTER INSERT ON RecibosCaja DEFERRABLE INITIALLY DEFERRED "
                "FOR EACH ROW EXECUTE FUNCTION anotar_modo()"));
        std::vector<long long> cuentas, recibos;
        for (long long mesa : {2, 3}) {
            const long long f = Agregar(30, mesa);
            cuentas.push_back(f);
            recibos.push_back(Pagar(f, Debe(f), Debe(f), kCuentaEfectivo));
        }
        for (std::size_t i = 0; i < recibos.size(); ++i) {
            SCOPED_TRACE(i);
            const long long número = 3 + static_cast<long long>(i);
            Registros r = c_->Consultar(QStringLiteral("SELECT r.CódigoPago, r.CódigoRecibo, (SELECT n.IdRegistro FROM "
                                                       "NumeraciónDocumentos n WHERE n.Tabla = 'RecibosCaja' AND "
                                                       "n.Numeración = r.CódigoPago), f.CódigoFactura FROM RecibosCaja r, "
                                                       "Facturas f WHERE r.IdPago = ? AND f.IdFactura = ?"),
                                        {recibos[i], cuentas[i]});
            ASSERT_FALSE(r.Fin());
            EXPECT_EQ(r.Campo(0).Texto(), prefijo + QStringLiteral("%1").arg(número, 8, 10, QLatin1Char('0')));
            EXPECT_EQ(r.Campo(1).Texto(), QStringLiteral("%1").arg(número, 4, 10, QLatin1Char('0')));
            EXPECT_EQ(r.Campo(2).Entero(), recibos[i]);
            EXPECT_EQ(r.Campo(3).Texto(), QString::number(2 + i));
            ComprobarFactura(cuentas[i]);
            ComprobarRecibos(cuentas[i]);
        }
        if (pg) {
            EXPECT_EQ(Uno(QStringLiteral("SELECT string_agg(Modo, ',' ORDER BY Id) FROM AlConfirmar")).Texto(), "on,off");
        }
    }
}

// The accounts a posting keeps for its connection follow every change another
// workstation commits to the company's configuration or to a payment account,
// and a change rolled back is not kept: a posting made inside its transaction
// used it, none after it does.
TEST_P(ContabilidadPuntoVenta, LasCuentasGuardadasSiguenLoQueOtraEstaciónConfirma) {
    const auto cuentas = [&](int tipo, long long id) {
        QStringList r;
        for (const auto& [clave, valor] : pruebas_puntoventa::LeerAsiento(*c_, tipo, id)) r << clave.first;
        return r;
    };
    const auto pagar = [&](long long mesa, long long cuenta) {
        const long long f = Agregar(10, mesa);
        Agregar(30, mesa);
        return std::pair{f, Pagar(f, Debe(f), Debe(f) + Dec("5000"), cuenta)};
    };
    const auto [f1, r1] = pagar(1, kCuentaEfectivo);
    EXPECT_TRUE(cuentas(1, f1).contains("413595"));
    EXPECT_TRUE(cuentas(3, r1).contains("110505"));

    auto otra = OtraConexión(*c_);
    otra->Ejecutar(QStringLiteral("UPDATE ConfCuentasContables SET IdPuc = '413596' WHERE IdEmpresa = 1 AND "
                                  "Concepto = 'Ingresos'"));
    otra->Ejecutar(QStringLiteral("UPDATE TablaCuentas SET CuentaCaja = '110510' WHERE IdCuenta = ?"), {kCuentaEfectivo});
    otra->Ejecutar(QStringLiteral("DELETE FROM ConfCuentasContables WHERE IdEmpresa = 1 AND IdCuenta = ?"), {kCuentaTarjeta});
    otra->Ejecutar(QStringLiteral("UPDATE TablaCuentas SET CuentaCaja = NULL WHERE IdCuenta = ?"), {kCuentaTarjeta});
    const auto [f2, r2] = pagar(2, kCuentaEfectivo);
    EXPECT_TRUE(cuentas(1, f2).contains("413596"));
    EXPECT_FALSE(cuentas(1, f2).contains("413595"));
    EXPECT_TRUE(cuentas(3, r2).contains("110510"));
    const auto [f3, r3] = pagar(3, kCuentaTarjeta);  // no account of its own any more: the company's cash
    EXPECT_TRUE(cuentas(3, r3).contains("110505"));
    EXPECT_FALSE(cuentas(3, r3).contains("111005"));

    c_->Comenzar();
    c_->Ejecutar(QStringLiteral("UPDATE ConfCuentasContables SET IdPuc = '419999' WHERE IdEmpresa = 1 AND "
                                "Concepto = 'Ingresos'"));
    basedatos::ContabilizarPuntoVenta(*c_, 1, f2);
    EXPECT_TRUE(cuentas(1, f2).contains("419999"));
    c_->Deshacer();
    const auto [f4, r4] = pagar(4, kCuentaEfectivo);
    EXPECT_TRUE(cuentas(1, f4).contains("413596"));
    EXPECT_FALSE(cuentas(1, f4).contains("419999"));
    EXPECT_TRUE(cuentas(1, f2).contains("413596"));
    // The next change committed brings the tables to the number the one rolled
    // back had reached.
    otra->Ejecutar(QStringLiteral("UPDATE ConfCuentasContables SET IdPuc = '413597' WHERE IdEmpresa = 1 AND "
                                  "Concepto = 'Ingresos'"));
    const auto [f5, r5] = pagar(5, kCuentaEfectivo);
    EXPECT_TRUE(cuentas(1, f5).contains("413597"));
    EXPECT_FALSE(cuentas(1, f5).contains("419999"));
    for (long long f : {f1, f2, f3, f4, f5}) EXPECT_EQ(Debe(f), Decimal());

    // On a server, with the accounts kept, posting an invoice again in a
    // transaction reads the invoice once and writes its entry in one trip.
    if (c_->motor() == plataforma::Motor::PostgreSQL) {
        const long long antes = plataforma::ViajesAlServidor(*c_);
        plataforma::EnTransacción(*c_, [&] { basedatos::ContabilizarPuntoVenta(*c_, 1, f4); });
        EXPECT_EQ(plataforma::ViajesAlServidor(*c_) - antes, 4);  // BEGIN, the read, the entry, COMMIT
        EXPECT_TRUE(cuentas(1, f4).contains("413597"));
    }
}

INSTANCIAR_EN_AMBOS_MOTORES(Motores, ContabilidadPuntoVenta);

}  // namespace
