#pragma once
// The editors of a browse grid's column layout (columnas_consulta.h): a list of
// the columns, the fields of one column at a time, columns added from the
// columns of the grid's table (read with "sp_columns" on the shared
// connection, names compared without regard to case), removed and moved.
//   Propiedades             the user's own layout of one grid, saved under the
//                           grid's settings name or reset to the design;
//   ColumnasConfiguración   the design-time page: the grid's section of
//                           PropiedadesColumnas and its connection values.
// The base also serves the business library's five-field column lists.
#include <QDialog>
#include <QString>
#include <array>
#include <vector>

class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QWidget;

namespace telarin {

class SuperGrid;

class EditorColumnasConsulta : public QDialog {
public:
    // `campos`: 9 for the browse grid's records, 5 for plain column lists
    // (name, caption, width, alignment, format).
    explicit EditorColumnasConsulta(int campos, QWidget* padre = nullptr);

    // Takes a layout as the working copy and shows its first column.
    void Cargar(const QString& disposición);
    // A pick in the column list.
    void ElegirColumna(int i);
    // Commands: 0 add, 1 remove, 2 up, 3 down; higher ones are the editor's own.
    void Operación(int i);
    // A click on a line of the list of the table's columns.
    void AgregarCampo(int línea);
    // Writes the values on show into the working copy.
    void GuardarColumna();

    const QString& Copia() const { return copia_; }
    int ColumnaEnPantalla() const { return columna_; }
    bool Editado() const { return editado_; }
    QListWidget* LstCampos() const { return lstCampos_; }
    QListWidget* LstAgregar() const { return lstAgregar_; }
    QWidget* PtrAgregar() const { return ptrAgregar_; }
    // Field boxes: 0 name, 1 caption, 2 width, 8 characters typed before searching.
    QLineEdit* Caja(int campo) const;
    // Lists: 3 alignment, 4 format, 5 title appearance, 6 filter fill mode.
    QComboBox* Lista(int campo) const;

protected:
    virtual QString TablaDatos() const = 0;
    virtual void OperaciónPropia(int) {}
    // A new column's record for a field of the table with its type code.
    virtual QString RegistroNuevo(const QString& nombre, int tipo) const;
    // Called after a column is added.
    virtual void Agregada() {}
    QWidget* Botonera() const { return botonera_; }

    int campos_;
    QString copia_;

private:
    void LlenarLista();
    void MostrarColumna(int i);
    bool ListarCamposTabla();
    int Cantidad() const;

    int columna_ = 0;
    bool editado_ = false;
    bool llenando_ = false;
    QString función_;  // field 7 of the column on show, carried unchanged
    std::array<QLineEdit*, 9> cajas_{};
    std::array<QComboBox*, 9> listas_{};
    std::vector<int> tiposAgregar_;
    QListWidget* lstCampos_ = nullptr;
    QListWidget* lstAgregar_ = nullptr;
    QWidget* ptrAgregar_ = nullptr;
    QWidget* botonera_ = nullptr;
};

class Propiedades : public EditorColumnasConsulta {
public:
    explicit Propiedades(QWidget* padre = nullptr);
    // Shows the chooser modally for a grid's active layout; answers 0.
    static short Mostrar(const QString& disposición, const QString& tabla, const QString& nombreAjustes);
    void Preparar(const QString& disposición, const QString& tabla, const QString& nombreAjustes);

protected:
    QString TablaDatos() const override { return tabla_; }
    // 4 reset to the design and close, 5 save and close.
    void OperaciónPropia(int i) override;

private:
    QString tabla_, ajustes_;
};

class ColumnasConfiguración : public EditorColumnasConsulta {
public:
    explicit ColumnasConfiguración(SuperGrid* grid, QWidget* padre = nullptr);
    // Takes the grid's connection values and its section of the layout.
    void MostrarPágina();
    // Hands the working copy (with the column on show) to the grid.
    void Aplicar();
    QLineEdit* CajaConexión(int i) const { return conexión_[std::size_t(i)]; }
    QWidget* PtrConexión() const { return ptrConexión_; }

protected:
    QString TablaDatos() const override;
    // 4 connection panel, 5 accept the panel.
    void OperaciónPropia(int i) override;
    void Agregada() override;

private:
    SuperGrid* grid_;
    std::array<QLineEdit*, 3> conexión_{};
    QWidget* ptrConexión_ = nullptr;
};

}  // namespace telarin
