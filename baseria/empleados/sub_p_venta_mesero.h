#pragma once
// The waiter editor: one waiter of the point of sale, a contact marked as
// employee (Contactos.SWEmpleado) with a user account of the same id marked as
// a waiter (Usuarios.SWMesero). It starts a new waiter from the document-number
// check, proposes a free login from the names, keeps the waiter's personal data
// and lets an administrator disable and enable the account.
//
// Accounts: a login is letters (accented ones too), digits, "." and "_", and no
// two accounts share one whatever the case. A new account is created only with
// a login and an initial password typed twice (4 characters at least), stored
// hashed, that the waiter must change at the first login. Creating, disabling
// and enabling an account need an administrator's password.
//
// Registry name "SubP_Venta_Mesero": {"Nuevo"} or {"Modificar", id}; answers
// the contact id after a save, "0" after leaving.
#include "baseria/formularios/sub_formulario.h"

#include <QLabel>
#include <array>
#include <map>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace baseria {

class SubP_Venta_Mesero : public SubFormulario {
public:
    explicit SubP_Venta_Mesero(QWidget* padre = nullptr);

    static QString Nuevo();
    static QString Modificar(const QString& idRegistroAux);

    void IniciarNuevo();
    void IniciarModificar(const QString& idRegistroAux);

    // --- Handlers (tests call them as the controls would) ---
    void TxtCedula_CambioValor(const QString& número);
    void Txt_CambioValor(int índice);
    void ElegirValor(int índice, const QString& valor);
    void Cmd_Click();
    void TxtUsuario_CambioValor();
    // The "Deshabilitar usuario" box was clicked to `marcada`.
    void TxtHabilitar_Click(bool marcada);
    // 0 leave, 1 save.
    void Operación(int índice) override;
    bool Tecla(int tecla);

    // The login proposed for the names of Txt(24) and Txt(3).
    QString PropuestaLogin() const;

    // --- State ---
    const QString& IdContacto() const { return idContacto_; }
    bool ContactoNuevo() const { return contactoNuevo_; }
    bool CuentaFalta() const { return cuentaFalta_; }
    bool Cerrada() const { return cerrada_; }
    bool PanelValidaciónVisible() const;

    // --- Controls ---
    telarin::TextBox* TxtCedula = nullptr;
    QLineEdit* TxtUsuario = nullptr;
    std::array<QLineEdit*, 2> TxtClave{};  // a new account's password, twice
    QPushButton* Cmd = nullptr;
    QCheckBox* TxtHabilitar = nullptr;
    std::map<int, QLabel*> LblTítulos;
    std::array<QLabel*, 2> LblClave{};

protected:
    void closeEvent(QCloseEvent* e) override;
    void reject() override;

private:
    void Construir();
    void Cargar();
    void BuscarNombreUsuario();
    void FiltrarCiudadDepartamento();
    void MostrarClaves();
    bool Grabar();
    void Salir();
    void Cerrar();

    QString idContacto_ = QStringLiteral("0");
    bool contactoNuevo_ = false;
    bool cuentaFalta_ = false;
    bool loginCambió_ = false;
    bool cargando_ = false;
    bool cerrada_ = false;
};

// Whether a login is made only of letters, digits, "." and "_".
bool LoginVálido(const QString& login);

void RegistrarSubP_Venta_Mesero();

}  // namespace baseria
