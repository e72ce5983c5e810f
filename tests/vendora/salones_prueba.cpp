// The salon floor: where tiles go, what the state view paints on them, the
// refresh, clicks per mode, dragging and the automatic arrangement, on the demo
// company of both engines; and a picture of a salon with free, open and
// pre-billed tables.
#include "vendora/salones/punto_venta_salones.h"
#include "vendora/salones/lista_zona_mesas.h"

#include "comun/conexion_compartida.h"
#include "lustrin/medidas.h"
#include "plataforma/configuracion.h"
#include "plataforma/dialogos.h"
#include "soporte/bases_prueba.h"
#include "telarin/mesas/mesas.h"
#include "vendora/sesion.h"

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QFontMetrics>
#include <QImage>
#include <QSignalSpy>
#include <QTimer>
#include "telarin/botones/boton2014.h"
#include <gtest/gtest.h>

#include <map>

using vendora::PuntoVentaSalones;

namespace {

// Section of the stored tile places. Each key is "salon-table" and each value "X|Y" in twips, so
// "1-2" holding "3100|749.5" puts table 2 of salon 1 at 3100, 749.5.
const QString kPosiciones = QStringLiteral("InfMesas");
// Section of the tile settings used here, Alto_Mesas for the height in twips and Color_Mesas for
// the colour of a free table.
const QString kVariables = QStringLiteral("Variables");

void Ajuste(const QString& sección, const QString& clave, const QString& valor) {
    plataforma::GuardarAjuste(NombreAplicaciónVendora, sección, clave, valor);
}
// A key that was never stored reads "0", the same text ResolverPosición takes as "nothing stored",
// so a missing position can't be confused with an "X|Y" value.
QString Posición(const QString& clave) {
    return plataforma::LeerAjuste(NombreAplicaciónVendora, kPosiciones, clave, QStringLiteral("0"));
}

TEST(SalonesPosicion, ElValorGuardadoFrenteAPosXYPosY) {
    // The table's own place is 600, 900 in every case. X and Y are resolved separately, so a bad
    // half falls back alone: "text|500" keeps X at 600 and still takes 500 for Y.
    struct Caso {
        const char* guardado;
        const char* x;
        const char* y;
    } casos[] = {
        {"0", "600", "900"},            // nothing stored: the table's own place
        {"text|500", "600", "500"},     // X not a number
        {"700", "700", "-1"},           // no "|": Y is the missing field's "-1"
        {"1200.5|abc", "1200.5", "900"},
        {"|", "600", "900"},
        {"-90000|90000", "-90000", "90000"},  // off the floor: kept, arranging brings it back
    };
    for (const Caso& c : casos) {
        const vendora::PosiciónResuelta r = vendora::ResolverPosición(c.guardado, "600", "900");
        EXPECT_EQ(r.x, c.x) << c.guardado;
        EXPECT_EQ(r.y, c.y) << c.guardado;
    }
}

// One demo database per engine for the run; each test rolls its accounts back
// by deleting them.
std::shared_ptr<plataforma::Conexión> BaseDelMotor(pruebas::MotorPrueba motor) {
    // The map lives as long as the program, so every test on an engine shares one database and
    // must leave the demo rows as it found them. Whatever BaseDemo answers is kept, a null pointer
    // included, and is not asked for again.
    static std::map<pruebas::MotorPrueba, std::shared_ptr<plataforma::Conexión>> bases;
    auto it = bases.find(motor);
    if (it != bases.end()) return it->second;
    return bases[motor] = pruebas::BaseDemo(motor);
}

class Salones : public ::testing::TestWithParam<pruebas::MotorPrueba> {
protected:
    // The engine check has to come before Limpiar, which uses c_ without looking at it. Cleaning
    // here as well as in TearDown lets a test start from the demo rows even after an interrupted
    // run.
    void SetUp() override {
        c_ = BaseDelMotor(GetParam());
        SALTAR_SIN_MOTOR(c_);
        Limpiar();
        comun::FijarConexiónCompartida(c_);
        plataforma::BorrarAjuste(NombreAplicaciónVendora, kPosiciones);
        plataforma::BorrarAjuste(NombreAplicaciónVendora, kVariables);
    }
    void TearDown() override {
        // GoogleTest calls TearDown even when SetUp skipped the test, so c_ may be null here.
        if (c_) Limpiar();
        comun::FijarConexiónCompartida(nullptr);
        plataforma::BorrarAjuste(NombreAplicaciónVendora, kPosiciones);
        plataforma::BorrarAjuste(NombreAplicaciónVendora, kVariables);
    }
    // Removes only what the tests add, told apart by id: accounts from 500, tables from 100,
    // salons from 9. The demo's own account 3 on table 7 survives. Rows that refer to others go
    // first: details and pre-bills before accounts, tables before salons. Pre-bills and the
    // occupied marks are cleared for the whole database.
    void Limpiar() {
        c_->Ejecutar("DELETE FROM FacturasDetalles WHERE IdFactura >= 500");
        c_->Ejecutar("DELETE FROM FacturasPrecuenta");
        c_->Ejecutar("DELETE FROM Facturas WHERE IdFactura >= 500");
        c_->Ejecutar("DELETE FROM puntoVenta_Mesa WHERE Id >= 100");
        c_->Ejecutar("DELETE FROM PuntoVentaSalones WHERE Id >= 9");
        c_->Ejecutar("UPDATE puntoVenta_Mesa SET SwOcupada = 0");
    }
    // An account on a table: two lines of 20000 and a tip of 5000 (45000 due).
    void Cuenta(int idFactura, int mesa, int cliente, int precuenta = 0, int registrada = 0, int estado = 0) {
        c_->Ejecutar("INSERT INTO Facturas (IdFactura, IdMesa, IdCliente, IdVendedor, IdUsuario, ValorPropina, SwRegistrar, "
                     "IdEstado) VALUES (?, ?, ?, 1, 1, ?, ?, ?)",
                     {idFactura, mesa, cliente, *plataforma::Decimal::Leer("5000"), registrada, estado});
        // One row of quantity 2 at 20000 makes 40000, and the tip of 5000 brings it to the 45000
        // that the tiles show as "$ 45.000".
        c_->Ejecutar("INSERT INTO FacturasDetalles (IdFactura, IdProducto, Cantidad, PrecioUnidad) VALUES (?, 3, 2, ?)",
                     {idFactura, *plataforma::Decimal::Leer("20000")});
        // This row alone is what turns the tile of an open account from ColorMesaAbierta to
        // ColorMesaPrecuenta.
        if (precuenta)
            c_->Ejecutar("INSERT INTO FacturasPrecuenta (IdFactura, ValorFactura) VALUES (?, ?)",
                         {idFactura, *plataforma::Decimal::Leer("45000")});
    }
    // Reads the state view directly, without a floor widget, and keys each row's state by table id
    // so that the expectations can name a table whatever order the rows come in.
    std::map<long long, vendora::EstadoMesa> Estados(int salón, const vendora::AjustesMesas& libres) {
        std::map<long long, vendora::EstadoMesa> r;
        plataforma::Registros rs = c_->Consultar("SELECT * FROM PuntoVentaEstadoMesaActual WHERE IdSalon = ?", {salón});
        for (; !rs.Fin(); rs.MoverSiguiente()) r[rs.Campo("Id").Entero()] = vendora::EstadoDeFila(rs, libres);
        return r;
    }

