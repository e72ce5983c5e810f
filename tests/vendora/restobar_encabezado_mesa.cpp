// The table face of the restaurant screen's bar shows the table's account as
// stored: "INGRESO" is the moment this account was opened, "Personas" what the
// account holds (and what is typed there is stored), and a new table names its
// waiter, never "0".
#include "restobar_soporte.h"

#include "telarin/grid/celdas_grid.h"
#include "telarin/grid/grid_editable.h"
#include "telarin/mesas/mesas.h"
#include "vendora/salones/punto_venta_salones.h"

#include "vendora/estacion/barras_piso.h"
#include "vendora/touch/productos_touchscreen.h"

#include <QDate>
#include <QLabel>
#include <QTest>

using namespace pruebas_restobar;
using vendora::P_Venta_Restobar;

namespace {

class EncabezadoMesa : public BaseRestobar {
protected:
    void SetUp() override {
        BaseRestobar::SetUp();
        if (!c_) return;
        c_->Ejecutar("INSERT INTO CierreDiarioCaja (Fecha, IdUsuario, IdCuenta, IdEstado) VALUES (?, 2, 1, 0)",
                     {QDate::currentDate()});
    }
};

TEST_P(EncabezadoMesa, LaMesaMuestraSuCuentaComoEstaGuardada) {
    int modales = 0;
    baseria::ConductorModal conductor([&](QDialog&) { ++modales; });
    auto abrir = [] {
        auto p = std::make_unique<P_Venta_Restobar>();
        p->resize(1600, 900);
        p->show();
        EXPECT_TRUE(p->AbrirPunto(false));
        return p;
    };
    auto p = abrir();
    vendora::restobar::BarrT* barra = p->BarrT();

    // A free table: its waiter is the session's user, one person.
    emit p->Salones(p->SalónActual())->Cmd(5)->Click();  // MESA 6
    EXPECT_EQ(barra->LblMesero()->text(), QStringLiteral("Cajero"));
    EXPECT_EQ(barra->TxtPersonas()->text(), QStringLiteral("1"));
    emit p->LstProductos()->AgregarRegistro(QString(), QStringLiteral("8"), 0);  // a beer: no add-ons
    const long long cuenta = p->IdFactura().toLongLong();
    ASSERT_GT(cuenta, 0);
    EXPECT_EQ(Número("SELECT NPersonas FROM Facturas WHERE IdFactura = ?", {cuenta}), 1);

    // The account was opened at 19:05 with two persons; the table is opened
    // again now (on a screen opened anew): the bar shows the account, not
    // this moment.
    const QDateTime abierta(QDate::currentDate(), QTime(19, 5));
    c_->Ejecutar("UPDATE Facturas SET FechaCierre = ?, NPersonas = 2, TiempoEntrega = 20 WHERE IdFactura = ?",
                 {abierta, cuenta});
    p = abrir();
    barra = p->BarrT();
    emit p->Salones(p->SalónActual())->Cmd(5)->Click();
    ASSERT_EQ(p->IdFactura().toLongLong(), cuenta);
    EXPECT_TRUE(barra->LblMesa()->text().contains(QStringLiteral("INGRESO: 19:05"))) << barra->LblMesa()->text().toStdString();
    EXPECT_TRUE(barra->LblMesa()->text().contains(QStringLiteral("Entrega: 19:25"))) << barra->LblMesa()->text().toStdString();
    EXPECT_EQ(barra->TxtPersonas()->text(), QStringLiteral("2"));
    EXPECT_EQ(barra->LblMesero()->text(), QStringLiteral("Cajero"));
    Foto(*barra, "restobar_encabezado_mesa.png");

    // Persons typed on the bar are the account's.
    barra->TxtPersonas()->setText(QStringLiteral("4"));
    barra->SalirDeCaja(1);
    EXPECT_EQ(Número("SELECT NPersonas FROM Facturas WHERE IdFactura = ?", {cuenta}), 4);
}

// Persons and minutes typed when a table is seated, before its first dish, are
// those of the account that dish opens; the same number typed on the next free
// table is that table's too; what is typed after the first dish is stored.
TEST_P(EncabezadoMesa, LoTecleadoAntesDelPrimerPlatoEsDeLaCuenta) {
    baseria::ConductorModal conductor([&](QDialog&) {});
    auto p = std::make_unique<P_Venta_Restobar>();
    p->resize(1600, 900);
    p->show();
    ASSERT_TRUE(p->AbrirPunto(false));
    vendora::restobar::BarrT* barra = p->BarrT();
    // The demo's free tables, found by seating them.
    std::vector<int> libres;
    for (int i = 0; i < 8 && libres.size() < 3; ++i) {
        emit p->Salones(p->SalónActual())->Cmd(i)->Click();
        if (p->IdFactura().toLongLong() == 0) libres.push_back(i);
        emit barra->Operacion(7);
    }
    ASSERT_EQ(libres.size(), 3u);
    // A table seated for 3 and left with no dish.
    emit p->Salones(p->SalónActual())->Cmd(libres[0])->Click();
    barra->TxtPersonas()->setText(QStringLiteral("3"));
    barra->SalirDeCaja(1);
    emit barra->Operacion(7);
    ASSERT_EQ(p->IdFactura().toLongLong(), 0);
    for (int mesa : {libres[1], libres[2]}) {
        SCOPED_TRACE(mesa);
        if (mesa != libres[1]) {  // the next table, on the screen opened anew
            p = std::make_unique<P_Venta_Restobar>();
            p->resize(1600, 900);
            p->show();
            ASSERT_TRUE(p->AbrirPunto(false));
            barra = p->BarrT();
        }
        emit p->Salones(p->SalónActual())->Cmd(mesa)->Click();
        ASSERT_EQ(p->IdFactura().toLongLong(), 0);
        EXPECT_EQ(barra->TxtPersonas()->text(), QStringLiteral("1"));
        barra->TxtPersonas()->setText(QStringLiteral("3"));
        barra->SalirDeCaja(1);
        barra->Txt()->setText(QStringLiteral("25"));
        barra->SalirDeCaja(0);
        emit p->LstProductos()->AgregarRegistro(QString(), QStringLiteral("8"), 0);
        const long long cuenta = p->IdFactura().toLongLong();
        ASSERT_GT(cuenta, 0);
        EXPECT_EQ(Número("SELECT NPersonas FROM Facturas WHERE IdFactura = ?", {cuenta}), 3);
        EXPECT_EQ(Número("SELECT TiempoEntrega FROM Facturas WHERE IdFactura = ?", {cuenta}), 25);
        barra->TxtPersonas()->setText(QStringLiteral("5"));
        barra->SalirDeCaja(1);
        EXPECT_EQ(Número("SELECT NPersonas FROM Facturas WHERE IdFactura = ?", {cuenta}), 5);
    }
}

INSTANCIAR_EN_AMBOS_MOTORES(Motores, EncabezadoMesa);

}  // namespace
