/*
 * Edits the conversion of one product into several: the outgoing product is a row of
 * ProductosOtrasSalidas and the resulting products are the ProductosOtrasEntradas rows that carry
 * its id. Choosing a product or changing the price deletes and rebuilds those rows from the recipe
 * in ProductoDetalle, then reloads the grid from the database. The exit row has to exist before
 * the form opens, because lines are linked to its id as soon as they are written. Regenerated and
 * added lines reach the database at once, while the header boxes and the grid's pending edit wait
 * for the save button. The form hands back the exit id, or "0" when the user leaves.
 */
#include "vendora/produccion/sub_producto_convertir.h"

#include "baseria/abridores/registro_abridores.h"
#include "baseria/formularios/llenar_formularios.h"
#include "baseria/formularios/modal.h"
#include "comun/conexion_compartida.h"
#include "comun/funciones_standar.h"
#include "comun/variables.h"
#include "lustrin/fuentes.h"
#include "plataforma/conexion.h"
#include "plataforma/dialogos.h"
#include "telarin/grid/grid_editable.h"
#include "telarin/textbox/textbox.h"

#include <QLabel>
#include <set>
#include <stdexcept>

using plataforma::Decimal;
using plataforma::Valor;

namespace vendora::produccion {

namespace {

// Dereferenced without a check, so the shared connection must be open before any function here
// runs.
plataforma::Conexión& C() { return *comun::ConexiónCompartida(); }
long long Usuario() { return comun::VariablesVendora().IdUsuario.toLongLong(); }
void Avisar(const std::exception& e) { plataforma::MsgBox(QString::fromUtf8(e.what()), plataforma::Crítico); }

// A number as a box or a list row gives it: the workstation's decimal mark or a
// point; nothing for an empty or non-numeric text.
std::optional<Decimal> LeerTexto(const QString& t) {
    // The text "-1" counts as no value, the same marker Campo treats as no row, so a real quantity
    // or price of -1 can't be read through here.
    const QString s = t.trimmed();
    if (s.isEmpty() || s == QLatin1String("-1")) return std::nullopt;
    return Decimal::Leer(comun::ConvertirPunto(s));
}
std::optional<Decimal> NúmeroCaja(const telarin::TextBox* t) {
    // The box's value may come as null, as a number or as text; only text needs the decimal mark
    // handled by LeerTexto.
    const Valor v = t->DatosGrabar().valor;
    if (v.EsNulo()) return std::nullopt;
    if (v.EsNúmero()) return v.Decimal();
    return LeerTexto(v.Texto());
}

// Field i of a lookup row ("id|shown|..."); empty for no row ("-1") or no such field.
QString Campo(const QString& fila, int i) {
    if (fila.isEmpty() || fila == QLatin1String("-1")) return QString();
    // In the product row "7|A01|1|2500", field 0 gives "7", field 2 the kind "1" and field 3 the
    // cost "2500". A missing field is empty, which toInt and toLongLong turn into 0.
    return fila.section(u'|', i, i).trimmed();
}

QLabel* Rótulo(QWidget* padre, const QString& texto, double x, double y, double ancho) {
    auto* l = new QLabel(texto, padre);
    l->setFont(lustrin::Fuente(QStringLiteral("Arial"), 8, true));
    l->setStyleSheet(QStringLiteral("color:#37474F;background:transparent"));
    // Positions and sizes are in twips, 1440 to the inch, so every label is a sixth of an inch
    // high. The parent widget owns the label.
    baseria::UbicarTwips(l, x, y, ancho, 240);
    return l;
}

// The entry lines: product, quantity, unit price and the row's total (unbound, locked).
const QString kColumnasEntradas = QStringLiteral(
    "IdProducto|Descripción|4500|0|0|2|Productos|IdProducto,NombreProducto||1|0|0||;"
    "Cantidad|Cant|700|1|2|0||||0|0|0||;"
    "PrecioUnidad|Precio Unidad|1400|1|7|0||||0|0|0||;"
    "%|Total|1200|1|2|0||||0|1|0||;");

// A save that the grid refused (it showed its message already).
struct EdiciónRechazada {};

}  // namespace

QString CrearConversión() {
    // The session user fills both the employee and the user column. The id comes back as text
    // because the form and its openers pass record ids as strings.
    return C().InsertarDevolviendoId(
                   QStringLiteral("INSERT INTO ProductosOtrasSalidas (IdEmpleado, SwConvertir, IdUsuario) VALUES (?, 1, ?)"),
                   {Usuario(), Usuario()}, QStringLiteral("IdSalida"))
        .Texto();
}

void RegenerarConversión(const QString& salida, long long producto, int tipo, Decimal q, Decimal p) {
    plataforma::EnTransacción(C(), [&] {
        // Every line of the exit goes, including those added or edited by hand. Deleting and
        // inserting share one transaction, so a failure further down brings the old lines back.
        C().Ejecutar(QStringLiteral("DELETE FROM ProductosOtrasEntradas WHERE IdMovimientoSalida = ?"), {salida.toLongLong()});
        // Recipe rows are read in Id order, and the lines are inserted in that same order, which
        // the grid later keeps by sorting on IdEntrada.
        plataforma::Registros r = C().Consultar(
            QStringLiteral("SELECT IdProducto, Cantidad, Porcentaje, PorcentajePrecio FROM ProductoDetalle "
                           "WHERE Tipo = 0 AND IdProductoDetalle = ? ORDER BY Id"),
            {producto});
        for (; !r.Fin(); r.MoverSiguiente()) {
            // Field 1 is Cantidad and field 2 Porcentaje, as in the SELECT above. With q = 10,
            // kind 0 and Cantidad 2 the line gets 20; another kind with Porcentaje 0.5 gets 5.
            const Decimal d = tipo == 0 ? r.Campo(1).Decimal() : r.Campo(2).Decimal();
            const Decimal cantidad = q * d;
            if (p > Decimal()) {
                // This also guards the division below: a zero d makes the product zero, so it
                // stops here. The exception leaves the transaction and undoes the delete.
                if (cantidad == Decimal()) throw std::runtime_error("La cantidad de un producto resultante es cero");
                // Each unit out carries its share of one unit in: the lines
                // together enter the value that leaves (q x p when the shares
                // add up to one).
                const Decimal precio = p * r.Campo(3).Decimal() / d;
                C().Ejecutar(QStringLiteral("INSERT INTO ProductosOtrasEntradas (IdMovimientoSalida, Cantidad, IdProducto, "
                                            "PrecioUnidad, PrecioCompra) VALUES (?, ?, ?, ?, ?)"),
                             {salida.toLongLong(), cantidad, r.Campo(0).Entero(), precio, precio});
            } else {
                // Without a positive price the line is stored with no price columns, and a zero
                // quantity is accepted because nothing is divided.
                C().Ejecutar(QStringLiteral("INSERT INTO ProductosOtrasEntradas (IdMovimientoSalida, Cantidad, IdProducto) "
                                            "VALUES (?, ?, ?)"),
                             {salida.toLongLong(), cantidad, r.Campo(0).Entero()});
            }
        }
    });
}

// Builds the boxes and the grid with their signals first, then fills them from the record, since
// filling needs each box's data field to be set. The result starts as the exit id and only leaving
// changes it.
SubProductoConvertir::SubProductoConvertir(const QString& salida, bool nueva, QWidget* padre)
    : SubFormulario(padre), salida_(salida), resultado_(salida), nueva_(nueva) {
    setWindowTitle(QStringLiteral("Conversión de productos"));
    FijarTamañoTwips(8400, 6900);
    FijarFondo(QColor(0xF4, 0xF6, 0xF8));
    CrearMarco();
    CrearBarrT(QStringLiteral("CONVERSIÓN DE PRODUCTOS"),
               QStringLiteral("0|0|0|0;Salir|Grabar los cambios y salir|Agregar detalle|Borrar detalle;|||"),
               {baseria::IconoBarra::Salir, baseria::IconoBarra::Grabar, baseria::IconoBarra::Agregar,
                baseria::IconoBarra::Borrar});
    struct Caja {
        const char* rótulo;
        const char* campo;
        double x, y, ancho;
    };
    const Caja cajas[4] = {{"Código del producto", "IdProducto", 5880, 600, 2280},
                           {"Producto de salida", "IdProducto", 240, 600, 5520},
                           {"Cantidad", "Cantidad", 240, 1300, 1800},
                           {"Precio unidad", "PrecioUnidad", 2160, 1300, 2200}};
    Txt.assign(4, nullptr);
    for (int i = 0; i < 4; ++i) {
        const Caja& k = cajas[i];
        auto* t = new telarin::TextBox(this);
        t->setObjectName(QStringLiteral("Txt%1").arg(i));
        t->setDataField(QString::fromUtf8(k.campo));
        // The box sits 250 twips below the given y, leaving room for its 240-twip label.
        baseria::UbicarTwips(t, k.x, k.y + 250, k.ancho, 330);
        Rótulo(this, QString::fromUtf8(k.rótulo), k.x, k.y, k.ancho);
        Txt[std::size_t(i)] = t;
    }
    // Both product boxes list the products with their conversion kind and cost
    // (fields 2 and 3 of the chosen row); the code box shows the code, the other the name.
    for (int i = 0; i < 2; ++i) {
        Txt[std::size_t(i)]->setApariencia(telarin::TextBox::ComboBox);
        Txt[std::size_t(i)]->setRowSource(QStringLiteral("Productos"));
        Txt[std::size_t(i)]->setListField(i == 0 ? QStringLiteral("IdProducto,CódigoProducto,TipoConversión,PrecioCosto")
                                                 : QStringLiteral("IdProducto,NombreProducto,TipoConversión,PrecioCosto"));
        Txt[std::size_t(i)]->setValidarLista(1);
        connect(Txt[std::size_t(i)], &telarin::TextBox::CambioValor, this, [this, i](const Valor&) {
            // Both lists start with IdProducto, so field 0 is the id in either box. A cleared box
            // gives 0 and the current lines are left alone.
            const long long id = Campo(Txt[std::size_t(i)]->CamposValores(), 0).toLongLong();
            if (id > 0) ElegirProducto(id);
        });
    }
    Txt[2]->setFormatoTexto(2);
    Txt[3]->setFormatoTexto(7);
    for (int i = 2; i < 4; ++i) Txt[std::size_t(i)]->setAlignment(telarin::TextBox::Derecho);
    connect(Txt[3], &telarin::TextBox::CambioValor, this, [this](const Valor&) { CambioPrecio(); });

    Ms = new telarin::GridEditable(this);
    Ms->setObjectName(QStringLiteral("Ms"));
    Ms->setConexionTabla(QStringLiteral("ProductosOtrasEntradas"));
    Ms->setCampoPrincipal(QStringLiteral("IdEntrada"));
    Ms->setNuevo_Ultimo(1);
    Ms->GuardarPropiedades(kColumnasEntradas);
    Rótulo(this, QStringLiteral("Productos resultantes"), 240, 2000, 7920);
    baseria::UbicarTwips(Ms, 240, 2250, 7920, 4400);
    connect(Ms, &telarin::GridEditable::ActualizarCelda, this, [this](int fila) { TotalFila(fila); });
    // The total has no column in the table, so it is worked out again both when a cell is
    // refreshed and when one is edited.
    connect(Ms, &telarin::GridEditable::CambioColumna, this, [this](int fila, int, const QString&) { TotalFila(fila); });
    connect(Ms, &telarin::GridEditable::NuevoRegistro, this, [this] { NuevaLínea(); });

    baseria::LlenarCampos(*this, QStringLiteral("ProductosOtrasSalidas"), QStringLiteral("IdSalida"), salida_);
    // An opened document keeps the conversion kind of its product (0 when unknown).
    tipo_ = Campo(Txt[0]->CamposValores(), 2).toInt();
    baseria::OrganizarSubFormulario(*this);
    CargarGrilla();
}

void SubProductoConvertir::ElegirProducto(long long producto) {
    // Both boxes receive the same id whichever one the user changed, so the code box's row can be
    // read below for kind and cost.
    for (int i = 0; i < 2; ++i) Txt[std::size_t(i)]->LlenarDatos(Valor(producto), 0, 1);
    const QString fila = Txt[0]->CamposValores();
    tipo_ = Campo(fila, 2).toInt();
    const auto precio = LeerTexto(Campo(fila, 3));
    // A product without a readable cost leaves the price null, which Regenerar takes as zero,
    // giving lines without prices.
    Txt[3]->setText(precio ? Valor(*precio) : Valor::Nulo());
    Regenerar();
}

// The stored unit prices derive from this price, so the lines are rebuilt, replacing hand edits
// made to them.
void SubProductoConvertir::CambioPrecio() { Regenerar(); }

void SubProductoConvertir::Regenerar() {
    try {
        const std::optional<Decimal> q = NúmeroCaja(Txt[2]);
        // An empty quantity stops before anything is deleted; an empty price is allowed and counts
        // as zero.
        if (!q) throw std::runtime_error("Ingrese la cantidad");
        RegenerarConversión(salida_, Campo(Txt[0]->CamposValores(), 0).toLongLong(), tipo_, *q,
                            NúmeroCaja(Txt[3]).value_or(Decimal()));
    } catch (const std::exception& e) {
        Avisar(e);
    }
    // Reloaded after a failure too, so the grid shows the lines actually stored.
    CargarGrilla();
}

void SubProductoConvertir::CargarGrilla() {
    Ms->LlenarGrid(QStringLiteral("SELECT * FROM ProductosOtrasEntradas WHERE IdMovimientoSalida = ? ORDER BY IdEntrada"),
                   {salida_.toLongLong()});
}

// The row's Total: its unit price times its quantity, exact.
void SubProductoConvertir::TotalFila(int fila) {
    // Missing or non-numeric values count as zero, so a fresh line shows a total of 0.
    const Decimal q = LeerTexto(Ms->Fields(QStringLiteral("Cantidad"))).value_or(Decimal());
    const Decimal p = LeerTexto(Ms->Fields(QStringLiteral("PrecioUnidad"))).value_or(Decimal());
    try {
        // Column 3 is Total, counting from 0 in kColumnasEntradas; 5 units at 80 give 400. When
        // out_of_range is thrown, the cell simply isn't written.
        Ms->GrabarCelda(fila, 3, (q * p).Texto());
    } catch (const std::out_of_range&) {
    }
}

void SubProductoConvertir::NuevaLínea() {
    try {
        // The line is stored at once with no product, quantity or price, to be completed in the
        // grid.
        C().Ejecutar(QStringLiteral("INSERT INTO ProductosOtrasEntradas (IdMovimientoSalida, IdEmpleado, IdUsuario) "
                                    "VALUES (?, ?, ?)"),
                     {salida_.toLongLong(), Usuario(), Usuario()});
    } catch (const std::exception& e) {
        Avisar(e);
        return;
    }
    Ms->RefrescarFila(Ms->CantidadRegistros(), -1);
}

// The changed boxes and the grid's pending line in one transaction. Both product
// boxes are bound to IdProducto: the column is written once.
bool SubProductoConvertir::Grabar() {
    try {
        plataforma::EnTransacción(C(), [&] {
            std::vector<telarin::DatoGrabar> cambios;
            // Column names already taken, in lower case. After choosing a product both product
            // boxes have changed, but only the first adds IdProducto to the UPDATE. An unchanged
            // box doesn't claim its column.
            std::set<QString> columnas;
            for (telarin::TextBox* t : Txt)
                if (t->CambioValorInicial() == 1 && columnas.insert(t->DataField().toLower()).second)
                    cambios.push_back(t->DatosGrabar());
            // With no changed box there would be nothing to put after SET, so the UPDATE is
            // skipped.
            if (!cambios.empty()) {
                telarin::AsignacionesGrabar a = telarin::UnirDatosGrabar(cambios);
                // The id goes last because its placeholder, in the WHERE, follows those of the
                // assignments.
                a.valores.push_back(salida_.toLongLong());
                C().Ejecutar(QStringLiteral("UPDATE ProductosOtrasSalidas SET ") + a.sql + QStringLiteral(" WHERE IdSalida = ?"),
                             a.valores);
            }
            // Throwing rolls back the header UPDATE together with the refused line. The type isn't
            // a std::exception, so the handler that shows a message doesn't catch it and the user
            // sees no second one.
            if (!Ms->GrabarRegistros()) throw EdiciónRechazada{};
        });
        return true;
    } catch (const EdiciónRechazada&) {
    } catch (const std::exception& e) {
        Avisar(e);
    }
    // Reached after either kind of failure; the caller then keeps the form open.
    return false;
}

void SubProductoConvertir::Operación(int botón) {
    try {
        switch (botón) {
        case 0:
            if (nueva_) {
                plataforma::EnTransacción(C(), [&] {
                    // Lines are removed before the exit they refer to, in one transaction, so a
                    // new conversion is discarded whole or not at all.
                    C().Ejecutar(QStringLiteral("DELETE FROM ProductosOtrasEntradas WHERE IdMovimientoSalida = ?"),
                                 {salida_.toLongLong()});
                    C().Ejecutar(QStringLiteral("DELETE FROM ProductosOtrasSalidas WHERE IdSalida = ?"), {salida_.toLongLong()});
                });
            }
            // Leaving gives "0" for an existing conversion too, although its record is kept.
            resultado_ = QStringLiteral("0");
            reject();
            return;
        case 1:
            // On success the result is still the exit id set by the constructor.
            if (Grabar()) accept();
            return;
        case 2: NuevaLínea(); return;
        case 3: Ms->BorrarRegistro(); return;
        default: return;
        }
    } catch (const std::exception& e) {
        Avisar(e);
    }
}

QString SubProductoConvertir::Nuevo() {
    // The exit is inserted before the form appears; passing true makes the leave button delete it
    // again.
    SubProductoConvertir d(CrearConversión(), true);
    baseria::MostrarModal(d);
    return d.Resultado();
}

QString SubProductoConvertir::Modificar(const QString& idRegistroAux) {
    SubProductoConvertir d(idRegistroAux, false);
    baseria::MostrarModal(d);
    return d.Resultado();
}

void RegistrarAbridoresConversión() {
    baseria::RegistrarAbridor(QStringLiteral("SubProductoConvertir"), [](const QStringList& a) {
        // Any first argument other than "Modificar", or none, opens a new conversion and so
        // inserts an exit row.
        if (a.value(0) == QStringLiteral("Modificar")) return SubProductoConvertir::Modificar(a.value(1));
        return SubProductoConvertir::Nuevo();
    });
}

}  // namespace vendora::produccion
