// Creation and numbering of document headers.
#include "basedatos/contabilidad_fixture.h"
#include "basedatos/deudas_libro.h"
#include "basedatos/documentos/numeracion.h"
#include "baseria/documentos/consecutivos.h"
#include "baseria/documentos/contabilidad.h"
#include "baseria/documentos/documentos_encabezados.h"
#include "plataforma/decimal_fino.h"

#include <functional>

namespace {

using pruebas_contabilidad::ConDocumentos;
using plataforma::Valor;

// Creates document headers through the baseria functions and reads back their numbers, codes and
// copied data. Resolución prepares the numbering range a test needs, and Clases lets one test run
// the same steps over five kinds of document. Tests with several cases call SetUp before each one,
// so the counters, the register of issued numbers and the tables begin afresh.
class Encabezados : public pruebas_deudas::AlTerminarDeudasIgualAlLibro<ConDocumentos> {
public:
    // A company-wide resolution for every kind.
    long long Resolución(long long inicio, const QString& prefijo, int cifras, int conPrefijo, int personal = 0,
                         long long usuario = 0, long long final = 0, const QDate& vence = QDate(), int mensual = 0) {
        // Returns the id of the new row, which belongs to company 1 and is active for all five
        // kinds. The bound values follow the column order, not the parameter order, so a new
        // parameter needs care in both lists. A final of 0 sets no last number, and an invalid
        // date is stored as null, meaning no expiry.
        return c_
            ->InsertarDevolviendoId(
                QStringLiteral("INSERT INTO FacturasResoluciones (IdEmpresa, IdContacto, SwPersonal, SwActiva, SwFactura, "
                               "SwNotaCliente, SwNotaProveedor, SwEgreso, SwReciboCaja, CodigoInicio, CodigoFinal, Prefijo, "
                               "SwPrefijo, CifrasDocumentos, SwControlMes, FechaVencimiento) "
                               "VALUES (1, ?, ?, 1, 1, 1, 1, 1, 1, ?, ?, ?, ?, ?, ?, ?)"),
                {usuario, personal, inicio, final, prefijo, conPrefijo, cifras, mensual,
                 vence.isValid() ? Valor(vence) : Valor::Nulo()},
                QStringLiteral("Id"))
            .Entero();
    }
};

// Describes one kind of document: the table and key to read it by, the columns holding its long
// number and short code, and the call that creates it. The names go into the SQL text, since
// identifiers cannot be bound as parameters.
struct Clase {
    const char* nombre;
    const char* tabla;
    const char* llave;
    const char* numeración;
    const char* código;
    std::function<QString()> crear;
};

const std::vector<Clase>& Clases() {
    // Built on first use and kept for the whole run, so the returned reference stays valid.
    static const std::vector<Clase> clases = {
        {"factura de venta", "Facturas", "IdFactura", "Numeración", "CódigoFactura",
         [] { return baseria::NuevaFacturaVenta("1", "0", "0", "0", 1, 0, 0); }},
        {"nota de proveedor", "NotasCrédito", "IdNota", "Numeración", "CódigoNota",
         [] { return baseria::NuevaNotaCrédito("1", "0", "0"); }},
        {"nota de cliente", "NotasDebito", "IdNota", "Numeración", "CódigoNota",
         [] { return baseria::NuevaNotaDédito("1", "0", "0", "0", "3"); }},
        {"comprobante de egreso", "Egresos", "IdPago", "CódigoPago", "CódigoEgreso",
         [] { return baseria::NuevoEgresoEncabezado("0", "2", "1", "0", "0", "0"); }},
        {"recibo de caja", "RecibosCaja", "IdPago", "CódigoPago", "CódigoRecibo",
         [] { return baseria::NuevoReciboEncabezado("0", "2", "1", "0", "0"); }},
    };
    return clases;
}

// Codes of the first two documents of each kind, without a resolution and under
// a resolution starting at 1001 with prefix "FE" and 6 digits.
TEST_P(Encabezados, NumeracionDeCadaClaseDeDocumento) {
    struct Esperado {
        QStringList sinResolución;  // numeración, código of the first, then of the second
        QStringList conResolución;
    };
    // The long number is two letters for the kind, two digits for the company and eight for the
    // sequence. With the resolution, only invoices carry the prefix, FE1001, and the others are
    // padded to its six digits, 001001. Without it, invoices and notes are not padded, while
    // vouchers and receipts have six digits. The keys must match the names in Clases, because at
    // throws on a missing one.
    const std::map<std::string, Esperado> esperados = {
        {"factura de venta", {{"FA0100000001", "1", "FA0100000002", "2"}, {"FA0100001001", "FE1001", "FA0100001002", "FE1002"}}},
        {"nota de proveedor", {{"NC0100000001", "1", "NC0100000002", "2"}, {"NC0100001001", "001001", "NC0100001002", "001002"}}},
        {"nota de cliente", {{"ND0100000001", "1", "ND0100000002", "2"}, {"ND0100001001", "001001", "ND0100001002", "001002"}}},
        {"comprobante de egreso", {{"EG0100000001", "000001", "EG0100000002", "000002"}, {"EG0100001001", "001001", "EG0100001002", "001002"}}},
        {"recibo de caja", {{"RC0100000001", "000001", "RC0100000002", "000002"}, {"RC0100001001", "001001", "RC0100001002", "001002"}}},
    };
    for (bool conResolución : {false, true}) {
        // The first round has already issued numbers, so the second needs fresh counters to begin
        // at 1001.
        SetUp();
        // 0 is also the IdResolucion expected in a document numbered without a resolution.
        const long long resolución = conResolución ? Resolución(1001, QStringLiteral("FE"), 6, 1) : 0;
        for (const Clase& k : Clases()) {
            SCOPED_TRACE(std::string(k.nombre) + (conResolución ? " con resolución" : " sin resolución"));
            QStringList obtenido;
            // Two documents show the first number and the step to the next. Each kind counts for
            // itself: all five begin at 1001 although they share one resolution.
            for (int i = 0; i < 2; ++i) {
                const QString id = k.crear();
                ASSERT_NE(id, QStringLiteral("0"));
                plataforma::Registros r = c_->Consultar(QStringLiteral("SELECT %1, %2, IdResolucion, IdEmpresa FROM %3 WHERE %4 = ?")
                                                            .arg(QString::fromUtf8(k.numeración), QString::fromUtf8(k.código),
                                                                 QString::fromUtf8(k.tabla), QString::fromUtf8(k.llave)),
                                                        {id});
                ASSERT_FALSE(r.Fin());
                obtenido << r.Campo(0).TextoInvariante() << r.Campo(1).TextoInvariante();
                EXPECT_EQ(r.Campo(2).Entero(), resolución);
                EXPECT_EQ(r.Campo(3).Entero(), 1);
            }
            const Esperado& e = esperados.at(k.nombre);
            // The list holds long number and code in turn for both documents, so a single
            // comparison covers all four values.
            EXPECT_EQ(obtenido, conResolución ? e.conResolución : e.sinResolución);
        }
        EXPECT_TRUE(diálogos_->mensajes.empty());
    }
}

TEST_P(Encabezados, LaResolucionPersonalVaAntesQueLaDeLaEmpresa) {
    Resolución(1001, QString(), 0, 0);
    // The last two arguments make this resolution personal and tie it to user 7, the one in the
    // session.
    const long long personal = Resolución(5000, QString(), 0, 0, 1, 7);
    const QString mía = baseria::NuevaFacturaVenta("1", "0", "0", "0", 1, 0, 0);
    EXPECT_EQ(Uno(QStringLiteral("SELECT CódigoFactura FROM Facturas WHERE IdFactura = ?"), {mía}).TextoInvariante(), "5000");
    EXPECT_EQ(Uno(QStringLiteral("SELECT IdResolucion FROM Facturas WHERE IdFactura = ?"), {mía}).Entero(), personal);
    // User 8 has no personal resolution and falls back to the company's. Its first number is still
    // free, because the invoice before was numbered from 5000.
    comun::VariablesBaseria().IdUsuario = QStringLiteral("8");
    const QString otra = baseria::NuevaFacturaVenta("1", "0", "0", "0", 1, 0, 0);
    EXPECT_EQ(Uno(QStringLiteral("SELECT CódigoFactura FROM Facturas WHERE IdFactura = ?"), {otra}).TextoInvariante(), "1001");
    // A resolution given by the caller is read for its first number and prefix.
    const long long dada = Resolución(300, QStringLiteral("PV"), 0, 1);
    // The last argument names the resolution and goes before the automatic choice, so the code
    // starts at 300 with prefix PV.
    const QString conDada = baseria::NuevaFacturaVenta("1", "0", "0", "0", 1, 0, int(dada));
    EXPECT_EQ(Uno(QStringLiteral("SELECT CódigoFactura FROM Facturas WHERE IdFactura = ?"), {conDada}).TextoInvariante(), "PV300");
}

TEST_P(Encabezados, ElCodigoLlevaLaEmpresaConDosCifras) {
    c_->Ejecutar(QStringLiteral("INSERT INTO EmpresasContables (IdEmpresa, Nombre) VALUES (7, 'Siete'), (123, 'Ciento')"));
    // One digit is padded, 7 to 07, and of three digits the last two are used, 123 to 23.
    for (auto [empresa, esperado] : {std::pair{"7", "FA0700000001"}, std::pair{"123", "FA2300000001"}}) {
        const QString id = baseria::NuevaFacturaVenta(empresa, "0", "0", "0", 1, 0, 0);
        EXPECT_EQ(Uno(QStringLiteral("SELECT Numeración FROM Facturas WHERE IdFactura = ?"), {id}).TextoInvariante(), esperado);
    }
}

TEST_P(Encabezados, LaPrimeraCompraPreguntaSuNumero) {
    struct Caso {
        // An empty optional stands for cancelling the question, which is different from a text
        // that is not a number.
        std::optional<QString> respuesta;
        const char* numeración;
        bool error;
    };
    // 250 becomes the first number. Text and zero are not valid numbers, so both give a warning
    // and begin at 1.
    const Caso casos[] = {{QStringLiteral("250"), "OC0100000250", false},
                          {QStringLiteral("abc"), "OC0100000001", true},
                          {std::nullopt, nullptr, false},  // Cancel: no purchase
                          {QStringLiteral("0"), "OC0100000001", true}};
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.respuesta.value_or("(cancelada)").toStdString());
        SetUp();
        diálogos_->Limpiar();
        // The answer is queued before the call, since the question is asked while the purchase is
        // being created.
        diálogos_->entradas.push_back(caso.respuesta);
        const QString id = baseria::NuevaFacturaCompra("1", "0", "0", "", 0, "0", 1);
        if (!caso.numeración) {
            EXPECT_EQ(id, "0");
            EXPECT_TRUE(diálogos_->mensajes.empty());
            EXPECT_EQ(Uno(QStringLiteral("SELECT count(*) FROM Compras")).Entero(), 0);
            // Cancelling must leave no counter either, because a stored counter would mean that
            // numbering had begun.
            EXPECT_EQ(Uno(QStringLiteral("SELECT count(*) FROM ConsecutivosDocumentos WHERE Tabla = 'Compras'")).Entero(), 0);
            continue;
        }
        ASSERT_NE(id, "0");
        // The question must have been asked once; the later check for the same count shows that
        // the second purchase did not repeat it.
        ASSERT_EQ(diálogos_->preguntas.size(), 1u);
        EXPECT_EQ(diálogos_->preguntas[0], "Ingrese el Número de la primera factura");
        EXPECT_EQ(diálogos_->Mostró("El número de la factura es incorrecto, se comenzará con la factura # 1"), caso.error);
        EXPECT_EQ(Uno(QStringLiteral("SELECT Numeración FROM Compras WHERE IdCompra = ?"), {id}).TextoInvariante(),
                  caso.numeración);
        // The next purchase follows without asking; the supplier's number is kept when given.
        const QString siguiente = baseria::NuevaFacturaCompra("1", "0", "0", "F-77", 0, "0", 1);
        EXPECT_EQ(diálogos_->preguntas.size(), 1u);
        plataforma::Registros r = c_->Consultar(
            QStringLiteral("SELECT Numeración, CódigoCompra, NúmeroFactura FROM Compras WHERE IdCompra = ?"), {siguiente});
        // The next number comes from the last eight digits of the expected one: OC0100000250 gives
        // 251. That is written as OC0100000251 and, with six digits, as 000251.
        const long long n = QString::fromUtf8(caso.numeración).right(8).toLongLong() + 1;
        EXPECT_EQ(r.Campo(0).TextoInvariante(), QStringLiteral("OC01%1").arg(n, 8, 10, QLatin1Char('0')));
        EXPECT_EQ(r.Campo(1).TextoInvariante(), QStringLiteral("%1").arg(n, 6, 10, QLatin1Char('0')));
        EXPECT_EQ(r.Campo(2).TextoInvariante(), "F-77");
    }
    // Without numbering the codes are "*" and nothing is asked.
    diálogos_->Limpiar();
    // The final 0 turns numbering off, unlike the 1 passed in the calls above.
    const QString sin = baseria::NuevaFacturaCompra("1", "0", "0", "", 0, "0", 0);
    EXPECT_EQ(Uno(QStringLiteral("SELECT Numeración FROM Compras WHERE IdCompra = ?"), {sin}).TextoInvariante(), "*");
    EXPECT_TRUE(diálogos_->preguntas.empty());
}

