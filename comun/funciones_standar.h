#pragma once
// Delimited records and value helpers. Small records and lists travel through
// the system as one text: elements joined by a separator given by the caller
// ("|" between the fields of a record, ";" between records, and a ";" after
// every record of a list, the last one included). Indexes count from 0;
// splitting is exact and case-sensitive; an empty element between two
// separators is kept, and a separator at the end makes an empty last element.
//
// The helpers that change a list by position (GrabarCampoMatrix,
// SubirCampoMatrix, BajarCampoMatrix) throw std::out_of_range when the caller
// names an element that is not there; DigitoVerificacion throws
// std::invalid_argument for a tax id that is not made of digits. The other
// helpers never throw and answer their "nothing" values.
#include "plataforma/valor.h"

#include <QString>

namespace comun {

// Element `índice`; "-1" when the text is empty or there is no such element.
QString Campo_MT(const QString& texto, int índice, const QString& separador);

// The text with element `índice` replaced; "-1" when the text is empty.
// Throws std::out_of_range for an index outside the list.
QString GrabarCampoMatrix(const QString& texto, int índice, const QString& valor, const QString& separador);

// The highest index of the list (its element count less one, that is the number
// of separators); 0 for an empty text.
int DevolverElementosMatrix(const QString& texto, const QString& separador);

// The list without element `índice`, each kept element followed by the
// separator; the element after the last separator (the empty one of a list
// written with a final separator) is never kept. "-1" when the text is empty.
// An index outside the list removes nothing else.
QString BorrarCampoMatrix(const QString& texto, int índice, const QString& separador);

// Element `índice` swapped with the one before it (Subir) or after it (Bajar);
// "-1" when the text is empty. Throws std::out_of_range when either is missing.
QString SubirCampoMatrix(const QString& texto, int índice, const QString& separador);
QString BajarCampoMatrix(const QString& texto, int índice, const QString& separador);

// Field `campo` of record `registro` of a two-level text. With `swTexto` not 0
// the field as it is written; with `swTexto` 0 the number the field begins with
// (read with a decimal point; empty or no number gives 0), written back with the
// workstation's decimal mark. "-1" when the text is empty; a missing record or
// field gives "" (swTexto not 0) or "0" (swTexto 0).
QString DevolverCampoMatrixD(const QString& texto, int registro, int campo, int swTexto,
                             const QString& separadorRegistro, const QString& separadorCampo);

// The text without any occurrence of `caracter`.
QString BorrarCaracter(const QString& texto, const QString& caracter);

// The text with its first "," turned into "." (a number written with the
// workstation's decimal mark, ready to be read as a number); unchanged without one.
QString ConvertirPunto(const QString& texto);

// The text with every occurrence of `caracter` replaced by `reemplazo`.
QString ConvertirCaracter(const QString& texto, const QString& caracter, const QString& reemplazo);

// Prices from the database's pricing functions, read on the product's row of
// Productos. "0" when the product has no row (and the look-up's other answers).
// The meaning of the small numbers belongs to the database functions: the
// callers pass a number of the document header, the line's package (IdEmpaque)
// and 0 or a further header number.
QString PrecioVentaProducto(const plataforma::Valor& idProducto, int número1, int número2, int número3);
// "0|0" without asking the database when the product id is not above 0;
// otherwise the "|"-joined answer, whose field 1 is the price.
QString PrecioVentaProductoReferencia(const plataforma::Valor& idProducto, const QString& referencia);
QString PrecioCompraProducto(const plataforma::Valor& idProducto, int número1, int número2);

// Check digit "0" to "9" of a Colombian tax id (NIT). Dots are ignored, and so
// is everything from the first "-" on (a check digit already written); blanks
// around are trimmed. An empty id gives "0". Throws std::invalid_argument when
// what remains holds anything but digits, or more than fifteen of them.
QString DigitoVerificacion(const QString& nit);

// The weight of the digit at `posición` (0 for the rightmost) in the check
// digit, for positions 0 to 10; empty for any other position.
QString PrimoVerificacion(int posición);

// Deletes the serial numbers tied to an invoice line that no longer exists.
void BorrarSerialesHuerfanos();

}  // namespace comun
