/*
 * Edits a supplier purchase that takes a discount rate on each line besides a rate and a fixed
 * amount on the whole invoice. A description record gives the document frame its boxes, columns
 * and totals; Importes then computes one line and AjustarTotales turns the summed lines into the
 * invoice's totals. The header boxes are the shared state: the handlers fill them from the
 * supplier and the withholding concept first and recalculate afterwards, because the totals are
 * read back from those boxes. Saving checks the invoice number again and writes the totals before
 * the purchase is posted.
 */
#include "baseria/compras/sub_compra_descuento.h"

#include "baseria/abridores/registro_abridores.h"
#include "baseria/compras/compras_funciones.h"
#include "comun/conexion_compartida.h"
#include "comun/funciones_standar.h"
#include "comun/variables.h"
#include "plataforma/dialogos.h"
#include "telarin/botones/boton2014.h"
#include "telarin/grid/grid_editable.h"
#include "telarin/textbox/textbox.h"

#include <QDate>

namespace baseria::compras {

using editores::CajaDocumento;
using editores::DescripciónEditor;
using editores::ImportesLínea;
using plataforma::Decimal;
using plataforma::Valor;

namespace {


// Null and empty both count as zero, so optional columns and unset ids can go straight into
// arithmetic and comparisons.
Decimal Dd(const Valor& v) { return v.EsNulo() || v.EsVacío() ? Decimal() : v.Decimal(); }
// Text that cannot be read as a number gives zero instead of an error.
Decimal DecimalTextoCompraDescuento(const QString& t) { return Decimal::Leer(comun::ConvertirPunto(t.trimmed())).value_or(Decimal()); }

// Builds what the frame needs to draw and bind the window. Boxes, columns, buttons and totals are
// later addressed by their position in these lists, so the order here is part of the contract with
// the rest of the class.
DescripciónEditor DescripciónDescuento() {
    DescripciónEditor d;
    // Without a row for this editor the variation keeps its default value.
    if (const editores::FilaVariación* v = editores::VariaciónDe(QStringLiteral("SubCompra_Descuento"))) d.variación = *v;
    d.título = QStringLiteral("COMPRA DESCUENTO");
    d.botones = QStringLiteral("0|0|0|0|0|0|0;|Grabar los cambios y salir|Agregar detalle de la compra|"
                               "Borrar detalle de la compra|Agregar observación |"
                               "Configurar el gasto en el centro de costos|Lista de seriales;|||||||");
    // One icon for each button, in the order of the tips above. The serial list is the last, at
    // index 6, the index OperaciónPropia answers to.
    d.iconos = {IconoBarra::Salir, IconoBarra::Grabar, IconoBarra::Agregar, IconoBarra::BorrarDetalle,
                IconoBarra::Buscar, IconoBarra::Funciones, IconoBarra::Serial};
    d.ancho = 13800;
    d.alto = 9600;
    // Boxes placed at this coordinate lie outside the window but still hold values: the
    // withholding's rate and base are loaded into two of them by ConceptoRetención and read from
    // there by AjustarTotales.
    const double fuera = -4000;
    // The two supplier lists differ only in their second column, the name or the document number.
    // Both boxes edit IdProveedor, so code that sets one must set the other.
    const char* proveedor =
        "IdProveedor,Empresa,Dirección,Teléfono1,NombreContacto,DíasFactura,FacturaIva,AplicaRetención,FacturaIVAIncluido,IdRetención";
    const char* nit =
        "IdProveedor,DocNúmero,Dirección,Teléfono1,NombreContacto,DíasFactura,FacturaIva,AplicaRetención,FacturaIVAIncluido,IdRetención";
    // The k constants of the class index this list through Txt, so a box inserted in the middle
    // shifts the ones after it and the constants must move with them.
    d.cajas = {
        editores::CajaEditor("CódigoCompra", "", fuera, fuera, 1200, 0, 0, "", "", true),
        editores::CajaEditor("FechaCompra", "Fecha compra", 240, 520, 1500, 26),
        editores::CajaEditor("FechaFactura", "Asentada", 1860, 520, 1500, 26),
        editores::CajaEditor("FechaVencimiento", "Vence", 3480, 520, 1500, 26, 0, "", "", true),
        editores::CajaEditor("NúmeroFactura", "Factura No", 5100, 520, 1700),
        editores::CajaEditor("IdProveedor", "Proveedor", 240, 1120, 4300, 0, 2, "ProveedoresConsulta", proveedor),
        editores::CajaEditor("IdProveedor", "NIT O C.C.", 4660, 1120, 1800, 0, 2, "ProveedoresConsulta", nit),
        editores::CajaEditor("DirecciónProveedor", "Dirección", 7000, 1120, 3300),
        editores::CajaEditor("TeléfonoProveedor", "Teléfono", 10420, 1120, 3140),
        editores::CajaEditor("Contacto", "Vendedor", 240, 1720, 3000),
        editores::CajaEditor("TiempoPago", "Días para pago", 3360, 1720, 1300),
        editores::CajaEditor("FacturarIVA", "Factura I.V.A.", 4780, 1720, 1700, 0, 1),
        editores::CajaEditor("SWIvaIncluido", "esta incluido en el precio", 6600, 1720, 2700, 0, 1),
        editores::CajaEditor("AplicaRetención", "Aplicar retención", 9400, 1720, 2000, 0, 1),
        editores::CajaEditor("TipoRetención", "Concepto retención", 240, 2320, 4300, 0, 2, "RetencionesConsulta",
           "IdRetención,Retención,Porcentaje,Base"),
        editores::CajaEditor("Descuento", "Descuento %", 9400, 2320, 1100, 12),
        editores::CajaEditor("ReteIva", "Rete I.V.A.", 4660, 2320, 1500, 7),
        editores::CajaEditor("IdAutorizo", "Empleado que autoriza la compra", 6280, 2320, 3000, 0, 2, "Empleados", "IdEmpleado,NombreEmpleado"),
        editores::CajaEditor("Retención", "", fuera, fuera, 1200, 12, 0, "", "", true),
        editores::CajaEditor("BaseRetención", "", fuera, fuera, 1200, 7, 0, "", "", true),
        editores::CajaEditor("FacturarIvaDescuento", "Desc", 10620, 2560, 900, 0, 1),
        editores::CajaEditor("ValorDescuento", "Desc especial", 11620, 2320, 1700, 7),
        editores::CajaEditor("IdEmpresa", "Empresa", 11520, 1720, 2040, 0, 2, "EmpresasContables", "IdEmpresa,Nombre"),
        editores::CajaEditor("Numeración", "", fuera, fuera, 1600, 0, 0, "", "", true),
        editores::CajaEditor("SwTaller", "Llevar la compra en el inventario", 7000, 520, 3300, 0, 1),
    };
    using C = SubCompra_Descuento;
    d.txtEmpresa = C::kEmpresa;
    d.txtFecha = C::kFechaCompra;
    d.txtNumeración = C::kNumeración;
    d.idAlSalir = true;  // an existing purchase left answers its id
    d.cajasParte = {C::kProveedor, C::kNit};
    // Columns count from 0. Those whose field is "%" (5, 7 and 8) are not read from the line but
    // filled by Importes, and CambioColumna reacts to columns 0 to 3; reordering this string means
    // changing both.
    d.columnas = QStringLiteral(
        "IdProducto|Descripción|4500|0|0|2|ProductosLista|IdProducto,NombreProducto,PrecioCosto,IvaPorcentaje|Nota|0|0|0||Activo=0;"
        "Cantidad|Cant|600|1|2|0||||0|0|0||;"
        "IdEmpaque|Presentación|1200|0|0|2|ProductosEmpaques|Id,NombreEmpaque,UnidadesxEmpaque||0|0|0||;"
        "PrecioUnidad|Precio Unidad|1300|1|7|0||||0|0|0||;"
        "IvaPorcentaje|I.V.A.%|800|1|12|0||||0|0|0||;"
        "%|IVA |1100|1|6|0||||0|1|0||;"
        "Descuento|Desc %|600|1|11|0||||0|0|0||;"
        "%|Descuento|1100|1|6|0||||0|1|0||;"
        "%|Valor Bruto|1200|1|6|0||||0|1|1||;");
    // Same order as the seven values Importes returns for each line, and as the names
    // AjustarTotales uses to index them.
    d.totales = {QStringLiteral("Bruto"),     QStringLiteral("Descuento 1"),       QStringLiteral("Sub Total"),
                 QStringLiteral("IVA"),       QStringLiteral("Descuento factura"), QStringLiteral("Retención"),
                 QStringLiteral("Neto Pagar")};
    d.formatoTotales = 7;
    d.panel = {editores::CajaEditor("Placa", "Placa del vehículo", 120, 120, 1800),
               editores::CajaEditor("Klm", "Klm Actual", 2040, 120, 1200, 2),
               editores::CajaEditor("FechaVencimiento", "Vencimiento", 3360, 120, 1500, 26),
               editores::CajaEditor("CentroCosto", "Centro de costos", 120, 720, 3000, 0, 2, "Negocios", "IdNegocio,Referencia"),
               editores::CajaEditor("IdPuc", "Cuenta de balance", 3240, 720, 2600, 0, 2, "PUC", "Id,CódigoCuenta"),
               editores::CajaEditor("IdPropietario", "Propietario", 120, 1320, 3000, 0, 2, "ContactosConsulta", "IdContacto,Nombre"),
               editores::CajaEditor("KlmCambio", "Klm Cambio", 3240, 1320, 1200, 2)};
    return d;
}

// The constant is there for its initializer, which registers the opener at program start.
// Arguments arrive as text: id, new flag and lock flag; a missing or unreadable lock flag becomes
// 0.
const bool registradoCompraDescuento = [] {
    RegistrarAbridor(QStringLiteral("SubCompra_Descuento"), [](const QStringList& a) {
        return SubCompra_Descuento::Modificar(a.value(0), a.value(1), static_cast<unsigned char>(a.value(2).toInt()));
    });
    return true;
}();

}  // namespace

SubCompra_Descuento::SubCompra_Descuento(QWidget* padre) : MarcoDocumento(DescripciónDescuento(), padre) {
    auto* b = new telarin::Boton2014(this);
    b->setToolTip(QStringLiteral("Crear un nuevo proveedor"));
    b->DibujaImagen(ImagenIconoBarra(IconoBarra::Domiciliario));
    UbicarTwips(b, 6500, 1360, 420, 330);
    QObject::connect(b, &telarin::Boton2014::Click, this, [this] { NuevoProveedor(); });
}

// The new flag is 1 only for the text "1" once trimmed; an empty or different text passes 0.
QString SubCompra_Descuento::Modificar(const QString& id, const QString& nuevo, unsigned char bloquear) {
    return editores::Modificar<SubCompra_Descuento>(id, nuevo.trimmed() == QLatin1String("1") ? 1 : 0, bloquear);
}

// A box may answer a number or text. A number is taken as it is, and text goes through the reader
// that turns anything unreadable into zero, so an empty box behaves as 0 and an empty switch as
// off.
Decimal SubCompra_Descuento::Número(int caja) const {
    const Valor v = Txt[std::size_t(caja)]->Text();
    return v.EsNúmero() ? v.Decimal() : DecimalTextoCompraDescuento(v.TextoInvariante());
}

// Reads the box without passing through Decimal, so that a withholding rate with more than four
// decimal places is not cut before it is multiplied.
plataforma::DecimalFino SubCompra_Descuento::TasaCaja(int caja) const {
    return plataforma::DecimalFino::DesdeValor(Txt[std::size_t(caja)]->Text());
}

// Gross, the line's discount rate of it, VAT on what is left when the supplier
// invoices VAT, as the purchase's definition computes a line.
ImportesLínea SubCompra_Descuento::Importes(int f) const {
    auto v = [&](const char* campo) { return Dd(CampoLínea(f, QString::fromUtf8(campo))); };
    // The price is passed as DecimalFino because a price with VAT taken out is stored with eight
    // places, and rounding it before multiplying by the quantity would move the gross. The last
    // argument tells whether the supplier invoices VAT.
    const basedatos::ImportesCompra l = basedatos::LíneaCompra(
        {v("Cantidad"), plataforma::DecimalFino::DesdeValor(CampoLínea(f, QStringLiteral("PrecioUnidad"))), v("Descuento"),
         v("ValorDescuento"), v("IvaPorcentaje"), Decimal(), Decimal()},
        Número(kFacturarIva) == Decimal(1));
    ImportesLínea r;
    // The cell numbers are the positions of the "%" columns in the grid string. Only gross, line
    // discount and VAT can be summed line by line; the other four totals go in as zero and
    // AjustarTotales sets them.
    r.celdas = {{5, l.iva}, {7, l.descuento}, {8, l.bruto}};
    r.totales = {l.bruto, l.descuento, Decimal(), l.iva, Decimal(), Decimal(), Decimal()};
    return r;
}

// The purchase's discount rate of the gross (and of the VAT when it applies
// before VAT) with the special discount, and the withholding on the sub total,
// as the purchase's definition computes them; "Neto Pagar" is what the
// supplier is owed: less the withholding and the Rete IVA.
void SubCompra_Descuento::AjustarTotales(std::vector<Decimal>& t) const {
    // The stored header supplies the values this window does not show. It is read again only when
    // the purchase id changes, since this method runs on each recalculation.
    const long long id = IdRegistro().toLongLong();
    if (id != idGuardado_) {
        guardado_ = EncabezadoGuardado(id);
        idGuardado_ = id;
    }
    // Works on a copy, so what is typed in the boxes never alters the remembered header.
    basedatos::EncabezadoCompra h = guardado_;
    h.conIva = Número(kFacturarIva) == Decimal(1);
    h.tasaDescuento = Número(kDescuento);
    h.descuentoAntesIva = Número(kIvaDescuento) == Decimal(1);
    h.valorDescuento = Número(kValorDescuento);
    h.reteIva = Número(kReteIva);
    // Packs the summed lines as if they were a single one. With a gross of 10000 and line
    // discounts of 1000 the base is 9000, and that figure is also the sub total shown.
    basedatos::ImportesCompra l;
    l.bruto = t[Bruto];
    l.descuento = t[DescuentoLíneas];
    l.base = t[Bruto] - t[DescuentoLíneas];
    l.iva = t[Iva];
    // The rate and the threshold come from the two boxes outside the window, not from the
    // concept's id. The sub total is the basis here and also in EscribirExtras; changing one alone
    // would make the screen and the saved totals disagree.
    basedatos::RetenciónÚnicaCompra r;
    r.aplica = Número(kAplicaRetención) == Decimal(1);
    r.tasa = TasaCaja(kRetención);
    r.umbral = Número(kBaseRetención);
    r.sobreSubTotal = true;
    const basedatos::TotalesCompra total =
        basedatos::TotalizarCompra(h, l, Decimal(), basedatos::ValorRetenciónÚnica(r, h, l));
    t[SubTotal] = l.base;
    // Replaces the sum of the lines' VAT with the invoice's VAT, which may be lower when the
    // discount applies before VAT. The sum was already copied to l.iva, so this must stay after
    // the calculation.
    t[Iva] = total.iva;
    t[DescuentoFactura] = total.descuentos;
    t[Retención] = total.retenciónÚnica;
    t[Neto] = total.neto;
}

std::vector<std::pair<QString, Valor>> SubCompra_Descuento::CamposLíneaNueva() const {
    // The session's company, as the lines of this editor take it.
    return {{QStringLiteral("IdEmpresa"), Valor(static_cast<long long>(comun::VariablesBaseria().IdEmpresa))}};
}

void SubCompra_Descuento::CambioColumna(int fila, int columna, const QString& datos) {
    (void)fila;
    // The chosen row arrives as text separated by bars, in the order of the column's field list:
    // for a product, f[2] is the cost and f[3] the VAT rate.
    const QStringList f = datos.split(u'|');
    const int actual = MS->RegistroActual().toInt();
    // The rate is kept as a fraction, which is why prices are divided by 1 + iva: 1190 with a rate
    // of 0.19 is stored as 1000.
    const bool ivaIncluido = Número(kIvaIncluido) == Decimal(1);
    const Decimal iva = Dd(CampoLínea(actual, QStringLiteral("IvaPorcentaje")));
    switch (columna) {
    case 0:
        // A first field of -1, or a row with too few fields, leaves the line's price and VAT
        // untouched.
        if (f.value(0).trimmed() == QLatin1String("-1") || f.size() < 4) return;
        // The product's cost is stored undivided, whatever the VAT switch says.
        MS->Save_Fields(QStringLiteral("PrecioUnidad"), Valor(DecimalTextoCompraDescuento(f[2])));
        MS->Save_Fields(QStringLiteral("IvaPorcentaje"), Valor(DecimalTextoCompraDescuento(f[3])));
        return;
    case 1:
        RechazarCantidadNegativa(MS, CampoLínea(actual, QStringLiteral("Cantidad")), CampoLínea(actual, QStringLiteral("Número")));
        return;
    case 2: {
        if (f.value(0).trimmed() == QLatin1String("-1") || f.size() < 3) return;
        MS->Save_Fields(QStringLiteral("UnidadesxEmpaque"), Valor(DecimalTextoCompraDescuento(f[2])));
        // Changing the package asks for the product's price again and overwrites the one on the
        // line. Decimal counts in ten-thousandths, so dividing its units by 10000 gives the whole
        // id: package 12 is held as 120000.
        const Decimal precio = DecimalTextoCompraDescuento(comun::PrecioCompraProducto(
            CampoLínea(actual, QStringLiteral("IdProducto")), 0, int(Dd(CampoLínea(actual, QStringLiteral("IdEmpaque"))).Unidades() / 10000)));
        // A price with VAT taken out keeps eight places.
        MS->Save_Fields(QStringLiteral("PrecioUnidad"),
                        ivaIncluido ? plataforma::DecimalFino::Cociente(precio, Decimal(1) + iva).ComoValor() : Valor(precio));
        return;
    }
    case 3:
        // With the VAT switch on, the typed price is taken as including VAT and the line keeps it
        // without; with the switch off it stays as typed.
        if (ivaIncluido)
            MS->Save_Fields(QStringLiteral("PrecioUnidad"),
                            plataforma::DecimalFino::Cociente(Dd(CampoLínea(actual, QStringLiteral("PrecioUnidad"))), Decimal(1) + iva)
                                .ComoValor());
        return;
    default: return;
    }
}

// The supplier's data and withholding, read by its id.
void SubCompra_Descuento::InformaciónProveedor(long long proveedor) {
    try {
        plataforma::Registros r = comun::ConexiónCompartida()->Consultar(
            QStringLiteral("SELECT Dirección, Teléfono1, NombreContacto, DíasFactura, FacturaIva, FacturaIVAIncluido, "
                           "AplicaRetención, IdRetención FROM ProveedoresConsulta WHERE IdProveedor = ?"),
            {proveedor});
        // An unknown supplier changes no box.
        if (r.Fin()) return;
        Txt[kDirección]->LlenarDatos(r.Campo(0), 0, 1);
        Txt[kTeléfono]->LlenarDatos(r.Campo(1), 0, 1);
        Txt[kVendedor]->LlenarDatos(r.Campo(2), 0, 1);
        // Null credit days become 0, which makes the due date equal to the purchase date.
        Txt[kDíasPago]->LlenarDatos(Valor(Dd(r.Campo(3))), 0, 1);
        Txt[kFacturarIva]->LlenarDatos(Valor(Dd(r.Campo(4))), 0, 1);
        Txt[kIvaIncluido]->LlenarDatos(Valor(Dd(r.Campo(5))), 0, 1);
        // Two conditions must hold for withholding: the supplier's own flag and the general
        // setting for purchases. Either one off clears the switch.
        const bool retiene = Dd(r.Campo(6)) == Decimal(1) &&
                             comun::VariablesBaseria().AplicarRetenciónCompras.trimmed() == QLatin1String("1");
        Txt[kAplicaRetención]->LlenarDatos(Valor(retiene ? 1 : 0), 0, 1);
        // Passing 0 when nothing is withheld also clears the concept, rate and base left by the
        // previous supplier.
        ConceptoRetención(retiene ? Dd(r.Campo(7)).Unidades() / 10000 : 0);
    } catch (const plataforma::ErrorBaseDatos&) {
        // A supplier that cannot be read leaves the boxes as they were.
    }
}

// Sets the concept and, with it, the rate and base that the totals use. Both start at zero and are
// written at the end in every case, so concept 0, or one with no row, cannot keep the figures of
// the concept before it.
void SubCompra_Descuento::ConceptoRetención(long long concepto) {
    Txt[kTipoRetención]->LlenarDatos(Valor(concepto), 0, 1);
    plataforma::DecimalFino porcentaje;
    Decimal base;
    if (concepto > 0) {
        try {
            plataforma::Registros r = comun::ConexiónCompartida()->Consultar(
                QStringLiteral("SELECT Porcentaje, Base FROM RetencionesConsulta WHERE IdRetención = ?"), {concepto});
            if (!r.Fin()) porcentaje = plataforma::DecimalFino::DesdeValor(r.Campo(0)), base = Dd(r.Campo(1));
        } catch (const plataforma::ErrorBaseDatos&) {
        }
    }
    Txt[kRetención]->LlenarDatos(porcentaje.ComoValor(), 0, 1);
    Txt[kBaseRetención]->LlenarDatos(Valor(base), 0, 1);
}

void SubCompra_Descuento::CambioEncabezado(int índice, const Valor& valor) {
    // The value may carry the whole chosen row, so the id is the part before the first bar:
    // "57|Norte" gives 57. Text that is not a number gives 0.
    const long long clave = valor.TextoInvariante().section(u'|', 0, 0).trimmed().toLongLong();
    // Goes before the rest because it fills the days of credit, which the due date below reads.
    if (índice == kProveedor || índice == kNit) InformaciónProveedor(clave);
    if (índice == kTipoRetención) ConceptoRetención(clave);
    if (índice == kFactura || índice == kProveedor || índice == kNit) {
        bool repetida = false;
        try {
            repetida = FacturaProveedorRepetida(*comun::ConexiónCompartida(), Txt[kFactura]->Text().TextoInvariante(),
                                                Número(kProveedor).Unidades() / 10000, IdRegistro().toLongLong());
        } catch (const plataforma::ErrorBaseDatos& e) {
            // A check that fails is reported and the number is let through for now; EscribirExtras
            // repeats the check when saving.
            plataforma::MsgBox(e.Mensaje(), plataforma::Crítico, Descripción().título);
        }
        if (repetida) {
            plataforma::MsgBox(QStringLiteral("Ya existe una compra con este mismo número de este proveedor"),
                               plataforma::Información, QStringLiteral("Revisar compras"));
            // A repeated number just typed goes back to the last one kept, so "A20" over "A15"
            // returns to "A15". When the change was the supplier, the invoice box is left empty
            // instead.
            Txt[kFactura]->LlenarDatos(Valor(índice == kFactura ? facturaAnterior_ : QString()), 0, 1);
        }
        // Remembered after any correction, so the next rejection returns to the number the box
        // really holds.
        facturaAnterior_ = Txt[kFactura]->Text().TextoInvariante();
    }
    // The due date follows the purchase date and the days of credit, typed or the supplier's.
    if (índice == kFechaCompra || índice == kDíasPago || índice == kProveedor || índice == kNit) {
        const QDate fecha = Txt[kFechaCompra]->Text().Fecha();
        // A purchase on the 5th with 20 days of credit falls due on the 25th. An invalid purchase
        // date leaves the due date as it was.
        if (fecha.isValid()) Txt[kVence]->LlenarDatos(Valor(fecha.addDays(Número(kDíasPago).Unidades() / 10000)), 0, 1);
    }
    // Last on purpose: the totals read the boxes filled above.
    Recalcular();
}

// Runs during the save, on the connection it receives. A repeated invoice number throws before any
// total is written.
void SubCompra_Descuento::EscribirExtras(plataforma::Conexión& c) {
    if (FacturaProveedorRepetida(c, Txt[kFactura]->Text().TextoInvariante(), Número(kProveedor).Unidades() / 10000,
                                 IdRegistro().toLongLong()))
        throw plataforma::ErrorBaseDatos(plataforma::CategoríaError::Otro,
                                         QStringLiteral("Ya existe una compra con este mismo número de este proveedor"));
    // The header's totals, what the supplier is owed among them (the single
    // withholding on the sub total): the posting that follows reads them.
    GrabarTotalesCompra(c, IdRegistro().toLongLong(), RetenciónÚnica::SubTotal);
    // Receives only the connection and the id, so it depends on what has been written so far and
    // has to follow the totals.
    RechazarCompraNegativa(c, IdRegistro().toLongLong());
}

void SubCompra_Descuento::RecalcularTotalesGuardados(plataforma::Conexión& c) {
    // By the rule the purchase was saved with, whichever editor opened it.
    RecalcularTotalesCompraGuardada(c, IdRegistro().toLongLong());
}

// Opens the editor for a new supplier and puts the result in the header. A locked purchase ignores
// the button, and an answer that is not a positive id, such as the default "0", changes nothing.
void SubCompra_Descuento::NuevoProveedor() {
    if (SoloLectura()) return;
    const QString id = AbrirEditorCompra(QStringLiteral("SubEmpleado"), {QStringLiteral("Nuevo"), QStringLiteral("3")},
                                         QStringLiteral("0"));
    const long long proveedor = id.trimmed().toLongLong();
    if (proveedor <= 0) return;
    Txt[kProveedor]->LlenarDatos(Valor(proveedor), 0, 1);
    Txt[kNit]->LlenarDatos(Valor(proveedor), 0, 1);
    InformaciónProveedor(proveedor);
    Recalcular();
}

bool SubCompra_Descuento::OperaciónPropia(int índice) {
    // Answers true for the serial button even when nothing could be done, and false for the other
    // buttons.
    if (índice != 6) return false;
    // The serials of the current line; a locked purchase shows them only.
    if (MS->CantidadRegistros() == 0 || (!SoloLectura() && !MS->GrabarRegistros())) return true;
    // At this point the grid's rows have been written, unless the purchase is locked, so the
    // line's Número can be used to address it in the database.
    const int f = MS->RegistroActual().toInt();
    const long long número = Dd(CampoLínea(f, QStringLiteral("Número"))).Unidades() / 10000;
    const long long producto = Dd(CampoLínea(f, QStringLiteral("IdProducto"))).Unidades() / 10000;
    // No answer means the quantity is left alone, and a locked purchase returns here before the
    // update.
    const std::optional<long long> k = PedirSeriales(número, producto, 0, SoloLectura());
    if (!k || SoloLectura()) return true;
    try {
        // The number returned replaces the line's quantity, whatever had been typed: an answer of
        // 3 leaves 3.
        comun::ConexiónCompartida()->Ejecutar(QStringLiteral("UPDATE ComprasDetalles SET Cantidad = ? WHERE Número = ?"),
                                              {*k, número});
    } catch (const plataforma::ErrorBaseDatos& e) {
        plataforma::MsgBox(e.Mensaje(), plataforma::Crítico, Descripción().título);
        return true;
    }
    // The update went straight to the table, past the grid, which would go on showing the old
    // quantity without this reload.
    MS->LlenarGrid(QStringLiteral("SELECT * FROM ComprasDetalles WHERE IdCompra = ? ORDER BY Número"), {IdRegistro().toLongLong()});
    return true;
}

}  // namespace baseria::compras
