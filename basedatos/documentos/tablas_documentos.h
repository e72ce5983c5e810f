#pragma once
// The tables of the documents and their accounting: numbering resolutions and
// counters, the headers and lines of purchases, notes, payment vouchers and cash
// receipts, withholdings, discounts, the chart of accounts and the accounts each
// company posts to, and the documents posted by the accounting procedures.
// They join the company schema next to TablasEmpresa().
#include "basedatos/esquema.h"

#include <vector>

namespace basedatos {

std::vector<Tabla> TablasDocumentos();
std::vector<Vista> VistasDocumentos();

}  // namespace basedatos
