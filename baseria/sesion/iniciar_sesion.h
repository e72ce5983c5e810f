#pragma once
// The login window. It fades in behind a splash, offers the user name and
// password, a list of companies (databases) and three ways in: the office
// database on the local server, a remote server, or the training database; a
// hidden panel holds the workstation's connection settings. It validates with
// ValidarIngreso, allows four refused logins (the next press of a login button
// closes it), remembers the settings of a successful local login, prepares the
// company's images folder, hands the user and the folder to the control
// library, and fades out. Its result is 1 when a user logged in.
//
// Settings: section "Variables" under the trimmed application name of the
// session (comun::VariablesBaseria().NombreAplicación).
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <array>

namespace telarin {
class Boton2014;
class CheckBox;
class ConfiguraciónRespaldo;
}  // namespace telarin

namespace baseria {

class IniciarSesión : public QDialog {
public:
    explicit IniciarSesión(QWidget* padre = nullptr);

    // Fills the window (Cargar) and shows it modally; when it has closed,
    // answers its result. `backup` is not used; `dirImagenes` is the root of
    // the companies' images folders.
    short ValidarUsuario(const QString& backup, const QString& dirImagenes);
    // Fills the fields from the settings, without showing the window.
    void Cargar(const QString& dirImagenes);

    // Events.
    void CmdOperación_Click(int índice);
    void Chk_Click();
    void Timer1_Timer();
    void Timer2_Timer();

    short Resultado() const { return resultado_; }
    int IntentosFallidos() const { return intentos_; }
    const QString& BaseElegida() const { return baseElegida_; }
    bool Cerrada() const { return cerrada_; }
    void done(int r) override;

    // Controls, by their index in the window's arrays. TxtCampo 3 does not
    // exist: the company is the combo box Txt3.
    std::array<QLineEdit*, 8> TxtCampo{};
    QComboBox* Txt3 = nullptr;
    std::array<telarin::Boton2014*, 7> CmdOperación{};
    std::array<QLabel*, 9> LblCaption{};
    QLabel* Título = nullptr;
    QLabel* Label1 = nullptr;
    std::array<QWidget*, 2> Fondo{};  // 0 the connection panel, 1 the splash
    telarin::CheckBox* Chk = nullptr;
    telarin::ConfiguraciónRespaldo* ConfiguraciónRespaldo = nullptr;
    QTimer Timer1;  // fade-in
    QTimer Timer2;  // fade-out and close

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void paintEvent(QPaintEvent* e) override;

private:
    void Ingresar(int índice);
    void GuardarAjustesLocales();
    void PrepararCarpetasImagenes();
    void MostrarControles();

    short resultado_ = 0;
    int intentos_ = 0;
    QString baseElegida_;
    QString raízImágenes_;
    int pasoEntrada_ = 0;
    int pasoSalida_ = 0;
    bool cerrada_ = false;
};

}  // namespace baseria
