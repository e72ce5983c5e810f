#include "plataforma/catalogo.h"

namespace plataforma {

std::vector<ColumnaCatálogo> ColumnasEnCatálogo(Conexión& c, const QString& tabla) {
    std::vector<ColumnaCatálogo> columnas;
    if (c.motor() == Motor::SQLite) {
        Registros r =
            c.Consultar(QStringLiteral("SELECT name, pk FROM pragma_table_info(?) ORDER BY cid"), {tabla});
        for (; !r.Fin(); r.MoverSiguiente()) columnas.push_back({r.Campo(0).Texto(), r.Campo(1).Entero() > 0});
        return columnas;
    }
    Registros r = c.Consultar(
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
        columnas.push_back({NombreCanónico(r.Campo(0).Texto()), r.Campo(1).Entero() > 0});
    return columnas;
}

}  // namespace plataforma