TEST_P(Encabezados, LaCompraTomaLasRetencionesDelProveedor) {
    // Three withholdings exist, but the purchase is expected to take only two: 3, which the
    // supplier names, and 9. Number 11 must stay out, as the supplier's IdReteICA is 0.
    c_->Ejecutar(QStringLiteral("INSERT INTO Retenciones_FE (IdRetencion, Retencion, Porcentaje, BaseCobro) "
                                "VALUES (3, 'Compras', 0.025, 1000), (9, 'Rete IVA', 0.15, 0), (11, 'ICA', 0.01, 0)"));
    c_->Ejecutar(QStringLiteral("INSERT INTO Contactos (IdContacto, Empresa, Dirección, Teléfono1, NombreContacto, PUC_Proveedor) "
                                "VALUES (8, 'Carnes SA', 'Calle 1', '555', 'Ana', '220505')"));
    c_->Ejecutar(QStringLiteral("INSERT INTO Proveedores (IdProveedor, FacturaIva, DíasFactura, AplicaRetención, IdRetención, "
                                "IdReteICA) VALUES (8, 1, 30, 1, 3, 0)"));
    // This is the first purchase of the company, so the question about its number needs an answer.
    diálogos_->entradas.push_back(QStringLiteral("1"));
    const QString id = baseria::NuevaFacturaCompra("1", "8", "0", "", 0, "0", 1);
    plataforma::Registros r = c_->Consultar(
        QStringLiteral("SELECT IdConcepto, BaseCobro, Porcentaje FROM RetencionesDocumentos WHERE IdCompra = ? ORDER BY Id"), {id});
    QStringList conceptos;
    for (; !r.Fin(); r.MoverSiguiente()) conceptos << r.Campo(0).TextoInvariante() + u'|' + r.Campo(2).Decimal().Texto();
    EXPECT_EQ(conceptos, QStringList({"3|0.025", "9|0.15"}));
    // Account and payment term come from the supplier's own data: 220505 from the contact and 30
    // days from the supplier row.
    EXPECT_EQ(Uno(QStringLiteral("SELECT Puc_Credito FROM Compras WHERE IdCompra = ?"), {id}).TextoInvariante(), "220505");
    EXPECT_EQ(Uno(QStringLiteral("SELECT TiempoPago FROM Compras WHERE IdCompra = ?"), {id}).Entero(), 30);
}

