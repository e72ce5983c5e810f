// The designer's rulers: where they put the margins and the current paragraph's
// indents and tab stops, what dragging a marker writes into the paragraphs, and a
// picture of the designer with its rulers and page objects.
#include "plataforma/dialogos.h"
#include "telarin/informes/comandos_objetos.h"
#include "telarin/informes/disenador_plantillas.h"
#include "telarin/informes/reglas_editor.h"

#include <QCoreApplication>
#include <QDir>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <gtest/gtest.h>

using namespace telarin;
using Marca = ReglaEditor::Marca;

namespace {

// Two paragraphs, the first with indents 20 (left), 10 (first line), 30 (right)
// and tab stops at 100 (left) and 200 (right); the caret in the first.
void Preparar(DiseñadorPlantillas& w) {
    w.Documento().Limpiar();
    w.Documento().Cuerpo()->setUndoRedoEnabled(true);
    w.Editor().setDocument(w.Documento().Cuerpo());
    // As the designer shows a loaded template: lines wrap where they wrap on paper.
    w.Editor().setLineWrapMode(QTextEdit::FixedPixelWidth);
    w.Editor().setLineWrapColumnOrWidth(qRound(180 * 96 / 25.4));
    w.Editor().setPlainText("Factura de venta\tNúmero\tTotal\nSegundo párrafo sin sangría");
    QTextCursor c(w.Documento().Cuerpo());
    QTextBlockFormat f;
    f.setLeftMargin(20);
    f.setTextIndent(10);
    f.setRightMargin(30);
    f.setTabPositions({QTextOption::Tab(100, QTextOption::LeftTab), QTextOption::Tab(200, QTextOption::RightTab)});
    c.mergeBlockFormat(f);
    w.Editor().setTextCursor(c);
    w.resize(900, 560);
    w.show();
    QCoreApplication::processEvents();
}

ReglaEditor& Horizontal(DiseñadorPlantillas& w) {
    for (QWidget* h : w.findChildren<QWidget*>())
        if (auto* r = dynamic_cast<ReglasEditor*>(h)) return *r->Horizontal();
    throw std::logic_error("el diseñador no tiene reglas");
}

TEST(ReglasEditor, MarcasDelParrafoActualYMargenes) {
    plataforma::DiálogosDePrueba diálogos;
    DiseñadorPlantillas w;
    Preparar(w);
    ReglaEditor& r = Horizontal(w);
    const double o = r.Origen();
    // The ruler's zero stands over the first letter of the text.
    const QPoint letra = w.Editor().viewport()->mapTo(&w, w.Editor().cursorRect(QTextCursor(w.Documento().Cuerpo())).topLeft());
    EXPECT_NEAR(r.mapTo(&w, QPointF(o, 0)).x(), letra.x() - 10 - 20, 1.5);  // the caret sits after indents 20 + 10
    EXPECT_DOUBLE_EQ(r.PosiciónMarca(Marca::Izquierda), o + 20);
    EXPECT_DOUBLE_EQ(r.PosiciónMarca(Marca::PrimeraLínea), o + 30);
    EXPECT_DOUBLE_EQ(r.PosiciónMarca(Marca::Derecha), o + r.AnchoTexto() - 30);
    EXPECT_DOUBLE_EQ(r.PosiciónMarca(Marca::Tabulación, 1), o + 200);
    // A4 with 15 mm margins: 180 mm between them, the text inside by the inner margin.
    EXPECT_NEAR(r.AnchoTexto() + 2 * r.Interior(), 180 * 96 / 25.4, 0.5);
    // The right indent stands where the first line's text wraps.
    EXPECT_NEAR(r.AnchoTexto(), w.Documento().Cuerpo()->textWidth() - 2 * r.Interior(), 0.5);

    const QImage img = r.grab().toImage();
    EXPECT_EQ(img.pixelColor(int(o + 60), 4), QColor(Qt::white));                      // text area
    const double margen = o + r.AnchoTexto() + r.Interior();  // the page's right margin
    EXPECT_EQ(img.pixelColor(int(margen) - 2, 4), QColor(Qt::white));
    EXPECT_EQ(img.pixelColor(int(margen) + 3, 4), QColor(0xc3, 0xcc, 0xd6));
    // Past the paper's right edge (15 mm further) the ruler is darker and bears no numbers.
    const int fuera = int(margen + 15 * 96 / 25.4) + 3;
    for (int x = fuera; x < r.width(); x += 2)
        for (int y = 0; y < r.height(); y += 2) ASSERT_EQ(img.pixelColor(x, y), QColor(0x8e, 0x9a, 0xa6)) << x << "," << y;
    EXPECT_EQ(img.pixelColor(int(r.PosiciónMarca(Marca::Izquierda)), r.height() - 3), QColor(0x1f, 0x4e, 0x79));
    EXPECT_EQ(img.pixelColor(int(r.PosiciónMarca(Marca::PrimeraLínea)), 3), QColor(0x1f, 0x4e, 0x79));

    // VerReglas 0 hides both rulers; the editor takes their room.
    const QPoint antes = w.Editor().mapTo(&w, QPoint(0, 0));
    w.setVerReglas(0);
    QCoreApplication::processEvents();
    EXPECT_FALSE(r.isVisible());
    EXPECT_LT(w.Editor().mapTo(&w, QPoint(0, 0)).x(), antes.x());
    EXPECT_LT(w.Editor().mapTo(&w, QPoint(0, 0)).y(), antes.y());
    w.setVerReglas(1);
    EXPECT_TRUE(r.isVisible());

    // The caret in the second paragraph: its own (empty) indents and no tab stops.
    w.Editor().moveCursor(QTextCursor::End);
    EXPECT_DOUBLE_EQ(r.PosiciónMarca(Marca::Izquierda), o);
    EXPECT_DOUBLE_EQ(r.PosiciónMarca(Marca::Tabulación, 0), -1);
}

struct Arrastre {
    Marca marca;
    int tab;
    double hasta;  // ruler x relative to the origin (the pointer lands on whole pixels)
    double izquierda, primera, derecha;
    std::vector<double> tabs;
};

void Arrastrar(ReglaEditor& r, QPointF desde, QPointF hasta) {
    QTest::mousePress(&r, Qt::LeftButton, {}, desde.toPoint());
    QTest::mouseMove(&r, hasta.toPoint());
    QTest::mouseRelease(&r, Qt::LeftButton, {}, hasta.toPoint());
}

TEST(ReglasEditor, ArrastrarMarcasCambiaLosParrafos) {
    plataforma::DiálogosDePrueba diálogos;
    const double ancho = 180 * 96 / 25.4;  // the parts have no inner margin
    const Arrastre casos[] = {
        {Marca::Izquierda, 0, 57, 57, 10, 30, {100, 200}},
        {Marca::Izquierda, 0, -40, 0, 10, 30, {100, 200}},                  // not past the margin
        {Marca::PrimeraLínea, 0, 5, 20, -15, 30, {100, 200}},               // hanging first line
        {Marca::PrimeraLínea, 0, -30, 20, -20, 30, {100, 200}},             // ... not past the margin
        {Marca::Derecha, 0, ancho - 80, 20, 10, 80, {100, 200}},
        {Marca::Derecha, 0, 0, 20, 10, ancho - 30, {100, 200}},             // not over the left indent
        {Marca::Tabulación, 1, 50, 20, 10, 30, {50, 100}},                  // moved, kept in order
        {Marca::Tabulación, 0, ancho + 50, 20, 10, 30, {200}},              // dragged off the page: gone
    };
    for (const Arrastre& c : casos) {
        SCOPED_TRACE(testing::Message() << int(c.marca) << " a " << c.hasta);
        DiseñadorPlantillas w;
        Preparar(w);
        ReglaEditor& r = Horizontal(w);
        // Both paragraphs selected, the caret in the first: the drag applies to both.
        QTextCursor sel(w.Documento().Cuerpo());
        sel.movePosition(QTextCursor::End);
        sel.movePosition(QTextCursor::Start, QTextCursor::KeepAnchor);
        sel.mergeBlockFormat(w.Documento().Cuerpo()->begin().blockFormat());  // both alike
        w.Editor().setTextCursor(sel);
        const double y = c.marca == Marca::PrimeraLínea ? 3 : r.height() - 3;
        const QPointF desde(r.PosiciónMarca(c.marca, c.tab), y);
        ASSERT_EQ(r.MarcaEn(desde), c.marca);
        Arrastrar(r, desde, QPointF(r.Origen() + c.hasta, y));
        for (QTextBlock b = w.Documento().Cuerpo()->begin(); b.isValid(); b = b.next()) {
            const QTextBlockFormat f = b.blockFormat();
            EXPECT_NEAR(f.leftMargin(), c.izquierda, 0.5);
            EXPECT_NEAR(f.textIndent(), c.primera, 0.5);
            EXPECT_NEAR(f.rightMargin(), c.derecha, 0.5);
            std::vector<double> tabs;
            for (const auto& t : f.tabPositions()) tabs.push_back(t.position);
            EXPECT_EQ(tabs, c.tabs);
        }
        // One undo step puts the paragraphs back.
        w.Editor().undo();
        for (QTextBlock b = w.Documento().Cuerpo()->begin(); b.isValid(); b = b.next()) {
            const QTextBlockFormat f = b.blockFormat();
            EXPECT_EQ(std::make_tuple(f.leftMargin(), f.textIndent(), f.rightMargin(), f.tabPositions().size()),
                      std::make_tuple(20.0, 10.0, 30.0, qsizetype(2)));
        }
    }
}

TEST(ReglasEditor, ImagenDelDisenadorConReglasYObjetos) {
    plataforma::DiálogosDePrueba diálogos;
    DiseñadorPlantillas w;
    Preparar(w);
    auto& e = static_cast<EditorObjetos&>(w.Editor());
    // A picture behind the text and a text frame in front of it.
    plataforma::ObjetoPágina logo;
    logo.id = NuevoIdObjeto(w.Documento());
    logo.página = 1;
    logo.rect = QRectF(120, 16, 45, 25);
    logo.imagen = QImage(90, 50, QImage::Format_RGB32);
    logo.imagen.fill(QColor(0xff, 0xe0, 0xa0));
    FijarFlujoObjeto(logo, plataforma::flujo_objeto::Detrás);
    w.Documento().objetos.push_back(logo);
    w.Editor().moveCursor(QTextCursor::End);
    w.Editor().insertPlainText("\n\n\n");
    w.EjecutarFunción(12, "");
    ASSERT_EQ(w.Documento().objetos.size(), 2u);
    w.Documento().objetos[1].texto = "Gracias por su compra";
    w.Documento().objetos[1].rect.setHeight(12);
    w.Editor().moveCursor(QTextCursor::Start);
    e.SeleccionarObjeto(w.Documento().objetos[1].id);
    QCoreApplication::processEvents();
    const QImage img = w.grab().toImage();
    QDir().mkpath(QCoreApplication::applicationDirPath() + "/imagenes");
    img.save(QCoreApplication::applicationDirPath() + "/imagenes/disenador_reglas_objetos.png");

    // The picture behind the text shows, and the text over it was drawn too.
    const QRectF rl = e.RectánguloObjeto(w.Documento().objetos[0]);
    const QPoint pl = e.viewport()->mapTo(&w, rl.bottomRight().toPoint() - QPoint(3, 3));
    EXPECT_EQ(img.pixelColor(pl), QColor(0xff, 0xe0, 0xa0));
    // The selected frame has its blue outline.
    const QRectF rm = e.RectánguloObjeto(w.Documento().objetos[1]);
    EXPECT_EQ(img.pixelColor(e.viewport()->mapTo(&w, QPoint(int(rm.center().x()), int(rm.top())))), QColor(0x1f, 0x6f, 0xd0));
    // The rulers do not cover the editor: the text's first line is below the horizontal ruler.
    ReglaEditor& r = Horizontal(w);
    EXPECT_LE(r.mapTo(&w, QPoint(0, r.height())).y(), w.Editor().mapTo(&w, QPoint(0, 0)).y());
}

}  // namespace
