// The quick product card: a new product with the fixed classification of goods,
// its serials (unique across products, quotes stored as dashes), leaving a new
// product (deleted with its serials) and saving (a failure keeps the card open).
#include "vendora/dialogos/sub_producto_ventas.h"

#include "base_dialogos_prueba.h"
#include "baseria/abridores/registro_abridores.h"
#include "baseria/conexion_que_falla.h"
#include "baseria/formularios/modal.h"
#include "soporte/imagenes_prueba.h"
#include "telarin/grid/grid_editable.h"
#include "telarin/textbox/textbox.h"

namespace {

using namespace vendora;

// Each test starts with no serials but one and no products numbered 1000 or above. Product 1 stays
// in place, since it holds the foreign serial and is the existing card that the last test edits.
class FichaProducto : public pruebas_dialogos::ConBase {
protected:
    void SetUp() override {
        ConBase::SetUp();
        // A skip raised in the base's SetUp only leaves that function, so this one has to check
        // and stop by itself before it touches the connection.
        if (IsSkipped()) return;
        // Serials are deleted before products, so no serial is left pointing to a product that is
        // gone.
        c_->Ejecutar(QStringLiteral("DELETE FROM ProductosSeriales"));
        c_->Ejecutar(QStringLiteral("DELETE FROM Productos WHERE IdProducto >= 1000"));
        // Gives product 1 a serial that a different product then tries to take.
        c_->Ejecutar(QStringLiteral("INSERT INTO ProductosSeriales (IdProducto, Serial) VALUES (1, 'OTRO-1')"));
    }
    // Counts one product's rows only, so OTRO-1 of product 1 does not enter the new product's
    // count.
    long long Seriales(long long id) {
        return Contar(QStringLiteral("SELECT COUNT(*) FROM ProductosSeriales WHERE IdProducto = ?"), {id});
    }
};
INSTANCIAR_EN_AMBOS_MOTORES(Dialogos, FichaProducto);

TEST_P(FichaProducto, UnProductoNuevoTraeSuClasificacionYSusSeriales) {
    SubProductoVentas f;
    ASSERT_TRUE(f.Abrir(QStringLiteral("0"), 1, QStringLiteral("77'01")));
    const long long id = f.IdProducto().toLongLong();
    ASSERT_GT(id, 0);
    EXPECT_EQ(f.Txt[0]->Text().Texto(), "77-01");
    EXPECT_TRUE(f.Txt[0]->Locked());
    EXPECT_EQ(f.Txt[2]->Text().Texto(), "143501");
    EXPECT_EQ(f.Txt[7]->Text().Entero(), 1);
    // The row is in the table as soon as the card opens, before any save; that is why leaving the
    // card has to delete it.
    EXPECT_EQ(Contar(QStringLiteral("SELECT IdUsuario FROM Productos WHERE IdProducto = ?"), {id}), 1);

    struct Caso {
        const char* serial;
        long long guardados;
        bool repetido;
    };
    // The number is the running total after each entry: A1 makes 1, B'2 makes 2, and a1 stays at 2
    // because case is ignored. OTRO-1 clashes with product 1, and an empty serial is neither
    // stored nor warned about.
    for (const Caso& caso : {Caso{"A1", 1, false}, Caso{"B'2", 2, false}, Caso{"a1", 2, true}, Caso{"OTRO-1", 2, true},
                             Caso{"", 2, false}}) {
        SCOPED_TRACE(caso.serial);
        // Without this, the warning for a1 would still be there when the empty serial is checked.
        diálogos_->Limpiar();
        f.TxtSerial_CambioValor(QString::fromUtf8(caso.serial));
        EXPECT_EQ(Seriales(id), caso.guardados);
        EXPECT_EQ(diálogos_->Mostró(QStringLiteral("Este serial ya fue registrado")), caso.repetido);
    }
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM ProductosSeriales WHERE Serial = 'B-2'")), 1);
    EXPECT_EQ(f.MS->CantidadRegistros(), 2);
    f.ElegirValor(2, QStringLiteral("143502"));
    EXPECT_EQ(f.Txt[9]->Text().Texto(), "143502");
    f.Txt[1]->setText(QStringLiteral("CELULAR X"));
    EXPECT_TRUE(pruebas::GuardarImagen(f.grab().toImage(), QStringLiteral("ficha_producto.png")));

    // Leaving resets the card's own id to 0, so the checks below use the id kept in the local
    // variable.
    EXPECT_TRUE(f.Tecla(Qt::Key_Escape));
    EXPECT_EQ(f.IdProducto(), "0");
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM Productos WHERE IdProducto = ?"), {id}), 0);
    EXPECT_EQ(Seriales(id), 0);
}

// A code another product has: a new card is refused before any row is
// written, and an existing card is not saved with it.
TEST_P(FichaProducto, UnCódigoDeOtroProductoSeRechaza) {
    c_->Ejecutar(QStringLiteral("INSERT INTO Productos (IdProducto, CódigoProducto, NombreProducto) VALUES "
                                "(1000, 'T-7', 'Tornillo 7 mm'), (1001, 'B-1', 'Broca 1 mm')"));
    // Reads the stored code, not the text on the card, to tell a refused save from a written one.
    auto código = [&](long long id) {
        return c_->Consultar(QStringLiteral("SELECT CódigoProducto FROM Productos WHERE IdProducto = ?"), {id}).Campo(0).Texto();
    };
    const long long productos = Contar(QStringLiteral("SELECT COUNT(*) FROM Productos"));
    // With its quote turned into a dash and case ignored, t'7 is the same code as T-7.
    for (const char* nuevo : {"T-7", "t'7"}) {
        SCOPED_TRACE(nuevo);
        diálogos_->Limpiar();
        SubProductoVentas f;
        EXPECT_FALSE(f.Abrir(QStringLiteral("0"), 1, QString::fromUtf8(nuevo)));
        EXPECT_TRUE(diálogos_->Mostró(QStringLiteral("ya lo tiene el producto Tornillo 7 mm (1000)")));
        EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM Productos")), productos);
    }
    diálogos_->Limpiar();
    SubProductoVentas g;
    ASSERT_TRUE(g.Abrir(QStringLiteral("1001"), 0, QString()));
    g.Txt[0]->setText(plataforma::Valor(QStringLiteral("T-7")));
    // The refused save leaves the card open and B-1 in the table; the same card then saves with
    // the free code B-2 and closes.
    g.Operación(1);
    EXPECT_FALSE(g.Cerrada());
    EXPECT_TRUE(diálogos_->Mostró(QStringLiteral("El código T-7 ya lo tiene el producto Tornillo 7 mm (1000)")));
    EXPECT_EQ(código(1001), "B-1");
    g.Txt[0]->setText(plataforma::Valor(QStringLiteral("B-2")));
    g.Operación(1);
    EXPECT_TRUE(g.Cerrada());
    EXPECT_EQ(código(1001), "B-2");
}

TEST_P(FichaProducto, GrabarEscribeLoCambiadoYUnaFallaDejaLaFichaAbierta) {
    // The driver must exist before the card is opened by name, because the card is modal and these
    // steps run while it is up.
    baseria::ConductorModal conductor([this](QDialog& d) {
        auto& f = static_cast<SubProductoVentas&>(d);
        EXPECT_FALSE(f.Txt[0]->Locked());
        f.Txt[6]->setText(QStringLiteral("15000"));
        f.Txt[1]->setText(QStringLiteral("EMPANADAS X4"));
        // Only an UPDATE on Productos fails. The failing connection is shared for a single save
        // and the real one is put back before F10 tries again with the values still typed on the
        // card.
        auto falla = std::make_shared<pruebas::ConexiónQueFalla>(c_, pruebas::ConexiónQueFalla::Sobre("UPDATE", "Productos"));
        comun::FijarConexiónCompartida(falla);
        f.Operación(1);
        comun::FijarConexiónCompartida(c_);
        EXPECT_FALSE(f.Cerrada());
        f.Tecla(Qt::Key_F10);
        EXPECT_TRUE(f.Cerrada());
    });
    RegistrarFichaProducto();
    EXPECT_EQ(baseria::AbrirPorNombre(QStringLiteral("SubProductoVentas"), {"1", "0", ""}), QStringLiteral("1"));
    plataforma::Registros r = c_->Consultar(QStringLiteral("SELECT NombreProducto, PrecioVenta FROM Productos WHERE IdProducto = 1"));
    EXPECT_EQ(r.Campo(0).Texto(), "EMPANADAS X4");
    EXPECT_EQ(r.Campo(1).Decimal(), plataforma::Decimal::Leer(QStringLiteral("15000")).value());
    // SetUp does not reset products below 1000, so the test writes product 1's name and price back
    // itself.
    c_->Ejecutar(QStringLiteral("UPDATE Productos SET NombreProducto = 'EMPANADAS (3 UND)', PrecioVenta = 9000 WHERE IdProducto = 1"));
}

}  // namespace
