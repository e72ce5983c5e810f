// The reservations calendar (days of a month, marked days, the dates it reports),
// the reservation card (saved, left, refused, new customer) and the room choice,
// on the demo company of both engines; and pictures of the three.
#include "vendora/salones/calendario.h"
#include "vendora/sesion.h"
#include "vendora/salones/punto_venta_salones.h"
#include "vendora/salones/sub_reserva.h"

#include "baseria/abridores/registro_abridores.h"
#include "baseria/conexion_que_falla.h"
#include "baseria/formularios/modal.h"
#include "comun/conexion_compartida.h"
#include "comun/variables.h"
#include "lustrin/colores.h"
#include "lustrin/medidas.h"
#include "plataforma/configuracion.h"
#include "plataforma/dialogos.h"
#include "soporte/bases_prueba.h"
#include "telarin/barras/barrt.h"
#include "telarin/botones/boton2014.h"
#include "telarin/mesas/mesas.h"
#include "telarin/textbox/textbox.h"
#include "telarin/titulos/titulos_columnas.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFontMetrics>
#include <QRegularExpression>
#include <QImage>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <map>

using baseria::ConductorModal;
using plataforma::Valor;
using vendora::Calendario;
using vendora::SubHabitaciones;
using vendora::SubReserva;

namespace {

// The database of an engine is made at the first request and kept for the whole run. The lookup
// goes by key, so even an empty pointer is remembered and not asked for again. Rows written by one
// test are still there for the next, which is why the users of the reservations table clear it
// first.
std::shared_ptr<plataforma::Conexión> BaseDelMotor(pruebas::MotorPrueba motor) {
    static std::map<pruebas::MotorPrueba, std::shared_ptr<plataforma::Conexión>> bases;
    auto it = bases.find(motor);
    if (it != bases.end()) return it->second;
    return bases[motor] = pruebas::BaseDemo(motor);
}

QString Ruta(const char* archivo) { return QDir(QCoreApplication::applicationDirPath()).filePath(archivo); }

// The order matters: CagarDias takes the number of days from the two captions, and RevisarReservas
// colours the buttons that CagarDias has just built. Marks made before the rebuild would be lost
// with the old buttons.
void Mes(Calendario& cal, const QString& mes, const QString& año) {
    cal.Titulos(0)->setCaption(año);
    cal.Titulos(1)->setCaption(mes);
    cal.CagarDias();
    cal.RevisarReservas();
}

TEST(CalendarioDias, DiasDeCadaMesYBotonesSeparados) {
    // 1900 is divisible by 100 but not by 400, so its February has 28 days; 2000 is divisible by
    // 400 and gets 29. A month that does not exist, 13 or an empty one, falls back to 30 days.
    struct Caso {
        const char* mes;
        const char* año;
        int días;
    } casos[] = {{"02", "2024", 29}, {"02", "2023", 28}, {"02", "1900", 28}, {"02", "2000", 29},
                 {"04", "2024", 30}, {"03", "2024", 31}, {"12", "2024", 31}, {"13", "2024", 30}, {"", "2024", 30}};
    // One strip serves all the cases, so a shorter month after a longer one also shows that
    // surplus buttons go: from 29 days to 28, Cmd(28) must become null.
    Calendario cal;
    for (const Caso& c : casos) {
        cal.Titulos(0)->setCaption(c.año);
        cal.Titulos(1)->setCaption(c.mes);
        cal.CagarDias();
        ASSERT_EQ(cal.CantidadDías(), c.días) << c.mes << "/" << c.año;
        EXPECT_EQ(cal.Cmd(c.días - 1)->Caption(), QString::number(c.días));
        EXPECT_EQ(cal.Cmd(1)->x() - cal.Cmd(0)->x(), cal.Cmd(2)->x() - cal.Cmd(1)->x());
        EXPECT_EQ(cal.Cmd(c.días), nullptr);
    }
    // The strip starts on today's month and stays one row high.
    Calendario nuevo;
    EXPECT_EQ(nuevo.Titulos(1)->Caption(), QDate::currentDate().toString("MM"));
    EXPECT_EQ(nuevo.Titulos(0)->Caption(), QDate::currentDate().toString("yyyy"));
    const int alto = nuevo.height();
    nuevo.resize(900, 300);
    EXPECT_EQ(nuevo.height(), alto);
}

// Runs each test on a table with three known reservations. The rows belong to user 1 while the
// session user is 4, so a row saved by the card can be told apart by its user.
class Reservas : public ::testing::TestWithParam<pruebas::MotorPrueba> {
protected:
    void SetUp() override {
        c_ = BaseDelMotor(GetParam());
        SALTAR_SIN_MOTOR(c_);
        comun::FijarConexiónCompartida(c_);
        comun::VariablesBaseria().IdUsuario = "4";
        c_->Ejecutar("DELETE FROM HabitacionesReservas");
        const QString r = "INSERT INTO HabitacionesReservas (IdUsuario, Fecha, FechaInicio, FechaFin, IdCliente, "
                          "IdHabitacion, Personas) VALUES (1, ?, ?, ?, ?, ?, 2)";
        // Two reservations start on 5 February and one on 29 February. The calendar is expected to
        // mark those two days only, not the days on which the stays go on or end.
        c_->Ejecutar(r, {QDate(2024, 1, 20), QDate(2024, 2, 5), QDate(2024, 2, 7), 11, 16});
        c_->Ejecutar(r, {QDate(2024, 1, 21), QDate(2024, 2, 5), QDate(2024, 2, 6), 12, 17});
        c_->Ejecutar(r, {QDate(2024, 1, 22), QDate(2024, 2, 29), QDate(2024, 3, 1), 11, 18});
        // The lowest number is that of the first row inserted, the stay from 5 to 7 February in
        // room 16; the tests of an existing reservation count on those values.
        existente_ = c_->Consultar("SELECT MIN(Numero) FROM HabitacionesReservas").Campo(0).TextoInvariante();
    }
    // Connection and session variables are global to the process, so they are reset here for the
    // tests that follow.
    void TearDown() override {
        comun::FijarConexiónCompartida(nullptr);
        comun::VariablesBaseria() = {};
    }
    long long Filas() { return c_->Consultar("SELECT count(*) FROM HabitacionesReservas").Campo(0).Entero(); }

