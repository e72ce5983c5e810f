/*
 * Fills a read-only window with one journal entry and turns its grid into an export table. The
 * constructor lays out empty labels and a grid without rows. Cargar then checks the id, reads the
 * header and after it the lines, and keeps the id so that the grid's refresh signal can load the
 * same entry again. Mostrar joins both steps and opens the window after a successful load.
 * Exportar works from the grid's cells and totals, with no query of its own.
 */
#include "baseria/documentos/visor_asiento.h"

#include "baseria/documentos/contabilidad.h"
#include "baseria/formularios/modal.h"
#include "comun/conexion_compartida.h"
#include "plataforma/dialogos.h"
#include "telarin/barras/barrt.h"
#include "telarin/grid/celdas_grid.h"
#include "telarin/grid/exportar_datos.h"
#include "telarin/grid/exportar_excel_frm.h"
#include "telarin/grid/super_grid.h"
#include "telarin/titulos/titulos_columnas.h"

#include <QDate>
#include <QLabel>

namespace baseria {

namespace {

const QString kTítuloVisorAsiento = QStringLiteral("Asiento contable");

// The lines' columns: text columns filter by their values, amounts by an
// operator; debit and credit are totalled under the grid.
const QString kColumnasVisorAsiento = QStringLiteral(
    "Cuenta|Cuenta|1100|0|0|2|0|0|1;NombreCuenta|Nombre de la cuenta|4100|0|0|2|0|0|1;"
    "Tercero|Tercero|3500|0|0|2|0|0|1;Débito|Débito|1550|1|7|1|0|0|1;Crédito|Crédito|1550|1|7|1|0|0|1;");

// Used as a derived table for both the empty grid and the filled one, so its aliases must match
// the field names in kColumnasVisorAsiento. The left joins keep a line whose account or contact is
// not found, with an empty name.
const QString kLíneasVisorAsiento = QStringLiteral(
    "SELECT d.IdDetalle, d.IdPuc AS Cuenta, COALESCE(p.NombreCuenta, '') AS NombreCuenta, "
    "COALESCE(c.Nombre, '') AS Tercero, d.Débito, d.Crédito FROM AsientosContablesDetalles d "
    "LEFT JOIN PUC p ON p.Id = d.IdPuc LEFT JOIN ContactosConsulta c ON c.IdContacto = d.IdContacto");

// The label belongs to `padre`, which deletes it. Its text can be selected with the mouse, so
// values can be copied although nothing is editable.
QLabel* RótuloVisorAsiento(QWidget* padre, double x, double y, double ancho, double alto, bool negrita = false,
                           int tamaño = 9) {
    auto* l = new QLabel(padre);
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPointSize(tamaño);
    f.setBold(negrita);
    l->setFont(f);
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    UbicarTwips(l, x, y, ancho, alto);
    return l;
}

// NULL, empty and invalid dates give an empty text, so the caption before them stays without a
// value; 5 March 2024 gives 05/03/2024.
QString FechaVisorAsiento(const plataforma::Valor& v) {
    if (v.EsNulo() || v.EsVacío()) return QString();
    const QDate d = v.Fecha();
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

}  // namespace

VisorAsientoContable::VisorAsientoContable(QWidget* padre) : SubFormulario(padre) {
    FijarTamañoTwips(12600, 8400);
    FijarFondo(Qt::white);
    CrearBarrT(QStringLiteral("ASIENTO CONTABLE"), QStringLiteral("0|0;Salir|Exportar;|"),
               {IconoBarra::Salir, IconoBarra::Imprimir});
    setWindowTitle(kTítuloVisorAsiento);
    auto* código = RótuloVisorAsiento(this, 240, 620, 2400, 260);
    código->setText(QStringLiteral("Código del asiento"));
    LblCódigo = RótuloVisorAsiento(this, 240, 880, 2400, 460, true, 16);
    LblDocumento = RótuloVisorAsiento(this, 2800, 640, 9500, 280, true);
    LblFechas = RótuloVisorAsiento(this, 2800, 940, 9500, 280);
    LblTercero = RótuloVisorAsiento(this, 2800, 1240, 9500, 280);
    LblObservación = RótuloVisorAsiento(this, 240, 1560, 12060, 280);
    LblObservación->setWordWrap(false);
    MS = new telarin::SuperGrid(this);
    MS->setVerTotales(1);
    // The host reads the rows; the grid's own export and settings stay off:
    // "Exportar" of the title bar writes the lines.
    MS->setInfoContable(1);
    MS->PermisosFormulario(QStringLiteral("0|0|0|1|0"));
    MS->setPropiedadesColumnas(kColumnasVisorAsiento + QStringLiteral("¦"));
    UbicarTwips(MS, 240, 1920, 12120, 6240);
    // The condition 1 = 0 gives the grid its columns with no rows until Cargar supplies them. The
    // single arg call fills both %1 places.
    MS->CargarRegistros(QStringLiteral("(%1) t|IdDetalle|0|SELECT * FROM (%1) t WHERE 1 = 0|VisorAsientoG0").arg(kLíneasVisorAsiento));
    // The guard covers a refresh that comes before an entry has been loaded. With `this` as
    // context, Qt drops the connection when the window is destroyed.
    QObject::connect(MS, &telarin::SuperGrid::ActualizarDatos, this, [this] {
        if (!idAsiento_.isEmpty()) Cargar(idAsiento_);
    });
}

bool VisorAsientoContable::Cargar(const QString& idAsiento) {
    bool ok = false;
    // Surrounding spaces are accepted, so " 15 " reads as 15; letters, an empty text or a number
    // too large for long long leave `ok` false.
    const long long id = idAsiento.trimmed().toLongLong(&ok);
    if (!ok || id <= 0) {
        plataforma::MsgBox(QStringLiteral("El asiento '%1' no es válido.").arg(idAsiento), plataforma::Crítico,
                           kTítuloVisorAsiento);
        return false;
    }
    try {
        plataforma::Conexión& c = *comun::ConexiónCompartida();
        // The fields are read by position below, so a change in the order of this SELECT must be
        // carried to the Campo calls. The left joins let an entry without a known document type or
        // contact still open.
        plataforma::Registros a = c.Consultar(
            QStringLiteral("SELECT a.CódigoDocumento, a.FechaAsiento, a.Fecha, a.Observación, a.IdRegistro, t.Documento, "
                           "c.Nombre, c.DocNúmero FROM AsientosContables a "
                           "LEFT JOIN ConfDocumentosContablesConsulta t ON t.Id = a.TipoDocumento "
                           "LEFT JOIN ContactosConsulta c ON c.IdContacto = a.IdCliente WHERE a.Id = ?"),
            {id});
        if (a.Fin()) {
            plataforma::MsgBox(QStringLiteral("El asiento contable ya no existe."), plataforma::Información,
                               kTítuloVisorAsiento);
            return false;
        }
        // Set only once the header is found: an invalid or vanished id returns earlier and leaves
        // the previous entry's id and labels in place.
        idAsiento_ = QString::number(id);
        LblCódigo->setText(a.Campo(0).Texto());
        const QString documento = a.Campo(5).Texto();
        // Both values go in through one arg call, so a percent sign in the document's name is not
        // taken for a placeholder.
        LblDocumento->setText(QStringLiteral("%1 (documento %2)")
                                  .arg(documento.isEmpty() ? QStringLiteral("Documento") : documento,
                                       a.Campo(4).TextoInvariante()));
        LblFechas->setText(QStringLiteral("Fecha del asiento: %1      Fecha de la operación: %2")
                               .arg(FechaVisorAsiento(a.Campo(1)), FechaVisorAsiento(a.Campo(2))));
        const QString tercero = a.Campo(6).Texto().trimmed();
        const QString nit = a.Campo(7).Texto().trimmed();
        // A number stored as "0" counts as none: "900123" adds "  (NIT 900123)" after the name,
        // while "0" or blanks add nothing.
        const bool conNit = !nit.isEmpty() && nit != QLatin1String("0");
        LblTercero->setText(QStringLiteral("Tercero: ") + tercero + (conNit ? QStringLiteral("  (NIT ") + nit + u')' : QString()));
        LblObservación->setText(QStringLiteral("Observación: ") + a.Campo(3).Texto());
        // The label does not wrap, so a long observation can be cut off; the tooltip carries the
        // full text.
        LblObservación->setToolTip(a.Campo(3).Texto());
        // The lines query does not expose the entry's id, so the lines are picked through their
        // IdDetalle, which also fixes their order.
        MS->LlenarGridRecordSet(
            c.Consultar(QStringLiteral("SELECT * FROM (%1) t WHERE t.IdDetalle IN (SELECT IdDetalle FROM "
                                       "AsientosContablesDetalles WHERE Id = ?) ORDER BY t.IdDetalle")
                            .arg(kLíneasVisorAsiento),
                        {id}));
        return true;
    } catch (const plataforma::ErrorBaseDatos& e) {
        plataforma::MsgBox(e.Mensaje(), plataforma::Crítico, kTítuloVisorAsiento);
    }
    return false;
}

// Any index other than 1 closes the window.
void VisorAsientoContable::Operación(int índice) {
    if (índice == 1) {
        Exportar();
        return;
    }
    done(0);
}

void VisorAsientoContable::Exportar() {
    QStringList títulos;
    // Filled in the same order as the grid's titles, so one column index serves both lists in the
    // callback below.
    std::vector<telarin::ClaseExportación> clases;
    for (telarin::TítulosColumnas* t : MS->Titulos()) {
        títulos << t->Caption();
        clases.push_back(telarin::ClaseExportaciónFormato(t->FormatoColumna()));
    }
    telarin::CeldasGrid* celdas = MS->MS();
    // The callback keeps plain pointers to the grid and its cells; they stay valid because the
    // wizard is local to this method and the grid belongs to the window.
    telarin::SuperGrid* grid = MS;
    telarin::ExportarExcelFrm asistente(this);
    // The lines as the grid shows them, then the totals row.
    asistente.Preparar(títulos, [celdas, grid, clases](const std::vector<int>& columnas) -> std::optional<telarin::TablaExportada> {
        telarin::TablaExportada tabla;
        for (int c : columnas) tabla.títulos << grid->Titulos().at(std::size_t(c))->Caption();
        for (int r = 0; r < celdas->Filas(); ++r) {
            std::vector<telarin::CeldaExportada> fila;
            for (int c : columnas) fila.push_back(telarin::CeldaPorClase(celdas->Texto(r, c), clases[std::size_t(c)]));
            tabla.filas.push_back(std::move(fila));
        }
        // Only numeric columns are summed. Choosing two text columns and a numeric one gives
        // "TOTALES", an empty cell and the sum; if the first chosen column is numeric, its sum
        // takes that place and the word does not appear. A grid without lines still yields this
        // row.
        std::vector<telarin::CeldaExportada> totales;
        for (std::size_t k = 0; k < columnas.size(); ++k) {
            const int c = columnas[k];
            if (clases[std::size_t(c)] == telarin::ClaseExportación::Número)
                totales.push_back(telarin::CeldaPorClase(grid->TotalizarColumna(grid->Titulos().at(std::size_t(c))->CampoTexto()),
                                                         telarin::ClaseExportación::Número));
            else
                totales.push_back({k == 0 ? QStringLiteral("TOTALES") : QString(), std::nullopt});
        }
        tabla.filas.push_back(std::move(totales));
        return tabla;
    });
    asistente.setModal(true);
    MostrarModal(asistente);
}

void VisorAsientoContable::Mostrar(const QString& idAsiento) {
    VisorAsientoContable visor;
    // Cargar has already told the user why it failed, so nothing more is shown here.
    if (!visor.Cargar(idAsiento)) return;
    MostrarModal(visor);
}

// The installed function captures nothing and builds a new window at each call, so it depends on
// no object's lifetime.
void InstalarVisorAsiento() { FijarVisorAsiento([](const QString& id) { VisorAsientoContable::Mostrar(id); }); }

}  // namespace baseria
