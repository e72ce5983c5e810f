// The demo company and the opening of a company database.
#include "basedatos/actualizaciones_deudas.h"
#include "basedatos/basedatos.h"
#include "basedatos/documentos/contabilizacion.h"
#include "deudas_libro.h"
#include "soporte/bases_prueba.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <map>

using namespace plataforma;
using pruebas::MotorPrueba;

namespace {

class DemoEnMotor : public ::testing::TestWithParam<MotorPrueba> {
protected:
    void SetUp() override {
        c = pruebas::BaseDemo(GetParam());
        if (!c) GTEST_SKIP() << "PostgreSQL no disponible (ORBELIA_PG_HOST sin fijar)";
    }
    long long Contar(const QString& tabla) { return c->Consultar("SELECT count(*) FROM " + tabla).Campo(0).Entero(); }
    std::shared_ptr<Conexión> c;
};

TEST_P(DemoEnMotor, UnRestauranteListoParaEntrar) {
    EXPECT_FALSE(c->Consultar("SELECT Nombre FROM EmpresasContables WHERE IdEmpresa = 0").Campo(0).Texto().isEmpty());
    Registros o = c->Consultar("SELECT SWFormatoPuntoVenta, SWIvaIncluido FROM OpcionesIniciales WHERE Id = 0");
    ASSERT_FALSE(o.Fin());
    EXPECT_EQ(o.Campo(0).Entero(), 1);  // the restaurant screen

    // The administrator and a cashier; the login's basic users 0 and 1 are there.
    Registros u = c->Consultar("SELECT IdUsuario, Login, SWAdministrador, SWTodasEmpresa, Habilitada, CambiarPróximo, Clave "
                               "FROM Usuarios ORDER BY IdUsuario");
    ASSERT_EQ(u.CantidadRegistros(), 3);
    EXPECT_EQ(u.Campo("Login").Texto(), "NA");
    u.MoverSiguiente();
    EXPECT_EQ(u.Campo("Login").Texto(), "Admin");
    EXPECT_EQ(u.Campo("SWAdministrador").Entero(), 1);
    EXPECT_EQ(u.Campo("SWTodasEmpresa").Entero(), 1);
    // No password is built in: the user chooses one at the first login.
    EXPECT_TRUE(u.Campo("Clave").EsNulo());
    EXPECT_EQ(u.Campo("CambiarPróximo").Entero(), 1);
    u.MoverSiguiente();
    EXPECT_EQ(u.Campo("SWAdministrador").Entero(), 0);
    EXPECT_EQ(u.Campo("Habilitada").Entero(), 0);

    // Departments and priced products of the restaurant screen.
    EXPECT_GE(c->Consultar("SELECT count(*) FROM ConfproductosSubCategorías WHERE IdCategoria = 3").Campo(0).Entero(), 3);
    EXPECT_EQ(c->Consultar("SELECT count(*) FROM Productos WHERE IdCategoría = 3 AND ListaVentas = 1 AND Activo = 0 "
                           "AND PrecioVenta > 0")
                  .Campo(0)
                  .Entero(),
              Contar("Productos"));
    EXPECT_EQ(c->Consultar("SELECT PrecioVenta(IdProducto, 0, 71, 0) FROM Productos WHERE CódigoProducto = '203'")
                  .Campo(0)
                  .Decimal(),
              Decimal(33000));
}

// The demo's records agree with each other: its stock movements leave no
// product below zero (the drinks bought are an entry, the broken bottles an
// exit out of them), and no invoice owes a negative balance (the delivery
// settlement collects invoice 1002 less the beers its customer returned). What
// every customer and supplier owes in the debts lists is its ledger balance:
// the table still open at the till owes nothing until it is billed.
TEST_P(DemoEnMotor, SusDatosCuadran) {
    EXPECT_EQ(Contar("ProductosOtrasEntradas"), 2);
    Registros s = c->Consultar("SELECT p.CódigoProducto, SaldoProducto(p.IdProducto) FROM Productos p WHERE p.IdProducto IN "
                               "(SELECT IdProducto FROM ProductosOtrasSalidas UNION SELECT IdProducto FROM "
                               "ProductosOtrasEntradas)");
    int productos = 0;
    for (; !s.Fin(); s.MoverSiguiente(), ++productos)
        EXPECT_GE(s.Campo(1).Decimal(), Decimal()) << s.Campo(0).Texto().toStdString();
    EXPECT_EQ(productos, 2);
    Registros f = c->Consultar("SELECT CódigoFactura, Debe FROM FacturasConsulta WHERE SWRegistrar = 1 ORDER BY IdFactura");
    int facturas = 0;
    for (; !f.Fin(); f.MoverSiguiente(), ++facturas)
        EXPECT_EQ(f.Campo(1).Decimal(), Decimal()) << f.Campo(0).Texto().toStdString();
    EXPECT_EQ(facturas, 2);
    EXPECT_EQ(Contar("Facturas WHERE Numeración = '*'"), 1);
    EXPECT_DEUDAS_IGUAL_AL_LIBRO(*c);
}

// The lines of a document's entry, "account D amount" / "account C amount", sorted.
QStringList LíneasAsiento(Conexión& c, int tipo, long long id) {
    QStringList líneas;
    for (Registros r = c.Consultar("SELECT d.IdPuc, d.Débito, d.Crédito FROM AsientosContablesDetalles d JOIN "
                                   "AsientosContables a ON a.Id = d.Id WHERE a.TipoDocumento = ? AND a.IdRegistro = ?",
                                   {tipo, id});
         !r.Fin(); r.MoverSiguiente()) {
        const Decimal d = r.Campo(1).Decimal(), k = r.Campo(2).Decimal();
        líneas << (d != Decimal() ? QStringLiteral("%1 D %2").arg(r.Campo(0).TextoInvariante(), d.Redondear(2).Fijo(2))
                                  : QStringLiteral("%1 C %2").arg(r.Campo(0).TextoInvariante(), k.Redondear(2).Fijo(2)));
    }
    líneas.sort();
    return líneas;
}

QString Línea(const char* cuenta, const char* lado, Decimal valor) {
    return QStringLiteral("%1 %2 %3").arg(QString::fromLatin1(cuenta), QString::fromLatin1(lado), valor.Redondear(2).Fijo(2));
}

// The demo is created posted, by the posting procedures: every document of the
// kinds the books hold has its entry, each amount of it as its document says;
// nothing is left out of step or unposted; the cash and bank accounts hold
// what their receipts and vouchers moved; and every party a document names is
// in the ledger under its own name, its balance equal to its debts.
TEST_P(DemoEnMotor, CadaDocumentoTieneSuAsiento) {
    // Every document of the posted kinds, void and unnumbered ones aside, has
    // one entry: the two invoices billed, the note, the two receipts, the
    // voucher and the stock exit.
    std::map<int, long long> porTipo;
    for (const basedatos::ProcedimientoContable& p : basedatos::ProcedimientosContables()) {
        if (p.tipoDocumento == 15) continue;
        QString donde = p.tipoDocumento == 1 ? QStringLiteral("IdEstado <> 2") : QStringLiteral("COALESCE(SwAnulado, 0) <> 1");
        if (p.tipoDocumento <= 2) donde += QStringLiteral(" AND Numeración <> '*'");
        for (Registros r = c->Consultar(QStringLiteral("SELECT %1 FROM %2 WHERE %3")
                                            .arg(QString::fromUtf8(p.llave), QString::fromUtf8(p.tabla), donde));
             !r.Fin(); r.MoverSiguiente()) {
            SCOPED_TRACE(QStringLiteral("%1 %2").arg(p.tabla).arg(r.Campo(0).Entero()).toStdString());
            EXPECT_EQ(c->Consultar("SELECT count(*) FROM AsientosContables WHERE TipoDocumento = ? AND IdRegistro = ?",
                                   {p.tipoDocumento, r.Campo(0).Entero()})
                          .Campo(0)
                          .Entero(),
                      1);
            ++porTipo[p.tipoDocumento];
        }
    }
    EXPECT_EQ(porTipo, (std::map<int, long long>{{1, 2}, {3, 2}, {4, 1}, {8, 1}, {19, 1}}));
    EXPECT_EQ(Contar("AsientosContables"), 7);
    EXPECT_EQ(Contar("AsientosContables WHERE TipoDocumento = 1 AND IdRegistro = 3"), 0);  // the open table
    for (const basedatos::DocumentoDesfasado& d : basedatos::DocumentosDesfasados(*c))
        ADD_FAILURE() << basedatos::DescribirDesfasado(d).toStdString();

    // The invoices: the customer owes the net with the tip; sales, consumption
    // tax and tip as the invoice shows them.
    for (Registros r = c->Consultar("SELECT IdFactura, SubTotal - COALESCE(DescuentoGlobal, 0), ValorICO, Impuesto, "
                                    "ValorPropina, NetoFactura - COALESCE(Retenciones, 0) FROM FacturasConsulta WHERE "
                                    "Numeración <> '*'");
         !r.Fin(); r.MoverSiguiente()) {
        SCOPED_TRACE(r.Campo(0).Entero());
        QStringList esperado{Línea("130505", "D", r.Campo(5).Decimal()), Línea("413595", "C", r.Campo(1).Decimal()),
                             Línea("249505", "C", r.Campo(2).Decimal()), Línea("281505", "C", r.Campo(4).Decimal())};
        EXPECT_EQ(r.Campo(3).Decimal(), Decimal());  // no VAT: the menu bears the consumption tax
        esperado.sort();
        EXPECT_EQ(LíneasAsiento(*c, 1, r.Campo(0).Entero()), esperado);
    }
    // The note: the returns and the customer's credit, as its list says.
    for (Registros r = c->Consultar("SELECT IdNota, SubTotal, Neto FROM NotasDebitoConsulta"); !r.Fin(); r.MoverSiguiente()) {
        QStringList esperado{Línea("130505", "C", r.Campo(2).Decimal()), Línea("417505", "D", r.Campo(1).Decimal())};
        esperado.sort();
        EXPECT_EQ(LíneasAsiento(*c, 8, r.Campo(0).Entero()), esperado);
    }
    // The receipts: the money into the ledger account of their payment account;
    // each line credits what it settles to its own account or the customers'.
    for (Registros r = c->Consultar("SELECT r.IdPago, k.CuentaCaja FROM RecibosCaja r JOIN TablaCuentas k ON "
                                    "k.IdCuenta = r.IdCuenta");
         !r.Fin(); r.MoverSiguiente()) {
        SCOPED_TRACE(r.Campo(0).Entero());
        std::map<QString, Decimal> créditos;
        Decimal dinero;
        for (Registros d = c->Consultar("SELECT COALESCE(NULLIF(PUC, ''), '130505'), Valor, Retención, Descuento FROM "
                                        "Reciboscajadetalle WHERE IdPago = ?",
                                        {r.Campo(0).Entero()});
             !d.Fin(); d.MoverSiguiente()) {
            EXPECT_EQ(d.Campo(2).Decimal() + d.Campo(3).Decimal(), Decimal());
            créditos[d.Campo(0).Texto()] += d.Campo(1).Decimal();
            dinero += d.Campo(1).Decimal();
        }
        QStringList esperado{Línea(r.Campo(1).Texto().toLatin1().constData(), "D", dinero)};
        for (const auto& [cuenta, valor] : créditos) esperado << Línea(cuenta.toLatin1().constData(), "C", valor);
        esperado.sort();
        EXPECT_EQ(LíneasAsiento(*c, 3, r.Campo(0).Entero()), esperado);
    }
    // The voucher: each line charged to its account, the withholding kept for
    // the tax office, the money paid out of its payment account.
    for (Registros r = c->Consultar("SELECT g.IdPago, k.CuentaCaja FROM Egresos g JOIN TablaCuentas k ON k.IdCuenta = g.IdCuenta");
         !r.Fin(); r.MoverSiguiente()) {
        QStringList esperado;
        Decimal dinero, retenido;
        for (Registros d = c->Consultar("SELECT PUC, Valor, Retención FROM EgresosDetalles WHERE IdPago = ?", {r.Campo(0).Entero()});
             !d.Fin(); d.MoverSiguiente()) {
            esperado << Línea(d.Campo(0).Texto().toLatin1().constData(), "D", d.Campo(1).Decimal());
            dinero += d.Campo(1).Decimal() - d.Campo(2).Decimal();
            retenido += d.Campo(2).Decimal();
        }
        esperado << Línea("236540", "C", retenido) << Línea(r.Campo(1).Texto().toLatin1().constData(), "C", dinero);
        esperado.sort();
        EXPECT_EQ(LíneasAsiento(*c, 4, r.Campo(0).Entero()), esperado);
    }
    // The broken bottles: their cost, a loss.
    for (Registros r = c->Consultar("SELECT IdSalida, Cantidad * PrecioCompra FROM ProductosOtrasSalidas"); !r.Fin();
         r.MoverSiguiente())
        EXPECT_EQ(LíneasAsiento(*c, 19, r.Campo(0).Entero()),
                  (QStringList{Línea("143505", "C", r.Campo(1).Decimal()), Línea("531595", "D", r.Campo(1).Decimal())}));

    // Each payment account's ledger account holds what its receipts took in
    // less what its vouchers paid out.
    std::map<QString, Decimal> movido;
    for (Registros r = c->Consultar(
             "SELECT k.CuentaCaja, (SELECT COALESCE(SUM(d.Valor), 0) FROM Reciboscajadetalle d JOIN RecibosCaja x ON "
             "x.IdPago = d.IdPago WHERE x.IdCuenta = k.IdCuenta AND x.SwAnulado = 0) - (SELECT COALESCE(SUM(d.Valor - "
             "d.Retención - d.Descuento), 0) FROM EgresosDetalles d JOIN Egresos g ON g.IdPago = d.IdPago WHERE "
             "g.IdCuenta = k.IdCuenta AND g.SwAnulado = 0) FROM TablaCuentas k WHERE k.CuentaCaja LIKE '11%'");
         !r.Fin(); r.MoverSiguiente())
        movido[r.Campo(0).Texto()] += r.Campo(1).Decimal();
    EXPECT_EQ(movido.size(), 3u);  // the cash, the national banks, the cards
    EXPECT_NE(movido[QStringLiteral("110505")], Decimal());
    for (const auto& [cuenta, valor] : movido)
        EXPECT_EQ(c->Consultar("SELECT COALESCE(SUM(Débito - Crédito), 0) FROM AsientosContablesDetalles WHERE IdPuc = ?",
                               {cuenta})
                      .Campo(0)
                      .Decimal(),
                  valor)
            << cuenta.toStdString();

    // Every party a document names is posted under its own name: the invoices'
    // customer, the note's, the customer of the advance, the supplier paid.
    for (Registros r = c->Consultar("SELECT IdCliente FROM Facturas WHERE Numeración <> '*' UNION SELECT IdCliente FROM "
                                    "NotasDebito UNION SELECT IdCliente FROM RecibosCaja UNION SELECT IdProveedor FROM Egresos");
         !r.Fin(); r.MoverSiguiente())
        EXPECT_GT(c->Consultar("SELECT count(*) FROM AsientosContablesDetalles WHERE IdContacto = ?", {r.Campo(0).Entero()})
                      .Campo(0)
                      .Entero(),
                  0)
            << r.Campo(0).Entero();
    EXPECT_DEUDAS_IGUAL_AL_LIBRO(*c);
}

// The fixed customers the documents and dialogs name by id, and the staff,
// through the views that read them.
TEST_P(DemoEnMotor, ContactosFijosYPersonalEnSusVistas) {
    Registros k = c->Consultar("SELECT IdCliente, Empresa, DocNúmero, Notificar FROM ClientesConsulta "
                               "WHERE IdCliente IN (0, 2, 3, 69) ORDER BY IdCliente");
    ASSERT_EQ(k.CantidadRegistros(), 4);
    EXPECT_EQ(k.Campo("Empresa").Texto(), "Ventas de contado AJUSTE SIN LIQUIDAR");
    EXPECT_EQ(k.Campo("DocNúmero").Texto(), "0");
    EXPECT_EQ(k.Campo("Notificar").Texto(), "NO");
    for (int id : {2, 3, 69}) {
        k.MoverSiguiente();
        EXPECT_EQ(k.Campo("IdCliente").Entero(), id);
        EXPECT_FALSE(k.Campo("Empresa").Texto().isEmpty());
    }
    EXPECT_EQ(c->Consultar("SELECT Nit_Nombre FROM ContactosConsulta WHERE IdContacto = 11").Campo(0).Texto(),
              "1010123456 Luis Alberto Gómez Ruiz");
    Registros e = c->Consultar("SELECT IdEmpleado, NombreEmpleado, SwDelivery FROM Empleados ORDER BY IdEmpleado");
    ASSERT_EQ(e.CantidadRegistros(), 4);
    EXPECT_EQ(e.Campo("NombreEmpleado").Texto(), "Luis Alberto Gómez Ruiz");
    EXPECT_EQ(e.Campo("SwDelivery").Entero(), 1);
    e.MoverSiguiente();
    EXPECT_EQ(e.Campo("NombreEmpleado").Texto(), "Marta Díaz Peña");
    EXPECT_EQ(e.Campo("SwDelivery").Entero(), 0);
    // Two more delivery employees for the delivery choice.
    for (const char* nombre : {"Andrés Mora", "Camila Rojas"}) {
        e.MoverSiguiente();
        EXPECT_EQ(e.Campo("NombreEmpleado").Texto(), QString::fromUtf8(nombre));
        EXPECT_EQ(e.Campo("SwDelivery").Entero(), 1);
    }
    Registros p = c->Consultar("SELECT Empresa, FacturaIva, DíasFactura FROM ProveedoresConsulta");
    ASSERT_EQ(p.CantidadRegistros(), 1);
    EXPECT_EQ(p.Campo("DíasFactura").Entero(), 30);
}

TEST_P(DemoEnMotor, CargarDosVecesNoDuplicaYLaNumeraciónSigue) {
    const QStringList tablas{"EmpresasContables", "OpcionesIniciales", "Usuarios", "Productos",
                             "ProductosEmpaques", "ConfproductosSubCategorías", "ProductosListaPrecio",
                             "Contactos", "Clientes", "Proveedores"};
    std::vector<long long> antes;
    for (const QString& t : tablas) antes.push_back(Contar(t));
    basedatos::CargarDatosDemo(*c);
    for (int i = 0; i < tablas.size(); ++i) EXPECT_EQ(Contar(tablas[i]), antes[std::size_t(i)]) << tablas[i].toStdString();

    // Rows written with their own ids leave the numbering after them.
    Valor id = c->InsertarDevolviendoId("INSERT INTO Productos (CódigoProducto) VALUES ('999')", {}, "IdProducto");
    EXPECT_EQ(id.Entero(), antes[3] + 1);
    Valor empresa = c->InsertarDevolviendoId("INSERT INTO EmpresasContables (Nombre) VALUES ('Otra')", {}, "IdEmpresa");
    EXPECT_EQ(empresa.Entero(), 1);
    Valor contacto = c->InsertarDevolviendoId("INSERT INTO Contactos (DocNúmero) VALUES ('77')", {}, "IdContacto");
    EXPECT_EQ(contacto.Entero(), 70);
}

INSTANCIAR_EN_AMBOS_MOTORES(Ambos, DemoEnMotor);

TEST(AbrirBaseDatosEmpresa, AbreActualizaYDiceClaroLoQueFalla) {
    QTemporaryDir carpeta;
    DatosConexión datos;
    datos.baseDatos = carpeta.filePath("empresa.db");

    // A missing file is not created here: the program creates the demo itself.
    try {
        basedatos::AbrirBaseDatosEmpresa(datos);
        FAIL() << "abrió un archivo que no existe";
    } catch (const ErrorBaseDatos& e) {
        EXPECT_EQ(e.Categoría(), CategoríaError::ServidorInaccesible);
    }
    EXPECT_FALSE(QFile::exists(datos.baseDatos));

    AbrirSQLite(datos.baseDatos).reset();  // an empty file
    auto c = basedatos::AbrirBaseDatosEmpresa(datos);
    EXPECT_EQ(basedatos::VersiónEsquema(*c), basedatos::VersiónActualEsquema());
    // Its scalar functions are on the connection.
    EXPECT_EQ(c->Consultar("SELECT IdMovimientoCuenta()").Campo(0).Entero(), 1);
    c.reset();

    QFile basura(carpeta.filePath("basura.db"));
    ASSERT_TRUE(basura.open(QIODevice::WriteOnly));
    basura.write(QByteArray(4096, 'x'));
    basura.close();
    datos.baseDatos = basura.fileName();
    try {
        basedatos::AbrirBaseDatosEmpresa(datos);
        FAIL() << "abrió un archivo que no es una base de datos";
    } catch (const ErrorBaseDatos& e) {
        EXPECT_EQ(e.Categoría(), CategoríaError::ServidorInaccesible);
    }

    if (pruebas::HayPostgreSQL()) {
        auto vacía = pruebas::PostgreSQLVacía();
        auto pg = basedatos::AbrirBaseDatosEmpresa(pruebas::DatosPostgreSQL(vacía->NombreBaseDatos()));
        EXPECT_EQ(basedatos::VersiónEsquema(*pg), basedatos::VersiónActualEsquema());
        EXPECT_EQ(pg->Consultar("SELECT IdMovimientoCuenta()").Campo(0).Entero(), 1);
    }
}

}  // namespace
