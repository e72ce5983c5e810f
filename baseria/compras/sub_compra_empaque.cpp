/*
 * Describes a purchase editor as data: the options built here go to the base class constructor,
 * and a registration made at program start lets callers open the editor by name. The class
 * overrides nothing, so its behaviour is that of EditorCompraClásica under these options.
 */
#include "baseria/compras/sub_compra_empaque.h"

#include "baseria/abridores/registro_abridores.h"

namespace baseria::compras {

namespace {

OpcionesClásica OpcionesCompraEmpaque() {
    OpcionesClásica o;
    o.editor = QStringLiteral("SubCompra_Empaque");
    o.columnas = QStringLiteral(
        "IdProducto|Descripción|5600|0|0|2|ProductosLista|IdProducto,NombreProducto,PrecioCosto,IvaPorcentaje|Nota|0|0|0||Activo=0;"
        "Cantidad|Cant|1200|1|2|0||||0|0|0||;"
        "IdEmpaque|Presentación|1600|0|0|2|ProductosEmpaques|Id,NombreEmpaque,UnidadesxEmpaque||0|0|0||;"
        "PrecioUnidad|Precio Unidad|1400|1|7|0||||0|0|0||;"
        "IvaPorcentaje|I.V.A.|900|1|12|0||||0|0|0||;"
        "%|Total|1400|1|7|0||||0|1|1||;"
        "%|TotalIva|1200|1|2|3||||0|1|1||;");
    // A line with serials is kept; the ICO and size editors leave this option unset.
    o.serialesImpidenBorrar = true;
    o.panel = PanelCompra({QStringLiteral("Placa"), QStringLiteral("Klm"), QStringLiteral("KlmCambio"),
                           QStringLiteral("FechaVencimiento"), QStringLiteral("IdPropietario"), QStringLiteral("CentroCosto"),
                           QStringLiteral("Lote"), QStringLiteral("IdTercero")});
    return o;
}

// The constant exists for its initializer, which registers the opener. Arguments left out arrive
// as empty strings, so an id alone opens with both flags at 0.
const bool registradoCompraEmpaque = [] {
    RegistrarAbridor(QStringLiteral("SubCompra_Empaque"), [](const QStringList& a) {
        return SubCompra_Empaque::Modificar(a.value(0), a.value(1), static_cast<unsigned char>(a.value(2).toInt()));
    });
    return true;
}();

}  // namespace

SubCompra_Empaque::SubCompra_Empaque(QWidget* padre) : EditorCompraClásica(OpcionesCompraEmpaque(), padre) {}

QString SubCompra_Empaque::Modificar(const QString& id, const QString& nuevo, unsigned char bloquear) {
    // Only "1", once trimmed, means new.
    return editores::Modificar<SubCompra_Empaque>(id, nuevo.trimmed() == QLatin1String("1") ? 1 : 0, bloquear);
}

}  // namespace baseria::compras
