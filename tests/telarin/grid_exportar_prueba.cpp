// Export files read back: the workbook's cell types, the spreadsheet document's
// parts, the exact bytes of the text file, and a file that cannot be written.
#include "nucleo_sesion_prueba.h"
#include "plataforma/dialogos.h"
#include "telarin/grid/exportar_datos.h"
#include "telarin/grid/exportar_excel_frm.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <gtest/gtest.h>
#include <map>
#include <unzip.h>

using telarin::ClaseExportación;
using telarin::TablaExportada;

namespace pruebas {

// One part of a zip file; empty when it is not there.
QByteArray ParteZip(const QString& ruta, const char* parte) {
    // The path goes to minizip in the system's file name encoding. A missing archive, a missing
    // part and an empty part all come back as an empty array, so callers learn of a failure only
    // by checking the contents.
    unzFile z = unzOpen(QFile::encodeName(ruta).constData());
    if (!z) return {};
    QByteArray r;
    if (unzLocateFile(z, parte, 0) == UNZ_OK && unzOpenCurrentFile(z) == UNZ_OK) {
        char buf[4096];
        int n;
        while ((n = unzReadCurrentFile(z, buf, sizeof buf)) > 0) r.append(buf, n);
        // The read loop ends at 0 (end of part) or at a negative error code. The open part is
        // closed before the archive that holds it.
        unzCloseCurrentFile(z);
    }
    unzClose(z);
    return r;
}

// A cell as a spreadsheet file keeps it: its type and its value as text.
struct CeldaLeída {
    // CeldasXlsx also stores "f", with the formula's text as the value, when it meets a formula
    // element.
    QString tipo;  // "n" number, "s" text
    QString valor;
};

// The cells of the first sheet of a workbook, by reference ("A1").
std::map<QString, CeldaLeída> CeldasXlsx(const QString& ruta) {
    // A workbook keeps its texts in a shared list and its cells hold only positions in it, so the
    // list must be complete before the sheet is read. Positions match as long as each shared text
    // is a single "t" element.
    QStringList compartidas;
    QXmlStreamReader ss(ParteZip(ruta, "xl/sharedStrings.xml"));
    while (!ss.atEnd())
        if (ss.readNext() == QXmlStreamReader::StartElement && ss.name() == QLatin1String("t")) compartidas << ss.readElementText();
    // A cell element with neither value nor formula gets no entry, so a missing key means an empty
    // cell.
    std::map<QString, CeldaLeída> r;
    QXmlStreamReader x(ParteZip(ruta, "xl/worksheets/sheet1.xml"));
    // Kept outside the loop because the reference and type sit on the "c" element, while the value
    // arrives later in its child.
    QString ref, tipo;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement() && x.name() == QLatin1String("c")) {
            ref = x.attributes().value(QLatin1String("r")).toString();
            tipo = x.attributes().value(QLatin1String("t")).toString();
        } else if (x.isStartElement() && x.name() == QLatin1String("v")) {
            const QString v = x.readElementText();
            // For type "s" the number is a position in the shared list; one out of range gives an
            // empty text instead of a crash. Any other type, or none, counts as a number with its
            // raw text.
            r[ref] = tipo == QLatin1String("s") ? CeldaLeída{QStringLiteral("s"), compartidas.value(v.toInt())}
                                                : CeldaLeída{QStringLiteral("n"), v};
        } else if (x.isStartElement() && x.name() == QLatin1String("f")) {
            r[ref] = {QStringLiteral("f"), x.readElementText()};
        }
    }
    return r;
}

// The rows of a spreadsheet document's first table: each cell "float:1234.5" or "string:text".
std::vector<QStringList> FilasOds(const QString& ruta) {
    // One entry is added per table-row element, without expanding repeat counts, and cells go into
    // the latest row, so a row must start before its cells.
    std::vector<QStringList> filas;
    QXmlStreamReader x(ParteZip(ruta, "content.xml"));
    QString tipo, valor;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement() && x.name() == QLatin1String("table-row")) filas.emplace_back();
        else if (x.isStartElement() && x.name() == QLatin1String("table-cell")) {
            // Attributes are looked up with their prefix, while x.name() above gives the element
            // name without it.
            tipo = x.attributes().value(QLatin1String("office:value-type")).toString();
            valor = x.attributes().value(QLatin1String("office:value")).toString();
            // A formula overrides the declared type, so a text such as "=1+1" written as a live
            // formula could not pass for "string:=1+1".
            if (x.attributes().hasAttribute(QLatin1String("table:formula"))) tipo = QStringLiteral("formula");
            // A cell with no type still takes its place, which keeps the following columns at
            // their index.
            if (tipo.isEmpty()) filas.back() << QString();
        } else if (x.isStartElement() && x.name() == QLatin1String("p")) {
            const QString t = x.readElementText();
            // Numbers are taken from the attribute, not the displayed paragraph, so the test sees
            // "float:1234.5" whatever format the cell shows. Each paragraph adds one entry.
            filas.back() << tipo + u':' + (tipo == QLatin1String("float") ? valor : t);
        }
    }
    return filas;
}

}  // namespace pruebas

