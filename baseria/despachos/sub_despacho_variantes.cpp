// The basic dispatch (a customer order) and the mobile-sales dispatch by route.
#include "baseria/despachos/despachos_comun.h"
#include "baseria/despachos/sub_despacho.h"
#include "comun/funciones_standar.h"
#include "comun/variables.h"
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

// Unreadable text counts as zero, which suits values taken from a chosen row or a lookup. Where a
// bad entry must be told apart from a typed zero, as with the mobile price, Decimal::Leer is
// called directly instead.
Decimal DecimalTexto(const QString& texto) {
    return Decimal::Leer(comun::ConvertirPunto(texto.trimmed())).value_or(Decimal());
}

// Only "1", with or without surrounding blanks, marks a new document; any other text, including an
// empty one, opens it as existing.
unsigned char NuevoFlag(const QString& nuevo) { return nuevo.trimmed() == QLatin1String("1") ? 1 : 0; }

// --- Basic ---

enum CajaBásica { bEmpresa, bFecha, bVence, bCliente, bNit, bDirección, bTeléfono, bVendedor, bDespachado, bCódigo, bNumeración };

DescripciónEditor DescripciónBásica() {
    DescripciónEditor d;
    d.variación = Variación("SubDespachoBásico", bCódigo);
    d.título = kTítulo;  // a dispatch, as the other dispatch editors name it
    Botones(d, 4,
            {QStringLiteral("Salir sin grabar"), QStringLiteral("Grabar y salir"), QStringLiteral("Agregar detalle de la factura"),
             QStringLiteral("Borrar detalle de la factura")});
    d.ancho = 12510;
    d.alto = 8985;
    // The order must match CajaBásica, whose values index Txt. The last three hidden boxes,
    // discount, withholding base and withholding, come after bNumeración and have no name in the
    // enumeration, so any new named box belongs before them.
    d.cajas = {
        Caja("IdEmpresa", "", 240, 560, 5000, 0, 2, "EmpresasContables", "IdEmpresa,Nombre"),
        Caja("FechaFactura", "Fecha", 1200, 1240, 2100, 26),
        Caja("FechaVencimiento", "Vence", 5040, 1240, 2100, 26),
        Caja("IdCliente", "Cliente", 1200, 1820, 8000, 0, 2, "ClientesConsulta", kCamposCliente),
        Caja("IdCliente", "NIT O C.C.", 9480, 1820, 2790, 0, 2, "ClientesConsulta", kCamposNit),
        Caja("DirecciónCliente", "Dirección", 1200, 2400, 8000),
        Caja("TeléfonoCliente", "Teléfono", 9480, 2400, 2790),
        Empleado("IdVendedor", "Vendedor", 1200, 2980, 5400),
        Empleado("IdDespachado", "Despachado", 6720, 2980, 5550),
        Oculta("CódigoDespacho"),
        Oculta("Numeración"),
        Oculta("Descuento", 7),
        Oculta("BaseRetención", 7),
        Oculta("Retención", 12),
    };
    d.cajas[bEmpresa].bloqueada = true;  // read-only whether locked or not
    d.txtNumeración = bNumeración;
    d.cajasParte = {bCliente, bNit};
    d.parte = editores::InformaciónCliente(bDirección, bTeléfono);
    // Column 3 has no field and is filled by Importes. In the product list the cost is piece 6,
    // the position CambioColumna reads; the pieces are not arranged as in the other layouts, so
    // indexes cannot be copied between editors.
    d.columnas = Columnas({{"IdProducto", "Descripción", 8300, 0, 0, "Productos",
                            "IdProducto,NombreProducto,PrecioVenta,IvaPorcentaje,Duración,PorcentajeComisión,PrecioCosto",
                            "Nota", "ListaVentas=1", 0, 2},
                           {"PrecioUnidad", "Precio Unidad", 1400, 1, 7, "", "", "", "", 0, 2},
                           {"Cantidad", "Cant", 800, 1, 2, "", "", "", "", 0, 2},
                           {"%", "Total", 1400, 1, 7, "", "", "", "", 1, 2}});
    d.totales = {QStringLiteral("Total")};
    d.formatoTotales = 7;
    return d;
}

// --- Mobile ---

enum CajaMóvil { mCódigo = 0, mFecha = 1, mNumeración = 17, mEmpresa = 18 };

