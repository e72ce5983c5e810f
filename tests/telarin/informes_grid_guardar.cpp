// Grid reports on both engines: the designer over a browse grid of sales (by
// waiter and product), saving, renaming and cancelling in ImpresiónInformes,
// reopening a saved report, refused definitions, the report list, and the
// report written into a document and printed.
#include "nucleo_sesion_prueba.h"
#include "plataforma/dialogos.h"
#include "soporte/bases_prueba.h"
#include "telarin/grid/celdas_grid.h"
#include "telarin/grid/super_grid.h"
#include "telarin/informes/impresion_diseno.h"
#include "telarin/informes/informes_basicos.h"
#include "telarin/informes/menu_informes.h"
#include "telarin/titulos/titulos_columnas.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFontMetrics>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QTextDocument>
#include <QTextTable>
#include <gtest/gtest.h>

using plataforma::Decimal;
using plataforma::Valor;
using pruebas::MotorPrueba;
using namespace telarin;

namespace {

const QString kColumnas = QString::fromUtf8(
    "Mesero|Mesero|1700|0|0|1|0|0|1;Día|Día|1100|0|0|1|0|0|1;Producto|Producto|2100|0|0|1|0|0|1;"
    "Cantidad|Cant.|800|1|0|1|0|0|1;Total|Total|1500|1|3|1|0|0|1;");

QString Ruta(const char* nombre) { return QDir(QCoreApplication::applicationDirPath()).filePath(QString::fromUtf8(nombre)); }

class InformesGridBase : public ::testing::TestWithParam<MotorPrueba> {
protected:
    void SetUp() override {
        c_ = pruebas::BaseDemo(GetParam());
        if (!c_) return;
        comun::FijarConexiónCompartida(c_);
        plataforma::FijarSeparadorDecimal(u',');
        pruebas::SesiónLimpia::Marcas(u',');
        Sesión().IdUsuarioSesión = QStringLiteral("3");
        c_->Ejecutar(QString::fromUtf8("CREATE TABLE VentasMeseros (Id INTEGER PRIMARY KEY, Mesero VARCHAR(40), Día VARCHAR(10), "
                                       "Producto VARCHAR(60), Cantidad INTEGER, Total NUMERIC(19,4))"));
        struct Fila { const char* mesero; const char* día; const char* producto; int cantidad; const char* total; };
        const Fila filas[] = {{"Laura", "01/12", "Limonada", 2, "9000"},      {"Laura", "01/12", "Hamburguesa", 1, "24500.50"},
                              {"Pedro", "01/12", "Limonada", 3, "13500"},     {"Laura", "02/12", "Limonada", 1, "4500"},
                              {"Pedro", "02/12", "Cerveza", 6, "42000"},      {"pedro", "02/12", "Hamburguesa", 2, "49001"},
                              {"Marta", "02/12", "Cerveza", 2, "14000.25"},   {"Marta", "02/12", "Limonada", 1, "4500"}};
        int id = 0;
        for (const Fila& f : filas)
            c_->Ejecutar(QString::fromUtf8("INSERT INTO VentasMeseros VALUES (?, ?, ?, ?, ?, ?)"),
                         {++id, QString::fromUtf8(f.mesero), QString::fromUtf8(f.día), QString::fromUtf8(f.producto), f.cantidad,
                          *Decimal::Leer(QString::fromUtf8(f.total))});
        grid_ = std::make_unique<SuperGrid>();
        grid_->resize(620, 380);
        grid_->setPropiedadesColumnas(kColumnas + QStringLiteral("¦"));
        grid_->CargarRegistros(QStringLiteral("VentasMeseros|Id|7|SELECT * FROM VentasMeseros ORDER BY Id|VentasMeserosG1"));
    }
    void TearDown() override {
        if (InformesBásicos::Existe()) InformesBásicos::Instancia().hide();
    }

    int Filas() { return int(c_->Consultar(QString::fromUtf8("SELECT COUNT(*) FROM ImpresiónInformes")).Campo(0).Entero()); }
    QString Nombre(int id) {
        return c_->Consultar(QString::fromUtf8("SELECT NombreInforme FROM ImpresiónInformes WHERE Id = ?"), {id}).Campo(0).Texto();
    }
    // Gives a checked column of the designer a function (and a filter).
    static void Función(MenuInformes& m, int fila, int función, const QString& op = QStringLiteral("NA"), const QString& valor = {}) {
        m.LstCampos(0)->setCurrentRow(fila);
        emit m.CmbCampo(0)->activated(función);
        emit m.CmbCampo(1)->activated(m.CmbCampo(1)->findText(op));
        m.TxtFiltro()->setText(valor);
        emit m.TxtFiltro()->editingFinished();
    }
    std::vector<QString> Columna0() const {
        std::vector<QString> r;
        for (int i = 0; i < grid_->MS()->Filas(); ++i) r.push_back(grid_->MS()->Texto(i, 0));
        return r;
    }

