#pragma once
// The records of an electronic invoice: "|"-separated fields grouped into ten
// blocks ("%" between records of a group, "%%" between groups, "$$" between the
// records of one line, "¬" between lines). The builders here work on row sets, so
// they are tested without a database; dfactura.* reads the rows.
//
// A value that holds a separator ("|", "%", "$$" or "¬") would shift every field
// after it: it stops the invoice (ErrorFacturaElectrónica naming record and field)
// instead of being sent. Line breaks inside a value become blanks.
#include "plataforma/registros.h"

#include <QString>
#include <QStringList>
#include <stdexcept>

namespace vendora::electronica {

class ErrorFacturaElectrónica : public std::runtime_error {
public:
    explicit ErrorFacturaElectrónica(const QString& m) : std::runtime_error(m.toStdString()), mensaje(m) {}
    QString mensaje;
};

// The "##0.00" number form with a decimal point; a text that is not a number
// passes unchanged, empty stays empty.
QString FormatoNúmero(const QString& texto);
// Kind 0 number, 1 "yyyy-mm-dd hh:mm:ss", 2 "yyyy-mm-dd"; other kinds leave it.
QString FormatoValor(const QString& texto, int tipo);
// Formats field `campo` (its number as text) of a record; a field that does not
// exist throws.
QString FormatoCampoElectrónico(const QString& registro, const QString& campo, int tipo);

// The text a record carries for a value (Null empty; dates and numbers as the
// query routines give them), checked for separators.
QString ValorCampo(const plataforma::Valor& v, const QString& registro, int campo);
// Field `nombre` of the current row as a record value; a missing column throws.
QString CampoFila(const plataforma::Registros& r, const QString& nombre, const QString& registro, int campo);

// Customer substitution: Notificar exactly "NO" and option 1100 a number equal to 1.
bool SustituirCliente(const QString& notificar, const QString& opción1100);

// Record "01" (or "01|-1|" for no row) and "01E" from a ClientesConsulta row set.
QString Registro01(const plataforma::Registros& cliente);
QString Registro01E(const plataforma::Registros& cliente);
// The parties block from the customer row, its tax details and its address.
QString BloquePartes(const plataforma::Registros& cliente, const plataforma::Registros& detalleTributario,
                     const plataforma::Registros& dirección);
QString RegistroDetalleTributarioDe(const plataforma::Registros& detalleTributario);
// Record "02" from the Fact_Elect row; no row throws.
QString RegistroEncabezadoDe(const plataforma::Registros& fe);
// "02A|%%02B|%%" and record "02C" from the invoice-level discount rows.
QString BloqueDescuentosDe(const plataforma::Registros& descuentoGlobal);
QString BloqueImpuestosDe(const plataforma::Registros& impuestos, const plataforma::Registros& retenciones,
                          const plataforma::Registros& totales, const plataforma::Registros& retencionesTotales);
// The "02J" records; the default record from the Facturas row (FechaFactura,
// FechaVencimiento) when there are no payment means.
QString RegistroFormaPagoDe(const plataforma::Registros& formasPago, const plataforma::Registros& factura);
// Record "02K" from the Facturas row (CódigoRemisión, IdCliente, FechaFactura).
QString Registro02KDe(const plataforma::Registros& factura);
QString BloquePagoDe(const plataforma::Registros& formasPago, const plataforma::Registros& factura);
// The notes block from the Fact_Elect row (Observaciones, Vendedor, IdVendedor).
QString BloqueNotasDe(const plataforma::Registros& fe);
// "IMEI: a,b" from the serial rows of one line; empty without rows.
QString SerialesDe(const plataforma::Registros& seriales, long long número);
// The lines block: the Fact_Elect_Detalle rows in line order, the line discounts
// (Fact_Elect_Detalle_Descuento rows with IdDetalle) and the serial rows
// (ProductosSeriales with IdFacturaDetalle) of the invoice's lines.
QString BloqueDetalleDe(const plataforma::Registros& líneas, const plataforma::Registros& descuentos,
                        const plataforma::Registros& seriales);

}  // namespace vendora::electronica
