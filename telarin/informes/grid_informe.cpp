#include "telarin/informes/grid_informe.h"

#include "telarin/grid/celdas_grid.h"

namespace telarin {

void GridMemoria::FijarFilas(int filas) {
    celdas_.resize(std::size_t(std::max(0, filas)), std::vector<QString>(std::size_t(columnas_)));
}

void GridMemoria::FijarColumnas(int columnas) {
    columnas_ = std::max(0, columnas);
    for (auto& f : celdas_) f.resize(std::size_t(columnas_));
    alineaciones_.resize(std::size_t(columnas_), 0);
}

QString GridMemoria::Texto(int fila, int columna) const {
    if (fila < 0 || fila >= Filas() || columna < 0 || columna >= columnas_) return QString();
    return celdas_[std::size_t(fila)][std::size_t(columna)];
}

void GridMemoria::FijarTexto(int fila, int columna, const QString& texto) {
    if (fila < 0 || fila >= Filas() || columna < 0 || columna >= columnas_) return;
    celdas_[std::size_t(fila)][std::size_t(columna)] = texto;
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
    c_.FijarTexto(fila, columna, texto);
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
