/*
 * Turns the basic sales invoice into one sold by product and package, mostly through data: the
 * base description is copied, relabelled and given other header boxes and grid columns, and the
 * constructor hands it to SubFactura. The base works out the amounts and reacts to product,
 * package and price; the overrides here only route cells and one command to it. The column text,
 * the Columna enum, the header boxes and the client field positions are matched by index alone, so
 * they have to change together.
 */
#include "baseria/ventas/sub_factura_empaque.h"

#include "baseria/abridores/registro_abridores.h"
#include "telarin/grid/grid_editable.h"
#include "telarin/textbox/textbox.h"

namespace baseria::ventas {

using editores::DescripciónEditor;
using editores::ImportesLínea;
using plataforma::Decimal;
using plataforma::Valor;

namespace {

// Two fields are put before these in both customer boxes, so DíasFactura is field 4, IdVendedor 7,
// ListaPrecio 8, Descuento 9 and SWCree 10; the constructor's camposCliente_ follows that
// numbering.
const char* const kClientesEmpaque =
    "Dirección,Teléfono1,DíasFactura,AplicaRetención,IdRetención,IdVendedor,ListaPrecio,Descuento,SWCree";

DescripciónEditor DescripciónEmpaque() {
    DescripciónEditor d = DescripciónFactura();
    d.variación = {"SubFacturaEmpaque", "Facturas", "FacturasDetalles", "IdFactura", kCódigo, 0, 5, true, true, 1, ""};
    d.botones = QStringLiteral("0|0|0|0|0|0|0;|Grabar y salir|Agregar detalle de la factura|Borrar detalle de la factura|"
                               "Agregar observación del producto|Configurar en centro de costos|Agregar cliente;||||||");
    // One icon for each of the seven buttons, in the same order; the last, number 6, is the
    // command OperaciónPropia answers.
    d.iconos = {IconoBarra::Salir,  IconoBarra::Grabar,    IconoBarra::Agregar,     IconoBarra::BorrarDetalle,
                IconoBarra::Buscar, IconoBarra::Funciones, IconoBarra::Domiciliario};
    d.cajas[kFecha].rótulo = QStringLiteral("Factura");
    d.cajas[kVence].bloqueada = true;
    d.cajas[kCliente].campos = QStringLiteral("IdCliente,Empresa,") + QString::fromUtf8(kClientesEmpaque);
    d.cajas[kNit].campos = QStringLiteral("IdCliente,DocNúmero,") + QString::fromUtf8(kClientesEmpaque);
    d.cajas[kNit].rótulo = QStringLiteral("NIT O C.C.");
    d.cajas[kTipoRetención].rótulo = QStringLiteral("Concepto retención");
    d.cajas[kDespachado].rótulo = QStringLiteral("Despachado");
    d.cajas[kElaborado].rótulo = QStringLiteral("Empleado que elaboro la factura");
    d.cajas[kEmpresa].bloqueada = true;
    d.cajas[kListaPrecio].bloqueada = true;
    // The delivery note, the remark and the debit account share the last row.
    d.cajas.resize(kObservaciones);
    // With the list cut at the remark, these three land on indexes 23, 24 and 25, the values of
    // the Caja enum; another order would make those constants point at the wrong box.
    d.cajas.push_back(CajaVenta("CódigoRemisión", "Remisión", 240, 3020, 1700));
    d.cajas.push_back(CajaVenta("Observaciones", "Observación", 2060, 3020, 5180));
    d.cajas.push_back(CajaVenta("PUC_Debito", "Debitese", 7360, 3020, 4960, 0, 2, "PUC_Consulta", "Id,Cuenta,NombreCuenta"));
    // Ten columns in the order of Columna. Those whose field is % have no stored value and show
    // what Importes computes.
    d.columnas = QStringLiteral(
        "IdProducto|Descripción|2200|0|0|2|Productos|IdProducto,NombreProducto,PrecioVenta,IvaPorcentaje,"
        "PorcentajeComisión,SWFormulaSalida,LlevarSaldo,PrecioCosto|Nota|0|0|0||ListaVentas=1;"
        "Cantidad|Cant|800|1|2|0||||0|0|0||;"
        "IdEmpaque|Empaque|1300|0|0|2|ProductosEmpaques|Id,NombreEmpaque,UnidadesxEmpaque||0|0|0||;"
        "PrecioUnidad|Precio Unidad|1300|1|7|0||||0|0|0||;"
        "IvaPorcentaje|I.V.A.|800|1|12|0||||0|0|0||;"
        "%|Total|1300|1|7|0||||0|1|0||;"
        "%|TotalIva|1000|1|2|0||||0|1|0||;"
        "%|Descuento|1100|1|2|0||||0|1|0||;"
        "ICO_Porcentaje|I.C.O.|700|1|12|0||||0|0|0||;"
        "%|Valor ICO|1000|1|2|0||||0|1|0||;");
    d.panel[2].origen = QStringLiteral("PropietariosEncabezado");
    d.panel[2].campos = QStringLiteral("Id,NombrePropietario");
    d.títuloPanel = QStringLiteral("CONFIGURACIÓN AVANZADA DEL DETALLE DE LA VENTA");
    d.botonesPanel = QStringLiteral("0;Cerrar y grabar la configuración;");
    d.iconosPanel = {IconoBarra::Grabar};
    return d;
}

// Runs during static initialisation, for its effect alone. A missing argument reads as empty text,
// so it means an existing, unlocked invoice.
const bool registradoEmpaque = [] {
    RegistrarAbridor(QStringLiteral("SubFacturaEmpaque"), [](const QStringList& a) {
        return SubFacturaEmpaque::Modificar(a.value(0), a.value(1), static_cast<unsigned char>(a.value(2).toInt()));
    });
    return true;
}();

}  // namespace

SubFacturaEmpaque::SubFacturaEmpaque(QWidget* padre) : SubFactura(DescripciónEmpaque(), padre) {
    camposCliente_ = {4, 5, 6, 9, 10, 7, 8};
}

QString SubFacturaEmpaque::Modificar(const QString& id, const QString& nuevo, unsigned char bloquear) {
    return editores::Modificar<SubFacturaEmpaque>(id, nuevo.trimmed() == QLatin1String("1") ? 1 : 0, bloquear);
}

ImportesLínea SubFacturaEmpaque::Importes(int fila) const {
    return ImportesEnColumnas(SubFactura::Importes(fila), ColTotal, ColTotalIva, ColDescuento, ColIco);
}

void SubFacturaEmpaque::CambioColumna(int fila, int columna, const QString& datos) {
    switch (columna) {
    case ColProducto:
        // The product's price for the line's package, its VAT, commission and cost (the list's named fields).
        SubFactura::CambioColumna(fila, 0, datos);
        return;
    case ColEmpaque: EmpaqueElegido(fila, datos); return;
    case ColPrecio: PrecioTecleado(fila); return;
    default: return;
    }
}

// Command 6 is claimed even on a read-only invoice, where it does nothing; the others return
// false.
bool SubFacturaEmpaque::OperaciónPropia(int índice) {
    if (índice != 6) return false;
    if (!SoloLectura()) NuevoCliente();
    return true;
}

}  // namespace baseria::ventas
