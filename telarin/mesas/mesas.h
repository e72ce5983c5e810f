#pragma once
// Mesas: one tile of the restaurant floor plan (a table, a delivery slot or a
// hotel room). A picture button Cmd(0) with the caption, a name label shown
// while the floor is being arranged, a thin border, and for rooms a second,
// information button Cmd(1). The tile knows nothing of tables or accounts: it
// keeps a few texts for its host, switches its look with Apariencia and reports
// clicks, double clicks and the mouse on its own surface.
//
// Pictures: "MesaExterior.bmp", "MesaInterior.bmp", "Domicilios.bmp",
// "Habitacion.bmp" and "Inf_Habitacion.bmp". A file of that name in the images
// folder (the session's RutaImagenes) wins over the library's own drawing of it;
// "Falta imagenes " names the file only when neither exists. Each picture is
// loaded once per process.
//
// Layout rules are kept in twips (the floor stores positions in twips); the
// children are placed at the pixel equivalents.
#include "lustrin/colores.h"
#include "lustrin/propiedades.h"

#include <QImage>
#include <QLabel>
#include <QRect>
#include <QString>
#include <QWidget>

namespace telarin {

class Boton2014;
using lustrin::ColorOle;

class Mesas : public QWidget {
    Q_OBJECT
public:
    explicit Mesas(QWidget* padre = nullptr);
    ~Mesas() override;

    float CurrentX() const { return currentX_; }
    void setCurrentX(float v);
    float CurrentY() const { return currentY_; }
    void setCurrentY(float v);
    // The caption of Cmd(0); writing it also sets the name label.
    QString NombreMesa() const;
    void setNombreMesa(const QString& v);
    short MesaExterior() const { return mesaExterior_; }
    // Loads the outside picture for any value but 0, the inside one for 0.
    void setMesaExterior(short v);
    ColorOle BackColor() const;
    void setBackColor(ColorOle v);
    ColorOle ForeColor() const;
    void setForeColor(ColorOle v);
    short FontSize() const;
    void setFontSize(short v);
    QString Caption() const;
    // In the room look, also tries the picture named after the caption (see .cpp).
    void setCaption(const QString& v);
    QString IdRepartidor() const;
    void setIdRepartidor(const QString& v);
    QString TextoAyuda() const;
    void setTextoAyuda(const QString& v);
    QString IdVendedor() const;
    void setIdVendedor(const QString& v);
    // The container's tool-tip text (the floor keeps the waiter's or the
    // customer's name there); a write of the present text changes nothing.
    QString ToolTipText() const { return toolTip(); }
    void setToolTipText(const QString& v);

    // Looks: 0 name only, 1 table (SwExt 1 outside), 2 delivery, 3 room,
    // 4 plain button, any other value nothing shown.
    void Apariencia(short Estilo, short SwExt);
    short Estilo() const { return estilo_; }

    Boton2014* Cmd(int índice) const { return índice == 0 ? cmd0_ : (índice == 1 ? cmd1_ : nullptr); }
    QLabel* LblNombre() const { return lblNombre_; }

    // The children's places in twips, as the layout rules give them.
    QRect Shape1Twips() const { return shape1_; }
    QRect CmdTwips(int índice) const { return índice == 0 ? cmd0Tw_ : cmd1Tw_; }
    QRect LblNombreTwips() const { return lblTw_; }

    void LeerPropiedades(const lustrin::ConjuntoPropiedades& p);
    void EscribirPropiedades(lustrin::ConjuntoPropiedades& p) const;

    // The picture of that file name: the images folder first, then the
    // library's own; a null image when neither exists.
    static QImage ImagenMesa(const QString& archivo);
    // Where the library's own pictures are looked up; tests point it elsewhere
    // to see a picture missing.
    static QString RaízImagenesPropias();
    static void FijarRaízImagenesPropias(const QString& raíz);
    // A caption whose text less its last character may name a room picture:
    // letters, digits, blank, "-" and "_" only.
    static bool NombreImagenPermitido(const QString& nombre);

signals:
    void MouseDown(short& Button, short& Shift, float& X, float& Y);
    void MouseMove(short& Button, short& Shift, float& X, float& Y);
    void MouseUp(short& Button, short& Shift, float& X, float& Y);
    // Declared for hosts that bind them by position; the tile never raises them.
    void Exterior();
    void CambiarNombre();
    void CambiarOrden();
    void Click();
    void BorrarMesa();
    void InfMesa();
    void DblClick();
    // A persisted property changed (the container marks its form changed).
    void PropiedadCambiada(const QString& nombre);

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void mouseDoubleClickEvent(QMouseEvent*) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    Boton2014* CrearBotón();
    void Disponer();
    // Loads a look's picture into Cmd(0) (or the given button); shows the
    // missing-picture message when there is none.
    void CargarImagen(Boton2014* botón, const QString& archivo);
    // Writes to Cmd(0) during a refresh are painted once, when the event loop
    // next runs, instead of once per property.
    void PintarLuego();
    void Notificar(const char* nombre) { emit PropiedadCambiada(QString::fromUtf8(nombre)); }

    Boton2014* cmd0_ = nullptr;
    Boton2014* cmd1_ = nullptr;
    QLabel* lblNombre_ = nullptr;
    bool pinturaPendiente_ = false;
    short estilo_ = 0;
    short mesaExterior_ = 0;
    float currentX_ = 0, currentY_ = 0;
    QRect shape1_, cmd0Tw_, cmd1Tw_, lblTw_;
};

}  // namespace telarin
