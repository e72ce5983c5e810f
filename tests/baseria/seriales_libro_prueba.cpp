// The workbook reader and the serial import from a workbook: generated
// workbooks, broken and oversized files, and the import's marks on both engines.
#include "basedatos/contabilidad_fixture.h"
#include "basedatos/deudas_libro.h"
#include "baseria/documentos/libro_xlsx.h"
#include "seriales_existencias.h"
#include "baseria/documentos/sub_producto_ingresar_serial.h"
#include "telarin/barras/barrt.h"
#include "telarin/botones/boton2014.h"
#include "telarin/grid/grid_editable.h"
#include "telarin/textbox/textbox.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <minizip/zip.h>
#include <xlsxwriter.h>

namespace {

using baseria::ErrorLibro;
using baseria::HojaLibro;
using baseria::LibroXlsx;
using baseria::SubProductoIngresarSerial;

// A workbook written by the spreadsheet writer: sheets of rows of texts.
void LibroGenerado(const QString& ruta, const std::vector<std::pair<QString, std::vector<QStringList>>>& hojas) {
    // Nothing reaches the disk until workbook_close, so the file at ruta can be read only after
    // this function returns.
    lxw_workbook* libro = workbook_new(QFile::encodeName(ruta).constData());
    for (const auto& [nombre, filas] : hojas) {
        lxw_worksheet* h = workbook_add_worksheet(libro, nombre.toUtf8().constData());
        for (std::size_t r = 0; r < filas.size(); ++r)
            for (int c = 0; c < filas[r].size(); ++c) {
                bool número = false;
                const double n = filas[r][c].toDouble(&número);
                // An empty text writes no cell at all, which is how a sheet gets its gaps: the row
                // {"", ""} becomes a row with nothing in it.
                if (filas[r][c].isEmpty()) continue;
                // Digits become a numeric cell, as a person typing them would get, so "12345"
                // tests reading a number back as text. A leading zero keeps the text a string:
                // "0351" stored as a number would come back as 351.
                if (número && !filas[r][c].startsWith(u'0')) worksheet_write_number(h, lxw_row_t(r), lxw_col_t(c), n, nullptr);
                else worksheet_write_string(h, lxw_row_t(r), lxw_col_t(c), filas[r][c].toUtf8().constData(), nullptr);
            }
    }
    // A fatal assertion in a helper returns from the helper only; the test that called it carries
    // on, marked as failed.
    ASSERT_EQ(workbook_close(libro), LXW_NO_ERROR);
}

// A zip of the given parts, each stored deflated.
void ZipConPartes(const QString& ruta, const std::vector<std::pair<const char*, QByteArray>>& partes) {
    // Mode 0 creates the archive from scratch, replacing a file already at that path.
    zipFile z = zipOpen64(QFile::encodeName(ruta).constData(), 0);
    ASSERT_NE(z, nullptr);
    for (const auto& [nombre, datos] : partes) {
        zip_fileinfo info{};
        // Level 6 is the compression level and the final 1 turns on the zip64 extension for the
        // entry.
        ASSERT_EQ(zipOpenNewFileInZip64(z, nombre, &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 6, 1), ZIP_OK);
        ASSERT_EQ(zipWriteInFileInZip(z, datos.constData(), unsigned(datos.size())), ZIP_OK);
        zipCloseFileInZip(z);
    }
    // Closing writes the central directory, without which the file could not be opened as a zip.
    zipClose(z, nullptr);
}

// The smallest workbook part the tests need: one sheet, Hoja1, tied by rId1 to the entry of the
// same Id in kRelaciones. Its target is relative to xl/, so the sheet itself must be stored as
// xl/worksheets/sheet1.xml.
const QByteArray kLibroXml =
    "<workbook xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheets>"
    "<sheet name=\"Hoja1\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>";
const QByteArray kRelaciones =
    "<Relationships><Relationship Id=\"rId1\" Target=\"worksheets/sheet1.xml\"/></Relationships>";

// Opens the workbook and reads its first sheet, answering the error's message or an empty text
// when both steps succeed. Both sit inside the try, so a case passes whichever step rejects the
// file. An exception of another type is not caught and fails the test.
QString MensajeDe(const QString& ruta) {
    try {
        const LibroXlsx l = LibroXlsx::Abrir(ruta);
        l.LeerHoja(l.Hojas().front());
        return QString();
    } catch (const ErrorLibro& e) {
        return e.Mensaje();
    }
}

TEST(LibroXlsx, LeeHojasYCeldas) {
    QTemporaryDir dir;
    const QString ruta = dir.filePath("seriales.xlsx");
    LibroGenerado(ruta, {{"Resumen", {{"nada"}}},
                         {"Seriales 2024", {{"Serial", "Imei"}, {"S-1", "0351"}, {"12345", "Ñandú 'x'"}, {"", "solo imei"}}}});
    const LibroXlsx libro = LibroXlsx::Abrir(ruta);
    EXPECT_EQ(libro.Hojas(), (QStringList{"Resumen", "Seriales 2024"}));
    // Rows and columns count from 1, as in the spreadsheet, so filas[1][0] of the generated sheet
    // is Celda(2, 1).
    const HojaLibro h = libro.LeerHoja("Seriales 2024");
    EXPECT_EQ(h.Celda(1, 1), "Serial");
    EXPECT_EQ(h.Celda(2, 2), "0351");
    EXPECT_EQ(h.Celda(3, 1), "12345");
    EXPECT_EQ(h.Celda(3, 2), "Ñandú 'x'");
    // The writer skipped this cell, so a missing cell reads as an empty text and does not shift
    // "solo imei" out of column 2.
    EXPECT_EQ(h.Celda(4, 1), "");
    EXPECT_EQ(h.Celda(4, 2), "solo imei");
    EXPECT_THROW(libro.LeerHoja("Otra"), ErrorLibro);
    // Inline strings and references beyond Z.
    const QString inline_ = dir.filePath("inline.xlsx");
    // AB is column 1 * 26 + 2 = 28, and its two text runs must be joined into "ab". The row holds
    // AB3 before B3 and starts at 3, so cells have to be placed by their reference and not by
    // their position in the XML.
    ZipConPartes(inline_, {{"xl/workbook.xml", kLibroXml}, {"xl/_rels/workbook.xml.rels", kRelaciones},
                           {"xl/worksheets/sheet1.xml", "<worksheet><sheetData><row r=\"3\"><c r=\"AB3\" t=\"inlineStr\"><is><r><t>a</t></r>"
                                                        "<r><t>b</t></r></is></c><c r=\"B3\"><v>7.5</v></c></row></sheetData></worksheet>"}});
    const HojaLibro i = LibroXlsx::Abrir(inline_).LeerHoja("Hoja1");
    EXPECT_EQ(i.Celda(3, 28), "ab");
    EXPECT_EQ(i.Celda(3, 2), "7.5");
}

TEST(LibroXlsx, ArchivosQueNoSonLibrosDanUnMensaje) {
    QTemporaryDir dir;
    const QString bueno = dir.filePath("bueno.xlsx");
    LibroGenerado(bueno, {{"Hoja1", {{"Serial"}, {"S-1"}}}});
    QFile f(bueno);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // Writes the bytes under the given name and answers the path. The file object is destroyed on
    // return, which flushes and closes it before the reader opens it.
    auto escribir = [&](const char* nombre, const QByteArray& datos) {
        QFile g(dir.filePath(nombre));
        EXPECT_TRUE(g.open(QIODevice::WriteOnly));
        g.write(datos);
        return g.fileName();
    };
    const QString noEsLibro = QStringLiteral("El archivo no es un libro .xlsx válido o está dañado");
    const QString grande = QStringLiteral("El libro es demasiado grande para importarlo");
    // A sheet whose directory entry claims 100 MB unpacked.
    const QString enorme = dir.filePath("enorme.xlsx");
    // The archive is built in two passes: the two ordinary parts here, then the sheet appended
    // below through calls that let its recorded size be set by hand.
    ZipConPartes(enorme, {{"xl/workbook.xml", kLibroXml}, {"xl/_rels/workbook.xml.rels", kRelaciones}});
    {
        // This mode adds to the existing archive; the creating mode used by ZipConPartes would
        // drop the two parts already stored.
        zipFile z = zipOpen64(QFile::encodeName(enorme).constData(), APPEND_STATUS_ADDINZIP);
        ASSERT_NE(z, nullptr);
        zip_fileinfo info{};
        const QByteArray hoja = "<worksheet/>";
        // Method 0 stores without compression, and the raw flag (the 1 after the level) makes the
        // caller supply the unpacked size and checksum on closing.
        ASSERT_EQ(zipOpenNewFileInZip2_64(z, "xl/worksheets/sheet1.xml", &info, nullptr, 0, nullptr, 0, nullptr, 0, 0, 1, 1), ZIP_OK);
        zipWriteInFileInZip(z, hoja.constData(), unsigned(hoja.size()));
        // The entry holds 12 bytes but is recorded as 100 * 1024 * 1024 = 104857600. The checksum
        // is that of the real bytes, so the size is the one false value and the case stays small
        // on disk.
        zipCloseFileInZipRaw64(z, 100ULL * 1024 * 1024, crc32(0, reinterpret_cast<const Bytef*>(hoja.constData()), uInt(hoja.size())));
        zipClose(z, nullptr);
    }
    const QString sinLibro = dir.filePath("sinlibro.xlsx");
    // A well-formed zip with a sheet but no xl/workbook.xml to list it.
    ZipConPartes(sinLibro, {{"xl/worksheets/sheet1.xml", "<worksheet/>"}});
    const QString xmlRoto = dir.filePath("roto.xlsx");
    // The text stops after the row, leaving sheetData and worksheet unclosed.
    ZipConPartes(xmlRoto, {{"xl/workbook.xml", kLibroXml}, {"xl/_rels/workbook.xml.rels", kRelaciones},
                           {"xl/worksheets/sheet1.xml", "<worksheet><sheetData><row><c r=\"A1\"><v>1</v></row>"}});
    struct Caso {
        QString ruta;
        QString mensaje;
    };
    // viejo.xls holds the bytes of a good .xlsx, so its message can come only from the extension.
    // The last case expects an empty message for the intact file, which shows that the others are
    // rejected for what was changed in them.
    const Caso casos[] = {
        {escribir("viejo.xls", bytes), QStringLiteral("Formato .xls no soportado; guarde el libro como .xlsx")},
        {escribir("texto.xlsx", "Serial;Imei\nS-1;I-1\n"), noEsLibro},
        {escribir("cortado.xlsx", bytes.left(bytes.size() / 2)), noEsLibro},
        {escribir("vacio.xlsx", QByteArray()), noEsLibro},
        {dir.filePath("no-existe.xlsx"), QStringLiteral("No se encuentra el archivo %1").arg(dir.filePath("no-existe.xlsx"))},
        {enorme, grande},
        {sinLibro, noEsLibro},
        {xmlRoto, noEsLibro},
        {bueno, QString()},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.ruta.toStdString());
        EXPECT_EQ(MensajeDe(k.ruta), k.mensaje);
    }
}

