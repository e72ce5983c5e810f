// A dish created in the restaurant product editor, with its recipe and the
// switch "Preguntar modo de preparación", is ordered on the order station by
// its code: the station opens the add-on dialog with the dish's components and
// the order line carries the choice. On both engines.
#include "estacion_soporte.h"

#include "baseria/formularios/modal.h"
#include "baseria/productos/sub_producto_restaurante.h"
#include "telarin/grid/grid_editable.h"
#include "telarin/textbox/textbox.h"
#include "vendora/estacion/adiciones.h"
#include "vendora/estacion/estacion_pedidos.h"
#include "vendora/estacion/teclado.h"
#include "vendora/touch/factura_punto.h"

using namespace pruebas_estacion;

namespace {

using baseria::productos::SubProductoRestaurante;
using R = SubProductoRestaurante;

// Adds nothing to the base fixture; the separate name gives these tests their own suite, which the
// macro at the end runs on both engines.
class PlatoNuevo : public BaseEstacion {};

// Sets the text and then emits CambioValor by hand, so that whatever the editor has connected to
// that signal runs as it would after typing.
void Teclear(telarin::TextBox* t, const plataforma::Valor& v) {
    t->setText(v);
    emit t->CambioValor(v);
}

TEST_P(PlatoNuevo, SeCreaEnElEditorYLaEstaciónPideSusAdiciones) {
    comun::VariablesBaseria().IdUsuario = QStringLiteral("2");
    long long plato = 0;
    // The components of the recipe are supplies.
    c_->Ejecutar(QStringLiteral("UPDATE Productos SET ListaInsumos = 1 WHERE IdProducto IN (901, 902)"));
    {
        R f;
        ASSERT_TRUE(f.AbrirProducto(QStringLiteral("0"), 1, 0));
        // The id is readable as soon as the new product opens; saving must keep it, which is
        // checked again after the editor closes.
        plato = f.Resultado().toLongLong();
        Teclear(f.Txt[R::kNombre], plataforma::Valor(QStringLiteral("CAZUELA 'DEL MAR'")));
        Teclear(f.Txt[R::kCódigo], plataforma::Valor(QStringLiteral("CZ'44")));
        Teclear(f.Txt[R::kGanancia], plataforma::Valor(D("0.5")));
        // With the gain of 0.5 typed above, this cost gives the sale price checked at the end:
        // 20000 x 1.5 = 30000.
        Teclear(f.Txt[R::kCosto], plataforma::Valor(D("20000")));
        Teclear(f.Txt[R::kPreparación], plataforma::Valor(1));
        for (long long insumo : {901LL, 902LL}) {
            // Each pass sets the focus again before asking for a new line, then fills that line
            // and records it before the next one.
            f.FijarFoco(1);
            f.Operación(2);
            f.MS->Save_Fields(QStringLiteral("IdProducto"), plataforma::Valor(insumo));
            f.MS->Save_Fields(QStringLiteral("Cantidad"), plataforma::Valor(D("1")));
            ASSERT_TRUE(f.MS->GrabarRegistros());
        }
        f.Operación(1);
        ASSERT_TRUE(f.Cerrada());
        ASSERT_EQ(f.Resultado(), QString::number(plato));
    }
    ASSERT_GT(plato, 0);

    int adiciones = 0;
    // Must exist before the table is chosen, since it answers the dialogs by type as they open:
    // two diners, then a note for the add-ons.
    baseria::ConductorModal conductor([&](QDialog& d) {
        if (auto* p = dynamic_cast<vendora::SubNPersonas*>(&d)) {
            p->Escribir(QStringLiteral("2"));
            p->Validar();
        } else if (auto* a = dynamic_cast<vendora::SubAdiciones*>(&d)) {
            ++adiciones;
            // One fixed component for each of the two recipe lines, 901 and 902.
            EXPECT_EQ(a->CantidadFijos(), 2);
            a->FijarNota(QStringLiteral("sin cilantro"));
            a->Grabar();
        }
    });
    vendora::P_Venta_EstacionPedidos p;
    p.AbrirPunto(false);
    p.resize(1280, 800);
    p.show();
    p.FrmUsuarios()->hide();  // the waiter 2 has logged in
    p.SeleccionarMesa("10", "0", "", "TERRAZA 2", "2");
    // The code was typed as CZ'44 in the editor, yet the dish has to be found with a hyphen in
    // place of the apostrophe.
    p.Factura()->AgregarProducto(QStringLiteral("CZ-44"));
    EXPECT_EQ(adiciones, 1);
    const long long cuenta = p.IdFactura().toLongLong();
    ASSERT_GT(cuenta, 0);
    EXPECT_EQ(Número("SELECT count(*) FROM FacturasDetalles WHERE IdFactura = ? AND IdProducto = ?", {cuenta, plato}), 1);
    EXPECT_EQ(Valor("SELECT PrecioUnidad FROM FacturasDetalles WHERE IdFactura = ? AND IdProducto = ?", {cuenta, plato}),
              D("30000"));
    // The recipe lines carry the dish's id in IdProductoDetalle, so they are removed by it, ahead
    // of the product itself.
    c_->Ejecutar("DELETE FROM ProductoDetalle WHERE IdProductoDetalle = ?", {plato});
    c_->Ejecutar("DELETE FROM Productos WHERE IdProducto = ?", {plato});
}

INSTANCIAR_EN_AMBOS_MOTORES(Motores, PlatoNuevo);

}  // namespace
