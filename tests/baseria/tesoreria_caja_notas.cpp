// Notes in the cash day and in the treasury, on both engines: a day with two
// workstations whose drawer and payment forms count every peso the till and
// the cash receipts took (a supplier note collected, a customer note applied);
// what a customer note leaves to pay out is what its posting credits the
// customer; and a document offers only the supplier notes of its own company.
#include "tesoreria_datos.h"

#include "basedatos/puntoventa/procedimientos_puntoventa.h"

#include <memory>

namespace {

using baseria::tesoreria::EditorPago;
using baseria::tesoreria::SubEgreso;
using baseria::tesoreria::SubRecibo;
using plataforma::Decimal;
using plataforma::Valor;
using pruebas_tesoreria::D;

constexpr long long kDía = 1;
// The id shared by the first till account and the supplier note a receipt collects.
constexpr long long kMismoNúmero = 700001;

class TesoreríaCajaNotas : public pruebas_tesoreria::BaseTesorería {
protected:
    void SetUp() override {
        BaseTesorería::SetUp();
        if (!c_) return;
        basedatos::RegistrarProcedimientosPuntoVenta();
        c_->Ejecutar(QStringLiteral("DELETE FROM CierreDiarioCaja"));
        c_->Ejecutar(QStringLiteral("INSERT INTO CierreDiarioCaja (IdCierre, Fecha, IdUsuario, IdCuenta, IdEstado, "
                                    "SaldoInicial, BaseRegistrada) VALUES (?, ?, 7, 1, 0, 50000, 50000)"),
                     {kDía, QDate::currentDate()});
        c_->Ejecutar(QStringLiteral("INSERT INTO TablaCuentas (IdCuenta, NombreCuenta, CuentaCaja, Efectivo, SWFormaPago) "
                                    "VALUES (8, 'TARJETA', '111010', 0, 1)"));
        c_->Ejecutar(QStringLiteral("INSERT INTO FacturasResoluciones (Id, IdEmpresa, SwActiva, SwFactura, CodigoInicio, "
                                    "CodigoFinal) VALUES (4, 1, 1, 1, 1, 99999)"));
    }

