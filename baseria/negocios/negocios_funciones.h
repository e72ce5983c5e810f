#pragma once
// What the two deal editors share besides the customer block: the boxes that
// show a quote's and an invoice's data the deal does not store, the quote list
// narrowed to the deal's customer, the invoice's amounts, and a new contact as
// the company's legal representative.
#include "plataforma/decimal.h"
#include "plataforma/valor.h"

#include <QDate>
#include <QString>
#include <optional>
#include <utility>
#include <vector>

class QLabel;
class QWidget;

namespace telarin {
class TextBox;
}

namespace baseria::negocios {

// A locked box without a column with its caption above it, placed in twips.
telarin::TextBox* CajaMostrada(QWidget* padre, const QString& rótulo, double x, double y, double ancho, short formato);
// A block's title ("Información de la cotización"), placed in twips.
QLabel* TítuloBloque(QWidget* padre, const QString& texto, double x, double y, double ancho);

// The quote list of `cotización` narrowed to the quotes of `cliente` (field 0 of
// the value); a value that is no customer id leaves the list as it is.
void FiltrarCotizaciones(telarin::TextBox* cotización, const plataforma::Valor& cliente);

// The date, value and discount fraction of quote `id` read by `consulta` (a
// SELECT of those three columns with the quote's id as its one parameter) into
// the three boxes; the value and discount, or nothing for an id that is no
// quote (the boxes keep what they showed) or a failed read (after its message).
std::optional<std::pair<plataforma::Decimal, plataforma::Decimal>> MostrarCotización(
    const QString& consulta, long long id, const std::vector<telarin::TextBox*>& cajas);

// What the deal shows of its sales invoice: its date, net and amount paid go
// into the three boxes. Nothing for an id that is no invoice (the boxes keep
// what they showed) or a failed read (after its message).
struct FacturaNegocio {
    QDate fecha;
    plataforma::Decimal neto, pagado;
    bool aplicarIva = false;
};
std::optional<FacturaNegocio> MostrarFactura(long long idFactura, const std::vector<telarin::TextBox*>& cajas);

// Field 0 of a box's value or a chosen list row as an id; 0 when it is none.
long long IdDe(const plataforma::Valor& valor);

}  // namespace baseria::negocios
