// The text box's buttons: how it opens the lookup list, the calendar and the
// address entry, and what it does with each answer.
#include "nucleo_sesion_prueba.h"
#include "textbox_formulario_prueba.h"
#include "plataforma/dialogos.h"
#include "telarin/emergentes/emergente.h"
#include "telarin/emergentes/servicio_emergentes.h"
#include "telarin/textbox/textbox.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using plataforma::Valor;
using telarin::TextBox;

struct Formulario : pruebas::FormularioCaja {
    // Loading comes last because a box that was never loaded refuses to open its list, as
    // ListaSinConfigurarAvisa shows. With no items given, LlenarItemas is skipped and the list
    // rests on the table, its columns and the condition.
    void CajaDeBúsqueda(const QString& items = QString(), unsigned char índice = 0,
                        const QString& listField = QStringLiteral("IdContacto,Nombre")) {
        caja->setApariencia(TextBox::ComboBox);
        caja->setRowSource(QStringLiteral("Contactos"));
        caja->setListField(listField);
        caja->setFiltroCombo(QStringLiteral("Activo=1"));
        if (!items.isEmpty()) caja->LlenarItemas(items, índice);
        caja->LlenarDatos(Valor(QStringLiteral("3")), 0);
    }
};

// Each row queues one pop-up answer, presses the button and compares the box with what it held
// before, so a row can also prove that nothing changed.
TEST(TextBoxListas, RespuestasDeLaListaDeBúsqueda) {
    pruebas::SesiónLimpia sesión;
    struct Caso {
        const char* nombre;
        const char* items;
        // Decides which part of a picked item becomes the value: with 0, "1|Dos" stores the text
        // "Dos"; with 1, "2|Tres" stores "2" and shows "Tres".
        unsigned char índice;
        // The key ends at the first bar, and the columns in listField decide how much of the rest
        // is the name. In "9|A|B|C|7,5" with three columns, 9 is the key and 7,5 the last column,
        // which leaves "A|B|C" to show. In a table lookup "-1" empties the box and raises the
        // event, while "|" or an empty answer changes nothing.
        const char* respuesta;
        const char* valor;
        const char* mostrado;  // nullptr: unchanged
        // Compared only in rows that expect an event; the "" in the other rows is not checked.
        const char* campos;
        const char* evento;  // nullptr: no CambioValor
        const char* listField = "IdContacto,Nombre";
    } casos[] = {
        {"fila elegida", "", 0, "9|Nueve", "9", "Nueve", "9|Nueve", "9|Nueve"},
        // A name holding the separator is shown whole, with one column after it or none.
        {"nombre con barra", "", 0, "9|Pérez | Hijos", "9", "Pérez | Hijos", "9|Pérez | Hijos", "9|Pérez | Hijos"},
        {"nombre con barra y más columnas", "", 0, "9|A|B|C|7,5", "9", "A|B|C", "9|A|B|C|7,5", "9|A|B|C|7,5",
         "IdContacto,Nombre,Descuento"},
        // Free text (the key is the shown column): the value is the whole text too.
        {"texto libre con barra", "", 0, "Caja 1|2|Caja 1|2", "Caja 1|2", "Caja 1|2", "Caja 1|2|Caja 1|2",
         "Caja 1|2|Caja 1|2", "Nombre,Nombre"},
        {"la misma fila", "", 0, "3|Tres", "3", nullptr, "", nullptr},
        {"cancelada", "", 0, "-1", "", "", "", ""},
        {"cerrada sola", "", 0, "|", "3", nullptr, "", nullptr},
        {"sin columna a mostrar", "", 0, "", "3", nullptr, "", nullptr},
        {"ítem por texto", "Uno|Dos|Tres", 0, "1|Dos", "Dos", "Dos", "Dos", "1|Dos"},
        {"ítem por posición", "Uno|Dos|Tres", 1, "2|Tres", "2", "Tres", "2|Tres", "2|Tres"},
        {"cancelada con posición", "Uno|Dos|Tres", 1, "-1", "3", nullptr, "", nullptr},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        telarin::EmergentesDePrueba emergentes;
        Formulario f;
        const QString listField = QString::fromUtf8(c.listField);
        f.CajaDeBúsqueda(QString::fromUtf8(c.items), c.índice, listField);
        // Read after loading and before the answer, so it is the text that rows with a null
        // mostrado must still show.
        const QString mostradoAntes = f.caja->DevolverValorImpreso().Texto();
        // Connected after the load, so signals raised while loading are not counted.
        QSignalSpy cambios(f.caja, &TextBox::CambioValor);
        QSignalSpy mostrar(f.caja, &TextBox::MostrarLista);
        // The answer has to be queued before the press: the checks below run straight after
        // PulsarBotón returns, when the answer must already be applied.
        emergentes->respuestas.push_back(QString::fromUtf8(c.respuesta));
        f.Entrar();
        f.caja->PulsarBotón();
        ASSERT_EQ(emergentes->llamadas.size(), 1u);
        const telarin::LlamadaEmergente& llamada = emergentes->llamadas[0];
        EXPECT_EQ(llamada.emergente, QStringLiteral("Lista"));
        // Only the tail of the request is compared, for example
        // "|IdContacto,Nombre|Contactos|Activo=1"; the fields before it are left out of this
        // check.
        EXPECT_TRUE(llamada.datos.endsWith(u'|' + listField + QStringLiteral("|Contactos|Activo=1")));
        EXPECT_EQ(llamada.extra, QString::fromUtf8(c.items));
        EXPECT_EQ(llamada.número, 1);
        EXPECT_EQ(mostrar.count(), 1);
        EXPECT_EQ(f.caja->ValorTexto().Texto(), QString::fromUtf8(c.valor));
        const QString mostrado = c.mostrado ? QString::fromUtf8(c.mostrado) : mostradoAntes;
        EXPECT_EQ(f.caja->DevolverValorImpreso().Texto(), mostrado);
        if (c.evento) {
            // Protects the at(0) below from an empty spy. A failure here leaves the whole test, so
            // later rows do not run.
            ASSERT_EQ(cambios.count(), 1);
            EXPECT_EQ(cambios.at(0).at(0).value<Valor>().Texto(), QString::fromUtf8(c.evento));
            EXPECT_EQ(f.caja->CamposValores(), QString::fromUtf8(c.campos));
        } else {
            EXPECT_EQ(cambios.count(), 0);
        }
    }
}

