#pragma once
// The accounting report views: an accounting set of rows written into a report
// grid, one row per record, the columns named by a definition of the grouped
// report (only the field name, 0, and the format code, 4, of each record are
// read).
//   ActualizarInformesContable: the records from row 0.
//   Actualizar_Aux_Cuenta: a heading with the account's code and name
//     (CódigoCuenta, NombreCuenta of the first record), an empty row, the
//     movements, an empty row and "Total Cuenta <code>" with the credit total
//     in column 4 and the debit total in column 5.
//   Actualizar_Aux_Tercero: the same under the third party's name
//     (Nombre_Tercero), closing with "Total para <name>".
// At a report level of 2 or more, an empty row follows every record that is not
// a title account (Título 0) and whose Nivel is below the level. Debit and
// credit totals are exact; an empty amount counts as 0.
#include "plataforma/registros.h"
#include "telarin/informes/actualizar_informes.h"
#include "telarin/informes/grid_informe.h"

namespace telarin {

struct ActualizarInformesContable {
    static ResultadoInforme LlenarInforme(GridInforme& grid, const plataforma::Registros& registros,
                                          const QString& columnas, int nivel);
};
struct Actualizar_Aux_Cuenta {
    static ResultadoInforme LlenarInforme(GridInforme& grid, const plataforma::Registros& registros,
                                          const QString& columnas, int nivel);
};
struct Actualizar_Aux_Tercero {
    static ResultadoInforme LlenarInforme(GridInforme& grid, const plataforma::Registros& registros,
                                          const QString& columnas, int nivel);
};

}  // namespace telarin
