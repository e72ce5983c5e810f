#pragma once
// RibbonPropiedades: the property page of the ribbon bar, a dialog that edits
// its button records: the button count, and for the record chosen in the list
// of buttons its caption, size, position, picture position and the kept fields.
// It works on a copy of the text and hands it to the ribbon on "Aplicar".
#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <array>
#include <vector>

namespace telarin {

class Boton2014;
class Ribbon;

class RibbonPropiedades : public QDialog {
public:
    explicit RibbonPropiedades(QWidget* padre = nullptr);

    // The ribbon to edit (the design environment's selection).
    void CambioSeleccion(Ribbon* ribbon);
    // Gives the working copy to the ribbon, which lays its buttons out again.
    void AplicarCambios();
    // Makes record Index current and shows its fields.
    void ClicOperacion(int Index);
    // A field box lost the focus: its text goes into the current record.
    void GrabarCampo(int campo);
    // The count box lost the focus: a new whole number cuts or extends the records.
    void CambiarCantidad();

    QString Copia() const { return copia_; }
    int Cantidad() const { return cantidad_; }
    int Actual() const { return actual_; }
    bool Cambiado() const { return cambiado_; }
    QLineEdit* TxtCampo(int i) const { return txtCampo_[static_cast<size_t>(i)]; }
    QLineEdit* TxtCantidadBotones() const { return txtCantidad_; }
    Boton2014* CmdOperacion(int i) const;
    // "Aplicar": on while the copy holds a change the ribbon does not have.
    QPushButton* CmdAplicar() const { return cmdAplicar_; }

private:
    void MarcarCambio(bool cambiado);
    void Reconstruir();
    void MostrarCampos();

    QPointer<Ribbon> ribbon_;
    QString copia_;
    int cantidad_ = 0;
    int actual_ = 0;
    int campoEditado_ = 0;
    bool sucio_ = false;
    bool cambiado_ = false;
    QWidget* lista_ = nullptr;
    std::vector<Boton2014*> cmdOperación_;
    std::array<QLineEdit*, 9> txtCampo_{};
    QLineEdit* txtCantidad_ = nullptr;
    QPushButton* cmdAplicar_ = nullptr;
};

}  // namespace telarin
