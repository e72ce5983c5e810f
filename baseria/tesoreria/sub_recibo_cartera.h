#pragma once
// The portfolio receipt editor, on the document editor frame: a cash receipt
// whose lines pay loan instalments, each split into capital, interest and
// arrears interest as stored. The window totals the lines (in figures and in
// words) and edits the header only: the lines are read-only, nothing is posted
// and leaving never removes the receipt. The code can be retyped over its label
// (a double click) where the workstation allows it; choosing an account puts
// its current balance in the receipt. Registered as "SubReciboCartera"
// (arguments: id, new flag, lock flag; a locked receipt writes nothing).
#include "baseria/editores/marco_documento.h"

namespace baseria::tesoreria {

class SubReciboCartera : public editores::MarcoDocumento {
public:
    explicit SubReciboCartera(QWidget* padre = nullptr);
    static QString Modificar(const QString& id, const QString& nuevo, unsigned char bloquear);
    // Loads the receipt as Modificar does, without the modal loop.
    void Cargar(const QString& id, unsigned char bloquear);
    // Shows the code box over the code label to retype it, where the
    // workstation allows retyping codes and the receipt is not locked.
    void EditarCódigo();

    enum Caja {
        kCódigo, kFecha, kCliente, kNit, kTeléfonos, kFormaPago, kCuenta, kRecibe, kObservación, kSaldo, kNumeración,
        kNúmeroPago
    };

protected:
    editores::ImportesLínea Importes(int fila) const override;
    void CambioEncabezado(int índice, const plataforma::Valor& valor) override;
};

}  // namespace baseria::tesoreria
