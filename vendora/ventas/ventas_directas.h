#pragma once
// P_VentasDirectas: the keyboard counter-sale screen of invoices. The cashier
// types product codes (or searches by name) into the command box; the first
// product creates the invoice header, every product adds a line; lines and
// totals are recomputed on every reload, with the automatic discount above
// the amount threshold and the customer's withholding above its base. A sale
// can be parked on one of sixteen account buttons and taken up again; F10
// saves it and takes the payment. A payment cancelled leaves the sale open on
// screen, unregistered.
#include "vendora/touch/llenar_cuentas.h"
#include "vendora/ventas/pantalla_venta_teclado.h"

namespace lustrin {
class XPLink;
}
class QCheckBox;

namespace vendora::ventas {

class P_VentasDirectas : public PantallaVentaTeclado, public touch::BotonesCuentas {
public:
    explicit P_VentasDirectas(QWidget* padre = nullptr);
    ~P_VentasDirectas() override;

    // Prepares the screen; shown (maximised) unless `mostrar` is false.
    void AbrirPunto(bool mostrar = true);

    // --- PantallaNegocio ---
    void GrabarDocumento() override;
    void FlechaArriba() override;
    void FlechaAbajo() override;
    // The keypad "+" does nothing here: a sale starts with its first product.
    void Nuevo() override {}

    // --- BotonesCuentas ---
    int CantidadBotonesCuentas() const override { return 16; }
    telarin::Boton2014* BotonCuenta(int n) const override;

    // --- Handlers ---
    void EnterComandos() override;
    void AgregarProductoVenta(const QString& Texto);
    void CambiarLinea();
    void IngresarNota();
    void DobleClickCaja(int índice);
    void ClickDescuento();
    void ClickCuenta(int índice);
    void Operación(int índice);
    void Funciones(int índice);
    void ClickImpresiones(bool activar);
    void LlenarLineas() override;
    void AbrirFacturaBuscada(const QString& IdFactura) override;

    int CuentaAbierta() const { return cuentaAbierta_; }
    QString InfCuentas() const { return infCuentas_; }
    QWidget* FondoFunciones() const { return fondo2_; }
    QWidget* PtrCuentas() const { return ptrCuentas_; }
    // Captions of the header boxes: customer, telephone, address, delivered by, date.
    QLabel* LblCampo(int i) const { return lblCampos_.at(std::size_t(i)); }
    // The options read at opening.
    void FijarOpcionesDescuento(int sw, plataforma::Decimal tasa, plataforma::Decimal umbral);

protected:
    void Reiniciar() override;
    void AgregarDesdeLista(const QString& código) override;
    void Distribuir() override;

private:
    void MostrarDocumento();
    void RecalcularLínea(int fila);
    void CalcularTotales();

    QWidget* ptrCuentas_ = nullptr;
    std::array<telarin::Boton2014*, 16> cmdPendientes_{};
    QWidget* fondo2_ = nullptr;
    std::array<lustrin::XPLink*, 9> lnkOperaciones_{};
    QCheckBox* chkImpresiones_ = nullptr;
    QWidget* txtFecha_ = nullptr;
    std::array<QLabel*, 5> lblCampos_{};
    int cuentaAbierta_ = 0;
    QString infCuentas_;
    int swDescuento_ = 0;
    plataforma::Decimal descuento_, valorAplicarDescuento_;
    bool llenando_ = false;           // the grid is being filled
    bool recargarDescuento_ = false;  // the discount rule changed the lines
    bool cerrando_ = false;
};

}  // namespace vendora::ventas
