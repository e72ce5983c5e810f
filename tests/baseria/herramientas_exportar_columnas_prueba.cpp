// The library's export dialog over a query and the column list dialog of a
// form object, with scripted answers, on both engines.
#include "baseria/formularios/modal.h"
#include "baseria/herramientas/exportar_consulta.h"
#include "baseria/herramientas/herramientas_lib.h"
#include "baseria/herramientas/sub_columnas_conf.h"
#include "basedatos/consultas.h"
#include "comun/bdatos_funciones.h"
#include "comun/conexion_compartida.h"
#include "plataforma/configuracion.h"
#include "plataforma/dialogos.h"
#include "soporte/bases_prueba.h"
#include "telarin/grid/exportar_excel_frm.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using plataforma::Valor;
using pruebas::MotorPrueba;

namespace {

// Exercises two dialogs over the Formularios table, each driven by a ConductorModal lambda that
// acts as the user. The fixture points the configuration at a temporary folder, opens the engine's
// base, makes it the shared connection and inserts objects 901 and 902. The export test picks
// fields, writes a text file and compares its bytes, then reads the query directly to check how
// cells are typed. The column test edits the list stored for 901 and reads the saved text back
// from the table.
class ExportarColumnasPrueba : public testing::TestWithParam<MotorPrueba> {
protected:
    void SetUp() override {
        plataforma::FijarCarpetaConfiguración(config_.path());
        plataforma::FijarSeparadorDecimal(u',');
        base_ = pruebas::BaseConEsquema(GetParam());
        // Without the engine, SetUp ends here and inserts nothing; each test then has to begin
        // with SALTAR_SIN_MOTOR before it touches the base.
        if (!base_) return;
        basedatos::RegistrarProcedimientosConsulta();
        comun::FijarConexiónCompartida(base_);
        // Columnas holds one entry per column, closed by a semicolon, with parts split by bars.
        // The first part is the field, the second its title, and the last two are the alignment
        // and the format, as the column test shows.
        base_->Ejecutar(QStringLiteral("INSERT INTO Formularios (IdObjeto, Título, Posición, Columnas, TablaDatos) VALUES (?, ?, ?, ?, ?)"),
                        {Valor(901), Valor(QStringLiteral("Ventas")), Valor(2),
                         Valor(QStringLiteral("IdObjeto|Objeto|1500|0|0;Título|Título|2000|0|0;Posición|Pos.|800|1|1;")),
                         Valor(QStringLiteral("Formularios"))});
        // A title that a spreadsheet could take for a formula, in a row that has no column list.
        base_->Ejecutar(QStringLiteral("INSERT INTO Formularios (IdObjeto, Título, Posición) VALUES (?, ?, ?)"),
                        {Valor(902), Valor(QStringLiteral("=1+1")), Valor(10)});
    }
    // Clears the shared connection and the configuration folder, so neither points at this test's
    // objects once the fixture is destroyed.
    void TearDown() override {
        comun::FijarConexiónCompartida(nullptr);
        plataforma::FijarCarpetaConfiguración(QString());
    }
    // Both folders are deleted with the fixture, and the exported files in dir_ go with them.
    QTemporaryDir config_, dir_;
    plataforma::DiálogosDePrueba diálogos_;
    std::shared_ptr<plataforma::Conexión> base_;
};

TEST_P(ExportarColumnasPrueba, ExportaLaConsulta) {
    SALTAR_SIN_MOTOR(base_);
    const QString consulta = QStringLiteral("SELECT IdObjeto, Título, Posición FROM Formularios WHERE IdObjeto IN (901, 902) ORDER BY IdObjeto");
    struct Caso {
        const char* nombre;
        int formato;
        const char* campos;
        // Each index counts in the list as the earlier moves left it. With {0, 0} the first move
        // takes IdObjeto, Nota slides up to 0 and the second move takes it.
        std::vector<int> mover;  // entries of the left list moved back in this order after "<<"
        const char* contenido;   // nullptr: nothing written
        // Read only when contenido is null, and there it must not be null itself. An empty string
        // accepts any message, as long as there is one.
        const char* mensaje;
    };
    // In the first case {2, 0} takes Posición and then IdObjeto, leaving Título out. The file
    // therefore starts with the UTF-8 mark and the header Posición, tab, IdObjeto, followed by 2
    // and 901, then 10 and 902.
    const Caso casos[] = {
        {"texto en el orden elegido", 2, "IdObjeto|Título|Posición", {2, 0},
         "\xEF\xBB\xBFPosici\xC3\xB3n\tIdObjeto\r\n2\t901\r\n10\t902\r\n", nullptr},
        {"campo que la consulta no tiene", 2, "IdObjeto|Nota", {0, 0}, nullptr, "El campo Nota no pertenece a la consulta"},
        {"consulta rechazada", 2, "IdObjeto", {0}, nullptr, ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Messages of the previous case would otherwise break the checks that expect none, or
        // satisfy those that expect one.
        diálogos_->Limpiar();
        const QString ruta = dir_.filePath(QString::fromUtf8(c.nombre) + QStringLiteral(".txt"));
        // The scripted answer for the file to write; it has to be queued before the wizard is
        // opened.
        diálogos_->archivos.push_back(ruta);
        // The failing query is chosen by the case's name, so renaming that case would give it the
        // good query.
        const QString sql = QString::fromUtf8(c.nombre) == QLatin1String("consulta rechazada")
                                ? QStringLiteral("SELECT * FROM NoExiste")
                                : consulta;
        baseria::ConductorModal conductor([&](QDialog& d) {
            // An unchecked cast: no other kind of dialog may be shown while this driver is active.
            auto& w = static_cast<telarin::ExportarExcelFrm&>(d);
            // Empties the chosen side first, so the order of the export comes from the moves below
            // and not from the order of campos.
            w.Mover(3);
            for (int i : c.mover) {
                w.LstAll()->setCurrentRow(i);
                w.Mover(0);
            }
            w.ElegirFormato(c.formato);
            w.Paso(3);
        });
        // The tool class opens the same wizard.
        if (&c == &casos[0]) baseria::HerramientasLib().ExportarExcel(QString::fromUtf8(c.campos), sql);
        else baseria::ExportarConsulta::VerExportar(QString::fromUtf8(c.campos), sql);
        if (c.contenido) {
            QFile f(ruta);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), QByteArray(c.contenido));
            EXPECT_TRUE(diálogos_->mensajes.empty());
        } else {
            // When a field or the query is rejected, no file may be left behind and the user must
            // have been told.
            EXPECT_FALSE(QFile::exists(ruta));
            EXPECT_FALSE(diálogos_->mensajes.empty());
            if (*c.mensaje) {
                EXPECT_TRUE(diálogos_->Mostró(QString::fromUtf8(c.mensaje)));
            }
        }
    }
    // A workbook: "=1+1" stays a text; the number column is a number.
    const auto tabla = baseria::ExportarConsulta::Leer({QStringLiteral("Título"), QStringLiteral("Posición")}, consulta);
    ASSERT_TRUE(tabla.has_value());
    ASSERT_EQ(tabla->filas.size(), 2u);
    // The cell has no number, only its text, so the leading equals sign stays plain content.
    EXPECT_FALSE(tabla->filas[1][0].número.has_value());
    EXPECT_EQ(tabla->filas[1][0].texto, QStringLiteral("=1+1"));
    ASSERT_TRUE(tabla->filas[1][1].número.has_value());
    EXPECT_EQ(tabla->filas[1][1].número->Texto(), QStringLiteral("10"));
}

