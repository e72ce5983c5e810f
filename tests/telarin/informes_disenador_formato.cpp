// The designer's formatting dialogs (paragraph, tab stops, table attributes) driven
// in place of the user: what they write into the document's own formats, what a
// refused or cancelled dialog leaves, and that the formats survive storing the
// template and loading it again.
#include "comun/conexion_compartida.h"
#include "plataforma/contenedor_documento.h"
#include "plataforma/dialogos.h"
#include "soporte/demo_compartida.h"
#include "telarin/informes/dialogos_disenador.h"
#include "telarin/informes/disenador_plantillas.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPageSize>
#include <QPushButton>
#include <QSpinBox>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextList>
#include <QTextTable>
#include <gtest/gtest.h>

using namespace telarin;
using pruebas::MotorPrueba;

namespace {

// Sizes the widget to its hint first, because grab() renders it at its current size and these
// dialogs have never been laid out by a user. The folder is created next to the test program. The
// result of save() is not looked at, so a picture that cannot be written does not fail a test.
void Imagen(QWidget& w, const QString& nombre) {
    w.adjustSize();
    QDir().mkpath(QCoreApplication::applicationDirPath() + "/imagenes");
    w.grab().save(QCoreApplication::applicationDirPath() + "/imagenes/" + nombre);
}

// Drives the paragraph dialog: centred, indents 20/10, first line 15, 6 before,
// 12 after, 150 % line spacing. A first line hanging past the margin is refused first.
void ConducirPárrafo(QDialog& d, bool imagen) {
    // The cast to a reference throws std::bad_cast if the command opened some other dialog, so a
    // wrong dialog cannot pass unnoticed.
    auto& p = dynamic_cast<DiálogoPárrafo&>(d);
    p.Alineación()->setCurrentIndex(2);
    // Left margin 20 with a first line of -30 would start the text at 20 - 30 = -10, outside the
    // page margin, which is what the first press of accept has to refuse.
    p.Medida(0)->setValue(20);
    p.Medida(2)->setValue(-30);
    p.BotónAceptar()->click();
    EXPECT_FALSE(p.Aviso().isEmpty());
    // A refused accept leaves the dialog open with its notice, so the same instance can be
    // corrected and accepted below.
    EXPECT_NE(p.result(), QDialog::Accepted);
    // In the order of Medida(0) to Medida(4): left, right, first line, before, after. Comprobar
    // reads the same numbers back from the block format.
    const double v[] = {20, 10, 15, 6, 12};
    for (int i = 0; i < 5; ++i) p.Medida(i)->setValue(v[i]);
    p.Interlineado()->setValue(150);
    if (imagen) Imagen(p, "disenador_parrafo.png");
    p.BotónAceptar()->click();
    // The notice of the refused attempt must be gone once the corrected values are accepted.
    EXPECT_TRUE(p.Aviso().isEmpty());
}

// Adds stops out of order and one position twice, then removes one. The steps go 144 right; 72
// with type 3; 100 left; 72 again, now type 2 (centre). The list is then 72, 100, 144, and taking
// out 100 leaves the two stops Comprobar expects.
void ConducirTabulaciones(QDialog& d, bool imagen) {
    auto& t = dynamic_cast<DiálogoTabulaciones&>(d);
    // The stops of the selected paragraphs may already be listed, and the count of 3 below holds
    // only from an empty list.
    t.QuitarTodas();
    const std::pair<double, int> stops[] = {{144, 1}, {72, 3}, {100, 0}, {72, 2}};  // 72 twice: replaced
    for (auto [pos, tipo] : stops) {
        t.Posición()->setValue(pos);
        t.Tipo()->setCurrentIndex(tipo);
        t.Agregar();
    }
    EXPECT_EQ(t.Lista()->count(), 3);
    t.Lista()->setCurrentRow(1);  // 100, sorted
    t.Quitar();
    if (imagen) Imagen(t, "disenador_tabulaciones.png");
    t.BotónAceptar()->click();
}

// Sets border, padding, width and one header row, and has a colour refused before a valid one is
// taken. The numeric values entered before the refusal must still be there at the second accept,
// as they are not typed again.
void ConducirTabla(QDialog& d, bool imagen) {
    auto& t = dynamic_cast<DiálogoAtributosTabla&>(d);
    EXPECT_EQ(t.Encabezados()->maximum(), 2);  // a 3-row table keeps one body row
    t.Borde()->setValue(1.5);
    t.Relleno()->setValue(4);
    t.Ancho()->setValue(80);
    t.Encabezados()->setValue(1);
    // Not a colour name Qt knows, so accept must answer with a notice instead of writing an
    // invalid background.
    t.Fondo()->setText("verdeclaro");
    t.BotónAceptar()->click();
    EXPECT_FALSE(t.Aviso().isEmpty());
    t.Fondo()->setText("#ffeecc");
    if (imagen) Imagen(t, "disenador_atributos_tabla.png");
    t.BotónAceptar()->click();
    EXPECT_TRUE(t.Aviso().isEmpty());
}

// Writes two paragraphs and a 3 x 2 table into the body and formats them through
// commands 63, 60 and 34.
void Formatear(DiseñadorPlantillas& w, bool imágenes) {
    QTextEdit& e = w.Editor();
    e.moveCursor(QTextCursor::End);
    e.insertPlainText("\nprimero\tcon\ttabulaciones\nsegundo");
    QTextCursor c = e.textCursor();
    // The caret stands at the end of "segundo". Moving one block back with the anchor kept ends at
    // the start of "primero", so the selection covers both paragraphs whole.
    c.movePosition(QTextCursor::PreviousBlock, QTextCursor::KeepAnchor);
    e.setTextCursor(c);  // both paragraphs selected
    {
        // The driver has to exist before the command runs, since the command opens the dialog and
        // returns after it closes. The inner block ends the driver's life before the next command
        // installs its own.
        ConductorDiálogosDiseño conductor([&](QDialog& d) { ConducirPárrafo(d, imágenes); });
        w.EjecutarFunción(63, "");
    }
    {
        // The selection made above is still in place, so the tab stops also go to both paragraphs.
        ConductorDiálogosDiseño conductor([&](QDialog& d) { ConducirTabulaciones(d, imágenes); });
        w.EjecutarFunción(60, "");
    }
    // Drops the selection and puts the caret after "segundo", so the table follows the text
    // instead of replacing it.
    e.moveCursor(QTextCursor::End);
    // The argument is rows, then columns.
    w.EjecutarFunción(22, "3|2");
    // Command 34 opens no dialog while the caret is outside a table, and the driver would then
    // have nothing to drive. Insertion must therefore leave the caret inside the new table. The
    // assertion leaves this helper, not the calling test.
    ASSERT_TRUE(e.textCursor().currentTable());
    {
        ConductorDiálogosDiseño conductor([&](QDialog& d) { ConducirTabla(d, imágenes); });
        w.EjecutarFunción(34, "");
    }
}

// The paragraph before the table (the last one written) and the table.
void Comprobar(QTextDocument* d, const char* dónde) {
    // The same checks run on the live document and on a reloaded one; the trace tells which of
    // them failed.
    SCOPED_TRACE(dónde);
    QTextBlock segundo, primero;
    // The paragraphs are found by their text and not by their position, because an opened template
    // has its own content before them. "primero" is matched by its beginning, as tabs and another
    // word follow it.
    for (QTextBlock b = d->begin(); b.isValid(); b = b.next()) {
        if (b.text() == "segundo") segundo = b;
        if (b.text().startsWith("primero")) primero = b;
    }
    ASSERT_TRUE(primero.isValid() && segundo.isValid());
    for (const QTextBlock& b : {primero, segundo}) {
        const QTextBlockFormat f = b.blockFormat();
        // The alignment value can also carry vertical flags; the mask leaves the horizontal part
        // for the comparison.
        EXPECT_EQ(f.alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
        EXPECT_DOUBLE_EQ(f.leftMargin(), 20);
        EXPECT_DOUBLE_EQ(f.rightMargin(), 10);
        EXPECT_DOUBLE_EQ(f.textIndent(), 15);
        EXPECT_DOUBLE_EQ(f.topMargin(), 6);
        EXPECT_DOUBLE_EQ(f.bottomMargin(), 12);
        EXPECT_EQ(f.lineHeightType(), QTextBlockFormat::ProportionalHeight);
        EXPECT_DOUBLE_EQ(f.lineHeight(), 150);
        // Two stops in ascending order, although 144 was entered first. The centre type at 72
        // proves that the second entry for that position won over the type 3 entered before it.
        const QList<QTextOption::Tab> tabs = f.tabPositions();
        ASSERT_EQ(tabs.size(), 2);
        EXPECT_DOUBLE_EQ(tabs[0].position, 72);
        EXPECT_EQ(tabs[0].type, QTextOption::CenterTab);
        EXPECT_DOUBLE_EQ(tabs[1].position, 144);
        EXPECT_EQ(tabs[1].type, QTextOption::RightTab);
    }
    QTextTable* t = nullptr;
    // Keeps the last table met: a template may bring tables of its own, and Formatear puts its
    // table at the end of the body.
    for (QTextFrame* f : d->rootFrame()->childFrames())
        if (auto* x = qobject_cast<QTextTable*>(f)) t = x;
    ASSERT_TRUE(t);
    const QTextTableFormat tf = t->format();
    EXPECT_DOUBLE_EQ(tf.border(), 1.5);
    EXPECT_DOUBLE_EQ(tf.cellPadding(), 4);
    // The type is checked before the raw value, because 80 means a percentage or a fixed length
    // depending on it.
    EXPECT_EQ(tf.width().type(), QTextLength::PercentageLength);
    EXPECT_DOUBLE_EQ(tf.width().rawValue(), 80);
    EXPECT_EQ(tf.headerRowCount(), 1);
    // Only the cell under the caret was coloured.
    EXPECT_EQ(t->cellAt(0, 0).format().background().color(), QColor("#ffeecc"));
    // The style is compared and not the colour, since an unset brush still reports a colour.
    EXPECT_EQ(t->cellAt(0, 1).format().background().style(), Qt::NoBrush);
}

// The round trip in memory: the same formatting is checked in the editor and again after the
// container has been written and read into a second document. A failure in the second check alone
// points at the container, not at the dialogs.
TEST(DisenadorFormatoSinBase, DialogosAplicanYElContenedorLosConserva) {
    plataforma::DiálogosDePrueba diálogos;
    DiseñadorPlantillas w;
    w.Documento().Limpiar();
    // The editor must work on the very QTextDocument that Comprobar and GuardarContenedor read, so
    // it is attached before anything is typed.
    w.Editor().setDocument(w.Documento().Cuerpo());
    Formatear(w, true);
    Comprobar(w.Documento().Cuerpo(), "en el editor");

    const QByteArray bytes = plataforma::GuardarContenedor(w.Documento());
    plataforma::DocumentoTexto otro;
    QString error;
    ASSERT_TRUE(plataforma::CargarContenedor(bytes, otro, &error)) << error.toStdString();
    Comprobar(otro.Cuerpo(), "leído del contenedor");
}

TEST(DisenadorFormatoSinBase, CerrarNoCambiaNadaYFueraDeTablaNoHayAtributos) {
    plataforma::DiálogosDePrueba diálogos;
    DiseñadorPlantillas w;
    w.Documento().Limpiar();
    w.Editor().setDocument(w.Documento().Cuerpo());
    w.Editor().insertPlainText("texto");
    // The XML taken before the commands is the reference: if closing a dialog wrote any format the
    // XML records, the later comparison would differ.
    const QString antes = plataforma::DocumentoAXml(w.Documento());
    int mostrados = 0;
    {
        // One driver serves both dialogs in turn. The pointer casts give null for the other type,
        // so the matching change is made and then thrown away by closing. Without a change there
        // would be nothing for the close button to discard.
        ConductorDiálogosDiseño conductor([&](QDialog& d) {
            ++mostrados;
            if (auto* p = dynamic_cast<DiálogoPárrafo*>(&d)) p->Medida(0)->setValue(40);
            if (auto* t = dynamic_cast<DiálogoTabulaciones*>(&d)) t->Agregar();
            dynamic_cast<DiálogoDiseño&>(d).BotónCerrar()->click();
        });
        w.EjecutarFunción(63, "");
        w.EjecutarFunción(60, "");
        w.EjecutarFunción(34, "");  // the caret is in no table: no dialog
    }
    EXPECT_EQ(mostrados, 2);
    EXPECT_EQ(plataforma::DocumentoAXml(w.Documento()), antes);

    // A damaged tab stop in a stored document is dropped, the paragraph kept.
    QString xml = plataforma::DocumentoAXml(w.Documento());
    // Four entries: "72:1" is complete, "x:2" has no numeric position, "50:9" has a type outside
    // Qt's values 0 to 3, and "30" has no type at all. The second and third are dropped; 72 and 30
    // stay, in the order stored and not sorted.
    xml.replace("<p>", "<p tabs=\"72:1,x:2,50:9,30\">");
    plataforma::DocumentoTexto otro;
    ASSERT_TRUE(plataforma::XmlADocumento(xml, otro, nullptr));
    const QList<QTextOption::Tab> tabs = otro.Cuerpo()->begin().blockFormat().tabPositions();
    ASSERT_EQ(tabs.size(), 2);
    EXPECT_DOUBLE_EQ(tabs[0].position, 72);
    EXPECT_DOUBLE_EQ(tabs[1].position, 30);
    EXPECT_EQ(otro.Cuerpo()->begin().text(), "texto");
}

// Both section commands open the same dialog. The first pass leaves the page in landscape and the
// second must turn it back to portrait, so the second cannot pass on what the first wrote.
TEST(DisenadorFormatoSinBase, FormatoDeSeccionCambiaLaPaginaYRechazaMargenesImposibles) {
    plataforma::DiálogosDePrueba diálogos;
    DiseñadorPlantillas w;
    w.Documento().Limpiar();
    w.Editor().setDocument(w.Documento().Cuerpo());
    for (int comando : {84, 61}) {
        SCOPED_TRACE(comando);
        ConductorDiálogosDiseño conductor([&](QDialog& d) {
            auto& s = dynamic_cast<DiálogoFormatoSección&>(d);
            s.Tamaño()->setCurrentIndex(1);  // letter: 215.9 mm wide
            s.Orientación()->setCurrentIndex(comando == 84 ? 1 : 0);
            // Margen runs left, top, right, bottom. The two sides take 130 + 130 = 260 mm: more
            // than the upright width, and in landscape all but 19.4 of 279.4 mm. Both passes
            // expect a refusal.
            s.Margen(0)->setValue(130);
            s.Margen(2)->setValue(130);
            s.BotónAceptar()->click();
            EXPECT_FALSE(s.Aviso().isEmpty());  // no room left for text
            EXPECT_NE(s.result(), QDialog::Accepted);
            const double m[] = {30, 20, 25, 10};
            for (int i = 0; i < 4; ++i) s.Margen(i)->setValue(m[i]);
            if (comando == 84) Imagen(s, "disenador_formato_seccion.png");
            s.BotónAceptar()->click();
        });
        w.EjecutarFunción(comando, "");
        const QPageLayout& p = w.Documento().página;
        EXPECT_EQ(p.pageSize().id(), QPageSize::Letter);
        EXPECT_EQ(p.orientation(), comando == 84 ? QPageLayout::Landscape : QPageLayout::Portrait);
        const QMarginsF m = p.margins(QPageLayout::Millimeter);
        EXPECT_DOUBLE_EQ(m.left(), 30);
        EXPECT_DOUBLE_EQ(m.top(), 20);
        EXPECT_DOUBLE_EQ(m.right(), 25);
        EXPECT_DOUBLE_EQ(m.bottom(), 10);
    }
    // Stored and read back.
    plataforma::DocumentoTexto otro;
    // The page layout is part of the container, not just the text, so size and margins must come
    // back in a new document.
    ASSERT_TRUE(plataforma::CargarContenedor(plataforma::GuardarContenedor(w.Documento()), otro, nullptr));
    EXPECT_EQ(otro.página.pageSize().id(), QPageSize::Letter);
    EXPECT_DOUBLE_EQ(otro.página.margins(QPageLayout::Millimeter).left(), 30);
    // Closed: the page stays.
    ConductorDiálogosDiseño conductor([](QDialog& d) {
        auto& s = dynamic_cast<DiálogoFormatoSección&>(d);
        // Index 1 is letter, so index 0 is a real change that closing has to discard.
        s.Tamaño()->setCurrentIndex(0);
        s.BotónCerrar()->click();
    });
    w.EjecutarFunción(84, "");
    EXPECT_EQ(w.Documento().página.pageSize().id(), QPageSize::Letter);
}

TEST(DisenadorFormatoSinBase, ListaElegidaSeGuardaYSigueNumerando) {
    plataforma::DiálogosDePrueba diálogos;
    DiseñadorPlantillas w;
    w.Documento().Limpiar();
    w.Editor().setDocument(w.Documento().Cuerpo());
    QTextEdit& e = w.Editor();
    // Makes four paragraphs with the caret at the end of "tres". Two blocks back with the anchor
    // kept reaches the start of "uno", which leaves "antes" outside the selection.
    e.insertPlainText("antes\nuno\ndos\ntres");
    QTextCursor c = e.textCursor();
    c.movePosition(QTextCursor::PreviousBlock, QTextCursor::KeepAnchor, 2);
    e.setTextCursor(c);
    // Argument "3" applies the numbered list directly, with no driver needed; "9" below opens the
    // dialog, which must start on the decimal style set here.
    w.EjecutarFunción(57, "3");
    {
        ConductorDiálogosDiseño conductor([](QDialog& d) {
            auto& l = dynamic_cast<DiálogoLista&>(d);
            EXPECT_EQ(l.Tipo()->currentData().toInt(), int(QTextListFormat::ListDecimal));
            // The row is looked up by its style value, so the test does not depend on the order of
            // the entries.
            l.Tipo()->setCurrentIndex(l.Tipo()->findData(int(QTextListFormat::ListUpperAlpha)));
            Imagen(l, "disenador_lista.png");
            l.BotónAceptar()->click();
        });
        w.EjecutarFunción(57, "9");
    }
    plataforma::DocumentoTexto otro;
    ASSERT_TRUE(plataforma::CargarContenedor(plataforma::GuardarContenedor(w.Documento()), otro, nullptr));
    QTextBlock b = otro.Cuerpo()->begin();
    EXPECT_FALSE(b.textList());  // "antes" stays out of the list
    QTextList* lista = b.next().textList();
    ASSERT_TRUE(lista);
    EXPECT_EQ(lista->format().style(), QTextListFormat::ListUpperAlpha);
    int n = 0;
    // Qt has one QTextList object for a list, so equal pointers mean one continuous list.
    // itemNumber counts from 0: uno 0, dos 1, tres 2, and n ends at 3, which also shows that no
    // paragraph was added.
    for (b = b.next(); b.isValid(); b = b.next(), ++n) {
        EXPECT_EQ(b.textList(), lista) << b.text().toStdString();  // one list: B and C follow A
        EXPECT_EQ(lista->itemNumber(b), n);
    }
    EXPECT_EQ(n, 3);

    // "Sin lista" takes the paragraph out.
    e.setTextCursor(QTextCursor(w.Documento().Cuerpo()->lastBlock()));
    ConductorDiálogosDiseño conductor([](QDialog& d) {
        auto& l = dynamic_cast<DiálogoLista&>(d);
        l.Tipo()->setCurrentIndex(0);
        l.BotónAceptar()->click();
    });
    w.EjecutarFunción(57, "9");
    EXPECT_FALSE(w.Documento().Cuerpo()->lastBlock().textList());
}

// The tests that need the demo company's database; the suites above work on documents in memory.
class DisenadorFormato : public pruebas::ConDemoCompartida {};

// The second designer is a new object that loads the template from the database, so what Comprobar
// finds there can only have come through Grabar. No pictures are taken, as the test without a
// database has already made them.
TEST_P(DisenadorFormato, ElFormatoSobreviveAGrabarYAbrirLaPlantilla) {
    DiseñadorPlantillas w;
    ASSERT_TRUE(w.Abrir(23));
    Formatear(w, false);
    ASSERT_TRUE(w.Grabar()) << w.Control().ÚltimoError().toStdString();

    DiseñadorPlantillas otra;
    ASSERT_TRUE(otra.Abrir(23));
    Comprobar(otra.Documento().Cuerpo(), "plantilla abierta de nuevo");
}

// The TEST_P body runs only through an instantiation; this one supplies the database engines as
// its parameter.
INSTANCIAR_EN_AMBOS_MOTORES(Ambos, DisenadorFormato);

}  // namespace
