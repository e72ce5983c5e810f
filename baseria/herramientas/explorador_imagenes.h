#pragma once
// The folder where the pictures of the workstation are kept for the session's
// company: the setting "CarpetaImagenes" (section "Variables", under the
// application name followed by the database name, where the login reads it).
// "Buscar..." picks a folder; button 1 stores it, button 0 leaves it as it was.
#include "baseria/formularios/sub_formulario.h"

namespace telarin {
class Boton2014;
}

namespace baseria {

class ExploradorImagenes : public SubFormulario {
public:
    explicit ExploradorImagenes(QWidget* padre = nullptr);

    // Reads the folder, lays the window out and shows it modally.
    void Modificar();
    void Cargar();

    void Operación(int índice) override;
    // "Buscar...": the chosen folder becomes the box's text and the session's
    // images folder. A cancelled choice changes neither.
    void Cmd_Click();

    telarin::Boton2014* Cmd = nullptr;
};

// The application name under which a company's images folder is kept.
QString AplicaciónImagenes();

}  // namespace baseria
