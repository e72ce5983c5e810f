#pragma once
// The product pad of the touch screens: ProductosTouchscreen holds one page
// (LstProductos) of product buttons per department, all stacked at the same
// place; the page in front is the one seen. The host creates the pages as the
// department column reports its departments and brings one forward when the
// user presses a department; a press on a product asks the host to add it
// (AgregarRegistro) or, pressed again with summing on, to raise the quantity of
// the ticket's current line (SumarCantidad). Settings of section "Variables":
// colours, font size and summing when a page is created; columns, gap, height,
// order and pictures when it is filled. Geometry is kept in twips.
#include "lustrin/colores.h"

#include <QRectF>
#include <QString>
#include <QWidget>
#include <map>
#include <vector>

namespace telarin {
class Boton2014;
}

namespace vendora::touch {

class LstProductos : public QWidget {
    Q_OBJECT
public:
    explicit LstProductos(QWidget* padre = nullptr);

    // Fills the page with the department's listable products (category 3, active,
    // on the sales list), in order of code or, with "SwOrdenar", of name.
    void LlenarLista(const QString& CodCuenta);
    // Re-lays the buttons across the page's width; tops and heights stay.
    void CambiarTamaño();
    // Forgets the product pressed last ("-1").
    void ActualizarNuevo() { recordado_ = QStringLiteral("-1"); }
    // The stored picture of a product written to the pictures folder; its path,
    // or empty while there is no picture store to read it from.
    QString MostrarImagen(const QString& IdReg);

    // A press on button i (tests and the button's click).
    void Presionar(int i);
    // A right press on button i: shows its width in twips, then takes the width
    // of the button before it (the first button keeps its own).
    void PresionarDerecho(int i);

    int CantidadBotones() const { return int(cmd_.size()); }
    telarin::Boton2014* Boton(int i) const { return cmd_.at(std::size_t(i)); }
    // Where button i stands, in twips.
    QRectF GeometriaTwips(int i) const { return geometría_.at(std::size_t(i)); }
    const QString& Recordado() const { return recordado_; }
    int Columnas() const { return columnas_; }
    double Espacio() const { return espacio_; }
    unsigned char Sumar() const { return sumar_; }

signals:
    void AgregarRegistro(const QString& CodigoProducto, const QString& IdProducto_A, unsigned char SwPreparacion);
    void SumarCantidad(const QString& CodigoProducto);

protected:
    void resizeEvent(QResizeEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;

private:
    telarin::Boton2014* NuevoBoton();
    void Colocar(int i);

    std::vector<telarin::Boton2014*> cmd_;
    std::vector<QRectF> geometría_;
    QString recordado_;
    int columnas_ = 0;   // 0 until filled
    double espacio_ = 0;
    unsigned char sumar_ = 0;
    bool conImágenes_ = false;
};

class ProductosTouchscreen : public QWidget {
    Q_OBJECT
public:
    explicit ProductosTouchscreen(QWidget* padre = nullptr);

    // Lays out the frame and every page.
    void CambiarTamaño();
    // Creates (index above 0) and fills the page of a department, then shows page 0.
    void CrearDepartamento(short IdDepartamento, const QString& CodCuenta, const QString& NombreCuenta);
    // Brings a page to the front and forgets its last product.
    void ActualizarDepartemento(short Index);
    // Re-lays the buttons of every page.
    void TamañoBotones();
    // Forgets the last product of the current page.
    void ActualizarBorrado();

    // The page of a position; nullptr when that position has none.
    LstProductos* Pagina(int i) const;
    short PaginaActual() const { return actual_; }
    QRectF MarcoTwips() const { return marco_; }

signals:
    void AgregarRegistro(const QString& CodigoProducto, const QString& IdProducto_A, unsigned char SwPreparacion);
    void SumarCantidad(const QString& CodigoProducto);

protected:
    void resizeEvent(QResizeEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    LstProductos* NuevaPagina(int i);

    std::map<int, LstProductos*> páginas_;
    short actual_ = 0;
    QRectF marco_;
};

}  // namespace vendora::touch
