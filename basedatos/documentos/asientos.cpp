/*
 * Turns a document's accounting entry into database rows and resolves the ledger accounts that its
 * lines use. An Asiento is filled through Debitar and Acreditar and handed to EscribirAsiento,
 * which refuses one that does not balance and replaces the entry the same document type and record
 * had before. PostgreSQL gets the replacement as one statement when the lines are few enough;
 * otherwise it runs as several statements in a transaction. CuentasEmpresa reads a company's
 * accounts and can share them across the process in a map guarded by a mutex. A counter moved by
 * triggers on the account tables tells when a kept copy is out of date.
 */
#include "basedatos/documentos/asientos.h"

#include "basedatos/esquema.h"

#include <QMutex>
#include <map>
#include <utility>

namespace basedatos {

using plataforma::CategoríaError;
using plataforma::Conexión;
using plataforma::ErrorBaseDatos;
using plataforma::Registros;
using plataforma::Valor;

namespace {

// Refusals travel as ErrorBaseDatos under the category Otro. It does not return, so a check that
// calls it needs no else branch.
[[noreturn]] void RechazarAsiento(const QString& mensaje) { throw ErrorBaseDatos(CategoríaError::Otro, mensaje); }

// Adds an amount to the entry, joining it to a line with the same account, contact and reference
// on the same side. Debitar passes one of the two amounts as zero, which keeps the lines
// one-sided. Debits of 100 and 50 to 110505 with equal contact and reference become one line of
// 150; a credit of 30 stays a line of its own, so the two sides are not netted.
void Agregar(Asiento& a, const QString& cuenta, plataforma::Decimal débito, plataforma::Decimal crédito, long long contacto,
             const QString& referencia) {
    for (LíneaAsiento& l : a.líneas) {
        // The side is the amount that is non-zero in both the new posting and the line. Without
        // this test a credit could be added to a debit line and leave both columns filled.
        const bool mismoLado = (débito != plataforma::Decimal() && l.débito != plataforma::Decimal()) || (crédito != plataforma::Decimal() && l.crédito != plataforma::Decimal());
        if (mismoLado && l.cuenta == cuenta && l.idContacto == contacto && l.referencia == referencia) {
            l.débito += débito;
            l.crédito += crédito;
            return;
        }
    }
    a.líneas.push_back({cuenta, contacto, referencia, débito, crédito});
}

}  // namespace

// Posts a signed amount: a positive one as a debit, a negative one as a credit with its sign
// removed, so -20 gives a credit of 20. Zero adds nothing; an entry whose amounts are all zero
// therefore has no lines, and ComprobarAsiento refuses it unless it is annulled.
void Asiento::Debitar(const QString& cuenta, plataforma::Decimal importe, long long idContacto, const QString& referencia) {
    if (importe > plataforma::Decimal())
        Agregar(*this, cuenta, importe, plataforma::Decimal(), idContacto, referencia);
    else if (importe < plataforma::Decimal())
        Agregar(*this, cuenta, plataforma::Decimal(), -importe, idContacto, referencia);
}

// The mirror of Debitar, reached by negating the amount: 80 goes in as -80 and lands as a credit
// of 80, while -80 ends as a debit of 80.
void Asiento::Acreditar(const QString& cuenta, plataforma::Decimal importe, long long idContacto, const QString& referencia) {
    Debitar(cuenta, -importe, idContacto, referencia);
}

plataforma::Decimal Asiento::Débitos() const {
    plataforma::Decimal t;
    for (const LíneaAsiento& l : líneas) t += l.débito;
    return t;
}

plataforma::Decimal Asiento::Créditos() const {
    plataforma::Decimal t;
    for (const LíneaAsiento& l : líneas) t += l.crédito;
    return t;
}

// Gives the account trimmed, or an empty string when it is blank or made of zeros alone, so a "0"
// in a configuration column counts as no account. " 110505 " gives "110505". It does not check
// that the account exists in PUC.
QString CuentaVálida(const QString& cuenta) {
    const QString c = cuenta.trimmed();
    // Starts true so that an empty text, for which the loop does not run, also counts as no
    // account.
    bool soloCeros = true;
    for (QChar ch : c)
        if (ch != u'0') soloCeros = false;
    return soloCeros ? QString() : c;
}

// Removes the entries of a document type and record, headers and lines. It opens no transaction
// itself: outside PostgreSQL it sends two deletes, so the caller supplies one to keep them
// together, as EscribirAsiento does.
void BorrarAsientos(Conexión& c, int tipoDocumento, long long idRegistro) {
    if (c.motor() == plataforma::Motor::PostgreSQL) {
        // One round trip: the header's delete hands its ids to the lines'.
        c.Ejecutar(QStringLiteral("WITH a AS (DELETE FROM AsientosContables WHERE TipoDocumento = ? AND IdRegistro = ? "
                                  "RETURNING Id) DELETE FROM AsientosContablesDetalles WHERE Id IN (SELECT Id FROM a)"),
                   {tipoDocumento, idRegistro});
        return;
    }
    // The lines go first because they are found through their header's Id. With the headers
    // already gone the subquery would be empty and the lines would stay behind.
    c.Ejecutar(QStringLiteral("DELETE FROM AsientosContablesDetalles WHERE Id IN "
                              "(SELECT Id FROM AsientosContables WHERE TipoDocumento = ? AND IdRegistro = ?)"),
               {tipoDocumento, idRegistro});
    c.Ejecutar(QStringLiteral("DELETE FROM AsientosContables WHERE TipoDocumento = ? AND IdRegistro = ?"),
               {tipoDocumento, idRegistro});
}

namespace {

// Both the largest entry sent as a single PostgreSQL statement and the group size of the line
// inserts. At 100 lines the single statement binds 2 + 9 + 100 × 5 = 511 values and a group insert
// 100 × 6 = 600.
constexpr std::size_t kLíneasPorSentencia = 100;

// Refuses an entry that cannot be written.
void ComprobarAsiento(const Asiento& a) {
    const QString documento = QStringLiteral("%1 (tipo %2, registro %3)")
                                  .arg(a.códigoDocumento.isEmpty() ? QStringLiteral("El documento") : a.códigoDocumento)
                                  .arg(a.tipoDocumento)
                                  .arg(a.idRegistro);
    // An annulled entry needs no checks: the previous rows are deleted and none of its own lines
    // are written.
    if (a.anulado) return;
    // Tested before the balance, since an entry with no lines has both totals at zero and would
    // pass as balanced.
    if (a.líneas.empty()) RechazarAsiento(documento + QStringLiteral(" no tiene valores para contabilizar."));
    for (const LíneaAsiento& l : a.líneas)
        if (CuentaVálida(l.cuenta).isEmpty()) RechazarAsiento(documento + QStringLiteral(" tiene una línea sin cuenta contable."));
    // The totals must be equal, with no tolerance for rounding, so callers have to settle any
    // rounding difference in the lines themselves.
    if (a.Débitos() != a.Créditos())
        RechazarAsiento(documento + QStringLiteral(" no cuadra: débitos %1, créditos %2.")
                                 .arg(a.Débitos().Fijo(2), a.Créditos().Fijo(2)));
}

// The nine header values, in the order of the placeholders of both header inserts; a column added
// to one insert has to be added to the other and here. FechaAsiento takes the entry's date, or
// today when that is not valid, and Fecha takes today. SwContabilidad is a literal 1 in the SQL
// and has no value here.
plataforma::Valores EncabezadoAsiento(const Asiento& a) {
    const QDate fecha = a.fecha.isValid() ? a.fecha : QDate::currentDate();
    return {a.idUsuario, a.idEmpresa, a.tipoDocumento, a.códigoDocumento, a.idTercero,
            fecha,       QDate::currentDate(), a.observación, a.idRegistro};
}

}  // namespace

// Checks the entry and builds the one statement that replaces it on PostgreSQL. For another
// engine, or above 100 lines, it returns nothing and the caller has to write in steps. The check
// comes first, so an invalid entry throws in those cases too.
std::optional<plataforma::Sentencia> SentenciaAsiento(plataforma::Motor motor, const Asiento& a) {
    ComprobarAsiento(a);
    if (motor != plataforma::Motor::PostgreSQL || a.líneas.size() > kLíneasPorSentencia) return std::nullopt;
    // One statement on a server: the previous entry's delete, and the
    // header's insert that hands its id to the lines' (a till's payment posts
    // two entries per sale). The deletes see only the rows there before the
    // statement.
    QString sql = QStringLiteral("WITH b AS (DELETE FROM AsientosContables WHERE TipoDocumento = ? AND IdRegistro = ? "
                                 "RETURNING Id), bd AS (DELETE FROM AsientosContablesDetalles WHERE Id IN "
                                 "(SELECT Id FROM b))");
    // Values are bound by position: the two of the delete, then the nine of the header, then five
    // for each line.
    plataforma::Valores valores{a.tipoDocumento, a.idRegistro};
    // PostgreSQL runs the data-modifying parts of a WITH even when the main query does not read
    // them, so a plain SELECT is enough to carry out both deletes.
    if (a.anulado) return plataforma::Sentencia{sql + QStringLiteral(" SELECT 0"), valores, {}};
    sql += QStringLiteral(
        ", h AS (INSERT INTO AsientosContables (IdUsuario, IdEmpresa, TipoDocumento, CódigoDocumento, "
        "SwContabilidad, IdCliente, FechaAsiento, Fecha, Observación, IdRegistro) "
        "VALUES (?, ?, ?, ?, 1, ?, ?, ?, ?, ?) RETURNING Id) "
        "INSERT INTO AsientosContablesDetalles (Id, IdPuc, IdContacto, Referencia, Débito, Crédito) "
        "SELECT h.Id, v.cuenta, v.contacto, v.referencia, v.debito, v.credito FROM h, (VALUES ");
    const plataforma::Valores encabezado = EncabezadoAsiento(a);
    valores.insert(valores.end(), encabezado.begin(), encabezado.end());
    for (std::size_t i = 0; i < a.líneas.size(); ++i) {
        const LíneaAsiento& l = a.líneas[i];
        if (i > 0) sql += QStringLiteral(", ");
        // The casts give the parameters their types, because a VALUES list used as a table in FROM
        // does not take them from the columns being inserted into.
        sql += QStringLiteral("(CAST(? AS TEXT), CAST(? AS BIGINT), CAST(? AS TEXT), CAST(? AS NUMERIC), "
                              "CAST(? AS NUMERIC))");
        valores.insert(valores.end(), {CuentaVálida(l.cuenta), l.idContacto, l.referencia, l.débito, l.crédito});
    }
    // Each inserted line returns its Id, which is the header's, so the caller can read it from the
    // first row.
    sql += QStringLiteral(") AS v (cuenta, contacto, referencia, debito, credito) RETURNING Id");
    return plataforma::Sentencia{sql, valores, {}};
}

// Replaces the document's entry and returns the new header's Id, or 0 for an annulled one, whose
// former entry is just removed. SentenciaAsiento throws its refusals before anything is deleted,
// whatever the engine.
long long EscribirAsiento(Conexión& c, const Asiento& a) {
    // On a server, sent with its savepoint in one round trip.
    if (std::optional<plataforma::Sentencia> s = SentenciaAsiento(c.motor(), a)) {
        Registros r = c.ConsultarConPunto(s->sql, s->valores);
        if (a.anulado) return 0;
        // A checked entry has at least one line and each inserted line gives back a row, so an
        // empty result means no line was written.
        if (r.Fin())
            RechazarAsiento(QStringLiteral("%1 (tipo %2, registro %3) no se pudo escribir.")
                                .arg(a.códigoDocumento.isEmpty() ? QStringLiteral("El documento") : a.códigoDocumento)
                                .arg(a.tipoDocumento)
                                .arg(a.idRegistro));
        return r.Campo(0).Entero();
    }
    const plataforma::Valores encabezado = EncabezadoAsiento(a);
    // The delete and the inserts share a transaction, so a failure in the new lines does not lose
    // the previous entry. This path serves the other engines and PostgreSQL entries above 100
    // lines.
    return plataforma::EnTransacción(c, [&]() -> long long {
        BorrarAsientos(c, a.tipoDocumento, a.idRegistro);
        if (a.anulado) return 0;
        const long long id =
            c.InsertarDevolviendoId(
                 QStringLiteral("INSERT INTO AsientosContables (IdUsuario, IdEmpresa, TipoDocumento, CódigoDocumento, "
                                "SwContabilidad, IdCliente, FechaAsiento, Fecha, Observación, IdRegistro) "
                                "VALUES (?, ?, ?, ?, 1, ?, ?, ?, ?, ?)"),
                 encabezado, QStringLiteral("Id"))
                .Entero();
        // The lines go in one statement, in groups well under the engines'
        // limit of bound values.
        for (std::size_t inicio = 0; inicio < a.líneas.size(); inicio += kLíneasPorSentencia) {
            // An entry of 250 lines goes in groups of 100, 100 and 50.
            const std::size_t fin = std::min(a.líneas.size(), inicio + kLíneasPorSentencia);
            QString sql = QStringLiteral("INSERT INTO AsientosContablesDetalles (Id, IdPuc, IdContacto, Referencia, "
                                         "Débito, Crédito) VALUES ");
            plataforma::Valores valores;
            valores.reserve((fin - inicio) * 6);
            for (std::size_t i = inicio; i < fin; ++i) {
                const LíneaAsiento& l = a.líneas[i];
                sql += i == inicio ? QStringLiteral("(?, ?, ?, ?, ?, ?)") : QStringLiteral(", (?, ?, ?, ?, ?, ?)");
                // Each line carries the header's id as its own Id. CuentaVálida is applied again
                // because the check only tests its result and the line still holds the account
                // untrimmed.
                valores.insert(valores.end(), {id, CuentaVálida(l.cuenta), l.idContacto, l.referencia, l.débito, l.crédito});
            }
            c.Ejecutar(sql, valores);
        }
        return id;
    });
}

namespace {

// The accounts kept for a connection and company, with the number their
// tables carried when they were read and the connection's count of rollbacks
// then: a rollback may have undone a write of the accounts read inside its
// transaction, which the number of a later write may equal.
struct CuentasGuardadas {
    long long versión = 0;
    std::uint64_t deshechas = 0;
    // Keyed by the concept, trimmed and case-folded.
    QHash<QString, QString> cuentas;
    // Keyed by payment account, from the configuration rows whose IdCuenta is above 0.
    QHash<long long, QString> cuentasCaja;
    // Keyed by payment account, from CuentaCaja in TablaCuentas; these win over cuentasCaja.
    QHash<long long, QString> propias;
};

// Kept by the connection's schema number, which no other connection of the
// process ever has (a connection at the address of a closed one is not taken
// for it), and by company. A few connections a process: when there are many
// more, the oldest ones' go.
QMutex g_cuentasLock;
// Hands out a reference to the shared map, so the caller must hold g_cuentasLock for as long as it
// uses it. The map is ordered by schema number and then company, and its first element is the one
// dropped when it is full.
std::map<std::pair<std::uint64_t, long long>, CuentasGuardadas>& CuentasPorConexión() {
    static std::map<std::pair<std::uint64_t, long long>, CuentasGuardadas> m;
    return m;
}
// Counts pairs of connection and company, so one connection posting for 64 companies fills it.
constexpr std::size_t kCuentasGuardadas = 64;

// A payment account's own ledger account, when it is a valid one.
void TomarPropia(QHash<long long, QString>& propias, const Valor& idCuenta, const Valor& cuentaCaja) {
    // A null account becomes an empty text and is dropped like one made of zeros, so CuentaCaja
    // goes on to its next source.
    const QString cuenta = cuentaCaja.EsNulo() ? QString() : CuentaVálida(cuentaCaja.TextoInvariante());
    if (!cuenta.isEmpty() && !idCuenta.EsNulo()) propias.insert(idCuenta.Entero(), cuenta);
}

}  // namespace

// Parenthesised so that it can stand as a column in another query. The number has to be read
// before the accounts: if a write falls between the two, the copy is kept under the older number
// and is read again next time.
QString SqlVersiónCuentas() { return QStringLiteral("(SELECT Versión FROM VersionCuentas WHERE Id = 0)"); }

// Holds a single row, with Id 0, which the scripts insert and both the subquery and the triggers
// look for.
Tabla TablaVersiónCuentas() {
    using namespace tipos;
    return {QStringLiteral("VersionCuentas"),
            {
                {"Id", Clave},
                {"Versión", Entero},
            }};
}

// The scripts that create the counter's row and the triggers that move it, in the order they must
// run. They can be run again: the insert is conditional, the function is replaced, and each
// trigger is dropped before it is created. PostgreSQL gets 6 scripts; another engine gets 13, the
// insert plus a drop and a create for three events on two tables.
QStringList GuionesVersiónCuentas(plataforma::Motor motor) {
    QStringList g{QStringLiteral("INSERT INTO VersionCuentas (Id, Versión) SELECT 0, 0 "
                                 "WHERE NOT EXISTS (SELECT 1 FROM VersionCuentas WHERE Id = 0)")};
    // Only a change in the number matters, not its size: updating five rows adds 5 with the row
    // triggers and 1 with PostgreSQL's statement trigger.
    const QString mover = QStringLiteral("UPDATE VersionCuentas SET Versión = Versión + 1 WHERE Id = 0");
    if (motor == plataforma::Motor::PostgreSQL)
        g << QStringLiteral("CREATE OR REPLACE FUNCTION orbelia_version_cuentas() RETURNS trigger AS $$ BEGIN %1; "
                            "RETURN NULL; END; $$ LANGUAGE plpgsql")
                 .arg(mover);
    for (const char* tabla : {"ConfCuentasContables", "TablaCuentas"}) {
        const QString t = QString::fromLatin1(tabla);
        if (motor == plataforma::Motor::PostgreSQL) {
            // TRUNCATE is listed because it empties a table without firing DELETE triggers.
            g << QStringLiteral("DROP TRIGGER IF EXISTS %1_VersionCuentas ON %1").arg(t)
              << QStringLiteral("CREATE TRIGGER %1_VersionCuentas AFTER INSERT OR UPDATE OR DELETE OR TRUNCATE ON %1 "
                                "FOR EACH STATEMENT EXECUTE PROCEDURE orbelia_version_cuentas()")
                     .arg(t);
            continue;
        }
        // Each event gets its own trigger here, with the update written in its body instead of in
        // a shared function.
        for (const char* suceso : {"INSERT", "UPDATE", "DELETE"}) {
            const QString nombre = QStringLiteral("%1_VersionCuentas_%2").arg(t, QString::fromLatin1(suceso));
            g << QStringLiteral("DROP TRIGGER IF EXISTS %1").arg(nombre)
              << QStringLiteral("CREATE TRIGGER %1 AFTER %2 ON %3 FOR EACH ROW BEGIN %4; END")
                     .arg(nombre, QString::fromLatin1(suceso), t, mover);
        }
    }
    return g;
}

// Loads the company's accounts, from the kept copy when versión and the rollback count match it.
// Without versión the kept copies are neither read nor written, and the payment accounts wait
// until CuentaCaja asks for them. The connection is held by pointer and must still be alive for
// that later read.
CuentasEmpresa::CuentasEmpresa(Conexión& c, long long idEmpresa, std::optional<long long> versión)
    : c_(&c), idEmpresa_(idEmpresa) {
    const std::pair<std::uint64_t, long long> clave{c.VersiónEsquemaConexión(), idEmpresa};
    if (versión) {
        // The lock covers just the look-up and the copying; it is released before the database is
        // read, so a slow query does not hold up other threads.
        QMutexLocker l(&g_cuentasLock);
        auto& guardadas = CuentasPorConexión();
        if (auto it = guardadas.find(clave); it != guardadas.end() && it->second.versión == *versión &&
                                              it->second.deshechas == c.DeshechasConexión()) {
            cuentas_ = it->second.cuentas;
            cuentasCaja_ = it->second.cuentasCaja;
            propias_ = it->second.propias;
            return;
        }
    }
    // The company's concepts and, when they are to be kept, the payment
    // accounts with them, in one statement.
    Registros r =
        versión ? c.Consultar(QStringLiteral("SELECT 0, Concepto, IdCuenta, IdPuc FROM ConfCuentasContables WHERE IdEmpresa = ? "
                                             "UNION ALL SELECT 1, NULL, IdCuenta, CuentaCaja FROM TablaCuentas"),
                              {idEmpresa})
                : c.Consultar(QStringLiteral("SELECT 0, Concepto, IdCuenta, IdPuc FROM ConfCuentasContables WHERE IdEmpresa = ?"),
                              {idEmpresa});
    // Set even if TablaCuentas turns out to be empty, which tells CuentaCaja that the payment
    // accounts were already read. It must come before the loop, which dereferences it.
    if (versión) propias_.emplace();
    bool conConceptos = false;
    // A row with IdCuenta above 0 sets the account of that payment account and its concept is not
    // used; any other row sets the concept's. Rows without a valid account are skipped, so Cuenta
    // reports their concept as missing.
    const auto tomarConcepto = [this](const Valor& concepto, const Valor& idCuentaValor, const Valor& idPuc) {
        const QString cuenta = CuentaVálida(idPuc.TextoInvariante());
        if (cuenta.isEmpty()) return;
        const long long idCuenta = idCuentaValor.Entero();
        if (idCuenta > 0)
            cuentasCaja_.insert(idCuenta, cuenta);
        else
            cuentas_.insert(concepto.TextoInvariante().trimmed().toCaseFolded(), cuenta);
    };
    for (; !r.Fin(); r.MoverSiguiente()) {
        // The leading 0 or 1 tells which half of the UNION the row came from.
        if (r.Campo(0).Entero() == 1) {
            TomarPropia(*propias_, r.Campo(2), r.Campo(3));
            continue;
        }
        // Set before the account is validated: a company whose rows all hold "0" still counts as
        // configured and does not get the default chart.
        conConceptos = true;
        tomarConcepto(r.Campo(1), r.Campo(2), r.Campo(3));
    }
    // A company with no accounting configuration at all (one added to the
    // database without it) gets the chart a new company starts with, at its
    // first posting; one configured without some concept keeps that choice and
    // its postings name what is missing. What it gets is not kept here: the
    // load moved the accounts' counter on, so the next posting reads it again.
    if (!conConceptos &&
        !c.Consultar(QStringLiteral("SELECT 1 FROM EmpresasContables WHERE IdEmpresa = ?"), {idEmpresa}).Fin()) {
        CargarCuentasPredeterminadas(c, idEmpresa);
        for (Registros d = c.Consultar(QStringLiteral("SELECT Concepto, IdCuenta, IdPuc FROM ConfCuentasContables "
                                                      "WHERE IdEmpresa = ?"),
                                       {idEmpresa});
             !d.Fin(); d.MoverSiguiente())
            tomarConcepto(d.Campo(0), d.Campo(1), d.Campo(2));
        return;
    }
    if (!versión) return;
    QMutexLocker l(&g_cuentasLock);
    auto& guardadas = CuentasPorConexión();
    // Replacing a key already kept does not grow the map, so room is made only for a new one. A
    // dropped copy costs just another read.
    if (guardadas.size() >= kCuentasGuardadas && !guardadas.count(clave)) guardadas.erase(guardadas.begin());
    guardadas[clave] = CuentasGuardadas{*versión, c.DeshechasConexión(), cuentas_, cuentasCaja_, *propias_};
}

// Finds a concept whatever its letter case, though accents count. A missing one throws, so the
// posting stops with the concept's name instead of going on with an empty account.
QString CuentasEmpresa::Cuenta(const QString& concepto) const {
    const QString cuenta = cuentas_.value(concepto.toCaseFolded());
    if (cuenta.isEmpty())
        RechazarAsiento(QStringLiteral("Falta la cuenta contable \"%1\" en la configuración contable de la empresa %2.")
                     .arg(concepto)
                     .arg(idEmpresa_));
    return cuenta;
}

// Tries three sources in order: the payment account's own CuentaCaja, the configuration row for
// its IdCuenta, and the concept "Caja". If payment account 7 has "0" as its own and no
// configuration row, it gets the account of "Caja", 110505 in the default chart. An unknown id
// ends there too, and Cuenta throws if "Caja" is not configured.
QString CuentasEmpresa::CuentaCaja(long long idCuenta) const {
    if (!propias_) {
        // A handful of rows (the drawers, banks, cards and other means), read
        // once for every posting of this company that names one.
        propias_.emplace();
        for (Registros r = c_->Consultar(QStringLiteral("SELECT IdCuenta, CuentaCaja FROM TablaCuentas")); !r.Fin();
             r.MoverSiguiente())
            TomarPropia(*propias_, r.Campo(0), r.Campo(1));
    }
    QString cuenta = propias_->value(idCuenta);
    if (cuenta.isEmpty()) cuenta = cuentasCaja_.value(idCuenta);
    return cuenta.isEmpty() ? Cuenta(QStringLiteral("Caja")) : cuenta;
}

// The concepts and accounts a company starts with. The names are the keys Cuenta is asked for, so
// renaming one affects the postings that use it. Codes need six digits, because AgregarCuentaPuc
// splits them into three pairs, and their first digit selects the class.
const std::vector<CuentaPredeterminada>& CuentasPredeterminadas() {
    static const std::vector<CuentaPredeterminada> cuentas = {
        {"Caja", "110505", "Caja general"},
        {"Bancos", "111005", "Bancos nacionales"},
        {"Clientes", "130505", "Clientes nacionales"},
        {"RetenciónAFavor", "135515", "Retención en la fuente"},
        {"ReteIvaAFavor", "135517", "Impuesto a las ventas retenido"},
        {"Inventario", "143505", "Mercancías no fabricadas por la empresa"},
        {"Proveedores", "220505", "Proveedores nacionales"},
        {"ProveedoresExterior", "220510", "Proveedores del exterior"},
        {"GastosPorPagar", "233595", "Otros costos y gastos por pagar"},
        {"RetenciónPorPagar", "236540", "Retención en la fuente por compras"},
        {"ReteIvaPorPagar", "236705", "Impuesto a las ventas retenido"},
        {"AportesSalud", "237005", "Aportes a entidades promotoras de salud"},
        {"AportesRiesgos", "237006", "Aportes a administradoras de riesgos laborales"},
        {"Parafiscales", "237010", "Aportes parafiscales"},
        {"OtrasDeduccionesNómina", "237095", "Otras retenciones de nómina"},
        {"AportesPensión", "238030", "Fondos de pensiones"},
        {"IvaGenerado", "240805", "IVA generado"},
        {"IvaDescontable", "240810", "IVA descontable"},
        {"ImpuestoConsumo", "249505", "Impuesto nacional al consumo"},
        {"SalariosPorPagar", "250505", "Salarios por pagar"},
        {"ProvisiónCesantías", "261005", "Provisión de cesantías"},
        {"ProvisiónIntereses", "261010", "Provisión de intereses sobre cesantías"},
        {"ProvisiónVacaciones", "261015", "Provisión de vacaciones"},
        {"ProvisiónPrima", "261020", "Provisión de prima de servicios"},
        {"AnticiposRecibidos", "280505", "Anticipos y avances recibidos de clientes"},
        {"Propinas", "281505", "Propinas recibidas para los empleados"},
        {"Ingresos", "413595", "Venta de otros productos"},
        {"DevolucionesVentas", "417505", "Devoluciones en ventas"},
        {"DescuentosObtenidos", "421040", "Descuentos comerciales condicionados"},
        {"Sueldos", "510506", "Sueldos"},
        {"HorasExtras", "510515", "Horas extras y recargos"},
        {"AuxilioTransporte", "510527", "Auxilio de transporte"},
        {"GastoCesantías", "510530", "Cesantías"},
        {"GastoInteresesCesantías", "510533", "Intereses sobre cesantías"},
        {"GastoPrima", "510536", "Prima de servicios"},
        {"GastoVacaciones", "510539", "Vacaciones"},
        {"OtrosDevengados", "510548", "Bonificaciones"},
        {"Indemnizaciones", "510560", "Indemnizaciones laborales"},
        {"GastoRiesgos", "510568", "Aportes a administradoras de riesgos laborales"},
        {"GastoSalud", "510569", "Aportes a entidades promotoras de salud"},
        {"GastoPensión", "510570", "Aportes a fondos de pensiones"},
        {"GastoCajaCompensación", "510572", "Aportes cajas de compensación familiar"},
        {"GastoICBF", "510575", "Aportes ICBF"},
        {"GastoSENA", "510578", "Aportes SENA"},
        {"ConsumoInventario", "519595", "Otros gastos diversos"},
        {"DescuentosConcedidos", "530535", "Descuentos comerciales condicionados"},
        {"PérdidasInventario", "531595", "Otros gastos extraordinarios"},
        {"CostoVentas", "613595", "Costo de venta de otros productos"},
    };
    return cuentas;
}

// Writes the default chart for a company in one transaction. Conflicting rows are left as they
// are, so accounts and concepts already configured keep their values and the load can be repeated.
void CargarCuentasPredeterminadas(Conexión& c, long long idEmpresa) {
    static const char* const kClases[] = {"Activo",          "Pasivo",
                                          "Patrimonio",      "Ingresos",
                                          "Gastos",          "Costos de ventas",
                                          "Costos de producción o de operación", "Cuentas de orden deudoras",
                                          "Cuentas de orden acreedoras"};
    plataforma::EnTransacción(c, [&] {
        // Class ids run from 1 to 9 and match an account's first digit, so the order of kClases
        // matters: 110505 belongs to class 1, "Activo". The bound has to follow the array's
        // length.
        for (int i = 0; i < 9; ++i)
            c.Ejecutar(QStringLiteral("INSERT INTO PUC_Clasificación (Id, Clasificación) VALUES (?, ?) ON CONFLICT DO NOTHING"),
                       {i + 1, QString::fromUtf8(kClases[i])});
        for (const CuentaPredeterminada& p : CuentasPredeterminadas()) {
            const QString cuenta = QString::fromUtf8(p.cuenta);
            // The account is added before the configuration row that names it in IdPuc.
            AgregarCuentaPuc(c, cuenta, QString::fromUtf8(p.nombre));
            // IdCuenta 0 marks the row as a concept's; the CuentasEmpresa constructor takes a
            // value above 0 as a payment account.
            c.Ejecutar(QStringLiteral("INSERT INTO ConfCuentasContables (IdEmpresa, Concepto, IdCuenta, IdPuc) "
                                      "VALUES (?, ?, 0, ?) ON CONFLICT DO NOTHING"),
                       {idEmpresa, QString::fromUtf8(p.concepto), cuenta});
        }
    });
}

// Adds an account unless it conflicts with an existing one, whose name then stays. Class and
// groups are cut from the code: "110505" gives class 1, groups 11, 05 and 05, and the display code
// "11-05-05". Digits after the sixth would remain only in Id.
void AgregarCuentaPuc(Conexión& c, const QString& cuenta, const QString& nombre) {
    const QString grupos = cuenta.mid(0, 2) + u'-' + cuenta.mid(2, 2) + u'-' + cuenta.mid(4, 2);
    c.Ejecutar(QStringLiteral("INSERT INTO PUC (Id, IdClase, NombreCuenta, CódigoCuenta, Grupo1, Grupo2, Grupo3, "
                              "Grupo4, SwRecibeMovimiento) VALUES (?, ?, ?, ?, ?, ?, ?, '00', 1) "
                              "ON CONFLICT DO NOTHING"),
               {cuenta, cuenta.left(1).toInt(), nombre, grupos, cuenta.mid(0, 2), cuenta.mid(2, 2), cuenta.mid(4, 2)});
}

}  // namespace basedatos
