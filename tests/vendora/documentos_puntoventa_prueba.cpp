// The counter's sale documents on both engines: accounts created unnumbered and
// numbered at payment under the right resolution, cash receipts numbered per
// company, the cashier's cash day, product lines typed at the counter with their
// serials and recipes, quotes, balances and header totals.
#include "basedatos/documentos/asientos.h"
#include "vendora/documentos/bdatos_funciones.h"
#include "vendora/documentos/cuenta_bloqueada.h"
#include "vendora/documentos/documentos_encabezados.h"
#include "vendora/documentos/documentos_puntoventa.h"
#include "vendora/documentos/productos_documento.h"

#include "baseria/abridores/registro_abridores.h"
#include "baseria/formularios/modal.h"
#include "comun/conexion_compartida.h"
#include "comun/variables.h"
#include "plataforma/dialogos.h"
#include "soporte/bases_prueba.h"

#include <QDate>
#include <functional>
#include <map>

namespace {

using plataforma::Conexión;
using plataforma::Decimal;
using plataforma::Valor;
using plataforma::Valores;

// Takes the parsed value without testing it, so the text must be a valid number with a decimal
// point, such as "0.25". It is meant for literals written in this file, not for text read from
// elsewhere.
Decimal Dec(const char* t) { return *Decimal::Leer(QString::fromLatin1(t)); }

// Keeps one database per engine for the whole run, built the first time a case asks for it. The
// lookup goes by key, so whatever BaseConEsquema returned is kept, null included, and is not asked
// for again. Because the database is shared, SetUp has to empty the tables the cases use.
std::shared_ptr<Conexión> Base(pruebas::MotorPrueba motor) {
    static std::map<pruebas::MotorPrueba, std::shared_ptr<Conexión>> bases;
    auto it = bases.find(motor);
    if (it != bases.end()) return it->second;
    return bases[motor] = pruebas::BaseConEsquema(motor);
}

// Companies 7 and 12, cashier 5 of company 7 with cash account 3 and cash day 1
// open; products: 101 (32000, recipe of 0.25 × 901 and 2 × 902), 202 (price 0,
// package 0), 303 (4500, package 2 of 6 units); serial "SN-1" of product 303.
class DocumentosPuntoVenta : public ::testing::TestWithParam<pruebas::MotorPrueba> {
protected:
    // Runs before each case and is also called by hand inside the loops of several cases, once per
    // row. It therefore has to work on a database already in use and put back the rows, the queued
    // dialog answers and the session, not just fill an empty one.
    void SetUp() override {
        c_ = Base(GetParam());
        // Has to stay ahead of the first use of c_, since it ends the case when the engine is not
        // there.
        SALTAR_SIN_MOTOR(c_);
        // The rows of the previous case are still in the database. A case that writes to a table
        // not named here must clear it itself or add it to this list.
        for (const char* t : {"FacturasDetalles", "Facturas", "Productos", "ProductoDetalle", "ProductosOtrasSalidas",
                              "ProductosSeriales", "ProductosEmpaques", "ProductosListaPrecio", "CierreDiarioCaja",
                              "RecibosCaja", "Reciboscajadetalle", "ConsecutivosDocumentos", "NumeraciónDocumentos",
                              "FacturasResoluciones", "Usuarios", "EmpresasContables", "Cotizaciones",
                              "CotizacionesDetalles", "NotasDebito", "NotasDebitoDetalles", "MovimientoCuentasSaldos"})
            c_->Ejecutar(QStringLiteral("DELETE FROM ") + QString::fromUtf8(t));
        c_->Ejecutar(QStringLiteral("INSERT INTO EmpresasContables (IdEmpresa, Nombre, FacturarIVA, CifrasDocumentos) "
                                    "VALUES (7, 'Siete', 1, 4), (12, 'Doce', 0, 4)"));
        c_->Ejecutar(QStringLiteral("INSERT INTO Usuarios (IdUsuario, Login, IdEmpresa, IdCuenta) VALUES (5, 'caja', 7, 3)"));
        // The values go in as id, code, price, cost, tax rate, recipe flag and package. Ids and
        // codes differ on purpose to the reader's eye: the cases type the code and check the id,
        // so "101" is product 10, "901" is 20, "902" is 21, "202" is 30 and "303" is 40.
        const QString producto = QStringLiteral(
            "INSERT INTO Productos (IdProducto, CódigoProducto, PrecioVenta, PrecioCosto, IvaPorcentaje, SWFormulaSalida, "
            "IdEmpaque, PorcentajeComisión) VALUES (?, ?, ?, ?, ?, ?, ?, 0)");
        c_->Ejecutar(producto, {10, "101", Dec("32000"), Dec("14000"), Dec("0.08"), 1, 70});
        c_->Ejecutar(producto, {20, "901", Dec("0"), Dec("20000"), Dec("0"), 0, 70});
        c_->Ejecutar(producto, {21, "902", Dec("0"), Dec("500"), Dec("0"), 0, 70});
        // The price of 0 is what makes the counter ask for one; the cases with code "202" depend
        // on it.
        c_->Ejecutar(producto, {30, "202", Dec("0"), Dec("100"), Dec("0.19"), 0, 0});
        // The cost of 1000 is per unit while the package holds 6, which lets a case tell a unit
        // cost from a package cost.
        c_->Ejecutar(producto, {40, "303", Dec("4500"), Dec("1000"), Dec("0.19"), 0, 2});
        c_->Ejecutar(QStringLiteral("INSERT INTO ProductosEmpaques (Id, NombreEmpaque, UnidadesxEmpaque) VALUES "
                                    "(70, 'Unidad', 1), (2, 'Six', 6)"));
        c_->Ejecutar(QStringLiteral("INSERT INTO ProductoDetalle (IdProductoDetalle, IdProducto, Cantidad) VALUES "
                                    "(10, 20, ?), (10, 21, 2)"),
                     {Dec("0.25")});
        c_->Ejecutar(QStringLiteral("INSERT INTO ProductosSeriales (IdProducto, Serial, SwInventario) VALUES (40, 'SN-1', 1)"));
        // IdEstado 0 is an open day; the case that opens a cash day has to delete this one first.
        c_->Ejecutar(QStringLiteral("INSERT INTO CierreDiarioCaja (IdCierre, IdUsuario, IdEstado) VALUES (1, 5, 0)"));
        comun::FijarConexiónCompartida(c_);
        // An answer queued for one row and never asked for would otherwise be given to the first
        // question of the next row.
        diálogos_->respuestas.clear();
        diálogos_->entradas.clear();
        diálogos_->Limpiar();
        // This is a reference, so the reset and the assignments below change the session that the
        // functions under test read.
        comun::VariablesSesión& v = comun::VariablesVendora();
        v = {};
        v.IdUsuario = QStringLiteral("5");
        v.IdEmpresa = 7;
        v.IdCuenta = QStringLiteral("3");
        v.FacturarIVA = QStringLiteral("1");
        v.CifrasDocumentos = QStringLiteral("4");
    }
    // The shared connection is dropped and the session blanked so that a later suite cannot lean
    // on this one's; the database itself stays alive in Base.
    void TearDown() override {
        comun::FijarConexiónCompartida(nullptr);
        comun::VariablesVendora() = {};
    }

