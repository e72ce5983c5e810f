// Several workstations on the same accounts, each on its own connection, on
// both engines: a payment settles what the account owes under its lock, and a
// payment screen that read the account before another workstation changed it
// is refused; eight workstations adding dishes and paying on the same tables
// leave every account paid once, owing nothing, with all its lines.
#include "basedatos/basedatos.h"
#include "basedatos/puntoventa/procedimientos_puntoventa.h"
#include "plataforma/procedimientos.h"
#include "deudas_libro.h"
#include "puntoventa_contable.h"
#include "soporte/bases_prueba.h"

#include <QSet>
#include <atomic>
#include <chrono>
#include <future>
#include <map>
#include <mutex>
#include <random>
#include <thread>

namespace {

using plataforma::Conexión;
using plataforma::Decimal;
using plataforma::ErrorBaseDatos;
using plataforma::Registros;
using plataforma::Valor;
using plataforma::Valores;

Decimal Dec(const char* t) { return *Decimal::Leer(QString::fromLatin1(t)); }

std::shared_ptr<Conexión> Base(pruebas::MotorPrueba motor) {
    static std::map<pruebas::MotorPrueba, std::shared_ptr<Conexión>> bases;
    auto it = bases.find(motor);
    if (it != bases.end()) return it->second;
    return bases[motor] = pruebas::BaseConEsquema(motor);
}

std::shared_ptr<Conexión> OtraConexión(Conexión& c) {
    if (c.motor() == plataforma::Motor::SQLite) return plataforma::AbrirSQLite(c.NombreBaseDatos(), false);
    return plataforma::AbrirPostgreSQL(pruebas::DatosPostgreSQL(c.NombreBaseDatos()));
}

// Company 1 charging taxes, cashier 7, cash day 1 open; a dish with the 8 %
// consumption tax (10) and a drink with 19 % VAT (30).
void Preparar(Conexión& c) {
    for (const char* t : {"FacturasDetalles", "Facturas", "Productos", "ProductoDetalle", "ProductosOtrasSalidas",
                          "PuntoVentaListaCocina", "CierreDiarioCaja", "RecibosCaja", "Reciboscajadetalle",
                          "ConsecutivosDocumentos", "NumeraciónDocumentos", "FacturasResoluciones", "Usuarios",
                          "EmpresasContables"})
        c.Ejecutar(QStringLiteral("DELETE FROM ") + QString::fromUtf8(t));
    c.Ejecutar(QStringLiteral("INSERT INTO EmpresasContables (IdEmpresa, Nombre, FacturarIVA, CifrasDocumentos) "
                              "VALUES (1, 'Pruebas', 1, 4)"));
    c.Ejecutar(QStringLiteral("INSERT INTO Usuarios (IdUsuario, Login, IdEmpresa) VALUES (7, 'cajero', 1)"));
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

long long Agregar(Conexión& c, long long producto, long long mesa) {
    return c
        .LlamarProcedimiento(QStringLiteral("AgregarProductoRestaurante"),
                             {{"@IdProducto", Valor(producto)},
                              {"@IdCliente", Valor(2)},
                              {"@CantCliente", Valor(2)},
                              {"@IdMesa", Valor(mesa)},
                              {"@IdUsuario", Valor(7)},
                              {"@IdCierre", Valor(1)}})
        .Salida(QStringLiteral("IdFactura"))
        .Entero();
}

long long Pagar(Conexión& c, long long factura, const Decimal& aPagar, const Decimal& pagado) {
    return c
        .LlamarProcedimiento(QStringLiteral("PuntoVenta_Pago"), {{"@IdEmpresa", Valor(1)},
                                                                 {"@IdFactura", Valor(factura)},
                                                                 {"@ValorPago", Valor(aPagar)},
                                                                 {"@ValorPagado", Valor(pagado)},
                                                                 {"@IdCuenta", Valor(3)},
                                                                 {"@IdUsuario", Valor(7)},
                                                                 {"@IdCierre", Valor(1)},
                                                                 {"@IdResolucion", Valor(0)}})
        .Salida(QStringLiteral("IdRecibo"))
        .Entero();
}

Valor Uno(Conexión& c, const QString& sql, const Valores& v = {}) {
    Registros r = c.Consultar(sql, v);
    return r.Fin() ? Valor() : r.Campo(0);
}

// What the payment screen reads when it opens.
Decimal DebeLeído(Conexión& c, long long factura) {
    return Uno(c, QStringLiteral("SELECT Debe FROM FacturasConsulta WHERE IdFactura = ?"), {factura}).Decimal();
}

class ConBase : public ::testing::TestWithParam<pruebas::MotorPrueba> {
protected:
    std::shared_ptr<Conexión> c_;
};

// Every test ends with the debts equal to the ledger, whichever workstation
// wrote what.
class EstacionesPuntoVenta : public pruebas_deudas::AlTerminarDeudasIgualAlLibro<ConBase> {
protected:
    void SetUp() override {
        c_ = Base(GetParam());
        SALTAR_SIN_MOTOR(c_);
        Preparar(*c_);
        otra_ = OtraConexión(*c_);
    }
    std::shared_ptr<Conexión> otra_;
};

// The payment screen opens on one workstation; another one changes the account;
// the payment with the amount read is refused and writes nothing, and the
// screen, reading again, settles the whole balance (with change given back).
TEST_P(EstacionesPuntoVenta, UnPagoConElSaldoLeidoAntesDeUnCambioEnOtraEstacionSeRechaza) {
    const struct {
        const char* qué;
        std::function<void(Conexión&, long long factura)> cambio;
    } casos[] = {
        {"un plato más", [](Conexión& o, long long) { Agregar(o, 30, 4); }},
        {"la propina", [](Conexión& o, long long f) {
             o.Ejecutar(QStringLiteral("UPDATE Facturas SET ValorPropina = 3456 WHERE IdFactura = ?"), {f});
         }},
        {"un descuento global", [](Conexión& o, long long f) {
             o.Ejecutar(QStringLiteral("UPDATE Facturas SET DescuentoGlobal = 2000 WHERE IdFactura = ?"), {f});
         }},
        {"un abono", [](Conexión& o, long long f) {
             plataforma::EnTransacción(o, [&] {
                 const long long recibo =
                     o.InsertarDevolviendoId(QStringLiteral("INSERT INTO RecibosCaja (CódigoPago, IdEmpresa, IdCuenta, "
                                                            "IdUsuario, IdCierre, FechaPago) VALUES ('A1', 1, 3, 7, 1, ?)"),
                                             {QDate::currentDate()}, QStringLiteral("IdPago"))
                         .Entero();
                 o.Ejecutar(QStringLiteral("INSERT INTO Reciboscajadetalle (IdPago, IdFactura, Debe, Valor, Concepto) "
                                           "VALUES (?, ?, 10000, 10000, 'Abono')"),
                            {recibo, f});
                 // A back-office receipt posts itself.
                 o.LlamarProcedimiento(QStringLiteral("ActualizarReciboCaja"), {{"Id", Valor(recibo)}});
             });
         }},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.qué);
        Preparar(*c_);
        const long long f = Agregar(*c_, 10, 4);
        Agregar(*c_, 30, 4);
        const Decimal leído = DebeLeído(*c_, f);
        ASSERT_EQ(leído, Dec("39915"));  // 32000 + 8 % consumption tax, 4500 + 19 % VAT
        k.cambio(*otra_, f);
        const Decimal ahora = DebeLeído(*c_, f);
        ASSERT_NE(ahora, leído);

        try {
            Pagar(*c_, f, leído, leído);
            ADD_FAILURE() << "el pago con el saldo de antes no fue rechazado";
        } catch (const ErrorBaseDatos& e) {
            EXPECT_TRUE(e.Mensaje().contains(QStringLiteral("La cuenta cambió en otra estación")))
                << e.Mensaje().toStdString();
        }
        Registros f1 = c_->Consultar(
            QStringLiteral("SELECT SwRegistrar, CódigoFactura, SaldoFactura FROM Facturas WHERE IdFactura = ?"), {f});
        EXPECT_EQ(f1.Campo(0).Entero(), 0);
        EXPECT_EQ(f1.Campo(1).Texto(), "*");
        EXPECT_EQ(f1.Campo(2).Decimal(), ahora);
        EXPECT_EQ(Uno(*c_, QStringLiteral("SELECT count(*) FROM Reciboscajadetalle WHERE IdFactura = ? AND "
                                          "Concepto LIKE 'PAGO%'"),
                      {f})
                      .Entero(),
                  0);

        // Read again: paid with a 50,000 note, the change is given back.
        const long long recibo = Pagar(*c_, f, DebeLeído(*c_, f), Dec("50000"));
        EXPECT_GT(recibo, 0);
        EXPECT_EQ(DebeLeído(*c_, f), Decimal());
        EXPECT_EQ(Uno(*c_, QStringLiteral("SELECT SaldoFactura FROM Facturas WHERE IdFactura = ?"), {f}).Decimal(),
                  Decimal());
        EXPECT_EQ(Uno(*c_, QStringLiteral("SELECT Valor FROM Reciboscajadetalle WHERE IdPago = ?"), {recibo}).Decimal(),
                  ahora);
        EXPECT_EQ(Uno(*c_, QStringLiteral("SELECT SwRegistrar FROM Facturas WHERE IdFactura = ?"), {f}).Entero(), 1);
    }
}

// A sale on credit (nothing to pay, nothing paid) takes the account as it is,
// and a partial payment leaves the rest owed.
TEST_P(EstacionesPuntoVenta, CreditoYPagoParcialSobreElSaldoBajoBloqueo) {
    const long long credito = Agregar(*c_, 10, 1);
    Agregar(*otra_, 30, 1);
    EXPECT_EQ(Pagar(*c_, credito, Decimal(), Decimal()), 0);
    EXPECT_EQ(DebeLeído(*c_, credito), Dec("39915"));

    const long long parcial = Agregar(*c_, 10, 2);
    EXPECT_GT(Pagar(*c_, parcial, DebeLeído(*c_, parcial), Dec("30000")), 0);
    EXPECT_EQ(DebeLeído(*c_, parcial), Dec("4560"));
    EXPECT_EQ(Uno(*c_, QStringLiteral("SELECT SaldoFactura FROM Facturas WHERE IdFactura = ?"), {parcial}).Decimal(),
              Dec("4560"));
}

// Eight workstations, 2,000 operations on 20 tables: each adds a dish or pays a
// table with the balance it read just before (another may have changed it
// meanwhile). Every account ends paid once, owing nothing, with every dish.
TEST_P(EstacionesPuntoVenta, OchoEstacionesAgreganYPaganEnLasMismasVeinteMesas) {
    constexpr int kEstaciones = 8, kMesas = 20, kOperaciones = 2000;
    std::vector<std::shared_ptr<Conexión>> conexiones;
    for (int e = 0; e < kEstaciones; ++e) conexiones.push_back(OtraConexión(*c_));
    std::mutex m;
    std::map<long long, int> platos;  // dishes added per account
    std::atomic<int> pagos{0}, rechazados{0}, fallidas{0};
    std::vector<std::thread> hilos;
    for (int e = 0; e < kEstaciones; ++e)
        hilos.emplace_back([&, e] {
            Conexión& c = *conexiones[std::size_t(e)];
            std::mt19937 azar(unsigned(e + 1));
            for (int n = 0; n < kOperaciones / kEstaciones; ++n) {
                const long long mesa = 1 + static_cast<long long>(azar() % kMesas);
                try {
                    if (azar() % 3 != 0) {
                        const long long f = Agregar(c, azar() % 2 ? 10 : 30, mesa);
                        std::lock_guard<std::mutex> l(m);
                        ++platos[f];
                        continue;
                    }
                    Registros r = c.Consultar(QStringLiteral("SELECT IdFactura FROM Facturas WHERE IdMesa = ? AND "
                                                             "SwRegistrar = 0 AND IdEstado <> 2"),
                                              {mesa});
                    if (r.Fin()) continue;
                    const long long f = r.Campo(0).Entero();
                    const Decimal debe = DebeLeído(c, f);
                    Pagar(c, f, debe, debe + Decimal(int(azar() % 3) * 1000));
                    ++pagos;
                } catch (const ErrorBaseDatos& x) {
                    if (x.Mensaje().contains(QStringLiteral("cambió en otra estación")) ||
                        x.Mensaje().contains(QStringLiteral("ya está pagada"))) {
                        ++rechazados;
                    } else {
                        ++fallidas;
                        ADD_FAILURE() << x.Mensaje().toStdString();
                    }
                }
            }
        });
    for (std::thread& h : hilos) h.join();
    EXPECT_EQ(fallidas.load(), 0);
    EXPECT_GT(pagos.load(), 0);

    // The tables still open at the end of the night are paid.
    Registros abiertas = c_->Consultar(QStringLiteral("SELECT IdFactura FROM Facturas WHERE SwRegistrar = 0"));
    std::vector<long long> quedan;
    for (; !abiertas.Fin(); abiertas.MoverSiguiente()) quedan.push_back(abiertas.Campo(0).Entero());
    for (long long f : quedan) Pagar(*c_, f, DebeLeído(*c_, f), DebeLeído(*c_, f));

    EXPECT_EQ(Uno(*c_, QStringLiteral("SELECT count(*) FROM Facturas")).Entero(), qint64(platos.size()));
    Registros r = c_->Consultar(QStringLiteral(
        "SELECT f.IdFactura, f.SwRegistrar, f.SaldoFactura, q.Debe, q.NetoFactura, f.CódigoFactura, "
        "(SELECT count(*) FROM FacturasDetalles d WHERE d.IdFactura = f.IdFactura), "
        "(SELECT count(*) FROM Reciboscajadetalle d WHERE d.IdFactura = f.IdFactura), "
        "(SELECT COALESCE(SUM(d.Valor), 0) FROM Reciboscajadetalle d WHERE d.IdFactura = f.IdFactura) "
        "FROM Facturas f JOIN FacturasConsulta q ON q.IdFactura = f.IdFactura"));
    QSet<QString> códigos;
    int cuentas = 0;
    for (; !r.Fin(); r.MoverSiguiente(), ++cuentas) {
        const long long f = r.Campo(0).Entero();
        SCOPED_TRACE(f);
        EXPECT_EQ(r.Campo(1).Entero(), 1);
        EXPECT_EQ(r.Campo(2).Decimal(), Decimal());
        EXPECT_EQ(r.Campo(3).Decimal(), Decimal());
        EXPECT_GT(r.Campo(4).Decimal(), Decimal());
        códigos.insert(r.Campo(5).Texto());
        EXPECT_EQ(r.Campo(6).Entero(), platos[f]);
        EXPECT_EQ(r.Campo(7).Entero(), 1);
        EXPECT_EQ(r.Campo(8).Decimal(), r.Campo(4).Decimal());
    }
    EXPECT_EQ(códigos.size(), cuentas);
    EXPECT_FALSE(códigos.contains(QStringLiteral("*")));
}

// The cash day's drawer in the ledger: the cash account's movement over the
// entries of the day's invoices and receipts.
Decimal CajaEnLibro(Conexión& c, long long día) {
    return Uno(c, QStringLiteral("SELECT COALESCE(SUM(d.Débito - d.Crédito), 0) FROM AsientosContablesDetalles d JOIN "
                                 "AsientosContables a ON a.Id = d.Id WHERE d.IdPuc = '110505' AND ((a.TipoDocumento = 1 "
                                 "AND a.IdRegistro IN (SELECT IdFactura FROM Facturas WHERE IdCierre = ?)) OR "
                                 "(a.TipoDocumento = 3 AND a.IdRegistro IN (SELECT IdPago FROM RecibosCaja WHERE IdCierre = ?)))"),
               {día, día})
        .Decimal();
}

// Waits until the server session `pid` waits for a lock (another session's).
void EsperarBloqueo(Conexión& vigía, long long pid) {
    for (int i = 0; i < 4000; ++i) {
        if (Uno(vigía, QStringLiteral("SELECT count(*) FROM pg_locks WHERE pid = ? AND NOT granted"), {pid}).Entero() > 0)
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ADD_FAILURE() << "la sesión " << pid << " nunca esperó un bloqueo";
}

// The close and a payment of the same cash day exclude each other at every
// step of the payment. A close that comes while a payment is in flight (after
// it read the account, after it wrote the customer, after it wrote the receipt)
// waits for it and counts it: the stored cash is the day's cash in the ledger,
// the late payment's included. A payment that comes while a close is in flight
// waits for it and is refused with the reason, leaving the account unpaid. On
// SQLite a transaction holds the whole database from its start: the second
// one waits there; the payment that meets the closed day is refused the same.
TEST_P(EstacionesPuntoVenta, ElCierreYUnPagoDelMismoDiaSeExcluyen) {
    auto pagoDe = [](long long f, const Decimal& debe) {
        basedatos::PagoPuntoVenta p;
        p.idFactura = f;
        p.aPagar = debe;
        p.pagado = debe + Dec("10000");  // change given back
        p.idCuenta = pruebas_puntoventa::kCuentaEfectivo;
        p.idUsuario = 7;
        p.idCierre = 1;
        return p;
    };
    auto sinPagar = [&](long long f) {
        Registros r = c_->Consultar(QStringLiteral("SELECT SwRegistrar, CódigoFactura, (SELECT count(*) FROM "
                                                   "Reciboscajadetalle d WHERE d.IdFactura = f.IdFactura) FROM Facturas f "
                                                   "WHERE IdFactura = ?"),
                                    {f});
        EXPECT_EQ(r.Campo(0).Entero(), 0);
        EXPECT_EQ(r.Campo(1).Texto(), "*");
        EXPECT_EQ(r.Campo(2).Entero(), 0);
    };
    auto cerrar = [](Conexión& c) {
        c.LlamarProcedimiento(QStringLiteral("PuntoVenta_AjusteCajaInicioFin"), {{"@IdCierre", Valor(1)}});
    };
    auto pagar = [](Conexión& c, const basedatos::PagoPuntoVenta& p) {
        return plataforma::EnTransacción(c, [&] { return basedatos::PagarCuentaPuntoVenta(c, p); });
    };

    // One table paid before, the day's second one paid after the close: refused.
    {
        Preparar(*c_);
        const long long antes = Agregar(*c_, 10, 1), después = Agregar(*c_, 30, 2);
        pagar(*c_, pagoDe(antes, DebeLeído(*c_, antes)));
        cerrar(*otra_);
        try {
            pagar(*c_, pagoDe(después, DebeLeído(*c_, después)));
            ADD_FAILURE() << "el pago cayó en un día cerrado";
        } catch (const ErrorBaseDatos& e) {
            EXPECT_EQ(e.Mensaje(), QStringLiteral("El día de caja ya se cerró.")) << e.Mensaje().toStdString();
        }
        sinPagar(después);
        EXPECT_EQ(Uno(*c_, QStringLiteral("SELECT VentasEfectivo FROM CierreDiarioCaja WHERE IdCierre = 1")).Decimal(),
                  CajaEnLibro(*c_, 1));
    }
    if (c_->motor() != plataforma::Motor::PostgreSQL) return;

    auto vigía = OtraConexión(*c_);
    auto pid = [](Conexión& c) { return Uno(c, QStringLiteral("SELECT pg_backend_pid()")).Entero(); };
    // Each connection's server session, read before either is busy in a thread.
    const long long pidPago = pid(*c_), pidCierre = pid(*otra_);

    // A close in flight: the payment waits for it, then is refused.
    {
        SCOPED_TRACE("el cierre primero");
        Preparar(*c_);
        const long long f = Agregar(*c_, 10, 3);
        const Decimal debe = DebeLeído(*c_, f);
        otra_->Comenzar();
        cerrar(*otra_);
        auto pago = std::async(std::launch::async, [&] {
            try {
                pagar(*c_, pagoDe(f, debe));
                return QStringLiteral("pagada");
            } catch (const ErrorBaseDatos& e) {
                return e.Mensaje();
            }
        });
        EsperarBloqueo(*vigía, pidPago);
        otra_->Confirmar();
        EXPECT_EQ(pago.get(), QStringLiteral("El día de caja ya se cerró."));
        sinPagar(f);
    }

    // A payment in flight at each of its steps: the close waits and counts it.
    if (Uno(*c_, QStringLiteral("SELECT count(*) FROM Contactos WHERE IdContacto = 2")).Entero() == 0)
        c_->Ejecutar(QStringLiteral("INSERT INTO Contactos (IdContacto, Nombres) VALUES (2, 'CLIENTE')"));
    enum Paso { TrasLeer, TrasCliente, TrasRecibo };
    for (Paso paso : {TrasLeer, TrasCliente, TrasRecibo}) {
        SCOPED_TRACE(int(paso));
        Preparar(*c_);
        const long long antes = Agregar(*c_, 30, 4), f = Agregar(*c_, 10, 5);
        pagar(*c_, pagoDe(antes, DebeLeído(*c_, antes)));
        std::promise<void> llegó, sigue;
        std::shared_future<void> seguir = sigue.get_future().share();
        basedatos::PagoPuntoVenta p = pagoDe(f, DebeLeído(*c_, f));
        auto alto = [&] {
            llegó.set_value();
            seguir.wait();
        };
        // Read under its lock (the first stop), then its customer written.
        if (paso == TrasCliente) p.idCliente = 2;
        (paso == TrasRecibo ? p.trasRecibo : p.trasCliente) = alto;
        auto pago = std::async(std::launch::async, [&] { return pagar(*c_, p); });
        // A payment refused before its stop never gets there: it says why.
        if (llegó.get_future().wait_for(std::chrono::seconds(60)) != std::future_status::ready) {
            ADD_FAILURE() << "el pago no llegó a su paso";
            sigue.set_value();
            pago.get();
            continue;
        }
        auto cierre = std::async(std::launch::async, [&] { cerrar(*otra_); });
        EsperarBloqueo(*vigía, pidCierre);
        sigue.set_value();
        EXPECT_GT(pago.get(), 0);
        cierre.get();
        EXPECT_EQ(Uno(*c_, QStringLiteral("SELECT IdEstado FROM CierreDiarioCaja WHERE IdCierre = 1")).Entero(), 1);
        const Decimal caja = CajaEnLibro(*c_, 1);
        EXPECT_EQ(Uno(*c_, QStringLiteral("SELECT VentasEfectivo FROM CierreDiarioCaja WHERE IdCierre = 1")).Decimal(), caja);
        EXPECT_EQ(Uno(*c_, QStringLiteral("SELECT VentasTotales FROM CierreDiarioCaja WHERE IdCierre = 1")).Decimal(), caja);
        EXPECT_EQ(Uno(*c_, QStringLiteral("SELECT FacturasPagadas FROM CierreDiarioCaja WHERE IdCierre = 1")).Entero(), 2);
    }
}

INSTANCIAR_EN_AMBOS_MOTORES(Motores, EstacionesPuntoVenta);

}  // namespace
