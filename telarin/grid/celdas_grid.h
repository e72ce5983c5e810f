#pragma once
// The cell grid of the data grids: rows and columns of text cells, each cell with
// its own background, font, alignment and a check-mark drawing, shown by a
// QTableView without headers over a model of its own. Rows and columns count from
// 0; the current cell is the view's. Widths are in pixels.
//
// Rows can also be given by a source (FuenteCeldas) that keeps its rows as values
// and makes a cell's text, colour and font only when the cell is painted or read:
// a grid of many thousand rows then costs nothing per cell to fill, sort or
// filter. A row of a source becomes a row of cells of its own the first time a
// cell of it is written (or asked for as a Celda), with the source's contents.
#include <QAbstractTableModel>
#include <QColor>
#include <QFont>
#include <QTableView>
#include <memory>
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

// Rows given to a cell grid as values. Each call makes one cell's part; a cell
// outside the source's rows or columns is never asked for.
class FuenteCeldas {
public:
    virtual ~FuenteCeldas() = default;
    virtual int Filas() const = 0;
    virtual int Columnas() const = 0;
    virtual QString Texto(int fila, int columna) const = 0;
    // Invalid: the grid's cell colour.
    virtual QColor Fondo(int, int) const { return {}; }
    virtual std::optional<QFont> Fuente(int, int) const { return std::nullopt; }
    // None: the column's alignment.
    virtual std::optional<Qt::Alignment> Alineación(int, int) const { return std::nullopt; }
};

class ModeloCeldas : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex& padre = QModelIndex()) const override;
    int columnCount(const QModelIndex& padre = QModelIndex()) const override;
    QVariant data(const QModelIndex& índice, int rol) const override;

    // Rows that go are dropped (with the source's part of them); new rows are empty.
    void FijarTamaño(int filas, int columnas);
    // Adds one row at the end; answers its index.
    int AgregarFila();
    // Shows the rows of a source in place of every row the grid had (nullptr: no
    // rows). The column count stays.
    void FijarFuente(std::shared_ptr<const FuenteCeldas> fuente);
    const std::shared_ptr<const FuenteCeldas>& Fuente() const { return fuente_; }
    // Throws std::out_of_range outside the grid.
    Celda& Celda_(int fila, int columna);
    const Celda& Celda_(int fila, int columna) const;
    // A cell's text without making the cell; throws std::out_of_range outside the grid.
    QString Texto(int fila, int columna) const;
    void Cambió(int fila, int columna);
    void FijarAlineaciónColumna(int columna, Qt::Alignment a);
    Qt::Alignment AlineaciónColumna(int columna) const;
    QColor fondoPredeterminado;  // of cells without a colour of their own

private:
    void Comprobar(int fila, int columna) const;
    // Whether a row that has no cells of its own is read from the source.
    bool DeFuente(int fila, int columna) const {
        return fuente_ && fila < filasFuente_ && columna < fuente_->Columnas();
    }
    std::vector<Celda>& Materializar(int fila);

    int columnas_ = 1;
    // A row without cells of its own is empty: it shows the source's row when it
    // has one, else empty cells.
    std::vector<std::vector<Celda>> filas_;
    std::shared_ptr<const FuenteCeldas> fuente_;
    int filasFuente_ = 0;  // the source's rows still shown (rows dropped since are not given back)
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
    // Shows a source's rows (see FuenteCeldas); the cells fill when shown or read.
    void FijarFuente(std::shared_ptr<const FuenteCeldas> fuente) { modelo_->FijarFuente(std::move(fuente)); }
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
    // When set, Enter and the arrow keys are reported through TeclaMovimiento
    // (as the key codes 13, 37, 38, 39, 40) instead of moving the current cell.
    void FijarMovimientoPropio(bool propio) { movimientoPropio_ = propio; }

signals:
    void CeldaCambiada(int fila, int columna, int filaAnterior, int columnaAnterior);
    void FocoRecibido();
    void Desplazado();
    void ClicCelda();
    void DobleClicCelda();
    void TeclaMovimiento(const QString& tecla);

protected:
    void currentChanged(const QModelIndex& actual, const QModelIndex& anterior) override;
    void focusInEvent(QFocusEvent* e) override;
    void scrollContentsBy(int dx, int dy) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    ModeloCeldas* modelo_;
    int altoFila_ = 20;
    bool movimientoPropio_ = false;
};

}  // namespace telarin
