// The menu tables. A form of the program is a row of Formularios; a user's right
// to a form is a row of UsuariosPermisos (Deshabilitar 1 withholds it; no row,
// no right), where the user may also name the menu group the form shows under.
#include "basedatos/menu/tablas_menu.h"

#include "plataforma/procedimientos.h"

#include <QDate>

namespace basedatos {

namespace {

using namespace tipos;

// The catalogue of forms. Menú names the form's menu group ("NA": none),
// Posición orders the forms within and the groups among themselves, Título is
// the entry's caption ("-": no entry), Categoría an alternative entry id.
// Columnas, TablaDatos and CampoPrincipal describe the form's grid.
Tabla Formularios() {
    return {QStringLiteral("Formularios"),
            {
                {"IdObjeto", Clave},
                {"Título", Texto},
                {"Menú", Texto, "'NA'"},
                {"Posición", Entero},
                {"Visible", Sw, "1"},
                {"Categoría", Entero},
                {"Columnas", Texto},
                {"TablaDatos", Texto},
                {"CampoPrincipal", Texto},
            },
            {{{"Menú", "Posición"}}}};
}

// A user's right to a form, and the group the user files it under.
Tabla UsuariosPermisos() {
    return {QStringLiteral("UsuariosPermisos"),
            {
                {"Id", Id},
                {"IdUsuarioAutorizado", Entero},
                {"IdFormulario", Entero},
                {"Deshabilitar", Sw},
                {"MenuPersonalizado", Texto},
            },
            {{{"IdUsuarioAutorizado", "IdFormulario"}, true}}};
}

// Support questions sent from the program; IdRegWeb is the question's id on the
// support site, Observacion its text ("question|details").
Tabla ReporteErrores() {
    return {QStringLiteral("ReporteErrores"),
            {
                {"Id", Id},
                {"IdRegWeb", Texto},
                {"Observacion", Texto},
            },
            {{{"IdRegWeb"}}}};
}

// Pending tasks of the users. IdClasificación is the task's kind (4: a monthly
// obligation); the task shows from DíasAviso days before FechaTarea.
Tabla UsuariosTareas() {
    return {QStringLiteral("UsuariosTareas"),
            {
                {"IdTarea", Id},
                {"IdRegistroObligación", Entero},
                {"Número", Entero},
                {"FechaTarea", Fecha},
                {"IdUsuarioTarea", Entero},
                {"Título", Texto},
                {"Descripción", Texto},
                {"IdClasificación", Entero},
                {"DíasAviso", Entero},
            },
            {{{"IdUsuarioTarea"}}}};
}

// Financial obligations; the active ones of type 4 fall due every month on
// DíaVencimiento and become tasks of IdResponsable.
Tabla ObligacionesFinacieras() {
    return {QStringLiteral("ObligacionesFinacieras"),
            {
                {"Id", Id},
                {"Fecha", Fecha},
                {"SwActiva", Sw},
                {"NombreObligación", Texto},
                {"DíaVencimiento", Entero},
                {"IdTipo", Entero},
                {"IdResponsable", Entero},
            }};
}

using plataforma::Conexión;
using plataforma::Parámetros;
using plataforma::ResultadoProcedimiento;

// The tasks of a user whose warning day has come, soonest first.
ResultadoProcedimiento TareasUsuarioLlenar(Conexión& c, const Parámetros& p) {
    const plataforma::Valor usuario = plataforma::ValorParámetro(p, QStringLiteral("IdUsuario"));
    plataforma::Registros filas = c.Consultar(
        QStringLiteral("SELECT IdTarea, Título, IdClasificación AS SWTipoTarea, Descripción, FechaTarea, DíasAviso "
                       "FROM UsuariosTareas WHERE IdUsuarioTarea = ? ORDER BY FechaTarea, IdTarea"),
        {usuario});
    const QDate hoy = QDate::currentDate();
    std::vector<plataforma::Valores> elegidas;
    for (const auto& f : filas.Filas()) {
        const QDate fecha = f[4].Fecha();
        if (fecha.isValid() && fecha.addDays(-f[5].Entero()) > hoy) continue;
        elegidas.push_back({f[0], f[1], f[2], f[3]});
    }
    ResultadoProcedimiento r;
    r.registros = plataforma::Registros(
        {QStringLiteral("IdTarea"), QStringLiteral("Título"), QStringLiteral("SWTipoTarea"), QStringLiteral("Descripción")},
        std::move(elegidas));
    return r;
}

}  // namespace

std::vector<Tabla> TablasMenu() {
    return {Formularios(), UsuariosPermisos(), ReporteErrores(), UsuariosTareas(), ObligacionesFinacieras()};
}

std::vector<Vista> VistasMenu() {
    return {
        // Each right of a user with the form it opens: the group is the user's own
        // name for it, or the form's group when the user named none.
        {QStringLiteral("PermisosusuariosConsulta"),
         QStringLiteral("SELECT p.Id, p.IdUsuarioAutorizado AS IdUsuario, p.IdFormulario, p.Deshabilitar, "
                        "COALESCE(NULLIF(p.MenuPersonalizado, ''), f.Menú) AS Menu, f.Posición, "
                        "f.Título AS NombreFormulario, f.Categoría "
                        "FROM UsuariosPermisos p INNER JOIN Formularios f ON f.IdObjeto = p.IdFormulario"),
         {QStringLiteral("IdUsuario"), QStringLiteral("Menu"), QStringLiteral("NombreFormulario")}},
        // The tasks with their month key: year, month and obligation run together,
        // the key by which an obligation's task of a month is found.
        {QStringLiteral("UsuarioTareasConsulta"),
         QStringLiteral("SELECT t.IdTarea, t.IdUsuarioTarea, t.IdRegistroObligación, t.FechaTarea, t.Título, "
                        "t.Descripción, t.IdClasificación, "
                        "SUBSTR(CAST(t.FechaTarea AS TEXT), 1, 4) || SUBSTR(CAST(t.FechaTarea AS TEXT), 6, 2) || "
                        "CAST(t.IdRegistroObligación AS TEXT) AS IdMes FROM UsuariosTareas t"),
         {QStringLiteral("IdMes")}},
    };
}

void RegistrarProcedimientosMenu() {
    plataforma::RegistrarProcedimiento(QStringLiteral("TareasUsuarioLlenar"), {QStringLiteral("IdUsuario")},
                                       &TareasUsuarioLlenar, /*sóloLectura=*/true);
}

}  // namespace basedatos
