// BarraComandos: keys, commands, the progressive search and the layout.
#include "vendora/controles/barra_comandos.h"

#include "basedatos/puntoventa/vistas_busquedas.h"
#include "comun/conexion_compartida.h"
#include "comun/variables.h"
#include "lustrin/colores.h"
#include "lustrin/fuentes.h"
#include "plataforma/configuracion.h"
#include "plataforma/decimal.h"
#include "plataforma/dialogos.h"
#include "telarin/botones/boton2014.h"
#include "telarin/emergentes/lista_combobox.h"
#include "telarin/formato/fechas.h"
#include "telarin/nucleo/pantalla.h"
#include "vendora/sesion.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

namespace vendora {

using plataforma::Valor;
using plataforma::Valores;
using telarin::TwipsAPíxelesX;
using telarin::TwipsAPíxelesY;

namespace {

const QString kVariables = QStringLiteral("Variables");

// Ends before any WHERE, so both mode 5 queries can add their own condition, which must start with
// a space.
const QString kSelectFacturas = QStringLiteral(
    "SELECT IdFactura, CódigoFactura, FechaFactura, NombreCliente, NetoFactura, Pagado, Debe FROM FacturasConsulta");

// A whole number for an id that goes to SQL: the number when the text is one,
// else the text itself (which then matches no number).
Valor Id(const QString& texto) {
    // Spaces around the number are ignored, so " 12 " is bound as the number 12. An empty text
    // does not convert and is bound as text.
    bool ok = false;
    const long long n = texto.trimmed().toLongLong(&ok);
    return ok ? Valor(n) : Valor(texto);
}

// A colour setting (an OLE colour number); nothing when missing or unreadable.
std::optional<QColor> ColorAjuste(const QString& clave) {
    bool ok = false;
    const qint64 n = plataforma::LeerAjuste(NombreAplicaciónVendora, kVariables, clave, QString()).trimmed().toLongLong(&ok);
    // Accepts only what fits in 32 unsigned bits. A missing setting is read as an empty text,
    // fails the conversion and also gives nothing, so the caller keeps its present colour.
    if (!ok || n < 0 || n > 0xFFFFFFFFLL) return std::nullopt;
    return lustrin::ColorQt(static_cast<lustrin::ColorOle>(n));
}

}  // namespace

// The result is joined straight into SQL text, both when the scratch table is filled and when it
// is queried. It must therefore stay a fixed column name that both the source and the scratch
// table have, never something typed by the user.
QString ColumnaDeModo(short modo) {
    switch (modo) {
    case 0:
    case 3: return QStringLiteral("CódigoProducto");
    case 2: return QStringLiteral("NombreGenérico");
    default: return QStringLiteral("NombreProducto");
    }
}

QString CaptionModo(short modo) {
    switch (modo) {
    case 0: return QStringLiteral("Código producto");
    case 1: return QStringLiteral("Nombre del producto");
    case 2: return QStringLiteral("Nombre Genérico");
    case 3: return QStringLiteral("Modificar Productos - Código");
    case 4: return QStringLiteral("Modificar Productos - Nombre");
    case 5: return QStringLiteral("Modificar factura");
    default: return QString();
    }
}

// Builds the query that goes out with MostrarBusqueda. The values must stay in the order of the
// question marks in the SQL. Modes 0 to 4 read the scratch table that LlenarTablaBúsqueda fills,
// mode 5 reads the invoices directly, and any other mode returns the whole scratch table
// unfiltered.
ConsultaBusqueda ConsultaDeBusqueda(short modo, const QString& texto, const QString& fechaCierre,
                                    const QString& idUsuario) {
    const QString tabla = QStringLiteral("SELECT * FROM ProductosBusquedaAvanzada");
    // In the SQL this reads ESCAPE '\', so a backslash before % or _ in the bound pattern makes
    // that character literal instead of a wildcard.
    const QString como = QStringLiteral(" LIKE ? ESCAPE '\\'");
    const QString orden = QStringLiteral(" ORDER BY NombreProducto, IdPresentacion");
    const Valor patrón(telarin::PatrónContiene(texto));
    switch (modo) {
    case 0:
    case 1:
    case 2:
    case 3:
    case 4: return {tabla + QStringLiteral(" WHERE ") + ColumnaDeModo(modo) + como + orden, {patrón}};
    case 5: {
        // The text "0" is a special value here: it asks for the list by date and user, which is
        // how F6 opens it. Any other text, such as "12", is matched against the invoice code.
        if (texto != QLatin1String("0")) return {kSelectFacturas + QStringLiteral(" WHERE CódigoFactura") + como, {patrón}};
        // The invoices of the cash day's date (its day, month and year) by the user.
        const auto fecha = telarin::LeerFecha(fechaCierre);
        // An unreadable date is bound as null. In SQL nothing equals null, so the list then comes
        // back empty instead of showing another day.
        return {kSelectFacturas + QStringLiteral(" WHERE FechaFactura = ? AND IdUsuario = ? ORDER BY IdFactura DESC"),
                {fecha ? Valor(fecha->date()) : Valor::Nulo(), Id(idUsuario)}};
    }
    default: return {tabla, {}};
    }
}

// All the widgets hang from this one or from marco_, so Qt deletes them with the bar. The colours
// and the layout come last because they use widgets created throughout the constructor.
BarraComandos::BarraComandos(QWidget* padre) : QWidget(padre) {
    marco_ = new QFrame(this);
    marco_->setFrameShape(QFrame::Box);
    marco_->setLineWidth(2);
    marco_->setAutoFillBackground(true);
    cmd_ = new telarin::Boton2014(marco_);
    cmd_->setCaption(QStringLiteral("BUSCAR POR:"));
    cmd_->setFocusPolicy(Qt::NoFocus);
    lblBuscar_ = new QLabel(QStringLiteral("PRODUCTO"), marco_);
    QFont negrita = lustrin::Fuente(QStringLiteral("MS Sans Serif"), 9.75);
    negrita.setBold(true);
    lblBuscar_->setFont(negrita);
    // Created before txt_, so it is stacked below it. Distribuir makes it slightly larger, and
    // only its border shows around the box.
    marcoTxt_ = new QFrame(marco_);
    marcoTxt_->setFrameShape(QFrame::Box);
    marcoTxt_->setLineWidth(1);
    txt_ = new QLineEdit(marco_);
    txt_->setFrame(false);
    txt_->setAlignment(Qt::AlignCenter);
    txt_->setFont(lustrin::Fuente(QStringLiteral("MS Sans Serif"), 18));
    // The filter sees each key press before the line edit does, which lets the bar take function
    // keys and change characters before they are typed.
    txt_->installEventFilter(this);
    cmdMovimiento_ = new telarin::Boton2014(marco_);
    cmdMovimiento_->setCaption(QStringLiteral("$"));
    cmdMovimiento_->setTextoAyuda(QStringLiteral("Lista de pagos del dìa"));
    cmdMovimiento_->setToolTip(QStringLiteral("Lista de pagos del dìa"));
    cmdMovimiento_->setFocusPolicy(Qt::NoFocus);
    connect(cmdMovimiento_, &telarin::Boton2014::Click, this, [this] { emit ActivarMovimiento(); });
    // textChanged also fires when the program changes the text, not only when the user types.
    // VaciarCaja relies on this to close the search and end the delete mode.
    connect(txt_, &QLineEdit::textChanged, this, [this] { TextoCambiado(); });
    LeerColores();
    Distribuir();
}

BarraComandos::~BarraComandos() = default;

// The frame and box palettes are set first because the button and the label copy their colours
// from them afterwards. A colour without a usable setting stays as the palette had it.
void BarraComandos::LeerColores() {
    QPalette p = marco_->palette();
    const auto fondo = ColorAjuste(QStringLiteral("Color_Departamentos"));
    if (fondo) p.setColor(QPalette::Window, *fondo);
    marco_->setPalette(p);
    QPalette pt = txt_->palette();
    if (const auto caja = ColorAjuste(QStringLiteral("Color_Botones"))) pt.setColor(QPalette::Base, *caja);
    const auto letra = ColorAjuste(QStringLiteral("Color_Letra_Departementos"));
    if (letra) pt.setColor(QPalette::Text, *letra);
    txt_->setPalette(pt);
    // The search button takes the bar's background and the box's text colour.
    cmd_->setBackColor(lustrin::DesdeQColor(marco_->palette().color(QPalette::Window)));
    cmd_->setForeColor(lustrin::DesdeQColor(txt_->palette().color(QPalette::Text)));
    QPalette pl = lblBuscar_->palette();
    pl.setColor(QPalette::WindowText, txt_->palette().color(QPalette::Text));
    lblBuscar_->setPalette(pl);
}

// --- Public members ---

void BarraComandos::BorrarContenido() {
    VaciarCaja();
    FijarModo(0);
    txt_->setFocus();
}

// With SWLLenado at 1 the text change is ignored, so filling the box starts no search. With
// another value TextoCambiado runs inside setText, still under the previous mode, because the mode
// returns to 0 only afterwards. The text is left selected so that the next character typed
// replaces it.
void BarraComandos::Texto(const QString& INF, unsigned char SWLLenado) {
    llenando_ = SWLLenado;
    txt_->setText(INF);
    modo_ = 0;
    txt_->selectAll();
    lblBuscar_->setText(CaptionModo(modo_));
    txt_->setFocus();
    llenando_ = 0;
}

void BarraComandos::setFormato(unsigned char Formato_a) {
    formato_ = Formato_a;
    Distribuir();
}

// Only stores the settings, which count from the next text change. The switch matters just for
// mode 3, and a minimum of zero or less is treated as 1.
void BarraComandos::ActivarBúsquedaProgresiva(short SWActivar, short CantidaCaracteres_a) {
    switchProgresivo_ = SWActivar;
    mínimo_ = CantidaCaracteres_a;
}

void BarraComandos::LeerPropiedades(const lustrin::ConjuntoPropiedades& p) {
    setFormato(static_cast<unsigned char>(p.Leer<int>(QStringLiteral("Formato"), 0)));
}

void BarraComandos::EscribirPropiedades(lustrin::ConjuntoPropiedades& p) const {
    p.Escribir(QStringLiteral("Formato"), int(formato_));
}

// Changes the mode and its caption together. It touches neither the text nor a list already shown;
// those follow from the text change.
void BarraComandos::FijarModo(short modo) {
    modo_ = modo;
    lblBuscar_->setText(CaptionModo(modo));
}

// Clearing a box that holds text runs TextoCambiado before this returns. On an empty box nothing
// changes, so TextoCambiado does not run.
void BarraComandos::VaciarCaja() { txt_->clear(); }

// --- Keys ---

bool BarraComandos::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto != txt_ || evento->type() != QEvent::KeyPress) return QWidget::eventFilter(objeto, evento);
    auto* e = static_cast<QKeyEvent*>(evento);
    const int tecla = e->key();
    const bool teclaDeControl = tecla == Qt::Key_Up || tecla == Qt::Key_Down || tecla == Qt::Key_Escape ||
                                (tecla >= Qt::Key_F2 && tecla <= Qt::Key_F12);
    // Runs for every key, before the character reaches the box, so the handlers see the text as it
    // was. Control keys stop here, and the rest go on to TeclaCarácter.
    TeclaAbajo(tecla);
    if (teclaDeControl) return true;
    return TeclaCarácter(e);
}

