/*
 * Hands out consecutive document numbers from one counter row per table, company, resolution and
 * period, and builds and recognises the codes made from them. TomarNúmero moves the counter
 * through TomarNúmeroContador, checks the range, and tries again while CódigoEnUso finds the
 * number's code taken; NúmeroSiguiente follows the same path without writing. The rows already
 * stored matter only when a counter is missing or holds no number, or when the request asks for
 * it. ConsecutivosDocumentos keeps the last number and NumeraciónDocumentos the codes issued, and
 * a number is given back by moving the first down one. Taking or returning a number belongs in the
 * caller's transaction, which keeps the counter locked and undoes everything together.
 */
#include "basedatos/documentos/numeracion.h"

#include "comun/variables.h"

#include <algorithm>
#include <optional>

namespace basedatos {

using plataforma::CategoríaError;
using plataforma::Conexión;
using plataforma::ErrorBaseDatos;
using plataforma::Motor;
using plataforma::Registros;
using plataforma::Valor;
using plataforma::Valores;

namespace {

// Table and column names cannot be bound as parameters and go into the SQL text, so the functions
// that take them from a caller pass them through here before building a statement.
void ComprobarNombre(const QString& nombre) {
    if (!EsNombreSQL(nombre))
        throw ErrorBaseDatos(CategoríaError::SentenciaRechazada,
                             QStringLiteral("Nombre de tabla o columna no válido: %1").arg(nombre));
}

// The number part of a code: its last eight characters as a whole number when
// they are all digits, else NULL.
QString NúmeroDelCódigo(const QString& columna, Motor motor) {
    // "FA0300000125" gives "00000125", that is 125. A code of fewer than eight characters is read
    // whole. Other endings become NULL, which MAX ignores, so a hand-typed "ABC-7" never disturbs
    // the numbering.
    if (motor == Motor::PostgreSQL)
        return QStringLiteral("CASE WHEN right(%1, 8) ~ '^[0-9]+$' THEN CAST(right(%1, 8) AS bigint) END").arg(columna);
    // The test against '' is needed here because an empty text contains no non-digit and would
    // pass the GLOB; the PostgreSQL pattern already demands at least one digit.
    return QStringLiteral("CASE WHEN substr(%1, -8) <> '' AND substr(%1, -8) NOT GLOB '*[^0-9]*' "
                          "THEN CAST(substr(%1, -8) AS INTEGER) END")
        .arg(columna);
}

// MAX over no rows still returns one row, holding NULL. Both that and an empty result become 0,
// which callers read as "no number yet".
long long LeerMáximo(Conexión& c, const QString& sql, const Valores& valores) {
    Registros r = c.Consultar(sql, valores);
    if (r.Fin() || r.Campo(0).EsNulo()) return 0;
    return r.Campo(0).Entero();
}

}  // namespace

// Only the company's last two digits enter the code (company 112 gives 12). The eight-digit ending
// is what NúmeroDelCódigo reads back, so changing its width would break the search for the highest
// number.
QString NumeraciónFactura(long long número, long long idEmpresa) {
    return QStringLiteral("FA") + comun::DevolverCódigoCifras(0, QString::number(número), 0, int(idEmpresa % 100));
}

// `exclusión` is joined as raw SQL after an AND, so a condition containing OR must bring its own
// parentheses. Because of IF NOT EXISTS, an index already there under this name keeps its old
// condition: a different `exclusión` takes effect only after that index is dropped.
QString GuionCódigoFacturaÚnico(const QString& exclusión) {
    return QStringLiteral("CREATE UNIQUE INDEX IF NOT EXISTS UX_Facturas_CodigoFactura ON Facturas "
                          "(IdEmpresa, IdResolucion, CódigoFactura) WHERE CódigoFactura <> '*' AND CódigoFactura <> ''") +
           (exclusión.isEmpty() ? QString() : QStringLiteral(" AND ") + exclusión);
}

// Letters are Unicode letters, so accented names such as "Numeración" pass, while spaces, quotes,
// dots and the empty name do not.
bool EsNombreSQL(const QString& nombre) {
    if (nombre.isEmpty()) return false;
    for (QChar ch : nombre)
        if (!ch.isLetterOrNumber() && ch != u'_') return false;
    return true;
}

// Each optional filter adds its placeholder and its value in the same step, which keeps `valores`
// in the order of the question marks. With resolution 0 the rows of every resolution of the
// company count.
long long MayorNúmeroUsado(Conexión& c, const QString& tabla, const QString& columna, long long idEmpresa,
                           long long idResolución, const QString& excluir) {
    ComprobarNombre(tabla);
    ComprobarNombre(columna);
    QString sql = QStringLiteral("SELECT MAX(%1) FROM %2 WHERE IdEmpresa = ?")
                      .arg(NúmeroDelCódigo(columna, c.motor()), tabla);
    Valores valores{idEmpresa};
    if (idResolución > 0) {
        sql += QStringLiteral(" AND IdResolucion = ?");
        valores.push_back(idResolución);
    }
    if (!excluir.isEmpty()) {
        sql += QStringLiteral(" AND %1 <> ?").arg(columna);
        valores.push_back(excluir);
    }
    return LeerMáximo(c, sql, valores);
}

// Unlike MayorNúmeroUsado, the resolution filters even when it is 0. The month is a half-open
// range: for December 2024, from 2024-12-01 up to but excluding 2025-01-01, so neither month
// length nor year end needs a special case. An impossible month returns 0.
long long MayorNúmeroDelMes(Conexión& c, const QString& tabla, const QString& columna, long long idEmpresa,
                            long long idResolución, int año, int mes) {
    ComprobarNombre(tabla);
    ComprobarNombre(columna);
    const QDate desde(año, mes, 1);
    if (!desde.isValid()) return 0;
    return LeerMáximo(c,
                      QStringLiteral("SELECT MAX(%1) FROM %2 WHERE IdEmpresa = ? AND IdResolucion = ? "
                                     "AND FechaPago >= ? AND FechaPago < ?")
                          .arg(NúmeroDelCódigo(columna, c.motor()), tabla),
                      {idEmpresa, idResolución, desde, desde.addMonths(1)});
}

std::optional<QString> NúmeroFueraDeRango(const PedidoNúmero& p, long long número) {
    if (p.final > 0 && número > p.final)
        return QStringLiteral("La resolución de numeración %1 está agotada: su último número es %2.")
            .arg(p.idResolución)
            .arg(p.final);
    // A monthly number is yyMM and four digits, so the one after 25039999 is 25040000, which would
    // read as April. The zero ending marks that overflow, since a month starts at 0001.
    if (p.mensual && número % 10000 == 0)
        return QStringLiteral("Se agotaron los 9999 números del mes en la resolución %1.").arg(p.idResolución);
    // Beyond eight digits the ending of the code would no longer hold the whole number, and
    // reading it back would give a smaller one.
    if (número > 99999999LL) return QStringLiteral("El número %1 no cabe en las ocho cifras del código.").arg(número);
    return std::nullopt;
}

namespace {
// Declared ahead because TomarNúmero, which calls it, comes before its body.
long long TomarNúmeroContador(Conexión& c, const PedidoNúmero& p);

// The Periodo part of the counter's key: "202503" for a monthly request dated in March 2025, empty
// otherwise. It must match the text TomarNúmeroContador and DevolverNúmero build, or updates would
// miss the row.
QString PeriodoDe(const PedidoNúmero& p) {
    return p.mensual ? (p.fecha.isValid() ? p.fecha : QDate::currentDate()).toString(QStringLiteral("yyyyMM")) : QString();
}

// True when one of the codes number `n` gives the document is carried by a row
// of the company (and of the resolution, when it is above 0), or its stored code
// was written down as issued. The conditions on '*' and '' repeat those of the
// partial unique indexes, so that the lookup goes through them.
bool CódigoEnUso(Conexión& c, const PedidoNúmero& p, long long n) {
    // The column is checked here but `p.tabla` is not: both callers have had it checked before
    // reaching this point. Entries without a function, or whose function returns an empty code,
    // cannot clash and are skipped.
    for (const CódigoDelNúmero& k : p.códigos) {
        if (!k.deNúmero) continue;
        ComprobarNombre(k.columna);
        const QString código = k.deNúmero(n);
        if (código.isEmpty()) continue;
        QString sql = QStringLiteral("SELECT 1 FROM %1 WHERE IdEmpresa = ? AND %2 = ? AND %2 <> '*' AND %2 <> ''")
                          .arg(p.tabla, k.columna);
        Valores valores{p.idEmpresa, código};
        if (p.idResolución > 0) {
            sql += QStringLiteral(" AND IdResolucion = ?");
            valores.push_back(p.idResolución);
        }
        if (!c.Consultar(sql + QStringLiteral(" LIMIT 1"), valores).Fin()) return true;
        // The list of issued codes is consulted only for the stored-code column, since that is the
        // code AnotarNúmero writes. It catches a number whose row no longer carries the code; the
        // resolution filters here even when it is 0.
        if (k.columna.compare(p.columna, Qt::CaseInsensitive) == 0 &&
            !c.Consultar(QStringLiteral("SELECT 1 FROM NumeraciónDocumentos WHERE Tabla = ? AND IdEmpresa = ? "
                                        "AND IdResolucion = ? AND Numeración = ?"),
                         {p.tabla, p.idEmpresa, p.idResolución, código})
                 .Fin())
            return true;
    }
    return false;
}
}  // namespace

// Each turn moves the counter forward, so the loop ends either at a free number or with the range
// error thrown when the numbers run out.
long long TomarNúmero(Conexión& c, const PedidoNúmero& p) {
    for (;;) {
        long long número = TomarNúmeroContador(c, p);
        if (p.sobreUsados) {
            const long long enUso = MayorNúmeroUsado(c, p.tabla, p.columna, p.idEmpresa, p.idResolución);
            // If the counter gives 8 and the company's rows reach 20, the number becomes 21 and
            // the counter is set to 21, so the next document gets 22. The range is checked again
            // because the jump skipped the check made on 8. The UPDATE finds its row because
            // TomarNúmeroContador has just moved or created it.
            if (número <= enUso) {
                número = enUso + 1;
                if (const auto error = NúmeroFueraDeRango(p, número))
                    throw ErrorBaseDatos(CategoríaError::Otro, *error);
                c.Ejecutar(QStringLiteral("UPDATE ConsecutivosDocumentos SET Ultimo = ? "
                                          "WHERE Tabla = ? AND IdEmpresa = ? AND IdResolucion = ? AND Periodo = ?"),
                           {número, p.tabla, p.idEmpresa, p.idResolución, PeriodoDe(p)});
            }
        }
        // A number whose code is in use stays taken (the counter is past it) and
        // the next one is tried.
        if (!CódigoEnUso(c, p, número)) return número;
    }
}

// Repeats the choices of TomarNúmeroContador and TomarNúmero with reads alone, so a change to how
// numbers are chosen must be made in both places. Nothing is reserved: two editors open at once
// can show the same number. The range is not checked here but when the number is taken.
long long NúmeroSiguiente(Conexión& c, const PedidoNúmero& p) {
    ComprobarNombre(p.tabla);
    ComprobarNombre(p.columna);
    const QDate fecha = p.fecha.isValid() ? p.fecha : QDate::currentDate();
    Registros r = c.Consultar(QStringLiteral("SELECT Ultimo FROM ConsecutivosDocumentos WHERE Tabla = ? AND IdEmpresa = ? "
                                             "AND IdResolucion = ? AND Periodo = ?"),
                              {p.tabla, p.idEmpresa, p.idResolución, PeriodoDe(p)});
    long long último = r.Fin() ? 0 : r.Campo(0).Entero();
    // A missing counter and one holding 0 are treated alike: the highest number in the stored rows
    // takes its place.
    if (último <= 0)
        último = p.mensual ? MayorNúmeroDelMes(c, p.tabla, p.columna, p.idEmpresa, p.idResolución, fecha.year(), fecha.month())
                           : MayorNúmeroUsado(c, p.tabla, p.columna, p.idEmpresa, p.idResolución);
    long long número;
    // With nothing issued yet, a monthly request for March 2025 starts at 25 * 1000000 + 3 * 10000
    // + 1 = 25030001; any other starts at `inicio`, raised to at least 1.
    if (último > 0)
        número = último + 1;
    else if (p.mensual)
        número = (fecha.year() % 100) * 1000000LL + fecha.month() * 10000LL + 1;
    else
        número = std::max(p.inicio, 1LL);
    if (p.sobreUsados) número = std::max(número, MayorNúmeroUsado(c, p.tabla, p.columna, p.idEmpresa, p.idResolución) + 1);
    while (CódigoEnUso(c, p, número)) ++número;
    return número;
}

// The names returned are fixed here, which is why ResoluciónDeEmpresa can place them in its SQL as
// a column. A new kind numbered by resolution needs an entry here and its switch column in
// FacturasResoluciones.
QString InterruptorResolución(const QString& tabla) {
    static const std::pair<const char*, const char*> kInterruptores[] = {{"Facturas", "SwFactura"},
                                                                         {"NotasDebito", "SwNotaCliente"},
                                                                         {"NotasCrédito", "SwNotaProveedor"},
                                                                         {"Egresos", "SwEgreso"},
                                                                         {"RecibosCaja", "SwReciboCaja"}};
    for (const auto& [t, interruptor] : kInterruptores)
        if (tabla.compare(QString::fromUtf8(t), Qt::CaseInsensitive) == 0) return QString::fromUtf8(interruptor);
    return {};
}

std::optional<ResoluciónNumeración> ResoluciónDeEmpresa(Conexión& c, const QString& tabla, long long idEmpresa,
                                                        long long idUsuario) {
    const QString interruptor = InterruptorResolución(tabla);
    if (interruptor.isEmpty()) return std::nullopt;
    // SwPersonal DESC puts the user's own resolution before the shared ones, and the lowest Id
    // decides between equals, so the choice is the same on every call.
    Registros r = c.Consultar(
        QStringLiteral("SELECT Id, CodigoInicio, CodigoFinal, Prefijo, CifrasDocumentos, SwPrefijo, SwControlMes, "
                       "FechaVencimiento FROM FacturasResoluciones WHERE SwActiva = 1 AND %1 = 1 AND IdEmpresa = ? "
                       "AND ((SwPersonal = 1 AND IdContacto = ?) OR SwPersonal = 0) ORDER BY SwPersonal DESC, Id LIMIT 1")
            .arg(interruptor),
        {idEmpresa, idUsuario});
    if (r.Fin()) return std::nullopt;
    ResoluciónNumeración res;
    res.id = r.Campo(0).Entero();
    res.inicio = std::max(r.Campo(1).Entero(), 1LL);
    res.final = r.Campo(2).Entero();
    res.prefijo = r.Campo(3).EsNulo() ? QString() : r.Campo(3).Texto().trimmed();
    res.cifras = int(r.Campo(4).Entero());
    res.conPrefijo = r.Campo(5).Entero() == 1;
    res.mensual = r.Campo(6).Entero() == 1;
    const QDate vence = r.Campo(7).EsNulo() ? QDate() : r.Campo(7).Fecha();
    // The expiry day itself is still valid. Only the chosen row is examined: an expired personal
    // resolution throws and does not fall back to the company's.
    if (vence.isValid() && vence < QDate::currentDate())
        throw ErrorBaseDatos(CategoríaError::Otro, QStringLiteral("La resolución de numeración %1 venció el %2.")
                                                       .arg(res.id)
                                                       .arg(vence.toString(QStringLiteral("dd/MM/yyyy"))));
    return res;
}

namespace {
// Takes one number from the counter without looking at codes in use. The short path serves a
// counter that already holds a number; the rest creates or starts one from the stored rows.
long long TomarNúmeroContador(Conexión& c, const PedidoNúmero& p) {
    ComprobarNombre(p.tabla);
    ComprobarNombre(p.columna);
    const QDate fecha = p.fecha.isValid() ? p.fecha : QDate::currentDate();
    const QString periodo = p.mensual ? fecha.toString(QStringLiteral("yyyyMM")) : QString();
    // The order follows the question marks of the WHERE clauses below, and the columns are those
    // of the table's unique index, so the key matches at most one row.
    const Valores clave{p.tabla, p.idEmpresa, p.idResolución, periodo};

    // Inside the caller's transaction a counter that holds a number moves on in
    // one statement, which locks, reads and writes the row: one round trip to a
    // server instead of two. SQLite, whose transaction holds the whole database
    // already, moves it and reads it in two statements: a RETURNING clause
    // costs it a temporary table at every run. A number out of range puts the
    // counter back.
    if (c.NivelTransacción() > 0) {
        // "Ultimo > 0" leaves a counter still at 0 untouched; no row comes back and the longer
        // path below starts it properly.
        const QString mover = QStringLiteral("UPDATE ConsecutivosDocumentos SET Ultimo = Ultimo + 1 WHERE Tabla = ? "
                                             "AND IdEmpresa = ? AND IdResolucion = ? AND Periodo = ? AND Ultimo > 0");
        Registros siguiente =
            c.motor() == Motor::PostgreSQL ? c.Consultar(mover + QStringLiteral(" RETURNING Ultimo"), clave)
            : c.Ejecutar(mover, clave) > 0
                ? c.Consultar(QStringLiteral("SELECT Ultimo FROM ConsecutivosDocumentos WHERE Tabla = ? AND "
                                             "IdEmpresa = ? AND IdResolucion = ? AND Periodo = ?"),
                              clave)
                : Registros();
        if (!siguiente.Fin()) {
            const long long número = siguiente.Campo(0).Entero();
            // The counter moved before the check, so it is put back before throwing; a caller that
            // catches the error and goes on with its transaction finds it as it was.
            if (const auto error = NúmeroFueraDeRango(p, número)) {
                c.Ejecutar(QStringLiteral("UPDATE ConsecutivosDocumentos SET Ultimo = Ultimo - 1 WHERE Tabla = ? "
                                          "AND IdEmpresa = ? AND IdResolucion = ? AND Periodo = ?"),
                           clave);
                throw ErrorBaseDatos(CategoríaError::Otro, *error);
            }
            return número;
        }
    }

    // SQLite's transactions begin IMMEDIATE: the whole database is locked for
    // writing already. PostgreSQL locks the counter row.
    const QString leer = c.motor() == Motor::PostgreSQL
                             ? QStringLiteral("SELECT Ultimo FROM ConsecutivosDocumentos WHERE Tabla = ? AND IdEmpresa = ? "
                                              "AND IdResolucion = ? AND Periodo = ? FOR UPDATE")
                             : QStringLiteral("SELECT Ultimo FROM ConsecutivosDocumentos WHERE Tabla = ? AND IdEmpresa = ? "
                                              "AND IdResolucion = ? AND Periodo = ?");
    // The counter row is the authority once it holds a number: one read and one
    // write per document, however many documents the table holds.
    Registros r = c.Consultar(leer, clave);
    long long último = r.Fin() ? 0 : r.Campo(0).Entero();
    if (último <= 0) {
        // The counter's first number (a new company, resolution or month, an older
        // database, or numbers typed by hand): it follows the highest number
        // already issued, read once through the table's index.
        const long long enUso = p.mensual ? MayorNúmeroDelMes(c, p.tabla, p.columna, p.idEmpresa, p.idResolución,
                                                              fecha.year(), fecha.month())
                                          : MayorNúmeroUsado(c, p.tabla, p.columna, p.idEmpresa, p.idResolución);
        // A row that exists with 0 needs no insert, only the maximum taken below.
        if (r.Fin()) {
            Valores nueva = clave;
            nueva.push_back(enUso);
            c.Ejecutar(QStringLiteral("INSERT INTO ConsecutivosDocumentos (Tabla, IdEmpresa, IdResolucion, Periodo, "
                                      "Ultimo) VALUES (?, ?, ?, ?, ?) ON CONFLICT DO NOTHING"),
                       nueva);
            // On PostgreSQL a second workstation creating the same row at the same
            // moment waits here for the first one, then reads what it left.
            r = c.Consultar(leer, clave);
            if (r.Fin())
                throw ErrorBaseDatos(CategoríaError::Otro,
                                     QStringLiteral("No se pudo crear el consecutivo de %1").arg(p.tabla));
            último = r.Campo(0).Entero();
        }
        // Another workstation may have created the counter and moved it on after `enUso` was read.
        // If `enUso` is 40 and the row now says 41, the larger wins and this document gets 42.
        último = std::max(último, enUso);
    }
    long long número;
    if (último > 0)
        número = último + 1;
    else if (p.mensual)
        número = (fecha.year() % 100) * 1000000LL + fecha.month() * 10000LL + 1;
    else
        número = std::max(p.inicio, 1LL);  // a kind without resolution starts at 1, never 0

    // Checked before the write, so here a refused number leaves nothing to put back.
    if (const auto error = NúmeroFueraDeRango(p, número)) throw ErrorBaseDatos(CategoríaError::Otro, *error);

    // The new number goes first because SET comes before the WHERE that uses the key.
    Valores actualizar{número};
    actualizar.insert(actualizar.end(), clave.begin(), clave.end());
    c.Ejecutar(QStringLiteral("UPDATE ConsecutivosDocumentos SET Ultimo = ? "
                              "WHERE Tabla = ? AND IdEmpresa = ? AND IdResolucion = ? AND Periodo = ?"),
               actualizar);
    return número;
}
}  // namespace

// Subtracts one without comparing the counter with the number being returned, so it fits only
// while that number is still the last one taken. The request must carry the same date as when the
// number was taken, or a monthly counter of another period would move.
void DevolverNúmero(Conexión& c, const PedidoNúmero& p) {
    const QDate fecha = p.fecha.isValid() ? p.fecha : QDate::currentDate();
    const QString periodo = p.mensual ? fecha.toString(QStringLiteral("yyyyMM")) : QString();
    c.Ejecutar(QStringLiteral("UPDATE ConsecutivosDocumentos SET Ultimo = Ultimo - 1 WHERE Tabla = ? "
                              "AND IdEmpresa = ? AND IdResolucion = ? AND Periodo = ?"),
               {p.tabla, p.idEmpresa, p.idResolución, periodo});
}

// Works from the code written down by AnotarNúmero, not from the document's own row. Each check
// that fails returns before the first write, so False leaves the data unchanged.
bool DevolverNúmeroDocumento(Conexión& c, const QString& tabla, long long idRegistro) {
    Registros r = c.Consultar(QStringLiteral("SELECT IdEmpresa, IdResolucion, Numeración FROM NumeraciónDocumentos "
                                             "WHERE Tabla = ? AND IdRegistro = ?"),
                              {tabla, idRegistro});
    if (r.Fin()) return false;
    const long long idEmpresa = r.Campo(0).Entero(), idResolución = r.Campo(1).Entero();
    const QString numeración = r.Campo(2).Texto().trimmed();
    r.MoverSiguiente();
    if (!r.Fin()) return false;  // numbered more than once (moved to another company): kept as it is
    // Stricter than NúmeroDelCódigo: exactly eight digits are required, so a shorter typed code is
    // not taken for a counter's number.
    const QString cifras = numeración.right(8);
    bool esNúmero = cifras.size() == 8;
    for (QChar ch : cifras) esNúmero = esNúmero && ch.isDigit();
    if (!esNúmero) return false;
    const long long número = cifras.toLongLong();
    // The counter whose last number is this one, locked until the transaction
    // ends (SQLite's transaction holds the whole database already).
    const QString leer = QStringLiteral("SELECT Periodo FROM ConsecutivosDocumentos WHERE Tabla = ? AND IdEmpresa = ? "
                                        "AND IdResolucion = ? AND Ultimo = ?") +
                         (c.motor() == Motor::PostgreSQL ? QStringLiteral(" FOR UPDATE") : QString());
    Registros contador = c.Consultar(leer, {tabla, idEmpresa, idResolución, número});
    if (contador.Fin()) return false;
    const QString periodo = contador.Campo(0).Texto();
    contador.MoverSiguiente();
    // Two periods of the same key can stand at the same last number; nothing tells which one
    // issued it, so neither is moved.
    if (!contador.Fin()) return false;
    // Repeating the number in the WHERE makes the step conditional: a counter that no longer
    // stands at it is not moved, and the count of changed rows tells so.
    if (c.Ejecutar(QStringLiteral("UPDATE ConsecutivosDocumentos SET Ultimo = Ultimo - 1 WHERE Tabla = ? AND IdEmpresa = ? "
                                  "AND IdResolucion = ? AND Periodo = ? AND Ultimo = ?"),
                   {tabla, idEmpresa, idResolución, periodo, número}) != 1)
        return false;
    // Without this delete CódigoEnUso would find the code still issued, and the next document
    // would pass over the number just returned.
    c.Ejecutar(QStringLiteral("DELETE FROM NumeraciónDocumentos WHERE Tabla = ? AND IdRegistro = ?"), {tabla, idRegistro});
    return true;
}

// The refusal of a repeated code comes from the table's unique index on table, company, resolution
// and code, not from a check here. `idRegistro` is what DevolverNúmeroDocumento later searches by,
// so it must be the document's final id.
void AnotarNúmero(Conexión& c, const QString& tabla, long long idEmpresa, long long idResolución,
                  const QString& numeración, long long idRegistro) {
    c.Ejecutar(QStringLiteral("INSERT INTO NumeraciónDocumentos (Tabla, IdEmpresa, IdResolucion, Numeración, IdRegistro) "
                              "VALUES (?, ?, ?, ?, ?)"),
               {tabla, idEmpresa, idResolución, numeración, idRegistro});
}

}  // namespace basedatos
