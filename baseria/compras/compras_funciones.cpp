/*
 * Drives the editor of a supplier's purchase and computes what the purchase stores. A description
 * lays out boxes, columns and totals for the document frame, and the editor adds a second grid of
 * withholdings, a command box for product codes and a few buttons. Cell edits are written as they
 * are made; each recount turns lines into amounts, takes off the withholdings, and has the
 * database compute the withholdings again when the subtotal or the tax moved. Saving repeats this
 * from the stored rows in a fixed order: withholdings, line amounts, header totals, then the
 * refusal of a negative purchase. The free functions take a connection and a purchase id, so they
 * work without an open editor.
 */
#include "baseria/compras/compras_funciones.h"
#include "baseria/productos/codigo_producto.h"

#include "basedatos/compras/tablas_compras.h"
#include "baseria/abridores/registro_abridores.h"
#include "baseria/documentos/contabilidad.h"
#include "baseria/documentos/sub_autorizacion_descuento.h"
#include "baseria/documentos/sub_producto_ingresar_serial.h"
#include "comun/bdatos_funciones.h"
#include "comun/conexion_compartida.h"
#include "comun/funciones_standar.h"
#include "comun/variables.h"
#include "lustrin/fuentes.h"
#include "plataforma/dialogos.h"
#include "telarin/barras/barrt.h"
#include "telarin/botones/boton2014.h"
#include "telarin/grid/filas_editables.h"
#include "telarin/grid/grid_editable.h"
#include "telarin/textbox/textbox.h"

#include <QDate>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

