#pragma once
// SubReserva: the reservation card, one row of HabitacionesReservas (date of
// booking, first and last day, customer, room, persons). A new reservation is
// written when the card is saved, so a card left with Esc or the cancel button
// leaves nothing behind. Nuevo answers the reservation's number, or "0" when
// the user left without saving.
//
// SubHabitaciones: the room choice of a check-in. Nuevo answers the chosen
// room's id, or "0" when the user cancelled; it writes nothing.
//
// Both open through the registry of openers ("SubReserva", "SubHabitaciones",
// one argument: the reservation number or the room proposed).
#include "baseria/formularios/sub_formulario.h"

#include <QString>

namespace telarin {
class Boton2014;
}

namespace vendora {

class SubReserva : public baseria::SubFormulario {
public:
    explicit SubReserva(QWidget* padre = nullptr);

    // "0" (or no number) for a new reservation, else the number to edit.
    static QString Nuevo(const QString& idReserva);

    // Loads the card without showing it.
    void Abrir(const QString& idReserva);
    // Bar button 0 leaves without saving, 1 saves and closes.
    void Operación(int índice) override;
    // Cmd(1) or the keypad's "+": a new customer into the customer box.
    void NuevoCliente();
    // A key seen before the boxes: Esc leaves, F10 saves, the keypad's "+" makes
    // a customer. True when the key was used.
    bool Tecla(int tecla, Qt::KeyboardModifiers modificadores = Qt::NoModifier);

    const QString& Resultado() const { return resultado_; }
    const QString& Número() const { return número_; }
    bool Cerrada() const { return cerrada_; }

    telarin::Boton2014* CmdCliente = nullptr;  // Cmd(1)

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    // Esc on the form itself, or the window closed: as Esc.
    void reject() override { Tecla(Qt::Key_Escape); }

private:
    // Writes the card; false (after the database's message) when the new row
    // could not be inserted, and the card stays open.
    bool Grabar();
    void Cerrar(const QString& resultado);

    QString número_ = QStringLiteral("0");
    bool nueva_ = true;
    bool cerrada_ = false;
    QString resultado_ = QStringLiteral("0");
};

class SubHabitaciones : public baseria::SubFormulario {
public:
    explicit SubHabitaciones(QWidget* padre = nullptr);

    static QString Nuevo(const QString& idHabitación);

    void Abrir(const QString& idHabitación);
    // The title bar's one button cancels.
    void Operación(int índice) override;
    // Cmd(0): accept the room chosen.
    void Aceptar();
    // Esc cancels, F10 accepts, the keypad's "+" is swallowed.
    bool Tecla(int tecla, Qt::KeyboardModifiers modificadores = Qt::NoModifier);

    const QString& Elegida() const { return elegida_; }
    bool Cerrada() const { return cerrada_; }

    telarin::Boton2014* CmdAceptar = nullptr;  // Cmd(0)

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void reject() override { Tecla(Qt::Key_Escape); }

private:
    void Cerrar();

    QString elegida_ = QStringLiteral("0");
    bool cerrada_ = false;
};

// Registers "SubReserva" and "SubHabitaciones" in the registry of openers.
void RegistrarAbridoresReservas();

}  // namespace vendora
