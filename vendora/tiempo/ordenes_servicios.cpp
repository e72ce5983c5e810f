/*
 * Numbers and writes service orders and the invoices that bill them. Both writers turn their text
 * arguments into numbers, take the next number from the counter and insert the row in the same
 * transaction on the shared connection. The order code joins the two: NuevaOrdenServicio answers
 * it and NuevaFacturaServicio stores what it is given as the invoice's delivery-note code. A
 * database error is shown in a message and comes back as an empty code or "0", so callers test the
 * answer and catch nothing. MinutosServicio stands apart and only does clock arithmetic.
 */
#include "vendora/tiempo/ordenes_servicios.h"

#include "basedatos/documentos/numeracion.h"
#include "comun/conexion_compartida.h"
#include "comun/variables.h"
#include "plataforma/dialogos.h"

#include <QDate>
#include <optional>

using plataforma::Valor;

namespace {

// The whole trimmed text must be a number, so "12a" and "" both give nullopt. Callers pick their
// own fallback, and the invoice question can tell a bad answer from a typed 0.
std::optional<long long> EnteroOrdenes(const QString& t) {
    bool ok = false;
    const long long n = t.trimmed().toLongLong(&ok);
    return ok ? std::optional<long long>(n) : std::nullopt;
}

long long UsuarioOrdenes() { return EnteroOrdenes(comun::VariablesVendora().IdUsuario).value_or(0); }

// Whether a service order carries the code number `n` gives (its account code
// or its own code), whatever company the row holds, if any: one counter
// numbers every service order.
bool CódigoOrdenEnUso(plataforma::Conexión& c, long long n) {
    // The order's own code is the account code without its two letters: 42 gives "SE000042" and
    // "000042", and either one found in a row makes the number taken.
    const QString código = OrdenesServiciosCls::CódigoOrden(n);
    return !c.Consultar(QStringLiteral("SELECT 1 FROM Servicios WHERE IdFactura = ? OR CódigoFactura = ? LIMIT 1"),
                        {código, código.mid(2)})
                .Fin();
}

}  // namespace

QString OrdenesServiciosCls::CódigoOrden(long long número) {
    // Six is a minimum width, not a limit: 42 gives "SE000042", but 1234567 keeps its seven
    // digits.
    return QStringLiteral("SE") + QStringLiteral("%1").arg(número, 6, 10, QLatin1Char('0'));
}
QString OrdenesServiciosCls::NumeraciónServicio(long long número) {
    // 42 gives "000000000042". With equal widths, sorting the codes as text gives the order of the
    // numbers.
    return QStringLiteral("%1").arg(número, 12, 10, QLatin1Char('0'));
}
QString OrdenesServiciosCls::CódigoFacturaServicio(long long número) {
    // 7 gives "0007" and 12345 stays "12345".
    return QStringLiteral("%1").arg(número, 4, 10, QLatin1Char('0'));
}