namespace baseria::compras {

using editores::CajaDocumento;
using editores::DescripciónEditor;
using editores::ImportesLínea;
using plataforma::Decimal;
using plataforma::Valor;
using plataforma::Valores;

namespace {

const QString kTítuloCompra = QStringLiteral("Orbelia");
// First text of the command box and later its placeholder; LlenarRegistroCódigo ignores this exact
// text, so Enter on an untouched box looks up no product.
const QString kTextoComandoCompras = QStringLiteral("Digite el código del producto");


// A decimal from a text typed or read with either decimal mark; 0 when none.
Decimal DecimalDe(const QString& texto) {
    return Decimal::Leer(comun::ConvertirPunto(texto.trimmed())).value_or(Decimal());
}
// Null and empty cells count as zero, so sums and comparisons can take a cell straight from a row.
Decimal DCompras(const Valor& v) { return v.EsNulo() || v.EsVacío() ? Decimal() : v.Decimal(); }
// A text that is not a whole number gives 0, "12.5" and the empty text included, which is why
// callers take an id of 0 or less as no id.
long long Entero(const QString& texto) { return texto.trimmed().toLongLong(); }

// The order is a contract: InformaciónProveedor and RetencionesProveedor read these fields by
// position, 2 to 4 the address, phone and contact, 5 the days, 6 and 8 the tax switches, 7, 9 and
// 11 the withholdings, 10 the account. %1 is the field a supplier box shows, so a new field
// belongs at the end.
const char* const kProveedorCampos =
    "IdProveedor,%1,Dirección,Teléfono1,NombreContacto,DíasFactura,FacturaIva,AplicaRetención,FacturaIVAIncluido,"
    "IdRetención,PUC_Proveedor,IdReteICA";

// The dialogs the purchase editors reach by name, registered here when nothing
// else registered them (tests put stand-ins in their place).
const bool registradoCompras = [] {
    // This runs while static objects are being built. The registry is a local static made on first
    // use, so it does not matter which source file is initialised first.
    if (!ExisteAbridor(QStringLiteral("SubProductoIngresarSerial")))
        RegistrarAbridor(QStringLiteral("SubProductoIngresarSerial"), [](const QStringList& a) {
            // value() answers an empty text for a missing argument, where an index would assert.
            // The order is the one PedirSeriales sends: line number, product, document type,
            // store, lock flag.
            return SubProductoIngresarSerial::Modificar(a.value(0), a.value(1), static_cast<unsigned char>(a.value(2).toInt()),
                                                        a.value(3), a.value(4));
        });
    if (!ExisteAbridor(QStringLiteral("Desc_DetalleCompra")))
        RegistrarAbridor(QStringLiteral("Desc_DetalleCompra"), [](const QStringList& a) {
            return SubAutorizacionDescuento::Desc_DetalleCompra(a.value(0), a.value(1), a.value(2));
        });
    if (!ExisteAbridor(QStringLiteral("Desc_GlobalCompra")))
        RegistrarAbridor(QStringLiteral("Desc_GlobalCompra"), [](const QStringList& a) {
            return SubAutorizacionDescuento::Desc_GlobalCompra(a.value(0), a.value(1));
        });
    return true;
}();

}  // namespace

// Each caller names the answer that means nothing was chosen: "0" where an id or a count is
// expected, "-1" for discounts, because a discount of 0 is a real answer that removes one.
QString AbrirEditorCompra(const QString& nombre, const QStringList& argumentos, const QString& cancelado) {
    if (std::optional<QString> r = AbrirPorNombre(nombre, argumentos)) return *r;
    plataforma::MsgBox(QStringLiteral("Función no disponible"), plataforma::Información, kTítuloCompra);
    return cancelado;
}

// The number answered becomes the line's quantity in the callers. No value comes back when the
// dialog was left, is not registered, or answered zero or something that is not a number, and the
// callers then keep the quantity they had.
std::optional<long long> PedirSeriales(long long número, long long producto, long long bodega, bool bloqueado) {
    const QString n = AbrirEditorCompra(QStringLiteral("SubProductoIngresarSerial"),
                                        {QString::number(número), QString::number(producto), QStringLiteral("2"),
                                         QString::number(bodega), QString::number(bloqueado ? 1 : 0)},
                                        QStringLiteral("0"));
    bool ok = false;
    const long long k = n.trimmed().toLongLong(&ok);
    if (!ok || k <= 0) return std::nullopt;
    return k;
}

// The purchase's own id is left out of the search, so saving it again under its own number is no
// repetition. A blank number or a missing supplier is not looked up and counts as not repeated,
// which lets a header be filled in any order.
bool FacturaProveedorRepetida(plataforma::Conexión& c, const QString& número, long long proveedor, long long idCompra) {
    if (número.trimmed().isEmpty() || proveedor <= 0) return false;
    plataforma::Registros r = c.Consultar(QStringLiteral("SELECT IdCompra FROM ComprasConsulta WHERE NúmeroFactura = ? AND "
                                                         "IdProveedor = ? AND IdCompra <> ? LIMIT 1"),
                                          {número.trimmed(), proveedor, idCompra});
    return !r.Fin();
}

// Answers true when the quantity was refused. The grid already holds the negative figure by then,
// so the last quantity written is read from the table and put back in the cell; if none can be
// read the cell gets 0.
bool RechazarCantidadNegativa(telarin::GridEditable* ms, const Valor& cantidad, const Valor& número) {
    if (DCompras(cantidad) >= Decimal()) return false;
    plataforma::MsgBox(QStringLiteral("La cantidad no puede ser negativa"), plataforma::Crítico, kTítuloCompra);
    const QString guardada = comun::BuscarCampo(QStringLiteral("Cantidad"), QStringLiteral("ComprasDetalles"),
                                                QStringLiteral("Número = ?"), {número});
    ms->Save_Fields(QStringLiteral("Cantidad"), Valor(DecimalDe(guardada)));
    return true;
}

// Rounds to a whole number, with exact halves going to the even neighbour. Unidades counts
// ten-thousandths: 2.5 is 25000, whole part 2 and rest 5000, a half beside an even number, so it
// stays 2; 3.5 becomes 4, -3.5 becomes -4, and 2.5001 is past the half and becomes 3.
Decimal RedondearPar(Decimal d) {
    const std::int64_t u = d.Unidades();
    const std::int64_t factor = 10000;
    std::int64_t entero = u / factor, resto = u % factor;
    if (resto < 0) resto = -resto;
    // The sign comes from the full amount and not from the whole part, which is 0 for -0.6 and
    // would have lost it; that amount rounds to -1.
    const int signo = u < 0 ? -1 : 1;
    if (resto * 2 > factor || (resto * 2 == factor && (entero % 2 != 0))) entero += signo;
    return Decimal(static_cast<long long>(entero));
}

// Builds the whole layout before the frame is constructed. The position of a box in cajas is its
// index in Txt, the one the k constants name, so inserting or moving a box means changing those
// constants too.
DescripciónEditor DescripciónCompra(const OpcionesCompra& o) {
    DescripciónEditor d;
    if (const editores::FilaVariación* v = editores::VariaciónDe(o.editor)) d.variación = *v;
    d.título = QStringLiteral("COMPRA ELECTRÓNICA");
    // The second group holds the hints of the ten toolbar slots, counted from 0, and iconos
    // follows the same count. Slots 6, 7 and 8 are the discount, the serials and the new product,
    // the numbers OperaciónPropia answers to.
    d.botones = QStringLiteral(
        "0|0|0|0|0|0|0|0|0|0;|Grabar y salir|Agregar Item de factura|Borrar Items de la factura|"
        "Agregar observación del producto|Configuración detallada del Items|Descuento de Items|"
        "Seriales de los productos|Agregar producto|;||||||||||");
    d.iconos = {IconoBarra::Salir,   IconoBarra::Grabar, IconoBarra::Agregar, IconoBarra::BorrarDetalle,
                IconoBarra::Buscar,  IconoBarra::Funciones, IconoBarra::Precio, IconoBarra::Serial,
                IconoBarra::Producto, IconoBarra::Imprimir};
    d.ancho = 15120;  // 1008 pixels: the window and its frame fit a 1024 x 768 screen
    d.alto = 10800;
    const double fuera = -4000;  // loaded and saved, never typed; shown in the total boxes
    // The supplier has two boxes over the same field, IdProveedor: one shows the company name and
    // the other the document number. Only the second field of their lists differs, so a row chosen
    // in either has the same shape.
    const QByteArray proveedor = QByteArray(kProveedorCampos).replace("%1", "Empresa");
    const QByteArray nit = QByteArray(kProveedorCampos).replace("%1", "DocNúmero");
    d.cajas = {
        editores::CajaEditor("CódigoCompra", "", fuera, fuera, 1200, 0, 0, "", "", true),
        editores::CajaEditor("FechaCompra", "Fecha compra", 240, 520, 1400, 26),
        editores::CajaEditor("FechaFactura", "Asentada", 1760, 520, 1400, 26),
        editores::CajaEditor("FechaVencimiento", "Vence", 3280, 520, 1400, 26, 0, "", "", true),
        editores::CajaEditor("NúmeroFactura", "Factura No", 4800, 520, 1600),
        editores::CajaEditor("IdProveedor", "Proveedor", 240, 1120, 4400, 0, 2, "ProveedoresConsulta", proveedor.constData()),
        editores::CajaEditor("IdProveedor", "NIT O C.C.", 4760, 1120, 1800, 0, 2, "ProveedoresConsulta", nit.constData()),
        editores::CajaEditor("DirecciónProveedor", "Dirección", 7100, 1120, 3400),
        editores::CajaEditor("TeléfonoProveedor", "Teléfono", 10620, 1120, 1900),
        editores::CajaEditor("Contacto", "Contacto", 12620, 1120, 2260),
        editores::CajaEditor("TiempoPago", "Días para pago", 240, 1720, 1300),
        editores::CajaEditor("FacturarIVA", "Factura Impuestos", 1660, 1720, 2000, 0, 1),
        editores::CajaEditor("SWIvaIncluido", "esta incluido en el precio", 3740, 1720, 2700, 0, 1),
        editores::CajaEditor("ValorTRM", "TRM", 9860, 520, 1200, 8, 0, "", "", true),
        editores::CajaEditor("TotalRetenciones", "", fuera, fuera, 1200, 6, 0, "", "", true),
        editores::CajaEditor("DescuentoGlobal", "", 12000, 0, 1500, 8, 0, "", "", true),  // placed beside the withholdings
        editores::CajaEditor("Observaciones", "Observación", 240, 2320, 7800),
        editores::CajaEditor("IdAutorizo", "autoriza", 6560, 1720, 3000, 0, 2, "Empleados", "IdEmpleado,NombreEmpleado"),
        editores::CajaEditor("SubTotalBruto", "", fuera, fuera, 1200, 7, 0, "", "", true),
        editores::CajaEditor("Des_Antes_Impuestos", "", fuera, fuera, 1200, 7, 0, "", "", true),
        editores::CajaEditor("ValorImpuesto", "", fuera, fuera, 1200, 7, 0, "", "", true),
        editores::CajaEditor("SubTotalBaseImpuestos", "", fuera, fuera, 1200, 7, 0, "", "", true),
        editores::CajaEditor("IdEmpresa", "Empresa", 12620, 1720, 2260, 0, 2, "EmpresasContables", "IdEmpresa,Nombre", true),
        editores::CajaEditor("Numeración", "", fuera, fuera, 1600, 0, 0, "", "", true),
        editores::CajaEditor("Puc_Credito", "Acreditese", 9680, 1720, 2820, 0, 2, "PUC_Consulta", "Id,Cuenta,NombreCuenta"),
        editores::CajaEditor("IdMoneda", "Moneda:", 8540, 520, 1200, 0, 2, "MonedasCambio", "Id,Moneda", true),
        editores::CajaEditor("IdFormaPago", "Forma de pago", 6520, 520, 1900, 0, 2, "ConFormaPago", "Id,FormaPago"),
    };
    d.cajas[kPucCrédito].origen = QStringLiteral("PUC_Consulta");
    // Added last, so that the indexes of the other boxes are the same in both editors.
    if (o.saludable) d.cajas.push_back(editores::CajaEditor("ValorImpSaludable", "", fuera, fuera, 1200, 7, 0, "", "", true));
    d.txtFecha = kFechaCompra;
    d.txtEmpresa = kEmpresa;
    d.txtNumeración = kNumeración;
    // Leaving an existing purchase answers its id; only a new one left answers "0".
    d.idAlSalir = true;
    // The code can be retyped over its label (with the workstation's permission).
    d.variación.txtCódigo = kCódigo;
    d.códigoTecleado = true;
    d.rótuloCódigo = QStringLiteral("COMPRA No ");
    d.cajasParte = {kProveedor, kNit};
    // CambioColumna splits the chosen row by these positions: 2 cost, 3 tax rate, 4 serial flag, 5
    // packaging, 6 tax type. The healthy-tax field goes at the end and moves none of them.
    const QString producto = QStringLiteral(
        "IdProducto,%1,PrecioCosto,IvaPorcentaje,SwExigirSerial,IdEmpaque,IdTipoImpuesto,IdTarifaImpuesto%2");
    const QString extra = o.saludable ? QStringLiteral(",ImpSaludable") : QString();
    // The order of these columns is what col_ counts. With the healthy tax, its rate enters at 3
    // and its total at 12, so the packaging column moves from 3 to 4 and those after it move by
    // one as well. A column added here has to be counted there too.
    QStringList c;
    c << QStringLiteral("IdProducto|Código|1000|2|0|2|ProductosLista|%1||0|0|0||Activo=0|3")
             .arg(producto.arg(QStringLiteral("CódigoProducto"), extra));
    c << QStringLiteral("IdProducto|Descripción|4200|0|0|2|ProductosLista|%1|Nota|0|0|0||Activo=0|2")
             .arg(producto.arg(QStringLiteral("NombreProducto"), extra));
    c << QStringLiteral("Cantidad|Cant|%1|1|2|0||||0|0|0|||3").arg(o.saludable ? 800 : 600);
    if (o.saludable) c << QStringLiteral("PorcentajeImpuestoVariable|Impuesto Saludable|1100|1|11|0||||0|0|0||");
    c << QStringLiteral("IdEmpaque|Medida|1600|0|0|2|ProductosEmpaqueConsulta|Id,NombreEmpaque,UnidadesxEmpaque||0|0|0|||1");
    c << QStringLiteral("PrecioUnidad|Precio Unidad|1300|1|7|0||||0|0|0||");
    c << QStringLiteral("IdTipoImpuesto|Tipo Impuesto|1000|2|0|2|Conf_ImpuestoDetalles|Id,Nombre,Porcentaje||0|0|0|||1");
    c << QStringLiteral("TotalImpuestos|Total Impuesto|1300|1|%1|0||||0|1|0||").arg(o.saludable ? 8 : 7);
    c << QStringLiteral("ValorDescuento|Descuento|1000|1|6|0||||0|0|0||");
    c << QStringLiteral("SubTotalNeto|Valor Neto|1400|1|7|0||||0|1|0||");
    c << QStringLiteral("SubTotalBruto|      SubTotalBruto|1400|1|8|0||||0|1|1||");
    c << QStringLiteral("SubTotalBaseIVA|SubTotalBaseIVA|1200|1|3|0||||0|1|0||");
    if (o.saludable) c << QStringLiteral("TotalImpSaludable|Total Imp Saludable|1200|1|8|0||||0|1|0||");
    d.columnas = c.join(u';') + u';';
    // Importes fills its totals in this same order: gross, line discounts, subtotal, tax, the
    // healthy tax when there is one, withholdings and net. A title added here needs an amount at
    // the same place there.
    d.totales = {QStringLiteral("Compra Bruta"), QStringLiteral("Descuento en Items"), QStringLiteral("Sub Total"),
                 QStringLiteral("Impuestos")};
    if (o.saludable) d.totales.push_back(QStringLiteral("Impuestos Saludable"));
    d.totales.push_back(QStringLiteral("Total retenciones"));
    d.totales.push_back(QStringLiteral("Neto Pagar"));
    d.formatoTotales = 7;
    // Descuento in this panel is a field apart from the ValorDescuento column of the grid; both
    // enter the line's amounts in ImportesCompraLínea.
    d.panel = {editores::CajaEditor("Descuento", "Descuento", 120, 120, 1200, 12),
               editores::CajaEditor("Klm", "Klm Actual", 1440, 120, 1200, 2),
               editores::CajaEditor("KlmCambio", "Klm Cambio", 2760, 120, 1200, 2),
               editores::CajaEditor("FechaVencimiento", "Vencimiento", 4080, 120, 1500, 26),
               editores::CajaEditor("IdPropietario", "Propietario", 5700, 120, 3000, 0, 2, "ContactosConsulta", "IdContacto,Nombre"),
               editores::CajaEditor("CentroCosto", "Centro de costos", 120, 720, 3000, 0, 2, "Negocios", "IdNegocio,Referencia"),
               editores::CajaEditor("Placa", "Placa del vehículo", 3240, 720, 1800),
               editores::CajaEditor("Lote", "Lote", 5160, 720, 1600),
               editores::CajaEditor("IdAsume", "Asume", 6880, 720, 1820, 0, 2, "EmpresasContables", "IdEmpresa,Nombre"),
               editores::CajaEditor("Nota", "Observación", 120, 1320, 5400),
               editores::CajaEditor("IdTercero", "Tercero", 5640, 1320, 3060, 0, 2, "ContactosConsulta", "IdContacto,Nombre"),
               editores::CajaEditor("IdBodega", "Bodega", 120, 1920, 3000, 0, 2, "PuntoVentaSalones", "Id,NombreSalon")};
    // The withholdings and the lines' serials are written as they are edited:
    // discarding undoes this opening's own writes of them.
    d.filasDocumento = {{QStringLiteral("RetencionesDocumentos"), QStringLiteral("IdCompra = ?"), true},
                        {QStringLiteral("ProductosSeriales"),
                         QStringLiteral("IdDetalleCompra IN (SELECT Número FROM ComprasDetalles WHERE IdCompra = ?)")}};
    return d;
}

EditorCompra::EditorCompra(const OpcionesCompra& o, QWidget* padre)
    : MarcoDocumento(DescripciónCompra(o), padre), opciones_(o) {
    // The default indexes are for the grid without the healthy tax. The other editor names its
    // eleven indexes from 2 on, after the two product columns at 0 and 1.
    if (!o.saludable) col_ = ColumnasCompra{};
    else col_ = ColumnasCompra{2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};

    // The lines leave room under them for the withholdings and the discount.
    const double anchoÚtil = Descripción().ancho - 480;
    const double arribaGrid = 2960, altoRetenciones = 1500;
    // Worked from the bottom up: 10800 - 200 - 700 - 1500 - 120 puts the end of the lines at 8280,
    // so their grid is 8280 - 2960 = 5320 high and the withholdings start at 8360.
    const double abajoGrid = Descripción().alto - 200 - 700 - altoRetenciones - 120;
    UbicarTwips(MS, 240, arribaGrid, anchoÚtil, abajoGrid - arribaGrid);

    MsRetenciones = new telarin::GridEditable(this);
    UbicarTwips(MsRetenciones, 700, abajoGrid + 80, 10800, altoRetenciones);
    MsRetenciones->setConexionTabla(QStringLiteral("RetencionesDocumentos"));
    MsRetenciones->setNuevo_Ultimo(1);
    // CambioRetención reads the concept's list by position: 2 the percentage, 3 the threshold, 4
    // the classification. Changing the list's fields means changing those indexes.
    MsRetenciones->GuardarPropiedades(QStringLiteral(
        "IdConcepto|Concepto retenciones|5600|0|0|2|Retenciones_FE|IdRetencion,Retencion,Porcentaje,BaseCobro,"
        "IdClasificacion||0|0|0|||2;BaseCobro|Base Cobro|1500|1|8|0||||0|0|0|||2;"
        "BaseCalculoImpuesto|Base Impuesto|1400|1|8|0||||0|0|0|||2;Porcentaje|%|800|1|12|0||||0|0|0|||2;"
        "ValorRetencion|Valor Retencion|1400|1|8|0||||0|0|0|||2;"));
    // Signals the frame does not call through: what they write goes in the journal.
    QObject::connect(MsRetenciones, &telarin::GridEditable::NuevoRegistro, this,
                     [this] { AnotarEscrituras([this] { NuevaRetención(); }); });
    QObject::connect(MsRetenciones, &telarin::GridEditable::CambioColumna, this,
                     [this](int fila, int columna, const QString& datos) {
                         AnotarEscrituras([&] { CambioRetención(fila, columna, datos); });
                     });

    const char* ayudas[] = {"Crear un nuevo proveedor", "Agregar retención", "Borrar retención"};
    const IconoBarra iconos[] = {IconoBarra::Domiciliario, IconoBarra::Agregar, IconoBarra::Borrar};
    // The two arrays above and the connections below share this order: 0 new supplier, 1 add a
    // withholding, 2 delete one.
    for (int i = 0; i < 3; ++i) {
        auto* b = new telarin::Boton2014(this);
        b->setToolTip(QString::fromUtf8(ayudas[i]));
        b->DibujaImagen(ImagenIconoBarra(iconos[i]));
        Cmd.push_back(b);
    }
    UbicarTwips(Cmd[0], 6600, 1360, 420, 330);
    UbicarTwips(Cmd[1], 240, abajoGrid + 80, 400, 400);
    UbicarTwips(Cmd[2], 240, abajoGrid + 540, 400, 400);
    QObject::connect(Cmd[0], &telarin::Boton2014::Click, this, [this] { AnotarEscrituras([this] { NuevoProveedor(); }); });
    QObject::connect(Cmd[1], &telarin::Boton2014::Click, this, [this] { AnotarEscrituras([this] { NuevaRetención(); }); });
    QObject::connect(Cmd[2], &telarin::Boton2014::Click, this, [this] { AnotarEscrituras([this] { BorrarRetención(); }); });

    // The global discount, with its link, right of the withholdings.
    XlkDescuento = new QLabel(QStringLiteral("<a href=\"#\">Descuento</a>"), this);
    XlkDescuento->setFont(lustrin::Fuente(QStringLiteral("Arial"), 8, true));
    XlkDescuento->setToolTip(QStringLiteral("Descuento en porcentaje"));
    UbicarTwips(XlkDescuento, 11800, abajoGrid + 80, 1500, 240);
    QObject::connect(XlkDescuento, &QLabel::linkActivated, this, [this] { AnotarEscrituras([this] { DescuentoGlobal(); }); });
    UbicarTwips(Txt[kDescuentoGlobal], 11800, abajoGrid + 340, 1700, 330);
    Txt[kDescuentoGlobal]->setAlignment(telarin::TextBox::Derecho);

    UbicarTwips(LblCódigo, 10880, 420, 4000, 480);
    TxtComando = new QLineEdit(kTextoComandoCompras, this);
    UbicarTwips(TxtComando, 2520, 30, 3255, 360);
    TxtComando->raise();
    TxtComando->installEventFilter(this);
    QObject::connect(TxtComando, &QLineEdit::returnPressed, this, [this] {
        // The text is copied before the entry runs, because that may open dialogs. The box is
        // emptied afterwards whether or not a product was found, ready for the next code.
        const QString código = TxtComando->text();
        AnotarEscrituras([&] { LlenarRegistroCódigo(código); });
        TxtComando->clear();
    });
    // An apostrophe typed in the box becomes a dash.
    QObject::connect(TxtComando, &QLineEdit::textEdited, this, [this](const QString& t) {
        // setText sends the cursor to the end, so its place is kept and restored; one character
        // replaces another and the position stays valid. setText does not emit textEdited, so this
        // does not call itself.
        if (t.contains(u'\'')) {
            const int cursor = TxtComando->cursorPosition();
            TxtComando->setText(QString(t).replace(u'\'', u'-'));
            TxtComando->setCursorPosition(cursor);
        }
    });
}

// Loads what the totals depend on before the frame opens: the stored header and the withholding
// rows have to be there when AjustarTotales first runs. iniciado_ stays false until the end, so
// that counts made while loading do not make TrasRecalcular write withholdings.
void EditorCompra::Abrir(const QString& idRegistro, unsigned char nuevo, unsigned char bloquear) {
    iniciado_ = false;
    const long long id = idRegistro.trimmed().toLongLong();
    guardado_ = EncabezadoGuardado(id);
    MsRetenciones->LlenarGrid(QStringLiteral("SELECT * FROM RetencionesDocumentos WHERE IdCompra = ? ORDER BY Id"), {id});
    MarcoDocumento::Abrir(idRegistro, nuevo, bloquear);
    facturaAnterior_ = Txt[kFactura]->Text().TextoInvariante();
    BloquearCompra();
    // The amounts just loaded become the reference for TrasRecalcular, so a purchase that is only
    // looked at has its withholdings left as stored. The size is checked because the totals may
    // not have been counted.
    if (Totales().size() > std::size_t(TotalImpuestos())) {
        últimaBase_ = Totales()[std::size_t(TotalSubTotal())];
        últimoImpuesto_ = Totales()[std::size_t(TotalImpuestos())];
    }
    TxtComando->clear();
    TxtComando->setPlaceholderText(kTextoComandoCompras);
    // The frame brings its title bar to the front: the command box lies over it.
    TxtComando->raise();
    // The purchase code, at the right of the first header row.
    LblCódigo->setText(QStringLiteral("COMPRA No ") + Txt[kCódigo]->Text().Texto());
    iniciado_ = true;
}

// Called once the frame has opened, since SoloLectura depends on that. It covers what this editor
// adds to the frame: the command box, the three buttons and the withholdings grid.
void EditorCompra::BloquearCompra() {
    const bool bloqueado = SoloLectura();
    TxtComando->setVisible(!bloqueado);
    for (telarin::Boton2014* b : Cmd) b->setVisible(!bloqueado);
    MsRetenciones->setLockGrid(bloqueado ? 1 : 0);
    // A new product as a line is for administrators.
    if (!bloqueado)
        BarrT->MostraOcultarBoton(8, comun::VariablesBaseria().SWAdministrador.trimmed() == QLatin1String("1") ? 0 : 1);
}

// --- Amounts ---

Decimal EditorCompra::Caja(int índice) const {
    // An index outside the boxes reads as zero. Callers that need a whole id divide the units by
    // 10000: a box holding 12 gives 120000 units and so 12 again.
    if (índice < 0 || std::size_t(índice) >= Txt.size()) return Decimal();
    const Valor v = Txt[std::size_t(índice)]->Text();
    return v.EsNúmero() ? v.Decimal() : DecimalDe(v.TextoInvariante());
}

bool EditorCompra::FacturaIva() const { return Caja(kFacturarIva) == Decimal(1); }

// The price goes in as DecimalFino because a price with its tax taken out keeps eight places, and
// the four of Decimal would shift the amounts of a large quantity. The other fields fit in
// Decimal, and null ones count as zero.
basedatos::ImportesCompra EditorCompra::ImportesCompraLínea(int f, bool conIva) const {
    auto v = [&](const QString& campo) { return DCompras(CampoLínea(f, campo)); };
    return basedatos::LíneaCompra(
        {v(QStringLiteral("Cantidad")), plataforma::DecimalFino::DesdeValor(CampoLínea(f, QStringLiteral("PrecioUnidad"))),
         v(QStringLiteral("Descuento")), v(QStringLiteral("ValorDescuento")), v(QStringLiteral("IvaPorcentaje")),
         v(QStringLiteral("PorcentajeImpuestoVariable")), v(QStringLiteral("ICO"))},
        conIva);
}

// One computation feeds both results, so the cells of a line and the totals cannot disagree:
// celdas maps a column to its amount, totales follows the order of the total boxes. A negative
// column index means that this editor has no such column.
ImportesLínea EditorCompra::Importes(int f) const {
    const basedatos::ImportesCompra l = ImportesCompraLínea(f, FacturaIva());
    ImportesLínea r;
    r.celdas = {{col_.totalImpuestos, l.iva}, {col_.neto, l.neto}, {col_.bruto, l.bruto}, {col_.baseIva, l.base}};
    if (col_.totalSaludable >= 0) r.celdas[col_.totalSaludable] = l.saludable;
    r.totales = {l.bruto, l.descuento, l.base, l.iva};
    if (opciones_.saludable) r.totales.push_back(l.saludable);
    // The withholdings' box sums nothing of the lines; the net's sums their
    // consumption tax, which AjustarTotales takes before it puts the net there.
    // A line the healthy-tax editor wrote keeps its tax in an editor without
    // that column: the net carries it with the consumption tax, as the stored
    // purchase does.
    r.totales.push_back(Decimal());
    r.totales.push_back(opciones_.saludable ? l.consumo : l.consumo + l.saludable);
    return r;
}

// Withholdings as the grid holds them; the net what the purchase's definition
// makes of the lines, the boxes and the header values this editor does not show.
void EditorCompra::AjustarTotales(std::vector<Decimal>& t) const {
    Decimal retenciones;
    if (const telarin::FilasEditables* r = MsRetenciones->Registros()) {
        const int i = r->ÍndiceCampo(QStringLiteral("ValorRetencion"));
        // Without the field or without rows the sum stays zero. The amounts come from the grid and
        // not from the table, so the net follows what is on the screen.
        for (int f = 0; i >= 0 && f < r->CantidadRegistros(); ++f) retenciones += DCompras(r->ValorEn(f, i));
    }
    // A copy, with only the tax switch and the global discount replaced by what the boxes show
    // now. The remaining values keep what was stored when the purchase was opened.
    basedatos::EncabezadoCompra h = guardado_;
    h.conIva = FacturaIva();
    h.descuentoGlobal = Caja(kDescuentoGlobal);
    // The lines' sums, as the frame added each line's Importes (with the same
    // tax switch): no line is read again.
    basedatos::ImportesCompra líneas;
    líneas.bruto = t[std::size_t(TotalBruto())];
    líneas.descuento = t[std::size_t(TotalDescuentos())];
    líneas.base = t[std::size_t(TotalSubTotal())];
    líneas.iva = t[std::size_t(TotalImpuestos())];
    if (TotalSaludable() >= 0) líneas.saludable = t[std::size_t(TotalSaludable())];
    líneas.consumo = t[std::size_t(TotalNeto())];
    const basedatos::TotalesCompra total = basedatos::TotalizarCompra(h, líneas, retenciones, Decimal());
    // Only the tax, the withholdings and the net are replaced; gross, line discounts and subtotal
    // remain plain sums of the lines. The net's slot held the consumption tax until now, so it
    // must be written after that was read.
    t[std::size_t(TotalImpuestos())] = total.iva;
    t[std::size_t(TotalRetenciones())] = total.retencionesFilas;
    t[std::size_t(TotalNeto())] = total.neto;
}

// Withholdings are computed from the subtotal and the tax, so a recount that moves neither writes
// nothing. recalculando_ stops the circle: RecalcularRetenciones ends with a recount, which may
// come back here.
void EditorCompra::TrasRecalcular() {
    if (!iniciado_ || recalculando_ || SoloLectura()) return;
    const Decimal base = Totales()[std::size_t(TotalSubTotal())], impuesto = Totales()[std::size_t(TotalImpuestos())];
    if (base == últimaBase_ && impuesto == últimoImpuesto_) return;
    RecalcularRetenciones(base, impuesto);
}

// The bulk rule, in the database, then the withholdings and totals shown again.
void EditorCompra::RecalcularRetenciones(Decimal base, Decimal impuesto) {
    // The pair is remembered before anything else, so that the next recount compares with these
    // amounts even if the database refuses the change.
    últimaBase_ = base;
    últimoImpuesto_ = impuesto;
    if (SoloLectura()) return;
    recalculando_ = true;
    try {
        // A cell still being edited is written before the database rule reads the rows; otherwise
        // the rule would work on the old value. The transaction then changes the rows together or
        // leaves them as they were, and after an error the screen is still refreshed from what is
        // stored.
        MsRetenciones->GrabarRegistros();
        auto c = comun::ConexiónCompartida();
        plataforma::EnTransacción(
            *c, [&] { basedatos::RecalcularRetencionesCompra(*c, IdRegistro().toLongLong(), base, impuesto, true); });
    } catch (const plataforma::ErrorBaseDatos& e) {
        plataforma::MsgBox(e.Mensaje(), plataforma::Crítico, Descripción().título);
    }
    MsRetenciones->RefrescarFila(0, -1);
    // The withholdings changed, not the lines: the totals again from the
    // lines' amounts as just counted (every line when that count is gone).
    RecalcularLínea(MS->Registros() ? MS->Registros()->Posición() : 0);
    // Cleared only after the recount above, which has to find it set.
    recalculando_ = false;
}

// The row rule.
void EditorCompra::CambioRetención(int fila, int columna, const QString& datos) {
    (void)fila;
    // Column 0 means a concept was chosen and brings its threshold and percentage with it; a
    // change in another column keeps the row's own figures and computes the amount from them. Both
    // paths end in the same comparison below.
    if (SoloLectura()) return;
    Decimal umbral, base;
    plataforma::DecimalFino porcentaje;
    if (columna == 0) {
        const QStringList f = datos.split(u'|');
        // "-1" means that no concept was chosen, and a row with fewer than five fields lacks the
        // classification; the withholding stays as it was.
        if (f.value(0).trimmed() == QLatin1String("-1") || f.size() < 5) return;
        umbral = DecimalDe(f[3]);
        porcentaje = plataforma::DecimalFino::Leer(f[2]).value_or(plataforma::DecimalFino());
        // Classification 5 withholds on the purchase's tax, the others on its subtotal. Both come
        // from the last count of the totals.
        base = Entero(f[4]) == 5 ? Totales()[std::size_t(TotalImpuestos())] : Totales()[std::size_t(TotalSubTotal())];
        MsRetenciones->Save_Fields(QStringLiteral("BaseCobro"), Valor(umbral));
        MsRetenciones->Save_Fields(QStringLiteral("BaseCalculoImpuesto"), Valor(base));
        MsRetenciones->Save_Fields(QStringLiteral("Porcentaje"), porcentaje.ComoValor());
    } else {
        const telarin::FilasEditables* r = MsRetenciones->Registros();
        const int f = MsRetenciones->RegistroActual().toInt();
        // The row may be gone from the grid by the time its change arrives; without it there is
        // nothing to compute.
        if (!r || f < 0 || f >= r->CantidadRegistros()) return;
        umbral = DCompras(r->ValorEn(f, r->ÍndiceCampo(QStringLiteral("BaseCobro"))));
        base = DCompras(r->ValorEn(f, r->ÍndiceCampo(QStringLiteral("BaseCalculoImpuesto"))));
        porcentaje = plataforma::DecimalFino::DesdeValor(r->ValorEn(f, r->ÍndiceCampo(QStringLiteral("Porcentaje"))));
    }
    // The base has to exceed the threshold: with a threshold of 100 a base of 100 withholds
    // nothing, and a base of 101 gets the percentage on the whole 101, not on the excess.
    MsRetenciones->Save_Fields(QStringLiteral("ValorRetencion"),
                               Valor(umbral < base ? porcentaje.AplicarEnteroPar(base) : Decimal()));
    MsRetenciones->GrabarRegistros();
    Recalcular();
}

void EditorCompra::NuevaRetención() {
    // Called outside a journalled run, the method calls itself again inside one, so that leaving
    // without saving can undo its writes. The methods below that start with this line do the same.
    if (!Anotando()) return AnotarEscrituras([&] { NuevaRetención(); });
    if (SoloLectura() || Cerrada()) return;
    // The pending row is written first. If the grid refuses it, no new row is added and the user
    // stays on the one to correct.
    if (!MsRetenciones->GrabarRegistros()) return;
    try {
        // The row is created at once with only its purchase and its user; the concept comes when
        // the user picks it. One left empty is dropped by EscribirExtras on saving.
        comun::ConexiónCompartida()->InsertarDevolviendoId(
            QStringLiteral("INSERT INTO RetencionesDocumentos (IdCompra, IdUsuario) VALUES (?, ?)"),
            {IdRegistro().toLongLong(), comun::VariablesBaseria().IdUsuario.toLongLong()}, QStringLiteral("Id"));
    } catch (const plataforma::ErrorBaseDatos& e) {
        plataforma::MsgBox(e.Mensaje(), plataforma::Crítico, Descripción().título);
        return;
    }
    // Rows count from 0, so the old count is the place of the new row: with two rows, 0 and 1, it
    // is 2.
    MsRetenciones->RefrescarFila(MsRetenciones->CantidadRegistros(), -1);
}

void EditorCompra::BorrarRetención() {
    if (!Anotando()) return AnotarEscrituras([&] { BorrarRetención(); });
    if (SoloLectura() || MsRetenciones->CantidadRegistros() == 0) return;
    // The focus leaves the grid before the deletion and again after it, so that no cell of the
    // deleted row keeps it.
    txtDummis->setFocus();
    MsRetenciones->BorrarRegistro();
    txtDummis->setFocus();
}

// The supplier's default concepts in place of the purchase's withholdings, when
// the company withholds on purchases.
void EditorCompra::RetencionesProveedor(const QStringList& p) {
    if (!Anotando()) return AnotarEscrituras([&] { RetencionesProveedor(p); });
    if (SoloLectura()) return;
    // With the setting off the list stays empty, and the purchase still loses the withholdings of
    // the former supplier. With it on, a supplier with IdRetención 4, AplicaRetención 1 and
    // IdReteICA 0 gets the concepts 4 and 9.
    const bool aplicar = comun::VariablesBaseria().AplicarRetenciónCompras.trimmed() == QLatin1String("1");
    std::vector<long long> conceptos;
    if (aplicar) {
        if (Entero(p.value(9)) > 0) conceptos.push_back(Entero(p.value(9)));
        if (Entero(p.value(7)) == 1) conceptos.push_back(9);
        if (Entero(p.value(11)) > 0) conceptos.push_back(Entero(p.value(11)));
    }
    MsRetenciones->GrabarRegistros();
    try {
        auto c = comun::ConexiónCompartida();
        const long long id = IdRegistro().toLongLong();
        // Deleting and inserting go together: if one insert fails, the old withholdings remain.
        // Threshold and percentage are copied from Retenciones_FE, so a concept missing there adds
        // no row and raises no error.
        plataforma::EnTransacción(*c, [&] {
            c->Ejecutar(QStringLiteral("DELETE FROM RetencionesDocumentos WHERE IdCompra = ?"), {id});
            for (long long concepto : conceptos)
                c->Ejecutar(QStringLiteral("INSERT INTO RetencionesDocumentos (IdCompra, IdUsuario, IdConcepto, BaseCobro, "
                                           "Porcentaje) SELECT ?, ?, IdRetencion, BaseCobro, Porcentaje FROM Retenciones_FE "
                                           "WHERE IdRetencion = ?"),
                            {id, comun::VariablesBaseria().IdUsuario.toLongLong(), concepto});
        });
    } catch (const plataforma::ErrorBaseDatos& e) {
        plataforma::MsgBox(e.Mensaje(), plataforma::Crítico, Descripción().título);
    }
    MsRetenciones->RefrescarFila(0, -1);
    // The new rows have a threshold and a percentage but no base or amount yet; this computes them
    // from the current totals, even when those did not change.
    RecalcularRetenciones(Totales()[std::size_t(TotalSubTotal())], Totales()[std::size_t(TotalImpuestos())]);
}

// --- Header ---

// The supplier's data are read by its id (the chosen row's first field), so
// that a name holding the list separator moves no field.
void EditorCompra::InformaciónProveedor(const QString& datos, int índice) {
    (void)índice;
    // section() takes the first field whether it gets a whole list row or a bare id, as
    // NuevoProveedor sends it.
    const long long id = Entero(datos.section(u'|', 0, 0));
    if (id <= 0) return;
    QStringList p;
    try {
        plataforma::Registros r = comun::ConexiónCompartida()->Consultar(
            QStringLiteral("SELECT %1 FROM ProveedoresConsulta WHERE IdProveedor = ?")
                .arg(QString::fromUtf8(QByteArray(kProveedorCampos).replace("%1", "Empresa"))),
            {id});
        if (r.Fin()) return;
        // Nulls become empty texts and keep their place, so the fixed positions used below hold
        // for a supplier with missing data.
        for (int i = 0; i < r.CantidadCampos(); ++i) p << (r.Campo(i).EsNulo() ? QString() : r.Campo(i).TextoInvariante());
    } catch (const plataforma::ErrorBaseDatos&) {
        return;  // a supplier that cannot be read leaves the boxes as they were
    }
    auto poner = [&](int caja, const QString& valor) { Txt[std::size_t(caja)]->LlenarDatos(Valor(valor), 0, 1); };
    poner(kDirección, p[2]);
    poner(kTeléfono, p[3]);
    poner(kContacto, p[4]);
    Txt[kDíasPago]->LlenarDatos(Valor(Entero(p[5])), 0, 1);
    Txt[kFacturarIva]->LlenarDatos(Valor(Entero(p[6])), 0, 1);
    Txt[kIvaIncluido]->LlenarDatos(Valor(Entero(p[8])), 0, 1);
    // A supplier without an account of its own leaves the one already in the box.
    if (!p[10].trimmed().isEmpty()) Txt[kPucCrédito]->LlenarDatos(Valor(p[10].trimmed()), 0, 1);
    RetencionesProveedor(p);
}

bool EditorCompra::FacturaRepetida(plataforma::Conexión& c, const QString& número, long long proveedor) const {
    return FacturaProveedorRepetida(c, número, proveedor, IdRegistro().toLongLong());
}

// The order matters. The supplier's data come first, because they may change the tax switch and
// the days of credit; then the invoice number is checked against that supplier, the lines are read
// again if the tax switch itself changed, the due date is set, and the totals and withholdings are
// counted last, over the final values.
void EditorCompra::CambioEncabezado(int índice, const Valor& valor) {
    if (índice == kProveedor || índice == kNit) InformaciónProveedor(valor.TextoInvariante(), índice);
    if (índice == kFactura || índice == kProveedor || índice == kNit) {
        const QString número = Txt[kFactura]->Text().TextoInvariante();
        bool repetida = false;
        try {
            // If the check cannot be made, the error is shown and the number stays for now;
            // EscribirExtras checks again on saving.
            repetida = FacturaRepetida(*comun::ConexiónCompartida(), número, Caja(kProveedor).Unidades() / 10000);
        } catch (const plataforma::ErrorBaseDatos& e) {
            plataforma::MsgBox(e.Mensaje(), plataforma::Crítico, Descripción().título);
        }
        // A repeated number typed in its own box goes back to the last accepted one. When it was
        // the supplier that changed, the box is emptied instead, since the accepted number
        // belonged with the former supplier.
        if (repetida) {
            plataforma::MsgBox(QStringLiteral("Ya existe una compra con este mismo número de este proveedor"),
                               plataforma::Información, QStringLiteral("Revisar compras"));
            // The number is refused: the box goes back to the last one accepted.
            Txt[kFactura]->LlenarDatos(Valor(índice == kFactura ? facturaAnterior_ : QString()), 0, 1);
        }
        facturaAnterior_ = Txt[kFactura]->Text().TextoInvariante();
    }
    if (índice == kFacturarIva) RecargarLíneas();
    // The due date follows the purchase date and the days of credit, whether
    // the days are typed or come with the supplier.
    if (índice == kFechaCompra || índice == kDíasPago || índice == kProveedor || índice == kNit) {
        // Without a valid purchase date the due date stays as it was. Zero days make both dates
        // the same.
        const QDate fecha = Txt[kFechaCompra]->Text().Fecha();
        if (fecha.isValid())
            Txt[kVence]->LlenarDatos(Valor(fecha.addDays(Caja(kDíasPago).Unidades() / 10000)), 0, 1);
    }
    Recalcular();
    // Every header change computes the withholdings again, as a line change does.
    if (iniciado_ && !recalculando_ && !SoloLectura())
        RecalcularRetenciones(Totales()[std::size_t(TotalSubTotal())], Totales()[std::size_t(TotalImpuestos())]);
}

void EditorCompra::NuevoProveedor() {
    if (!Anotando()) return AnotarEscrituras([&] { NuevoProveedor(); });
    if (SoloLectura()) return;
    // The editor answers the id of the new contact. Both supplier boxes then take it, because they
    // stand for the same field and have to agree.
    const QString id = AbrirEditorCompra(QStringLiteral("SubEmpleado"), {QStringLiteral("Nuevo"), QStringLiteral("3")}, QStringLiteral("0"));
    if (Entero(id) <= 0) return;
    Txt[kProveedor]->LlenarDatos(Valor(Entero(id)), 0, 1);
    Txt[kNit]->LlenarDatos(Valor(Entero(id)), 0, 1);
    InformaciónProveedor(id, kProveedor);
    Recalcular();
}

// --- Lines ---

std::vector<std::pair<QString, Valor>> EditorCompra::CamposLíneaNueva() const {
    // A new line belongs to the purchase's company, which is also the one that assumes it until
    // the line's panel says otherwise.
    const long long empresa = Caja(kEmpresa).Unidades() / 10000;
    return {{QStringLiteral("IdEmpresa"), Valor(empresa)}, {QStringLiteral("IdAsume"), Valor(empresa)}};
}

void EditorCompra::RecargarLíneas() {
    // Refilling the grid drops what it holds, so the pending line is written first; if that is
    // refused the grid is left alone.
    if (!MS->GrabarRegistros()) return;
    MS->LlenarGrid(QStringLiteral("SELECT * FROM ComprasDetalles WHERE IdCompra = ? ORDER BY Número"), {IdRegistro().toLongLong()});
}

std::optional<long long> EditorCompra::Seriales(long long número, long long producto, long long bodega) {
    return PedirSeriales(número, producto, bodega, SoloLectura());
}

void EditorCompra::CambioColumna(int fila, int columna, const QString& datos) {
    // datos is the chosen list row with its fields joined by "|", or the plain value in a column
    // without a list. The lambda below reads the line at each call, so after a Save_Fields it is
    // meant to see the new value.
    const QStringList f = datos.split(u'|');
    const int actual = MS->RegistroActual().toInt();
    auto línea = [&](const char* campo) { return CampoLínea(actual, QString::fromUtf8(campo)); };
    const bool ivaIncluido = Caja(kIvaIncluido) == Decimal(1);
    int refrescar = columna - 1;
    if (columna == 0 || columna == 1) {
        // No product was chosen, or the row is too short to hold the tax type at position 6.
        if (f.value(0).trimmed() == QLatin1String("-1") || f.size() < 7) return;
        MS->Save_Fields(QStringLiteral("PrecioUnidad"), Valor(DecimalDe(f[2])));
        MS->Save_Fields(QStringLiteral("IdEmpaque"), Valor(Entero(f[5])));
        // A purchase without tax takes only the price and the packaging from the product, and
        // leaves the line's tax fields alone.
        if (FacturaIva()) {
            MS->Save_Fields(QStringLiteral("IvaPorcentaje"), Valor(DecimalDe(f[3])));
            MS->Save_Fields(QStringLiteral("IdTipoImpuesto"), Valor(Entero(f[6])));
        }
        // A product with serials needs its line stored first, since the serials are tied to the
        // line's number. The count of serials then becomes the quantity, written by a statement,
        // and the refresh at the end brings it into the grid.
        if (Entero(f[4]) == 1 && MS->GrabarRegistros()) {
            const long long número = DCompras(línea("Número")).Unidades() / 10000;
            if (const std::optional<long long> k = Seriales(número, Entero(f[0]), DCompras(línea("IdBodega")).Unidades() / 10000)) {
                try {
                    comun::ConexiónCompartida()->Ejecutar(QStringLiteral("UPDATE ComprasDetalles SET Cantidad = ? WHERE Número = ?"),
                                                          {*k, número});
                } catch (const plataforma::ErrorBaseDatos& e) {
                    plataforma::MsgBox(e.Mensaje(), plataforma::Crítico, Descripción().título);
                }
            }
        }
    } else if (columna == col_.cantidad) {
        // The answer is not needed: a refused quantity has already been put back in the cell, and
        // the line is written below in either case.
        RechazarCantidadNegativa(MS, línea("Cantidad"), línea("Número"));
    } else if (columna == col_.medida) {
        if (f.value(0).trimmed() == QLatin1String("-1")) return;
        if (f.size() >= 3) MS->Save_Fields(QStringLiteral("UnidadesxEmpaque"), Valor(DecimalDe(f[2])));
        // The price is asked again for the packaging just chosen, so that it matches the new
        // number of units; a price typed before is replaced.
        const Decimal precio = DecimalDe(comun::PrecioCompraProducto(línea("IdProducto"), 0, int(DCompras(línea("IdEmpaque")).Unidades() / 10000)));
        // A price with VAT taken out keeps eight places.
        MS->Save_Fields(QStringLiteral("PrecioUnidad"),
                        ivaIncluido ? plataforma::DecimalFino::Cociente(precio, Decimal(1) + DCompras(línea("IvaPorcentaje"))).ComoValor()
                                    : Valor(precio));
    } else if (columna == col_.precio) {
        // The user typed a price that includes the tax, and the line stores it without: 1190 at a
        // rate of 0.19 is stored as 1190 / 1.19 = 1000. The rate is held as a fraction, not as 19.
        if (ivaIncluido)
            MS->Save_Fields(QStringLiteral("PrecioUnidad"),
                            plataforma::DecimalFino::Cociente(DCompras(línea("PrecioUnidad")),
                                                              Decimal(1) + DCompras(línea("IvaPorcentaje")))
                                .ComoValor());
    } else if (columna == col_.tipoImpuesto) {
        if (f.size() >= 3) MS->Save_Fields(QStringLiteral("IvaPorcentaje"), Valor(DecimalDe(f[2])));
    } else if (columna != col_.descuento && columna != col_.saludable) {
        // The discount and the healthy-tax rate need no other field and go on to be written; the
        // remaining columns hold computed amounts and stop here.
        return;
    }
    // The product's cells may have had the quantity written by a statement (its
    // serials): the lines are read again. The other cells change the line alone,
    // as the grid holds it: it is written at once, and the frame's count shows
    // its amounts and the totals.
    if (columna == 0 || columna == 1) MS->RefrescarFila(fila, refrescar);
    else MS->GrabarRegistros();
}

bool EditorCompra::PuedeBorrarLínea(int fila) {
    txtDummis->setFocus();
    const Valor número = CampoLínea(fila, QStringLiteral("Número"));
    // A line without a number is not stored yet and can have no serials.
    if (número.EsNulo()) return true;
    const std::optional<bool> hay =
        comun::ExisteFila(QStringLiteral("ProductosSeriales"), QStringLiteral("IdDetalleCompra = ?"), {número});
    // When the search gives no answer the line is kept: deleting it could leave serials without
    // their line.
    if (!hay) return false;
    if (*hay) {
        plataforma::MsgBox(QStringLiteral("El Producto tiene asosciado uno o mas seriales y por eso no es posible borrarlo"),
                           plataforma::Crítico, kTítuloCompra);
        return false;
    }
    return true;
}

// True tells the frame that the button has been dealt with. In a read-only purchase that is the
// answer to each index but 9, the accounting view, with nothing done; otherwise only 6 to 9 are
// handled here and the rest go back to the frame.
bool EditorCompra::OperaciónPropia(int índice) {
    if (SoloLectura() && índice != 9) return true;
    switch (índice) {
    case 6: DescuentoLínea(); return true;
    case 7: SerialesLínea(); return true;
    case 8: ProductoNuevo(); return true;
    case 9: VerDocumentoContable(IdRegistro(), QStringLiteral("2"), PuedeContabilizar()); return true;
    default: return false;
    }
}

void EditorCompra::DescuentoLínea() {
    // The line is written first, so that the dialog, which gets its number, finds it stored as the
    // screen shows it.
    if (MS->CantidadRegistros() == 0 || !MS->GrabarRegistros()) return;
    const int f = MS->RegistroActual().toInt();
    // The gross amount is computed from the line again rather than read from its cell.
    const QString bruto = Importes(f).celdas[col_.bruto].Texto();
    const QString d = AbrirEditorCompra(QStringLiteral("Desc_DetalleCompra"),
                                  {CampoLínea(f, QStringLiteral("Número")).TextoInvariante(),
                                   CampoLínea(f, QStringLiteral("IdProducto")).TextoInvariante(), bruto},
                                  QStringLiteral("-1"));
    // "-1" means that the dialog was left; a "0" goes on and removes the discount.
    if (d.trimmed() == QLatin1String("-1")) return;
    MS->Save_Fields(QStringLiteral("ValorDescuento"), Valor(DecimalDe(d)));
    if (!MS->GrabarRegistros()) return;
    MS->RefrescarFila(f, col_.descuento - 1);
    Recalcular();
}

void EditorCompra::DescuentoGlobal() {
    if (!Anotando()) return AnotarEscrituras([&] { DescuentoGlobal(); });
    if (SoloLectura()) {
        plataforma::MsgBox(QStringLiteral("El documento ya esta registrado y no se puede agregar un desceunto"),
                           plataforma::Crítico, QStringLiteral("Agregar descuento"));
        return;
    }
    // The dialog gets the subtotal as last counted. The discount it answers goes only into its
    // box, and the recount below takes it from there through AjustarTotales.
    const QString d = AbrirEditorCompra(QStringLiteral("Desc_GlobalCompra"),
                                  {IdRegistro(), Totales()[std::size_t(TotalSubTotal())].Texto()},
                                  QStringLiteral("-1"));
    if (d.trimmed() != QLatin1String("-1")) Txt[kDescuentoGlobal]->LlenarDatos(Valor(DecimalDe(d)), 0, 1);
    Recalcular();
}

void EditorCompra::SerialesLínea() {
    if (MS->CantidadRegistros() == 0 || !MS->GrabarRegistros()) return;
    const int f = MS->RegistroActual().toInt();
    const long long número = DCompras(CampoLínea(f, QStringLiteral("Número"))).Unidades() / 10000;
    const long long producto = DCompras(CampoLínea(f, QStringLiteral("IdProducto"))).Unidades() / 10000;
    // A line without a product has no serials to ask for.
    if (producto <= 0) return;
    const std::optional<long long> k = Seriales(número, producto, DCompras(CampoLínea(f, QStringLiteral("IdBodega"))).Unidades() / 10000);
    if (!k) return;
    try {
        // The quantity of such a line is its number of serials. It is written past the grid, which
        // is why the lines are read again afterwards.
        comun::ConexiónCompartida()->Ejecutar(QStringLiteral("UPDATE ComprasDetalles SET Cantidad = ? WHERE Número = ?"), {*k, número});
    } catch (const plataforma::ErrorBaseDatos& e) {
        plataforma::MsgBox(e.Mensaje(), plataforma::Crítico, Descripción().título);
        return;
    }
    RecargarLíneas();
}

void EditorCompra::ProductoNuevo() {
    // BloquearCompra hides the button from other users; this check holds for another way of
    // reaching the method.
    if (comun::VariablesBaseria().SWAdministrador.trimmed() != QLatin1String("1")) return;
    const QString p = AbrirEditorCompra(QStringLiteral("SubProductoInfBasico"), {QStringLiteral("-1"), QStringLiteral("1"), QString()},
                                  QStringLiteral("0"));
    if (Entero(p) <= 0 || !MS->GrabarRegistros()) return;
    try {
        // Only the product is given here, and the other columns take the table's defaults; the
        // user completes the line in the grid.
        comun::ConexiónCompartida()->InsertarDevolviendoId(
            QStringLiteral("INSERT INTO ComprasDetalles (IdCompra, IdUsuario, IdProducto) VALUES (?, ?, ?)"),
            {IdRegistro().toLongLong(), comun::VariablesBaseria().IdUsuario.toLongLong(), Entero(p)}, QStringLiteral("Número"));
    } catch (const plataforma::ErrorBaseDatos& e) {
        plataforma::MsgBox(e.Mensaje(), plataforma::Crítico, Descripción().título);
        return;
    }
    MS->RefrescarFila(MS->CantidadRegistros(), -1);
    Recalcular();
}

// --- Bar-code entry ---

std::optional<QStringList> FilaProducto(const QString& campos, const QString& condición, const plataforma::Valores& valores) {
    // The fields and the condition become part of the statement's text, so they have to be
    // constants of the program; what a user typed belongs in valores, which are bound. Only the
    // first row by product id is answered, or no value when there is none.
    plataforma::Registros r = comun::ConexiónCompartida()->Consultar(
        QStringLiteral("SELECT %1 FROM Productos WHERE %2 ORDER BY IdProducto").arg(campos, condición), valores);
    if (r.Fin()) return std::nullopt;
    QStringList fila;
    for (int i = 0; i < r.CantidadCampos(); ++i) fila << r.Campo(i).Texto();
    return fila;
}

void EditorCompra::LlenarRegistroCódigo(const QString& texto) {
    if (!Anotando()) return AnotarEscrituras([&] { LlenarRegistroCódigo(texto); });
    if (SoloLectura() || Cerrada()) return;
    // The box already turns a typed apostrophe into a dash; doing it here too covers a text that
    // reached this method another way.
    const QString código = QString(texto).replace(u'\'', u'-').trimmed();
    if (código.isEmpty() || código == kTextoComandoCompras) return;
    // This order is not the one of the grid's product list: here the tax type is at 4 and the
    // packaging at 5, there the packaging comes before the tax type.
    const QString campos = QStringLiteral("IdProducto,PrecioCosto,IvaPorcentaje,SwExigirSerial,IdTipoImpuesto,IdEmpaque");
    std::optional<QStringList> fila;
    try {
        const long long hallado = productos::IdProductoPorCódigo(*comun::ConexiónCompartida(), código);
        if (hallado > 0) fila = FilaProducto(campos, QStringLiteral("IdProducto = ?"), {hallado});
        if (!fila) {
            // An unknown code may create its product. Refusing, or leaving the card without saving
            // it, adds no line.
            if (plataforma::MsgBox(QStringLiteral("No existe un producto con este código desea crearlo?"), plataforma::SíNo,
                                   QStringLiteral("Crear producto")) != plataforma::Sí)
                return;
            const QString p = AbrirEditorCompra(QStringLiteral("SubProductoInfBasico"),
                                                {QStringLiteral("-1"), QStringLiteral("1"), código}, QStringLiteral("0"));
            if (Entero(p) <= 0) return;
            // The new product is read back from the table, because the card answers only its id
            // and the line needs its cost and tax.
            fila = FilaProducto(campos, QStringLiteral("IdProducto = ?"), {Entero(p)});
            if (!fila) return;
        }
    } catch (const plataforma::ErrorBaseDatos& e) {
        plataforma::MsgBox(e.Mensaje(), plataforma::Crítico, Descripción().título);
        return;
    }
    const QStringList r = *fila;
    const long long producto = Entero(r.value(0));
    const bool serial = Entero(r.value(3)) == 1;
    // The lines in the grid are written first, so that the search below also finds a product
    // entered there a moment ago.
    if (!MS->GrabarRegistros()) return;
    long long número = 0;
    try {
        auto c = comun::ConexiónCompartida();
        // A product already in the purchase goes on its first line, the one with the lowest
        // number: reading its code again adds 1 there instead of making a second line.
        plataforma::Registros n = c->Consultar(
            QStringLiteral("SELECT Número FROM ComprasDetalles WHERE IdCompra = ? AND IdProducto = ? ORDER BY Número LIMIT 1"),
            {IdRegistro().toLongLong(), producto});
        if (!n.Fin()) número = n.Campo(0).Entero();
        if (número == 0) {
            // A product without a packaging takes the one with id 70.
            const long long empaque = Entero(r.value(5)) > 0 ? Entero(r.value(5)) : 70;
            plataforma::Registros u =
                c->Consultar(QStringLiteral("SELECT UnidadesxEmpaque FROM ProductosEmpaques WHERE Id = ?"), {empaque});
            // An unknown packaging, or one with zero or fewer units, counts as one unit.
            const Decimal unidades = u.Fin() || DCompras(u.Campo(0)) <= Decimal() ? Decimal(1) : DCompras(u.Campo(0));
            número = c->InsertarDevolviendoId(
                          QStringLiteral("INSERT INTO ComprasDetalles (IdCompra, IdUsuario, IdEmpresa, IdProducto, PrecioUnidad, "
                                         "IvaPorcentaje, IdKardex, Existencia, IdTipoImpuesto, IdEmpaque, UnidadesxEmpaque) "
                                         "VALUES (?, ?, 0, ?, ?, ?, 2, 0, ?, ?, ?)"),
                          {IdRegistro().toLongLong(), comun::VariablesBaseria().IdUsuario.toLongLong(), producto,
                           DecimalDe(r.value(1)), FacturaIva() ? DecimalDe(r.value(2)) : Decimal(), Entero(r.value(4)),
                           empaque, unidades},
                          QStringLiteral("Número"))
                          .Entero();
        } else if (!serial) {
            // Products with serials are left out of this: their quantity comes from the serials
            // asked for next.
            c->Ejecutar(QStringLiteral("UPDATE ComprasDetalles SET Cantidad = Cantidad + 1 WHERE Número = ?"), {número});
        }
    } catch (const plataforma::ErrorBaseDatos& e) {
        plataforma::MsgBox(e.Mensaje(), plataforma::Crítico, Descripción().título);
        return;
    }
    if (serial) {
        if (const std::optional<long long> k = Seriales(número, producto, 0)) {
            try {
                comun::ConexiónCompartida()->Ejecutar(QStringLiteral("UPDATE ComprasDetalles SET Cantidad = ? WHERE Número = ?"),
                                                      {*k, número});
            } catch (const plataforma::ErrorBaseDatos& e) {
                plataforma::MsgBox(e.Mensaje(), plataforma::Crítico, Descripción().título);
            }
        }
    }
    RecargarLíneas();  // the fill recomputes the totals and withholdings
}

void EditorCompra::keyPressEvent(QKeyEvent* e) {
    // Escape brings the focus back to the command box; pressed there (or where
    // the box is not offered) it leaves the purchase as the close box does.
    if (e->key() == Qt::Key_Escape) {
        e->accept();
        // The box is hidden in a read-only purchase, so there the first Escape already leaves.
        const bool ofrecida = TxtComando->isVisible() && TxtComando->isEnabled();
        if (ofrecida && focusWidget() != TxtComando) {
            TxtComando->setFocus();
            TxtComando->clear();
            return;
        }
        reject();
        return;
    }
    MarcoDocumento::keyPressEvent(e);
}

// --- Saving and leaving ---

void EditorCompra::EscribirExtras(plataforma::Conexión& c) {
    const long long id = IdRegistro().toLongLong();
    const long long proveedor = Caja(kProveedor).Unidades() / 10000;
    // The number was checked when it was typed, but another user may have stored it since; this
    // check reads through the connection that saves. An exception here or below stops the steps
    // that follow it.
    if (FacturaRepetida(c, Txt[kFactura]->Text().TextoInvariante(), proveedor))
        throw plataforma::ErrorBaseDatos(plataforma::CategoríaError::Otro,
                                         QStringLiteral("Ya existe una compra con este mismo número de este proveedor"));
    // A withholding row needs its concept: one that carries a figure without it
    // is refused, an empty one (added and never filled) is dropped.
    plataforma::Registros r = c.Consultar(QStringLiteral("SELECT Id, IdConcepto, Porcentaje, BaseCalculoImpuesto, "
                                                         "ValorRetencion, BaseCobro FROM RetencionesDocumentos WHERE IdCompra = ?"),
                                          {id});
    // The ids are collected first and deleted after the reading, so the rows do not change under
    // the open result.
    std::vector<long long> vacías;
    for (; !r.Fin(); r.MoverSiguiente()) {
        if (!r.Campo(1).EsNulo() && !r.Campo(1).EsVacío() && r.Campo(1).Entero() > 0) continue;
        // Fields 2 to 5 are the percentage, the base, the amount and the threshold; one of them
        // different from zero is enough to refuse the save.
        for (int i = 2; i <= 5; ++i)
            if (DCompras(r.Campo(i)) != Decimal())
                throw plataforma::ErrorBaseDatos(
                    plataforma::CategoríaError::Otro,
                    QStringLiteral("Hay una retención sin concepto: elija su concepto o bórrela antes de grabar"));
        vacías.push_back(r.Campo(0).Entero());
    }
    for (long long fila : vacías) c.Ejecutar(QStringLiteral("DELETE FROM RetencionesDocumentos WHERE Id = ?"), {fila});
    // The withholdings are computed again from the lines as saved.
    basedatos::RecalcularRetencionesCompra(c, id);
    // Comes after the withholdings, which the net takes off. This editor keeps them as rows, so it
    // stores the rule of no single withholding in the header.
    GrabarImportesCompra(c, id, FacturaIva(), RetenciónÚnica::Ninguna);
    // Has to come last, once the amounts and totals of this save are in place. A purchase worth
    // exactly zero passes.
    RechazarCompraNegativa(c, id);
}

void EditorCompra::RecalcularTotalesGuardados(plataforma::Conexión& c) {
    // As the save computes them: the withholding rows from the stored lines,
    // then the header's totals by the rule the purchase was saved with.
    const long long id = IdRegistro().toLongLong();
    // A purchase that was not saved has no totals to bring up to date, and counting them would
    // make it look saved.
    if (!CompraGrabada(c, id)) return;
    basedatos::RecalcularRetencionesCompra(c, id);
    RecalcularTotalesCompraGuardada(c, id);
}

EditorCompra::Confirmación EditorCompra::ConfirmarGrabar() {
    // A withholding cell still in the grid is written before the save reads the rows.
    return MsRetenciones->GrabarRegistros() ? Confirmación::Seguir : Confirmación::Quedarse;
}

// Answers a blank header for a new purchase and also when the reading fails, after showing the
// error; the totals then count the values this editor does not show as empty.
basedatos::EncabezadoCompra EncabezadoGuardado(long long idCompra) {
    if (idCompra <= 0) return {};
    try {
        return basedatos::EncabezadoCompraGuardado(*comun::ConexiónCompartida(), idCompra);
    } catch (const plataforma::ErrorBaseDatos& e) {
        plataforma::MsgBox(e.Mensaje(), plataforma::Crítico, kTítuloCompra);
        return {};
    }
}

bool CompraGrabada(plataforma::Conexión& c, long long id) {
    plataforma::Registros r = c.Consultar(QStringLiteral("SELECT NetoPagar FROM Compras WHERE IdCompra = ?"), {id});
    // The net stays null until the first save writes it, so it tells a saved purchase from one
    // that was only opened. A net of 0 counts as saved.
    return !r.Fin() && !r.Campo(0).EsNulo();
}

namespace {

basedatos::RetenciónÚnicaCompra RetenciónPorRegla(plataforma::Conexión& c, long long id, RetenciónÚnica retención) {
    // The flag says whether the single withholding follows the SubTotal rule. Under Ninguna the
    // stored values are read as well, but marked as not applying.
    basedatos::RetenciónÚnicaCompra r = basedatos::RetenciónÚnicaGuardada(c, id, retención == RetenciónÚnica::SubTotal);
    if (retención == RetenciónÚnica::Ninguna) r.aplica = false;
    return r;
}

}  // namespace

// Totals and rule are written one after the other on the same connection. A later recount reads
// the rule back through ReglaRetenciónGuardada, so it uses the one the save used.
void GrabarTotalesCompra(plataforma::Conexión& c, long long id, RetenciónÚnica retención) {
    basedatos::GrabarTotalesCompra(c, id, RetenciónPorRegla(c, id, retención));
    // The purchase keeps the rule its totals were computed by.
    c.Ejecutar(QStringLiteral("UPDATE Compras SET ReglaRetención = ? WHERE IdCompra = ?"), {int(retención), id});
}

void RechazarCompraNegativa(plataforma::Conexión& c, long long id) {
    const basedatos::TotalesCompra t = basedatos::TotalesDeCompra(c, id);
    // Either figure below zero refuses the purchase, and the total is named first: a total of -20
    // with a net of -30 reports -20, while a total of 50 with a net of -10 reports -10.
    const Decimal valor = t.total < Decimal() ? t.total : t.neto;
    if (valor < Decimal())
        throw plataforma::ErrorBaseDatos(
            plataforma::CategoríaError::Otro,
            QStringLiteral("La compra quedaría con un valor de %1: sus descuentos superan el valor de los productos. "
                           "Una compra no puede valer menos de cero; corrija los descuentos.")
                .arg(valor.Texto()));
}

RetenciónÚnica ReglaRetenciónGuardada(plataforma::Conexión& c, long long id) {
    plataforma::Registros r = c.Consultar(QStringLiteral("SELECT ReglaRetención, ValorRetención FROM Compras WHERE IdCompra = ?"), {id});
    if (r.Fin()) return RetenciónÚnica::Ninguna;
    // A null rule becomes -1, which is outside 0 to 2 and leads to the search below.
    const long long regla = r.Campo(0).EsNulo() ? -1 : r.Campo(0).Entero();
    if (regla >= 0 && regla <= 2) return static_cast<RetenciónÚnica>(regla);
    // Saved before the rule was kept: the rule that gives the single
    // withholding the save stored (none when it stored none).
    const Decimal guardada = DCompras(r.Campo(1));
    if (guardada == Decimal()) return RetenciónÚnica::Ninguna;
    const basedatos::EncabezadoCompra h = basedatos::EncabezadoCompraGuardado(c, id);
    const basedatos::ImportesCompra líneas = basedatos::LíneasCompra(c, id, h.conIva);
    // Each rule is tried on the stored lines: if the stored withholding is 250, Bruto gives 300
    // and SubTotal gives 250, the answer is SubTotal. When both give the stored amount Bruto wins,
    // being tried first, and it is also the answer when neither does.
    for (RetenciónÚnica regla : {RetenciónÚnica::Bruto, RetenciónÚnica::SubTotal})
        if (basedatos::ValorRetenciónÚnica(RetenciónPorRegla(c, id, regla), h, líneas) == guardada) return regla;
    return RetenciónÚnica::Bruto;
}

void RecalcularTotalesCompraGuardada(plataforma::Conexión& c, long long id) {
    // An unsaved purchase is left alone, so its net stays null.
    if (CompraGrabada(c, id)) GrabarTotalesCompra(c, id, ReglaRetenciónGuardada(c, id));
}

namespace {
// The sweep of dead openings counts a purchase's totals again by the same rule.
[[maybe_unused]] const bool kRecuentoCompraRegistrado =
    (editores::RegistrarRecuentoGuardado(QStringLiteral("Compras"), &RecalcularTotalesCompraGuardada), true);
}  // namespace

void GrabarImportesCompra(plataforma::Conexión& c, long long id, bool conIva, RetenciónÚnica retención) {
    // The lines' amounts and the header's totals, from the stored lines.
    std::vector<basedatos::LíneaCompraGuardada> líneas;
    // The lines are gathered in a list before the loop starts writing to the same table.
    basedatos::LíneasCompra(c, id, conIva, &líneas);
    // Lines are taken in the order they were read. When a product is on two of them, the later one
    // sets the product's cost.
    for (const basedatos::LíneaCompraGuardada& l : líneas) {
        // The quantity counts packages, so it is multiplied by the units in each; a package size
        // of zero or less counts as 1.
        const Decimal unidades = l.cantidad * (l.unidades > Decimal() ? l.unidades : Decimal(1));
        // The cost of one unit includes the healthy and consumption taxes but not the IVA. Two
        // boxes of 12 with a base of 2400 and a consumption tax of 120 give 2520 / 24 = 105. A
        // line without units gets a cost of 0, and its product keeps the cost it had.
        const Decimal costo = unidades > Decimal()
                                  ? ((l.importes.base + l.importes.saludable + l.importes.consumo) / unidades).Redondear(4)
                                  : Decimal();
        c.Ejecutar(QStringLiteral("UPDATE ComprasDetalles SET TotalImpuestos = ?, SubTotalNeto = ?, SubTotalBruto = ?, "
                                  "SubTotalBaseIVA = ?, TotalImpSaludable = ?, CostoUnidad = ? WHERE Número = ?"),
                   {l.importes.iva, l.importes.neto, l.importes.bruto, l.importes.base, l.importes.saludable, costo, l.número});
        // The product costs what its last purchase paid for one unit.
        if (l.producto > 0 && unidades > Decimal())
            c.Ejecutar(QStringLiteral("UPDATE Productos SET PrecioCosto = ? WHERE IdProducto = ?"), {costo, l.producto});
    }
    // The header comes after its lines, so the totals are written over amounts already up to date.
    GrabarTotalesCompra(c, id, retención);
}

void EditorCompra::BorrarExtras(plataforma::Conexión& c) {
    const long long id = IdRegistro().toLongLong();
    // The serials are found through the purchase's lines, so they have to go while those lines
    // still exist; afterwards the subquery would find none and the serials would remain.
    c.Ejecutar(QStringLiteral("DELETE FROM ProductosSeriales WHERE IdDetalleCompra IN "
                              "(SELECT Número FROM ComprasDetalles WHERE IdCompra = ?)"),
               {id});
    c.Ejecutar(QStringLiteral("DELETE FROM RetencionesDocumentos WHERE IdCompra = ?"), {id});
}

}  // namespace baseria::compras
