#pragma once
// MenúFrm: the record tool bar's pop-up menu. When the pointer rests on the
// tool bar's menu button, it shows every command button of the bar as a column
// of picture buttons standing above the bar; a click on one runs it (first
// offering its sub-menu list when the bar has one) and closes the menu. It
// fades out and closes by itself once the pointer has entered it and then
// stayed away for twelve ticks; while a click is being handled it stays.
#include "telarin/emergentes/emergente.h"

#include <QImage>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <vector>

namespace telarin {

class Boton2014;

// What the pop-up menu reads from the tool bar it serves, and how it answers.
class FuenteMenuFrm {
public:
    virtual ~FuenteMenuFrm() = default;
    virtual int NBotones() const = 0;
    virtual QImage BotonIconPicture(int Index) const = 0;
    // TipoPropiedad 0 the visibility (bool), 1 the caption, 2 the help text.
    virtual QVariant PropiedadesBotones(int Index, int TipoPropiedad) const = 0;
    virtual void EjecutarMenú(int Index, int IdOperación) = 0;
};

class MenuFrm : public VentanaEmergente {
    Q_OBJECT
public:
    explicit MenuFrm(QWidget* padre = nullptr);
    static MenuFrm& Instancia();

    // Shows the menu for a tool bar: its bottom edge on Y and its left 22 twips
    // right of X (screen twips), as high as the height available less 780.
    // While it is shown, a further call only takes the new definition text.
    void Mostrar(FuenteMenuFrm* barra, double X, double Y, double AltoDisponible, const QString& Lista);
    // Closes the menu unless the pointer has moved over it since it was shown.
    void Salir();

    // A click on button i, as the user's click runs it.
    void ClicBotón(int i);

    bool Mostrado() const { return mostrado_; }
    bool Entrado() const { return entrado_; }
    bool Ocupado() const { return ocupado_; }
    int CantidadBotones() const { return int(botones_.size()); }
    Boton2014* Cmd(int i) const { return botones_.at(std::size_t(i)); }
    const QString& Lista() const { return lista_; }

protected:
    void mouseMoveEvent(QMouseEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    bool CierreAutomáticoSuspendido() const override { return ocupado_; }

private:
    void Cerrar();
    void Conectar(Boton2014* b, int i);

    FuenteMenuFrm* barra_ = nullptr;
    QPointer<QObject> vidaBarra_;
    QString lista_;
    double x_ = 0, y_ = 0;
    bool mostrado_ = false;
    bool entrado_ = false;
    bool ocupado_ = false;
    std::vector<Boton2014*> botones_;
};

using MenúFrm = MenuFrm;

}  // namespace telarin
