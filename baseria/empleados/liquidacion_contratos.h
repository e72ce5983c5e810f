#pragma once
// The days a contract that starts inside a pay period does not pay, kept as
// one payroll novelty of kind 23 per contract (NóminaNovedades, found by
// IdContratoLiquidaciónInicio).
#include <QDate>
#include <QString>

namespace baseria {

// The novelty kind of the days deducted at the start of a contract.
inline constexpr int kNovedadInicioContrato = 23;

// Days to deduct for a contract starting on `fecha` under pay-period kind
// `tipoNómina`: 1 by the weekday (Monday 0 ... Saturday 5, Sunday 0); 2 the last
// digit of the day of the month (0 on the 31st); 3 the days before the 1st or
// the 16th; 5 the days left to the 31st; any other kind, or no date, 0. The
// weekday comes from the date itself, never from the workstation's language.
int CalcularDíaDescontar(int tipoNómina, const QDate& fecha);

// The date as the contract boxes show it (dd/MM/yyyy, or ISO); invalid when unreadable.
QDate LeerFechaContrato(const QString& texto);

// Writes, updates or removes the contract's novelty 23: with a day-paid
// template (`swHoras` 0) and days to deduct above 0 the novelty holds them
// ("EL dd/mm/yyyy SE DESCUENTA DÍAS", dated the start); otherwise the
// contract's novelty is deleted. Throws plataforma::ErrorBaseDatos (the
// editors call it inside their save's transaction).
void AgregarNovedadContratoNuevo(long long idEmpleado, const QDate& fecha, long long idContrato, int tipoNómina,
                                 int swHoras);

}  // namespace baseria