    std::shared_ptr<plataforma::Conexión> c_;
    plataforma::DiálogosDePrueba diálogos_;
    QString existente_;
};

TEST_P(Reservas, ElCalendarioMarcaLosDiasYCambiaDeMes) {
    Calendario cal;
    QSignalSpy fechas(&cal, &Calendario::CambiarFecha);
    Mes(cal, "02", "2024");
    for (int d = 1; d <= 29; ++d) {
        // Buttons count from zero, so day d is Cmd(d - 1). The tooltip carries how many
        // reservations start that day: "2" on the 5th, "1" on the 29th and nothing on the others.
        const bool marcado = d == 5 || d == 29;
        EXPECT_EQ(cal.Cmd(d - 1)->BackColor(), marcado ? vendora::kColorDíaReservas : vendora::kColorDíaLibre) << d;
        EXPECT_EQ(cal.Cmd(d - 1)->toolTip(), d == 5 ? "2" : d == 29 ? "1" : "") << d;
    }
    cal.Cmd_Click(4);
    ASSERT_EQ(fechas.size(), 1);
    EXPECT_EQ(fechas[0], (QList<QVariant>{"5", "02", "2024"}));

    // A new month: "*" is reported while the old strip still stands, then the
    // strip is rebuilt with no mark left over.
    int díasAlAvisar = 0;
    QObject::connect(&cal, &Calendario::CambiarFecha, [&] { díasAlAvisar = cal.CantidadDías(); });
    // Here the new month comes in as a field value and Titulos_Change does the rest, caption and
    // rebuild included, whereas Mes sets the caption and calls the steps itself.
    cal.Titulos(1)->setValorCampo("03");
    cal.Titulos_Change(1);
    ASSERT_EQ(fechas.size(), 2);
    EXPECT_EQ(fechas[1], (QList<QVariant>{"*", "03", "2024"}));
    EXPECT_EQ(díasAlAvisar, 29);
    EXPECT_EQ(cal.Titulos(1)->Caption(), "03");
    ASSERT_EQ(cal.CantidadDías(), 31);
    for (int i = 0; i < 31; ++i) {
        EXPECT_EQ(cal.Cmd(i)->BackColor(), vendora::kColorDíaLibre) << i;
        EXPECT_TRUE(cal.Cmd(i)->toolTip().isEmpty()) << i;
    }
    // A day button rebuilt from inside its own click does not take the strip down.
    QObject::connect(&cal, &Calendario::CambiarFecha, [&] { cal.CagarDias(); });
    // The click on day 31 emits CambiarFecha, whose slot calls CagarDias and so replaces the very
    // button whose click is still running.
    cal.Cmd(30)->Click();
    EXPECT_EQ(cal.CantidadDías(), 31);
}

TEST_P(Reservas, UnaReservaNuevaSeGrabaAlGuardarYNadaQuedaAlSalir) {
    // Two ways of saving and two ways of leaving, each run on a fresh card filled with the same
    // values; graba tells whether a row must be there afterwards.
    struct Caso {
        const char* nombre;
        std::function<void(SubReserva&)> acción;
        bool graba;
    } casos[] = {
        {"botón 1", [](SubReserva& f) { f.Operación(1); }, true},
        {"F10", [](SubReserva& f) { QTest::keyClick(f.Txt[5]->CampoTexto(), Qt::Key_F10); }, true},
        {"botón 0", [](SubReserva& f) { f.Operación(0); }, false},
        {"Esc", [](SubReserva& f) { QTest::keyClick(f.Txt[2]->CampoTexto(), Qt::Key_Escape); }, false},
    };
    for (const Caso& caso : casos) {
        const long long antes = Filas();
        bool cerrada = false;
        // The conductor has to exist before Nuevo is called: its callback receives the card while
        // Nuevo is still waiting for the answer, and each callback ends with an action that closes
        // the card.
        ConductorModal conductor([&](QDialog& d) {
            // The cast to a reference throws std::bad_cast if some other dialog turns up, so the
            // boxes are not touched on the wrong form.
            auto& f = dynamic_cast<SubReserva&>(d);
            EXPECT_EQ(f.Txt[1]->Text().Fecha(), QDate::currentDate());
            EXPECT_EQ(f.Txt[2]->Text().Fecha(), QDate::currentDate());
            EXPECT_EQ(f.Txt[3]->Text().Fecha(), QDate::currentDate().addDays(1));
            // Nothing is written while the card is open.
            EXPECT_EQ(Filas(), antes);
            // The boxes match the columns read back below: 0 is the customer, 1 the date of the
            // reservation, 2 and 3 the start and end, 4 the room and 5 the number of people. Box 1
            // keeps the proposed date of today.
            f.Txt[0]->setText(Valor(12));
            f.Txt[2]->setText(Valor(QDate(2024, 3, 8)));
            f.Txt[3]->setText(Valor(QDate(2024, 3, 10)));
            f.Txt[4]->setText(Valor(17));
            f.Txt[5]->setText(Valor(3));
            caso.acción(f);
            // Read inside the callback, while the card is certain to exist; Nuevo gives back only
            // the number.
            cerrada = f.Cerrada();
        });
        const QString número = SubReserva::Nuevo("0");
        EXPECT_TRUE(cerrada) << caso.nombre;
        // "0" is the answer for a card left without saving, the same value that asks Nuevo for a
        // new reservation.
        if (!caso.graba) {
            EXPECT_EQ(número, "0") << caso.nombre;
            EXPECT_EQ(Filas(), antes) << caso.nombre;
            continue;
        }
        ASSERT_NE(número, "0") << caso.nombre;
        EXPECT_EQ(Filas(), antes + 1);
        plataforma::Registros r = c_->Consultar(
            "SELECT IdUsuario, Fecha, FechaInicio, FechaFin, IdCliente, IdHabitacion, Personas FROM HabitacionesReservas "
            "WHERE Numero = ?",
            {número});
        ASSERT_FALSE(r.Fin());
        EXPECT_EQ(r.Campo(0).Entero(), 4);
        EXPECT_EQ(r.Campo(1).Fecha(), QDate::currentDate());
        EXPECT_EQ(r.Campo(2).Fecha(), QDate(2024, 3, 8));
        EXPECT_EQ(r.Campo(3).Fecha(), QDate(2024, 3, 10));
        EXPECT_EQ(r.Campo(4).Entero(), 12);
        EXPECT_EQ(r.Campo(5).Entero(), 17);
        EXPECT_EQ(r.Campo(6).Entero(), 3);
        // The saved row is removed, so the next case starts again from the three rows of the
        // fixture.
        c_->Ejecutar("DELETE FROM HabitacionesReservas WHERE Numero = ?", {número});
    }
    // Saved at once, the card writes the dates it proposed.
    ConductorModal conductor([](QDialog& d) { dynamic_cast<SubReserva&>(d).Operación(1); });
    const QString número = SubReserva::Nuevo("0");
    plataforma::Registros r =
        c_->Consultar("SELECT FechaInicio, FechaFin, IdUsuario FROM HabitacionesReservas WHERE Numero = ?", {número});
    ASSERT_FALSE(r.Fin());
    EXPECT_EQ(r.Campo(0).Fecha(), QDate::currentDate());
    EXPECT_EQ(r.Campo(1).Fecha(), QDate::currentDate().addDays(1));
    EXPECT_EQ(r.Campo(2).Entero(), 4);
}

TEST_P(Reservas, UnaReservaExistenteSeModificaOSeDejaComoEstaba) {
    // F10 writes what changed and answers the number.
    {
        ConductorModal conductor([&](QDialog& d) {
            auto& f = dynamic_cast<SubReserva&>(d);
            EXPECT_EQ(f.Txt[2]->Text().Fecha(), QDate(2024, 2, 5));
            EXPECT_EQ(f.Txt[4]->Text().Entero(), 16);
            f.Txt[5]->setText(Valor(4));
            // The key goes straight to the form's handler, which answers true when it has dealt
            // with it.
            EXPECT_TRUE(f.Tecla(Qt::Key_F10));
        });
        EXPECT_EQ(SubReserva::Nuevo(existente_), existente_);
    }
    EXPECT_EQ(c_->Consultar("SELECT Personas, IdCliente FROM HabitacionesReservas WHERE Numero = ?", {existente_}).Campo(0).Entero(), 4);
    // Esc and button 0 answer "0", write nothing and delete nothing.
    for (int salida : {0, 1}) {
        ConductorModal conductor([&](QDialog& d) {
            auto& f = dynamic_cast<SubReserva&>(d);
            f.Txt[5]->setText(Valor(9));
            if (salida == 0) f.Operación(0);
            else f.Tecla(Qt::Key_Escape);
        });
        EXPECT_EQ(SubReserva::Nuevo(existente_), "0");
        EXPECT_EQ(c_->Consultar("SELECT Personas FROM HabitacionesReservas WHERE Numero = ?", {existente_}).Campo(0).Entero(), 4);
    }
    EXPECT_EQ(Filas(), 3);
}

// A card whose save is refused says so and stays open with what was typed; saved
// again once the database answers, it closes with its number. For an existing
// reservation (its change refused) and a new one (its row refused).
TEST_P(Reservas, UnaReservaQueNoSeGrabaQuedaAbierta) {
    // The verb is the statement to be refused: saving an existing reservation sends an UPDATE,
    // saving a new one an INSERT.
    struct Caso {
        const char* nombre;
        const char* verbo;
        bool existente;
    } casos[] = {{"existente", "UPDATE", true}, {"nueva", "INSERT", false}};
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        // Without this, the message shown in the first case would satisfy the check for the
        // second.
        diálogos_->Limpiar();
        const long long antes = Filas();
        bool fallar = true;
        const QString verbo = QString::fromUtf8(k.verbo);
        // Only a statement that begins with the chosen verb and names the reservations table
        // fails; reads still work, so the card can open. simplified() drops leading blanks and
        // line breaks, which would otherwise defeat startsWith. The flag is captured by reference,
        // so the callback can end the failure while the card is open.
        comun::FijarConexiónCompartida(std::make_shared<pruebas::ConexiónQueFalla>(c_, [&](const QString& sql) {
            const QString t = sql.simplified();
            return fallar && t.startsWith(verbo, Qt::CaseInsensitive) && t.contains("HabitacionesReservas", Qt::CaseInsensitive);
        }));
        ConductorModal conductor([&](QDialog& d) {
            auto& f = dynamic_cast<SubReserva&>(d);
            f.Txt[5]->setText(Valor(7));
            f.Operación(1);
            EXPECT_FALSE(f.Cerrada());
            // A refused save leaves the result at "0", as if nothing had been answered yet.
            EXPECT_EQ(f.Resultado(), "0");
            EXPECT_TRUE(diálogos_->Mostró("disco dañado"));
            EXPECT_EQ(f.Txt[5]->Text().Entero(), 7);
            if (k.existente && GetParam() == pruebas::MotorPrueba::SQLite) {
                f.show();
                QCoreApplication::processEvents();
                EXPECT_TRUE(f.grab().save(Ruta("sub_reserva_no_grabada.png")));
            }
            // From here the same statement goes through, and the second attempt is made on the
            // same card without typing anything again.
            fallar = false;
            f.Operación(1);
            EXPECT_TRUE(f.Cerrada());
        });
        const QString número = SubReserva::Nuevo(k.existente ? existente_ : QStringLiteral("0"));
        ASSERT_NE(número, "0");
        if (k.existente) { EXPECT_EQ(número, existente_); }
        // An existing reservation is changed in place, so the count stays; a new one adds exactly
        // one row in spite of the two attempts.
        EXPECT_EQ(Filas(), antes + (k.existente ? 0 : 1));
        EXPECT_EQ(c_->Consultar("SELECT Personas FROM HabitacionesReservas WHERE Numero = ?", {número}).Campo(0).Entero(), 7);
        // The failing connection holds references to fallar and verbo, which end with this pass of
        // the loop, so the plain connection is put back first.
        comun::FijarConexiónCompartida(c_);
    }
}

