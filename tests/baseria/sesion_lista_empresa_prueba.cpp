// The company list of the login: what it loads from the setting, adding and
// removing names, and storing only through button 0.
#include "baseria/formularios/modal.h"
#include "baseria/sesion/ajustes_ingreso.h"
#include "baseria/sesion/sub_lista_empresa.h"
#include "comun/variables.h"
#include "plataforma/configuracion.h"
#include "plataforma/dialogos.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace baseria;

namespace {

// Names typed into SubListaEmpresa are checked on their way to the "EmpresasConexion" setting and
// back. A test stores a text, lets Cargar() split it into the list, and works the window through
// Operación: 1 adds, 2 removes, 0 stores. Questions and name prompts are answered from queues in
// diálogos_, which must be filled before the operation that uses them. The application name and
// the settings folder are process-wide, so SetUp sets them before any setting is touched and
// TearDown resets them.
class ListaEmpresaPrueba : public ::testing::Test {
protected:
    void SetUp() override {
        plataforma::FijarCarpetaConfiguración(config_.path());
        comun::VariablesBaseria().NombreAplicación = "  PruebaLista ";  // stored under the trimmed name
    }
    void TearDown() override {
        comun::VariablesBaseria() = {};
        plataforma::FijarCarpetaConfiguración(QString());
    }
    static QStringList Entradas(const SubListaEmpresa& v) {
        QStringList r;
        for (int i = 0; i < v.Lst->count(); ++i) r << v.Lst->item(i)->text();
        return r;
    }
    // Reads with the trimmed name written out, so it also proves that the spaces around the name
    // in SetUp do not reach the settings. "<falta>" tells a list never stored from one stored
    // empty.
    static QString Guardada() {
        return plataforma::LeerAjuste("PruebaLista", "Variables", "EmpresasConexion", "<falta>");
    }
    QTemporaryDir config_;
    plataforma::DiálogosDePrueba diálogos_;
};

TEST_F(ListaEmpresaPrueba, CargaSoloLosNombresSeguidosDeBarra) {
    for (const auto& [texto, esperadas] : std::vector<std::pair<QString, QStringList>>{
             {"uno.db|dos.db|", {"uno.db", "dos.db"}},
             {"uno.db|dos.db", {"uno.db"}},
             {"", {}},
         }) {
        SCOPED_TRACE(texto.toStdString());
        GuardarVariable("EmpresasConexion", texto);
        SubListaEmpresa v;
        v.Cargar();
        EXPECT_EQ(Entradas(v), esperadas);
    }
}

// Any name comes back whole after it was stored, "|" and "\" included; lists
// written before those were escaped read as they did.
TEST_F(ListaEmpresaPrueba, CualquierNombreVuelveEntero) {
    // The hard cases for a list separated by bars: a bar inside a name, a backslash in the middle,
    // one at the end just before the closing bar, bars alone, and a backslash followed by a bar.
    const QStringList nombres = {"Pan | Café", "a\\b", "fin\\", "|||", "\\|x", "normal.db"};
    SubListaEmpresa v;
    v.Cargar();
    // Each Operación(1) takes the next name from this queue, so the calls must match the names in
    // number and order.
    diálogos_->entradas.assign(nombres.begin(), nombres.end());
    for (int i = 0; i < nombres.size(); ++i) v.Operación(1);
    ASSERT_EQ(Entradas(v), nombres);
    v.Operación(0);
    SubListaEmpresa otra;
    otra.Cargar();
    EXPECT_EQ(Entradas(otra), nombres);
    EXPECT_EQ(LeerListaEmpresas(), nombres);
    // A backslash before an ordinary letter, as in "C:\datos", is kept as it stands.
    GuardarVariable("EmpresasConexion", "C:\\datos|uno.db|");
    EXPECT_EQ(LeerListaEmpresas(), QStringList({"C:\\datos", "uno.db"}));
}

TEST_F(ListaEmpresaPrueba, AgregarBorrarYGuardar) {
    GuardarVariable("EmpresasConexion", "Uno.db|");
    SubListaEmpresa v;
    v.Cargar();
    // Of the four answers only "Dos.db" gets in. "uno.DB" repeats "Uno.db" apart from case and
    // gives the single message; "ab" is dropped silently, and nullopt stands for a cancelled
    // prompt.
    diálogos_->entradas = {QStringLiteral("uno.DB"), QStringLiteral("ab"), std::nullopt, QStringLiteral("Dos.db")};
    for (int i = 0; i < 4; ++i) v.Operación(1);
    EXPECT_EQ(Entradas(v), QStringList({"Uno.db", "Dos.db"}));
    ASSERT_EQ(diálogos_->mensajes.size(), 1u);
    EXPECT_EQ(diálogos_->mensajes[0].texto, "El nombre ya existe en la lista");
    EXPECT_EQ(diálogos_->mensajes[0].estilo, plataforma::Información);
    EXPECT_EQ(diálogos_->preguntas.front(), "Ingrese la nueva empresa");
    EXPECT_EQ(Guardada(), "Uno.db|");  // nothing stored before button 0

    // Deleting asks first; "No" keeps the entry, no selection removes nothing.
    diálogos_->respuestas = {plataforma::No, plataforma::Sí, plataforma::Sí};
    // The first answer keeps "Uno.db" and the second removes it. The third is also a yes, so the
    // last removal cannot be stopped by a "No": the entry stays because nothing is selected.
    v.Lst->setCurrentRow(0);
    v.Operación(2);
    EXPECT_EQ(Entradas(v).size(), 2);
    v.Operación(2);
    EXPECT_EQ(Entradas(v), QStringList({"Dos.db"}));
    v.Lst->clearSelection();
    v.Operación(2);
    EXPECT_EQ(Entradas(v), QStringList({"Dos.db"}));

    v.Operación(0);
    EXPECT_EQ(Guardada(), "Dos.db|");
    // An emptied list stores an empty text.
    SubListaEmpresa vacía;
    vacía.Cargar();
    diálogos_->respuestas = {plataforma::Sí};
    vacía.Lst->setCurrentRow(0);
    vacía.Operación(2);
    vacía.Operación(0);
    // The key is written with an empty text, not left at its earlier "Dos.db|".
    EXPECT_EQ(Guardada(), "");
}

TEST_F(ListaEmpresaPrueba, VerListaAbreLaVentanaCargada) {
    GuardarVariable("EmpresasConexion", "a.db|b.db|");
    QStringList vistas;
    // Must exist before VerLista, which opens the window modally. The entries are copied inside
    // the callback, while the window is still there.
    ConductorModal conductor([&](QDialog& f) {
        auto* v = dynamic_cast<SubListaEmpresa*>(&f);
        ASSERT_NE(v, nullptr);
        vistas = Entradas(*v);
        v->Operación(0);
    });
    SubListaEmpresa::VerLista();
    EXPECT_EQ(vistas, QStringList({"a.db", "b.db"}));
    EXPECT_EQ(Guardada(), "a.db|b.db|");
}

}  // namespace
