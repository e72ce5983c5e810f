// Typing into the text box: what each format family accepts, pasted and
// too-long text, the numeric Backspace rule, masked dates and times, and the
// movement keys of a grid's cell editor.
#include "nucleo_sesion_prueba.h"
#include "textbox_formulario_prueba.h"
#include "plataforma/dialogos.h"
#include "lustrin/medidas.h"
#include "telarin/botones/checkbox.h"
#include "telarin/nucleo/sesion.h"
#include "telarin/temas/tema.h"
#include "telarin/textbox/textbox.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>
#include <QTextCursor>
#include <gtest/gtest.h>

namespace {

using plataforma::Valor;
using telarin::TextBox;

// A window with the box and a second field to move the focus to.
struct Formulario : pruebas::FormularioCaja {
    Formulario() : FormularioCaja(QSize(220, 100)) {}
    // Types into whatever part of the box holds the focus.
    void Escribir(const QString& teclas) {
        QWidget* foco = QApplication::focusWidget();
        ASSERT_TRUE(foco && caja->isAncestorOf(foco));
        QTest::keyClicks(foco, teclas);
    }
    void Tecla(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), k, m);
    }
    QString Mostrado() const { return caja->CampoTexto()->Texto(); }
};

TEST(TextBoxEscritura, CadaFamiliaDeFormatoAceptaSusCaracteres) {
    pruebas::SesiónLimpia sesión;
    pruebas::SesiónLimpia::Marcas(u',');
    plataforma::DiálogosDePrueba diálogos;
    struct {
        int código;
        const char* teclas;
        const char* editado;  // the field's text before leaving
    } casos[] = {
        {7, "12$ ,5", "12,5"},       // signs and blanks dropped, the comma is the decimal mark
        {7, "1,2,3", "1,23"},        // only one decimal mark
        {7, "3.5", "3.5"},           // a point is the grouping mark: kept as typed, read when confirmed
        {1, "-5 *", "-5"},
        {12, "15%", "15"},           // percentages are typed as numbers
        {17, "30 -1.2", "3012"},      // telephone: digits only
        {0, "O'Brien; DROP%_", "O'Brien; DROP%_"},  // plain text keeps every character as data
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.teclas);
        Formulario f;
        f.caja->setFormatoTexto(static_cast<short>(c.código));
        f.caja->setApariencia(TextBox::Texto);
        f.caja->LlenarDatos(Valor::Nulo(), 0);
        f.Entrar();
        f.caja->CampoTexto()->SeleccionarTodo();
        f.Escribir(QString::fromUtf8(c.teclas));
        EXPECT_EQ(f.Mostrado(), QString::fromUtf8(c.editado));
    }
    EXPECT_TRUE(diálogos->mensajes.empty());  // what is dropped without a word is no slip of a letter
}

// A letter typed into a number ("1o0000", "8o.ooo") would change the amount
// without a word if it were dropped: it is refused with a message and the box
// shows again what it held before the typing, selected; leaving keeps the value.
TEST(TextBoxEscritura, UnaLetraEnUnNúmeroSeRehúsaYLaCajaQuedaComoEstaba) {
    pruebas::SesiónLimpia sesión;
    pruebas::SesiónLimpia::Marcas(u',');
    plataforma::DiálogosDePrueba diálogos;
    const QString cifrasYComa = QStringLiteral("escriba solo cifras y ',' como separador decimal.");
    struct {
        int código;
        Valor antes;          // the box's value
        const char* teclas;   // typed over the selected value; the last one is the letter
        QString mensaje;
    } casos[] = {
        {6, Valor(plataforma::Decimal(50000)), "1o", QStringLiteral("El valor '1o' no es un número: ") + cifrasYComa},
        {7, Valor(plataforma::Decimal(80000)), "8o", QStringLiteral("El valor '8o' no es un número: ") + cifrasYComa},
        {7, Valor(plataforma::Decimal(80000)), "8.o", QStringLiteral("El valor '8.o' no es un número: ") + cifrasYComa},
        {2, Valor(plataforma::Decimal::DesdeUnidades(15000)), "2,x",
         QStringLiteral("El valor '2,x' no es un número: ") + cifrasYComa},
        {12, Valor(plataforma::Decimal::DesdeUnidades(1500)), "1O", QStringLiteral("El valor '1O' no es un número: ") + cifrasYComa},
        {17, Valor(QStringLiteral("3105550101")), "31a", QStringLiteral("El valor '31a' no es un número: escriba solo cifras.")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.teclas);
        diálogos->Limpiar();
        Formulario f;
        f.caja->setFormatoTexto(static_cast<short>(c.código));
        f.caja->setApariencia(TextBox::Texto);
        f.caja->LlenarDatos(c.antes, 0);
        f.Entrar();
        const QString mostradoAntes = f.Mostrado();
        f.caja->CampoTexto()->SeleccionarTodo();
        f.Escribir(QString::fromUtf8(c.teclas));
        ASSERT_EQ(diálogos->mensajes.size(), 1u);
        EXPECT_EQ(diálogos->mensajes[0].texto, c.mensaje);
        EXPECT_EQ(diálogos->mensajes[0].estilo, plataforma::Crítico);
        EXPECT_EQ(f.Mostrado(), mostradoAntes);
        EXPECT_EQ(f.caja->CampoTexto()->TextoSeleccionado(), mostradoAntes);
        f.Salir();
        EXPECT_EQ(f.caja->ValorTexto(), c.antes);
    }
    // A locked box takes no typing: nothing to refuse aloud.
    diálogos->Limpiar();
    Formulario f;
    f.caja->setFormatoTexto(7);
    f.caja->LlenarDatos(Valor(plataforma::Decimal(5)), 0);
    f.caja->setLocked(true);
    f.Entrar();
    QTest::keyClicks(f.caja->CampoTexto(), QStringLiteral("o"));
    EXPECT_TRUE(diálogos->mensajes.empty());
}

