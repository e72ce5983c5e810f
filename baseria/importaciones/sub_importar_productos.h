#pragma once
// The product import window: the shared file, sheet, progress and report
// parts over ImportarListaProductos. Registered as "SubImportarProductos" in
// the openers registry.
#include "baseria/importaciones/ventana_importacion.h"

namespace baseria::importaciones {

class SubImportarProductos : public VentanaImportación {
public:
    explicit SubImportarProductos(QWidget* padre = nullptr);
    // Opens the window modally; returns when it closes.
    static void Abrir();

protected:
    InformeImportación Importar(plataforma::Conexión& c, const HojaLibro& hoja, const AvanceImportación& avance) override;
};

}  // namespace baseria::importaciones
