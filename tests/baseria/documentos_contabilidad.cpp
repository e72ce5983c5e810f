// Posting of saved documents, the date guard and the chart-of-accounts helpers.
#include "basedatos/contabilidad_fixture.h"
#include "basedatos/deudas_libro.h"
#include "baseria/documentos/contabilidad.h"
#include "baseria/documentos/documentos_encabezados.h"
#include "comun/conexion_compartida.h"
#include "conexion_que_falla.h"

namespace {

using pruebas_contabilidad::ConDocumentos;
using plataforma::Valor;

// Posts documents through the accounting functions and reads back the entries, accounts and
// messages they leave. The account editor and the entry viewer are replaced by handlers that
// record the id they receive, so no window opens and a test can check which one was asked for.
// Tests that go through a table of cases call SetUp again to begin each case on fresh data.
class Contabilidad : public pruebas_deudas::AlTerminarDeudasIgualAlLibro<ConDocumentos> {
protected:
    void SetUp() override {
        ConDocumentos::SetUp();
        // Everything after this needs a connection, and the base SetUp can return without one.
        if (!c_) return;
        c_->Ejecutar(QStringLiteral("INSERT INTO Productos (IdProducto, NombreProducto) VALUES (1, 'Silla')"));
        // SetUp also runs in the middle of a test, once per case, so ids recorded by the previous
        // case must not remain.
        editorAbierto_.clear();
        // A null answer makes the editor return the id it was opened on, as if the user had
        // accepted it. Any other value is returned in its place. The test is for null, so an empty
        // but non-null string would count as an answer.
        baseria::FijarEditorCuentaPUC([this](const QString& id) {
            editorAbierto_ << id;
            return respuestaEditor_.isNull() ? id : respuestaEditor_;
        });
        baseria::FijarVisorAsiento([this](const QString& id) { asientoVisto_ = id; });
    }
    void TearDown() override {
        // Both handlers capture this fixture, so they have to be removed before it is destroyed.
        baseria::FijarEditorCuentaPUC(nullptr);
        baseria::FijarVisorAsiento(nullptr);
        ConDocumentos::TearDown();
    }

    // A numbered invoice of one line of 1000 plus VAT.
    QString Factura() {
        const QString id = baseria::NuevaFacturaVenta("1", "0", "0", "0", 1, 0, 0);
        // One unit at 1000 with a rate of 0.19 gives the 1190 that the posting test expects as its
        // first debit.
        c_->Ejecutar(QStringLiteral("INSERT INTO FacturasDetalles (IdFactura, IdProducto, Cantidad, PrecioUnidad, IvaPorcentaje) "
                                    "VALUES (?, 1, 1, 1000, 0.19)"),
                     {id});
        return id;
    }
    // The tests rely on this giving 0 when the document has no entry under that type.
    long long Entrada(int tipo, const QString& id) {
        return Uno(QStringLiteral("SELECT Id FROM AsientosContables WHERE TipoDocumento = ? AND IdRegistro = ?"), {tipo, id})
            .Entero();
    }

