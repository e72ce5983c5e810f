#pragma once
// The instalments of a sales invoice (Facturas_Formas_Pagos): their number, due
// date, remark and amount, each row inserted at once and edited in place,
// with the invoice's total, the sum of the instalments and what is left
// ("Resta", negative when they exceed the total). Nothing forces the
// instalments to add up to the total. Button 0 writes the pending edits and
// closes, 1 adds an instalment numbered after the last, 2 deletes the current
// one after the grid's confirmation. A locked invoice's instalments are only
// shown. Registered as "SubPagoFacturasCuotas" (arguments: invoice id,
// invoice total, lock flag).
#include "baseria/formularios/sub_formulario.h"
#include "plataforma/decimal.h"

namespace telarin {
class GridEditable;
}

namespace baseria::ventas {

class SubPagoFacturasCuotas : public SubFormulario {
public:
    explicit SubPagoFacturasCuotas(QWidget* padre = nullptr);
    static void Modificar(const QString& idFactura, const QString& totalFactura, unsigned char bloquear = 0);

    // The opening's steps without the modal loop (tests drive the form).
    void Abrir(const QString& idFactura, const QString& totalFactura, unsigned char bloquear = 0);
    void Operación(int índice) override;
    void reject() override;
    bool Cerrada() const { return cerrada_; }

    // Total Factura, Total Cuotas, Resta, exact.
    plataforma::Decimal TotalFactura() const { return total_; }
    plataforma::Decimal TotalCuotas() const { return cuotas_; }

    telarin::GridEditable* MS = nullptr;

private:
    void NuevaCuota();
    void Totales();
    void Cerrar();

    QString idFactura_;
    plataforma::Decimal total_;
    plataforma::Decimal cuotas_;
    bool bloqueado_ = false;
    bool cerrada_ = false;
};

}  // namespace baseria::ventas
