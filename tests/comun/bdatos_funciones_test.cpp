// Query helpers on the shared connection, on both engines: their answers for
// "nothing there", the messages they show, and values that never change a statement.
#include "comun/bdatos_funciones.h"
#include "comun/funciones_standar.h"

#include "base_compartida.h"
#include "comun/conexion_compartida.h"
#include "comun/variables.h"
#include "plataforma/dialogos.h"

#include <gtest/gtest.h>

using namespace comun;
using plataforma::Valor;
using pruebas_comun::ConBase;

namespace {

// Runs the query helpers against real tables and checks two things after each call: the text or
// code returned, and which dialogs were recorded on the way. Rows go in through the fixture's own
// connection c_, while the helpers read through the shared connection, which SetUp points at the
// same database. Failures come back as sentinels, so the expected values matter: "0" for a single
// value, "-1" for joined columns, 1 for a refused statement. The last two tests do not use the
// fixture, so they create their own scripted dialogs and, where it matters, clear the shared
// connection themselves.
class Consultas : public ConBase {};
// The TEST_P bodies below have no engine of their own; this instantiation supplies it as the test
// parameter, which SetUp reads with GetParam().
EN_AMBOS_MOTORES(Consultas);

// NULL and a missing row both give "0", so a caller cannot tell them apart, nor either of them
// from a stored zero. Empty text is a real value and comes back as it is.
TEST_P(Consultas, BuscarCampoDevuelveElTextoOCero) {
    // DesdeUnidades counts ten-thousandths, matching the four decimals of Monto: 125000 units are
    // 12.5, read back as "12,5" under the comma set in SetUp.
    Fila(1, "Arroz", Valor::Nulo(), 5, plataforma::Decimal::DesdeUnidades(125000));
    Fila(2, "", "X");
    Fila(3, Valor::Nulo(), "Y");
    EXPECT_EQ(BuscarCampo("Nombre", "PruebaAyudas", "Id = ?", {1}), "Arroz");
    EXPECT_EQ(BuscarCampo("Monto", "PruebaAyudas", "Id = ?", {1}), "12,5");  // the workstation's decimal mark
    EXPECT_EQ(BuscarCampo("Nombre", "PruebaAyudas", "Id = ?", {2}), "");     // empty text stays empty
    EXPECT_EQ(BuscarCampo("Nombre", "PruebaAyudas", "Id = ?", {3}), "0");    // NULL
    EXPECT_EQ(BuscarCampo("Nombre", "PruebaAyudas", "Id = ?", {9}), "0");    // no row
    EXPECT_EQ(BuscarCampo("COUNT(*)", "PruebaAyudas", "Codigo = ? OR Codigo = ?", {"X", "Y"}), "2");
    EXPECT_TRUE(diálogos_->mensajes.empty());
}

// Columns are joined with "|" and a NULL becomes an empty element, not "0": row 1 gives "|x". A
// missing row gives a single "-1", however many columns were asked for.
TEST_P(Consultas, BuscarCamposUneLasColumnas) {
    Fila(1, Valor::Nulo(), "x");
    Fila(2, "a", "b", 7);
    EXPECT_EQ(BuscarCampos("Nombre, Codigo", "PruebaAyudas", "Id = ?", {1}), "|x");
    EXPECT_EQ(BuscarCampos("Nombre, Codigo, IdUsuario", "PruebaAyudas", "Id = ?", {2}), "a|b|7");
    EXPECT_EQ(BuscarCampos("Nombre, Codigo, Nota", "PruebaAyudas", "Id = ?", {9}), "-1");
    EXPECT_TRUE(diálogos_->mensajes.empty());
}

// A rejected statement returns the same sentinel as a missing row; the recorded message is what
// sets the two apart.
TEST_P(Consultas, UnaSentenciaRechazadaMuestraElMensajeDelMotor) {
    Fila(1, "Arroz");
    // An empty condition leaves the statement ending in " WHERE ".
    EXPECT_EQ(BuscarCampo("Nombre", "PruebaAyudas", ""), "0");
    // ASSERT rather than EXPECT, because the lines after it index mensajes[0] and must not run on
    // an empty list.
    ASSERT_EQ(diálogos_->mensajes.size(), 1u);
    EXPECT_FALSE(diálogos_->mensajes[0].texto.isEmpty());
    EXPECT_EQ(diálogos_->mensajes[0].estilo, 0);
    EXPECT_EQ(diálogos_->mensajes[0].título, plataforma::NombreAplicación());

    // Messages pile up across calls, so the record is emptied before each new failure; otherwise
    // the next count would be 2 instead of 1.
    diálogos_->Limpiar();
    EXPECT_EQ(BuscarCampos("Nombre, Codigo", "TablaQueNoExiste", "Id = ?", {1}), "-1");
    ASSERT_EQ(diálogos_->mensajes.size(), 1u);
    // PostgreSQL folds unquoted names to lower case, so its message may spell the table
    // differently from the statement; hence the comparison without case.
    EXPECT_TRUE(diálogos_->mensajes[0].texto.contains("TablaQueNoExiste", Qt::CaseInsensitive))
        << diálogos_->mensajes[0].texto.toStdString();

    diálogos_->Limpiar();
    plataforma::Registros r = LLenarRegistros("SELECT ColumnaQueNoExiste FROM PruebaAyudas");
    // A failed read gives a closed record set that is already at its end, so the usual loop on
    // Fin() runs zero times.
    EXPECT_FALSE(r.Abierto());
    EXPECT_TRUE(r.Fin());
    EXPECT_EQ(diálogos_->mensajes.size(), 1u);
}

TEST_P(Consultas, LLenarRegistrosLeeHaciaAdelanteConValoresAparte) {
    // Odd ids get "impar" and even ids "par". Of 1, 3 and 5, the condition Id > 1 leaves 3 and 5,
    // hence the two names expected below.
    for (int i = 1; i <= 5; ++i) Fila(i, QStringLiteral("n%1").arg(i), i % 2 ? "impar" : "par");
    plataforma::Registros r =
        LLenarRegistros("SELECT Id, Nombre FROM PruebaAyudas WHERE Codigo = ? AND Id > ? ORDER BY Id", {"impar", 1});
    ASSERT_TRUE(r.Abierto());
    EXPECT_EQ(r.CantidadRegistros(), 2);
    QStringList nombres;
    // The column was selected as Nombre and is read as "nombre": field lookup ignores case.
    for (; !r.Fin(); r.MoverSiguiente()) nombres << r.Campo("nombre").Texto();
    EXPECT_EQ(nombres, QStringList({"n3", "n5"}));

    // Only reads go through it: a write is refused and changes nothing.
    r = LLenarRegistros("DELETE FROM PruebaAyudas");
    EXPECT_FALSE(r.Abierto());
    // Counted through c_, not through the helper under test, so the five rows prove that the
    // DELETE never took effect.
    EXPECT_EQ(Contar("PruebaAyudas"), 5);
    EXPECT_EQ(diálogos_->mensajes.size(), 1u);
}

TEST_P(Consultas, UnaConsultaLargaSeEjecutaEntera) {
    for (int i = 1; i <= 3; ++i) Fila(i, "x");
    // Well over 6000 characters: nothing cuts a long query text.
    QStringList marcas;
    plataforma::Valores valores;
    // The marks and values must grow together, one value per "?". The values run from 2 to 2001,
    // so of rows 1 to 3 only 2 and 3 match and the count is "2".
    for (int i = 0; i < 2000; ++i) {
        marcas << "?";
        valores.push_back(i + 2);
    }
    QString condición = "Id IN (" + marcas.join(", ") + ")";
    // Guards the test itself: 2000 marks and 1999 separators of two characters make 5998, and the
    // text around them adds 8, so 6006. Fewer marks would no longer pass the 6000 limit.
    ASSERT_GT(condición.size(), 6000);
    EXPECT_EQ(BuscarCampo("COUNT(*)", "PruebaAyudas", condición, valores), "2");
}

// Values travel as parameters, so quotes, semicolons and comment marks in them are plain data. The
// same hostile text is stored, read back and searched for, and must match itself exactly.
TEST_P(Consultas, UnaComillaOUnPuntoYComaEnUnValorNoCambiaLaSentencia) {
    const QString maligno = "O'Brien'; DELETE FROM PruebaAyudas; --";
    EXPECT_EQ(EjecutarSQL("INSERT INTO PruebaAyudas (Id, Nombre) VALUES (?, ?)", {1, maligno}), 0);
    Fila(2, "otro");
    EXPECT_EQ(BuscarCampo("Nombre", "PruebaAyudas", "Id = ?", {1}), maligno);
    EXPECT_EQ(BuscarCampo("Id", "PruebaAyudas", "Nombre = ?", {maligno}), "1");
    EXPECT_EQ(BuscarCampos("Id, Nombre", "PruebaAyudas", "Nombre = ?", {"x' OR '1'='1"}), "-1");
    EXPECT_EQ(BuscarFuncion("SELECT COUNT(*) FROM PruebaAyudas WHERE Nombre = ?", {"'; DELETE FROM PruebaAyudas; --"}),
              "0");
    // An UPDATE that matches no row is still a success and returns 0; the return value tells
    // whether the engine accepted the statement, not how many rows changed.
    EXPECT_EQ(EjecutarSQL("UPDATE PruebaAyudas SET Codigo = ? WHERE Nombre = ?", {"c", "otro' OR 'a'='a"}), 0);
    EXPECT_EQ(Contar("PruebaAyudas"), 2);
    // Both rows were inserted without a Codigo, so two NULLs show that the UPDATE above touched
    // neither.
    EXPECT_EQ(BuscarCampo("COUNT(*)", "PruebaAyudas", "Codigo IS NULL"), "2");
    EXPECT_TRUE(diálogos_->mensajes.empty());
}

// Returns 0 when the statement runs and 1 when the engine refuses it. A third argument of 1
// suppresses the message but leaves the return value as it was.
TEST_P(Consultas, EjecutarSQLAvisaSalvoEnSilencio) {
    EXPECT_EQ(EjecutarSQL("INSERT INTO PruebaAyudas (Id, Nombre) VALUES (?, ?)", {1, "a"}), 0);
    EXPECT_EQ(Contar("PruebaAyudas"), 1);
    EXPECT_TRUE(diálogos_->mensajes.empty());

    // The same key again: the engine refuses it and its message is shown.
    EXPECT_EQ(EjecutarSQL("INSERT INTO PruebaAyudas (Id, Nombre) VALUES (?, ?)", {1, "b"}), 1);
    ASSERT_EQ(diálogos_->mensajes.size(), 1u);
    EXPECT_FALSE(diálogos_->mensajes[0].texto.isEmpty());
    EXPECT_EQ(diálogos_->mensajes[0].estilo, 0);

    diálogos_->Limpiar();
    EXPECT_EQ(EjecutarSQL("INSERT INTO PruebaAyudas (Id, Nombre) VALUES (?, ?)", {1, "b"}, 1), 1);
    EXPECT_EQ(EjecutarSQL("UPDATE TablaQueNoExiste SET x = 1", {}, 1), 1);
    EXPECT_TRUE(diálogos_->mensajes.empty());
    // The row still holds "a" from the first insert, so neither refused insert with key 1 replaced
    // it.
    EXPECT_EQ(BuscarCampo("Nombre", "PruebaAyudas", "Id = ?", {1}), "a");
}

// With 0 as the last argument the answer is the highest number in the column; with 1 it is what
// the user types. A failed read is silent here, unlike in BuscarCampo.
TEST_P(Consultas, ConsecutivoLeeElMayorComoNúmeroOPregunta) {
    EXPECT_EQ(Consecutivo("PruebaAyudas", "Codigo", 0), "0");
    EXPECT_TRUE(diálogos_->preguntas.empty());

    // Scripted entries are used up one per question. This one serves the first call; the second
    // finds none left, which counts as cancelling and gives empty text.
    diálogos_->entradas.push_back(QStringLiteral("120"));
    EXPECT_EQ(Consecutivo("PruebaAyudas", "Codigo", 1), "120");
    ASSERT_EQ(diálogos_->preguntas.size(), 1u);
    EXPECT_EQ(diálogos_->preguntas[0], "Ingrese el número del documento");
    EXPECT_EQ(Consecutivo("PruebaAyudas", "Codigo", 1), "");  // cancelled

    // Numbers kept as text compare as numbers ("10" above "9"); NULL is left out.
    Fila(1, "a", "9");
    Fila(2, "b", "10");
    Fila(3, "c", "0002");
    Fila(4, "d", Valor::Nulo());
    // As text the highest would be "9"; as numbers 9, 10 and 2 give 10.
    EXPECT_EQ(Consecutivo("PruebaAyudas", "Codigo", 0), "10");
    EXPECT_EQ(Consecutivo("PruebaAyudas", "Id", 0), "4");

    // A text that is no number makes the read fail on both engines.
    Fila(5, "e", "FE12");
    diálogos_->Limpiar();
    EXPECT_EQ(Consecutivo("PruebaAyudas", "Codigo", 0), "0");
    diálogos_->entradas.push_back(QStringLiteral("77"));
    // The unreadable "FE12" is still in the column, yet the typed answer comes through.
    EXPECT_EQ(Consecutivo("PruebaAyudas", "Codigo", 1), "77");
    EXPECT_TRUE(diálogos_->mensajes.empty());
}

// The user is taken from VariablesBaseria at each call, so changing it between calls changes the
// answer: ids 3 and 12 belong to user 7, id 20 to user 8, and user 9 has none.
TEST_P(Consultas, UltimoRegistroEsElMayorIdDelUsuario) {
    VariablesBaseria().IdUsuario = "7";
    EXPECT_EQ(UltimoRegistro("PruebaAyudas", "Id"), "0");
    Fila(3, "a", Valor::Nulo(), 7);
    Fila(12, "b", Valor::Nulo(), 7);
    Fila(20, "c", Valor::Nulo(), 8);
    EXPECT_EQ(UltimoRegistro("PruebaAyudas", "Id"), "12");
    VariablesBaseria().IdUsuario = "8";
    EXPECT_EQ(UltimoRegistro("PruebaAyudas", "Id"), "20");
    VariablesBaseria().IdUsuario = "9";
    EXPECT_EQ(UltimoRegistro("PruebaAyudas", "Id"), "0");
    // The point of sale's own copy does not count here.
    VariablesVendora().IdUsuario = "7";
    EXPECT_EQ(UltimoRegistro("PruebaAyudas", "Id"), "0");
    EXPECT_TRUE(diálogos_->mensajes.empty());
}

TEST_P(Consultas, BuscarFuncionNoMuestraNada) {
    Fila(1, "a", "1", 7);
    Fila(2, "b", "1", 9);
    EXPECT_EQ(BuscarFuncion("SELECT MAX(IdUsuario) AS M FROM PruebaAyudas WHERE Codigo = ?", {"1"}), "9");
    // MAX without GROUP BY returns one row even when nothing matches, and its value is NULL; the
    // next case has no row at all. Both end as "0".
    EXPECT_EQ(BuscarFuncion("SELECT MAX(IdUsuario) AS M FROM PruebaAyudas WHERE Codigo = ?", {"2"}), "0");  // NULL
    EXPECT_EQ(BuscarFuncion("SELECT IdUsuario FROM PruebaAyudas WHERE Id = ?", {5}), "0");                // no row
    EXPECT_EQ(BuscarFuncion("SELECT Nada FROM TablaQueNoExiste"), "0");
    EXPECT_TRUE(diálogos_->mensajes.empty());
}

TEST_P(Consultas, ConsecutivoContableEsElMayorCódigoDelTipoYEmpresa) {
    // The schema tables last for the whole run and SetUp empties only PruebaAyudas, so a test must
    // clear any other table it counts on.
    Vaciar("AsientosContables");
    const QString insertar =
        "INSERT INTO AsientosContables (IdEmpresa, TipoDocumento, CódigoDocumento, IdUsuario) VALUES (?, ?, ?, 1)";
    c_->Ejecutar(insertar, {1, 3, "000122"});
    c_->Ejecutar(insertar, {1, 3, "000124"});
    c_->Ejecutar(insertar, {2, 3, "000900"});
    c_->Ejecutar(insertar, {1, 4, "000500"});
    // The company comes first and the document type second. Company 2's 000900 and type 4's 000500
    // are left out, and the code keeps its leading zeros.
    EXPECT_EQ(ConsecutivoContable(1, 3), "000124");
    EXPECT_EQ(ConsecutivoContable("2", "3"), "000900");  // ids as the callers' texts
    EXPECT_EQ(ConsecutivoContable(1, 5), "0");
    EXPECT_EQ(ConsecutivoContable(3, 3), "0");
    // A text column of the schema (case-insensitive text on both engines) read as numbers.
    EXPECT_EQ(Consecutivo("AsientosContables", "CódigoDocumento", 0), "900");
    EXPECT_TRUE(diálogos_->mensajes.empty());
}

TEST_P(Consultas, BorrarSerialesHuerfanosDejaLosDeLíneasVivas) {
    Vaciar("ProductosSeriales");
    Vaciar("FacturasDetalles");
    c_->Ejecutar("INSERT INTO FacturasDetalles (Número, IdFactura, IdProducto) VALUES (10, 1, 1)");
    const QString serial = "INSERT INTO ProductosSeriales (IdFacturaDetalle, IdProducto, Serial) VALUES (?, 1, ?)";
    c_->Ejecutar(serial, {10, "vendido"});
    c_->Ejecutar(serial, {11, "huérfano"});
    // No invoice line has number 0, yet this serial must survive: 0 means it is not tied to a
    // line, whereas 11 points to a line that does not exist.
    c_->Ejecutar(serial, {0, "en bodega"});
    BorrarSerialesHuerfanos();
    plataforma::Registros r = c_->Consultar("SELECT Serial FROM ProductosSeriales ORDER BY Serial");
    QStringList quedan;
    for (; !r.Fin(); r.MoverSiguiente()) quedan << r.Campo(0).Texto();
    EXPECT_EQ(quedan, QStringList({"en bodega", "vendido"}));
    EXPECT_TRUE(diálogos_->mensajes.empty());
}

TEST_P(Consultas, LosPreciosVienenDeLasFuncionesDeLaBase) {
    // Rows left in the list or size price tables could change the answers, so all three tables
    // start empty and product 12 has just the prices inserted here.
    Vaciar("ProductosListaPrecio");
    Vaciar("ProductosTallasPrecios");
    Vaciar("Productos");
    // 25005000 ten-thousandths are 2500.5, while Decimal(1800) takes whole units.
    c_->Ejecutar("INSERT INTO Productos (IdProducto, NombreProducto, PrecioVenta, PrecioCosto) VALUES (?, ?, ?, ?)",
                 {12, "Gaseosa", plataforma::Decimal::DesdeUnidades(25005000), plataforma::Decimal(1800)});
    EXPECT_EQ(PrecioVentaProducto(12, 0, 0, 0), "2500,5");
    EXPECT_EQ(PrecioVentaProducto("12", 1, 0, 0), "2500,5");  // the id as the callers' text
    EXPECT_EQ(PrecioCompraProducto(12, 0, 0), "1800");
    EXPECT_EQ(PrecioVentaProducto(99, 0, 0, 0), "0");
    EXPECT_EQ(PrecioCompraProducto(99, 0, 0), "0");
    // The reference price is the database function's answer as it comes.
    QString directo = c_->Consultar("SELECT PrecioVentaReferencia(12, 'M')").Campo(0).Texto();
    EXPECT_FALSE(directo.isEmpty());
    EXPECT_EQ(PrecioVentaProductoReferencia(12, "M"), directo);
    EXPECT_EQ(PrecioVentaProductoReferencia(99, "M"), "0");
    // No product: "0|0" without asking the database (even before login).
    EXPECT_EQ(PrecioVentaProductoReferencia(0, "M"), "0|0");
    // Zero and negative ids give the two-part "0|0"; the unknown but positive 99 gives a plain
    // "0".
    EXPECT_EQ(PrecioVentaProductoReferencia("-3", "M"), "0|0");
    // From here the helpers have no open database; a "0|0" now shows that the id is checked first.
    // TearDown clears the connection again, so nothing needs restoring.
    FijarConexiónCompartida(nullptr);
    EXPECT_EQ(PrecioVentaProductoReferencia(0, "M"), "0|0");
    EXPECT_TRUE(diálogos_->mensajes.empty());
}

// Before login the shared connection is an unopened stand-in: every helper
// answers its sentinel, and only EjecutarSQL (when not silent) says so.
TEST(AntesDelIngreso, CadaAyudaDevuelveSuValorDeNada) {
    plataforma::DiálogosDePrueba diálogos;
    FijarConexiónCompartida(nullptr);
    // Setting nullptr does not make the shared pointer null: callers can use it without a check
    // and ask Abierta() instead.
    ASSERT_NE(ConexiónCompartida(), nullptr);
    EXPECT_FALSE(ConexiónCompartida()->Abierta());

    EXPECT_FALSE(LLenarRegistros("SELECT 1").Abierto());
    EXPECT_EQ(BuscarCampo("Nombre", "Productos", "IdProducto = ?", {1}), "0");
    EXPECT_EQ(BuscarCampos("Nombre, Código", "Productos", "IdProducto = ?", {1}), "-1");
    EXPECT_EQ(Consecutivo("Facturas", "CódigoFactura", 0), "0");
    EXPECT_EQ(ConsecutivoContable(1, 1), "0");
    EXPECT_EQ(UltimoRegistro("Facturas", "IdFactura"), "0");
    EXPECT_EQ(BuscarFuncion("SELECT 1"), "0");
    EXPECT_EQ(EjecutarSQL("DELETE FROM Productos", {}, 1), 1);
    EXPECT_TRUE(diálogos->mensajes.empty());

    // The same refused statement as above without the silent flag: the return value is still 1,
    // and the one message recorded comes from this call.
    EXPECT_EQ(EjecutarSQL("DELETE FROM Productos"), 1);
    EXPECT_EQ(diálogos->mensajes.size(), 1u);
}

TEST(BuscarCarpeta, DevuelveLaCarpetaElegidaOVacío) {
    plataforma::DiálogosDePrueba diálogos;
    // A single scripted choice: the first call takes it and the second is cancelled. Cancelling
    // gives empty text, not the starting folder "/tmp".
    diálogos->archivos.push_back(QStringLiteral("/home/caja/imagenes"));
    EXPECT_EQ(Buscar_Carpeta(" ... Seleccione una carpeta "), "/home/caja/imagenes");
    EXPECT_EQ(Buscar_Carpeta(" ... Seleccione una carpeta ", "/tmp"), "");  // cancelled
    EXPECT_TRUE(diálogos->mensajes.empty());
}

}  // namespace
