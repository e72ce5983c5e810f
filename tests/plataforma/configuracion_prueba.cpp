/*
 * Checks settings stored as one INI file per application, and the scripted dialogs that stand in
 * for real message and input boxes. The settings tests share a fixture that points the
 * configuration folder at a temporary directory, so they must go through it before reading or
 * saving anything. Values are written, read back, listed and deleted, including after another
 * writer has changed the file. The dialog test queues answers first, then calls the ordinary
 * dialog functions and inspects what was recorded.
 */
#include "plataforma/configuracion.h"
#include "plataforma/dialogos.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace plataforma;

class Ajustes : public ::testing::Test {
protected:
    void SetUp() override { FijarCarpetaConfiguración(carpeta.path()); }
    // Runs before the temporary folder's destructor deletes it, so the setting does not go on
    // naming a folder that is gone.
    void TearDown() override { FijarCarpetaConfiguración(QString()); }
    QTemporaryDir carpeta;
};

TEST_F(Ajustes, GuardaLeeBorraYLista) {
    EXPECT_EQ(LeerAjuste("Vendora", "Variables", "CarpetaImagenes", "def"), "def");
    GuardarAjuste("Vendora", "Variables", "CarpetaImagenes", "/tmp/img");
    GuardarAjuste("Vendora", "Variables", "Año ñandú", "sí; con | y = y /barra");
    GuardarAjuste("Otra", "Variables", "CarpetaImagenes", "otra");
    EXPECT_EQ(LeerAjuste("Vendora", "Variables", "CarpetaImagenes"), "/tmp/img");
    EXPECT_EQ(LeerAjuste("Vendora", "Variables", "Año ñandú"), "sí; con | y = y /barra");
    EXPECT_EQ(LeerAjuste("Otra", "Variables", "CarpetaImagenes"), "otra");
    EXPECT_TRUE(QFile::exists(QDir(carpeta.path()).filePath("Vendora.ini")));

    auto todos = TodosLosAjustes("Vendora", "Variables");
    ASSERT_EQ(todos.size(), 2u);

    BorrarAjuste("Vendora", "Variables", "CarpetaImagenes");
    EXPECT_EQ(LeerAjuste("Vendora", "Variables", "CarpetaImagenes", "x"), "x");
    // Without a key the whole section is deleted, which also removes the entry left from before.
    BorrarAjuste("Vendora", "Variables");
    EXPECT_TRUE(TodosLosAjustes("Vendora", "Variables").empty());
}

TEST_F(Ajustes, ClavesConBarraNoAnidanYNombresNoSalenDeLaCarpeta) {
    GuardarAjuste("Vendora", "Sec/cion", "a/b", "1");
    EXPECT_EQ(LeerAjuste("Vendora", "Sec/cion", "a/b"), "1");
    // QSettings takes a slash as a group separator; a slash inside a section or key must stay part
    // of the name and not create a nested group.
    EXPECT_EQ(LeerAjuste("Vendora", "Sec", "cion/a"), "");
    GuardarAjuste("../fuera", "S", "k", "v");
    EXPECT_FALSE(QFile::exists(QDir(carpeta.path()).filePath("../fuera.ini")));
    EXPECT_EQ(LeerAjuste("../fuera", "S", "k"), "v");
}

// Readings are kept between calls; a file changed by another program (here a
// second settings object, as another workstation's program on a shared folder
// would) or removed must be read afresh.
TEST_F(Ajustes, CambiosHechosFueraDelProgramaSeLeen) {
    GuardarAjuste("Vendora", "Variables", "Impresora", "caja");
    EXPECT_EQ(LeerAjuste("Vendora", "Variables", "Impresora"), "caja");
    {
        // The inner block matters: QSettings writes its pending changes when destroyed, so the
        // file is up to date before the next read.
        QSettings otro(QDir(carpeta.path()).filePath("Vendora.ini"), QSettings::IniFormat);
        otro.setValue("Variables/Impresora", "cocina-barra");
        otro.setValue("Variables/Nueva", "sí");
    }
    EXPECT_EQ(LeerAjuste("Vendora", "Variables", "Impresora"), "cocina-barra");
    EXPECT_EQ(LeerAjuste("Vendora", "Variables", "Nueva"), "sí");
    ASSERT_TRUE(QFile::remove(QDir(carpeta.path()).filePath("Vendora.ini")));
    EXPECT_EQ(LeerAjuste("Vendora", "Variables", "Impresora", "ninguna"), "ninguna");
}

TEST(DiálogosGuionadosPrueba, RespondeDeLaColaYRegistra) {
    DiálogosDePrueba d;
    FijarNombreAplicación("Vendora");
    d->respuestas.push_back(No);
    EXPECT_EQ(MsgBox("¿Borrar?", SíNo + Pregunta), No);
    // With the queue empty, a box that has only the accept button answers Aceptar.
    EXPECT_EQ(MsgBox("Datos invalidos", Crítico, "Validar fecha"), Aceptar);
    EXPECT_EQ(MsgBox("¿Seguir?", SíNoCancelar), Sí);  // no answer queued: first button
    // All three boxes are recorded, answered from the queue or not; one without a title takes the
    // application's name.
    ASSERT_EQ(d->mensajes.size(), 3u);
    EXPECT_EQ(d->mensajes[0].título, "Vendora");
    EXPECT_EQ(d->mensajes[1].título, "Validar fecha");
    EXPECT_TRUE(d->Mostró("Datos invalidos"));

    d->entradas.push_back(QString("0042"));
    EXPECT_EQ(InputBox("Ingrese el número del documento"), std::optional<QString>("0042"));
    // An empty queue gives no value at all, which differs from an entered empty text.
    EXPECT_EQ(InputBox("otra"), std::nullopt);
    EXPECT_EQ(d->preguntas.size(), 2u);
    EXPECT_EQ(Diálogos().ElegirCarpeta("Carpeta"), "");
}
