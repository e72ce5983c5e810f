// Accounts that must stay open when a step fails or is cancelled: the touch
// ticket cancelled after a deposit on the payment screen, a failed kitchen send
// on the restaurant screen, the silent day close and the sale screens that
// take the cash day.
#include "dinero_soporte.h"

#include "baseria/abridores/registro_abridores.h"
#include "soporte/imagenes_prueba.h"
#include "plataforma/configuracion.h"
#include "vendora/despachos/p_ventas_despachos.h"
#include "vendora/sesion.h"
#include "vendora/pagos/cuentas_sin_dia.h"
#include "vendora/pagos/funciones_menu.h"
#include "vendora/pagos/pagos_transacciones.h"
#include "vendora/tiempo/p_venta_control_tiempo.h"
#include "vendora/touch/factura_punto.h"

#include <QApplication>
#include <QSignalSpy>

using namespace pruebas_dinero;

namespace {

class CuentasAbiertas : public BaseDinero {
protected:
    void SetUp() override {
        BaseDinero::SetUp();
        if (!c_) return;
        Globales().idCierre = QString::number(día_);
        comun::VariablesVendora().SwFormato_CobroPuntoVenta = QStringLiteral("0");
        comun::VariablesVendora().FacturarIVA = QStringLiteral("1");
    }
    void TearDown() override {
        Globales().idCierre.clear();
        BaseDinero::TearDown();
    }
    // The cashier's pending order on the touch ticket: each product at its
    // price and taxes, with its discount.
    void Pendiente(const Cuenta& k) {
        for (const Pedido& p : k.pedidos)
            c_->Ejecutar(QStringLiteral("INSERT INTO FacturasDetalles (IdFactura, IdUsuario, IdProducto, PrecioUnidad, "
                                        "Cantidad, Descuento, IvaPorcentaje, ICO_Porcentaje) SELECT 0, ?, IdProducto, "
                                        "PrecioVenta, 1, ?, IvaPorcentaje, ICO FROM Productos WHERE IdProducto = ?"),
                         {kCajero, Dec(p.descuento), p.producto});
    }
    long long Cuántos(const char* sql, const Valores& v = {}) {
        plataforma::Registros r = c_->Consultar(QString::fromUtf8(sql), v);
        return r.Fin() ? 0 : r.Campo(0).Entero();
    }
};

// The ticket saves the pending order as an account and opens the payment
// screen; the cashier takes a deposit there (which numbers the invoice) or
// nothing, then cancels. An account nothing touched goes back to the pending
// order; an account with a deposit stays open, its lines and receipt on it.
TEST_P(CuentasAbiertas, ElTicketCanceladoConAbonoDejaLaCuentaAbierta) {
    const Cuenta k = CuentaCompleta();
    struct Caso {
        const char* nombre;
        const char* abono;  // "0": no deposit
        bool otraEstación;  // the deposit is written through a second connection
        bool quedaAbierta;
    } casos[] = {{"sin abono", "0", false, false},
                 {"con abono", "20000", false, true},
                 {"abono desde otra estación", "15000", true, true}};
    const std::shared_ptr<Conexión> otra =
        c_->motor() == plataforma::Motor::SQLite ? plataforma::AbrirSQLite(c_->NombreBaseDatos(), false)
                                                 : plataforma::AbrirPostgreSQL(pruebas::DatosPostgreSQL(c_->NombreBaseDatos()));
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        c_->Ejecutar(QStringLiteral("DELETE FROM FacturasDetalles WHERE IdFactura = 0 AND IdUsuario = ?"), {kCajero});
        Pendiente(k);
        vendora::touch::FacturaPunto f;
        f.setFechaCierre(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
        f.LLenarFactura(QStringLiteral("0"));
        QSignalSpy pagar(&f, &vendora::touch::FacturaPunto::PagarFactura);
        long long id = 0;
        Decimal debíaAlAbrir;
        baseria::AbridorTemporal pago(QStringLiteral("CerrarCuenta0"), [&](const QStringList& a) {
            id = a.value(0).toLongLong();
            DescuentoYPropina(id, k);
            debíaAlAbrir = Valor1("SELECT Debe FROM FacturasConsulta WHERE IdFactura = ?", {id});
            if (Dec(caso.abono) != Decimal()) {
                AbonoCuenta abono;
                abono.idFactura = QString::number(id);
                abono.idCuenta = 1;
                abono.valor = Dec(caso.abono);
                abono.idCierre = QString::number(día_);
                if (caso.otraEstación) comun::FijarConexiónCompartida(otra);
                EXPECT_NE(RegistrarAbonoCuenta(abono), QStringLiteral("0"));
                comun::FijarConexiónCompartida(c_);
            }
            return QStringLiteral("1");  // cancelled
        });
        diálogos_->Limpiar();
        f.GrabarDocumento();
        ASSERT_GT(id, 0);
        EXPECT_EQ(diálogos_->Mostró(QStringLiteral("La cuenta %1 ya tiene un abono: queda abierta con sus productos.")
                                        .arg(id)),
                  caso.quedaAbierta);
        ASSERT_EQ(pagar.count(), 1);
        const long long enCuenta = Cuántos("SELECT COUNT(*) FROM FacturasDetalles WHERE IdFactura = ?", {id});
        const long long pendientes =
            Cuántos("SELECT COUNT(*) FROM FacturasDetalles WHERE IdFactura = 0 AND IdUsuario = ?", {kCajero});
        const long long encabezado = Cuántos("SELECT COUNT(*) FROM Facturas WHERE IdFactura = ?", {id});
        if (caso.quedaAbierta) {
            EXPECT_EQ(encabezado, 1);
            EXPECT_EQ(enCuenta, static_cast<long long>(k.pedidos.size()));
            EXPECT_EQ(pendientes, 0);
            EXPECT_EQ(Cuántos("SELECT COUNT(*) FROM Reciboscajadetalle WHERE IdFactura = ?", {id}), 1);
            EXPECT_EQ(debíaAlAbrir, Neto(k));
            EXPECT_EQ(Valor1("SELECT Debe FROM FacturasConsulta WHERE IdFactura = ?", {id}), debíaAlAbrir - Dec(caso.abono));
            EXPECT_EQ(Cuántos("SELECT SwRegistrar FROM Facturas WHERE IdFactura = ?", {id}), 0);
            EXPECT_EQ(f.IdFactura(), QString::number(id));
            // The ticket shows the kept account, its total the account's net.
            f.resize(720, 620);
            f.show();
            f.LlenarDetalle();
            EXPECT_EQ(f.CantidadRegistros(), static_cast<short>(k.pedidos.size()));
            if (GetParam() == pruebas::MotorPrueba::SQLite && !caso.otraEstación) {
                EXPECT_TRUE(pruebas::GuardarImagen(f.grab().toImage(), "ticket_cuenta_con_abono.png")); }
        } else {
            EXPECT_EQ(encabezado, 0);
            EXPECT_EQ(enCuenta, 0);
            EXPECT_EQ(pendientes, static_cast<long long>(k.pedidos.size()));
            EXPECT_EQ(f.IdFactura(), QStringLiteral("0"));
        }
    }
}

// The day close from the menu with the close reports hidden: once the day is
// closed the program ends as the close with its reports does, so no screen goes
// on selling on a closed day; a close that fails leaves the day open and the
// program running.
TEST_P(CuentasAbiertas, ElCierreSinInformesTerminaElProgramaComoElCierreConInformes) {
    plataforma::GuardarAjuste(NombreAplicaciónVendora, QStringLiteral("Variables"), QStringLiteral("OcultarInfCierre"),
                              QStringLiteral("1"));
    // The day carries a paid account and one with a deposit.
    const Cuenta k = CuentaCompleta();
    const long long pagada = Abrir(1, k);
    PagoCuenta pago;
    pago.idFactura = QString::number(pagada);
    pago.valorPago = Valor1("SELECT Debe FROM FacturasConsulta WHERE IdFactura = ?", {pagada});
    pago.valorPagado = pago.valorPago;
    pago.idCuenta = 1;
    pago.idCierre = QString::number(día_);
    ASSERT_NE(RegistrarPagoCuenta(pago), QStringLiteral("0"));
    AbonoCuenta abono;
    abono.idFactura = QString::number(Abrir(2, k));
    abono.idCuenta = 1;
    abono.valor = Dec("20000");
    abono.idCierre = QString::number(día_);
    ASSERT_NE(RegistrarAbonoCuenta(abono), QStringLiteral("0"));

    struct Caso {
        const char* nombre;
        bool falla;
        long long estado;  // the day's IdEstado after the close
        bool termina;
    } casos[] = {{"el cierre falla", true, 0, false}, {"el cierre pasa", false, 1, true}};
    // The demo's accounts of no open cash day are named at the close and left as they are.
    baseria::ConductorModal conductor([](QDialog& d) {
        if (auto* s = dynamic_cast<::CuentasSinDía*>(&d)) s->Operación(1);
    });
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        diálogos_->Limpiar();
        bool terminado = false;
        FijarTerminarPrograma([&] { terminado = true; });
        FijarGanchoInterrupción([&](const char* punto) {
            if (caso.falla && QByteArray(punto) == "cierre.fin")
                throw plataforma::ErrorBaseDatos(plataforma::CategoríaError::Otro, QStringLiteral("fallo inyectado"));
        });
        EjecutarFunciónMenú(8, nullptr, QString::number(día_));
        FijarGanchoInterrupción({});
        FijarTerminarPrograma([] {});
        EXPECT_EQ(terminado, caso.termina);
        EXPECT_EQ(Cuántos("SELECT IdEstado FROM CierreDiarioCaja WHERE IdCierre = ?", {día_}), caso.estado);
        EXPECT_EQ(diálogos_->Mostró(QStringLiteral("El programa se debe de cerrar para completar la operación")),
                  caso.termina);
        EXPECT_EQ(diálogos_->Mostró(QStringLiteral("fallo inyectado")), caso.falla);
    }
    plataforma::BorrarAjuste(NombreAplicaciónVendora, QStringLiteral("Variables"));
}