TEST_P(Reservas, UnClienteNuevoEntraEnLaCajaDelCliente) {
    QString respuesta;
    // Stands in for the customer card while this object lives. The answer is captured by reference
    // and read at each opening, so setting respuesta just before an action decides what that
    // opening returns.
    baseria::AbridorTemporal ficha("SubContactoElectronico", [&](const QStringList&) { return respuesta; });
    ConductorModal conductor([&](QDialog& d) {
        auto& f = dynamic_cast<SubReserva&>(d);
        respuesta = "12";
        f.CmdCliente->Click();
        EXPECT_EQ(f.Txt[0]->Text().Entero(), 12);
        // A cancelled card changes nothing; the keypad's "+" opens it too.
        respuesta = "0";
        // The key is pressed in the end date box, yet the customer chosen goes to box 0; the "0"
        // of a cancelled card leaves the 12 that was there.
        QTest::keyClick(f.Txt[3]->CampoTexto(), Qt::Key_Plus, Qt::KeypadModifier);
        EXPECT_EQ(f.Txt[0]->Text().Entero(), 12);
        respuesta = "11";
        QTest::keyClick(f.Txt[3]->CampoTexto(), Qt::Key_Plus, Qt::KeypadModifier);
        EXPECT_EQ(f.Txt[0]->Text().Entero(), 11);
        f.Operación(0);
    });
    EXPECT_EQ(SubReserva::Nuevo("0"), "0");
}

