// The check-box array: row tops, the scroll range and scrolling, refills,
// toggles and the readers, adding and removing boxes.
#include "telarin/botones/arreglo_chk.h"

#include "lustrin/medidas.h"
#include "lustrin/xplink.h"
#include "telarin/botones/checkbox.h"
#include "telarin/desplazamiento/scrollbar.h"

#include <QTest>
#include <gtest/gtest.h>

using telarin::ArregloChk;
using plataforma::Registros;
using plataforma::Valor;

namespace {

// Numbers run on from primera, but the check state follows the row position: the odd positions are
// checked. Empresas(3, 7) gives 7 unchecked, 8 checked and 9 unchecked.
Registros Empresas(int n, int primera = 1) {
    std::vector<plataforma::Valores> filas;
    for (int i = 0; i < n; ++i)
        filas.push_back({Valor(primera + i), Valor(QStringLiteral("Empresa %1").arg(primera + i)), Valor(i % 2)});
    return Registros({"IdEmpresa", "Nombre", "SwMarcar"}, std::move(filas));
}

// The company chooser's settings on a control 3990 x 3030 twips (frame 3000 high).
struct Lista {
    // Declared before the array because it is its parent: members are built in this order, and the
    // window later deletes the array.
    QWidget ventana;
    ArregloChk* a = new ArregloChk(&ventana);
    // Settings go in through a saved property set, as a form would load them, and before the size
    // is given. Sizes are stated in twips and converted for Qt; the places read back in the tests
    // are in twips again.
    explicit Lista(int estilo = ArregloChk::Una_Columna, double top = 100) {
        lustrin::ConjuntoPropiedades p;
        p.Escribir(QStringLiteral("BackColor"), 16777215u);
        p.Escribir(QStringLiteral("DistanciaVertical"), 250.0);
        p.Escribir(QStringLiteral("ColorBanda"), 15790320u);
        p.Escribir(QStringLiteral("TopMargen"), top);
        p.Escribir(QStringLiteral("Estilo"), estilo);
        a->LeerPropiedades(p);
        a->resize(lustrin::TwipsAPíxeles(3990), lustrin::TwipsAPíxeles(3030));
        ventana.resize(400, 300);
        ventana.show();
    }
};

}  // namespace

// Rows are 470 twips apart: the 250 of DistanciaVertical plus 220 for the box. From a top margin
// of 80 the tops are 80, 550 and 1020.
TEST(ArregloChk, TopesDeFilasRangoDelScrollYDesplazamiento) {
    Lista l(ArregloChk::Una_Columna, 80);
    l.a->LlenarLista(Empresas(3));
    EXPECT_EQ(l.a->TotalRegistros(), 3);
    EXPECT_EQ(l.a->LugarCaja(0).top, 80);
    EXPECT_EQ(l.a->LugarCaja(1).top, 550);
    EXPECT_EQ(l.a->LugarCaja(2).top, 1020);
    // Fits: no bar, the panel as tall as the control.
    EXPECT_FALSE(l.a->Scroll()->isVisibleTo(&l.ventana));
    // The last of three rows ends at 1020 + 220 = 1240, well inside the control, so the panel
    // takes the control's full height of 3030. Its width is 3990 - 40, and a box leaves 120 free
    // on both sides.
    EXPECT_EQ(l.a->LugarPanel().height, 3030);
    EXPECT_EQ(l.a->LugarPanel().width, 3950);
    EXPECT_EQ(l.a->LugarCaja(1).width, 3950 - 240);
    EXPECT_EQ(l.a->LugarCaja(0).left, 120);

    // Eleven rows: the panel is 5000 high in a 3000 frame.
    l.a->LlenarLista(Empresas(11));
    // The eleventh row starts at 80 + 10 * 470 = 4780 and ends at 5000. No gap is added below the
    // last row.
    EXPECT_EQ(l.a->LugarPanel().height, 5000);
    EXPECT_TRUE(l.a->Scroll()->isVisibleTo(&l.ventana));
    EXPECT_EQ(l.a->LugarPanel().width, 3990 - 300 - 40);
    // One scroll step moves the panel 200 twips. The panel exceeds the frame by 2000, which is 10
    // steps, and one more is added. A page is the frame height in steps: 3000 / 200 = 15.
    EXPECT_EQ(l.a->Scroll()->Max(), 11);
    EXPECT_EQ(l.a->Scroll()->LargeChange(), 15);

    l.a->Scroll()->setValue(3);
    EXPECT_EQ(l.a->LugarPanel().top, -600);
    // A refill puts the panel back at the top; the bar keeps its thumb, clamped.
    l.a->LlenarLista(Empresas(7));
    EXPECT_EQ(l.a->LugarPanel().top, 0);
    // Seven rows end at 80 + 6 * 470 + 220 = 3120, which is 120 over the frame. That counts as one
    // step, plus the extra one. The thumb was at 3 and is cut to the new limit of 2.
    EXPECT_EQ(l.a->Scroll()->Max(), 2);
    EXPECT_EQ(l.a->Scroll()->Value(), 2);
}

