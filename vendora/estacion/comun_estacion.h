#pragma once
// Small helpers shared by the order station, its bars and the order-line
// dialogs: the workstation's "Variables" settings, ids read from texts, the
// session user and touch buttons.
#include "lustrin/colores.h"
#include "plataforma/decimal.h"
#include "plataforma/valor.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

class QWidget;

namespace telarin {
class Boton2014;
}

namespace vendora {

// A setting of section "Variables" of the program; `defecto` when missing.
QString Variable(const QString& clave, const QString& defecto = QString());
// The same read as a whole number (0 when missing or not a number).
long long VariableNúmero(const QString& clave);

// A whole number above 0 written in a text ("12", " 7 "), else 0: "12abc",
// "1.5", "" and "-3" give 0. Ids of lines, accounts and tables are read so.
long long IdDeTexto(const QString& texto);

// The session user of the point of sale (the waiter on the order station), as
// a number (0 when nobody).
long long UsuarioSesión();

// Whether a sale screen may close: not while an account (`idFactura` above 0)
// is being edited, which it says ("No se puede salir ...").
bool SePuedeCerrarPantalla(const QString& idFactura);

// A large touch button of the dialogs: custom colours, bold caption.
telarin::Boton2014* BotónTáctil(QWidget* padre, const QString& caption, lustrin::ColorOle fondo,
                                lustrin::ColorOle letra, int puntos = 12);

// A value as a format code shows it (1 "##,##0", 2 quantities, 6 "$ ##,##0",
// 7 "$ ##,##0.0", 11 percentages of a fraction).
QString Formato(plataforma::Decimal valor, int código);

// The decimal text of a value with its digits typed after it (the keypad's
// "append"): "0" and "7" give 7, "1.5" and "3" give 1.53. Nothing when the
// result would not fit (more than 12 whole digits): the key is ignored.
std::optional<plataforma::Decimal> Añadir(plataforma::Decimal valor, const QString& dígitos);
// The keypad's text after one more key (or several, typed in turn): a digit,
// or the workstation's decimal mark (SeparadorDecimal), taken once ("" then
// the mark gives "0,").
// Nothing when the key adds nothing: a second mark, a thirteenth whole digit or
// a fifth decimal. "0" counts as nothing typed.
std::optional<QString> Teclear(const QString& tecleado, const QString& tecla);
// The value of a keypad's text ("2," is 2, "2,5" two and a half; "" is 0).
plataforma::Decimal ValorTecleado(const QString& tecleado);
// The value's text less its last character; empty (or "-") gives 0.
plataforma::Decimal QuitarÚltimo(plataforma::Decimal valor);
// Half to the even neighbour, to whole units (1234.5 -> 1234, 1235.5 -> 1236).
plataforma::Decimal RedondearPar(plataforma::Decimal valor);

}  // namespace vendora
