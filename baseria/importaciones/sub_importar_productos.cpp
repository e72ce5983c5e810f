#include "baseria/importaciones/sub_importar_productos.h"

#include "baseria/abridores/registro_abridores.h"
#include "baseria/formularios/modal.h"

namespace baseria::importaciones {

namespace {

const bool registradoProductos = [] {
    RegistrarAbridor(QStringLiteral("SubImportarProductos"), [](const QStringList&) {
        SubImportarProductos::Abrir();
        return QString();
    });
    return true;
}();

}  // namespace

// Taller than the form it replaces, so that the report has room under the sheet row.
SubImportarProductos::SubImportarProductos(QWidget* padre) : VentanaImportación(7155, 4800, 960, 1920, 600, padre) {}

void SubImportarProductos::Abrir() {
    SubImportarProductos f;
    MostrarModal(f);
}

InformeImportación SubImportarProductos::Importar(plataforma::Conexión& c, const HojaLibro& hoja,
                                                  const AvanceImportación& avance) {
    return ImportarListaProductos(c, hoja, avance);
}

}  // namespace baseria::importaciones
