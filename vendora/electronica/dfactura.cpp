/*
 * Reads the rows of one invoice or customer and hands them to the builders that turn them into
 * record text. The queries go through LeerDF, which binds a single id on the shared connection;
 * the layout of the text is left to the called builders. BloquesFactura combines the pieces into
 * the ordered list for one invoice. A missing connection raises ErrorFacturaElectrónica, and
 * database errors pass to the caller except in SerialesDetalle.
 */
#include "vendora/electronica/dfactura.h"

#include "comun/conexion_compartida.h"
#include "plataforma/conexion.h"
#include "vendora/electronica/dfacture_basicos.h"

namespace vendora::electronica {

using plataforma::Registros;

namespace {

// An id as it is bound: a whole number, else the text as it came (no row matches it).
plataforma::Valor IdDF(const QString& t) {
    bool ok = false;
    const long long n = t.trimmed().toLongLong(&ok);
    return ok ? plataforma::Valor(n) : plataforma::Valor(t);
}

// The statement must hold exactly one placeholder, as only the id is bound.
Registros LeerDF(const QString& sql, const QString& id) {
    auto c = comun::ConexiónCompartida();
    if (!c) throw ErrorFacturaElectrónica(QStringLiteral("No hay conexión con la base de datos"));
    return c->Consultar(sql, {IdDF(id)});
}

Registros Cliente(const QString& id) { return LeerDF(QStringLiteral("SELECT * FROM ClientesConsulta WHERE IdCliente = ?"), id); }

// Supplies both the fallback payment record, which needs the two dates, and record 02K, which
// needs the remission code, customer and invoice date.
Registros FacturaDF(const QString& id) {
    return LeerDF(QStringLiteral("SELECT CódigoRemisión, IdCliente, FechaFactura, FechaVencimiento FROM Facturas "
                               "WHERE IdFactura = ?"),
                id);
}

Registros FactElect(const QString& id) { return LeerDF(QStringLiteral("SELECT * FROM Fact_Elect WHERE IdFactura = ?"), id); }

}  // namespace

QString RegistroDetalleTributario(const QString& idContacto) {
    return RegistroDetalleTributarioDe(
        LeerDF(QStringLiteral("SELECT Codigo FROM Contacto_DetalleTributario WHERE IdContacto = ? ORDER BY Id"), idContacto));
}

QString RegistrosPartes(const QString& idCliente) {
    QString id = idCliente;
    Registros cliente = Cliente(id);
    // The inner function is called at once to produce the argument, so the option is read for any
    // customer found, whatever Notificar says. A missing option row gives an empty text, which
    // does not equal 1 and leaves the customer in place.
    if (!cliente.Fin() && SustituirCliente(cliente.Campo(QStringLiteral("Notificar")).Texto(), [] {
            Registros o = LeerDF(QStringLiteral("SELECT Valor FROM OpcionesDelSistema WHERE IdConfiguración = ?"),
                               QStringLiteral("1100"));
            return o.Fin() ? QString() : o.Campo(0).TextoInvariante();
        }())) {
        // The id changes together with the row set, because the tax details and address below are
        // read by id; otherwise the block would mix two customers.
        id = QStringLiteral("2");
        cliente = Cliente(id);
    }
    return BloquePartes(
        cliente, LeerDF(QStringLiteral("SELECT Codigo FROM Contacto_DetalleTributario WHERE IdContacto = ? ORDER BY Id"), id),
        LeerDF(QStringLiteral("SELECT * FROM Fact_elect_DireccionCliente WHERE IdCliente = ?"), id));
}

QString RegistroEncabezado(const QString& idFactura) { return RegistroEncabezadoDe(FactElect(idFactura)); }

QString RegistrosImpuestos(const QString& idFactura) {
    // The order of the four row sets matters: taxes, withholdings, tax totals, withholding totals.
    // The builder drops rows of zero or less only from the second and fourth.
    return BloqueImpuestosDe(
        LeerDF(QStringLiteral("SELECT * FROM Fact_Elect_Impuestos WHERE IdFactura = ? ORDER BY CodigoImpuesto, "
                            "PorcentajeImpuesto"),
             idFactura),
        LeerDF(QStringLiteral("SELECT * FROM Retenciones_EL_Inf WHERE IdFactura = ? ORDER BY Id"), idFactura),
        LeerDF(QStringLiteral("SELECT * FROM Fact_Elect_TotalImpuesto WHERE IdFactura = ? ORDER BY CodigoImpuesto"), idFactura),
        LeerDF(QStringLiteral("SELECT * FROM Fact_Elect_RetencionesTotales WHERE IdFactura = ? ORDER BY CodigoImpuesto"),
             idFactura));
}

// The invoice row is read in every case, as the builder derives a payment record from its dates
// when no payment rows exist.
QString RegistroFormaPago(const QString& idFactura) {
    return RegistroFormaPagoDe(LeerDF(QStringLiteral("SELECT * FROM Fact_Elect_FormaPago WHERE IdFactura = ? ORDER BY Id"),
                                    idFactura),
                               FacturaDF(idFactura));
}

QString SerialesDetalle(const QString& número) {
    try {
        const Registros s = LeerDF(QStringLiteral("SELECT IdFacturaDetalle, Email_1 FROM ProductosSeriales WHERE "
                                                "IdFacturaDetalle = ? ORDER BY Id"),
                                 número);
        return SerialesDe(s, número.toLongLong());
    } catch (const plataforma::ErrorBaseDatos&) {
        // A database error leaves the serial text empty instead of stopping the caller.
        return {};
    }
}

// Discounts and serials are fetched once for the whole invoice; BloqueDetalleDe then matches them
// to their lines by number, so the number of queries does not grow with the lines.
QString RegistrosDetalle(const QString& idFactura) {
    return BloqueDetalleDe(
        LeerDF(QStringLiteral("SELECT * FROM Fact_Elect_Detalle WHERE IdFactura = ? ORDER BY Número"), idFactura),
        LeerDF(QStringLiteral("SELECT e.* FROM Fact_Elect_Detalle_Descuento e JOIN FacturasDetalles d ON d.Número = "
                            "e.IdDetalle WHERE d.IdFactura = ? ORDER BY e.Id"),
             idFactura),
        LeerDF(QStringLiteral("SELECT s.IdFacturaDetalle, s.Email_1 FROM ProductosSeriales s JOIN FacturasDetalles d ON "
                            "d.Número = s.IdFacturaDetalle WHERE d.IdFactura = ? ORDER BY s.Id"),
             idFactura));
}

// Callers take the blocks by position, so each entry must be added even when it is empty. The
// electronic row and the invoice row are read once here and shared by the blocks that are built
// from them directly.
QStringList BloquesFactura(const QString& idFactura, const QString& idCliente) {
    const Registros fe = FactElect(idFactura);
    const Registros factura = FacturaDF(idFactura);
    QStringList b;
    b << RegistrosPartes(idCliente);
    b << RegistroEncabezadoDe(fe);
    b << BloqueDescuentosDe(LeerDF(QStringLiteral("SELECT * FROM Fact_Elect_Detalle_Descuento WHERE IdFactura_Global = ? "
                                                "ORDER BY Id"),
                                 idFactura));
    b << QStringLiteral("02D|%%02E|");
    // An empty fifth entry that keeps the following blocks in their places.
    b << QString();
    b << RegistrosImpuestos(idFactura);
    // The same three records, in the same order, as BloquePagoDe joins.
    b << RegistroFormaPago(idFactura) + QStringLiteral("%%") + Registro02KDe(factura) + QStringLiteral("%%02N|");
    b << BloqueNotasDe(fe);
    b << QStringLiteral("04|");
    b << RegistrosDetalle(idFactura);
    return b;
}

}  // namespace vendora::electronica