TEST(TextBoxEscritura, SinMarcaDecimalDeSesiónNoSeEscribeComa) {
    pruebas::SesiónLimpia sesión;
    Formulario f;
    f.caja->setFormatoTexto(7);
    f.caja->setApariencia(TextBox::Texto);
    f.caja->LlenarDatos(Valor::Nulo(), 0);
    f.Entrar();
    f.caja->CampoTexto()->SeleccionarTodo();
    f.Escribir(QStringLiteral("4,5"));
    EXPECT_EQ(f.Mostrado(), QStringLiteral("45"));
}

TEST(TextBoxEscritura, MayúsculasDeLaBibliotecaSalvoCajasExentas) {
    pruebas::SesiónLimpia sesión;
    telarin::Sesión().SWMayúsculas = 1;
    for (bool exenta : {false, true}) {
        Formulario f;
        f.caja->setDesctivarMayusculas(exenta);
        f.caja->LlenarDatos(Valor(QString()), 0);
        f.Entrar();
        f.Escribir(QStringLiteral("ana"));
        f.Salir();
        EXPECT_EQ(f.caja->ValorTexto(), Valor(exenta ? QStringLiteral("ana") : QStringLiteral("ANA")));
    }
}

TEST(TextBoxEscritura, PegadoSigueLasReglasDeEscritura) {
    pruebas::SesiónLimpia sesión;
    pruebas::SesiónLimpia::Marcas(u',');
    {
        // Too long text is cut at the maximum length, typed or pasted.
        Formulario f;
        f.caja->LlenarDatos(Valor(QString()), 5);
        f.Entrar();
        f.Escribir(QStringLiteral("abcdefg"));
        EXPECT_EQ(f.Mostrado(), QStringLiteral("abcde"));
        f.caja->CampoTexto()->SeleccionarTodo();
        QApplication::clipboard()->setText(QStringLiteral("123456789"));
        f.Tecla(Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(f.Mostrado(), QStringLiteral("12345"));
    }
}

// A number pasted into a number or money box is read whole, in the
// workstation's notation, or refused whole with the box's message.
TEST(TextBoxEscritura, PegarUnNúmeroLoLeeEnteroONoLoToma) {
    pruebas::SesiónLimpia sesión;
    plataforma::DiálogosDePrueba diálogos;
    struct {
        QChar marca;
        int código;
        const char* inicial;  // the box's text, the caret at its end
        const char* pegado;
        const char* valor;    // saved value; empty: refused with the message
    } casos[] = {
        {u',', 7, "", "1.234,5", "1234,5"},
        {u',', 7, "", "$ 1.234.567,50", "1234567,50"},
        {u',', 1, "", "-2.500", "-2500"},
        {u',', 12, "", "15,5 %", "15,5"},
        {u',', 7, "1", "2,5", "12,5"},
        {u'.', 7, "", "1,234.5", "1234.5"},
        {u'.', 7, "", "$1,234.56", "1234.56"},
        {u',', 7, "", "12abc,5,7\n9", ""},
        {u',', 7, "", "1,2,3", ""},
        {u',', 7, "", "1.234.5", "12345"},  // grouping marks go, wherever they stand
        {u',', 7, "", "abc", ""},
        {u',', 7, "3,5", "1,5", ""},            // two decimal marks in the box
        {u',', 7, "7", "-1", ""},               // a minus inside the number
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.inicial) + " + " + c.pegado);
        diálogos->Limpiar();
        pruebas::SesiónLimpia::Marcas(c.marca);
        Formulario f;
        f.caja->setFormatoTexto(static_cast<short>(c.código));
        f.caja->setApariencia(TextBox::Texto);
        f.caja->LlenarDatos(Valor::Nulo(), 0);
        f.Entrar();
        f.caja->CampoTexto()->SeleccionarTodo();
        f.Escribir(QString::fromUtf8(c.inicial));
        const QString antes = f.Mostrado();
        QApplication::clipboard()->setText(QString::fromUtf8(c.pegado));
        f.Tecla(Qt::Key_V, Qt::ControlModifier);
        if (*c.valor) {
            EXPECT_EQ(f.Mostrado(), QString::fromUtf8(c.valor));
            EXPECT_TRUE(diálogos->mensajes.empty());
        } else {
            EXPECT_EQ(f.Mostrado(), antes);
            ASSERT_EQ(diálogos->mensajes.size(), 1u);
            EXPECT_EQ(diálogos->mensajes[0].texto, QStringLiteral("Número Incorrecto"));
            EXPECT_EQ(diálogos->mensajes[0].estilo, plataforma::Crítico);
        }
    }
    // The saved value is the number read.
    pruebas::SesiónLimpia::Marcas(u',');
    plataforma::FijarSeparadorDecimal(u',');
    Formulario f;
    f.caja->setFormatoTexto(7);
    f.caja->setApariencia(TextBox::Texto);
    f.caja->LlenarDatos(Valor(0), 0);
    f.Entrar();
    f.caja->CampoTexto()->SeleccionarTodo();
    QApplication::clipboard()->setText(QStringLiteral("$ 1.234.567,50"));
    f.Tecla(Qt::Key_V, Qt::ControlModifier);
    f.Salir();
    EXPECT_EQ(f.caja->ValorTexto().Decimal(), plataforma::Decimal::DesdeUnidades(12345675000));
}

