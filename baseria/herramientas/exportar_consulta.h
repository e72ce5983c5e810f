#pragma once
// The library's export dialog: the fields of a query are picked and ordered in
// the grid export wizard and the query's rows are written as a workbook, a
// spreadsheet document or tab-separated text (the control library's writers).
// The query is the caller's, run read-only on the shared connection; the chosen
// fields are taken from its rows by name (checked against the query's own
// columns), so no field name is ever written into a statement.
#include "telarin/grid/exportar_datos.h"

#include <QString>
#include <optional>
#include <vector>

namespace telarin {
class ExportarExcelFrm;
}

namespace baseria {

class ExportarConsulta {
public:
    // Fills the wizard with the fields ("|"-separated) and shows it modally.
    static void VerExportar(const QString& CamposAux, const QString& Consulta);
    // The wizard filled, without showing it (the steps tests take).
    static void Preparar(telarin::ExportarExcelFrm& asistente, const QString& CamposAux, const QString& Consulta);
    // The rows of the chosen fields; none after saying which field the query
    // lacks or why it could not be read.
    static std::optional<telarin::TablaExportada> Leer(const QStringList& campos, const QString& Consulta);
};

// Registers "ExportarExcelFrm" (fields, query) and "SubColumnasConf" (object id)
// in the registry of openers.
void RegistrarAbridoresExportación();

}  // namespace baseria
