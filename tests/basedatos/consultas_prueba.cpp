// "ConsultarDatos" and "sp_columns" on both engines: what a query text may be,
// the caller's values, read-only running, and the catalogue's type codes.
#include "basedatos/basedatos.h"
#include "basedatos/consultas.h"
#include "basedatos/esquema.h"
#include "plataforma/procedimientos.h"
#include "soporte/bases_prueba.h"

#include <gtest/gtest.h>

using namespace plataforma;
using namespace basedatos;
using pruebas::MotorPrueba;

namespace {

// Needs no database: the class is decided from the text alone. Semicolons and keywords inside
// quotes, dollar quotes or notes must not count, while a data-changing statement inside a WITH
// must.
TEST(ClasificarConsulta, TablaDeCasos) {
    struct Caso {
        const char* sql;
        ClaseConsulta clase;
    };
    // Semicolons at the end are allowed, as in "SELECT 1;;", but any statement after one makes the
    // text VariasSentencias. The last two rows fail on parentheses: the first has two of each kind
    // but closes one before opening it, the second leaves one open.
    const Caso casos[] = {
        {"SELECT 1", ClaseConsulta::Select},
        {"  select Login from Usuarios;  ", ClaseConsulta::Select},
        {"SELECT 1;;", ClaseConsulta::Select},
        {"-- nota\n/* otra; nota */ SELECT 1", ClaseConsulta::Select},
        {"(SELECT 1) UNION (SELECT 2)", ClaseConsulta::Select},
        {"WITH a AS (SELECT 1 AS x), b (y) AS (SELECT 2) SELECT * FROM a, b", ClaseConsulta::Select},
        {"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3) SELECT i FROM n",
         ClaseConsulta::Select},
        {"SELECT 'a;b', \"x;\" FROM t WHERE c = 'O''Brien; DELETE FROM t'", ClaseConsulta::Select},
        {"SELECT $$;DELETE FROM t$$", ClaseConsulta::Select},
        {"SELECT E'\\';' AS x", ClaseConsulta::Select},
        {"SELECT 1 -- ; DELETE FROM t", ClaseConsulta::Select},
        {"", ClaseConsulta::Vacía},
        {"  -- sólo una nota", ClaseConsulta::Vacía},
        {"DELETE FROM Usuarios", ClaseConsulta::NoEsSelect},
        {"update Usuarios set Clave = ''", ClaseConsulta::NoEsSelect},
        {"INSERT INTO t SELECT * FROM u", ClaseConsulta::NoEsSelect},
        {"WITH a AS (SELECT 1) DELETE FROM t", ClaseConsulta::NoEsSelect},
        {"WITH a AS (SELECT 1) INSERT INTO t SELECT * FROM a", ClaseConsulta::NoEsSelect},
        {"WITH d AS (DELETE FROM t RETURNING *) SELECT * FROM d", ClaseConsulta::NoEsSelect},
        {"with a as (select 1), d as not materialized (update t set x = 1 returning x) select 1",
         ClaseConsulta::NoEsSelect},
        {"VALUES (1)", ClaseConsulta::NoEsSelect},
        {"DROP TABLE Usuarios", ClaseConsulta::NoEsSelect},
        {"SELECT 1; DELETE FROM Usuarios", ClaseConsulta::VariasSentencias},
        {"SELECT 1;SELECT 2", ClaseConsulta::VariasSentencias},
        {"SELECT ';' ; DROP TABLE t --", ClaseConsulta::VariasSentencias},
        {"SELECT 1 AS a) AS x UNION SELECT (1", ClaseConsulta::NoEsSelect},
        {"SELECT count((1)", ClaseConsulta::NoEsSelect},
    };
    for (const Caso& k : casos) EXPECT_EQ(ClasificarConsulta(k.sql), k.clase) << k.sql;
}

class ConsultasEnMotor : public ::testing::TestWithParam<MotorPrueba> {
protected:
    // Each test starts with two users, Admin as 1 and the awkward login as 2, so a count of 2
    // later means that nothing was added or deleted.
    void SetUp() override {
        c = pruebas::BaseConEsquema(GetParam());
        // GTEST_SKIP returns from SetUp, so the insert below does not run on a null connection,
        // and the test body is skipped too.
        if (!c) GTEST_SKIP() << "PostgreSQL no disponible (ORBELIA_PG_HOST sin fijar)";
        // The second login is bound as a value because its quote and semicolon would break the
        // statement if written into the text.
        c->Ejecutar("INSERT INTO Usuarios (IdUsuario, Login) VALUES (1, 'Admin'), (2, ?)", {raro});
    }
    // Calls the procedure with the text as "Prueba" and the values named from p1 on, so valores[0]
    // answers the first question mark.
    Registros Consultar(const QString& texto, const Valores& valores = {}) {
        Parámetros p{{"Prueba", texto}};
        for (std::size_t i = 0; i < valores.size(); ++i) p.push_back({QString("p%1").arg(i + 1), valores[i]});
        return c->LlamarProcedimiento("ConsultarDatos", p).registros;
    }
    // Counts on the connection itself rather than through ConsultarDatos, so the check does not
    // depend on the procedure under test.
    long long Usuarios() { return c->Consultar("SELECT count(*) FROM Usuarios").Campo(0).Entero(); }

