// The browse grid: layout texts, loading on both engines, the filter and sort
// evaluator over rows read from each engine, exact totals and the tool-bar
// commands.
#include "nucleo_sesion_prueba.h"
#include "plataforma/configuracion.h"
#include "plataforma/dialogos.h"
#include "soporte/bases_prueba.h"
#include "telarin/barras/submenu.h"
#include "telarin/barras/toolbar.h"
#include "telarin/botones/boton2014.h"
#include "telarin/emergentes/servicio_emergentes.h"
#include "telarin/grid/celdas_grid.h"
#include "telarin/grid/columnas_consulta.h"
#include "telarin/grid/filtro_filas.h"
#include "telarin/grid/super_grid.h"
#include "telarin/nucleo/pantalla.h"
#include "telarin/nucleo/sesion.h"
#include "telarin/temas/tema.h"
#include "telarin/textbox/textbox.h"
#include "telarin/titulos/titulos_columnas.h"

#include <QCoreApplication>
#include <QDir>
#include <QFocusEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

using plataforma::Decimal;
using plataforma::Valor;
using pruebas::MotorPrueba;
using telarin::FiltroColumna;
using telarin::SuperGrid;

namespace {

TEST(ColumnasConsulta, Secciones) {
    struct Caso {
        const char* texto;
        int columnas;
        int error;
        const char* último;  // field of the last column read
        int formato, caracteres;
    };
    const Caso casos[] = {
        {"Numero|Numero|1200|1|1|1|7|1|1;Fecha|Fecha|1200|0|0|2|0|0|1;Cliente|Cliente|3600|0|0|2|0|0|1;"
         "NombreHabitacion|Nombre Habitacion|1600|0|0|2|0|0|1;FechaInicio|Fecha Inicio|1200|2|26|0|7|0|1;"
         "FechaFin|Fecha Fin|1200|2|26|0|7|0|1;SwPendiente|Pendiente|1200|0|18|4|7|1|1;",
         7, -1, "SwPendiente", 18, 1},
        {"A|a|100|0|3|0|0|0|1;B|b|100|0|0|0|0|0|1", 1, -1, "A", 3, 1},      // no ";" after the last record
        {"A|a|100|0|3|0|0|0|-1;", 1, -1, "A", 3, 1},                         // "-1" characters stand for 1
        {"A|a|100|0|3|0|0|0;", 1, -1, "A", 3, 1},                            // a missing field 8 too
        {"A|a|100|0|3|0|0|0|4;", 1, -1, "A", 3, 4},
        {"A|a;", 0, 0, "", 0, 0},                                            // a format of "-1" fits no byte
        {"A|a|100|0|3|0|0|0|1;B|b|ancho|0|0|0|0|0|1;", 1, 1, "A", 3, 1},    // a width that is no number
        {"A|a|100|0|300|0|0|0|1;", 0, 0, "", 0, 0},
        {"", 0, -1, "", 0, 0},
        {"sin registros", 0, -1, "", 0, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        const auto l = telarin::LeerColumnasConsulta(QString::fromUtf8(c.texto));
        ASSERT_EQ(int(l.columnas.size()), c.columnas);
        EXPECT_EQ(l.registroErróneo, c.error);
        if (c.columnas == 0) continue;
        EXPECT_EQ(l.columnas.back().campo, QString::fromUtf8(c.último));
        EXPECT_EQ(l.columnas.back().formato, c.formato);
        EXPECT_EQ(l.columnas.back().caracteresBuscar, c.caracteres);
    }
}

TEST(ColumnasConsulta, CantidadDeTablas) {
    struct Caso {
        const char* texto;
        int anterior, nueva;
        const char* resultado;
    };
    const Caso casos[] = {
        {"", 1, 3, "¦¦¦"},
        {"¦¦¦", 3, 1, "¦"},
        {"A;¦B;¦C;¦", 3, 2, "A;¦B;¦"},
        {"A;", 1, 2, "A;¦¦"},
        {"A;¦", 1, 0, "A;¦"},
        {"A;¦", 1, -2, "A;¦"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(telarin::CambiarCantidadTablas(QString::fromUtf8(c.texto), c.anterior, c.nueva), QString::fromUtf8(c.resultado))
            << c.texto << " " << c.anterior << "->" << c.nueva;
    EXPECT_EQ(telarin::SecciónColumnas(QStringLiteral("A;¦B;¦"), 1), QStringLiteral("B;"));
    EXPECT_EQ(telarin::SecciónColumnas(QStringLiteral("A;¦B;¦"), 5), QStringLiteral("-1"));
}

// Sales with a number, a date, money and a text holding "%" and "_".
const QString kColumnas = QStringLiteral(
    "Id|Id|600|1|0|1|0|0|1;Cliente|Cliente|1800|0|0|1|0|0|1;Fecha|Fecha|1300|2|26|1|0|0|1;"
    "Total|Total|1600|1|8|1|0|0|1;Nota|Nota|2000|0|0|1|0|0|1;");

class GridConsultaPrueba : public testing::TestWithParam<MotorPrueba> {
protected:
    void SetUp() override {
        base_ = pruebas::BaseVacía(GetParam());
        if (!base_) return;
        // Text compares without regard to case, as in the company schema.
        const bool sqlite = base_->motor() == plataforma::Motor::SQLite;
        if (!sqlite) base_->Ejecutar(QStringLiteral("CREATE EXTENSION IF NOT EXISTS citext"));
        const QString texto = sqlite ? QStringLiteral("TEXT COLLATE NOCASE") : QStringLiteral("citext");
        base_->Ejecutar(QStringLiteral("CREATE TABLE Ventas (Id INTEGER PRIMARY KEY, Cliente %1, Fecha DATE, "
                                       "Total NUMERIC(19,4), Nota %1)").arg(texto));
        struct Fila { int id; const char* cliente; QDate fecha; const char* total; const char* nota; };
        const Fila filas[] = {{1, "Ana", QDate(2024, 2, 1), "1500.5", "100% algodón"},
                              {2, "beto", QDate(2024, 2, 29), "20", "con_guion"},
                              {3, "Carla", QDate(2024, 3, 1), "1500.25", nullptr},
                              {4, "O'Neil", QDate(2024, 1, 15), "-3", "100 algodón"}};
        for (const Fila& f : filas)
            base_->Ejecutar(QStringLiteral("INSERT INTO Ventas VALUES (?, ?, ?, ?, ?)"),
                            {Valor(f.id), Valor(QString::fromUtf8(f.cliente)), Valor(f.fecha),
                             Valor(*Decimal::Leer(QString::fromUtf8(f.total))),
                             f.nota ? Valor(QString::fromUtf8(f.nota)) : Valor::Nulo()});
        comun::FijarConexiónCompartida(base_);
        plataforma::FijarSeparadorDecimal(u',');
        pruebas::SesiónLimpia::Marcas(u',');
        grid_ = std::make_unique<SuperGrid>();
        grid_->resize(700, 260);
        grid_->setPropiedadesColumnas(kColumnas + QStringLiteral("¦"));
    }
    static QString Descriptor(const QString& sql = QStringLiteral("SELECT * FROM Ventas ORDER BY Id")) {
        return QStringLiteral("Ventas|Id|7|") + sql + QStringLiteral("|VentasPruebaG1");
    }
    // The ids of the rows shown, in order.
    std::vector<int> Ids() const {
        std::vector<int> r;
        for (int i : grid_->Visibles()) r.push_back(int(grid_->Filas().Filas()[std::size_t(i)][0].Entero()));
        return r;
    }
    // The ids the engine answers for the grid's filtered source, values bound.
    std::vector<int> IdsDelMotor() const {
        const telarin::FiltroSQL f = grid_->DataSource();
        auto r = base_->Consultar(f.texto + QStringLiteral(" ORDER BY Id"), f.valores);
        std::vector<int> ids;
        for (; !r.Fin(); r.MoverSiguiente()) ids.push_back(int(r.Campo(0).Entero()));
        return ids;
    }

    pruebas::SesiónLimpia sesión_;
    plataforma::DiálogosDePrueba diálogos_;
    std::shared_ptr<plataforma::Conexión> base_;
    std::unique_ptr<SuperGrid> grid_;
};

TEST_P(GridConsultaPrueba, CargaFormatosYTotales) {
    SALTAR_SIN_MOTOR(base_);
    QSignalSpy barra(grid_.get(), &SuperGrid::ActualizarBarraHerramientas);
    QSignalSpy fin(grid_.get(), &SuperGrid::FinalizoLlenado);
    QSignalSpy fila(grid_.get(), &SuperGrid::CambioFila);
    grid_->setVerTotales(1);
    grid_->CargarRegistros(Descriptor());
    ASSERT_EQ(grid_->Titulos().size(), 5u);
    EXPECT_EQ(grid_->IndexGrid(), 1);
    EXPECT_EQ(grid_->CantidadRegistros(), 4);
    EXPECT_EQ(grid_->MS()->Filas(), 4);
    EXPECT_EQ(grid_->TextoActual(0, 1), QStringLiteral("Ana"));
    EXPECT_EQ(grid_->TextoActual(0, 2), QStringLiteral("01/02/2024"));
    EXPECT_EQ(grid_->TextoActual(0, 3), QStringLiteral("$ 1.500,50"));
    EXPECT_EQ(fin.count(), 1);
    EXPECT_EQ(fila.count(), 1);
    ASSERT_FALSE(barra.isEmpty());
    EXPECT_EQ(barra.last().at(1).toString(), QStringLiteral("1-4"));
    // Exact: 1500.5 + 20 + 1500.25 - 3.
    EXPECT_EQ(grid_->Totales()[3]->text(), QStringLiteral("$ 3.017,75"));
    EXPECT_EQ(grid_->Totales()[0]->text(), QStringLiteral("    TOTALES"));
    EXPECT_EQ(grid_->Totales()[1]->text(), QString());
    EXPECT_EQ(grid_->IdRegistro().toString(), QStringLiteral("1"));
    EXPECT_TRUE(diálogos_->mensajes.empty());
}

// Scrolled sideways, each title and each total stays over its column.
TEST_P(GridConsultaPrueba, TítulosYTotalesSiguenALasColumnas) {
    SALTAR_SIN_MOTOR(base_);
    grid_->setVerTotales(1);
    grid_->CargarRegistros(Descriptor());
    grid_->resize(320, 200);
    grid_->show();
    QCoreApplication::processEvents();
    QScrollBar* barra = grid_->MS()->horizontalScrollBar();
    ASSERT_GT(barra->maximum(), 0);
    barra->setValue(barra->maximum());
    QCoreApplication::processEvents();
    ASSERT_LT(grid_->MS()->columnViewportPosition(1), telarin::TwipsAPíxelesX(600));
    for (int i = 0; i < int(grid_->Titulos().size()); ++i) {
        SCOPED_TRACE(i);
        const int x = grid_->MS()->x() + grid_->MS()->columnViewportPosition(i) + telarin::TwipsAPíxelesX(15);
        EXPECT_EQ(grid_->Titulos()[std::size_t(i)]->x(), x);
        EXPECT_EQ(grid_->Totales()[std::size_t(i)]->x(), x);
    }
}

TEST_P(GridConsultaPrueba, CargasQueNoLlenan) {
    SALTAR_SIN_MOTOR(base_);
    // The host fills the grid itself: columns, no query.
    grid_->setSwLLenarDatos(1);
    grid_->CargarRegistros(Descriptor());
    EXPECT_EQ(grid_->Titulos().size(), 5u);
    EXPECT_EQ(grid_->CantidadRegistros(), 0);
    grid_->setSwLLenarDatos(0);

    // A descriptor whose last character is no digit loads nothing.
    auto otro = std::make_unique<SuperGrid>();
    otro->setPropiedadesColumnas(kColumnas + QStringLiteral("¦"));
    otro->CargarRegistros(QStringLiteral("Ventas|Id|7|SELECT * FROM Ventas|Ventas"));
    EXPECT_EQ(otro->Titulos().size(), 1u);
    EXPECT_EQ(otro->CantidadRegistros(), 0);

    // A refused query says why and keeps the rows shown.
    grid_->CargarRegistros(Descriptor());
    ASSERT_EQ(grid_->CantidadRegistros(), 4);
    grid_->ActualizarConsulta(QStringLiteral("SELECT * FROM NoExiste"));
    ASSERT_EQ(diálogos_->mensajes.size(), 1u);
    EXPECT_EQ(grid_->CantidadRegistros(), 4);

    // No rows: one empty row, the grid locked, "0-0".
    QSignalSpy barra(grid_.get(), &SuperGrid::ActualizarBarraHerramientas);
    grid_->ActualizarConsulta(QStringLiteral("SELECT * FROM Ventas WHERE Id < 0"));
    EXPECT_EQ(grid_->MS()->Filas(), 1);
    EXPECT_EQ(grid_->Editar(), 1);
    ASSERT_FALSE(barra.isEmpty());
    EXPECT_EQ(barra.last().at(1).toString(), QStringLiteral("0-0"));

    // Rows handed over by the host: a refresh asks the host.
    QSignalSpy datos(grid_.get(), &SuperGrid::ActualizarDatos);
    grid_->LlenarGridRecordSet(base_->Consultar(QStringLiteral("SELECT * FROM Ventas WHERE Id > 2")));
    EXPECT_EQ(grid_->CantidadRegistros(), 2);
    grid_->ActualizarEstado(0, 0, 0, 0);
    EXPECT_EQ(datos.count(), 1);
}

TEST_P(GridConsultaPrueba, DisposicionGuardada) {
    SALTAR_SIN_MOTOR(base_);
    const QString ajustes = QStringLiteral("VentasPruebaG1");
    // A saved layout takes the place of the designed one, even with fewer columns.
    plataforma::GuardarAjuste(ajustes, QStringLiteral("Variables"), QStringLiteral("PropiedadesColumnas"),
                              QStringLiteral("Total|Importe|1600|1|8|1|0|0|1;Id|Id|600|1|0|1|0|0|1;"));
    grid_->CargarRegistros(Descriptor());
    ASSERT_EQ(grid_->Titulos().size(), 2u);
    EXPECT_EQ(grid_->TextoActual(0, 0), QStringLiteral("$ 1.500,50"));
    grid_.reset();  // the close writes the active layout back
    EXPECT_EQ(plataforma::LeerAjuste(ajustes, QStringLiteral("Variables"), QStringLiteral("PropiedadesColumnas")),
              QStringLiteral("Total|Importe|1600|1|8|1|0|0|1;Id|Id|600|1|0|1|0|0|1;"));

    // "-1" falls back to the design.
    grid_.reset();
    plataforma::GuardarAjuste(ajustes, QStringLiteral("Variables"), QStringLiteral("PropiedadesColumnas"), QStringLiteral("-1"));
    grid_ = std::make_unique<SuperGrid>();
    grid_->setPropiedadesColumnas(kColumnas + QStringLiteral("¦"));
    grid_->CargarRegistros(Descriptor());
    EXPECT_EQ(grid_->Titulos().size(), 5u);

    // A saved layout naming a dropped column: message, Unload, the saved layout
    // emptied and not written back at the close.
    grid_.reset();
    plataforma::GuardarAjuste(ajustes, QStringLiteral("Variables"), QStringLiteral("PropiedadesColumnas"),
                              QStringLiteral("Borrada|Borrada|1600|1|8|1|0|0|1;"));
    grid_ = std::make_unique<SuperGrid>();
    grid_->setPropiedadesColumnas(kColumnas + QStringLiteral("¦"));
    QSignalSpy unload(grid_.get(), &SuperGrid::Unload);
    QSignalSpy fin(grid_.get(), &SuperGrid::FinalizoLlenado);
    grid_->CargarRegistros(Descriptor());
    EXPECT_EQ(unload.count(), 1);
    EXPECT_EQ(fin.count(), 1);
    EXPECT_TRUE(diálogos_->Mostró(QStringLiteral(
        "El Formulario detecto un campo no valido dentro de la lista de campos, El formulario se reiniciara")));
    grid_.reset();
    EXPECT_EQ(plataforma::LeerAjuste(ajustes, QStringLiteral("Variables"), QStringLiteral("PropiedadesColumnas")), QString());

    // A layout that does not read: "Error 112", nothing saved at the close.
    grid_.reset();
    plataforma::GuardarAjuste(ajustes, QStringLiteral("Variables"), QStringLiteral("PropiedadesColumnas"),
                              QStringLiteral("Total|Total|1600|1|-1;"));
    grid_ = std::make_unique<SuperGrid>();
    grid_->CargarRegistros(Descriptor());
    EXPECT_TRUE(diálogos_->Mostró(QStringLiteral("Error 112")));
    grid_.reset();
    EXPECT_EQ(plataforma::LeerAjuste(ajustes, QStringLiteral("Variables"), QStringLiteral("PropiedadesColumnas")),
              QStringLiteral("Total|Total|1600|1|-1;"));
}

// One table for the evaluator, run on the rows each engine gives back: the
// grid's rows in memory and the engine's answer to the bound source agree.
TEST_P(GridConsultaPrueba, FiltrosEnMemoriaYEnElMotor) {
    SALTAR_SIN_MOTOR(base_);
    grid_->CargarRegistros(Descriptor());
    struct Caso {
        const char* nombre;
        std::vector<FiltroColumna> filtros;
        std::vector<int> ids;  // empty with refused: the filter is refused
        bool rechazado = false;
    };
    auto op = [](const char* campo, const char* comparación) {
        return FiltroColumna::Comparar(QString::fromUtf8(campo), QString::fromUtf8(comparación));
    };
    auto igual = [](const char* campo, const char* valor) {
        return FiltroColumna::Igual(QString::fromUtf8(campo), QString::fromUtf8(valor));
    };
    FiltroColumna como = op("Total", ">1");
    como.operador = QStringLiteral("LIKE");
    const Caso casos[] = {
        {"coma decimal", {op("Total", ">=1500,5")}, {1}},
        {"punto decimal", {op("Total", ">=1500.5")}, {1}},
        {"igual con coma", {op("Total", "=1500,25")}, {3}},
        {"negativo", {op("Total", "<0")}, {4}},
        {"% es un carácter", {igual("Nota", "100% algodón")}, {1}},
        {"% no es comodín", {igual("Nota", "100%")}, {}},
        {"_ no es comodín", {igual("Nota", "con_guio_")}, {}},
        {"comillas", {igual("Cliente", "O'Neil")}, {4}},
        {"sin mayúsculas", {igual("Cliente", "ANA")}, {1}},
        {"fecha desde", {op("Fecha", ">=01/02/2024")}, {1, 2, 3}},
        {"rango de fechas", {FiltroColumna::Entre(QStringLiteral("Fecha"), QStringLiteral("01/02/2024"), QStringLiteral("1/3/2024"))}, {2}},
        {"distinto deja fuera NULL", {op("Nota", "<>100 algodón")}, {1, 2}},
        {"dos columnas", {op("Total", ">0"), op("Cliente", "<>beto")}, {1, 3}},
        {"fecha imposible", {op("Fecha", "=31/02/2024")}, {}, true},
        {"número con letras", {op("Total", "=12abc")}, {}, true},
        {"operador fuera de la lista", {como}, {}, true},
        {"campo inexistente", {igual("Borrado", "1")}, {}, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        grid_->ActualizarEstado(7, 0, 0, 0);  // remove every filter
        diálogos_->Limpiar();
        const bool aceptado = grid_->AplicarFiltros(c.filtros);
        EXPECT_EQ(aceptado, !c.rechazado);
        if (c.rechazado) {
            EXPECT_EQ(diálogos_->mensajes.size(), 1u);
            EXPECT_EQ(grid_->CantidadRegistros(), 4);  // the previous filter (none) stays
            continue;
        }
        EXPECT_EQ(Ids(), c.ids);
        EXPECT_EQ(IdsDelMotor(), c.ids);
        EXPECT_TRUE(grid_->DataSource().texto.contains(u'?'));
    }
}

TEST_P(GridConsultaPrueba, Orden) {
    SALTAR_SIN_MOTOR(base_);
    grid_->CargarRegistros(Descriptor());
    struct Caso {
        const char* orden;
        std::vector<int> ids;
    };
    const Caso casos[] = {
        {"Total DESC", {1, 3, 2, 4}},
        {"Fecha", {4, 1, 2, 3}},
        {"cliente asc", {1, 2, 3, 4}},  // without regard to case, both in names and values
        {"Nota, Id DESC", {3, 4, 1, 2}},  // NULL first
        {"Total; DROP TABLE Ventas", {3, 4, 1, 2}},  // refused: the previous sort stays
        {"Borrado", {3, 4, 1, 2}},
        {"Total ABAJO", {3, 4, 1, 2}},
        {"", {1, 2, 3, 4}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.orden);
        grid_->AplicarOrden(QString::fromUtf8(c.orden));
        EXPECT_EQ(Ids(), c.ids);
    }
    EXPECT_EQ(grid_->MS()->toolTip(), QString());
    // Filter and sort together; the totals follow the rows shown.
    grid_->setVerTotales(1);
    grid_->AplicarOrden(QStringLiteral("Total DESC"));
    ASSERT_TRUE(grid_->AplicarFiltros({FiltroColumna::Comparar(QStringLiteral("Total"), QStringLiteral(">0"))}));
    EXPECT_EQ(Ids(), (std::vector<int>{1, 3, 2}));
    EXPECT_EQ(grid_->Totales()[3]->text(), QStringLiteral("$ 3.020,75"));
    EXPECT_EQ(grid_->MS()->toolTip(), QStringLiteral("Total DESC"));
}

TEST_P(GridConsultaPrueba, ComandosDeLaBarra) {
    SALTAR_SIN_MOTOR(base_);
    telarin::ToolBar barra;
    grid_->ConectarBarra(&barra);
    grid_->CargarRegistros(Descriptor());
    // Refresh keeps the current record, found again by its key.
    grid_->MS()->FijarCelda(2, 0);
    base_->Ejecutar(QStringLiteral("INSERT INTO Ventas (Id, Cliente, Total) VALUES (0, 'Primera', 1)"));
    emit barra.ActualizarEstado(0, 0, 0);
    EXPECT_EQ(grid_->CantidadRegistros(), 5);
    EXPECT_EQ(grid_->FilaActual(), 3);
    EXPECT_EQ(grid_->IdRegistro().toString(), QStringLiteral("3"));
    // Selection mode: whole rows, then single cells, then whole rows again.
    EXPECT_EQ(grid_->ModoSelección(), 1);
    emit barra.ActualizarEstado(6, 0, 0);
    EXPECT_EQ(grid_->ModoSelección(), 0);
    emit barra.ActualizarEstado(6, 0, 0);
    EXPECT_EQ(grid_->ModoSelección(), 1);
    // Remove filters.
    ASSERT_TRUE(grid_->AplicarFiltros({FiltroColumna::Igual(QStringLiteral("Cliente"), QStringLiteral("Ana"))}));
    EXPECT_EQ(grid_->CantidadRegistros(), 1);
    emit barra.ActualizarEstado(7, 0, 0);
    EXPECT_EQ(grid_->CantidadRegistros(), 5);
    EXPECT_EQ(grid_->DataSource().texto, QStringLiteral("SELECT * FROM Ventas ORDER BY Id"));
    // A search for a key the filter hides says so and makes the first row current.
    ASSERT_TRUE(grid_->AplicarFiltros({FiltroColumna::Comparar(QStringLiteral("Total"), QStringLiteral(">100"))}));
    diálogos_->Limpiar();
    grid_->BuscarRegistros(QStringLiteral("2"));
    EXPECT_EQ(diálogos_->mensajes.size(), 1u);
    EXPECT_EQ(grid_->FilaActual(), 0);
    grid_->BuscarRegistros(QStringLiteral("3"));
    EXPECT_EQ(grid_->FilaActual(), 1);
}

// The grid's state reaches the tool bar: a title-cell filter enables its
// remove-filters button and removing the filters disables it again.
TEST_P(GridConsultaPrueba, EstadoDeFiltrosEnLaBarra) {
    SALTAR_SIN_MOTOR(base_);
    telarin::ToolBar barra;
    grid_->ConectarBarra(&barra);
    QSignalSpy estado(grid_.get(), &SuperGrid::ActualizarBarraHerramientas);
    const auto último = [&estado]() -> QString {
        for (int i = estado.count() - 1; i >= 0; --i)
            if (estado[i][0].toInt() == 3) return estado[i][1].toString();
        return QString();
    };
    telarin::Boton2014* quitar = barra.BarraEstado()->CmdOperación(7);
    grid_->CargarRegistros(Descriptor());
    EXPECT_EQ(último(), QStringLiteral("1|0"));
    EXPECT_FALSE(quitar->isEnabled());
    const auto filtrarTotal = [this](const char* respuesta) {
        telarin::EmergentesDePrueba emergentes;
        emergentes->respuestas.push_back(QString::fromUtf8(respuesta));
        grid_->Titulos()[3]->AbrirFiltro();
    };
    filtrarTotal(">100");
    EXPECT_EQ(Ids(), (std::vector<int>{1, 3}));
    EXPECT_TRUE(grid_->FiltroActivo());
    EXPECT_EQ(último(), QStringLiteral("1|1"));
    EXPECT_TRUE(quitar->isEnabled());
    emit barra.ActualizarEstado(7, 0, 0);
    EXPECT_EQ(Ids(), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(último(), QStringLiteral("1|0"));
    EXPECT_FALSE(quitar->isEnabled());
    // QuitarFiltros clears the filter and says so; the rows shown change at the next fill.
    filtrarTotal(">100");
    grid_->QuitarFiltros();
    EXPECT_EQ(último(), QStringLiteral("1|0"));
    EXPECT_FALSE(grid_->Titulos()[3]->Filtro().Activo());
    EXPECT_EQ(Ids(), (std::vector<int>{1, 3}));
    grid_->LlenarDatos();
    EXPECT_EQ(Ids(), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(grid_->DataSource().texto, QStringLiteral("SELECT * FROM Ventas ORDER BY Id"));
    // LimpiarOrden: the next fill shows the rows in the order read.
    ASSERT_TRUE(grid_->AplicarOrden(QStringLiteral("Total DESC")));
    grid_->LimpiarOrden();
    EXPECT_EQ(grid_->MS()->toolTip(), QString());
    grid_->LlenarDatos();
    EXPECT_EQ(Ids(), (std::vector<int>{1, 2, 3, 4}));
    // Single-cell mode is part of the state; the focus entering announces it.
    emit barra.ActualizarEstado(6, 0, 0);
    estado.clear();
    QFocusEvent entra(QEvent::FocusIn, Qt::OtherFocusReason);
    QCoreApplication::sendEvent(grid_->MS(), &entra);
    EXPECT_EQ(último(), QStringLiteral("0|0"));
    EXPECT_EQ(grid_->Seleccionado(), 1);
}

// A new load starts without a filter, as its title cells show none.
TEST_P(GridConsultaPrueba, UnaCargaNuevaNoConservaElFiltro) {
    SALTAR_SIN_MOTOR(base_);
    grid_->CargarRegistros(Descriptor());
    ASSERT_TRUE(grid_->AplicarFiltros({FiltroColumna::Igual(QStringLiteral("Cliente"), QStringLiteral("Ana"))}));
    EXPECT_EQ(Ids(), (std::vector<int>{1}));
    grid_->CargarRegistros(Descriptor(QStringLiteral("SELECT * FROM Ventas WHERE Total > 0 ORDER BY Id")));
    EXPECT_EQ(Ids(), (std::vector<int>{1, 2, 3}));
    EXPECT_FALSE(grid_->FiltroActivo());
    for (telarin::TítulosColumnas* t : grid_->Titulos()) EXPECT_FALSE(t->Filtro().Activo());
    EXPECT_EQ(grid_->DataSource().texto, QStringLiteral("SELECT * FROM Ventas WHERE Total > 0 ORDER BY Id"));
}

// Refresh after a result without rows reads the query again (the tool-bar
// command and the menu entry), where it did nothing or said "Error 99".
TEST_P(GridConsultaPrueba, RefrescarDespuésDeUnResultadoVacío) {
    SALTAR_SIN_MOTOR(base_);
    telarin::ToolBar barra;
    grid_->ConectarBarra(&barra);
    grid_->CargarRegistros(Descriptor(QStringLiteral("SELECT * FROM Ventas WHERE Total > 5000 ORDER BY Id")));
    EXPECT_EQ(grid_->CantidadRegistros(), 0);
    base_->Ejecutar(QStringLiteral("INSERT INTO Ventas (Id, Cliente, Total) VALUES (5, 'Diana', 9000)"));
    diálogos_->Limpiar();
    emit barra.ActualizarEstado(0, 0, 0);
    EXPECT_EQ(Ids(), (std::vector<int>{5}));
    base_->Ejecutar(QStringLiteral("UPDATE Ventas SET Total = 1 WHERE Id = 5"));
    grid_->ActualizarConsulta(QStringLiteral("SELECT * FROM Ventas WHERE Total > 5000 ORDER BY Id"));
    EXPECT_EQ(grid_->CantidadRegistros(), 0);
    base_->Ejecutar(QStringLiteral("UPDATE Ventas SET Total = 7000 WHERE Id = 3"));
    grid_->EjecutarMenú(4);
    EXPECT_EQ(Ids(), (std::vector<int>{3}));
    EXPECT_TRUE(diálogos_->mensajes.empty()) << diálogos_->mensajes.front().texto.toStdString();
    // A filter hiding every row: the query is read again, the filter kept.
    ASSERT_TRUE(grid_->AplicarFiltros({FiltroColumna::Igual(QStringLiteral("Cliente"), QStringLiteral("Diana"))}));
    EXPECT_EQ(grid_->CantidadRegistros(), 0);
    base_->Ejecutar(QStringLiteral("UPDATE Ventas SET Total = 8000 WHERE Id = 5"));
    emit barra.ActualizarEstado(0, 0, 0);
    EXPECT_EQ(Ids(), (std::vector<int>{5}));
    EXPECT_TRUE(diálogos_->mensajes.empty());
}

// The grid's own font size and weight, saved by its display settings, apply
// at the next load unless the theme changed later.
TEST_P(GridConsultaPrueba, LetraGuardadaDelGrid) {
    SALTAR_SIN_MOTOR(base_);
    const QString app = QStringLiteral("VentasPruebaG1") + telarin::AplicaciónControles();
    const QString s = QStringLiteral("Configuraciones");
    struct Caso {
        const char* nombre;
        const char* fechaTema;
        double tamaño;
        bool negrita;
    };
    const Caso casos[] = {{"el grid cambió después", "01/03/2024 10:00:00", 14, false},
                          {"el tema cambió después", "01/06/2024 10:00:00", 8, true}};
    // The height in pixels of the text the first row shows.
    const auto altoTexto = [this](const QImage& imagen) {
        const QRect celda = grid_->MS()->visualRect(grid_->MS()->model()->index(0, 1))
                                .translated(grid_->MS()->viewport()->mapTo(grid_.get(), QPoint(0, 0)));
        int arriba = -1, abajo = -1;
        for (int y = celda.top(); y <= celda.bottom(); ++y)
            for (int x = celda.left(); x <= celda.right(); ++x)
                if (qGray(imagen.pixel(x, y)) < 100) {
                    if (arriba < 0) arriba = y;
                    abajo = y;
                    break;
                }
        return arriba < 0 ? 0 : abajo - arriba + 1;
    };
    int altoPorDefecto = 0;
    {
        grid_->show();
        grid_->CargarRegistros(Descriptor());
        QCoreApplication::processEvents();
        altoPorDefecto = altoTexto(grid_->grab().toImage());
    }
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        telarin::GuardarAjusteTema(QStringLiteral("TamañoLetra"), QStringLiteral("8"));
        telarin::GuardarAjusteTema(QStringLiteral("SWNegrita"), QStringLiteral("1"));
        telarin::GuardarAjusteTema(QStringLiteral("FechaLetra"), QString::fromUtf8(k.fechaTema));
        telarin::GuardarAjusteTema(QStringLiteral("FechaNegrita"), QString::fromUtf8(k.fechaTema));
        plataforma::GuardarAjuste(app, s, QStringLiteral("TamañoLetra"), QStringLiteral("14"));
        plataforma::GuardarAjuste(app, s, QStringLiteral("SWNegrita"), QStringLiteral("0"));
        plataforma::GuardarAjuste(app, s, QStringLiteral("FechaLetra"), QStringLiteral("01/04/2024 09:00:00"));
        plataforma::GuardarAjuste(app, s, QStringLiteral("FechaNegrita"), QStringLiteral("01/04/2024 09:00:00"));
        grid_->CargarRegistros(Descriptor());
        EXPECT_EQ(grid_->MS()->font().pointSizeF(), k.tamaño);
        EXPECT_EQ(grid_->MS()->font().bold(), k.negrita);
        // The winner becomes the grid's own value.
        EXPECT_EQ(plataforma::LeerAjuste(app, s, QStringLiteral("TamañoLetra")), QString::number(k.tamaño));
        QCoreApplication::processEvents();
        const QImage imagen = grid_->grab().toImage();
        if (k.tamaño == 14) {
            ASSERT_TRUE(imagen.save(QDir(QCoreApplication::applicationDirPath())
                                        .filePath(QStringLiteral("grid_consulta_letra_%1.png").arg(pruebas::NombreMotor(GetParam())))));
            EXPECT_GT(altoTexto(imagen), altoPorDefecto + 2);
        } else {
            EXPECT_EQ(altoTexto(imagen), altoPorDefecto);
        }
    }
}

// The places of rows and columns of the cells, in twips, for a host's pop-up.
TEST_P(GridConsultaPrueba, PosicionesDeFilasYColumnas) {
    SALTAR_SIN_MOTOR(base_);
    grid_->show();
    grid_->CargarRegistros(Descriptor());
    EXPECT_EQ(grid_->ColPos(0), 0);
    EXPECT_NEAR(grid_->ColPos(2), (grid_->MS()->columnWidth(0) + grid_->MS()->columnWidth(1)) * telarin::TwipsPorPíxelX(), 1);
    EXPECT_NEAR(grid_->RowPos(3), 3 * grid_->MS()->rowHeight(0) * telarin::TwipsPorPíxelY(), 1);
    EXPECT_THROW(grid_->ColPos(9), std::out_of_range);
    EXPECT_THROW(grid_->RowPos(-1), std::out_of_range);
}

// The in-cell editor of the one editable column: it opens on a double click
// in single-cell mode, tells the host what was typed and moves by rows.
TEST_P(GridConsultaPrueba, EditorDeLaColumnaEditable) {
    SALTAR_SIN_MOTOR(base_);
    grid_->resize(720, 240);
    grid_->show();
    grid_->setColumnasEditables(QStringLiteral("Nota"));
    grid_->CargarRegistros(Descriptor());
    telarin::TextBox* txt = grid_->Txt();
    QSignalSpy valores(grid_.get(), &SuperGrid::ActualizarValores);
    const auto dobleClic = [this](int fila, int columna) {
        grid_->MS()->FijarCelda(fila, columna);
        emit grid_->MS()->DobleClicCelda();
    };
    // Closed unless the switch is on, single cells are selected and the column is the editable one.
    struct Caso {
        const char* nombre;
        bool celdas, modo;
        int columna;
    };
    const Caso cerrados[] = {{"filas enteras", false, true, 4}, {"sin el modo", true, false, 4}, {"otra columna", true, true, 3}};
    for (const Caso& k : cerrados) {
        SCOPED_TRACE(k.nombre);
        if ((grid_->ModoSelección() == 0) != k.celdas) grid_->ActualizarEstado(6, 0, 0, 0);
        grid_->ModoEditarColumna(k.modo ? 1 : 0);
        dobleClic(0, k.columna);
        EXPECT_FALSE(txt->isVisible());
    }
    dobleClic(0, 4);
    ASSERT_TRUE(txt->isVisible());
    EXPECT_EQ(txt->Text().Texto(), QStringLiteral("100% algodón"));
    const QRect celda = grid_->MS()->visualRect(grid_->MS()->model()->index(0, 4))
                            .translated(grid_->MS()->viewport()->mapTo(grid_.get(), QPoint(0, 0)));
    EXPECT_EQ(txt->geometry().topLeft(), celda.topLeft());
    EXPECT_EQ(txt->width(), celda.width());
    QCoreApplication::processEvents();
    const QImage imagen = grid_->grab().toImage();
    ASSERT_TRUE(imagen.save(QDir(QCoreApplication::applicationDirPath())
                                .filePath(QStringLiteral("grid_consulta_editor_%1.png").arg(pruebas::NombreMotor(GetParam())))));
    EXPECT_EQ(imagen.copy(txt->geometry()), txt->grab().toImage().convertToFormat(imagen.format()));
    // Enter with a new text: the host hears of it, the grid writes nothing and
    // the editor moves one row down.
    txt->setText(Valor(QStringLiteral("Lino 'fino'")));
    emit txt->TeclasMovimiento(QStringLiteral("13"));
    ASSERT_EQ(valores.count(), 1);
    EXPECT_EQ(valores[0][0].toString(), QStringLiteral("Nota"));
    EXPECT_EQ(valores[0][1].toString(), QStringLiteral("Lino 'fino'"));
    EXPECT_EQ(grid_->FilaActual(), 1);
    EXPECT_EQ(txt->Text().Texto(), QStringLiteral("con_guion"));
    EXPECT_EQ(grid_->InformacionRegistroActual(QStringLiteral("Nota")).Texto(), QStringLiteral("con_guion"));
    // Unchanged text: nothing raised; Left goes up, Right on the last row stays.
    emit txt->TeclasMovimiento(QStringLiteral("37"));
    EXPECT_EQ(grid_->FilaActual(), 0);
    grid_->MS()->FijarCelda(3, 4);
    emit grid_->MS()->DobleClicCelda();
    emit txt->TeclasMovimiento(QStringLiteral("39"));
    EXPECT_EQ(grid_->FilaActual(), 3);
    EXPECT_EQ(valores.count(), 1);
    auto nota = base_->Consultar(QStringLiteral("SELECT Nota FROM Ventas WHERE Id = 1"));
    EXPECT_EQ(nota.Campo(0).Texto(), QStringLiteral("100% algodón"));
    // A click on the cells closes it.
    QTest::mousePress(grid_->MS()->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(txt->isVisible());
}

// The strip at the right edge widens the grid while a button is down on it.
TEST_P(GridConsultaPrueba, FranjaDerechaAmplíaElGrid) {
    SALTAR_SIN_MOTOR(base_);
    grid_->resize(600, 240);
    grid_->show();
    QLabel* borde = grid_->LblBorde();
    EXPECT_FALSE(borde->isVisible());
    grid_->setAmpliarFormulario(1);
    grid_->CargarRegistros(Descriptor());
    ASSERT_TRUE(borde->isVisible());
    EXPECT_EQ(borde->geometry().right(), grid_->width() - 1);
    EXPECT_EQ(borde->height(), grid_->height());
    EXPECT_LE(grid_->MS()->geometry().right(), borde->x());
    QSignalSpy ancho(grid_.get(), &SuperGrid::CambiarAncho);
    const auto enviar = [borde](QEvent::Type tipo, int x, Qt::MouseButton botón) {
        QMouseEvent e(tipo, QPointF(x, 50), borde->mapToGlobal(QPointF(x, 50)), botón,
                      tipo == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(botón), Qt::NoModifier);
        QCoreApplication::sendEvent(borde, &e);
    };
    enviar(QEvent::MouseMove, 30, Qt::NoButton);
    EXPECT_EQ(grid_->width(), 600);
    // Any button drags, the right one as well.
    enviar(QEvent::MouseButtonPress, 2, Qt::RightButton);
    enviar(QEvent::MouseMove, 40, Qt::RightButton);
    EXPECT_EQ(grid_->width(), 640);
    EXPECT_EQ(ancho.count(), 1);
    EXPECT_EQ(borde->geometry().right(), 639);
    enviar(QEvent::MouseButtonRelease, 40, Qt::RightButton);
    enviar(QEvent::MouseMove, 80, Qt::NoButton);
    EXPECT_EQ(grid_->width(), 640);
    EXPECT_EQ(ancho.count(), 1);
    QCoreApplication::processEvents();
    const QImage imagen = grid_->grab().toImage();
    ASSERT_TRUE(imagen.save(QDir(QCoreApplication::applicationDirPath())
                                .filePath(QStringLiteral("grid_consulta_franja_%1.png").arg(pruebas::NombreMotor(GetParam())))));
    // The strip is drawn, in the title colour, on the grid's right edge.
    const QColor franja = borde->palette().color(QPalette::Window);
    EXPECT_EQ(QColor(imagen.pixel(imagen.width() - 2, imagen.height() / 2)), franja);
    EXPECT_NE(QColor(imagen.pixel(borde->x() - 12, imagen.height() / 2)), franja);
}

TEST_P(GridConsultaPrueba, Imagen) {
    SALTAR_SIN_MOTOR(base_);
    grid_->setVerTotales(1);
    grid_->resize(720, 240);
    grid_->show();
    grid_->CargarRegistros(Descriptor());
    QCoreApplication::processEvents();
    const QImage imagen = grid_->grab().toImage();
    const QString archivo = QDir(QCoreApplication::applicationDirPath())
                                .filePath(QStringLiteral("grid_consulta_%1.png").arg(pruebas::NombreMotor(GetParam())));
    ASSERT_TRUE(imagen.save(archivo));
    // The totals label of the money column lies under the cells, inside the grid.
    QLabel* total = grid_->Totales()[3];
    EXPECT_TRUE(total->isVisible());
    EXPECT_GE(total->y(), grid_->MS()->geometry().bottom());
    EXPECT_LE(total->geometry().bottom(), grid_->height());
    EXPECT_GE(total->x(), grid_->Titulos()[3]->x() - 1);
    // The caption of the first label is not cut by its narrow column.
    QLabel* caption = grid_->Totales()[0];
    EXPECT_GE(caption->width(), caption->fontMetrics().horizontalAdvance(caption->text()));
    EXPECT_TRUE(caption->alignment() & Qt::AlignLeft);
}

INSTANCIAR_EN_AMBOS_MOTORES(Motores, GridConsultaPrueba);

}  // namespace
