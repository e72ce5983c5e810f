#pragma once
// The journal entry editor: one header of AsientosContables with its lines in
// AsientosContablesDetalles. Nuevo creates a manual entry with the next code of
// its company and document type; Modificar edits an entry; SoloLectura shows one
// read-only. Lines are written as they are edited; saving writes the header and
// requires the stored lines to balance exactly, with no negative amount.
//
// Leaving asks whether to save only when this opening changed something.
// Leaving a new entry without saving deletes it with its lines. Leaving an
// existing entry without saving undoes this opening's own writes and nothing
// else: for every line it wrote the editor remembers the line as stored before
// its first write (none for a line it inserted) and as it last wrote it (none
// for a line it deleted); under a lock of the entry's header, a line still
// stored as this editor last wrote it goes back to its image before, and a line
// another workstation changed afterwards stays as that workstation left it, and
// the user is told. An entry this opening wrote to must balance after the
// leave: otherwise nothing is undone, the user is told which lines and amounts
// are out of balance, and the editor stays open. An opening that wrote nothing
// leaves the entry as it is. An entry dated in a closed month opens to read
// with the month's line; its save and "post again" are refused with that line.
#include "baseria/editores/diario_edicion.h"
#include "baseria/editores/marca_edicion.h"
#include "baseria/formularios/sub_formulario.h"

#include "plataforma/registros.h"

#include <QString>
#include <QStringList>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class QKeyEvent;
class QLabel;

namespace plataforma {
class Conexión;
}

namespace telarin {
class GridEditable;
}

namespace baseria {

class SubAsientosContables_Modificar : public SubFormulario {
public:
    explicit SubAsientosContables_Modificar(QWidget* padre = nullptr);

    // The new entry's id, or "0" when the user left without saving.
    static QString Nuevo(const QString& idEmpresa, const QString& idTipoDocumento);
    // The entry's id after saving, "0" after leaving without saving.
    static QString Modificar(const QString& idAsiento);
    static QString SoloLectura(const QString& idAsiento);

    // The steps of the three openings without the modal loop (tests drive the
    // form and read Resultado()). AbrirNuevo answers false when no code could be
    // taken (the message was shown).
    bool AbrirNuevo(const QString& idEmpresa, const QString& idTipoDocumento);
    void AbrirModificar(const QString& idAsiento);
    void AbrirSoloLectura(const QString& idAsiento);

    // Title bar: 0 leave, 1 save, 2 new line, 3 delete the current line,
    // 4 post the source document again.
    void Operación(int índice) override;
    // The grid's request for a new line.
    void NuevaLínea();
    // Deletes the grid's current line (after the grid's question).
    void BorrarLínea();

    QString Resultado() const { return idAsiento_; }
    bool Cerrada() const { return cerrada_; }
    telarin::GridEditable* MS = nullptr;
    std::vector<telarin::TextBox*> TxtTotales;
    QLabel* LblCódigo = nullptr;
    // Who else edits the entry: it then opens only to read.
    QLabel* LblEnEdición = nullptr;
    bool SoloLecturaPorEdición() const { return !enEdición_.isEmpty(); }

    // Closing the window (and Escape outside the grid) leaves as the title
    // bar's "Salir" does.
    void reject() override;

protected:
    // Escape in a cell of the grid stays in the grid.
    void keyPressEvent(QKeyEvent* e) override;

private:
    // One line as stored: its fields in the order of camposLíneas_.
    using Imagen = plataforma::Valores;

    void LLenarDetalles();
    void Totalizar();
    void BloquearCampos();
    void Grabar();
    void Salir();
    void Regenerar();
    void Cerrar();
    void RecordarApertura();
    bool DeshacerEscrituras();
    // Takes the entry's edit mark (undoing first what a dead opening left)
    // and starts this opening's journal; the grid tells it of its writes.
    void TomarMarca();
    // Why the entry cannot be changed (its month is closed); empty when it can.
    QString Retenido();
    // Shows why and answers true when the entry's month is closed.
    bool RechazarSiRetenido();

    // The grid's pending edit of its current row, written at once (its
    // journal row in the same transaction); false (message shown) when it was
    // refused.
    bool EscribirFila();
    bool CambióAlgo();

    const QStringList& CamposLíneas();
    std::map<long long, Imagen> LeerLíneas(plataforma::Conexión& c);
    Imagen ImagenRegistro(const plataforma::Registros& r, const plataforma::FilaRegistros& f);
    // Locks the entry's header until the connection's transaction ends; false
    // when the header is no longer there.
    bool BloquearAsiento(plataforma::Conexión& c);

    QStringList camposLíneas_;
    // The lines as the opening read them, to tell the user when another
    // workstation changed the entry meanwhile.
    std::map<long long, Imagen> abiertas_;
    bool abiertasLeídas_ = false;
    // This opening's journal and its mark (baseria/editores).
    editores::DiarioEdición diario_;
    std::unique_ptr<editores::MarcaEdición> marca_;
    QString enEdición_;
    // The closed month's line, when the opening found the entry's month closed.
    QString retenido_;
    // The header's boxes as the opening filled them.
    QStringList encabezadoAntes_;
    QString idAsiento_ = QStringLiteral("0");
    unsigned char nuevo_ = 0;
    bool cerrada_ = false;
};

// The next six-digit code of the entries of a company and document type ("000001"
// for the first), taken and written with its new header row under a lock, so
// that two workstations never take the same code. Answers the new entry's id, or
// an empty text after showing why none was created (all 999999 codes used, or
// the database refused).
QString CrearAsientoManual(const QString& idEmpresa, const QString& idTipoDocumento, const QString& idUsuario);

}  // namespace baseria
