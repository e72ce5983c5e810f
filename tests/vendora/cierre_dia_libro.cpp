// Random till days on the demo, played through the till's own transactions
// over several cash days: tables opened with consumption-tax dishes and a VAT
// wine (line and global discounts, tips), dishes taken back before posting,
// a paid account voided with its receipt by the administrator,
// pre-bills and deposits that post an account and leave it open across the
// close, payments in cash with change, by card, split and on credit, credit
// collected at the till or by the back office on a later day, returns at the
// till refunded from the drawer, cash-out vouchers with a withholding, delivery
// runs settled by their rider, timed services posted at their entry and left
// owing, and, on the next day, dishes and joins refused to accounts numbered
// on a closed day. At
// every close each figure the close stores equals the movement of its ledger
// accounts over that day's documents, and every party's debts equal its ledger;
// at the end every peso of sales is in exactly one close, and each closed day
// still equals its ledger.
#include "dinero_soporte.h"

#include "baseria/abridores/registro_abridores.h"
#include "baseria/documentos/documentos_encabezados.h"
#include "baseria/herramientas/msgbox_frm.h"
#include "plataforma/configuracion.h"
#include "vendora/documentos/bdatos_funciones.h"
#include "vendora/documentos/contabilizar_puntoventa.h"
#include "vendora/estacion/cambiar_mesa.h"
#include "vendora/estacion/propina.h"
#include "vendora/pagos/anular_factura.h"
#include "vendora/pagos/pagos_transacciones.h"
#include "vendora/sesion.h"
#include "vendora/tiempo/p_venta_control_tiempo.h"

#include <chrono>
#include <functional>
#include <future>
#include <map>
#include <thread>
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

    // The join of the account `origen` into the table `mesa` through the
    // table-change dialog, answering yes to each of its questions; false when
    // the dialog does not offer that table (another salon's).
    bool Unir(long long origen, int mesa) {
        vendora::SubCambiarMesa d;
        d.Preparar(QString::number(origen));
        if (d.FilaMesa(mesa) < 0) return false;
        d.ElegirMesa(d.FilaMesa(mesa));
        for (int i = 0; i < 3; ++i) diálogos_->respuestas.push_back(plataforma::Sí);
        d.PasarTodo();
        diálogos_->respuestas.clear();
        return true;
    }
    // Whether the last message the cashier read says that the account is held
    // by its day's close.
    bool DijoDíaCerrado() {
        return !diálogos_->mensajes.empty() && diálogos_->mensajes.back().texto.contains(QStringLiteral("ya cerrado")) &&
               diálogos_->mensajes.back().texto.contains(QStringLiteral("cuenta nueva de hoy"));
    }
    // What an account holds: its lines, what it is worth and owes, its state.
    QString Estado(long long f) {
        plataforma::Registros r = c_->Consultar(
            QStringLiteral("SELECT (SELECT count(*) FROM FacturasDetalles d WHERE d.IdFactura = f.IdFactura), NetoFactura, "
                           "Debe, IdEstado, IdCierre, IdMesa FROM FacturasConsulta f WHERE IdFactura = ?"),
            {f});
        QStringList campos;
        for (int i = 0; i < 6; ++i) campos << r.Campo(i).TextoInvariante();
        return campos.join(u'|');
    }

    // A timed service through its screen: customer 3 enters for an hour and
    // leaves without paying; its invoice is numbered and posted at the entry.
    // Answers the invoice.
    long long ServicioPorTiempo() {
        comun::VariablesVendora().SwFormato_CobroPuntoVenta = QStringLiteral("0");
        const long long hora = Entero("SELECT IdProducto FROM Productos WHERE CódigoProducto = 'T60'");
        baseria::AbridorTemporal cliente("SubClienteDocumento", [](const QStringList&) { return QStringLiteral("3"); });
        baseria::AbridorTemporal tiempo("SubIngresoTiempo", [&](const QStringList& a) {
            c_->Ejecutar(QStringLiteral("UPDATE Servicios SET FechaEntrada = ?, HoraEntrada = '10:45', FechaSalida = ?, "
                                        "HoraSalida = '11:45' WHERE IdFactura = ?"),
                         {QDate::currentDate(), QDate::currentDate(), a.value(0)});
            return QString::number(hora);
        });
        baseria::AbridorTemporal pago("CerrarCuenta0", [](const QStringList&) { return QStringLiteral("0"); });
        // The screen takes the cashier's open day, saying that it is one.
        baseria::ConductorModal conductor([](QDialog& d) {
            auto* m = dynamic_cast<baseria::MsgBoxFrm*>(&d);
            if (!m || !m->LblPromt->text().startsWith(QStringLiteral("Tiene un día pendiente")))
                ADD_FAILURE() << "diálogo " << typeid(d).name() << (m ? m->LblPromt->text().toStdString() : std::string());
            d.reject();
        });
        const long long antes = Entero("SELECT COALESCE(MAX(IdFactura), 0) FROM Facturas");
        vendora::P_Venta_ControlTiempo w;
        w.AbrirPunto(false);
        w.Timer1()->stop();
        w.RegistrarIngreso();
        ++servicios_;
        return Entero("SELECT COALESCE(MAX(IdFactura), 0) FROM Facturas WHERE IdFactura > ? AND IdCierre = ?",
                      {antes, día_});
    }

    long long primeraFactura_ = 0, notas_ = 0, servicios_ = 0, entregas_ = 0, rechazadas_ = 0;
    std::vector<long long> días_;
};

