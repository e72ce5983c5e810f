/*
 * Guards writes to open accounts by reading the header again under lock and refusing those that
 * are missing, void or paid. BloquearCuentaAbierta holds the checks, and the routines for pairs,
 * order lines and pending orders build on it. The locks last until the surrounding transaction
 * ends, so the check and the write that relies on it must share one transaction.
 */
#include "vendora/documentos/cuenta_bloqueada.h"

#include "comun/conexion_compartida.h"
#include "plataforma/dialogos.h"
#include "vendora/documentos/contabilizar_puntoventa.h"

namespace vendora {

using plataforma::CategoríaError;
using plataforma::Conexión;
using plataforma::ErrorBaseDatos;
using plataforma::Registros;

namespace {

[[noreturn]] void Rechazar(const QString& mensaje) { throw ErrorBaseDatos(CategoríaError::Otro, mensaje); }

QString Bloqueo(const Conexión& c) {
    return c.motor() == plataforma::Motor::PostgreSQL ? QStringLiteral(" FOR UPDATE") : QString();
}

// Null and empty read as 0, so a header with a null state or paid mark counts as neither void nor
// paid.
long long Entero(const plataforma::Valor& v) { return v.EsNulo() || v.EsVacío() ? 0 : v.Entero(); }

}  // namespace

CuentaBloqueada BloquearCuentaAbierta(Conexión& c, long long idFactura) {
    // Outside a transaction the row lock would end with the statement itself, and the checks below
    // would protect nothing.
    if (c.NivelTransacción() <= 0)
        Rechazar(QStringLiteral("La cuenta %1 se lee bloqueada solo dentro de una transacción.").arg(idFactura));
    Registros r = c.Consultar(QStringLiteral("SELECT IdFactura, IdMesa, CódigoFactura, SwRegistrar, IdEstado FROM Facturas "
                                             "WHERE IdFactura = ?") +
                                  Bloqueo(c),
                              {idFactura});
    if (idFactura <= 0 || r.Fin()) Rechazar(kCuentaYaNoExiste);
    // Void is tested before paid, so an account that is both is reported as void.
    if (Entero(r.Campo(4)) == 2) Rechazar(kCuentaAnuladaEnOtraEstación);
    if (Entero(r.Campo(3)) == 1) Rechazar(kCuentaPagadaEnOtraEstación);
    CuentaBloqueada k;
    k.id = idFactura;
    k.idMesa = Entero(r.Campo(1));
    k.código = r.Campo(2).EsNulo() ? QString() : r.Campo(2).Texto().trimmed();
    // Null, blank and "*" all come out as "*", so callers have one value to test for an unnumbered
    // account.
    if (k.código.isEmpty()) k.código = QStringLiteral("*");
    return k;
}

void BloquearCuentasAbiertas(Conexión& c, long long una, long long otra) {
    BloquearCuentaAbierta(c, std::min(una, otra));
    // The same id given twice is locked and checked once.
    if (una != otra) BloquearCuentaAbierta(c, std::max(una, otra));
}

long long BloquearCuentaDeLínea(Conexión& c, long long número, long long cuentaEsperada) {
    const QString sql = QStringLiteral("SELECT IdFactura FROM FacturasDetalles WHERE Número = ?");
    Registros r = c.Consultar(sql, {número});
    if (r.Fin()) Rechazar(kLíneaYaNoExiste);
    const long long cuenta = Entero(r.Campo(0));
    if (cuentaEsperada > 0 && cuenta != cuentaEsperada) Rechazar(kLíneaCambióDeCuenta);
    // A pending line has no header row to lock, so it is answered without any lock; with an
    // expected account given, the line above has already refused it.
    if (cuenta == 0) return 0;
    BloquearCuentaAbierta(c, cuenta);
    // Whoever moves lines locks their account first: read again under the
    // lock, the line is where it stays until the commit.
    Registros otra = c.Consultar(sql, {número});
    if (otra.Fin()) Rechazar(kLíneaYaNoExiste);
    if (Entero(otra.Campo(0)) != cuenta) Rechazar(kLíneaCambióDeCuenta);
    return cuenta;
}

bool MesaConCuentaAbierta(Conexión& c, long long idMesa) {
    // Table 0 stands for no table, so accounts without one don't make it look occupied.
    Registros r = c.Consultar(QStringLiteral("SELECT IdFactura FROM Facturas WHERE IdMesa = ? AND IdMesa > 0 AND "
                                             "SwRegistrar = 0 AND IdEstado <> 2 LIMIT 1") +
                                  Bloqueo(c),
                              {idMesa});
    return !r.Fin();
}

long long PasarPendientesACuenta(Conexión& c, long long idFactura, long long idUsuario) {
    // Supplies the transaction that BloquearCuentaAbierta demands. If the posting below refuses
    // the change, the lines go back to pending.
    return plataforma::EnTransacción(c, [&] {
        BloquearCuentaAbierta(c, idFactura);
        const long long movidas =
            c.Ejecutar(QStringLiteral("UPDATE FacturasDetalles SET IdFactura = ? WHERE IdFactura = 0 AND IdUsuario = ?"),
                       {idFactura, idUsuario});
        // Lines that land on a numbered account (one with a deposit) change
        // what its customer owes.
        if (movidas > 0) RecontabilizarFacturaPuntoVenta(c, idFactura);
        return movidas;
    });
}

bool PasarPendientesACuenta(long long idFactura, long long idUsuario, const QString& título) {
    try {
        // Database errors become a message and false; other exceptions pass through to the caller.
        PasarPendientesACuenta(*comun::ConexiónCompartida(), idFactura, idUsuario);
        return true;
    } catch (const ErrorBaseDatos& e) {
        plataforma::MsgBox(e.Mensaje(), plataforma::Crítico, título);
        return false;
    }
}

}  // namespace vendora
