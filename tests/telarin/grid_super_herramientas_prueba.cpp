// The browse grid with its tools, on both engines: row colours, the advanced
// filter handed to the host and run bound on the engine, the advanced sort,
// display settings, rights, copy, column events, the column chooser adding a
// column of the table, and the export of the rows shown.
#include "basedatos/consultas.h"
#include "nucleo_sesion_prueba.h"
#include "plataforma/configuracion.h"
#include "plataforma/dialogos.h"
#include "soporte/bases_prueba.h"
#include "telarin/barras/toolbar.h"
#include "telarin/grid/cargador_filas.h"
#include "telarin/grid/celdas_grid.h"
#include "telarin/grid/llenar_registros_datos.h"
#include "telarin/grid/configuracion_grid.h"
#include "telarin/grid/editor_columnas.h"
#include "telarin/grid/exportar_excel_frm.h"
#include "telarin/grid/filtros_orden_avanzados.h"
#include "telarin/grid/herramientas_grid.h"
#include "telarin/grid/super_grid.h"
#include "telarin/temas/tema.h"
#include "telarin/titulos/titulos_columnas.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <cmath>
#include <memory>

using plataforma::Decimal;
using plataforma::Valor;
using pruebas::MotorPrueba;
using telarin::SuperGrid;

namespace {

// Columns end in ";" and their fields are parted by "|". Field 0 is the column's name in the
// query, field 1 its caption and field 4 its format code, as EventosDeColumnas shows by changing
// them. The order matters: tests reach Total as title 3 and Pagada as title 4.
const QString kColumnas = QStringLiteral(
    "Id|Id|600|1|0|1|0|0|1;Cliente|Cliente|1800|0|0|1|0|0|1;Fecha|Fecha|1300|2|26|1|0|0|1;"
    "Total|Total|1600|1|8|1|0|0|1;Pagada|Pagada|900|2|18|4|7|0|1;");
// Settings live under this name plus "1". Cargar passes the pair to the grid and Ajuste writes
// under it, so the two must stay in step or the grid will not see the settings a test stores.
const QString kAjustes = QStringLiteral("HerramientasPruebaG1");

// Each test runs once per engine on a fresh Ventas table of four rows. SetUp builds the grid but
// does not load it, so a test can store settings or connect a tool bar before calling Cargar. When
// the engine is not available SetUp leaves base_ and grid_ null, which is why the tests begin with
// SALTAR_SIN_MOTOR.
class SuperHerramientasPrueba : public testing::TestWithParam<MotorPrueba> {
protected:
    void SetUp() override {
        base_ = pruebas::BaseVacía(GetParam());
        if (!base_) return;
        const bool sqlite = base_->motor() == plataforma::Motor::SQLite;
        // The extension has to exist before a table can use the citext type.
        if (!sqlite) base_->Ejecutar(QStringLiteral("CREATE EXTENSION IF NOT EXISTS citext"));
        // Client names compare without regard to case on both engines, through a collation in
        // SQLite and through the column type in PostgreSQL.
        const QString texto = sqlite ? QStringLiteral("TEXT COLLATE NOCASE") : QStringLiteral("citext");
        // The single arg() call fills both %1 marks. Nota belongs to the table but not to
        // kColumnas, which leaves the column chooser one column to offer.
        base_->Ejecutar(QStringLiteral("CREATE TABLE Ventas (Id INTEGER PRIMARY KEY, Cliente %1, Fecha DATE, "
                                       "Total NUMERIC(19,4), Pagada INTEGER, Nota %1)").arg(texto));
        struct Fila { int id; const char* cliente; QDate fecha; const char* total; int pagada; };
        // The values serve the tests: "100% beto" carries a LIKE wildcard, "O'Neil" a quote, and
        // 29 February a leap day. The negative total meets the "Menor que" colour rule and is
        // dropped by the ">0" filters. The four totals add up to 3017,75.
        const Fila filas[] = {{1, "Ana", QDate(2024, 2, 1), "1500.5", 1},
                              {2, "100% beto", QDate(2024, 2, 29), "20", 0},
                              {3, "Carla", QDate(2024, 3, 1), "1500.25", 0},
                              {4, "O'Neil", QDate(2024, 1, 15), "-3", 1}};
        for (const Fila& f : filas)
            base_->Ejecutar(QStringLiteral("INSERT INTO Ventas (Id, Cliente, Fecha, Total, Pagada) VALUES (?, ?, ?, ?, ?)"),
                            {Valor(f.id), Valor(QString::fromUtf8(f.cliente)), Valor(f.fecha),
                             Valor(*Decimal::Leer(QString::fromUtf8(f.total))), Valor(f.pagada)});
        basedatos::RegistrarProcedimientosConsulta();
        // The grid is given no connection of its own by this fixture, so the shared one and the
        // number marks are set before it is built.
        comun::FijarConexiónCompartida(base_);
        plataforma::FijarSeparadorDecimal(u',');
        pruebas::SesiónLimpia::Marcas(u',');
        grid_ = std::make_unique<SuperGrid>();
        grid_->resize(760, 260);
        grid_->setPropiedadesColumnas(kColumnas + QStringLiteral("¦"));
    }
    // The parts are table, key, report number, query and settings name. The 7 comes back in
    // ImprimirInforme, and the final "1" completes the name under which Ajuste stores.
    void Cargar() { grid_->CargarRegistros(QStringLiteral("Ventas|Id|7|SELECT * FROM Ventas ORDER BY Id|") + kAjustes + u'1'); }
    // Visibles() holds positions into the loaded rows in display order, so the list reflects both
    // filter and sort. Column 0 is Id because the query selects the table's columns as they were
    // created.
    std::vector<int> Ids() const {
        std::vector<int> r;
        for (int i : grid_->Visibles()) r.push_back(int(grid_->Filas().Filas()[std::size_t(i)][0].Entero()));
        return r;
    }
    void Ajuste(const char* clave, const QString& valor) {
        plataforma::GuardarAjuste(kAjustes + u'1' + telarin::AplicaciónControles(), QStringLiteral("Configuraciones"),
                                  QString::fromUtf8(clave), valor);
    }
    // Pending events are processed first so that the window is laid out and painted before it is
    // grabbed. The engine's name goes into the file name, or the second engine's picture would
    // overwrite the first's.
    void Imagen(QWidget& w, const QString& nombre) {
        w.show();
        QCoreApplication::processEvents();
        ASSERT_TRUE(w.grab().save(QDir(QCoreApplication::applicationDirPath())
                                      .filePath(nombre + u'_' + QString::fromUtf8(pruebas::NombreMotor(GetParam())) + QStringLiteral(".png"))));
    }

