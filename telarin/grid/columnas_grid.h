#pragma once
// ColumnasGrid: the design-time editor of an editable grid's column string. It
// shows the string as a list of columns, edits the fields of one column at a
// time, adds columns picked from the columns of the grid's table (read with
// "sp_columns" on the shared connection: the editor opens no connection of its
// own), removes and reorders columns, and hands the string back to the grid.
#include <QDialog>
#include <QString>
#include <array>
#include <vector>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QWidget;

namespace telarin {

class GridEditable;

class ColumnasGrid : public QDialog {
    Q_OBJECT
public:
    explicit ColumnasGrid(GridEditable* grid, QWidget* padre = nullptr);

    // Takes the grid's connection fields and column string and shows column 0.
    void MostrarPágina();
    // Stores the column on show and hands the string to the grid.
    void Aplicar();
    // Commands 0 to 5: add, remove, up, down, connection panel, accept the panel.
    void Operación(int índice);
    // Chooses a line of the column list.
    void ElegirColumna(int índice);
    // A double click on a line of the list of the table's columns.
    void AgregarCampo(int línea);

    const QString& Copia() const { return copia_; }
    int ColumnaEnPantalla() const { return columna_; }
    bool Editado() const { return editado_; }
    QListWidget* LstCampos() const { return lstCampos_; }
    QListWidget* LstAgregar() const { return lstAgregar_; }
    QWidget* PtrAgregar() const { return ptrAgregar_; }
    QWidget* PtrConexión() const { return ptrConexión_; }
    // The text box of a text field of the record (0, 1, 2, 6, 7, 8, 12, 13, 14).
    QLineEdit* Caja(int campo) const;
    // The lists of fields 3, 4 and 5 and the check boxes of fields 9, 10 and 11.
    QComboBox* Lista(int campo) const;
    QCheckBox* Casilla(int campo) const;
    QLineEdit* CajaConexión(int i) const { return conexión_[std::size_t(i)]; }

private:
    void MostrarColumna(int i);
    void GuardarColumna();
    void LlenarLista();
    bool ListarCamposTabla();

    GridEditable* grid_;
    QString copia_;
    int columna_ = 0;
    bool editado_ = false;
    bool llenando_ = false;
    std::array<QLineEdit*, 15> cajas_{};
    std::array<QComboBox*, 15> listas_{};
    std::array<QCheckBox*, 15> casillas_{};
    std::array<QLineEdit*, 3> conexión_{};
    std::vector<int> tiposAgregar_;  // the data type code beside each line of lstAgregar_
    QListWidget* lstCampos_ = nullptr;
    QListWidget* lstAgregar_ = nullptr;
    QWidget* ptrAgregar_ = nullptr;
    QWidget* ptrConexión_ = nullptr;
};

}  // namespace telarin
