#pragma once
// Lays a DocumentoTexto out on its pages and paints them: the body flows from
// page to page inside the margins, between the header and the footer of each
// page; page-number fields show the page being painted; page objects lie behind
// or in front of the text. Painting works on any device (printer, PDF, image):
// the painter is scaled from layout units to the device's resolution.
#include "plataforma/documento_texto.h"

#include <QFileDevice>
#include <QImage>
#include <QString>

class QPainter;
class QPagedPaintDevice;

namespace plataforma {

class Paginador {
public:
    explicit Paginador(DocumentoTexto& documento);

    // The page count (at least 1) of the layout made when the paginator was built.
    int Páginas() const { return páginas_; }
    // Lays the document out again (after it changed) and answers its page count.
    int Maquetar();
    // The page size in layout units.
    QSizeF TamañoPágina() const;
    // Paints page `página` (1-based) with the painter's origin at the page's top
    // left; `resolución` is the device's dots per inch.
    void PintarPágina(QPainter& pintor, int página, double resolución);

private:
    int ParteEncabezado(int página) const;
    int PartePie(int página) const;
    void PintarParte(QPainter& pintor, int parte, int página, double y);
    void PintarObjetos(QPainter& pintor, int página, bool detrás);

    DocumentoTexto& doc_;
    QRectF contenido_;  // layout units
    double altoEncabezado_ = 0, altoPie_ = 0, altoCuerpo_ = 0;
    int páginas_ = 1;
};

// The page painted into an image at the given resolution, on white.
QImage ImagenPágina(DocumentoTexto& documento, int página, int puntosPorPulgada = 96);

// Writes the document as PDF (PDF/A-1b when pdfA), whole or not at all
// (EscribirArchivoEntero). False with the reason in
// `error` (in Spanish); an earlier file of that name is then left as it was.
bool EscribirPDF(DocumentoTexto& documento, const QString& ruta, bool pdfA, QString* error = nullptr);
// Writes the bytes into a temporary file that takes the name `ruta` only when
// every byte was written; false with the reason in Spanish otherwise (an
// earlier file of that name stays as it was).
bool EscribirArchivoEntero(const QString& ruta, const QByteArray& bytes, QString* error = nullptr);
// Why a file could not be written, in Spanish, from its error kind.
QString MotivoArchivo(const QFileDevice& archivo);
// Paints every page on a paged device (a PDF writer or a printer) already set up.
bool PintarEnDispositivo(DocumentoTexto& documento, QPagedPaintDevice& dispositivo, QString* error = nullptr);

}  // namespace plataforma
