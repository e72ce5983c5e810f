/*
 * Stores pictures and PDF documents in database tables and mirrors them as files in the session's
 * image folder. A side file beside each usable copy records date, time, version, size and
 * modification time, and a copy is current only while these agree with the row and with the file
 * itself. Saving checks the bytes, updates the row and raises its version in a transaction, and
 * then writes the copy, so a copy that cannot be written does not undo the save. Table names pass
 * through a step that prepares the store once for each connection and name.
 */
#include "telarin/imagenes_bd/almacen_imagenes.h"

#include "comun/bdatos_funciones.h"
#include "comun/funciones_standar.h"
#include "plataforma/dialogos.h"
#include "telarin/imagen/c32bppdib.h"
#include "telarin/nucleo/sesion.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>

#include <memory>
#include <vector>

namespace telarin {

using plataforma::CategoríaError;
using plataforma::Conexión;
using plataforma::ErrorBaseDatos;
using plataforma::Registros;
using plataforma::Valor;

namespace {

// The name is spliced unquoted into SQL text, so it must be a plain ASCII identifier of at most 63
// characters that does not start with a digit. The three names ruled out below are refused in any
// letter case.
bool NombreAlmacénVálido(const QString& n) {
    static const QRegularExpression kIdentificador(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]{0,62}$"));
    return kIdentificador.match(n).hasMatch() && n.compare(QLatin1String("main"), Qt::CaseInsensitive) != 0 &&
           n.compare(QLatin1String("temp"), Qt::CaseInsensitive) != 0 &&
           n.compare(QLatin1String("public"), Qt::CaseInsensitive) != 0;
}

// Connections on which the store of a name is known to be ready.
struct Preparado {
    // Held weakly so that this list does not keep a closed connection alive, and so that a new
    // connection at a reused address is not taken for the old one.
    std::weak_ptr<Conexión> conexión;
    QString nombre;
};
std::vector<Preparado>& Preparados() {
    static std::vector<Preparado> v;
    return v;
}

// Answers the store's name, or an empty text with the reason in `error`. A failed preparation is
// not recorded, so the next call tries it again.
QString Almacén(QString* error) {
    const QString nombre = NombreAlmacénDocumentos();
    std::shared_ptr<Conexión> c = ConexiónControles();
    auto& hechos = Preparados();
    // Entries of connections that are gone are dropped here, which keeps the list from growing
    // with each reconnection.
    std::erase_if(hechos, [](const Preparado& p) { return p.conexión.expired(); });
    for (const Preparado& p : hechos)
        if (p.conexión.lock() == c && p.nombre == nombre) return nombre;
    try {
        c->LlamarProcedimiento(QStringLiteral("PrepararAlmacenDocumentos"), {{QStringLiteral("Esquema"), nombre}});
    } catch (const ErrorBaseDatos& e) {
        if (error) *error = QStringLiteral("No se pudo abrir el almacén de documentos «%1»: %2").arg(nombre, e.Mensaje());
        return QString();
    }
    hechos.push_back({c, nombre});
    return nombre;
}

// With the default store, "Imagenes" becomes "DOC.Imagenes". An empty answer means the store could
// not be prepared, and callers test for it before building any SQL.
QString TablaAlmacén(const QString& tabla, QString* error) {
    const QString n = Almacén(error);
    return n.isEmpty() ? QString() : n + u'.' + tabla;
}

// Callers pass an empty text or "0" for an item that has no row yet.
bool EsVacíoAlmacénImg(const QString& id) { return id.trimmed().isEmpty() || id.trimmed() == QLatin1String("0"); }

// A row id as the tables hold it; 0 for a text that is no id.
long long NúmeroId(const QString& id) {
    bool ok = false;
    const long long n = id.trimmed().toLongLong(&ok);
    return ok ? n : 0;
}

// Writes the bytes to the path, replacing it whole or not at all.
bool EscribirArchivoAlmacénImg(const QString& ruta, const QByteArray& bytes, QString* error) {
    QSaveFile f(ruta);
    // The tests run in order: commit is reached only after every byte was accepted. If any of them
    // fails, QSaveFile drops its temporary file and the previous file stays as it was.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit()) {
        if (error) *error = QStringLiteral("No se pudo escribir «%1»: %2").arg(ruta, f.errorString());
        return false;
    }
    return true;
}

// Reads a whole file of at most `límite` bytes.
bool LeerArchivoAlmacénImg(const QString& ruta, qint64 límite, QByteArray& bytes, QString* error) {
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error) *error = QStringLiteral("No se pudo abrir «%1»: %2").arg(ruta, f.errorString());
        return false;
    }
    // Checked before reading, so an oversized file takes no memory. A file of exactly `límite`
    // bytes is accepted.
    if (f.size() > límite) {
        if (error)
            *error = QStringLiteral("El archivo «%1» pasa de %2 MB y no se acepta.")
                         .arg(QFileInfo(ruta).fileName())
                         .arg(límite / (1024 * 1024));
        return false;
    }
    bytes = f.readAll();
    return true;
}

