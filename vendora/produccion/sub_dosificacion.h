#pragma once
// A production run: the raw materials taken from a warehouse (ProductosOtrasSalidas)
// and the products made from them (ProductosOtrasEntradas), both carrying the
// run's Id in IdCentroCostos, filled from a production template and a quantity
// to make, with the final quality check. Saving sets each product's cost price
// to the unit price of its entry line. Registered as "SubDosificacion"
// ("Nuevo" or "Modificar", id) -> the run id.
#include "baseria/formularios/sub_formulario.h"
#include "plataforma/decimal.h"

#include <QString>

class QRadioButton;

namespace telarin {
class GridEditable;
}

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

// The form: title bar (0 leave, 1 save, 2 new line, 3 delete line), the header
// boxes Txt(0) to Txt(20) bound to ConvertirMateriaPrima (Txt(4), Txt(10) to
// Txt(13) and Txt(19) hidden), the option pairs of the final check and the line
// grids MsMateriales and MsProductos.
class SubDosificacion : public baseria::SubFormulario {
public:
    static QString Nuevo();
    static QString Modificar(const QString& idRegistroAux);

    SubDosificacion(const QString& corrida, bool nueva, QWidget* padre = nullptr);
    void Operación(int botón) override;
    void ElegirPlantilla();  // the "Receta" box changed
    void CargarGrillas();
    // "0" the materials grid, "1" the products grid, "-1" none: the grid that
    // last received the focus.
    QString GrillaActiva() const { return activa_; }
    void FijarGrillaActiva(const QString& g) { activa_ = g; }

    telarin::GridEditable* MsMateriales = nullptr;
    telarin::GridEditable* MsProductos = nullptr;
    // Option pairs: color, smell, taste, texture, release; [i][0] "NO", [i][1] "SI".
    QRadioButton* Opciones[5][2] = {};

private:
    telarin::GridEditable* GrillaDe(const QString& marcador) const;
    void NuevaLínea(telarin::GridEditable* g);
    void CambioColumnaProductos(int columna, const QString& datos);
    void CambioColumnaMateriales(int columna, const QString& datos);
    void MostrarPares();
    bool Grabar();
    QString corrida_;
    bool nueva_;
    QString activa_ = QStringLiteral("-1");
};

void RegistrarAbridoresProducción();

}  // namespace vendora::produccion
