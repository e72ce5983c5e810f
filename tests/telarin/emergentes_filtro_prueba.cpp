// The column filter pop-up and its operator list: what each kind shows when
// it opens and what it answers for each way of closing.
#include "basedatos/basedatos.h"
#include "nucleo_sesion_prueba.h"
#include "plataforma/dialogos.h"
#include "soporte/bases_prueba.h"
#include "telarin/botones/boton2014.h"
#include "telarin/emergentes/filtro_titulos_columnas.h"
#include "telarin/emergentes/lst_filtros.h"
#include "telarin/emergentes/servicio_emergentes.h"

#include <QApplication>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using telarin::FiltroTítulosColumnas;

// Hidden rows would be counted too, so a match on this list means the other rows were taken out,
// not just hidden.
QStringList Elementos(const QListWidget* lista) {
    QStringList r;
    for (int i = 0; i < lista->count(); ++i) r << lista->item(i)->text();
    return r;
}

void Activar(QWidget& w) {
    w.show();
    w.activateWindow();
    QApplication::setActiveWindow(&w);
    EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
}

// The filter window is one shared instance that outlives each test, so TearDown hides it even
// after a failed check. Messages are collected in diálogos_, where a test can count them.
class FiltroPrueba : public ::testing::Test {
protected:
    // Opens the window without a modal loop, so the test goes on while it is open. caracteres is
    // the length the typed text must exceed before the column's values are looked up.
    FiltroTítulosColumnas& Abrir(const QString& datos, int caracteres = 1) {
        FiltroTítulosColumnas& f = FiltroTítulosColumnas::Instancia();
        f.Preparar(100, 100, datos, caracteres);
        Activar(f);
        f.Texto(0)->setFocus();
        QCoreApplication::processEvents();
        return f;
    }
    void TearDown() override { FiltroTítulosColumnas::Instancia().hide(); }
    pruebas::SesiónLimpia sesión_;
    plataforma::DiálogosDePrueba diálogos_;
};

// The first field of the data is the kind and the last the filter in force. A filter that starts
// with >< turns kind 1 into kind 4, and 10/20 goes to the two boxes. In >=150 the longer operator
// has to win over >, or the box would start with an equals sign. A * means no filter and opens as
// = with an empty box.
TEST_F(FiltroPrueba, ComparaciónAbreConSuOperadorYDevuelveOperadorYValor) {
    struct {
        const char* actual;
        int tipo;
        const char* operador;
        const char* valor0;
        const char* valor1;
        const char* respuesta;  // after Enter in the last box
    } casos[] = {
        {">=150", 1, ">=", "150", "", ">=150"},
        {"=5", 1, "=", "5", "", "=5"},
        {"<>7", 1, "<>", "7", "", "<>7"},
        {"></10/20", 4, ">", "10", "20", "></10/20"},
        {"*", 1, "=", "", "", ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.actual);
        FiltroTítulosColumnas& f = Abrir(QStringLiteral("1|1500|Total|Ventas|0|%1").arg(QLatin1String(c.actual)));
        EXPECT_EQ(f.TipoFiltro(), c.tipo);
        EXPECT_EQ(f.BotónOperador()->Caption(), QString::fromLatin1(c.operador));
        EXPECT_EQ(f.Texto(0)->text(), QString::fromLatin1(c.valor0));
        if (c.tipo == 4) {
            EXPECT_EQ(f.Texto(1)->text(), QString::fromLatin1(c.valor1));
            EXPECT_TRUE(f.Texto(1)->isVisible());
            QTest::keyClick(f.Texto(1), Qt::Key_Return);
        } else {
            QTest::keyClick(f.Texto(0), Qt::Key_Return);
        }
        EXPECT_FALSE(f.Abierta());
        EXPECT_EQ(f.Resultado(), QString::fromLatin1(c.respuesta));
    }
}

