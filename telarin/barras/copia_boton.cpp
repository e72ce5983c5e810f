/*
 * Clones a button by passing the model's persisted properties through a temporary set, then
 * copying what is assigned directly; the geometry comes last, and padre owns the result as its Qt
 * parent.
 */
#include "telarin/barras/copia_boton.h"

#include "lustrin/propiedades.h"

namespace telarin {

Boton2014* CopiarBotón(const Boton2014* modelo, QWidget* padre) {
    auto* b = new Boton2014(padre);
    b->hide();
    lustrin::ConjuntoPropiedades p;
    modelo->EscribirPropiedades(p);
    b->LeerPropiedades(p);
    // Run-time texts are not part of the persisted set.
    b->setTextoAyuda(modelo->TextoAyuda());
    b->setToolTip(modelo->toolTip());
    b->setIdVendedor(modelo->IdVendedor());
    b->setIdRepartidor(modelo->IdRepartidor());
    b->setPictureNormal(modelo->PictureNormal());
    b->setGeometry(modelo->geometry());
    return b;
}

}  // namespace telarin