TEST(TextBoxEscritura, CajaNuméricaNoQuedaVacíaConRetrocesoNiSuprimir) {
    pruebas::SesiónLimpia sesión;
    for (Qt::Key tecla : {Qt::Key_Backspace, Qt::Key_Delete}) {
        Formulario f;
        f.caja->setFormatoTexto(1);
        f.caja->setApariencia(TextBox::Texto);
        f.caja->LlenarDatos(Valor(7), 0);
        f.Entrar();
        f.Tecla(tecla);  // the whole "7" is selected
        EXPECT_EQ(f.Mostrado(), QStringLiteral("0"));
        EXPECT_EQ(f.caja->CampoTexto()->TextoSeleccionado(), QStringLiteral("0"));
        f.Salir();
        EXPECT_EQ(f.caja->ValorTexto().Texto(), QStringLiteral("0"));
    }
}

// A click into a box puts the caret where it fell, except the click that
// enters a number box: the whole amount stays selected, so the digits typed
// replace it (a 0 shown would otherwise stay behind them). A second click in
// the box already entered places the caret as usual.
TEST(TextBoxEscritura, ElClicQueEntraEnUnNúmeroDejaTodoSeleccionado) {
    pruebas::SesiónLimpia sesión;
    pruebas::SesiónLimpia::Marcas(u',');
    struct Caso {
        const char* qué;
        short formato;
        Valor valor;
        const char* tecleado;
        const char* queda;  // the value after leaving the box
    } casos[] = {
        {"importe en 0", 7, Valor(plataforma::Decimal()), "100000", "100000"},
        {"importe con valor", 6, Valor(plataforma::Decimal(2500)), "50000", "50000"},
        {"entero", 1, Valor(3), "12", "12"},
        {"texto: el clic pone el cursor", 0, Valor(QStringLiteral("ANA")), "X", "XANA"},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.qué);
        Formulario f;
        f.caja->setFormatoTexto(k.formato);
        f.caja->setApariencia(TextBox::Texto);
        f.caja->setAlignment(k.formato == 0 ? 0 : 1);
        f.caja->LlenarDatos(k.valor, 0);
        f.otro->setFocus();
        QCoreApplication::processEvents();
        // At the box's left edge: before the text, whichever side it is shown on.
        QWidget* área = f.caja->CampoTexto()->viewport();
        QTest::mouseClick(área, Qt::LeftButton, {}, QPoint(2, área->height() / 2));
        ASSERT_TRUE(f.caja->CampoTexto()->hasFocus());
        f.Escribir(QString::fromLatin1(k.tecleado));
        f.Salir();
        EXPECT_EQ(f.caja->ValorTexto().Texto(), QString::fromLatin1(k.queda));
    }
    // Inside the entered box a click moves the caret.
    Formulario f;
    f.caja->setFormatoTexto(7);
    f.caja->setApariencia(TextBox::Texto);
    f.caja->setAlignment(1);
    f.caja->LlenarDatos(Valor(plataforma::Decimal(25)), 0);
    f.otro->setFocus();
    QWidget* área = f.caja->CampoTexto()->viewport();
    QTest::mouseClick(área, Qt::LeftButton, {}, QPoint(2, área->height() / 2));
    EXPECT_EQ(f.caja->CampoTexto()->TextoSeleccionado(), f.Mostrado());
    QTest::mouseClick(área, Qt::LeftButton, {}, QPoint(área->width() - 2, área->height() / 2));
    EXPECT_EQ(f.caja->CampoTexto()->TextoSeleccionado(), QString());
    EXPECT_EQ(f.caja->CampoTexto()->PosiciónCursor(), f.Mostrado().size());
}

