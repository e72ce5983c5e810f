#pragma once
// Turns the components of a product (a dish and what goes into it) into a
// one-line note for a production or work order: the user ticks the components
// that carry a remark and types it next to each; "Grabar" gives back
// "(name:remark)  -  (name:remark)" in the components' order.
#include "baseria/formularios/sub_formulario.h"

#include <vector>

namespace telarin {
class Boton2014;
class CheckBox;
}  // namespace telarin

namespace baseria {

class SubOrdenProduccionDescripcion : public SubFormulario {
public:
    explicit SubOrdenProduccionDescripcion(QWidget* padre = nullptr);

    // The note for the product; "" when nothing was saved or the product has no
    // components offered (then no window is shown).
    QString ObservacionesOT(short idProducto);
    // Loads the components; 1 when there is at least one, 0 otherwise.
    int LLenarComponentes(const QString& idProducto);

    void Operación(int índice) override;
    void Chk_Click(int índice);
    void Cmd_Click();
    const QString& Nota() const { return nota_; }

    std::vector<telarin::CheckBox*> Chk;
    telarin::Boton2014* Cmd = nullptr;

private:
    void LlenarModificaciones();
    QString nota_;
};

}  // namespace baseria
