// Grid reports without a database: the report definition, the grouped fill
// over a small set of rows, and the accounting fills.
#include "nucleo_sesion_prueba.h"
#include "telarin/formato/formatear.h"
#include "telarin/informes/actualizar_informes.h"
#include "telarin/informes/actualizar_informes_contable.h"
#include "telarin/informes/configuracion_campos.h"
#include "telarin/informes/grid_informe.h"
#include "telarin/informes/menu_informes.h"
#include "plataforma/dialogos.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QListWidget>

#include <gtest/gtest.h>

using plataforma::Registros;
using plataforma::Valor;
using namespace telarin;

namespace {

// A report column: field, function, operator and value.
QString Col(const char* campo, int función, const char* op = "NA", const char* valor = "", int formato = 0) {
    return QStringLiteral("%1|%1|1200|0|%2|1|0|%3|%4|%5;").arg(QString::fromUtf8(campo)).arg(formato).arg(función)
        .arg(QString::fromUtf8(op), QString::fromUtf8(valor));
}

Registros Filas(const std::vector<std::vector<Valor>>& filas, QStringList nombres = {"A", "B", "V"}) {
    std::vector<plataforma::Valores> v;
    for (const auto& f : filas) v.push_back(plataforma::Valores(f.begin(), f.end()));
    return Registros(nombres, v);
}

// The records of the example, given unsorted.
Registros Ejemplo() { return Filas({{"y", "p", 1}, {"x", "q", 7}, {"x", "p", 5}, {"x", "p", 10}}); }

std::vector<QString> Contenido(const GridMemoria& g) {
    std::vector<QString> r;
    for (int i = 0; i < g.Filas(); ++i) r.push_back(g.Fila(i));
    return r;
}

class InformesGrid : public ::testing::Test {
protected:
    void SetUp() override {
        plataforma::FijarSeparadorDecimal(u'.');
        pruebas::SesiónLimpia::Marcas(u'.');
    }
    pruebas::SesiónLimpia sesión_;
};

TEST_F(InformesGrid, DefiniciónSeLeeYSeEscribe) {
    struct Caso {
        const char* texto;
        int columnas;
        bool correcta;
    };
    const Caso casos[] = {
        {"A|a|100|0|0|1|0|0|NA|;B|b|100|1|3|1|0|1|>|10|extra;", 2, true},
        {"A|a|100|0|0|1|0|0|NA|;resto sin punto y coma", 1, true},
        {"", 0, true},
        {"A|a|100|0|0|1|0|0|NA;", 0, false},          // no filter value field
        {"A|a|100|0|0|1|0|9|NA|;", 0, false},         // function 9 does not exist
        {"A|a|100|0|0|1|0|Suma|NA|;", 0, false},      // a function by name
        {"A|a|100|0|0|1|0|1|LIKE|x;", 0, false},      // unknown operator
        {"A|a|ancho|0|0|1|0|1|NA|;", 0, false},       // width is no number
        {"|a|100|0|0|1|0|1|NA|;", 0, false},          // no field name
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        const LecturaConfiguración l = LeerConfiguraciónCampos(QString::fromUtf8(c.texto));
        EXPECT_EQ(l.Correcta(), c.correcta) << l.error.toStdString();
        if (!c.correcta) {
            EXPECT_FALSE(l.error.isEmpty());
            continue;
        }
        ASSERT_EQ(int(l.campos.size()), c.columnas);
        // Written back, a definition that was read whole gives the same records.
        const QString escrita = EscribirConfiguraciónCampos(l.campos);
        EXPECT_TRUE(QString::fromUtf8(c.texto).startsWith(escrita));
    }
    const auto l = LeerConfiguraciónCampos(QStringLiteral("A|a|100|2|8|1|0|2|<=|3,5;"));
    ASSERT_EQ(l.campos.size(), 1u);
    EXPECT_EQ(l.campos[0].Función(), FunciónInforme::Promedio);
    EXPECT_EQ(l.campos[0].Alineación(), 2);
    EXPECT_EQ(l.campos[0].Formato(), 8);
    EXPECT_EQ(l.campos[0].Operador(), QStringLiteral("<="));
    EXPECT_EQ(l.campos[0].ValorFiltro(), QStringLiteral("3,5"));

    // A grid column becomes a report column with no filter, in place of its
    // search-characters number; and back, the grid reads the operator as 1.
    EXPECT_EQ(RegistroColumnaInforme(QStringLiteral("A|a|100|0|3|1|0|0|4")), QStringLiteral("A|a|100|0|3|1|0|0|NA|"));
    EXPECT_EQ(RegistroColumnaInforme(QStringLiteral("A|a|100|0|3|1|0")), QStringLiteral("A|a|100|0|3|1|0|0|NA|"));
    EXPECT_EQ(RegistroColumnaInforme(QStringLiteral("A|a")), QStringLiteral("A|a|-1|-1|-1|-1|-1|0|NA|"));
    EXPECT_EQ(ColumnasGridDesdeInforme(QStringLiteral("A|a|100|0|3|1|0|1|>=|5;B|b|1|0|0|0|0|0|7|;")),
              QStringLiteral("A|a|100|0|3|1|0|1|1|5;B|b|1|0|0|0|0|0|7|;"));
    EXPECT_EQ(CampoDesconocido(LeerConfiguraciónCampos(Col("a", 0) + Col("Zeta", 1)).campos, {"A", "B"}), QStringLiteral("Zeta"));
}

TEST_F(InformesGrid, AgrupadoConSubtotales) {
    struct Caso {
        const char* nombre;
        QString definición;
        int sw;
        std::vector<QString> filas;
    };
    const QString ab = Col("A", 0) + Col("B", 0);
    const Caso casos[] = {
        {"dos niveles sin total externo", ab + Col("V", 1), 0,
         {"x|p|5", "x|p|10", "Total x||15", "||", "x|q|7", "Total x||7", "||", "y|p|1", "Total y||1", "||", "Total General||23"}},
        {"con total externo", ab + Col("V", 1), 1,
         {"x|p|5", "x|p|10", "|Total p|15", "x|q|7", "|Total q|7", "Total x||22", "||", "y|p|1", "|Total p|1", "Total y||1", "||",
          "Total General||23"}},
        {"filtro mayor que 10 deja un grupo", ab + Col("V", 1, ">", "10"), 0,
         {"x|p|5", "x|p|10", "Total x||15", "||", "Total General||15"}},
        {"grupo descartado entre dos mostrados", ab + Col("V", 1, "<>", "7"), 0,
         {"x|p|5", "x|p|10", "Total x||15", "||", "y|p|1", "Total y||1", "||", "Total General||16"}},
        {"externo sin grupos mostrados no tiene total", ab + Col("V", 1, ">=", "7"), 1,
         {"x|p|5", "x|p|10", "|Total p|15", "x|q|7", "|Total q|7", "Total x||22", "||", "Total General||22"}},
        {"promedio es la suma entre la cuenta", ab + Col("V", 2), 0,
         {"x|p|5", "x|p|10", "Total x||7.5", "||", "x|q|7", "Total x||7", "||", "y|p|1", "Total y||1", "||", "Total General||5.75"}},
        {"contar con mayor que 1", Col("A", 0) + Col("B", 6) + Col("V", 5, ">", "1"), 0,
         {"x|p|5", "x|p|10", "x|q|7", "Total x||3", "||", "Total General||3"}},
        {"mayor y menor", Col("A", 0) + Col("V", 3) + Col("V", 4), 0,
         {"x|5|5", "x|7|7", "x|10|10", "Total x|10|5", "||", "y|1|1", "Total y|1|1", "||", "Total General|10|1"}},
        {"condición que no se puede probar no descarta", ab + Col("V", 1, ">", "diez"), 0,
         {"x|p|5", "x|p|10", "Total x||15", "||", "x|q|7", "Total x||7", "||", "y|p|1", "Total y||1", "||", "Total General||23"}},
        {"igual compara el grupo", ab + Col("V", 1, "=", " 7 "), 0, {"x|q|7", "Total x||7", "||", "Total General||7"}},
        {"todos descartados: total general en ceros", ab + Col("V", 1, ">", "100"), 0, {"Total General||0"}},
        {"primera columna sin agrupar no lleva etiqueta", Col("V", 1) + Col("A", 0), 0,
         {"1|y", "1|", "|", "5|x", "7|x", "10|x", "22|", "|", "23|"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        GridMemoria g;
        const ResultadoInforme r = ActualizarInformes::LlenarInforme(g, Ejemplo(), c.definición, c.sw);
        ASSERT_TRUE(r.correcto) << r.error.toStdString();
        EXPECT_EQ(Contenido(g), c.filas);
        // Over shared records the detail rows refer to them, and read the same
        // after the caller let go of the records.
        GridMemoria compartida;
        {
            const auto registros = std::make_shared<const Registros>(Ejemplo());
            ASSERT_TRUE(ActualizarInformes::LlenarInforme(compartida, registros, c.definición, c.sw).correcto);
        }
        EXPECT_EQ(Contenido(compartida), c.filas);
    }
}

TEST_F(InformesGrid, FilasDeValoresSeFormateanAlLeer) {
    GridMemoria g;
    g.FijarColumnas(3);
    g.FijarFilas(3);
    const Valor dinero(plataforma::Decimal::Leer("1234.5").value());
    g.FijarValores(0, {Valor("x"), dinero, Valor(QDate(2024, 2, 29))}, {0, 3, 26});
    const auto registros = std::make_shared<const Registros>(Filas({{"y", Valor::Nulo(), dinero}}));
    g.FijarRegistro(1, registros, 0, {0, 1, 2}, {0, 0, 8});
    EXPECT_EQ(g.Fila(0), QStringLiteral("x|") + FormatearTexto(dinero, 3) + u'|' + FormatearTexto(Valor(QDate(2024, 2, 29)), 26));
    EXPECT_EQ(g.Fila(1), QStringLiteral("y||") + FormatearTexto(dinero, 8));  // NULL as an empty text
    // A cell written over a row of values keeps its other cells.
    g.FijarTexto(0, 0, QStringLiteral("Total x"));
    EXPECT_EQ(g.Fila(0), QStringLiteral("Total x|") + FormatearTexto(dinero, 3) + u'|' + FormatearTexto(Valor(QDate(2024, 2, 29)), 26));
    // A narrower grid keeps the first cells of every row, and rows that go come back empty.
    g.FijarColumnas(2);
    EXPECT_EQ(g.Fila(1), QStringLiteral("y|"));
    g.FijarFilas(1);
    g.FijarFilas(2);
    EXPECT_EQ(g.Fila(1), QStringLiteral("|"));
    EXPECT_EQ(g.Texto(0, 0), QStringLiteral("Total x"));
}

TEST_F(InformesGrid, CasosLímiteDelLlenado) {
    const QString def = Col("A", 0) + Col("B", 0) + Col("V", 1, "NA", "", 8);
    // No records: nothing is written.
    GridMemoria g;
    g.FijarColumnas(1);
    g.FijarFilas(2);
    g.FijarTexto(0, 0, QStringLiteral("antes"));
    EXPECT_TRUE(ActualizarInformes::LlenarInforme(g, Filas({}), def, 0).correcto);
    EXPECT_EQ(g.Filas(), 2);
    EXPECT_EQ(g.Texto(0, 0), QStringLiteral("antes"));
    // One record: its row, its total, a separator and the grand total; money is exact.
    EXPECT_TRUE(ActualizarInformes::LlenarInforme(g, Filas({{"x", "p", plataforma::Decimal::Leer("0.1").value()}}), def, 0).correcto);
    ASSERT_EQ(g.Filas(), 4);
    EXPECT_EQ(g.Texto(1, 0), QStringLiteral("Total x"));
    EXPECT_EQ(g.Texto(3, 0), QStringLiteral("Total General"));
    // Exact sums: 0.1 added ten times is 1.
    std::vector<std::vector<Valor>> diez(10, {Valor("x"), Valor("p"), Valor(plataforma::Decimal::Leer("0.1").value())});
    GridMemoria s;
    ASSERT_TRUE(ActualizarInformes::LlenarInforme(s, Filas(diez), Col("A", 0) + Col("V", 1, "=", "1"), 0, nullptr).correcto);
    EXPECT_EQ(s.Texto(s.Filas() - 1, 1), QStringLiteral("1"));
    // Case does not split a group.
    GridMemoria m;
    ASSERT_TRUE(ActualizarInformes::LlenarInforme(m, Filas({{"abc", "p", 1}, {"ABC", "p", 2}, {"Abd", "p", 4}}), Col("A", 0) + Col("V", 1), 0)
                    .correcto);
    EXPECT_EQ(m.Texto(2, 1), QStringLiteral("3"));
    EXPECT_EQ(m.Texto(m.Filas() - 1, 1), QStringLiteral("7"));
    // Only the rows given (a filter of the grid).
    GridMemoria f;
    const std::vector<int> visibles{1, 2};
    ASSERT_TRUE(ActualizarInformes::LlenarInforme(f, Ejemplo(), Col("A", 0) + Col("V", 1), 0, &visibles).correcto);
    EXPECT_EQ(f.Texto(f.Filas() - 1, 1), QStringLiteral("12"));
    // Right alignment reaches the columns.
    EXPECT_EQ(g.Alineación(2), 0);
    GridMemoria a;
    ASSERT_TRUE(ActualizarInformes::LlenarInforme(a, Ejemplo(), QStringLiteral("V|V|900|1|0|1|0|1|NA|;"), 0).correcto);
    EXPECT_EQ(a.Alineación(0), 1);
    // Refused before anything is written: an unknown field, a broken definition.
    for (const QString& mala : {Col("A", 0) + Col("Precio; DROP TABLE x", 1), QStringLiteral("A|a|100;"), QString()}) {
        GridMemoria n;
        n.FijarColumnas(1);
        n.FijarFilas(1);
        const ResultadoInforme r = ActualizarInformes::LlenarInforme(n, Ejemplo(), mala, 0);
        EXPECT_FALSE(r.correcto) << mala.toStdString();
        EXPECT_FALSE(r.error.isEmpty());
        EXPECT_EQ(n.Filas(), 1);
    }
}

// Accounting records: account code and name, a third party, level, title flag and amounts.
Registros Contables(const std::vector<std::vector<Valor>>& filas) {
    return Filas(filas, {"CódigoCuenta", "NombreCuenta", "Nombre_Tercero", "Nivel", "Título", "Débito", "Crédito"});
}

TEST_F(InformesGrid, VistasContables) {
    const QString cols = QStringLiteral("CódigoCuenta|c|1|0|0;NombreCuenta|n|1|0|0;Nivel|v|1|0|0;Título|t|1|0|0;Débito|d|1|0|3;Crédito|c|1|0|3;");
    using plataforma::Decimal;
    auto d = [](const char* t) { return Valor(Decimal::Leer(QString::fromUtf8(t)).value()); };
    // Level 4 with accounts at levels 1, 2, 4 and 6: empty rows after 1 and 2 only.
    const Registros niveles = Contables({{"1", "Activo", "", 1, 0, d("0"), d("0")},
                                         {"11", "Caja", "", 2, 0, d("0"), d("0")},
                                         {"1105", "Caja general", "", 4, 0, d("0"), d("0")},
                                         {"110505", "Caja menor", "", 6, 0, d("0"), d("0")},
                                         {"2", "Pasivo", "", 1, 1, d("0"), d("0")}});
    GridMemoria g;
    ASSERT_TRUE(ActualizarInformesContable::LlenarInforme(g, niveles, cols, 4).correcto);
    std::vector<QString> primera;
    for (int i = 0; i < g.Filas(); ++i) primera.push_back(g.Texto(i, 0));
    EXPECT_EQ(primera, (std::vector<QString>{"1", "", "11", "", "1105", "110505", "2"}));
    // Level 1: no empty rows.
    ASSERT_TRUE(ActualizarInformesContable::LlenarInforme(g, niveles, cols, 1).correcto);
    EXPECT_EQ(g.Filas(), 5);
    // An account ledger: heading, empty row, movements, empty row, totals (credit in 4, debit in 5).
    const Registros libro = Contables({{"1105", "Caja general", "Ana", 4, 0, d("100.25"), d("0")},
                                       {"1105", "Caja general", "Ana", 4, 0, d("0.75"), d("40")}});
    ASSERT_TRUE(Actualizar_Aux_Cuenta::LlenarInforme(g, libro, cols, 0).correcto);
    ASSERT_EQ(g.Filas(), 6);
    EXPECT_EQ(g.Texto(0, 0), QStringLiteral("1105 Caja general"));
    EXPECT_EQ(g.Fila(1), QStringLiteral("|||||"));
    EXPECT_EQ(g.Texto(2, 4), QStringLiteral("100.25"));
    EXPECT_EQ(g.Fila(4), QStringLiteral("|||||"));
    EXPECT_EQ(g.Texto(5, 0), QStringLiteral("Total Cuenta 1105"));
    EXPECT_EQ(g.Texto(5, 4), QStringLiteral("40.00"));
    EXPECT_EQ(g.Texto(5, 5), QStringLiteral("101.00"));
    ASSERT_TRUE(Actualizar_Aux_Tercero::LlenarInforme(g, libro, cols, 0).correcto);
    EXPECT_EQ(g.Texto(0, 0), QStringLiteral("Ana"));
    EXPECT_EQ(g.Texto(5, 0), QStringLiteral("Total para Ana"));
    // Empty set: no rows. A missing field: refused, nothing written.
    ASSERT_TRUE(Actualizar_Aux_Cuenta::LlenarInforme(g, Contables({}), cols, 0).correcto);
    EXPECT_EQ(g.Filas(), 0);
    const Registros sinDébito = Filas({{"1", "x", 1}}, {"CódigoCuenta", "NombreCuenta", "Crédito"});
    EXPECT_FALSE(Actualizar_Aux_Cuenta::LlenarInforme(g, sinDébito, QStringLiteral("CódigoCuenta|c|1|0|0;"), 0).correcto);
    EXPECT_FALSE(ActualizarInformesContable::LlenarInforme(g, niveles, QStringLiteral("Saldo|s|1|0|0;"), 0).correcto);
}

}  // namespace

namespace {

// The panel on its own: a column's properties from the grid, the highlighted
// column, and the cross-tab mode with its choices.
TEST_F(InformesGrid, PanelPropiedadesYTablaCruzada) {
    plataforma::DiálogosDePrueba diálogos;
    MenuInformes m;
    const QString columnas = QStringLiteral("Mesero|Mesero|1700|0|0|1|0|0|1;Total|Total|1500|1|3|1|0|0|1;");
    int eventos = 0;
    m.Operación.Conectar([&](int, const QString&, int) { ++eventos; });
    m.CargarMenú(columnas, -1);
    EXPECT_EQ(eventos, 0);  // a new report raises nothing
    m.LstCampos(0)->item(1)->setCheckState(Qt::Checked);
    // A caption changed on the grid reaches the list and the definition.
    m.CambiarPropiedad(QStringLiteral("total"), 1, QStringLiteral("Venta|neta"));
    EXPECT_EQ(m.LstCampos(0)->item(1)->text(), QStringLiteral("Ventaneta"));
    EXPECT_EQ(m.ConfiguraciónCampos(), QStringLiteral("Total|Ventaneta|1500|1|3|1|0|0|NA|;"));
    m.SeleccionarCampo(QStringLiteral("Nadie"));
    EXPECT_TRUE(m.LstCampos(0)->selectedItems().isEmpty());
    m.SeleccionarCampo(QStringLiteral("MESERO"));
    EXPECT_EQ(m.LstCampos(0)->currentRow(), 0);
    EXPECT_EQ(m.CmbCampo(0)->currentText(), QStringLiteral("Agrupar"));

    MenuInformes x;
    x.setTipoInforme(1);
    x.CargarMenú(columnas, -1);
    std::vector<std::pair<QString, int>> elegidos;
    x.CambiarInforme.Conectar([&](const QString& v, int i) { elegidos.emplace_back(v, i); });
    emit x.CmbCampo(0)->activated(1);
    emit x.CmbCampo(1)->activated(4);
    emit x.CmbCampo(3)->activated(0);
    ASSERT_EQ(elegidos.size(), 3u);
    EXPECT_EQ(elegidos[0].first, QStringLiteral("Total|Total|1500|1|3|1|0|0|NA|"));
    EXPECT_EQ(elegidos[1].first, QStringLiteral("4"));
    EXPECT_EQ(elegidos[2].first, QString());
    EXPECT_EQ(x.LstCampos(1)->count(), 2);
    x.resize(246, 520);
    const QImage imagen = x.grab().toImage();
    EXPECT_TRUE(imagen.save(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("informes_grid_panel_cruzado.png"))));
    m.resize(246, 422);
    EXPECT_TRUE(m.grab().toImage().save(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("informes_grid_panel.png"))));
}

}  // namespace
