// The production-order note and the traffic-restriction day.
#include "baseria/formularios/modal.h"
#include "baseria/formularios/sub_orden_produccion_descripcion.h"
#include "baseria/formularios/sub_pico_placa.h"
#include "basedatos/esquema.h"
#include "basedatos/sesion/tablas_sesion.h"
#include "comun/conexion_compartida.h"
#include "comun/variables.h"
#include "plataforma/dialogos.h"
#include "soporte/bases_prueba.h"
#include "telarin/botones/checkbox.h"
#include "telarin/textbox/textbox.h"

#include <gtest/gtest.h>

using namespace baseria;
using plataforma::Valor;

namespace {

// Drives two modal forms against one in-memory set of recipes and days, on SQLite alone. The suite
// builds the connection and the recipe rows once, and each test then sets that connection and user
// 3 as the program's shared state and clears both at the end. A ConductorModal holds a lambda that
// plays the user: it runs when a form is shown modally, fills it and presses its buttons, while
// the outer call waits for the result. Rows in PicoPlaca outlive a test, so the tests that use the
// table empty it first.
class OrdenYPico : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        c_ = pruebas::BaseConEsquema(pruebas::MotorPrueba::SQLite);
        // Only the session tables that the schema did not bring are created; creating an existing
        // one would fail.
        for (const basedatos::Tabla& t : basedatos::TablasSesion())
            if (!basedatos::ExisteTabla(*c_, t.nombre)) c_->Ejecutar(basedatos::SqlCrearTabla(t, c_->motor()));
        // The components of the dishes: recipe rows, read through the view of the recipes.
        const QString producto = "INSERT INTO Productos (IdProducto, NombreProducto) VALUES (?, ?)";
        const QString fila = "INSERT INTO ProductoDetalle (IdProductoDetalle, IdProducto, Tipo, SwOcultar, SwOpcional) "
                             "VALUES (?, ?, ?, ?, ?)";
        // Dish 7 has three plain components and three that each differ in one flag: hidden,
        // optional or another type. Only the plain ones should be offered. Dish 8 has just an
        // optional one, so nothing is left to offer.
        struct Componente {
            int dish, tipo, ocultar, opcional;
            const char* nombre;
        } componentes[] = {{7, 0, 0, 0, "ARROZ"},    {7, 0, 0, 0, "POLLO"},     {7, 0, 0, 0, "ENSALADA"},
                           {7, 0, 1, 0, "OCULTO"},   {7, 0, 0, 1, "OPCIONAL"},  {7, 1, 0, 0, "OTRO TIPO"},
                           {8, 0, 0, 1, "SOLO OPCIONAL"}};
        // The same number serves as product key and as recipe row key, running from 9001 to 9007
        // for the seven components.
        int id = 9001;
        for (const Componente& k : componentes) {
            c_->Ejecutar(producto, {id, k.nombre});
            c_->Ejecutar(fila, {k.dish, id, k.tipo, k.ocultar, k.opcional});
            ++id;
        }
    }
    // Releases the suite's hold on the connection after the last test instead of leaving it to the
    // end of the program.
    static void TearDownTestSuite() { c_.reset(); }
    void SetUp() override {
        comun::FijarConexiónCompartida(c_);
        // The day tests insert their older rows for this same user 3 and expect new days to carry
        // it.
        comun::VariablesBaseria().IdUsuario = "3";
    }
    void TearDown() override {
        comun::FijarConexiónCompartida(nullptr);
        comun::VariablesBaseria() = {};
    }
    static long long Filas() { return c_->Consultar("SELECT COUNT(*) FROM PicoPlaca").Campo(0).Entero(); }

    // Static, so the tables and recipes are shared by the tests of the suite; whatever one test
    // leaves in them is seen by the next.
    static inline std::shared_ptr<plataforma::Conexión> c_;
    // Belongs to the fixture object, which is made anew for each test, so messages are counted per
    // test.
    plataforma::DiálogosDePrueba diálogos_;
};

TEST_F(OrdenYPico, NotaDeLosComponentesMarcados) {
    QStringList ofrecidos;
    // The driver must exist before ObservacionesOT is called, since its lambda runs inside that
    // call.
    ConductorModal conductor([&](QDialog& f) {
        auto* v = dynamic_cast<SubOrdenProduccionDescripcion*>(&f);
        // Inside the lambda an ASSERT leaves only the lambda; the test goes on with the checks
        // below.
        ASSERT_NE(v, nullptr);
        for (telarin::CheckBox* c : v->Chk) ofrecidos << c->Caption();
        // Rows grow downwards, 60 twips apart.
        EXPECT_EQ(v->Chk[1]->y(), v->Chk[0]->y() + v->Chk[0]->height() + PxY(60));
        EXPECT_TRUE(v->Txt[0]->Locked());
        v->Chk[0]->setValue(1);
        // The test calls the click handler itself after setting the value; the remark box is
        // expected to be unlocked afterwards.
        v->Chk_Click(0);
        EXPECT_FALSE(v->Txt[0]->Locked());
        v->Txt[0]->setText(Valor("sin sal"));
        // Unticking empties the remark again.
        v->Chk[1]->setValue(1);
        v->Chk_Click(1);
        v->Txt[1]->setText(Valor("bien asado"));
        v->Chk[1]->setValue(0);
        v->Chk_Click(1);
        EXPECT_EQ(v->Txt[1]->Text().Texto(), "");
        // A ticked component without a remark still counts.
        v->Chk[2]->setValue(1);
        v->Chk_Click(2);
        v->Cmd_Click();
    });
    // ARROZ was ticked with a remark and ENSALADA without one, so it ends in a bare colon. POLLO
    // was ticked and unticked, so it is left out.
    EXPECT_EQ(SubOrdenProduccionDescripcion().ObservacionesOT(7), "(ARROZ:sin sal)  -  (ENSALADA:)");
    EXPECT_EQ(ofrecidos, QStringList({"ARROZ", "POLLO", "ENSALADA"}));
}