// A comparison's value is a number, an amount or a date: digits, the decimal
// and grouping marks, a sign and slashes; nothing else is typed.
TEST_F(FiltroPrueba, ComparaciónAdmiteNúmerosYFechasYNoSeCierraSola) {
    QPoint cursor(-50, -50);
    // The source reads the local variable by reference, so it is reset at the end of the test,
    // before cursor goes away.
    telarin::FijarFuenteCursor([&] { return cursor; });
    FiltroTítulosColumnas& f = Abrir(QStringLiteral("1|1500|Total|Ventas|0|*"));
    QTest::keyClicks(f.Texto(0), QStringLiteral("1a2'%;3"));
    EXPECT_EQ(f.Texto(0)->text(), QStringLiteral("123"));
    QTest::keyClicks(f.Texto(0), QStringLiteral(".450,5x"));
    EXPECT_EQ(f.Texto(0)->text(), QStringLiteral("123.450,5"));
    f.Texto(0)->clear();
    QTest::keyClicks(f.Texto(0), QStringLiteral("-14/03/2026 "));
    EXPECT_EQ(f.Texto(0)->text(), QStringLiteral("-14/03/2026"));
    f.IniciarVigilancia();
    // A window of kind 2 closes once the pointer has been away for 12 ticks; kind 1 is still open
    // after 15.
    for (int i = 0; i < 15; ++i) f.TickVigilancia();
    EXPECT_TRUE(f.Abierta());
    telarin::FijarFuenteCursor({});
}

TEST_F(FiltroPrueba, ElOperadorEntrePasaARango) {
    telarin::EmergentesDePrueba emergentes;
    // The operators answered to the two clicks below, in that order, without opening the real
    // operator list.
    emergentes->respuestas = {QStringLiteral("><"), QStringLiteral("<=")};
    FiltroTítulosColumnas& f = Abrir(QStringLiteral("1|1500|Total|Ventas|0|*"));
    QTest::mouseClick(f.BotónOperador(), Qt::LeftButton);
    ASSERT_EQ(emergentes->llamadas.size(), 1u);
    EXPECT_EQ(emergentes->llamadas[0].datos, QStringLiteral("="));
    EXPECT_EQ(f.TipoFiltro(), 4);
    EXPECT_EQ(f.BotónOperador()->Caption(), QStringLiteral(">"));
    EXPECT_TRUE(f.EtiquetaSuperior()->isVisible());
    // A range with a bound missing is refused.
    QTest::keyClicks(f.Texto(0), QStringLiteral("10"));
    QTest::keyClick(f.Texto(1), Qt::Key_Return);
    // Enter with the second box empty closes the window with an empty answer and one message; it
    // does not stay open to be completed.
    EXPECT_FALSE(f.Abierta());
    EXPECT_EQ(f.Resultado(), QString());
    ASSERT_EQ(diálogos_->mensajes.size(), 1u);
    EXPECT_EQ(diálogos_->mensajes[0].texto, QStringLiteral("El filtro no es valido debe de tener los dos valor"));
    EXPECT_EQ(diálogos_->mensajes[0].título, QStringLiteral("Filtrar "));
    // Back from a range to a plain comparison.
    FiltroTítulosColumnas& g = Abrir(QStringLiteral("1|1500|Total|Ventas|0|></1/2"));
    QTest::mouseClick(g.BotónOperador(), Qt::LeftButton);
    EXPECT_EQ(g.TipoFiltro(), 1);
    EXPECT_FALSE(g.Texto(1)->isVisible());
    QTest::keyClick(g.Texto(0), Qt::Key_Return);
    // Going back to one value keeps the first bound and drops the 2.
    EXPECT_EQ(g.Resultado(), QStringLiteral("<=1"));
}