// A seeded night of the till over three cash days; each day ends with the close.
TEST_P(CierreDiaLibro, CadaCierreIgualaElLibroDeSuDiaYCadaVentaEstaEnUnSoloCierre) {
    // The seed is fixed: with it the night runs each sort of move the loop can make,
    // and the counts at the end check that it did.
    std::mt19937 azar(5u);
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
        // An account numbered on a day now closed takes no dish and joins no
        // other table: the cashier reads why, and nothing moves.
        for (const auto& [mesa, f] : mesas) {
            if (!precuentas.count(f) || Entero("SELECT z.IdEstado FROM Facturas f JOIN CierreDiarioCaja z ON z.IdCierre = "
                                               "f.IdCierre WHERE f.IdFactura = ?",
                                               {f}) != 1)
                continue;
            SCOPED_TRACE("día " + std::to_string(d) + ", mesa " + std::to_string(mesa));
            const QString antes = Estado(f);
            diálogos_->Limpiar();
            EXPECT_TRUE(AgregarProductoPuntoVenta(platos[uno(3)], mesa, QString(), día_, QStringLiteral("2"), QString())
                            .isEmpty());
            EXPECT_TRUE(DijoDíaCerrado());
            ++rechazadas_;
            for (const auto& [otra, g] : mesas) {
                if (otra == mesa) continue;
                diálogos_->Limpiar();
                const QString suya = Estado(g);
                if (!Unir(f, otra)) continue;
                EXPECT_TRUE(DijoDíaCerrado());
                EXPECT_EQ(Estado(g), suya);
                ++rechazadas_;
                break;
            }
            EXPECT_EQ(Estado(f), antes);
            break;
        }
        pagadas.clear();
        anteriores.insert(anteriores.end(), crédito.begin(), crédito.end());
        crédito.clear();
        for (int paso = 0; paso < 14; ++paso) {
            SCOPED_TRACE("día " + std::to_string(d) + ", paso " + std::to_string(paso));
            const int qué = uno(12);
            std::vector<int> libres, ocupadas;
            for (int m = 1; m <= kMesas; ++m) (mesas.count(m) ? ocupadas : libres).push_back(m);
            if (qué == 11) {
                // A timed service: posted at its entry, owed by its customer.
                const long long f = ServicioPorTiempo();
                ASSERT_GT(f, 0);
                crédito.push_back(f);
                continue;
            }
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
            } else if (qué == 10) {
                // A delivery run of this table and maybe another: the rider
                // hands in their money.
                QStringList pedidos{QString::number(f)};
                std::vector<int> idas{mesa};
                for (int otra : ocupadas)
                    if (otra != mesa && uno(2)) {
                        pedidos << QString::number(mesas[otra]);
                        idas.push_back(otra);
                        break;
                    }
                for (const QString& pedido : pedidos)
                    c_->Ejecutar(QStringLiteral("UPDATE Facturas SET IdDespachado = 11 WHERE IdFactura = ?"), {pedido});
                ASSERT_NE(PagarPedidosDelivery(QStringLiteral("11"), QString::number(día_), pedidos), QString());
                for (int m : idas) {
                    precuentas.erase(mesas[m]);
                    mesas.erase(m);
                }
                entregas_ += pedidos.size();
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
    EXPECT_GT(servicios_, 0);
    EXPECT_GT(entregas_, 1);
    EXPECT_GT(rechazadas_, 1);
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

// Accounts numbered on a day now closed (one pre-billed, one with a deposit)
// were counted by that close at what they were worth: on the next day each
// way of changing them is refused with the reason and leaves them, their
// day's ledger and the other account as they were. The cashier collects them
// (money of an earlier day) and the table's new dishes open an account of the
// open day; each close equals its ledger and each sale is in one close.
TEST_P(CierreDiaLibro, UnaCuentaDeUnDiaCerradoNoCambiaYLoNuevoVaEnUnaCuentaDeHoy) {
    const long long primero = día_;
    const long long prefacturada = Abrir(4, CuentaCompleta());
    ASSERT_FALSE(AsignarNumeraciónFactura(QString::number(prefacturada), QString()).isEmpty());
    const long long conAbono = Abrir(5, {{{kBandeja}, {kVino, "0.1"}}, "1000", "0"});
    AbonoCuenta a;
    a.idFactura = QString::number(conAbono);
    a.idCliente = QStringLiteral("3");
    a.idCuenta = kTarjeta;
    a.valor = Dec("5000");
    a.idCierre = QString::number(día_);
    ASSERT_NE(RegistrarAbonoCuenta(a), QStringLiteral("0"));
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
    ComprobarCierre(primero);
    const std::map<QString, Decimal> libro = Libro(primero);

    AbrirDía();
    const long long deHoy = Abrir(6, {{{kLimonada}, {kVino}}, "0", "0.1"});
    const auto última = [this](long long f) {
        return Entero("SELECT MAX(Número) FROM FacturasDetalles WHERE IdFactura = ?", {f});
    };
    const struct Caso {
        const char* qué;
        std::function<void()> hacer;
        bool rechazado = true;  // else written again as it was, which passes
    } casos[] = {
        {"un plato a la mesa prefacturada",
         [&] { EXPECT_TRUE(AgregarProductoPuntoVenta(kLimonada, 4, QString(), día_, QStringLiteral("2"), QString()).isEmpty()); }},
        {"un plato a la mesa con abono",
         [&] { EXPECT_TRUE(AgregarProductoPuntoVenta(kBandeja, 5, QString(), día_, QStringLiteral("2"), QString()).isEmpty()); }},
        {"borrar un plato", [&] { BorrarProductoPuntoVenta(QString::number(última(prefacturada))); }},
        {"cancelar el pedido", [&] { CancelarComanda(5); }},
        {"un descuento desde la pantalla",
         [&] {
             EXPECT_EQ(EjecutarEnFacturaPuntoVenta(QStringLiteral("UPDATE FacturasDetalles SET Descuento = ? WHERE "
                                                                  "IdFactura = ?"),
                                                   {Dec("0.2"), prefacturada}, prefacturada),
                       1);
         }},
        {"la propina del diálogo",
         [&] {
             vendora::SubPropina d;
             d.Preparar(QString::number(prefacturada), QStringLiteral("100000"));
             d.Cmd(1);
         }},
        {"sin propina, como ya estaba, al cobrar",
         [&] {
             vendora::SubPropina d;
             d.Preparar(QString::number(conAbono), QStringLiteral("100000"));
             d.Cmd(0);
         },
         false},
        {"unir la mesa con abono a una de hoy", [&] { Unir(conAbono, 6); }},
        {"unir una mesa de hoy a la prefacturada", [&] { Unir(deHoy, 4); }},
    };
    const QString antes[] = {Estado(prefacturada), Estado(conAbono), Estado(deHoy)};
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.qué);
        diálogos_->Limpiar();
        caso.hacer();
        if (caso.rechazado) EXPECT_TRUE(DijoDíaCerrado());
        else EXPECT_TRUE(diálogos_->mensajes.empty());
        EXPECT_EQ(Estado(prefacturada), antes[0]);
        EXPECT_EQ(Estado(conAbono), antes[1]);
        EXPECT_EQ(Estado(deHoy), antes[2]);
        EXPECT_EQ(Libro(primero), libro);
    }

    // Collected today, the table is free: its new dish opens today's account.
    for (long long f : {prefacturada, conAbono, deHoy}) {
        p.idFactura = QString::number(f);
        p.valorPago = Debe(f);
        p.valorPagado = p.valorPago;
        p.idCierre = QString::number(día_);
        ASSERT_NE(RegistrarPagoCuenta(p), QStringLiteral("0"));
    }
    const long long nueva = AgregarProductoPuntoVenta(kLimonada, 4, QString(), día_, QStringLiteral("2"), QString()).toLongLong();
    ASSERT_GT(nueva, 0);
    EXPECT_EQ(Entero("SELECT IdCierre FROM Facturas WHERE IdFactura = ?", {nueva}), día_);
    p.idFactura = QString::number(nueva);
    p.valorPago = p.valorPagado = Debe(nueva);
    ASSERT_NE(RegistrarPagoCuenta(p), QStringLiteral("0"));
    CerrarDíaCaja(QString::number(día_));

    EXPECT_EQ(Libro(primero), libro);
    for (long long f : {prefacturada, conAbono}) EXPECT_EQ(Entero("SELECT IdCierre FROM Facturas WHERE IdFactura = ?", {f}), primero);
    for (long long día : {primero, día_}) {
        ComprobarCierre(día);
        EXPECT_EQ(Valor1("SELECT VentasTotales FROM CierreDiarioCaja WHERE IdCierre = ?", {día}),
                  Valor1("SELECT COALESCE(SUM(NetoFactura), 0) FROM FacturasConsulta WHERE IdCierre = ? AND "
                         "IdEstado <> 2 AND COALESCE(Numeración, '*') NOT IN ('*', '')",
                         {día}))
            << "día " << día;
    }
    EXPECT_GT(Valor1("SELECT IngresosOtrosDias + OtrosMediosOtrosDias FROM CierreDiarioCaja WHERE IdCierre = ?", {día_}),
              Decimal());
}

