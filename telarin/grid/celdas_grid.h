#pragma once
// The cell grid of the data grids: rows and columns of text cells, each cell with
// its own background, font, alignment and a check-mark drawing, shown by a
// QTableView without headers over a model of its own. Rows and columns count from
// 0; the current cell is the view's. Widths are in pixels.
#include <QAbstractTableModel>
#include <QColor>
#include <QFont>
#include <QTableView>
#include <optional>
#include <vector>

namespace telarin {

struct Celda {
    QString texto;
    QColor fondo;                        // invalid: the grid's cell colour
    std::optional<QFont> fuente;         // none: the grid's font
    std::optional<Qt::Alignment> alineación;  // none: the column's
    bool marca = false;                  // drawn as a check box: "1" checked, "0" clear
};

class ModeloCeldas : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex& padre = QModelIndex()) const override;
    int columnCount(const QModelIndex& padre = QModelIndex()) const override;
    QVariant data(const QModelIndex& índice, int rol) const override;

    void FijarTamaño(int filas, int columnas);
    // Adds one row at the end; answers its index.
    int AgregarFila();
    // Throws std::out_of_range outside the grid.
    Celda& Celda_(int fila, int columna);
    const Celda& Celda_(int fila, int columna) const;
    void Cambió(int fila, int columna);
    void FijarAlineaciónColumna(int columna, Qt::Alignment a);
    Qt::Alignment AlineaciónColumna(int columna) const;
    QColor fondoPredeterminado;  // of cells without a colour of their own

private:
    int columnas_ = 1;
    std::vector<std::vector<Celda>> filas_;
    std::vector<Qt::Alignment> alineaciones_;
};

class CeldasGrid : public QTableView {
    Q_OBJECT
public:
    explicit CeldasGrid(QWidget* padre = nullptr);

    int Filas() const { return modelo_->rowCount(); }
    int Columnas() const { return modelo_->columnCount(); }
    void FijarFilas(int filas);
    void FijarColumnas(int columnas);
    int AgregarFila();

    // The text of a cell; throws std::out_of_range outside the grid.
    QString Texto(int fila, int columna) const;
    void FijarTexto(int fila, int columna, const QString& texto);
    Celda& CeldaEn(int fila, int columna) { return modelo_->Celda_(fila, columna); }
    const Celda& CeldaEn(int fila, int columna) const { return modelo_->Celda_(fila, columna); }
    void RepintarCelda(int fila, int columna) { modelo_->Cambió(fila, columna); }
    void FijarFondoFila(int fila, const QColor& color);
    void FijarAlineaciónColumna(int columna, Qt::Alignment a) { modelo_->FijarAlineaciónColumna(columna, a); }
    Qt::Alignment AlineaciónColumna(int columna) const { return modelo_->AlineaciónColumna(columna); }

    // The current cell; -1 when there is none.
    int Fila() const;
    int Col() const;
    // Makes a cell current (nothing outside the grid).
    void FijarCelda(int fila, int columna);
    // Selects whole rows (true) or single cells.
    void SeleccionarFilas(bool filas);
    // The cell's rectangle inside the view's viewport, in pixels.
    QRect RectánguloCelda(int fila, int columna) const;
    void FijarAltoFila(int píxeles);
    int AltoFila() const { return altoFila_; }
    void FijarColores(const QColor& celdas, const QColor& líneas, const QColor& texto, const QColor& selección,
                      const QColor& vacío);

signals:
    void CeldaCambiada(int fila, int columna, int filaAnterior, int columnaAnterior);
    void FocoRecibido();
    void Desplazado();
    void ClicCelda();
    void DobleClicCelda();

protected:
    void currentChanged(const QModelIndex& actual, const QModelIndex& anterior) override;
    void focusInEvent(QFocusEvent* e) override;
    void scrollContentsBy(int dx, int dy) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;

private:
    ModeloCeldas* modelo_;
    int altoFila_ = 20;
};

}  // namespace telarin
