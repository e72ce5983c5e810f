#pragma once
// The room block of the ticket panel: a hotel room's name and capacity and,
// for a free room, its check-in; for an occupied room, the open stay (customer,
// arrival, departure, days, persons), its guests and the check-out. The stay is
// written when the check-in is saved ("Grabar ingreso"), together with the room
// marked occupied, in one transaction; a room has one open stay at most, also
// when two workstations check it in at once. The check-out sets the departure to
// the server's time.
#include <QString>
#include <QWidget>
#include <optional>
#include <vector>

class QLabel;

namespace telarin {
class BarrT;
class Boton2014;
class GridEditable;
class TextBox;
}  // namespace telarin

namespace vendora::touch {

class BloqueHabitacion : public QWidget {
    Q_OBJECT
public:
    explicit BloqueHabitacion(QWidget* padre = nullptr);

    // Shows a room (its puntoVenta_Mesa Id).
    void Mostrar(const QString& idHabitación);
    // Its place in the ticket panel of outer size W x H (twips) whose total strip is `anchoFranja` wide.
    void Ubicar(double W, double H, double anchoFranja);

    // The buttons' actions (tests call them).
    void RegistrarIngreso();   // Cmd(0)
    void RegistrarSalida();    // Cmd(1)
    void GrabarIngreso();      // Cmd(2)
    void NuevoCliente();       // CmdCliente
    void OperacionHuespedes(int Index);  // bar Bth
    void Salir();              // CmdSalir

    std::vector<QLabel*> LblCampo;
    std::vector<telarin::Boton2014*> Cmd;
    telarin::Boton2014* CmdSalir = nullptr;
    telarin::Boton2014* CmdCliente = nullptr;
    QWidget* FrmCliente = nullptr;
    std::vector<telarin::TextBox*> TxtHab;
    telarin::BarrT* Bth = nullptr;
    telarin::GridEditable* MsHuespedes = nullptr;

    const QString& Habitacion() const { return habitación_; }
    std::optional<long long> Ingreso() const { return ingreso_; }

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void LlenarIngreso(long long número);
    void MostrarBotón(int i);
    void Distribuir();

    QString habitación_;
    std::optional<long long> ingreso_;  // the open stay shown; nothing before a check-in is saved
    double W_ = 0, H_ = 0;
};

}  // namespace vendora::touch
