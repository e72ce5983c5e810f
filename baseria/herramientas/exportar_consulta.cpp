/*
 * Runs a caller's query and hands the chosen columns to the export wizard as a table of titles and
 * cells. Preparar gives the wizard the field names and a callback; the callback turns the picked
 * positions into names and passes them to Leer, which runs the query at that moment.
 * RegistrarAbridoresExportación makes the dialog reachable by name.
 */
#include "baseria/herramientas/exportar_consulta.h"

#include "baseria/abridores/registro_abridores.h"
#include "baseria/formularios/modal.h"
#include "baseria/herramientas/sub_columnas_conf.h"
#include "comun/bdatos_funciones.h"
#include "plataforma/dialogos.h"
#include "telarin/grid/exportar_excel_frm.h"

namespace baseria {

std::optional<telarin::TablaExportada> ExportarConsulta::Leer(const QStringList& campos, const QString& Consulta) {
    plataforma::Registros filas = comun::LLenarRegistros(Consulta);
    if (!filas.Abierto()) return std::nullopt;  // the engine's message was shown
    std::vector<int> índices;
    for (const QString& c : campos) {
        // The names are resolved to column positions once, before the rows are walked. For a query
        // giving Nombre, Total, the fields "Total|Nombre" become positions 1 and 0, and every row
        // is written in that order.
        const int i = filas.ÍndiceCampo(c.trimmed());
        if (i < 0) {
            plataforma::MsgBox(QStringLiteral("El campo ") + c + QStringLiteral(" no pertenece a la consulta"), plataforma::Crítico,
                               QStringLiteral("Exportar datos"));
            return std::nullopt;
        }
        índices.push_back(i);
    }
    telarin::TablaExportada t;
    t.títulos = campos;
    for (const auto& fila : filas.Filas()) {
        std::vector<telarin::CeldaExportada> celdas;
        for (int i : índices) {
            const plataforma::Valor& v = fila[std::size_t(i)];
            telarin::CeldaExportada c;
            c.texto = v.Texto();
            // The text is always filled; the number is added only for numeric values, so a cell
            // can be told apart as number or text.
            if (v.EsNúmero()) c.número = v.Decimal();
            celdas.push_back(c);
        }
        t.filas.push_back(std::move(celdas));
    }
    return t;
}

void ExportarConsulta::Preparar(telarin::ExportarExcelFrm& asistente, const QString& CamposAux, const QString& Consulta) {
    QStringList campos;
    // Splitting an empty text would give a list with one empty field, so the list is left empty
    // instead.
    if (!CamposAux.isEmpty()) campos = CamposAux.split(u'|');
    // The lambda holds copies of the fields and the query because the wizard can call it after
    // Preparar has returned.
    asistente.Preparar(campos, [campos, Consulta](const std::vector<int>& elegidas) -> std::optional<telarin::TablaExportada> {
        QStringList nombres;
        for (int i : elegidas) nombres << campos.value(i);
        return Leer(nombres, Consulta);
    });
}

void ExportarConsulta::VerExportar(const QString& CamposAux, const QString& Consulta) {
    telarin::ExportarExcelFrm asistente;
    Preparar(asistente, CamposAux, Consulta);
    asistente.setModal(true);
    MostrarModal(asistente);
}

void RegistrarAbridoresExportación() {
    RegistrarAbridor(QStringLiteral("ExportarExcelFrm"), [](const QStringList& a) {
        // value() gives an empty text for an argument that was not passed, where indexing would go
        // out of range.
        ExportarConsulta::VerExportar(a.value(0), a.value(1));
        return QString();
    });
    RegistrarAbridor(QStringLiteral("SubColumnasConf"), [](const QStringList& a) { return SubColumnasConf::Mostrar(a.value(0)); });
}

}  // namespace baseria
