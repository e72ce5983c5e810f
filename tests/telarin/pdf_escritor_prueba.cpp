// PDF writer: files checked by outside tools (qpdf, pdftotext, pdfinfo,
// pdftoppm), positions checked by the pixels of the rendered page in every
// unit, widths against the metric files, colours, dash patterns, the JPEG
// marker walk and bad input.
#include "soporte/imagenes_prueba.h"
#include "telarin/pdf/lector_jpeg.h"
#include "telarin/pdf/metricas_pdf.h"
#include "telarin/pdf/zqvpdf.h"
#include "plataforma/dialogos.h"

#include <QBuffer>
#include <QDesktopServices>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTimeZone>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using telarin::zqvPDF;

namespace {

// Writes PDF files with zqvPDF and judges them from outside: qpdf checks the structure, pdftotext
// and pdfinfo read text and properties back, and pdftoppm renders pages whose pixels are counted.
// A typical test sets unit, format or compression, calls PDFFileName and PDFBeginDoc, draws,
// closes with PDFEndDoc and then examines the file left in a temporary folder. The drawing state,
// such as font, colour, border and position, lives in the zqvPDF object from one call to the next.
// Messages the writer would show on screen are collected by DiálogosDePrueba, so tests can count
// them.
bool HayHerramienta(const char* nombre) { return !QStandardPaths::findExecutable(QString::fromLatin1(nombre)).isEmpty(); }

// GTEST_SKIP returns from the function it stands in, so this has to be used in the test body
// itself, before any work. n must be a string literal, since the compiler joins it to the message.
#define EXIGIR_HERRAMIENTA(n)                                                     \
    if (!HayHerramienta(n)) GTEST_SKIP() << n " no está instalado (scripts/instalar-dependencias.sh)"

// Runs an outside tool (no shell) and returns its standard output; `código`
// receives its exit status.
QByteArray Ejecutar(const QString& programa, const QStringList& args, int* código = nullptr, QByteArray* errores = nullptr) {
    QProcess p;
    p.start(programa, args);
    p.waitForFinished(60000);
    // A crash becomes -1, so a caller that expects 0 cannot mistake it for success.
    if (código) *código = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    if (errores) *errores = p.readAllStandardError();
    return p.readAllStandardOutput();
}

// qpdf --check without errors or warnings (exit status 0; 3 means warnings).
void VerificarQpdf(const QString& archivo) {
    // Returns rather than skips, so a test without qpdf still runs its other checks.
    if (!HayHerramienta("qpdf")) return;
    int código = 0;
    QByteArray err;
    const QByteArray salida = Ejecutar(QStringLiteral("qpdf"), {QStringLiteral("--check"), archivo}, &código, &err);
    EXPECT_EQ(código, 0) << archivo.toStdString() << "\n" << salida.toStdString() << err.toStdString();
    EXPECT_TRUE(salida.contains("No syntax or stream encoding errors found")) << salida.toStdString();
    EXPECT_FALSE(salida.contains("WARNING")) << salida.toStdString();
}

// At the default 72 dots per inch one pixel is one point, counted from the top left, which lets
// the tests use page coordinates in points as pixel coordinates. -singlefile makes the tool write
// exactly base.png, with no page number added. The image is loaded before dir goes and removes the
// file; if nothing was rendered the result is a null image.
QImage Renderizar(const QString& archivo, int página = 1, int ppp = 72) {
    QTemporaryDir dir;
    const QString base = dir.filePath(QStringLiteral("pagina"));
    int código = 0;
    Ejecutar(QStringLiteral("pdftoppm"),
             {QStringLiteral("-r"), QString::number(ppp), QStringLiteral("-f"), QString::number(página), QStringLiteral("-l"),
              QString::number(página), QStringLiteral("-png"), QStringLiteral("-singlefile"), archivo, base},
             &código);
    return QImage(base + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
}

// Clipping keeps pixel() inside the image, and a null image counts 0. A zone that leaves the page
// loses pixels, so comparing the count with the full area also proves that the zone lies on the
// page. QRect's bottom() and right() are the last row and column inside, hence the <=.
int Contar(const QImage& im, QRect zona, const std::function<bool(QRgb)>& prueba) {
    int n = 0;
    zona = zona.intersected(im.rect());
    for (int y = zona.top(); y <= zona.bottom(); ++y)
        for (int x = zona.left(); x <= zona.right(); ++x) n += prueba(im.pixel(x, y)) ? 1 : 0;
    return n;
}
// Oscuro and Blanco leave a gap between them: a smoothed edge of middle grey counts as neither ink
// nor paper.
bool Oscuro(QRgb c) { return qGray(c) < 100; }
bool Blanco(QRgb c) { return qRed(c) > 240 && qGreen(c) > 240 && qBlue(c) > 240; }
bool Cerca(QRgb c, QRgb objetivo) { return pruebas::DistanciaColor(c, objetivo) < 40; }

QByteArray Leer(const QString& ruta) {
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray JpegDe(const QImage& im, bool progresiva = false, int calidad = 90) {
    QByteArray b;
    QBuffer buf(&b);
    buf.open(QIODevice::WriteOnly);
    QImageWriter w(&buf, "jpeg");
    w.setQuality(calidad);
    w.setProgressiveScanWrite(progresiva);
    w.write(im);
    return b;
}

QImage Llena(int w, int h, QColor c, QImage::Format f = QImage::Format_RGB32) {
    QImage im(w, h, f);
    im.fill(c);
    return im;
}

// The JPEG with its frame header claiming another size in pixels.
QByteArray ConTamaño(const QByteArray& jpeg, int ancho, int alto) {
    QByteArray r = jpeg;
    // Starts after the two-byte start marker. The bound keeps the highest byte written, i + 8,
    // inside the array.
    for (int i = 2; i + 9 < r.size();) {
        const int m = uchar(r[i + 1]);
        if (m == 0xC0 || m == 0xC2) {
            // After the marker come two length bytes and the sample precision, so the height sits
            // at 5 and the width at 7, high byte first: 4000 is 0x0FA0, stored as 0F A0. The
            // picture data is left alone, so the header now disagrees with it.
            r[i + 5] = char(alto >> 8), r[i + 6] = char(alto & 0xFF);
            r[i + 7] = char(ancho >> 8), r[i + 8] = char(ancho & 0xFF);
            break;
        }
        // The length counts its own two bytes but not the marker, hence the extra 2: a segment at
        // 2 with length 16 is followed by one at 20.
        i += 2 + ((uchar(r[i + 2]) << 8) | uchar(r[i + 3]));
    }
    return r;
}

bool Guardar(const QString& ruta, const QByteArray& datos) {
    QFile f(ruta);
    return f.open(QIODevice::WriteOnly) && f.write(datos) == datos.size();
}

// A unit code as PDFSetUnit takes it and the name PDFGetUnit must give back. The name also ends
// the test's name, where GoogleTest accepts letters, digits and underscores.
struct Unidad {
    int código;
    const char* nombre;
};

}  // namespace

// A sample page in each unit: every position is asked for in that unit and
// must land on the same pixels.
class PdfUnidades : public ::testing::TestWithParam<Unidad> {};

TEST_P(PdfUnidades, PosicionesPorPixelEnCadaUnidad) {
    EXIGIR_HERRAMIENTA("pdftoppm");
    const Unidad u = GetParam();
    QTemporaryDir dir;
    const QString archivo = dir.filePath(QStringLiteral("muestra.pdf"));
    const QString jpeg = dir.filePath(QStringLiteral("verde.jpg"));
    ASSERT_TRUE(Guardar(jpeg, JpegDe(Llena(60, 40, QColor(0, 160, 0)))));

    zqvPDF pdf;
    pdf.PDFSetUnit(u.código);
    ASSERT_EQ(pdf.PDFGetUnit(), QString::fromLatin1(u.nombre));
    // Points per unit, valid once the unit is set. U then turns one layout in points into the unit
    // under test: 72 points are 72 in pt, 25.4 in mm, 2.54 in cm and 1 in inches, and the pixel
    // checks below need no cases for the unit.
    const double k = pdf.ScaleFactor();
    auto U = [k](double puntos) { return puntos / k; };  // points asked for, in the unit
    pdf.PDFFileName(archivo);
    pdf.PDFTitle(QStringLiteral("Muestra en %1").arg(QString::fromLatin1(u.nombre)));
    pdf.PDFWatermark(QStringLiteral("BORRADOR"));
    ASSERT_TRUE(pdf.PDFBeginDoc());
    // Filled blue rectangle 72..216 x 72..144 pt, with a link.
    pdf.PDFSetDrawMode(1);
    pdf.PDFSetDrawColor(QStringLiteral("#0000FF"));
    pdf.PDFDrawRectangle(U(72), U(72), U(144), U(72), QStringLiteral("https://ejemplo.org/rect"));
    // Red horizontal line at 288 pt, 4 pt thick, from 72 to 288 pt.
    pdf.PDFSetLineColor(std::array<double, 3>{255, 0, 0});
    pdf.PDFSetLineWidth(U(4));
    pdf.PDFDrawLineHor(U(72), U(288), U(216));
    // Width and colour stay in force until changed, so without this the shapes and cell frames
    // below would be drawn 4 points thick and red.
    pdf.PDFSetLineWidth(U(0.5));
    pdf.PDFSetLineColor(qint64(0));
    // Text with its baseline at 400 pt, its x measured from the left margin
    // (1 unit: 1 pt, 1 mm, 1 cm or 1 in).
    const double margen = pdf.PDFGetLeftMargin() * k;  // points
    pdf.PDFSetFont(0, 36, 0);
    pdf.PDFSetTextColor(QStringLiteral("#000000"));
    // Free text starts one left margin to the right of the x asked for: with inches the margin is
    // 72 points and the text begins at 144.
    pdf.PDFTextOut(QStringLiteral("HHHH"), U(72), U(400));
    // Measured with the font still at 36 points. The width comes in points whatever the unit, and
    // it serves both the position check and the pixel zones below.
    const double anchoTexto = pdf.PDFGetStringWidth(QStringLiteral("HHHH"));
    // The advance is in the unit too, from the x asked for; read to the nearest unit.
    EXPECT_EQ(pdf.PDFGetX(), int(std::nearbyint(U(72 + anchoTexto))));
    // A table of cells, framed, from 72 pt down at 450 pt, 144 pt wide, lines 20 pt.
    pdf.PDFSetFont(2, 11, 0);
    pdf.PDFSetDrawMode(0);
    const QStringList celdas = {QStringLiteral("Artículo"), QStringLiteral("Valor"), QStringLiteral("Café del día"),
                                QStringLiteral("4.500"), QStringLiteral("Jugo de maracuyá con leche y azúcar"), QStringLiteral("7.200")};
    // Rows 30 pt apart; the last one, two lines high, ends above the link.
    for (int f = 0; f < 3; ++f) {
        const double y = 450 + 30 * f;
        pdf.PDFSetBorder(1);
        pdf.PDFSetAlignement(1);
        pdf.PDFCell(celdas[2 * f], U(72), U(y), U(144), U(20));
        pdf.PDFSetBorder(1);
        pdf.PDFSetAlignement(2);
        pdf.PDFCell(celdas[2 * f + 1], U(216), U(y), U(72), U(20));
    }
    // Shapes and the picture, 120 pt wide at (300, 72) pt, with a link.
    pdf.PDFSetDrawMode(2);
    pdf.PDFSetDrawColor(QStringLiteral("#FFCC00"));
    pdf.PDFDrawEllipse(U(330), U(300), U(120), U(60));
    pdf.PDFDrawPolygon({U(470), U(300), U(540), U(300), U(505), U(360)});
    // With height 0 it follows from the picture's 60 x 40 pixels: 120 * 40 / 60 is 80. The
    // position afterwards is the lower right corner, 300 + 120 by 72 + 80, which is what the next
    // two checks read.
    ASSERT_TRUE(pdf.PDFImage(jpeg, U(300), U(72), U(120), 0, QStringLiteral("https://ejemplo.org/imagen")));
    EXPECT_EQ(pdf.PDFGetX(), int(std::nearbyint(U(420))));
    EXPECT_EQ(pdf.PDFGetY(), int(std::nearbyint(U(152))));
    pdf.PDFSetFont(0, 12, 0);
    pdf.PDFSetTextColor(QStringLiteral("#0000C0"));
    pdf.PDFLink(U(72), U(560), QStringLiteral("Visite ejemplo.org"), QStringLiteral("https://ejemplo.org/"));
    ASSERT_TRUE(pdf.PDFEndDoc()) << pdf.UltimoError().toStdString();
    VerificarQpdf(archivo);

    const QImage im = Renderizar(archivo);
    ASSERT_FALSE(im.isNull());
    EXPECT_TRUE(pruebas::GuardarImagen(im, QStringLiteral("pdf_muestra_%1.png").arg(QString::fromLatin1(u.nombre))));
    EXPECT_NEAR(im.width(), 595, 1);
    const QRgb azul = qRgb(0, 0, 255), rojo = qRgb(255, 0, 0), verde = qRgb(0, 160, 0);
    // Rectangle: inside blue, a pixel row outside each side white.
    EXPECT_EQ(Contar(im, QRect(76, 76, 136, 64), [&](QRgb c) { return Cerca(c, azul); }), 136 * 64);
    // The white strips stand at least two pixels off the edges, 66..69 against an edge at 72, so
    // smoothing along the edge cannot spoil an exact count.
    EXPECT_EQ(Contar(im, QRect(66, 76, 4, 64), Blanco), 4 * 64);
    EXPECT_EQ(Contar(im, QRect(76, 66, 136, 4), Blanco), 136 * 4);
    EXPECT_EQ(Contar(im, QRect(218, 76, 4, 64), Blanco), 4 * 64);
    EXPECT_EQ(Contar(im, QRect(76, 146, 136, 4), Blanco), 136 * 4);
    // Line: red across 286..289, white above and below.
    EXPECT_EQ(Contar(im, QRect(76, 287, 208, 2), [&](QRgb c) { return Cerca(c, rojo); }), 208 * 2);
    EXPECT_EQ(Contar(im, QRect(76, 280, 208, 3), Blanco), 208 * 3);
    EXPECT_EQ(Contar(im, QRect(76, 293, 208, 3), Blanco), 208 * 3);
    EXPECT_EQ(Contar(im, QRect(292, 284, 6, 8), Blanco), 6 * 8);
    // Text: ink between the baseline and the cap height, inside its width
    // from the left margin on; none left of it, above the capitals or below
    // the baseline.
    const int inicio = int(std::ceil(72 + margen)), fin = int(72 + margen + anchoTexto);
    EXPECT_GT(Contar(im, QRect(inicio, 376, fin - inicio, 22), Oscuro), 300);
    // When the margin is wide, as with inches, text drawn at 72 without it would put ink here: the
    // zone is 122..141 and the text would run from 72 to about 176.
    EXPECT_EQ(Contar(im, QRect(inicio - 22, 360, 20, 45), Oscuro), 0);
    EXPECT_EQ(Contar(im, QRect(inicio, 355, fin - inicio, 15), Oscuro), 0);
    EXPECT_EQ(Contar(im, QRect(inicio, 402, fin - inicio, 8), Oscuro), 0);
    EXPECT_EQ(Contar(im, QRect(fin + 3, 376, 20, 22), Oscuro), 0);
    // Picture: green, 120 x 80 pt from (300, 72).
    EXPECT_EQ(Contar(im, QRect(304, 76, 112, 72), [&](QRgb c) { return Cerca(c, verde); }), 112 * 72);
    EXPECT_EQ(Contar(im, QRect(424, 76, 4, 72), Blanco), 4 * 72);
    // Cell frame: the first cell's top border at 450 pt.
    EXPECT_GT(Contar(im, QRect(80, 449, 120, 2), [](QRgb c) { return qGray(c) < 160; }), 100);
    // Watermark: pink ink around the middle of the page.
    EXPECT_GT(Contar(im, QRect(100, 200, 400, 500), [](QRgb c) { return Cerca(c, qRgb(255, 192, 203)); }), 500);

    // Link rectangles in points, whatever the unit.
    const QByteArray datos = Leer(archivo);
    // PDF counts upwards from the bottom of the page: the rectangle's lower edge at 144 becomes
    // 841.89 - 144 = 697.89 and its top at 72 becomes 769.89. The picture, ending at 152, starts
    // at 689.89.
    EXPECT_TRUE(datos.contains("/Rect [72 697.89 216 769.89]")) << "rectángulo";
    EXPECT_TRUE(datos.contains("/Rect [300 689.89 420 769.89]")) << "imagen";
    // The link's box lies over its text, past the left margin too.
    QByteArray izquierda = zqvPDF::FormatDecimal(72 + margen, 4);
    while (izquierda.endsWith('0')) izquierda.chop(1);
    // The file holds numbers without trailing zeros, like the "72" above. Once 73.0000 has lost
    // its zeros a bare "73." is left, and the point has to go too.
    if (izquierda.endsWith('.')) izquierda.chop(1);
    EXPECT_TRUE(datos.contains("/Rect [" + izquierda + ' ')) << "enlace " << izquierda.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Unidades, PdfUnidades,
                         ::testing::Values(Unidad{0, "pt"}, Unidad{1, "mm"}, Unidad{2, "cm"}, Unidad{3, "in"}),
                         [](const auto& i) { return std::string(i.param.nombre); });

TEST(PdfEscritor, TextoConAcentosVuelveConPdftotextYLosAjenosSeCuentan) {
    EXIGIR_HERRAMIENTA("pdftotext");
    QTemporaryDir dir;
    const QString archivo = dir.filePath(QStringLiteral("texto.pdf"));
    zqvPDF pdf;
    pdf.PDFFileName(archivo);
    ASSERT_TRUE(pdf.PDFBeginDoc());
    const QString frase = QStringLiteral("¿Año nuevo? ¡Olé! Ñandú, pingüino y café: 5 € – “bien”");
    const QStringList fuentes = {QStringLiteral("helvetica"), QStringLiteral("courier"), QStringLiteral("times")};
    // Three fonts in four styles write the phrase twelve times, the number the extraction check
    // counts.
    double y = 2;
    for (int f = 0; f < 3; ++f)
        for (int estilo : {0, 1, 2, 12}) {
            pdf.PDFSetFont(f, 10, estilo);
            pdf.PDFTextOut(frase, 1.5, y);
            y += 0.8;
        }
    EXPECT_EQ(pdf.CaracteresSustituidos(), 0);
    pdf.PDFSetFont(0, 10, 0);
    pdf.PDFTextOut(QStringLiteral("Chino 漢字 y emoji 😀 fin"), 1.5, y);
    // The emoji is a surrogate pair, two QChar units, yet it counts once and leaves a single "?"
    // in the text.
    EXPECT_EQ(pdf.CaracteresSustituidos(), 3);  // two ideographs and one emoji
    ASSERT_FALSE(pdf.Avisos().isEmpty());
    EXPECT_TRUE(pdf.Avisos().first().contains(QLatin1String("3")));
    ASSERT_TRUE(pdf.PDFEndDoc());
    VerificarQpdf(archivo);
    const QString texto = QString::fromUtf8(Ejecutar(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), archivo, QStringLiteral("-")}));
    EXPECT_EQ(texto.count(frase), 12) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("Chino ?? y emoji ? fin"))) << texto.toStdString();
}

