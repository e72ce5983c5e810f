// The record tool bar: its period and company filter (conditions with bound
// values and the period title), the filter handed in by the grid, the command
// buttons with their sub-lists, the totals labels and the form's rights.
#include "barras_ayudas_prueba.h"
#include "menu_base_prueba.h"
#include "telarin/barras/selector_empresa.h"
#include "telarin/barras/submenu.h"
#include "telarin/barras/toolbar.h"
#include "telarin/botones/boton2014.h"
#include "telarin/emergentes/servicio_emergentes.h"
#include "telarin/menu/submenu_lista.h"
#include "telarin/titulos/titulos_columnas.h"

#include <QLabel>
#include "telarin/textbox/textbox.h"
#include <QSignalSpy>
#include "soporte/imagenes_prueba.h"

using namespace telarin;
using namespace pruebas_barras;
using plataforma::Valores;

namespace {

// The signal's first argument arrives as a variant and value<FiltroSQL>() unpacks it. The index is
// not checked here, so i has to be below the spy's count. Tests that expect a fixed number of
// events assert that number before they read one.
FiltroSQL Filtro(const QSignalSpy& espía, int i) { return espía[i][0].value<FiltroSQL>(); }

// Chooses a value in a period cell through its list, as the user does.
void Elegir(TítulosColumnas* celda, const char* valor) {
    // The answer is queued before AbrirFiltro, because the cell asks for its value while that call
    // runs. A cell that already holds the value takes the same path, which is how the tests repeat
    // a choice.
    EmergentesDePrueba guion;
    guion->respuestas.push_back(QString::fromUtf8(valor));
    celda->AbrirFiltro();
}

// Fixture with one bar inside a visible host widget. The tests read geometry and isVisible(),
// which is false for a child of a window that is not shown, so the host has to be on screen.
class BarraRegistros : public ConBaseMenú {
protected:
    void SetUp() override {
        ConBaseMenú::SetUp();
        // A skip raised in the base SetUp ends just that function. Without this line the bar would
        // still be built on a base that has not been prepared.
        if (IsSkipped()) return;
        anfitrión_.resize(900, 500);
        // The host owns the bar through Qt parentage, so nothing here deletes it; it goes away
        // together with anfitrión_.
        barra_ = new ToolBar(&anfitrión_);
        anfitrión_.show();
        // The bar gets a definite width, against which the totals test measures the right edge of
        // its last label.
        barra_->resize(860, 30);
    }
    // The presenter set in BotonesConSubListas captures that test's local variables by reference.
    // Clearing it here keeps a later click from calling into variables that no longer exist.
    void TearDown() override { FijarMostradorSubMenú({}); }
    // The year goes first, so the choice of the month already finds the wanted year in its cell.
    // "*" in a cell means no restriction on that part. Two cells change, so a spy attached
    // beforehand can record more than one event.
    void Mes(const char* mes, const char* año = "2024") {
        Elegir(barra_->Titulos(2), año);
        Elegir(barra_->Titulos(1), mes);
    }
    // Switches the company condition on and lays the bar out again. Without this call the tests
    // get conditions made of the period alone.
    void FiltrarEmpresa() {
        barra_->setBloquearFiltroEmpresa(1);
        barra_->Distribuir();
    }
    QWidget anfitrión_;
    ToolBar* barra_ = nullptr;
};

TEST_P(BarraRegistros, ElMesYElAñoDanLaCondiciónYElTítulo) {
    // Done before the spy exists, so the count below covers just the change from January to March.
    Mes("01");
    QSignalSpy filtro(barra_, &ToolBar::ActualizarFiltro);
    Elegir(barra_->Titulos(1), "03");
    ASSERT_EQ(filtro.count(), 1);
    // The text starts with a blank and its own Where, so it can be put straight after a SELECT.
    // The values follow the order of the question marks: month first, then year, both as text with
    // the leading zero kept.
    EXPECT_EQ(Filtro(filtro, 0).texto, QStringLiteral(" Where Mes=? And Año=?"));
    EXPECT_EQ(Filtro(filtro, 0).valores, (Valores{"03", "2024"}));
    EXPECT_EQ(barra_->TituloFecha(), QStringLiteral("PERIODO: MARZO DE 2024"));
    // The hidden day cell names the month's last day.
    EXPECT_EQ(barra_->Titulos(0)->Caption(), QStringLiteral("31"));
    // The same month again raises nothing.
    Elegir(barra_->Titulos(1), "03");
    EXPECT_EQ(filtro.count(), 1);
    EXPECT_EQ(barra_->DataSource(), Filtro(filtro, 0));
}

// The company joins the period with "and", but takes over the Where when the period is empty. In
// both forms it appears once, with its number bound as a 64-bit integer although it is chosen as
// the text "2".
TEST_P(BarraRegistros, LaEmpresaEntraUnaVezEnLaCondición) {
    FiltrarEmpresa();
    Mes("03");
    QSignalSpy filtro(barra_, &ToolBar::ActualizarFiltro);
    // Choosing a company raises one event that carries the whole condition, so a listener can
    // replace its filter instead of merging parts.
    barra_->BarraEstado()->Empresas()->Elegir(QStringLiteral("2"));
    ASSERT_EQ(filtro.count(), 1);
    EXPECT_EQ(Filtro(filtro, 0).texto, QStringLiteral(" Where Mes=? And Año=? and IdEmpresa=?"));
    EXPECT_EQ(Filtro(filtro, 0).valores, (Valores{"03", "2024", 2LL}));
    // Year and month are cleared one after the other, and the first step can raise an event with
    // half a period. The last event is therefore the one to read.
    Mes("*", "*");
    EXPECT_EQ(Filtro(filtro, filtro.count() - 1).texto, QStringLiteral(" Where IdEmpresa=?"));
    // The period strip off: the company alone.
    barra_->setMostrarFiltrosFecha(0);
    EXPECT_EQ(barra_->DataSource(), (FiltroSQL{QStringLiteral(" Where IdEmpresa=?"), {2LL}}));
    // FiltroEmpresaContable gives a complete condition of its own, with its own Where, not a
    // fragment to append to DataSource.
    EXPECT_EQ(barra_->FiltroEmpresaContable(), (FiltroSQL{QStringLiteral(" Where IdEmpresa=?"), {2LL}}));
    EXPECT_EQ(barra_->Id_Empresa_Contable(), QStringLiteral("2"));
}

TEST_P(BarraRegistros, SinEmpresaNiPeriodoNoHayCondiciónNiEvento) {
    Mes("*", "*");
    QSignalSpy filtro(barra_, &ToolBar::ActualizarFiltro);
    // The month already is "*", so this repeats the current value and has to stay silent, just
    // like a repeated real month.
    Elegir(barra_->Titulos(1), "*");
    EXPECT_EQ(filtro.count(), 0);
    EXPECT_TRUE(barra_->FiltroActual().Vacío());
    EXPECT_TRUE(barra_->FiltroEmpresaContable().Vacío());
    EXPECT_EQ(barra_->TituloFecha(), QString());
}

// A user without a company gets the value EmpresaSinAcceso bound to the condition. Leaving the
// company clause out instead would list the rows of every company, so the clause stays and is made
// to match nothing.
TEST_P(BarraRegistros, UnUsuarioSinEmpresaNoVeNinguna) {
    Sesión().IdUsuarioSesión = QStringLiteral("3");
    FiltrarEmpresa();
    Mes("03");
    EXPECT_EQ(barra_->DataSource(), (FiltroSQL{QStringLiteral(" Where Mes=? And Año=? and IdEmpresa=?"),
                                               {"03", "2024", static_cast<long long>(EmpresaSinAcceso)}}));
    const FiltroSQL f = barra_->DataSource();
    // Cutting out the period part leaves " Where IdEmpresa=?", which needs just the third value. A
    // count of 0 from the real table shows that no company carries the number used for no access.
    EXPECT_EQ(c_->Consultar(QStringLiteral("SELECT COUNT(*) FROM EmpresasContables") +
                                QString(f.texto).replace(QStringLiteral("Mes=? And Año=? and "), QString()),
                            {f.valores[2]})
                  .Campo(0)
                  .Entero(),
              0);
}

// The upper limit is the day after the second date, compared with "<". For 1 to 15 March the bound
// values are 1 and 16 March, so a row dated the 15th at 18:00 still counts; "<=" with the 15th at
// midnight would lose it.
TEST_P(BarraRegistros, DosFechasIncluyenElÚltimoDíaYLoNombran) {
    barra_->setFiltroEntreFechas(1);
    QSignalSpy filtro(barra_, &ToolBar::ActualizarFiltro);
    // The permission set above does not change the format by itself; this call moves the bar from
    // period cells to two date boxes, and SwFormatoFecha then reads 1.
    barra_->CambiarFormatoFecha();
    EXPECT_EQ(barra_->SwFormatoFecha(), 1);
    EXPECT_EQ(barra_->CmdCambiarFecha()->Caption(), QStringLiteral("<"));
    barra_->TxtFecha(0)->setText(QStringLiteral("01/03/2024"));
    barra_->TxtFecha(1)->setText(QStringLiteral("15/03/2024"));
    // Both boxes are filled before the change is reported, because the condition is built from the
    // pair and not just from the text passed in. The last event is read, so any event raised by
    // the earlier steps does not matter.
    barra_->CambioValorFecha(QStringLiteral("15/03/2024"));
    const FiltroSQL f = Filtro(filtro, filtro.count() - 1);
    EXPECT_EQ(f.texto, QStringLiteral(" Where Fecha>=? and Fecha<?"));
    EXPECT_EQ(f.valores, (Valores{QDate(2024, 3, 1), QDate(2024, 3, 16)}));
    EXPECT_EQ(barra_->TituloFecha(), QStringLiteral("PERIODO: ENTRE EL 1 Y EL 15 DE MARZO DE 2024"));
    EXPECT_EQ(barra_->FechaCompleta(), QStringLiteral("15/03/2024"));
    // A date that does not exist: the message, and nothing else.
    const int antes = filtro.count();
    // February has no 31st day, so the text fails as a date. The event count is taken just before,
    // to show that the filter in force is left alone.
    barra_->CambioValorFecha(QStringLiteral("31/02/2024"));
    EXPECT_EQ(filtro.count(), antes);
    ASSERT_FALSE(diálogos_->mensajes.empty());
    EXPECT_EQ(diálogos_->mensajes.back().texto, QStringLiteral("Digitó una fecha incorrecta"));
    EXPECT_EQ(diálogos_->mensajes.back().título, QStringLiteral("Ingreso de fecha"));
    EXPECT_EQ(diálogos_->mensajes.back().estilo, plataforma::Crítico);
}

TEST_P(BarraRegistros, ElFiltroDelGridYQuitarFiltros) {
    Mes("03");
    // Kept as the reference for the end of the test, where removing the grid's filter has to bring
    // back exactly this period condition.
    const FiltroSQL propio = barra_->FiltroActual();
    QSignalSpy filtro(barra_, &ToolBar::ActualizarFiltro);
    QSignalSpy estado(barra_, &ToolBar::ActualizarEstado);
    // A finished condition text is refused; the bound form is taken.
    EXPECT_THROW(barra_->ActualizarGrid(4, QStringLiteral("IdMesa=5")), std::invalid_argument);
    EXPECT_EQ(filtro.count(), 0);
    // The grid hands over its condition without Where, and the bar adds it. The result replaces
    // the period instead of joining it: the single value 5 is bound and month and year are gone
    // until the filter is removed.
    barra_->FiltroGrid({QStringLiteral("IdMesa=?"), {5LL}});
    ASSERT_EQ(filtro.count(), 1);
    EXPECT_EQ(Filtro(filtro, 0).texto, QStringLiteral(" Where IdMesa=?"));
    EXPECT_EQ(Filtro(filtro, 0).valores, (Valores{5LL}));
    EXPECT_TRUE(barra_->BarraEstado()->CmdOperación(7)->Enabled());
    EXPECT_EQ(barra_->DataSource().texto, QStringLiteral(" Where IdMesa=?"));
    // One click does three things: it reports button 7 through ActualizarEstado, raises the filter
    // event with the period condition, and disables the button, since there is no grid filter left
    // to remove.
    Clic(barra_->BarraEstado()->CmdOperación(7));
    ASSERT_EQ(estado.count(), 1);
    EXPECT_EQ(estado[0][0].toInt(), 7);
    ASSERT_EQ(filtro.count(), 2);
    EXPECT_EQ(Filtro(filtro, 1), propio);
    EXPECT_FALSE(barra_->BarraEstado()->CmdOperación(7)->Enabled());
}

TEST_P(BarraRegistros, ActualizarFechaPoneLasCeldas) {
    QSignalSpy filtro(barra_, &ToolBar::ActualizarFiltro);
    // One call fills the cells but raises a single event, not one per cell. The day 13 goes into
    // its cell and stays out of the condition, which binds just month and year.
    barra_->ActualizarFecha(QStringLiteral("13/03/2024"));
    ASSERT_EQ(filtro.count(), 1);
    EXPECT_EQ(Filtro(filtro, 0).valores, (Valores{"03", "2024"}));
    EXPECT_EQ(barra_->Titulos(0)->ValorCampo().toString(), QStringLiteral("13"));
    EXPECT_EQ(barra_->TituloFecha(), QStringLiteral("PERIODO: MARZO DE 2024"));
    // A double click toggles a cell between "*" and today's value.
    barra_->DobleClicCelda(1);
    EXPECT_EQ(barra_->Titulos(1)->ValorCampo().toString(), QStringLiteral("*"));
    barra_->DobleClicCelda(1);
    EXPECT_EQ(barra_->Titulos(1)->ValorCampo().toString(), QDate::currentDate().toString(QStringLiteral("MM")));
}

TEST_P(BarraRegistros, BotonesConSubListas) {
    // Twelve buttons are needed so that index 11 exists.
    barra_->LeerPropiedades(Propiedades({{"CantidadBotones", 12},
                                         {"PropiedadesBotones", QStringLiteral("0|0|0|0|0|0|0|0|0|0|0|0")}}));
    // Groups are separated by "¦" and begin with the button's index; what follows are
    // caption|number pairs separated by ";". Button 2 thus receives "Uno|11;Dos|12", without the
    // closing semicolon.
    barra_->setListaImpresiones(QString::fromUtf8("2|Uno|11;Dos|12;¦5|Tres|13¦11|Once|7;"));
    QStringList listas;
    QString respuesta = QStringLiteral("12");
    // Stands in for the pop-up list. It returns the chosen number as text, and because respuesta
    // is captured by reference the test can change the reply between clicks.
    FijarMostradorSubMenú([&](int, int, const QString& lista) {
        listas << lista;
        return respuesta;
    });
    QSignalSpy clic(barra_, &ToolBar::Click);
    barra_->ClicBotón(2);
    ASSERT_EQ(listas.size(), 1);
    EXPECT_EQ(listas[0], QStringLiteral("Uno|11;Dos|12"));
    ASSERT_EQ(clic.count(), 1);
    EXPECT_EQ(clic[0][0].toInt(), 2);
    EXPECT_EQ(clic[0][1].toInt(), 12);
    // Closed without a choice: no event.
    respuesta = QStringLiteral("-1");
    barra_->ClicBotón(2);
    EXPECT_EQ(clic.count(), 1);
    // No list: the click goes at once with 0.
    barra_->ClicBotón(4);
    ASSERT_EQ(clic.count(), 2);
    EXPECT_EQ(clic[1][1].toInt(), 0);
    // An index of two digits finds its own list.
    respuesta = QStringLiteral("7");
    // The number 11 is also the value of the entry Uno in the group of button 2. The index has to
    // be matched at the start of a group, or the wrong text could be taken for it.
    barra_->ClicBotón(11);
    EXPECT_EQ(listas.last(), QStringLiteral("Once|7"));
    EXPECT_EQ(clic.last()[1].toInt(), 7);
    // EjecutarMenú raises Click with the two numbers given, although button 3 has no list.
    barra_->EjecutarMenú(3, 9);
    EXPECT_EQ(clic.last()[0].toInt(), 3);
    EXPECT_EQ(clic.last()[1].toInt(), 9);
}

TEST_P(BarraRegistros, BotonesDeLaCadenaYSuVisibilidad) {
    barra_->LeerPropiedades(Propiedades({{"CantidadBotones", 2}}));
    // An empty button string reads "-1" for every flag: both hidden.
    EXPECT_FALSE(barra_->CmdOperación(0)->isVisibleTo(barra_));
    EXPECT_FALSE(barra_->CmdOperación(1)->isVisibleTo(barra_));
    barra_->AgregarBoton();
    // In this string "0" shows a button and "1" hides it. The third button, just added, has no
    // flag in the string and stays hidden.
    barra_->MostrarOcultarBotones(QStringLiteral("0|1"));
    EXPECT_TRUE(barra_->CmdOperación(0)->isVisibleTo(barra_));
    EXPECT_FALSE(barra_->CmdOperación(1)->isVisibleTo(barra_));
    EXPECT_FALSE(barra_->CmdOperación(2)->isVisibleTo(barra_));
    // Property 0 still reads false although the button is now shown. It turns true once
    // CambiarPropiedad stores "0" below.
    EXPECT_EQ(barra_->PropiedadesBotones(0, 0).toBool(), false);
    barra_->CambiarPropiedad(0, QStringLiteral("0"), QStringLiteral("Imprimir"), QStringLiteral("I"));
    EXPECT_EQ(barra_->PropiedadesBotones(0, 0).toBool(), true);
    // The reading order differs from the argument order: property 1 is the last argument, "I", and
    // property 2 is the one before it, "Imprimir". An index past these gives an invalid variant,
    // not an empty text.
    EXPECT_EQ(barra_->PropiedadesBotones(0, 1).toString(), QStringLiteral("I"));
    EXPECT_EQ(barra_->PropiedadesBotones(0, 2).toString(), QStringLiteral("Imprimir"));
    EXPECT_FALSE(barra_->PropiedadesBotones(0, 3).isValid());
    // FiltroEntreFechas is written on every save, its default included.
    lustrin::ConjuntoPropiedades p;
    barra_->EscribirPropiedades(p);
    EXPECT_TRUE(p.Contiene(QStringLiteral("FiltroEntreFechas")));
    EXPECT_FALSE(p.Contiene(QStringLiteral("BloquearFiltroDía")));
    EXPECT_EQ(p.Leer(QStringLiteral("CantidadBotones"), 0), 3);
    // Four removals for three buttons: the extra one does nothing and the count stops at 0. The
    // first button can still be reached afterwards, hidden.
    for (int i = 0; i < 4; ++i) barra_->BorrarBoton();
    EXPECT_EQ(barra_->NBotones(), 0);
    EXPECT_FALSE(barra_->CmdOperación(0)->isVisibleTo(barra_));
}

TEST_P(BarraRegistros, EtiquetasDeRegistroYTotales) {
    // The totals arrive as text with a decimal mark and are formatted again for the labels, so the
    // mark is fixed to make the result independent of the machine's settings.
    plataforma::FijarSeparadorDecimal(u'.');
    pruebas::SesiónLimpia::Marcas(u'.');
    // Three fields separated by a backslash: average, count and sum. With a count of 1 all three
    // labels stay hidden.
    barra_->ActualizarGrid(1, QStringLiteral("12.5\\1\\12.5"));
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(barra_->LblTotales(i)->isVisible());
    barra_->ActualizarGrid(1, QStringLiteral("7.5\\2\\15"));
    EXPECT_EQ(barra_->LblTotales(0)->text(), QStringLiteral("Prom:7.5"));
    EXPECT_EQ(barra_->LblTotales(1)->text(), QStringLiteral("Cuenta:2.0"));
    EXPECT_EQ(barra_->LblTotales(2)->text(), QStringLiteral("Suma:15.0"));
    EXPECT_TRUE(barra_->LblTotales(2)->isVisible());
    // The sum label ends flush with the bar's right edge, whatever width its text needs.
    EXPECT_EQ(barra_->LblTotales(2)->x() + barra_->LblTotales(2)->width(), barra_->width());
    // Two fields instead of three raise an exception rather than showing a partial set of totals.
    EXPECT_THROW(barra_->ActualizarGrid(1, QStringLiteral("7.5\\2")), std::out_of_range);
    // Code 0 writes the record label and hides the totals, so the two kinds of label do not appear
    // together.
    barra_->ActualizarGrid(0, QStringLiteral("3 de 40"));
    EXPECT_EQ(barra_->LblTotales(3)->text(), QStringLiteral("Registro: 3 de 40"));
    EXPECT_TRUE(barra_->LblTotales(3)->isVisible());
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(barra_->LblTotales(i)->isVisible());
}

// The third field governs buttons 5 and 6, the fourth governs button 8, and just "1" grants. A
// missing field or an unreadable one such as "x" denies its own buttons without touching the other
// field: "1|1|x|1" still allows editing.
TEST_P(BarraRegistros, LosDerechosDelFormularioFallanCerrados) {
    struct Caso {
        const char* datos;
        bool imprimir, editar;
    };
    const Caso casos[] = {
        {"1|1|1|1", true, true},
        {"1|1|0|0", false, false},
        {"1|1|1", true, false},
        {"1|1", false, false},
        {"", false, false},
        {"1|1|x|1", false, true},
    };
    for (const Caso& c : casos) {
        // A new bar for each row, so rights granted by one case cannot carry over to the next. It
        // is destroyed at the end of the pass, before its parent, and Qt then removes it from the
        // host's children.
        ToolBar barra(&anfitrión_);
        barra.PermisosFormularios(QString::fromUtf8(c.datos));
        SubMenu* f = barra.BarraEstado();
        EXPECT_EQ(f->CmdOperación(5)->Enabled(), c.imprimir) << c.datos;
        EXPECT_EQ(f->CmdOperación(6)->Enabled(), c.imprimir) << c.datos;
        EXPECT_EQ(f->CmdOperación(8)->Enabled(), c.editar) << c.datos;
        EXPECT_TRUE(f->CmdOperación(0)->Enabled());
    }
}

TEST_P(BarraRegistros, LosIconosSeVenSinFondoDeColor) {
    anfitrión_.resize(900, 60);
    const QImage imagen = anfitrión_.grab(QRect(0, 0, 900, 40)).toImage();
    ASSERT_TRUE(pruebas::GuardarImagen(imagen, QStringLiteral("barra_registros.png")));
    // The pixel counts below assume one image pixel per widget pixel, which this size confirms.
    ASSERT_EQ(imagen.size(), QSize(900, 40));
    // No picture keeps its background colour.
    const auto magenta = [](QRgb p) { return qRed(p) > 200 && qGreen(p) < 60 && qBlue(p) > 200; };
    EXPECT_EQ(pruebas::ContarPíxeles(imagen, magenta), 0);
    // Each tool of the strip shows its drawing on the strip's face.
    SubMenu* tiras = barra_->BarraEstado();
    for (int i : {0, 1, 2, 3, 5}) {
        Boton2014* b = tiras->CmdOperación(i);
        const QImage botón = b->grab().toImage();
        // The face colour is sampled one pixel from the left edge at mid height, beside the
        // drawing. A button without a visible picture would have hardly any pixel that differs
        // from it.
        const QRgb cara = botón.pixel(1, botón.height() / 2);
        EXPECT_GT(pruebas::PíxelesDistintos(botón, cara, 80), 8) << i;
    }
}

// A TEST_P suite runs nothing until it is instantiated. This gives the tests above one run per
// database engine.
MENU_EN_AMBOS_MOTORES(BarraRegistros);

}  // namespace
