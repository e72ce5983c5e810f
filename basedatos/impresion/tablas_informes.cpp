#include "basedatos/impresion/tablas_informes.h"

namespace basedatos {

std::vector<Tabla> TablasInformesGrid() {
    using namespace tipos;
    return {
        // ConfiguraciónCampos is the report definition of the grid report
        // designer; AltoFila the row height (twips) of the report as a document.
        {QString::fromUtf8("ImpresiónInformes"),
         {
             {"Id", Id},
             {"IdFormulario", Entero},
             {"IndexGrid", Entero},
             {"ConfiguraciónCampos", Texto},
             {"IdUsuario", Entero},
             {"NombreInforme", Texto},
             {"SwPedirEmpresa", Sw},
             {"AltoFila", Entero, "300"},
         },
         {{{"IdFormulario", "IndexGrid"}}}},
    };
}

}  // namespace basedatos
