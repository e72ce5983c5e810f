#pragma once
// The opacity of a top-level window, 0 transparent to 255 opaque.
class QWidget;

namespace baseria {

// 0 applied; 1 opacity outside 0 to 255 (nothing done); 2 no window.
int Aplicar_Transparencia(QWidget* ventana, int opacidad);

}  // namespace baseria
