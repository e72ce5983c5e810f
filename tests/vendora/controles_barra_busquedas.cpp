// The command bar and the search results: the commands typed and the function
// keys as events, the Esc count, the arrows, F6, the progressive search (bound
// LIKE patterns, the scratch table filled once per search and kept per
// connection) on both engines, and the picks of the results list.
#include "vendora/controles/barra_comandos.h"
#include "vendora/controles/busquedas.h"

#include "comun/conexion_compartida.h"
#include "comun/variables.h"
#include "plataforma/configuracion.h"
#include "plataforma/dialogos.h"
#include "soporte/bases_prueba.h"
#include "telarin/botones/boton2014.h"
#include "telarin/botones/checkbox.h"
#include "telarin/grid/celdas_grid.h"
#include "telarin/grid/grid_editable.h"
#include "vendora/sesion.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>
#include <map>

namespace {

using plataforma::Conexión;
using plataforma::Valor;
using vendora::BarraComandos;
using vendora::Busquedas;

// Every event of the bar as one line of text, in order.
struct Eventos {
    // One entry for each signal raised, with its arguments. The tests compare the whole list, so
    // an event too many, a missing one or a changed order fails alike.
    QStringList lista;
    // Only the latest MostrarBusqueda is kept here and in últimaSQL. Clearing lista does not touch
    // them, so they still hold the earlier search until another one is raised.
    plataforma::Valores últimosValores;
    QString últimaSQL;
    // The lambdas capture this and have no context object, so the connections last as long as the
    // bar. An Eventos must therefore not be copied or moved after construction, and the bar must
    // raise nothing once it is gone.
    explicit Eventos(BarraComandos& b) {
        // Builds the slot for a signal whose arguments, if it has any, are not recorded. The inner
        // lambda keeps the pointer, so n must be a string literal or something else that outlives
        // the bar.
        auto uno = [this](const char* n) { return [this, n] { lista << QString::fromUtf8(n); }; };
        QObject::connect(&b, &BarraComandos::SumarCuentas, [this](const QString& a, const QString& c) { lista << "SumarCuentas(" + a + "," + c + ")"; });
        QObject::connect(&b, &BarraComandos::MostrarMesa, [this](const QString& m) { lista << "MostrarMesa(" + m + ")"; });
        QObject::connect(&b, &BarraComandos::BorrarLinea, [this](const QString& f) { lista << "BorrarLinea(" + f + ")"; });
        QObject::connect(&b, &BarraComandos::AgregarProducto, [this](const QString& p) { lista << "AgregarProducto(" + p + ")"; });
        QObject::connect(&b, &BarraComandos::MostrarBusqueda, [this](unsigned char t, const QString& sql, const plataforma::Valores& v) {
            // arg takes the unsigned char as a number, so type 5 is written "MostrarBusqueda(5)"
            // and not as a character.
            lista << QStringLiteral("MostrarBusqueda(%1)").arg(t);
            últimaSQL = sql;
            últimosValores = v;
        });
        QObject::connect(&b, &BarraComandos::FlechaArribaAbajo, [this](unsigned char t, short k) { lista << QStringLiteral("FlechaArribaAbajo(%1,%2)").arg(t).arg(k); });
        QObject::connect(&b, &BarraComandos::SeleccionFlecha, [this](short k) { lista << QStringLiteral("SeleccionFlecha(%1)").arg(k); });
        QObject::connect(&b, &BarraComandos::NuevoDocumento, uno("NuevoDocumento"));
        QObject::connect(&b, &BarraComandos::GrabarDocumento, uno("GrabarDocumento"));
        QObject::connect(&b, &BarraComandos::CambiarCliente, uno("CambiarCliente"));
        QObject::connect(&b, &BarraComandos::CambiarDelivery, uno("CambiarDelivery"));
        QObject::connect(&b, &BarraComandos::BorrarFactura, uno("BorrarFactura"));
        QObject::connect(&b, &BarraComandos::GrabarMesa, [this](const QString& m) { lista << "GrabarMesa(" + m + ")"; });
        QObject::connect(&b, &BarraComandos::OcultarBusqueda, uno("OcultarBusqueda"));
        QObject::connect(&b, &BarraComandos::PedirCodigo, [this](short t) { lista << QStringLiteral("PedirCodigo(%1)").arg(t); });
        QObject::connect(&b, &BarraComandos::Reiniciar, uno("Reiniciar"));
        QObject::connect(&b, &BarraComandos::BuscarProductoFactura, [this](const QString& c, short t) { lista << QStringLiteral("BuscarProductoFactura(%1,%2)").arg(c).arg(t); });
        QObject::connect(&b, &BarraComandos::Impirmir, uno("Impirmir"));
        QObject::connect(&b, &BarraComandos::FuncionLibre, uno("FuncionLibre"));
        QObject::connect(&b, &BarraComandos::ActivarBorrado, [this](unsigned char s) { lista << QStringLiteral("ActivarBorrado(%1)").arg(s); });
        QObject::connect(&b, &BarraComandos::ActivarMovimiento, uno("ActivarMovimiento"));
    }
};

// Sends one key event per character, so the bar's handling of typed text runs after every letter,
// as at the keyboard: "pol" gives it three chances to search.
void Teclear(BarraComandos& b, const QString& texto) { QTest::keyClicks(b.Txt(), texto); }
void Tecla(BarraComandos& b, Qt::Key k) { QTest::keyClick(b.Txt(), k); }

// Fixture for the bar without a database. The user is a global of the program: F6 binds it as a
// value, so it is set before each test and put back to its defaults afterwards for the tests that
// follow.
class BarraComandosTeclas : public ::testing::Test {
protected:
    void SetUp() override { comun::VariablesVendora().IdUsuario = QStringLiteral("5"); }
    void TearDown() override { comun::VariablesVendora() = {}; }
    // Collects the messages the bar shows so that a test can read them. It lives for a whole test,
    // so a loop over cases has to empty it before each one.
    plataforma::DiálogosDePrueba diálogos_;
};

// Enter in code mode: what each command text raises, and what stays in the box.
TEST_F(BarraComandosTeclas, EnterLeeElTextoPorSuPrimerCaracter) {
    // One row per command: the text typed, the invoice state, the full list of events in order,
    // the message ("" for none) and what the box holds after Enter. In the "-3" row
    // ActivarBorrado(1) comes from typing the minus, before Enter; Enter then raises
    // BorrarLinea(3) and ActivarBorrado(0). Typing "--" raises ActivarBorrado(1) twice for the
    // same reason.
    struct Caso {
        const char* tecleado;
        unsigned char estado;
        QStringList eventos;
        const char* mensaje;
        const char* quedaEnCaja;
    } casos[] = {
        {"/12+15", 0, {"SumarCuentas(/12,15)"}, "", ""},
        {"/7", 0, {"MostrarMesa(7)"}, "", ""},
        {"/07", 1, {"GrabarMesa(7)"}, "", ""},
        {"/ab", 0, {}, "", "/AB"},          // no number: nothing raised, the text stays
        {"/70000", 0, {}, "", "/70000"},    // beyond a 16-bit number
        {"-3", 0, {"ActivarBorrado(1)", "BorrarLinea(3)", "ActivarBorrado(0)"}, "", ""},
        {"-x", 0, {"ActivarBorrado(1)", "ActivarBorrado(0)"}, "No es un número de fila valido", ""},
        {"--", 1, {"ActivarBorrado(1)", "ActivarBorrado(1)", "BorrarFactura", "ActivarBorrado(0)"}, "", ""},
        {"-3", 2, {"ActivarBorrado(1)", "ActivarBorrado(0)"}, "La factura ya se registró y no se pueden hacer cambios", ""},
        {"--", 2, {"ActivarBorrado(1)", "ActivarBorrado(1)", "ActivarBorrado(0)"},
         "La factura ya se registró y no se pueden hacer cambios", ""},
        {"+", 0, {"NuevoDocumento"}, "", ""},
        {"abc'1", 0, {"AgregarProducto(ABC-1)"}, "", ""},  // upper case, apostrophe as minus
        {"x'; DROP", 0, {"AgregarProducto(X-; DROP)"}, "", ""},
    };
    for (const Caso& c : casos) {
        BarraComandos b;
        // A new bar and recorder per case, so neither text, mode nor events pass from one row to
        // the next.
        Eventos e(b);
        diálogos_->Limpiar();
        b.setIdEstado_Factura(c.estado);
        Teclear(b, QString::fromUtf8(c.tecleado));
        Tecla(b, Qt::Key_Return);
        EXPECT_EQ(e.lista, c.eventos) << c.tecleado;
        EXPECT_EQ(b.Txt()->text(), QString::fromUtf8(c.quedaEnCaja)) << c.tecleado;
        if (*c.mensaje) {
            // ASSERT and not EXPECT, because the next lines read element 0 and an empty list would
            // be read out of range.
            ASSERT_EQ(diálogos_->mensajes.size(), 1u) << c.tecleado;
            EXPECT_EQ(diálogos_->mensajes[0].texto, QString::fromUtf8(c.mensaje));
            // The mask keeps only part of the style, so other bits combined with Crítico do not
            // make the comparison fail.
            EXPECT_EQ(diálogos_->mensajes[0].estilo & 0x70, plataforma::Crítico);
        } else {
            EXPECT_TRUE(diálogos_->mensajes.empty()) << c.tecleado;
        }
    }
    // Enter on an empty box raises nothing.
    BarraComandos b;
    Eventos e(b);
    Tecla(b, Qt::Key_Return);
    EXPECT_TRUE(e.lista.isEmpty());
}

// The second Esc in a row resets and the count starts again from zero: three presses give one
// reset, four give two. A letter or another function key between two presses breaks the row, so
// Esc, F9, Esc gives none.
TEST_F(BarraComandosTeclas, EscDosVecesSeguidasReiniciaUnaVez) {
    struct Caso {
        std::function<void(BarraComandos&)> teclas;
        int reinicios;
    } casos[] = {
        {[](BarraComandos& b) { Tecla(b, Qt::Key_Escape); Tecla(b, Qt::Key_Escape); }, 1},
        {[](BarraComandos& b) { Teclear(b, "ab"); Tecla(b, Qt::Key_Escape); Tecla(b, Qt::Key_Escape); }, 1},
        {[](BarraComandos& b) { Tecla(b, Qt::Key_Escape); Teclear(b, "a"); Tecla(b, Qt::Key_Escape); }, 0},
        {[](BarraComandos& b) { for (int i = 0; i < 3; ++i) Tecla(b, Qt::Key_Escape); }, 1},
        {[](BarraComandos& b) { for (int i = 0; i < 4; ++i) Tecla(b, Qt::Key_Escape); }, 2},
        {[](BarraComandos& b) { Tecla(b, Qt::Key_Escape); Tecla(b, Qt::Key_F9); Tecla(b, Qt::Key_Escape); }, 0},
    };
    int n = 0;
    for (const Caso& c : casos) {
        BarraComandos b;
        Eventos e(b);
        c.teclas(b);
        EXPECT_EQ(e.lista.count("Reiniciar"), c.reinicios) << "caso " << n++;
    }
}

TEST_F(BarraComandosTeclas, TeclasDeFuncionModosYFlechas) {
    BarraComandos b;
    Eventos e(b);
    // The modes of F2 to F5, each emptying the box.
    const std::pair<Qt::Key, const char*> modos[] = {{Qt::Key_F2, "Nombre del producto"},
                                                      {Qt::Key_F3, "Nombre Genérico"},
                                                      {Qt::Key_F4, "Modificar Productos - Código"},
                                                      {Qt::Key_F5, "Modificar Productos - Nombre"}};
    // F2 to F5 must give modes 1 to 4 in that order, so the order of the rows in modos is part of
    // the check.
    short esperado = 1;
    for (const auto& [tecla, caption] : modos) {
        // Puts something in the box first; otherwise the check that the mode key empties it would
        // pass without proving anything.
        b.Texto(QStringLiteral("X"), 1);
        Tecla(b, tecla);
        EXPECT_EQ(b.ModoBusqueda(), esperado++);
        EXPECT_EQ(b.LblBuscar()->text(), QString::fromUtf8(caption));
        EXPECT_TRUE(b.Txt()->text().isEmpty());
    }
    // A single Esc is enough to leave a search mode and go back to mode 0, the product code; the
    // reset needs two.
    Tecla(b, Qt::Key_Escape);
    EXPECT_EQ(b.ModoBusqueda(), 0);
    EXPECT_EQ(b.LblBuscar()->text(), QStringLiteral("Código producto"));
    e.lista.clear();
    // Pressed in one run and compared as one list, which also shows that none of these keys raises
    // a second event.
    for (Qt::Key k : {Qt::Key_F8, Qt::Key_F9, Qt::Key_F10, Qt::Key_F11, Qt::Key_F12}) Tecla(b, k);
    EXPECT_EQ(e.lista, QStringList({"FuncionLibre", "Impirmir", "GrabarDocumento", "CambiarCliente", "CambiarDelivery"}));
    // The switch is turned on first so that the 0 read after F7 can only come from the key.
    b.ActivarBúsquedaProgresiva(1, 2);
    Tecla(b, Qt::Key_F7);
    EXPECT_EQ(b.SwitchProgresivo(), 0);
    // Arrows: with no search, only on an empty box.
    e.lista.clear();
    // Up on the empty box raises SeleccionFlecha with 38. Down is pressed with "7" in the box and
    // must add nothing, so the list holds a single entry.
    Tecla(b, Qt::Key_Up);
    Teclear(b, "7");
    Tecla(b, Qt::Key_Down);
    EXPECT_EQ(e.lista, QStringList({"SeleccionFlecha(38)"}));
    // The button of the day's payments.
    e.lista.clear();
    emit b.CmdMovimiento()->Click();
    EXPECT_EQ(e.lista, QStringList({"ActivarMovimiento"}));
}

// F6: the day's invoices with the date and the user bound; an edited document refuses.
TEST_F(BarraComandosTeclas, F6MuestraLasFacturasDelDiaYSeOcultaAlVaciarLaCaja) {
    BarraComandos b;
    Eventos e(b);
    // The date is typed day first: "03/02/2026" is 3 February and must be bound as 2026-02-03.
    // Both numbers are valid months, so a swapped reading would give another date instead of an
    // error.
    b.FechaCierre(QStringLiteral("03/02/2026"));
    Tecla(b, Qt::Key_F6);
    EXPECT_EQ(e.lista, QStringList({"MostrarBusqueda(5)"}));
    EXPECT_EQ(b.ModoBusqueda(), 5);
    EXPECT_EQ(b.LblBuscar()->text(), QStringLiteral("Modificar factura"));
    EXPECT_TRUE(e.últimaSQL.contains(QStringLiteral("FROM FacturasConsulta WHERE FechaFactura = ? AND IdUsuario = ?")));
    ASSERT_EQ(e.últimosValores.size(), 2u);
    EXPECT_EQ(e.últimosValores[0].TextoInvariante(), QStringLiteral("2026-02-03"));
    // The user is the text "5" set in SetUp, bound after the date and in the order of the question
    // marks in the statement.
    EXPECT_EQ(e.últimosValores[1].Entero(), 5);
    // An arrow now moves in the results.
    e.lista.clear();
    // The results are now shown, so the same arrow raises FlechaArribaAbajo with the mode, 5, and
    // the key code, 40, in place of SeleccionFlecha.
    Tecla(b, Qt::Key_Down);
    EXPECT_EQ(e.lista, QStringList({"FlechaArribaAbajo(5,40)"}));

    // With text in the box the list is shown and hidden again at once.
    BarraComandos b2;
    Eventos e2(b2);
    b2.Texto(QStringLiteral("ABC"), 1);
    Tecla(b2, Qt::Key_F6);
    EXPECT_EQ(e2.lista, QStringList({"MostrarBusqueda(5)", "OcultarBusqueda"}));

    BarraComandos b3;
    Eventos e3(b3);
    // State 1 stands for an invoice being made: F6 must then change nothing and say why.
    b3.setIdEstado_Factura(1);
    Tecla(b3, Qt::Key_F6);
    EXPECT_TRUE(e3.lista.isEmpty());
    // The message list is shared by the three bars of this test, so a size of 1 also shows that
    // the first two raised no message.
    ASSERT_EQ(diálogos_->mensajes.size(), 1u);
    EXPECT_EQ(diálogos_->mensajes[0].texto, QStringLiteral("No se puede modificar una  factura mientras esta creando otra"));
    EXPECT_EQ(diálogos_->mensajes[0].título, QStringLiteral("Editar factura"));
}

// Checks the function that builds the statement, with no bar and no database. Modes 0 and 3 look
// in the code, 1 and 4 in the name, 2 in the generic name and 5 in the invoices. The text is
// wrapped in "%" and its own "%", "_" and backslash are escaped: "50%" becomes %50\%%, where only
// the first and last signs are wildcards. An apostrophe needs no escape because the pattern is
// bound.
TEST(BarraComandosConsultas, CadaModoLigaSuPatronEscapado) {
    struct Caso {
        short modo;
        const char* texto;
        const char* columna;
        const char* patrón;
    } casos[] = {
        {0, "ab", "WHERE CódigoProducto LIKE ? ESCAPE", "%ab%"},
        {3, "a_b", "WHERE CódigoProducto LIKE ? ESCAPE", "%a\\_b%"},
        {1, "50%", "WHERE NombreProducto LIKE ? ESCAPE", "%50\\%%"},
        {4, "o'r", "WHERE NombreProducto LIKE ? ESCAPE", "%o'r%"},
        {2, "x\\y", "WHERE NombreGenérico LIKE ? ESCAPE", "%x\\\\y%"},
        {5, "FA1", "FROM FacturasConsulta WHERE CódigoFactura LIKE ? ESCAPE", "%FA1%"},
    };
    for (const Caso& c : casos) {
        const vendora::ConsultaBusqueda q = vendora::ConsultaDeBusqueda(c.modo, QString::fromUtf8(c.texto), {}, "5");
        EXPECT_TRUE(q.SQL.contains(QString::fromUtf8(c.columna))) << q.SQL.toStdString();
        EXPECT_FALSE(q.SQL.contains(QString::fromUtf8(c.texto))) << "typed text in the statement";
        // A typed text binds just its pattern, also in mode 5, although a user is passed; the date
        // and the user are bound by the F6 list with no text.
        ASSERT_EQ(q.valores.size(), 1u);
        EXPECT_EQ(q.valores[0].Texto(), QString::fromUtf8(c.patrón));
    }
    // A mode outside the known ones falls back to the whole scratch table with no filter.
    EXPECT_EQ(vendora::ConsultaDeBusqueda(9, "x", {}, "5").SQL, QStringLiteral("SELECT * FROM ProductosBusquedaAvanzada"));
}

// --- On both engines ---

std::shared_ptr<Conexión> Base(pruebas::MotorPrueba motor) {
    // One database per engine is built on first use and kept until the process ends, so that the
    // schema is not created again for every test. The rows stay too, which is why SetUp has to
    // empty the tables. The lookup is by key, so an empty pointer would also be remembered and not
    // tried again.
    static std::map<pruebas::MotorPrueba, std::shared_ptr<Conexión>> bases;
    auto it = bases.find(motor);
    if (it != bases.end()) return it->second;
    return bases[motor] = pruebas::BaseConEsquema(motor);
}

// Products on the sale list: 1 "POLLO ASADO" (prepared), 2 "POLLO 50% DESC",
// 3 "BEBIDA" (generic "GASEOSA", also sold as a six-pack, presentation 7);
// product 4 "POLVO" is not on the sale list. Invoices 11 and 12 of user 5 on
// 13/12/2026 (11 with two lines), 13 of user 6.
class Busqueda : public ::testing::TestWithParam<pruebas::MotorPrueba> {
protected:
    void SetUp() override {
        c_ = Base(GetParam());
        // Must come before the first statement, since c_ cannot be used when the engine is not
        // there.
        SALTAR_SIN_MOTOR(c_);
        // The connection is shared by all the tests of its engine, and one of them renames product
        // 1; emptying and filling the tables again gives each test the same rows.
        for (const char* t : {"Productos", "ProductosEmpaques", "ProductosListaPrecio", "FacturasDetalles", "Facturas"})
            c_->Ejecutar(QStringLiteral("DELETE FROM ") + QString::fromUtf8(t));
        const QString producto = QStringLiteral(
            "INSERT INTO Productos (IdProducto, CódigoProducto, NombreProducto, NombreGenérico, PrecioVenta, "
            "SwPreparacion, ListaVentas, IdEmpaque) VALUES (?, ?, ?, ?, ?, ?, ?, 70)");
        c_->Ejecutar(producto, {1, "P-001", "POLLO ASADO", "", 25000, 1, 1});
        c_->Ejecutar(producto, {2, "P-002", "POLLO 50% DESC", "", 10000, 0, 1});
        c_->Ejecutar(producto, {3, "B-100", "BEBIDA", "GASEOSA", 3000, 0, 1});
        // The name begins like the two chickens, so a search for "po" would find it if ListaVentas
        // were ignored.
        c_->Ejecutar(producto, {4, "X-9", "POLVO", "", 100, 0, 0});
        c_->Ejecutar(QStringLiteral("INSERT INTO ProductosEmpaques (Id, NombreEmpaque, UnidadesxEmpaque) VALUES "
                                    "(70, 'Unidad', 1), (2, 'Six', 6)"));
        // This row gives product 3 a second line in the results, BEBIDA/7, beside BEBIDA/0 for the
        // product itself.
        c_->Ejecutar(QStringLiteral("INSERT INTO ProductosListaPrecio (Id, IdProducto, IdEmpaque, PrecioVenta) "
                                    "VALUES (7, 3, 2, 16000)"));
        const QString factura = QStringLiteral(
            "INSERT INTO Facturas (IdFactura, CódigoFactura, IdUsuario, FechaFactura, AplicarIva) VALUES (?, ?, ?, ?, 1)");
        c_->Ejecutar(factura, {11, "FA11", 5, QDate(2026, 12, 13)});
        c_->Ejecutar(factura, {12, "FA12", 5, QDate(2026, 12, 13)});
        // Same day but another user: it must stay out of user 5's list and proves that the filter
        // is not by date alone.
        c_->Ejecutar(factura, {13, "FA13", 6, QDate(2026, 12, 13)});
        const QString línea = QStringLiteral(
            "INSERT INTO FacturasDetalles (IdFactura, IdProducto, Cantidad, PrecioUnidad, IvaPorcentaje) "
            "VALUES (?, ?, ?, ?, ?)");
        c_->Ejecutar(línea, {11, 1, 2, 25000, *plataforma::Decimal::Leer("0.19")});
        c_->Ejecutar(línea, {11, 3, 1, 3000, 0});
        c_->Ejecutar(línea, {12, 2, 1, 10000, 0});
        // The bar and the results list are given no connection by the tests; they work on the
        // shared one. It has to be c_, because the scratch table read by Rasguño can be seen only
        // from the connection that filled it.
        comun::FijarConexiónCompartida(c_);
        comun::VariablesVendora().IdUsuario = QStringLiteral("5");
        // Saved settings live outside the database and can hide columns or turn on the progressive
        // search, so they are removed before and after each test.
        plataforma::BorrarAjuste(NombreAplicaciónVendora, QStringLiteral("Variables"));
    }
    void TearDown() override {
        comun::FijarConexiónCompartida(nullptr);
        comun::VariablesVendora() = {};
        plataforma::BorrarAjuste(NombreAplicaciónVendora, QStringLiteral("Variables"));
    }
    // Returns the first field of each row as text, in the order the statement gives them.
    QStringList Columna(const QString& sql, const plataforma::Valores& v = {}) {
        QStringList r;
        for (plataforma::Registros f = c_->Consultar(sql, v); !f.Fin(); f.MoverSiguiente()) r << f.Campo(0).Texto();
        return r;
    }
    // What the scratch table holds now, one "name/presentation" per row, as "BEBIDA/7". It is
    // sorted so that the order of filling does not matter.
    QStringList Rasguño() {
        return Columna(QStringLiteral("SELECT NombreProducto || '/' || IdPresentacion FROM ProductosBusquedaAvanzada "
                                      "ORDER BY NombreProducto, IdPresentacion"));
    }
    std::shared_ptr<Conexión> c_;
    plataforma::DiálogosDePrueba diálogos_;
};

TEST_P(Busqueda, LaBusquedaProgresivaLlenaLaTablaUnaVezYFiltraConValoresLigados) {
    BarraComandos b;
    Eventos e(b);
    // The switch is off and the minimum is two characters. Modes 1 and 2 search without the
    // switch; only mode 3 depends on it.
    b.ActivarBúsquedaProgresiva(0, 2);
    // Mode 0 never searches while typing.
    Teclear(b, "pol");
    EXPECT_TRUE(e.lista.isEmpty());
    Tecla(b, Qt::Key_F2);  // empties the box; name mode
    e.lista.clear();
    Teclear(b, "p");
    EXPECT_TRUE(e.lista.isEmpty()) << "below the minimum";
    Teclear(b, "o");
    EXPECT_EQ(e.lista, QStringList({"MostrarBusqueda(1)"}));
    // The table holds just the matches of "po", the text that filled it: BEBIDA is absent, and
    // POLVO is left out for not being on the sale list.
    EXPECT_EQ(Rasguño(), QStringList({"POLLO 50% DESC/0", "POLLO ASADO/0"}));
    // Runs the bar's own statement with its own values, changed only to read the name. replace
    // edits últimaSQL in place, which does no harm because the next search overwrites it.
    EXPECT_EQ(Columna(e.últimaSQL.replace("SELECT *", "SELECT NombreProducto"),
                      e.últimosValores),
              QStringList({"POLLO 50% DESC", "POLLO ASADO"}));
    // Later letters filter what the table holds; it is not filled again.
    c_->Ejecutar(QStringLiteral("UPDATE Productos SET NombreProducto = 'POLLO NUEVO' WHERE IdProducto = 1"));
    Teclear(b, "llo 5");
    // One search for "po" and one for each of the five characters just typed, the space included.
    EXPECT_EQ(e.lista.count("MostrarBusqueda(1)"), 6);
    EXPECT_EQ(Rasguño(), QStringList({"POLLO 50% DESC/0", "POLLO ASADO/0"}));
    // "%" is a plain character of the name.
    Teclear(b, "0%");
    EXPECT_EQ(Columna(e.últimaSQL.replace("SELECT *", "SELECT NombreProducto"), e.últimosValores),
              QStringList({"POLLO 50% DESC"}));
    // Shorter than the minimum hides the list; Enter with the list shown asks for the code.
    for (int i = 0; i < 8; ++i) Tecla(b, Qt::Key_Backspace);
    EXPECT_EQ(e.lista.back(), QStringLiteral("OcultarBusqueda"));
    EXPECT_FALSE(b.BusquedaMostrada());
    Tecla(b, Qt::Key_Backspace);
    e.lista.clear();
    Teclear(b, "-o");  // no search on a text that begins with "-"
    EXPECT_EQ(e.lista, QStringList({"ActivarBorrado(1)"}));
    b.BorrarContenido();
    Tecla(b, Qt::Key_F2);
    e.lista.clear();
    Teclear(b, "p'o");  // the apostrophe is typed as "-"
    EXPECT_EQ(b.Txt()->text(), QStringLiteral("P-O"));
    // The box goes through "P", "P-" and "P-O"; the first is below the minimum, so two searches
    // are raised.
    EXPECT_EQ(e.lista, QStringList({"MostrarBusqueda(1)", "MostrarBusqueda(1)"}));
    e.lista.clear();
    Tecla(b, Qt::Key_Return);
    // The code is asked for before the list is hidden, and the argument is the current mode.
    EXPECT_EQ(e.lista, QStringList({"PedirCodigo(1)", "OcultarBusqueda"}));
}

TEST_P(Busqueda, ElModoTresBuscaSoloConElInterruptorYLaTablaEsDeLaConexion) {
    BarraComandos b;
    Eventos e(b);
    // With the switch off, mode 3 raises nothing while typing even with a minimum of one; Enter
    // hands over the text in upper case together with the mode.
    b.ActivarBúsquedaProgresiva(0, 1);
    Tecla(b, Qt::Key_F4);
    Teclear(b, "b");
    EXPECT_TRUE(e.lista.isEmpty());
    Tecla(b, Qt::Key_Return);
    EXPECT_EQ(e.lista, QStringList({"BuscarProductoFactura(B,3)"}));
    b.ActivarBúsquedaProgresiva(1, 1);
    // Pressed again to empty the box, which may still hold the earlier "B"; the next letter then
    // starts a new search.
    Tecla(b, Qt::Key_F4);
    e.lista.clear();
    Teclear(b, "b");
    EXPECT_EQ(e.lista, QStringList({"MostrarBusqueda(3)"}));
    EXPECT_EQ(Rasguño(), QStringList({"BEBIDA/0", "BEBIDA/7"}));
    // Another workstation's connection has a scratch table of its own.
    std::shared_ptr<Conexión> otra =
        GetParam() == pruebas::MotorPrueba::SQLite
            ? plataforma::AbrirSQLite(c_->NombreBaseDatos(), false)
            : plataforma::AbrirConexión(pruebas::DatosPostgreSQL(c_->NombreBaseDatos()));
    // The same database opened a second time does not know the table at all, so the query fails
    // instead of returning a count of zero.
    EXPECT_THROW(otra->Consultar(QStringLiteral("SELECT count(*) FROM ProductosBusquedaAvanzada")),
                 plataforma::ErrorBaseDatos);
}

TEST_P(Busqueda, LosResultadosInformanLaFilaElegidaPorElModo) {
    BarraComandos b;
    Busquedas r;
    r.resize(900, 450);
    struct Elegido {
        QStringList productos, facturas;
        int cancelar = 0;
    } elegido;
    QObject::connect(&r, &Busquedas::AgregarRegistro, [&](const QString& c, const QString& id, unsigned char p, const QString& pr) {
        // Written as code|product id|prepared|presentation: "P-001|1|1|0" is product 1, which is
        // prepared, in its base presentation.
        elegido.productos << QStringLiteral("%1|%2|%3|%4").arg(c, id).arg(p).arg(pr);
    });
    QObject::connect(&r, &Busquedas::ModificarFactura, [&](const QString& id) { elegido.facturas << id; });
    QObject::connect(&r, &Busquedas::CancelarBusqueda, [&] { ++elegido.cancelar; });
    // Joins the two controls as a sale screen would. The slot runs inside the key event, so the
    // rows are already in the list when Teclear returns.
    QObject::connect(&b, &BarraComandos::MostrarBusqueda,
                     [&](unsigned char t, const QString& sql, const plataforma::Valores& v) { r.LlenarBúsqueda(t, sql, v); });
    b.ActivarBúsquedaProgresiva(1, 2);
    Tecla(b, Qt::Key_F3);
    Teclear(b, "gas");  // generic name
    // Product 3 is found by its generic name GASEOSA and counts twice, once as itself and once as
    // the six-pack.
    ASSERT_EQ(r.Ms(0)->CantidadRegistros(), 2);
    EXPECT_TRUE(r.PtrDetalle()->isHidden());
    QTest::keyClick(r.Ms(0)->MS(), Qt::Key_Return);
    EXPECT_EQ(elegido.productos, QStringList({"B-100|3|0|0"}));
    EXPECT_EQ(r.DevolverCódigo(), QStringLiteral("B-100"));
    // Mode 3 looks up codes and answers the product id.
    Tecla(b, Qt::Key_F4);
    Teclear(b, "p-");
    ASSERT_EQ(r.Ms(0)->CantidadRegistros(), 2);
    // Rows count from 0, so this is the second one: POLLO ASADO comes after POLLO 50% DESC.
    r.Ms(0)->MS()->FijarCelda(1, 0);
    QTest::keyClick(r.Ms(0)->MS(), Qt::Key_Enter);
    EXPECT_EQ(elegido.productos.last(), QStringLiteral("P-001|1|1|0"));
    EXPECT_EQ(r.DevolverCódigo(), QStringLiteral("1"));
    // An empty list answers "0" and picks nothing.
    Teclear(b, "zz");
    EXPECT_EQ(r.Ms(0)->CantidadRegistros(), 0);
    EXPECT_EQ(r.DevolverCódigo(), QStringLiteral("0"));
    const int antes = elegido.productos.size();
    r.Elegir();
    EXPECT_EQ(elegido.productos.size(), antes);
    // F6: the user's invoices of the day, newest first, with the lines of the chosen one.
    Tecla(b, Qt::Key_Escape);
    b.FechaCierre(QStringLiteral("13/12/2026"));
    Tecla(b, Qt::Key_F6);
    // Invoices 12 and 11; the invoice of user 6 is left out. Products are listed in grid 0 and
    // invoices in grid 1, and only one of them is visible.
    ASSERT_EQ(r.Ms(1)->CantidadRegistros(), 2);
    EXPECT_FALSE(r.PtrDetalle()->isHidden());
    EXPECT_TRUE(r.Ms(0)->isHidden());
    EXPECT_EQ(r.MsDetalle()->CantidadRegistros(), 1);  // invoice 12 first
    // Moving to another invoice is enough to load its lines, with no Enter.
    r.Ms(1)->MS()->FijarCelda(1, 0);
    EXPECT_EQ(r.MsDetalle()->CantidadRegistros(), 2);  // invoice 11: 2 × 25000 × 1.19 + 3000
    EXPECT_EQ(r.MsDetalle()->TotalizarColumna(2), plataforma::Decimal(62500));
    QTest::keyClick(r.Ms(1)->MS(), Qt::Key_Return);
    EXPECT_EQ(elegido.facturas, QStringList({"11"}));
    EXPECT_EQ(r.DevolverCódigo(), QStringLiteral("11"));
    QTest::keyClick(r.Ms(1)->MS(), Qt::Key_Escape);
    EXPECT_EQ(elegido.cancelar, 1);
}

INSTANCIAR_EN_AMBOS_MOTORES(Controles, Busqueda);

TEST(BusquedasAjustes, ColumnasOcultasYCasillaProgresiva) {
    plataforma::DiálogosDePrueba diálogos;
    const QString v = QStringLiteral("Variables");
    // Saved before the list is created, because it reads its settings when it is built:
    // CodigoProducto hides column 1 and Saldo column 3, while column 2 stays visible.
    plataforma::GuardarAjuste(NombreAplicaciónVendora, v, QStringLiteral("CodigoProducto"), QStringLiteral("1"));
    plataforma::GuardarAjuste(NombreAplicaciónVendora, v, QStringLiteral("Saldo"), QStringLiteral("1"));
    {
        Busquedas r;
        auto* ms = r.Ms(0)->MS();
        EXPECT_EQ(ms->columnWidth(1), 0);
        EXPECT_GT(ms->columnWidth(2), 0);
        EXPECT_EQ(ms->columnWidth(3), 0);
        // Despite its name the call also shows a column: with a width above zero, column 1 can be
        // seen again.
        r.OcultarColumna(1, 1800);
        EXPECT_GT(ms->columnWidth(1), 0);
        // Nothing is saved yet for the progressive search, so the box starts unticked and the
        // click below can only turn it on.
        EXPECT_EQ(r.Chk()->Value(), 0);
        QList<unsigned char> activados;
        QObject::connect(&r, &Busquedas::ActivarBusqueda, [&](unsigned char s) { activados << s; });
        QTest::mouseClick(r.Chk(), Qt::LeftButton, {}, QPoint(5, 5));
        EXPECT_EQ(activados, QList<unsigned char>({1}));
        EXPECT_EQ(plataforma::LeerAjuste(NombreAplicaciónVendora, v, QStringLiteral("ActivarBúsquedaProgresiva"), ""),
                  QStringLiteral("1"));
    }
    // A second list, built after the first is destroyed, must find the tick in the saved setting,
    // as after a restart of the program.
    Busquedas r2;
    EXPECT_EQ(r2.Chk()->Value(), 1);
    // The settings outlive the test, so they are removed to keep hidden columns and the tick from
    // reaching others.
    plataforma::BorrarAjuste(NombreAplicaciónVendora, v);
}

}  // namespace
