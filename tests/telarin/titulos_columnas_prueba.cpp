// The column title cell: filter and sort expressions, the check box, fill
// modes, persistence, drawing and the separator.
#include "lustrin/medidas.h"
#include "nucleo_sesion_prueba.h"
#include "soporte/bases_prueba.h"
#include "telarin/botones/checkbox.h"
#include "telarin/emergentes/emergente.h"
#include "telarin/emergentes/servicio_emergentes.h"
#include "telarin/temas/tema.h"
#include "telarin/titulos/titulos_columnas.h"

#include <QApplication>
#include <QDate>
#include <QLabel>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <QFontMetrics>
#include <gtest/gtest.h>

namespace {

using plataforma::Decimal;
using plataforma::Valor;
using telarin::TítulosColumnas;

// What the cell hands to its pop-up, what the pop-up answers, and the filter
// and event that follow: one row per case.
TEST(TítulosColumnas, FiltrosPorAparienciaYRespuesta) {
    pruebas::SesiónLimpia sesión;
    struct Caso {
        const char* nombre;
        // Selects the pop-up: 1, 2 and 3 ask "FiltroColumna", 5 asks "Estado" and 0 asks nothing.
        int apariencia;
        const char* campo;
        const char* antes;       // ValorCampo before
        const char* respuesta;   // the pop-up's answer
        const char* valor;       // Valor after
        const char* condición;   // the grid's condition
        plataforma::Valores valores;
        // Does not simply follow the filter text: an empty list answer clears the filter and
        // raises Change, while repeating the current comparison leaves "*" without raising it.
        bool cambio;
        const char* emergente;
    };
    // In a range answer the bounds follow "><" and are split by slashes: "></10/20" gives Total>10
    // and Total<20, and a missing upper bound becomes -1. Dates bring slashes of their own, so
    // "></01/03/2026/31/03/2026" has to be cut after the third part, not the first.
    const Caso casos[] = {
        {"rango", 1, "Total", "*", "></10/20", "Total>10 and Total<20", "Total > ? AND Total < ?",
         {Valor(Decimal(10)), Valor(Decimal(20))}, true, "FiltroColumna"},
        {"comparación", 1, "Total", "*", ">100", "Total>100", "Total > ?", {Valor(Decimal(100))}, true,
         "FiltroColumna"},
        {"comparación igual a la actual", 1, "Total", ">100", ">100", "*", "", {}, false, "FiltroColumna"},
        {"rango sin cota", 1, "Total", "*", "></10", "Total>10 and Total<-1", "Total > ? AND Total < ?",
         {Valor(Decimal(10)), Valor(Decimal(-1))}, true, "FiltroColumna"},
        // Two dates share the range's slash: day/month/year each.
        {"rango de fechas", 1, "Fecha", "*", "></01/03/2026/31/03/2026", "Fecha>01/03/2026 and Fecha<31/03/2026",
         "Fecha > ? AND Fecha < ?", {Valor("01/03/2026"), Valor("31/03/2026")}, true, "FiltroColumna"},
        {"lista", 2, "Ciudad", "*", "O'Brien", "Ciudad='O'Brien'", "Ciudad = ?", {Valor("O'Brien")}, true,
         "FiltroColumna"},
        {"lista con texto malicioso", 2, "Ciudad", "*", "x'; DROP TABLE t; --%", "Ciudad='x'; DROP TABLE t; --%'",
         "Ciudad = ?", {Valor("x'; DROP TABLE t; --%")}, true, "FiltroColumna"},
        {"lista escapada", 2, "Ciudad", "Cali", "", "*", "", {}, true, "FiltroColumna"},
        {"combo", 3, "Mes", "*", "03", "Mes='03'", "Mes = ?", {Valor("03")}, true, "FiltroColumna"},
        {"estado", 5, "Estado", "*", "2", "Estado=2", "Estado = ?", {Valor(2LL)}, true, "Estado"},
        {"estado todos desde vacío", 5, "Estado", "", "*", "*", "", {}, true, "Estado"},
        {"estado todos desde todos", 5, "Estado", "*", "*", "*", "", {}, false, "Estado"},
        {"título sin filtro", 0, "Total", "*", "5", "*", "", {}, false, nullptr},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        telarin::EmergentesDePrueba emergentes;
        TítulosColumnas celda;
        celda.setAppearance(c.apariencia);
        celda.setCampo(QString::fromLatin1(c.campo));
        celda.LlenarCombos(QStringLiteral("Ventas"), QStringLiteral("nada"));
        celda.setValorCampo(QString::fromLatin1(c.antes));
        // setValorCampo has already built a filter by itself. Setting "*" takes that filter off
        // while ValorCampo keeps ">100", which the request must still carry as its last field.
        if (QString::fromLatin1(c.antes) == QLatin1String(">100")) celda.setValor(QStringLiteral("*"));
        // Connected after the set-up, so a Change raised by the setters above does not count
        // towards the row.
        QSignalSpy cambios(&celda, &TítulosColumnas::Change);
        // Queued even for the cell without a pop-up, to show that AbrirFiltro leaves a waiting
        // answer unused there.
        emergentes->respuestas.push_back(QString::fromUtf8(c.respuesta));
        celda.AbrirFiltro();
        if (c.emergente) {
            ASSERT_EQ(emergentes->llamadas.size(), 1u);
            EXPECT_EQ(emergentes->llamadas[0].emergente, QString::fromLatin1(c.emergente));
            // The state pop-up is checked only by the last field of its request, the current
            // value.
            if (c.apariencia == 5) {
                EXPECT_TRUE(emergentes->llamadas[0].datos.endsWith(u'|' + QString::fromLatin1(c.antes)));
            } else {
                // Compared from field 2 on, counting from 0. The range row must read
                // "Total|Ventas|0|*" there.
                EXPECT_EQ(emergentes->llamadas[0].datos.section(u'|', 2),
                          QStringLiteral("%1|Ventas|0|%2").arg(QLatin1String(c.campo), QLatin1String(c.antes)));
                EXPECT_EQ(emergentes->llamadas[0].número, 4);
            }
        } else {
            EXPECT_TRUE(emergentes->llamadas.empty());
        }
        // The same filter in three forms: a text to read, a condition with "?" and the values
        // apart. For O'Brien the text is Ciudad='O'Brien', with the quote not doubled, so only the
        // condition and its values are fit to run as SQL.
        EXPECT_EQ(celda.Filtro().Texto(), QString::fromUtf8(c.valor));
        EXPECT_EQ(celda.Filtro().Condición(), QString::fromLatin1(c.condición));
        // The type of each value counts too: comparisons bind Decimal, states a whole number, and
        // lists and date ranges bind text.
        EXPECT_EQ(celda.Filtro().valores, c.valores);
        EXPECT_EQ(cambios.count(), c.cambio ? 1 : 0);
    }
}

// Setting the field or the value from code rebuilds the filter from whichever of the two was
// already there, so the order of the calls does not matter.
TEST(TítulosColumnas, CampoYValorCampoPorCódigo) {
    pruebas::SesiónLimpia sesión;
    TítulosColumnas celda;
    EXPECT_EQ(celda.Campo().toInt(), 0);
    celda.setValorCampo(QStringLiteral("2024"));  // no field yet: the name reads "0"
    EXPECT_EQ(celda.Filtro().Texto(), QStringLiteral("0='2024'"));
    celda.setCampo(QStringLiteral("Año"));
    // The value given before the field is kept, so naming the field turns 0='2024' into
    // Año='2024'.
    EXPECT_EQ(celda.Filtro().Texto(), QStringLiteral("Año='2024'"));
    EXPECT_EQ(celda.Filtro().Condición(), QStringLiteral("Año = ?"));
    // Without a field there is nothing to compare, so the filter goes off and Valor returns to
    // "*".
    celda.setCampo(QString());
    EXPECT_EQ(celda.Valor().toString(), QStringLiteral("*"));
    EXPECT_FALSE(celda.Filtro().Activo());
    celda.setCampo(QStringLiteral("Mes"));
    celda.setAppearance(TítulosColumnas::ComboBox);
    // In a combo the chosen value is also the caption, which is why "03" is shown as well as
    // filtered.
    celda.setValorCampo(QStringLiteral("03"));
    EXPECT_EQ(celda.Caption(), QStringLiteral("03"));
    EXPECT_EQ(celda.Filtro().Texto(), QStringLiteral("Mes='03'"));
    // Clearing empties ValorCampo and sets Valor to "*", but the caption stays: a combo goes on
    // showing "03" with no filter behind it.
    celda.LimpiarFiltro();
    EXPECT_EQ(celda.Valor().toString(), QStringLiteral("*"));
    EXPECT_EQ(celda.ValorCampo().toString(), QString());
    EXPECT_EQ(celda.Caption(), QStringLiteral("03"));
    EXPECT_FALSE(celda.Filtro().Activo());
}

TEST(TítulosColumnas, UnirLosFiltrosDeVariasColumnas) {
    pruebas::SesiónLimpia sesión;
    telarin::EmergentesDePrueba emergentes;
    TítulosColumnas a, b, c;
    a.setCampo(QStringLiteral("Ciudad"));
    a.setValorCampo(QStringLiteral("Cali"));
    b.setAppearance(TítulosColumnas::TítuloTexto);
    b.setCampo(QStringLiteral("Total"));
    emergentes->respuestas.push_back(QStringLiteral(">=150"));
    b.AbrirFiltro();
    // This cell has a field but no choice, so it must add neither a condition nor a value to the
    // joined filter.
    c.setCampo(QStringLiteral("Nota"));
    const telarin::CondiciónFiltros f = telarin::UnirFiltros({a.Filtro(), b.Filtro(), c.Filtro()});
    EXPECT_EQ(f.sql, QStringLiteral("Ciudad = ? AND Total >= ?"));
    // The values stand in the order of the question marks, which is the order in which the cells
    // were passed. Changing one without the other would bind "Cali" to Total.
    EXPECT_EQ(f.valores, (plataforma::Valores{Valor("Cali"), Valor(Decimal(150))}));
}

// Takes the database engine as its parameter, so the same test body runs once for each engine
// instantiated below.
class TítulosColumnasBase : public ::testing::TestWithParam<pruebas::MotorPrueba> {};

// The joined filters run as a query with their values bound: quotes, semicolons
// and percent signs picked or typed are compared as data.
TEST_P(TítulosColumnasBase, LosFiltrosUnidosSeConsultanComoDatos) {
    pruebas::SesiónLimpia sesión;
    auto c = pruebas::BaseVacía(GetParam());
    // Has to stand before the first use of c, which the rest of the test depends on.
    SALTAR_SIN_MOTOR(c);
    // Doubled quotes inside an SQL literal store one quote, so the fourth row's city is x'; DROP
    // TABLE Ventas; --% as plain text, the same string that the third case picks.
    c->EjecutarGuion(QStringLiteral(
        "CREATE TABLE Ventas (Ciudad TEXT, Total NUMERIC(19,4), Estado INTEGER);"
        "INSERT INTO Ventas VALUES ('Cali', 50, 1), ('Cali', 150, 2), ('Cali', 250, 2), "
        "('x''; DROP TABLE Ventas; --%', 150, 2), ('Bogota', 150, 2);"));
    telarin::EmergentesDePrueba emergentes;
    TítulosColumnas ciudad, total, estado;
    ciudad.setAppearance(TítulosColumnas::TítuloCombo);
    ciudad.setCampo(QStringLiteral("Ciudad"));
    total.setAppearance(TítulosColumnas::TítuloTexto);
    total.setCampo(QStringLiteral("Total"));
    estado.setAppearance(TítulosColumnas::Estado);
    estado.setCampo(QStringLiteral("Estado"));
    // The counts follow from the five rows above. Cali between 100 and 300 leaves 150 and 250;
    // Cali from 50 up in state 2 leaves the same two, since the 50 is in state 1. Below 200 there
    // are four rows, all but the 250. The text ' OR '1'='1 matches no city, so it gives 0; read as
    // SQL it would match all five.
    struct {
        const char* ciudad;
        const char* total;
        const char* estado;
        long long filas;
    } casos[] = {
        {"Cali", "></100/300", "*", 2}, {"Cali", ">=50", "2", 2}, {"x'; DROP TABLE Ventas; --%", ">100", "2", 1},
        {"' OR '1'='1", "*", "*", 0},  {"*", "<200", "*", 4},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.ciudad);
        // The three cells are reused across cases. A filter left over would narrow the next count,
        // and a comparison equal to the current one would switch itself off.
        for (TítulosColumnas* celda : {&ciudad, &total, &estado}) celda->LimpiarFiltro();
        // Answers are taken in order, so they must be listed in the order in which the cells are
        // opened below: city, total, state.
        emergentes->respuestas = {QString::fromLatin1(caso.ciudad), QString::fromLatin1(caso.total),
                                  QString::fromLatin1(caso.estado)};
        ciudad.AbrirFiltro();
        total.AbrirFiltro();
        estado.AbrirFiltro();
        const telarin::CondiciónFiltros f = telarin::UnirFiltros({ciudad.Filtro(), total.Filtro(), estado.Filtro()});
        // An empty condition means that no cell filters, and a WHERE with nothing after it would
        // not be valid SQL.
        const QString sql = QStringLiteral("SELECT COUNT(*) FROM Ventas") +
                            (f.sql.isEmpty() ? QString() : QStringLiteral(" WHERE ") + f.sql);
        plataforma::Registros r = c->Consultar(sql, f.valores);
        EXPECT_EQ(r.Campo(0).Entero(), caso.filas) << sql.toStdString();
    }
    // Run after all the cases, it shows that the table is still there with its five rows although
    // a picked text spelled out a DROP TABLE.
    EXPECT_EQ(c->Consultar(QStringLiteral("SELECT COUNT(*) FROM Ventas")).Campo(0).Entero(), 5);
}

