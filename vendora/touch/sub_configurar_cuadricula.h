#pragma once
// SubConfigurarCuadricula: the editor of the workstation's point-of-sale
// settings (section "Variables"). One table (TablaAjustesPuntoVenta) holds its
// 53 keys with their control, load rule, fallback and what their readers
// assume when a key is absent; loading and saving both walk it. Opening asks an
// administrator first. Saving writes the keys that are stored or that the user
// changed: a key absent from the store and left as shown stays absent, so that
// its readers keep their own defaults. A write the store refuses is reported.
#include "baseria/formularios/sub_formulario.h"
#include "lustrin/colores.h"

#include <QString>
#include <functional>
#include <map>
#include <optional>
#include <vector>

class QLabel;

namespace telarin {
class Boton2014;
class CheckBox;
class TextBox;
}  // namespace telarin

namespace vendora::touch {

enum class ControlAjuste { Caja, Lista, Muestra, Casilla };
enum class ReglaAjuste {
    Numero,        // leading number; 0 shows the fallback
    Color,         // decimal colour; absent shows black
    Interruptor,   // 0, 1 or 2 (grayed)
    Texto,         // the text, with a default
    ValorNumerico, // leading number, absent 0, no fallback
};

struct AjustePuntoVenta {
    const char* clave;
    ControlAjuste control;
    int índice;           // Txt(i), LblColor(i) or Chk(i)
    const char* caption;
    ReglaAjuste regla;
    const char* respaldo;  // the number rule's fallback or the text rule's default
    int sección;           // 1-6 the main page's sections, 7 the further-settings panel
    const char* lector;    // what the readers assume when the key is absent
};

// The 53 keys in the order they are saved; CarpetaImagenes (shown, never saved) last.
const std::vector<AjustePuntoVenta>& TablaAjustesPuntoVenta();

class SubConfigurarCuadricula : public baseria::SubFormulario {
public:
    explicit SubConfigurarCuadricula(QWidget* padre = nullptr);

    // Asks an administrator, loads the settings and shows the screen modally.
    // Answers an empty text.
    QString Modificar();
    // Loads every key into its control (Modificar does it).
    void Cargar();
    // Bar button: 0 closes, 1 saves then closes, 2 shows or hides the further settings.
    void Operación(int índice) override;
    // Saves; false (after the message) when the store refused a write.
    bool Grabar();

    void ClicColor(int índice);
    void ClicCarpeta();
    void ClicDepartamentos();
    void ClicLogo();

    // The value a key's control holds now, as it would be saved.
    QString ValorControl(const AjustePuntoVenta& a) const;

    std::map<int, telarin::TextBox*> Txt;
    std::map<int, QLabel*> LblColor;
    std::map<int, telarin::CheckBox*> Chk;
    QWidget* FrmPresentacion = nullptr;
    telarin::Boton2014* Cmd = nullptr;
    telarin::Boton2014* CmdDepartamentos = nullptr;
    telarin::Boton2014* CmdLogo = nullptr;

    // The colour chooser (a test puts its own): the colour picked, or nothing.
    static std::function<std::optional<lustrin::ColorOle>(lustrin::ColorOle)>& ElegirColor();

private:
    void FijarColor(int índice, lustrin::ColorOle color);
    std::map<QString, bool> presentes_;     // keys found in the store at loading
    std::map<QString, QString> iniciales_;  // what each control showed after loading
    std::map<int, lustrin::ColorOle> colores_;
};

}  // namespace vendora::touch