// Each path that numbers an account on the till's cash day (the numbering
// call, the pre-bill's numbering, the join of a table with a deposit) reads
// that day first. An account left open across its own day's close, numbered
// from a till whose day was closed meanwhile on another workstation, is
// refused with the reason: it stays open and unposted, and neither closed
// day's ledger moves.
TEST_P(CierreDiaLibro, NumerarEnUnDiaYaCerradoSeRechaza) {
    const struct Caso {
        const char* camino;
        std::function<void(long long f, long long origen)> numerar;
    } casos[] = {
        {"consecutivo",
         [this](long long f, long long) {
             EXPECT_TRUE(Factura_Consecutivo(0, QString::number(f), QStringLiteral("0")).isEmpty());
         }},
        {"precuenta",
         [this](long long f, long long) { EXPECT_TRUE(AsignarNumeraciónFactura(QString::number(f), QString()).isEmpty()); }},
        {"cambiar mesa con abono",
         [this](long long, long long origen) {
             Unir(origen, 4);
             EXPECT_EQ(Entero("SELECT IdEstado FROM Facturas WHERE IdFactura = ?", {origen}), 0);
         }},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.camino);
        // Its own day: the account stays open on table 4 and the day closes.
        if (días_.empty()) días_.push_back(día_);
        else AbrirDía();
        const long long suyo = día_;
        const long long f = Abrir(4, CuentaCompleta());
        CerrarDíaCaja(QString::number(suyo));
        // Another open day: table 5 with a deposit, numbered there.
        AbrirDía();
        const long long otro = día_;
        const long long origen = Abrir(5, {{{kBandeja}, {kVino}}, "0", "0.1"});
        AbonoCuenta a;
        a.idFactura = QString::number(origen);
        a.idCliente = QStringLiteral("3");
        a.idCuenta = kCaja;
        a.valor = Dec("5000");
        a.idCierre = QString::number(otro);
        ASSERT_NE(RegistrarAbonoCuenta(a), QStringLiteral("0"));
        // The till's day, closed on another workstation; the till still names it.
        AbrirDía();
        const long long delTill = día_;
        CerrarDíaCaja(QString::number(delTill));
        const std::map<QString, Decimal> libroSuyo = Libro(suyo), libroTill = Libro(delTill);
        const QString antes = Estado(origen);

        diálogos_->Limpiar();
        caso.numerar(f, origen);
        EXPECT_TRUE(diálogos_->Mostró(QStringLiteral("El día de caja ya se cerró.")));
        EXPECT_EQ(Entero("SELECT count(*) FROM Facturas WHERE IdFactura = ? AND IdCierre = ? AND "
                         "COALESCE(CódigoFactura, '*') IN ('*', '')",
                         {f, suyo}),
                  1);
        EXPECT_EQ(Entero("SELECT count(*) FROM AsientosContables WHERE TipoDocumento = 1 AND IdRegistro = ?", {f}), 0);
        EXPECT_EQ(Estado(origen), antes);
        EXPECT_EQ(Libro(suyo), libroSuyo);
        EXPECT_EQ(Libro(delTill), libroTill);

        // The other day closes; both tables are paid on a new one.
        CerrarDíaCaja(QString::number(otro));
        AbrirDía();
        for (long long k : {f, origen}) {
            PagoCuenta p;
            p.idFactura = QString::number(k);
            p.idCliente = QStringLiteral("3");
            p.valorPago = p.valorPagado = Debe(k);
            p.idCuenta = kCaja;
            p.idCierre = QString::number(día_);
            ASSERT_NE(RegistrarPagoCuenta(p), QStringLiteral("0"));
        }
        CerrarDíaCaja(QString::number(día_));
        for (long long día : {suyo, otro, delTill, día_}) ComprobarCierre(día);
    }
}

