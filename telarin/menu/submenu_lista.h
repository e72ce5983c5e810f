#pragma once
// SubMenúLista: a short list of text links shown at a screen position as a
// modal pop-up; it answers the value of the chosen link, or "-1" when it is left
// without a choice (it loses the focus, or the pointer leaves it once it has
// moved over it).
//
// A list is ";"-separated items, each a caption, "|" and a value; a value that
// is missing or not a number answers "0".
//
// The record tool bar and its pop-up menu keep one list per button in one
// definition text: records separated by "¦", each the button's index, "|" and
// that button's list.
#include "telarin/emergentes/emergente.h"

#include <QString>
#include <QTimer>
#include <functional>
#include <optional>
#include <vector>

namespace telarin {

class LinkLabel;

class SubMenuLista : public VentanaEmergente {
    Q_OBJECT
public:
    explicit SubMenuLista(QWidget* padre = nullptr);
    static SubMenuLista& Instancia();

    // Shows the list modally with its left at X and its top at Y (screen
    // twips); a list of seven items or more opens higher, by 500 twips for each
    // item beyond six. Answers the chosen value or "-1".
    QString MostrarMenú(int X, int Y, const QString& Lista);

    // The steps of MostrarMenú without the modal showing.
    void Preparar(int X, int Y, const QString& Lista);
    void ClicEnlace(int i);
    const QString& Resultado() const { return resultado_; }
    int CantidadEnlaces() const { return int(enlaces_.size()); }
    LinkLabel* Enlace(int i) const { return enlaces_.at(std::size_t(i)); }
    // The form's top before showing, in twips.
    double ArribaTwips() const { return arriba_; }
    // One tick of the leave watch.
    void TickSalida();

protected:
    void mouseMoveEvent(QMouseEvent* e) override;
    bool event(QEvent* e) override;

private:
    void Cerrar();

    QString resultado_ = QStringLiteral("-1");
    QString lista_;
    double arriba_ = 0;
    std::vector<LinkLabel*> enlaces_;
    QTimer temporizador_;
};

using SubMenúLista = SubMenuLista;

// Shows a sub-menu list through the function in force (the pop-up above unless
// a host or test put another in place; an empty function restores it).
using MostradorSubMenú = std::function<QString(int X, int Y, const QString& Lista)>;
QString MostrarSubMenú(int X, int Y, const QString& Lista);
void FijarMostradorSubMenú(MostradorSubMenú mostrador);

// The list of button `índice` in a definition text: its record without the
// index, its "|" and one trailing ";". Empty when the text has no record for
// the button; nothing when a record cannot be read.
std::optional<QString> SubListaDeBotón(const QString& definición, int índice);

// An answer of the list read as a byte (0 to 255, halves to even); nothing for
// "-1" or any text that is not such a number.
std::optional<int> OperaciónDeRespuesta(const QString& respuesta);

}  // namespace telarin
