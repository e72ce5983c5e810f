#pragma once
// The product pad of the touch sale screens: the department list and the
// product buttons on one background, wired to each other, with the screen's
// answers for a product chosen, a quantity added and the focus given back.
#include <QString>
#include <functional>

class QWidget;

namespace vendora::touch {

class LstCuentas;
class ProductosTouchscreen;

struct PanelProductos {
    LstCuentas* departamentos = nullptr;  // "LstDepartamento"
    ProductosTouchscreen* productos = nullptr;  // "LstProductos"
};

struct RespuestasPanelProductos {
    std::function<void(const QString& código, const QString& idProducto, unsigned char swPreparación)> agregar;
    std::function<void(const QString& código)> sumar;
    std::function<void()> enfocar;  // after a department is chosen
};

PanelProductos CrearPanelProductos(QWidget* fondo, RespuestasPanelProductos respuestas);

}  // namespace vendora::touch
