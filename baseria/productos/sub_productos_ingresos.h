#pragma once
// Stock entries and exits that are neither purchases nor sales: one product
// per movement, with its quantity, unit price, stock card number and the
// stock at the time, the company, the other party, a document number, a
// reference, a size and the warehouse, under a kind of movement chosen on a
// start panel (0 opening balance, 1 customer's warranty, 2 supplier's
// warranty, 3 other concepts; exits also 4, a loss). The movement row is
// created when its kind is chosen, its key taken from the insert; leaving a
// new movement removes it with the serial numbers recorded for it, in one
// transaction. Quantity and unit price are numbers not below 0; an exit
// larger than the product's stock is warned about. The entry editor is
// registered as "SubProductosIngresos" (arguments: id, new flag).
#include "baseria/editores/marco_documento.h"

class QRadioButton;

namespace baseria::productos {

class MovimientoInventario : public editores::MarcoDocumento {
public:
    enum Caja {
        kFecha = 0, kCantidad = 1, kCódigo = 2, kNombre = 3, kPrecio = 4, kDescripción = 5, kKardex = 6,
        kExistencia = 7, kEmpresa = 8, kParte = 9, kDocumento = 10, kReferencia = 11, kTalla = 12, kBodega = 13,
        kPrecioCompra = 14
    };

    // Opens movement `id`, or (nuevo 1) shows the start panel for a new one.
    void AbrirMovimiento(const QString& id, unsigned char nuevo);
    // The kind chosen on the start panel: creates the movement. False when the
    // insert failed (message shown; the panel stays, nothing is edited).
    bool ElegirTipo(int tipo);

    // The listed fields of a product in the product boxes' order (id, code or
    // name, cost, stock card, stock).
    static QString ListaProducto(const char* segundo);

    // The start panel and its kinds.
    QWidget* FondoTipos = nullptr;
    std::vector<QRadioButton*> OptCampo;

    // Unit price times quantity, as shown.
    plataforma::Decimal Total() const;

protected:
    MovimientoInventario(editores::DescripciónEditor d, int tipos, unsigned char claseSeriales, bool salida,
                         QWidget* padre);
    // Columns a new movement of kind `tipo` carries besides the user and its kind.
    virtual std::vector<std::pair<QString, plataforma::Valor>> CamposNuevos(int tipo) const {
        (void)tipo;
        return {};
    }

    void AjustarTotales(std::vector<plataforma::Decimal>& totales) const override;
    void CambioEncabezado(int índice, const plataforma::Valor& valor) override;
    void RevisarAntesDeGrabar(plataforma::Conexión& c) override;
    bool OperaciónPropia(int índice) override;

    int tipoNuevo_ = 0;

private:
    void Seriales();
    void AvisarExistencia();
    const bool salida_;
    const unsigned char claseSeriales_;
};

// The boxes, bar and tables of the entry editor (salida false) or the exit editor.
editores::DescripciónEditor DescripciónMovimiento(bool salida);

class SubProductosIngresos : public MovimientoInventario {
public:
    explicit SubProductosIngresos(QWidget* padre = nullptr);
    static QString Modificar(const QString& id, unsigned char nuevo);
};

// The number in a box of amounts or quantities (0 when empty); nullopt for a
// text that is not a number.
std::optional<plataforma::Decimal> NúmeroCaja(const plataforma::Valor& v);

}  // namespace baseria::productos