TEST(TextBoxEscritura, NúmeroIlegibleConservaElValor) {
    pruebas::SesiónLimpia sesión;
    pruebas::SesiónLimpia::Marcas(u',');
    for (int código : {7, 12}) {
        Formulario f;
        f.caja->setFormatoTexto(static_cast<short>(código));
        f.caja->setApariencia(TextBox::Texto);
        f.caja->LlenarDatos(Valor(plataforma::Decimal::DesdeUnidades(1500)), 0);  // 0,15
        f.Entrar();
        f.caja->CampoTexto()->SeleccionarTodo();
        f.Escribir(QStringLiteral("-"));
        f.Salir();
        EXPECT_EQ(f.caja->ValorTexto(), Valor(plataforma::Decimal::DesdeUnidades(1500))) << código;
    }
}

// A typed amount means what the user typed in the workstation's notation, in
// either notation: the grouping mark between groups of three, the decimal mark
// once. A text that reads two ways (the other notation's decimal point, a
// grouping mark out of place) is refused with the reason when the box is left,
// and the box keeps what it held.
TEST(TextBoxEscritura, UnImporteTecleadoSeLeeEnLaNotaciónDeLaEstación) {
    pruebas::SesiónLimpia sesión;
    plataforma::DiálogosDePrueba diálogos;
    struct Caso {
        char16_t decimal;
        int código;
        const char* teclas;
        const char* valor;  // the value kept; empty: refused, the box keeps 7
    };
    const Caso casos[] = {
        {u',', 7, "1.500", "1500"},        {u',', 7, "1.234,5", "1234.5"},   {u',', 7, "1.234.567,25", "1234567.25"},
        {u',', 7, "12,5", "12.5"},         {u',', 7, "12.5", ""},            {u',', 7, "1.23", ""},
        {u',', 12, "1.500", "15"},         {u',', 12, "9,66", "0.0966"},     {u'.', 7, "1,500", "1500"},
        {u'.', 7, "1,234.5", "1234.5"},    {u'.', 7, "12.5", "12.5"},        {u'.', 7, "12,5", ""},
        {u'.', 7, "1,5000", ""},           {u'.', 12, "19.5", "0.195"},      {u',', 7, "-2.000,75", "-2000.75"},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(std::string(k.teclas) + " con " + char(k.decimal) + " " + std::to_string(k.código));
        pruebas::SesiónLimpia::Marcas(QChar(k.decimal));
        diálogos->Limpiar();
        Formulario f;
        f.caja->setFormatoTexto(static_cast<short>(k.código));
        f.caja->setApariencia(TextBox::Texto);
        f.caja->LlenarDatos(Valor(plataforma::Decimal(7)), 0);
        f.Entrar();
        f.caja->CampoTexto()->SeleccionarTodo();
        f.Escribir(QString::fromUtf8(k.teclas));
        EXPECT_EQ(f.Mostrado(), QString::fromUtf8(k.teclas));
        f.Salir();
        if (*k.valor) {
            EXPECT_TRUE(diálogos->mensajes.empty());
            EXPECT_EQ(f.caja->DatosGrabar().valor.Decimal(), *plataforma::Decimal::Leer(QString::fromUtf8(k.valor)));
        } else {
            ASSERT_EQ(diálogos->mensajes.size(), 1u);
            const QString m = diálogos->mensajes[0].texto;
            EXPECT_TRUE(m.startsWith(QStringLiteral("El valor '%1' no se puede leer como un número: el separador decimal es '%2'")
                                         .arg(QString::fromUtf8(k.teclas), QChar(k.decimal))))
                << m.toStdString();
            EXPECT_EQ(f.caja->DatosGrabar().valor.Decimal(), plataforma::Decimal(7));
        }
    }
}

