// The company cache and the company codes, on both engines.
#include "nucleo_sesion_prueba.h"
#include "soporte/bases_prueba.h"
#include "telarin/formato/empresas.h"
#include "telarin/formato/formatear.h"
#include "telarin/nucleo/configuracion_respaldo.h"

#include <gtest/gtest.h>

using plataforma::Valor;
using pruebas::MotorPrueba;

namespace {

// The order of these 17 columns matters: AgregarEmpresa inserts by position, without naming them,
// and the tests expect 17 fields in each cached record. A column added here needs its value there
// as well.
void CrearEmpresas(plataforma::Conexión& c) {
    c.Ejecutar(QStringLiteral(
        "CREATE TABLE EmpresasContables (IdEmpresa INTEGER PRIMARY KEY, Nombre VARCHAR(100), Regimen VARCHAR(50), "
        "NitCedula VARCHAR(30), Dirección VARCHAR(100), Ciudad VARCHAR(50), Telefonos VARCHAR(50), "
        "ResoluciónFactura VARCHAR(50), FechaResolución DATE, RangoPermitido VARCHAR(50), "
        "ResoluciónPuntoVenta VARCHAR(50), FechaResoluciónPunto DATE, RangoPermitidoPunto VARCHAR(50), "
        "Banco VARCHAR(50), CuentaNumero VARCHAR(50), CorreoElectrónico VARCHAR(100), "
        "CorreoElectrónico_2 VARCHAR(100))"));
}

// Most texts carry the id, so a field read from the wrong company shows: id 1 gets "CTA-1" and
// "Calle 1 # 2-3". The bank is a Valor rather than a string so that a test can pass a NULL.
void AgregarEmpresa(plataforma::Conexión& c, int id, const QString& nombre, const Valor& banco) {
    c.Ejecutar(QStringLiteral("INSERT INTO EmpresasContables VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
               {id, nombre, QStringLiteral("Común"), QStringLiteral("900.123.456-%1").arg(id),
                QStringLiteral("Calle %1 # 2-3").arg(id), QStringLiteral("Bogotá"), QStringLiteral("6015551234"),
                QStringLiteral("R-%1").arg(id), QDate(2020, 3, 15), QStringLiteral("1-1000"),
                QStringLiteral("P-%1").arg(id), QDate(2021, 4, 16), QStringLiteral("1-500"), banco,
                QStringLiteral("CTA-%1").arg(id), QStringLiteral("empresa%1@correo.co").arg(id),
                QStringLiteral("soporte%1@correo.co").arg(id)});
}

// Adds no state of its own; it exists to run each test once per engine, the parameter choosing
// which empty database is opened.
class EmpresasPrueba : public testing::TestWithParam<MotorPrueba> {};

TEST_P(EmpresasPrueba, CacheYCamposPorIdDeEmpresa) {
    pruebas::SesiónLimpia sesión;
    auto c = pruebas::BaseVacía(GetParam());
    SALTAR_SIN_MOTOR(c);
    CrearEmpresas(*c);
    // Inserted out of order, with a gap in the ids: the cache follows the ids and
    // a company is found by its id, not by its place.
    AgregarEmpresa(*c, 5, QStringLiteral("Sucursal Sur"), Valor::Nulo());
    // Stored second but expected first in the cache, which shows that the text follows the ids and
    // not the order of insertion.
    AgregarEmpresa(*c, 0, QStringLiteral("Casa Principal"), QStringLiteral("Banco Andino"));
    AgregarEmpresa(*c, 1, QStringLiteral("Sucursal Norte"), QStringLiteral("Banco del Valle"));

    telarin::ConfiguraciónRespaldo respaldo;
    respaldo.InformaciónDatos(c);
    const QString datos = telarin::Sesión().DatosEmpresas;
    // Three companies give two semicolons: the mark goes between records, with none after the
    // last.
    EXPECT_EQ(datos.count(u';'), 2);
    EXPECT_TRUE(datos.startsWith(QStringLiteral("0|Casa Principal|Común|900.123.456-0|"))) << datos.toStdString();
    // One field per column of the table. Plain splitting works here because none of these values
    // contains a separator.
    EXPECT_EQ(datos.split(u';')[0].split(u'|').size(), 17);

    // Id 2 falls in the gap and answers "-1", while company 5 exists with a NULL bank and answers
    // an empty text, so the two cases stay distinct. Dates come out as day/month/year: QDate(2020,
    // 3, 15) becomes 15/03/2020. Codes 58 and 62 both read the bank, and code 20 is not a company
    // code, so it yields nothing.
    struct {
        int código;
        long long id;
        const char* esperado;
    } casos[] = {
        {46, 5, "Sucursal Sur"},
        {46, 1, "Sucursal Norte"},
        {46, 2, "-1"},
        {47, 0, "Común"},
        {48, 0, "900.123.456-0"},
        {49, 1, "Calle 1 # 2-3"},
        {50, 0, "Bogotá"},
        {51, 0, "6015551234"},
        {52, 0, "R-0"},
        {53, 0, "15/03/2020"},
        {54, 0, "1-1000"},
        {55, 0, "P-0"},
        {56, 0, "16/04/2021"},
        {57, 0, "1-500"},
        {58, 0, "Banco Andino"},
        {62, 0, "Banco Andino"},   // the bank's name, as the code is named
        {63, 0, "CTA-0"},          // the account number
        {62, 5, ""},               // a NULL column is an empty field
        {64, 1, "empresa1@correo.co"},
        {65, 1, "soporte1@correo.co"},
        {20, 0, ""},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(testing::Message() << caso.código << " " << caso.id);
        EXPECT_EQ(telarin::CampoEmpresa(caso.código, caso.id).toStdString(), caso.esperado);
    }
    // The value being formatted is the company id. It may arrive as an integer, as numeric text,
    // or with decimals: 1.4 finds company 1. An id that no company has, such as 9, gives "-1".
    EXPECT_EQ(telarin::FormatearTexto(Valor(5), 46), QStringLiteral("Sucursal Sur"));
    EXPECT_EQ(telarin::FormatearTexto(Valor(QStringLiteral("1")), 49), QStringLiteral("Calle 1 # 2-3"));
    EXPECT_EQ(telarin::FormatearTexto(Valor(1.4), 46), QStringLiteral("Sucursal Norte"));
    EXPECT_EQ(telarin::FormatearTexto(Valor(9), 46), QStringLiteral("-1"));
    EXPECT_TRUE(telarin::FormatearValor(Valor(0), 58) == Valor(0));  // the bank code keeps the value
    // A value that cannot serve as an id comes back unchanged instead of turning into "-1": the
    // text "x" is not a number, and 70000 is also returned as it came.
    EXPECT_TRUE(telarin::FormatearValor(Valor(QStringLiteral("x")), 46) == Valor(QStringLiteral("x")));
    EXPECT_TRUE(telarin::FormatearValor(Valor(70000), 46) == Valor(70000));

    // A second connection replaces the first and the cache is rebuilt from it.
    auto otra = pruebas::BaseVacía(GetParam());
    CrearEmpresas(*otra);
    AgregarEmpresa(*otra, 0, QStringLiteral("Otra Empresa"), Valor::Nulo());
    respaldo.InformaciónDatos(otra);
    // The same pointer must come back: the controls now use the connection just handed over, not
    // the first one.
    EXPECT_EQ(telarin::ConexiónControles(), otra);
    EXPECT_EQ(telarin::CampoEmpresa(46, 0), QStringLiteral("Otra Empresa"));
    // Company 5 existed only in the first database, so finding it here would mean that the caches
    // were merged instead of replaced.
    EXPECT_EQ(telarin::CampoEmpresa(46, 5), QStringLiteral("-1"));
}

TEST_P(EmpresasPrueba, FalloAlCargarLlegaAlLlamador) {
    pruebas::SesiónLimpia sesión;
    auto c = pruebas::BaseVacía(GetParam());
    SALTAR_SIN_MOTOR(c);
    // An old cache is planted first, so that the checks after the failure can tell a cleared cache
    // from one that was never filled.
    telarin::Sesión().DatosEmpresas = QStringLiteral("0|Vieja");
    telarin::ConfiguraciónRespaldo respaldo;
    EXPECT_THROW(respaldo.InformaciónDatos(c), plataforma::ErrorBaseDatos);  // no EmpresasContables
    // The failed load does not undo the change of connection: the new one stays in place, with an
    // empty cache. Company 0 then answers "-1" rather than the old name "Vieja".
    EXPECT_EQ(telarin::ConexiónControles(), c);
    EXPECT_TRUE(telarin::Sesión().DatosEmpresas.isEmpty());
    EXPECT_EQ(telarin::CampoEmpresa(46, 0), QStringLiteral("-1"));
}

// Both separators and the backslash are put inside values, and each must come back exactly as
// stored. The literal `\p` checks that text resembling an escape is not altered, and "Banco\" puts
// a backslash at the very end of a field, right before the next separator.
TEST_P(EmpresasPrueba, LosSeparadoresDentroDeUnCampoSobreviven) {
    pruebas::SesiónLimpia sesión;
    auto c = pruebas::BaseVacía(GetParam());
    SALTAR_SIN_MOTOR(c);
    CrearEmpresas(*c);
    AgregarEmpresa(*c, 0, QStringLiteral("Casa; Principal"), QStringLiteral("Banco | Andino"));
    AgregarEmpresa(*c, 1, QStringLiteral("Norte \\p"), QStringLiteral("Banco\\"));
    // AgregarEmpresa writes fixed texts in these two columns, so the values with separators are
    // set afterwards.
    c->Ejecutar(QStringLiteral("UPDATE EmpresasContables SET Telefonos = ?, ResoluciónFactura = ? WHERE IdEmpresa = 0"),
                {QStringLiteral("601 555;300 444|ext 2"), QStringLiteral("R;1|2")});
    telarin::ConfiguraciónRespaldo respaldo;
    respaldo.InformaciónDatos(c);
    // Fields after the altered ones are read too: 53 and 54 follow the resolution, and 63 and 65
    // follow the bank. An unprotected separator would shift them even if the altered field itself
    // looked right.
    struct {
        int código;
        long long id;
        const char* esperado;
    } casos[] = {
        {46, 0, "Casa; Principal"}, {51, 0, "601 555;300 444|ext 2"}, {52, 0, "R;1|2"}, {53, 0, "15/03/2020"},
        {54, 0, "1-1000"},          {58, 0, "Banco | Andino"},        {63, 0, "CTA-0"}, {65, 0, "soporte0@correo.co"},
        {46, 1, "Norte \\p"},       {58, 1, "Banco\\"},               {63, 1, "CTA-1"},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(testing::Message() << caso.código << " " << caso.id);
        EXPECT_EQ(telarin::CampoEmpresa(caso.código, caso.id).toStdString(), caso.esperado);
    }
    ASSERT_EQ(telarin::RegistrosEmpresas().size(), 2u);
    // Company 0 has a `|` inside three of its values; taken as separators, they would raise the
    // count from 17 to 20.
    EXPECT_EQ(telarin::RegistrosEmpresas()[0].size(), 17);
}

INSTANCIAR_EN_AMBOS_MOTORES(Motores, EmpresasPrueba);

// Needs no engine, so it stands outside the parameterised tests. Loading without a connection must
// raise the database error, whereas reading a field merely answers "-1", so a control can still
// paint a company code before any connection exists.
TEST(Empresas, SinConexiónNiCacheTodoCódigoDaMenosUno) {
    pruebas::SesiónLimpia sesión;
    comun::FijarConexiónCompartida(nullptr);
    EXPECT_THROW(telarin::CargarEmpresasContables(), plataforma::ErrorBaseDatos);
    for (int código : {46, 52, 57, 62, 63, 65}) EXPECT_EQ(telarin::CampoEmpresa(código, 0), QStringLiteral("-1"));
}

}  // namespace
