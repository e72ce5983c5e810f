// Loading a text box, tracking changes and the column and value it writes.
#include "basedatos/basedatos.h"
#include "comun/bdatos_funciones.h"
#include "nucleo_sesion_prueba.h"
#include "textbox_formulario_prueba.h"
#include "plataforma/dialogos.h"
#include "soporte/bases_prueba.h"
#include "telarin/botones/checkbox.h"
#include "telarin/textbox/formato_pagina.h"
#include "telarin/textbox/textbox.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using plataforma::Decimal;
using plataforma::Valor;
using telarin::TextBox;

using Formulario = pruebas::FormularioCaja;

// Follows a value through the text box: it is loaded, edited by real key presses, committed when
// the focus leaves, and reported as a change flag plus a column and value to write. The same path
// is run for plain texts, numbers, masked dates and times, and lookup boxes that show one column
// for the key of another. Tests on a real database check that the reported values go into an
// UPDATE as parameters. The rest cover loading from a grid cell, storing and reading properties,
// and the format page that edits them.
enum class Acción { Nada, Escribir, Vaciar };

// What the user does to a loaded box, and what the box then reports.
TEST(TextBoxDatos, CambiosYValorAGrabarPorCaso) {
    pruebas::SesiónLimpia sesión;
    // The decimal comma has to be in force before any box is loaded or typed into, since "99,5" is
    // read with it.
    pruebas::SesiónLimpia::Marcas(u',');
    // One row of the table: teclas is used only when the action is Escribir, cambio is the
    // expected change flag, and grabado the value expected for the database.
    struct Caso {
        const char* nombre;
        int código;
        Valor cargado;
        Acción acción;
        const char* teclas;
        int cambio;
        Valor grabado;
    };
    // Decimals are given in ten-thousandths: 12345000 is 1234.5 and 995000 is 99.5. Emptying
    // differs by kind: a text becomes an empty string, a number or a date becomes null. Typing the
    // same number again counts as no change, because the value is compared and not the fact of
    // typing.
    const Caso casos[] = {
        {"texto sin tocar", 0, Valor("Ana"), Acción::Nada, "", 0, Valor("Ana")},
        {"texto cambiado", 0, Valor("Ana"), Acción::Escribir, "Bea", 1, Valor("Bea")},
        {"texto vaciado", 0, Valor("Ana"), Acción::Vaciar, "", 1, Valor(QString())},
        {"texto nulo sin tocar", 0, Valor::Nulo(), Acción::Nada, "", 0, Valor::Nulo()},
        {"texto nulo escrito", 0, Valor::Nulo(), Acción::Escribir, "x", 1, Valor("x")},
        {"texto vacío vaciado", 0, Valor(QString()), Acción::Vaciar, "", 0, Valor(QString())},
        {"número sin tocar", 7, Valor(Decimal::DesdeUnidades(12345000)), Acción::Nada, "", 0,
         Valor(Decimal::DesdeUnidades(12345000))},
        {"número cambiado", 7, Valor(Decimal::DesdeUnidades(12345000)), Acción::Escribir, "99,5", 1,
         Valor(Decimal::DesdeUnidades(995000))},
        {"número vuelto a escribir igual", 7, Valor(Decimal::DesdeUnidades(12345000)), Acción::Escribir, "1234,5",
         0, Valor(Decimal::DesdeUnidades(12345000))},
        {"número vaciado", 7, Valor(Decimal::DesdeUnidades(12345000)), Acción::Vaciar, "", 1, Valor::Nulo()},
        {"fecha sin tocar", 26, Valor(QDate(2024, 12, 31)), Acción::Nada, "", 0, Valor(QDate(2024, 12, 31))},
        {"fecha cambiada", 26, Valor(QDate(2024, 12, 31)), Acción::Escribir, "15032024", 1,
         Valor(QDate(2024, 3, 15))},
        {"fecha vaciada", 26, Valor(QDate(2024, 12, 31)), Acción::Vaciar, "", 1, Valor::Nulo()},
        {"fecha nula sin tocar", 26, Valor::Nulo(), Acción::Nada, "", 0, Valor::Nulo()},
        {"fecha nula escrita", 26, Valor::Nulo(), Acción::Escribir, "02012025", 1, Valor(QDate(2025, 1, 2))},
        {"imagen nula", 20, Valor::Nulo(), Acción::Nada, "", 0, Valor::Nulo()},
        {"hora sin tocar", 35, Valor(QTime(14, 30)), Acción::Nada, "", 0, Valor(QTime(14, 30))},
        {"hora nula", 35, Valor::Nulo(), Acción::Nada, "", 0, Valor::Nulo()},
        {"dirección nula", 60, Valor::Nulo(), Acción::Nada, "", 0, Valor::Nulo()},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // A new form for each case keeps the baseline, the focus and the format of one case out of
        // the next.
        Formulario f;
        f.caja->setFormatoTexto(static_cast<short>(c.código));
        f.caja->setApariencia(TextBox::Texto);
        f.caja->setDataField(QStringLiteral("Columna"));
        f.caja->LlenarDatos(c.cargado, 0);
        f.Entrar();
        // Entering the box decides which part takes the keys: a masked date or time has a
        // QLineEdit, other formats the plain text field. The branches below follow that.
        QWidget* foco = QApplication::focusWidget();
        if (c.acción == Acción::Escribir) {
            if (auto* m = qobject_cast<QLineEdit*>(foco)) {
                // The mask is emptied and the caret put at its start, so that the digits fill it
                // from the first position: "15032024" becomes 15/03/2024.
                m->selectAll();
                QTest::keyClick(m, Qt::Key_Backspace);
                m->setCursorPosition(0);
            } else {
                // With everything selected, the first key replaces the loaded text instead of
                // adding to it.
                f.caja->CampoTexto()->SeleccionarTodo();
            }
            QTest::keyClicks(foco, QString::fromLatin1(c.teclas));
        } else if (c.acción == Acción::Vaciar) {
            if (auto* m = qobject_cast<QLineEdit*>(foco)) {
                m->selectAll();
                QTest::keyClick(m, Qt::Key_Backspace);
            } else {
                f.caja->CampoTexto()->SeleccionarTodo();
                // Cutting is used instead of Backspace because a number box answers Backspace over
                // its whole content with a selected "0"; the case "número vaciado" needs the field
                // really empty to give null.
                QTest::keyClick(foco, Qt::Key_X, Qt::ControlModifier);
            }
        }
        // Leaving the box commits what was typed, so the change flag and the value are read only
        // after this.
        f.Salir();
        EXPECT_EQ(f.caja->CambioValorInicial(), c.cambio);
        const telarin::DatoGrabar d = f.caja->DatosGrabar();
        EXPECT_EQ(d.columna, QStringLiteral("Columna"));
        // The assignment carries a placeholder, never the value, which travels apart in d.valor.
        EXPECT_EQ(d.Asignación(), QStringLiteral("Columna = ?"));
        EXPECT_EQ(d.valor, c.grabado) << d.valor.Texto().toStdString();
    }
}