TEST_P(Reservas, LaHabitacionElegidaOCero) {
    // AbrirPorNombre finds a form by its registered name, so the registration comes before the
    // cases.
    vendora::RegistrarAbridoresReservas();
    struct Caso {
        const char* nombre;
        std::function<void(SubHabitaciones&)> acción;
        const char* resultado;
    } casos[] = {
        {"aceptar de una vez", [](SubHabitaciones& f) { f.CmdAceptar->Click(); }, "17"},
        {"F10", [](SubHabitaciones& f) { QTest::keyClick(f.Txt[0]->CampoTexto(), Qt::Key_F10); }, "17"},
        {"otra habitación", [](SubHabitaciones& f) {
             f.Txt[0]->setText(Valor(18));
             emit f.Txt[0]->CambioValor(Valor(18));  // as a choice from the list reports it
             f.Aceptar();
         }, "18"},
        {"Esc", [](SubHabitaciones& f) { QTest::keyClick(f.Txt[0]->CampoTexto(), Qt::Key_Escape); }, "0"},
        {"barra", [](SubHabitaciones& f) { f.BarrT->Operacion(0); }, "0"},
        {"más del teclado", [](SubHabitaciones& f) {
             // The keypad's "+" is taken by the form but does not close it; accepting afterwards
             // still gives the room it was opened with.
             EXPECT_TRUE(f.Tecla(Qt::Key_Plus, Qt::KeypadModifier));
             EXPECT_FALSE(f.Cerrada());
             f.Aceptar();
         }, "17"},
    };
    for (const Caso& caso : casos) {
        ConductorModal conductor([&](QDialog& d) { caso.acción(dynamic_cast<SubHabitaciones&>(d)); });
        // Each case opens the form on room 17: accepting without a change answers "17", a new
        // choice answers its own number and leaving answers "0".
        EXPECT_EQ(baseria::AbrirPorNombre("SubHabitaciones", {"17"}), QString(caso.resultado)) << caso.nombre;
    }
    // Choosing a room only returns a number; the reservations table keeps its three rows.
    EXPECT_EQ(Filas(), 3);
    // The registry outlives the test, so both names are taken out again.
    baseria::QuitarAbridor("SubHabitaciones");
    baseria::QuitarAbridor("SubReserva");
}

