#pragma once
// The journal of an opening's own writes, kept in the database (DiarioEdicion)
// beside the opening's edit mark (marca_edicion.h), so that a discard puts the
// document back as its last save left it, and so does the next opening of a
// document whose editor died before leaving.
//
// Every row the opening writes at once (a line, a withholding row, the
// header's row that a line's write changes) gets one journal row, written in
// the same transaction as the write: the row as stored before the opening's
// first write (none for its own insert), whether the opening deleted it, and
// the row's version (VersionFila) after the opening's last write. A row that
// comes back to what it was before leaves the journal.
//
// A saved document's figures stand apart for every other reader from before
// the journal's first write until it ends (basedatos/documentos/
// valor_grabado.h): taken by the first write (AntesDeFila, Antes) in its
// transaction, let go by Olvidar and Deshacer.
//
// Undoing goes newest first. A row is the opening's own while its version is
// still the one its last write left: then it goes back to what it was (its own
// insert is deleted, its own delete inserted again). A row another writer
// wrote since (an editor cannot, while the mark is held; the till's
// procedures, a wizard or any statement can) stays as that writer left it, and
// so does a row another writer wrote between two of the opening's writes: the
// version tells, never a comparison of values.
#include "plataforma/conexion.h"

#include <QString>
#include <QStringList>
#include <map>
#include <optional>
#include <vector>

namespace baseria::editores {

// A row as read: its columns and values in the table's order.
struct ImagenFila {
    QStringList campos;
    plataforma::Valores valores;
    int Índice(const QString& nombre) const;
    const plataforma::Valor* Campo(const QString& nombre) const;
};

// A table whose rows of the document the journal follows: those `condición`
// picks, each "?" bound to `valores`; `clave` its primary key; `versionada`:
// its rows carry VersionFila; `entera`: its rows are few (the header's one)
// and are read whole at every look, so that a row whose version moved needs
// no second read.
struct TablaDiario {
    QString tabla;
    QString condición;
    plataforma::Valores valores;
    QStringList clave;
    bool versionada = false;
    bool entera = false;
};

// Rows read by their journal key (table and key values).
using FilasDiario = std::map<QString, ImagenFila>;

// A followed table as a write found it: in a versioned table each row's key
// and version (a row another statement updated has another version), else
// every row whole; a versioned table read whole has both.
struct FotoTabla {
    struct Versión {
        plataforma::Valores clave;
        std::optional<long long> versión;
    };
    std::map<QString, Versión> versiones;
    FilasDiario filas;
};

class DiarioEdición {
public:
    // Starts the journal of an opening of document `id` of `documento`, whose
    // key column is `claveDocumento`. Its header row is followed on every write.
    void Empezar(const QString& documento, const QString& claveDocumento, long long id);
    bool Vacío() const { return filas_.empty(); }
    const QString& Documento() const { return documento_; }
    long long IdDocumento() const { return id_; }

    // One row's write: called before and after its statement, both inside the
    // write's transaction. `conEncabezado` false: the header's row is left to a
    // write around it that follows it (Antes/Después).
    void AntesDeFila(plataforma::Conexión& c, const QString& tabla, const QStringList& columnasClave,
                     const plataforma::Valores& clave, bool conEncabezado = true);
    void TrasFila(plataforma::Conexión& c, const QString& tabla, const QStringList& columnasClave,
                  const plataforma::Valores& clave);

    // A row this opening inserted by its own statement, in the insert's transaction.
    void TrasInsertar(plataforma::Conexión& c, const QString& tabla, const QStringList& columnasClave,
                      const plataforma::Valores& clave);

    // A write whose rows are not known beforehand: the followed tables (and the
    // header's row) taken before it (Antes) and after it (Después), in its
    // transaction. A versioned table is taken by its rows' keys and versions
    // alone, and only the rows the write inserted, updated or deleted are read
    // whole: the ones before from the images the journal keeps of the rows as
    // last read (read again only where the version moved since), the ones
    // after once the write is done. So a write costs the rows it touched, not
    // the document's size.
    std::vector<FotoTabla> Antes(plataforma::Conexión& c, const std::vector<TablaDiario>& tablas);
    std::vector<FotoTabla> Después(plataforma::Conexión& c, const std::vector<TablaDiario>& tablas) const;
    void Anotar(plataforma::Conexión& c, const std::vector<TablaDiario>& tablas, const std::vector<FotoTabla>& antes,
                const std::vector<FotoTabla>& después);

    // The save made the document as it stands the one to keep: the journal is
    // emptied, in the save's transaction.
    void Olvidar(plataforma::Conexión& c);
    // Forgets what the opening knew, once its journal was undone.
    void Vaciar() {
        filas_.clear();
        previas_.clear();
        imágenes_.clear();
    }