TEST(TextBoxEscritura, PorcentajeSeEditaPorCienYSeGuardaEntreCien) {
    pruebas::SesiónLimpia sesión;
    pruebas::SesiónLimpia::Marcas(u',');
    Formulario f;
    f.caja->setFormatoTexto(12);
    f.caja->setApariencia(TextBox::Texto);
    f.caja->LlenarDatos(Valor(plataforma::Decimal::DesdeUnidades(1500)), 0);
    f.Entrar();
    EXPECT_EQ(f.Mostrado(), QStringLiteral("15"));
    f.caja->CampoTexto()->SeleccionarTodo();
    f.Escribir(QStringLiteral("15,5"));
    f.Salir();
    EXPECT_EQ(f.caja->ValorTexto().Decimal(), plataforma::Decimal::DesdeUnidades(1550));
}

// The address box is typed in its plain field, and what is typed is its
// value (its entry only helps to split it); the other codes above 17 take
// their values from elsewhere, not from keys in the plain field.
TEST(TextBoxEscritura, LaDirecciónTomaLoEscritoEnElCampoLlano) {
    pruebas::SesiónLimpia sesión;
    struct {
        int código;
        const char* inicial;
        const char* teclas;
        const char* valor;
        int cambio;
    } casos[] = {
        {60, "CL 1 2", " x", "CL 1 2 x", 1},                     // address typed onto
        {60, "", "Calle 45 # 12-30", "Calle 45 # 12-30", 1},     // address typed into an empty box
        {20, "foto.png", " x", "foto.png", 0},                   // a picture's name is not typed
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.teclas);
        Formulario f;
        // As a card builds its boxes: a plain box given its code.
        f.caja->setFormatoTexto(static_cast<short>(c.código));
        f.caja->LlenarDatos(Valor(QString::fromUtf8(c.inicial)), 0);
        QSignalSpy cambios(f.caja, &TextBox::CambioValor);
        f.Entrar();
        f.caja->CampoTexto()->moveCursor(QTextCursor::End);
        f.Escribir(QString::fromUtf8(c.teclas));
        f.Salir();
        EXPECT_EQ(f.caja->ValorTexto(), Valor(QString::fromUtf8(c.valor)));
        EXPECT_EQ(f.caja->CambioValorInicial(), c.cambio);
        EXPECT_EQ(cambios.count(), c.cambio);
    }
}

TEST(TextBoxEscritura, FechasYHorasSeValidanAlGuardar) {
    pruebas::SesiónLimpia sesión;
    plataforma::DiálogosDePrueba diálogos;
    struct {
        int código;
        const char* inicial;
        const char* teclas;
        int cambio;
        const char* mensaje;  // empty: accepted
    } casos[] = {
        {26, "01/02/2024", "15032024", 1, ""},
        {26, "01/02/2024", "31022024", 0, "Fecha Incorrecta"},
        {26, "01/02/2024", "3102", 0, "Fecha Incorrecta"},  // unfilled positions
        // One range for every date box: 1900 to 2100.
        {26, "01/02/2024", "01011900", 1, ""},
        {26, "01/02/2024", "31122100", 1, ""},
        {26, "01/02/2024", "31129999", 0, "Fecha Incorrecta: escriba una fecha entre 01/01/1900 y 31/12/2100"},
        {26, "01/02/2024", "31121899", 0, "Fecha Incorrecta: escriba una fecha entre 01/01/1900 y 31/12/2100"},
        {26, "01/02/2024", "01010001", 0, "Fecha Incorrecta: escriba una fecha entre 01/01/1900 y 31/12/2100"},
        {35, "10:00", "2359", 1, ""},
        {35, "10:00", "0000", 1, ""},
        {35, "10:00", "2500", 0, "Hora Incorrecta"},
        {35, "10:00", "2400", 0, "Hora Incorrecta"},
        {35, "10:00", "1260", 0, "Hora Incorrecta"},
        {35, "10:00", "12", 0, "Hora Incorrecta"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.inicial) + " + " + c.teclas);
        diálogos->Limpiar();
        Formulario f;
        f.caja->setFormatoTexto(static_cast<short>(c.código));
        f.caja->setApariencia(TextBox::Texto);
        f.caja->LlenarDatos(Valor(QString::fromLatin1(c.inicial)), 0);
        f.Entrar();
        ASSERT_TRUE(f.caja->CampoMáscara()->hasFocus());
        f.caja->CampoMáscara()->selectAll();
        f.Tecla(Qt::Key_Backspace);
        f.caja->CampoMáscara()->setCursorPosition(0);
        f.Escribir(QString::fromLatin1(c.teclas));
        f.Salir();
        EXPECT_EQ(f.caja->CambioValorInicial(), c.cambio);
        if (*c.mensaje) {
            ASSERT_EQ(diálogos->mensajes.size(), 1u);
            EXPECT_EQ(diálogos->mensajes[0].texto, QString::fromLatin1(c.mensaje));
            EXPECT_EQ(diálogos->mensajes[0].título, QStringLiteral("Orbelia"));
            EXPECT_EQ(diálogos->mensajes[0].estilo, plataforma::Crítico);
            EXPECT_EQ(f.caja->ValorTexto(), Valor(QString::fromLatin1(c.inicial)));
        } else {
            EXPECT_TRUE(diálogos->mensajes.empty());
        }
    }
}

