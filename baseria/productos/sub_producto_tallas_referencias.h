#pragma once
// The product editor of shops that sell a product in several packages, at
// several customer price lists and in several sizes: basic data with the
// package and price-list grid (page 0), the description, the pictures, the
// technical sheet with components and the service intervals of vehicle parts,
// and the sizes with their prices and weights. Commands 2 and 3 act on the
// grid of the page in front: components on page 3, sizes on page 4, packages
// and prices on any other. The lists of the account groups show every row
// until a box of the chain changes.
// Registered as "SubProductoTallasReferenacias" (arguments: id, new flag, list).
#include "baseria/productos/editor_producto.h"

namespace baseria::productos {

class SubProductoTallasReferenacias : public EditorProducto {
public:
    explicit SubProductoTallasReferenacias(QWidget* padre = nullptr);
    static QString Modificar(const QString& id, unsigned char nuevo, unsigned char parámetro);

    telarin::GridEditable* MsPrecios = nullptr;
    telarin::GridEditable* MsTallas = nullptr;

    // The boxes by their number.
    enum Caja {
        kNombre = 0, kCódigo = 1, kClasificación = 2, kCategoría = 3, kSubCategoría = 4, kCuenta = 5, kGenérico = 6,
        kAuxiliar = 7, kCosto = 8, kIva = 9, kGanancia = 10, kActivo = 11, kLlevarSaldo = 12, kExigirSerial = 13,
        kMínimo = 14, kMáximo = 15, kUbicación = 16, kPosición = 17, kTipoVencimiento = 18, kDuración = 19, kAvisar = 20,
        kHistorial = 21, kHistorialFábricas = 22, kFormulaSalida = 23, kDescripción = 24, kListaVentas = 25, kIco = 26
    };

protected:
    // What the package editor changes: its description, the price grid's
    // columns and the title of the sizes page.
    struct Variante {
        editores::DescripciónEditor descripción;
        QString columnasPrecios;
        QStringList preciosNoNegativos;
        QString títuloTallas;
    };
    SubProductoTallasReferenacias(Variante v, QWidget* padre);

    bool OperaciónLínea(int índice) override;

    static Variante VarianteTallas();

private:
    GridProducto* precios_ = nullptr;
    GridProducto* tallas_ = nullptr;
};

}  // namespace baseria::productos
