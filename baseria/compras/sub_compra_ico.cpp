/*
 * Sets up the purchase editor that adds a consumption tax and a line discount to the classic one.
 * The option set names the grid columns, gives the positions of the extra ones and switches on the
 * matching behaviour of EditorCompraClásica, which does the work. Registration at program start
 * makes the editor reachable by name.
 */
#include "baseria/compras/sub_compra_ico.h"

#include "baseria/abridores/registro_abridores.h"

namespace baseria::compras {

namespace {

OpcionesClásica OpcionesCompraIco() {
    OpcionesClásica o;
    o.editor = QStringLiteral("SubCompra_ICO");
    o.columnas = QStringLiteral(
        "IdProducto|Descripción|3600|0|0|2|ProductosLista|IdProducto,NombreProducto,PrecioCosto,IvaPorcentaje,CódigoProducto|Nota|0|0|0||Activo=0;"
        "Cantidad|Cant|1200|1|2|0||||0|0|0||;"
        "IdEmpaque|Presentación|1500|0|0|2|ProductosEmpaques|Id,NombreEmpaque,UnidadesxEmpaque||0|0|0||;"
        "PrecioUnidad|Precio Unidad|1400|1|7|0||||0|0|0||;"
        "IvaPorcentaje|I.V.A.|700|1|12|0||||0|0|0||;"
        "ICO|ICO %|1000|1|11|0||||0|0|0||;"
        "%|Total|1400|1|7|0||||0|1|1||;"
        "%|TotalIva|10000|1|2|3||||0|1|1||;"
        "%|Descuento|1200|1|0|0||||0|0|0||;"
        "%|VAlorICO|1200|1|2|0||||0|0|0||;");
    // Positions in the column list above, counted from 0: IdProducto is 0, so ICO is 5 and
    // VAlorICO is 9. A column inserted or moved there means changing these numbers too.
    o.ico = 5, o.total = 6, o.totalIva = 7, o.descuento = 8, o.valorIco = 9;
    o.notaCompra = true;
    o.empresaBloqueada = true;
    o.consumo = true;
    o.serialesSinProducto = true;
    o.venceConProveedor = true;
    o.panelCeroSinGrabar = true;
    // Descuento is here because the line's discount rate is typed in the panel.
    o.panel = PanelCompra({QStringLiteral("Descuento"), QStringLiteral("Klm"), QStringLiteral("KlmCambio"),
                           QStringLiteral("FechaVencimiento"), QStringLiteral("IdPropietario"), QStringLiteral("CentroCosto"),
                           QStringLiteral("Placa"), QStringLiteral("Lote"), QStringLiteral("IdTercero")});
    return o;
}

const bool registradoCompraIco = [] {
    RegistrarAbridor(QStringLiteral("SubCompra_ICO"), [](const QStringList& a) {
        return SubCompra_ICO::Modificar(a.value(0), a.value(1), static_cast<unsigned char>(a.value(2).toInt()));
    });
    return true;
}();

}  // namespace

SubCompra_ICO::SubCompra_ICO(QWidget* padre) : EditorCompraClásica(OpcionesCompraIco(), padre) {}

QString SubCompra_ICO::Modificar(const QString& id, const QString& nuevo, unsigned char bloquear) {
    return editores::Modificar<SubCompra_ICO>(id, nuevo.trimmed() == QLatin1String("1") ? 1 : 0, bloquear);
}

}  // namespace baseria::compras
