// Paragraph borders: the answers of the borders pop-up, command 65 on the selected
// paragraphs, the lines the layer draws for them on the page and in the editor,
// and the borders kept through storing the document and reading it back.
#include "plataforma/bordes_parrafo.h"
#include "plataforma/contenedor_documento.h"
#include "plataforma/dialogos.h"
#include "plataforma/paginador.h"
#include "telarin/informes/dialogo_bordes.h"
#include "telarin/informes/dialogos_disenador.h"
#include "telarin/informes/disenador_plantillas.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QDir>
#include <QMouseEvent>
#include <QPushButton>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextTable>
#include <gtest/gtest.h>

using namespace telarin;
namespace marcos = plataforma::marcos;

namespace {

QString RutaImagen(const QString& nombre) {
    QDir().mkpath(QCoreApplication::applicationDirPath() + "/imagenes");
    return QCoreApplication::applicationDirPath() + "/imagenes/" + nombre;
}

bool Oscuro(const QImage& i, int x, int y) { return qGray(i.pixel(x, y)) < 140; }

// The paragraphs "antes", "uno", "dos", "despues" with "uno" and "dos" selected.
void Escribir(DiseñadorPlantillas& w) {
    w.Documento().Limpiar();
    w.Editor().setDocument(w.Documento().Cuerpo());
    w.Editor().insertPlainText("antes\nuno\ndos\ndespues");
    QTextCursor c(w.Documento().Cuerpo()->findBlockByNumber(1));
    c.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor);
    c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    w.Editor().setTextCursor(c);
    // Room before "uno": the top line stands its distance above the text.
    QTextBlockFormat f;
    f.setTopMargin(6);
    QTextCursor(w.Documento().Cuerpo()->findBlockByNumber(1)).mergeBlockFormat(f);
}

int MarcoDe(QTextDocument* d, int bloque) {
    return d->findBlockByNumber(bloque).blockFormat().intProperty(plataforma::PropiedadMarco);
}

// Runs command 65 clicking button `botón` (-1: closing without a click).
void Comando65(DiseñadorPlantillas& w, int botón) {
    ConductorDiálogosDiseño conductor([botón](QDialog& d) {
        auto& m = dynamic_cast<MnúBordes&>(d);
        if (botón >= 0) m.Botón(botón)->click();
    });
    w.EjecutarFunción(65, "100|100");
}

}  // namespace

TEST(BordesSinBase, ElMenuRespondeElMarcoNuevoYSiHayAlgunLado) {
    struct Caso {
        int estilo, botón;
        const char* respuesta;
    };
    const Caso casos[] = {
        {0, 0, "4143|1"}, {0, 1, "6948|1"}, {0, 6, "7968|0"}, {0, 7, "8000|0"}, {0, 5, "3888|0"},
        {3, 3, "7458|1"},  // framed left and right: left goes, right stays
        {15 | 64, 6, "8000|0"},  // "Quitar bordes" keeps the double line
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.estilo * 100 + c.botón);
        MnúBordes m;
        ConductorDiálogosDiseño conductor([&](QDialog&) { m.Botón(c.botón)->click(); });
        EXPECT_EQ(m.Lista("300|200", c.estilo), c.respuesta);
        EXPECT_EQ(m.pos(), QPoint(296, 255));  // below and a little left of the point
    }

    // Not closed by the mouse far away until it has been over the window; then leaving closes it.
    MnúBordes m;
    bool abiertoAlSalirSinHaberEntrado = false;
    ConductorDiálogosDiseño conductor([&](QDialog& d) {
        d.show();
        QEvent salir(QEvent::Leave);
        QCoreApplication::sendEvent(&d, &salir);
        abiertoAlSalirSinHaberEntrado = d.isVisible();
        QMouseEvent mover(QEvent::MouseMove, QPointF(50, 190), QPointF(50, 190), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&d, &mover);
        QCoreApplication::sendEvent(&d, &salir);
        EXPECT_FALSE(d.isVisible());
    });
    EXPECT_EQ(m.Lista("10|10", 5), "0");
    EXPECT_TRUE(abiertoAlSalirSinHaberEntrado);

    // The picture: left and top already on look pressed.
    MnúBordes vista;
    ConductorDiálogosDiseño foto([](QDialog& d) { d.grab().save(RutaImagen("disenador_bordes.png")); });
    vista.Lista("0|0", marcos::Izquierda | marcos::Arriba);
    const QImage i(RutaImagen("disenador_bordes.png"));
    ASSERT_EQ(i.size(), QSize(140, 200));
    EXPECT_NE(i.pixel(130, 8 + 24 * 1 + 10), i.pixel(130, 8 + 24 * 2 + 10));  // "Borde superior" on, "inferior" off
}

