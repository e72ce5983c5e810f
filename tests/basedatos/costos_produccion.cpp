// The cost functions of production held to one table of cases on both engines:
// C++ on SQLite, PL/pgSQL on PostgreSQL.
#include "basedatos/basedatos.h"
#include "soporte/bases_prueba.h"

#include <gtest/gtest.h>
#include <optional>

using namespace plataforma;
using pruebas::MotorPrueba;

namespace {

class CostosEnMotor : public ::testing::TestWithParam<MotorPrueba> {
protected:
    void SetUp() override {
        c = pruebas::BaseConEsquema(GetParam());
        if (!c) GTEST_SKIP() << "PostgreSQL no disponible (ORBELIA_PG_HOST sin fijar)";
        const auto D = [](const char* t) { return Valor(*Decimal::Leer(QString::fromLatin1(t))); };
        const QString producto = "INSERT INTO Productos (IdProducto, CódigoProducto, PrecioCosto) VALUES (?, ?, ?)";
        c->Ejecutar(producto, {1, "HARINA", D("2000")});
        c->Ejecutar(producto, {2, "HUEVO", D("450.5")});
        c->Ejecutar(producto, {3, "AZUCAR", Valor::Nulo()});
        c->Ejecutar(producto, {10, "PAN", D("999")});
        c->Ejecutar(producto, {11, "TORTA", D("0")});
        c->Ejecutar(producto, {12, "GALLETA", D("300")});
        c->Ejecutar(producto, {13, "MEZCLA", D("700")});
        c->Ejecutar(producto, {14, "PIZCA", D("8")});
        c->Ejecutar(producto, {15, "SAL", D("0.5")});
        c->Ejecutar(producto, {16, "COMPRADO", D("1234.5678")});
        const QString receta = "INSERT INTO ProductoDetalle (IdProductoDetalle, IdProducto, Cantidad, Tipo) VALUES (?, ?, ?, ?)";
        // Bread: 0.25 kg of flour, 2 eggs, 0.1 of sugar without a cost; a row
        // of another kind is not a component.
        c->Ejecutar(receta, {10, 1, D("0.25"), 0});
        c->Ejecutar(receta, {10, 2, D("2"), 0});
        c->Ejecutar(receta, {10, 3, D("0.1"), 0});
        c->Ejecutar(receta, {10, 1, D("100"), 1});
        // Cake: one bread (at the bread's own cost, not its components') and 3 eggs.
        c->Ejecutar(receta, {11, 10, D("1"), 0});
        c->Ejecutar(receta, {11, 2, D("3"), 0});
        // Biscuit: only a component that no longer exists.
        c->Ejecutar(receta, {12, 99, D("5"), 0});
        // Mix: flour at quantity 0, eggs without a quantity, a missing component.
        c->Ejecutar(receta, {13, 1, D("0"), 0});
        c->Ejecutar(receta, {13, 2, Valor::Nulo(), 0});
        c->Ejecutar(receta, {13, 99, D("2"), 0});
        // Pinch: two rows of 0.0001 × 0.5 = 0.00005, each rounded to 0.0001.
        c->Ejecutar(receta, {14, 15, D("0.0001"), 0});
        c->Ejecutar(receta, {14, 15, D("0.0001"), 0});
    }
    std::shared_ptr<Conexión> c;
};

TEST_P(CostosEnMotor, MismasRespuestasEnAmbosMotores) {
    struct Caso {
        const char* función;
        Valor producto;
        std::optional<const char*> esperado;  // std::nullopt: NULL
    };
    const Caso casos[] = {
        {"CostoMercancia", 1, "2000"},
        {"CostoMercancia", 3, "0"},  // no cost recorded
        {"CostoMercancia", 10, "999"},
        {"CostoMercancia", 99, std::nullopt},
        {"CostoMercancia", Valor::Nulo(), std::nullopt},
        {"CostoxComponentes", 10, "1401"},       // 500 + 901 + 0
        {"CostoxComponentes", 11, "2350.5"},     // 999 + 1351.5
        {"CostoxComponentes", 12, "300"},        // no component left: its own cost
        {"CostoxComponentes", 13, "0"},          // zero and empty quantities
        {"CostoxComponentes", 14, "0.0002"},     // each product rounded, then added
        {"CostoxComponentes", 16, "1234.5678"},  // no recipe: its own cost
        {"CostoxComponentes", 1, "2000"},
        {"CostoxComponentes", 99, std::nullopt},
        {"CostoxComponentes", Valor::Nulo(), std::nullopt},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(std::string(k.función) + "(" + k.producto.TextoInvariante().toStdString() + ")");
        const Valor v = c->Consultar(QStringLiteral("SELECT %1(?) AS r").arg(QLatin1String(k.función)), {k.producto}).Campo(0);
        if (!k.esperado) {
            EXPECT_TRUE(v.EsNulo()) << v.TextoInvariante().toStdString();
        } else {
            EXPECT_EQ(v.Decimal(), *Decimal::Leer(*k.esperado)) << v.TextoInvariante().toStdString();
        }
    }
    // Called on a column, as the production lines do.
    Registros r = c->Consultar("SELECT CostoxComponentes(d.IdProducto), CostoMercancia(d.IdProducto) FROM ProductoDetalle d "
                               "WHERE d.IdProductoDetalle = 11 ORDER BY d.Id");
    ASSERT_FALSE(r.Fin());
    EXPECT_EQ(r.Campo(0).Decimal(), Decimal(1401));
    EXPECT_EQ(r.Campo(1).Decimal(), Decimal(999));
}

INSTANCIAR_EN_AMBOS_MOTORES(Ambos, CostosEnMotor);

}  // namespace