TEST(PdfEscritor, PdfinfoMuestraTituloAutorPaginasYFechaConDesfase) {
    EXIGIR_HERRAMIENTA("pdfinfo");
    QTemporaryDir dir;
    const QString archivo = dir.filePath(QStringLiteral("info.pdf"));
    zqvPDF pdf;
    pdf.PDFFileName(archivo);
    pdf.PDFTitle(QStringLiteral("Cierre de caja (año 2026) \\ turno"));
    pdf.PDFAuthor(QStringLiteral("Señora Núñez"));
    pdf.PDFSubject(QStringLiteral("Ventas"));
    // Two seconds of slack either way, because the date in the file holds whole seconds and is
    // taken somewhere between these two readings.
    const QDateTime antes = QDateTime::currentDateTimeUtc().addSecs(-2);
    ASSERT_TRUE(pdf.PDFBeginDoc());
    for (int p = 0; p < 3; ++p) {
        // PDFBeginDoc has already opened the first page, so a new one is asked for from the second
        // round on; otherwise there would be four.
        if (p) {
            pdf.PDFEndPage();
            pdf.PDFNewPage();
        }
        pdf.PDFTextOut(QStringLiteral("Página %1").arg(p + 1), 2, 2);
    }
    ASSERT_TRUE(pdf.PDFEndDoc());
    // The pages written are still counted after the file is written.
    EXPECT_EQ(pdf.PDFNbPage(), 3);
    EXPECT_EQ(pdf.PDFPageNumber(), 3);
    const QDateTime después = QDateTime::currentDateTimeUtc().addSecs(2);
    VerificarQpdf(archivo);
    const QString info = QString::fromUtf8(Ejecutar(QStringLiteral("pdfinfo"), {QStringLiteral("-isodates"), archivo}));
    // In a PDF string the backslash escapes and parentheses delimit, so this title comes back
    // whole just if both were written correctly.
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Title:\\s+Cierre de caja \\(año 2026\\) \\\\ turno\\n")))) << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Author:\\s+Señora Núñez\\n")))) << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+3\\n")))) << info.toStdString();
    // The creation date carries the local offset: read back, it is now.
    const auto m = QRegularExpression(QStringLiteral("CreationDate:\\s+(\\S+)")).match(info);
    ASSERT_TRUE(m.hasMatch()) << info.toStdString();
    const QDateTime fecha = QDateTime::fromString(m.captured(1), Qt::ISODate);
    ASSERT_TRUE(fecha.isValid()) << m.captured(1).toStdString();
    EXPECT_GE(fecha.toUTC(), antes.addSecs(-1));
    EXPECT_LE(fecha.toUTC(), después);
}

