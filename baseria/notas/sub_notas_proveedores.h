#pragma once
// The supplier note editor: a note that takes goods back to a supplier and
// lowers what is owed for a purchase. Header in NotasCrédito, lines in
// NotasCréditoDetalles (key IdNota); the stored numbering is "NC" + the company
// as two digits + the number as eight digits. Besides what SubNota shares:
//  - the purchase box (column IdFactura) holds the IdCompra of the purchase
//    the note is taken from, listed by the supplier's invoice number;
//  - choosing a supplier brings its address, telephone and contact, and its
//    withholding switch and concept only where the company withholds on
//    purchases;
//  - a product's price is its cost;
//  - every renumbering (a change of company, or the return to the first one)
//    also writes the new code into the supplier's document box;
//  - saving posts the note as document type 7.
// The header row exists before the editor opens: the editor creates no note.
// Registered as "SubNotasProveedores" (arguments: id, new flag, lock flag).
#include "baseria/notas/sub_nota.h"

namespace baseria::notas {

class SubNotasProveedores : public SubNota {
public:
    enum CajaProveedor : int { kDocumentoProveedor = 2, kPucDébito = 16, kCompra = 17 };

    explicit SubNotasProveedores(QWidget* padre = nullptr);
    static QString Modificar(const QString& id, const QString& nuevo, unsigned char bloquear);

protected:
    void ParteElegida(const QStringList& campos) override;
    void CambioEncabezado(int índice, const plataforma::Valor& valor) override;
    void TrasAbrir() override;
    void EscribirTotales(plataforma::Conexión& c) override;

private:
    void FiltrarCompras();
};

editores::DescripciónEditor DescripciónNotasProveedores();

}  // namespace baseria::notas
