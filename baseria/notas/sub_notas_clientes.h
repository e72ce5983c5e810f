#pragma once
// The customer note editor: a note that takes goods back from a customer
// against one of the customer's invoices. Header in NotasDebito, lines in
// NotasDebitoDetalles (key IdNota); the stored numbering is "ND" + the company
// as two digits + the number as eight digits. Besides what SubNota shares:
//  - the invoice box lists only the chosen customer's invoices of the note's
//    company, and choosing a customer empties it;
//  - choosing a customer brings its withholding switch and concept (without
//    withholding, the VAT withholding goes to 0) and its salesperson;
//  - a chosen product's account follows the note concept: the product's
//    returns account for concept 0, its sales account for 1, none otherwise;
//  - a double click on the code shows the code box over it; a typed code
//    (where the workstation may change codes, and not already used in the
//    company) also becomes the number of the stored numbering;
//  - saving posts the note as document type 8.
// The header row exists before the editor opens: the editor creates no note.
// Registered as "SubNotasClientes" (arguments: id, new flag, lock flag).
#include "baseria/notas/sub_nota.h"

namespace baseria::notas {

class SubNotasClientes : public SubNota {
public:
    enum CajaCliente : int { kFactura = 2, kObservación = 16, kPucCrédito = 17, kConcepto = 18 };

    explicit SubNotasClientes(QWidget* padre = nullptr);
    static QString Modificar(const QString& id, const QString& nuevo, unsigned char bloquear);
    // Shows the code box over the code label (its double click), where the
    // workstation allows retyping codes and the note is not locked.
    void EditarCódigo();

protected:
    void ParteElegida(const QStringList& campos) override;
    void ProductoElegido(const QStringList& campos) override;
    void TrasAbrir() override;
    void CambioEncabezado(int índice, const plataforma::Valor& valor) override;
    void EscribirTotales(plataforma::Conexión& c) override;

private:
    void FiltrarFacturas();
};

editores::DescripciónEditor DescripciónNotasClientes();

}  // namespace baseria::notas
