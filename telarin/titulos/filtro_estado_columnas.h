#pragma once
// The state filter of a column title cell of the state appearance: a narrow
// borderless pop-up under the cell with five picture buttons in a column (new,
// saved, voided and pending records, and all records). A click answers "0" to
// "3" or "*"; Esc answers the empty text; when the pointer stays away the
// pop-up fades out and closes, answering the cell's current value.
#include "telarin/emergentes/emergente.h"

#include <QImage>
#include <QString>
#include <vector>

namespace telarin {

class Boton2014;

class FiltroEstadoColumnas : public VentanaEmergente {
    Q_OBJECT
public:
    explicit FiltroEstadoColumnas(QWidget* padre = nullptr);
    static FiltroEstadoColumnas& Instancia();

    // Shows the pop-up modally with its top-left corner at the screen point
    // (x, y) in pixels. `datosFiltro` is the cell's width in twips and its
    // current value, joined by "|".
    QString MostrarFiltro(int x, int y, const QString& datosFiltro);

    // MostrarFiltro's steps without the modal showing.
    void Preparar(int x, int y, const QString& datosFiltro);
    const QString& ResultadoFiltro() const { return resultadoFiltro_; }
    Boton2014* Botón(int i) const { return cmd_.at(static_cast<std::size_t>(i)); }

    // The picture of state button i (0 new, 1 saved, 2 voided, 3 pending,
    // 4 all), 16 x 16.
    static QImage ImagenEstado(int i);

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void keyPressEvent(QKeyEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    std::vector<Boton2014*> cmd_;
    QString resultadoFiltro_;
};

}  // namespace telarin