TEST_P(Encabezados, FacturaConYSinCliente) {
    // The rate 0.00966 has five decimal places and Decimal keeps four, so it is written through
    // DecimalFino.
    c_->Ejecutar(QStringLiteral("INSERT INTO ConfTablaRetenciones (IdRetención, NombreRetención, BaseRetención, "
                                "PorcentajeRetención) VALUES (4, 'ReteICA 9,66 por mil', 100000, ?)"),
                 {plataforma::DecimalFino::Leer(QStringLiteral("0.00966"))->ComoValor()});
    c_->Ejecutar(QStringLiteral("INSERT INTO Contactos (IdContacto, Empresa, Dirección, Teléfono1, PUC_Cliente) "
                                "VALUES (5, 'Ana', 'Cra 2', '321', '130510')"));
    // The seller is 0 on purpose, to test which one the invoice takes when the customer has none.
    c_->Ejecutar(QStringLiteral("INSERT INTO Clientes (IdCliente, IdVendedor, DíasFactura, AplicaRetención, IdRetención, "
                                "ListaPrecio, Descuento, SWCree) VALUES (5, 0, 15, 1, 4, 2, 0.05, 1)"));
    const QString sin = baseria::NuevaFacturaVenta("1", "0", "0", "0", 1, 0, 0);
    plataforma::Registros r = c_->Consultar(
        QStringLiteral("SELECT PUC_Debito, AplicarRetención, IdVendedor, AplicarIva FROM Facturas WHERE IdFactura = ?"), {sin});
    // With no customer the invoice falls back to account 130505, applies no withholding and has no
    // seller, but still charges VAT.
    EXPECT_EQ(r.Campo(0).TextoInvariante(), "130505");
    EXPECT_EQ(r.Campo(1).Entero(), 0);
    EXPECT_EQ(r.Campo(2).Entero(), 0);
    EXPECT_EQ(r.Campo(3).Entero(), 1);

    const QString con = baseria::NuevaFacturaVenta("1", "5", "0", "0", 1, 0, 0);
    r = c_->Consultar(QStringLiteral("SELECT PUC_Debito, AplicarRetención, TipoRetención, BaseRetención, Retención, IdVendedor, "
                                     "DirecciónCliente, FechaVencimiento, DescuentoCliente, SWCree FROM Facturas "
                                     "WHERE IdFactura = ?"),
                      {con});
    // The customer's own account replaces the 130505 seen above.
    EXPECT_EQ(r.Campo(0).TextoInvariante(), "130510");
    EXPECT_EQ(r.Campo(1).Entero(), 1);
    EXPECT_EQ(r.Campo(2).Entero(), 4);
    EXPECT_EQ(r.Campo(3).Decimal(), plataforma::Decimal(100000));
    // The customer's rate with its places beyond four.
    EXPECT_EQ(plataforma::DecimalFino::DesdeValor(r.Campo(4)), *plataforma::DecimalFino::Leer(QStringLiteral("0.00966")));
    EXPECT_EQ(r.Campo(5).Entero(), 7);  // the customer has no seller: the session user
    EXPECT_EQ(r.Campo(6).TextoInvariante(), "Cra 2");
    // The due date is today plus the customer's 15 days.
    EXPECT_EQ(r.Campo(7).Fecha(), QDate::currentDate().addDays(15));
    // 500 units of a ten-thousandth are the customer's discount of 0.05.
    EXPECT_EQ(r.Campo(8).Decimal(), plataforma::Decimal::DesdeUnidades(500));
    EXPECT_EQ(r.Campo(9).Entero(), 1);
    // Without numbering the codes wait as "*".
    const QString borrador = baseria::NuevaFacturaVenta("1", "0", "0", "0", 0, 0, 0);
    EXPECT_EQ(Uno(QStringLiteral("SELECT Numeración FROM Facturas WHERE IdFactura = ?"), {borrador}).TextoInvariante(), "*");
}