DescripciónEditor DescripciónMóvil() {
    DescripciónEditor d;
    d.variación = Variación("SubDespachoMóvil", mCódigo);
    Botones(d, 6,
            {QStringLiteral("Salir sin grabar"), QStringLiteral("Grabar y salir"), QStringLiteral("Agregar detalle de la factura"),
             QStringLiteral("Borrar detalle de la factura"), QStringLiteral("Agregar observación del producto"),
             QStringLiteral("Configurar en centro de costos")});
    d.título = kTítulo;
    d.ancho = 13710;
    d.alto = 9015;
    // The customer, withholding and VAT boxes of the default layout are kept
    // out of sight: loaded and saved, never used in a computation.
    d.cajas = {
        Oculta("CódigoDespacho"),
        Caja("FechaFactura", "Fecha factura", 240, 1240, 2200, 26),
        Oculta("FechaVencimiento", 26),
        Caja("IdCliente", "", kFuera, kFuera, 1200, 0, 2, "ClientesConsulta", kCamposCliente),
        Caja("IdCliente", "", kFuera, kFuera, 1200, 0, 2, "ClientesConsulta", kCamposNit),
        Oculta("DirecciónCliente"),
        Oculta("TeléfonoCliente"),
        Empleado("IdVendedor", "Vendedor", 240, 1820, 4400),
        Caja("AplicarIva", "", kFuera, kFuera, 1200, 0, 1),
        Caja("AplicarRetención", "", kFuera, kFuera, 1200, 0, 1),
        Caja("TipoRetención", "", kFuera, kFuera, 1200, 0, 2, "RetencionesConsulta", "IdRetención,Retención,Porcentaje,Base"),
        Oculta("Descuento", 7),
        Oculta("IvaRetención", 7),
        Empleado("IdDespachado", "Despachado", 6080, 1240, 3600),
        Empleado("IdElaborado", "Empleado que elaboro el documento", 4760, 1820, 4920),
        Oculta("Retención", 12),
        Oculta("BaseRetención", 7),
        Oculta("Numeración"),
        Caja("IdEmpresa", "", 240, 560, 5000, 0, 2, "EmpresasContables", "IdEmpresa,Nombre"),
        Caja("SwDescEnProducto", "", kFuera, kFuera, 1200, 0, 1),
        Caja("IdRuta", "Ruta", 2560, 1240, 3400, 0, 2, "Ventas_Rutas", "Id,Nombre"),
        Oculta("IdCierre"),
    };
    // The mobile enumeration names only four boxes and gives their positions as fixed numbers, 17
    // for the numbering and 18 for the company. Inserting a box ahead of them requires correcting
    // those numbers by hand.
    d.txtNumeración = mNumeración;
    d.txtEmpresa = mEmpresa;
    // The first two columns edit the same IdProducto, one by code and the other by name. Their
    // lists swap pieces 1 and 6, so piece 6 of the chosen row is always the text for the other
    // column. Columns 2 and 6 are computed and addressed by index.
    d.columnas = Columnas({{"IdProducto", "Código", 1400, 2, 0, "Productos",
                            "IdProducto,CódigoProducto,PrecioVenta,IvaPorcentaje,Duración,PorcentajeComisión,NombreProducto",
                            "", "", 0, 2},
                           {"IdProducto", "Descripción", 7000, 0, 0, "Productos",
                            "IdProducto,NombreProducto,PrecioVenta,IvaPorcentaje,Duración,PorcentajeComisión,CódigoProducto",
                            "Nota"},
                           {"%", "PrecioUnidad", 1200, 1, 6},
                           {"Cargue", "Cargue", 650, 1, 2},
                           {"Despacho", "Desp", 650, 1, 2},
                           {"Cantidad", "Cant", 650, 1, 2},
                           {"%", "Total", 1300, 1, 7, "", "", "", "", 1}});
    d.totales = {QStringLiteral("Valor")};
    d.formatoTotales = 7;
    return d;
}

// Two decimals, halves to the even digit.
Decimal RedondeoPar(Decimal d) {
    // Works on whole units, of which the last two digits are dropped. 12350 leaves 50 over an odd
    // 123 and goes up to 12400, while 12450 stays at 12400. Division truncates towards zero, so a
    // negative value leaves a negative remainder and needs the mirrored branch: -12350 becomes
    // -12400.
    const std::int64_t u = d.Unidades(), q = u / 100, r = u % 100;
    std::int64_t n = q;
    if (r > 50 || (r == 50 && q % 2 != 0)) n = q + 1;
    else if (r < -50 || (r == -50 && q % 2 != 0)) n = q - 1;
    return Decimal::DesdeUnidades(n * 100);
}

}  // namespace