// Adds to the document fixture the seeded serial stock, a temporary folder for workbooks and a
// record of the workbooks the dialog asks to open.
class SerialesLibro : public pruebas_deudas::AlTerminarDeudasIgualAlLibro<pruebas_contabilidad::ConDocumentos> {
protected:
    void SetUp() override {
        ConDocumentos::SetUp();
        // A return inside the base SetUp leaves only that function, so the connection must be
        // checked here before it is dereferenced.
        if (!c_) return;
        semilla_ = pruebas_seriales::SembrarExistencias(*c_);
        // The hook is static, shared by every dialog. Recording the path keeps a test from
        // launching a spreadsheet program and tells it where the marked copy was written.
        SubProductoIngresarSerial::AbrirLibro = [this](const QString& r) { abiertos_ << r; };
    }
    void TearDown() override {
        // The recording hook captures this fixture, so it must be replaced before the fixture is
        // destroyed.
        SubProductoIngresarSerial::AbrirLibro = [](const QString&) {};
        ConDocumentos::TearDown();
    }
    QStringList abiertos_;
    QTemporaryDir dir_;
    long long semilla_ = 0;
};

// The header is row 1, so the data occupies rows 2 to 9. Row 5 has an IMEI without a serial and
// row 8 is entirely blank: the first is passed over, the second ends the reading, and NO-LEIDO in
// row 9 is never reached.
TEST_P(SerialesLibro, ImportaPorReglasYMarcaLoRechazadoEnOtroLibro) {
    const QString ruta = dir_.filePath("lote.xlsx");
    LibroGenerado(ruta, {{"Lote", {{"Serial", "Imei"},
                                   {"FUERA", "I-1"},
                                   {"EN-STOCK", "I-2"},
                                   {"AJENO-ST", "I-3"},
                                   {"", "sin serial"},
                                   {"A'2", "I'5"},
                                   {"FUERA", "I-6"},
                                   {"", ""},
                                   {"NO-LEIDO", "I-8"}}}});
    QFile original(ruta);
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    // Taken before any import, and compared at the end to show that neither case altered the
    // source workbook.
    const QByteArray antes = QCryptographicHash::hash(original.readAll(), QCryptographicHash::Sha256);
    original.close();
    // Each stored serial as "serial IMEI warehouse": an entry takes the sheet's IMEI
    // and the box's warehouse (1); an exit the IMEI and warehouse of the stock row.
    struct Caso {
        int tipo;
        QStringList guardados;
        // Each pair is a sheet row and the message expected in its third column.
        std::vector<std::pair<int, const char*>> marcas;
    };
    // For an entry (3), FUERA is accepted because it has left stock, and its repetition in row 7
    // is refused. For an exit (1) the outcome turns round: only EN-STOCK can leave, and FUERA is
    // refused in both rows. Apostrophes are stored as hyphens, so A'2 becomes A-2.
    const Caso casos[] = {
        {3, {"FUERA I-1 1", "A-2 I-5 1"}, {{3, "Este número de serie reporta existencia con otro movimiento"},
                                          {4, "Este serial ya habia sido registrado con otro producto"},
                                          {7, "El serial ya esta reportado dentro del mismo movimiento"}}},
        {1, {"EN-STOCK IMEI-1 2"}, {{2, "No reporta un producto con este número de serie y existencia"},
                                    {4, "Este serial ya habia sido registrado con otro producto"},
                                    {6, "No reporta un producto con este número de serie y existencia"},
                                    {7, "No reporta un producto con este número de serie y existencia"}}},
    };
    int línea = 40;
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.tipo);
        abiertos_.clear();
        diálogos_->Limpiar();
        SubProductoIngresarSerial d;
        // The line number is 41 for the first case and 42 for the second. Product 3 is what makes
        // AJENO-ST, stock of product 4, belong to another product.
        d.Abrir(QString::number(++línea), "3", static_cast<unsigned char>(k.tipo), "1", "0");
        EXPECT_EQ(d.LlenarHojas(ruta), QStringList{"Lote"});
        // Six counts the rows read, 2 to 7, including the refused ones and the one without a
        // serial; the entry case stores just two of them.
        EXPECT_EQ(d.ImportarRegistros(ruta, "Lote", "1"), 6);
        EXPECT_EQ(diálogos_->mensajes.back().texto, "En total se importaron 6");
        QStringList guardados;
        // Ordering by Id gives the rows in the order they were inserted, which must be that of the
        // sheet.
        auto r = c_->Consultar(QStringLiteral("SELECT Serial, Email_1, IdBodega FROM ProductosSeriales WHERE Id > ? ORDER BY Id"),
                               {semilla_});
        for (; !r.Fin(); r.MoverSiguiente())
            guardados << QStringLiteral("%1 %2 %3").arg(r.Campo(0).Texto(), r.Campo(1).Texto(), r.Campo(2).TextoInvariante());
        const QStringList& esperados = k.guardados;
        EXPECT_EQ(guardados, esperados);
        EXPECT_EQ(d.MS->CantidadRegistros(), int(esperados.size()));
        // The marks went into a new workbook beside the original, which stays as it was.
        ASSERT_EQ(abiertos_.size(), 1);
        EXPECT_NE(abiertos_[0], ruta);
        const HojaLibro marcada = LibroXlsx::Abrir(abiertos_[0]).LeerHoja("Lote");
        // Rows without an expected mark must have an empty third column, so a stray mark on an
        // accepted or unread row fails too.
        for (int fila = 2; fila <= 9; ++fila) {
            QString esperado;
            for (const auto& [f, m] : k.marcas)
                if (f == fila) esperado = QString::fromUtf8(m);
            EXPECT_EQ(marcada.Celda(fila, 3), esperado) << fila;
        }
        // The copy keeps even the row the import did not reach.
        EXPECT_EQ(marcada.Celda(9, 1), "NO-LEIDO");
        // Both cases start from the same stock. Left in place, the first case's entry of FUERA
        // would let the second case take it out.
        c_->Ejecutar(QStringLiteral("DELETE FROM ProductosSeriales WHERE Id > ?"), {semilla_});
    }
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    EXPECT_EQ(QCryptographicHash::hash(original.readAll(), QCryptographicHash::Sha256), antes);
    // A broken workbook: its message, nothing written.
    SubProductoIngresarSerial d;
    d.Abrir("50", "3", 3, "1", "0");
    // The file does not exist, yet the message is about its format: the extension is checked
    // before the existence. The answer is -1, distinct from a count of rows.
    EXPECT_EQ(d.ImportarRegistros(dir_.filePath("falta.xls"), "Lote", "1"), -1);
    EXPECT_EQ(diálogos_->mensajes.back().texto, "Formato .xls no soportado; guarde el libro como .xlsx");
    EXPECT_EQ(Contar(QStringLiteral("ProductosSeriales"), QStringLiteral("Id > ?"), {semilla_}), 0);
}

