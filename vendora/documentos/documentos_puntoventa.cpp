/*
 * Opens accounts and cash receipts at the counter, keeps the cashier's open day and takes an
 * account to its payment screen. The routines that write run inside Ejecutar, which turns bad
 * input or a database error into a message and a fallback answer. The two that use a transaction
 * convert their text arguments before it starts, so a bad argument is refused with nothing
 * written. TomarDíaDeCaja leaves the day's id in Globales().idCierre, and CobrarFactura hands that
 * id to the credit screen, so the day has to be taken first. Account figures are read through
 * CifraDeCuenta and LeerPropinaDeCuenta, which answer nothing when the read fails.
 */
#include "vendora/documentos/documentos_puntoventa.h"

#include "basedatos/documentos/numeracion.h"
#include "basedatos/puntoventa/tablas_puntoventa.h"
#include "baseria/abridores/registro_abridores.h"
#include "comun/conexion_compartida.h"
#include "comun/funciones_standar.h"
#include "comun/variables.h"
#include "plataforma/configuracion.h"
#include "plataforma/decimal.h"
#include "plataforma/dialogos.h"
#include "vendora/documentos/documentos_encabezados.h"
#include "vendora/herramientas/lib_herramientas.h"
#include "vendora/sesion.h"

#include <QDate>
#include <optional>
#include <stdexcept>

using plataforma::Conexión;
using plataforma::Decimal;
using plataforma::Registros;
using plataforma::Valor;

namespace {

// Bad input of a caller: a message, nothing written.
class ErrorDato : public std::runtime_error {
public:
    explicit ErrorDato(const QString& m) : std::runtime_error(m.toStdString()), mensaje(m) {}
    // The text as a QString, so Ejecutar can show its accents without converting back from what().
    QString mensaje;
};

// Null and empty both read as 0, which the callers here treat as "no such row" or "none counted".
long long EnteroPuntoVenta(const Valor& v) { return v.EsNulo() || v.EsVacío() ? 0 : v.Entero(); }
QString TextoPuntoVenta(const Valor& v) { return v.TextoInvariante().trimmed(); }

// Strict conversion: "12a" or an empty text throws instead of becoming 0. The throw is meant for
// Ejecutar, so call it from inside a step that Ejecutar runs. `qué` opens the message, as in "La
// mesa 'x' no es un número válido."
long long NúmeroPuntoVenta(const QString& texto, const QString& qué) {
    bool ok = false;
    const long long n = texto.trimmed().toLongLong(&ok);
    if (!ok) throw ErrorDato(QStringLiteral("%1 '%2' no es un número válido.").arg(qué, texto));
    return n;
}

// The day comes before the month in both slashed forms, so "03/04/2024" is 3 April. The first
// format that gives a valid date wins; "31/02/2024" fits none and throws.
QDate Fecha(const QString& texto) {
    const QString t = texto.trimmed();
    for (const char* formato : {"dd/MM/yyyy", "d/M/yyyy", "yyyy-MM-dd"}) {
        const QDate f = QDate::fromString(t, QString::fromLatin1(formato));
        if (f.isValid()) return f;
    }
    throw ErrorDato(QStringLiteral("La fecha '%1' no es válida.").arg(texto));
}

// Throws when the session holds no numeric user, which stops the caller before it writes a row
// without an author.
long long UsuarioPuntoVenta() { return NúmeroPuntoVenta(comun::VariablesVendora().IdUsuario, QStringLiteral("El usuario")); }

// Runs a step that writes; answers its result, or `fallo` after showing why.
template <class Fn>
QString Ejecutar(Fn&& fn, const QString& fallo) {
    // The message is copied out of the handler and shown after it, so the box does not run while
    // the exception is still being handled. Other exception types are not caught here and reach
    // the caller.
    QString mensaje;
    try {
        return fn();
    } catch (const ErrorDato& e) {
        mensaje = e.mensaje;
    } catch (const plataforma::ErrorBaseDatos& e) {
        mensaje = e.Mensaje();
    }
    plataforma::MsgBox(mensaje);
    return fallo;
}

// The resolution an account will be numbered under: the user's own active
// invoice resolution of the company, else the company's; 0 without either.
long long ResoluciónActiva(Conexión& c, long long idUsuario, long long idEmpresa) {
    Registros r = c.Consultar(QStringLiteral("SELECT Id FROM FacturasResoluciones WHERE IdContacto = ? AND SwPersonal = 1 "
                                             "AND SwActiva = 1 AND SwFactura = 1 AND IdEmpresa = ? ORDER BY Id LIMIT 1"),
                              {idUsuario, idEmpresa});
    // The company's shared resolution is looked up only when the user has no personal one. In both
    // queries the lowest Id wins if several are active.
    if (r.Fin())
        r = c.Consultar(QStringLiteral("SELECT Id FROM FacturasResoluciones WHERE SwPersonal = 0 AND SwActiva = 1 "
                                       "AND SwFactura = 1 AND IdEmpresa = ? ORDER BY Id LIMIT 1"),
                        {idEmpresa});
    return r.Fin() ? 0 : EnteroPuntoVenta(r.Campo(0));
}

// Address and phone of a customer; empty for the cash customer, an unknown one,
// or while the customers' view is missing.
std::pair<QString, QString> DatosCliente(Conexión& c, long long idCliente) {
    if (idCliente == 0) return {};
    // A database error is swallowed on purpose: address and phone are only copied onto the
    // account, which can be opened with both blank. NuevaFacturaPuntoVenta calls this before its
    // transaction starts, so a failed query here is not part of it.
    try {
        Registros r = c.Consultar(QStringLiteral("SELECT Dirección, Teléfono1 FROM ClientesConsulta WHERE IdCliente = ?"),
                                  {idCliente});
        if (!r.Fin()) return {TextoPuntoVenta(r.Campo(0)), TextoPuntoVenta(r.Campo(1))};
    } catch (const plataforma::ErrorBaseDatos&) {
    }
    return {};
}

// A date that is null or empty becomes an empty text, so Fecha() is not asked of a value that has
// none.
QString FechaTexto(const Valor& v) {
    if (v.EsNulo() || v.EsVacío()) return {};
    return v.Fecha().toString(QStringLiteral("dd/MM/yyyy"));
}

}  // namespace

