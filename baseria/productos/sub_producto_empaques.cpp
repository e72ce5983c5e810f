/*
 * Provides the product editor for goods handled in packages, as a variant of the editor with sizes
 * and references. The variant is a value built before the object exists and passed to the base
 * constructor, so this class adds only the opening step and the modal run. Callers arrive through
 * the registered name or through Modificar directly.
 */
#include "baseria/productos/sub_producto_empaques.h"

#include "baseria/abridores/registro_abridores.h"

namespace baseria::productos {

namespace {

// The lambda runs during static initialisation, which registers the name before it is looked up.
// QStringList::value gives an empty string for an absent argument and toInt makes that 0, so a
// call with the id alone passes 0 for both flags.
const bool registradoEmpaques = [] {
    RegistrarAbridor(QStringLiteral("SubProductoEmpaques"), [](const QStringList& a) {
        return SubProductoEmpaques::Modificar(a.value(0), static_cast<unsigned char>(a.value(1).toInt()),
                                              static_cast<unsigned char>(a.value(2).toInt()));
    });
    return true;
}();

}  // namespace

// Takes the sizes variant and overrides only what differs; c is a reference into v, so edits made
// through it reach the returned value.
SubProductoTallasReferenacias::Variante SubProductoEmpaques::VarianteEmpaques() {
    using T = SubProductoTallasReferenacias;
    Variante v = VarianteTallas();
    auto& c = v.descripción.cajas;
    v.descripción.variación.editor = QStringLiteral("SubProductoEmpaques");
    c[T::kCuenta].rótulo = QStringLiteral("PUC");
    c[T::kCuenta].apariencia = 2;
    c[T::kCuenta].origen = QStringLiteral("PUC");
    c[T::kCuenta].campos = QStringLiteral("Id,CódigoCuenta");
    c[T::kCódigo].rótulo = QStringLiteral("Código");
    c[T::kClasificación].origen = QStringLiteral("ConfProductosClasificación");
    c[T::kIco].rótulo = QStringLiteral("I.C.O.");
    v.columnasPrecios = QStringLiteral(
        "IdEmpaque|Nombre del Empaque|2720|0|0|2|ProductosEmpaques|Id,NombreEmpaque||1|0|0|||1;"
        "PrecioCompra|Precio Compra|1200|1|2|0||||0|0|0||;"
        "DescuentoCompra|Descuento Compra|1000|1|12|0||||0|0|0||;"
        "PrecioVenta|Precio Venta|1400|1|7|0||||0|0|0||;"
        "DescuentoVenta|Descuento Venta|1000|1|12|0||||0|0|0||;"
        "ComisiónVenta|Comisión Venta|1000|1|13|0||||0|0|0||;");
    // These names must match column names in the string above; IdEmpaque is left out because it is
    // a key, not an amount.
    v.preciosNoNegativos = {QStringLiteral("PrecioCompra"), QStringLiteral("DescuentoCompra"), QStringLiteral("PrecioVenta"),
                            QStringLiteral("DescuentoVenta"), QStringLiteral("ComisiónVenta")};
    v.títuloTallas = QStringLiteral("Tallas y precios del producto");
    return v;
}

SubProductoEmpaques::SubProductoEmpaques(QWidget* padre) : SubProductoTallasReferenacias(VarianteEmpaques(), padre) {}

bool SubProductoEmpaques::AbrirEmpaques(const QString& id, unsigned char nuevo, unsigned char parámetro) {
    if (!AbrirProducto(id, nuevo, parámetro)) return false;
    // Runs after the load because the filters depend on the groups the product has stored.
    FiltrarListasCargadas();
    return true;
}

QString SubProductoEmpaques::Modificar(const QString& id, unsigned char nuevo, unsigned char parámetro) {
    SubProductoEmpaques f;
    if (!f.AbrirEmpaques(id, nuevo, parámetro)) return QStringLiteral("0");
    MostrarModal(f);
    return f.Resultado();
}

}  // namespace baseria::productos
