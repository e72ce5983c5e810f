/*
 * Builds the product editor from a Variante, which carries the texts, boxes and columns as data.
 * Modificar hands the class to ModificarProducto; the constructor passes the description to
 * EditorProducto, then adds the price grid, the pictures page and the sizes grid, which the
 * description does not cover. Row commands later arrive at OperaciónLínea, which picks the grid
 * from the page in front. The position of a box in d.cajas is its number in the Caja enum, and
 * RolesTallas relies on those same numbers, so the three must change together.
 */
#include "baseria/productos/sub_producto_tallas_referencias.h"

#include "baseria/abridores/registro_abridores.h"
#include "lustrin/fuentes.h"
#include "telarin/grid/grid_editable.h"
#include "telarin/textbox/textbox.h"

#include <QLabel>

namespace baseria::productos {

using editores::DescripciónEditor;
using T = SubProductoTallasReferenacias;

namespace {

// The caption is a child of padre, so Qt deletes it with the page. Position and width are twips
// within that page; the height is fixed at 260.
QLabel* RótuloTallas(QWidget* padre, const QString& texto, double x, double y, double ancho) {
    auto* l = new QLabel(texto, padre);
    l->setFont(lustrin::Fuente(QStringLiteral("Arial"), 9, true));
    UbicarTwips(l, x, y, ancho, 260);
    return l;
}

// Rows of page 0, in twips from the page's top.
constexpr double R0Tallas = 120, R1Tallas = 720, R2Tallas = 1320, R3Tallas = 1920, R4Tallas = 2520;

// Tells the base class which box plays which part. The numbers are fixed here and do not come from
// the Variante, so a derived class that brings its own description must keep these boxes at the
// same positions.
RolesProducto RolesTallas() {
    RolesProducto r;
    r.nombre = T::kNombre;
    r.código = T::kCódigo;
    r.clasificación = T::kClasificación;
    r.categoría = T::kCategoría;
    r.subCategoría = T::kSubCategoría;
    r.auxiliar = T::kAuxiliar;
    r.cuenta = T::kCuenta;
    return r;
}

// The registration runs during static initialisation; the bool exists just to give the call
// something to initialise. A missing argument reads as an empty string, which toInt turns into 0,
// so a caller passing the id alone gets nuevo and parámetro as 0.
const bool registradoTallas = [] {
    RegistrarAbridor(QStringLiteral("SubProductoTallasReferenacias"), [](const QStringList& a) {
        return T::Modificar(a.value(0), static_cast<unsigned char>(a.value(1).toInt()),
                            static_cast<unsigned char>(a.value(2).toInt()));
    });
    return true;
}();

}  // namespace

T::Variante T::VarianteTallas() {
    Variante v;
    DescripciónEditor& d = v.descripción;
    d.variación = {"SubProductoTallasReferenacias", "Productos", "ProductoDetalle", "IdProducto", -1, -1, 0, false, false, 0,
                   ""};
    d.variación.claveLíneas = QStringLiteral("IdProductoDetalle");
    d.variación.númeroLíneas = QStringLiteral("Id");
    d.variación.usuarioLíneas = false;
    d.variación.condiciónLíneas = QStringLiteral("Tipo = 0");
    d.título = QStringLiteral("PROPIEDADES DEL PRODUCTO");
    // The button texts and d.iconos run in parallel. Position 2 adds a row and position 3 deletes
    // one, and OperaciónLínea depends on those indices, so a button inserted before them would
    // shift both.
    d.botones = QStringLiteral("0|0|0|0;Cancelar cambios|Grabar cambios y salir|Agregar fila|Borrar fila;||||");
    d.iconos = {IconoBarra::Salir, IconoBarra::Grabar, IconoBarra::Agregar, IconoBarra::Borrar};
    d.ancho = 12200;
    d.alto = 8600;
    d.pasos = {QStringLiteral("Información básica"), QStringLiteral("Descripción"), QStringLiteral("Imagen del productos"),
               QStringLiteral("Ficha técnica"), QStringLiteral("Tallas y precios")};
    // A new box belongs at the end, with the next enum value: one inserted after CódigoProducto
    // would take number 2 from kClasificación and push every later box along by one. The third
    // argument is the page, so this order need not follow the pages; number 24 is on page 1,
    // between boxes of pages 3 and 0.
    d.cajas = {
        CajaProducto("NombreProducto", "Nombre del producto", 0, 120, R0Tallas, 4600),
        CajaProducto("CódigoProducto", "Código del producto", 0, 4840, R0Tallas, 2200),
        CajaProducto("IdClasificación", "Clasificación", 0, 120, R1Tallas, 2200, 0, 2, "ProductosClasificación",
                     "IdClasificación,Clasificación"),
        CajaProducto("IdCategoría", "Categoría", 0, 2440, R1Tallas, 2200, 0, 2, "ProductosCategorías", "Idcategoría,Categoría"),
        CajaProducto("IdSubCategoría", "Sub categoría", 0, 4760, R1Tallas, 2200, 0, 2, "ProductosSubCategoría",
                     "IdSubCategoría,SubCategoría"),
        CajaProducto("PUC", "Cuenta de balance PUC", 0, 120, R2Tallas, 2200),
        CajaProducto("NombreGenérico", "Nombre genérico", 0, 2440, R2Tallas, 4520),
        CajaProducto("SubCuentaPUC", "Cuenta Auxiliar", 0, 7080, R1Tallas, 2200, 0, 2, "ProductosCuentasAuxiliares", "Id,CuentaAux"),
        CajaProducto("PrecioCosto", "Precio costo", 0, 120, R3Tallas, 1600, 7),
        CajaProducto("IvaPorcentaje", "IVA", 0, 1840, R3Tallas, 1100, 12),
        CajaProducto("PorcentajeGanancia", "Ganancia %", 0, 4180, R3Tallas, 1200, 12),
        CajaProducto("Activo", "Desactivar", 0, 7200, R0Tallas, 2000, 0, 1),
        CajaProducto("LlevarSaldo", "Controlar saldos", 0, 7200, R2Tallas, 2000, 0, 1),
        CajaProducto("SwExigirSerial", "Exigir serial", 0, 7200, R4Tallas, 2000, 0, 1),
        CajaProducto("Mínimo", "Saldo Mínimo", 0, 5500, R3Tallas, 1500, 2),
        CajaProducto("Máximo", "Saldo Máximo", 0, 7120, R3Tallas, 1500, 2),
        CajaProducto("Ubicación", "Almacen - Bodega", 0, 120, R4Tallas, 2600),
        CajaProducto("Posición", "Estante - Lugar", 0, 2840, R4Tallas, 2600),
        CajaProducto("IdTipoVencimiento", "Tipo de rendimiento", 3, 120, 3860, 3000, 0, 2, "ConTiposVencimientos",
                     "IdTipoVencimiento,TipoVencimiento"),
        CajaProducto("Duración", "Cambiar cada", 3, 3240, 3860, 1300, 1),
        CajaProducto("Avisar", "Avisar faltando", 3, 4660, 3860, 1300, 1),
        CajaProducto("Historial", "Imprimir en el historial", 3, 120, 4560, 2600, 0, 1),
        CajaProducto("HistorialFabricas", "Historial de mantenimiento", 3, 2840, 4560, 2800, 0, 1),
        CajaProducto("SWFormulaSalida", "Descontar los componetes del inventario", 3, 120, 120, 4400, 0, 1),
        CajaProducto("Descripción", "Descripción del producto", 1, 120, 120, 9300),
        CajaProducto("ListaVentas", "Listar en ventas", 0, 5560, R4Tallas, 1600, 0, 1),
        CajaProducto("ICO", "ICO", 0, 3060, R3Tallas, 1000, 12),
    };
    d.páginaGrid = 3;
    // The components grid ends at 1080 + 2300 = 3380, just above the caption at 3540 and the
    // service boxes at 3860. A taller grid would cover them.
    d.gridX = 120, d.gridY = 1080, d.gridAncho = 9300, d.gridAlto = 2300;
    d.columnas = QStringLiteral(
        "IdProducto|Descripción|3880|0|0|2|Productos|IdProducto,NombreProducto||0|0|0|||1;"
        "Porcentaje|%|700|1|12|0||||0|0|0||;"
        "Cantidad|Cant|700|1|2|0||||0|0|0||;"
        "PorcentajePrecio|Costo %|1200|1|2|0||||0|0|0||;");
    // Semicolons part the columns and bars the fields of each. The first field is the name that
    // preciosNoNegativos repeats, so a renamed column must be renamed there too.
    v.columnasPrecios = QStringLiteral(
        "IdEmpaque|Nombre del Empaque|2720|0|0|2|ProductosEmpaques|Id,NombreEmpaque||1|0|0|||1;"
        "IdListaCliente|Lista Cliente|2200|0|0|2|ClientesListaPrecio|Id,NombreLista||1|0|0|||1;"
        "PrecioVenta|Precio Venta|1400|1|7|0||||0|0|0||;"
        "Descuento|Descuento|1000|1|12|0||||0|0|0||;"
        "ComisiónVenta|Comisión Venta|1000|1|13|0||||0|0|0||;");
    v.preciosNoNegativos = {QStringLiteral("PrecioVenta"), QStringLiteral("Descuento"), QStringLiteral("ComisiónVenta")};
    v.títuloTallas = QStringLiteral("Lista de precios del producto");
    return v;
}

T::SubProductoTallasReferenacias(QWidget* padre) : SubProductoTallasReferenacias(VarianteTallas(), padre) {}

// Only v.descripción is moved into the base; the other members of v are still whole and are read
// in the body.
T::SubProductoTallasReferenacias(Variante v, QWidget* padre)
    : EditorProducto(std::move(v.descripción), RolesTallas(), padre) {
    // These are box numbers, whereas the noNegativas lists of the grids further down hold column
    // names.
    cajasNoNegativas = {kCosto, kIva, kIco, kGanancia, kMínimo, kMáximo, kDuración, kAvisar};
    Txt[kNombre]->setToolTip(QStringLiteral("Nombre del producto"));
    Txt[kCuenta]->setToolTip(QStringLiteral("Cuenta de balance que se debe de asignar a este producto"));
    // The description fills its page.
    Txt[kDescripción]->setMultiLine(true);
    // The page size is converted to twips before the margins come off. Starting at 360 and giving
    // up 480 of the height leaves 120 free at the bottom.
    UbicarTwips(Txt[kDescripción], 120, 360, TwX(Fondo[1]->width()) - 240, TwY(Fondo[1]->height()) - 480);

    RótuloTallas(Fondo[0], QStringLiteral("Lista de empaques y precios"), 120, 3200, 6000);
    MsPrecios = new telarin::GridEditable(Fondo[0]);
    // The grid stretches with the page: at a height of 8000 twips it is 4400 tall and ends at
    // 7880.
    UbicarTwips(MsPrecios, 120, 3480, 9300, TwY(Fondo[0]->height()) - 3600);
    MsPrecios->GuardarPropiedades(v.columnasPrecios);
    GridProducto precios{MsPrecios, QStringLiteral("ProductosListaPrecio")};
    precios.noNegativas = v.preciosNoNegativos;
    // The address is kept while a second grid is added below, so AgregarGrid must hand out
    // references that stay valid when more grids join.
    precios_ = &AgregarGrid(std::move(precios));

    PáginaImágenes(Fondo[2], QStringLiteral("Imagenes del producto"));

    RótuloTallas(Fondo[3], QStringLiteral("Lista de componentes"), 120, 800, 6000);
    RótuloTallas(Fondo[3], QStringLiteral("Rendimientos y vencimientos para la administración de vehículos"), 120, 3540, 9000);

    RótuloTallas(Fondo[4], v.títuloTallas, 120, 120, 6000);
    MsTallas = new telarin::GridEditable(Fondo[4]);
    UbicarTwips(MsTallas, 120, 420, 6300, 3000);
    MsTallas->GuardarPropiedades(QStringLiteral("Talla|Talla|2000|2|0|0||||0|0|0||;"
                                                "PrecioVenta|PrecioVenta|2000|1|2|0||||0|0|0||;"
                                                "Peso|Peso|2000|1|2|0||||0|0|0||;"));
    GridProducto tallas{MsTallas, QStringLiteral("ProductosTallasPrecios")};
    tallas.noNegativas = {QStringLiteral("PrecioVenta"), QStringLiteral("Peso")};
    tallas_ = &AgregarGrid(std::move(tallas));
}

QString T::Modificar(const QString& id, unsigned char nuevo, unsigned char parámetro) {
    return ModificarProducto<SubProductoTallasReferenacias>(id, nuevo, parámetro);
}

bool T::OperaciónLínea(int índice) {
    const int página = PáginaActual();
    // False leaves the command to the base class; true, at the end, reports it as done.
    if (página == 3) return false;  // the components: the frame's lines grid
    GridProducto& g = página == 4 ? *tallas_ : *precios_;
    // Only 2 adds. Every other index that gets here deletes a row, so a further command needs its
    // own test first.
    if (índice == 2)
        NuevaFila(g);
    else
        BorrarFila(g);
    return true;
}

}  // namespace baseria::productos