TEST(TextBoxEscritura, LaFechaMuestraBotónDeCalendarioYLaHoraNo) {
    pruebas::SesiónLimpia sesión;
    for (int código : {26, 32, 35, 0}) {
        Formulario f;
        f.caja->setFormatoTexto(static_cast<short>(código));
        f.caja->setApariencia(TextBox::Texto);
        f.caja->LlenarDatos(Valor::Nulo(), 0);
        f.Entrar();
        EXPECT_EQ(f.caja->Botón()->isVisible(), código == 26) << código;
        EXPECT_EQ(f.caja->CampoMáscara()->isVisible(), código != 0) << código;
        f.Salir();
        EXPECT_FALSE(f.caja->Botón()->isVisible());
        EXPECT_FALSE(f.caja->CampoMáscara()->isVisible());
    }
}

TEST(TextBoxEscritura, TeclasDeMovimientoDelEditorDeCelda) {
    pruebas::SesiónLimpia sesión;
    Formulario f;
    f.caja->setSWDesactivarTab(1);
    f.caja->LlenarDatos(Valor(QStringLiteral("abc")), 0);
    QStringList teclas;
    QObject::connect(f.caja, &TextBox::TeclasMovimiento, [&](const QString& t) { teclas << t; });
    f.Entrar();
    f.caja->CampoTexto()->Seleccionar(1, 0);
    f.Tecla(Qt::Key_Right);  // caret inside: only moves
    EXPECT_TRUE(teclas.isEmpty());
    f.caja->CampoTexto()->Seleccionar(3, 0);
    f.Escribir(QStringLiteral("d"));
    f.Tecla(Qt::Key_Right);  // at the end: commits and reports
    EXPECT_EQ(teclas, QStringList{QStringLiteral("39")});
    EXPECT_EQ(f.caja->ValorTexto(), Valor(QStringLiteral("abcd")));
    f.Tecla(Qt::Key_Up);
    f.Tecla(Qt::Key_Down);
    f.Tecla(Qt::Key_Return);
    f.caja->CampoTexto()->Seleccionar(0, 0);
    f.Tecla(Qt::Key_Left);
    EXPECT_EQ(teclas, (QStringList{QStringLiteral("39"), QStringLiteral("38"), QStringLiteral("40"),
                                   QStringLiteral("13"), QStringLiteral("37")}));
    EXPECT_TRUE(f.caja->CampoTexto()->hasFocus());  // Enter did not move the focus on
}

TEST(TextBoxEscritura, EnterPasaAlSiguienteSalvoMultilínea) {
    pruebas::SesiónLimpia sesión;
    for (bool multilínea : {false, true}) {
        Formulario f;
        f.caja->setMultiLine(multilínea);
        f.caja->LlenarDatos(Valor(QString()), 0);
        f.Entrar();
        f.Escribir(QStringLiteral("a"));
        f.Tecla(Qt::Key_Return);
        EXPECT_EQ(f.otro->hasFocus(), !multilínea);
        EXPECT_EQ(f.Mostrado(), multilínea ? QStringLiteral("a\n") : QStringLiteral("a"));
    }
}

