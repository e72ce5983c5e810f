// PDF writer benchmark: a 100-page report of text cells and lines (target:
// under 50 ms), and the size of its file against the same report printed
// through Qt's PDF output (counter "razon_tamano": ours over Qt's; target at
// most 1.2).
#include "telarin/pdf/zqvpdf.h"

#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// 100 pages × 40 rows × 4 columns make 16,000 cells in each document.
constexpr int kPáginas = 100, kFilas = 40;

// Both writers take their text from here, so the size ratio compares the writers and not the
// contents. Page 2, row 3 gives 2003, the lunch numbered 3, 5 and 15.500.
QString Celda(int página, int fila, int col) {
    switch (col) {
    case 0: return QString::number(página * 1000 + fila);
    case 1: return QStringLiteral("Almuerzo ejecutivo con bebida %1").arg(fila);
    case 2: return QString::number(2 + fila % 5);
    default: return QStringLiteral("%1.500").arg(10 + (página + fila) % 90);
    }
}

// The widths add up to 160, the length of the line under each row; a change here has to reach both
// writers' lines.
constexpr double kAnchos[4] = {20, 90, 20, 30};  // mm

qint64 Nuestro(const QString& archivo) {
    telarin::zqvPDF pdf;
    pdf.PDFSetUnit(1);
    pdf.PDFFileName(archivo);
    pdf.PDFTitle(QStringLiteral("Informe de ventas"));
    pdf.PDFBeginDoc();
    for (int p = 0; p < kPáginas; ++p) {
        // Pages change only from the second one on; the first is written straight after
        // PDFBeginDoc.
        if (p) {
            pdf.PDFEndPage();
            pdf.PDFNewPage();
        }
        // Title and rows alternate between two fonts, so both are set again on every page.
        pdf.PDFSetFont(0, 14, 2);
        pdf.PDFTextOut(QStringLiteral("Informe de ventas — página %1").arg(p + 1), 20, 20);
        pdf.PDFSetFont(0, 9, 0);
        for (int f = 0; f < kFilas; ++f) {
            double x = 20;
            // The last row starts at 30 + 39 × 6 = 264 and its line lies at 270, within the 297 mm
            // of an A4 page.
            const double y = 30 + f * 6;
            for (int c = 0; c < 4; ++c) {
                pdf.PDFSetAlignement(c == 1 ? 1 : 2);
                pdf.PDFCell(Celda(p, f, c), x, y, kAnchos[c], 6);
                x += kAnchos[c];
            }
            pdf.PDFDrawLineHor(20, y + 6, 160);
        }
    }
    // The document has to be ended before the size of its file is read.
    pdf.PDFEndDoc();
    return QFile(archivo).size();
}

qint64 DeQt(const QString& archivo) {
    QPdfWriter w(archivo);
    w.setPageSize(QPageSize(QPageSize::A4));
    // At 72 dots per inch one unit is one point: k turns millimetres into units (20 mm is about
    // 56.7) and a pixel size of 14 means 14 points.
    w.setResolution(72);
    w.setPageMargins(QMarginsF(0, 0, 0, 0));
    w.setTitle(QStringLiteral("Informe de ventas"));
    QPainter p(&w);
    const double k = 72 / 25.4;
    QFont título(QStringLiteral("Liberation Sans"));
    título.setPixelSize(14);
    título.setBold(true);
    QFont normal(QStringLiteral("Liberation Sans"));
    normal.setPixelSize(9);
    for (int pg = 0; pg < kPáginas; ++pg) {
        if (pg) w.newPage();
        p.setFont(título);
        p.drawText(QPointF(20 * k, 20 * k), QStringLiteral("Informe de ventas — página %1").arg(pg + 1));
        p.setFont(normal);
        for (int f = 0; f < kFilas; ++f) {
            double x = 20;
            const double y = 30 + f * 6;
            for (int c = 0; c < 4; ++c) {
                // The text is set in by 1 mm on each side: the first column, from 20 to 40, writes
                // between 21 and 39.
                p.drawText(QRectF((x + 1) * k, y * k, (kAnchos[c] - 2) * k, 6 * k), (c == 1 ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter,
                           Celda(pg, f, c));
                x += kAnchos[c];
            }
            p.drawLine(QPointF(20 * k, (y + 6) * k), QPointF(180 * k, (y + 6) * k));
        }
    }
    // Ending the painter completes the PDF, so the size read next is that of the whole file.
    p.end();
    return QFile(archivo).size();
}

// Only our writer is timed, writing over the same file in each iteration; Qt's version is made
// once, after the loop, for its size.
void BM_Informe100Paginas(benchmark::State& estado) {
    QTemporaryDir dir;
    const QString nuestro = dir.filePath(QStringLiteral("nuestro.pdf")), qt = dir.filePath(QStringLiteral("qt.pdf"));
    qint64 tamaño = 0;
    for (auto _ : estado) tamaño = Nuestro(nuestro);
    const qint64 tamañoQt = DeQt(qt);
    estado.counters["bytes"] = double(tamaño);
    estado.counters["bytes_qt"] = double(tamañoQt);
    estado.counters["razon_tamano"] = double(tamaño) / double(tamañoQt);
}
BENCHMARK(BM_Informe100Paginas)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    // A platform chosen by the user is kept. The variable must be set before QGuiApplication is
    // built, which reads it.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