    // Account 77, open: the lines typed at the counter go to it.
    void Cuenta77() {
        // The code '*' is an account not yet numbered, SwRegistrar 0 one not yet paid, and
        // IdEstado 1 one not voided. The case about the other workstation changes these last two
        // to have the account refused.
        c_->Ejecutar(QStringLiteral("INSERT INTO Facturas (IdFactura, IdEmpresa, CódigoFactura, IdUsuario, SwRegistrar, "
                                    "IdEstado) VALUES (77, 7, '*', 5, 0, 1)"));
    }
    // Gives the first field of the first row, or an empty Valor when there is no row, so a missing
    // row shows up as a failed comparison.
    Valor Uno(const QString& sql, const Valores& v = {}) {
        plataforma::Registros r = c_->Consultar(sql, v);
        return r.Fin() ? Valor() : r.Campo(0);
    }
    // The table name is pasted into the statement, as a table cannot be a bound parameter, so pass
    // only fixed names.
    long long Contar(const QString& tabla) {
        return Uno(QStringLiteral("SELECT count(*) FROM ") + tabla).Entero();
    }
    // Gives the first row as text, or an empty list when there is none, which then differs from
    // any expected row. TextoInvariante writes decimals with a point, so the same expected text,
    // such as "1500.5", serves both engines.
    QStringList Fila(const QString& sql, const Valores& v = {}) {
        plataforma::Registros r = c_->Consultar(sql, v);
        QStringList campos;
        if (r.Fin()) return campos;
        for (int i = 0; i < r.CantidadCampos(); ++i) campos << r.Campo(i).TextoInvariante();
        return campos;
    }
    // Fixes the arguments the cases do not vary. Day 13 cannot be a month, so a date read with day
    // and month swapped would not go unnoticed.
    QString Cuenta(const QString& empresa, const QString& cliente = QStringLiteral("0"),
                   const QString& mesa = QStringLiteral("0"), unsigned char numerar = 1, int resolución = 0) {
        return NuevaFacturaPuntoVenta(empresa, cliente, QStringLiteral("13/12/2026"), mesa, QStringLiteral("5"),
                                      QStringLiteral("0"), QStringLiteral("1"), numerar, resolución);
    }