SubDespacho_Basico::SubDespacho_Basico(QWidget* padre) : MarcoDespacho(DescripciónBásica(), padre) { RótuloCódigo(); }

QString SubDespacho_Basico::Modificar(const QString& id, const QString& nuevo, unsigned char bloquear) {
    return editores::Modificar<SubDespacho_Basico>(id, NuevoFlag(nuevo), bloquear);
}

ImportesLínea SubDespacho_Basico::Importes(int f) const {
    // Neither VAT nor discount takes part: 3 units at 1500 give 4500, shown in column 3 and added
    // to the only total.
    const Decimal total = Dato(f, QStringLiteral("Cantidad")) * Dato(f, QStringLiteral("PrecioUnidad"));
    return {{{3, total}}, {total}};
}

void SubDespacho_Basico::CambioColumna(int fila, int columna, const QString& datos) {
    const QString campo = CampoColumna(columna);
    if (campo == QLatin1String("IdProducto")) {
        if (SinProducto(datos)) return;
        const QStringList campos = datos.split(u'|');
        // Price list 0 and company 0: this layout prices with the general list.
        const int empaque = int(CampoLínea(fila, QStringLiteral("IdEmpaque")).Entero());
        MS->Save_Fields(QStringLiteral("PrecioUnidad"),
                        Valor(DecimalTexto(comun::PrecioVentaProducto(Valor(campos.value(0).toLongLong()), 0, empaque, 0))));
        // The product's cost is kept on the line as its purchase price, taken from the row just
        // chosen, so it changes together with the product.
        MS->Save_Fields(QStringLiteral("PrecioCompra"), Valor(DecimalTexto(campos.value(6))));
    } else if (campo == QLatin1String("Cantidad")) {
        CantidadEsNúmero(fila, campo, datos);
    }
}

void SubDespacho_Basico::CambioEncabezado(int índice, const Valor& valor) {
    const QStringList c = valor.TextoInvariante().split(u'|');
    // Eight pieces are required because the seller is read from the last of them, index 7. A
    // shorter text or a first piece of -1 leaves the due date and the seller untouched.
    if ((índice == bCliente || índice == bNit) && c.size() >= 8 && c[0].trimmed() != QLatin1String("-1")) {
        const QDate fecha = Txt[bFecha]->Text().Fecha();
        // Piece 4 is a number of days: with 30, an invoice of 10 March falls due on 9 April. A
        // blank or unreadable piece counts as 0 and gives the invoice date itself. Without a valid
        // invoice date the due date is not altered.
        if (fecha.isValid()) Txt[bVence]->LlenarDatos(Valor(fecha.addDays(c[4].toInt())), 0, 1);
        Txt[bVendedor]->LlenarDatos(Valor(c[7].toLongLong()), 0, 1);
    }
    Recalcular();
}

SubDespacho_Moviles::SubDespacho_Moviles(QWidget* padre) : MarcoDespacho(DescripciónMóvil(), padre) { RótuloCódigo(); }

QString SubDespacho_Moviles::Modificar(const QString& id, const QString& nuevo, unsigned char bloquear) {
    return editores::Modificar<SubDespacho_Moviles>(id, NuevoFlag(nuevo), bloquear);
}

ImportesLínea SubDespacho_Moviles::Importes(int f) const {
    const Decimal vendido = Dato(f, QStringLiteral("Cantidad")) - Dato(f, QStringLiteral("Devolución")) -
                            Dato(f, QStringLiteral("DevoluciónAverias"));
    const Decimal conIva = (Dato(f, QStringLiteral("IvaPorcentaje")) + Decimal(1)) * Dato(f, QStringLiteral("PrecioUnidad"));
    const Decimal valor = conIva * vendido;
    return {{{2, conIva}, {6, valor}}, {valor}};
}

