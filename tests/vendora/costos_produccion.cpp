// Costs written on production lines when a product is chosen, on both engines:
// a material at its current cost, a product made at the cost of its
// components (not its stored cost), and a product without a recipe at its own.
#include "despachos_soporte.h"

#include "vendora/produccion/costos_produccion.h"

using namespace pruebas_despachos;
namespace P = vendora::produccion;

namespace {

class CostosProduccion : public BaseDespachos {
protected:
    // The '-7' cost centre marks the lines that Línea inserts, so they can be deleted without
    // keeping their ids; products are deleted by the ids kept in productos_. The base teardown
    // comes last because the deletes still use c_.
    void TearDown() override {
        if (c_) {
            c_->Ejecutar("DELETE FROM ProductosOtrasSalidas WHERE IdCentroCostos = '-7'");
            c_->Ejecutar("DELETE FROM ProductosOtrasEntradas WHERE IdCentroCostos = '-7'");
            for (long long p : productos_) {
                c_->Ejecutar("DELETE FROM ProductoDetalle WHERE IdProductoDetalle = ?", {p});
                c_->Ejecutar("DELETE FROM Productos WHERE IdProducto = ?", {p});
            }
        }
        BaseDespachos::TearDown();
    }
    // Keeps the new id in productos_ so that TearDown removes the product and any recipe stored
    // under it.
    long long Producto(const char* código, const char* costo) {
        productos_ << c_->InsertarDevolviendoId("INSERT INTO Productos (CódigoProducto, PrecioCosto) VALUES (?, ?)",
                                                {código, D(costo)}, "IdProducto")
                          .Entero();
        return productos_.back();
    }
    // Both prices start at 77, a value no check expects, so a costing call that writes nothing
    // fails the test. Table and key names are spliced into the text because SQL identifiers can't
    // be bound as parameters.
    long long Línea(const char* tabla, const char* clave) {
        return c_->InsertarDevolviendoId(QStringLiteral("INSERT INTO %1 (IdCentroCostos, PrecioUnidad, PrecioCompra) "
                                                        "VALUES ('-7', 77, 77)")
                                             .arg(QLatin1String(tabla)),
                                         {}, QLatin1String(clave))
            .Entero();
    }
    QList<long long> productos_;
};

TEST_P(CostosProduccion, ProductoElegidoEnUnaLinea) {
    const long long harina = Producto("C-HARINA", "2000"), huevo = Producto("C-HUEVO", "450.5");
    // The stored 999 differs from the recipe's cost, so each check shows which of the two was
    // used.
    const long long pan = Producto("C-PAN", "999"), comprado = Producto("C-COMPRADO", "1234.5");
    // IdProductoDetalle holds the product being made and IdProducto its component: 0.25 x 2000 + 2
    // x 450.5 = 1401.
    c_->Ejecutar("INSERT INTO ProductoDetalle (IdProductoDetalle, IdProducto, Cantidad, Tipo) VALUES (?, ?, ?, 0), "
                 "(?, ?, ?, 0)",
                 {pan, harina, D("0.25"), pan, huevo, D("2")});

    const long long material = Línea("ProductosOtrasSalidas", "IdSalida");
    // As a material, pan costs its stored 999 even though it has a recipe, and the cost goes to
    // PrecioCompra; the product lines below are checked in PrecioUnidad.
    P::CostearLíneaMaterial(material, pan);
    EXPECT_EQ(Número("SELECT IdProducto FROM ProductosOtrasSalidas WHERE IdSalida = ?", {material}), pan);
    EXPECT_EQ(Número("SELECT PrecioCompra FROM ProductosOtrasSalidas WHERE IdSalida = ?", {material}), 999);  // its current cost

    const long long hecho = Línea("ProductosOtrasEntradas", "IdEntrada");
    const char* const consulta = "SELECT PrecioUnidad FROM ProductosOtrasEntradas WHERE IdEntrada = ?";
    P::CostearLíneaProducto(hecho, pan);
    EXPECT_EQ(Número(consulta, {hecho}), 1401);  // 500 + 901: its components
    EXPECT_EQ(Número("SELECT IdProducto FROM ProductosOtrasEntradas WHERE IdEntrada = ?", {hecho}), pan);
    // The same line is costed again, so the 1401 from the previous call must be replaced.
    P::CostearLíneaProducto(hecho, comprado);
    EXPECT_EQ(c_->Consultar(consulta, {hecho}).Campo(0).Decimal(), D("1234.5"));  // no recipe: its own cost
    // An unknown id must overwrite the previous 1234.5 with zero, not leave it standing.
    P::CostearLíneaProducto(hecho, 987654321);
    EXPECT_EQ(Número(consulta, {hecho}), 0);  // no such product
}

}  // namespace

INSTANCIAR_EN_AMBOS_MOTORES(Motores, CostosProduccion);
