#pragma once
// A production run: the raw materials taken from a warehouse (ProductosOtrasSalidas)
// and the products made from them (ProductosOtrasEntradas), both carrying the
// run's Id in IdCentroCostos, filled from a production template and a quantity
// to make, with the final quality check. Saving sets each product's cost price
// to the unit price of its entry line. Registered as "SubDosificacion"
// ("Nuevo" or "Modificar", id) -> the run id.
#include "plataforma/decimal.h"

#include <QDialog>
#include <QString>

class QComboBox;
class QLineEdit;
class QTableWidget;
class QRadioButton;

namespace vendora::produccion {

// The run logic, on the shared connection; every change is one transaction.
// A new run header of the session user; its id.
QString CrearCorrida();
// Replaces the run's lines by those of template `plantilla` for `cantidad`
// batches: materials PorcentajeUnidad x N, products N, where N is the template's
// Unidades_Producidos x cantidad. False (nothing changed) for a quantity not > 0.
bool LlenarDesdePlantilla(const QString& corrida, const QString& plantilla, plataforma::Decimal cantidad);
// Replaces the run's material lines by PorcentajeUnidad x `cantidad`.
void RecalcularMateriales(const QString& corrida, const QString& plantilla, plataforma::Decimal cantidad);
// Sets Productos.PrecioCosto of each product made to its entry line's unit price.
void ActualizarPreciosCostoProducción(const QString& corrida);
// Removes a run with its lines.
void BorrarCorrida(const QString& corrida);

class SubDosificacion : public QDialog {
public:
    static QString Nuevo();
    static QString Modificar(const QString& idRegistroAux);

    SubDosificacion(const QString& corrida, bool nueva, QWidget* padre = nullptr);
    void Operación(int botón);  // 0 leave, 1 save, 2 new line, 3 delete line
    void ElegirPlantilla();     // the "Receta" box changed
    void CargarGrillas();
    QString GrillaActiva() const { return activa_; }
    void FijarGrillaActiva(const QString& g) { activa_ = g; }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    QTableWidget* GrillaDe(const QString& marcador) const;
    void ElegirProducto(QTableWidget* g, long long línea, long long producto);
    void CantidadProducto(int fila);
    void GrabarLíneas();
    void Cargar();
    void Grabar();
    QString corrida_;
    bool nueva_;
    bool cargando_ = false;
    QString activa_ = QStringLiteral("-1");
    QLineEdit *fecha_, *receta_, *lote_, *observación_, *cantidad_;
    QLineEdit* análisis_[4];
    QRadioButton* pares_[5][2];
    QComboBox* listas_[6];
    QLineEdit* acción_;
    QTableWidget *materiales_, *productos_;
};

void RegistrarAbridoresProducción();

}  // namespace vendora::produccion
