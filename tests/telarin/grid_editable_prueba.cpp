// The editable grid: its column string, fills with lookups, the cell editor under
// keys, and writes against another connection's change, on both engines.
#include "basedatos/consultas.h"
#include "nucleo_sesion_prueba.h"
#include "plataforma/dialogos.h"
#include "soporte/bases_prueba.h"
#include "telarin/formato/formatear.h"
#include "telarin/grid/celdas_grid.h"
#include "telarin/grid/definicion_columnas.h"
#include "telarin/grid/filas_editables.h"
#include "telarin/grid/grid_editable.h"
#include "telarin/textbox/textbox.h"
#include "telarin/titulos/titulos_columnas.h"

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <functional>
#include <gtest/gtest.h>

using plataforma::Decimal;
using plataforma::Valor;
using pruebas::MotorPrueba;
using telarin::GridEditable;

namespace {

// A connection that counts the statements that look rows up by a list of keys.
class ConexiónContada : public plataforma::Conexión {
public:
    explicit ConexiónContada(std::shared_ptr<plataforma::Conexión> c) : c_(std::move(c)) {}
    plataforma::Motor motor() const override { return c_->motor(); }
    bool Abierta() const override { return c_->Abierta(); }
    QString NombreBaseDatos() const override { return c_->NombreBaseDatos(); }
    void EjecutarGuion(const QString& g) override { c_->EjecutarGuion(g); }
    int búsquedas = 0;

protected:
    plataforma::Registros ConsultarMotor(const QString& sql, const plataforma::Valores& v) override {
        if (sql.contains(QLatin1String(" IN ("))) ++búsquedas;
        return c_->Consultar(sql, v);
    }
    long long EjecutarMotor(const QString& sql, const plataforma::Valores& v) override { return c_->Ejecutar(sql, v); }
    plataforma::Registros ConsultarMotorSóloLectura(const QString& sql, const plataforma::Valores& v) override {
        if (sql.contains(QLatin1String(" IN ("))) ++búsquedas;
        return c_->ConsultarSóloLectura(sql, v);
    }

private:
    std::shared_ptr<plataforma::Conexión> c_;
};

// Invoice lines: a product lookup into a view, quantity, price, an unbound
// check-box column, the line total (unbound) and a note as auxiliary field.
const QString kColumnas = QStringLiteral(
    "IdProducto|Producto|3000|0|0|2|VistaProductos|IdProducto,NombreProducto||0|0|0||;"
    "Cantidad|Cant.|900|1|2|0||||0|0|0||;"
    "Precio|Precio|1300|1|2|0|||Nota|0|0|0||;"
    "Marcar|Marcar|700|2|18|1||||0|0|0||;"
    "%|Total|1400|1|2|0||||0|1|0||;");

class GridPrueba : public testing::TestWithParam<MotorPrueba> {
protected:
    void SetUp() override {
        base_ = pruebas::BaseVacía(GetParam());
        if (!base_) return;
        const bool sqlite = base_->motor() == plataforma::Motor::SQLite;
        base_->Ejecutar(QStringLiteral("CREATE TABLE Productos (IdProducto INTEGER PRIMARY KEY, NombreProducto VARCHAR(60))"));
        base_->Ejecutar(QStringLiteral("CREATE VIEW VistaProductos AS SELECT IdProducto, NombreProducto FROM Productos"));
        base_->Ejecutar(sqlite ? QStringLiteral("CREATE TABLE Lineas (Id INTEGER PRIMARY KEY AUTOINCREMENT, IdFactura INTEGER, "
                                                "IdProducto INTEGER, Cantidad NUMERIC(19,4), Precio NUMERIC(19,4), "
                                                "Marcar INTEGER, Nota VARCHAR(40))")
                               : QStringLiteral("CREATE TABLE Lineas (Id SERIAL PRIMARY KEY, IdFactura INTEGER, "
                                                "IdProducto INTEGER, Cantidad NUMERIC(19,4), Precio NUMERIC(19,4), "
                                                "Marcar INTEGER, Nota VARCHAR(40))"));
        base_->Ejecutar(QStringLiteral("INSERT INTO Productos VALUES (1, 'Café 500 g'), (2, 'Azúcar ''morena'''), (3, '100% cacao')"));
        const char* filas[][5] = {{"1", "2", "12500", "0", nullptr},
                                  {"2", "1", "4300.5", "1", "oferta"},
                                  {"1", "3", "12500", "0", nullptr},
                                  {"9", "1", "1000", "1", nullptr}};
        for (auto& f : filas)
            base_->Ejecutar(QStringLiteral("INSERT INTO Lineas (IdFactura, IdProducto, Cantidad, Precio, Marcar, Nota) "
                                           "VALUES (7, ?, ?, ?, ?, ?)"),
                            {Valor(QString::fromUtf8(f[0]).toInt()), *Decimal::Leer(QString::fromUtf8(f[1])),
                             *Decimal::Leer(QString::fromUtf8(f[2])), Valor(QString::fromUtf8(f[3]).toInt()),
                             f[4] ? Valor(QString::fromUtf8(f[4])) : Valor::Nulo()});
        contada_ = std::make_shared<ConexiónContada>(base_);
        comun::FijarConexiónCompartida(contada_);
        plataforma::FijarSeparadorDecimal(u',');
        pruebas::SesiónLimpia::Marcas(u',');
        grid_.resize(640, 220);
        grid_.show();
        grid_.GuardarPropiedades(kColumnas);
    }
    void Llenar() { grid_.LlenarGrid(QStringLiteral("SELECT * FROM Lineas WHERE IdFactura = 7 ORDER BY Id")); }
    std::shared_ptr<plataforma::Conexión> OtraConexión() {
        if (base_->motor() == plataforma::Motor::SQLite) return plataforma::AbrirSQLite(base_->NombreBaseDatos(), false);
        return plataforma::AbrirPostgreSQL(pruebas::DatosPostgreSQL(base_->NombreBaseDatos()));
    }
    Valor Uno(const QString& sql) {
        auto r = base_->Consultar(sql);
        return r.Fin() ? Valor() : r.Campo(0);
    }
    // Puts a value in the cell editor over (fila, columna), as the user's typing
    // leaves it, and ends with a movement key.
    void Teclear(int fila, int columna, const QString& texto, const QString& tecla = QStringLiteral("13")) {
        grid_.MS()->FijarCelda(fila, columna);
        grid_.ClicCelda();
        grid_.Txt()->setText(Valor(texto));
        grid_.TeclaMovimiento(tecla);
    }

