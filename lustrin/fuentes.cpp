/*
 * Builds fonts from design names, replacing five classic sans-serif families with Liberation Sans.
 */
#include "lustrin/fuentes.h"

namespace lustrin {

QString FamiliaLocal(const QString& familia) {
    static const char* const clásicas[] = {"Arial", "MS Sans Serif", "Microsoft Sans Serif", "Segoe UI", "Tahoma"};
    // The comparison ignores case but needs the whole name: "Arial Black" stays as it is.
    for (const char* c : clásicas)
        if (familia.compare(QLatin1String(c), Qt::CaseInsensitive) == 0) return QStringLiteral("Liberation Sans");
    return familia;
}

QFont Fuente(const QString& familia, double puntos, bool negrita) {
    QFont f(FamiliaLocal(familia));
    f.setPointSizeF(puntos);
    f.setBold(negrita);
    return f;
}

}  // namespace lustrin