TEST_P(Encabezados, LaNotaDeClienteCopiaSuFactura) {
    // The invoice is inserted directly, with values that differ from the defaults, so whatever
    // shows up in the note must have been copied from it.
    c_->Ejecutar(QStringLiteral("INSERT INTO Facturas (IdFactura, Numeración, IdEmpresa, IdCliente, DirecciónCliente, "
                                "TeléfonoCliente, AplicarIva, AplicarRetención, Retención, TipoRetención, IdVendedor) "
                                "VALUES (40, 'FA0100000040', 1, 5, 'Cra 2', '321', 1, 1, 0.04, 4, 9)"));
    // The customer is passed as 0 and the invoice as 40, so the 5 expected below can only come
    // from the invoice.
    const QString id = baseria::NuevaNotaDédito("1", "0", "40", "0", "2");
    plataforma::Registros r = c_->Consultar(
        QStringLiteral("SELECT IdCliente, Dirección, Teléfono, FacturarIva, IdFactura, AplicarRetención, Retención, "
                       "TipoRetención, ValorRetención, IdVendedor, SwConcepto, Numeración FROM NotasDebito WHERE IdNota = ?"),
        {id});
    ASSERT_FALSE(r.Fin());
    QStringList valores;
    for (int i = 0; i < r.CantidadCampos(); ++i) valores << r.Campo(i).TextoInvariante();
    // The order is that of the SELECT. The "2" before the number is the concept passed as last
    // argument, and the note has its own sequence, beginning at 1.
    EXPECT_EQ(valores, QStringList({"5", "Cra 2", "321", "1", "40", "1", "0.04", "4", "0", "9", "2", "ND0100000001"}));
}

