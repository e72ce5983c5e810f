// The two property pages: the button page writes each edit straight into the
// bar; the strip's list page works on a copy and writes it when applied.
#include "barras_ayudas_prueba.h"
#include "nucleo_sesion_prueba.h"
#include "telarin/barras/botones_editables.h"
#include "telarin/barras/conf_prop_menu.h"
#include "telarin/barras/menu_superior.h"
#include "telarin/barras/prop_toolbar.h"
#include "telarin/botones/boton2014.h"
#include "telarin/botones/checkbox.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <gtest/gtest.h>
#include <vector>

using namespace telarin;
using namespace pruebas_barras;

namespace {

// A bar that records what the page asks of it.
class BarraGrabada : public BotonesEditables {
public:
    // One call to CambiarPropiedad, with its values in the order they arrive: flag, help text,
    // caption.
    struct Cambio {
        int índice;
        QString bandera, ayuda, título;
    };
    struct Botón {
        QString bandera, ayuda, título;
    };
    // The tests fill this list by hand. Nothing the page asks for changes it, so the page reads
    // the same buttons after a write, an addition or a deletion.
    std::vector<Botón> botones;
    std::vector<Cambio> cambios;
    int agregados = 0, borrados = 0;

    int NBotones() const override { return int(botones.size()); }
    QImage BotonIconPicture(int) const override { return {}; }
    // Id 0 is the flag, 1 the help text, and any other id gives the caption. An index outside the
    // list throws from at().
    QString DevolverPropiedad(int i, int id) const override {
        const auto& b = botones.at(std::size_t(i));
        return id == 0 ? b.bandera : id == 1 ? b.ayuda : b.título;
    }
    // Only logs the request, so a test can check how many writes were made, in which order and
    // with which values.
    void CambiarPropiedad(int i, const QString& v1, const QString& v2, const QString& v3) override {
        cambios.push_back({i, v1, v2, v3});
    }
    void AgregarBoton() override { ++agregados; }
    void BorrarBoton() override { ++borrados; }
};

// The bar is filled before the page is given it, since the page reads the buttons in
// MostrarControl. The page works on a pointer to barra_, so barra_ is declared first and outlives
// it. The third button has flag 1 and is the only hidden one.
class PáginaBotones : public ::testing::Test {
protected:
    void SetUp() override {
        barra_.botones = {{"0", "Cerrar", "X"}, {"0", "Grabar", "G"}, {"1", "Borrar", "B"}};
        página_.MostrarControl(&barra_);
    }
    pruebas::SesiónLimpia sesión_;
    BarraGrabada barra_;
    PropToolBar página_;
};

TEST_F(PáginaBotones, MuestraLosBotonesDeLaBarra) {
    ASSERT_EQ(página_.CantidadEntradas(), 3);
    EXPECT_EQ(página_.Entrada(2)->Caption(), QStringLiteral("B"));
    // No entry has been chosen yet: showing a bar selects its first entry and fills the fields
    // from it.
    EXPECT_EQ(página_.TxtCaption()->text(), QStringLiteral("X"));
    EXPECT_EQ(página_.TxtTítulo()->toPlainText(), QStringLiteral("Cerrar"));
    // "Mostrar boton" is ticked for a flag that shows the button.
    EXPECT_EQ(página_.ChkVisible()->Value(), CheckBox::Checked);
    página_.ElegirEntrada(2);
    EXPECT_EQ(página_.ChkVisible()->Value(), CheckBox::Unchecked);
}

TEST_F(PáginaBotones, ElegirSinCambiosNoEscribe) {
    página_.ElegirEntrada(0);
    página_.ElegirEntrada(1);
    página_.ElegirEntrada(0);
    EXPECT_TRUE(barra_.cambios.empty());
}

// The typed caption appears on the entry at once, but the bar gets it only when another entry is
// chosen. The write must carry the index of the entry being left, 2, and not that of the new one,
// 0. The flag and the help text go with it unchanged.
TEST_F(PáginaBotones, UnTítuloEditadoSeEscribeAlElegirOtraEntrada) {
    página_.ElegirEntrada(2);
    página_.TxtCaption()->setText(QStringLiteral("Borrar línea"));
    EXPECT_EQ(página_.Entrada(2)->Caption(), QStringLiteral("Borrar línea"));
    página_.ElegirEntrada(0);
    ASSERT_EQ(barra_.cambios.size(), 1u);
    const auto& c = barra_.cambios[0];
    EXPECT_EQ(c.índice, 2);
    EXPECT_EQ(c.bandera, QStringLiteral("1"));
    EXPECT_EQ(c.ayuda, QStringLiteral("Borrar"));
    EXPECT_EQ(c.título, QStringLiteral("Borrar línea"));
}

TEST_F(PáginaBotones, LaCasillaEscribeLaBanderaConLaAyudaGuardada) {
    página_.ElegirEntrada(1);
    // This text is typed but not stored, to prove that the check box does not take it along with
    // the flag.
    página_.TxtTítulo()->setPlainText(QStringLiteral("sin guardar"));
    página_.ChkVisible()->setValue(CheckBox::Unchecked);
    // The box is set from code, so the click handler is called by hand. Both steps together must
    // give exactly one write.
    página_.ClicMostrarBotón();
    ASSERT_EQ(barra_.cambios.size(), 1u);
    // Clear hides the button: flag 1; the help text is the one the entry holds.
    EXPECT_EQ(barra_.cambios[0].bandera, QStringLiteral("1"));
    EXPECT_EQ(barra_.cambios[0].ayuda, QStringLiteral("Grabar"));
    página_.ChkVisible()->setValue(CheckBox::Checked);
    página_.ClicMostrarBotón();
    EXPECT_EQ(barra_.cambios[1].bandera, QStringLiteral("0"));
}

TEST_F(PáginaBotones, AgregarYBorrarVanALaBarra) {
    página_.ElegirEntrada(2);
    página_.Agregar();
    página_.Borrar();
    EXPECT_EQ(barra_.agregados, 1);
    EXPECT_EQ(barra_.borrados, 1);
    // The third entry was selected before; after the two operations the selection is back on the
    // first.
    EXPECT_EQ(página_.ÍndiceSeleccionado(), 0);
}

TEST_F(PáginaBotones, UnaBarraSinBotonesNoMuestraEntradas) {
    BarraGrabada vacía;
    PropToolBar página;
    página.MostrarControl(&vacía);
    // Entry 0 exists even for an empty bar, but hidden. The page is never shown, so isVisible()
    // would be false in any case; isVisibleTo asks whether the entry would show along with its
    // page.
    EXPECT_FALSE(página.Entrada(0)->isVisibleTo(&página));
    // Choosing an entry the bar has no button for must not write anything.
    página.ElegirEntrada(1);
    EXPECT_TRUE(vacía.cambios.empty());
}

// The strip gets its list before the page is shown it, because the page takes its working copy at
// that moment. franja_ is declared first so that it outlives the page that points to it.
class PáginaLista : public ::testing::Test {
protected:
    void Mostrar(const QString& lista) {
        franja_.setPropiedadesBotones(lista);
        página_.MostrarControl(&franja_);
    }
    // Types a count and then calls the handler for leaving the field, which is the step that
    // applies the count to the working copy.
    void Cantidad(int n) {
        página_.TxtCantidadBotones()->setText(QString::number(n));
        página_.SalirCantidad();
    }
    pruebas::SesiónLimpia sesión_;
    MenuSuperior franja_;
    ConfPropMenu página_;
};

// The width 50 is raised to 1200 as soon as the list is read. A larger count adds records with an
// empty caption and width 1200 at the end; a smaller one cuts records from the end. Only Aplicar
// writes the result to the strip.
TEST_F(PáginaLista, NormalizaLosAnchosYCambiaLaCantidad) {
    Mostrar(QStringLiteral("Datos|1800;Diseño|50;"));
    EXPECT_EQ(página_.CantidadEntradas(), 2);
    EXPECT_EQ(página_.CopiaTrabajo(), QStringLiteral("Datos|1800;Diseño|1200;"));
    Cantidad(3);
    EXPECT_EQ(página_.CopiaTrabajo(), QStringLiteral("Datos|1800;Diseño|1200;|1200;"));
    EXPECT_TRUE(página_.Cambiada());
    Cantidad(1);
    EXPECT_EQ(página_.CopiaTrabajo(), QStringLiteral("Datos|1800;"));
    página_.Aplicar();
    EXPECT_EQ(franja_.PropiedadesBotones(), QStringLiteral("Datos|1800;"));
}

// Starting from an empty list, new records are named by their position from 0, while those added
// to a list with records get an empty caption.
TEST_F(PáginaLista, UnaListaVacíaNombraLosBotones) {
    Mostrar(QString());
    Cantidad(3);
    EXPECT_EQ(página_.CopiaTrabajo(), QStringLiteral("Boton 0|1200;Boton 1|1200;Boton 2|1200;"));
    EXPECT_EQ(página_.Entrada(2)->Caption(), QStringLiteral("Boton 2"));
}

TEST_F(PáginaLista, TítuloAlSalirYAnchoAlElegirOtraEntrada) {
    Mostrar(QStringLiteral("A|1000;B|1000;"));
    página_.TxtTítulo()->setText(QStringLiteral("Inicio"));
    página_.SalirTítulo();
    EXPECT_EQ(página_.CopiaTrabajo(), QStringLiteral("Inicio|1000;B|1000;"));
    // The caption is stored on leaving its field, but the width waits until another entry is
    // chosen. It then goes to the entry being left: 2500 ends up in the first record, not in the
    // second.
    página_.TxtAncho()->setText(QStringLiteral("2500"));
    EXPECT_EQ(página_.CopiaTrabajo(), QStringLiteral("Inicio|1000;B|1000;"));
    página_.ElegirEntrada(1);
    EXPECT_EQ(página_.CopiaTrabajo(), QStringLiteral("Inicio|2500;B|1000;"));
    EXPECT_EQ(página_.TxtTítulo()->text(), QStringLiteral("B"));
    // Nothing reaches the strip before the page is applied.
    EXPECT_EQ(franja_.PropiedadesBotones(), QStringLiteral("A|1000;B|1000;"));
}

}  // namespace
