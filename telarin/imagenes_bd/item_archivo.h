#pragma once
// The PDF document of one record, kept in the store's Documentos table: shown in
// a PDF view from its stamped copy (written from the store only when missing or
// stale), or our own "no document" page when the record has none. The button
// lets the user pick another PDF file; the host stores it with
// GrabarArchivo_Campo when it saves the record.
//
// A picked file that is not a PDF, or is larger than the limit, is refused with a
// message and leaves the view, the current file and the changed flag as they
// were; success is announced only after the document loaded.
#include <QString>
#include <QWidget>

class QPdfDocument;
class QPdfView;
class QToolButton;
class QBuffer;

namespace telarin {

class ItemArchivo : public QWidget {
    Q_OBJECT
public:
    explicit ItemArchivo(QWidget* padre = nullptr);

    // Shows the record's document (or the "no document" page). A file the user
    // picked and has not saved stays the current file.
    void MostrarArchivo(const QString& IdReg);
    // Stores the current file as the record's document when it changed. False
    // after a message when it could not be stored.
    bool GrabarArchivo_Campo();
    // Lets the user pick a PDF file and shows it.
    void CargarArchivo();
    // Shows a file given by the host and marks it changed.
    void MostrarPDF(const QString& NombreArchivo_Aux);
    // A picked file is also copied to this path from now on.
    void CambiarNombre(const QString& NombreArchivo_Aux);
    // Copies a file byte for byte; without a source it refuses with a message
    // and leaves the target as it is.
    bool GuardarPdf(const QString& Path_Imagen, const QString& NuevoNombre);

    QString NombreDocumento() const { return nombreDocumento_; }
    void NombreDocumento(const QString& v) { nombreDocumento_ = v; }
    QString ModificarDocumento() const { return QString::number(modificar_); }
    void ModificarDocumento(const QString& v);
    unsigned char ValiarRegistro() const { return validar_; }
    void ValiarRegistro(unsigned char v) { validar_ = v; }

    QString ArchivoActual() const { return actual_; }
    QString IdDocumento() const { return idDocumento_; }
    int Cambiado() const { return cambiado_; }
    // Whether the view shows the "no document" page.
    bool MuestraSinDocumento() const { return sinDocumento_; }
    int Páginas() const;
    QPdfView* Vista() const { return vista_; }
    QToolButton* Botón() const { return botón_; }

signals:
    void CambioValor();
    void AgregarRegistro();

protected:
    void resizeEvent(QResizeEvent*) override;
    void paintEvent(QPaintEvent*) override;

private:
    // Loads a file into the view; false (view cleared) when it does not load as a PDF.
    bool Cargar(const QString& ruta, QString* motivo = nullptr);
    void CargarSinDocumento();
    void Vaciar();

    QString nombreDocumento_;
    unsigned char modificar_ = 0;
    unsigned char validar_ = 0;
    QString filtro_, idDocumento_, actual_, destino_;
    int cambiado_ = 0;
    int copiarAlCargar_ = 0;
    bool elegido_ = false;  // the current file was picked or given, not read from the store
    bool sinDocumento_ = false;
    QPdfDocument* documento_ = nullptr;
    QPdfView* vista_ = nullptr;
    QToolButton* botón_ = nullptr;
    QBuffer* sinDatos_ = nullptr;
};

}  // namespace telarin
