#pragma once
// The point of sale's password prompts, over the users of the system
// (Usuarios). Passwords are checked here against the stored hashes
// (baseria/sesion/claves.h), never compared in SQL, and a disabled account
// (Habilitada other than 0) is refused by every prompt.
//
// - SubValidarContraseña asks a login and a password and confirms only an
//   enabled administrator (registry name "SubValidarContraseña": no arguments,
//   answers "1" confirmed or "0" left).
// - SubContraseña asks on a keypad the password of a user chosen beforehand
//   ("SubContraseña": user id and name, answers "1" or "0").
// - SubCambiarContraseña lets a user type a new password twice on the keypad
//   and stores its hash ("SubCambiarContraseña": user id and name, answers "0";
//   the change is the effect).
#include "baseria/formularios/sub_formulario.h"

#include <QLabel>
#include <QLineEdit>
#include <array>

namespace vendora {

class TecladoNumerico;

class SubValidarContraseña : public baseria::SubFormulario {
public:
    explicit SubValidarContraseña(QWidget* padre = nullptr);
    // Shows the prompt; 1 when an enabled administrator was confirmed.
    static unsigned char ValidarContaseña();

    // 0 leaves with 0; 1 checks the login and password.
    void Operación(int índice) override;
    // Esc leaves, F10 checks; Enter moves from the login to the password and
    // checks from the password.
    bool Tecla(int tecla);

    unsigned char Resultado() const { return resultado_; }
    bool Cerrada() const { return cerrada_; }
    // Txt(0) the login, Txt(1) the password (masked).
    std::array<QLineEdit*, 2> Caja{};

private:
    void Cerrar();
    unsigned char resultado_ = 0;
    bool cerrada_ = false;
};

class SubContraseña : public baseria::SubFormulario {
public:
    explicit SubContraseña(QWidget* padre = nullptr);
    static QString Validar(const QString& idUsuario, const QString& nombreUsuario);
    void Iniciar(const QString& idUsuario, const QString& nombreUsuario);

    // Keypad events.
    void Escribir(int número);
    void Borrar();
    void ValidarClave();
    void Operación(int índice) override;
    bool Tecla(int tecla);

    QString Resultado() const { return resultado_; }
    bool Cerrada() const { return cerrada_; }
    QLabel* LblUsuario = nullptr;
    QLineEdit* Caja = nullptr;
    TecladoNumerico* Teclado = nullptr;

private:
    void Cerrar();
    QString idUsuario_;
    QString resultado_ = QStringLiteral("0");
    bool cerrada_ = false;
};

class SubCambiarContraseña : public baseria::SubFormulario {
public:
    explicit SubCambiarContraseña(QWidget* padre = nullptr);
    static QString Validar(const QString& idUsuario, const QString& nombreUsuario);
    void Iniciar(const QString& idUsuario, const QString& nombreUsuario);

    void Escribir(int número);
    void Borrar();
    // Enter: from the first box to the second; on the second, stores the
    // password when both agree and it is not empty.
    void ValidarClave();
    void Operación(int índice) override;
    bool Tecla(int tecla);
    void Activar(int caja) { activa_ = caja; }
    int Activa() const { return activa_; }

    bool Cerrada() const { return cerrada_; }
    bool Cambiada() const { return cambiada_; }
    QLabel* LblUsuario = nullptr;
    std::array<QLineEdit*, 2> Caja{};
    TecladoNumerico* Teclado = nullptr;

private:
    void Cerrar();
    QString idUsuario_;
    int activa_ = 0;
    bool cerrada_ = false;
    bool cambiada_ = false;
};

// Registers the three prompts by name.
void RegistrarDiálogosContraseña();

}  // namespace vendora
