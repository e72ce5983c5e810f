#pragma once
// The start-up options: the system-wide options of the database (row Id 0 of
// OpcionesIniciales, one bound text box per column) and three switches of the
// workstation kept in the settings (section "Variables"): "cambiarconsecutivos"
// under the application name, "SwFuncionesCartera" and "SwFuncionesCaja" under
// the application name followed by the database name. Button 1 saves both,
// button 0 leaves without saving.
#include "baseria/formularios/sub_formulario.h"

#include <array>

namespace baseria {

class SubOpcionesInicio : public SubFormulario {
public:
    explicit SubOpcionesInicio(QWidget* padre = nullptr);

    // Loads the options, shows the window modally and returns when it closes.
    void Modificar();
    void Cargar();

    void Operación(int índice) override;

    // The three switches of the workstation.
    std::array<telarin::TextBox*, 3> TxtOpciones{};
};

}  // namespace baseria