// A TEST_P body does not run until its suite is instantiated, so this line is what makes the
// database test run.
INSTANCIAR_EN_AMBOS_MOTORES(Motores, TítulosColumnasBase);

// A double click reports the field with its direction through DblClick, descending first and then
// ascending, while a single click reports the field alone through Click.
TEST(TítulosColumnas, OrdenAlternaConDobleClic) {
    pruebas::SesiónLimpia sesión;
    TítulosColumnas celda;
    celda.setCampo(QStringLiteral("Total"));
    QStringList órdenes;
    QObject::connect(&celda, &TítulosColumnas::DblClick, [&](const QString& t) { órdenes << t; });
    QSignalSpy clics(&celda, &TítulosColumnas::Click);
    int bajadas = 0;
    // The arguments are non-const references that a receiver could write to; this one leaves them
    // alone and only counts the presses.
    QObject::connect(&celda, &TítulosColumnas::MouseDown, [&](short&, short&, float&, float&) { ++bajadas; });
    QTest::mouseClick(&celda, Qt::LeftButton, {}, QPoint(20, 10));
    ASSERT_EQ(clics.count(), 1);
    EXPECT_EQ(clics.at(0).at(0).toString(), QStringLiteral("Total"));
    EXPECT_EQ(bajadas, 1);
    QTest::mouseDClick(&celda, Qt::LeftButton, {}, QPoint(20, 10));
    QTest::mouseDClick(&celda, Qt::LeftButton, {}, QPoint(20, 10));
    EXPECT_EQ(órdenes, (QStringList{QStringLiteral("Total Desc"), QStringLiteral("Total Asc")}));
    EXPECT_FALSE(celda.OrdenDescendente());
    // isHidden reads the mark's own flag. isVisible would be false here in any case, because the
    // cell is never shown.
    EXPECT_FALSE(celda.MarcaOrden()->isHidden());
    celda.OcultarImagen();
    EXPECT_TRUE(celda.MarcaOrden()->isHidden());
    // With the lock on, a plain AlternarOrden does nothing and the list stays at two orders;
    // passing true gets through the lock and adds the third.
    celda.setLockEdición(1);
    celda.AlternarOrden();
    EXPECT_EQ(órdenes.size(), 2);
    // The double clicks above may have added presses and clicks of their own, so both counts are
    // read again instead of being taken as 1.
    const int bajadasAntes = bajadas;
    const int clicsAntes = static_cast<int>(clics.count());
    QTest::mouseClick(&celda, Qt::LeftButton, {}, QPoint(20, 10));
    EXPECT_EQ(bajadas, bajadasAntes);          // a locked surface raises no mouse events
    EXPECT_EQ(clics.count(), clicsAntes + 1);  // but its click still
    celda.AlternarOrden(true);  // on the sort mark itself
    EXPECT_EQ(órdenes.size(), 3);
    celda.setLockEdición(0);
    // As a combo the cell still raises DblClick, but with an empty text in place of a field and
    // direction.
    celda.setAppearance(TítulosColumnas::ComboBox);
    celda.AlternarOrden();
    EXPECT_EQ(órdenes.last(), QString());
}

