// A database made by the older program (tests/basedatos/datos/empresa_anterior.db,
// see empresa_anterior_generar.cpp) upgrades to the figures a new one gets:
// purchases store their net to pay, the documents whose entry no longer says
// what they are worth are listed once and re-posted by one call (a closed month
// excepted), after which every supplier's and customer's debts equal the
// party's balance in the ledger to the cent; shipped templates never edited are
// replaced and edited ones kept. On PostgreSQL the same rows are loaded into a
// database of the current schema and upgraded the same way.
//
// And a note is worth, in the lists, what its entry moves on its party's account,
// whether it names a purchase or an invoice or not.
#include "contabilidad_fixture.h"
#include "deudas_libro.h"

#include "basedatos/actualizaciones_deudas.h"
#include "basedatos/compras/tablas_compras.h"
#include "basedatos/impresion/tablas_impresion.h"
#include "basedatos/tesoreria/borradores.h"
#include "plataforma/contenedor_documento.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>
#include <map>
#include <set>
#include <tuple>

namespace {

using plataforma::Conexión;
using plataforma::Decimal;
using plataforma::Valor;
using pruebas::MotorPrueba;

Decimal DPrueba(const Valor& v) { return v.EsNulo() || v.EsVacío() ? Decimal() : v.Decimal(); }

Valor UnoDe(Conexión& c, const QString& sql, const plataforma::Valores& valores = {}) {
    plataforma::Registros r = c.Consultar(sql, valores);
    return r.Fin() ? Valor() : r.Campo(0);
}

// The lines of a document's entry, "account D amount" / "account C amount", sorted.
QStringList Asiento(Conexión& c, int tipo, long long id) {
    QStringList líneas;
    for (plataforma::Registros r = c.Consultar(
             QStringLiteral("SELECT d.IdPuc, d.Débito, d.Crédito FROM AsientosContablesDetalles d JOIN AsientosContables a "
                            "ON a.Id = d.Id WHERE a.TipoDocumento = ? AND a.IdRegistro = ?"),
             {tipo, id});
         !r.Fin(); r.MoverSiguiente()) {
        const Decimal d = DPrueba(r.Campo(1)), k = DPrueba(r.Campo(2));
        líneas << (d != Decimal() ? QStringLiteral("%1 D %2").arg(r.Campo(0).TextoInvariante(), d.Texto())
                                  : QStringLiteral("%1 C %2").arg(r.Campo(0).TextoInvariante(), k.Texto()));
    }
    líneas.sort();
    return líneas;
}

QString HuellaGuardada(Conexión& c, int id) {
    plataforma::DocumentoTexto d;
    EXPECT_TRUE(plataforma::CargarContenedor(
        UnoDe(c, QStringLiteral("SELECT DocumentoTexto FROM Impresión WHERE IdImpresión = ?"), {id}).Binario(), d));
    return plataforma::DocumentoAXml(d);
}

QString XmlIncluida(int id) {
    for (const basedatos::PlantillaIncluida& p : basedatos::PlantillasIncluidas())
        if (p.id == id) {
            plataforma::DocumentoTexto d;
            EXPECT_TRUE(plataforma::XmlADocumento(p.xml, d));
            return plataforma::DocumentoAXml(d);
        }
    return {};
}

// The rows of every table of the company schema, from the older file into a
// PostgreSQL database of the current schema, whose own rows go first; the
// identities go on after the largest id loaded.
void CopiarFilas(Conexión& origen, Conexión& destino) {
    for (const basedatos::Tabla& t : basedatos::EsquemaEmpresa().tablas) {
        if (!basedatos::ExisteTabla(origen, t.nombre)) continue;
        destino.Ejecutar(QStringLiteral("DELETE FROM ") + t.nombre);
        QStringList columnas;
        for (const QString& n : basedatos::ColumnasEnBase(origen, t.nombre))
            if (t.BuscarColumna(n)) columnas << n;
        plataforma::Registros r = origen.Consultar(QStringLiteral("SELECT %1 FROM %2").arg(columnas.join(u','), t.nombre));
        const QString insertar = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                     .arg(t.nombre, columnas.join(u','), QStringList(columnas.size(), QStringLiteral("?")).join(u','));
        for (const auto& fila : r.Filas()) destino.Ejecutar(insertar, plataforma::Valores(fila.begin(), fila.end()));
        if (!t.columnas.empty() && t.columnas.front().tipo == basedatos::TipoDato::Id)
            destino.Consultar(QStringLiteral("SELECT setval(pg_get_serial_sequence('%1', '%2'), COALESCE(MAX(%3), 0) + 1, false) "
                                             "FROM %4")
                                  .arg(basedatos::PlegarNombre(t.nombre), basedatos::PlegarNombre(t.columnas.front().nombre),
                                       t.columnas.front().nombre, t.nombre));
    }
    destino.Ejecutar(QStringLiteral("UPDATE VersiónEsquema SET Huella = 'anterior'"));
}

class BaseAnterior : public ::testing::TestWithParam<MotorPrueba> {
protected:
    // The fixture file of tests/basedatos/datos.
    virtual QString Archivo() const { return QStringLiteral("empresa_anterior.db"); }
    void SetUp() override {
        basedatos::RegistrarProcedimientosYFunciones();
        ASSERT_TRUE(carpeta_.isValid());
        const QString copia = carpeta_.filePath(Archivo());
        ASSERT_TRUE(QFile::copy(QStringLiteral(ORBELIA_FUENTES "/tests/basedatos/datos/") + Archivo(), copia));
        QFile::setPermissions(copia, QFile::ReadOwner | QFile::WriteOwner);
        if (GetParam() == MotorPrueba::SQLite) {
            c_ = plataforma::AbrirSQLite(copia, false);
        } else {
            c_ = pruebas::PostgreSQLVacía();
            if (!c_) return;
            basedatos::CrearOActualizarEsquema(*c_);
            auto origen = plataforma::AbrirSQLite(copia, false);
            plataforma::EnTransacción(*c_, [&] { CopiarFilas(*origen, *c_); });
        }
    }