// Typing and deleting ask for the list with the text as it would read after the key, and without
// the MostrarLista signal that the button raises.
TEST(TextBoxListas, EscribirYRetrocederAbrenLaListaSinMostrarLista) {
    pruebas::SesiónLimpia sesión;
    telarin::EmergentesDePrueba emergentes;
    Formulario f;
    f.CajaDeBúsqueda();
    f.caja->LlenarDatos(Valor(QStringLiteral("MARIA")), 0);
    f.caja->setListField(QStringLiteral("Nombre,Nombre"));
    // Loaded again now that the key and the shown column are both Nombre, so the text itself is
    // the value.
    f.caja->LlenarDatos(Valor(QStringLiteral("MARIA")), 0);
    QSignalSpy mostrar(f.caja, &TextBox::MostrarLista);
    f.Entrar();
    QTest::keyClicks(f.caja->CampoTexto(), QStringLiteral("j"));
    // Puts the caret after the fifth letter with nothing selected, so Backspace takes the final A
    // of "MARIA" and the list is asked for "MARI".
    f.caja->CampoTexto()->Seleccionar(5, 0);
    QTest::keyClick(f.caja->CampoTexto(), Qt::Key_Backspace);
    ASSERT_EQ(emergentes->llamadas.size(), 2u);
    EXPECT_EQ(emergentes->llamadas[0].datos.section(u'|', 1, 1), QStringLiteral("j"));
    EXPECT_EQ(emergentes->llamadas[1].datos.section(u'|', 1, 1), QStringLiteral("MARI"));
    EXPECT_EQ(mostrar.count(), 0);
    // No answer was queued for either request, and the box keeps the text it was loaded with.
    EXPECT_EQ(f.caja->DevolverValorImpreso(), Valor(QStringLiteral("MARIA")));
}

// A shown text holding the request's separator must not move the column list,
// the table or the condition to other fields of the request.
TEST(TextBoxListas, ElTextoBuscadoNoCorreLosCamposDelPedido) {
    pruebas::SesiónLimpia sesión;
    telarin::EmergentesDePrueba emergentes;
    Formulario f;
    f.CajaDeBúsqueda();
    f.caja->setListField(QStringLiteral("Nombre,Nombre"));
    // The text holds three bars. Copied raw into the request it would give eight fields instead of
    // five, with "Clave,Clave" standing where the column list belongs.
    f.caja->LlenarDatos(Valor(QStringLiteral("A|Clave,Clave|Usuarios|1=1")), 0);
    f.Entrar();
    f.caja->PulsarBotón();
    ASSERT_EQ(emergentes->llamadas.size(), 1u);
    const QStringList campos = emergentes->llamadas[0].datos.split(u'|');
    ASSERT_EQ(campos.size(), 5);
    EXPECT_EQ(campos[2], QStringLiteral("Nombre,Nombre"));
    EXPECT_EQ(campos[3], QStringLiteral("Contactos"));
    EXPECT_EQ(campos[4], QStringLiteral("Activo=1"));
}