// A note without an invoice charges the taxes by its company's rule, whatever
// the session holds (a till signed in for another company, or one whose session
// never read it); a company without a row keeps the session's.
TEST_P(Encabezados, LaNotaSinFacturaTomaLaReglaDeImpuestosDeSuEmpresa) {
    // Company 2 does not charge VAT, which lets its row contradict a session that says 1.
    c_->Ejecutar(QStringLiteral("INSERT INTO EmpresasContables (IdEmpresa, Nombre, FacturarIVA, CifrasDocumentos) "
                                "VALUES (2, 'Sin IVA', 0, 4)"));
    struct Caso {
        const char* empresa;
        const char* sesión;
        long long esperado;
    };
    // Company 1 gives 1 whether the session is empty or says 0, and company 2 gives 0 against a
    // session of 1. Company 9 has no row, so its result follows the session both ways.
    for (const Caso& k : {Caso{"1", "", 1}, Caso{"1", "0", 1}, Caso{"2", "1", 0}, Caso{"9", "1", 1}, Caso{"9", "0", 0}}) {
        SCOPED_TRACE(std::string("empresa ") + k.empresa + ", sesión '" + k.sesión + "'");
        comun::VariablesBaseria().FacturarIVA = QString::fromUtf8(k.sesión);
        const QString id = baseria::NuevaNotaDédito(k.empresa, "5", "0", "0", "0");
        // Checked with ASSERT, since reading the rule of a note that was not created would only
        // add a confusing second failure.
        ASSERT_GT(id.toLongLong(), 0);
        EXPECT_EQ(Uno(QStringLiteral("SELECT FacturarIva FROM NotasDebito WHERE IdNota = ?"), {id}).Entero(), k.esperado);
    }
}

