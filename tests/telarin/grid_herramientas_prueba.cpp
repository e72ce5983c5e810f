// The browse grid's small routines: range summaries, copying cells, row colour
// rules, totals captions and how an export writes each kind of cell.
#include "nucleo_sesion_prueba.h"
#include "telarin/barras/barrt.h"
#include "telarin/botones/boton2014.h"
#include "telarin/grid/celdas_grid.h"
#include "telarin/grid/exportar_datos.h"
#include "telarin/grid/grid_formatos.h"
#include "telarin/grid/grid_funciones.h"
#include "telarin/grid/herramientas_grid.h"
#include "telarin/grid/llenar_registros_datos.h"
#include "telarin/progreso/progressbar.h"

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <gtest/gtest.h>

using telarin::CeldasGrid;

namespace {

// Each test hands texts to the grid's free functions and compares what comes back. The decimal
// mark is fixed as a comma before each test, for the platform and for the session's marks alike,
// so "1.000" reads as a thousand and "1,25" as one and a quarter whatever the machine's own
// settings are.
class HerramientasGridPrueba : public testing::Test {
protected:
    void SetUp() override {
        plataforma::FijarSeparadorDecimal(u',');
        pruebas::SesiónLimpia::Marcas(u',');
    }
    // A grid of one column holding the texts.
    static void Llenar(CeldasGrid& ms, const QStringList& textos, int columnas = 1) {
        // Texts are laid out row by row: item i goes to row i / columnas and column i % columnas,
        // so with two columns item 3 lands in row 1, column 1. The row count is a whole division,
        // so the list's length must be a multiple of columnas.
        ms.FijarColumnas(columnas);
        ms.FijarFilas(int(textos.size()) / columnas);
        for (int i = 0; i < textos.size(); ++i) ms.FijarTexto(i / columnas, i % columnas, textos[i]);
    }
    pruebas::SesiónLimpia sesión_;
};

// A summary is average\count\sum. The count takes in cells that hold text, while the average
// divides by the cells that read as numbers: "$ 1.000", "2.000" and "abc" give a sum of 3000 and a
// count of 3, but an average of 3000 / 2 = 1500. Empty cells count nowhere.
TEST_F(HerramientasGridPrueba, ResumenDeRangos) {
    struct Caso {
        QStringList celdas;
        const char* resumen;
    };
    // Percent cells are summed as fractions, so 15% and 25% make 0,4 with an average of 0,2. "12
    // kg" is counted but adds nothing, which leaves 3 as both sum and average.
    const Caso casos[] = {
        {{QStringLiteral("$ 1.000"), QStringLiteral("2.000"), QStringLiteral("abc")}, "1500\\3\\3000"},
        {{QStringLiteral("15%"), QStringLiteral("25%")}, "0,2\\2\\0,4"},
        {{QString(), QString()}, "0\\0\\0"},
        {{QStringLiteral("1,25"), QStringLiteral("-0,25"), QString()}, "0,5\\2\\1"},
        {{QStringLiteral("abc%")}, "0\\0\\0"},  // a "%" cell without a number spoils the summary
        {{QStringLiteral("12 kg"), QStringLiteral("3")}, "3\\2\\3"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.celdas.join(u' ').toStdString());
        CeldasGrid ms;
        Llenar(ms, c.celdas);
        // The end row and column are variables because the function takes them by reference and
        // may write them back, as the swapped bounds further down show.
        int filaFin = int(c.celdas.size()) - 1, colFin = 0;
        EXPECT_EQ(telarin::TotalizarRangoCeldas(0, filaFin, 0, colFin, ms), QString::fromUtf8(c.resumen));
    }
    // Bottom-up bounds are put in order and the larger row comes back.
    CeldasGrid ms;
    Llenar(ms, {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")});
    int filaFin = 0, colFin = 0;
    // Start row 3 and end row 0 cover the same four cells as 0 to 3: the sum is 10 and the average
    // 10 / 4 = 2,5.
    EXPECT_EQ(telarin::TotalizarRangoCeldas(3, filaFin, 0, colFin, ms), QStringLiteral("2,5\\4\\10"));
    EXPECT_EQ(filaFin, 3);
}

TEST_F(HerramientasGridPrueba, CopiaDeCeldas) {
    CeldasGrid ms;
    // Two rows of two cells. The last one, "1.5", has its dot where no grouping mark belongs, to
    // show that the copy of values drops the mark wherever it stands.
    Llenar(ms, {QStringLiteral("$ 1.234,50"), QStringLiteral("Ana"), QStringLiteral("2.000"), QStringLiteral("1.5")}, 2);
    ms.SeleccionarFilas(false);
    // selectAll() has to hold several cells at once, which needs a selection mode that allows it.
    ms.setSelectionMode(QAbstractItemView::ExtendedSelection);
    ms.selectAll();
    // Cells are parted by a tab and each row ends in a bare "\r", the last row included.
    EXPECT_EQ(telarin::TextoSelecciónGrid(ms, true), QStringLiteral("$ 1.234,50\tAna\r2.000\t1.5\r"));
    // Values: "$" and the grouping mark go, the decimal mark stays.
    EXPECT_EQ(telarin::TextoSelecciónGrid(ms, false), QStringLiteral(" 1234,50\tAna\r2000\t15\r"));
    // The clipboard receives the same text that TextoSelecciónGrid builds for values, with the
    // blank that followed the "$" still in front.
    telarin::CopiarSelecciónGrid(ms, false);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral(" 1234,50\tAna\r2000\t15\r"));
}

// A rule reads colour|operator|value; and "Entre" takes two bounds, both inclusive. When no rule
// gives a colour, parity 1 yields 0 and parity 0 yields the alternate colour. The comparison
// depends on the operands: "5,0" is not "Igual a" 5, since that operator compares texts, yet it is
// "Mayor o igual que" 5, since both sides read as numbers.
TEST_F(HerramientasGridPrueba, ReglasDeColor) {
    struct Caso {
        const char* reglas;
        const char* valor;
        int paridad, swReglas, swHistorial;
        qint64 color;
    };
    // This value differs from 0 and from the colours in the rules, so a result shows which path
    // was taken.
    const qint64 alterno = 0xEEEEEE;
    const Caso casos[] = {
        {"255|Mayor que|100;", "150", 1, 1, 0, 255},
        {"255|Mayor que|100;", "100", 0, 1, 0, alterno},
        {"255|Mayor que|100;", "100", 1, 1, 0, 0},
        {"255|Mayor que|100;65280|Mayor que|10;", "150", 1, 1, 0, 255},     // the first rule wins
        {"0|Mayor que|100;65280|Mayor que|10;", "150", 1, 1, 0, 65280},     // colour 0 counts as not holding
        {"255|Igual a|5;", "5,0", 1, 1, 0, 0},                              // text comparison
        {"255|Mayor o igual que|5;", "5,0", 1, 1, 0, 255},                  // both numbers
        {"255|Mayor que|ABC;", "XYZ", 1, 1, 0, 0},                          // two words: both 0
        {"255|Menor o igual que|ABC;", "XYZ", 1, 1, 0, 255},
        {"255|Diferente de|ABC;", "XYZ", 1, 1, 0, 0},
        {"255|Mayor que|100;", "ABC", 1, 1, 0, 255},                        // word against number: as texts
        {"255|Entre|10|20;", "15", 1, 1, 0, 255},
        {"255|Entre|10|20;", "20", 1, 1, 0, 255},
        {"255|Entre|10|20;", "9", 1, 1, 0, 0},
        {"255|Entre|10|20;", "abc", 1, 1, 0, 0},
        {"255|Entre|10|veinte;", "15", 1, 1, 0, 0},                         // a bound that is no number
        {"255|Mayor que|1.000;", "1.234,5", 1, 1, 0, 255},                  // the workstation's marks
        {"255|Menor que|1.000;", "999,99", 1, 1, 0, 255},
        {"255|igual a|A;", "A", 1, 1, 0, 0},                                // unknown operator skipped
        {"255|Igual a|A", "A", 1, 1, 0, 0},                                 // no ";": no rule
        {"", "A", 0, 0, 0, alterno},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.reglas) + " / " + c.valor);
        EXPECT_EQ(telarin::ColorCondicional(QString::fromUtf8(c.reglas), alterno, QString::fromUtf8(c.valor), c.paridad, c.swReglas,
                                            c.swHistorial, QStringLiteral("G")),
                  c.color);
    }
    // The colour history: keys without regard to case; the rules win over it.
    plataforma::GuardarAjuste(QStringLiteral("G") + telarin::AplicaciónControles(), QStringLiteral("Configuraciones"),
                              QStringLiteral("HistorialFormato"), QStringLiteral("A1|65280;B2|255;"));
    // "a1" finds the stored key "A1" and returns its colour, 65280.
    EXPECT_EQ(telarin::ColorCondicional(QString(), alterno, QStringLiteral("a1"), 1, 0, 1, QStringLiteral("G")), 65280);
    // A value the history lacks falls back to the parity choice, here the alternate colour.
    EXPECT_EQ(telarin::ColorCondicional(QString(), alterno, QStringLiteral("zz"), 0, 0, 1, QStringLiteral("G")), alterno);
    // With rules switched on, the history is not consulted even when no rule holds: "a1" is not
    // "zz", so the answer is 0 and not the 65280 stored for it.
    EXPECT_EQ(telarin::ColorCondicional(QStringLiteral("7|Igual a|zz;"), alterno, QStringLiteral("a1"), 1, 1, 1, QStringLiteral("G")), 0);
}