// The check box goes round three states, starting from no filter: unchecked ('0'), checked ('1')
// and back to "*". Each click raises Change, and ValorCampo stays empty because the choice is kept
// outside it.
TEST(TítulosColumnas, CasillaFiltraEnCadaClic) {
    pruebas::SesiónLimpia sesión;
    TítulosColumnas celda;
    celda.setAppearance(TítulosColumnas::CheckBox);
    celda.setCampo(QStringLiteral("Activo"));
    QSignalSpy cambios(&celda, &TítulosColumnas::Change);
    QStringList valores;
    for (int i = 0; i < 3; ++i) {
        QTest::mouseClick(celda.Casilla(), Qt::LeftButton);
        valores << celda.Filtro().Texto();
    }
    EXPECT_EQ(valores, (QStringList{QStringLiteral("Activo='0'"), QStringLiteral("Activo='1'"), QStringLiteral("*")}));
    EXPECT_EQ(cambios.count(), 3);
    EXPECT_EQ(celda.ValorCampo().toString(), QString());
}

TEST(TítulosColumnas, ModosDeLlenadoAbrenEnLaFechaDeHoy) {
    pruebas::SesiónLimpia sesión;
    const QDate hoy = QDate::currentDate();
    // Modes 1, 2 and 3 give today's day, month and year, with day and month in two digits, so
    // March reads "03". Mode 9 stands for a number outside those three and leaves "*".
    struct {
        int llenado;
        QString esperado;
    } casos[] = {{1, hoy.toString(QStringLiteral("dd"))},
                 {2, hoy.toString(QStringLiteral("MM"))},
                 {3, hoy.toString(QStringLiteral("yyyy"))},
                 {9, QStringLiteral("*")}};
    for (const auto& c : casos) {
        TítulosColumnas celda;
        celda.setCampo(QStringLiteral("F"));
        celda.setLlenadoDatos(c.llenado);
        EXPECT_EQ(celda.Caption(), c.esperado);
        // For mode 9 the asterisk is quoted like any other value, so the text is F='*' and not the
        // bare "*" of a cell without a filter.
        EXPECT_EQ(celda.Filtro().Texto(), QStringLiteral("F='") + c.esperado + u'\'');
    }
    // A saved year selector opens on the current year.
    lustrin::ConjuntoPropiedades p;
    p.Escribir(QStringLiteral("Campo"), QStringLiteral("Año"));
    // With this mode saved, the year 2024 written in the three properties below must lose to the
    // current year when the cell is read back.
    p.Escribir(QStringLiteral("LlenadoDatos"), 3);
    p.Escribir(QStringLiteral("Appearance"), 3);
    p.Escribir(QStringLiteral("ValorCampo"), QStringLiteral("2024"));
    p.Escribir(QStringLiteral("Caption"), QStringLiteral("2024"));
    p.Escribir(QStringLiteral("Valor"), QStringLiteral("Año='2024'"));
    TítulosColumnas cargada;
    cargada.LeerPropiedades(p);
    EXPECT_EQ(cargada.Caption(), hoy.toString(QStringLiteral("yyyy")));
    EXPECT_EQ(cargada.Filtro().Texto(), QStringLiteral("Año='") + hoy.toString(QStringLiteral("yyyy")) + u'\'');
    // A combo keeps a height of 270 twips, whereas the title cell in TítuloEnDosLíneasCuandoNoCabe
    // keeps 400.
    EXPECT_EQ(cargada.height(), lustrin::TwipsAPíxeles(270));
}