    pruebas::SesiónLimpia sesión_;
    plataforma::DiálogosDePrueba diálogos_;
    std::shared_ptr<plataforma::Conexión> base_;
    std::shared_ptr<ConexiónContada> contada_;
    GridEditable grid_;
};

TEST(ColumnasGridEditable, CadenasDeColumnas) {
    struct Caso {
        const char* texto;
        int columnas;
        int error;
        int caracteres;  // of the last column read
        const char* filtro;
    };
    const Caso casos[] = {
        {"IdPuc|Cuenta|4500|0|0|2|PUC_Consulta|Id,Cuenta,NombreCuenta||0|0|0||;", 1, -1, 1, ""},
        {"IdProducto|Descripción|8900|0|0|2|Productos|IdProducto,NombreProducto|Nota|0|0|0||ListaVentas=1|2;", 1, -1, 1,
         "ListaVentas=1"},
        {"A|a|100|0|0|0||||0|0|0|||0;", 1, -1, 0, ""},
        {"A|a|100|0|0|0||||0|0|0|||-1;", 1, -1, 1, ""},
        {"A|a|100|0|0|0||||0|0|0||", 0, -1, 0, ""},           // no final ";": no column
        {"", 0, -1, 0, ""},
        {"A|a|100|0|0|0||||0|0;", 0, 0, 0, ""},                 // 11 fields
        {"A|a|ancho|0|0|0||||0|0|0||;", 0, 0, 0, ""},
        {"A|a|-5|0|0|0||||0|0|0||;", 0, 0, 0, ""},
        {"A|a|100|0|256|0||||0|0|0||;", 0, 0, 0, ""},
        {"A|a|100|0|0|0||||0|0|0|||;", 0, 0, 0, ""},            // empty field 14
        {"A|a|100|0|0|0||||0|0|0||;B|b|x|0|0|0||||0|0|0||;", 1, 1, 1, ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        const auto l = telarin::LeerDefiniciónColumnas(QString::fromUtf8(c.texto));
        EXPECT_EQ(int(l.columnas.size()), c.columnas);
        EXPECT_EQ(l.registroErróneo, c.error);
        if (!l.columnas.empty()) {
            EXPECT_EQ(l.columnas.back().caracteresBuscar, c.caracteres);
            EXPECT_EQ(l.columnas.back().filtroCombo, QString::fromUtf8(c.filtro));
        }
    }
}

TEST(ColumnasGridEditable, CargadorListaYBloqueo) {
    pruebas::SesiónLimpia sesión;
    plataforma::DiálogosDePrueba diálogos;
    GridEditable g;
    g.GuardarPropiedades(kColumnas);
    EXPECT_EQ(g.MS()->Columnas(), 5);
    EXPECT_EQ(g.Columnas().size(), 5u);
    EXPECT_EQ(g.Columnas()[4]->LockColuma(), 1);
    // A bad record: "Error 112", the grid keeps its five columns.
    g.GuardarPropiedades(QStringLiteral("A|a|100|0|0|0||||0|0|0||;B|b|100|x|0|0||||0|0|0||;"));
    ASSERT_FALSE(diálogos->mensajes.empty());
    EXPECT_EQ(diálogos->mensajes.back().texto, "Error 112");
    EXPECT_EQ(diálogos->mensajes.back().estilo, plataforma::Crítico);
    EXPECT_EQ(g.MS()->Columnas(), 5);
    // Hidden appearance, the lock of the grid over the columns' own, the list field.
    g.GuardarPropiedades(QStringLiteral("A|a|100|0|0|3||||0|0|0||;B|b|100|0|0|0||||0|1|0||;C|c|200|0|0|0||||0|0|0||;"));
    EXPECT_EQ(g.MS()->Columnas(), 3);
    EXPECT_EQ(g.MS()->columnWidth(0), 0);
    EXPECT_EQ(g.ColumnasNavegables(), 3);
    g.setLockGrid(1);
    EXPECT_EQ(g.Columnas()[2]->LockColuma(), 1);
    g.setLockGrid(0);
    EXPECT_EQ(g.Columnas()[1]->LockColuma(), 1);
    EXPECT_EQ(g.Columnas()[2]->LockColuma(), 0);
    g.LlenarLista(1, QStringLiteral("x,y"));
    EXPECT_EQ(g.PropiedadesColumnas(),
              "A|a|100|0|0|3||||0|0|0||;B|b|100|0|0|0||||0|1|0|x,y|;C|c|200|0|0|0||||0|0|0||;");
    EXPECT_THROW(g.LlenarLista(5, QStringLiteral("z")), std::out_of_range);
}

TEST_P(GridPrueba, LlenadoConBúsquedasFormatosYEventos) {
    SALTAR_SIN_MOTOR(base_);
    std::vector<QString> eventos;
    QObject::connect(&grid_, &GridEditable::ActualizarCelda, [&](int r) {
        eventos.push_back(QString::number(r));
        // The host writes the line total of the row being filled.
        const Decimal total = *Decimal::Leer(grid_.Fields("Cantidad").replace(u',', u'.')) *
                              *Decimal::Leer(grid_.Fields("Precio").replace(u',', u'.'));
        grid_.GrabarCelda(r, 4, total.Texto());
    });
    QObject::connect(&grid_, &GridEditable::FinalizoLlenado, [&] { eventos.push_back("fin"); });
    Llenar();
    EXPECT_EQ(eventos, (std::vector<QString>{"0", "1", "2", "3", "fin"}));
    auto* ms = grid_.MS();
    ASSERT_EQ(grid_.CantidadRegistros(), 4);
    EXPECT_EQ(ms->Texto(0, 0), "Café 500 g");
    EXPECT_EQ(ms->Texto(1, 0), "Azúcar 'morena'");
    EXPECT_EQ(ms->Texto(3, 0), "");  // no product 9
    EXPECT_EQ(ms->Texto(0, 1), "2,0");
    EXPECT_EQ(ms->Texto(1, 2), "4.300,5 (oferta)");
    EXPECT_EQ(ms->Texto(0, 2), "12.500,0");
    EXPECT_EQ(ms->Texto(1, 3), "1");
    EXPECT_TRUE(ms->CeldaEn(1, 3).marca);
    EXPECT_EQ(ms->Texto(1, 4), "4.300,5");
    // One look-up statement for the whole column, not one per cell.
    EXPECT_EQ(contada_->búsquedas, 1);
    // Odd rows take the alternate colour.
    EXPECT_TRUE(ms->CeldaEn(1, 0).fondo.isValid());
    EXPECT_FALSE(ms->CeldaEn(0, 0).fondo.isValid());
    // Totals over what the cells show, exact.
    EXPECT_EQ(grid_.TotalizarColumna(4), *Decimal::Leer("67800.5"));
    EXPECT_EQ(grid_.TotalizarColumnaFiltro(4, 3, "1"), *Decimal::Leer("5300.5"));
    EXPECT_EQ(grid_.TotalizarColumna(2), Decimal(12500 + 12500 + 1000));  // "(oferta)" counts nothing
    EXPECT_EQ(grid_.CeldaValor(0, 2), "12500,0");
    // A fill of an empty result, and a select that fails.
    grid_.LlenarGrid(QStringLiteral("SELECT * FROM Lineas WHERE IdFactura = 8"));
    EXPECT_EQ(grid_.CantidadRegistros(), 0);
    EXPECT_EQ(eventos.back(), "fin");
    EXPECT_EQ(grid_.TotalizarColumna(4), Decimal());
    // A refused query leaves the grid hidden and says why.
    diálogos_->Limpiar();
    grid_.LlenarGrid(QStringLiteral("SELECT * FROM NoExiste"));
    EXPECT_FALSE(grid_.MS()->isVisibleTo(&grid_));
    ASSERT_EQ(diálogos_->mensajes.size(), 1u);
    EXPECT_TRUE(diálogos_->mensajes.back().texto.contains("noexiste", Qt::CaseInsensitive));
    EXPECT_EQ(diálogos_->mensajes.back().estilo, plataforma::Crítico);
}

// A host that reloads the grid from its ActualizarCelda, while the rows are
// being filled: the reload replaces the rows once the fill is over (with the
// new query when one was given), it never appends to them.
TEST_P(GridPrueba, RecargaDesdeElLlenadoReemplazaLasFilas) {
    SALTAR_SIN_MOTOR(base_);
    const QString otra = QStringLiteral("SELECT * FROM Lineas WHERE IdFactura = 7 AND IdProducto = 1 ORDER BY Id");
    const struct {
        const char* nombre;
        std::function<void(GridEditable&)> recargar;
        int filas;
        const char* segunda;  // the product shown on the second row
    } casos[] = {
        {"ActualizarRegistro", [](GridEditable& g) { g.ActualizarRegistro(QString()); }, 4, "Azúcar 'morena'"},
        {"RefrescarFila", [](GridEditable& g) { g.RefrescarFila(0, 0); }, 4, "Azúcar 'morena'"},
        {"LlenarGrid", [&](GridEditable& g) { g.LlenarGrid(otra); }, 2, "Café 500 g"},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        int veces = 0, fines = 0;
        bool hecho = false;
        auto a = QObject::connect(&grid_, &GridEditable::ActualizarCelda, [&](int r) {
            ++veces;
            if (r == 1 && !hecho) {
                hecho = true;
                caso.recargar(grid_);
            }
        });
        auto b = QObject::connect(&grid_, &GridEditable::FinalizoLlenado, [&] { ++fines; });
        Llenar();
        QObject::disconnect(a);
        QObject::disconnect(b);
        EXPECT_EQ(grid_.CantidadRegistros(), caso.filas);
        EXPECT_EQ(grid_.MS()->Filas(), caso.filas);
        EXPECT_EQ(fines, 1);
        EXPECT_EQ(veces, 4 + caso.filas);  // the first fill, then the reload's rows
        EXPECT_EQ(grid_.MS()->Texto(1, 0), QString::fromUtf8(caso.segunda));
    }
    EXPECT_EQ(grid_.ConsultaGrid(), otra);
}

TEST_P(GridPrueba, EditorGuardaMueveYRespetaBloqueos) {
    SALTAR_SIN_MOTOR(base_);
    Llenar();
    QSignalSpy cambios(&grid_, &GridEditable::CambioColumna);
    Teclear(0, 1, "5");
    ASSERT_EQ(cambios.size(), 1u);
    EXPECT_EQ(cambios[0][0].toInt(), 0);
    EXPECT_EQ(cambios[0][1].toInt(), 1);
    EXPECT_EQ(grid_.MS()->Col(), 2);  // Enter moves right
    EXPECT_TRUE(grid_.PendienteGrabar());
    EXPECT_EQ(grid_.SWCambioDatos(), "1");
    // Still on the row: nothing written yet; leaving the row writes it.
    EXPECT_EQ(Uno("SELECT Cantidad FROM Lineas WHERE IdProducto = 1 AND IdFactura = 7 ORDER BY Id").Decimal(), Decimal(2));
    grid_.MS()->FijarCelda(1, 1);
    EXPECT_EQ(Uno("SELECT Cantidad FROM Lineas WHERE IdFactura = 7 ORDER BY Id").Decimal(), Decimal(5));
    EXPECT_FALSE(grid_.Registros()->HayCambios());
    // An unchanged cell stores nothing and still moves; Down moves a row.
    cambios.clear();
    grid_.MS()->FijarCelda(1, 2);
    grid_.ClicCelda();
    grid_.TeclaMovimiento("40");
    EXPECT_EQ(cambios.size(), 0);
    EXPECT_EQ(grid_.MS()->Fila(), 2);
    // A locked column stores and reports nothing.
    Teclear(2, 4, "77");
    EXPECT_EQ(cambios.size(), 0);
    // Emptying a number cell stores NULL.
    Teclear(2, 1, "");
    grid_.MS()->FijarCelda(0, 1);
    EXPECT_TRUE(Uno("SELECT Cantidad FROM Lineas WHERE IdFactura = 7 ORDER BY Id DESC LIMIT 1 OFFSET 1").EsNulo());
    // Left on the first cell stays.
    grid_.MS()->FijarCelda(0, 0);
    grid_.TeclaMovimiento("37");
    EXPECT_EQ(grid_.MS()->Fila(), 0);
    EXPECT_EQ(grid_.MS()->Col(), 0);
}

TEST_P(GridPrueba, ColumnasOcultasCasillasYNuevoRegistro) {
    SALTAR_SIN_MOTOR(base_);
    Llenar();
    grid_.OcultarColumna(1);
    grid_.CambiarTamañoColumnasGrid(0);
    grid_.MS()->FijarCelda(0, 0);
    grid_.TeclaMovimiento("39");
    EXPECT_EQ(grid_.MS()->Col(), 2);  // the hidden column is passed over
    // A check-box click toggles the field, unless the column is locked.
    grid_.MS()->FijarCelda(0, 3);
    grid_.ClicCelda();
    EXPECT_EQ(grid_.MS()->Texto(0, 3), "1");
    EXPECT_TRUE(grid_.GrabarRegistros());
    EXPECT_EQ(Uno("SELECT Marcar FROM Lineas WHERE IdFactura = 7 ORDER BY Id").Entero(), 1);
    grid_.Columnas()[3]->setLockColuma(1);
    grid_.ClicCelda();
    EXPECT_EQ(grid_.MS()->Texto(0, 3), "1");
    // Past the last cell: the offer of a new row only with Nuevo_Ultimo.
    QSignalSpy nuevo(&grid_, &GridEditable::NuevoRegistro);
    grid_.MS()->FijarCelda(3, 4);
    grid_.TeclaMovimiento("13");
    EXPECT_EQ(nuevo.size(), 0);
    EXPECT_TRUE(diálogos_->mensajes.empty());
    grid_.setNuevo_Ultimo(1);
    diálogos_->respuestas = {plataforma::No, plataforma::Sí};
    grid_.TeclaMovimiento("40");
    EXPECT_EQ(nuevo.size(), 0);
    grid_.TeclaMovimiento("13");
    EXPECT_EQ(nuevo.size(), 1);
    ASSERT_EQ(diálogos_->mensajes.size(), 2u);
    EXPECT_EQ(diálogos_->mensajes[0].texto, "Desea agregar un nuevo registro");
    EXPECT_EQ(diálogos_->mensajes[0].título, "Agregar registro");
    // The host inserts the line and re-reads: the cursor lands on the new row.
    base_->Ejecutar(QStringLiteral("INSERT INTO Lineas (IdFactura, IdProducto) VALUES (7, 3)"));
    ASSERT_TRUE(grid_.RefrescarFila(grid_.CantidadRegistros(), -1));
    EXPECT_EQ(grid_.CantidadRegistros(), 5);
    EXPECT_EQ(grid_.MS()->Fila(), 4);
    EXPECT_EQ(grid_.MS()->Col(), 0);
    EXPECT_EQ(grid_.MS()->Texto(4, 0), "100% cacao");
}

TEST_P(GridPrueba, CambioDeOtraConexiónNoSePierdeEnSilencio) {
    SALTAR_SIN_MOTOR(base_);
    Llenar();
    Teclear(0, 1, "8");
    auto otra = OtraConexión();
    otra->Ejecutar(QStringLiteral("UPDATE Lineas SET Cantidad = 4 WHERE Id = (SELECT MIN(Id) FROM Lineas)"));
    grid_.MS()->FijarCelda(2, 1);
    ASSERT_FALSE(diálogos_->mensajes.empty());
    EXPECT_EQ(diálogos_->mensajes.back().texto, telarin::MensajeRegistroModificado());
    EXPECT_EQ(grid_.MS()->Fila(), 0);  // the cursor stays with the edit
    EXPECT_TRUE(grid_.Registros()->HayCambios());
    EXPECT_FALSE(grid_.GrabarRegistros());
    EXPECT_EQ(Uno("SELECT Cantidad FROM Lineas ORDER BY Id").Decimal(), Decimal(4));
    // An edit of another column of a row changed elsewhere is written.
    grid_.Registros()->CancelarCambios();
    Teclear(0, 2, "99");
    grid_.MS()->FijarCelda(1, 2);
    EXPECT_EQ(Uno("SELECT Precio FROM Lineas ORDER BY Id").Decimal(), Decimal(99));
    EXPECT_EQ(Uno("SELECT Cantidad FROM Lineas ORDER BY Id").Decimal(), Decimal(4));
    // A row deleted elsewhere: the delete says so.
    otra->Ejecutar(QStringLiteral("DELETE FROM Lineas WHERE Precio = 4300.5"));
    diálogos_->respuestas = {plataforma::Sí};
    grid_.BorrarItem(2);
    EXPECT_EQ(diálogos_->mensajes.back().texto, telarin::MensajeRegistroModificado());
}

// Amounts written with more decimals than the grid reads (a price imported or
// computed elsewhere, tax 19 % of 4300.5 / 1.19 …) are edited like any other.
TEST_P(GridPrueba, ImporteConMásDecimalesSeEdita) {
    SALTAR_SIN_MOTOR(base_);
    const struct {
        const char* guardado;
        const char* tecleado;
        const char* esperado;
    } casos[] = {{"3613.865546218", "3700", "3700"}, {"0.123456", "1,5", "1.5"}, {"-12.00004", "8", "8"}};
    for (const auto& k : casos) {
        SCOPED_TRACE(k.guardado);
        base_->Ejecutar(QStringLiteral("UPDATE Lineas SET Precio = %1 WHERE Id = (SELECT MIN(Id) FROM Lineas)").arg(
            QString::fromUtf8(k.guardado)));
        Llenar();
        diálogos_->Limpiar();
        Teclear(0, 2, k.tecleado);
        grid_.MS()->FijarCelda(1, 2);
        EXPECT_TRUE(diálogos_->mensajes.empty()) << diálogos_->mensajes.front().texto.toStdString();
        EXPECT_FALSE(grid_.Registros()->HayCambios());
        EXPECT_EQ(Uno("SELECT Precio FROM Lineas ORDER BY Id").Decimal(), *Decimal::Leer(QString::fromUtf8(k.esperado)));
    }
    // A row really changed elsewhere is still refused.
    Llenar();
    auto otra = OtraConexión();
    otra->Ejecutar(QStringLiteral("UPDATE Lineas SET Precio = 3613.86556 WHERE Id = (SELECT MIN(Id) FROM Lineas)"));
    Teclear(0, 2, "10");
    grid_.MS()->FijarCelda(1, 2);
    ASSERT_FALSE(diálogos_->mensajes.empty());
    EXPECT_EQ(diálogos_->mensajes.back().texto, telarin::MensajeRegistroModificado());
}

TEST_P(GridPrueba, BorrarItemYCampos) {
    SALTAR_SIN_MOTOR(base_);
    Llenar();
    diálogos_->respuestas = {plataforma::No};
    grid_.BorrarItem(1);
    EXPECT_EQ(grid_.CantidadRegistros(), 4);
    diálogos_->respuestas = {plataforma::Sí};
    grid_.BorrarItem(3);
    EXPECT_EQ(grid_.CantidadRegistros(), 3);
    EXPECT_EQ(Uno("SELECT COUNT(*) FROM Lineas").Entero(), 3);
    EXPECT_EQ(grid_.MS()->Fila(), 1);
    EXPECT_EQ(diálogos_->mensajes.back().texto, "Esta seguro que desea borrar el registro");
    // Fields: NULL reads "-1"; Save_Fields stores and shows.
    grid_.MS()->FijarCelda(0, 0);
    EXPECT_EQ(grid_.Fields("nota"), "-1");
    grid_.Save_Fields("Precio", Valor(QStringLiteral("12,5")));
    EXPECT_EQ(grid_.MS()->Texto(0, 2), "12,5");
    grid_.Save_Fields("Nota", Valor(QStringLiteral("50% 'dto'")));
    EXPECT_TRUE(grid_.GrabarRegistros());
    EXPECT_EQ(Uno("SELECT Precio FROM Lineas ORDER BY Id").Decimal(), *Decimal::Leer("12.5"));
    EXPECT_EQ(Uno("SELECT Nota FROM Lineas ORDER BY Id").Texto(), "50% 'dto'");
    // A select of two tables opens read-only: a stored field is refused with its message.
    grid_.LlenarGrid(QStringLiteral("SELECT l.Id, l.Cantidad FROM Lineas l, Productos p WHERE p.IdProducto = l.IdProducto"));
    diálogos_->Limpiar();
    grid_.Save_Fields("Cantidad", Valor(1));
    EXPECT_EQ(diálogos_->mensajes.size(), 1u);
}

TEST_P(GridPrueba, FacturaEnPantalla) {
    SALTAR_SIN_MOTOR(base_);
    QWidget ventana;
    auto* capa = new QVBoxLayout(&ventana);
    grid_.setParent(&ventana);
    capa->addWidget(&grid_);
    auto* totales = new QLabel(&ventana);
    capa->addWidget(totales);
    QObject::connect(&grid_, &GridEditable::ActualizarCelda, [&](int r) {
        grid_.GrabarCelda(r, 4, (grid_.Registros()->Campo("Cantidad").Decimal() * grid_.Registros()->Campo("Precio").Decimal()).Texto());
    });
    Llenar();
    totales->setText(QStringLiteral("Total factura: ") + telarin::FormatearTexto(Valor(grid_.TotalizarColumna(4)), 2));
    totales->setAlignment(Qt::AlignRight);
    ventana.resize(680, 260);
    ventana.show();
    grid_.MS()->FijarCelda(1, 1);
    grid_.ClicCelda();
    QCoreApplication::processEvents();
    const QImage imagen = ventana.grab().toImage();
    const QString archivo = QDir(QCoreApplication::applicationDirPath())
                                .filePath(QStringLiteral("grid_factura_%1.png").arg(pruebas::NombreMotor(GetParam())));
    ASSERT_TRUE(imagen.save(archivo));
    // The titles show over the cells, and the editor sits over its cell.
    EXPECT_TRUE(grid_.Columnas()[0]->isVisible());
    EXPECT_TRUE(grid_.Txt()->isVisible());
    const QRect celda = grid_.MS()->RectánguloCelda(1, 1).translated(grid_.MS()->pos() + grid_.MS()->viewport()->pos());
    EXPECT_EQ(grid_.Txt()->geometry().topLeft(), celda.topLeft());
    grid_.setParent(nullptr);
}

// The editor under real key presses, sent where the keyboard sends them: to the
// focused widget (the editor's field, or the cell grid on a check-box cell).
TEST_P(GridPrueba, EditorBajoTeclasReales) {
    SALTAR_SIN_MOTOR(base_);
    basedatos::RegistrarProcedimientosConsulta();  // the lookup editor reads its text through them
    Llenar();
    grid_.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&grid_));
    grid_.OcultarColumna(1);
    grid_.CambiarTamañoColumnasGrid(0);
    grid_.setNuevo_Ultimo(1);
    QSignalSpy cambios(&grid_, &GridEditable::CambioColumna);
    QSignalSpy nuevo(&grid_, &GridEditable::NuevoRegistro);
    QTest::mouseClick(grid_.MS()->viewport(), Qt::LeftButton, {}, grid_.MS()->RectánguloCelda(0, 2).center());
    struct Paso {
        const char* texto;  // typed after selecting the cell's text; nullptr types nothing
        Qt::Key tecla;
        int fila, columna;  // where the cursor ends
        int cambios;        // CambioColumna reports so far
        const char* foco;   // class of the focused widget before the keys
    };
    const Paso pasos[] = {
        {"99", Qt::Key_Return, 0, 3, 1, "telarin::CampoTextoBox"},  // stored and reported, Enter moves right
        {nullptr, Qt::Key_Return, 0, 4, 1, "telarin::CeldasGrid"},  // the check-box cell moves as the editor does
        {"77", Qt::Key_Return, 1, 0, 1, "telarin::CampoTextoBox"},  // a locked column reports nothing; last cell wraps
        {nullptr, Qt::Key_Return, 1, 2, 1, "telarin::CampoTextoBox"},  // the hidden column is passed over
        {nullptr, Qt::Key_Left, 1, 0, 1, "telarin::CampoTextoBox"},   // and passed over leftwards
        {nullptr, Qt::Key_Down, 2, 0, 1, "telarin::CampoTextoBox"},
        {"", Qt::Key_Down, 3, 0, 1, "telarin::CampoTextoBox"},        // a lookup left as it was
        {nullptr, Qt::Key_Right, 3, 2, 1, "telarin::CampoTextoBox"},
        {"1,5", Qt::Key_Down, 3, 2, 2, "telarin::CampoTextoBox"},     // past the last row: the new-row offer
    };
    diálogos_->respuestas = {plataforma::Sí};
    for (const Paso& p : pasos) {
        SCOPED_TRACE(testing::Message() << "tecla " << p.tecla << " hacia " << p.fila << "," << p.columna);
        QWidget* foco = QApplication::focusWidget();
        ASSERT_NE(foco, nullptr);
        EXPECT_STREQ(foco->metaObject()->className(), p.foco);
        if (p.texto) {
            QTest::keyClick(foco, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(foco, QString::fromUtf8(p.texto));
        }
        QTest::keyClick(foco, p.tecla);
        EXPECT_EQ(grid_.MS()->Fila(), p.fila);
        EXPECT_EQ(grid_.MS()->Col(), p.columna);
        EXPECT_EQ(cambios.size(), p.cambios);
    }
    // What was stored: the first row written when the cursor left it.
    EXPECT_EQ(Uno("SELECT Precio FROM Lineas WHERE IdFactura = 7 ORDER BY Id").Decimal(), Decimal(99));
    EXPECT_EQ(grid_.Registros()->Campo("Precio").Decimal(), *Decimal::Leer("1.5"));
    EXPECT_EQ(nuevo.size(), 1);
    // The offer came once (the empty fixture database may add look-up messages of the lookup editor).
    ASSERT_FALSE(diálogos_->mensajes.empty());
    EXPECT_EQ(diálogos_->mensajes.back().texto, "Desea agregar un nuevo registro");
    EXPECT_EQ(std::count_if(diálogos_->mensajes.begin(), diálogos_->mensajes.end(),
                            [](const auto& m) { return m.texto == "Desea agregar un nuevo registro"; }),
              1);
}

// Scrolled sideways, the band of titles moves with the cells: the caption over
// a column, read from the picture, is the same before and after the scroll.
TEST_P(GridPrueba, LosTítulosSiguenALasColumnasAlDesplazarse) {
    SALTAR_SIN_MOTOR(base_);
    Llenar();
    grid_.resize(330, 160);  // narrower than its columns: it scrolls sideways
    QCoreApplication::processEvents();
    QScrollBar* barra = grid_.MS()->horizontalScrollBar();
    ASSERT_GT(barra->maximum(), 0);
    const int columna = 1;  // "Cant.", whole in sight before and after
    const int alto = grid_.Columnas()[0]->height();
    auto títuloSobre = [&](const QImage& img) {
        const int x = grid_.MS()->x() + grid_.MS()->columnViewportPosition(columna) + 1;
        return img.copy(x + 2, 1, grid_.MS()->columnWidth(columna) - 4, alto);
    };
    const QImage antes = grid_.grab().toImage();
    const QImage títuloAntes = títuloSobre(antes);
    const int xAntes = grid_.MS()->columnViewportPosition(columna);
    barra->setValue(barra->maximum());
    QCoreApplication::processEvents();
    ASSERT_NE(grid_.MS()->columnViewportPosition(columna), xAntes);
    const QImage después = grid_.grab().toImage();
    ASSERT_TRUE(después.save(QDir(QCoreApplication::applicationDirPath())
                                 .filePath(QStringLiteral("grid_titulos_desplazados_%1.png").arg(pruebas::NombreMotor(GetParam())))));
    for (int i = 0; i < int(grid_.Columnas().size()); ++i) {
        if (!grid_.Columnas()[std::size_t(i)]->isVisible()) continue;
        SCOPED_TRACE(i);
        EXPECT_EQ(grid_.Columnas()[std::size_t(i)]->x(), grid_.MS()->x() + grid_.MS()->columnViewportPosition(i) + 1);
    }
    EXPECT_EQ(títuloSobre(después), títuloAntes);
}

// A letter typed into an amount cell is refused with the box's message and the
// cell keeps its amount: "1o" never becomes 1 (nor "1o0000" 10000).
TEST_P(GridPrueba, LetraEnUnImporteSeRehúsaYLaCeldaConservaSuValor) {
    SALTAR_SIN_MOTOR(base_);
    Llenar();
    grid_.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&grid_));
    const Decimal antes = grid_.Registros()->ValorEn(0, grid_.Registros()->ÍndiceCampo("Precio")).Decimal();
    QTest::mouseClick(grid_.MS()->viewport(), Qt::LeftButton, {}, grid_.MS()->RectánguloCelda(0, 2).center());
    QWidget* foco = QApplication::focusWidget();
    ASSERT_NE(foco, nullptr);
    QTest::keyClick(foco, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(foco, QStringLiteral("1o"));
    ASSERT_EQ(diálogos_->mensajes.size(), 1u);
    EXPECT_TRUE(diálogos_->mensajes[0].texto.startsWith(QStringLiteral("El valor '1o' no es un número")));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    EXPECT_EQ(grid_.MS()->Fila(), 1);
    EXPECT_EQ(Uno("SELECT Precio FROM Lineas WHERE IdFactura = 7 ORDER BY Id").Decimal(), antes);
    EXPECT_EQ(grid_.Registros()->ValorEn(0, grid_.Registros()->ÍndiceCampo("Precio")).Decimal(), antes);
}

