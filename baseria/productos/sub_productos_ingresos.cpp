/*
 * Edits one stock movement of one product; MovimientoInventario holds the logic for entries and
 * exits, and salida_ tells them apart. A new movement starts at the panel of types, where
 * ElegirTipo inserts the row and then opens it, while an existing one is opened directly. From
 * there CambioEncabezado reacts to the boxes, filling in product data, warning about stock and
 * recalculating the total. RevisarAntesDeGrabar has the last word and refuses bad values by
 * throwing. Box numbers follow the order in DescripciónMovimiento, and numbers typed in boxes are
 * read through NúmeroCaja.
 */
#include "baseria/productos/sub_productos_ingresos.h"

#include "baseria/abridores/registro_abridores.h"
#include "comun/conexion_compartida.h"
#include "comun/funciones_standar.h"
#include "comun/variables.h"
#include "lustrin/fuentes.h"
#include "plataforma/dialogos.h"
#include "telarin/barras/barrt.h"
#include "telarin/grid/grid_editable.h"
#include "telarin/textbox/textbox.h"

#include <QLabel>
#include <QRadioButton>

namespace baseria::productos {

using editores::CajaDocumento;
using editores::DescripciónEditor;
using plataforma::Decimal;
using plataforma::Valor;

namespace {

// A refused value travels as the same exception type that a failed query throws. Because the
// function never returns, the code after a call can rely on the tested condition, as the read of
// *n after the !n test does in RevisarAntesDeGrabar.
[[noreturn]] void RechazarMovimiento(const QString& mensaje) {
    throw plataforma::ErrorBaseDatos(plataforma::CategoríaError::Otro, mensaje);
}

// The position here is the value stored in TipoMovimiento, so reordering would change the meaning
// of saved movements. The constructor's tipos offers that many entries from the start and must not
// exceed the length of this array.
const char* const kTiposMovimiento[] = {"INICIO SALDO", "GARANTIA DEL CLIENTE", "GARANTIA PROVEEDOR", "OTROS CONCEPTOS",
                              "SALIDA POR PERDIDA"};

}  // namespace

// Keeps "nothing entered" apart from "not a number": null, empty or blank content gives zero,
// while text that Leer cannot read gives no value. Callers must test the result or supply a
// default before using it.
std::optional<Decimal> NúmeroCaja(const Valor& v) {
    if (v.EsNulo() || v.EsVacío()) return Decimal();
    if (v.tipo() == Valor::Tipo::Texto) {
        const QString t = v.Texto().trimmed();
        if (t.isEmpty()) return Decimal();
        return Decimal::Leer(comun::ConvertirPunto(t));
    }
    return v.Decimal();
}

// The order is a contract with CambioEncabezado, which splits the chosen row at the bars and reads
// the id at 0, the cost at 2, the kardex number at 3 and the stock at 4. Only the second column
// differs between the code list and the name list.
QString MovimientoInventario::ListaProducto(const char* segundo) {
    return QStringLiteral("IdProducto,%1,PrecioCosto,IdKardex(IdProducto),SaldoProducto(IdProducto)")
        .arg(QString::fromUtf8(segundo));
}

MovimientoInventario::MovimientoInventario(DescripciónEditor d, int tipos, unsigned char claseSeriales, bool salida,
                                           QWidget* padre)
    : MarcoDocumento(std::move(d), padre), salida_(salida), claseSeriales_(claseSeriales) {
    // A movement has no lines: the grid keeps only the serial numbers recorded
    // for it, so that leaving a new movement removes them too.
    MS->hide();
    MS->setLockGrid(1);
    Txt[kDescripción]->resize(Txt[kDescripción]->width(), Txt[kDescripción]->height() * 3);
    Txt[kDescripción]->setMultiLine(true);
    // kPrecioCompra exists only in exits, as number 14. An entry has boxes 0 to 13, so without the
    // size test this would index past the end of Txt.
    for (int i : {int(kCantidad), int(kPrecio), int(kKardex), int(kExistencia), int(kPrecioCompra)})
        if (std::size_t(i) < Txt.size()) Txt[std::size_t(i)]->setAlignment(telarin::TextBox::Derecho);
    for (int i : {int(kFecha), int(kDocumento)}) Txt[std::size_t(i)]->setAlignment(telarin::TextBox::Centro);

    FondoTipos = new QWidget(this);
    FondoTipos->setObjectName(QStringLiteral("Fondo"));
    FondoTipos->setAutoFillBackground(true);
    QPalette p = FondoTipos->palette();
    p.setColor(QPalette::Window, QColor(0xF4, 0xF6, 0xF8));
    p.setColor(QPalette::WindowText, QColor(0x20, 0x20, 0x20));
    FondoTipos->setPalette(p);
    // Under the title bar, over the whole working area.
    const int arriba = BarrT->height();
    FondoTipos->setGeometry(0, arriba, width(), height() - arriba);
    auto* título = new QLabel(QStringLiteral("Seleccione el tipo de movimiento"), FondoTipos);
    título->setFont(lustrin::Fuente(QStringLiteral("Arial"), 10, true));
    UbicarTwips(título, 600, 300, 6000, 360);
    for (int i = 0; i < tipos; ++i) {
        auto* o = new QRadioButton(QString::fromUtf8(kTiposMovimiento[i]), FondoTipos);
        o->setFont(lustrin::Fuente(QStringLiteral("Arial"), 9, true));
        UbicarTwips(o, 900, 900 + i * 480, 5000, 360);
        // The captured i is the index into kTiposMovimiento, the position in OptCampo and the type
        // that gets stored. The clicked signal fires on a user's click but not on setChecked, so
        // clearing the buttons after a failed insert does not start another one.
        QObject::connect(o, &QRadioButton::clicked, this, [this, i] { ElegirTipo(i); });
        OptCampo.push_back(o);
    }
    FondoTipos->hide();
}

// With nuevo at 1 the id is ignored and nothing is inserted yet; the row is created once a type is
// chosen. Any other value opens the movement with that id.
void MovimientoInventario::AbrirMovimiento(const QString& id, unsigned char nuevo) {
    if (nuevo == 1) {
        FondoTipos->show();
        FondoTipos->raise();
        return;
    }
    Abrir(id, 0, 0);
    MS->setLockGrid(1);
}

// Returns true only when a row was inserted and opened. The insert comes first because Abrir works
// on an existing id. The test on IdRegistro keeps a second click from creating a second movement.
bool MovimientoInventario::ElegirTipo(int tipo) {
    if (tipo < 0 || std::size_t(tipo) >= OptCampo.size()) return false;
    if (IdRegistro().toLongLong() > 0 || Cerrada()) return false;  // the movement exists already
    const editores::FilaVariación& v = Descripción().variación;
    long long id = 0;
    try {
        QString columnas = QStringLiteral("IdUsuario, TipoMovimiento"), marcas = QStringLiteral("?, ?");
        plataforma::Valores valores{comun::VariablesBaseria().IdUsuario.toLongLong(), tipo};
        // Columns, marks and values must grow in step. One extra field X gives "IdUsuario,
        // TipoMovimiento, X" with "?, ?, ?" and three values. The name becomes part of the SQL
        // text, so it has to be a real column of the header table; the value is bound as a
        // parameter.
        for (const auto& [columna, valor] : CamposNuevos(tipo)) {
            columnas += QStringLiteral(", ") + columna;
            marcas += QStringLiteral(", ?");
            valores.push_back(valor);
        }
        id = comun::ConexiónCompartida()
                 ->InsertarDevolviendoId(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(v.encabezado, columnas, marcas),
                                         valores, v.clave)
                 .Entero();
    } catch (const plataforma::ErrorBaseDatos& e) {
        // No movement of its own: the panel stays and nothing older is edited.
        plataforma::MsgBox(e.Mensaje(), plataforma::Crítico, Descripción().título);
        for (QRadioButton* o : OptCampo) {
            // Qt ignores setChecked(false) on the checked button of an exclusive group, so
            // exclusivity is lifted for a moment. Afterwards no type is marked and the user can
            // choose again.
            o->setAutoExclusive(false);
            o->setChecked(false);
            o->setAutoExclusive(true);
        }
        return false;
    }
    // Set only once the insert has succeeded, and before Abrir, so whatever runs during the
    // opening already sees the chosen type.
    tipoNuevo_ = tipo;
    Abrir(QString::number(id), 1, 0);
    MS->setLockGrid(1);
    FondoTipos->hide();
    return true;
}

// A box that is empty or unreadable counts as zero, so the total can be shown while the user is
// still typing. Price 2500 and quantity 3 give 7500; PrecioCompra plays no part.
Decimal MovimientoInventario::Total() const {
    const Decimal precio = NúmeroCaja(Txt[kPrecio]->Text()).value_or(Decimal());
    const Decimal cantidad = NúmeroCaja(Txt[kCantidad]->Text()).value_or(Decimal());
    return precio * cantidad;
}

// There are no lines to add up, so the single total is replaced by price times quantity.
void MovimientoInventario::AjustarTotales(std::vector<Decimal>& totales) const {
    if (!totales.empty()) totales[0] = Total();
}

void MovimientoInventario::CambioEncabezado(int índice, const Valor& valor) {
    // Both boxes are lists over the same IdProducto, one showing the code and the other the name,
    // so a choice in either must be copied to the other. A row "12|A7|2500|40|6" gives product 12,
    // kardex 41 and stock 6, and in an exit also price 2500. An entry keeps the price already in
    // its box.
    if (índice == kCódigo || índice == kNombre) {
        const QStringList campos = valor.TextoInvariante().split(u'|');
        const QString id = campos.value(0).trimmed();
        // With no product chosen, the other boxes keep what they show.
        if (id.isEmpty() || id == QLatin1String("-1")) return;
        Txt[índice == kCódigo ? kNombre : kCódigo]->LlenarDatos(Valor(id.toLongLong()), 0);
        const long long kardex = campos.value(3).trimmed().toLongLong();
        Txt[kKardex]->LlenarDatos(Valor(kardex + 1), 0, 1);
        const std::optional<Decimal> existencia = NúmeroCaja(Valor(campos.value(4).trimmed()));
        Txt[kExistencia]->LlenarDatos(Valor(existencia.value_or(Decimal())), 0, 1);
        if (salida_) {
            // What leaves the stock (a loss too) is worth what it cost.
            if (const std::optional<Decimal> costo = Decimal::Leer(campos.value(2).trimmed())) {
                Txt[kPrecio]->LlenarDatos(Valor(*costo), 0, 1);
                if (std::size_t(kPrecioCompra) < Txt.size()) Txt[kPrecioCompra]->LlenarDatos(Valor(*costo), 0, 1);
                Recalcular();
            }
            AvisarExistencia();
        }
        return;
    }
    if (índice == kCantidad || índice == kPrecio || índice == kPrecioCompra) {
        // The message does not undo the value; the refusal comes in RevisarAntesDeGrabar. The test
        // for a missing number must stand first, since *n may not be read without one.
        if (const std::optional<Decimal> n = NúmeroCaja(valor); !n || *n < Decimal())
            plataforma::MsgBox(QStringLiteral("El valor de \"%1\" debe ser un número mayor o igual a cero")
                                   .arg(Descripción().cajas[std::size_t(índice)].rótulo),
                               plataforma::Crítico, QStringLiteral("Inventarios"));
        else if (índice == kCantidad && salida_)
            AvisarExistencia();
        Recalcular();
    }
}

// An exit larger than the product's stock is allowed (the count may be behind
// the shelf) but never silently.
void MovimientoInventario::AvisarExistencia() {
    // The id is the first piece of the box's text. Empty or unreadable text becomes 0, which
    // counts as no product.
    const long long producto = Txt[kNombre]->Text().TextoInvariante().section(u'|', 0, 0).trimmed().toLongLong();
    const std::optional<Decimal> cantidad = NúmeroCaja(Txt[kCantidad]->Text());
    if (producto <= 0 || !cantidad || *cantidad <= Decimal()) return;
    Decimal existencia;
    try {
        // The stock is asked for again and not taken from the existence box, which was filled when
        // the product was chosen.
        plataforma::Registros r = comun::ConexiónCompartida()->Consultar(
            QStringLiteral("SELECT SaldoProducto(?)"), {producto});
        if (!r.Fin() && !r.Campo(0).EsNulo()) existencia = r.Campo(0).Decimal();
        // An exit already stored is part of that stock: it does not count against itself.
        if (IdRegistro().toLongLong() > 0) {
            // If the stock now reads 4 and this movement already took out 6, then 10 are
            // available: a quantity of 8 passes quietly and 11 warns. The filter on the product
            // matters when the movement is switched to another one, whose stock this exit never
            // reduced.
            r = comun::ConexiónCompartida()->Consultar(
                QStringLiteral("SELECT Salida FROM ProductosMovimientos WHERE Origen = 'Salida' AND IdDocumento = ? "
                               "AND IdProducto = ?"),
                {IdRegistro().toLongLong(), producto});
            if (!r.Fin() && !r.Campo(0).EsNulo()) existencia += r.Campo(0).Decimal();
        }
    } catch (const plataforma::ErrorBaseDatos&) {
        // The notice is only advice, so a failed query drops it and the user goes on working.
        return;
    }
    if (*cantidad > existencia)
        plataforma::MsgBox(QStringLiteral("La cantidad es mayor que el saldo existente\rEl saldo actual es de ") +
                               existencia.Texto(),
                           plataforma::Exclamación, QStringLiteral("Inventarios"));
}

void MovimientoInventario::RevisarAntesDeGrabar(plataforma::Conexión& c) {
    (void)c;
    // A movement moves some of one product: a row without either is no movement.
    const long long producto = Txt[kNombre]->Text().TextoInvariante().section(u'|', 0, 0).trimmed().toLongLong();
    if (producto <= 0) RechazarMovimiento(QStringLiteral("Seleccione el producto del movimiento"));
    // An empty quantity reads as zero and is refused here, while text that is no number falls
    // through to the loop below. Prices may be zero.
    if (const std::optional<Decimal> n = NúmeroCaja(Txt[kCantidad]->Text()); n && *n == Decimal())
        RechazarMovimiento(QStringLiteral("La cantidad del movimiento debe ser mayor que cero"));
    for (int i : {int(kCantidad), int(kPrecio), int(kPrecioCompra)}) {
        if (std::size_t(i) >= Txt.size()) continue;
        const std::optional<Decimal> n = NúmeroCaja(Txt[std::size_t(i)]->Text());
        const QString rótulo = Descripción().cajas[std::size_t(i)].rótulo;
        if (!n) RechazarMovimiento(QStringLiteral("El valor de \"%1\" no es un número").arg(rótulo));
        if (*n < Decimal()) RechazarMovimiento(QStringLiteral("El valor de \"%1\" no puede ser negativo").arg(rótulo));
    }
}

// Index 2 is the third button of DescripciónMovimiento, the serial numbers. Every index is
// reported as handled.
bool MovimientoInventario::OperaciónPropia(int índice) {
    if (índice == 2) Seriales();
    return true;
}

// Opens the serial dialog for this movement and product and takes its answer as the new quantity.
// "3" sets the quantity to 3, while an empty text, "2,5" or "-1" leaves it alone.
void MovimientoInventario::Seriales() {
    if (SoloLectura() || Cerrada()) return;
    const long long producto = Txt[kNombre]->Text().TextoInvariante().section(u'|', 0, 0).trimmed().toLongLong();
    if (producto <= 0) {
        plataforma::MsgBox(QStringLiteral("No se puede ingresar seriales sin seleccionar un producto"), plataforma::Crítico,
                           QStringLiteral("Orbelia"));
        return;
    }
    // Serials are recorded under the movement's id, so there must be a row first.
    if (IdRegistro().toLongLong() <= 0) return;
    const QString n = AbrirOCancelar(QStringLiteral("SubProductoIngresarSerial"),
                                     {IdRegistro(), QString::number(producto), QString::number(claseSeriales_),
                                      QStringLiteral("0"), QStringLiteral("0")},
                                     QString());
    // A cancelled dialog, or an answer that is not a count, keeps the quantity.
    bool ok = false;
    const long long cantidad = n.trimmed().toLongLong(&ok);
    if (!ok || cantidad < 0) return;
    Txt[kCantidad]->LlenarDatos(Valor(cantidad), 0, 1);
    Recalcular();
}

namespace {

// Boxes without a list leave origen and campos empty; those with apariencia 2 name the source
// table and its columns.
CajaDocumento CajaMovimiento(const char* campo, const char* rótulo, double x, double y, double ancho, short formato = 0,
                int apariencia = 0, const QString& origen = {}, const QString& campos = {}) {
    CajaDocumento k;
    k.campo = QString::fromUtf8(campo);
    k.rótulo = QString::fromUtf8(rótulo);
    k.x = x, k.y = y, k.ancho = ancho, k.formato = formato, k.apariencia = apariencia;
    k.origen = origen;
    k.campos = campos;
    return k;
}

// Tops of the rows, 600 twips apart. The observation starts on the last one and grows to three
// times its height in the constructor, so nothing fits below it without moving.
constexpr double kFila0 = 600, kFila1 = 1200, kFila2 = 1800, kFila3 = 2400, kFila4 = 3000;

}  // namespace

// The boxes of both editors, Txt(0) to Txt(13), and the exit's Txt(14).
DescripciónEditor DescripciónMovimiento(bool salida) {
    DescripciónEditor d;
    d.variación = {salida ? "SubProductosSalidas" : "SubProductosIngresos",
                   salida ? "ProductosOtrasSalidas" : "ProductosOtrasEntradas",
                   "ProductosSeriales",
                   salida ? "IdSalida" : "IdEntrada",
                   -1, 0, 0, false, false, 0, ""};
    // Both directions share the ProductosSeriales table, and each links its serials through a
    // column of its own.
    const QString columnaSerial = salida ? QStringLiteral("IdOtrasSalidas") : QStringLiteral("IdOtrosIngresos");
    d.variación.claveLíneas = columnaSerial;
    d.variación.númeroLíneas = QStringLiteral("Id");
    d.variación.usuarioLíneas = false;
    // Serial rows of no movement (0) are never this movement's.
    d.variación.condiciónLíneas = columnaSerial + QStringLiteral(" > 0");
    d.título = salida ? QStringLiteral("SALIDAS DE PRODUCTOS") : QStringLiteral("INGRESO DE PRODUCTOS");
    d.botones = salida ? QStringLiteral("0|0|0;||Agregar seriales;||") : QStringLiteral("0|0|0;||Serailes del producto;||");
    d.iconos = {IconoBarra::Salir, IconoBarra::Grabar, IconoBarra::Serial};
    d.ancho = 9000;
    d.alto = 5200;
    d.líneaNueva = false;
    d.comandosPropios = true;
    d.totales = {QStringLiteral("Total")};
    d.formatoTotales = 2;
    const QString productos = QStringLiteral("Productos");
    // The order gives the box numbers. The x values differ because an exit fits PrecioCompra in at
    // 3280: 3280 + 1500 + 120 puts its IdKardex at 4900, and the boxes after it move right as
    // well.
    d.cajas = {
        CajaMovimiento("Fecha", "Fecha", 240, kFila0, 1400, 26),
        CajaMovimiento("Cantidad", "Cantidad", 240, kFila2, 1300, 2),
        CajaMovimiento("IdProducto", "Código del producto", 240, kFila1, 2100, 0, 2, productos,
          MovimientoInventario::ListaProducto("CódigoProducto")),
        CajaMovimiento("IdProducto", "Nombre del producto", 2460, kFila1, 6300, 0, 2, productos,
          MovimientoInventario::ListaProducto("NombreProducto")),
        CajaMovimiento("PrecioUnidad", "Precio unidad", 1660, kFila2, 1500, 7),
        CajaMovimiento("Descripción", "Observación", 240, kFila4, 8520),
        CajaMovimiento("IdKardex", "IdKardex", salida ? 4900 : 3280, kFila2, 1100),
        CajaMovimiento("Existencia", "Existencia", salida ? 6120 : 4500, kFila2, 1300),
        CajaMovimiento("IdEmpresa", salida ? "Empresa" : "Empresa por la cual se realiza el ingreso", 1760, kFila0, 3800, 0, 2,
          QStringLiteral("EmpresasContables"), QStringLiteral("IdEmpresa,Nombre")),
        CajaMovimiento("IdClienteProveedor", "Cliente o proveedor", 240, kFila3, 4200, 0, 2, QStringLiteral("ContactosConsulta"),
          QStringLiteral("IdContacto,Nombre")),
        CajaMovimiento("NúmeroDocumento", "N Factura", 5680, kFila0, 1400),
        CajaMovimiento("Referencia", "Referencia", 7200, kFila0, 1560),
        CajaMovimiento("Talla", "Talla", salida ? 7540 : 5920, kFila2, salida ? 1220 : 1400),
        CajaMovimiento("IdBodega", salida ? "Bodega" : "Bodega que ingresa", 4560, kFila3, 4200, 0, 2, QStringLiteral("PuntoVentaSalones"),
          QStringLiteral("Id,NombreSalon")),
    };
    // Added last so that numbers 0 to 13 mean the same in both editors.
    if (salida) d.cajas.push_back(CajaMovimiento("PrecioCompra", "Precio Compra", 3280, kFila2, 1500, 7));
    return d;
}

namespace {

const bool registradoIngresos = [] {
    RegistrarAbridor(QStringLiteral("SubProductosIngresos"), [](const QStringList& a) {
        return SubProductosIngresos::Modificar(a.value(0), static_cast<unsigned char>(a.value(1).toInt()));
    });
    return true;
}();

}  // namespace

// Four types are offered, which leaves out the loss, the fifth in the table. The 8 is handed on
// unchanged to the serial dialog.
SubProductosIngresos::SubProductosIngresos(QWidget* padre)
    : MovimientoInventario(DescripciónMovimiento(false), 4, 8, false, padre) {
    Txt[kEmpresa]->setToolTip(QStringLiteral("Empresa contable"));
    Txt[kParte]->setToolTip(QStringLiteral("Nombre del proveedor"));
    Txt[kDocumento]->setToolTip(QStringLiteral("Número de factura o documento"));
    Txt[kBodega]->setToolTip(QStringLiteral("Bodega a donde entra la mercancía"));
    // Only rows with SwBodega=1 are offered as the destination.
    Txt[kBodega]->setFiltroCombo(QStringLiteral("SwBodega=1"));
}

// The window lives on the stack and is prepared before it is shown; its result is read after the
// modal loop ends and before it is destroyed.
QString SubProductosIngresos::Modificar(const QString& id, unsigned char nuevo) {
    SubProductosIngresos f;
    f.AbrirMovimiento(id, nuevo);
    MostrarModal(f);
    return f.Resultado();
}

}  // namespace baseria::productos