QString OrdenesServiciosCls::NuevaOrdenServicio(const QString& placa, const QString& idCliente, const QString& cantidad) {
    const long long cliente = EnteroOrdenes(idCliente).value_or(0);
    // The new order stands after those already open: with 3 open its place is 4. A count that is
    // no number gives place 1.
    const long long lugar = EnteroOrdenes(cantidad).value_or(0) + 1;
    try {
        plataforma::Conexión& c = *comun::ConexiónCompartida();
        return plataforma::EnTransacción(c, [&] {
            // The request names no company, since orders share one counter. Codes in use are
            // tested by the loop below, not through p.códigos as the invoice does.
            basedatos::PedidoNúmero p;
            p.tabla = QStringLiteral("Servicios");
            p.columna = QStringLiteral("CódigoFactura");
            // A number whose code an order carries already (retyped by hand, or
            // written by an older program) stays taken and the next is tried.
            long long n = basedatos::TomarNúmero(c, p);
            while (CódigoOrdenEnUso(c, n)) n = basedatos::TomarNúmero(c, p);
            const QString código = CódigoOrden(n);
            const QString seis = código.mid(2);
            // The two inserts fill different columns: a customer's order gets the entry hour and
            // its place, a vehicle's order gets the people tied to the plate and the tax setting.
            if (cliente > 0) {
                c.Ejecutar(QStringLiteral("INSERT INTO Servicios (IdFactura, CódigoFactura, IdElaborado, IdUsuario, IdCliente, "
                                          "HoraEntrada, OrdenIngreso, OrdenAtencion, IdEstado) "
                                          "VALUES (?, ?, ?, ?, ?, ?, ?, ?, 0)"),
                           {código, seis, UsuarioOrdenes(), UsuarioOrdenes(), cliente,
                            QTime::currentTime().toString(QStringLiteral("HH:mm")), lugar, lugar});
            } else {
                // These defaults are inserted as they stand when no vehicle has the plate, so an
                // unknown plate still makes an order.
                Valor conductor = 0, marca = QString(), administrador = 0, dueño_cliente = 0, propietario = 0;
                plataforma::Registros v = c.Consultar(
                    QStringLiteral("SELECT IdConductor, MarcaVehículo, TipoVehículo, IdAdministrador, IdCliente, Idpropietario "
                                   "FROM Vehículos WHERE Placa = ?"),
                    {placa});
                if (!v.Fin()) {
                    // Null ids become 0 here and below, so the insert is given a number and not a
                    // null.
                    conductor = v.Campo(0).EsNulo() ? Valor(0) : Valor(v.Campo(0).Entero());
                    marca = v.Campo(1).Texto() + u' ' + v.Campo(2).Texto();
                    administrador = v.Campo(3).EsNulo() ? Valor(0) : Valor(v.Campo(3).Entero());
                    dueño_cliente = v.Campo(4).EsNulo() ? Valor(0) : Valor(v.Campo(4).Entero());
                    propietario = v.Campo(5).EsNulo() ? Valor(0) : Valor(v.Campo(5).Entero());
                }
                c.Ejecutar(QStringLiteral("INSERT INTO Servicios (IdFactura, CódigoFactura, IdElaborado, IdUsuario, IdConductor, "
                                          "Marca, IdAdministrador, Placa, IdCliente, SWFacturarIva, Idpropietario, IdEstado) "
                                          "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0)"),
                           {código, seis, UsuarioOrdenes(), UsuarioOrdenes(), conductor, marca, administrador, placa, dueño_cliente,
                            EnteroOrdenes(comun::VariablesVendora().FacturarIVA).value_or(0), propietario});
            }
            return código;
        });
    } catch (const plataforma::ErrorBaseDatos& e) {
        plataforma::MsgBox(e.Mensaje());
        return QString();
    }
}