TEST(PdfEscritor, FechaPdfConDesfase) {
    const struct {
        int segundos;
        const char* sufijo;
    } casos[] = {{-5 * 3600, "-05'00'"}, {5 * 3600 + 1800, "+05'30'"}, {0, "Z"}};
    for (const auto& c : casos) {
        const QDateTime t(QDate(2026, 3, 7), QTime(8, 9, 10), QTimeZone(c.segundos));
        // Written as local time with the local offset: the instant is kept.
        const QByteArray f = zqvPDF::FechaPdf(t);
        ASSERT_TRUE(f.startsWith("D:")) << f.toStdString();
        // Fourteen digits of date and time follow "D:", and the offset begins at 16, either "Z" or
        // a sign, two hour digits, a quote and two minute digits.
        const QString iso = QString::fromLatin1(f.mid(2, 14));
        QDateTime leída = QDateTime::fromString(iso, QStringLiteral("yyyyMMddHHmmss"));
        const QByteArray desfase = f.mid(16);
        int seg = 0;
        // For "+05'30'" this is (5 * 60 + 30) * 60 = 19800 seconds; the quote at 3 is skipped. "Z"
        // leaves 0.
        if (desfase != "Z") seg = (desfase.mid(1, 2).toInt() * 60 + desfase.mid(4, 2).toInt()) * 60 * (desfase[0] == '-' ? -1 : 1);
        leída.setTimeZone(QTimeZone(seg));
        EXPECT_EQ(leída.toUTC(), t.toUTC()) << f.toStdString();
    }
}

TEST(PdfEscritor, NumerosSinLocaleConUnaReglaDeEmpate) {
    const struct {
        // 0.125, 0.375, 2.5 and 3.5 are exact in binary, so they are true ties and show that
        // halves go to the even digit. A negative that rounds to zero loses its sign.
        double v;
        int d;
        const char* texto;
    } casos[] = {{0.125, 2, "0.12"},  {0.375, 2, "0.38"}, {2.5, 0, "2"},      {3.5, 0, "4"},          {-0.001, 2, "0.00"},
                 {-1.5, 1, "-1.5"},   {1234567.891, 2, "1234567.89"}, {1.0 / 3, 3, "0.333"}, {841.89, 2, "841.89"}};
    const std::locale anterior = std::locale::global(std::locale::classic());
    for (const char* nombre : {"de_DE.UTF-8", "es_CO.UTF-8", "C"}) {
        // std::locale throws for a name the system does not have, and that locale is passed over.
        // The C++ and the C locale are both switched, since library functions follow one or the
        // other, and a comma from either would break the numbers in a PDF.
        try {
            std::locale::global(std::locale(nombre));
        } catch (...) {
            continue;
        }
        std::setlocale(LC_NUMERIC, nombre);
        for (const auto& c : casos) EXPECT_EQ(zqvPDF::FormatDecimal(c.v, c.d), QByteArray(c.texto)) << nombre << " " << c.v;
    }
    std::setlocale(LC_NUMERIC, "C");
    std::locale::global(anterior);
}

// Widths against the sums of the metric files, read here by glyph name.
TEST(PdfEscritor, AnchosSumanLosDelArchivoDeMetricas) {
    const QString carpeta = telarin::pdf::CarpetaMetricasPredeterminada();
    if (telarin::pdf::BuscarAfm(carpeta, QStringLiteral("Helvetica")).isEmpty()) GTEST_SKIP() << "fonts-urw-base35 no está instalado";
    // Looks widths up without going through the writer. A line such as "WX 722 ; N H ;" gives the
    // width and then the glyph name, and the semicolon after the name keeps "a" from matching
    // "acute".
    auto anchoGlifo = [&](const QString& archivo, const QString& glifo) {
        QFile f(carpeta + QLatin1Char('/') + archivo + QStringLiteral(".afm"));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        const QRegularExpression re(QStringLiteral("WX (\\d+) ; N %1 ;").arg(QRegularExpression::escape(glifo)));
        while (!f.atEnd()) {
            const auto m = re.match(QString::fromLatin1(f.readLine()));
            if (m.hasMatch()) return m.captured(1).toInt();
        }
        // A fatal assertion cannot be used here because it returns nothing, and this lambda
        // returns int.
        ADD_FAILURE() << "sin glifo " << glifo.toStdString();
        return 0;
    };
    const struct {
        int fuente, estilo;
        const char* archivo;
        QStringList glifos;
        QString texto;
        int tamaño;
    } casos[] = {
        {0, 0, "NimbusSans-Regular", {"H", "o", "l", "a"}, QStringLiteral("Hola"), 10},
        {0, 2, "NimbusSans-Bold", {"A", "A"}, QStringLiteral("AA"), 10},
        {2, 2, "NimbusRoman-Bold", {"Ntilde", "a", "n", "d", "uacute"}, QStringLiteral("Ñandú"), 12},
        {2, 12, "NimbusRoman-BoldItalic", {"questiondown", "Q", "space", "exclamdown"}, QStringLiteral("¿Q ¡"), 9},
        {1, 1, "NimbusMonoPS-Italic", {"Euro", "endash", "quotedblleft"}, QStringLiteral("€–“"), 11},
        {0, 12, "NimbusSans-BoldItalic", {}, QString(), 10},
    };
    zqvPDF pdf;
    for (const auto& c : casos) {
        pdf.PDFSetFont(c.fuente, c.tamaño, c.estilo);
        int suma = 0;
        for (const QString& g : c.glifos) suma += anchoGlifo(QString::fromLatin1(c.archivo), g);
        // Metric files give widths in thousandths of the font size: two glyphs of 722 at size 10
        // make 10 * 1444 / 1000 = 14.44. The exact match also shows that no kerning is added.
        EXPECT_DOUBLE_EQ(pdf.PDFGetStringWidth(c.texto), c.tamaño * suma / 1000.0) << c.archivo;
    }
    // A size of 0 is taken literally; the current font size is not put in its place.
    EXPECT_EQ(pdf.PDFGetStringWidth(QStringLiteral("Hola"), {}, 0), 0.0);
}