    pruebas::SesiónLimpia sesión_;
    plataforma::DiálogosDePrueba diálogos_;
    std::shared_ptr<plataforma::Conexión> base_;
    // Declared last and therefore destroyed first, while the connection, the dialogs and the
    // session are still there.
    std::unique_ptr<SuperGrid> grid_;
};

// The rules look at Total, but the check reads the Cliente column, since the colour belongs to the
// whole row. Totals 1500,5 and 1500,25 exceed 1.000 and turn red, -3 turns green, and 20 meets
// neither rule and keeps the alternate colour of an even row.
TEST_P(SuperHerramientasPrueba, ColoresDeFilas) {
    SALTAR_SIN_MOTOR(base_);
    Ajuste("SWAsignación", QStringLiteral("1"));
    Ajuste("CampoAsignación", QStringLiteral("Total"));
    // Light red and light green rows (colour numbers R + 256 G + 65536 B): black text stays readable.
    const QColor rojo(255, 199, 206), verde(198, 239, 206);
    // Red is the lowest byte: (255, 199, 206) becomes 255 + 50944 + 13500416 = 13551615.
    const auto número = [](const QColor& c) { return QString::number(c.red() + 256 * c.green() + 65536 * c.blue()); };
    Ajuste("DatosColores", número(rojo) + QStringLiteral("|Mayor que|1.000;") + número(verde) + QStringLiteral("|Menor que|0;"));
    grid_->setVerTotales(1);
    Cargar();
    ASSERT_EQ(grid_->CantidadRegistros(), 4);
    // Rows no rule colours: white on odd rows, the alternate colour on even ones.
    const QColor alterno = telarin::ColorQt(telarin::LeerColorTema(QStringLiteral("IntercaladoFilas"), telarin::ColorSistema(15)));
    const QColor esperados[] = {rojo, alterno, rojo, verde};
    for (int r = 0; r < 4; ++r) EXPECT_EQ(grid_->MS()->CeldaEn(r, 1).fondo, esperados[r]) << r;
    // Dropping O'Neil's -3 leaves three rows, so row 2 is still Carla's, the one measured below.
    ASSERT_TRUE(grid_->AplicarFiltros({telarin::FiltroColumna::Comparar(QStringLiteral("Total"), QStringLiteral(">0"))}));
    Imagen(*grid_, QStringLiteral("grid_colores"));
    // The painted cells carry the rule's colour.
    const QImage imagen = grid_->MS()->viewport()->grab().toImage();
    const QRect celda = grid_->MS()->RectánguloCelda(2, 1);
    // The sample sits three pixels inside the right edge at mid height, where a name as short as
    // "Carla" does not reach, so it reads the background and not a letter.
    EXPECT_EQ(imagen.pixelColor(celda.center() + QPoint(celda.width() / 2 - 3, 0)), rojo);
    // The text ("Carla") stands out of its row's colour: contrast of at least 7 to 1 (black on pure red gives 5.3).
    const auto luz = [](const QColor& c) {
        const auto canal = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * canal(c.redF()) + 0.7152 * canal(c.greenF()) + 0.0722 * canal(c.blueF());
    };
    // Starts at white and sinks to the darkest pixel of the cell, which is taken as the text's
    // colour because smoothed letter edges are lighter than their core.
    double oscura = 1;
    for (int x = celda.left(); x <= celda.right(); ++x)
        for (int y = celda.top(); y <= celda.bottom(); ++y) oscura = std::min(oscura, luz(imagen.pixelColor(x, y)));
    // The row's red has a luminance of about 0,67, so pure black text would give roughly 0,72 /
    // 0,05 = 14. The limit of 7 leaves room for smoothing and still fails if the text is drawn
    // pale.
    EXPECT_GE((luz(rojo) + 0.05) / (oscura + 0.05), 7.0);
    EXPECT_TRUE(diálogos_->mensajes.empty());
    // A colouring field the rows lack: said once, rows uncoloured, the layout kept.
    Ajuste("CampoAsignación", QStringLiteral("Borrado"));
    QSignalSpy unload(grid_.get(), &SuperGrid::Unload);
    grid_->LlenarDatos();
    // The second fill proves that the warning is not repeated: two fills, one message.
    grid_->LlenarDatos();
    EXPECT_EQ(diálogos_->mensajes.size(), 1u);
    EXPECT_EQ(unload.count(), 0);
    EXPECT_EQ(grid_->MS()->CeldaEn(0, 1).fondo, QColor());
    // The grid is destroyed here on purpose, since the layout is read from the settings after it
    // is gone.
    grid_.reset();
    EXPECT_FALSE(plataforma::LeerAjuste(kAjustes + u'1', QStringLiteral("Variables"), QStringLiteral("PropiedadesColumnas")).isEmpty());
}

TEST_P(SuperHerramientasPrueba, FiltroYOrdenAvanzados) {
    SALTAR_SIN_MOTOR(base_);
    telarin::ToolBar barra;
    // Connected before loading, so that the bar hears what the grid announces from the start.
    grid_->ConectarBarra(&barra);
    Cargar();
    QSignalSpy filtroBarra(&barra, &telarin::ToolBar::ActualizarFiltro);
    QSignalSpy filtro(grid_.get(), &SuperGrid::FiltroAvanzado);
    QSignalSpy aviso(grid_.get(), &SuperGrid::ActualizarBarraHerramientas);
    {
        // The driver answers the dialog that the command below opens, so it must exist before that
        // call. The braces end its life before the next dialog needs other answers. The cast
        // relies on command 2 opening the advanced filter.
        telarin::ConductorDiálogosGrid conductor([](QDialog& d) {
            auto& f = static_cast<telarin::SubFiltrosAvanzados&>(d);
            f.ElegirCampo(0, QStringLiteral("Cliente"));
            f.ElegirOperador(0, QStringLiteral("*"));
            f.FijarValor(0, QStringLiteral("0% b"));
            f.ElegirConector(0, false);
            f.ElegirCampo(1, QStringLiteral("Fecha"));
            f.ElegirOperador(1, QStringLiteral("<"));
            f.FijarValor(1, QStringLiteral("1/2/2024"));
            f.Aplicar();
        });
        grid_->ActualizarEstado(2, 0, 0, 0);
    }
    ASSERT_EQ(filtro.count(), 1);
    const auto c = filtro.last().at(0).value<telarin::FiltroSQL>();
    // The condition carries placeholders and its values travel apart. Row 2 matches because "100%
    // beto" contains "0% b", and row 4 because 15 January precedes 1 February. Ana's 1 February is
    // not earlier than itself. Read month first, the limit would be 2 January and row 4 would be
    // lost.
    auto r = base_->Consultar(QStringLiteral("SELECT Id FROM Ventas WHERE ") + c.texto + QStringLiteral(" ORDER BY Id"), c.valores);
    std::vector<int> ids;
    for (; !r.Fin(); r.MoverSiguiente()) ids.push_back(int(r.Campo(0).Entero()));
    EXPECT_EQ(ids, (std::vector<int>{2, 4}));
    EXPECT_TRUE(barra.SwFiltroExterno());
    ASSERT_EQ(filtroBarra.count(), 1);
    // The bar receives the same condition with " Where " in front, and the same bound values.
    EXPECT_EQ(filtroBarra.last().at(0).value<telarin::FiltroSQL>().texto, QStringLiteral(" Where ") + c.texto);
    EXPECT_EQ(filtroBarra.last().at(0).value<telarin::FiltroSQL>().valores, c.valores);
    ASSERT_FALSE(aviso.isEmpty());
    EXPECT_EQ(aviso.last().at(0).toInt(), 4);
    // This text is for reading: the values are written into it, while the query above takes them
    // bound.
    EXPECT_EQ(aviso.last().at(1).toString(), QStringLiteral("Cliente Like '%0% b%' Or Fecha<'1/2/2024'"));
    // The grid itself keeps its rows: the host queries.
    EXPECT_EQ(grid_->CantidadRegistros(), 4);

    // Advanced sort; a refused one keeps the previous sort.
    {
        telarin::ConductorDiálogosGrid conductor([](QDialog& d) {
            auto& o = static_cast<telarin::SubOrdenarAvanzado&>(d);
            o.ElegirCampo(0, QStringLiteral("Pagada"));
            o.ElegirCampo(1, QStringLiteral("Total"));
            o.ElegirSentido(1, true);
            o.Aplicar();
        });
        grid_->ActualizarEstado(1, 0, 0, 0);
    }
    // Unpaid rows come first, ordered by total: 20 (Id 2) and 1500,25 (Id 3). The paid ones
    // follow: -3 (Id 4) and 1500,5 (Id 1).
    EXPECT_EQ(Ids(), (std::vector<int>{2, 3, 4, 1}));
    EXPECT_EQ(grid_->MS()->toolTip(), QStringLiteral("Pagada Asc,Total Asc"));
    {
        // Dismissing the dialog must leave the order as it was.
        telarin::ConductorDiálogosGrid conductor([](QDialog& d) { static_cast<telarin::SubOrdenarAvanzado&>(d).reject(); });
        grid_->ActualizarEstado(1, 0, 0, 0);
    }
    EXPECT_EQ(Ids(), (std::vector<int>{2, 3, 4, 1}));
}

TEST_P(SuperHerramientasPrueba, ComandosPermisosYCopia) {
    SALTAR_SIN_MOTOR(base_);
    Cargar();
    // 5: the host prints the current report.
    QSignalSpy imprimir(grid_.get(), &SuperGrid::ImprimirInforme);
    grid_->ActualizarEstado(5, 0, 0, 0);
    ASSERT_EQ(imprimir.count(), 1);
    // The 7 is the report number from the third part of the text Cargar sends.
    EXPECT_EQ(imprimir.last().at(0).toInt(), 7);
    EXPECT_EQ(imprimir.last().at(1).toInt(), 0);
    // 3 without a report designer: nothing.
    grid_->ActualizarEstado(3, 0, 0, 0);
    // 8: display settings; accepted, the font follows.
    {
        telarin::ConductorDiálogosGrid conductor([](QDialog& d) {
            auto& c = static_cast<telarin::MnúConfiguraciónGrid&>(d);
            c.TamañoLetra()->setCurrentText(QStringLiteral("14"));
            c.Aceptar();
        });
        grid_->ActualizarEstado(8, 0, 0, 0);
    }
    EXPECT_EQ(grid_->MS()->font().pointSize(), 14);
    EXPECT_EQ(grid_->CantidadRegistros(), 4);
    // Rights.
    struct Caso {
        const char* permisos;
        bool exportar, copiar, configurar;
    };
    // Fields three, four and five grant export, copy and configuration. "1", "True" and the number
    // 2 grant; "0", "false", other words and absent fields withhold. The empty text comes last so
    // that the loop ends with export withheld, which the step after it relies on.
    const Caso casos[] = {
        {"1|1|0|1|0", false, true, false},
        {"1|1|1|1|1", true, true, true},
        {"1|1|True|false|1", true, false, true},
        {"1|1|1", true, false, false},   // missing fields withhold
        {"1|1|sí|x|2", false, false, true},
        {"", false, false, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.permisos);
        grid_->PermisosFormulario(QString::fromUtf8(c.permisos));
        EXPECT_EQ(grid_->MnuPropiedades(6)->isEnabled(), c.exportar);
        EXPECT_EQ(grid_->MnuPropiedades(7)->isEnabled(), c.copiar);
        EXPECT_EQ(grid_->MnuPropiedades(8)->isEnabled(), c.copiar);
        EXPECT_EQ(grid_->MnuPropiedades(1)->isEnabled(), c.configurar);
    }
    // 4 only while export is allowed.
    telarin::ExportarExcelFrm::Instancia().hide();
    grid_->ActualizarEstado(4, 0, 0, 0);
    EXPECT_FALSE(telarin::ExportarExcelFrm::Instancia().isVisible());
    // Rights are given back because the copies below go through menu entries the last case had
    // disabled.
    grid_->PermisosFormulario(QStringLiteral("1|1|1|1|1"));
    // Copy values: single cells, "$" and grouping marks gone.
    grid_->ActualizarEstado(6, 0, 0, 0);
    grid_->MS()->setCurrentIndex(grid_->MS()->model()->index(0, 3));
    // The selection is set apart from the current cell and cleared first, so exactly one cell is
    // copied.
    grid_->MS()->selectionModel()->select(grid_->MS()->model()->index(0, 3), QItemSelectionModel::ClearAndSelect);
    // Entry 8 copies the value: "$ 1.500,50" loses its sign and grouping dot but keeps the blank
    // between them. Entry 7 copies the cell as shown.
    grid_->EjecutarMenú(8);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral(" 1500,50\r"));
    grid_->EjecutarMenú(7);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("$ 1.500,50\r"));
}