// Writes one cell's properties and reads them into others, to fix which ones are stored, under
// which name, and what is assumed for those left out.
TEST(TítulosColumnas, PropiedadesGuardadasYLeídas) {
    pruebas::SesiónLimpia sesión;
    TítulosColumnas celda;
    celda.setCampo(QStringLiteral("Total"));
    celda.setAppearance(TítulosColumnas::TítuloTexto);
    celda.setCaption(QStringLiteral("Total"));
    celda.setCaracteres_Buscar(2);
    // Set to something other than its default on purpose: it is still not written, so the cell
    // that reads the set must show 0.
    celda.setFunciónSubTotal(1);
    celda.setRowSource(QStringLiteral("Ventas"));
    telarin::EmergentesDePrueba emergentes;
    emergentes->respuestas.push_back(QStringLiteral(">100"));
    celda.AbrirFiltro();
    lustrin::ConjuntoPropiedades p;
    celda.EscribirPropiedades(p);
    // Caracteres_Buscar is stored under this other name, so renaming the key would lose the
    // setting in layouts already saved.
    EXPECT_TRUE(p.Contiene(QStringLiteral("Cant_Busqueda")));
    EXPECT_FALSE(p.Contiene(QStringLiteral("FunciónSubTotal")));
    EXPECT_FALSE(p.Contiene(QStringLiteral("LockEdición")));  // equal to its default
    TítulosColumnas otra;
    otra.LeerPropiedades(p);
    EXPECT_EQ(otra.Caracteres_Buscar(), 2);
    EXPECT_EQ(otra.FunciónSubTotal(), 0);
    // The comparison comes back as an operator with a bound value, not as the literal text ">100"
    // compared for equality.
    EXPECT_EQ(otra.Filtro().Texto(), QStringLiteral("Total>100"));
    EXPECT_EQ(otra.Filtro().Condición(), QStringLiteral("Total > ?"));
    EXPECT_EQ(otra.RowSource(), QStringLiteral("Ventas"));
    // An empty choice is not stored and reads back as "*"; defaults of an empty set.
    otra.LimpiarFiltro();
    lustrin::ConjuntoPropiedades q;
    otra.EscribirPropiedades(q);
    TítulosColumnas tercera;
    tercera.LeerPropiedades(q);
    EXPECT_EQ(tercera.ValorCampo().toString(), QStringLiteral("*"));
    TítulosColumnas nueva;
    // With nothing stored, each property must fall back to its own default: the caption is
    // "Título" and the row source reads "0".
    nueva.LeerPropiedades(lustrin::ConjuntoPropiedades());
    EXPECT_EQ(nueva.Caption(), QStringLiteral("Título"));
    EXPECT_EQ(nueva.RowSource(), QStringLiteral("0"));
    EXPECT_EQ(nueva.Caracteres_Buscar(), 4);
}

