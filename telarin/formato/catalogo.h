#pragma once
// The catalogue of format codes: every value a control shows or edits carries a
// code from 0 to 65 that names its display and input format. Here are the names
// the pickers list, the input mask record the text box follows, the kind under
// which an export writes the value, and the defaults the column editors propose
// for a database column from its data type.
#include <QString>

namespace telarin {

constexpr int ÚltimoCódigoFormato = 65;

// The name shown in pickers (list position = code); empty outside 0 to 65.
QString NombreFormato(int código);

// The mask record "kind|display pattern|input mask|button flag": kind 0 plain
// text, 1 masked date or time, 2 address editor; button flag 1 when the box
// offers its drop-down button.
QString MascaraFormato(int código);

// "0" text, "1" number, "2" date, "3" time; empty for 62 to 65 and outside 0 to 61.
QString TipoExportaciónFormato(int código);

// Proposals for a column from its "DATA_TYPE" code (as the catalogue procedure
// "sp_columns" answers it):
//   format code;
//   alignment: 0 left, 1 right, 2 centre;
//   title-cell style: 0 title, 1 title with text filter, 2 title with list filter;
//   fill mode: 0 filled as typed, 7 chosen from a list.
int FormatoPorTipoDato(int tipoDato);
int AlineaciónPorTipoDato(int tipoDato);
int AparienciaPorTipoDato(int tipoDato);
int LlenadoPorTipoDato(int tipoDato);

// A column alignment (0 left, 1 right, 2 centre) as the grid's cell alignment:
// 1 left, 7 right, 4 centre, each vertically centred; anything else 0.
int AlineaciónFlexGrid(int alineación);

// Asked when "." or "," is typed in a numeric box holding `texto`: the character
// code of the workstation's decimal mark in decimal ("44" for ",") when the text
// does not hold that mark yet, "0" when it does (the key is dropped), and an
// empty text when there is no mark to give (before set-up, with an empty box).
QString ValidarSeparadorDecimal(const QString& texto, int tipo = 0);

}  // namespace telarin
