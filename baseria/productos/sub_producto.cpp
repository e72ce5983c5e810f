/*
 * Edits the full card of a product: its data and prices, description, pictures, components and
 * accounts. The registered opener calls Modificar, which opens the record through AbrirGeneral and
 * then runs the window. From there CambioEncabezado spreads each change of a box: cost to sale
 * price and pack prices, weight to component quantities, sales account to its linked accounts, and
 * a group to the lists under it. The packs have their own bar and grid, wired by signals in the
 * constructor, and their price column is worked out again whenever something it depends on
 * changes.
 */
#include "baseria/productos/sub_producto.h"

#include "baseria/abridores/registro_abridores.h"
#include "comun/conexion_compartida.h"
#include "comun/funciones_standar.h"
#include "comun/variables.h"
#include "lustrin/fuentes.h"
#include "lustrin/propiedades.h"
#include "plataforma/dialogos.h"
#include "telarin/barras/barrt.h"
#include "telarin/grid/filas_editables.h"
#include "telarin/grid/grid_editable.h"
#include "telarin/textbox/textbox.h"

#include <QLabel>

namespace baseria::productos {

using editores::CajaDocumento;
using editores::DescripciónEditor;
using plataforma::Decimal;
using plataforma::Valor;

namespace {

// `negrita` also chooses the size: 9 points for bold headings, 8 for plain text. Wrapping matters
// for the long account guides, which are given a taller box.
QLabel* LeyendaProducto(QWidget* padre, const QString& texto, double x, double y, double ancho, double alto = 260, bool negrita = true) {
    auto* l = new QLabel(texto, padre);
    l->setFont(lustrin::Fuente(QStringLiteral("Arial"), negrita ? 9 : 8, negrita));
    l->setWordWrap(true);
    UbicarTwips(l, x, y, ancho, alto);
    return l;
}

// Rows of page 0, in twips from the page's top.
constexpr double G0Producto = 120, G1Producto = 700, G2Producto = 1280, G3Producto = 1860, G4Producto = 2440, G5Producto = 3020;
// Shared by the account boxes of page 4 so that they offer the same list. Id comes first because
// it is the key LlenarPuc looks up.
const char* const kPucProducto = "PUC_Consulta";
const char* const kPucCamposProducto = "Id,Cuenta,NombreCuenta";

DescripciónEditor DescripciónGeneral() {
    DescripciónEditor d;
    d.variación = {"SubProducto", "Productos", "ProductoDetalle", "IdProducto", -1, -1, 0, false, false, 0, ""};
    // In ProductoDetalle the column IdProducto holds the component, as the grid below shows, so
    // the product being edited is linked by IdProductoDetalle. Mixing up the two would list the
    // products that use this one instead of its parts.
    d.variación.claveLíneas = QStringLiteral("IdProductoDetalle");
    d.variación.númeroLíneas = QStringLiteral("Id");
    d.variación.usuarioLíneas = false;
    d.variación.condiciónLíneas = QStringLiteral("Tipo = 0");
    d.título = QStringLiteral("PROPIEDADES DEL PRODUCTO");
    d.botones = QStringLiteral("0|0|0|0;Cancelar cambios|Grabar cambios y salir|Agregar componente|Borrar componente;||||");
    d.iconos = {IconoBarra::Salir, IconoBarra::Grabar, IconoBarra::Agregar, IconoBarra::Borrar};
    d.ancho = 12400;
    d.alto = 8600;
    d.pasos = {QStringLiteral("Información básica"), QStringLiteral("Descripción"), QStringLiteral("Imagen del productos"),
               QStringLiteral("Ficha técnica"), QStringLiteral("Cuentas PUC")};
    // Boxes placed here lie outside the window: their fields belong to the record and code can
    // reach them through Txt, but the user does not see them. Filtros still narrows the hidden
    // tariff box.
    const double fuera = -6000;
    // Txt follows the order of this list and not the position on screen, so a box inserted midway
    // would make the k constants after it name other boxes.
    d.cajas = {
        CajaProducto("NombreProducto", "Nombre del producto", 0, 120, G0Producto, 5600),
        CajaProducto("NombreGenérico", "Nombre genérico", 0, 120, G1Producto, 4400),
        CajaProducto("PUC_Debito", "Compras", 4, 120, 1900, 4400, 0, 2, kPucProducto, kPucCamposProducto),
        CajaProducto("ICO", "Imp Saludable", 0, 4700, G3Producto, 1100, 12),
        CajaProducto("SwExigirSerial", "Exigir serial", 0, 7500, G4Producto, 1800, 0, 1),
        CajaProducto("IdClasificación", "Clasificación", 0, 4640, G1Producto, 2300, 0, 2, "ConfProductosClasificación", "IdClasificación,Clasificación"),
        CajaProducto("IdCategoría", "Categoría", 0, 7060, G1Producto, 2500, 0, 2, "ConfProductosCategorías", "Idcategoría,Categoría"),
        CajaProducto("IdSubCategoría", "Sub categoría", 0, 120, G2Producto, 3000, 0, 2, "ConfproductosSubCategorías", "IdSubCategoría,SubCategoría"),
        CajaProducto("IdEmpaque", "Unidad de Medida de inventario", 0, 3240, G2Producto, 3000, 0, 2, "ProductosEmpaqueConsulta", "Id,NombreEmpaque"),
        CajaProducto("PrecioCosto", "Precio costo", 0, 120, G3Producto, 1500, 7),
        CajaProducto("IvaPorcentaje", "Impuesto %", 0, 3500, G3Producto, 1080, 12),
        CajaProducto("PorcentajeGanancia", "Ganancia %", 0, 5920, G3Producto, 1100, 12),
        CajaProducto("PorcentajeComisión", "Comisión venta", 0, 7140, G3Producto, 1300, 12),
        CajaProducto("Mínimo", "Saldo Mínimo", 0, 120, G4Producto, 1500, 2),
        CajaProducto("LlevarSaldo", "Controlar saldos", 0, 3320, G4Producto, 2000, 0, 1),
        CajaProducto("PrecioVenta", "Precio venta", 0, 8560, G3Producto, 1000, 7),
        CajaProducto("SwCalcularCosto", "Calcular Costo", 0, 5420, G4Producto, 1900, 0, 1),
        CajaProducto("ListaVentas", "Listar en ventas", 0, 120, G5Producto, 1800, 0, 1),
        CajaProducto("Activo", "Desactivar", 0, 7940, G0Producto, 1600, 0, 1),
        CajaProducto("Máximo", "Saldo Máximo", 0, 1740, G4Producto, 1460, 2),
        CajaProducto("IdTipoImpuesto", "Tipo de impuesto", 0, 1740, G3Producto, 1640, 0, 2, "Conf_ImpuestoDetalles", "Id,NombreCompleto,Porcentaje"),
        CajaProducto("IdTarifaImpuesto", "", -1, fuera, fuera, 1200, 0, 2, "Conf_ImpuestoTarifasConsulta", "Id,Tarifa"),
        CajaProducto("CódigoProducto", "Código del producto", 0, 5840, G0Producto, 2000),
        CajaProducto("Descripción", "Descripción del producto", 1, 120, 120, 7800),
        CajaProducto("IdTipoVencimiento", "Tipo de rendimiento", 3, 120, 3900, 3000, 0, 2, "ConTiposVencimientos",
          "IdTipoVencimiento,TipoVencimiento"),
        CajaProducto("Duración", "Cambiar cada", 3, 3240, 3900, 1300, 1),
        CajaProducto("Avisar", "Avisar faltando", 3, 4660, 3900, 1300, 1),
        CajaProducto("Historial", "Imprimir en el historial", 3, 120, 4500, 2600, 0, 1),
        CajaProducto("HistorialFabricas", "Historial de mantenimiento", 3, 2840, 4500, 2800, 0, 1),
        CajaProducto("SWFormulaSalida", "Descontar los componentes del inventario", 3, 1800, 120, 4000, 0, 1),
        CajaProducto("PUC", "Facturas de ventas", 4, 120, 700, 4400, 0, 2, kPucProducto, kPucCamposProducto),
        CajaProducto("ListaInsumos", "Lista en Insumos", 0, 3960, G5Producto, 1800, 0, 1),
        CajaProducto("PesoProducto", "Peso del Producto", 3, 120, 120, 1560, 4),
        CajaProducto("ListaServicios", "Lista en servicios", 0, 2040, G5Producto, 1800, 0, 1),
        CajaProducto("IdPubIVA", "PUC I.V.A.", 4, 4680, 700, 4400, 0, 2, kPucProducto, kPucCamposProducto),
        CajaProducto("IdPucCostos", "PUC para costo", 4, 120, 1300, 4400, 0, 2, kPucProducto, kPucCamposProducto),
        CajaProducto("Puc_IVA_Costos", "PUC I.V.V. Costos", 4, 4680, 1300, 4400, 0, 2, kPucProducto, kPucCamposProducto),
        CajaProducto("Puc_IVA_Compras", "PUC IVA en compras", 4, 4680, 1900, 4400, 0, 2, kPucProducto, kPucCamposProducto),
        CajaProducto("PrecioVentaEmpaque", "", -1, fuera, fuera, 1200, 7),
        CajaProducto("IdPUC_Devoluciones", "Devoluciones en Ventas", 4, 120, 2500, 4400, 0, 2, kPucProducto, kPucCamposProducto),
        CajaProducto("Gasto", "Gasto autorizado", 0, 5880, G5Producto, 1800, 0, 1),
        CajaProducto("IdPucIVADevoluciones", "IVA en devoluciones de venta", 4, 4680, 2500, 4400, 0, 2, kPucProducto, kPucCamposProducto),
        CajaProducto("Puc_Exportaciones", "PUC para exportaciones", 4, 120, 3100, 4400, 0, 2, kPucProducto, kPucCamposProducto),
    };
    d.páginaGrid = 3;
    d.gridX = 120, d.gridY = 1020, d.gridAncho = 7900, d.gridAlto = 2600;
    // Porcentaje must stay as column 1, the number CambioColumna tests. The component list offers
    // the products marked with ListaInsumos.
    d.columnas = QStringLiteral(
        "IdProducto|Descripción|5000|0|0|2|Productos|IdProducto,NombreProducto||0|0|0||ListaInsumos=1|1;"
        "Porcentaje|%|800|1|12|0||||0|0|0||;"
        "Cantidad|Cant|800|1|2|0||||0|0|0||;"
        "PorcentajePrecio|Costo %|1200|1|2|0||||0|0|0||;");
    return d;
}

RolesProducto RolesGeneral() {
    RolesProducto r;
    r.nombre = SubProducto::kNombre;
    r.código = SubProducto::kCódigo;
    // The groups narrow each other by their own columns (Filtros), not by the account chain.
    r.clasificación = r.categoría = r.subCategoría = r.auxiliar = r.cuenta = -1;
    return r;
}

// Takes the key from a box whose text is "key|name": "12|Bebidas" gives "12". An empty box or a
// text that is no number gives "0", because toLongLong answers 0 when it fails. Going through a
// number also keeps quotes out of the filters this is put into.
QString ClaveDeProducto(telarin::TextBox* t) { return QString::number(t->Text().TextoInvariante().section(u'|', 0, 0).trimmed().toLongLong()); }

// Runs at start-up to register the opener. Missing arguments read as 0, so a call with the id
// alone passes 0 for both `nuevo` and `parámetro`.
const bool registradoProducto = [] {
    RegistrarAbridor(QStringLiteral("SubProducto"), [](const QStringList& a) {
        return SubProducto::Modificar(a.value(0), static_cast<unsigned char>(a.value(1).toInt()),
                                      static_cast<unsigned char>(a.value(2).toInt()));
    });
    return true;
}();

}  // namespace

SubProducto::SubProducto(QWidget* padre) : EditorProducto(DescripciónGeneral(), RolesGeneral(), padre) {
    cajasNoNegativas = {kIco, kCosto, kIva, kGanancia, kComisión, kMínimo, kMáximo, kPrecioVenta, kPeso, kDuración, kAvisar};
    Txt[kDescripción]->setMultiLine(true);
    // The bottom edge falls at 7140, the same as that of the packs grid on the first page, 4140 +
    // 3000.
    UbicarTwips(Txt[kDescripción], 120, 360, 7800, 7140 - 360);
    PáginaImágenes(Fondo[2], QStringLiteral("Imagenes del producto"));
    LeyendaProducto(Fondo[3], QStringLiteral("Componentes"), 120, 780, 6000);
    LeyendaProducto(Fondo[3], QStringLiteral("Rendimientos y vencimientos"), 120, 3560, 6000);
    LeyendaProducto(Fondo[4], QStringLiteral("Contabilidad - Cuentas del PUC"), 120, 120, 8000);
    const char* const guías[] = {
        "Ejemplos 1", "La cuentas 41-35-XX",
        "En compras se va para la 14-35-XX o la 61-35-XX  dependiendo del tipo de inventario que se maneje.",
        "En ventas se va para la 41-35-XX  y se hace un ajuste de la cuenta del costo contra el inventario o 14-35-XX "
        "contra la 61-35-XX",
        "Devoluciones en ventas se va contra la 41-75-XX y se hace un Ajuste del Inventario contra el costo 0 sea la "
        "61-35-XX contra la 14-35-XX"};
    // Starts below the last row of account boxes, at 3100. Five guides in steps of 500 go from
    // 3800 to 5800, and their height of 480 keeps them from touching.
    double y = 3800;
    for (const char* g : guías) {
        LeyendaProducto(Fondo[4], QString::fromUtf8(g), 120, y, 9000, 480, false);
        y += 500;
    }

    BrtEmpaques = new telarin::BarrT(Fondo[0]);
    lustrin::ConjuntoPropiedades p;
    p.Escribir(QStringLiteral("Título"), QStringLiteral("Empaques y precios"));
    p.Escribir(QStringLiteral("CantidadBotones"), 4);
    p.Escribir(QStringLiteral("PropiedadesBotones"),
               QStringLiteral("0|0|0|0;||Agregar empaque|Borrar empaque;||||"));
    // The four places match the window's own bar, so 2 adds and 3 deletes in both. Places 0 and 1
    // have no caption here and the handler below does not answer them.
    const IconoBarra iconos[] = {IconoBarra::Salir, IconoBarra::Grabar, IconoBarra::Agregar, IconoBarra::Borrar};
    for (int i = 0; i < 4; ++i) p.Escribir(QStringLiteral("BotonIcon") + QString::number(i), ImagenIconoBarra(iconos[i]));
    BrtEmpaques->LeerPropiedades(p);
    UbicarTwips(BrtEmpaques, 120, 3700, 9500, 400);
    BrtEmpaques->MostraOcultarBoton(0, 1);
    BrtEmpaques->MostraOcultarBoton(1, 1);
    MsPrecios = new telarin::GridEditable(Fondo[0]);
    UbicarTwips(MsPrecios, 120, 4140, 9500, 3000);
    // Column 3 has no field behind it: PreciosEmpaques fills it by that number, so it has to stay
    // fourth. The list of packs brings the discount and the units as fields 2 and 3, which the
    // handler of column 0 copies.
    MsPrecios->GuardarPropiedades(QStringLiteral(
        "IdEmpaque|Nombre del Empaque|3800|0|0|2|ProductosEmpaques|Id,NombreEmpaque,DescuentoxCantidad,UnidadesxEmpaque||1|0|0|||2;"
        "DescuentoVenta|Descuento|1000|1|13|0||||0|0|0|||2;"
        "UnidadesxEmpaque|Unidades|1000|1|2|0||||0|0|0|||2;"
        "%|Precio Venta|1300|1|7|0||||0|1|0|||2;"
        "Orden|Orden|800|1|1|0||||0|0|0|||2;"
        "%| |300|0|13|0||||0|0|0|||2;"));
    precios_ = &AgregarGrid({MsPrecios, QStringLiteral("ProductosListaPrecio")});
    QObject::connect(BrtEmpaques, &telarin::BarrT::Operacion, this, [this](int i) {
        if (i == 2) NuevaFila(*precios_);
        if (i == 3) BorrarFila(*precios_);
    });
    // Choosing a pack copies its discount and units into the row as a starting point that can then
    // be edited: "3|Caja|0,1|12" writes 0.1 and 12. An unreadable number is written as 0.
    QObject::connect(MsPrecios, &telarin::GridEditable::CambioColumna, this, [this](int fila, int columna, const QString& datos) {
        if (SoloLectura()) return;
        if (columna == 0) {
            const QStringList c = datos.split(u'|');
            // With fewer than four fields there is no complete pack to copy, and the row keeps its
            // discount and units.
            if (c.size() >= 4) {
                MsPrecios->Save_Fields(QStringLiteral("DescuentoVenta"),
                                       Valor(Decimal::Leer(comun::ConvertirPunto(c[2].trimmed())).value_or(Decimal())));
                MsPrecios->Save_Fields(QStringLiteral("UnidadesxEmpaque"),
                                       Valor(Decimal::Leer(comun::ConvertirPunto(c[3].trimmed())).value_or(Decimal())));
            }
        }
        (void)fila;
        // Outside the test of column 0, because a discount or a number of units typed by hand
        // changes the price as well.
        PreciosEmpaques();
    });
    QObject::connect(MsPrecios, &telarin::GridEditable::ActualizarCelda, this, [this](int) { PreciosEmpaques(); });
    // The price is not stored with the row, so it has to be worked out again each time the grid is
    // filled.
    QObject::connect(MsPrecios, &telarin::GridEditable::FinalizoLlenado, this, [this] { PreciosEmpaques(); });
}

// Answers "0" without showing the window when the product can't be opened; otherwise the result is
// read after the window closes, while the editor is still alive.
QString SubProducto::Modificar(const QString& id, unsigned char nuevo, unsigned char parámetro) {
    SubProducto f;
    if (!f.AbrirGeneral(id, nuevo, parámetro)) return QStringLiteral("0");
    MostrarModal(f);
    return f.Resultado();
}

// The record has to be open first: Filtros and PreciosEmpaques read the groups and the sale price
// from the boxes it fills.
bool SubProducto::AbrirGeneral(const QString& id, unsigned char nuevo, unsigned char parámetro) {
    if (!AbrirProducto(id, nuevo, parámetro)) return false;
    Filtros();
    PreciosEmpaques();
    return true;
}

// Each list is limited by the box above it: tariffs by tax type, categories by classification,
// subcategories by category. A parent still empty filters by '0'. It is called on opening and
// whenever one of the three parents changes.
void SubProducto::Filtros() {
    Txt[kTarifa]->setFiltroCombo(QStringLiteral("IdClasificacion='%1'").arg(ClaveDeProducto(Txt[kTipoImpuesto])));
    Txt[kCategoría]->setFiltroCombo(QStringLiteral("IdClasificacion='%1'").arg(ClaveDeProducto(Txt[kClasificación])));
    Txt[kSubCategoría]->setFiltroCombo(QStringLiteral("IdCategoria='%1'").arg(ClaveDeProducto(Txt[kCategoría])));
}

// Takes the discount off the unit price, raises it to the next hundred and then multiplies by the
// units. For a price of 1250, a discount of 0.1 and 12 units: 1125 is 11.25 hundreds, raised to
// 12, so 1200 each and 14400 the pack. Rounding after multiplying would give 13500.
Decimal SubProducto::PrecioEmpaque(const Decimal& precio, const Decimal& descuento, const Decimal& unidades) {
    const Decimal x = precio * (Decimal(1) - descuento) / Decimal(100);
    Decimal arriba = x.Redondear(0);
    // Redondear can go down, as from 11.25 to 11, and then one is added; 11.75 already gives 12
    // and an exact 12 stays, so an even hundred is not raised.
    if (arriba < x) arriba += Decimal(1);
    return arriba * Decimal(100) * unidades;
}

void SubProducto::PreciosEmpaques() {
    // There may be no rows yet, as this is also called from signals and box changes; then there is
    // nothing to price.
    const telarin::FilasEditables* r = MsPrecios->Registros();
    if (!r) return;
    const Decimal precio = Txt[kPrecioVenta]->Text().Decimal();
    const int d = r->ÍndiceCampo(QStringLiteral("DescuentoVenta")), u = r->ÍndiceCampo(QStringLiteral("UnidadesxEmpaque"));
    if (d < 0 || u < 0) return;
    for (int f = 0; f < r->CantidadRegistros(); ++f) {
        const Decimal total = PrecioEmpaque(precio, r->ValorEn(f, d).Decimal(), r->ValorEn(f, u).Decimal());
        try {
            // Texto() is written with a point, and the cell expects the decimal separator of the
            // system. A row that is out of range is skipped and the rest are still priced.
            MsPrecios->GrabarCelda(f, 3, total.Texto().replace(u'.', plataforma::SeparadorDecimal()));
        } catch (const std::out_of_range&) {
        }
    }
}

// Recalculates the components in the table at once, without waiting for the save: with a weight of
// 2.5, a component at 0.4 gets a quantity of 1. A weight of 0 sets them to 0. If the update fails,
// the message is shown and the grid is left as it was.
void SubProducto::PesoPorcentaje() {
    try {
        comun::ConexiónCompartida()->Ejecutar(
            QStringLiteral("UPDATE ProductoDetalle SET Cantidad = Porcentaje * ? WHERE IdProductoDetalle = ?"),
            {Txt[kPeso]->Text().Decimal(), IdRegistro().toLongLong()});
    } catch (const plataforma::ErrorBaseDatos& e) {
        plataforma::MsgBox(e.Mensaje(), plataforma::Crítico, Descripción().título);
        return;
    }
    // The rows were changed behind the grid, so it has to read them again.
    MS->RefrescarFila(0, -1);
}

void SubProducto::LlenarPuc(const QString& cuenta) {
    try {
        plataforma::Registros r = comun::ConexiónCompartida()->Consultar(
            QStringLiteral("SELECT PUC_Inventario, IdPubIVA, PUC_Costo, PUC_DevolucionesVentas FROM PUC WHERE Id = ?"),
            {cuenta});
        // An account the chart lacks leaves the linked accounts as they are.
        if (r.Fin()) return;
        // Same order as the fields of the SELECT, since field i goes to box i; a change in one
        // list needs the same change in the other. Whatever these boxes held, even if chosen by
        // hand, is replaced.
        const int cajas[] = {kPucCompras, kPucIva, kPucCostos, kPucIvaCostos};
        for (int i = 0; i < 4; ++i) Txt[std::size_t(cajas[i])]->LlenarDatos(r.Campo(i), 0, 1);
    } catch (const plataforma::ErrorBaseDatos& e) {
        plataforma::MsgBox(e.Mensaje(), plataforma::Crítico, Descripción().título);
    }
}

// The helpers called here read the boxes and not `valor`, so the box must already hold its new
// value when this runs. Changing the margin or the tax does not touch the sale price here; a new
// cost does.
void SubProducto::CambioEncabezado(int índice, const Valor& valor) {
    if (índice == kCosto) {
        const Decimal margen = Txt[kGanancia]->Text().Decimal();
        const Decimal costo = valor.Decimal();
        // Without a margin the sale price is taken as set by hand and the new cost leaves it
        // alone.
        if (margen > Decimal() && costo >= Decimal()) {
            // Margin and tax are fractions: a cost of 1000 with a margin of 0.3 gives 1300, and a
            // tax of 0.19, when the session settings below ask for it, raises that to 1547.
            Decimal precio = (margen + Decimal(1)) * costo;
            const comun::VariablesSesión& s = comun::VariablesBaseria();
            const QString incluido = s.SWIvaIncluido.trimmed();
            if (!incluido.isEmpty() && incluido != QLatin1String("0") && s.FacturarIVA.trimmed() == QLatin1String("0"))
                precio = precio * (Txt[kIva]->Text().Decimal() + Decimal(1));
            Txt[kPrecioVenta]->LlenarDatos(Valor(precio.Redondear(0)), 0, 1);
        }
    }
    // The cost is tested too because it may have just set the sale price, and this has to come
    // after that step to read the new one.
    if (índice == kPrecioVenta || índice == kCosto) PreciosEmpaques();
    if (índice == kTipoImpuesto || índice == kClasificación || índice == kCategoría) Filtros();
    if (índice == kPeso) PesoPorcentaje();
    // The value may bring the whole list row, so the key before the first | is taken.
    if (índice == kPucVentas) LlenarPuc(valor.TextoInvariante().section(u'|', 0, 0).trimmed());
    EditorProducto::CambioEncabezado(índice, valor);
}

// A new percentage becomes a quantity when the product has a weight: 0.4 of 2.5 saves 1. Without a
// weight the quantity stays as typed. Save_Fields takes no row, so the percentage is read from the
// grid's current one. PesoPorcentaje does the same sum for all the rows when the weight changes.
void SubProducto::CambioColumna(int fila, int columna, const QString& datos) {
    EditorProducto::CambioColumna(fila, columna, datos);
    const Decimal peso = Txt[kPeso]->Text().Decimal();
    if (columna == 1 && peso > Decimal()) {
        const Decimal porcentaje = CampoLínea(MS->RegistroActual().toInt(), QStringLiteral("Porcentaje")).Decimal();
        MS->Save_Fields(QStringLiteral("Cantidad"), Valor(peso * porcentaje));
    }
}

}  // namespace baseria::productos