// The import panel: the tool bar hides while it shows; "Abrir" lists the
// workbook's sheets; "Importar datos" stores the sheet's serials in the
// warehouse chosen on the panel, then the panel closes.
TEST_P(SerialesLibro, PanelDeImportación) {
    const QString ruta = dir_.filePath("panel.xlsx");
    LibroGenerado(ruta, {{"Resumen", {{"nada"}}}, {"Lote", {{"Serial", "Imei"}, {"P-1", "I-1"}, {"P-2", "I-2"}}}});
    SubProductoIngresarSerial d;
    d.Abrir("60", "3", 2, "1", "0");
    d.Operación(4);
    // isHidden reports the widget's own hidden state, so it can be asked before the dialog is
    // shown, when isVisible would be false for everything.
    EXPECT_FALSE(d.FondoImportar->isHidden());
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(d.BarrT->Botón(i)->isHidden()) << i;
    // The panel starts from the warehouse given to Abrir.
    EXPECT_EQ(d.TxtBodegaImportar->Text().TextoInvariante(), "1");
    diálogos_->Limpiar();
    // Importing before a file is chosen must ask for one and store nothing.
    d.CmdImportar(1);
    EXPECT_TRUE(diálogos_->Mostró("Elija el archivo"));
    EXPECT_EQ(Contar(QStringLiteral("ProductosSeriales"), QStringLiteral("Id > ?"), {semilla_}), 0);
    // Queues the answer of the scripted file dialog that the next call opens.
    diálogos_->archivos.push_back(ruta);
    d.CmdImportar(0);
    EXPECT_EQ(d.TxtArchivo->Text().Texto(), ruta);
    ASSERT_EQ(d.CmbHojas->count(), 2);
    EXPECT_EQ(d.CmbHojas->itemText(1), "Lote");
    // The serials are in the second sheet, so it is chosen explicitly.
    d.CmbHojas->setCurrentText("Lote");
    // Warehouse 2 differs from the 1 given to Abrir, so the stored rows reveal which of the two
    // was used.
    d.TxtBodegaImportar->LlenarDatos(plataforma::Valor(2), 0);
    // The dialog has to be shown and its pending events handled before the grab, so that layout
    // and visibility are settled in the image.
    d.show();
    QCoreApplication::processEvents();
    const QImage imagen = d.grab().toImage();
    ASSERT_TRUE(imagen.save(QDir(QCoreApplication::applicationDirPath())
                                .filePath(QStringLiteral("seriales_importar_%1.png").arg(pruebas::NombreMotor(GetParam())))));
    // The panel is drawn over the entry boxes, and no tool-bar button shows.
    const QRect archivo(d.TxtArchivo->mapTo(&d, QPoint(0, 0)), d.TxtArchivo->size());
    // Text shows as pixels darker than mid grey. If another widget covered the box, the path would
    // not leave enough of them.
    int oscuros = 0;
    for (int y = archivo.top(); y <= archivo.bottom(); ++y)
        for (int x = archivo.left(); x <= archivo.right(); ++x) oscuros += qGray(imagen.pixel(x, y)) < 128 ? 1 : 0;
    EXPECT_GT(oscuros, 50) << "the workbook's path is not drawn";
    // A hidden button keeps its geometry, so this is the place where button 0 would be drawn.
    const QRect salir(d.BarrT->mapTo(&d, d.BarrT->Botón(0)->geometry().topLeft()), d.BarrT->Botón(0)->size());
    QSet<QRgb> colores;
    // The two-pixel inset leaves out the edges. A single colour inside means that no icon, caption
    // or frame was painted there.
    for (int y = salir.top() + 2; y < salir.bottom() - 2; ++y)
        for (int x = salir.left() + 2; x < salir.right() - 2; ++x) colores.insert(imagen.pixel(x, y));
    EXPECT_EQ(colores.size(), 1);
    d.CmdImportar(1);
    // IdDetalleCompra is read as well, to show that type 2 files the serial under the line given
    // to Abrir, 60.
    auto r = c_->Consultar(QStringLiteral("SELECT Serial, Email_1, IdBodega, IdDetalleCompra FROM ProductosSeriales WHERE Id > ? ORDER BY Id"),
                           {semilla_});
    QStringList guardados;
    for (; !r.Fin(); r.MoverSiguiente())
        guardados << QStringLiteral("%1 %2 %3 %4").arg(r.Campo(0).Texto(), r.Campo(1).Texto(), r.Campo(2).TextoInvariante(),
                                                       r.Campo(3).TextoInvariante());
    EXPECT_EQ(guardados, (QStringList{"P-1 I-1 2 60", "P-2 I-2 2 60"}));
    EXPECT_EQ(d.MS->CantidadRegistros(), 2);
    EXPECT_TRUE(d.FondoImportar->isHidden());
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(d.BarrT->Botón(i)->isHidden()) << i;
    // Back without importing.
    d.Operación(4);
    // Leaves the panel; the count below is still the 2 rows of the earlier import.
    d.CmdImportar(2);
    EXPECT_TRUE(d.FondoImportar->isHidden());
    EXPECT_FALSE(d.BarrT->Botón(4)->isHidden());
    EXPECT_EQ(Contar(QStringLiteral("ProductosSeriales"), QStringLiteral("Id > ?"), {semilla_}), 2);
}

INSTANCIAR_EN_AMBOS_MOTORES(Motores, SerialesLibro);

}  // namespace