TEST_P(ExportarColumnasPrueba, ColumnasDelFormulario) {
    SALTAR_SIN_MOTOR(base_);
    {
        baseria::ConductorModal conductor([](QDialog& d) {
            auto& s = static_cast<baseria::SubColumnasConf&>(d);
            // One row for each of the three entries stored for object 901.
            ASSERT_EQ(s.LstCampos()->count(), 3);
            EXPECT_EQ(s.Lista(4)->count(), 66);  // the format catalogue
            EXPECT_EQ(s.Lista(5), nullptr);
            // Up on the first writes the shown fields back and moves nothing.
            s.Caja(1)->setText(QStringLiteral("Clave"));
            s.Operación(2);
            EXPECT_EQ(s.Copia().section(u';', 0, 0), QStringLiteral("IdObjeto|Clave|1500|0|0"));
            // Adding a column of the object's table: placed last, alignment "Derecho", format 2.
            s.Operación(0);
            ASSERT_GT(s.LstAgregar()->count(), 0);
            // This match ignores case, because the engines may report the column's name in
            // different case; the check of the saved text lowers it for the same reason.
            const auto hallados = s.LstAgregar()->findItems(QStringLiteral("Columnas"), Qt::MatchFixedString);
            ASSERT_EQ(hallados.size(), 1);
            s.AgregarCampo(s.LstAgregar()->row(hallados.front()));
            EXPECT_EQ(s.LstCampos()->count(), 4);
            // Positions count from 0, so 3 is the column just added, now the one on show.
            EXPECT_EQ(s.ColumnaEnPantalla(), 3);
            EXPECT_EQ(s.Lista(3)->currentText(), QStringLiteral("Derecho"));
            // A format chosen for the column on show is stored with it.
            s.Lista(4)->setCurrentIndex(26);
            s.Operación(4);
        });
        // The lambda above runs inside this call; the queries that follow read what it left in the
        // table.
        baseria::SubColumnasConf::Mostrar(QStringLiteral("901"));
    }
    const QString guardada = comun::BuscarCampo(QStringLiteral("Columnas"), QStringLiteral("Formularios"), QStringLiteral("IdObjeto = ?"),
                                                {Valor(901)});
    // The first three entries keep their order, and only the title of the first has changed, from
    // Objeto to Clave.
    EXPECT_TRUE(guardada.startsWith(QStringLiteral("IdObjeto|Clave|1500|0|0;Título|Título|2000|0|0;Posición|Pos.|800|1|1;")));
    // The added column ends in 1 for the alignment and 26 for the format, which replaced the 2 it
    // was given when added.
    EXPECT_TRUE(guardada.toLower().endsWith(QStringLiteral("columnas|1200|1|26;"))) << guardada.toStdString();
    // An object without a row: an empty list, and nothing to add.
    baseria::SubColumnasConf s;
    // The fixture inserts no object 999, so the list has nothing to load and adding must end in a
    // message.
    s.Preparar(QStringLiteral("999"));
    EXPECT_EQ(s.LstCampos()->count(), 0);
    s.Operación(0);
    EXPECT_TRUE(diálogos_->Mostró(QStringLiteral("No se puede agregar campos por que falta información de conexión")));
    s.show();
    s.Preparar(QStringLiteral("901"));
    // Lets pending layout and paint events run before the form is captured.
    QCoreApplication::processEvents();
    // The engine's name is part of the file name, so the runs on the two engines do not overwrite
    // each other's picture.
    ASSERT_TRUE(s.grab().save(QDir(QCoreApplication::applicationDirPath())
                                  .filePath(QStringLiteral("sub_columnas_conf_%1.png").arg(pruebas::NombreMotor(GetParam())))));
}

// A TEST_P suite runs only once it is instantiated; this gives it its engines as parameters.
INSTANCIAR_EN_AMBOS_MOTORES(Motores, ExportarColumnasPrueba);

}  // namespace
