/*
 * Reads the cell texts of .xlsx workbooks and writes a sheet back to a new one. Abrir unpacks the
 * workbook's index parts, pairs each sheet name with its part and keeps the shared strings, then
 * lets the container go. LeerHoja opens the same path again and unpacks only the sheet asked for,
 * resolving its cells against those strings, so the file must still be there. The size limits and
 * damaged content end in an ErrorLibro. EscribirLibroMarcado takes a HojaLibro, and
 * RutaLibroMarcado gives a free file name beside an original.
 */
#include "baseria/documentos/libro_xlsx.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>
#include <minizip/unzip.h>
#include <xlsxwriter.h>

#include <memory>
#include <optional>

namespace baseria {

namespace {

constexpr qint64 kMáximoArchivo = 64LL * 1024 * 1024;
constexpr qint64 kMáximoParte = 64LL * 1024 * 1024;
constexpr qint64 kMáximoCeldas = 2'000'000;
constexpr int kMáximoFilas = 1'048'576;
// The last column allowed is XFD: 24 * 676 + 6 * 26 + 4 = 16384.
constexpr int kMáximoColumnas = 16'384;

const QString kNoEsLibro = QStringLiteral("El archivo no es un libro .xlsx válido o está dañado");

// Closes the container on every way out, including the exceptions thrown while a part is being
// read. unique_ptr does not call it for a null handle, so a failed open closes nothing.
struct CerrarZip {
    void operator()(void* z) const { unzClose(z); }
};
using Zip = std::unique_ptr<void, CerrarZip>;

Zip AbrirZip(const QString& ruta) {
    Zip z(unzOpen64(QFile::encodeName(ruta).constData()));
    if (!z) throw ErrorLibro(kNoEsLibro);
    return z;
}

// One part of the container, unpacked; an empty optional when it is absent.
std::optional<QByteArray> LeerParte(void* zip, const QString& nombre) {
    // A successful search also makes the part the current one, which the calls below work on
    // without naming it.
    if (unzLocateFile(zip, nombre.toUtf8().constData(), 0) != UNZ_OK) return std::nullopt;
    unz_file_info64 info{};
    if (unzGetCurrentFileInfo64(zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) throw ErrorLibro(kNoEsLibro);
    if (info.uncompressed_size > quint64(kMáximoParte))
        throw ErrorLibro(QStringLiteral("El libro es demasiado grande para importarlo"));
    if (unzOpenCurrentFile(zip) != UNZ_OK) throw ErrorLibro(kNoEsLibro);
    QByteArray datos;
    char bloque[65536];
    int leídos = 0;
    // The loop stops at 0 for the end of the part and at a negative number for an error; leídos
    // lives outside it so that the two can be told apart after closing.
    while ((leídos = unzReadCurrentFile(zip, bloque, sizeof bloque)) > 0) {
        // The size in the directory may lie: the unpacked bytes are counted too.
        if (datos.size() + leídos > kMáximoParte) {
            unzCloseCurrentFile(zip);
            throw ErrorLibro(QStringLiteral("El libro es demasiado grande para importarlo"));
        }
        datos.append(bloque, leídos);
    }
    // A bad checksum or a cut stream shows here.
    if (unzCloseCurrentFile(zip) != UNZ_OK || leídos < 0) throw ErrorLibro(kNoEsLibro);
    return datos;
}

// "B12" -> (12, 2); false when it is no cell reference.
bool LeerReferencia(QStringView r, int& fila, int& columna) {
    int i = 0;
    columna = 0;
    while (i < r.size() && r[i].isLetter() && r[i].unicode() < 128) {
        // Base 26 with A as 1 and no zero digit: "AB" gives 1, then 1 * 26 + 2 = 28.
        columna = columna * 26 + (r[i].toUpper().unicode() - 'A' + 1);
        // Tested after each letter, so a long run of letters is refused before columna can
        // overflow.
        if (columna > kMáximoColumnas) return false;
        ++i;
    }
    // Letters alone ("AB") and digits alone ("12") are both refused.
    if (i == 0 || i == r.size()) return false;
    bool ok = false;
    fila = r.mid(i).toInt(&ok);
    return ok && fila >= 1 && fila <= kMáximoFilas;
}

// The text of an element with runs (<si>, <is>): every <t> inside it, joined.
QString TextoConRuns(QXmlStreamReader& x) {
    QString texto;
    const QStringView fin = x.name();
    // The name is copied because the view from the reader does not outlast the next readNext. The
    // reader must stand on the opening tag when this is called, and it is left on the matching
    // closing one.
    const QString nombre = fin.toString();
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement() && x.name() == QLatin1String("t")) texto += x.readElementText(QXmlStreamReader::IncludeChildElements);
        else if (x.isEndElement() && x.name() == nombre) break;
    }
    return texto;
}

// A reader with an error also answers true to atEnd, so a parsing loop ends the same way on broken
// XML as on a complete part. Call this after each loop, or a half-read part would pass as whole.
void Comprobar(const QXmlStreamReader& x) {
    if (x.hasError()) throw ErrorLibro(kNoEsLibro);
}

}  // namespace