    QStringList editorAbierto_;
    QString respuestaEditor_;
    QString asientoVisto_;
};

TEST_P(Contabilidad, RevisarMovimientoContablePublicaOReemplazaSegunLaMarca) {
    const QString f = Factura();
    // Flag 0 still posts here, because the invoice has no entry yet.
    EXPECT_TRUE(baseria::RevisarMovimientoContable(1, f, 0));
    const long long primera = Entrada(1, f);
    ASSERT_GT(primera, 0);
    // Saving again with the flag 0 keeps the entry; with 1 a new one replaces it.
    c_->Ejecutar(QStringLiteral("UPDATE FacturasDetalles SET Cantidad = 2 WHERE IdFactura = ?"), {f});
    EXPECT_TRUE(baseria::RevisarMovimientoContable(1, f, 0));
    // The detail now says two units, yet both the entry id and its 1190 must be the old ones.
    EXPECT_EQ(Entrada(1, f), primera);
    EXPECT_EQ(LíneasAsiento(1, f.toLongLong()).first(), "130505 D 1190");
    EXPECT_TRUE(baseria::RevisarMovimientoContable(1, f, 1));
    EXPECT_NE(Entrada(1, f), primera);
    // Two units of 1000 plus 0.19 make 2380, which shows the new entry was built from the changed
    // detail.
    EXPECT_EQ(LíneasAsiento(1, f.toLongLong()).first(), "130505 D 2380");
    // A count of one proves the earlier entry was removed and not left beside the new one.
    EXPECT_EQ(Contar(QStringLiteral("AsientosContables")), 1);
    // Types without procedure post nothing and say nothing.
    for (short tipo : {12, 16, 17, 20, 0}) EXPECT_FALSE(baseria::RevisarMovimientoContable(tipo, f, 1));
    EXPECT_TRUE(diálogos_->mensajes.empty());
}

// Both adjustment types share one procedure; the entry carries the type it was
// posted under, whatever the adjustment row says, so it is found again and kept.
TEST_P(Contabilidad, LosAjustesQuedanBajoElTipoConQueSePublican) {
    for (int tipo : {14, 15}) {
        SCOPED_TRACE(tipo);
        // The row is stored with the opposite type, 15 for a posting under 14 and the reverse. A
        // look-up that trusted the row would then miss the entry.
        c_->Ejecutar(QStringLiteral("INSERT INTO AjustesCuentas (IdAjuste, IdEmpresa, TipoDocumento) VALUES (?, 1, ?)"),
                     {tipo, tipo == 15 ? 14 : 15});
        // The two lines balance, 500 on each side.
        c_->Ejecutar(QStringLiteral("INSERT INTO AjustesCuentasDetalles (IdAjuste, IdPuc, Débito, Crédito) "
                                    "VALUES (?, '110505', 500, 0), (?, '130505', 0, 500)"),
                     {tipo, tipo});
        const QString id = QString::number(tipo);
        EXPECT_TRUE(baseria::RevisarMovimientoContable(short(tipo), id, 0));
        const long long primera = Entrada(tipo, id);
        ASSERT_GT(primera, 0);
        // The type written in the adjustment row must have no entry of its own.
        EXPECT_EQ(Entrada(tipo == 15 ? 14 : 15, id), 0);
        EXPECT_TRUE(baseria::RevisarMovimientoContable(short(tipo), id, 0));
        EXPECT_EQ(Entrada(tipo, id), primera);  // found, not posted again
        // The adjustment's id is the same number as its type, so one string serves as both
        // arguments.
        baseria::VerDocumentoContable(id, id);
        EXPECT_EQ(asientoVisto_, QString::number(primera));
        // Posting under the other type moves the entry there; never one under each.
        EXPECT_TRUE(baseria::RevisarMovimientoContable(short(tipo == 15 ? 14 : 15), id, 1));
        // The count ignores the type on purpose: it would be 2 if the move had left the old entry
        // behind.
        EXPECT_EQ(Contar(QStringLiteral("AsientosContables"), QStringLiteral("IdRegistro = ?"), {tipo}), 1);
    }
    EXPECT_TRUE(diálogos_->mensajes.empty());
}

TEST_P(Contabilidad, UnaRepublicacionFallidaAvisaYConservaElAsiento) {
    const QString f = Factura();
    ASSERT_TRUE(baseria::RevisarMovimientoContable(1, f, 0));
    const QStringList antes = LíneasAsiento(1, f.toLongLong());
    // Without the account configured for this concept the VAT line cannot be posted, which makes
    // the replacement fail after a good entry already exists.
    c_->Ejecutar(QStringLiteral("DELETE FROM ConfCuentasContables WHERE Concepto = 'IvaGenerado'"));
    EXPECT_FALSE(baseria::RevisarMovimientoContable(1, f, 1));
    ASSERT_EQ(diálogos_->mensajes.size(), 1u);
    EXPECT_TRUE(diálogos_->mensajes[0].texto.contains("IvaGenerado"));
    // The old lines must be intact, so a failed replacement may not leave the document without its
    // entry.
    EXPECT_EQ(LíneasAsiento(1, f.toLongLong()), antes);
}

TEST_P(Contabilidad, ValidarFechaFrenteAlUltimoCierre) {
    EXPECT_EQ(baseria::ValidarFecha("15/01/2020", "1"), "1");  // never closed
    // Company 1 has two closes and the later one, 31/03/2025, is the limit. Company 2 closes later
    // still, which would reject 01/04/2025 if the companies were mixed.
    c_->Ejecutar(QStringLiteral("INSERT INTO Cont_CierreMes (IdEmpresa, Fecha) VALUES (1, '2025-02-28'), (1, '2025-03-31'), "
                                "(2, '2025-06-30')"));
    // The day of the close itself is refused and the next day is accepted. Day and month may come
    // without a leading zero, and text that is no date is refused like a closed one.
    const std::pair<const char*, const char*> casos[] = {
        {"31/03/2025", "-1"}, {"01/04/2025", "1"}, {"15/02/2025", "-1"}, {"1/4/2025", "1"}, {"abc", "-1"}};
    for (auto [fecha, esperado] : casos) EXPECT_EQ(baseria::ValidarFecha(fecha, "1"), esperado) << fecha;
    EXPECT_EQ(baseria::ValidarFecha("01/04/2025", "3"), "1");  // another company's close does not count
}

TEST_P(Contabilidad, VerDocumentoContable) {
    const QString f = Factura();
    baseria::VerDocumentoContable(f, "1");  // posted first, then shown
    EXPECT_EQ(asientoVisto_.toLongLong(), Entrada(1, f));
    EXPECT_TRUE(diálogos_->mensajes.empty());

    asientoVisto_.clear();
    // No document has this id, so there is nothing to post and the viewer must stay unopened.
    baseria::VerDocumentoContable("4242", "1");
    EXPECT_TRUE(asientoVisto_.isEmpty());
    EXPECT_TRUE(diálogos_->Mostró("Este documento no tiene asiento contable"));
}

// A document without an entry says so; a void one names its kind and why it
// has none. Nothing is posted from here.
TEST_P(Contabilidad, SinAsientoDiceElPorQué) {
    // An invoice is void through IdEstado 2, the other void documents here through SwAnulado 1.
    // The cases with a live document show that the plain message is used when voiding is not the
    // reason.
    struct Caso {
        int tipo;
        const char* alta;  // the document, void or not, id 900
        const char* mensaje;
    } casos[] = {
        {1, "INSERT INTO Facturas (IdFactura, IdEmpresa, IdEstado) VALUES (900, 1, 2)", "La factura está anulada: no tiene asiento"},
        {1, "INSERT INTO Facturas (IdFactura, IdEmpresa, IdEstado) VALUES (900, 1, 1)", "Este documento no tiene asiento contable"},
        {2, "INSERT INTO Compras (IdCompra, IdEmpresa, SwAnulado) VALUES (900, 1, 1)", "La compra está anulada: no tiene asiento"},
        {3, "INSERT INTO RecibosCaja (IdPago, IdEmpresa, SwAnulado) VALUES (900, 1, 1)",
         "El recibo de caja está anulado: no tiene asiento"},
        {3, "INSERT INTO RecibosCaja (IdPago, IdEmpresa, SwAnulado) VALUES (900, 1, 0)", "Este documento no tiene asiento contable"},
        {4, "INSERT INTO Egresos (IdPago, IdEmpresa, SwAnulado) VALUES (900, 1, 1)",
         "El comprobante de egreso está anulado: no tiene asiento"},
        {7, "INSERT INTO NotasCrédito (IdNota, IdEmpresa, SwAnulado) VALUES (900, 1, 1)",
         "La nota de proveedor está anulada: no tiene asiento"},
        {8, "INSERT INTO NotasDebito (IdNota, IdEmpresa, SwAnulado) VALUES (900, 1, 1)",
         "La nota de cliente está anulada: no tiene asiento"},
        {19, "INSERT INTO ProductosOtrasSalidas (IdSalida, IdEmpresa) VALUES (900, 1)", "Este documento no tiene asiento contable"},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.alta);
        c_->Ejecutar(QString::fromUtf8(k.alta));
        const long long antes = Contar(QStringLiteral("AsientosContables"));
        // The test asserts exactly one message per case, so those of the previous case are cleared
        // first.
        diálogos_->Limpiar();
        asientoVisto_.clear();
        // The false argument turns off the posting that the two-argument call does before showing
        // the entry.
        baseria::VerDocumentoContable("900", QString::number(k.tipo), false);
        EXPECT_TRUE(asientoVisto_.isEmpty());
        ASSERT_EQ(diálogos_->mensajes.size(), 1u);
        EXPECT_EQ(diálogos_->mensajes.back().texto, QString::fromUtf8(k.mensaje));
        EXPECT_EQ(Contar(QStringLiteral("AsientosContables")), antes) << "nothing is posted";
        // Table and key are cut out of the insert text: the third word, then the first column
        // after the opening parenthesis. "INSERT INTO Compras (IdCompra, ..." gives Compras and
        // IdCompra, so a new case must keep that shape.
        const QString tabla = QString::fromUtf8(k.alta).section(u' ', 2, 2);
        const QString llave = QString::fromUtf8(k.alta).section(u'(', 1, 1).section(u',', 0, 0);
        // Id 900 is used by every case, and several share a table, so the row has to go before the
        // next insert.
        c_->Ejecutar(QStringLiteral("DELETE FROM %1 WHERE %2 = 900").arg(tabla, llave));
    }
}