    // An open till account of the day, as the restaurant screen leaves it: a
    // dish with consumption tax and a line discount, a soda with VAT, and the
    // tip the tip dialog wrote.
    long long CuentaDelDía(long long id, const char* propina) {
        const plataforma::Valores v{QDate::currentDate(), kDía, D(propina)};
        const QString sql = QStringLiteral("INSERT INTO Facturas (%1CódigoFactura, IdEmpresa, FechaFactura, AplicarIva, "
                                           "IdUsuario, IdCierre, SwRegistrar, ValorPropina) VALUES (%2'*', 1, ?, 1, 7, ?, 0, ?)");
        if (id > 0) {
            plataforma::Valores conId{id};
            conId.insert(conId.end(), v.begin(), v.end());
            c_->Ejecutar(sql.arg(QStringLiteral("IdFactura, "), QStringLiteral("?, ")), conId);
        } else {
            id = c_->InsertarDevolviendoId(sql.arg(QString(), QString()), v, QStringLiteral("IdFactura")).Entero();
        }
        c_->Ejecutar(QStringLiteral("INSERT INTO FacturasDetalles (IdFactura, IdUsuario, Cantidad, PrecioUnidad, Descuento, "
                                    "IvaPorcentaje, ICO_Porcentaje) VALUES (?, 7, 2, 32000, 0.1, 0, 0.08), "
                                    "(?, 7, 1, 4500, 0, 0.19, 0)"),
                     {id, id});
        return id;
    }
    // The till's payment of an account on a connection: what the payment screen
    // shows as owed, paid with `entregado` more (the change goes back).
    Decimal PagarEnCaja(plataforma::Conexión& c, long long cuenta, long long idCuenta, const char* entregado) {
        const Decimal debe = c.Consultar(QStringLiteral("SELECT Debe FROM FacturasConsulta WHERE IdFactura = ?"), {cuenta})
                                 .Campo(0)
                                 .Decimal();
        plataforma::EnTransacción(c, [&] {
            c.LlamarProcedimiento(QStringLiteral("PuntoVenta_Pago"), {{"@IdEmpresa", Valor(1)},
                                                                     {"@IdFactura", Valor(cuenta)},
                                                                     {"@ValorPago", Valor(debe)},
                                                                     {"@ValorPagado", Valor(debe + D(entregado))},
                                                                     {"@IdCuenta", Valor(idCuenta)},
                                                                     {"@IdUsuario", Valor(7)},
                                                                     {"@IdCierre", Valor(kDía)},
                                                                     {"@IdResolucion", Valor(4)}});
        });
        return debe;
    }
    long long ReciboDelDía() {
        return baseria::NuevoReciboEncabezado(Estación(), "5", "1", "1", QString::number(kDía), "0").toLongLong();
    }
    // A supplier note of contact 5 (who also supplies) with VAT, posted as its
    // editor's save posts it.
    void NotaProveedorCon(long long id, long long empresa = 1, long long proveedor = 5) {
        c_->Ejecutar(QStringLiteral("INSERT INTO NotasCrédito (IdNota, Numeración, CódigoNota, DocumentoProveedor, IdEmpresa, "
                                    "FacturarIva, IdUsuario, IdProveedor, PUC_Debito) VALUES (?, ?, ?, ?, ?, 1, 7, ?, '220505')"),
                     {id, QStringLiteral("NC%1").arg(id), QString::number(id), QStringLiteral("NP-%1").arg(id), empresa,
                      proveedor});
        c_->Ejecutar(QStringLiteral("INSERT INTO NotasCréditoDetalles (IdNota, IdUsuario, Cantidad, PrecioUnidad, "
                                    "IvaPorcentaje) VALUES (?, 7, 1, 40000, 0.19)"),
                     {id});
        Contabilizar(7, id);
    }
    std::string Último() {
        return diálogos_->mensajes.empty() ? std::string() : diálogos_->mensajes.back().texto.toStdString();
    }
};

// One day, two workstations. The first pays its account in cash with a tip,
// takes a cash receipt for an older invoice less a customer note applied, and
// a cash receipt collecting a supplier note whose id is the paid account's
// own; the second pays its account by card. Every summary of the day, on the
// screen, in the print and in the day's closing, counts the money each took,
// once and in its form of payment.
TEST_P(TesoreríaCajaNotas, ElDíaCuentaLoQueTomóCadaRecibo) {
    const long long cuentaA = CuentaDelDía(kMismoNúmero, "6000");
    const long long cuentaB = CuentaDelDía(0, "2500");
    const long long vieja = Factura("116000");
    NotaCliente("20000");
    NotaProveedorCon(kMismoNúmero);

    const Decimal cajaA = PagarEnCaja(*c_, cuentaA, 1, "10000");
    auto otra = pruebas_contabilidad::OtraConexión(*c_);
    const Decimal tarjetaB = PagarEnCaja(*otra, cuentaB, 8, "0");
    ASSERT_GT(cajaA, D("6000"));

    // The older invoice less the customer's note, in cash.
    Decimal reciboViejo;
    {
        SubRecibo f;
        f.Abrir(QString::number(ReciboDelDía()), 1, 0);
        f.Txt[SubRecibo::kCliente]->LlenarDatos(Valor(5), 0, 1);
        f.LlenarDeudas();
        // The invoice, and the note as a credit after it.
        ASSERT_EQ(f.MSCuentaPendientes->CantidadRegistros(), 2);
        ASSERT_TRUE(f.AgregarDeuda(0));
        ASSERT_TRUE(f.RevisarNotas(false));
        ASSERT_EQ(f.MsNotas->CantidadRegistros(), 1);
        ASSERT_TRUE(f.AgregarNota(0));
        reciboViejo = f.Totales().back();
        f.Operación(1);
        ASSERT_TRUE(f.Cerrada()) << Último();
    }
    // The supplier's note collected whole, in cash.
    Decimal reciboNota;
    {
        SubRecibo f;
        f.Abrir(QString::number(ReciboDelDía()), 1, 0);
        f.Txt[SubRecibo::kCliente]->LlenarDatos(Valor(5), 0, 1);
        ASSERT_TRUE(f.RevisarNotas(false));
        ASSERT_EQ(f.MsNotasOtras->CantidadRegistros(), 1);
        ASSERT_TRUE(f.AgregarNotaOtra(0));
        reciboNota = f.Totales().back();
        f.Operación(1);
        ASSERT_TRUE(f.Cerrada()) << Último();
    }
    ASSERT_GT(reciboNota, Decimal());
    ASSERT_GT(reciboViejo, Decimal());
    ASSERT_LT(reciboViejo, Cifra(QStringLiteral("SELECT NetoFactura FROM FacturasConsulta WHERE IdFactura = ?"), {vieja}));

    const Decimal base = D("50000");
    const Decimal efectivo = cajaA + reciboViejo + reciboNota;
    struct Total {
        const char* sql;
        Decimal esperado;
    };
    const Total totales[] = {
        {"SELECT VentasEfectivo FROM CierreDiarioPuntoVenta WHERE IdCierre = ?", cajaA},
        {"SELECT VentasEfectivo + IngresosOtrosDias FROM CierreDiarioPuntoVenta WHERE IdCierre = ?", efectivo},
        {"SELECT OtrosMediosPago FROM CierreDiarioPuntoVenta WHERE IdCierre = ?", tarjetaB},
        {"SELECT TotalEfectivo FROM CierreDiarioPuntoVenta WHERE IdCierre = ?", base + efectivo},
        {"SELECT VentasTotales FROM CierreDiarioPuntoVenta WHERE IdCierre = ?", cajaA + tarjetaB},
        {"SELECT SUM(Ingresos) FROM MovimientoCierreCaja WHERE IdCierre = ? AND SWFormaPago = 0", efectivo},
        {"SELECT SUM(Ingresos) FROM MovimientoCierreCaja WHERE IdCierre = ? AND SWFormaPago = 1", tarjetaB},
        {"SELECT SUM(Valor) FROM CierreDiarioFormaPago WHERE IdCierre = ? AND IdCuenta = 1", efectivo},
        {"SELECT SUM(Valor) FROM CierreDiarioFormaPago WHERE IdCierre = ? AND IdCuenta = 8", tarjetaB},
        {"SELECT Efectivo FROM ImpresiónCierresCaja WHERE IdCierre = ?", efectivo},
        {"SELECT OtrosMedios FROM ImpresiónCierresCaja WHERE IdCierre = ?", tarjetaB},
        {"SELECT TotalCaja FROM ImpresiónCierresCaja WHERE IdCierre = ?", base + efectivo},
        // The note is no sale: the day's cash sales are the paid account alone.
        {"SELECT SUM(Ingresos) FROM PuntoVentaVentasDía WHERE IdCierre = ? AND SWFormaPago = 0", cajaA},
    };
    for (const Total& t : totales)
        EXPECT_EQ(Cifra(QString::fromUtf8(t.sql), {kDía}), t.esperado) << t.sql;
    // The account sharing the note's id keeps what its own payment settled.
    EXPECT_EQ(Cifra(QStringLiteral("SELECT Pagado FROM FacturasConsulta WHERE IdFactura = ?"), {cuentaA}), cajaA);
    EXPECT_EQ(Cifra(QStringLiteral("SELECT Debe FROM FacturasConsulta WHERE IdFactura = ?"), {cuentaA}), Decimal());

    // The day's closing stores the same drawer the summary shows.
    plataforma::EnTransacción(*c_, [&] {
        c_->LlamarProcedimiento(QStringLiteral("PuntoVenta_AjusteCajaInicioFin"), {{"@IdCierre", Valor(kDía)}});
    });
    EXPECT_EQ(Cifra(QStringLiteral("SELECT TotalEfectivo FROM CierreDiarioCaja WHERE IdCierre = ?"), {kDía}), base + efectivo);
    EXPECT_EQ(Cifra(QStringLiteral("SELECT TotalEfectivo FROM CierreDiarioPuntoVenta WHERE IdCierre = ?"), {kDía}),
              base + efectivo);
}

// A customer note leaves to pay out what its posting credits the customer:
// its lines (a rate and an amount discount, two VAT rates) less the discount
// after taxes and its withholdings, by concept on an electronic note, from
// the header on another; the voucher that pays it out whole pays that, and the
// note is then settled.
TEST_P(TesoreríaCajaNotas, NotaDeClienteConRetencionesSePagaPorLoQueSeLeDebe) {
    struct Caso {
        const char* nombre;
        bool porConcepto;
    };
    for (const Caso& k : {Caso{"electrónica, retenciones por concepto", true}, Caso{"retenciones del encabezado", false}}) {
        SCOPED_TRACE(k.nombre);
        const long long nota = c_->InsertarDevolviendoId(
                                     QStringLiteral("INSERT INTO NotasDebito (Numeración, CódigoNota, IdEmpresa, IdCliente, "
                                                    "FacturarIva, IdUsuario, Descuento, ValorRetención, IvaRetención, PUC_credito) "
                                                    "VALUES (?, ?, 1, 8, 1, 7, ?, ?, ?, '130505')"),
                                     {QString::fromLatin1(k.porConcepto ? "ND0100000009" : "ND0100000010"),
                                      QString::fromLatin1(k.porConcepto ? "NE-9" : "NE-10"), D(k.porConcepto ? "2500" : "0"), D(k.porConcepto ? "0" : "1800"),
                                      D(k.porConcepto ? "0" : "350.5")},
                                     QStringLiteral("IdNota"))
                                     .Entero();
        c_->Ejecutar(QStringLiteral("INSERT INTO NotasDebitoDetalles (IdNota, IdUsuario, Cantidad, PrecioUnidad, Descuento, "
                                    "ValorDescuento, IvaPorcentaje) VALUES (?, 7, 2, 35700, 0.1, 0, 0.19), "
                                    "(?, 7, 3, 10500, 0, 1500, 0.05)"),
                     {nota, nota});
        if (k.porConcepto) {
            // As the electronic editor keeps them: the rows, and their sum in the header.
            c_->Ejecutar(QStringLiteral("INSERT INTO RetencionesDocumentos (IdNotaC, IdUsuario, IdConcepto, BaseCobro, "
                                        "Porcentaje, BaseCalculoImpuesto, ValorRetencion) VALUES "
                                        "(?, 7, 2, 50000, 0.025, 94260, 2356.5), (?, 7, 9, 50000, 0.15, 13709.4, 2056.41)"),
                         {nota, nota});
            c_->Ejecutar(QStringLiteral("UPDATE NotasDebito SET ValorRetención = (SELECT SUM(ValorRetencion) FROM "
                                        "RetencionesDocumentos WHERE IdNotaC = ?) WHERE IdNota = ?"),
                         {nota, nota});
        }
        plataforma::EnTransacción(*c_, [&] {
            c_->LlamarProcedimiento(QStringLiteral("NotaCliente_PA"), {{"@Id", Valor(nota)}});
        });
        const Decimal acreditado = Cifra(QStringLiteral("SELECT SUM(d.Crédito) FROM AsientosContablesDetalles d JOIN "
                                                        "AsientosContables a ON a.Id = d.Id WHERE a.TipoDocumento = 8 AND "
                                                        "a.IdRegistro = ? AND d.IdPuc = '130505'"),
                                         {nota});
        const Decimal total = Cifra(QStringLiteral("SELECT Total FROM NotasDebitoConsulta WHERE IdNota = ?"), {nota});
        ASSERT_GT(acreditado, Decimal());
        ASSERT_LT(acreditado, total);  // the withholdings are really there
        EXPECT_EQ(Cifra(QStringLiteral("SELECT Saldo FROM NotasDebitoConsulta WHERE IdNota = ?"), {nota}), acreditado);
        EXPECT_EQ(Cifra(QStringLiteral("SELECT Neto FROM NotasDebitoConsulta WHERE IdNota = ?"), {nota}), acreditado);

        const long long egreso = NuevoEgreso();
        SubEgreso f;
        f.Abrir(QString::number(egreso), 1, 0);
        f.Txt[SubEgreso::kProveedor]->LlenarDatos(Valor(8), 0, 1);
        ASSERT_TRUE(f.RevisarNotas(false));
        ASSERT_EQ(f.MsNotasOtras->CantidadRegistros(), 1);
        ASSERT_TRUE(f.AgregarNotaOtra(0));
        EXPECT_EQ(f.Totales().back(), acreditado);
        f.Operación(1);
        ASSERT_TRUE(f.Cerrada()) << Último();
        EXPECT_EQ(Cifra(QStringLiteral("SELECT SUM(Valor) FROM EgresosDetalles WHERE IdPago = ?"), {egreso}), acreditado);
        EXPECT_EQ(Cifra(QStringLiteral("SELECT Saldo FROM NotasDebitoConsulta WHERE IdNota = ?"), {nota}), Decimal());
    }
}

// A voucher's own supplier notes and a receipt's, of a supplier with a note in
// each of two companies: the document sees the note of the company in its
// box, and the other one once the box names the other company.
TEST_P(TesoreríaCajaNotas, NotasDeProveedorDeLaEmpresaDelDocumento) {
    c_->Ejecutar(QStringLiteral("INSERT INTO EmpresasContables (IdEmpresa, Nombre, FacturarIVA, CifrasDocumentos) VALUES "
                                "(2, 'Sucursal Norte', 1, 4)"));
    basedatos::CargarCuentasPredeterminadas(*c_, 2);  // as a new company gets them
    for (long long parte : {8, 5}) {
        NotaProveedorCon(parte * 1000 + 1, 1, parte);
        NotaProveedorCon(parte * 1000 + 2, 2, parte);
    }
    for (bool recibo : {false, true}) {
        SCOPED_TRACE(recibo ? "recibo" : "egreso");
        std::unique_ptr<EditorPago> f(recibo ? static_cast<EditorPago*>(new SubRecibo) : new SubEgreso);
        f->Abrir(QString::number(recibo ? NuevoRecibo() : NuevoEgreso()), 1, 0);
        const long long parte = recibo ? 5 : 8;
        f->Txt[recibo ? std::size_t(SubRecibo::kCliente) : std::size_t(SubEgreso::kProveedor)]->LlenarDatos(Valor(parte), 0, 1);
        telarin::GridEditable*& lista = recibo ? f->MsNotasOtras : f->MsNotas;
        const std::size_t empresa = recibo ? std::size_t(SubRecibo::kEmpresa) : std::size_t(SubEgreso::kEmpresa);
        for (long long e : {1, 2}) {
            f->Txt[empresa]->LlenarDatos(Valor(e), 0, 1);
            ASSERT_TRUE(f->RevisarNotas(false));
            ASSERT_EQ(lista->CantidadRegistros(), 1);
            EXPECT_EQ(lista->Registros()->ValorEn(0, lista->Registros()->ÍndiceCampo(QStringLiteral("IdNota"))).Entero(),
                      parte * 1000 + e);
        }
        f->Operación(0);
    }
}

}  // namespace

DOCUMENTOS_EN_AMBOS_MOTORES(TesoreríaCajaNotas);
