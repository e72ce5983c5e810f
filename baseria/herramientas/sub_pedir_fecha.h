#pragma once
// A small window that asks for a date (day/month/year). Button 1 takes what
// the box holds; button 0 leaves and the date given comes back unchanged.
#include "baseria/formularios/sub_formulario.h"

namespace baseria {

class SubPedirFecha : public SubFormulario {
public:
    explicit SubPedirFecha(QWidget* padre = nullptr);

    // Shows `fecha` and answers the date chosen, as typed.
    QString CambiarFecha(const QString& fecha);
    void Preparar(const QString& fecha);

    void Operación(int índice) override;
    const QString& Resultado() const { return resultado_; }

private:
    QString resultado_;
};

}  // namespace baseria
