#pragma once
// FacturaPunto: the ticket panel of the touch screens. It shows the lines of one
// order, either the logged-in user's pending order (lines with IdFactura 0 and
// the user's IdUsuario) or a saved invoice, with each line's unit price, taxes
// and total and the order total, all computed exactly from the stored values.
// It carries the command bar and the search grid (products typed by code or
// searched by name), a sub-menu of functions, the line dialogs on a double
// click, the add-one of the current line, the save-and-pay of the pending order
// and the room block. It never adds a product itself: it reports the product
// chosen (AgregarRegistro) and the host adds it, then tells the panel which
// invoice to show and asks it to reload.
#include "plataforma/conexion.h"
#include "vendora/touch/calculo_ticket.h"

#include <QString>
#include <QWidget>
#include <functional>
#include <map>
#include <vector>

class QLabel;

namespace telarin {
class Boton2014;
class GridEditable;
}  // namespace telarin

namespace vendora::touch {

class BloqueHabitacion;

// Sets every component stock exit of a sale line to the recipe quantity per unit
// times the line's quantity; exits that are not in the product's recipe (add-ons)
// stay. Throws plataforma::ErrorBaseDatos.
void ReescalarSalidasLinea(plataforma::Conexión& c, const plataforma::Valor& número);

class FacturaPunto : public QWidget {
    Q_OBJECT
public:
    explicit FacturaPunto(QWidget* padre = nullptr);
    ~FacturaPunto() override;

    // --- Properties ---
    // Get: the numeric value as text ("0" for an empty or non-numeric id); let
    // stores the text unchanged and loads nothing.
    QString IdFactura() const;
    void setIdFactura(const QString& v) { idFactura_ = v; }
    unsigned char IdEstado_Factura() const { return estado_; }
    // Stores the state and raises CambioEstado, also when it does not change.
    void setIdEstado_Factura(unsigned char v);
    QString Texto() const;
    void setTexto(const QString& v);
    short CantidadRegistros() const;
    void setFechaCierre(const QString& v);
    const QString& FechaCierre() const { return fechaCierre_; }

    // --- Methods ---
    void LLenarFactura(const QString& IdFactura);
    void LlenarDetalle();
    void SumarCantidad();
    void GrabarDocumento();
    void CambiarTamaño();
    void MostrarMenu();
    void OcultarMenu();
    void ActivarComando();
    // The room block: shows a room's check-in, stay and guests over the ticket.
    void LLenarInfMesa(const QString& IdHabitacion_A, const QString& IdFactura);
    void OcultaInfMesa();

    // --- What the command bar, search grid, grid and sub-menu report ---
    // Enter on a code in the command bar.
    void AgregarProducto(const QString& InfProducto);
    // A product chosen in the search results.
    void SeleccionarProducto(const QString& CodigoProducto, const QString& IdProducto_A, unsigned char SwPreparacion);
    // A double click on a line: the quantity or price dialog.
    void DobleClicLinea();
    // A press on sub-menu button i.
    void PresionarSubMenu(int i);

    // --- For hosts' layouts and tests ---
    telarin::GridEditable* Ms() const { return ms_; }
    QLabel* LblTotal() const { return lblTotal_; }
    QWidget* SubMenu() const { return fondoMenú_; }
    telarin::Boton2014* CmdSubMenu(int i) const;
    BloqueHabitacion* Habitacion() const { return habitación_; }
    QWidget* Comandos() const { return comandos_; }
    QWidget* Buscarinf() const { return buscarinf_; }
    // The exact columns of every row shown, and the totals of the last computation.
    const std::vector<ColumnasLinea>& Lineas() const { return líneas_; }
    const TotalesTicket& Totales() const { return totales_; }
    const QString& AplicarIva() const { return aplicaIva_; }

    // Tests only: runs after the pending lines were moved under the new header,
    // inside the save's transaction (a throw undoes the save).
    static std::function<void()>& PruebaDespuesDeMover();

signals:
    void Funciones(short IdFuncion);
    void LineaBorrada();
    void PagarFactura(const QString& Devolver);
    void ReiniciarFactura();
    void CambioEstado(unsigned char IdEstado);
    void CambioMesero(const QString& Mesero, const QString& IdFactura);
    void MovimientoCuentas();
    void AgregarRegistro(const QString& CodigoProducto, const QString& IdProducto_A, unsigned char SwPreparacion);
    // "Cambiar mesa" of the line dialog: the host opens the move of the account.
    void CambiarMesa();

protected:
    void resizeEvent(QResizeEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    void CalcularFila(int fila);
    void Totalizar();
    // Creates the header and moves the pending lines under it, in one
    // transaction; the new id, or empty when nothing was written.
    QString GuardarPendiente();
    // A payment that did not take place: the lines go back to the pending order
    // and the header created for it is removed.
    void DeshacerGuardado(const QString& id);
    // Whether the account is no longer open after its payment screen: paid,
    // void or gone. A failed read shows its message and answers no.
    bool CuentaCerrada(const QString& id) const;
    void CrearBarraYBusqueda();

    telarin::GridEditable* ms_ = nullptr;
    QWidget* fondoTotal_ = nullptr;     // Fondo(0)
    QWidget* rellenoTotal_ = nullptr;   // SubMarco(0)
    QLabel* lblTotal_ = nullptr;
    QWidget* fondoMenú_ = nullptr;      // Fondo(1)
    std::map<int, telarin::Boton2014*> cmdSubMenú_;
    QWidget* comandos_ = nullptr;       // the command bar
    QWidget* buscarinf_ = nullptr;      // the search grid
    BloqueHabitacion* habitación_ = nullptr;  // Fondo(2)

    QString idFactura_ = QStringLiteral("0");
    QString aplicaIva_;
    unsigned char estado_ = 0;
    QString fechaCierre_;
    QString swImprimir_ = QStringLiteral("0");
    QString tagTotal_ = QStringLiteral("0");
    std::vector<ColumnasLinea> líneas_;
    std::vector<QString> números_;
    TotalesTicket totales_;
    double altoFranja_ = 600;  // the total strip's design height, twips
};

}  // namespace vendora::touch