    QTemporaryDir carpeta_;
    std::shared_ptr<Conexión> c_;
};

TEST_P(BaseAnterior, SeActualizaALasCifrasDeUnaBaseNueva) {
    SALTAR_SIN_MOTOR(c_);
    Conexión& c = *c_;
    const QStringList avisos = basedatos::CrearOActualizarEsquema(c);

    // Each purchase stores what its one definition says it is worth: purchase 1,
    // 2 × 1,000 + 500 less 10 % at 19 % (2,450 + 465.5) less the global
    // discount of 100 and the row of 60; purchase 2, 4 × 1,000 at 19 % less
    // 2.5 % of 4,000 withheld.
    struct Compra {
        const char* código;
        Decimal neto;
    };
    for (const Compra& k : {Compra{"000001", Decimal::DesdeUnidades(27555000)}, Compra{"000002", Decimal(4660)}}) {
        const long long id = UnoDe(c, QStringLiteral("SELECT IdCompra FROM Compras WHERE CódigoCompra = ?"), {k.código}).Entero();
        EXPECT_EQ(DPrueba(UnoDe(c, QStringLiteral("SELECT NetoPagar FROM Compras WHERE IdCompra = ?"), {id})), k.neto) << k.código;
        EXPECT_EQ(basedatos::TotalesDeCompra(c, id).neto, k.neto) << k.código;
        // The voucher is offered that, with no withholding left to take.
        EXPECT_EQ(DPrueba(UnoDe(c, QStringLiteral("SELECT Debe FROM CuentasXPagar WHERE IdCompra = ?"), {id})), k.neto);
        EXPECT_EQ(DPrueba(UnoDe(c, QStringLiteral("SELECT DebeRetención FROM CuentasXPagar WHERE IdCompra = ?"), {id})), Decimal());
    }
    // The supplier note that names no purchase is left to take for what its entry
    // debited the supplier: 2 × 10,000 less 1,000, VAT 3,610, less 500 and 475.
    const long long nota = UnoDe(c, QStringLiteral("SELECT IdNota FROM NotasCrédito WHERE CódigoNota = '1'")).Entero();
    EXPECT_EQ(DPrueba(UnoDe(c, QStringLiteral("SELECT Saldo FROM NotasCréditoConsulta WHERE IdNota = ?"), {nota})), Decimal(21635));
    EXPECT_TRUE(Asiento(c, 7, nota).contains(QStringLiteral("220505 D 21635")));
    // The notes' lines gained their consumption-tax rate empty: no tax, the
    // worth unchanged.
    EXPECT_EQ(DPrueba(UnoDe(c, QStringLiteral("SELECT ValorICO FROM NotasCréditoConsulta WHERE IdNota = ?"), {nota})), Decimal());
    EXPECT_EQ(UnoDe(c, QStringLiteral("SELECT COUNT(*) FROM NotasCréditoDetalles WHERE COALESCE(ICO_Porcentaje, 0) <> 0")).Entero(), 0);
    // And their healthy-food tax rate empty, as the entry posted before.
    EXPECT_EQ(DPrueba(UnoDe(c, QStringLiteral("SELECT ValorImpSaludable FROM NotasCréditoConsulta WHERE IdNota = ?"), {nota})),
              Decimal());
    EXPECT_EQ(UnoDe(c, QStringLiteral("SELECT COUNT(*) FROM NotasCréditoDetalles WHERE COALESCE(PorcentajeImpuestoVariable, 0) <> 0"))
                  .Entero(),
              0);

    // The upgrade gives the payment account of vouchers, which posted to the
    // customers' account, the vouchers' receivable (as a new company's has: the
    // voucher company owes them until it pays); it lists the
    // documents out of step once, each with its entry and worth, and the edited
    // template it kept.
    ASSERT_EQ(avisos.size(), 3) << avisos.join(QStringLiteral("\n---\n")).toStdString();
    EXPECT_TRUE(avisos[0].endsWith(QStringLiteral(":\nVALES: 138095"))) << avisos[0].toStdString();
    EXPECT_EQ(UnoDe(c, QStringLiteral("SELECT CuentaCaja FROM TablaCuentas WHERE IdCuenta = 11")).Texto(), "138095");
    EXPECT_FALSE(UnoDe(c, QStringLiteral("SELECT NombreCuenta FROM PUC WHERE Id = '138095'")).Texto().isEmpty());
    EXPECT_EQ(UnoDe(c, QStringLiteral("SELECT CuentaCaja FROM TablaCuentas WHERE IdCuenta = 8")).Texto(), "111010");
    const QString documentos = avisos[1];
    EXPECT_TRUE(documentos.contains(QStringLiteral("Compra 000002 del 04/03/2025: asiento 4760.00, valor 4660.00")));
    EXPECT_TRUE(documentos.contains(QStringLiteral("Factura de venta 1 del 05/03/2025: asiento 35765.00, valor 37009.00")));
    EXPECT_TRUE(documentos.contains(
        QStringLiteral("Factura de venta 2 del 20/01/2025: asiento 11500.00, valor 11900.00 (mes cerrado)")));
    EXPECT_FALSE(documentos.contains(QStringLiteral("Compra 000001")));
    EXPECT_FALSE(documentos.contains(QStringLiteral("Nota")));
    EXPECT_TRUE(documentos.contains(QStringLiteral("Recontabilizar documentos")));
    EXPECT_TRUE(avisos[2].contains(QStringLiteral("\n6 ")));
    EXPECT_FALSE(avisos[2].contains(QStringLiteral("\n2 ")));

    // The receipt template shipped before is now the one shipped; the voucher's,
    // edited by the company, is as it was; the others are the shipped ones.
    EXPECT_EQ(HuellaGuardada(c, 2), XmlIncluida(2));
    EXPECT_NE(HuellaGuardada(c, 6), XmlIncluida(6));
    EXPECT_TRUE(HuellaGuardada(c, 6).contains(QStringLiteral("Sello del proveedor")));
    for (const basedatos::PlantillaIncluida& p : basedatos::PlantillasIncluidas())
        if (p.id != 6) { EXPECT_EQ(HuellaGuardada(c, p.id), XmlIncluida(p.id)) << p.id; }

    // A second opening lists nothing.
    EXPECT_TRUE(basedatos::CrearOActualizarEsquema(c).isEmpty());

    // One call re-posts what is out of step, the closed month excepted and said.
    const basedatos::ResultadoRecontabilización r = basedatos::RecontabilizarDesfasados(c);
    ASSERT_EQ(r.recontabilizados.size(), 2u);
    ASSERT_EQ(r.cerrados.size(), 1u);
    EXPECT_TRUE(r.fallidos.isEmpty()) << r.fallidos.join(u'\n').toStdString();
    EXPECT_EQ(r.cerrados[0].número, QStringLiteral("2"));
    EXPECT_TRUE(basedatos::DescribirRecontabilización(r).contains(QStringLiteral("meses cerrados")));
    const long long compra2 = UnoDe(c, QStringLiteral("SELECT IdCompra FROM Compras WHERE CódigoCompra = '000002'")).Entero();
    EXPECT_EQ(Asiento(c, 2, compra2),
              (QStringList{"143505 D 4000", "220505 C 4660", "236540 C 100", "240810 D 760"}));
    const long long factura1 = UnoDe(c, QStringLiteral("SELECT IdFactura FROM Facturas WHERE CódigoFactura = '1'")).Entero();
    EXPECT_EQ(Asiento(c, 1, factura1), (QStringList{"130505 D 37009", "240805 C 5909", "413595 C 31100"}));

    // Every party's debts equal its ledger balance (the tests' one check), but
    // the customer of the closed month's invoice, whose entry a closed month
    // keeps: it still withholds 400 the invoice no longer withholds.
    const std::vector<pruebas_deudas::DiferenciaDeuda> diferencias = pruebas_deudas::DiferenciasDeudasLibro(c);
    ASSERT_EQ(diferencias.size(), 1u) << pruebas_deudas::DeudasIgualAlLibro(c).message();
    EXPECT_TRUE(diferencias[0].cliente);
    EXPECT_EQ(diferencias[0].parte, 202);
    EXPECT_EQ((diferencias[0].libro - diferencias[0].deudas).Redondear(2), Decimal(-400));
    const auto quedan = basedatos::DocumentosDesfasados(c);
    ASSERT_EQ(quedan.size(), 1u);
    EXPECT_TRUE(quedan[0].mesCerrado);
    // A second call has nothing left to do but the closed month.
    const basedatos::ResultadoRecontabilización otra = basedatos::RecontabilizarDesfasados(c);
    EXPECT_TRUE(otra.recontabilizados.empty());
    EXPECT_EQ(otra.cerrados.size(), 1u);
}

// A template that no earlier version shipped reaches a company on upgrade; one
// shipped before that the company removed stays removed. The stored copy is
// the shipped one.
TEST_P(BaseAnterior, LasPlantillasNuevasLlegarYLasQuitadasNoVuelven) {
    SALTAR_SIN_MOTOR(c_);
    basedatos::CrearOActualizarEsquema(*c_);
    c_->Ejecutar("DELETE FROM Impresión WHERE IdImpresión IN (3, 5, 10)");
    basedatos::ActualizarPlantillasIncluidas(*c_);
    for (int id : {3, 5}) EXPECT_EQ(HuellaGuardada(*c_, id), XmlIncluida(id)) << id;
    EXPECT_TRUE(c_->Consultar("SELECT 1 FROM Impresión WHERE IdImpresión = 10").Fin());
    // A template the company makes next takes an id after every stored one.
    const long long mayor = c_->Consultar("SELECT MAX(IdImpresión) FROM Impresión").Campo(0).Entero();
    EXPECT_GT(c_->InsertarDevolviendoId("INSERT INTO Impresión (NombreImpresión) VALUES ('Propia')", {}, "IdImpresión").Entero(),
              mayor);
}

// Every document of the older database was saved: the upgrade that adds the
// draft mark leaves each one saved, so the debts lists and the receipt's pending
// list keep every invoice and purchase that is not void (and billed), and a
// receipt or voucher line may still name them.
// The older program's invoices are all saved ones: upgraded, every line of an
// invoice not void still moves stock, and each product's kept balance is the
// sum of its movements. A back-office draft written since moves nothing until
// it is saved.
TEST_P(BaseAnterior, LasExistenciasSonLasDeSusMovimientos) {
    SALTAR_SIN_MOTOR(c_);
    Conexión& c = *c_;
    basedatos::CrearOActualizarEsquema(c);
    const long long líneas =
        UnoDe(c, QStringLiteral("SELECT COUNT(*) FROM FacturasDetalles d LEFT JOIN Facturas f ON f.IdFactura = d.IdFactura "
                                "WHERE COALESCE(f.IdEstado, 0) <> 2"))
            .Entero();
    ASSERT_GT(líneas, 0);
    EXPECT_EQ(UnoDe(c, QStringLiteral("SELECT COUNT(*) FROM ProductosMovimientos WHERE Origen = 'Venta'")).Entero(), líneas);
    auto diferentes = [&] {
        return UnoDe(c, QStringLiteral("SELECT COUNT(*) FROM (SELECT IdProducto, ROUND(SUM(Entrada - Salida), 4) AS s FROM "
                                       "ProductosMovimientos WHERE IdProducto IS NOT NULL GROUP BY IdProducto) m FULL OUTER JOIN "
                                       "ProductosExistencias e ON e.IdProducto = m.IdProducto WHERE ROUND(COALESCE(m.s, 0) - "
                                       "COALESCE(e.Saldo, 0), 4) <> 0"))
            .Entero();
    };
    EXPECT_EQ(diferentes(), 0);
    const long long producto =
        UnoDe(c, QStringLiteral("SELECT MIN(IdProducto) FROM FacturasDetalles WHERE IdProducto IS NOT NULL")).Entero();
    const Decimal saldo = DPrueba(UnoDe(c, QStringLiteral("SELECT Saldo FROM ProductosExistencias WHERE IdProducto = ?"), {producto}));
    const long long borrador =
        c.InsertarDevolviendoId(QStringLiteral("INSERT INTO Facturas (Numeración, CódigoFactura, IdEmpresa, IdEstado, SwBorrador) "
                                               "VALUES ('FA0199999999', 'B-1', 1, 0, 1)"),
                                {}, QStringLiteral("IdFactura"))
            .Entero();
    c.Ejecutar(QStringLiteral("INSERT INTO FacturasDetalles (IdFactura, IdProducto, Cantidad) VALUES (?, ?, 4)"),
               {borrador, producto});
    EXPECT_EQ(DPrueba(UnoDe(c, QStringLiteral("SELECT Saldo FROM ProductosExistencias WHERE IdProducto = ?"), {producto})), saldo);
    basedatos::MarcarGrabado(c, QStringLiteral("Facturas"), QStringLiteral("IdFactura"), borrador);
    EXPECT_EQ(DPrueba(UnoDe(c, QStringLiteral("SELECT Saldo FROM ProductosExistencias WHERE IdProducto = ?"), {producto})),
              saldo - Decimal(4));
    EXPECT_EQ(diferentes(), 0);
}

TEST_P(BaseAnterior, LosDocumentosGrabadosSiguenEnLasListas) {
    SALTAR_SIN_MOTOR(c_);
    Conexión& c = *c_;
    basedatos::CrearOActualizarEsquema(c);
    EXPECT_EQ(UnoDe(c, QStringLiteral("SELECT COUNT(*) FROM Facturas WHERE COALESCE(SwBorrador, 1) <> 0")).Entero(), 0);
    EXPECT_EQ(UnoDe(c, QStringLiteral("SELECT COUNT(*) FROM Compras WHERE COALESCE(SwBorrador, 1) <> 0")).Entero(), 0);
    const long long compras = UnoDe(c, QStringLiteral("SELECT COUNT(*) FROM Compras WHERE SwAnulado = 0")).Entero();
    ASSERT_GT(compras, 0);
    EXPECT_EQ(UnoDe(c, QStringLiteral("SELECT COUNT(*) FROM CuentasXPagar")).Entero(), compras);
    const long long facturas =
        UnoDe(c, QStringLiteral("SELECT COUNT(*) FROM Facturas WHERE IdFactura > 0 AND IdEstado <> 2 AND "
                                "NOT (COALESCE(Numeración, '') = '*' AND COALESCE(SwRegistrar, 0) = 0)"))
            .Entero();
    ASSERT_GT(facturas, 0);
    EXPECT_EQ(UnoDe(c, QStringLiteral("SELECT COUNT(*) FROM CuentasXCobrar")).Entero(), facturas);
    EXPECT_EQ(UnoDe(c, QStringLiteral("SELECT COUNT(*) FROM PendientesRecibo WHERE IdNota = 0")).Entero(), facturas);
    // A line naming an old invoice or purchase is taken (on a void receipt and
    // voucher, so that the figures stay as they were).
    const long long factura = UnoDe(c, QStringLiteral("SELECT MIN(IdFactura) FROM CuentasXCobrar")).Entero();
    const long long compra = UnoDe(c, QStringLiteral("SELECT MIN(IdCompra) FROM CuentasXPagar")).Entero();
    const long long recibo =
        c.InsertarDevolviendoId(QStringLiteral("INSERT INTO RecibosCaja (CódigoPago, IdEmpresa, SwAnulado) VALUES ('R-X', 1, 1)"),
                                {}, QStringLiteral("IdPago"))
            .Entero();
    const long long egreso =
        c.InsertarDevolviendoId(QStringLiteral("INSERT INTO Egresos (CódigoPago, IdEmpresa, SwAnulado) VALUES ('E-X', 1, 1)"), {},
                                QStringLiteral("IdPago"))
            .Entero();
    EXPECT_NO_THROW(c.Ejecutar(QStringLiteral("INSERT INTO Reciboscajadetalle (IdPago, IdFactura, Valor) VALUES (?, ?, 1)"),
                               {recibo, factura}));
    EXPECT_NO_THROW(
        c.Ejecutar(QStringLiteral("INSERT INTO EgresosDetalles (IdPago, IdFactura, Valor) VALUES (?, ?, 1)"), {egreso, compra}));
    // The upgraded database refuses a line naming a draft, as a new one does.
    c.Ejecutar(QStringLiteral("UPDATE Compras SET SwBorrador = 1 WHERE IdCompra = ?"), {compra});
    try {
        c.Ejecutar(QStringLiteral("INSERT INTO EgresosDetalles (IdPago, IdFactura, Valor) VALUES (?, ?, 1)"), {egreso, compra});
        ADD_FAILURE() << "a voucher line named a draft";
    } catch (const plataforma::ErrorBaseDatos& e) {
        EXPECT_TRUE(e.Mensaje().contains(QString::fromUtf8(basedatos::kEgresoDeBorrador))) << e.Mensaje().toStdString();
    }
}

INSTANCIAR_EN_AMBOS_MOTORES(Motores, BaseAnterior);

// A database of the program before the till posted its sales
// (tests/basedatos/datos/empresa_sin_asientos.db, see empresa_anterior_generar.cpp)
// upgrades to the figures a new one gets: each payment account gets a ledger
// account of its own (the added one had none; the vouchers' was the customers'
// account); the till's invoices and receipts, which have no entry, and the
// bank's receipt and voucher, whose money the old posting put in the cash
// account, are listed once; the open table, the void sale and the zero invoice
// are not. One call posts them all; then every party's debts equal its ledger,
// each payment account's ledger account holds what its documents moved, and
// every entry is what posting each document anew writes.
class BaseSinAsientos : public BaseAnterior {
protected:
    QString Archivo() const override { return QStringLiteral("empresa_sin_asientos.db"); }

