#pragma once
// Converting a quantity of one product into the products it breaks down into:
// the product leaves stock as one exit (ProductosOtrasSalidas, SwConvertir 1)
// and the resulting products enter as lines linked to it (IdMovimientoSalida),
// generated from its conversion recipe (ProductoDetalle, Tipo 0). Registered as
// "SubProductoConvertir" ("Nuevo" or "Modificar", id) -> the exit id, "0" when left.
#include "plataforma/decimal.h"

#include <QDialog>
#include <QString>

class QComboBox;
class QLineEdit;
class QTableWidget;

namespace vendora::produccion {

// A new conversion exit of the session user; its id.
QString CrearConversión();
// Replaces the exit's entry lines by the recipe of `producto` for quantity q and
// price p (kind 0 by the recipe's Cantidad, any other by its Porcentaje). With
// p > 0 each line's unit and purchase price is p x PorcentajePrecio / (q x D).
// One transaction: a line of zero quantity with a price throws and keeps the old lines.
void RegenerarConversión(const QString& salida, long long producto, int tipo, plataforma::Decimal q,
                         plataforma::Decimal p);

class SubProductoConvertir : public QDialog {
public:
    static QString Nuevo();
    static QString Modificar(const QString& idRegistroAux);

    SubProductoConvertir(const QString& salida, bool nueva, QWidget* padre = nullptr);
    void Operación(int botón);  // 0 leave, 1 save, 2 new line, 3 delete line
    void ElegirProducto(long long producto);
    void CambioPrecio();
    QString Resultado() const { return resultado_; }

private:
    void Regenerar();
    void CargarGrilla();
    void GrabarLíneas();
    QString salida_, resultado_;
    bool nueva_;
    bool cargando_ = false;
    int tipo_ = 0;
    QComboBox *nombre_, *código_;
    QLineEdit *cantidad_, *precio_;
    QTableWidget* ms_;
};

void RegistrarAbridoresConversión();

}  // namespace vendora::produccion
