#pragma once
// The operator list of the column filter: a small column of seven buttons, one
// per comparison ("=", ">", ">=", "<", "<=", "<>" and "><" for a range). It
// opens over the filter pop-up's operator button and answers the caption of
// the button clicked; there is no key and no automatic close, a button is the
// only way out.
#include "telarin/emergentes/emergente.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace telarin {

class Boton2014;

// A button with the look of the operator buttons (white, grey under the
// pointer, black bold caption), shared by this list and the column filter.
Boton2014* BotónOperadorFiltro(QWidget* padre, const QString& texto);

class LstFiltros : public VentanaEmergente {
    Q_OBJECT
public:
    explicit LstFiltros(QWidget* padre = nullptr);
    static LstFiltros& Instancia();

    // The seven operators, in the order of the buttons.
    static const QStringList& Operadores();

    // Shows the list modally with its left at x and its top at y + 20 (twips,
    // the filter pop-up's own left and top) and answers the chosen operator, or
    // `actual` when the window is closed without one.
    QString MostrarLista(const QString& actual, int x, int y);

    // MostrarLista's steps without the modal showing.
    void Preparar(const QString& actual, int x, int y);
    const QString& Resultado() const { return resultado_; }
    Boton2014* Botón(int i) const { return botones_.at(static_cast<std::size_t>(i)); }

protected:
    bool CierreAutomáticoSuspendido() const override { return true; }
    void paintEvent(QPaintEvent* e) override;

private:
    std::vector<Boton2014*> botones_;
    QString resultado_;
};

}  // namespace telarin