void BarraComandos::TeclaAbajo(int tecla) {
    switch (tecla) {
    case Qt::Key_Up:
    case Qt::Key_Down: {
        const short código = tecla == Qt::Key_Up ? 38 : 40;
        // With a list shown the arrows move in the list. Otherwise they are reported only when the
        // box is empty, and with text in it they do nothing.
        if (búsquedaMostrada_ == 1) emit FlechaArribaAbajo(static_cast<unsigned char>(modo_), código);
        else if (txt_->text().isEmpty()) emit SeleccionFlecha(código);
        break;
    }
    case Qt::Key_Escape:
        // Emptying a box that held text runs the text change first, which
        // resets the count; this Esc is counted after it.
        VaciarCaja();
        FijarModo(0);
        // With "ABC" in the box, the first Esc clears it and leaves the count at 1. The second
        // finds it empty, so nothing resets the count, which reaches 2 and emits Reiniciar below.
        ++contadorEsc_;
        if (modoBorrado_ == 1) {
            modoBorrado_ = 0;
            emit ActivarBorrado(0);
        }
        break;
    case Qt::Key_F2:
    case Qt::Key_F3:
    case Qt::Key_F4:
    case Qt::Key_F5:
        VaciarCaja();
        // F2 gives mode 1, F3 mode 2, F4 mode 3 and F5 mode 4. This depends on Qt numbering the
        // function keys in sequence.
        FijarModo(static_cast<short>(tecla - Qt::Key_F2 + 1));
        break;
    case Qt::Key_F6:
        if (idEstadoFactura_ == 0) {
            FijarModo(5);
            búsquedaMostrada_ = 1;
            const ConsultaBusqueda c =
                ConsultaDeBusqueda(5, QStringLiteral("0"), fechaCierre_, comun::VariablesVendora().IdUsuario);
            emit MostrarBusqueda(5, c.SQL, c.valores);
        } else {
            plataforma::MsgBox(QStringLiteral("No se puede modificar una  factura mientras esta creando otra"),
                               plataforma::Crítico, QStringLiteral("Editar factura"));
        }
        VaciarCaja();
        break;
    case Qt::Key_F7: --switchProgresivo_; break;
    case Qt::Key_F8: emit FuncionLibre(); break;
    case Qt::Key_F9: emit Impirmir(); break;
    case Qt::Key_F10: emit GrabarDocumento(); break;
    case Qt::Key_F11: emit CambiarCliente(); break;
    case Qt::Key_F12: emit CambiarDelivery(); break;
    case Qt::Key_Minus:
        // The key is not consumed, so the "-" is still typed and starts the delete command. The
        // mode ends when the box becomes empty again.
        modoBorrado_ = 1;
        emit ActivarBorrado(1);
        break;
    default: break;
    }
    if (tecla != Qt::Key_Escape) contadorEsc_ = 0;
    if (contadorEsc_ > 1) {
        contadorEsc_ = 0;
        emit Reiniciar();
    }
}

