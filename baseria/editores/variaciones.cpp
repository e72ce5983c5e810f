/*
 * Supplies each document editor's settings from one table built in memory, so that the shared
 * frame can look up what varies instead of branching on the editor. A lookup by name walks the
 * same table and hands back a pointer into it. The table is built on the first request and stays
 * unchanged afterwards, so references and pointers taken from it stay good until the program's
 * static data is destroyed.
 */
#include "baseria/editores/variaciones.h"

namespace baseria::editores {

const std::vector<FilaVariación>& VariacionesMarco() {
    // Values are matched to fields by position, and neighbouring ints or bools swapped by mistake
    // would still compile. SubDespachoBásico, with 9, 1, 3, shows its code in box 9, locks from
    // box 1 and hides buttons 1 to 3. Rows stop at the prefix, so the remaining fields keep their
    // defaults: the lines use the same key column as the header, are ordered by Número and carry
    // IdUsuario.
    static const std::vector<FilaVariación> filas = {
        // editor, header, details, key, code box, first locked box, last button hidden,
        // line panel, date check, posting type, renumbering prefix
        {"SubFactura", "Facturas", "FacturasDetalles", "IdFactura", 0, 0, 5, true, true, 1, ""},
        {"SubFacturaPrecioNeto", "Facturas", "FacturasDetalles", "IdFactura", 0, 0, 5, true, true, 1, ""},
        {"SubDespacho", "Despachos", "DespachosDetalles", "IdDespacho", 0, 0, 5, false, false, 0, "DM"},
        {"SubDespachoCódigo", "Despachos", "DespachosDetalles", "IdDespacho", 0, 0, 5, false, false, 0, "DM"},
        {"SubDespachoMóvil", "Despachos", "DespachosDetalles", "IdDespacho", -1, 0, 5, false, false, 0, ""},
        {"SubDespachoBásico", "Despachos", "DespachosDetalles", "IdDespacho", 9, 1, 3, false, false, 0, ""},
        {"SubDespachoTallas", "Despachos", "DespachosDetalles", "IdDespacho", -1, 0, 4, false, false, 0, ""},
        {"SubDespachoEmpaque", "Despachos", "DespachosDetalles", "IdDespacho", -1, 0, 6, false, false, 0, ""},
        {"SubCompra_Basica", "Compras", "ComprasDetalles", "IdCompra", -1, 0, 8, true, true, 2, ""},
        {"SubCompra_Saludable", "Compras", "ComprasDetalles", "IdCompra", -1, 0, 8, true, true, 2, ""},
        {"SubCompra_Descuento", "Compras", "ComprasDetalles", "IdCompra", 0, 0, 0, true, false, 2, ""},
        {"SubNotasClientes", "NotasDebito", "NotasDebitoDetalles", "IdNota", 0, 0, 5, true, true, 8, "ND"},
        {"SubNotasDébitoClienteWizar", "NotasDebito", "NotasDebitoDetalles", "IdNota", 0, 0, 1, false, false, 8, ""},
        {"SubNotasCréditoProveedoresWizar", "NotasCrédito", "NotasCréditoDetalles", "IdNota", 0, 0, 1, false, false, 7, ""},
        {"SubCompra", "Compras", "ComprasDetalles", "IdCompra", 0, 0, 6, true, true, 2, ""},
        {"SubCompra_Empaque", "Compras", "ComprasDetalles", "IdCompra", 0, 0, 6, true, true, 2, "OC"},
        {"SubCompraTallaReferencia", "Compras", "ComprasDetalles", "IdCompra", 0, 0, 6, true, true, 2, "OC"},
        {"SubCompra_ICO", "Compras", "ComprasDetalles", "IdCompra", 0, 0, 6, true, true, 2, ""},
        {"SubCompra_Código", "Compras", "ComprasDetalles", "IdCompra", 0, 0, 6, true, true, 2, ""},
        {"SubNotasProveedores", "NotasCrédito", "NotasCréditoDetalles", "IdNota", 0, 0, 5, false, true, 7, "NC"},
        {"SubNotasProveedores_Elect", "NotasCrédito", "NotasCréditoDetalles", "IdNota", 0, 0, 7, true, true, 7, "NC"},
        {"SubNotasClientes_Elect", "NotasDebito", "NotasDebitoDetalles", "IdNota", 0, 0, 7, true, true, 8, "ND"},
        {"SubEgreso", "Egresos", "EgresosDetalles", "IdPago", -1, 0, 5, true, true, 4, "EG"},
        {"SubReciboCaja", "RecibosCaja", "Reciboscajadetalle", "IdPago", -1, 0, 4, true, true, 3, "RC"},
        {"SubReciboCartera", "RecibosCaja", "Reciboscajadetalle", "IdPago", 0, -1, 0, false, false, 0, ""},
    };
    return filas;
}

// Case is ignored but accents count: "subdespachocódigo" finds its row, while "SubDespachoCodigo"
// does not. The caller must test for nullptr and must not delete the result.
const FilaVariación* VariaciónDe(const QString& editor) {
    // The loop variable has to stay a reference, because its address is returned; a copy would
    // leave the caller with a dangling pointer.
    for (const FilaVariación& f : VariacionesMarco())
        if (f.editor.compare(editor, Qt::CaseInsensitive) == 0) return &f;
    return nullptr;
}

}  // namespace baseria::editores
