/*
 * Creates the header rows of sales invoices, purchases, supplier and customer notes, payment
 * vouchers and cash receipts, and answers the new id as text. A public function passes through
 * Crear, which turns exceptions into a message and "0", to one internal creator per kind. The
 * creator parses its arguments, picks a numbering resolution, and reads defaults from the company
 * or third party. Then, in one transaction, it takes a number, inserts the row and records the
 * number against the new id. Questions to the user and most look-ups come before that transaction,
 * so it stays short.
 */
#include "baseria/documentos/documentos_encabezados.h"

#include "basedatos/documentos/numeracion.h"
#include "basedatos/precios.h"
#include "comun/conexion_compartida.h"
#include "plataforma/decimal_fino.h"
#include "plataforma/dialogos.h"

#include <QDate>
#include <exception>
#include <optional>
#include <stdexcept>

namespace baseria {

using plataforma::Conexión;
using plataforma::Decimal;
using plataforma::ErrorBaseDatos;
using plataforma::Registros;
using plataforma::Valor;
using plataforma::Valores;

namespace {

// Bad input of a caller: a message for the user, nothing written.
class ErrorDocumento : public std::runtime_error {
public:
    // The text is kept twice: what() serves handlers that know only std::exception, and `mensaje`
    // gives Crear the original QString without a conversion.
    explicit ErrorDocumento(const QString& m) : std::runtime_error(m.toStdString()), mensaje(m) {}
    QString mensaje;
};

// The user cancelled a question of the creation: nothing is written and
// nothing more is said.
struct CreaciónCancelada {};

// Blank text fails as well, so a caller with no client, order or closing must pass "0", not an
// empty string. `qué` opens the message and tells the user which value was wrong.
long long Número(const QString& texto, const QString& qué) {
    bool ok = false;
    const long long n = texto.trimmed().toLongLong(&ok);
    if (!ok) throw ErrorDocumento(QStringLiteral("%1 '%2' no es un número válido.").arg(qué, texto));
    return n;
}

QString T(const Valor& v) { return v.TextoInvariante().trimmed(); }
// Null and empty columns count as 0, so the creators can compare and store the result without
// testing for null each time.
long long E(const Valor& v) { return v.EsNulo() || v.EsVacío() ? 0 : v.Entero(); }
Decimal D(const Valor& v) { return v.EsNulo() || v.EsVacío() ? Decimal() : v.Decimal(); }

// Runs the creation of one header: answers its id, or "0" after showing why
// nothing was created.
template <class Fn>
QString Crear(Fn&& fn) {
    // The message is filled in by the handlers and shown after them, so the box opens once the
    // creator, and any transaction it ran, has been left.
    QString mensaje;
    try {
        return QString::number(fn());
    } catch (const CreaciónCancelada&) {
        // CreaciónCancelada does not derive from std::exception, so it needs this handler of its
        // own; it returns directly and skips the message box.
        return QStringLiteral("0");
    } catch (const ErrorDocumento& e) {
        // ErrorDocumento derives from std::exception, so its handler must stay above the general
        // one, or the message would come from what() instead.
        mensaje = e.mensaje;
    } catch (const ErrorBaseDatos& e) {
        mensaje = e.Mensaje();
    } catch (const std::exception& e) {
        mensaje = QString::fromUtf8(e.what());
    }
    plataforma::MsgBox(mensaje, plataforma::Crítico, QStringLiteral("Mensaje de error"));
    return QStringLiteral("0");
}

Estación Compartida() { return {*comun::ConexiónCompartida(), comun::VariablesBaseria()}; }

// A session whose user id is no number works as user 0, and documents are then stored under that
// id.
long long Usuario(const Estación& e) {
    bool ok = false;
    const long long u = e.sesión.IdUsuario.toLongLong(&ok);
    return ok ? u : 0;
}

// A setting that is no number gives 0 digits, and so does a missing one.
int CifrasEmpresa(const Estación& e) {
    bool ok = false;
    const int n = e.sesión.CifrasDocumentos.toInt(&ok);
    return ok ? n : 0;
}

// The numbering resolution a document kind uses.
struct Resolución {
    // These defaults are themselves a usable resolution: when the look-up finds none, numbering
    // starts at 1 under id 0, with no prefix, no monthly restart and no expiry date.
    long long id = 0;
    long long inicio = 1;
    QString prefijo;
    int cifras = 0;
    bool conPrefijo = false;
    bool mensual = false;
    // The last number of the range, handed on to TomarNúmero through Pedido; it is 0 when there is
    // no resolution.
    long long final = 0;
    // An invalid date means the resolution does not expire.
    QDate vence;
};

// The order matters: LeerResolución reads these eight columns by position, 0 to 7, and
// ResoluciónDada adds its own after them as 8, 9 and 10. A new column in this list shifts those
// three.
const QString kColumnasResolución =
    QStringLiteral("Id, CodigoInicio, Prefijo, CifrasDocumentos, SwPrefijo, SwControlMes, CodigoFinal, FechaVencimiento");

// Expects a row at the current position, with kColumnasResolución as its first columns. Both ways
// of choosing a resolution for numbering pass through here, so the expiry check covers them both.
Resolución LeerResolución(const Registros& r) {
    Resolución res;
    res.id = E(r.Campo(0));
    res.inicio = std::max(E(r.Campo(1)), 1LL);  // numbering never starts at 0
    res.prefijo = T(r.Campo(2));
    res.cifras = int(E(r.Campo(3)));
    res.conPrefijo = E(r.Campo(4)) == 1;
    res.mensual = E(r.Campo(5)) == 1;
    res.final = E(r.Campo(6));
    res.vence = r.Campo(7).EsNulo() ? QDate() : r.Campo(7).Fecha();
    // The expiry day itself still counts: a resolution that ends on 31/12/2024 numbers documents
    // that day and is refused from 01/01/2025.
    if (res.vence.isValid() && res.vence < QDate::currentDate())
        throw ErrorDocumento(QStringLiteral("La resolución de numeración %1 venció el %2.")
                                 .arg(res.id)
                                 .arg(res.vence.toString(QStringLiteral("dd/MM/yyyy"))));
    return res;
}

// The user's own active resolution for the kind, else the company's; without
// either, numbering from 1 under resolution 0.
Resolución BuscarResolución(const Estación& e, const QString& interruptor, long long idEmpresa) {
    // `interruptor` is the name of a switch column and goes into the SQL text, so it must come
    // from the program's constants, never from input. Company and user are bound values.
    Conexión& c = e.conexión;
    // One statement: the user's own first, then the company's, each by its Id.
    Registros r = c.Consultar(QStringLiteral("SELECT %1 FROM FacturasResoluciones WHERE SwActiva = 1 AND %2 = 1 "
                                             "AND IdEmpresa = ? AND ((SwPersonal = 1 AND IdContacto = ?) OR SwPersonal = 0) "
                                             "ORDER BY SwPersonal DESC, Id LIMIT 1")
                                  .arg(kColumnasResolución, interruptor),
                              {idEmpresa, Usuario(e)});
    // Just one row is read, so if the preferred resolution has expired the creation stops with an
    // error; it does not fall back to the next one.
    return r.Fin() ? Resolución() : LeerResolución(r);
}

// A resolution the caller names: it must exist, belong to the company, serve
// the kind of document (its switch `interruptor`) and be active.
Registros ResoluciónDada(Conexión& c, long long id, long long idEmpresa, const QString& interruptor,
                         const QString& clase) {
    // The query goes by Id alone, so each failed condition below can have its own message;
    // filtering in SQL would make them all look like a missing resolution.
    Registros r = c.Consultar(QStringLiteral("SELECT %1, IdEmpresa, SwActiva, %2 FROM FacturasResoluciones WHERE Id = ?")
                                  .arg(kColumnasResolución, interruptor),
                              {id});
    if (r.Fin()) throw ErrorDocumento(QStringLiteral("No existe la resolución de numeración %1.").arg(id));
    // Position 8 is IdEmpresa, 9 is SwActiva and 10 is the kind's switch, all placed after the
    // eight shared columns.
    if (E(r.Campo(8)) != idEmpresa)
        throw ErrorDocumento(QStringLiteral("La resolución de numeración %1 no es de la empresa %2.").arg(id).arg(idEmpresa));
    if (E(r.Campo(10)) != 1)
        throw ErrorDocumento(QStringLiteral("La resolución de numeración %1 no es para %2.").arg(id).arg(clase));
    if (E(r.Campo(9)) != 1)
        throw ErrorDocumento(QStringLiteral("La resolución de numeración %1 no está activa.").arg(id));
    return r;
}

Resolución ResoluciónPorId(Conexión& c, long long id, long long idEmpresa, const QString& interruptor,
                           const QString& clase) {
    // Adds the expiry check to those of ResoluciónDada, because this resolution is going to give
    // out a number.
    return LeerResolución(ResoluciónDada(c, id, idEmpresa, interruptor, clase));
}

// The stored code: the kind's prefix, the company as two digits and the number as eight.
QString CódigoNumeración(const QString& prefijo, long long número, long long idEmpresa) {
    // The remainder keeps the company within its two digits: company 7 enters as 7 and company 107
    // also as 7.
    return prefijo + comun::DevolverCódigoCifras(0, QString::number(número), 0, int(idEmpresa % 100));
}

QString Rellenado(int cifras, long long número) {
    return comun::DevolverCódigoCifras(cifras, QString::number(número), 1, 0);
}

// The own code of invoices: the number, after the prefix when the resolution says so.
QString CódigoConPrefijo(const Resolución& r, long long número) {
    // With prefix FV and number 15 the code is FV15 when the switch is on and 15 when it is off.
    // Trimming drops outer blanks.
    return r.conPrefijo ? (r.prefijo + QString::number(número)).trimmed() : QString::number(número);
}

// The own code of notes: padded to the resolution's digits when it has more than
// three, else as invoices.
QString CódigoNota(const Resolución& r, long long número) {
    // Padding wins over the prefix: a resolution of six digits gives a padded number without
    // prefix even when its prefix switch is on, while one of three digits or fewer follows the
    // invoice rule.
    return r.cifras > 3 ? Rellenado(r.cifras, número) : CódigoConPrefijo(r, número);
}

// Gathers what every kind has in common. The own codes are added by ConCódigos, and only Pago asks
// for monthly numbering.
basedatos::PedidoNúmero Pedido(const QString& tabla, const QString& columna, long long idEmpresa, const Resolución& r) {
    basedatos::PedidoNúmero p;
    p.tabla = tabla;
    p.columna = columna;
    p.idEmpresa = idEmpresa;
    p.idResolución = r.id;
    p.inicio = r.inicio;
    p.final = r.final;
    p.fecha = QDate::currentDate();
    return p;
}

// The request with the codes a number gives the new document (its stored code,
// with the kind's prefix, and its own code), so that numbers whose codes are in
// use already (retyped ahead of the counter) are passed over.
basedatos::PedidoNúmero ConCódigos(basedatos::PedidoNúmero p, const QString& prefijo, const QString& columnaCódigo,
                                   std::function<QString(long long)> código) {
    // Copied out so that the function below owns its company and prefix and stays valid after this
    // request has been returned. The caller's `código` may hold references, so what it refers to
    // must live until TomarNúmero has finished.
    const long long idEmpresa = p.idEmpresa;
    p.códigos = {{p.columna, [prefijo, idEmpresa](long long n) { return CódigoNumeración(prefijo, n, idEmpresa); }},
                 {columnaCódigo, std::move(código)}};
    return p;
}

// The first row of a lookup, or nothing.
std::optional<Registros> Fila(Conexión& c, const QString& sql, const Valores& valores) {
    // The record set goes back already standing on its first row, so callers read fields at once;
    // an empty optional lets them keep their defaults.
    Registros r = c.Consultar(sql, valores);
    if (r.Fin()) return std::nullopt;
    return r;
}

// ---------------------------------------------------------------------------

long long FacturaVenta(const Estación& e, const QString& empresaTexto, const QString& clienteTexto,
                       const QString& cierreTexto, const QString& vendedorTexto, int numerar, int estado,
                       int idResolución) {
    // All texts are parsed before anything is read or written, so a bad argument costs no number.
    Conexión& c = e.conexión;
    const long long idEmpresa = Número(empresaTexto, QStringLiteral("La empresa"));
    const long long idCliente = Número(clienteTexto, QStringLiteral("El cliente"));
    const long long idCierre = Número(cierreTexto, QStringLiteral("El cierre"));
    // Not constant, because 0 means that the client's seller, or else the user, takes its place
    // below.
    long long idVendedor = Número(vendedorTexto, QStringLiteral("El vendedor"));

    // Three cases. A numbered invoice without a given resolution searches for one; with a given
    // one, that must pass every check including expiry. An unnumbered invoice only keeps the id of
    // a given resolution, which may have expired since it gives out no number now.
    Resolución res;
    if (numerar == 1)
        res = idResolución == 0 ? BuscarResolución(e, QStringLiteral("SwFactura"), idEmpresa)
                                : ResoluciónPorId(c, idResolución, idEmpresa, QStringLiteral("SwFactura"),
                                                  QStringLiteral("facturas"));
    else if (idResolución != 0)
        res.id = E(ResoluciónDada(c, idResolución, idEmpresa, QStringLiteral("SwFactura"), QStringLiteral("facturas"))
                       .Campo(0));

    auto empresa = Fila(c, QStringLiteral("SELECT FacturarIVA, SwCree, PorcentajeCree FROM EmpresasContables WHERE IdEmpresa = ?"),
                        {idEmpresa});
    // The company is required, since its tax settings go into the row; a client that is not found
    // merely leaves the defaults in place.
    if (!empresa) throw ErrorDocumento(QStringLiteral("No existe la empresa %1.").arg(idEmpresa));

    // The receivable account 130505 holds for client 0 or a client without a row. A client that is
    // found replaces it with its own PUC_Cliente, even when that is empty.
    QString dirección, teléfono, puc = QStringLiteral("130505");
    long long días = 0, aplicaRetención = 0, idRetención = 0, lista = 0, cree = 0;
    Decimal descuento, baseRetención;
    // The rate keeps its places beyond four (9.66 per thousand is 0.00966).
    plataforma::DecimalFino porcentajeRetención;
    if (idCliente != 0) {
        auto cliente = Fila(c,
                            QStringLiteral("SELECT Dirección, Teléfono1, Ciudad, IdVendedor, DíasFactura, AplicaRetención, "
                                           "IdRetención, ListaPrecio, Descuento, SWCree, PUC_Cliente FROM ClientesConsulta "
                                           "WHERE IdCliente = ?"),
                            {idCliente});
        if (cliente) {
            const Registros& r = *cliente;
            dirección = T(r.Campo(0));
            teléfono = T(r.Campo(1));
            // A seller given by the caller stands. Otherwise the client's seller is used, and if
            // that is 0 too, the current user; with no client row the seller stays 0.
            if (idVendedor == 0) idVendedor = E(r.Campo(3)) != 0 ? E(r.Campo(3)) : Usuario(e);
            días = E(r.Campo(4));
            aplicaRetención = E(r.Campo(5));
            idRetención = E(r.Campo(6));
            lista = E(r.Campo(7));
            descuento = D(r.Campo(8));
            cree = E(r.Campo(9));
            puc = T(r.Campo(10));
        }
    }
    // Withholding applies only when the client's switch is exactly 1. If the concept then has no
    // row in the table, base and rate stay at zero but the concept id is still stored.
    if (aplicaRetención == 1) {
        auto retención = Fila(c, QStringLiteral("SELECT BaseRetención, PorcentajeRetención FROM ConfTablaRetenciones "
                                                "WHERE IdRetención = ?"),
                              {idRetención});
        if (retención) {
            baseRetención = D(retención->Campo(0));
            porcentajeRetención = plataforma::DecimalFino::DesdeValor(retención->Campo(1));
        }
    } else {
        // Switch and concept are cleared together, so the invoice does not carry a concept that is
        // not applied.
        aplicaRetención = 0;
        idRetención = 0;
    }
    // Read once, so the issue date and the due date start from the same day even if midnight
    // passes in between.
    const QDate hoy = QDate::currentDate();

    // Number, header and the record of the number belong to one transaction, so a failed insert
    // does not leave a number noted for an invoice that does not exist.
    return plataforma::EnTransacción(c, [&]() -> long long {
        // An unnumbered invoice keeps "*" in both code columns.
        QString numeración = QStringLiteral("*"), código = QStringLiteral("*");
        if (numerar == 1) {
            // The two codes are given as functions because the number is not yet known:
            // TomarNúmero can build them for a candidate and pass over one whose codes are taken.
            // The lambda holds `res` by reference, which is fine as `res` outlives the call.
            const long long número =
                basedatos::TomarNúmero(c, ConCódigos(Pedido(QStringLiteral("Facturas"), QStringLiteral("Numeración"), idEmpresa, res),
                                                     QStringLiteral("FA"), QStringLiteral("CódigoFactura"),
                                                     [&res](long long n) { return CódigoConPrefijo(res, n); }));
            // Built with the same functions the request used, so the codes stored are the ones
            // that were checked. Change both places together.
            numeración = CódigoNumeración(QStringLiteral("FA"), número, idEmpresa);
            código = CódigoConPrefijo(res, número);
        }
        // Values match the markers by position, while SwPuntoVenta and SwBorrador are written as
        // literal 1, so a new column needs its place in all three lists. The due date adds the
        // client's days: 30 days from 10 March is 9 April. SWCree is the product of the company's
        // and the client's switches, so it is 1 only when both are 1.
        const long long id =
            c.InsertarDevolviendoId(
                 QStringLiteral("INSERT INTO Facturas (Numeración, CódigoFactura, IdCliente, AplicarIva, IdElaborado, "
                                "IdEmpresa, DirecciónCliente, TeléfonoCliente, IdVendedor, IdUsuario, FechaFactura, "
                                "FechaVencimiento, AplicarRetención, TipoRetención, BaseRetención, Retención, SWCree, "
                                "PorcentajeCree, SWListaPrecioCliente, DescuentoCliente, IdCierre, SwPuntoVenta, IdEstado, "
                                "PUC_Debito, IdResolucion, SwBorrador) "
                                "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1, ?, ?, ?, 1)"),
                 {numeración, código, idCliente, E(empresa->Campo(0)), Usuario(e), idEmpresa, dirección, teléfono,
                  idVendedor, Usuario(e), hoy, hoy.addDays(int(días)), aplicaRetención, idRetención, baseRetención,
                  porcentajeRetención.ComoValor(), E(empresa->Campo(1)) * cree, D(empresa->Campo(2)), lista, descuento, idCierre,
                  estado, puc, res.id},
                 QStringLiteral("IdFactura"))
                .Entero();
        // Recorded after the insert because it needs the new id; an unnumbered invoice has no
        // number to record.
        if (numerar == 1) basedatos::AnotarNúmero(c, QStringLiteral("Facturas"), idEmpresa, res.id, numeración, id);
        return id;
    });
}

// Asks for the number of a company's first purchase: a whole number above 0,
// else 1 after telling the user. Cancel cancels the purchase.
long long PrimerNúmeroCompra() {
    // Waits for the user, so it has to run before the transaction begins and not inside it.
    const auto respuesta = plataforma::InputBox(QStringLiteral("Ingrese el Número de la primera factura"),
                                                QStringLiteral("Factura #"));
    // No answer at all means Cancel; Crear turns this exception into "0" without a message.
    if (!respuesta) throw CreaciónCancelada{};
    bool ok = false;
    const long long n = respuesta->trimmed().toLongLong(&ok);
    // 250 is accepted as typed; 0, -3 and abc go on to the warning and numbering starts at 1.
    if (ok && n > 0) return n;
    plataforma::MsgBox(QStringLiteral("El número de la factura es incorrecto, se comenzará con la factura # 1"),
                       plataforma::Crítico, QStringLiteral("Error en el número"));
    return 1;
}

long long FacturaCompra(const Estación& e, const QString& empresaTexto, const QString& proveedorTexto,
                        const QString& pedidoTexto, const QString& númeroFactura, int swTaller,
                        const QString& obligaciónTexto, int numerar) {
    // Works like FacturaVenta, with three differences: no resolution is searched for, the first
    // purchase may ask the user for its number, and the supplier's withholdings become rows of
    // their own.
    Conexión& c = e.conexión;
    const long long idEmpresa = Número(empresaTexto, QStringLiteral("La empresa"));
    const long long idProveedor = Número(proveedorTexto, QStringLiteral("El proveedor"));
    const long long idPedido = Número(pedidoTexto, QStringLiteral("El pedido"));
    const long long idObligación = Número(obligaciónTexto, QStringLiteral("La obligación"));

    Resolución res;  // purchases are numbered per company, without resolution
    // An unnumbered purchase never asks the question, since it takes no number.
    if (numerar == 1) {
        // Reads the counter of the company's purchases: resolution 0 and an empty period, the
        // series of a request without resolution or monthly numbering.
        Registros contador = c.Consultar(QStringLiteral("SELECT Ultimo FROM ConsecutivosDocumentos WHERE Tabla = 'Compras' "
                                                        "AND IdEmpresa = ? AND IdResolucion = 0 AND Periodo = ''"),
                                         {idEmpresa});
        const long long último = contador.Fin() ? 0 : E(contador.Campo(0));
        // The user is asked only if the counter is missing or 0 and no purchase holds a number
        // either. The second test covers companies whose purchases were numbered without a
        // counter, and it is skipped when the counter already has a value.
        if (último == 0 &&
            basedatos::MayorNúmeroUsado(c, QStringLiteral("Compras"), QStringLiteral("Numeración"), idEmpresa, 0) == 0)
            res.inicio = PrimerNúmeroCompra();
    }

    QString dirección, teléfono, contacto, puc;
    long long días = 0, facturaIva = 0, ivaIncluido = 0, aplicaRetención = 0, idRetención = 0, idReteIca = 0;
    // Supplier 0, or one without a row, leaves texts empty and switches at 0; the purchase is
    // still created.
    if (idProveedor != 0) {
        auto proveedor = Fila(c,
                              QStringLiteral("SELECT Dirección, Teléfono1, Ciudad, NombreContacto, FacturaIva, DíasFactura, "
                                             "FacturaIVAIncluido, AplicaRetención, IdRetención, PUC_Proveedor, IdReteICA "
                                             "FROM ProveedoresConsulta WHERE IdProveedor = ?"),
                              {idProveedor});
        if (proveedor) {
            const Registros& r = *proveedor;
            dirección = T(r.Campo(0));
            teléfono = T(r.Campo(1));
            contacto = T(r.Campo(3));
            facturaIva = E(r.Campo(4));
            días = E(r.Campo(5));
            ivaIncluido = E(r.Campo(6));
            aplicaRetención = E(r.Campo(7));
            idRetención = E(r.Campo(8));
            puc = T(r.Campo(9));
            idReteIca = E(r.Campo(10));
        }
    }
    // The withholding concepts of the supplier, in order: its own, VAT (9), local tax.
    std::vector<long long> conceptos;
    // Only the VAT concept looks at the supplier's withholding switch; the other two need just an
    // id above 0. A supplier with concept 4, the switch at 1, VAT billed and local tax 12 gives 4,
    // 9, 12.
    if (idRetención > 0) conceptos.push_back(idRetención);
    if (aplicaRetención == 1 && facturaIva != 0) conceptos.push_back(9);
    if (idReteIca > 0) conceptos.push_back(idReteIca);

    return plataforma::EnTransacción(c, [&]() -> long long {
        // Three texts here: the stored code, the purchase's own code and the number on the
        // supplier's invoice. All stay "*" when the purchase is not numbered.
        QString numeración = QStringLiteral("*"), código = QStringLiteral("*"), factura = QStringLiteral("*");
        if (numerar == 1) {
            // The digits are captured by value when the lambda is made, and the own code below
            // uses the same setting, so the code checked and the code stored agree.
            const long long número =
                basedatos::TomarNúmero(c, ConCódigos(Pedido(QStringLiteral("Compras"), QStringLiteral("Numeración"), idEmpresa, res),
                                                     QStringLiteral("OC"), QStringLiteral("CódigoCompra"),
                                                     [cifras = CifrasEmpresa(e)](long long n) { return Rellenado(cifras, n); }));
            numeración = CódigoNumeración(QStringLiteral("OC"), número, idEmpresa);
            código = Rellenado(CifrasEmpresa(e), número);
            const QString dada = númeroFactura.trimmed();
            // An empty number or "0" means the supplier's invoice number is not known, and the
            // purchase's own code stands in for it; other text is kept as typed, without outer
            // blanks.
            factura = dada.isEmpty() || dada == QLatin1String("0") ? código : dada;
        }
        // IdResolucion is a literal 0, in line with the resolution 0 used to take and record the
        // number.
        const long long id =
            c.InsertarDevolviendoId(
                 QStringLiteral("INSERT INTO Compras (Numeración, CódigoCompra, NúmeroFactura, IdUsuario, DirecciónProveedor, "
                                "TeléfonoProveedor, Contacto, TiempoPago, FacturarIVA, SWIvaIncluido, IdProveedor, IdPedido, "
                                "IdEmpresa, SwTaller, IdObligación, Puc_Credito, IdResolucion, SwBorrador) "
                                "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 1)"),
                 {numeración, código, factura, Usuario(e), dirección, teléfono, contacto, días, facturaIva, ivaIncluido,
                  idProveedor, idPedido, idEmpresa, swTaller, idObligación, puc},
                 QStringLiteral("IdCompra"))
                .Entero();
        if (numerar == 1) basedatos::AnotarNúmero(c, QStringLiteral("Compras"), idEmpresa, 0, numeración, id);
        // Base and percentage are copied from Retenciones_FE into the document, so later changes
        // to that table do not alter this purchase. A concept without a row there inserts nothing
        // and raises no error. The loop runs inside the transaction, so a failure here undoes the
        // purchase too.
        for (long long concepto : conceptos)
            c.Ejecutar(QStringLiteral("INSERT INTO RetencionesDocumentos (IdCompra, IdConcepto, BaseCobro, Porcentaje, "
                                      "IdUsuario) SELECT ?, IdRetencion, BaseCobro, Porcentaje, ? FROM Retenciones_FE "
                                      "WHERE IdRetencion = ?"),
                       {id, Usuario(e), concepto});
        return id;
    });
}

long long NotaCrédito(const Estación& e, const QString& empresaTexto, const QString& proveedorTexto,
                      const QString& cierreTexto) {
    // The supplier's note. There is no unnumbered form, so a resolution is searched for every
    // time, and an expired one stops the creation before any write.
    Conexión& c = e.conexión;
    const long long idEmpresa = Número(empresaTexto, QStringLiteral("La empresa"));
    const long long idProveedor = Número(proveedorTexto, QStringLiteral("El proveedor"));
    const long long idCierre = Número(cierreTexto, QStringLiteral("El cierre"));
    const Resolución res = BuscarResolución(e, QStringLiteral("SwNotaProveedor"), idEmpresa);

    QString dirección, ciudad, teléfono;
    long long facturaIva = 0;
    // The address, city, phone and VAT switch are copied into the note; with no supplier row they
    // stay empty and 0.
    if (idProveedor != 0) {
        auto proveedor = Fila(c, QStringLiteral("SELECT Dirección, Teléfono1, Ciudad, FacturaIva FROM ProveedoresConsulta "
                                                "WHERE IdProveedor = ?"),
                              {idProveedor});
        if (proveedor) {
            dirección = T(proveedor->Campo(0));
            teléfono = T(proveedor->Campo(1));
            ciudad = T(proveedor->Campo(2));
            facturaIva = E(proveedor->Campo(3));
        }
    }
    return plataforma::EnTransacción(c, [&]() -> long long {
        // `res` is captured by reference and used again for the code below, so the number is
        // tested and stored under the same padding and prefix rule.
        const long long número =
            basedatos::TomarNúmero(c, ConCódigos(Pedido(QStringLiteral("NotasCrédito"), QStringLiteral("Numeración"), idEmpresa, res),
                                                 QStringLiteral("NC"), QStringLiteral("CódigoNota"),
                                                 [&res](long long n) { return CódigoNota(res, n); }));
        const QString numeración = CódigoNumeración(QStringLiteral("NC"), número, idEmpresa);
        const QString código = CódigoNota(res, número);
        // `código` is bound twice, as the note's own code and as DocumentoProveedor, which starts
        // out equal to it.
        const long long id =
            c.InsertarDevolviendoId(
                 QStringLiteral("INSERT INTO NotasCrédito (Numeración, IdProveedor, IdEmpresa, CódigoNota, DocumentoProveedor, "
                                "Dirección, Ciudad, Teléfono, FacturarIva, IdUsuario, IdCierre, IdResolucion) "
                                "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                 {numeración, idProveedor, idEmpresa, código, código, dirección, ciudad, teléfono, facturaIva, Usuario(e),
                  idCierre, res.id},
                 QStringLiteral("IdNota"))
                .Entero();
        // The id exists only after the insert, so the number is tied to its note here, still
        // within the transaction.
        basedatos::AnotarNúmero(c, QStringLiteral("NotasCrédito"), idEmpresa, res.id, numeración, id);
        return id;
    });
}

long long NotaCliente(const Estación& e, const QString& empresaTexto, const QString& clienteTexto,
                      const QString& facturaTexto, const QString& cierreTexto, const QString& conceptoTexto) {
    // The customer's note has two forms. With an invoice id above 0 its data come from that
    // invoice; otherwise they come from the client and the company.
    Conexión& c = e.conexión;
    const long long idEmpresa = Número(empresaTexto, QStringLiteral("La empresa"));
    const long long idCliente = Número(clienteTexto, QStringLiteral("El cliente"));
    const long long idFactura = Número(facturaTexto, QStringLiteral("La factura"));
    const long long idCierre = Número(cierreTexto, QStringLiteral("El cierre"));
    bool ok = false;
    const long long concepto = conceptoTexto.trimmed().toLongLong(&ok);  // stored as given; text that is no number: 0
    const Resolución res = BuscarResolución(e, QStringLiteral("SwNotaCliente"), idEmpresa);

    // Checked beforehand because the insert below selects from Facturas: for a missing invoice it
    // would simply insert no row, and the user would not learn why.
    if (idFactura > 0 &&
        c.Consultar(QStringLiteral("SELECT IdFactura FROM Facturas WHERE IdFactura = ?"), {idFactura}).Fin())
        throw ErrorDocumento(QStringLiteral("No existe la factura %1.").arg(idFactura));
    QString dirección, teléfono;
    // Read only for a note without an invoice; the other form copies address and phone from the
    // invoice itself.
    if (idFactura <= 0 && idCliente != 0) {
        auto cliente = Fila(c, QStringLiteral("SELECT Dirección, Teléfono1 FROM ClientesConsulta WHERE IdCliente = ?"),
                            {idCliente});
        if (cliente) {
            dirección = T(cliente->Campo(0));
            teléfono = T(cliente->Campo(1));
        }
    }
    // A note without an invoice charges the taxes by its company's rule, as
    // the company's invoices do; a company without a row keeps the session's.
    bool okIva = false;
    // The session's value is only the fallback. `okIva` tells whether a usable value exists, and
    // the insert stores 0 when it does not.
    long long facturarIva = e.sesión.FacturarIVA.toLongLong(&okIva);
    if (idFactura <= 0) {
        auto empresa = Fila(c, QStringLiteral("SELECT FacturarIVA FROM EmpresasContables WHERE IdEmpresa = ?"), {idEmpresa});
        if (empresa) {
            // The company's own setting replaces the session's, and `okIva` is set because the
            // session's text may have failed to parse.
            facturarIva = E(empresa->Campo(0));
            okIva = true;
        }
    }

    return plataforma::EnTransacción(c, [&]() -> long long {
        const long long número =
            basedatos::TomarNúmero(c, ConCódigos(Pedido(QStringLiteral("NotasDebito"), QStringLiteral("Numeración"), idEmpresa, res),
                                                 QStringLiteral("ND"), QStringLiteral("CódigoNota"),
                                                 [&res](long long n) { return CódigoNota(res, n); }));
        const QString numeración = CódigoNumeración(QStringLiteral("ND"), número, idEmpresa);
        const QString código = CódigoNota(res, número);
        long long id;
        // Client, company, taxes, withholding and seller are copied by the database from the
        // invoice row, with the withheld amount at 0. The number is taken under the `idEmpresa`
        // argument while IdEmpresa is copied from the invoice, so callers should pass the
        // invoice's company.
        if (idFactura > 0) {
            id = c.InsertarDevolviendoId(
                      QStringLiteral("INSERT INTO NotasDebito (Numeración, CódigoNota, IdUsuario, IdCierre, IdCliente, "
                                     "Dirección, Teléfono, FacturarIva, IdFactura, IdEmpresa, AplicarRetención, Retención, "
                                     "TipoRetención, ValorRetención, IdVendedor, SwConcepto, IdResolucion, IdElaborado) "
                                     "SELECT ?, ?, ?, ?, IdCliente, DirecciónCliente, TeléfonoCliente, AplicarIva, IdFactura, "
                                     "IdEmpresa, AplicarRetención, Retención, TipoRetención, 0, IdVendedor, ?, ?, ? "
                                     "FROM Facturas WHERE IdFactura = ?"),
                      {numeración, código, Usuario(e), idCierre, ok ? concepto : 0, res.id, Usuario(e), idFactura},
                      QStringLiteral("IdNota"))
                     .Entero();
        } else {
            // The withholding and seller columns are not named here, so they keep the table's
            // defaults.
            id = c.InsertarDevolviendoId(
                      QStringLiteral("INSERT INTO NotasDebito (Numeración, CódigoNota, IdUsuario, IdCliente, Dirección, "
                                     "Teléfono, FacturarIva, IdFactura, IdEmpresa, IdCierre, SwConcepto, IdResolucion, "
                                     "IdElaborado) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                      {numeración, código, Usuario(e), idCliente, dirección, teléfono, okIva ? facturarIva : 0,
                       idFactura, idEmpresa, idCierre, ok ? concepto : 0, res.id, Usuario(e)},
                      QStringLiteral("IdNota"))
                     .Entero();
        }
        // Both forms meet here with their new id, so the number is recorded in one place.
        basedatos::AnotarNúmero(c, QStringLiteral("NotasDebito"), idEmpresa, res.id, numeración, id);
        return id;
    });
}

// Payment voucher (egreso) and cash receipt (recibo): numbered by month when
// their resolution says so.
long long Pago(const Estación& e, bool recibo, const QString& contactoTexto, const QString& cuentaTexto,
               const QString& empresaTexto, const QString& autorizadoTexto, const QString& cierreTexto,
               const QString& programaciónTexto) {
    // One function serves both kinds; `recibo` picks the table, prefix, code column, resolution
    // switch and insert. A change to the numbering therefore affects vouchers and receipts alike.
    Conexión& c = e.conexión;
    const long long idContacto = Número(contactoTexto, QStringLiteral("El tercero"));
    const long long idCuenta = Número(cuentaTexto, QStringLiteral("La cuenta"));
    const long long idEmpresa = Número(empresaTexto, QStringLiteral("La empresa"));
    const long long idCierre = Número(cierreTexto, QStringLiteral("El cierre"));
    const long long idProgramación = Número(programaciónTexto, QStringLiteral("La programación"));
    // A receipt has no authoriser and its caller passes an empty text, which Número would refuse,
    // so the text is not parsed in that case.
    long long idAutorizado = recibo ? 0 : Número(autorizadoTexto, QStringLiteral("El autorizado"));
    // A voucher without a named authoriser is authorised by the current user.
    if (!recibo && idAutorizado == 0) idAutorizado = Usuario(e);
    // The same name is used to request the number and to record it, so both go to the same series.
    const QString tabla = recibo ? QStringLiteral("RecibosCaja") : QStringLiteral("Egresos");
    const Resolución res =
        BuscarResolución(e, recibo ? QStringLiteral("SwReciboCaja") : QStringLiteral("SwEgreso"), idEmpresa);

    QString teléfono;
    if (idContacto > 0) {
        auto contacto = Fila(c, QStringLiteral("SELECT Teléfono1 FROM Contactos WHERE IdContacto = ?"), {idContacto});
        if (contacto) teléfono = T(contacto->Campo(0));
    }
    const QDate hoy = QDate::currentDate();
    // The resolution's digits come first, and the company's setting serves when the resolution has
    // none or does not exist.
    const int cifras = res.cifras > 0 ? res.cifras : CifrasEmpresa(e);

    return plataforma::EnTransacción(c, [&]() -> long long {
        // Here the stored code sits in CódigoPago, where the other documents use Numeración; the
        // own code goes to CódigoRecibo or CódigoEgreso.
        basedatos::PedidoNúmero pedido =
            ConCódigos(Pedido(tabla, QStringLiteral("CódigoPago"), idEmpresa, res),
                       recibo ? QStringLiteral("RC") : QStringLiteral("EG"),
                       recibo ? QStringLiteral("CódigoRecibo") : QStringLiteral("CódigoEgreso"), [&res, cifras](long long n) {
                           // Monthly numbering uses the bare number, 12 for the twelfth of the
                           // month; continuous numbering pads it to `cifras`.
                           return res.mensual ? QString::number(n) : Rellenado(cifras, n);
                       });
        pedido.mensual = res.mensual;
        // The day read before the transaction also becomes FechaPago, so the month that gives the
        // number and the month of the document agree even if midnight passes meanwhile.
        pedido.fecha = hoy;
        const long long número = basedatos::TomarNúmero(c, pedido);
        const QString numeración = CódigoNumeración(recibo ? QStringLiteral("RC") : QStringLiteral("EG"), número, idEmpresa);
        // Repeats the rule of the lambda above; the two must stay equal, or the code stored would
        // not be the one that was checked.
        const QString código = res.mensual ? QString::number(número) : Rellenado(cifras, número);
        // The movement id is obtained before the insert because both tables store it in the
        // header.
        const long long movimiento = basedatos::IdMovimientoCuenta(c, {}).Entero();
        long long id;
        // The third party goes to IdCliente in a receipt and to IdProveedor in a voucher. The user
        // is stored in a receipt as IdRecibe, and in a voucher as IdElaborado, next to the
        // authoriser. Both start with Saldo 0.
        if (recibo)
            id = c.InsertarDevolviendoId(
                      QStringLiteral("INSERT INTO RecibosCaja (CódigoPago, CódigoRecibo, IdRecibe, IdCliente, IdCuenta, "
                                     "IdMovimiento, Saldo, IdEmpresa, IdUsuario, IdCierre, IdProgramacion, IdResolucion, "
                                     "Teléfonos, FechaPago) VALUES (?, ?, ?, ?, ?, ?, 0, ?, ?, ?, ?, ?, ?, ?)"),
                      {numeración, código, Usuario(e), idContacto, idCuenta, movimiento, idEmpresa, Usuario(e), idCierre,
                       idProgramación, res.id, teléfono, hoy},
                      QStringLiteral("IdPago"))
                     .Entero();
        else
            id = c.InsertarDevolviendoId(
                      QStringLiteral("INSERT INTO Egresos (CódigoPago, CódigoEgreso, IdProveedor, IdCuenta, IdMovimiento, "
                                     "Saldo, IdEmpresa, IdUsuario, IdAutorizado, IdElaborado, IdCierre, IdProgramacion, "
                                     "IdResolucion, Teléfonos, FechaPago) "
                                     "VALUES (?, ?, ?, ?, ?, 0, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                      {numeración, código, idContacto, idCuenta, movimiento, idEmpresa, Usuario(e), idAutorizado,
                       Usuario(e), idCierre, idProgramación, res.id, teléfono, hoy},
                      QStringLiteral("IdPago"))
                     .Entero();
        // Links the number to the new payment, under the table chosen above and within the same
        // transaction.
        basedatos::AnotarNúmero(c, tabla, idEmpresa, res.id, numeración, id);
        return id;
    });
}

}  // namespace

// The sales invoice and the purchase are created as drafts (SwBorrador 1,
// basedatos/tesoreria/borradores.h): nothing settles or lists them until the
// save that keeps them marks them saved (basedatos::MarcarGrabado). A caller
// that completes the document itself marks it in its own transaction.
QString NuevaFacturaVenta(Estación e, const QString& idEmpresa, const QString& idCliente, const QString& idCierre,
                          const QString& idVendedor, int numerar, int estado, int idResolución) {
    // The lambda holds the arguments by reference, which is sound because Crear runs it before
    // returning. The station is a parameter, so the document can be created on a connection other
    // than the shared one.
    return Crear([&] { return FacturaVenta(e, idEmpresa, idCliente, idCierre, idVendedor, numerar, estado, idResolución); });
}

QString NuevaFacturaVenta(const QString& idEmpresa, const QString& idCliente, const QString& idCierre,
                          const QString& idVendedor, int numerar, int estado, int idResolución) {
    // The form without a station adds the shared connection and session and then follows the same
    // path; the pairs below work in the same way.
    return NuevaFacturaVenta(Compartida(), idEmpresa, idCliente, idCierre, idVendedor, numerar, estado, idResolución);
}

QString NuevaFacturaCompra(Estación e, const QString& idEmpresa, const QString& idProveedor, const QString& idPedido,
                           const QString& númeroFactura, int swTaller, const QString& idObligación, int numerar) {
    // Cancelling the question about the first number also ends here as "0", which callers cannot
    // tell from a failure that was shown.
    return Crear(
        [&] { return FacturaCompra(e, idEmpresa, idProveedor, idPedido, númeroFactura, swTaller, idObligación, numerar); });
}

QString NuevaFacturaCompra(const QString& idEmpresa, const QString& idProveedor, const QString& idPedido,
                           const QString& númeroFactura, int swTaller, const QString& idObligación, int numerar) {
    return NuevaFacturaCompra(Compartida(), idEmpresa, idProveedor, idPedido, númeroFactura, swTaller, idObligación,
                              numerar);
}

QString NuevaNotaCrédito(Estación e, const QString& idEmpresa, const QString& idProveedor, const QString& idCierre) {
    return Crear([&] { return NotaCrédito(e, idEmpresa, idProveedor, idCierre); });
}

QString NuevaNotaCrédito(const QString& idEmpresa, const QString& idProveedor, const QString& idCierre) {
    return NuevaNotaCrédito(Compartida(), idEmpresa, idProveedor, idCierre);
}

QString NuevaNotaDédito(Estación e, const QString& idEmpresa, const QString& idCliente, const QString& idFactura,
                        const QString& idCierre, const QString& concepto) {
    // An `idFactura` of "0" asks for the form without an invoice; empty text is refused as no
    // number.
    return Crear([&] { return NotaCliente(e, idEmpresa, idCliente, idFactura, idCierre, concepto); });
}

QString NuevaNotaDédito(const QString& idEmpresa, const QString& idCliente, const QString& idFactura,
                        const QString& idCierre, const QString& concepto) {
    return NuevaNotaDédito(Compartida(), idEmpresa, idCliente, idFactura, idCierre, concepto);
}

QString NuevoEgresoEncabezado(Estación e, const QString& idContacto, const QString& idCuenta, const QString& idEmpresa,
                              const QString& idAutorizado, const QString& idCierre, const QString& idProgramación) {
    // The false selects the voucher. Pass "0" as `idAutorizado` to let the current user authorise
    // it.
    return Crear([&] { return Pago(e, false, idContacto, idCuenta, idEmpresa, idAutorizado, idCierre, idProgramación); });
}

QString NuevoEgresoEncabezado(const QString& idContacto, const QString& idCuenta, const QString& idEmpresa,
                              const QString& idAutorizado, const QString& idCierre, const QString& idProgramación) {
    return NuevoEgresoEncabezado(Compartida(), idContacto, idCuenta, idEmpresa, idAutorizado, idCierre, idProgramación);
}

QString NuevoReciboEncabezado(Estación e, const QString& idContacto, const QString& idCuenta, const QString& idEmpresa,
                              const QString& idCierre, const QString& idProgramación) {
    // The true selects the receipt, and the empty text fills the authoriser's place, which Pago
    // does not read for receipts.
    return Crear([&] { return Pago(e, true, idContacto, idCuenta, idEmpresa, QString(), idCierre, idProgramación); });
}

QString NuevoReciboEncabezado(const QString& idContacto, const QString& idCuenta, const QString& idEmpresa,
                              const QString& idCierre, const QString& idProgramación) {
    return NuevoReciboEncabezado(Compartida(), idContacto, idCuenta, idEmpresa, idCierre, idProgramación);
}

}  // namespace baseria
