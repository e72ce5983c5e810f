/*
 * Turns the shown text of grid cells into typed export cells and writes a table of them as a
 * workbook, a spreadsheet document or tab-separated text. ClaseExportaciónFormato gives the kind
 * that CeldaPorClase needs, and the cells that one makes fill the table handed to one of the three
 * writers. The two spreadsheet writers prefer a cell's number to its text, while the text writer
 * uses the text alone. The writers share no state, and they report a failure through the one
 * message that Falla builds.
 */
#include "telarin/grid/exportar_datos.h"

#include "telarin/formato/catalogo.h"
#include "telarin/grid/filtro_filas.h"
#include "telarin/grid/herramientas_grid.h"

#include <QFile>
#include <QSaveFile>
#include <QXmlStreamWriter>
#include <xlsxwriter.h>
#include <zip.h>

namespace telarin {

// An answer other than "1", "2" or "3" falls through to text, the kind that leaves the shown value
// as it is.
ClaseExportación ClaseExportaciónFormato(int formato) {
    const QString k = TipoExportaciónFormato(formato);
    if (k == QLatin1String("1")) return ClaseExportación::Número;
    if (k == QLatin1String("2")) return ClaseExportación::Fecha;
    if (k == QLatin1String("3")) return ClaseExportación::Hora;
    return ClaseExportación::Texto;
}

// Text and time cells pass through unchanged. A value that cannot be read as its column's kind is
// not an error: it keeps its shown text and goes out as a string.
CeldaExportada CeldaPorClase(const QString& mostrado, ClaseExportación clase) {
    CeldaExportada c{mostrado, std::nullopt};
    if (clase == ClaseExportación::Número) {
        // The text stays beside the number because the .ods and text writers still need what was
        // shown: "15%" becomes the number 15 with the text "15%".
        if (const auto n = LeerNúmeroMostrado(mostrado)) c.número = n->valor;
    } else if (clase == ClaseExportación::Fecha) {
        // A readable date is rewritten with a four-digit year and two-digit day and month,
        // whatever form the grid showed.
        if (const auto f = LeerValorTecleado(mostrado, ClaseValor::Fecha))
            c.texto = f->Fecha().toString(QStringLiteral("dd/MM/yyyy"));
    }
    return c;
}

namespace {
ResultadoExportación Falla(const QString& ruta) {
    return {false, QStringLiteral("No se pudo escribir el archivo ") + ruta +
                       QStringLiteral(". Revise que la carpeta exista y que el archivo no esté abierto en otro programa.")};
}
}  // namespace

// Captions go to row 0 and data row r to sheet row r + 1. The flag "bien" is part of both loop
// conditions, so the first cell the library refuses, such as a text beyond Excel's length limit,
// ends the writing.
ResultadoExportación ExportarDatosExcel(const TablaExportada& tabla, const QString& ruta) {
    lxw_workbook* libro = workbook_new(QFile::encodeName(ruta).constData());
    if (!libro) return Falla(ruta);
    lxw_worksheet* hoja = workbook_add_worksheet(libro, nullptr);
    bool bien = hoja != nullptr;
    for (int k = 0; bien && k < tabla.títulos.size(); ++k)
        bien = worksheet_write_string(hoja, 0, lxw_col_t(k), tabla.títulos[k].toUtf8().constData(), nullptr) == LXW_NO_ERROR;
    for (std::size_t r = 0; bien && r < tabla.filas.size(); ++r) {
        const auto& fila = tabla.filas[r];
        for (std::size_t k = 0; bien && k < fila.size(); ++k) {
            const CeldaExportada& c = fila[k];
            const lxw_row_t f = lxw_row_t(r + 1);
            // The number goes in as a double without a cell format, so a currency sign or a
            // percent sign in the shown text is not carried over. A cell with neither number nor
            // text is left out of the sheet.
            if (c.número) bien = worksheet_write_number(hoja, f, lxw_col_t(k), c.número->ADoble(), nullptr) == LXW_NO_ERROR;
            else if (!c.texto.isEmpty())
                bien = worksheet_write_string(hoja, f, lxw_col_t(k), c.texto.toUtf8().constData(), nullptr) == LXW_NO_ERROR;
        }
    }
    // libxlsxwriter creates the file and frees the workbook here, so the call is needed even after
    // a cell has failed.
    const bool cerrado = workbook_close(libro) == LXW_NO_ERROR;
    if (!bien || !cerrado) {
        if (!cerrado) return Falla(ruta);
        // Closing worked but a cell was refused: the file would open normally with rows missing,
        // so it is removed.
        QFile::remove(ruta);
        return Falla(ruta);
    }
    return {true, QString()};
}

namespace {

// Builds content.xml in memory. The prefixes are written by hand as part of each element name, so
// the xmlns attributes on the root must declare every prefix used below.
QByteArray ContenidoOds(const TablaExportada& tabla) {
    QByteArray xml;
    QXmlStreamWriter w(&xml);
    w.writeStartDocument();
    w.writeStartElement(QStringLiteral("office:document-content"));
    w.writeAttribute(QStringLiteral("xmlns:office"), QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:office:1.0"));
    w.writeAttribute(QStringLiteral("xmlns:table"), QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:table:1.0"));
    w.writeAttribute(QStringLiteral("xmlns:text"), QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:text:1.0"));
    w.writeAttribute(QStringLiteral("office:version"), QStringLiteral("1.2"));
    w.writeStartElement(QStringLiteral("office:body"));
    w.writeStartElement(QStringLiteral("office:spreadsheet"));
    w.writeStartElement(QStringLiteral("table:table"));
    w.writeAttribute(QStringLiteral("table:name"), QStringLiteral("Hoja1"));
    // The declared type "string" is what keeps a text such as "=1+1" or "007" from being taken as
    // a formula or a number.
    auto texto = [&w](const QString& t) {
        w.writeStartElement(QStringLiteral("table:table-cell"));
        w.writeAttribute(QStringLiteral("office:value-type"), QStringLiteral("string"));
        w.writeTextElement(QStringLiteral("text:p"), t);
        w.writeEndElement();
    };
    w.writeStartElement(QStringLiteral("table:table-row"));
    for (const QString& t : tabla.títulos) texto(t);
    w.writeEndElement();
    for (const auto& fila : tabla.filas) {
        w.writeStartElement(QStringLiteral("table:table-row"));
        for (const CeldaExportada& c : fila) {
            if (c.número) {
                w.writeStartElement(QStringLiteral("table:table-cell"));
                w.writeAttribute(QStringLiteral("office:value-type"), QStringLiteral("float"));
                // The value attribute is what the spreadsheet calculates with; the paragraph after
                // it holds the text as the grid showed it.
                w.writeAttribute(QStringLiteral("office:value"), c.número->Texto());
                w.writeTextElement(QStringLiteral("text:p"), c.texto);
                w.writeEndElement();
            } else if (c.texto.isEmpty()) {
                // An empty cell must still be written, since a cell's column is given only by its
                // place in the row.
                w.writeEmptyElement(QStringLiteral("table:table-cell"));
            } else {
                texto(c.texto);
            }
        }
        w.writeEndElement();
    }
    // Closes the table, spreadsheet, body and root elements that are still open.
    w.writeEndDocument();
    return xml;
}

QByteArray ManifiestoOds() {
    return QByteArrayLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<manifest:manifest xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\" manifest:version=\"1.2\">\n"
        " <manifest:file-entry manifest:full-path=\"/\" manifest:version=\"1.2\" "
        "manifest:media-type=\"application/vnd.oasis.opendocument.spreadsheet\"/>\n"
        " <manifest:file-entry manifest:full-path=\"content.xml\" manifest:media-type=\"text/xml\"/>\n"
        "</manifest:manifest>\n");
}

// Adds one entry to the zip. With "guardado" the method and level are both 0, which stores the
// bytes uncompressed.
bool Parte(zipFile z, const char* nombre, const QByteArray& datos, bool guardado) {
    zip_fileinfo info{};
    if (zipOpenNewFileInZip(z, nombre, &info, nullptr, 0, nullptr, 0, nullptr, guardado ? 0 : Z_DEFLATED,
                            guardado ? 0 : Z_DEFAULT_COMPRESSION) != ZIP_OK)
        return false;
    const bool escrito = zipWriteInFileInZip(z, datos.constData(), unsigned(datos.size())) == ZIP_OK;
    // The entry is closed first and the write result tested afterwards, so a failed write does not
    // leave it open.
    return zipCloseFileInZip(z) == ZIP_OK && escrito;
}

}  // namespace

ResultadoExportación ExportarDatosCalc(const TablaExportada& tabla, const QString& ruta) {
    zipFile z = zipOpen(QFile::encodeName(ruta).constData(), APPEND_STATUS_CREATE);
    if (!z) return Falla(ruta);
    // The OpenDocument format wants this entry first and uncompressed, so that the file type can
    // be read at a fixed place near the start.
    bool bien = Parte(z, "mimetype", QByteArrayLiteral("application/vnd.oasis.opendocument.spreadsheet"), true);
    bien = bien && Parte(z, "content.xml", ContenidoOds(tabla), false);
    bien = bien && Parte(z, "META-INF/manifest.xml", ManifiestoOds(), false);
    // Runs after a failed part too, because it releases the zip handle.
    const bool cerrado = zipClose(z, nullptr) == ZIP_OK;
    if (!bien || !cerrado) {
        QFile::remove(ruta);
        return Falla(ruta);
    }
    return {true, QString()};
}

ResultadoExportación ExportarDatosTexto(const TablaExportada& tabla, const QString& ruta) {
    // QSaveFile writes to a temporary file that replaces the target only in commit, so a failure
    // leaves an earlier file at this path intact.
    QSaveFile archivo(ruta);
    if (!archivo.open(QIODevice::WriteOnly)) return Falla(ruta);
    if (!tabla.títulos.isEmpty()) {
        // Each character is replaced singly, so a CR LF pair inside a cell becomes two blanks.
        auto limpio = [](QString t) { return t.replace(u'\t', u' ').replace(u'\r', u' ').replace(u'\n', u' '); };
        QString texto = QChar(0xFEFF);
        QStringList línea;
        for (const QString& t : tabla.títulos) línea << limpio(t);
        texto += línea.join(u'\t') + QStringLiteral("\r\n");
        for (const auto& fila : tabla.filas) {
            línea.clear();
            for (const CeldaExportada& c : fila) línea << limpio(c.texto);
            texto += línea.join(u'\t') + QStringLiteral("\r\n");
        }
        archivo.write(texto.toUtf8());
    }
    // commit also fails when the earlier write did, which is why the result of write is not tested
    // there.
    if (!archivo.commit()) return Falla(ruta);
    return {true, QString()};
}

}  // namespace telarin
