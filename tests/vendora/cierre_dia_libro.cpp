// Random till days on the demo, played through the till's own transactions
// over several cash days: tables opened with consumption-tax dishes and a VAT
// wine (line and global discounts, tips), dishes taken back before posting,
// a paid account voided with its receipt by the administrator,
// pre-bills and deposits that post an account and leave it open across the
// close, payments in cash with change, by card, split and on credit, credit
// collected at the till or by the back office on a later day, returns at the
// till refunded from the drawer, and cash-out vouchers with a withholding. At
// every close each figure the close stores equals the movement of its ledger
// accounts over that day's documents, and every party's debts equal its ledger;
// at the end every peso of sales is in exactly one close, and each closed day
// still equals its ledger.
#include "dinero_soporte.h"

#include "baseria/documentos/documentos_encabezados.h"
#include "plataforma/configuracion.h"
#include "vendora/documentos/bdatos_funciones.h"
#include "vendora/estacion/cambiar_mesa.h"
#include "vendora/pagos/anular_factura.h"
#include "vendora/pagos/pagos_transacciones.h"
#include "vendora/sesion.h"

#include <functional>
#include <map>
#include <random>
#include <set>

using namespace pruebas_dinero;

namespace {

constexpr long long kCaja = 1, kTarjeta = 8;  // the demo's cash drawer and card accounts
constexpr int kMesas = 12;                    // the demo's salon and terrace tables

class CierreDiaLibro : public BaseDinero {
protected:
    void SetUp() override {
        BaseDinero::SetUp();
        if (!c_) return;
        plataforma::BorrarAjuste(NombreAplicaciónVendora, QStringLiteral("Variables"));
        comun::VariablesVendora().FacturarIVA = QStringLiteral("1");
        Globales().idCierre = QString::number(día_);
        primeraFactura_ = Entero("SELECT COALESCE(MAX(IdFactura), 0) + 1 FROM Facturas");
    }
    void TearDown() override {
        plataforma::BorrarAjuste(NombreAplicaciónVendora, QStringLiteral("Variables"));
        comun::VariablesVendora() = {};
        Globales().idCierre.clear();
        BaseDinero::TearDown();
    }

    long long Entero(const char* sql, const Valores& v = {}) {
        plataforma::Registros r = c_->Consultar(QString::fromUtf8(sql), v);
        return r.Fin() || r.Campo(0).EsNulo() ? 0 : r.Campo(0).Entero();
    }
    Decimal Debe(long long f) { return Valor1("SELECT Debe FROM FacturasConsulta WHERE IdFactura = ?", {f}); }

    // The ledger's movement (debits less credits) by account over the entries
    // of a cash day's documents: its invoices, its till receipts and vouchers,
    // its customer notes, and the back office's receipts and vouchers its
    // close counted.
    std::map<QString, Decimal> Libro(long long día) {
        std::map<QString, Decimal> m;
        plataforma::Registros r = c_->Consultar(
            QStringLiteral(
                "SELECT d.IdPuc, COALESCE(d.Débito, 0) - COALESCE(d.Crédito, 0) FROM AsientosContablesDetalles d JOIN "
                "AsientosContables a ON a.Id = d.Id WHERE "
                "(a.TipoDocumento = 1 AND a.IdRegistro IN (SELECT IdFactura FROM Facturas WHERE IdCierre = ?)) OR "
                "(a.TipoDocumento = 3 AND a.IdRegistro IN (SELECT IdPago FROM RecibosCaja WHERE IdCierre = ? UNION "
                "SELECT IdPago FROM CierreCajaOficina WHERE IdCierre = ? AND Clase = 0)) OR "
                "(a.TipoDocumento = 4 AND a.IdRegistro IN (SELECT IdPago FROM Egresos WHERE IdCierre = ? UNION "
                "SELECT IdPago FROM CierreCajaOficina WHERE IdCierre = ? AND Clase = 1)) OR "
                "(a.TipoDocumento = 8 AND a.IdRegistro IN (SELECT IdNota FROM NotasDebito WHERE IdCierre = ?))"),
            {día, día, día, día, día, día});
        for (; !r.Fin(); r.MoverSiguiente()) m[r.Campo(0).TextoInvariante().trimmed()] += r.Campo(1).Decimal();
        return m;
    }
    static Decimal Suma(const std::map<QString, Decimal>& libro, const char* prefijo) {
        Decimal s;
        for (const auto& [cuenta, valor] : libro)
            if (cuenta.startsWith(QString::fromLatin1(prefijo))) s += valor;
        return s;
    }