TEST_P(SuperHerramientasPrueba, EventosDeColumnas) {
    SALTAR_SIN_MOTOR(base_);
    Cargar();
    telarin::TítulosColumnas* total = grid_->Titulos()[3];
    // A format change through the title cell refills the column and keeps it in the layout.
    total->ActualizarPropiedades(4, QStringLiteral("0"));
    // Without a format the stored amount appears bare, with neither sign, grouping nor padded
    // decimals.
    EXPECT_EQ(grid_->TextoActual(0, 3), QStringLiteral("1500,5"));
    EXPECT_EQ(grid_->ColumnasActivas().section(u';', 3, 3), QStringLiteral("Total|Total|1600|1|0|1|0|0|1"));
    total->ActualizarPropiedades(1, QStringLiteral("Importe|x;"));
    // "|" and ";" are taken out of a caption because they part the fields and columns of the
    // layout text; left in, they would shift the fields after them.
    EXPECT_EQ(total->Caption(), QStringLiteral("Importex"));
    EXPECT_EQ(grid_->ColumnasActivas().section(u';', 3, 3), QStringLiteral("Total|Importex|1600|1|0|1|0|0|1"));
    // The check-all choice reaches the host.
    QSignalSpy marcar(grid_.get(), &SuperGrid::MarcarDesmarcarColumna);
    // Property 21 is no layout change: it comes out as a signal with the column's name and the
    // chosen state.
    grid_->Titulos()[4]->ActualizarPropiedades(21, QStringLiteral("1"));
    ASSERT_EQ(marcar.count(), 1);
    EXPECT_EQ(marcar.last().at(0).toString(), QStringLiteral("Pagada"));
    EXPECT_EQ(marcar.last().at(1).toInt(), 1);
    // A click on a title sums its column.
    QSignalSpy sumas(grid_.get(), &SuperGrid::ActualizarBarraHerramientas);
    // The signal carries the column's name, still "Total", although its caption is now "Importex".
    emit grid_->Titulos()[3]->Click(QStringLiteral("Total"));
    ASSERT_FALSE(sumas.isEmpty());
    EXPECT_EQ(sumas.last().at(0).toInt(), 1);
    // Average, count and sum: 3017,75 / 4 = 754,4375. The first argument is 1 for a column's
    // summary, where the advanced filter sends 4.
    EXPECT_EQ(sumas.last().at(1).toString(), QStringLiteral("754,4375\\4\\3017,75"));
}

