#pragma once
// Painting of the numbered account buttons of the screens that keep several
// sales open at once: the button of account n shows the open invoice of table
// (account) n with its label and net amount, or a free account, or, from the
// host's account list, a vehicle plate and mechanic. The host implements
// BotonesCuentas over its own button array; the painting reads the open sales
// from FacturasConsulta and answers nothing. Failures end the painting silently:
// of one account in ActualizarCuenta, of the rest in LlenarCuentas.
#include <QString>

namespace telarin {
class Boton2014;
}

namespace vendora::touch {

// The host's account buttons; element n is the button of account n. A button's
// tag is its dynamic property "Tag".
class BotonesCuentas {
public:
    virtual ~BotonesCuentas() = default;
    virtual int CantidadBotonesCuentas() const = 0;
    // nullptr when account n has no button.
    virtual telarin::Boton2014* BotonCuenta(int n) const = 0;
};

QString TagBoton(const telarin::Boton2014* b);
void FijarTagBoton(telarin::Boton2014* b, const QString& tag);

// Resets every button to a free account, then paints every open account.
void LlenarCuentas(BotonesCuentas& botones, const QString& listaCuentas);
// Paints the button of one account.
void ActualizarCuenta(BotonesCuentas& botones, const QString& cuenta, const QString& listaCuentas);

}  // namespace vendora::touch
