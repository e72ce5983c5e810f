#pragma once
// CerrarCuenta4: the touch payment screen. It shows the account's amounts, counts
// the cash handed over from pictures of banknotes and coins (or as typed), shows
// the change, and registers the payment in cash, with another payment form, on
// credit or as a deposit; it also splits an account. Each registration is one
// transaction (pagos_transacciones.h): refused or failed, it says why, keeps the
// screen open and prints nothing.
#include "baseria/formularios/sub_formulario.h"
#include "plataforma/decimal.h"
#include "vendora/pagos/pagos_transacciones.h"

#include <array>
#include <vector>

class QLabel;
class QWidget;

namespace telarin {
class Boton2014;
class CheckBox;
class GridEditable;
}  // namespace telarin

class CerrarCuenta4 : public baseria::SubFormulario {
public:
    explicit CerrarCuenta4(QWidget* padre = nullptr);

    // Opens the screen on the account and answers its result ("0" when nothing
    // was paid; see the payment commands); empty when the account cannot be read.
    // `debe`, `impuesto` and `propina` are not used: every amount shown and
    // charged, the tip included, is read from the account.
    static QString Nuevo(const QString& idFactura, const QString& fechaCierre, const QString& debe,
                         const QString& imprimir, const QString& impuesto, const QString& propina);

    // Loads the state of an opening; false when the account cannot be read.
    bool Preparar(const QString& idFactura, const QString& fechaCierre, const QString& imprimir,
                  const QString& impuesto, const QString& propina);

    // Handlers.
    void ClickImagen(int índice);
    void ClickContador(int índice);
    void EfectivoTecleado(const QString& valor);
    void ClickOperación(int índice);  // 0 cash, 1 other forms, 2 deposit, 3 discounts, 4 split
    void Dividir();
    // Leaves the split panel; the quantities typed in it are dropped.
    void SalirDivisión();
    // Escape: in a cell of the split grid it takes back what was typed there;
    // elsewhere in the split panel it leaves the split; else it closes the screen.
    void Escape();
    // The split panel: what the quantities typed move to the new account, and
    // what this account will still owe after the split.
    plataforma::Decimal ValorDivisión() const { return valorDivisión_; }
    plataforma::Decimal SaldoDivisión() const { return debe_ - valorDivisión_; }
    void Operación(int índice) override;
    void AgregarCliente();

    // What the screen holds.
    QString Resultado() const { return resultado_; }
    QString IdFactura() const { return idFactura_; }
    QString IdCliente() const { return cliente_; }
    long long Resolución() const { return resolución_; }
    plataforma::Decimal Total() const { return total_; }
    plataforma::Decimal Pagado() const { return pagado_; }
    plataforma::Decimal EfectivoActual() const { return efectivo_; }
    // What another means pays of the account beside the cash typed (a split
    // payment being registered); 0 otherwise.
    plataforma::Decimal OtraForma() const { return otraForma_; }
    plataforma::Decimal Cambio() const { return pagado_ + efectivo_ + otraForma_ - total_; }
    QString TextoEtiqueta(int índice) const;
    // The caption beside value label `índice` (1: the money received, which
    // names the payment form used).
    QString TextoRótulo(int índice) const;
    int Contador(int índice) const { return contadores_[std::size_t(índice)]; }
    bool Cerrada() const { return cerrada_; }

    telarin::CheckBox* ChkImpresión = nullptr;
    telarin::GridEditable* MS = nullptr;
    QWidget* FrmFondo = nullptr;
    std::array<telarin::Boton2014*, 5> CmdOperación{};

    // The value of each banknote or coin picture by index.
    static const std::array<int, 12> kValores;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void LeerCuenta();
    void MostrarImportes();
    // The account's amounts on the labels, the money typed kept.
    void MostrarCuenta();
    // A payment refused: the account is read again and shown; the cashier is
    // told what it owes now. An account closed meanwhile closes the screen.
    void Rechazado(const QString& mensaje);
    // The split quantities of the account's lines back to 0 in the database.
    void BorrarAjustes();
    void Refrescar();
    void SaldoLínea(int fila);
    void RecalcularDivisión();
    void EfectivoDeContadores();
    bool PasaLímite();
    void PagoEfectivo();
    void OtrosPagos();
    // Cash typed short of the account and another form chosen: that form pays
    // the rest in the same payment.
    void PagoPartido(const QString& tipo, long long resolución);
    void Abono();
    bool Pagar(int idEmpresa, plataforma::Decimal valorPago, plataforma::Decimal valorPagado, long long idCuenta,
               long long resolución, const std::vector<OtraFormaPago>& otrasFormas = {});
    void PasoImpresión(bool preguntarPrecuenta);
    void Cerrar();

    QString idFactura_, fecha_;
    int imprimir_ = 0;
    QString cliente_ = QStringLiteral("2");
    QString clientePendiente_;  // written with the payment
    plataforma::Decimal debe_, valorDivisión_;
    plataforma::Decimal ico_, iva_, propina_, bruto_, descuentoGlobal_, descuentoAntesIva_, pagado_, total_, efectivo_;
    plataforma::Decimal otraForma_;
    bool precuenta_ = false;
    long long resolución_ = 0, resoluciónElectrónica_ = 0;
    plataforma::Decimal límite_;
    int swEmpresa_ = 0;
    QString resultado_;
    bool cerrada_ = false;
    std::array<int, 12> contadores_{};
    std::array<QLabel*, 12> lblBilletes_{};
    std::array<QLabel*, 12> img_{};
    std::array<QLabel*, 9> lblTotal_{};
    std::array<QLabel*, 9> lblRótulo_{};
    std::array<QLabel*, 2> lblDivisión_{};
    QWidget* txtEfectivo_ = nullptr;
};