namespace {

// Gives every test a fresh temporary folder and the same table of five columns and two rows. The
// writer tests export that table; the wizard test builds its own and uses the folder and the
// scripted dialogs.
class ExportarPrueba : public testing::Test {
protected:
    void SetUp() override {
        // Set before the cells are built below, because the sample amounts use a decimal comma: "$
        // 1.234,50" has to end up as 1234.5.
        plataforma::FijarSeparadorDecimal(u',');
        tabla_.títulos = {QStringLiteral("Código"), QStringLiteral("Nota"), QStringLiteral("Total"), QStringLiteral("Pct"),
                          QStringLiteral("Fecha")};
        // The first row holds leading zeros, a text that looks like a formula, a currency amount,
        // a percentage and a short date. The second holds a tab and a line break, a negative, an
        // empty number and a date column text that is no date.
        const std::vector<std::pair<QStringList, int>> filas = {
            {{QStringLiteral("007"), QStringLiteral("=1+1"), QStringLiteral("$ 1.234,50"), QStringLiteral("15%"), QStringLiteral("5/3/2024")}, 0},
            {{QStringLiteral("010"), QStringLiteral("con\ttab\ny línea"), QStringLiteral("-3"), QString(), QStringLiteral("no")}, 0},
        };
        // Parallel to the titles: the class belongs to the column, not to the text, and each row
        // must have no more than these five cells.
        const ClaseExportación clases[] = {ClaseExportación::Texto, ClaseExportación::Número, ClaseExportación::Número,
                                           ClaseExportación::Número, ClaseExportación::Fecha};
        for (const auto& [textos, _] : filas) {
            std::vector<telarin::CeldaExportada> fila;
            for (int k = 0; k < textos.size(); ++k) fila.push_back(telarin::CeldaPorClase(textos[k], clases[k]));
            tabla_.filas.push_back(fila);
        }
    }
    QString Ruta(const char* nombre) const { return dir_.filePath(QString::fromUtf8(nombre)); }
    pruebas::SesiónLimpia sesión_;
    plataforma::DiálogosDePrueba diálogos_;
    // Deletes the folder and its files when the fixture is destroyed, so no test finds another's
    // output.
    QTemporaryDir dir_;
    TablaExportada tabla_;
};

TEST_F(ExportarPrueba, LibroXlsx) {
    const QString ruta = Ruta("datos.xlsx");
    ASSERT_TRUE(telarin::ExportarDatosExcel(tabla_, ruta).correcto);
    const auto c = pruebas::CeldasXlsx(ruta);
    struct Caso {
        const char* ref;
        const char* tipo;
        const char* valor;
    };
    const Caso casos[] = {
        {"A1", "s", "Código"}, {"E1", "s", "Fecha"},
        {"A2", "s", "007"},          // leading zeros: text
        {"B2", "s", "=1+1"},         // never a formula
        {"C2", "n", "1234.5"},       // "$ 1.234,50"
        {"D2", "n", "15"},           // "15%"
        {"E2", "s", "05/03/2024"},
        {"B3", "s", "con\ttab\ny línea"},
        {"C3", "n", "-3"},
        {"E3", "s", "no"},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.ref);
        // Must stop the test here, since at() throws on a missing reference.
        ASSERT_TRUE(c.count(QString::fromUtf8(k.ref)));
        EXPECT_EQ(c.at(QString::fromUtf8(k.ref)).tipo, QString::fromUtf8(k.tipo));
        EXPECT_EQ(c.at(QString::fromUtf8(k.ref)).valor, QString::fromUtf8(k.valor));
    }
    EXPECT_FALSE(c.count(QStringLiteral("D3")));  // an empty cell is not written
}