QString NuevaFacturaPuntoVenta(const QString& idEmpresa, const QString& idCliente, const QString& fecha,
                               const QString& idMesa, const QString& idVendedor, const QString& idDespachado,
                               const QString& idCierre, unsigned char numerar, int idResolución) {
    return Ejecutar(
        [&]() -> QString {
            Conexión& c = *comun::ConexiónCompartida();
            const comun::VariablesSesión& v = comun::VariablesVendora();
            const long long empresa = NúmeroPuntoVenta(idEmpresa, QStringLiteral("La empresa"));
            const long long cliente = NúmeroPuntoVenta(idCliente, QStringLiteral("El cliente"));
            const long long mesa = NúmeroPuntoVenta(idMesa, QStringLiteral("La mesa"));
            const long long vendedor = NúmeroPuntoVenta(idVendedor, QStringLiteral("El vendedor"));
            const long long despachado = NúmeroPuntoVenta(idDespachado, QStringLiteral("El despachador"));
            const long long cierre = NúmeroPuntoVenta(idCierre, QStringLiteral("El día de caja"));
            const QDate día = Fecha(fecha);
            const long long usuario = UsuarioPuntoVenta();
            // The caller's resolution stands unless `numerar` is 1 and an active one is found;
            // ResoluciónActiva's 0 does not replace it.
            long long resolución = idResolución;
            if (numerar == 1) {
                const long long activa = ResoluciónActiva(c, usuario, empresa);
                if (activa > 0) resolución = activa;
            }
            const auto [dirección, teléfono] = DatosCliente(c, cliente);
            // The company's VAT switch is copied onto the account as it stands now; a session
            // value other than "1" counts as off.
            const long long aplicarIva = v.FacturarIVA.trimmed() == QLatin1String("1") ? 1 : 0;
            return QString::number(plataforma::EnTransacción(c, [&]() -> long long {
                // A table keeps one open account: when another workstation opened it
                // first, this one joins it.
                Registros nueva = c.Consultar(
                    QStringLiteral("INSERT INTO Facturas (Numeración, CódigoFactura, IdCliente, AplicarIva, IdElaborado, "
                                   "IdEmpresa, DirecciónCliente, TeléfonoCliente, IdVendedor, IdDespachado, IdUsuario, "
                                   "IdMesa, FechaFactura, FechaCierre, IdCierre, IdResolucion, SwPuntoVenta, SwRegistrar, "
                                   "IdEstado) VALUES ('*', '*', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1, 0, 0) "
                                   "ON CONFLICT (IdMesa) WHERE ") +
                        basedatos::kCuentaAbierta + QStringLiteral(" DO NOTHING RETURNING IdFactura"),
                    {cliente, aplicarIva, usuario, empresa, dirección, teléfono, vendedor, despachado, usuario, mesa, día,
                     QDateTime(día, QTime(0, 0)), cierre, resolución});
                // A returned row means the insert went through. No row means the table already had
                // an open account and DO NOTHING skipped the insert without raising an error.
                if (!nueva.Fin()) return EnteroPuntoVenta(nueva.Campo(0));
                // The lookup uses the same kCuentaAbierta condition as the conflict clause, so it
                // searches for the kind of row that blocked the insert; change one and the other
                // must follow. Example: two workstations open table 7, the first inserts account
                // 120, the second gets no row back, finds 120 here and answers it too.
                Registros abierta =
                    c.Consultar(QStringLiteral("SELECT IdFactura FROM Facturas WHERE IdMesa = ? AND ") +
                                    basedatos::kCuentaAbierta,
                                {mesa});
                // The blocking account may no longer be open by now, for instance if it was paid
                // in between. The throw leaves the transaction and ends as a message and "0".
                if (abierta.Fin()) throw ErrorDato(QStringLiteral("No se pudo abrir la cuenta de la mesa %1.").arg(mesa));
                return EnteroPuntoVenta(abierta.Campo(0));
            }));
        },
        QStringLiteral("0"));
}

