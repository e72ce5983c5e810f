#pragma once
// The cells a report is written into. The browse grid's cell grid and a plain
// grid in memory (for tests, and to fill a report before it is shown) implement
// it; the report fills and the transcription into a document speak only to it.
#include <QString>
#include <vector>

namespace telarin {

class CeldasGrid;

class GridInforme {
public:
    virtual ~GridInforme() = default;
    virtual int Filas() const = 0;
    virtual int Columnas() const = 0;
    // Changing the row count keeps the rows that stay; new rows are empty.
    virtual void FijarFilas(int filas) = 0;
    virtual void FijarColumnas(int columnas) = 0;
    virtual QString Texto(int fila, int columna) const = 0;
    virtual void FijarTexto(int fila, int columna, const QString& texto) = 0;
    // Alignment of a column as the designer gives it: 0 left, 1 right, 2 centre.
    virtual void FijarAlineación(int columna, int alineación) = 0;
};

class GridMemoria : public GridInforme {
public:
    int Filas() const override { return filas_; }
    int Columnas() const override { return columnas_; }
    void FijarFilas(int filas) override;
    void FijarColumnas(int columnas) override;
    QString Texto(int fila, int columna) const override;
    void FijarTexto(int fila, int columna, const QString& texto) override;
    void FijarAlineación(int columna, int alineación) override;
    int Alineación(int columna) const;
    // Row r's cells joined by "|", for tests and reading.
    QString Fila(int r) const;

private:
    int columnas_ = 0, filas_ = 0;
    std::vector<QString> celdas_;  // row after row
    std::vector<int> alineaciones_;
};

// The browse grid's cells behind the interface. A cell written sends no change
// signal: the host updates the view once the report is written.
class GridCeldas : public GridInforme {
public:
    explicit GridCeldas(CeldasGrid& celdas) : c_(celdas) {}
    int Filas() const override;
    int Columnas() const override;
    void FijarFilas(int filas) override;
    void FijarColumnas(int columnas) override;
    QString Texto(int fila, int columna) const override;
    void FijarTexto(int fila, int columna, const QString& texto) override;
    void FijarAlineación(int columna, int alineación) override;

private:
    CeldasGrid& c_;
};

// Copies every cell and alignment of `origen` into `destino`.
void CopiarGrid(const GridMemoria& origen, GridInforme& destino);

}  // namespace telarin
