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

// The main window: the list of templates and the designer, which opens with
// the first template of the list. Leaving a template with edits not saved
// (choosing another, a new one, or closing the window) asks whether to save
// them, discard them or stay.
class VentanaPlantillas : public QMainWindow {
public:
    explicit VentanaPlantillas(QWidget* padre = nullptr);
    telarin::DiseñadorPlantillas& Diseñador() { return *diseñador_; }
    QComboBox* Plantillas() const { return plantillas_; }
    void LlenarPlantillas();
    int PlantillaActual() const { return actual_; }
    // The open template differs from the one stored.
    bool HayCambios();
    // True when the open template may be left: no edits, saved, or discarded.
    bool PuedeDejarPlantilla();

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    bool AbrirPlantilla(int id);
    telarin::DiseñadorPlantillas* diseñador_;
    QComboBox* plantillas_;
    int actual_ = 0;
};

// The window for the session's user; nullptr (after telling why) when the user
// is no administrator.
std::unique_ptr<VentanaPlantillas> AbrirVentanaPlantillas();

// Installs the journal entry viewer and registers "DiseñadorPlantillas" {} (administrators only; answers "1" shown, "0"
// refused), "ImportarImpresión" {idImpresión} -> "1" imported / "0", and the payroll
// period picker "ImpresiónPlantillaNómina" {FechaFin} -> IdNominaEmpresa, "-1" or "".
void RegistrarAbridoresPlantillas();

int IniciarProgramaPlantillas(QApplication& app);

}  // namespace vendora