// The suffix follows the full name, so "a_1.bmp" and "a_1.pdf" keep separate stamps.
QString Sello(const QString& archivo) { return archivo + QStringLiteral(".sello"); }

// Date "dd/MM/yyyy" and minute "hh:mm" of the texts a row or a caller gives.
QDate LeerFecha(const QString& t) {
    // Day-first forms are tried before the ISO one. Cutting to ten characters drops a time part:
    // "2024-03-05 14:20:00" is read as "2024-03-05". A text that fits no form gives an invalid
    // date, which callers must test.
    for (const char* f : {"dd/MM/yyyy", "d/M/yyyy", "yyyy-MM-dd"}) {
        const QDate d = QDate::fromString(t.trimmed().left(10), QString::fromLatin1(f));
        if (d.isValid()) return d;
    }
    return {};
}
QTime LeerHora(const QString& t) {
    // Forms with and without seconds are accepted. "14:30" gives 14:30:00, and a text that fits
    // none gives an invalid time.
    for (const char* f : {"hh:mm:ss", "h:mm:ss", "hh:mm", "h:mm", "h:m:s", "h:m"}) {
        const QTime h = QTime::fromString(t.trimmed(), QString::fromLatin1(f));
        if (h.isValid()) return h;
    }
    return {};
}

// Contents of a stamp file, one value to a line in this order. `modificado` is in milliseconds
// since the epoch, and the -1 defaults match no real file size.
struct DatosSello {
    QString fecha, hora, versión;
    qint64 tamaño = -1, modificado = -1;
};

// Fills `s` only when the stamp opens and has at least five lines. The read is capped at 4096
// bytes, far more than a stamp needs, so a foreign file under that name is not loaded whole. A
// size or time that is not a number becomes 0 and is left for the comparison in ValidarFechaHora.
bool LeerSello(const QString& archivo, DatosSello& s) {
    QFile f(Sello(archivo));
    if (!f.open(QIODevice::ReadOnly)) return false;
    const QStringList l = QString::fromUtf8(f.read(4096)).split(u'\n');
    if (l.size() < 5) return false;
    s.fecha = l[0];
    s.hora = l[1];
    s.versión = l[2];
    s.tamaño = l[3].toLongLong();
    s.modificado = l[4].toLongLong();
    return true;
}

// Used by the functions that work on a given row and file. The slot functions show nothing and
// return their reason in the `error` field.
void Avisar(const QString& texto) { plataforma::MsgBox(texto, plataforma::Exclamación, QStringLiteral(" ")); }

// Writes the stored bytes to the copy and stamps it when `válido` says they are
// usable; answers the copy's path or empty.
QString EscribirCopia(const QString& copia, const QByteArray& bytes, bool válido, const QString& fecha,
                      const QString& hora, const QString& versión) {
    QFile::remove(Sello(copia));  // a copy being rewritten is never current
    // If this fails an older copy may remain on disk, but with its stamp already gone
    // ValidarFechaHora refuses it.
    if (!EscribirArchivoAlmacénImg(copia, bytes, nullptr)) return QString();
    // Must follow the write, because the stamp records the size and modification time of the
    // finished file. Its result is ignored: a copy without a stamp is merely fetched again.
    if (válido) cFileTime().AsignarFechaHora(copia, fecha, hora, versión);
    return copia;
}

}  // namespace

