#pragma once
// ListaZonaMesas: a small dialog listing the salons (PuntoVentaSalones rows
// with SwPreparaciónAlimentos 0) as a column of buttons; ListaZonas answers the
// Id of the salon touched, "0" when the window is closed without a choice.
#include <QDialog>
#include <QString>
#include <map>

namespace telarin {
class Boton2014;
}

namespace vendora {

class ListaZonaMesas : public QDialog {
    Q_OBJECT
public:
    explicit ListaZonaMesas(QWidget* padre = nullptr);

    // Builds the buttons, shows the dialog modally and answers the chosen salon.
    QString ListaZonas();
    // Builds the buttons (ListaZonas does so first).
    void CargarSalones();

    // Button n stands for salon n; nullptr when there is none.
    telarin::Boton2014* CmdSalones(int n) const;
    short Resultado() const { return resultado_; }

private:
    telarin::Boton2014* CrearBotón(int n);

    std::map<int, telarin::Boton2014*> botones_;
    short resultado_ = 0;
};

}  // namespace vendora
