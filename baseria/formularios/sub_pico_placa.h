#pragma once
// One day of the traffic restriction by licence-plate digit, a row of PicoPlaca.
// A new day's row is inserted when the window opens and removed again when the
// user leaves without saving.
#include "baseria/formularios/sub_formulario.h"

namespace baseria {

class SubPicoPlaca : public SubFormulario {
public:
    explicit SubPicoPlaca(QWidget* padre = nullptr);

    // A new day: the id of its row, or "0" when the user left without saving or
    // the row could not be inserted (then the database's message is shown and no
    // window opens).
    QString Nuevo();
    // Edits the day of that id.
    void Modificar(const QString& id);

    // Button 0 leaves (a new row is deleted), button 1 saves; any other closes.
    void Operación(int índice) override;
    const QString& Id() const { return id_; }

private:
    QString id_ = QStringLiteral("0");
    unsigned char nuevo_ = 0;
};

}  // namespace baseria
