#include "comun/dialecto.h"

namespace comun {

QString TipoReal(plataforma::Motor motor) {
    return motor == plataforma::Motor::PostgreSQL ? QStringLiteral("double precision") : QStringLiteral("REAL");
}

QString ComoReal(const QString& expresión, plataforma::Motor motor) {
    return QStringLiteral("CAST(%1 AS %2)").arg(expresión, TipoReal(motor));
}

QString CondiciónTextoNoNumérico(const QString& columna, plataforma::Motor motor) {
    if (motor == plataforma::Motor::PostgreSQL) return {};
    // Blanks around the number are allowed, as in the server's own conversion; an
    // empty text, letters or any other sign make it no number.
    return QStringLiteral("(typeof(%1) = 'text' AND (TRIM(%1) = '' OR TRIM(%1) GLOB '*[^0-9.eE+-]*'))")
        .arg(columna);
}

}  // namespace comun
