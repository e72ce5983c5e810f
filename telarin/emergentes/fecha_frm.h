#pragma once
// The calendar that a date text box opens from its button: a month calendar in
// a borderless pop-up just below the box (or above it near the bottom of the
// screen). Its "X" button is the only way out, and closing always takes the
// date the calendar shows, written "dd/mm/yyyy".
#include "telarin/emergentes/emergente.h"

#include <QString>

class QCalendarWidget;
class QFrame;

namespace telarin {

class Boton2014;

class FechaFrm : public VentanaEmergente {
    Q_OBJECT
public:
    explicit FechaFrm(QWidget* padre = nullptr);
    static FechaFrm& Instancia();

    // Opens the calendar on the date of `fecha` (today when it is no date), its
    // left at screen pixel x, 310 twips below y; answers the date chosen, or
    // the date it started with.
    QString CambiarFecha(int x, int y, const QString& fecha);

    // CambiarFecha's steps without the modal showing.
    void Preparar(int x, int y, const QString& fecha);
    const QString& TextoFecha() const { return textoFecha_; }
    QCalendarWidget* Calendario() const { return fecha_; }
    Boton2014* BotónCerrar() const { return cmdOperación_; }

protected:
    bool CierreAutomáticoSuspendido() const override { return true; }
    void keyPressEvent(QKeyEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    QString textoFecha_;
    QFrame* fondo_ = nullptr;
    QCalendarWidget* fecha_ = nullptr;
    Boton2014* cmdOperación_ = nullptr;
};

}  // namespace telarin
