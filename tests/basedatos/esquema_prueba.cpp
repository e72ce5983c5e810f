// The company schema on both engines: creation from the definitions, the column
// types as they come back, the upgrade of an older database without losing
// rows, and the refusal of a newer one.
#include "basedatos/basedatos.h"
#include "basedatos/esquema.h"
#include "soporte/bases_prueba.h"

#include <QSet>
#include <gtest/gtest.h>

using namespace plataforma;
using namespace basedatos;
using pruebas::MotorPrueba;

namespace {

// Runs each test against an empty database of the engine given as parameter, all through the one
// connection that SetUp opens. A test brings the database to some state, either with the program's
// schema or with an altered older one given to AplicarEsquema, fills it with rows, and then opens
// it again through CrearOActualizarEsquema. What the upgrade did is read back with plain queries
// and with the schema's own inspection functions, so the checks look at the database and not only
// at the returned values. The EsquemaDDL tests at the end need no connection: they compare
// generated SQL text and definition objects.
class EsquemaEnMotor : public ::testing::TestWithParam<MotorPrueba> {
protected:
    void SetUp() override {
        RegistrarProcedimientosYFunciones();
        c = pruebas::BaseVacía(GetParam());
        // A skip inside SetUp also keeps the test body from running, which is why the tests
        // dereference c without checking it.
        if (!c) GTEST_SKIP() << "PostgreSQL no disponible (ORBELIA_PG_HOST sin fijar)";
    }
    // The table name is joined into the SQL unescaped, so pass only literal names. An empty table
    // still gives one row, holding 0.
    long long Contar(const QString& tabla) { return c->Consultar("SELECT count(*) FROM " + tabla).Campo(0).Entero(); }
    std::shared_ptr<Conexión> c;
};

TEST_P(EsquemaEnMotor, CreaTodasLasTablasColumnasYVistas) {
    // An empty database reports version 0, the same value expected after a failed first creation.
    EXPECT_EQ(VersiónEsquema(*c), 0);
    CrearOActualizarEsquema(*c);
    EXPECT_EQ(VersiónEsquema(*c), VersiónActualEsquema());

    for (const Tabla& t : EsquemaEmpresa().tablas) {
        // ASSERT, not EXPECT: with the table absent, the column checks below would only repeat the
        // same failure.
        ASSERT_TRUE(ExisteTabla(*c, t.nombre)) << t.nombre.toStdString();
        QSet<QString> enBase;
        // Both sides of the comparison go through PlegarNombre because an engine may not give back
        // the spelling of the definition; PostgreSQL folds unquoted names to lower case. The check
        // goes one way: a column in the database that the definition lacks does not fail it.
        for (const QString& n : ColumnasEnBase(*c, t.nombre)) enBase.insert(PlegarNombre(n));
        for (const Columna& col : t.columnas)
            EXPECT_TRUE(enBase.contains(PlegarNombre(col.nombre))) << (t.nombre + "." + col.nombre).toStdString();
    }
    for (const Vista& v : EsquemaEmpresa().vistas) EXPECT_TRUE(ExisteVista(*c, v.nombre)) << v.nombre.toStdString();
    // Every column comes back with its defined type: an upgrade retypes nothing.
    for (const Tabla& t : EsquemaEmpresa().tablas)
        EXPECT_EQ(ColumnasDeOtroTipo(*c, t), QStringList()) << t.nombre.toStdString();

    // A second opening finds it current and leaves it alone.
    CrearOActualizarEsquema(*c);
    EXPECT_EQ(VersiónEsquema(*c), VersiónActualEsquema());
}

TEST_P(EsquemaEnMotor, TiposDefectosYNombresComoLosDefineElEsquema) {
    CrearOActualizarEsquema(*c);
    // The id is given by hand, and 7 is what the invoice line and the query on the view below
    // refer to.
    c->Ejecutar("INSERT INTO Usuarios (IdUsuario, Login) VALUES (7, 'Admin')");
    // The amounts are parsed from text, so no binary floating point value comes between the
    // literal and the parameter. 1234.5678 uses all four decimals that a money column,
    // NUMERIC(19,4), can hold.
    c->Ejecutar("INSERT INTO Productos (CódigoProducto, PrecioVenta, IvaPorcentaje) VALUES (?, ?, ?)",
                {"A-1", *Decimal::Leer("1234.5678"), *Decimal::Leer("0.19")});
    c->Ejecutar("INSERT INTO FacturasDetalles (IdFactura, IdUsuario) VALUES (0, 7)");
    // An evening hour with one-digit minutes and seconds: a lost zero, a twelve-hour format or
    // dropped seconds would show when it is read back as 21:05:09.
    c->Ejecutar("INSERT INTO Facturas (FechaFactura, FechaCierre) VALUES (?, ?)",
                {QDate(2026, 3, 1), QDateTime(QDate(2026, 3, 1), QTime(21, 5, 9))});

    // Logins, codes and names compare without regard to case.
    EXPECT_EQ(c->Consultar("SELECT IdUsuario FROM Usuarios WHERE Login = 'ADMIN'").Campo(0).Entero(), 7);
    EXPECT_EQ(c->Consultar("SELECT count(*) FROM Productos WHERE CódigoProducto = 'a-1'").Campo(0).Entero(), 1);

    // Money is exact; the column names come back in the schema's spelling.
    Registros p = c->Consultar("SELECT CódigoProducto, PrecioVenta, IvaPorcentaje, PrecioCosto, ListaVentas FROM Productos");
    // The query writes the names unquoted, which PostgreSQL would answer in lower case, so this
    // equality holds only if the schema's spelling is restored on the way back.
    EXPECT_EQ(p.NombresCampos(),
              QStringList({"CódigoProducto", "PrecioVenta", "IvaPorcentaje", "PrecioCosto", "ListaVentas"}));
    // The type is checked apart from the text because SQLite has no decimal storage class: the
    // value must still arrive as a Decimal and not as a floating point number.
    EXPECT_EQ(p.Campo("PrecioVenta").tipo(), Valor::Tipo::Decimal);
    EXPECT_EQ(p.Campo("PrecioVenta").Decimal().Texto(), "1234.5678");
    // The text is not padded to the scale of a column: 0.19 does not come back as 0.1900.
    EXPECT_EQ(p.Campo("IvaPorcentaje").Decimal().Texto(), "0.19");
    EXPECT_EQ(p.Campo("PrecioCosto").Decimal(), Decimal());  // numeric columns start at 0
    EXPECT_EQ(p.Campo("ListaVentas").Entero(), 0);

    // A line inserted with its keys only: quantity 1, discount 0, entry time set.
    Registros l = c->Consultar("SELECT Número, Cantidad, Descuento, UnidadesxEmpaque, Nota, FC FROM FacturasDetalles");
    // The insert left Número out, so the engine numbered the line, and it is the first one in a
    // new database.
    EXPECT_EQ(l.Campo("Número").Entero(), 1);
    EXPECT_EQ(l.Campo("Cantidad").Decimal(), Decimal(1));
    EXPECT_EQ(l.Campo("Descuento").Decimal(), Decimal());
    EXPECT_EQ(l.Campo("UnidadesxEmpaque").Decimal(), Decimal(1));
    EXPECT_TRUE(l.Campo("Nota").EsNulo());
    EXPECT_EQ(l.Campo("FC").tipo(), Valor::Tipo::FechaHora);
    // The default must be local time. One written in UTC would be 18000 seconds off in a zone five
    // hours away, far outside the 120 allowed for a slow run. qAbs accepts a difference of either
    // sign.
    EXPECT_LT(qAbs(l.Campo("FC").FechaHora().secsTo(QDateTime::currentDateTime())), 120);

    Registros f = c->Consultar("SELECT FechaFactura, FechaCierre FROM Facturas");
    EXPECT_EQ(f.Campo(0).Fecha(), QDate(2026, 3, 1));
    EXPECT_EQ(f.Campo(1).FechaHora(), QDateTime(QDate(2026, 3, 1), QTime(21, 5, 9)));

    // The view answers the user's rights under its own spelling.
    Registros u = c->Consultar("SELECT NombreUsuario, IdEmpresa, SWTodasEmpresa FROM UsuariosConsulta WHERE IdUsuario = 7");
    // The view gives Login out as NombreUsuario, so its column names cannot simply be taken from
    // the table.
    EXPECT_EQ(u.NombresCampos(), QStringList({"NombreUsuario", "IdEmpresa", "SWTodasEmpresa"}));
    EXPECT_EQ(u.Campo("NombreUsuario").Texto(), "Admin");
}

// The schema of a database written before the first release: fewer tables, fewer
// columns, and a column the program no longer defines.
Esquema EsquemaAnterior() {
    Esquema e;
    // One below the program's constant, so the database counts as older when it is opened.
    e.versión = VersiónEsquemaEmpresa - 1;
    // Each gap is work for the upgrade: Usuarios lacks Habilitada and CambiarPróximo, Productos
    // lacks PrecioCosto, and FacturasDetalles lacks Descuento and IdProducto. The test reads these
    // columns after the upgrade, so they must stay out of this list.
    e.tablas = {
        {"Usuarios", {{"IdUsuario", TipoDato::Clave}, {"Login", TipoDato::Texto}, {"Clave", TipoDato::Texto}}},
        {"Productos",
         {{"IdProducto", TipoDato::Id},
          {"CódigoProducto", TipoDato::Texto},
          {"NombreProducto", TipoDato::Texto},
          {"PrecioVenta", TipoDato::Dinero},
          {"Vieja", TipoDato::Texto}}},
        {"FacturasDetalles", {{"Número", TipoDato::Id}, {"IdFactura", TipoDato::Entero}, {"Cantidad", TipoDato::Decimal}}},
    };
    // Same name as a current view but with fewer columns. Finding the view present is not enough:
    // the upgrade has to replace it, or the later query for SWTodasEmpresa would fail.
    e.vistas = {{"UsuariosConsulta", "SELECT IdUsuario, Login FROM Usuarios"}};
    return e;
}

TEST_P(EsquemaEnMotor, ActualizaUnaBaseAnteriorSinPerderFilas) {
    AplicarEsquema(*c, EsquemaAnterior());
    EXPECT_EQ(VersiónEsquema(*c), VersiónEsquemaEmpresa - 1);
    // One NULL and one value in the same column, so that an upgrade turning NULL into something
    // else is noticed.
    c->Ejecutar("INSERT INTO Usuarios (IdUsuario, Login, Clave) VALUES (1, 'Admin', NULL), (2, 'Cajero', 'x')");
    // Prices 1000.25, 2000.25 and 3000.25: each row differs from the others, so mixed-up rows
    // would show, and the fraction shows any rounding.
    for (int i = 1; i <= 3; ++i)
        c->Ejecutar("INSERT INTO Productos (CódigoProducto, NombreProducto, PrecioVenta, Vieja) VALUES (?, ?, ?, ?)",
                    {QString("P%1").arg(i), QString("Producto %1").arg(i), Decimal(i * 1000) + *Decimal::Leer("0.25"),
                     "dato viejo"});
    // The engine numbers these lines in order, and the check after the upgrade relies on that when
    // it sorts by Número and expects quantity 2 before 3.
    c->Ejecutar("INSERT INTO FacturasDetalles (IdFactura, Cantidad) VALUES (5, 2), (5, 3)");

    CrearOActualizarEsquema(*c);
    EXPECT_EQ(VersiónEsquema(*c), VersiónActualEsquema());

    // Every row is still there with its values; new columns took their defaults.
    EXPECT_EQ(Contar("Usuarios"), 2);
    // CambiarPróximo is selected without being checked below; the query itself would fail if the
    // upgrade had not added the column.
    Registros u = c->Consultar("SELECT Login, Clave, Habilitada, CambiarPróximo FROM Usuarios ORDER BY IdUsuario");
    EXPECT_EQ(u.Campo("Login").Texto(), "Admin");
    EXPECT_TRUE(u.Campo("Clave").EsNulo());
    EXPECT_EQ(u.Campo("Habilitada").Entero(), 0);
    u.MoverSiguiente();
    EXPECT_EQ(u.Campo("Clave").Texto(), "x");

    Registros p = c->Consultar("SELECT IdProducto, CódigoProducto, PrecioVenta, PrecioCosto, Vieja FROM Productos "
                               "ORDER BY IdProducto");
    // Stops here on a wrong count, since the loop below moves through exactly three rows.
    ASSERT_EQ(p.CantidadRegistros(), 3);
    for (int i = 1; i <= 3; ++i, p.MoverSiguiente()) {
        EXPECT_EQ(p.Campo("IdProducto").Entero(), i);
        EXPECT_EQ(p.Campo("CódigoProducto").Texto(), QString("P%1").arg(i));
        EXPECT_EQ(p.Campo("PrecioVenta").Decimal(), Decimal(i * 1000) + *Decimal::Leer("0.25"));
        EXPECT_EQ(p.Campo("PrecioCosto").Decimal(), Decimal());
        EXPECT_EQ(p.Campo("Vieja").Texto(), "dato viejo");  // never dropped
    }
    Registros l = c->Consultar("SELECT Cantidad, Descuento, IdProducto FROM FacturasDetalles ORDER BY Número");
    ASSERT_EQ(l.CantidadRegistros(), 2);
    EXPECT_EQ(l.Campo("Cantidad").Decimal(), Decimal(2));
    EXPECT_EQ(l.Campo("Descuento").Decimal(), Decimal());
    l.MoverSiguiente();
    EXPECT_EQ(l.Campo("Cantidad").Decimal(), Decimal(3));

    // Numbering goes on after the rows kept; tables and views new to it exist.
    c->Ejecutar("INSERT INTO Productos (CódigoProducto) VALUES ('P4')");
    // Ids 1 to 3 were kept, so the next is 4. A counter starting over would clash with the row
    // that has id 1.
    EXPECT_EQ(c->Consultar("SELECT max(IdProducto) FROM Productos").Campo(0).Entero(), 4);
    EXPECT_TRUE(ExisteTabla(*c, "EmpresasContables"));
    for (const char* vista : {"ContactosConsulta", "ClientesConsulta", "ProveedoresConsulta", "Empleados"})
        EXPECT_TRUE(ExisteVista(*c, vista)) << vista;
    // Shows two things at once: the old view was replaced by one with this column, and Login still
    // ignores case, because the stored value is 'Cajero'.
    EXPECT_EQ(c->Consultar("SELECT SWTodasEmpresa FROM UsuariosConsulta WHERE Login = 'cajero'").Campo(0).Entero(), 0);
}

// A database written when two product columns had other types: the upgrade
// gives them the defined ones keeping every row and value, the table's own
// indexes and triggers, and the numbering of its ids.
TEST_P(EsquemaEnMotor, UnaColumnaQueCambióDeTipoSeConvierteSinPerderFilas) {
    struct Cambio {
        const char* columna;
        TipoDato antes;
    };
    // Both are integers in the old database, while the current definition has TipoEmpaque as text
    // and Duración as decimal, as the checks after the upgrade expect.
    const Cambio cambios[] = {{"TipoEmpaque", TipoDato::Entero}, {"Duración", TipoDato::Entero}};
    // A copy of the whole current schema with only two types altered below. It keeps the
    // definition's own versión, so the difference lies in the column types and not in the number.
    Esquema anterior = EsquemaEmpresa();
    for (Tabla& t : anterior.tablas)
        if (t.nombre == "Productos")
            for (const Cambio& k : cambios)
                for (Columna& col : t.columnas)
                    if (col.nombre == QString::fromUtf8(k.columna)) col.tipo = k.antes;
    AplicarEsquema(*c, anterior);
    const Tabla& productos = *EsquemaEmpresa().BuscarTabla("Productos");
    const QStringList otroTipo = ColumnasDeOtroTipo(*c, productos);
    // Compared as sets because the order in which the columns are reported does not matter here.
    EXPECT_EQ(QSet<QString>(otroTipo.begin(), otroTipo.end()), QSet<QString>({"TipoEmpaque", "Duración"}));

    struct Fila {
        const char* nombre;
        const char* precio;
        long long duración;
        long long empaque;
    };
    // The quotes in the first name would break any conversion that pasted values into SQL, and 0
    // is a value that must not turn into NULL. The third row takes id 3 and is then deleted, so
    // the highest id handed out is no longer in the table.
    const Fila filas[] = {{"Camisa 'polo'", "38000.25", 2, 12}, {"Pantalón", "72500", 0, 6}, {"Se borra", "1", 9, 9}};
    for (const Fila& f : filas)
        c->Ejecutar("INSERT INTO Productos (NombreProducto, PrecioVenta, Duración, TipoEmpaque) VALUES (?, ?, ?, ?)",
                    {QString::fromUtf8(f.nombre), *Decimal::Leer(f.precio), f.duración, f.empaque});
    c->Ejecutar("DELETE FROM Productos WHERE NombreProducto = 'Se borra'");
    // This index is not in the schema definition, so after the upgrade it can only exist if the
    // database's own objects were preserved. It covers a retyped column, the harder case.
    c->Ejecutar("CREATE INDEX ix_prueba_empaque ON Productos (TipoEmpaque, NombreProducto)");
    const bool lite = c->motor() == Motor::SQLite;
    // In SQLite, dropping a table also drops its triggers, so a conversion that rebuilds the table
    // has to create them again. This one leaves a visible trace: the cost becomes half the new
    // price.
    if (lite)
        c->Ejecutar("CREATE TRIGGER tr_prueba_costo AFTER UPDATE OF PrecioVenta ON Productos BEGIN "
                    "UPDATE Productos SET PrecioCosto = NEW.PrecioVenta / 2 WHERE IdProducto = NEW.IdProducto; END");
    // Each query gives one "kind name" text per object, sorted so that the lists before and after
    // can be compared directly. PostgreSQL keeps the table name in lower case, and tgisinternal
    // leaves out the triggers it makes itself for constraints.
    const QString objetos = lite ? "SELECT type || ' ' || name FROM sqlite_master WHERE tbl_name = 'Productos' "
                                   "AND type IN ('index', 'trigger') ORDER BY 1"
                                 : "SELECT 'index ' || indexname FROM pg_indexes WHERE tablename = 'productos' "
                                   "UNION ALL SELECT 'trigger ' || tgname FROM pg_trigger "
                                   "WHERE tgrelid = 'productos'::regclass AND NOT tgisinternal ORDER BY 1";
    // Collects the first column of every row as text; a query without rows gives an empty list.
    auto Lista = [&](const QString& sql) {
        QStringList l;
        for (Registros r = c->Consultar(sql); !r.Fin(); r.MoverSiguiente()) l << r.Campo(0).TextoInvariante();
        return l;
    };
    const QStringList objetosAntes = Lista(objetos);
    // Proves that the query really finds the index. Otherwise two empty lists would compare equal
    // after the upgrade and the check would say nothing.
    EXPECT_TRUE(objetosAntes.contains("index ix_prueba_empaque")) << objetosAntes.join(", ").toStdString();

    CrearOActualizarEsquema(*c);
    EXPECT_EQ(ColumnasDeOtroTipo(*c, productos), QStringList());
    EXPECT_EQ(Lista(objetos), objetosAntes);

    Registros p = c->Consultar("SELECT IdProducto, NombreProducto, PrecioVenta, Duración, TipoEmpaque FROM Productos "
                               "ORDER BY IdProducto");
    ASSERT_EQ(p.CantidadRegistros(), 2);
    // Only the first two entries of filas are compared, since the third was deleted; they must
    // still have ids 1 and 2.
    for (int i = 0; i < 2; ++i, p.MoverSiguiente()) {
        SCOPED_TRACE(filas[i].nombre);
        EXPECT_EQ(p.Campo("IdProducto").Entero(), i + 1);
        EXPECT_EQ(p.Campo("NombreProducto").Texto(), QString::fromUtf8(filas[i].nombre));
        EXPECT_EQ(p.Campo("PrecioVenta").Decimal(), *Decimal::Leer(filas[i].precio));
        EXPECT_EQ(p.Campo("Duración").tipo(), Valor::Tipo::Decimal);
        // The integer 2 must become the decimal 2, and below it the integer 12 the text "12", with
        // no decimals or padding added.
        EXPECT_EQ(p.Campo("Duración").Decimal(), Decimal(filas[i].duración));
        EXPECT_EQ(p.Campo("TipoEmpaque").tipo(), Valor::Tipo::Texto);
        EXPECT_EQ(p.Campo("TipoEmpaque").Texto(), QString::number(filas[i].empaque));
    }

    // The new types hold what the old ones could not; numbering goes on after
    // the deleted row; the kept trigger still fires.
    const Decimal minutos = *Decimal::Leer("1.5");
    // Neither value fits the old integer types: 1.5 has a fraction and "Caja x 12" is not a
    // number.
    const long long nuevo = c->InsertarDevolviendoId(
                                 "INSERT INTO Productos (NombreProducto, Duración, TipoEmpaque) VALUES ('Nuevo', ?, ?)",
                                 {minutos, QString("Caja x 12")}, "IdProducto")
                                .Entero();
    // Id 3 belonged to the deleted row. A counter rebuilt from the highest remaining id, 2, would
    // hand out 3 again.
    EXPECT_EQ(nuevo, 4);
    c->Ejecutar("UPDATE Productos SET PrecioVenta = 500 WHERE IdProducto = ?", {nuevo});
    Registros n = c->Consultar("SELECT Duración, TipoEmpaque, PrecioCosto FROM Productos WHERE IdProducto = ?", {nuevo});
    EXPECT_EQ(n.Campo("Duración").Decimal(), minutos);
    EXPECT_EQ(n.Campo("TipoEmpaque").Texto(), "Caja x 12");
    // 500 / 2 = 250, written by the trigger and by nothing else in this test, which is why it is
    // checked only on the engine where the trigger was created.
    if (lite) { EXPECT_EQ(n.Campo("PrecioCosto").Decimal(), Decimal(250)); }
    // Opened again, it is current.
    CrearOActualizarEsquema(*c);
    // The two rows kept by the conversion plus 'Nuevo'.
    EXPECT_EQ(c->Consultar("SELECT count(*) FROM Productos").Campo(0).Entero(), 3);
}

TEST_P(EsquemaEnMotor, RechazaUnaBaseDeUnaVersiónMásNueva) {
    CrearOActualizarEsquema(*c);
    // One above the program's version is the smallest step that must be refused.
    c->Ejecutar("UPDATE VersiónEsquema SET Versión = ?", {VersiónActualEsquema() + 1});
    // Written out as try and catch because the message is checked too: it has to tell the user to
    // update the program. An exception of another type is not caught here and fails the test.
    try {
        CrearOActualizarEsquema(*c);
        FAIL() << "una base más nueva debe rechazarse";
    } catch (const ErrorBaseDatos& e) {
        EXPECT_TRUE(e.Mensaje().contains("Actualice el programa")) << e.what();
    }
    // The refused opening must not lower the recorded version; otherwise a second try would accept
    // the database.
    EXPECT_EQ(VersiónEsquema(*c), VersiónActualEsquema() + 1);
}

TEST_P(EsquemaEnMotor, UnaActualizaciónQueFallaNoDejaNadaAMedias) {
    Esquema e;
    e.versión = 1;
    // The default "(1 +)" is not valid SQL, so creating Segunda fails. Primera is valid and comes
    // first in the list, so it is the table that could be left behind without a rollback.
    e.tablas = {{"Primera", {{"Id", TipoDato::Id}, {"Nombre", TipoDato::Texto}}},
                {"Segunda", {{"Id", TipoDato::Id}, {"Mala", TipoDato::Entero, "(1 +)"}}}};
    EXPECT_THROW(AplicarEsquema(*c, e), ErrorBaseDatos);
    EXPECT_FALSE(ExisteTabla(*c, "Primera"));
    EXPECT_EQ(VersiónEsquema(*c), 0);
    // Level 0 means that no transaction stayed open after the exception; the creation that follows
    // on the same connection depends on it.
    EXPECT_EQ(c->NivelTransacción(), 0);
    // The connection is still usable.
    CrearOActualizarEsquema(*c);
    EXPECT_EQ(VersiónEsquema(*c), VersiónActualEsquema());
}

// A database from before the unique indexes of product codes and document
// numbers, holding codes and numbers twice: the upgrade renames the products'
// doubles and renumbers the purchases' (an internal code), keeps a legal
// sequence's doubles (customer notes) outside their index, says each once,
// creates every index and never runs again for them.
TEST_P(EsquemaEnMotor, LaActualizaciónRenombraCódigosRepetidosYNombraNúmerosRepetidos) {
    CrearOActualizarEsquema(*c);
    // The schema is created complete and then loses its unique indexes, because the repeated
    // values inserted below would be refused while they stand.
    c->Ejecutar("DROP INDEX ux_Productos_CódigoProducto");
    c->Ejecutar("DROP INDEX ux_Compras_IdEmpresa_Numeración");
    c->Ejecutar("DROP INDEX ux_Compras_IdEmpresa_CódigoCompra");
    c->Ejecutar("DROP INDEX ux_NotasDebito_IdEmpresa_IdResolucion_Numeración");
    // Replaces the stored fingerprint with one that cannot match, so the next opening does not
    // take the schema as current although the version number is untouched. The last check of the
    // test expects the real fingerprint back.
    c->Ejecutar("UPDATE VersiónEsquema SET Huella = 'anterior'");
    struct Producto {
        const char* código;
        const char* queda;  // the code after the upgrade; nullptr: "<code>-<id>"
    };
    // The first row with a code keeps it and the later ones get their id added. "t-7" counts as a
    // repeat of "T-7" because codes ignore case: with id 2 it would become "t-7-2".
    const Producto productos[] = {{"T-7", "T-7"}, {"t-7", nullptr}, {"B-1", "B-1"}, {"T-7", nullptr}, {"", ""}, {"", ""}};
    std::vector<long long> ids;
    for (const Producto& p : productos)
        ids.push_back(c->InsertarDevolviendoId("INSERT INTO Productos (CódigoProducto, NombreProducto) VALUES (?, 'x')",
                                               {p.código}, "IdProducto")
                          .Entero());
    // Purchase numbers: company 2 holds OC0200000002 twice and code 0003 twice
    // (each later one takes the company's next number, in the order of the rows);
    // the void "*" ones and another company's same code are no doubles.
    struct Compra {
        long long empresa;
        const char* numeración;
        const char* código;
        const char* queda;  // the number after the upgrade, and the code
        const char* quedaCódigo;
    };
    // Company 2 has numbers up to 5, so the first repeat, alike in number and code, takes 6 in
    // both. In the last row the number ending in 5 is unique but code 0003 is not, so number and
    // code move together to 7. Row order matters: swapping the two repeats would swap 6 and 7.
    const Compra compras[] = {{2, "OC0200000002", "0002", "OC0200000002", "0002"},
                              {2, "OC0200000002", "0002", "OC0200000006", "0006"},
                              {1, "OC0200000002", "0002", "OC0200000002", "0002"},
                              {2, "*", "*", "*", "*"},
                              {2, "*", "*", "*", "*"},
                              {2, "OC0200000003", "0003", "OC0200000003", "0003"},
                              {2, "OC0200000005", "0003", "OC0200000007", "0007"}};
    std::vector<long long> idsCompras;
    for (const Compra& k : compras)
        idsCompras.push_back(c->InsertarDevolviendoId("INSERT INTO Compras (IdEmpresa, Numeración, CódigoCompra) VALUES (?, ?, ?)",
                                                      {k.empresa, k.numeración, k.código}, "IdCompra")
                                 .Entero());
    // Customer notes, a legal sequence: two under one number.
    std::vector<long long> notas;
    // The first two notes share a number; the third has its own and later shows that the index
    // covers ordinary rows as well.
    for (int i = 0; i < 3; ++i)
        notas.push_back(c->InsertarDevolviendoId("INSERT INTO NotasDebito (IdEmpresa, IdResolucion, Numeración) VALUES (1, 5, ?)",
                                                 {i < 2 ? "ND0100000001" : "ND0100000002"}, "IdNota")
                            .Entero());

    // The returned list holds the notices of what the upgrade changed or left repeated, and the
    // checks below go through it.
    const QStringList avisos = CrearOActualizarEsquema(*c);
    // All notices in one text, used only to explain a failed check.
    const std::string dichos = avisos.join('\n').toStdString();

    for (std::size_t i = 0; i < std::size(productos); ++i) {
        // The ids are those returned by the inserts, so the expected code does not depend on where
        // the numbering starts.
        const QString queda = productos[i].queda ? QString(productos[i].queda)
                                                 : QStringLiteral("%1-%2").arg(productos[i].código).arg(ids[i]);
        EXPECT_EQ(c->Consultar("SELECT CódigoProducto FROM Productos WHERE IdProducto = ?", {ids[i]}).Campo(0).Texto(), queda) << i;
        if (!productos[i].queda) {
            // The code and the new code are filled in by a single arg call with two values, so a
            // percent sign in the first could not be taken for the next placeholder.
            EXPECT_TRUE(avisos.join('\n').contains(QStringLiteral("El producto %1 tenía el código repetido %2; su código ahora es %3")
                                                        .arg(ids[i]).arg(productos[i].código, queda)))
                << dichos;
        }
    }
    // Codes are unique from now on, whatever their case; empty codes are not codes.
    EXPECT_THROW(c->Ejecutar("INSERT INTO Productos (CódigoProducto) VALUES ('b-1')"), ErrorBaseDatos);
    c->Ejecutar("INSERT INTO Productos (CódigoProducto) VALUES ('')");

    for (std::size_t i = 0; i < std::size(compras); ++i) {
        Registros k = c->Consultar("SELECT Numeración, CódigoCompra FROM Compras WHERE IdCompra = ?", {idsCompras[i]});
        EXPECT_EQ(k.Campo(0).Texto(), compras[i].queda) << i;
        EXPECT_EQ(k.Campo(1).Texto(), compras[i].quedaCódigo) << i;
    }
    // One notice per renumbered purchase, even though both the number and the code changed.
    EXPECT_EQ(avisos.filter("La compra").size(), 2) << dichos;
    EXPECT_TRUE(avisos.join('\n').contains(QStringLiteral("La compra %1 de la empresa 2 tenía el número repetido OC0200000002 "
                                                          "(código 0002); su número ahora es OC0200000006 (código 0006).")
                                               .arg(idsCompras[1])))
        << dichos;
    // The notice gives the shared values of the index columns, company, resolution and number, and
    // then the ids of all rows that hold them, in order of id.
    const QString esperado = QStringLiteral("1, 5, ND0100000001: IdNota %1, %2").arg(notas[0]).arg(notas[1]);
    // ASSERT because the next line takes element 0 of this list.
    ASSERT_EQ(avisos.filter("NotasDebito").size(), 1) << dichos;
    EXPECT_TRUE(avisos.filter("NotasDebito")[0].contains(esperado)) << dichos;
    EXPECT_EQ(avisos.size(), 5) << dichos;  // two products, two purchases, one table of notes
    EXPECT_EQ(VersiónEsquema(*c), VersiónActualEsquema());
    // Repeats are settled by renaming or by keeping them, not by deleting: all seven purchases and
    // three notes remain.
    EXPECT_EQ(Contar("Compras"), 7);
    EXPECT_EQ(Contar("NotasDebito"), 3);

    // Every index stands: a purchase number or code, or a note's number, is never
    // issued twice again; the kept double stays as it was.
    EXPECT_THROW(c->Ejecutar("INSERT INTO Compras (IdEmpresa, Numeración) VALUES (2, 'OC0200000003')"), ErrorBaseDatos);
    // The number is free, so only the index on the code can refuse this row. 0006 is the code the
    // upgrade itself gave to a repeated purchase.
    EXPECT_THROW(c->Ejecutar("INSERT INTO Compras (IdEmpresa, Numeración, CódigoCompra) VALUES (2, 'OC0200000009', '0006')"),
                 ErrorBaseDatos);
    // Has no EXPECT around it because it must succeed: an exception would fail the test. Void
    // purchases may repeat "*" in both columns without limit.
    c->Ejecutar("INSERT INTO Compras (IdEmpresa, Numeración, CódigoCompra) VALUES (2, '*', '*')");
    // Two notes already share this number, yet a third is refused: tolerating the old repeat does
    // not free the number for new rows.
    EXPECT_THROW(c->Ejecutar("INSERT INTO NotasDebito (IdEmpresa, IdResolucion, Numeración) VALUES (1, 5, 'ND0100000001')"),
                 ErrorBaseDatos);
    EXPECT_THROW(c->Ejecutar("INSERT INTO NotasDebito (IdEmpresa, IdResolucion, Numeración) VALUES (1, 5, 'ND0100000002')"),
                 ErrorBaseDatos);
    // The later note's number retyped to a free one is kept.
    c->Ejecutar("UPDATE NotasDebito SET Numeración = 'ND0100000003' WHERE IdNota = ?", {notas[1]});

    // The next opening says nothing and upgrades nothing.
    EXPECT_TRUE(CrearOActualizarEsquema(*c).isEmpty());
    // The fingerprint is computed per engine, so the expected value is asked for with the engine
    // of this connection.
    EXPECT_EQ(c->Consultar("SELECT Huella FROM VersiónEsquema").Campo(0).TextoInvariante(),
              HuellaEsquema(EsquemaEmpresa(), c->motor()));
}

// TEST_P only defines the tests; they run once the suite is instantiated with its parameter
// values, which happens here.
INSTANCIAR_EN_AMBOS_MOTORES(Ambos, EsquemaEnMotor);

// The DDL each abstract type becomes.
TEST(EsquemaDDL, TiposDeCadaMotor) {
    struct Caso {
        Columna columna;
        const char* sqlite;
        const char* postgresql;
    };
    // Numeric types and switches start at 0 unless the column gives its own default, and
    // SinDefecto removes even that. Text, dates and binary have none of their own. Ahora becomes
    // local time to the second on both engines. Id is numbered by the engine: AUTOINCREMENT makes
    // SQLite never reuse the id of a deleted row, which the numbering check after a type
    // conversion relies on. Texto ignores case through NOCASE or citext.
    const Caso casos[] = {
        {{"Id", TipoDato::Id}, "INTEGER PRIMARY KEY AUTOINCREMENT", "integer GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY"},
        {{"Id", TipoDato::Clave}, "INTEGER PRIMARY KEY", "integer PRIMARY KEY"},
        {{"N", TipoDato::Entero}, "INTEGER DEFAULT 0", "integer DEFAULT 0"},
        {{"M", TipoDato::Dinero}, "NUMERIC(19,4) DEFAULT 0", "NUMERIC(19,4) DEFAULT 0"},
        {{"Q", TipoDato::Decimal, "1"}, "NUMERIC(19,4) DEFAULT 1", "NUMERIC(19,4) DEFAULT 1"},
        {{"P", TipoDato::DecimalFino}, "NUMERIC(19,8) DEFAULT 0", "NUMERIC(19,8) DEFAULT 0"},
        {{"R", TipoDato::Real}, "REAL DEFAULT 0", "double precision DEFAULT 0"},
        {{"T", TipoDato::Texto}, "TEXT COLLATE NOCASE", "citext"},
        {{"T", TipoDato::Texto, "'NA'"}, "TEXT COLLATE NOCASE DEFAULT 'NA'", "citext DEFAULT 'NA'"},
        {{"F", TipoDato::Fecha}, "DATE", "date"},
        {{"H", TipoDato::FechaHora, Ahora}, "DATETIME DEFAULT (strftime('%Y-%m-%d %H:%M:%S','now','localtime'))",
         "timestamp DEFAULT LOCALTIMESTAMP(0)"},
        {{"S", TipoDato::Interruptor}, "INTEGER DEFAULT 0", "smallint DEFAULT 0"},
        {{"S", TipoDato::Interruptor, SinDefecto}, "INTEGER", "smallint"},
        {{"B", TipoDato::Binario}, "BLOB", "bytea"},
    };
    for (const Caso& k : casos) {
        EXPECT_EQ(SqlTipoColumna(k.columna, Motor::SQLite), k.sqlite);
        EXPECT_EQ(SqlTipoColumna(k.columna, Motor::PostgreSQL), k.postgresql);
    }
}

// A table written with literals (as the definition files write them) holds what
// the same table written with QString values holds: names read as UTF-8, each
// kind of default, the indexes; and so writes the same DDL on both engines.
TEST(EsquemaDDL, UnaTablaDeLiteralesEsComoUnaDeValores) {
    // The accented names would differ from the QString version if the literals were read as
    // Latin-1. The columns cover no default, a literal one, Ahora and SinDefecto; the indexes
    // cover a unique one over two columns and a plain one.
    const Tabla literales{QStringLiteral("Pruebas"),
                          {{"IdPrueba", TipoDato::Id},
                           {"Código", TipoDato::Texto},
                           {"DecimalFino", TipoDato::Decimal, "1"},
                           {"Fecha", TipoDato::Fecha, Ahora},
                           {"SwNulo", TipoDato::Interruptor, SinDefecto},
                           {"Estado", TipoDato::Texto, "'NA'"}},
                          {{{"Código", "Fecha"}, true}, {{"Estado"}}}};
    const Tabla valores{QStringLiteral("Pruebas"),
                        std::vector<Columna>{{QStringLiteral("IdPrueba"), TipoDato::Id},
                                             {QStringLiteral("Código"), TipoDato::Texto},
                                             {QStringLiteral("DecimalFino"), TipoDato::Decimal, QStringLiteral("1")},
                                             {QStringLiteral("Fecha"), TipoDato::Fecha, QString::fromLatin1(Ahora)},
                                             {QStringLiteral("SwNulo"), TipoDato::Interruptor, QString::fromLatin1(SinDefecto)},
                                             {QStringLiteral("Estado"), TipoDato::Texto, QStringLiteral("'NA'")}},
                        std::vector<Índice>{{{QStringLiteral("Código"), QStringLiteral("Fecha")}, true},
                                            {{QStringLiteral("Estado")}}}};
    // Equal sizes are required before the loop, which uses one index for both lists.
    ASSERT_EQ(literales.columnas.size(), valores.columnas.size());
    for (size_t i = 0; i < valores.columnas.size(); ++i) {
        const Columna& l = literales.columnas[i];
        const Columna& v = valores.columnas[i];
        EXPECT_EQ(l.nombre, v.nombre);
        EXPECT_EQ(l.tipo, v.tipo) << v.nombre.toStdString();
        EXPECT_EQ(l.defecto, v.defecto) << v.nombre.toStdString();
        // In Qt a null QString and an empty one compare equal, so the equality above cannot tell a
        // default never given from an empty one.
        EXPECT_EQ(l.defecto.isNull(), v.defecto.isNull()) << v.nombre.toStdString();
    }
    ASSERT_EQ(literales.índices.size(), valores.índices.size());
    for (size_t i = 0; i < valores.índices.size(); ++i) {
        EXPECT_EQ(literales.índices[i].columnas, valores.índices[i].columnas);
        EXPECT_EQ(literales.índices[i].único, valores.índices[i].único);
    }
    // The generated SQL is compared between the two tables and not with a fixed text, so this
    // check stays valid when the form of the DDL changes.
    for (Motor m : {Motor::SQLite, Motor::PostgreSQL}) EXPECT_EQ(SqlCrearTabla(literales, m), SqlCrearTabla(valores, m));
}

}  // namespace
