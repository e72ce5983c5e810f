#pragma once
// Settings of the touch ordering blocks: the workstation's keys of section
// "Variables" (and "TemasPrograma" for the theme) under the program's name,
// read as the blocks read them. Numbers are read by their leading number;
// colours are whole decimal numbers where a negative value is a system colour
// (its 32-bit pattern has the high bit set), so "-2147483633" is the button face.
#include "lustrin/colores.h"

#include <QString>
#include <optional>

namespace vendora::touch {

QString Variable(const QString& clave, const QString& defecto = QString());
void GuardarVariable(const QString& clave, const QString& valor);

// The leading number of a text ("12abc" gives 12, "abc" and "" give 0, "-3" -3,
// "2.6" 2.6); a text that does not begin with a number reads 0.
double NúmeroInicial(const QString& texto);
// The leading whole number of a text, 0 when it begins with none.
long long EnteroInicial(const QString& texto);

// A colour setting: the stored whole number as a colour, or nothing when the
// key is absent or does not begin with a number.
std::optional<lustrin::ColorOle> ColorDeTexto(const QString& texto);
lustrin::ColorOle ColorVariable(const QString& clave, lustrin::ColorOle defecto);
// A colour as the settings keep it: decimal, system colours negative.
QString TextoDeColor(lustrin::ColorOle color);

// Twips and pixels through the library's one conversion.
int Px(double twips);
double Tw(int píxeles);

}  // namespace vendora::touch
