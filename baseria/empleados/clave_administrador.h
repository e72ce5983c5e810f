#pragma once
// The business library's administrator prompt: a login and a password,
// checked as the login checks them (the stored hash, an enabled account) and
// accepted only for an administrator. Screens that change accounts ask it
// before they write.
#include "baseria/formularios/sub_formulario.h"

#include <QLineEdit>
#include <array>

namespace baseria {

// Whether `login` is an enabled administrator whose password is `clave`.
// False when the lookup fails.
bool EsAdministrador(const QString& login, const QString& clave);

class SubClaveAdministrador : public SubFormulario {
public:
    explicit SubClaveAdministrador(QWidget* padre = nullptr);
    // Shows the prompt; true once an administrator was confirmed.
    static bool Confirmar();

    // 0 leaves unconfirmed; 1 checks (a wrong login or password keeps the prompt open).
    void Operación(int índice) override;
    bool Tecla(int tecla);
    bool Confirmado() const { return confirmado_; }
    bool Cerrada() const { return cerrada_; }

    std::array<QLineEdit*, 2> Caja{};  // login, password (masked)

private:
    void Cerrar();
    bool confirmado_ = false;
    bool cerrada_ = false;
};

}  // namespace baseria
