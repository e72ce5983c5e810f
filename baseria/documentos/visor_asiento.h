#pragma once
// The window that shows a journal entry read-only: its header (code, kind of
// document, dates, third party, the document it was posted from) and its lines
// in the browse grid (account, account name, third party, debit, credit) with
// the debit and credit totals under them. "Exportar" writes the lines as they
// show, totals last, through the export wizard. Nothing in it can be edited.
// InstalarVisorAsiento makes it the window that "Ver asiento contable" opens.
#include "baseria/formularios/sub_formulario.h"

#include <QString>

class QLabel;

namespace telarin {
class SuperGrid;
}

namespace baseria {

class VisorAsientoContable : public SubFormulario {
public:
    explicit VisorAsientoContable(QWidget* padre = nullptr);

    // Shows entry `idAsiento` modally.
    static void Mostrar(const QString& idAsiento);
    // Reads the entry into the window without showing it; false (after saying
    // why) when it is not there or cannot be read.
    bool Cargar(const QString& idAsiento);

    // Title bar: 0 leave, 1 export.
    void Operación(int índice) override;
    void Exportar();

    telarin::SuperGrid* MS = nullptr;
    QLabel* LblCódigo = nullptr;
    QLabel* LblDocumento = nullptr;
    QLabel* LblFechas = nullptr;
    QLabel* LblTercero = nullptr;
    QLabel* LblObservación = nullptr;
    QString IdAsiento() const { return idAsiento_; }

private:
    QString idAsiento_;
};

// Installs the window as the entry viewer of the business library.
void InstalarVisorAsiento();

}  // namespace baseria
