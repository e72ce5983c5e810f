/*
 * Works out how many days to discount when a contract starts partway through a pay period, and
 * keeps the matching row in NóminaNovedades in step with that number. The day count decides which
 * write is made: none removes the row, otherwise it is updated or inserted. Dates typed as text
 * are parsed separately.
 */
#include "baseria/empleados/liquidacion_contratos.h"

#include "comun/conexion_compartida.h"
#include "plataforma/conexion.h"

namespace baseria {

// An invalid date or an unlisted payroll type gives 0, which AgregarNovedadContratoNuevo treats as
// nothing to discount.
int CalcularDíaDescontar(int tipoNómina, const QDate& fecha) {
    if (!fecha.isValid()) return 0;
    const int día = fecha.day();
    switch (tipoNómina) {
    case 1: {
        // Monday 1 ... Sunday 7: the days of the week already gone, Sunday none.
        const int semana = fecha.dayOfWeek();
        // A Wednesday start is day 3 and gives 2, for Monday and Tuesday.
        return semana == 7 ? 0 : semana - 1;
    }
    case 2: return día == 31 ? 0 : día % 10;
    // Counts the days gone in each half of the month: the 1st and the 16th give 0, the 15th gives
    // 14 and the 20th gives 4.
    case 3: return día <= 15 ? día - 1 : día - 16;
    case 5: return 31 - día;
    default: return 0;
    }
}

// Day comes before month in the slashed forms, so 5/3/2024 is 5 March. Text that fits no format,
// empty text included, yields an invalid date that the caller must test.
QDate LeerFechaContrato(const QString& texto) {
    const QString t = texto.trimmed();
    for (const char* formato : {"dd/MM/yyyy", "d/M/yyyy", "yyyy-MM-dd"}) {
        const QDate d = QDate::fromString(t, QString::fromLatin1(formato));
        if (d.isValid()) return d;
    }
    return {};
}

void AgregarNovedadContratoNuevo(long long idEmpleado, const QDate& fecha, long long idContrato, int tipoNómina,
                                 int swHoras) {
    auto& c = *comun::ConexiónCompartida();
    // A nonzero swHoras forces 0 days, so switching a contract to it removes a row saved earlier.
    const int días = swHoras == 0 ? CalcularDíaDescontar(tipoNómina, fecha) : 0;
    if (días <= 0) {
        c.Ejecutar(QStringLiteral("DELETE FROM NóminaNovedades WHERE IdContratoLiquidaciónInicio = ? AND IdNovedad = ?"),
                   {idContrato, kNovedadInicioContrato});
        return;
    }
    const QString descripción =
        QStringLiteral("EL ") + fecha.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" SE DESCUENTA DÍAS");
    // The contract and the novelty code together identify the row, so saving the contract again
    // rewrites it instead of adding a second discount. Should several exist, the one with the
    // lowest Id is updated.
    plataforma::Registros r = c.Consultar(
        QStringLiteral("SELECT Id FROM NóminaNovedades WHERE IdContratoLiquidaciónInicio = ? AND IdNovedad = ? ORDER BY Id"),
        {idContrato, kNovedadInicioContrato});
    if (!r.Fin()) {
        c.Ejecutar(QStringLiteral("UPDATE NóminaNovedades SET DíasDescontados = ?, Descripción = ?, Cantidad = ?, Fecha = ? "
                                  "WHERE Id = ?"),
                   {días, descripción, días, fecha, r.Campo(0).Entero()});
        return;
    }
    // The contract id is bound twice; the copy in IdContratoLiquidaciónInicio is the one later
    // calls search by.
    c.Ejecutar(QStringLiteral("INSERT INTO NóminaNovedades (IdEmpleado, IdContrato, IdContratoLiquidaciónInicio, IdNovedad, "
                              "SwDescontarDía, DíasDescontados, Descripción, Cantidad, Fecha) "
                              "VALUES (?, ?, ?, ?, 1, ?, ?, ?, ?)"),
               {idEmpleado, idContrato, idContrato, kNovedadInicioContrato, días, descripción, días, fecha});
}

}  // namespace baseria