    // Every entry line: type, document, account, party, debit, credit; sorted.
    QStringList Libro() {
        QStringList líneas;
        for (plataforma::Registros r = c_->Consultar(
                 QStringLiteral("SELECT a.TipoDocumento, a.IdRegistro, d.IdPuc, d.IdContacto, d.Débito, d.Crédito FROM "
                                "AsientosContablesDetalles d JOIN AsientosContables a ON a.Id = d.Id"));
             !r.Fin(); r.MoverSiguiente())
            líneas << QStringLiteral("%1/%2 %3 %4 %5 %6")
                          .arg(r.Campo(0).Entero())
                          .arg(r.Campo(1).Entero())
                          .arg(r.Campo(2).TextoInvariante())
                          .arg(r.Campo(3).Entero())
                          .arg(DPrueba(r.Campo(4)).Texto(), DPrueba(r.Campo(5)).Texto());
        líneas.sort();
        return líneas;
    }
};

// Upgraded, the older till's open day closes as a new one's does: it keeps
// the table still open with what its account owes, which the printed close
// lists, and its drawer is what its summary showed; the back office's bank
// receipt and voucher are no drawer's money.
TEST_P(BaseSinAsientos, ElDiaAbiertoCierraConSuMesaAbierta) {
    SALTAR_SIN_MOTOR(c_);
    Conexión& c = *c_;
    basedatos::CrearOActualizarEsquema(c);
    auto mesas = [&] {
        QStringList filas;
        for (plataforma::Registros r = c.Consultar(QStringLiteral("SELECT Mesa, Debe FROM ImpresiónCierresCajaMesas "
                                                                  "WHERE IdCierre = 1 ORDER BY Mesa"));
             !r.Fin(); r.MoverSiguiente())
            filas << r.Campo(0).Texto() + u' ' + DPrueba(r.Campo(1)).Texto();
        return filas;
    };
    const QStringList abiertas = mesas();
    ASSERT_EQ(abiertas.size(), 1) << abiertas.join(u',').toStdString();
    const Decimal debe = DPrueba(UnoDe(c, QStringLiteral("SELECT Debe FROM FacturasConsulta WHERE IdCierre = 1 AND "
                                                         "SWRegistrar = 0 AND IdEstado <> 2 AND IdMesa > 0")));
    ASSERT_GT(debe, Decimal());
    EXPECT_TRUE(abiertas[0].endsWith(u' ' + debe.Texto())) << abiertas[0].toStdString();
    const Decimal caja = DPrueba(UnoDe(c, QStringLiteral("SELECT TotalEfectivo FROM CierreDiarioPuntoVenta WHERE IdCierre = 1")));
    EXPECT_EQ(DPrueba(UnoDe(c, QStringLiteral("SELECT IngresosOficina + EgresosOficina FROM CierreDiarioPuntoVenta "
                                              "WHERE IdCierre = 1"))),
              Decimal());
    plataforma::EnTransacción(c, [&] {
        c.LlamarProcedimiento(QStringLiteral("PuntoVenta_AjusteCajaInicioFin"), {{"@IdCierre", plataforma::Valor(1)}});
    });
    EXPECT_EQ(UnoDe(c, QStringLiteral("SELECT IdEstado FROM CierreDiarioCaja WHERE IdCierre = 1")).Entero(), 1);
    EXPECT_EQ(mesas(), abiertas);
    EXPECT_EQ(UnoDe(c, QStringLiteral("SELECT count(*) FROM CierreCajaMesas WHERE IdCierre = 1")).Entero(), 1);
    EXPECT_EQ(DPrueba(UnoDe(c, QStringLiteral("SELECT TotalEfectivo FROM CierreDiarioCaja WHERE IdCierre = 1"))), caja);
    EXPECT_EQ(DPrueba(UnoDe(c, QStringLiteral("SELECT IngresosOficina + EgresosOficina FROM CierreDiarioCaja WHERE IdCierre = 1"))),
              Decimal());
}

// Upgraded, a cash day the older program had closed gets the close's figures
// it did not store (the taxes, tips, discounts and returns of its posted
// sales, what its open accounts owed, the money of earlier days), as its
// summary gives them, and keeps what it stored: its sales stay, and its net
// sales are them less its returns.
TEST_P(BaseSinAsientos, UnDiaCerradoAntesRecibeLasCifrasQueNoGuardaba) {
    SALTAR_SIN_MOTOR(c_);
    Conexión& c = *c_;
    c.Ejecutar(QStringLiteral("UPDATE CierreDiarioCaja SET IdEstado = 1, VentasTotales = 12345 WHERE IdCierre = 1"));
    basedatos::CrearOActualizarEsquema(c);
    for (const char* cifra : {"IngresosOtrosDias", "OtrosMediosOtrosDias", "CuentasAbiertas", "ValorIva", "ValorICO",
                              "Propinas", "Descuentos", "Devoluciones"}) {
        SCOPED_TRACE(cifra);
        const QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE IdCierre = 1").arg(QString::fromLatin1(cifra));
        EXPECT_FALSE(UnoDe(c, sql.arg(QStringLiteral("CierreDiarioCaja"))).EsNulo());
        EXPECT_EQ(DPrueba(UnoDe(c, sql.arg(QStringLiteral("CierreDiarioCaja")))),
                  DPrueba(UnoDe(c, sql.arg(QStringLiteral("CierreDiarioPuntoVenta")))));
    }
    EXPECT_GT(DPrueba(UnoDe(c, QStringLiteral("SELECT ValorIva + ValorICO FROM CierreDiarioCaja WHERE IdCierre = 1"))),
              Decimal());
    EXPECT_EQ(DPrueba(UnoDe(c, QStringLiteral("SELECT VentasTotales FROM CierreDiarioCaja WHERE IdCierre = 1"))),
              Decimal(12345));
    EXPECT_EQ(DPrueba(UnoDe(c, QStringLiteral("SELECT VentasNetas + Devoluciones FROM CierreDiarioCaja WHERE IdCierre = 1"))),
              Decimal(12345));
}

// Upgraded, the till's collections of closed sales' debts an older program
// wrote ("Pago de clientes": a cash day's receipt whose lines pay invoices as
// that screen words them, to a customer) are told from the sales' own money:
// a delivery rider's hand-in, worded the same, a deposit and a back-office
// receipt are not collections.
TEST_P(BaseSinAsientos, LosCobrosDeLaCajaSeReconocenAlActualizar) {
    SALTAR_SIN_MOTOR(c_);
    Conexión& c = *c_;
    c.Ejecutar(QStringLiteral("INSERT INTO Contactos (IdContacto, Nombres, SwDelivery) VALUES (9001, 'Rider', 1), "
                              "(9002, 'Cliente', 0)"));
    const struct {
        int recibo, cierre, cliente;
        const char* concepto;
        int cobro;
    } casos[] = {{9101, 1, 9002, "Pago Factura No: FA0001", 1},
                 {9102, 1, 9001, "Pago Factura No: 17", 0},
                 {9103, 1, 9002, "Abono cuenta # FA0002", 0},
                 {9104, 0, 9002, "Pago Factura No: FA0003", 0}};
    for (const auto& k : casos) {
        c.Ejecutar(QStringLiteral("INSERT INTO RecibosCaja (IdPago, IdCierre, IdCliente, SwAnulado) VALUES (?, ?, ?, 0)"),
                   {k.recibo, k.cierre, k.cliente});
        c.Ejecutar(QStringLiteral("INSERT INTO Reciboscajadetalle (IdPago, IdFactura, Concepto, Valor, SWNotaDébito) "
                                  "VALUES (?, 0, ?, 1000, 0)"),
                   {k.recibo, QString::fromUtf8(k.concepto)});
    }
    basedatos::CrearOActualizarEsquema(c);
    for (const auto& k : casos)
        EXPECT_EQ(UnoDe(c, QStringLiteral("SELECT COALESCE(SwCobro, 0) FROM RecibosCaja WHERE IdPago = ?"), {k.recibo}).Entero(),
                  k.cobro)
            << k.recibo;
}

// The names of a table's indexes, lower case and sorted, as one text.
std::string ÍndicesDe(Conexión& c, const QString& tabla) {
    QStringList nombres;
    for (plataforma::Registros r = c.Consultar(
             c.motor() == plataforma::Motor::SQLite
                 ? QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = ? "
                                  "COLLATE NOCASE AND name NOT LIKE 'sqlite_autoindex%'")
                 : QStringLiteral("SELECT indexname FROM pg_indexes WHERE schemaname = current_schema() AND "
                                  "tablename = lower(?)"),
             {tabla});
         !r.Fin(); r.MoverSiguiente())
        nombres << r.Campo(0).Texto().toLower();
    nombres.sort();
    return nombres.join(QStringLiteral(", ")).toStdString();
}