TEST_P(Contabilidad, RevisarCuentasSegunElLargoDelCodigo) {
    // The expected text has four parts: classification, category, subcategory and auxiliary
    // account.
    struct Caso {
        const char* código;
        const char* esperado;
        QStringList editor;           // accounts the window was opened on
        QStringList cuentasNuevas;    // "Id|CódigoCuenta" created in PUC
    };
    // An odd length or a letter gives four empty parts. Levels the code does not reach come back
    // as zeros, so 1105 fills two parts and leaves 000000 and 00000000. Eight digits create the
    // missing 110510 before 11051001, and the editor opens on both in that order. With ten digits
    // the last part is empty and the account is stored under the whole code.
    const Caso casos[] = {
        {"12345", "|||", {}, {}},
        {"11A5", "|||", {}, {}},
        {"1105", "11|1105|000000|00000000", {}, {}},
        {"110505", "11|1105|110505|00000000", {}, {}},  // 110505 is in the chart already
        {"110510", "11|1105|110510|00000000", {"110510"}, {"110510|11-05-10-00"}},
        {"11051001", "11|1105|110510|11051001", {"110510", "11051001"}, {"110510|11-05-10-00", "11051001|11-05-10-01"}},
        {"1105100101", "11|1105|110510|", {"1105100101"}, {"1105100101|11-05-10-00"}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.código);
        // Each case needs the original chart: 110510 is created by one case and must be missing
        // again for the next.
        SetUp();
        const long long cuentas = Contar(QStringLiteral("PUC"));
        EXPECT_EQ(baseria::RevisarCuentas(caso.código, "Cuenta de prueba"), caso.esperado);
        EXPECT_EQ(editorAbierto_, caso.editor);
        // New accounts are recognised by the name passed to the call, which no other account
        // should carry.
        plataforma::Registros r = c_->Consultar(QStringLiteral("SELECT Id, CódigoCuenta FROM PUC WHERE NombreCuenta = "
                                                               "'Cuenta de prueba' ORDER BY Id"));
        QStringList nuevas;
        for (; !r.Fin(); r.MoverSiguiente()) nuevas << r.Campo(0).TextoInvariante() + u'|' + r.Campo(1).TextoInvariante();
        EXPECT_EQ(nuevas, caso.cuentasNuevas);
        // The total catches an account created under some other name, which the query above would
        // not list.
        EXPECT_EQ(Contar(QStringLiteral("PUC")), cuentas + caso.cuentasNuevas.size());
        if (QString::fromUtf8(caso.esperado) != "|||") {
            EXPECT_EQ(Contar(QStringLiteral("ConfProductosClasificación"), QStringLiteral("IdClasificación = 11")), 1);
            EXPECT_EQ(Contar(QStringLiteral("ConfProductosCategorías"), QStringLiteral("Idcategoría = 1105")), 1);
        } else {
            // A rejected code must be refused before the first level is written.
            EXPECT_EQ(Contar(QStringLiteral("ConfProductosClasificación")), 0);
        }
    }
}

