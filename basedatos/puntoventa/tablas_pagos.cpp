#include "basedatos/puntoventa/tablas_pagos.h"

#include "basedatos/documentos/asientos.h"
#include "basedatos/documentos/valor_grabado.h"
#include "basedatos/tesoreria/grabados_proveedores.h"
#include "basedatos/tesoreria/valor_notas.h"

#include <QSet>
#include <map>
#include <memory>

namespace basedatos {

namespace {

using namespace tipos;

// The accounts money goes into: Efectivo 1 marks a cash drawer; the others are
// the other payment forms (transfer, card, courtesy, vouchers, banks). The
// receipts of a payment carry the account in RecibosCaja.IdCuenta.
Tabla TablaCuentas() {
    return {QStringLiteral("TablaCuentas"),
            {
                {"IdCuenta", Clave},
                {"NombreCuenta", Texto},
                {"CuentaCaja", Texto},   // the account of the chart it posts to
                {"Efectivo", Sw},        // 1: cash
                {"SWFormaPago", Sw},     // 0 cash, 1 other means, 2 vouchers
                {"IdEmpresa", Entero},
            }};
}

// The amounts of one invoice line (d, with its invoice f), each to the cent as
// the posting takes them (contabilizacion.h, ImportesLíneaVenta): gross (price
// × quantity), discount (gross × the line's fraction, plus a discount amount
// given to the line), base, and the line's consumption tax or VAT when the
// invoice charges taxes (a line with a consumption-tax rate bears no VAT).
// Every reader of what an invoice is worth computes from these expressions: the
// line view, the invoice view and the header totals kept by the triggers.
const QString kBruto = QStringLiteral("ROUND(d.PrecioUnidad * d.Cantidad, 2)");
const QString kValorDescuento = QStringLiteral("(ROUND(ROUND(d.PrecioUnidad * d.Cantidad, 2) * d.Descuento, 2) + "
                                               "ROUND(COALESCE(d.ValorDescuento, 0), 2))");
const QString kBase = QStringLiteral("(ROUND(d.PrecioUnidad * d.Cantidad, 2) - ROUND(ROUND(d.PrecioUnidad * d.Cantidad, 2) * "
                                     "d.Descuento, 2) - ROUND(COALESCE(d.ValorDescuento, 0), 2))");
const QString kValorICO = QStringLiteral("CASE WHEN f.AplicarIva = 1 AND d.ICO_Porcentaje > 0 THEN ROUND(") + kBase +
                          QStringLiteral(" * d.ICO_Porcentaje, 2) ELSE 0 END");
const QString kValorIva = QStringLiteral("CASE WHEN f.AplicarIva = 1 AND NOT d.ICO_Porcentaje > 0 THEN ROUND(") + kBase +
                          QStringLiteral(" * d.IvaPorcentaje, 2) ELSE 0 END");

const QString kLíneas = QStringLiteral(
    "SELECT d.Número, d.IdFactura, d.IdProducto, COALESCE(p.NombreProducto, '') AS ProductoNombre, d.Cantidad, "
    "d.CantAjuste, d.PrecioUnidad, d.IvaPorcentaje, d.Descuento, ") +
    kBruto + QStringLiteral(" AS Bruto, ") + kValorDescuento + QStringLiteral(" AS ValorDescuento, ") + kBase +
    QStringLiteral(" AS Base, ") + kValorICO + QStringLiteral(" AS ValorICO, ") + kValorIva +
    QStringLiteral(" AS ValorIva FROM FacturasDetalles d JOIN Facturas f ON f.IdFactura = d.IdFactura "
                   "LEFT JOIN Productos p ON p.IdProducto = d.IdProducto");


// What the receipt lines `alias` give to `agregado` (an aggregate that is never
// NULL), each receipt as its last save left it: the lines of a receipt no
// opening edits, and the saved lines (RecibosDetalleGrabado) of one under edit.
// `desde` joins the receipt `r` and anything else to the line; `condición`
// picks the lines. Each part walks the same indexes the lines' own would.
QString RecibosGrabados(const QString& agregado, const QString& alias, const QString& desde, const QString& condición) {
    return QStringLiteral("((SELECT %1 FROM Reciboscajadetalle %2 %3 WHERE %4 AND %5) + "
                          "(SELECT %1 FROM RecibosDetalleGrabado %2 %3 WHERE %4))")
        .arg(agregado, alias, desde, condición, SinValorGrabado(QStringLiteral("RecibosCaja"), alias + QStringLiteral(".IdPago")));
}

// A SELECT of receipt lines `d` (its table %1, its WHERE last) as two
// branches of a UNION ALL: the lines of the receipts no opening edits, and the
// saved lines of those under edit.
QString RamasRecibos(const QString& plantilla) {
    return QString(plantilla).arg(QStringLiteral("Reciboscajadetalle")) + QStringLiteral(" AND ") +
           SinValorGrabado(QStringLiteral("RecibosCaja"), QStringLiteral("d.IdPago")) + QStringLiteral(" UNION ALL ") +
           QString(plantilla).arg(QStringLiteral("RecibosDetalleGrabado"));
}

// What a receipt line `d` is joined to by the cash day's readers: its receipt
// `r`, the account `k` its money went into, and the invoice `f` it pays (any
// line, or only one paying an invoice).
const QString kReciboDeLínea = QStringLiteral("JOIN RecibosCaja r ON r.IdPago = d.IdPago");
const QString kCuentaDeLínea =
    QStringLiteral(" LEFT JOIN TablaCuentas k ON k.IdCuenta = COALESCE(NULLIF(d.IdCuenta, 0), r.IdCuenta)");
const QString kFacturaDeLínea = QStringLiteral(" LEFT JOIN Facturas f ON f.IdFactura = d.IdFactura AND d.SWNotaDébito = 0");
const QString kFacturaDeLíneaPagada = QStringLiteral(" JOIN Facturas f ON f.IdFactura = d.IdFactura");

// A sum over the lines of the invoice f, and over what the receipts that are
// not void settled of it. Correlated to f, so that a reader of one invoice
// (WHERE IdFactura = ?) walks only its own lines and receipt lines by their
// IdFactura index, at the same cost with 40 lines in the database as with
// 400,000.
QString SumaLíneas(const QString& e) {
    return QStringLiteral("(SELECT COALESCE(SUM(%1), 0) FROM FacturasDetalles d WHERE d.IdFactura = f.IdFactura)").arg(e);
}
QString SumaRecibos(const QString& e) {
    return RecibosGrabados(QStringLiteral("COALESCE(SUM(%1), 0)").arg(e), QStringLiteral("rd"),
                           QStringLiteral("JOIN RecibosCaja r ON r.IdPago = rd.IdPago"),
                           QStringLiteral("rd.IdFactura = f.IdFactura AND r.SwAnulado = 0 AND COALESCE(r.SwBorrador, 0) = 0 "
                                          "AND rd.SWNotaDébito = 0"));
}

// What a sales invoice is worth, defined once for every reader in SQL (the
// invoice view, the header totals, the receivables, the debts lists): the
// withholdings it shows and the customer notes that correct it. `f` names the
// invoice row, `sub` its sub-total (the lines' bases).
//
// The withholdings are its RetencionesDocumentos rows when it has any (the
// electronic invoice); else the single withholding, sub-total × rate strictly
// above its base, plus the VAT withholding typed in the header. Each to the
// cent, as the posting takes it.
QString RetencionesFacturaSql(const QString& f, const QString& sub) {
    return QStringLiteral("(CASE WHEN EXISTS (SELECT 1 FROM RetencionesDocumentos x WHERE x.IdFactura = %1.IdFactura) "
                          "THEN (SELECT COALESCE(SUM(ROUND(x.ValorRetencion, 2)), 0) FROM RetencionesDocumentos x WHERE "
                          "x.IdFactura = %1.IdFactura) ELSE (CASE WHEN COALESCE(%1.AplicarRetención, 0) = 1 AND %2 > "
                          "COALESCE(%1.BaseRetención, 0) THEN ROUND(%2 * COALESCE(%1.Retención, 0), 2) ELSE 0 END) + "
                          "ROUND(COALESCE(%1.IvaRetención, 0), 2) END)")
        .arg(f, sub);
}

// The header's discounts and tip of the invoice row `f`, to the cent.
QString GlobalFacturaSql(const QString& f) { return QStringLiteral("ROUND(COALESCE(%1.DescuentoGlobal, 0), 2)").arg(f); }
QString DescuentoFacturaSql(const QString& f) { return QStringLiteral("ROUND(COALESCE(%1.Descuento, 0), 2)").arg(f); }
QString PropinaFacturaSql(const QString& f) { return QStringLiteral("ROUND(COALESCE(%1.ValorPropina, 0), 2)").arg(f); }

// A customer note's amounts (alias `n`), by the one definition of a note's
// worth (valor_notas.h): what its posting credits the customer.
QString BaseNotaClienteSql(const QString& n) { return BaseNotaSql(ClaseNota::Cliente, n); }
QString IvaNotaClienteSql(const QString& n) { return IvaNotaSql(ClaseNota::Cliente, n); }
QString IcoNotaClienteSql(const QString& n) { return IcoNotaSql(ClaseNota::Cliente, n); }
QString RetencionesNotaClienteSql(const QString& n) { return RetencionesNotaSql(ClaseNota::Cliente, n); }
QString NetoNotaClienteSql(const QString& n) { return NetoNotaSql(ClaseNota::Cliente, n); }

// The nets of the customer notes, not void, that name the invoice `f`: each
// lowers what the invoice owes, as its posting lowers the customer's account.
// A note under edit counts its last save's net on the invoice its last save
// named (NotasDebitoGrabadas).
QString NotasFacturaSql(const QString& f) {
    return QStringLiteral("((SELECT COALESCE(SUM(%1), 0) FROM NotasDebito nf WHERE nf.IdFactura = %2.IdFactura AND "
                          "%2.IdFactura > 0 AND COALESCE(nf.SwAnulado, 0) = 0 AND COALESCE(nf.SwBorrador, 0) = 0 AND %3) + "
                          "(SELECT COALESCE(SUM(ng.Neto), 0) FROM NotasDebitoGrabadas ng JOIN NotasDebito nf ON nf.IdNota = "
                          "ng.IdNota WHERE ng.IdFactura = %2.IdFactura AND %2.IdFactura > 0 AND COALESCE(nf.SwAnulado, 0) = 0 "
                          "AND COALESCE(nf.SwBorrador, 0) = 0))")
        .arg(NetoNotaClienteSql(QStringLiteral("nf")), f,
             SinValorGrabado(QStringLiteral("NotasDebito"), QStringLiteral("nf.IdNota")));
}

// A customer note's amount `vivo` (alias n), or what its last save left when
// an opening edits it (NotasDebitoGrabadas ng, joined by the reader).
QString NotaGrabada(const QString& vivo, const char* columna) {
    return QStringLiteral("CASE WHEN ng.IdNota IS NULL THEN %1 ELSE ng.%2 END").arg(vivo, QLatin1String(columna));
}

// What the receipts that are no money of the sale itself settled of invoice f:
// a later collection of what it was left owing (the back office's receipts,
// another cash day's, the till's "Pago de clientes", SwCobro). A sale's own
// receipts (its payment, a deposit, the delivery's hand-in) belong to its cash
// day.
QString CobradoDespuésSql(const QString& f) {
    return RecibosGrabados(QStringLiteral("COALESCE(SUM(rd.Valor + COALESCE(rd.Retención, 0) + COALESCE(rd.Descuento, 0)), 0)"),
                           QStringLiteral("rd"), QStringLiteral("JOIN RecibosCaja r ON r.IdPago = rd.IdPago"),
                           QStringLiteral("rd.IdFactura = %1.IdFactura AND rd.SWNotaDébito = 0 AND r.SwAnulado = 0 AND "
                                          "COALESCE(r.SwBorrador, 0) = 0 AND (COALESCE(r.IdCierre, 0) <> COALESCE(%1.IdCierre, 0) "
                                          "OR COALESCE(r.SwCobro, 0) = 1)")
                               .arg(f));
}

QString Día(const QString& columna, int desde, int largo) {
    return QStringLiteral("SUBSTR(CAST(%1 AS TEXT), %2, %3)").arg(columna).arg(desde).arg(largo);
}

}  // namespace

namespace {

// What the readers of a saved document under edit (valor_grabado.h) take in
// place of its rows, as its last save left them:
//  - a receipt: its lines' amounts by the document each settles or applies
//    and the account its money went into;
//  - a customer note: its amounts and the invoice it corrects;
//  - an invoice: its amounts as the invoice view gives them. Its header's
//    stored totals (SaldoFactura and its kin) are not counted while it is
//    under edit (DondeFactura) and are counted again when the edit ends.
Tabla RecibosDetalleGrabado() {
    return {QStringLiteral("RecibosDetalleGrabado"),
            {
                {"Id", Id},
                {"IdPago", Entero},
                {"IdFactura", Entero},
                {"SWNotaDébito", Sw},
                {"SwNotaProveedor", Sw},
                {"IdCuenta", Entero},
                {"Valor", Dinero},
                {"Retención", Dinero},
                {"Descuento", Dinero},
                // The line's own number and wording, for the lists that show
                // each line (the till's payments of the day).
                {"Número", Entero},
                {"Concepto", Texto},
            },
            {{{"IdPago"}, false}, {{"IdFactura"}, false}}};
}

Tabla NotasDebitoGrabadas() {
    return {QStringLiteral("NotasDebitoGrabadas"),
            {
                {"IdNota", Clave},
                {"IdFactura", Entero},
                {"SubTotal", Dinero},
                {"ValorIva", Dinero},
                {"ValorICO", Dinero},
                {"Retenciones", Dinero},
                {"Descuento", Dinero},
                {"Neto", Dinero},
            },
            {{{"IdFactura"}, false}}};
}

Tabla FacturasGrabadas() {
    return {QStringLiteral("FacturasGrabadas"),
            {
                {"IdFactura", Clave},
                {"TotalBruto", Dinero},
                {"DescuentoAntesIVA", Dinero},
                {"SubTotal", Dinero},
                {"ValorICO", Dinero},
                {"Impuesto", Dinero},
                {"NetoAntesPropina", Dinero},
                {"Propina", Dinero},
                {"Retenciones", Dinero},
                {"DescuentoFinal", Dinero},
            }};
}

void TomarRecibo(plataforma::Conexión& c, long long id) {
    c.Ejecutar(QStringLiteral("INSERT INTO RecibosDetalleGrabado (IdPago, IdFactura, SWNotaDébito, SwNotaProveedor, IdCuenta, "
                              "Valor, Retención, Descuento, Número, Concepto) SELECT IdPago, IdFactura, COALESCE(SWNotaDébito, 0), "
                              "COALESCE(SwNotaProveedor, 0), IdCuenta, COALESCE(Valor, 0), COALESCE(Retención, 0), "
                              "COALESCE(Descuento, 0), Número, Concepto FROM Reciboscajadetalle WHERE IdPago = ?"),
               {id});
}

void SoltarRecibo(plataforma::Conexión& c, long long id) {
    const plataforma::Valores ids{id, id};
    const QString facturas = QStringLiteral(
        "SELECT IdFactura FROM RecibosDetalleGrabado WHERE IdPago = ? AND SWNotaDébito = 0 UNION "
        "SELECT IdFactura FROM Reciboscajadetalle WHERE IdPago = ? AND COALESCE(SWNotaDébito, 0) = 0");
    std::vector<long long> lista;
    for (plataforma::Registros r = c.Consultar(facturas, ids); !r.Fin(); r.MoverSiguiente())
        if (r.Campo(0).Entero() > 0) lista.push_back(r.Campo(0).Entero());
    c.Ejecutar(QStringLiteral("DELETE FROM RecibosDetalleGrabado WHERE IdPago = ?"), {id});
    for (long long f : lista) TotalizarFactura(c, f);
}

void TomarNotaCliente(plataforma::Conexión& c, long long id) {
    c.Ejecutar(QStringLiteral("INSERT INTO NotasDebitoGrabadas (IdNota, IdFactura, SubTotal, ValorIva, ValorICO, Retenciones, "
                              "Descuento, Neto) SELECT n.IdNota, COALESCE(n.IdFactura, 0), %1, %2, %3, %4, "
                              "COALESCE(n.Descuento, 0), %5 FROM NotasDebito n WHERE n.IdNota = ?")
                   .arg(BaseNotaClienteSql(QStringLiteral("n")), IvaNotaClienteSql(QStringLiteral("n")),
                        IcoNotaClienteSql(QStringLiteral("n")), RetencionesNotaClienteSql(QStringLiteral("n")),
                        NetoNotaClienteSql(QStringLiteral("n"))),
               {id});
}

void SoltarNotaCliente(plataforma::Conexión& c, long long id) {
    std::vector<long long> lista;
    for (plataforma::Registros r = c.Consultar(QStringLiteral("SELECT IdFactura FROM NotasDebitoGrabadas WHERE IdNota = ? UNION "
                                                              "SELECT IdFactura FROM NotasDebito WHERE IdNota = ?"),
                                               {id, id});
         !r.Fin(); r.MoverSiguiente())
        if (r.Campo(0).Entero() > 0) lista.push_back(r.Campo(0).Entero());
    c.Ejecutar(QStringLiteral("DELETE FROM NotasDebitoGrabadas WHERE IdNota = ?"), {id});
    for (long long f : lista) TotalizarFactura(c, f);
}

void TomarFactura(plataforma::Conexión& c, long long id) {
    c.Ejecutar(QStringLiteral("INSERT INTO FacturasGrabadas (IdFactura, TotalBruto, DescuentoAntesIVA, SubTotal, ValorICO, "
                              "Impuesto, NetoAntesPropina, Propina, Retenciones, DescuentoFinal) SELECT IdFactura, TotalBruto, "
                              "DescuentoAntesIVA, SubTotal, ValorICO, Impuesto, NetoAntesPropina, NetoFactura - "
                              "NetoAntesPropina, Retenciones, DescuentoFinal FROM FacturasConsulta WHERE IdFactura = ?"),
               {id});
}

void SoltarFactura(plataforma::Conexión& c, long long id) {
    c.Ejecutar(QStringLiteral("DELETE FROM FacturasGrabadas WHERE IdFactura = ?"), {id});
    TotalizarFactura(c, id);
}

}  // namespace

std::vector<Tabla> TablasPagos() { return {TablaCuentas(), RecibosDetalleGrabado(), NotasDebitoGrabadas(), FacturasGrabadas()}; }

std::vector<ClaseGrabada> ClasesGrabadasClientes() {
    return {{QStringLiteral("Facturas"), &TomarFactura, &SoltarFactura},
            {QStringLiteral("RecibosCaja"), &TomarRecibo, &SoltarRecibo},
            {QStringLiteral("NotasDebito"), &TomarNotaCliente, &SoltarNotaCliente}};
}

std::vector<Vista> VistasPagos() {
    // The invoice's net amount before the tip (lines, taxes, global discount and
    // the discount after taxes), its withholdings and the notes that correct
    // it, and what it owes: nothing when void, else its net and tip less its
    // withholdings and notes, less what receipts settled (their value, discount
    // and any withholding the receipt itself adds).
    //
    // An invoice under edit (FacturasGrabadas, fg) is worth its last save: its
    // own amounts are the ones kept then, not its lines' as typed.
    auto grabada = [](const QString& vivo, const char* columna) {
        return QStringLiteral("CASE WHEN fg.IdFactura IS NULL THEN %1 ELSE fg.%2 END").arg(vivo, QLatin1String(columna));
    };
    const QString sub = SumaLíneas(kBase);
    const QString neto = grabada(QStringLiteral("(") + SumaLíneas(kBruto) + QStringLiteral(" - ") + SumaLíneas(kValorDescuento) +
                                     QStringLiteral(" + ") + SumaLíneas(kValorICO) + QStringLiteral(" + ") +
                                     SumaLíneas(kValorIva) + QStringLiteral(" - ") + GlobalFacturaSql(QStringLiteral("f")) +
                                     QStringLiteral(" - ") + DescuentoFacturaSql(QStringLiteral("f")) + QStringLiteral(")"),
                                 "NetoAntesPropina");
    const QString propina = grabada(PropinaFacturaSql(QStringLiteral("f")), "Propina");
    const QString retenciones = grabada(RetencionesFacturaSql(QStringLiteral("f"), sub), "Retenciones");
    const QString notas = NotasFacturaSql(QStringLiteral("f"));
    // Every term has at most the four places of money: the sum is rounded to
    // them, so that SQLite's binary arithmetic leaves no residue (an invoice
    // settled to the cent owes 0, not -0.00000000003, and leaves the lists).
    const QString debe = QStringLiteral("CASE WHEN f.IdEstado = 2 THEN 0 ELSE ROUND(") + neto + QStringLiteral(" + ") +
                         propina + QStringLiteral(" - ") +
                         retenciones + QStringLiteral(" - ") + notas + QStringLiteral(" - (") +
                         SumaRecibos(QStringLiteral("rd.Valor")) + QStringLiteral(" + ") +
                         SumaRecibos(QStringLiteral("rd.Retención")) + QStringLiteral(" + ") +
                         SumaRecibos(QStringLiteral("rd.Descuento")) + QStringLiteral("), 4) END");
    return {
        {QStringLiteral("FacturasDetallesCalculadas"),
         QStringLiteral("SELECT x.*, x.Base + x.ValorICO + x.ValorIva AS Total FROM (") + kLíneas + QStringLiteral(") x"),
         {"Número", "IdFactura", "IdProducto", "ProductoNombre", "Cantidad", "CantAjuste", "PrecioUnidad",
          "IvaPorcentaje", "Descuento", "Bruto", "ValorDescuento", "Base", "ValorICO", "ValorIva", "Total"}},

        // Every invoice with its amounts, what was paid and what is owed. A void
        // invoice owes nothing. Día, Mes and Año are the invoice date's parts as
        // text ("05", "12", "2026") for the date filters.
        {QStringLiteral("FacturasConsulta"),
         QStringLiteral("SELECT f.IdFactura, f.Numeración, f.CódigoFactura, f.CódigoRemisión, f.IdEmpresa, "
                        "COALESCE(e.Nombre, '') AS EmpresaContable, f.IdResolucion, f.IdCliente, "
                        "COALESCE(c.NombreCompleto, '') AS NombreCliente, "
                        "f.IdMesa, COALESCE(m.NombreGenerico, '') AS MesaNombre, f.IdDespachado, f.IdCierre, f.IdUsuario, "
                        "f.Observaciones, "
                        "f.FechaFactura, ") +
             Día(QStringLiteral("f.FechaFactura"), 9, 2) + QStringLiteral(" AS Día, ") +
             Día(QStringLiteral("f.FechaFactura"), 6, 2) + QStringLiteral(" AS Mes, ") +
             Día(QStringLiteral("f.FechaFactura"), 1, 4) +
             QStringLiteral(" AS Año, f.FechaHoraValidacion, f.SwRegistrar AS SWRegistrar, f.IdEstado, f.SwEnviado, "
                            "f.cufe, ") +
             grabada(SumaLíneas(kBruto), "TotalBruto") + QStringLiteral(" AS TotalBruto, ") +
             grabada(SumaLíneas(kValorDescuento), "DescuentoAntesIVA") + QStringLiteral(" AS DescuentoAntesIVA, ") +
             grabada(SumaLíneas(kBruto) + QStringLiteral(" - ") + SumaLíneas(kValorDescuento), "SubTotal") +
             QStringLiteral(" AS SubTotal, ") + grabada(SumaLíneas(kValorICO), "ValorICO") +
             QStringLiteral(" AS ValorICO, ") + grabada(SumaLíneas(kValorIva), "Impuesto") +
             QStringLiteral(" AS Impuesto, f.DescuentoGlobal, f.ValorPropina, f.ValorPagado, ") + neto +
             QStringLiteral(" AS NetoAntesPropina, ") + neto + QStringLiteral(" + ") + propina +
             QStringLiteral(" AS NetoFactura, ") +
             SumaRecibos(QStringLiteral("rd.Valor")) +
             // The invoice's withholdings are off what it owes already: a receipt
             // has none of them left to take.
             QStringLiteral(" AS Pagado, 0 AS SaldoRetención, ") + debe +
             // How the invoice was paid: a void one says so; an account still
             // open (unnumbered) has no form yet; one that still owes was sold
             // on credit, whatever deposit it took, and one a later collection
             // paid off was too ("CRÉDITO (cobrada)"); one its own receipts
             // paid off names the account they took the money to, both
             // accounts of a payment split between two ("CAJA GENERAL +
             // DATÁFONO"), and "VARIAS FORMAS" beyond two.
             QStringLiteral(" AS Debe, CASE WHEN f.IdEstado = 2 THEN 'ANULADA' "
                            "WHEN COALESCE(f.Numeración, '') = '*' THEN '' WHEN (") +
             debe +
             QStringLiteral(") > 0 THEN 'CRÉDITO' WHEN f.SwRegistrar = 1 AND ") + CobradoDespuésSql(QStringLiteral("f")) +
             // The accounts are those of each receipt's last save: a receipt
             // under edit names what it saved, not what is typed in it.
             QStringLiteral(" > 0 THEN 'CRÉDITO (cobrada)' ELSE "
                            "COALESCE((SELECT CASE COUNT(DISTINCT k.NombreCuenta) WHEN 0 THEN NULL "
                            "WHEN 1 THEN MIN(k.NombreCuenta) WHEN 2 THEN MIN(k.NombreCuenta) || ' + ' || MAX(k.NombreCuenta) "
                            "ELSE 'VARIAS FORMAS' END FROM (") +
             RamasRecibos(QStringLiteral("SELECT d.IdPago, d.IdCuenta FROM %1 d WHERE d.IdFactura = f.IdFactura AND "
                                         "d.SWNotaDébito = 0")) +
             QStringLiteral(") rd JOIN RecibosCaja r ON "
                            "r.IdPago = rd.IdPago JOIN TablaCuentas k ON k.IdCuenta = COALESCE(NULLIF(rd.IdCuenta, 0), r.IdCuenta) WHERE "
                            "r.SwAnulado = 0 AND COALESCE(r.SwBorrador, 0) = 0), "
                            "CASE WHEN f.SwRegistrar = 1 THEN 'CRÉDITO' ELSE '' END) END AS FormaPago, ") +
             grabada(QStringLiteral("ROUND(COALESCE(f.Descuento, 0), 2)"), "DescuentoFinal") +
             QStringLiteral(" AS DescuentoFinal, ") +
             retenciones + QStringLiteral(" AS Retenciones, ") + notas +
             QStringLiteral(" AS Notas, ") + CobradoDespuésSql(QStringLiteral("f")) +
             QStringLiteral(" AS CobradoDespués "
                            "FROM Facturas f LEFT JOIN FacturasGrabadas fg ON fg.IdFactura = f.IdFactura "
                            "LEFT JOIN Contactos c ON c.IdContacto = f.IdCliente "
                            "LEFT JOIN EmpresasContables e ON e.IdEmpresa = f.IdEmpresa "
                            "LEFT JOIN puntoVenta_Mesa m ON m.Id = f.IdMesa WHERE f.IdFactura > 0"),
         {"IdFactura", "Numeración", "CódigoFactura", "CódigoRemisión", "IdEmpresa", "EmpresaContable", "IdResolucion",
          "IdCliente", "NombreCliente", "IdMesa", "MesaNombre", "IdDespachado", "IdCierre", "IdUsuario", "Observaciones",
          "FechaFactura", "Día", "Mes",
          "Año", "FechaHoraValidacion", "SWRegistrar", "IdEstado", "SwEnviado", "cufe", "TotalBruto",
          "DescuentoAntesIVA", "SubTotal", "ValorICO", "Impuesto", "DescuentoGlobal", "ValorPropina", "ValorPagado",
          "NetoAntesPropina", "NetoFactura", "Pagado", "SaldoRetención", "Debe", "FormaPago", "DescuentoFinal",
          "Retenciones", "Notas", "CobradoDespués"}},

        // A customer's notes with what is left of each. Neto is what the note's
        // posting credits the customer: its lines (base after the line's rate
        // and amount discounts, plus VAT or consumption tax) less the discount after taxes and the
        // withholdings, which are the note's RetencionesDocumentos rows when it
        // has any, else its header's two values. A draft (borradores.h) is
        // listed, as the back office's document list shows it, with nothing
        // left. A note that names an invoice
        // is spent on it (the invoice owes its net less); of any other, Saldo
        // is Neto less what
        // receipts took from the note (their lines carry the amount negative)
        // and what vouchers paid out of it to the customer (positive,
        // SwNotaCredito 1). A receipt line with SwNotaProveedor 1 applies a
        // supplier note instead.
        {QStringLiteral("NotasDebitoConsulta"),
         // A note under edit (NotasDebitoGrabadas, ng) is worth its last save, on
         // the invoice its last save named.
         QStringLiteral("SELECT n.IdNota, n.CódigoNota, n.Fecha, n.IdCliente, n.IdEmpresa, %1 AS SubTotal, %2 AS ValorIva, "
                        "%6 AS ValorICO, %1 + %2 + %6 AS Total, %3 AS Pagos, CASE WHEN COALESCE(n.SwBorrador, 0) = 1 THEN 0 "
                        "WHEN COALESCE(%7, 0) > 0 THEN 0 - %3 ELSE %5 - %3 END AS Saldo, COALESCE(n.PUC_credito, '') "
                        "AS PUC_credito, %4 AS Retenciones, "
                        "%8 AS DescuentoFinal, %5 AS Neto FROM NotasDebito n LEFT JOIN NotasDebitoGrabadas ng ON "
                        "ng.IdNota = n.IdNota WHERE n.SwAnulado = 0")
             .arg(NotaGrabada(BaseNotaClienteSql(QStringLiteral("n")), "SubTotal"),
                  NotaGrabada(IvaNotaClienteSql(QStringLiteral("n")), "ValorIva"),
                  QStringLiteral("(") +
                      RecibosGrabados(QStringLiteral("COALESCE(-SUM(d.Valor), 0)"), QStringLiteral("d"),
                                      QStringLiteral("JOIN RecibosCaja r ON r.IdPago = d.IdPago"),
                                      QStringLiteral("d.IdFactura = n.IdNota AND d.SWNotaDébito = 1 AND d.SwNotaProveedor = 0 "
                                                     "AND r.SwAnulado = 0 AND COALESCE(r.SwBorrador, 0) = 0")) +
                      QStringLiteral(" + ") +
                      // The vouchers that paid the note out, each as its last save left it.
                      SumaLíneasEgreso(QStringLiteral("e.Valor"),
                                       QStringLiteral("JOIN Egresos g ON g.IdPago = e.IdPago WHERE e.IdFactura = n.IdNota AND "
                                                      "e.SwNotaCredito = 1 AND g.SwAnulado = 0 AND COALESCE(g.SwBorrador, 0) = 0")) +
                      QStringLiteral(")"),
                  NotaGrabada(RetencionesNotaClienteSql(QStringLiteral("n")), "Retenciones"),
                  NotaGrabada(NetoNotaClienteSql(QStringLiteral("n")), "Neto"),
                  NotaGrabada(IcoNotaClienteSql(QStringLiteral("n")), "ValorICO"),
                  NotaGrabada(QStringLiteral("n.IdFactura"), "IdFactura"),
                  NotaGrabada(QStringLiteral("COALESCE(n.Descuento, 0)"), "Descuento")),
         {"IdNota", "CódigoNota", "Fecha", "IdCliente", "IdEmpresa", "SubTotal", "ValorIva", "ValorICO", "Total", "Pagos", "Saldo",
          "PUC_credito", "Retenciones", "DescuentoFinal", "Neto"}},

        {QStringLiteral("TablaCuentasConsulta"),
         QStringLiteral("SELECT k.IdCuenta, k.NombreCuenta, k.CuentaCaja, k.Efectivo, k.SWFormaPago, "
                        "COALESCE((SELECT SUM(s.SaldoActual) FROM MovimientoCuentasSaldos s WHERE s.IdCuenta = "
                        "k.IdCuenta), 0) AS SaldoActual FROM TablaCuentas k"),
         {"IdCuenta", "NombreCuenta", "CuentaCaja", "Efectivo", "SWFormaPago", "SaldoActual"}},

        // The cash day's summary. Cash and other means are the receipt lines of
        // the day's own receipts on invoices of the day (not a collection,
        // SwCobro), by the receipt's account (an account not in TablaCuentas
        // counts as cash); every other line of the day's cash receipts is
        // IngresosOtrosDias: payments of invoices of other days, the
        // collection of what a sale of the day was left owing, a supplier
        // note collected (positive) and a customer note applied (negative),
        // so that the drawer counts what each receipt took.
        // A note line's IdFactura is the note's id and never names an invoice.
        // Outgoings are the day's payment vouchers paid from cash. The back
        // office's receipts into the day's cash account and its vouchers out
        // of it (caja_oficina.h) are apart, IngresosOficina and EgresosOficina;
        // the drawer counts them too.
        //
        // VentasTotales is what every account of the day charges, open ones
        // too, as the screen shows the day going on. The day's sales are its
        // posted invoices (numbered, not void), paid or not: VentasDía is what
        // they charge with taxes and tip, after the discounts, and what the
        // close stores as its VentasTotales; CuentasAbiertas what the ones still open (a pre-bill, a
        // deposit, a timed service) owe and what collections took of them (a
        // timed service paid through "Pago de clientes" is collected, SwCobro), VentasCrédito what the ones closed
        // were sold on credit: what they owe and what later collections took
        // of it (CobradoDespués), so that a credit sale collected the same
        // day, by the back office or at the till, is still the day's credit
        // sale. FacturasPendientes is likewise what every account of the day
        // was left owing, so that cash, other means and it make up
        // VentasTotales. A later collection is money of the collecting day
        // (IngresosOtrosDias in cash, OtrosMediosOtrosDias by other means, or
        // the back office's receipts), never sales again. Devoluciones are the day's posted customer notes
        // (returns), with their taxes; VentasNetas the sales less them. ValorIva,
        // ValorICO and Descuentos are the day's invoices' less its notes', as
        // the ledger's accounts of each move; Propinas the day's invoices' tips.
        {QStringLiteral("CierreDiarioPuntoVenta"),
         QStringLiteral(
             "SELECT z.IdCierre, z.Fecha, z.IdUsuario, z.IdCuenta, z.IdEstado, z.FechaHoraCierre, z.SaldoInicial, "
             "z.VentasEfectivo, z.OtrosMediosPago, z.FacturasPendientes, z.VentasTotales, z.TotalSalidas, "
             "z.IngresosOtrosDias, z.IngresosOficina, z.EgresosOficina, z.SaldoInicial + z.VentasEfectivo + "
             "z.IngresosOtrosDias - z.TotalSalidas + z.IngresosOficina - z.EgresosOficina AS "
             "TotalEfectivo, z.OtrosMediosOtrosDias, z.CuentasAbiertas, z.VentasCrédito, z.ValorIva - z.IvaNotas AS "
             "ValorIva, z.ValorICO - z.IcoNotas AS ValorICO, z.Propinas, z.Descuentos - z.DescuentoNotas AS Descuentos, "
             "z.VentasDía, z.Devoluciones, z.VentasDía - z.Devoluciones AS VentasNetas "
             "FROM (SELECT a.IdCierre, a.Fecha, a.IdUsuario, a.IdCuenta, a.IdEstado, a.FechaHoraCierre, "
             "a.SaldoInicial, "
             "COALESCE((SELECT SUM(q.Debe + q.CobradoDespués) FROM FacturasConsulta q WHERE q.IdCierre = a.IdCierre AND "
             "q.IdEstado <> 2 AND q.SWRegistrar = 0 AND COALESCE(q.Numeración, '*') NOT IN ('*', '')), 0) AS CuentasAbiertas, "
             "COALESCE((SELECT SUM(q.Debe + q.CobradoDespués) FROM FacturasConsulta q WHERE q.IdCierre = a.IdCierre "
             "AND q.IdEstado <> 2 AND q.SWRegistrar = 1 AND COALESCE(q.Numeración, '*') NOT IN ('*', '')), 0) AS "
             "VentasCrédito, "
             "COALESCE((SELECT SUM(q.Impuesto) FROM FacturasConsulta q WHERE q.IdCierre = a.IdCierre AND q.IdEstado <> 2 "
             "AND COALESCE(q.Numeración, '*') NOT IN ('*', '')), 0) AS ValorIva, "
             "COALESCE((SELECT SUM(q.ValorICO) FROM FacturasConsulta q WHERE q.IdCierre = a.IdCierre AND q.IdEstado <> 2 "
             "AND COALESCE(q.Numeración, '*') NOT IN ('*', '')), 0) AS ValorICO, "
             "COALESCE((SELECT SUM(ROUND(COALESCE(q.ValorPropina, 0), 2)) FROM FacturasConsulta q WHERE q.IdCierre = "
             "a.IdCierre AND q.IdEstado <> 2 AND COALESCE(q.Numeración, '*') NOT IN ('*', '')), 0) AS Propinas, "
             "COALESCE((SELECT SUM(q.DescuentoFinal) FROM FacturasConsulta q WHERE q.IdCierre = a.IdCierre AND "
             "q.IdEstado <> 2 AND COALESCE(q.Numeración, '*') NOT IN ('*', '')), 0) + "
             "%6 AS Descuentos, "
             "COALESCE((SELECT SUM(%1 + %2 + %3 - %4) FROM NotasDebito n WHERE n.IdCierre = a.IdCierre AND %5), 0) "
             "AS Devoluciones, "
             "COALESCE((SELECT SUM(%2) FROM NotasDebito n WHERE n.IdCierre = a.IdCierre AND %5), 0) AS IvaNotas, "
             "COALESCE((SELECT SUM(%3) FROM NotasDebito n WHERE n.IdCierre = a.IdCierre AND %5), 0) AS IcoNotas, "
             "COALESCE((SELECT SUM(%4) FROM NotasDebito n WHERE n.IdCierre = a.IdCierre AND %5), 0) AS DescuentoNotas, "
             "%7 AS OtrosMediosOtrosDias, "
             "COALESCE((SELECT SUM(o.Valor) FROM CierreCajaOficinaConsulta o WHERE o.IdCierre = a.IdCierre AND "
             "o.Clase = 0), 0) AS IngresosOficina, "
             "COALESCE((SELECT SUM(o.Valor) FROM CierreCajaOficinaConsulta o WHERE o.IdCierre = a.IdCierre AND "
             "o.Clase = 1), 0) AS EgresosOficina, "
             "%8 AS VentasEfectivo, "
             "%9 AS OtrosMediosPago, "
             "COALESCE((SELECT SUM(q.Debe + q.CobradoDespués) FROM FacturasConsulta q WHERE q.IdCierre = a.IdCierre "
             "AND q.IdEstado <> 2 AND q.Debe + q.CobradoDespués > 0), 0) AS FacturasPendientes, "
             "COALESCE((SELECT SUM(q.NetoFactura) FROM FacturasConsulta q WHERE q.IdCierre = a.IdCierre AND "
             "q.IdEstado <> 2), 0) AS VentasTotales, "
             "COALESCE((SELECT SUM(q.NetoFactura) FROM FacturasConsulta q WHERE q.IdCierre = a.IdCierre AND "
             "q.IdEstado <> 2 AND COALESCE(q.Numeración, '*') NOT IN ('*', '')), 0) AS VentasDía, "
             "%11 AS TotalSalidas, "
             "%10 AS IngresosOtrosDias "
             "FROM CierreDiarioCaja a) z")
             .arg(BaseNotaClienteSql(QStringLiteral("n")), IvaNotaClienteSql(QStringLiteral("n")),
                  IcoNotaClienteSql(QStringLiteral("n")), DescuentoNotaSql(QStringLiteral("n")),
                  // A note counts once its posting is in the ledger.
                  QStringLiteral("COALESCE(n.SwAnulado, 0) = 0 AND EXISTS (SELECT 1 FROM AsientosContables x WHERE "
                                 "x.TipoDocumento = 8 AND x.IdRegistro = n.IdNota)"),
                  // The receipts' money, each receipt as its last save left it.
                  RecibosGrabados(QStringLiteral("COALESCE(SUM(d.Descuento), 0)"), QStringLiteral("d"), kReciboDeLínea,
                                  QStringLiteral("r.IdCierre = a.IdCierre AND r.SwAnulado = 0 AND COALESCE(r.SwBorrador, 0) = 0")),
                  RecibosGrabados(QStringLiteral("COALESCE(SUM(d.Valor), 0)"), QStringLiteral("d"),
                                  kReciboDeLínea + kCuentaDeLínea + kFacturaDeLínea,
                                  QStringLiteral("r.IdCierre = a.IdCierre AND r.SwAnulado = 0 AND COALESCE(r.SwBorrador, 0) = 0 "
                                                 "AND COALESCE(k.Efectivo, 1) <> 1 AND (COALESCE(f.IdCierre, 0) <> a.IdCierre OR "
                                                 "COALESCE(r.SwCobro, 0) = 1)")),
                  RecibosGrabados(QStringLiteral("COALESCE(SUM(d.Valor), 0)"), QStringLiteral("d"),
                                  kReciboDeLínea + kFacturaDeLíneaPagada + kCuentaDeLínea,
                                  QStringLiteral("r.IdCierre = a.IdCierre AND r.SwAnulado = 0 AND COALESCE(r.SwBorrador, 0) = 0 "
                                                 "AND d.SWNotaDébito = 0 AND f.IdCierre = a.IdCierre AND COALESCE(r.SwCobro, 0) = 0 "
                                                 "AND COALESCE(k.Efectivo, 1) = 1")),
                  RecibosGrabados(QStringLiteral("COALESCE(SUM(d.Valor), 0)"), QStringLiteral("d"),
                                  kReciboDeLínea + kFacturaDeLíneaPagada + kCuentaDeLínea,
                                  QStringLiteral("r.IdCierre = a.IdCierre AND r.SwAnulado = 0 AND COALESCE(r.SwBorrador, 0) = 0 "
                                                 "AND d.SWNotaDébito = 0 AND f.IdCierre = a.IdCierre AND COALESCE(r.SwCobro, 0) = 0 "
                                                 "AND COALESCE(k.Efectivo, 1) <> 1")),
                  RecibosGrabados(QStringLiteral("COALESCE(SUM(d.Valor), 0)"), QStringLiteral("d"),
                                  kReciboDeLínea + kCuentaDeLínea + kFacturaDeLínea,
                                  QStringLiteral("r.IdCierre = a.IdCierre AND r.SwAnulado = 0 AND COALESCE(r.SwBorrador, 0) = 0 "
                                                 "AND COALESCE(k.Efectivo, 1) = 1 AND (COALESCE(f.IdCierre, 0) <> a.IdCierre OR "
                                                 "COALESCE(r.SwCobro, 0) = 1)")),
                  // A voucher an opening edits pays out what its last save did.
                  SumaLíneasEgreso(QStringLiteral("e.Valor - e.Retención - e.Descuento"),
                                   QStringLiteral("JOIN Egresos g ON g.IdPago = e.IdPago LEFT JOIN TablaCuentas k ON "
                                                  "k.IdCuenta = g.IdCuenta WHERE g.IdCierre = a.IdCierre AND g.SwAnulado = 0 "
                                                  "AND COALESCE(g.SwBorrador, 0) = 0 AND COALESCE(k.Efectivo, 1) = 1"))),
         {"IdCierre", "Fecha", "IdUsuario", "IdCuenta", "IdEstado", "FechaHoraCierre", "SaldoInicial", "VentasEfectivo",
          "OtrosMediosPago", "FacturasPendientes", "VentasTotales", "TotalSalidas", "IngresosOtrosDias",
          "IngresosOficina", "EgresosOficina", "TotalEfectivo", "OtrosMediosOtrosDias", "CuentasAbiertas",
          "VentasCrédito", "ValorIva", "ValorICO", "Propinas", "Descuentos", "VentasDía", "Devoluciones", "VentasNetas"}},

        // The older summary's sales of a cash day by payment form (SWFormaPago of
        // the receipt's account: 0 cash, 1 other means, 2 vouchers), the balance
        // still owed by the day's registered invoices counted as vouchers.
        {QStringLiteral("PuntoVentaVentasDía"),
         QStringLiteral("SELECT v.IdCierre, v.SWFormaPago, SUM(v.Ingresos) AS Ingresos FROM ("
                        "%1 UNION ALL SELECT q.IdCierre, 2, q.Debe FROM FacturasConsulta q WHERE q.SWRegistrar = 1 AND "
                        "q.IdEstado <> 2 AND q.Debe > 0) v GROUP BY v.IdCierre, v.SWFormaPago")
             .arg(RamasRecibos(QStringLiteral(
                 "SELECT f.IdCierre, COALESCE(k.SWFormaPago, 0) AS SWFormaPago, d.Valor AS Ingresos FROM "
                 "%1 d JOIN RecibosCaja r ON r.IdPago = d.IdPago JOIN Facturas f ON f.IdFactura = d.IdFactura LEFT JOIN "
                 "TablaCuentas k ON k.IdCuenta = COALESCE(NULLIF(d.IdCuenta, 0), r.IdCuenta) WHERE r.SwAnulado = 0 AND "
                 "COALESCE(r.SwBorrador, 0) = 0 AND d.SWNotaDébito = 0 AND r.IdCierre = f.IdCierre"))),
         {"IdCierre", "SWFormaPago", "Ingresos"}},

        // Money in (receipts) and out (payment vouchers) of a cash day by payment
        // form: every line of a receipt, its note lines too, as the receipt's
        // posting counts what it took.
        {QStringLiteral("MovimientoCierreCaja"),
         QStringLiteral("SELECT m.IdCierre, m.SWFormaPago, SUM(m.Ingresos) AS Ingresos, SUM(m.Salidas) AS Salidas FROM ("
                        "%1 UNION ALL %2) m GROUP BY m.IdCierre, m.SWFormaPago")
             .arg(RamasRecibos(QStringLiteral(
                      "SELECT r.IdCierre, COALESCE(k.SWFormaPago, 0) AS SWFormaPago, d.Valor AS Ingresos, 0 AS Salidas "
                      "FROM %1 d JOIN RecibosCaja r ON r.IdPago = d.IdPago LEFT JOIN TablaCuentas k ON "
                      "k.IdCuenta = COALESCE(NULLIF(d.IdCuenta, 0), r.IdCuenta) WHERE r.SwAnulado = 0 AND "
                      "COALESCE(r.SwBorrador, 0) = 0")),
                  // The vouchers' money out, each as its last save left it.
                  FilasLíneasEgreso(QStringLiteral("g.IdCierre, COALESCE(k.SWFormaPago, 0), 0, e.Valor - e.Retención - e.Descuento"),
                                    QStringLiteral("JOIN Egresos g ON g.IdPago = e.IdPago LEFT JOIN TablaCuentas k ON "
                                                   "k.IdCuenta = g.IdCuenta WHERE g.SwAnulado = 0 AND COALESCE(g.SwBorrador, 0) = 0"))),
         {"IdCierre", "SWFormaPago", "Ingresos", "Salidas"}},

        // A cash day's sales by department: cost, total and profit of the lines of
        // its invoices that are not void.
        {QStringLiteral("punto_Ventas_departamento"),
         QStringLiteral("SELECT f.IdCierre, COALESCE(s.SubCategoría, 'SIN DEPARTAMENTO') AS Departamentos, "
                        "SUM(d.PrecioCompra * d.Cantidad) AS CostoMercancia, SUM(x.Total) AS Total, "
                        "SUM(x.Total - d.PrecioCompra * d.Cantidad) AS GananciaTotal FROM FacturasDetalles d JOIN "
                        "Facturas f ON f.IdFactura = d.IdFactura JOIN FacturasDetallesCalculadas x ON x.Número = "
                        "d.Número LEFT JOIN Productos p ON p.IdProducto = d.IdProducto LEFT JOIN "
                        "ConfproductosSubCategorías s ON s.IdSubCategoría = p.IdSubCategoría WHERE f.IdEstado <> 2 "
                        "GROUP BY f.IdCierre, s.SubCategoría"),
         {"IdCierre", "Departamentos", "CostoMercancia", "Total", "GananciaTotal"}},

        // What came in on each account during a cash day: every receipt line,
        // a note's included.
        {QStringLiteral("CierreDiarioFormaPago"),
         QStringLiteral("SELECT x.IdCierre, x.IdCuenta, COALESCE(k.NombreCuenta, 'CUENTA ' || CAST(x.IdCuenta AS TEXT)) AS "
                        "FormaPago, SUM(x.Valor) AS Valor FROM (%1) x LEFT JOIN TablaCuentas k ON k.IdCuenta = x.IdCuenta "
                        "GROUP BY x.IdCierre, x.IdCuenta, k.NombreCuenta")
             .arg(RamasRecibos(QStringLiteral(
                 "SELECT r.IdCierre, COALESCE(NULLIF(d.IdCuenta, 0), r.IdCuenta) AS IdCuenta, d.Valor FROM RecibosCaja r "
                 "JOIN %1 d ON d.IdPago = r.IdPago WHERE r.SwAnulado = 0 AND COALESCE(r.SwBorrador, 0) = 0"))),
         {"IdCierre", "IdCuenta", "FormaPago", "Valor"}},
    };
}

namespace {

// The receipts' lines of the invoice being updated (Facturas), each receipt as
// its last save left it: `e` an aggregate over them (rd).
QString RecibosDeFactura(const QString& e) {
    return RecibosGrabados(e, QStringLiteral("rd"), QStringLiteral("JOIN RecibosCaja r ON r.IdPago = rd.IdPago"),
                           QStringLiteral("rd.IdFactura = Facturas.IdFactura AND r.SwAnulado = 0 AND "
                                          "COALESCE(r.SwBorrador, 0) = 0 AND rd.SWNotaDébito = 0"));
}

// The invoices whose header totals `filtro` picks (" WHERE ..."), but never
// one under edit (FacturasGrabadas): its header keeps what its last save
// counted until the edit ends, and is counted again then.
QString DondeFactura(const QString& filtro) {
    const QString libre =
        QStringLiteral("NOT EXISTS (SELECT 1 FROM FacturasGrabadas fg WHERE fg.IdFactura = Facturas.IdFactura)");
    return filtro.isEmpty() ? QStringLiteral(" WHERE ") + libre
                            : QStringLiteral(" WHERE Facturas.IdFactura %1 AND %2").arg(filtro, libre);
}

}  // namespace

QString SqlTotalizarFacturas(const QString& filtro) {
    // One aggregate over the invoice's lines, with its receipts as scalar
    // subqueries: the engine walks the lines and receipt lines of each invoice
    // by their IdFactura index and builds no temporary tables, which keeps the
    // triggers cheap on every line written.
    // Each sum of amounts to the cent is stored to the cent: on SQLite a sum of
    // binary fractions may sit an ulp away, and the header's sums kept by a
    // line's change (SqlMoverTotalesFactura) are rounded the same way.
    auto suma = [](const QString& e) { return QStringLiteral("ROUND(COALESCE(SUM(%1), 0), 2)").arg(e); };
    auto recibos = [](const QString& e) { return RecibosDeFactura(e); };
    const QString bruto = suma(kBruto), descuento = suma(kValorDescuento);
    const QString impuestos = QStringLiteral("ROUND(%1 + %2, 2)").arg(suma(kValorICO), suma(kValorIva));
    const QString neto = QStringLiteral("(%1 - %2 + %3 - %4 - %5)")
                             .arg(bruto, descuento, impuestos, GlobalFacturaSql(QStringLiteral("Facturas")),
                                  DescuentoFacturaSql(QStringLiteral("Facturas")));
    const QString retenciones = RetencionesFacturaSql(QStringLiteral("Facturas"), suma(kBase));
    const QString liquidado = recibos(QStringLiteral("COALESCE(SUM(rd.Valor), 0) + COALESCE(SUM(rd.Retención), 0) + "
                                                     "COALESCE(SUM(rd.Descuento), 0)"));
    return QStringLiteral("UPDATE Facturas SET (SubTotalBruto, Des_Antes_Impuestos, SubTotalBaseImpuestos, ValorImpuesto, "
                          "ValorPagado, TotalFactura, TotalRetenciones, SaldoFactura) = (SELECT %1, %2, ROUND(%1 - %2, 2), %3, %4, %5, "
                          "%7, CASE WHEN Facturas.IdEstado = 2 THEN 0 ELSE %5 + %9 - %7 - %8 - %6 END "
                          "FROM FacturasDetalles d JOIN Facturas f ON f.IdFactura = d.IdFactura "
                          "WHERE d.IdFactura = Facturas.IdFactura)")
               .arg(bruto, descuento, impuestos, recibos(QStringLiteral("COALESCE(SUM(rd.Valor), 0)")), neto, liquidado,
                    retenciones, NotasFacturaSql(QStringLiteral("Facturas")), PropinaFacturaSql(QStringLiteral("Facturas"))) +
           DondeFactura(filtro);
}

namespace {

// The line's amounts that the header sums, each as kBruto and its kin give it,
// of the row `fila` (NEW or OLD) of the invoice being updated.
QString ImporteLíneaFila(const QString& expresión, const QString& fila) {
    QString e = expresión;
    e.replace(QStringLiteral("f.AplicarIva"), QStringLiteral("Facturas.AplicarIva"));
    e.replace(QStringLiteral("d."), fila + u'.');
    return e;
}

// The header's sums of the lines (gross, discounts, base, taxes) moved by the
// amounts of the line `fila`: added (`suma`) or taken away, each to the cent.
QString SqlMoverTotalesFactura(const QString& fila, bool suma, const QString& filtro) {
    const QString signo = suma ? QStringLiteral(" + ") : QStringLiteral(" - ");
    auto mover = [&](const QString& columna, const QString& importe) {
        return QStringLiteral("%1 = ROUND(COALESCE(%1, 0)%2(%3), 2)").arg(columna, signo, ImporteLíneaFila(importe, fila));
    };
    const QString impuestos = kValorICO + QStringLiteral(" + ") + kValorIva;
    return QStringLiteral("UPDATE Facturas SET ") + mover(QStringLiteral("SubTotalBruto"), kBruto) + QStringLiteral(", ") +
           mover(QStringLiteral("Des_Antes_Impuestos"), kValorDescuento) + QStringLiteral(", ") +
           mover(QStringLiteral("SubTotalBaseImpuestos"), kBase) + QStringLiteral(", ") +
           mover(QStringLiteral("ValorImpuesto"), impuestos) + DondeFactura(filtro);
}

QString SqlTotalesDerivadosFactura(const QString& filtro) {
    // What SqlTotalizarFacturas computes from the lines' sums, from the sums
    // the header keeps: its net, withholdings, what receipts paid and what it owes.
    const QString neto = QStringLiteral("(COALESCE(Facturas.SubTotalBruto, 0) - COALESCE(Facturas.Des_Antes_Impuestos, 0) + "
                                        "COALESCE(Facturas.ValorImpuesto, 0) - %1 - %2)")
                             .arg(GlobalFacturaSql(QStringLiteral("Facturas")), DescuentoFacturaSql(QStringLiteral("Facturas")));
    const QString retenciones =
        RetencionesFacturaSql(QStringLiteral("Facturas"), QStringLiteral("COALESCE(Facturas.SubTotalBaseImpuestos, 0)"));
    auto recibos = [](const QString& e) { return RecibosDeFactura(e); };
    const QString liquidado = recibos(QStringLiteral("COALESCE(SUM(rd.Valor), 0) + COALESCE(SUM(rd.Retención), 0) + "
                                                     "COALESCE(SUM(rd.Descuento), 0)"));
    return QStringLiteral("UPDATE Facturas SET ValorPagado = %1, TotalFactura = %2, TotalRetenciones = %3, SaldoFactura = "
                          "CASE WHEN Facturas.IdEstado = 2 THEN 0 ELSE %2 + %4 - %3 - %5 - %6 END")
               .arg(recibos(QStringLiteral("COALESCE(SUM(rd.Valor), 0)")), neto, retenciones,
                    PropinaFacturaSql(QStringLiteral("Facturas")), NotasFacturaSql(QStringLiteral("Facturas")), liquidado) +
           DondeFactura(filtro);
}

}  // namespace

namespace {

// The columns of a line and of a receipt line that change what an invoice is worth or owes.
const QString kColumnasLínea =
    QStringLiteral("IdFactura, Cantidad, PrecioUnidad, Descuento, ValorDescuento, IvaPorcentaje, ICO_Porcentaje");
const QString kColumnasRecibo = QStringLiteral("IdFactura, IdPago, Valor, Retención, Descuento, SWNotaDébito");
// The header's own columns that change its totals.
const QString kColumnasEncabezado = QStringLiteral("DescuentoGlobal, ValorPropina, AplicarIva, IdEstado, Descuento, "
                                                   "AplicarRetención, Retención, BaseRetención, IvaRetención");

const char* const kDisparadores[] = {
    "FacturasDetalles_Totales_Alta", "FacturasDetalles_Totales_Cambio", "FacturasDetalles_Totales_Baja",
    "Reciboscajadetalle_Totales_Alta", "Reciboscajadetalle_Totales_Cambio", "Reciboscajadetalle_Totales_Baja",
    "RecibosCaja_Totales_Cambio", "RecibosCaja_Totales_Baja", "Facturas_Totales_Alta", "Facturas_Totales_Cambio",
    "NotasDebito_Totales_Alta", "NotasDebito_Totales_Cambio", "NotasDebito_Totales_Baja",
    "NotasDebitoDetalles_Totales_Alta", "NotasDebitoDetalles_Totales_Cambio", "NotasDebitoDetalles_Totales_Baja",
    "RetencionesDocumentos_Totales_Alta", "RetencionesDocumentos_Totales_Cambio", "RetencionesDocumentos_Totales_Baja",
};

// The columns of a customer note, of its lines and of a withholding row that
// change what the invoice they correct owes.
const QString kColumnasNota =
    QStringLiteral("IdFactura, SwAnulado, SwBorrador, FacturarIva, Descuento, ValorRetención, IvaRetención");
const QString kColumnasLíneaNota =
    QStringLiteral("IdNota, Cantidad, PrecioUnidad, Descuento, ValorDescuento, IvaPorcentaje, ICO_Porcentaje");
const QString kColumnasRetención = QStringLiteral("IdFactura, IdNotaC, ValorRetencion");

}  // namespace

std::vector<QString> GuionesTotalesFacturas(plataforma::Motor motor) {
    std::vector<QString> g;
    // Every header's totals, once, for rows written before the triggers existed.
    const QString todas = SqlTotalizarFacturas(QString());
    if (motor == plataforma::Motor::SQLite) {
        for (const char* n : kDisparadores) g.push_back(QStringLiteral("DROP TRIGGER IF EXISTS ") + QString::fromUtf8(n));
        auto disparador = [&](const char* nombre, const QString& cuándo, const QString& cuerpo) {
            g.push_back(QStringLiteral("CREATE TRIGGER %1 %2 BEGIN %3 END").arg(QString::fromUtf8(nombre), cuándo, cuerpo));
        };
        // Pending lines and loose receipt lines hang from invoice 0, which keeps no totals.
        auto de = [](const QString& id) {
            return SqlTotalizarFacturas(QStringLiteral("= %1 AND %1 > 0").arg(id)) + u';';
        };
        // Pending lines hang from invoice 0, which has no totals to keep. A
        // line written moves its invoice's sums by its own amounts, old and
        // new, so that it costs the same in a document of 10 lines as of 2,000.
        auto quita = [](const QString& id) {
            return SqlMoverTotalesFactura(QStringLiteral("OLD"), false, QStringLiteral("= %1 AND %1 > 0").arg(id)) + u';';
        };
        auto pone = [](const QString& id) {
            return SqlMoverTotalesFactura(QStringLiteral("NEW"), true, QStringLiteral("= %1 AND %1 > 0").arg(id)) + u';';
        };
        auto derivados = [](const QString& filtro) { return SqlTotalesDerivadosFactura(filtro) + u';'; };
        disparador("FacturasDetalles_Totales_Alta", QStringLiteral("AFTER INSERT ON FacturasDetalles WHEN NEW.IdFactura > 0"),
                   pone(QStringLiteral("NEW.IdFactura")) + derivados(QStringLiteral("= NEW.IdFactura")));
        disparador("FacturasDetalles_Totales_Cambio",
                   QStringLiteral("AFTER UPDATE OF %1 ON FacturasDetalles").arg(kColumnasLínea),
                   quita(QStringLiteral("OLD.IdFactura")) + pone(QStringLiteral("NEW.IdFactura")) +
                       derivados(QStringLiteral("= NEW.IdFactura AND NEW.IdFactura > 0")) +
                       derivados(QStringLiteral("= OLD.IdFactura AND OLD.IdFactura > 0 AND OLD.IdFactura <> NEW.IdFactura")));
        disparador("FacturasDetalles_Totales_Baja", QStringLiteral("AFTER DELETE ON FacturasDetalles WHEN OLD.IdFactura > 0"),
                   quita(QStringLiteral("OLD.IdFactura")) + derivados(QStringLiteral("= OLD.IdFactura")));
        disparador("Reciboscajadetalle_Totales_Alta", QStringLiteral("AFTER INSERT ON Reciboscajadetalle"),
                   de(QStringLiteral("NEW.IdFactura")));
        disparador("Reciboscajadetalle_Totales_Cambio",
                   QStringLiteral("AFTER UPDATE OF %1 ON Reciboscajadetalle").arg(kColumnasRecibo),
                   de(QStringLiteral("NEW.IdFactura")) +
                       SqlTotalizarFacturas(QStringLiteral("= OLD.IdFactura AND OLD.IdFactura > 0 AND OLD.IdFactura <> NEW.IdFactura")) + u';');
        disparador("Reciboscajadetalle_Totales_Baja", QStringLiteral("AFTER DELETE ON Reciboscajadetalle"),
                   de(QStringLiteral("OLD.IdFactura")));
        const QString delRecibo = QStringLiteral("IN (SELECT x.IdFactura FROM Reciboscajadetalle x WHERE x.IdPago = OLD.IdPago)");
        disparador("RecibosCaja_Totales_Cambio", QStringLiteral("AFTER UPDATE OF SwAnulado, SwBorrador ON RecibosCaja"),
                   SqlTotalizarFacturas(delRecibo) + u';');
        disparador("RecibosCaja_Totales_Baja", QStringLiteral("AFTER DELETE ON RecibosCaja"),
                   SqlTotalizarFacturas(delRecibo) + u';');
        disparador("Facturas_Totales_Alta", QStringLiteral("AFTER INSERT ON Facturas"), de(QStringLiteral("NEW.IdFactura")));
        disparador("Facturas_Totales_Cambio", QStringLiteral("AFTER UPDATE OF %1 ON Facturas").arg(kColumnasEncabezado),
                   de(QStringLiteral("NEW.IdFactura")));
        // A customer note, its lines and the withholding rows of an invoice or of
        // a note change what the invoice they name owes.
        auto entre = [](const QString& conjunto) {
            return SqlTotalizarFacturas(QStringLiteral("IN (%1) AND Facturas.IdFactura > 0").arg(conjunto)) + u';';
        };
        auto deNota = [](const char* fila) {
            return QStringLiteral("SELECT IdFactura FROM NotasDebito WHERE IdNota = %1.IdNota").arg(QLatin1String(fila));
        };
        auto deRetención = [](const char* fila) {
            return QStringLiteral("SELECT %1.IdFactura UNION SELECT IdFactura FROM NotasDebito WHERE IdNota = %1.IdNotaC")
                .arg(QLatin1String(fila));
        };
        disparador("NotasDebito_Totales_Alta", QStringLiteral("AFTER INSERT ON NotasDebito"), entre(QStringLiteral("NEW.IdFactura")));
        disparador("NotasDebito_Totales_Cambio", QStringLiteral("AFTER UPDATE OF %1 ON NotasDebito").arg(kColumnasNota),
                   entre(QStringLiteral("NEW.IdFactura, OLD.IdFactura")));
        disparador("NotasDebito_Totales_Baja", QStringLiteral("AFTER DELETE ON NotasDebito"), entre(QStringLiteral("OLD.IdFactura")));
        disparador("NotasDebitoDetalles_Totales_Alta", QStringLiteral("AFTER INSERT ON NotasDebitoDetalles"), entre(deNota("NEW")));
        disparador("NotasDebitoDetalles_Totales_Cambio",
                   QStringLiteral("AFTER UPDATE OF %1 ON NotasDebitoDetalles").arg(kColumnasLíneaNota),
                   entre(deNota("NEW") + QStringLiteral(" UNION ") + deNota("OLD")));
        disparador("NotasDebitoDetalles_Totales_Baja", QStringLiteral("AFTER DELETE ON NotasDebitoDetalles"), entre(deNota("OLD")));
        disparador("RetencionesDocumentos_Totales_Alta", QStringLiteral("AFTER INSERT ON RetencionesDocumentos"),
                   entre(deRetención("NEW")));
        disparador("RetencionesDocumentos_Totales_Cambio",
                   QStringLiteral("AFTER UPDATE OF %1 ON RetencionesDocumentos").arg(kColumnasRetención),
                   entre(deRetención("NEW") + QStringLiteral(" UNION ") + deRetención("OLD")));
        disparador("RetencionesDocumentos_Totales_Baja", QStringLiteral("AFTER DELETE ON RetencionesDocumentos"),
                   entre(deRetención("OLD")));
        g.push_back(todas);
        return g;
    }
    // PostgreSQL: one function keeps an invoice's totals; each trigger calls it
    // for the invoices its row touches. The totals' own UPDATE of Facturas sets
    // none of the columns the header trigger watches, so it does not fire again.
    g.push_back(QStringLiteral("CREATE OR REPLACE FUNCTION FacturasTotalizar(pIdFactura bigint) RETURNS void "
                               "LANGUAGE plpgsql AS $$\nBEGIN\n    ") +
                SqlTotalizarFacturas(QStringLiteral("= pIdFactura")) + QStringLiteral(";\nEND $$"));
    g.push_back(QStringLiteral(
        "CREATE OR REPLACE FUNCTION FacturasTotalesPorFila() RETURNS trigger LANGUAGE plpgsql AS $$\n"
        "BEGIN\n"
        "    IF TG_OP <> 'DELETE' THEN\n"
        "        IF NEW.IdFactura > 0 THEN PERFORM FacturasTotalizar(NEW.IdFactura); END IF;\n"
        "    END IF;\n"
        "    IF TG_OP = 'DELETE' THEN\n"
        "        IF OLD.IdFactura > 0 THEN PERFORM FacturasTotalizar(OLD.IdFactura); END IF;\n"
        "    ELSIF TG_OP = 'UPDATE' THEN\n"
        "        IF OLD.IdFactura > 0 AND OLD.IdFactura IS DISTINCT FROM NEW.IdFactura THEN "
        "PERFORM FacturasTotalizar(OLD.IdFactura); END IF;\n"
        "    END IF;\n"
        "    RETURN NULL;\n"
        "END $$"));
    g.push_back(QStringLiteral(
        "CREATE OR REPLACE FUNCTION FacturasTotalesPorRecibo() RETURNS trigger LANGUAGE plpgsql AS $$\n"
        "BEGIN\n"
        "    PERFORM FacturasTotalizar(x.IdFactura) FROM (SELECT DISTINCT IdFactura FROM Reciboscajadetalle "
        "WHERE IdPago = OLD.IdPago) x;\n"
        "    RETURN NULL;\n"
        "END $$"));
    // A line written moves its invoice's sums by its own amounts, old and new.
    {
        const QString quita = SqlMoverTotalesFactura(QStringLiteral("OLD"), false, QStringLiteral("= OLD.IdFactura"));
        const QString pone = SqlMoverTotalesFactura(QStringLiteral("NEW"), true, QStringLiteral("= NEW.IdFactura"));
        const QString deNueva = SqlTotalesDerivadosFactura(QStringLiteral("= NEW.IdFactura"));
        const QString deVieja = SqlTotalesDerivadosFactura(QStringLiteral("= OLD.IdFactura"));
        g.push_back(QStringLiteral("CREATE OR REPLACE FUNCTION FacturasTotalesPorLinea() RETURNS trigger LANGUAGE plpgsql AS $$\n"
                                   "BEGIN\n"
                                   "    IF TG_OP = 'INSERT' THEN\n"
                                   "        IF NEW.IdFactura > 0 THEN %1; %2; END IF;\n"
                                   "    ELSIF TG_OP = 'DELETE' THEN\n"
                                   "        IF OLD.IdFactura > 0 THEN %3; %4; END IF;\n"
                                   "    ELSE\n"
                                   "        IF OLD.IdFactura > 0 THEN %3; END IF;\n"
                                   "        IF NEW.IdFactura > 0 THEN %1; %2; END IF;\n"
                                   "        IF OLD.IdFactura > 0 AND OLD.IdFactura IS DISTINCT FROM NEW.IdFactura THEN %4; END IF;\n"
                                   "    END IF;\n"
                                   "    RETURN NULL;\n"
                                   "END $$")
                        .arg(pone, deNueva, quita, deVieja));
    }
    g.push_back(QStringLiteral("DROP TRIGGER IF EXISTS FacturasDetalles_Totales ON FacturasDetalles"));
    g.push_back(QStringLiteral("CREATE TRIGGER FacturasDetalles_Totales AFTER INSERT OR DELETE OR UPDATE OF %1 ON "
                               "FacturasDetalles FOR EACH ROW EXECUTE PROCEDURE FacturasTotalesPorLinea()")
                    .arg(kColumnasLínea));
    g.push_back(QStringLiteral("DROP TRIGGER IF EXISTS Reciboscajadetalle_Totales ON Reciboscajadetalle"));
    g.push_back(QStringLiteral("CREATE TRIGGER Reciboscajadetalle_Totales AFTER INSERT OR DELETE OR UPDATE OF %1 ON "
                               "Reciboscajadetalle FOR EACH ROW EXECUTE PROCEDURE FacturasTotalesPorFila()")
                    .arg(kColumnasRecibo));
    g.push_back(QStringLiteral("DROP TRIGGER IF EXISTS RecibosCaja_Totales ON RecibosCaja"));
    g.push_back(QStringLiteral("CREATE TRIGGER RecibosCaja_Totales AFTER DELETE OR UPDATE OF SwAnulado, SwBorrador ON RecibosCaja "
                               "FOR EACH ROW EXECUTE PROCEDURE FacturasTotalesPorRecibo()"));
    // A customer note, its lines and the withholding rows of an invoice or of a
    // note: the invoice they name. A note's header is a row naming its invoice
    // as an invoice line is.
    g.push_back(QStringLiteral(
        "CREATE OR REPLACE FUNCTION FacturasTotalesPorLineaNota() RETURNS trigger LANGUAGE plpgsql AS $$\n"
        "BEGIN\n"
        "    IF TG_OP <> 'DELETE' THEN\n"
        "        PERFORM FacturasTotalizar(n.IdFactura) FROM NotasDebito n WHERE n.IdNota = NEW.IdNota AND n.IdFactura > 0;\n"
        "    END IF;\n"
        "    IF TG_OP <> 'INSERT' THEN\n"
        "        PERFORM FacturasTotalizar(n.IdFactura) FROM NotasDebito n WHERE n.IdNota = OLD.IdNota AND n.IdFactura > 0;\n"
        "    END IF;\n"
        "    RETURN NULL;\n"
        "END $$"));
    g.push_back(QStringLiteral(
        "CREATE OR REPLACE FUNCTION FacturasTotalesPorRetencion() RETURNS trigger LANGUAGE plpgsql AS $$\n"
        "BEGIN\n"
        "    IF TG_OP <> 'DELETE' THEN\n"
        "        IF NEW.IdFactura > 0 THEN PERFORM FacturasTotalizar(NEW.IdFactura); END IF;\n"
        "        PERFORM FacturasTotalizar(n.IdFactura) FROM NotasDebito n WHERE n.IdNota = NEW.IdNotaC AND n.IdFactura > 0;\n"
        "    END IF;\n"
        "    IF TG_OP <> 'INSERT' THEN\n"
        "        IF OLD.IdFactura > 0 THEN PERFORM FacturasTotalizar(OLD.IdFactura); END IF;\n"
        "        PERFORM FacturasTotalizar(n.IdFactura) FROM NotasDebito n WHERE n.IdNota = OLD.IdNotaC AND n.IdFactura > 0;\n"
        "    END IF;\n"
        "    RETURN NULL;\n"
        "END $$"));
    g.push_back(QStringLiteral("DROP TRIGGER IF EXISTS NotasDebito_Totales ON NotasDebito"));
    g.push_back(QStringLiteral("CREATE TRIGGER NotasDebito_Totales AFTER INSERT OR DELETE OR UPDATE OF %1 ON NotasDebito "
                               "FOR EACH ROW EXECUTE PROCEDURE FacturasTotalesPorFila()")
                    .arg(kColumnasNota));
    g.push_back(QStringLiteral("DROP FUNCTION IF EXISTS FacturasTotalesPorNota()"));
    g.push_back(QStringLiteral("DROP TRIGGER IF EXISTS NotasDebitoDetalles_Totales ON NotasDebitoDetalles"));
    g.push_back(QStringLiteral("CREATE TRIGGER NotasDebitoDetalles_Totales AFTER INSERT OR DELETE OR UPDATE OF %1 ON "
                               "NotasDebitoDetalles FOR EACH ROW EXECUTE PROCEDURE FacturasTotalesPorLineaNota()")
                    .arg(kColumnasLíneaNota));
    g.push_back(QStringLiteral("DROP TRIGGER IF EXISTS RetencionesDocumentos_Totales ON RetencionesDocumentos"));
    g.push_back(QStringLiteral("CREATE TRIGGER RetencionesDocumentos_Totales AFTER INSERT OR DELETE OR UPDATE OF %1 ON "
                               "RetencionesDocumentos FOR EACH ROW EXECUTE PROCEDURE FacturasTotalesPorRetencion()")
                    .arg(kColumnasRetención));
    g.push_back(QStringLiteral("DROP TRIGGER IF EXISTS Facturas_Totales ON Facturas"));
    g.push_back(QStringLiteral("CREATE TRIGGER Facturas_Totales AFTER INSERT OR UPDATE OF %1 ON Facturas "
                               "FOR EACH ROW EXECUTE PROCEDURE FacturasTotalesPorFila()")
                    .arg(kColumnasEncabezado));
    g.push_back(todas);
    return g;
}

void TotalizarFactura(plataforma::Conexión& c, long long idFactura) {
    c.Ejecutar(SqlTotalizarFacturas(QStringLiteral("= ?")), {idFactura});
}

namespace {
// Meal vouchers are owed by the company that issued them until it pays them:
// a receivable of their own, never money in a bank.
constexpr const char* kCuentaVales = "138095";
constexpr const char* kNombreCuentaVales = "Vales por cobrar";
constexpr int kFormaVales = 2;  // SWFormaPago of a vouchers account
}  // namespace

void CargarCuentasPagoDemo(plataforma::Conexión& c) {
    struct Cuenta {
        int id;
        const char* nombre;
        const char* puc;
        const char* nombrePuc;  // the ledger account's name in the chart, when it lacks it
        int efectivo;
        int forma;
    } cuentas[] = {{1, "CAJA GENERAL", "110505", "Caja general", 1, 0},
                   {2, "BANCO", "111005", "Bancos nacionales", 0, 1},
                   {3, "TRANSFERENCIA", "111005", "Bancos nacionales", 0, 1},
                   {7, "CORTESÍA", "530535", "Descuentos comerciales condicionados", 0, 1},
                   {8, "TARJETA", "111010", "Bancos - pagos con tarjeta", 0, 1},
                   {11, "VALES", kCuentaVales, kNombreCuentaVales, 0, 2}};
    for (const Cuenta& k : cuentas) {
        if (c.Consultar(QStringLiteral("SELECT 1 FROM TablaCuentas WHERE IdCuenta = ?"), {k.id}).Fin())
            c.Ejecutar(QStringLiteral("INSERT INTO TablaCuentas (IdCuenta, NombreCuenta, CuentaCaja, Efectivo, "
                                      "SWFormaPago, IdEmpresa) VALUES (?, ?, ?, ?, ?, 0)"),
                       {k.id, QString::fromUtf8(k.nombre), QString::fromLatin1(k.puc), k.efectivo, k.forma});
        AgregarCuentaPuc(c, QString::fromLatin1(k.puc), QString::fromUtf8(k.nombrePuc));
    }
}

QStringList AsignarCuentasLibroPagos(plataforma::Conexión& c) {
    // The parties' groups: the first four digits of the customers' and
    // suppliers' accounts of every company, and the chart's own.
    QSet<QString> grupos{QStringLiteral("1305"), QStringLiteral("2205")};
    for (plataforma::Registros r = c.Consultar(QStringLiteral(
             "SELECT IdPuc FROM ConfCuentasContables WHERE Concepto IN ('Clientes', 'Proveedores', 'ProveedoresExterior') "
             "AND COALESCE(IdCuenta, 0) = 0"));
         !r.Fin(); r.MoverSiguiente()) {
        const QString cuenta = r.Campo(0).EsNulo() ? QString() : CuentaVálida(r.Campo(0).TextoInvariante());
        if (cuenta.size() >= 4) grupos.insert(cuenta.left(4));
    }
    struct Cambio {
        long long id;
        QString nombre, cuenta;
    };
    std::vector<Cambio> cambios;
    std::map<long long, std::unique_ptr<CuentasEmpresa>> empresas;
    for (plataforma::Registros r = c.Consultar(QStringLiteral(
             "SELECT IdCuenta, NombreCuenta, CuentaCaja, COALESCE(Efectivo, 0), SWFormaPago, COALESCE(IdEmpresa, 0) "
             "FROM TablaCuentas ORDER BY IdCuenta"));
         !r.Fin(); r.MoverSiguiente()) {
        const QString propia = r.Campo(2).EsNulo() ? QString() : CuentaVálida(r.Campo(2).TextoInvariante());
        if (!propia.isEmpty() && !grupos.contains(propia.left(4))) continue;
        const bool efectivo = r.Campo(3).Entero() == 1 || (!r.Campo(4).EsNulo() && r.Campo(4).Entero() == 0);
        const long long empresa = r.Campo(5).Entero();
        if (!efectivo && !r.Campo(4).EsNulo() && r.Campo(4).Entero() == kFormaVales) {
            // Vouchers take the vouchers' receivable, as a new company's do.
            const QString vales = QString::fromLatin1(kCuentaVales);
            if (vales == propia) continue;
            AgregarCuentaPuc(c, vales, QString::fromUtf8(kNombreCuentaVales));
            cambios.push_back({r.Campo(0).Entero(), r.Campo(1).EsNulo() ? QString() : r.Campo(1).TextoInvariante().trimmed(), vales});
            continue;
        }
        auto it = empresas.find(empresa);
        if (it == empresas.end()) it = empresas.emplace(empresa, std::make_unique<CuentasEmpresa>(c, empresa)).first;
        const QString concepto = efectivo ? QStringLiteral("Caja") : QStringLiteral("Bancos");
        QString cuenta;
        try {
            cuenta = it->second->Cuenta(concepto);
        } catch (const plataforma::ErrorBaseDatos&) {
        }
        QString nombre;
        for (const CuentaPredeterminada& p : CuentasPredeterminadas())
            if (concepto == QLatin1String(p.concepto)) {
                if (cuenta.isEmpty()) cuenta = QString::fromLatin1(p.cuenta);
                if (cuenta == QLatin1String(p.cuenta)) nombre = QString::fromUtf8(p.nombre);
            }
        if (cuenta == propia) continue;
        if (!nombre.isEmpty()) AgregarCuentaPuc(c, cuenta, nombre);
        cambios.push_back({r.Campo(0).Entero(), r.Campo(1).EsNulo() ? QString() : r.Campo(1).TextoInvariante().trimmed(), cuenta});
    }
    QStringList hechos;
    for (const Cambio& k : cambios) {
        c.Ejecutar(QStringLiteral("UPDATE TablaCuentas SET CuentaCaja = ? WHERE IdCuenta = ?"), {k.cuenta, k.id});
        hechos << QStringLiteral("%1: %2").arg(k.nombre.isEmpty() ? QString::number(k.id) : k.nombre, k.cuenta);
    }
    return hechos;
}

QStringList LlevarValesACuentaPropia(plataforma::Conexión& c) {
    const QString bancos = QStringLiteral("111005"), vales = QString::fromLatin1(kCuentaVales);
    QStringList hechos;
    for (plataforma::Registros r = c.Consultar(QStringLiteral("SELECT IdCuenta, NombreCuenta FROM TablaCuentas WHERE "
                                                              "SWFormaPago = ? AND CuentaCaja = ? ORDER BY IdCuenta"),
                                               {kFormaVales, bancos});
         !r.Fin(); r.MoverSiguiente())
        hechos << QStringLiteral("%1: %2").arg(r.Campo(1).EsNulo() || r.Campo(1).Texto().trimmed().isEmpty()
                                                   ? r.Campo(0).TextoInvariante()
                                                   : r.Campo(1).Texto().trimmed(),
                                               vales);
    if (hechos.isEmpty()) return hechos;
    AgregarCuentaPuc(c, vales, QString::fromUtf8(kNombreCuentaVales));
    c.Ejecutar(QStringLiteral("UPDATE TablaCuentas SET CuentaCaja = ? WHERE SWFormaPago = ? AND CuentaCaja = ?"),
               {vales, kFormaVales, bancos});
    return hechos;
}

}  // namespace basedatos