// Everything that waits for the cashier or reads the account comes first; the transaction holds
// only the number, the header row and the note of its code. That keeps the question about the
// first number from holding a transaction open while someone types.
QString NuevoReciboPuntoVenta(const QString& idCliente, int idCuenta, int idEmpresa, const QString& fechaPago,
                              const QString& idCierre) {
    return Ejecutar(
        [&]() -> QString {
            Conexión& c = *comun::ConexiónCompartida();
            const comun::VariablesSesión& v = comun::VariablesVendora();
            const long long cliente = NúmeroPuntoVenta(idCliente, QStringLiteral("El cliente"));
            const long long cierre = NúmeroPuntoVenta(idCierre, QStringLiteral("El día de caja"));
            const QDate día = Fecha(fechaPago);
            const long long usuario = UsuarioPuntoVenta();

            // The request that TomarNúmero works from: where the numbers live, for which company
            // and date, an optional starting number and the codes to keep clear of.
            basedatos::PedidoNúmero pedido;
            pedido.tabla = QStringLiteral("RecibosCaja");
            pedido.columna = QStringLiteral("CódigoPago");
            pedido.idEmpresa = idEmpresa;
            pedido.fecha = día;
            // The company counts as new only if its counter has never advanced and no used number
            // is found among its receipts. The second check runs only when the first one holds, so
            // a company with receipts but an untouched counter is not asked for a first number.
            const bool primero =
                EnteroPuntoVenta(c.Consultar(QStringLiteral("SELECT count(*) FROM ConsecutivosDocumentos WHERE Tabla = 'RecibosCaja' "
                                             "AND IdEmpresa = ? AND Ultimo > 0"),
                              {idEmpresa})
                      .Campo(0)) == 0 &&
                basedatos::MayorNúmeroUsado(c, pedido.tabla, pedido.columna, idEmpresa, 0) == 0;
            if (primero) {
                const auto respuesta = plataforma::InputBox(QStringLiteral("Ingrese el Número del primer recibo de caja  "),
                                                            QStringLiteral("Validar número numero del recibo"));
                bool ok = false;
                // A cancelled box gives 0 with `ok` still false, so it takes the same path as a
                // wrong answer. "150" sets the start to 150; "0", "-3" and "abc" leave `inicio`
                // untouched.
                const long long n = respuesta ? respuesta->trimmed().toLongLong(&ok) : 0;
                if (ok && n > 0) {
                    pedido.inicio = n;
                } else {
                    plataforma::MsgBox(
                        QStringLiteral("El número de la factura es incorrecto, se comenzará con la factura # 1"),
                        plataforma::Crítico, QStringLiteral("Error en el número"));
                }
            }
            // The answer is split at the bar: "1500.50|320" gives a balance of 1500.50 and
            // movement 320. A balance that cannot be read becomes 0.
            const QString saldo = DevolverSaldoCuentas(QString::number(idCuenta));
            const Decimal valorSaldo = Decimal::Leer(comun::Campo_MT(saldo, 0, QStringLiteral("|"))).value_or(Decimal());
            const long long movimiento = comun::Campo_MT(saldo, 1, QStringLiteral("|")).toLongLong();
            // An empty or non-numeric session setting gives 0 here and is passed on as 0.
            const int cifras = v.CifrasDocumentos.trimmed().toInt();
            // Numbers whose codes a receipt of the company carries already
            // (retyped by hand) are passed over, as the back office passes them.
            pedido.códigos = {{pedido.columna,
                               [idEmpresa](long long n) {
                                   // Must build the same code as `códigoPago` below, otherwise the
                                   // codes checked are not the ones written. The remainder keeps
                                   // the company within two digits: company 103 is passed as 3.
                                   return QStringLiteral("RC") +
                                          comun::DevolverCódigoCifras(0, QString::number(n), 0, idEmpresa % 100);
                               }},
                              {QStringLiteral("CódigoRecibo"), [cifras](long long n) {
                                   // Likewise the twin of the CódigoRecibo value in the insert.
                                   // `cifras` is captured by value, so the function stored in the
                                   // request does not depend on the local variable.
                                   return comun::DevolverCódigoCifras(cifras, QString::number(n), 1, 0);
                               }}};

            return QString::number(plataforma::EnTransacción(c, [&]() -> long long {
                // Taken in the same transaction as the insert, so the number and the receipt that
                // carries it stand or fall together.
                const long long número = basedatos::TomarNúmero(c, pedido);
                const QString códigoPago =
                    QStringLiteral("RC") + comun::DevolverCódigoCifras(0, QString::number(número), 0, idEmpresa % 100);
                const long long id =
                    c.InsertarDevolviendoId(
                         QStringLiteral("INSERT INTO RecibosCaja (CódigoPago, CódigoRecibo, IdRecibe, IdCliente, IdCuenta, "
                                        "IdMovimiento, Saldo, IdEmpresa, IdUsuario, FechaPago, IdCierre, IdResolucion) "
                                        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0)"),
                         {códigoPago, comun::DevolverCódigoCifras(cifras, QString::number(número), 1, 0), usuario, cliente,
                          idCuenta, movimiento, valorSaldo, idEmpresa, usuario, día, cierre},
                         QStringLiteral("IdPago"))
                        .Entero();
                // Comes after the insert because it records the code together with the new
                // receipt's id.
                basedatos::AnotarNúmero(c, QStringLiteral("RecibosCaja"), idEmpresa, 0, códigoPago, id);
                return id;
            }));
        },
        QString());
}

