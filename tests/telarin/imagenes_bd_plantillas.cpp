// Print templates take record pictures from the document store (picture frames)
// and from the images of their detail sources (picture columns).
#include "imagenes_bd_prueba.h"

#include "plataforma/documento_texto.h"
#include "plataforma/paginador.h"
#include "telarin/imagenes_bd/almacen_imagenes.h"
#include "telarin/informes/llenar_datos_combinados.h"

#include <QPdfDocument>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextTable>

namespace {

using namespace telarin;

// Fills print templates for one company row and checks the pictures that arrive. The fixture adds
// that row to the database opened by its base and builds a small page with one picture frame,
// whose text is a reference to a stored picture. The tests on stored pictures save one under key
// 4, fill the template with the same key, write it as PDF and look for colours in the rendered
// page. The others check the filled document directly: frames that find no picture, and a table
// cell whose picture comes from a folder.
class Plantillas : public pruebas::AlmacénPrueba {
protected:
    void SetUp() override {
        pruebas::AlmacénPrueba::SetUp();
        // GTEST_SKIP in the base leaves only the base's SetUp, so without this return the insert
        // below would run on a null connection.
        if (!c_) return;
        c_->Ejecutar(QStringLiteral("INSERT INTO EmpresasContables (IdEmpresa, Nombre) VALUES (4, 'LA BRASA')"));
    }
    // A template of the companies table with a picture frame named after IdEmpresa.
    void Plantilla(plataforma::DocumentoTexto& doc, const QString& referencia) {
        doc.título = QStringLiteral("0|EmpresasContables|IdEmpresa;");
        // ExactMatch keeps 80 × 60 mm from being taken for a standard size close to it, which
        // would shift the pixel positions the tests work out.
        doc.página = QPageLayout(QPageSize(QSizeF(80, 60), QPageSize::Millimeter, QString(), QPageSize::ExactMatch), QPageLayout::Portrait, QMarginsF(4, 4, 4, 4),
                                 QPageLayout::Millimeter);
        QTextCursor(doc.Cuerpo()).insertText(QStringLiteral("Factura"));
        plataforma::ObjetoPágina marco;
        marco.id = 1;
        marco.nombre = QStringLiteral("IdEmpresa");
        marco.página = 1;
        // Millimetres from the corner of the paper, not from the 4 mm margins: rendered at 4
        // pixels per mm, the frame starts at pixel 80.
        marco.rect = QRectF(20, 20, 40, 30);
        marco.texto = referencia;
        doc.objetos.push_back(marco);
    }
};

TEST_P(Plantillas, ElMarcoDeImagenImprimeElLogoGuardado) {
    const QImage logo = pruebas::Dibujo(QSize(160, 120), QColor(200, 40, 40));
    // The slot is key 4 plus the three parts of the reference "Empresa|Logo|0"; the template holds
    // no key, which comes in when it is filled.
    ASSERT_TRUE(GrabarImagenRanura(QString(), {QStringLiteral("4"), QStringLiteral("Empresa"), QStringLiteral("Logo"), 0},
                                   pruebas::BytesImagen(logo, "PNG"))
                    .hecho);
    plataforma::DocumentoTexto doc;
    Plantilla(doc, QStringLiteral("Empresa|Logo|0"));
    QString error;
    ASSERT_TRUE(LlenarDatosCombinados(doc, QStringLiteral("4"), &error)) << error.toStdString();
    ASSERT_FALSE(doc.objetos[0].imagen.isNull());
    // The reference must be gone after filling, or it would stay in the frame as text.
    EXPECT_TRUE(doc.objetos[0].texto.isEmpty());
    const QString pdf = QDir(sesión_.Carpeta()).filePath(QStringLiteral("logo.pdf"));
    ASSERT_TRUE(plataforma::EscribirPDF(doc, pdf, false, &error)) << error.toStdString();
    QPdfDocument leído;
    ASSERT_EQ(leído.load(pdf), QPdfDocument::Error::None);
    // 320 × 240 pixels for 80 × 60 mm gives 4 pixels per mm on both axes.
    const QImage página = leído.render(0, QSize(320, 240));
    ASSERT_TRUE(pruebas::GuardarImagen(página, QStringLiteral("imagenes_bd_plantilla_logo.png")));
    // The frame (20..60 mm × 20..50 mm) shows the red disc; the rest of the page does not.
    const QRect marco(80, 80, 160, 120);
    auto rojo = [](QRgb c) { return pruebas::DistanciaColor(c, qRgb(200, 40, 40)) < 40; };
    // The logo has the frame's size in pixels, 160 × 120, and its disc measures 108 × 80, about
    // 6800 pixels, so 4000 leaves room for softened edges.
    EXPECT_GT(pruebas::ContarPíxeles(página, rojo, marco), 4000);
    EXPECT_EQ(pruebas::ContarPíxeles(página, rojo, QRect(0, 0, 320, 70)), 0);
}

// A photo taken with the camera turned: a JPEG whose EXIF orientation (6)
// says it is shown turned a quarter clockwise. Stored and printed, the PDF
// shows it upright: its left half (red) on top, its right half (blue) below.
TEST_P(Plantillas, LaFotoGiradaSeImprimeDerecha) {
    QImage foto(160, 80, QImage::Format_RGB32);
    foto.fill(QColor(200, 40, 40));
    for (int y = 0; y < foto.height(); ++y)
        for (int x = foto.width() / 2; x < foto.width(); ++x) foto.setPixel(x, y, qRgb(40, 40, 200));
    QByteArray jpeg = pruebas::BytesImagen(foto, "JPG");
    ASSERT_TRUE(jpeg.startsWith("\xFF\xD8"));
    // APP1 "Exif": a big-endian TIFF header and one entry, Orientation = 6.
    const QByteArray exif = QByteArray::fromHex("FFE10022" "457869660000" "4D4D002A00000008" "0001"
                                                "011200030000000100060000" "00000000");
    // Offset 2 is just past the start marker FF D8 checked above. The segment states its own
    // length, so a change to its entries must update that too.
    jpeg.insert(2, exif);
    QImage leída;
    ASSERT_TRUE(DecodificarImagen(jpeg, leída));
    // Swapped sides show that decoding applied the turn; the pixels alone are 160 × 80.
    EXPECT_EQ(leída.size(), QSize(80, 160));
    ASSERT_TRUE(GrabarImagenRanura(QString(), {QStringLiteral("4"), QStringLiteral("Empresa"), QStringLiteral("Logo"), 0}, jpeg)
                    .hecho);
    plataforma::DocumentoTexto doc;
    Plantilla(doc, QStringLiteral("Empresa|Logo|0"));
    QString error;
    ASSERT_TRUE(LlenarDatosCombinados(doc, QStringLiteral("4"), &error)) << error.toStdString();
    ASSERT_FALSE(doc.objetos[0].imagen.isNull());
    const QString pdf = QDir(sesión_.Carpeta()).filePath(QStringLiteral("girada.pdf"));
    ASSERT_TRUE(plataforma::EscribirPDF(doc, pdf, false, &error)) << error.toStdString();
    QPdfDocument leído;
    ASSERT_EQ(leído.load(pdf), QPdfDocument::Error::None);
    const QImage página = leído.render(0, QSize(320, 240));
    ASSERT_TRUE(pruebas::GuardarImagen(página, QStringLiteral("imagenes_bd_plantilla_girada.png")));
    // Where each colour lies in the frame (20..60 mm × 20..50 mm).
    const QRect marco(80, 80, 160, 120);
    // Mean position of the pixels close to a colour; the tolerance of 60 allows for JPEG loss and
    // scaling.
    auto centro = [&](QRgb color) {
        double x = 0, y = 0;
        int n = 0;
        for (int j = marco.top(); j <= marco.bottom(); ++j)
            for (int i = marco.left(); i <= marco.right(); ++i)
                if (pruebas::DistanciaColor(página.pixel(i, j), color) < 60) {
                    x += i;
                    y += j;
                    ++n;
                }
        // A lambda that returns a value can't use ASSERT, so the test goes on after a failure here
        // and the return must still avoid dividing by zero.
        EXPECT_GT(n, 500);
        return n ? QPointF(x / n, y / n) : QPointF();
    };
    const QPointF rojo = centro(qRgb(200, 40, 40)), azul = centro(qRgb(40, 40, 200));
    // Unturned, the halves would lie side by side, with equal heights and separate x; y grows
    // downwards.
    EXPECT_LT(rojo.y() + 10, azul.y());
    EXPECT_NEAR(rojo.x(), azul.x(), 10);
}

TEST_P(Plantillas, UnMarcoSinImagenQuedaVacío) {
    // Nothing is stored in this test: a full reference to an empty slot, one without its index,
    // and a text that is no reference. Each must fill without error.
    for (const char* referencia : {"Empresa|Logo|0", "Empresa|Logo", "sin referencia"}) {
        SCOPED_TRACE(referencia);
        plataforma::DocumentoTexto doc;
        Plantilla(doc, QString::fromUtf8(referencia));
        QString error;
        ASSERT_TRUE(LlenarDatosCombinados(doc, QStringLiteral("4"), &error)) << error.toStdString();
        EXPECT_TRUE(doc.objetos[0].imagen.isNull());
        EXPECT_TRUE(doc.objetos[0].texto.isEmpty());
    }
}

TEST_P(Plantillas, LaColumnaDeImagenLeeElArchivoDeSuCarpeta) {
    const QString carpeta = QDir(sesión_.Carpeta()).filePath(QStringLiteral("productos"));
    QDir().mkpath(carpeta);
    // The file name joins the configured name "foto" and the key 4.
    ASSERT_TRUE(pruebas::Dibujo(QSize(40, 30), QColor(30, 160, 60)).save(carpeta + QStringLiteral("/foto_4.jpg"), "JPG"));
    c_->Ejecutar(QStringLiteral("INSERT INTO Conf_ImagenesTablas (TablaDatos, Directorio, Nombre, Ancho, Alto) VALUES "
                                "('EmpresasContables', ?, 'foto', 50, 50)"),
                 {carpeta + u'/'});
    plataforma::DocumentoTexto doc;
    // The second source starts with 3, the number also given to the table below, and lists two
    // columns, one for each of the table's.
    doc.título = QStringLiteral("0|EmpresasContables|IdEmpresa;3|EmpresasContables|IdEmpresa|0|IdEmpresa¦20¦,Nombre¦0¦,|;");
    QTextCursor cursor(doc.Cuerpo());
    QTextTable* tabla = doc.InsertarTabla(cursor, 3, 2, 2);
    tabla->cellAt(1, 0).firstCursorPosition().insertText(QStringLiteral("-"));
    QString error;
    ASSERT_TRUE(LlenarDatosCombinados(doc, QStringLiteral("4"), &error)) << error.toStdString();
    const QTextBlock celda = tabla->cellAt(1, 0).firstCursorPosition().block();
    bool imagen = false;
    // An inline picture is a fragment with an image format, so the cell's fragments are walked to
    // find it.
    for (auto it = celda.begin(); !it.atEnd(); ++it)
        if (it.fragment().charFormat().isImageFormat()) {
            imagen = true;
            // 20 is the figure beside IdEmpresa in the title, neither the configured 50 nor the
            // file's 40 pixels.
            EXPECT_DOUBLE_EQ(it.fragment().charFormat().toImageFormat().width(), 20.0);
        }
    // Without this flag, a cell with no picture would pass, as the width check would never run.
    EXPECT_TRUE(imagen);
}

INSTANCIAR_EN_AMBOS_MOTORES(ImagenesBd, Plantillas);

}  // namespace
