/*
 * Runs the short product form together with a box that registers serial numbers one by one.
 * Opening a new product inserts its row first, so that the form and the serials have a product id
 * to refer to; an existing one is simply loaded. Once the boxes are filled, the category and
 * subcategory lists are narrowed by what those boxes hold. Each serial entered goes straight to
 * ProductosSeriales and the grid is then refreshed, so the grid shows serials but does not take
 * typed ones.
 */
#include "baseria/productos/sub_producto_inf_basico.h"

#include "baseria/abridores/registro_abridores.h"
#include "comun/conexion_compartida.h"
#include "comun/variables.h"
#include "lustrin/fuentes.h"
#include "plataforma/dialogos.h"
#include "telarin/grid/grid_editable.h"
#include "telarin/textbox/textbox.h"

#include <QKeyEvent>
#include <QLabel>

namespace baseria::productos {

using editores::CajaDocumento;
using editores::DescripciónEditor;
using plataforma::Valor;

namespace {


// Tops of the box rows in twips, 600 apart; the serial row follows the last one at 3600.
constexpr double F0InfBásico = 600, F1InfBásico = 1200, F2InfBásico = 1800, F3InfBásico = 2400, F4InfBásico = 3000, FSerialInfBásico = 3600;

DescripciónEditor DescripciónBásico() {
    DescripciónEditor d;
    d.variación = {"SubProductoInfBasico", "Productos", "ProductosSeriales", "IdProducto", -1, -1, 0, false, false, 0, ""};
    d.variación.númeroLíneas = QStringLiteral("Id");
    d.variación.usuarioLíneas = false;
    d.título = QStringLiteral("INGRESO DE PRODUCTOS");
    d.botones = QStringLiteral("0|0;Cerrar|Grabar y salir;||");
    d.iconos = {IconoBarra::Salir, IconoBarra::Grabar};
    d.ancho = 9000;
    d.alto = 7400;
    // The order here must follow the Caja enumeration, since its values index this list and Txt.
    // For example, SwExigirSerial is the seventh entry and kExigirSerial is 6; a box inserted in
    // the middle shifts every later index.
    d.cajas = {
        editores::CajaEditor("CódigoProducto", "Código", 240, F0InfBásico, 2000),
        editores::CajaEditor("NombreProducto", "Nombre del producto", 2360, F0InfBásico, 6400),
        editores::CajaEditor("PrecioVenta", "Precio venta", 5640, F4InfBásico, 1500, 7),
        editores::CajaEditor("PrecioVentaEmpaque", "Precio distribuidor", 7260, F4InfBásico, 1500, 7),
        editores::CajaEditor("PrecioCosto", "Precio costo", 240, F4InfBásico, 1500, 7),
        editores::CajaEditor("IvaPorcentaje", "IVA", 1860, F4InfBásico, 1100, 12),
        editores::CajaEditor("SwExigirSerial", "Exigir serial del producto", 4520, F3InfBásico, 2500, 0, 1),
        editores::CajaEditor("ICO", "I.C.O.", 3080, F4InfBásico, 1100, 12),
        editores::CajaEditor("IdCategoría", "Categoría", 240, F2InfBásico, 4160, 0, 2, "ConfProductosCategorías", "Idcategoría,Categoría"),
        editores::CajaEditor("IdSubCategoría", "Sub categoría", 4520, F2InfBásico, 4240, 0, 2, "ConfproductosSubCategorías", "IdSubCategoría,SubCategoría"),
        editores::CajaEditor("NombreGenérico", "Nombre genérico", 240, F1InfBásico, 4160),
        editores::CajaEditor("IdClasificación", "Clasificación", 4520, F1InfBásico, 4240, 0, 2, "ConfProductosClasificación", "IdClasificación,Clasificación"),
        editores::CajaEditor("PUC", "PUC", 240, F3InfBásico, 4160, 0, 2, "PUC", "Id,CódigoCuenta"),
        editores::CajaEditor("PorcentajeGanancia", "Ganancia %", 4300, F4InfBásico, 1220, 12),
        editores::CajaEditor("IdTipoInventario", "Lista en servicios", 7100, F3InfBásico, 1800, 0, 1),
        // Out of sight, it keeps the grid below the serial box.
        editores::CajaEditor("IdProducto", "", -6000, FSerialInfBásico, 600),
    };
    // Category choices depend on the classification, but they are filtered by it only at the
    // opening. Unlocking this box would also require calling LlenarFiltros(0) whenever it changes.
    d.cajas[SubProductoInfBasico::kClasificación].bloqueada = true;
    d.cajas[SubProductoInfBasico::kFuera].bloqueada = true;
    d.columnas = QStringLiteral("Serial|Serial|5400|0|0|0||||0|0|0||;");
    return d;
}

RolesProducto RolesBásico() {
    RolesProducto r;
    r.nombre = SubProductoInfBasico::kNombre;
    r.código = SubProductoInfBasico::kCódigo;
    // The lists are narrowed by their own columns (LlenarFiltros), not by the account chain.
    r.clasificación = r.categoría = r.subCategoría = r.auxiliar = r.cuenta = -1;
    return r;
}

// Unlike the other product editors, the third argument is passed on as text, because it is the
// code for a new product and not a numeric flag. A missing second argument becomes 0, which opens
// an existing product.
const bool registradoInfBásico = [] {
    RegistrarAbridor(QStringLiteral("SubProductoInfBasico"), [](const QStringList& a) {
        return SubProductoInfBasico::Modificar(a.value(0), static_cast<unsigned char>(a.value(1).toInt()), a.value(2));
    });
    return true;
}();

}  // namespace

SubProductoInfBasico::SubProductoInfBasico(QWidget* padre) : EditorProducto(DescripciónBásico(), RolesBásico(), padre) {
    // The prices and percentages of the form; a new numeric box has to be added here to come under
    // the same rule.
    cajasNoNegativas = {kPrecioVenta, kPrecioDistribuidor, kCosto, kIva, kIco, kGanancia};
    Txt[kPrecioVenta]->setToolTip(QStringLiteral("Precio de venta del producto"));
    Txt[kPrecioDistribuidor]->setToolTip(QStringLiteral("precio de venta del producto en su empaque original"));
    auto* rótulo = new QLabel(QStringLiteral("Agregar seriales"), this);
    rótulo->setFont(lustrin::Fuente(QStringLiteral("Arial"), 8, true));
    UbicarTwips(rótulo, 240, FSerialInfBásico, 3000, 240);
    TxtSerial = new telarin::TextBox(this);
    UbicarTwips(TxtSerial, 240, FSerialInfBásico + 240, 3000, 330);
    // A null value is turned into an empty string, which GrabarSerial discards, so clearing the
    // box registers nothing.
    QObject::connect(TxtSerial, &telarin::TextBox::CambioValor, this,
                     [this](const Valor& v) { GrabarSerial(v.EsNulo() ? QString() : v.Texto()); });
    // A double click deletes the grid's current serial without asking. The count is tested first
    // because an empty grid has no record to delete.
    QObject::connect(MS, &telarin::GridEditable::DblClick, this, [this] {
        if (MS->CantidadRegistros() == 0) return;
        MS->BorrarRegistro();
        MS->RefrescarFila(0, -1);
    });
}

// Returns "0" without showing the form when the opening fails. The form lives on the stack, so its
// result has to be read before this function returns.
QString SubProductoInfBasico::Modificar(const QString& id, unsigned char nuevo, const QString& código) {
    SubProductoInfBasico f;
    if (!f.AbrirBásico(id, nuevo, código)) return QStringLiteral("0");
    MostrarModal(f);
    return f.Resultado();
}

// Only nuevo equal to 1 creates a product; other values open id. On creation id is ignored and
// replaced by the key of the inserted row. A database error while checking the code or inserting
// the row is shown to the user and ends the opening with false.
bool SubProductoInfBasico::AbrirBásico(const QString& id, unsigned char nuevo, const QString& código) {
    QString producto = id.trimmed();
    if (nuevo == 1) {
        try {
            // A code another product has is refused before any row is written.
            const QString ocupado =
                CódigoOcupado(*comun::ConexiónCompartida(), NormalizarCódigo(código.trimmed()), 0);
            // CódigoOcupado answers with the message to show, so an empty string means the code is
            // free. It is given the same trimmed and normalised code that the insert stores;
            // comparing another form of it could miss a duplicate.
            if (!ocupado.isEmpty()) {
                plataforma::MsgBox(ocupado, plataforma::Crítico, Descripción().título);
                return false;
            }
            // The row must exist before Abrir, and GrabarSerial later uses its id as IdProducto.
            // The groups and the account get starting values here because the form opens on this
            // row as on a stored one.
            producto = comun::ConexiónCompartida()
                           ->InsertarDevolviendoId(
                               QStringLiteral("INSERT INTO Productos (IdUsuario, CódigoProducto, PUC, ListaVentas, "
                                              "IdClasificación, IdCategoría, LlevarSaldo) VALUES (?, ?, '413501', 1, 1, 3, 1)"),
                               {comun::VariablesBaseria().IdUsuario.toLongLong(), NormalizarCódigo(código.trimmed())},
                               QStringLiteral("IdProducto"))
                           .TextoInvariante();
        } catch (const plataforma::ErrorBaseDatos& e) {
            plataforma::MsgBox(e.Mensaje(), plataforma::Crítico, Descripción().título);
            return false;
        }
    }
    Abrir(producto, nuevo == 1 ? 1 : 0, 0);
    MS->setLockGrid(1);
    // Both filters read the boxes, so they can be set only after Abrir has filled them.
    LlenarFiltros(0);
    LlenarFiltros(1);
    return true;
}

// With 0 it filters the categories by the classification; with another value it filters the
// subcategories by the category.
void SubProductoInfBasico::LlenarFiltros(int cuál) {
    auto clave = [this](int caja) {
        // Keeps the part before the first bar and passes it through a number: "3|Bebidas" gives
        // "3", while an empty or non-numeric text gives "0". Only a whole number can therefore end
        // up inside the quoted filter.
        const long long n = Txt[std::size_t(caja)]->Text().TextoInvariante().section(u'|', 0, 0).trimmed().toLongLong();
        return QString::number(n);
    };
    if (cuál == 0) Txt[kCategoría]->setFiltroCombo(QStringLiteral("IdClasificacion='%1'").arg(clave(kClasificación)));
    else Txt[kSubCategoría]->setFiltroCombo(QStringLiteral("IdCategoria='%1'").arg(clave(kCategoría)));
}

// Returning true reports the row button as handled, so the base does not act on the grid.
bool SubProductoInfBasico::OperaciónLínea(int índice) {
    (void)índice;
    return true;  // the serials come from the serial box only
}

void SubProductoInfBasico::CambioEncabezado(int índice, const Valor& valor) {
    // LlenarFiltros reads the category from its box, not from valor, so the box must already hold
    // the new choice when this runs.
    if (índice == kCategoría) LlenarFiltros(1);
    EditorProducto::CambioEncabezado(índice, valor);
}

// Registers one serial for the open product. A duplicate or a database error shows a message, and
// in both cases the box is still cleared and focused again, ready for the next scan.
void SubProductoInfBasico::GrabarSerial(const QString& texto) {
    const QString serial = NormalizarCódigo(texto.trimmed());
    if (serial.isEmpty() || Cerrada()) return;
    try {
        auto c = comun::ConexiónCompartida();
        // The search uses the normalised serial, the same form that is inserted, so two spellings
        // that normalise alike count as one.
        plataforma::Registros r = c->Consultar(QStringLiteral("SELECT Id FROM ProductosSeriales WHERE Serial = ?"), {serial});
        if (r.Fin())
            c->Ejecutar(QStringLiteral("INSERT INTO ProductosSeriales (IdOtrosIngresos, IdProducto, Serial) VALUES (1, ?, ?)"),
                        {IdRegistro().toLongLong(), serial});
        else
            plataforma::MsgBox(QStringLiteral("Este serial ya fue registrado"), plataforma::Información,
                               QStringLiteral("Registrar serial"));
    } catch (const plataforma::ErrorBaseDatos& e) {
        plataforma::MsgBox(e.Mensaje(), plataforma::Crítico, Descripción().título);
    }
    // Emptying the box may report a change and call this method again; the test for an empty
    // serial at the top ends such a call at once.
    TxtSerial->LlenarDatos(Valor(QString()), 0);
    MS->RefrescarFila(MS->CantidadRegistros(), -1);
    TxtSerial->setFocus();
}

// F10 acts as the second toolbar button, save and exit, since the buttons count from 0. The key is
// consumed here and does not reach the base.
void SubProductoInfBasico::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_F10) {
        Operación(1);
        return;
    }
    EditorProducto::keyPressEvent(e);
}

}  // namespace baseria::productos
