#pragma once
// The purchases' own tables and views, and what a purchase line is worth.
//
// A purchase line is worth, from its stored values: the gross (unit price ×
// quantity), less its discount (the line's rate of the gross plus the amount
// typed as ValorDescuento), which leaves the base; on the base, its VAT (when
// the purchase is invoiced with tax), its healthy-food tax
// (PorcentajeImpuestoVariable) and its consumption tax (ICO). Each amount is
// rounded to cents. The editors show these amounts and the posting of a
// purchase posts the same ones, so both come from LíneaCompra.
#include "basedatos/esquema.h"
#include "plataforma/decimal.h"

#include <vector>

namespace basedatos {

std::vector<Tabla> TablasCompras();
// The views read ComprasDetalles, Compras, Productos and ProductosEmpaques.
std::vector<Vista> VistasCompras();

struct ValoresLíneaCompra {
    plataforma::Decimal cantidad, precio, descuento /* a fraction */, valorDescuento, iva, saludable, consumo;
};

struct ImportesCompra {
    plataforma::Decimal bruto, descuento, base, iva, saludable, consumo, neto;
    ImportesCompra& operator+=(const ImportesCompra& o);
};

ImportesCompra LíneaCompra(const ValoresLíneaCompra& v, bool conIva);

// The lines of a purchase as they are stored, summed; `porLínea` (when given)
// receives each line's amounts with its product and Número.
struct LíneaCompraGuardada {
    long long número = 0, producto = 0;
    plataforma::Decimal cantidad, unidades;  // quantity and units per package
    QString cuenta;                          // the line's own account
    ImportesCompra importes;
};
ImportesCompra LíneasCompra(plataforma::Conexión& c, long long idCompra, bool conIva,
                            std::vector<LíneaCompraGuardada>* porLínea = nullptr);

}  // namespace basedatos
