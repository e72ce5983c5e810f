#pragma once
// A furniture shop's deal, from the quote to the sale, on the document editor
// frame with five pages: the customer and the quote; the deal's details, which
// are the lines of its sales invoice; the approval with the initial payment;
// the work order (a production note on each line); and the design drawing as a
// stored PDF document.
//
// The first move away from the first page of a new deal creates its sales
// invoice as an unnumbered draft (charging VAT as the quote does) and copies the
// quote's lines into it with the quote's discount; the invoice takes its legal
// number only when the deal is saved. Leaving a new deal deletes the draft, its
// lines and the deal in one transaction; once the initial payment's cash receipt
// exists, the deal can only be saved. A line's amounts: gross = price ×
// quantity, discount = gross × its fraction, VAT = rate × (gross − discount)
// when the invoice charges VAT, "TOTAL" = gross + VAT; the deal's net is the sum
// of the totals less the discounts (what the invoice is worth), the balance the
// net less the initial payment. Registered as "SubNegocioCarpinteria"
// (arguments: id, new flag, lock flag).
#include "baseria/editores/marco_documento.h"

class QPushButton;
class QToolButton;

namespace telarin {
class ItemArchivo;
}

namespace baseria::negocios {

class SubNegocioCarpinteria : public editores::MarcoDocumento {
public:
    explicit SubNegocioCarpinteria(QWidget* padre = nullptr);
    static QString Modificar(const QString& id, const QString& nuevo, unsigned char bloquear);
    void Abrir(const QString& idRegistro, unsigned char nuevo, unsigned char bloquear);

    enum Caja { kCódigo, kFecha, kFechaEntrega, kCliente, kNit, kDirección, kTeléfono, kCotización, kObservación, kAsesor,
                kFactura, kNumeración, kEmpresa, kObservaciónAprobación, kAdelanto };
    enum Total { NetoCotización, Total, Descuento, Neto, SubTotalAprobación, DescuentoAprobación, NetoAprobación, Saldo };
    enum Página { PáginaCliente, PáginaDetalles, PáginaAprobación, PáginaOrden, PáginaDiseño };

    // The initial payment as a cash receipt for the deal's invoice; once per deal.
    void CrearReciboCaja();
    // The production note of the current work-order line.
    void NotaProducción();
    void NuevoCliente();
    // The id of the invoice created in this opening; 0 before.
    long long FacturaCreada() const { return facturaCreada_; }

    std::vector<telarin::TextBox*> TxtCot;  // quote date, total, discount
    std::vector<telarin::TextBox*> TxtFac;  // invoice date, net, paid
    telarin::GridEditable* MsOtros = nullptr;
    telarin::BarrT* BtrOtros = nullptr;
    telarin::ItemArchivo* Pdf = nullptr;
    QToolButton* Cmd0 = nullptr;   // new customer
    QPushButton* Cmd1 = nullptr;   // initial payment

protected:
    editores::ImportesLínea Importes(int fila) const override;
    void AjustarTotales(std::vector<plataforma::Decimal>& t) const override;
    void CambioColumna(int fila, int columna, const QString& datos) override;
    void CambioEncabezado(int índice, const plataforma::Valor& valor) override;
    void CambioPágina(int índice) override;
    long long IdLíneas() const override;
    bool PuedeSalir() override;
    Confirmación ConfirmarGrabar() override;
    void EscribirExtras(plataforma::Conexión& c) override;
    void BorrarExtras(plataforma::Conexión& c) override;

private:
    void CrearFactura();
    // Numbers the draft invoice of this opening; true when it took its number now.
    bool NumerarFacturaCreada(plataforma::Conexión& c);
    void LlenarCotización();
    void LlenarFactura();
    long long IdPagoGuardado() const;

    bool nuevo_ = false;
    bool abriendo_ = false;
    long long facturaCreada_ = 0;
    bool aplicarIva_ = false;
    bool sinLíneasAjenas_ = false;
    plataforma::Decimal totalCotización_, descuentoCotización_;
};

}  // namespace baseria::negocios
