// The design-time column editor of the editable grid: showing, editing, moving,
// removing and adding columns, and its picture.
#include "basedatos/consultas.h"
#include "comun/conexion_compartida.h"
#include "nucleo_sesion_prueba.h"
#include "plataforma/dialogos.h"
#include "soporte/bases_prueba.h"
#include "telarin/formato/catalogo.h"
#include "telarin/grid/columnas_grid.h"
#include "telarin/grid/grid_editable.h"
#include "telarin/titulos/titulos_columnas.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <gtest/gtest.h>

using telarin::ColumnasGrid;
using telarin::GridEditable;

namespace {

// Each column is a record closed by ";" with its fields split by "|", and a field's position is
// also the index of its control on the page: 0 is the field name, 3 to 5 are lists, 10 is a check
// box. Field 14 is absent in the first and third records and -1 in the second, which the checks on
// its default rely on.
const QString kColumnas = QStringLiteral(
    "IdProducto|Producto|3000|0|0|2|VistaProductos|IdProducto,NombreProducto||0|0|0||;"
    "Cantidad|Cant.|900|1|2|0||||0|0|0||ListaVentas=1|-1;"
    "Precio|Precio|1300|1|2|0|||Nota|0|1|0||;");

class ColumnasGridPrueba : public testing::Test {
protected:
    // The columns go into the grid before MostrarPágina, so that the page has them to show, and
    // the shared connection is the same database that the tests query.
    void SetUp() override {
        base_ = pruebas::BaseVacía(pruebas::MotorPrueba::SQLite);
        // Id, Nota and Fecha are in the table but not among the grid's columns, so they are what
        // the add list can offer.
        base_->Ejecutar(QStringLiteral("CREATE TABLE Lineas (Id INTEGER PRIMARY KEY, IdProducto INTEGER, Cantidad NUMERIC(19,4), "
                                       "Precio NUMERIC(19,4), Nota VARCHAR(40), Fecha DATE)"));
        basedatos::RegistrarProcedimientosConsulta();
        comun::FijarConexiónCompartida(base_);
        grid_.GuardarPropiedades(kColumnas);
        página_.MostrarPágina();
    }
    pruebas::SesiónLimpia sesión_;
    plataforma::DiálogosDePrueba diálogos_;
    std::shared_ptr<plataforma::Conexión> base_;
    GridEditable grid_;
    // Is given the address of grid_, so it is declared after it: members are built in this order
    // and destroyed in reverse.
    ColumnasGrid página_{&grid_};
};

TEST_F(ColumnasGridPrueba, MuestraEditaYAplica) {
    ASSERT_EQ(página_.LstCampos()->count(), 3);
    EXPECT_EQ(página_.LstCampos()->item(2)->text(), "Precio");
    EXPECT_EQ(página_.Caja(0)->text(), "IdProducto");
    EXPECT_EQ(página_.Caja(14)->text(), "2");  // empty reads as 2
    EXPECT_EQ(página_.Lista(5)->currentText(), "Combo Box");
    EXPECT_EQ(página_.Lista(4)->count(), 66);
    EXPECT_FALSE(página_.Editado());
    página_.ElegirColumna(1);
    EXPECT_EQ(página_.Caja(14)->text(), "2");  // "-1" reads as 2
    EXPECT_EQ(página_.Caja(13)->text(), "ListaVentas=1");
    EXPECT_EQ(página_.Lista(3)->currentText(), "Derecho");
    página_.Caja(1)->setText(QStringLiteral("Cantidad|x;"));  // separators would split the record
    página_.Casilla(10)->setChecked(true);
    página_.ElegirColumna(2);
    // This is field 10 of Precio, stored as 1, and not the box just ticked, which belonged to
    // Cantidad.
    EXPECT_TRUE(página_.Casilla(10)->isChecked());
    EXPECT_EQ(página_.Caja(8)->text(), "Nota");
    // The edit of the column on show enters with Apply.
    página_.Caja(2)->setText(QStringLiteral("1500"));
    página_.Aplicar();
    // IdProducto was shown but not edited, so its record keeps its short form. The two edited
    // records gain or change field 14: absent or -1 before, it becomes 2.
    EXPECT_EQ(grid_.PropiedadesColumnas(),
              "IdProducto|Producto|3000|0|0|2|VistaProductos|IdProducto,NombreProducto||0|0|0||;"
              "Cantidad|Cantidadx|900|1|2|0||||0|1|0||ListaVentas=1|2;"
              "Precio|Precio|1500|1|2|0|||Nota|0|1|0|||2;");
    EXPECT_EQ(grid_.Columnas()[1]->Caption(), "Cantidadx");
    EXPECT_TRUE(diálogos_->mensajes.empty());
}

// Operations 3, 2 and 1 move down, move up and remove the column on show. The moves down turn
// IdProducto, Cantidad, Precio into Cantidad, Precio, IdProducto, and the move up leaves
// IdProducto in the middle.
TEST_F(ColumnasGridPrueba, MueveYQuitaColumnas) {
    página_.Operación(3);  // down: column 0 becomes 1, still on show
    EXPECT_EQ(página_.ColumnaEnPantalla(), 1);
    EXPECT_EQ(página_.LstCampos()->item(0)->text(), "Cantidad");
    EXPECT_EQ(página_.Caja(0)->text(), "IdProducto");
    página_.Operación(3);
    página_.Operación(3);  // already last: stays
    EXPECT_EQ(página_.ColumnaEnPantalla(), 2);
    página_.Operación(2);
    EXPECT_EQ(página_.LstCampos()->item(1)->text(), "IdProducto");
    // Answers in the order of the questions: the first removal is refused and the next two go
    // through. The fourth attempt brings the critical message instead of a question, hence four
    // messages for three answers.
    diálogos_->respuestas = {plataforma::No, plataforma::Sí, plataforma::Sí};
    página_.Operación(1);
    EXPECT_EQ(página_.LstCampos()->count(), 3);
    página_.Operación(1);
    ASSERT_EQ(página_.LstCampos()->count(), 2);
    EXPECT_EQ(página_.ColumnaEnPantalla(), 0);
    EXPECT_EQ(página_.Caja(0)->text(), "Cantidad");
    // The page displays 2 for a stored -1, but the copy still says -1: showing a column does not
    // rewrite its record.
    EXPECT_EQ(página_.Copia().toStdString(), "Cantidad|Cant.|900|1|2|0||||0|0|0||ListaVentas=1|-1;Precio|Precio|1300|1|2|0|||Nota|0|1|0||;");
    página_.Operación(1);
    página_.Operación(1);  // the last column stays
    EXPECT_EQ(página_.LstCampos()->count(), 1);
    ASSERT_EQ(diálogos_->mensajes.size(), 4u);
    EXPECT_EQ(diálogos_->mensajes[0].texto, "Desea quitar el campo de la lista?");
    EXPECT_EQ(diálogos_->mensajes[3].texto, "El grid debe de tener minimo una columnas");
    EXPECT_EQ(diálogos_->mensajes[3].estilo, plataforma::Crítico);
}

TEST_F(ColumnasGridPrueba, AgregaColumnasDeLaTabla) {
    // No table named: the listing fails with its message.
    página_.Operación(0);
    ASSERT_EQ(diálogos_->mensajes.size(), 1u);
    EXPECT_EQ(diálogos_->mensajes[0].texto, "No se puede agregar campos por que falta información de conexión");
    EXPECT_EQ(diálogos_->mensajes[0].título, "Fallo en conexión");
    // The connection panel writes the grid's fields; a table name is a value, never SQL.
    página_.Operación(4);
    // isVisibleTo asks whether the panel would appear along with its page. The page itself is not
    // shown in this test, so isVisible would be false.
    EXPECT_TRUE(página_.PtrConexión()->isVisibleTo(&página_));
    página_.CajaConexión(2)->setText(QStringLiteral("Lineas]; DROP TABLE Lineas; --"));
    página_.Operación(5);
    EXPECT_EQ(grid_.ConexionTabla(), "Lineas]; DROP TABLE Lineas; --");
    página_.Operación(0);
    EXPECT_EQ(diálogos_->mensajes.size(), 2u);
    // The count can be read only if the table still exists, so this also proves that the name was
    // not run as a statement.
    EXPECT_EQ(base_->Consultar(QStringLiteral("SELECT COUNT(*) FROM Lineas")).Campo(0).Entero(), 0);
    página_.CajaConexión(2)->setText(QStringLiteral("Lineas"));
    // Operación(5) is not repeated after the new name is typed: the listing works with the name
    // now in the box.
    página_.Operación(0);
    EXPECT_EQ(diálogos_->mensajes.size(), 2u);
    EXPECT_TRUE(página_.PtrAgregar()->isVisibleTo(&página_));
    QStringList nombres;
    for (int i = 0; i < página_.LstAgregar()->count(); ++i) nombres << página_.LstAgregar()->item(i)->text();
    // The table's columns that the grid lacks, in alphabetical order and not in that of the table.
    EXPECT_EQ(nombres, (QStringList{"Fecha", "Id", "Nota"}));
    página_.AgregarCampo(0);
    EXPECT_FALSE(página_.PtrAgregar()->isVisibleTo(&página_));
    // Alignment and format are asked of the same functions for type 11 instead of being written
    // out, so a change in their results does not break this check.
    const QString esperado = QStringLiteral("Fecha|Fecha|1200|%1|%2|0||||0|0|0|||2;")
                                 .arg(telarin::AlineaciónPorTipoDato(11))
                                 .arg(telarin::FormatoPorTipoDato(11));
    // The new column reaches the grid at once, at the end of the list and without a call to
    // Aplicar.
    EXPECT_TRUE(grid_.PropiedadesColumnas().endsWith(esperado)) << grid_.PropiedadesColumnas().toStdString();
    EXPECT_EQ(grid_.Columnas().size(), 4u);
    EXPECT_EQ(página_.ColumnaEnPantalla(), 3);
    EXPECT_EQ(página_.Caja(0)->text(), "Fecha");
}

TEST_F(ColumnasGridPrueba, Imagen) {
    página_.ElegirColumna(1);
    página_.show();
    QCoreApplication::processEvents();
    const QImage imagen = página_.grab().toImage();
    ASSERT_TRUE(imagen.save(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("columnas_grid.png"))));
    // Every field box lies inside the page, none over another.
    const QRect página = página_.rect();
    // Positions that have a text box; 3, 4 and 5 are lists and 10 is a check box.
    for (int k : {0, 1, 2, 6, 7, 8, 12, 13, 14}) {
        SCOPED_TRACE(k);
        // mapTo gives the box's place in page coordinates, so boxes with different parents can
        // still be compared.
        const QRect r(página_.Caja(k)->mapTo(&página_, QPoint()), página_.Caja(k)->size());
        EXPECT_TRUE(página.contains(r));
        for (int j : {0, 1, 2, 6, 7, 8, 12, 13, 14})
            if (j != k) {
                EXPECT_FALSE(r.intersects(QRect(página_.Caja(j)->mapTo(&página_, QPoint()), página_.Caja(j)->size())));
            }
    }
}

}  // namespace
