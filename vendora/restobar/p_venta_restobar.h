#pragma once
// P_Venta_Restobar: the restaurant and bar screen, the program's main window
// while it is open. The title bar runs along the top, the ticket panel stands
// at the right, and the work area shows one of the salon floors (one per
// salon, chosen in the salon column) or the product pad; the reservations and
// payments panels lie over the work area when called up.
//
// At opening the screen takes (or opens) the session user's cash day and keeps
// its id as the program's cash-day id. A tile opens its account in the ticket
// panel (or takes the pending lines there are); dishes come from the pad; the
// title bar's commands leave, move, confirm, pre-bill and pay the account.
// Every 4000 ms the floor on show is refreshed and the user's ready orders are
// looked for. The screen refuses to close while the panel holds an account.
#include "vendora/estacion/cocina.h"

#include <QString>
#include <QTimer>
#include <QWidget>
#include <vector>

namespace telarin {
class BarrT;
class Boton2014;
class ConfiguraciónRespaldo;
class SuperGrid;
}  // namespace telarin

namespace vendora {

class Calendario;
class PuntoVentaSalones;
namespace restobar {
class BarrT;
}
namespace touch {
class FacturaPunto;
class LstCuentas;
class ProductosTouchscreen;
}  // namespace touch

class P_Venta_Restobar : public QWidget {
    Q_OBJECT
public:
    explicit P_Venta_Restobar(QWidget* padre = nullptr);
    ~P_Venta_Restobar() override;

    // Opens the screen on the user's cash day; shown maximised unless `mostrar`
    // is false. False when no cash day could be opened (the screen then closes).
    bool AbrirPunto(bool mostrar = true);
    void CargarSalones();

    // --- Handlers (tests call them as the controls would) ---
    void ElegirSalón(int índice);  // CmdSalon(i) Click
    void Operación(int índice);    // the title bar's commands 0 to 13
    void SalirOrdenar();
    void SeleccionarMesa(const QString& IdMesa, const QString& IdFactura_a, const QString& Mesero,
                         const QString& NombreMesa_A, const QString& IdCliente_A);
    void SeleccionarDomicilio(const QString& IdMesa, const QString& IdFactura_a, const QString& Mesero,
                              const QString& NombreMesa_A);
    void InfHabitacion(const QString& IdMesa, const QString& IdFactura_a);
    void AgregarRegistro(const QString& CódigoProducto, const QString& IdProducto_A, unsigned char SwPreparación);
    void ProductoElegido(const QString& CódigoProducto, const QString& IdProducto_A, unsigned char SwPreparación);
    void SumarCantidad(const QString& CódigoProducto);
    void Funciones(int IdFunción);
    void PagarFactura(const QString& Devolver);
    void BorroRegistro();
    void TmrMesasListas_Timer();
    void PreCuenta();
    // The reservations bar, the calendar and the grids' double clicks.
    void Btr_Operación(int índice);
    void CambiarFecha(const QString& Día, const QString& Mes, const QString& Año);
    void DobleClickGrid(int índice, const QString& IdRegistroFormulario);
    void MovimientoCuentas();
    // Changes the payment method of the selected receipt of the payments panel.
    void CambiarMedioPago();

    // --- State ---
    QString MesaActual() const { return mesa_; }
    QString ClienteActual() const { return cliente_; }
    QString IdFactura() const;
    QString IdCierre() const { return idCierre_; }
    QString FechaCierre() const { return fechaCierre_; }
    int SalónActual() const { return salón_; }
    bool MenúFunciones() const { return menú_; }
    bool VistaProductos() const;
    bool PanelSalonesVisible() const;
    bool ReservasVisible() const;
    bool CuentasVisible() const;
    int CantidadSalones() const { return int(salones_.size()); }
    PuntoVentaSalones* Salones(int i) const { return salones_.at(std::size_t(i)); }
    telarin::Boton2014* CmdSalon(int i) const { return cmdSalon_.at(std::size_t(i)); }
    QWidget* FrmSalones() const { return frmSalones_; }
    restobar::BarrT* BarrT() const { return barra_; }
    touch::FacturaPunto* Factura() const { return factura_; }
    touch::ProductosTouchscreen* LstProductos() const { return lstProductos_; }
    touch::LstCuentas* LstDepartamento() const { return lstDepartamento_; }
    telarin::SuperGrid* Grid(int i) const { return i == 0 ? grid0_ : grid1_; }
    Calendario* Cal() const { return cal_; }
    QTimer* Tmr() { return &tmr_; }
    SondeoCocina& Sondeo() { return sondeo_; }

protected:
    void resizeEvent(QResizeEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void Distribuir();  // the layout of the screen's parts
    void LLenarFactura(const QString& id);
    void Alternar();
    void IrAlPiso();  // the view switch back to the floor, when the pad is on show
    void Enfocar();
    void VolverAlPiso();
    void AgregarProducto(const QString& IdProducto_A, unsigned char SwPreparación);
    // False when the send failed (the message was shown); true when sent or
    // when the waiter answered "NO" on the turn dialog.
    bool EnviarCocinaSegúnAjuste(bool pagar);
    QString NuevaCuentaMesa(const QString& idMesa);
    void CargarPagos();
    // The table's account read again into the ticket and the table face of the
    // bar (another workstation may have paid it, or a dish opened a new one).
    void RecargarMesa(const QString& idFactura);
    // Reads whether the account on the ticket is still open; when another
    // workstation closed it, the ticket moves to the table's open account (or
    // none). `siempre`: the open account is read again too.
    void RevisarCuentaMesa(bool siempre = true);
    // The lines this workstation added to the current account that the kitchen
    // has not received.
    std::vector<long long> LíneasPropiasSinEnviar() const;

    telarin::ConfiguraciónRespaldo* conexiónDatos_ = nullptr;
    restobar::BarrT* barra_ = nullptr;
    std::vector<PuntoVentaSalones*> salones_;
    std::vector<telarin::Boton2014*> cmdSalon_;
    touch::FacturaPunto* factura_ = nullptr;
    QWidget* fondo1_ = nullptr;
    touch::LstCuentas* lstDepartamento_ = nullptr;
    touch::ProductosTouchscreen* lstProductos_ = nullptr;
    QWidget* frmSalones_ = nullptr;
    QWidget* frm_ = nullptr;        // reservations panel
    QWidget* frmCuentas_ = nullptr; // payments panel
    Calendario* cal_ = nullptr;
    telarin::BarrT* btr_ = nullptr;
    telarin::BarrT* btrM_ = nullptr;
    telarin::SuperGrid* grid0_ = nullptr;
    telarin::SuperGrid* grid1_ = nullptr;
    QTimer tmr_;
    SondeoCocina sondeo_;
    int salón_ = 0;
    bool menú_ = false;
    bool panelSalones_ = false;
    bool gridPagos_ = false;
    QString mesa_ = QStringLiteral("0");
    QString meseroMesa_, nombreMesa_;  // of the table on the ticket
    std::vector<long long> líneasPropias_;  // every line this screen added
    QString cliente_;
    QString fechaCierre_;
    QString idCierre_ = QStringLiteral("0");
    double altoSalones_ = 20;
};

// The list of recorded pre-bills, read-only; closes only by its bar button.
QString SubFacturasPrecuentas_Modificar(const QString& IdRegistroAux);

// Registers the restaurant screen ("P_Venta_Restobar") and the list of
// pre-bills ("SubFacturasPrecuentas") in the registry of openers.
void RegistrarAbridoresRestobar();

}  // namespace vendora
