// Catalogue readers and the updatable row set, on both engines.
#include "nucleo_sesion_prueba.h"
#include "soporte/bases_prueba.h"
#include "telarin/nucleo/abrir_datos.h"
#include "telarin/nucleo/esquema.h"

#include <gtest/gtest.h>

using plataforma::Valor;
using pruebas::MotorPrueba;

namespace {

// Builds the same small database on each engine, shares its connection, and checks that catalogue
// lists and row sets opened through that shared connection agree with what the database holds. Row
// sets keep an edit pending until it is written, so the tests compare the row set's value with a
// direct query through c_. c_ stays null when BaseVacía returns none, which is why the
// parameterised tests begin with SALTAR_SIN_MOTOR. sesión_ saves the previously shared connection
// before SetUp replaces it and restores it on destruction.
class EsquemaPrueba : public testing::TestWithParam<MotorPrueba> {
protected:
    void SetUp() override {
        c_ = pruebas::BaseVacía(GetParam());
        if (!c_) return;
        const bool sqlite = c_->motor() == plataforma::Motor::SQLite;
        // The key column has to number itself on both engines, and the syntax differs:
        // AUTOINCREMENT for SQLite, SERIAL for the other.
        c_->Ejecutar(sqlite ? QStringLiteral("CREATE TABLE Productos (IdProducto INTEGER PRIMARY KEY AUTOINCREMENT, "
                                             "Nombre VARCHAR(50), Precio NUMERIC(19,4))")
                            : QStringLiteral("CREATE TABLE Productos (IdProducto SERIAL PRIMARY KEY, "
                                             "Nombre VARCHAR(50), Precio NUMERIC(19,4))"));
        // Has no primary key, which the test that finds rows by their columns depends on.
        c_->Ejecutar(QStringLiteral("CREATE TABLE Bodegas (Codigo VARCHAR(10), Zona VARCHAR(10), Activa INTEGER)"));
        c_->Ejecutar(QStringLiteral("CREATE VIEW VistaProductos AS SELECT Nombre, Precio FROM Productos"));
        // Inserted in this order the rows get ids 1, 2 and 3, which the tests use as fixed
        // numbers; the next row added gets 4.
        for (const char* n : {"Pan", "Leche", "Café"})
            c_->Ejecutar(QStringLiteral("INSERT INTO Productos (Nombre, Precio) VALUES (?, ?)"),
                         {QString::fromUtf8(n), plataforma::Decimal(1500)});
        c_->Ejecutar(QStringLiteral("INSERT INTO Bodegas VALUES ('B1', 'Norte', 1), ('B2', 'Sur', 0)"));
        comun::FijarConexiónCompartida(c_);
    }
    // Asks the database directly, past any open row set, so it shows what has been written and not
    // what is pending.
    QString Nombre(int id) {
        auto r = c_->Consultar(QStringLiteral("SELECT Nombre FROM Productos WHERE IdProducto = ?"), {id});
        return r.Fin() ? QStringLiteral("(no existe)") : r.Campo(0).Texto();
    }
    pruebas::SesiónLimpia sesión_;
    std::shared_ptr<plataforma::Conexión> c_;
};

TEST_P(EsquemaPrueba, ListasDeTablasYColumnas) {
    SALTAR_SIN_MOTOR(c_);
    // Compared in lower case because the engines may keep the case of unquoted names differently.
    // The view is listed among the tables.
    EXPECT_EQ(telarin::LlenarTablasVista().toLower(), QStringLiteral("bodegas|productos|vistaproductos"));
    EXPECT_EQ(telarin::LlenarListaCamposTabla(QStringLiteral("Productos")).toLower(),
              QStringLiteral("idproducto|nombre|precio"));
    EXPECT_EQ(telarin::LlenarListaCamposTabla(QStringLiteral("PRODUCTOS")).toLower(),
              QStringLiteral("idproducto|nombre|precio"));
    EXPECT_EQ(telarin::LlenarListaCamposTabla(QStringLiteral("VistaProductos")).toLower(),
              QStringLiteral("nombre|precio"));
    EXPECT_EQ(telarin::LlenarListaCamposTabla(QStringLiteral("NoExiste")), QString());
    // The name is a value, never part of the statement.
    EXPECT_EQ(telarin::LlenarListaCamposTabla(QStringLiteral("x' OR '1'='1")), QString());
    auto columnas = telarin::ColumnasTabla(*c_, QStringLiteral("Productos"));
    ASSERT_EQ(columnas.size(), 3u);
    EXPECT_TRUE(columnas[0].clave);
    EXPECT_FALSE(columnas[1].clave);
}

TEST_P(EsquemaPrueba, SinConexiónLasListasQuedanVacías) {
    SALTAR_SIN_MOTOR(c_);
    comun::FijarConexiónCompartida(nullptr);
    EXPECT_EQ(telarin::LlenarTablasVista(), QString());
    EXPECT_EQ(telarin::LlenarListaCamposTabla(QStringLiteral("Productos")), QString());
    EXPECT_EQ(telarin::AbrirDatos(QStringLiteral("SELECT * FROM Productos")), nullptr);
}

TEST_P(EsquemaPrueba, RegistrosActualizablesPorClave) {
    SALTAR_SIN_MOTOR(c_);
    auto r = telarin::AbrirDatos(QStringLiteral("SELECT IdProducto, Nombre, Precio FROM Productos ORDER BY IdProducto"));
    ASSERT_NE(r, nullptr);
    ASSERT_TRUE(r->Actualizable());
    EXPECT_EQ(r->CantidadRegistros(), 3);

    r->FijarCampo(QStringLiteral("nombre"), QStringLiteral("Pan integral"));
    EXPECT_EQ(r->Campo(1).Texto(), QStringLiteral("Pan integral"));
    EXPECT_EQ(Nombre(1), QStringLiteral("Pan"));  // pending until written
    r->MoverSiguiente();                          // moving off writes it
    EXPECT_EQ(Nombre(1), QStringLiteral("Pan integral"));

    // The quote and semicolon have to arrive as data; had the text been pasted into the statement,
    // the row could not read back unchanged.
    r->FijarCampo(1, QStringLiteral("O'Leche; DROP TABLE Productos"));
    r->Actualizar();
    EXPECT_EQ(Nombre(2), QStringLiteral("O'Leche; DROP TABLE Productos"));

    r->AgregarNuevo();
    r->FijarCampo(QStringLiteral("Nombre"), QStringLiteral("Queso"));
    r->Actualizar();
    // After the insert the new row is the current one and carries its generated key, with no new
    // query by the caller.
    EXPECT_EQ(r->Campo(0).Entero(), 4);  // the id the database gave
    EXPECT_EQ(Nombre(4), QStringLiteral("Queso"));

    r->MoverPrimero();
    r->Borrar();
    EXPECT_EQ(Nombre(1), QStringLiteral("(no existe)"));
    EXPECT_EQ(r->CantidadRegistros(), 3);

    // A row deleted by someone else is reported, and the change stays pending.
    c_->Ejecutar(QStringLiteral("DELETE FROM Productos WHERE IdProducto = 2"));
    // Borrar left the row with id 2 as the current one, and that row is now gone from the
    // database, so the update matches nothing and throws.
    r->FijarCampo(QStringLiteral("Nombre"), QStringLiteral("Otra"));
    EXPECT_THROW(r->Actualizar(), plataforma::ErrorBaseDatos);
    EXPECT_TRUE(r->HayCambios());
    r->CancelarActualización();
    EXPECT_FALSE(r->HayCambios());
}

TEST_P(EsquemaPrueba, SinClavePrimariaSeBuscaPorTodasLasColumnas) {
    SALTAR_SIN_MOTOR(c_);
    // Activa is in the filter but not among the selected columns, so the row has to be found by
    // its old Codigo and Zona. B1 changes and B2 keeps Sur.
    auto r = telarin::AbrirDatos(QStringLiteral("SELECT Codigo, Zona FROM Bodegas WHERE Activa = 1"));
    ASSERT_NE(r, nullptr);
    ASSERT_TRUE(r->Actualizable());
    r->FijarCampo(QStringLiteral("Zona"), QStringLiteral("Centro"));
    r->Actualizar();
    auto z = c_->Consultar(QStringLiteral("SELECT Zona FROM Bodegas ORDER BY Codigo"));
    EXPECT_EQ(z.Campo(0).Texto(), QStringLiteral("Centro"));
    z.MoverSiguiente();
    EXPECT_EQ(z.Campo(0).Texto(), QStringLiteral("Sur"));
}

TEST_P(EsquemaPrueba, ConsultasQueNoSonDeUnaTablaSeLeenSinActualizar) {
    SALTAR_SIN_MOTOR(c_);
    auto r = telarin::AbrirDatos(
        QStringLiteral("SELECT p.Nombre, b.Zona FROM Productos p JOIN Bodegas b ON b.Activa = 1"));
    ASSERT_NE(r, nullptr);
    EXPECT_FALSE(r->Actualizable());
    EXPECT_EQ(r->CantidadRegistros(), 3);
    EXPECT_THROW(r->FijarCampo(0, QStringLiteral("x")), plataforma::ErrorBaseDatos);
    EXPECT_EQ(telarin::AbrirDatos(QStringLiteral("SELECT * FROM NoExiste")), nullptr);
}

INSTANCIAR_EN_AMBOS_MOTORES(Motores, EsquemaPrueba);

TEST(TablaDeConsulta, SóloUnaTablaSinUniones) {
    // The answer is the table's name, or empty when rows do not map one to one to a single table:
    // a list, join, DISTINCT, grouping or subquery. Words inside quotes do not count, so 'from x'
    // and 'join' leave Reales as the table.
    struct {
        const char* sql;
        const char* tabla;
    } casos[] = {
        {"SELECT * FROM Productos", "Productos"},
        {"select a, b from Facturas f where f.Id = 3 order by a", "Facturas"},
        {"SELECT Nombre FROM EmpresasContables AS e WHERE IdEmpresa = 0", "EmpresasContables"},
        {"SELECT cast(x as float) AS aux FROM Tabla_1 LIMIT 1", "Tabla_1"},
        {"SELECT a FROM t1, t2", ""},
        {"SELECT a FROM t1 JOIN t2 ON t1.x = t2.x", ""},
        {"SELECT DISTINCT a FROM t1", ""},
        {"SELECT a, count(*) FROM t1 GROUP BY a", ""},
        {"SELECT a FROM (SELECT 1 AS a) s", ""},
        {"UPDATE t SET a = 1", ""},
        {"SELECT 'from x' FROM Reales WHERE b = 'join'", "Reales"},
    };
    for (const auto& c : casos) EXPECT_EQ(telarin::TablaDeConsulta(QString::fromLatin1(c.sql)).toStdString(), c.tabla) << c.sql;
}

}  // namespace
