#pragma once
// The kinds of customer note a company makes, and which editor a note opens in.
//  - The plain note (SubNotasClientes) corrects any invoice of the customer,
//    sent to the tax service or not, or none: every company makes it.
//  - The electronic note (SubNotasClientes_Elect) corrects only invoices the
//    tax service holds: offered to a company that invoices electronically
//    (its invoice editor is the electronic one, one of its invoice
//    resolutions carries the service's credentials, or it has sent invoices).
// A note records the kind it was made as (NotasDebito.SwElectrónica: 1
// electronic, 0 plain) and opens in that kind's editor; a note without it
// (made by older programs, by the wizard or at the point of sale) opens in the
// electronic editor, as it always did.
#include "plataforma/conexion.h"

#include <QString>
#include <vector>

namespace baseria::notas {

enum class ClaseNotaCliente { Plana, Electrónica };

struct OpciónNotaCliente {
    ClaseNotaCliente clase;
    QString nombre;  // as the user chooses it
};

// Whether the company invoices electronically.
bool EmpresaFacturaElectrónica(plataforma::Conexión& c, long long idEmpresa);
// The kinds the company makes, the plain note first.
std::vector<OpciónNotaCliente> ClasesNotaCliente(plataforma::Conexión& c, long long idEmpresa);
// Records the kind of a note (before its editor first opens it).
void FijarClaseNotaCliente(plataforma::Conexión& c, long long idNota, ClaseNotaCliente clase);
// The registered name of the editor the note opens in.
QString EditorNotaCliente(plataforma::Conexión& c, long long idNota);

}  // namespace baseria::notas
