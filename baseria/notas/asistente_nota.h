#pragma once
// The note wizards: create a customer note (SubNotasDébitoClienteWizar) or a
// supplier note (SubNotasCréditoProveedoresWizar) step by step ("Inicio",
// "Empresa contable", the party, "I.V.A. y Retención", "Lista de productos",
// "Revisión  la Nota", "Imprimir"), on the document editor frame.
//  - the company page lists the accounting companies (a user without the
//    all-companies right sees only their own, already chosen);
//  - the party page chooses or creates (through the registry) the customer or
//    supplier;
//  - the tax page shows the party's withholding and credit data (for a
//    customer also its debt and what is left of its limit); what is changed
//    there is written to the party's own rows (Clientes; Proveedores and the
//    contact's name in Contactos) when the note is created; a failure is shown
//    and no note is created;
//  - entering the product list creates the note once, numbered under the
//    company's note resolution, not tied to an invoice; it needs a company
//    other than 0 and a party, else the step stays where it was; the party
//    then no longer changes;
//  - lines enter from the grid (price without VAT), by product code (cost
//    price; a code already on the note adds one to its quantity) or as a new
//    product made through the registry;
//  - the review page holds the header, the note's lines again in a grid of
//    its own (MsNota, read back at each visit; an edited line shows its
//    amounts at once and is written on saving) and the totals; the
//    withholding boxes are typed; saving writes the header and the lines and
//    posts the note in the same transaction, as the note editors do (a
//    customer note as type 8, a supplier note as type 7): a date on or before
//    the company's last monthly close is refused with the editors' message and
//    nothing is written;
//  - the step "Imprimir" shows a page that only says where the note is printed.
// Leaving follows the frame: before the note exists nothing is written; after,
// the note the wizard created is voided with its lines (it carries a number).
// Both answer the note id after saving, "0" otherwise (registered by name, no
// arguments).
#include "baseria/notas/sub_nota.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace baseria::notas {

class AsistenteNota : public SubNota {
public:
    enum Paso { kInicio, kEmpresaContable, kCliente, kIvaRetención, kProductos, kRevisión, kImprimir };
    // Box 2: the invoice number typed (customer) or the supplier's document.
    enum CajaWizar : int { kCódigoFactura = 2, kDocumentoProveedor = 2 };

    AsistenteNota(bool deCliente, QWidget* padre);
    // Resets the wizard and shows its first page (without the modal loop).
    void Iniciar();

    // The list bar of the product page: 0 new line, 1 delete line, 2 line
    // note, 3 nothing, 4 new product.
    void OperaciónProductos(int índice);
    // Adds the product of a typed code (Enter in the command line).
    void AgregarPorCódigo(const QString& código);
    // A click on a company box.
    void ElegirEmpresa(int índice);
    void CrearCliente();

    bool DeCliente() const { return deCliente_; }
    QString IdCliente() const { return cliente_; }
    QString IdEmpresaNota() const { return empresa_; }

    std::vector<QCheckBox*> ChkEmpresa;
    std::vector<telarin::TextBox*> TxtCliente;
    std::vector<telarin::TextBox*> EditarCliente;
    std::vector<telarin::TextBox*> TxtDeuda;
    telarin::BarrT* BrtProductos = nullptr;
    QLineEdit* TxtComando = nullptr;
    QPushButton* CmdCrearCliente = nullptr;
    telarin::GridEditable* MsNota = nullptr;

protected:
    void ParteElegida(const QStringList& campos) override { (void)campos; }
    void EscribirTotales(plataforma::Conexión& c) override;
    void CambioPágina(int índice) override;
    void RevisarAntesDeGrabar(plataforma::Conexión& c) override;
    bool OperaciónPropia(int índice) override { (void)índice; return true; }
    // The withholding boxes are typed: nothing computes them.
    void TrasRecalcular() override {}
    // The review grid's pending edits are written before the note, and the
    // lines and totals read again from what was written.
    Confirmación ConfirmarGrabar() override;

private:
    void LlenarEmpresas();
    void LlenarCamposCliente();
    bool GrabarCliente();
    bool CrearNota();
    void ClienteElegido(int índice, const plataforma::Valor& valor);
    void AgregarLínea(long long producto);
    void RecargarLíneas();
    void CeldasRevisión(int fila);
    void Volver();
    void SinParte();

    bool deCliente_;
    QString cliente_;
    QString empresa_ = QStringLiteral("0");
    bool clienteEditado_ = false;
    bool volviendo_ = false;
    int páginaAnterior_ = 0;
};

class SubNotasDébitoClienteWizar : public AsistenteNota {
public:
    explicit SubNotasDébitoClienteWizar(QWidget* padre = nullptr) : AsistenteNota(true, padre) {}
    static QString AbrirWizar();
};

class SubNotasCréditoProveedoresWizar : public AsistenteNota {
public:
    explicit SubNotasCréditoProveedoresWizar(QWidget* padre = nullptr) : AsistenteNota(false, padre) {}
    static QString AbrirWizar();
};

}  // namespace baseria::notas