bool BarraComandos::TeclaCarácter(QKeyEvent* e) {
    const int tecla = e->key();
    if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
        // Enter reads the first character of the text, so it must not be called with an empty box.
        if (!txt_->text().isEmpty()) Enter();
        txt_->setFocus();
        return true;
    }
    if (tecla == Qt::Key_Backspace) return false;
    const QString texto = e->text();
    // Keys that print nothing, such as Delete, Left or Ctrl+C, are left to the line edit.
    if (texto.isEmpty() || !texto.at(0).isPrint()) return false;
    // An apostrophe becomes "-"; every other character its upper case.
    QString escrito = texto;
    escrito.replace(u'\'', u'-');
    escrito = escrito.toUpper();
    if (escrito == texto) return false;
    // insert replaces any selected text and raises the text change as normal typing does.
    // Returning true then keeps the original character from being typed as well: "a" enters once,
    // as "A".
    txt_->insert(escrito);
    return true;
}

void BarraComandos::Enter() {
    const QString texto = txt_->text();
    const QChar primero = texto.at(0);
    if (primero == u'/') {
        const int más = texto.indexOf(u'+');
        if (más < 0) {
            bool ok = false;
            const short mesa = texto.mid(1).trimmed().toShort(&ok);
            // "/" and no number: nothing is raised and the text stays.
            if (!ok) return;
            if (idEstadoFactura_ == 1) emit GrabarMesa(QString::number(mesa));
            else emit MostrarMesa(QString::number(mesa));
        } else {
            // The first part keeps its slash: "/3+5" is sent as "/3" and "5".
            emit SumarCuentas(texto.left(más), texto.mid(más + 1));
        }
    } else if (primero == u'-') {
        if (idEstadoFactura_ == 2) {
            plataforma::MsgBox(QStringLiteral("La factura ya se registró y no se pueden hacer cambios"), plataforma::Crítico);
        } else if (texto.size() > 1 && texto.at(1) == u'-') {
            emit BorrarFactura();
        } else if (plataforma::Decimal::Leer(texto.mid(1).trimmed())) {
            emit BorrarLinea(texto.mid(1));
        } else {
            plataforma::MsgBox(QStringLiteral("No es un número de fila valido"), plataforma::Crítico,
                               QStringLiteral("Orbelia"));
        }
    } else if (primero == u'+') {
        emit NuevoDocumento();
    } else if (modo_ == 0) {
        emit AgregarProducto(texto);
    } else if (búsquedaMostrada_ == 1) {
        // With a list shown only the mode is sent, not the text. Without one, the text itself goes
        // out to be searched.
        emit PedirCodigo(modo_);
    } else {
        emit BuscarProductoFactura(texto, modo_);
    }
    // Also closes an open list and ends the delete mode, through the text change. The mode is kept
    // for the next entry.
    VaciarCaja();
}

