#pragma once
// SubMenú: the grid tool strip, ten small icon buttons for the tools of a browse
// grid followed by the company selector. The record tool bar holds one
// (BarraEstado), relays its clicks to the host, drives two of its buttons from
// the grid and adds the chosen company to its filter.
//
// The strip decides from the logged-in user's row of UsuariosConsulta whether
// the selector is offered and which company is in force. Rights fail closed: a
// user without a row, or tied to one company without a valid IdEmpresa, gets no
// company at all (EmpresaSinAcceso), never all of them.
#include "telarin/barras/filtro_periodo.h"

#include <QString>
#include <QWidget>
#include <array>

namespace telarin {

class Boton2014;
class SelectorEmpresa;

class SubMenu : public QWidget {
    Q_OBJECT
public:
    explicit SubMenu(QWidget* padre = nullptr);

    // Lays the strip out and applies the company rules; with SwMostrarEmpresa 0
    // the selector is left out and every company is in force.
    void OrganizarControles(unsigned char SwMostrarEmpresa);
    // Two "|"-fields: button 6's pressed state and button 7's enabled state,
    // each a number (0 false) or a truth word; a bad field ends the call.
    void EstadoBotones(const QString& Información);
    void DehabilitarBoton(int Index);
    // The company in force: its id, TodasLasEmpresas or EmpresaSinAcceso.
    int IdEmpresaContable() const { return idEmpresaContable_; }

    Boton2014* CmdOperación(int i) const { return botones_.at(std::size_t(i)); }
    SelectorEmpresa* Empresas() const { return empresas_; }
    // Whether the strip is wide enough to show the selector.
    bool SelectorVisible() const;

signals:
    void Click(int Index);
    // The company selector changed and IdEmpresaContable follows it.
    void ActualizarFiltro();

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void CambioEmpresa();

    std::array<Boton2014*, 10> botones_{};
    SelectorEmpresa* empresas_ = nullptr;
    int idEmpresaContable_ = 0;
};

using SubMenú = SubMenu;

}  // namespace telarin
