#pragma once
// The saved grid reports: the relay ActualizarEventos through which the
// designer reaches its grid, the designer window InformesBásicos around the
// panel MenuInformes, and the pop-up list SubInformesLista of a grid's saved
// reports. Reports are rows of ImpresiónInformes (Id, IdFormulario, IndexGrid,
// ConfiguraciónCampos, IdUsuario, NombreInforme, SwPedirEmpresa, AltoFila);
// every value is bound, and a definition is checked against the grid's columns
// before it is saved.
#include "plataforma/evento.h"

#include <QDialog>
#include <QString>
#include <QWidget>
#include <vector>

namespace telarin {

class MenuInformes;
class SuperGrid;

// The relay: ActualizarInforme raises Actualizar with the same values, at once.
class ActualizarEventos {
public:
    void ActualizarInforme(const QString& InfColumnas_a, int Index, int SWInfGrupo) { Actualizar(InfColumnas_a, Index, SWInfGrupo); }
    // (definition, Index: 0 the designer closed, 1 show it; group-totals switch)
    plataforma::Evento<QString, int, int> Actualizar;
};

// The designer window: borderless, outside the task bar, always on top, not modal.
class InformesBásicos : public QWidget {
public:
    // The one window of the process, created on first use.
    static InformesBásicos& Instancia();
    static bool Existe();

    // Keeps the ids and the relay, loads the panel (a saved report is shown in
    // the grid before the window is), and places the window with its
    // bottom-right corner just inside the screen point (pixels).
    void AbrirInforme(ActualizarEventos* Eventos_a, int PosX_a, int PosY_a, const QString& Columnas_a, int IdFormulario_a,
                      int IndexGrid_a, int IdInforme_a);
    void ActualizarPropiedad(const QString& NombreCampo, int IdCampo, const QString& Valor);
    // A grid that goes away: when the window speaks to its relay it is hidden
    // and forgets it.
    void OlvidarEventos(const ActualizarEventos* eventos);

    MenuInformes* Menu() const { return menú_; }
    int IdInforme() const { return idInforme_; }
    int IdFormulario() const { return idFormulario_; }
    int IndexGrid() const { return indexGrid_; }

    // Saves the definition: a new report asks its name and is inserted (and
    // keeps the id it gets), a saved one has its definition updated. False when
    // nothing was saved (cancelled, refused or failed; the reason is shown).
    bool Grabar(const QString& definición);
    // Asks a new name for the saved report.
    bool CambiarNombre();

private:
    explicit InformesBásicos(QWidget* padre = nullptr);
    void Operación(int Index, const QString& InfCampos_A, int SWGrupo);
    bool DefiniciónVálida(const QString& definición);

    MenuInformes* menú_ = nullptr;
    ActualizarEventos* eventos_ = nullptr;
    QString columnas_;
    int idFormulario_ = 0, indexGrid_ = 0, idInforme_ = -1;
};

// One saved report of a grid: its name as typed (";" and "|" included) and its id.
struct InformeGuardado {
    QString nombre;
    int id = 0;
};
// The saved reports of a grid (its form and grid index), in the order saved;
// empty when there are none or they cannot be read.
std::vector<InformeGuardado> InformesGuardados(int idFormulario, int indexGrid);
// The same from a list text "name|id" records joined by ";", followed by "¦":
// each record's id is the number after its last "|", and a ";" inside a name
// does not end the record.
std::vector<InformeGuardado> LeerListaInformes(const QString& lista);

// The pop-up list of a grid's saved reports, "Nuevo Informe" first.
class SubInformesLista : public QDialog {
public:
    // PosX_a, PosY_a: a screen point in twips; the list opens upwards from it.
    // Answers "-1" for "Nuevo Informe", the id of the chosen report, or "0"
    // when the list closed without a choice.
    static QString MostrarMenú(double PosX_a, double PosY_a, const std::vector<InformeGuardado>& informes);
    static QString MostrarMenú(double PosX_a, double PosY_a, const QString& Lista_a);

    explicit SubInformesLista(const std::vector<InformeGuardado>& informes, QWidget* padre = nullptr);
    explicit SubInformesLista(const QString& Lista_a, QWidget* padre = nullptr);
    const QString& Respuesta() const { return respuesta_; }
    // The captions of the links, in order.
    QStringList Enlaces() const;
    void Elegir(int i);

private:
    std::vector<InformeGuardado> registros_;
    QString respuesta_ = QStringLiteral("0");
};

// Installs the designer as the browse grids' report hook (tool-bar command 3).
void InstalarInformesGrid();

// What the hook does for one grid: the list of saved reports (when there is
// one), then the designer on the choice.
void AbrirInformesGrid(SuperGrid& grid, const QString& listaInformes, double PosX, double PosY);

}  // namespace telarin
