#pragma once
// Service orders sold by time and their invoices. An order is a Servicios row
// keyed by its code "SE" + six digits; its invoice is an ordinary sales
// invoice carrying the order code as its delivery-note code. Codes and invoice
// numbers are taken with the locked counters inside the transaction that
// inserts the row, so two workstations never get the same one.
#include <QString>
#include <QTime>

namespace OrdenesServiciosCls {

// A new order; answers its code, empty when it could not be written (the
// reason is shown). With a customer above 0 the order is the customer's, with
// the entry time now and its place among the `cantidad` open orders; else it
// is made for the vehicle of `placa` (its driver, brand, administrator,
// customer and owner, when the plate is known).
QString NuevaOrdenServicio(const QString& placa, const QString& idCliente, const QString& cantidad);

// The invoice header of an order: numbered for the company over all its
// resolutions (the first invoice asks its number: "Ingrese el Número de la
// primera factura"; an answer that is no whole number above 0 starts at 1 after
// saying so), Numeración the number in twelve digits, CódigoFactura at least
// four. A customer without a Clientes row gets one. `fecha` is dd/mm/yyyy.
// Answers the invoice id, "0" when nothing was written.
QString NuevaFacturaServicio(const QString& idEmpresa, const QString& idCliente, const QString& códigoRemisión,
                             const QString& fecha);

// The order code of a number: "SE" + six digits.
QString CódigoOrden(long long número);
// The invoice codes of a number: Numeración (twelve digits) and the visible
// code (at least four digits).
QString NumeraciónServicio(long long número);
QString CódigoFacturaServicio(long long número);

}  // namespace OrdenesServiciosCls

namespace vendora {
// Minutes from an entry time to an exit time, forward across midnight (23:30
// to 00:30 is 60); -1 when either is no time.
int MinutosServicio(const QString& entrada, const QString& salida);
}  // namespace vendora
