#pragma once
// The groups and entries of the application menu panel, from the database:
//   the general menu: every visible form of Formularios, grouped by its Menú;
//   the user's own menu: the forms the session's user has an enabled right to
//   (view PermisosusuariosConsulta), grouped by the user's own group names.
// Groups are ordered by the highest Posición of their forms, entries by
// Posición; "NA" marks forms of no group and an entry captioned "-" is not
// shown. With setting "SwFuncionesCartera" at 1 the entries carry the form's
// Categoría as their id instead of the form's id.
//
// A loader stops at its first failure without a word: what was built stays,
// and the first group is then neither opened nor the groups stacked.
namespace telarin {

class Menu;

void CargarMenúGeneral(Menu& panel);
void CargarMenúUsuario(Menu& panel);

}  // namespace telarin
