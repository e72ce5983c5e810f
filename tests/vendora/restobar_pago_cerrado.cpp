// A payment screen closed with its close button leaves the table's account on
// the ticket: the next "Salir" still says an account is being edited and the
// screen stays; a paid account goes back to the floor and "Salir" leaves.
#include "restobar_soporte.h"

#include "telarin/grid/celdas_grid.h"
#include "telarin/grid/grid_editable.h"
#include "telarin/mesas/mesas.h"
#include "vendora/salones/punto_venta_salones.h"

#include "plataforma/importe_tecleado.h"
#include "vendora/pagos/cerrar_cuenta4.h"
#include "vendora/touch/factura_punto.h"
#include "vendora/touch/productos_touchscreen.h"

#include <QDate>

using namespace pruebas_restobar;
using vendora::P_Venta_Restobar;

namespace {

class PagoCerrado : public BaseRestobar {
protected:
    void SetUp() override {
        BaseRestobar::SetUp();
        if (!c_) return;
        c_->Ejecutar("INSERT INTO CierreDiarioCaja (Fecha, IdUsuario, IdCuenta, IdEstado) VALUES (?, 2, 1, 0)",
                     {QDate::currentDate()});
    }
};

TEST_P(PagoCerrado, CerrarLaPantallaDePagoNoSueltaLaCuenta) {
    struct Caso {
        const char* nombre;
        bool pagar;  // else the payment screen is closed with its close button
    } casos[] = {{"cerrada con la X", false}, {"pagada", true}};
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        diálogos_->Limpiar();
        int pantallas = 0;
        baseria::ConductorModal conductor([&](QDialog& d) {
            auto* f = dynamic_cast<CerrarCuenta4*>(&d);
            if (!f) return;
            ++pantallas;
            if (k.pagar) {
                f->EfectivoTecleado(plataforma::TextoTecleable(f->Total()));
                f->ClickOperación(0);
            } else {
                f->Operación(0);  // the title bar's close button
            }
        });
        auto p = std::make_unique<P_Venta_Restobar>();
        p->resize(1600, 900);
        p->show();
        ASSERT_TRUE(p->AbrirPunto(false));
        emit p->Salones(p->SalónActual())->Cmd(5)->Click();  // MESA 6, free
        emit p->LstProductos()->AgregarRegistro(QString(), QStringLiteral("3"), 0);
        const long long cuenta = p->IdFactura().toLongLong();
        ASSERT_GT(cuenta, 0);
        p->Factura()->GrabarDocumento();
        EXPECT_EQ(pantallas, 1);
        EXPECT_EQ(Número("SELECT SwRegistrar FROM Facturas WHERE IdFactura = ?", {cuenta}), k.pagar ? 1 : 0);
        EXPECT_EQ(p->IdFactura().toLongLong(), k.pagar ? 0 : cuenta);
        diálogos_->Limpiar();
        p->Operación(0);  // "Salir"
        EXPECT_EQ(diálogos_->Mostró(QStringLiteral("No se puede salir porque actualmente se está editando un documento")),
                  !k.pagar);
        EXPECT_EQ(p->isVisible(), !k.pagar);
        if (!k.pagar) {
            // Still the table's open account, and paying it later works.
            c_->Ejecutar("DELETE FROM FacturasDetalles WHERE IdFactura = ?", {cuenta});
            c_->Ejecutar("DELETE FROM Facturas WHERE IdFactura = ?", {cuenta});
            p->Factura()->LLenarFactura(QStringLiteral("0"));
        }
    }
}

INSTANCIAR_EN_AMBOS_MOTORES(Motores, PagoCerrado);

}  // namespace