TEST(PdfEscritor, PatronesDeLineaYColoresEnTodasSusFormas) {
    plataforma::DiálogosDePrueba diálogos;
    zqvPDF pdf;
    // Dash patterns: points per unit × the pattern's lengths, whole points.
    const struct {
        // Each length is cut, not rounded, after scaling: in cm, 16 * 28.35 is 453.5 and 8 * 28.35
        // is 226.8, giving 453 and 226. In mm the lengths 8, 4 and 2 give 22, 11 and 5; in inches
        // 8, 7 and 2 give 576, 504 and 144.
        int unidad, estilo;
        const char* patrón;
    } estilos[] = {{2, 1, "[453 226 ] 0 d"}, {0, 1, "[16 8 ] 0 d"}, {1, 3, "[22 11 5 11 5 11 ] 0 d"}, {0, 0, "[] 0 d"}, {3, 2, "[576 504 144 504 ] 0 d"}};
    for (const auto& e : estilos) {
        pdf.PDFSetUnit(e.unidad);
        pdf.PDFSetLineStyle(e.estilo);
        pdf.PDFCompress(false);  // the content stays readable
        QTemporaryDir dir;
        const QString archivo = dir.filePath(QStringLiteral("l.pdf"));
        pdf.PDFFileName(archivo);
        ASSERT_TRUE(pdf.PDFBeginDoc());
        pdf.PDFDrawLine(1, 1, 2, 2);
        ASSERT_TRUE(pdf.PDFEndDoc());
        EXPECT_TRUE(Leer(archivo).contains(e.patrón)) << e.patrón;
        VerificarQpdf(archivo);
    }
    EXPECT_TRUE(diálogos->mensajes.empty());
    pdf.PDFSetLineStyle(4);
    ASSERT_EQ(diálogos->mensajes.size(), 1u);
    EXPECT_TRUE(diálogos->mensajes[0].texto.contains(QLatin1String("Line style set incorrectly : 4")));

    const struct {
        // Three forms are taken: "#RRGGBB" text, three components, or one integer whose lowest
        // byte is red, so 255 is red and 0xFF0000 blue. Components are rounded and held to 0..255,
        // then divided by 255: 127.6 becomes 128 and 0.502, while 300 and -4 become 1 and 0.
        zqvPDF::Color color;
        const char* operador;
    } colores[] = {
        {QStringLiteral("#FF8000"), "1.000 0.502 0.000 rg"}, {QStringLiteral("#ff8000"), "1.000 0.502 0.000 rg"},
        {std::array<double, 3>{255, 0, 0}, "1.000 0.000 0.000 rg"}, {qint64(255), "1.000 0.000 0.000 rg"},
        {qint64(0xFF0000), "0.000 0.000 1.000 rg"}, {std::array<double, 3>{0, 127.6, 255}, "0.000 0.502 1.000 rg"},
        {std::array<double, 3>{300, -4, 0}, "1.000 0.000 0.000 rg"},
    };
    for (const auto& c : colores) {
        ASSERT_TRUE(pdf.PDFSetTextColor(c.color));
        EXPECT_EQ(pdf.PDFGetTextColor(), QString::fromLatin1(c.operador));
    }
    // Line colour ends in RG, the stroking operator; text and fill colours end in rg.
    ASSERT_TRUE(pdf.PDFSetLineColor(QStringLiteral("#0000FF")));
    EXPECT_EQ(pdf.PDFGetLineColor(), QStringLiteral("0.000 0.000 1.000 RG"));
    // A text without "#": message and black. Unreadable values: refused, colour kept.
    diálogos->Limpiar();
    ASSERT_TRUE(pdf.PDFSetDrawColor(QStringLiteral("red")));
    EXPECT_EQ(pdf.PDFGetDrawColor(), QStringLiteral("0.000 0.000 0.000 rg"));
    EXPECT_EQ(diálogos->mensajes.size(), 1u);
    // A known colour is set first, so the checks below can tell a refused value, which leaves
    // green, from one turned into black.
    pdf.PDFSetDrawColor(QStringLiteral("#00FF00"));
    // 16777216 is one more than 0xFFFFFF, the largest colour; of the two texts one is too short
    // and the other not hexadecimal.
    for (const zqvPDF::Color& malo : {zqvPDF::Color(qint64(16777216)), zqvPDF::Color(qint64(-1)), zqvPDF::Color(QStringLiteral("#12")),
                                      zqvPDF::Color(QStringLiteral("#GG0000"))}) {
        EXPECT_FALSE(pdf.PDFSetDrawColor(malo));
        EXPECT_EQ(pdf.PDFGetDrawColor(), QStringLiteral("0.000 1.000 0.000 rg"));
    }
}

TEST(PdfEscritor, FuentesAlineacionesYBordes) {
    plataforma::DiálogosDePrueba diálogos;
    zqvPDF pdf;
    const struct {
        // The style is read digit by digit, 1 for italic and 2 for bold, so 12 and 21 name the
        // same font. Symbol keeps its plain name even when bold is asked for, having no such
        // variant.
        int fuente, tamaño, estilo;
        const char* nombre;
    } fuentes[] = {{2, 12, 12, "Times-BoldItalic"}, {2, 12, 21, "Times-BoldItalic"}, {2, 9, 0, "Times-Roman"},
                   {0, 10, 2, "Helvetica-Bold"},    {1, 8, 1, "Courier-Oblique"},     {0, 10, 12, "Helvetica-BoldOblique"},
                   {3, 10, 2, "Symbol"},            {4, 10, 0, "ZapfDingbats"}};
    for (const auto& f : fuentes) {
        pdf.PDFSetFont(f.fuente, f.tamaño, f.estilo);
        EXPECT_EQ(pdf.PDFGetFontName(), QString::fromLatin1(f.nombre)) << f.estilo;
        EXPECT_EQ(pdf.PDFGetFontSize(), f.tamaño);
    }
    EXPECT_TRUE(diálogos->mensajes.empty());
    // An unknown font falls back to plain Times; the bold asked for with it is dropped.
    pdf.PDFSetFont(7, 10, 2);
    EXPECT_EQ(pdf.PDFGetFontName(), QStringLiteral("Times-Roman"));
    EXPECT_TRUE(diálogos->Mostró(QStringLiteral("Font name set incorrectly : 7.\r\nFont set to Times New Roman.")));
    // 3 is accepted without a message and reads back as "Left", like the unknown 5. That makes two
    // messages in all, one for the font and one for the 5.
    pdf.PDFSetAlignement(3);
    EXPECT_EQ(pdf.PDFGetAlignement(), QStringLiteral("Left"));
    pdf.PDFSetAlignement(0);
    EXPECT_EQ(pdf.PDFGetAlignement(), QStringLiteral("Center"));
    pdf.PDFSetAlignement(5);
    EXPECT_EQ(pdf.PDFGetAlignement(), QStringLiteral("Left"));
    EXPECT_EQ(diálogos->mensajes.size(), 2u);
    // Digits choose sides, 2 for T, 3 for B, 4 and 5 for L and R, and the answer comes in the
    // order LRTB, even for 2345. 6 is no side and gives an empty text; 1 is the full frame the
    // cell tests use.
    for (const auto& [código, borde] : std::vector<std::pair<int, QString>>{{45, QStringLiteral("LR")}, {2345, QStringLiteral("LRTB")},
                                                                           {6, QString()}, {1, QStringLiteral("1")}, {3, QStringLiteral("B")}}) {
        pdf.PDFSetBorder(código);
        EXPECT_EQ(pdf.PDFGetBorder(), borde) << código;
    }
}

TEST(PdfEscritor, FormatosOrientacionYMargenes) {
    plataforma::DiálogosDePrueba diálogos;
    zqvPDF pdf;
    EXPECT_EQ(pdf.PDFGetUnit(), QStringLiteral("cm"));
    // -1 means no document has been started yet; the page size is already A4.
    EXPECT_EQ(pdf.PDFNbPage(), -1);
    EXPECT_EQ(pdf.PDFGetPageWidth(), 595.28);
    pdf.PDFFormatPage(3);
    EXPECT_EQ(pdf.PDFGetPageWidth(), 612);
    EXPECT_EQ(pdf.PDFGetPageHeight(), 792);
    pdf.PDFOrientation(0);
    EXPECT_EQ(pdf.PDFGetPageWidth(), 792);
    EXPECT_EQ(pdf.PDFGetOrientation(), QLatin1Char('l'));
    pdf.PDFOrientation(0);  // landscape twice stays landscape
    EXPECT_EQ(pdf.PDFGetPageWidth(), 792);
    pdf.PDFFormatPage(0);  // a format after landscape keeps landscape
    EXPECT_EQ(pdf.PDFGetPageWidth(), 841.89);
    // Explicit measures are used as given although the page is landscape: 300.5 stays the width.
    pdf.PDFFormatPage(300.5, 400);
    EXPECT_EQ(pdf.PDFGetPageWidth(), 300.5);
    pdf.PDFFormatPage(9);
    EXPECT_TRUE(diálogos->Mostró(QStringLiteral("Format page set incorrectly : 9.\r\nFormat page set to A4.")));
    pdf.PDFSetUnit(7);
    EXPECT_EQ(pdf.PDFGetUnit(), QStringLiteral("cm"));
    // Margins are held in whole units with halves going to the even neighbour, 2.5 to 2 and 3.5 to
    // 4. With two arguments the right margin copies the left and the bottom copies the top.
    pdf.PDFSetLeftMargin(2.5);
    EXPECT_EQ(pdf.PDFGetLeftMargin(), 2.0);
    pdf.PDFSetLeftMargin(3.5);
    EXPECT_EQ(pdf.PDFGetLeftMargin(), 4.0);
    pdf.PDFSetMargins(2, 3);
    EXPECT_EQ(pdf.PDFGetRightMargin(), 2.0);
    EXPECT_EQ(pdf.PDFGetBottomMargin(), 3.0);
    // Turning A4 leaves whole points: 842 x 595, and back 595 x 842.
    zqvPDF a4;
    a4.PDFOrientation(0);
    EXPECT_EQ(a4.PDFGetPageWidth(), 842);
    EXPECT_EQ(a4.PDFGetPageHeight(), 595);
    a4.PDFOrientation(1);
    EXPECT_EQ(a4.PDFGetPageWidth(), 595);
    EXPECT_EQ(a4.PDFGetPageHeight(), 842);
}

