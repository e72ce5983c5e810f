// A kitchen send that fails on the restaurant screen: "Enviar cocina" keeps the
// table open, the pre-bill prints nothing and "Pagar cuenta" pays nothing, on
// both engines; once the kitchen takes the order again payment goes on as before.
#include "restobar_soporte.h"

#include "telarin/botones/boton2014.h"
#include "telarin/mesas/mesas.h"
#include "vendora/salones/punto_venta_salones.h"
#include "vendora/touch/productos_touchscreen.h"

#include <QDate>

using namespace pruebas_restobar;
using vendora::P_Venta_Restobar;

namespace {

class RestobarCocinaFallida : public BaseRestobar {
protected:
    void SetUp() override {
        BaseRestobar::SetUp();
        // The base can leave no connection, and the insert below would then dereference null.
        if (!c_) return;
        c_->Ejecutar("INSERT INTO CierreDiarioCaja (Fecha, IdUsuario, IdCuenta, IdEstado) VALUES (?, 2, 1, 0)",
                     {QDate::currentDate()});
    }
    // The kitchen queue refuses every row, as a lost or locked table would.
    void CocinaCaída(bool caída) {
        const bool pg = c_->motor() == plataforma::Motor::PostgreSQL;
        if (caída) {
            if (pg) {
                // PostgreSQL triggers need a separate function. Restoring the kitchen drops only
                // the trigger, so OR REPLACE lets this branch run again while the function still
                // exists.
                c_->Ejecutar("CREATE OR REPLACE FUNCTION cocina_caida() RETURNS trigger LANGUAGE plpgsql AS "
                             "$$ BEGIN RAISE EXCEPTION 'fallo inyectado'; END $$");
                c_->Ejecutar("CREATE TRIGGER cocina_caida BEFORE INSERT ON PuntoVentaListaCocina FOR EACH ROW "
                             "EXECUTE FUNCTION cocina_caida()");
            } else {
                // SQLite holds the error in the trigger body. The text matches the PostgreSQL one,
                // so the test can look for the same message on both engines.
                c_->Ejecutar("CREATE TRIGGER cocina_caida BEFORE INSERT ON PuntoVentaListaCocina "
                             "BEGIN SELECT RAISE(ABORT, 'fallo inyectado'); END");
            }
        } else {
            // PostgreSQL trigger names belong to a table and need the ON clause; SQLite's DROP
            // TRIGGER takes the name alone.
            c_->Ejecutar(pg ? "DROP TRIGGER cocina_caida ON PuntoVentaListaCocina" : "DROP TRIGGER cocina_caida");
        }
    }
    long long EnCocina(long long cuenta) {
        return Número("SELECT count(*) FROM PuntoVentaListaCocina k JOIN FacturasDetalles d ON d.Número = k.Número "
                      "WHERE d.IdFactura = ?",
                      {cuenta});
    }
    int modales_ = 0;
    baseria::ConductorModal conductor_{[this](QDialog&) { ++modales_; }};
};

TEST_P(RestobarCocinaFallida, UnEnvioFallidoDejaLaMesaAbiertaYNoPaga) {
    // Declared before the openers, whose callbacks hold a reference to it, so it is destroyed
    // after them.
    std::vector<QStringList> pagos;
    std::vector<std::unique_ptr<baseria::AbridorTemporal>> pantallasPago;
    for (const char* n : {"CerrarCuenta0", "CerrarCuenta1", "CerrarCuenta2", "CerrarCuenta3", "CerrarCuenta4"})
        pantallasPago.push_back(std::make_unique<baseria::AbridorTemporal>(QString::fromUtf8(n), [&](const QStringList& a) {
            pagos.push_back(a);
            return QStringLiteral("1");
        }));
    auto p = std::make_unique<P_Venta_Restobar>();
    p->resize(1600, 900);
    p->show();
    ASSERT_TRUE(p->AbrirPunto(false));
    emit p->Salones(p->SalónActual())->Cmd(4)->Click();
    // Two products make two lines, hence the two kitchen rows expected at the end.
    for (int producto : {1, 3}) emit p->LstProductos()->AgregarRegistro(QString(), QString::number(producto), 0);
    const long long cuenta = p->IdFactura().toLongLong();
    ASSERT_GT(cuenta, 0);
    const Decimal debe = Valor("SELECT Debe FROM FacturasConsulta WHERE IdFactura = ?", {cuenta});
    ASSERT_GT(debe, Decimal());
    ASSERT_GT(Valor("SELECT ValorICO FROM FacturasConsulta WHERE IdFactura = ?", {cuenta}), Decimal());
    const QString mesa = p->MesaActual();

    CocinaCaída(true);
    struct Caso {
        const char* nombre;
        int operación;  // 10 "Enviar cocina", 11 "Imprimir precuenta", 12 "Pagar cuenta"
    } casos[] = {{"enviar", 10}, {"precuenta", 11}, {"pagar", 12}};
    // A baseline rather than zero, so jobs printed before the failure do not count.
    const std::size_t trabajos = impresoras_->trabajos.size();
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        // Without this, a message from the previous case could satisfy the check below.
        diálogos_->Limpiar();
        p->Operación(caso.operación);
        EXPECT_TRUE(diálogos_->Mostró(QStringLiteral("fallo inyectado")));
        EXPECT_TRUE(pagos.empty());
        EXPECT_EQ(impresoras_->trabajos.size(), trabajos);
        EXPECT_EQ(Número("SELECT count(*) FROM FacturasPrecuenta WHERE IdFactura = ?", {cuenta}), 0);
        // The table stays open on the screen, its account unpaid and whole.
        EXPECT_TRUE(p->VistaProductos());
        EXPECT_EQ(p->MesaActual(), mesa);
        EXPECT_EQ(p->IdFactura().toLongLong(), cuenta);
        EXPECT_EQ(EnCocina(cuenta), 0);
        EXPECT_EQ(Número("SELECT SwRegistrar FROM Facturas WHERE IdFactura = ?", {cuenta}), 0);
        EXPECT_EQ(Valor("SELECT Debe FROM FacturasConsulta WHERE IdFactura = ?", {cuenta}), debe);
    }
    Foto(*p, "restobar_cocina_fallida.png");

    // The kitchen back: paying sends first, then opens the payment screen.
    CocinaCaída(false);
    p->Operación(12);
    // Exactly two: the failed attempts neither marked a line as sent nor left a row behind to be
    // counted twice.
    EXPECT_EQ(EnCocina(cuenta), 2);
    ASSERT_EQ(pagos.size(), 1u);
    EXPECT_EQ(pagos[0].value(0).toLongLong(), cuenta);
}

INSTANCIAR_EN_AMBOS_MOTORES(Restobar, RestobarCocinaFallida);

}  // namespace