// A date the date reader leaves unread but that is still a day/month/year is
// written as that date, never as a text an engine might read year first.
TEST(TextBoxDatos, FechaDeAñoCortoSeGrabaComoFecha) {
    pruebas::SesiónLimpia sesión;
    TextBox caja;
    caja.setFormatoTexto(26);
    caja.setDataField(QStringLiteral("Fecha"));
    // The same day arrives once as a date and once as text; both must come out as a date value.
    for (const Valor& v : {Valor(QDate(1, 1, 1)), Valor(QStringLiteral("01/01/0001"))}) {
        // The last argument, 1, marks the box as changed from the moment it is loaded.
        caja.LlenarDatos(v, 0, 1);
        EXPECT_EQ(caja.DatosGrabar().valor, Valor(QDate(1, 1, 1))) << v.Texto().toStdString();
    }
}

TEST(TextBoxDatos, CambioForzadoYAsignaciónPorCódigo) {
    pruebas::SesiónLimpia sesión;
    TextBox caja;
    caja.LlenarDatos(Valor(QStringLiteral("a")), 0, 1);
    EXPECT_EQ(caja.CambioValorInicial(), 1);
    // Loading again without the forced flag sets a new baseline and clears the change, even though
    // the value is the same.
    caja.LlenarDatos(Valor(QStringLiteral("a")), 0);
    EXPECT_EQ(caja.CambioValorInicial(), 0);
    // An assignment from code counts as a change against the loaded "a", just as typing would.
    caja.setText(Valor(QStringLiteral("b")));
    EXPECT_EQ(caja.CambioValorInicial(), 1);
    EXPECT_EQ(caja.ValidarCambios(), 0);  // the written value is the new baseline
    EXPECT_EQ(caja.ActivarCambios(0), Valor());
    EXPECT_EQ(caja.CambioValorInicial(), 0);
    EXPECT_EQ(caja.MarcarTexto(), Valor());
}

