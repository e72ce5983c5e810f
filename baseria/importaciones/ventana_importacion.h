#pragma once
// The window both spreadsheet imports share: the workbook's path with its
// "Abrir" button, the sheet list and "Importar datos"; while the import runs a
// panel covers them with the row being written, a progress bar and a
// "Cancelar" button; when it ends the panel shows the report (created,
// updated, skipped and unmatched rows, and each listed row), which
// "Guardar informe" writes to a text file. Workbooks are .xlsx files.
#include "baseria/formularios/sub_formulario.h"
#include "baseria/importaciones/importaciones.h"

class QComboBox;
class QLabel;
class QPlainTextEdit;

namespace telarin {
class Boton2014;
class ProgressBar;
}  // namespace telarin

namespace baseria::importaciones {

class VentanaImportación : public SubFormulario {
public:
    // The title bar's one button closes the window.
    void Operación(int índice) override;

    // The file choice: the path goes into the box and the sheet list is filled.
    void AbrirArchivo();
    void LlenarHojas();
    // Reads the chosen sheet and imports it; the report stays on the panel.
    void ImportarDatos();
    // Writes the report to a file the user picks; false when nothing was written.
    bool GuardarInforme();
    // Asks the running import to stop after the row it is writing.
    void Cancelar() { cancelar_ = true; }

    const InformeImportación& Informe() const { return informe_; }
    QComboBox* CmbHojas = nullptr;
    QWidget* PtrAvance = nullptr;
    QLabel* LblRegistros = nullptr;
    telarin::ProgressBar* Pgr = nullptr;
    QPlainTextEdit* TxtInforme = nullptr;
    std::vector<telarin::Boton2014*> Cmd;  // 0 Abrir, 1 Importar datos, 2 Cancelar, 3 Guardar informe, 4 Cerrar

protected:
    // A window of the given size in twips; the file and sheet rows at `yArchivo`
    // and `yHoja`, the progress panel from `yPanel` down.
    VentanaImportación(double ancho, double alto, double yArchivo, double yHoja, double yPanel, QWidget* padre);
    virtual InformeImportación Importar(plataforma::Conexión& c, const HojaLibro& hoja, const AvanceImportación& avance) = 0;

private:
    bool Avance(int fila, int última);
    void MostrarPanel(bool importando);

    InformeImportación informe_;
    bool cancelar_ = false;
    qint64 últimoRepintado_ = -1000;
};

}  // namespace baseria::importaciones