TEST_P(Contabilidad, LaRespuestaDeLaVentanaDeCuentaReemplazaElCodigoSalvoAlCancelar) {
    // The answer "0" stands for a cancelled window and keeps the original code, while 11051099
    // replaces it.
    for (auto [respuesta, esperado] : {std::pair{"0", "11051001"}, std::pair{"11051099", "11051099"}}) {
        SetUp();
        // With the parent account already present, the editor should open once, on the auxiliary
        // account only.
        c_->Ejecutar(QStringLiteral("INSERT INTO PUC (Id, NombreCuenta) VALUES ('110510', 'Bancos')"));
        respuestaEditor_ = QString::fromUtf8(respuesta);
        QString código = QStringLiteral("11051001");
        EXPECT_EQ(baseria::CuentaAuxiliarPUC(código, "Banco 1"), esperado);
        // The call changes its argument as well as returning the code, so both must agree.
        EXPECT_EQ(código, esperado);
        EXPECT_EQ(editorAbierto_, QStringList({"11051001"}));
        // The row created before the window opened stays in both cases, whatever the editor
        // answered.
        EXPECT_EQ(Contar(QStringLiteral("PUC"), QStringLiteral("Id = '11051001'")), 1);
        // SetUp does not reset this field. It must become null again for the handler to return the
        // id it receives.
        respuestaEditor_ = QString();
    }
}