    // Holds a quote, statement separators and a comment mark: text that would change the meaning
    // of a query if it were pasted in instead of bound.
    const QString raro = "O'Brien; DROP TABLE Usuarios; --";
    std::shared_ptr<Conexión> c;
};

TEST_P(ConsultasEnMotor, RespondeUnSelectConLosValoresDelLlamador) {
    // The values follow the question marks, not the rows: the first finds user 2 and the second
    // user 1. ORDER BY then puts Admin first.
    Registros r = Consultar("SELECT IdUsuario, Login FROM Usuarios WHERE Login = ? OR IdUsuario = ? ORDER BY IdUsuario",
                            {raro, 1});
    ASSERT_EQ(r.CantidadRegistros(), 2);
    EXPECT_EQ(r.Campo("Login").Texto(), "Admin");
    r.MoverSiguiente();
    EXPECT_EQ(r.Campo("Login").Texto(), raro);

    EXPECT_EQ(Consultar("WITH u AS (SELECT Login FROM Usuarios) SELECT count(*) AS n FROM u;").Campo("n").Entero(), 2);
    // One semicolon sits in a literal and the other in a note, so this is still a single SELECT,
    // and the literal must come back whole.
    EXPECT_EQ(Consultar("SELECT 'x;y' AS t -- ; DELETE FROM Usuarios").Campo("t").Texto(), "x;y");

    // A text of any length.
    QString largo = "SELECT count(*) AS n FROM Usuarios WHERE IdUsuario IN (0";
    // The list grows by 30, 40, 50 and so on until the text reaches 20000 characters. Neither
    // those numbers nor the leading 0 is a user's id, so the right count is 0.
    for (int i = 3; largo.size() < 20000; ++i) largo += QString(", %1").arg(i * 10);
    EXPECT_EQ(Consultar(largo + ")").Campo("n").Entero(), 0);

    // Values named out of order, or as "@P1", are still taken by their number.
    Parámetros desordenados{{"Prueba", "SELECT Login FROM Usuarios WHERE IdUsuario = ? AND Login <> ?"},
                            {"p2", "nadie"},
                            {"@P1", 1}};
    // Admin comes back only if 1 goes to IdUsuario and "nadie" to Login; taken in the order
    // written, the two would be swapped and no user would match.
    EXPECT_EQ(c->LlamarProcedimiento("ConsultarDatos", desordenados).registros.Campo(0).Texto(), "Admin");

    // The statement text dispatched as the helpers write it.
    EXPECT_EQ(c->Consultar("EXEC ConsultarDatos @Prueba='SELECT Login FROM Usuarios WHERE IdUsuario = 1'").Campo(0).Texto(),
              "Admin");
}

// The query handed over as text and values answers as the procedure does; a
// refused one inside the caller's transaction leaves that transaction usable.
TEST_P(ConsultasEnMotor, LaConsultaDirectaEsLaDelProcedimiento) {
    // The same text and values go through both entrances, and the first row of each answer is
    // compared.
    const QString texto = "SELECT Login FROM Usuarios WHERE IdUsuario = ? OR Login = ? ORDER BY IdUsuario";
    Registros r = c->LlamarConsulta("ConsultarDatos", texto, {1, raro});
    ASSERT_EQ(r.CantidadRegistros(), 2);
    EXPECT_EQ(r.Campo(0).Texto(), Consultar(texto, {1, raro}).Campo(0).Texto());

    c->Comenzar();
    c->Ejecutar("INSERT INTO Usuarios (IdUsuario, Login) VALUES (3, 'Tercero')");
    try {
        // Refused between two uses of the same open transaction. The count after it must see the
        // uncommitted third user, and the commit must still keep that user.
        c->LlamarConsulta("ConsultarDatos", "DELETE FROM Usuarios", {});
        ADD_FAILURE() << "aceptó un DELETE";
    } catch (const ErrorBaseDatos& e) {
        EXPECT_EQ(e.Categoría(), CategoríaError::SentenciaRechazada);
    }
    // Two users from SetUp plus the one inserted in this transaction.
    EXPECT_EQ(c->LlamarConsulta("ConsultarDatos", "SELECT count(*) FROM Usuarios", {}).Campo(0).Entero(), 3);
    c->Confirmar();
    EXPECT_EQ(Usuarios(), 3);
    // Level 0 shows that the refusal left no transaction open behind the caller's commit.
    EXPECT_EQ(c->NivelTransacción(), 0);

    // A procedure that takes no query this way is refused.
    EXPECT_THROW(c->LlamarConsulta("sp_columns", "Usuarios", {}), ErrorBaseDatos);
}

TEST_P(ConsultasEnMotor, RechazaLoQueNoEsUnSoloSelect) {
    // Besides plain writes, the list has a SELECT followed by a write, writes led by or hidden in
    // a WITH, an empty text and a call to the procedure itself. The text with "a) AS x" would
    // close a parenthesis put around it and go on outside.
    const char* textos[] = {
        "DELETE FROM Usuarios",
        "SELECT 1; DELETE FROM Usuarios",
        "SELECT 1;DELETE FROM Usuarios;",
        "UPDATE Usuarios SET Login = 'x'",
        "WITH a AS (SELECT 1) DELETE FROM Usuarios",
        "WITH d AS (DELETE FROM Usuarios RETURNING IdUsuario) SELECT * FROM d",
        "SELECT 1 AS a) AS x UNION SELECT (1",
        "",
        "ConsultarDatos 'SELECT 1'",
        "DROP TABLE Usuarios",
    };
    for (const char* t : textos) {
        try {
            Consultar(t);
            // Reached only if nothing was thrown; without it an accepted text would pass
            // unnoticed.
            ADD_FAILURE() << "aceptó: " << t;
        } catch (const ErrorBaseDatos& e) {
            EXPECT_EQ(e.Categoría(), CategoríaError::SentenciaRechazada) << t;
        }
    }
    // A value for p2 without p1 is no query either.
    EXPECT_THROW(c->LlamarProcedimiento("ConsultarDatos", {{"Prueba", "SELECT ?"}, {"p2", 1}}), ErrorBaseDatos);
    // Several of the refused texts would have emptied or dropped this table, so the two users of
    // SetUp prove that none of them ran.
    EXPECT_EQ(Usuarios(), 2);
    EXPECT_EQ(c->NivelTransacción(), 0);
}

// The text begins with SELECT, so its first word does not give it away. Any ErrorBaseDatos is
// accepted here, whatever its category.
TEST_P(ConsultasEnMotor, UnSelectNoEscondeOtraSentencia) {
    // A WITH that changes data, hidden in a derived table: both engines refuse it.
    EXPECT_THROW(Consultar("SELECT * FROM (WITH d AS (DELETE FROM Usuarios RETURNING IdUsuario) "
                           "SELECT IdUsuario FROM d) AS w"),
                 ErrorBaseDatos);
    EXPECT_EQ(Usuarios(), 2);

    // Inside the caller's transaction the query sees its rows and leaves it going.
    c->Comenzar();
    c->Ejecutar("INSERT INTO Usuarios (IdUsuario, Login) VALUES (3, 'Mesero')");
    EXPECT_EQ(Consultar("SELECT Login FROM Usuarios WHERE IdUsuario = 3").Campo(0).Texto(), "Mesero");
    // The failure falls between two inserts on purpose: PostgreSQL refuses further statements in a
    // transaction after an error unless it goes back to a savepoint, so the next insert shows that
    // the caller's transaction survived.
    EXPECT_THROW(Consultar("SELECT nada FROM Usuarios"), ErrorBaseDatos);
    c->Ejecutar("INSERT INTO Usuarios (IdUsuario, Login) VALUES (4, 'Cocina')");
    c->Confirmar();
    // Two users from SetUp and one from each side of the failed query.
    EXPECT_EQ(Usuarios(), 4);
}

// A SELECT that writes through a function it calls, or creates a table, is
// refused and changes nothing, outside and inside the caller's transaction; the
// connection (and the caller's transaction) can write again afterwards.
TEST_P(ConsultasEnMotor, UnSelectQueEscribeSeRechaza) {
    // IdMovimientoCuenta() hands out the next number each time it is called, so it writes although
    // the statement is a SELECT. The third text would create a table.
    const char* textos[] = {"SELECT IdMovimientoCuenta()", "SELECT IdMovimientoCuenta() AS n FROM Usuarios",
                            "SELECT 1 AS x INTO TablaNueva"};
    // Runs the whole list and is called twice, first with no transaction open and then inside one,
    // where a refusal must also leave the pending insert alone.
    auto rechazados = [&] {
        for (const char* t : textos) {
            try {
                Consultar(t);
                ADD_FAILURE() << "aceptó: " << t;
            } catch (const ErrorBaseDatos& e) {
                EXPECT_EQ(e.Categoría(), CategoríaError::SentenciaRechazada) << t << ": " << e.what();
            }
        }
        // Compares two ways of counting instead of a fixed number, because the right answer is 2
        // outside the transaction and 3 inside it.
        EXPECT_EQ(Consultar("SELECT count(*) FROM Usuarios").Campo(0).Entero(), Usuarios());
    };
    rechazados();
    // The first number handed out is 1, so the refused calls used none up. This direct call is
    // allowed to write, which also shows that the connection did not stay read-only.
    EXPECT_EQ(c->Consultar("SELECT IdMovimientoCuenta()").Campo(0).Entero(), 1);

    c->Comenzar();
    c->Ejecutar("INSERT INTO Usuarios (IdUsuario, Login) VALUES (3, 'Mesero')");
    rechazados();
    c->Ejecutar("INSERT INTO Usuarios (IdUsuario, Login) VALUES (4, 'Cocina')");
    // Follows the 1 taken before the transaction; the second round of refusals used up no number
    // either.
    EXPECT_EQ(c->Consultar("SELECT IdMovimientoCuenta()").Campo(0).Entero(), 2);
    c->Confirmar();

    EXPECT_EQ(Usuarios(), 4);
    // The number taken inside the transaction was committed with it, so the count goes on at 3.
    EXPECT_EQ(c->Consultar("SELECT IdMovimientoCuenta()").Campo(0).Entero(), 3);
    // Each engine keeps its own catalogue, and PostgreSQL folds an unquoted name to lower case, so
    // there the table would be listed as tablanueva.
    const char* tablaNueva = GetParam() == MotorPrueba::SQLite
                                 ? "SELECT 1 FROM sqlite_master WHERE name = 'TablaNueva'"
                                 : "SELECT 1 FROM pg_class WHERE relname = 'tablanueva'";
    EXPECT_TRUE(c->Consultar(tablaNueva).Fin());
}

TEST_P(ConsultasEnMotor, SpColumnsDaLosCódigosDelCatálogo) {
    // The expected DATA_TYPE and TYPE_NAME of one column. The number alone does not tell types
    // apart: money and decimal share 3, date and datetime share 11.
    struct Caso {
        const char* objeto;
        const char* columna;
        int dataType;
        const char* typeName;
    };
    // Covers tables and a view, since a column of the view must answer with the same codes as one
    // of a table.
    const Caso casos[] = {
        {"Productos", "IdProducto", 4, "int identity"},
        {"Productos", "CódigoProducto", 12, "varchar"},
        {"Productos", "PrecioVenta", 3, "money"},
        {"Productos", "IvaPorcentaje", 3, "decimal"},
        {"Productos", "ListaVentas", 5, "smallint"},
        {"Facturas", "FechaFactura", 11, "date"},
        {"Facturas", "FechaCierre", 11, "datetime"},
        {"Usuarios", "IdUsuario", 4, "int"},
        {"UsuariosConsulta", "IdUsuario", 4, "int"},  // a view: from the engine's catalogue
        {"UsuariosConsulta", "NombreUsuario", 12, "varchar"},
        {"UsuariosConsulta", "IdEmpresa", 4, "int"},
    };
    for (const Caso& k : casos) {
        Registros r = c->LlamarProcedimiento("sp_columns", {{"table_name", k.objeto}, {"column_name", k.columna}}).registros;
        // The column name narrows the answer to one row. ASSERT stops here because the fields
        // below could not be read from an empty answer.
        ASSERT_EQ(r.CantidadRegistros(), 1) << k.objeto << "." << k.columna;
        EXPECT_EQ(r.Campo("COLUMN_NAME").Texto(), k.columna);
        EXPECT_EQ(r.Campo("DATA_TYPE").Entero(), k.dataType) << k.objeto << "." << k.columna;
        EXPECT_EQ(r.Campo("TYPE_NAME").Texto(), k.typeName) << k.objeto << "." << k.columna;
    }

    // As the grids call it: a text through the query procedure, in the table's order.
    Registros todas = Consultar("sp_columns [Usuarios]");
    // The expected count comes from the schema, so adding a column to Usuarios does not break this
    // test. The view's count below is fixed at 12 and has to follow a change in the view.
    ASSERT_EQ(todas.CantidadRegistros(), int(EsquemaEmpresa().BuscarTabla("Usuarios")->columnas.size()));
    EXPECT_EQ(todas.Campo("COLUMN_NAME").Texto(), "IdUsuario");
    // A "dbo." in front of the name is accepted and does not hinder the search.
    EXPECT_EQ(Consultar("sp_columns [dbo.UsuariosConsulta]").CantidadRegistros(), 12);
    // The name is found whatever its case, and the text also works when given to the connection
    // directly.
    EXPECT_EQ(c->Consultar("sp_columns [usuarios]").CantidadRegistros(), todas.CantidadRegistros());

    // An unknown name answers no rows; the name never becomes SQL.
    EXPECT_EQ(Consultar("sp_columns [NoExiste]").CantidadRegistros(), 0);
    EXPECT_EQ(c->LlamarProcedimiento("sp_columns", {{"table_name", "Usuarios; DROP TABLE Usuarios --"}})
                  .registros.CantidadRegistros(),
              0);
    // This name closes a quote and a parenthesis before its comment mark; it must be looked up as
    // it stands and match no table.
    EXPECT_EQ(c->LlamarProcedimiento("sp_columns", {{"table_name", "Usuarios') --"}}).registros.CantidadRegistros(), 0);
    EXPECT_EQ(Usuarios(), 2);
}

// A TEST_P body does not run until it is instantiated with parameters; these become what
// GetParam() returns in SetUp.
INSTANCIAR_EN_AMBOS_MOTORES(Ambos, ConsultasEnMotor);

}  // namespace
