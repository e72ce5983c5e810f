#pragma once
// ImpresiónDiseño: the print-template control. It loads a template of
// Impresión, fills it with one record, shows it, prints it page by page (one job
// per copy), writes it as PDF or another file. Every member that prints, shows or
// writes answers whether it did; a failure is also shown in a message box and
// kept in ÚltimoError(). A template that failed to load or fill never prints.
//
// The editing commands of a template designer reach the control through
// EjecutarFunción and the ComandosEditor interface that a designer fills.
#include "plataforma/documento_texto.h"
#include "plataforma/evento.h"
#include "telarin/informes/impresion_informe_grid.h"
#include "telarin/informes/impresoras.h"
#include "telarin/informes/plantillas.h"

#include <QWidget>
#include <functional>

class QLabel;
class QScrollArea;

namespace telarin {

// What a template designer does with the numbered editor commands.
class ComandosEditor {
public:
    virtual ~ComandosEditor() = default;
    virtual void Ejecutar(int idFunción, const QString& propiedades, plataforma::DocumentoTexto& documento) = 0;
};

class ImpresiónDiseño : public QWidget {
public:
    explicit ImpresiónDiseño(QWidget* padre = nullptr);
    ~ImpresiónDiseño() override;

    plataforma::DocumentoTexto& Txt() { return documento_; }

    // Properties.
    double Zoom() const { return zoom_; }
    void setZoom(double z);
    int EditarDocumento() const { return editar_; }
    void setEditarDocumento(int v) { editar_ = v; }
    int CombinarDocumento() const { return combinar_; }
    int VerReglas() const { return verReglas_; }
    void setVerReglas(int v) { verReglas_ = v; }
    int VerBarraEstado() const { return verBarra_; }
    void setVerBarraEstado(int v) { verBarra_ = v; }
    // PDF/A in place of PDF for exported ".pdf" files and mail attachments; from
    // the setting ExportarPDFA (section "Impresión", 1 or 0) when the control is made.
    bool ExportarPDFA() const { return pdfA_; }
    void setExportarPDFA(bool v) { pdfA_ = v; }
    // The copies that ImpresiónRápida and ImprimirArchivo print (at least 1 to print).
    int Copias() const { return copias_; }
    void setCopias(int n) { copias_ = n; }
    // Two-sided prints turn on the short edge in place of the long one; from the
    // setting DobleCaraBordeCorto (section "Impresión", 1 or 0) when the control is made.
    bool DobleCaraBordeCorto() const { return bordeCorto_; }
    void setDobleCaraBordeCorto(bool v) { bordeCorto_ = v; }

    void LimpiarDocumento();
    bool MostrarDocumento(const QString& IdImpresión_A);
    bool VistaPrevia(int IdImpresión_A, const QString& IdRegistro_A, const QString& Fecha_Aux = QString());
    bool ImprimirxDispositivo(const QString& InfDispositivo);
    bool ImpresiónRápida(const QString& NombreImpresión = QString());
    bool ImprimirArchivo();
    // The name passed (or made from the template's name for "*"); the path
    // chosen goes to RutaExportada(). Empty when nothing was written. The
    // dialog opens in the documents folder on the document's kind and number.
    QString CreateArchivo(const QString& NombreArchivo);
    // Writes the document at the path; answers the path, empty when nothing was written.
    QString CrearPDFAutomatico(const QString& NombreArchivo);
    // Writes the document as PDF into a temporary folder and sends it by e-mail
    // after the compose window ("*": no recipient yet). False when it was not sent
    // (a failure is shown; a cancelled compose window shows nothing).
    bool EnviarPorCorreo(const QString& NombreArchivo, const QString& EmailDestino, const QString& Asunto_A);
    bool GrabarDocumento();
    // Writes a grid report into the document as a titled table (see
    // impresion_informe_grid.h); the document is then ready to show and print.
    void ImprimirGrid(const GridInforme& Datos, const std::vector<TítuloInforme>& Columnas, int IdFormularioAux,
                      int IdInformeAux, const QString& Inf_Informe, int IdEmpresa);
    void EjecutarFunción(int IdFunción, const QString& Propiedades);
    void FijarComandosEditor(ComandosEditor* comandos) { comandos_ = comandos; }
    // What command 71 (new template) calls to create the template row: the new
    // id, 0 when the user cancelled. The host gives it (the template store's form).
    void FijarCreadorDocumento(std::function<int()> creador) { creador_ = std::move(creador); }

    int IdImpresiónActual() const { return estado_.id; }
    const QString& RegistroActual() const { return registro_; }
    const QString& ÚltimoError() const { return error_; }
    const QString& RutaExportada() const { return rutaExportada_; }

    // Raised after each print: 1 after ImpresiónRápida, 0 after the others.
    plataforma::Evento<int> Unload;
    // Raised by command 71 with the id of the template just created; the host
    // loads it, and the control then clears its settings (a new template binds
    // to no data until it is given its own).
    plataforma::Evento<int> NuevoDocumento;

    // Repaints the pages shown.
    void Refrescar();

private:
    bool Falla(const QString& mensaje, const QString& título = QString());
    bool ListoParaImprimir();
    bool ImprimirCopias(int copias, const TrabajoImpresión& trabajo);
    QString NombreDesdePlantilla(const QString& nombre) const;
    QString RutaSugerida(const QString& nombre) const;

    plataforma::DocumentoTexto documento_;
    EstadoPlantilla estado_;
    QString registro_, error_, rutaExportada_;
    bool listo_ = false;  // loaded and filled without failure
    double zoom_ = 100;
    int editar_ = 0, combinar_ = 0, verReglas_ = 0, verBarra_ = 0, copias_ = 1;
    bool pdfA_ = false, bordeCorto_ = false;
    ComandosEditor* comandos_ = nullptr;
    std::function<int()> creador_;
    QScrollArea* área_ = nullptr;
    QLabel* páginas_ = nullptr;
};

}  // namespace telarin
