#pragma once
// P_Venta_ControlTiempo: the point-of-sale screen of services sold by time. It
// lists the open service orders with the minutes each was bought for, the
// details and service lines of the chosen one, and the orders about to end
// (less than 5 minutes left, or past). Registering an entry makes the order,
// lets the user choose the time product, makes its invoice and takes the
// payment; finishing an order only closes it. The touch ticket and a
// department and product pad beside them make direct sales.
#include <QString>
#include <QTimer>
#include <QWidget>
#include <array>

class QLabel;

namespace telarin {
class BarrT;
class Boton2014;
class ConfiguraciónRespaldo;
class GridEditable;
}  // namespace telarin

namespace vendora {
namespace touch {
class FacturaPunto;
class LstCuentas;
class ProductosTouchscreen;
}  // namespace touch

class P_Venta_ControlTiempo : public QWidget {
    Q_OBJECT
public:
    explicit P_Venta_ControlTiempo(QWidget* padre = nullptr);
    ~P_Venta_ControlTiempo() override;

    // Opens the screen on the user's cash day; false when no day could be
    // opened: nothing is sold outside a day (the screen then closes).
    bool AbrirPunto(bool mostrar = true);

    // --- Handlers (tests call them as the controls would) ---
    void Operación(int índice);  // title bar
    void Cmd_Click(int índice);
    void RegistrarIngreso();
    void AgregarServicio();
    void TerminarOrden();
    void TerminarDeLista();  // double click on the orders about to end
    void AbrirVentaDirecta(const QString& IdMesa, const QString& IdFacturaAux);
    void MostrarOrden(const QString& IdFactura);
    void Timer1_Timer();
    void RecargarOrdenes();
    void RecargarSalir();
    void AgregarRegistro(const QString& CódigoProducto, const QString& IdProducto_A, unsigned char SwPreparación);
    void AgregarPorCódigo(const QString& CódigoProducto);
    void PagarFactura(const QString& Devolver);

    // --- State ---
    telarin::GridEditable* MsServicios() const { return msServicios_; }
    telarin::GridEditable* MS() const { return ms_; }
    telarin::GridEditable* MsSalir() const { return msSalir_; }
    telarin::Boton2014* Cmd(int i) const { return cmd_.at(std::size_t(i)); }
    touch::FacturaPunto* Factura() const { return factura_; }
    QWidget* Fondo1() const { return fondo1_; }
    QTimer* Timer1() { return &timer1_; }
    const QString& OrdenActual() const { return orden_; }
    const QString& MesaActual() const { return mesa_; }
    QString Detalle(int i) const;  // the details boxes' texts: client, entry date, hour, exit date, hour

protected:
    void resizeEvent(QResizeEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void Organizar();
    void AlternarPanelProductos();
    bool Ocupado() const;

    telarin::ConfiguraciónRespaldo* conexiónDatos_ = nullptr;
    telarin::BarrT* barra_ = nullptr;
    std::array<telarin::Boton2014*, 5> cmd_{};
    telarin::GridEditable* msServicios_ = nullptr;
    QWidget* formularios0_ = nullptr;
    std::array<QLabel*, 5> txt_{};
    telarin::GridEditable* ms_ = nullptr;
    telarin::GridEditable* msSalir_ = nullptr;
    QLabel* lblSalir_ = nullptr;
    touch::FacturaPunto* factura_ = nullptr;
    QWidget* fondo1_ = nullptr;
    touch::LstCuentas* lstDepartamento_ = nullptr;
    touch::ProductosTouchscreen* lstProductos_ = nullptr;
    QTimer timer1_;
    bool primerTick_ = false;
    int enCurso_ = 0;  // >0 while a dialog of this screen is open
    QString fechaCierre_, idCierre_ = QStringLiteral("0");
    QString mesa_ = QStringLiteral("0");
    QString orden_;
};

// Registers "P_Venta_ControlTiempo" and "SubIngresoTiempo".
void RegistrarAbridoresTiempo();

}  // namespace vendora