TEST(TítulosColumnas, ActualizarPropiedadesSeReenvía) {
    pruebas::SesiónLimpia sesión;
    TítulosColumnas celda;
    QSignalSpy propiedad(&celda, &TítulosColumnas::CambiosPropiedad);
    QSignalSpy marcar(&celda, &TítulosColumnas::MarcarDesmarcar);
    // Number 20 is passed on as CambiosPropiedad and returns an invalid variant, so the caller
    // gets no value back.
    EXPECT_FALSE(celda.ActualizarPropiedades(20, QStringLiteral("x")).isValid());
    // Number 21 goes out as MarcarDesmarcar with its text instead, which is why the
    // CambiosPropiedad count stays at 1.
    celda.ActualizarPropiedades(21, QStringLiteral("1"));
    ASSERT_EQ(propiedad.count(), 1);
    EXPECT_EQ(propiedad.at(0).at(0).toInt(), 20);
    ASSERT_EQ(marcar.count(), 1);
    EXPECT_EQ(marcar.at(0).at(0).toString(), QStringLiteral("1"));
}

TEST(TítulosColumnas, TítuloEnDosLíneasCuandoNoCabe) {
    pruebas::SesiónLimpia sesión;
    TítulosColumnas celda;
    // The theme is applied before measuring because QFontMetrics is a snapshot of the font it is
    // given and would not follow a later change.
    celda.AplicarTema();
    const QFontMetrics fm(celda.font());
    // A title wider than its cell goes on two lines split between words, none
    // lost; each line fits the cell when its words do.
    const char* títulos[] = {"Código Factura", "Valor neto total", "Precio Venta Empaque", "Precio Publico IVA",
                             "Precio Distribuidor IVA"};
    for (const char* título : títulos) {
        const QString t = QString::fromUtf8(título);
        // The narrowest cell that holds the title on two lines, and a wider one.
        const QStringList palabras = t.split(u' ');
        // Starts from the width of the whole title, tries each break between words, takes the
        // wider half and keeps the smallest result. "Valor neto total" is tried as "Valor" over
        // "neto total" and as "Valor neto" over "total".
        int justo = fm.horizontalAdvance(t);
        for (int k = 1; k < palabras.size(); ++k)
            justo = std::min(justo, std::max(fm.horizontalAdvance(palabras.mid(0, k).join(u' ')),
                                             fm.horizontalAdvance(palabras.mid(k).join(u' '))));
        // The second width lies halfway between the tightest fit and the full title, so the split
        // is also tested where there is room to spare.
        for (int ancho : {justo + 4, (justo + fm.horizontalAdvance(t)) / 2}) {
            // At this width the title would fit on one line, and the demand for two lines below
            // would be wrong.
            if (ancho >= fm.horizontalAdvance(t) + 4) continue;
            SCOPED_TRACE(QStringLiteral("%1 en %2").arg(t).arg(ancho).toStdString());
            celda.resize(ancho, 27);
            celda.setCaption(t);
            QStringList dibujadas;
            for (const auto& d : celda.ÚltimoDibujo()) {
                dibujadas << d.texto;
                EXPECT_LE(fm.horizontalAdvance(d.texto), ancho - 2) << d.texto.toStdString();
            }
            EXPECT_EQ(dibujadas.size(), 2);
            // Joining the lines with one space must give the title back, which proves that no word
            // was dropped, cut or moved.
            EXPECT_EQ(dibujadas.join(u' '), t);
        }
    }
    // One word: one line.
    celda.resize(30, 27);
    celda.setCaption(QStringLiteral("Descripciones"));
    EXPECT_EQ(celda.ÚltimoDibujo().size(), 1u);
    // At 400 pixels both words fit together, so the title must not be split merely because it has
    // a space.
    celda.resize(400, 27);
    celda.setCaption(QStringLiteral("Código Factura"));
    EXPECT_EQ(celda.ÚltimoDibujo().size(), 1u);
    EXPECT_EQ(celda.height(), lustrin::TwipsAPíxeles(400));
}