// --- Progressive search ---

void BarraComandos::TextoCambiado() {
    if (llenando_ == 1) return;
    const QString texto = txt_->text();
    // At least 1, so an empty box never starts a search and always closes an open one.
    const short mínimo = mínimo_ <= 0 ? 1 : mínimo_;
    const bool permitida = modo_ >= 1 && modo_ <= 5 && (modo_ != 3 || switchProgresivo_ == 1);
    if (permitida && texto.size() >= mínimo && !texto.startsWith(u'-') && !texto.startsWith(u'/')) {
        // The table is filled once, when the list opens. With a minimum of 3 in mode 1, "CEL"
        // loads it and "CELU" only filters it. Going back to "CE" hides the list, so the next
        // third letter loads it again.
        if (búsquedaMostrada_ == 0) LlenarTablaBúsqueda(texto, modo_);
        búsquedaMostrada_ = 1;
        const ConsultaBusqueda c = ConsultaDeBusqueda(modo_, texto, fechaCierre_, comun::VariablesVendora().IdUsuario);
        emit MostrarBusqueda(static_cast<unsigned char>(modo_), c.SQL, c.valores);
    } else if (texto.size() < mínimo && búsquedaMostrada_ == 1) {
        búsquedaMostrada_ = 0;
        emit OcultarBusqueda();
    }
    if (texto.isEmpty() && modoBorrado_ == 1) {
        modoBorrado_ = 0;
        emit ActivarBorrado(0);
    }
    contadorEsc_ = 0;
}

