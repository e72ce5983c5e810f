/*
 * Keeps report results as a grid of texts and brings them to the screen. GridMemoria stores a row
 * as finished texts, as raw values with formats, or as a reference to a record in a shared record
 * set, and formats the last two only when Texto reads a cell. GridCeldas writes the same interface
 * straight into a visible cell grid. MostrarInforme instead gives that grid a source that reads
 * the report on demand, and CopiarGrid copies texts cell by cell. Columns are set before rows are
 * filled, because the stored blocks depend on the width.
 */
#include "telarin/informes/grid_informe.h"

#include "telarin/formato/formatear.h"
#include "telarin/grid/celdas_grid.h"

#include <QStringList>

namespace telarin {

// Formats at once and stops at the shorter list: three values with two formats write columns 0 and
// 1 only.
void GridInforme::FijarValores(int fila, std::vector<plataforma::Valor> valores, const std::vector<int>& formatos) {
    for (std::size_t c = 0; c < valores.size() && c < formatos.size(); ++c)
        FijarTexto(fila, int(c), FormatearTexto(valores[c], formatos[c]));
}

void GridMemoria::FijarFilas(int filas) {
    // Rows that go leave their cells behind until the grid is emptied: a report
    // drops only the groups its conditions hide.
    filas_.resize(std::size_t(std::max(0, filas)));
    // Rows hold offsets into these stores, so they can be emptied only when no row is left. Width
    // and alignments stay.
    if (filas_.empty()) {
        textos_.clear();
        valores_.clear();
        formatos_.clear();
    }
}

void GridMemoria::FijarColumnas(int columnas) {
    columnas = std::max(0, columnas);
    if (columnas != columnas_) {
        // Every row is rewritten as texts in the new width.
        std::vector<QString> nuevas;
        nuevas.reserve(filas_.size() * std::size_t(columnas));
        // Texto still needs the old rows, stores and columnas_ here, so these are replaced only
        // after the loop. Going from 3 to 4 columns, row 1 then starts at offset 4 and its column
        // 3 is empty.
        for (int r = 0; r < Filas(); ++r)
            for (int c = 0; c < columnas; ++c) nuevas.push_back(c < columnas_ ? Texto(r, c) : QString());
        for (std::size_t r = 0; r < filas_.size(); ++r) filas_[r] = {Clase::Textos, 0, r * std::size_t(columnas)};
        textos_ = std::move(nuevas);
        valores_.clear();
        formatos_.clear();
        columnas_ = columnas;
    }
    // Columns that remain keep their alignment; added ones start at 0.
    alineaciones_.resize(std::size_t(columnas_), 0);
}

QString GridMemoria::Texto(int fila, int columna) const {
    if (fila < 0 || fila >= Filas() || columna < 0 || columna >= columnas_) return QString();
    const FilaMemoria& f = filas_[std::size_t(fila)];
    switch (f.clase) {
    case Clase::Textos: return textos_[f.inicio + std::size_t(columna)];
    case Clase::Valores: {
        const std::vector<int>& formatos = formatos_[std::size_t(f.formatos)].formatos;
        if (std::size_t(columna) >= formatos.size()) return QString();
        return FormatearTexto(valores_[f.inicio + std::size_t(columna)], formatos[std::size_t(columna)]);
    }
    // The row holds only a record index, and campos maps grid columns to record fields: with
    // campos {2, 0}, column 1 shows field 0. Nulls are formatted as empty text.
    case Clase::Registro: {
        const Formatos& x = formatos_[std::size_t(f.formatos)];
        if (std::size_t(columna) >= x.formatos.size() || std::size_t(columna) >= x.campos.size()) return QString();
        const int campo = x.campos[std::size_t(columna)];
        const plataforma::FilaRegistros registro = x.registros->Filas()[f.inicio];
        if (campo < 0 || std::size_t(campo) >= registro.size()) return QString();
        const plataforma::Valor& v = registro[std::size_t(campo)];
        return FormatearTexto(v.EsNulo() ? plataforma::Valor(QString()) : v, x.formatos[std::size_t(columna)]);
    }
    case Clase::Vacía: break;
    }
    return QString();
}

// Appends the row's texts as a new block and switches the row over last, since Texto reads the old
// form during the loop. The reference f stays valid because only textos_ grows.
void GridMemoria::ATextos(int fila) {
    FilaMemoria& f = filas_[std::size_t(fila)];
    if (f.clase == Clase::Textos) return;
    const std::size_t inicio = textos_.size();
    for (int c = 0; c < columnas_; ++c) textos_.push_back(Texto(fila, c));
    f = {Clase::Textos, 0, inicio};
}

void GridMemoria::FijarTexto(int fila, int columna, const QString& texto) {
    if (fila < 0 || fila >= Filas() || columna < 0 || columna >= columnas_) return;
    ATextos(fila);
    textos_[filas_[std::size_t(fila)].inicio + std::size_t(columna)] = texto;
}

// Reads the record out immediately and passes it on as values, with nulls turned into empty text,
// so nothing here depends on the record set afterwards.
void GridInforme::FijarRegistro(int fila, const std::shared_ptr<const plataforma::Registros>& registros, int registro,
                                const std::vector<int>& campos, const std::vector<int>& formatos) {
    if (!registros || registro < 0 || std::size_t(registro) >= registros->Filas().size()) return;
    const plataforma::FilaRegistros r = registros->Filas()[std::size_t(registro)];
    std::vector<plataforma::Valor> valores;
    for (int c : campos) {
        const plataforma::Valor v = c >= 0 && std::size_t(c) < r.size() ? r[std::size_t(c)] : plataforma::Valor();
        valores.push_back(v.EsNulo() ? plataforma::Valor(QString()) : v);
    }
    FijarValores(fila, std::move(valores), formatos);
}

void GridMemoria::FijarRegistro(int fila, const std::shared_ptr<const plataforma::Registros>& registros, int registro,
                                const std::vector<int>& campos, const std::vector<int>& formatos) {
    if (fila < 0 || fila >= Filas() || !registros || registro < 0 || std::size_t(registro) >= registros->Filas().size())
        return;
    // Consecutive rows with the same record set, fields and formats share one entry, whose shared
    // pointer keeps the records alive. Only the last entry is compared, so the sequence A, B, A
    // makes three.
    if (formatos_.empty() || formatos_.back().registros != registros || formatos_.back().formatos != formatos ||
        formatos_.back().campos != campos)
        formatos_.push_back({formatos, campos, registros});
    filas_[std::size_t(fila)] = {Clase::Registro, int(formatos_.size()) - 1, std::size_t(registro)};
}

void GridMemoria::Reservar(int filas) {
    if (filas <= 0) return;
    filas_.reserve(filas_.size() + std::size_t(filas));
}

void GridMemoria::FijarValores(int fila, std::vector<plataforma::Valor> valores, const std::vector<int>& formatos) {
    if (fila < 0 || fila >= Filas()) return;
    // Uses the capacity, not the size, so that rows announced through Reservar are counted and the
    // values of a whole report fit without regrowing.
    if (valores_.empty()) valores_.reserve(filas_.capacity() * std::size_t(columnas_));
    // An entry with a record set belongs to rows stored by FijarRegistro and is not reused for
    // plain values.
    if (formatos_.empty() || formatos_.back().registros || formatos_.back().formatos != formatos)
        formatos_.push_back({formatos, {}, nullptr});
    const std::size_t inicio = valores_.size();
    const std::size_t dados = std::min(valores.size(), std::size_t(columnas_));
    valores_.insert(valores_.end(), std::make_move_iterator(valores.begin()),
                    std::make_move_iterator(valores.begin() + std::ptrdiff_t(dados)));
    // Each block is exactly columnas_ wide, which Texto relies on when it adds the column to
    // inicio: two values in a four-column grid get two empty ones, and surplus values were cut
    // above.
    valores_.resize(inicio + std::size_t(columnas_), plataforma::Valor(QString()));
    filas_[std::size_t(fila)] = {Clase::Valores, int(formatos_.size()) - 1, inicio};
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

// 1 is right, 2 is centred and any other number is left.
void GridCeldas::FijarAlineación(int columna, int alineación) {
    const Qt::Alignment a = alineación == 1 ? (Qt::AlignRight | Qt::AlignVCenter)
                            : alineación == 2 ? Qt::Alignment(Qt::AlignCenter)
                                              : (Qt::AlignLeft | Qt::AlignVCenter);
    c_.FijarAlineaciónColumna(columna, a);
}

namespace {

// A report given to a cell grid; a row's kind (total or detail) is read once.
class FuenteInforme : public FuenteCeldas {
public:
    // totales_ gets one slot per row here, so the report must not gain rows while this source is
    // in use.
    FuenteInforme(std::shared_ptr<const GridMemoria> informe, const EstiloInforme& estilo)
        : informe_(std::move(informe)), estilo_(estilo), totales_(std::size_t(informe_->Filas()), -1) {}
    int Filas() const override { return informe_->Filas(); }
    int Columnas() const override { return informe_->Columnas(); }
    QString Texto(int fila, int columna) const override { return informe_->Texto(fila, columna); }
    QColor Fondo(int fila, int) const override { return EsTotal(fila) ? estilo_.total : estilo_.detalle; }
    std::optional<QFont> Fuente(int fila, int) const override {
        return EsTotal(fila) ? std::optional<QFont>(estilo_.negrita) : std::nullopt;
    }

private:
    // A row is a total when one of its first two columns starts with "Total " including the space:
    // "Total Norte" counts, "Totales" does not. The answer is cached, so a text changed later does
    // not alter the row's style.
    bool EsTotal(int fila) const {
        signed char& t = totales_[std::size_t(fila)];
        if (t < 0) {
            t = 0;
            for (int c = 0; c < informe_->Columnas() && c < 2; ++c)
                if (informe_->Texto(fila, c).startsWith(QStringLiteral("Total "))) t = 1;
        }
        return t == 1;
    }
    std::shared_ptr<const GridMemoria> informe_;
    EstiloInforme estilo_;
    mutable std::vector<signed char> totales_;  // -1 not read yet
};

}  // namespace

void MostrarInforme(std::shared_ptr<const GridMemoria> informe, CeldasGrid& celdas, const EstiloInforme& estilo) {
    GridCeldas destino(celdas);
    destino.FijarColumnas(informe->Columnas());
    for (int c = 0; c < informe->Columnas(); ++c) destino.FijarAlineación(c, informe->Alineación(c));
    // The source shares ownership of the report, so no cell is copied. The pointer is moved only
    // here because the loop above still uses it.
    celdas.FijarFuente(std::make_shared<FuenteInforme>(std::move(informe), estilo));
}

void CopiarGrid(const GridMemoria& origen, GridInforme& destino) {
    destino.FijarColumnas(origen.Columnas());
    // Dropping to zero rows first discards the old contents; in a GridMemoria it also empties the
    // stores that a smaller row count would leave filled.
    destino.FijarFilas(0);
    destino.FijarFilas(origen.Filas());
    for (int r = 0; r < origen.Filas(); ++r)
        for (int c = 0; c < origen.Columnas(); ++c) destino.FijarTexto(r, c, origen.Texto(r, c));
    for (int c = 0; c < origen.Columnas(); ++c) destino.FijarAlineación(c, origen.Alineación(c));
}

}  // namespace telarin