// The open day is searched by user and state, not by date, so a day left open yesterday is
// answered again today with yesterday's date. The result is empty only through Ejecutar's
// fallback, after its message.
QString AbrirCierreDiario() {
    return Ejecutar(
        [&]() -> QString {
            Conexión& c = *comun::ConexiónCompartida();
            const long long usuario = UsuarioPuntoVenta();
            // State 0 is an open day, the same value the insert below writes. The oldest one comes
            // first if the user has several.
            Registros abierto = c.Consultar(QStringLiteral("SELECT Fecha, IdCierre FROM CierreDiarioCaja WHERE IdEstado = 0 "
                                                           "AND IdUsuario = ? ORDER BY IdCierre LIMIT 1"),
                                            {usuario});
            if (!abierto.Fin()) {
                MostrarMensaje(QStringLiteral("Punto de venta"),
                               QStringLiteral("Tiene un día pendiente por cerrar, pague todas las cuentas"), 1);
                // Date first and id second, for example "05/03/2024|41"; TomarDíaDeCaja relies on
                // this order.
                return FechaTexto(abierto.Campo(0)) + u'|' + TextoPuntoVenta(abierto.Campo(1));
            }
            const QDate hoy = QDate::currentDate();
            // An account that is missing or not a number is stored as 0 and does not stop the day
            // from opening.
            const long long cuenta = comun::VariablesVendora().IdCuenta.trimmed().toLongLong();
            const long long id = c.InsertarDevolviendoId(QStringLiteral("INSERT INTO CierreDiarioCaja (Fecha, IdUsuario, "
                                                                        "IdCuenta, IdEstado) VALUES (?, ?, ?, 0)"),
                                                         {hoy, usuario, cuenta}, QStringLiteral("IdCierre"))
                                     .Entero();
            // The day stays open whether the cashier saves a cash base or not.
            baseria::AbrirOCancelar(QStringLiteral("BaseCaja"), {QString::number(id)}, QStringLiteral("0"));
            // The row is read back after the dialog, so the answer carries the stored date and has
            // the same form as for a day that was already open.
            Registros día =
                c.Consultar(QStringLiteral("SELECT Fecha, IdCierre FROM CierreDiarioCaja WHERE IdCierre = ?"), {id});
            return FechaTexto(día.Campo(0)) + u'|' + TextoPuntoVenta(día.Campo(1));
        },
        QString());
}