void SubDespacho_Moviles::CambioColumna(int fila, int columna, const QString& datos) {
    const QString campo = CampoColumna(columna);
    if (campo == QLatin1String("IdProducto")) {
        if (SinProducto(datos)) return;
        const QStringList campos = datos.split(u'|');
        Decimal iva = DecimalTexto(campos.value(3));
        // A negative rate is stored as zero. This keeps 1 + rate from falling below 1 for a
        // product chosen here, which matters because Importes multiplies by it and the typed price
        // is divided by it.
        if (iva < Decimal()) iva = Decimal();
        const int empaque = int(CampoLínea(fila, QStringLiteral("IdEmpaque")).Entero());
        // Uses list 0 but the document's own company, unlike the basic dispatch. A looked-up price
        // of 1234.565 is halfway between two cents and is stored as 1234.56, the even one.
        const Decimal precio = RedondeoPar(DecimalTexto(comun::PrecioVentaProducto(
            Valor(campos.value(0).toLongLong()), 0, empaque, int(Txt[mEmpresa]->Text().Entero()))));
        // Stored as the database gives it, whatever the VAT-included setting says.
        MS->Save_Fields(QStringLiteral("PrecioUnidad"), Valor(precio));
        MS->Save_Fields(QStringLiteral("IvaPorcentaje"), Valor(iva));
        MS->Save_Fields(QStringLiteral("PorcentajeComisión"), Valor(DecimalTexto(campos.value(5))));
        // The product lists of this layout do not bring the cost, so the field is set to zero
        // rather than keeping the cost of a product chosen earlier on the line.
        MS->Save_Fields(QStringLiteral("PrecioCompra"), Valor(Decimal()));
        // Keeps the code and the name in agreement: a choice in column 0 writes the name in column
        // 1, and a choice in column 1 writes the code in column 0.
        MS->GrabarCelda(fila, columna == 0 ? 1 : 0, campos.value(6));
    } else if (columna == 2) {
        // The price with VAT typed: stored as its base only when prices include VAT.
        const auto tecleado = Decimal::Leer(comun::ConvertirPunto(datos.trimmed()));
        // The column is recognised by index because its field is "%", which the total also uses.
        // Typing 1190 with a VAT of 0.19 stores 1000, and Importes shows 1190 again. Unreadable
        // text stores nothing, so the previous price stays.
        if (tecleado && IvaIncluido())
            MS->Save_Fields(QStringLiteral("PrecioUnidad"),
                            Valor(*tecleado / (Dato(fila, QStringLiteral("IvaPorcentaje")) + Decimal(1))));
    } else if (campo == QLatin1String("Cargue") || campo == QLatin1String("Despacho") || campo == QLatin1String("Cantidad")) {
        if (!CantidadEsNúmero(fila, campo, datos)) return;
        // The quantity is derived from its two parts: a load of 12 and a dispatch of 5 give 17. A
        // number typed directly into Cantidad is replaced by that sum too. It is saved before
        // DevolucionesDentro is called.
        MS->Save_Fields(QStringLiteral("Cantidad"), Valor(Dato(fila, QStringLiteral("Cargue")) + Dato(fila, QStringLiteral("Despacho"))));
        DevolucionesDentro(fila, campo);
    }
}

// The company is remembered, never renumbered: going back to the first
// company puts its own numbering back.
void SubDespacho_Moviles::CambioEncabezado(int índice, const Valor& valor) {
    if (índice == mEmpresa) {
        // The value may be a whole chosen row or just the identifier; the first piece is the
        // company in both cases.
        const long long empresa = valor.TextoInvariante().section(u'|', 0, 0).trimmed().toLongLong();
        if (memoria_.isEmpty()) {
            // The last ten characters are kept, with their first two repeated as the company. From
            // "DM0100000123" the memory becomes "0100000123|01". It is filled on the first company
            // change only; moving on to a third company leaves it as it is.
            const QString r = Txt[mNumeración]->Text().Texto().right(10);
            memoria_ = r + u'|' + r.left(2);
        } else if (empresa == memoria_.section(u'|', 1, 1).toLongLong()) {
            const QString r = memoria_.section(u'|', 0, 0);
            // The prefix is put back because only the last ten characters were remembered. In the
            // example, returning to company 1 matches "01" when compared as numbers and restores
            // "DM0100000123".
            Txt[mNumeración]->LlenarDatos(Valor(QStringLiteral("DM") + r), 0, 1);
            Txt[mCódigo]->LlenarDatos(
                Valor(comun::DevolverCódigoCifras(comun::VariablesBaseria().CifrasDocumentos.toInt(), r, 1, int(empresa))), 0, 1);
            // The label is a separate copy of the code, so it is refreshed from the box once the
            // box has been filled; otherwise it would go on showing the previous code.
            LblCódigo->setText(Txt[mCódigo]->Text().Texto());
            // Emptied so that the next change of company starts over and remembers the numbering
            // in force at that moment.
            memoria_.clear();
        }
    }
    Recalcular();
}

}  // namespace baseria::despachos
