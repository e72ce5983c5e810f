#pragma once
// The stock exit editor: the twin of the entry editor on ProductosOtrasSalidas,
// with a fifth kind, a loss (4), and the purchase price of the exit. A loss
// is marked as one (SWPerdidas 1) and tied to a cash day: the closing it was
// opened for (NuevoCierre), else the user's open cash day, when there is one.
// Registered as "SubProductosSalidas" (arguments: id, new flag).
#include "baseria/productos/sub_productos_ingresos.h"

namespace baseria::productos {

class SubProductosSalidas : public MovimientoInventario {
public:
    // The kind of a loss.
    static constexpr int kTipoPérdida = 4;

    explicit SubProductosSalidas(QWidget* padre = nullptr);
    static QString Modificar(const QString& id, unsigned char nuevo);
    // A new loss tied to the cash closing `idCierre`; the exit's id, or "0".
    static QString NuevoCierre(const QString& idCierre);
    // The opening of NuevoCierre without the modal loop; false when the exit
    // could not be created.
    bool AbrirCierre(const QString& idCierre);

protected:
    std::vector<std::pair<QString, plataforma::Valor>> CamposNuevos(int tipo) const override;

private:
    long long idCierre_ = 0;
};

}  // namespace baseria::productos
