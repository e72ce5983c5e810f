#pragma once
// The quick stock exit of one product: opened on a product, it shows today's
// date, asks the quantity (1), a note and whether the exit is a loss, and on
// saving inserts one row of ProductosOtrasSalidas dated today with the
// product's stock at that moment and its cost as the purchase price. It
// creates nothing when it opens. The answer is the product's id after a save,
// "0" otherwise (left, a quantity not above 0, a failed insert). Registered
// as "SubProductosSalidas1" (argument: the product id).
#include "baseria/formularios/sub_formulario.h"

#include <QString>

namespace baseria::productos {

class SubProductosSalidas1 : public SubFormulario {
public:
    explicit SubProductosSalidas1(QWidget* padre = nullptr);
    static QString Nuevo(const QString& idProducto);

    // The opening without the modal loop.
    void Abrir(const QString& idProducto);
    QString Resultado() const { return resultado_; }
    bool Cerrada() const { return cerrada_; }

    // 0 leave, 1 save and close (in every case).
    void Operación(int índice) override;
    // Writes the exit; true when a row was inserted (the form then closes).
    bool GrabarSalida();
    // The focus left the loss box: asks whether to save.
    void SalirPérdida();

    enum Caja { kFecha = 0, kCantidad = 1, kCódigo = 2, kNombre = 3, kNota = 4, kPérdida = 5 };

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void reject() override;

private:
    void Cerrar();
    QString resultado_ = QStringLiteral("0");
    bool cerrada_ = false;
};

}  // namespace baseria::productos
