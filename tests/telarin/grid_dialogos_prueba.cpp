// The browse grid's dialogs on their own: advanced filter and sort, display
// settings, and the run-time column chooser, with their pictures.
#include "nucleo_sesion_prueba.h"
#include "plataforma/dialogos.h"
#include "telarin/grid/configuracion_grid.h"
#include "telarin/grid/editor_columnas.h"
#include "telarin/grid/filtros_orden_avanzados.h"
#include "telarin/grid/herramientas_grid.h"
#include "telarin/grid/super_grid.h"
#include "telarin/nucleo/sesion.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QLineEdit>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QButtonGroup>
#include <gtest/gtest.h>

using telarin::CampoLista;
using telarin::SubFiltrosAvanzados;
using telarin::SubOrdenarAvanzado;

namespace {

// Drives the grid's dialogs without a user: a test fills a dialog through its own methods, applies
// or closes it, and compares the text it yields, the settings it stored or the columns of the grid
// behind it. Dialogs opened by a blocking call are handled by a ConductorDiálogosGrid callback,
// and message boxes are answered from a queue and recorded. Later steps of a test often read
// settings or column order left by earlier ones, so the steps cannot be reordered freely. The
// string below is the shared sample: one record per column, closed by ";", with nine fields split
// by "|", first the field name and then its caption.
const QString kColumnas = QStringLiteral(
    "Id|Número|600|1|0|1|0|0|1;Cliente|Cliente|1800|0|0|2|0|0|1;Fecha|Fecha|1300|2|26|1|0|0|1;"
    "Total|Total|1600|1|8|1|0|0|1;");

// Shows the widget and runs pending events so that layout and painting are done before the grab,
// then writes the picture beside the test executable. ASSERT_TRUE leaves only this helper: after a
// failed save the widget stays visible and the calling test goes on.
void Guardar(QWidget& w, const char* nombre) {
    w.show();
    QCoreApplication::processEvents();
    ASSERT_TRUE(w.grab().save(QDir(QCoreApplication::applicationDirPath()).filePath(QString::fromUtf8(nombre))));
    w.hide();
}

// The members are built before SetUp and destroyed in reverse order, so the recorded dialogs go
// before the session does.
class DialogosGridPrueba : public testing::Test {
protected:
    // The separator is set through a free function, not kept in the fixture, so each test sets it
    // anew instead of relying on what ran before.
    void SetUp() override { plataforma::FijarSeparadorDecimal(u','); }
    pruebas::SesiónLimpia sesión_;
    plataforma::DiálogosDePrueba diálogos_;
};

// Builds one dialog per table row, so no criterion carries over to the next case. Fields are
// picked by caption and come out by field name: "Número" gives Id in the result.
TEST_F(DialogosGridPrueba, FiltroAvanzadoComoCondicionConValores) {
    const auto campos = telarin::CamposDeColumnas(kColumnas);
    ASSERT_EQ(campos.size(), 4u);
    struct Criterio {
        const char* título;
        const char* operador;
        const char* valor;
    };
    struct Caso {
        const char* nombre;
        std::vector<Criterio> criterios;
        // Entry k-1 joins criterion k-1 to criterion k, so a row with two criteria needs one entry
        // here; a shorter list would be read out of range.
        std::vector<int> conectores;  // per frame: 1 "Y", 0 "O", -1 none
        const char* condición;        // nullptr: refused
        const char* legible;
        int valores;
    };
    // The readable text keeps the value as typed, including the comma of "2,5" and the quote of
    // O'Neil, and an empty operator reads as "=". "Año" is not among the four sample columns but
    // can still be picked. The last four rows must be refused: a day that does not exist, letters
    // in a number, and two operators that the list does not offer.
    const Caso casos[] = {
        {"contiene con % escrito", {{"Cliente", "*", "10%_a"}}, {},
         "UPPER(CAST(Cliente AS VARCHAR(4000))) LIKE UPPER(?) ESCAPE '\\'", "Cliente Like '%10%_a%'", 1},
        {"Y", {{"Número", "=", "1"}, {"Total", ">", "2,5"}}, {1}, "Id = ? And Total > ?", "Id='1' And Total>'2,5'", 2},
        {"O", {{"Número", "=", "1"}, {"Total", ">", "2.5"}}, {0}, "Id = ? Or Total > ?", "Id='1' Or Total>'2.5'", 2},
        {"sin conector es O", {{"Número", "", "1"}, {"Total", "<>", "2"}}, {-1}, "Id = ? Or Total <> ?", "Id='1' Or Total<>'2'", 2},
        {"fecha como fecha", {{"Fecha", ">=", "01/02/2024"}}, {}, "Fecha >= ?", "Fecha>='01/02/2024'", 1},
        {"Año propio", {{"Año", "=", "2024"}}, {}, "Año = ?", "Año='2024'", 1},
        {"comillas en el valor", {{"Cliente", "=", "O'Neil"}}, {}, "Cliente = ?", "Cliente='O'Neil'", 1},
        {"fecha imposible", {{"Fecha", "=", "31/02/2024"}}, {}, nullptr, "", 0},
        {"número con letras", {{"Total", "=", "12abc"}}, {}, nullptr, "", 0},
        {"operador fuera de la lista", {{"Total", "LIKE", "1"}}, {}, nullptr, "", 0},
        {"operador con texto", {{"Total", "=1 OR 1=1 --", "1"}}, {}, nullptr, "", 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        SubFiltrosAvanzados d;
        d.Preparar(QStringLiteral("Ventas"), campos, QString());
        for (std::size_t k = 0; k < c.criterios.size(); ++k) {
            if (k > 0) {
                const int con = c.conectores[k - 1];
                // A -1 passes as true here, because a connector has to be chosen before the next
                // frame can be filled; the choice is undone just below.
                d.ElegirConector(int(k - 1), con != 0);  // reveals the next frame
                if (con < 0) {                           // and then neither option on
                    const auto opciones = d.Marco(int(k - 1))->findChildren<QRadioButton*>();
                    // Qt ignores setChecked(false) on the checked button of an exclusive group, so
                    // exclusivity must go first or one option would stay on.
                    opciones.front()->group()->setExclusive(false);
                    for (QRadioButton* o : opciones) o->setChecked(false);
                }
            }
            d.ElegirCampo(int(k), QString::fromUtf8(c.criterios[k].título));
            d.ElegirOperador(int(k), QString::fromUtf8(c.criterios[k].operador));
            d.FijarValor(int(k), QString::fromUtf8(c.criterios[k].valor));
        }
        // Drops the messages recorded so far, so that the count after Aplicar belongs to this case
        // alone.
        diálogos_->Limpiar();
        const bool aplicado = d.Aplicar();
        EXPECT_EQ(aplicado, c.condición != nullptr);
        if (!c.condición) {
            // A refusal gives exactly one message. The row has no result text to compare, so the
            // loop moves on.
            EXPECT_EQ(diálogos_->mensajes.size(), 1u);
            continue;
        }
        EXPECT_EQ(d.TextoResultado(), QString::fromUtf8(c.legible));
    }
}

// Opens the dialog twice under one settings name: the first opening applies a filter and leaves
// its fields and operators stored, the second must find them. The inner block ends the first
// conductor before the second is created.
TEST_F(DialogosGridPrueba, FiltroAvanzadoCriteriosOcultosYAjustes) {
    const auto campos = telarin::CamposDeColumnas(kColumnas);
    telarin::FiltroSQL resultado;
    {
        // The conductor must exist before MostrarFiltros, which does not return until the dialog
        // is finished. The cast is unchecked, so the dialog shown has to be a SubFiltrosAvanzados.
        telarin::ConductorDiálogosGrid conductor([](QDialog& d) {
            auto& f = static_cast<SubFiltrosAvanzados&>(d);
            // First opening without saved settings: one criterion, "=" in the operator boxes.
            EXPECT_EQ(f.ÚltimoMostrado(), 3);  // a missing operator key reads "=", so all four show
            f.ElegirCampo(0, QStringLiteral("Cliente"));
            f.FijarValor(0, QStringLiteral("Ana"));
            f.ElegirConector(0, true);
            f.ElegirCampo(1, QStringLiteral("Total"));
            f.ElegirOperador(1, QStringLiteral(">"));
            f.FijarValor(1, QStringLiteral("10"));
            f.ElegirConector(1, true);
            f.ElegirCampo(2, QStringLiteral("Número"));
            f.FijarValor(2, QStringLiteral("3"));
            // Removing criterion 2 hides 2, 3 and 4: they take no part.
            f.QuitarCriterio(1);
            // Frames count from zero: 0 means that only the first criterion is left.
            EXPECT_EQ(f.ÚltimoMostrado(), 0);
            // isVisibleTo asks whether the frame would show inside its dialog, so the answer does
            // not depend on the dialog being on screen.
            EXPECT_FALSE(f.Marco(2)->isVisibleTo(&f));
            ASSERT_TRUE(f.Aplicar());
        });
        SubFiltrosAvanzados d;
        resultado = d.MostrarFiltros(QStringLiteral("Ventas"), campos, QStringLiteral("FiltrosPruebaG1"));
        EXPECT_EQ(d.TextoResultado(), QStringLiteral("Cliente='Ana'"));
    }
    // The condition carries a placeholder and the value travels apart, while TextoResultado above
    // writes the same filter with 'Ana' in place.
    EXPECT_EQ(resultado.texto, QStringLiteral("Cliente = ?"));
    ASSERT_EQ(resultado.valores.size(), 1u);
    EXPECT_EQ(resultado.valores[0].Texto(), QStringLiteral("Ana"));
    // The next opening restores fields and operators, not the values.
    telarin::ConductorDiálogosGrid conductor([](QDialog& d) {
        auto& f = static_cast<SubFiltrosAvanzados&>(d);
        EXPECT_EQ(f.Campo(0)->currentText(), QStringLiteral("Cliente"));
        EXPECT_EQ(f.Valor(0)->text(), QString());
        Guardar(f, "grid_filtro_avanzado.png");
        f.Cerrar();
    });
    SubFiltrosAvanzados d;
    EXPECT_TRUE(d.MostrarFiltros(QStringLiteral("Ventas"), campos, QStringLiteral("FiltrosPruebaG1")).Vacío());
}

TEST_F(DialogosGridPrueba, OrdenAvanzado) {
    const auto campos = telarin::CamposDeColumnas(kColumnas);
    struct Caso {
        std::vector<std::tuple<int, const char*, int>> filas;  // row, caption, 1 asc / 0 desc / -1 none
        const char* orden;
    };
    // A row without a chosen direction sorts descending, as Total does in the first case. Unused
    // rows are skipped, so row 2 alone gives "Cliente Desc" with no leading comma, and a column
    // picked twice is kept twice.
    const Caso casos[] = {
        {{{0, "Fecha", 1}, {1, "Total", -1}}, "Fecha Asc,Total Desc"},
        {{{2, "Cliente", 0}}, "Cliente Desc"},
        {{{0, "Cliente", 1}, {1, "Cliente", 1}}, "Cliente Asc,Cliente Asc"},
        {{}, ""},
    };
    for (const Caso& c : casos) {
        SubOrdenarAvanzado d;
        d.Preparar(campos);
        for (const auto& [k, título, sentido] : c.filas) {
            d.ElegirCampo(k, QString::fromUtf8(título));
            if (sentido >= 0) d.ElegirSentido(k, sentido == 1);
        }
        d.Aplicar();
        EXPECT_EQ(d.Resultado(), QString::fromUtf8(c.orden));
    }
    SubOrdenarAvanzado d;
    d.Preparar(campos);
    Guardar(d, "grid_orden_avanzado.png");
}

TEST_F(DialogosGridPrueba, ConfiguracionDelGrid) {
    const QString descriptor = QStringLiteral("Ventas|Id|7|SELECT * FROM Ventas|ConfPruebaG1");
    // The last part of the descriptor, followed by AplicaciónControles(), is the name under which
    // the dialog stores its settings.
    const QString app = QStringLiteral("ConfPruebaG1") + telarin::AplicaciónControles();
    const QString s = QStringLiteral("Configuraciones");
    {
        telarin::MnúConfiguraciónGrid d;
        d.Preparar(descriptor);
        // First opening: size 8, bold, history on, rules off, one empty rule row in light green.
        EXPECT_EQ(d.TamañoLetra()->currentText(), QStringLiteral("8"));
        EXPECT_TRUE(d.Negrita()->isChecked());
        EXPECT_TRUE(d.FormatoColores()->isChecked());
        EXPECT_FALSE(d.Asignación()->isChecked());
        EXPECT_EQ(d.Reglas(), 1);
        EXPECT_EQ(d.ColorRegla(0), 0x80FF80);
        d.QuitarRegla();  // the only row stays
        EXPECT_EQ(d.Reglas(), 1);
        d.Asignación()->setChecked(true);
        d.CampoAsignación()->addItem(QStringLiteral("Total"));  // no database here: the table's columns are none
        d.CampoAsignación()->setCurrentText(QStringLiteral("Total"));
        d.Operador(0)->setCurrentText(QStringLiteral("Mayor que"));
        d.Valor(0)->setText(QStringLiteral("100"));
        d.FijarColorRegla(0, 255);
        d.AgregarRegla();
        d.Operador(1)->setCurrentText(QStringLiteral("Entre"));
        d.Valor(1)->setText(QStringLiteral("1|0;"));  // marks of the rule text are not kept
        d.Valor2(1)->setText(QStringLiteral("20"));
        d.AgregarRegla();
        d.TamañoLetra()->setCurrentText(QStringLiteral("12"));
        Guardar(d, "grid_configuracion.png");
        // The size label reads whole beside its list.
        const QLabel* tamaño = d.findChild<QLabel*>(QStringLiteral("LblTamaño"));
        ASSERT_NE(tamaño, nullptr);
        // x() is relative to the parent widget, so the comparison holds only while label and list
        // share one.
        EXPECT_LE(tamaño->x() + tamaño->sizeHint().width(), d.TamañoLetra()->x());
        d.Aceptar();
        EXPECT_EQ(d.Resultado(), 1);
    }
    // Each rule is stored as colour, operator, value and second value. The first has the colour
    // 255 set above; the others keep the default 0x80FF80, which is 8454016 in decimal. "1|0;" has
    // become 10, and the third row is stored although it was left empty.
    EXPECT_EQ(plataforma::LeerAjuste(app, s, QStringLiteral("DatosColores")),
              QStringLiteral("255|Mayor que|100|;8454016|Entre|10|20;8454016|||;"));
    EXPECT_EQ(plataforma::LeerAjuste(app, s, QStringLiteral("SWAsignación")), QStringLiteral("1"));
    EXPECT_EQ(plataforma::LeerAjuste(app, s, QStringLiteral("CampoAsignación")), QStringLiteral("Total"));
    EXPECT_EQ(plataforma::LeerAjuste(app, s, QStringLiteral("SWFormatoColores")), QStringLiteral("1"));
    // The size went from 8 to 12, so its entry is written; bold was not touched, so its entry
    // stays empty.
    EXPECT_FALSE(plataforma::LeerAjuste(app, s, QStringLiteral("FechaLetra")).isEmpty());
    EXPECT_TRUE(plataforma::LeerAjuste(app, s, QStringLiteral("FechaNegrita")).isEmpty());
    // Three rules reopen as three rows; closing by the title bar writes nothing,
    // but "Borrar historial" takes effect at once.
    plataforma::GuardarAjuste(app, s, QStringLiteral("HistorialFormato"), QStringLiteral("A|1;"));
    telarin::ConductorDiálogosGrid conductor([](QDialog& d) {
        auto& c = static_cast<telarin::MnúConfiguraciónGrid&>(d);
        EXPECT_EQ(c.Reglas(), 3);
        EXPECT_EQ(c.Operador(1)->currentText(), QStringLiteral("Entre"));
        c.AgregarRegla();
        c.BorrarHistorial();
        c.reject();
    });
    // Returns 0 because the callback rejects the dialog, against the 1 that Aceptar gave above.
    // The three ";" counted next show that the fourth row, added before the rejection, was not
    // stored.
    EXPECT_EQ(telarin::MnúConfiguraciónGrid::Configuración(descriptor), 0);
    EXPECT_EQ(plataforma::LeerAjuste(app, s, QStringLiteral("DatosColores")).count(u';'), 3);
    EXPECT_EQ(plataforma::LeerAjuste(app, s, QStringLiteral("HistorialFormato")), QString());
}

// The codes of Operación used here are 0 add, 1 remove, 2 move up, 3 move down, 4 restore and 5
// save. Caja(n) and Lista(n) edit field n of the column on show, counted from zero as in the
// column string.
TEST_F(DialogosGridPrueba, ElegirColumnas) {
    const QString ajustes = QStringLiteral("ElegirPruebaG1");
    telarin::Propiedades p;
    p.Preparar(kColumnas, QStringLiteral("Ventas"), ajustes);
    ASSERT_EQ(p.LstCampos()->count(), 4);
    EXPECT_EQ(p.Caja(1)->text(), QStringLiteral("Número"));
    EXPECT_EQ(p.Lista(4)->count(), 66);
    EXPECT_EQ(p.Caja(8)->text(), QStringLiteral("1"));
    // Down on the last and up on the first change nothing but keep the edits.
    p.Caja(1)->setText(QStringLiteral("Num"));
    p.Operación(2);
    EXPECT_EQ(p.Copia().section(u';', 0, 0), QStringLiteral("Id|Num|600|1|0|1|0|0|1"));
    // Picking column 2, editing its caption and picking column 0 keeps the caption.
    p.ElegirColumna(2);
    p.Caja(1)->setText(QStringLiteral("Día"));
    p.ElegirColumna(0);
    EXPECT_EQ(p.Copia().section(u';', 2, 2), QStringLiteral("Fecha|Día|1300|2|26|1|0|0|1"));
    p.ElegirColumna(3);
    p.Operación(3);  // the last one: nothing moves
    EXPECT_EQ(p.ColumnaEnPantalla(), 3);
    // Total moves from position 3 to 2, Fecha takes the last place, and the selection follows the
    // moved column.
    p.Operación(2);
    EXPECT_EQ(p.LstCampos()->item(2)->text(), QStringLiteral("Total"));
    EXPECT_EQ(p.ColumnaEnPantalla(), 2);
    // Removing the first of them shows the new first; the only column cannot go.
    p.ElegirColumna(0);
    // Removing asks for confirmation, so the answer must be queued before the call.
    diálogos_->respuestas.push_back(plataforma::Sí);
    p.Operación(1);
    EXPECT_EQ(p.LstCampos()->count(), 3);
    EXPECT_EQ(p.ColumnaEnPantalla(), 0);
    EXPECT_EQ(p.Caja(0)->text(), QStringLiteral("Cliente"));
    telarin::Propiedades una;
    una.Preparar(QStringLiteral("Id|Id|600|1|0|1|0|0|1;"), QStringLiteral("Ventas"), ajustes);
    una.Operación(1);
    EXPECT_TRUE(diálogos_->Mostró(QStringLiteral("El grid debe de tener minimo una columnas")));
    // No connection: nothing to add.
    diálogos_->Limpiar();
    p.Operación(0);
    EXPECT_TRUE(diálogos_->Mostró(QStringLiteral("No se puede agregar campos por que falta información de conexión")));
    Guardar(p, "grid_elegir_columnas.png");
    // Saving stores the layout with the column on show; restoring empties it.
    p.Caja(1)->setText(QStringLiteral("Nombre"));
    p.Operación(5);
    // The order shows the earlier steps: Id was removed, Total moved above Fecha, and "Día" and
    // "Nombre" are the captions typed on the way.
    EXPECT_EQ(plataforma::LeerAjuste(ajustes, QStringLiteral("Variables"), QStringLiteral("PropiedadesColumnas")),
              QStringLiteral("Cliente|Nombre|1800|0|0|2|0|0|1;Total|Total|1600|1|8|1|0|0|1;Fecha|Día|1300|2|26|1|0|0|1;"));
    telarin::Propiedades r;
    r.Preparar(kColumnas, QStringLiteral("Ventas"), ajustes);
    r.Operación(4);
    // The default "x" would come back if the entry were absent, so an empty result means that it
    // is there and empty.
    EXPECT_EQ(plataforma::LeerAjuste(ajustes, QStringLiteral("Variables"), QStringLiteral("PropiedadesColumnas"), QStringLiteral("x")),
              QString());
}

// Works on a live grid: the page reads its columns and connection, and changes go back through
// Aplicar or the connection panel. Codes 4 and 5 of Operación differ from those of Propiedades:
// here they open the panel and accept it.
TEST_F(DialogosGridPrueba, ColumnasEnDiseno) {
    telarin::SuperGrid grid;
    grid.setNTablas(2);
    grid.GuardarPropiedades(kColumnas);
    // One section per table, each closed by "¦", to match the two tables set above.
    grid.setConexionTabla(QStringLiteral("Ventas¦Otra¦"));
    grid.setConexionServidor(QStringLiteral("servidor"));
    telarin::ColumnasConfiguración página(&grid);
    página.MostrarPágina();
    EXPECT_EQ(página.CajaConexión(2)->text(), QStringLiteral("Ventas"));
    ASSERT_EQ(página.LstCampos()->count(), 4);
    // Apply hands the copy with the column on show to the grid.
    página.Caja(2)->setText(QStringLiteral("900"));
    página.Aplicar();
    EXPECT_EQ(grid.DevolverPropiedades().section(u';', 0, 0), QStringLiteral("Id|Número|900|1|0|1|0|0|1"));
    // The connection panel changes this grid's table section only.
    página.Operación(4);
    EXPECT_TRUE(página.PtrConexión()->isVisibleTo(&página));
    página.CajaConexión(2)->setText(QStringLiteral("Ventas2"));
    página.Operación(5);
    // Only the first section is replaced; "Otra¦" and the server name must survive the edit.
    EXPECT_EQ(grid.ConexionTabla(), QStringLiteral("Ventas2¦Otra¦"));
    EXPECT_EQ(grid.ConexionServidor(), QStringLiteral("servidor"));
    Guardar(página, "grid_columnas_diseno.png");
}

}  // namespace
