// The cell grid over a source of rows (cells made only when painted or read,
// rows of cells of their own once written) and the browse grid's sort by keys
// read once per row, held against the pairwise comparison it replaces.
#include "nucleo_sesion_prueba.h"
#include "plataforma/decimal.h"
#include "telarin/grid/celdas_grid.h"
#include "telarin/grid/filtro_filas.h"

#include <QImage>
#include <QTime>
#include <algorithm>
#include <gtest/gtest.h>

using plataforma::Registros;
using plataforma::Valor;
using namespace telarin;

namespace {

// Rows "r:c", a colour and a font on column 1 of even rows; counts the texts it makes.
class FuenteContada : public FuenteCeldas {
public:
    explicit FuenteContada(int filas) : filas_(filas) {}
    int Filas() const override { return filas_; }
    int Columnas() const override { return 3; }
    QString Texto(int f, int c) const override {
        ++textos;
        return QStringLiteral("%1:%2").arg(f).arg(c);
    }
    QColor Fondo(int f, int) const override { return f % 2 == 0 ? QColor(Qt::yellow) : QColor(); }
    std::optional<QFont> Fuente(int f, int c) const override {
        if (f % 2 != 0 || c != 1) return std::nullopt;
        QFont n;
        n.setBold(true);
        return n;
    }
    std::optional<Qt::Alignment> Alineación(int, int c) const override {
        return c == 1 ? std::optional<Qt::Alignment>(Qt::AlignCenter) : std::nullopt;
    }
    mutable long textos = 0;

private:
    int filas_;
};

TEST(CeldasGridFuente, SePintaSoloLoVisibleYSeEscribeSobreLaFuente) {
    CeldasGrid g;
    g.FijarColumnas(4);  // one column more than the source gives
    g.resize(400, 200);
    auto fuente = std::make_shared<FuenteContada>(100000);
    g.FijarFuente(fuente);
    ASSERT_EQ(g.Filas(), 100000);
    EXPECT_EQ(g.Columnas(), 4);
    EXPECT_EQ(fuente->textos, 0);
    // A painted page asks for the cells it shows, not for the 300,000 of the grid.
    g.show();
    const QImage página = g.viewport()->grab().toImage();
    ASSERT_FALSE(página.isNull());
    EXPECT_GT(fuente->textos, 0);
    EXPECT_LT(fuente->textos, 1000);
    // Reads come from the source; the column it lacks is empty.
    EXPECT_EQ(g.Texto(99999, 2), QStringLiteral("99999:2"));
    EXPECT_EQ(g.Texto(5, 3), QString());
    EXPECT_THROW(g.Texto(100000, 0), std::out_of_range);
    const QModelIndex i = g.model()->index(4, 1);
    EXPECT_EQ(i.data(Qt::BackgroundRole).value<QColor>(), QColor(Qt::yellow));
    EXPECT_TRUE(i.data(Qt::FontRole).value<QFont>().bold());
    EXPECT_EQ(i.data(Qt::TextAlignmentRole).value<Qt::Alignment>(), Qt::Alignment(Qt::AlignCenter));
    // A row asked for as cells takes the source's contents, then keeps what is written.
    Celda& c = g.CeldaEn(4, 1);
    EXPECT_EQ(c.texto, QStringLiteral("4:1"));
    EXPECT_EQ(c.fondo, QColor(Qt::yellow));
    ASSERT_TRUE(c.fuente.has_value());
    EXPECT_TRUE(c.fuente->bold());
    g.FijarTexto(4, 0, QStringLiteral("escrita"));
    EXPECT_EQ(g.Texto(4, 0), QStringLiteral("escrita"));
    EXPECT_EQ(g.Texto(4, 2), QStringLiteral("4:2"));
    EXPECT_EQ(g.Texto(5, 0), QStringLiteral("5:0"));
    // Rows that go are not given back by the source when the grid grows again.
    g.FijarFilas(3);
    g.FijarFilas(6);
    EXPECT_EQ(g.Texto(2, 0), QStringLiteral("2:0"));
    EXPECT_EQ(g.Texto(4, 0), QString());
    EXPECT_FALSE(g.model()->index(4, 1).data(Qt::BackgroundRole).value<QColor>() == QColor(Qt::yellow));
    // A new source replaces every row; none leaves the grid empty.
    g.FijarFuente(std::make_shared<FuenteContada>(2));
    EXPECT_EQ(g.Filas(), 2);
    EXPECT_EQ(g.Texto(0, 0), QStringLiteral("0:0"));
    g.FijarFuente(nullptr);
    EXPECT_EQ(g.Filas(), 0);
}

// A grid given its colours paints every pixel as the same colours given as a style
// sheet do, with the plain style, and takes no colour from the widget it sits in
// (whose palette differs in every role used). Cases: the default theme, a dark
// theme, a grid disabled.
TEST(CeldasGridColores, PintaComoLaHojaDeEstiloConLosMismosColores) {
    struct Caso {
        const char* nombre;
        QColor celdas, líneas, texto, selección, vacío;
        bool habilitado;
    };
    const Caso casos[] = {
        {"claro", QColor(0xC0, 0xC0, 0xC0), QColor(0xC0, 0xC0, 0xC0), QColor(Qt::black), QColor(0xCC, 0xE0, 0xFF),
         QColor(Qt::white), true},
        {"oscuro", QColor(0x30, 0x30, 0x38), QColor(0x70, 0x10, 0x10), QColor(0xF0, 0xF0, 0x80), QColor(0x20, 0x60, 0x20),
         QColor(0x10, 0x10, 0x40), true},
        {"deshabilitado", QColor(0xFF, 0xF8, 0xE0), QColor(0x00, 0x80, 0x80), QColor(0x40, 0x00, 0x40),
         QColor(0xFF, 0xC0, 0xC0), QColor(0xE0, 0xFF, 0xE0), false},
    };
    const auto armar = [](QWidget& anfitrión, const Caso& c) {
        QPalette p = anfitrión.palette();
        for (const auto rol : {QPalette::Window, QPalette::Base, QPalette::Button, QPalette::Mid, QPalette::Dark})
            p.setColor(rol, QColor(0x80, 0x40, 0x00));
        for (const auto rol : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::Highlight})
            p.setColor(rol, QColor(0x00, 0x40, 0x80));
        anfitrión.setPalette(p);
        anfitrión.resize(320, 220);
        auto* g = new CeldasGrid(&anfitrión);
        g->setGeometry(10, 10, 300, 200);
        g->FijarColumnas(3);
        g->FijarFilas(40);  // more than the page shows; the columns leave room to their right
        for (int f = 0; f < g->Filas(); ++f)
            for (int col = 0; col < g->Columnas(); ++col) g->FijarTexto(f, col, QStringLiteral("%1:%2").arg(f).arg(col));
        for (int col = 0; col < g->Columnas(); ++col) g->setColumnWidth(col, 80);
        g->FijarFondoFila(3, QColor(Qt::yellow));  // a row of a colour of its own keeps it
        g->CeldaEn(1, 2).marca = true;
        g->FijarTexto(1, 2, QStringLiteral("1"));
        g->FijarCelda(2, 1);
        g->setEnabled(c.habilitado);
        anfitrión.show();
        return g;
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        QWidget anfitriónNuevo, anfitriónHoja;
        CeldasGrid* nuevo = armar(anfitriónNuevo, c);
        nuevo->FijarColores(c.celdas, c.líneas, c.texto, c.selección, c.vacío);
        CeldasGrid* hoja = armar(anfitriónHoja, c);
        hoja->setStyleSheet(QStringLiteral("QTableView { background-color: %1; gridline-color: %2; color: %3; "
                                           "selection-background-color: %4; selection-color: %3; }")
                                .arg(c.vacío.name(), c.líneas.name(), c.texto.name(), c.selección.name()));
        static_cast<ModeloCeldas*>(hoja->model())->fondoPredeterminado = c.celdas;
        EXPECT_TRUE(nuevo->styleSheet().isEmpty());
        // The grid now fills its own background, so its picture alone has no alpha.
        const QImage imagen = nuevo->grab().toImage().convertToFormat(QImage::Format_ARGB32);
        const QImage referencia = hoja->grab().toImage().convertToFormat(QImage::Format_ARGB32);
        ASSERT_FALSE(imagen.isNull());
        EXPECT_TRUE(imagen == referencia);
        // The picture shows the colours given, not the host's.
        const QRect celda = nuevo->RectánguloCelda(5, 0).translated(nuevo->viewport()->pos());
        EXPECT_EQ(imagen.pixelColor(celda.center().x(), celda.top() + 2), c.celdas);
        EXPECT_EQ(imagen.pixelColor(celda.center().x(), celda.bottom() + 1), c.líneas);
        EXPECT_EQ(imagen.pixelColor(nuevo->viewport()->pos() + QPoint(3 * 80 + 10, 5)), c.vacío);
    }
}