TEST(TextBoxDatos, TextoLeídoSegúnAparienciaYCódigo) {
    pruebas::SesiónLimpia sesión;
    pruebas::SesiónLimpia::Marcas(u',');
    TextBox caja;
    caja.setFormatoTexto(7);
    // The text holds a point, but the box reports the number with the session's decimal comma.
    caja.LlenarDatos(Valor(QStringLiteral("12.5")), 0);
    EXPECT_EQ(caja.Text(), Valor(QStringLiteral("12,5")));
    caja.setFormatoTexto(26);
    caja.LlenarDatos(Valor::Nulo(), 0);
    // An empty date shows empty, not as a date nobody wrote.
    EXPECT_EQ(caja.Text(), Valor(QString()));
    EXPECT_EQ(caja.DevolverValorImpreso(), Valor(QString()));
    caja.setApariencia(TextBox::CheckBox);
    caja.setText(Valor::Nulo());
    // A check box has no empty state here: null reads back as zero, and values come back as
    // floating point even when an integer was set.
    EXPECT_EQ(caja.Text(), Valor(0.0));
    caja.setText(Valor(1));
    EXPECT_EQ(caja.CasillaCampo()->Value(), 1);
    EXPECT_EQ(caja.Text(), Valor(1.0));
}

TEST(TextBoxDatos, LargoMáximoSóloEnTextoLibreSinValidarLista) {
    pruebas::SesiónLimpia sesión;
    TextBox caja;
    caja.LlenarDatos(Valor(QString()), 10);
    EXPECT_EQ(caja.CampoTexto()->LargoMáximo(), 10);
    caja.setValidarLista(1);
    // With list validation on, the length of 10 is passed again but not applied; the field reports
    // 0, the value that sets no limit.
    caja.LlenarDatos(Valor(QString()), 10);
    EXPECT_EQ(caja.CampoTexto()->LargoMáximo(), 0);
    // Validation is switched off again so that the number format alone explains the missing limit
    // in the last check.
    caja.setValidarLista(0);
    caja.setFormatoTexto(7);
    caja.LlenarDatos(Valor(0), 10);
    EXPECT_EQ(caja.CampoTexto()->LargoMáximo(), 0);
}

// The fixture holds no state; its parameter is the database engine, so each TEST_P builds its own
// tables on each engine it is run with.
class TextBoxBase : public ::testing::TestWithParam<pruebas::MotorPrueba> {};

