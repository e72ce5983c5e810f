/*
 * Walks the user through a return note, page by page, for a customer or for a supplier; one class
 * serves both and takes the texts, views and keys that differ from a table. Iniciar opens the
 * frame on record "0", which stands for a note not created yet, while the early pages gather the
 * company, the party and the party's tax data. CambioPágina creates the note when the product page
 * is entered, and from then on the company and the party are fixed. Two grids then show the same
 * line table, MS on the product page and MsNota on the review page, and they stay in step by
 * writing one and rereading the other.
 */
#include "baseria/notas/asistente_nota.h"

#include "basedatos/documentos/contabilizacion.h"

#include "baseria/abridores/registro_abridores.h"
#include "baseria/documentos/documentos_encabezados.h"
#include "baseria/productos/codigo_producto.h"
#include "baseria/productos/editor_producto.h"
#include "baseria/ventas/sub_factura.h"
#include "comun/conexion_compartida.h"
#include "comun/variables.h"
#include "lustrin/fuentes.h"
#include "lustrin/propiedades.h"
#include "plataforma/dialogos.h"
#include "telarin/barras/barrt.h"
#include "telarin/grid/filas_editables.h"
#include "telarin/grid/grid_editable.h"
#include "telarin/textbox/textbox.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <map>

namespace baseria::notas {

using editores::CajaDocumento;
using editores::DescripciónEditor;
using plataforma::Decimal;
using plataforma::Valor;
using ventas::CajaVenta;

namespace {

// The lambda runs during static initialization, so both wizards can be opened by name without a
// call from elsewhere. The argument list is ignored because a wizard starts a new note each time.
const bool registradoAsistenteNota = [] {
    RegistrarAbridor(QStringLiteral("SubNotasDébitoClienteWizar"),
                     [](const QStringList&) { return SubNotasDébitoClienteWizar::AbrirWizar(); });
    RegistrarAbridor(QStringLiteral("SubNotasCréditoProveedoresWizar"),
                     [](const QStringList&) { return SubNotasCréditoProveedoresWizar::AbrirWizar(); });
    return true;
}();

constexpr int kRevisión = AsistenteNota::kRevisión;

// Takes the box by value, so the caller's temporary is changed and handed back. Each header box of
// the description passes through here, which puts the whole header on the review page.
CajaDocumento EnRevisión(CajaDocumento k) {
    k.página = kRevisión;
    return k;
}

// The two customer lists differ in their second column, Empresa or DocNúmero. Both begin with the
// key, which lets the name box and the tax id box hold the same value and fill each other.
const char* const kCamposCliente = "IdCliente,Empresa,Dirección,Teléfono1,DíasFactura,AplicaRetención,IdRetención";
const char* const kCamposNit = "IdCliente,DocNúmero,Dirección,Teléfono1,DíasFactura,AplicaRetención,IdRetención";
const char* const kCamposProveedor =
    "IdProveedor,Empresa,Dirección,Teléfono1,NombreContacto,DíasFactura,FacturaIva,AplicaRetención,FacturaIVAIncluido,IdRetención";
const char* const kCamposNitProveedor =
    "IdProveedor,DocNúmero,Dirección,Teléfono1,NombreContacto,DíasFactura,FacturaIva,AplicaRetención,FacturaIVAIncluido,"
    "IdRetención";

// What sets the two wizards apart, by party.
struct Parte {
    // Serves as the key for VariaciónDe and matches the name the wizard is registered under.
    const char* editor;
    const char* título;
    const char* consulta;      // the party's view
    const char* clave;         // its key
    const char* campos;        // list fields by name
    const char* camposNit;     // list fields by tax id
    const char* nombre;        // "cliente", "proveedor"
    const char* rótulo;        // "Cliente", "Proveedor"
};
const Parte kParteCliente = {"SubNotasDébitoClienteWizar", "NOTA DEBITO(Cliente)", "ClientesConsulta", "IdCliente",
                        kCamposCliente, kCamposNit, "cliente", "Cliente"};
const Parte kParteProveedor = {"SubNotasCréditoProveedoresWizar", "NOTA CRÉDITO(Proveedor)", "ProveedoresConsulta",
                          "IdProveedor", kCamposProveedor, kCamposNitProveedor, "proveedor", "Proveedor"};
// The reference points to a constant with static lifetime, so callers may keep it.
const Parte& De(bool deCliente) { return deCliente ? kParteCliente : kParteProveedor; }
// The table texts are plain char literals with accents, so they must be decoded as UTF-8 to give
// the right column names and titles.
QString U(const char* t) { return QString::fromUtf8(t); }

// A free function and not a member, because its result is an argument of the SubNota constructor
// and must be complete before the wizard object exists.
DescripciónEditor DescripciónWizar(bool deCliente) {
    const Parte& p = De(deCliente);
    DescripciónEditor d;
    // The result is dereferenced directly, so both names in the party table must be known to
    // VariaciónDe.
    d.variación = *editores::VariaciónDe(U(p.editor));
    d.título = U(p.título);
    d.botones = QStringLiteral("0|0|1|1|1;Salir|Grabar y salir|Imprimir documento|Exportar a PDF|Enviar por correo;||||");
    d.iconos = {IconoBarra::Salir, IconoBarra::Grabar, IconoBarra::Imprimir, IconoBarra::Imprimir, IconoBarra::Buscar};
    d.ancho = 14800;
    d.alto = 8600;
    // The position of a step is its page index, the one CambioPágina receives and Fondo is indexed
    // by. A step inserted here shifts the page constants after it.
    d.pasos = {QStringLiteral("Inicio"), QStringLiteral("Empresa contable"), QStringLiteral("Cliente"),
               QStringLiteral("I.V.A. y Retención"), QStringLiteral("Lista de productos"), QStringLiteral("Revisión  la Nota"),
               QStringLiteral("Imprimir")};
    // Boxes at this coordinate lie outside the page: they stay part of the header but the user
    // does not see them. The order of the list matters, since boxes are reached by SubNota's
    // constants such as kEmpresa and kRetención. Where the two wizards differ, they change a box's
    // column and keep its position.
    const double fuera = -4000;
    d.cajas = {
        EnRevisión(CajaVenta("CódigoNota", "", fuera, fuera, 1600, 0, 0, "", "", true)),
        EnRevisión(CajaVenta("Fecha", "Fecha", 120, 120, 2500, 25)),
        deCliente ? EnRevisión(CajaVenta("CódigoFactura", "No Factura", 2740, 120, 1900))
                  : EnRevisión(CajaVenta("DocumentoProveedor", "Documento proveedor", 2740, 120, 1900)),
        EnRevisión(CajaVenta(p.clave, p.rótulo, 4760, 120, 3000, 0, 2, p.consulta, p.campos)),
        EnRevisión(CajaVenta(p.clave, "NIT O C.C.", 7880, 120, 1700, 0, 2, p.consulta, p.camposNit)),
        EnRevisión(CajaVenta("Dirección", "Dirección", 120, 700, 3020)),
        EnRevisión(CajaVenta("Teléfono", "Teléfono", 3260, 700, 1700)),
        deCliente ? EnRevisión(CajaVenta("IdVendedor", "Vendedor", 5080, 700, 3200, 0, 2, "Empleados", "IdEmpleado,NombreEmpleado"))
                  : EnRevisión(CajaVenta("Contacto", "Vendedor", 5080, 700, 3200)),
        EnRevisión(CajaVenta("FacturarIVA", "Factura I.V.A.", 8400, 940, 2000, 0, 1)),
        EnRevisión(CajaVenta(deCliente ? "Retención" : "ValorRetención", "Retención", 120, 1280, 1400, 7)),
        EnRevisión(CajaVenta("IvaRetención", "Rete I.V.A.", 1640, 1280, 1500, 7)),
        EnRevisión(CajaVenta("IdElaborado", "Empleado que elaboro el documento", 3260, 1280, 3200, 0, 2, "Empleados",
                             "IdEmpleado,NombreEmpleado")),
        EnRevisión(CajaVenta("Numeración", "", fuera, fuera, 1600, 0, 0, "", "", true)),
        EnRevisión(CajaVenta("IdEmpresa", "Empresa", 6580, 1280, 3300, 0, 2, "EmpresasContables", "IdEmpresa,Nombre")),
        EnRevisión(CajaVenta("TipoRetención", "", fuera, fuera, 1600, 0, 2, "RetencionesConsulta",
                             "IdRetención,Retención,Porcentaje,Base")),
        EnRevisión(CajaVenta("AplicarRetención", "", fuera, fuera, 1600, 0, 1)),
    };
    // The company and the numbering are the creation's: not typed here.
    d.cajas[SubNota::kEmpresa].bloqueada = true;
    d.txtFecha = SubNota::kFecha;
    d.txtEmpresa = SubNota::kEmpresa;
    d.txtNumeración = SubNota::kNumeración;
    // Both boxes are bound to the party's key, one listing it by name and the other by tax id.
    d.cajasParte = {SubNota::kParte, SubNota::kNit};
    d.parte = editores::InformaciónCliente(SubNota::kDirección, SubNota::kTeléfono);
    // Columns count from 0, and CeldasRevisión writes columns 4, 5 and 7 by number: Total,
    // TotalIva and Valor ICO. Moving a column here means changing those numbers too. Columns named
    // % have no table field behind them. The product list carries the sale price for a customer
    // and the cost price for a supplier.
    d.columnas = QStringLiteral("IdProducto|Descripción|3600|0|0|2|Productos|IdProducto,NombreProducto,%1,IvaPorcentaje,"
                                "PorcentajeComisión|Nota|0|0|0||;")
                     .arg(deCliente ? QStringLiteral("PrecioVenta") : QStringLiteral("PrecioCosto")) +
                 QStringLiteral(
        "PrecioUnidad|Precio Unidad|1400|1|7|0||||0|0|0||;"
        "Cantidad|Cantidad|900|1|2|0||||0|0|0||;"
        "IvaPorcentaje|I.V.A.|900|1|12|0||||0|0|0||;"
        "%|Total|1400|1|7|0||||0|0|0||;"
        "%|TotalIva|1200|1|2|0||||0|0|0||;"
        "ICO_Porcentaje|I.C.O.|700|1|12|0||||0|0|0||;"
        "%|Valor ICO|1200|1|2|0||||0|1|0||;");
    d.páginaGrid = AsistenteNota::kProductos;
    d.gridX = 120, d.gridY = 900, d.gridAncho = 11900, d.gridAlto = 5600;
    d.totales = {QStringLiteral("Bruto"), QStringLiteral("IVA"), QStringLiteral("Neto"), QStringLiteral("I.C.O.")};
    d.formatoTotales = 7;
    d.comandosPropios = true;
    return d;
}

QLabel* Etiqueta(QWidget* padre, const QString& texto, double x, double y, double ancho, double alto = 260,
                 bool negrilla = false, int tamaño = 9) {
    auto* l = new QLabel(texto, padre);
    l->setFont(lustrin::Fuente(QStringLiteral("Arial"), tamaño, negrilla));
    // Text wraps in labels taller than 300 twips: the default 260 holds one line, while the 400
    // and 700 used for headings and paragraphs may break.
    l->setWordWrap(alto > 300);
    UbicarTwips(l, x, y, ancho, alto);
    return l;
}

// Places a box under its label and returns it. Appearance 1 is a check box that shows the label as
// its own caption, so no separate label is made; appearance 2 is a list that needs a source and
// its fields.
telarin::TextBox* CajaPágina(QWidget* padre, const QString& rótulo, const QString& campo, double x, double y, double ancho,
                       short formato = 0, int apariencia = 0, const QString& origen = QString(), const QString& campos = QString()) {
    auto* t = new telarin::TextBox(padre);
    t->setDataField(campo);
    t->setFormatoTexto(formato);
    if (apariencia != 0) t->setApariencia(apariencia);
    if (apariencia == 1) t->setCaption(rótulo);
    if (apariencia == 2) {
        t->setRowSource(origen);
        t->setListField(campos);
        t->setValidarLista(1);
    }
    // The label takes the first 260 twips and the box starts below it: with y = 1300 the box sits
    // at 1560, the height at which the button beside the party boxes is placed.
    UbicarTwips(t, x, y + 260, ancho, 330);
    if (apariencia != 1) Etiqueta(padre, rótulo, x, y, ancho, 260, true, 8);
    return t;
}

}  // namespace

// Fills the pages the frame has made from the description. deCliente_ is set once here and the
// later methods branch on it. The boxes created on these pages are separate from the note's header
// boxes: they feed cliente_ and the party's own tables.
AsistenteNota::AsistenteNota(bool deCliente, QWidget* padre)
    : SubNota(DescripciónWizar(deCliente), OrigenNota{}, padre), deCliente_(deCliente) {
    const Parte& parte = De(deCliente);
    const QString nombre = U(parte.nombre), rótulo = U(parte.rótulo);
    QWidget* p0 = Fondo[kInicio];
    Etiqueta(p0,
             deCliente ? QStringLiteral("Ayudante para crear una nota de devolución de factura")
                       : QStringLiteral("Ayudante para crear una nota de devolución a un proveedor"),
             240, 240, 11000, 400, true, 14);
    Etiqueta(p0,
             QStringLiteral("Siga los pasos de la izquierda: la empresa contable, el %1, sus datos de I.V.A. y "
                            "retención y los productos devueltos.")
                 .arg(nombre),
             240, 900, 9000, 700);
    Etiqueta(p0,
             deCliente ? QStringLiteral("Cuando termine este proceso se creará una nota crédito la cual puede revisar por el "
                                        "menú ajuste notas de devoluciones clientes")
                       : QStringLiteral("Cuando termine este proceso se creará una nota crédito la cual puede revisar por el "
                                        "menú ajuste notas de devoluciones proveedores"),
             240, 1700, 9000, 700);

    QWidget* p1 = Fondo[kEmpresaContable];
    Etiqueta(p1, QStringLiteral("Empresa contable"), 240, 240, 6000, 400, true, 14);
    Etiqueta(p1, QStringLiteral("Seleccione la empresa contable por la cual se va acrear la nota crédito"), 240, 800, 9000);

    QWidget* p2 = Fondo[kCliente];
    auto* título = Etiqueta(p2, QStringLiteral("PASO 2: ") + rótulo.toUpper(), 240, 240, 6000, 400, true, 14);
    título->setObjectName(QStringLiteral("LblTítulo"));
    Etiqueta(p2,
             deCliente ? QStringLiteral("Elija el cliente que devuelve los productos por su nombre o por su documento, o créelo.")
                       : QStringLiteral("Elija el proveedor al que se devuelven los productos por su nombre o por su documento, "
                                        "o créelo."),
             240, 800, 10000);
    TxtCliente.push_back(CajaPágina(p2, rótulo, U(parte.clave), 240, 1300, 5200, 0, 2, U(parte.consulta), U(parte.campos)));
    TxtCliente.push_back(
        CajaPágina(p2, QStringLiteral("NIT O C.C."), U(parte.clave), 5600, 1300, 2200, 0, 2, U(parte.consulta), U(parte.camposNit)));
    // The index is captured by value and tells ClienteElegido which of the two boxes changed, so
    // that it can fill the other one.
    for (int i = 0; i < 2; ++i)
        QObject::connect(TxtCliente[std::size_t(i)], &telarin::TextBox::CambioValor, this,
                         [this, i](const Valor& v) { ClienteElegido(i, v); });
    CmdCrearCliente = new QPushButton(QStringLiteral("Crear ") + nombre, p2);
    UbicarTwips(CmdCrearCliente, 7960, 1560, 1600, 380);
    QObject::connect(CmdCrearCliente, &QPushButton::clicked, this, [this] { CrearCliente(); });

    QWidget* p3 = Fondo[kIvaRetención];
    Etiqueta(p3, QStringLiteral("I.V.A. Y RETENCIÓN DEL ") + rótulo.toUpper(), 240, 240, 9000, 400, true, 14);
    // Positions in this list count. LlenarCamposCliente fills box i from column i of its SELECT,
    // and for a customer box 2 is the credit limit and box 4 the adviser. A new box needs its
    // column at the same place in that SELECT, and its data field is the column GrabarCliente
    // updates.
    if (deCliente) EditarCliente = {
        CajaPágina(p3, QStringLiteral("Este cliente aplica retención"), QStringLiteral("AplicaRetención"), 240, 1000, 4000, 0, 1),
        CajaPágina(p3, QStringLiteral("Concepto y base de  retención"), QStringLiteral("IdRetención"), 240, 1500, 5200, 0, 2,
             QStringLiteral("ConfTablaRetenciones"), QStringLiteral("IdRetención,NombreRetención")),
        CajaPágina(p3, QStringLiteral("Cupo de endeudamiento permitido a este cliente"), QStringLiteral("ValorCupo"), 240, 2200, 4200, 7),
        CajaPágina(p3, QStringLiteral("Días de plazo para pagar esta la factura"), QStringLiteral("DíasFactura"), 4600, 2200, 4200),
        CajaPágina(p3, QStringLiteral("Asesor o persona que atiende este cliente"), QStringLiteral("IdVendedor"), 240, 2900, 5200, 0, 2,
             QStringLiteral("Empleados"), QStringLiteral("IdEmpleado,NombreEmpleado")),
    };
    else EditarCliente = {
        CajaPágina(p3, QStringLiteral("Aplicar retención en a este proveedor"), QStringLiteral("AplicaRetención"), 240, 1000, 4400, 0, 1),
        CajaPágina(p3, QStringLiteral("Concepto y base de  retención"), QStringLiteral("IdRetención"), 240, 1500, 5200, 0, 2,
             QStringLiteral("ConfTablaRetenciones"), QStringLiteral("IdRetención,NombreRetención")),
        CajaPágina(p3, QStringLiteral("Este proveedor factura I.V.A"), QStringLiteral("FacturaIva"), 5600, 1000, 4400, 0, 1),
        CajaPágina(p3, QStringLiteral("El I.V.A. esta incluido en el precio del producto"), QStringLiteral("FacturaIVAIncluido"),
             5600, 1500, 5200, 0, 1),
        CajaPágina(p3, QStringLiteral("Cupo"), QStringLiteral("ValorCupo"), 240, 2200, 4200, 7),
        CajaPágina(p3, QStringLiteral("Días de plazo"), QStringLiteral("DíasFactura"), 4600, 2200, 2000),
        CajaPágina(p3, QStringLiteral("Contacto"), QStringLiteral("NombreContacto"), 240, 2900, 5200),
    };
    // Offers just the employees marked as advisers. The test on deCliente is needed because box 4
    // of the supplier's list is the credit limit, not a list.
    if (deCliente) EditarCliente[4]->setFiltroCombo(QStringLiteral("SWAsesor=1"));
    // A change in one of these boxes sets the flag that makes CrearNota write the party's data
    // before it creates the note.
    for (telarin::TextBox* t : EditarCliente)
        QObject::connect(t, &telarin::TextBox::CambioValor, this, [this] { clienteEditado_ = true; });
    if (deCliente) {
        // These two have no data field because they show computed values, and they are locked for
        // the same reason. The supplier wizard leaves TxtDeuda empty.
        TxtDeuda = {CajaPágina(p3, QStringLiteral("Cupo utilizado o deudas pendientes"), QString(), 240, 3600, 4200, 7),
                    CajaPágina(p3, QStringLiteral("Cupo disponible"), QString(), 4600, 3600, 4200, 7)};
        for (telarin::TextBox* t : TxtDeuda) t->setLocked(true);
    }

    QWidget* p4 = Fondo[kProductos];
    BrtProductos = new telarin::BarrT(p4);
    BrtProductos->setObjectName(QStringLiteral("BrtProductos"));
    {
        lustrin::ConjuntoPropiedades pb;
        // The position of an icon is the number OperaciónProductos receives, so this order, the
        // button texts below and the cases of that switch must agree.
        const std::vector<IconoBarra> iconos = {IconoBarra::Agregar, IconoBarra::BorrarDetalle, IconoBarra::Buscar,
                                                IconoBarra::Funciones, IconoBarra::Producto};
        pb.Escribir(QStringLiteral("Título"), QStringLiteral("LISTA DE PRODUCTOS"));
        pb.Escribir(QStringLiteral("CantidadBotones"), int(iconos.size()));
        pb.Escribir(QStringLiteral("PropiedadesBotones"),
                    QStringLiteral("0|0|0|0|0;Agregar producto|Borrar producto|Agregar observación|Configuración avanzada|"
                                   "Crear producto nuevo;||||"));
        for (std::size_t i = 0; i < iconos.size(); ++i)
            pb.Escribir(QStringLiteral("BotonIcon") + QString::number(i), ImagenIconoBarra(iconos[i]));
        BrtProductos->LeerPropiedades(pb);
    }
    UbicarTwips(BrtProductos, 120, 60, 11900, 420);
    QObject::connect(BrtProductos, &telarin::BarrT::Operacion, this, [this](int i) { OperaciónProductos(i); });
    Etiqueta(p4, QStringLiteral("Código del producto"), 120, 520, 2400, 260, true, 8);
    TxtComando = new QLineEdit(p4);
    TxtComando->setObjectName(QStringLiteral("TxtComando"));
    UbicarTwips(TxtComando, 2520, 500, 3000, 330);
    QObject::connect(TxtComando, &QLineEdit::returnPressed, this, [this] {
        // The text is copied and the box emptied first, so it is ready for the next code even if
        // handling this one opens a dialog.
        const QString código = TxtComando->text();
        TxtComando->clear();
        AgregarPorCódigo(código);
    });

    // The totals belong to the review page.
    QWidget* p5 = Fondo[kRevisión];
    LblCódigo->setParent(p5);
    // Qt hides a widget when it is given a new parent, so it has to be shown again after the move.
    // The same holds for the total boxes below.
    LblCódigo->show();
    UbicarTwips(LblCódigo, 9900, 1900, 2000, 420);
    Etiqueta(p5, QStringLiteral("CONSECUTIVO"), 9900, 1660, 2000, 240, true, 8)->setAlignment(Qt::AlignRight);
    const char* const rótulos[] = {"Bruto", "IVA", "Neto", "I.C.O."};
    // Bounded by both lists, so a different number of total boxes cannot run past the labels. Each
    // box is 1900 twips wide with a gap of 140: the four start at 3840, 5880, 7920 and 9960, and
    // the last ends at 11860, inside the grid's right edge at 12020.
    for (std::size_t i = 0; i < TxtTotales.size() && i < std::size(rótulos); ++i) {
        TxtTotales[i]->setParent(p5);
        const double x = 3840 + double(i) * 2040;
        Etiqueta(p5, QString::fromUtf8(rótulos[i]), x, 2900, 1900, 260, true, 8);
        UbicarTwips(TxtTotales[i], x, 3160, 1900, 330);
        TxtTotales[i]->show();
    }
    // The lines again, under the totals: read back at each visit of the page.
    MsNota = new telarin::GridEditable(p5);
    MsNota->setObjectName(QStringLiteral("MsNota"));
    // The same detail table that the product page's grid edits.
    MsNota->setConexionTabla(Descripción().variación.detalles);
    MsNota->setNuevo_Ultimo(1);
    // Same columns as the product grid with a wider VAT column. The order must stay equal, because
    // CeldasRevisión addresses cells by column number.
    MsNota->GuardarPropiedades(QString(Descripción().columnas).replace(QStringLiteral("IvaPorcentaje|I.V.A.|900|"),
                                                                       QStringLiteral("IvaPorcentaje|I.V.A.|1000|")));
    UbicarTwips(MsNota, 120, 3700, 11900, 2700);
    // The computed columns are filled in when the grid asks for a row's cells to be updated.
    QObject::connect(MsNota, &telarin::GridEditable::ActualizarCelda, this, [this](int fila) { CeldasRevisión(fila); });
    Etiqueta(Fondo[kImprimir],
             QStringLiteral("La nota se imprime desde el menú de notas de devoluciones de %1.")
                 .arg(deCliente ? QStringLiteral("clientes") : QStringLiteral("proveedores")),
             240, 240, 9000, 400);
}

QString SubNotasDébitoClienteWizar::AbrirWizar() {
    // The wizard lives on the stack for the length of the modal dialog, and its result is read
    // before it is destroyed. Iniciar must come first, since it opens the empty record and builds
    // the company list.
    SubNotasDébitoClienteWizar f;
    f.Iniciar();
    MostrarModal(f);
    return f.Resultado();
}

QString SubNotasCréditoProveedoresWizar::AbrirWizar() {
    SubNotasCréditoProveedoresWizar f;
    f.Iniciar();
    MostrarModal(f);
    return f.Resultado();
}

// Puts the wizard in its starting state: no party, no note, and the company preset when the user
// has just one.
void AsistenteNota::Iniciar() {
    cliente_.clear();
    clienteEditado_ = false;
    for (int b = 2; b <= 4; ++b) BarrT->MostraOcultarBoton(b, 1);
    const comun::VariablesSesión& s = comun::VariablesBaseria();
    // "0" means that no company is chosen, and CrearNota refuses it. A user limited to one company
    // gets it here, because their check box is disabled and will not report a click.
    empresa_ = s.SWTodasEmpresa == 1 ? QStringLiteral("0") : QString::number(s.IdEmpresa);
    Abrir(QStringLiteral("0"), 0, 0);
    LlenarEmpresas();
    for (telarin::TextBox* t : TxtCliente) {
        t->setLocked(false);
        t->LlenarDatos(Valor(0), 0);
    }
    // Set after Abrir, so that a page change made while opening does not count as the page to go
    // back to.
    páginaAnterior_ = kInicio;
}

void AsistenteNota::LlenarEmpresas() {
    // The old boxes are deleted first, so a second call does not leave duplicates on the page.
    for (QCheckBox* c : ChkEmpresa) delete c;
    ChkEmpresa.clear();
    const bool todas = comun::VariablesBaseria().SWTodasEmpresa == 1;
    try {
        plataforma::Registros r = todas ? comun::ConexiónCompartida()->Consultar(
                                              QStringLiteral("SELECT IdEmpresa, Nombre FROM EmpresasContables ORDER BY Nombre"))
                                        : comun::ConexiónCompartida()->Consultar(
                                              QStringLiteral("SELECT IdEmpresa, Nombre FROM EmpresasContables WHERE IdEmpresa = ?"),
                                              {comun::VariablesBaseria().IdEmpresa});
        for (; !r.Fin(); r.MoverSiguiente()) {
            auto* c = new QCheckBox(r.Campo(1).Texto(), Fondo[kEmpresaContable]);
            // The box shows the name, so the id travels with it as a property, where ElegirEmpresa
            // reads it back.
            c->setProperty("IdEmpresa", r.Campo(0).TextoInvariante());
            // One row every 425 twips: the first box at 1300, the second at 1725, the third at
            // 2150. The size is read before the box is added, so it is also the new box's index.
            UbicarTwips(c, 480, 1300 + double(ChkEmpresa.size()) * 425, 6000, 330);
            // A user without the all-companies right has their own company, already chosen.
            if (!todas) {
                c->setChecked(true);
                c->setEnabled(false);
            }
            const int i = int(ChkEmpresa.size());
            // Bound to clicked and not to toggled: setChecked does not emit clicked, so
            // ElegirEmpresa can set the other boxes without calling itself again.
            QObject::connect(c, &QCheckBox::clicked, this, [this, i] { ElegirEmpresa(i); });
            c->show();
            ChkEmpresa.push_back(c);
        }
    } catch (const plataforma::ErrorBaseDatos& e) {
        plataforma::MsgBox(e.Mensaje(), plataforma::Crítico, QStringLiteral("Empresa contable"));
    }
}

// The last box clicked is the company; only that one stays checked.
void AsistenteNota::ElegirEmpresa(int índice) {
    // Once the note exists its company is fixed, so a click has no effect then.
    if (índice < 0 || std::size_t(índice) >= ChkEmpresa.size() || IdRegistro() != QLatin1String("0")) return;
    // The clicked box is set too, so clicking the chosen company again leaves it checked instead
    // of leaving none.
    for (std::size_t i = 0; i < ChkEmpresa.size(); ++i) ChkEmpresa[i]->setChecked(int(i) == índice);
    empresa_ = ChkEmpresa[std::size_t(índice)]->property("IdEmpresa").toString();
}

void AsistenteNota::ClienteElegido(int índice, const Valor& valor) {
    // After the note is created the party can no longer change.
    if (IdRegistro() != QLatin1String("0")) return;
    // A list value may carry more fields after the key: "15|Nombre" gives "15".
    const QString id = valor.TextoInvariante().section(u'|', 0, 0).trimmed();
    // An empty value or -1 is no choice, and the party chosen before stays in force.
    if (id.isEmpty() || id == QLatin1String("-1")) return;
    cliente_ = id;
    // With two boxes, 1 - índice is the other one: a choice in box 0 fills box 1, and the reverse.
    TxtCliente[std::size_t(1 - índice)]->LlenarDatos(Valor(id.toLongLong()), 0);
}

void AsistenteNota::CrearCliente() {
    if (IdRegistro() != QLatin1String("0")) return;
    // Stays false when the option row is missing or the query fails, so the plain contact card
    // opens in that case.
    bool electrónica = false;
    if (deCliente_) try {
        plataforma::Registros r = comun::ConexiónCompartida()->Consultar(
            QStringLiteral("SELECT SwFacturarElectronica FROM OpcionesIniciales WHERE Id = 0"));
        electrónica = !r.Fin() && r.Campo(0).Entero() != 0;
    } catch (const plataforma::ErrorBaseDatos&) {
    }
    // A supplier is a contact made by the contacts card of kind 3.
    const QString id = (deCliente_ ? AbrirOCancelar(electrónica ? QStringLiteral("SubContactoElectronico")
                                                                : QStringLiteral("SubContacto"),
                                                    {QStringLiteral("Nuevo")}, QStringLiteral("0"))
                                   : AbrirOCancelar(QStringLiteral("SubEmpleado"), {QStringLiteral("Nuevo"), QStringLiteral("3")},
                                                    QStringLiteral("0")))
                           .trimmed();
    bool ok = false;
    const long long n = id.toLongLong(&ok);
    // A cancelled card gives "0", and text that is not a number fails the conversion; both leave
    // the current party as it was.
    if (!ok || n == 0) return;
    // Stored directly, so the new party counts as chosen without a pick from the lists.
    cliente_ = QString::number(n);
    for (telarin::TextBox* t : TxtCliente) t->LlenarDatos(Valor(n), 0);
}

// Reads the party's row again at each visit of the tax page. The edit flag is cleared first, so
// edits are counted from this load.
void AsistenteNota::LlenarCamposCliente() {
    clienteEditado_ = false;
    try {
        auto c = comun::ConexiónCompartida();
        plataforma::Registros r =
            deCliente_ ? c->Consultar(QStringLiteral("SELECT AplicaRetención, IdRetención, ValorCupo, DíasFactura, IdVendedor "
                                                     "FROM ClientesConsulta WHERE IdCliente = ?"),
                                      {cliente_.toLongLong()})
                       : c->Consultar(QStringLiteral("SELECT p.AplicaRetención, p.IdRetención, p.FacturaIva, p.FacturaIVAIncluido, "
                                                     "p.ValorCupo, p.DíasFactura, k.NombreContacto FROM Proveedores p "
                                                     "JOIN Contactos k ON k.IdContacto = p.IdProveedor WHERE p.IdProveedor = ?"),
                                      {cliente_.toLongLong()});
        // Box i takes column i, so both SELECT lists follow the order of EditarCliente. A party
        // without a row leaves the boxes null.
        for (std::size_t i = 0; i < EditarCliente.size(); ++i)
            EditarCliente[i]->LlenarDatos(r.Fin() ? Valor::Nulo() : r.Campo(int(i)), 0);
        // The debt boxes exist for a customer only; going on for a supplier would index an empty
        // list.
        if (!deCliente_) return;
        plataforma::Registros d =
            c->Consultar(QStringLiteral("SELECT Debe FROM ClientesTotalDeudas WHERE IdCliente = ?"), {cliente_.toLongLong()});
        // A customer without a row in the debt view owes zero.
        const Decimal debe = d.Fin() ? Decimal() : d.Campo(0).Decimal();
        TxtDeuda[0]->LlenarDatos(Valor(debe), 0);
        // Credit limit less debt: a limit of 5,000,000 and a debt of 1,200,000 show 3,800,000
        // available. The result is negative when the debt exceeds the limit.
        TxtDeuda[1]->LlenarDatos(Valor(EditarCliente[2]->Text().Decimal() - debe), 0);
    } catch (const plataforma::ErrorBaseDatos& e) {
        plataforma::MsgBox(e.Mensaje(), plataforma::Crítico, U(De(deCliente_).rótulo));
    }
}

void AsistenteNota::SinParte() {
    // Tells the user what is missing and nothing more; going back a page or stopping the creation
    // is up to the caller.
    plataforma::MsgBox(QStringLiteral("Antes de continuar debes de seleccionar un %1").arg(U(De(deCliente_).nombre)),
                       plataforma::Información, deCliente_ ? QStringLiteral("Clientes") : QStringLiteral("Proveedor"));
}

// The changed tax and credit boxes go to the party's own rows (the columns are
// the boxes' own): a customer's to Clientes, a supplier's to Proveedores and
// its contact name to Contactos, in one transaction; a failure is shown and
// counts as not written.
bool AsistenteNota::GrabarCliente() {
    // Groups the assignments by table, each with its values in the same order as its columns. A
    // supplier whose term and contact name changed ends with two entries, Contactos and
    // Proveedores, and so two updates.
    std::map<QString, std::pair<QStringList, plataforma::Valores>> porTabla;
    for (telarin::TextBox* t : EditarCliente) {
        // Unchanged boxes are left out, so an update does not touch columns the user did not edit.
        if (t->CambioValorInicial() == 0) continue;
        const telarin::DatoGrabar dato = t->DatosGrabar();
        const QString tabla = deCliente_ ? QStringLiteral("Clientes")
                              : dato.columna.compare(QLatin1String("NombreContacto"), Qt::CaseInsensitive) == 0
                                  ? QStringLiteral("Contactos")
                                  : QStringLiteral("Proveedores");
        porTabla[tabla].first << dato.columna + QStringLiteral(" = ?");
        porTabla[tabla].second.push_back(dato.valor);
    }
    // Nothing differs from the loaded values, which counts as success and lets the note be
    // created.
    if (porTabla.empty()) return true;
    try {
        auto c = comun::ConexiónCompartida();
        plataforma::EnTransacción(*c, [&] {
            for (auto& [tabla, asignaciones] : porTabla) {
                const QString clave = tabla == QLatin1String("Clientes")      ? QStringLiteral("IdCliente")
                                      : tabla == QLatin1String("Contactos") ? QStringLiteral("IdContacto")
                                                                             : QStringLiteral("IdProveedor");
                // The key goes last because the WHERE placeholder follows those of the SET list.
                // For a term of 30 days and party 15 the text is "SET DíasFactura = ? WHERE
                // IdProveedor = ?" with the values 30 and 15.
                plataforma::Valores valores = asignaciones.second;
                valores.push_back(cliente_.toLongLong());
                c->Ejecutar(QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?").arg(tabla, asignaciones.first.join(QStringLiteral(", ")), clave),
                            valores);
            }
        });
    } catch (const plataforma::ErrorBaseDatos& e) {
        plataforma::MsgBox(QStringLiteral("No se pudieron grabar los datos del %1: ").arg(U(De(deCliente_).nombre)) + e.Mensaje(),
                           plataforma::Crítico, U(De(deCliente_).rótulo));
        return false;
    }
    return true;
}

// Checks the company and the party, writes the party's edits, creates the note and opens it in the
// frame. Returns false when a step does not succeed, and CambioPágina then goes back to the
// previous page.
bool AsistenteNota::CrearNota() {
    if (empresa_.trimmed().isEmpty() || empresa_.trimmed() == QLatin1String("0")) {
        plataforma::MsgBox(QStringLiteral("Antes de continuar debes de seleccionar la empresa contable"),
                           plataforma::Información, QStringLiteral("Empresa contable"));
        return false;
    }
    if (cliente_.isEmpty()) {
        SinParte();
        return false;
    }
    // The party's data goes in before the note, so a failed write leaves no note behind.
    if (clienteEditado_ && !GrabarCliente()) return false;
    const QString id = deCliente_ ? NuevaNotaDédito(empresa_, cliente_, QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"))
                                  : NuevaNotaCrédito(empresa_, cliente_, QStringLiteral("0"));
    // An empty id or "0" means that no note was created.
    if (id.trimmed().isEmpty() || id.trimmed() == QLatin1String("0")) return false;
    // The flag makes CambioPágina return at once for page changes that happen while the record
    // opens; otherwise they would run its page steps in the middle of the creation.
    volviendo_ = true;
    Abrir(id, 1, 0);
    volviendo_ = false;
    // From here on the note belongs to this party and company, so the controls that chose them are
    // closed.
    for (telarin::TextBox* t : TxtCliente) t->setLocked(true);
    CmdCrearCliente->setEnabled(false);
    for (QCheckBox* c : ChkEmpresa) c->setEnabled(false);
    return true;
}

void AsistenteNota::Volver() {
    // The page change is made under the flag, so returning to the previous page does not repeat
    // that page's entry steps or alter páginaAnterior_.
    volviendo_ = true;
    MostrarPágina(páginaAnterior_);
    volviendo_ = false;
}

// Runs the entry work of a page: the tax page needs a party, the product page needs a note, and
// the review page needs saved lines. When a condition fails it goes back to the last page that was
// entered properly.
void AsistenteNota::CambioPágina(int índice) {
    if (volviendo_) return;
    if (índice == kIvaRetención) {
        if (cliente_.isEmpty()) {
            SinParte();
            Volver();
            return;
        }
        LlenarCamposCliente();
    }
    // Creates the note on the first entry only; afterwards the record id is no longer "0" and the
    // page simply opens.
    if (índice == kProductos && IdRegistro() == QLatin1String("0")) {
        if (!CrearNota()) {
            Volver();
            return;
        }
        // Brings the product page to the front once the new record is open, with the flag set so
        // that this call does not enter here again.
        volviendo_ = true;
        MostrarPágina(kProductos);
        volviendo_ = false;
    }
    if (índice == kRevisión) {
        // Pending edits of the product grid are written first, because the review grid below reads
        // its lines from the database and not from MS.
        MS->GrabarRegistros();
        Recalcular();
        MsNota->LlenarGrid(QStringLiteral("SELECT * FROM %1 WHERE IdNota = ? ORDER BY Número").arg(Descripción().variación.detalles),
                           {IdRegistro().toLongLong()});
    }
    // Applies the same state that Iniciar gave to the print, PDF and mail buttons, again after
    // each completed page change.
    for (int b = 2; b <= 4; ++b) BarrT->MostraOcultarBoton(b, 1);
    // Reached only when the page was accepted; the failed checks return earlier, so this stays the
    // page to go back to.
    páginaAnterior_ = índice;
}

void AsistenteNota::OperaciónProductos(int índice) {
    // Lines need a note to belong to, so nothing is done before it exists or when it is read-only.
    if (SoloLectura() || IdRegistro() == QLatin1String("0")) return;
    switch (índice) {
    case 0: NuevaLínea(); return;
    case 1: BorrarLínea(); return;
    case 2: {
        if (MS->CantidadRegistros() == 0) return;
        // The current row is taken before the input box opens and is used again to refresh that
        // same row after saving.
        const int fila = MS->RegistroActual().toInt();
        const Valor actual = CampoLínea(fila, QStringLiteral("Nota"));
        // The box starts with the present note, or empty when it is null. An empty answer is still
        // an answer and replaces the note; only cancelling keeps it.
        const std::optional<QString> nota = plataforma::InputBox(QStringLiteral("Ingrese la observación del gasto"),
                                                                 QStringLiteral("Nota crédito"),
                                                                 actual.EsNulo() ? QString() : actual.Texto());
        if (!nota) return;  // cancelled: the note stays
        MS->Save_Fields(QStringLiteral("Nota"), Valor(*nota));
        if (MS->GrabarRegistros()) MS->RefrescarFila(fila, 1);
        return;
    }
    case 4: {
        const QString id = AbrirOCancelar(QStringLiteral("SubProducto"),
                                          {QStringLiteral("-1"), QStringLiteral("1"), QStringLiteral("2")}, QStringLiteral("0"))
                               .trimmed();
        bool ok = false;
        const long long n = id.toLongLong(&ok);
        // Cancelling the product card gives "0", which adds no line.
        if (ok && n > 0) AgregarLínea(n);
        return;
    }
    default: return;
    }
}

void AsistenteNota::AgregarPorCódigo(const QString& código) {
    if (SoloLectura() || IdRegistro() == QLatin1String("0") || código.trimmed().isEmpty()) return;
    // The code is brought to the normalized form before the lookup, so it is compared in that form
    // and not as typed.
    const QString normalizado = productos::EditorProducto::NormalizarCódigo(código.trimmed());
    long long producto = 0;
    try {
        auto c = comun::ConexiónCompartida();
        producto = productos::IdProductoPorCódigo(*c, normalizado);
        if (producto != 0) {
            // Edits still in the grid are written before the table is queried. Without this a
            // pending quantity would be missed by the update below and lost when the lines are
            // reloaded.
            if (!MS->GrabarRegistros()) return;
            plataforma::Registros l = c->Consultar(
                QStringLiteral("SELECT Número FROM %1 WHERE IdNota = ? AND IdProducto = ? ORDER BY Número").arg(Descripción().variación.detalles),
                {IdRegistro().toLongLong(), producto});
            if (!l.Fin()) {
                // A product already on the note gains one unit instead of a second line: entering
                // the same code three times gives one line with two units more than after the
                // first. When several lines hold the product, the one with the lowest Número is
                // raised.
                c->Ejecutar(QStringLiteral("UPDATE %1 SET Cantidad = Cantidad + 1 WHERE Número = ?").arg(Descripción().variación.detalles),
                            {l.Campo(0).Entero()});
                // The update went straight to the table, so the grid and the totals must be read
                // again.
                RecargarLíneas();
                return;
            }
        }
    } catch (const plataforma::ErrorBaseDatos& e) {
        plataforma::MsgBox(e.Mensaje(), plataforma::Crítico, Descripción().título);
        return;
    }
    // Outside the try block because AgregarLínea handles its own database errors; doing it here
    // avoids a second message.
    if (producto != 0) {
        AgregarLínea(producto);
        return;
    }
    if (plataforma::MsgBox(QStringLiteral("No existe un producto con este código desea crearlo?"),
                           plataforma::SíNo + plataforma::Pregunta, QStringLiteral("Crear producto")) != plataforma::Sí)
        return;
    if (deCliente_) {
        // Same path as the toolbar's create button, which also adds the line when a product comes
        // back.
        OperaciónProductos(4);
        return;
    }
    // The supplier wizard creates the product with the typed code.
    bool ok = false;
    const long long nuevo = AbrirOCancelar(QStringLiteral("SubProductoInfBasico"),
                                           {QStringLiteral("-1"), QStringLiteral("1"), código.trimmed()}, QStringLiteral("0"))
                                .trimmed()
                                .toLongLong(&ok);
    // A cancelled card gives "0" and adds nothing.
    if (ok && nuevo > 0) AgregarLínea(nuevo);
}

// A line of the product under the wizard's company, as the invoice editor (a
// customer note) or the purchase editor (a supplier note) takes the product:
// the wizard's note is tied to no document.
void AsistenteNota::AgregarLínea(long long producto) {
    try {
        // The lines are reloaded at the end, so unsaved edits must reach the table first; if they
        // cannot be written, no line is added.
        if (!MS->GrabarRegistros()) return;
        auto c = comun::ConexiónCompartida();
        plataforma::Registros r = c->Consultar(QStringLiteral("SELECT PrecioCosto FROM Productos WHERE IdProducto = ?"), {producto});
        // A product id without a row adds no line and shows no message.
        if (r.Fin()) return;
        // The price, VAT and consumption rates come from the shared pricing routine. The cost
        // passed to it falls back to zero when the product has none.
        const basedatos::PrecioLíneaNota p =
            PrecioProductoNota(*c, Clase(), 0, producto, empresa_.toLongLong(), 0,
                               r.Campo(0).EsNulo() || r.Campo(0).EsVacío() ? Decimal() : r.Campo(0).Decimal());
        c->InsertarDevolviendoId(QStringLiteral("INSERT INTO %1 (IdNota, IdUsuario, IdEmpresa, IdProducto, "
                                                "PrecioUnidad, IvaPorcentaje, ICO_Porcentaje, PorcentajeImpuestoVariable) "
                                                "VALUES (?, ?, ?, ?, ?, ?, ?, ?)")
                                     .arg(Descripción().variación.detalles),
                                 {IdRegistro().toLongLong(), comun::VariablesBaseria().IdUsuario.toLongLong(),
                                  empresa_.toLongLong(), producto, p.precio.ComoValor(), p.iva, p.consumo, p.saludable},
                                 QStringLiteral("Número"));
    } catch (const plataforma::ErrorBaseDatos& e) {
        plataforma::MsgBox(e.Mensaje(), plataforma::Crítico, Descripción().título);
        return;
    }
    RecargarLíneas();
}

// Replaces the grid's content with the stored lines and computes the totals from them. Callers
// write pending edits beforehand, since the reload does not keep them.
void AsistenteNota::RecargarLíneas() {
    MS->LlenarGrid(QStringLiteral("SELECT * FROM %1 WHERE IdNota = ? ORDER BY Número").arg(Descripción().variación.detalles),
                   {IdRegistro().toLongLong()});
    Recalcular();
}

// A line of the review grid: its total and VAT as the product page computes them.
void AsistenteNota::CeldasRevisión(int fila) {
    const telarin::FilasEditables* r = MsNota->Registros();
    // The grid may ask for a row before it has records or outside their range; there is nothing to
    // compute then.
    if (!r || fila < 0 || fila >= r->CantidadRegistros()) return;
    // A field absent from the record set counts as zero, so a detail table without one of these
    // columns still gives amounts.
    auto campo = [&](const char* nombre) {
        const int i = r->ÍndiceCampo(QString::fromUtf8(nombre));
        return i < 0 ? Decimal() : r->ValorEn(fila, i).Decimal();
    };
    // The price is turned into DecimalFino straight from the stored value, without passing through
    // Decimal as the other fields do.
    const int precio = r->ÍndiceCampo(QStringLiteral("PrecioUnidad"));
    const basedatos::ImportesNota m = basedatos::ImportesLíneaNota(
        Clase(), precio < 0 ? plataforma::DecimalFino() : plataforma::DecimalFino::DesdeValor(r->ValorEn(fila, precio)),
        campo("Cantidad"), campo("Descuento"), campo("ValorDescuento"),
        campo("IvaPorcentaje"), campo("ICO_Porcentaje"), campo("PorcentajeImpuestoVariable"),
        Txt[kFacturarIva]->Text().Entero() == 1);
    // Pairs each amount with its column in the description: 4 is Total, 5 is TotalIva and 7 is
    // Valor ICO.
    for (const auto& [columna, valor] : {std::pair{4, m.base}, std::pair{5, m.impuesto}, std::pair{7, m.consumo}}) {
        try {
            // The cell takes text as a user would type it, so the decimal point becomes the local
            // separator: 1234.50 is written as 1234,50 where the comma is used. A column the grid
            // does not have is passed over.
            MsNota->GrabarCelda(fila, columna, valor.Texto().replace(u'.', plataforma::SeparadorDecimal()));
        } catch (const std::out_of_range&) {
        }
    }
}

AsistenteNota::Confirmación AsistenteNota::ConfirmarGrabar() {
    // Edits made on the review page live in MsNota, which SubNota does not know. They are written
    // first and the main grid is reloaded, so that the base class confirms and totals the same
    // lines the user saw. If they cannot be written, the wizard stays open. With no review rows
    // this step is skipped.
    if (MsNota->Registros() && MsNota->Registros()->CantidadRegistros() > 0) {
        if (!MsNota->GrabarRegistros()) return Confirmación::Quedarse;
        RecargarLíneas();
    }
    return SubNota::ConfirmarGrabar();
}

void AsistenteNota::RevisarAntesDeGrabar(plataforma::Conexión& c) {
    // Saving makes sense only once there is a note; the exception stops the check with a message
    // that tells the user which page creates it.
    if (IdRegistro() == QLatin1String("0"))
        throw plataforma::ErrorBaseDatos(plataforma::CategoríaError::Otro,
                                         QStringLiteral("La nota se crea al pasar a la lista de productos."));
    SubNota::RevisarAntesDeGrabar(c);
}

void AsistenteNota::EscribirTotales(plataforma::Conexión& c) {
    // The supplier's header box is bound to ValorRetención itself, so just the gross and the tax
    // are written here. A customer's box is bound to Retención, which is why that branch also
    // copies the amount to the value column.
    if (!deCliente_) {
        c.Ejecutar(QStringLiteral("UPDATE NotasCrédito SET SubTotalBruto = ?, ValorImpuesto = ? WHERE IdNota = ?"),
                   {Totales()[Bruto], Totales()[Iva], IdRegistro().toLongLong()});
        return;
    }
    // The posting reads the withholding's value column.
    const Decimal retención = Txt[kRetención]->Text().Decimal();
    c.Ejecutar(QStringLiteral("UPDATE NotasDebito SET Retención = ?, ValorRetención = ?, SubTotalBruto = ?, ValorImpuesto = ? "
                              "WHERE IdNota = ?"),
               {retención, retención, Totales()[Bruto], Totales()[Iva], IdRegistro().toLongLong()});
}

}  // namespace baseria::notas