DíaDeCaja TomarDíaDeCaja() {
    DíaDeCaja d;
    const QString día = AbrirCierreDiario();
    if (!día.isEmpty()) {
        // "05/03/2024|41" gives the date "05/03/2024" and the id "41".
        d.fecha = día.section(u'|', 0, 0);
        d.id = día.section(u'|', 1, 1);
        d.abierto = true;
    }
    // Also runs when no day could be opened: the id is then "0" and replaces the day held before,
    // so later payments do not go to an old one.
    Globales().idCierre = d.id;
    return d;
}

namespace {
// One figure of the account's header, whose totals the database keeps equal to
// FacturasConsulta. A database error is shown, never taken for "no account".
std::optional<Decimal> CifraDeCuenta(const QString& expresión, long long idFactura) {
    // `expresión` is placed into the SQL as it is, so pass only fixed column expressions like
    // those below, never typed text; the id is bound as a parameter. Ids of 0 or less answer
    // nothing without a query.
    if (idFactura <= 0) return std::nullopt;
    try {
        Registros r = comun::ConexiónCompartida()->Consultar(
            QStringLiteral("SELECT %1 FROM Facturas WHERE IdFactura = ?").arg(expresión), {Valor(idFactura)});
        // A null figure is answered like a missing account, without a message.
        if (r.Fin() || r.Campo(0).EsNulo()) return std::nullopt;
        return r.Campo(0).Decimal();
    } catch (const plataforma::ErrorBaseDatos& e) {
        plataforma::MsgBox(e.Mensaje());
        return std::nullopt;
    }
}
}  // namespace

// The tip is rounded to cents before it is added: a total of 107.10 with a tip of 10.004 gives
// 117.10.
std::optional<Decimal> NetoDeCuenta(long long idFactura) {
    return CifraDeCuenta(QStringLiteral("TotalFactura + ROUND(ValorPropina, 2)"), idFactura);
}
std::optional<Decimal> DebeDeCuenta(long long idFactura) { return CifraDeCuenta(QStringLiteral("SaldoFactura"), idFactura); }
// Each part is rounded on its own before subtracting, and the result can be negative: a tip of
// 5.00 with a global discount of 8.00 gives -3.00.
Decimal PropinaMenosDescuento(long long idFactura) {
    return CifraDeCuenta(QStringLiteral("ROUND(ValorPropina, 2) - ROUND(DescuentoGlobal, 2)"), idFactura).value_or(Decimal());
}

// Unlike CifraDeCuenta, a missing account is announced here, since the payment cannot go on
// without it. The inner query counts the account's pre-bills in the same read.
std::optional<PropinaDeCuenta> LeerPropinaDeCuenta(long long idFactura) {
    try {
        auto c = comun::ConexiónCompartida();
        Registros r = c->Consultar(QStringLiteral("SELECT SubTotal, ROUND(ValorPropina, 2), (SELECT COUNT(*) FROM "
                                                  "FacturasPrecuenta p WHERE p.IdFactura = q.IdFactura) FROM "
                                                  "FacturasConsulta q WHERE IdFactura = ?"),
                                   {Valor(idFactura)});
        if (r.Fin()) {
            plataforma::MsgBox(QStringLiteral("No existe la factura %1.").arg(idFactura), plataforma::Crítico,
                               QStringLiteral("Validar pago"));
            return std::nullopt;
        }
        PropinaDeCuenta p;
        // The subtotal is rounded to two decimals here, while the query has already rounded the
        // tip; a null in either becomes 0.
        p.subtotal = r.Campo(0).EsNulo() ? Decimal() : r.Campo(0).Decimal().Redondear(2);
        p.propina = r.Campo(1).EsNulo() ? Decimal() : r.Campo(1).Decimal();
        p.conPrecuenta = !r.Campo(2).EsNulo() && r.Campo(2).Entero() > 0;
        return p;
    } catch (const plataforma::ErrorBaseDatos& e) {
        plataforma::MsgBox(e.Mensaje());
        return std::nullopt;
    }
}

