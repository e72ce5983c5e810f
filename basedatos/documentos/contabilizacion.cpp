#include "basedatos/documentos/contabilizacion.h"

#include "basedatos/compras/tablas_compras.h"
#include "basedatos/documentos/asientos.h"
#include "basedatos/tesoreria/borradores.h"
#include "plataforma/procedimientos.h"

#include <QHash>
#include <algorithm>
#include <cstddef>
#include <functional>
#include <optional>

namespace basedatos {

using plataforma::CategoríaError;
using plataforma::Conexión;
using plataforma::ErrorBaseDatos;
using plataforma::Parámetros;
using plataforma::Registros;
using plataforma::ResultadoProcedimiento;
using plataforma::Valor;

namespace {

[[noreturn]] void RechazarContable(const QString& mensaje) { throw ErrorBaseDatos(CategoríaError::Otro, mensaje); }

plataforma::Decimal DContable(const Valor& v) { return v.EsNulo() || v.EsVacío() ? plataforma::Decimal() : v.Decimal(); }
plataforma::Decimal R2(plataforma::Decimal d) { return d.Redondear(2); }
QString TContable(const Valor& v) { return v.TextoInvariante().trimmed(); }
long long EContable(const Valor& v) { return v.EsNulo() || v.EsVacío() ? 0 : v.Entero(); }

// The document id of a call: a whole number above 0.
long long IdDocumento(const Parámetros& p, const QString& documento) {
    const Valor v = plataforma::ValorParámetro(p, QStringLiteral("Id"));
    bool ok = false;
    const long long id = v.EsNúmero() ? v.Entero() : TContable(v).toLongLong(&ok);
    if ((v.EsNúmero() || ok) && id > 0) return id;
    RechazarContable(QStringLiteral("%1: el número de documento '%2' no es válido.").arg(documento, TContable(v)));
}

// The one row of a document; a clear message when it does not exist.
Registros Documento(Conexión& c, const QString& sql, long long id, const QString& documento) {
    Registros r = c.Consultar(sql, {id});
    if (r.Fin()) RechazarContable(QStringLiteral("No existe %1 con el número %2.").arg(documento).arg(id));
    return r;
}

// The number of the accounts tables a document's read gave (SqlVersiónCuentas).
std::optional<long long> VersiónLeída(const Valor& v) {
    return v.EsNulo() || v.EsVacío() ? std::nullopt : std::optional<long long>(v.Entero());
}

bool Empieza(const QString& cuenta, std::initializer_list<const char*> clases) {
    for (const char* c : clases)
        if (cuenta.startsWith(QLatin1String(c))) return true;
    return false;
}

// The accounts a product names for itself, each used only when it is an
// account of the right class; otherwise the company's account of the concept.
class CuentasProductos {
public:
    CuentasProductos(Conexión& c, const CuentasEmpresa& empresa) : c_(c), empresa_(empresa) {}

    QString Ventas(long long p) { return Elegir(Fila(p).ventas, {"4"}, "Ingresos"); }
    QString IvaVentas(long long p) { return Elegir(Fila(p).ivaVentas, {"24"}, "IvaGenerado"); }
    QString Compras(long long p) { return Elegir(Fila(p).compras, {"1", "5", "6", "7"}, "Inventario"); }
    QString IvaCompras(long long p) { return Elegir(Fila(p).ivaCompras, {"24"}, "IvaDescontable"); }
    QString Costo(long long p) { return Elegir(Fila(p).costo, {"6", "7"}, "CostoVentas"); }
    QString Inventario(long long p) { return Elegir(Fila(p).compras, {"14"}, "Inventario"); }
    QString Devoluciones(long long p) { return Elegir(Fila(p).devoluciones, {"4"}, "DevolucionesVentas"); }
    QString IvaDevoluciones(long long p) { return Elegir(Fila(p).ivaDevoluciones, {"24"}, "IvaGenerado"); }
    bool LlevaSaldo(long long p) { return Fila(p).llevaSaldo; }
    plataforma::Decimal PrecioCosto(long long p) { return Fila(p).precioCosto; }

private:
    struct Cuentas {
        QString ventas, ivaVentas, compras, ivaCompras, costo, devoluciones, ivaDevoluciones;
        bool llevaSaldo = false;
        plataforma::Decimal precioCosto;
    };

public:
    // The product columns a document's read joins to its lines, in the order
    // Tomar reads them from `desde` on.
    static QString ColumnasUnidas(const QString& alias) {
        QStringList r;
        for (const QString& col : QString::fromLatin1(kColumnas).split(QStringLiteral(", ")))
            r << alias + u'.' + col;
        return r.join(QStringLiteral(", "));
    }
    // Keeps a line's product from the columns ColumnasUnidas joined to it (a
    // product that does not exist has no accounts of its own).
    void Tomar(long long producto, const Registros& r, int desde) {
        if (productos_.contains(producto)) return;
        productos_.insert(producto, Leer(r, desde));
    }

    // Reads at once the products of a document's lines (`detalle` rows whose
    // `llave` is `id`): one round trip for the document, not one a product.
    void Precargar(const QString& detalle, const QString& llave, long long id) {
        Registros r = c_.Consultar(QStringLiteral("SELECT %1, IdProducto FROM Productos WHERE IdProducto IN "
                                                  "(SELECT IdProducto FROM %2 WHERE %3 = ?)")
                                       .arg(QString::fromLatin1(kColumnas), detalle, llave),
                                   {id});
        for (; !r.Fin(); r.MoverSiguiente()) productos_.insert(EContable(r.Campo(9)), Leer(r));
    }

private:
    static constexpr const char* kColumnas =
        "PUC, IdPubIVA, PUC_Debito, Puc_IVA_Compras, IdPucCostos, IdPUC_Devoluciones, IdPucIVADevoluciones, "
        "LlevarSaldo, PrecioCosto";

    static Cuentas Leer(const Registros& r, int desde = 0) {
        Cuentas cu;
        cu.ventas = CuentaVálida(TContable(r.Campo(desde + 0)));
        cu.ivaVentas = CuentaVálida(TContable(r.Campo(desde + 1)));
        cu.compras = CuentaVálida(TContable(r.Campo(desde + 2)));
        cu.ivaCompras = CuentaVálida(TContable(r.Campo(desde + 3)));
        cu.costo = CuentaVálida(TContable(r.Campo(desde + 4)));
        cu.devoluciones = CuentaVálida(TContable(r.Campo(desde + 5)));
        cu.ivaDevoluciones = CuentaVálida(TContable(r.Campo(desde + 6)));
        cu.llevaSaldo = EContable(r.Campo(desde + 7)) == 1;
        cu.precioCosto = DContable(r.Campo(desde + 8));
        return cu;
    }

    const Cuentas& Fila(long long producto) {
        auto it = productos_.find(producto);
        if (it != productos_.end()) return *it;
        Registros r = c_.Consultar(QStringLiteral("SELECT %1 FROM Productos WHERE IdProducto = ?").arg(QString::fromLatin1(kColumnas)), {producto});
        return *productos_.insert(producto, r.Fin() ? Cuentas() : Leer(r));
    }

    QString Elegir(const QString& propia, std::initializer_list<const char*> clases, const char* concepto) {
        if (!propia.isEmpty() && Empieza(propia, clases)) return propia;
        return empresa_.Cuenta(QString::fromUtf8(concepto));
    }