TEST_P(Encabezados, NumeracionPorMesDeEgresosYRecibos) {
    // The last argument turns on monthly control, which puts year and month in the code and
    // restarts the count each month.
    Resolución(1, QString(), 0, 0, 0, 0, 0, QDate(), 1);
    const QDate hoy = QDate::currentDate(), antes = hoy.addMonths(-1);
    const QString mesAnterior = antes.toString(QStringLiteral("yyMM"));
    // A voucher of last month does not count this month.
    c_->Ejecutar(QStringLiteral("INSERT INTO Egresos (CódigoPago, CódigoEgreso, IdEmpresa, IdResolucion, FechaPago) "
                                "SELECT ?, ?, 1, Id, ? FROM FacturasResoluciones"),
                 {QStringLiteral("EG01") + mesAnterior + QStringLiteral("0007"), mesAnterior + QStringLiteral("0007"), antes});
    const QString mes = hoy.toString(QStringLiteral("yyMM"));
    for (int i = 1; i <= 2; ++i) {
        const QString id = baseria::NuevoEgresoEncabezado("0", "2", "1", "0", "0", "0");
        plataforma::Registros r =
            c_->Consultar(QStringLiteral("SELECT CódigoPago, CódigoEgreso FROM Egresos WHERE IdPago = ?"), {id});
        // The code is two digits of year, two of month and four of sequence, so the first voucher
        // of March 2025 would be 25030001.
        EXPECT_EQ(r.Campo(1).TextoInvariante(), mes + QStringLiteral("000") + QString::number(i));
        EXPECT_EQ(r.Campo(0).TextoInvariante(), QStringLiteral("EG01") + mes + QStringLiteral("000") + QString::number(i));
    }
    // ConsecutivoMes returns the last number issued, 0002, and not the next one to give.
    EXPECT_EQ(baseria::ConsecutivoMes("Egresos", "CódigoPago", "1", hoy.toString("MM"), hoy.toString("yy"),
                                      Uno(QStringLiteral("SELECT Id FROM FacturasResoluciones")).TextoInvariante()),
              mes + QStringLiteral("0002"));
}

