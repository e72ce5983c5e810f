#include "telarin/informes/grid_informe.h"

#include "telarin/grid/celdas_grid.h"

namespace telarin {

void GridMemoria::FijarFilas(int filas) {
    filas = std::max(0, filas);
    const std::size_t n = std::size_t(filas) * std::size_t(columnas_);
    if (n > celdas_.capacity()) celdas_.reserve(std::max(n, celdas_.capacity() * 2));  // reports grow a row at a time
    celdas_.resize(n);  // rows that go are dropped; new rows are empty
    filas_ = filas;
}

void GridMemoria::FijarColumnas(int columnas) {
    columnas = std::max(0, columnas);
    if (columnas != columnas_) {
        std::vector<QString> nuevas(std::size_t(filas_) * std::size_t(columnas));
        for (int r = 0; r < filas_; ++r)
            for (int c = 0; c < std::min(columnas, columnas_); ++c)
                nuevas[std::size_t(r) * std::size_t(columnas) + std::size_t(c)] =
                    std::move(celdas_[std::size_t(r) * std::size_t(columnas_) + std::size_t(c)]);
        celdas_ = std::move(nuevas);
        columnas_ = columnas;
    }
    alineaciones_.resize(std::size_t(columnas_), 0);
}

QString GridMemoria::Texto(int fila, int columna) const {
    if (fila < 0 || fila >= filas_ || columna < 0 || columna >= columnas_) return QString();
    return celdas_[std::size_t(fila) * std::size_t(columnas_) + std::size_t(columna)];
}

void GridMemoria::FijarTexto(int fila, int columna, const QString& texto) {
    if (fila < 0 || fila >= filas_ || columna < 0 || columna >= columnas_) return;
    celdas_[std::size_t(fila) * std::size_t(columnas_) + std::size_t(columna)] = texto;
}

void GridMemoria::FijarAlineación(int columna, int alineación) {
    if (columna >= 0 && columna < columnas_) alineaciones_[std::size_t(columna)] = alineación;
}

int GridMemoria::Alineación(int columna) const {
    return columna >= 0 && columna < columnas_ ? alineaciones_[std::size_t(columna)] : 0;
}

QString GridMemoria::Fila(int r) const {
    QStringList l;
    for (int c = 0; c < columnas_; ++c) l << Texto(r, c);
    return l.join(u'|');
}

int GridCeldas::Filas() const { return c_.Filas(); }
int GridCeldas::Columnas() const { return c_.Columnas(); }
void GridCeldas::FijarFilas(int filas) { c_.FijarFilas(filas); }
void GridCeldas::FijarColumnas(int columnas) { c_.FijarColumnas(columnas); }

QString GridCeldas::Texto(int fila, int columna) const {
    if (fila < 0 || fila >= c_.Filas() || columna < 0 || columna >= c_.Columnas()) return QString();
    return c_.Texto(fila, columna);
}

void GridCeldas::FijarTexto(int fila, int columna, const QString& texto) {
    if (fila < 0 || fila >= c_.Filas() || columna < 0 || columna >= c_.Columnas()) return;
    // No change signal per cell: a report writes whole grids, and the view
    // reads the cells when it paints.
    c_.CeldaEn(fila, columna).texto = texto;
}

void GridCeldas::FijarAlineación(int columna, int alineación) {
    const Qt::Alignment a = alineación == 1 ? (Qt::AlignRight | Qt::AlignVCenter)
                            : alineación == 2 ? Qt::Alignment(Qt::AlignCenter)
                                              : (Qt::AlignLeft | Qt::AlignVCenter);
    c_.FijarAlineaciónColumna(columna, a);
}

void CopiarGrid(const GridMemoria& origen, GridInforme& destino) {
    destino.FijarColumnas(origen.Columnas());
    destino.FijarFilas(0);
    destino.FijarFilas(origen.Filas());
    for (int r = 0; r < origen.Filas(); ++r)
        for (int c = 0; c < origen.Columnas(); ++c) destino.FijarTexto(r, c, origen.Texto(r, c));
    for (int c = 0; c < origen.Columnas(); ++c) destino.FijarAlineación(c, origen.Alineación(c));
}

}  // namespace telarin
