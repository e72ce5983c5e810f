/*
 * Fills a menu panel from two queries, one for the group names and one, run per group, for its
 * entries. The two public loaders differ only in the Fuente they hand to Cargar, which does all
 * the work. Cargar numbers the groups and entries it creates without gaps, and shows the panel
 * only after the last group is built. The helpers report a bad setting or id by throwing, which
 * ends the loading inside Cargar.
 */
#include "telarin/menu/cargar_menu.h"

#include "plataforma/configuracion.h"
#include "telarin/menu/menu_panel.h"
#include "telarin/nucleo/sesion.h"

#include <limits>
#include <stdexcept>

namespace telarin {

namespace {

using plataforma::Registros;
using plataforma::Valor;

// What each loader reads: the groups query, the entries query, and the columns.
struct Fuente {
    // The public loaders fill this structure by position, so the order of the fields must match
    // their lists.
    QString grupos;
    QString entradas;
    // True when both queries also take the session's user as a parameter.
    bool delUsuario;
    QString columnaGrupo;
    QString columnaVisible;  // the entry is shown when it reads 0 (rights) or 1 (catalogue)
    int visibleEsperado;
    QString columnaTítulo;
    QString columnaId;
};

// The switch that gives the entries their Categoría as id; a value that is not
// a number stops the loading.
bool IdPorCategoría() {
    // The database name is part of the settings key, so each database has its own switch. A
    // missing value reads as "0"; an empty or non-numeric one throws.
    const QString texto = plataforma::LeerAjuste(AplicaciónControles() + Sesión().NombreBaseDatos,
                                                 QStringLiteral("Variables"), QStringLiteral("SwFuncionesCartera"),
                                                 QStringLiteral("0"))
                              .trimmed();
    bool ok = false;
    const double n = texto.toDouble(&ok);
    if (!ok) throw std::invalid_argument("SwFuncionesCartera no es un número");
    return n == 1;
}

// Ids must fit in 16 bits, from -32768 to 32767. An id of 40000 throws instead of being cut to
// another number, and the loading stops at that entry.
int IdDeEntrada(const Valor& v) {
    const long long n = v.Entero();
    if (n < std::numeric_limits<short>::min() || n > std::numeric_limits<short>::max())
        throw std::out_of_range("id de entrada fuera de 16 bits");
    return int(n);
}

void Cargar(Menu& panel, const Fuente& f) {
    try {
        // Read before the connection is opened, so a bad setting ends the loading with nothing
        // added to the panel.
        const bool porCategoría = IdPorCategoría();
        auto conexión = ConexiónControles();
        const QString usuario = Sesión().IdUsuarioSesión;
        const plataforma::Valores valoresGrupos =
            f.delUsuario ? plataforma::Valores{usuario} : plataforma::Valores{};
        Registros grupos = conexión->Consultar(f.grupos, valoresGrupos);
        int g = 0;
        for (; !grupos.Fin(); grupos.MoverSiguiente()) {
            const QString nombre = grupos.Campo(0).Texto();
            // Compared without regard to case, so "na" is skipped too, and without using up a
            // group index.
            if (nombre.compare(QStringLiteral("NA"), Qt::CaseInsensitive) == 0) continue;
            // The values follow the order of the question marks in the entries query: group first,
            // then user.
            plataforma::Valores valores{nombre};
            if (f.delUsuario) valores.push_back(usuario);
            Registros entradas = conexión->Consultar(f.entradas, valores);
            // A group without rows is not created and takes no index.
            if (entradas.CantidadRegistros() < 1) continue;
            panel.CrearMenúPrincipal(nombre, g);
            int i = 0;
            for (; !entradas.Fin(); entradas.MoverSiguiente()) {
                // Skipped rows do not advance i, so the entries shown are numbered 0, 1, 2 with no
                // holes. A group whose rows are all skipped still exists, empty, and keeps its
                // index.
                if (entradas.Campo(f.columnaVisible).Entero() != f.visibleEsperado) continue;
                const QString título = entradas.Campo(f.columnaTítulo).Texto();
                if (título == QStringLiteral("-")) continue;
                const int id = IdDeEntrada(entradas.Campo(porCategoría ? QStringLiteral("Categoría") : f.columnaId));
                panel.CrearSubMenú(título, g, i, id);
                ++i;
            }
            // Reached only for a created group: with groups A, NA and B, A gets 0 and B gets 1.
            ++g;
        }
        panel.MostrarMenú();
        panel.CambiarApariencia();
    } catch (const std::exception&) {
        // The loading ends here; what was built stays.
    }
}

}  // namespace

void CargarMenúGeneral(Menu& panel) {
    // The inner query carries Orden so that the outer one can sort by it and still return the name
    // alone. A group needs at least one positive IdObjeto to appear.
    Cargar(panel,
           {QStringLiteral("SELECT Menú FROM (SELECT Menú, MAX(Posición) AS Orden FROM Formularios "
                           "GROUP BY Menú, Visible HAVING MAX(IdObjeto) > 0 AND Visible = 1) Aux ORDER BY Orden"),
            QStringLiteral("SELECT * FROM Formularios WHERE Visible = 1 AND Menú = ? ORDER BY Posición"), false,
            QStringLiteral("Menú"), QStringLiteral("Visible"), 1, QStringLiteral("Título"),
            QStringLiteral("IdObjeto")});
}

void CargarMenúUsuario(Menu& panel) {
    // The user is the only parameter of the groups query but the second one of the entries query.
    Cargar(panel,
           {QStringLiteral("SELECT Menu FROM (SELECT Menu, MAX(Posición) AS Orden FROM PermisosusuariosConsulta "
                           "GROUP BY Menu, Deshabilitar, IdUsuario "
                           "HAVING MAX(IdFormulario) > 0 AND Deshabilitar = 0 AND IdUsuario = ?) Aux ORDER BY Orden"),
            QStringLiteral("SELECT * FROM PermisosusuariosConsulta WHERE Deshabilitar = 0 AND Menu = ? AND "
                           "IdUsuario = ? ORDER BY Posición"),
            true, QStringLiteral("Menu"), QStringLiteral("Deshabilitar"), 0, QStringLiteral("NombreFormulario"),
            QStringLiteral("IdFormulario")});
}

}  // namespace telarin
