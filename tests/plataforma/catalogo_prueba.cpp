// The catalogue's columns of a table, kept per connection and schema version:
// asked of the engine once, and asked again after the connection changed the
// schema, on both engines.
#include "plataforma/catalogo.h"
#include "plataforma/conexion.h"
#include "soporte/bases_prueba.h"

#include <functional>
#include <gtest/gtest.h>

using namespace plataforma;
using pruebas::MotorPrueba;

namespace {

// A connection that passes every statement to an engine's connection, as the
// point of sale's recoverable connection does, and counts the catalogue reads.
class ConexiónContada : public Conexión {
public:
    explicit ConexiónContada(std::shared_ptr<Conexión> c) : c_(std::move(c)) {}
    Motor motor() const override { return c_->motor(); }
    bool Abierta() const override { return c_->Abierta(); }
    QString NombreBaseDatos() const override { return c_->NombreBaseDatos(); }
    // The schema notice is given before the script is forwarded, so it has already gone out if the
    // script throws halfway. It is needed here because the wrapped connection runs the script, and
    // its own notices do not concern this object.
    void EjecutarGuion(const QString& g) override {
        EsquemaCambiado();
        c_->EjecutarGuion(g);
    }
    // Catalogue queries that reached the engine; answers served from what the connection keeps do
    // not raise it.
    int lecturas = 0;

protected:
    // Catalogue reads are recognised by their SQL text, the first name for SQLite and the second
    // for PostgreSQL. If the catalogue's queries change their wording, this test must change too,
    // or the count stays at 0.
    Registros ConsultarMotor(const QString& sql, const Valores& v) override {
        if (sql.contains(QLatin1String("pragma_table_info")) || sql.contains(QLatin1String("information_schema.columns")))
            ++lecturas;
        return c_->Consultar(sql, v);
    }
    long long EjecutarMotor(const QString& sql, const Valores& v) override { return c_->Ejecutar(sql, v); }
    Registros ConsultarMotorSóloLectura(const QString& sql, const Valores& v) override {
        return c_->ConsultarSóloLectura(sql, v);
    }
    void ComenzarMotor() override { c_->Comenzar(); }
    // Ends the transaction or the savepoint that the matching ComenzarMotor opened on the wrapped
    // connection.
    void TerminarMotor(bool confirmar) override {
        if (confirmar) c_->Confirmar();
        else c_->Deshacer();
    }

private:
    std::shared_ptr<Conexión> c_;
};

// "nombre*" for a key column, names in lower case (PostgreSQL folds the ones
// the schema did not register).
std::string Columnas(Conexión& c, const QString& tabla) {
    QStringList r;
    // The columns keep the catalogue's order, so the expected strings check order as well as names
    // and keys. A table that does not exist gives an empty string.
    for (const ColumnaCatálogo& col : ColumnasEnCatálogo(c, tabla)) r << col.nombre.toLower() + (col.clave ? "*" : "");
    return r.join(u',').toStdString();
}

class Catálogo : public ::testing::TestWithParam<MotorPrueba> {
protected:
    // GTEST_SKIP in SetUp also keeps the test body from running, so the tests can use base without
    // checking it for null.
    void SetUp() override {
        base = pruebas::BaseVacía(GetParam());
        if (!base) GTEST_SKIP() << "PostgreSQL no disponible (ORBELIA_PG_HOST sin fijar)";
    }
    std::shared_ptr<Conexión> base;
};

TEST_P(Catálogo, LasColumnasSeLeenUnaVezYOtraTrasCadaCambioDeEsquema) {
    const std::string iniciales = "id*,nombre", conSillas = "id*,nombre,sillas";
    struct Caso {
        const char* nombre;
        std::function<void(Conexión&)> cambio;  // through the connection that reads
        std::string columnas;                  // what the catalogue must say afterwards
    };
    const Caso casos[] = {
        {"columna agregada", [](Conexión& c) { c.Ejecutar("ALTER TABLE Mesa ADD COLUMN Sillas integer"); }, conSillas},
        {"tabla rehecha por un guion con otra llave",
         [](Conexión& c) { c.EjecutarGuion("DROP TABLE Mesa; CREATE TABLE Mesa (Codigo text PRIMARY KEY, Nombre text)"); },
         "codigo*,nombre"},
        {"tabla borrada y creada con otra llave, en una transacción confirmada",
         [](Conexión& c) {
             EnTransacción(c, [&] {
                 c.Ejecutar("DROP TABLE Mesa");
                 c.Ejecutar("CREATE TABLE Mesa (Nombre text, Piso integer, PRIMARY KEY (Piso, Nombre))");
                 // Read inside the open transaction, the new key must already show. Columns follow
                 // the table's order and not the key's, hence nombre before piso although the key
                 // is (Piso, Nombre).
                 EXPECT_EQ(Columnas(c, "Mesa"), "nombre*,piso*");
             });
         },
         "nombre*,piso*"},
        {"columna agregada en una transacción deshecha",
         [&](Conexión& c) {
             c.Comenzar();
             c.Ejecutar("ALTER TABLE Mesa ADD COLUMN Sillas integer");
             // This read happens while the added column exists; after the rollback that answer is
             // stale and must not be served again.
             EXPECT_EQ(Columnas(c, "Mesa"), conSillas);
             c.Deshacer();
         },
         iniciales},
        {"columna agregada en un punto de retorno deshecho, la transacción confirmada",
         [&](Conexión& c) {
             c.Comenzar();
             c.Ejecutar("UPDATE Mesa SET Nombre = 'Terraza'");
             // A second Comenzar inside an open transaction starts a savepoint, so the next
             // Deshacer undoes only the added column and the final Confirmar keeps the UPDATE.
             c.Comenzar();
             c.Ejecutar("ALTER TABLE Mesa ADD COLUMN Sillas integer");
             EXPECT_EQ(Columnas(c, "Mesa"), conSillas);
             c.Deshacer();
             c.Confirmar();
         },
         iniciales},
        {"columna agregada en un punto de retorno confirmado, la transacción deshecha",
         [&](Conexión& c) {
             c.Comenzar();
             c.Comenzar();
             c.Ejecutar("ALTER TABLE Mesa ADD COLUMN Sillas integer");
             EXPECT_EQ(Columnas(c, "Mesa"), conSillas);
             // Confirming the savepoint does not make the column permanent: the outer Deshacer
             // still removes it, and the answers read in between have to go with it.
             c.Confirmar();
             EXPECT_EQ(Columnas(c, "Mesa"), conSillas);
             c.Deshacer();
         },
         iniciales},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        // A new wrapper for each case starts with no kept answers and a count of 0, while the
        // database underneath is the same one; hence the DROP TABLE IF EXISTS that follows.
        ConexiónContada c(base);
        c.Ejecutar("DROP TABLE IF EXISTS Mesa");
        c.Ejecutar("CREATE TABLE Mesa (Id integer PRIMARY KEY, Nombre text)");
        c.Ejecutar("INSERT INTO Mesa (Id, Nombre) VALUES (1, 'Salón')");

        // Asked once, whatever the spelling of the name.
        EXPECT_EQ(Columnas(c, "Mesa"), iniciales);
        EXPECT_EQ(Columnas(c, "MESA"), iniciales);
        EXPECT_EQ(Columnas(c, "mesa"), iniciales);
        EXPECT_EQ(c.lecturas, 1);

        caso.cambio(c);
        EXPECT_EQ(Columnas(c, "Mesa"), caso.columnas);
        // The count is taken after the first read because some changes read the catalogue
        // themselves; only the repeated read must add nothing.
        const int lecturas = c.lecturas;
        EXPECT_EQ(Columnas(c, "Mesa"), caso.columnas);
        EXPECT_EQ(c.lecturas, lecturas) << "leyó otra vez sin cambio de esquema";
    }
}

// A table not there yet is asked again (another workstation may create it),
// and each connection keeps its own answers.
TEST_P(Catálogo, UnaTablaQueNoExisteSePreguntaOtraVezYCadaConexiónTieneLasSuyas) {
    ConexiónContada c(base), otra(base);
    EXPECT_EQ(Columnas(c, "Cocina"), "");
    EXPECT_EQ(Columnas(c, "Cocina"), "");
    // An empty answer is not kept, so both calls reached the engine.
    EXPECT_EQ(c.lecturas, 2);
    // The table is created through base, so neither wrapper is told of a schema change. c finds it
    // only because it asks again about a missing table.
    base->Ejecutar("CREATE TABLE Cocina (IdPedido integer PRIMARY KEY, Plato text)");
    EXPECT_EQ(Columnas(c, "Cocina"), "idpedido*,plato");
    EXPECT_EQ(Columnas(otra, "Cocina"), "idpedido*,plato");
    EXPECT_EQ(Columnas(c, "Cocina"), "idpedido*,plato");
    // Two reads while the table was missing plus one once it existed; the last call used the kept
    // answer.
    EXPECT_EQ(c.lecturas, 3);
    EXPECT_EQ(otra.lecturas, 1);
    // Two connections to the same database still have different schema versions, so the answers of
    // one cannot pass for those of the other.
    EXPECT_NE(c.VersiónEsquemaConexión(), otra.VersiónEsquemaConexión());
}

INSTANCIAR_EN_AMBOS_MOTORES(Motores, Catálogo);

}  // namespace
