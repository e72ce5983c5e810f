/*
 * Gathers catalogue names over the session's shared connection and hands them to the editors as
 * one text. The two list functions share a path: collect names, sort them with the same
 * comparison, join them; a database error on the way ends in an empty text. ColumnasTabla works on
 * the connection it is given and lets the error through, so a direct caller must handle it.
 */
#include "telarin/nucleo/esquema.h"

#include "telarin/nucleo/sesion.h"

#include <QStringList>
#include <algorithm>

namespace telarin {

namespace {

// Reads column 0 alone, so a query passed here must select the name first. The record set is
// walked forward once, to its end.
QStringList Nombres(plataforma::Registros r) {
    QStringList nombres;
    for (; !r.Fin(); r.MoverSiguiente()) nombres << plataforma::NombreCanónico(r.Campo(0).Texto());
    return nombres;
}

void OrdenarSinCaja(QStringList& l) {
    // The order of the query depends on the engine's collation, so the names are sorted again
    // here. The sort is stable: names that differ only in case keep the query's order.
    std::stable_sort(l.begin(), l.end(),
                     [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
}

}  // namespace

QString LlenarTablasVista() {
    try {
        auto c = ConexiónControles();
        QStringList nombres;
        if (c->motor() == plataforma::Motor::SQLite)
            nombres = Nombres(c->Consultar(QStringLiteral(
                "SELECT name FROM sqlite_master WHERE type IN ('table', 'view') AND name NOT LIKE 'sqlite\\_%' "
                "ESCAPE '\\' ORDER BY name")));
        else
            nombres = Nombres(c->Consultar(QStringLiteral(
                "SELECT table_name FROM information_schema.tables WHERE table_schema = current_schema() "
                "AND table_type IN ('BASE TABLE', 'VIEW') ORDER BY table_name")));
        OrdenarSinCaja(nombres);
        return nombres.join(u'|');
    } catch (const plataforma::ErrorBaseDatos&) {
        return {};
    }
}

QString LlenarListaCamposTabla(const QString& tabla) {
    try {
        auto c = ConexiónControles();
        QStringList nombres;
        for (const ColumnaTabla& col : ColumnasTabla(*c, tabla)) nombres << col.nombre;
        OrdenarSinCaja(nombres);
        return nombres.join(u'|');
    } catch (const plataforma::ErrorBaseDatos&) {
        return {};
    }
}

std::vector<ColumnaTabla> ColumnasTabla(plataforma::Conexión& c, const QString& tabla) {
    return plataforma::ColumnasEnCatálogo(c, tabla);
}

}  // namespace telarin
