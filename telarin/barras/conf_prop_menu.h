#pragma once
// ConfPropMenu: the button list page of the button strip. It shows the strip's
// list ("caption|width;" per button) as a column of buttons, lets the designer
// set the number of buttons and each one's caption and width, and writes the
// rebuilt list back into the strip when the page is applied. It works on a copy
// of the list until then.
#include <QDialog>
#include <QString>
#include <vector>

class QLineEdit;

namespace telarin {

class Boton2014;
class MenuSuperior;

class ConfPropMenu : public QDialog {
    Q_OBJECT
public:
    explicit ConfPropMenu(QWidget* padre = nullptr);

    // Shows the page for a strip (the selection changed).
    void MostrarControl(MenuSuperior* strip);
    // Writes the working copy into the strip.
    void Aplicar();

    // The page's steps, as the user's actions run them.
    void ElegirEntrada(int k);
    void SalirTítulo();
    void SalirCantidad();

    const QString& CopiaTrabajo() const { return copia_; }
    int CantidadBotones() const { return cantidad_; }
    int ÍndiceSeleccionado() const { return seleccionado_; }
    bool Cambiada() const { return cambiada_; }
    int CantidadEntradas() const { return int(entradas_.size()); }
    Boton2014* Entrada(int i) const { return entradas_.at(std::size_t(i)); }
    QLineEdit* TxtCantidadBotones() const { return txtCantidad_; }
    QLineEdit* TxtTítulo() const { return txtTítulo_; }
    QLineEdit* TxtAncho() const { return txtAncho_; }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void Reconstruir();
    void MostrarRegistro(int i);

    MenuSuperior* strip_ = nullptr;
    std::vector<Boton2014*> entradas_;
    QWidget* lista_ = nullptr;
    QLineEdit* txtCantidad_ = nullptr;
    QLineEdit* txtTítulo_ = nullptr;
    QLineEdit* txtAncho_ = nullptr;
    QString copia_;
    int cantidad_ = 0;
    int seleccionado_ = 0;
    bool cambiada_ = false;
    bool cargando_ = false;
};

}  // namespace telarin
