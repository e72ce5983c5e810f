// The template designer: editing a shipped template and storing it, the command
// router, the header and footer walk, the detail table builder, section ids, the
// binding dialogs driven in place of the user, find, and pictures of the designer.
#include "comun/conexion_compartida.h"
#include "plataforma/contenedor_documento.h"
#include "plataforma/dialogos.h"
#include "soporte/demo_compartida.h"
#include "telarin/informes/dialogos_disenador.h"
#include "telarin/informes/disenador_plantillas.h"
#include "telarin/informes/impresion_diseno.h"
#include "telarin/informes/importar_impresion.h"
#include "plataforma/configuracion.h"
#include <QTemporaryDir>
#include "telarin/informes/merge_field.h"
#include "telarin/informes/plantillas.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextTable>
#include <QPageSize>
#include <QTableWidget>
#include <gtest/gtest.h>

using namespace telarin;
using pruebas::MotorPrueba;

namespace {

// With ajustar false the widget keeps the size the caller gave it, which suits windows whose size
// hint is not the size wanted in the picture.
void Guardar(QWidget& w, const QString& nombre, bool ajustar = true) {
    if (ajustar) w.adjustSize();
    QDir().mkpath(QCoreApplication::applicationDirPath() + "/imagenes");
    w.grab().save(QCoreApplication::applicationDirPath() + "/imagenes/" + nombre);
}

// Chooses an entry as a user would. setCurrentIndex does not emit activated, which Qt keeps for
// user action, so it is emitted by hand for dialogs that fill other fields from it. The match is
// on the whole text without regard to case. A missing entry ends this helper, not the calling
// driver.
void Elegir(QComboBox* c, const QString& texto) {
    const int i = c->findText(texto, Qt::MatchFixedString);
    ASSERT_GE(i, 0) << texto.toStdString();
    c->setCurrentIndex(i);
    emit c->activated(i);
}

// Makes the first entry with this text the current one; moving it between lists is left to the
// caller's AgregarCampo or QuitarCampo.
void ElegirLista(QListWidget* l, const QString& texto) {
    const auto hallados = l->findItems(texto, Qt::MatchFixedString);
    ASSERT_FALSE(hallados.isEmpty()) << texto.toStdString();
    l->setCurrentItem(hallados[0]);
}

// ---- without a database ----------------------------------------------------------

TEST(DisenadorSinBase, RecorridoDeEncabezadosYPies) {
    struct Caso {
        QString navegación;
        int anterior, siguiente;
    };
    // Each row gives the walk's input and the expected answers backwards and forwards. From
    // "1|1|1|3" the previous part is 128 and the next 1. Some answers repeat the first number, as
    // "8|1|0|1" does both ways. "2|0|1|3" and an input starting with 0 expect 0 both ways.
    for (const Caso& c : std::vector<Caso>{
             {"1|1|1|3", 128, 1},   {"4|1|1|3", 256, 4},   {"2|1|1|1", 2, 2},     {"2|1|1|3", 2, 128},
             {"128|1|1|3", 2, 1},   {"128|1|1|2", 2, 128}, {"1|1|0|1", 2, 1},     {"2|1|0|3", 2, 1},
             {"8|1|0|1", 8, 8},     {"1|0|1|2", 1, 128},   {"1|0|1|1", 1, 1},     {"256|0|1|3", 4, 256},
             {"2|0|1|3", 0, 0},     {"1|0|0|3", 0, 0},     {"0|1|1|3", 0, 0},     {"8|1|1|2", 8, 256},
         }) {
        SCOPED_TRACE(c.navegación.toStdString());
        EXPECT_EQ(ParteAnterior(c.navegación), c.anterior);
        EXPECT_EQ(ParteSiguiente(c.navegación), c.siguiente);
    }
}

TEST(DisenadorSinBase, TablaDeDetalleEnFilasYColumnas) {
    // Each column is its name, a format code between broken bars, and a closing comma.
    const QString lista = QStringLiteral("Cantidad¦1¦,NombreProducto¦0¦,");
    {
        plataforma::DocumentoTexto d;
        QTextCursor c(d.Cuerpo());
        // The record is section id, table, relation, orientation, columns, order and direction.
        // Here the id is 12 and the orientation 0.
        ASSERT_TRUE(CrearTablaDetalle(d, c, "12|impresiónfacturasdetalles|idfactura|0|" + lista + "|número|0"));
        QTextTable* t = d.Tabla(12);
        ASSERT_TRUE(t);
        // Orientation 0 gives one table column for each of the two listed names. The same list
        // with orientation 1 gives 2 rows by 4 columns below.
        EXPECT_EQ(t->rows(), 6);
        EXPECT_EQ(t->columns(), 2);
        const auto campos = d.Campos(plataforma::partes::Cuerpo);
        ASSERT_EQ(campos.size(), 2u);
        // The 12 inside the data ties the field to its section's table. The designer's field
        // commands read this bar-separated form.
        EXPECT_EQ(d.DatosCampo(campos[0])->datos, "MERGEFIELD|Cantidad|0|1|12|0|0|0|0|0|");
        EXPECT_EQ(d.DatosCampo(campos[1])->datos, "MERGEFIELD|NombreProducto|0|1|12|0|1|0|0|0|");
        EXPECT_EQ(d.DatosCampo(campos[1])->banderas, 16);
        EXPECT_EQ(d.TextoCampo(campos[1]), "NombreProducto");
        EXPECT_EQ(t->cellAt(1, 0).firstCursorPosition().block().text(), "");
    }
    {
        plataforma::DocumentoTexto d;
        QTextCursor c(d.Cuerpo());
        // Orientation 1, and an empty order column is accepted. The fields of this layout show
        // their name in brackets and store their data with tabs and switches instead of bars.
        ASSERT_TRUE(CrearTablaDetalle(d, c, "12|x|y|1|" + lista + "||0"));
        QTextTable* t = d.Tabla(12);
        ASSERT_TRUE(t);
        EXPECT_EQ(t->rows(), 2);
        EXPECT_EQ(t->columns(), 4);
        const auto campos = d.Campos(plataforma::partes::Cuerpo);
        ASSERT_EQ(campos.size(), 2u);
        EXPECT_EQ(d.TextoCampo(campos[1]), "[NombreProducto]");
        EXPECT_EQ(d.DatosCampo(campos[1])->datos, "MERGEFIELD\tNombreProducto\t\\c 1\t\\$ 0\t\\t 12");
    }
    // Records the builder cannot use build nothing.
    for (const QString& malo : {QStringLiteral("x|a|b|0|a¦0¦,"), QStringLiteral("12|a|b|z|a¦0¦,"),
                                QStringLiteral("12|a|b|0|,"), QStringLiteral("-1;0")}) {
        plataforma::DocumentoTexto d;
        QTextCursor c(d.Cuerpo());
        EXPECT_FALSE(CrearTablaDetalle(d, c, malo)) << malo.toStdString();
        EXPECT_TRUE(d.Tablas().empty());
    }
}

TEST(DisenadorSinBase, IdDeSeccionNuevaTrasUnBorrado) {
    plataforma::DocumentoTexto d;
    // With no sections and no tables numbering starts at 11.
    EXPECT_EQ(NuevoIdSección(d), 11);
    // Records end in ";" and start with their id: 0 is the data source, 11 and 13 are sections.
    // The highest plus one is 14; the gap at 12 is not filled.
    d.título = "0|a|b;11|t|k|0|x¦0¦,||0;13|t|k|0|x¦0¦,||0;";
    EXPECT_EQ(NuevoIdSección(d), 14);
    // Record 13 deleted, its table still in the document: 13 is not handed out again.
    d.título = "0|a|b;11|t|k|0|x¦0¦,||0;";
    QTextCursor c(d.Cuerpo());
    // The title now stops at 11 but the body holds table 13, so the next id comes from the higher
    // of the two sources.
    d.InsertarTabla(c, 13, 1, 1);
    EXPECT_EQ(NuevoIdSección(d), 14);
}

TEST(DisenadorSinBase, RouterEstadoYBusqueda) {
    plataforma::DiálogosDePrueba diálogos;
    DiseñadorPlantillas w;
    QTextEdit& e = w.Editor();
    // A blank document to write in (no template loaded).
    w.Documento().Limpiar();
    e.setDocument(w.Documento().Cuerpo());
    e.textCursor().insertText("uno dos uno");
    QString estado, objeto;
    // Keeps the last status and object the designer reported; objeto is read further down, after
    // the caret has moved inside a table.
    w.PosChange.Conectar([&](const QString& a, const QString& b) {
        estado = a;
        objeto = b;
    });

    // Bold, centre, a table of 3 x 2, an OLE object, numbers out of range.
    QTextCursor c = e.textCursor();
    // Positions 0 to 3 cover the first "uno". textCursor() returns a copy, so the selection takes
    // effect only when it is handed back with setTextCursor.
    c.setPosition(0);
    c.setPosition(3, QTextCursor::KeepAnchor);
    e.setTextCursor(c);
    w.EjecutarFunción(46, "");
    EXPECT_EQ(e.textCursor().charFormat().fontWeight(), QFont::Bold);
    // Command 46 is a toggle: on, off, and on again with the third call, which leaves the word
    // bold.
    w.EjecutarFunción(46, "");
    EXPECT_NE(e.textCursor().charFormat().fontWeight(), QFont::Bold);
    w.EjecutarFunción(46, "");
    w.EjecutarFunción(56, "2");
    EXPECT_EQ(e.textCursor().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    // The last number carries red in its lowest byte: 255 gives red 255, green 0, blue 0, whereas
    // Qt's own RGB order would make it blue.
    w.EjecutarFunción(54, "1|1|255");  // red, as the colour list answers it
    EXPECT_EQ(e.textCursor().charFormat().foreground().color(), QColor(255, 0, 0));
    w.EjecutarFunción(14, "");
    EXPECT_TRUE(diálogos->Mostró("No disponible en este sistema"));
    // The whole body as HTML is compared around these numbers, so a command that altered text or
    // format would show.
    const QString antes = w.Documento().Cuerpo()->toHtml();
    for (int n : {7, 10, 76, 140, 9999, -3}) w.EjecutarFunción(n, "");
    EXPECT_EQ(w.Documento().Cuerpo()->toHtml(), antes);

    // Moving without keeping the anchor also clears the selection, so the table is inserted after
    // the text and does not replace "uno".
    c.movePosition(QTextCursor::End);
    e.setTextCursor(c);
    EXPECT_EQ(EstadoEditor(e, true).split('|')[5], "1");  // can insert a table
    w.EjecutarFunción(22, "3|2");
    QTextTable* t = e.textCursor().currentTable();
    ASSERT_TRUE(t);
    EXPECT_EQ(t->rows(), 3);
    EXPECT_EQ(t->columns(), 2);
    // Together the two commands add one row and one column: 3 x 2 becomes 4 x 3.
    w.EjecutarFunción(26, "");
    w.EjecutarFunción(24, "");
    EXPECT_EQ(t->rows(), 4);
    EXPECT_EQ(t->columns(), 3);
    // TablaActual answers with a section id; a table inserted by command 22 has none, although the
    // caret is inside a table.
    EXPECT_EQ(w.TablaActual(), -1);  // a table that is no detail section
    const QStringList s = EstadoEditor(e, true).split('|');
    // The size is asserted first because the entries up to index 12 are read from the list. Entry
    // 5 was "1" outside a table and is "0" inside one.
    ASSERT_EQ(s.size(), 13);
    EXPECT_EQ(s[5], "0");
    EXPECT_EQ(s[7], "1");
    EXPECT_EQ(s[12], "0");  // first row: the table cannot be split above
    w.EjecutarFunción(37, "");  // the current row selected
    // Entry 10 turns to "1" once several cells are selected and can be merged; after the merge
    // entry 11 tells that the cell can be split again.
    EXPECT_EQ(EstadoEditor(e, true).split('|')[10], "1");
    w.EjecutarFunción(27, "");  // merged
    EXPECT_EQ(EstadoEditor(e, true).split('|')[11], "1");
    e.moveCursor(QTextCursor::Right);
    EXPECT_TRUE(objeto.startsWith("1|")) << objeto.toStdString();

    // The delete pop-up closed without a choice deletes nothing; "Borrar filas" one row.
    {
        ConductorDiálogosDiseño conductor([](QDialog&) {});
        w.EjecutarFunción(39, "10|10");
    }
    EXPECT_EQ(t->rows(), 4);
    {
        // In a table that is no detail section, row 1 of the pop-up removes the row under the
        // caret, so 4 rows become 3.
        ConductorDiálogosDiseño conductor([](QDialog& d) { dynamic_cast<MnúLista&>(d).Elegir(1); });
        w.EjecutarFunción(39, "10|10");
    }
    EXPECT_EQ(t->rows(), 3);

    // Find next and previous.
    c.setPosition(0);
    e.setTextCursor(c);
    EXPECT_TRUE(BuscarEnEditor(e, "uno", false, false, true));
    EXPECT_EQ(e.textCursor().selectionStart(), 0);
    EXPECT_TRUE(BuscarEnEditor(e, "UNO", false, false, true));
    EXPECT_EQ(e.textCursor().selectionStart(), 8);
    EXPECT_FALSE(BuscarEnEditor(e, "UNO", false, true, true));
    // The third argument searches backwards, from the match at 8 to the one at 0.
    EXPECT_TRUE(BuscarEnEditor(e, "uno", true, false, false));
    EXPECT_EQ(e.textCursor().selectionStart(), 0);
    // The last argument asks for whole words, and "do" occurs just inside "dos".
    EXPECT_FALSE(BuscarEnEditor(e, "do", false, false, true));

    // Headers: command 0 turns header and footer on and edits the header; 2 goes to the footer.
    w.EjecutarFunción(0, "1");
    EXPECT_EQ(w.ParteActiva(), 1);
    // The value is a sum of part numbers: 5 is header 1 plus footer 4. After command 3 with "+" it
    // is 15, that is 1 + 2 + 4 + 8.
    EXPECT_EQ(w.EncabezadosPie(), 5);
    // The editor is switched to the part's own document; typing no longer reaches the body.
    EXPECT_EQ(e.document(), w.Documento().Parte(1));
    w.EjecutarFunción(2, "");
    EXPECT_EQ(w.ParteActiva(), 4);
    w.EjecutarFunción(1, "");
    EXPECT_EQ(w.ParteActiva(), 1);
    w.EjecutarFunción(3, "+");
    EXPECT_EQ(w.ParteActiva(), 2);
    EXPECT_EQ(w.EncabezadosPie(), 15);
    w.EjecutarFunción(6, "");  // one page, first-page only: stays
    EXPECT_EQ(w.ParteActiva(), 2);
}

// ---- on the demo company ---------------------------------------------------------

class Disenador : public pruebas::ConDemoCompartida {};

// Edits a shipped template through the designer's commands, stores it, compares the reloaded
// document with the edited one, and merges it with an invoice. The last step matters because a
// field may be stored faithfully and still not be recognised by the merge.
TEST_P(Disenador, EditarLaFactura23GrabarYCombinar) {
    DiseñadorPlantillas w;
    ASSERT_TRUE(w.Abrir(23));
    // 1 tells that the template has a data source; a new template answers 0 until command 120 has
    // set one.
    EXPECT_EQ(w.Control().CombinarDocumento(), 1);
    QTextEdit& e = w.Editor();
    e.moveCursor(QTextCursor::End);
    // With nothing selected the bold format applies to what is typed next, here the line inserted
    // below.
    w.EjecutarFunción(46, "");
    e.insertPlainText("GRACIAS POR SU VISITA ");

    // A merge field: the dialog offers the main source's columns; the choice fills the title.
    {
        ConductorDiálogosDiseño conductor([&](QDialog& d) {
            auto& m = dynamic_cast<MnúPropiedadesCampo&>(d);
            // Choosing through the helper emits activated, and the dialog answers by copying the
            // column name into the title box.
            Elegir(m.Nombre(), "NitEmpresa");
            EXPECT_EQ(m.Caja(1)->text(), "NitEmpresa");
            m.Caja(1)->setText("NIT/EMPRESA");  // "/" would cut the title from the table
            m.BotónAceptar()->click();
            EXPECT_FALSE(m.Aviso().isEmpty());
            // "|" separates the values in the field's data, so accepting it inside a value would
            // shift the ones after it.
            m.Caja(7)->setText("1|2");
            m.Caja(1)->setText("NIT");
            m.BotónAceptar()->click();
            EXPECT_FALSE(m.Aviso().isEmpty());
            m.Caja(7)->setText("0");
            // Both engines run this test; taking the picture on one of them keeps the runs from
            // writing the same file twice.
            if (GetParam() == MotorPrueba::SQLite) Guardar(m, "disenador_campo.png");
            m.BotónAceptar()->click();
            EXPECT_TRUE(m.Aviso().isEmpty());
            EXPECT_EQ(m.result(), QDialog::Accepted);
        });
        w.EjecutarFunción(122, "100|100");
    }
    // Cancelled: nothing inserted.
    const int campos = int(w.Documento().Campos(plataforma::partes::Cuerpo).size());
    {
        ConductorDiálogosDiseño conductor([](QDialog& d) { dynamic_cast<DiálogoDiseño&>(d).BotónCerrar()->click(); });
        w.EjecutarFunción(122, "100|100");
    }
    EXPECT_EQ(int(w.Documento().Campos(plataforma::partes::Cuerpo).size()), campos);
    e.insertPlainText(" ");
    w.EjecutarFunción(22, "2|2");
    e.insertPlainText("celda");
    if (GetParam() == MotorPrueba::SQLite) {
        w.resize(900, 560);
        w.show();
        // The size set above is kept, since adjustSize would shrink the window to its hint.
        Guardar(w, "disenador_factura_23.png", false);
        w.hide();
    }
    ASSERT_TRUE(w.Grabar()) << w.Control().ÚltimoError().toStdString();

    // Reloaded: the same document.
    DiseñadorPlantillas otra;
    ASSERT_TRUE(otra.Abrir(23));
    // Comparing the XML covers text, formats and fields at once, without listing them.
    EXPECT_EQ(plataforma::DocumentoAXml(otra.Documento()), plataforma::DocumentoAXml(w.Documento()));
    const QString xml = plataforma::DocumentoAXml(otra.Documento());
    // The data holds the column name and its settings; the title "NIT" is what the field displays
    // and is not part of this string.
    EXPECT_TRUE(xml.contains("MERGEFIELD|NitEmpresa|0|0|0|0|0|0|0|0|")) << xml.toStdString();

    // The edited template still merges: the new field and the bold text are there.
    ImpresiónDiseño v;
    ASSERT_TRUE(v.VistaPrevia(23, "1")) << v.ÚltimoError().toStdString();
    const QString texto = v.Txt().TextoPlano();
    EXPECT_TRUE(texto.contains("GRACIAS POR SU VISITA")) << texto.toStdString();
    EXPECT_TRUE(texto.contains("celda"));
    // The merge has to replace the field's displayed title with the value; a leftover "NIT" at a
    // line's end would mean the field was not filled.
    EXPECT_FALSE(texto.contains("NIT\n")) << texto.toStdString();
    // One occurrence comes from the field added above, the other from the template's own content.
    // The expected value is read from the same source the merge uses.
    EXPECT_GE(texto.count(c_->Consultar("SELECT NitEmpresa FROM ImpresiónFacturas WHERE IdFactura = 1").Campo(0).Texto()), 2);
}

// Follows a template from an empty record to a merged invoice. The title is the shared state:
// command 120 writes its record 0, command 125 adds or changes section records, and command 39
// removes a record together with its table.
TEST_P(Disenador, FuenteDeDatosYSeccionesDeDetalle) {
    DiseñadorPlantillas w;
    const int id = CrearRegistroImpresión("Plantilla nueva", 0, 0);
    ASSERT_GT(id, 0);
    ASSERT_TRUE(w.Abrir(id));
    EXPECT_EQ(w.Control().CombinarDocumento(), 0);

    // The data source: no table chosen is refused; the answer goes in lower case.
    {
        ConductorDiálogosDiseño conductor([](QDialog& d) {
            auto& m = dynamic_cast<MnúConfiguraciónDocumento&>(d);
            // Index -1 leaves the combo without a choice, so accept has to refuse and name the
            // missing table.
            m.Tabla()->setCurrentIndex(-1);
            m.BotónAceptar()->click();
            EXPECT_EQ(m.Aviso(), "Elija la tabla de datos.");
            // The table goes first: its activated signal gives the dialog the occasion to offer
            // that table's columns before the key is looked up.
            Elegir(m.Tabla(), "ImpresiónFacturas");
            Elegir(m.Clave(), "IdFactura");
            m.BotónAceptar()->click();
        });
        w.EjecutarFunción(120, "10|10");
    }
    EXPECT_EQ(w.Documento().título, "0|impresiónfacturas|idfactura;");
    EXPECT_EQ(w.Control().CombinarDocumento(), 1);

    // A new section outside tables: the proposed id is 11; columns in the order added.
    auto NuevaSección = [&](bool capturar) {
        ConductorDiálogosDiseño conductor([&](QDialog& d) {
            auto& m = dynamic_cast<MnúConfiguraciónDetalle&>(d);
            Elegir(m.Tabla(), "ImpresiónFacturasDetalles");
            EXPECT_EQ(m.Agregados()->count(), 0);
            Elegir(m.Relación(), "IdFactura");
            Elegir(m.Orden(), "Número");
            for (const char* n : {"NombreProducto", "Cantidad", "ValorLínea"}) {
                ElegirLista(m.Campos(), n);
                m.AgregarCampo();
            }
            // Three columns are added and the middle one is taken out, which leaves NombreProducto
            // and ValorLínea in the order they were added.
            ElegirLista(m.Agregados(), "Cantidad");
            m.QuitarCampo();
            m.Descendente()->setChecked(true);
            if (capturar && GetParam() == MotorPrueba::SQLite) Guardar(m, "disenador_detalle.png");
            m.BotónAceptar()->click();
        });
        w.EjecutarFunción(125, "10|10");
    };
    w.Editor().moveCursor(QTextCursor::End);
    NuevaSección(true);
    // The section record reads: id 11, detail table, relation, orientation 0, the two columns with
    // format code 0, order column, and 1 for descending. The names are stored in lower case
    // although they were chosen in mixed case.
    EXPECT_EQ(w.Documento().título,
              "0|impresiónfacturas|idfactura;11|impresiónfacturasdetalles|idfactura|0|nombreproducto¦0¦,valorlínea¦0¦,|número|1;");
    ASSERT_TRUE(w.Documento().Tabla(11));
    EXPECT_EQ(w.Documento().Tabla(11)->columns(), 2);

    // Modify the section from inside its table: "X" changes nothing, accept keeps the columns.
    w.Editor().setTextCursor(w.Documento().Tabla(11)->cellAt(0, 0).firstCursorPosition());
    // The caret inside table 11 is what makes command 125 open the existing section instead of
    // proposing a new one.
    EXPECT_EQ(w.TablaActual(), 11);
    {
        ConductorDiálogosDiseño conductor([](QDialog& d) { dynamic_cast<DiálogoDiseño&>(d).BotónCerrar()->click(); });
        w.EjecutarFunción(125, "10|10");
    }
    {
        ConductorDiálogosDiseño conductor([](QDialog& d) {
            auto& m = dynamic_cast<MnúConfiguraciónDetalle&>(d);
            // The table of an existing section is locked, but its name is shown in the catalogue's
            // spelling although the title holds it in lower case.
            EXPECT_FALSE(m.Tabla()->isEnabled());
            EXPECT_EQ(m.Tabla()->currentText(), "ImpresiónFacturasDetalles");
            EXPECT_EQ(m.Agregados()->count(), 2);
            EXPECT_TRUE(m.Descendente()->isChecked());
            m.Descendente()->setChecked(false);
            m.BotónAceptar()->click();
        });
        w.EjecutarFunción(125, "10|10");
    }
    // Unticking descending changes the last value from 1 to 0, and the order column before it
    // stays.
    EXPECT_TRUE(w.Documento().título.endsWith("|número|0;")) << w.Documento().título.toStdString();

    // A second section, then the first deleted with its table: the next id is still new.
    w.Editor().moveCursor(QTextCursor::End);
    NuevaSección(false);
    ASSERT_TRUE(w.Documento().Tabla(12));
    // Creating the second section moved the work elsewhere, so the caret is put back into table 11
    // before the pop-up is opened.
    w.Editor().setTextCursor(w.Documento().Tabla(11)->cellAt(0, 0).firstCursorPosition());
    {
        // In a detail section's table, row 0 of the pop-up deletes the table and its record in the
        // title.
        ConductorDiálogosDiseño conductor([](QDialog& d) { dynamic_cast<MnúLista&>(d).Elegir(0); });
        w.EjecutarFunción(39, "10|10");
    }
    EXPECT_FALSE(w.Documento().Tabla(11));
    EXPECT_FALSE(w.Documento().título.contains(";11|"));
    // Section 12 is still there, so the next id is 13.
    EXPECT_EQ(NuevoIdSección(w.Documento()), 13);

    // Stored and merged with invoice 1: the section fills its rows.
    ASSERT_TRUE(w.Grabar());
    ImpresiónDiseño v;
    ASSERT_TRUE(v.VistaPrevia(id, "1")) << v.ÚltimoError().toStdString();
    // The text comes from the invoice's detail rows, so section 12 was filled by the merge after
    // section 11 had gone.
    EXPECT_TRUE(v.Txt().TextoPlano().contains("BANDEJA PAISA")) << v.Txt().TextoPlano().toStdString();
}

// Calls the dialogs directly, without a designer, and checks the string each one answers, since
// that string is all the designer receives.
TEST_P(Disenador, DialogosPorSuCaminoPrincipal) {
    // Detail: "X" answers the record as given (new) or "" (modify); nothing chosen is refused.
    MnúConfiguraciónDetalle d;
    {
        ConductorDiálogosDiseño conductor([](QDialog& x) { dynamic_cast<DiálogoDiseño&>(x).BotónCerrar()->click(); });
        EXPECT_EQ(d.Configuración("1|1", "-1"), "-1");
        EXPECT_EQ(d.Modificar("1|1", "11|impresiónfacturasdetalles|idfactura|1|cantidad¦3¦,|número|1"), "");
    }
    {
        ConductorDiálogosDiseño conductor([](QDialog& x) {
            auto& m = dynamic_cast<MnúConfiguraciónDetalle&>(x);
            m.BotónAceptar()->click();
            EXPECT_FALSE(m.Aviso().isEmpty());
            // A refused accept leaves the dialog open; without this the modal call would not
            // return.
            m.reject();
        });
        EXPECT_EQ(d.Configuración("1|1", "-1"), "-1");
    }
    // Modify keeps the stored orientation and column list and shows names in proper case.
    {
        ConductorDiálogosDiseño conductor([](QDialog& x) {
            auto& m = dynamic_cast<MnúConfiguraciónDetalle&>(x);
            EXPECT_TRUE(m.Columnas()->isChecked());
            EXPECT_FALSE(m.Columnas()->isEnabled());
            m.BotónAceptar()->click();
        });
        // Table, relation and order come back in the catalogue's spelling, while the column list
        // is returned exactly as it was stored.
        EXPECT_EQ(d.Modificar("1|1", "11|impresiónfacturasdetalles|idfactura|1|cantidad¦3¦,|número|1"),
                  "11|ImpresiónFacturasDetalles|IdFactura|1|cantidad¦3¦,|Número|1");
    }
    // Merge field: cancel answers the input's ten values; a detail field's column is locked.
    MnúPropiedadesCampo p;
    {
        ConductorDiálogosDiseño conductor([](QDialog& x) {
            auto& m = dynamic_cast<MnúPropiedadesCampo&>(x);
            EXPECT_FALSE(m.Nombre()->isEnabled());
            m.BotónCerrar()->click();
        });
        // Of the input, the leading MERGEFIELD and the table after "/" are cut off; what remains
        // are the ten values, the last being the title. The 11 marks a field of section 11, which
        // is why its column cannot be changed.
        EXPECT_EQ(p.Configuración("1|1|23", "MERGEFIELD|Cantidad|1|0|11|0|0|0|0|0|Cantidad/impresiónfacturas"),
                  "Cantidad|1|0|11|0|0|0|0|0|Cantidad");
    }
    {
        ConductorDiálogosDiseño conductor([](QDialog& x) {
            auto& m = dynamic_cast<MnúPropiedadesCampo&>(x);
            EXPECT_TRUE(m.Nombre()->isEnabled());
            // A field outside any section may take any column of the main table, so the list is as
            // long as the catalogue's.
            EXPECT_EQ(m.Nombre()->count(), int(ColumnasCatálogo("ImpresiónFacturas").size()));
            Elegir(m.Nombre(), "TotalPagar");
            m.Formato()->setCurrentIndex(6);
            m.BotónAceptar()->click();
        });
        // Format index 6 becomes the second value, and the title at the end is filled from the
        // chosen column.
        EXPECT_EQ(p.Configuración("1|1|23", kCampoCombinadoVacío + "/impresiónfacturas"), "TotalPagar|6|0|0|0|0|0|0|0|TotalPagar");
    }
    // The picture field waits for the picture store: nothing to choose but the column.
    MnúPropiedadesImagen i;
    {
        ConductorDiálogosDiseño conductor([](QDialog& x) { dynamic_cast<DiálogoDiseño&>(x).BotónAceptar()->click(); });
        EXPECT_EQ(i.Configuración("1|1", "impresiónfacturas"), "-1");
    }
    // A link to a target that no target bears is refused; a break is chosen.
    FrmHyperlink h(QStringList{"total"});
    h.Dirección()->setText("https://ejemplo.test");
    h.BotónAceptar()->click();
    // No text was entered, so the address also serves as the text to display.
    EXPECT_EQ(h.Resultado(), "https://ejemplo.test|https://ejemplo.test|0");
    // The list offers existing targets; making it editable lets the test enter "otro", which is
    // not among them.
    h.Destino()->setEditable(true);
    h.Destino()->setEditText("otro");
    h.BotónAceptar()->click();
    EXPECT_FALSE(h.Aviso().isEmpty());
    FrmInsertBreak b;
    b.Opción(0)->setChecked(true);
    b.BotónAceptar()->click();
    // Answers count from 1, so option 0 gives "1".
    EXPECT_EQ(b.Resultado(), "1");
}

// Imports a template from a second SQLite file: one with known names, one whose title names a
// table this database does not have, and one without a document. The same window object serves two
// imports, so the second also checks that no earlier result is carried over.
TEST_P(Disenador, ImportarDeOtraBaseRevisaLosNombres) {
    QTemporaryDir carpeta;
    // The import writes settings, so they are sent to a temporary folder; the previous one is put
    // back at the end for the tests that follow.
    const QString configuración = plataforma::CarpetaConfiguración();
    plataforma::FijarCarpetaConfiguración(carpeta.path());
    const QString archivo = carpeta.filePath("otra.db");
    {
        auto otra = plataforma::AbrirSQLite(archivo, true);
        otra->Ejecutar("CREATE TABLE Impresión (IdImpresión INTEGER PRIMARY KEY, NombreImpresión TEXT, DocumentoTexto BLOB)");
        // Builds the stored form of a document from a title and a text, by the same function the
        // designer's documents go through.
        auto Documento = [](const QString& título, const QString& texto) {
            plataforma::DocumentoTexto d;
            d.título = título;
            QTextCursor(d.Cuerpo()).insertText(texto);
            return plataforma::GuardarContenedor(d);
        };
        otra->Ejecutar("INSERT INTO Impresión VALUES (1, 'A buena', ?)", {Documento("0|impresiónfacturas|idfactura;", "IMPORTADA")});
        // The section record's table name contains a bracket and SQL text. A name like this has to
        // be checked against the catalogue before it can reach a query.
        otra->Ejecutar("INSERT INTO Impresión VALUES (2, 'B mala', ?)",
                       {Documento("0|impresiónfacturas|idfactura;11|facturas]; drop table x|idfactura|0|a¦0¦,||0;", "MALA")});
        // DocumentoTexto stays null here, which is the case of the second import below.
        otra->Ejecutar("INSERT INTO Impresión (IdImpresión, NombreImpresión) VALUES (3, 'C vacía')");
    }
    const int id = CrearRegistroImpresión("Destino", 0, 0);
    ASSERT_GT(id, 0);
    // Kept to show at the end that the first import really replaced the record's content.
    const QByteArray antes = c_->Consultar("SELECT DocumentoTexto FROM Impresión WHERE IdImpresión = ?", {id}).Campo(0).Binario();

    ImportarImpresión v;
    // No database named: no connection tried. A file without Impresión: the same message.
    {
        ConductorDiálogosDiseño conductor([&](QDialog&) {
            v.CargarDocumentos();
            EXPECT_TRUE(diálogos_->Mostró("No tiene información sificiente para crear una conexión"));
            // The recorded messages are cleared because the next attempt must produce the same
            // text again, and the old one would satisfy the check.
            diálogos_->Limpiar();
            v.Caja(1)->setText(carpeta.filePath("no_existe.db"));
            v.CargarDocumentos();
            EXPECT_TRUE(diálogos_->Mostró("No tiene información sificiente para crear una conexión"));
            // SQLite can create a missing file when opening it; choosing a wrong path must not
            // leave an empty database there.
            EXPECT_FALSE(QFile::exists(carpeta.filePath("no_existe.db")));
            v.Caja(1)->setText(archivo);
            v.Caja(3)->setText("secreta");
            v.CargarDocumentos();
            ASSERT_EQ(v.Lista()->count(), 3);
            diálogos_->Limpiar();
            v.Lista()->setCurrentRow(1);
            // Selecting the row previews its text; the check of the names comes later, with
            // ImportarDiseño.
            EXPECT_TRUE(v.Vista()->toPlainText().contains("MALA"));
            v.ImportarDiseño();  // refused: a name this database does not have
            EXPECT_TRUE(diálogos_->mensajes.size() == 1 && diálogos_->mensajes[0].texto.contains("facturas]")) ;
            // After the refusal the window stays open, and another template can be chosen in the
            // same session.
            EXPECT_NE(v.result(), QDialog::Accepted);
            v.Lista()->setCurrentRow(0);
            v.ImportarDiseño();
        });
        EXPECT_EQ(v.Importar(id), 1);
    }
    plataforma::DocumentoTexto d;
    EstadoPlantilla e;
    // Read from the database into a new document, so the check does not rely on what the import
    // window holds.
    ASSERT_EQ(CargarDocumentoImpresión(id, d, e), ResultadoCarga::Cargada);
    EXPECT_TRUE(d.TextoPlano().contains("IMPORTADA"));
    // The password is not kept.
    EXPECT_EQ(plataforma::LeerAjuste("Telarin", "Variables", "BaseDatos"), archivo);
    // The path is remembered, but every stored setting is searched for the password, whatever key
    // it might have been written under.
    for (const auto& [clave, valor] : plataforma::TodosLosAjustes("Telarin", "Variables")) EXPECT_NE(valor, "secreta");

    // A template without a document imports nothing and answers 0.
    const QByteArray importada = c_->Consultar("SELECT DocumentoTexto FROM Impresión WHERE IdImpresión = ?", {id}).Campo(0).Binario();
    {
        ConductorDiálogosDiseño conductor([&](QDialog&) {
            v.CargarDocumentos();
            // Row 2 is the template without a document: the answer is 0 and the target keeps the
            // bytes of the first import.
            v.Lista()->setCurrentRow(2);
            v.ImportarDiseño();
        });
        EXPECT_EQ(v.Importar(id), 0);
    }
    EXPECT_EQ(c_->Consultar("SELECT DocumentoTexto FROM Impresión WHERE IdImpresión = ?", {id}).Campo(0).Binario(), importada);
    EXPECT_NE(importada, antes);
    plataforma::FijarCarpetaConfiguración(configuración);
}

// Links forms to a template. The rows are written to ImpresionesFormularios, so the test reads
// that table and does not use the dialog's answer.
TEST_P(Disenador, FormulariosQueImprimenLaPlantilla) {
    // The form list needs an entry beyond its first one for the choice below.
    c_->Ejecutar("INSERT INTO Formularios (IdObjeto, Título) VALUES (900, 'Facturas de venta')");
    MnúConfiguraciónFormularios m;
    EXPECT_EQ(m.Configuración("1|1|23", "-1"), "");  // no settings: nothing shown
    // The first argument lacks its third part, the template id, so the settings come back
    // untouched after a message.
    EXPECT_EQ(m.Configuración("1|1", "0|a|b"), "0|a|b");  // no template id: refused, nothing written
    EXPECT_TRUE(diálogos_->Mostró("No hay una plantilla grabada a la cual ligar formularios."));
    {
        ConductorDiálogosDiseño conductor([](QDialog& d) {
            auto& f = dynamic_cast<MnúConfiguraciónFormularios&>(d);
            EXPECT_EQ(f.Grid()->rowCount(), 0);
            f.Agregar();
            f.Agregar();
            ASSERT_EQ(f.Grid()->rowCount(), 2);
            // The form column holds a combo box as a cell widget, while the other two columns are
            // plain items.
            auto* lista = static_cast<QComboBox*>(f.Grid()->cellWidget(0, 0));
            ASSERT_GT(lista->count(), 1);
            lista->setCurrentIndex(1);
            // The quote and the dashes must be stored as plain text; the query below expects them
            // back unchanged.
            f.Grid()->item(0, 1)->setText("IdFactura'; --");
            // The third column is a number in the database, so "x" is refused and "2" accepted.
            f.Grid()->item(0, 2)->setText("x");
            f.BotónAceptar()->click();
            EXPECT_FALSE(f.Aviso().isEmpty());
            f.Grid()->item(0, 2)->setText("2");
            if (GetParam() == MotorPrueba::SQLite) Guardar(f, "disenador_formularios.png");
            f.BotónAceptar()->click();
        });
        m.Configuración("1|1|23", "0|impresiónfacturas|idfactura");
    }
    auto r = c_->Consultar("SELECT Id, IdFormulario, CampoFormulario, Menú FROM ImpresionesFormularios WHERE IdImpresión = 23 ORDER BY Id");
    ASSERT_FALSE(r.Fin());
    // Ids grow with insertion, so the lowest is the row filled above; it is kept to check its
    // deletion later.
    const long long primero = r.Campo(0).Entero();
    EXPECT_EQ(r.Campo(1).Entero(), 900);
    EXPECT_EQ(r.Campo(2).Texto(), "IdFactura'; --");
    EXPECT_EQ(r.Campo(3).Entero(), 2);
    r.MoverSiguiente();
    ASSERT_FALSE(r.Fin());
    EXPECT_GT(r.Campo(0).Entero(), primero);
    // Deleted after the question; a row added stays when the window is closed with "X".
    {
        ConductorDiálogosDiseño conductor([](QDialog& d) {
            auto& f = dynamic_cast<MnúConfiguraciónFormularios&>(d);
            f.Grid()->setCurrentCell(0, 1);
            f.Borrar();
            f.Agregar();
            // Deleting and adding take effect at once, so closing does not undo them: 2 - 1 + 1
            // leaves 2 rows, and the first id is gone.
            f.BotónCerrar()->click();
        });
        m.Configuración("1|1|23", "0|impresiónfacturas|idfactura");
    }
    EXPECT_EQ(c_->Consultar("SELECT count(*) FROM ImpresionesFormularios WHERE IdImpresión = 23").Campo(0).Entero(), 2);
    EXPECT_EQ(c_->Consultar("SELECT count(*) FROM ImpresionesFormularios WHERE Id = ?", {primero}).Campo(0).Entero(), 0);
}

TEST_P(Disenador, ImagenesDeLosDialogos) {
    // GTEST_SKIP returns from the test, so nothing below runs on the other engine.
    if (GetParam() != MotorPrueba::SQLite) GTEST_SKIP() << "las imágenes se toman una vez";
    {
        ConductorDiálogosDiseño conductor([](QDialog& d) {
            auto& m = dynamic_cast<MnúConfiguraciónDocumento&>(d);
            // The picture is taken inside the driver because the dialog is filled and open just at
            // that moment.
            Guardar(m, "disenador_fuente_datos.png");
            EXPECT_EQ(m.Tabla()->currentText(), "ImpresiónFacturas");
            EXPECT_EQ(m.Clave()->currentText(), "IdFactura");
            m.BotónCerrar()->click();
        });
        MnúConfiguraciónDocumento m;
        // Closing answers the record as it was given, in its own lower case, not in the spelling
        // the combos show.
        EXPECT_EQ(m.Configuración("1|1", "0|impresiónfacturas|idfactura"), "0|impresiónfacturas|idfactura");
    }
    {
        ConductorDiálogosDiseño conductor([](QDialog& d) {
            Guardar(d, "disenador_imagen.png");
            d.reject();
        });
        MnúPropiedadesImagen m;
        m.Configuración("1|1", "impresiónfacturas");
    }
    {
        ConductorDiálogosDiseño conductor([](QDialog& d) {
            Guardar(d, "disenador_borrar_tabla.png");
            d.reject();
        });
        // Created without a parent, so no Qt object will delete it and the pointer owns it.
        std::unique_ptr<MnúLista> m(NuevoMnúBorrarTabla(nullptr));
        // Closed without a choice, the list answers "0".
        EXPECT_EQ(m->Lista("1|1"), "0");
    }
    FrmHyperlink h(QStringList{"total", "firma"});
    h.Texto()->setText("Ver total");
    Guardar(h, "disenador_hipervinculo.png");
    FrmInsertBreak b;
    Guardar(b, "disenador_salto.png");
    BuscarReemplazarFrm f;
    f.Texto()->setText("TOTAL");
    Guardar(f, "disenador_buscar.png");
    ImportarImpresión i;
    i.Caja(1)->setText("/ruta/otra_empresa.db");
    Guardar(i, "disenador_importar.png", false);
}

// Runs the designer's pop-up commands on a shipped template: page layout, page numbers, then
// editing and deleting a field of a detail section.
TEST_P(Disenador, PaginaNumerosYCamposDeLaPlantilla) {
    DiseñadorPlantillas w;
    ASSERT_TRUE(w.Abrir(23));
    plataforma::DocumentoTexto& d = w.Documento();
    // Makes a driver that picks a row, or closes the menu when the row is negative. The row is
    // captured by value because the driver outlives this call. Inside this test the name hides the
    // helper for combo boxes.
    auto Elegir = [](int fila) {
        return [fila](QDialog& x) {
            if (fila < 0) x.reject();
            else dynamic_cast<MnúLista&>(x).Elegir(fila);
        };
    };
    // Orientation: closed without a choice changes nothing; margins and size as chosen.
    {
        ConductorDiálogosDiseño c(Elegir(1));
        w.EjecutarFunción(81, "5|5");
    }
    EXPECT_EQ(d.página.orientation(), QPageLayout::Landscape);
    {
        // One driver closes both menus in turn; orientation and margins must stay as they were.
        ConductorDiálogosDiseño c(Elegir(-1));
        w.EjecutarFunción(81, "5|5");
        w.EjecutarFunción(80, "5|5");
    }
    EXPECT_EQ(d.página.orientation(), QPageLayout::Landscape);
    EXPECT_NEAR(d.página.margins(QPageLayout::Millimeter).left(), 4, 0.01);
    {
        ConductorDiálogosDiseño c(Elegir(1));
        w.EjecutarFunción(80, "5|5");
        w.EjecutarFunción(82, "5|5");
    }
    // The page layout may convert between units, so the margin is compared with a tolerance.
    EXPECT_NEAR(d.página.margins(QPageLayout::Millimeter).left(), 12.7, 0.01);
    EXPECT_EQ(d.página.pageSize().id(), QPageSize::Legal);

    // Page number at the bottom of the page, then removed.
    auto NúmerosEn = [&](int parte) {
        int n = 0;
        for (int f : d.Campos(parte)) n += d.DatosCampo(f)->tipo == plataforma::tipos_campo::NúmeroPágina;
        return n;
    };
    {
        ConductorDiálogosDiseño c(Elegir(1));
        w.EjecutarFunción(20, "5|5");
    }
    EXPECT_EQ(NúmerosEn(4), 1);
    {
        ConductorDiálogosDiseño c(Elegir(2));
        w.EjecutarFunción(20, "5|5");
    }
    EXPECT_EQ(NúmerosEn(4), 0);

    // Edit a field of the detail section: its column's format code follows.
    d.título += "12|impresiónfacturasdetalles|idfactura|0|cantidad¦1¦,nombreproducto¦0¦,|número|0;";
    QTextCursor k(d.Cuerpo());
    k.movePosition(QTextCursor::End);
    ASSERT_TRUE(CrearTablaDetalle(d, k, "12|impresiónfacturasdetalles|idfactura|0|Cantidad¦1¦,NombreProducto¦0¦,|número|0"));
    QTextTable* t = d.Tabla(12);
    ASSERT_TRUE(t);
    // The end of the first cell is right after its field, and CampoActual has to find the field
    // from that caret position.
    w.Editor().setTextCursor(t->cellAt(0, 0).lastCursorPosition());
    const int campo = w.CampoActual();
    ASSERT_GT(campo, 0);
    ASSERT_TRUE(d.DatosCampo(campo)->datos.contains("|12|"));
    {
        ConductorDiálogosDiseño c([](QDialog& x) {
            auto& m = dynamic_cast<MnúPropiedadesCampo&>(x);
            m.Formato()->setCurrentIndex(5);
            m.BotónAceptar()->click();
        });
        w.EjecutarFunción(129, "5|5");
    }
    // The format code is the value after the column name in the field's data.
    EXPECT_EQ(d.DatosCampo(campo)->datos.section('|', 2, 2), "5");
    // The name is taken from the field and lowered, because the title keeps names in lower case.
    // For cantidad the record's code goes from 1 to 5.
    const QString nombre = d.DatosCampo(campo)->datos.section('|', 1, 1).toLower();
    EXPECT_TRUE(d.título.contains(nombre + QChar(0xA6) + "5" + QChar(0xA6))) << d.título.toStdString();

    // Delete the field after the question; "No" keeps it.
    diálogos_->respuestas = {plataforma::No};
    w.EjecutarFunción(130, "");
    EXPECT_TRUE(d.DatosCampo(campo) && !d.TextoCampo(campo).isEmpty());
    diálogos_->respuestas = {plataforma::Sí};
    w.EjecutarFunción(130, "");
    EXPECT_TRUE(d.TextoCampo(campo).isEmpty());
    // Part 0 means that the field is no longer found in any part of the document.
    EXPECT_EQ(d.ParteDeCampo(campo), 0);
}

INSTANCIAR_EN_AMBOS_MOTORES(Ambos, Disenador);

}  // namespace