// On a server, the close and each other path that writes money or sales into
// the cash day (a deposit, a debt paid at the till, the void of a paid
// account, a dish added to a pre-billed account) exclude each other. A close
// that comes while one is in flight (its writes done, not yet committed)
// waits for it and counts it: every stored figure equals the day's ledger. One
// that comes while a close is in flight waits for the close and is refused
// with the reason, writing nothing. (SQLite's write transaction holds the
// whole file: the second one waits at its start.)
TEST_P(CierreDiaLibro, ElCierreYElDineroDelDiaSeExcluyen) {
    if (c_->motor() != plataforma::Motor::PostgreSQL) GTEST_SKIP() << "una transacción de SQLite toma toda la base";
    const auto abrir = [this] { return plataforma::AbrirPostgreSQL(pruebas::DatosPostgreSQL(c_->NombreBaseDatos())); };
    const auto otra = abrir(), vigía = abrir();
    const auto pid = [](Conexión& c) { return c.Consultar(QStringLiteral("SELECT pg_backend_pid()")).Campo(0).Entero(); };
    const long long pidCaja = pid(*c_), pidCierre = pid(*otra);
    // Waits until the server session `quién` waits for another's lock.
    const auto esperaBloqueo = [&](long long quién) {
        for (int i = 0; i < 4000; ++i) {
            if (vigía->Consultar(QStringLiteral("SELECT count(*) FROM pg_locks WHERE pid = ? AND NOT granted"), {quién})
                    .Campo(0)
                    .Entero() > 0)
                return;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        ADD_FAILURE() << "la sesión " << quién << " nunca esperó un bloqueo";
    };
    const auto cerrar = [&] {
        otra->LlamarProcedimiento(QStringLiteral("PuntoVenta_AjusteCajaInicioFin"), {{"@IdCierre", Valor(día_)}});
    };
    const auto pagar = [&](long long f, bool crédito) {
        PagoCuenta p;
        p.idFactura = QString::number(f);
        p.idCliente = QStringLiteral("3");
        p.valorPago = p.valorPagado = crédito ? Decimal() : Debe(f);
        p.idCuenta = kCaja;
        p.idCierre = QString::number(día_);
        ASSERT_NE(RegistrarPagoCuenta(p), QString());
    };

    // Where a path in flight stops: after its writes, before its commit.
    std::function<void()> alto;
    const struct Caso {
        const char* camino;
        const char* punto;  // the path's own stop before its commit ("": the test's, after its last write)
        std::function<long long(int mesa)> preparar;
        std::function<void(long long)> escribir;
        QString rechazo;  // how the refusal starts
    } casos[] = {
        {"abono", "abono.fin", [&](int mesa) { return Abrir(mesa, CuentaCompleta()); },
         [&](long long f) {
             AbonoCuenta a;
             a.idFactura = QString::number(f);
             a.idCliente = QStringLiteral("3");
             a.idCuenta = kCaja;
             a.valor = Dec("5000");
             a.idCierre = QString::number(día_);
             RegistrarAbonoCuenta(a);
         },
         QStringLiteral("El día de caja ya se cerró.")},
        {"deuda pagada en caja", "deudas.fin",
         [&](int mesa) {
             const long long f = Abrir(mesa, {{{kBandeja}, {kVino, "0.1"}}, "2000", "0.1"});
             pagar(f, true);
             return f;
         },
         [&](long long f) { PagarFacturasCliente(QStringLiteral("3"), QString::number(día_), {QString::number(f)}); },
         QStringLiteral("El día de caja ya se cerró.")},
        {"anulación de una cuenta pagada", "",
         [&](int mesa) {
             const long long f = Abrir(mesa, {{{kLimonada, "0.1"}, {kVino}}, "0", "0.1"});
             pagar(f, false);
             return f;
         },
         [&](long long f) {
             comun::VariablesVendora().IdUsuario = QStringLiteral("1");
             plataforma::EnTransacción(*c_, [&] {
                 pagos::AnularFacturaPagada(*c_, f, QStringLiteral("COBRADA A OTRA MESA"));
                 if (alto) alto();
             });
         },
         QStringLiteral("Solo se anulan facturas del día de caja abierto.")},
        {"plato a una cuenta prefacturada", "",
         [&](int mesa) {
             const long long f = Abrir(mesa, CuentaCompleta());
             EXPECT_FALSE(AsignarNumeraciónFactura(QString::number(f), QString()).isEmpty());
             return f;
         },
         [&](long long f) {
             plataforma::EnTransacción(*c_, [&] {
                 c_->LlamarProcedimiento(
                     QStringLiteral("AgregarProductoRestaurante"),
                     {{"@IdProducto", Valor(kVino)}, {"@IdCliente", Valor(2)}, {"@CantCliente", Valor(2)},
                      {"@IdMesa", Valor(Entero("SELECT IdMesa FROM Facturas WHERE IdFactura = ?", {f}))},
                      {"@IdUsuario", Valor(kCajero)}, {"@Observacion", Valor(QString())}, {"@IdCierre", Valor(día_)},
                      {"@ProductosDetalles", Valor(QString())}, {"@IdProductoOpc", Valor(0)}});
                 if (alto) alto();
             });
         },
         QStringLiteral("La cuenta ")},
    };
    // Each case takes tables with no open account (the demo's own, or an
    // earlier case's, stay as they were).
    const auto mesaLibre = [&] {
        int m = 1;
        while (m < kMesas && Entero("SELECT count(*) FROM Facturas WHERE IdMesa = ? AND SwRegistrar = 0 AND IdEstado <> 2",
                                    {m}) > 0)
            ++m;
        return m;
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.camino);
        // The path in flight: the close waits for it and counts it.
        {
            SCOPED_TRACE("en vuelo");
            if (días_.empty()) días_.push_back(día_);
            else AbrirDía();
            const long long f = caso.preparar(mesaLibre());
            std::promise<void> llegó, sigue;
            std::shared_future<void> seguir = sigue.get_future().share();
            alto = [&] {
                llegó.set_value();
                seguir.wait();
            };
            if (*caso.punto)
                FijarGanchoInterrupción([&](const char* p) {
                    if (std::string(p) == caso.punto) alto();
                });
            auto camino = std::async(std::launch::async, [&] { caso.escribir(f); });
            llegó.get_future().wait();
            auto cierre = std::async(std::launch::async, [&] { plataforma::EnTransacción(*otra, cerrar); });
            esperaBloqueo(pidCierre);
            sigue.set_value();
            camino.get();
            cierre.get();
            FijarGanchoInterrupción({});
            alto = nullptr;
            comun::VariablesVendora().IdUsuario = QString::number(kCajero);
            ComprobarCierre(día_);
        }
        // A close in flight: the path waits for it, then is refused.
        {
            SCOPED_TRACE("tras el cierre");
            AbrirDía();
            const long long f = caso.preparar(mesaLibre());
            const QString antes = Estado(f);
            const long long recibos = Entero("SELECT count(*) FROM RecibosCaja");
            otra->Comenzar();
            cerrar();
            auto camino = std::async(std::launch::async, [&]() -> QString {
                try {
                    caso.escribir(f);
                    return QStringLiteral("escrito");
                } catch (const plataforma::ErrorBaseDatos& e) {
                    return e.Mensaje();
                }
            });
            esperaBloqueo(pidCaja);
            otra->Confirmar();
            const QString dijo = camino.get();
            EXPECT_TRUE(dijo.startsWith(caso.rechazo)) << dijo.toStdString();
            comun::VariablesVendora().IdUsuario = QString::number(kCajero);
            EXPECT_EQ(Estado(f), antes);
            EXPECT_EQ(Entero("SELECT count(*) FROM RecibosCaja"), recibos);
            ComprobarCierre(día_);
        }
    }
}

INSTANCIAR_EN_AMBOS_MOTORES(Motores, CierreDiaLibro);

}  // namespace
