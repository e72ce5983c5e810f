// Named styles: text follows its style when the style is redefined, renamed or
// deleted; the styles dialog (command 62) defines, applies and refuses; styles and
// borders survive storing a template and opening it again, and print the same.
#include "comun/conexion_compartida.h"
#include "plataforma/bordes_parrafo.h"
#include "plataforma/contenedor_documento.h"
#include "plataforma/dialogos.h"
#include "plataforma/estilos_documento.h"
#include "plataforma/paginador.h"
#include "soporte/demo_compartida.h"
#include "telarin/informes/dialogo_bordes.h"
#include "telarin/informes/dialogo_estilos.h"
#include "telarin/informes/dialogos_disenador.h"
#include "telarin/informes/disenador_plantillas.h"

#include <QAbstractTextDocumentLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTextBlock>
#include <QTextDocument>
#include <gtest/gtest.h>

using namespace telarin;
using plataforma::EstiloTexto;
using pruebas::MotorPrueba;
namespace marcos = plataforma::marcos;

namespace {

// Creates the folder before handing out the path, because QImage::save and QPixmap::save do not
// make missing folders and would just return false. mkpath also succeeds when the folder is
// already there, so each call may repeat it.
QString RutaImagen(const QString& nombre) {
    QDir().mkpath(QCoreApplication::applicationDirPath() + "/imagenes");
    return QCoreApplication::applicationDirPath() + "/imagenes/" + nombre;
}

// Leaves `párrafo` at its default, which is what makes the style a paragraph one. The distance to
// the frame is 40 only when `marco` has some flag set; with no frame it stays 0.
EstiloTexto Párrafo(const QString& nombre, double tamaño, Qt::Alignment a, bool negrita, int marco = 0) {
    EstiloTexto e;
    e.nombre = nombre;
    e.tamaño = tamaño;
    e.alineación = a;
    e.negrita = negrita;
    e.antes = 6;
    e.después = 6;
    e.marco = marco;
    e.distanciaMarco = marco ? 40 : 0;
    return e;
}

// `párrafo = false` makes this a character style. Its 9 points differ from the paragraph sizes
// used in the test below (16, 10 and later 20), so a size check tells which style won.
EstiloTexto Carácter(const QString& nombre, QColor color) {
    EstiloTexto e;
    e.nombre = nombre;
    e.párrafo = false;
    e.cursiva = true;
    e.tamaño = 9;
    e.color = color;
    return e;
}

// The character format at `pos` (of the character after it).
QTextCharFormat FormatoEn(QTextDocument* d, int pos) {
    // QTextCursor::charFormat describes the character before the cursor, so the cursor is placed
    // one past `pos`. `pos` must therefore be the position of a character in the document, not its
    // end.
    QTextCursor c(d);
    c.setPosition(pos + 1);
    return c.charFormat();
}

// Selects the text of block `n` without the separator that follows it, so the selection does not
// touch the next paragraph.
QTextCursor Bloque(QTextDocument* d, int n) {
    QTextCursor c(d->findBlockByNumber(n));
    c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    return c;
}

}  // namespace