// A second value for the same cell replaces the first, and its text mark is set or removed to
// match, so textos never keeps a mark from the earlier value. The last row and column only grow.
void HojaLibro::Fijar(int fila, int columna, const QString& texto, bool esTexto) {
    celdas.insert(Clave(fila, columna), texto);
    if (esTexto) textos.insert(Clave(fila, columna));
    else textos.remove(Clave(fila, columna));
    últimaFila = std::max(últimaFila, fila);
    últimaColumna = std::max(últimaColumna, columna);
}

LibroXlsx LibroXlsx::Abrir(const QString& ruta) {
    const QFileInfo info(ruta);
    // Tested before the file is looked for, so an .xls path gets the advice about the format even
    // when it does not exist.
    if (info.suffix().compare(QLatin1String("xls"), Qt::CaseInsensitive) == 0)
        throw ErrorLibro(QStringLiteral("Formato .xls no soportado; guarde el libro como .xlsx"));
    if (!info.isFile()) throw ErrorLibro(QStringLiteral("No se encuentra el archivo %1").arg(ruta));
    if (info.size() > kMáximoArchivo) throw ErrorLibro(QStringLiteral("El libro es demasiado grande para importarlo"));
    LibroXlsx libro;
    libro.ruta_ = ruta;
    Zip zip = AbrirZip(ruta);
    const auto libroXml = LeerParte(zip.get(), QStringLiteral("xl/workbook.xml"));
    const auto relaciones = LeerParte(zip.get(), QStringLiteral("xl/_rels/workbook.xml.rels"));
    if (!libroXml || !relaciones) throw ErrorLibro(kNoEsLibro);
    // Relationship id to part path. It has to be filled before the sheets are read, because a
    // sheet element names its part only by that id.
    QHash<QString, QString> destinos;
    {
        QXmlStreamReader x(*relaciones);
        while (!x.atEnd()) {
            x.readNext();
            if (x.isStartElement() && x.name() == QLatin1String("Relationship"))
                destinos.insert(x.attributes().value(QLatin1String("Id")).toString(),
                                x.attributes().value(QLatin1String("Target")).toString());
        }
        Comprobar(x);
    }
    {
        QXmlStreamReader x(*libroXml);
        while (!x.atEnd()) {
            x.readNext();
            if (x.isStartElement() && x.name() == QLatin1String("sheet")) {
                QString id;
                // The attribute carries a namespace prefix, usually "r:id"; comparing the local
                // name finds it whatever the prefix, and does not confuse it with "sheetId".
                for (const auto& a : x.attributes())
                    if (a.name() == QLatin1String("id")) id = a.value().toString();
                QString destino = destinos.value(id);
                // A sheet without a target is left out of both lists, so nombres_ and partes_ keep
                // matching positions.
                if (destino.isEmpty()) continue;
                // A target is relative to "xl/" unless it starts with a slash:
                // "worksheets/sheet1.xml" becomes "xl/worksheets/sheet1.xml", and "/xl/a.xml"
                // becomes "xl/a.xml", as container names have no leading slash.
                destino = destino.startsWith(u'/') ? destino.mid(1) : QStringLiteral("xl/") + destino;
                libro.nombres_ << x.attributes().value(QLatin1String("name")).toString();
                libro.partes_ << destino;
            }
        }
        Comprobar(x);
    }
    if (libro.nombres_.isEmpty()) throw ErrorLibro(kNoEsLibro);
    // This part is optional: a workbook without shared strings opens normally.
    if (const auto compartidas = LeerParte(zip.get(), QStringLiteral("xl/sharedStrings.xml"))) {
        QXmlStreamReader x(*compartidas);
        while (!x.atEnd()) {
            x.readNext();
            if (x.isStartElement() && x.name() == QLatin1String("si")) {
                // Empty entries are added too, since cells refer to these strings by position.
                libro.compartidas_ << TextoConRuns(x);
                if (libro.compartidas_.size() > kMáximoCeldas) throw ErrorLibro(QStringLiteral("El libro es demasiado grande para importarlo"));
            }
        }
        Comprobar(x);
    }
    return libro;
}

