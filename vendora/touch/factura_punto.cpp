/*
 * Runs the ticket panel: it loads an order's lines into an editable grid, computes each row and
 * the total, and leads the order through saving and payment. The grid's signals drive the
 * arithmetic: ActualizarCelda has CalcularFila work out one row, and FinalizoLlenado has Totalizar
 * add the rows up. The id in idFactura_ decides what is shown, "0" being the user's pending lines.
 * The vectors líneas_ and números_ run parallel to the grid rows, so the row actions find a line's
 * Número by its row. Changes go to the database first, and the panel then reloads through
 * LlenarDetalle. Products chosen, menu functions and finished payments leave as signals for the
 * host.
 */
#include "vendora/touch/factura_punto.h"

#include "baseria/abridores/registro_abridores.h"
#include "comun/bdatos_funciones.h"
#include "comun/conexion_compartida.h"
#include "comun/funciones_standar.h"
#include "comun/variables.h"
#include "plataforma/configuracion.h"
#include "plataforma/dialogos.h"
#include "telarin/botones/boton2014.h"
#include "telarin/formato/numeros.h"
#include "telarin/grid/filas_editables.h"
#include "telarin/grid/grid_editable.h"
#include "vendora/controles/barra_comandos.h"
#include "vendora/controles/busquedas.h"
#include "vendora/documentos/contabilizar_puntoventa.h"
#include "vendora/documentos/cuenta_bloqueada.h"
#include "vendora/documentos/documentos_puntoventa.h"
#include "vendora/sesion.h"
#include "vendora/touch/ajustes_touch.h"
#include "vendora/touch/bloque_habitacion.h"

#include <QLabel>
#include <QPainter>
#include <QResizeEvent>

