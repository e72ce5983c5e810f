#pragma once
// Whole amounts in Spanish words, by groups of three digits, as invoices and
// receipts print their totals ("dos Millones quinientos Mil Pesos M.L.").
#include "plataforma/decimal.h"

#include <QString>

namespace telarin {

// The words of the amount rounded half away from zero to a whole number; each
// word ends with a blank ("dieci" and "veinti" join the next word). 0 gives an
// empty text. A negative amount starts with "Menos " so that credit documents
// keep their sign. mayúsculas 1 gives the whole text in upper case, any other
// value in lower case.
QString NúmeroEnLetras(plataforma::Decimal monto, int mayúsculas);
// The same for a whole number: every number below 10^15 (and beyond, in
// thousands of billones), past the range of the money type.
QString NúmeroEnLetras(long long entero, int mayúsculas);

// As NúmeroEnLetras; with moneda 1 followed by the currency words ("Peso ",
// "Pesos ", "de Pesos " after whole millions or billions, "Cero Pesos " for 0)
// and "M.L.".
QString ValorEnLetras(plataforma::Decimal monto, int mayúsculas, int moneda);
QString ValorEnLetras(long long entero, int mayúsculas, int moneda);

// The words of one group of three digits: hundreds h, tens t and units u.
QString CentenasEnLetras(int h, int t, int u);
QString DecenasEnLetras(int t, int u);
QString UnidadesEnLetras(int t, int u);

}  // namespace telarin