// The position reads back to the nearest whole unit, a half going to the even one.
TEST(PdfEscritor, PosicionLeidaAlEnteroMasCercano) {
    const struct {
        // The sums 8.5 and 9.5 are exact halves and go to 8 and 10; 40 + 8.9 = 48.9 goes to 49,
        // and 0.49 to 0.
        double x, ancho, y;
        int leídaX, leídaY;
    } casos[] = {{40, 8.9, 17.25, 49, 17}, {8, 0.5, 8.5, 8, 8}, {9, 0.5, 2.5, 10, 2}, {3, 0.4, 0.49, 3, 0}};
    zqvPDF pdf;
    for (const auto& c : casos) {
        pdf.PDFDrawLineHor(c.x, c.y, c.ancho);  // leaves the position at (x + ancho, y)
        EXPECT_EQ(pdf.PDFGetX(), c.leídaX) << c.x + c.ancho;
        EXPECT_EQ(pdf.PDFGetY(), c.leídaY) << c.y;
    }
}

// Pages of mixed formats: each page keeps its own size and orientation.
TEST(PdfEscritor, PaginasDeFormatosDistintos) {
    EXIGIR_HERRAMIENTA("pdfinfo");
    QTemporaryDir dir;
    const QString archivo = dir.filePath(QStringLiteral("formatos.pdf"));
    zqvPDF pdf;
    pdf.PDFFileName(archivo);
    ASSERT_TRUE(pdf.PDFBeginDoc());
    pdf.PDFTextOut(QStringLiteral("A4"), 2, 2);
    pdf.PDFEndPage();
    // Changed between PDFEndPage and PDFNewPage, so the finished page keeps A4 and the next one
    // gets Letter, 612 x 792, turned to 792 x 612.
    pdf.PDFFormatPage(3);
    pdf.PDFOrientation(0);
    pdf.PDFNewPage();
    pdf.PDFTextOut(QStringLiteral("Carta apaisada"), 2, 2);
    ASSERT_TRUE(pdf.PDFEndDoc());
    VerificarQpdf(archivo);
    const QString info = QString::fromUtf8(
        Ejecutar(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("2"), archivo}));
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Page\\s+1 size:\\s+595.28 x 841.89")))) << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Page\\s+2 size:\\s+792 x 612")))) << info.toStdString();
}

TEST(PdfEscritor, CeldasPartenLineasYUnaCeldaEstrechaTermina) {
    EXIGIR_HERRAMIENTA("pdftotext");
    QTemporaryDir dir;
    const QString archivo = dir.filePath(QStringLiteral("celdas.pdf"));
    zqvPDF pdf;
    pdf.PDFSetUnit(1);
    pdf.PDFCompress(false);
    pdf.PDFFileName(archivo);
    ASSERT_TRUE(pdf.PDFBeginDoc());
    pdf.PDFSetFont(0, 10, 0);
    const QString párrafo = QStringLiteral("Sopa de mariscos con arroz de coco, patacón y ensalada de la casa");
    const double w = 50;  // mm
    pdf.PDFSetBorder(1);
    pdf.PDFCell(párrafo, 20, 20, w, 6);
    // A cell leaves the position at its lower edge, so the distance from 20 divided by the line
    // height of 6 is the number of lines.
    const int líneas = int(std::lround((pdf.PDFGetY() - 20) / 6));
    EXPECT_GT(líneas, 2);
    // A cell narrower than one character: one character per line, and it ends.
    pdf.PDFSetBorder(0);
    pdf.PDFCell(QStringLiteral("ñu"), 100, 20, 0.5, 5);
    // Two characters on a line each, 5 mm high, from 20 down to 30. A wrapping loop that waited
    // for a character to fit would not finish.
    EXPECT_DOUBLE_EQ(pdf.PDFGetY(), 30.0);
    // Justified and with a line break.
    pdf.PDFSetAlignement(3);
    pdf.PDFCell(párrafo + QStringLiteral("\nFin."), 20, 100, w, 6);
    ASSERT_TRUE(pdf.PDFEndDoc());
    VerificarQpdf(archivo);
    const QByteArray datos = Leer(archivo);
    // Tw sets word spacing, which the writer uses to stretch a justified line.
    EXPECT_TRUE(datos.contains(" Tw\n")) << "justificado";
    const QString texto =
        QString::fromUtf8(Ejecutar(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), archivo, QStringLiteral("-")}));
    QString junto = texto;
    // pdftotext breaks the paragraph where the cell did, so runs of blanks and line ends are
    // folded before looking for it whole.
    junto.replace(QRegularExpression(QStringLiteral("\\s+")), QStringLiteral(" "));
    EXPECT_TRUE(junto.contains(párrafo)) << texto.toStdString();
    EXPECT_TRUE(junto.contains(QStringLiteral("Fin."))) << texto.toStdString();
    // Every line fits: no text line of the cell is wider than the cell less its margins.
    const double límite = w * pdf.ScaleFactor() - 2 * pdf.PDFGetCellMargin();
    // The output mixes in lines from other cells; those of the paragraph are picked by being a
    // piece of it, and single characters, as the narrow cell gives, are passed over. Widths and
    // limit are in points, 50 mm being 141.73 before the inner margins.
    for (const QString& l : texto.split(QLatin1Char('\n')))
        if (párrafo.contains(l.trimmed()) && l.trimmed().size() > 1) { EXPECT_LE(pdf.PDFGetStringWidth(l.trimmed()), límite) << l.toStdString(); }
}

// The marker walk over JPEG files made here.
TEST(PdfEscritor, LectorJpegRecorreLosMarcadores) {
    using telarin::pdf::ImagenJpeg;
    const QByteArray base = JpegDe(Llena(64, 48, Qt::red));
    const QByteArray progresiva = JpegDe(Llena(64, 48, Qt::red), true);
    const QByteArray gris = JpegDe(Llena(30, 20, Qt::gray, QImage::Format_Grayscale8));
    // Without the JFIF segment (no density).
    QByteArray sinDensidad = base;
    // The edits that follow take the first segment to be the JFIF one, directly after the start
    // marker.
    ASSERT_EQ(uchar(sinDensidad[3]), 0xE0);
    sinDensidad.remove(2, 2 + ((uchar(sinDensidad[4]) << 8) | uchar(sinDensidad[5])));
    // Fill bytes before each marker after the first segment.
    QByteArray relleno = base;
    // Start marker, segment marker and the segment's length give the offset of the second marker:
    // 4 + 16 = 20 for a length of 16.
    const int tras = 4 + ((uchar(base[4]) << 8) | uchar(base[5]));
    relleno.insert(tras, QByteArray(5, char(0xFF)));
    // 12 bits per sample and lossless: frame headers changed in place.
    auto conMarco = [&](const QByteArray& j, int marcador, int precisión) {
        QByteArray r = j;
        for (int i = 2; i + 4 < r.size();) {
            const int m = uchar(r[i + 1]);
            if (m == 0xC0 || m == 0xC2) {
                // 0xC1 marks an extended frame, which may have 12-bit samples, and 0xC3 a lossless
                // one. The data stays baseline, so it is the header that has to be refused.
                r[i + 1] = char(marcador);
                r[i + 4] = char(precisión);
                break;
            }
            i += 2 + ((uchar(r[i + 2]) << 8) | uchar(r[i + 3]));
        }
        return r;
    };
    QByteArray png;
    {
        QBuffer b(&png);
        b.open(QIODevice::WriteOnly);
        Llena(10, 10, Qt::blue).save(&b, "PNG");
    }
    const struct {
        // Refused cases compare nothing beyond the result and a message, so their remaining fields
        // are fillers. A density of -1 means there is no JFIF segment. The size check looks for
        // claims the data cannot support: 64 x 64 over data made for 64 x 48 is taken, 65535 x
        // 65535 is not.
        const char* caso;
        QByteArray datos;
        bool vale;
        int ancho, alto;
        const char* espacio;
        bool progresiva;
        int densidad;
    } casos[] = {
        {"línea base", base, true, 64, 48, "DeviceRGB", false, 1},
        {"progresiva", progresiva, true, 64, 48, "DeviceRGB", true, 1},
        {"gris", gris, true, 30, 20, "DeviceGray", false, 1},
        {"sin densidad", sinDensidad, true, 64, 48, "DeviceRGB", false, -1},
        {"bytes de relleno", relleno, true, 64, 48, "DeviceRGB", false, 1},
        {"truncada en la cabecera", base.left(100), false, 0, 0, "", false, 0},
        {"truncada en los datos", base.left(base.size() - 10), false, 0, 0, "", false, 0},
        {"12 bits", conMarco(base, 0xC1, 12), false, 0, 0, "", false, 0},
        {"sin pérdida", conMarco(base, 0xC3, 8), false, 0, 0, "", false, 0},
        {"PNG", png, false, 0, 0, "", false, 0},
        {"vacía", QByteArray(), false, 0, 0, "", false, 0},
        {"sólo SOI", QByteArray("\xFF\xD8", 2), false, 0, 0, "", false, 0},
        {"tamaño que sus datos no sostienen", ConTamaño(base, 65535, 65535), false, 0, 0, "", false, 0},
        {"gris de tamaño falso", ConTamaño(gris, 4000, 4000), false, 0, 0, "", false, 0},
        {"tamaño real mayor", ConTamaño(base, 64, 64), true, 64, 64, "DeviceRGB", false, 1},
    };
    for (const auto& c : casos) {
        ImagenJpeg im;
        QString error;
        const bool ok = telarin::pdf::LeerJpeg(c.datos, im, error);
        EXPECT_EQ(ok, c.vale) << c.caso << ": " << error.toStdString();
        if (!c.vale) {
            EXPECT_FALSE(error.isEmpty()) << c.caso;
            continue;
        }
        EXPECT_EQ(im.ancho, c.ancho) << c.caso;
        EXPECT_EQ(im.alto, c.alto) << c.caso;
        EXPECT_EQ(im.EspacioColor(), QString::fromLatin1(c.espacio)) << c.caso;
        EXPECT_EQ(im.progresiva, c.progresiva) << c.caso;
        EXPECT_EQ(im.unidadDensidad, c.densidad) << c.caso;
        // The picture keeps the file's bytes unchanged, fill bytes included, because they go into
        // the PDF as they are.
        EXPECT_EQ(im.datos, c.datos) << c.caso;
    }
}