TEST_P(Reservas, UnaLecturaFallidaNoMarcaNada) {
    Calendario cal;
    comun::FijarConexiónCompartida(pruebas::SQLiteVacía());  // no schema: the view is missing
    // The number of days comes from the captions and not from the database, so the strip still
    // gets its 29 buttons; only the marks are missing, and the failure is shown in a message.
    Mes(cal, "02", "2024");
    EXPECT_EQ(cal.CantidadDías(), 29);
    for (int i = 0; i < 29; ++i) EXPECT_EQ(cal.Cmd(i)->BackColor(), vendora::kColorDíaLibre);
    EXPECT_FALSE(diálogos_->mensajes.empty());
}

INSTANCIAR_EN_AMBOS_MOTORES(Motores, Reservas);

// The strip with its marked days, the card and the room choice, written beside
// the test program.
TEST(CalendarioImagen, GuardaElCalendarioLaReservaYLaHabitacion) {
    // This test has no fixture, so it sets the shared connection, the dialogs and its own rows
    // itself. The database is the one the SQLite runs of Reservas use, hence the DELETE before the
    // inserts.
    auto c = BaseDelMotor(pruebas::MotorPrueba::SQLite);
    plataforma::DiálogosDePrueba diálogos;
    comun::FijarConexiónCompartida(c);
    c->Ejecutar("DELETE FROM HabitacionesReservas");
    const QString r = "INSERT INTO HabitacionesReservas (IdUsuario, Fecha, FechaInicio, FechaFin, IdCliente, IdHabitacion, "
                      "Personas) VALUES (1, ?, ?, ?, 11, 16, 2)";
    c->Ejecutar(r, {QDate(2024, 1, 20), QDate(2024, 2, 5), QDate(2024, 2, 7)});
    c->Ejecutar(r, {QDate(2024, 1, 20), QDate(2024, 2, 14), QDate(2024, 2, 16)});
    {
        Calendario cal;
        // At the minimum width the strip is at its tightest, which makes the check of the last
        // day's right edge below meaningful.
        cal.resize(cal.minimumWidth(), cal.height());
        Mes(cal, "02", "2024");
        cal.show();
        // Lets pending layout and paint events run before the picture is taken.
        QCoreApplication::processEvents();
        const QImage img = cal.grab().toImage();
        EXPECT_TRUE(img.save(Ruta("calendario_reservas.png")));
        // A marked day shows salmon inside its button, an unmarked one white.
        auto colorEn = [&](int i) {
            const QRect g = cal.Cmd(i)->geometry();
            // Samples a point three pixels in from the button's top left corner. The mask drops
            // the alpha byte, so only red, green and blue are compared.
            return QColor(img.pixel(g.left() + 3, g.top() + 3)).rgb() & 0xFFFFFF;
        };
        EXPECT_EQ(colorEn(4), lustrin::AQColor(vendora::kColorDíaReservas).rgb() & 0xFFFFFF);
        // Index 5 is 6 February, in the middle of the stay from the 5th to the 7th; it stays white
        // because only the starting day is marked.
        EXPECT_EQ(colorEn(5), 0xFFFFFFu);
        // The last day of the month lies inside the strip.
        EXPECT_LE(cal.Cmd(28)->geometry().right(), cal.width());
    }
    const QString número = c->Consultar("SELECT MIN(Numero) FROM HabitacionesReservas").Campo(0).TextoInvariante();
    {
        SubReserva f;
        // Abrir fills the card without waiting for an answer as Nuevo does, so the test can show
        // it and take its picture.
        f.Abrir(número);
        f.show();
        QCoreApplication::processEvents();
        EXPECT_TRUE(f.grab().save(Ruta("sub_reserva.png")));
    }
    {
        SubReserva f;
        // "0" opens the card for a new reservation, with its proposed dates.
        f.Abrir("0");
        f.show();
        QCoreApplication::processEvents();
        EXPECT_TRUE(f.grab().save(Ruta("sub_reserva_nueva.png")));
    }
    {
        SubHabitaciones f;
        f.Abrir("17");
        f.show();
        QCoreApplication::processEvents();
        EXPECT_TRUE(f.grab().save(Ruta("sub_habitaciones.png")));
    }
    {
        // The demo's rooms salon: the last room is taken by a stay. Room tiles
        // need the height of the picture and the information strip.
        plataforma::GuardarAjuste(NombreAplicaciónVendora, "Variables", "Alto_Mesas", "1100");
        vendora::PuntoVentaSalones piso;
        piso.resize(lustrin::TwipsAPíxeles(8000), lustrin::TwipsAPíxeles(2600));
        piso.CargarMesas(4, "HABITACIONES", 0, 3);
        piso.setActualizar(1);
        piso.show();
        QCoreApplication::processEvents();
        EXPECT_TRUE(piso.grab().save(Ruta("salon_habitaciones.png")));
        // Each room's picture and caption lines fit above its information strip.
        for (int i = 0; i < 3; ++i) {
            const telarin::Boton2014* b = piso.Cmd(i)->Cmd(0);
            // A run of line breaks counts as one separator and empty parts are skipped, so
            // "A\r\n\r\nB" gives 2 lines.
            const int líneas = int(b->Caption().split(QRegularExpression("[\\r\\n]+"), Qt::SkipEmptyParts).size());
            // With a picture 32 pixels high, 3 caption lines and a font height of 15, the button
            // needs at least 32 + 3 * 15 = 77 pixels.
            EXPECT_GE(b->height(), b->PictureNormal().height() + líneas * QFontMetrics(b->font()).height())
                << b->Caption().toStdString() << " " << b->height() << " " << b->PictureNormal().height();
        }
        // Stored settings last beyond the salon, so the height saved for this picture is removed
        // again.
        plataforma::BorrarAjuste(NombreAplicaciónVendora, "Variables");
    }
    // There is no TearDown here to release the shared connection.
    comun::FijarConexiónCompartida(nullptr);
}

}  // namespace
