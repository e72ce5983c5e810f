// The demo company and the opening of a company database.
#include "basedatos/basedatos.h"
#include "deudas_libro.h"
#include "soporte/bases_prueba.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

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