TEST(TextBoxEscritura, CambioValorAlSalirSóloSiCambió) {
    pruebas::SesiónLimpia sesión;
    Formulario f;
    f.caja->LlenarDatos(Valor(QStringLiteral("uno")), 0);
    QSignalSpy cambios(f.caja, &TextBox::CambioValor);
    f.Entrar();
    f.Salir();
    EXPECT_EQ(cambios.count(), 0);
    f.Entrar();
    f.caja->CampoTexto()->SeleccionarTodo();
    f.Escribir(QStringLiteral("dos"));
    f.Salir();
    ASSERT_EQ(cambios.count(), 1);
    EXPECT_EQ(cambios.at(0).at(0).value<Valor>(), Valor(QStringLiteral("dos")));
    f.Entrar();
    f.Salir();
    EXPECT_EQ(cambios.count(), 1);
}

TEST(TextBoxEscritura, AparienciaCasilla) {
    pruebas::SesiónLimpia sesión;
    Formulario f;
    f.caja->setApariencia(TextBox::CheckBox);
    f.caja->LlenarDatos(Valor(0), 0);
    QStringList eventos;
    QObject::connect(f.caja, &TextBox::CambioValor, [&](const Valor& v) { eventos << QStringLiteral("CambioValor ") + v.Texto(); });
    QObject::connect(f.caja, &TextBox::Click, [&] { eventos << QStringLiteral("Click"); });
    QTest::mouseClick(f.caja->CasillaCampo(), Qt::LeftButton);
    EXPECT_EQ(eventos, (QStringList{QStringLiteral("CambioValor 1"), QStringLiteral("Click")}));
    EXPECT_EQ(f.caja->Text(), Valor(1.0));
    // The value reported by the click is not the baseline of the report on leaving.
    f.caja->CasillaCampo()->setFocus();
    QCoreApplication::processEvents();
    f.Salir();
    EXPECT_EQ(eventos.last(), QStringLiteral("CambioValor 1"));
    EXPECT_EQ(f.caja->CambioValorInicial(), 1);
}

TEST(TextBoxEscritura, TemaTamañoYBorde) {
    pruebas::SesiónLimpia sesión;
    telarin::GuardarAjusteTema(QStringLiteral("GridBackcolor"), QStringLiteral("255"));
    telarin::GuardarAjusteTema(QStringLiteral("BackColorSel"), QStringLiteral("65280"));
    telarin::GuardarAjusteTema(QStringLiteral("TamañoLetra"), QStringLiteral("0"));
    Formulario f;
    EXPECT_EQ(f.caja->ColorNormal(), lustrin::Rgb(255, 0, 0));
    EXPECT_EQ(f.caja->NormalFont().pointSizeF(), 8.0);
    f.Salir();
    EXPECT_EQ(f.caja->CampoTexto()->palette().color(QPalette::Base), QColor(255, 0, 0));
    f.Entrar();
    EXPECT_EQ(f.caja->CampoTexto()->palette().color(QPalette::Base), QColor(0, 255, 0));
    f.Salir();
    EXPECT_EQ(f.caja->CampoTexto()->palette().color(QPalette::Base), QColor(255, 0, 0));
    // Too small a box grows back; the border frames the field unless hidden.
    f.caja->resize(5, 5);
    EXPECT_EQ(f.caja->size(), QSize(lustrin::TwipsAPíxeles(190), lustrin::TwipsAPíxeles(250)));
    f.caja->resize(100, 20);
    EXPECT_TRUE(f.caja->BordeVisible());
    EXPECT_EQ(f.caja->CampoTexto()->geometry(), QRect(lustrin::TwipsAPíxeles(35), lustrin::TwipsAPíxeles(35),
                                                      100 - lustrin::TwipsAPíxeles(70), 20 - lustrin::TwipsAPíxeles(70)));
    f.caja->setOcultarBorde(1);
    EXPECT_FALSE(f.caja->BordeVisible());
    EXPECT_EQ(f.caja->CampoTexto()->geometry(), QRect(0, 0, 100, 20));
}

