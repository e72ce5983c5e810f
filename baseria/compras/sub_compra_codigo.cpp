/*
 * Sets up the shared classic purchase editor for entry by product code through a filled options
 * record, adding no behaviour of its own, and registers at program start an opener by name that
 * reaches the editor through Modificar.
 */
#include "baseria/compras/sub_compra_codigo.h"

#include "baseria/abridores/registro_abridores.h"

namespace baseria::compras {

namespace {

OpcionesClásica OpcionesCompraCódigo() {
    OpcionesClásica o;
    o.editor = QStringLiteral("SubCompra_Código");
    o.columnas = QStringLiteral(
        "IdProducto|Código|1000|2|0|2|ProductosLista|IdProducto,CódigoProducto,PrecioCosto,IvaPorcentaje,NombreProducto||0|0|0|||2;"
        "IdProducto|Descripción|4400|0|0|2|ProductosLista|IdProducto,NombreProducto,PrecioCosto,IvaPorcentaje,CódigoProducto|Nota|0|0|0||Activo=0|2;"
        "Cantidad|Cant|1200|1|2|0||||0|0|0|||0;"
        "IdEmpaque|Presentación|1500|0|0|2|ProductosEmpaques|Id,NombreEmpaque,UnidadesxEmpaque||0|0|0|||2;"
        "PrecioUnidad|Precio Unidad|1400|1|7|0||||0|0|0|||2;"
        "IvaPorcentaje|I.V.A.|700|1|12|0||||0|0|0||;"
        "%|Total|1400|1|7|0||||0|1|1||;"
        "%|TotalIva|1200|1|2|3||||0|1|1||;"
        "%|Descuento|1200|1|0|0||||0|0|0||;");
    // Positions count from 0 in the column string above, so a column added or moved there means
    // renumbering here; the two consumption-tax columns stay at -1 because this grid has none.
    o.código = 0, o.producto = 1, o.cantidad = 2, o.empaque = 3, o.precio = 4, o.iva = 5, o.total = 6, o.totalIva = 7,
    o.descuento = 8;
    // Box 24 now holds the note, so CajaCuenta answers 25 for the credit account.
    o.notaCompra = true;
    o.empresaBloqueada = true;
    o.serialesSinProducto = true;
    o.venceConProveedor = true;
    o.códigoTecleado = true;
    o.líneaConEmpresa = false;
    o.panelCeroSinGrabar = true;
    o.panel = PanelCompra({QStringLiteral("Descuento"), QStringLiteral("Klm"), QStringLiteral("KlmCambio"),
                           QStringLiteral("FechaVencimiento"), QStringLiteral("IdPropietario"), QStringLiteral("CentroCosto"),
                           QStringLiteral("Placa"), QStringLiteral("Lote"), QStringLiteral("IdTercero"),
                           QStringLiteral("IdAsume"), QStringLiteral("Nota")});
    return o;
}

// The constant exists so that its initializer runs the registration; a missing lock argument reads
// as empty text and so as 0.
const bool registradoCompraCódigo = [] {
    RegistrarAbridor(QStringLiteral("SubCompra_Código"), [](const QStringList& a) {
        return SubCompra_Código::Modificar(a.value(0), a.value(1), static_cast<unsigned char>(a.value(2).toInt()));
    });
    return true;
}();

}  // namespace

SubCompra_Código::SubCompra_Código(QWidget* padre) : EditorCompraClásica(OpcionesCompraCódigo(), padre) {}

// Only "1", blanks around it aside, passes the new flag as 1; any other text passes 0.
QString SubCompra_Código::Modificar(const QString& id, const QString& nuevo, unsigned char bloquear) {
    return editores::Modificar<SubCompra_Código>(id, nuevo.trimmed() == QLatin1String("1") ? 1 : 0, bloquear);
}

}  // namespace baseria::compras
