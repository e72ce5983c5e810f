/*
 * Tries the text as an exact code and then as a generic name, taking the lowest id among
 * duplicates.
 */
#include "baseria/productos/codigo_producto.h"

namespace baseria::productos {

long long IdProductoPorCódigo(plataforma::Conexión& c, const QString& texto) {
    const QString código = QString(texto).replace(u'\'', u'-').trimmed();
    if (código.isEmpty()) return 0;
    for (const char* columna : {"CódigoProducto", "NombreGenérico"}) {
        plataforma::Registros r = c.Consultar(
            QStringLiteral("SELECT IdProducto FROM Productos WHERE %1 = ? ORDER BY IdProducto LIMIT 1")
                .arg(QString::fromUtf8(columna)),
            {código});
        // Ids of zero or less count as no match, so the search moves on to the next column.
        if (!r.Fin() && r.Campo(0).Entero() > 0) return r.Campo(0).Entero();
    }
    return 0;
}

}  // namespace baseria::productos
