#pragma once
// MenuInformes: the side panel in which a user builds a report over a grid's
// columns. The host hands it the grid's column list (and the id of a saved
// report); the panel shows the columns as a check list, and per checked column
// a subtotal function and an optional filter. The result is the report
// definition (configuracion_campos.h), handed to the host in the events; the
// panel stores nothing itself.
//
// TipoInforme 0 (grouped report): function, filter operator and value, the
// group-totals switch and four command buttons (0 close, 1 show, 2 save,
// 3 rename: their meaning is the host's). TipoInforme 1 (cross-tab): row
// fields, a value field with its function and mask, a column field and filter
// fields, no commands.
#include "plataforma/evento.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace telarin {

class MenuInformes : public QWidget {
public:
    explicit MenuInformes(QWidget* padre = nullptr);

    // Loads the panel: the column list (every record taken as a report column,
    // with "NA" and an empty filter value at 8 and 9) and, for an id above 0,
    // the saved definition of ImpresiónInformes, whose columns are checked. A
    // loaded definition is raised at once as Operación 1.
    void CargarMenú(const QString& PropiedadesColumnas_m, int IdInforme_Aux);
    // Highlights the first column of that field name (no entry when none).
    void SeleccionarCampo(const QString& NombreCampo);
    // Writes a column property (1 caption, 2 width, 3 alignment, 4 format code)
    // into the column's record of the list and of the definition.
    void CambiarPropiedad(const QString& NombreCampo, int IdCampo, const QString& Valor);

    unsigned char TipoInforme() const { return tipoInforme_; }
    void setTipoInforme(unsigned char v);

    const QString& ConfiguraciónCampos() const { return definición_; }
    const QString& ListaColumnas() const { return columnas_; }
    const QString& ListaFiltros() const { return filtros_; }
    int IdInforme() const { return idInforme_; }

    // The panel's controls, for hosts and tests.
    QListWidget* LstCampos(int i) const { return lst_[i]; }
    QComboBox* CmbCampo(int i) const { return cmb_[i]; }
    QLineEdit* TxtFiltro() const { return txtFiltro_; }
    QCheckBox* ChkCampo() const { return chk_; }
    QPushButton* CmdOperación(int i) const { return cmd_[i]; }
    QLabel* LblTítulos(int i) const { return lblTítulos_[i]; }

    // A column checked or unchecked: the definition (0) or the filter fields (1).
    plataforma::Evento<QString, int> CambiarColumnas;
    // Cross-tab mode: a choice in CmbCampo(Index).
    plataforma::Evento<QString, int> CambiarInforme;
    // A command button (Index), the definition and the group-totals switch
    // (0 unchecked, 1 checked).
    plataforma::Evento<int, QString, int> Operación;

private:
    void LlenarListas();
    void Distribuir();
    void MostrarPropiedades(int r);
    void CambioMarca(int lista, QListWidgetItem* item);
    void EscribirCampo(int posición, const QString& valor);
    void AplicarTema();

    unsigned char tipoInforme_ = 0;
    QString columnas_, definición_, filtros_, guardada_;
    int idInforme_ = -1;
    bool llenando_ = false, listo_ = false;

    QFrame* fondoLista_ = nullptr;
    QFrame* fondoPropiedades_ = nullptr;
    QFrame* fondoFiltros_ = nullptr;
    QFrame* fondoMenu_ = nullptr;
    QLabel* títulos_[3] = {};
    QListWidget* lst_[2] = {};
    QComboBox* cmb_[4] = {};
    QLabel* lblTítulos_[4] = {};
    QLineEdit* txtFiltro_ = nullptr;
    QCheckBox* chk_ = nullptr;
    QPushButton* cmd_[4] = {};
};

}  // namespace telarin
