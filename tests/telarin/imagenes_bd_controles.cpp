// The picture item, the zoom window, the picture series and the document item
// on a company database of each engine, and the pictures they draw.
#include "imagenes_bd_prueba.h"

#include "telarin/imagenes_bd/almacen_imagenes.h"
#include "telarin/imagenes_bd/escaner.h"
#include "telarin/imagenes_bd/frm_zoom.h"
#include "telarin/imagenes_bd/imagenes_arreglo.h"
#include "telarin/imagenes_bd/item_archivo.h"
#include "telarin/imagenes_bd/item_imagen.h"

#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

namespace {

using namespace telarin;
using plataforma::Valor;

// Stands in for a scanner: it reports itself as available and hands back whatever text and page
// the test has put in its two public fields, so one object can play a failing scan first and a
// good one later.
class EscánerDePrueba : public FuenteEscáner {
public:
    // Null until a test sets it, which is what a failed scan returns together with its error text.
    QImage página;
    QString error;
    bool Disponible(QString*) const override { return true; }
    QImage Adquirir(QWidget*, QString* e) override {
        // The caller may pass no error pointer. When it passes one, the text is written even if
        // empty, so a successful scan also overwrites an earlier message.
        if (e) *e = error;
        return página;
    }
};

// Writes the bytes under the given name in the session's folder and returns the full path. Tests
// reuse names such as "foto.png" and "destino.pdf", so a second call has to replace the first
// file. The check is an EXPECT because GoogleTest's ASSERT macros need a function that returns
// void.
QString Archivo(const pruebas::SesiónLimpia& s, const char* nombre, const QByteArray& bytes) {
    const QString ruta = QDir(s.Carpeta()).filePath(QString::fromUtf8(nombre));
    EXPECT_TRUE(pruebas::CopiarArchivo(bytes, ruta));
    return ruta;
}

// Counts the rows of one record. The table name goes into the SQL text because a placeholder can
// stand for a value but not for a table. Object and field are not part of the filter, so pictures
// of different fields under the same IdFiltro are counted together.
int Filas(plataforma::Conexión& c, const QString& tabla, const char* filtro) {
    return int(c.Consultar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE IdFiltro = ?").arg(tabla), {QString::fromUtf8(filtro)})
                   .Campo(0)
                   .Entero());
}

// Has its own name, apart from Aspecto, because a parameterised suite is instantiated by name and
// the two run on different sets of engines.
class Controles : public pruebas::AlmacénPrueba {};

TEST_P(Controles, ItemCargaMalaNoCambiaNadaYLaBuenaSeGraba) {
    ItemImagen item;
    // Attached before the first action, so the counts below also cover the refused files and the
    // cancelled dialog.
    QSignalSpy cambios(&item, &ItemImagen::CambioValor);
    // Id "0" stands for a picture with no row yet; the first real save below has to replace it
    // with another id.
    item.MostrarImagen(QStringLiteral("0"), QStringLiteral("40"), QStringLiteral("Empleados"),
                       QStringLiteral("FotoEmpleado"), FechaSello(), HoraSello());
    ASSERT_TRUE(item.GrabarImagen());  // never changed: nothing written
    EXPECT_EQ(Filas(*c_, TablaImagenes(), "40"), 0);
    // The 30 by 20 size is the mark by which later checks recognise this picture.
    const QByteArray png = pruebas::BytesPng(Qt::red, QSize(30, 20));
    struct {
        const char* archivo;
        QByteArray bytes;
        const char* mensaje;
    } malos[] = {
        {"truncada.png", png.left(png.size() / 2), "no es una imagen"},
        {"texto.png", QByteArray("Producto;Precio\n"), "no es una imagen"},
        {"vacía.bmp", QByteArray(), "No hay imagen"},
    };
    // Half a PNG still has a valid signature, so the first case shows that the item needs the
    // whole picture to decode. The empty file takes a different path and gets its own wording.
    for (const auto& m : malos) {
        SCOPED_TRACE(m.archivo);
        // Clearing the recorded messages each round lets the next check count this file's messages
        // alone; its ASSERT also protects the access to element 0.
        diálogos_->Limpiar();
        item.ImagenDesdeArchivo(Archivo(sesión_, m.archivo, m.bytes));
        ASSERT_EQ(diálogos_->mensajes.size(), 1u);
        EXPECT_TRUE(diálogos_->mensajes[0].texto.startsWith(QStringLiteral("El formato de la imagen no es valida")));
        EXPECT_TRUE(diálogos_->mensajes[0].texto.contains(QString::fromUtf8(m.mensaje)));
        EXPECT_EQ(item.ValirdarCambios(), 0);
        EXPECT_TRUE(item.Imagen().isNull());
    }
    EXPECT_EQ(cambios.count(), 0);
    // Cancelling the dialog changes nothing.
    item.AgregarImagenArchivo();
    // No path was queued in diálogos_->archivos, which the file dialog treats as the user
    // cancelling.
    EXPECT_EQ(item.ValirdarCambios(), 0);
    // A queued path is the answer the next file dialog gives.
    diálogos_->archivos.push_back(Archivo(sesión_, "buena.png", png));
    item.AgregarImagenArchivo();
    EXPECT_EQ(item.ValirdarCambios(), 1);
    EXPECT_EQ(cambios.count(), 1);
    // A bad file after a good one leaves the good one.
    item.ImagenDesdeArchivo(Archivo(sesión_, "mala.png", "x"));
    // Still 30 by 20, so the refused file did not clear or replace the picture already loaded.
    EXPECT_EQ(item.Imagen().size(), QSize(30, 20));
    ASSERT_TRUE(item.GrabarImagen());
    const QString id = item.IdReg();
    EXPECT_NE(id, QStringLiteral("0"));
    EXPECT_EQ(Filas(*c_, TablaImagenes(), "40"), 1);
    // The mark stays: a second save writes again, as a new version of the same row.
    ASSERT_TRUE(item.GrabarImagen());
    EXPECT_EQ(item.IdReg(), id);
    // The first save inserts the row as version 1 and the second raises it to 2. Reading it by the
    // unchanged id shows that no second row was made.
    EXPECT_EQ(c_->Consultar(QStringLiteral("SELECT Versión FROM %1 WHERE Id = ?").arg(TablaImagenes()),
                            {Valor(id.toLongLong())})
                  .Campo(0)
                  .Entero(),
              2);
    // Shown again elsewhere: the same picture.
    ItemImagen otra;
    // Locked before showing, so that the unlocked state checked below can come from MostrarImagen
    // and not from the initial state.
    otra.BloquearImagen(1);
    otra.MostrarImagen(id, QStringLiteral("40"), QStringLiteral("Empleados"), QStringLiteral("FotoEmpleado"), QString(),
                       QString());
    EXPECT_EQ(otra.EstadoBloqueo(), 0);  // showing unlocks
    // This item was given nothing but the id and the record's keys, so the red pixel has to come
    // from the stored row.
    EXPECT_EQ(QColor(otra.Imagen().pixel(3, 3)), QColor(Qt::red));
}

TEST_P(Controles, ItemPortapapelesEscánerYBloqueo) {
    ItemImagen item;
    QSignalSpy cambios(&item, &ItemImagen::CambioValor);
    // The clipboard is shared by the whole process, and a picture left there by another test would
    // make the paste succeed.
    QApplication::clipboard()->clear();
    item.PegarImagen();
    EXPECT_TRUE(diálogos_->Mostró(QStringLiteral("El portapapeles no tiene una imagen.")));
    EXPECT_EQ(item.ValirdarCambios(), 0);
    // No scanning service: the command says so and changes nothing.
    diálogos_->Limpiar();
    item.AgregarImagenDispositivo();
    ASSERT_EQ(diálogos_->mensajes.size(), 1u);
    EXPECT_TRUE(diálogos_->mensajes[0].texto.contains(QStringLiteral("no se puede escanear")));
    // Held by shared pointer so the test can go on changing its error and page after it has been
    // installed.
    auto escáner = std::make_shared<EscánerDePrueba>();
    InstalarEscáner(escáner);
    // With the page still null and an error set, the item has to show the scanner's own text and
    // stay unchanged.
    escáner->error = QStringLiteral("El escáner está ocupado.");
    diálogos_->Limpiar();
    item.AgregarImagenDispositivo();
    EXPECT_TRUE(diálogos_->Mostró(QStringLiteral("El escáner está ocupado.")));
    EXPECT_EQ(item.ValirdarCambios(), 0);
    escáner->error.clear();
    escáner->página = pruebas::Dibujo(QSize(60, 80), Qt::darkGreen);
    item.AgregarImagenDispositivo();
    // The installed scanner lives outside the item and would outlast this test. The test runs
    // again for the next engine, and its first scan expects no scanner.
    InstalarEscáner(nullptr);
    EXPECT_EQ(item.Imagen().size(), QSize(60, 80));
    EXPECT_EQ(item.ValirdarCambios(), 1);
    // One signal for the one successful scan; the empty paste, the absent scanner and the busy
    // scanner add none.
    EXPECT_EQ(cambios.count(), 1);
    item.CopiarImagen();
    EXPECT_EQ(QApplication::clipboard()->image().size(), QSize(60, 80));
    // Locked: a right press shows the message and no menu.
    item.BloquearImagen(1);
    item.resize(200, 160);
    item.show();
    diálogos_->Limpiar();
    QTest::mouseClick(&item, Qt::RightButton, {}, QPoint(50, 50));
    EXPECT_TRUE(diálogos_->Mostró(QStringLiteral("La imagen esta bloqueada y no se pueden realizar cambios")));
    EXPECT_FALSE(item.Menú()->isVisible());
    item.BloquearImagen(0);
    QTest::mouseClick(&item, Qt::RightButton, {}, QPoint(50, 50));
    // This line is reached with the menu still open, so the right press has to open it without
    // waiting for a choice. A menu run modally would hold the test inside the click.
    EXPECT_TRUE(item.Menú()->isVisible());
    // An open popup takes the mouse input, which would disturb whatever is clicked next.
    item.Menú()->hide();
}

TEST_P(Controles, SerieCargaAgregaBorraYRecorre) {
    const QString T = TablaImagenes();
    // Stores three pictures at indexes 0, 1 and 2, with hues 0, 100 and 200, all for record 77.
    for (int i = 0; i < 3; ++i)
        pruebas::FilaImagen(*c_, T, "77", "ImagenProducto", i,
                            pruebas::BytesImagen(pruebas::Dibujo(QSize(80, 60), QColor::fromHsv(i * 100, 200, 200)), "PNG"),
                            "Productos");
    ImagenesArreglo serie;
    serie.Configurar(QStringLiteral("ImagenProducto"), QStringLiteral("Productos"), 1,
                     QStringLiteral("Imagenes del producto"));
    serie.resize(600, 220);
    serie.CargarDatos(QStringLiteral("77"));
    EXPECT_EQ(serie.CantidadItems(), 3);
    // The text counts from 1 while Seleccionado and Item count from 0, so index 0 reads "1 de 3".
    EXPECT_EQ(serie.TextoPosición(), QStringLiteral("1 de 3"));
    serie.Siguiente();
    EXPECT_EQ(serie.TextoPosición(), QStringLiteral("2 de 3"));
    // A Yes is queued so that the refusal cannot be mistaken for the user declining: index 1 is
    // selected and the last is 2.
    diálogos_->respuestas.push_back(plataforma::Sí);
    serie.Borrar();  // not the last
    EXPECT_TRUE(diálogos_->Mostró(QStringLiteral("Solo se puede borrar el último item")));
    EXPECT_EQ(Filas(*c_, T, "77"), 3);
    serie.Agregar();
    EXPECT_EQ(serie.CantidadItems(), 4);
    EXPECT_EQ(serie.Seleccionado(), 3);
    EXPECT_EQ(serie.TextoPosición(), QStringLiteral("4 de 4"));
    // First visible index plus page size minus 1 is the last index in view. With two per page, for
    // example, the first has to be at least 2 for index 3 to show.
    EXPECT_GE(serie.PrimeroVisible() + serie.PorPágina() - 1, 3);  // scrolled into view
    // Already at the end, so moving on neither wraps to the first nor goes past the last.
    serie.Siguiente();
    EXPECT_EQ(serie.TextoPosición(), QStringLiteral("4 de 4"));
    // The new position gets a picture; saving stores it at index 3.
    serie.Item(3)->ImagenDesdeArchivo(Archivo(sesión_, "nueva.png", pruebas::BytesPng(Qt::red)));
    ASSERT_TRUE(serie.GrabarImagenes());
    // Agregar made just a position in memory; the row appears on saving. The id is therefore read
    // from the item after GrabarImagenes and used to look up the stored index.
    EXPECT_EQ(c_->Consultar(QStringLiteral("SELECT Img_Index FROM %1 WHERE Id = ?").arg(T),
                            {Valor(serie.Item(3)->IdReg().toLongLong())})
                  .Campo(0)
                  .Entero(),
              3);
    // Index 3 is the last, so deletion is allowed now and the user's answer decides: No keeps the
    // four rows, Yes removes one and returns the selection to the first position.
    diálogos_->respuestas.push_back(plataforma::No);
    serie.Borrar();
    EXPECT_EQ(Filas(*c_, T, "77"), 4);
    diálogos_->respuestas.push_back(plataforma::Sí);
    serie.Borrar();
    EXPECT_EQ(Filas(*c_, T, "77"), 3);
    EXPECT_EQ(serie.CantidadItems(), 3);
    EXPECT_EQ(serie.TextoPosición(), QStringLiteral("1 de 3"));
    // More steps back than there are positions, to show that the selection stops at 0 and does not
    // go negative.
    for (int i = 0; i < 5; ++i) serie.Anterior();
    EXPECT_EQ(serie.Seleccionado(), 0);
}

TEST_P(Controles, SerieVacíaYUnaSola) {
    ImagenesArreglo serie;
    serie.Configurar(QStringLiteral("ImagenProducto"), QStringLiteral("Productos"), 1, QStringLiteral("Imagenes"));
    serie.CargarDatos(QStringLiteral("88"));
    // A record without pictures still offers one blank position with id "0", so the user has
    // somewhere to load the first one. Saving it creates the row.
    EXPECT_EQ(serie.CantidadRegistros(), 1);
    EXPECT_EQ(serie.Item(0)->IdReg(), QStringLiteral("0"));
    serie.Item(0)->ImagenDesdeArchivo(Archivo(sesión_, "a.png", pruebas::BytesPng(Qt::blue)));
    ASSERT_TRUE(serie.GrabarImagenes());
    EXPECT_EQ(Filas(*c_, TablaImagenes(), "88"), 1);

    // Uses the same filter value 88 under another object and field. The product picture saved just
    // above must not turn up here, which is why the item has to be blank.
    ImagenesArreglo foto;
    foto.Configurar(QStringLiteral("FotoEmpleado"), QStringLiteral("Empleados"), 0, QStringLiteral("Foto empleado"));
    foto.CargarDatos(QStringLiteral("88"));
    // The trailing space belongs to the expected text.
    EXPECT_EQ(foto.TextoPosición(), QStringLiteral("0 de 0 "));
    EXPECT_TRUE(foto.Item(0)->Imagen().isNull());
    foto.show();
    // Emitted by hand in place of a real pointer. Unlike the product series in SerieConSuBarra,
    // this one is configured with 0 and must keep its bar hidden.
    emit foto.Item(0)->MouseOver();
    EXPECT_FALSE(foto.BarraVisible());
}

INSTANCIAR_EN_AMBOS_MOTORES(ImagenesBd, Controles);

// --- Pictures of the controls (one engine is enough for what they draw) ------------

class Aspecto : public pruebas::AlmacénPrueba {};

// Draws four items side by side in one grab and samples pixels by position. Items are 180 wide at
// steps of 190, so their left edges are at x = 5, 195, 385 and 575. The positions count on one
// image pixel per widget unit, so a scaled display would shift them.
TEST_P(Aspecto, ItemVacíoConImagenResaltadoYBloqueado) {
    QWidget fondo;
    fondo.resize(4 * 190 + 10, 180);
    ItemImagen* items[4];
    for (int i = 0; i < 4; ++i) {
        // The parent widget owns the items and deletes them when it goes out of scope.
        items[i] = new ItemImagen(&fondo);
        items[i]->setGeometry(5 + i * 190, 5, 180, 170);
    }
    const QImage foto = pruebas::Dibujo(QSize(240, 180), QColor(200, 60, 40));
    // Starts at 1 so that item 0 stays empty and shows its caption.
    for (int i = 1; i < 4; ++i) {
        items[i]->ImagenDesdeArchivo(Archivo(sesión_, "foto.png", pruebas::BytesImagen(foto, "PNG")));
    }
    // Sent straight to the item, so the highlight does not depend on where the real pointer is.
    QEnterEvent entrar(QPointF(20, 20), QPointF(20, 20), QPointF(20, 20));
    QApplication::sendEvent(items[2], &entrar);
    items[3]->BloquearImagen(1);
    fondo.show();
    const QImage g = fondo.grab().toImage();
    ASSERT_TRUE(pruebas::GuardarImagen(g, QStringLiteral("imagenes_bd_item.png")));
    // Empty: the caption shows; with a picture: the red disc; hovered: the blue border; locked: the padlock.
    EXPECT_GT(pruebas::ContarPíxeles(g, [](QRgb c) { return qGray(c) < 120; }, QRect(5, 70, 180, 40)), 20);
    // The centre of item 1: x = 195 + 90 = 285 and y = 5 + 85 = 90.
    EXPECT_EQ(QColor(g.pixel(5 + 190 + 90, 5 + 85)), QColor(200, 60, 40));
    // One pixel inside the left edge of the hovered item, x = 386. The next check takes the same
    // spot on item 1, which is not hovered, to show that the colour comes from the highlight.
    EXPECT_EQ(QColor(g.pixel(5 + 2 * 190 + 1, 90)), QColor(70, 102, 153));
    EXPECT_EQ(QColor(g.pixel(5 + 190 + 1, 90)), QColor(0xC0, 0xC0, 0xC0));
    EXPECT_GT(pruebas::ContarPíxeles(g, [](QRgb c) { return qGray(c) < 90; }, QRect(5 + 3 * 190 + 154, 11, 20, 20)), 30);
}

TEST_P(Aspecto, ZoomConSelección) {
    FrmZoom zoom;
    const QImage foto = pruebas::Dibujo(QSize(320, 220), QColor(40, 120, 200));
    zoom.Preparar(foto, 0);
    zoom.show();
    QWidget* l = zoom.Lienzo();
    // Dragging beyond the edge stops at the last pixel; both directions select the same part.
    QTest::mousePress(l, Qt::LeftButton, {}, QPoint(300, 200));
    QTest::mouseMove(l, QPoint(400, 400));
    QTest::mouseRelease(l, Qt::LeftButton, {}, QPoint(400, 400));
    // The size is the difference between the ends of the drag: held at 319, the last column, the
    // width is 319 - 300 = 19. QRect built from two corners includes both, so the right column is
    // 318, and likewise 218 below.
    EXPECT_EQ(zoom.Selección(), QRect(QPoint(300, 200), QPoint(318, 218)));
    QTest::mousePress(l, Qt::LeftButton, {}, QPoint(200, 150));
    QTest::mouseMove(l, QPoint(60, 40));
    QTest::mouseRelease(l, Qt::LeftButton, {}, QPoint(60, 40));
    // Kept from the drag up and to the left, to compare with the same drag made the other way.
    const QRect una = zoom.Selección();
    QTest::mousePress(l, Qt::LeftButton, {}, QPoint(60, 40));
    QTest::mouseMove(l, QPoint(200, 150));
    QTest::mouseRelease(l, Qt::LeftButton, {}, QPoint(200, 150));
    EXPECT_EQ(zoom.Selección(), una);
    EXPECT_EQ(una.size(), QSize(140, 110));
    const QImage g = zoom.grab().toImage();
    ASSERT_TRUE(pruebas::GuardarImagen(g, QStringLiteral("imagenes_bd_zoom.png")));
    // The grab covers the whole window while the selection is in canvas coordinates, so the canvas
    // origin has to be added before sampling.
    const QPoint o = l->mapTo(&zoom, QPoint(0, 0));
    // The dashed outline along the selection's top edge.
    EXPECT_GT(pruebas::ContarPíxeles(g, [](QRgb c) { return qGray(c) < 60; }, QRect(o + QPoint(60, 40), QSize(140, 1))), 40);
    // Copied before cutting, because the cut replaces the picture with the selected part.
    zoom.CopiarSelección();
    EXPECT_EQ(QApplication::clipboard()->image().size(), QSize(140, 110));
    zoom.CortarSelección();
    EXPECT_EQ(zoom.Resultado(), 1);
    EXPECT_EQ(zoom.Imagen().size(), QSize(140, 110));
    // A click is no selection.
    QTest::mouseClick(l, Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_TRUE(zoom.Selección().isEmpty());
}

TEST_P(Aspecto, SerieConSuBarra) {
    const QString T = TablaImagenes();
    const QColor colores[] = {QColor(200, 60, 40), QColor(40, 140, 70), QColor(40, 90, 200)};
    for (int i = 0; i < 3; ++i)
        pruebas::FilaImagen(*c_, T, "5", "ImagenProducto", i,
                            pruebas::BytesImagen(pruebas::Dibujo(QSize(160, 120), colores[i]), "PNG"), "Productos");
    ImagenesArreglo serie;
    serie.Configurar(QStringLiteral("ImagenProducto"), QStringLiteral("Productos"), 1,
                     QStringLiteral("Imagenes del producto"));
    serie.resize(520, 200);
    serie.show();
    serie.CargarDatos(QStringLiteral("5"));
    QPoint cursor = serie.mapToGlobal(QPoint(50, 50));
    // Replaces the series' source for the pointer position. The lambda captures the variable by
    // reference, so assigning to cursor later moves the pointer as the series sees it.
    serie.posiciónCursor = [&] { return cursor; };
    emit serie.Item(0)->MouseOver();
    EXPECT_TRUE(serie.BarraVisible());
    serie.Siguiente();
    const QImage g = serie.grab().toImage();
    ASSERT_TRUE(pruebas::GuardarImagen(g, QStringLiteral("imagenes_bd_serie.png")));
    // The position text is white on black inside the bar; the title is not covered.
    const QRect barra = serie.Barra()->geometry();
    EXPECT_GT(pruebas::ContarPíxeles(g, [](QRgb c) { return qGray(c) > 200; }, barra), 15);
    EXPECT_GT(pruebas::ContarPíxeles(g, [](QRgb c) { return qGray(c) < 200; }, QRect(6, 4, 150, 18)), 20);
    // The bar has to stay clear of the title's measured text width plus a margin of 20, so a
    // longer title or another font moves the limit.
    EXPECT_FALSE(barra.intersects(QRect(6, 4, serie.fontMetrics().horizontalAdvance(serie.Título()) + 20, 18)));
    // Three pictures side by side, the first starts at the left.
    EXPECT_GT(pruebas::ContarPíxeles(g, [&](QRgb c) { return pruebas::DistanciaColor(c, colores[0].rgb()) < 30; }), 100);
    // The pointer leaves: the bar hides.
    cursor = serie.mapToGlobal(QPoint(-30, -30));
    // The bar hides some time after the pointer has left, so the check keeps running the event
    // loop until it does or the wait runs out.
    QTRY_VERIFY(!serie.BarraVisible());
}

TEST_P(Aspecto, DocumentoMuestraPdfYSinDocumento) {
    ItemArchivo doc;
    doc.NombreDocumento(QStringLiteral("DiseñoCocina"));
    // "1" makes the document editable and gives it its button; "0" near the end takes the button
    // away again.
    doc.ModificarDocumento(QStringLiteral("1"));
    doc.resize(420, 360);
    doc.show();
    doc.MostrarArchivo(QStringLiteral("61"));
    // Record 61 has no document yet: the item shows its empty state and keeps id "0".
    EXPECT_TRUE(doc.MuestraSinDocumento());
    EXPECT_EQ(doc.IdDocumento(), QStringLiteral("0"));
    ASSERT_TRUE(doc.GrabarArchivo_Campo());  // nothing picked: nothing written
    EXPECT_EQ(Filas(*c_, TablaDocumentos(), "61"), 0);
    // A file that is no PDF: refused, nothing changes.
    diálogos_->archivos.push_back(Archivo(sesión_, "falso.pdf", "%PDF-1.4 cortado"));
    doc.CargarArchivo();
    // The file begins like a PDF but has no usable content, so a check of the header alone would
    // let it through.
    EXPECT_TRUE(diálogos_->mensajes.back().texto.startsWith(QStringLiteral("El formato del Archivo no es valido")));
    EXPECT_FALSE(diálogos_->Mostró(QStringLiteral("El archivo se cargo correctamente")));
    EXPECT_EQ(doc.Cambiado(), 0);
    EXPECT_TRUE(doc.MuestraSinDocumento());
    diálogos_->archivos.push_back(Archivo(sesión_, "cocina.pdf", pruebas::BytesPdf(2)));
    doc.CargarArchivo();
    EXPECT_TRUE(diálogos_->Mostró(QStringLiteral("El archivo se cargo correctamente")));
    EXPECT_EQ(doc.Cambiado(), 1);
    EXPECT_EQ(doc.Páginas(), 2);
    // Shown again before saving: the picked file stays.
    doc.MostrarArchivo(QStringLiteral("61"));
    // MostrarArchivo for the same record must not reload while a picked file is unsaved. The table
    // still has no row for 61, so a reload would lose the two pages.
    EXPECT_EQ(doc.Páginas(), 2);
    EXPECT_FALSE(doc.MuestraSinDocumento());
    ASSERT_TRUE(doc.GrabarArchivo_Campo());
    EXPECT_EQ(Filas(*c_, TablaDocumentos(), "61"), 1);
    // Qt compares a null and an empty string as equal, so either one passes here.
    EXPECT_EQ(c_->Consultar(QStringLiteral("SELECT Formulario FROM %1 WHERE IdFiltro = '61'").arg(TablaDocumentos()))
                  .Campo(0)
                  .Texto(),
              QString());
    // Another editor on the same record shows the stored document from its copy.
    ItemArchivo otro;
    otro.NombreDocumento(QStringLiteral("DiseñoCocina"));
    otro.MostrarArchivo(QStringLiteral("61"));
    EXPECT_EQ(otro.Páginas(), 2);
    EXPECT_EQ(otro.IdDocumento(), doc.IdDocumento());
    // The page may be drawn after the document is opened, so the widget is grabbed again and again
    // until more than 500 pixels are close to the expected blue, for up to five seconds.
    QTRY_VERIFY_WITH_TIMEOUT(
        pruebas::ContarPíxeles(doc.grab().toImage(), [](QRgb c) { return pruebas::DistanciaColor(c, qRgb(70, 102, 153)) < 20; }) > 500,
        5000);
    const QImage g = doc.grab().toImage();
    ASSERT_TRUE(pruebas::GuardarImagen(g, QStringLiteral("imagenes_bd_documento.png")));
    EXPECT_TRUE(doc.Botón()->isVisible());
    doc.ModificarDocumento(QStringLiteral("0"));
    EXPECT_FALSE(doc.Botón()->isVisible());
    // With ValiarRegistro 1 the button asks the host and opens no dialog.
    QSignalSpy pedido(&doc, &ItemArchivo::AgregarRegistro);
    // From here a click emits AgregarRegistro in place of opening the file dialog, leaving the
    // next step to the host.
    doc.ValiarRegistro(1);
    doc.Botón()->click();
    EXPECT_EQ(pedido.count(), 1);
}

// The copy to the target: a missing or unnamed source leaves an existing
// target whole and says why; a good one replaces it byte for byte.
TEST_P(Aspecto, GuardarPdfNoBorraElDestinoSinOrigen) {
    const QByteArray anterior = pruebas::BytesPdf(1), nuevo = pruebas::BytesPdf(3);
    const QString origen = Archivo(sesión_, "origen.pdf", nuevo);
    const struct {
        const char* caso;
        QString fuente;
        bool copia;
    } casos[] = {{"sin origen", QString(), false},
                 {"origen que no existe", QDir(sesión_.Carpeta()).filePath(QStringLiteral("no-existe.pdf")), false},
                 {"origen bueno", origen, true}};
    for (const auto& k : casos) {
        SCOPED_TRACE(k.caso);
        // Written anew in each round, so every case starts from the one-page document, whatever
        // the previous case left there.
        const QString destino = Archivo(sesión_, "destino.pdf", anterior);
        diálogos_->Limpiar();
        ItemArchivo doc;
        EXPECT_EQ(doc.GuardarPdf(k.fuente, destino), k.copia);
        QFile f(destino);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // The old and new documents have one and three pages, so their bytes differ and the
        // comparison tells which one is in place.
        EXPECT_EQ(f.readAll(), k.copia ? nuevo : anterior);
        // A successful copy is silent, while each refusal gives exactly one message.
        EXPECT_EQ(diálogos_->mensajes.size(), k.copia ? 0u : 1u);
    }
}

// TEST_P bodies run just for the instantiations listed, so another engine has to be added to
// Values to draw these pictures there too.
INSTANTIATE_TEST_SUITE_P(ImagenesBd, Aspecto, ::testing::Values(pruebas::MotorPrueba::SQLite),
                         pruebas::NombreDePrueba);

}  // namespace
