// The wizard's step configuration, the supplier role and the contract-start
// novelty: the days a contract that starts inside a pay period does not pay,
// under every pay-period kind, whatever the workstation's language.
#include "baseria/contactos/clientes_contactos.h"
#include "baseria/contactos/contactos_funciones.h"
#include "baseria/empleados/liquidacion_contratos.h"
#include "basedatos/basedatos.h"
#include "basedatos/esquema.h"

#include "comun/conexion_compartida.h"
#include "comun/variables.h"
#include "plataforma/dialogos.h"
#include "soporte/bases_prueba.h"
#include "telarin/barras/menu_superior.h"

#include <QLocale>
#include <map>

namespace {

// Checks the step and date functions directly first, then the code that writes rows, by calling it
// and reading the tables back. Base opens the demo database once per engine and hands the same
// connection to each later caller, so rows left by one test are still there for the next. That is
// why the Novedades tests clear what they use before they start. The upgrade test at the end takes
// an empty database of its own and never goes through Base.
std::shared_ptr<plataforma::Conexión> Base(pruebas::MotorPrueba motor) {
    static std::map<pruebas::MotorPrueba, std::shared_ptr<plataforma::Conexión>> bases;
    auto it = bases.find(motor);
    if (it != bases.end()) return it->second;
    return bases[motor] = pruebas::BaseDemo(motor);
}

TEST(ConfiguracionAsistente, PasosVisiblesPorTipoYRoles) {
    struct Caso {
        int índice, nuevo;
        const char* roles;
        const char* esperado;
    };
    // The new-contact flag wins over type and roles: index 3 with all three roles still gives only
    // the second field. Index 0 with roles "1|1|0" turns on the third and fourth fields together,
    // and without roles it gives -1 in the last three.
    for (const Caso& c : {Caso{2, 0, "", "0|0|0|1|0"}, Caso{0, 0, "1|1|0", "0|0|1|1|0"}, Caso{3, 1, "1|1|1", "0|1|0|0|0"},
                          Caso{5, 0, "", "0|0|0|0|0"}, Caso{0, 0, "", "0|0|-1|-1|-1"}, Caso{1, 0, "", "0|0|1|0|0"}}) {
        EXPECT_EQ(baseria::MenuActivoWizarEmpleados(c.índice, c.nuevo, QString::fromUtf8(c.roles)), c.esperado)
            << c.índice << " " << c.roles;
    }
    // Steps by field: only validation for a new contact; the customer's card and branches.
    telarin::MenuSuperior menú;
    lustrin::ConjuntoPropiedades p;
    QStringList botones;
    // Sixteen buttons, P0 to P15, so that a button's position is also the index that Bandera takes
    // and visibles returns.
    for (int i = 0; i < 16; ++i) botones << QStringLiteral("P%1|2290").arg(i);
    p.Escribir(QStringLiteral("Estilo"), int(telarin::Wizar));
    p.Escribir(QStringLiteral("PropiedadesBotones"), botones.join(u';') + u';');
    menú.LeerPropiedades(p);
    auto visibles = [&] {
        QList<int> v;
        for (int i = 0; i < 16; ++i)
            if (menú.Bandera(i) == QLatin1String("1")) v << i;
        return v;
    };
    // The same menu goes through all four calls, so each expected list also proves that the flags
    // set by the call before were cleared.
    baseria::MostrasOcultarWizarEmpleados(menú, QStringLiteral("0|1|0|0|0"));
    EXPECT_EQ(visibles(), QList<int>({1}));
    // One field can govern buttons that are not adjacent: the fourth shows 12 and 14, leaving 13
    // to the group checked next.
    baseria::MostrasOcultarWizarEmpleados(menú, QStringLiteral("0|0|0|1|0"));
    EXPECT_EQ(visibles(), QList<int>({12, 14}));
    baseria::MostrasOcultarWizarEmpleados(menú, QStringLiteral("0|0|1|0|1"));
    EXPECT_EQ(visibles(), QList<int>({2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 15}));
    // A field of -1 shows nothing, just like 0. The twelve buttons shown by the previous call have
    // to go.
    baseria::MostrasOcultarWizarEmpleados(menú, QStringLiteral("0|0|-1|-1|-1"));
    EXPECT_TRUE(visibles().isEmpty());
}

// Type 1 counts the days since Monday: Wednesday gives 2, Saturday 5, but Sunday gives 0. Type 3
// counts from the 1st or the 16th: the 15th gives 15 - 1 = 14 and the 20th gives 20 - 16 = 4. In
// type 2 the 7th gives 7, the 15th gives 5, and the 20th and the 31st give 0. Type 4 and a null
// date deduct nothing.
TEST(DiasDescontados, PorTipoDeNominaYFecha) {
    struct Caso {
        int tipo;
        QDate fecha;
        int días;
    };
    // 2026-12-16 is a Wednesday, 2026-12-20 a Sunday, 2026-12-19 a Saturday.
    const Caso casos[] = {
        {1, QDate(2026, 12, 14), 0}, {1, QDate(2026, 12, 16), 2}, {1, QDate(2026, 12, 19), 5}, {1, QDate(2026, 12, 20), 0},
        {2, QDate(2026, 12, 15), 5}, {2, QDate(2026, 12, 31), 0}, {2, QDate(2026, 12, 20), 0}, {2, QDate(2026, 12, 7), 7},
        {3, QDate(2026, 12, 1), 0},  {3, QDate(2026, 12, 16), 0}, {3, QDate(2026, 12, 20), 4}, {3, QDate(2026, 12, 31), 15},
        {3, QDate(2026, 12, 15), 14}, {5, QDate(2026, 12, 10), 21}, {5, QDate(2026, 12, 1), 30}, {5, QDate(2026, 12, 31), 0},
        {4, QDate(2026, 12, 20), 0}, {3, QDate(), 0},
    };
    // Day names and the first day of the week change with the locale, so the whole table must give
    // the same numbers under each of these languages.
    for (const char* idioma : {"es_CO", "en_US", "de_DE"}) {
        // A default-constructed QLocale takes the current default, which is kept here because
        // setDefault changes it for the whole process.
        const QLocale antes;
        QLocale::setDefault(QLocale(QString::fromLatin1(idioma)));
        for (const Caso& c : casos)
            EXPECT_EQ(baseria::CalcularDíaDescontar(c.tipo, c.fecha), c.días)
                << idioma << " tipo " << c.tipo << " " << c.fecha.toString(Qt::ISODate).toStdString();
        // Reached even when a case fails, because EXPECT_EQ does not leave the test. An ASSERT in
        // the loop would skip this and leak the language into later tests.
        QLocale::setDefault(antes);
    }
    // Both the day-first form and the ISO form must be read as the same date.
    EXPECT_EQ(baseria::LeerFechaContrato(QStringLiteral("20/12/2026")), QDate(2026, 12, 20));
    EXPECT_EQ(baseria::LeerFechaContrato(QStringLiteral("2026-12-20")), QDate(2026, 12, 20));
    // Text that is no date gives an invalid QDate, the kind of value for which the table above
    // expects 0 days.
    EXPECT_FALSE(baseria::LeerFechaContrato(QStringLiteral("treinta")).isValid());
}

class Novedades : public ::testing::TestWithParam<pruebas::MotorPrueba> {
protected:
    void SetUp() override {
        c_ = Base(GetParam());
        // Has to come before the first use of the connection, since the lines below run a
        // statement on it.
        SALTAR_SIN_MOTOR(c_);
        comun::FijarConexiónCompartida(c_);
        // Resets the process-wide variables before setting the user, so nothing set by an earlier
        // test remains. The supplier test later finds this user 1 in the row it creates.
        comun::VariablesBaseria() = {};
        comun::VariablesBaseria().IdUsuario = QStringLiteral("1");
        c_->Ejecutar(QStringLiteral("DELETE FROM NóminaNovedades"));
    }
    // Drops the shared pointer so that code running after this test does not keep working on its
    // connection.
    void TearDown() override { comun::FijarConexiónCompartida(nullptr); }
    struct Fila {
        long long filas = 0, días = 0;
        QString descripción;
        QDate fecha;
    };
    // Counts every matching row but keeps the values of the last one, so filas must be checked to
    // notice a duplicate. With no row the zeros of Fila remain, and filas = 0 means that the
    // novelty is gone.
    Fila Novedad(long long contrato) {
        Fila f;
        plataforma::Registros r = c_->Consultar(
            QStringLiteral("SELECT DíasDescontados, Descripción, Fecha, IdEmpleado, IdContrato, SwDescontarDía FROM "
                           "NóminaNovedades WHERE IdContratoLiquidaciónInicio = ? AND IdNovedad = 23"),
            {contrato});
        for (; !r.Fin(); r.MoverSiguiente()) {
            ++f.filas;
            f.días = r.Campo(0).Entero();
            f.descripción = r.Campo(1).Texto();
            f.fecha = r.Campo(2).Fecha();
            EXPECT_EQ(r.Campo(4).Entero(), contrato);
            EXPECT_EQ(r.Campo(5).Entero(), 1);
        }
        return f;
    }
    std::shared_ptr<plataforma::Conexión> c_;
    plataforma::DiálogosDePrueba diálogos_;
};
INSTANCIAR_EN_AMBOS_MOTORES(Contratos, Novedades);

TEST_P(Novedades, SeCreaSeActualizaYSeBorraPorContrato) {
    const QLocale antes;
    // A month-first language is set on purpose: the description must still read 20/12/2026.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    baseria::AgregarNovedadContratoNuevo(13, QDate(2026, 12, 20), 501, 3, 0);
    Fila f = Novedad(501);
    EXPECT_EQ(f.filas, 1);
    // Type 3 on the 20th falls in the half that starts on the 16th, so 20 - 16 = 4 days.
    EXPECT_EQ(f.días, 4);
    EXPECT_EQ(f.descripción, "EL 20/12/2026 SE DESCUENTA DÍAS");
    EXPECT_EQ(f.fecha, QDate(2026, 12, 20));
    // A second save of the same contract rewrites its one row.
    baseria::AgregarNovedadContratoNuevo(13, QDate(2026, 12, 25), 501, 3, 0);
    f = Novedad(501);
    EXPECT_EQ(f.filas, 1);
    // The same contract moved to the 25th: 25 - 16 = 9, with the count still at one row, so the
    // save updated it and did not add another.
    EXPECT_EQ(f.días, 9);
    EXPECT_EQ(f.descripción, "EL 25/12/2026 SE DESCUENTA DÍAS");
    // Another contract keeps its own.
    baseria::AgregarNovedadContratoNuevo(14, QDate(2026, 12, 16), 502, 1, 0);
    EXPECT_EQ(Novedad(502).días, 2) << "miércoles, también en inglés";
    // Nothing to deduct, an hourly template or a kind without rule: the novelty goes.
    struct Caso {
        QDate fecha;
        int tipo, horas;
    };
    // One case for each reason to drop the row: the 16th starts the half month and leaves 0 days,
    // the second has horas = 1 on a date that would otherwise deduct 4, and type 4 deducts
    // nothing.
    for (const Caso& c : {Caso{QDate(2026, 12, 16), 3, 0}, Caso{QDate(2026, 12, 20), 3, 1}, Caso{QDate(2026, 12, 20), 4, 0}}) {
        // Puts the row back before each case; otherwise the second and third would find it already
        // deleted and pass without testing anything.
        baseria::AgregarNovedadContratoNuevo(13, QDate(2026, 12, 25), 501, 3, 0);
        baseria::AgregarNovedadContratoNuevo(13, c.fecha, 501, c.tipo, c.horas);
        EXPECT_EQ(Novedad(501).filas, 0) << c.tipo << " " << c.horas;
    }
    // The deletions above must go by contract: the row of 502 has survived all three.
    EXPECT_EQ(Novedad(502).filas, 1);
    QLocale::setDefault(antes);
}

TEST_P(Novedades, ElRolDeProveedorSoloParaUnContactoValido) {
    // The demo database is shared between tests, so both ids are removed first; a leftover 13
    // would make the first call below return false.
    c_->Ejecutar(QStringLiteral("DELETE FROM Proveedores WHERE IdProveedor IN (0, 13)"));
    // The result is true only when the role was added by this call. Contact 0 and an empty id give
    // false, and the count below shows that no row was written for 0.
    EXPECT_EQ(baseria::ValidarProveedor(QStringLiteral("0")), std::optional<bool>(false));
    EXPECT_EQ(baseria::ValidarProveedor(QString()), std::optional<bool>(false));
    EXPECT_EQ(c_->Consultar(QStringLiteral("SELECT COUNT(*) FROM Proveedores WHERE IdProveedor = 0")).Campo(0).Entero(), 0);
    EXPECT_EQ(baseria::ValidarProveedor(QStringLiteral("13")), std::optional<bool>(true));
    EXPECT_EQ(baseria::ValidarProveedor(QStringLiteral("13")), std::optional<bool>(false)) << "ya lo tenía";
    EXPECT_EQ(c_->Consultar(QStringLiteral("SELECT IdUsuario FROM Proveedores WHERE IdProveedor = 13")).Campo(0).Entero(), 1);
    // Takes the supplier out again, since later tests on this engine use the same database.
    c_->Ejecutar(QStringLiteral("DELETE FROM Proveedores WHERE IdProveedor = 13"));
}

}  // namespace

