// What an account owes, side by side in every reader: the invoice view, the
// header's kept totals, the floor, the print views and the printed PDFs of the
// invoice, the pre-bill and the cash closing, the day's payments list, the
// split's own totals and the day close, over accounts that carry consumption
// tax, VAT, line and global discounts and a tip: open, paid at once, a deposit
// then the rest, and split.
#include "dinero_soporte.h"
#include "basedatos/documentos/contabilizacion.h"

#include "telarin/informes/impresoras.h"
#include "vendora/documentos/productos_documento.h"
#include "vendora/estacion/cambiar_mesa.h"
#include "vendora/pagos/pagos_transacciones.h"

using namespace pruebas_dinero;

namespace {

class CuentasDinero : public BaseDinero {
protected:
    struct Cifras {
        Decimal total, pagado, debe;
    };
    // Total (with the tip), paid and owed as each reader gives them.
    std::vector<std::pair<const char*, Cifras>> Lectores(long long id) {
        std::vector<std::pair<const char*, Cifras>> r;
        const Valores v{id};
        r.push_back({"FacturasConsulta",
                     {Valor1("SELECT NetoFactura FROM FacturasConsulta WHERE IdFactura = ?", v),
                      Valor1("SELECT Pagado FROM FacturasConsulta WHERE IdFactura = ?", v),
                      Valor1("SELECT Debe FROM FacturasConsulta WHERE IdFactura = ?", v)}});
        r.push_back({"encabezado",
                     {Valor1("SELECT TotalFactura + ValorPropina FROM Facturas WHERE IdFactura = ?", v),
                      Valor1("SELECT ValorPagado FROM Facturas WHERE IdFactura = ?", v),
                      Valor1("SELECT SaldoFactura FROM Facturas WHERE IdFactura = ?", v)}});
        r.push_back({"ImpresiónFacturas",
                     {Valor1("SELECT TotalPagar FROM ImpresiónFacturas WHERE IdFactura = ?", v),
                      Valor1("SELECT ValorPagado FROM ImpresiónFacturas WHERE IdFactura = ?", v),
                      Valor1("SELECT SaldoFactura FROM ImpresiónFacturas WHERE IdFactura = ?", v)}});
        return r;
    }
    void Comparar(const char* caso, long long id, const Cifras& esperado) {
        for (const auto& [lector, cifras] : Lectores(id)) {
            SCOPED_TRACE(std::string(caso) + " / " + lector);
            EXPECT_EQ(cifras.total, esperado.total);
            EXPECT_EQ(cifras.pagado, esperado.pagado);
            EXPECT_EQ(cifras.debe, esperado.debe);
        }
    }
    QString Pagar(long long id, long long cuenta, Decimal entregado) {
        PagoCuenta p;
        p.idFactura = QString::number(id);
        p.valorPago = Valor1("SELECT Debe FROM FacturasConsulta WHERE IdFactura = ?", {id});
        p.valorPagado = entregado;
        p.idCuenta = cuenta;
        p.idCierre = QString::number(día_);
        return RegistrarPagoCuenta(p);
    }
};

TEST_P(CuentasDinero, CadaLectorDiceLoMismoQueLaCuenta) {
    telarin::ImpresorasDePrueba impresoras;
    const Cuenta completa = CuentaCompleta();
    const Decimal neto = Neto(completa);
    ASSERT_GT(neto, Decimal());

    // Open: nothing paid, the floor shows what it owes, the pre-bill prints the
    // net before the tip.
    const long long abierta = Abrir(1, completa);
    Comparar("abierta", abierta, {neto, Decimal(), neto});
    EXPECT_EQ(Valor1("SELECT Debe FROM PuntoVentaEstadoMesaActual WHERE Id = 1"), neto);
    const QString precuenta = TextoImpreso("53", abierta);
    EXPECT_EQ(Impreso(precuenta, QStringLiteral("TOTAL")), NetoSinPropina(completa)) << precuenta.toStdString();

    // Merged: another table's account joins this one through the table-change
    // dialog; the joined account owes both.
    const long long destino = Abrir(6, completa);
    const Cuenta suelta{{{kBandeja}, {kVino}}};
    const long long origen = Abrir(5, suelta);
    {
        vendora::SubCambiarMesa d;
        d.Preparar(QString::number(origen));
        d.ElegirMesa(d.FilaMesa(6));
        ASSERT_EQ(d.CuentaDestino(), destino);
        for (int i = 0; i < 3; ++i) diálogos_->respuestas.push_back(plataforma::Sí);
        d.PasarTodo();
    }
    EXPECT_EQ(Valor1("SELECT count(*) FROM Facturas WHERE IdFactura = ?", {origen}), Decimal());
    const Decimal unida = neto + NetoSinPropina(suelta);
    Comparar("unida", destino, {unida, Decimal(), unida});
    EXPECT_EQ(Valor1("SELECT Debe FROM PuntoVentaEstadoMesaActual WHERE Id = 6"), unida);

    // Paid at once in cash, with change: what was paid is what was owed.
    const long long pagada = Abrir(2, completa);
    ASSERT_NE(Pagar(pagada, 1, neto + Dec("2880")), QStringLiteral("0"));
    Comparar("pagada", pagada, {neto, neto, Decimal()});
    const QString factura = TextoImpreso("23", pagada);
    EXPECT_EQ(Impreso(factura, QStringLiteral("TOTAL")), NetoSinPropina(completa)) << factura.toStdString();
    EXPECT_EQ(Impreso(factura, QStringLiteral("TOTALPAGADO")), neto) << factura.toStdString();

    // A deposit, then the rest by card: both count.
    const long long abonada = Abrir(3, completa);
    AbonoCuenta abono;
    abono.idFactura = QString::number(abonada);
    abono.idCuenta = 1;
    abono.valor = Dec("20000");
    abono.idCierre = QString::number(día_);
    ASSERT_NE(RegistrarAbonoCuenta(abono), QStringLiteral("0"));
    Comparar("abono", abonada, {neto, Dec("20000"), neto - Dec("20000")});
    EXPECT_EQ(Valor1("SELECT Debe FROM PuntoVentaEstadoMesaActual WHERE Id = 3"), neto - Dec("20000"));
    ASSERT_NE(Pagar(abonada, 8, neto - Dec("20000")), QStringLiteral("0"));
    Comparar("abono y resto", abonada, {neto, neto, Decimal()});

    // Split: the wine goes to a new account, which the procedure totals as the
    // view does; the rest, its discount and tip stay.
    const long long original = Abrir(4, completa);
    c_->Ejecutar(QStringLiteral("UPDATE FacturasDetalles SET CantAjuste = 1 WHERE IdFactura = ? AND IdProducto = ?"),
                 {original, kVino});
    const auto división = c_->LlamarProcedimiento(
        QStringLiteral("PuntoVenta_DividirFactura"),
        {{"@IdEmpresa", Valor(0)}, {"@IdFactura", Valor(original)}, {"@IdCuenta", Valor(1)}, {"@IdCierre", Valor(día_)}});
    const long long nueva = división.Salida(QStringLiteral("IdFacturaN")).Entero();
    const Decimal vino = NetoSinPropina({{{kVino}}});
    EXPECT_EQ(división.Salida(QStringLiteral("NTotal")).Decimal(), vino);
    EXPECT_EQ(división.Salida(QStringLiteral("Impuesto")).Decimal(),
              Valor1("SELECT ValorICO + Impuesto FROM FacturasConsulta WHERE IdFactura = ?", {nueva}));
    EXPECT_GT(división.Salida(QStringLiteral("Impuesto")).Decimal(), Decimal());
    Comparar("dividida, la nueva", nueva, {vino, Decimal(), vino});
    Comparar("dividida, la que queda", original, {neto - vino, Decimal(), neto - vino});
    ASSERT_NE(Pagar(nueva, 1, vino), QStringLiteral("0"));
    ASSERT_NE(Pagar(original, 8, neto - vino), QStringLiteral("0"));
    Comparar("dividida y pagada", original, {neto - vino, neto - vino, Decimal()});

    // The day's payments list: each paid invoice's total beside what its receipts took.
    for (long long f : {pagada, abonada, nueva, original}) {
        SCOPED_TRACE(f);
        EXPECT_EQ(Valor1("SELECT MAX(TotalFactura) FROM InfVentasDíaPagos WHERE IdFactura = ?", {f}),
                  Valor1("SELECT NetoFactura FROM FacturasConsulta WHERE IdFactura = ?", {f}));
        EXPECT_EQ(Valor1("SELECT SUM(Pagos) FROM InfVentasDíaPagos WHERE IdFactura = ?", {f}),
                  Valor1("SELECT Pagado FROM FacturasConsulta WHERE IdFactura = ?", {f}));
    }

    // The day close: sales are what the paid accounts were worth, all of it
    // taken; cash is what came in cash, the card stays out of the drawer.
    const Decimal vendido = Valor1("SELECT SUM(NetoFactura) FROM FacturasConsulta WHERE IdCierre = ? AND SWRegistrar = 1",
                                   {día_});
    const Decimal cobrado = Valor1("SELECT SUM(d.Valor) FROM Reciboscajadetalle d JOIN RecibosCaja r ON r.IdPago = "
                                   "d.IdPago WHERE r.IdCierre = ?",
                                   {día_});
    const Decimal efectivo = Valor1("SELECT SUM(d.Valor) FROM Reciboscajadetalle d JOIN RecibosCaja r ON r.IdPago = "
                                    "d.IdPago WHERE r.IdCierre = ? AND r.IdCuenta = 1",
                                    {día_});
    EXPECT_EQ(vendido, neto * Decimal(3));
    EXPECT_EQ(cobrado, vendido);
    CerrarDíaCaja(QString::number(día_));
    EXPECT_EQ(Valor1("SELECT VentasTotales FROM CierreDiarioCaja WHERE IdCierre = ?", {día_}), vendido);
    EXPECT_EQ(Valor1("SELECT VentasCrédito FROM CierreDiarioCaja WHERE IdCierre = ?", {día_}), Decimal());
    EXPECT_EQ(Valor1("SELECT VentasEfectivo FROM CierreDiarioCaja WHERE IdCierre = ?", {día_}), efectivo);
    EXPECT_EQ(Valor1("SELECT VentasOtrosMedios FROM CierreDiarioCaja WHERE IdCierre = ?", {día_}), cobrado - efectivo);
    const Decimal propinas = Valor1("SELECT SUM(ValorPropina) FROM FacturasConsulta WHERE IdCierre = ? AND "
                                    "SWRegistrar = 1",
                                    {día_});
    const QString cierre = TextoImpreso("45", día_);
    EXPECT_EQ(Impreso(cierre, QStringLiteral("TOTALVENTAS")), vendido - propinas) << cierre.toStdString();
    EXPECT_EQ(Impreso(cierre, QStringLiteral("Propinas")), propinas) << cierre.toStdString();
    EXPECT_EQ(Impreso(cierre, QStringLiteral("Pagosenefectivo")), efectivo) << cierre.toStdString();
    EXPECT_EQ(Impreso(cierre, QStringLiteral("Tarjetasyotrosmedios")), cobrado - efectivo) << cierre.toStdString();
    EXPECT_EQ(Impreso(cierre, QStringLiteral("TOTALENCAJA")), Dec("100000") + efectivo) << cierre.toStdString();
}

// The header keeps FacturasConsulta's figures at every step of an account's
// life, whoever writes: a line added, changed, moved and deleted, the discount
// and tip, a receipt voided, the account voided.
TEST_P(CuentasDinero, ElEncabezadoSigueALaVistaEnCadaCambio) {
    const long long id = Abrir(5, CuentaCompleta());
    const long long otra = Abrir(6, {{{kBandeja}}});
    auto igual = [&](const char* paso) {
        SCOPED_TRACE(paso);
        for (long long f : {id, otra}) {
            for (const char* columnas : {"TotalBruto, SubTotalBruto", "DescuentoAntesIVA, Des_Antes_Impuestos",
                                         "ValorICO + Impuesto, ValorImpuesto", "NetoAntesPropina, TotalFactura",
                                         "Pagado, ValorPagado", "Debe, SaldoFactura"}) {
                const QStringList par = QString::fromLatin1(columnas).split(QStringLiteral(", "));
                EXPECT_EQ(Valor1(QStringLiteral("SELECT %1 FROM FacturasConsulta WHERE IdFactura = ?").arg(par[0]), {f}),
                          Valor1(QStringLiteral("SELECT %1 FROM Facturas WHERE IdFactura = ?").arg(par[1]), {f}))
                    << f << " " << columnas;
            }
        }
    };
    igual("abierta");
    c_->Ejecutar(QStringLiteral("UPDATE FacturasDetalles SET Cantidad = 3, Descuento = 0.25 WHERE IdFactura = ? AND "
                                "IdProducto = ?"),
                 {id, kVino});
    igual("línea cambiada");
    c_->Ejecutar(QStringLiteral("UPDATE FacturasDetalles SET IdFactura = ? WHERE IdFactura = ? AND IdProducto = ?"),
                 {otra, id, kLimonada});
    igual("líneas movidas a otra cuenta");
    c_->Ejecutar(QStringLiteral("DELETE FROM FacturasDetalles WHERE IdFactura = ? AND IdProducto = ?"), {otra, kBandeja});
    igual("línea borrada");
    c_->Ejecutar(QStringLiteral("UPDATE Facturas SET DescuentoGlobal = 1234.5, ValorPropina = 777 WHERE IdFactura = ?"),
                 {id});
    igual("descuento y propina");
    c_->Ejecutar(QStringLiteral("UPDATE Facturas SET AplicarIva = 0 WHERE IdFactura = ?"), {otra});
    igual("sin impuestos");
    AbonoCuenta abono;
    abono.idFactura = QString::number(id);
    abono.idCuenta = 1;
    abono.valor = Dec("10000");
    abono.idCierre = QString::number(día_);
    const long long recibo = RegistrarAbonoCuenta(abono).toLongLong();
    ASSERT_GT(recibo, 0);
    igual("abono");
    EXPECT_EQ(Valor1("SELECT ValorPagado FROM Facturas WHERE IdFactura = ?", {id}), Dec("10000"));
    basedatos::AnularDocumentoContable(*c_, 3, recibo);
    igual("recibo anulado");
    EXPECT_EQ(Valor1("SELECT ValorPagado FROM Facturas WHERE IdFactura = ?", {id}), Decimal());
    basedatos::AnularDocumentoContable(*c_, 1, otra);
    igual("anulada");
    EXPECT_EQ(Valor1("SELECT SaldoFactura FROM Facturas WHERE IdFactura = ?", {otra}), Decimal());
    // The stand-alone writer gives the same figures as the triggers.
    c_->Ejecutar(QStringLiteral("UPDATE Facturas SET SubTotalBruto = 0, SaldoFactura = 0 WHERE IdFactura = ?"), {id});
    basedatos::TotalizarFactura(*c_, id);
    igual("escritas de nuevo");
}

// A deposit of the whole balance as the screens show it (to the cent) settles
// exactly what is owed: a discount typed with a fraction of a cent counts to
// the cent, so nothing is left owing, nothing overpaid, the account closed; a
// deposit of less leaves the rest.
TEST_P(CuentasDinero, AbonoDeTodoElSaldoLoSaldaExacto) {
    // 32,000 + 8 % and 15,000 + 19 % less 1,234.505 (1,234.51): 51,175.49 owed.
    const Cuenta k{{{kBandeja}, {kVino}}, "1234.505"};
    const Decimal neto = Neto(k);
    ASSERT_EQ(neto, Dec("51175.49"));
    for (const bool todo : {false, true}) {
        SCOPED_TRACE(todo ? "todo el saldo" : "una parte");
        const long long id = Abrir(todo ? 1 : 2, k);
        Comparar("abierta", id, {neto, Decimal(), neto});
        AbonoCuenta abono;
        abono.idFactura = QString::number(id);
        abono.idCuenta = 1;
        abono.valor = todo ? neto.Redondear(2) : Dec("20000");
        abono.idCierre = QString::number(día_);
        ASSERT_NE(RegistrarAbonoCuenta(abono), QStringLiteral("0"));
        const Decimal pagado = todo ? neto : Dec("20000");
        Comparar("abonada", id, {neto, pagado, neto - pagado});
        EXPECT_EQ(Valor1("SELECT SwRegistrar FROM Facturas WHERE IdFactura = ?", {id}), todo ? Decimal(1) : Decimal());
    }
}

// The counter routine (dispatch, direct sale, serial goods, timed services, a
// code typed in the restaurant or the order station) keeps each product's own
// tax: the consumption tax of a dish, the VAT of the wine.
TEST_P(CuentasDinero, ElMostradorCobraElImpuestoDeCadaProducto) {
    const long long id = c_->InsertarDevolviendoId(
                               QStringLiteral("INSERT INTO Facturas (Numeración, CódigoFactura, IdEmpresa, IdUsuario, "
                                              "AplicarIva, IdCierre, FechaFactura, SwPuntoVenta) VALUES ('*', '*', 0, ?, "
                                              "1, ?, ?, 1)"),
                               {kCajero, día_, QDate::currentDate()}, QStringLiteral("IdFactura"))
                             .Entero();
    for (const char* código : {"101", "250*2"})
        ASSERT_GT(::AgregarProductoDocumento(QString::fromLatin1(código), QString::number(id), 1, 0, 0, Decimal(), 0,
                                                    QStringLiteral("0")),
                  0);
    const Decimal neto = NetoSinPropina({{{kBandeja}, {kVino}, {kVino}}});
    EXPECT_EQ(Valor1("SELECT NetoFactura FROM FacturasConsulta WHERE IdFactura = ?", {id}), neto);
    EXPECT_GT(Valor1("SELECT ValorICO FROM FacturasConsulta WHERE IdFactura = ?", {id}), Decimal());
    EXPECT_GT(Valor1("SELECT Impuesto FROM FacturasConsulta WHERE IdFactura = ?", {id}), Decimal());
    Comparar("mostrador", id, {neto, Decimal(), neto});
}

INSTANCIAR_EN_AMBOS_MOTORES(Dinero, CuentasDinero);

}  // namespace
