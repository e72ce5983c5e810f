/*
 * Turns a document into a file whose format is picked from the end of its name. The path is first
 * mapped to a format number, which then selects the writer: text, container and HTML are built in
 * memory and written as bytes, while PDF goes to the paginator's own writer. Failures travel up as
 * a message, which only the dialog function shows.
 */
#include "telarin/informes/complementos.h"

#include "plataforma/contenedor_documento.h"
#include "plataforma/dialogos.h"
#include "plataforma/paginador.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QTextDocument>

namespace telarin {

int FormatoExportación(const QString& ruta, bool pdfA) {
    // The last four characters are compared in upper case, so four-letter extensions appear
    // without their dot: "carta.html" gives "HTML" and "carta.htm" gives ".HTM".
    const QString fin = ruta.right(4).toUpper();
    if (fin == QLatin1String(".TXT")) return 1;
    if (fin == QLatin1String(".TXM") || fin == QLatin1String(".TXW")) return 3;
    if (fin == QLatin1String(".RTF")) return 5;
    if (fin == QLatin1String(".DOC")) return 9;
    if (fin == QLatin1String("HTML") || fin == QLatin1String(".HTM")) return 4;
    if (fin == QLatin1String("DOCX")) return 13;
    if (fin == QLatin1String(".PDF")) return pdfA ? 14 : 12;
    return 0;
}

namespace {

QString Html(plataforma::DocumentoTexto& d) {
    QString cuerpo;
    // Header, body and footer are written once each in this order, as a continuous page without
    // pagination; parts the document lacks are skipped.
    for (int p : {plataforma::partes::Encabezado, plataforma::partes::Cuerpo, plataforma::partes::Pie}) {
        QTextDocument* parte = d.ParteSiExiste(p);
        if (!parte) continue;
        QString h = parte->toHtml();
        const int i = h.indexOf(QLatin1String("<body"));
        const int j = h.lastIndexOf(QLatin1String("</body>"));
        // Each part's toHtml is a complete page, so only what lies between the end of its body tag
        // and the closing tag is kept; nesting whole pages would give invalid HTML.
        if (i >= 0 && j > i) h = h.mid(h.indexOf(QLatin1Char('>'), i) + 1, j - h.indexOf(QLatin1Char('>'), i) - 1);
        cuerpo += QStringLiteral("<div>") + h.remove(plataforma::MarcaCampoVacío) + QStringLiteral("</div>\n");
    }
    // Both values go into a single arg call: with chained calls, a "%2" typed in the document's
    // text could be taken for a placeholder.
    return QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>%1</title></head><body>\n%2</body></html>\n")
        .arg(QString().toHtmlEscaped(), cuerpo);
}

}  // namespace

bool EscribirArchivo(const QString& ruta, const QByteArray& bytes, QString* error) {
    return plataforma::EscribirArchivoEntero(ruta, bytes, error);
}

bool GuardarSegúnExtensión(const QString& ruta, plataforma::DocumentoTexto& documento, bool pdfA, QString* error) {
    switch (FormatoExportación(ruta, pdfA)) {
    case 1: return EscribirArchivo(ruta, documento.TextoPlano().toUtf8(), error);
    case 3: return EscribirArchivo(ruta, plataforma::GuardarContenedor(documento), error);
    case 4: return EscribirArchivo(ruta, Html(documento).toUtf8(), error);
    case 12: return plataforma::EscribirPDF(documento, ruta, false, error);
    case 14: return plataforma::EscribirPDF(documento, ruta, true, error);
    // RTF, DOC and DOCX are recognised by number but have no writer, so they end here together
    // with unknown extensions.
    default:
        if (error) *error = QStringLiteral("Formato no soportado");
        return false;
    }
}

QString ExportarConDiálogo(const QString& nombreSugerido, plataforma::DocumentoTexto& documento, bool pdfA) {
    QString ruta = plataforma::Diálogos().GuardarArchivo(
        QStringLiteral("Exportar"), nombreSugerido,
        QStringLiteral("Documento PDF (*.pdf);;Texto (*.txt);;Página web (*.html *.htm)"));
    // Cancelling and a failed write both return an empty path; the failure has already been shown
    // by then.
    if (ruta.isEmpty()) return QString();
    // Only a name without a suffix is completed: "informe" becomes "informe.pdf", but "informe.v2"
    // counts as having one and is refused as an unsupported format.
    if (QFileInfo(ruta).suffix().isEmpty()) ruta += QStringLiteral(".pdf");
    QString error;
    if (!GuardarSegúnExtensión(ruta, documento, pdfA, &error)) {
        plataforma::MsgBox(error, plataforma::Crítico);
        return QString();
    }
    return ruta;
}

QString NombreArchivoSeguro(const QString& nombre) {
    // Replacement comes before the leading dots are removed: "../a:b" becomes ".._a_b" and then
    // "_a_b".
    static const QRegularExpression prohibidos(QStringLiteral("[/\\\\:*?\"<>|\\x00-\\x1f]"));
    QString r = nombre;
    r.replace(prohibidos, QStringLiteral("_"));
    while (r.startsWith(QLatin1Char('.'))) r.remove(0, 1);
    // A name made only of dots, or an empty one, becomes "documento"; the rest are cut to 120
    // characters.
    return r.isEmpty() ? QStringLiteral("documento") : r.left(120);
}

}  // namespace telarin
