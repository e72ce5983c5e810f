#pragma once
// Export of a document: the format follows the file name's extension (PDF or
// PDF/A, HTML, plain text, or the template container); DOC, DOCX and RTF answer
// "Formato no soportado". A file is written whole or not at all.
#include "plataforma/documento_texto.h"

#include <QString>

namespace telarin {

// Formats by number: 0 none, 1 plain text, 3 container, 4 HTML, 5 RTF, 9 DOC,
// 12 PDF, 13 DOCX, 14 PDF/A.
int FormatoExportación(const QString& ruta, bool pdfA = false);

// Writes the bytes into a temporary file that takes the name only when written
// whole; false with the reason in Spanish (an earlier file stays as it was).
bool EscribirArchivo(const QString& ruta, const QByteArray& bytes, QString* error);

// Writes the document; false with the reason (shown by the caller).
bool GuardarSegúnExtensión(const QString& ruta, plataforma::DocumentoTexto& documento, bool pdfA, QString* error);

// The save dialog with the suggested name; the chosen path (".pdf" added when it
// has no extension), empty when cancelled. Writes the file; a failure is shown.
QString ExportarConDiálogo(const QString& nombreSugerido, plataforma::DocumentoTexto& documento, bool pdfA);

// A file name made from a template name: no folder separators or characters a
// file system refuses.
QString NombreArchivoSeguro(const QString& nombre);

}  // namespace telarin
