#pragma once
// Converting a quantity of one product into the products it breaks down into:
// the product leaves stock as one exit (ProductosOtrasSalidas, SwConvertir 1)
// and the resulting products enter as lines linked to it (IdMovimientoSalida),
// generated from its conversion recipe (ProductoDetalle, Tipo 0). Registered as
// "SubProductoConvertir" ("Nuevo" or "Modificar", id) -> the exit id, "0" when left.
#include "baseria/formularios/sub_formulario.h"
#include "plataforma/decimal.h"

#include <QString>

namespace telarin {
class GridEditable;
}

namespace vendora::produccion {

// A new conversion exit of the session user; its id.
QString CrearConversión();
// Replaces the exit's entry lines by the recipe of `producto` for quantity q and
// price p (kind 0 by the recipe's Cantidad, any other by its Porcentaje). With
// p > 0 each line's unit and purchase price is p x PorcentajePrecio / (q x D).
// One transaction: a line of zero quantity with a price throws and keeps the old lines.
void RegenerarConversión(const QString& salida, long long producto, int tipo, plataforma::Decimal q,
                         plataforma::Decimal p);

// The card: title bar (0 leave, 1 save, 2 new line, 3 delete line), the boxes
// Txt(0) product code, Txt(1) product name (both lists of Productos bound to
// IdProducto), Txt(2) quantity and Txt(3) unit price, and the entry grid Ms.
class SubProductoConvertir : public baseria::SubFormulario {
public:
    static QString Nuevo();
    static QString Modificar(const QString& idRegistroAux);

    SubProductoConvertir(const QString& salida, bool nueva, QWidget* padre = nullptr);
    void Operación(int botón) override;
    // A product chosen in either product box: both boxes show it, the kind and
    // the price come from its list row, and the lines are generated again.
    void ElegirProducto(long long producto);
    void CambioPrecio();
    QString Resultado() const { return resultado_; }
    int TipoConversión() const { return tipo_; }

    telarin::GridEditable* Ms = nullptr;

private:
    void Regenerar();
    void CargarGrilla();
    void TotalFila(int fila);
    void NuevaLínea();
    bool Grabar();
    QString salida_, resultado_;
    bool nueva_;
    int tipo_ = 0;
};

void RegistrarAbridoresConversión();

}  // namespace vendora::produccion
