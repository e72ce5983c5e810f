#pragma once
// What each unique index of the company database keeps unique, in the words a
// user knows, for the message of a statement the index refuses (a product code
// or a document number taken by another workstation, a table's second open
// account...).

namespace basedatos {

void RegistrarValoresÚnicos();

}  // namespace basedatos
