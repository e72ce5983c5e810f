// Prepared statements kept per connection, and queries that must not write, on
// both engines.
#include "plataforma/conexion.h"
#include "plataforma/procedimientos.h"
#include "soporte/bases_prueba.h"

#include <gtest/gtest.h>

using namespace plataforma;
using pruebas::MotorPrueba;

namespace {

class Sentencias : public ::testing::TestWithParam<MotorPrueba> {
protected:
    void SetUp() override {
        c = pruebas::BaseVacía(GetParam());
        if (!c) GTEST_SKIP() << "PostgreSQL no disponible (ORBELIA_PG_HOST sin fijar)";
        c->Ejecutar("CREATE TABLE Cuenta (Id integer PRIMARY KEY, Nombre text)");
        c->Ejecutar("INSERT INTO Cuenta (Id, Nombre) VALUES (1, 'uno'), (2, 'dos'), (3, 'tres')");
    }
    std::shared_ptr<Conexión> OtraConexión() {
        if (GetParam() == MotorPrueba::SQLite) return AbrirSQLite(c->NombreBaseDatos(), false);
        return AbrirPostgreSQL(pruebas::DatosPostgreSQL(c->NombreBaseDatos()));
    }
    long long Cuentas() { return c->Consultar("SELECT count(*) FROM Cuenta").Campo(0).Entero(); }
    std::shared_ptr<Conexión> c;
};

TEST_P(Sentencias, UnaSentenciaRepetidaSePreparaUnaVezYLaCacheTieneLimite) {
    const int antes = c->SentenciasPreparadas();
    const char* nombres[] = {"uno", "dos", "tres"};
    for (int i = 0; i < 30; ++i)
        EXPECT_EQ(c->Consultar("SELECT Nombre FROM Cuenta WHERE Id = ?", {i % 3 + 1}).Campo(0).Texto(), nombres[i % 3]);
    EXPECT_EQ(c->SentenciasPreparadas(), antes + 1);

    // A kept statement that failed runs again with other values.
    EXPECT_THROW(c->Ejecutar("INSERT INTO Cuenta (Id, Nombre) VALUES (?, ?)", {1, "repetida"}), ErrorBaseDatos);
    EXPECT_EQ(c->Ejecutar("INSERT INTO Cuenta (Id, Nombre) VALUES (?, ?)", {4, "cuatro"}), 1);

    // Many different texts: every answer right, the cache bounded.
    for (int i = 0; i < 200; ++i)
        ASSERT_EQ(c->Consultar(QString("SELECT Id + %1 FROM Cuenta WHERE Id = ?").arg(i), {2}).Campo(0).Entero(), i + 2);
    EXPECT_GT(c->SentenciasPreparadas(), 0);
    EXPECT_LE(c->SentenciasPreparadas(), 64);
    EXPECT_EQ(c->Consultar("SELECT Nombre FROM Cuenta WHERE Id = ?", {3}).Campo(0).Texto(), "tres");
}

// A table changed on this connection or on another one: the kept "SELECT *"
// answers the new columns.
TEST_P(Sentencias, UnCambioDeEsquemaNoDejaSentenciasViejas) {
    for (bool otra : {false, true}) {
        SCOPED_TRACE(otra ? "otra conexión" : "misma conexión");
        c->Ejecutar("CREATE TABLE Cambia (A integer)");
        c->Ejecutar("INSERT INTO Cambia (A) VALUES (1)");
        EXPECT_EQ(c->Consultar("SELECT * FROM Cambia").CantidadCampos(), 1);
        (otra ? OtraConexión() : c)->Ejecutar("ALTER TABLE Cambia ADD COLUMN B integer");
        Registros r = c->Consultar("SELECT * FROM Cambia");
        EXPECT_EQ(r.CantidadCampos(), 2);
        EXPECT_EQ(r.Campo(0).Entero(), 1);
        c->Ejecutar("DROP TABLE Cambia");
    }
}

TEST_P(Sentencias, UnaConsultaDeSoloLecturaNoEscribe) {
    const char* escribe = "INSERT INTO Cuenta (Id, Nombre) VALUES (9, 'nueve') RETURNING Id";
    for (bool enTransacción : {false, true}) {
        SCOPED_TRACE(enTransacción ? "dentro de una transacción" : "fuera de transacción");
        if (enTransacción) {
            c->Comenzar();
            c->Ejecutar("INSERT INTO Cuenta (Id, Nombre) VALUES (5, 'cinco')");
        }
        try {
            c->ConsultarSóloLectura(escribe);
            ADD_FAILURE() << "aceptó una escritura";
        } catch (const ErrorBaseDatos& e) {
            EXPECT_EQ(e.Categoría(), CategoríaError::SentenciaRechazada) << e.what();
        }
        EXPECT_EQ(c->ConsultarSóloLectura("SELECT Nombre FROM Cuenta WHERE Id = ?", {2}).Campo(0).Texto(), "dos");
        // The connection, and the caller's transaction, write again afterwards.
        c->Ejecutar("UPDATE Cuenta SET Nombre = ? WHERE Id = 1", {enTransacción ? "UNO" : "Uno"});
        if (enTransacción) c->Confirmar();
    }
    EXPECT_EQ(Cuentas(), 4);
    EXPECT_TRUE(c->Consultar("SELECT 1 FROM Cuenta WHERE Id = 9").Fin());
    EXPECT_EQ(c->Consultar("SELECT Nombre FROM Cuenta WHERE Id = 1").Campo(0).Texto(), "UNO");
    EXPECT_EQ(c->Consultar(escribe).Campo(0).Entero(), 9);
}

INSTANCIAR_EN_AMBOS_MOTORES(Ambos, Sentencias);

// After a read-only query the session stays read-only: the reads that follow,
// ordinary or read-only, go without a change of mode; a transaction begun then
// writes, and so does a write outside one (once: the refused attempt changed
// nothing, not even a sequence).
TEST(SentenciasPostgreSQL, LasLecturasTrasUnaConsultaDeSóloLecturaNoCambianElModo) {
    auto c = pruebas::PostgreSQLVacía();
    if (!c) GTEST_SKIP() << "PostgreSQL no disponible (ORBELIA_PG_HOST sin fijar)";
    c->Ejecutar("CREATE TABLE Cuenta (Id integer PRIMARY KEY, Nombre text)");
    c->Ejecutar("CREATE SEQUENCE Turnos");
    const char* modo = "SELECT current_setting('transaction_read_only')";
    EXPECT_EQ(c->Consultar(modo).Campo(0).Texto(), "off");
    EXPECT_TRUE(c->ConsultarSóloLectura("SELECT Nombre FROM Cuenta").Fin());
    EXPECT_EQ(c->Consultar(modo).Campo(0).Texto(), "on");
    EXPECT_TRUE(c->Consultar("SELECT Nombre FROM Cuenta WHERE Id = ?", {1}).Fin());
    EXPECT_EQ(c->ConsultarSóloLectura(modo).Campo(0).Texto(), "on");

    c->Comenzar();
    EXPECT_EQ(c->Consultar(modo).Campo(0).Texto(), "off");
    c->Ejecutar("INSERT INTO Cuenta (Id, Nombre) VALUES (1, 'uno')");
    c->Confirmar();
    EXPECT_EQ(c->Consultar(modo).Campo(0).Texto(), "on");

    EXPECT_EQ(c->Consultar("SELECT nextval('Turnos')").Campo(0).Entero(), 1);
    EXPECT_EQ(c->Consultar(modo).Campo(0).Texto(), "off");
    EXPECT_TRUE(c->ConsultarSóloLectura("SELECT Nombre FROM Cuenta WHERE Id = 2").Fin());
    EXPECT_EQ(c->Ejecutar("INSERT INTO Cuenta (Id, Nombre) VALUES (2, 'dos')"), 1);
    EXPECT_EQ(c->Consultar("SELECT count(*), max(Nombre) FROM Cuenta").Campo(0).Entero(), 2);
    EXPECT_EQ(c->Consultar("SELECT nextval('Turnos')").Campo(0).Entero(), 2);
    // A read-only query still refuses to write, in the session left read-write or read-only.
    EXPECT_THROW(c->ConsultarSóloLectura("SELECT nextval('Turnos')"), ErrorBaseDatos);
    EXPECT_THROW(c->ConsultarSóloLectura("SELECT nextval('Turnos')"), ErrorBaseDatos);
    EXPECT_EQ(c->Consultar("SELECT nextval('Turnos')").Campo(0).Entero(), 3);
}

// SQLite keeps a write-ahead log (readers do not wait for the writer) and writes
// it to disk at every commit.
TEST(SentenciasSQLite, ArchivoEnModoWalConEscrituraCompleta) {
    auto c = pruebas::SQLiteVacía();
    EXPECT_EQ(c->Consultar("PRAGMA journal_mode").Campo(0).Texto().toLower(), "wal");
    EXPECT_EQ(c->Consultar("PRAGMA synchronous").Campo(0).Entero(), 2);
}

// A function called from SQL that runs the very text that called it, and
// changes the schema on the way: every level answers right, and the kept
// statement is still good afterwards.
TEST(SentenciasSQLite, UnaSentenciaQueCorreDentroDeSiMisma) {
    RegistrarFunciónEscalar("PruebaAnidada", 1, [](Conexión& c, const Valores& v) {
        const long long n = v[0].Entero();
        if (n <= 0) {
            c.Ejecutar("CREATE TABLE IF NOT EXISTS CreadaAdentro (A integer)");
            return Valor(0LL);
        }
        return Valor(c.Consultar("SELECT PruebaAnidada(?) + 1", {n - 1}).Campo(0).Entero());
    });
    auto c = pruebas::SQLiteVacía();
    EXPECT_EQ(c->Consultar("SELECT PruebaAnidada(?) + 1", {3}).Campo(0).Entero(), 4);
    EXPECT_EQ(c->Consultar("SELECT count(*) FROM CreadaAdentro").Campo(0).Entero(), 0);
    EXPECT_EQ(c->Consultar("SELECT PruebaAnidada(?) + 1", {0}).Campo(0).Entero(), 1);
    EXPECT_EQ(c->Consultar("SELECT PruebaAnidada(?) + 1", {2}).Campo(0).Entero(), 3);
    EXPECT_LE(c->SentenciasPreparadas(), 64);
}

}  // namespace