TEST_P(SuperHerramientasPrueba, ElegirColumnasDeLaTabla) {
    SALTAR_SIN_MOTOR(base_);
    Cargar();
    {
        // The driver works the chooser while ConfigurarCampos has it open. Operación(5) ends it by
        // accepting, which brings the added column into the grid.
        telarin::ConductorDiálogosGrid conductor([](QDialog& d) {
            auto& p = static_cast<telarin::Propiedades&>(d);
            p.Operación(0);  // the table's columns not shown: Nota only
            ASSERT_EQ(p.LstAgregar()->count(), 1);
            EXPECT_EQ(p.LstAgregar()->item(0)->text().toLower(), QStringLiteral("nota"));
            p.AgregarCampo(0);
            EXPECT_EQ(p.LstCampos()->count(), 6);
            p.Operación(5);
        });
        grid_->ConfigurarCampos();
    }
    ASSERT_EQ(grid_->Titulos().size(), 6u);
    // Compared in lower case because PostgreSQL folds unquoted names, so Nota comes back as "nota"
    // there while SQLite keeps its spelling.
    EXPECT_EQ(grid_->Titulos()[5]->CampoTexto().toLower(), QStringLiteral("nota"));
    EXPECT_EQ(grid_->CantidadRegistros(), 4);
    // Restoring the design brings the five columns back.
    {
        // Operación(4) alone restores the design; no separate acceptance follows it.
        telarin::ConductorDiálogosGrid conductor([](QDialog& d) { static_cast<telarin::Propiedades&>(d).Operación(4); });
        grid_->ConfigurarCampos();
    }
    EXPECT_EQ(grid_->Titulos().size(), 5u);
}

