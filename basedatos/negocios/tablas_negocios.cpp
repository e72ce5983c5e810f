#include "basedatos/negocios/tablas_negocios.h"

namespace basedatos {

namespace {

using namespace tipos;

// The payment schedule of a deal: free text lines ("30 % al firmar", ...), in
// the order they were added.
Tabla NegociosFormaPago() {
    return {QStringLiteral("NegociosFormaPago"),
            {
                {"Id", Id},
                {"IdNegocio", Entero},
                {"IdUsuario", Entero},
                {"Descripcion", Texto},
            },
            {{{"IdNegocio"}}}};
}

}  // namespace

std::vector<Tabla> TablasNegocios() { return {NegociosFormaPago()}; }

std::vector<Vista> VistasNegocios() {
    return {
        // Every quote with what a deal shows of it: its date, the total of its
        // product lines (with their taxes when the quote charges them: a line's
        // consumption tax, else its VAT), each amount to the cent as the quote's
        // editor shows it, and its footer discount, a fraction of that total.
        {QStringLiteral("CotizacionesConsulta"),
         QStringLiteral("SELECT c.IdCotización, c.Código, c.IdEmpresa, c.IdCliente, c.Fecha, "
                        "COALESCE((SELECT SUM(ROUND(d.PrecioUnidad * d.Cantidad, 2) + CASE WHEN c.AplicarIva = 1 "
                        "THEN ROUND(ROUND(d.PrecioUnidad * d.Cantidad, 2) * CASE WHEN COALESCE(d.ICO_Porcentaje, 0) > 0 "
                        "THEN d.ICO_Porcentaje ELSE COALESCE(d.IvaPorcentaje, 0) END, 2) ELSE 0 END) "
                        "FROM CotizacionesDetalles d WHERE d.IdCotización = c.IdCotización), 0) AS Total, "
                        "COALESCE(c.Descuento, 0) AS Descuento_Porcentaje_PieCotizacion "
                        "FROM Cotizaciones c"),
         {QStringLiteral("IdCotización"), QStringLiteral("Código"), QStringLiteral("IdEmpresa"), QStringLiteral("IdCliente"),
          QStringLiteral("Fecha"), QStringLiteral("Total"), QStringLiteral("Descuento_Porcentaje_PieCotizacion")}},
    };
}

}  // namespace basedatos