// Pictures in a file: the same bytes as the JPEG, drawn where asked; a bad
// file gives a message and nothing on the page.
TEST(PdfEscritor, ImagenesEnElArchivoYArchivosMalos) {
    EXIGIR_HERRAMIENTA("pdftoppm");
    plataforma::DiálogosDePrueba diálogos;
    QTemporaryDir dir;
    const QString roja = dir.filePath(QStringLiteral("roja.jpg")), azul = dir.filePath(QStringLiteral("azul.jpeg")),
                  png = dir.filePath(QStringLiteral("falsa.jpg")), corta = dir.filePath(QStringLiteral("corta.jpg"));
    const QByteArray jr = JpegDe(Llena(80, 40, Qt::red)), ja = JpegDe(Llena(40, 40, Qt::blue), true);
    ASSERT_TRUE(Guardar(roja, jr));
    ASSERT_TRUE(Guardar(azul, ja));
    // A PNG under a .jpg name: the format is judged by the bytes, not by the extension.
    Llena(10, 10, Qt::blue).save(png, "PNG");
    ASSERT_TRUE(Guardar(corta, jr.left(jr.size() / 2)));
    const QString archivo = dir.filePath(QStringLiteral("imagenes.pdf"));
    zqvPDF pdf;
    pdf.PDFSetUnit(0);
    EXPECT_EQ(pdf.PDFImageWidth(roja), 80);
    EXPECT_EQ(pdf.PDFImageHeight(roja), 40);
    // A file that is no JPEG: 0, with the message that placing it gives.
    EXPECT_EQ(pdf.PDFImageWidth(png), 0);
    EXPECT_EQ(pdf.PDFImageHeight(png), 0);
    // One message for the width and one for the height; the first is kept to compare with the one
    // PDFImage gives later.
    ASSERT_EQ(diálogos->mensajes.size(), 2u);
    const auto aviso = diálogos->mensajes[0];
    EXPECT_TRUE(aviso.texto.contains(png));
    EXPECT_EQ(diálogos->mensajes[1].texto, aviso.texto);
    diálogos->Limpiar();
    pdf.PDFFileName(archivo);
    ASSERT_TRUE(pdf.PDFBeginDoc());
    ASSERT_TRUE(pdf.PDFImage(roja, 100, 100));  // one pixel per point
    // The size placed comes back: the width from the height and the picture's proportion.
    EXPECT_EQ(pdf.PDFImage(azul, 300, 100, 0, 60), QSizeF(60, 60));
    // 160 wide gives 80 high. The page now has three pictures while the file holds two image
    // objects, as counted below.
    ASSERT_TRUE(pdf.PDFImage(roja, 100, 300, 160));  // the same file again: embedded once
    EXPECT_FALSE(pdf.PDFImage(png, 300, 300, 50, 50));
    ASSERT_EQ(diálogos->mensajes.size(), 1u);
    EXPECT_EQ(diálogos->mensajes[0].texto, aviso.texto);
    EXPECT_EQ(diálogos->mensajes[0].título, aviso.título);
    EXPECT_FALSE(pdf.PDFImage(corta, 300, 300, 50, 50));
    EXPECT_FALSE(pdf.PDFImage(dir.filePath(QStringLiteral("no-existe.jpg")), 300, 300, 50, 50));
    // A header claiming far more pixels than its data holds is refused.
    const QString falsa = dir.filePath(QStringLiteral("gigante.jpg"));
    ASSERT_TRUE(Guardar(falsa, ConTamaño(jr, 65535, 65535)));
    EXPECT_FALSE(pdf.PDFImage(falsa, 300, 300, 50, 50));
    // PNG, half file, missing file and false size: one message for each, and none of them spoils
    // the open document.
    EXPECT_EQ(diálogos->mensajes.size(), 4u);
    EXPECT_TRUE(diálogos->mensajes.back().texto.contains(QStringLiteral("65535")));
    ASSERT_TRUE(pdf.PDFEndDoc());
    VerificarQpdf(archivo);
    const QByteArray datos = Leer(archivo);
    // JPEG data is stored as it came, not decoded or packed again, so the whole file can be found
    // inside the PDF.
    EXPECT_TRUE(datos.contains(jr));
    EXPECT_TRUE(datos.contains(ja));
    EXPECT_EQ(datos.count("/Subtype /Image"), 2);
    EXPECT_TRUE(datos.contains("/Length " + QByteArray::number(jr.size()) + "\n"));
    const QImage im = Renderizar(archivo);
    EXPECT_TRUE(pruebas::GuardarImagen(im, QStringLiteral("pdf_imagenes.png")));
    // True when the whole zone has the colour; the zones start 3 pixels inside the picture to stay
    // off its smoothed edge.
    auto color = [&](QRect r, QRgb c) { return Contar(im, r, [&](QRgb p) { return Cerca(p, c); }) == r.width() * r.height(); };
    EXPECT_TRUE(color(QRect(103, 103, 74, 34), qRgb(255, 0, 0)));
    EXPECT_TRUE(color(QRect(303, 103, 54, 54), qRgb(0, 0, 255)));
    EXPECT_TRUE(color(QRect(103, 303, 154, 74), qRgb(255, 0, 0)));
    // The bad pictures were asked for at 300, 300 and 50 wide, so a single one drawn would show in
    // this zone.
    EXPECT_EQ(Contar(im, QRect(298, 298, 60, 60), Blanco), 60 * 60);  // nothing from the bad files
    EXPECT_EQ(Contar(im, QRect(183, 100, 10, 40), Blanco), 10 * 40);
}

TEST(PdfEscritor, MarcadoresAnidadosYSinMarcadoresNoHayOutlines) {
    EXIGIR_HERRAMIENTA("qpdf");
    QTemporaryDir dir;
    const QString archivo = dir.filePath(QStringLiteral("marcadores.pdf"));
    zqvPDF pdf;
    pdf.PDFUseOutlines(true);
    pdf.PDFFileName(archivo);
    ASSERT_TRUE(pdf.PDFBeginDoc());
    // The second argument is the depth. A 1 hangs from the last bookmark of depth 0, even across
    // pages, so Febrero on page two still belongs to Año, while Resumen starts a new root.
    pdf.PDFSetBookmark(QStringLiteral("Año"), 0, 2);
    pdf.PDFSetBookmark(QStringLiteral("Enero"), 1, 4);
    pdf.PDFEndPage();
    pdf.PDFNewPage();
    pdf.PDFSetBookmark(QStringLiteral("Febrero"), 1, 2);
    pdf.PDFSetBookmark(QStringLiteral("Resumen"), 0);
    ASSERT_TRUE(pdf.PDFEndDoc());
    VerificarQpdf(archivo);
    const QJsonObject json =
        QJsonDocument::fromJson(Ejecutar(QStringLiteral("qpdf"), {QStringLiteral("--json"), QStringLiteral("--json-key=outlines"), archivo})).object();
    const QJsonArray raíz = json.value(QStringLiteral("outlines")).toArray();
    ASSERT_EQ(raíz.size(), 2) << QJsonDocument(json).toJson().toStdString();
    EXPECT_EQ(raíz[0].toObject().value(QStringLiteral("title")).toString(), QStringLiteral("Año"));
    EXPECT_EQ(raíz[1].toObject().value(QStringLiteral("title")).toString(), QStringLiteral("Resumen"));
    const QJsonArray hijos = raíz[0].toObject().value(QStringLiteral("kids")).toArray();
    ASSERT_EQ(hijos.size(), 2);
    EXPECT_EQ(hijos[0].toObject().value(QStringLiteral("title")).toString(), QStringLiteral("Enero"));
    EXPECT_EQ(hijos[1].toObject().value(QStringLiteral("title")).toString(), QStringLiteral("Febrero"));
    EXPECT_EQ(hijos[1].toObject().value(QStringLiteral("destpageposfrom1")).toInt(), 2);
    EXPECT_EQ(raíz[1].toObject().value(QStringLiteral("destpageposfrom1")).toInt(), 2);

    // Without bookmarks the catalog names no outline object (never object 0).
    zqvPDF sin;
    sin.PDFUseOutlines(true);
    sin.PDFFileName(archivo);
    ASSERT_TRUE(sin.PDFBeginDoc());
    ASSERT_TRUE(sin.PDFEndDoc());
    VerificarQpdf(archivo);
    const QByteArray datos = Leer(archivo);
    EXPECT_FALSE(datos.contains("/Outlines"));
    EXPECT_FALSE(datos.contains(" 0 0 R"));
    // The bookmarks panel asked for is still opened.
    EXPECT_TRUE(datos.contains("/PageMode /UseOutlines"));
}