    // Each stored figure of a closed day against its ledger accounts: the
    // drawer's cash, the card account, the net sales with their taxes and tips
    // (sales, VAT, consumption tax and tips credited, less returns and the
    // discounts after taxes), each tax, the tips, the discounts, and the
    // customers: what the day's posted accounts still owe, less what came that
    // day for earlier days' invoices (at the till and through the back office),
    // less the returns, plus what the drawer paid back for them.
    void ComprobarCierre(long long día) {
        SCOPED_TRACE("día de caja " + std::to_string(día));
        const std::map<QString, Decimal> l = Libro(día);
        plataforma::Registros z = c_->Consultar(
            QStringLiteral("SELECT IdEstado, TotalEfectivo - SaldoInicial, VentasOtrosMedios + OtrosMediosOtrosDias - "
                           "GastosDíaOtrosMedios, VentasNetas, ValorIva, ValorICO, Propinas, Descuentos, CuentasAbiertas + "
                           "VentasCrédito - IngresosOtrosDias - OtrosMediosOtrosDias - IngresosOficina - Devoluciones, "
                           "PagoVales - GastosDíaOtrosMedios, IngresosEfectivo + IngresosOficina - EgresosOficina - "
                           "GastosDíaEfectivo FROM CierreDiarioCaja WHERE IdCierre = ?"),
            {día});
        ASSERT_FALSE(z.Fin());
        ASSERT_EQ(z.Campo(0).Entero(), 1);
        const Decimal reembolsos = Valor1("SELECT COALESCE(SUM(e.Valor), 0) FROM EgresosDetalles e JOIN Egresos g ON "
                                          "g.IdPago = e.IdPago WHERE g.IdCierre = ? AND e.SwNotaCredito = 1",
                                          {día});
        const Decimal impuestosYPropinas = Suma(l, "2408") + Suma(l, "249505") + Suma(l, "281505");
        const struct {
            const char* cifra;
            Decimal guardada, libro;
        } cifras[] = {
            {"efectivo en caja", z.Campo(1).Decimal(), Suma(l, "110505")},
            {"otros medios", z.Campo(2).Decimal(), Suma(l, "111010")},
            {"ventas netas", z.Campo(3).Decimal(), -(Suma(l, "4") + impuestosYPropinas) - Suma(l, "530535")},
            {"IVA", z.Campo(4).Decimal(), -Suma(l, "2408")},
            {"impuesto al consumo", z.Campo(5).Decimal(), -Suma(l, "249505")},
            {"propinas", z.Campo(6).Decimal(), -Suma(l, "281505")},
            {"descuentos", z.Campo(7).Decimal(), Suma(l, "530535")},
            {"clientes", z.Campo(8).Decimal() + reembolsos, Suma(l, "1305")},
            {"recibido por otros medios", z.Campo(9).Decimal(), Suma(l, "111010")},
            {"recibido en efectivo", z.Campo(10).Decimal(), Suma(l, "110505")},
        };
        for (const auto& k : cifras) EXPECT_EQ(k.guardada, k.libro) << k.cifra;
    }

    // A new cash day of the cashier, with its base.
    void AbrirDía() {
        día_ = c_->InsertarDevolviendoId(QStringLiteral("INSERT INTO CierreDiarioCaja (Fecha, IdUsuario, IdCuenta, IdEstado, "
                                                        "SaldoInicial) VALUES (?, ?, 1, 0, ?)"),
                                         {QDate::currentDate(), kCajero, Dec("150000")}, QStringLiteral("IdCierre"))
                   .Entero();
        Globales().idCierre = QString::number(día_);
        días_.push_back(día_);
    }

