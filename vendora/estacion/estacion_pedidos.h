#pragma once
// P_Venta_EstacionPedidos: the order station, the touch screen of a waiters'
// terminal. A full-screen list of the waiters on duty covers it while nobody
// is logged in; a waiter taps his name and types his password, becomes the
// session user, chooses a salon and a table, adds dishes and confirms the
// order, which queues it for the kitchen and logs him out. The station takes
// no payment and works without a cash day (id "0"). Every 4000 ms it looks for
// orders of the session user that the kitchen has ready.
//
// The ticket panel (FacturaPunto) stands at the right; the department column
// and the product pad share the left with the floor, one of the two in sight.
#include "vendora/estacion/cocina.h"

#include <QDate>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <vector>

class QLabel;
class QRadioButton;

namespace telarin {
class Boton2014;
class ConfiguraciónRespaldo;
}

namespace vendora {

class BarraMeseros;
class PuntoVentaSalones;
namespace touch {
class FacturaPunto;
class LstCuentas;
class ProductosTouchscreen;
}  // namespace touch

class P_Venta_EstacionPedidos : public QWidget {
    Q_OBJECT
public:
    explicit P_Venta_EstacionPedidos(QWidget* padre = nullptr);
    ~P_Venta_EstacionPedidos() override;

    // Opens the screen: session cash day "0", salons, the pending order, the
    // list of waiters in front; shown maximised unless `mostrar` is false.
    void AbrirPunto(bool mostrar = true);
    void CargarSalones();

    // --- Handlers (tests call them as the controls would) ---
    void ElegirMesero(int índice);   // Opt(i) Click
    void ElegirSalón(int índice);    // CmdSalon(i) Click
    void Operación(int índice);      // the bar's commands
    void SalirOrdenar();
    void SeleccionarMesa(const QString& IdMesa, const QString& IdFactura_a, const QString& Mesero,
                         const QString& NombreMesa_A, const QString& IdCliente_A);
    // A product of the pad (with the waiter check) or of the panel (without).
    void AgregarRegistro(const QString& CódigoProducto, const QString& IdProducto_A, unsigned char SwPreparación);
    void ProductoElegido(const QString& CódigoProducto, const QString& IdProducto_A, unsigned char SwPreparación);
    void SumarCantidad(const QString& CódigoProducto);
    void Funciones(int IdFunción);
    void PagarFactura(const QString& Devolver);
    void CambioMesero(const QString& Mesero, const QString& IdFactura);
    void TmrMesasListas_Timer();

    // --- State ---
    QString MesaActual() const { return mesa_; }
    QString IdFactura() const;  // the panel's account
    unsigned char IdEstado_Factura() const;
    int SalónActual() const { return salón_; }
    short PedidoCambiado() const { return cambiado_; }
    bool ListaMeserosVisible() const;
    bool PanelSalonesVisible() const;
    bool VistaProductos() const;
    int CantidadMeseros() const { return int(opt_.size()); }
    QRadioButton* Opt(int i) const { return opt_.at(std::size_t(i)); }
    QWidget* CuadroMesero(int i) const { return cmdMesero_.at(std::size_t(i)); }
    int CantidadSalones() const { return int(salones_.size()); }
    PuntoVentaSalones* Salones(int i) const { return salones_.at(std::size_t(i)); }
    telarin::Boton2014* CmdSalon(int i) const { return cmdSalon_.at(std::size_t(i)); }
    QWidget* FrmSalones() const { return frmSalones_; }
    QWidget* FrmUsuarios() const { return frmUsuarios_; }
    BarraMeseros* BarrT() const { return barra_; }
    touch::FacturaPunto* Factura() const { return factura_; }
    touch::LstCuentas* LstDepartamento() const { return lstDepartamento_; }
    touch::ProductosTouchscreen* LstProductos() const { return lstProductos_; }
    QTimer* Tmr() { return &tmr_; }
    SondeoCocina& Sondeo() { return sondeo_; }

protected:
    void resizeEvent(QResizeEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void ConstruirListaMeseros();
    void LLenarFactura(const QString& id);
    void Alternar();
    void Enfocar();
    void Salir();
    void AgregarProducto(const QString& IdProducto_A, unsigned char SwPreparación, bool delPanel);
    void CerrarSesión();

    telarin::ConfiguraciónRespaldo* conexiónDatos_ = nullptr;
    BarraMeseros* barra_ = nullptr;
    std::vector<PuntoVentaSalones*> salones_;
    std::vector<telarin::Boton2014*> cmdSalon_;
    touch::FacturaPunto* factura_ = nullptr;
    QWidget* fondo1_ = nullptr;    // Fondo(1): the pads
    touch::LstCuentas* lstDepartamento_ = nullptr;
    touch::ProductosTouchscreen* lstProductos_ = nullptr;
    QWidget* frmSalones_ = nullptr;
    QWidget* frmUsuarios_ = nullptr;
    QLabel* lblTítulo_ = nullptr;
    telarin::Boton2014* cmdSalir_ = nullptr;
    QWidget* frmEmpresa_ = nullptr;
    std::vector<QWidget*> cmdMesero_;
    std::vector<QRadioButton*> opt_;
    QTimer tmr_;
    SondeoCocina sondeo_;
    int salón_ = 0;
    bool panelSalones_ = false;
    QString mesa_ = QStringLiteral("0");
    QString cliente_;
    short cambiado_ = 0;
    QString transferencia_;
    QDate apertura_;
    bool listaConstruida_ = false;
    double altoSalones_ = 20;
};

// Whether the typed password is the waiter's (Usuarios.Clave, hashed); a
// disabled user never matches.
bool ClaveMeseroCorrecta(long long idUsuario, const QString& clave);

// Registers the order station and the order-line dialogs in the registry of
// openers, each under its name.
void RegistrarAbridoresEstación();

}  // namespace vendora
