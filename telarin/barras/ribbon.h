#pragma once
// Ribbon: a horizontal bar of push buttons whose number, captions, sizes,
// positions and picture placement come from one text, PropiedadesBotones, with
// one picture per button. A click reports the button and the screen point
// under its bottom-left corner, where the host can open a pop-up.
//
// The text is a list of records, each closed by ";", fields by "|":
// 0 caption, 1 width, 2 height, 3 left, 4 top (twips), 5 visible, 6 enabled,
// 7 picture position, 8 title. Fields 5, 6 and 8 are kept and not read. The
// number of buttons is the number of ";".
#include "lustrin/propiedades.h"

#include <QImage>
#include <QString>
#include <QWidget>
#include <vector>

namespace telarin {

class Boton2014;

class Ribbon : public QWidget {
    Q_OBJECT
public:
    explicit Ribbon(QWidget* padre = nullptr);
    ~Ribbon() override;

    short BotonIndex() const { return botonIndex_; }
    // Taken only when it names a button.
    void setBotonIndex(short v);
    QImage BotonIcon() const;
    void setBotonIcon(const QImage& v);
    QString PropiedadesBotones() const { return propiedades_; }
    // Stores the text and lays the buttons out again.
    void setPropiedadesBotones(const QString& v);
    // Disables the button for exactly "0" or "Falso", enables it otherwise.
    void CambiarEstadoBoton(short Index, const QString& Estado_A);

    void LeerPropiedades(const lustrin::ConjuntoPropiedades& p);
    void EscribirPropiedades(lustrin::ConjuntoPropiedades& p) const;

    int CantidadBotones() const { return cantidad_; }
    Boton2014* Cmd(int i) const;
    // The number a field reads as: its leading digits, 0 for none (a minus
    // sign included); -1 for every field of an empty text.
    static int CampoNúmero(const QString& texto, int registro, int campo);
    static QString CampoTexto(const QString& texto, int registro, int campo);

signals:
    // IdOperacion is always 0; XY is "x|y" in screen pixels.
    void Click(uchar Index, uchar IdOperacion, const QString& XY);
    // A persisted property changed (the container marks its form changed).
    void PropiedadCambiada(const QString& nombre);

protected:
    void resizeEvent(QResizeEvent*) override;

private:
    Boton2014* NuevoBotón();
    void Disponer(bool primera);
    void Notificar(const char* nombre) { emit PropiedadCambiada(QString::fromUtf8(nombre)); }

    QWidget* fondo_ = nullptr;
    std::vector<Boton2014*> cmd_;
    QString propiedades_;
    int cantidad_ = 0;
    short botonIndex_ = 0;
};

}  // namespace telarin
