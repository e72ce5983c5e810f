#include "plataforma/catalogo.h"

#include <unordered_map>

namespace plataforma {

// The columns the catalogue answered on one connection, for one version of the
// schema as that connection knows it.
struct CatálogoGuardado {
    std::uint64_t versión = 0;
    std::unordered_map<QString, std::vector<ColumnaCatálogo>> tablas;
};

namespace {

// A bound on the tables kept: the program names a few dozen; names typed in a
// designer could name more.
constexpr std::size_t kTablasGuardadas = 512;

std::vector<ColumnaCatálogo> LeerCatálogo(Conexión& c, const QString& tabla) {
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

}  // namespace

std::vector<ColumnaCatálogo> ColumnasEnCatálogo(Conexión& c, const QString& tabla) {
    if (!c.catálogo_) c.catálogo_ = std::make_shared<CatálogoGuardado>();
    CatálogoGuardado& g = *c.catálogo_;
    if (g.versión != c.VersiónEsquemaConexión()) {
        g.tablas.clear();
        g.versión = c.VersiónEsquemaConexión();
    }
    // Both engines compare the name without regard to ASCII case.
    const QString clave = PlegarNombrePostgreSQL(tabla);
    if (auto it = g.tablas.find(clave); it != g.tablas.end()) return it->second;
    std::vector<ColumnaCatálogo> columnas = LeerCatálogo(c, tabla);
    // A table not found is asked again: another connection may create it.
    // Reading it may have changed the version (a statement run inside a
    // procedure): then it is not kept.
    if (!columnas.empty() && g.versión == c.VersiónEsquemaConexión()) {
        if (g.tablas.size() >= kTablasGuardadas) g.tablas.clear();
        g.tablas.emplace(clave, columnas);
    }
    return columnas;
}

}  // namespace plataforma