    pruebas::SesiónLimpia sesión_;
    plataforma::DiálogosDePrueba diálogos_;
    std::shared_ptr<plataforma::Conexión> c_;
    std::unique_ptr<SuperGrid> grid_;
};

TEST_P(InformesGridBase, DiseñaMuestraGrabaYReabre) {
    SALTAR_SIN_MOTOR(c_);
    ASSERT_EQ(grid_->MS()->Filas(), 8);
    ASSERT_TRUE(grid_->ListaInformes().isEmpty());
    // No saved report: the designer opens for a new one at once.
    AbrirInformesGrid(*grid_, grid_->ListaInformes(), 0, 0);
    InformesBásicos& v = InformesBásicos::Instancia();
    ASSERT_TRUE(v.isVisible());
    MenuInformes& m = *v.Menu();
    ASSERT_EQ(m.LstCampos(0)->count(), 5);
    EXPECT_EQ(v.IdInforme(), -1);
    // Checked in the order Mesero, Producto, Total, Cantidad.
    for (int i : {0, 2, 4, 3}) m.LstCampos(0)->item(i)->setCheckState(Qt::Checked);
    Función(m, 0, 0);
    Función(m, 2, 0);
    Función(m, 4, 1);
    Función(m, 3, 1);
    QStringList campos;
    for (const QString& r : m.ConfiguraciónCampos().split(u';', Qt::SkipEmptyParts)) campos << r.section(u'|', 0, 0);
    EXPECT_EQ(campos, (QStringList{"Mesero", "Producto", "Total", "Cantidad"}));
    // Unchecking removes by field name and checking again appends.
    m.LstCampos(0)->item(3)->setCheckState(Qt::Unchecked);
    m.LstCampos(0)->item(3)->setCheckState(Qt::Checked);
    Función(m, 3, 1);

    m.ChkCampo()->setChecked(true);
    m.CmdOperación(1)->click();
    ASSERT_TRUE(grid_->InformeAbierto());
    ASSERT_EQ(grid_->Titulos().size(), 4u);
    EXPECT_EQ(grid_->Titulos()[2]->Caption(), QStringLiteral("Total"));
    // "pedro" and "Pedro" are one waiter; totals are exact.
    const std::vector<QString> col0 = Columna0();
    EXPECT_EQ(std::count(col0.begin(), col0.end(), QStringLiteral("Total Laura")), 1);
    EXPECT_EQ(std::count_if(col0.begin(), col0.end(), [](const QString& s) { return s.compare(QStringLiteral("Total pedro"), Qt::CaseInsensitive) == 0; }), 1);
    const int última = grid_->MS()->Filas() - 1;
    EXPECT_EQ(grid_->MS()->Texto(última, 0), QStringLiteral("Total General"));
    EXPECT_EQ(grid_->MS()->Texto(última, 2), QStringLiteral("161.001,75"));
    EXPECT_EQ(grid_->MS()->Texto(última, 3), QStringLiteral("18"));
    // Amounts in the workstation's notation, each one whole inside its column.
    EXPECT_EQ(grid_->MS()->Texto(0, 2), QStringLiteral("24.500,50"));
    for (int r = 0; r <= última; ++r) {
        const Celda celda = grid_->MS()->CeldaEn(r, 2);
        const QFontMetrics medidas(celda.fuente ? *celda.fuente : grid_->MS()->font());
        EXPECT_LE(medidas.horizontalAdvance(celda.texto) + 6, grid_->MS()->columnWidth(2)) << celda.texto.toStdString();
    }
    // Total rows are tinted apart from the detail rows.
    EXPECT_EQ(grid_->MS()->Texto(1, 1), QStringLiteral("Total Hamburguesa"));
    EXPECT_NE(grid_->MS()->CeldaEn(1, 0).fondo, grid_->MS()->CeldaEn(0, 0).fondo);

    // Designer beside the grid in report view.
    {
        QApplication::processEvents();
        const QImage izquierda = grid_->grab().toImage();
        const QImage derecha = v.grab().toImage();
        QImage lienzo(izquierda.width() + derecha.width() + 8, std::max(izquierda.height(), derecha.height()), QImage::Format_RGB32);
        lienzo.fill(Qt::white);
        QPainter p(&lienzo);
        p.drawImage(0, 0, izquierda);
        p.drawImage(izquierda.width() + 8, 0, derecha);
        p.end();
        if (GetParam() == MotorPrueba::SQLite) {
            EXPECT_TRUE(lienzo.save(Ruta("informes_grid_vista_agrupada.png")));
        }
        // The designer's title bar is painted in its theme colour, not left blank.
        const QImage panel = derecha;
        EXPECT_NE(panel.pixelColor(5, 5), QColor(Qt::white));
    }

    // Save: cancelled name saves nothing; then a name with a quote is stored as typed.
    diálogos_->entradas = {std::nullopt};
    m.CmdOperación(2)->click();
    EXPECT_EQ(Filas(), 0);
    diálogos_->entradas = {QString::fromUtf8("Ventas por mesero 'diario'")};
    m.CmdOperación(2)->click();
    ASSERT_EQ(Filas(), 1);
    const int id = v.IdInforme();
    ASSERT_GT(id, 0);
    EXPECT_EQ(Nombre(id), QString::fromUtf8("Ventas por mesero 'diario'"));
    // A second save updates the same row.
    Función(m, 3, 5);
    m.CmdOperación(2)->click();
    EXPECT_EQ(Filas(), 1);
    EXPECT_TRUE(c_->Consultar(QString::fromUtf8("SELECT ConfiguraciónCampos FROM ImpresiónInformes WHERE Id = ?"), {id})
                    .Campo(0).Texto().contains(QStringLiteral("Cantidad|Cant.|800|1|0|1|0|5|NA|;")));
    // Rename: cancel keeps the name, a new one reaches the row.
    diálogos_->entradas = {std::nullopt};
    m.CmdOperación(3)->click();
    EXPECT_EQ(Nombre(id), QString::fromUtf8("Ventas por mesero 'diario'"));
    diálogos_->entradas = {QStringLiteral("Ventas por mesero")};
    m.CmdOperación(3)->click();
    EXPECT_EQ(Nombre(id), QStringLiteral("Ventas por mesero"));
    EXPECT_EQ(c_->Consultar(QString::fromUtf8("SELECT IdFormulario, IndexGrid, IdUsuario FROM ImpresiónInformes WHERE Id = ?"), {id})
                  .Campo(2).Entero(), 3);

    // Closing restores the grid's own columns and rows.
    m.CmdOperación(0)->click();
    EXPECT_FALSE(v.isVisible());
    EXPECT_FALSE(grid_->InformeAbierto());
    EXPECT_EQ(grid_->Titulos().size(), 5u);
    EXPECT_EQ(grid_->MS()->Filas(), 8);
    EXPECT_EQ(grid_->IdInformeActual(), -1);

    // Reopening the saved report shows it in the grid before the window, with its columns checked.
    grid_->AbrirDiseñadorInforme(id);
    v.AbrirInforme(grid_->ActualizarInforme(), 900, 700, grid_->ColumnasInforme(), 7, 1, id);
    EXPECT_TRUE(grid_->InformeAbierto());
    EXPECT_EQ(grid_->Titulos().size(), 4u);
    EXPECT_EQ(grid_->MS()->Texto(grid_->MS()->Filas() - 1, 3), QStringLiteral("8"));  // the count of records
    std::vector<bool> marcadas;
    for (int i = 0; i < m.LstCampos(0)->count(); ++i) marcadas.push_back(m.LstCampos(0)->item(i)->checkState() == Qt::Checked);
    EXPECT_EQ(marcadas, (std::vector<bool>{true, false, true, true, true}));
    EXPECT_TRUE(diálogos_->mensajes.empty());

    // The report written into a document and printed on a recording printer.
    ImpresorasDePrueba impresoras;
    impresoras->guardarImágenes = GetParam() == MotorPrueba::SQLite;
    ImpresiónDiseño d;
    GridCeldas celdas(*grid_->MS());
    c_->Ejecutar(QString::fromUtf8("UPDATE ImpresiónInformes SET AltoFila = 360 WHERE Id = ?"), {id});
    d.ImprimirGrid(celdas, TítulosDeGrid(*grid_), 7, id, QStringLiteral("no se usa|Diciembre"), -1);
    QTextTable* tabla = d.Txt().Tabla(IdTablaInforme);
    ASSERT_NE(tabla, nullptr);
    EXPECT_EQ(tabla->rows(), grid_->MS()->Filas() + 1);
    EXPECT_EQ(tabla->columns(), 4);
    EXPECT_EQ(tabla->cellAt(0, 2).firstCursorPosition().block().text(), QStringLiteral("Total"));
    EXPECT_EQ(tabla->cellAt(tabla->rows() - 1, 0).firstCursorPosition().block().text(), QStringLiteral("Total General"));
    const QString texto = d.Txt().Cuerpo()->toPlainText();
    EXPECT_TRUE(texto.startsWith(QStringLiteral("VENTAS POR MESERO\n"))) << texto.left(80).toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("\nDICIEMBRE\n")));
    ASSERT_TRUE(d.ImprimirxDispositivo(QStringLiteral("1|Caja")));
    ASSERT_EQ(impresoras->trabajos.size(), 1u);
    EXPECT_TRUE(impresoras->trabajos[0].texto.contains(QStringLiteral("Total General")));
    if (impresoras->guardarImágenes) {
        ASSERT_FALSE(impresoras->trabajos[0].imágenes.empty());
        EXPECT_TRUE(impresoras->trabajos[0].imágenes[0].save(Ruta("informes_grid_pagina_impresa.png")));
    }
    m.CmdOperación(0)->click();
}

