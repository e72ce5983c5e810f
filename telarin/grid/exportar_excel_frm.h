#pragma once
// ExportarExcelFrm: the export wizard. The user picks the columns and their
// order (two lists, moved with ">", ">>", "<", "<<"), the format (a workbook,
// a spreadsheet document or a text file) and the file; "Exportar" reads the
// rows through the caller's source, writes them (exportar_datos.h), reports a
// failure and opens the file written. The grid shows it modeless; the business
// library's export dialog shows it modally.
#include "telarin/grid/exportar_datos.h"

#include <QDialog>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

class QLabel;
class QLineEdit;
class QListWidget;
class QRadioButton;
class QStackedWidget;

namespace telarin {

class MenuSuperior;

class ExportarExcelFrm : public QDialog {
public:
    // The rows of the chosen columns (indexes into the captions given), read when
    // "Exportar" is pressed; none when they cannot be read (the source says why).
    using Fuente = std::function<std::optional<TablaExportada>(const std::vector<int>& columnas)>;

    explicit ExportarExcelFrm(QWidget* padre = nullptr);
    static ExportarExcelFrm& Instancia();

    // Starts afresh: every caption chosen in order, step 0 in front, no format
    // and no file chosen.
    void Preparar(const QStringList& títulos, Fuente fuente);
    // Preparar, then shown modeless.
    void VerExportar(const QStringList& títulos, Fuente fuente);

    // ">" 0, ">>" 1, "<" 2, "<<" 3.
    void Mover(int comando);
    // Steps 0 to 2 bring their page to the front; 3 exports and closes.
    void Paso(int índice);
    // 0 workbook (.xlsx), 1 spreadsheet document (.ods), 2 text (.txt).
    void ElegirFormato(int formato);
    // The file button: asks for the file to write (the dialog asks before
    // replacing one).
    void ElegirArchivo();

    QListWidget* LstAll() const { return lstAll_; }
    QListWidget* LstSelected() const { return lstSelected_; }
    QLineEdit* TxtCampo() const { return txtCampo_; }
    int Formato() const { return formato_; }
    int PáginaActual() const;
    // The file last written, empty when the last "Exportar" wrote none.
    const QString& ÚltimoArchivo() const { return últimoArchivo_; }

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void Exportar();
    QListWidget* lstAll_ = nullptr;
    QListWidget* lstSelected_ = nullptr;
    QLineEdit* txtCampo_ = nullptr;
    QStackedWidget* páginas_ = nullptr;
    MenuSuperior* wizar_ = nullptr;
    QRadioButton* opt_[3] = {};
    Fuente fuente_;
    int formato_ = -1;
    QString últimoArchivo_;
    // The path the save dialog answered, which asked itself before replacing
    // that file; any other path (another format's extension, a typed one) is
    // asked about here when the file exists.
    QString rutaConfirmada_;
};

}  // namespace telarin
