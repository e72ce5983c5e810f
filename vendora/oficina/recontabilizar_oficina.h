#pragma once
// The back office's command that re-posts the documents whose journal entry no
// longer equals what they are worth, and posts those that have none though they
// should (those an upgrade listed), for administrators only.
#include <QString>

namespace vendora {

// Asks the administrator to confirm, (re-)posts every document out of step whose
// month is open (basedatos::RecontabilizarDesfasados) and tells what was done,
// naming those of closed months; answers what it told ("" when the user is no
// administrator or did not confirm).
QString RecontabilizarDocumentosOficina();

}  // namespace vendora