// A lookup box loaded from a row shows the display column of its key.
TEST_P(TextBoxBase, CajaDeBúsquedaCargadaDesdeUnaFila) {
    pruebas::SesiónLimpia sesión;
    plataforma::DiálogosDePrueba diálogos;
    basedatos::RegistrarProcedimientosYFunciones();
    auto c = pruebas::BaseVacía(GetParam());
    SALTAR_SIN_MOTOR(c);
    c->EjecutarGuion(QStringLiteral("CREATE TABLE Contactos (IdContacto INTEGER, Nombre TEXT);"
                                    "INSERT INTO Contactos VALUES (7, 'O''Brien');"));
    // The box is never handed a connection, so the shared one has to point at this database before
    // the lookup box is loaded.
    comun::FijarConexiónCompartida(c);
    plataforma::Registros fila = c->Consultar(QStringLiteral("SELECT IdContacto FROM Contactos"));

    TextBox caja;
    caja.setApariencia(TextBox::ComboBox);
    caja.setRowSource(QStringLiteral("Contactos"));
    // The first column is the key the box stores, the second is what it shows: loading 7 displays
    // "O'Brien" while Text() still returns 7.
    caja.setListField(QStringLiteral("IdContacto,Nombre"));
    caja.LlenarDatos(fila.Campo(0), 0);
    EXPECT_EQ(caja.DevolverValorImpreso(), Valor(QStringLiteral("O'Brien")));
    EXPECT_EQ(caja.CamposValores(), QStringLiteral("7|O'Brien"));
    EXPECT_EQ(caja.Text(), Valor(7LL));

    // An unknown key shows nothing and is reported as "-1" in place of the "key|text" pair.
    caja.LlenarDatos(Valor(8), 0);  // a key that is no row
    EXPECT_EQ(caja.DevolverValorImpreso(), Valor(QString()));
    EXPECT_EQ(caja.CamposValores(), QStringLiteral("-1"));

    // When key and display are the same column, a text that matches no row is shown as it stands
    // instead of being blanked like the unknown number above.
    caja.setListField(QStringLiteral("Nombre,Nombre"));
    caja.LlenarDatos(Valor(QStringLiteral("ANA")), 0);
    EXPECT_EQ(caja.DevolverValorImpreso(), Valor(QStringLiteral("ANA")));

    // With a fixed list the value is a position counted from zero, so 2 gives "Tres", the third
    // item.
    caja.LlenarItemas(QStringLiteral("Uno|Dos|Tres"), 1);
    caja.LlenarDatos(Valor(2), 0);
    EXPECT_EQ(caja.DevolverValorImpreso(), Valor(QStringLiteral("Tres")));
    EXPECT_EQ(caja.CamposValores(), QStringLiteral("2|Tres"));
}

// What a box writes goes into the table as data, quotes and all.
TEST_P(TextBoxBase, ElValorSeGrabaComoDatoConParámetros) {
    pruebas::SesiónLimpia sesión;
    pruebas::SesiónLimpia::Marcas(u',');
    auto c = pruebas::BaseVacía(GetParam());
    SALTAR_SIN_MOTOR(c);
    c->EjecutarGuion(QStringLiteral("CREATE TABLE Clientes (Id INTEGER, Nombre TEXT, Saldo NUMERIC(19,4));"
                                    "INSERT INTO Clientes VALUES (1, 'x', 0);"));
    Formulario f;
    TextBox* nombre = f.caja;
    nombre->setDataField(QStringLiteral("Nombre"));
    // The limit of 50 leaves room for the 35 characters typed below; a shorter one would cut them
    // and the comparison with the stored text would fail.
    nombre->LlenarDatos(Valor(QStringLiteral("x")), 50);
    // The window is the parent and so deletes this second box; it must not be deleted here as
    // well.
    auto* saldo = new TextBox(&f.ventana);
    saldo->setDataField(QStringLiteral("Saldo"));
    saldo->setFormatoTexto(7);
    saldo->setApariencia(TextBox::Texto);
    saldo->LlenarDatos(Valor(0), 0);
    f.Entrar();
    const QString malicioso = QStringLiteral("O'Brien'; DROP TABLE Clientes; --%_");
    nombre->CampoTexto()->SeleccionarTodo();
    QTest::keyClicks(nombre->CampoTexto(), malicioso);
    // Moving the focus commits the name box. The events are processed before typing so that the
    // balance field has been entered when its content is selected.
    saldo->setFocus();
    QCoreApplication::processEvents();
    saldo->CampoTexto()->SeleccionarTodo();
    QTest::keyClicks(saldo->CampoTexto(), QStringLiteral("1500,25"));
    f.Salir();

    std::vector<telarin::DatoGrabar> datos;
    // The order of this list fixes both the order of the columns in the statement and that of the
    // values. Boxes whose value did not change are left out of the update.
    for (TextBox* caja : {nombre, saldo})
        if (caja->CambioValorInicial() == 1) datos.push_back(caja->DatosGrabar());
    const telarin::AsignacionesGrabar a = telarin::UnirDatosGrabar(datos);
    EXPECT_EQ(a.sql, QStringLiteral("Nombre = ?, Saldo = ?"));
    plataforma::Valores valores = a.valores;
    // Placeholders are matched by position, so the row's Id goes last, after the two column
    // values, to meet the "?" of the WHERE clause.
    valores.push_back(Valor(1));
    c->Ejecutar(QStringLiteral("UPDATE Clientes SET ") + a.sql + QStringLiteral(" WHERE Id = ?"), valores);
    plataforma::Registros r = c->Consultar(QStringLiteral("SELECT Nombre, Saldo FROM Clientes"));
    ASSERT_FALSE(r.Fin());
    EXPECT_EQ(r.Campo(0).Texto(), malicioso);
    // 15002500 ten-thousandths are 1500.25, the amount typed with a decimal comma.
    EXPECT_EQ(r.Campo(1).Decimal(), Decimal::DesdeUnidades(15002500));
    // Texto() is the other form of the same data, with the value written between quotes and its
    // inner quotes not doubled; the UPDATE above is built from the placeholders instead.
    EXPECT_EQ(datos[0].Texto(), QStringLiteral("Nombre='") + malicioso + u'\'');
}