// The store's name comes from a system option. A blank, "0" or unsuitable value falls back to
// "DOC", so the answer is never empty.
QString NombreAlmacénDocumentos() {
    const QString v =
        comun::BuscarCampo(QStringLiteral("Valor"), QStringLiteral("OpcionesDelSistema"), QStringLiteral("IdConfiguración = 900"))
            .trimmed();
    if (v.isEmpty() || v == QLatin1String("0") || !NombreAlmacénVálido(v)) return QStringLiteral("DOC");
    return v;
}

QString TablaImagenes(QString* error) { return TablaAlmacén(QStringLiteral("Imagenes"), error); }
QString TablaDocumentos(QString* error) { return TablaAlmacén(QStringLiteral("Documentos"), error); }

// Creates the folder when needed and answers its absolute path, the form RutaCopia compares
// against. It is empty when the session has no image folder.
QString CarpetaImagenesSesión() {
    QString carpeta = Sesión().RutaImagenes;
    if (carpeta.isEmpty()) return QString();
    QDir().mkpath(carpeta);
    return QDir(carpeta).absolutePath();
}

// Builds name, underscore, id and extension: "logo", " 12 " and ".bmp" give "logo_12.bmp" in the
// session folder. Letters and digits of any script are allowed, but no path separator, no ".." and
// no leading dot. An empty answer means that no copy can be kept under that name, and callers go
// on without one.
QString RutaCopia(const QString& nombre, const QString& id, const QString& extensión) {
    static const QRegularExpression kNombre(QStringLiteral("^[\\p{L}\\p{N}_ .-]{1,100}$"));
    static const QRegularExpression kId(QStringLiteral("^[0-9]{1,19}$"));
    if (!kNombre.match(nombre).hasMatch() || nombre.contains(QLatin1String("..")) || nombre.startsWith(u'.') ||
        !kId.match(id.trimmed()).hasMatch())
        return QString();
    const QString carpeta = CarpetaImagenesSesión();
    if (carpeta.isEmpty()) return QString();
    const QString ruta = QDir(carpeta).filePath(nombre + u'_' + id.trimmed() + extensión);
    // The name allows no separator; the check stays in case the folder itself is odd.
    if (QFileInfo(ruta).absolutePath() != carpeta) return QString();
    return ruta;
}

// Works in two stages: QImageReader reads the announced size, then c32bppDIB does the real
// decoding. On any failure `imagen` is left null, and `motivo`, when given, receives the text for
// the user.
bool DecodificarImagen(const QByteArray& bytes, QImage& imagen, QString* motivo) {
    imagen = QImage();
    auto fallar = [&](const QString& m) {
        if (motivo) *motivo = m;
        return false;
    };
    if (bytes.isEmpty()) return fallar(QStringLiteral("No hay imagen."));
    if (bytes.size() > kMáximoBytesImagen)
        return fallar(QStringLiteral("La imagen pasa de %1 MB y no se acepta.").arg(kMáximoBytesImagen / (1024 * 1024)));
    // The header's size first: a picture that claims to be huge is refused before
    // any pixel memory is taken.
    QByteArray copia = bytes;
    // QBuffer wants a modifiable array, hence the copy. Qt shares the contents until one side
    // changes, so the bytes are not duplicated here.
    QBuffer b(&copia);
    b.open(QIODevice::ReadOnly);
    QImageReader lector(&b);
    const QSize anunciado = lector.size();
    // An invalid size only means that Qt could not tell it. Such a picture goes on to the decoder,
    // and the check after decoding applies the limit.
    if (anunciado.isValid() && (anunciado.width() > kMáximoLadoImagen || anunciado.height() > kMáximoLadoImagen))
        return fallar(QStringLiteral("La imagen mide más de %1 × %1 píxeles y no se acepta.").arg(kMáximoLadoImagen));
    c32bppDIB dib;
    const BytesImagen datos(bytes.begin(), bytes.end());
    if (!dib.LoadPicture_Stream(datos) || dib.width() < 1 || dib.Height() < 1)
        return fallar(QStringLiteral("El archivo no es una imagen válida o está dañado."));
    // Repeats the limit on the decoded size, for formats whose size Qt did not announce or
    // announced differently.
    if (dib.width() > kMáximoLadoImagen || dib.Height() > kMáximoLadoImagen)
        return fallar(QStringLiteral("La imagen mide más de %1 × %1 píxeles y no se acepta.").arg(kMáximoLadoImagen));
    imagen = dib.CopiaQImage();
    if (imagen.isNull()) return fallar(QStringLiteral("El archivo no es una imagen válida o está dañado."));
    return true;
}

