// The scalar functions of the company database, held to one table of cases on
// both engines: C++ on SQLite, PL/pgSQL on PostgreSQL.
#include "basedatos/basedatos.h"
#include "soporte/bases_prueba.h"

#include <gtest/gtest.h>
#include <optional>

using namespace plataforma;
using pruebas::MotorPrueba;

namespace {

class PreciosEnMotor : public ::testing::TestWithParam<MotorPrueba> {
protected:
    void SetUp() override {
        c = pruebas::BaseConEsquema(GetParam());
        if (!c) GTEST_SKIP() << "PostgreSQL no disponible (ORBELIA_PG_HOST sin fijar)";
        c->Ejecutar("INSERT INTO ProductosEmpaques (Id, NombreEmpaque, UnidadesxEmpaque) VALUES "
                    "(70, 'UNIDAD', 1), (71, 'DOCENA', 12), (72, 'SIN UNIDADES', 0)");
        const QString producto =
            "INSERT INTO Productos (IdProducto, CódigoProducto, PrecioVenta, PrecioCosto, PesoProducto) VALUES (?, ?, ?, ?, ?)";
        c->Ejecutar(producto, {1, "A", Decimal(1000), Decimal(600), *Decimal::Leer("0.5")});
        c->Ejecutar(producto, {3, "C", *Decimal::Leer("250.5"), *Decimal::Leer("100.25"), Decimal()});
        c->Ejecutar(producto, {4, "D", Valor::Nulo(), Valor::Nulo(), Valor::Nulo()});
        const QString lista = "INSERT INTO ProductosListaPrecio (IdProducto, IdEmpaque, IdListaCliente, PrecioVenta, "
                              "PrecioCompra) VALUES (?, ?, ?, ?, ?)";
        c->Ejecutar(lista, {1, 71, 0, Decimal(11000), Decimal(6500)});
        c->Ejecutar(lista, {1, 71, 2, Decimal(10500), Decimal()});
        c->Ejecutar(lista, {1, 72, 0, Decimal(), Decimal()});  // no price: ignored
        c->Ejecutar("INSERT INTO ProductosTallasPrecios (IdProducto, Talla, PrecioVenta, Peso) VALUES (?, ?, ?, ?)",
                    {1, "M", Decimal(120000), *Decimal::Leer("0.35")});
        c->Ejecutar("INSERT INTO ProductosTallasPrecios (IdProducto, Talla, PrecioVenta, Peso) VALUES (?, ?, ?, ?)",
                    {1, "L", Decimal(130000), *Decimal::Leer("0.4")});
    }
    std::shared_ptr<Conexión> c;
};

struct Caso {
    const char* llamada;  // SQL with "?" for the arguments
    Valores argumentos;
    std::optional<const char*> esperado;  // std::nullopt: NULL
};

TEST_P(PreciosEnMotor, MismasRespuestasEnAmbosMotores) {
    const Valor nulo = Valor::Nulo();
    const Caso casos[] = {
        // PrecioVenta(product, price list, package, fourth number)
        {"PrecioVenta(?, ?, ?, ?)", {1, 0, 0, 0}, "1000"},           // no package: the product's price
        {"PrecioVenta(?, ?, ?, ?)", {1, 0, 70, 0}, "1000"},          // the unit package
        {"PrecioVenta(?, ?, ?, ?)", {1, 0, 71, 0}, "11000"},         // the package's own price
        {"PrecioVenta(?, ?, ?, ?)", {1, 2, 71, 5}, "10500"},         // the customer's list first
        {"PrecioVenta(?, ?, ?, ?)", {1, 9, 71, 0}, "11000"},         // another list: the all-lists price
        {"PrecioVenta(?, ?, ?, ?)", {1, nulo, 71, 0}, "11000"},
        {"PrecioVenta(?, ?, ?, ?)", {1, 0, 72, 0}, "1000"},          // zero price and zero units ignored
        {"PrecioVenta(?, ?, ?, ?)", {1, 0, 99, 0}, "1000"},          // unknown package
        {"PrecioVenta(?, ?, ?, ?)", {3, 0, 71, 0}, "3006"},          // unit price × 12
        {"PrecioVenta(?, ?, ?, ?)", {4, 0, 0, 0}, "0"},              // no price recorded
        {"PrecioVenta(?, ?, ?, ?)", {99, 0, 0, 0}, std::nullopt},    // no such product
        {"PrecioVenta(?, ?, ?, ?)", {nulo, 0, 0, 0}, std::nullopt},
        // Precio_Compra(product, second number, package)
        {"Precio_Compra(?, ?, ?)", {1, 0, 0}, "600"},
        {"Precio_Compra(?, ?, ?)", {1, 0, 71}, "6500"},
        {"Precio_Compra(?, ?, ?)", {1, 7, 72}, "600"},
        {"Precio_Compra(?, ?, ?)", {3, 0, 71}, "1203"},
        {"Precio_Compra(?, ?, ?)", {99, 0, 71}, std::nullopt},
        // PrecioVentaReferencia(product, size): price|weight
        {"PrecioVentaReferencia(?, ?)", {1, "M"}, "120000|0.35"},
        {"PrecioVentaReferencia(?, ?)", {1, "l"}, "130000|0.4"},     // sizes compare without case
        {"PrecioVentaReferencia(?, ?)", {1, "XL"}, "1000|0.5"},      // no such size: the product's own
        {"PrecioVentaReferencia(?, ?)", {1, nulo}, "1000|0.5"},
        {"PrecioVentaReferencia(?, ?)", {3, "M"}, "250.5|0"},
        {"PrecioVentaReferencia(?, ?)", {4, "M"}, "0|0"},
        {"PrecioVentaReferencia(?, ?)", {99, "M"}, std::nullopt},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.llamada);
        Registros r = c->Consultar(QStringLiteral("SELECT %1 AS r").arg(k.llamada), k.argumentos);
        const Valor& v = r.Campo(0);
        if (!k.esperado) {
            EXPECT_TRUE(v.EsNulo()) << v.TextoInvariante().toStdString();
        } else if (QString(*k.esperado).contains(u'|')) {
            EXPECT_EQ(v.TextoInvariante(), *k.esperado);
        } else {
            EXPECT_EQ(v.Decimal(), *Decimal::Leer(*k.esperado)) << v.TextoInvariante().toStdString();
        }
    }

