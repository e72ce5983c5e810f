// The lookup list on an SQLite table: when it asks the database, how it
// filters, what each way of closing answers, and typed quotes and wildcards.
#include "basedatos/basedatos.h"
#include "nucleo_sesion_prueba.h"
#include "plataforma/dialogos.h"
#include "soporte/bases_prueba.h"
#include "soporte/imagenes_prueba.h"
#include "telarin/emergentes/lista_combobox.h"
#include "telarin/emergentes/servicio_emergentes.h"
#include "telarin/textbox/orden_lista.h"
#include "telarin/textbox/textbox.h"
#include "textbox_formulario_prueba.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>

namespace {

using telarin::ListaComboBox;

QStringList Elementos(const QListWidget* lista) {
    QStringList r;
    for (int i = 0; i < lista->count(); ++i) r << lista->item(i)->text();
    return r;
}

// Runs each test on an empty base of the engine given as the parameter, fills it and makes it the
// shared connection that the list asks. The list itself is one shared instance, so TearDown hides
// it if a test leaves it open.
class ListaComboBoxPrueba : public ::testing::TestWithParam<pruebas::MotorPrueba> {
protected:
    void SetUp() override {
        basedatos::RegistrarProcedimientosYFunciones();
        base_ = pruebas::BaseVacía(GetParam());
        // A skip here also skips the test body, but TearDown still runs, so it must not count on
        // base_.
        if (!base_) GTEST_SKIP() << "PostgreSQL no disponible (ORBELIA_PG_HOST sin fijar)";
        // The names hold a quote, a percent sign and an underscore, which mean something in SQL,
        // for the searches that type them. Marta is the only inactive row.
        QString guion = QStringLiteral(
            "CREATE TABLE Contactos (IdContacto INTEGER, Nombre TEXT, Ciudad TEXT, Activo INTEGER);"
            "INSERT INTO Contactos VALUES (1, 'Ana', 'Cali', 1), (2, 'Mario', 'Bogota', 1), "
            "(3, 'O''Brien', 'Cali', 1), (4, '100% Real', 'Cali', 1), (5, 'A_B', 'Cali', 1), "
            "(6, 'Marta', 'Pasto', 0);");
        // Forty more names with ma, so that with Mario and Marta 42 rows match, more than the list
        // shows. Id 100 + i belongs to Maria i, from 101 to 140.
        for (int i = 1; i <= 40; ++i)
            guion += QStringLiteral("INSERT INTO Contactos VALUES (%1, 'Maria %2', 'Cali', 1);").arg(100 + i).arg(i);
        base_->EjecutarGuion(guion);
        comun::FijarConexiónCompartida(base_);
    }

    // Opens the shared list without its modal loop, shown and active.
    ListaComboBox& Abrir(const QString& datos, const QString& items = QString(), int mínimo = 1) {
        ListaComboBox& lista = ListaComboBox::Instancia();
        // Preparar answers false when the data cannot form a list. The window then stays closed,
        // and abierta_ tells the test.
        abierta_ = lista.Preparar(100, 100, datos, items, mínimo);
        if (abierta_) {
            lista.show();
            lista.activateWindow();
            QApplication::setActiveWindow(&lista);
            EXPECT_TRUE(QTest::qWaitForWindowActive(&lista));
            lista.CampoBúsqueda()->setFocus();
            QCoreApplication::processEvents();
        }
        return lista;
    }
    void TearDown() override {
        if (ListaComboBox::Instancia().isVisible()) ListaComboBox::Instancia().hide();
    }

