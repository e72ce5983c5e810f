#pragma once
// The cells a report is written into. The browse grid's cell grid and a plain
// grid in memory (for tests, and to fill a report before it is shown) implement
// it; the report fills and the transcription into a document speak only to it.
#include "plataforma/registros.h"
#include "plataforma/valor.h"

#include <QColor>
#include <QFont>
#include <QString>
#include <memory>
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
    // A whole row of values: cell c shows valores[c] in format formatos[c]
    // (FormatearTexto). This writes each formatted cell; a grid that keeps the
    // values formats a cell only when it is read.
    virtual void FijarValores(int fila, std::vector<plataforma::Valor> valores, const std::vector<int>& formatos);
    // A row showing a record: cell c is field campos[c] of record `registro`
    // in format formatos[c], NULL as empty text. This writes its values.
    virtual void FijarRegistro(int fila, const std::shared_ptr<const plataforma::Registros>& registros, int registro,
                               const std::vector<int>& campos, const std::vector<int>& formatos);
    // A hint: about this many rows of values or records are coming.
    virtual void Reservar(int) {}
};

// A report in memory. Rows of values (FijarValores) keep the values and their
// formats, and a cell's text is made when it is read: a report of many
// thousand records is written without formatting each of its cells.
class GridMemoria : public GridInforme {
public:
    int Filas() const override { return int(filas_.size()); }
    int Columnas() const override { return columnas_; }
    void FijarFilas(int filas) override;
    void FijarColumnas(int columnas) override;
    QString Texto(int fila, int columna) const override;
    void FijarTexto(int fila, int columna, const QString& texto) override;
    void FijarAlineación(int columna, int alineación) override;
    void FijarValores(int fila, std::vector<plataforma::Valor> valores, const std::vector<int>& formatos) override;
    void FijarRegistro(int fila, const std::shared_ptr<const plataforma::Registros>& registros, int registro,
                       const std::vector<int>& campos, const std::vector<int>& formatos) override;
    void Reservar(int filas) override;
    int Alineación(int columna) const;
    // Row r's cells joined by "|", for tests and reading.
    QString Fila(int r) const;

private:
    enum class Clase : unsigned char { Vacía, Textos, Valores, Registro };
    struct FilaMemoria {
        Clase clase = Clase::Vacía;
        int formatos = 0;         // of a row of values or of a record: its entry in formatos_
        std::size_t inicio = 0;  // its first cell in textos_ or valores_, or its record
    };
    // The formats of rows of values; for rows of records also the records and
    // the field of each column.
    struct Formatos {
        std::vector<int> formatos, campos;
        std::shared_ptr<const plataforma::Registros> registros;
    };
    // Turns a row into a row of texts (of values formatted) that can be written.
    void ATextos(int fila);

    int columnas_ = 0;
    std::vector<FilaMemoria> filas_;
    std::vector<QString> textos_;             // columnas_ cells per row of texts
    std::vector<plataforma::Valor> valores_;  // columnas_ values per row of values
    std::vector<Formatos> formatos_;
    std::vector<int> alineaciones_;
};

// How MostrarInforme paints a report: rows whose first or second cell begins
// with "Total " in the total colour and bold, the others in the detail colour.
struct EstiloInforme {
    QColor detalle, total;
    QFont negrita;
};

// Shows a report in a cell grid in one step: the grid's rows become the report's
// rows, read (and for rows of values formatted) when they are painted or read,
// with the report's column alignments.
void MostrarInforme(std::shared_ptr<const GridMemoria> informe, CeldasGrid& celdas, const EstiloInforme& estilo);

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
