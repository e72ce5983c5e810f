#pragma once
// The purchases' own tables and views, and what a purchase line is worth.
//
// A purchase line is worth, from its stored values: the gross (unit price ×
// quantity, computed exactly), less its discount (the line's rate of the gross plus the amount
// typed as ValorDescuento), which leaves the base; on the base, its VAT (when
// the purchase is invoiced with tax), its healthy-food tax
// (PorcentajeImpuestoVariable) and its consumption tax (ICO). Each amount is
// rounded to cents. The editors show these amounts and the posting of a
// purchase posts the same ones, so both come from LíneaCompra.
#include "basedatos/esquema.h"
#include "plataforma/decimal.h"
#include "plataforma/decimal_fino.h"

#include <vector>

namespace basedatos {

std::vector<Tabla> TablasCompras();
// The views read ComprasDetalles, Compras, Productos and ProductosEmpaques.
std::vector<Vista> VistasCompras();

struct ValoresLíneaCompra {
    plataforma::Decimal cantidad;
    plataforma::DecimalFino precio;  // a price with VAT taken out keeps its eight places
    plataforma::Decimal descuento /* a fraction */, valorDescuento, iva, saludable, consumo;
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

// What a whole purchase is worth. Every reader takes it from here: the
// editors' totals, the header stored by saving (NetoPagar is what the supplier
// is owed), the debts of the payment vouchers and the journal entry.
//
// From the lines' sums: the header's discount rate of the gross (which lowers
// the VAT by the same rate when FacturarIvaDescuento is 1), its fixed discount
// and the global discount come off; the VAT, the healthy-food tax and the
// consumption tax go on: that is the total. The supplier is owed the total less
// every withholding: the concept rows, the single withholding of the header
// and the Rete IVA typed in it. Amounts are rounded to cents.
struct EncabezadoCompra {
    bool conIva = false;
    plataforma::Decimal tasaDescuento;    // a fraction of the gross
    bool descuentoAntesIva = false;       // the rate lowers the VAT too
    plataforma::Decimal valorDescuento;   // a fixed amount
    plataforma::Decimal descuentoGlobal;  // the authorised discount on the whole purchase
    plataforma::Decimal reteIva;          // typed
};

// The single withholding of a header: its rate of the gross (less the header's
// discount rate of it when that rate lowers the VAT), due when the gross is
// above its threshold. The editor with line discounts takes it on the sub
// total (the gross less the line discounts) instead.
struct RetenciónÚnicaCompra {
    bool aplica = false;
    plataforma::DecimalFino tasa;
    plataforma::Decimal umbral;
    bool sobreSubTotal = false;
};
plataforma::Decimal ValorRetenciónÚnica(const RetenciónÚnicaCompra& r, const EncabezadoCompra& h, const ImportesCompra& líneas);

struct TotalesCompra {
    ImportesCompra líneas;
    plataforma::Decimal descuentoTasa;    // the header rate's part of the discount
    plataforma::Decimal ivaDescontado;    // what the rate took off the VAT
    plataforma::Decimal iva;              // the VAT charged: the lines' less ivaDescontado
    plataforma::Decimal descuentos;       // every header discount: rate, fixed and global
    plataforma::Decimal total;
    plataforma::Decimal retencionesFilas, retenciónÚnica, reteIva, retenciones;
    plataforma::Decimal neto;             // what the supplier is owed
};
TotalesCompra TotalizarCompra(const EncabezadoCompra& h, const ImportesCompra& líneas, plataforma::Decimal retencionesFilas,
                              plataforma::Decimal retenciónÚnica);

// The header of a stored purchase (all zero when there is none).
EncabezadoCompra EncabezadoCompraGuardado(plataforma::Conexión& c, long long idCompra);

// The purchase as it is stored: its lines, its header and its withholding
// rows, with the single withholding as the last save stored it (ValorRetención).
TotalesCompra TotalesDeCompra(plataforma::Conexión& c, long long idCompra);

// Writes the header's totals of a purchase from its stored lines and rows:
// SubTotalBruto, Des_Antes_Impuestos, SubTotalBaseImpuestos, ValorImpuesto,
// ValorImpSaludable, TotalRetenciones (the rows), ValorRetención (the single
// withholding, computed as `retención` says) and NetoPagar.
TotalesCompra GrabarTotalesCompra(plataforma::Conexión& c, long long idCompra, const RetenciónÚnicaCompra& retención);
// The single withholding as the header stores its switch, rate and threshold.
RetenciónÚnicaCompra RetenciónÚnicaGuardada(plataforma::Conexión& c, long long idCompra, bool sobreSubTotal);

// The withholding rows of a purchase computed again (the bulk rule): each row
// is withheld when `base` reaches its threshold (>=), at its rate of `base`
// (of `impuesto` for concept 9, the withholding on VAT), computed exactly and
// rounded once to whole units half away from zero. Without the two amounts, the stored lines' base and VAT.
// With `confirmar`, they are the last writes of the caller's outermost
// transaction: a server gets them with its COMMIT, in one trip.
void RecalcularRetencionesCompra(plataforma::Conexión& c, long long idCompra, plataforma::Decimal base,
                                 plataforma::Decimal impuesto, bool confirmar = false);
void RecalcularRetencionesCompra(plataforma::Conexión& c, long long idCompra);

// The account a purchase credits the supplier on, and a voucher that pays it
// debits: its own Puc_Credito, 220501 when that reads "Falso", else the
// company's suppliers account.
QString CuentaProveedorCompra(plataforma::Conexión& c, long long idCompra);

}  // namespace basedatos