TEST(BordesSinBase, Comando65EnmarcaLaSeleccionYSeDibujaIgualDespuesDeGuardar) {
    plataforma::DiálogosDePrueba diálogos;
    DiseñadorPlantillas w;
    Escribir(w);
    QTextDocument* d = w.Documento().Cuerpo();
    const QString limpio = plataforma::DocumentoAXml(w.Documento());
    Comando65(w, -1);  // closed without a choice
    EXPECT_EQ(plataforma::DocumentoAXml(w.Documento()), limpio);

    Comando65(w, 0);  // all sides
    Comando65(w, 5);  // and the line between them
    EXPECT_EQ(MarcoDe(d, 0), 0);
    EXPECT_EQ(MarcoDe(d, 1), marcos::Lados | marcos::Interno);
    EXPECT_EQ(MarcoDe(d, 2), marcos::Lados | marcos::Interno);
    EXPECT_EQ(MarcoDe(d, 3), 0);
    EXPECT_DOUBLE_EQ(d->findBlockByNumber(1).blockFormat().doubleProperty(plataforma::PropiedadDistanciaMarco), 40);

    // One box for both paragraphs: four sides and one inner line between them.
    plataforma::Paginador p(w.Documento());
    const auto líneas = plataforma::LíneasMarcos(d);
    ASSERT_EQ(líneas.size(), 5u);
    const QRectF uno = d->documentLayout()->blockBoundingRect(d->findBlockByNumber(1));
    const QRectF dos = d->documentLayout()->blockBoundingRect(d->findBlockByNumber(2));
    const QLineF arriba = líneas[0].línea, izquierda = líneas[2].línea, interna = líneas[4].línea;
    EXPECT_NEAR(arriba.y1(), uno.top() - 40 / 15.0, 0.01);  // 40 twips above the text
    // No room between "dos" and "despues": the bottom line stays on the edge of "dos".
    EXPECT_LE(líneas[1].línea.y1(), dos.bottom());
    EXPECT_GE(líneas[1].línea.y1(), dos.bottom() - 1.5);
    EXPECT_NEAR(izquierda.x1(), -40 / 15.0, 0.01);
    EXPECT_GT(interna.y1(), uno.bottom() - 0.01);
    EXPECT_LT(interna.y1(), dos.top() + 0.01);

    // Drawn on the page: the left line stands in the page's margin, beside "uno".
    const QImage página = plataforma::ImagenPágina(w.Documento(), 1);
    página.save(RutaImagen("disenador_bordes_pagina.png"));
    const double margen = 15 / 25.4 * 96;
    const int x = qRound(margen + izquierda.x1() - 0.5), y = qRound(margen + (uno.top() + uno.bottom()) / 2);
    EXPECT_TRUE(Oscuro(página, x, y) || Oscuro(página, x + 1, y));
    const int yAntes = qRound(margen + d->documentLayout()->blockBoundingRect(d->begin()).center().y());
    EXPECT_FALSE(Oscuro(página, x, yAntes) || Oscuro(página, x + 1, yAntes));

    // Stored and read back: the same frames and the same printed page.
    plataforma::DocumentoTexto otro;
    QString error;
    ASSERT_TRUE(plataforma::CargarContenedor(plataforma::GuardarContenedor(w.Documento()), otro, &error)) << error.toStdString();
    for (int b = 0; b < 4; ++b) EXPECT_EQ(MarcoDe(otro.Cuerpo(), b), MarcoDe(d, b)) << b;
    EXPECT_EQ(plataforma::ImagenPágina(otro, 1), página);

    // Double line: every line drawn twice; "Quitar bordes" keeps only the inner one, with no gap.
    Comando65(w, 7);
    p.Maquetar();
    EXPECT_EQ(plataforma::LíneasMarcos(d).size(), 10u);
    Comando65(w, 7);
    Comando65(w, 6);
    EXPECT_EQ(MarcoDe(d, 1), marcos::Interno);
    EXPECT_DOUBLE_EQ(d->findBlockByNumber(1).blockFormat().doubleProperty(plataforma::PropiedadDistanciaMarco), 0);
    p.Maquetar();
    EXPECT_EQ(plataforma::LíneasMarcos(d).size(), 1u);
}

TEST(BordesSinBase, ElEditorMuestraLosBordes) {
    plataforma::DiálogosDePrueba diálogos;
    DiseñadorPlantillas w;
    w.resize(900, 500);
    w.show();
    Escribir(w);
    Comando65(w, 0);
    QCoreApplication::processEvents();
    QTextDocument* d = w.Editor().document();
    const auto líneas = plataforma::LíneasMarcos(d, QRectF(0, 0, d->textWidth(), 1));
    ASSERT_EQ(líneas.size(), 4u);
    const QImage i = w.Editor().viewport()->grab().toImage();
    w.grab().save(RutaImagen("disenador_bordes_editor.png"));
    // The top line across the box, the left one kept inside the editor.
    const QLineF arriba = líneas[0].línea, izquierda = líneas[2].línea;
    EXPECT_GE(izquierda.x1(), 0.5);
    const int y = qRound(arriba.y1() - 0.5), xMedio = qRound((arriba.x1() + arriba.x2()) / 2);
    EXPECT_TRUE(Oscuro(i, xMedio, y) || Oscuro(i, xMedio, y + 1));
    EXPECT_FALSE(Oscuro(i, xMedio, y - 6));
}

TEST(BordesSinBase, UnMarcoEnUnaCeldaQuedaDentroDeEllaYNoSeUneAlDeOtra) {
    plataforma::DocumentoTexto doc;
    QTextCursor c(doc.Cuerpo());
    QTextTable* t = doc.InsertarTabla(c, 0, 1, 2);
    QTextBlockFormat f;
    f.setProperty(plataforma::PropiedadMarco, marcos::Lados);
    for (int col : {0, 1}) {
        QTextCursor k = t->cellAt(0, col).firstCursorPosition();
        k.insertText(col ? "derecha" : "izquierda");
        k.mergeBlockFormat(f);
    }
    plataforma::Paginador p(doc);
    const auto líneas = plataforma::LíneasMarcos(doc.Cuerpo());
    ASSERT_EQ(líneas.size(), 8u);  // one box per cell, though the two paragraphs follow each other
    const QRectF celda = doc.Cuerpo()->documentLayout()->blockBoundingRect(t->cellAt(0, 1).firstCursorPosition().block());
    const QLineF izquierda = líneas[4 + 2].línea;  // the second box's left line
    EXPECT_NEAR(izquierda.x1(), celda.left(), 0.01);  // no distance asked for: on the text's edge
}
