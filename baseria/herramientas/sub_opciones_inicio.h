#pragma once
// The start-up options: the system-wide options of the database (row Id 0 of
// OpcionesIniciales, one bound text box per column) and three switches of the
// workstation kept in the settings (section "Variables"): "cambiarconsecutivos"
// under the application name, "SwFuncionesCartera" and "SwFuncionesCaja" under
// the application name followed by the database name. Button 1 saves both,
// button 0 leaves without saving. Saved options apply at once to the session.
#include "baseria/formularios/sub_formulario.h"

#include <array>

namespace baseria {

class SubOpcionesInicio : public SubFormulario {
public:
    explicit SubOpcionesInicio(QWidget* padre = nullptr);

    // Loads the options, shows the window modally and returns when it closes;
    // true when the options were saved (and applied to the session).
    bool Modificar();
    void Cargar();

    void Operación(int índice) override;

    // The three switches of the workstation.
    std::array<telarin::TextBox*, 3> TxtOpciones{};

private:
    bool grabadas_ = false;
};

// Reads the start-up options again into the session's copies of the login
// values (those with a user), as a new login would.
void AplicarOpcionesIniciales();

}  // namespace baseria