    struct Deshecho {
        int deshechas = 0;    // rows put back
        bool ajenas = false;  // a row another writer wrote was kept
        // Those rows: their table and key.
        std::vector<std::pair<QString, plataforma::Valores>> conservadas;
        // The rows put back (updated, inserted again or deleted): table and key.
        std::vector<std::pair<QString, plataforma::Valores>> devueltas;
    };
    // Undoes the document's journal, newest first, and empties it: this
    // opening's, or the one a dead opening left; the saved figures taken for
    // it are let go. In the caller's transaction, under the lock of the
    // document's header.
    static Deshecho Deshacer(plataforma::Conexión& c, const QString& documento, long long id);
    // Whether the document has a journal (a dead opening's, when no live one holds it).
    static bool HayDiario(plataforma::Conexión& c, const QString& documento, long long id);

    // The journal key of a row.
    static QString Llave(const QString& tabla, const plataforma::Valores& clave);

private:
    struct Entrada {
        long long idDiario = 0;
        std::optional<ImagenFila> antes;
        std::optional<long long> versión;
        bool borrada = false;
        bool ajena = false;
    };
    void Registrar(plataforma::Conexión& c, const QString& tabla, const QStringList& columnasClave,
                   const plataforma::Valores& clave, const std::optional<ImagenFila>& antes,
                   const std::optional<ImagenFila>& después);
    std::optional<ImagenFila> LeerEncabezado(plataforma::Conexión& c) const;
    // The saved figures stand apart before the opening's first write.
    void TomarGrabado(plataforma::Conexión& c);
    // Whether they are taken, asked in the trip of a write's first reads: the
    // statement to add to them (none for a kind that keeps none), and, from
    // its answer, the take when they are not.
    std::optional<plataforma::Sentencia> PreguntaGrabado() const;
    void TomarSiFalta(plataforma::Conexión& c, const plataforma::Registros& respuesta);

    QString documento_;
    QString claveDocumento_;
    long long id_ = 0;
    std::map<QString, Entrada> filas_;
    std::map<QString, std::optional<ImagenFila>> previas_;  // read before a row's write
    std::optional<ImagenFila> encabezadoPrevio_;
    // The rows of the versioned tables as last read, by journal key: a row
    // whose version has not moved since is still this image.
    struct ImagenGuardada {
        std::optional<long long> versión;
        ImagenFila fila;
    };
    std::map<QString, ImagenGuardada> imágenes_;
    // `índiceVersión`: where the row's version stands, when the caller knows (-2: look it up).
    void Guardar(const QString& llave, ImagenFila fila, int índiceVersión = -2);
    // `pregunta`: a statement sent in the same trip, its answer in `respuesta`.
    std::vector<FotoTabla> Fotografiar(plataforma::Conexión& c, const std::vector<TablaDiario>& tablas,
                                       const std::optional<plataforma::Sentencia>& pregunta = std::nullopt,
                                       std::optional<plataforma::Registros>* respuesta = nullptr) const;
    static FotoTabla Foto(const TablaDiario& t, const plataforma::Registros& r);
    // A journal row to write: its statement, and for a new entry its key (the
    // entry takes the new row's id).
    struct Escritura {
        plataforma::Sentencia sentencia;
        QString nueva;
    };
    // What Registrar writes, the entry updated; nothing when there is nothing to write.
    std::optional<Escritura> Anotación(const QString& tabla, const QStringList& columnasClave,
                                       const plataforma::Valores& clave, const std::optional<ImagenFila>& antes,
                                       const std::optional<ImagenFila>& después);
    // The journal rows, in order, in one trip to a server.
    void Escribir(plataforma::Conexión& c, const std::vector<Escritura>& escrituras);
};

// A row by its key; nothing when it is not there.
std::optional<ImagenFila> LeerFilaDiario(plataforma::Conexión& c, const QString& tabla, const QStringList& columnasClave,
                                         const plataforma::Valores& clave);

// The same stored row: every column but the version holds the same value
// (numbers equal however the engine gives them back). Both from one table.
bool MismaFila(const ImagenFila& a, const ImagenFila& b);

// The sweep behind basedatos::BarrerEdicionesMuertas, installed when this
// library loads: every document with a journal whose edit mark can be taken
// (no live opening holds it, of any workstation or of this process) is put
// back, each in a transaction of its own under the lock of its header row: its
// journal undone, and when a row another writer wrote since was kept, its
// stored totals counted again by the rule registered for its header table and
// its entry, when it has one, posted again (as the next opening of the
// document would). Answers how many documents were put back; one that fails
// stays for the next sweep.
int BarrerDiariosMuertos(plataforma::Conexión& c);

// The same for one document, whose edit mark the caller has just taken (so no
// live opening holds it): its journal, left by an opening that died, is put
// back as the sweep puts it back. Nothing when it has no journal.
bool DevolverDiarioConMarca(plataforma::Conexión& c, const QString& encabezado, long long id);

// How a document whose stored totals another writer's rows moved counts them
// again, by the rule it was saved with (the purchases); by header table.
using RecuentoGuardado = void (*)(plataforma::Conexión& c, long long id);
void RegistrarRecuentoGuardado(const QString& encabezado, RecuentoGuardado recuento);

}  // namespace baseria::editores