// The caption takes the sum, the third part of the summary: "2\3\6" under format 3 gives "6,00".
// With format 0 no sum is shown; the last argument 0 gives the "TOTALES" caption and 2 an empty
// text.
TEST_F(HerramientasGridPrueba, TituloDeTotales) {
    EXPECT_EQ(telarin::FormatoTotalColumna(QStringLiteral("2\\3\\6"), 3, 1), QStringLiteral("6,00"));
    EXPECT_EQ(telarin::FormatoTotalColumna(QStringLiteral("2\\3\\6"), 0, 0), QStringLiteral("    TOTALES"));
    EXPECT_EQ(telarin::FormatoTotalColumna(QStringLiteral("2\\3\\6"), 0, 2), QString());
    EXPECT_NE(telarin::FormatoTotalColumna(QStringLiteral("0,25\\3\\6"), 13, 1), QString());
}

// The class of the column decides how a shown text is exported. A percent keeps its face value
// here, 15 for "15%", whereas the range summary takes it as 0,15. "=1+1" is no number even in a
// number column and goes out as text, and a date is padded to two-digit day and month.
TEST_F(HerramientasGridPrueba, CeldasSegunSuClase) {
    using telarin::ClaseExportación;
    struct Caso {
        const char* mostrado;
        ClaseExportación clase;
        const char* número;  // nullptr: written as text
        const char* texto;
    };
    const Caso casos[] = {
        {"$ 1.234,50", ClaseExportación::Número, "1234.5", "$ 1.234,50"},
        {"15%", ClaseExportación::Número, "15", "15%"},
        {"-3", ClaseExportación::Número, "-3", "-3"},
        {"=1+1", ClaseExportación::Número, nullptr, "=1+1"},
        {"007", ClaseExportación::Texto, nullptr, "007"},
        {"5/3/2024", ClaseExportación::Fecha, nullptr, "05/03/2024"},
        {"no es fecha", ClaseExportación::Fecha, nullptr, "no es fecha"},
        {"10:30", ClaseExportación::Hora, nullptr, "10:30"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.mostrado);
        const auto celda = telarin::CeldaPorClase(QString::fromUtf8(c.mostrado), c.clase);
        EXPECT_EQ(celda.texto, QString::fromUtf8(c.texto));
        if (c.número) {
            // The check must stop the test when there is no number, because the next line
            // dereferences it.
            ASSERT_TRUE(celda.número.has_value());
            EXPECT_EQ(celda.número->Texto(), QString::fromUtf8(c.número));
        } else {
            EXPECT_FALSE(celda.número.has_value());
        }
    }
    // Codes without an export kind are text, each column on its own.
    EXPECT_EQ(telarin::ClaseExportaciónFormato(62), ClaseExportación::Texto);
    EXPECT_EQ(telarin::ClaseExportaciónFormato(8), ClaseExportación::Número);
    EXPECT_EQ(telarin::ClaseExportaciónFormato(26), ClaseExportación::Fecha);
}