    std::shared_ptr<Conexión> c_;
    plataforma::DiálogosDePrueba diálogos_;
};

// An account is born "*" with the resolution it will take; the payment numbers it.
TEST_P(DocumentosPuntoVenta, LaCuentaNaceSinNumeroYSeNumeraAlPagarBajoSuResolucion) {
    // Each resolution inserted with this is active and for invoices; the rows choose the id,
    // company, contact, personal flag, first number, prefix and whether the prefix is used.
    const QString resolución = QStringLiteral(
        "INSERT INTO FacturasResoluciones (Id, IdEmpresa, IdContacto, SwPersonal, SwActiva, SwFactura, CodigoInicio, "
        "Prefijo, SwPrefijo) VALUES (?, ?, ?, ?, 1, 1, ?, ?, ?)");
    // With `numerar` 1 the resolution is looked up, and with 0 the one in `argumento` is taken.
    // `preparar` is a function because its inserts must run after SetUp has emptied the tables,
    // not when this array is built.
    struct Caso {
        const char* nombre;
        std::function<void()> preparar;
        const char* empresa;
        unsigned char numerar;
        int argumento;
        long long resoluciónGuardada;
        const char* código;
        const char* numeración;
    } casos[] = {
        {"sin resolución", [] {}, "7", 1, 0, 0, "1", "FA0700000001"},
        {"la personal gana a la de la empresa",
         [&] {
             // Both resolutions would serve company 7, but the one for contact 5, the user in
             // session, must win. It starts at 500 and uses its prefix, so the code is "PV500";
             // the numbering is FA, the company in two digits and the number in eight:
             // "FA0700000500".
             c_->Ejecutar(resolución, {3, 7, 5, 1, 500, "PV", 1});
             c_->Ejecutar(resolución, {4, 7, 0, 0, 100, "EM", 1});
         },
         "7", 1, 0, 3, "PV500", "FA0700000500"},
        {"primera de la empresa, sin prefijo", [&] { c_->Ejecutar(resolución, {4, 7, 0, 0, 100, "EM", 0}); }, "7", 1, 0,
         4, "100", "FA0700000100"},
        {"después de la 123",
         [&] {
             // The resolution starts at 1, but an invoice numbered 123 under it already exists, so
             // the count goes on from there and gives 124.
             c_->Ejecutar(resolución, {6, 12, 0, 0, 1, "", 0});
             c_->Ejecutar(QStringLiteral("INSERT INTO Facturas (Numeración, CódigoFactura, IdEmpresa, IdResolucion, "
                                         "SwRegistrar) VALUES ('FA1200000123', '123', 12, 6, 1)"));
         },
         "12", 1, 0, 6, "124", "FA1200000124"},
        {"interruptor 0: la del llamador", [&] { c_->Ejecutar(resolución, {9, 7, 0, 0, 40, "X", 0}); }, "7", 0, 9, 9,
         "40", "FA0700000040"},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        // Without this the resolutions and invoices of one row would decide the numbers of the
        // next.
        SetUp();
        // The payment posts: the companies of the cases have their accounts.
        for (long long empresa : {7LL, 12LL}) basedatos::CargarCuentasPredeterminadas(*c_, empresa);
        caso.preparar();
        const QString id = Cuenta(QString::fromLatin1(caso.empresa), QStringLiteral("0"), QStringLiteral("0"),
                                  caso.numerar, caso.argumento);
        // "0" is the answer when no account was created, and everything below needs a real id.
        ASSERT_NE(id, "0") << diálogos_->mensajes.size();
        EXPECT_EQ(Fila(QStringLiteral("SELECT Numeración, CódigoFactura, IdResolucion, IdVendedor, DirecciónCliente "
                                      "FROM Facturas WHERE IdFactura = ?"),
                       {id}),
                  (QStringList{"*", "*", QString::number(caso.resoluciónGuardada), "5", ""}));
        // One untaxed line of 1,000: what the payment settles.
        c_->Ejecutar(QStringLiteral("INSERT INTO FacturasDetalles (IdFactura, IdProducto, Cantidad, IdEmpaque, PrecioUnidad) "
                                    "VALUES (?, 1, 1, 70, 1000)"),
                     {id});
        // The amount matches the single line, so the account is settled in full. The first
        // argument is 7 in all the rows, while the row of company 12 still expects "FA1200000124":
        // the number has to follow the account's own company.
        const QString recibo = PuntoVenta_Pago(7, id, QStringLiteral("1000"), QStringLiteral("1000"), 3, 1, QStringLiteral("0"));
        EXPECT_GT(recibo.toLongLong(), 0);
        EXPECT_EQ(Fila(QStringLiteral("SELECT CódigoFactura, Numeración FROM Facturas WHERE IdFactura = ?"), {id}),
                  (QStringList{QString::fromLatin1(caso.código), QString::fromLatin1(caso.numeración)}));
    }
}

TEST_P(DocumentosPuntoVenta, UnaMesaConservaSuCuentaYLosDatosMalosNoEscribenNada) {
    const QString id = Cuenta(QStringLiteral("7"), QStringLiteral("0"), QStringLiteral("4"));
    ASSERT_NE(id, "0");
    // Table 4 already has an open account, so asking again must return its id and add no row to
    // Facturas.
    EXPECT_EQ(Cuenta(QStringLiteral("7"), QStringLiteral("0"), QStringLiteral("4")), id);
    EXPECT_EQ(Contar(QStringLiteral("Facturas")), 1);
    // The first value would end a quoted string and empty the table if it were pasted into the
    // SQL; the count at the end of the case would show that. Both must be refused because they are
    // not numbers.
    for (const char* cliente : {"2'; DELETE FROM Facturas; --", "abc"}) {
        EXPECT_EQ(Cuenta(QStringLiteral("7"), QString::fromUtf8(cliente)), "0");
        EXPECT_TRUE(diálogos_->Mostró(QStringLiteral("no es un número válido")));
    }
    // Only the date is impossible here (day 32, month 13), so the refusal can come from nothing
    // else.
    EXPECT_EQ(NuevaFacturaPuntoVenta(QStringLiteral("7"), QStringLiteral("0"), QStringLiteral("32/13/2026"),
                                     QStringLiteral("0"), QStringLiteral("5"), QStringLiteral("0"), QStringLiteral("1"), 0, 0),
              "0");
    EXPECT_EQ(Contar(QStringLiteral("Facturas")), 1);
}

TEST_P(DocumentosPuntoVenta, ElReciboSeNumeraPorEmpresaConSuSaldoYMovimiento) {
    c_->Ejecutar(QStringLiteral("INSERT INTO MovimientoCuentasSaldos (IdMovimiento, IdCuenta, SaldoActual) VALUES "
                                "(8, 3, ?), (15, 4, 10)"),
                 {Dec("1500.5")});
    // The answer is the account's balance and a movement number joined by "|". The balance is that
    // of account 3, but 15 is the highest movement over all accounts: it belongs to account 4,
    // while account 3's own is 8.
    EXPECT_EQ(DevolverSaldoCuentas(QStringLiteral("3")), "1500.5|15");
    // An account without movements has balance 0 and still gets the general last movement.
    EXPECT_EQ(DevolverSaldoCuentas(QStringLiteral("99")), "0|15");

    struct Caso {
        const char* nombre;
        const char* anterior;  // CódigoPago already stored, or none
        // The answer to the question about the first number; nullopt stands for a cancelled
        // question. Rows with an earlier receipt do not use it.
        std::optional<QString> respuesta;
        const char* cifras;
        const char* códigoPago;
        // The digits setting pads but does not cut: 12345 stays "12345" with 4 digits and becomes
        // "012345" with 6, while 250 with 4 becomes "0250".
        const char* códigoRecibo;
        bool aviso;
    } casos[] = {
        {"primero, respuesta abc", nullptr, QStringLiteral("abc"), "4", "RC0700000001", "0001", true},
        {"primero, cancelado", nullptr, std::nullopt, "4", "RC0700000001", "0001", true},
        {"primero, 250", nullptr, QStringLiteral("250"), "4", "RC0700000250", "0250", false},
        {"12345 con 4 cifras", "RC0700012344", {}, "4", "RC0700012345", "12345", false},
        {"12345 con 6 cifras", "RC0700012344", {}, "6", "RC0700012345", "012345", false},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        // Only the receipts and the counters are cleared, since each row needs its own starting
        // number. Calling SetUp here would also delete the account movements inserted above, and
        // with them the expected balance 1500.5 and movement 15.
        c_->Ejecutar(QStringLiteral("DELETE FROM RecibosCaja"));
        c_->Ejecutar(QStringLiteral("DELETE FROM ConsecutivosDocumentos"));
        c_->Ejecutar(QStringLiteral("DELETE FROM NumeraciónDocumentos"));
        diálogos_->Limpiar();
        // An earlier receipt settles the next number, so nothing is asked and no answer is queued;
        // one left in the queue would be taken by a later row.
        if (caso.anterior)
            c_->Ejecutar(QStringLiteral("INSERT INTO RecibosCaja (CódigoPago, IdEmpresa) VALUES (?, 7)"),
                         {QString::fromLatin1(caso.anterior)});
        else
            diálogos_->entradas.push_back(caso.respuesta);
        comun::VariablesVendora().CifrasDocumentos = QString::fromLatin1(caso.cifras);
        const QString id = NuevoReciboPuntoVenta(QStringLiteral("0"), 3, 7, QStringLiteral("13/12/2026"), QStringLiteral("1"));
        ASSERT_FALSE(id.isEmpty());
        // The query reads six fields but the first five are compared as text; the date is checked
        // by itself below, as a date, so its text form does not matter.
        EXPECT_EQ(Fila(QStringLiteral("SELECT CódigoPago, CódigoRecibo, Saldo, IdMovimiento, IdRecibe, FechaPago "
                                      "FROM RecibosCaja WHERE IdPago = ?"),
                       {id})
                      .mid(0, 5),
                  (QStringList{QString::fromLatin1(caso.códigoPago), QString::fromLatin1(caso.códigoRecibo), "1500.5", "15",
                               "5"}));
        EXPECT_EQ(Uno(QStringLiteral("SELECT FechaPago FROM RecibosCaja WHERE IdPago = ?"), {id}).Fecha(), QDate(2026, 12, 13));
        // The notice appears when the answer gives no usable number ("abc" or cancel) and the
        // count falls back to 1. The answer 250 is taken without it.
        EXPECT_EQ(diálogos_->Mostró(QStringLiteral("se comenzará con la factura # 1")), caso.aviso);
        // The first receipt of the company asks exactly once, and one that follows another does
        // not ask.
        EXPECT_EQ(diálogos_->preguntas.size(), caso.anterior ? 0u : 1u);
        // Only the number is taken: no money moved, no entry.
        EXPECT_EQ(Uno(QStringLiteral("SELECT count(*) FROM AsientosContables WHERE TipoDocumento = 3 AND IdRegistro = ?"),
                      {id})
                      .Entero(),
                  0);
    }
}

TEST_P(DocumentosPuntoVenta, ElDiaDeCajaSeAbreUnaVezYElPendienteSeConserva) {
    c_->Ejecutar(QStringLiteral("DELETE FROM CierreDiarioCaja"));
    int recordatorios = 0;
    // Receives the modal dialogs that open while it is alive and counts those of the point of
    // sale, which here are the reminders of a day left open.
    baseria::ConductorModal conductor([&](QDialog& d) {
        if (d.windowTitle().contains(QStringLiteral("Punto de venta"))) ++recordatorios;
    });
    QStringList bases;
    // Takes the place of the screen registered as "BaseCaja" and notes the first argument of each
    // opening, so the case can tell how often it was opened and for which cash day.
    baseria::AbridorTemporal base(QStringLiteral("BaseCaja"), [&](const QStringList& a) {
        bases << a.value(0);
        return QStringLiteral("0");
    });
    // The result is the day's date and its id joined by "|". The id is used from here on, which is
    // why the number of parts is asserted before anything else.
    const QString día = AbrirCierreDiario();
    const QStringList campos = día.split(u'|');
    ASSERT_EQ(campos.size(), 2) << día.toStdString();
    EXPECT_EQ(campos[0], QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    // The base screen is opened once, with the id of the day just created.
    EXPECT_EQ(bases, QStringList{campos[1]});
    EXPECT_EQ(Fila(QStringLiteral("SELECT IdUsuario, IdCuenta, IdEstado FROM CierreDiarioCaja WHERE IdCierre = ?"),
                   {campos[1]}),
              (QStringList{"5", "3", "0"}));

    // A day left open from an earlier date is kept, with its date; no second day.
    c_->Ejecutar(QStringLiteral("UPDATE CierreDiarioCaja SET Fecha = ?"), {QDate(2026, 11, 30)});
    // Opening a new day shows no reminder; the count rises to 1 only with the pending day below.
    EXPECT_EQ(recordatorios, 0);
    EXPECT_EQ(AbrirCierreDiario(), QStringLiteral("30/11/2026|") + campos[1]);
    EXPECT_EQ(recordatorios, 1);
    EXPECT_EQ(Contar(QStringLiteral("CierreDiarioCaja")), 1);
    // The pending day already went through the base screen, so it is not opened a second time.
    EXPECT_EQ(bases.size(), 1);
}

// Entries typed at the counter: quantity, serial, price 0, unknown code, recipe.
TEST_P(DocumentosPuntoVenta, CadaEntradaEscribeSuLineaConCantidadSerialPrecioYReceta) {
    struct Caso {
        const char* nombre;
        const char* entrada;
        // 1 is a sale, 2 a delivery note, 3 a quote and 4 a customer note. The type decides the
        // table of the line and whether serials and recipe components leave stock.
        unsigned char tipo;
        // Yes or No to the questions, while `entradas` holds what is typed when a text is asked
        // for. Code "202" uses both: the price typed goes on the line, and only a Yes also stores
        // it in the product.
        std::vector<plataforma::Respuesta> respuestas;
        std::vector<std::optional<QString>> entradas;
        const char* producto;  // IdProducto of the line; nullptr: no line
        // The number after "*", with a comma taken as the decimal mark: "303*1,5" gives 1.5.
        // Without "*" it is 1, and "303*abc" writes no line.
        const char* cantidad;
        const char* precio;
        // The serial as stored, even when typed otherwise: "SN'1" leaves "SN-1".
        const char* nota;
        // How many serials end up tied to the line. A sale takes the serial, but a quote for
        // "SN-1*2" only finds the product through it and ties none.
        long long seriales;
        // How many recipe components leave stock: 2 for product 10 in types 1 and 2, and 0 in a
        // quote or a note. This counts rows, so selling two dishes still gives 2.
        long long salidas;
        const char* precioProducto;  // PrecioVenta of product 30 afterwards
    } casos[] = {
        {"un código", "303", 1, {}, {}, "40", "1", "4500", "", 0, 0, "0"},
        {"código*3", "303*3", 1, {}, {}, "40", "3", "4500", "", 0, 0, "0"},
        {"coma decimal", "303*1,5", 1, {}, {}, "40", "1.5", "4500", "", 0, 0, "0"},
        {"cantidad no numérica", "303*abc", 1, {}, {}, nullptr, "", "", "", 0, 0, "0"},
        {"serial con apóstrofo", "SN'1", 1, {}, {}, "40", "1", "4500", "SN-1", 1, 0, "0"},
        {"serial en cotización", "SN-1*2", 3, {}, {}, "40", "2", "4500", "", 0, 0, "0"},
        {"precio 0 respondido y guardado", "202", 1, {plataforma::Sí}, {QStringLiteral("1500,5")}, "30", "1", "1500.5", "",
         0, 0, "1500.5"},
        {"precio 0 respondido sin guardar", "202", 1, {plataforma::No}, {QStringLiteral("1500")}, "30", "1", "1500", "", 0,
         0, "0"},
        {"precio 0, respuesta abc", "202", 1, {}, {QStringLiteral("abc")}, "30", "1", "0", "", 0, 0, "0"},
        {"precio 0, respuesta 0", "202", 1, {}, {QStringLiteral("0")}, "30", "1", "0", "", 0, 0, "0"},
        {"código desconocido, No", "999", 1, {plataforma::No}, {}, nullptr, "", "", "", 0, 0, "0"},
        {"código desconocido, ficha cerrada", "999", 1, {plataforma::Sí}, {}, nullptr, "", "", "", 0, 0, "0"},
        {"receta vendida por 2", "101*2", 1, {}, {}, "10", "2", "32000", "", 0, 2, "0"},
        {"receta en remisión", "101", 2, {}, {}, "10", "1", "32000", "", 0, 2, "0"},
        {"receta en cotización", "101", 3, {}, {}, "10", "1", "32000", "", 0, 0, "0"},
        {"receta en nota", "101", 4, {}, {}, "10", "1", "32000", "", 0, 0, "0"},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        // A row may change what the next one depends on: once the price 1500.5 is saved in product
        // 30, its price is no longer 0 and the following rows would not be asked for one.
        SetUp();
        Cuenta77();
        // The answers are handed out in the order they are queued, so each row lists them in the
        // order the questions come.
        for (auto r : caso.respuestas) diálogos_->respuestas.push_back(r);
        for (const auto& e : caso.entradas) diálogos_->entradas.push_back(e);
        const long long línea =
            AgregarProductoDocumento(QString::fromUtf8(caso.entrada), QStringLiteral("77"), caso.tipo, 0, 0, Decimal(), 0,
                                     QStringLiteral("0"));
        // Types 1 and 2 share FacturasDetalles; the line number returned only makes sense in the
        // table of its own type.
        const QString tabla = caso.tipo == 3   ? QStringLiteral("CotizacionesDetalles")
                              : caso.tipo == 4 ? QStringLiteral("NotasDebitoDetalles")
                                               : QStringLiteral("FacturasDetalles");
        // A refused entry returns 0 and must leave the table empty; the remaining checks need a
        // line, so the row ends here.
        if (!caso.producto) {
            EXPECT_EQ(línea, 0);
            EXPECT_EQ(Contar(tabla), 0);
            continue;
        }
        ASSERT_GT(línea, 0) << (diálogos_->mensajes.empty() ? "" : diálogos_->mensajes.back().texto.toStdString());
        const QStringList fila =
            Fila(QStringLiteral("SELECT IdProducto, Cantidad, PrecioUnidad, Existencia FROM %1 WHERE Número = ?").arg(tabla),
                 {línea});
        EXPECT_EQ(fila, (QStringList{caso.producto, caso.cantidad, caso.precio, "0"}));
        // The serial text and the stock card are checked only for types 1 and 2, whose lines are
        // in FacturasDetalles.
        if (caso.tipo <= 2) {
            EXPECT_EQ(Fila(QStringLiteral("SELECT Nota, IdKardex FROM FacturasDetalles WHERE Número = ?"), {línea}),
                      (QStringList{QString::fromUtf8(caso.nota), "2"}));
        }
        EXPECT_EQ(Uno(QStringLiteral("SELECT count(*) FROM ProductosSeriales WHERE IdFacturaDetalle = ?"), {línea}).Entero(),
                  caso.seriales);
        EXPECT_EQ(Uno(QStringLiteral("SELECT count(*) FROM ProductosOtrasSalidas WHERE NúmeroVenta = ?"), {línea}).Entero(),
                  caso.salidas);
        // Checked for each row that wrote a line, so an entry for another product that altered
        // this price would show as well.
        EXPECT_EQ(Uno(QStringLiteral("SELECT PrecioVenta FROM Productos WHERE IdProducto = 30")).TextoInvariante(),
                  QString::fromLatin1(caso.precioProducto));
    }
}

TEST_P(DocumentosPuntoVenta, LaRecetaSaleConLaCantidadVendidaAlCostoYElEmpaqueCuentaSusUnidades) {
    Cuenta77();
    // Two dishes are sold, so each component leaves twice its recipe quantity at its own cost:
    // 0.25 × 2 = 0.5 of product 20 at 20000, and 2 × 2 = 4 of product 21 at 500.
    const long long línea =
        AgregarProductoDocumento(QStringLiteral("101*2"), QStringLiteral("77"), 1, 0, 0, Decimal(), 0, QStringLiteral("0"));
    ASSERT_GT(línea, 0);
    plataforma::Registros r = c_->Consultar(
        QStringLiteral("SELECT IdProducto, Cantidad, PrecioUnidad, NúmeroDocumento FROM ProductosOtrasSalidas "
                       "WHERE NúmeroVenta = ? ORDER BY IdProducto"),
        {línea});
    QStringList salidas;
    for (; !r.Fin(); r.MoverSiguiente())
        salidas << QStringLiteral("%1 %2 %3 %4").arg(r.Campo(0).TextoInvariante(), r.Campo(1).Decimal().Texto(),
                                                     r.Campo(2).Decimal().Texto(), r.Campo(3).TextoInvariante());
    EXPECT_EQ(salidas, (QStringList{"20 0.5 20000 77", "21 4 500 77"}));

    // Package 2 holds 6 units: the cost is for the package.
    const long long caja =
        AgregarProductoDocumento(QStringLiteral("303"), QStringLiteral("77"), 1, 0, 0, Dec("0.1"), 3, QStringLiteral("0"));
    // The unit cost of 1000 times the 6 units gives 6000. The discount 0.1 and the warehouse 3 are
    // the sixth and seventh arguments of the call, stored as given.
    EXPECT_EQ(Fila(QStringLiteral("SELECT UnidadesxEmpaque, PrecioCompra, IdEmpaque, Descuento, IdBodega "
                                  "FROM FacturasDetalles WHERE Número = ?"),
                   {caja}),
              (QStringList{"6", "6000", "2", "0.1", "3"}));

    // A recipe product without components leaves the line and says so.
    c_->Ejecutar(QStringLiteral("DELETE FROM ProductoDetalle"));
    EXPECT_EQ(DescargarComponentesProducto(10, QStringLiteral("77"), línea, Decimal(1)), 0);
    EXPECT_TRUE(diálogos_->Mostró(QStringLiteral("El producto no tiene una lista de productos para descargar")));
}

// The screen read the account minutes ago; another workstation paid or voided
// it since (or it is gone): the line is refused with the reason and nothing is
// written, neither the line nor its recipe's stock exits.
TEST_P(DocumentosPuntoVenta, UnProductoNoEntraEnUnaCuentaPagadaAnuladaOBorradaEnOtraEstacion) {
    // A second connection to the same database plays the other workstation, so the change arrives
    // without c_ having made it. SQLite opens the file by its name, while PostgreSQL needs the
    // server's connection data.
    auto otra = c_->motor() == plataforma::Motor::SQLite
                    ? plataforma::AbrirSQLite(c_->NombreBaseDatos(), false)
                    : plataforma::AbrirPostgreSQL(pruebas::DatosPostgreSQL(c_->NombreBaseDatos()));
    struct Caso {
        const char* nombre;
        const char* cambio;  // what the other workstation wrote
        QString mensaje;
    } casos[] = {
        {"pagada", "UPDATE Facturas SET SwRegistrar = 1 WHERE IdFactura = 77", vendora::kCuentaPagadaEnOtraEstación},
        {"anulada", "UPDATE Facturas SET IdEstado = 2 WHERE IdFactura = 77", vendora::kCuentaAnuladaEnOtraEstación},
        {"borrada", "DELETE FROM Facturas WHERE IdFactura = 77", vendora::kCuentaYaNoExiste},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        SetUp();
        Cuenta77();
        // Shows that the account does accept lines before the change, so the later refusals can
        // only come from it. This is the one line still counted at the end.
        ASSERT_GT(AgregarProductoDocumento(QStringLiteral("303"), QStringLiteral("77"), 1, 0, 0, Decimal(), 0,
                                           QStringLiteral("0")),
                  0);
        otra->Ejecutar(QString::fromUtf8(caso.cambio));
        // Clears earlier messages so that the reason found below comes from the refused entries.
        diálogos_->Limpiar();
        // One entry has a recipe and the other does not: the first would write stock exits as well
        // as a line, the second just a line.
        for (const char* entrada : {"101*2", "303"}) {
            EXPECT_EQ(AgregarProductoDocumento(QString::fromUtf8(entrada), QStringLiteral("77"), 1, 0, 0, Decimal(), 0,
                                               QStringLiteral("0")),
                      0);
        }
        EXPECT_TRUE(diálogos_->Mostró(caso.mensaje));
        EXPECT_EQ(Contar(QStringLiteral("FacturasDetalles")), 1);
        EXPECT_EQ(Contar(QStringLiteral("ProductosOtrasSalidas")), 0);
    }
}

// Document 0 is the user's pending order: its lines carry invoice 0 and the
// user, with their recipe's exits, whether or not the placeholder invoice 0
// exists (it has no header to lock), and move onto the account the user opens
// next; another user's pending lines stay where they are.
TEST_P(DocumentosPuntoVenta, ElPedidoPendienteDelUsuarioRecibeLíneasSinCuentaQueBloquear) {
    // This line belongs to user 6 and not to the session's user 5; it is there to be left alone
    // when the pending lines are moved.
    c_->Ejecutar(QStringLiteral("INSERT INTO FacturasDetalles (IdFactura, IdUsuario, IdEmpresa, IdProducto, Cantidad, "
                                "PrecioUnidad) VALUES (0, 6, 7, 40, 1, 4500)"));
    // The loop does not call SetUp, so the lines of the first round are still pending in the
    // second and are counted together at the end.
    for (bool conMarcador : {false, true}) {
        SCOPED_TRACE(conMarcador ? "con la factura 0" : "sin la factura 0");
        if (conMarcador)
            c_->Ejecutar(QStringLiteral("INSERT INTO Facturas (IdFactura, CierreMes, AplicarIva, CódigoFactura) "
                                        "VALUES (0, 1, 1, '0')"));
        diálogos_->Limpiar();
        const long long receta =
            AgregarProductoDocumento(QStringLiteral("101*2"), QStringLiteral("0"), 1, 0, 0, Decimal(), 0, QStringLiteral("0"));
        const long long remisión =
            AgregarProductoDocumento(QStringLiteral("303"), QStringLiteral("0"), 2, 0, 0, Decimal(), 0, QStringLiteral("0"));
        ASSERT_GT(receta, 0) << (diálogos_->mensajes.empty() ? "" : diálogos_->mensajes.back().texto.toStdString());
        ASSERT_GT(remisión, 0);
        // With no header for document 0, a check made as for a real account would report it as
        // gone; that message must not appear.
        EXPECT_FALSE(diálogos_->Mostró(vendora::kCuentaYaNoExiste));
        for (long long línea : {receta, remisión})
            EXPECT_EQ(Fila(QStringLiteral("SELECT IdFactura, IdUsuario FROM FacturasDetalles WHERE Número = ?"), {línea}),
                      (QStringList{"0", "5"}));
        EXPECT_EQ(Fila(QStringLiteral("SELECT Cantidad, PrecioUnidad FROM FacturasDetalles WHERE Número = ?"), {receta}),
                  (QStringList{"2", "32000"}));
        // The exits carry the line's number and document '0', one for each of the two components.
        EXPECT_EQ(Uno(QStringLiteral("SELECT count(*) FROM ProductosOtrasSalidas WHERE NúmeroVenta = ? AND "
                                     "NúmeroDocumento = '0'"),
                      {receta})
                      .Entero(),
                  2);
    }
    // The user's four pending lines go onto the account the user opens; user 6's stays pending.
    Cuenta77();
    // Each of the two rounds left one recipe line and one for "303", so 2 × 2 = 4 lines move to
    // account 77.
    EXPECT_EQ(vendora::PasarPendientesACuenta(*c_, 77, 5), 4);
    EXPECT_EQ(Uno(QStringLiteral("SELECT count(*) FROM FacturasDetalles WHERE IdFactura = 77 AND IdUsuario = 5")).Entero(), 4);
    // What stays under invoice 0 is the single line of user 6.
    EXPECT_EQ(Uno(QStringLiteral("SELECT count(*) FROM FacturasDetalles WHERE IdFactura = 0")).Entero(), 1);
}

TEST_P(DocumentosPuntoVenta, UnCodigoDesconocidoSeCreaConLaFichaDelProducto) {
    Cuenta77();
    // Answers Yes to the offer to create the unknown product; a No would end the entry without a
    // line.
    diálogos_->respuestas.push_back(plataforma::Sí);
    QStringList pedidos;
    // Stands in for the product form: it receives the typed code as its second argument, stores
    // product 55 under that code and returns the new id, which is how the caller learns what to
    // put on the line.
    baseria::AbridorTemporal ficha(QStringLiteral("SubProductoVentas"), [&](const QStringList& a) {
        pedidos << a.value(1);
        c_->Ejecutar(QStringLiteral("INSERT INTO Productos (IdProducto, CódigoProducto, PrecioVenta) VALUES (55, ?, 900)"),
                     {a.value(1)});
        return QStringLiteral("55");
    });
    const long long línea =
        AgregarProductoDocumento(QStringLiteral("NUEVO"), QStringLiteral("77"), 1, 0, 0, Decimal(), 0, QStringLiteral("0"));
    EXPECT_EQ(pedidos, QStringList{"NUEVO"});
    // The price of 900 exists only in the product the form has just stored, so the line must have
    // read it after the form closed.
    EXPECT_EQ(Fila(QStringLiteral("SELECT IdProducto, PrecioUnidad FROM FacturasDetalles WHERE Número = ?"), {línea}),
              (QStringList{"55", "900"}));
}

TEST_P(DocumentosPuntoVenta, LaCotizacionSeNumeraPorEmpresaYLosTotalesSalenDeLasLineas) {
    const QString primera = NuevaCotización(QStringLiteral("7"), QStringLiteral("0"));
    const QString segunda = NuevaCotización(QStringLiteral("7"), QStringLiteral("0"));
    // Company 99 has no row in EmpresasContables. Its quote is still numbered, from 1 and under
    // its own prefix "CT99", but it does not charge VAT, although the session's company does.
    const QString otra = NuevaCotización(QStringLiteral("99"), QStringLiteral("4"));
    const QString consulta = QStringLiteral(
        "SELECT Numeración, Código, IdUsuario, IdVendedor, AplicarIva, IdCliente FROM Cotizaciones WHERE IdCotización = ?");
    EXPECT_EQ(Fila(consulta, {primera}), (QStringList{"CT0700000001", "0001", "5", "5", "1", "0"}));
    EXPECT_EQ(Fila(consulta, {segunda}).value(0), "CT0700000002");
    ASSERT_NE(otra, "0") << diálogos_->mensajes.back().texto.toStdString();
    EXPECT_EQ(Fila(consulta, {otra}), (QStringList{"CT9900000001", "0001", "5", "5", "0", "4"}));
    // A customer that is not a number gives "0", the same answer as other refusals.
    EXPECT_EQ(NuevaCotización(QStringLiteral("7"), QStringLiteral("x")), "0");

    // Invoice charging VAT: 2 × 1000 at 19 % with 10 % off, and 1 × 500 at 0 %.
    c_->Ejecutar(QStringLiteral("INSERT INTO Facturas (IdFactura, AplicarIva, SubTotalBruto) VALUES (50, 1, 0), "
                                "(51, 1, 99)"));
    c_->Ejecutar(QStringLiteral("INSERT INTO FacturasDetalles (IdFactura, Cantidad, PrecioUnidad, Descuento, IvaPorcentaje) "
                                "VALUES (50, 2, 1000, ?, ?), (50, 1, 500, 0, 0)"),
                 {Dec("0.1"), Dec("0.19")});
    // The second argument picks the kind of document: 1 is an invoice and 8 a customer note.
    AjustarTotales(QStringLiteral("50"), 1);
    AjustarTotales(QStringLiteral("51"), 1);  // no lines: worth nothing
    // Gross is 2 × 1000 + 1 × 500 = 2500 and the discount 10% of 2000 = 200. The tax is taken
    // after the discount and only on the first line: (2000 - 200) × 0.19 = 342.
    EXPECT_EQ(Fila(QStringLiteral("SELECT SubTotalBruto, Des_Antes_Impuestos, ValorImpuesto FROM Facturas "
                                  "WHERE IdFactura = 50")),
              (QStringList{"2500", "200", "342"}));
    // The header held 99 before, so a total of 0 shows that it was rewritten and not skipped for
    // lack of lines.
    EXPECT_EQ(Uno(QStringLiteral("SELECT SubTotalBruto FROM Facturas WHERE IdFactura = 51")).Decimal(), Decimal());

    // A customer note without VAT: its totals, no discount column.
    c_->Ejecutar(QStringLiteral("INSERT INTO NotasDebito (IdNota, FacturarIva) VALUES (60, 0)"));
    // The line does carry a rate of 0.19, but the note's FacturarIva is 0, so the totals are 3 ×
    // 100 = 300 and no tax.
    c_->Ejecutar(QStringLiteral("INSERT INTO NotasDebitoDetalles (IdNota, Cantidad, PrecioUnidad, IvaPorcentaje) "
                                "VALUES (60, 3, 100, ?)"),
                 {Dec("0.19")});
    AjustarTotales(QStringLiteral("60"), 8);
    EXPECT_EQ(Fila(QStringLiteral("SELECT SubTotalBruto, ValorImpuesto FROM NotasDebito WHERE IdNota = 60")),
              (QStringList{"300", "0"}));
}

// A code retyped ahead of the till's counter (the second document's own code
// given the third number's, as a change of codes does) is passed over: the
// next document the till numbers takes the fourth number, and no two documents
// of the company carry one code.
TEST_P(DocumentosPuntoVenta, LaNumeracionDeLaCajaPasaLosCodigosEnUso) {
    // Names the table and columns of one kind of document and how to make a new one, so receipts
    // and quotes go through the same steps.
    struct Clase {
        const char* nombre;
        const char* tabla;
        const char* clave;
        const char* numeración;
        const char* código;
        std::function<QString()> nuevo;
    };
    const Clase clases[] = {
        {"recibo", "RecibosCaja", "IdPago", "CódigoPago", "CódigoRecibo",
         [] { return NuevoReciboPuntoVenta(QStringLiteral("0"), 3, 7, QStringLiteral("13/12/2026"), QStringLiteral("1")); }},
        {"cotización", "Cotizaciones", "IdCotización", "Numeración", "Código",
         [] { return NuevaCotización(QStringLiteral("7"), QStringLiteral("0")); }},
    };
    for (const Clase& k : clases) {
        SCOPED_TRACE(k.nombre);
        diálogos_->entradas.push_back(QStringLiteral("1"));  // the company's first receipt
        const QString tabla = QString::fromUtf8(k.tabla), clave = QString::fromUtf8(k.clave),
                      numeración = QString::fromUtf8(k.numeración), código = QString::fromUtf8(k.código);
        // Table and column names cannot be bound, so they are put into the text from the fixed
        // names above; the document's key is bound. Field 0 of the result is the numbering and
        // field 1 the code.
        const QString sql = QStringLiteral("SELECT %1, %2 FROM %3 WHERE %4 = ?").arg(numeración, código, tabla, clave);
        const QString primero = k.nuevo();
        const QString segundo = k.nuevo();
        ASSERT_FALSE(primero.isEmpty() || primero == "0");
        ASSERT_FALSE(segundo.isEmpty() || segundo == "0");
        const QStringList uno = Fila(sql, {primero});
        // The third number's code, made as the first one's.
        const QString tres = uno.value(1).left(uno.value(1).size() - 1) + u'3';
        // Only the visible code changes: the second document now reads "0003" while its numbering
        // still ends in 2. The counter would give 3 next, and that is the code now taken.
        c_->Ejecutar(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?").arg(tabla, código, clave), {tres, segundo});
        const QString tercero = k.nuevo();
        ASSERT_FALSE(tercero.isEmpty() || tercero == "0");
        const QStringList nuevo = Fila(sql, {tercero});
        // The last eight digits of the numbering are the number itself: the first document has 1,
        // so skipping the code in use gives 1 + 3 = 4.
        EXPECT_EQ(nuevo.value(0).right(8).toLongLong(), uno.value(0).right(8).toLongLong() + 3) << nuevo.join('|').toStdString();
        EXPECT_EQ(nuevo.value(1), uno.value(1).left(uno.value(1).size() - 1) + u'4');
        // Still a single document with "0003", the one retyped by hand.
        EXPECT_EQ(Uno(QStringLiteral("SELECT count(*) FROM %1 WHERE %2 = ?").arg(tabla, código), {tres}).Entero(), 1);
    }
}

INSTANCIAR_EN_AMBOS_MOTORES(Motores, DocumentosPuntoVenta);

}  // namespace
