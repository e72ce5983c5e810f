/*
 * Sets up the unit-priced purchase editor on top of the shared classic one: the options built here
 * fix its columns, their positions and its side panel, the constructor hands them to the base
 * class, and the opener registered at program start calls Modificar with the text arguments it
 * gets.
 */
#include "baseria/compras/sub_compra.h"

#include "baseria/abridores/registro_abridores.h"

namespace baseria::compras {

namespace {

OpcionesClásica OpcionesSubCompra() {
    OpcionesClásica o;
    o.editor = QStringLiteral("SubCompra");
    o.columnas = QStringLiteral(
        "IdProducto|Descripción|5500|0|0|2|ProductosLista|IdProducto,NombreProducto,PrecioCosto,IvaPorcentaje|Nota|0|0|0||Activo=0;"
        "Cantidad|Cant|1100|1|2|0||||0|0|0||;"
        "PrecioUnidad|Precio Unidad|1400|1|7|0||||0|0|0||;"
        "IvaPorcentaje|I.V.A.|1000|1|12|0||||0|0|0||;"
        "%|Total|1400|1|7|0||||0|1|1||;"
        "%|TotalIva|1200|1|2|3||||0|0|0||;");
    // These are positions in the column text above, so the two must change together; -1 for
    // empaque stands for a column this editor lacks.
    o.producto = 0, o.cantidad = 1, o.empaque = -1, o.precio = 2, o.iva = 3, o.total = 4, o.totalIva = 5;
    o.empresaBloqueada = true;
    o.comando = false;
    o.serialesSinProducto = true;
    o.panel = PanelCompra({QStringLiteral("Placa"), QStringLiteral("Klm"), QStringLiteral("KlmCambio"),
                           QStringLiteral("FechaVencimiento"), QStringLiteral("IdPropietario"), QStringLiteral("CentroCosto")});
    return o;
}

const bool registradoSubCompra = [] {
    RegistrarAbridor(QStringLiteral("SubCompra"), [](const QStringList& a) {
        return SubCompra::Modificar(a.value(0), a.value(1), static_cast<unsigned char>(a.value(2).toInt()));
    });
    return true;
}();

}  // namespace

SubCompra::SubCompra(QWidget* padre) : EditorCompraClásica(OpcionesSubCompra(), padre) {}

QString SubCompra::Modificar(const QString& id, const QString& nuevo, unsigned char bloquear) {
    return editores::Modificar<SubCompra>(id, nuevo.trimmed() == QLatin1String("1") ? 1 : 0, bloquear);
}

}  // namespace baseria::compras
