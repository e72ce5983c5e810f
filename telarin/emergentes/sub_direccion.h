#pragma once
// The address entry: a small borderless pop-up that splits a one-line street
// address (street kind, numbers with letters, cardinal points, plot, free
// complement) into nine boxes, lets the user edit them, and joins them back
// into one line. The text box of the address code opens it from its button.
#include "telarin/emergentes/emergente.h"

#include <QString>
#include <array>
#include <vector>

class QLabel;

namespace telarin {

class Boton2014;
class TextBox;

// The nine parts of an address, in the order of the boxes: street kind, first
// number, its letter, first cardinal point, second number, its letter, second
// cardinal point, plot, complement.
using PartesDirección = std::array<QString, 9>;

// The word routines of the address entry.
// The text up to its first blank, trimmed (the whole text, trimmed, without a
// blank); a first word "NA" counts as empty.
QString PrimeraPalabraDirección(const QString& texto);
// The text after its first n characters, trimmed; empty when it is not longer.
QString RestoDirección(const QString& texto, int n);
// A word split into its leading number and the letters after it, as
// "number|letters": "45A" gives "45|A", "12" gives "12|", "SUR" gives "|SUR";
// an empty word gives an empty text.
QString NúmeroYLetra(const QString& palabra);
// Splits an address into its parts.
PartesDirección DividirDirección(const QString& dirección);
// Joins the parts (as the boxes give them) into one line: empty parts
// collapse, and an empty complement leaves one blank at the end.
QString UnirDirección(const PartesDirección& partes);

class SubDireccion : public VentanaEmergente {
    Q_OBJECT
public:
    explicit SubDireccion(QWidget* padre = nullptr);
    static SubDireccion& Instancia();

    // Shows the entry with its left at screen pixel x, 310 twips below y (or
    // above y when it would not fit on the screen), filled from the address;
    // answers the joined address when accepted, the address given otherwise.
    QString ModificarDireccion(int x, int y, const QString& dirección);

    // ModificarDireccion's steps without the modal showing.
    void Preparar(int x, int y, const QString& dirección);
    const QString& Resultado() const { return resultado_; }
    TextBox* Caja(int i) const { return txt_.at(static_cast<std::size_t>(i)); }
    Boton2014* Botón(int i) const { return cmd_.at(static_cast<std::size_t>(i)); }
    // The click of button 1 (accept) or 0 (cancel).
    void PulsarBotón(int índice);

protected:
    bool CierreAutomáticoSuspendido() const override { return true; }
    void keyPressEvent(QKeyEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    std::vector<TextBox*> txt_;
    std::vector<QLabel*> lblTítulos_;
    std::vector<Boton2014*> cmd_;
    QString resultado_;
};

}  // namespace telarin
