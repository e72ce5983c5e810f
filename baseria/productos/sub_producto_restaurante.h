#pragma once
// The product editor of restaurants and bars: the dish's basic data and
// package prices, its description, its pictures, and its technical sheet with
// the recipe (supplies only) and the preparation modes. Entering the cost sets
// the sale price from the margin: cost × (1 + margin), times (1 + VAT) when
// prices include VAT and the company charges it, rounded to whole pesos. The
// switch "Preguntar modo de preparación" is the one the order station reads to
// open the add-on dialog with the dish's components. Commands 2 and 3 act on
// the recipe after a click into it, on the preparation modes otherwise.
// Registered as "SubProductoRestaurante" (arguments: id, new flag, list).
#include "baseria/productos/editor_producto.h"

namespace baseria::productos {

class SubProductoRestaurante : public EditorProducto {
public:
    explicit SubProductoRestaurante(QWidget* padre = nullptr);
    static QString Modificar(const QString& id, unsigned char nuevo, unsigned char parámetro);

    // Where the row commands act: -1 pictures, 0 a box, 1 the recipe, 2 the preparation modes.
    int MarcaFoco() const { return foco_; }
    void FijarFoco(int marca) { foco_ = marca; }

    telarin::GridEditable* MsPreparación = nullptr;

    // The boxes by their number.
    enum Caja {
        kNombre = 0, kListaCompras = 1, kClasificación = 2, kCategoría = 3, kSubCategoría = 4, kAuxiliar = 5,
        kTipoEmpaque = 6, kUxEmpaque = 7, kUnidad = 8, kCosto = 9, kIva = 10, kGanancia = 11, kComisión = 12,
        kMínimo = 13, kLlevarSaldo = 14, kPrecioVenta = 15, kPrecioEmpaque = 16, kCantidadMedio = 17, kPrecioMedio = 18,
        kMáximo = 19, kUbicación = 20, kPosición = 21, kCódigo = 22, kDescripción = 23, kListaVentas = 24,
        kListaInsumos = 25, kActivo = 26, kPreparación = 27, kFormulaSalida = 28, kCuenta = 29, kIco = 30, kLibre = 31,
        kPeso = 32
    };

protected:
    void CambioEncabezado(int índice, const plataforma::Valor& valor) override;
    bool OperaciónLínea(int índice) override;
    void CambioPágina(int índice) override;

private:
    void Enfocado(QWidget* w);
    GridProducto* preparación_ = nullptr;
    int foco_ = 0;
};

}  // namespace baseria::productos