// The cross-reference entries point at each object's "n 0 obj" line.
TEST(PdfEscritor, TablaDeReferenciasApuntaACadaObjeto) {
    QTemporaryDir dir;
    const QString archivo = dir.filePath(QStringLiteral("xref.pdf"));
    zqvPDF pdf;
    pdf.PDFFileName(archivo);
    pdf.PDFWatermark(QStringLiteral("COPIA"));
    ASSERT_TRUE(pdf.PDFBeginDoc());
    for (int p = 0; p < 3; ++p) {
        if (p) pdf.PDFNewPage();  // also without PDFEndPage before it
        pdf.PDFLink(2, 3, QStringLiteral("enlace (uno) \\ dos"));
        pdf.PDFSetBookmark(QStringLiteral("p%1").arg(p), 0);
    }
    ASSERT_TRUE(pdf.PDFEndDoc());
    VerificarQpdf(archivo);
    const QByteArray datos = Leer(archivo);
    // The search needs a line end before "xref", so the "startxref" line further on does not
    // match. If nothing is found the -1 becomes 0 and the next check stops the test.
    const qsizetype inicio = datos.lastIndexOf("\nxref\n") + 1;
    ASSERT_GT(inicio, 0);
    const auto m = QRegularExpression(QStringLiteral("startxref\\n(\\d+)\\n%%EOF\\n$")).match(QString::fromLatin1(datos));
    ASSERT_TRUE(m.hasMatch());
    EXPECT_EQ(m.captured(1).toLongLong(), inicio);
    const QList<QByteArray> líneas = datos.mid(inicio).split('\n');
    // The second line is "0 N", where N counts object 0 too, so the loop runs from 1 to N - 1.
    const int total = líneas[1].split(' ')[1].toInt();
    for (int n = 1; n < total; ++n) {
        // Two heading lines come first and object 0 has its entry too, so object n is at 2 + n.
        // Its first ten digits are the byte offset.
        const QByteArray entrada = líneas[size_t(2 + n)];
        ASSERT_EQ(entrada.size(), 19) << n;  // 20 bytes with the line end
        const qsizetype pos = entrada.left(10).toLongLong();
        EXPECT_TRUE(datos.mid(pos).startsWith(QByteArray::number(n) + " 0 obj\n")) << n;
    }
    EXPECT_TRUE(datos.contains("/URI (enlace \\(uno\\) \\\\ dos)"));
}

TEST(PdfEscritor, ArchivoQueNoSePuedeEscribirNoDejaNadaYDiceElError) {
    plataforma::DiálogosDePrueba diálogos;
    QTemporaryDir dir;
    const QString malo = dir.filePath(QStringLiteral("no/existe/informe.pdf"));
    zqvPDF pdf;
    pdf.PDFFileName(malo);
    // The path is not tried until the document is closed, so opening succeeds and PDFEndDoc
    // reports the failure.
    ASSERT_TRUE(pdf.PDFBeginDoc());
    pdf.PDFTextOut(QStringLiteral("x"), 1, 1);
    EXPECT_FALSE(pdf.PDFEndDoc());
    EXPECT_FALSE(QFile::exists(malo));
    ASSERT_EQ(diálogos->mensajes.size(), 1u);
    EXPECT_TRUE(diálogos->mensajes[0].texto.contains(malo));
    // A good file already there stays whole when the new one cannot replace it.
    const QString carpeta = dir.filePath(QStringLiteral("carpeta.pdf"));
    // A folder with the target's name cannot be replaced by a file, even by a user who may write
    // anywhere.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("carpeta.pdf")));
    pdf.PDFFileName(carpeta);
    ASSERT_TRUE(pdf.PDFBeginDoc());
    EXPECT_FALSE(pdf.PDFEndDoc());
    EXPECT_TRUE(QFileInfo(carpeta).isDir());
    // No document open: nothing is written.
    EXPECT_FALSE(pdf.PDFEndDoc());
    // A folder without metric files keeps the fonts there were.
    QTemporaryDir vacía;
    EXPECT_FALSE(pdf.PDFLoadAfm(vacía.path()));
    EXPECT_GT(pdf.PDFGetStringWidth(QStringLiteral("Hola"), QStringLiteral("Helvetica"), 10), 0);
}

TEST(PdfEscritor, DiezMilPaginas) {
    EXIGIR_HERRAMIENTA("pdfinfo");
    QTemporaryDir dir;
    const QString archivo = dir.filePath(QStringLiteral("grande.pdf"));
    zqvPDF pdf;
    pdf.PDFFileName(archivo);
    ASSERT_TRUE(pdf.PDFBeginDoc());
    // All pages go through one zqvPDF object; their number is read from the writer and again by
    // pdfinfo from the file.
    for (int p = 0; p < 10000; ++p) {
        if (p) {
            pdf.PDFEndPage();
            pdf.PDFNewPage();
        }
        pdf.PDFTextOut(QStringLiteral("Página %1").arg(p + 1), 2, 2);
    }
    ASSERT_TRUE(pdf.PDFEndDoc());
    EXPECT_EQ(pdf.PDFNbPage(), 10000);
    VerificarQpdf(archivo);
    const QString info = QString::fromUtf8(Ejecutar(QStringLiteral("pdfinfo"), {archivo}));
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+10000\\n")))) << info.toStdString();
}

// Unrotated free text and the text of a link measure x from the left margin,
// rotated text from the page edge; the members hand back the values they
// took (margins, position, circle height, picture size, link target).
TEST(PdfEscritor, TextoLibreDesdeElMargenYValoresDevueltos) {
    QTemporaryDir dir;
    const QString archivo = dir.filePath(QStringLiteral("margen.pdf")), jpeg = dir.filePath(QStringLiteral("foto.jpg"));
    ASSERT_TRUE(Guardar(jpeg, JpegDe(Llena(80, 40, Qt::darkGreen))));
    zqvPDF pdf;
    // Uncompressed, so the text operators can be searched for in the file's bytes.
    pdf.PDFCompress(false);
    const zqvPDF::Márgenes m = pdf.PDFSetMargins(2.5, 3.5, -1, 7);
    EXPECT_EQ(m.izquierdo, 2.0);  // halves go to the even neighbour
    EXPECT_EQ(m.superior, 4.0);
    EXPECT_EQ(m.derecho, m.izquierdo);  // -1 takes the left
    EXPECT_EQ(m.inferior, 7.0);
    pdf.PDFFileName(archivo);
    ASSERT_TRUE(pdf.PDFBeginDoc());
    const double k = pdf.ScaleFactor(), alto = pdf.PDFGetPageHeight(), lm = m.izquierdo;
    pdf.PDFSetFont(0, 12, 0);
    // Zeros take the current position, the page's start at the margins.
    EXPECT_EQ(pdf.PDFTextOut(QStringLiteral("Inicio")), QPointF(m.izquierdo, m.superior));
    EXPECT_EQ(pdf.PDFTextOut(QStringLiteral("Mesa 4"), 3, 6), QPointF(3, 6));
    // Turns just the next text: the links after it are placed with plain Td again.
    pdf.PDFSetRotation(90);
    pdf.PDFTextOut(QStringLiteral("Girado"), 3, 12);
    EXPECT_EQ(pdf.PDFLink(3, 14, QStringLiteral("ejemplo.org")), QStringLiteral("ejemplo.org"));
    EXPECT_EQ(pdf.PDFLink(3, 15, QStringLiteral("Vea la carta"), QStringLiteral("https://ejemplo.org/carta")),
              QStringLiteral("https://ejemplo.org/carta"));
    // Without a fourth argument the height takes the third one's value, 3, and the shape is a
    // circle.
    EXPECT_EQ(pdf.PDFDrawEllipse(10, 2, 3), 3.0);
    EXPECT_EQ(pdf.PDFDrawEllipse(10, 6, 3, 2), 2.0);
    const std::optional<QSizeF> tamaño = pdf.PDFImage(jpeg, 10, 9, 4);
    ASSERT_TRUE(tamaño);
    EXPECT_EQ(*tamaño, QSizeF(4, 4.0 * 40 / 80));
    ASSERT_TRUE(pdf.PDFEndDoc());
    VerificarQpdf(archivo);
    const QByteArray datos = Leer(archivo);
    auto F = [](double v) { return zqvPDF::FormatDecimal(v, 2); };
    // The positions handed back leave the margin out, but the text is drawn with it added:
    // "Inicio" reports x = 2 and stands at 2 + 2 = 4 cm. Heights are subtracted from the page
    // height, as PDF counts from the bottom.
    EXPECT_TRUE(datos.contains(F((lm + m.izquierdo) * k) + ' ' + F(alto - m.superior * k) + " Td")) << "inicio";
    EXPECT_TRUE(datos.contains(F((lm + 3) * k) + ' ' + F(alto - 6 * k) + " Td")) << "texto";
    // Rotated text goes through the matrix operator Tm, and its x is 3 with no margin added.
    EXPECT_TRUE(datos.contains(' ' + F(3 * k) + ' ' + F(alto - 12 * k) + " Tm")) << "girado";
    EXPECT_TRUE(datos.contains(F((lm + 3) * k) + ' ' + F(alto - 14 * k) + " Td")) << "enlace";
    // The link's box starts where its text does.
    const QString texto = QString::fromLatin1(datos);
    const auto r = QRegularExpression(QStringLiteral("/Rect \\[([0-9.]+) [^\\]]*\\] /Border \\[0 0 0\\] /A << /S /URI /URI \\(ejemplo.org\\)"))
                       .match(texto);
    ASSERT_TRUE(r.hasMatch());
    EXPECT_NEAR(r.captured(1).toDouble(), (lm + 3) * k, 0.01);
}