// The steps build on one document and their order matters: the styles are applied, then redefined,
// and the result of that is what gets stored, read back and damaged at the end.
TEST(EstilosSinBase, ElTextoSigueASuEstiloYSeGuardaConLaPlantilla) {
    plataforma::DocumentoTexto doc;
    QTextDocument* d = doc.Cuerpo();
    QTextCursor c(d);
    c.insertText("Factura de venta\nprimer renglon con una nota dentro\nsegundo renglon\nTotales");
    // The order of this list counts: further down the styles are edited by index, with Titulo at
    // 0, Texto at 1 and Nota at 2.
    plataforma::DefinirEstilos(doc, {Párrafo("Titulo", 16, Qt::AlignHCenter, true, marcos::Lados | marcos::Doble),
                                     Párrafo("Texto", 10, Qt::AlignLeft, false, marcos::Lados | marcos::Interno),
                                     Carácter("Nota", QColor("#b00020"))});
    for (int b : {0, 3}) {
        QTextCursor k = Bloque(d, b);
        ASSERT_TRUE(plataforma::AplicarEstilo(doc, k, "titulo"));  // names are matched without letter case
    }
    QTextCursor texto(d->findBlockByNumber(1));
    // NextBlock with KeepAnchor ends at the start of block 2, so the selection takes in the
    // separator. Both body lines must get the style, which the count of five border lines for the
    // body confirms.
    texto.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor);
    ASSERT_TRUE(plataforma::AplicarEstilo(doc, texto, "Texto"));
    // Block 1 starts at 17 (16 characters and a separator) and the text before the word has 23, so
    // `nota` is 40 and the four characters selected from there are exactly the word "nota".
    const int nota = d->findBlockByNumber(1).position() + QString("primer renglon con una ").size();
    QTextCursor n(d);
    n.setPosition(nota);
    n.setPosition(nota + 4, QTextCursor::KeepAnchor);
    ASSERT_TRUE(plataforma::AplicarEstilo(doc, n, "Nota"));
    // A name that is not among the document's styles is reported with false.
    QTextCursor nada(d);
    EXPECT_FALSE(plataforma::AplicarEstilo(doc, nada, "NoExiste"));

    EXPECT_EQ(d->begin().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_EQ(FormatoEn(d, 0).fontPointSize(), 16);
    EXPECT_EQ(FormatoEn(d, nota).fontPointSize(), 9);

    // The page: the title in a double box, the two body lines in one box with a line between them.
    const QImage página = plataforma::ImagenPágina(doc, 1);
    página.save(RutaImagen("pagina_bordes_estilos.png"));
    {
        plataforma::Paginador p(doc);
        const auto líneas = plataforma::LíneasMarcos(d);
        // Title and totals: 4 doubled sides each; body: 4 sides and 1 inner line.
        EXPECT_EQ(líneas.size(), 8u + 8u + 5u);
        // The page margin of 15 mm in pixels at 96 per inch, about 56.7. Document coordinates need
        // it added to become positions in the page image.
        const double margen = 15 / 25.4 * 96;
        // The title's top line is not cut at the top of the page: both strokes on it.
        const QRectF título = d->documentLayout()->blockBoundingRect(d->begin());
        // Relies on the first two entries being the two strokes of the title's top side.
        EXPECT_GE(std::min(líneas[0].línea.y1(), líneas[1].línea.y1()), 0.5);
        const int x = qRound(margen + título.center().x());
        const int y = qRound(margen + líneas[0].línea.y1() - 0.5);
        int gris = 255;
        // Takes the darkest of three neighbouring pixels, so that a stroke that lands one pixel
        // off after rounding is still found. Six pixels higher the page must be nearly white,
        // which shows that the dark pixel belongs to the line.
        for (int k = y - 1; k <= y + 1; ++k) gris = std::min(gris, qGray(página.pixel(x, k)));
        EXPECT_LT(gris, 160);
        EXPECT_GT(qGray(página.pixel(x, y - 6)), 200);
    }

    // Redefined, renamed, deleted: the text follows.
    std::vector<EstiloTexto> nuevos = doc.estilos;
    // These edits touch a copy of the list; the document's text changes only when DefinirEstilos
    // receives it.
    nuevos[0].alineación = Qt::AlignRight;
    nuevos[0].tamaño = 20;
    nuevos[0].cursiva = true;
    nuevos[2].nombre = "Aviso";
    nuevos[2].color = QColor("#1f4e79");
    // Erased last, since removing index 1 earlier would move Nota from index 2 to 1.
    nuevos.erase(nuevos.begin() + 1);  // "Texto" goes
    // The pair gives the old name and the new one. From the list alone, Nota would look deleted
    // and Aviso like an unrelated new style, and the text could not follow.
    plataforma::DefinirEstilos(doc, nuevos, {{"Nota", "Aviso"}});
    for (int b : {0, 3}) {
        SCOPED_TRACE(b);
        const QTextBlock k = d->findBlockByNumber(b);
        EXPECT_EQ(k.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
        EXPECT_EQ(FormatoEn(d, k.position()).fontPointSize(), 20);
        EXPECT_TRUE(FormatoEn(d, k.position()).fontItalic());
    }
    const QTextBlock primero = d->findBlockByNumber(1);
    // Deleting a style takes its name off the paragraph but leaves the formatting it had given, as
    // the border check shows.
    EXPECT_FALSE(primero.blockFormat().hasProperty(plataforma::PropiedadEstiloPárrafo));
    EXPECT_EQ(primero.blockFormat().intProperty(plataforma::PropiedadMarco), marcos::Lados | marcos::Interno);  // kept
    EXPECT_EQ(FormatoEn(d, nota).stringProperty(plataforma::PropiedadEstiloCarácter), "Aviso");
    EXPECT_EQ(FormatoEn(d, nota).foreground().color(), QColor("#1f4e79"));
    // Two characters before the note is the last letter of "una", outside the character style, so
    // its colour must not have changed.
    EXPECT_EQ(FormatoEn(d, nota - 2).foreground().color(), QColor(Qt::black));

    // A character style keeps its own values when the paragraph around it takes a style.
    QTextCursor k = Bloque(d, 1);
    ASSERT_TRUE(plataforma::AplicarEstilo(doc, k, "Titulo"));
    EXPECT_EQ(FormatoEn(d, nota).fontPointSize(), 9);
    // 20 and not the original 16: the style is applied with its redefined values.
    EXPECT_EQ(FormatoEn(d, nota - 2).fontPointSize(), 20);

    // Stored and read back: the same styles, the same text formats, the same page.
    const QString xml = plataforma::DocumentoAXml(doc);
    plataforma::DocumentoTexto otro;
    QString error;
    // The copy is compared in three ways: the style list, the XML and the drawn page. The last
    // would show a difference in layout that the XML does not.
    ASSERT_TRUE(plataforma::CargarContenedor(plataforma::GuardarContenedor(doc), otro, &error)) << error.toStdString();
    EXPECT_EQ(otro.estilos, doc.estilos);
    EXPECT_EQ(plataforma::DocumentoAXml(otro), xml);
    EXPECT_EQ(plataforma::ImagenPágina(otro, 1), plataforma::ImagenPágina(doc, 1));
    EXPECT_EQ(otro.Cuerpo()->findBlockByNumber(3).blockFormat().stringProperty(plataforma::PropiedadEstiloPárrafo), "Titulo");

    // Damaged definitions: a nameless or repeated style is dropped, the rest read.
    QString dañado = xml;
    // The two entries go in ahead of the stored Titulo and Aviso. The nameless one is dropped,
    // TITULO is kept with 30 points, and the stored Titulo then counts as the repeat, which leaves
    // two styles.
    dañado.replace("<estilos>", "<estilos><estilo tipo=\"parrafo\"/><estilo nombre=\"TITULO\" tamano=\"30\"/>");
    ASSERT_TRUE(plataforma::XmlADocumento(dañado, otro, &error));
    ASSERT_EQ(otro.estilos.size(), 2u);
    EXPECT_EQ(otro.estilos[0].tamaño, 30);  // the first of the repeated names wins
}

namespace {

// Command 62 on the designer: a new paragraph style "Titulo" for the caret's paragraph,
// after a repeated name and a bad colour were refused.
void DefinirTítulo(QDialog& d, bool imagen) {
    // The cast is to a reference, so it throws std::bad_cast if the command opened some other
    // dialog.
    auto& e = dynamic_cast<DiálogoEstilos&>(d);
    // Needs a document without styles; both callers start from one.
    EXPECT_EQ(e.Lista()->count(), 0);
    e.Nuevo();
    e.Nombre()->setText("Titulo");
    e.Tamaño()->setValue(16);
    e.Negrita()->setChecked(true);
    e.Alineación()->setCurrentIndex(1);
    e.Medida(0)->setValue(8);
    e.Medida(1)->setValue(8);
    e.Bordes()->setChecked(true);
    // Not a colour Qt can read, so accepting must leave a message and keep the dialog open for the
    // steps that follow.
    e.Color()->setText("azulado");
    e.BotónAceptar()->click();
    EXPECT_FALSE(e.Aviso().isEmpty());
    e.Color()->setText("#1f4e79");
    e.Nuevo();
    // Differs from the first style only in letter case, which is enough to be refused even though
    // this one is a character style.
    e.Nombre()->setText("TITULO");
    e.Tipo()->setCurrentIndex(1);
    e.BotónAceptar()->click();
    EXPECT_TRUE(e.Aviso().contains("TITULO"));
    e.Nombre()->setText("Resaltado");
    e.Cursiva()->setChecked(true);
    // Going back to row 0 must bring up the first style's values again. It also leaves Titulo as
    // the current style on accepting, and that is the one the caret's paragraph receives.
    e.Lista()->setCurrentRow(0);
    EXPECT_EQ(e.Nombre()->text(), "Titulo");
    if (imagen) {
        e.adjustSize();
        e.grab().save(RutaImagen("disenador_estilos.png"));
    }
    e.BotónAceptar()->click();
    EXPECT_TRUE(e.Aviso().isEmpty());
}

}  // namespace

TEST(EstilosSinBase, DialogoDefineAplicaYCerrarNoCambiaNada) {
    plataforma::DiálogosDePrueba diálogos;
    DiseñadorPlantillas w;
    // Starts from an empty document, since DefinirTítulo expects an empty style list.
    w.Documento().Limpiar();
    w.Editor().setDocument(w.Documento().Cuerpo());
    w.Editor().insertPlainText("Encabezado\nlinea");
    w.Editor().setTextCursor(QTextCursor(w.Documento().Cuerpo()->begin()));
    {
        // The conductor has to exist before the command runs, because its function works the
        // dialog while EjecutarFunción is still busy. The braces end it before the next one is set
        // up.
        ConductorDiálogosDiseño conductor([](QDialog& d) { DefinirTítulo(d, true); });
        w.EjecutarFunción(62, "");
    }
    const auto& estilos = w.Documento().estilos;
    ASSERT_EQ(estilos.size(), 2u);
    EXPECT_EQ(estilos[0].nombre, "Titulo");
    EXPECT_EQ(estilos[0].marco, marcos::Lados);
    EXPECT_FALSE(estilos[1].párrafo);
    QTextDocument* d = w.Documento().Cuerpo();
    EXPECT_EQ(d->begin().blockFormat().stringProperty(plataforma::PropiedadEstiloPárrafo), "Titulo");
    EXPECT_EQ(d->begin().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_EQ(d->begin().blockFormat().intProperty(plataforma::PropiedadMarco), marcos::Lados);
    EXPECT_EQ(FormatoEn(d, 0).fontPointSize(), 16);
    EXPECT_FALSE(d->lastBlock().blockFormat().hasProperty(plataforma::PropiedadEstiloPárrafo));

    // Opened again on that paragraph, it shows its style; closed, it changes nothing.
    const QString antes = plataforma::DocumentoAXml(w.Documento());
    {
        ConductorDiálogosDiseño conductor([](QDialog& d) {
            auto& e = dynamic_cast<DiálogoEstilos&>(d);
            EXPECT_EQ(e.Nombre()->text(), "Titulo");
            // The size change and the deletion are made only in the dialog; closing must discard
            // both, which the XML comparison proves.
            e.Tamaño()->setValue(30);
            e.Borrar();
            e.BotónCerrar()->click();
        });
        w.EjecutarFunción(62, "");
    }
    EXPECT_EQ(plataforma::DocumentoAXml(w.Documento()), antes);

    // Redefined without applying it to the selection (the caret is on the last line).
    w.Editor().setTextCursor(QTextCursor(d->lastBlock()));
    {
        ConductorDiálogosDiseño conductor([](QDialog& d) {
            auto& e = dynamic_cast<DiálogoEstilos&>(d);
            e.Lista()->setCurrentRow(0);
            e.Tamaño()->setValue(18);
            e.AplicarSelección()->setChecked(false);
            e.BotónAceptar()->click();
        });
        w.EjecutarFunción(62, "");
    }
    // The first paragraph takes the new size through its style, although the caret is elsewhere.
    EXPECT_EQ(FormatoEn(d, 0).fontPointSize(), 18);
    EXPECT_FALSE(d->lastBlock().blockFormat().hasProperty(plataforma::PropiedadEstiloPárrafo));
}

class DisenadorEstilosBordes : public pruebas::ConDemoCompartida {};

TEST_P(DisenadorEstilosBordes, SobrevivenAGrabarYAbrirLaPlantillaEImprimenIgual) {
    DiseñadorPlantillas w;
    ASSERT_TRUE(w.Abrir(23));
    QTextEdit& e = w.Editor();
    e.moveCursor(QTextCursor::End);
    e.insertPlainText("\nGracias por su compra\nVuelva pronto");
    QTextCursor c = e.textCursor();
    // Moves to the start of "Gracias por su compra" while the anchor stays at the end, so both new
    // lines are selected for the style and the borders.
    c.movePosition(QTextCursor::PreviousBlock, QTextCursor::KeepAnchor);
    e.setTextCursor(c);
    {
        ConductorDiálogosDiseño conductor([](QDialog& d) { DefinirTítulo(d, false); });
        w.EjecutarFunción(62, "");
    }
    {
        ConductorDiálogosDiseño conductor([](QDialog& d) { dynamic_cast<MnúBordes&>(d).Botón(5)->click(); });
        w.EjecutarFunción(65, "10|10");
    }
    // Taken before storing, to compare with what a second designer reads back.
    const QString xml = plataforma::DocumentoAXml(w.Documento());
    const QImage página = plataforma::ImagenPágina(w.Documento(), 1);
    ASSERT_TRUE(w.Grabar()) << w.Control().ÚltimoError().toStdString();

    DiseñadorPlantillas otra;
    ASSERT_TRUE(otra.Abrir(23));
    EXPECT_EQ(otra.Documento().estilos, w.Documento().estilos);
    QTextBlock último = otra.Documento().Cuerpo()->lastBlock();
    EXPECT_EQ(último.text(), "Vuelva pronto");
    EXPECT_EQ(último.blockFormat().stringProperty(plataforma::PropiedadEstiloPárrafo), "Titulo");
    // Titulo alone gives only the outer sides. The inner line comes from the borders dialog, so
    // formatting set on top of a style must survive too.
    EXPECT_EQ(último.blockFormat().intProperty(plataforma::PropiedadMarco), marcos::Lados | marcos::Interno);
    EXPECT_EQ(plataforma::DocumentoAXml(otra.Documento()), xml);
    EXPECT_EQ(plataforma::ImagenPágina(otra.Documento(), 1), página);
}

INSTANCIAR_EN_AMBOS_MOTORES(Ambos, DisenadorEstilosBordes);