    // As the helpers call them: from the product's row, under the aliases they read.
    Registros r = c->Consultar("SELECT PrecioVenta(IdProducto, 2, 71, 0) AS PrecioVenta, "
                               "PrecioVentaReferencia(IdProducto, 'M') AS InfProducto FROM Productos WHERE IdProducto = ?",
                               {1});
    EXPECT_EQ(r.NombresCampos(), QStringList({"PrecioVenta", "InfProducto"}));
    EXPECT_EQ(r.Campo("PrecioVenta").Decimal(), Decimal(10500));
}

TEST_P(PreciosEnMotor, IdMovimientoCuentaNumeraSinHuecos) {
    EXPECT_EQ(c->Consultar("SELECT IdMovimientoCuenta()").Campo(0).Entero(), 1);
    c->Ejecutar("INSERT INTO AsientosContables (IdRegistro) VALUES (IdMovimientoCuenta())");
    c->Ejecutar("INSERT INTO AsientosContables (IdRegistro) VALUES (IdMovimientoCuenta())");
    Registros r = c->Consultar("SELECT IdRegistro FROM AsientosContables ORDER BY Id");
    ASSERT_EQ(r.CantidadRegistros(), 2);
    EXPECT_EQ(r.Campo(0).Entero(), 2);
    r.MoverSiguiente();
    EXPECT_EQ(r.Campo(0).Entero(), 3);

    // A movement taken in a transaction that is undone is given again.
    c->Comenzar();
    EXPECT_EQ(c->Consultar("SELECT IdMovimientoCuenta()").Campo(0).Entero(), 4);
    c->Deshacer();
    EXPECT_EQ(c->Consultar("SELECT IdMovimientoCuenta()").Campo(0).Entero(), 4);
}

INSTANCIAR_EN_AMBOS_MOTORES(Ambos, PreciosEnMotor);

}  // namespace