TEST_P(SuperHerramientasPrueba, ExportaLoQueMuestra) {
    SALTAR_SIN_MOTOR(base_);
    Cargar();
    // The export must follow the filter, so O'Neil's row has to be missing from the file.
    ASSERT_TRUE(grid_->AplicarFiltros({telarin::FiltroColumna::Comparar(QStringLiteral("Total"), QStringLiteral(">0"))}));
    grid_->PermisosFormulario(QStringLiteral("1|1|1|1|1"));
    grid_->ActualizarEstado(4, 0, 0, 0);
    telarin::ExportarExcelFrm& w = telarin::ExportarExcelFrm::Instancia();
    ASSERT_TRUE(w.isVisible());
    ASSERT_EQ(w.LstSelected()->count(), 5);
    // All five columns start out chosen. Mover(3) sends them back, and choosing Total and then Id
    // makes the file's columns follow the order of choice, not the grid's.
    w.Mover(3);
    w.LstAll()->setCurrentRow(3);
    w.Mover(0);  // Total
    w.LstAll()->setCurrentRow(0);
    w.Mover(0);  // Id
    w.ElegirFormato(2);
    QTemporaryDir dir;
    // The file name is queued before Paso(3), which asks for it; the test dialogs answer with it
    // instead of opening a window.
    diálogos_->archivos.push_back(dir.filePath(QStringLiteral("ventas.txt")));
    // Taken before the last step, which hides the window.
    Imagen(w, QStringLiteral("grid_exportar"));
    w.Paso(3);
    EXPECT_FALSE(w.isVisible());
    QFile f(dir.filePath(QStringLiteral("ventas.txt")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The file is UTF-8 with a byte order mark, tabs between cells and CRLF after each row, and
    // amounts are written as the grid shows them.
    EXPECT_EQ(f.readAll(), QByteArray("\xEF\xBB\xBF" "Total\tId\r\n$ 1.500,50\t1\r\n$ 20,00\t2\r\n$ 1.500,25\t3\r\n"));
}

// Rows read on a worker thread with a connection of its own: the call returns
// at once, a load replaced by a newer one is dropped, a refused query says why.
TEST_P(SuperHerramientasPrueba, CargaEnSegundoPlano) {
    SALTAR_SIN_MOTOR(base_);
    // Loading in the background is a global switch, as is the opener set below; both are undone by
    // Restaurar.
    telarin::FijarCargaEnSegundoPlano(true);
    if (base_->motor() == plataforma::Motor::PostgreSQL) {
        const auto datos = pruebas::DatosPostgreSQL(base_->NombreBaseDatos());
        // The connection data is captured by value, so the opener does not depend on this block's
        // local variable when it is called later.
        telarin::FijarAbridorCarga([datos] { return plataforma::AbrirConexión(datos); });
    }
    // The destructor also runs when an ASSERT leaves the test early, so later tests load in the
    // foreground again.
    struct Restaurar {
        ~Restaurar() {
            telarin::FijarCargaEnSegundoPlano(false);
            telarin::FijarAbridorCarga({});
        }
    } restaurar;
    QSignalSpy fin(grid_.get(), &SuperGrid::FinalizoLlenado);
    Cargar();
    EXPECT_TRUE(grid_->Cargando());
    EXPECT_EQ(grid_->CantidadRegistros(), 0);  // nothing yet: the call did not wait
    EXPECT_TRUE(telarin::LlenarRegistrosDatos::Instancia().isVisible());
    // A second query while the first loads: only the second one fills.
    grid_->ActualizarConsulta(QStringLiteral("SELECT * FROM Ventas WHERE Id > 2 ORDER BY Id"));
    // Waiting this way keeps the event loop running, which lets the worker's answer reach the
    // grid; 20 seconds is the upper limit, not a fixed delay.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !grid_->Cargando(); }, 20000));
    EXPECT_EQ(grid_->CantidadRegistros(), 2);
    // A single signal for two loads: the one that was replaced announces nothing.
    EXPECT_EQ(fin.count(), 1);
    EXPECT_FALSE(telarin::LlenarRegistrosDatos::Instancia().isVisible());
    // The first load's answer, if it comes later, is dropped.
    QTest::qWait(50);
    EXPECT_EQ(grid_->CantidadRegistros(), 2);
    EXPECT_EQ(fin.count(), 1);
    // A refused query: the message, the rows kept, no loading window left.
    grid_->ActualizarConsulta(QStringLiteral("SELECT * FROM NoExiste"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !grid_->Cargando(); }, 20000));
    EXPECT_EQ(diálogos_->mensajes.size(), 1u);
    // The two rows are still Ids 3 and 4 from the last query that succeeded.
    EXPECT_EQ(grid_->CantidadRegistros(), 2);
    EXPECT_FALSE(telarin::LlenarRegistrosDatos::Instancia().isVisible());
    // A statement that writes is refused on the reading connection.
    grid_->ActualizarConsulta(QStringLiteral("DELETE FROM Ventas"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !grid_->Cargando(); }, 20000));
    EXPECT_EQ(diálogos_->mensajes.size(), 2u);
    // Counted through the test's own connection, the table still has its four rows.
    EXPECT_EQ(base_->Consultar(QStringLiteral("SELECT COUNT(*) FROM Ventas")).Campo(0).Entero(), 4);
}

// Runs each test above once for SQLite and once for PostgreSQL, the parameter that SetUp reads.
INSTANCIAR_EN_AMBOS_MOTORES(Motores, SuperHerramientasPrueba);

}  // namespace