// The fonts are the metric files of the folder; a font without metrics
// measures 0 and says so, once.
TEST(PdfEscritor, FuentesDeLaCarpetaYLaDesconocidaAvisa) {
    const QString carpeta = telarin::pdf::CarpetaMetricasPredeterminada();
    const QString helvetica = telarin::pdf::BuscarAfm(carpeta, QStringLiteral("Helvetica")),
                  courier = telarin::pdf::BuscarAfm(carpeta, QStringLiteral("Courier"));
    if (helvetica.isEmpty() || courier.isEmpty()) GTEST_SKIP() << "fonts-urw-base35 no está instalado";
    QTemporaryDir dir;
    ASSERT_TRUE(QFile::copy(helvetica, dir.filePath(QFileInfo(helvetica).fileName())));
    // A font can be asked for by its file's name, whatever the case of the extension; the copy
    // above, under its own name, also answers to Helvetica.
    ASSERT_TRUE(QFile::copy(helvetica, dir.filePath(QStringLiteral("HELV.AFM"))));
    ASSERT_TRUE(QFile::copy(courier, dir.filePath(QStringLiteral("Mono Propia.afm"))));
    plataforma::DiálogosDePrueba diálogos;
    zqvPDF estándar;  // on the system's folder
    zqvPDF pdf;
    ASSERT_TRUE(pdf.PDFLoadAfm(dir.path()));
    const QString texto = QStringLiteral("Cuenta de la mesa 12");
    const double helv = estándar.PDFGetStringWidth(texto, QStringLiteral("Helvetica"), 10);
    ASSERT_GT(helv, 0);
    EXPECT_EQ(pdf.PDFGetStringWidth(texto, QStringLiteral("Helvetica"), 10), helv);
    EXPECT_EQ(pdf.PDFGetStringWidth(texto, QStringLiteral("HELV"), 10), helv);
    EXPECT_EQ(pdf.PDFGetStringWidth(texto, QStringLiteral("Mono Propia"), 10),
              estándar.PDFGetStringWidth(texto, QStringLiteral("Courier"), 10));
    EXPECT_TRUE(diálogos->mensajes.empty());
    EXPECT_EQ(pdf.PDFGetStringWidth(texto, QStringLiteral("Helvetika"), 10), 0.0);
    // The second request for the same unknown font measures 0 again but adds no message.
    EXPECT_EQ(pdf.PDFGetStringWidth(QStringLiteral("otra"), QStringLiteral("Helvetika"), 10), 0.0);
    ASSERT_EQ(diálogos->mensajes.size(), 1u);
    EXPECT_TRUE(diálogos->mensajes[0].texto.contains(QStringLiteral("Helvetika")));
    EXPECT_TRUE(pdf.UltimoError().contains(QStringLiteral("Helvetika")));
    // Times has no file in this folder: measuring in it is reported as well.
    pdf.PDFSetFont(2, 10, 0);
    EXPECT_EQ(pdf.PDFGetStringWidth(texto), 0.0);
    EXPECT_EQ(diálogos->mensajes.size(), 2u);
}

// Until the host sets a width, lines and cell frames are 0.2 mm thick in every
// unit: the frame of a cell is a hairline and its text stays clear of it.
TEST(PdfEscritor, GrosorPredeterminadoDeDosDecimasDeMilimetro) {
    EXIGIR_HERRAMIENTA("pdftoppm");
    constexpr int kPpp = 288;  // 4 pixels per point
    constexpr double kPx = kPpp / 72.0;
    // 0.2 mm is 2.27 pixels at this resolution, so the checks below allow from 1 to ceil(2.27) + 1
    // = 4 dark rows.
    const double grosorPx = 0.2 / 25.4 * kPpp;
    for (const Unidad u : {Unidad{0, "pt"}, Unidad{1, "mm"}, Unidad{2, "cm"}, Unidad{3, "in"}}) {
        SCOPED_TRACE(u.nombre);
        QTemporaryDir dir;
        const QString archivo = dir.filePath(QStringLiteral("grosor.pdf"));
        zqvPDF pdf;
        pdf.PDFSetUnit(u.código);
        const double k = pdf.ScaleFactor();
        auto U = [k](double puntos) { return puntos / k; };
        // 0.2 mm is 0.567 points; the width is kept in the unit, so it has to be scaled before
        // comparing.
        EXPECT_NEAR(pdf.PDFGetLineWidth() * k, 0.2 * 72 / 25.4, 1e-9);
        pdf.PDFFileName(archivo);
        ASSERT_TRUE(pdf.PDFBeginDoc());
        pdf.PDFSetFont(0, 12, 0);
        pdf.PDFSetBorder(1);
        pdf.PDFCell(QStringLiteral("Total a pagar"), U(72), U(72), U(216), U(30));
        pdf.PDFDrawLineHor(U(72), U(144), U(216));
        ASSERT_TRUE(pdf.PDFEndDoc());
        VerificarQpdf(archivo);
        const QImage im = Renderizar(archivo, 1, kPpp);
        ASSERT_FALSE(im.isNull());
        EXPECT_TRUE(pruebas::GuardarImagen(im.copy(QRect(200, 200, 1200, 500)), QStringLiteral("pdf_grosor_%1.png").arg(QString::fromLatin1(u.nombre))));
        // Ink rows across the cell's top edge and across the line, in a column
        // right of the text: as many as 0.2 mm gives, give or take the smoothing.
        const int columna = int(250 * kPx);
        // Counts dark pixels in a column one pixel wide, from 20 points above y to 20 below. Round
        // the frame at 72 that is 52 to 92, which leaves out the cell's lower edge at 102; round
        // the line at 144 it is 124 to 164.
        auto filas = [&](double yPuntos) {
            return Contar(im, QRect(columna, int((yPuntos - 20) * kPx), 1, int(40 * kPx)), [](QRgb c) { return qGray(c) < 200; });
        };
        for (double y : {72.0, 144.0}) {
            EXPECT_GE(filas(y), 1) << y;
            EXPECT_LE(filas(y), int(std::ceil(grosorPx)) + 1) << y;
        }
        // Between the frame and the capitals (82 pt) the cell is white; the text has ink.
        EXPECT_EQ(Contar(im, QRect(int(76 * kPx), int(74 * kPx), int(200 * kPx), int(6 * kPx)), Blanco), int(200 * kPx) * int(6 * kPx));
        EXPECT_GT(Contar(im, QRect(int(75 * kPx), int(80 * kPx), int(80 * kPx), int(12 * kPx)), Oscuro), 200);
    }
}

// A fully justified cell spreads its last (here only) line over the cell
// too, and puts the word spacing back afterwards.
TEST(PdfEscritor, CeldaJustificadaJustificaSuUltimaLinea) {
    QTemporaryDir dir;
    const QString archivo = dir.filePath(QStringLiteral("justificada.pdf"));
    zqvPDF pdf;
    pdf.PDFCompress(false);
    pdf.PDFFileName(archivo);
    ASSERT_TRUE(pdf.PDFBeginDoc());
    pdf.PDFSetFont(0, 10, 0);
    pdf.PDFSetAlignement(3);
    const QString texto = QStringLiteral("Fin de la cuenta");
    const double w = 8;  // cm
    pdf.PDFCell(texto, 2, 2, w, 0.6);
    ASSERT_TRUE(pdf.PDFEndDoc());
    VerificarQpdf(archivo);
    const QByteArray datos = Leer(archivo);
    // Three blanks share what the text leaves of the cell between its inner margins.
    const double espacio = (w * pdf.ScaleFactor() - 2 * pdf.PDFGetCellMargin() - pdf.PDFGetStringWidth(texto)) / 3;
    ASSERT_GT(espacio, 1);
    // The later searches start at tw, so they prove the order spacing, text, reset to 0. A text
    // not found gives -1 and fails as well.
    const qsizetype tw = datos.indexOf(zqvPDF::FormatDecimal(espacio, 3) + " Tw\n");
    ASSERT_GE(tw, 0) << datos.toStdString();
    EXPECT_GT(datos.indexOf("(Fin de la cuenta) Tj", tw), tw);
    EXPECT_GT(datos.indexOf("\n0 Tw\n", tw), datos.indexOf("(Fin de la cuenta) Tj", tw));
}

namespace {
// Stands in for the desktop's viewer and keeps the addresses it is given. Qt calls abrir by name,
// so it has to be a slot of a Q_OBJECT class, and because the class is defined in a .cpp the
// generated .moc is included at the end.
class Visor : public QObject {
    Q_OBJECT
public:
    QList<QUrl> abiertas;
public slots:
    void abrir(const QUrl& url) { abiertas << url; }
};
}  // namespace

TEST(PdfEscritor, ConfirmarYMostrarAbrenElArchivoConElVisorDelEscritorio) {
    plataforma::DiálogosDePrueba diálogos;
    Visor visor;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &visor, "abrir");
    QTemporaryDir dir;
    // Blanks, a semicolon and $() would break a command line; the address has to reach the viewer
    // with the name unchanged.
    const QString archivo = dir.filePath(QStringLiteral("con espacios; y $(raro).pdf"));
    zqvPDF pdf;
    pdf.PDFFileName(archivo);
    pdf.PDFConfirm(true);
    pdf.PDFView(true);
    ASSERT_TRUE(pdf.PDFBeginDoc());
    ASSERT_TRUE(pdf.PDFEndDoc());
    // Taken off while visor still lives, so later file addresses go to the desktop again.
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    EXPECT_TRUE(diálogos->Mostró(QStringLiteral("PDF file generated.")));
    // One opening for PDFConfirm and PDFView together.
    ASSERT_EQ(visor.abiertas.size(), 1);
    EXPECT_EQ(visor.abiertas[0].toLocalFile(), archivo);
    VerificarQpdf(archivo);
}

#include "pdf_escritor_prueba.moc"