// Opens the archive directly for the first checks, because ParteZip finds parts by name and cannot
// tell their order.
TEST_F(ExportarPrueba, HojaOds) {
    const QString ruta = Ruta("datos.ods");
    ASSERT_TRUE(telarin::ExportarDatosCalc(tabla_, ruta).correcto);
    // "mimetype" first, stored, and the manifest.
    unzFile z = unzOpen(QFile::encodeName(ruta).constData());
    ASSERT_NE(z, nullptr);
    ASSERT_EQ(unzGoToFirstFile(z), UNZ_OK);
    char nombre[64];
    unz_file_info info;
    ASSERT_EQ(unzGetCurrentFileInfo(z, &info, nombre, sizeof nombre, nullptr, 0, nullptr, 0), UNZ_OK);
    EXPECT_STREQ(nombre, "mimetype");
    // Method 0 means stored without compression; with the part also first, programs can recognise
    // the document from its opening bytes.
    EXPECT_EQ(info.compression_method, 0u);
    unzClose(z);
    EXPECT_EQ(pruebas::ParteZip(ruta, "mimetype"), QByteArray("application/vnd.oasis.opendocument.spreadsheet"));
    EXPECT_TRUE(pruebas::ParteZip(ruta, "META-INF/manifest.xml").contains("content.xml"));
    const auto filas = pruebas::FilasOds(ruta);
    // The title row plus two data rows.
    ASSERT_EQ(filas.size(), 3u);
    EXPECT_EQ(filas[0].join(u'|'), QStringLiteral("string:Código|string:Nota|string:Total|string:Pct|string:Fecha"));
    // The percentage stays 15, not 0.15, and the date gains its leading zeros.
    EXPECT_EQ(filas[1].join(u'|'), QStringLiteral("string:007|string:=1+1|float:1234.5|float:15|string:05/03/2024"));
    EXPECT_EQ(filas[2][2], QStringLiteral("float:-3"));
}

TEST_F(ExportarPrueba, TextoTabulado) {
    const QString ruta = Ruta("datos.txt");
    ASSERT_TRUE(telarin::ExportarDatosTexto(tabla_, ruta).correcto);
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Unlike the other formats, text keeps the amount as displayed. The tab and line break inside
    // a cell become spaces, since they would split the row, and the empty number leaves two tabs
    // together. The literal is broken before "digo" because "d" would be read as part of the hex
    // escape.
    EXPECT_EQ(f.readAll(), QByteArray("\xEF\xBB\xBF"
                                      "C\xC3\xB3"
                                      "digo\tNota\tTotal\tPct\tFecha\r\n"
                                      "007\t=1+1\t$ 1.234,50\t15%\t05/03/2024\r\n"
                                      "010\tcon tab y l\xC3\xAD"
                                      "nea\t-3\t\tno\r\n"));
    // No columns chosen: an empty file.
    ASSERT_TRUE(telarin::ExportarDatosTexto(TablaExportada(), ruta).correcto);
    // Same path as before, so this also shows that the earlier contents are gone and that not even
    // the byte order mark is written.
    EXPECT_EQ(QFile(ruta).size(), 0);
}

TEST_F(ExportarPrueba, ArchivoQueNoSeEscribe) {
    // A folder that does not exist, and a name taken by a folder.
    QDir(dir_.path()).mkdir(QStringLiteral("ocupado.xlsx"));
    const QString rutas[] = {Ruta("no/existe/datos.xlsx"), Ruta("ocupado.xlsx")};
    for (const QString& r : rutas) {
        SCOPED_TRACE(r.toStdString());
        // The three writers share one signature, which lets the list hold them as function
        // pointers.
        for (auto escritor : {telarin::ExportarDatosExcel, telarin::ExportarDatosCalc, telarin::ExportarDatosTexto}) {
            const auto resultado = escritor(tabla_, r);
            EXPECT_FALSE(resultado.correcto);
            EXPECT_TRUE(resultado.error.contains(QStringLiteral("No se pudo escribir")));
        }
    }
}