// A shallow test: it wants the header mark within the first 1024 bytes and the end mark within the
// last 2048, and parses nothing in between. Empty input fails because the header mark is not
// found.
bool EsDocumentoPdf(const QByteArray& bytes, QString* motivo) {
    auto fallar = [&](const QString& m) {
        if (motivo) *motivo = m;
        return false;
    };
    if (bytes.size() > kMáximoBytesPdf)
        return fallar(QStringLiteral("El documento pasa de %1 MB y no se acepta.").arg(kMáximoBytesPdf / (1024 * 1024)));
    // The header may follow a few bytes of junk, as viewers accept.
    const int i = bytes.left(1024).indexOf("%PDF-");
    if (i < 0 || !bytes.right(2048).contains("%%EOF")) return fallar(QStringLiteral("El archivo no es un documento PDF."));
    return true;
}

QString FechaSello() { return QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")); }
// Only to the minute, so two saves within the same minute carry equal date and time, and only the
// version tells them apart.
QString HoraSello() { return QTime::currentTime().toString(QStringLiteral("hh:mm")); }

// --- cFileTime ------------------------------------------------------------------

bool cFileTime::AsignarFechaHora(const QString& archivo, const QString& NuevaFecha, const QString& NuevaHora,
                                 const QString& versión) {
    // Date and time are normalised before they are stored: "5/3/2024" and "9:05" become
    // "05/03/2024" and "09:05:00". If either cannot be read no stamp is written.
    const QString a = archivo.trimmed();
    const QFileInfo fi(a);
    if (!fi.isFile()) return false;
    const QDate d = LeerFecha(NuevaFecha);
    const QTime h = LeerHora(NuevaHora);
    if (!d.isValid() || !h.isValid()) return false;
    // The order of these five lines is the one LeerSello reads by index, so both must change
    // together. Size and modification time are taken from the file now, which is what lets a later
    // change to it be noticed.
    const QString texto = QStringList{d.toString(QStringLiteral("dd/MM/yyyy")), h.toString(QStringLiteral("hh:mm:ss")),
                                      versión.trimmed(), QString::number(fi.size()),
                                      QString::number(fi.lastModified().toMSecsSinceEpoch())}
                              .join(u'\n');
    return EscribirArchivoAlmacénImg(Sello(a), texto.toUtf8(), nullptr);
}

bool cFileTime::LeerFechaHora(const QString& archivo) {
    const QString a = archivo.trimmed();
    const QFileInfo fi(a);
    if (!fi.isFile()) return false;
    QDateTime cuando = fi.lastModified();
    DatosSello s;
    // The stamped moment wins over the file's own modification time, which only tells when the
    // copy was written.
    if (LeerSello(a, s)) cuando = QDateTime(LeerFecha(s.fecha), LeerHora(s.hora));
    // The numbers are not padded: 5 March 2024 at 09:05:00 gives "5/3/2024 9:5:0".
    Creation = QStringLiteral("%1/%2/%3 %4:%5:%6")
                   .arg(cuando.date().day())
                   .arg(cuando.date().month())
                   .arg(cuando.date().year())
                   .arg(cuando.time().hour())
                   .arg(cuando.time().minute())
                   .arg(cuando.time().second());
    return true;
}

// Answers true only when the copy exists, is stamped, has not changed since, and its stamp agrees
// with the values of the row. Anything missing or unreadable counts as out of date, which costs no
// more than another fetch.
bool cFileTime::ValidarFechaHora(const QString& archivo, const QString& NuevaFecha, const QString& NuevaHora,
                                 const QString& versión) {
    const QString a = archivo.trimmed();
    const QFileInfo fi(a);
    DatosSello s;
    if (!fi.isFile() || !LeerSello(a, s)) return false;
    // A copy changed after it was stamped is not the stored item any more.
    if (s.tamaño != fi.size() || s.modificado != fi.lastModified().toMSecsSinceEpoch()) return false;
    const QDate d = LeerFecha(NuevaFecha);
    const QTime h = LeerHora(NuevaHora);
    const QTime hs = LeerHora(s.hora);
    if (!d.isValid() || !h.isValid() || !hs.isValid() || d != LeerFecha(s.fecha)) return false;
    // Seconds are left out because rows are saved with hours and minutes only, while the stamp
    // writes ":00" after them.
    if (h.hour() != hs.hour() || h.minute() != hs.minute()) return false;
    // An empty version means the caller does not know it, and then date and minute decide alone.
    return versión.trimmed().isEmpty() || versión.trimmed() == s.versión;
}

// --- Pictures ---------------------------------------------------------------------

QImage CargarImagenId(const QString& id, const QString& copia, const QString& fecha, const QString& hora,
                      const QString& versión) {
    // Fetches from the database on each call, without looking at the stamp of an existing copy.
    // The result is a null image when there is no store, copy path, row or picture, when the bytes
    // do not decode, or on a database error, and no message is shown for any of these.
    const QString T = TablaImagenes();
    if (T.isEmpty() || copia.isEmpty()) return {};
    try {
        // The table name has to be put into the text, since a placeholder cannot stand for an
        // identifier. The id goes as a bound value.
        Registros r = ConexiónControles()->Consultar(QStringLiteral("SELECT Imagen FROM %1 WHERE Id = ?").arg(T),
                                                     {Valor(NúmeroId(id))});
        if (r.Fin() || r.Campo(0).EsNulo()) return {};
        const QByteArray bytes = r.Campo(0).Binario();
        QImage imagen;
        const bool válido = DecodificarImagen(bytes, imagen);
        // Bytes that do not decode are written too, but without a stamp, so they never pass as
        // current. The image is returned even when the copy could not be written.
        EscribirCopia(copia, bytes, válido, fecha, hora, versión);
        return imagen;
    } catch (const ErrorBaseDatos&) {
        return {};
    }
}

// Replaces the picture of an existing row with the file `origen`, or clears it to NULL when
// `origen` is empty. It inserts no row. Each failure is shown to the user and answered with false.
bool GrabarImagenId(const QString& id, const QString& origen, const QString& copia) {
    QString error;
    const QString T = TablaImagenes(&error);
    QByteArray bytes;
    QImage imagen;
    if (T.isEmpty() || (!origen.isEmpty() && !LeerArchivoAlmacénImg(origen, kMáximoBytesImagen, bytes, &error))) {
        Avisar(error);
        return false;
    }
    if (!origen.isEmpty() && !DecodificarImagen(bytes, imagen, &error)) {
        Avisar(error);
        return false;
    }
    // Taken once, so that the row and the stamp of the copy carry the same minute even if the
    // clock moves on during the save.
    const QString fecha = FechaSello(), hora = HoraSello();
    QString versión;
    auto c = ConexiónControles();
    try {
        plataforma::EnTransacción(*c, [&] {
            const long long n = c->Ejecutar(
                QStringLiteral("UPDATE %1 SET Imagen = ?, FC = ?, Hora = ?, Versión = Versión + 1 WHERE Id = ?").arg(T),
                {origen.isEmpty() ? Valor::Nulo() : Valor(bytes), fecha, hora, Valor(NúmeroId(id))});
            // An update that touches no row is no error for the database. Without this test,
            // saving to an id that does not exist would look like a success.
            if (n == 0)
                throw ErrorBaseDatos(CategoríaError::Otro, QStringLiteral("No existe la imagen %1 en el almacén.").arg(id));
            // Read inside the same transaction as the update, so it is the number this save
            // produced: a row at 3 goes to 4, and the stamp gets 4.
            versión = c->Consultar(QStringLiteral("SELECT Versión FROM %1 WHERE Id = ?").arg(T), {Valor(NúmeroId(id))})
                          .Campo(0)
                          .TextoInvariante();
        });
    } catch (const ErrorBaseDatos& e) {
        Avisar(e.Mensaje());
        return false;
    }
    // After clearing, `bytes` is empty, so the old copy is replaced by an empty file without a
    // stamp. A copy that fails here is not reported, since the row is already saved.
    if (!copia.isEmpty()) EscribirCopia(copia, bytes, !origen.isEmpty(), fecha, hora, versión);
    return true;
}

// Saves a picture into a slot, identified by filter, form, name and index. With an `id` that row
// is updated; without one the slot's row is looked up and inserted if missing. Callers must go by
// `hecho`, because date and time are filled in before the database is touched.
ImagenGrabada GrabarImagenRanura(const QString& id, const RanuraImagen& ranura, const QByteArray& bytes) {
    ImagenGrabada g;
    const QString T = TablaImagenes(&g.error);
    if (T.isEmpty()) return g;
    QImage imagen;
    if (!DecodificarImagen(bytes, imagen, &g.error)) return g;
    g.fc = FechaSello();
    g.hora = HoraSello();
    auto c = ConexiónControles();
    // At most two attempts. The second is taken only for a rejected statement when no id was
    // given, the case where another workstation inserted the slot between the lookup and the
    // insert here.
    for (int intento = 0; intento < 2; ++intento) {
        try {
            plataforma::EnTransacción(*c, [&] {
                // Set anew in each attempt, so an id found or inserted in a failed one is not
                // carried into the next.
                QString fila = EsVacíoAlmacénImg(id) ? QString() : id.trimmed();
                const plataforma::Valores ranuraValores{ranura.idFiltro, ranura.formulario, ranura.nombre, ranura.índice};
                if (fila.isEmpty()) {
                    // Another workstation may have stored this slot since it was shown.
                    Registros e = c->Consultar(QStringLiteral("SELECT Id FROM %1 WHERE IdFiltro = ? AND Formulario = ? "
                                                              "AND NombreImagen = ? AND Img_Index = ?")
                                                   .arg(T),
                                               ranuraValores);
                    if (!e.Fin()) {
                        fila = e.Campo(0).TextoInvariante();
                    } else {
                        // The values follow the column list: the user first, then the four of the
                        // slot. The picture is left out, since the update below writes it for new
                        // and existing rows alike.
                        plataforma::Valores v{Sesión().IdUsuarioSesión};
                        v.insert(v.end(), ranuraValores.begin(), ranuraValores.end());
                        fila = c->InsertarDevolviendoId(
                                    QStringLiteral("INSERT INTO %1 (IdUsuario, IdFiltro, Formulario, NombreImagen, "
                                                   "Img_Index) VALUES (?, ?, ?, ?, ?)")
                                        .arg(T),
                                    v, QStringLiteral("Id"))
                                   .TextoInvariante();
                    }
                }
                const long long n = c->Ejecutar(
                    QStringLiteral("UPDATE %1 SET Imagen = ?, FC = ?, Hora = ?, Versión = Versión + 1 WHERE Id = ?").arg(T),
                    {bytes, g.fc, g.hora, Valor(NúmeroId(fila))});
                // Happens when the row of a given id was deleted meanwhile. The category `Otro`
                // keeps the handler below from trying again, so the picture is not silently stored
                // under a new id.
                if (n == 0)
                    throw ErrorBaseDatos(CategoríaError::Otro,
                                         QStringLiteral("La imagen %1 ya no existe en el almacén: fue borrada en otra "
                                                        "estación.")
                                             .arg(fila));
                g.versión = c->Consultar(QStringLiteral("SELECT Versión FROM %1 WHERE Id = ?").arg(T),
                                         {Valor(NúmeroId(fila))})
                                .Campo(0)
                                .TextoInvariante();
                g.id = fila;
            });
            // Reached only once EnTransacción has returned without throwing.
            g.hecho = true;
            break;
        } catch (const ErrorBaseDatos& e) {
            // Two workstations inserting the same slot: the second finds the first's row.
            if (intento == 0 && EsVacíoAlmacénImg(id) && e.Categoría() == CategoríaError::SentenciaRechazada) continue;
            g.error = e.Mensaje();
            return g;
        }
    }
    // The file name contains the row id, which for a new slot is known only now. If the name does
    // not suit a file, `copia` stays empty and the save still counts as done.
    const QString copia = RutaCopia(ranura.nombre, g.id, QStringLiteral(".bmp"));
    if (!copia.isEmpty()) g.copia = EscribirCopia(copia, bytes, true, g.fc, g.hora, g.versión);
    return g;
}

// Answers the path of a current copy of a slot's picture, or an empty text. The descriptor holds
// form, name and index separated by bars, as in "Ficha|logo|0".
QString CargarImagenFiltro(const QString& idFiltro, const QString& descriptor) {
    const QString T = TablaImagenes();
    if (T.isEmpty()) return QString();
    const QString formulario = comun::Campo_MT(descriptor, 0, QStringLiteral("|"));
    const QString nombre = comun::Campo_MT(descriptor, 1, QStringLiteral("|"));
    bool ok = false;
    const int índice = comun::Campo_MT(descriptor, 2, QStringLiteral("|")).trimmed().toInt(&ok);
    // A missing, non-numeric or negative index ends here, before any query.
    if (!ok || índice < 0) return QString();
    try {
        auto c = ConexiónControles();
        Registros r = c->Consultar(QStringLiteral("SELECT Id, FC, Hora, Versión FROM %1 WHERE IdFiltro = ? AND "
                                                  "Formulario = ? AND NombreImagen = ? AND Img_Index = ?")
                                       .arg(T),
                                   {idFiltro, formulario, nombre, índice});
        if (r.Fin()) return QString();
        const QString id = r.Campo(0).TextoInvariante();
        const QString fc = r.Campo(1).Texto(), hora = r.Campo(2).Texto(), versión = r.Campo(3).TextoInvariante();
        const QString copia = RutaCopia(nombre, id, QStringLiteral(".bmp"));
        if (copia.isEmpty()) return QString();
        // The first query leaves out the picture, so a current copy costs no transfer of its
        // bytes. If the row is at version 5 and the stamp says 4, the check fails and the picture
        // is fetched below.
        if (cFileTime().ValidarFechaHora(copia, fc, hora, versión)) return copia;
        Registros b = c->Consultar(QStringLiteral("SELECT Imagen FROM %1 WHERE Id = ?").arg(T), {Valor(NúmeroId(id))});
        if (b.Fin() || b.Campo(0).EsNulo()) return QString();
        QImage imagen;
        const QByteArray bytes = b.Campo(0).Binario();
        // Unlike CargarImagenId, this writes nothing when the bytes do not decode, because the
        // caller gets only a path and would have no usable picture behind it.
        if (!DecodificarImagen(bytes, imagen)) return QString();
        return EscribirCopia(copia, bytes, true, fc, hora, versión);
    } catch (const ErrorBaseDatos&) {
        return QString();
    }
}

// --- Documents -------------------------------------------------------------------

QString CargarDocumentoId(const QString& id, const QString& copia, const QString& fecha, const QString& hora,
                          const QString& versión) {
    // Fetches the document on each call and answers the path of the copy. Store, database and file
    // errors are shown to the user, while a missing row, an empty document or an empty `copia`
    // gives an empty answer without a message.
    QString error;
    const QString T = TablaDocumentos(&error);
    if (T.isEmpty()) {
        Avisar(error);
        return QString();
    }
    if (copia.isEmpty()) return QString();
    try {
        Registros r = ConexiónControles()->Consultar(QStringLiteral("SELECT Documento FROM %1 WHERE Id = ?").arg(T),
                                                     {Valor(NúmeroId(id))});
        if (r.Fin() || r.Campo(0).EsNulo()) return QString();
        const QByteArray bytes = r.Campo(0).Binario();
        // Bytes that fail the PDF test are still written and their path is returned; they only go
        // without a stamp, so the copy does not count as current.
        const QString escrita = EscribirCopia(copia, bytes, EsDocumentoPdf(bytes), fecha, hora, versión);
        if (escrita.isEmpty()) Avisar(QStringLiteral("No se pudo escribir la copia «%1».").arg(copia));
        return escrita;
    } catch (const ErrorBaseDatos& e) {
        Avisar(e.Mensaje());
        return QString();
    }
}

// The counterpart of GrabarImagenId for documents: it updates an existing row only, and an empty
// `origen` clears the document.
bool GrabarDocumentoId(const QString& id, const QString& origen, const QString& copia) {
    QString error;
    const QString T = TablaDocumentos(&error);
    QByteArray bytes;
    // The order matters: the PDF test needs the bytes just read, and `error` holds the reason of
    // whichever step failed first.
    if (T.isEmpty() || (!origen.isEmpty() && (!LeerArchivoAlmacénImg(origen, kMáximoBytesPdf, bytes, &error) ||
                                               !EsDocumentoPdf(bytes, &error)))) {
        Avisar(error);
        return false;
    }
    const QString fecha = FechaSello(), hora = HoraSello();
    QString versión;
    auto c = ConexiónControles();
    try {
        plataforma::EnTransacción(*c, [&] {
            const long long n = c->Ejecutar(
                QStringLiteral("UPDATE %1 SET Documento = ?, FC = ?, Hora = ?, Versión = Versión + 1 WHERE Id = ?")
                    .arg(T),
                {origen.isEmpty() ? Valor::Nulo() : Valor(bytes), fecha, hora, Valor(NúmeroId(id))});
            // No row touched means an unknown id. Throwing takes it to the handler below, which
            // shows the message and answers false.
            if (n == 0)
                throw ErrorBaseDatos(CategoríaError::Otro, QStringLiteral("No existe el documento %1 en el almacén.").arg(id));
            versión = c->Consultar(QStringLiteral("SELECT Versión FROM %1 WHERE Id = ?").arg(T), {Valor(NúmeroId(id))})
                          .Campo(0)
                          .TextoInvariante();
        });
    } catch (const ErrorBaseDatos& e) {
        Avisar(e.Mensaje());
        return false;
    }
    // Only a document that was really stored gets a stamp. After clearing, the copy becomes an
    // empty file without one.
    if (!copia.isEmpty()) EscribirCopia(copia, bytes, !origen.isEmpty(), fecha, hora, versión);
    return true;
}

// Works as GrabarImagenRanura does, but a slot is just filter and document name. New rows get an
// empty `Formulario`, which the lookup does not consider.
ImagenGrabada GrabarDocumentoRanura(const QString& id, const QString& idFiltro, const QString& nombreDocumento,
                                    const QByteArray& bytes) {
    ImagenGrabada g;
    const QString T = TablaDocumentos(&g.error);
    if (T.isEmpty() || !EsDocumentoPdf(bytes, &g.error)) return g;
    g.fc = FechaSello();
    g.hora = HoraSello();
    auto c = ConexiónControles();
    for (int intento = 0; intento < 2; ++intento) {
        try {
            plataforma::EnTransacción(*c, [&] {
                QString fila = EsVacíoAlmacénImg(id) ? QString() : id.trimmed();
                if (fila.isEmpty()) {
                    // Looked up again on the second attempt, which is how the row inserted by
                    // another workstation is found and updated instead.
                    Registros e = c->Consultar(
                        QStringLiteral("SELECT Id FROM %1 WHERE IdFiltro = ? AND NombreDocumento = ?").arg(T),
                        {idFiltro, nombreDocumento});
                    if (!e.Fin())
                        fila = e.Campo(0).TextoInvariante();
                    else
                        fila = c->InsertarDevolviendoId(
                                    QStringLiteral("INSERT INTO %1 (IdUsuario, IdFiltro, Formulario, NombreDocumento) "
                                                   "VALUES (?, ?, '', ?)")
                                        .arg(T),
                                    {Sesión().IdUsuarioSesión, idFiltro, nombreDocumento}, QStringLiteral("Id"))
                                   .TextoInvariante();
                }
                const long long n = c->Ejecutar(
                    QStringLiteral("UPDATE %1 SET Documento = ?, FC = ?, Hora = ?, Versión = Versión + 1 WHERE Id = ?")
                        .arg(T),
                    {bytes, g.fc, g.hora, Valor(NúmeroId(fila))});
                if (n == 0)
                    throw ErrorBaseDatos(CategoríaError::Otro,
                                         QStringLiteral("El documento %1 ya no existe en el almacén.").arg(fila));
                g.versión = c->Consultar(QStringLiteral("SELECT Versión FROM %1 WHERE Id = ?").arg(T),
                                         {Valor(NúmeroId(fila))})
                                .Campo(0)
                                .TextoInvariante();
                g.id = fila;
            });
            g.hecho = true;
            break;
        } catch (const ErrorBaseDatos& e) {
            // With a given id nothing is inserted, so a rejected statement would only be rejected
            // again; it is reported at once.
            if (intento == 0 && EsVacíoAlmacénImg(id) && e.Categoría() == CategoríaError::SentenciaRechazada) continue;
            g.error = e.Mensaje();
            return g;
        }
    }
    // A name such as "a/b" is stored in the table but gives no file path, so `copia` stays empty
    // while `hecho` is true.
    const QString copia = RutaCopia(nombreDocumento, g.id, QStringLiteral(".pdf"));
    if (!copia.isEmpty()) g.copia = EscribirCopia(copia, bytes, true, g.fc, g.hora, g.versión);
    return g;
}

}  // namespace telarin