    pruebas::SesiónLimpia sesión_;
    plataforma::DiálogosDePrueba diálogos_;
    std::shared_ptr<plataforma::Conexión> base_;
    bool abierta_ = false;
};

// After the first field, the data gives the starting text, the columns with the Id first, the
// table and a condition. With a minimum of 1 the second letter makes the query, and further
// letters narrow the rows held. Falling back to m empties the list, so typing ar starts a second
// query at ma.
TEST_P(ListaComboBoxPrueba, PreguntaUnaVezPasadoElMínimoYFiltraLoEscrito) {
    ListaComboBox& l = Abrir(QStringLiteral("3000||IdContacto,Nombre|Contactos|"));
    QTest::keyClicks(l.CampoBúsqueda(), QStringLiteral("m"));
    EXPECT_EQ(l.ConsultasHechas(), 0);
    EXPECT_EQ(l.Lista()->count(), 0);
    QTest::keyClicks(l.CampoBúsqueda(), QStringLiteral("a"));
    EXPECT_EQ(l.ConsultasHechas(), 1);
    EXPECT_EQ(l.Lista()->count(), 31);  // 42 names hold "ma": at most 31 are listed
    QTest::keyClicks(l.CampoBúsqueda(), QStringLiteral("rio"));
    EXPECT_EQ(l.ConsultasHechas(), 1);
    EXPECT_EQ(Elementos(l.Lista()), QStringList{QStringLiteral("Mario")});
    for (int i = 0; i < 4; ++i) QTest::keyClick(l.CampoBúsqueda(), Qt::Key_Backspace);
    EXPECT_EQ(l.Lista()->count(), 0);
    QTest::keyClicks(l.CampoBúsqueda(), QStringLiteral("ar"));
    EXPECT_EQ(l.ConsultasHechas(), 2);
    // The typed text goes to the database as a bound parameter, not inside the SQL text.
    EXPECT_TRUE(l.ÚltimaConsulta().contains(QStringLiteral("LIKE UPPER(?)")));
    EXPECT_TRUE(diálogos_->mensajes.empty());
}

TEST_P(ListaComboBoxPrueba, CondiciónExtraYTextoInicial) {
    ListaComboBox& l = Abrir(QStringLiteral("3000|mar|IdContacto,Nombre|Contactos|Activo=0"));
    EXPECT_EQ(l.ConsultasHechas(), 1);  // a starting text past the minimum is looked up at once
    EXPECT_EQ(Elementos(l.Lista()), QStringList{QStringLiteral("Marta")});
    // The caret stands after the starting text, so the next key adds to it.
    EXPECT_EQ(l.CampoBúsqueda()->cursorPosition(), 3);
}

// The first Enter moves to row 0 of the list and the second answers it: the columns asked for, in
// their order, joined by bars.
TEST_P(ListaComboBoxPrueba, EnterDosVecesEligeLaPrimeraFila) {
    ListaComboBox& l = Abrir(QStringLiteral("3000||IdContacto,Nombre,Ciudad|Contactos|"));
    QTest::keyClicks(l.CampoBúsqueda(), QStringLiteral("mario"));
    QTest::keyClick(l.CampoBúsqueda(), Qt::Key_Return);
    EXPECT_TRUE(l.Lista()->hasFocus());
    EXPECT_EQ(l.Lista()->currentRow(), 0);
    EXPECT_TRUE(l.Abierta());
    QTest::keyClick(l.Lista(), Qt::Key_Return);
    EXPECT_FALSE(l.Abierta());
    EXPECT_EQ(l.Resultado(), QStringLiteral("2|Mario|Bogota"));
}

// Enter lands on row 0 and two arrows reach row 2 with the list still open. A click on row 1 then
// answers that row, not the one that was current.
TEST_P(ListaComboBoxPrueba, FlechasNoEligenYElClicSí) {
    ListaComboBox& l = Abrir(QStringLiteral("3000||IdContacto,Nombre|Contactos|"));
    QTest::keyClicks(l.CampoBúsqueda(), QStringLiteral("mar"));
    QTest::keyClick(l.CampoBúsqueda(), Qt::Key_Return);
    QTest::keyClick(l.Lista(), Qt::Key_Down);
    QTest::keyClick(l.Lista(), Qt::Key_Down);
    EXPECT_TRUE(l.Abierta());
    EXPECT_EQ(l.Lista()->currentRow(), 2);
    const QRect r = l.Lista()->visualItemRect(l.Lista()->item(1));
    QTest::mouseClick(l.Lista()->viewport(), Qt::LeftButton, {}, r.center());
    EXPECT_FALSE(l.Abierta());
    EXPECT_EQ(l.Resultado().section(u'|', 1, 1), l.Lista()->item(1)->text());
}

// A deliberate cancel answers -1. A click away or the pointer's absence answers a lone bar
// instead, so a caller can tell the two apart.
TEST_P(ListaComboBoxPrueba, EscapeYLaImagenDeCierreCancelan) {
    ListaComboBox& l = Abrir(QStringLiteral("3000||IdContacto,Nombre|Contactos|"));
    QTest::keyClicks(l.CampoBúsqueda(), QStringLiteral("ana"));
    QTest::keyClick(l.CampoBúsqueda(), Qt::Key_Escape);
    EXPECT_FALSE(l.Abierta());
    EXPECT_EQ(l.Resultado(), QStringLiteral("-1"));
    ListaComboBox& l2 = Abrir(QStringLiteral("3000||IdContacto,Nombre|Contactos|"));
    QTest::mouseClick(l2.ImagenCerrar(), Qt::LeftButton);
    EXPECT_FALSE(l2.Abierta());
    EXPECT_EQ(l2.Resultado(), QStringLiteral("-1"));
}

// When the Id and the shown column are the same, a text that matches nothing is a valid answer and
// comes back as both. With a separate Id there is none to give, so Enter answers -1.
TEST_P(ListaComboBoxPrueba, TextoLibreSóloConLaMismaColumna) {
    for (const char* campos : {"Nombre,Nombre", "IdContacto,Nombre"}) {
        SCOPED_TRACE(campos);
        ListaComboBox& l = Abrir(QStringLiteral("3000||%1|Contactos|").arg(QLatin1String(campos)));
        QTest::keyClicks(l.CampoBúsqueda(), QStringLiteral("zzz"));
        EXPECT_EQ(l.Lista()->count(), 0);
        QTest::keyClick(l.CampoBúsqueda(), Qt::Key_Return);
        EXPECT_FALSE(l.Abierta());
        EXPECT_EQ(l.Resultado(), QString::fromLatin1(campos).startsWith(u'N') ? QStringLiteral("zzz|zzz")
                                                                           : QStringLiteral("-1"));
    }
    // The same column twice is selected once, as Id and as itself.
    ListaComboBox& l = Abrir(QStringLiteral("3000||Ciudad,Ciudad,IdContacto|Contactos|"));
    QTest::keyClicks(l.CampoBúsqueda(), QStringLiteral("bog"));
    QTest::keyClick(l.CampoBúsqueda(), Qt::Key_Return);
    QTest::keyClick(l.Lista(), Qt::Key_Return);
    EXPECT_EQ(l.Resultado(), QStringLiteral("Bogota|Bogota"));
}

// A minimum of 0 makes a single character enough to ask. Taken as wildcards, % and _ would list
// other names too; here each finds only the name that holds it, and a text with SQL in it finds
// nothing.
TEST_P(ListaComboBoxPrueba, ComillasYComodinesEscritosSonDatos) {
    struct {
        const char* escrito;
        QStringList esperados;
    } casos[] = {
        {"'", {QStringLiteral("O'Brien")}},
        {"%", {QStringLiteral("100% Real")}},
        {"_", {QStringLiteral("A_B")}},
        {"' OR 1=1 --", {}},
        {"\\", {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.escrito);
        ListaComboBox& l = Abrir(QStringLiteral("3000||IdContacto,Nombre|Contactos|"), QString(), 0);
        QTest::keyClicks(l.CampoBúsqueda(), QString::fromLatin1(c.escrito));
        EXPECT_EQ(Elementos(l.Lista()), c.esperados);
        l.hide();
    }
    EXPECT_TRUE(diálogos_->mensajes.empty());
    // The pattern puts a backslash before %, _ and the backslash itself, then adds a bare % at
    // both ends so that the text can stand anywhere in the name.
    EXPECT_EQ(telarin::PatrónContiene(QStringLiteral("5%_\\")), QStringLiteral("%5\\%\\_\\\\%"));
}

// A fixed list matches from the start of each item and ignores case. Emptying the search does not
// bring the other items back: dos stays alone after the Backspace.
TEST_P(ListaComboBoxPrueba, ListaFijaSeAcortaPorElComienzo) {
    ListaComboBox& l = Abrir(QString(), QStringLiteral("Uno|dos|Tres"));
    EXPECT_EQ(Elementos(l.Lista()), (QStringList{QStringLiteral("Uno"), QStringLiteral("dos"), QStringLiteral("Tres")}));
    QTest::keyClicks(l.CampoBúsqueda(), QStringLiteral("D"));
    EXPECT_EQ(Elementos(l.Lista()), QStringList{QStringLiteral("dos")});
    QTest::keyClick(l.CampoBúsqueda(), Qt::Key_Backspace);
    EXPECT_EQ(Elementos(l.Lista()), QStringList{QStringLiteral("dos")});
    QTest::keyClick(l.CampoBúsqueda(), Qt::Key_Return);
    QTest::keyClick(l.Lista(), Qt::Key_Return);
    // The Id is the item's place in the whole list, counted from 0, so dos answers 1 although it
    // is the only row shown.
    EXPECT_EQ(l.Resultado(), QStringLiteral("1|dos"));
    EXPECT_EQ(l.ConsultasHechas(), 0);
    // The key that opened the list narrows it at once and stays unselected, so
    // that the next key adds to it.
    ListaComboBox& l2 = Abrir(QStringLiteral("3000|t"), QStringLiteral("Uno|dos|Tres"));
    EXPECT_EQ(Elementos(l2.Lista()), QStringList{QStringLiteral("Tres")});
    QTest::keyClicks(l2.CampoBúsqueda(), QStringLiteral("r"));
    EXPECT_EQ(l2.CampoBúsqueda()->text(), QStringLiteral("tr"));
}

// A click away from the list closes it like the pointer's absence: nothing
// chosen, nothing cleared.
TEST_P(ListaComboBoxPrueba, ClicFueraCierraSinBorrar) {
    ListaComboBox& l = Abrir(QStringLiteral("3000|ma|IdContacto,Nombre|Contactos|"));
    l.close();
    EXPECT_FALSE(l.Abierta());
    EXPECT_EQ(l.Resultado(), QStringLiteral("|"));
}

// With the flag set, typed letters turn into capitals in the search box; the item keeps its own
// case and is still found.
TEST_P(ListaComboBoxPrueba, MayúsculasDeLaBibliotecaEnLaBúsqueda) {
    telarin::Sesión().SWMayúsculas = 1;
    ListaComboBox& l = Abrir(QString(), QStringLiteral("uno|dos"));
    QTest::keyClicks(l.CampoBúsqueda(), QStringLiteral("d"));
    EXPECT_EQ(l.CampoBúsqueda()->text(), QStringLiteral("D"));
    EXPECT_EQ(Elementos(l.Lista()), QStringList{QStringLiteral("dos")});
}

// A single column gives an Id but nothing to show, so the window does not open and one information
// message says why.
TEST_P(ListaComboBoxPrueba, SinColumnaAMostrarNoSeAbre) {
    ListaComboBox& l = Abrir(QStringLiteral("3000||Nombre|Contactos|"));
    EXPECT_FALSE(abierta_);
    EXPECT_EQ(l.Resultado(), QString());
    ASSERT_EQ(diálogos_->mensajes.size(), 1u);
    EXPECT_EQ(diálogos_->mensajes[0].texto, QStringLiteral("Información insuficiente para formar la lista"));
    EXPECT_EQ(diálogos_->mensajes[0].título, QStringLiteral("Crear lista"));
    EXPECT_EQ(diálogos_->mensajes[0].estilo, plataforma::Información);
}

// Each tick outside takes 30 from the opacity: 255 - 3 x 30 = 165. After eight it reaches 15 and
// goes no lower, and the twelfth closes the list. One tick with the pointer inside restores 255
// and clears the count, so the twelve must come in a row.
TEST_P(ListaComboBoxPrueba, SeDesvaneceYSeCierraConElPunteroFuera) {
    QPoint cursor(-50, -50);
    telarin::FijarFuenteCursor([&] { return cursor; });
    ListaComboBox& l = Abrir(QStringLiteral("3000||IdContacto,Nombre|Contactos|"));
    l.IniciarVigilancia();
    for (int i = 1; i <= 3; ++i) l.TickVigilancia();
    EXPECT_EQ(l.Opacidad(), 165);
    cursor = l.geometry().center();  // back inside: opaque again
    l.TickVigilancia();
    EXPECT_EQ(l.Opacidad(), 255);
    EXPECT_EQ(l.TicksFuera(), 0);
    cursor = QPoint(-50, -50);
    for (int i = 1; i <= 11; ++i) l.TickVigilancia();
    EXPECT_TRUE(l.Abierta());
    EXPECT_EQ(l.Opacidad(), 15);
    l.TickVigilancia();
    EXPECT_FALSE(l.Abierta());
    EXPECT_EQ(l.Resultado(), QStringLiteral("|"));
    telarin::FijarFuenteCursor({});
}

TEST_P(ListaComboBoxPrueba, MostrarFiltroModalDevuelveLaRespuesta) {
    // MostrarFiltro does not return until the list closes, so the Escape is queued before the call
    // and runs inside its loop.
    QTimer::singleShot(0, [] {
        ListaComboBox& l = ListaComboBox::Instancia();
        QTest::keyClick(l.CampoBúsqueda(), Qt::Key_Escape);
    });
    EXPECT_EQ(ListaComboBox::Instancia().MostrarFiltro(10, 10, QStringLiteral("3000||IdContacto,Nombre|Contactos|"),
                                                      QString(), 1),
              QStringLiteral("-1"));
}

// Keys typed into a lookup box reach the search whatever the typing speed: at
// full speed every key is already waiting for the window that had the keyboard
// when the list opens; slowly, each goes to the window that has it then.
TEST_P(ListaComboBoxPrueba, CadaTeclaLlegaALaBúsquedaAUnaYOtraVelocidad) {
    // Each number typed has a near twin. Losing the first key of 202 leaves 02, which 002 also
    // holds, and losing the last 7 of 79888777 leaves 7988877, a name of its own, so a lost key
    // shows up as a wrong text or row.
    base_->EjecutarGuion(QStringLiteral("INSERT INTO Contactos VALUES (200, '002', 'Cali', 1), "
                                        "(201, '202', 'Cali', 1), (202, '7988877', 'Cali', 1), "
                                        "(203, '79888777', 'Cali', 1);"));
    struct Caso {
        int pausa;  // ms between keys
        const char* escrito;
        const char* elegido;
    } casos[] = {{0, "202", "201|202"}, {700, "202", "201|202"}, {0, "79888777", "203|79888777"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(QStringLiteral("%1 ms, %2").arg(c.pausa).arg(QLatin1String(c.escrito)).toStdString());
        pruebas::FormularioCaja f;
        f.caja->setApariencia(telarin::TextBox::ComboBox);
        f.caja->setRowSource(QStringLiteral("Contactos"));
        f.caja->setListField(QStringLiteral("IdContacto,Nombre"));
        f.caja->setFiltroCombo(QStringLiteral("Activo=1"));
        f.caja->LlenarDatos(plataforma::Valor(QString()), 0);
        f.Entrar();
        const QString escrito = QString::fromLatin1(c.escrito);
        // Keys are posted to the window and not to a widget, so Qt picks the widget that receives
        // them, as it does for a real keyboard.
        QWindow* principal = f.ventana.windowHandle();
        auto tecla = [](QWindow* destino, QChar ch) {
            const int k = Qt::Key_0 + ch.digitValue();
            // The event queue takes ownership of a posted event and deletes it, so each one is
            // made with new.
            QCoreApplication::postEvent(destino, new QKeyEvent(QEvent::KeyPress, k, Qt::NoModifier, QString(ch)));
            QCoreApplication::postEvent(destino, new QKeyEvent(QEvent::KeyRelease, k, Qt::NoModifier, QString(ch)));
        };
        QString visto;
        // Once the search holds what was typed (or the wait is over), Enter
        // twice picks the first row.
        QTimer vigía;
        QElapsedTimer reloj;
        reloj.start();
        // Three seconds beyond the typing time: 202 at 700 ms gets 3000 + 3 x 700 = 5100 ms, while
        // its last key is sent at 1400.
        const int límite = 3000 + c.pausa * int(escrito.size());
        QObject::connect(&vigía, &QTimer::timeout, [&] {
            ListaComboBox& l = ListaComboBox::Instancia();
            // The list may not have opened yet; the next tick looks again.
            if (!l.isVisible()) return;
            if (l.CampoBúsqueda()->text() != escrito && reloj.elapsed() < límite) return;
            // Stopped before the Enter keys, so that no later tick sends them again.
            vigía.stop();
            // Kept now, because the two Enter keys below close the list and the text is checked
            // after that.
            visto = l.CampoBúsqueda()->text();
            QTest::keyClick(l.CampoBúsqueda(), Qt::Key_Return);
            QTest::keyClick(l.Lista(), Qt::Key_Return);
        });
        vigía.start(20);
        if (c.pausa == 0) {
            // Typed before the list could show: all queued for the box's window.
            for (QChar ch : escrito) tecla(principal, ch);
        } else {
            // The first key goes to the box's window, since the list that it opens is not there
            // yet to take it.
            tecla(principal, escrito.at(0));
            for (int i = 1; i < escrito.size(); ++i) {
                // i is copied because the loop moves on before the timer fires. The rest is held
                // by reference, so the wait below has to last beyond the final key.
                QTimer::singleShot(c.pausa * i, [&, i] {
                    QWindow* destino = QGuiApplication::focusWindow();
                    tecla(destino ? destino : principal, escrito.at(i));
                });
            }
        }
        // Waiting runs the event loop, which delivers the posted keys and the timers. The extra
        // two seconds leave room for the list to close after the limit.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !vigía.isActive() && !ListaComboBox::Instancia().isVisible(); },
                                    límite + 2000));
        EXPECT_EQ(visto, escrito);
        // The row chosen is written as Id and name: the box prints the name and holds the Id as
        // its value.
        EXPECT_EQ(f.caja->DevolverValorImpreso().Texto(), QString::fromLatin1(c.elegido).section(u'|', 1));
        EXPECT_EQ(f.caja->Text().Texto(), QString::fromLatin1(c.elegido).section(u'|', 0, 0));
    }
}

// A list of a party's own documents lists them as soon as it opens, before
// anything is typed, in the order it asks (the newest first), with one fetch;
// typing only narrows what was fetched. A list without that order keeps its
// threshold: nothing until more than Cant_Buscar characters are typed.
TEST_P(ListaComboBoxPrueba, ListaAlAbrirLasFilasMásRecientesPrimero) {
    struct Caso {
        const char* nombre;
        QString datos;
        int consultas;            // fetches on opening
        QStringList primeros;     // the first rows listed on opening
        int listados;             // rows listed on opening
    } casos[] = {
        {"al abrir, las más recientes primero", QStringLiteral("3000||IdContacto,Nombre|Contactos|Ciudad = 'Cali'|IdContacto DESC"),
         1, {QStringLiteral("Maria 40"), QStringLiteral("Maria 39")}, 31},
        {"al abrir con condición corta", QStringLiteral("3000||IdContacto,Nombre|Contactos||IdContacto DESC"), 1,
         {QStringLiteral("Maria 40"), QStringLiteral("Maria 39")}, 31},
        {"genérica: espera el umbral", QStringLiteral("3000||IdContacto,Nombre|Contactos|Ciudad = 'Cali'"), 0, {}, 0},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        ListaComboBox& l = Abrir(k.datos);
        EXPECT_EQ(l.ConsultasHechas(), k.consultas);
        EXPECT_EQ(l.Lista()->count(), k.listados);
        // Only as many rows as the case names are compared, so the case that lists nothing
        // compares two empty lists.
        EXPECT_EQ(Elementos(l.Lista()).mid(0, int(k.primeros.size())), k.primeros);
        if (k.consultas == 1) {
            EXPECT_TRUE(l.ÚltimaConsulta().endsWith(QStringLiteral("ORDER BY IdContacto DESC"))) << l.ÚltimaConsulta().toStdString();
            // Typing narrows the rows fetched, still the newest first, without asking again.
            QTest::keyClicks(l.CampoBúsqueda(), QStringLiteral("maria 1"));
            EXPECT_EQ(l.ConsultasHechas(), 1);
            // The 31 rows listed on opening run from Maria 40 down to Maria 10. Maria 1 was not
            // among them, yet it is found without a second query, so the fetch has to hold more
            // rows than the list shows.
            EXPECT_EQ(Elementos(l.Lista()),
                      (QStringList{"Maria 19", "Maria 18", "Maria 17", "Maria 16", "Maria 15", "Maria 14", "Maria 13",
                                   "Maria 12", "Maria 11", "Maria 10", "Maria 1"}));
            // Enter twice picks the first row listed.
            QTest::keyClick(l.CampoBúsqueda(), Qt::Key_Return);
            QTest::keyClick(l.Lista(), Qt::Key_Return);
            EXPECT_EQ(l.Resultado(), QStringLiteral("119|Maria 19"));
        }
        // The cases with an order closed the list by choosing a row; the one without leaves it
        // open.
        if (l.isVisible()) l.hide();
    }
    // The list as it shows on opening.
    ListaComboBox& l = Abrir(casos[0].datos);
    // The engine's name is part of the file name, so the two runs do not write over each other's
    // picture.
    EXPECT_TRUE(pruebas::GuardarImagen(l.grab().toImage(),
                                       QStringLiteral("lista_al_abrir_%1.png").arg(pruebas::NombreMotor(GetParam()))));
}

// The box hands its order to the list: its button opens the whole list (not
// narrowed to the value it shows), a key typed narrows it; a box without the
// order asks as before, with its own text and threshold.
TEST_P(ListaComboBoxPrueba, LaCajaPideLaListaAlAbrir) {
    // Takes the calls the box makes to open a list and records them, so the data can be checked
    // field by field and then given to the real list at the end.
    telarin::EmergentesDePrueba emergentes;
    pruebas::FormularioCaja f;
    f.caja->setApariencia(telarin::TextBox::ComboBox);
    f.caja->setRowSource(QStringLiteral("Contactos"));
    f.caja->setListField(QStringLiteral("IdContacto,Nombre"));
    f.caja->setFiltroCombo(QStringLiteral("Ciudad = 'Cali'"));
    // The box holds a value, so the empty starting text checked further down shows that the button
    // leaves that value out.
    f.caja->LlenarDatos(plataforma::Valor(QStringLiteral("1")), 0);
    f.caja->PulsarBotón();
    ASSERT_EQ(emergentes->llamadas.size(), 1u);
    // Without an order the data has five fields. The order is a sixth, at index 5, added when one
    // is set.
    const QStringList sin = emergentes->llamadas.back().datos.split(u'|');
    EXPECT_EQ(sin.size(), 5);
    EXPECT_EQ(emergentes->llamadas.back().número, 1);

    telarin::FijarOrdenListaAlAbrir(*f.caja, QStringLiteral("IdContacto DESC"));
    EXPECT_EQ(telarin::OrdenListaAlAbrir(*f.caja), QStringLiteral("IdContacto DESC"));
    f.caja->PulsarBotón();
    ASSERT_EQ(emergentes->llamadas.size(), 2u);
    const QStringList con = emergentes->llamadas.back().datos.split(u'|');
    ASSERT_EQ(con.size(), 6);
    EXPECT_EQ(con[1], QString()) << "the button opens the whole list";
    EXPECT_EQ(con[4], QStringLiteral("Ciudad = 'Cali'"));
    EXPECT_EQ(con[5], QStringLiteral("IdContacto DESC"));
    f.caja->AbrirLista(QStringLiteral("m"));
    // The key pressed goes in as the starting text, the field that the button left empty.
    EXPECT_EQ(emergentes->llamadas.back().datos.split(u'|').value(1), QStringLiteral("m"));

    // What the box asks, the real list answers on this engine.
    ListaComboBox& l = Abrir(emergentes->llamadas[1].datos);
    // Call 1 is the button press with the order set. It has no starting text, so the order alone
    // causes the query on opening, and the list stops at its usual 31 rows.
    EXPECT_EQ(l.ConsultasHechas(), 1);
    EXPECT_EQ(l.Lista()->count(), 31);
    EXPECT_EQ(l.Lista()->item(0)->text(), QStringLiteral("Maria 40"));
}


INSTANCIAR_EN_AMBOS_MOTORES(Motores, ListaComboBoxPrueba);

}  // namespace
