/*
 * Sets up a purchase editor on EditorCompra under its own registered name, with the saludable
 * option switched off and the other options left at their defaults.
 */
#include "baseria/compras/sub_compra_basica.h"

#include "baseria/abridores/registro_abridores.h"

namespace baseria::compras {

namespace {

OpcionesCompra OpcionesCompraBásica() {
    OpcionesCompra o;
    o.editor = QStringLiteral("SubCompra_Basica");
    o.saludable = false;
    return o;
}

const bool registradoCompraBásica = [] {
    RegistrarAbridor(QStringLiteral("SubCompra_Basica"), [](const QStringList& a) {
        return SubCompra_Basica::Modificar(a.value(0), a.value(1), static_cast<unsigned char>(a.value(2).toInt()));
    });
    return true;
}();

}  // namespace

SubCompra_Basica::SubCompra_Basica(QWidget* padre) : EditorCompra(OpcionesCompraBásica(), padre) {}

QString SubCompra_Basica::Modificar(const QString& id, const QString& nuevo, unsigned char bloquear) {
    // Text other than "1" after trimming passes 0 for the new flag, and so does an argument left
    // out.
    return editores::Modificar<SubCompra_Basica>(id, nuevo.trimmed() == QLatin1String("1") ? 1 : 0, bloquear);
}

}  // namespace baseria::compras