// The order the sort gave before keys were read once: a stable sort comparing
// the values pairwise.
std::vector<int> OrdenDeReferencia(const Registros& filas, const std::vector<ClaveOrden>& claves) {
    std::vector<int> r(filas.Filas().size());
    for (std::size_t i = 0; i < r.size(); ++i) r[i] = int(i);
    std::stable_sort(r.begin(), r.end(), [&](int a, int b) {
        for (const ClaveOrden& k : claves) {
            const int c = CompararValores(filas.Filas()[std::size_t(a)][std::size_t(k.campo)],
                                          filas.Filas()[std::size_t(b)][std::size_t(k.campo)], k.clase);
            if (c != 0) return k.descendente ? c > 0 : c < 0;
        }
        return false;
    });
    return r;
}

TEST(OrdenPorClaves, IgualQueLaComparaciónDeValores) {
    pruebas::SesiónLimpia sesión;
    plataforma::FijarSeparadorDecimal(u'.');
    // Texts differing in case and accents, empty texts, NULLs, numbers as texts
    // with "$" and that do not read, typed and text dates, times, and many ties.
    const std::vector<Valor> textos = {Valor("abc"), Valor("ABC"), Valor("Ábaco"), Valor(""), Valor::Nulo(), Valor("zeta"),
                                       Valor("abd"), Valor(" abc"), Valor("Zeta")};
    const std::vector<Valor> números = {Valor(5), Valor(plataforma::Decimal::Leer("5.0001").value()), Valor("$ 7"), Valor("doce"),
                                        Valor::Nulo(), Valor(-3), Valor(2.5), Valor("4,5"), Valor(5)};
    const std::vector<Valor> fechas = {Valor(QDate(2024, 2, 29)), Valor("2024-01-31"), Valor("31/12/2023"), Valor("31/02/2024"),
                                       Valor::Nulo(), Valor(QDate(2024, 1, 31)), Valor(QDateTime(QDate(2023, 5, 1), QTime(8, 0)))};
    const std::vector<Valor> horas = {Valor(QTime(9, 5)), Valor("9:05"), Valor("23:59:59"), Valor("mediodía"), Valor::Nulo(),
                                      Valor(QTime(0, 0, 1))};
    std::vector<plataforma::Valores> filas;
    for (int i = 0; i < 120; ++i)
        filas.push_back({textos[std::size_t(i * 7 % int(textos.size()))], números[std::size_t(i * 5 % int(números.size()))],
                         fechas[std::size_t(i * 3 % int(fechas.size()))], horas[std::size_t(i % int(horas.size()))],
                         Valor(i % 4 == 0 ? Valor::Nulo() : Valor(i % 3))});
    const Registros r({"T", "N", "F", "H", "Libre"}, filas);
    const auto formato = [](const QString& campo) {
        if (campo == QLatin1String("N")) return 3;   // money
        if (campo == QLatin1String("F")) return 26;  // date
        if (campo == QLatin1String("T")) return 0;
        return campo == QLatin1String("H") ? 35 : -1;  // "Libre": no column, the values' own kind
    };
    const char* órdenes[] = {"T",        "T DESC, N", "N DESC",        "F, T DESC", "H, N", "Libre DESC, F DESC",
                             "N, F, T",  "H DESC",    "Libre, H DESC, T"};
    for (const char* o : órdenes) {
        SCOPED_TRACE(o);
        const auto claves = LeerOrden(QString::fromUtf8(o), r.NombresCampos(), formato);
        ASSERT_TRUE(claves.has_value());
        std::vector<ClaveOrden> resueltas = *claves;
        for (ClaveOrden& k : resueltas)
            if (!k.claseDeColumna) k.clase = ClaseValor::Número;  // "Libre" holds integers
        EXPECT_EQ(FilasVisibles(r, FiltroFilas(), *claves), OrdenDeReferencia(r, resueltas));
    }
}

}  // namespace
