#pragma once
// The sales invoice by size and reference: the basic invoice whose lines carry
// a reference and a size beside the product, with the customer's currency and
// its exchange rate in the header and a grid of payment instalments
// (Facturas_Formas_Pagos) under the lines.
//
// Amounts and totals are the basic invoice's (the line's discount rate is typed
// in its own column). A product's price is the database's price for the
// customer's price list and the line's package, for company 0 (prices common to
// every company). Choosing a customer brings its currency and the currency's
// exchange rate; a currency without a rate leaves it at 0 and says so.
//
// The instalments are typed in their grid (number, amount, due date); the
// fourth column shows what is left of the net after each one. Command 6
// deletes the current instalment and is shown only while the instalment grid
// has the focus; an empty instalment grid that gets the focus adds its first
// row. Saving refuses instalments that do not add up to the net (none at all
// is fine). The lock reaches the instalment grid; leaving and discarding put
// the instalments back as they were. Registered as "SubFacturaTallaReferencia"
// (arguments: id, new flag, lock flag).
#include "baseria/ventas/sub_factura.h"

namespace baseria::ventas {

class SubFacturaTallaReferencia : public SubFactura {
public:
    explicit SubFacturaTallaReferencia(QWidget* padre = nullptr);
    ~SubFacturaTallaReferencia() override;
    static QString Modificar(const QString& id, const QString& nuevo, unsigned char bloquear);

    // The frame's opening, then the instalment grid and its lock.
    void Abrir(const QString& idRegistro, unsigned char nuevo, unsigned char bloquear);

    // Grid columns.
    enum Columna { ColReferencia, ColTalla, ColProducto, ColCantidad, ColPrecio, ColIva, ColDto, ColTotal, ColTotalIva, ColDescuento,
                   ColTasaIco, ColIco };
    // Header boxes after the basic invoice's first 23.
    enum Caja { kPedido = 23, kMoneda = 24, kTRM = 25 };

    // The instalment grid got the focus (adds the first row, shows command 6),
    // or another control did (hides command 6).
    void PagosEnfocados();
    void OtroEnfocado();
    // Inserts an instalment row and puts the cursor on it.
    void NuevoPago();
    // The sum of the instalments, exact.
    plataforma::Decimal TotalCuotas() const;

    telarin::GridEditable* MsPagos = nullptr;

protected:
    editores::ImportesLínea Importes(int fila) const override;
    void CambioColumna(int fila, int columna, const QString& datos) override;
    void CambioEncabezado(int índice, const plataforma::Valor& valor) override;
    bool OperaciónPropia(int índice) override;
    void RevisarAntesDeGrabar(plataforma::Conexión& c) override;
    void TrasRecalcular() override;

private:
    void LlenarPagos();
    void SaldosPagos();
    void BorrarPago();
    void MonedaCliente(const QString& moneda);

    QMetaObject::Connection foco_;  // the application's focus changes
};

}  // namespace baseria::ventas
