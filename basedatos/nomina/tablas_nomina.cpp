#include "basedatos/nomina/tablas_nomina.h"

#include <QDate>

namespace basedatos {

using namespace tipos;

std::vector<Tabla> TablasNómina() {
    return {
        // One row per company and pay period; IdNominaEmpresa is the header's
        // id. TipoNómina is the period kind of the payroll rules (1 weekly, 2
        // fortnightly, 3 monthly, ...); SwCerrada 1 once the period is paid.
        {QStringLiteral("NóminaEncabezado"),
         {
             {"IdNominaEmpresa", Id},
             {"IdEmpresa", Entero},
             {"TipoNómina", Entero},
             {"FechaInicio", Fecha},
             {"FechaFin", Fecha},
             {"Descripción", Texto},
             {"SwCerrada", Sw},
         },
         {{{"FechaFin"}}, {{"IdEmpresa"}}}},
        // Job titles of the employment contracts: the base hours of the month,
        // the hourly value paid, the share of the salary that is the
        // contribution base, and the cost centre (Negocios) they belong to.
        {QStringLiteral("ContratosCargosEmpleos"),
         {
             {"Id", Clave},
             {"Cargo", Texto},
             {"HorasBase", Decimal},
             {"ValorHoraPagada", Decimal},
             {"IBC_Por", Decimal},
             {"IdCentroCosto", Entero},
         },
         {{{"Cargo"}}}},
    };
}

std::vector<Vista> VistasNómina() {
    return {
        {QStringLiteral("NóminaEncabezadoConsulta"),
         QStringLiteral("SELECT n.IdNominaEmpresa, n.IdEmpresa, COALESCE(e.Nombre, '') AS NombreEmpresa, n.TipoNómina, "
                        "n.FechaInicio, n.FechaFin, n.Descripción, n.SwCerrada "
                        "FROM NóminaEncabezado n LEFT JOIN EmpresasContables e ON e.IdEmpresa = n.IdEmpresa"),
         {"IdNominaEmpresa", "IdEmpresa", "NombreEmpresa", "TipoNómina", "FechaInicio", "FechaFin", "Descripción",
          "SwCerrada"}},
    };
}

void CargarDemoNómina(plataforma::Conexión& c) {
    const QString encabezado = QStringLiteral(
        "INSERT INTO NóminaEncabezado (IdEmpresa, TipoNómina, FechaInicio, FechaFin, Descripción, SwCerrada) "
        "VALUES (0, 2, ?, ?, ?, ?)");
    c.Ejecutar(encabezado, {QDate(2026, 11, 1), QDate(2026, 11, 15), QStringLiteral("PRIMERA QUINCENA DE NOVIEMBRE"), 1});
    c.Ejecutar(encabezado, {QDate(2026, 11, 16), QDate(2026, 11, 30), QStringLiteral("SEGUNDA QUINCENA DE NOVIEMBRE"), 0});
}

}  // namespace basedatos
