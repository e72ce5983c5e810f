// The delivery settlement of the dispatch counter on both engines: the orders
// listed above the debt floor of 3, nothing marked, a failure injected in the
// middle of the payment (nothing half-written), then the payment of every
// order at its balance, and what each entry point answers.
#include "despachos_soporte.h"

#include "baseria/formularios/modal.h"
#include "soporte/imagenes_prueba.h"
#include "telarin/grid/grid_editable.h"
#include "vendora/despachos/liquidacion_delivery.h"
#include "vendora/documentos/documentos_puntoventa.h"
#include "vendora/pagos/deudas.h"
#include "vendora/pagos/pagos_transacciones.h"

using namespace pruebas_despachos;

namespace {

class Liquidacion : public BaseDespachos {};

TEST_P(Liquidacion, PisoDeTresFallaAMitadYPagoCompleto) {
    const QString día = AbrirCierreDiario().section(u'|', 1, 1);
    ASSERT_GT(día.toLongLong(), 0);
    const long long dos = Pedido(1, "A", 11, "2");
    const long long tres = Pedido(2, "B", 11, "3");
    const long long grande = Pedido(3, "C", 11, "10000");
    const long long media = Pedido(4, "D", 11, "5000");
    Pedido(5, "E", 12, "7000");  // another person's
    const long long recibos = Número("SELECT count(*) FROM RecibosCaja");
    int filas = -1;
    bool fallar = true;
    baseria::ConductorModal conductor([&](QDialog& d) {
        auto* v = dynamic_cast<VentanaLiquidación*>(&d);
        if (!v) return d.reject();
        filas = v->MS->CantidadRegistros();
        v->Operación(1);  // nothing marked
        v->Operación(2);  // "Pagar todas"
        if (fallar) {
            int líneas = 0;
            FijarGanchoInterrupción([&](const char* punto) {
                if (std::string(punto) == "delivery.linea" && ++líneas == 2)
                    throw plataforma::ErrorBaseDatos(plataforma::CategoríaError::Otro, "falla inyectada");
            });
            v->Operación(1);
            FijarGanchoInterrupción({});
            d.reject();
            return;
        }
        if (filas > 0) {
            EXPECT_TRUE(pruebas::GuardarImagen(v->grab().toImage(), "despachos_liquidacion.png"));
        }
        v->Operación(1);
    });
    EXPECT_EQ(LiquidacióndeliveryFrm::PagarFacturas("11", día), "0");
    EXPECT_EQ(filas, 2);  // 2 and 3 are not above the floor
    EXPECT_TRUE(diálogos_->Mostró("No tiene ninguna factura seleccionada para pagar"));
    EXPECT_EQ(Número("SELECT count(*) FROM RecibosCaja"), recibos);
    EXPECT_EQ(Número("SELECT SwRegistrar FROM Facturas WHERE IdFactura = ?", {grande}), 0);
    // The accounts of the orders paid, after a complete payment.
    fallar = false;
    EXPECT_EQ(LiquidacióndeliveryFrm::VerLista("11", día), "3|4");
    EXPECT_EQ(Número("SELECT count(*) FROM RecibosCaja"), recibos + 1);
    const long long pago = Número("SELECT MAX(IdPago) FROM RecibosCaja");
    EXPECT_EQ(Número("SELECT SUM(Valor) FROM Reciboscajadetalle WHERE IdPago = ?", {pago}), 15000);
    for (long long id : {grande, media}) EXPECT_EQ(Número("SELECT SwRegistrar FROM Facturas WHERE IdFactura = ?", {id}), 1);
    for (long long id : {dos, tres}) EXPECT_EQ(Número("SELECT SwRegistrar FROM Facturas WHERE IdFactura = ?", {id}), 0);
    // Nothing left above the floor: an empty list, "0".
    EXPECT_EQ(LiquidacióndeliveryFrm::PagarFacturas("11", día), "0");
    EXPECT_EQ(filas, 0);
}

}  // namespace

INSTANCIAR_EN_AMBOS_MOTORES(Motores, Liquidacion);