TEST_F(HerramientasGridPrueba, VentanaDeCarga) {
    using telarin::LlenarRegistrosDatos;
    // Abrir returns a token and Cerrar takes it back; the window stays up until both tokens have
    // been returned. The total comes first in MostrarAvance and the current record second.
    const int a = LlenarRegistrosDatos::Abrir();
    LlenarRegistrosDatos::MostrarAvance(12345, 1000, QStringLiteral("Cargando los registros"));
    LlenarRegistrosDatos& v = LlenarRegistrosDatos::Instancia();
    EXPECT_TRUE(v.isVisible());
    EXPECT_EQ(v.LblTiempo()->text(), QStringLiteral("Registro:1.000 de 12.345"));  // the true total
    EXPECT_EQ(v.Progreso()->Value(), 1000);
    for (int i = 0; i < v.Barra()->CantidadBotonesCreados(); ++i) EXPECT_FALSE(v.Barra()->Botón(i)->isVisible());
    // A second user; the first one leaving does not close it under the second.
    const int b = LlenarRegistrosDatos::Abrir();
    // Record 200 of 100: the bar refuses the position and keeps its earlier 1000, while the label
    // is capped at the total.
    LlenarRegistrosDatos::MostrarAvance(100, 200, QStringLiteral("Exportando datos"));
    EXPECT_EQ(v.Progreso()->Value(), 1000);  // above the maximum: the bar stays
    EXPECT_EQ(v.LblTiempo()->text(), QStringLiteral("Registro:100 de 100"));  // never a count above the total
    LlenarRegistrosDatos::Cerrar(a);
    EXPECT_TRUE(v.isVisible());
    const QString archivo = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("grid_ventana_carga.png"));
    ASSERT_TRUE(v.grab().save(archivo));
    // The window is a single shared instance, so returning the last token also keeps it from
    // staying open for later tests.
    LlenarRegistrosDatos::Cerrar(b);
    EXPECT_FALSE(v.isVisible());
}

}  // namespace
