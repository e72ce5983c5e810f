#pragma once
// The journal entry editor: one header of AsientosContables with its lines in
// AsientosContablesDetalles. Nuevo creates a manual entry with the next code of
// its company and document type; Modificar edits an entry; SoloLectura shows one
// read-only. Lines are written by the grid as they are edited; saving writes the
// header and requires the stored lines to balance exactly, with no negative
// amount. Leaving a new entry without saving deletes it with its lines; leaving
// an existing entry without saving puts back the lines it had when it opened,
// under a lock of the entry, when only this editor changed them: lines another
// workstation changed meanwhile (or an entry it posted again) are left as they
// are, and the user is told. A refused save keeps the editor open.
#include "baseria/formularios/sub_formulario.h"

#include "plataforma/valor.h"

#include <QString>
#include <QStringList>
#include <set>
#include <vector>

class QLabel;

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

    QString Resultado() const { return idAsiento_; }
    bool Cerrada() const { return cerrada_; }
    telarin::GridEditable* MS = nullptr;
    std::vector<telarin::TextBox*> TxtTotales;
    QLabel* LblCódigo = nullptr;

private:
    void LLenarDetalles();
    void Totalizar();
    void BloquearCampos();
    void Grabar();
    void Salir();
    void Regenerar();
    void Cerrar();
    void RecordarLíneas();
    bool RestaurarLíneas();

    // The entry's lines as they were stored when it was opened (field names and
    // one list of values per line), put back by "Salir sin grabar".
    QStringList camposLíneas_;
    std::vector<plataforma::Valores> líneasAntes_;
    bool líneasLeídas_ = false;
    // The lines (IdDetalle) this editor inserted, edited or deleted since the opening.
    std::set<long long> escritas_;
    void AnotarFila(int fila);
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
