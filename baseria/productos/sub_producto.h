#pragma once
// The general product editor: names and code, groups, list switches, prices
// with tax and margin, stock limits and package prices (page 0), the free
// description, the pictures, the technical sheet with components and yields,
// and the product's accounts. Entering the cost sets the sale price from the
// margin (with the tax only when prices include VAT and the company does not
// charge it), in whole pesos. A package row's price is the sale price less
// the row's discount, rounded up to the next hundred, times its units: shown,
// never stored. The weight sets each component's quantity from its share.
// Registered as "SubProducto" (arguments: id, new flag, list).
#include "baseria/productos/editor_producto.h"

namespace telarin {
class BarrT;
}

namespace baseria::productos {

class SubProducto : public EditorProducto {
public:
    explicit SubProducto(QWidget* padre = nullptr);
    static QString Modificar(const QString& id, unsigned char nuevo, unsigned char parámetro);

    // The price shown in a package row, from the sale price, the row's discount and units.
    static plataforma::Decimal PrecioEmpaque(const plataforma::Decimal& precio, const plataforma::Decimal& descuento,
                                             const plataforma::Decimal& unidades);
    // Recomputes the shown price of every package row.
    void PreciosEmpaques();

    telarin::GridEditable* MsPrecios = nullptr;
    telarin::BarrT* BrtEmpaques = nullptr;

    enum Caja {
        kNombre = 0, kGenérico = 1, kPucCompras = 2, kIco = 3, kExigirSerial = 4, kClasificación = 5, kCategoría = 6,
        kSubCategoría = 7, kEmpaque = 8, kCosto = 9, kIva = 10, kGanancia = 11, kComisión = 12, kMínimo = 13,
        kLlevarSaldo = 14, kPrecioVenta = 15, kCalcularCosto = 16, kListaVentas = 17, kActivo = 18, kMáximo = 19,
        kTipoImpuesto = 20, kTarifa = 21, kCódigo = 22, kDescripción = 23, kTipoVencimiento = 24, kDuración = 25,
        kAvisar = 26, kHistorial = 27, kHistorialFábricas = 28, kFormulaSalida = 29, kPucVentas = 30, kListaInsumos = 31,
        kPeso = 32, kListaServicios = 33, kPucIva = 34, kPucCostos = 35, kPucIvaCostos = 36, kPucIvaCompras = 37,
        kPrecioEmpaque = 38, kPucDevoluciones = 39, kGasto = 40, kPucIvaDevoluciones = 41, kPucExportaciones = 42
    };

    bool AbrirGeneral(const QString& id, unsigned char nuevo, unsigned char parámetro);

protected:
    void CambioEncabezado(int índice, const plataforma::Valor& valor) override;
    void CambioColumna(int fila, int columna, const QString& datos) override;

private:
    void Filtros();
    void PesoPorcentaje();
    void LlenarPuc(const QString& cuenta);
    GridProducto* precios_ = nullptr;
};

}  // namespace baseria::productos
