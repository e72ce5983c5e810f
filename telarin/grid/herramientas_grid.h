#pragma once
// What the browse grid's tools share: how their dialogs are shown (so that a
// test can take the user's place), the locale's number marks, and the reading
// of numbers shown in cells.
#include "plataforma/decimal.h"

#include <QDialog>
#include <QString>
#include <functional>
#include <optional>

namespace telarin {

// Shows a tool's dialog modally and returns when it has closed. With a driver
// installed the dialog is handed to it instead and counts as closed when the
// driver returns; on the offscreen platform without a driver the program stops
// with a fatal message (nobody could close the dialog).
void MostrarDiálogoGrid(QDialog& diálogo);

using ConductorGrid = std::function<void(QDialog&)>;

// Installs a driver for the life of the object and puts the previous one back.
class ConductorDiálogosGrid {
public:
    explicit ConductorDiálogosGrid(ConductorGrid conductor);
    ~ConductorDiálogosGrid();
    ConductorDiálogosGrid(const ConductorDiálogosGrid&) = delete;
    ConductorDiálogosGrid& operator=(const ConductorDiálogosGrid&) = delete;

private:
    ConductorGrid anterior_;
};

// The workstation's decimal mark and the grouping mark (the other of "," and ".").
QChar MarcaDecimal();
QChar MarcaMiles();

// A text read as a number by the workstation's marks: an optional sign, digits
// with grouping marks and one decimal mark; blanks around it are allowed.
// None for anything else ("12 kg", "", "1.2.3,4,5").
std::optional<plataforma::Decimal> NúmeroLocal(const QString& texto);

// A number as a cell or a total shows it, whatever its format wrote: the money
// sign "$" and one "-" or "+" before the digits in either order, blanks between
// them ("-$ 1.234,5", "$ -1.234,5", "- 12"), the workstation's marks as
// NúmeroLocal reads them, and a closing "%" (porcentaje set; the number as
// written, "15%" is 15). None for anything else ("12 kg", "$", "abc%"). The sums
// of both grids and the export read shown numbers with it.
struct NúmeroMostrado {
    plataforma::Decimal valor;
    bool porcentaje = false;
    // The value it stands for: a percentage as a fraction ("15%" is 0,15).
    plataforma::Decimal Cantidad() const { return porcentaje ? valor / plataforma::Decimal(100) : valor; }
};
std::optional<NúmeroMostrado> LeerNúmeroMostrado(const QString& texto);

// The number at the start of a text (blanks skipped), read by the
// workstation's marks; 0 when the text does not begin with one.
plataforma::Decimal NúmeroAlInicio(const QString& texto);

// A number written in the workstation's form: shortest, its decimal mark.
QString TextoNúmeroLocal(plataforma::Decimal d);

}  // namespace telarin
