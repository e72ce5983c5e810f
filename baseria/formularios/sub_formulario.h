#pragma once
// The parts every dialog and editor of the library is built from: the title bar
// BarrT docked at the top, the rectangle Marco that frames the working area,
// optional page panels Fondo(i), an optional step menu Wizar and the bound text
// boxes Txt(i), whose DataField names a column of the table the form edits. The
// layout, load and save routines (llenar_formularios.h) work on these parts.
#include "lustrin/colores.h"

#include <QColor>
#include <QDialog>
#include <QImage>
#include <QString>
#include <vector>

namespace telarin {
class BarrT;
class TextBox;
}  // namespace telarin

namespace baseria {

// The rectangle shape around a form's working area: a border of a given width
// and colour, drawn behind the controls and transparent to the mouse.
class FormaMarco : public QWidget {
public:
    explicit FormaMarco(QWidget* padre = nullptr);
    int BorderWidth() const { return ancho_; }
    void setBorderWidth(int píxeles);
    QColor BorderColor() const { return color_; }
    void setBorderColor(const QColor& color);

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    int ancho_ = 1;
    QColor color_ = QColor(0x80, 0x80, 0x80);
};

// The pictures of the title bars' buttons, drawn in code.
enum class IconoBarra {
    Salir, Grabar, Agregar, Borrar, Buscar, Funciones, Precio, Serial, Anular, Minimizar, Imprimir,
    Producto,      // a product card: a price tag
    Domiciliario,  // the delivery staff: a person
    BorrarDetalle  // a line of a document: a struck-out row
};
QImage ImagenIconoBarra(IconoBarra icono);

class SubFormulario : public QDialog {
public:
    explicit SubFormulario(QWidget* padre = nullptr);

    // The named parts; a form leaves out what it does not have (nullptr, empty).
    telarin::BarrT* BarrT = nullptr;
    FormaMarco* Marco = nullptr;
    std::vector<QWidget*> Fondo;
    QWidget* Wizar = nullptr;  // the step menu
    std::vector<telarin::TextBox*> Txt;

    // The form's size in twips.
    void FijarTamañoTwips(double ancho, double alto);
    // Creates the title bar with its title, its button string (flags; help texts;
    // captions) and one picture per button, and connects its clicks to Operación.
    void CrearBarrT(const QString& título, const QString& propiedadesBotones, const std::vector<IconoBarra>& iconos);
    void CrearMarco();
    // A text box bound to a column, placed in twips, appended to Txt.
    telarin::TextBox* CrearTxt(const QString& dataField, double x, double y, double ancho, double alto,
                               QWidget* padre = nullptr);
    // The form's background colour.
    void FijarFondo(const QColor& color);

    // A click on button `índice` of the title bar (tests call it directly).
    virtual void Operación(int índice) { (void)índice; }

protected:
    void resizeEvent(QResizeEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
};

// Twips and pixels (1440 twips to the inch).
int PxX(double twips);
int PxY(double twips);
double TwX(int píxeles);
double TwY(int píxeles);
void UbicarTwips(QWidget* w, double x, double y, double ancho, double alto);

}  // namespace baseria
