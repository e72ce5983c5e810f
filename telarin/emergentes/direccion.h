#pragma once
// Direccion: three text boxes in a row for the start of an address (street
// kind from the lookup table of street kinds, street number, and a third box).
// No screen places it today; it does not open the address entry.
#include <QWidget>
#include <vector>

namespace telarin {

class TextBox;

class Direccion : public QWidget {
    Q_OBJECT
public:
    explicit Direccion(QWidget* padre = nullptr);

    // Loads the same text into each of the three boxes.
    void Iniciar(const QString& via);
    TextBox* Caja(int i) const { return txt_.at(static_cast<std::size_t>(i)); }

protected:
    // Keeps the control at least 250 twips high and 190 wide; every box takes
    // the control's height at the top.
    void resizeEvent(QResizeEvent* e) override;

private:
    std::vector<TextBox*> txt_;
};

}  // namespace telarin
