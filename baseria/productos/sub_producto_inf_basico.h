#pragma once
// The quick product record: a product's names, code, groups, account, prices
// and taxes, and the serial numbers registered for it (one scan after another;
// a serial is unique in the whole table, whatever product holds it). A new
// product is created by the dialog itself (listed in sales, keeping stock,
// account 413501) with the code it is given; leaving it removes the product
// and the serials of this opening. Registered as "SubProductoInfBasico"
// (arguments: id, new flag, code of a new product).
#include "baseria/productos/editor_producto.h"

namespace baseria::productos {

class SubProductoInfBasico : public EditorProducto {
public:
    explicit SubProductoInfBasico(QWidget* padre = nullptr);
    static QString Modificar(const QString& id, unsigned char nuevo, const QString& código);

    // Creates the product with its code (nuevo 1) or opens product `id`; false
    // when nothing could be opened.
    bool AbrirBásico(const QString& id, unsigned char nuevo, const QString& código);
    // The serial typed into the serial box.
    void GrabarSerial(const QString& serial);

    telarin::TextBox* TxtSerial = nullptr;

    enum Caja {
        kCódigo = 0, kNombre = 1, kPrecioVenta = 2, kPrecioDistribuidor = 3, kCosto = 4, kIva = 5, kExigirSerial = 6,
        kIco = 7, kCategoría = 8, kSubCategoría = 9, kGenérico = 10, kClasificación = 11, kPuc = 12, kGanancia = 13,
        kServicios = 14, kFuera = 15
    };

protected:
    bool OperaciónLínea(int índice) override;
    void CambioEncabezado(int índice, const plataforma::Valor& valor) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void LlenarFiltros(int cuál);
};

}  // namespace baseria::productos
