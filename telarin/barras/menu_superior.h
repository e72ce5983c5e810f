#pragma once
// MenuSuperior: a strip of section or step buttons built from a button list
// string ("caption|width;" per button), in one of three layouts:
//   0 "Fondo con marco"  a framed panel without buttons, on which the host
//                        places its own controls; an optional border at its
//                        right edge can be dragged to widen or narrow it;
//   1 "Menu superior"    a row of section buttons with a coloured strip below;
//   2 "Wizar"            a column of step buttons, at the left of a wizard.
// In layouts 1 and 2 one button is the current one (drawn in the active
// colours); a click on another makes it current and raises Click.
//
// Positions and sizes are in twips, as the designs give them.
#include "lustrin/colores.h"
#include "lustrin/propiedades.h"

#include <QRectF>
#include <QString>
#include <QWidget>
#include <vector>

class QLabel;

namespace telarin {

class Boton2014;

enum EstilosMarco : int { FondoConMarco = 0, EstiloMenuSuperior = 1, Wizar = 2 };

class MenuSuperior : public QWidget {
    Q_OBJECT
public:
    explicit MenuSuperior(QWidget* padre = nullptr);

    // --- Properties ---
    // The frame's width; setting it lays the strip out again (which recomputes it).
    double SeparadorIzquierdo() const { return marco_.width(); }
    void setSeparadorIzquierdo(double v);
    unsigned char AjustarParent() const { return ajustarParent_; }
    void setAjustarParent(unsigned char v);
    // Takes effect at the next loading.
    unsigned char ImportarFondo() const { return importarFondo_; }
    void setImportarFondo(unsigned char v) { importarFondo_ = v; }
    double MargenRight() const { return margenRight_; }
    void setMargenRight(double v);
    double MargenLeft() const { return margenLeft_; }
    void setMargenLeft(double v);
    double MargenSuperior() const { return margenSuperior_; }
    void setMargenSuperior(double v);
    double EspacioVertical() const { return espacioVertical_; }
    void setEspacioVertical(double v);
    unsigned char ActivarSeparador() const { return activarSeparador_; }
    void setActivarSeparador(unsigned char v);
    int Estilo() const { return estilo_; }
    void setEstilo(int v);
    QString PropiedadesBotones() const { return propiedadesBotones_; }
    void setPropiedadesBotones(const QString& v);
    double HeightBotónMenú() const { return heightBotónMenú_; }
    void setHeightBotónMenú(double v);

    // --- Methods ---
    // Makes button Index current as a click does (Click included); nothing when
    // it is current already. Members that name a missing button throw
    // std::out_of_range.
    void ActivarMenu(int Index);
    // Every button enabled when SwLocked is not 0, disabled when it is 0.
    void Bloquear(unsigned char SwLocked);
    // Sets button Index's flag ("1" shows it in the column) and stacks the column
    // again from the top.
    void MostraOcultarBoton(int Index, int Visible);
    QString TítuloActual() const;

    // --- Persistence ---
    void LeerPropiedades(const lustrin::ConjuntoPropiedades& p);
    void EscribirPropiedades(lustrin::ConjuntoPropiedades& p) const;

    // --- Inside, for hosts and tests ---
    void OrganizarMarco();
    int ÍndiceActual() const { return actual_; }
    int CantidadBotonesCreados() const { return int(botones_.size()); }
    Boton2014* Botón(int i) const;
    QString Bandera(int i) const;
    QLabel* LblBorde() const { return lblBorde_; }
    // The frame rectangle in twips.
    QRectF Marco() const { return marco_; }
    lustrin::ColorOle ColorMenú() const { return colorMenú_; }
    lustrin::ColorOle ColorBorde() const { return colorBorde_; }
    bool Distribuido() const { return distribuido_; }

signals:
    // The right border was dragged; Separador1 is the frame's new width.
    void Resize(double Separador1);
    // Index became current; BotonAnterior was current before; Título_M is
    // button Index's caption.
    void Click(int Index, int BotonAnterior, const QString& Título_M);
    void PropiedadCambiada(const QString& nombre);

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void CrearBotonesFila();
    void CrearBotonesWizar();
    int QuitarBotonesYContar();
    Boton2014* BotónÍndice(int i);
    void AjustarAlPadre();
    void FijarColorMenú(lustrin::ColorOle c);
    void FijarColorLetra(lustrin::ColorOle c);
    void FijarColorBorde(lustrin::ColorOle c);
    void ClicBotón(int k);

    QLabel* lblBorde_ = nullptr;
    std::vector<Boton2014*> botones_;
    std::vector<QString> banderas_;
    QRectF marco_{0, 0, 2000, 0};
    int estilo_ = FondoConMarco;
    QString propiedadesBotones_;
    double heightBotónMenú_ = 300;
    double espacioVertical_ = 0;
    double margenLeft_ = 0, margenRight_ = 0, margenSuperior_ = 0;
    unsigned char ajustarParent_ = 0, activarSeparador_ = 0, importarFondo_ = 0;
    int actual_ = 0;
    bool distribuido_ = false;
    bool arrastrando_ = false;
    bool organizando_ = false;
    lustrin::ColorOle colorMenú_ = 0x00E0E0E0;
    lustrin::ColorOle colorLetra_ = 0;
    lustrin::ColorOle colorBorde_ = 0x00F0F0F0;
};

}  // namespace telarin
