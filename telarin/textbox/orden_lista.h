#pragma once
// An option of a lookup box that its form sets: a lookup whose list is a
// party's own documents lists them as soon as it opens, before anything is
// typed, in this order (an ORDER BY of the listed columns, the program's own
// text, e.g. "IdFactura DESC" for the newest first). Its button then opens the
// whole list, not narrowed to the value the box shows; what is typed only
// narrows the rows fetched. Empty (the default): the list waits for more than
// Caracteres_Buscar typed characters and is ordered by its shown column.
#include "plataforma/valor.h"

#include <QString>

namespace telarin {

class TextBox;

void FijarOrdenListaAlAbrir(TextBox& caja, const QString& orden);
QString OrdenListaAlAbrir(const TextBox& caja);

// The values bound to the "?" of the box's list condition (FiltroCombo), in
// order: set right after the condition, which leaves none when it is set again
// (a host's own text, a grid cell's or the stored properties).
void FijarValoresFiltroCombo(TextBox& caja, const plataforma::Valores& valores);
plataforma::Valores ValoresFiltroCombo(const TextBox& caja);
void OlvidarValoresFiltroCombo(const TextBox& caja);

}  // namespace telarin
