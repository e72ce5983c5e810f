#pragma once
// Menú: the application menu panel, a tall panel at the side of a main window.
// From top to bottom: a stack of collapsible menu groups (one open at a time)
// whose entries are the forms of each group, and a task area "TAREAS
// PENDIENTES" with the user's pending tasks. A strip at the right edge widens or
// narrows the panel when dragged; a right click on a group opens the options
// menu (workstation switches kept in section "Menu", and the menu-editing
// mode); a one-minute timer reloads the tasks and polls the support notices.
//
// The groups and entries come from the database (cargar_menu.h) for the
// session's user; the host sets the user and the application name in the
// library's session, then calls LlenarMenú once with the open connection.
#include "lustrin/propiedades.h"
#include "plataforma/conexion.h"

#include <QString>
#include <QTimer>
#include <QWidget>
#include <array>
#include <memory>
#include <vector>

class QAction;
class QLabel;
class QMenu;
class QTableWidget;

namespace telarin {

class BarrT;
class Boton2014;
class MenuItem;
class RegistrosEditables;

class Menu : public QWidget {
    Q_OBJECT
public:
    explicit Menu(QWidget* padre = nullptr);
    ~Menu() override;

    // --- Public members ---
    // Loads the whole panel: the connection becomes the shared one, the
    // database name is kept and the company cache refreshed; then the user's
    // own menu (their Usuarios row asks for it, or the "Menú personalizado"
    // switch is on) or the general one, and the tasks; the timer starts. A
    // failure of the company cache (plataforma::ErrorBaseDatos) or a stored
    // SwMenuPersonalizado that is not a small number (std::invalid_argument)
    // reaches the caller.
    void LlenarMenú(std::shared_ptr<plataforma::Conexión> Conexión, const QString& Bdatos = QString());
    // Sets the library's application name and configuration folder; the other
    // arguments are accepted and not used.
    void IniciarPanel(std::shared_ptr<plataforma::Conexión> ConexiónAux, const QString& IdUsuarioAux,
                      int IntervaloAux, const QString& TablaAux, const QString& NombreAplicación_A,
                      const QString& CarpetaConfiguración_A);
    unsigned char Apariencia() const { return apariencia_; }
    void setApariencia(unsigned char v);
    // Restacks the groups and lays out the task area.
    void CambiarApariencia();
    void ConfigurarTemas(int X, int Y);
    void IniciarTemas();
    // Group Index with its title (a new group for Index above 0; a group that
    // exists already throws std::logic_error).
    void CrearMenúPrincipal(const QString& Título_a, int Index);
    // Entry Index of group IdMenú (std::out_of_range for a missing group).
    void CrearSubMenú(const QString& Título_a, int IdMenú, int Index, int IdBotón);
    // Expands group 0.
    void MostrarMenú();
    void ActivarMayusculas(unsigned char SWValor);
    void OrganizarTareas();
    // Reloads the task list (only while "Mostrar panel de tareas" is on).
    void LlenarTareas();
    QString WebRequest(const QString& URL);
    QString ServidorWEB();

    // Turns the financial obligations that fall due soon into tasks of their
    // responsible users; nothing in the panel runs it.
    void GenerarTareasObligaciones();

    // --- Persistence ---
    void LeerPropiedades(const lustrin::ConjuntoPropiedades& p);
    void EscribirPropiedades(lustrin::ConjuntoPropiedades& p) const;

    // --- Inside, for hosts and tests ---
    int CantidadGrupos() const { return int(grupos_.size()); }
    MenuItem* Cmd(int i) const { return grupos_.at(std::size_t(i)); }
    int GrupoAbierto() const { return abierto_; }
    QWidget* PtrTareas() const { return ptrTareas_; }
    BarrT* BT() const { return bt_; }
    QWidget* FondoTareas() const { return fondoTareas_; }
    int CantidadTareas() const { return tareasCargadas_; }
    Boton2014* CmdT(int i) const { return tareas_.at(std::size_t(i)); }
    QString TagTarea(int i) const { return tagsTareas_.at(std::size_t(i)); }
    QLabel* LblBorde() const { return lblBorde_; }
    QMenu* MenuOpciones() const { return menuOpciones_; }
    QAction* MnuPropiedades(int i) const { return mnuPropiedades_.at(std::size_t(i - 1)); }
    QAction* MnuPersonalizar() const { return mnuPersonalizar_; }
    QTableWidget* MS() const { return ms_; }
    Boton2014* CmdSalir() const { return cmdSalir_; }
    QTimer& TM() { return tm_; }
    int ContadorTareas() const { return contadorTareas_; }
    int ContadorAvisos() const { return contadorAvisos_; }

    // The panel's reactions, as its controls run them.
    void Desplegar(int índice);
    void AbrirOpciones();
    void Personalizar();
    void SalirPersonalizar();
    void TickTM();
    void Distribuir();

signals:
    void Resize();
    void Click(int IdMenu);
    void EjecutarTarea(const QString& IdTarea, const QString& TipoTarea);
    void NuevaTarea();
    // Declared for hosts; the panel raises it nowhere.
    void CambiarTamano();

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void ConectarGrupo(MenuItem* g, int índice);
    void GuardarMarcas() const;
    void CeldaEditada(int fila, int columna);

    std::vector<MenuItem*> grupos_;
    QLabel* lblBorde_ = nullptr;
    QWidget* ptrTareas_ = nullptr;
    BarrT* bt_ = nullptr;
    QWidget* fondoTareas_ = nullptr;
    std::vector<Boton2014*> tareas_;
    std::vector<QString> tagsTareas_;
    int tareasCargadas_ = 0;
    QTableWidget* ms_ = nullptr;
    std::unique_ptr<RegistrosEditables> permisos_;
    Boton2014* cmdSalir_ = nullptr;
    QTimer tm_;
    QMenu* menuOpciones_ = nullptr;
    std::array<QAction*, 4> mnuPropiedades_{};
    QAction* mnuPersonalizar_ = nullptr;

    unsigned char apariencia_ = 0;
    int abierto_ = 0;
    bool arrastrando_ = false;
    int contadorTareas_ = 0;
    int contadorAvisos_ = 0;
    bool llenandoGrid_ = false;
};

using Menú = Menu;

}  // namespace telarin
