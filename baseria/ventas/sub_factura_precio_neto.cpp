/*
 * Adapts the basic sales invoice to lines entered by code or name at a price that may include tax.
 * A chosen product or package and a typed price are turned into stored line fields by
 * CambioColumna, with PrecioUnidad kept before tax; Importes reads those fields back and puts the
 * tax on again for display, and AjustarTotales derives the invoice totals from the line sums.
 * Because the price is cleared of tax with the line's own rate, the line's tax rates must be saved
 * before its price is asked for.
 */
#include "baseria/ventas/sub_factura_precio_neto.h"

#include "basedatos/documentos/contabilizacion.h"
#include "baseria/abridores/registro_abridores.h"
#include "baseria/contactos/clientes_contactos.h"
#include "baseria/ventas/sub_pago_facturas_cuotas.h"
#include "comun/conexion_compartida.h"
#include "comun/funciones_standar.h"
#include "comun/variables.h"
#include "plataforma/dialogos.h"
#include "telarin/grid/grid_editable.h"
#include "telarin/textbox/textbox.h"

#include <optional>

namespace baseria::ventas {

using editores::DescripciónEditor;
using editores::ImportesLínea;
using plataforma::Decimal;
using plataforma::Valor;

namespace {

const QString kCamposClienteNeto = QStringLiteral(
    "Dirección,Teléfono1,DíasFactura,AplicaRetención,IdRetención,IdVendedor,ListaPrecio,Descuento,SWCree");

DescripciónEditor DescripciónPrecioNeto() {
    DescripciónEditor d = DescripciónFactura();
    // VariaciónDe has to know this name, since its result is dereferenced at once.
    d.variación = *editores::VariaciónDe(QStringLiteral("SubFacturaPrecioNeto"));
    d.botones = QStringLiteral("0|0|0|0|0|0|0|0;|Grabar y salir|Agregar detalle de la factura|Borrar detalle de la factura|"
                               "Agregar observación del producto|Configurar en centro de costos||Fecha de pago y valor cuota;|||||||");
    d.iconos = {IconoBarra::Salir,  IconoBarra::Grabar,    IconoBarra::Agregar,      IconoBarra::BorrarDetalle,
                IconoBarra::Buscar, IconoBarra::Funciones, IconoBarra::Domiciliario, IconoBarra::Precio};
    d.cajas[kFecha].rótulo = QStringLiteral("Fecha");
    d.cajas[kCliente].campos = QStringLiteral("IdCliente,Empresa,") + kCamposClienteNeto;
    d.cajas[kNit].campos = QStringLiteral("IdCliente,DocNúmero,") + kCamposClienteNeto;
    // The delivery note's code takes box 24; the debit account moves to 25.
    editores::CajaDocumento cuenta = d.cajas[kPucDébito];
    // The account box is copied before its slot is overwritten below, then appended after it. Its
    // new x leaves a gap of 120 after the delivery note: 6660 + 2700 + 120 = 9480.
    cuenta.x = 9480, cuenta.ancho = 2840;
    d.cajas[kObservaciones].ancho = 6300;
    d.cajas[kPucDébito] = CajaVenta("CódigoRemisión", "Remisión", 6660, 3020, 2700);
    d.cajas.push_back(cuenta);
    d.panel[2].origen = QStringLiteral("PropietariosEncabezado");
    d.panel[2].campos = QStringLiteral("Id,NombrePropietario");
    // Only the field and its label trade places; the position and other settings of each panel box
    // stay where they were.
    std::swap(d.panel[6].campo, d.panel[7].campo);
    std::swap(d.panel[6].rótulo, d.panel[7].rótulo);
    // Both product columns edit IdProducto. Their lists differ only in fields 1 and 2, code and
    // name swapped, so field 2 is the text for the other column and fields 3 to 8 mean the same in
    // both; ProductoElegido depends on that. The unit price is a computed column too, which is why
    // a typed price reaches the line only through CambioColumna.
    d.columnas = QStringLiteral(
        "IdProducto|Código|1400|2|0|2|Productos|IdProducto,CódigoProducto,NombreProducto,PrecioVenta,IvaPorcentaje,"
        "PorcentajeComisión,SWFormulaSalida,LlevarSaldo,PrecioCosto||1|0|0||;"
        "IdProducto|Descripción|5300|0|0|2|Productos|IdProducto,NombreProducto,CódigoProducto,PrecioVenta,IvaPorcentaje,"
        "PorcentajeComisión,SWFormulaSalida,LlevarSaldo,PrecioCosto|Nota|1|0|0||ListaVentas=1;"
        "Cantidad|Cant|700|1|2|0||||0|0|0||;"
        "IdEmpaque|Empaque|1600|0|0|2|ProductosEmpaquesConsulta|Id,NombreEmpaque,UnidadesxEmpaque||0|0|0||;"
        "%|Precio Unidad|1300|1|8|0||||0|0|0||;"
        "IvaPorcentaje|I.V.A.|700|1|12|0||||0|0|0||;"
        "%|Total|1300|1|7|0||||0|1|0||;"
        "%|TotalIva|1100|1|2|0||||0|1|0||;"
        "%|Descuento|1200|1|2|0||||0|1|0||;"
        "%|Saldo|1200|1|2|0||||0|1|0||;"
        "%|VENTABRUTA|1200|1|2|0||||0|1|0||;"
        "ICO_Porcentaje|I.C.O.|650|1|12|0||||0|0|0||;"
        "%|Valor ICO|1000|1|2|0||||0|1|0||;");
    // The instalments the instalment dialog writes at once: put back when the
    // user discards the invoice.
    d.filasDocumento = {{QStringLiteral("Facturas_Formas_Pagos"), QStringLiteral("IdFactura = ?")}};
    return d;
}

const bool registradoPrecioNeto = [] {
    RegistrarAbridor(QStringLiteral("SubFacturaPrecioNeto"), [](const QStringList& a) {
        return SubFacturaPrecioNeto::Modificar(a.value(0), a.value(1), static_cast<unsigned char>(a.value(2).toInt()));
    });
    return true;
}();

// A typed number: the workstation's decimal comma or a point; nothing for text
// that is not a number.
std::optional<Decimal> NúmeroTecleado(const QString& texto) {
    return Decimal::Leer(comun::ConvertirPunto(texto.trimmed()));
}

// When on, database and typed prices both carry the tax, and it is divided out before PrecioUnidad
// is saved.
bool IvaIncluido() { return comun::VariablesBaseria().SWIvaIncluido.trimmed() == QLatin1String("1"); }

}  // namespace

SubFacturaPrecioNeto::SubFacturaPrecioNeto(QWidget* padre) : SubFactura(DescripciónPrecioNeto(), padre) {
    // Positions in the customer lists, counted with the two leading fields: credit days 4,
    // withholding switch 5 and concept 6, discount 9, CREE switch 10, salesperson 7, price list 8.
    camposCliente_ = {4, 5, 6, 9, 10, 7, 8};
    EtiquetaEmpresa();
}

QString SubFacturaPrecioNeto::Modificar(const QString& id, const QString& nuevo, unsigned char bloquear) {
    return editores::Modificar<SubFacturaPrecioNeto>(id, nuevo.trimmed() == QLatin1String("1") ? 1 : 0, bloquear);
}

ImportesLínea SubFacturaPrecioNeto::Importes(int f) const {
    const Decimal precio = CampoLínea(f, QStringLiteral("PrecioUnidad")).Decimal();
    const MontosLíneaVenta m = Montos(f);
    // The rate is a fraction and counts as zero when the invoice charges no taxes: a stored price
    // of 10000 at 0.19 shows as 11900, or as 10000 with the switch off.
    const Decimal tasa = Txt[kAplicarIva]->Text().Entero() == 1 ? TasaLínea(f) : Decimal();
    ImportesLínea l;
    l.celdas = {{ColPrecio, precio + tasa * precio}, {ColTotal, m.bruto + m.iva + m.consumo}, {ColTotalIva, m.iva},
                {ColDescuento, m.descuento}, {ColSaldo, m.bruto}, {ColVentaBruta, m.base}, {ColIco, m.consumo}};
    // The places follow the totals' order. The zeros stand for sub-total, net, withholding and
    // CREE, which are not sums of lines and are filled in by AjustarTotales.
    l.totales = {m.bruto, m.descuento, Decimal(), m.iva, Decimal(), Decimal(), Decimal(), m.consumo};
    return l;
}

// Works on the sums of the lines, and sets the withholding before the net that subtracts it. With
// gross 1000, discounts 100, VAT 171, a withholding of 20 and nothing else, the sub-total is 900
// and the net 900 + 171 − 20 = 1051. The CREE amount is shown but stays out of the net.
void SubFacturaPrecioNeto::AjustarTotales(std::vector<Decimal>& t) const {
    const Decimal sub = t[Bruto] - t[Descuentos];
    t[SubTotal] = sub;
    // Withholding only strictly above its base; here it reduces the net.
    t[Retención] = basedatos::RetenciónVenta(Txt[kAplicarRetención]->Text().Entero() == 1, sub, Número(kBaseRetención),
                                             plataforma::DecimalFino::DesdeValor(Txt[kRetención]->Text()));
    t[Neto] = sub + t[Iva] + t[Consumo] - Número(kDescuentoDespuésIva) - t[Retención];
    t[ReteCree] = Txt[kSwCree]->Text().Entero() == 1 ? Número(kPorcentajeCree) * sub : Decimal();
}

// List, package and company are narrowed to 16 bits before the query. A price that cannot be read
// counts as zero. With tax included, 11900 at a line rate of 0.19 becomes 11900 / 1.19 = 10000.
Decimal SubFacturaPrecioNeto::PrecioDe(int fila, long long producto, long long empaque) const {
    const int lista = int(short(Txt[kListaPrecio]->Text().Entero()));
    const int empresa = int(short(Txt[kEmpresa]->Text().Entero()));
    Decimal precio = NúmeroTecleado(comun::PrecioVentaProducto(Valor(producto), lista, int(short(empaque)), empresa)).value_or(Decimal());
    if (IvaIncluido()) precio = precio / (Decimal(1) + TasaLínea(fila));
    return precio;
}

void SubFacturaPrecioNeto::ProductoElegido(int fila, int columna, const QString& datos) {
    const QStringList c = datos.split(u'|');
    // All nine fields of the list are needed, since field 8 is read below; a short answer, an
    // empty id or -1 leaves the line untouched.
    if (c.size() < 9 || c[0].trimmed() == QLatin1String("-1") || c[0].trimmed().isEmpty()) {
        plataforma::MsgBox(QStringLiteral("No se encontro ningún producto con este código"), plataforma::Información,
                           QStringLiteral("Orbelia"));
        return;
    }
    const Decimal iva = NúmeroTecleado(c[4]).value_or(Decimal());
    // A negative VAT rate is stored as zero. This and the consumption tax come before the price
    // because PrecioDe divides by one plus the line's rate.
    MS->Save_Fields(QStringLiteral("IvaPorcentaje"), Valor(iva < Decimal() ? Decimal() : iva));
    ConsumoElegido(c[0].toLongLong());
    // The package already on the line is kept and the price is asked for it.
    MS->Save_Fields(QStringLiteral("PrecioUnidad"),
                    Valor(PrecioDe(fila, c[0].toLongLong(), CampoLínea(fila, QStringLiteral("IdEmpaque")).Entero())));
    MS->Save_Fields(QStringLiteral("PorcentajeComisión"), Valor(NúmeroTecleado(c[5]).value_or(Decimal())));
    MS->Save_Fields(QStringLiteral("PrecioCompra"), Valor(NúmeroTecleado(c[8]).value_or(Decimal())));
    // The line carries the product's stock, computed from its movements, for
    // the quantity warning.
    try {
        // A null, empty or failed answer leaves Existencia as it was and does not stop the choice
        // of product.
        plataforma::Registros r =
            comun::ConexiónCompartida()->Consultar(QStringLiteral("SELECT SaldoProducto(?)"), {c[0].trimmed().toLongLong()});
        if (!r.Fin() && !r.Campo(0).EsNulo()) MS->Save_Fields(QStringLiteral("Existencia"), Valor(r.Campo(0).Decimal()));
    } catch (const plataforma::ErrorBaseDatos&) {
    }
    // The other product column shows the code after a choice by name, the name after one by code.
    MS->GrabarCelda(fila, columna == ColCódigo ? ColDescripción : ColCódigo, c[2]);
}

void SubFacturaPrecioNeto::CambioColumna(int fila, int columna, const QString& datos) {
    switch (columna) {
    case ColCódigo:
    case ColDescripción: ProductoElegido(fila, columna, datos); return;
    case ColCantidad: {
        const std::optional<Decimal> cantidad = NúmeroTecleado(datos);
        // Zero is a valid quantity; a negative or unreadable one is replaced by zero in the line.
        if (!cantidad || *cantidad < Decimal()) {
            plataforma::MsgBox(QStringLiteral("La cantidad debe ser un número mayor o igual a cero"), plataforma::Crítico,
                               QStringLiteral("Inventarios"));
            MS->Save_Fields(QStringLiteral("Cantidad"), Valor(Decimal()));
            return;
        }
        const Valor existencia = CampoLínea(fila, QStringLiteral("Existencia"));
        // The check is skipped when the stock is unknown, and a quantity equal to the stock gives
        // no warning.
        if (!existencia.EsNulo() && *cantidad > existencia.Decimal())
            plataforma::MsgBox(QStringLiteral("La cantidad es mayor que el saldo existente\rEl saldo actual es de ") +
                                   existencia.Decimal().Texto(),
                               plataforma::Crítico, QStringLiteral("Inventarios"));
        return;
    }
    case ColEmpaque: {
        const QStringList c = datos.split(u'|');
        if (c.value(0).trimmed() == QLatin1String("-1")) return;
        // A package whose units cannot be read counts as one unit.
        MS->Save_Fields(QStringLiteral("UnidadesxEmpaque"), Valor(NúmeroTecleado(c.value(2)).value_or(Decimal(1))));
        // The package is taken from the choice just made, the product from the line.
        MS->Save_Fields(QStringLiteral("PrecioUnidad"),
                        Valor(PrecioDe(fila, CampoLínea(fila, QStringLiteral("IdProducto")).Entero(), c.value(0).toLongLong())));
        return;
    }
    case ColPrecio: {
        const std::optional<Decimal> precio = NúmeroTecleado(datos);
        if (!precio || *precio < Decimal()) {
            plataforma::MsgBox(QStringLiteral("El precio debe ser un número mayor o igual a cero"), plataforma::Crítico,
                               Descripción().título);
            return;  // the line keeps its price
        }
        // Undoes what the price column shows: 11900 typed at 0.19 is saved as 10000.
        MS->Save_Fields(QStringLiteral("PrecioUnidad"), Valor(IvaIncluido() ? *precio / (Decimal(1) + TasaLínea(fila)) : *precio));
        return;
    }
    default: return;
    }
}

bool SubFacturaPrecioNeto::OperaciónPropia(int índice) {
    if (índice == 6) {
        if (!SoloLectura()) NuevoCliente();
        return true;
    }
    if (índice == 7) {
        // Pending line edits are written before the instalments open, and a failed write keeps the
        // dialog closed. A read-only invoice writes nothing and opens its instalments locked.
        if (!SoloLectura() && !MS->GrabarRegistros()) return true;
        SubPagoFacturasCuotas::Modificar(IdRegistro(), Totales()[Neto].Texto(), SoloLectura() ? 1 : 0);
        return true;
    }
    return false;
}

}  // namespace baseria::ventas