// Bad input: a clear message and nothing written.
TEST_P(Encabezados, EntradaInvalidaNoEscribeNada) {
    // preparar sets up the state that must be refused, crear makes the call, and mensaje is a part
    // of the text the user has to see.
    struct Caso {
        const char* nombre;
        std::function<void(Encabezados&)> preparar;
        std::function<QString()> crear;
        const char* mensaje;
    };
    const std::vector<Caso> casos = {
        {"resolución vencida",
         [](Encabezados& t) { t.Resolución(1, QString(), 0, 0, 0, 0, 0, QDate::currentDate().addDays(-1)); },
         [] { return baseria::NuevaFacturaVenta("1", "0", "0", "0", 1, 0, 0); }, "venció"},
        {"resolución agotada",
         [](Encabezados& t) {
             // The range is a single number, and the note created here uses it up. The note under
             // test must then be refused.
             t.Resolución(1, QString(), 0, 0, 0, 0, 1);
             baseria::NuevaNotaCrédito("1", "0", "0");
         },
         [] { return baseria::NuevaNotaCrédito("1", "0", "0"); }, "agotada"},
        {"resolución dada que no existe", [](Encabezados&) {},
         [] { return baseria::NuevaFacturaVenta("1", "0", "0", "0", 1, 0, 999); }, "No existe la resolución"},
        // A resolution the caller names must be the company's, for invoices and
        // active, whether the invoice is numbered now or later.
        {"resolución dada de otra empresa",
         [this](Encabezados& t) {
             // The second company has to exist, so the refusal is about whose resolution it is and
             // not about a missing company.
             c_->Ejecutar(QStringLiteral("INSERT INTO EmpresasContables (IdEmpresa, Nombre) VALUES (2, 'Otra')"));
             t.Resolución(1, QString(), 0, 0);
             // The fixed id lets the creating lambda, which captures nothing, name the resolution.
             // The update needs no WHERE because the table holds just the row added above.
             c_->Ejecutar(QStringLiteral("UPDATE FacturasResoluciones SET Id = 501, IdEmpresa = 2"));
         },
         [] { return baseria::NuevaFacturaVenta("1", "0", "0", "0", 1, 0, 501); }, "no es de la empresa 1"},
        {"resolución dada de otra clase de documento",
         [this](Encabezados& t) {
             t.Resolución(1, QString(), 0, 0);
             // Only the switch for invoices is cleared. The resolution remains active and still
             // belongs to company 1.
             c_->Ejecutar(QStringLiteral("UPDATE FacturasResoluciones SET Id = 502, SwFactura = 0"));
         },
         [] { return baseria::NuevaFacturaVenta("1", "0", "0", "0", 1, 0, 502); }, "no es para facturas"},
        {"resolución dada inactiva",
         [this](Encabezados& t) {
             t.Resolución(1, QString(), 0, 0);
             c_->Ejecutar(QStringLiteral("UPDATE FacturasResoluciones SET Id = 503, SwActiva = 0"));
         },
         [] { return baseria::NuevaFacturaVenta("1", "0", "0", "0", 1, 0, 503); }, "no está activa"},
        {"resolución dada inactiva a una factura sin numerar",
         [this](Encabezados& t) {
             // The same inactive resolution is tried on an invoice created without a number, so
             // the check cannot wait until numbering.
             t.Resolución(1, QString(), 0, 0);
             c_->Ejecutar(QStringLiteral("UPDATE FacturasResoluciones SET Id = 504, SwActiva = 0"));
         },
         [] { return baseria::NuevaFacturaVenta("1", "0", "0", "0", 0, 0, 504); }, "no está activa"},
        {"empresa que no existe", [](Encabezados&) {},
         [] { return baseria::NuevaFacturaVenta("42", "0", "0", "0", 1, 0, 0); }, "No existe la empresa 42"},
        {"empresa que no es un número", [](Encabezados&) {},
         [] { return baseria::NuevoReciboEncabezado("0", "2", "x", "0", "0"); }, "no es un número válido"},
        {"nota de una factura que no existe", [](Encabezados&) {},
         [] { return baseria::NuevaNotaDédito("1", "0", "77", "0", "0"); }, "No existe la factura 77"},
    };
    // The register of issued numbers is included, because a refused document must not use up a
    // number.
    const QStringList tablas = {"Facturas", "NotasCrédito", "NotasDebito", "RecibosCaja", "NumeraciónDocumentos"};
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        SetUp();
        caso.preparar(*this);
        std::map<QString, long long> antes;
        // Counted after the preparation, which may itself have created a document, so only what
        // crear writes would show as a difference.
        for (const QString& t : tablas) antes[t] = Contar(t);
        // Messages from the preparation are dropped, as exactly one is expected from the refused
        // call.
        diálogos_->Limpiar();
        // "0" is how a creating function reports that no document was made.
        EXPECT_EQ(caso.crear(), "0");
        ASSERT_EQ(diálogos_->mensajes.size(), 1u);
        EXPECT_TRUE(diálogos_->mensajes[0].texto.contains(QString::fromUtf8(caso.mensaje)))
            << diálogos_->mensajes[0].texto.toStdString();
        for (const QString& t : tablas) EXPECT_EQ(Contar(t), antes[t]) << t.toStdString();
    }
}

