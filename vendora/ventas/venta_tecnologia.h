#pragma once
// P_Venta_Tecnología: the keyboard sale screen of goods sold unit by unit under
// a serial number. Every new document asks its kind (invoice, delivery note,
// quotation, customer note) and customer; a scanned serial finds its product
// and goes into the line's note (and, on an invoice, into ProductosSeriales).
// Saving asks, takes the payment of the invoice kinds first and only then
// registers, posts and prints; a cancelled payment leaves the document open.
#include "vendora/ventas/pantalla_venta_teclado.h"

namespace vendora::ventas {

class P_Venta_Tecnología : public PantallaVentaTeclado {
public:
    explicit P_Venta_Tecnología(QWidget* padre = nullptr);
    ~P_Venta_Tecnología() override;

    void AbrirPunto(bool mostrar = true);

    // --- PantallaNegocio ---
    void Nuevo() override;
    void GrabarDocumento() override;
    // The up arrow does nothing on this screen.
    void FlechaArriba() override {}

    // --- Handlers ---
    void EnterComandos() override;
    void Agregar(const QString& valor);
    void CambiarLinea();
    void IngresarSerial();
    void DobleClickCaja(int índice);
    void Operación(int índice);
    void SubMenu(int índice);
    void LlenarLineas() override;
    void AbrirFacturaBuscada(const QString& IdFactura) override;
    QWidget* Fondo0() override { return fondo0_; }

protected:
    void AgregarDesdeLista(const QString& código) override;
    void Reiniciar() override;
    void Distribuir() override;

private:
    void RecalcularLínea(int fila);
    void CalcularTotales();
    void AbrirFichaProducto(const QString& código);

    QWidget* fondo0_ = nullptr;
    std::vector<QPushButton*> cmdSubMenu_;
    std::array<QLabel*, 5> lblCampos_{};
};

}  // namespace vendora::ventas