// Upgraded, the receipts carry the indexes a new database's carry, no more:
// the till's payment keeps every one of them up to date while it holds its
// company's turn.
TEST_P(BaseSinAsientos, LosRecibosTienenLosÍndicesDeUnaBaseNueva) {
    SALTAR_SIN_MOTOR(c_);
    basedatos::CrearOActualizarEsquema(*c_);
    auto nueva = pruebas::BaseConEsquema(GetParam());
    ASSERT_TRUE(nueva);
    const std::string esperados = ÍndicesDe(*nueva, QStringLiteral("RecibosCaja"));
    EXPECT_NE(esperados.find("ix_reciboscaja_códigopago_idempresa"), std::string::npos) << esperados;
    EXPECT_EQ(ÍndicesDe(*c_, QStringLiteral("RecibosCaja")), esperados);
}

TEST_P(BaseSinAsientos, LoQueNoTieneAsientoSeListaUnaVezYSeContabiliza) {
    SALTAR_SIN_MOTOR(c_);
    Conexión& c = *c_;
    const QStringList avisos = basedatos::CrearOActualizarEsquema(c);
    ASSERT_EQ(avisos.size(), 2) << avisos.join(QStringLiteral("\n---\n")).toStdString();
    EXPECT_TRUE(avisos[0].endsWith(QStringLiteral(":\nVALES: 138095\nNEQUI: 111005"))) << avisos[0].toStdString();
    for (const auto& [cuenta, libro] : {std::pair{1, "110505"}, {2, "111005"}, {7, "530535"}, {8, "111010"}, {11, "138095"},
                                        {12, "111005"}})
        EXPECT_EQ(UnoDe(c, QStringLiteral("SELECT CuentaCaja FROM TablaCuentas WHERE IdCuenta = ?"), {cuenta}).Texto(),
                  QString::fromLatin1(libro))
            << cuenta;
    EXPECT_EQ(UnoDe(c, QStringLiteral("SELECT IdPuc FROM ConfCuentasContables WHERE IdEmpresa = 0 AND Concepto = 'Bancos'")).Texto(),
              "111005");

    // What is listed: the five till sales billed and their five receipts, with
    // no entry; the bank's receipt and voucher, with none of their money on the
    // bank's account. Each is worth what its lists say.
    const std::vector<basedatos::DocumentoDesfasado> listados = basedatos::DocumentosDesfasados(c);
    std::set<std::tuple<int, long long, bool>> vistos;
    for (const basedatos::DocumentoDesfasado& d : listados) {
        SCOPED_TRACE(basedatos::DescribirDesfasado(d).toStdString());
        vistos.insert({d.tipoDocumento, d.idRegistro, d.sinAsiento});
        EXPECT_TRUE(avisos[1].contains(basedatos::DescribirDesfasado(d)));
        EXPECT_FALSE(d.mesCerrado);
        EXPECT_EQ(d.asiento, Decimal());
        const QString valor = d.tipoDocumento == 1
                                  ? QStringLiteral("SELECT NetoFactura - Retenciones FROM CuentasXCobrar WHERE IdFactura = ?")
                              : d.tipoDocumento == 3
                                  ? QStringLiteral("SELECT TotalRecibo FROM ImpresiónRecibosCaja WHERE IdPago = ?")
                                  : QStringLiteral("SELECT SUM(Valor - Retención - Descuento) FROM EgresosDetalles WHERE IdPago = ?");
        EXPECT_EQ(d.valor, DPrueba(UnoDe(c, valor, {d.idRegistro})).Redondear(2));
        EXPECT_NE(d.valor, Decimal());
    }
    const std::set<std::tuple<int, long long, bool>> esperados{
        {1, 1, true}, {1, 2, true}, {1, 3, true}, {1, 4, true}, {1, 5, true}, {3, 1, true},
        {3, 2, true}, {3, 3, true}, {3, 4, true}, {3, 5, true}, {3, 7, false}, {4, 1, false}};
    EXPECT_EQ(vistos, esperados);
    EXPECT_EQ(listados.size(), esperados.size());
    EXPECT_TRUE(avisos[1].startsWith(QStringLiteral("Estos documentos no tienen asiento contable o tienen uno que ya no coincide")))
        << avisos[1].toStdString();
    EXPECT_TRUE(avisos[1].contains(QStringLiteral("Recontabilizar documentos")));
    // A second opening lists nothing.
    EXPECT_TRUE(basedatos::CrearOActualizarEsquema(c).isEmpty());

    const basedatos::ResultadoRecontabilización r = basedatos::RecontabilizarDesfasados(c);
    EXPECT_EQ(r.recontabilizados.size(), esperados.size());
    EXPECT_TRUE(r.cerrados.empty());
    EXPECT_TRUE(r.fallidos.isEmpty()) << r.fallidos.join(u'\n').toStdString();
    EXPECT_TRUE(basedatos::DocumentosDesfasados(c).empty());
    EXPECT_DEUDAS_IGUAL_AL_LIBRO(c);
    // The open table, the void sale and the zero invoice have none.
    EXPECT_EQ(UnoDe(c, QStringLiteral("SELECT count(*) FROM AsientosContables WHERE TipoDocumento = 1 AND IdRegistro IN (6, 7, 8)"))
                  .Entero(),
              0);
    // The card sale and the bank's receipt and voucher are on their accounts.
    EXPECT_EQ(Asiento(c, 3, 2), (QStringList{"111010 D 21600", "130505 C 21600"}));
    EXPECT_EQ(Asiento(c, 3, 7), (QStringList{"111005 D 20000", "130505 C 20000"}));
    EXPECT_EQ(Asiento(c, 4, 1), (QStringList{"111005 C 47000", "220505 D 47600", "421040 C 600"}));

    // Each payment account's ledger account holds what its receipts took in less
    // what its vouchers paid out.
    std::map<QString, Decimal> movido;
    for (plataforma::Registros m = c.Consultar(QStringLiteral(
             "SELECT k.CuentaCaja, (SELECT COALESCE(SUM(d.Valor), 0) FROM Reciboscajadetalle d JOIN RecibosCaja x ON "
             "x.IdPago = d.IdPago WHERE x.IdCuenta = k.IdCuenta AND x.SwAnulado = 0) - (SELECT COALESCE(SUM(d.Valor - "
             "d.Retención - d.Descuento), 0) FROM EgresosDetalles d JOIN Egresos g ON g.IdPago = d.IdPago WHERE "
             "g.IdCuenta = k.IdCuenta AND g.SwAnulado = 0) FROM TablaCuentas k"));
         !m.Fin(); m.MoverSiguiente())
        movido[m.Campo(0).Texto()] += DPrueba(m.Campo(1));
    EXPECT_EQ(movido.size(), 5u);  // the vouchers' receivable among them
    for (const auto& [cuenta, valor] : movido)
        EXPECT_EQ(DPrueba(UnoDe(c, QStringLiteral("SELECT SUM(Débito - Crédito) FROM AsientosContablesDetalles WHERE IdPuc = ?"),
                                {cuenta})),
                  valor)
            << cuenta.toStdString();

    // Every entry is what posting its document anew writes, as a new database's are.
    const QStringList libro = Libro();
    for (int tipo : {1, 2, 3, 4}) {
        std::vector<long long> ids;
        for (plataforma::Registros a = c.Consultar(QStringLiteral("SELECT IdRegistro FROM AsientosContables WHERE "
                                                                 "TipoDocumento = ?"),
                                                  {tipo});
             !a.Fin(); a.MoverSiguiente())
            ids.push_back(a.Campo(0).Entero());
        for (long long id : ids) c.Ejecutar(basedatos::ProcedimientoDeTipo(tipo) + QStringLiteral(" ?"), {QString::number(id)});
    }
    EXPECT_EQ(Libro(), libro);
}