TEST(ArregloChk, UnConjuntoVacioOCerradoDejaSoloLaPrimeraFilaIntacta) {
    Lista l;
    l.a->LlenarLista(Empresas(4));
    // Two different kinds of nothing: a set with fields but without rows, and one that has no
    // fields either. They have to give the same result.
    for (const Registros& r : {Registros({"a", "b", "c"}, {}), Registros()}) {
        // Filled again in each pass, so the second kind also starts from four rows and not from
        // what the first one left. The first row keeps its number, caption and state while the
        // others go, and reading a row that is gone gives "-1".
        l.a->LlenarLista(Empresas(4));
        l.a->LlenarLista(r);
        EXPECT_EQ(l.a->TotalRegistros(), 1);
        EXPECT_EQ(l.a->ValorIdRegistro(0), "1");
        EXPECT_EQ(l.a->ChkCampo(0)->Caption(), "Empresa 1");
        EXPECT_EQ(l.a->ValorCheck(0), "0");
        EXPECT_EQ(l.a->ValorIdRegistro(1), "-1");
    }
}

TEST(ArregloChk, MarcarUnaFilaAvisaYLosLectoresResponden) {
    Lista l;
    l.a->LlenarLista(Empresas(3, 7));
    std::vector<std::tuple<int, QString, int>> avisos;
    // The signal passes its text and value by reference, so the handler copies them into the list
    // to compare them after the click.
    QObject::connect(l.a, &ArregloChk::CambioValor,
                     [&](short i, QString& id, int& v) { avisos.emplace_back(i, id, v); });
    QTest::mouseClick(l.a->ChkCampo(2), Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_EQ(avisos.size(), 1u);
    // The notice carries the row, the row's number as text, and the state after the click: row 2
    // has number 9 and has just become checked.
    EXPECT_EQ(avisos[0], std::make_tuple(2, QString("9"), 1));
    EXPECT_EQ(l.a->ValorCheck(2), "1");
    EXPECT_EQ(l.a->RecuperarValor(2, 2), "0");  // the row set keeps the loaded state
    EXPECT_EQ(l.a->RecuperarValor(1, 1), "Empresa 8");
    EXPECT_EQ(l.a->ValorCheck(1), "1");
    EXPECT_EQ(l.a->ChkCampo(1)->Caption(), "Empresa 8");
    // One index too high and one negative, for both row and column. All give "-1", so a caller
    // cannot tell from the text which of the two was wrong.
    for (auto [fila, col] : {std::pair{3, 0}, std::pair{-1, 0}, std::pair{0, 3}, std::pair{0, -1}})
        EXPECT_EQ(l.a->RecuperarValor(static_cast<short>(fila), static_cast<short>(col)), "-1");
    EXPECT_EQ(l.a->ValorCheck(3), "-1");
    // One column: only the first row has a (hidden) title.
    EXPECT_EQ(l.a->ValorTitulo(0), "");
    EXPECT_EQ(l.a->ValorTitulo(1), "-1");
}

// With two columns the text moves from the box to a title on its left, so the box caption is
// empty. The box sits at 3950 - 350 = 3600, and the title fills the space from 120 up to it, 3480
// wide.
TEST(ArregloChk, DosColumnasTitulosALaIzquierdaYClicEnElTitulo) {
    Lista l(ArregloChk::Dos_Columna);
    l.a->LlenarLista(Empresas(3));
    EXPECT_EQ(l.a->ValorTitulo(1), "Empresa 2");
    EXPECT_EQ(l.a->ChkCampo(1)->Caption(), "");
    EXPECT_EQ(l.a->LugarCaja(1).left, 3950 - (230 + 120));
    EXPECT_EQ(l.a->LugarTitulo(1).left, 120);
    EXPECT_EQ(l.a->LugarTitulo(1).width, l.a->LugarCaja(1).left - 120);
    std::vector<std::pair<QString, QString>> clics;
    QObject::connect(l.a, &ArregloChk::ClickColumna,
                     [&](short, QString& id, QString& texto) { clics.emplace_back(id, texto); });
    // A click on the title reports the row's number and text through ClickColumna.
    QTest::mouseClick(l.a->LnkTitulo(1), Qt::LeftButton, {}, QPoint(3, 3));
    ASSERT_EQ(clics.size(), 1u);
    EXPECT_EQ(clics[0], std::make_pair(QString("2"), QString("Empresa 2")));
    // A box added later has no title, and the layout still places it.
    l.a->AgregarCheckBox(QStringLiteral("40"), QStringLiteral("Nueva"), 3);
    EXPECT_EQ(l.a->TotalRegistros(), 4);
    EXPECT_EQ(l.a->LugarCaja(3).left, 3950 - (230 + 120));
}

TEST(ArregloChk, AgregarYQuitarCajas) {
    Lista l;
    l.a->LlenarLista(Empresas(3));
    struct Paso {
        std::function<void(ArregloChk*)> hacer;
        int total;
    };
    // The steps run one after another on the same list, so each total depends on the steps before
    // it. Adding works just at the next free index and otherwise does nothing. Removing stops at
    // one row: three removals from 3 leave 1. Index 0 is the exception to the rule on used
    // indexes: it rewrites the first row and the total stays 1.
    const std::vector<Paso> pasos = {
        {[](ArregloChk* a) { a->AgregarCheckBox("9", "Nueve", 3); }, 4},
        {[](ArregloChk* a) { a->AgregarCheckBox("x", "x", 6); }, 4},   // not the next index
        {[](ArregloChk* a) { a->AgregarCheckBox("x", "x", -1); }, 4},
        {[](ArregloChk* a) { a->AgregarCheckBox("x", "x", 2); }, 4},   // in use
        {[](ArregloChk* a) { a->QuitarCheckBox(); }, 3},
        {[](ArregloChk* a) { a->QuitarCheckBox(); a->QuitarCheckBox(); a->QuitarCheckBox(); }, 1},
        {[](ArregloChk* a) { a->AgregarCheckBox("0", "Primera", 0); }, 1},
    };
    for (const Paso& p : pasos) {
        p.hacer(l.a);
        EXPECT_EQ(l.a->TotalRegistros(), p.total);
    }
    EXPECT_EQ(l.a->ValorIdRegistro(0), "0");
    EXPECT_EQ(l.a->ChkCampo(0)->Caption(), "Primera");
    EXPECT_EQ(l.a->LugarCaja(0).top, 100);
}

TEST(ArregloChk, CamposNulosSeSaltanYElLlenadoSigue) {
    Lista l;
    // One normal row, one of nulls and one whose state is not a number. The last two must not stop
    // the filling or shift the rows after them.
    std::vector<plataforma::Valores> filas = {{Valor(1), Valor("Uno"), Valor(1)},
                                              {Valor::Nulo(), Valor::Nulo(), Valor::Nulo()},
                                              {Valor(3), Valor("Tres"), Valor("x")}};
    l.a->LlenarLista(Registros({"a", "b", "c"}, filas));
    EXPECT_EQ(l.a->TotalRegistros(), 3);
    EXPECT_EQ(l.a->ValorIdRegistro(1), "");
    EXPECT_EQ(l.a->ChkCampo(1)->Caption(), "");
    // "x" cannot be read as a state, so the box stays unchecked while the rest of its row is
    // loaded.
    EXPECT_EQ(l.a->ValorCheck(2), "0");
    EXPECT_EQ(l.a->ValorIdRegistro(2), "3");
    // The row set and the box answer differently for a null: RecuperarValor gives "-1", while
    // ValorIdRegistro gave an empty text for the same field.
    EXPECT_EQ(l.a->RecuperarValor(1, 0), "-1");
}

TEST(ArregloChk, PropiedadesGuardadas) {
    ArregloChk a;
    // An empty set loads the defaults, and both colours then hold the system window reference.
    a.LeerPropiedades({});
    EXPECT_EQ(a.TopMargen(), 100);
    EXPECT_EQ(a.BackColor(), lustrin::SistemaVentana);
    EXPECT_EQ(a.ColorBanda(), lustrin::SistemaVentana);
    a.setColorBanda(15790320);
    a.setAlineación(1);
    // The first box exists before any list is loaded, and a change of alignment reaches it at
    // once.
    EXPECT_EQ(a.ChkCampo(0)->Align(), 1);
    lustrin::ConjuntoPropiedades p;
    a.EscribirPropiedades(p);
    // Values still at their default, such as TopMargen, are written too. The comparison also fixes
    // the order of the entries.
    EXPECT_EQ(p.Nombres(), (QStringList{"Alineación", "BackColor", "TopMargen", "DistanciaVertical", "ColorBanda",
                                        "Estilo"}));
    EXPECT_EQ(p.Leer(QStringLiteral("ColorBanda")).toUInt(), 15790320u);
}
