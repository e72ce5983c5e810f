// The word-processing document: container round trip, fields, tables, pages and PDF.
#include "plataforma/contenedor_documento.h"
#include "plataforma/documento_texto.h"
#include "plataforma/paginador.h"

#include <QPdfDocument>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTextTable>
#include <gtest/gtest.h>

using namespace plataforma;

namespace {

// Sample document shared by several tests, which rely on its ids: fields 5, 9 and 6 in parts 1, 4
// and 16, table 11 and object 1. It mixes accents, escaped characters and separator bars so that a
// loss in any conversion shows. The text is UTF-8 and has to be decoded with fromUtf8.
const char* kXml = R"(<?xml version="1.0" encoding="UTF-8"?>
<documento version="1">
 <titulo>0|facturas|idfactura;11|detalle|idfactura|0|a¦0¦,;</titulo>
 <pagina tamano="Letter" orientacion="horizontal" izquierda="10" arriba="12" derecha="10" abajo="12"/>
 <parte id="1"><p alinear="centro"><t negrita="1" tamano="14">EMPRESA </t><campo id="5" tipo="7" datos="MERGEFIELD|Nombre|0|0|0|0|0|0|0|0|">«Nombre»</campo></p></parte>
 <parte id="4"><p alinear="derecha"><t>Página </t><campo id="9" tipo="8" datos="">#</campo></p></parte>
 <parte id="16">
  <p>Cliente: <campo id="6" tipo="7" datos="MERGEFIELD|Cliente|0|0|0|0|0|0|0|0|">«Cliente»</campo></p>
  <tabla id="11" anchos="20%,80%" borde="1" encabezados="1">
   <fila><celda fondo="#dddddd"><p><t negrita="1">Cant</t></p></celda><celda><p><t negrita="1">Producto</t></p></celda></fila>
   <fila><celda><p/></celda><celda><p/></celda></fila>
  </tabla>
  <p>Fin &amp; "comillas" | barras ¦ 0x81</p>
 </parte>
 <objeto id="1" nombre="Logo" pagina="1" x="5" y="5" ancho="20" alto="10" detras="1">texto del marco</objeto>
</documento>)";

QString SinBlancos(QString s) { return s.remove(QRegularExpression(QStringLiteral("\\s"))); }

}  // namespace

// Goes from XML to a document, to container bytes and to a second document, then compares the two.
TEST(DocumentoTexto, ElContenedorDevuelveElMismoDocumento) {
    DocumentoTexto a;
    QString error;
    ASSERT_TRUE(XmlADocumento(QString::fromUtf8(kXml), a, &error)) << error.toStdString();
    const QByteArray bytes = GuardarContenedor(a);
    ASSERT_TRUE(bytes.startsWith("ORBDOC"));

    DocumentoTexto b;
    ASSERT_TRUE(CargarContenedor(bytes, b, &error)) << error.toStdString();
    // Comparing the XML of both documents covers whatever that XML carries. The checks after it
    // use literal values, because something lost on the first reading would be missing from both
    // sides and go unnoticed here.
    EXPECT_EQ(DocumentoAXml(b), DocumentoAXml(a));
    EXPECT_EQ(b.título, QString::fromUtf8("0|facturas|idfactura;11|detalle|idfactura|0|a¦0¦,;"));
    EXPECT_EQ(b.página.orientation(), QPageLayout::Landscape);
    EXPECT_EQ(b.página.pageSize().id(), QPageSize::Letter);
    EXPECT_DOUBLE_EQ(b.página.margins(QPageLayout::Millimeter).top(), 12);
    // Fields keep id, type, data and text; tables their id and cells; objects their place.
    EXPECT_EQ(b.Campos(partes::Encabezado), std::vector<int>{5});
    // Fields are listed by part, so field 9 appears in neither of these lists; it belongs to part
    // 4.
    EXPECT_EQ(b.Campos(partes::Cuerpo), std::vector<int>{6});
    // The assertion stops the test before the next line would dereference a null pointer.
    ASSERT_NE(b.DatosCampo(9), nullptr);
    EXPECT_EQ(b.DatosCampo(9)->tipo, tipos_campo::NúmeroPágina);
    EXPECT_EQ(b.TextoCampo(6), QString::fromUtf8("«Cliente»"));
    QTextTable* t = b.Tabla(11);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->rows(), 2);
    EXPECT_EQ(t->format().headerRowCount(), 1);
    ASSERT_EQ(b.objetos.size(), 1u);
    EXPECT_EQ(b.objetos[0].nombre, "Logo");
    EXPECT_TRUE(b.objetos[0].detrás);
    EXPECT_TRUE(b.Cuerpo()->toPlainText().contains(QString::fromUtf8("Fin & \"comillas\" | barras ¦")));
    // A new field after loading does not take a stored id.
    QTextCursor c(b.Cuerpo());
    // 9 is the highest field id in the sample, so a larger one shows that numbering continues
    // after the loaded fields.
    EXPECT_GT(b.InsertarCampo(c, tipos_campo::Combinado, "MERGEFIELD|X|0|0|0|0|0|0|0|0|", "x"), 9);
}

