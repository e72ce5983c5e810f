#pragma once
// The point of sale's calls of the database procedures, on the shared
// connection with the session values of the program (comun::VariablesVendora).
// A refused call shows the database's message and answers an empty text (or
// nothing); the procedure has then written nothing.
#include <QString>
#include <vector>

// Adds one unit of a product to a table's account and answers the account's id.
// An empty customer id sends customer 2. `adiciones`: the components chosen in
// the add-ons dialog (ids joined by "|"), discharged with the new line.
// `línea`, when given, receives the new line's number (0 when refused).
QString AgregarProductoPuntoVenta(long long idProducto, long long idMesa, const QString& observación, long idCierre,
                                  const QString& idCliente, const QString& adiciones = QString(),
                                  long long* línea = nullptr);
// Cancels the lines of a table's order that did not reach the kitchen.
void CancelarComanda(long long idMesa);
// The same for those of the given lines only (none given: nothing goes).
void CancelarComanda(long long idMesa, const std::vector<long long>& líneas);
// Registers a payment: numbers the invoice and writes the cash receipt; the
// receipt's id ("0" for a sale on credit).
QString PuntoVenta_Pago(short idEmpresa, const QString& idFactura, const QString& valorPago, const QString& valorPagado,
                        short idCuenta, long idCierre, const QString& idResolución);
// Numbers an unnumbered invoice; its code. An account whose own cash day
// closed meanwhile is numbered on the session's open cash day.
QString Factura_Consecutivo(short idEmpresa, const QString& idFactura, const QString& idResolución);
// Deletes an order line with its stock exits, serials and kitchen-queue row.
void BorrarProductoPuntoVenta(const QString& número);
// Moves the marked quantities to a new account: "new id|tax|total".
QString Dividir_Factura(short idEmpresa, const QString& idFactura, short idCuenta, long idCierre);
// The cash day's adjustment: at its end when `fin` is not 0, else at its start.
void Ajuste_Caja(const QString& idCierre, unsigned char fin);