TEST(TextBoxListas, ListaSinConfigurarAvisa) {
    pruebas::SesiónLimpia sesión;
    telarin::EmergentesDePrueba emergentes;
    plataforma::DiálogosDePrueba diálogos;
    TextBox caja;
    caja.setApariencia(TextBox::ComboBox);
    caja.setRowSource(QStringLiteral("Contactos"));
    caja.setListField(QStringLiteral("IdContacto,Nombre"));
    caja.PulsarBotón();  // never loaded: the list is not configured
    EXPECT_TRUE(diálogos->Mostró(QStringLiteral("No tiene información suficiente para llenar la lista de datos")));
    // The refusal comes before any request, so the warning replaces the pop-up.
    EXPECT_TRUE(emergentes->llamadas.empty());
}

// Both pop-ups change the box without raising CambioValor; the change is seen through
// CambioValorInicial.
TEST(TextBoxListas, CalendarioYDirecciónCambianElValorSinEvento) {
    pruebas::SesiónLimpia sesión;
    {
        telarin::EmergentesDePrueba emergentes;
        Formulario f;
        f.caja->setFormatoTexto(26);
        f.caja->setApariencia(TextBox::Texto);
        f.caja->LlenarDatos(Valor(QDate(2024, 1, 31)), 0);
        QSignalSpy cambios(f.caja, &TextBox::CambioValor);
        f.Entrar();
        // Dates travel as day/month/year in both directions: this text must end as QDate(2024, 2,
        // 15) in DatosGrabar.
        emergentes->respuestas.push_back(QStringLiteral("15/02/2024"));
        f.caja->PulsarBotón();
        ASSERT_EQ(emergentes->llamadas.size(), 1u);
        EXPECT_EQ(emergentes->llamadas[0].emergente, QStringLiteral("Fecha"));
        EXPECT_EQ(emergentes->llamadas[0].datos, QStringLiteral("31/01/2024"));
        // The box is left before the checks, so the count of zero events covers leaving it as
        // well.
        f.Salir();
        EXPECT_EQ(cambios.count(), 0);
        EXPECT_EQ(f.caja->CambioValorInicial(), 1);
        EXPECT_EQ(f.caja->DatosGrabar().valor, Valor(QDate(2024, 2, 15)));
    }
    {
        telarin::EmergentesDePrueba emergentes;
        Formulario f;
        f.caja->setFormatoTexto(60);
        f.caja->setApariencia(TextBox::Texto);
        f.caja->LlenarDatos(Valor(QStringLiteral("CL 1 2")), 0);
        f.Entrar();
        // The answer is reached here by a real click on the button widget, so the button must be
        // on screen first.
        ASSERT_TRUE(f.caja->Botón()->isVisible());
        emergentes->respuestas.push_back(QStringLiteral("CL 45A SUR 23B 10 APTO 201"));
        QTest::mouseClick(f.caja->Botón(), Qt::LeftButton);
        ASSERT_EQ(emergentes->llamadas.size(), 1u);
        EXPECT_EQ(emergentes->llamadas[0].emergente, QStringLiteral("Direccion"));
        EXPECT_EQ(f.caja->DevolverValorImpreso(), Valor(QStringLiteral("CL 45A SUR 23B 10 APTO 201")));
        f.Salir();
        EXPECT_EQ(f.caja->CambioValorInicial(), 1);
    }
}

TEST(TextBoxListas, ElBotónCambiaDeImagenBajoElPuntero) {
    pruebas::SesiónLimpia sesión;
    Formulario f;
    f.CajaDeBúsqueda();
    f.Entrar();
    QPoint fuera(-100, -100);
    // The lambda holds fuera by reference, so the source must be replaced before fuera goes out of
    // scope; the last line does that.
    telarin::FijarFuenteCursor([&] { return fuera; });
    QTest::mouseMove(f.caja->Botón(), QPoint(3, 3));
    EXPECT_EQ(f.caja->RecursoBotón(), QStringLiteral("DOWN1"));
    EXPECT_TRUE(f.caja->SobreBotón());
    // The move turned the hover image on. The tick then asks the cursor source, which answers
    // (-100, -100), outside the button, and the normal image returns.
    f.caja->TickBotón();
    EXPECT_EQ(f.caja->RecursoBotón(), QStringLiteral("DOWN2"));
    EXPECT_FALSE(f.caja->SobreBotón());
    telarin::FijarFuenteCursor({});
}

}  // namespace