// The parameterised tests above run only through this instantiation; a new TEST_P on the same
// fixture is picked up by it too.
INSTANCIAR_EN_AMBOS_MOTORES(Motores, TextBoxBase);

TEST(TextBoxDatos, EditorDeCeldaDeUnGrid) {
    pruebas::SesiónLimpia sesión;
    Formulario f;
    // The grid passes the cell as one text split by "|". Counting from zero, field 0 is the stored
    // value, 1 the shown text, 6 the row source, 7 its key and display columns, 9 the locked flag
    // and 10 the filter. Keep the empty fields when editing these strings, or the later ones
    // shift.
    f.caja->LlenarDatosGrid(QStringLiteral("12|Doce||1|2|0|Productos|IdProducto,Nombre|1|False|Activo=1"));
    EXPECT_EQ(f.caja->Apariencia(), TextBox::ComboBox);
    EXPECT_EQ(f.caja->DevolverValorImpreso(), Valor(QStringLiteral("Doce")));
    EXPECT_EQ(f.caja->ValorTexto(), Valor(QStringLiteral("12")));
    EXPECT_EQ(f.caja->RowSource(), QStringLiteral("Productos"));
    EXPECT_EQ(f.caja->FiltroCombo(), QStringLiteral("Activo=1"));
    EXPECT_EQ(f.caja->Alignment(), TextBox::Derecho);
    // The shown text came with the cell, so no key and text pair is reported yet, even though a
    // row source is set.
    EXPECT_EQ(f.caja->CamposValores(), QString());
    EXPECT_TRUE(f.caja->Botón()->isVisible());
    // A locked cell shows its display text.
    f.caja->LlenarDatosGrid(QStringLiteral("5|Cinco||0|0|1||||True|"));
    EXPECT_TRUE(f.caja->Locked());
    EXPECT_EQ(f.caja->DevolverValorImpreso(), Valor(QStringLiteral("Cinco")));
    // The commit that ends a grid edit leaves the text to the grid.
    f.caja->LlenarDatosGrid(QStringLiteral("5|5||0|0|1||||False|"));
    f.caja->setFocus();
    QCoreApplication::processEvents();
    // The caret goes after the "5" with nothing selected, so the typed "0" extends the value to
    // "50" instead of replacing it.
    f.caja->CampoTexto()->Seleccionar(1, 0);
    QTest::keyClicks(f.caja->CampoTexto(), QStringLiteral("0"));
    f.Salir();
    EXPECT_EQ(f.caja->ValorTexto(), Valor(QStringLiteral("50")));
    // The shown text has to follow the edit; keeping the one loaded with the cell would still
    // display "5".
    EXPECT_EQ(f.caja->DevolverValorImpreso(), Valor(QStringLiteral("50")));
}