// Filling 1 lists * and 31 days, 2 lists * and 12 months, 3 lists * and 21 years starting ten
// years back. A current value outside the list, such as 45 among the days, selects *.
TEST_F(FiltroPrueba, ListasFijasConElValorActualElegido) {
    const QString año = QString::number(QDate::currentDate().year());
    struct {
        int llenado;
        const char* actual;
        int elementos;
        const char* elegido;
    } casos[] = {
        {1, "07", 32, "07"}, {1, "45", 32, "*"}, {2, "12", 13, "12"}, {3, "", 22, "*"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.actual);
        FiltroTítulosColumnas& f =
            Abrir(QStringLiteral("3|1500|Dia|Ventas|%1|%2").arg(c.llenado).arg(QLatin1String(c.actual)));
        EXPECT_EQ(f.Lista()->count(), c.elementos);
        EXPECT_EQ(f.Lista()->item(0)->text(), QStringLiteral("*"));
        ASSERT_TRUE(f.Lista()->currentItem());
        EXPECT_EQ(f.Lista()->currentItem()->text(), QString::fromLatin1(c.elegido));
        f.hide();
    }
    FiltroTítulosColumnas& f = Abrir(QStringLiteral("3|1500|Año|Ventas|3|") + año);
    EXPECT_EQ(f.Lista()->currentItem()->text(), año);
    EXPECT_EQ(f.Lista()->item(1)->text(), QString::number(QDate::currentDate().year() - 10));
    // Leaving the box that holds a value answers that value, whatever the list shows.
    QTest::keyClick(f.Texto(0), Qt::Key_Tab);
    EXPECT_FALSE(f.Abierta());
    EXPECT_EQ(f.Resultado(), año);
}

TEST_F(FiltroPrueba, EmpresasDeLaCachéYClicEnLaLista) {
    // Each record ends in a semicolon and its second field is the name that gets listed.
    telarin::Sesión().DatosEmpresas = QStringLiteral("0|Principal|x;1|Sucursal|y;");
    FiltroTítulosColumnas& f = Abrir(QStringLiteral("3|1500|Empresa|Ventas|9|*"));
    EXPECT_EQ(Elementos(f.Lista()), (QStringList{QStringLiteral("*"), QStringLiteral("Principal"),
                                                 QStringLiteral("Sucursal")}));
    // Opened with *, this list starts with no row selected, although * is its first row.
    EXPECT_EQ(f.Lista()->currentRow(), -1);
    // The rectangle is in the coordinates of the viewport, so the clicks go there and not to the
    // list itself.
    const QRect r = f.Lista()->visualItemRect(f.Lista()->item(2));
    QTest::mouseClick(f.Lista()->viewport(), Qt::LeftButton, {}, r.center());
    QCoreApplication::processEvents();
    QTest::mouseClick(f.Lista()->viewport(), Qt::LeftButton, {}, r.center());
    QCoreApplication::processEvents();
    EXPECT_FALSE(f.Abierta());
    EXPECT_EQ(f.Resultado(), QStringLiteral("Sucursal"));
}

// Three ways out give two answers. Escape answers an empty text even though Cali was set, while
// the closing image and the pointer's absence answer the value the window was opened with. The
// absence takes 12 ticks: still open after 11, closed on the next.
TEST_F(FiltroPrueba, EscapeVacíaYCierreDejaElValor) {
    FiltroTítulosColumnas& f = Abrir(QStringLiteral("2|1500|Ciudad|Ventas|0|Cali"));
    QTest::keyClick(f.Texto(0), Qt::Key_Escape);
    EXPECT_EQ(f.Resultado(), QString());
    FiltroTítulosColumnas& g = Abrir(QStringLiteral("3|1500|Dia|Ventas|1|07"));
    QTest::mouseClick(g.ImagenCerrar(), Qt::LeftButton);
    EXPECT_FALSE(g.Abierta());
    EXPECT_EQ(g.Resultado(), QStringLiteral("07"));
    QPoint cursor(-50, -50);
    telarin::FijarFuenteCursor([&] { return cursor; });
    FiltroTítulosColumnas& h = Abrir(QStringLiteral("2|1500|Ciudad|Ventas|0|Cali"));
    h.IniciarVigilancia();
    for (int i = 0; i < 11; ++i) h.TickVigilancia();
    EXPECT_TRUE(h.Abierta());
    h.TickVigilancia();
    EXPECT_FALSE(h.Abierta());
    EXPECT_EQ(h.Resultado(), QStringLiteral("Cali"));
    telarin::FijarFuenteCursor({});
}