    // A return at the till of one unit of the first line of a paid account:
    // a customer note with the line's own price and tax, posted, and its whole
    // worth paid back from the drawer by a voucher.
    void Devolver(long long f) {
        plataforma::Registros l = c_->Consultar(
            QStringLiteral("SELECT IdProducto, PrecioUnidad, IvaPorcentaje, ICO_Porcentaje FROM FacturasDetalles WHERE "
                           "IdFactura = ? ORDER BY Número LIMIT 1"),
            {f});
        ASSERT_FALSE(l.Fin());
        const long long n = ++notas_;
        const long long nota = c_->InsertarDevolviendoId(
                                     QStringLiteral("INSERT INTO NotasDebito (Numeración, CódigoNota, IdEmpresa, IdCliente, "
                                                    "IdFactura, IdUsuario, IdCierre, FacturarIva, SwAnulado, PUC_credito) "
                                                    "VALUES (?, ?, 0, 2, 0, ?, ?, 1, 0, '130505')"),
                                     {QStringLiteral("NDV%1").arg(n), QStringLiteral("DV-%1").arg(n), kCajero, día_},
                                     QStringLiteral("IdNota"))
                                     .Entero();
        c_->Ejecutar(QStringLiteral("INSERT INTO NotasDebitoDetalles (IdNota, IdUsuario, IdEmpresa, IdProducto, Cantidad, "
                                    "PrecioUnidad, IvaPorcentaje, ICO_Porcentaje) VALUES (?, ?, 0, ?, 1, ?, ?, ?)"),
                     {nota, kCajero, l.Campo(0), l.Campo(1), l.Campo(2), l.Campo(3)});
        c_->LlamarProcedimiento(QStringLiteral("NotaCliente_PA"), {{QStringLiteral("Id"), Valor(nota)}});
        const Decimal saldo = Valor1("SELECT Saldo FROM NotasDebitoConsulta WHERE IdNota = ?", {nota});
        ASSERT_GT(saldo, Decimal());
        const long long egreso = baseria::NuevoEgresoEncabezado(QStringLiteral("2"), QString::number(kCaja), QStringLiteral("0"),
                                                                QStringLiteral("0"), QString::number(día_), QStringLiteral("0"))
                                     .toLongLong();
        ASSERT_GT(egreso, 0);
        c_->Ejecutar(QStringLiteral("INSERT INTO EgresosDetalles (SwNotaCredito, IdPago, Debe, Valor, Concepto, IdFactura, "
                                    "PUC, IdProveedor) VALUES (1, ?, ?, ?, 'DEVOLUCIÓN', ?, '130505', 2)"),
                     {egreso, saldo, saldo, nota});
        c_->LlamarProcedimiento(QStringLiteral("ActualizarEgreso"), {{QStringLiteral("Id"), Valor(egreso)}});
    }

    // A cash-out voucher at the till for an expense, less a withholding.
    void ValeDeSalida(const Decimal& valor) {
        const long long egreso = baseria::NuevoEgresoEncabezado(QStringLiteral("10"), QString::number(kCaja), QStringLiteral("0"),
                                                                QStringLiteral("0"), QString::number(día_), QStringLiteral("0"))
                                     .toLongLong();
        ASSERT_GT(egreso, 0);
        c_->Ejecutar(QStringLiteral("INSERT INTO EgresosDetalles (IdPago, Concepto, Valor, Retención, Descuento, PUC) "
                                    "VALUES (?, 'FLETE', ?, ?, 0, '513550')"),
                     {egreso, valor, (valor * Dec("0.01")).Redondear(0)});
        c_->LlamarProcedimiento(QStringLiteral("ActualizarEgreso"), {{QStringLiteral("Id"), Valor(egreso)}});
    }

    // The back office collects a credit invoice in cash (no cash day): the
    // drawer's day of the date counts it.
    void ReciboOficina(long long f) {
        const long long recibo = baseria::NuevoReciboEncabezado(QStringLiteral("3"), QString::number(kCaja), QStringLiteral("0"),
                                                                QStringLiteral("0"), QStringLiteral("0"))
                                     .toLongLong();
        ASSERT_GT(recibo, 0);
        c_->Ejecutar(QStringLiteral("INSERT INTO Reciboscajadetalle (IdPago, IdFactura, IdTercero, Concepto, Valor, Debe, "
                                    "Retención, Descuento, SWNotaDébito) VALUES (?, ?, 3, 'ABONO', ?, ?, 0, 0, 0)"),
                     {recibo, f, Debe(f), Debe(f)});
        c_->LlamarProcedimiento(QStringLiteral("ActualizarReciboCaja"), {{QStringLiteral("Id"), Valor(recibo)}});
    }

