#pragma once
// The electronic supplier note editor: goods or amounts returned to a supplier,
// with per-line tax types, withholdings by concept and an after-tax discount.
// Header in NotasCrédito, lines in NotasCréditoDetalles (key IdNota),
// withholdings in RetencionesDocumentos (IdNotaP); the stored numbering is
// "NC" + the company as two digits + the number as eight digits. Besides what
// SubNotaElectrónica shares:
//  - a product's price is its list price in the note's company, kept without
//    VAT where prices include it, as a typed price is;
//  - choosing a supplier brings its address, telephone and contact;
//  - every renumbering (a change of company, or the return to the first one)
//    also writes the new code into the supplier's document box;
//  - the net to pay lowers the withholdings;
//  - a line's serials leave the stock (kind 4, from the line's warehouse);
//  - saving posts the note as document type 7.
// The header row exists before the editor opens: the editor creates no note.
// Registered as "SubNotasProveedores_Elect" (arguments: id, new flag, lock flag).
#include "baseria/notas/sub_nota_electronica.h"

namespace baseria::notas {

class SubNotasProveedores_Elect : public SubNotaElectrónica {
public:
    enum Caja : int {
        kCódigo = 0, kFecha = 1, kDocumentoProveedor = 2, kProveedor = 3, kNit = 4, kDirección = 5, kTeléfono = 6,
        kContacto = 7, kFacturarIva = 8, kSubTotalBruto = 9, kDescuentoÍtems = 10, kElaborado = 11, kNumeración = 12,
        kEmpresa = 13, kImpuestos = 14, kDescuento = 15, kPucDébito = 16, kCompra = 17, kMoneda = 18, kTrm = 19,
        kBaseImpuestos = 20, kObservación = 21, kTotalRetenciones = 22
    };

    explicit SubNotasProveedores_Elect(QWidget* padre = nullptr);
    static QString Modificar(const QString& id, const QString& nuevo, unsigned char bloquear);

protected:
    void ParteElegida(long long id) override;
    void CambioEncabezado(int índice, const plataforma::Valor& valor) override;
    void EscribirExtras(plataforma::Conexión& c) override;
};

editores::DescripciónEditor DescripciónNotasProveedoresElectrónicas();

}  // namespace baseria::notas