// Each damaged input must be refused with a message and leave the target document empty, with no
// partly loaded content.
TEST(DocumentoTexto, UnContenedorDañadoNoSeCarga) {
    DocumentoTexto d;
    ASSERT_TRUE(XmlADocumento(QString::fromUtf8(kXml), d));
    QByteArray bueno = GuardarContenedor(d);
    struct Caso {
        const char* nombre;
        QByteArray bytes;
    };
    QByteArray otraVersión = bueno;
    // The byte at index 6 comes right after the six letters of ORBDOC and holds the format
    // version; 9 is one this program does not accept.
    otraVersión[6] = 9;
    QByteArray truncado = bueno.left(bueno.size() / 2);
    for (const Caso& caso : {Caso{"vacío", {}}, Caso{"otro formato", "{\\rtf1 hola}"}, Caso{"versión futura", otraVersión},
                             Caso{"truncado", truncado}}) {
        SCOPED_TRACE(caso.nombre);
        DocumentoTexto x;
        QString error;
        EXPECT_FALSE(CargarContenedor(caso.bytes, x, &error));
        EXPECT_FALSE(error.isEmpty());
        EXPECT_TRUE(x.Cuerpo()->isEmpty());
    }
}

// Emptying a field leaves no character to carry its place or its format, yet the field must accept
// a new text at the same spot and in the same bold.
TEST(DocumentoTexto, CamposConservanFormatoYSobrevivenAlVaciarse) {
    DocumentoTexto d;
    QTextCursor c(d.Cuerpo());
    c.insertText("A ");
    QTextCharFormat negrita;
    negrita.setFontWeight(QFont::Bold);
    const int id = d.InsertarCampo(c, tipos_campo::Combinado, "MERGEFIELD|N|0|0|0|0|0|0|0|0|", "«N»", 0, negrita);
    c.insertText(" B");
    ASSERT_TRUE(d.FijarTextoCampo(id, ""));
    EXPECT_EQ(d.TextoCampo(id), "");
    ASSERT_TRUE(d.FijarTextoCampo(id, "Valor largo"));
    EXPECT_EQ(d.TextoCampo(id), "Valor largo");
    EXPECT_EQ(d.TextoPlano(), "A Valor largo B");
    EXPECT_EQ(d.Campos(partes::Cuerpo), std::vector<int>{id});
    QTextCursor l(d.Cuerpo());
    // In "A Valor largo B" the field begins at position 2. charFormat describes the character
    // before the cursor, so position 4 looks at the "a" of "Valor", inside the field.
    l.setPosition(4);
    EXPECT_EQ(l.charFormat().fontWeight(), QFont::Bold);
    // An id that belongs to no field is reported with false.
    EXPECT_FALSE(d.FijarTextoCampo(id + 100, "x"));
}

TEST(DocumentoTexto, PaginaElCuerpoYNumeraLasPaginasEnElPDF) {
    DocumentoTexto d;
    ASSERT_TRUE(XmlADocumento(QString::fromUtf8(kXml), d));
    QTextCursor c(d.Cuerpo());
    c.movePosition(QTextCursor::End);
    // Each line break starts a new paragraph; 120 of them on a landscape Letter page make sure
    // that there are at least three pages.
    for (int i = 1; i <= 120; ++i) c.insertText(QStringLiteral("\nRenglón %1").arg(i));
    Paginador p(d);
    // The paginator's count is the reference for both kinds of PDF, so the layout and the written
    // file have to agree.
    const int páginas = p.Páginas();
    ASSERT_GE(páginas, 3);

    QTemporaryDir dir;
    for (bool pdfA : {false, true}) {
        SCOPED_TRACE(pdfA ? "PDF/A" : "PDF");
        const QString ruta = dir.filePath(pdfA ? "a.pdf" : "b.pdf");
        QString error;
        ASSERT_TRUE(EscribirPDF(d, ruta, pdfA, &error)) << error.toStdString();
        QPdfDocument pdf;
        ASSERT_EQ(pdf.load(ruta), QPdfDocument::Error::None);
        ASSERT_EQ(pdf.pageCount(), páginas);
        // The reader splits lines where it likes: texts are compared without blanks.
        const QString primera = SinBlancos(pdf.getAllText(0).text());
        const QString última = SinBlancos(pdf.getAllText(páginas - 1).text());
        EXPECT_TRUE(primera.contains("EMPRESA")) << primera.toStdString();
        // The sample's part 4 holds "Página " followed by the page number field. Without blanks it
        // reads "Página1" on the first page, and on the last it must carry the total count.
        EXPECT_TRUE(primera.contains(QStringLiteral("Página1")));
        EXPECT_TRUE(última.contains(QStringLiteral("Página%1").arg(páginas)));
        EXPECT_TRUE(última.contains(QStringLiteral("Renglón120")));
        // The last line must be missing from the first page, which shows that the body was divided
        // among the pages and not repeated on each.
        EXPECT_FALSE(primera.contains(QStringLiteral("Renglón120")));
        // No file with the .parcial suffix may remain beside the finished PDF.
        EXPECT_FALSE(QFile::exists(ruta + ".parcial"));
    }
    // A target folder that does not exist gives false; the error argument is optional.
    EXPECT_FALSE(EscribirPDF(d, dir.filePath("no/existe/c.pdf"), false));
}
