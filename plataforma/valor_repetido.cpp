// The message of a value refused by a unique index, and the names users know
// for what each index keeps unique.
#include "plataforma/conexion.h"

#include <QReadWriteLock>
#include <vector>

namespace plataforma {

namespace {

struct NombreValorÚnico {
    QString tabla;
    QString columna;
    // The text holds one %1, which Decir fills with the quoted value and its leading space, or
    // with nothing. "Ya existe ese código%1." becomes "Ya existe ese código «7»." or "Ya existe
    // ese código."
    QString texto;
};

QReadWriteLock g_valoresÚnicosLock;

// The reference leaves this function without a lock, so callers hold g_valoresÚnicosLock for as
// long as they use it.
std::vector<NombreValorÚnico>& NombresValoresÚnicos() {
    static std::vector<NombreValorÚnico> nombres;
    return nombres;
}

bool MismoNombre(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

struct Dicho {
    QString mensaje;
    QString valor;
};

// Registered names are tried in the order they were added, and the first whose column belongs to
// the index wins. For an index on (Empresa, Código) with just Código named, its text is used with
// valores[1].
Dicho Decir(const QString& tabla, const QStringList& columnas, const QStringList& valores, const QString& índice) {
    auto entre = [](const QString& v) { return v.isEmpty() ? QString() : QStringLiteral(" «%1»").arg(v); };
    {
        QReadLocker l(&g_valoresÚnicosLock);
        for (const NombreValorÚnico& n : NombresValoresÚnicos()) {
            if (!MismoNombre(n.tabla, tabla)) continue;
            for (int i = 0; i < columnas.size(); ++i) {
                if (!MismoNombre(columnas[i], n.columna)) continue;
                // Values pair with columns by position, so lists of different length give no value
                // rather than a wrong one.
                const QString valor = valores.size() == columnas.size() ? valores[i] : QString();
                return {n.texto.arg(entre(valor)), valor};
            }
        }
    }
    // An index nobody named: its table and columns, as the schema spells them.
    QStringList nombres;
    for (const QString& c : columnas) nombres << NombreCanónico(c);
    const QString valor = valores.join(QStringLiteral(", "));
    if (tabla.isEmpty() && nombres.isEmpty())
        return {QStringLiteral("Ya existe otro registro con ese valor, que debe ser único (índice %1).").arg(índice), valor};
    QString m = QStringLiteral("Ya existe otro registro de %1 con ").arg(NombreCanónico(tabla));
    m += nombres.isEmpty() ? QStringLiteral("ese valor, que debe ser único")
                           : QStringLiteral("el mismo %1").arg(nombres.join(QStringLiteral(", ")));
    if (!valor.isEmpty()) m += QStringLiteral(" (%1)").arg(valor);
    // The index name is a last resort, added when no column can tell the user what was repeated.
    if (nombres.isEmpty() && !índice.isEmpty()) m += QStringLiteral(" (índice %1)").arg(índice);
    return {m + u'.', valor};
}

}  // namespace

// The base class needs the message before valor_ is initialised, so Decir runs once for each.
ErrorValorRepetido::ErrorValorRepetido(const QString& tabla, const QStringList& columnas, const QStringList& valores,
                                       const QString& índice)
    : ErrorBaseDatos(CategoríaError::SentenciaRechazada, Decir(tabla, columnas, valores, índice).mensaje),
      tabla_(tabla),
      columnas_(columnas),
      valor_(Decir(tabla, columnas, valores, índice).valor) {}

// A table and column pair, compared without case, has one entry: naming it again replaces its
// text.
void NombrarValorÚnico(const QString& tabla, const QString& columna, const QString& texto) {
    QWriteLocker l(&g_valoresÚnicosLock);
    for (NombreValorÚnico& n : NombresValoresÚnicos())
        if (MismoNombre(n.tabla, tabla) && MismoNombre(n.columna, columna)) {
            n.texto = texto;
            return;
        }
    NombresValoresÚnicos().push_back({tabla, columna, texto});
}

}  // namespace plataforma
