#pragma once
// The quick product card of the point of sale: creates a product with the
// fixed classification of goods (or edits one), lets the cashier fill in name,
// prices, taxes and classification, and registers the product's serials.
//
// Registry "SubProductoVentas": {id, new flag, code} ({"0", "1", code} creates a
// product with that code; {id, "0", ""} edits); the two-argument form {"0",
// code} also creates. Answers the product id, "0" when left. Leaving a product
// the card created deletes it and its serials in one transaction; a failed save
// keeps the card open with its message.
#include "baseria/formularios/sub_formulario.h"

#include <QString>

namespace telarin {
class GridEditable;
}

namespace vendora {

class SubProductoVentas : public baseria::SubFormulario {
public:
    explicit SubProductoVentas(QWidget* padre = nullptr);
    static QString Modificar(const QString& idRegistroAux, unsigned char swNuevo, const QString& serial);

    // False (after the database's message) when a new product could not be created.
    bool Abrir(const QString& idRegistroAux, unsigned char swNuevo, const QString& serial);
    void Txt_CambioValor(int índice);
    // The serial entry box reported a value.
    void TxtSerial_CambioValor(const QString& serial);
    // Double click on the serial grid: deletes its current row after the grid's confirmation.
    void MS_DblClick();
    void Operación(int índice) override;
    bool Tecla(int tecla);
    void ElegirValor(int índice, const QString& valor);

    const QString& IdProducto() const { return idProducto_; }
    bool Cerrada() const { return cerrada_; }
    telarin::TextBox* TxtSerial = nullptr;
    telarin::GridEditable* MS = nullptr;

private:
    void CargarSeriales();
    void Cerrar();
    QString idProducto_ = QStringLiteral("0");
    bool nuevo_ = false;
    bool cerrada_ = false;
};

void RegistrarFichaProducto();

}  // namespace vendora