TEST(TextBoxDatos, PropiedadesGuardadasYLeídas) {
    pruebas::SesiónLimpia sesión;
    TextBox caja;
    lustrin::ConjuntoPropiedades vacío;
    // Reading an empty set must give usable defaults, as a form saved without these properties
    // would need.
    caja.LeerPropiedades(vacío);
    EXPECT_EQ(caja.Caracteres_Buscar(), 1);
    EXPECT_TRUE(caja.Enabled());
    EXPECT_EQ(caja.FormatoTexto(), 0);

    caja.setFormatoTexto(26);
    caja.setDataField(QStringLiteral("Fecha"));
    caja.setCaracteres_Buscar(3);
    caja.setMultiLine(true);
    caja.setAlignment(TextBox::Centro);
    caja.setRowSource(QStringLiteral("Vista"));
    lustrin::ConjuntoPropiedades p;
    caja.EscribirPropiedades(p);
    EXPECT_EQ(p.Nombres().first(), QStringLiteral("FiltroCombo"));
    // The stored name differs from the member's, Caracteres_Buscar. Renaming the stored one would
    // leave sets already saved without a match.
    EXPECT_TRUE(p.Contiene(QStringLiteral("Cant_Buscar")));
    EXPECT_TRUE(p.Contiene(QStringLiteral("NormalFont")));
    // A second box proves that the values come from the property set and not from state left in
    // the first.
    TextBox otra;
    otra.LeerPropiedades(p);
    EXPECT_EQ(otra.FormatoTexto(), 26);
    EXPECT_EQ(otra.DataField(), QStringLiteral("Fecha"));  // read as "Datafield", any case
    EXPECT_EQ(otra.Caracteres_Buscar(), 3);
    EXPECT_TRUE(otra.MultiLine());
    EXPECT_EQ(otra.Alignment(), TextBox::Centro);
    EXPECT_EQ(otra.RowSource(), QStringLiteral("Vista"));
    // No mask was set on either box; the day/month/year mask follows from format code 26.
    EXPECT_EQ(otra.MáscaraActual(), QStringLiteral("1|dd/mm/yyyy|##/##/####|1"));
}

TEST(TextBoxDatos, PáginaDeFormato) {
    pruebas::SesiónLimpia sesión;
    TextBox primera, segunda;
    primera.setFormatoTexto(7);
    primera.setDataField(QStringLiteral("Valor"));
    telarin::Formato página;
    // Two boxes are selected, but the page shows the values of the first one.
    página.Seleccionar({&primera, &segunda});
    EXPECT_EQ(página.ListaFormatos()->count(), 66);
    // The position in the list is the format code itself, so reordering or inserting entries would
    // change what the page assigns.
    EXPECT_EQ(página.ListaFormatos()->currentIndex(), 7);
    EXPECT_EQ(página.CampoDataField()->text(), QStringLiteral("Valor"));
    // Filling the controls from the selected box must not count as an edit; only what is changed
    // afterwards does.
    EXPECT_FALSE(página.Cambiado());
    página.CasillaAutoTab()->setChecked(true);
    EXPECT_TRUE(página.Cambiado());
    página.ListaFormatos()->setCurrentIndex(26);
    página.CampoDataField()->setText(QStringLiteral("Fecha"));
    página.CasillaLocked()->setChecked(true);
    página.Aplicar();
    EXPECT_EQ(primera.FormatoTexto(), 26);
    EXPECT_EQ(primera.DataField(), QStringLiteral("Fecha"));
    EXPECT_TRUE(primera.Locked());
    // Applying reaches the first selected box only: the second keeps format 0 although it was
    // selected too.
    EXPECT_EQ(segunda.FormatoTexto(), 0);
    // With no entry chosen, the list's index of -1 is passed on as the format instead of leaving
    // the earlier 26 in place.
    página.ListaFormatos()->setCurrentIndex(-1);
    página.Aplicar();
    EXPECT_EQ(primera.FormatoTexto(), -1);
}

}  // namespace
