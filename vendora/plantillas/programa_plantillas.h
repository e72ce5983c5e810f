#pragma once
// vendora-plantillas: the template designer as a program of its own. A user
// logs in through the security class; only an administrator may write the
// templates that every station prints.
#include <QMainWindow>
#include <memory>

class QApplication;
class QComboBox;

namespace telarin {
class DiseñadorPlantillas;
}

namespace vendora {

// The main window: the list of templates and the designer.
class VentanaPlantillas : public QMainWindow {
public:
    explicit VentanaPlantillas(QWidget* padre = nullptr);
    telarin::DiseñadorPlantillas& Diseñador() { return *diseñador_; }
    QComboBox* Plantillas() const { return plantillas_; }
    void LlenarPlantillas();

private:
    telarin::DiseñadorPlantillas* diseñador_;
    QComboBox* plantillas_;
};

// The window for the session's user; nullptr (after telling why) when the user
// is no administrator.
std::unique_ptr<VentanaPlantillas> AbrirVentanaPlantillas();

// Registers "DiseñadorPlantillas" {} (administrators only; answers "1" shown, "0"
// refused), "ImportarImpresión" {idImpresión} -> "1" imported / "0", and the payroll
// period picker "ImpresiónPlantillaNómina" {FechaFin} -> IdNominaEmpresa, "-1" or "".
void RegistrarAbridoresPlantillas();

int IniciarProgramaPlantillas(QApplication& app);

}  // namespace vendora
