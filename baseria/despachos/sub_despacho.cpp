/*
 * Builds the default dispatch editor and its variant by product code, along with the line checks
 * that the dispatch layouts inherit. A descriptor of boxes, columns and totals configures the
 * document frame, and the code then works through overrides. A grid edit reaches CambioColumna,
 * which validates it and writes line fields through MS; a header edit reaches CambioEncabezado,
 * which fills dependent boxes and recalculates. Importes values one line from its stored fields
 * and the header switches, and AjustarTotales derives the remaining totals. Box and column
 * positions are shared between the descriptors and this code, so they must change together. The
 * openers are registered during static initialisation.
 */
#include "baseria/despachos/sub_despacho.h"

#include "baseria/abridores/registro_abridores.h"
#include "baseria/despachos/despachos_comun.h"
#include "comun/bdatos_funciones.h"
#include "comun/conexion_compartida.h"
#include "comun/funciones_standar.h"
#include "comun/variables.h"
#include "lustrin/fuentes.h"
#include "plataforma/decimal_fino.h"
#include "plataforma/dialogos.h"
#include "telarin/grid/grid_editable.h"
#include "telarin/textbox/textbox.h"

#include <QDate>
#include <QLabel>

namespace baseria::despachos {

using editores::DescripciónEditor;
using editores::ImportesLínea;
using plataforma::Decimal;
using plataforma::Valor;
using namespace detalle;

namespace {

// Text that Decimal::Leer cannot read becomes zero, so a caller cannot tell it from a typed 0.
// CantidadEsNúmero calls Leer itself because it needs that difference.
Decimal DecimalDe(const QString& texto) {
    return Decimal::Leer(comun::ConvertirPunto(texto.trimmed())).value_or(Decimal());
}

// Tips pair by position with the icons in Botones, which is called with a count of 6; adding or
// moving one means changing the icon order and the count as well.
const QStringList kAvisos = {QStringLiteral("Salir sin grabar"), QStringLiteral("Grabar y salir"),
                             QStringLiteral("Agregar detalle de la factura"), QStringLiteral("Borrar detalle de la factura"),
                             QStringLiteral("Agregar observación del producto"),
                             QStringLiteral("Configurar en centro de costos")};

// Boxes 0 to 19 of the default layout and the one by code.
enum CajaDespacho {
    // Each value is both the position of a box in d.cajas and its index in Txt, so an entry
    // inserted in one list must go at the same place in the other. For example, kNit is 4 and the
    // fifth box is the tax id. kIvaIncluido reads the box bound to the field SwDescEnProducto.
    kCódigo, kFecha, kVence, kCliente, kNit, kDirección, kTeléfono, kVendedor, kAplicarIva, kAplicarRetención,
    kTipoRetención, kDescuento, kIvaRetención, kDespachado, kElaborado, kRetención, kBaseRetención, kNumeración,
    kEmpresa, kIvaIncluido
};

// Both layouts share this header, bar and set of totals; they differ in the editor name, the
// width, the grid columns and the caption of the last total.
DescripciónEditor DescripciónDespacho(const char* editor, double ancho, const QString& columnas, const char* últimoTotal) {
    DescripciónEditor d;
    d.variación = Variación(editor, kCódigo);
    d.título = kTítulo;
    Botones(d, 6, kAvisos);
    d.ancho = ancho;
    d.alto = 9015;
    d.cajas = {
        Oculta("CódigoDespacho"),
        Caja("FechaFactura", "Fecha factura", 240, 1240, 2000, 26),
        Caja("FechaVencimiento", "Vence", 2360, 1240, 2000, 26),
        Caja("IdCliente", "Cliente", 4480, 1240, 3300, 0, 2, "ClientesConsulta", kCamposCliente),
        Caja("IdCliente", "NIT O C.C.", 7900, 1240, 1900, 0, 2, "ClientesConsulta", kCamposNit),
        Caja("DirecciónCliente", "Dirección", 240, 1820, 4200),
        Caja("TeléfonoCliente", "Teléfono", 9920, 1240, 2380),
        Empleado("IdVendedor", "Vendedor", 4560, 1820, 3000),
        Marca("AplicarIva", "Factura I.V.A.", 9300, 1820, 1500),
        Marca("AplicarRetención", "Aplicar retención", 4560, 2400, 1900),
        Caja("TipoRetención", "Concepto retención", 240, 2400, 4200, 0, 2, "RetencionesConsulta",
             "IdRetención,Retención,Porcentaje,Base"),
        Oculta("Descuento", 7),
        Caja("IvaRetención", "Rete I.V.A.", 7680, 1820, 1500, 7),
        Empleado("IdDespachado", "Despachado", 6580, 2400, 2800),
        Empleado("IdElaborado", "Elaborado por", 9500, 2400, 2800),
        Oculta("Retención", 12),
        Oculta("BaseRetención", 7),
        Oculta("Numeración"),
        Caja("IdEmpresa", "", 240, 560, 5000, 0, 2, "EmpresasContables", "IdEmpresa,Nombre"),
        Marca("SwDescEnProducto", "IVA Incluido", 10900, 1820, 1400),
    };
    d.txtFecha = kFecha;
    d.txtEmpresa = kEmpresa;
    d.txtNumeración = kNumeración;
    // Both boxes are bound to IdCliente, one showing the name and the other the tax id. Their
    // look-up field lists differ only in the second field, which lets ClienteElegido read either
    // by the same indexes.
    d.cajasParte = {kCliente, kNit};
    d.parte = editores::InformaciónCliente(kDirección, kTeléfono);
    d.columnas = columnas;
    // The captions follow the order of SubDespacho::Total, which indexes the same positions in
    // AjustarTotales.
    d.totales = {QStringLiteral("Bruto"),    QStringLiteral("Desc"),      QStringLiteral("Sub Total"),
                 QStringLiteral("I.V.A."),   QStringLiteral("Retención"), QString::fromUtf8(últimoTotal)};
    d.formatoTotales = 7;
    return d;
}

// The product look-ups carry the product's cost after the Part's fields.
const char* const kProductos = "IdProducto,NombreProducto,PrecioVenta,IvaPorcentaje,Duración,PorcentajeComisión,PrecioCosto";

// The four computed columns start at index 7, the number the public constructor passes on. They
// must stay together and in this order, because Importes fills them as that index plus 0 to 3.
DescripciónEditor DescripciónDefecto() {
    return DescripciónDespacho(
        "SubDespacho", 12540,
        Columnas({{"IdProducto", "Descripción", 5600, 0, 0, "Productos", kProductos, "Nota"},
                  {"PrecioUnidad", "Precio Unidad", 1400, 1, 7},
                  {"Cantidad", "Cant", 800, 1, 2},
                  {"Devolución", "Dev", 700, 1, 2},
                  {"DevoluciónAverias", "Averias", 700, 1, 2},
                  {"IvaPorcentaje", "I.V.A.", 900, 1, 12},
                  {"Descuento", "Desc", 700, 1, 12},
                  {"%", "Total", 1400, 1, 7, "", "", "", "", 1},
                  {"%", "TotalIva", 2000, 1, 2, "", "", "", "", 1},
                  {"%", "Descuento", 1000, 1, 2, "", "", "", "", 1},
                  {"%", "Total Antes IVA", 1000, 1, 2, "", "", "", "", 1}}),
        "Valor total");
}

// Two columns are bound to IdProducto, and the seventh look-up field of each holds the text the
// other one shows. CambioColumna uses it to keep the pair in step. The additional columns move the
// first computed one to index 10.
DescripciónEditor DescripciónCódigo() {
    return DescripciónDespacho(
        "SubDespachoCódigo", 13080,
        Columnas({{"IdProducto", "Código", 1200, 2, 0, "Productos",
                   "IdProducto,CódigoProducto,PrecioVenta,IvaPorcentaje,Duración,PorcentajeComisión,NombreProducto"},
                  {"IdProducto", "Descripción", 4200, 0, 0, "Productos",
                   "IdProducto,NombreProducto,PrecioVenta,IvaPorcentaje,Duración,PorcentajeComisión,CódigoProducto", "Nota"},
                  {"PrecioUnidad", "Precio Unidad", 1300, 1, 7},
                  {"Cargue", "Cargue", 650, 1, 2},
                  {"Despacho", "Desp", 650, 1, 2},
                  {"Cantidad", "Cant", 650, 1, 2},
                  {"Devolución", "Dev", 650, 1, 2},
                  {"DevoluciónAverias", "Averias", 650, 1, 2},
                  {"IvaPorcentaje", "I.V.A.", 700, 1, 12},
                  {"Descuento", "Desc", 700, 1, 12},
                  {"%", "Total", 1300, 1, 7, "", "", "", "", 1},
                  {"%", "TotalIva", 2000, 1, 2, "", "", "", "", 1},
                  {"%", "Descuento", 1000, 1, 2, "", "", "", "", 1},
                  {"%", "Total Antes IVA", 1000, 1, 2, "", "", "", "", 1}}),
        "Liquidación");
}

template <class T>
void Registrar(const char* nombre) {
    // Missing arguments read as empty text: the document is then not flagged as new and the lock
    // value is 0.
    RegistrarAbridor(QString::fromUtf8(nombre), [](const QStringList& a) {
        return T::Modificar(a.value(0), a.value(1), static_cast<unsigned char>(a.value(2).toInt()));
    });
}

// The constant exists for its initialiser, which adds the openers to the registry while static
// objects are being set up.
const bool registrados = [] {
    Registrar<SubDespacho>("SubDespacho");
    Registrar<SubDespacho_Código>("SubDespacho_Código");
    Registrar<SubDespacho_Basico>("SubDespacho_Basico");
    Registrar<SubDespacho_Moviles>("SubDespacho_Moviles");
    Registrar<SubDespacho_ReferenciaTalla>("SubDespacho_ReferenciaTalla");
    Registrar<SubDespacho_Empaque>("SubDespacho_Empaque");
    RegistrarAbridor(QStringLiteral("NuevoDespacho"), [](const QStringList& a) { return AbrirNuevoDespacho(a.value(0)); });
    return true;
}();

// Only "1", with surrounding spaces ignored, means a new document; empty or other text gives 0.
unsigned char Nuevo(const QString& nuevo) { return nuevo.trimmed() == QLatin1String("1") ? 1 : 0; }

}  // namespace

// --- What the layouts share ---

Decimal MarcoDespacho::Caja(int índice) const { return Txt[std::size_t(índice)]->Text().Decimal(); }

// A box counts as ticked when its value is exactly 1, so any other non-zero number reads as
// unticked.
bool MarcoDespacho::Marcada(int índice) const { return Txt[std::size_t(índice)]->Text().Entero() == 1; }

Decimal MarcoDespacho::Dato(int fila, const QString& campo) const {
    // Null and empty are turned into zero before the conversion, which lets the amounts be
    // computed on a line that is still incomplete.
    const Valor v = CampoLínea(fila, campo);
    return v.EsNulo() || v.EsVacío() ? Decimal() : v.Decimal();
}

QString MarcoDespacho::CampoColumna(int columna) const {
    // Columnas writes columns separated by ";" and their parts by "|", with the field first. In
    // the default layout, column 2 therefore gives "Cantidad". A ";" inside a caption would shift
    // the columns after it.
    return Descripción().columnas.section(u';', columna, columna).section(u'|', 0, 0);
}

long long MarcoDespacho::NúmeroLínea(int fila) const { return CampoLínea(fila, QStringLiteral("Número")).Entero(); }

bool MarcoDespacho::CantidadEsNúmero(int fila, const QString& campo, const QString& datos) {
    const QString t = datos.trimmed();
    // An empty quantity is accepted, and Dato later reads it as zero.
    if (t.isEmpty() || Decimal::Leer(comun::ConvertirPunto(t))) return true;
    plataforma::MsgBox(QStringLiteral("La cantidad \"%1\" no es un número").arg(t), plataforma::Exclamación,
                       Descripción().título);
    // The value to put back is looked up in the layout's details table by the line's key; if no
    // number comes back, DecimalDe makes it zero.
    const QString stored = comun::BuscarCampo(campo, Descripción().variación.detalles, QStringLiteral("Número = ?"),
                                              {NúmeroLínea(fila)});
    MS->Save_Fields(campo, Valor(DecimalDe(stored)));
    return false;
}

bool MarcoDespacho::DevolucionesDentro(int fila, const QString& campo) {
    const Decimal cantidad = Dato(fila, QStringLiteral("Cantidad"));
    const Decimal devolución = Dato(fila, QStringLiteral("Devolución"));
    const Decimal averías = Dato(fila, QStringLiteral("DevoluciónAverias"));
    // Equality passes, so a line may be returned in full.
    if (devolución + averías <= cantidad) return true;
    plataforma::MsgBox(QStringLiteral("La cantidad de devolución no puede exceder la cantidad despachada"),
                       plataforma::Crítico, QStringLiteral("Error en devolución"));
    if (campo == QStringLiteral("Devolución") || campo == QStringLiteral("DevoluciónAverias")) {
        // The other kind of return is kept and the edited one gets what remains. With 10 carried,
        // 4 returned and 8 typed as damaged, the damaged quantity becomes 10 - 4 = 6. The next
        // line stops the remainder at zero, so a negative return is not saved.
        const Decimal resto = cantidad - (campo == QStringLiteral("Devolución") ? averías : devolución);
        MS->Save_Fields(campo, Valor(resto > Decimal() ? resto : Decimal()));
        return false;
    }
    // A quantity below the returns: the line's quantities go back as stored.
    for (const char* q : {"Cargue", "Despacho", "Cantidad"}) {
        const QString c = QString::fromUtf8(q);
        // Lines where Cargue or Despacho is null skip them, while Cantidad is restored regardless.
        // All the parts go back together because the layout by code has already rewritten Cantidad
        // as their sum before this check.
        if (CampoLínea(fila, c).EsNulo() && c != QLatin1String("Cantidad")) continue;
        const QString stored =
            comun::BuscarCampo(c, Descripción().variación.detalles, QStringLiteral("Número = ?"), {NúmeroLínea(fila)});
        MS->Save_Fields(c, Valor(DecimalDe(stored)));
    }
    return false;
}

bool MarcoDespacho::SinProducto(const QString& datos) const {
    // The look-up answers its fields joined by "|", with the product id first. Empty and "-1" both
    // count as not found, and callers stop on true before writing to the line.
    const QString id = datos.section(u'|', 0, 0).trimmed();
    if (!id.isEmpty() && id != QLatin1String("-1")) return false;
    plataforma::MsgBox(QStringLiteral("No se encontro ningún producto con este código"), plataforma::Información,
                       QStringLiteral("Orbelia"));
    return true;
}

// This is a session setting that governs how prices are entered into a line. It is separate from
// the header box kIvaIncluido, which Importes applies when valuing the line.
bool MarcoDespacho::IvaIncluido() { return comun::VariablesBaseria().SWIvaIncluido.trimmed() == QLatin1String("1"); }

Decimal MarcoDespacho::SinIvaIncluido(Decimal precio, Decimal iva) {
    // Rates are fractions: with the setting on, a price of 11900 at 0.19 is divided by 1.19 and
    // gives 10000.
    return IvaIncluido() ? precio / (Decimal(1) + iva) : precio;
}

int MarcoDespacho::ListaPrecioCliente(int cajaCliente) const {
    const long long cliente = Txt[std::size_t(cajaCliente)]->Text().Entero();
    return comun::BuscarCampo(QStringLiteral("ListaPrecio"), QStringLiteral("Clientes"), QStringLiteral("IdCliente = ?"),
                              {cliente})
        .toInt();
}

void MarcoDespacho::RótuloCódigo() {
    auto* l = new QLabel(QStringLiteral("CODIGO DE DESPACHO"), this);
    l->setFont(lustrin::Fuente(QStringLiteral("Arial"), 8, true));
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The position is measured from the right edge, so the caption keeps its distance from it at
    // either width: it starts at 5500 twips in a 12540 layout and at 6040 in a 13080 one.
    UbicarTwips(l, Descripción().ancho - 4340 - 2700, 820, 2600, 240);
}

// --- The default layout ---

SubDespacho::SubDespacho(QWidget* padre) : SubDespacho(DescripciónDefecto(), 7, padre) {}

// primeraCalculada must match the index of the first "%" column in the descriptor, or Importes
// would write its amounts over other cells. The caption is placed in the body because it reads the
// descriptor's width from the base, which has to be built first.
SubDespacho::SubDespacho(DescripciónEditor d, int primeraCalculada, QWidget* padre)
    : MarcoDespacho(std::move(d), padre), primeraCalculada_(primeraCalculada) {
    RótuloCódigo();
}

QString SubDespacho::Modificar(const QString& id, const QString& nuevo, unsigned char bloquear) {
    return editores::Modificar<SubDespacho>(id, Nuevo(nuevo), bloquear);
}

// Take a price of 1190, 10 carried, 1 returned, 1 damaged, VAT 0.19, discount 0.10 and both
// switches on. The net quantity is 8, the total 1190 * 8 / 1.19 = 8000, the discount 800, the
// amount before VAT 7200 and the VAT 1368.
ImportesLínea SubDespacho::Importes(int f) const {
    const Decimal neto = Dato(f, QStringLiteral("Cantidad")) - Dato(f, QStringLiteral("Devolución")) -
                         Dato(f, QStringLiteral("DevoluciónAverias"));
    const Decimal tasa = Dato(f, QStringLiteral("IvaPorcentaje"));
    const bool aplicarIva = Marcada(kAplicarIva);
    // A price that includes VAT is brought to its base when both switches are on.
    const Decimal base = aplicarIva && Marcada(kIvaIncluido) ? Decimal(1) + tasa : Decimal(1);
    const Decimal total = Dato(f, QStringLiteral("PrecioUnidad")) * neto / base;
    const Decimal rata = Dato(f, QStringLiteral("Descuento"));
    const Decimal descuento = rata * total;
    const Decimal antesIva = total * (Decimal(1) - rata);
    const Decimal iva = aplicarIva ? tasa * antesIva : Decimal();
    const int c = primeraCalculada_;
    // The first list fills the computed cells; the second gives the line's amounts in the order of
    // Total. Sub-total, withholding and final total stay zero here because AjustarTotales works
    // them out from the others.
    return {{{c, total}, {c + 1, iva}, {c + 2, descuento}, {c + 3, antesIva}},
            {total, descuento, Decimal(), iva, Decimal(), Decimal()}};
}

// The sub-total must be set before the final total, which reads it. Gross 8000, discount 800 and
// VAT 1368 give 7200 and then 8568. Withholding is tested against the gross amount, before
// discounts, and a gross equal to the base gives none.
void SubDespacho::AjustarTotales(std::vector<Decimal>& t) const {
    t[SubTotal] = t[Bruto] - t[Desc];
    t[ValorTotal] = t[SubTotal] + t[Iva];
    // Shown only: neither subtracted nor saved.
    // The rate keeps its places beyond four (9.66 per thousand is 0.00966).
    t[Retención] = Marcada(kAplicarRetención) && t[Bruto] > Caja(kBaseRetención)
                       ? plataforma::DecimalFino::DesdeValor(Txt[kRetención]->Text()).Aplicar(t[Bruto], 2)
                       : Decimal();
}

void SubDespacho::PonerProducto(const QStringList& campos, const Decimal& costo) {
    const int fila = MS->RegistroActual().toInt();
    Decimal iva = DecimalDe(campos.value(3));
    // A negative rate is treated as zero, both in the price division below and in the rate saved
    // on the line.
    if (iva < Decimal()) iva = Decimal();
    const int empaque = int(CampoLínea(fila, QStringLiteral("IdEmpaque")).Entero());
    // The price comes from PrecioVentaProducto and not from the look-up's PrecioVenta field. It
    // depends on the customer's price list, the line's package and the company in the header at
    // the moment the product is chosen.
    const Decimal precio = DecimalDe(comun::PrecioVentaProducto(Valor(campos.value(0).toLongLong()), ListaPrecioCliente(kCliente),
                                                                empaque, int(Txt[kEmpresa]->Text().Entero())));
    MS->Save_Fields(QStringLiteral("PrecioUnidad"), Valor(SinIvaIncluido(precio, iva)));
    MS->Save_Fields(QStringLiteral("IvaPorcentaje"), Valor(iva));
    MS->Save_Fields(QStringLiteral("PorcentajeComisión"), Valor(DecimalDe(campos.value(5))));
    MS->Save_Fields(QStringLiteral("PrecioCompra"), Valor(costo));
}

// Cases are chosen by field name instead of column index, so the layout by code can pass its own,
// differently placed columns here.
void SubDespacho::CambioColumna(int fila, int columna, const QString& datos) {
    const QString campo = CampoColumna(columna);
    if (campo == QLatin1String("IdProducto")) {
        if (SinProducto(datos)) return;
        const QStringList campos = datos.split(u'|');
        // Field 6 is PrecioCosto in this layout's product look-up.
        PonerProducto(campos, DecimalDe(campos.value(6)));
    } else if (campo == QLatin1String("PrecioUnidad")) {
        // The typed price is reduced with the VAT rate the line holds at this moment; an edit of
        // the rate itself has no case here and leaves the price as it is.
        MS->Save_Fields(campo, Valor(SinIvaIncluido(Dato(fila, campo), Dato(fila, QStringLiteral("IvaPorcentaje")))));
    } else if (campo == QLatin1String("Cantidad") || campo == QStringLiteral("Devolución") ||
               campo == QStringLiteral("DevoluciónAverias")) {
        // The returns are compared only once the text is known to be a number, so a rejected entry
        // shows one message and is not checked further.
        if (CantidadEsNúmero(fila, campo, datos)) DevolucionesDentro(fila, campo);
    }
}

void SubDespacho::CambioEncabezado(int índice, const Valor& valor) {
    const QStringList campos = valor.TextoInvariante().split(u'|');
    if (índice == kCliente || índice == kNit) ClienteElegido(campos);
    // The look-up supplies id, name, percentage and base, so a value with fewer fields leaves the
    // three withholding boxes alone.
    if (índice == kTipoRetención && campos.size() >= 4) {
        Txt[kAplicarRetención]->LlenarDatos(Valor(1), 0, 1);
        Txt[kRetención]->LlenarDatos(plataforma::DecimalFino::DesdeValor(Valor(campos[2].trimmed())).ComoValor(), 0, 1);
        Txt[kBaseRetención]->LlenarDatos(Valor(DecimalDe(campos[3])), 0, 1);
    }
    // Runs after any header change, since the VAT and withholding boxes feed the amounts of the
    // lines and the totals.
    Recalcular();
}

// The due date by the customer's credit days, the withholding and the seller.
// A customer row that cannot be read changes nothing more.
void SubDespacho::ClienteElegido(const QStringList& c) {
    // The indexes below follow kCamposCliente: 4 credit days, 5 whether withholding applies, 6 its
    // id and 7 the seller. Requiring nine fields makes the direct accesses valid.
    if (c.size() < 9 || c[0].trimmed() == QLatin1String("-1")) return;
    const QDate fecha = Txt[kFecha]->Text().Fecha();
    // An invoice dated 10 March with 30 days of credit falls due on 9 April. Without a valid
    // invoice date the due date stays as it was.
    if (fecha.isValid()) Txt[kVence]->LlenarDatos(Valor(fecha.addDays(c[4].toInt())), 0, 1);
    Txt[kAplicarRetención]->LlenarDatos(Valor(c[5].toInt()), 0, 1);
    Txt[kVendedor]->LlenarDatos(Valor(c[7].toLongLong()), 0, 1);
    if (c[5].toInt() == 1) {
        Txt[kTipoRetención]->LlenarDatos(Valor(c[6].toLongLong()), 0, 1);
        // The customer's row carries just the id of the withholding, so its rate and base are read
        // here; a missing base becomes zero.
        const QStringList r = comun::BuscarCampos(QStringLiteral("Porcentaje, Base"), QStringLiteral("RetencionesConsulta"),
                                                  QStringLiteral("IdRetención = ?"), {c[6].toLongLong()})
                                  .split(u'|');
        Txt[kRetención]->LlenarDatos(plataforma::DecimalFino::DesdeValor(Valor(r.value(0).trimmed())).ComoValor(), 0, 1);
        Txt[kBaseRetención]->LlenarDatos(Valor(DecimalDe(r.value(1))), 0, 1);
    } else {
        // Clears what a previous customer may have left, so that an old rate or base does not stay
        // in the header.
        for (int k : {kTipoRetención, kRetención, kBaseRetención}) Txt[std::size_t(k)]->LlenarDatos(Valor(0), 0, 1);
    }
}

// --- By product code ---

SubDespacho_Código::SubDespacho_Código(QWidget* padre) : SubDespacho(DescripciónCódigo(), 10, padre) {}

QString SubDespacho_Código::Modificar(const QString& id, const QString& nuevo, unsigned char bloquear) {
    return editores::Modificar<SubDespacho_Código>(id, Nuevo(nuevo), bloquear);
}

void SubDespacho_Código::CambioColumna(int fila, int columna, const QString& datos) {
    const QString campo = CampoColumna(columna);
    if (campo == QLatin1String("IdProducto")) {
        if (SinProducto(datos)) return;
        const QStringList campos = datos.split(u'|');
        // Field 6 holds the name or code in this layout, where the default one has the cost, so
        // the purchase price is saved as zero.
        PonerProducto(campos, Decimal());
        // The other column of the pair shows the name or the code.
        MS->GrabarCelda(fila, columna == 0 ? 1 : 0, campos.value(6));
    } else if (campo == QLatin1String("Cargue") || campo == QLatin1String("Despacho") || campo == QLatin1String("Cantidad")) {
        if (!CantidadEsNúmero(fila, campo, datos)) return;
        // Cantidad is derived, so a figure typed into it is replaced by the sum: with Cargue 6 and
        // Despacho 4 it becomes 10. It has to be saved before DevolucionesDentro, which compares
        // the returns with it.
        MS->Save_Fields(QStringLiteral("Cantidad"), Valor(Dato(fila, QStringLiteral("Cargue")) + Dato(fila, QStringLiteral("Despacho"))));
        DevolucionesDentro(fila, campo);
    } else {
        // Prices and returns follow the default layout's rules.
        SubDespacho::CambioColumna(fila, columna, datos);
    }
}

}  // namespace baseria::despachos
