// The small sale dialogs driven in place of the user (document kind, service
// picker, product code box, serial history) and the painting of the account
// buttons, on the demo company of both engines.
#include "vendora/touch/dialogos_venta.h"
#include "vendora/touch/llenar_cuentas.h"

#include "baseria/conexion_que_falla.h"
#include "baseria/formularios/modal.h"
#include "comun/conexion_compartida.h"
#include "plataforma/dialogos.h"
#include "soporte/bases_prueba.h"
#include "soporte/imagenes_prueba.h"
#include "telarin/botones/boton2014.h"
#include "telarin/botones/checkbox.h"
#include "telarin/grid/grid_editable.h"
#include "telarin/textbox/textbox.h"

#include <QCoreApplication>
#include <QImage>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <map>

using namespace vendora::touch;

namespace {

// Each case opens a fresh dialog, plays one gesture on it and compares what Nuevo returns. Enter
// at once answers "1", so the box opens with that text, and leaving by Esc answers "-1". This test
// needs no database and runs once, outside the engine-parameterised fixture.
TEST(TouchTipoDocumento, TeclasYCasillas) {
    struct Caso {
        const char* nombre;
        std::function<void(SubTipoDocumento&)> gesto;
        const char* respuesta;
    } casos[] = {
        {"Enter al abrir", [](SubTipoDocumento& f) { QTest::keyClick(f.Txt, Qt::Key_Return); }, "1"},
        {"un 3", [](SubTipoDocumento& f) { QTest::keyClick(f.Txt, Qt::Key_3); }, "3"},
        {"5, letra y retroceso no cambian nada",
         [](SubTipoDocumento& f) {
             // A digit with no document kind, a letter and Backspace are all swallowed: the text
             // stays "1" and the dialog stays open. The closing Esc only ends the case, which is
             // why it expects "-1".
             QTest::keyClick(f.Txt, Qt::Key_5);
             QTest::keyClick(f.Txt, Qt::Key_A);
             QTest::keyClick(f.Txt, Qt::Key_Backspace);
             EXPECT_EQ(f.Txt->text(), "1");
             EXPECT_EQ(f.result(), 0);
             QTest::keyClick(f.Txt, Qt::Key_Escape);
         },
         "-1"},
        {"Esc", [](SubTipoDocumento& f) { QTest::keyClick(&f, Qt::Key_Escape); }, "-1"},
        {"clic en la nota crédito", [](SubTipoDocumento& f) { f.ClicCasilla(3); }, "4"},
        {"Enter con otro texto", [](SubTipoDocumento& f) {
             // setText bypasses the key filtering, so this is the way to get a text that is no
             // document kind into the box. Enter then answers "-1", the same as leaving.
             f.Txt->setText("12");
             QTest::keyClick(f.Txt, Qt::Key_Return);
         },
         "-1"},
    };
    for (const Caso& c : casos) {
        SubTipoDocumento f;
        // The conductor must exist before Nuevo is called, because the gesture has to run while
        // the dialog is open. A new one is made for each case.
        baseria::ConductorModal conductor([&](QDialog&) { c.gesto(f); });
        EXPECT_EQ(f.Nuevo(), c.respuesta) << c.nombre;
    }
    SubTipoDocumento f;
    // Boxes are indexed from 0 while their captions count from 1, so index 3 is kind 4. That is
    // why ClicCasilla(3) above answers "4".
    EXPECT_EQ(f.ChkEmpresa[3]->Caption(), "4...Nota crédito");
}

// Gives one database per engine, built on first request and shared by the tests of this fixture
// for the rest of the process. Rows written by one test are therefore still there for the next.
std::shared_ptr<plataforma::Conexión> BaseDelMotor(pruebas::MotorPrueba motor) {
    static std::map<pruebas::MotorPrueba, std::shared_ptr<plataforma::Conexión>> bases;
    auto it = bases.find(motor);
    if (it != bases.end()) return it->second;
    auto c = pruebas::BaseConEsquema(motor);
    // A null connection is returned but not stored, so the next test asks for the engine again.
    if (!c) return c;
    return bases[motor] = c;
}

class TouchDialogos : public ::testing::TestWithParam<pruebas::MotorPrueba> {
protected:
    // The cleaning is done here and not after the test, so a test that stopped halfway cannot
    // leave rows that change the next one's results. The skip comes before the first use of c_,
    // which may be null.
    void SetUp() override {
        c_ = BaseDelMotor(GetParam());
        SALTAR_SIN_MOTOR(c_);
        for (const char* t : {"Productos", "ProductosSeriales", "FacturasDetalles", "Facturas", "Contactos"})
            c_->Ejecutar(QString("DELETE FROM ") + t);
        // The dialogs and LlenarCuentas receive no connection from the tests; they work on this
        // shared one. Tests replace it to count or fail reads.
        comun::FijarConexiónCompartida(c_);
    }
    // Runs after a skipped or failed test too, so a wrapper connection put in by a test does not
    // outlive it.
    void TearDown() override { comun::FijarConexiónCompartida(nullptr); }
    // With lista at 0 the product exists but the service picker leaves it out. The values are
    // bound, so a code with a quote such as T'7 can be stored.
    void Producto(int id, const char* código, const char* nombre, int lista = 1) {
        c_->Ejecutar("INSERT INTO Productos (IdProducto, CódigoProducto, NombreProducto, ListaVentas) VALUES (?, ?, ?, ?)",
                     {id, código, nombre, lista});
    }
    std::shared_ptr<plataforma::Conexión> c_;
    plataforma::DiálogosDePrueba diálogos_;
};

// Option 0 is NA and the services follow in name order, so position and product id differ: option
// 1 is product 42 and option 2 is product 41. Abrir answers with the id as text, or "0" when none
// was chosen.
TEST_P(TouchDialogos, ElSelectorDeServiciosPorClicODigito) {
    Producto(41, "S1", "MASAJE");
    Producto(42, "S2", "BAÑO TURCO");
    Producto(43, "S3", "FUERA DE LISTA", 0);
    struct Caso {
        const char* nombre;
        std::function<void(SeleccionarServicio&)> gesto;
        const char* respuesta;
    } casos[] = {
        {"digito 3 sin opción, luego 2",
         [](SeleccionarServicio& f) {
             // Only NA and two services are loaded, so 3 matches no option and leaves the dialog
             // open, as does a letter. The 2 that follows still works.
             f.Caracter('3');
             EXPECT_EQ(f.result(), 0);
             f.Caracter('x');
             QTest::keyClick(&f, Qt::Key_2);
         },
         "41"},  // by name: BAÑO TURCO (1), MASAJE (2)
        {"clic en NA no cierra; Esc", [](SeleccionarServicio& f) {
             // Clicking NA keeps the dialog open, while typing the digit 0 in the next case closes
             // it with "0". The Esc is sent to an option button, to show that it works when the
             // focus is not on the dialog itself.
             f.ClicOpcion(0);
             EXPECT_EQ(f.result(), 0);
             QTest::keyClick(f.Opt[1], Qt::Key_Escape);
         },
         "0"},
        {"digito 0", [](SeleccionarServicio& f) { f.Caracter('0'); }, "0"},
        {"clic", [](SeleccionarServicio& f) { f.ClicOpcion(1); }, "42"},
    };
    for (const Caso& c : casos) {
        SeleccionarServicio f;
        baseria::ConductorModal conductor([&](QDialog&) {
            // Three options are NA plus products 42 and 41; product 43 has ListaVentas 0. A failed
            // ASSERT leaves only this lambda, so the gesture is then not played.
            ASSERT_EQ(f.Opt.size(), 3u);
            EXPECT_EQ(f.Opt[0]->text(), "NA");
            EXPECT_EQ(f.Opt[1]->text(), "1 .....BAÑO TURCO");
            c.gesto(f);
        });
        EXPECT_EQ(f.Abrir(), c.respuesta) << c.nombre;
    }
    // Fifteen services: the options scroll, and the last is reached by click.
    for (int i = 0; i < 13; ++i) Producto(100 + i, qPrintable(QString("X%1").arg(i)), qPrintable(QString("SERVICIO %1").arg(QChar('A' + i))));
    SeleccionarServicio f;
    baseria::ConductorModal conductor([&](QDialog&) {
        // NA, the two first services and the thirteen new ones make 16. SERVICIO A to SERVICIO M
        // sort after BAÑO TURCO and MASAJE, so option 15 is SERVICIO M, inserted with id 100 + 12
        // = 112.
        ASSERT_EQ(f.Opt.size(), 16u);
        f.resize(f.size());
        // The last option must lie below the visible area and the content must be taller than the
        // scroll area; otherwise the click would prove nothing about scrolling.
        EXPECT_GT(f.Opt[15]->geometry().bottom(), f.Desplazamiento->viewport()->height());
        EXPECT_GT(f.Desplazamiento->widget()->height(), f.Desplazamiento->height());
        f.ClicOpcion(15);
    });
    EXPECT_EQ(f.Abrir(), "112");
}

TEST_P(TouchDialogos, CodigoDeProductoYSerialesDelHistorial) {
    Producto(7, "T'7", "TELEVISOR 50");
    {
        SubProductosBuscar f;
        baseria::ConductorModal conductor([&](QDialog&) {
            QTest::keyClick(f.TxtComandos, Qt::Key_Return);  // empty: nothing
            EXPECT_EQ(f.result(), 0);
            QTest::keyClick(f.TxtComandos, Qt::Key_Escape);  // Esc does not close
            EXPECT_EQ(f.result(), 0);
            f.TxtComandos->setText("T'7");
            QTest::keyClick(f.TxtComandos, Qt::Key_Return);
        });
        // The answer is the product id, a bar and the code.
        EXPECT_EQ(f.Buscar(), "7|T'7");
    }
    // A code that is not found answers id 0 followed by the text exactly as typed. The one with
    // quotes must match nothing although product 7 exists, which shows it is compared as plain
    // text.
    for (const char* código : {"XYZ", "XYZ*abc", "' OR '1'='1"}) {
        SubProductosBuscar f;
        baseria::ConductorModal conductor([&](QDialog&) {
            f.TxtComandos->setText(código);
            f.Enter();
        });
        EXPECT_EQ(f.Buscar(), QString("0|") + código);
    }
    {
        // A failed read is no missing product: the dialog gives no answer, so no
        // caller offers to create it.
        comun::FijarConexiónCompartida(std::make_shared<pruebas::ConexiónQueFalla>(
            c_, pruebas::ConexiónQueFalla::Sobre("SELECT", QStringLiteral("Productos"))));
        // Esc, which otherwise keeps the dialog open, then leaves it: there is no
        // other way out while the database fails.
        SubProductosBuscar f;
        // The finished signal is counted because result() cannot tell the two states apart: it is
        // 0 in a dialog still open and QDialog::Rejected is also 0.
        QSignalSpy cerrado(&f, &QDialog::finished);
        baseria::ConductorModal conductor([&](QDialog&) {
            QTest::keyClick(f.TxtComandos, Qt::Key_Escape);
            EXPECT_EQ(cerrado.count(), 0);
            f.TxtComandos->setText("T'7");
            f.Enter();
            EXPECT_EQ(cerrado.count(), 0);  // still open
            f.show();
            QCoreApplication::processEvents();
            const QImage imagen = f.grab().toImage();
            EXPECT_TRUE(pruebas::GuardarImagen(imagen, QStringLiteral("codigo_producto_fallo.png")));
            // The typed code is still in its box: something other than the box's
            // white inside it.
            const QRect caja = f.TxtComandos->geometry().adjusted(4, 4, -4, -4);
            bool texto = false;
            // Stops at the first pixel darker than lightness 200 on a scale where white is 255.
            // The rectangle was shrunk by 4 pixels on each side so that the border of the box does
            // not count as text.
            for (int x = caja.left(); x <= caja.right() && !texto; ++x)
                for (int y = caja.top(); y <= caja.bottom() && !texto; ++y)
                    texto = QColor(imagen.pixel(x, y)).lightness() < 200;
            EXPECT_TRUE(texto);
            QTest::keyClick(f.TxtComandos, Qt::Key_Escape);
            EXPECT_EQ(cerrado.count(), 1);
            EXPECT_EQ(f.result(), int(QDialog::Rejected));
        });
        // An empty answer means the read failed, as opposed to "0|code", which means the product
        // does not exist.
        EXPECT_EQ(f.Buscar(), "");
        EXPECT_TRUE(diálogos_->Mostró("disco dañado"));
        comun::FijarConexiónCompartida(c_);
        // The error message has to be cleared here: the serial search further down expects that no
        // message was shown.
        diálogos_->Limpiar();
        // A new opening starts over: Esc keeps it open again.
        QSignalSpy otra(&f, &QDialog::finished);
        baseria::ConductorModal de_nuevo([&](QDialog&) {
            QTest::keyClick(f.TxtComandos, Qt::Key_Escape);
            EXPECT_EQ(otra.count(), 0);
            f.TxtComandos->setText("T'7");
            f.Enter();
        });
        EXPECT_EQ(f.Buscar(), "7|T'7");
    }
    // The history shows each sale of the serial (the view reads the sold serials).
    const auto venta = [&](int id, const char* código, QDate fecha, const char* serial) {
        c_->Ejecutar("INSERT INTO Facturas (IdFactura, CódigoFactura, FechaFactura) VALUES (?, ?, ?)", {id, código, fecha});
        // The detail number is the invoice id times ten, so sale 9 gets detail 90, and the serial
        // row below points to that same number.
        c_->Ejecutar("INSERT INTO FacturasDetalles (Número, IdFactura, IdProducto, Cantidad) VALUES (?, ?, 7, 1)",
                     {id * 10, id});
        c_->Ejecutar("INSERT INTO ProductosSeriales (Serial, IdProducto, IdFacturaDetalle, SwInventario) VALUES (?, 7, ?, -1)",
                     {serial, id * 10});
    };
    venta(9, "F-9", QDate(2026, 2, 1), "AB-12");
    venta(10, "F-10", QDate(2026, 2, 3), "AB-12");
    venta(11, "F-11", QDate(2026, 2, 5), "AB-12");
    // This sale holds the serial with a real quote. The typed search must not count it, and the
    // search by a caller must find only it.
    venta(12, "F-1", QDate(2026, 2, 4), "AB'12");
    SerialProductosBuscar f;
    baseria::ConductorModal conductor([&](QDialog&) {
        f.TxtComandos->setText("AB'12");  // searched as AB-12
        QTest::keyClick(f.TxtComandos, Qt::Key_Return);
        // The three rows are sales 9, 10 and 11. Sale 12 stays out because the typed quote was
        // turned into a hyphen.
        EXPECT_EQ(f.MS->CantidadRegistros(), 3);
        EXPECT_EQ(f.Txt[0]->Text().Texto(), "TELEVISOR 50");
        EXPECT_TRUE(diálogos_->mensajes.empty());
        f.TxtComandos->setText("NADA");
        f.Enter();
        EXPECT_TRUE(diálogos_->Mostró("No se encontro ningún registro con este serial"));
        EXPECT_EQ(f.MS->CantidadRegistros(), 0);
        EXPECT_EQ(f.Txt[0]->Text().Texto(), "TELEVISOR 50");  // the product boxes keep what they showed
        EXPECT_EQ(f.result(), 0);
        // Nothing before this closed the dialog, neither the search with results nor the one
        // without.
        f.Operación(0);
    });
    f.Buscar();
    // The serial handed by a caller goes bound: its quote is only a character.
    SerialProductosBuscar g;
    baseria::ConductorModal otro([&](QDialog&) { EXPECT_EQ(g.MS->CantidadRegistros(), 1); });
    g.BuscarSerialForm("AB'12");
}

// Account buttons of a host: buttons 0 to 5.
class Cuentas : public BotonesCuentas {
public:
    Cuentas() {
        for (int i = 0; i < 6; ++i) botones.push_back(std::make_unique<telarin::Boton2014>());
    }
    int CantidadBotonesCuentas() const override { return int(botones.size()); }
    // Returns null outside 0 to 5; the negative check comes before the cast to an unsigned index.
    // The host keeps ownership, so the pointer lasts as long as the host.
    telarin::Boton2014* BotonCuenta(int n) const override {
        return n >= 0 && n < int(botones.size()) ? botones[std::size_t(n)].get() : nullptr;
    }
    std::vector<std::unique_ptr<telarin::Boton2014>> botones;
};

TEST_P(TouchDialogos, LosBotonesDeCuentasMuestranLasVentasAbiertas) {
    c_->Ejecutar("INSERT INTO Contactos (IdContacto, Nombres, PrimerApellido, SWEmpleado) VALUES (11, 'Luis', 'Gómez', 1)");
    c_->Ejecutar("INSERT INTO Contactos (IdContacto, Nombres) VALUES (20, 'Ana')");
    auto venta = [&](int id, int mesa, int registrada, const char* valor, const char* nota) {
        // A null nota is stored as NULL and an empty one as empty text; sales 95 and 94 cover the
        // two.
        c_->Ejecutar("INSERT INTO Facturas (IdFactura, IdMesa, SwRegistrar, IdCliente, IdDespachado, Observaciones, "
                     "AplicarIva) VALUES (?, ?, ?, 20, 11, ?, 0)",
                     {id, mesa, registrada, nota ? plataforma::Valor(nota) : plataforma::Valor::Nulo()});
        // One detail with quantity 1 and no tax makes the total of the sale equal to valor.
        c_->Ejecutar("INSERT INTO FacturasDetalles (IdFactura, IdProducto, Cantidad, PrecioUnidad) VALUES (?, 1, 1, ?)",
                     {id, plataforma::Valor(*plataforma::Decimal::Leer(valor))});
    };
    venta(90, 3, 0, "12500", "Mesa 3");
    // Table 0 is no account: button 0 must stay free despite this sale. Sale 92 lies past the last
    // button, and sale 93 is already registered, so neither is shown.
    venta(91, 0, 0, "100", "Cero");
    venta(92, 9, 0, "100", "Fuera");
    venta(93, 4, 1, "100", "Pagada");
    venta(94, 1, 0, "9000", "");  // no label: the account's number stands in for it
    venta(95, 2, 0, "700", nullptr);
    Cuentas b;
    b.botones[2]->setTextoAyuda("antes");
    // Fields are separated by bars and counted from 0, one per account. Field 5 is
    // "0;ABC123;Pedro", which gives account 5 its plate and mechanic.
    const QString lista = "0|0|0|0|0|0;ABC123;Pedro|";
    LlenarCuentas(b, lista);
    EXPECT_EQ(b.botones[3]->Caption(), "Mesa 3:$ 12.500");
    // The button's tag carries the invoice id, which links the painted account to its sale.
    EXPECT_EQ(TagBoton(b.botones[3].get()), "90");
    EXPECT_EQ(b.botones[3]->TextoAyuda(), "Cliente:Ana\rMesero:Luis Gómez\rValor:$ 12.500,0\r");
    EXPECT_EQ(b.botones[0]->Caption(), "C0:$ 0");
    EXPECT_EQ(b.botones[4]->Caption(), "C4:$ 0");  // paid
    EXPECT_EQ(b.botones[5]->Caption(), "C5:$ 0");  // a plate shows only through ActualizarCuenta
    EXPECT_EQ(b.botones[1]->Caption(), "C1:$ 9.000");
    EXPECT_EQ(b.botones[2]->Caption(), "C2:$ 700");
    EXPECT_EQ(TagBoton(b.botones[2].get()), "95");
    // Moving both sales to table 0 frees accounts 1 and 2 without deleting anything.
    c_->Ejecutar("UPDATE Facturas SET IdMesa = 0 WHERE IdFactura IN (94, 95)");
    b.botones[2]->setTextoAyuda("antes");
    LlenarCuentas(b, lista);
    // LlenarCuentas leaves the help text of a free account as it was, whereas ActualizarCuenta on
    // the same account, below, empties it.
    EXPECT_EQ(b.botones[2]->TextoAyuda(), "antes");
    ActualizarCuenta(b, "5", lista);
    EXPECT_EQ(b.botones[5]->Caption(), "ABC123");
    EXPECT_EQ(b.botones[5]->TextoAyuda(), "Placa:ABC123\rMecánico:Pedro");
    ActualizarCuenta(b, "2", lista);
    EXPECT_EQ(b.botones[2]->Caption(), "C2:$ 0");
    EXPECT_EQ(b.botones[2]->TextoAyuda(), "");
    ActualizarCuenta(b, "1", "");  // no field for it: a free account
    EXPECT_EQ(b.botones[1]->Caption(), "C1:$ 0");
    ActualizarCuenta(b, "3' OR '1'='1", lista);  // nothing painted
    ActualizarCuenta(b, "17", lista);
    EXPECT_EQ(b.botones[3]->Caption(), "Mesa 3:$ 12.500");
}

// A lookup box loaded with no key shows nothing and runs no lookup: an empty
// text compared with a numeric key is refused on PostgreSQL ("invalid input
// syntax for type integer"). A key still shows its row.
TEST_P(TouchDialogos, UnaCajaDeBusquedaSinClaveNoConsulta) {
    Producto(7, "T7", "TELEVISOR 50");
    int consultas = 0;
    // The callback returns false for every statement, so no read fails; the wrapper serves only to
    // count those that name Productos.
    comun::FijarConexiónCompartida(std::make_shared<pruebas::ConexiónQueFalla>(c_, [&](const QString& sql) {
        if (sql.contains("Productos", Qt::CaseInsensitive)) ++consultas;
        return false;
    }));
    struct Caso {
        const char* nombre;
        plataforma::Valor clave;
        int consultas;
        const char* mostrado;
        const char* campos;
    } casos[] = {
        {"texto vacío", plataforma::Valor(QString()), 0, "", "-1"},
        {"espacios", plataforma::Valor(QStringLiteral("  ")), 0, "", "-1"},
        {"nulo", plataforma::Valor::Nulo(), 0, "", "-1"},
        {"clave existente", plataforma::Valor(QStringLiteral("7")), 1, "TELEVISOR 50", "7|TELEVISOR 50"},
        {"clave sin fila", plataforma::Valor(8), 1, "", "-1"},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        diálogos_->Limpiar();
        consultas = 0;
        telarin::TextBox caja;
        caja.setApariencia(telarin::TextBox::ComboBox);
        caja.setRowSource(QStringLiteral("Productos"));
        // The first field is the key and the second the text shown, hence "7|TELEVISOR 50" in
        // CamposValores. Without a row it gives "-1".
        caja.setListField(QStringLiteral("IdProducto,NombreProducto"));
        caja.LlenarDatos(k.clave, 0);
        // The count separates two cases that look the same on screen: a blank key must run no
        // lookup, while key 8 runs one and finds no row.
        EXPECT_EQ(consultas, k.consultas);
        EXPECT_EQ(caja.DevolverValorImpreso().Texto(), QString::fromUtf8(k.mostrado));
        EXPECT_EQ(caja.CamposValores(), QString::fromUtf8(k.campos));
        // The streamed part is evaluated only when the check fails, so front() is not called on an
        // empty list.
        EXPECT_TRUE(diálogos_->mensajes.empty()) << diálogos_->mensajes.front().texto.toStdString();
    }
    // The wrapper's callback holds a reference to the local counter, so it is taken out of shared
    // use before the counter goes away.
    comun::FijarConexiónCompartida(c_);
}

INSTANCIAR_EN_AMBOS_MOTORES(Ambos, TouchDialogos);

}  // namespace
