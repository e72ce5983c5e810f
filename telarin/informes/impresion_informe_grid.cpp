/*
 * Turns a grid's rows and column titles into a printable text document, replacing whatever the
 * document held. TítulosDeGrid reads the column titles into plain records; TranscribirInforme
 * takes them with the data, fetches the saved report and company name through Buscar, sets the
 * side margins, then writes the headings and the table. Sizes arrive in twips, 1440 to the inch,
 * and are converted to millimetres for the page and to pixels for the table. The lookups fail
 * quietly, so a query that cannot run costs a heading or a row height, not the report.
 */
#include "telarin/informes/impresion_informe_grid.h"

#include "plataforma/dialogos.h"
#include "telarin/grid/llenar_registros_datos.h"
#include "telarin/grid/super_grid.h"
#include "telarin/nucleo/pantalla.h"
#include "telarin/nucleo/sesion.h"
#include "telarin/titulos/titulos_columnas.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

namespace telarin {

using plataforma::Valor;

namespace {

// An inch is 1440 twips or 25.4 mm, so 567 twips come to about 10 mm and 400 to about 7 mm.
constexpr double MilímetrosPorTwip = 25.4 / 1440.0;

// Any code other than 1 or 2 aligns left.
Qt::Alignment Alineación(int a) {
    return a == 1 ? Qt::AlignRight : a == 2 ? Qt::AlignHCenter : Qt::AlignLeft;
}

// One value of the first row of a bound query; empty when there is none or it fails.
QString Buscar(const QString& sql, const Valor& clave, int columna = 0) {
    // Callers cannot tell a failed query from a missing row or an empty field; in each case they
    // keep their default.
    try {
        auto c = ConexiónControles();
        if (!c || !c->Abierta()) return QString();
        plataforma::Registros r = c->Consultar(sql, {clave});
        if (r.Fin()) return QString();
        return r.Campo(columna).Texto();
    } catch (const std::exception&) {
        return QString();
    }
}

}  // namespace

void TranscribirInforme(const GridInforme& Datos, const std::vector<TítuloInforme>& Columnas, int, int IdInformeAux,
                        const QString& Inf_Informe, int IdEmpresa, plataforma::DocumentoTexto& documento) {
    const int n = Datos.Filas();
    const int k = int(Columnas.size());
    documento.Limpiar();
    const QString subtítulo = Inf_Informe.section(u'|', 1, 1);
    // Company 0 is looked up like any other; without a row for it the second heading line stays
    // blank.
    const int empresa = IdEmpresa == -1 ? 0 : IdEmpresa;
    QString título = Inf_Informe.section(u'|', 0, 0);
    int alto = 300;
    if (IdInformeAux > 0) {
        const QString nombre = Buscar(QString::fromUtf8("SELECT NombreInforme FROM ImpresiónInformes WHERE Id = ?"), Valor(IdInformeAux));
        // A report saved with an empty name keeps the title passed in.
        if (!nombre.isEmpty()) título = nombre;
        bool ok = false;
        const int a = Buscar(QString::fromUtf8("SELECT AltoFila FROM ImpresiónInformes WHERE Id = ?"), Valor(IdInformeAux)).trimmed().toInt(&ok);
        // Zero and negative heights are refused as well, so the default of 300 twips (20 pixels)
        // stands.
        if (ok && a > 0) alto = a;
    }
    const QString nombreEmpresa = Buscar(QStringLiteral("SELECT Nombre FROM EmpresasContables WHERE IdEmpresa = ?"), Valor(empresa));
    // The header row counts too: 99 grid rows make 100 and pass silently, 100 make 101 and show
    // the message.
    if (n + 1 > 100)
        plataforma::MsgBox(QStringLiteral("Este informe es muy largo y tomara mas de 2 minutos en transcribirlo"),
                           plataforma::Información, QStringLiteral("Exportar a texto"));

    QMarginsF m = documento.página.margins(QPageLayout::Millimeter);
    m.setLeft(400 * MilímetrosPorTwip);
    m.setRight(567 * MilímetrosPorTwip);
    documento.página.setMargins(m);

    QTextDocument* cuerpo = documento.Cuerpo();
    QTextCharFormat letra;
    letra.setFontPointSize(8);
    QTextCursor c(cuerpo);
    QTextBlockFormat centrado;
    centrado.setAlignment(Qt::AlignHCenter);
    c.setBlockFormat(centrado);
    c.setBlockCharFormat(letra);
    const QString encabezados[3] = {título.toUpper(), nombreEmpresa.toUpper(), subtítulo.toUpper()};
    // Five paragraphs are ended here, and the cursor is left in a sixth, where the table goes. An
    // empty heading still takes its line, so the table's place does not depend on which texts were
    // found.
    for (int i = 0; i < 5; ++i) {
        if (i < 3) c.insertText(encabezados[i], letra);
        c.insertBlock(centrado, letra);
    }
    // An empty grid still gets one blank row under the header, and a report without columns gets
    // one column.
    QTextTable* tabla = documento.InsertarTabla(c, IdTablaInforme, 1 + std::max(n, 1), std::max(k, 1));
    QTextTableFormat ft = tabla->format();
    ft.setBorder(1);
    ft.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    ft.setBorderCollapse(true);
    ft.setAlignment(Qt::AlignLeft);
    ft.setWidth(QTextLength());
    QList<QTextLength> anchos;
    // Fixed widths at 15 twips to the pixel: 1500 twips give 100 pixels, whatever the cell holds.
    for (const TítuloInforme& t : Columnas) anchos << QTextLength(QTextLength::FixedLength, t.anchoTwips / 15.0);
    ft.setColumnWidthConstraints(anchos);
    tabla->setFormat(ft);

    const double altoPx = alto / 15.0;
    auto escribir = [&](int fila, int columna, const QString& texto, Qt::Alignment a) {
        QTextTableCell celda = tabla->cellAt(fila, columna);
        if (!celda.isValid()) return;
        QTextCursor cc = celda.firstCursorPosition();
        QTextBlockFormat b;
        b.setAlignment(a);
        cc.setBlockFormat(b);
        // Set even when no text follows, so that an empty cell's line has the same 8-point height
        // as the others.
        cc.setBlockCharFormat(letra);
        // The row height is reached with even padding, so the text stays centred.
        QTextTableCellFormat fc = celda.format().toTableCellFormat();
        fc.setVerticalAlignment(QTextCharFormat::AlignMiddle);
        // Of the row height, 14 pixels are left for the text and the rest is split in two: 300
        // twips are 20 pixels, so 3 above and 3 below. Low rows keep at least 1 pixel on each
        // side.
        const double relleno = std::max(1.0, (altoPx - 14.0) / 2.0);
        fc.setTopPadding(relleno);
        fc.setBottomPadding(relleno);
        celda.setFormat(fc);
        if (!texto.isEmpty()) cc.insertText(texto, letra);
    };
    for (int j = 0; j < k; ++j) escribir(0, j, Columnas[std::size_t(j)].caption, Qt::AlignHCenter);
    // The value from Abrir must go back to Cerrar; both calls depend on n > 0, so they stay
    // paired.
    const int uso = n > 0 ? LlenarRegistrosDatos::Abrir() : 0;
    for (int r = 0; r < std::max(n, 1); ++r) {
        // Progress shows every 50 rows and on the last: 120 rows report 1, 51, 101 and 120.
        if (n > 0 && (r % 50 == 0 || r == n - 1)) LlenarRegistrosDatos::MostrarAvance(n, r + 1, QStringLiteral("Cargando datos"));
        // Table row 0 holds the captions, so grid row r lands in r + 1. Columns are matched by
        // position, so Columnas must follow the order of the data.
        for (int j = 0; j < k; ++j)
            escribir(r + 1, j, r < n && j < Datos.Columnas() ? Datos.Texto(r, j) : QString(),
                     Alineación(Columnas[std::size_t(j)].alineación));
    }
    if (n > 0) LlenarRegistrosDatos::Cerrar(uso);
}

// Widths leave pixels here through TwipsPorPíxelX. The records hold no pointer to the titles, so
// they stay usable after the grid changes.
std::vector<TítuloInforme> TítulosDeGrid(const SuperGrid& grid) {
    std::vector<TítuloInforme> r;
    for (const TítulosColumnas* t : grid.Titulos()) {
        TítuloInforme x;
        x.caption = t->Caption();
        x.anchoTwips = int(t->width() * TwipsPorPíxelX());
        x.alineación = t->AlineacionColumna();
        r.push_back(x);
    }
    return r;
}

}  // namespace telarin
