#pragma once
// Layout, load and save of the forms built on SubFormulario.
//
// An editor's opening method calls exactly one layout routine and, once the
// record id is known, LlenarCampos with its table and key; its save command
// calls GrabarDatosSubFormulario with the same table, key column and key value.
// Positions are in twips. The layout routines run once, when the form opens; a
// missing part ends the routine quietly and what was placed stays placed.
#include "baseria/formularios/sub_formulario.h"

#include <QString>

namespace baseria {

// Marco fills the form under the title bar; the title bar is brought to the front.
void OrganizarSubFormulario(SubFormulario& f);
// Step menu on the left: every panel sits right of the step menu, with the
// size and colour of Fondo(0) (Fondo(0)'s place when there is no step menu).
void OrganizarSubFormularioWizar(SubFormulario& f);
// Step menu across the top: panels below it, as wide as the frame less 100;
// the frame's border takes the theme colour "FondoTitulosGrid".
void OrganizarSubFormularioWizar_H(SubFormulario& f);
// Panels without a step menu, in the form's background colour.
void OrganizarSubFormularioFondos(SubFormulario& f);

// Loads every Txt(i) from the row of `tabla` whose `columnaClave` equals
// `valorClave`, each box from the column its DataField names. The first error
// (no such row or column, a failed query) stops the loop with a message of the
// error; the boxes before it are filled, the ones after it keep their contents.
// True when every box was loaded.
bool LlenarCampos(SubFormulario& f, const QString& tabla, const QString& columnaClave, const QString& valorClave);

// Writes the boxes whose value the user changed (CambioValorInicial) into that
// row with one UPDATE, the assignments in box order; sends nothing when no box
// changed. Answers 0 when the row was written or nothing had changed; a failing
// UPDATE shows the database's message and answers 1, so that a form can stay
// open instead of closing as saved. The fifth argument plays no part.
unsigned char GrabarDatosSubFormulario(SubFormulario& f, const QString& tabla, const QString& columnaClave,
                                       const QString& valorClave, const QString& sinUso = QString());

}  // namespace baseria
