#pragma once
// P_Ventas_despachos: the keyboard sale screen of counter and delivery orders.
// The cashier types product codes into the command bar and the lines go into
// the invoice editor; every unfinished order can be parked in one of fifteen
// numbered account buttons on the right, each carrying the employee who
// delivers it and a vehicle plate. Saving an invoice takes it through the
// payment screens and frees its account.
//
// The account slots (one per account, "0" or "employee;PLATE;name", joined by
// "|") are kept per workstation and user under the window's name followed by
// the program's name and the user id, section "Variables", key "InfCuentas".
//
// Editor states: 0 nothing in edit (the user's pending lines), 1 an invoice in
// edit, 2 an invoice found by a search, shown for viewing and printing only.
#include "plataforma/valor.h"
#include "vendora/touch/llenar_cuentas.h"

#include <QString>
#include <QWidget>
#include <array>

class QCheckBox;
class QLabel;
class QLineEdit;

namespace telarin {
class BarrT;
class Boton2014;
class ConfiguraciónRespaldo;
}  // namespace telarin

namespace vendora {

class BarraComandos;
class Busquedas;
class FacturaBase;

// The slot list when nothing is stored: "0|" twenty times.
QString CuentasVacías();
// A plate as the screen keeps it: upper-cased, without the separators of the
// slot list ("|" and ";").
QString PlacaLimpia(const QString& placa);
// The settings name the slots of a user are kept under.
QString AplicaciónCuentas(const QString& idUsuario);

class P_Ventas_despachos : public QWidget, public touch::BotonesCuentas {
    Q_OBJECT
public:
    static constexpr int CantidadCuentas = 15;

    explicit P_Ventas_despachos(QWidget* padre = nullptr);
    ~P_Ventas_despachos() override;

    // Opens the screen: slots, cash day, the pending invoice, the accounts;
    // shown unless `mostrar` is false. False when no cash day could be opened:
    // nothing is sold outside a day (the screen then closes).
    bool AbrirPunto(bool mostrar = true);

    // touch::BotonesCuentas
    int CantidadBotonesCuentas() const override { return CantidadCuentas + 1; }
    telarin::Boton2014* BotonCuenta(int n) const override;

    // --- Handlers (tests call them as the controls would) ---
    void SeleccionarCuentaDespacho(int n);
    // A typed account number ("/n"): a number outside 0 to 15 is ignored after
    // the open account's button is repainted.
    void CuentaEscrita(const QString& texto);
    void AsignarCuenta(int n);  // right button released over account n
    void RefrescarCuentas();    // "CUENTAS"
    void Operación(int índice); // tool bar
    void SubMenú(int índice);   // functions panel
    void AgregarProductoDespacho(const QString& InfProducto, const QString& IdPresentacion);
    void NuevoDocumento();
    void BorrarFactura();
    void BorrarLínea(const QString& número);
    void Grabar();  // F10
    void CambiarCliente();
    void CambiarDelivery();
    void PedirCódigo(short tipo);
    void Reiniciar();
    void BuscarProductoFactura(const QString& texto, short tipo);
    void MostrarBúsqueda(unsigned char tipo, const QString& sql, const plataforma::Valores& valores);
    void OcultarBúsqueda();
    void FacturaRegistrada(const QString& devolver);
    void Devolución();

    // --- State ---
    const QString& InfCuentas() const { return infCuentas_; }
    void setInfCuentas(const QString& v) { infCuentas_ = v; }
    const QString& FechaCierre() const { return fechaCierre_; }
    const QString& IdCierre() const { return idCierre_; }
    unsigned char Estado() const;
    FacturaBase* Factura() const { return factura_; }
    BarraComandos* Comando() const { return comando_; }
    Busquedas* Buscarinf() const { return buscarInf_; }
    telarin::BarrT* BarrT() const { return barra_; }
    QWidget* Fondo() const { return fondo_; }
    QWidget* PtrCuentas() const { return ptrCuentas_; }
    telarin::Boton2014* CmdSubMenu(int i) const { return cmdSubMenu_.at(std::size_t(i)); }
    QLineEdit* TxtTotales(int i) const { return txtTotales_.at(std::size_t(i)); }
    QLineEdit* TxtEntregado() const { return txtEntregado_; }
    // Which tool-bar buttons are shown, as a string of 0/1.
    QString BotonesVisibles() const;

protected:
    void resizeEvent(QResizeEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void EstadoBarraDespacho();
    void AplicarBotones();
    void OrganizarDespacho();
    void CambioEstado(unsigned char estado);
    void AbrirCuenta(int n);  // the account's invoice, or an empty editor
    void LimpiarEditor();
    void VerFactura(const QString& id);
    void Enfocar();
    // Asks the plate; empty when the box is cancelled.
    QString PedirPlaca();
    QString NombreEmpleado(long long id);
    void GuardarCuentas();
    void MostrarTotales(const QString& totales);
    void MostrarPropiedades(const QString& propiedades);

    telarin::ConfiguraciónRespaldo* conexiónDatos_ = nullptr;
    telarin::BarrT* barra_ = nullptr;
    FacturaBase* factura_ = nullptr;
    Busquedas* buscarInf_ = nullptr;
    BarraComandos* comando_ = nullptr;
    QWidget* ptrCuentas_ = nullptr;
    QLabel* lblTítuloCuentas_ = nullptr;
    telarin::Boton2014* cmdEntrega_ = nullptr;
    std::array<telarin::Boton2014*, CantidadCuentas + 1> cmdPendientes_{};
    QWidget* fondo_ = nullptr;
    std::array<telarin::Boton2014*, 15> cmdSubMenu_{};
    std::array<QLineEdit*, 5> txtTotales_{};
    QLineEdit* txtEntregado_ = nullptr;
    QCheckBox* chkRetención_ = nullptr;
    QCheckBox* chkDescuento_ = nullptr;
    QLineEdit* txtFecha_ = nullptr;

    std::array<int, 8> ocultos_{0, 0, 0, 1, 1, 0, 0, 0};  // tool-bar buttons hidden
    QString infCuentas_;
    QString fechaCierre_;
    QString idCierre_ = QStringLiteral("0");
    int idResolución_ = 0;
    int salónInicial_ = 0;
    bool cargando_ = false;
};

// Registers "P_Ventas_despachos" and "LiquidacióndeliveryFrm" in the registry of
// openers.
void RegistrarAbridoresDespachos();

}  // namespace vendora