// Gives the non-empty cells of one sheet; if a name is repeated, the first sheet with it is read.
// Formulas are not evaluated: only the stored result in <v> is taken.
HojaLibro LibroXlsx::LeerHoja(const QString& nombre) const {
    const qsizetype i = nombres_.indexOf(nombre);
    if (i < 0) throw ErrorLibro(QStringLiteral("El libro no tiene la hoja %1").arg(nombre));
    Zip zip = AbrirZip(ruta_);
    const auto datos = LeerParte(zip.get(), partes_[i]);
    if (!datos) throw ErrorLibro(kNoEsLibro);
    HojaLibro hoja;
    hoja.nombre = nombre;
    QXmlStreamReader x(*datos);
    int filaActual = 0;
    while (!x.atEnd()) {
        x.readNext();
        if (!x.isStartElement()) continue;
        if (x.name() == QLatin1String("row")) {
            bool ok = false;
            const int r = x.attributes().value(QLatin1String("r")).toInt(&ok);
            filaActual = ok && r >= 1 && r <= kMáximoFilas ? r : filaActual + 1;
            continue;
        }
        if (x.name() != QLatin1String("c")) continue;
        int fila = 0, columna = 0;
        const QString ref = x.attributes().value(QLatin1String("r")).toString();
        // A cell without a usable reference is skipped, not placed by its position in the row.
        if (!LeerReferencia(ref, fila, columna)) continue;
        const QString tipo = x.attributes().value(QLatin1String("t")).toString();
        QString texto;
        while (!x.atEnd()) {
            x.readNext();
            if (x.isEndElement() && x.name() == QLatin1String("c")) break;
            if (!x.isStartElement()) continue;
            if (x.name() == QLatin1String("v")) {
                const QString v = x.readElementText();
                if (tipo == QLatin1String("s")) {
                    bool ok = false;
                    const int k = v.toInt(&ok);
                    // An index outside the list leaves the text empty, and the cell is then
                    // dropped below. With type "s", <v>3</v> means compartidas_[3]; with other
                    // types the content is taken as it stands.
                    if (ok && k >= 0 && k < compartidas_.size()) texto = compartidas_[k];
                } else {
                    texto = v;
                }
            } else if (x.name() == QLatin1String("is")) {
                texto = TextoConRuns(x);
            }
        }
        // Cells that hold only formatting end here, so they neither count towards the limit nor
        // extend the last row and column.
        if (texto.isEmpty()) continue;
        if (hoja.celdas.size() >= kMáximoCeldas) throw ErrorLibro(QStringLiteral("El libro es demasiado grande para importarlo"));
        // Remembers which values the workbook held as text, so that a text "007" can be told from
        // a number once both are strings.
        const bool esTexto = tipo == QLatin1String("s") || tipo == QLatin1String("inlineStr") || tipo == QLatin1String("str");
        hoja.Fijar(fila, columna, texto, esTexto);
    }
    Comprobar(x);
    return hoja;
}

// Writes every cell as a string, numbers included, at its original position and without formats.
void EscribirLibroMarcado(const QString& ruta, const HojaLibro& hoja) {
    lxw_workbook* libro = workbook_new(QFile::encodeName(ruta).constData());
    if (!libro) throw ErrorLibro(QStringLiteral("No se pudo crear el libro %1").arg(ruta));
    // A name the writer refuses (too long, forbidden characters) takes its default.
    QString nombre = hoja.nombre.left(31);
    lxw_worksheet* hojaNueva = workbook_add_worksheet(libro, nombre.isEmpty() ? nullptr : nombre.toUtf8().constData());
    if (!hojaNueva) hojaNueva = workbook_add_worksheet(libro, nullptr);
    for (auto it = hoja.celdas.cbegin(); hojaNueva && it != hoja.celdas.cend(); ++it) {
        // Undoes the cell key, row * 20000 + column; columns end at 16384, so they never spill
        // into the row. Key 240002 is row 12, column 2, written at (11, 1) because the library
        // counts from zero.
        const int fila = int(it.key() / 20000), columna = int(it.key() % 20000);
        worksheet_write_string(hojaNueva, lxw_row_t(fila - 1), lxw_col_t(columna - 1), it.value().toUtf8().constData(), nullptr);
    }
    // The file is put together on closing, so a path that cannot be written shows up here.
    if (!hojaNueva || workbook_close(libro) != LXW_NO_ERROR)
        throw ErrorLibro(QStringLiteral("No se pudo crear el libro %1").arg(ruta));
}

QString RutaLibroMarcado(const QString& original) {
    const QFileInfo info(original);
    const QString base = info.dir().filePath(info.completeBaseName());
    QString ruta = base + QStringLiteral(" (revisado).xlsx");
    for (int n = 2; QFileInfo::exists(ruta); ++n) ruta = base + QStringLiteral(" (revisado %1).xlsx").arg(n);
    return ruta;
}

}  // namespace baseria
