#pragma once
// The mark of the one opening that edits a document. A second opening of a
// document another opening edits finds the mark taken and opens it only to
// read, with a line saying who has it and since when. The mark is released
// when its opening closes; it never outlives a workstation that died:
//  - PostgreSQL: a session-level advisory lock keyed by the document's header
//    table and id, which the server drops with the holder's connection;
//  - SQLite: an open-file-description lock on one byte of a file beside the
//    database ("<database>.marcas"), keyed the same way, which the system drops
//    with the holder's process (or the holder's close of the file). The file
//    is made with the database file's own mode and group, so that whoever may
//    open the one may open the other; a marks file that cannot be opened opens
//    the document only to read, as a lock the server cannot be asked for does;
//    and a lock counts only while it is on the file that stands at the path
//    (Vigente);
//  - within one process, a document held by another opening of the process.
// The row of MarcasEdicion only tells who holds it (user, workstation, since
// when); a row whose lock is gone was left by a holder that died, and the next
// taker replaces it.
#include "plataforma/conexion.h"

#include <QDateTime>
#include <QString>
#include <memory>
#include <optional>

namespace baseria::editores {

struct TitularEdición {
    QString usuario;
    QString estación;
    QDateTime desde;
};

// "En edición por CAJERO en la estación X desde las 14:05: se abre sólo para consultar"
QString LíneaEnEdición(const TitularEdición& t);

// The name of this workstation in the marks: the machine's name unless set.
QString NombreEstación();
void FijarNombreEstación(const QString& nombre);

class MarcaEdición {
public:
    // Tries to take the mark of document `id` of header table `documento`,
    // on `c`. A document without an id (0) is always taken. The user's login
    // is the one the marks show.
    MarcaEdición(std::shared_ptr<plataforma::Conexión> c, QString documento, long long id, QString usuario);
    ~MarcaEdición();
    MarcaEdición(const MarcaEdición&) = delete;
    MarcaEdición& operator=(const MarcaEdición&) = delete;

    bool Tomada() const { return tomada_; }
    // Who holds it when it was not taken (nothing when its row cannot be read).
    const std::optional<TitularEdición>& Titular() const { return titular_; }
    // Why it was not taken when the lock could not be asked (a database
    // error); empty otherwise.
    const QString& Error() const { return error_; }
    // Releases it (also done by the destructor); nothing when not taken.
    void Soltar();
    // Whether the mark taken is still held. On SQLite the lock is on the marks
    // file as it was opened: once that file was deleted or replaced, the mark
    // is taken again on the file that now stands at the path; false when
    // another opening holds it there or the file cannot be opened (Error() then
    // says why, in the line of an opening that only reads).
    bool Vigente();

    const QString& Documento() const { return documento_; }
    long long IdDocumento() const { return id_; }

private:
    bool TomarBloqueo();
    // Opens the marks file and locks the document's byte on it: the descriptor,
    // or -1 when another opening holds it. Throws ErrorBaseDatos when the file
    // cannot be opened.
    int BloquearArchivo(const QString& ruta) const;
    void SoltarBloqueo();
    void LeerTitular();

    std::shared_ptr<plataforma::Conexión> c_;
    QString documento_;
    long long id_ = 0;
    QString usuario_;
    QString llaveProceso_;
    bool tomada_ = false;
    bool bloqueoServidor_ = false;
    int archivo_ = -1;
    std::optional<TitularEdición> titular_;
    QString error_;
};

// The line of an opening that did not take the mark: why it only reads.
QString LíneaSóloConsulta(const MarcaEdición& m);
// The line of an opening whose mark could not be asked, and why.
QString LíneaSinComprobar(const QString& motivo);

// The 63-bit key of a document's lock: its header table and id.
long long LlaveMarca(const QString& documento, long long id);

}  // namespace baseria::editores
