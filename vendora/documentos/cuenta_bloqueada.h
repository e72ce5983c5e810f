#pragma once
// Writes to an account from a screen read the account again, locked, inside
// their own transaction: what the screen showed may be minutes old, and
// another workstation may have paid, voided or merged the account meanwhile.
// On PostgreSQL the header row is read FOR UPDATE; on SQLite the write
// transaction (BEGIN IMMEDIATE) already holds the file, so the plain read is
// current until the commit. A refused account throws ErrorBaseDatos with a
// message that says what happened; the caller shows it, undoes its
// transaction and refreshes its screen.
#include "plataforma/conexion.h"

#include <QString>

namespace vendora {

// The messages of a refused write, for screens and tests.
inline const QString kCuentaPagadaEnOtraEstación = QStringLiteral("La cuenta ya fue pagada en otra estación.");
inline const QString kCuentaAnuladaEnOtraEstación = QStringLiteral("La cuenta fue anulada en otra estación.");
inline const QString kCuentaYaNoExiste =
    QStringLiteral("La cuenta ya no existe: otra estación la cerró o la unió a otra mesa.");
inline const QString kLíneaYaNoExiste = QStringLiteral("El producto ya no está en la cuenta: otra estación lo borró.");
inline const QString kLíneaCambióDeCuenta = QStringLiteral("El producto fue cambiado de cuenta en otra estación.");
inline const QString kMesaOcupadaEnOtraEstación = QStringLiteral("La mesa ya tiene una cuenta abierta en otra estación");

// An open account read under lock.
struct CuentaBloqueada {
    long long id = 0;
    long long idMesa = 0;
    QString código;  // "*" while unnumbered
};

// Reads the account inside the connection's transaction (which must be open)
// and keeps it locked until that transaction ends; throws when it no longer
// exists, is paid or is void.
CuentaBloqueada BloquearCuentaAbierta(plataforma::Conexión& c, long long idFactura);

// The same for two accounts, locked in the order of their ids so that two
// workstations locking the same pair never wait on each other.
void BloquearCuentasAbiertas(plataforma::Conexión& c, long long una, long long otra);

// The account of an order line, locked and checked as above; 0 for a line of
// a pending order (it belongs to no account yet). Throws when the line no
// longer exists, or when `cuentaEsperada` (> 0) is not its account any more.
long long BloquearCuentaDeLínea(plataforma::Conexión& c, long long número, long long cuentaEsperada = 0);

// Whether a table has an open account (read inside the caller's transaction;
// on PostgreSQL the account found stays locked until it ends).
bool MesaConCuentaAbierta(plataforma::Conexión& c, long long idMesa);

// Moves the pending order of a user (its lines with account 0) onto an open
// account, in one transaction with the account locked and checked. Answers
// how many lines moved; throws (nothing moved) when the account was paid,
// voided or merged meanwhile.
long long PasarPendientesACuenta(plataforma::Conexión& c, long long idFactura, long long idUsuario);

// For screens: the same, showing the database's message (titled `título`)
// and answering false when the lines could not move; they then stay pending.
bool PasarPendientesACuenta(long long idFactura, long long idUsuario, const QString& título);

}  // namespace vendora
