// The record tool bar's period and company filter as plain functions: the
// conditions with their bound values, and the period titles.
#include "telarin/barras/filtro_periodo.h"

#include <gtest/gtest.h>

using namespace telarin;
using plataforma::Valor;
using plataforma::Valores;

namespace {

struct CasoCeldas {
    const char* día;
    const char* mes;
    const char* año;
    // A blocked cell adds no condition even when it holds a value: 13/03/2024 with the day blocked
    // filters by month and year alone.
    bool bloquearDía, bloquearMes;
    int empresa;  // with the company filter on
    const char* texto;
    Valores valores;
};

// A cell holding "*" or nothing adds no condition. The bound values must follow the order of the
// question marks, with the company last, since they are matched by position.
TEST(FiltroPeriodo, CondicionesDeLasCeldasYLaEmpresa) {
    const CasoCeldas casos[] = {
        {"13", "03", "2024", false, false, TodasLasEmpresas, " Where Día=? And Mes=? And Año=?", {"13", "03", "2024"}},
        {"13", "03", "2024", true, false, TodasLasEmpresas, " Where Mes=? And Año=?", {"03", "2024"}},
        {"13", "03", "2024", true, true, TodasLasEmpresas, " Where Año=?", {"2024"}},
        {"13", "03", "2024", true, false, 2, " Where Mes=? And Año=? and IdEmpresa=?", {"03", "2024", 2LL}},
        {"*", "*", "*", true, false, 2, " Where IdEmpresa=?", {2LL}},
        {"*", "*", "*", true, false, TodasLasEmpresas, "", {}},
        {"*", "", "2024", false, false, TodasLasEmpresas, " Where Año=?", {"2024"}},
        // No company allowed: a condition that matches no company.
        {"*", "03", "2024", true, false, EmpresaSinAcceso, " Where Mes=? And Año=? and IdEmpresa=?", {"03", "2024", -2LL}},
    };
    for (const CasoCeldas& c : casos) {
        const std::array<CeldaFiltro, 3> celdas = {CeldaFiltro{QStringLiteral("Día"), QString::fromUtf8(c.día)},
                                                   CeldaFiltro{QStringLiteral("Mes"), QString::fromUtf8(c.mes)},
                                                   CeldaFiltro{QStringLiteral("Año"), QString::fromUtf8(c.año)}};
        // The company is added after the cells because its joining word depends on them: " and "
        // after an existing condition, " Where " when the cells gave none, as in the row with
        // three asterisks and company 2.
        const FiltroSQL f = AgregarFiltroEmpresa(FiltroCeldas(celdas, c.bloquearDía, c.bloquearMes), true, c.empresa);
        EXPECT_EQ(f.texto, QString::fromUtf8(c.texto)) << c.texto;
        EXPECT_EQ(f.valores, c.valores) << c.texto;
    }
    // With the company filter off the company never joins.
    const FiltroSQL sinEmpresa = AgregarFiltroEmpresa({QStringLiteral(" Where Año=?"), {"2024"}}, false, 2);
    EXPECT_EQ(sinEmpresa.texto, QStringLiteral(" Where Año=?"));
}

// The upper bound is the day after the last one, compared with "<". For 1 to 15 March the bound is
// 16 March, so a record dated the 15th at 18:30 is still included, which "<=" against the 15th at
// midnight would leave out.
TEST(FiltroPeriodo, EntreFechasIncluyeElÚltimoDía) {
    const FiltroSQL f = FiltroEntreFechas(QDate(2024, 3, 1), QDate(2024, 3, 15));
    EXPECT_EQ(f.texto, QStringLiteral(" Where Fecha>=? and Fecha<?"));
    EXPECT_EQ(f.valores, (Valores{QDate(2024, 3, 1), QDate(2024, 3, 16)}));
}

// With a single date the title ignores the day, so even 31/02/2024 names February. Two dates
// within one month share its name, while dates in different months are both written in full.
TEST(FiltroPeriodo, TítulosDelPeriodo) {
    const std::tuple<const char*, const char*, const char*> casos[] = {
        {"13/03/2024", "", "PERIODO: MARZO DE 2024"},
        {"*/03/2024", "", "PERIODO: MARZO DE 2024"},
        {"31/02/2024", "", "PERIODO: FEBRERO DE 2024"},
        {"*/*/2024", "", "PERIODO: AÑO 2024"},
        {"*/*/*", "", ""},
        // The last day chosen is the one named.
        {"01/03/2024", "15/03/2024", "PERIODO: ENTRE EL 1 Y EL 15 DE MARZO DE 2024"},
        {"01/03/2024", "31/03/2024", "PERIODO: ENTRE EL 1 Y EL 31 DE MARZO DE 2024"},
        {"20/02/2024", "15/03/2024", "PERIODO: ENTRE EL 20/02/2024 Y EL 15/03/2024"},
    };
    for (const auto& [f1, f2, título] : casos)
        EXPECT_EQ(TítuloPeríodo(QString::fromUtf8(f1), QString::fromUtf8(f2)), QString::fromUtf8(título)) << f1;
}

TEST(FiltroPeriodo, FechaCompletaYFechaFiltro) {
    // A fixed today keeps the results independent of the clock, and its day 31 forces the cut to a
    // shorter month: "*" in February 2023 takes 31 and ends as 28.
    const QDate hoy(2023, 1, 31);
    EXPECT_EQ(FechaCompletaPartes("*", "02", "2023", hoy), QStringLiteral("28/02/2023"));
    EXPECT_EQ(FechaCompletaPartes("15", "*", "*", hoy), QStringLiteral("15/01/2023"));
    EXPECT_EQ(FechaCompletaPartes("31", "04", "2024", hoy), QStringLiteral("30/04/2024"));
    // Unlike FechaCompletaPartes, this one keeps the "*" instead of filling it from today, but it
    // also cuts the day to the month's length: 31 becomes 29 in February of the leap year 2024.
    EXPECT_EQ(FechaFiltroPartes("*", "03", "2024"), QStringLiteral("*/03/2024"));
    EXPECT_EQ(FechaFiltroPartes("31", "02", "2024"), QStringLiteral("29/02/2024"));
    // A month no date accepts leaves the composed text.
    EXPECT_EQ(FechaFiltroPartes("31", "13", "2024"), QStringLiteral("01/13/2024"));
}

}  // namespace
