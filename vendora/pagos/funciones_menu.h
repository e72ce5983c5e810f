#pragma once
// The point of sale's operations menu: every sale screen hands a function number
// to EjecutarFunciónMenú (0 themes, 1 purchase, 2 payment voucher, 3 customer
// payment, 4 and 5 stock entry and exit, 6 cash base, 7 password, 8 cash close,
// 9 settings, 10 closing report, 12 delivery staff, 13 invoice browser, 14 opening
// report, 17 dosing, 18 delivery settlement; any other number does nothing).
// Screens of other parts of the program are reached by name; a missing one says
// "Función no disponible" and nothing is written.
#include <QString>
#include <functional>

class QWidget;

void EjecutarFunciónMenú(int función, QWidget* formulario, const QString& idCierre);

// The company of a new document: a user who may work with every company picks
// one when the installation keeps several; everyone else gets their own. An
// empty answer means the chooser was left without a choice.
QString ValidarEmpresa();

// The delivery settlement of function 18.
void LiquidarDelivery();

// A search of the keyboard sale screens: the SELECT with one "?" and the value it
// takes (the typed text inside "%", its own "%", "_" and "\" escaped, with
// ESCAPE '\'). Kinds: "0" code, "1" and "3" name, "2" generic name, "4" invoices by
// code; any other kind lists every product and takes no value.
struct ConsultaConValor {
    QString sql;
    QString valor;  // empty with no placeholder
};
ConsultaConValor ConsultaBúsqueda(const QString& tipo, const QString& texto);

// How the program ends after the cash day is closed from the menu (tests replace
// it; by default the application quits).
void FijarTerminarPrograma(std::function<void()> terminar);
