#pragma once
// Turns the payroll entities named in an imported employee row into the codes
// an employment contract stores. Cost centres (Negocios) and job titles
// (ContratosCargosEmpleos) are looked up by name and created when missing;
// the risk class, health insurer, pension fund and compensation fund come
// from fixed tables of the social-security entities. Every result is a code as
// text; an empty text means the name was not recognised, and the conversion
// then tells it through `aviso` (a stop message box unless the caller collects
// the notices, as the import does for its report).
#include "plataforma/conexion.h"

#include <QString>
#include <functional>
#include <stdexcept>

namespace baseria::importaciones {

// A row the import cannot write, with the reason the report gives.
class FilaRechazada : public std::runtime_error {
public:
    explicit FilaRechazada(const QString& motivo) : std::runtime_error(motivo.toStdString()), motivo_(motivo) {}
    const QString& Motivo() const { return motivo_; }

private:
    QString motivo_;
};

using AvisoImportación = std::function<void(const QString& título, const QString& texto)>;
// The stop message box with the notice's title.
void AvisoEnCaja(const QString& título, const QString& texto);

// The id of the cost centre named `nombre`, created with `referencia` for the
// session's user when no cost centre carries that name; "" for an empty name.
QString ConvertirCentroCostos(plataforma::Conexión& c, const QString& nombre, const QString& referencia);

// The id of the job title `cargo`; a new one (next id) with the hourly value
// salary ÷ base hours when missing. "" for an empty title. A new title whose
// salary is not a number throws FilaRechazada.
QString ConvertirCargo(plataforma::Conexión& c, const QString& cargo, const QString& horasBase, const QString& salario,
                       const QString& idCentroCosto);

// The cell holds a code, a blank and the name: the name is compared exactly.
QString convertirCaja(const QString& celda, const QString& nombreMostrado, int fila,
                      const AvisoImportación& aviso = AvisoEnCaja);
QString convertirPension(const QString& celda, const AvisoImportación& aviso = AvisoEnCaja);
QString convertirSalud(const QString& celda, const QString& nombreMostrado, int fila,
                       const AvisoImportación& aviso = AvisoEnCaja);
// The rate after the first "/" and before the next blank ("ARL/0.522 %").
QString convertirARL(const QString& celda, const AvisoImportación& aviso = AvisoEnCaja);

}  // namespace baseria::importaciones
