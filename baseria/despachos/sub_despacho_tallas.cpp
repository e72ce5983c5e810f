// The dispatch by reference and size and the dispatch by package: one header
// and one customer fill (seller, price list and its rate, currency and its
// exchange rate).
#include "baseria/despachos/despachos_comun.h"
#include "baseria/despachos/sub_despacho.h"
#include "baseria/documentos/sub_autorizacion_descuento.h"
#include "comun/bdatos_funciones.h"
#include "comun/funciones_standar.h"
#include "telarin/grid/grid_editable.h"
#include "telarin/textbox/textbox.h"

namespace baseria::despachos {

using editores::DescripciónEditor;
using editores::ImportesLínea;
using plataforma::Decimal;
using plataforma::Valor;
using namespace detalle;

namespace {

// Text that cannot be read as a number, an empty one included, becomes zero instead of an error. A
// lookup that brings back nothing therefore gives a rate, price or weight of 0, and callers rely
// on that rather than checking for failure.
Decimal DecimalCampo(const QString& texto) {
    return Decimal::Leer(comun::ConvertirPunto(texto.trimmed())).value_or(Decimal());
}

unsigned char NuevoDe(const QString& nuevo) { return nuevo.trimmed() == QLatin1String("1") ? 1 : 0; }

// Each value is the position of its box in the list built by DescripciónCliente, and Txt, Caja and
// Marcada are indexed with it. Adding or moving a box means changing both in step. tObservaciones
// (18) exists only in the package layout, so code shared by the two editors must not touch it.
enum CajaCliente {
    tCódigo, tFecha, tVence, tCliente, tNit, tDirección, tTeléfono, tVendedor, tAplicarIva, tLista, tMoneda, tTRM,
    tDespachado, tElaborado, tDescuento, tNumeración, tEmpresa, tIvaIncluido, tObservaciones
};

// Boxes 0 to 17 (box 12 is who dispatched, or the carrier by package) and,
// by package, the notes.
DescripciónEditor DescripciónCliente(const char* editor, double ancho, double alto, bool empaque) {
    // CambioEncabezado reads the chosen row by position: piece 4 is the seller, 5 the price list
    // and 6 the currency. The two lists differ only in their second field, so either box can feed
    // the same code; reordering one of them would fill the wrong boxes.
    const char* cliente = "IdCliente,Empresa,Dirección,Teléfono1,IdVendedor,ListaPrecio,IdMoneda,Descuento";
    const char* nit = "IdCliente,DocNúmero,Dirección,Teléfono1,IdVendedor,ListaPrecio,IdMoneda,Descuento";
    DescripciónEditor d;
    d.variación = Variación(editor, tCódigo);
    d.título = kTítulo;
    d.ancho = ancho;
    d.alto = alto;
    // Right-hand limit of the layout, from which the boxes of that side are placed so that one
    // description serves both widths. With a width of 12540 it is 12300: the customer box takes
    // 3300 and ends at 7780, leaving 120 before the NIT box at 7900.
    const double derecha = ancho - 240;
    d.cajas = {
        Oculta("CódigoDespacho"),
        Caja("FechaFactura", "Fecha", 240, 1240, 2000, 26),
        Caja("FechaVencimiento", "Vence", 2360, 1240, 2000, 26),
        Caja("IdCliente", "Cliente", 4480, 1240, derecha - 4480 - 4400 - 120, 0, 2, "ClientesConsulta", cliente),
        Caja("IdCliente", "NIT O C.C.", derecha - 4400, 1240, 1900, 0, 2, "ClientesConsulta", nit),
        Caja("DirecciónCliente", "Dirección", 240, 1820, 4200),
        Caja("TeléfonoCliente", "Teléfono", derecha - 2380, 1240, 2380),
        Empleado("IdVendedor", "Vendedor", 4560, 1820, 3000),
        Marca("AplicarIva", "Factura I.V.A.", derecha - 2000, 1820, 2000),
        Caja("SWListaPrecioCliente", "Lista precio", 7680, 1820, derecha - 2120 - 7680, 0, 2, "ClientesListaPrecio",
             "Id,NombreLista,PorcentajeDescuento"),
        Caja("IdMoneda", "Moneda", 240, 2400, 2600, 0, 2, "MonedasCambio", "Id,Moneda,TasaCambio,Simbolo"),
        Caja("ValorTRM", "TRM", 2960, 2400, 1400, 8),
        empaque ? Caja("EmpresaEnvio", "Despachar por:", 4480, 2400, 3000) : Empleado("IdDespachado", "Despachado", 4480, 2400, 3000),
        Empleado("IdElaborado", "Elaborado por", 7600, 2400, derecha - 2120 - 7600),
        Oculta("Descuento", 12),
        Oculta("Numeración"),
        Caja("IdEmpresa", "", 240, 560, 5000, 0, 2, "EmpresasContables", "IdEmpresa,Nombre"),
        Marca("SwDescEnProducto", empaque ? "I.V.A. Incluido" : "IVA Incluido", derecha - 2000, 2400, 2000),
    };
    if (empaque) {
        d.cajas.push_back(Caja("Observaciones", "Observación", 240, 2980, derecha - 240));
        // The dates are the document's: never typed here.
        d.cajas[tFecha].bloqueada = d.cajas[tVence].bloqueada = true;
    }
    d.txtNumeración = tNumeración;
    d.cajasParte = {tCliente, tNit};
    d.parte = editores::InformaciónCliente(tDirección, tTeléfono);
    // The order is that of the second list returned by Importes: gross, discount, subtotal, VAT
    // and total. Both editors return zero for the subtotal and the total and work them out in
    // AjustarTotales.
    d.totales = {QStringLiteral("Bruto"), QStringLiteral("Desc"), QStringLiteral("Sub Total"), QStringLiteral("I.V.A."),
                 QStringLiteral("Total")};
    d.formatoTotales = 7;
    return d;
}

DescripciónEditor DescripciónTallas() {
    DescripciónEditor d = DescripciónCliente("SubDespachoTallas", 12540, 10215, false);
    Botones(d, 5,
            {QStringLiteral("Salir sin grabar"), QStringLiteral("Grabar y salir"), QStringLiteral("Agregar detalle de la factura"),
             QStringLiteral("Borrar detalle de la factura"), QStringLiteral("Agregar observación del producto")});
    // Importes addresses the computed columns by index: 7 receives the gross amount and 8 the VAT,
    // both headed "%" because they have no field of their own. Inserting a column before them
    // requires new indexes there. CambioColumna also takes pieces 3 and 4 of the product list as
    // the VAT rate and the commission.
    d.columnas = Columnas({{"Referencia", "Referencia", 1100, 2, 0},
                           {"Talla", "Talla", 700, 2, 0},
                           {"IdProducto", "Descripción", 5000, 0, 0, "Productos",
                            "IdProducto,NombreProducto,PrecioVenta,IvaPorcentaje,PorcentajeComisión,SWFormulaSalida", "Nota",
                            "ListaVentas=1"},
                           {"Cargue", "Unidades Pedidas", 1100, 1, 2},
                           {"Despacho", "Unidades Despachadas", 1600, 1, 2},
                           {"PrecioUnidad", "Precio Unidad", 1350, 1, 7},
                           {"IvaPorcentaje", "I.V.A.", 800, 1, 12},
                           {"%", "Total", 1400, 1, 7},
                           {"%", "TotalIva", 1800, 1, 2},
                           {"Cantidad", "Unidades Despachadas", 1600, 1, 2}});
    return d;
}

DescripciónEditor DescripciónEmpaque() {
    DescripciónEditor d = DescripciónCliente("SubDespachoEmpaque", 13755, 10335, true);
    // Captions go by position, and OperaciónPropia answers to index 6, the item discount at the
    // end of this list. Adding a button ahead of it would send the click elsewhere.
    Botones(d, 7,
            {QString(), QStringLiteral("Grabar y salir"), QStringLiteral("Agregar Item de factura"),
             QStringLiteral("Borrar Items de la factura"), QStringLiteral("Agregar observación del producto"),
             QStringLiteral("Configuración detallada del Items"), QStringLiteral("Descuento de Items")});
    // Two orders matter here. Importes writes to columns 5, 7 and 8, and CambioColumna reads the
    // product list up to piece 9: package in 6, units per package in 7, tax type in 8 and cost in
    // 9. New product fields are best added at the end.
    d.columnas = Columnas({{"IdProducto", "Descripción", 5600, 0, 0, "Productos_FE",
                            "IdProducto,NombreProducto,PrecioVenta,IvaPorcentaje,PorcentajeComisión,SWFormulaSalida,IdEmpaque,"
                            "UnidadesxEmpaque,IdTipoImpuesto,PrecioCosto",
                            "Nota", "ListaVentas=1", 0, 2},
                           {"Cantidad", "Cant", 600, 1, 1, "", "", "", "", 0, 2},
                           {"PrecioUnidad", "Precio Unidad", 1350, 1, 7},
                           {"IdEmpaque", "Empaque", 1600, 0, 0, "ProductosEmpaques", "Id,NombreEmpaque,UnidadesxEmpaque"},
                           {"IdTipoImpuesto", "I.V.A.", 800, 0, 0, "Conf_ImpuestoDetalles", "Id,Nombre,Porcentaje", "", "", 0, 2},
                           {"%", "Total l.V.A.", 1100, 1, 2, "", "", "", "", 1},
                           {"Descuento", "Descuento", 1200, 1, 2, "", "", "", "", 1},
                           {"%", "Total", 1400, 1, 2, "", "", "", "", 1},
                           {"%", "SubTotal", 1400, 1, 7, "", "", "", "", 1},
                           {"IvaPorcentaje", "I.V.A.", 1000, 1, 12, "", "", "", "", 1}});
    return d;
}

}  // namespace

// --- The shared customer fill ---

void MarcoDespachoCliente::CambioEncabezado(int índice, const Valor& valor) {
    const QStringList c = valor.TextoInvariante().split(u'|');
    // Both customer boxes come through here. The size check protects the reads up to piece 6, so a
    // bare identifier without the rest of its row fills nothing, and a first piece of -1 is
    // skipped as well.
    if ((índice == tCliente || índice == tNit) && c.size() >= 7 && c[0].trimmed() != QLatin1String("-1")) {
        Txt[tVendedor]->LlenarDatos(Valor(c[4].toLongLong()), 0, 1);
        // A customer without a price list buys at list 0, without its rate.
        const long long lista = c[5].toLongLong();
        Txt[tLista]->LlenarDatos(Valor(lista), 0, 1);
        // The list's percentage goes to the hidden discount box, from which PrecioTalla takes it.
        // It is looked up by identifier because the customer's row carries only the number of the
        // list. A list that is not found leaves the discount at 0.
        Txt[tDescuento]->LlenarDatos(Valor(DecimalCampo(comun::BuscarCampo(
                                          QStringLiteral("PorcentajeDescuento"), QStringLiteral("ClientesListaPrecio"),
                                          QStringLiteral("Id = ?"), {lista}))),
                                      0, 1);
        Txt[tMoneda]->LlenarDatos(Valor(c[6].toLongLong()), 0, 1);
        Txt[tTRM]->LlenarDatos(Valor(DecimalCampo(comun::BuscarCampo(QStringLiteral("TasaCambio"), QStringLiteral("MonedasCambio"),
                                                                     QStringLiteral("Id = ?"), {c[6].toLongLong()}))),
                               0, 1);
    }
    // Choosing a list by hand brings its percentage as the third piece of the row, so no lookup is
    // needed. Only header boxes are written in this method; line prices are set in CambioColumna.
    if (índice == tLista && c.size() >= 3) Txt[tDescuento]->LlenarDatos(Valor(DecimalCampo(c[2])), 0, 1);
    // Runs on a change in any box, not just the customer's, because the header also takes part in
    // the amounts: Importes charges VAT only while tAplicarIva is marked.
    Recalcular();
}

// --- By reference and size ---

SubDespacho_ReferenciaTalla::SubDespacho_ReferenciaTalla(QWidget* padre) : MarcoDespachoCliente(DescripciónTallas(), padre) {
    RótuloCódigo();
}

QString SubDespacho_ReferenciaTalla::Modificar(const QString& id, const QString& nuevo, unsigned char bloquear) {
    return editores::Modificar<SubDespacho_ReferenciaTalla>(id, NuevoDe(nuevo), bloquear);
}

// The lookup answers with the price and the net weight separated by a bar; a missing piece counts
// as 0. The weight is handed back only to callers that pass a pointer, so a change of size can ask
// for the price alone.
Decimal SubDespacho_ReferenciaTalla::PrecioTalla(const Valor& producto, const QString& talla, Decimal* peso) const {
    const QStringList info = comun::PrecioVentaProductoReferencia(producto, talla).split(u'|');
    if (peso) *peso = DecimalCampo(info.value(1));
    // Without an exchange rate (no currency chosen yet) prices stay in the
    // company's own currency.
    const Decimal trm = Caja(tTRM) > Decimal() ? Caja(tTRM) : Decimal(1);
    // The discount is a fraction and divides the price instead of being subtracted from it. A
    // price of 110000 with a discount of 0.10 gives 110000 / 1.10 = 100000, and with an exchange
    // rate of 4000 the line is stored at 25.
    return DecimalCampo(info.value(0)) / (Decimal(1) + Caja(tDescuento)) / trm;
}

ImportesLínea SubDespacho_ReferenciaTalla::Importes(int f) const {
    // Here the line discount is a fraction of the gross amount, unlike the package editor, where
    // it is a sum of money. With price 1000, quantity 3, discount 0.10 and VAT 0.19, the gross is
    // 3000, the net 2700 and the VAT 513; the columns show 3000 and 513.
    const Decimal bruto = Dato(f, QStringLiteral("PrecioUnidad")) * Dato(f, QStringLiteral("Cantidad"));
    const Decimal neto = bruto - Dato(f, QStringLiteral("Descuento")) * bruto;
    const Decimal iva = Marcada(tAplicarIva) ? Dato(f, QStringLiteral("IvaPorcentaje")) * neto : Decimal();
    return {{{7, bruto}, {8, iva}}, {bruto, Decimal(), Decimal(), iva, Decimal()}};
}

void SubDespacho_ReferenciaTalla::AjustarTotales(std::vector<Decimal>& t) const {
    // A line discount lowers only the line's VAT: the totals carry none.
    t[SubTotal] = t[Bruto] - t[Desc];
    // Must follow the subtotal, which it reads. For a single line with a gross of 3000 and VAT of
    // 513, the document adds up to 3513.
    t[Total] = t[SubTotal] + t[Iva];
}

void SubDespacho_ReferenciaTalla::CambioColumna(int fila, int columna, const QString& datos) {
    // Branches go by field name, so columns can be moved without touching this method. The text
    // received is the chosen row, split by bars, for a product, and the plain typed text for the
    // other fields.
    const QString campo = CampoColumna(columna);
    if (campo == QLatin1String("Referencia")) {
        // The third character names the colour (the last of a shorter reference).
        const QString r = datos.trimmed();
        // For example, "AB7X" looks up colour "7", while "AB" looks up "B". An empty reference
        // gives an empty key.
        const QString clave = r.size() >= 3 ? r.mid(2, 1) : r.right(1);
        const QString color = comun::BuscarCampo(QStringLiteral("Color"), QStringLiteral("MatrixColores"),
                                                 QStringLiteral("IdColor = ?"), {clave});
        // A lookup result of "0" is not taken as a colour name: the note is left empty. Any
        // earlier note on the line is replaced in either case.
        MS->Save_Fields(QStringLiteral("Nota"), Valor(color == QLatin1String("0") ? QString() : color));
        MS->RefrescarFila(fila, -1);
    } else if (campo == QLatin1String("Talla")) {
        // The price depends on product and size together, so a new size prices the line again with
        // the product it already has. The VAT rate is the one stored on the line, since the size
        // does not alter it.
        const Decimal precio = PrecioTalla(CampoLínea(fila, QStringLiteral("IdProducto")), datos.trimmed());
        MS->Save_Fields(QStringLiteral("PrecioUnidad"), Valor(SinIvaIncluido(precio, Dato(fila, QStringLiteral("IvaPorcentaje")))));
    } else if (campo == QLatin1String("IdProducto")) {
        if (SinProducto(datos)) return;
        const QStringList c = datos.split(u'|');
        const Decimal iva = DecimalCampo(c.value(3));
        // Product and size can be entered in either order. With no size yet, the price is asked
        // for with an empty one, and the Talla branch asks again once it is typed.
        const Valor talla = CampoLínea(fila, QStringLiteral("Talla"));
        Decimal peso;
        const Decimal precio = PrecioTalla(Valor(c.value(0).toLongLong()), talla.EsNulo() ? QString() : talla.Texto(), &peso);
        // Uses the rate from the chosen row, not Dato: the line still holds the previous product's
        // rate until the next statement replaces it.
        MS->Save_Fields(QStringLiteral("PrecioUnidad"), Valor(SinIvaIncluido(precio, iva)));
        MS->Save_Fields(QStringLiteral("IvaPorcentaje"), Valor(iva));
        MS->Save_Fields(QStringLiteral("PorcentajeComisión"), Valor(DecimalCampo(c.value(4))));
        MS->Save_Fields(QStringLiteral("PesoNeto"), Valor(peso));
    } else if (campo == QLatin1String("Cargue")) {
        // An order fills the dispatch with the same quantity.
        if (!CantidadEsNúmero(fila, campo, datos)) return;
        // Both fields are written because Importes multiplies by Cantidad, not by Cargue or
        // Despacho. Text that is not a number stops before this point, leaving the two as they
        // were.
        MS->Save_Fields(QStringLiteral("Despacho"), Valor(Dato(fila, campo)));
        MS->Save_Fields(QStringLiteral("Cantidad"), Valor(Dato(fila, campo)));
    } else if (campo == QLatin1String("Despacho")) {
        if (!CantidadEsNúmero(fila, campo, datos)) return;
        // Corrects what leaves without altering what was ordered: after an order of 10, typing 8
        // here leaves Cargue at 10 and charges 8.
        MS->Save_Fields(QStringLiteral("Cantidad"), Valor(Dato(fila, campo)));
    } else if (campo == QLatin1String("Cantidad")) {
        CantidadEsNúmero(fila, campo, datos);
    } else if (campo == QLatin1String("PrecioUnidad")) {
        MS->Save_Fields(campo, Valor(SinIvaIncluido(Dato(fila, campo), Dato(fila, QStringLiteral("IvaPorcentaje")))));
    }
}

// --- By package ---

SubDespacho_Empaque::SubDespacho_Empaque(QWidget* padre) : MarcoDespachoCliente(DescripciónEmpaque(), padre) { RótuloCódigo(); }

QString SubDespacho_Empaque::Modificar(const QString& id, const QString& nuevo, unsigned char bloquear) {
    return editores::Modificar<SubDespacho_Empaque>(id, NuevoDe(nuevo), bloquear);
}

ImportesLínea SubDespacho_Empaque::Importes(int f) const {
    const Decimal bruto = Dato(f, QStringLiteral("PrecioUnidad")) * Dato(f, QStringLiteral("Cantidad"));
    // Subtracted as money, not as a rate. With price 1000, quantity 3, discount 300 and VAT 0.19,
    // the gross is 3000, the net 2700, the VAT 513 and the line total 3213. Column 8 shows the
    // gross, before the discount.
    const Decimal descuento = Dato(f, QStringLiteral("Descuento"));  // an authorised amount
    const Decimal neto = bruto - descuento;
    const Decimal iva = Marcada(tAplicarIva) ? neto * Dato(f, QStringLiteral("IvaPorcentaje")) : Decimal();
    return {{{5, iva}, {7, neto + iva}, {8, bruto}}, {bruto, descuento, Decimal(), iva, Decimal()}};
}

void SubDespacho_Empaque::AjustarTotales(std::vector<Decimal>& t) const {
    t[SubTotal] = t[Bruto] - t[Desc];
    t[Total] = t[Iva] + t[SubTotal];
}

void SubDespacho_Empaque::CambioColumna(int fila, int columna, const QString& datos) {
    const QString campo = CampoColumna(columna);
    const QStringList c = datos.split(u'|');
    if (campo == QLatin1String("IdProducto")) {
        if (SinProducto(datos)) return;
        // The product's package is stored first, so that the line is priced by it.
        const long long empaque = c.value(6).toLongLong();
        MS->Save_Fields(QStringLiteral("IdEmpaque"), Valor(empaque));
        // The price depends on list, package and company together, and is stored as the lookup
        // gives it. The list's percentage and the exchange rate used by PrecioTalla do not enter
        // here.
        const Decimal precio = DecimalCampo(comun::PrecioVentaProducto(Valor(c.value(0).toLongLong()), int(Txt[tLista]->Text().Entero()),
                                                                       int(empaque), int(Txt[tEmpresa]->Text().Entero())));
        MS->Save_Fields(QStringLiteral("PrecioUnidad"), Valor(precio));
        MS->Save_Fields(QStringLiteral("UnidadesxEmpaque"), Valor(DecimalCampo(c.value(7))));
        MS->Save_Fields(QStringLiteral("IdTipoImpuesto"), Valor(c.value(8).toLongLong()));
        // Stored along with the tax type because Importes calculates only with this percentage and
        // never looks at the type.
        MS->Save_Fields(QStringLiteral("IvaPorcentaje"), Valor(DecimalCampo(c.value(3))));
        MS->Save_Fields(QStringLiteral("PorcentajeComisión"), Valor(DecimalCampo(c.value(4))));
        MS->Save_Fields(QStringLiteral("PrecioCompra"), Valor(DecimalCampo(c.value(9))));
        MS->RefrescarFila(fila, -1);
    } else if (campo == QLatin1String("Cantidad")) {
        CantidadEsNúmero(fila, campo, datos);
    } else if (campo == QLatin1String("PrecioUnidad")) {
        MS->Save_Fields(campo, Valor(SinIvaIncluido(Dato(fila, campo), Dato(fila, QStringLiteral("IvaPorcentaje")))));
    } else if (campo == QLatin1String("IdEmpaque")) {
        MS->Save_Fields(QStringLiteral("UnidadesxEmpaque"), Valor(DecimalCampo(c.value(2))));
    } else if (campo == QLatin1String("IdTipoImpuesto")) {
        // The type alone would not change any amount; its percentage, third piece of the chosen
        // row, has to be copied to the line for the VAT to follow.
        MS->Save_Fields(QStringLiteral("IvaPorcentaje"), Valor(DecimalCampo(c.value(2))));
    }
}

bool SubDespacho_Empaque::OperaciónPropia(int índice) {
    // Index 6 is the item discount button. The result is true for that index even when
    // DescuentoLínea leaves without doing anything, as on a read-only document.
    if (índice == 6) DescuentoLínea();
    return índice == 6;
}

// The discount a user authorises for the current line, as an amount of its
// gross value; written at once.
void SubDespacho_Empaque::DescuentoLínea() {
    if (SoloLectura() || MS->CantidadRegistros() == 0) return;
    // The authorisation is tied to the line's number, so pending edits are saved before that
    // number is read. If saving fails, no authorisation is requested.
    if (!MS->GrabarRegistros()) return;
    const int fila = MS->RegistroActual().toInt();
    const long long número = NúmeroLínea(fila);
    const Decimal base = Dato(fila, QStringLiteral("PrecioUnidad")) * Dato(fila, QStringLiteral("Cantidad"));
    const QString respuesta = SubAutorizacionDescuento::Desc_DetalleDespacho(
        QString::number(número), CampoLínea(fila, QStringLiteral("IdProducto")).TextoInvariante(), base.Texto());
    // An answer of -1 leaves the line with the discount it had and records nothing for
    // BorrarExtras.
    if (respuesta.trimmed() == QLatin1String("-1")) return;
    // Noted before the discount is saved, so the line is already listed if that save fails.
    // Authorising the same line twice repeats its number, which is harmless: the second delete
    // finds no rows.
    líneasConDescuento_.push_back(número);
    MS->Save_Fields(QStringLiteral("Descuento"), Valor(DecimalCampo(respuesta)));
    if (!MS->GrabarRegistros()) return;
    Recalcular();
}

void SubDespacho_Empaque::BorrarExtras(plataforma::Conexión& c) {
    // Covers only the lines given a discount through this editor object, and runs on the
    // connection supplied by the caller. With none noted, nothing is executed.
    for (long long número : líneasConDescuento_)
        c.Ejecutar(QStringLiteral("DELETE FROM FacturasDescuentos WHERE IdDetalleDespacho = ?"), {número});
}

}  // namespace baseria::despachos
