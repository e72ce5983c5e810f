// The grid tool strip: the company in force from the user's rights (failing
// closed), the selector handing on the company's id, and the tool buttons.
#include "barras_ayudas_prueba.h"
#include "menu_base_prueba.h"
#include "telarin/barras/selector_empresa.h"
#include "telarin/barras/submenu.h"
#include "telarin/botones/boton2014.h"

#include <QSignalSpy>

using namespace telarin;
using namespace pruebas_barras;

namespace {

// Every test runs on the menu database of the base fixture and builds its own strip. The session's
// user id has to be set before OrganizarControles, which works out the company in force from it.
class FranjaHerramientas : public ConBaseMenú {
protected:
    void Usuario(const char* id) { Sesión().IdUsuarioSesión = QString::fromUtf8(id); }
};

TEST_P(FranjaHerramientas, LaEmpresaEnVigorSegúnLosDerechos) {
    struct Caso {
        const char* usuario;
        int empresa;
        bool selector;
        const char* título;
    };
    // User 1 may see all the companies, shown as "*" with the selector; user 2 is tied to company
    // 3 and gets no selector. The last id contains quotes and must be matched as plain text,
    // finding no user.
    const Caso casos[] = {
        {"1", TodasLasEmpresas, true, "*"},
        {"2", 3, false, "Tres"},
        // No row for the user, or no company in it: no company at all.
        {"3", EmpresaSinAcceso, false, ""},
        {"4", EmpresaSinAcceso, false, ""},
        {"x' OR '1'='1", EmpresaSinAcceso, false, ""},
    };
    for (const Caso& c : casos) {
        Usuario(c.usuario);
        SubMenu franja;
        franja.OrganizarControles(1);
        EXPECT_EQ(franja.IdEmpresaContable(), c.empresa) << c.usuario;
        EXPECT_EQ(franja.SelectorVisible(), c.selector) << c.usuario;
        EXPECT_EQ(franja.Empresas()->Caption(), QString::fromUtf8(c.título)) << c.usuario;
        // Without the company filter every company is in force, whoever the user.
        franja.OrganizarControles(0);
        EXPECT_EQ(franja.IdEmpresaContable(), TodasLasEmpresas);
        EXPECT_FALSE(franja.SelectorVisible());
    }
}

TEST_P(FranjaHerramientas, ConDosEmpresasNoHaySelector) {
    c_->Ejecutar(QStringLiteral("DELETE FROM EmpresasContables WHERE IdEmpresa = 3"));
    // The strip takes the companies from the cache, so the cache is loaded again after the row is
    // deleted. With two companies left the selector stays hidden and all of them are in force.
    CargarEmpresasContables();
    SubMenu franja;
    franja.OrganizarControles(1);
    EXPECT_FALSE(franja.SelectorVisible());
    EXPECT_EQ(franja.IdEmpresaContable(), TodasLasEmpresas);
}

TEST_P(FranjaHerramientas, ElSelectorEntregaElIdDeLaEmpresa) {
    SubMenu franja;
    franja.OrganizarControles(1);
    // The spy starts after the strip is set up, so it counts only what the choices emit: one
    // signal each.
    QSignalSpy filtro(&franja, &SubMenu::ActualizarFiltro);
    // The list holds every company of the cache, by id.
    ASSERT_TRUE(franja.Empresas()->Elegir(QStringLiteral("2")));
    EXPECT_EQ(franja.IdEmpresaContable(), 2);
    EXPECT_EQ(franja.Empresas()->Caption(), QStringLiteral("Dos"));
    EXPECT_EQ(filtro.count(), 1);
    ASSERT_TRUE(franja.Empresas()->Elegir(QStringLiteral("*")));
    EXPECT_EQ(franja.IdEmpresaContable(), TodasLasEmpresas);
    EXPECT_EQ(filtro.count(), 2);
}

TEST_P(FranjaHerramientas, UnaEmpresaQueYaNoExisteEsUnError) {
    SubMenu franja;
    franja.OrganizarControles(1);
    franja.Empresas()->Elegir(QStringLiteral("1"));
    // Here the cache is not loaded again, so the list still offers company 2. Choosing it must
    // show the message, keep company 1 in force and emit no filter change.
    c_->Ejecutar(QStringLiteral("DELETE FROM EmpresasContables WHERE IdEmpresa = 2"));
    QSignalSpy filtro(&franja, &SubMenu::ActualizarFiltro);
    franja.Empresas()->Elegir(QStringLiteral("2"));
    EXPECT_EQ(franja.IdEmpresaContable(), 1);
    EXPECT_EQ(filtro.count(), 0);
    EXPECT_TRUE(diálogos_->Mostró(QStringLiteral("La empresa elegida no se encuentra")));
}

// The first field presses or releases button 6 and the second acts on button 7, which starts
// disabled. A missing second field leaves button 7 as it was, and "True" counts as pressed just
// like "1".
TEST_P(FranjaHerramientas, EstadosYClicsDeLosBotones) {
    SubMenu franja;
    EXPECT_FALSE(franja.CmdOperación(7)->Enabled());
    franja.EstadoBotones(QStringLiteral("1|1"));
    EXPECT_TRUE(franja.CmdOperación(6)->Value());
    EXPECT_TRUE(franja.CmdOperación(7)->Enabled());
    franja.EstadoBotones(QStringLiteral("0"));
    EXPECT_FALSE(franja.CmdOperación(6)->Value());
    EXPECT_TRUE(franja.CmdOperación(7)->Enabled());
    franja.EstadoBotones(QStringLiteral("True|x"));
    EXPECT_TRUE(franja.CmdOperación(6)->Value());
    EXPECT_TRUE(franja.CmdOperación(7)->Enabled());
    franja.show();
    QSignalSpy clic(&franja, &SubMenu::Click);
    Clic(franja.CmdOperación(9));
    ASSERT_EQ(clic.count(), 1);
    EXPECT_EQ(clic[0][0].toInt(), 9);
}

// GoogleTest runs TEST_P cases only for the parameters they are instantiated with, so without this
// line none of the tests above would run.
MENU_EN_AMBOS_MOTORES(FranjaHerramientas);

}  // namespace
