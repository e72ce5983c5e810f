#pragma once
// BarrT: the title bar on top of every editor and dialog. A coloured strip 400
// twips high with the form's title at the left and a row of small icon buttons
// at the right, button 0 rightmost (by the hosts' convention the close button).
// A click on button i raises Operación(i) (the signal Operacion); dragging the strip or its title moves
// the host window.
//
// The buttons come from the button property string (propiedades_botones.h) and
// CantidadBotones, plus one persisted picture per button. Button 0 always exists
// and is the template every further button copies.
#include "lustrin/colores.h"
#include "lustrin/propiedades.h"
#include "telarin/barras/botones_editables.h"

#include <QImage>
#include <QPoint>
#include <QString>
#include <QWidget>
#include <vector>

class QLabel;

namespace telarin {

class Boton2014;

class BarrT : public QWidget, public BotonesEditables {
    Q_OBJECT
public:
    explicit BarrT(QWidget* padre = nullptr);

    // --- Public members ---
    QString Título() const;
    void setTítulo(const QString& v);
    // The theme switch as text; setting "1" takes the bar colour from the theme's
    // grid-title colour. A text that is not a number from 0 to 255 throws
    // std::invalid_argument.
    QString Tema() const { return QString::number(tema_); }
    void setTema(const QString& v);
    // Members that name a button throw std::out_of_range when it does not exist.
    QString DevolverPropiedad(int Index, int IdPropiedad) const override;
    void CambiarPropiedad(int Index, const QString& Valor1, const QString& Valor2, const QString& Valor3) override;
    int NBotones() const override { return cantidadBotones_; }
    int BotonIndex() const { return botonIndex_; }
    void setBotonIndex(int v);
    QImage BotonIconPicture(int Index) const override;
    QImage BotonIcon() const { return BotonIconPicture(botonIndex_); }
    void setBotonIcon(const QImage& v);
    void AgregarBoton() override;
    void BorrarBoton() override;
    lustrin::ColorOle BackColor() const { return colorBarra_; }
    // Sets the flag of button Index (1 hides, 0 shows) and closes the shown
    // buttons up leftwards from button 0's place. A button hidden here stays
    // hidden through later layouts (a resize, a property change) until it is
    // shown here again.
    void MostraOcultarBoton(int Index, int Visible);
    bool Oculto(int i) const;

    // Design properties.
    QString PropiedadesBotones() const { return propiedadesBotones_; }
    int CantidadBotones() const { return cantidadBotones_; }

    // --- Persistence ---
    void IniciarPropiedades();
    void LeerPropiedades(const lustrin::ConjuntoPropiedades& p);
    void EscribirPropiedades(lustrin::ConjuntoPropiedades& p) const;

    // --- Inside, for hosts and tests ---
    int CantidadBotonesCreados() const { return int(botones_.size()); }
    Boton2014* Botón(int i) const;
    QString Bandera(int i) const;
    QLabel* LblTítulo() const { return lblTítulo_; }
    bool Arrastrando() const { return arrastrando_; }
    // Lays the buttons out right-aligned (button 0 rightmost), all but those a
    // host hid with MostraOcultarBoton.
    void UbicarBotones();

signals:
    // Operación: a click on button Index (0 = rightmost). Signal names stay in
    // plain letters, which is all the meta-object compiler reads.
    void Operacion(int Index);
    void PropiedadCambiada(const QString& nombre);

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;

private:
    void CrearBotones();
    Boton2014* NuevoBotón();
    void QuitarÚltimo();
    void ArmarPropiedadesBotones();
    void AplicarColor(lustrin::ColorOle color);
    void ExigirBotón(int i) const;

    QLabel* lblTítulo_ = nullptr;
    std::vector<Boton2014*> botones_;
    std::vector<QString> banderas_;   // each button's flag (its Tag)
    // The buttons a host hid at run time: a read-only or locked form hides its
    // save, new and delete buttons, and no layout may bring them back. The
    // stored flags are not read for this: forms keep other numbers in them.
    std::vector<bool> ocultos_;
    int cantidadBotones_ = 0;
    QString propiedadesBotones_ = QStringLiteral("0");
    unsigned char tema_ = 0;
    int botonIndex_ = 0;
    lustrin::ColorOle colorBarra_ = 0;
    bool arrastrando_ = false;
    QPoint inicioArrastre_;
    bool ajustando_ = false;
};

}  // namespace telarin
