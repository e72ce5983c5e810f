#pragma once
// Calendario: the month strip of the reservations panel. A year cell and a month
// cell (drop-downs of the column title cells) and one button per day of the
// month; days on which reservations start are marked in salmon with their
// number of reservations as tool tip. A click on a day, or a new month or year,
// tells the host which date to list through CambiarFecha.
//
// The host calls CagarDias and then RevisarReservas each time it shows the
// panel; the strip keeps the month last picked for as long as it lives.
#include <QString>
#include <QWidget>
#include <vector>

namespace telarin {
class Boton2014;
class TítulosColumnas;
}  // namespace telarin

namespace vendora {

class Calendario : public QWidget {
    Q_OBJECT
public:
    explicit Calendario(QWidget* padre = nullptr);

    // Builds the day buttons of the month shown, all unmarked.
    void CagarDias();
    // Marks the days of the month shown on which reservations start. A failed
    // read marks nothing (its message is shown); a day the strip has no button
    // for is skipped.
    void RevisarReservas();

    // Titulos(0) the year cell, Titulos(1) the month cell.
    telarin::TítulosColumnas* Titulos(int índice) const;
    // Day button i (day i + 1); nullptr when the strip has none.
    telarin::Boton2014* Cmd(int índice) const;
    int CantidadDías() const { return static_cast<int>(días_.size()); }

    // Days of a month of a year; 30 for a month outside 1 to 12.
    static int DíasDelMes(int mes, int año);

    // What the clicks and drop-downs do (tests call them directly).
    void Cmd_Click(int índice);
    // A year (0) or month (1) cell took a value from its drop-down.
    void Titulos_Change(int índice);

signals:
    // Dia is the day clicked, or "*" for the whole month; Mes and Anio are the
    // captions of the month and year cells.
    void CambiarFecha(const QString& Dia, const QString& Mes, const QString& Anio);

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    telarin::Boton2014* CrearDía(int índice);
    void Desmarcar(telarin::Boton2014* b);

    telarin::TítulosColumnas* titulos_[2] = {nullptr, nullptr};
    std::vector<telarin::Boton2014*> días_;
};

// The face colours of a day button: unmarked and with reservations.
inline constexpr unsigned int kColorDíaLibre = 16777215;   // white
inline constexpr unsigned int kColorDíaReservas = 8421631;  // salmon (&H008080FF&)

}  // namespace vendora