TEST(TítulosColumnas, FiltradoSeDibujaEnColorDeEnlace) {
    pruebas::SesiónLimpia sesión;
    // These colours keep red in the lowest byte, so 16777215 is white and 255 is pure red, not
    // blue. They must be saved before AplicarTema for the cell to pick them up.
    telarin::GuardarAjusteTema(QStringLiteral("LetraTitulosGrid"), QStringLiteral("16777215"));
    telarin::GuardarAjusteTema(QStringLiteral("ColorLetraLink"), QStringLiteral("255"));
    telarin::EmergentesDePrueba emergentes;
    TítulosColumnas celda;
    celda.AplicarTema();
    celda.setAppearance(TítulosColumnas::TítuloCombo);
    celda.setCampo(QStringLiteral("Ciudad"));
    celda.setCaption(QStringLiteral("Ciudad"));
    EXPECT_EQ(celda.ÚltimoDibujo().at(0).color, QColor(255, 255, 255));
    emergentes->respuestas.push_back(QStringLiteral("Cali"));
    celda.AbrirFiltro();
    // Choosing a city moves the cell to drawing state 1, and its caption changes from the title
    // colour to the link colour.
    EXPECT_EQ(celda.EstadoDibujo(), 1);
    EXPECT_EQ(celda.ÚltimoDibujo().at(0).color, QColor(255, 0, 0));
}

