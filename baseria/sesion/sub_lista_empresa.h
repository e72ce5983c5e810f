#pragma once
// The list of company databases that the login screen offers, kept in the
// setting "EmpresasConexion" (section "Variables", trimmed application name)
// as the names each followed by "|". Button 0 stores the list and closes,
// button 1 adds a name, button 2 removes the selected one; the settings change
// only through button 0.
#include "baseria/formularios/sub_formulario.h"

#include <QListWidget>

namespace baseria {

class SubListaEmpresa : public SubFormulario {
public:
    explicit SubListaEmpresa(QWidget* padre = nullptr);

    // Lays the window out, loads the list and shows it modally.
    static void VerLista();

    void Cargar();
    void Operación(int índice) override;

    QListWidget* Lst = nullptr;
};

}  // namespace baseria
