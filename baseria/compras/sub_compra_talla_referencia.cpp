/*
 * Configures the classic purchase editor for sizes and references, where a typed quantity is
 * converted by the factor of the product chosen. Columns, panel fields and switches are passed
 * once to the base constructor, and no method is overridden. The opener registered at program
 * start leads to Modificar, which shows the window.
 */
#include "baseria/compras/sub_compra_talla_referencia.h"

#include "baseria/abridores/registro_abridores.h"

namespace baseria::compras {

namespace {

OpcionesClásica OpcionesCompraTallaReferencia() {
    OpcionesClásica o;
    o.editor = QStringLiteral("SubCompraTallaReferencia");
    o.columnas = QStringLiteral(
        "IdProducto|Descripción|5600|0|0|2|ProductosLista|IdProducto,NombreProducto,PrecioCosto,IvaPorcentaje|Nota|0|0|0||Activo=0|2;"
        "Cantidad|Cant|1200|1|2|0||||0|0|0|||2;"
        "IdEmpaque|Presentación|1800|0|0|2|ProductosEmpaques|Id,NombreEmpaque,UnidadesxEmpaque||0|0|0||;"
        "PrecioUnidad|Precio Unidad|1400|1|7|0||||0|0|0||;"
        "IvaPorcentaje|I.V.A.|900|1|12|0||||0|0|0||;"
        "%|Total|1400|1|7|0||||0|1|1||;"
        "%|TotalIva|1200|1|2|3||||0|0|0||;");
    // The conversion belongs to the act of typing: applied to a stored quantity, it would convert
    // the same figure again.
    o.factorConversión = true;
    o.serialesSinProducto = true;
    o.panel = PanelCompra({QStringLiteral("Placa"), QStringLiteral("Klm"), QStringLiteral("KlmCambio"),
                           QStringLiteral("FechaVencimiento"), QStringLiteral("IdPropietario"), QStringLiteral("CentroCosto"),
                           QStringLiteral("Lote"), QStringLiteral("IdTercero")});
    return o;
}

// Registered under the editor name without the underscore its sibling editors use; callers must
// spell it exactly so.
const bool registradoCompraTallaReferencia = [] {
    RegistrarAbridor(QStringLiteral("SubCompraTallaReferencia"), [](const QStringList& a) {
        return SubCompraTallaReferencia::Modificar(a.value(0), a.value(1), static_cast<unsigned char>(a.value(2).toInt()));
    });
    return true;
}();

}  // namespace

SubCompraTallaReferencia::SubCompraTallaReferencia(QWidget* padre) : EditorCompraClásica(OpcionesCompraTallaReferencia(), padre) {}

QString SubCompraTallaReferencia::Modificar(const QString& id, const QString& nuevo, unsigned char bloquear) {
    // Any text other than "1" opens the purchase as an existing one.
    return editores::Modificar<SubCompraTallaReferencia>(id, nuevo.trimmed() == QLatin1String("1") ? 1 : 0, bloquear);
}

}  // namespace baseria::compras