INSTANCIAR_EN_AMBOS_MOTORES(Motores, BaseSinAsientos);

// The previous program's own database (tests/basedatos/datos/empresa_demo_anterior.db,
// see empresa_anterior_generar.cpp): its demo, an evening at its till, a bank
// receipt of half the credit sale, and three documents in forms the program
// no longer writes, each posted as it stood. The upgrade mends the two whose
// rule is clear (the advance goes to the advances received account, the note
// under its invoice's customer) and lists them with the rest out of step; it
// lists the voucher line on the suppliers' account with no purchase behind it
// as waiting for a decision, with what it would post, and leaves it out of the
// re-post. Re-posted, every party's debts equal its ledger but that supplier's,
// by the voucher line; once the administrator decides it (an advance to the
// supplier) and saves the voucher, every party's do.
class BaseDemoAnterior : public BaseAnterior {
protected:
    QString Archivo() const override { return QStringLiteral("empresa_demo_anterior.db"); }
    long long Id(const QString& sql) { return UnoDe(*c_, sql).Entero(); }
};

// The previous program's database carried a plain index on the columns of
// the receipts' unique one (on a server too: it is made here as that program
// made it); upgraded, the receipts and invoices carry a new database's
// indexes, no more: the till's payment writes both while it holds its
// company's turn.
TEST_P(BaseDemoAnterior, LosEncabezadosQuedanConLosÍndicesDeUnaBaseNueva) {
    SALTAR_SIN_MOTOR(c_);
    Conexión& c = *c_;
    if (c.motor() == plataforma::Motor::PostgreSQL)
        c.Ejecutar(QStringLiteral("CREATE INDEX IF NOT EXISTS ix_RecibosCaja_IdEmpresa_IdResolucion_CódigoPago ON "
                                  "RecibosCaja (IdEmpresa, IdResolucion, CódigoPago)"));
    const std::string repetido = "ix_reciboscaja_idempresa_idresolucion_códigopago,";
    ASSERT_NE((ÍndicesDe(c, QStringLiteral("RecibosCaja")) + ",").find(repetido), std::string::npos);
    basedatos::CrearOActualizarEsquema(c);
    auto nueva = pruebas::BaseConEsquema(GetParam());
    ASSERT_TRUE(nueva);
    for (const QString& tabla : {QStringLiteral("RecibosCaja"), QStringLiteral("Facturas")}) {
        const std::string esperados = ÍndicesDe(*nueva, tabla);
        EXPECT_EQ(ÍndicesDe(c, tabla), esperados) << tabla.toStdString();
        EXPECT_EQ((esperados + ",").find(repetido), std::string::npos) << esperados;
    }
}

