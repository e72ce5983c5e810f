/*
 * Wraps the point of sale's stored procedures, one function for each action, over the shared
 * connection. Llamar turns a database error into a message and an empty result, and Salida turns
 * that into empty text, so callers recognise a failure by the empty answer and handle no
 * exception. Factura_Consecutivo doesn't use Llamar, because its procedure has to share a
 * transaction with two earlier steps.
 */
#include "vendora/documentos/bdatos_funciones.h"

#include "comun/conexion_compartida.h"
#include "comun/variables.h"
#include "plataforma/dialogos.h"
#include "vendora/documentos/contabilizar_puntoventa.h"
#include "vendora/sesion.h"

#include <QStringList>
#include <optional>

using plataforma::Parámetros;
using plataforma::ResultadoProcedimiento;
using plataforma::Valor;

namespace {

// Runs a procedure; on failure shows the database's message and answers nothing.
std::optional<ResultadoProcedimiento> Llamar(const QString& nombre, const Parámetros& p) {
    try {
        return comun::ConexiónCompartida()->LlamarProcedimiento(nombre, p);
    } catch (const plataforma::ErrorBaseDatos& e) {
        plataforma::MsgBox(e.Mensaje());
    }
    return std::nullopt;
}

// Empty text when the call failed, so an answer can be passed on without checking r first.
QString Salida(const std::optional<ResultadoProcedimiento>& r, const QString& nombre) {
    return r ? r->Salida(nombre).TextoInvariante() : QString();
}

// Read at each call, so the procedures get the user of that moment.
Valor UsuarioBDatos() { return Valor(comun::VariablesVendora().IdUsuario); }

}  // namespace

// Answers the invoice the product went to, empty on failure. An empty idCliente is sent as client
// "2".
QString AgregarProductoPuntoVenta(long long idProducto, long long idMesa, const QString& observación, long idCierre,
                                  const QString& idCliente, const QString& adiciones, long long* línea) {
    const auto r = Llamar(QStringLiteral("AgregarProductoRestaurante"),
                         {{"@IdProducto", Valor(qlonglong(idProducto))},
                          {"@IdCliente", Valor(idCliente.isEmpty() ? QStringLiteral("2") : idCliente)},
                          {"@CantCliente", Valor(1)},
                          {"@IdMesa", Valor(qlonglong(idMesa))},
                          {"@IdUsuario", UsuarioBDatos()},
                          {"@Observacion", Valor(observación)},
                          {"@IdCierre", Valor(QString::number(idCierre))},
                          {"@ProductosDetalles", Valor(adiciones)},
                          {"@IdProductoOpc", Valor(0)}});
    // línea is optional; it gets 0 when the call failed, so no earlier value survives in the
    // caller's variable.
    if (línea) *línea = r ? r->Salida(QStringLiteral("Numero")).Entero() : 0;
    return Salida(r, QStringLiteral("IdFactura"));
}

// Sends the table alone, with no @Lineas; the other overload names the lines.
void CancelarComanda(long long idMesa) {
    Llamar(QStringLiteral("BorrarPedidoActual"), {{"@IdMesa", Valor(qlonglong(idMesa))}});
}

// The lines travel as one text: 4, 7 and 9 become "4,7,9". An empty vector still sends @Lineas, as
// empty text.
void CancelarComanda(long long idMesa, const std::vector<long long>& líneas) {
    QStringList lista;
    for (long long n : líneas) lista << QString::number(n);
    Llamar(QStringLiteral("BorrarPedidoActual"),
           {{"@IdMesa", Valor(qlonglong(idMesa))}, {"@Lineas", Valor(lista.join(u','))}});
}

// The amounts and the invoice are passed on as the text received, with no conversion here. Answers
// the receipt's id, empty on failure.
QString PuntoVenta_Pago(short idEmpresa, const QString& idFactura, const QString& valorPago, const QString& valorPagado,
                        short idCuenta, long idCierre, const QString& idResolución) {
    return Salida(Llamar(QStringLiteral("PuntoVenta_Pago"), {{"@IdEmpresa", Valor(int(idEmpresa))},
                                                             {"@IdFactura", Valor(idFactura)},
                                                             {"@ValorPago", Valor(valorPago)},
                                                             {"@ValorPagado", Valor(valorPagado)},
                                                             {"@IdCuenta", Valor(int(idCuenta))},
                                                             {"@IdUsuario", UsuarioBDatos()},
                                                             {"@IdCierre", Valor(qlonglong(idCierre))},
                                                             {"@IdResolucion", Valor(idResolución)}}),
                  QStringLiteral("IdRecibo"));
}

// An account left open across its own day's close is moved to the session's
// open cash day in the numbering's transaction, so that day's close counts it;
// a session whose day closed meanwhile numbers nothing.
QString Factura_Consecutivo(short idEmpresa, const QString& idFactura, const QString& idResolución) {
    const auto c = comun::ConexiónCompartida();
    std::optional<ResultadoProcedimiento> r;
    try {
        // The order matters: the day is checked first, then the account is moved to it, and only
        // then is the number generated. An error in any step undoes the others, so an account is
        // never moved without getting its number.
        r = plataforma::EnTransacción(*c, [&] {
            const long long día = Globales().idCierre.trimmed().toLongLong();
            ComprobarDíaQueNumera(*c, día);
            LlevarAlDíaQueNumera(*c, idFactura.trimmed().toLongLong(), día);
            return c->LlamarProcedimiento(QStringLiteral("FacturaGenerarCodigo"),
                                          {{"@IdEmpresa", Valor(int(idEmpresa))},
                                           {"@IdFactura", Valor(idFactura)},
                                           {"@IdResolucion", Valor(idResolución)}});
        });
    } catch (const plataforma::ErrorBaseDatos& e) {
        plataforma::MsgBox(e.Mensaje());
    }
    // r has no value after an error, and the caller then gets empty text instead of a code.
    return Salida(r, QStringLiteral("Codigo"));
}

// Nothing is answered: a failure shows only as Llamar's message.
void BorrarProductoPuntoVenta(const QString& número) {
    Llamar(QStringLiteral("BorrarProducto"), {{"@Numero", Valor(número)}});
}

// Answers three values in one text, new invoice, tax and total, such as "812|1900|11900". Callers
// split it by position, so the order is fixed.
QString Dividir_Factura(short idEmpresa, const QString& idFactura, short idCuenta, long idCierre) {
    const auto r = Llamar(QStringLiteral("PuntoVenta_DividirFactura"), {{"@IdEmpresa", Valor(int(idEmpresa))},
                                                                        {"@IdFactura", Valor(idFactura)},
                                                                        {"@IdCuenta", Valor(int(idCuenta))},
                                                                        {"@IdCierre", Valor(qlonglong(idCierre))}});
    // Without this a failure would answer "||", which isn't empty and could pass for a result.
    if (!r) return {};
    return Salida(r, QStringLiteral("IdFacturaN")) + u'|' + Salida(r, QStringLiteral("Impuesto")) + u'|' +
           Salida(r, QStringLiteral("NTotal"));
}

// Any fin other than 0 runs the InicioFin procedure, and 0 the InicioDia one; both take only the
// cash day.
void Ajuste_Caja(const QString& idCierre, unsigned char fin) {
    Llamar(fin != 0 ? QStringLiteral("PuntoVenta_AjusteCajaInicioFin") : QStringLiteral("PuntoVenta_AjusteCajaInicioDia"),
           {{"@IdCierre", Valor(idCierre)}});
}