    std::shared_ptr<plataforma::Conexión> c_;
    plataforma::DiálogosDePrueba diálogos_;
};

TEST_P(Salones, LasFilasDeLaVistaDanColoresTitulosYAyudas) {
    Cuenta(501, 2, 0);
    Cuenta(502, 3, 11, 1);
    Cuenta(503, 4, 10);
    Cuenta(504, 5, 2, 1);
    Cuenta(505, 6, 3);
    Cuenta(506, 8, 11, 0, 0, 2);  // voided and paid accounts leave the table free
    Cuenta(507, 8, 11, 0, 1);
    c_->Ejecutar("UPDATE Contactos SET Dirección = 'Cra 1', Barrio = 'Centro', Teléfono1 = '555' WHERE IdContacto = 3");
    c_->Ejecutar("UPDATE puntoVenta_Mesa SET SwOcupada = 1 WHERE Id IN (1, 16)");
    // Marker colours for free tables. A free tile must come back with exactly 111 and 222, an
    // occupied one with the fixed colours instead.
    vendora::AjustesMesas libres;
    libres.fondo = 111;
    libres.letra = 222;
    auto mesas = Estados(1, libres);
    auto habitaciones = Estados(4, libres);
    // The sizes are asserted before the maps are indexed, because operator[] would quietly add a
    // default state for a table the view did not return.
    ASSERT_EQ(mesas.size(), 8u);
    ASSERT_EQ(habitaciones.size(), 3u);
    const QString luis = "Luis Alberto Gómez Ruiz";
    // The demo's open account shows what it owes, its consumption tax included.
    const plataforma::Decimal debe3 =
        c_->Consultar("SELECT Debe FROM FacturasConsulta WHERE IdFactura = 3").Campo(0).Decimal();
    EXPECT_GT(debe3, c_->Consultar("SELECT SubTotal FROM FacturasConsulta WHERE IdFactura = 3").Campo(0).Decimal());
    // Unidades counts in fractions of 1/Factor, so after rounding to no decimals the division
    // leaves a whole number of pesos.
    QString cifras3 = QString::number(debe3.Redondear(0).Unidades() / plataforma::Decimal::Factor);
    // Puts a dot before each group of three digits, from the right: "45000" has its only insertion
    // at 2 and becomes "45.000", while "1234567" takes them at 4 and 1 and becomes "1.234.567".
    // Three digits or fewer get none.
    for (int i = cifras3.size() - 3; i > 0; i -= 3) cifras3.insert(i, u'.');
    // The tool tip's lines are parted by "\r": who keeps the account, the customer, address and
    // district, telephone. Address and district are joined by a space that stays when the district
    // is empty, hence "Calle 45 # 8-10 " in the cases below. Customers 0 and 2 add no lines at
    // all.
    const QString tresAyuda = "Admin\rCliente por defecto\rCra 1 Centro\r555";
    // What one view row must give. The tag is the account's id as text, or "0" for a table without
    // one, and the caption is the table's name and the amount parted by "\r".
    struct Caso {
        vendora::EstadoMesa e;
        bool ocupada;
        vendora::ColorOle fondo, letra;
        QString caption, ayuda, tag;
        long long cliente;
    } casos[] = {
        // SwOcupada marks rooms only: table 1 of a table salon stays free.
        {mesas[1], false, 111, 222, "MESA 1\r$ 0", "", "0", 0},
        {mesas[2], true, vendora::ColorMesaAbierta, vendora::ColorLetraOcupada, "MESA 2\r$ 45.000", "Admin", "501", 0},
        // A named customer is in the tool tip; the tile keeps the table's name.
        {mesas[3], true, vendora::ColorMesaPrecuenta, vendora::ColorLetraOcupada, "MESA 3\r$ 45.000",
         "Admin\r" + luis + "\rCalle 45 # 8-10 \r310 555 0101", "502", 11},
        // Customer 10 still shows the table's name, with the customer's details.
        {mesas[4], true, vendora::ColorMesaAbierta, vendora::ColorLetraOcupada, "MESA 4\r$ 45.000",
         "Admin\rDISTRIBUIDORA DE CARNES LA MONTAÑA\rCarrera 30 # 12-40 \r601 555 0200", "503", 10},
        {mesas[5], true, vendora::ColorMesaPrecuenta, vendora::ColorLetraOcupada, "MESA 5\r$ 45.000", "Admin", "504", 2},
        {mesas[6], true, vendora::ColorMesaAbierta, vendora::ColorLetraOcupada, "MESA 6\r$ 45.000", tresAyuda, "505", 3},
        // The demo's open account, kept by user 0.
        {mesas[7], true, vendora::ColorMesaAbierta, vendora::ColorLetraOcupada, "MESA 7\r$ " + cifras3, "NA", "3", 0},
        {mesas[8], false, 111, 222, "MESA 8\r$ 0", "", "0", 0},
        // An occupied room without an account.
        {habitaciones[16], true, vendora::ColorMesaAbierta, vendora::ColorLetraOcupada, "HABITACIÓN 101\r$ 0", "", "0", 0},
        {habitaciones[17], false, 111, 222, "HABITACIÓN 102\r$ 0", "", "0", 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.caption.toStdString());
        EXPECT_EQ(c.e.ocupada, c.ocupada);
        EXPECT_EQ(c.e.fondo, c.fondo);
        EXPECT_EQ(c.e.letra, c.letra);
        EXPECT_EQ(c.e.caption, c.caption);
        EXPECT_EQ(c.e.toolTip, c.ayuda);
        EXPECT_EQ(c.e.tag, c.tag);
        EXPECT_EQ(c.e.idCliente, c.cliente);
    }
}

TEST_P(Salones, CargarColocaCadaMesaYGuardaSuPosicion) {
    // Table 2 has an unusable X and a good Y, so it keeps its own 2800 and takes 500. The load
    // writes the resolved place back, and the key must then read "2800|500".
    Ajuste(kPosiciones, "1-2", "text|500");
    Ajuste(kPosiciones, "1-3", "700");
    Ajuste(kPosiciones, "1-4", "3000.5|1200");
    Ajuste(kPosiciones, "2-5", "1|1");  // another salon's key is not read
    PuntoVentaSalones piso;
    piso.CargarMesas(1, "SALÓN PRINCIPAL", 0, 1);
    ASSERT_EQ(piso.CantidadMesas(), 8);
    EXPECT_EQ(piso.LblNombre()->text(), "SALÓN PRINCIPAL");
    // Index i is the tile, one less than the table's id in this salon. Table 5 stays at its own
    // 600, 2700 because the "1|1" above is stored under salon 2.
    struct Caso {
        int i;
        double x, y;
        const char* guardado;
    } casos[] = {{0, 600, 900, "600|900"}, {1, 2800, 500, "2800|500"}, {2, 700, -1, "700|-1"},
                 {3, 3000.5, 1200, "3000.5|1200"}, {4, 600, 2700, "600|2700"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.i);
        // LeftMesa and TopMesa answer in twips and keep fractions such as 3000.5. The widget's own
        // position is in whole pixels, so it is compared separately after conversion.
        EXPECT_EQ(piso.LeftMesa(c.i), c.x);
        EXPECT_EQ(piso.TopMesa(c.i), c.y);
        EXPECT_EQ(Posición("1-" + piso.Cmd(c.i)->IdRepartidor()), c.guardado);
        EXPECT_EQ(piso.Cmd(c.i)->pos(), QPoint(lustrin::TwipsAPíxeles(c.x), lustrin::TwipsAPíxeles(c.y)));
    }
    EXPECT_EQ(piso.Cmd(0)->TextoAyuda(), "MESA 1");
    // Style 1 is the normal look that a load leaves; OrganizarMesas(1) changes it to 0 and
    // OrganizarMesas(0) brings it back.
    EXPECT_EQ(piso.Cmd(0)->Estilo(), 1);
}

TEST_P(Salones, UnSalonSinMesasDejaLaMesaCeroComoEstaba) {
    c_->Ejecutar("INSERT INTO PuntoVentaSalones (Id, NombreSalon, SwTipoSalon) VALUES (9, 'VACÍO', 1)");
    PuntoVentaSalones piso;
    // Salon 9 has no rows in puntoVenta_Mesa, so nothing is placed. Tile 0 still exists, is
    // counted and has no table id, and neither the load nor the refresh may fail on it.
    piso.CargarMesas(9, "VACÍO", 0, 1);
    piso.setActualizar(1);
    EXPECT_EQ(piso.CantidadMesas(), 1);
    EXPECT_TRUE(piso.Cmd(0)->IdRepartidor().isEmpty());
    QSignalSpy mesa(&piso, &PuntoVentaSalones::SeleccionarMesa);
    emit piso.Cmd(0)->Click();
    ASSERT_EQ(mesa.size(), 1);
    // A click on the bare tile is still reported, with "0" as its account, the same answer a free
    // table gives.
    EXPECT_EQ(mesa[0][1].toString(), "0");
}

TEST_P(Salones, ElRefrescoPintaLasMesasYLasLibresTomanElTamañoNuevo) {
    PuntoVentaSalones piso;
    piso.CargarMesas(1, "SALÓN PRINCIPAL", 0, 1);
    // A table added after the load has no tile: its row is skipped, the rest painted.
    c_->Ejecutar("INSERT INTO puntoVenta_Mesa (Id, IdSalon, NombreGenerico) VALUES (100, 1, 'NUEVA')");
    Cuenta(501, 100, 0);
    Cuenta(502, 2, 0, 1);
    // The account on table 2 already exists here, so an unchanged colour shows that the switch
    // held the refresh back and not that there was nothing to paint.
    piso.setActualizar(0);
    EXPECT_EQ(piso.Cmd(1)->BackColor(), 14215660u) << "switch 0: no repaint";
    piso.setActualizar(1);
    // Ocupado must be false again once a refresh ends, even when a row had no tile to go to.
    EXPECT_FALSE(piso.Ocupado());
    EXPECT_EQ(piso.Cmd(1)->BackColor(), vendora::ColorMesaPrecuenta);
    EXPECT_EQ(piso.Cmd(1)->Caption(), "MESA 2\r$ 45.000");
    EXPECT_EQ(piso.TagMesa(1), "502");

    const QSize antes = piso.Cmd(1)->size();
    // Both settings are read again at each refresh, so no new load is needed. Tile 0 is free and
    // takes them at once; tile 1 has account 502 and must wait until it is free.
    Ajuste(kVariables, "Alto_Mesas", "900");
    Ajuste(kVariables, "Color_Mesas", "255");
    piso.ActualizarMesas();
    EXPECT_EQ(piso.Cmd(1)->size(), antes) << "an occupied table keeps its size";
    EXPECT_EQ(piso.Cmd(0)->height(), lustrin::TwipsAPíxeles(900));
    EXPECT_EQ(piso.Cmd(0)->BackColor(), 255u);
    // Registering the account frees the table although its pre-bill row is still there. The next
    // refresh then gives the tile the height it had missed and sets its tag back to "0".
    c_->Ejecutar("UPDATE Facturas SET SwRegistrar = 1 WHERE IdFactura = 502");
    piso.ActualizarMesas();
    EXPECT_EQ(piso.Cmd(1)->height(), lustrin::TwipsAPíxeles(900));
    EXPECT_EQ(piso.TagMesa(1), "0");

    // An unreachable database leaves the tiles as they were, and the floor ready.
    comun::FijarConexiónCompartida(nullptr);
    piso.ActualizarMesas();
    // 255 is the free colour painted by the previous refresh.
    EXPECT_EQ(piso.Cmd(1)->BackColor(), 255u);
    EXPECT_FALSE(piso.Ocupado());
}

TEST_P(Salones, LosClicsSegunElModoYElTipoDeSalon) {
    // The account exists before the load, yet the first click below reports "0": loading places
    // the tiles, and only a refresh brings accounts to them.
    Cuenta(501, 1, 11);
    PuntoVentaSalones mesas, domicilios, habitaciones;
    mesas.CargarMesas(1, "SALÓN", 0, 1);
    domicilios.CargarMesas(3, "DOMICILIOS", 1, 2);
    habitaciones.CargarMesas(4, "HABITACIONES", 0, 3);
    QSignalSpy mesa(&mesas, &PuntoVentaSalones::SeleccionarMesa);
    QSignalSpy domicilio(&domicilios, &PuntoVentaSalones::SeleccionarDomicilio);
    QSignalSpy domicilioMesa(&domicilios, &PuntoVentaSalones::SeleccionarMesa);
    QSignalSpy info(&habitaciones, &PuntoVentaSalones::InfHabitacion);

    emit mesas.Cmd(0)->Click();  // never refreshed: no account yet
    mesas.ActualizarMesas();
    emit mesas.Cmd(0)->Click();
    // Modes 1 and 2 swallow the click, so the four clicks on this tile give two signals.
    mesas.OrganizarMesas(1);
    emit mesas.Cmd(0)->Click();
    mesas.OrganizarMesas(2);
    emit mesas.Cmd(0)->Click();
    ASSERT_EQ(mesa.size(), 2);
    // The arguments are the table's id, the account, the tool tip, the table's name and the
    // customer's id. Before a refresh the account and the customer are "0" and the tool tip is
    // empty.
    EXPECT_EQ(mesa[0], (QList<QVariant>{"1", "0", "", "MESA 1", "0"}));
    EXPECT_EQ(mesa[1][1].toString(), "501");
    EXPECT_EQ(mesa[1][4].toString(), "11");
    EXPECT_TRUE(mesa[1][2].toString().startsWith("Admin\rLuis"));

    emit domicilios.Cmd(1)->Click();
    ASSERT_EQ(domicilio.size(), 1);
    // The delivery signal has the same first four arguments but no customer. Tile 1 of salon 3 is
    // table 14, so the id is not the tile's index.
    EXPECT_EQ(domicilio[0], (QList<QVariant>{"14", "0", "", "DOMICILIO 2"}));
    // A delivery click must reach the caller once, through its own signal only.
    EXPECT_EQ(domicilioMesa.size(), 0);

    // InfMesa is passed on while arranging, a mode in which plain clicks are not. Tile 2 is the
    // third room, table 18.
    habitaciones.OrganizarMesas(1);
    emit habitaciones.Cmd(2)->InfMesa();
    ASSERT_EQ(info.size(), 1);
    EXPECT_EQ(info[0][0].toString(), "18");
}

TEST_P(Salones, ArrastrarSoloAlOrganizarYGuardarAlSoltar) {
    PuntoVentaSalones piso;
    piso.CargarMesas(1, "SALÓN", 0, 1);
    telarin::Mesas* m = piso.Cmd(1);
    // Plays a whole drag through the tile's own signals. The press is at 100, 100 and the tile
    // moves by the difference from it, so a dx of 300 takes a tile at 2800 to 3100.
    auto arrastrar = [&](float dx, float dy) {
        short b = 1, s = 0;
        float x = 100, y = 100;
        emit m->MouseDown(b, s, x, y);
        float x2 = x + dx, y2 = y + dy;
        emit m->MouseMove(b, s, x2, y2);
        emit m->MouseUp(b, s, x2, y2);
    };
    // Overwrites the place the load stored, so that a write made by the drag in mode 0 would show.
    Ajuste(kPosiciones, "1-2", "1|1");
    arrastrar(300, 150);
    EXPECT_EQ(piso.LeftMesa(1), 2800);
    EXPECT_EQ(Posición("1-2"), "1|1") << "mode 0 stores nothing";

    piso.OrganizarMesas(1);
    EXPECT_EQ(m->Estilo(), 0);
    EXPECT_EQ(m->LblNombre()->text(), "MESA 2");
    // Starting from 2800, 900 the tile ends at 3100, 749.5. The half twip is stored too, with a
    // point as its decimal mark.
    arrastrar(300, -150.5f);
    EXPECT_EQ(piso.LeftMesa(1), 3100);
    EXPECT_EQ(piso.TopMesa(1), 749.5);
    EXPECT_EQ(Posición("1-2"), "3100|749.5");
    // A press and release without movement must not shift the tile or change what is stored.
    arrastrar(0, 0);
    EXPECT_EQ(Posición("1-2"), "3100|749.5");

    piso.OrganizarMesas(0);
    EXPECT_EQ(m->Estilo(), 1);
}

TEST_P(Salones, OrganizarAutomaticamenteDiezMesasEnUnPisoDe12000Por6000) {
    c_->Ejecutar("INSERT INTO PuntoVentaSalones (Id, NombreSalon, SwTipoSalon) VALUES (9, 'DIEZ', 1)");
    for (int i = 0; i < 10; ++i)
        c_->Ejecutar("INSERT INTO puntoVenta_Mesa (Id, IdSalon, NombreGenerico) VALUES (?, 9, ?)",
                     {100 + i, QString("M%1").arg(i)});
    PuntoVentaSalones piso;
    piso.resize(lustrin::TwipsAPíxeles(12000), lustrin::TwipsAPíxeles(6000));
    // The size goes from twips to pixels and back. The expected places below hold only if that
    // trip loses nothing, so a mismatch stops the test here.
    ASSERT_EQ(lustrin::PíxelesATwips(piso.width()), 12000);
    piso.CargarMesas(9, "DIEZ", 0, 1);
    piso.OrganizarAutomaticamente();
    // Six tiles fit in a row and the other four start a second one at the same left edge, 1750
    // twips lower. Columns are about 1777.5 apart.
    const char* esperado[] = {"177|1450", "1955|1450", "3732|1450", "5510|1450", "7287|1450",
                              "9065|1450", "177|3200",  "1955|3200", "3732|3200", "5510|3200"};
    for (int i = 0; i < 10; ++i) EXPECT_EQ(Posición(QString("9-%1").arg(100 + i)), esperado[i]) << i;
    // The tile keeps the exact place while the stored text drops the fraction: 1955.16 is saved as
    // "1955".
    EXPECT_NEAR(piso.LeftMesa(1), 1955.16, 0.01);

    // A floor too small for its margins arranges nothing and does not fail.
    piso.resize(5, 5);
    piso.OrganizarAutomaticamente();
    EXPECT_EQ(Posición("9-100"), "177|1450");
}

TEST_P(Salones, LaListaDeZonasDevuelveElSalonTocadoOCero) {
    c_->Ejecutar("INSERT INTO PuntoVentaSalones (Id, NombreSalon, SwPreparaciónAlimentos) VALUES (9, 'COCINA', 1)");
    {
        vendora::ListaZonaMesas lista;
        // ListaZonas waits for a choice in its own event loop, so the click is queued beforehand
        // and fires once that loop runs. Naming the list as the context drops the call if the list
        // is destroyed first.
        QTimer::singleShot(0, &lista, [&] { emit lista.CmdSalones(3)->Click(); });
        EXPECT_EQ(lista.ListaZonas(), "3");
        EXPECT_EQ(lista.CmdSalones(9), nullptr) << "a preparation place is no salon";
        // Button 0 exists even though the demo has no salon 0; it is only hidden.
        EXPECT_FALSE(lista.CmdSalones(0)->isVisibleTo(&lista));
        // Places are 515 twips apart from 600 on, so salon 4 stands fourth at 2145.
        struct Caso {
            int n, top;
            const char* nombre;
        } casos[] = {{1, 600, "SALÓN PRINCIPAL"}, {2, 1115, "TERRAZA"}, {4, 1630 + 515, "HABITACIONES"}};
        for (const Caso& c : casos) {
            EXPECT_EQ(lista.CmdSalones(c.n)->y(), lustrin::TwipsAPíxeles(c.top)) << c.n;
            EXPECT_EQ(lista.CmdSalones(c.n)->Caption(), c.nombre);
        }
    }
    // A salon 0 takes the first place and the others follow it without overlapping.
    c_->Ejecutar("INSERT INTO PuntoVentaSalones (Id, NombreSalon) VALUES (0, 'BARRA')");
    // A new list, built after salon 0 was added. Salon 1 moves down from 600 to 1115 to make room.
    vendora::ListaZonaMesas lista;
    QTimer::singleShot(0, &lista, [&] { lista.reject(); });
    // Leaving without a choice answers "0".
    EXPECT_EQ(lista.ListaZonas(), "0");
    EXPECT_EQ(lista.CmdSalones(0)->y(), lustrin::TwipsAPíxeles(600));
    EXPECT_EQ(lista.CmdSalones(1)->y(), lustrin::TwipsAPíxeles(1115));
    EXPECT_EQ(lista.CmdSalones(0)->Caption(), "BARRA");
    // Limpiar deletes salons only from 9 on, so this one has to be removed here.
    c_->Ejecutar("DELETE FROM PuntoVentaSalones WHERE Id = 0");
}

// Runs each Salones test once per engine. The picture tests below are plain tests on SQLite only,
// and do their own setting up and cleaning.
INSTANCIAR_EN_AMBOS_MOTORES(Motores, Salones);

// A salon with free, open and pre-billed tables, written beside the test program.
TEST(SalonesImagen, GuardaUnSalonConMesasLibresAbiertasYConPrecuenta) {
    auto c = BaseDelMotor(pruebas::MotorPrueba::SQLite);
    plataforma::DiálogosDePrueba diálogos;
    comun::FijarConexiónCompartida(c);
    Ajuste(kVariables, "Alto_Mesas", "1100");
    c->Ejecutar("INSERT INTO Facturas (IdFactura, IdMesa, IdCliente, IdVendedor, ValorPropina) VALUES (601, 2, 0, 1, 0)");
    c->Ejecutar("INSERT INTO FacturasDetalles (IdFactura, IdProducto, Cantidad, PrecioUnidad) VALUES (601, 3, 3, 32000)");
    c->Ejecutar("INSERT INTO Facturas (IdFactura, IdMesa, IdCliente, IdVendedor, ValorPropina) VALUES (602, 8, 11, 2, 0)");
    // The one name too long for its tile, needed for the shortening check further down.
    c->Ejecutar("UPDATE puntoVenta_Mesa SET NombreGenerico = 'MESA 8 TERRAZA DEL JARDÍN' WHERE Id = 8");
    c->Ejecutar("INSERT INTO FacturasDetalles (IdFactura, IdProducto, Cantidad, PrecioUnidad) VALUES (602, 4, 1, 42000)");
    c->Ejecutar("INSERT INTO FacturasPrecuenta (IdFactura, ValorFactura) VALUES (602, 42000)");
    {
        // The floor lives in its own block so that it is gone before the rows are removed and the
        // shared connection is cleared.
        PuntoVentaSalones piso;
        piso.resize(lustrin::TwipsAPíxeles(9800), lustrin::TwipsAPíxeles(4400));
        piso.CargarMesas(1, "SALÓN PRINCIPAL", 0, 1);
        piso.setActualizar(1);
        piso.show();
        QCoreApplication::processEvents();
        const QImage img = piso.grab().toImage();
        const QString ruta = QDir(QCoreApplication::applicationDirPath()).filePath("salon_mesas.png");
        EXPECT_TRUE(img.save(ruta));
        // The open and the pre-billed tile show their colours inside the tile.
        auto colorEn = [&](int i) {
            const QRect r = piso.Cmd(i)->geometry();
            return QColor(img.pixel(r.left() + 3, r.top() + r.height() / 2)).rgb() & 0xFFFFFF;
        };
        // Tile 1 is table 2 with the open account 601, and tile 7 is table 8 with the pre-billed
        // 602. ColorQt turns the OLE colour into Qt's form, which the sampled pixel already has.
        EXPECT_EQ(colorEn(1), lustrin::ColorQt(vendora::ColorMesaAbierta).rgb() & 0xFFFFFF);
        EXPECT_EQ(colorEn(7), lustrin::ColorQt(vendora::ColorMesaPrecuenta).rgb() & 0xFFFFFF);

        // Arranging: name labels only, each showing what its tile showed.
        piso.OrganizarMesas(1);
        QCoreApplication::processEvents();
        EXPECT_TRUE(piso.grab().save(QDir(QCoreApplication::applicationDirPath()).filePath("salon_organizar.png")));
        EXPECT_TRUE(piso.Cmd(1)->LblNombre()->isVisibleTo(&piso));
        EXPECT_FALSE(piso.Cmd(1)->Cmd(0)->isVisibleTo(&piso));
        // Every name stays inside its tile: a longer one ends in "…" and is
        // whole in the label's tool tip.
        int acortados = 0;
        for (int i = 0; i < piso.CantidadMesas(); ++i) {
            const telarin::Mesas* m = piso.Cmd(i);
            const QLabel* l = m->LblNombre();
            SCOPED_TRACE(m->NombreMesa().toStdString());
            EXPECT_LE(l->geometry().right(), lustrin::TwipsAPíxeles(m->Shape1Twips().right()));
            // text() always holds the whole name; this property holds what is really drawn, so the
            // two differ only when the name was shortened.
            const QString visible = l->property("textoVisible").toString();
            EXPECT_LE(QFontMetrics(l->font()).horizontalAdvance(visible), l->width());
            if (visible != l->text()) {
                ++acortados;
                EXPECT_TRUE(visible.endsWith(QChar(0x2026)));
                EXPECT_EQ(l->toolTip(), l->text());
            }
        }
        // Exactly one, table 8's. A count of zero would mean that the checks inside the branch
        // never ran.
        EXPECT_EQ(acortados, 1);
    }
    {
        vendora::ListaZonaMesas lista;
        // Fills the buttons without waiting for a choice, so the list can be shown and pictured.
        lista.CargarSalones();
        lista.show();
        QCoreApplication::processEvents();
        EXPECT_TRUE(lista.grab().save(QDir(QCoreApplication::applicationDirPath()).filePath("lista_zona_mesas.png")));
    }
    // The database is shared by the whole run and other tests expect "MESA 8", so the name is put
    // back along with removing the rows.
    c->Ejecutar("UPDATE puntoVenta_Mesa SET NombreGenerico = 'MESA 8' WHERE Id = 8");
    c->Ejecutar("DELETE FROM FacturasDetalles WHERE IdFactura >= 600");
    c->Ejecutar("DELETE FROM FacturasPrecuenta");
    c->Ejecutar("DELETE FROM Facturas WHERE IdFactura >= 600");
    plataforma::BorrarAjuste(NombreAplicaciónVendora, kVariables);
    plataforma::BorrarAjuste(NombreAplicaciónVendora, kPosiciones);
    comun::FijarConexiónCompartida(nullptr);
}

// Whatever the account's customer is called (the generic customer, a name left
// empty, one of 300 characters), the tile shows the table's name and the amount,
// pixel for pixel the same.
TEST(SalonesImagen, LaMesaMuestraMesaYValorSeaCualSeaElCliente) {
    auto c = BaseDelMotor(pruebas::MotorPrueba::SQLite);
    plataforma::DiálogosDePrueba diálogos;
    comun::FijarConexiónCompartida(c);
    Ajuste(kVariables, "Alto_Mesas", "1100");
    // The phrase has 22 characters, so 14 copies make 308 and the cut leaves exactly 300.
    const QString largo = QString(QStringLiteral("Restaurante y Asadero ")).repeated(14).left(300);
    ASSERT_EQ(largo.size(), 300);
    c->Ejecutar("INSERT INTO Contactos (IdContacto, Empresa, DocNúmero) VALUES (941, '', '941'), (942, ?, '942')", {largo});
    c->Ejecutar("INSERT INTO Facturas (IdFactura, IdMesa, IdCliente, IdVendedor, ValorPropina) VALUES (611, 3, 2, 1, 0)");
    c->Ejecutar("INSERT INTO FacturasDetalles (IdFactura, IdProducto, Cantidad, PrecioUnidad) VALUES (611, 3, 2, 25900)");
    // The amount is read from the view and not worked out from the line's 2 x 25900, because what
    // is owed may include tax.
    const plataforma::Decimal debe =
        c->Consultar("SELECT Debe FROM FacturasConsulta WHERE IdFactura = 611").Campo(0).Decimal();
    QString cifras = QString::number(debe.Redondear(0).Unidades() / plataforma::Decimal::Factor);
    for (int i = cifras.size() - 3; i > 0; i -= 3) cifras.insert(i, u'.');
    {
        PuntoVentaSalones piso;
        piso.resize(lustrin::TwipsAPíxeles(9800), lustrin::TwipsAPíxeles(4400));
        piso.CargarMesas(1, "SALÓN PRINCIPAL", 0, 1);
        piso.show();
        int índice = -1;
        // Finds the tile by name instead of trusting the order of loading. The assertion after it
        // keeps an index of -1 from reaching Cmd.
        for (int i = 0; i < piso.CantidadMesas(); ++i)
            if (piso.Cmd(i)->NombreMesa().startsWith(QStringLiteral("MESA 3"))) índice = i;
        ASSERT_GE(índice, 0);
        QImage primera;
        for (const auto& [cliente, archivo] : {std::pair{2, "salon_mesa_cliente_general.png"},
                                               std::pair{941, "salon_mesa_cliente_sin_nombre.png"},
                                               std::pair{942, "salon_mesa_cliente_300.png"}}) {
            SCOPED_TRACE(archivo);
            // Only the account's customer changes between passes, so any difference in the tile
            // would come from the customer.
            c->Ejecutar("UPDATE Facturas SET IdCliente = ? WHERE IdFactura = 611", {cliente});
            piso.setActualizar(1);
            QCoreApplication::processEvents();
            EXPECT_EQ(piso.Cmd(índice)->Caption(), "MESA 3\r$ " + cifras);
            const QImage img = piso.grab().toImage();
            EXPECT_TRUE(img.save(QDir(QCoreApplication::applicationDirPath()).filePath(QString::fromUtf8(archivo))));
            // Cuts out the one tile, since only its pixels are to be compared. The first pass,
            // with generic customer 2, becomes the reference for the other two.
            const QImage mesa = img.copy(piso.Cmd(índice)->geometry());
            if (primera.isNull()) primera = mesa;
            else EXPECT_EQ(mesa, primera);
        }
    }
    c->Ejecutar("DELETE FROM FacturasDetalles WHERE IdFactura = 611");
    c->Ejecutar("DELETE FROM Facturas WHERE IdFactura = 611");
    // The contacts go last, once no account refers to them.
    c->Ejecutar("DELETE FROM Contactos WHERE IdContacto IN (941, 942)");
    plataforma::BorrarAjuste(NombreAplicaciónVendora, kVariables);
    comun::FijarConexiónCompartida(nullptr);
}

}  // namespace
