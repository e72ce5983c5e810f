/*
 * Reads blocks of cells through CeldasGrid and turns them into text: a summary of average, count
 * and sum, or tab-separated rows for the clipboard. The copy routine puts on the clipboard just
 * what TextoSelecciónGrid builds. Numbers are read and written by the routines of
 * herramientas_grid.h, so a summary can be read back with the same marks. The remaining routines
 * join filter texts and blank a saved setting.
 */
#include "telarin/grid/grid_formatos.h"

#include "plataforma/configuracion.h"
#include "telarin/grid/celdas_grid.h"
#include "telarin/grid/herramientas_grid.h"
#include "telarin/titulos/titulos_columnas.h"

#include <QApplication>
#include <QClipboard>
#include <QItemSelectionModel>

namespace telarin {

using plataforma::Decimal;

QString TotalizarRangoCeldas(int filaInicio, int& filaFin, int colInicio, int& colFin, const CeldasGrid& ms) {
    // The swaps write through filaFin and colFin, so the caller's variables change even when the
    // range is then refused: rows 5 to 2 leave 5 in filaFin.
    if (filaFin < filaInicio) std::swap(filaInicio, filaFin);
    if (colFin < colInicio) std::swap(colInicio, colFin);
    const QString fallo = QStringLiteral("0\\0\\0");
    if (filaInicio < 0 || colInicio < 0 || filaFin >= ms.Filas() || colFin >= ms.Columnas()) return fallo;
    Decimal suma;
    int numéricas = 0, cuenta = 0;
    for (int r = filaInicio; r <= filaFin; ++r) {
        for (int c = colInicio; c <= colFin; ++c) {
            const QString t = ms.Texto(r, c);
            const auto n = LeerNúmeroMostrado(t);
            if (!n && t.contains(u'%')) return fallo;
            // Cells "10", "abc", "" and "50%" add 10 and 0.5: the sum is 10.5, the count 3 and the
            // average 5.25, because plain text is counted but not averaged.
            if (n) {
                suma += n->Cantidad();
                ++numéricas;
                ++cuenta;
            } else if (!t.isEmpty()) {
                ++cuenta;
            }
        }
    }
    const Decimal promedio = numéricas > 0 ? suma / Decimal(numéricas) : Decimal();
    return TextoNúmeroLocal(promedio) + u'\\' + QString::number(cuenta) + u'\\' + TextoNúmeroLocal(suma);
}

QString TextoSelecciónGrid(const CeldasGrid& ms, bool comoSeMuestran) {
    const QModelIndexList sel = ms.selectionModel() ? ms.selectionModel()->selectedIndexes() : QModelIndexList();
    if (sel.isEmpty()) return QString();
    // Grows to the smallest rectangle that holds the selection, so cells (1,1) and (3,2) yield
    // three rows of two cells, unselected ones included.
    int f0 = sel.first().row(), f1 = f0, c0 = sel.first().column(), c1 = c0;
    for (const QModelIndex& i : sel) {
        f0 = std::min(f0, i.row());
        f1 = std::max(f1, i.row());
        c0 = std::min(c0, i.column());
        c1 = std::max(c1, i.column());
    }
    QString texto;
    for (int r = f0; r <= f1; ++r) {
        for (int c = c0; c <= c1; ++c) {
            QString t = ms.Texto(r, c);
            if (!comoSeMuestran) {
                t.remove(u'$');
                t.remove(MarcaMiles());
            }
            if (c > c0) texto += u'\t';
            texto += t;
        }
        // The last row gets it too, so a single selected blank cell gives "\r", which is not empty
        // and does replace the clipboard text.
        texto += u'\r';
    }
    return texto;
}

void CopiarSelecciónGrid(const CeldasGrid& ms, bool comoSeMuestran) {
    const QString texto = TextoSelecciónGrid(ms, comoSeMuestran);
    if (texto.isEmpty()) return;
    QApplication::clipboard()->setText(texto);
}

QString UnirFiltrosColumnas(const std::vector<TítulosColumnas*>& títulos) {
    QString r;
    for (TítulosColumnas* t : títulos) {
        if (!t->Filtro().Activo()) continue;
        const QString v = t->Filtro().Texto();
        if (v.isEmpty() || v == QLatin1String("*")) continue;
        r += (r.isEmpty() ? QString() : QStringLiteral(" And ")) + v;
    }
    return r;
}

void ReiniciarColumnasGrid(const QString& nombreAjustes) {
    if (nombreAjustes.isEmpty()) return;
    plataforma::GuardarAjuste(nombreAjustes, QStringLiteral("Variables"), QStringLiteral("PropiedadesColumnas"), QString());
}

}  // namespace telarin
