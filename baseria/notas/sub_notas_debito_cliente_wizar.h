#pragma once
// The customer note wizard: creates a customer note step by step ("Inicio",
// "Empresa contable", "Cliente", "I.V.A. y Retención", "Lista de productos",
// "Revisión  la Nota", "Imprimir"), on the document editor frame.
//  - the company page lists the accounting companies (a user without the
//    all-companies right sees only their own, already chosen);
//  - the customer page chooses or creates (through the registry) the customer;
//  - the tax and credit page shows the customer's withholding, credit limit,
//    payment days and salesperson with the debt and what is left of the limit;
//    what is changed there is written to the customer's row of Clientes when
//    the note is created (a failure is shown and no note is created);
//  - entering the product list creates the note once, numbered under the
//    company's customer-note resolution, not tied to an invoice; it needs a
//    company other than 0 and a customer, else the step stays where it was;
//    the customer then no longer changes;
//  - lines enter from the grid (sale price without VAT), by product code (cost
//    price; a code already on the note adds one to its quantity) or as a new
//    product made through the registry;
//  - the review page holds the header and the totals; saving writes the header
//    and the lines and posts nothing.
// Leaving follows the frame: before the note exists nothing is written; after,
// the note the wizard created is voided with its lines (it carries a number).
// Registered as "SubNotasDébitoClienteWizar" (no arguments): answers the note
// id after saving, "0" otherwise.
#include "baseria/notas/sub_nota.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace baseria::notas {

class SubNotasDébitoClienteWizar : public SubNota {
public:
    enum Paso { kInicio, kEmpresaContable, kCliente, kIvaRetención, kProductos, kRevisión, kImprimir };
    enum CajaWizar : int { kCódigoFactura = 2 };

    explicit SubNotasDébitoClienteWizar(QWidget* padre = nullptr);
    // Resets the wizard and shows its first page (without the modal loop).
    void Iniciar();
    static QString AbrirWizar();

    // The list bar of the product page: 0 new line, 1 delete line, 2 line
    // note, 3 nothing, 4 new product.
    void OperaciónProductos(int índice);
    // Adds the product of a typed code (Enter in the command line).
    void AgregarPorCódigo(const QString& código);
    // A click on a company box.
    void ElegirEmpresa(int índice);
    void CrearCliente();

    QString IdCliente() const { return cliente_; }
    QString IdEmpresaNota() const { return empresa_; }

    std::vector<QCheckBox*> ChkEmpresa;
    std::vector<telarin::TextBox*> TxtCliente;
    std::vector<telarin::TextBox*> EditarCliente;
    std::vector<telarin::TextBox*> TxtDeuda;
    telarin::BarrT* BrtProductos = nullptr;
    QLineEdit* TxtComando = nullptr;
    QPushButton* CmdCrearCliente = nullptr;

protected:
    void ParteElegida(const QStringList& campos) override { (void)campos; }
    void EscribirTotales(plataforma::Conexión& c) override;
    void CambioPágina(int índice) override;
    void RevisarAntesDeGrabar(plataforma::Conexión& c) override;
    bool OperaciónPropia(int índice) override { (void)índice; return true; }

private:
    void LlenarEmpresas();
    void LlenarCamposCliente();
    bool GrabarCliente();
    bool CrearNota();
    void ClienteElegido(int índice, const plataforma::Valor& valor);
    void AgregarLínea(long long producto);
    void RecargarLíneas();
    void Volver();

    QString cliente_;
    QString empresa_ = QStringLiteral("0");
    bool clienteEditado_ = false;
    bool volviendo_ = false;
    int páginaAnterior_ = 0;
};

}  // namespace baseria::notas