TEST_P(BaseDemoAnterior, SeEnmiendaSeDecideYLasDeudasIgualanAlLibro) {
    SALTAR_SIN_MOTOR(c_);
    Conexión& c = *c_;
    const long long anticipo = Id(QStringLiteral("SELECT IdPago FROM RecibosCaja WHERE CódigoRecibo = 'RC-0102'"));
    const long long banco = Id(QStringLiteral("SELECT IdPago FROM RecibosCaja WHERE CódigoRecibo = 'RC-0101'"));
    const long long egreso = Id(QStringLiteral("SELECT IdPago FROM Egresos WHERE CódigoEgreso = 'CE-0102'"));
    const long long nota = Id(QStringLiteral("SELECT IdNota FROM NotasDebito WHERE CódigoNota = '0102'"));
    const long long crédito = Id(QStringLiteral("SELECT IdFactura FROM Facturas WHERE IdCliente = 20"));
    ASSERT_GT(anticipo * banco * egreso * nota * crédito, 0);
    // The old posting put the advance on the customer's receivable and the
    // note under the general customer.
    EXPECT_TRUE(Asiento(c, 3, anticipo).contains(QStringLiteral("130505 C 80000")));

    const QStringList avisos = basedatos::CrearOActualizarEsquema(c);
    const std::string todo = avisos.join(QStringLiteral("\n---\n")).toStdString();
    const QString unidos = avisos.join(u'\n');

    // Mended by the rules a new database follows, and said.
    EXPECT_EQ(UnoDe(c, QStringLiteral("SELECT PUC FROM Reciboscajadetalle WHERE IdPago = ?"), {anticipo}).Texto(), "280505");
    EXPECT_EQ(Id(QStringLiteral("SELECT IdCliente FROM NotasDebito WHERE CódigoNota = '0102'")), 20);
    EXPECT_TRUE(unidos.contains(QStringLiteral("Recibo de caja RC-0102: anticipo a la cuenta 280505"))) << todo;
    EXPECT_TRUE(unidos.contains(QStringLiteral("Nota de cliente 0102: al tercero 20 de su factura"))) << todo;

    // Waiting for a decision: the voucher, with what it would post.
    const std::vector<basedatos::DocumentoPorDecidir> porDecidir = basedatos::DocumentosPorDecidir(c);
    ASSERT_EQ(porDecidir.size(), 1u) << todo;
    EXPECT_EQ(porDecidir[0].tipoDocumento, 4);
    EXPECT_EQ(porDecidir[0].idRegistro, egreso);
    const QString descrito = basedatos::DescribirPorDecidir(porDecidir[0]);
    EXPECT_TRUE(descrito.contains(QStringLiteral("220505 débito 120000.00 al tercero 10"))) << descrito.toStdString();
    EXPECT_TRUE(unidos.contains(descrito)) << todo;

    // The mended are out of step with their entries; the voucher is not listed.
    std::set<std::pair<int, long long>> listados;
    for (const basedatos::DocumentoDesfasado& d : basedatos::DocumentosDesfasados(c)) {
        listados.insert({d.tipoDocumento, d.idRegistro});
        EXPECT_TRUE(unidos.contains(basedatos::DescribirDesfasado(d))) << basedatos::DescribirDesfasado(d).toStdString();
        EXPECT_FALSE(d.mesCerrado);
    }
    EXPECT_TRUE(listados.count({3, anticipo})) << todo;
    EXPECT_TRUE(listados.count({8, nota})) << todo;
    EXPECT_FALSE(listados.count({4, egreso}));
    EXPECT_TRUE(basedatos::CrearOActualizarEsquema(c).isEmpty());

    const basedatos::ResultadoRecontabilización r = basedatos::RecontabilizarDesfasados(c);
    EXPECT_TRUE(r.fallidos.isEmpty()) << r.fallidos.join(u'\n').toStdString();
    EXPECT_TRUE(r.cerrados.empty());
    EXPECT_EQ(r.recontabilizados.size(), listados.size());
    ASSERT_EQ(r.porDecidir.size(), 1u);
    EXPECT_TRUE(basedatos::DescribirRecontabilización(r).contains(descrito));
    EXPECT_TRUE(basedatos::DocumentosDesfasados(c).empty());
    // The advance is on the advances received account; the note, under the
    // credit customer, gives back one dish of its invoice with its tax.
    EXPECT_EQ(Asiento(c, 3, anticipo), (QStringList{"110505 D 80000", "280505 C 80000"}));
    EXPECT_EQ(Asiento(c, 8, nota), (QStringList{"130505 C 34560", "249505 D 2560", "417505 D 32000"}));
    EXPECT_EQ(UnoDe(c, QStringLiteral("SELECT COUNT(DISTINCT d.IdContacto) || '/' || MIN(d.IdContacto) FROM "
                                      "AsientosContablesDetalles d JOIN AsientosContables a ON a.Id = d.Id WHERE "
                                      "a.TipoDocumento = 8 AND a.IdRegistro = ?"),
                    {nota})
                  .Texto(),
              "1/20");

    // Until the decision, the supplier's ledger holds the voucher's payment
    // with nothing owed for it, and only that.
    const std::vector<pruebas_deudas::DiferenciaDeuda> diferencias = pruebas_deudas::DiferenciasDeudasLibro(c);
    ASSERT_EQ(diferencias.size(), 1u) << pruebas_deudas::DeudasIgualAlLibro(c).message();
    EXPECT_FALSE(diferencias[0].cliente);
    EXPECT_EQ(diferencias[0].parte, 10);
    EXPECT_EQ((diferencias[0].libro - diferencias[0].deudas).Redondear(2), Decimal(-120000));

    // The administrator decides: an advance to the supplier, saved in the voucher.
    basedatos::AgregarCuentaPuc(c, QStringLiteral("133005"), QStringLiteral("Anticipos a proveedores"));
    c.Ejecutar(QStringLiteral("UPDATE EgresosDetalles SET PUC = '133005' WHERE IdPago = ?"), {egreso});
    c.Ejecutar(basedatos::ProcedimientoDeTipo(4) + QStringLiteral(" ?"), {QString::number(egreso)});
    EXPECT_TRUE(basedatos::DocumentosPorDecidir(c).empty());
    EXPECT_TRUE(basedatos::DocumentosDesfasados(c).empty());
    EXPECT_DEUDAS_IGUAL_AL_LIBRO(c);
    // The bank receipt took half the credit sale, which the note lowered.
    EXPECT_EQ(DPrueba(UnoDe(c, QStringLiteral("SELECT SUM(Valor) FROM Reciboscajadetalle WHERE IdPago = ?"), {banco})) * Decimal(2),
              DPrueba(UnoDe(c, QStringLiteral("SELECT NetoFactura FROM FacturasConsulta WHERE IdFactura = ?"), {crédito})));
}

INSTANCIAR_EN_AMBOS_MOTORES(Motores, BaseDemoAnterior);

// A note's worth in its list equals what its entry moves on its party's
// account, for notes with and without a document named, with line rate and
// amount discounts, a discount after taxes, header or row withholdings and
// amounts that round.
class ValorNotas : public pruebas_deudas::AlTerminarDeudasIgualAlLibro<pruebas_contabilidad::ConDocumentos> {};

