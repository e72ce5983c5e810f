/*
 * Edits a quote whose lines are written from the modules of one chosen product. A description
 * object lays out the boxes, the grid and the total for the document frame, and the constructor
 * adds the line bar and a module picker on the second page. Choosing a product goes from
 * CambioEncabezado through ProductoElegido to InsertarContenido, which replaces the lines in the
 * database, while the picker appends one module through AgregarMódulo. Both paths write blocks of
 * positions a hundred apart and then reload the grid, because the SQL goes around it. Pending grid
 * edits have to be saved or dropped before such a write, and productoActual_ remembers the product
 * the current lines belong to.
 */
#include "baseria/ventas/sub_cotizacion_productos.h"

#include "baseria/abridores/registro_abridores.h"
#include "baseria/ventas/cotizaciones_funciones.h"
#include "baseria/ventas/sub_factura.h"
#include "comun/conexion_compartida.h"
#include "comun/funciones_standar.h"
#include "comun/variables.h"
#include "lustrin/fuentes.h"
#include "plataforma/dialogos.h"
#include "telarin/barras/barrt.h"
#include "telarin/grid/filas_editables.h"
#include "telarin/grid/grid_editable.h"
#include "telarin/textbox/textbox.h"

#include <QLabel>
#include <QPushButton>
#include <QToolButton>