// Dish 8 must return an empty note without showing a form, so the counter stays at 0. Dish 7 does
// show one, but leaving with Operación(0) discards the tick and also gives an empty note.
TEST_F(OrdenYPico, SinComponentesNoHayVentanaYSalirNoDaNota) {
    int ventanas = 0;
    ConductorModal conductor([&](QDialog& f) {
        ++ventanas;
        auto* v = dynamic_cast<SubOrdenProduccionDescripcion*>(&f);
        ASSERT_NE(v, nullptr);
        v->Chk[0]->setValue(1);
        v->Chk_Click(0);
        v->Operación(0);
    });
    EXPECT_EQ(SubOrdenProduccionDescripcion().ObservacionesOT(8), "");
    EXPECT_EQ(ventanas, 0);
    EXPECT_EQ(SubOrdenProduccionDescripcion().ObservacionesOT(7), "");
    EXPECT_EQ(ventanas, 1);
}

TEST_F(OrdenYPico, DiaDePicoYPlaca) {
    c_->Ejecutar("DELETE FROM PicoPlaca");
    // An older row of the same user must not be touched by anything below.
    c_->Ejecutar("INSERT INTO PicoPlaca (IdUsuario, Fecha, DigitoPlaca) VALUES (3, ?, 4)", {QDate(2024, 1, 5)});
    // The table was just emptied and holds one row, so the highest Id is that of the older row.
    const QString viejo = c_->Consultar("SELECT MAX(Id) FROM PicoPlaca").Campo(0).Texto();

    // A new day left with button 0 is deleted again.
    {
        // Each driver lives in its own block, so it is gone before the next one is set up.
        ConductorModal salir([](QDialog& f) { dynamic_cast<SubPicoPlaca&>(f).Operación(0); });
        // The result "0" tells the caller that no day was kept; the count of 1 is the older row
        // alone.
        EXPECT_EQ(SubPicoPlaca().Nuevo(), "0");
        EXPECT_EQ(Filas(), 1);
    }
    // A new day saved keeps its row with what was typed.
    QString nuevo;
    {
        ConductorModal grabar([](QDialog& f) {
            auto& v = dynamic_cast<SubPicoPlaca&>(f);
            v.Txt[0]->setText(Valor(QDate(2024, 2, 9)));
            v.Txt[1]->setText(Valor("7"));
            v.Operación(1);
        });
        nuevo = SubPicoPlaca().Nuevo();
    }
    EXPECT_NE(nuevo, "0");
    EXPECT_NE(nuevo, viejo);
    auto r = c_->Consultar("SELECT IdUsuario, Fecha, DigitoPlaca FROM PicoPlaca WHERE Id = ?", {nuevo});
    ASSERT_FALSE(r.Fin());
    EXPECT_EQ(r.Campo(0).Entero(), 3);
    EXPECT_EQ(r.Campo(1).Fecha(), QDate(2024, 2, 9));
    EXPECT_EQ(r.Campo(2).Entero(), 7);
    // An existing day left with button 0 keeps its row and drops the edits.
    {
        ConductorModal salir([](QDialog& f) {
            auto& v = dynamic_cast<SubPicoPlaca&>(f);
            EXPECT_EQ(v.Txt[1]->Text().Entero(), 4);
            v.Txt[1]->setText(Valor("9"));
            v.Operación(0);
        });
        SubPicoPlaca().Modificar(viejo);
    }
    // The older row and the saved day; leaving the edit with button 0 neither deleted nor added
    // one.
    EXPECT_EQ(Filas(), 2);
    EXPECT_EQ(c_->Consultar("SELECT DigitoPlaca FROM PicoPlaca WHERE Id = ?", {viejo}).Campo(0).Entero(), 4);
    EXPECT_TRUE(diálogos_->mensajes.empty());
}

// The row already there belongs to the same user. If Nuevo went on after a failed insert and took
// that row for its own, leaving with button 0 could delete it; the final count of 1 rules that
// out.
TEST_F(OrdenYPico, SiNoSePuedeInsertarNoSeTocaOtraFila) {
    c_->Ejecutar("DELETE FROM PicoPlaca");
    c_->Ejecutar("INSERT INTO PicoPlaca (IdUsuario, DigitoPlaca) VALUES (3, 4)");
    // Makes every insert into the table fail with a known text, which the test later looks for in
    // the message shown.
    c_->Ejecutar("CREATE TRIGGER NoInsertar BEFORE INSERT ON PicoPlaca BEGIN SELECT RAISE(ABORT, 'sin permiso'); END");
    int ventanas = 0;
    {
        ConductorModal salir([&](QDialog& f) {
            ++ventanas;
            dynamic_cast<SubPicoPlaca&>(f).Operación(0);
        });
        EXPECT_EQ(SubPicoPlaca().Nuevo(), "0");
    }
    // Dropped before the checks: the connection is shared by the suite, and a failing ASSERT would
    // otherwise leave the trigger in place for other tests.
    c_->Ejecutar("DROP TRIGGER NoInsertar");
    EXPECT_EQ(ventanas, 0);
    EXPECT_EQ(Filas(), 1);
    ASSERT_EQ(diálogos_->mensajes.size(), 1u);
    EXPECT_TRUE(diálogos_->mensajes[0].texto.contains("sin permiso"));
}

}  // namespace
