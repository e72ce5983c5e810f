#pragma once
// A small reader of .xlsx workbooks (the zip container read with minizip, its
// XML parts with QXmlStreamReader): the sheet names and the cells of one sheet as
// text (shared, inline and formula strings, numbers as written). Limits keep a
// hostile or broken file from taking the machine: a file over 64 MB, a part over
// 64 MB unpacked, or more than 2,000,000 cells is refused. Every failure throws
// ErrorLibro with a message fit for the user; nothing is read half.
// EscribirLibroMarcado writes a new workbook with libxlsxwriter.
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <stdexcept>

namespace baseria {

class ErrorLibro : public std::runtime_error {
public:
    explicit ErrorLibro(const QString& mensaje) : std::runtime_error(mensaje.toStdString()), mensaje_(mensaje) {}
    const QString& Mensaje() const { return mensaje_; }

private:
    QString mensaje_;
};

// The cells of one sheet, rows and columns from 1. A number cell holds its
// value as the file writes it ("1500.5"); a text cell (shared, inline or
// formula string) what someone typed, and is marked as such.
struct HojaLibro {
    QString nombre;
    QHash<qint64, QString> celdas;
    QSet<qint64> textos;
    int últimaFila = 0;
    int últimaColumna = 0;
    QString Celda(int fila, int columna) const { return celdas.value(Clave(fila, columna)); }
    bool EsTexto(int fila, int columna) const { return textos.contains(Clave(fila, columna)); }
    void Fijar(int fila, int columna, const QString& texto, bool esTexto = false);
    static qint64 Clave(int fila, int columna) { return qint64(fila) * 20000 + columna; }
};

class LibroXlsx {
public:
    // Throws ErrorLibro: ".xls" files, missing, truncated, non-zip or too large workbooks.
    static LibroXlsx Abrir(const QString& ruta);
    const QStringList& Hojas() const { return nombres_; }
    // Throws ErrorLibro for a sheet the workbook lacks or that cannot be read.
    HojaLibro LeerHoja(const QString& nombre) const;

private:
    QString ruta_;
    QStringList nombres_, partes_;  // sheet names and their parts, in workbook order
    QStringList compartidas_;
};

// Writes `hoja` into a new workbook at `ruta` (one sheet of the same name);
// throws ErrorLibro when it cannot be written.
void EscribirLibroMarcado(const QString& ruta, const HojaLibro& hoja);

// A free file name beside `original`: "<name> (revisado).xlsx", then with a number.
QString RutaLibroMarcado(const QString& original);

}  // namespace baseria
