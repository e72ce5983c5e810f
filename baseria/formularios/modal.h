#pragma once
// Showing a form modally. Every form of the library opens through MostrarModal,
// so that a test can take the user's place: it installs a driver that receives
// the form instead of a modal loop, fills it, presses its buttons and returns.
#include <QDialog>
#include <functional>

namespace baseria {

// Shows the form modally and returns when it has closed. With a driver
// installed, the form is handed to it and counts as closed when it returns.
// On the offscreen platform with no driver there is nobody to close the form:
// the program stops with a fatal message naming the form.
void MostrarModal(QDialog& formulario);

using ConductorFormulario = std::function<void(QDialog&)>;

// Installs a driver for the life of the object and puts the previous one back.
// Forms opened from inside a driven form reach the same driver, so a driver
// tells forms apart by their type.
class ConductorModal {
public:
    explicit ConductorModal(ConductorFormulario conductor);
    ~ConductorModal();
    ConductorModal(const ConductorModal&) = delete;
    ConductorModal& operator=(const ConductorModal&) = delete;

private:
    ConductorFormulario anterior_;
};

}  // namespace baseria