// Boxes keep what they read from the theme while it stands. A theme saved
// here reaches the very next box, one rewritten in the settings file by
// another program the boxes built shortly after; a box already built keeps
// its colours.
TEST(TextBoxEscritura, LaCajaNuevaLeeElTemaCambiado) {
    pruebas::SesiónLimpia sesión;
    telarin::GuardarAjusteTema(QStringLiteral("GridBackcolor"), QStringLiteral("255"));
    TextBox primera;
    EXPECT_EQ(primera.ColorNormal(), lustrin::Rgb(255, 0, 0));
    EXPECT_EQ(TextBox().ColorNormal(), lustrin::Rgb(255, 0, 0));
    telarin::GuardarAjusteTema(QStringLiteral("GridBackcolor"), QStringLiteral("65280"));
    EXPECT_EQ(TextBox().ColorNormal(), lustrin::Rgb(0, 255, 0));
    EXPECT_EQ(primera.ColorNormal(), lustrin::Rgb(255, 0, 0));
    {
        QSettings otroPrograma(QDir(sesión.Carpeta()).filePath(telarin::AplicaciónControles() + QStringLiteral(".ini")),
                               QSettings::IniFormat);
        otroPrograma.setValue(telarin::SecciónTemas() + QStringLiteral("/GridBackcolor"), QStringLiteral("16711680"));
    }
    QTRY_COMPARE(TextBox().ColorNormal(), lustrin::Rgb(0, 0, 255));
}

// A key watcher a host puts on every part of its boxes once it has set them up.
struct TeclasVistas : QObject {
    int teclas = 0;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::KeyPress) ++teclas;
        return false;
    }
};

// The masked field and the check box are built when the box's code or
// appearance calls for them: each takes the state the box was given before,
// sits in the focus chain where the text field's neighbour would, and is
// there for a host that watches every part's keys from its setup on.
TEST(TextBoxEscritura, LasPartesHechasAlPedirseTomanElEstadoDeLaCaja) {
    pruebas::SesiónLimpia sesión;
    struct Caso {
        int código;
        int apariencia;
        bool habilitada;
        bool bloqueada;
    };
    const Caso casos[] = {
        {26, TextBox::Texto, true, false},   {26, TextBox::Texto, true, true}, {26, TextBox::Texto, false, false},
        {0, TextBox::CheckBox, true, false}, {0, TextBox::CheckBox, true, true},
    };
    for (const Caso& c : casos) {
        const std::string nombre = std::to_string(c.código) + "/" + std::to_string(c.apariencia) + "/" +
                                   std::to_string(c.habilitada) + std::to_string(c.bloqueada);
        Formulario f;
        QFont letra = f.caja->NormalFont();
        letra.setPointSizeF(letra.pointSizeF() + 3);
        f.caja->setNormalFont(letra);
        f.caja->setEnabled(c.habilitada);
        f.caja->setLocked(c.bloqueada);
        f.caja->setFormatoTexto(static_cast<short>(c.código));
        f.caja->setApariencia(c.apariencia);
        f.caja->LlenarDatos(c.código == 26 ? Valor(QDate(2024, 12, 31)) : Valor(1), 0);
        TeclasVistas vistas;
        for (QWidget* w : f.caja->findChildren<QWidget*>()) w->installEventFilter(&vistas);
        if (c.apariencia == TextBox::CheckBox) {
            telarin::CheckBox* casilla = f.caja->findChild<telarin::CheckBox*>();
            ASSERT_NE(casilla, nullptr) << nombre;
            EXPECT_EQ(casilla, f.caja->CasillaCampo()) << nombre;
            EXPECT_EQ(casilla->isEnabled(), !c.bloqueada) << nombre;
            EXPECT_EQ(casilla->font(), letra) << nombre;
            EXPECT_EQ(casilla->Value(), 1) << nombre;
            continue;
        }
        QLineEdit* máscara = f.caja->findChild<QLineEdit*>();
        ASSERT_NE(máscara, nullptr) << nombre;
        EXPECT_EQ(máscara, f.caja->CampoMáscara()) << nombre;
        EXPECT_EQ(máscara->isReadOnly(), c.bloqueada) << nombre;
        EXPECT_EQ(máscara->isEnabled(), c.habilitada) << nombre;
        EXPECT_EQ(máscara->font(), letra) << nombre;
        QWidget* siguiente = f.caja->CampoTexto()->nextInFocusChain();
        while (f.caja->CampoTexto()->isAncestorOf(siguiente)) siguiente = siguiente->nextInFocusChain();
        EXPECT_EQ(siguiente, máscara) << nombre;
        if (!c.habilitada || c.bloqueada) continue;
        f.Entrar();
        ASSERT_TRUE(máscara->hasFocus()) << nombre;
        QTest::keyClick(máscara, Qt::Key_F5);
        EXPECT_EQ(vistas.teclas, 1) << nombre;
        f.Salir();
        EXPECT_EQ(f.caja->Text().Fecha(), QDate(2024, 12, 31)) << nombre;
    }
}

}  // namespace