    Conexión& c_;
    const CuentasEmpresa& empresa_;
    QHash<long long, Cuentas> productos_;
};

// A product line's values: base after its discount, and its VAT.
struct Línea {
    long long producto = 0;
    plataforma::Decimal base, iva, cantidad;
    QString cuenta;  // the line's own account, when it has one
};

void ComprobarNumerado(const QString& numeración, const QString& documento, long long id) {
    if (numeración.isEmpty() || numeración == QLatin1String("*"))
        RechazarContable(QStringLiteral("%1 %2 no está numerada todavía; no se puede contabilizar.").arg(documento).arg(id));
}

// The first part of the entry of a document whose header row answers, in this
// order, IdEmpresa, its party, IdUsuario, its numbering, its code and its date;
// the observation is `título` followed by the code.
Asiento Encabezar(const Registros& h, int tipo, long long id, const QString& título) {
    Asiento a;
    a.tipoDocumento = tipo;
    a.idRegistro = id;
    a.idEmpresa = EContable(h.Campo(0));
    a.idTercero = EContable(h.Campo(1));
    a.idUsuario = EContable(h.Campo(2));
    a.códigoDocumento = TContable(h.Campo(4));
    a.fecha = h.Campo(5).Fecha();
    a.observación = título + a.códigoDocumento;
    return a;
}

// Sales invoice. `numerada`: refused while the invoice has no number (the
// point of sale posts it while the number is being issued, see
// ContabilizarPuntoVenta).
// The header, whether it has withholding rows, the number of the accounts
// tables, and each of its lines with its product's accounts, in one
// statement: a header without lines comes once, its line columns null.
QString LecturaFactura() {
    return QStringLiteral("SELECT f.IdEmpresa, f.IdCliente, f.IdUsuario, f.Numeración, f.CódigoFactura, "
                          "f.FechaFactura, f.AplicarIva, f.AplicarRetención, f.BaseRetención, f.Retención, "
                          "f.IvaRetención, f.Descuento, f.PUC_Debito, f.IdEstado, f.ValorPropina, "
                          "f.DescuentoGlobal, CASE WHEN EXISTS (SELECT 1 FROM RetencionesDocumentos x "
                          "WHERE x.IdFactura = f.IdFactura) THEN 1 ELSE 0 END, ") +
           SqlVersiónCuentas() +
           QStringLiteral(", d.Número, d.IdProducto, d.Cantidad, d.PrecioUnidad, d.Descuento, "
                          "d.IvaPorcentaje, d.PrecioCompra, d.ICO_Porcentaje, d.ValorDescuento, ") +
           CuentasProductos::ColumnasUnidas(QStringLiteral("p")) +
           QStringLiteral(" FROM Facturas f LEFT JOIN FacturasDetalles d ON d.IdFactura = f.IdFactura "
                          "LEFT JOIN Productos p ON p.IdProducto = d.IdProducto "
                          "WHERE f.IdFactura = ? ORDER BY d.Número");
}

// `leída`, when given, is what LecturaFactura read of it.
Asiento Factura(Conexión& c, long long id, bool numerada = true, std::optional<Registros> leída = std::nullopt) {
    Registros h = leída ? std::move(*leída) : c.Consultar(LecturaFactura(), {id});
    if (h.Fin()) RechazarContable(QStringLiteral("No existe la factura de venta con el número %1.").arg(id));
    Asiento a = Encabezar(h, 1, id, TítuloAsiento(1));
    if (EContable(h.Campo(13)) == 2) {
        a.anulado = true;
        return a;
    }
    if (numerada) ComprobarNumerado(TContable(h.Campo(3)), QStringLiteral("La factura"), id);

    CuentasEmpresa empresa(c, a.idEmpresa, VersiónLeída(h.Campo(17)));
    CuentasProductos productos(c, empresa);
    const long long cliente = a.idTercero;
    plataforma::Decimal bases, ivas, consumo;
    // The sales account and base of each line, credited once the global discount
    // is known.
    std::vector<std::pair<QString, plataforma::Decimal>> ventas;
    const bool impuestos = EContable(h.Campo(6)) == 1;
    const bool conRetenciones = EContable(h.Campo(16)) == 1;
    constexpr int l0 = 19;  // the line's columns, after its Número
    for (Registros& r = h; !r.Fin(); r.MoverSiguiente()) {
        if (r.Campo(l0 - 1).EsNulo()) break;  // no lines
        productos.Tomar(EContable(r.Campo(l0)), r, l0 + 8);
        // A line bears the consumption tax or VAT, never both; its discount
        // amount (typed on one line of a back-office invoice) comes off after
        // its rate, before the taxes.
        const ImportesVenta m = ImportesLíneaVenta(DContable(r.Campo(l0 + 2)), DContable(r.Campo(l0 + 1)),
                                                   DContable(r.Campo(l0 + 3)), DContable(r.Campo(l0 + 7)),
                                                   DContable(r.Campo(l0 + 4)), DContable(r.Campo(l0 + 6)), impuestos);
        Línea l;
        l.producto = EContable(r.Campo(l0));
        l.cantidad = DContable(r.Campo(l0 + 1));
        l.base = m.base;
        l.iva = m.iva;
        const plataforma::Decimal ico = m.consumo;
        const long long p = l.producto;
        ventas.emplace_back(productos.Ventas(p), l.base);
        a.Acreditar(productos.IvaVentas(p), l.iva, cliente);
        if (ico != plataforma::Decimal()) a.Acreditar(empresa.Cuenta(QStringLiteral("ImpuestoConsumo")), ico, cliente);
        bases += l.base;
        ivas += l.iva;
        consumo += ico;
        const plataforma::Decimal costo = R2(l.cantidad * DContable(r.Campo(l0 + 5)));
        if (productos.LlevaSaldo(p) && costo != plataforma::Decimal()) {
            a.Debitar(productos.Costo(p), costo);
            a.Acreditar(productos.Inventario(p), costo);
        }
    }
    h.MoverPrimero();  // the header's columns again
    // The withholdings the invoice shows, each on its account: its
    // RetencionesDocumentos rows when it has any, else the single withholding
    // (by the rule every editor shows) and the VAT withholding of the header.
    std::vector<std::pair<QString, plataforma::Decimal>> retenciones;
    Registros x = conRetenciones ? c.Consultar(QStringLiteral("SELECT d.IdConcepto, d.ValorRetencion, f.IdPuc FROM "
                                                              "RetencionesDocumentos d LEFT JOIN Retenciones_FE f ON "
                                                              "f.IdRetencion = d.IdConcepto WHERE d.IdFactura = ? ORDER BY d.Id"),
                                               {id})
                                 : Registros();
    const bool porConcepto = !x.Fin();
    for (; !x.Fin(); x.MoverSiguiente()) {
        const QString propia = CuentaVálida(TContable(x.Campo(2)));
        retenciones.emplace_back(propia.isEmpty() ? empresa.Cuenta(EContable(x.Campo(0)) == 9 ? QStringLiteral("ReteIvaAFavor")
                                                                                              : QStringLiteral("RetenciónAFavor"))
                                                  : propia,
                                 R2(DContable(x.Campo(1))));
    }
    // Each to the cent, as every reader of what the customer owes takes them.
    if (!porConcepto) {
        retenciones.emplace_back(empresa.Cuenta(QStringLiteral("RetenciónAFavor")),
                                 RetenciónVenta(EContable(h.Campo(7)) == 1, bases, DContable(h.Campo(8)),
                                                plataforma::DecimalFino::DesdeValor(h.Campo(9))));
        retenciones.emplace_back(empresa.Cuenta(QStringLiteral("ReteIvaAFavor")), R2(DContable(h.Campo(10))));
    }
    const plataforma::Decimal descuento = R2(DContable(h.Campo(11)));
    // The global discount is taken off what the customer owes after the taxes,
    // which stay as the lines charged them; it lowers the sales credited, shared
    // among the lines in proportion to their bases (the last line takes what the
    // rounding leaves, so the shares add up to the discount).
    const plataforma::Decimal global = R2(DContable(h.Campo(15)));
    if (ventas.empty() && global != plataforma::Decimal()) ventas.emplace_back(empresa.Cuenta(QStringLiteral("Ingresos")), plataforma::Decimal());
    plataforma::Decimal porRepartir = global;
    for (std::size_t i = 0; i < ventas.size(); ++i) {
        const bool última = i + 1 == ventas.size() || bases == plataforma::Decimal();
        const plataforma::Decimal parte = última ? porRepartir : R2(global * ventas[i].second / bases);
        porRepartir -= parte;
        a.Acreditar(ventas[i].first, ventas[i].second - parte, cliente);
    }
    // The tip is collected for the staff: the customer owes it, the company
    // holds it for them.
    const plataforma::Decimal propina = R2(DContable(h.Campo(14)));
    if (propina != plataforma::Decimal()) a.Acreditar(empresa.Cuenta(QStringLiteral("Propinas")), propina, cliente);
    // The customer owes the total less every withholding: the money it pays.
    plataforma::Decimal retenido;
    for (const auto& [cuenta, valor] : retenciones) retenido += valor;
    const QString propia = CuentaVálida(TContable(h.Campo(12)));
    a.Debitar(propia.isEmpty() ? empresa.Cuenta(QStringLiteral("Clientes")) : propia,
              bases + ivas + consumo - global + propina - retenido - descuento, cliente);
    for (const auto& [cuenta, valor] : retenciones)
        if (valor != plataforma::Decimal()) a.Debitar(cuenta, valor, cliente);
    if (descuento != plataforma::Decimal()) a.Debitar(empresa.Cuenta(QStringLiteral("DescuentosConcedidos")), descuento, cliente);
    return a;
}

// Purchase, with its withholdings: per line, the base and the taxes that are
// part of the cost (healthy-food and consumption tax) to the purchase account
// and the VAT to the VAT account; the header's discounts (rate, fixed and
// global) credited to DescuentosObtenidos and what the rate took off the VAT
// to the VAT account; the withholding rows on their concepts' accounts, the
// single withholding and the Rete IVA of the header on the company's; the
// supplier what the purchase says it is owed (NetoPagar's definition).
Asiento Compra(Conexión& c, long long id) {
    Registros h = Documento(c,
                            QStringLiteral("SELECT IdEmpresa, IdProveedor, IdUsuario, Numeración, CódigoCompra, FechaCompra, "
                                           "FacturarIVA, Puc_Credito, NúmeroFactura, SwAnulado FROM Compras "
                                           "WHERE IdCompra = ?"),
                            id, QStringLiteral("la compra"));
    Asiento a = Encabezar(h, 2, id, QStringLiteral("Compra "));
    a.observación += QStringLiteral(" factura ") + TContable(h.Campo(8));
    if (EContable(h.Campo(9)) == 1) {
        a.anulado = true;
        return a;
    }
    ComprobarNumerado(TContable(h.Campo(3)), QStringLiteral("La compra"), id);

    CuentasEmpresa empresa(c, a.idEmpresa);
    CuentasProductos productos(c, empresa);
    const long long proveedor = a.idTercero;
    const QString referencia = TContable(h.Campo(8));
    const TotalesCompra t = TotalesDeCompra(c, id);
    std::vector<LíneaCompraGuardada> líneas;
    LíneasCompra(c, id, EContable(h.Campo(6)) == 1, &líneas);
    QString cuentaIva;
    for (const LíneaCompraGuardada& l : líneas) {
        const QString cuenta = CuentaVálida(l.cuenta);
        a.Debitar(cuenta.isEmpty() ? productos.Compras(l.producto) : cuenta,
                  l.importes.base + l.importes.saludable + l.importes.consumo);
        a.Debitar(productos.IvaCompras(l.producto), l.importes.iva);
        if (cuentaIva.isEmpty() && l.importes.iva != plataforma::Decimal()) cuentaIva = productos.IvaCompras(l.producto);
    }
    if (t.ivaDescontado != plataforma::Decimal())
        a.Acreditar(cuentaIva.isEmpty() ? empresa.Cuenta(QStringLiteral("IvaDescontable")) : cuentaIva, t.ivaDescontado,
                    proveedor, referencia);
    Registros r = c.Consultar(QStringLiteral("SELECT d.IdConcepto, d.ValorRetencion, f.IdPuc FROM RetencionesDocumentos d "
                                             "LEFT JOIN Retenciones_FE f ON f.IdRetencion = d.IdConcepto "
                                             "WHERE d.IdCompra = ? ORDER BY d.Id"),
                              {id});
    for (; !r.Fin(); r.MoverSiguiente()) {
        const plataforma::Decimal valor = R2(DContable(r.Campo(1)));
        if (valor == plataforma::Decimal()) continue;
        QString cuenta = CuentaVálida(TContable(r.Campo(2)));
        if (cuenta.isEmpty())
            cuenta = empresa.Cuenta(EContable(r.Campo(0)) == 9 ? QStringLiteral("ReteIvaPorPagar") : QStringLiteral("RetenciónPorPagar"));
        a.Acreditar(cuenta, valor, proveedor, referencia);
    }
    if (t.retenciónÚnica != plataforma::Decimal())
        a.Acreditar(empresa.Cuenta(QStringLiteral("RetenciónPorPagar")), t.retenciónÚnica, proveedor, referencia);
    if (t.reteIva != plataforma::Decimal())
        a.Acreditar(empresa.Cuenta(QStringLiteral("ReteIvaPorPagar")), t.reteIva, proveedor, referencia);
    if (t.descuentos != plataforma::Decimal())
        a.Acreditar(empresa.Cuenta(QStringLiteral("DescuentosObtenidos")), t.descuentos, proveedor, referencia);
    a.Acreditar(CuentaProveedorCompra(c, id), t.neto, proveedor, referencia);
    return a;
}

// Cash receipt (3) and payment voucher (4): each line settles its amount on its
// account; withholdings and discounts go to their accounts and the money moves
// the cash or bank account of the header. A voucher line's Valor is the gross
// amount it settles (money paid: Valor − Retención − Descuento); a receipt
// line's Valor is the money received (settled: Valor + Retención + Descuento).
// A receipt's or payment voucher's read: its header, the number of the
// accounts tables and each of its lines in one statement (a header without
// lines comes once, its line columns null), the document named by `clave`.
QString LecturaPago(bool recibo, const QString& clave = QStringLiteral("?")) {
    const QString tabla = recibo ? QStringLiteral("RecibosCaja") : QStringLiteral("Egresos");
    // A line that settles a debt is posted under the party of that debt, as the
    // debts lists count it against that party: the invoice's customer or the
    // purchase's supplier, the note's customer or supplier. The document's
    // party may have been changed after the line was taken.
    const QString parteDeuda =
        recibo ? QStringLiteral(
                     "CASE WHEN COALESCE(d.IdFactura, 0) <= 0 THEN NULL "
                     "WHEN d.SWNotaDébito = 1 AND d.SwNotaProveedor = 1 THEN (SELECT n.IdProveedor FROM NotasCrédito n "
                     "WHERE n.IdNota = d.IdFactura) "
                     "WHEN d.SWNotaDébito = 1 THEN (SELECT n.IdCliente FROM NotasDebito n WHERE n.IdNota = d.IdFactura) "
                     "ELSE (SELECT f.IdCliente FROM Facturas f WHERE f.IdFactura = d.IdFactura) END")
               : QStringLiteral(
                     "CASE WHEN COALESCE(d.IdFactura, 0) <= 0 THEN NULL "
                     "WHEN d.SWNotaDébito = 1 THEN (SELECT n.IdProveedor FROM NotasCrédito n WHERE n.IdNota = d.IdFactura) "
                     "WHEN d.SwNotaCredito = 1 THEN (SELECT n.IdCliente FROM NotasDebito n WHERE n.IdNota = d.IdFactura) "
                     "WHEN COALESCE(d.SWTipoPago, 0) = 0 AND COALESCE(d.IdPagoNómina, 0) = 0 THEN (SELECT k.IdProveedor "
                     "FROM Compras k WHERE k.IdCompra = d.IdFactura) END");
    // A receipt line may name the account its money went into (part of a
    // payment made by another means); the others take the header's.
    return QStringLiteral("SELECT h.IdEmpresa, h.%1, h.IdUsuario, h.CódigoPago, h.%2, h.FechaPago, h.IdCuenta, "
                          "h.SwAnulado, %8, d.Número, d.Valor, d.Retención, d.Descuento, d.PUC, d.%3, "
                          "d.Concepto, %4, %5 FROM %6 h LEFT JOIN %7 d ON d.IdPago = h.IdPago "
                          "WHERE h.IdPago = %9 ORDER BY d.Número")
        .arg(recibo ? QStringLiteral("IdCliente") : QStringLiteral("IdProveedor"),
             recibo ? QStringLiteral("CódigoRecibo") : QStringLiteral("CódigoEgreso"),
             recibo ? QStringLiteral("IdTercero") : QStringLiteral("IdProveedor"), parteDeuda,
             recibo ? QStringLiteral("d.IdCuenta") : QStringLiteral("NULL"), tabla,
             recibo ? QStringLiteral("Reciboscajadetalle") : QStringLiteral("EgresosDetalles"), SqlVersiónCuentas(), clave);
}

// `leída`, when given, is what LecturaPago read of it.
Asiento Pago(Conexión& c, long long id, bool recibo, std::optional<Registros> leída = std::nullopt) {
    Registros h = leída ? std::move(*leída) : c.Consultar(LecturaPago(recibo), {id});
    if (h.Fin())
        RechazarContable(QStringLiteral("No existe %1 con el número %2.")
                             .arg(recibo ? QStringLiteral("el recibo de caja") : QStringLiteral("el comprobante de egreso"))
                             .arg(id));
    Asiento a = Encabezar(h, recibo ? 3 : 4, id,
                          recibo ? TítuloAsiento(3) : QStringLiteral("Comprobante de egreso "));
    if (EContable(h.Campo(7)) == 1) {
        a.anulado = true;
        return a;
    }
    CuentasEmpresa empresa(c, a.idEmpresa, VersiónLeída(h.Campo(8)));
    plataforma::Decimal caja;
    const long long cuentaEncabezado = EContable(h.Campo(6));
    // The money of each account, in the order its lines came. The line's
    // columns follow the header's nine and its Número.
    std::vector<std::pair<long long, plataforma::Decimal>> porCuenta;
    struct Desde {
        const Registros& r;
        const Valor& Campo(int i) const { return r.Campo(10 + i); }
    } r{h};
    for (; !h.Fin() && !h.Campo(9).EsNulo(); h.MoverSiguiente()) {
        // A receipt settles exactly what its lines settle, as the invoice's
        // balance counts it (a balance may carry a fraction of a cent).
        const auto importe = [&](int i) { return recibo ? DContable(r.Campo(i)) : R2(DContable(r.Campo(i))); };
        const plataforma::Decimal valor = importe(0), retención = importe(1), descuento = importe(2);
        const QString propia = CuentaVálida(TContable(r.Campo(3)));
        // The debt's party may be 0 (the cash-sales customer, whose invoices a
        // delivery settlement collects): a debt found names its party, whatever it is.
        const long long tercero = !r.Campo(6).EsNulo() && !r.Campo(6).EsVacío() ? EContable(r.Campo(6))
                                  : EContable(r.Campo(4)) > 0                  ? EContable(r.Campo(4))
                                                                               : a.idTercero;
        const QString cuenta =
            propia.isEmpty() ? empresa.Cuenta(recibo ? QStringLiteral("Clientes") : QStringLiteral("Proveedores")) : propia;
        if (recibo) {
            // A receipt line's Valor is the money received; it settles Valor +
            // Retención + Descuento of the customer's debt (as the invoice's
            // balance counts it).
            a.Acreditar(cuenta, valor + retención + descuento, tercero);
            if (retención != plataforma::Decimal()) a.Debitar(empresa.Cuenta(QStringLiteral("RetenciónAFavor")), retención, tercero);
            if (descuento != plataforma::Decimal()) a.Debitar(empresa.Cuenta(QStringLiteral("DescuentosConcedidos")), descuento, tercero);
            const long long cuentaLínea =
                r.Campo(7).EsNulo() || EContable(r.Campo(7)) <= 0 ? cuentaEncabezado : EContable(r.Campo(7));
            auto it = std::find_if(porCuenta.begin(), porCuenta.end(),
                                   [&](const auto& p) { return p.first == cuentaLínea; });
            if (it == porCuenta.end()) porCuenta.push_back({cuentaLínea, valor});
            else it->second += valor;
            continue;
        } else {
            a.Debitar(cuenta, valor, tercero);
            if (retención != plataforma::Decimal()) a.Acreditar(empresa.Cuenta(QStringLiteral("RetenciónPorPagar")), retención, tercero);
            if (descuento != plataforma::Decimal()) a.Acreditar(empresa.Cuenta(QStringLiteral("DescuentosObtenidos")), descuento, tercero);
        }
        caja += valor - retención - descuento;
    }
    if (recibo) {
        if (porCuenta.empty()) porCuenta.push_back({cuentaEncabezado, plataforma::Decimal()});
        for (const auto& [cuenta, valor] : porCuenta) a.Debitar(empresa.CuentaCaja(cuenta), valor, a.idTercero);
    } else {
        a.Acreditar(empresa.CuentaCaja(cuentaEncabezado), caja, a.idTercero);
    }
    return a;
}

// Supplier credit note (7) and customer note (8): a purchase or a sale turned
// back, each line with the taxes its document charged (ImportesLíneaNota). The withholdings are the note's rows of RetencionesDocumentos when it
// has any (each on its concept's account), else the header's two values; the
// discount after the taxes (Descuento) lowers what the party is owed, against
// the discounts account the purchase or the sale used.
Asiento Nota(Conexión& c, long long id, bool deCliente) {
    const QString tabla = deCliente ? QStringLiteral("NotasDebito") : QStringLiteral("NotasCrédito");
    Registros h = Documento(c,
                            QStringLiteral("SELECT IdEmpresa, %1, IdUsuario, Numeración, CódigoNota, Fecha, FacturarIva, "
                                           "ValorRetención, IvaRetención, %2, SwAnulado, Descuento FROM %3 WHERE IdNota = ?")
                                .arg(deCliente ? QStringLiteral("IdCliente") : QStringLiteral("IdProveedor"),
                                     deCliente ? QStringLiteral("PUC_credito") : QStringLiteral("PUC_Debito"), tabla),
                            id, deCliente ? QStringLiteral("la nota de cliente") : QStringLiteral("la nota de proveedor"));
    Asiento a = Encabezar(h, deCliente ? 8 : 7, id,
                          deCliente ? QStringLiteral("Nota de cliente ") : QStringLiteral("Nota de proveedor "));
    if (EContable(h.Campo(10)) == 1) {
        a.anulado = true;
        return a;
    }
    CuentasEmpresa empresa(c, a.idEmpresa);
    CuentasProductos productos(c, empresa);
    const bool conIva = EContable(h.Campo(6)) == 1;
    plataforma::Decimal total;
    const ClaseNota clase = deCliente ? ClaseNota::Cliente : ClaseNota::Proveedor;
    for (Registros r = c.Consultar(QStringLiteral("SELECT IdProducto, Cantidad, PrecioUnidad, Descuento, IvaPorcentaje, PUC, "
                                                  "ValorDescuento, ICO_Porcentaje, PorcentajeImpuestoVariable FROM %1 WHERE IdNota = ? "
                                                  "ORDER BY Número")
                                       .arg(deCliente ? QStringLiteral("NotasDebitoDetalles")
                                                      : QStringLiteral("NotasCréditoDetalles")),
                                   {id});
         !r.Fin(); r.MoverSiguiente()) {
        const ImportesNota l = ImportesLíneaNota(clase, plataforma::DecimalFino::DesdeValor(r.Campo(2)), DContable(r.Campo(1)),
                                                 DContable(r.Campo(3)),
                                                 DContable(r.Campo(6)), DContable(r.Campo(4)), DContable(r.Campo(7)),
                                                 DContable(r.Campo(8)), conIva);
        const long long producto = EContable(r.Campo(0));
        const QString cuenta = CuentaVálida(TContable(r.Campo(5)));
        if (deCliente) {
            // The consumption tax the invoice credited is taken back from it.
            a.Debitar(cuenta.isEmpty() ? productos.Devoluciones(producto) : cuenta, l.base, a.idTercero);
            a.Debitar(productos.IvaDevoluciones(producto), l.impuesto, a.idTercero);
            if (l.consumo != plataforma::Decimal())
                a.Debitar(empresa.Cuenta(QStringLiteral("ImpuestoConsumo")), l.consumo, a.idTercero);
        } else {
            // The purchase added its healthy-food and consumption taxes to the
            // cost it debited: the note credits them back to the account of
            // the line's base.
            a.Acreditar(cuenta.isEmpty() ? productos.Compras(producto) : cuenta, l.base + l.saludable + l.consumo,
                        a.idTercero);
            a.Acreditar(productos.IvaCompras(producto), l.impuesto, a.idTercero);
        }
        total += l.base + l.impuesto + l.saludable + l.consumo;
    }
    // The withholdings, each on its account.
    std::vector<std::pair<QString, plataforma::Decimal>> retenciones;
    Registros r = c.Consultar(QStringLiteral("SELECT d.IdConcepto, d.ValorRetencion, f.IdPuc FROM RetencionesDocumentos d "
                                             "LEFT JOIN Retenciones_FE f ON f.IdRetencion = d.IdConcepto "
                                             "WHERE d.%1 = ? ORDER BY d.Id")
                                  .arg(deCliente ? QStringLiteral("IdNotaC") : QStringLiteral("IdNotaP")),
                              {id});
    const bool porConcepto = !r.Fin();
    const QString retenciónEmpresa = deCliente ? QStringLiteral("RetenciónAFavor") : QStringLiteral("RetenciónPorPagar");
    const QString reteIvaEmpresa = deCliente ? QStringLiteral("ReteIvaAFavor") : QStringLiteral("ReteIvaPorPagar");
    for (; !r.Fin(); r.MoverSiguiente()) {
        const QString propia = CuentaVálida(TContable(r.Campo(2)));
        retenciones.emplace_back(
            propia.isEmpty() ? empresa.Cuenta(EContable(r.Campo(0)) == 9 ? reteIvaEmpresa : retenciónEmpresa) : propia, R2(DContable(r.Campo(1))));
    }
    if (!porConcepto) {
        retenciones.emplace_back(empresa.Cuenta(retenciónEmpresa), R2(DContable(h.Campo(7))));
        retenciones.emplace_back(empresa.Cuenta(reteIvaEmpresa), R2(DContable(h.Campo(8))));
    }
    const plataforma::Decimal descuento = R2(DContable(h.Campo(11)));
    plataforma::Decimal porPagar = total - descuento;
    for (const auto& [cuenta, valor] : retenciones) {
        if (valor == plataforma::Decimal()) continue;
        if (deCliente) a.Acreditar(cuenta, valor, a.idTercero);
        else a.Debitar(cuenta, valor, a.idTercero);
        porPagar -= valor;
    }
    const QString propia = CuentaVálida(TContable(h.Campo(9)));
    if (deCliente) {
        if (descuento != plataforma::Decimal()) a.Acreditar(empresa.Cuenta(QStringLiteral("DescuentosConcedidos")), descuento, a.idTercero);
        a.Acreditar(propia.isEmpty() ? empresa.Cuenta(QStringLiteral("Clientes")) : propia, porPagar, a.idTercero);
    } else {
        if (descuento != plataforma::Decimal()) a.Debitar(empresa.Cuenta(QStringLiteral("DescuentosObtenidos")), descuento, a.idTercero);
        a.Debitar(propia.isEmpty() ? empresa.Cuenta(QStringLiteral("Proveedores")) : propia, porPagar, a.idTercero);
    }
    return a;
}

// The header of a document of the payroll and treasury tables: the common
// columns first (IdEmpresa, IdUsuario, date, party, SwAnulado), then `campos`.
struct Cabecera {
    Asiento asiento;
    Registros fila;
    int primero = 5;  // index of the first of `campos`
    plataforma::Decimal Campo(int i) const { return R2(DContable(fila.Campo(primero + i))); }
};

Cabecera LeerCabecera(Conexión& c, int tipo, long long id, const QString& tabla, const QString& llave,
                      const QString& fecha, const QString& tercero, const QString& campos, const QString& documento) {
    Cabecera k;
    k.fila = Documento(c,
                       QStringLiteral("SELECT IdEmpresa, IdUsuario, %1, %2, SwAnulado, %3 FROM %4 WHERE %5 = ?")
                           .arg(fecha, tercero, campos, tabla, llave),
                       id, documento);
    Asiento& a = k.asiento;
    a.tipoDocumento = tipo;
    a.idRegistro = id;
    a.idEmpresa = EContable(k.fila.Campo(0));
    a.idUsuario = EContable(k.fila.Campo(1));
    a.fecha = k.fila.Campo(2).Fecha();
    a.idTercero = EContable(k.fila.Campo(3));
    a.códigoDocumento = QString::number(id);
    a.anulado = EContable(k.fila.Campo(4)) == 1;
    return k;
}

Asiento MovimientoCuentas(Conexión& c, long long id) {
    Cabecera k = LeerCabecera(c, 5, id, QStringLiteral("MovimientosEntreCuentas"), QStringLiteral("IdMovimiento"),
                              QStringLiteral("Fecha"), QStringLiteral("0"),
                              QStringLiteral("Valor, IdCuentaOrigen, IdCuentaDestino"),
                              QStringLiteral("el movimiento entre cuentas"));
    Asiento& a = k.asiento;
    a.observación = QStringLiteral("Movimiento entre cuentas ") + a.códigoDocumento;
    if (a.anulado) return a;
    CuentasEmpresa empresa(c, a.idEmpresa);
    a.Debitar(empresa.CuentaCaja(EContable(k.fila.Campo(7))), k.Campo(0));
    a.Acreditar(empresa.CuentaCaja(EContable(k.fila.Campo(6))), k.Campo(0));
    return a;
}

// Lines of a rule: the concept of the company's account and the column's
// position in the header's `campos`.
struct Regla {
    const char* concepto;
    int campo;
};

void Aplicar(Asiento& a, const Cabecera& k, const CuentasEmpresa& empresa, std::initializer_list<Regla> débitos,
             std::initializer_list<Regla> créditos, long long tercero) {
    for (const Regla& r : débitos) {
        const plataforma::Decimal v = k.Campo(r.campo);
        if (v != plataforma::Decimal()) a.Debitar(empresa.Cuenta(QString::fromUtf8(r.concepto)), v, tercero);
    }
    for (const Regla& r : créditos) {
        const plataforma::Decimal v = k.Campo(r.campo);
        if (v != plataforma::Decimal()) a.Acreditar(empresa.Cuenta(QString::fromUtf8(r.concepto)), v, tercero);
    }
}

Asiento PagoNómina(Conexión& c, long long id) {
    Cabecera k = LeerCabecera(c, 6, id, QStringLiteral("NóminaPagos"), QStringLiteral("IdNómina"), QStringLiteral("FechaPago"),
                              QStringLiteral("IdEmpleado"),
                              QStringLiteral("Sueldo, HorasExtras, AuxilioTransporte, OtrosDevengados, DeducciónSalud, "
                                             "DeducciónPensión, OtrasDeducciones, SalarioNeto"),
                              QStringLiteral("la nómina"));
    Asiento& a = k.asiento;
    a.observación = QStringLiteral("Nómina ") + a.códigoDocumento;
    if (a.anulado) return a;
    CuentasEmpresa empresa(c, a.idEmpresa);
    Aplicar(a, k, empresa, {{"Sueldos", 0}, {"HorasExtras", 1}, {"AuxilioTransporte", 2}, {"OtrosDevengados", 3}},
            {{"AportesSalud", 4}, {"AportesPensión", 5}, {"OtrasDeduccionesNómina", 6}, {"SalariosPorPagar", 7}},
            a.idTercero);
    return a;
}

Asiento AsientoSeguridadSocial(Conexión& c, long long id) {
    Cabecera k = LeerCabecera(c, 9, id, QStringLiteral("SeguridadSocial"), QStringLiteral("Id"), QStringLiteral("Fecha"),
                              QStringLiteral("0"),
                              QStringLiteral("Salud, Pensión, Riesgos, CajaCompensación, ICBF, SENA"),
                              QStringLiteral("la planilla de seguridad social"));
    Asiento& a = k.asiento;
    a.observación = QStringLiteral("Seguridad social ") + a.códigoDocumento;
    if (a.anulado) return a;
    CuentasEmpresa empresa(c, a.idEmpresa);
    Aplicar(a, k, empresa,
            {{"GastoSalud", 0}, {"GastoPensión", 1}, {"GastoRiesgos", 2}, {"GastoCajaCompensación", 3}, {"GastoICBF", 4},
             {"GastoSENA", 5}},
            {{"AportesSalud", 0}, {"AportesPensión", 1}, {"AportesRiesgos", 2}, {"Parafiscales", 3}, {"Parafiscales", 4},
             {"Parafiscales", 5}},
            0);
    return a;
}

Asiento AsientoProvisionesNómina(Conexión& c, long long id) {
    Cabecera k = LeerCabecera(c, 10, id, QStringLiteral("ProvisionesNómina"), QStringLiteral("Id"), QStringLiteral("Fecha"),
                              QStringLiteral("0"), QStringLiteral("Cesantías, InteresesCesantías, Prima, Vacaciones"),
                              QStringLiteral("la provisión de nómina"));
    Asiento& a = k.asiento;
    a.observación = QStringLiteral("Provisiones de nómina ") + a.códigoDocumento;
    if (a.anulado) return a;
    CuentasEmpresa empresa(c, a.idEmpresa);
    Aplicar(a, k, empresa,
            {{"GastoCesantías", 0}, {"GastoInteresesCesantías", 1}, {"GastoPrima", 2}, {"GastoVacaciones", 3}},
            {{"ProvisiónCesantías", 0}, {"ProvisiónIntereses", 1}, {"ProvisiónPrima", 2}, {"ProvisiónVacaciones", 3}}, 0);
    return a;
}

Asiento LiquidarContrato(Conexión& c, long long id) {
    Cabecera k = LeerCabecera(c, 11, id, QStringLiteral("LiquidacionesContratos"), QStringLiteral("Id"),
                              QStringLiteral("Fecha"), QStringLiteral("IdEmpleado"),
                              QStringLiteral("Cesantías, InteresesCesantías, Prima, Vacaciones, Indemnización, "
                                             "SalarioPendiente, Deducciones, NetoPagar"),
                              QStringLiteral("la liquidación de contrato"));
    Asiento& a = k.asiento;
    a.observación = QStringLiteral("Liquidación de contrato ") + a.códigoDocumento;
    if (a.anulado) return a;
    CuentasEmpresa empresa(c, a.idEmpresa);
    Aplicar(a, k, empresa,
            {{"ProvisiónCesantías", 0}, {"ProvisiónIntereses", 1}, {"ProvisiónPrima", 2}, {"ProvisiónVacaciones", 3},
             {"Indemnizaciones", 4}, {"Sueldos", 5}},
            {{"OtrasDeduccionesNómina", 6}, {"SalariosPorPagar", 7}}, a.idTercero);
    return a;
}

Asiento AsientoGastosVarios(Conexión& c, long long id) {
    Cabecera k = LeerCabecera(c, 13, id, QStringLiteral("GastosVarios"), QStringLiteral("IdGasto"), QStringLiteral("Fecha"),
                              QStringLiteral("IdProveedor"), QStringLiteral("IdCuenta, CódigoGasto"),
                              QStringLiteral("el gasto"));
    Asiento& a = k.asiento;
    if (!TContable(k.fila.Campo(6)).isEmpty()) a.códigoDocumento = TContable(k.fila.Campo(6));
    a.observación = QStringLiteral("Gastos varios ") + a.códigoDocumento;
    if (a.anulado) return a;
    CuentasEmpresa empresa(c, a.idEmpresa);
    plataforma::Decimal total;
    Registros r = c.Consultar(QStringLiteral("SELECT IdPuc, Valor, ValorIva, ValorRetención FROM GastosVariosDetalles "
                                             "WHERE IdGasto = ? ORDER BY Número"),
                              {id});
    for (; !r.Fin(); r.MoverSiguiente()) {
        const plataforma::Decimal valor = R2(DContable(r.Campo(1))), iva = R2(DContable(r.Campo(2))), retención = R2(DContable(r.Campo(3)));
        if (valor != plataforma::Decimal() && CuentaVálida(TContable(r.Campo(0))).isEmpty())
            RechazarContable(QStringLiteral("El gasto %1 tiene una línea sin cuenta contable.").arg(id));
        a.Debitar(CuentaVálida(TContable(r.Campo(0))), valor, a.idTercero);
        if (iva != plataforma::Decimal()) a.Debitar(empresa.Cuenta(QStringLiteral("IvaDescontable")), iva, a.idTercero);
        if (retención != plataforma::Decimal()) a.Acreditar(empresa.Cuenta(QStringLiteral("RetenciónPorPagar")), retención, a.idTercero);
        total += valor + iva - retención;
    }
    const long long cuentaPago = EContable(k.fila.Campo(5));
    a.Acreditar(cuentaPago > 0 ? empresa.CuentaCaja(cuentaPago) : empresa.Cuenta(QStringLiteral("GastosPorPagar")), total,
                a.idTercero);
    return a;
}

// An account adjustment is posted under the type its caller names (14 or 15);
// without one, under the adjustment's own TipoDocumento. Both types live in one
// table, so an entry of the other type for the same id is a stale one and goes.
Asiento AjusteCuentas(Conexión& c, long long id, long long tipoPedido) {
    Cabecera k = LeerCabecera(c, 14, id, QStringLiteral("AjustesCuentas"), QStringLiteral("IdAjuste"), QStringLiteral("Fecha"),
                              QStringLiteral("0"), QStringLiteral("TipoDocumento, CódigoAjuste, Observación"),
                              QStringLiteral("el ajuste de cuentas"));
    Asiento& a = k.asiento;
    const long long tipo = tipoPedido == 14 || tipoPedido == 15 ? tipoPedido : EContable(k.fila.Campo(5));
    a.tipoDocumento = tipo == 15 ? 15 : 14;
    BorrarAsientos(c, a.tipoDocumento == 15 ? 14 : 15, id);
    if (!TContable(k.fila.Campo(6)).isEmpty()) a.códigoDocumento = TContable(k.fila.Campo(6));
    a.observación = TContable(k.fila.Campo(7)).isEmpty() ? QStringLiteral("Ajuste de cuentas ") + a.códigoDocumento
                                                 : TContable(k.fila.Campo(7));
    if (a.anulado) return a;
    Registros r = c.Consultar(QStringLiteral("SELECT IdPuc, IdContacto, Referencia, Débito, Crédito FROM AjustesCuentasDetalles "
                                             "WHERE IdAjuste = ? ORDER BY Número"),
                              {id});
    for (; !r.Fin(); r.MoverSiguiente()) {
        const QString cuenta = CuentaVálida(TContable(r.Campo(0)));
        const plataforma::Decimal débito = R2(DContable(r.Campo(3))), crédito = R2(DContable(r.Campo(4)));
        if (cuenta.isEmpty() && (débito != plataforma::Decimal() || crédito != plataforma::Decimal()))
            RechazarContable(QStringLiteral("El ajuste %1 tiene una línea sin cuenta contable.").arg(id));
        a.Debitar(cuenta, débito, EContable(r.Campo(1)), TContable(r.Campo(2)));
        a.Acreditar(cuenta, crédito, EContable(r.Campo(1)), TContable(r.Campo(2)));
    }
    return a;
}

Asiento Importación(Conexión& c, long long id) {
    Cabecera k = LeerCabecera(c, 18, id, QStringLiteral("Importaciones"), QStringLiteral("IdImportación"),
                              QStringLiteral("Fecha"), QStringLiteral("IdProveedor"),
                              QStringLiteral("ValorMercancía, Aranceles, Fletes, OtrosGastos, IvaImportación, IdCuenta, "
                                             "CódigoImportación"),
                              QStringLiteral("la importación"));
    Asiento& a = k.asiento;
    if (!TContable(k.fila.Campo(11)).isEmpty()) a.códigoDocumento = TContable(k.fila.Campo(11));
    a.observación = QStringLiteral("Importación ") + a.códigoDocumento;
    if (a.anulado) return a;
    CuentasEmpresa empresa(c, a.idEmpresa);
    const plataforma::Decimal mercancía = k.Campo(0), gastos = k.Campo(1) + k.Campo(2) + k.Campo(3), iva = k.Campo(4);
    a.Debitar(empresa.Cuenta(QStringLiteral("Inventario")), mercancía + gastos);
    if (iva != plataforma::Decimal()) a.Debitar(empresa.Cuenta(QStringLiteral("IvaDescontable")), iva);
    a.Acreditar(empresa.Cuenta(QStringLiteral("ProveedoresExterior")), mercancía, a.idTercero);
    if (gastos + iva != plataforma::Decimal()) a.Acreditar(empresa.CuentaCaja(EContable(k.fila.Campo(10))), gastos + iva);
    return a;
}

Asiento SalidaInventario(Conexión& c, long long id) {
    Cabecera k = LeerCabecera(c, 19, id, QStringLiteral("ProductosOtrasSalidas"), QStringLiteral("IdSalida"),
                              QStringLiteral("Fecha"), QStringLiteral("IdClienteProveedor"),
                              QStringLiteral("IdProducto, Cantidad, PrecioCompra, SWPerdidas"),
                              QStringLiteral("la salida de inventario"));
    Asiento& a = k.asiento;
    a.observación = QStringLiteral("Salida de inventario ") + a.códigoDocumento;
    if (a.anulado) return a;
    CuentasEmpresa empresa(c, a.idEmpresa);
    CuentasProductos productos(c, empresa);
    const long long producto = EContable(k.fila.Campo(5));
    plataforma::Decimal costoUnidad = DContable(k.fila.Campo(7));
    if (costoUnidad == plataforma::Decimal()) costoUnidad = productos.PrecioCosto(producto);
    const plataforma::Decimal costo = R2(DContable(k.fila.Campo(6)) * costoUnidad);
    const bool pérdida = EContable(k.fila.Campo(8)) == 1;
    a.Debitar(empresa.Cuenta(pérdida ? QStringLiteral("PérdidasInventario") : QStringLiteral("ConsumoInventario")), costo);
    a.Acreditar(productos.Inventario(producto), costo);
    return a;
}

using Armador = std::function<Asiento(Conexión&, long long)>;

using ArmadorConParámetros = std::function<Asiento(Conexión&, long long, const Parámetros&)>;

// Registers a posting procedure; its name also heads its messages. Parameters
// after the document id are optional and reach the builder as they came.
void Registrar(const QString& documento, ArmadorConParámetros armar, const QStringList& otros = {}) {
    plataforma::RegistrarProcedimiento(documento, QStringList{QStringLiteral("Id")} + otros,
                                       [documento, armar](Conexión& c, const Parámetros& p) {
                                           const long long registro = IdDocumento(p, documento);
                                           const Asiento a = armar(c, registro, p);
                                           ResultadoProcedimiento r;
                                           const long long id = EscribirAsiento(c, a);
                                           // A document in the books is no draft: it is listed as it is posted.
                                           for (const ProcedimientoContable& k : ProcedimientosContables())
                                               if (documento == QLatin1String(k.procedimiento))
                                                   MarcarGrabado(c, QString::fromUtf8(k.tabla), QString::fromUtf8(k.llave),
                                                                 registro);
                                           r.afectadas = static_cast<long long>(a.anulado ? 0 : a.líneas.size());
                                           r.salidas.push_back({QStringLiteral("IdAsiento"), Valor(id)});
                                           return r;
                                       });
}

void Registrar(const QString& documento, Armador armar) {
    Registrar(documento, [armar](Conexión& c, long long id, const Parámetros&) { return armar(c, id); });
}

}  // namespace

const std::vector<ProcedimientoContable>& ProcedimientosContables() {
    static const std::vector<ProcedimientoContable> tabla = {
        {1, "ActualizarFactura", "Facturas", "IdFactura"},
        {2, "ActualizarCompra", "Compras", "IdCompra"},
        {3, "ActualizarReciboCaja", "RecibosCaja", "IdPago"},
        {4, "ActualizarEgreso", "Egresos", "IdPago"},
        {5, "MovimientoEntreCuentas", "MovimientosEntreCuentas", "IdMovimiento"},
        {6, "PagoNómina_PA", "NóminaPagos", "IdNómina"},
        {7, "NotaProveedor_PA", "NotasCrédito", "IdNota"},
        {8, "NotaCliente_PA", "NotasDebito", "IdNota"},
        {9, "SeguridadSocial_PA", "SeguridadSocial", "Id"},
        {10, "ProvisionesNómina_PA", "ProvisionesNómina", "Id"},
        {11, "LiquidarContratos_PA", "LiquidacionesContratos", "Id"},
        {13, "ActualizarGastosVarios", "GastosVarios", "IdGasto"},
        {14, "AjustarCuentas", "AjustesCuentas", "IdAjuste"},
        {15, "AjustarCuentas", "AjustesCuentas", "IdAjuste"},
        {18, "ActualizarImportaciones", "Importaciones", "IdImportación"},
        {19, "SalidaInventarios", "ProductosOtrasSalidas", "IdSalida"},
    };
    return tabla;
}

const ProcedimientoContable* ProcedimientoContableDeTipo(int tipoDocumento) {
    for (const ProcedimientoContable& p : ProcedimientosContables())
        if (p.tipoDocumento == tipoDocumento) return &p;
    return nullptr;
}

QString ProcedimientoDeTipo(int tipoDocumento) {
    const ProcedimientoContable* p = ProcedimientoContableDeTipo(tipoDocumento);
    return p ? QString::fromUtf8(p->procedimiento) : QString();
}

void AnularDocumentoContable(Conexión& c, int tipoDocumento, long long idRegistro) {
    const ProcedimientoContable* p = ProcedimientoContableDeTipo(tipoDocumento);
    if (!p) RechazarContable(QStringLiteral("El tipo de documento %1 no se contabiliza.").arg(tipoDocumento));
    const QString tabla = QString::fromUtf8(p->tabla), llave = QString::fromUtf8(p->llave);
    const QString marca = tipoDocumento == 1 ? QStringLiteral("IdEstado = 2") : QStringLiteral("SwAnulado = 1");
    plataforma::EnTransacción(c, [&] {
        if (c.Ejecutar(QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?").arg(tabla, marca, llave), {idRegistro}) == 0)
            RechazarContable(QStringLiteral("No existe el documento %1 de tipo %2.").arg(idRegistro).arg(tipoDocumento));
        plataforma::Parámetros parámetros{{QStringLiteral("Id"), Valor(idRegistro)}};
        if (p->tipoDocumento == 14 || p->tipoDocumento == 15)
            parámetros.push_back({QStringLiteral("TipoDocumento"), Valor(tipoDocumento)});
        c.LlamarProcedimiento(QString::fromUtf8(p->procedimiento), parámetros);
    });
}

QString TítuloAsiento(int tipoDocumento) {
    switch (tipoDocumento) {
    case 1: return QStringLiteral("Factura de venta ");
    case 3: return QStringLiteral("Recibo de caja ");
    default: return QString();
    }
}

plataforma::Sentencia LecturaPuntoVenta(int tipoDocumento, std::optional<long long> idRegistro) {
    if (tipoDocumento != 1 && tipoDocumento != 3)
        RechazarContable(QStringLiteral("El punto de venta no contabiliza documentos de tipo %1.").arg(tipoDocumento));
    if (tipoDocumento == 1) return {LecturaFactura(), {idRegistro.value_or(0)}, {}};
    if (idRegistro) return {LecturaPago(true), {*idRegistro}, {}};
    // The sequence's value taken once, as a sub-query's, so that the key's
    // index finds the receipt: a call in the condition itself is made for
    // every row of the table.
    return {LecturaPago(true, QStringLiteral("(SELECT currval(pg_get_serial_sequence('RecibosCaja', 'idpago')))")), {}, {}};
}

Asiento AsientoPuntoVenta(Conexión& c, int tipoDocumento, long long idRegistro, Registros leída, const QDate& fecha) {
    if (tipoDocumento != 1 && tipoDocumento != 3)
        RechazarContable(QStringLiteral("El punto de venta no contabiliza documentos de tipo %1.").arg(tipoDocumento));
    Asiento a = tipoDocumento == 1 ? Factura(c, idRegistro, false, std::move(leída)) : Pago(c, idRegistro, true, std::move(leída));
    if (fecha.isValid()) a.fecha = fecha;
    // A document worth nothing (an account emptied) has no entry.
    if (!a.anulado && a.Débitos() == plataforma::Decimal() && a.Créditos() == plataforma::Decimal()) a.anulado = true;
    return a;
}

long long ContabilizarPuntoVenta(Conexión& c, int tipoDocumento, long long idRegistro, const QDate& fecha) {
    const plataforma::Sentencia lectura = LecturaPuntoVenta(tipoDocumento, idRegistro);
    return EscribirAsiento(c, AsientoPuntoVenta(c, tipoDocumento, idRegistro, c.Consultar(lectura.sql, lectura.valores), fecha));
}

void RegistrarProcedimientosContables() {
    Registrar(QStringLiteral("ActualizarFactura"), [](Conexión& c, long long id) { return Factura(c, id); });
    Registrar(QStringLiteral("ActualizarCompra"), &Compra);
    Registrar(QStringLiteral("ActualizarReciboCaja"), [](Conexión& c, long long id) { return Pago(c, id, true); });
    Registrar(QStringLiteral("ActualizarEgreso"), [](Conexión& c, long long id) { return Pago(c, id, false); });
    Registrar(QStringLiteral("MovimientoEntreCuentas"), &MovimientoCuentas);
    Registrar(QStringLiteral("PagoNómina_PA"), &PagoNómina);
    Registrar(QStringLiteral("NotaProveedor_PA"), [](Conexión& c, long long id) { return Nota(c, id, false); });
    Registrar(QStringLiteral("NotaCliente_PA"), [](Conexión& c, long long id) { return Nota(c, id, true); });
    Registrar(QStringLiteral("SeguridadSocial_PA"), &AsientoSeguridadSocial);
    Registrar(QStringLiteral("ProvisionesNómina_PA"), &AsientoProvisionesNómina);
    Registrar(QStringLiteral("LiquidarContratos_PA"), &LiquidarContrato);
    Registrar(QStringLiteral("ActualizarGastosVarios"), &AsientoGastosVarios);
    Registrar(
        QStringLiteral("AjustarCuentas"),
        [](Conexión& c, long long id, const Parámetros& p) {
            const Valor tipo = plataforma::ValorParámetro(p, QStringLiteral("TipoDocumento"));
            return AjusteCuentas(c, id, tipo.EsNulo() || tipo.EsVacío() ? 0 : TContable(tipo).toLongLong());
        },
        {QStringLiteral("TipoDocumento")});
    Registrar(QStringLiteral("ActualizarImportaciones"), &Importación);
    Registrar(QStringLiteral("SalidaInventarios"), &SalidaInventario);
}

plataforma::Decimal RetenciónVenta(bool aplica, plataforma::Decimal subTotal, plataforma::Decimal base,
                                   plataforma::DecimalFino tasa) {
    return aplica && subTotal > base ? tasa.Aplicar(subTotal, 2) : plataforma::Decimal();
}

namespace {
// A sales line's amounts from its gross.
ImportesVenta ImportesVentaDeBruto(plataforma::Decimal bruto, plataforma::Decimal tasaDescuento,
                                   plataforma::Decimal valorDescuento, plataforma::Decimal iva, plataforma::Decimal consumo,
                                   bool conImpuestos);
}  // namespace

ImportesVenta ImportesLíneaVenta(plataforma::DecimalFino precio, plataforma::Decimal cantidad,
                                 plataforma::Decimal tasaDescuento, plataforma::Decimal valorDescuento, plataforma::Decimal iva,
                                 plataforma::Decimal consumo, bool conImpuestos) {
    return ImportesVentaDeBruto(precio.Aplicar(cantidad, 2), tasaDescuento, valorDescuento, iva, consumo, conImpuestos);
}

ImportesVenta ImportesLíneaVenta(plataforma::Decimal precio, plataforma::Decimal cantidad, plataforma::Decimal tasaDescuento,
                                 plataforma::Decimal valorDescuento, plataforma::Decimal iva, plataforma::Decimal consumo,
                                 bool conImpuestos) {
    return ImportesVentaDeBruto(R2(precio * cantidad), tasaDescuento, valorDescuento, iva, consumo, conImpuestos);
}

namespace {
ImportesVenta ImportesVentaDeBruto(plataforma::Decimal bruto, plataforma::Decimal tasaDescuento,
                                   plataforma::Decimal valorDescuento, plataforma::Decimal iva, plataforma::Decimal consumo,
                                   bool conImpuestos) {
    ImportesVenta l;
    l.bruto = bruto;
    l.descuento = R2(l.bruto * tasaDescuento) + R2(valorDescuento);
    l.base = l.bruto - l.descuento;
    if (!conImpuestos) return l;
    if (consumo > plataforma::Decimal()) l.consumo = R2(l.base * consumo);
    else l.iva = R2(l.base * iva);
    return l;
}
}  // namespace

ImportesNota ImportesLíneaNota(ClaseNota clase, plataforma::DecimalFino precio, plataforma::Decimal cantidad,
                               plataforma::Decimal tasaDescuento, plataforma::Decimal valorDescuento, plataforma::Decimal iva,
                               plataforma::Decimal consumo, plataforma::Decimal saludable, bool conIva) {
    ImportesNota l;
    // Either note's price keeps eight places (a price with its tax taken out):
    // the gross is price × quantity computed exactly, to the cent, as the
    // note's worth in SQL takes it.
    l.bruto = precio.Aplicar(cantidad, 2);
    l.descuento = R2(l.bruto * tasaDescuento) + R2(valorDescuento);
    l.base = l.bruto - l.descuento;
    if (clase == ClaseNota::Cliente) {
        const ImportesVenta v = ImportesLíneaVenta(precio, cantidad, tasaDescuento, valorDescuento, iva, consumo, conIva);
        l.impuesto = v.iva;
        l.consumo = v.consumo;
        return l;
    }
    l.impuesto = conIva ? R2(l.base * iva) : plataforma::Decimal();
    l.consumo = R2(l.base * consumo);
    l.saludable = R2(l.base * saludable);
    return l;
}

}  // namespace basedatos
