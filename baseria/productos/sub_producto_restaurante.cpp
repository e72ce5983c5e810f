/*
 * Builds the restaurant product editor on four pages: basic data, description, pictures and a
 * technical sheet. The technical sheet holds two grids, the component lines managed by the base
 * and a second one with the ways of preparation. Both share the same add and delete buttons, so
 * the form follows the keyboard focus and keeps the last place in foco_, which decides which grid
 * a button acts on. Entering a cost also works out a new sale price before the base handles the
 * change.
 */
#include "baseria/productos/sub_producto_restaurante.h"

#include "baseria/abridores/registro_abridores.h"
#include "comun/variables.h"
#include "lustrin/fuentes.h"
#include "telarin/grid/grid_editable.h"
#include "telarin/imagenes_bd/imagenes_arreglo.h"
#include "telarin/textbox/textbox.h"

#include <QApplication>
#include <QLabel>

namespace baseria::productos {

using editores::CajaDocumento;
using editores::DescripciónEditor;
using plataforma::Decimal;
using plataforma::Valor;

namespace {

// Creates a bold heading as a child of padre, which owns and deletes it under Qt's parent rule.
QLabel* TítuloRestaurante(QWidget* padre, const QString& texto, double x, double y, double ancho) {
    auto* l = new QLabel(texto, padre);
    l->setFont(lustrin::Fuente(QStringLiteral("Arial"), 9, true));
    UbicarTwips(l, x, y, ancho, 260);
    return l;
}

// Rows of page 0, in twips from the page's top.
constexpr double F0Restaurante = 120, F1Restaurante = 720, F2Restaurante = 1320, F3Restaurante = 1920, F4Restaurante = 2520, F5Restaurante = 3120, F6Restaurante = 3780;

DescripciónEditor DescripciónRestaurante() {
    DescripciónEditor d;
    d.variación = {"SubProductoRestaurante", "Productos", "ProductoDetalle", "IdProducto", -1, -1, 0, false, false, 0, ""};
    d.variación.claveLíneas = QStringLiteral("IdProductoDetalle");
    d.variación.númeroLíneas = QStringLiteral("Id");
    d.variación.usuarioLíneas = false;
    // Limits the lines grid to the ProductoDetalle rows with Tipo 0; rows of the same product with
    // another Tipo stay out of it.
    d.variación.condiciónLíneas = QStringLiteral("Tipo = 0");
    d.título = QStringLiteral("PROPIEDADES DEL PRODUCTO - Restaurantes");
    d.botones = QStringLiteral("0|0|0|0;Cancelar cambios|Grabar cambios y salir|Agregar fila|Borrar fila;||||");
    d.iconos = {IconoBarra::Salir, IconoBarra::Grabar, IconoBarra::Agregar, IconoBarra::Borrar};
    d.ancho = 12200;
    d.alto = 7400;
    d.pasos = {QStringLiteral("Información básica"), QStringLiteral("Descripción"), QStringLiteral("Imagen del productos"),
               QStringLiteral("Ficha técnica")};
    const double fuera = -6000;
    // The position in this list is the index that the class constants use, as in d.cajas[kLibre]
    // and Txt[kCosto], so boxes must not be reordered without changing the constants. The number
    // after the label is the page, from 0 to 3, matching pasos and Fondo; IdProducto has page -1
    // and lies off the visible area.
    d.cajas = {
        CajaProducto("NombreProducto", "Nombre del producto", 0, 120, F0Restaurante, 5400),
        CajaProducto("ListaCompras", "Listar en gastos", 0, 4440, F5Restaurante, 2000, 0, 1),
        CajaProducto("IdClasificación", "Clasificación", 0, 120, F1Restaurante, 2200, 0, 2, "ProductosClasificación", "IdClasificación,Clasificación"),
        CajaProducto("IdCategoría", "Categoría", 0, 2440, F1Restaurante, 2200, 0, 2, "ProductosCategorías", "Idcategoría,Categoría"),
        CajaProducto("IdSubCategoría", "Sub categoría", 0, 4760, F1Restaurante, 2200, 0, 2, "ProductosSubCategoría", "IdSubCategoría,SubCategoría"),
        CajaProducto("SubCuentaPUC", "Cuenta Auxiliar", 0, 7080, F1Restaurante, 2200, 0, 2, "ProductosCuentasAuxiliares", "Id,CuentaAux"),
        CajaProducto("TipoEmpaque", "Presentación del empaque", 0, 2440, F2Restaurante, 2200),
        CajaProducto("ValorConversión", "U x Empaque", 0, 4760, F2Restaurante, 1200, 2),
        CajaProducto("UnidadMedida", "Unidad de Empaque", 0, 6080, F2Restaurante, 1600),
        CajaProducto("PrecioCosto", "Precio costo", 0, 120, F3Restaurante, 1600, 7),
        CajaProducto("IvaPorcentaje", "IVA", 0, 1840, F3Restaurante, 1100, 12),
        CajaProducto("PorcentajeGanancia", "Ganancia %", 0, 4180, F3Restaurante, 1200, 12),
        CajaProducto("PorcentajeComisión", "Comisión venta", 0, 5500, F3Restaurante, 1400, 12),
        CajaProducto("Mínimo", "Saldo Mínimo", 0, 5560, F6Restaurante, 1500, 2),
        CajaProducto("LlevarSaldo", "Controlar saldos", 0, 7800, F2Restaurante, 1800, 0, 1),
        CajaProducto("PrecioVenta", "Precio venta", 0, 7020, F3Restaurante, 2260, 7),
        CajaProducto("PrecioVentaEmpaque", "P. V.  x empaque", 0, 120, F4Restaurante, 1600, 7),
        CajaProducto("CantidadMedio", "Cantidad x medio", 0, 1840, F4Restaurante, 1500, 2),
        CajaProducto("PrecioVentaMedioEmpaque", "P. V. x medio", 0, 3460, F4Restaurante, 1600, 7),
        CajaProducto("Máximo", "Saldo Máximo", 0, 7180, F6Restaurante, 1500, 2),
        CajaProducto("Ubicación", "Almacen - Bodega", 0, 120, F6Restaurante, 2600),
        CajaProducto("Posición", "Estante - Lugar", 0, 2840, F6Restaurante, 2600),
        CajaProducto("CódigoProducto", "Código del producto", 0, 5640, F0Restaurante, 1800),
        CajaProducto("Descripción", "Descripción del producto", 1, 120, 120, 9300),
        CajaProducto("ListaVentas", "Listar en ventas", 0, 120, F5Restaurante, 2000, 0, 1),
        CajaProducto("ListaInsumos", "Listar en insumos", 0, 2280, F5Restaurante, 2000, 0, 1),
        CajaProducto("Activo", "Desactivar", 0, 7660, F0Restaurante, 1620, 0, 1),
        // The column the order station reads to ask for the preparation.
        CajaProducto("SwPreparacion", "Preguntar modo de preparación", 3, 6000, 120, 3400, 0, 1),
        CajaProducto("SWFormulaSalida", "Descontar los componentes del inventario", 3, 1800, 120, 4000, 0, 1),
        CajaProducto("PUC", "Cuenta de balance", 0, 120, F2Restaurante, 2200),
        CajaProducto("ICO", "I.C.O.", 0, 3060, F3Restaurante, 1000, 12),
        CajaProducto("IdProducto", "", -1, fuera, fuera, 600),
        CajaProducto("PesoProducto", "Peso del Producto", 3, 120, 120, 1560, 4),
    };
    d.cajas[SubProductoRestaurante::kLibre].bloqueada = true;
    // The component grid shares page 3 with the preparation grid. It runs from 1080 to 3480 twips,
    // which leaves room for the heading at 3600 and the second grid at 3880; making it taller
    // means moving both.
    d.páginaGrid = 3;
    d.gridX = 120, d.gridY = 1080, d.gridAncho = 9300, d.gridAlto = 2400;
    // The component column picks from products with ListaInsumos=1, so a product has to be listed
    // among supplies, a box on page 0 of this same form, before it can be chosen in a recipe.
    d.columnas = QStringLiteral(
        "IdProducto|Descripción|3880|0|0|2|Productos|IdProducto,NombreProducto||0|0|0||ListaInsumos=1|1;"
        "Porcentaje|%|700|1|12|0||||0|0|0||;"
        "Cantidad|Cant|700|1|2|0||||0|0|0||;"
        "PorcentajePrecio|Costo %|1200|1|2|0||||0|0|0||;");
    return d;
}

RolesProducto RolesRestaurante() {
    RolesProducto r;
    r.nombre = SubProductoRestaurante::kNombre;
    r.código = SubProductoRestaurante::kCódigo;
    r.clasificación = SubProductoRestaurante::kClasificación;
    r.categoría = SubProductoRestaurante::kCategoría;
    r.subCategoría = SubProductoRestaurante::kSubCategoría;
    r.auxiliar = SubProductoRestaurante::kAuxiliar;
    r.cuenta = SubProductoRestaurante::kCuenta;
    return r;
}

// Tells whether w is padre or lies inside it. The equality test is needed because isAncestorOf is
// false for the widget itself, and a null on either side gives false.
bool DentroRestaurante(QWidget* w, QWidget* padre) { return w && padre && (w == padre || padre->isAncestorOf(w)); }

// Registration happens during static initialisation. Absent arguments read as empty strings and
// become 0, so both flags are optional.
const bool registradoRestaurante = [] {
    RegistrarAbridor(QStringLiteral("SubProductoRestaurante"), [](const QStringList& a) {
        return SubProductoRestaurante::Modificar(a.value(0), static_cast<unsigned char>(a.value(1).toInt()),
                                                 static_cast<unsigned char>(a.value(2).toInt()));
    });
    return true;
}();

}  // namespace

SubProductoRestaurante::SubProductoRestaurante(QWidget* padre)
    : EditorProducto(DescripciónRestaurante(), RolesRestaurante(), padre) {
    cajasNoNegativas = {kUxEmpaque, kCosto, kIva, kIco, kGanancia, kComisión, kPrecioVenta, kPrecioEmpaque,
                        kCantidadMedio, kPrecioMedio, kMínimo, kMáximo, kPeso};
    recetaSóloInsumos = true;
    // The description fills its page.
    Txt[kDescripción]->setMultiLine(true);
    // Leaves 120 twips free at each side and at the bottom, with the top at 360: the width loses
    // 240 and the height 480. If the page has no width yet, 9300 is used instead.
    UbicarTwips(Txt[kDescripción], 120, 360, Fondo[1]->width() > 0 ? TwX(Fondo[1]->width()) - 240 : 9300,
                TwY(Fondo[1]->height()) - 480);
    Txt[kNombre]->setToolTip(QStringLiteral("Nombre del producto"));
    Txt[kPrecioVenta]->setToolTip(QStringLiteral("Precio de venta del producto"));
    Txt[kPrecioEmpaque]->setToolTip(
        QStringLiteral("precio de venta del producto en su empaque original o ventas al por mayor"));
    Txt[kCantidadMedio]->setToolTip(QStringLiteral("Cantidad de unidades para medio empaque"));
    Txt[kPrecioMedio]->setToolTip(QStringLiteral("Precio de venta por medio empaque"));

    PáginaImágenes(Fondo[2], QStringLiteral("Imagenes del producto"));

    TítuloRestaurante(Fondo[3], QStringLiteral("Lista de componentes"), 120, 800, 6000);
    TítuloRestaurante(Fondo[3], QStringLiteral("Modo de preparación"), 120, 3600, 6000);
    // Being a child of Fondo[3], this grid belongs to the technical sheet page and is destroyed
    // with it.
    MsPreparación = new telarin::GridEditable(Fondo[3]);
    UbicarTwips(MsPreparación, 120, 3880, 9300, 2200);
    MsPreparación->GuardarPropiedades(QStringLiteral("Descripción|Descripción|5900|0|0|0||||0|0|0||;"
                                                     "IdProducto|IdProducto|1200|1|2|0||||0|1|0||;"));
    // The address of the entry returned by AgregarGrid is kept for NuevaFila and BorrarFila, so
    // that entry must stay in place for as long as the form is used.
    preparación_ = &AgregarGrid({MsPreparación, QStringLiteral("PuntoVentaPreparaciónAlimentos")});

    // The signal covers the whole application, so Enfocado has to discard widgets of other
    // windows. Passing this as context ends the connection when the form is destroyed.
    QObject::connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* ahora) { Enfocado(ahora); });
}

