/*
 * Turns the general purchase editor into the healthy-food tax one by setting a single option, and
 * registers it by name at program start.
 */
#include "baseria/compras/sub_compra_saludable.h"

#include "baseria/abridores/registro_abridores.h"

namespace baseria::compras {

namespace {

OpcionesCompra OpcionesCompraSaludable() {
    OpcionesCompra o;
    o.editor = QStringLiteral("SubCompra_Saludable");
    // The one difference from the plain options: EditorCompra, not this class, handles the tax
    // rate per line.
    o.saludable = true;
    return o;
}

// Runs before main; its value is not read.
const bool registradoCompraSaludable = [] {
    RegistrarAbridor(QStringLiteral("SubCompra_Saludable"), [](const QStringList& a) {
        return SubCompra_Saludable::Modificar(a.value(0), a.value(1), static_cast<unsigned char>(a.value(2).toInt()));
    });
    return true;
}();

}  // namespace

SubCompra_Saludable::SubCompra_Saludable(QWidget* padre) : EditorCompra(OpcionesCompraSaludable(), padre) {}

QString SubCompra_Saludable::Modificar(const QString& id, const QString& nuevo, unsigned char bloquear) {
    return editores::Modificar<SubCompra_Saludable>(id, nuevo.trimmed() == QLatin1String("1") ? 1 : 0, bloquear);
}

}  // namespace baseria::compras