TEST(TítulosColumnas, ResalteSeApagaAlSalirElPuntero) {
    pruebas::SesiónLimpia sesión;
    QPoint cursor(5, 5);
    // The lambda reads cursor by reference, so each assignment below moves the pointer that
    // TickResalte sees. The source is reset at the end, before cursor is destroyed.
    telarin::FijarFuenteCursor([&] { return cursor; });
    QWidget ventana;
    // The window is the parent and deletes the cell, so the test must not.
    auto* celda = new TítulosColumnas(&ventana);
    celda->setAppearance(TítulosColumnas::TítuloTexto);
    celda->setGeometry(0, 0, 120, 27);
    ventana.show();
    QTest::mouseMove(celda, QPoint(10, 10));
    EXPECT_FALSE(celda->ImagenFiltro()->isHidden());
    EXPECT_TRUE(celda->ResalteActivo());
    // Computed after the window is shown, so that the global point matches where the cell really
    // stands.
    cursor = celda->mapToGlobal(QPoint(10, 10));
    celda->TickResalte();
    EXPECT_FALSE(celda->ImagenFiltro()->isHidden());
    // The cell is 120 pixels wide, so x = 500 lies outside it and the next tick must hide the
    // glyph and end the highlight.
    cursor = celda->mapToGlobal(QPoint(500, 10));
    celda->TickResalte();
    EXPECT_TRUE(celda->ImagenFiltro()->isHidden());
    EXPECT_FALSE(celda->ResalteActivo());
    // Locked cells show no glyph.
    celda->setLockEdición(1);
    QTest::mouseMove(celda, QPoint(12, 10));
    EXPECT_TRUE(celda->ImagenFiltro()->isHidden());
    telarin::FijarFuenteCursor({});
}

TEST(TítulosColumnas, ArrastrarElSeparadorEnsanchaYAvisaAlSoltar) {
    pruebas::SesiónLimpia sesión;
    QWidget ventana;
    auto* celda = new TítulosColumnas(&ventana);
    celda->setGeometry(0, 0, 100, 27);
    ventana.resize(400, 60);
    ventana.show();
    QSignalSpy cambios(celda, &TítulosColumnas::Resize);
    QSignalSpy ajuste(celda, &TítulosColumnas::AutoSize);
    QWidget* s = celda->Separador();
    // A press and release at the same point must not count as a resize; otherwise each plain click
    // on the separator would be announced as a new width.
    QTest::mousePress(s, Qt::LeftButton, {}, QPoint(0, 5));
    QTest::mouseRelease(s, Qt::LeftButton, {}, QPoint(0, 5));
    EXPECT_EQ(cambios.count(), 0);  // a click without moving
    QTest::mousePress(s, Qt::LeftButton, {}, QPoint(0, 5));
    // Built by hand to carry the left button as held down: a move has no button of its own, and
    // the held one is what makes it a drag.
    QMouseEvent mover(QEvent::MouseMove, QPointF(10, 5), s->mapToGlobal(QPointF(10, 5)), Qt::NoButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(s, &mover);
    // The press was at x = 0 and the move at x = 10, so the width follows the pointer at once,
    // from 100 to 110; Resize is counted after the release.
    EXPECT_EQ(celda->width(), 110);
    QTest::mouseRelease(celda->Separador(), Qt::LeftButton, {}, QPoint(0, 5));
    EXPECT_EQ(cambios.count(), 1);
    // A double click on the separator asks for an automatic width through AutoSize, which leaves
    // the sizing to whoever listens.
    QTest::mouseDClick(celda->Separador(), Qt::LeftButton, {}, QPoint(0, 5));
    EXPECT_EQ(ajuste.count(), 1);
    // Hiding goes one way: setting 0 afterwards does not bring the separator back.
    celda->setOcultarSeparador(1);
    EXPECT_TRUE(celda->Separador()->isHidden());
    celda->setOcultarSeparador(0);
    EXPECT_TRUE(celda->Separador()->isHidden());
}

}  // namespace