    long long primeraFactura_ = 0, notas_ = 0;
    std::vector<long long> días_;
};

// A seeded night of the till over three cash days; each day ends with the close.
TEST_P(CierreDiaLibro, CadaCierreIgualaElLibroDeSuDiaYCadaVentaEstaEnUnSoloCierre) {
    std::mt19937 azar(20261217u);
    auto uno = [&](int n) { return int(azar() % unsigned(n)); };
    const int platos[] = {kBandeja, kLimonada, kVino};
    const char* const descuentos[] = {"0", "0.1"};
    const char* const globales[] = {"0", "2000"};
    const char* const propinas[] = {"0", "0.1"};
    std::map<int, long long> mesas;            // table → its open account
    std::vector<long long> crédito, anteriores, pagadas;  // on credit today, on earlier days; paid today
    std::set<long long> precuentas;            // open accounts already posted
    días_.push_back(día_);

    for (int d = 0; d < 3; ++d) {
        if (d > 0) AbrirDía();
        pagadas.clear();
        anteriores.insert(anteriores.end(), crédito.begin(), crédito.end());
        crédito.clear();
        for (int paso = 0; paso < 14; ++paso) {
            SCOPED_TRACE("día " + std::to_string(d) + ", paso " + std::to_string(paso));
            const int qué = uno(10);
            std::vector<int> libres, ocupadas;
            for (int m = 1; m <= kMesas; ++m) (mesas.count(m) ? ocupadas : libres).push_back(m);
            if (qué <= 2 || ocupadas.empty()) {
                if (libres.empty()) continue;
                // A table opens: one to three lines, with their discounts, a tip.
                Cuenta k;
                for (int i = 0, n = 1 + uno(3); i < n; ++i) k.pedidos.push_back({platos[uno(3)], descuentos[uno(2)]});
                k.descuentoGlobal = globales[uno(2)];
                k.propina = propinas[uno(2)];
                const int mesa = libres[std::size_t(uno(int(libres.size())))];
                mesas[mesa] = Abrir(mesa, k);
                continue;
            }
            const int mesa = ocupadas[std::size_t(uno(int(ocupadas.size())))];
            const long long f = mesas[mesa];
            if (qué == 3) {
                if (precuentas.count(f)) continue;
                // A dish taken back before the account is posted.
                if (Entero("SELECT count(*) FROM FacturasDetalles WHERE IdFactura = ?", {f}) < 2) continue;
                c_->LlamarProcedimiento(QStringLiteral("BorrarProducto"),
                                        {{"@Numero", Valor(Entero("SELECT MAX(Número) FROM FacturasDetalles WHERE "
                                                                  "IdFactura = ?",
                                                                  {f}))}});
            } else if (qué == 4) {
                // The pre-bill numbers and posts the account; it stays open.
                if (!AsignarNumeraciónFactura(QString::number(f), QString()).isEmpty()) precuentas.insert(f);
            } else if (qué == 5) {
                // A deposit of a third, in cash or by card.
                const Decimal abono = (Debe(f) / Decimal(3)).Redondear(0);
                if (!(abono > Decimal())) continue;
                AbonoCuenta a;
                a.idFactura = QString::number(f);
                a.idCliente = QStringLiteral("3");
                a.idCuenta = uno(2) ? kCaja : kTarjeta;
                a.valor = abono;
                a.idCierre = QString::number(día_);
                ASSERT_NE(RegistrarAbonoCuenta(a), QStringLiteral("0"));
                precuentas.insert(f);
            } else {
                // The payment: cash with change, card, split, or on credit.
                PagoCuenta p;
                p.idFactura = QString::number(f);
                p.idCliente = QStringLiteral("3");
                p.valorPago = Debe(f);
                p.valorPagado = p.valorPago;
                p.idCuenta = kCaja;
                p.idCierre = QString::number(día_);
                switch (uno(4)) {
                case 0: p.valorPagado += Dec("5000"); break;
                case 1: p.idCuenta = kTarjeta; break;
                case 2: p.otrasFormas.push_back({kTarjeta, (p.valorPago / Decimal(2)).Redondear(0)}); break;
                default: p.valorPago = p.valorPagado = Decimal(); break;
                }
                RegistrarPagoCuenta(p);
                (p.valorPago == Decimal() ? crédito : pagadas).push_back(f);
                mesas.erase(mesa);
                precuentas.erase(f);
            }
        }
        // Before the close: a return, a cash-out voucher, an earlier day's debt
        // collected by the back office and debts collected at the till (one of
        // the day's, one of an earlier day).
        if (!pagadas.empty()) Devolver(pagadas.front());
        // The administrator voids another account paid today, with its receipt.
        for (std::size_t i = 1; i < pagadas.size(); ++i) {
            if (Entero("SELECT IdCierre FROM Facturas WHERE IdFactura = ?", {pagadas[i]}) != día_) continue;
            comun::VariablesVendora().IdUsuario = QStringLiteral("1");
            plataforma::EnTransacción(*c_, [&] {
                pagos::AnularFacturaPagada(*c_, pagadas[i], QStringLiteral("COBRADA A OTRA MESA"));
            });
            comun::VariablesVendora().IdUsuario = QString::number(kCajero);
            break;
        }
        ValeDeSalida(Dec("12000"));
        if (!anteriores.empty()) {
            ReciboOficina(anteriores.front());
            anteriores.erase(anteriores.begin());
        }
        for (std::vector<long long>* deudas : {&crédito, &anteriores})
            if (!deudas->empty()) {
                PagarFacturasCliente(QStringLiteral("3"), QString::number(día_), {QString::number(deudas->front())});
                deudas->erase(deudas->begin());
            }
        CerrarDíaCaja(QString::number(día_));
        ComprobarCierre(día_);
        EXPECT_DEUDAS_IGUAL_AL_LIBRO(*c_);
    }

    // Every posted account of these days is in exactly one close, a closed one
    // of these days, and the closes' sales add up to theirs; each closed day
    // still equals its ledger after the later days' payments.
    std::set<long long> cerrados(días_.begin(), días_.end());
    Decimal ventas, vendido;
    for (long long día : días_) {
        ComprobarCierre(día);
        ventas += Valor1("SELECT VentasTotales FROM CierreDiarioCaja WHERE IdCierre = ?", {día});
    }
    plataforma::Registros r = c_->Consultar(QStringLiteral("SELECT IdFactura, IdCierre, NetoFactura FROM FacturasConsulta "
                                                           "WHERE IdFactura >= ? AND IdEstado <> 2 AND "
                                                           "COALESCE(Numeración, '*') NOT IN ('*', '')"),
                                            {primeraFactura_});
    int contabilizadas = 0;
    for (; !r.Fin(); r.MoverSiguiente(), ++contabilizadas) {
        EXPECT_TRUE(cerrados.count(r.Campo(1).Entero())) << "factura " << r.Campo(0).Entero();
        vendido += r.Campo(2).Decimal();
    }
    EXPECT_GT(contabilizadas, 10);
    // The night carried what it had to: voids, returns, accounts posted on
    // one day and paid on a later one, and money of earlier days taken at the
    // till and by the back office.
    EXPECT_GT(Entero("SELECT count(*) FROM Facturas WHERE IdFactura >= ? AND IdEstado = 2", {primeraFactura_}), 0);
    EXPECT_GT(notas_, 0);
    const long long posteriores = Entero("SELECT count(*) FROM Reciboscajadetalle d JOIN RecibosCaja r ON r.IdPago = "
                                         "d.IdPago JOIN Facturas f ON f.IdFactura = d.IdFactura WHERE f.IdFactura >= ? AND "
                                         "r.SwAnulado = 0 AND r.IdCierre > f.IdCierre",
                                         {primeraFactura_});
    EXPECT_GT(posteriores, 1);
    EXPECT_GT(Entero("SELECT count(*) FROM CierreCajaOficina WHERE Clase = 0"), 0);
    EXPECT_GT(vendido, Decimal());
    EXPECT_EQ(ventas, vendido);
}

// An account opened on one cash day and left open across its close is numbered
// on the next day by each path that numbers an account: the delivery handing in
// its orders' money, the numbering call, and another table's account with a
// deposit joined into it. Its sale is in the numbering day's close and in no
// other, and both closes equal their ledgers.
TEST_P(CierreDiaLibro, UnaCuentaNumeradaTrasElCierreDeSuDiaVaAlCierreDelDiaQueLaNumera) {
    const struct Caso {
        const char* camino;
        int mesa;  // the account's table: one left open stays on it
        std::function<void(long long)> numerar;
    } casos[] = {
        {"delivery", 1,
         [this](long long f) {
             c_->Ejecutar(QStringLiteral("UPDATE Facturas SET IdDespachado = 11 WHERE IdFactura = ?"), {f});
             ASSERT_NE(PagarPedidosDelivery(QStringLiteral("11"), QString::number(día_), {QString::number(f)}), QString());
         }},
        {"consecutivo", 3,
         [this](long long f) {
             ASSERT_FALSE(Factura_Consecutivo(0, QString::number(f), QStringLiteral("0")).isEmpty());
             EXPECT_TRUE(diálogos_->mensajes.empty());
         }},
        {"cambiar mesa con abono", 4,
         [this](long long f) {
             // Another table's account with a deposit taken today joins it.
             const long long origen = Abrir(5, {{{kBandeja}, {kVino}}, "0", "0.1"});
             AbonoCuenta a;
             a.idFactura = QString::number(origen);
             a.idCliente = QStringLiteral("3");
             a.idCuenta = kCaja;
             a.valor = Dec("5000");
             a.idCierre = QString::number(día_);
             ASSERT_NE(RegistrarAbonoCuenta(a), QStringLiteral("0"));
             vendora::SubCambiarMesa d;
             d.Preparar(QString::number(origen));
             d.ElegirMesa(d.FilaMesa(4));
             ASSERT_EQ(d.CuentaDestino(), f);
             for (int i = 0; i < 3; ++i) diálogos_->respuestas.push_back(plataforma::Sí);
             d.PasarTodo();
             ASSERT_EQ(Entero("SELECT IdEstado FROM Facturas WHERE IdFactura = ?", {origen}), 2);
         }},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.camino);
        // Day 1: the account stays open; another table is paid in cash.
        if (días_.empty()) días_.push_back(día_);
        else AbrirDía();
        const long long primero = día_;
        const long long f = Abrir(caso.mesa, CuentaCompleta());
        const long long pagada = Abrir(2, {{{kLimonada, "0.1"}, {kVino}}, "2000", "0.1"});
        PagoCuenta p;
        p.idFactura = QString::number(pagada);
        p.idCliente = QStringLiteral("3");
        p.valorPago = Debe(pagada);
        p.valorPagado = p.valorPago + Dec("5000");
        p.idCuenta = kCaja;
        p.idCierre = QString::number(día_);
        ASSERT_NE(RegistrarPagoCuenta(p), QStringLiteral("0"));
        CerrarDíaCaja(QString::number(día_));

        // Day 2: the path numbers the account; the day closes.
        AbrirDía();
        caso.numerar(f);
        if (HasFatalFailure()) return;
        CerrarDíaCaja(QString::number(día_));

        EXPECT_EQ(Entero("SELECT IdCierre FROM Facturas WHERE IdFactura = ?", {f}), día_);
        for (long long día : {primero, día_}) {
            ComprobarCierre(día);
            EXPECT_EQ(Valor1("SELECT VentasTotales FROM CierreDiarioCaja WHERE IdCierre = ?", {día}),
                      Valor1("SELECT COALESCE(SUM(NetoFactura), 0) FROM FacturasConsulta WHERE IdCierre = ? AND "
                             "IdEstado <> 2 AND COALESCE(Numeración, '*') NOT IN ('*', '')",
                             {día}))
                << "día " << día;
        }
        EXPECT_DEUDAS_IGUAL_AL_LIBRO(*c_);
    }
}

INSTANCIAR_EN_AMBOS_MOTORES(Motores, CierreDiaLibro);

}  // namespace
