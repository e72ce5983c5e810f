/*
 * Checks and converts text arguments, then asks the basedatos layer for the highest number used,
 * over the shared connection. Both functions take the same path: Entero parses each identifier,
 * one that does not parse gives "0" before any query, and the number found goes back as text.
 * Exceptions derived from std::exception also end as "0", so the answer alone does not tell a
 * failed read from a series with no documents.
 */
#include "baseria/documentos/consecutivos.h"

#include "basedatos/documentos/numeracion.h"
#include "comun/conexion_compartida.h"

#include <exception>
#include <optional>

namespace baseria {

namespace {

// A whole number written as text; std::nullopt for anything else.
std::optional<long long> Entero(const QString& texto) {
    bool ok = false;
    const long long n = texto.trimmed().toLongLong(&ok);
    return ok ? std::optional<long long>(n) : std::nullopt;
}

}  // namespace

QString ConsecutivoEmpresa(const QString& tabla, const QString& columna, const QString& idEmpresa,
                           const QString& condición, short idResolución) {
    try {
        const auto empresa = Entero(idEmpresa);
        if (!empresa) return QStringLiteral("0");
        // The mark "*" means nothing is left out and becomes a null string.
        const QString excluir = condición == QLatin1String("*") ? QString() : condición;
        return QString::number(basedatos::MayorNúmeroUsado(*comun::ConexiónCompartida(), tabla, columna, *empresa,
                                                           idResolución > 0 ? idResolución : 0, excluir));
    } catch (const std::exception&) {
        return QStringLiteral("0");
    }
}

QString ConsecutivoMes(const QString& tabla, const QString& columna, const QString& idEmpresa, const QString& mes,
                       const QString& año, const QString& idResolución, short) {
    try {
        // Only the length decides: "24" becomes "2024", and "2024" stays as it is.
        const QString año4 = año.size() == 2 ? QStringLiteral("20") + año : año;
        const auto empresa = Entero(idEmpresa), m = Entero(mes), a = Entero(año4), resolución = Entero(idResolución);
        if (!empresa || !m || !a || !resolución) return QStringLiteral("0");
        return QString::number(basedatos::MayorNúmeroDelMes(*comun::ConexiónCompartida(), tabla, columna, *empresa,
                                                            *resolución, int(*a), int(*m)));
    } catch (const std::exception&) {
        return QStringLiteral("0");
    }
}

}  // namespace baseria