QString SubProductoRestaurante::Modificar(const QString& id, unsigned char nuevo, unsigned char parámetro) {
    return ModificarProducto<SubProductoRestaurante>(id, nuevo, parámetro);
}

// Records where the focus last was: 1 for the component grid, 2 for the preparation grid, -1 for
// the pictures and 0 for a text box. A widget of the form that is none of these, such as a button,
// leaves the value alone; without that, pressing a toolbar button that takes the focus would lose
// the grid it is meant for.
void SubProductoRestaurante::Enfocado(QWidget* w) {
    if (!w || !isAncestorOf(w)) return;
    // The grids are tested before the boxes, so a widget inside a grid is credited to that grid.
    if (DentroRestaurante(w, MS))
        foco_ = 1;
    else if (DentroRestaurante(w, MsPreparación))
        foco_ = 2;
    else if (DentroRestaurante(w, Img))
        foco_ = -1;
    else
        for (telarin::TextBox* t : Txt)
            if (DentroRestaurante(w, t)) foco_ = 0;
}

// Returns false to let the base work on the component lines and true when the button has been
// handled here. Any value of foco_ other than 1 leads to the preparation grid, including the 0
// left by a page change, so the component grid must have received the focus since then to be the
// target.
bool SubProductoRestaurante::OperaciónLínea(int índice) {
    if (foco_ == 1) return false;  // the recipe: the frame's lines grid
    // Index 2 is the add button, the third in botones counting from 0; the other row button, 3,
    // deletes.
    if (índice == 2)
        NuevaFila(*preparación_);
    else
        BorrarFila(*preparación_);
    return true;
}