QString OrdenesServiciosCls::NuevaFacturaServicio(const QString& idEmpresa, const QString& idCliente,
                                                  const QString& códigoRemisión, const QString& fecha) {
    const long long empresa = EnteroOrdenes(idEmpresa).value_or(0);
    const long long cliente = EnteroOrdenes(idCliente).value_or(0);
    // The day is read as dd/MM/yyyy first, then as an ISO date from the first ten characters, so a
    // time after it does no harm. Text that fits neither gives today.
    QDate día = QDate::fromString(fecha.trimmed(), QStringLiteral("dd/MM/yyyy"));
    if (!día.isValid()) día = QDate::fromString(fecha.trimmed().left(10), QStringLiteral("yyyy-MM-dd"));
    if (!día.isValid()) día = QDate::currentDate();
    try {
        plataforma::Conexión& c = *comun::ConexiónCompartida();
        long long inicio = 1;
        // A highest number of 0 means the company has no numbered invoice yet. The question is
        // asked before the transaction starts, so none is held open while the box waits for an
        // answer. With earlier invoices the box is skipped and inicio stays 1.
        if (basedatos::MayorNúmeroUsado(c, QStringLiteral("Facturas"), QStringLiteral("Numeración"), empresa, 0) == 0) {
            const std::optional<QString> r =
                plataforma::InputBox(QStringLiteral("Ingrese el Número de la primera factura"), QStringLiteral("Factura #"));
            const std::optional<long long> n = r ? EnteroOrdenes(*r) : std::nullopt;
            // An empty r leaves n empty too, so the test ends before r is read. The signs are
            // looked for in the text because the conversion accepts "+5" as 5.
            if (!n || *n <= 0 || r->trimmed().contains(u'+') || r->trimmed().contains(u'-')) {
                plataforma::MsgBox(QStringLiteral("El número de la factura es incorrecto, se comenzará con la factura # 1"),
                                   plataforma::Crítico, QStringLiteral("Error en el número"));
            } else {
                inicio = *n;
            }
        }
        const long long id = plataforma::EnTransacción(c, [&] {
            basedatos::PedidoNúmero p;
            p.tabla = QStringLiteral("Facturas");
            p.columna = QStringLiteral("Numeración");
            p.idEmpresa = empresa;
            p.inicio = inicio;
            // Numbers whose codes an invoice of the company carries are passed over.
            p.códigos = {{p.columna, [](long long n) { return NumeraciónServicio(n); }},
                         {QStringLiteral("CódigoFactura"), [](long long n) { return CódigoFacturaServicio(n); }}};
            const long long n = basedatos::TomarNúmero(c, p);
            Valor dirección = QString(), teléfono = QString(), vendedor = 0;
            if (cliente != 0) {
                // Kept as a lambda because the same read may run twice, before and after the
                // customer's row is added.
                auto leer = [&] {
                    return c.Consultar(QStringLiteral("SELECT Dirección, Teléfono1, IdVendedor FROM ClientesConsulta "
                                                      "WHERE IdCliente = ?"),
                                       {cliente});
                };
                plataforma::Registros r = leer();
                // A customer missing from ClientesConsulta gets a bare Clientes row and is read
                // again. If the second read finds nothing either, the invoice keeps an empty
                // address and telephone and seller 0.
                if (r.Fin()) {
                    c.Ejecutar(QStringLiteral("INSERT INTO Clientes (IdCliente, IdUsuario) VALUES (?, ?)"), {cliente, UsuarioOrdenes()});
                    r = leer();
                }
                if (!r.Fin()) {
                    dirección = r.Campo(0).Texto();
                    teléfono = r.Campo(1).Texto();
                    vendedor = r.Campo(2).EsNulo() ? Valor(0) : Valor(r.Campo(2).Entero());
                }
            }
            const QString numeración = NumeraciónServicio(n);
            // Issue and due date are the same day, and the state starts at 1. The insert answers
            // the new id, which the note below and the caller both need.
            const long long nuevo =
                c.InsertarDevolviendoId(
                     QStringLiteral("INSERT INTO Facturas (Numeración, CódigoFactura, IdCliente, AplicarIva, IdElaborado, "
                                    "IdEmpresa, DirecciónCliente, TeléfonoCliente, IdVendedor, IdUsuario, CódigoRemisión, "
                                    "FechaFactura, FechaVencimiento, IdEstado) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1)"),
                     {numeración, CódigoFacturaServicio(n), cliente, EnteroOrdenes(comun::VariablesVendora().FacturarIVA).value_or(0),
                      UsuarioOrdenes(), empresa, dirección, teléfono, vendedor, UsuarioOrdenes(), códigoRemisión, día, día},
                     QStringLiteral("IdFactura"))
                    .Entero();
            // Comes after the insert because it needs the new id, and stays inside the transaction
            // with the number it notes.
            basedatos::AnotarNúmero(c, QStringLiteral("Facturas"), empresa, 0, numeración, nuevo);
            return nuevo;
        });
        return QString::number(id);
    } catch (const plataforma::ErrorBaseDatos& e) {
        plataforma::MsgBox(e.Mensaje());
        return QStringLiteral("0");
    }
}

int vendora::MinutosServicio(const QString& entrada, const QString& salida) {
    // Only the first five characters count, so "08:30:15" is read as 08:30.
    const QTime e = QTime::fromString(entrada.trimmed().left(5), QStringLiteral("H:mm"));
    const QTime s = QTime::fromString(salida.trimmed().left(5), QStringLiteral("H:mm"));
    if (!e.isValid() || !s.isValid()) return -1;
    const int d = (s.hour() * 60 + s.minute()) - (e.hour() * 60 + e.minute());
    // C++ keeps the sign of a remainder, hence the added 1440. From 23:30 to 00:30 d is 30 - 1410
    // = -1380, and -1380 + 1440 gives 60. Equal times give 0, so a full day cannot be told from no
    // time at all.
    return ((d % 1440) + 1440) % 1440;
}
