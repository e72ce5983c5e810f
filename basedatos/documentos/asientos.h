#pragma once
// Journal entries of documents: an entry is built in memory, line by line, and
// written in place of the document's previous entry only when its debits equal
// its credits. The accounts come from the company's configuration
// (ConfCuentasContables) and from the products.
#include "plataforma/conexion.h"
#include "plataforma/decimal.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <optional>
#include <vector>

namespace basedatos {

struct LíneaAsiento {
    QString cuenta;
    long long idContacto = 0;
    QString referencia;
    plataforma::Decimal débito;
    plataforma::Decimal crédito;
};

struct Asiento {
    int tipoDocumento = 0;
    long long idRegistro = 0;
    long long idEmpresa = 0;
    long long idUsuario = 0;
    long long idTercero = 0;     // the document's party (IdCliente of the entry)
    QString códigoDocumento;     // the document's own code
    QDate fecha;                 // the document's date
    QString observación;
    bool anulado = false;        // a void document: its entry is removed, none written
    std::vector<LíneaAsiento> líneas;

    // A positive amount goes to the named side, a negative one to the other;
    // zero adds nothing. Lines of one account, party and reference on one side
    // are added up.
    void Debitar(const QString& cuenta, plataforma::Decimal importe, long long idContacto = 0,
                 const QString& referencia = QString());
    void Acreditar(const QString& cuenta, plataforma::Decimal importe, long long idContacto = 0,
                   const QString& referencia = QString());
    plataforma::Decimal Débitos() const;
    plataforma::Decimal Créditos() const;
};

// Replaces the entry of (tipoDocumento, idRegistro) with `asiento`: the old one
// and its lines are deleted and the new one written, or only deleted when the
// document is void. Refuses (ErrorBaseDatos, nothing changed) an entry that does
// not balance, has no line, or a line without account. Runs in a transaction of
// its own (a savepoint inside the caller's); answers the new entry's Id, 0 when
// none was written.
long long EscribirAsiento(plataforma::Conexión& c, const Asiento& asiento);

// The server's one statement that writes an entry as EscribirAsiento writes
// it (the document's previous entry deleted, then the new one), checked as
// EscribirAsiento checks it, for a caller that sends it together with others;
// it answers the new entry's Id (0 for a void one). Nothing for an engine or
// an entry that EscribirAsiento writes in several statements.
std::optional<plataforma::Sentencia> SentenciaAsiento(plataforma::Motor motor, const Asiento& asiento);

// Deletes the entries of a document and their lines.
void BorrarAsientos(plataforma::Conexión& c, int tipoDocumento, long long idRegistro);

// The accounts of one company, read once. Given `versión`, the number the
// accounts tables carry (SqlVersiónCuentas, read by the caller in a statement
// it sends anyway), the accounts and the payment accounts are read once per
// connection and kept while that number stays the same and the connection
// rolls nothing back.
class CuentasEmpresa {
public:
    CuentasEmpresa(plataforma::Conexión& c, long long idEmpresa, std::optional<long long> versión = std::nullopt);
    // The account of a concept; throws ErrorBaseDatos naming the concept and the
    // company when the configuration has none.
    QString Cuenta(const QString& concepto) const;
    // The ledger account of a payment account (TablaCuentas.IdCuenta): the
    // payment account's own ledger account (TablaCuentas.CuentaCaja) when it is
    // a valid one, else the company's "CuentaCaja" row of that IdCuenta, else the
    // company's "Caja". TablaCuentas is read at the first call, once.
    QString CuentaCaja(long long idCuenta) const;

private:
    plataforma::Conexión* c_;
    long long idEmpresa_;
    QHash<QString, QString> cuentas_;       // concept (case-folded) -> account
    QHash<long long, QString> cuentasCaja_; // cash account -> ledger account (ConfCuentasContables)
    mutable std::optional<QHash<long long, QString>> propias_;  // TablaCuentas.CuentaCaja, valid ones
};

// A column with the number the accounts tables carry (ConfCuentasContables
// and TablaCuentas): every write to either moves it on, in the writer's
// transaction.
QString SqlVersiónCuentas();
// The table of that number, and each engine's scripts that give it its one row
// and keep it.
struct Tabla;
Tabla TablaVersiónCuentas();
QStringList GuionesVersiónCuentas(plataforma::Motor motor);

// An account code as configured: blanks trimmed; "", "0" and runs of zeros
// ("000000") mean no account.
QString CuentaVálida(const QString& cuenta);

// The concepts of ConfCuentasContables with the accounts of the Colombian single
// chart of accounts that a new company starts with.
struct CuentaPredeterminada {
    const char* concepto;
    const char* cuenta;
    const char* nombre;
};
const std::vector<CuentaPredeterminada>& CuentasPredeterminadas();

// Gives a company every concept it has no account for yet, with the accounts
// above, and adds the missing accounts (and classes) to the chart PUC.
void CargarCuentasPredeterminadas(plataforma::Conexión& c, long long idEmpresa);

// Adds a six-digit account to the chart PUC unless it is there (its class comes
// with CargarCuentasPredeterminadas).
void AgregarCuentaPuc(plataforma::Conexión& c, const QString& cuenta, const QString& nombre);

}  // namespace basedatos
