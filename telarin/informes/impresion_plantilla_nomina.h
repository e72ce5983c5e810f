#pragma once
// The payroll period picker: lists the payroll headers whose period ends on a
// given date (one per company) and answers the IdNominaEmpresa of the header the
// user double-clicks, so that a payroll print is made for that company's period.
#include <QDialog>
#include <QString>

namespace telarin {

class BarrT;
class GridEditable;

class ImpresiónPlantillaNómina : public QDialog {
public:
    explicit ImpresiónPlantillaNómina(QWidget* padre = nullptr);

    // FechaFin: the period's end date ("yyyy-MM-dd" or "dd/mm/yyyy"), bound to
    // the query as a date; a text that is no date finds no header. Answers the
    // IdNominaEmpresa of the current row on a double-click ("-1" when no row can
    // be read), or the empty text when the dialog is closed through its bar.
    QString MostrarImpresión(const QString& FechaFin);

    BarrT* Barra() const { return barra_; }
    GridEditable* Grid() const { return ms_; }

private:
    BarrT* barra_;
    GridEditable* ms_;
    QString respuesta_;
};

}  // namespace telarin