TEST_P(ValorNotas, ElNetoDeLaListaEsElDelAsiento) {
    SALTAR_SIN_MOTOR(c_);
    Conexión& c = *c_;
    c.Ejecutar(QStringLiteral("INSERT INTO Retenciones_FE (IdRetencion, Retencion, Porcentaje, IdPuc) VALUES (3, 'Compras', 0.025, '236540')"));
    c.Ejecutar(QStringLiteral("INSERT INTO Compras (IdCompra, Numeración, CódigoCompra, IdEmpresa, IdProveedor, FacturarIVA, "
                              "SwAnulado) VALUES (40, 'OC0100000040', '40', 1, 8, 1, 0), (41, 'OC0100000041', '41', 1, 8, 1, 0), "
                              "(42, 'OC0100000042', '42', 1, 8, 1, 0)"));
    c.Ejecutar(QStringLiteral("INSERT INTO Facturas (IdFactura, Numeración, CódigoFactura, IdEmpresa, IdCliente, AplicarIva, "
                              "IdEstado) VALUES (50, 'FA0100000050', '50', 1, 5, 1, 1), (51, 'FA0100000051', '51', 1, 5, 1, 1)"));
    struct Caso {
        const char* nombre;
        bool deCliente;
        long long documento;       // the purchase or invoice it names; 0 none
        double precio, cantidad, tasa, valorDescuento, descuento, retención;
        double filaRetención;      // a withholding row instead of the header's, when above 0
        double consumo = 0;        // the line's consumption-tax rate (its VAT rate stays 19 %)
        double saludable = 0;      // the line's healthy-food tax rate
    };
    const Caso casos[] = {
        {"proveedor, sin compra, descuentos y retención", false, 0, 10000, 2, 0, 1000, 500, 475, 0},
        {"proveedor, con compra", false, 40, 10000, 2, 0, 1000, 500, 475, 0},
        {"proveedor, fila de retención y centavos", false, 0, 333.335, 3, 0.07, 12.345, 10.005, 0, 24.996},
        {"cliente, sin factura", true, 0, 5000, 1, 0, 0, 500, 0, 0},
        {"cliente, con factura y centavos", true, 50, 1234.567, 3, 0.1, 3.333, 1.115, 20.004, 0},
        {"cliente, fila de retención", true, 0, 8000, 1, 0.05, 100, 0, 0, 190.5},
        // A customer note's line bears the consumption tax instead of VAT; a
        // supplier note's both, as the purchase line.
        {"cliente, impuesto al consumo", true, 51, 32000, 1, 0, 0, 0, 0, 0, 0.08},
        {"cliente, consumo, centavos y retención", true, 0, 1234.567, 3, 0.1, 3.333, 1.115, 20.004, 0, 0.08},
        {"proveedor, consumo e IVA", false, 41, 20000, 4, 0.05, 10, 0, 0, 0, 0.08},
        {"proveedor, consumo y fila de retención", false, 0, 333.335, 3, 0.07, 12.345, 10.005, 0, 24.996, 0.08},
        // A supplier note's line bears the healthy-food tax of its purchase
        // line, credited with the cost; a customer note's line bears none.
        {"proveedor, saludable, consumo e IVA", false, 42, 20000, 4, 0.05, 10, 0, 0, 0, 0.08, 0.2},
        {"proveedor, saludable, centavos y fila de retención", false, 0, 1257.335, 7, 0.05, 0, 10.005, 0, 24.996, 0, 0.2},
        {"cliente, una tasa saludable no cuenta", true, 0, 8000, 1, 0.05, 100, 0, 0, 0, 0, 0.2},
    };
    long long siguiente = 0;
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        const long long id = ++siguiente;
        const QString tabla = k.deCliente ? QStringLiteral("NotasDebito") : QStringLiteral("NotasCrédito");
        c.Ejecutar(QStringLiteral("INSERT INTO %1 (IdNota, Numeración, CódigoNota, IdEmpresa, %2, IdFactura, FacturarIva, "
                                  "Descuento, ValorRetención, IvaRetención, SwAnulado, Fecha) "
                                  "VALUES (?, ?, ?, 1, ?, ?, 1, ?, ?, 0, 0, '2025-05-02')")
                       .arg(tabla, k.deCliente ? QStringLiteral("IdCliente") : QStringLiteral("IdProveedor")),
                   {id, QStringLiteral("N%1").arg(id), QString::number(id), k.deCliente ? 5 : 8, k.documento,
                    Decimal::DesdeDoble(k.descuento), Decimal::DesdeDoble(k.retención)});
        c.Ejecutar(QStringLiteral("INSERT INTO %1Detalles (IdNota, IdProducto, Cantidad, PrecioUnidad, Descuento, ValorDescuento, "
                                  "IvaPorcentaje, ICO_Porcentaje, PorcentajeImpuestoVariable) VALUES (?, 0, ?, ?, ?, ?, 0.19, ?, ?)")
                       .arg(tabla),
                   {id, Decimal::DesdeDoble(k.cantidad), Decimal::DesdeDoble(k.precio), Decimal::DesdeDoble(k.tasa),
                    Decimal::DesdeDoble(k.valorDescuento), Decimal::DesdeDoble(k.consumo), Decimal::DesdeDoble(k.saludable)});
        if (k.filaRetención > 0)
            c.Ejecutar(QStringLiteral("INSERT INTO RetencionesDocumentos (%1, IdConcepto, ValorRetencion) VALUES (?, 3, ?)")
                           .arg(k.deCliente ? QStringLiteral("IdNotaC") : QStringLiteral("IdNotaP")),
                       {id, Decimal::DesdeDoble(k.filaRetención)});
        c.Ejecutar(basedatos::ProcedimientoDeTipo(k.deCliente ? 8 : 7) + QStringLiteral(" ?"), {QString::number(id)});
        // What the entry moves on the party's account.
        const Decimal movido = DPrueba(UnoDe(
            c,
            QStringLiteral("SELECT SUM(d.%1) FROM AsientosContablesDetalles d JOIN AsientosContables a ON a.Id = d.Id "
                           "WHERE a.TipoDocumento = ? AND a.IdRegistro = ? AND d.IdPuc = ?")
                .arg(k.deCliente ? QStringLiteral("Crédito - d.Débito") : QStringLiteral("Débito - d.Crédito")),
            {k.deCliente ? 8 : 7, id, k.deCliente ? QStringLiteral("130505") : QStringLiteral("220505")}));
        EXPECT_GT(movido, Decimal());
        // The consumption tax is taken back from (customer) or credited to
        // (supplier: the cost the purchase debited) its account, as the list
        // shows it.
        const Decimal consumo = DPrueba(UnoDe(
            c,
            QStringLiteral("SELECT SUM(d.%1) FROM AsientosContablesDetalles d JOIN AsientosContables a ON a.Id = d.Id "
                           "WHERE a.TipoDocumento = ? AND a.IdRegistro = ? AND d.IdPuc = ?")
                .arg(k.deCliente ? QStringLiteral("Débito - d.Crédito") : QStringLiteral("Crédito - d.Débito")),
            {k.deCliente ? 8 : 7, id, k.deCliente ? QStringLiteral("249505") : QStringLiteral("143505")}));
        const QString vistaIco = k.deCliente ? QStringLiteral("NotasDebitoConsulta") : QStringLiteral("NotasCréditoConsulta");
        const Decimal valorIco =
            DPrueba(UnoDe(c, QStringLiteral("SELECT ValorICO FROM %1 WHERE IdNota = ?").arg(vistaIco), {id})).Redondear(2);
        EXPECT_EQ(valorIco > Decimal(), k.consumo > 0);
        if (k.deCliente) { EXPECT_EQ(consumo, valorIco); }
        else {
            const Decimal saludable =
                DPrueba(UnoDe(c, QStringLiteral("SELECT ValorImpSaludable FROM NotasCréditoConsulta WHERE IdNota = ?"), {id}))
                    .Redondear(2);
            EXPECT_EQ(saludable > Decimal(), k.saludable > 0);
            EXPECT_EQ(consumo, valorIco + saludable +
                                   DPrueba(UnoDe(c, QStringLiteral("SELECT SubTotal FROM NotasCréditoConsulta WHERE IdNota = ?"), {id})).Redondear(2));
        }
        const QString vista = k.deCliente ? QStringLiteral("NotasDebitoConsulta") : QStringLiteral("NotasCréditoConsulta");
        EXPECT_EQ(DPrueba(UnoDe(c, QStringLiteral("SELECT Neto FROM %1 WHERE IdNota = ?").arg(vista), {id})).Redondear(2), movido);
        const Decimal saldo = DPrueba(UnoDe(c, QStringLiteral("SELECT Saldo FROM %1 WHERE IdNota = ?").arg(vista), {id})).Redondear(2);
        EXPECT_EQ(saldo, k.documento > 0 ? Decimal() : movido);
        // A note that names a document lowers what it owes by that same amount.
        if (k.documento > 0 && !k.deCliente) {
            EXPECT_EQ(DPrueba(UnoDe(c, QStringLiteral("SELECT NotasCompra FROM CuentasXPagar WHERE IdCompra = ?"), {k.documento})).Redondear(2), movido); }
        if (k.documento > 0 && k.deCliente) {
            EXPECT_EQ(DPrueba(UnoDe(c, QStringLiteral("SELECT Notas FROM CuentasXCobrar WHERE IdFactura = ?"), {k.documento})).Redondear(2), movido); }
        // The upgrade's check finds the note's entry in step.
        for (const basedatos::DocumentoDesfasado& d : basedatos::DocumentosDesfasados(c))
            EXPECT_FALSE(d.tipoDocumento == (k.deCliente ? 8 : 7) && d.idRegistro == id) << basedatos::DescribirDesfasado(d).toStdString();
    }
}

DOCUMENTOS_EN_AMBOS_MOTORES(ValorNotas);

// Which documents without entry the list names: of each posted kind, those
// saved, not void and numbered whose posting has something to write. A till
// account still open and a back-office invoice or purchase not numbered yet are
// drafts; a void one has nothing to post, nor has a zero invoice or a receipt
// whose lines carry no amount, which are never listed (their posting would be
// refused for having no values). Those listed are posted by one call, which
// leaves nothing listed and the debts equal to the ledger.
class SinAsiento : public pruebas_deudas::AlTerminarDeudasIgualAlLibro<pruebas_contabilidad::ConDocumentos> {
protected:
    long long Insertar(const QString& sql, const plataforma::Valores& valores, const char* llave) {
        return c_->InsertarDevolviendoId(sql, valores, QString::fromLatin1(llave)).Entero();
    }
};

