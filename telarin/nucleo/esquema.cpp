#include "telarin/nucleo/esquema.h"

#include "telarin/nucleo/sesion.h"

#include <QStringList>
#include <algorithm>

namespace telarin {

namespace {

QStringList Nombres(plataforma::Registros r) {
    QStringList nombres;
    for (; !r.Fin(); r.MoverSiguiente()) nombres << plataforma::NombreCanónico(r.Campo(0).Texto());
    return nombres;
}

void OrdenarSinCaja(QStringList& l) {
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
    std::vector<ColumnaTabla> columnas;
    if (c.motor() == plataforma::Motor::SQLite) {
        plataforma::Registros r =
            c.Consultar(QStringLiteral("SELECT name, pk FROM pragma_table_info(?) ORDER BY cid"), {tabla});
        for (; !r.Fin(); r.MoverSiguiente()) columnas.push_back({r.Campo(0).Texto(), r.Campo(1).Entero() > 0});
        return columnas;
    }
    plataforma::Registros r = c.Consultar(
        QStringLiteral("SELECT c.column_name, CASE WHEN k.column_name IS NULL THEN 0 ELSE 1 END "
                       "FROM information_schema.columns c "
                       "LEFT JOIN (SELECT u.table_name, u.column_name FROM information_schema.table_constraints t "
                       "JOIN information_schema.key_column_usage u ON u.constraint_name = t.constraint_name "
                       "AND u.table_schema = t.table_schema AND u.table_name = t.table_name "
                       "WHERE t.constraint_type = 'PRIMARY KEY' AND t.table_schema = current_schema()) k "
                       "ON k.table_name = c.table_name AND k.column_name = c.column_name "
                       "WHERE c.table_schema = current_schema() AND lower(c.table_name) = lower(?) "
                       "ORDER BY c.ordinal_position"),
        {tabla});
    for (; !r.Fin(); r.MoverSiguiente())
        columnas.push_back({plataforma::NombreCanónico(r.Campo(0).Texto()), r.Campo(1).Entero() > 0});
    return columnas;
}

}  // namespace telarin
