#pragma once
// The payment-form choice of the touch payment screen and the payments panel:
// six big buttons, each answering an IdCuenta of TablaCuentas ("0" cash, "8" card,
// "3" transfer, "7" courtesy, "-1" credit, "11" vouchers). The title bar's button
// answers "-2"; Esc and F10 also answer "-2": leaving the dialog is never a
// payment form.
#include "baseria/formularios/sub_formulario.h"

#include <array>

namespace telarin {
class Boton2014;
}

class SubAbonosFactura : public baseria::SubFormulario {
public:
    explicit SubAbonosFactura(QWidget* padre = nullptr);

    static QString TipoPago();  // title "Pagos"
    static QString Abrir();     // title "Abonos"

    void Preparar(const QString& título);
    void ClickCmd(int índice);
    void Operación(int índice) override;
    QString Resultado() const { return resultado_; }

    std::array<telarin::Boton2014*, 6> Cmd{};

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    QString resultado_;
};