TEST_P(SinAsiento, SeListanLosGuardadosQueTienenQueContabilizar) {
    SALTAR_SIN_MOTOR(c_);
    Conexión& c = *c_;
    c.Ejecutar(QStringLiteral("DELETE FROM TablaCuentas"));
    const auto factura = [&](const char* numeración, int estado, int puntoVenta, double precio) {
        const long long f = Insertar(QStringLiteral("INSERT INTO Facturas (Numeración, CódigoFactura, IdEmpresa, IdCliente, "
                                                    "AplicarIva, IdEstado, SwPuntoVenta, ValorPropina, FechaFactura) "
                                                    "VALUES (?, ?, 1, 5, 1, ?, ?, ?, '2025-05-02')"),
                                     {numeración, QString::fromLatin1(numeración).right(3), estado, puntoVenta,
                                      Decimal(precio > 0 ? 1000 : 0)},
                                     "IdFactura");
        c.Ejecutar(QStringLiteral("INSERT INTO FacturasDetalles (IdFactura, IdProducto, Cantidad, PrecioUnidad, IvaPorcentaje) "
                                  "VALUES (?, 0, 2, ?, 0.19)"),
                   {f, Decimal::DesdeDoble(precio)});
        return f;
    };
    const auto compra = [&](const char* numeración, int anulada) {
        const long long k = Insertar(QStringLiteral("INSERT INTO Compras (Numeración, CódigoCompra, IdEmpresa, IdProveedor, "
                                                    "FacturarIVA, SwAnulado, FechaCompra) VALUES (?, ?, 1, 8, 1, ?, '2025-05-02')"),
                                     {numeración, QString::fromLatin1(numeración).right(3), anulada}, "IdCompra");
        c.Ejecutar(QStringLiteral("INSERT INTO ComprasDetalles (IdCompra, IdProducto, Cantidad, PrecioUnidad, IvaPorcentaje) "
                                  "VALUES (?, 0, 3, 1500, 0.19)"),
                   {k});
        basedatos::GrabarTotalesCompra(c, k, basedatos::RetenciónÚnicaGuardada(c, k, false));
        return k;
    };
    const auto nota = [&](bool deCliente, int anulada, const char* numeración) {
        const QString tabla = deCliente ? QStringLiteral("NotasDebito") : QStringLiteral("NotasCrédito");
        const long long n = Insertar(QStringLiteral("INSERT INTO %1 (Numeración, CódigoNota, IdEmpresa, %2, FacturarIva, "
                                                    "SwAnulado, Fecha) VALUES (?, ?, 1, ?, 1, ?, '2025-05-02')")
                                         .arg(tabla, deCliente ? QStringLiteral("IdCliente") : QStringLiteral("IdProveedor")),
                                     {numeración, QString::fromLatin1(numeración).right(1), deCliente ? 5 : 8, anulada},
                                     "IdNota");
        c.Ejecutar(QStringLiteral("INSERT INTO %1Detalles (IdNota, IdProducto, Cantidad, PrecioUnidad, IvaPorcentaje) "
                                  "VALUES (?, 0, 1, 700, 0.19)")
                       .arg(tabla),
                   {n});
        return n;
    };
    const auto pago = [&](bool recibo, const char* código, int anulado, double valor, double descuento) {
        const long long p = Insertar(QStringLiteral("INSERT INTO %1 (CódigoPago, %2, IdEmpresa, %3, IdCuenta, SwAnulado, "
                                                    "FechaPago) VALUES (?, ?, 1, ?, 1, ?, '2025-05-02')")
                                         .arg(recibo ? QStringLiteral("RecibosCaja") : QStringLiteral("Egresos"),
                                              recibo ? QStringLiteral("CódigoRecibo") : QStringLiteral("CódigoEgreso"),
                                              recibo ? QStringLiteral("IdCliente") : QStringLiteral("IdProveedor")),
                                     {código, código, recibo ? 5 : 8, anulado}, "IdPago");
        // A line on an account of its own (an advance received, a rent paid).
        c.Ejecutar(QStringLiteral("INSERT INTO %1 (IdPago, IdFactura, Concepto, Valor, Retención, Descuento, PUC) "
                                  "VALUES (?, 0, 'Otro', ?, 0, ?, ?)")
                       .arg(recibo ? QStringLiteral("Reciboscajadetalle") : QStringLiteral("EgresosDetalles")),
                   {p, Decimal::DesdeDoble(valor), Decimal::DesdeDoble(descuento),
                    recibo ? QStringLiteral("280505") : QStringLiteral("512010")});
        return p;
    };
    struct Caso {
        const char* nombre;
        int tipo;
        std::function<long long()> crear;
        bool listado;
    };
    const Caso casos[] = {
        {"factura de la oficina numerada", 1, [&] { return factura("FA0100000101", 1, 0, 5000); }, true},
        {"factura del punto de venta pagada", 1, [&] { return factura("FA0100000102", 1, 1, 3333.33); }, true},
        {"cuenta abierta del punto de venta", 1, [&] { return factura("*", 0, 1, 5000); }, false},
        {"factura de la oficina sin numerar", 1, [&] { return factura("*", 0, 0, 5000); }, false},
        {"factura anulada", 1, [&] { return factura("FA0100000103", 2, 1, 5000); }, false},
        {"factura en cero", 1, [&] { return factura("FA0100000104", 1, 1, 0); }, false},
        {"compra numerada", 2, [&] { return compra("OC0100000105", 0); }, true},
        {"compra sin numerar", 2, [&] { return compra("*", 0); }, false},
        {"compra anulada", 2, [&] { return compra("OC0100000106", 1); }, false},
        {"nota de cliente", 8, [&] { return nota(true, 0, "ND0100000001"); }, true},
        {"nota de proveedor", 7, [&] { return nota(false, 0, "NC0100000001"); }, true},
        {"nota anulada", 8, [&] { return nota(true, 1, "ND0100000002"); }, false},
        {"recibo", 3, [&] { return pago(true, "RC0100000001", 0, 25000, 0); }, true},
        {"recibo de sólo descuento", 3, [&] { return pago(true, "RC0100000002", 0, 0, 100); }, true},
        {"recibo sin valores", 3, [&] { return pago(true, "RC0100000003", 0, 0, 0); }, false},
        {"recibo anulado", 3, [&] { return pago(true, "RC0100000004", 1, 25000, 0); }, false},
        {"recibo a medio escribir", 3, [&] { return pago(true, "", 0, 25000, 0); }, false},
        {"egreso", 4, [&] { return pago(false, "EG0100000001", 0, 9000, 0); }, true},
        {"egreso anulado", 4, [&] { return pago(false, "EG0100000002", 1, 9000, 0); }, false},
    };
    std::vector<std::pair<const Caso*, long long>> hechos;
    for (const Caso& k : casos) hechos.emplace_back(&k, k.crear());
    const std::vector<basedatos::DocumentoDesfasado> listados = basedatos::DocumentosDesfasados(c);
    for (const auto& [k, id] : hechos) {
        SCOPED_TRACE(k->nombre);
        int veces = 0;
        for (const basedatos::DocumentoDesfasado& d : listados)
            if (d.tipoDocumento == k->tipo && d.idRegistro == id) {
                ++veces;
                EXPECT_TRUE(d.sinAsiento);
                EXPECT_TRUE(basedatos::DescribirDesfasado(d).contains(QStringLiteral(": sin asiento, valor ")));
            }
        EXPECT_EQ(veces, k->listado ? 1 : 0);
    }
    const basedatos::ResultadoRecontabilización r = basedatos::RecontabilizarDesfasados(c);
    EXPECT_TRUE(r.fallidos.isEmpty()) << r.fallidos.join(u'\n').toStdString();
    EXPECT_EQ(r.recontabilizados.size(), listados.size());
    EXPECT_TRUE(basedatos::DocumentosDesfasados(c).empty());
    for (const auto& [k, id] : hechos) {
        SCOPED_TRACE(k->nombre);
        EXPECT_EQ(UnoDe(c, QStringLiteral("SELECT count(*) FROM AsientosContables WHERE TipoDocumento = ? AND IdRegistro = ?"),
                        {k->tipo, id})
                      .Entero(),
                  k->listado ? 1 : 0);
    }
    // The drafts are left unsaved: the editor removes a header it never numbered.
    c.Ejecutar(QStringLiteral("DELETE FROM ComprasDetalles WHERE IdCompra IN (SELECT IdCompra FROM Compras WHERE Numeración = '*')"));
    c.Ejecutar(QStringLiteral("DELETE FROM Compras WHERE Numeración = '*'"));
}

DOCUMENTOS_EN_AMBOS_MOTORES(SinAsiento);

}  // namespace
