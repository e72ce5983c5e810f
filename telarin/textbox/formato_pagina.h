#pragma once
// Formato: the dialog in which a form designer edits a text box's format code
// (picked by name from the catalogue), DataField, Locked and Enabled. The other
// boxes of the page only mark it changed. Only the first of several selected
// boxes receives the values.
#include <QDialog>
#include <vector>

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace telarin {

class TextBox;

class Formato : public QDialog {
    // No Q_OBJECT: the dialog declares no signals of its own.
public:
    explicit Formato(QWidget* padre = nullptr);

    // The boxes being edited: the list is filled with the names of codes 0 to
    // 65 (position = code) and the controls show the first box's values.
    void Seleccionar(const std::vector<TextBox*>& cajas);
    // Writes the page into the first selected box; a list with no entry chosen
    // gives the code -1.
    void Aplicar();
    // Whether anything on the page changed since the selection.
    bool Cambiado() const { return cambiado_; }

    QComboBox* ListaFormatos() const { return txtFormatoTexto_; }
    QLineEdit* CampoDataField() const { return txtDataField_; }
    QCheckBox* CasillaLocked() const { return chkLocked_; }
    QCheckBox* CasillaEnabled() const { return chkEnabled_; }
    QCheckBox* CasillaAutoTab() const { return chkAutoTab_; }
    QLineEdit* CampoMaxLength() const { return txtMaxLength_; }

private:
    void MarcarCambio() { cambiado_ = true; }

    std::vector<TextBox*> cajas_;
    bool cambiado_ = false;
    bool cargando_ = false;
    QComboBox* txtFormatoTexto_ = nullptr;
    QLineEdit* txtDataField_ = nullptr;
    QCheckBox* chkLocked_ = nullptr;
    QCheckBox* chkEnabled_ = nullptr;
    QCheckBox* chkAutoTab_ = nullptr;
    QCheckBox* chkRightToLeft_ = nullptr;
    QCheckBox* chkEnterExitKey_ = nullptr;
    QCheckBox* chkOnFocusSelect_ = nullptr;
    QLineEdit* txtMaxLength_ = nullptr;
    QLineEdit* txtSpecialCharacter_ = nullptr;
};

}  // namespace telarin
