#pragma once
// The signals of the column title cell (TítulosColumnas).
#include <QString>
#include <QWidget>

namespace telarin {

// The events of the title cell. They live in a class of their own because the
// meta-object compiler reads only plain class names.
class TitulosColumnasEventos : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

signals:
    // The filter changed through a pop-up or the check box.
    void Change();
    // A click on the cell's own surface; NombreCampo is the field name.
    void Click(const QString& NombreCampo);
    // A separator drag ended with a new width.
    void Resize();
    // A sort request: "Campo Asc" or "Campo Desc", or empty for the list
    // appearance.
    void DblClick(const QString& NombreCampo);
    void MouseDown(short& Button, short& Shift, float& X, float& Y);
    void MouseUp(short& Button, short& Shift, float& X, float& Y);
    // A double click on the separator: the grid fits the column to its content.
    void AutoSize();
    void MarcarDesmarcar(const QString& Valor);
    void CambiosPropiedad(short IdPropiedad, const QString& ValorPropiedad);
    // A persisted property changed (the container marks its form changed).
    void PropiedadCambiada(const QString& nombre);
};

}  // namespace telarin
