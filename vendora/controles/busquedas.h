#pragma once
// Busquedas: the results of a search started in the command bar, a list of
// products or a list of invoices with the lines of the chosen invoice beside
// it. The cashier moves through the list with the keys or the mouse; Enter or a
// click picks the row, by the mode of the last search (not by the list
// clicked), and the control tells its host: AgregarRegistro for a product
// (modes 0 to 4), ModificarFactura for an invoice (mode 5). Esc asks the host
// to leave the search. A check box switches the workstation's progressive
// search on and off (setting "ActivarBúsquedaProgresiva"). A pick does not hide
// the control: the host does.
#include "plataforma/valor.h"

#include <QString>
#include <QWidget>

class QLabel;

namespace telarin {
class CheckBox;
class GridEditable;
}  // namespace telarin

namespace vendora {

class Busquedas : public QWidget {
    Q_OBJECT
public:
    explicit Busquedas(QWidget* padre = nullptr);
    ~Busquedas() override;

    // Shows the rows of a search: the invoice list with its detail panel in mode
    // 5, the product list in the other modes. `valores` bind the SELECT's "?"
    // marks, as the command bar hands them.
    void LlenarBúsqueda(short SwTipo, const QString& SQL, const plataforma::Valores& valores = {});
    // Gives the focus to the list of the last search (Tipo is not used).
    void Seleccionar(short Tipo);
    // The picked code: in mode 5 the invoice's IdFactura; in mode 3 the
    // product's IdProducto; else its CódigoProducto. "0" for an empty list or
    // any error.
    QString DevolverCódigo();
    // The width of a column of the product list in twips (0 hides it).
    void OcultarColumna(short IdCol, double Ancho);

    // Inner parts and state, for hosts and tests.
    telarin::GridEditable* Ms(int indice) const { return indice == 1 ? msFacturas_ : msProductos_; }
    telarin::GridEditable* MsDetalle() const { return msDetalle_; }
    QWidget* PtrDetalle() const { return ptrDetalle_; }
    telarin::CheckBox* Chk() const { return chk_; }
    short Modo() const { return modo_; }
    // Enter or a click: reports the current row of the stored mode's list.
    void Elegir();

signals:
    // In declaration order; hosts bind them by position.
    void CancelarBusqueda();
    void AgregarRegistro(const QString& CodigoProducto, const QString& IdProducto_A, unsigned char SwPreparacion,
                         const QString& IdPresentacion);
    // Declared for hosts; the control never raises it.
    void ModificarProducto(const QString& CodigoProducto);
    void ModificarFactura(const QString& IdFactura);
    void ActivarBusqueda(unsigned char SWActivar);

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void keyPressEvent(QKeyEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    // Esc and Enter of the control and its lists; true when taken.
    bool Tecla(int tecla);
    void LlenarDetalle();
    void Distribuir();

    telarin::GridEditable* msProductos_ = nullptr;
    telarin::GridEditable* msFacturas_ = nullptr;
    telarin::GridEditable* msDetalle_ = nullptr;
    QWidget* ptrDetalle_ = nullptr;
    QWidget* franja_ = nullptr;
    QLabel* lblDetalle_ = nullptr;
    QLabel* lblChk_ = nullptr;
    telarin::CheckBox* chk_ = nullptr;
    short modo_ = 0;
};

}  // namespace vendora