namespace {

// A database written before the wizard's tables: the upgrade adds them, the
// contract's columns and the unique login (a login kept twice is told apart).
class Actualización : public ::testing::TestWithParam<pruebas::MotorPrueba> {};
INSTANCIAR_EN_AMBOS_MOTORES(Contratos, Actualización);

TEST_P(Actualización, UnaBaseAnteriorRecibeTablasColumnasYLoginUnico) {
    auto c = pruebas::BaseVacía(GetParam());
    SALTAR_SIN_MOTOR(c);
    basedatos::Esquema anterior;
    // The cut-down schema carries the current version number, so the upgrade has to add what is
    // missing even though this number shows no difference.
    anterior.versión = basedatos::VersiónEsquemaEmpresa;
    // Keeps Usuarios complete and reduces ContratoTrabajos to two columns; every other table is
    // left out, for the upgrade to create.
    for (const basedatos::Tabla& t : basedatos::EsquemaEmpresa().tablas) {
        if (t.nombre == QLatin1String("Usuarios")) anterior.tablas.push_back(t);
        if (t.nombre == QLatin1String("ContratoTrabajos"))
            anterior.tablas.push_back({t.nombre, {{"IdContrato", basedatos::TipoDato::Id}, {"IdEmpleado", basedatos::TipoDato::Entero}}});
    }
    basedatos::AplicarEsquema(*c, anterior);
    // The first two logins differ only in case. They have to go in before the upgrade, because
    // afterwards the unique login would refuse the second.
    c->Ejecutar(QStringLiteral("INSERT INTO Usuarios (IdUsuario, Login) VALUES (1, 'Mesero'), (2, 'MESERO'), (3, 'Otro')"));
    c->Ejecutar(QStringLiteral("INSERT INTO ContratoTrabajos (IdEmpleado) VALUES (13)"));

    basedatos::CrearOActualizarEsquema(*c);
    // Compares names without regard to case, so it does not matter how an engine reports the
    // column names.
    for (const char* columna : {"SalarioBase", "IdPlantilla", "Fecha_Termina_Contrato", "IdRotación"})
        EXPECT_TRUE(basedatos::ColumnasEnBase(*c, QStringLiteral("ContratoTrabajos")).contains(QString::fromUtf8(columna), Qt::CaseInsensitive))
            << columna;
    for (const char* tabla : {"NóminaNovedades", "NóminaPlantilla", "EmpleadoReferencias", "ContactosSucursales", "ContactosBancos"})
        EXPECT_TRUE(basedatos::ExisteTabla(*c, QString::fromUtf8(tabla))) << tabla;
    // The contract row written before the upgrade must survive the added columns.
    EXPECT_EQ(c->Consultar(QStringLiteral("SELECT COUNT(*) FROM ContratoTrabajos")).Campo(0).Entero(), 1);
    plataforma::Registros r = c->Consultar(QStringLiteral("SELECT Login FROM Usuarios ORDER BY IdUsuario"));
    QStringList logins;
    for (; !r.Fin(); r.MoverSiguiente()) logins << r.Campo(0).Texto();
    // The lowest id keeps its login, the repeated one gets the suffix _2 in its own spelling, and
    // a login that clashes with none is left alone.
    EXPECT_EQ(logins, QStringList({"Mesero", "MESERO_2", "Otro"}));
    // Uniqueness ignores case after the upgrade: 'otro' clashes with 'Otro' and the insert throws.
    EXPECT_THROW(c->Ejecutar(QStringLiteral("INSERT INTO Usuarios (IdUsuario, Login) VALUES (4, 'otro')")),
                 plataforma::ErrorBaseDatos);
}

}  // namespace
