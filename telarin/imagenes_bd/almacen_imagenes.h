#pragma once
// Pictures and PDF documents of records kept in the document store, and the
// copies through which they are shown.
//
// The store is named by the system option 900 ("DOC" when the option is missing
// or holds "0"): on SQLite a second database file beside the company file,
// attached to the library's connection under that name; on PostgreSQL a schema of
// that name in the company database. Its tables Imagenes and Documentos are
// created by the database's procedure "PrepararAlmacenDocumentos".
//
// Nothing is shown straight from the database: every stored item is first
// written to a copy in the images folder, named after the item's name and row id
// ("FotoEmpleado_12.bmp", "DiseñoCocina_3.pdf"), with a stamp beside it (the
// file's name + ".sello") that holds the row's FC, Hora and Versión and the
// copy's size and modification time. A copy whose stamp matches the row is used
// again without reading the bytes; any save changes Versión, so a copy made from
// an earlier save never passes for the current one.
//
// Values always travel as bound parameters; names of copies are checked so that
// no stored or typed name can lead outside the images folder.
#include <QByteArray>
#include <QImage>
#include <QString>

namespace telarin {

// Limits of what is accepted into the store.
inline constexpr qint64 kMáximoBytesImagen = 20LL * 1024 * 1024;
inline constexpr int kMáximoLadoImagen = 10000;
inline constexpr qint64 kMáximoBytesPdf = 50LL * 1024 * 1024;

// The store's name as option 900 gives it; "DOC" when the option is missing,
// "0", or not a plain identifier.
QString NombreAlmacénDocumentos();

// The qualified tables ("DOC.Imagenes", "DOC.Documentos") after making sure the
// store is reachable on the library's connection (attached, created, upgraded).
// Empty when it is not; `error` then says why.
QString TablaImagenes(QString* error = nullptr);
QString TablaDocumentos(QString* error = nullptr);

// The images folder of the session (created when missing); empty when there is none.
QString CarpetaImagenesSesión();

// The copy's path in the images folder: nombre + "_" + id + extensión. Empty when
// the name or the id could lead outside the folder (separators, "..", control
// characters) or there is no images folder.
QString RutaCopia(const QString& nombre, const QString& id, const QString& extensión);

// Decodes the bytes of a picture file (PNG, BMP, GIF, ICO, JPEG) within the limits
// above. False, with the reason for the user, when they are none or too large.
bool DecodificarImagen(const QByteArray& bytes, QImage& imagen, QString* motivo = nullptr);
// Whether the bytes are a PDF file within its limit; the reason when not.
bool EsDocumentoPdf(const QByteArray& bytes, QString* motivo = nullptr);

// Today's date "dd/MM/yyyy" and the present minute "hh:mm", as saves stamp rows.
QString FechaSello();
QString HoraSello();

// The stamp of a copy (its own ".sello" file beside it).
class cFileTime {
public:
    // The stamp's date and time as last read: day/month/year hour:minute:second,
    // numbers without leading zeros.
    QString Creation;
    // Stamps the copy with the row's date, time and version. False when the copy
    // is missing or the stamp cannot be written.
    bool AsignarFechaHora(const QString& archivo, const QString& NuevaFecha, const QString& NuevaHora,
                          const QString& versión = QString());
    // Reads the copy's stamp (or, without one, the file's modification time).
    bool LeerFechaHora(const QString& archivo);
    // True when the copy is unchanged since it was stamped and its stamp holds this
    // date and minute (seconds do not count) and, when given, this version.
    bool ValidarFechaHora(const QString& archivo, const QString& NuevaFecha, const QString& NuevaHora,
                          const QString& versión = QString());
};

// --- Pictures --------------------------------------------------------------------

// The picture of row `id` written to `copia` and stamped with the row's stamp
// (`fecha`, `hora`, `versión` as the caller read them). No row or a NULL picture:
// a null image and no file. Bytes that are not a picture are written but not
// stamped (the next show reads the row again). Errors give a null image silently.
QImage CargarImagenId(const QString& id, const QString& copia, const QString& fecha, const QString& hora,
                      const QString& versión = QString());

// Stores the bytes of the file `origen` as the picture of the existing row `id`
// (a new version, stamped now) and rewrites `copia`. False after a message.
bool GrabarImagenId(const QString& id, const QString& origen, const QString& copia);

// Where a picture belongs: the record's key, the form and the slot's name, and
// its position in a series (0 for a single picture).
struct RanuraImagen {
    QString idFiltro;
    QString formulario;
    QString nombre;
    int índice = 0;
};

// What a save wrote.
struct ImagenGrabada {
    bool hecho = false;
    QString id, fc, hora, versión;
    QString copia;   // the copy rewritten (empty when it could not be written)
    QString error;   // why it was not done
};

// Saves a picture in one transaction: inserts the slot's row when `id` is empty
// or "0" (or takes the row another workstation has just inserted for the same
// slot), writes bytes, FC, Hora and a new Versión; then rewrites the copy and
// stamps it. Nothing is written when anything of the transaction fails.
ImagenGrabada GrabarImagenRanura(const QString& id, const RanuraImagen& ranura, const QByteArray& bytes);

// The picture of a record for a print template: `descriptor` is form, picture
// name and index joined by "|". The path of a current copy (written from the
// row when missing or stale), or an empty text when there is no such picture.
QString CargarImagenFiltro(const QString& idFiltro, const QString& descriptor);

// --- Documents -------------------------------------------------------------------

// The document of row `id` written to `copia` and stamped; the copy's path, or
// an empty text (no row, NULL, an error after its message).
QString CargarDocumentoId(const QString& id, const QString& copia, const QString& fecha, const QString& hora,
                          const QString& versión = QString());

// Stores the bytes of `origen` as the document of row `id` (a new version,
// stamped now) and rewrites `copia`. False after a message.
bool GrabarDocumentoId(const QString& id, const QString& origen, const QString& copia);

// Saves a record's document in one transaction, as GrabarImagenRanura.
ImagenGrabada GrabarDocumentoRanura(const QString& id, const QString& idFiltro, const QString& nombreDocumento,
                                    const QByteArray& bytes);

}  // namespace telarin
