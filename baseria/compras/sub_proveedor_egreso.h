#pragma once
// The supplier of one payment-voucher line (EgresosDetalles): two look-ups of
// the contacts, by name and by identity document, both bound to the line's
// IdProveedor and kept in step. Saving writes the contact held by the name box
// (no contact: none, NULL) and answers the line key; leaving writes nothing
// and answers "0". A save the database refuses keeps the dialog open with the
// message. Registered as "SubProveedorEgreso" (argument: the line's Número).
#include "baseria/formularios/sub_formulario.h"
#include "plataforma/valor.h"

namespace baseria::compras {

class SubProveedorEgreso : public SubFormulario {
public:
    explicit SubProveedorEgreso(QWidget* padre = nullptr);
    static QString Modificar(const QString& idRegistro);

    // Loads the line and lays the dialog out (the modal loop apart).
    void Iniciar(const QString& idRegistro);
    // 0 leaves, 1 saves; any other closes.
    void Operación(int índice) override;
    const QString& Resultado() const { return resultado_; }
    bool Cerrada() const { return cerrada_; }

protected:
    void reject() override;

private:
    void CambioCaja(int índice, const plataforma::Valor& valor);
    void Cerrar();
    QString clave_ = QStringLiteral("0");
    QString resultado_ = QStringLiteral("0");
    bool cerrada_ = false;
};

}  // namespace baseria::compras
