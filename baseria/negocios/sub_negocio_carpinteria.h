#pragma once
// A furniture shop's deal, from the quote to the sale, on the document editor
// frame with five pages: the customer and the quote; the deal's details, which
// are the lines of its sales invoice; the approval with the initial payment;
// the work order (a production note on each line); and the design drawing as a
// stored PDF document.
//
// The first move away from the first page of a new deal creates its sales
// invoice as an unnumbered draft (SwBorrador 1: it owes nothing, moves no stock
// and no receipt may pay it; charging VAT as the quote does) and copies the
// quote's lines into it with the quote's discount. The deal's save keeps the
// invoice, numbers it and posts it, and writes and posts the initial payment's
// cash receipt ("Crear pago inicial" only asks for it), all in one
// transaction: a refused save leaves nothing of them, and leaving a new deal
// deletes the draft, its lines and the deal in one transaction.
//
// The deal's lines are its invoice's, and follow its rules: when a closed
// month, a closed cash day, a receipt or a note holds the invoice, they open
// read-only with the line saying why (the deal's notes and stages stay
// editable), and a save finds them changed since the opening while something
// holds the invoice is refused whole; otherwise the save posts the invoice
// again. A line's amounts: gross = price ×
// quantity, discount = gross × its fraction, VAT = rate × (gross − discount)
// when the invoice charges VAT, "TOTAL" = gross + VAT; the deal's net is the sum
// of the totals less the discounts (what the invoice is worth), the balance the
// net less the initial payment. The deal and its invoice are one document to
// the edit mark: whichever is opened first holds both, and the other opens
// read-only with the line saying who edits it. Registered as "SubNegocioCarpinteria"
// (arguments: id, new flag, lock flag).
#include "baseria/editores/marco_documento.h"

#include <optional>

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

    // Asks for the initial payment ("Abono inicial") as a cash receipt for the
    // deal's invoice, once per deal: checked now, written and posted by the
    // deal's save.
    void CrearReciboCaja();
    // Whether an initial payment waits for the deal's save.
    bool PagoInicialPendiente() const { return pagoPendiente_; }
    // Why the deal's lines are read-only (its invoice is held); empty: editable.
    const QString& LíneasRetenidas() const { return líneasRetenidas_; }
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
    // The deal's invoice: its lines are the deal's, so one opening holds both.
    std::vector<std::pair<QString, long long>> DocumentosUnidos(plataforma::Conexión& c) override;
    bool PuedeSalir() override;
    bool PuedeBorrarLínea(int fila) override;
    bool ExtrasCambiaron(plataforma::Conexión& c) const override;
    void DescartarExtras(plataforma::Conexión& c) override;
    Confirmación ConfirmarGrabar() override;
    void EscribirExtras(plataforma::Conexión& c) override;
    void BorrarExtras(plataforma::Conexión& c) override;
    void TrasGrabar() override;

private:
    void CrearFactura();
    // Numbers the draft invoice of this opening; true when it took its number now.
    bool NumerarFacturaCreada(plataforma::Conexión& c);
    // The invoice's lines as stored, less the work order's notes (they change
    // neither what the invoice is worth nor its entry); one text a line.
    QStringList LeerLíneasFactura(plataforma::Conexión& c, long long factura) const;
    // Reads what holds the invoice and locks the lines when something does.
    void RevisarFacturaRetenida();
    void RetenerLíneas(const QString& motivo);
    // Writes and posts the initial payment's receipt in the save's transaction.
    void EscribirPagoInicial(plataforma::Conexión& c, long long factura);
    void LlenarCotización();
    void LlenarFactura();
    long long IdPagoGuardado() const;

    bool nuevo_ = false;
    bool abriendo_ = false;
    long long facturaCreada_ = 0;
    bool aplicarIva_ = false;
    bool sinLíneasAjenas_ = false;
    bool pagoPendiente_ = false;
    long long pagoEscrito_ = 0;  // the receipt the last save wrote
    QString líneasRetenidas_;
    // The invoice's lines at the opening (LeerLíneasFactura); unknown: not read.
    std::optional<QStringList> líneasAbiertas_;
    plataforma::Decimal totalCotización_, descuentoCotización_;
};

}  // namespace baseria::negocios
