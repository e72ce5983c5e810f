#pragma once
// Creation of the header row of a new document in one call: sales invoice,
// purchase, supplier credit note, customer note, payment voucher and cash
// receipt. Each finds the numbering resolution of the document kind (the user's
// own active one first, then the company's), takes the next number, composes the
// document's codes, copies the party's defaults and inserts the row; the number
// is taken and the row inserted in one transaction that locks the numbering
// counter, so that numbers stay unique and without gaps with several
// workstations on one database. Each answers the id of the new row as text, read
// from the insert itself, or "0" when nothing was created: a used-up or expired
// resolution, an unknown company or invoice, or a database error is shown in a
// message box and nothing is written.
//
// Codes: the stored code (Numeración; CódigoPago for vouchers and receipts) is
// the kind's prefix ("FA", "OC", "NC", "ND", "EG", "RC"), the company as two
// digits and the number as eight; the own code (CódigoFactura, CódigoCompra,
// CódigoNota, CódigoEgreso, CódigoRecibo) is the number, with the resolution's
// prefix or zero-padded, as each kind rules.
#include "comun/variables.h"
#include "plataforma/conexion.h"

#include <QString>

namespace baseria {

// The connection and session a header is created on: the shared ones for the
// functions without it; tests and benchmarks pass their own (one per
// workstation).
struct Estación {
    plataforma::Conexión& conexión;
    const comun::VariablesSesión& sesión;
};

// Sales invoice. numerar 1 numbers it now (else both codes are "*"); a
// resolution id 0 looks the resolution up. A seller "0" takes the customer's
// seller, or the session user.
QString NuevaFacturaVenta(const QString& idEmpresa, const QString& idCliente, const QString& idCierre,
                          const QString& idVendedor, int numerar, int estado, int idResolución);
QString NuevaFacturaVenta(Estación e, const QString& idEmpresa, const QString& idCliente, const QString& idCierre,
                          const QString& idVendedor, int numerar, int estado, int idResolución);

// Purchase. numerar 1 numbers it now; the company's first purchase asks the
// user for its number. Writes the supplier's withholding rows.
QString NuevaFacturaCompra(const QString& idEmpresa, const QString& idProveedor, const QString& idPedido,
                           const QString& númeroFactura, int swTaller, const QString& idObligación, int numerar);
QString NuevaFacturaCompra(Estación e, const QString& idEmpresa, const QString& idProveedor, const QString& idPedido,
                           const QString& númeroFactura, int swTaller, const QString& idObligación, int numerar);

// Supplier credit note.
QString NuevaNotaCrédito(const QString& idEmpresa, const QString& idProveedor, const QString& idCierre);
QString NuevaNotaCrédito(Estación e, const QString& idEmpresa, const QString& idProveedor, const QString& idCierre);

// Customer note; with an invoice id above 0 the note copies the invoice's
// customer, company, address, VAT switch, withholding and seller.
QString NuevaNotaDédito(const QString& idEmpresa, const QString& idCliente, const QString& idFactura,
                        const QString& idCierre, const QString& concepto);
QString NuevaNotaDédito(Estación e, const QString& idEmpresa, const QString& idCliente, const QString& idFactura,
                        const QString& idCierre, const QString& concepto);

// Payment voucher. An authoriser "0" is the session user.
QString NuevoEgresoEncabezado(const QString& idContacto, const QString& idCuenta, const QString& idEmpresa,
                              const QString& idAutorizado, const QString& idCierre, const QString& idProgramación);
QString NuevoEgresoEncabezado(Estación e, const QString& idContacto, const QString& idCuenta,
                              const QString& idEmpresa, const QString& idAutorizado, const QString& idCierre,
                              const QString& idProgramación);

// Cash receipt.
QString NuevoReciboEncabezado(const QString& idContacto, const QString& idCuenta, const QString& idEmpresa,
                              const QString& idCierre, const QString& idProgramación);
QString NuevoReciboEncabezado(Estación e, const QString& idContacto, const QString& idCuenta,
                              const QString& idEmpresa, const QString& idCierre, const QString& idProgramación);

}  // namespace baseria
