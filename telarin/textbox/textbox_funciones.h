#pragma once
// Small pure rules of the text box: what a Backspace leaves, the value a NULL
// field loads as, which codes are numeric, and the cell move that a grid makes
// when its cell editor asks to leave the cell. None keeps state or touches the
// screen.
#include "plataforma/valor.h"

#include <QDate>
#include <QString>

namespace telarin {

// 1 when both texts are non-empty, else 0.
unsigned char TextosNoVacíos(const QString& a, const QString& b);

// The text after a Backspace: without the selected part when something is
// selected or the caret is not at the end (so with the caret inside and nothing
// selected the text comes back unchanged), without its last character when the
// caret is at the end with nothing selected. `posición` is where the selection
// starts (or the caret, without a selection), counted from 0.
QString BorrarEnCursor(const QString& texto, const QString& seleccionado, int posición);

// 1 when a deletion would leave the text empty: the whole text is selected, or
// it has one character or none.
unsigned char BorraTodoElTexto(const QString& texto, const QString& seleccionado, int posición);

// True for the codes whose values are dates (they export as dates): a NULL date
// loads empty.
bool EsFormatoFecha(int código);

// The one range of dates that every date box and every import accepts:
// 01/01/1900 to 31/12/2100. A date outside it is a slip (31/12/9999, 01/01/0001)
// that no document, contract or card may keep.
inline constexpr int AñoMínimoAdmitido = 1900;
inline constexpr int AñoMáximoAdmitido = 2100;
bool FechaAdmitida(const QDate& fecha);
// The date box's message for a date outside the range (or no date at all).
QString MensajeFechaNoAdmitida();

// The value a field loads as: a NULL becomes the code's default (the empty text
// for 0 and 17, 0 for 1 to 16, 18 and 19, the empty text for the date codes and
// the other codes above 21), and stays NULL for 20 and 21. Any other value comes
// back unchanged.
plataforma::Valor ValorPorDefectoFormato(const plataforma::Valor& valor, int código);

// 1 for the numeric codes 1 to 16, else 0.
unsigned char EsFormatoNumérico(int código);

// The cell a grid moves to for a movement key ("39" right, "13" Enter, "38" up,
// "40" down, "37" left), as "column|row|moved|past-the-end"; positions count
// from 0, the flags are "1" or "0".
QString MoverCeldaTecla(int columna, int columnas, int fila, int filas, const QString& tecla);

// The key (column 0) and the shown text (column 1) of a row a lookup answers,
// its `columnas` columns joined by "|". The shown column holds a name, which may
// hold a "|" of its own: the fields a row has beyond `columnas` belong to it, and
// the columns after it are counted from the end. With the key column shown as
// well (`claveMostrada`: free text, the row is "text|text") both are the text.
struct PartesFilaLista {
    QString clave;
    QString mostrado;
};
PartesFilaLista LeerFilaLista(const QString& fila, int columnas, bool claveMostrada);

// The number of columns a list-field text ("IdContacto,Nombre") names; 2 when
// it names none.
int ColumnasListField(const QString& listField);

}  // namespace telarin