// Settles the tip first, then normalises the amount and the print switch, and last opens the
// screen for the session's option. An empty answer means that no payment screen was opened.
QString CobrarFactura(const QString& idFactura, const QString& fechaCierre, const QString& neto,
                      const QString& impuesto, const QString& imprimir, const QString& idCliente,
                      const QString& idEmpresa) {
    const comun::VariablesSesión& v = comun::VariablesVendora();
    bool ok = false;
    const int opción = v.SwFormato_CobroPuntoVenta.trimmed().toInt(&ok);
    // Option 1 is the touch payment without a tip: a tip asked there would be
    // written on the account and then left owing, so it is not asked.
    QString propina = QStringLiteral("0");
    if (!(ok && opción == 1) &&
        plataforma::LeerAjuste(NombreAplicaciónVendora, QStringLiteral("Variables"), QStringLiteral("MostrarPropina"))
                .trimmed() == QLatin1String("1")) {
        // An id that is not a number turns into 0, so the reader reports that the invoice does not
        // exist and the payment stops.
        const std::optional<PropinaDeCuenta> p = LeerPropinaDeCuenta(idFactura.trimmed().toLongLong());
        if (!p) return {};  // the account could not be read: the database has said why
        // The tip is asked once, on the subtotal before taxes and tip: an
        // account with a pre-bill was asked there and the guest pays what it
        // printed; any other is asked here.
        propina = p->conPrecuenta ? p->propina.Texto()
                                  : baseria::AbrirOCancelar(QStringLiteral("SubPropina"), {idFactura, p->subtotal.Texto()},
                                                            QStringLiteral("-1"));
    }
    // "-1" is also the answer given for a tip dialog closed without a choice, so closing it
    // cancels the whole payment. A tip of "0" goes on.
    if (propina.trimmed() == QLatin1String("-1")) {
        plataforma::MsgBox(QStringLiteral("La operación fue cancelada"), plataforma::Información,
                           QStringLiteral("Validar pago"));
        return {};
    }
    // The amount to pay as a number, whichever decimal mark it was typed with.
    const QString debe = Decimal::Leer(neto.trimmed()).value_or(Decimal()).Texto();
    // Reduced to a plain number for the screens: " 1 " becomes "1", and an empty or non-numeric
    // text becomes "0".
    const QString conImpresión = QString::number(imprimir.trimmed().toInt());
    // A failed conversion leaves `opción` at 0, which would open CerrarCuenta0 as if option 0 had
    // been set.
    if (!ok) return {};
    switch (opción) {
    case 0:
        return baseria::AbrirOCancelar(QStringLiteral("CerrarCuenta0"), {idFactura, fechaCierre, debe, conImpresión},
                                       QStringLiteral("0"));
    // These three share one screen, which also receives the tax and the tip.
    case 1:
    case 2:
    case 4:
        return baseria::AbrirOCancelar(QStringLiteral("CerrarCuenta4"),
                                       {idFactura, fechaCierre, debe, conImpresión, impuesto,
                                        opción == 1 ? QStringLiteral("0") : propina},
                                       QStringLiteral("0"));
    case 3: {
        // The receipt goes to the session's cash account and day, adding to what
        // was recorded; a screen closed with Escape paid nothing, like its close
        // button.
        const QString r = baseria::AbrirOCancelar(
            QStringLiteral("CerrarCuenta2"),
            {idFactura, idCliente, idEmpresa, v.IdCuenta, QStringLiteral("0"), Globales().idCierre}, QStringLiteral("-1"));
        // Any answer other than empty or "-1" counts as paid. The caller gets a plain "1" rather
        // than the screen's own text.
        if (r.trimmed().isEmpty() || r.trimmed() == QLatin1String("-1")) return QStringLiteral("-1");
        if (imprimir.trimmed() == QLatin1String("1"))
            ImprimirFormato(QStringLiteral("23"), idFactura, fechaCierre, QStringLiteral("Imprimir factura"), 0);
        return QStringLiteral("1");
    }
    default: return {};
    }
}