// A look-up that fails is no missing row: nothing is created on it, the error
// is shown and its field comes back empty.
TEST_P(Contabilidad, UnaLecturaFallidaNoCreaClasificacionesNiCuentas) {
    struct Caso {
        const char* tabla;  // whose reads fail
        const char* código;
        const char* esperado;
    };
    // Only the part whose look-up failed is empty, and levels read from other tables are still
    // filled. In the last case both account levels read PUC, so both are empty.
    const Caso casos[] = {
        {"ConfProductosClasificación", "1105", "|1105|000000|00000000"},
        {"ConfProductosCategorías", "1105", "11||000000|00000000"},
        {"ConfproductosSubCategorías", "110510", "11|1105||00000000"},
        {"PUC", "110510", "11|1105||00000000"},
        {"PUC", "11051001", "11|1105||"},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(std::string(caso.tabla) + " " + caso.código);
        SetUp();
        const QString tabla = QString::fromUtf8(caso.tabla);
        // Only the shared connection is wrapped, so c_ itself remains the plain connection. SetUp
        // has to come first because it replaces c_.
        comun::FijarConexiónCompartida(
            std::make_shared<pruebas::ConexiónQueFalla>(c_, pruebas::ConexiónQueFalla::Sobre("SELECT", tabla)));
        const long long filas = Contar(tabla);
        EXPECT_EQ(baseria::RevisarCuentas(caso.código, "Cuenta de prueba"), caso.esperado);
        EXPECT_EQ(Contar(tabla), filas);
        // An editor opened here would mean the failed read had been taken for a missing account.
        EXPECT_TRUE(editorAbierto_.isEmpty());
        EXPECT_TRUE(diálogos_->Mostró("disco dañado"));
    }
}

DOCUMENTOS_EN_AMBOS_MOTORES(Contabilidad);

}  // namespace
