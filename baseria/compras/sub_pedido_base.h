#pragma once
// What the two purchase-order editors share, on the document editor frame: the
// order header (Pedidos) with the supplier's data and its withholding concept,
// the "PD" numbering per company drawn again when the order moves to another
// company (and restored exactly when it moves back), the totals shown but never
// stored, and Escape that never leaves. Orders are never posted.
#include "baseria/editores/marco_documento.h"
#include "plataforma/decimal.h"
#include "plataforma/decimal_fino.h"

class QKeyEvent;
class QLineEdit;

namespace baseria::compras {

// Header boxes of the order editors, by index.
enum CajaPedido : int {
    kPedCódigo, kPedFecha, kPedAsentada, kPedVence, kPedFactura, kPedProveedor, kPedNit, kPedDirección, kPedTeléfono,
    kPedVendedor, kPedDíasPago, kPedFacturarIva, kPedIvaIncluido, kPedAplicaRetención, kPedTipoRetención, kPedDescuento,
    kPedReteIva, kPedAutoriza, kPedRetención, kPedBaseRetención, kPedDescuentoAntesIva, kPedValorDescuento,
    kPedNumeración, kPedEmpresa
};

struct OpcionesPedido {
    QString editor;       // the variation's and the registry's name
    bool empaque = true;  // the editor by package (line discounts, packages, typed codes)
};

editores::DescripciónEditor DescripciónPedido(const OpcionesPedido& o);

class EditorPedido : public editores::MarcoDocumento {
public:
    explicit EditorPedido(const OpcionesPedido& o, QWidget* padre = nullptr);
    void Abrir(const QString& idRegistro, unsigned char nuevo, unsigned char bloquear);

    // The typed-code box of the editor by package; nullptr in the other one.
    QLineEdit* TxtComando = nullptr;

protected:
    void CambioEncabezado(int índice, const plataforma::Valor& valor) override;
    std::vector<std::pair<QString, plataforma::Valor>> CamposLíneaNueva() const override;
    void RevisarAntesDeGrabar(plataforma::Conexión& c) override;
    void keyPressEvent(QKeyEvent* e) override;

    // A header box as a number (0 when empty or no number).
    plataforma::Decimal Caja(int índice) const;
    // A rate box (the withholding's) with its places beyond four.
    plataforma::DecimalFino TasaCaja(int índice) const;
    bool FacturaIva() const { return Caja(kPedFacturarIva) == plataforma::Decimal(1); }
    bool IvaIncluido() const { return Caja(kPedIvaIncluido) == plataforma::Decimal(1); }
    // A line's stored field as a number (0 when empty).
    plataforma::Decimal Número(int fila, const char* campo) const;
    // Writes the current row, reloads the grid and puts the cursor back on it.
    void Refrescar(int fila, int columna);

private:
    void InformaciónProveedor(const QString& proveedor);
    void ConceptoRetención(const QString& concepto);
    QString códigoMostrado_;
};

// A decimal from a text typed or read with either decimal mark; 0 when none.
plataforma::Decimal DecimalPedido(const QString& texto);

}  // namespace baseria::compras
