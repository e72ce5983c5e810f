#pragma once
// Whether a document's code may be retyped over its label: only where the
// workstation allows it ("cambiarconsecutivos" 1 in the section "Variables" of
// the session's application settings). Every editor that opens its code box
// asks here first.

namespace baseria::editores {

bool CódigoTecleadoPermitido();

}  // namespace baseria::editores