namespace {

// A cell sized before it is shown lays out at the height it keeps: the
// separator and the drop-down mark stand inside it.
TEST(TítulosColumnas, DimensionadaAntesDeMostrarseQuedaBienDistribuida) {
    pruebas::SesiónLimpia sesión;
    // The two looks put different children at risk: the title has its separator at the right edge,
    // the combo its drop-down mark. The int casts give the list a single type.
    for (int apariencia : {int(TítulosColumnas::Título), int(TítulosColumnas::ComboBox)}) {
        SCOPED_TRACE(apariencia);
        QWidget ventana;
        ventana.resize(200, 80);
        auto* celda = new TítulosColumnas(&ventana);
        celda->setCaption(QStringLiteral("Mesa"));
        celda->setAppearance(apariencia);
        celda->setGeometry(10, 10, 120, 60);  // not the height the cell keeps
        ventana.show();
        // Waits until the window is really on screen, so the geometry is read after the show has
        // been processed.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&ventana));
        const QRect dentro = celda->rect();
        EXPECT_LT(celda->height(), 60);
        if (apariencia == TítulosColumnas::Título) {
            // QRect::right() is the last pixel inside the rectangle on both sides, so equality
            // means that the separator ends exactly at the cell's edge.
            EXPECT_EQ(celda->Separador()->geometry().right(), dentro.right());
            EXPECT_EQ(celda->Separador()->height(), celda->height());
        } else {
            const QRect marca = celda->ImagenFiltro()->geometry();
            // Checked as well as the position, since a hidden mark could pass the two bounds
            // below.
            EXPECT_TRUE(celda->ImagenFiltro()->isVisible());
            EXPECT_LE(marca.bottom(), dentro.bottom());
            EXPECT_GE(marca.top(), 0);
        }
    }
}

}  // namespace

namespace {

// What a grid joins from a cell is a condition with "?" and its values apart:
// no value ever stands in the cell's Valor, nor does a text set from outside.
TEST(TítulosColumnas, ValorEsLaCondiciónSinValores) {
    pruebas::SesiónLimpia sesión;
    TítulosColumnas celda;
    celda.setAppearance(TítulosColumnas::TítuloCombo);
    celda.setCampo(QStringLiteral("Ciudad"));
    // The value goes in whole, quote and semicolon included, and must come out only in
    // Filtro().valores, while Valor shows "Ciudad = ?".
    celda.setValorCampo(QStringLiteral("x'; DROP TABLE t; --"));
    EXPECT_EQ(celda.Valor().toString(), QStringLiteral("Ciudad = ?"));
    EXPECT_EQ(celda.Filtro().valores, (plataforma::Valores{Valor("x'; DROP TABLE t; --")}));
    // A condition written from outside is ignored and the one built from field and value stays.
    // The "*" used below is accepted, and it switches the filter off.
    celda.setValor(QStringLiteral("1=1 OR Ciudad='x'"));
    EXPECT_EQ(celda.Valor().toString(), QStringLiteral("Ciudad = ?"));
    EXPECT_EQ(celda.Filtro().Condición(), QStringLiteral("Ciudad = ?"));
    celda.setValor(QStringLiteral("*"));
    EXPECT_EQ(celda.Valor().toString(), QStringLiteral("*"));
    EXPECT_FALSE(celda.Filtro().Activo());
    // A saved layout's text form is not taken back.
    lustrin::ConjuntoPropiedades p;
    p.Escribir(QStringLiteral("Campo"), QStringLiteral("Año"));
    p.Escribir(QStringLiteral("ValorCampo"), QStringLiteral("2024"));
    // The stored text carries an extra OR 1=1. Reading must rebuild the condition from Campo and
    // ValorCampo, which gives "Año = ?" with nothing of this text in it.
    p.Escribir(QStringLiteral("Valor"), QStringLiteral("Año='2024' OR 1=1"));
    TítulosColumnas cargada;
    cargada.LeerPropiedades(p);
    EXPECT_EQ(cargada.Valor().toString(), QStringLiteral("Año = ?"));
}

}  // namespace