// Forgets the grid used on the page being left, so a later button press does not act on it just
// because it had the focus once.
void SubProductoRestaurante::CambioPágina(int índice) {
    (void)índice;
    foco_ = 0;
}

// Only a change of the cost recalculates the price; editing the margin or the tax afterwards does
// not do so in this method. The base then receives the change for every box, the cost included.
void SubProductoRestaurante::CambioEncabezado(int índice, const Valor& valor) {
    if (índice == kCosto) {
        // The sale price from the new cost and the margin; a margin of 0 or less leaves it.
        const Decimal margen = Txt[kGanancia]->Text().Decimal();
        const Decimal costo = valor.Decimal();
        // A cost of 0 passes this test and sets the price to 0, while a negative cost leaves the
        // price as it was.
        if (margen > Decimal() && costo >= Decimal()) {
            // Margin and tax are fractions, not whole percentages: a cost of 10000 with a margin
            // of 0.30 gives 13000. With a tax of 0.19 applied as well, the price becomes 15470.
            Decimal precio = costo * (Decimal(1) + margen);
            const comun::VariablesSesión& s = comun::VariablesBaseria();
            // The tax is added only if both settings agree: SWIvaIncluido is neither empty nor
            // "0", and FacturarIVA is exactly "1" once trimmed.
            const QString incluido = s.SWIvaIncluido.trimmed();
            if (!incluido.isEmpty() && incluido != QLatin1String("0") && s.FacturarIVA.trimmed() == QLatin1String("1"))
                precio = precio * (Decimal(1) + Txt[kIva]->Text().Decimal());
            // Rounding comes last, after margin and tax, so the fractions of the first product are
            // not lost before the second.
            Txt[kPrecioVenta]->LlenarDatos(Valor(precio.Redondear(0)), 0, 1);
        }
    }
    EditorProducto::CambioEncabezado(índice, valor);
}

}  // namespace baseria::productos