namespace vendora::touch {

using plataforma::Decimal;
using plataforma::ErrorBaseDatos;
using plataforma::Valor;

namespace {

// The order of these columns is a contract with CalcularFila, which writes by position: 0, 3, 4,
// 5, 6 and 7 are the "%" columns it fills, while 1 and 2 name fields of the query in
// LlenarDetalle. Moving or inserting a column means renumbering the GrabarCelda calls.
const QString ColumnasTicket = QStringLiteral(
    "%|Item|500|2|0|0||||0|0|0||;"
    "NombreProducto|Descripción|2900|0|0|0||||0|1|0||;"
    "Cantidad|Cant|750|1|2|0||||0|0|0||;"
    "%|Precio U.|1200|1|1|0||||0|0|0||;"
    "%|Total|1100|1|6|0||||0|1|0||;"
    "%|I.V.A.|1100|1|1|0||||0|1|0||;"
    "%|Número|1200|1|0|0||||0|1|1||;"
    "%|ValorICO|1200|1|2|0||||0|0|0||;");

// One button of the sub-menu.
struct SubMenúBotón {
    // The number emitted through Funciones and the key in cmdSubMenú_. It identifies the function
    // and is not a screen position.
    int índice;
    // UTF-8 text, read with QString::fromUtf8 when the button is made.
    const char* caption;
};
// The numbers jump from 13 to 17, so they can't be used as positions: CambiarTamaño counts the
// buttons as it goes, and 17 and 18 land in slots 14 and 15. A number must be unique here, since a
// repeated one would replace the earlier button in the map.
const SubMenúBotón BotonesSubMenú[] = {
    {0, "Cambiar tema"},      {1, "Crear compra"},      {2, "Pago proveedores"},   {3, "Pago de clientes"},
    {4, "Ingreso mercancía"}, {5, "Salida mercancía"},  {6, "Base del día"},       {7, "Cambiar contraseña"},
    {8, "Cerrar caja"},       {9, "Configuración"},     {10, " Ventas del Día"},   {11, "Organizar mesas"},
    {12, "Importar meseros"}, {13, "Buscar factura"},   {17, "Dosificación"},      {18, "Liquidar mesero"},
};

QString Tema(const QString& clave) {
    return plataforma::LeerAjuste(NombreAplicaciónVendora, QStringLiteral("TemasPrograma"), clave);
}

// Takes twips and places the widget in pixels. A width or height that comes out negative, as when
// the panel is shorter than its fixed strips, becomes 0.
void UbicarFacturaPunto(QWidget* w, double x, double y, double ancho, double alto) {
    w->setGeometry(Px(x), Px(y), std::max(0, Px(ancho)), std::max(0, Px(alto)));
}

QString UsuarioFacturaPunto() { return comun::VariablesVendora().IdUsuario; }

// An invoice id as the panel binds it: a whole number; any other text reads no invoice.
Valor IdComoValor(const QString& id) {
    // Surrounding blanks are dropped: " 12 " binds 12, while "" or "12a" binds -1. Zero is not
    // used for bad text because IdFactura 0 marks the pending lines.
    const QString t = id.trimmed();
    bool ok = false;
    const long long n = t.toLongLong(&ok);
    return ok ? Valor(n) : Valor(-1LL);
}

// A null in the database counts as zero, so a line without a discount or tax rate still computes.
Decimal DecimalDeFacturaPunto(const Valor& v) { return v.EsNulo() ? Decimal() : v.Decimal(); }

}  // namespace

// The function lives in a static, so one hook serves every panel in the process and stays set
// until it is replaced. Empty by default, it is tested before the call in GuardarPendiente.
std::function<void()>& FacturaPunto::PruebaDespuesDeMover() {
    static std::function<void()> f;
    return f;
}

// The quantities are recomputed from the recipe, not incremented, so running it twice gives the
// same result: 0.2 per unit on a line of 3 sets 0.6. It reads the line's stored Cantidad, and so
// must run after that has been updated.
void ReescalarSalidasLinea(plataforma::Conexión& c, const Valor& número) {
    // A correlated subquery: its WHERE refers to the ProductosOtrasSalidas row being updated, so
    // it works only inside that UPDATE.
    const QString receta = QStringLiteral(
        "SELECT pd.Cantidad * fd.Cantidad FROM FacturasDetalles fd "
        "JOIN ProductoDetalle pd ON pd.IdProductoDetalle = fd.IdProducto "
        "WHERE fd.Número = ProductosOtrasSalidas.NúmeroVenta AND pd.IdProducto = ProductosOtrasSalidas.IdProducto");
    // The recipe query serves twice, as the new value and as the filter. Without the EXISTS, exits
    // that no recipe row matches would have their quantity set to null. LIMIT 1 keeps the value to
    // one row if the recipe lists the component more than once.
    c.Ejecutar(QStringLiteral("UPDATE ProductosOtrasSalidas SET Cantidad = (") + receta +
                   QStringLiteral(" LIMIT 1) WHERE NúmeroVenta = ? AND EXISTS (") + receta + QStringLiteral(")"),
               {número});
}

// Builds the children first and applies settings afterwards. The command bar must exist before the
// progressive search is set, and all the children before the closing CambiarTamaño, which uses
// their pointers without checking them.
FacturaPunto::FacturaPunto(QWidget* padre) : QWidget(padre) {
    setAutoFillBackground(true);

    ms_ = new telarin::GridEditable(this);
    ms_->setConexionTabla(QStringLiteral("FacturasDetalles"));
    ms_->setCampoPrincipal(QStringLiteral("Número"));
    // A line typed on a numbered account (one with a deposit) posts it again.
    ms_->setObservadorEscrituras(ObservadorLíneasFactura());
    ms_->setLockGrid(1);
    ms_->GuardarPropiedades(ColumnasTicket);
    connect(ms_, &telarin::GridEditable::ActualizarCelda, this, [this](int fila) { CalcularFila(fila); });
    // An empty fill is also totalled by LlenarDetalle itself.
    connect(ms_, &telarin::GridEditable::FinalizoLlenado, this, [this] { Totalizar(); });
    connect(ms_, &telarin::GridEditable::DblClick, this, [this] { DobleClicLinea(); });

    fondoTotal_ = new QWidget(this);
    rellenoTotal_ = new QWidget(fondoTotal_);
    rellenoTotal_->setAutoFillBackground(true);
    lblTotal_ = new QLabel(QStringLiteral("Total: $ 0,0"), fondoTotal_);
    QFont f(QStringLiteral("Arial"));
    f.setPointSize(16);
    f.setBold(true);
    lblTotal_->setFont(f);
    lblTotal_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblTotal_->setContentsMargins(0, 0, Px(150), 0);  // the amount keeps clear of the strip's edge

    fondoMenú_ = new QWidget(this);
    fondoMenú_->setAutoFillBackground(true);
    int k = 0;
    for (const SubMenúBotón& b : BotonesSubMenú) {
        auto* boton = new telarin::Boton2014(fondoMenú_);
        boton->setButtonType(telarin::Boton2014::Personalizado);
        boton->setColorScheme(telarin::Boton2014::Custom);
        boton->setBackColor(lustrin::Rgb(0x2F, 0x5D, 0x8A));
        boton->setForeColor(16777215);
        QFont fb(QStringLiteral("Arial"));
        fb.setPointSizeF(9.75);
        fb.setBold(true);
        boton->setFont(fb);
        boton->setCaption(QString::fromUtf8(b.caption));
        // The lambda captures this copy of the number, so each button reports its own function.
        const int i = b.índice;
        connect(boton, &telarin::Boton2014::Click, this, [this, i] { PresionarSubMenu(i); });
        cmdSubMenú_[i] = boton;
        ++k;
    }
    fondoMenú_->hide();

    CrearBarraYBusqueda();

    habitación_ = new BloqueHabitacion(this);
    habitación_->hide();

    // Creation, in order: the state, the sub-menu's background, the theme of the
    // total strip, the print switch, the row height, the progressive search.
    setIdEstado_Factura(0);
    QPalette pm = fondoMenú_->palette();
    pm.setColor(QPalette::Window, Qt::white);
    fondoMenú_->setPalette(pm);
    QPalette pr = rellenoTotal_->palette();
    pr.setColor(QPalette::Window,
                lustrin::ColorQt(ColorDeTexto(Tema(QStringLiteral("FondoTitulosGrid"))).value_or(lustrin::Rgb(0x2F, 0x5D, 0x8A))));
    rellenoTotal_->setPalette(pr);
    QPalette pl = lblTotal_->palette();
    pl.setColor(QPalette::WindowText,
                lustrin::ColorQt(ColorDeTexto(Tema(QStringLiteral("LetraTitulosGrid"))).value_or(16777215)));
    lblTotal_->setPalette(pl);
    swImprimir_ = QString::number(EnteroInicial(Variable(QStringLiteral("ActivarImpresiones"), QStringLiteral("0"))));
    double alto = NúmeroInicial(Variable(QStringLiteral("Alto_Fila")));
    // Row heights under 200 are replaced, not raised to the minimum: 150 becomes 300, while 200
    // stays 200.
    if (alto < 200) alto = 300;
    ms_->setAltoCuadricula(alto);
    static_cast<BarraComandos*>(comandos_)->ActivarBúsquedaProgresiva(
        short(EnteroInicial(Variable(QStringLiteral("ActivarBúsquedaProgresiva")))),
        short(EnteroInicial(Variable(QStringLiteral("CantidadCaracteres"), QStringLiteral("2")))));
    habitación_->setAutoFillBackground(true);
    CambiarTamaño();
}

FacturaPunto::~FacturaPunto() = default;

// Creates the command bar and the search grid and joins them: the bar hands over a query, the grid
// runs and shows it, and a chosen row comes back through SeleccionarProducto. Both are children of
// the panel, which keeps the pointers captured by the lambdas valid as long as it lives.
void FacturaPunto::CrearBarraYBusqueda() {
    auto* barra = new BarraComandos(this);
    barra->setObjectName(QStringLiteral("Comandos"));
    auto* búsqueda = new Busquedas(this);
    búsqueda->setObjectName(QStringLiteral("Buscarinf"));
    búsqueda->hide();
    // Kept as a plain QWidget pointer. The static_casts to BarraComandos elsewhere rely on this
    // being the one place that assigns it.
    comandos_ = barra;
    buscarinf_ = búsqueda;
    connect(barra, &BarraComandos::AgregarProducto, this, [this](const QString& t) { AgregarProducto(t); });
    connect(barra, &BarraComandos::MostrarBusqueda, this,
            [búsqueda](unsigned char tipo, const QString& sql, const plataforma::Valores& valores) {
                búsqueda->LlenarBúsqueda(tipo, sql, valores);
                búsqueda->show();
                // The results share the area of the ticket, so they have to be brought above it.
                búsqueda->raise();
            });
    connect(barra, &BarraComandos::FlechaArribaAbajo, this, [búsqueda](unsigned char tipo, short) {
        // Without open results the arrows do nothing and the focus stays where it was.
        if (!búsqueda->isVisible()) return;
        búsqueda->setFocus();
        búsqueda->Seleccionar(tipo);
    });
    connect(barra, &BarraComandos::OcultarBusqueda, búsqueda, &QWidget::hide);
    connect(barra, &BarraComandos::Reiniciar, búsqueda, &QWidget::hide);
    // Signal to signal: the panel passes the request on to the host without handling it.
    connect(barra, &BarraComandos::ActivarMovimiento, this, &FacturaPunto::MovimientoCuentas);
    connect(búsqueda, &Busquedas::CancelarBusqueda, this, [this] { ActivarComando(); });
    connect(búsqueda, &Busquedas::AgregarRegistro, this,
            [this](const QString& código, const QString& id, unsigned char sw, const QString&) {
                SeleccionarProducto(código, id, sw);
            });
    connect(búsqueda, &Busquedas::ActivarBusqueda, barra,
            [barra](unsigned char sw) { barra->ActivarBúsquedaProgresiva(sw, 2); });
}

// Null for a number without a button, such as 14, so the caller must check.
telarin::Boton2014* FacturaPunto::CmdSubMenu(int i) const {
    auto it = cmdSubMenú_.find(i);
    return it == cmdSubMenú_.end() ? nullptr : it->second;
}

// --- Properties ---

QString FacturaPunto::IdFactura() const {
    bool ok = false;
    const long long n = idFactura_.trimmed().toLongLong(&ok);
    return ok ? QString::number(n) : QStringLiteral("0");
}

void FacturaPunto::setIdEstado_Factura(unsigned char v) {
    estado_ = v;
    emit CambioEstado(v);
}

// The date is also kept here because GuardarPendiente and GrabarDocumento pass it on when they
// save and charge.
void FacturaPunto::setFechaCierre(const QString& v) {
    fechaCierre_ = v;
    static_cast<BarraComandos*>(comandos_)->FechaCierre(v);
}

QString FacturaPunto::Texto() const { return lblTotal_->text(); }
void FacturaPunto::setTexto(const QString& v) { lblTotal_->setText(v); }
short FacturaPunto::CantidadRegistros() const { return short(ms_->CantidadRegistros()); }

// --- Loading ---

void FacturaPunto::LLenarFactura(const QString& IdFactura) {
    idFactura_ = IdFactura;
    LlenarDetalle();
}

// Reloads everything shown from the database. The tax switch is read and the row vectors are
// emptied before the grid is filled, because CalcularFila uses both while the rows arrive.
void FacturaPunto::LlenarDetalle() {
    // Read on every load: a host that names the account with setIdFactura
    // still gets its lines shown with the taxes the account charges.
    aplicaIva_ = comun::BuscarCampo(QStringLiteral("AplicarIva"), QStringLiteral("Facturas"),
                                    QStringLiteral("IdFactura = ?"), {IdComoValor(idFactura_)});
    líneas_.clear();
    números_.clear();
    // Each line shows its dish with the add-ons and note chosen for it
    // ("CHURRASCO 350 G: TERMINO MEDIO - ARROZ").
    const QString líneas = QStringLiteral(
        "SELECT d.*, CASE WHEN TRIM(COALESCE(d.Nota, '')) = '' THEN COALESCE(p.NombreProducto, '') "
        "ELSE COALESCE(p.NombreProducto, '') || ': ' || TRIM(d.Nota) END AS NombreProducto "
        "FROM FacturasDetalles d LEFT JOIN Productos p ON p.IdProducto = d.IdProducto ");
    // Pending lines of all users share IdFactura 0, so the user's id has to separate them. The
    // comparison is with the exact text "0": an empty id takes the other branch, binds -1 and
    // lists nothing.
    if (idFactura_ == QLatin1String("0")) {
        ms_->LlenarGrid(líneas + QStringLiteral("WHERE d.IdFactura = 0 AND d.IdUsuario = ? ORDER BY d.Número DESC"),
                        {IdComoValor(UsuarioFacturaPunto())});
        // A pending order with lines puts the panel in state 1. An empty one leaves the state as
        // it was, and so does a saved account.
        if (ms_->CantidadRegistros() > 0) setIdEstado_Factura(1);
    } else {
        ms_->LlenarGrid(líneas + QStringLiteral("WHERE d.IdFactura = ? ORDER BY d.Número DESC"),
                        {IdComoValor(idFactura_)});
    }
    if (!ms_->isVisible() && isVisible()) ms_->show();
    if (ms_->CantidadRegistros() == 0) Totalizar();  // an empty order still shows its total
}

// Computes one grid row from its stored values with CalcularLinea, then keeps the exact result in
// líneas_ for Totalizar and the line's Número in números_ for the row actions.
void FacturaPunto::CalcularFila(int fila) {
    telarin::FilasEditables* filas = ms_->Registros();
    if (!filas) return;
    auto campo = [&](const char* nombre) -> Valor {
        const int i = filas->ÍndiceCampo(QString::fromUtf8(nombre));
        // A field missing from the query gives a null, which DecimalDeFacturaPunto turns into
        // zero.
        return i < 0 ? Valor() : filas->ValorEn(fila, i);
    };
    LineaTicket l;
    l.precio = DecimalDeFacturaPunto(campo("PrecioUnidad"));
    l.descuento = DecimalDeFacturaPunto(campo("Descuento"));
    l.cantidad = DecimalDeFacturaPunto(campo("Cantidad"));
    l.iva = DecimalDeFacturaPunto(campo("IvaPorcentaje"));
    l.ico = DecimalDeFacturaPunto(campo("ICO_Porcentaje"));
    const ColumnasLinea c = CalcularLinea(l, aplicaIva_ == QLatin1String("1"));
    // The vectors grow to reach the row, whatever order rows come in: row 2 on empty vectors makes
    // them 3 long, with rows 0 and 1 blank until computed.
    if (int(líneas_.size()) <= fila) {
        líneas_.resize(std::size_t(fila) + 1);
        números_.resize(std::size_t(fila) + 1);
    }
    líneas_[std::size_t(fila)] = c;
    números_[std::size_t(fila)] = campo("Número").Texto();
    // The visible item number starts at 1, while the rows count from 0.
    ms_->GrabarCelda(fila, 0, QString::number(fila + 1));
    ms_->GrabarCelda(fila, 3, c.precioUnidad.Texto());
    ms_->GrabarCelda(fila, 4, c.total.Texto());
    ms_->GrabarCelda(fila, 5, c.valorIva.Texto());
    ms_->GrabarCelda(fila, 6, números_[std::size_t(fila)]);
    ms_->GrabarCelda(fila, 7, c.valorIco.Texto());
}

// Adds up the rows already computed by CalcularFila, less the account's global discount, and
// refreshes the label.
void FacturaPunto::Totalizar() {
    // Cuts off entries beyond the rows the grid now holds, which would otherwise still be added to
    // the total.
    líneas_.resize(std::size_t(std::max(0, ms_->CantidadRegistros())));
    números_.resize(líneas_.size());
    const QString descuento = comun::BuscarCampo(QStringLiteral("DescuentoGlobal"), QStringLiteral("Facturas"),
                                                 QStringLiteral("IdFactura = ?"), {IdComoValor(idFactura_)});
    // The touch:: prefix is needed: inside the class the plain name finds this method, not the
    // free function. A discount that can't be read counts as zero.
    totales_ = touch::Totalizar(líneas_, telarin::LeerNúmero(descuento).value_or(Decimal()));
    // A saved account shows what it is worth as the invoice view counts it, its
    // tip included; the pending order, without a header yet, its lines' sum.
    if (const auto neto = NetoDeCuenta(EnteroInicial(idFactura_))) totales_.total = *neto;
    // The plain number is kept apart from the label, whose currency sign and formatting would not
    // read back as a Decimal.
    tagTotal_ = totales_.total.Texto();
    lblTotal_->setText(QStringLiteral("Total: ") + telarin::TextoNúmero(totales_.total, 1, u"$ "));
}

// --- Add one ---

void FacturaPunto::SumarCantidad() {
    if (ms_->CantidadRegistros() <= 0) return;
    const int fila = ms_->RegistroActual().toInt();
    if (fila < 0 || fila >= int(números_.size())) return;
    const Valor número(EnteroInicial(números_[std::size_t(fila)]));
    auto c = comun::ConexiónCompartida();
    try {
        plataforma::EnTransacción(*c, [&] {
            // The account may have been paid or merged on another workstation.
            const long long cuenta = BloquearCuentaDeLínea(*c, número.Entero());
            c->Ejecutar(QStringLiteral("UPDATE FacturasDetalles SET Cantidad = Cantidad + 1 WHERE Número = ?"), {número});
            // Goes after the quantity update because it multiplies by the quantity now stored.
            ReescalarSalidasLinea(*c, número);
            // A numbered account (one with a deposit) is posted at what it now holds.
            if (cuenta > 0) RecontabilizarFacturaPuntoVenta(*c, cuenta);
        });
    } catch (const ErrorBaseDatos& e) {
        plataforma::MsgBox(e.Mensaje());
    }
    // Runs after a failure as well, so the panel shows what the database holds and not what was
    // attempted.
    LlenarDetalle();
}

// --- Line dialogs ---

void FacturaPunto::DobleClicLinea() {
    const int fila = ms_->RegistroActual().toInt();
    if (fila < 0 || fila >= int(números_.size())) return;
    // A copy, not a reference: a reload clears números_, and the number must outlast it.
    const QString número = números_[std::size_t(fila)];
    if (EnteroInicial(Variable(QStringLiteral("SwEstacionPedidos"))) != 0) {
        const QString r = baseria::AbrirOCancelar(QStringLiteral("SubModificarItem"), {número}, QStringLiteral("0"));
        if (r == QLatin1String("-1")) emit LineaBorrada();
        LlenarDetalle();
    } else {
        const QString r = baseria::AbrirOCancelar(QStringLiteral("SubCambiarPrecio2"), {número}, QStringLiteral("0"));
        if (r == QLatin1String("-2")) {
            emit CambiarMesa();
            // Leaves without reloading or taking the focus, since the host goes on with the move
            // of the account.
            return;
        }
        // The price dialog's "0" means there is nothing to reload; the other dialog reloads on
        // whatever answer it gives.
        if (EnteroInicial(r) != 0) {
            if (r == QLatin1String("-1")) emit LineaBorrada();
            LlenarDetalle();
        }
    }
    ActivarComando();
}

// --- Products by code and by search ---

void FacturaPunto::AgregarProducto(const QString& InfProducto) {
    const QString campos = comun::BuscarCampos(QStringLiteral("IdProducto, SwPreparacion"), QStringLiteral("Productos"),
                                               QStringLiteral("CódigoProducto = ?"), {Valor(InfProducto)});
    if (campos == QLatin1String("-1")) {
        plataforma::MsgBox(QStringLiteral("No existe un producto con este código"), plataforma::Información,
                           QStringLiteral("Validar producto"));
        return;
    }
    // The mask keeps the low byte, so the value fits the signal's unsigned char.
    emit AgregarRegistro(InfProducto, comun::Campo_MT(campos, 0, QStringLiteral("|")),
                         static_cast<unsigned char>(EnteroInicial(comun::Campo_MT(campos, 1, QStringLiteral("|"))) & 0xFF));
}

// The results are hidden and the bar is emptied before the signal, so the host's handler finds the
// panel ready for the next code.
void FacturaPunto::SeleccionarProducto(const QString& CodigoProducto, const QString& IdProducto_A,
                                       unsigned char SwPreparacion) {
    buscarinf_->hide();
    static_cast<BarraComandos*>(comandos_)->BorrarContenido();
    emit AgregarRegistro(CodigoProducto, IdProducto_A, SwPreparacion);
}

// --- Sub-menu ---

void FacturaPunto::MostrarMenu() {
    fondoMenú_->show();
    fondoMenú_->raise();
}

void FacturaPunto::OcultarMenu() { fondoMenú_->hide(); }

// The menu is hidden before the signal, so it no longer covers the ticket while the host carries
// out the function.
void FacturaPunto::PresionarSubMenu(int i) {
    fondoMenú_->hide();
    emit Funciones(short(i));
}

void FacturaPunto::ActivarComando() {
    if (comandos_) comandos_->setFocus();
}

// --- Save and pay ---

QString FacturaPunto::GuardarPendiente() {
    auto c = comun::ConexiónCompartida();
    const comun::VariablesSesión& v = comun::VariablesVendora();
    // Starting the transaction has a try of its own: if it fails there is nothing to undo, and the
    // handler below would call Deshacer without need.
    try {
        c->Comenzar();
    } catch (const ErrorBaseDatos& e) {
        plataforma::MsgBox(e.Mensaje(), plataforma::Crítico, QStringLiteral("Pagar factura"));
        return QString();
    }
    try {
        const QString id = NuevaFacturaPuntoVenta(QString::number(v.IdEmpresa), QStringLiteral("3"), fechaCierre_,
                                                  QStringLiteral("0"), v.IdUsuario, QStringLiteral("0"),
                                                  Globales().idCierre, 1, 0);
        if (EnteroInicial(id) <= 0) {
            c->Deshacer();
            return QString();  // the reason was shown
        }
        PasarPendientesACuenta(*c, EnteroInicial(id), IdComoValor(v.IdUsuario).Entero());
        // Placed between the move and the commit, so that a test which throws here checks that
        // both the header and the move are undone.
        if (PruebaDespuesDeMover()) PruebaDespuesDeMover()();
        c->Confirmar();
        // The header and the lines are committed at this point, before any payment. Taking them
        // back later is the work of DeshacerGuardado.
        return id;
    } catch (const std::exception& e) {
        // An error in the rollback is swallowed so that the message shown is the one that caused
        // it.
        try {
            c->Deshacer();
        } catch (const std::exception&) {
        }
        const auto* b = dynamic_cast<const ErrorBaseDatos*>(&e);
        plataforma::MsgBox(b ? b->Mensaje() : QString::fromUtf8(e.what()), plataforma::Crítico,
                           QStringLiteral("Pagar factura"));
        return QString();
    }
}

// GrabarDocumento calls this after each payment attempt on a header it has just created, paid or
// not. The stored row, not the payment screen's answer, decides whether the header is taken back.
void FacturaPunto::DeshacerGuardado(const QString& id) {
    auto c = comun::ConexiónCompartida();
    const Valor n(EnteroInicial(id));
    bool conAbono = false;
    try {
        plataforma::EnTransacción(*c, [&] {
            // Only a header nothing has touched goes back to the pending order:
            // unpaid, still unnumbered and with no receipt line pointing at it. A
            // deposit taken on the payment screen numbers the invoice and writes
            // a receipt line; that account stays open with its lines on it.
            plataforma::Registros r = c->Consultar(
                QStringLiteral("SELECT SwRegistrar, CódigoFactura FROM Facturas WHERE IdFactura = ?") +
                    (c->motor() == plataforma::Motor::PostgreSQL ? QStringLiteral(" FOR UPDATE") : QString()),
                {n});
            // A header that is gone or already registered is left alone. The return ends just the
            // lambda, and conAbono stays false, so no message follows.
            if (r.Fin() || r.Campo(0).EsNulo() || r.Campo(0).Entero() != 0) return;
            const QString código = r.Campo(1).EsNulo() ? QString() : r.Campo(1).Texto().trimmed();
            // An empty code or "*" counts as unnumbered. Any other code, or a receipt line for the
            // invoice, marks a deposit.
            conAbono = (!código.isEmpty() && código != QLatin1String("*")) ||
                       !c->Consultar(QStringLiteral("SELECT 1 FROM Reciboscajadetalle WHERE IdFactura = ?"), {n}).Fin();
            if (conAbono) return;
            // The lines leave before the header is deleted. Their IdUsuario isn't touched, so they
            // show up again in that user's pending order.
            c->Ejecutar(QStringLiteral("UPDATE FacturasDetalles SET IdFactura = 0 WHERE IdFactura = ?"), {n});
            c->Ejecutar(QStringLiteral("DELETE FROM Facturas WHERE IdFactura = ? AND SwRegistrar = 0"), {n});
            idFactura_ = QStringLiteral("0");
        });
    } catch (const ErrorBaseDatos& e) {
        plataforma::MsgBox(e.Mensaje(), plataforma::Crítico, QStringLiteral("Pagar factura"));
        return;
    }
    // The cashier is told where the deposit went: the account is no longer
    // the pending order.
    if (conAbono)
        plataforma::MsgBox(QStringLiteral("La cuenta %1 ya tiene un abono: queda abierta con sus productos.").arg(id),
                           plataforma::Información, QStringLiteral("Pagar factura"));
}

// Charges the order on the ticket. A pending order is first saved as an invoice, because the
// payment works on an invoice id; a saved account goes straight to payment.
void FacturaPunto::GrabarDocumento() {
    // Uses the total of the last Totalizar. Text that can't be read counts as zero and is refused
    // too.
    if (!(Decimal::Leer(tagTotal_).value_or(Decimal()) > Decimal(0))) {
        plataforma::MsgBox(QStringLiteral("El valor de la factura no puede ser cero"), plataforma::Información,
                           QStringLiteral("Pagar factura"));
        return;
    }
    // Stays empty for an account that already existed, and so tells the steps after the payment
    // whether there is a new header to take back.
    QString creada;
    if (IdFactura() == QLatin1String("0")) {
        creada = GuardarPendiente();
        if (creada.isEmpty()) return;
        idFactura_ = creada;
    }
    const QString id = IdFactura();
    const QString cliente = comun::BuscarCampos(QStringLiteral("IdCliente, IdEmpresa"), QStringLiteral("Facturas"),
                                                QStringLiteral("IdFactura = ?"), {IdComoValor(id)});
    // Payment charges what the invoice views say the invoice is worth, so that
    // the amount asked and the amount the books show are one; the panel's own
    // net serves only when the view cannot be read.
    QString neto = totales_.neto.Texto();
    try {
        plataforma::Registros r = comun::ConexiónCompartida()->Consultar(
            QStringLiteral("SELECT NetoFactura FROM FacturasConsulta WHERE IdFactura = ?"), {IdComoValor(id)});
        if (!r.Fin() && !r.Campo(0).EsNulo()) neto = r.Campo(0).Decimal().Texto();
    } catch (const ErrorBaseDatos&) {
    }
    const QString resultado =
        CobrarFactura(id, fechaCierre_, neto, totales_.iva.Texto(), swImprimir_,
                      comun::Campo_MT(cliente, 0, QStringLiteral("|")), comun::Campo_MT(cliente, 1, QStringLiteral("|")));
    if (!creada.isEmpty()) DeshacerGuardado(creada);
    // A payment screen left without paying (its close button, Escape: it
    // answers "0") keeps the account on the ticket, still open: the screen that
    // hosts the ticket goes on treating it as the account being edited.
    const QString r = resultado.trimmed();
    const bool sinPago = r.isEmpty() || r == QLatin1String("0") || r == QLatin1String("-1");
    // The answer alone isn't enough: an account voided on the payment screen can come back as "0",
    // so its stored state is checked too. An order saved by this call goes on to the signal
    // whatever the answer.
    if (creada.isEmpty() && sinPago && !CuentaCerrada(id)) return;
    emit PagarFactura(comun::Campo_MT(resultado, 1, QStringLiteral("|")));
}

// On a failed read, answering no makes GrabarDocumento keep an account with no payment reported on
// the ticket.
bool FacturaPunto::CuentaCerrada(const QString& id) const {
    try {
        plataforma::Registros r = comun::ConexiónCompartida()->Consultar(
            QStringLiteral("SELECT SwRegistrar, IdEstado FROM Facturas WHERE IdFactura = ?"), {IdComoValor(id)});
        return r.Fin() || r.Campo(0).Entero() != 0 || r.Campo(1).Entero() == 2;
    } catch (const ErrorBaseDatos& e) {
        plataforma::MsgBox(e.Mensaje(), plataforma::Crítico, QStringLiteral("Pagar factura"));
        return false;
    }
}

// --- Room block ---

void FacturaPunto::LLenarInfMesa(const QString& IdHabitacion_A, const QString& IdFactura) {
    (void)IdFactura;
    habitación_->Mostrar(IdHabitacion_A);
    habitación_->show();
    habitación_->raise();
}

void FacturaPunto::OcultaInfMesa() { habitación_->hide(); }

// --- Layout ---

void FacturaPunto::CambiarTamaño() {
    const double W = Tw(width()), H = Tw(height());
    const double SW = W, SH = H;
    const double altoGrid = H - (altoFranja_ + 1100);
    const double anchoFranja = W - 100;
    // The grid starts 460 to the left of the panel, outside the visible area, and its width makes
    // up for it: the right edge falls at W - 30.
    UbicarFacturaPunto(ms_, -460, 20, W + 430, altoGrid);
    UbicarFacturaPunto(fondoTotal_, 30, altoGrid + 20, anchoFranja, altoFranja_);
    fondoTotal_->show();
    UbicarFacturaPunto(rellenoTotal_, 0, 20, anchoFranja - 10, altoFranja_ - 30);
    const double altoEtiqueta = 450;
    UbicarFacturaPunto(lblTotal_, 10, (altoFranja_ - altoEtiqueta) / 2 + 20, anchoFranja - 20, altoEtiqueta);
    // The sub-menu covers the whole ticket, the command bar at its foot included:
    // a strip of the bar left below it reads as a stray line.
    const double anchoMenú = anchoFranja + 100, altoMenú = H;
    UbicarFacturaPunto(fondoMenú_, 0, 0, anchoMenú, altoMenú);
    // The sub-menu's buttons in two columns.
    const double margen = 120, hueco = 80;
    // Rounds up, so an odd button still gets a row: 16 buttons make 8 rows, and 17 would make 9.
    const int filas = (int(cmdSubMenú_.size()) + 1) / 2;
    const double anchoBotón = (anchoMenú - 2 * margen - hueco) / 2;
    // The rows share the height left by margins and gaps, up to 700 each: a height of 5000 gives
    // (5000 - 240 - 560) / 8 = 525, while 9000 would give 1025 and is held at 700.
    const double altoBotón = std::min(700.0, (altoMenú - 2 * margen - (filas - 1) * hueco) / std::max(1, filas));
    int k = 0;
    for (auto& [i, b] : cmdSubMenú_) {
        // The remainder picks the column and the whole division the row: k = 3 goes to the second
        // column of the second row. The map is walked in order of function number.
        UbicarFacturaPunto(b, margen + (k % 2) * (anchoBotón + hueco), margen + (k / 2) * (altoBotón + hueco), anchoBotón, altoBotón);
        ++k;
    }
    // The bar keeps its own height; the rest of the layout adapts to it, and the search results
    // stop above it.
    const double altoBarra = Tw(comandos_->height());
    UbicarFacturaPunto(comandos_, 10, SH - (altoBarra + 50), W - 20, altoBarra);
    UbicarFacturaPunto(buscarinf_, 0, 0, SW, SH - altoBarra);
    habitación_->Ubicar(W, H, anchoFranja);
    update();
}

void FacturaPunto::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    CambiarTamaño();
}

void FacturaPunto::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setPen(QColor(0x80, 0x80, 0x80));
    const double W = Tw(width()), H = Tw(height());
    // The outline is drawn one pixel past the rectangle's width and height, hence the - 1 on each.
    p.drawRect(QRectF(Px(10), Px(10), Px(W - 20) - 1, Px(H - 30) - 1));
}

}  // namespace vendora::touch