namespace baseria::ventas {

using editores::CajaDocumento;
using editores::DescripciónEditor;
using plataforma::Decimal;
using plataforma::Valor;
using EditorCotizaciónProductos = SubCotizaciónProductos;

namespace {

constexpr double kAnchoCotizaciónProductos = 13200, kAltoCotizaciónProductos = 8600;
// The page is what is left beside the steps and under the top strip: 13200 − 2540 = 10660 wide and
// 8600 − 620 = 7980 high. The grid and the bar take their sizes from these two values.
constexpr double kAnchoPáginaCotizaciónProductos = kAnchoCotizaciónProductos - 2540, kAltoPáginaCotizaciónProductos = kAltoCotizaciónProductos - 620;
// The text before each description line of a module: six blanks, a middle dot and a blank.
const QString kSangríaCotizaciónProductos = QStringLiteral("      \u00B7 ");

// Shared by the description and by the new-customer button in the constructor, so that both refer
// to the same boxes and place.
BloqueCliente BloqueClienteCotización() {
    BloqueCliente b{EditorCotizaciónProductos::kCliente, EditorCotizaciónProductos::kNit, EditorCotizaciónProductos::kDirección, EditorCotizaciónProductos::kTeléfono, 120, 360};
    b.xNit = 5800;
    b.página = 0;
    return b;
}

CajaDocumento EnPáginaCotizaciónProductos(CajaDocumento k, int página) {
    k.página = página;
    return k;
}

// The boxes are addressed elsewhere by the k… constants, so their order in the list has to match
// those constants; inserting one in the middle shifts every box after it.
DescripciónEditor DescripciónCotizaciónProductos() {
    DescripciónEditor d;
    // editor, header, details, key, code box, first locked box, last button hidden (1: save), no
    // line panel, no date check, no posting, no renumbering; lines in the order of their position.
    d.variación = {"SubCotizaciónProductos", "Cotizaciones", "CotizacionesDetalles", "IdCotización", EditorCotizaciónProductos::kCódigo, 0, 1,
                   false, false, 0, ""};
    d.variación.númeroLíneas = QStringLiteral("Posicion, Número");
    d.título = QStringLiteral("COTIZACIÓN");
    d.botones = QStringLiteral("0|0;Salir|Grabar los cambios y salir;||");
    d.iconos = {IconoBarra::Salir, IconoBarra::Grabar};
    d.ancho = kAnchoCotizaciónProductos;
    d.alto = kAltoCotizaciónProductos;
    d.pasos = {QStringLiteral("Información Básica"), QStringLiteral("Detalles ")};
    // Lines enter only from the product's modules and the line bar.
    d.líneaNueva = false;
    // A negative position puts a box outside the visible window, which keeps its field in the
    // description without showing it.
    const double fuera = -4000;
    // Left column, under the steps: the company, the dates and the code.
    const double izq = 80, anchoIzq = 2300;
    // Heights of the rows on the first page: the F values belong to the customer's rows and the P
    // values to the product's.
    constexpr double F2 = 940, F3 = 1520, P0 = 2460, P1 = 3040, P3 = 4200;
    d.cajas = {
        CajaVenta("Código", "", fuera, fuera, 1200, 0, 0, "", "", true),
        CajaVenta("Fecha", "Fecha", izq, kAltoCotizaciónProductos - 3560, 1500, 26),
        CajaVenta("FechaVencimiento", "Fecha vence", izq, kAltoCotizaciónProductos - 2980, 1500, 26),
        CajaDocumento(),  // the customer block
        CajaDocumento(),
        EnPáginaCotizaciónProductos(CajaVenta("DirecciónCliente", "Dirección", 120, F2, 5200), 0),
        EnPáginaCotizaciónProductos(CajaVenta("TeléfonoCliente", "Teléfono", 5440, F2, 2560), 0),
        EnPáginaCotizaciónProductos(CajaVenta("IdVendedor", "Asesor", 120, F3, 5200, 0, 2, "Empleados", "IdEmpleado,NombreEmpleado"), 0),
        CajaVenta("AplicarIva", "Factura I.V.A.", fuera, fuera, 1800, 0, 1),
        EnPáginaCotizaciónProductos(CajaVenta("Referencia", "Referencia", 6720, P0, 3700), 0),
        CajaVenta("Numeración", "", fuera, fuera, 1600, 0, 0, "", "", true),
        CajaVenta("IdEmpresa", "", izq, kAltoCotizaciónProductos - 4200, anchoIzq, 0, 2, "EmpresasContables", "IdEmpresa,Nombre", true),
        EnPáginaCotizaciónProductos(CajaVenta("IdProducto", "Descripción del producto", 120, P0, 6480, 0, 2, "CotizaciónConfProductosConsulta",
                           "IdProducto,NombreProducto,PrecioVenta"),
                 0),
        EnPáginaCotizaciónProductos(CajaVenta("Precio", "Valor", 4440, P1, 1800, 7), 0),
        EnPáginaCotizaciónProductos(CajaVenta("Descuento", "Descuento", 6360, P1, 1200, 12), 0),
        EnPáginaCotizaciónProductos(CajaVenta("Observación", "Observación", 120, P3, 10300), 0),
        EnPáginaCotizaciónProductos(CajaVenta("Licencias", "Licencias", 120, P1, 1300, 1), 0),
        EnPáginaCotizaciónProductos(CajaVenta("HorasCapacitacion", "Capacitacion", 1540, P1, 1300, 1), 0),
        EnPáginaCotizaciónProductos(CajaVenta("HorasSoporte", "Soporte", 2960, P1, 1300, 1), 0),
    };
    d.txtEmpresa = EditorCotizaciónProductos::kEmpresa;
    // Runs after the list is assigned because it fills the customer entries left blank there;
    // assigning the list later would wipe them.
    CajasCliente(d, BloqueClienteCotización());
    d.páginaGrid = 1;
    // Starting at 600 leaves room for the line bar, which the constructor puts at 60 with a height
    // of 480 and so ends at 540.
    d.gridX = 10, d.gridY = 600, d.gridAncho = kAnchoPáginaCotizaciónProductos - 120, d.gridAlto = kAltoPáginaCotizaciónProductos - 720;
    d.columnas = QStringLiteral(
        "Descripcion|Descripción|6200|0|0|0||||0|0|0||;"
        "PrecioUnidad|Precio Unidad|1300|1|7|0||||0|0|0||;"
        "Posicion|Pos|600|1|1|0||||0|1|0||;"
        "%|1|1400|1|0|0||||0|1|1||;");
    d.totales = {QStringLiteral("Total")};
    d.formatoTotales = 7;
    // The total stands in the price row, just right of the discount box (6360 + 1200 = 7560), and
    // ends at 10420 like the reference and observation boxes.
    CajaDocumento total;
    total.página = 0, total.x = 7680, total.y = P1, total.ancho = 2740;
    d.lugaresTotales = {total};
    return d;
}

// The initializer of this constant registers the opener at program start. A missing argument reads
// as an empty string, so without the third one the lock flag is 0.
const bool registradoCotizaciónProductos = [] {
    RegistrarAbridor(QStringLiteral("SubCotizaciónProductos"), [](const QStringList& a) {
        return SubCotizaciónProductos::Modificar(a.value(0), a.value(1), static_cast<unsigned char>(a.value(2).toInt()));
    });
    return true;
}();

// A list choice arrives as fields joined by bars, with the id first: "12|Silla|500" gives "12".
// Text without a bar comes back whole, trimmed.
QString Campo0CotizaciónProductos(const Valor& v) { return v.TextoInvariante().section(u'|', 0, 0).trimmed(); }

// The highest position of the quote's lines; 0 without lines.
long long MayorPosiciónCotizaciónProductos(plataforma::Conexión& c, long long cotización) {
    // MAX over no rows still returns one row holding NULL, so it is the null test that yields 0
    // for an empty quote.
    plataforma::Registros r =
        c.Consultar(QStringLiteral("SELECT MAX(Posicion) FROM CotizacionesDetalles WHERE IdCotización = ?"), {cotización});
    return r.Fin() || r.Campo(0).EsNulo() ? 0 : r.Campo(0).Entero();
}

// Product 0 marks a line that belongs to no module; the count in ProductoElegido relies on this to
// find text typed by hand. No unit price is written here, and the new key is not used.
void InsertarLíneaCotizaciónProductos(plataforma::Conexión& c, long long cotización, long long producto, const QString& texto, long long posición) {
    c.InsertarDevolviendoId(QStringLiteral("INSERT INTO CotizacionesDetalles (IdCotización, IdUsuario, IdProducto, Descripcion, "
                                           "Posicion) VALUES (?, ?, ?, ?, ?)"),
                            {cotización, comun::VariablesBaseria().IdUsuario.toLongLong(), producto, texto, posición},
                            QStringLiteral("Número"));
}

// A module's block after the highest position: its description lines, its name
// (when the module exists) and the blank separator.
void EscribirMóduloCotizaciónProductos(plataforma::Conexión& c, long long cotización, long long módulo) {
    // Integer division moves to the next free hundred: highest position 0 gives 100, 199 gives
    // 200, and a free line at 200 sends the next module to 300.
    const long long inicio = (MayorPosiciónCotizaciónProductos(c, cotización) / 100 + 1) * 100;
    plataforma::Registros r = c.Consultar(
        QStringLiteral("SELECT Descripcion, Posicion FROM CotizacionDescripcion WHERE IdProductoDetalle = ? ORDER BY Posicion, Id"),
        {módulo});
    std::vector<std::pair<QString, long long>> líneas;
    // The stored position is an offset within the block, so 3 in the block at 100 becomes 103.
    // Offsets from 1 to 98 keep a description between the module's name and its separator. The
    // rows are gathered first, so that the query is finished before the same connection starts
    // inserting.
    for (; !r.Fin(); r.MoverSiguiente())
        líneas.emplace_back(kSangríaCotizaciónProductos + (r.Campo(0).EsNulo() ? QString() : r.Campo(0).Texto()), inicio + r.Campo(1).Entero());
    for (const auto& [texto, posición] : líneas) InsertarLíneaCotizaciónProductos(c, cotización, módulo, texto, posición);
    r = c.Consultar(QStringLiteral("SELECT NombreProducto FROM Productos WHERE IdProducto = ?"), {módulo});
    // The name takes the first position of the block, so it is shown above its descriptions
    // although it is inserted after them.
    if (!r.Fin()) InsertarLíneaCotizaciónProductos(c, cotización, módulo, r.Campo(0).EsNulo() ? QString() : r.Campo(0).Texto(), inicio);
    // With product 0 and no text, the separator is not taken for a line typed by hand. It also
    // reserves the block: even a module without descriptions ends at 199, and the next one starts
    // at 200.
    InsertarLíneaCotizaciónProductos(c, cotización, 0, QString(), inicio + 99);
}

}  // namespace

SubCotizaciónProductos::SubCotizaciónProductos(QWidget* padre) : MarcoDocumento(DescripciónCotizaciónProductos(), padre) {
    auto título = [](QWidget* p, const QString& texto, double x, double y, double ancho) {
        auto* l = new QLabel(texto, p);
        l->setFont(lustrin::Fuente(QStringLiteral("Arial"), 10, true));
        UbicarTwips(l, x, y, ancho, 280);
        return l;
    };
    título(Fondo[0], QStringLiteral("Información del cliente"), 120, 40, 5000);
    título(Fondo[0], QStringLiteral("Información del producto"), 120, 2160, 5000);
    Txt[kEmpresa]->setOcultarBorde(1);
    Txt[kObservación]->setMultiLine(true);
    UbicarTwips(Txt[kObservación], 120, 4200 + 240, 10300, 1020);
    auto* rótulo = new QLabel(QStringLiteral("COTIZACIÓN No"), this);
    rótulo->setFont(lustrin::Fuente(QStringLiteral("Arial"), 9, true));
    UbicarTwips(rótulo, 80, kAltoCotizaciónProductos - 1300, 2300, 280);
    LblCódigo->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    LblCódigo->setFont(lustrin::Fuente(QStringLiteral("Arial"), 14, true));
    UbicarTwips(LblCódigo, 80, kAltoCotizaciónProductos - 1020, 2300, 380);
    // Raised so that no sibling widget overlapping the left column covers the caption or the
    // number.
    rótulo->raise();
    LblCódigo->raise();

    Cmd = BotónNuevoCliente(*this, BloqueClienteCotización());
    Cmd->setObjectName(QStringLiteral("Cmd1"));

    // This bar works on the page's one list of lines, in spite of its name. The order of the
    // buttons is the index that OperaciónLíneas switches on: 0 adds a line, 1 deletes one, 2 opens
    // the module picker.
    BtrOtros = BarraCotización(Fondo[1], QString(),
                               QStringLiteral("0|0|0;Agregar descripción|Borrar Descripción|Agregar módulo;|||"),
                               {IconoBarra::Agregar, IconoBarra::BorrarDetalle, IconoBarra::Producto});
    BtrOtros->setObjectName(QStringLiteral("BtrOtros"));
    UbicarTwips(BtrOtros, 10, 60, kAnchoPáginaCotizaciónProductos - 120, 480);
    QObject::connect(BtrOtros, &telarin::BarrT::Operacion, this, [this](int i) { OperaciónLíneas(i); });

    // The module picker, over the lines.
    PtrAgregar = new QWidget(Fondo[1]);
    PtrAgregar->setObjectName(QStringLiteral("PtrAgregar"));
    PtrAgregar->setAutoFillBackground(true);
    QPalette p = PtrAgregar->palette();
    p.setColor(QPalette::Window, QColor(0xF0, 0xF0, 0xF0));
    PtrAgregar->setPalette(p);
    UbicarTwips(PtrAgregar, 1200, 1400, 7200, 1200);
    título(PtrAgregar, QStringLiteral("Descripción del producto"), 120, 120, 5000);
    TxtModulo = new telarin::TextBox(PtrAgregar);
    TxtModulo->setObjectName(QStringLiteral("TxtModulo"));
    TxtModulo->setApariencia(2);
    TxtModulo->setRowSource(QStringLiteral("Productos"));
    TxtModulo->setListField(QStringLiteral("IdProducto,NombreProducto,PrecioVenta"));
    TxtModulo->setFiltroCombo(QStringLiteral("ListaInsumos=1"));
    TxtModulo->setValidarLista(1);
    UbicarTwips(TxtModulo, 120, 480, 5400, 330);
    auto* agregar = new QPushButton(QStringLiteral("Agregar"), PtrAgregar);
    agregar->setObjectName(QStringLiteral("Cmd0"));
    UbicarTwips(agregar, 5640, 460, 1400, 370);
    QObject::connect(agregar, &QPushButton::clicked, this, [this] { AgregarMóduloElegido(); });
    PtrAgregar->hide();
}

// Only "1", with blanks around it ignored, opens a new quote; any other text, the empty one
// included, opens an existing one.
QString SubCotizaciónProductos::Modificar(const QString& id, const QString& nuevo, unsigned char bloquear) {
    return editores::Modificar<SubCotizaciónProductos>(id, nuevo.trimmed() == QLatin1String("1") ? 1 : 0, bloquear);
}

// The frame has to open the record first, since the product box and the read-only state are read
// from it afterwards. The product found becomes the reference against which ProductoElegido tells
// a real change from the same choice made again.
void SubCotizaciónProductos::Abrir(const QString& idRegistro, unsigned char nuevo, unsigned char bloquear) {
    MarcoDocumento::Abrir(idRegistro, nuevo, bloquear);
    productoActual_ = Campo0CotizaciónProductos(Txt[kProducto]->Text());
    const bool bloqueada = SoloLectura();
    BtrOtros->setVisible(!bloqueada && PáginaActual() == 1);
    Cmd->setVisible(!bloqueada);
    PtrAgregar->hide();
}

// Replaces whatever the frame summed from the lines: the total depends on the header's price and
// discount alone. The discount is a fraction, so a price of 1000 with 0.1 gives 1000 − 100 = 900.
void SubCotizaciónProductos::AjustarTotales(std::vector<Decimal>& t) const {
    const Decimal precio = Txt[kPrecio]->Text().Decimal();
    t[0] = precio - Txt[kDescuento]->Text().Decimal() * precio;
}

void SubCotizaciónProductos::CambioPágina(int índice) {
    // The null tests cover a page change that comes before the constructor has created the bar and
    // the picker.
    if (BtrOtros) BtrOtros->setVisible(índice == 1 && !SoloLectura());
    if (PtrAgregar && índice != 1) PtrAgregar->hide();
}

void SubCotizaciónProductos::CambioEncabezado(int índice, const Valor& valor) {
    // The product goes first because it may put a new price in its box, which the recalculation
    // below must take into account.
    if (índice == kProducto) ProductoElegido(valor);
    Recalcular();
}

// Needed after each direct write to the table, which the grid does not see. Lines sharing a
// position keep the order of their Número, as in the frame's own line order.
void SubCotizaciónProductos::CargarLíneas() {
    MS->LlenarGrid(QStringLiteral("SELECT * FROM CotizacionesDetalles WHERE IdCotización = ? ORDER BY Posicion, Número"),
                   {IdRegistro().toLongLong()});
    Recalcular();
}

void SubCotizaciónProductos::ProductoElegido(const Valor& valor) {
    const QString producto = Campo0CotizaciónProductos(valor);
    bool ok = false;
    const long long id = producto.toLongLong(&ok);
    // Blank or non-numeric text, ids below 1 and the product already in use leave the lines alone.
    // That also ends the call if putting the old product back in the box, after a refusal, reports
    // a change again.
    if (!ok || id <= 0 || producto == productoActual_) return;
    // Lines typed by hand (free lines with text, or any price) would be lost: ask.
    if (!MS->GrabarRegistros()) return;
    // The count reads the table, so the pending grid edits had to be saved just before or they
    // would be missed.
    long long aMano = 0;
    try {
        // Lines written from modules carry the module's id and no price, so they count only once
        // someone gives them a price. Blank separators have product 0 but no text and are left out
        // too.
        plataforma::Registros r = comun::ConexiónCompartida()->Consultar(
            QStringLiteral("SELECT COUNT(*) FROM CotizacionesDetalles WHERE IdCotización = ? AND "
                           "((COALESCE(IdProducto, 0) = 0 AND TRIM(COALESCE(Descripcion, '')) <> '') OR "
                           "COALESCE(PrecioUnidad, 0) <> 0)"),
            {IdRegistro().toLongLong()});
        aMano = r.Fin() ? 0 : r.Campo(0).Entero();
    } catch (const plataforma::ErrorBaseDatos& e) {
        plataforma::MsgBox(e.Mensaje(), plataforma::Crítico, Descripción().título);
        // When the count fails the answer is unknown, so it is treated as if there were lines to
        // lose and the user is asked.
        aMano = 1;
    }
    if (aMano > 0 &&
        plataforma::MsgBox(QStringLiteral("Al cambiar el producto la descripción de la cotización se escribe de nuevo y se "
                                          "pierden las líneas escritas a mano. ¿Desea continuar?"),
                           plataforma::SíNo + plataforma::Pregunta, Descripción().título) != plataforma::Sí) {
        // The product stays the one the lines were written for.
        Txt[kProducto]->LlenarDatos(productoActual_.isEmpty() ? Valor::Nulo() : Valor(productoActual_.toLongLong()), 0, 1);
        return;
    }
    // The price is the third field of the choice. With fewer fields the price box keeps its value;
    // a third field that cannot be read as a number sets it to zero.
    const QStringList campos = valor.TextoInvariante().split(u'|');
    if (campos.size() >= 3)
        Txt[kPrecio]->LlenarDatos(Valor(Decimal::Leer(comun::ConvertirPunto(campos[2].trimmed())).value_or(Decimal())), 0, 1);
    // The reference moves only after a successful rewrite, so choosing the same product again
    // after a failure makes a new attempt.
    if (InsertarContenido(id)) productoActual_ = producto;
}

bool SubCotizaciónProductos::InsertarContenido(long long producto) {
    if (SoloLectura()) return false;
    // The buffered edits belong to rows about to be deleted; kept, they could later be saved
    // against lines that are gone.
    if (MS->Registros()) MS->Registros()->CancelarCambios();
    auto c = comun::ConexiónCompartida();
    const long long id = IdRegistro().toLongLong();
    try {
        // Deletion and rewriting share one transaction, so a failure halfway does not leave the
        // quote without its old lines and with only part of the new ones.
        plataforma::EnTransacción(*c, [&] {
            c->Ejecutar(QStringLiteral("DELETE FROM CotizacionesDetalles WHERE IdCotización = ?"), {id});
            // A blank line at position 0 heads the quote. The highest position is then 0, so the
            // first module starts at 100, the second normally at 200, and so on.
            InsertarLíneaCotizaciónProductos(*c, id, 0, QString(), 0);
            plataforma::Registros r = c->Consultar(
                QStringLiteral("SELECT IdProducto FROM ProductoDetalle WHERE IdProductoDetalle = ? ORDER BY Posicion, Id"), {producto});
            // Collected before writing for the same reason as the descriptions. A product without
            // modules leaves just the blank heading line.
            std::vector<long long> módulos;
            for (; !r.Fin(); r.MoverSiguiente()) módulos.push_back(r.Campo(0).Entero());
            for (long long m : módulos) EscribirMóduloCotizaciónProductos(*c, id, m);
        });
    } catch (const plataforma::ErrorBaseDatos& e) {
        plataforma::MsgBox(e.Mensaje(), plataforma::Crítico, Descripción().título);
        // The edits were already cancelled, so the grid is reloaded to show what the table really
        // holds.
        CargarLíneas();
        return false;
    }
    CargarLíneas();
    return true;
}

// Appends a block after the existing lines instead of rewriting them. The grid is saved first,
// because the block's start comes from the positions in the table and the reload at the end reads
// the lines from there.
bool SubCotizaciónProductos::AgregarMódulo(long long módulo) {
    if (SoloLectura() || Cerrada()) return false;
    if (!MS->GrabarRegistros()) return false;
    auto c = comun::ConexiónCompartida();
    try {
        plataforma::EnTransacción(*c, [&] { EscribirMóduloCotizaciónProductos(*c, IdRegistro().toLongLong(), módulo); });
    } catch (const plataforma::ErrorBaseDatos& e) {
        plataforma::MsgBox(e.Mensaje(), plataforma::Crítico, Descripción().título);
        return false;
    }
    CargarLíneas();
    return true;
}

// Closes the picker whatever the outcome; an empty or zero choice simply adds nothing.
void SubCotizaciónProductos::AgregarMóduloElegido() {
    bool ok = false;
    const long long módulo = Campo0CotizaciónProductos(TxtModulo->Text()).toLongLong(&ok);
    if (ok && módulo > 0) AgregarMódulo(módulo);
    PtrAgregar->hide();
}

void SubCotizaciónProductos::OperaciónLíneas(int índice) {
    if (SoloLectura() || Cerrada()) return;
    switch (índice) {
    case 0: {
        if (!MS->GrabarRegistros()) return;
        try {
            auto c = comun::ConexiónCompartida();
            const long long id = IdRegistro().toLongLong();
            // The new line goes last: after a module ending at 199 it gets 200. Saving the grid
            // beforehand lets positions edited there count towards the highest.
            InsertarLíneaCotizaciónProductos(*c, id, 0, QString(), MayorPosiciónCotizaciónProductos(*c, id) + 1);
        } catch (const plataforma::ErrorBaseDatos& e) {
            plataforma::MsgBox(e.Mensaje(), plataforma::Crítico, Descripción().título);
            return;
        }
        MS->RefrescarFila(MS->CantidadRegistros(), 0);
        return;
    }
    case 1: BorrarLínea(); return;
    case 2:
        // Clears the choice left from the last time. The id 0 is rejected by AgregarMóduloElegido,
        // so pressing the button without choosing does not add the previous module again.
        TxtModulo->LlenarDatos(Valor(0), 0, 0);
        PtrAgregar->show();
        PtrAgregar->raise();
        return;
    default: return;
    }
}

void SubCotizaciónProductos::NuevoCliente() { NuevoClienteEn(*this, kCliente); }

}  // namespace baseria::ventas
