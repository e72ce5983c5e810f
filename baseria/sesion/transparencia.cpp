/*
 * Scales an opacity to Qt's 0.0 to 1.0, so 51 becomes 0.2.
 */
#include "baseria/sesion/transparencia.h"

#include <QWidget>

namespace baseria {

int Aplicar_Transparencia(QWidget* ventana, int opacidad) {
    if (opacidad < 0 || opacidad > 255) return 1;
    if (!ventana) return 2;
    ventana->setWindowOpacity(opacidad / 255.0);
    return 0;
}

}  // namespace baseria
