/*
 * Turns the basic sales invoice into one whose lines are picked by product code or by description.
 * The description built here fixes the order of boxes, columns and panel fields, and the enums
 * Caja and Columna index into it, so the two must change together. A choice in the grid goes
 * through CambioColumna, which fills the line's fields; Importes then gives the line's amounts and
 * AjustarTotales derives withholdings and net from their sums. AjustarTotales leaves the VAT
 * withheld in reteIva_, and EscribirExtras later stores that same value with the invoice.
 */
#include "baseria/ventas/sub_factura_codigo.h"
#include "baseria/editores/codigo_tecleado.h"

#include "basedatos/documentos/contabilizacion.h"
#include "baseria/abridores/registro_abridores.h"
#include "baseria/ventas/sub_pago_facturas_cuotas.h"
#include "comun/conexion_compartida.h"
#include "comun/variables.h"
#include "plataforma/configuracion.h"
#include "plataforma/dialogos.h"
#include "telarin/grid/grid_editable.h"
#include "telarin/textbox/textbox.h"

#include <QEvent>
#include <QLabel>
#include <functional>

namespace baseria::ventas {

using editores::DescripciónEditor;
using editores::ImportesLínea;
using plataforma::Decimal;
using plataforma::Valor;

namespace {

// Follows the key and the shown field in both customer look-ups, so a position means the same in
// either: address 2, telephone 3, credit days 4, and on to SWCree at 10. The constructor's
// camposCliente_ holds these positions; reordering the list means changing it too.
const char* const kClientesCódigo =
    "Dirección,Teléfono1,DíasFactura,AplicaRetención,IdRetención,IdVendedor,ListaPrecio,Descuento,SWCree";

// The VAT withheld: this share of the invoice's VAT.
const Decimal kTasaReteIva = *Decimal::Leer(QStringLiteral("0.15"));

DescripciónEditor DescripciónCódigo() {
    DescripciónEditor d = DescripciónFactura();
    // The 5 among these values goes with the basic description's layout; the first name is also
    // the one the opener is registered under below.
    d.variación = {"SubFacturaCódigo", "Facturas", "FacturasDetalles", "IdFactura", kCódigo, 0, 5, true, true, 1, ""};
    // A button's place in this list is its command index: counting from 0, the customer button is
    // 6 and the instalments button 7, the two OperaciónPropia answers.
    d.botones = QStringLiteral("0|0|0|0|0|0|0|0;|Grabar y salir|Agregar detalle de la factura|Borrar detalle de la factura|"
                               "Agregar observación del producto|Configurar en centro de costos|Agregar cliente|"
                               "Fecha de pago y valor cuota;|||||||");
    d.iconos = {IconoBarra::Salir,  IconoBarra::Grabar,    IconoBarra::Agregar,      IconoBarra::BorrarDetalle,
                IconoBarra::Buscar, IconoBarra::Funciones, IconoBarra::Domiciliario, IconoBarra::Precio};
    d.cajas[kVence].bloqueada = true;
    d.cajas[kCliente].campos = QStringLiteral("IdCliente,Empresa,") + QString::fromUtf8(kClientesCódigo);
    d.cajas[kNit].campos = QStringLiteral("IdCliente,DocNúmero,") + QString::fromUtf8(kClientesCódigo);
    d.cajas[kNit].rótulo = QStringLiteral("NIT O C.C.");
    d.cajas[kTipoRetención].rótulo = QStringLiteral("Concepto retención");
    // Computed by the totals, stored on saving.
    d.cajas[kIvaRetención].bloqueada = true;
    d.cajas[kDespachado].rótulo = QStringLiteral("Despachado");
    d.cajas[kElaborado].rótulo = QStringLiteral("Empleado que elaboro la factura");
    d.cajas[kEmpresa].bloqueada = true;
    d.cajas[kListaPrecio].bloqueada = true;
    // Cuts the list to the basic invoice's boxes 0 to 22, so the five pushed next land on 23 to
    // 27, the values of Caja from kObservación to kDescuentoGlobal. A box inserted among them
    // would shift the later ones.
    d.cajas.resize(kObservaciones);
    d.cajas.push_back(CajaVenta("Observaciones", "Observación", 240, 3020, 5300));
    d.cajas.push_back(CajaVenta("CódigoRemisión", "Remisión", 5660, 3020, 1700));
    d.cajas.push_back(CajaVenta("PUC_Debito", "Debitese", 7480, 3020, 4840, 0, 2, "PUC_Consulta", "Id,Cuenta,NombreCuenta"));
    d.cajas.push_back(CajaVenta("SwReteIVA", "Aplica rete I.V.A.", 7300, 1920, 1700, 0, 1));
    // The header's global discount is not typed here, but an invoice that
    // carries one (written by another editor) is worth that much less: it is
    // loaded out of sight and kept in the net.
    d.cajas.push_back(editores::CajaEditor("DescuentoGlobal", "", -4000, -4000, 1200, 7, 0, "", "", true));
    d.cajas[kIvaRetención].ancho = 1300;
    // The first two columns hold the same product key, but their look-ups swap the second and
    // third fields: field 2 is the name when chosen by code and the code when chosen by name. From
    // field 3 on both agree. The columns marked % get their cells from Importes.
    d.columnas = QStringLiteral(
        "IdProducto|Código|1000|2|0|2|Productos|IdProducto,CódigoProducto,NombreProducto,PrecioVenta,IvaPorcentaje,"
        "PorcentajeComisión,SWFormulaSalida,LlevarSaldo,PrecioCosto||1|0|0||ListaVentas=1|2;"
        "IdProducto|Descripción|1600|0|0|2|Productos|IdProducto,NombreProducto,CódigoProducto,PrecioVenta,IvaPorcentaje,"
        "PorcentajeComisión,SWFormulaSalida,LlevarSaldo,PrecioCosto|Nota|1|0|0||ListaVentas=1;"
        "Cantidad|Cant|600|1|2|0||||0|0|0||;"
        "IdEmpaque|Empaque|1000|0|0|2|ProductosEmpaques|Id,NombreEmpaque,UnidadesxEmpaque||0|0|0||;"
        "PrecioUnidad|Precio Unidad|1200|1|7|0||||0|0|0||;"
        "IvaPorcentaje|I.V.A.|750|1|12|0||||0|0|0||;"
        "%|Total|1100|1|7|0||||0|1|0||;"
        "%|TotalIva|900|1|2|0||||0|1|0||;"
        "%|Descuento|900|1|2|0||||0|1|0||;"
        "%|Saldo|800|1|2|0||||0|1|0||;"
        "ICO_Porcentaje|I.C.O.|650|1|12|0||||0|0|0||;"
        "%|Valor ICO|1000|1|2|0||||0|1|0||;");
    // Abrir reaches the intermediary as TConf[9], its position here counting from 0; a field added
    // before it must move that index.
    d.panel = {CajaVenta("Placa", "Placa del vehículo", 120, 120, 1800),
               CajaVenta("Klm", "Kilometraje", 2040, 120, 1400, 2),
               CajaVenta("IdPropietario", "Propietario", 3560, 120, 3000, 0, 2, "PropietariosEncabezado", "Id,NombrePropietario"),
               CajaVenta("FechaVencimiento", "Fecha vencimiento", 120, 720, 1800, 26),
               CajaVenta("IdTercero", "Tercero", 2040, 720, 4520, 0, 2, "ContactosConsulta", "IdContacto,Nombre"),
               CajaVenta("SWCargarVehículo", "Item a favor del vehículo", 120, 1320, 3000, 0, 1),
               CajaVenta("Nota", "Observación", 2240, 1920, 4320),
               CajaVenta("Referencia", "Referencia", 120, 1920, 2000),
               CajaVenta("Lote", "Lote", 3240, 1320, 1600),
               CajaVenta("IdEmpresa", "Intermediario", 120, 2520, 4000, 0, 2, "ContactosConsulta", "IdContacto,Nombre"),
               CajaVenta("PrecioCompra", "Precio de costo", 4240, 2520, 2320, 7)};
    d.títuloPanel = QStringLiteral("CONFIGURACIÓN AVANZADA DEL DETALLE DE LA VENTA");
    d.botonesPanel = QStringLiteral("0;Cerrar y grabar la configuración;");
    d.iconosPanel = {IconoBarra::Grabar};
    return d;
}

// Runs during static initialization, so the editor can be opened by name without a call from
// elsewhere. A missing argument reads as empty text, which gives flag 0.
const bool registradoCódigo = [] {
    RegistrarAbridor(QStringLiteral("SubFacturaCódigo"), [](const QStringList& a) {
        return SubFacturaCódigo::Modificar(a.value(0), a.value(1), static_cast<unsigned char>(a.value(2).toInt()));
    });
    return true;
}();

// Runs a function for an event of a widget; true from it eats the event.
class FiltroEventos : public QObject {
public:
    FiltroEventos(QObject* padre, std::function<bool(QEvent*)> f) : QObject(padre), f_(std::move(f)) {}
    // When the function returns false the event goes on to the base filter, and so to the widget
    // itself.
    bool eventFilter(QObject* o, QEvent* e) override { return f_(e) || QObject::eventFilter(o, e); }

private:
    std::function<bool(QEvent*)> f_;
};

}  // namespace

SubFacturaCódigo::SubFacturaCódigo(QWidget* padre) : SubFactura(DescripciónCódigo(), padre) {
    // In the struct's order: days 4, applies withholding 5, withholding 6, discount 9, CREE 10,
    // salesperson 7, price list 8. The last two override the defaults of -1, since this list does
    // carry them.
    camposCliente_ = {4, 5, 6, 9, 10, 7, 8};
    // Taken before EditarCódigo can move the box; OcultarCódigo puts it back to this place.
    códigoFuera_ = Txt[kCódigo]->geometry();
    LblCódigo->installEventFilter(new FiltroEventos(this, [this](QEvent* e) {
        if (e->type() != QEvent::MouseButtonDblClick) return false;
        EditarCódigo();
        return true;
    }));
    // Returns false so that the text box still handles its own loss of focus after the code box is
    // put away.
    Txt[kCódigo]->installEventFilter(new FiltroEventos(this, [this](QEvent* e) {
        if (e->type() == QEvent::FocusOut) OcultarCódigo();
        return false;
    }));
}

QString SubFacturaCódigo::Modificar(const QString& id, const QString& nuevo, unsigned char bloquear) {
    return editores::Modificar<SubFacturaCódigo>(id, nuevo.trimmed() == QLatin1String("1") ? 1 : 0, bloquear);
}

void SubFacturaCódigo::Abrir(const QString& idRegistro, unsigned char nuevo, unsigned char bloquear) {
    MarcoDocumento::Abrir(idRegistro, nuevo, bloquear);
    // The panel's intermediary: the company that bears the line where the
    // workstation runs the cash functions, else a contact.
    const comun::VariablesSesión& v = comun::VariablesBaseria();
    const bool caja = plataforma::LeerAjuste(v.NombreAplicación + v.Catalogo, QStringLiteral("Variables"),
                                             QStringLiteral("SwFuncionesCaja"), QStringLiteral("0"))
                          .trimmed() == QLatin1String("1");
    // The same box serves two meanings, so its list and its label change together. The label is
    // looked for under either text, which lets a later opening with another setting switch it
    // back.
    if (TConf.size() > 9 && FondoLínea) {
        TConf[9]->setRowSource(caja ? QStringLiteral("EmpresasContables") : QStringLiteral("ContactosConsulta"));
        TConf[9]->setListField(caja ? QStringLiteral("IdEmpresa,Nombre") : QStringLiteral("IdContacto,Nombre"));
        for (QLabel* l : FondoLínea->findChildren<QLabel*>())
            if (l->text() == QLatin1String("Intermediario") || l->text() == QLatin1String("Asume"))
                l->setText(caja ? QStringLiteral("Asume") : QStringLiteral("Intermediario"));
    }
}

void SubFacturaCódigo::EditarCódigo() {
    if (SoloLectura() || Cerrada()) return;
    // Without the workstation's permission the box does not open.
    if (!editores::CódigoTecleadoPermitido())
        return;
    telarin::TextBox* t = Txt[kCódigo];
    // The box takes the label's place and comes to the front. The focus is needed as well: losing
    // it is what sends the box away again.
    t->setGeometry(LblCódigo->geometry());
    t->show();
    t->raise();
    t->setFocus();
}

void SubFacturaCódigo::OcultarCódigo() {
    Txt[kCódigo]->setGeometry(códigoFuera_);
    // The label takes what the box holds at that moment, whether or not the code changed.
    LblCódigo->setText(Txt[kCódigo]->Text().Texto());
}

ImportesLínea SubFacturaCódigo::Importes(int fila) const {
    // The basic amounts are right but sit at the basic invoice's columns; here they move to this
    // grid's.
    ImportesLínea l = ImportesEnColumnas(SubFactura::Importes(fila), ColTotal, ColTotalIva, ColDescuento, ColIco);
    // The stock the line carries.
    const Valor existencia = CampoLínea(fila, QStringLiteral("Existencia"));
    // A line with no stock noted gives no value for this cell, rather than a zero that would read
    // as no stock.
    if (!existencia.EsNulo()) l.celdas[ColSaldo] = existencia.Decimal();
    return l;
}

void SubFacturaCódigo::AjustarTotales(std::vector<Decimal>& t) const {
    const Decimal sub = t[Bruto] - t[Descuentos];
    t[SubTotal] = sub;
    // Strictly above: a sub-total equal to the base withholds no VAT.
    const bool retiene = Txt[kAplicarRetención]->Text().Entero() == 1 && sub > Número(kBaseRetención);
    t[Retención] = basedatos::RetenciónVenta(Txt[kAplicarRetención]->Text().Entero() == 1, sub, Número(kBaseRetención),
                                             plataforma::DecimalFino::DesdeValor(Txt[kRetención]->Text()));
    // Needs the customer's withholding, the base passed and the invoice's own switch. With VAT of
    // 19,000 it is 0.15 × 19,000 = 2,850.00.
    reteIva_ = retiene && Txt[kSwReteIva]->Text().Entero() == 1 ? (kTasaReteIva * t[Iva]).Redondear(2) : Decimal();
    Txt[kIvaRetención]->LlenarDatos(Valor(reteIva_), 0);
    // With a sub-total of 100,000, VAT 19,000, a withholding of 2,500 and VAT withheld of 2,850,
    // and nothing else, the net is 113,650. The global discount is rounded to the cent before it
    // is taken off.
    t[Neto] = sub + t[Iva] + t[Consumo] - Número(kDescuentoDespuésIva) - Número(kDescuentoGlobal).Redondear(2) -
              t[Retención] - reteIva_;
    // Worked out for its own total; it does not lower the net above.
    t[ReteCree] = Txt[kSwCree]->Text().Entero() == 1 ? Número(kPorcentajeCree) * sub : Decimal();
}

void SubFacturaCódigo::CambioColumna(int fila, int columna, const QString& datos) {
    switch (columna) {
    case ColCódigo:
    case ColDescripción: {
        const QStringList c = datos.split(u'|');
        // Nine fields are required because c[8], the cost, is the last one read. An empty key or
        // -1 is no choice and leaves the line alone.
        if (c.size() < 9 || c[0].trimmed().isEmpty() || c[0].trimmed() == QLatin1String("-1")) return;
        const Decimal iva = NúmeroVenta(c[4]).value_or(Decimal());
        // Read before the first Save_Fields: if it throws, the line keeps its rates and price.
        const Decimal consumo = ConsumoProducto(c[0].toLongLong());
        MS->Save_Fields(QStringLiteral("IvaPorcentaje"), Valor(iva));
        MS->Save_Fields(QStringLiteral("ICO_Porcentaje"), Valor(consumo));
        // The price comes from the price function for this list, package and company, not from
        // c[3] of the row. It needs the rate found above to take out an included tax.
        MS->Save_Fields(QStringLiteral("PrecioUnidad"),
                        Valor(PrecioVentaLínea(c[0].toLongLong(), int(Txt[kListaPrecio]->Text().Entero()),
                                               int(CampoLínea(fila, QStringLiteral("IdEmpaque")).Entero()),
                                               int(Txt[kEmpresa]->Text().Entero()), TasaImpuestoVenta(iva, consumo))));
        // Commission and cost from the product's named fields.
        MS->Save_Fields(QStringLiteral("PorcentajeComisión"), Valor(NúmeroVenta(c[5]).value_or(Decimal())));
        MS->Save_Fields(QStringLiteral("PrecioCompra"), Valor(NúmeroVenta(c[8]).value_or(Decimal())));
        // The line carries the product's stock, computed from its movements,
        // for the quantity warning.
        try {
            plataforma::Registros r = comun::ConexiónCompartida()->Consultar(QStringLiteral("SELECT SaldoProducto(?)"),
                                                                            {c[0].trimmed().toLongLong()});
            if (!r.Fin() && !r.Campo(0).EsNulo()) MS->Save_Fields(QStringLiteral("Existencia"), Valor(r.Campo(0).Decimal()));
        } catch (const plataforma::ErrorBaseDatos&) {
        }
        // The other product column shows the name after a choice by code, the code after one by name.
        try {
            MS->GrabarCelda(fila, columna == ColCódigo ? ColDescripción : ColCódigo, c[2]);
        } catch (const std::out_of_range&) {
        }
        return;
    }
    case ColCantidad: {
        // A warning: the quantity stays as typed.
        const Valor existencia = CampoLínea(fila, QStringLiteral("Existencia"));
        const Decimal saldo = existencia.EsNulo() ? Decimal(-1) : existencia.Decimal();
        // Text that is no number falls back on the line's stored quantity.
        const Decimal cantidad = NúmeroVenta(datos).value_or(CampoLínea(fila, QStringLiteral("Cantidad")).Decimal());
        // A quantity equal to the stock passes: with 5 in stock, 5 is silent and 6 warns. A line
        // without stock noted counts as -1.
        if (saldo < cantidad)
            plataforma::MsgBox(QStringLiteral("La cantidad es mayor que el saldo existente\rEl saldo actual es de ") + saldo.Texto(),
                               plataforma::Crítico, QStringLiteral("Inventarios"));
        return;
    }
    case ColEmpaque: EmpaqueElegido(fila, datos); return;
    case ColPrecio: PrecioTecleado(fila); return;
    default: return;
    }
}

// An accepted code (the frame refuses one another invoice of the company
// carries, or one the workstation may not change) renumbers the stored
// numbering: its prefix and company digits, then the code in 8 digits.
void SubFacturaCódigo::CambioEncabezado(int índice, const Valor& valor) {
    if (índice == kCódigo) {
        const QString código = Txt[kCódigo]->Text().Texto().trimmed();
        // A refused code leaves the box different from the typed value, and then the numbering is
        // not touched.
        if (código == valor.TextoInvariante().trimmed() && !código.isEmpty()) {
            const QString antes = Txt[kNumeración]->Text().Texto();
            // With FV0100000012 stored and 345 typed, the first four characters FV01 stay and the
            // code is padded to 00000345, giving FV0100000345. Of a longer code the last 8
            // characters count.
            const QString después = antes.left(4) + (QStringLiteral("000000000000") + código).right(8);
            if (después != antes) Txt[kNumeración]->LlenarDatos(Valor(después), 0, 1);
        }
        LblCódigo->setText(Txt[kCódigo]->Text().Texto());
    }
    SubFactura::CambioEncabezado(índice, valor);
}

std::vector<std::pair<QString, Valor>> SubFacturaCódigo::CamposLíneaNueva() const {
    auto campos = SubFactura::CamposLíneaNueva();
    // A new line starts on the invoice's own company, the field the panel's tenth box edits.
    campos.emplace_back(QStringLiteral("IdEmpresa"), Valor(Txt[kEmpresa]->Text().Entero()));
    return campos;
}

bool SubFacturaCódigo::OperaciónPropia(int índice) {
    if (índice == 6) {
        // On a read-only invoice the command counts as handled and does nothing.
        if (!SoloLectura()) NuevoCliente();
        return true;
    }
    if (índice == 7) {
        // Pending line edits are stored first, because the net passed on depends on them; if they
        // cannot be, the instalments do not open.
        if (!SoloLectura() && !MS->GrabarRegistros()) return true;
        SubPagoFacturasCuotas::Modificar(IdRegistro(), Totales()[Neto].Texto(), SoloLectura() ? 1 : 0);
        return true;
    }
    return false;
}

void SubFacturaCódigo::EscribirExtras(plataforma::Conexión& c) {
    // Goes through the connection handed in, so it stands or falls with the save. The value is the
    // one the last recount left.
    c.Ejecutar(QStringLiteral("UPDATE Facturas SET IvaRetención = ? WHERE IdFactura = ?"), {reteIva_, IdRegistro().toLongLong()});
}

}  // namespace baseria::ventas