// A void or removed document keeps its number: the next one never takes it again.
TEST_P(Encabezados, UnNumeroNoSeVuelveAEmitir) {
    baseria::NuevaFacturaVenta("1", "0", "0", "0", 1, 0, 0);
    const QString segunda = baseria::NuevaFacturaVenta("1", "0", "0", "0", 1, 0, 0);
    EXPECT_TRUE(baseria::AnularDocumento(1, segunda));
    // Voiding changes the state to 2 and keeps the row, so the invoice still holds number 2.
    EXPECT_EQ(Uno(QStringLiteral("SELECT IdEstado FROM Facturas WHERE IdFactura = ?"), {segunda}).Entero(), 2);
    const QString tercera = baseria::NuevaFacturaVenta("1", "0", "0", "0", 1, 0, 0);
    EXPECT_EQ(Uno(QStringLiteral("SELECT CódigoFactura FROM Facturas WHERE IdFactura = ?"), {tercera}).TextoInvariante(), "3");
    // Deleting the row with the highest number tells the two ways of counting apart: the largest
    // number left in the table is 2, which would give 3 again.
    c_->Ejecutar(QStringLiteral("DELETE FROM Facturas WHERE IdFactura = ?"), {tercera});
    const QString cuarta = baseria::NuevaFacturaVenta("1", "0", "0", "0", 1, 0, 0);
    // The answer is 4, so the next number cannot come from the invoices that remain.
    EXPECT_EQ(Uno(QStringLiteral("SELECT CódigoFactura FROM Facturas WHERE IdFactura = ?"), {cuarta}).TextoInvariante(), "4");
    // The register of issued numbers refuses a number given twice.
    EXPECT_THROW(basedatos::AnotarNúmero(*c_, QStringLiteral("Facturas"), 1, 0, QStringLiteral("FA0100000002"), 99),
                 plataforma::ErrorBaseDatos);
}

TEST_P(Encabezados, ConsecutivoEmpresaLeeElMayorNumero) {
    // Besides two proper numbers of company 1 there are three rows to pass over: one ending in
    // letters, one of company 2 and one without a number.
    c_->Ejecutar(QStringLiteral("INSERT INTO Facturas (Numeración, IdEmpresa, IdResolucion) VALUES "
                                "('FA0100000009', 1, 2), ('FA0100000012', 1, 3), ('FA01000000AB', 1, 2), "
                                "('FA0200000050', 2, 2), ('*', 1, 2)"));
    // The last argument limits the search to resolution 2. There the row ending in AB and the "*"
    // are ignored, which leaves 9.
    EXPECT_EQ(baseria::ConsecutivoEmpresa("Facturas", "Numeración", "1", "*", 2), "9");
    // With 0 every resolution counts, so the 12 under resolution 3 is found.
    EXPECT_EQ(baseria::ConsecutivoEmpresa("Facturas", "Numeración", "1", "*", 0), "12");
    // The fourth argument leaves out one number, usually that of the document at hand. Without 12
    // the largest is 9.
    EXPECT_EQ(baseria::ConsecutivoEmpresa("Facturas", "Numeración", "1", "FA0100000012", 0), "9");
    // A company with no documents gives "0", so adding one starts it at 1.
    EXPECT_EQ(baseria::ConsecutivoEmpresa("Facturas", "Numeración", "3", "*", 0), "0");
    // The table name cannot be bound as a parameter, so one that is no plain name has to give "0"
    // without being run.
    EXPECT_EQ(baseria::ConsecutivoEmpresa("Facturas; DROP TABLE Facturas", "Numeración", "1", "*", 0), "0");
    // All five rows inserted above are still there, so the text after the semicolon was not
    // executed.
    EXPECT_EQ(Contar(QStringLiteral("Facturas")), 5);
}

DOCUMENTOS_EN_AMBOS_MOTORES(Encabezados);

}  // namespace