class FiltroValoresPrueba : public FiltroPrueba, public ::testing::WithParamInterface<pruebas::MotorPrueba> {};

// One letter does not exceed the minimum of 1, so b asks nothing and bo asks once. Going back to b
// and typing a gives ba, a new start, and with it a second query.
TEST_P(FiltroValoresPrueba, SeLeenUnaVezYSeFiltranEnMemoria) {
    basedatos::RegistrarProcedimientosYFunciones();
    auto base = pruebas::BaseVacía(GetParam());
    SALTAR_SIN_MOTOR(base);
    // The repeated Bogota must be listed once and the NULL not at all. The 40 rows added below go
    // past the limit of the list, which stops at 31.
    QString guion = QStringLiteral("CREATE TABLE Ventas (Ciudad TEXT);"
                                   "INSERT INTO Ventas VALUES ('Bogota'), ('Bogota'), ('Boyaca'), (NULL), "
                                   "('O''Higgins'), ('Cali');");
    for (int i = 1; i <= 40; ++i) guion += QStringLiteral("INSERT INTO Ventas VALUES ('Barrio %1');").arg(i);
    base->EjecutarGuion(guion);
    comun::FijarConexiónCompartida(base);
    FiltroTítulosColumnas& f = Abrir(QStringLiteral("2|1500|Ciudad|Ventas|0|*"));
    f.Texto(0)->clear();
    QTest::keyClicks(f.Texto(0), QStringLiteral("b"));
    EXPECT_EQ(f.ConsultasHechas(), 0);
    QTest::keyClicks(f.Texto(0), QStringLiteral("o"));
    EXPECT_EQ(f.ConsultasHechas(), 1);
    EXPECT_EQ(Elementos(f.Lista()), (QStringList{QStringLiteral("Bogota"), QStringLiteral("Boyaca")}));
    QTest::keyClick(f.Texto(0), Qt::Key_Backspace);
    QTest::keyClicks(f.Texto(0), QStringLiteral("a"));
    EXPECT_EQ(f.ConsultasHechas(), 2);
    EXPECT_EQ(f.Lista()->count(), 31);
    f.Texto(0)->clear();
    // The match ignores case and looks anywhere in the value, so a quote and a small h find
    // O'Higgins.
    QTest::keyClicks(f.Texto(0), QStringLiteral("'h"));
    EXPECT_EQ(Elementos(f.Lista()), QStringList{QStringLiteral("O'Higgins")});
    QTest::keyClick(f.Texto(0), Qt::Key_Return);
    // The first Enter only moves the focus to the list; the second, sent to the list, picks its
    // row.
    EXPECT_TRUE(f.Lista()->hasFocus());
    EXPECT_TRUE(f.Abierta());
    QTest::keyClick(f.Lista(), Qt::Key_Return);
    EXPECT_FALSE(f.Abierta());
    EXPECT_EQ(f.Resultado(), QStringLiteral("O'Higgins"));
    EXPECT_TRUE(diálogos_->mensajes.empty());
}

INSTANCIAR_EN_AMBOS_MOTORES(Motores, FiltroValoresPrueba);

// Button i answers operator i, so the buttons and Operadores() must keep the same order. The
// position comes in twips, 15 to the pixel: 1500 gives 100, and 3000 gives 200 plus one pixel
// down.
TEST(LstFiltros, DevuelveElOperadorPulsado) {
    telarin::LstFiltros& l = telarin::LstFiltros::Instancia();
    EXPECT_EQ(telarin::LstFiltros::Operadores().size(), 7);
    for (int i = 0; i < 7; ++i) {
        l.Preparar(QStringLiteral("<="), 1500, 3000);
        EXPECT_EQ(l.pos(), QPoint(100, 201));
        Activar(l);
        QTest::mouseClick(l.Botón(i), Qt::LeftButton);
        EXPECT_FALSE(l.Abierta());
        EXPECT_EQ(l.Resultado(), telarin::LstFiltros::Operadores().at(i));
    }
    EXPECT_EQ(l.Botón(6)->toolTip(), QStringLiteral("Entre"));
}

}  // namespace
