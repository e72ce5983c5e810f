/*
 * Builds the department column and the product pad on one background and connects them.
 * Departments reported by the column become pages of the pad, and a press brings its page forward.
 * The column must be filled after this call, since signals sent earlier reach no one.
 */
#include "vendora/touch/panel_productos.h"

#include "vendora/touch/lst_cuentas.h"
#include "vendora/touch/productos_touchscreen.h"

namespace vendora::touch {

PanelProductos CrearPanelProductos(QWidget* fondo, RespuestasPanelProductos r) {
    PanelProductos p;
    p.departamentos = new LstCuentas(fondo);
    p.departamentos->setObjectName(QStringLiteral("LstDepartamento"));
    p.productos = new ProductosTouchscreen(fondo);
    p.productos->setObjectName(QStringLiteral("LstProductos"));
    ProductosTouchscreen* productos = p.productos;
    QObject::connect(p.departamentos, &LstCuentas::AgregoDepartamento, productos,
                     [productos](short i, const QString& c, const QString& n) { productos->CrearDepartamento(i, c, n); });
    QObject::connect(p.departamentos, &LstCuentas::CambioDepartamento, productos,
                     [productos, enfocar = std::move(r.enfocar)](short i) {
                         // The page changes before the focus is given back. enfocar may be empty,
                         // but agregar and sumar are connected untested and must be set.
                         productos->ActualizarDepartemento(i);
                         if (enfocar) enfocar();
                     });
    QObject::connect(productos, &ProductosTouchscreen::AgregarRegistro, productos, std::move(r.agregar));
    QObject::connect(productos, &ProductosTouchscreen::SumarCantidad, productos, std::move(r.sumar));
    return p;
}

}  // namespace vendora::touch