// One long session with the wizard: each step starts from the lists, path and format left by the
// previous one, so the order matters.
TEST_F(ExportarPrueba, AsistenteMueveColumnasYReportaFallas) {
    telarin::ExportarExcelFrm w;
    std::vector<int> pedidas;
    w.Preparar({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D"), QStringLiteral("E")},
               [&](const std::vector<int>& c) -> std::optional<TablaExportada> {
                   // Records the request, so an empty pedidas later proves that the table was
                   // never asked for.
                   pedidas = c;
                   TablaExportada t;
                   // Column 4 becomes "E" and column 3 "D", so the written titles reveal the
                   // order.
                   for (int i : c) t.títulos << QString(QChar(u'A' + i));
                   return t;
               });
    ASSERT_EQ(w.LstSelected()->count(), 5);
    EXPECT_EQ(w.LstAll()->count(), 0);
    w.Mover(3);  // "<<": all back, the fifth highlighted
    EXPECT_EQ(w.LstAll()->count(), 5);
    EXPECT_EQ(w.LstAll()->currentRow(), 4);
    // Each call moves the highlighted entry across: first E, then D, to which the highlight has
    // passed. The selection is now in reverse of the original order.
    w.Mover(0);
    w.Mover(0);
    ASSERT_EQ(w.LstSelected()->count(), 2);
    EXPECT_EQ(w.LstSelected()->item(0)->text(), QStringLiteral("E"));
    EXPECT_EQ(w.LstSelected()->item(1)->text(), QStringLiteral("D"));
    // "<" on the last entry highlights the one before it.
    w.LstSelected()->setCurrentRow(1);
    w.Mover(2);
    EXPECT_EQ(w.LstSelected()->currentRow(), 0);
    // Puts D back after E, the order that the export below expects.
    w.Mover(0);
    // No format chosen: "Exportar" writes nothing.
    w.Paso(3);
    EXPECT_TRUE(w.ÚltimoArchivo().isEmpty());
    EXPECT_TRUE(pedidas.empty());
    // Text, the file asked for by the save dialog (which asks before replacing).
    w.ElegirFormato(2);
    // The queued name has no extension; the wizard adds the one of the chosen format.
    diálogos_->archivos.push_back(Ruta("elegido"));
    w.Paso(3);
    EXPECT_EQ(w.ÚltimoArchivo(), Ruta("elegido.txt"));
    // Positions in the list given to Preparar, in the order of selection.
    EXPECT_EQ(pedidas, (std::vector<int>{4, 3}));
    QFile f(Ruta("elegido.txt"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("\xEF\xBB\xBF" "E\tD\r\n"));
    // Another format turns the chosen file into another one: when that one
    // exists, it is replaced only after the user says so.
    {
        // The inner block closes the file, so its contents are on disk before the wizard looks at
        // it.
        QFile viejo(Ruta("elegido.xlsx"));
        ASSERT_TRUE(viejo.open(QIODevice::WriteOnly));
        viejo.write("libro de otro día");
    }
    w.ElegirFormato(0);
    EXPECT_EQ(w.TxtCampo()->text(), Ruta("elegido.xlsx"));
    // "No" goes first because it must find the old contents intact; after "Sí" they are gone.
    for (const auto respuesta : {plataforma::No, plataforma::Sí}) {
        // Clearing on each pass makes the count of one message below refer to this pass alone.
        diálogos_->Limpiar();
        diálogos_->respuestas = {respuesta};
        w.Paso(3);
        ASSERT_EQ(diálogos_->mensajes.size(), 1u);
        EXPECT_TRUE(diálogos_->mensajes[0].texto.contains(QStringLiteral("ya existe")));
        QFile libro(Ruta("elegido.xlsx"));
        ASSERT_TRUE(libro.open(QIODevice::ReadOnly));
        if (respuesta == plataforma::No) {
            // Empty even though the text export had set it: a refused export does not keep the
            // earlier name.
            EXPECT_TRUE(w.ÚltimoArchivo().isEmpty());
            EXPECT_EQ(libro.readAll(), QByteArray("libro de otro día"));
        } else {
            EXPECT_EQ(w.ÚltimoArchivo(), Ruta("elegido.xlsx"));
            // "PK" opens every ordinary zip file, and a workbook is one.
            EXPECT_TRUE(libro.readAll().startsWith("PK"));
        }
    }
    diálogos_->Limpiar();
    // The dialog cancelled: nothing written, nothing said.
    w.ElegirFormato(0);
    // With the field empty the wizard has to ask for a name, and no answer is queued for the
    // dialog.
    w.TxtCampo()->clear();
    w.Paso(3);
    EXPECT_TRUE(w.ÚltimoArchivo().isEmpty());
    EXPECT_TRUE(diálogos_->mensajes.empty());
    // A file that cannot be written is reported.
    w.TxtCampo()->setText(Ruta("no/existe/x.xlsx"));
    w.Paso(3);
    EXPECT_TRUE(w.ÚltimoArchivo().isEmpty());
    ASSERT_EQ(diálogos_->mensajes.size(), 1u);
    EXPECT_TRUE(diálogos_->mensajes[0].texto.contains(QStringLiteral("No se pudo escribir")));
    w.Paso(1);
    w.show();
    // Lets the pending layout and paint events run before the picture is taken.
    QCoreApplication::processEvents();
    ASSERT_TRUE(w.grab().save(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("grid_exportar_asistente.png"))));
}

}  // namespace