// The scratch table gets the products on sale whose column of the mode (code,
// name or generic name) holds the text, so that the later keystrokes, which
// filter that same column, find what the first ones started.
void BarraComandos::LlenarTablaBúsqueda(const QString& texto, short modo) {
    try {
        plataforma::Conexión& c = *comun::ConexiónCompartida();
        plataforma::EnTransacción(c, [&] {
            c.Ejecutar(basedatos::SqlCrearProductosBúsquedaAvanzada(c.motor()));
            c.Ejecutar(QStringLiteral("DELETE FROM ProductosBusquedaAvanzada"));
            c.Ejecutar(QStringLiteral(
                           "INSERT INTO ProductosBusquedaAvanzada (IdProducto, NombreProducto, CódigoProducto, "
                           "PrecioVenta, Saldos, NombreGenérico, SwPreparacion, IdPresentacion, NombreEmpaque, "
                           "UnidadesxEmpaque, SaldoEmpaque) "
                           "SELECT IdProducto, NombreProducto, CódigoProducto, PrecioVenta, Saldos, NombreGenérico, "
                           "SwPreparacion, IdPresentacion, NombreEmpaque, UnidadesxEmpaque, SaldoEmpaque "
                           "FROM ProductosEmpaqueBuscar WHERE ListaVentas = 1 AND ") +
                           ColumnaDeModo(modo) + QStringLiteral(" LIKE ? ESCAPE '\\'"),
                       {Valor(telarin::PatrónContiene(texto))});
        });
    } catch (const plataforma::ErrorBaseDatos& e) {
        // The database error stops at this message, so TextoCambiado continues and still emits its
        // query.
        plataforma::MsgBox(e.Mensaje());
    }
}

// --- Layout (twips) ---

void BarraComandos::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    Distribuir();
}

// Positions are in twips and the size depends only on the format. In format 0 the label ends at
// 4940 and the payments button starts at 5160, so they do not overlap.
void BarraComandos::Distribuir() {
    const int ancho = TwipsAPíxelesX(formato_ == 0 ? 5600 : 6180);
    const int alto = TwipsAPíxelesY(1020);
    marco_->setGeometry(0, 0, ancho, alto);
    cmd_->setGeometry(TwipsAPíxelesX(120), TwipsAPíxelesY(80), TwipsAPíxelesX(1500), TwipsAPíxelesY(300));
    lblBuscar_->setGeometry(TwipsAPíxelesX(1740), TwipsAPíxelesY(120), ancho - TwipsAPíxelesX(2400),
                            TwipsAPíxelesY(260));
    const int xTxt = TwipsAPíxelesX(120), yTxt = TwipsAPíxelesY(440);
    const int anchoTxt = ancho - TwipsAPíxelesX(240), altoTxt = TwipsAPíxelesY(480);
    txt_->setGeometry(xTxt, yTxt, anchoTxt, altoTxt);
    marcoTxt_->setGeometry(xTxt - TwipsAPíxelesX(10), yTxt - TwipsAPíxelesY(20), anchoTxt + TwipsAPíxelesX(30),
                           altoTxt + TwipsAPíxelesY(30));
    const int lado = TwipsAPíxelesX(330);
    cmdMovimiento_->setGeometry(ancho - lado - TwipsAPíxelesX(110), TwipsAPíxelesY(60), lado, TwipsAPíxelesY(330));
    // The size is fixed, so a resize event that arrives here asks for the same size again and the
    // calls do not repeat.
    setFixedSize(ancho, alto);
}

}  // namespace vendora