// A field is found by its name in any case (PostgreSQL reports names in lower
// case), never by a name that only starts or ends like another.
TEST_P(GridPrueba, UnCampoSeHallaPorSuNombreEnCualquierCaja) {
    SALTAR_SIN_MOTOR(base_);
    Llenar();
    const telarin::FilasEditables* r = grid_.Registros();
    ASSERT_NE(r, nullptr);
    const auto buscado = [r](const QString& nombre) {
        for (int i = 0; i < r->CantidadCampos(); ++i)
            if (r->NombreCampo(i).toCaseFolded() == nombre.toCaseFolded()) return i;
        return -1;
    };
    const char* casos[] = {"Precio", "precio", "PRECIO", "Id", "ID", "IdFactura", "idproducto",
                           "Nota", "Preci", "PrecioX", "IdF", "", "Notas"};
    for (const char* c : casos) {
        const QString nombre = QString::fromUtf8(c);
        SCOPED_TRACE(c);
        EXPECT_EQ(r->ÍndiceCampo(nombre), buscado(nombre));
    }
    EXPECT_GE(r->ÍndiceCampo(QStringLiteral("PRECIO")), 0);
    EXPECT_EQ(r->ÍndiceCampo(QStringLiteral("Preci")), -1);
    EXPECT_EQ(r->Campo(QStringLiteral("pReCiO")).Decimal(), r->ValorEn(0, buscado(QStringLiteral("Precio"))).Decimal());
}

INSTANCIAR_EN_AMBOS_MOTORES(Motores, GridPrueba);

}  // namespace

