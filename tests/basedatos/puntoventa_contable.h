#pragma once
// What the point of sale's tests need to see its postings: a company's chart
// and payment accounts (cash 3 on "110505", card 4 on "111005", each its own
// ledger account), and an entry read back by account and party.
#include "basedatos/documentos/asientos.h"
#include "plataforma/conexion.h"
#include "plataforma/decimal.h"

#include <map>
#include <utility>

namespace pruebas_puntoventa {

inline constexpr long long kCuentaEfectivo = 3, kCuentaTarjeta = 4;

// Leaves the company with only the posting accounts a new company gets and its
// two payment accounts, and no entry.
inline void PrepararCuentas(plataforma::Conexión& c, long long idEmpresa) {
    for (const char* t : {"AsientosContablesDetalles", "AsientosContables", "ConfCuentasContables", "TablaCuentas"})
        c.Ejecutar(QStringLiteral("DELETE FROM ") + QString::fromUtf8(t));
    basedatos::CargarCuentasPredeterminadas(c, idEmpresa);
    c.Ejecutar(QStringLiteral("INSERT INTO TablaCuentas (IdCuenta, NombreCuenta, CuentaCaja, Efectivo, SWFormaPago, "
                              "IdEmpresa) VALUES (?, 'CAJA', '110505', 1, 0, ?), (?, 'TARJETAS', '111005', 0, 1, ?)"),
               {kCuentaEfectivo, idEmpresa, kCuentaTarjeta, idEmpresa});
    // The card account's own ledger account, also as the company's
    // configuration names it for a payment account.
    c.Ejecutar(QStringLiteral("INSERT INTO ConfCuentasContables (IdEmpresa, Concepto, IdCuenta, IdPuc) "
                              "VALUES (?, 'CuentaCaja', ?, '111005')"),
               {idEmpresa, kCuentaTarjeta});
}

// An entry's lines added up by (account, party): debits less credits.
using Movimientos = std::map<std::pair<QString, long long>, plataforma::Decimal>;

inline Movimientos LeerAsiento(plataforma::Conexión& c, int tipo, long long idRegistro) {
    Movimientos m;
    plataforma::Registros r = c.Consultar(
        QStringLiteral("SELECT d.IdPuc, COALESCE(d.IdContacto, 0), COALESCE(d.Débito, 0) - COALESCE(d.Crédito, 0) "
                       "FROM AsientosContablesDetalles d JOIN AsientosContables a ON a.Id = d.Id "
                       "WHERE a.TipoDocumento = ? AND a.IdRegistro = ?"),
        {tipo, idRegistro});
    for (; !r.Fin(); r.MoverSiguiente())
        m[{r.Campo(0).TextoInvariante().trimmed(), r.Campo(1).Entero()}] += r.Campo(2).Decimal();
    for (auto it = m.begin(); it != m.end();) it = it->second == plataforma::Decimal() ? m.erase(it) : std::next(it);
    return m;
}

// The header of a document's entries: how many, and the one's code, observation and date.
struct CabeceraAsiento {
    long long cuántos = 0;
    QString código, observación;
    QDate fecha;
};
inline CabeceraAsiento LeerCabeceraAsiento(plataforma::Conexión& c, int tipo, long long idRegistro) {
    CabeceraAsiento k;
    plataforma::Registros r = c.Consultar(
        QStringLiteral("SELECT CódigoDocumento, Observación, FechaAsiento FROM AsientosContables "
                       "WHERE TipoDocumento = ? AND IdRegistro = ?"),
        {tipo, idRegistro});
    for (; !r.Fin(); r.MoverSiguiente(), ++k.cuántos) {
        k.código = r.Campo(0).TextoInvariante();
        k.observación = r.Campo(1).TextoInvariante();
        k.fecha = r.Campo(2).Fecha();
    }
    return k;
}

}  // namespace pruebas_puntoventa
