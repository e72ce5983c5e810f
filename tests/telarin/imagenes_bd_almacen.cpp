// The document store: pictures and PDF documents of records in their own
// tables, shown through stamped copies in the images folder.
#include "imagenes_bd_prueba.h"

#include "telarin/imagenes_bd/almacen_imagenes.h"
#include "telarin/imagenes_bd/item_imagen.h"

#include <QBuffer>
#include <QDir>
#include <QFile>

namespace {

using namespace telarin;
using plataforma::Valor;

// Parameterised fixture: its TEST_P bodies run only with the parameters given by the instantiation
// further down. It supplies the connection c_ and the session folder sesión_ that the tests share.
class Almacén : public pruebas::AlmacénPrueba {};

TEST_P(Almacén, ProtocoloDeMostrar) {
    const QByteArray png = pruebas::BytesPng(QColor(200, 30, 30));
    const QString T = TablaImagenes();
    ASSERT_FALSE(T.isEmpty());
    const QString conNulo =
        c_->InsertarDevolviendoId(QStringLiteral("INSERT INTO %1 (IdFiltro, NombreImagen) VALUES ('7', 'Foto')").arg(T), {},
                                  QStringLiteral("Id"))
            .TextoInvariante();
    const QString conTexto = pruebas::FilaImagen(*c_, T, "8", "Foto", 0, QByteArray("esto no es una imagen"));
    const QString válida = pruebas::FilaImagen(*c_, T, "9", "Foto", 0, png);
    // What one show must leave behind: a decoded picture, a file at the copy's path, and a stamp
    // on that file that validates. The third row tells the last two apart: its bytes reach the
    // disk, but the copy gets no valid stamp because they do not decode, so it cannot later pass
    // as current.
    struct {
        QString id;
        bool imagen, copia, sello;
    } casos[] = {
        {QStringLiteral("4242"), false, false, false},  // no row
        {conNulo, false, false, false},                 // NULL picture
        {conTexto, false, true, false},                 // bytes that are no picture
        {válida, true, true, true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.id.toStdString());
        const QString copia = RutaCopia(QStringLiteral("Foto"), c.id, QStringLiteral(".bmp"));
        const QImage i = CargarImagenId(c.id, copia, QStringLiteral("03/02/2026"), QStringLiteral("10:15"), QStringLiteral("1"));
        EXPECT_EQ(!i.isNull(), c.imagen);
        EXPECT_EQ(QFile::exists(copia), c.copia);
        EXPECT_EQ(cFileTime().ValidarFechaHora(copia, QStringLiteral("03/02/2026"), QStringLiteral("10:15"),
                                               QStringLiteral("1")),
                  c.sello);
    }
    // The second show with the same stamp takes the copy: bytes changed in the
    // row behind the stamp's back are not read.
    const QString copia = RutaCopia(QStringLiteral("Foto"), válida, QStringLiteral(".bmp"));
    // Changes the bytes alone and leaves the row's version as it was, so nothing in the stamp
    // hints at the new picture.
    c_->Ejecutar(QStringLiteral("UPDATE %1 SET Imagen = ? WHERE Id = ?").arg(T),
                 {pruebas::BytesPng(QColor(0, 0, 200)), Valor(válida.toLongLong())});
    ItemImagen item;
    item.MostrarImagen(válida, QStringLiteral("9"), QString(), QStringLiteral("Foto"), QStringLiteral("03/02/2026"),
                        QStringLiteral("10:15"), QStringLiteral("1"));
    EXPECT_EQ(QColor(item.Imagen().pixel(2, 2)), QColor(200, 30, 30));
    // A new version makes the copy stale: the row is read again.
    item.MostrarImagen(válida, QStringLiteral("9"), QString(), QStringLiteral("Foto"), QStringLiteral("03/02/2026"),
                        QStringLiteral("10:15"), QStringLiteral("2"));
    EXPECT_EQ(QColor(item.Imagen().pixel(2, 2)), QColor(0, 0, 200));
    EXPECT_TRUE(copia.startsWith(QDir(sesión_.Carpeta()).absolutePath()));
}

// Record id 0 stands for a slot with no known row, so the first save inserts and returns the id;
// the next two pass that id and must update the same row.
TEST_P(Almacén, GrabarNuevaYCambiadaDosVecesConVersiónNueva) {
    const RanuraImagen ranura{QStringLiteral("15"), QStringLiteral("Empleados"), QStringLiteral("FotoEmpleado"), 0};
    const ImagenGrabada a = GrabarImagenRanura(QStringLiteral("0"), ranura, pruebas::BytesPng(Qt::red));
    ASSERT_TRUE(a.hecho) << a.error.toStdString();
    EXPECT_TRUE(cFileTime().ValidarFechaHora(a.copia, a.fc, a.hora, a.versión));
    const ImagenGrabada b = GrabarImagenRanura(a.id, ranura, pruebas::BytesPng(Qt::green));
    const ImagenGrabada d = GrabarImagenRanura(a.id, ranura, pruebas::BytesPng(Qt::blue));
    ASSERT_TRUE(b.hecho && d.hecho);
    EXPECT_EQ(b.id, a.id);
    EXPECT_EQ(d.id, a.id);
    // Stamps are compared to the minute, so saves made in quick succession can share date and
    // time. The version is what tells them apart.
    EXPECT_NE(a.versión, b.versión);
    EXPECT_NE(b.versión, d.versión);
    EXPECT_FALSE(cFileTime().ValidarFechaHora(d.copia, a.fc, a.hora, b.versión));  // an older save's stamp
    // With a count of 1 the MAX values are simply the fields of that row, which must carry the
    // date and time returned by the last save.
    plataforma::Registros r = c_->Consultar(
        QStringLiteral("SELECT COUNT(*), MAX(IdUsuario), MAX(FC), MAX(Hora) FROM %1 WHERE IdFiltro = '15'").arg(TablaImagenes()));
    EXPECT_EQ(r.Campo(0).Entero(), 1);
    EXPECT_EQ(r.Campo(1).Texto(), QStringLiteral("USR7"));
    EXPECT_EQ(r.Campo(2).Texto(), d.fc);
    EXPECT_EQ(r.Campo(3).Texto(), d.hora);
    QImage copia(d.copia);
    EXPECT_EQ(QColor(copia.pixel(1, 1)), QColor(Qt::blue));
}

TEST_P(Almacén, DosEstacionesGrabanLaMismaRanura) {
    // Both stations showed the empty slot (record id 0); both save.
    const RanuraImagen ranura{QStringLiteral("21"), QStringLiteral("Productos"), QStringLiteral("ImagenProducto"), 0};
    // The helpers use the shared connection and the session's images folder, so one process plays
    // both stations by swapping the two. Both must be put back before the first station's checks.
    auto segunda = pruebas::SegundaEstación(c_);
    ASSERT_TRUE(segunda);
    const ImagenGrabada a = GrabarImagenRanura(QStringLiteral("0"), ranura, pruebas::BytesPng(Qt::red));
    // The second station has its own images folder.
    comun::FijarConexiónCompartida(segunda);
    const QString carpetaPrimera = Sesión().RutaImagenes;
    Sesión().RutaImagenes = QDir(sesión_.Carpeta()).filePath(QStringLiteral("imagenes_segunda"));
    const ImagenGrabada b = GrabarImagenRanura(QStringLiteral("0"), ranura, pruebas::BytesPng(Qt::green));
    ASSERT_TRUE(a.hecho && b.hecho) << b.error.toStdString();
    // The second save also came with id 0, yet it finds the row the first one made and updates it:
    // one row, now at version 2, instead of two pictures for one slot.
    EXPECT_EQ(a.id, b.id);
    comun::FijarConexiónCompartida(c_);
    Sesión().RutaImagenes = carpetaPrimera;
    plataforma::Registros r = c_->Consultar(
        QStringLiteral("SELECT COUNT(*), MAX(Versión) FROM %1 WHERE IdFiltro = '21'").arg(TablaImagenes()));
    EXPECT_EQ(r.Campo(0).Entero(), 1);
    EXPECT_EQ(r.Campo(1).Entero(), 2);
    // The first station's stale copy is not taken for the stored picture.
    EXPECT_FALSE(cFileTime().ValidarFechaHora(a.copia, b.fc, b.hora, b.versión));
    // A row deleted by the other station: the save says so and writes nothing.
    c_->Ejecutar(QStringLiteral("DELETE FROM %1 WHERE Id = ?").arg(TablaImagenes()), {Valor(a.id.toLongLong())});
    // A non-zero id names a row that must still exist. Unlike id 0, it does not fall back to
    // inserting, so a deletion made elsewhere is reported and not silently undone.
    const ImagenGrabada borrada = GrabarImagenRanura(a.id, ranura, pruebas::BytesPng(Qt::blue));
    EXPECT_FALSE(borrada.hecho);
    EXPECT_TRUE(borrada.error.contains(QStringLiteral("ya no existe")));
}

TEST_P(Almacén, NombreDelAlmacénPorLaOpción900) {
    EXPECT_EQ(NombreAlmacénDocumentos(), QStringLiteral("DOC"));
    // Clears any option 900 already there, so that the insert leaves exactly one value to read.
    c_->Ejecutar(QStringLiteral("DELETE FROM OpcionesDelSistema WHERE IdConfiguración = 900"));
    c_->Ejecutar(QStringLiteral("INSERT INTO OpcionesDelSistema (IdConfiguración, Valor) VALUES (900, ?)"),
                 {QStringLiteral("Archivo2")});
    // The name is read afresh, not kept from the first call: the same connection answered DOC a
    // moment ago. The save that follows shows that the newly named store can be used with no
    // preparation by the test.
    EXPECT_EQ(TablaImagenes(), QStringLiteral("Archivo2.Imagenes"));
    EXPECT_TRUE(GrabarImagenRanura(QString(), {QStringLiteral("1"), QString(), QStringLiteral("Logo"), 0},
                                   pruebas::BytesPng(Qt::red))
                    .hecho);
    // The name becomes part of the SQL text, where an identifier cannot be bound as a parameter,
    // so an unacceptable value is replaced by DOC and not passed on.
    for (const char* raro : {"0", "x; DROP TABLE Contactos", "main", "../otra"}) {
        c_->Ejecutar(QStringLiteral("UPDATE OpcionesDelSistema SET Valor = ? WHERE IdConfiguración = 900"),
                     {QString::fromUtf8(raro)});
        EXPECT_EQ(NombreAlmacénDocumentos(), QStringLiteral("DOC")) << raro;
    }
}

TEST_P(Almacén, CargarImagenFiltroParaPlantillas) {
    const RanuraImagen ranura{QStringLiteral("1"), QStringLiteral("Empresa"), QStringLiteral("Logo"), 0};
    const ImagenGrabada g = GrabarImagenRanura(QString(), ranura, pruebas::BytesPng(Qt::red));
    ASSERT_TRUE(g.hecho);
    // Without the copy, the path can only be returned after the picture has been written out again
    // from its row.
    QFile::remove(g.copia);
    // The second argument packs table, picture name and index, separated by bars; together with
    // the filter id they name the same slot as ranura.
    const QString ruta = CargarImagenFiltro(QStringLiteral("1"), QStringLiteral("Empresa|Logo|0"));
    EXPECT_EQ(ruta, g.copia);
    EXPECT_EQ(QColor(QImage(ruta).pixel(0, 0)), QColor(Qt::red));
    // Saved again elsewhere: the merge does not print the stale copy.
    comun::FijarConexiónCompartida(pruebas::SegundaEstación(c_));
    // Both stations use one images folder in this test, so this save also writes to g.copia. The
    // old red picture is put back there by hand to stand for a copy that missed the change.
    ASSERT_TRUE(GrabarImagenRanura(g.id, ranura, pruebas::BytesPng(Qt::green)).hecho);
    comun::FijarConexiónCompartida(c_);
    QFile::remove(g.copia);  // the other station's copy is its own
    ASSERT_TRUE(pruebas::CopiarArchivo(pruebas::BytesPng(Qt::red), g.copia));
    EXPECT_EQ(QColor(QImage(CargarImagenFiltro(QStringLiteral("1"), QStringLiteral("Empresa|Logo|0"))).pixel(0, 0)),
              QColor(Qt::green));
    // In order: a missing part, an index with no row, another table, and an index that is not a
    // number. All give an empty path.
    for (const char* d : {"Empresa|Logo", "Empresa|Logo|1", "Otro|Logo|0", "Empresa|Logo|x"})
        EXPECT_TRUE(CargarImagenFiltro(QStringLiteral("1"), QString::fromUtf8(d)).isEmpty()) << d;
}

TEST_P(Almacén, DocumentosNuevoCambiadoYCopia) {
    const ImagenGrabada a = GrabarDocumentoRanura(QStringLiteral("0"), QStringLiteral("33"), QStringLiteral("DiseñoCocina"),
                                                  pruebas::BytesPdf(1));
    ASSERT_TRUE(a.hecho) << a.error.toStdString();
    const ImagenGrabada b = GrabarDocumentoRanura(a.id, QStringLiteral("33"), QStringLiteral("DiseñoCocina"),
                                                  pruebas::BytesPdf(2));
    ASSERT_TRUE(b.hecho);
    EXPECT_EQ(a.id, b.id);
    QFile::remove(b.copia);
    // Loading with the stamp of the last save writes the deleted copy again, stamps it and returns
    // its path.
    EXPECT_EQ(CargarDocumentoId(b.id, b.copia, b.fc, b.hora, b.versión), b.copia);
    EXPECT_TRUE(cFileTime().ValidarFechaHora(b.copia, b.fc, b.hora, b.versión));
    // The refusal must come before anything is stored: the row below still has the version of the
    // second save.
    EXPECT_FALSE(GrabarDocumentoRanura(a.id, QStringLiteral("33"), QStringLiteral("DiseñoCocina"),
                                       QByteArray("hola, no soy un PDF"))
                     .hecho);
    EXPECT_EQ(c_->Consultar(QStringLiteral("SELECT Versión FROM %1 WHERE Id = ?").arg(TablaDocumentos()),
                            {Valor(a.id.toLongLong())})
                  .Campo(0)
                  .TextoInvariante(),
              b.versión);
}

// The row is what counts and the copy is a convenience, so failing to write the copy does not fail
// the save. An empty copia tells the caller that there is no file to show.
TEST_P(Almacén, CarpetaDeImágenesSinEscrituraNoPierdeLaImagen) {
    // A folder that cannot be made (a file stands where it would go).
    const QString archivo = QDir(sesión_.Carpeta()).filePath(QStringLiteral("ocupado"));
    ASSERT_TRUE(pruebas::CopiarArchivo("x", archivo));
    Sesión().RutaImagenes = archivo + QStringLiteral("/imagenes");
    const ImagenGrabada g = GrabarImagenRanura(QString(), {QStringLiteral("5"), QString(), QStringLiteral("Foto"), 0},
                                               pruebas::BytesPng(Qt::red));
    EXPECT_TRUE(g.hecho);
    EXPECT_TRUE(g.copia.isEmpty());
    EXPECT_FALSE(c_->Consultar(QStringLiteral("SELECT Imagen FROM %1 WHERE Id = ?").arg(TablaImagenes()),
                               {Valor(g.id.toLongLong())})
                     .Campo(0)
                     .EsNulo());
}

// Supplies the parameters for the TEST_P bodies above; a new one on this fixture is picked up
// without further registration.
INSTANCIAR_EN_AMBOS_MOTORES(ImagenesBd, Almacén);

// --- Without a database ------------------------------------------------------------

TEST(ImagenesBdEntrada, ImágenesMalasSeRechazanConSuMotivo) {
    const QByteArray png = pruebas::BytesPng(Qt::red, QSize(40, 30));
    // A real 4 x 4 bitmap whose header is then altered. At four bytes a pixel the claimed size
    // would need 14.4 GB, so the claim has to be refused and not believed.
    QByteArray bmpMentiroso = pruebas::BytesBmp(QSize(4, 4));
    // Width and height of the header say 60000 × 60000.
    for (int i : {18, 22}) {
        // BMP stores width at byte 18 and height at byte 22, both little-endian: 0xEA * 256 + 0x60
        // = 59904 + 96 = 60000.
        bmpMentiroso[i] = char(0x60);
        bmpMentiroso[i + 1] = char(0xEA);
        bmpMentiroso[i + 2] = 0;
        bmpMentiroso[i + 3] = 0;
    }
    // motivo is a fragment the message must contain; the empty one of the valid case matches
    // anything. The oversized input is no picture either, yet its message must speak of MB, so
    // size is judged before content. The 10001 x 1 PNG is well formed and fails on its side length
    // alone.
    struct {
        const char* caso;
        QByteArray bytes;
        bool válida;
        const char* motivo;
    } casos[] = {
        {"png", png, true, ""},
        {"png truncado", png.left(png.size() / 2), false, "no es una imagen"},
        {"bmp con cabecera falsa", bmpMentiroso, false, "imagen"},
        {"texto renombrado", QByteArray("Nombre;Valor\n1;2\n"), false, "no es una imagen"},
        {"vacío", QByteArray(), false, "No hay imagen"},
        {"demasiado grande", QByteArray(kMáximoBytesImagen + 1, 'x'), false, "MB"},
        {"lado de más de 10000", pruebas::BytesPng(Qt::red, QSize(10001, 1)), false, "píxeles"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        QImage i;
        QString motivo;
        EXPECT_EQ(DecodificarImagen(c.bytes, i, &motivo), c.válida);
        // A refused input must leave the image null, so callers may test either the result or the
        // image.
        EXPECT_EQ(i.isNull(), !c.válida);
        EXPECT_TRUE(motivo.contains(QString::fromUtf8(c.motivo))) << motivo.toStdString();
    }
    QString motivo;
    EXPECT_TRUE(EsDocumentoPdf(pruebas::BytesPdf(1)));
    // The opening signature alone is not enough to pass as a PDF.
    EXPECT_FALSE(EsDocumentoPdf(QByteArray("%PDF-1.4 y nada más"), &motivo));
    EXPECT_FALSE(EsDocumentoPdf(png));
}

TEST(ImagenesBdEntrada, LasCopiasNoSalenDeLaCarpeta) {
    pruebas::SesiónLimpia sesión;
    Sesión().RutaImagenes = sesión.Carpeta();
    // The copy's name is the picture name, an underscore, the record id and the extension,
    // directly inside the images folder.
    EXPECT_EQ(RutaCopia(QStringLiteral("DiseñoCocina"), QStringLiteral("3"), QStringLiteral(".pdf")),
              QDir(sesión.Carpeta()).filePath(QStringLiteral("DiseñoCocina_3.pdf")));
    // Name and id both end up in a file name, so separators, a parent-folder name, a negative id
    // or an empty part yield an empty path. Stripping the bad characters instead could make two
    // records share one copy.
    for (auto [nombre, id] : {std::pair{"../x", "1"}, {"a/b", "1"}, {"a\\b", "1"}, {"..", "1"}, {"Foto", "1/../2"},
                              {"Foto", "-1"}, {"", "1"}, {"Foto", ""}})
        EXPECT_TRUE(RutaCopia(QString::fromUtf8(nombre), QString::fromUtf8(id), QStringLiteral(".bmp")).isEmpty())
            << nombre << " " << id;
}

TEST(ImagenesBdEntrada, SelloDeLaCopia) {
    pruebas::SesiónLimpia sesión;
    const QString a = QDir(sesión.Carpeta()).filePath(QStringLiteral("Foto_1.bmp"));
    cFileTime t;
    // With no file there is nothing to validate or read, and both calls say so by returning false.
    EXPECT_FALSE(t.ValidarFechaHora(a, QStringLiteral("01/02/2026"), QStringLiteral("10:15")));
    EXPECT_FALSE(t.LeerFechaHora(a));
    ASSERT_TRUE(pruebas::CopiarArchivo(pruebas::BytesPng(Qt::red), a));
    ASSERT_TRUE(t.AsignarFechaHora(a, QStringLiteral("1/2/2026"), QStringLiteral("10:15:59"), QStringLiteral("4")));
    // The stamp was given as 1/2/2026 and 10:15:59, so leading zeros and seconds do not count in
    // the comparison.
    EXPECT_TRUE(t.ValidarFechaHora(a, QStringLiteral("01/02/2026"), QStringLiteral("10:15"), QStringLiteral("4")));
    // Leaving the version out skips its comparison; the next three checks each change one part,
    // the minute, the day or the version, and each must fail.
    EXPECT_TRUE(t.ValidarFechaHora(a, QStringLiteral("01/02/2026"), QStringLiteral("10:15")));
    EXPECT_FALSE(t.ValidarFechaHora(a, QStringLiteral("01/02/2026"), QStringLiteral("10:16")));
    EXPECT_FALSE(t.ValidarFechaHora(a, QStringLiteral("02/02/2026"), QStringLiteral("10:15")));
    EXPECT_FALSE(t.ValidarFechaHora(a, QStringLiteral("01/02/2026"), QStringLiteral("10:15"), QStringLiteral("5")));
    ASSERT_TRUE(t.LeerFechaHora(a));
    // Reading returns the date and time as they were written, seconds included, although
    // validation ignores those.
    EXPECT_EQ(t.Creation, QStringLiteral("1/2/2026 10:15:59"));
    // A copy rewritten behind the stamp's back is not current.
    ASSERT_TRUE(pruebas::CopiarArchivo(pruebas::BytesPng(Qt::green, QSize(9, 9)), a));
    // Date, time and version are the ones that passed above, so it is the replaced file itself
    // that makes the stamp invalid. Code that rewrites a copy has to stamp it again afterwards.
    EXPECT_FALSE(t.ValidarFechaHora(a, QStringLiteral("01/02/2026"), QStringLiteral("10:15"), QStringLiteral("4")));
}

}  // namespace