TEST_P(InformesGridBase, DefinicionesRechazadasYLista) {
    SALTAR_SIN_MOTOR(c_);
    InformesBásicos& v = InformesBásicos::Instancia();
    grid_->AbrirDiseñadorInforme(-1);
    v.AbrirInforme(grid_->ActualizarInforme(), 900, 700, grid_->ColumnasInforme(), 7, 1, -1);
    // A definition that names a field the grid lacks is neither shown nor saved.
    const QString mala = QString::fromUtf8("Mesero|Mesero|1700|0|0|1|0|0|NA|;Total'); DROP TABLE VentasMeseros; --|x|1|0|0|1|0|1|NA|;");
    grid_->ActualizarInforme()->ActualizarInforme(mala, 1, 0);
    EXPECT_EQ(grid_->Titulos().size(), 5u);
    EXPECT_EQ(grid_->MS()->Filas(), 8);
    ASSERT_EQ(diálogos_->mensajes.size(), 1u);
    diálogos_->entradas = {QStringLiteral("Malo")};
    EXPECT_FALSE(v.Grabar(mala));
    EXPECT_FALSE(v.Grabar(QStringLiteral("Mesero|Mesero|1700;")));  // incomplete record
    EXPECT_FALSE(v.Grabar(QString()));                              // no columns
    EXPECT_EQ(Filas(), 0);
    EXPECT_EQ(c_->Consultar(QStringLiteral("SELECT COUNT(*) FROM VentasMeseros")).Campo(0).Entero(), 8);
    // A filter value with the definition's separators is refused in the panel.
    MenuInformes& m = *v.Menu();
    m.LstCampos(0)->item(0)->setCheckState(Qt::Checked);
    Función(m, 0, 0, QStringLiteral("="), QStringLiteral("Laura|x"));
    EXPECT_EQ(m.ConfiguraciónCampos(), QString::fromUtf8("Mesero|Mesero|1700|0|0|1|0|0|=|;"));
    // Saving a report that was never saved, then renaming it, reaches its row.
    diálogos_->entradas = {QStringLiteral("Meseros"), QStringLiteral("Meseros del mes")};
    EXPECT_TRUE(v.Grabar(m.ConfiguraciónCampos()));
    EXPECT_TRUE(v.CambiarNombre());
    EXPECT_EQ(Nombre(v.IdInforme()), QStringLiteral("Meseros del mes"));
    m.CmdOperación(0)->click();

    // The list of saved reports: "Nuevo Informe" first, answers as text.
    SubInformesLista lista(QString::fromUtf8("Ventas|4;Cajas|9¦"));
    EXPECT_EQ(lista.Enlaces(), (QStringList{"Nuevo Informe", "Ventas", "Cajas"}));
    lista.Elegir(2);
    EXPECT_EQ(lista.Respuesta(), QStringLiteral("9"));
    SubInformesLista otra(QString::fromUtf8("Ventas|4;Cajas|9¦"));
    otra.Elegir(0);
    EXPECT_EQ(otra.Respuesta(), QStringLiteral("-1"));
    EXPECT_EQ(SubInformesLista(QStringLiteral("A|1¦")).Respuesta(), QStringLiteral("0"));

    // A grid closed while its designer is open: the designer goes and its
    // buttons reach nothing.
    grid_->AbrirDiseñadorInforme(-1);
    v.AbrirInforme(grid_->ActualizarInforme(), 900, 700, grid_->ColumnasInforme(), 7, 1, -1);
    ASSERT_TRUE(v.isVisible());
    grid_.reset();
    EXPECT_FALSE(v.isVisible());
    m.CmdOperación(1)->click();
    m.CmdOperación(0)->click();
}

INSTANCIAR_EN_AMBOS_MOTORES(Motores, InformesGridBase);

}  // namespace
