#pragma once
// The department column of the touch screens (LstCuentas): one button per
// department (sub-category of category 3) in the order of the workstation's
// setting "ListaDepartamentos", reporting every button it creates
// (AgregoDepartamento) and every department pressed (CambioDepartamento) to its
// host, which passes them to the product pad. SubFiltrarDepartamentos edits the
// setting: departments move between the list of all and the list of visible ones.
//
// "ListaDepartamentos" holds department ids, each followed by "|" ("7|3|12|"):
// only the entries before the last "|" count, each read by its leading number;
// without any "|" there is no list and every department shows. A department's
// position in the list is its button index and the pad's page index; the column
// stacks the buttons in list order with no gap for a listed id that has no
// department (or too short a name).
#include "lustrin/colores.h"

#include <QDialog>
#include <QString>
#include <QWidget>
#include <map>
#include <vector>

class QListWidget;

namespace telarin {
class Boton2014;
}

namespace vendora::touch {

// The entries of a department list: the ids before its last "|", read by their
// leading number ("7|3" gives {7}, "7" and "" give {}, "x|" gives {0}).
std::vector<long long> EntradasListaDepartamentos(const QString& lista);
// The entries written back, each followed by "|".
QString TextoListaDepartamentos(const std::vector<long long>& entradas);

struct Departamento {
    long long id = 0;
    QString nombre;
};
// The departments of category 3, in id order; empty when the read failed.
std::vector<Departamento> LeerDepartamentos();

class LstCuentas : public QWidget {
    Q_OBJECT
public:
    explicit LstCuentas(QWidget* padre = nullptr);

    // One button per department to show, each reported with AgregoDepartamento.
    void LlenarCategorías();
    // Lays out the frame and button 0 (also on every resize).
    void CambiarTamaño();
    // A press on the button of an index (tests and the button's click).
    void Presionar(int Index);

    telarin::Boton2014* Boton(int Index) const;
    int DepartamentoActual() const { return actual_; }
    // The buttons' indices from top to bottom.
    std::vector<int> OrdenVisible() const { return orden_; }

signals:
    void AgregoDepartamento(short Index, const QString& CodCuenta, const QString& NombreCuenta);
    void CambioDepartamento(short Index);

protected:
    void resizeEvent(QResizeEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    telarin::Boton2014* CrearBoton(int Index);
    void UbicarBotones();

    std::map<int, telarin::Boton2014*> cmd_;
    std::vector<int> orden_;
    int actual_ = 0;
    double altoBotón_ = 1005;
    double anchoBotón_ = 2205;
    double izquierdaBotón_ = 30;
    QRectF marco_;
};

class SubFiltrarDepartamentos : public QDialog {
    Q_OBJECT
public:
    explicit SubFiltrarDepartamentos(QWidget* padre = nullptr);

    // Shows the stored choice, modally; stores the working list when the dialog
    // closes, whichever way. Answers an empty text.
    QString Abrir();
    // Loads the working list and both lists from the setting and the table.
    void Cargar();
    // The four buttons: 0 ">", 1 ">>", 2 "<", 3 "<<".
    void Pasar(int Index);

    QListWidget* lstAll = nullptr;
    QListWidget* lstSelected = nullptr;
    std::vector<telarin::Boton2014*> CmdPasar;
    const QString& ListaTrabajo() const { return lista_; }

private:
    QString lista_;
};

}  // namespace vendora::touch
