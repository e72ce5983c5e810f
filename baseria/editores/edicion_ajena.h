#pragma once
// Whether another opening edits a document that a receipt, a voucher, a note
// or a re-post is about to settle, correct or post. Its stored lines may hold
// what that opening typed and has not saved: nothing may settle or post over
// them until it saves or leaves.
#include "plataforma/conexion.h"

#include <QString>
#include <memory>

namespace baseria::editores {

// The line that names who edits document `id` of header table `documento`
// ("La factura está en edición por CAJERO en la estación CAJA2 desde las
// 14:05: ..."), or empty when no other opening holds it. The question is asked
// by taking its edit mark and letting it go at once; a mark that cannot be
// asked answers with why, as a held one does. `qué` names the document in the
// line. A document no live opening holds whose journal a dead opening left
// is put back as its last save left it while the mark is held, so that what
// follows reads the saved document, not the dead workstation's typing.
QString EdiciónAjena(const std::shared_ptr<plataforma::Conexión>& c, const QString& documento, long long id,
                     const QString& qué);

// The name of a header table's document in such a line ("La factura", "La compra", ...).
QString NombreDocumentoEnEdición(const QString& documento);

}  // namespace baseria::editores
