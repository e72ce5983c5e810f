/*
 * Edits one production order in a four-page window. DescripciónProducción and RolesProducción tell
 * EditorProducto which tables, boxes, tasks grid and commands to build; the constructor then adds
 * hints, the two creation buttons, the pictures and the sizes grid. Control comes in through the
 * registered opener or Modificar and passes through AbrirProducción; after that the overrides
 * answer the user's work: new rows, changed cells, row commands and the check before saving. Boxes
 * are reached by position, so the Caja numbers and the order of the box list have to agree.
 */
#include "baseria/productos/sub_produccion_producto.h"

#include "baseria/abridores/registro_abridores.h"
#include "baseria/ventas/sub_factura.h"
#include "comun/conexion_compartida.h"
#include "comun/funciones_standar.h"
#include "lustrin/fuentes.h"
#include "plataforma/dialogos.h"
#include "telarin/grid/grid_editable.h"
#include "telarin/textbox/textbox.h"

#include <QLabel>
#include <QToolButton>

namespace baseria::productos {

using editores::CajaDocumento;
using editores::DescripciónEditor;
using plataforma::Decimal;
using plataforma::Valor;
using P = SubProduccionProducto;

namespace {

// Builds a bold heading with a fixed height of 280 twips. The Qt parent owns the label, which is
// why the callers can ignore the returned pointer.
QLabel* RótuloProducción(QWidget* padre, const QString& texto, double x, double y, double ancho, int puntos = 9) {
    auto* l = new QLabel(texto, padre);
    l->setFont(lustrin::Fuente(QStringLiteral("Arial"), puntos, true));
    UbicarTwips(l, x, y, ancho, 280);
    return l;
}

// Rows of the first page, in twips from the page's top (each box sits 240 under its label).
constexpr double R0Producción = 120, S1Producción = 780, R1Producción = 1080, R2Producción = 1680, S2Producción = 2340, R3Producción = 2640, R4Producción = 3240, R5Producción = 3840,
                 R6Producción = 4440;

DescripciónEditor DescripciónProducción() {
    DescripciónEditor d;
    d.variación = {"SubProduccionProducto", "Negocios", "ProduccionServicios", "IdNegocio", P::kCódigo, 0, 3, false, false,
                   0, ""};
    // Tasks point to their order through IdProduccion, not through a column named like the order's
    // own key, IdNegocio, so the link is given apart. RevisarAntesDeGrabar queries the same
    // column.
    d.variación.claveLíneas = QStringLiteral("IdProduccion");
    // In task order; tasks given the same number keep the order they were added in.
    d.variación.númeroLíneas = QStringLiteral("OrdenTarea, Id");
    d.variación.usuarioLíneas = false;
    d.título = QStringLiteral("PRODUCCION");
    // Commands 0 to 3; command 4 does nothing and has no button.
    d.botones = QStringLiteral(
        "0|0|0|0;Salir|Grabar los cambios y salir|Agregar detalle de la compra|Borrar detalle de la compra;||||");
    d.iconos = {IconoBarra::Salir, IconoBarra::Grabar, IconoBarra::Agregar, IconoBarra::Borrar};
    d.comandosPropios = true;
    d.ancho = 14200;
    d.alto = 9000;
    d.pasos = {QStringLiteral("Información Cliente"), QStringLiteral("Diseño"), QStringLiteral("Lista de tareas"),
               QStringLiteral("Tallas y PLU")};
    d.pasosArriba = true;
    // The position of a box here is its Caja number: Código is 0, Cantidad 14, AjusteIncentivos
    // 22. That is why Fecha_Fin stands at 18, far from the dates it is drawn beside; a box
    // inserted midway would shift the constants after it.
    d.cajas = {
        CajaProducto("Código", "ORDEN No", -1, 240, 480, 1600),
        CajaProducto("Fecha", "Fecha", 0, 120, R0Producción, 1500, 26),
        CajaProducto("Fecha_Inicio", "Fecha Inicio", 0, 1740, R0Producción, 1500, 26),
        CajaProducto("IdCliente", "Cliente", 0, 120, R1Producción, 5200, 0, 2, "ClientesConsulta",
                     "IdCliente,Empresa,Dirección,Teléfono1,DíasFactura,AplicaRetención,IdRetención"),
        CajaProducto("IdCliente", "NIT O C.C.", 0, 5880, R1Producción, 2400, 0, 2, "ClientesConsulta",
                     "IdCliente,DocNúmero,Dirección,Teléfono1,DíasFactura,AplicaRetención,IdRetención"),
        CajaProducto("DirecciónCliente", "Dirección", 0, 120, R2Producción, 5200),
        CajaProducto("TeléfonoCliente", "Teléfono", 0, 5880, R2Producción, 2400),
        CajaProducto("Observación", "Observación", 0, 120, R6Producción, 13000),
        CajaProducto("IdAsesor", "Asesor", 0, 8400, R1Producción, 4720, 0, 2, "Empleados", "IdEmpleado,NombreEmpleado"),
        CajaProducto("IdEmpresa", "Empresa", 0, 8400, R0Producción, 4720, 0, 2, "EmpresasContables", "IdEmpresa,Nombre"),
        CajaProducto("Numeración", "", -1, 1960, 480, 2200),
        CajaProducto("Referencia", "Referencia", 0, 5880, R3Producción, 2400),
        CajaProducto("IdProducto", "Descripción del producto", 0, 120, R3Producción, 5200, 0, 2, "Productos",
                     "IdProducto,NombreProducto,PrecioVenta"),
        CajaProducto("Precio", "Precio", 0, 8400, R3Producción, 2300, 7),
        CajaProducto("Cantidad", "Cantidad", 0, 10820, R3Producción, 2300, 1),
        CajaProducto("CicloProduccion", "Cliclo producción", 0, 120, R4Producción, 2400),
        CajaProducto("Campaña", "Campaña", 0, 2640, R4Producción, 2400),
        CajaProducto("TipoCampaña", "Tipo", 0, 5160, R4Producción, 2400),
        CajaProducto("Fecha_Fin", "Fecha Fin", 0, 3360, R0Producción, 1500, 26),
        CajaProducto("BaseIncentivo", "Base incentivo", 0, 120, R5Producción, 2400, 13),
        CajaProducto("ValorIncentivo", "Valor Incentivo", 0, 2640, R5Producción, 2400, 6),
        CajaProducto("ValorIncentivo2", "Valor Incentivo 2", 0, 5160, R5Producción, 2400, 6),
        // A share of the incentive, kept as a fraction like every rate: shown as a percentage.
        CajaProducto("AjusteIncentivos", "Ajuste incentivo", 0, 7680, R5Producción, 2400, 13),
    };
    d.cajas[P::kCódigo].bloqueada = true;
    d.cajas[P::kNumeración].bloqueada = true;
    // Both customer boxes hold the customer; choosing in either fills the other
    // and the address and telephone.
    d.cajasParte = {P::kCliente, P::kNit};
    // Both customer lists above carry Dirección and Teléfono1 in the same places, third and
    // fourth, so a choice from either can fill these two boxes in the same way.
    d.parte = editores::InformaciónCliente(P::kDirección, P::kTeléfono);
    d.páginaGrid = P::kPáginaTareas;
    d.gridX = 120, d.gridY = 380, d.gridAncho = 13800, d.gridAlto = 5200;
    // CambioColumna depends on these positions: it tests columns 0 and 1 and writes text into
    // column 2. It also splits the chosen operation by the field list given here, where Duración,
    // IdSubCategoría and Marca are 2, 3 and 4 counting from 0.
    d.columnas = QStringLiteral(
        "OrdenTarea|Num|450|2|1|0||||0|0|0||;"
        "IdServicio|Operaciones|4300|0|0|2|Productos|IdProducto,NombreProducto,Duración,IdSubCategoría,Marca||0|0|0||"
        "IdCategoría = 4;"
        "IdSubCategoria|Tipo Tarea|1400|0|0|2|ConfproductosSubCategorías|IdSubCategoría,SubCategoría||1|0|0||IdCategoria=4;"
        "TipoMaquina|Tipo Maquina|3000|0|0|2|Vehículos|TipoVehículo,TipoVehículo||0|0|0||;"
        "SAM|SAM|950|1|4|0||||0|0|0||;"
        "Cantidad||700|1|1|0||||0|1|0||;"
        "SAM_Afectado|%|1000|1|4|0||||0|0|0||;"
        "%|Num|450|2|0|0||||0|1|0||;"
        "%|Descuento|1200|1|0|0||||0|0|0||;");
    // One caption, one place on the tasks page and one amount from Importes make up the single
    // total; the three lists go together.
    d.totales = {QStringLiteral("Totales")};
    d.formatoTotales = 4;
    d.lugaresTotales = {CajaProducto("", "Totales", P::kPáginaTareas, 11720, 5700, 2200)};
    return d;
}

RolesProducto RolesProducción() {
    RolesProducto r;
    // No product chain: the order only shares the grids and the pictures.
    r.nombre = r.código = r.clasificación = r.categoría = r.subCategoría = r.auxiliar = r.cuenta = -1;
    return r;
}

// The constant exists so that its initialiser runs at start-up and registers the opener.
// a.value(i) gives an empty text for a missing argument and toInt turns that into 0, so a call
// with the id alone opens an existing order with a lock flag of 0.
const bool registradoProducción = [] {
    RegistrarAbridor(QStringLiteral("SubProduccionProducto"), [](const QStringList& a) {
        return P::Modificar(a.value(0), a.value(1), static_cast<unsigned char>(a.value(2).toInt()));
    });
    return true;
}();

// A typed number (decimal comma or point), or nothing.
std::optional<Decimal> NúmeroProducción(const Valor& v) {
    // An empty box and a typed 0 stay apart: the first gives nothing, the second a number.
    // CamposLíneaNueva stores the 0 but leaves the field out for the empty box.
    if (v.EsNulo() || v.EsVacío()) return std::nullopt;
    if (v.tipo() != Valor::Tipo::Texto) return v.Decimal();
    return Decimal::Leer(comun::ConvertirPunto(v.Texto().trimmed()));
}

}  // namespace

// The base constructor has already built Txt, Fondo, TxtTotales and MS from the description when
// this body starts, so they can be used at once.
P::SubProduccionProducto(QWidget* padre) : EditorProducto(DescripciónProducción(), RolesProducción(), padre) {
    componentesProducto = false;
    cajasNoNegativas = {kPrecio, kCantidad, kBaseIncentivo, kValorIncentivo, kValorIncentivo2, kAjusteIncentivos};
    // Another name for the frame's grid, not a second grid.
    MsServicios = MS;

    struct Ayuda {
        int caja;
        const char* texto;
    };
    const Ayuda ayudas[] = {
        {kFecha, "Fecha de ingreso"},
        {kFechaInicio, "Fecha de entrega del producto"},
        {kFechaFin, "Fecha de entrega del producto"},
        {kCliente, "Nombre completo del cliente"},
        {kNit, "Número de la cedula o el N.I.T.  del cliente"},
        {kDirección, "Dirección del cliente"},
        {kAsesor, "Vendedor o asesor"},
        {kEmpresa, "Empresa contable"},
        {kObservación, "Información adicional sobre la negociación"},
        {kReferencia, "Información dereferencia del articulo"},
        {kProducto, "Producto o articulo "},
        {kCiclo, "Ciclo de producción"},
        {kTipoCampaña, "Tipo de campaña"},
        {kBaseIncentivo, "Apartir de que productividad se les paga incentivos"},
        {kValorIncentivo, "Valor del incentivo por cumplir meta"},
        {kValorIncentivo2, "Valor punto conceptual despues de cumplir meta"},
        {kAjusteIncentivos, "Porcentaje que se paga cuando la productividad sube a mas del 100%"},
    };
    for (const Ayuda& a : ayudas) Txt[std::size_t(a.caja)]->setToolTip(QString::fromUtf8(a.texto));
    for (int i : {kFecha, kFechaInicio, kFechaFin, kReferencia, kCampaña, kTipoCampaña})
        Txt[std::size_t(i)]->setAlignment(telarin::TextBox::Centro);
    for (int i : {kPrecio, kCantidad, kBaseIncentivo, kValorIncentivo, kValorIncentivo2, kAjusteIncentivos})
        Txt[std::size_t(i)]->setAlignment(telarin::TextBox::Derecho);
    Txt[kProducto]->setFiltroCombo(QStringLiteral("ListaVentas='1'"));
    // The note fills the rest of the page.
    Txt[kObservación]->setMultiLine(true);
    // The box starts at 4440 + 240 = 4680 and is as high as the page less 4840, which leaves 160
    // twips free at the bottom; taking 240 off the width leaves 120 on each side.
    UbicarTwips(Txt[kObservación], 120, R6Producción + 240, TwX(Fondo[0]->width()) - 240, TwY(Fondo[0]->height()) - R6Producción - 400);

    RótuloProducción(Fondo[0], QStringLiteral("Información del cliente"), 120, S1Producción - 60, 6000, 10);
    RótuloProducción(Fondo[0], QStringLiteral("Información del producto"), 120, S2Producción - 60, 6000, 10);
    // Its parent is the window and not a page, so it does not go away when the page changes.
    RótuloProducción(this, QStringLiteral("Orden de producción"), 4400, 720, 4000, 11);

    const char* ayudasCmd[] = {"Crear un nuevo cliente", "Crear nuevo producto"};
    // Same order as ayudasCmd and as the numbers Cmd_Click tests: 0 goes with the customer, 1 with
    // the product.
    const int junto[] = {kCliente, kProducto};
    for (int i = 0; i < 2; ++i) {
        telarin::TextBox* t = Txt[std::size_t(junto[i])];
        // geometry() is measured from the parent, so the button takes the box's parent to share
        // its coordinates.
        Cmd[i] = new QToolButton(t->parentWidget());
        Cmd[i]->setObjectName(QStringLiteral("Cmd%1").arg(i));
        Cmd[i]->setText(QStringLiteral("+"));
        Cmd[i]->setToolTip(QString::fromUtf8(ayudasCmd[i]));
        // right() is the last pixel inside the box, so + 6 leaves five free: a box from 10 to 109
        // puts the button at 115.
        Cmd[i]->setGeometry(t->geometry().right() + 6, t->y(), t->height() + 4, t->height());
        QObject::connect(Cmd[i], &QToolButton::clicked, this, [this, i] { Cmd_Click(i); });
    }

    PáginaImágenes(Fondo[kPáginaDiseño], QStringLiteral("Diseño de la Prenda"), QStringLiteral("Diseñoprenda"),
                   QStringLiteral("Produccion"));

    RótuloProducción(Fondo[kPáginaTareas], QStringLiteral("Lista de operaciones"), 120, 60, 6000);
    TxtTotales[0]->setAlignment(telarin::TextBox::Centro);

    MsTallas = new telarin::GridEditable(Fondo[kPáginaTallas]);
    UbicarTwips(MsTallas, 120, 120, 4200, 5400);
    MsTallas->GuardarPropiedades(QStringLiteral("PLU|PLU|1200|2|0|0||||0|0|0||;"
                                                "TALLA|TALLA|1200|2|0|0||||0|0|0||;"
                                                "Cantidad|Cantidad|1200|1|2|0||||0|0|0||;"
                                                "%||2|1|0|0||||0|1|0||;"));
    GridProducto tallas{MsTallas, QStringLiteral("ProduccionReferencias"), QStringLiteral("IdProduccion")};
    tallas.noNegativas = {QStringLiteral("Cantidad")};
    // The local description is moved into the frame and the pointer kept is to the frame's own
    // entry, the one OperaciónPropia hands to NuevaFila and BorrarFila. The local must not be used
    // after this line.
    tallas_ = &AgregarGrid(std::move(tallas));
}

// MostrarModal comes back once the window is closed; the editor is still alive then, so its flag
// and result can be read before it is destroyed on return.
QString P::Modificar(const QString& id, const QString& nuevo, unsigned char bloquear) {
    SubProduccionProducto f;
    f.AbrirProducción(id, nuevo, bloquear);
    MostrarModal(f);
    // An existing order answers its id whether it was saved or left.
    return f.nuevaOrden_ == 1 ? f.Resultado() : id.trimmed();
}

void P::AbrirProducción(const QString& id, const QString& nuevo, unsigned char bloquear) {
    const std::optional<Decimal> n = Decimal::Leer(comun::ConvertirPunto(nuevo.trimmed()));
    // "1", " 1 " and "1,0" all ask for a new order; 0, 2 or a text that is no number mean an
    // existing one. The flag is kept because Modificar needs it after the window closes.
    nuevaOrden_ = n && *n == Decimal(1) ? 1 : 0;
    // This goes before the buttons are set, because SoloLectura() has to answer for the order
    // being opened.
    AbrirRegistro(id, nuevaOrden_, bloquear);
    // Creating a customer or a product changes the order: not while it is locked.
    for (QToolButton* b : Cmd) b->setEnabled(!SoloLectura());
}

void P::Cmd_Click(int índice) {
    // Tested here too, although a locked order disables the buttons, because the method is public
    // and can be called without a click.
    if (SoloLectura() || Cerrada()) return;
    if (índice == 0) {
        const long long cliente = ventas::NuevoContactoPorEditor();
        if (cliente <= 0) return;
        Txt[kCliente]->LlenarDatos(Valor(cliente), 0, 1);
        // As a choice in the box: the tax-number box, address and telephone follow.
        emit Txt[kCliente]->CambioValor(Valor(QString::number(cliente)));
        return;
    }
    // The new product takes the catalogue's next free code: a fixed code would
    // be refused as a duplicate from the second product on.
    QString código;
    try {
        // Asked for before the editor opens: if the database fails, the message is shown and no
        // product is started.
        código = EditorProducto::SiguienteCódigoLibre(*comun::ConexiónCompartida());
    } catch (const plataforma::ErrorBaseDatos& e) {
        plataforma::MsgBox(e.Mensaje(), plataforma::Crítico, Descripción().título);
        return;
    }
    // The editor is looked up by its registered name. No value back means nothing could be opened
    // and gets a message; an answer that is not a positive number means there is no product to
    // choose and ends quietly.
    const std::optional<QString> r =
        AbrirPorNombre(QStringLiteral("SubProductoInfBasico"), {QStringLiteral("0"), QStringLiteral("1"), código});
    if (!r) {
        plataforma::MsgBox(QStringLiteral("Función no disponible"), plataforma::Información);
        return;
    }
    const long long producto = r->trimmed().toLongLong();
    if (producto <= 0) return;
    Txt[kProducto]->LlenarDatos(Valor(producto), 0, 1);
}

editores::ImportesLínea P::Importes(int fila) const {
    editores::ImportesLínea l;
    l.totales = {CampoLínea(fila, QStringLiteral("SAM")).Decimal()};
    return l;
}

// The number is a count, not a search for the highest: with 4 tasks in the list the next is 5,
// whatever numbers they carry. If another task has it too, Id decides their order.
std::vector<std::pair<QString, Valor>> P::CamposLíneaNueva() const {
    // A new task is done on the whole order and takes the next number.
    std::vector<std::pair<QString, Valor>> campos{{QStringLiteral("OrdenTarea"), Valor(MS->CantidadRegistros() + 1)}};
    const std::optional<Decimal> cantidad = NúmeroProducción(Txt[kCantidad]->Text());
    // A missing, unreadable or negative quantity is left out of the row instead of being written
    // as 0.
    if (cantidad && *cantidad >= Decimal()) campos.push_back({QStringLiteral("Cantidad"), Valor(*cantidad)});
    return campos;
}

// For a chosen operation, `datos` holds the fields of its list row joined by |. With
// "25|Cerrar|1,5|8|Plana" the task gets SAM 1.5, type 8 and machine Plana. A new choice replaces
// all three, even when the operation lacks them, so nothing stays from the one before.
void P::CambioColumna(int fila, int columna, const QString& datos) {
    if (columna == 0) {
        // A new task number: the list is read again in the new order.
        MS->RefrescarFila(fila, -1);
        return;
    }
    if (columna != 1) return;
    // The operation chosen: its standard minutes, machine and task type.
    const QStringList campos = datos.split(u'|');
    const std::optional<Decimal> sam = Decimal::Leer(comun::ConvertirPunto(campos.value(2).trimmed()));
    MS->Save_Fields(QStringLiteral("SAM"), Valor(sam ? *sam : Decimal()));
    const QString máquina = campos.value(4).trimmed();
    MS->Save_Fields(QStringLiteral("TipoMaquina"), máquina.isEmpty() ? Valor::Nulo() : Valor(máquina));
    // toLongLong gives 0 for an unreadable text, which could pass for a key; `ok` tells the two
    // apart, and null is stored when there is no type.
    bool ok = false;
    const long long tipo = campos.value(3).trimmed().toLongLong(&ok);
    MS->Save_Fields(QStringLiteral("IdSubCategoria"), ok ? Valor(tipo) : Valor::Nulo());
    QString nombre;
    if (ok) {
        try {
            plataforma::Registros r = comun::ConexiónCompartida()->Consultar(
                QStringLiteral("SELECT SubCategoría FROM ConfproductosSubCategorías WHERE IdSubCategoría = ?"), {tipo});
            if (!r.Fin()) nombre = r.Campo(0).Texto();
        } catch (const plataforma::ErrorBaseDatos&) {
            // The cell then shows the stored key's own text.
        }
    }
    // The key is already saved by now and this changes the text shown, so a cell out of range is
    // passed over without a message.
    try {
        if (!nombre.isEmpty()) MS->GrabarCelda(fila, 2, nombre);
    } catch (const std::out_of_range&) {
    }
}

// True means the command is dealt with here; false leaves it to the caller. Adding or deleting on
// a page without a grid also answers true, so the press does nothing there instead of reaching the
// tasks, which are not in view.
bool P::OperaciónPropia(int índice) {
    if (índice != 2 && índice != 3) return false;
    // Rows are added and deleted on the grid of the page in front; the other pages have none.
    if (PáginaActual() == kPáginaTareas) {
        if (índice == 2) NuevaLínea();
        else BorrarLínea();
    } else if (PáginaActual() == kPáginaTallas) {
        if (índice == 2) NuevaFila(*tallas_);
        else BorrarFila(*tallas_);
    }
    return true;
}

void P::RevisarAntesDeGrabar(plataforma::Conexión& c) {
    EditorProducto::RevisarAntesDeGrabar(c);
    // The rows are checked in the table because they are written there as they are added. In SQL a
    // null compared with 0 is not true, so a task with an empty field passes, while a single row
    // with SAM = -0.5 is enough to throw and stop the save.
    plataforma::Registros r = c.Consultar(QStringLiteral("SELECT COUNT(*) FROM ProduccionServicios WHERE IdProduccion = ? AND "
                                                         "(SAM < 0 OR Cantidad < 0 OR SAM_Afectado < 0)"),
                                          {IdRegistro().toLongLong()});
    if (!r.Fin() && r.Campo(0).Entero() > 0)
        throw plataforma::ErrorBaseDatos(plataforma::CategoríaError::Otro,
                                         QStringLiteral("Los minutos, cantidades y porcentajes de las tareas no pueden ser negativos"));
}

}  // namespace baseria::productos
