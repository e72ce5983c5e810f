#pragma once
// The contact import window: the column guide, the role of the imported
// contacts (employees with their contract, customers or suppliers) and the
// shared file, sheet, progress and report parts. Registered as
// "SubImportarClientes" in the openers registry.
#include "baseria/importaciones/ventana_importacion.h"

class QRadioButton;
class QTableWidget;

namespace baseria::importaciones {

class SubImportarClientes : public VentanaImportación {
public:
    explicit SubImportarClientes(QWidget* padre = nullptr);
    // Opens the window modally; returns when it closes.
    static void Abrir();

    unsigned char TipoContacto = kEmpleados;
    QTableWidget* MS = nullptr;
    std::vector<QRadioButton*> Opt;

protected:
    InformeImportación Importar(plataforma::Conexión& c, const HojaLibro& hoja, const AvanceImportación& avance) override;
};

}  // namespace baseria::importaciones
