#pragma once
// Spreadsheet imports of contacts and products, apart from their windows:
// each reads one sheet already read from its workbook, writes each row in its
// own transaction, and answers a report of what it did. A row that cannot be
// written is skipped and listed with its number and reason; the counters count
// only rows written. Row 1 holds headings; data start at row 2.
#include "baseria/documentos/libro_xlsx.h"
#include "plataforma/conexion.h"
#include "plataforma/decimal.h"

#include <QDate>
#include <optional>

#include <QString>
#include <functional>
#include <vector>

namespace baseria::importaciones {

struct InformeImportación {
    struct Renglón {
        int fila = 0;
        QString motivo;
    };
    int filas = 0;            // data rows read
    int creadas = 0;          // records created
    int actualizadas = 0;     // records changed
    int omitidas = 0;         // rows skipped (listed)
    int sinCoincidencia = 0;  // rows whose record was not found (listed)
    int contratos = 0;        // employment contracts written
    bool cancelada = false;
    std::vector<Renglón> renglones;  // skipped rows and notices, in sheet order

    // One line: created, updated, skipped and unmatched.
    QString Resumen() const;
    // The report to save: the summary, then one line per listed row.
    QString Texto() const;
};

// Told before each row; answering false stops the import after the rows
// already written (the report says it was cancelled).
using AvanceImportación = std::function<bool(int fila, int últimaFila)>;

// The roles an imported contact gets.
enum RolContacto : int { kEmpleados = 0, kClientes = 1, kProveedores = 2 };

// The last data row of a contact sheet: rows go on while any of A to D holds
// something; 1 when row 2 is already empty.
int ÚltimaFilaContactos(const HojaLibro& hoja);
// Creates a contact with its role for every document number the database does
// not know yet (and an employment contract for employees).
InformeImportación ImportarContactos(plataforma::Conexión& c, const HojaLibro& hoja, int rol,
                                     const AvanceImportación& avance = {});

// The last data row of a product sheet: rows go on while any of A to C holds something.
int ÚltimaFilaProductos(const HojaLibro& hoja);
// Writes the sale price and the sub-category of every product found by name,
// else by code. An empty price or sub-category cell leaves the stored value.
InformeImportación ImportarListaProductos(plataforma::Conexión& c, const HojaLibro& hoja,
                                          const AvanceImportación& avance = {});
// The id of the sub-category `nombre` (of any category), created under
// `idCategoría` when missing; "0" for an empty name.
QString DevolverSubCategoria(plataforma::Conexión& c, const QString& nombre, const QString& idCategoría);

// The document-type code of a contact sheet's column C.
QString CódigoTipoDocumento(const QString& celda);
// A document number as a sheet gives it ("1.0E+9", "900123.0", "'123") as
// digits; empty when it is no positive number.
QString NúmeroDocumento(const QString& celda);
// A date cell: digits yyyymmdd, dd/MM/yyyy, yyyy-MM-dd or a spreadsheet day
// number; an invalid date when it is none of them.
QDate FechaCelda(const QString& celda);
// The same for a date the row needs, within the range every date box accepts
// (1900 to 2100); throws FilaRechazada, naming `qué`, otherwise.
QDate FechaAdmitidaCelda(const QString& celda, const QString& qué);

// The number of a cell, nothing for an empty one. A number cell is read as the
// file writes it; a text cell in the workstation's notation (plataforma::
// LeerImporteTecleado), refusing one that could be read two ways ("1.500"
// where "." groups thousands). Beyond the largest amount a user may type, or
// unreadable, it throws FilaRechazada naming `qué` ("El precio").
std::optional<plataforma::Decimal> NúmeroCelda(const HojaLibro& hoja, int fila, int columna, const QString& qué);

}  // namespace baseria::importaciones
