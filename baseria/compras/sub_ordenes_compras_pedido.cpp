/*
 * Works out a purchase order whose lines carry a product, a price, a quantity and a VAT rate, and
 * reacts to what is typed in them. CambioColumna rewrites the stored fields of the line that
 * changed and refreshes it. Importes derives a line's amounts from those fields, and
 * AjustarTotales applies the header's discount and withholding to the gross and VAT totals. Header
 * boxes, lookups and grid columns come from EditorPedido, built here without packages.
 */
#include "baseria/compras/sub_ordenes_compras_pedido.h"

#include "baseria/abridores/registro_abridores.h"
#include "telarin/grid/grid_editable.h"

namespace baseria::compras {

using plataforma::Decimal;
using plataforma::Valor;

namespace {

const bool registradoOrdenesPedido = [] {
    RegistrarAbridor(QStringLiteral("SubOrdenesComprasPedido"), [](const QStringList& a) {
        return SubOrdenesComprasPedido::Modificar(a.value(0), a.value(1), static_cast<unsigned char>(a.value(2).toInt()));
    });
    return true;
}();

OpcionesPedido OpcionesOrdenes() { return {QStringLiteral("SubOrdenesComprasPedido"), false}; }

}  // namespace

SubOrdenesComprasPedido::SubOrdenesComprasPedido(QWidget* padre) : EditorPedido(OpcionesOrdenes(), padre) {}

QString SubOrdenesComprasPedido::Modificar(const QString& id, const QString& nuevo, unsigned char bloquear) {
    return editores::Modificar<SubOrdenesComprasPedido>(id, nuevo.trimmed() == QLatin1String("1") ? 1 : 0, bloquear);
}

editores::ImportesLínea SubOrdenesComprasPedido::Importes(int fila) const {
    const Decimal total = Número(fila, "PrecioUnidad") * Número(fila, "Cantidad");
    const Decimal iva = FacturaIva() ? Número(fila, "IvaPorcentaje") * total : Decimal();
    editores::ImportesLínea l;
    // Cells 4 and 5 are the two "%" columns of DescripciónPedido, which have no stored field; the
    // totals follow the order of CajaTotal.
    l.celdas = {{4, total}, {5, iva}};
    l.totales = {total, Decimal(), Decimal(), iva, Decimal(), Decimal()};
    return l;
}

void SubOrdenesComprasPedido::AjustarTotales(std::vector<Decimal>& t) const {
    if (t.size() < 6) return;
    const Decimal bruto = t[Bruto];
    const Decimal tasa = Caja(kPedDescuento);
    const bool antesIva = Caja(kPedDescuentoAntesIva) == Decimal(1);
    Decimal iva = t[Iva], porTasa;
    // With gross 1000, VAT 190, rate 0.1, a typed discount of 50 and the discount before VAT: VAT
    // 171, discount 150, net 850, total 1021.
    if (tasa > Decimal()) {
        porTasa = tasa * bruto;
        if (antesIva) iva = iva - tasa * iva;
    }
    t[Descuento] = Caja(kPedValorDescuento) + porTasa;
    t[Neto] = bruto - t[Descuento];
    t[Iva] = iva;
    t[Total] = iva + t[Neto];
    t[Retención] = Decimal();
    if (bruto > Caja(kPedBaseRetención) && Caja(kPedAplicaRetención) == Decimal(1))
        t[Retención] = TasaCaja(kPedRetención).Aplicar(antesIva ? bruto - tasa * bruto : bruto);
}

void SubOrdenesComprasPedido::CambioColumna(int fila, int columna, const QString& datos) {
    const QStringList f = datos.split(u'|');
    const int actual = MS->RegistroActual().toInt();
    switch (columna) {
    case 0:  // a product: its cost, conversion factor and VAT rate
        // The pieces follow the product lookup's columns, so f[2] to f[4] need at least five of
        // them.
        if (f.value(0).trimmed() == QLatin1String("-1") || f.size() < 5) break;
        MS->Save_Fields(QStringLiteral("PrecioUnidad"), Valor(DecimalPedido(f[2])));
        MS->Save_Fields(QStringLiteral("ValorConversión"), Valor(DecimalPedido(f[3])));
        MS->Save_Fields(QStringLiteral("IvaPorcentaje"), Valor(DecimalPedido(f[4])));
        break;
    case 1:  // a price typed with the VAT included (as the order says) is stored net
        // Rates are fractions: 119 typed at 0.19 is stored as 100.
        if (IvaIncluido())
            MS->Save_Fields(QStringLiteral("PrecioUnidad"),
                            Valor(Número(actual, "PrecioUnidad") / (Decimal(1) + Número(actual, "IvaPorcentaje"))));
        break;
    case 2: {  // the quantity typed, in units of the product's conversion factor
        const Decimal factor = Número(actual, "ValorConversión");
        // A quantity of 3 with factor 12 is stored as 36; a factor of 0 leaves it as typed.
        if (factor > Decimal()) MS->Save_Fields(QStringLiteral("Cantidad"), Valor(Número(actual, "Cantidad") * factor));
        break;
    }
    case 3: break;
    default: return;
    }
    Refrescar(fila, columna - 1);
}

}  // namespace baseria::compras
