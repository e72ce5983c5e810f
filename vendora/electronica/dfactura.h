#pragma once
// The record blocks of one invoice, read from the electronic-invoice views with
// bound statements on the shared connection.
#include <QString>
#include <QStringList>

namespace vendora::electronica {

// The parties block of a customer (customer 2 stands in for one who refuses
// notifications when option 1100 is 1).
QString RegistrosPartes(const QString& idCliente);
QString RegistroDetalleTributario(const QString& idContacto);
QString RegistroEncabezado(const QString& idFactura);
QString RegistrosImpuestos(const QString& idFactura);
QString RegistroFormaPago(const QString& idFactura);
QString RegistrosDetalle(const QString& idFactura);
QString SerialesDetalle(const QString& número);

// The ten blocks in the order the service takes them (arguments 4 to 13).
// Throws ErrorFacturaElectrónica or a database error.
QStringList BloquesFactura(const QString& idFactura, const QString& idCliente);

}  // namespace vendora::electronica