// The dispatch and timed-service screens sell on the cashier's cash day: when
// no day can be opened (the cashier has none and a new one cannot be written)
// the screen closes as the restaurant screen does, instead of selling on day 0,
// whose sales no close would count.
TEST_P(CuentasAbiertas, SinDiaDeCajaLasPantallasDeVentaNoAbren) {
    std::vector<QString> nuevos;
    for (const char* n : {"P_Ventas_despachos", "P_Venta_ControlTiempo", "SubIngresoTiempo", "LiquidacióndeliveryFrm"})
        if (!baseria::ExisteAbridor(QString::fromUtf8(n))) nuevos.push_back(QString::fromUtf8(n));
    vendora::RegistrarAbridoresDespachos();
    vendora::RegistrarAbridoresTiempo();
    c_->Ejecutar(QStringLiteral("UPDATE CierreDiarioCaja SET IdEstado = 1"));
    const bool pg = c_->motor() == plataforma::Motor::PostgreSQL;
    if (pg) {
        c_->Ejecutar(QStringLiteral("CREATE FUNCTION dia_caido() RETURNS trigger LANGUAGE plpgsql AS "
                                    "$$ BEGIN RAISE EXCEPTION 'fallo inyectado'; END $$"));
        c_->Ejecutar(QStringLiteral("CREATE TRIGGER dia_caido BEFORE INSERT ON CierreDiarioCaja FOR EACH ROW "
                                    "EXECUTE FUNCTION dia_caido()"));
    } else {
        c_->Ejecutar(QStringLiteral("CREATE TRIGGER dia_caido BEFORE INSERT ON CierreDiarioCaja "
                                    "BEGIN SELECT RAISE(ABORT, 'fallo inyectado'); END"));
    }
    struct Caso {
        const char* pantalla;
        std::function<bool(QWidget*)> esDeLaPantalla;
    } casos[] = {
        {"P_Ventas_despachos", [](QWidget* w) { return qobject_cast<vendora::P_Ventas_despachos*>(w) != nullptr; }},
        {"P_Venta_ControlTiempo", [](QWidget* w) { return qobject_cast<vendora::P_Venta_ControlTiempo*>(w) != nullptr; }},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.pantalla);
        diálogos_->Limpiar();
        Globales().idCierre = QString::number(día_);
        baseria::AbrirPorNombre(QString::fromLatin1(caso.pantalla), {});
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(diálogos_->Mostró(QStringLiteral("fallo inyectado")));
        EXPECT_EQ(Globales().idCierre, QStringLiteral("0"));
        int abiertas = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (caso.esDeLaPantalla(w)) {
                ++abiertas;
                delete w;
            }
        EXPECT_EQ(abiertas, 0);
    }
    for (const QString& n : nuevos) baseria::QuitarAbridor(n);
}

INSTANCIAR_EN_AMBOS_MOTORES(Abiertas, CuentasAbiertas);

}  // namespace
