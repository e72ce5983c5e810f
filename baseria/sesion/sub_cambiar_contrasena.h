#pragma once
// The password-change window: the current password, the new one and the new
// one again. It saves the new password's hash (claves.h) when the current one
// is right and the new one has more than 3 characters and is repeated exactly;
// otherwise it says why and stays open. The password fields show "*".
#include "baseria/formularios/sub_formulario.h"

#include <QLabel>
#include <QLineEdit>
#include <array>

namespace baseria {

class SubCambiarContraseña : public SubFormulario {
public:
    explicit SubCambiarContraseña(QWidget* padre = nullptr);

    // Opens the window for the user and returns 1 when the new password was
    // saved, 0 otherwise.
    static unsigned char CambiarContraseña(const QString& idUsuario);

    // Button 0 closes without saving; button 1 saves and closes when the save
    // succeeded; any other button does nothing.
    void Operación(int índice) override;

    // Checks and saves with the texts as they are now; true when saved.
    bool Grabar();

    unsigned char Resultado() const { return resultado_; }
    const QString& IdUsuario() const { return idUsuario_; }
    void FijarUsuario(const QString& idUsuario);

    // Txt 0 the current password, 1 the new one, 2 the new one again.
    std::array<QLineEdit*, 3> TxtClave{};
    std::array<QLabel*, 3> LblTítulos{};

private:
    unsigned char resultado_ = 0;
    QString idUsuario_;
};

}  // namespace baseria
