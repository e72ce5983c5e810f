/*
 * Describes and runs the sales invoice editor: boxes, line columns and totals are declared once,
 * then addressed by position throughout. Picked rows arrive as text joined by "|";
 * CambioEncabezado and CambioColumna split them and store the rates and prices in boxes and on the
 * line. Montos then computes from those stored fields, Importes spreads the result over grid cells
 * and totals, and AjustarTotales derives the remaining totals. Prices are kept without tax, so
 * where the tax-included setting is on, a price is divided by one plus its rate before it is
 * saved. The free functions do the same pricing and remapping without needing an editor object.
 */
#include "baseria/ventas/sub_factura.h"

#include "basedatos/documentos/contabilizacion.h"
#include "baseria/abridores/registro_abridores.h"
#include "baseria/contactos/clientes_contactos.h"
#include "comun/conexion_compartida.h"
#include "comun/funciones_standar.h"
#include "comun/variables.h"
#include "lustrin/fuentes.h"
#include "plataforma/dialogos.h"
#include "telarin/grid/celdas_grid.h"
#include "telarin/grid/definicion_columnas.h"
#include "telarin/grid/grid_editable.h"
#include "telarin/textbox/textbox.h"

#include <QDate>
#include <QLabel>
#include <QToolButton>

namespace baseria::ventas {

using editores::CajaDocumento;
using editores::DescripciónEditor;
using editores::ImportesLínea;
using plataforma::Decimal;
using plataforma::Valor;

CajaDocumento CajaVenta(const char* campo, const char* rótulo, double x, double y, double ancho, short formato,
                        int apariencia, const char* origen, const char* campos, bool bloqueada) {
    return editores::CajaEditor(campo, rótulo, x, y, ancho, formato, apariencia, origen, campos, bloqueada);
}

// Builds a plain value, so a caller can take the whole invoice description and replace single
// entries before handing it to the constructor, as DescripciónFacturaBásica does. Replacing keeps
// the positions; inserting or removing an entry shifts every later one.
DescripciónEditor DescripciónFactura() {
    DescripciónEditor d;
    d.variación = *editores::VariaciónDe(QStringLiteral("SubFactura"));
    d.códigoTecleado = true;  // retyped over the label, with the workstation's permission
    d.título = QStringLiteral("FACTURA DE VENTA");
    // Each of the three sections parted by ";" holds six entries, one per button, and the icon
    // list below has six in the same order. A button added to one must be added to all of them.
    d.botones = QStringLiteral("0|0|0|0|0|0;Salir sin grabar|Grabar y salir|Agregar detalle de la factura|"
                               "Borrar detalle de la factura|Agregar observación del producto|"
                               "Configurar en centro de costos;|||||");
    d.iconos = {IconoBarra::Salir, IconoBarra::Grabar, IconoBarra::Agregar, IconoBarra::BorrarDetalle,
                IconoBarra::Buscar, IconoBarra::Funciones};
    d.ancho = 12600;
    d.alto = 9300;
    // Boxes out of sight (code, rate, base, numbering, CREE rate, customer
    // discount) are loaded, computed with and saved, never typed.
    const double fuera = -4000;
    // The order here is the index used with Txt and with the k constants, so a box is moved only
    // together with its constant. The customer and NIT boxes both hold IdCliente, and their field
    // lists differ only at position 1: payment days stay at 4, the withholding switch at 5, its
    // concept at 6, the discount at 7 and SWCree at 8. That lets ClienteElegido read a row from
    // either box with one set of positions.
    d.cajas = {
        editores::CajaEditor("CódigoFactura", "", fuera, fuera, 1200),
        editores::CajaEditor("FechaFactura", "Fecha", 240, 700, 1500, 26),
        editores::CajaEditor("FechaVencimiento", "Vence", 1860, 700, 1500, 26),
        editores::CajaEditor("IdCliente", "Cliente", 3480, 700, 3600, 0, 2, "ClientesConsulta",
          "IdCliente,Empresa,Dirección,Teléfono1,DíasFactura,AplicaRetención,IdRetención,Descuento,SWCree"),
        editores::CajaEditor("IdCliente", "NIT", 7200, 700, 1700, 0, 2, "ClientesConsulta",
          "IdCliente,DocNúmero,Dirección,Teléfono1,DíasFactura,AplicaRetención,IdRetención,Descuento,SWCree"),
        editores::CajaEditor("DirecciónCliente", "Dirección", 240, 1280, 3500),
        editores::CajaEditor("TeléfonoCliente", "Teléfono", 3860, 1280, 1700),
        editores::CajaEditor("IdVendedor", "Vendedor", 5680, 1280, 3220, 0, 2, "Contactosconsulta", "IdContacto,Nombre"),
        editores::CajaEditor("AplicarIva", "Aplicar I.V.A.", 9100, 1260, 1800, 0, 1),
        editores::CajaEditor("AplicarRetención", "Aplicar retención", 9100, 1560, 1800, 0, 1),
        editores::CajaEditor("TipoRetención", "Retención", 240, 1860, 3500, 0, 2, "RetencionesConsulta", "IdRetención,Retención,Porcentaje,Base"),
        editores::CajaEditor("Descuento", "Descuento", 3860, 1860, 1700, 7),
        editores::CajaEditor("IvaRetención", "Rete I.V.A.", 5680, 1860, 1500, 7),
        editores::CajaEditor("IdDespachado", "Despachado por", 240, 2440, 3500, 0, 2, "Contactosconsulta", "IdContacto,Nombre"),
        editores::CajaEditor("IdElaborado", "Elaborado por", 3860, 2440, 3300, 0, 2, "Empleados", "IdEmpleado,NombreEmpleado"),
        editores::CajaEditor("Retención", "", fuera, fuera, 1200, 12),
        editores::CajaEditor("BaseRetención", "", fuera, fuera, 1200, 7),
        editores::CajaEditor("Numeración", "", fuera, fuera, 1600),
        editores::CajaEditor("IdEmpresa", "Empresa", 7300, 2440, 2600, 0, 2, "EmpresasContables", "IdEmpresa,Nombre"),
        editores::CajaEditor("SWListaPrecioCliente", "Tipo cliente", 10020, 2440, 2300, 0, 2, "ClientesListaPrecio", "Id,NombreLista"),
        editores::CajaEditor("PorcentajeCree", "", fuera, fuera, 1200, 13),
        editores::CajaEditor("SWCree", "RETE CREE", 9100, 1860, 1800, 0, 1),
        editores::CajaEditor("DescuentoCliente", "", fuera, fuera, 1200, 13),
        editores::CajaEditor("Observaciones", "Observaciones", 240, 3020, 7000),
        editores::CajaEditor("PUC_Debito", "Cuenta débito", 7360, 3020, 4960, 0, 2, "PUC_Consulta", "Id,Cuenta,NombreCuenta"),
    };
    d.txtFecha = kFecha;
    d.txtEmpresa = kEmpresa;
    d.txtNumeración = kNumeración;
    d.cajasParte = {kCliente, kNit};
    d.parte = editores::InformaciónCliente(kDirección, kTeléfono);
    d.columnaAnulado = QStringLiteral("IdEstado");
    d.valorAnulado = 2;
    d.notaTítulo = QStringLiteral("Compras");
    // The line's gross, VAT, discount and consumption tax are computed from its
    // stored values: their columns are locked. The discount rate is the
    // customer's, written on every line when the customer is chosen.
    d.columnas = QStringLiteral(
        "IdProducto|Descripción|3400|0|0|2|Productos|IdProducto,NombreProducto,PrecioVenta,IvaPorcentaje,"
        "PorcentajeComisión,SWFormulaSalida,LlevarSaldo,PrecioCosto|Nota|0|0|0||ListaVentas=1;"
        "Cantidad|Cant|800|1|2|0||||0|0|0||;"
        "PrecioUnidad|Precio Unidad|1300|1|7|0||||0|0|0||;"
        "IvaPorcentaje|I.V.A.|800|1|12|0||||0|0|0||;"
        "%|Total|1300|1|7|0||||0|1|0||;"
        "%|TotalIva|1100|1|2|0||||0|1|0||;"
        "%|Descuento|1100|1|2|0||||0|1|0||;"
        "ICO_Porcentaje|I.C.O.|700|1|12|0||||0|0|0||;"
        "%|Valor ICO|1100|1|2|0||||0|1|0||;");
    // The captions follow the order in which Importes fills its totals: gross 0, discount 1, VAT 3
    // and consumption tax 7. Positions 2, 4, 5 and 6 are left at zero per line and computed for
    // the whole invoice in AjustarTotales.
    d.totales = {QStringLiteral("Bruto"), QStringLiteral("Descuento"), QStringLiteral("Sub Total"), QStringLiteral("I.V.A."),
                 QStringLiteral("Neto"), QStringLiteral("Retención"), QStringLiteral("Rete CREE"), QStringLiteral("I.C.O.")};
    // BotonesNuevoContacto finds the owner at position 2 and the other party at position 4 of this
    // list, so a box inserted before them would move the "+" buttons to the wrong boxes.
    d.panel = {editores::CajaEditor("Placa", "Placa del vehículo", 120, 120, 1800),
               editores::CajaEditor("Klm", "Kilometraje", 2040, 120, 1400, 2),
               // The owner and the other party leave room for their new-contact buttons.
               editores::CajaEditor("IdPropietario", "Propietario", 3560, 120, 2640, 0, 2, "ContactosConsulta", "IdContacto,Nombre"),
               editores::CajaEditor("FechaVencimiento", "Fecha vencimiento", 120, 720, 1800, 26),
               editores::CajaEditor("IdTercero", "Tercero", 2040, 720, 4160, 0, 2, "ContactosConsulta", "IdContacto,Nombre"),
               // A check box has no label row: it sits where a label would.
               editores::CajaEditor("SWCargarVehículo", "Item a favor del vehículo", 120, 1080, 3000, 0, 1),
               editores::CajaEditor("Referencia", "Referencia", 120, 1720, 2000),
               editores::CajaEditor("Nota", "Observación", 2240, 1720, 4320),
               editores::CajaEditor("Lote", "Lote", 120, 2320, 2000)};
    // The panel's own bar closes it, writing the line's values.
    d.títuloPanel = QStringLiteral("CONFIGURACIÓN AVANZADA DEL DETALLE DE LA VENTA");
    d.botonesPanel = QStringLiteral("0;Cerrar y grabar la configuración;");
    d.iconosPanel = {IconoBarra::Grabar};
    return d;
}

namespace {

// The invoice reached by name from the invoice opener (format 0).
const bool registrado = [] {
    // Runs while static objects are initialised, so the name is registered without any call. An
    // argument left out reads as an empty string, which gives a record that is not new and a lock
    // flag of 0.
    RegistrarAbridor(QStringLiteral("SubFactura"), [](const QStringList& a) {
        return SubFactura::Modificar(a.value(0), a.value(1), static_cast<unsigned char>(a.value(2).toInt()));
    });
    return true;
}();

// Text that can't be read as a number becomes zero here. Where the caller needs another fallback,
// NúmeroVenta returns an empty optional instead.
Decimal DecimalDe(const QString& texto) {
    return Decimal::Leer(comun::ConvertirPunto(texto.trimmed())).value_or(Decimal());
}

// The basic invoice shows the withholding's rate and base beside its concept
// (the variants keep them out of sight, where their own boxes stand).
DescripciónEditor DescripciónFacturaBásica() {
    DescripciónEditor d = DescripciónFactura();
    // The two hidden boxes are replaced in place, under the same constants, so the code that loads
    // the rate and base into Txt works alike whether they are visible or not.
    d.cajas[kRetención] = editores::CajaEditor("Retención", "Tarifa", 7300, 1860, 800, 13);
    d.cajas[kBaseRetención] = editores::CajaEditor("BaseRetención", "Base retención", 10960, 1860, 1360, 7);
    return d;
}

}  // namespace

// Must run while the invoice's rows are still in FacturasDetalles: serials and line discounts are
// found through a subquery on them, and with the lines gone those rows would no longer be matched.
// No error is caught here, so a failing statement stops the rest and reaches the caller.
void BorrarExtrasFactura(plataforma::Conexión& c, long long idFactura) {
    const QString líneas = QStringLiteral("(SELECT Número FROM FacturasDetalles WHERE IdFactura = ?)");
    c.Ejecutar(QStringLiteral("DELETE FROM ProductosSeriales WHERE IdFacturaDetalle IN ") + líneas, {idFactura});
    // The invoice id is bound three times: for discounts of the invoice itself, for those that
    // name it in IdFactura_Global, and for the subquery that finds discounts tied to one of its
    // lines.
    c.Ejecutar(QStringLiteral("DELETE FROM FacturasDescuentos WHERE IdFactura = ? OR IdFactura_Global = ? OR IdDetalle IN ") +
                   líneas,
               {idFactura, idFactura, idFactura});
    c.Ejecutar(QStringLiteral("DELETE FROM RetencionesDocumentos WHERE IdFactura = ?"), {idFactura});
    c.Ejecutar(QStringLiteral("DELETE FROM Facturas_Formas_Pagos WHERE IdFactura = ?"), {idFactura});
}

void SubFactura::BorrarExtras(plataforma::Conexión& c) { BorrarExtrasFactura(c, IdRegistro().toLongLong()); }

SubFactura::SubFactura(QWidget* padre) : MarcoDocumento(DescripciónFacturaBásica(), padre) {
    BotonesNuevoContacto();
    EtiquetaEmpresa();
}

// Replaces the company box with a label in the same place. The label belongs to the box's parent
// widget, which deletes it, and it must copy the geometry before the box is moved away.
void SubFactura::EtiquetaEmpresa() {
    telarin::TextBox* caja = Txt[kEmpresa];
    LnkCampo = new QLabel(caja->parentWidget());
    LnkCampo->setObjectName(QStringLiteral("LnkCampo"));
    LnkCampo->setFont(lustrin::Fuente(QStringLiteral("Arial"), 9, true));
    LnkCampo->setStyleSheet(QStringLiteral("color: #0B3D91;"));
    LnkCampo->setGeometry(caja->geometry());
    // The box keeps loading and saving the company, out of sight.
    caja->move(-caja->width() - 4000, -caja->height() - 4000);
}

// The label can be filled only after the frame has opened the record, since its text is the
// printed value of the company box. The check on LnkCampo covers editors built through the
// constructor that takes a description, which doesn't create the label.
void SubFactura::Abrir(const QString& idRegistro, unsigned char nuevo, unsigned char bloquear) {
    MarcoDocumento::Abrir(idRegistro, nuevo, bloquear);
    if (LnkCampo) LnkCampo->setText(Txt[kEmpresa]->DevolverValorImpreso().Texto());
}
// Takes a ready description and adds neither the "+" buttons nor the company label; a derived
// editor that wants them calls BotonesNuevoContacto and EtiquetaEmpresa itself.
SubFactura::SubFactura(DescripciónEditor d, QWidget* padre) : MarcoDocumento(std::move(d), padre) {}

// Returns the new contact's id, or 0 for "nothing to use", so callers need a single test. An
// unregistered editor shows a message and gives 0; a returned text gives its number only when it
// is whole and positive, so " 57 " gives 57 while an empty text or "-1" gives 0.
long long NuevoContactoPorEditor() {
    const std::optional<QString> r = AbrirPorNombre(QStringLiteral("SubEmpleado"), {QStringLiteral("Nuevo"), QStringLiteral("2")});
    if (!r) {
        plataforma::MsgBox(QStringLiteral("Función no disponible"), plataforma::Información);
        return 0;
    }
    bool ok = false;
    const long long id = r->trimmed().toLongLong(&ok);
    return ok && id > 0 ? id : 0;
}

void SubFactura::BotonesNuevoContacto() {
    const int cajas[] = {2, 4};  // owner, other party
    for (int i = 0; i < 2; ++i) {
        const int caja = cajas[i];
        // A description may carry a shorter panel. The positions are in rising order, so the first
        // one out of range ends the work without skipping a later valid box.
        if (std::size_t(caja) >= TConf.size()) return;
        telarin::TextBox* t = TConf[std::size_t(caja)];
        auto* b = new QToolButton(t->parentWidget());
        b->setObjectName(QStringLiteral("Cmd%1").arg(i));
        b->setText(QStringLiteral("+"));
        b->setToolTip(QStringLiteral("Crear nuevo contacto"));
        b->setGeometry(t->geometry().right() + 4, t->y(), t->height() + 2, t->height());
        // The box position is captured by value because the loop variable is gone when the button
        // is clicked. NuevoContactoEnPanel checks the position and the read-only state again at
        // that moment.
        QObject::connect(b, &QToolButton::clicked, this, [this, caja] { NuevoContactoEnPanel(caja); });
    }
}

void SubFactura::NuevoContactoEnPanel(int caja) {
    // Tested before the contact editor opens, so a read-only invoice never leads to a contact
    // being created that could not then be put on the line.
    if (SoloLectura() || std::size_t(caja) >= TConf.size()) return;
    const long long id = NuevoContactoPorEditor();
    if (id == 0) return;
    TConf[std::size_t(caja)]->LlenarDatos(Valor(id), 0, 1);
}

// Only the text "1", spaces aside, opens a new invoice; any other text, the empty one included,
// opens the record given by id.
QString SubFactura::Modificar(const QString& id, const QString& nuevo, unsigned char bloquear) {
    return editores::Modificar<SubFactura>(id, nuevo.trimmed() == QLatin1String("1") ? 1 : 0, bloquear);
}

Decimal SubFactura::Número(int caja) const { return Txt[std::size_t(caja)]->Text().Decimal(); }

MontosLíneaVenta MontosVenta(const Decimal& precio, const Decimal& cantidad, const Decimal& tasaDescuento,
                             const Decimal& valorDescuento, const Decimal& iva, const Decimal& consumo, bool conImpuestos) {
    // Each amount to the cent, as the stored totals, the debts and the posting take it.
    const basedatos::ImportesVenta v =
        basedatos::ImportesLíneaVenta(precio, cantidad, tasaDescuento, valorDescuento, iva, consumo, conImpuestos);
    return {v.bruto, v.descuento, v.base, v.iva, v.consumo};
}

// The consumption tax takes the place of VAT and is not added to it: with VAT 0.19 and consumption
// 0.08 the rate is 0.08, and with consumption 0 it is 0.19. Rates are fractions, as the divisions
// by one plus the rate require.
Decimal TasaImpuestoVenta(const Decimal& iva, const Decimal& consumo) { return consumo > Decimal() ? consumo : iva; }

Decimal ConsumoProducto(long long producto) {
    // A failed read is not "no tax": the error reaches the user instead of a
    // line saved without its consumption tax.
    plataforma::Registros r = comun::ConexiónCompartida()->Consultar(
        QStringLiteral("SELECT ICO FROM Productos WHERE IdProducto = ?"), {producto});
    // A product without a row, with a null rate or with a rate of zero or less counts as having no
    // consumption tax.
    if (!r.Fin() && !r.Campo(0).EsNulo() && r.Campo(0).Decimal() > Decimal()) return r.Campo(0).Decimal();
    return Decimal();
}

// Greys the columns that are locked and not bound to a field, that is, the computed ones. The loop
// stops at the shorter of the grid's columns and the definition's, so neither is read past its
// end.
void SombrearColumnasCalculadas(telarin::GridEditable& ms) {
    telarin::CeldasGrid* celdas = ms.MS();
    if (!celdas) return;
    const QColor gris(0xE2, 0xE2, 0xE2);
    const std::vector<telarin::DefiniciónColumna> columnas = telarin::LeerDefiniciónColumnas(ms.PropiedadesColumnas()).columnas;
    for (int c = 0; c < celdas->Columnas() && c < int(columnas.size()); ++c) {
        const telarin::DefiniciónColumna& d = columnas[std::size_t(c)];
        if (d.lockColumna == 0 || d.Enlazada()) continue;
        for (int f = 0; f < celdas->Filas(); ++f) {
            if (celdas->CeldaEn(f, c).fondo == gris) continue;  // shaded already
            celdas->CeldaEn(f, c).fondo = gris;
            celdas->RepintarCelda(f, c);
        }
    }
}

// Reads the line's stored fields, not the text in its cells, so a value must be saved on the line
// before it counts. The header's VAT box decides whether taxes are computed at all.
MontosLíneaVenta SubFactura::Montos(int f) const {
    auto campo = [&](const char* c) { return CampoLínea(f, QString::fromUtf8(c)).Decimal(); };
    return MontosVenta(campo("PrecioUnidad"), campo("Cantidad"), campo("Descuento"), campo("ValorDescuento"),
                       campo("IvaPorcentaje"), campo("ICO_Porcentaje"), Txt[kAplicarIva]->Text().Entero() == 1);
}

ImportesLínea SubFactura::Importes(int f) const {
    const MontosLíneaVenta m = Montos(f);
    ImportesLínea l;
    // The keys are grid columns counted from 0 in the definition: product, quantity, unit price
    // and VAT rate come first, so the gross falls in 4, VAT in 5 and the discount in 6. Moving a
    // column means changing these keys too.
    l.celdas = {{4, m.bruto}, {5, m.iva}, {6, m.descuento}, {ColConsumo, m.consumo}};
    l.totales = {m.bruto, m.descuento, Decimal(), m.iva, Decimal(), Decimal(), Decimal(), m.consumo};
    return l;
}

// Works on sums already gathered from the lines. With gross 1000, discounts 100, VAT 171, no
// consumption tax and an after-VAT discount of 21, the subtotal is 900 and the net 900 + 171 - 21
// = 1050.
void SubFactura::AjustarTotales(std::vector<Decimal>& t) const {
    const Decimal sub = t[Bruto] - t[Descuentos];
    t[SubTotal] = sub;
    // Withholdings do not enter the net.
    t[Neto] = sub + t[Iva] + t[Consumo] - Número(kDescuentoDespuésIva);
    // Withholding only strictly above its base.
    t[Retención] = basedatos::RetenciónVenta(Txt[kAplicarRetención]->Text().Entero() == 1, sub, Número(kBaseRetención),
                                             plataforma::DecimalFino::DesdeValor(Txt[kRetención]->Text()));
    // Unlike the withholding above, this one has no minimum base: with the switch on it is the
    // rate times the subtotal, so 0.004 on 900 gives 3.6.
    t[ReteCree] = Txt[kSwCree]->Text().Entero() == 1 ? Número(kPorcentajeCree) * sub : Decimal();
}

void SubFactura::TrasRecalcular() { SombrearColumnasCalculadas(*MS); }

void SubFactura::ConsumoElegido(long long producto) {
    MS->Save_Fields(QStringLiteral("ICO_Porcentaje"), Valor(ConsumoProducto(producto)));
}

void SubFactura::CambioColumna(int fila, int columna, const QString& datos) {
    (void)fila;
    const bool ivaIncluido = comun::VariablesBaseria().SWIvaIncluido.trimmed() == QLatin1String("1");
    const QStringList campos = datos.split(u'|');
    // Column 0 brings the picked product's row in the order of the column's field list: id 0, VAT
    // rate 3, commission 4 and cost 7. A row with fewer than eight fields is ignored. The sale
    // price at 2 is not used, because the price depends on the customer's list, the package and
    // the company.
    if (columna == 0 && campos.size() >= 8) {
        const int lista = int(short(Txt[kListaPrecio]->Text().Entero()));
        const int empaque = int(short(CampoLínea(MS->RegistroActual().toInt(), QStringLiteral("IdEmpaque")).Entero()));
        const int empresa = int(short(Txt[kEmpresa]->Text().Entero()));
        const Decimal iva = DecimalDe(campos[3]);
        const Decimal consumo = ConsumoProducto(campos[0].toLongLong());
        Decimal precio = DecimalDe(comun::PrecioVentaProducto(Valor(campos[0].toLongLong()), lista, empaque, empresa));
        // A list price of 119 with a rate of 0.19 is stored as 119 / 1.19 = 100, and the tax is
        // then computed on top of it. Both rates must be known by now, since either may be the one
        // to take out.
        if (ivaIncluido) precio = precio / (Decimal(1) + TasaImpuestoVenta(iva, consumo));
        // The product's tax and price are looked up before the first save, so an error thrown by
        // ConsumoProducto leaves the line's earlier rates and price untouched.
        MS->Save_Fields(QStringLiteral("IvaPorcentaje"), Valor(iva));
        MS->Save_Fields(QStringLiteral("ICO_Porcentaje"), Valor(consumo));
        MS->Save_Fields(QStringLiteral("PrecioUnidad"), Valor(precio));
        MS->Save_Fields(QStringLiteral("PorcentajeComisión"), Valor(DecimalDe(campos[4])));
        MS->Save_Fields(QStringLiteral("PrecioCompra"), Valor(DecimalDe(campos[7])));
    } else if (columna == 2) {
        PrecioTecleado(MS->RegistroActual().toInt());
    }
}

std::vector<std::pair<QString, Valor>> SubFactura::CamposLíneaNueva() const {
    // A new line starts with the customer's discount rate.
    return {{QStringLiteral("Descuento"), Valor(Número(kDescuentoCliente))}};
}

bool SubFactura::SóloLecturaForzada() { return EnviadaElectrónicamente(IdRegistro()); }

// An invoice counts as sent when its cufe holds more than blanks or when SwEnviado is 1; either
// one is enough. An id with no row counts as not sent.
bool SubFactura::EnviadaElectrónicamente(const QString& id) {
    try {
        plataforma::Registros r = comun::ConexiónCompartida()->Consultar(
            QStringLiteral("SELECT cufe, SwEnviado FROM Facturas WHERE IdFactura = ?"), {id.toLongLong()});
        return !r.Fin() && ((!r.Campo(0).EsNulo() && !r.Campo(0).Texto().trimmed().isEmpty()) || r.Campo(1).Entero() == 1);
    } catch (const plataforma::ErrorBaseDatos&) {
        return false;
    }
}

void SubFactura::CambioEncabezado(int índice, const Valor& valor) {
    if (índice == kCliente || índice == kNit) ClienteElegido(valor.TextoInvariante());
    // The concept's row carries its rate at 2 and its base at 3. Picking a concept also turns
    // withholding on, as AjustarTotales would otherwise leave the amount out.
    if (índice == kTipoRetención) {
        const QStringList campos = valor.TextoInvariante().split(u'|');
        Txt[kAplicarRetención]->LlenarDatos(Valor(1), 0, 1);
        Txt[kRetención]->LlenarDatos(plataforma::DecimalFino::DesdeValor(Valor(campos.value(2).trimmed())).ComoValor(), 0, 1);
        Txt[kBaseRetención]->LlenarDatos(Valor(DecimalDe(campos.value(3))), 0, 1);
    }
    Recalcular();
}

// The customer's payment days, withholding, CREE switch and discount; every line
// takes the customer's discount.
void SubFactura::ClienteElegido(const QString& datos) {
    const QStringList c = datos.split(u'|');
    const CamposCliente& k = camposCliente_;
    const int mayor = std::max({k.días, k.aplicaRetención, k.retención, k.descuento, k.cree, k.vendedor, k.listaPrecio});
    // Checked before any box changes: a first field of "-1" or a row too short for the furthest
    // position in use leaves the header as it was. If SWCree at 8 is the furthest, the row needs
    // nine fields. Salesperson and price list may have a negative position, meaning the row
    // doesn't carry them, and are then skipped.
    if (c.value(0).trimmed() == QLatin1String("-1") || c.size() <= mayor) return;
    const QDate fecha = Txt[kFecha]->Text().Fecha();
    if (fecha.isValid()) Txt[kVence]->LlenarDatos(Valor(fecha.addDays(c[k.días].toInt())), 0, 1);
    if (k.vendedor >= 0) Txt[kVendedor]->LlenarDatos(Valor(c[k.vendedor].toLongLong()), 0, 1);
    if (k.listaPrecio >= 0) Txt[kListaPrecio]->LlenarDatos(Valor(c[k.listaPrecio].toLongLong()), 0, 1);
    const int aplica = c[k.aplicaRetención].toInt();
    Txt[kAplicarRetención]->LlenarDatos(Valor(aplica), 0, 1);
    Txt[kSwCree]->LlenarDatos(Valor(c[k.cree].toInt()), 0, 1);
    // Set before the lines are updated below, because both that update and CamposLíneaNueva take
    // the discount from this box.
    Txt[kDescuentoCliente]->LlenarDatos(Valor(DecimalDe(c[k.descuento])), 0, 1);
    if (aplica == 1) {
        Txt[kTipoRetención]->LlenarDatos(Valor(c[k.retención].toLongLong()), 0, 1);
        try {
            // The customer's row names only the concept, so its rate and base are read apart; a
            // concept that isn't found gives zero for both.
            plataforma::Registros r = comun::ConexiónCompartida()->Consultar(
                QStringLiteral("SELECT Porcentaje, Base FROM RetencionesConsulta WHERE IdRetención = ?"), {c[k.retención].toLongLong()});
            Txt[kRetención]->LlenarDatos(r.Fin() ? Valor(0) : r.Campo(0), 0, 1);
            Txt[kBaseRetención]->LlenarDatos(r.Fin() ? Valor(0) : r.Campo(1), 0, 1);
        } catch (const plataforma::ErrorBaseDatos&) {
        }
    } else {
        // Clears what the previous customer may have left, so an old concept, rate or base isn't
        // saved with a customer who has no withholding.
        for (int i : {kTipoRetención, kRetención, kBaseRetención}) Txt[std::size_t(i)]->LlenarDatos(Valor(0), 0, 1);
    }
    // Pending edits in the grid are saved first, so that the update reaches those lines and the
    // reload reads them back. If they can't be saved, the lines keep their discount although the
    // header already shows the new customer's values.
    if (SoloLectura() || !MS->GrabarRegistros()) return;
    try {
        comun::ConexiónCompartida()->Ejecutar(QStringLiteral("UPDATE FacturasDetalles SET Descuento = ? WHERE IdFactura = ?"),
                                             {Número(kDescuentoCliente), IdRegistro().toLongLong()});
    } catch (const plataforma::ErrorBaseDatos&) {
        return;
    }
    // The update went straight to the table, so the grid is loaded again to hold the new discount;
    // CambioEncabezado recalculates the totals after this method returns.
    MS->LlenarGrid(QStringLiteral("SELECT * FROM FacturasDetalles WHERE IdFactura = ? ORDER BY Número"), {IdRegistro().toLongLong()});
}

std::optional<Decimal> NúmeroVenta(const QString& texto) { return Decimal::Leer(comun::ConvertirPunto(texto.trimmed())); }

bool IvaIncluidoVentas() { return comun::VariablesBaseria().SWIvaIncluido.trimmed() == QLatin1String("1"); }

// Gives the price without tax, and zero when the price text can't be read. The last argument is
// whichever rate is inside the price: EmpaqueElegido passes TasaLínea, which may be the
// consumption tax.
Decimal PrecioVentaLínea(long long producto, int lista, int empaque, int empresa, const Decimal& iva) {
    Decimal precio =
        NúmeroVenta(comun::PrecioVentaProducto(Valor(producto), int(short(lista)), int(short(empaque)), int(short(empresa))))
            .value_or(Decimal());
    if (IvaIncluidoVentas()) precio = precio / (Decimal(1) + iva);
    return precio;
}

// Moves the amounts from the columns Importes uses to those of another grid layout, leaving the
// totals alone. A fresh map is needed because old and new positions may overlap: putting the gross
// in 5 within the same map would overwrite the VAT before it was moved.
ImportesLínea ImportesEnColumnas(ImportesLínea l, int total, int iva, int descuento, int consumo) {
    std::map<int, Decimal> celdas;
    celdas[total] = l.celdas[4];
    celdas[iva] = l.celdas[5];
    celdas[descuento] = l.celdas[6];
    celdas[consumo] = l.celdas[SubFactura::ColConsumo];
    l.celdas = std::move(celdas);
    return l;
}

// Creates a contact, makes it a customer and then puts it on the invoice through the same path as
// a customer picked in the box. Cancelling, an invalid id or a failed step ends it before the
// header is touched.
void SubFactura::NuevoCliente() {
    bool electrónica = false;
    try {
        plataforma::Registros r =
            comun::ConexiónCompartida()->Consultar(QStringLiteral("SELECT SwFacturarElectronica FROM OpcionesIniciales WHERE Id = 0"));
        electrónica = !r.Fin() && r.Campo(0).Entero() == 1;
    } catch (const plataforma::ErrorBaseDatos&) {
    }
    const QString id = AbrirOCancelar(electrónica ? QStringLiteral("SubContactoElectronico") : QStringLiteral("SubContacto"),
                                      {QStringLiteral("Nuevo")}, QStringLiteral("0"))
                           .trimmed();
    if (id.isEmpty() || id == QLatin1String("0") || !IdContactoVálido(id)) return;
    if (!ValidarCliente(id)) return;  // the read or the insert failed, after its message
    QString fila;
    try {
        // Asks for the customer box's own field list, so the row has the positions ClienteElegido
        // expects and follows any change made to that list.
        plataforma::Registros r = comun::ConexiónCompartida()->Consultar(
            QStringLiteral("SELECT %1 FROM ClientesConsulta WHERE IdCliente = ?").arg(Descripción().cajas[kCliente].campos),
            {id.toLongLong()});
        if (r.Fin()) return;
        QStringList campos;
        // The row travels as fields joined by "|": a "|" inside a name must not shift them.
        for (int i = 0; i < r.CantidadCampos(); ++i)
            campos << (r.Campo(i).EsNulo() ? QString() : r.Campo(i).TextoInvariante().replace(u'|', u'/'));
        fila = campos.join(u'|');
    } catch (const plataforma::ErrorBaseDatos& e) {
        plataforma::MsgBox(e.Mensaje(), plataforma::Crítico, Descripción().título);
        return;
    }
    // The box takes the id first; the signal then carries the full row, from which the due date,
    // withholding and discount are filled. Setting the id alone would not supply those fields.
    Txt[kCliente]->LlenarDatos(Valor(id.toLongLong()), 0, 1);
    emit Txt[kCliente]->CambioValor(Valor(fila));
}

void SubFactura::EmpaqueElegido(int fila, const QString& datos) {
    const QStringList c = datos.split(u'|');
    // An empty first field or "-1" means no package was chosen, and the line keeps its units and
    // price.
    if (c.value(0).trimmed().isEmpty() || c.value(0).trimmed() == QLatin1String("-1")) return;
    // Units that can't be read count as 1, so the package is taken as a single unit instead of
    // none.
    MS->Save_Fields(QStringLiteral("UnidadesxEmpaque"), Valor(NúmeroVenta(c.value(2)).value_or(Decimal(1))));
    MS->Save_Fields(QStringLiteral("PrecioUnidad"),
                    Valor(PrecioVentaLínea(CampoLínea(fila, QStringLiteral("IdProducto")).Entero(),
                                           int(Txt[kListaPrecio]->Text().Entero()), int(c.value(0).toLongLong()),
                                           int(Txt[kEmpresa]->Text().Entero()), TasaLínea(fila))));
}

// Uses the rates stored on the line, not the product's, so a rate retyped for this line is the one
// taken out of its price.
Decimal SubFactura::TasaLínea(int fila) const {
    return TasaImpuestoVenta(CampoLínea(fila, QStringLiteral("IvaPorcentaje")).Decimal(),
                             CampoLínea(fila, QStringLiteral("ICO_Porcentaje")).Decimal());
}

void SubFactura::PrecioTecleado(int fila) {
    // The typed price includes the line's tax: the line keeps it without.
    if (!IvaIncluidoVentas()) return;
    // To be run once for each typed price, since every run divides again: at 0.19, a typed 119
    // becomes 100, and a second run would turn that into about 84.03.
    MS->Save_Fields(QStringLiteral("PrecioUnidad"),
                    Valor(CampoLínea(fila, QStringLiteral("PrecioUnidad")).Decimal() / (Decimal(1) + TasaLínea(fila))));
}

}  // namespace baseria::ventas
