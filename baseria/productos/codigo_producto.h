#pragma once
// How every product code box of the back office finds the product a user typed
// or scanned: by its code first (bar codes are kept as codes), then by its
// generic name, which the purchase order's box has always scanned. The text is
// trimmed and its "'" become "-", as codes are stored.
#include "plataforma/conexion.h"

#include <QString>

namespace baseria::productos {

// The id of the product the text names; 0 when none does (or the text is
// empty). A database error throws plataforma::ErrorBaseDatos: a failed read is
// never taken for a missing product, which would offer to create it twice.
long long IdProductoPorCódigo(plataforma::Conexión& c, const QString& texto);

}  // namespace baseria::productos
