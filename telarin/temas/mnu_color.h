#pragma once
// The colour list: a small borderless pop-up of 48 colour buttons from which the
// document editor's commands choose a text colour.
#include "telarin/temas/tema.h"

#include <QDialog>
#include <array>

class QPushButton;
class QTimer;

namespace telarin {

class MnúColor : public QDialog {
    // No Q_OBJECT: the meta-object compiler does not read accented class names,
    // and the class declares no signals of its own.
public:
    explicit MnúColor(QWidget* padre = nullptr);

    // Shows the list modally near `posición` ("x|y", screen pixels) and answers
    // the chosen colour as decimal text ("0" for black), or "-1" when the list
    // closed without a choice.
    QString ListaColores(const QString& posición);

    // The colours of the buttons, row by row (8 columns, 6 rows).
    static constexpr int Columnas = 8;
    static constexpr int Filas = 6;
    static const std::array<ColorTema, Columnas * Filas>& Colores();

    // The steps behind the list, for tests.
    void Colocar(const QString& posición);
    void ElegirBotón(int índice);
    QString Respuesta() const { return respuesta_; }
    QPushButton* Botón(int índice) const { return botones_[std::size_t(índice)]; }
    // One tick of the self-close timer with the pointer at `cursor` (screen pixels):
    // the first tick that finds it outside closes the list.
    void TicFuera(const QPoint& cursor);
    bool TemporizadorActivo() const;

protected:
    void enterEvent(QEnterEvent* evento) override;

private:
    std::array<QPushButton*, Columnas * Filas> botones_{};
    QTimer* temporizador_ = nullptr;
    QString respuesta_;
};

}  // namespace telarin
