#pragma once
// Colours a control or form from the workstation's theme (section
// "TemasPrograma" of the program's settings): the stored text is the colour
// number (0x00BBGGRR, or a system colour). A missing key, a kind without a key
// or a colour that cannot be read leaves the colour unchanged.
//
//   kind  background           text
//   0     "Fondo"              "GridForeColor"
//   1     "FondoTitulosGrid"   "ColorLetraTítulos"
//   2     "GridForeColor"      "ColorLetraMenú"
//   3     -                    "LetraTitulosGrid"
//   4     -                    "GridForeColor"
//   5     -                    "TítulosSubFormularios"
//   6     -                    "EtiquetasCampos"
//
// An object with a "BackColor" or "ForeColor" property gets the colour number
// there; any other widget gets it in its palette (window and base, or the text
// roles).
class QObject;

void AplicarTemaFondo(QObject* objeto, short tipo);
void AplicarTemaLetra(QObject* objeto, short tipo);
