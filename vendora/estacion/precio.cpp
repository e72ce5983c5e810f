/*
 * Touch dialogs that change one line of an order. DiálogoLínea holds a list of value boxes tied to
 * columns of FacturasDetalles: Cargar fills them, the keypad and the keyboard change the cached
 * values, and Escribir writes the changed ones in one transaction. SubModificarItem and
 * SubCambiarPrecio2 add their boxes in the constructor, which must come before Cargar, and apply
 * their own rules before calling Escribir. Both report through resultado_: the line's id, "-1"
 * once the line is deleted, "0" after Escape, and "-2" when another table is asked for.
 * SubCambiarPrecio stands apart: it edits a "|" record and writes nothing to the database.
 */
#include "vendora/estacion/precio.h"

#include "baseria/documentos/importes.h"
#include "plataforma/importe_tecleado.h"
#include "comun/conexion_compartida.h"
#include "plataforma/dialogos.h"
#include "plataforma/importe_tecleado.h"
#include "telarin/barras/barrt.h"
#include "telarin/botones/boton2014.h"
#include "vendora/documentos/contabilizar_puntoventa.h"
#include "vendora/documentos/cuenta_bloqueada.h"
#include "vendora/estacion/cocina.h"
#include "vendora/estacion/comun_estacion.h"
#include "vendora/estacion/propina.h"
#include "vendora/estacion/teclado.h"

#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>

namespace vendora {

using baseria::UbicarTwips;
using plataforma::Conexión;
using plataforma::Decimal;

namespace {
// Percentage boxes keep a fraction in `valor` but are typed as a percentage, so 15 on the keypad
// is held as 0.15. This factor converts between the two.
const Decimal kCienPrecio(100);

// Why a line's box cannot take a value: a quantity of 0 or less, a negative
// price, a discount outside 0 to 100 %; nothing when it can.
std::optional<QString> ValorInválido(const QString& columna, const Decimal& v) {
    if (columna == QLatin1String("Cantidad")) return plataforma::CantidadInválida(v);
    if (columna == QLatin1String("PrecioUnidad") && v < Decimal())
        return QStringLiteral("El precio no puede ser negativo.");
    // The discount is compared as a fraction, so 1 means 100 %. Both ends are accepted: 0 and 1
    // pass, 1.01 is refused.
    if (columna == QLatin1String("Descuento") && (v < Decimal() || v > Decimal(1)))
        return QStringLiteral("El descuento debe estar entre 0 y 100 %.");
    return std::nullopt;
}
}  // namespace

// Sets each component's quantity to its amount in the recipe times the quantity of the line, so 2
// per unit on a line of 3 gives 6. SUM covers a component listed twice in the recipe: 1 and 2 on a
// line of 4 give 12. The result is computed afresh, not scaled from the old one, so a second run
// changes nothing. It reads the line's quantity from the row, and so must run after that row is
// updated.
void ReescalarComponentes(Conexión& c, long long número) {
    // The IN condition leaves alone the rows whose product is not in the recipe; without it their
    // SUM would be NULL and would overwrite the quantity.
    c.Ejecutar(QStringLiteral(
                   "UPDATE ProductosOtrasSalidas SET Cantidad = "
                   "(SELECT SUM(pd.Cantidad) FROM ProductoDetalle pd JOIN FacturasDetalles d ON d.IdProducto = "
                   "pd.IdProductoDetalle WHERE d.Número = ProductosOtrasSalidas.NúmeroVenta "
                   "AND pd.IdProducto = ProductosOtrasSalidas.IdProducto) * "
                   "(SELECT d.Cantidad FROM FacturasDetalles d WHERE d.Número = ProductosOtrasSalidas.NúmeroVenta) "
                   "WHERE NúmeroVenta = ? AND IdProducto IN (SELECT pd.IdProducto FROM ProductoDetalle pd "
                   "JOIN FacturasDetalles d ON d.IdProducto = pd.IdProductoDetalle WHERE d.Número = ?)"),
               {número, número});
}

DiálogoLínea::DiálogoLínea(const QString& título, QWidget* padre)
    : DiálogoTáctil(título, 9780, 4095, QStringLiteral("Salir"), padre) {
    auto* enc = new QLabel(QStringLiteral("Modifique la información del registro"), this);
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPointSize(13);
    f.setBold(true);
    enc->setFont(f);
    UbicarTwips(enc, 300, 520, 5800, 400);
    // The dialog owns the keypad, like its labels and boxes, through the Qt parent, so nothing
    // here deletes them.
    teclado_ = new Teclado(this);
    UbicarTwips(teclado_, 6130, 500, 3525, 3495);
    connect(teclado_, &Teclado::Escribir, this, [this](const QString& n) { Escribir(n); });
    connect(teclado_, &Teclado::Borrar, this, [this] { Borrar(); });
    connect(teclado_, &Teclado::Validar, this, [this] { Validar(); });
}

// Boxes are numbered in the order of the calls, and that number sets the row on the screen and the
// position in Cargar's SELECT. The quantity must be added first, because Escribir and
// ReglaReducirCantidad take box 0 as the quantity.
void DiálogoLínea::AgregarCaja(const QString& columna, const QString& rótulo, int formato, bool porcentaje) {
    const int i = int(cajas_.size());
    Caja c{columna, formato, porcentaje};
    auto* lbl = new QLabel(rótulo, this);
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPointSize(13);
    f.setBold(true);
    lbl->setFont(f);
    UbicarTwips(lbl, 300, 1050 + i * 700, 1500, 560);
    c.edit = new QLineEdit(this);
    c.edit->setObjectName(QStringLiteral("Txt%1").arg(i));
    QFont g(QStringLiteral("Liberation Sans"));
    g.setPointSize(18);
    c.edit->setFont(g);
    c.edit->setAlignment(Qt::AlignRight);
    UbicarTwips(c.edit, 1850, 1000 + i * 700, 2600, 620);
    // Lets eventFilter notice when this box takes the focus, so that the keypad types into it.
    c.edit->installEventFilter(this);
    // Reads keyboard input only. The index is captured rather than a reference to the box, since
    // push_back may move the elements of `cajas_`.
    connect(c.edit, &QLineEdit::editingFinished, this, [this, i] {
        QLineEdit* e = cajas_[std::size_t(i)].edit;
        // Text set by MostrarCaja is not marked as modified, so leaving a box that was only
        // displayed or filled from the keypad does not parse its formatted text.
        if (!e->isModified()) return;
        // Cleared before EscribirCaja because its message box can take the focus and raise
        // editingFinished again; the second call then returns at the test above.
        e->setModified(false);
        EscribirCaja(i, e->text());
    });
    cajas_.push_back(c);
}

bool DiálogoLínea::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::FocusIn)
        for (std::size_t i = 0; i < cajas_.size(); ++i)
            if (cajas_[i].edit == o) EnfocarCaja(int(i));
    // The focus event is only observed and still goes on to the base class, so the line edit
    // handles it as usual.
    return DiálogoTáctil::eventFilter(o, e);
}

// Makes a box the target of the keypad. The next key replaces its content instead of adding to it,
// also when the box chosen is the one already in use.
void DiálogoLínea::EnfocarCaja(int índice) {
    // The box left shows its value in its format again.
    if (objetivo_ >= 0 && std::size_t(objetivo_) < cajas_.size() && !cajas_[std::size_t(objetivo_)].tecleado.isEmpty()) {
        // Must be emptied before MostrarCaja, which would otherwise keep showing a pending "2,"
        // instead of the formatted value.
        cajas_[std::size_t(objetivo_)].tecleado.clear();
        MostrarCaja(objetivo_);
    }
    objetivo_ = índice;
    primerDígito_ = true;
}

QString DiálogoLínea::TextoCaja(int índice) const { return cajas_.at(std::size_t(índice)).edit->text(); }

void DiálogoLínea::MostrarCaja(int i) {
    Caja& c = cajas_[std::size_t(i)];
    // The value in its format; right after the decimal mark, what was typed
    // ("2,"), which the format would not show.
    const bool marca = c.tecleado.endsWith(plataforma::SeparadorDecimal());
    c.edit->setText(marca ? c.tecleado : Formato(c.valor, c.formato));
    c.edit->setModified(false);
}

// Reads the boxes' columns from the line and resets the editing state. Until a box takes the
// focus, the keypad works on box 0 and adds to its loaded value, because `primerDígito_` starts as
// false.
void DiálogoLínea::Cargar(const QString& idRegistro) {
    idRegistro_ = idRegistro;
    resultado_ = idRegistro;
    objetivo_ = 0;
    primerDígito_ = false;
    QStringList columnas;
    // Joined in box order, so field i of the result belongs to box i.
    for (const Caja& c : cajas_) columnas << c.columna;
    try {
        plataforma::Registros r = comun::ConexiónCompartida()->Consultar(
            QStringLiteral("SELECT %1 FROM FacturasDetalles WHERE Número = ?").arg(columnas.join(u',')),
            {IdDeTexto(idRegistro)});
        // A missing line is reported, but the boxes are still drawn below with the values they
        // had.
        if (r.Fin()) {
            plataforma::MsgBox(QStringLiteral("No existe el registro %1.").arg(idRegistro));
        } else {
            // A NULL column is taken as 0.
            for (std::size_t i = 0; i < cajas_.size(); ++i)
                cajas_[i].valor = r.Campo(int(i)).EsNulo() ? Decimal() : r.Campo(int(i)).Decimal();
        }
    } catch (const plataforma::ErrorBaseDatos& e) {
        plataforma::MsgBox(e.Mensaje());
    }
    for (std::size_t i = 0; i < cajas_.size(); ++i) {
        // Runs after a failed read too: with no box marked as changed, saving without an edit
        // writes nothing.
        cajas_[i].cambiada = false;
        cajas_[i].tecleado.clear();
        MostrarCaja(int(i));
    }
}

// A key of the keypad: a digit or the decimal mark, typed after what the box
// holds (or in its place, for the first key after the box was chosen).
void DiálogoLínea::Escribir(const QString& d) {
    Caja& c = cajas_[std::size_t(objetivo_)];
    // The text the key is added to: nothing for the first key after choosing the box, the pending
    // text if there is some, otherwise the stored value in typeable form. A discount of 0.15
    // therefore continues from 15, not from 0.15.
    const QString antes = primerDígito_           ? QString()
                          : !c.tecleado.isEmpty() ? c.tecleado
                                                  : plataforma::TextoTecleable(c.porcentaje ? c.valor * kCienPrecio : c.valor);
    const auto t = Teclear(antes, d);
    // No result from Teclear means the key is ignored and the box stays as it was.
    if (!t) return;
    // A number past what the box can hold is refused with its bound; the box
    // keeps what it had, never a 0 in its place.
    QString número = *t;
    // A number still ending in the decimal mark is checked without it, so "2," is tested as 2. The
    // mark stays in `*t`, and so in the box.
    if (número.endsWith(plataforma::SeparadorDecimal())) número.chop(1);
    const auto leído = número.isEmpty() ? std::optional<Decimal>(Decimal()) : plataforma::LeerImporteTecleado(número);
    const std::optional<QString> fuera =
        !leído ? std::optional<QString>(QStringLiteral("El valor no puede pasar de %1.")
                                            .arg(plataforma::TextoTecleable(plataforma::MáximoImporteTecleado)))
        : c.columna == QLatin1String("Cantidad") && *leído > plataforma::MáximaCantidadTecleada
            ? plataforma::CantidadInválida(*leído)
            : std::nullopt;
    // The refusal comes before any field of the box is touched, which is what preserves the
    // earlier value and its changed flag.
    if (fuera) {
        plataforma::MsgBox(*fuera, plataforma::Exclamación, QStringLiteral("Validar valor"));
        return;
    }
    c.tecleado = *t;
    const Decimal v = ValorTecleado(c.tecleado);
    // Typing 12 into a percentage box stores 0.12; in the other boxes the number is stored as
    // typed.
    c.valor = c.porcentaje ? v / kCienPrecio : v;
    primerDígito_ = false;
    c.cambiada = true;
    MostrarCaja(objetivo_);
}

// Shortens the pending text while there is some, otherwise the stored value. The digit typed next
// is added to what remains, since `primerDígito_` is cleared.
void DiálogoLínea::Borrar() {
    Caja& c = cajas_[std::size_t(objetivo_)];
    if (!c.tecleado.isEmpty()) {
        c.tecleado.chop(1);
        const Decimal v = ValorTecleado(c.tecleado);
        c.valor = c.porcentaje ? v / kCienPrecio : v;
    } else {
        // A percentage is shortened in the form the user sees: 0.15 is passed as 15 and the answer
        // is divided by 100 again.
        c.valor = c.porcentaje ? QuitarÚltimo(c.valor * kCienPrecio) / kCienPrecio : QuitarÚltimo(c.valor);
    }
    primerDígito_ = false;
    c.cambiada = true;
    MostrarCaja(objetivo_);
}

// Takes text typed on the keyboard. Unreadable text is reported and the former value is shown
// again. A number equal to the stored one does not mark the box as changed, so it causes neither a
// write nor a request for authorisation.
void DiálogoLínea::EscribirCaja(int índice, const QString& texto) {
    Caja& c = cajas_[std::size_t(índice)];
    // Drops the pending keypad text, which would otherwise be the starting point for the next key.
    c.tecleado.clear();
    const auto v = c.porcentaje ? baseria::LeerPorcentaje(texto) : baseria::LeerImporte(texto);
    if (!v) {
        plataforma::MsgBox(baseria::MensajeImporteInválido(texto), plataforma::Crítico, QStringLiteral("Validar valor"));
    } else if (*v != c.valor) {
        c.valor = *v;
        c.cambiada = true;
    }
    MostrarCaja(índice);
}

// Writes the changed boxes among `cajas`, and runs `antes`, if given, in the same transaction.
// True also when there was nothing to do; false after a message when a value is refused or the
// database fails.
bool DiálogoLínea::Escribir(const std::vector<int>& cajas, const std::function<void(Conexión&)>& antes) {
    QStringList asignaciones;
    plataforma::Valores valores;
    bool cantidad = false;
    for (int i : cajas) {
        const Caja& c = cajas_[std::size_t(i)];
        if (!c.cambiada) continue;
        // Columns and values grow together, so their order matches. With quantity 3 and discount
        // 0.1 changed, the SET list is "Cantidad = ?, Descuento = ?" and the values are 3 and 0.1,
        // with the line number added last for the WHERE.
        asignaciones << c.columna + QStringLiteral(" = ?");
        valores.push_back(c.valor);
        if (i == 0) cantidad = true;
    }
    for (int i : cajas) {
        const Caja& c = cajas_[std::size_t(i)];
        if (!c.cambiada) continue;
        if (const auto error = ValorInválido(c.columna, c.valor)) {
            plataforma::MsgBox(*error, plataforma::Exclamación, QStringLiteral("Validar valor"));
            return false;
        }
    }
    if (asignaciones.isEmpty() && !antes) return true;
    const long long número = IdDeTexto(idRegistro_);
    try {
        auto c = comun::ConexiónCompartida();
        plataforma::EnTransacción(*c, [&] {
            // The account may have been paid, voided or merged on another
            // workstation while the dialog was open.
            const long long cuenta = BloquearCuentaDeLínea(*c, número);
            // Runs before the UPDATE, because the authorisation records copy PrecioUnidad from the
            // row and must find the old price there.
            if (antes) antes(*c);
            if (!asignaciones.isEmpty()) {
                valores.push_back(número);
                c->Ejecutar(QStringLiteral("UPDATE FacturasDetalles SET %1 WHERE Número = ?").arg(asignaciones.join(
                                QStringLiteral(", "))),
                            valores);
                // The line as written: quantity and price may come one from
                // the box and one from the row.
                plataforma::Registros r = c->Consultar(
                    QStringLiteral("SELECT Cantidad, PrecioUnidad FROM FacturasDetalles WHERE Número = ?"), {número});
                // The row is read back after the UPDATE, inside the transaction. A refused total
                // is thrown as a database error, so that the change is not committed and the catch
                // below shows the reason.
                if (!r.Fin() && !r.Campo(0).EsNulo() && !r.Campo(1).EsNulo())
                    if (const auto error = plataforma::TotalLíneaInválido(r.Campo(0).Decimal(), r.Campo(1).Decimal()))
                        throw plataforma::ErrorBaseDatos(plataforma::CategoríaError::Otro, *error);
            }
            // Needs the new quantity already in the row, and comes before the posting so that the
            // account is posted with its components adjusted.
            if (cantidad) ReescalarComponentes(*c, número);
            // A numbered account (one with a deposit) is posted at what it now holds.
            if (cuenta > 0) RecontabilizarFacturaPuntoVenta(*c, cuenta);
        });
        return true;
    } catch (const plataforma::ErrorBaseDatos& e) {
        plataforma::MsgBox(e.Mensaje());
        return false;
    }
}

// Lowering the quantity of a line already sent to the kitchen removes part of
// what was ordered: it takes the rule and authorisation of deleting such a
// line, and the authorisation is recorded with the change (`registro`, run in
// the save's transaction). False when the lowering is refused (after saying
// why); raising the quantity or a line not yet sent needs nothing.
bool DiálogoLínea::ReglaReducirCantidad(std::function<void(Conexión&)>& registro) {
    if (!CajaCambiada(0)) return true;
    const long long número = IdDeTexto(idRegistro_);
    // Stays 0 when the line is gone or its quantity is NULL; a box value of 0 or more then passes
    // without further questions.
    Decimal enviada;
    try {
        // The comparison uses the row as it stands now, not the value loaded when the dialog
        // opened.
        plataforma::Registros r = comun::ConexiónCompartida()->Consultar(
            QStringLiteral("SELECT Cantidad FROM FacturasDetalles WHERE Número = ?"), {número});
        if (!r.Fin() && !r.Campo(0).EsNulo()) enviada = r.Campo(0).Decimal();
    } catch (const plataforma::ErrorBaseDatos& e) {
        plataforma::MsgBox(e.Mensaje());
        return false;
    }
    // With 5 in the row, 5 or 6 passes here, while 3 goes on to the kitchen check.
    if (ValorCaja(0) >= enviada) return true;
    const std::optional<bool> enCocina = LíneaEnCocina(idRegistro_);
    // No answer means that the state of the line could not be found out, which counts as a
    // refusal.
    if (!enCocina) return false;
    if (!*enCocina) return true;
    if (VariableNúmero(QStringLiteral("swPermitirBorrar")) != 1) {
        plataforma::MsgBox(QStringLiteral("No esta permitido reducir la cantidad despues de enviado a cocina"),
                           plataforma::Información, QStringLiteral("Validar cantidad"));
        return false;
    }
    // Two switches act in turn: swPermitirBorrar allows the reduction at all, and SwPermisoBorrar
    // asks for an authoriser. With only the first set, the reduction goes through and leaves no
    // record.
    if (VariableNúmero(QStringLiteral("SwPermisoBorrar")) != 1) return true;
    const std::optional<Autorización> aut = PedirAutorización();
    if (!aut) {
        plataforma::MsgBox(QStringLiteral("No selecciono información de autorización"), plataforma::Crítico,
                           QStringLiteral("Validar autorización"));
        return false;
    }
    const Autorización a = *aut;
    // Captures by value because the function runs later, from Escribir, when the locals of this
    // method no longer exist.
    registro = [a, número](Conexión& c) {
        c.Ejecutar(QStringLiteral("INSERT INTO FacturasDescuentos (IdFactura, IdDetalle, IdProducto, "
                                  "ValorIniciar, IdAutorizo, Observacion, FechaInicial, IdUsuario) SELECT "
                                  "IdFactura, Número, IdProducto, PrecioUnidad, ?, ?, FC, ? FROM "
                                  "FacturasDetalles WHERE Número = ?"),
                   {a.idAutorizo, a.observación, UsuarioSesión(), número});
    };
    return true;
}

// GuardarLínea belongs to the derived dialog and decides what is written. The result stays the
// line's id, as Cargar set it.
void DiálogoLínea::Guardar() {
    GuardarLínea();
    Cerrar();
}

void DiálogoLínea::Tecla(int código) {
    // Escape answers "0", unlike the bar's command, which answers the line's id.
    if (código == 27) {
        resultado_ = QStringLiteral("0");
        Cerrar();
    } else if (código == 121) {
        Guardar();
    }
}

// The command's index is ignored: each one closes the dialog with the line's id and saves nothing.
void DiálogoLínea::Operación(int) {
    resultado_ = idRegistro_;
    Cerrar();
}

// ---------------------------------------------------------------------------

SubModificarItem::SubModificarItem(QWidget* padre) : DiálogoLínea(QStringLiteral("MODIFICAR PRODUCTO"), padre) {
    AgregarCaja(QStringLiteral("Cantidad"), QStringLiteral("Cantidad"), 2, false);
    auto* guardar = BotónTáctil(this, QStringLiteral("Guardar"), 0x00C07000, 0x00FFFFFF, 12);
    guardar->setToolTip(QStringLiteral("Guardar (F10)"));
    auto* cancelar = BotónTáctil(this, QStringLiteral("Cancelar"), 0x008080FF, 0x00FFFFFF, 12);
    auto* borrar = BotónTáctil(this, QStringLiteral("Borrar registro"), 0x000000C0, 0x00FFFFFF, 12);
    UbicarTwips(guardar, 300, 3000, 1800, 850);
    UbicarTwips(cancelar, 2200, 3000, 1800, 850);
    UbicarTwips(borrar, 4100, 3000, 1900, 850);
    connect(guardar, &telarin::Boton2014::Click, this, [this] { Guardar(); });
    connect(cancelar, &telarin::Boton2014::Click, this, [this] { Cancelar(); });
    connect(borrar, &telarin::Boton2014::Click, this, [this] { BorrarRegistro(); });
}

// Runs the whole dialog on the stack and returns its answer; Preparar must come before Mostrar so
// that the boxes are filled.
QString SubModificarItem::Modificar(const QString& idRegistro) {
    SubModificarItem f;
    f.Preparar(idRegistro);
    return f.Mostrar();
}

void SubModificarItem::Preparar(const QString& idRegistro) { Cargar(idRegistro); }

// Saves the quantity in three steps: the value is checked first, so an impossible one never leads
// to an authorisation request; then the rule for reductions is applied; then the line is written.
// `registroCantidad` stays empty when no record is due, and Escribir then skips it.
void SubModificarItem::GuardarLínea() {
    if (!CajaCambiada(0)) return;
    if (const auto error = ValorInválido(cajas_[0].columna, ValorCaja(0))) {
        plataforma::MsgBox(*error, plataforma::Exclamación, QStringLiteral("Validar valor"));
        return;
    }
    std::function<void(Conexión&)> registroCantidad;
    if (!ReglaReducirCantidad(registroCantidad)) return;
    Escribir(std::vector<int>{0}, registroCantidad);
}

void SubModificarItem::Cancelar() {
    resultado_ = idRegistro_;
    Cerrar();
}

// Here a line already in the kitchen is never deleted, whatever the switches say;
// SubCambiarPrecio2 does consult them. If the kitchen state cannot be read, the dialog stays open.
void SubModificarItem::BorrarRegistro() {
    const std::optional<bool> enCocina = LíneaEnCocina(idRegistro_);
    if (!enCocina) return;
    if (*enCocina) {
        plataforma::MsgBox(QStringLiteral("El producto ya fue enviado a cocina"), plataforma::Crítico,
                           QStringLiteral("validar borrado"));
        resultado_ = idRegistro_;
    } else if (BorrarLíneaPedido(idRegistro_)) {
        resultado_ = QStringLiteral("-1");
    }
    Cerrar();
}

// ---------------------------------------------------------------------------

SubCambiarPrecio2::SubCambiarPrecio2(QWidget* padre) : DiálogoLínea(QStringLiteral("MODIFICAR PRODUCTO"), padre) {
    // The order fixes the numbers used by GuardarLínea: 0 quantity, 1 price, 2 discount. The
    // discount is the only percentage box.
    AgregarCaja(QStringLiteral("Cantidad"), QStringLiteral("Cant"), 2, false);
    AgregarCaja(QStringLiteral("PrecioUnidad"), QStringLiteral("Precio"), 6, false);
    AgregarCaja(QStringLiteral("Descuento"), QStringLiteral("Descuento"), 11, true);
    auto* guardar = BotónTáctil(this, QStringLiteral("Guardar"), 0x00C07000, 0x00FFFFFF, 12);
    guardar->setToolTip(QStringLiteral("Guardar (F10)"));
    // Validar finds the button by this name, so the two must change together.
    guardar->setObjectName(QStringLiteral("Cmd"));
    auto* borrar = BotónTáctil(this, QStringLiteral("Borrar registro"), 0x000000C0, 0x00FFFFFF, 12);
    auto* mesa = BotónTáctil(this, QStringLiteral("Cambiar mesa"), 0x00808000, 0x00FFFFFF, 12);
    UbicarTwips(guardar, 300, 3200, 1800, 750);
    UbicarTwips(borrar, 2200, 3200, 1900, 750);
    UbicarTwips(mesa, 4200, 3200, 1800, 750);
    connect(guardar, &telarin::Boton2014::Click, this, [this] { Guardar(); });
    connect(borrar, &telarin::Boton2014::Click, this, [this] { BorrarRegistro(); });
    connect(mesa, &telarin::Boton2014::Click, this, [this] { CambiarMesa(); });
}

QString SubCambiarPrecio2::Modificar(const QString& idRegistro) {
    SubCambiarPrecio2 f;
    f.Preparar(idRegistro);
    return f.Mostrar();
}

void SubCambiarPrecio2::Preparar(const QString& idRegistro) { Cargar(idRegistro); }

void SubCambiarPrecio2::Validar() {
    if (objetivo_ < 2) {
        cajas_[std::size_t(objetivo_ + 1)].edit->setFocus();
        EnfocarCaja(objetivo_ + 1);
    } else if (QWidget* g = findChild<QWidget*>(QStringLiteral("Cmd"))) {
        g->setFocus();
    }
}

// Without the authorisation switch every changed box is written. With it, a
// changed price or discount is written only after the question is answered
// Yes and an authoriser is given, together with its record; a refused one
// leaves price and discount as they were and writes the quantity alone.
void SubCambiarPrecio2::GuardarLínea() {
    // A value the line cannot take is refused before any question is asked.
    for (int i : {0, 1, 2})
        if (CajaCambiada(i))
            if (const auto error = ValorInválido(cajas_[std::size_t(i)].columna, ValorCaja(i))) {
                plataforma::MsgBox(*error, plataforma::Exclamación, QStringLiteral("Validar valor"));
                return;
            }
    std::function<void(Conexión&)> registroCantidad;
    // Comes before the price question. A refused reduction therefore stops the whole save,
    // including any new price or discount.
    if (!ReglaReducirCantidad(registroCantidad)) return;
    if (VariableNúmero(QStringLiteral("swAut_Descuentos")) != 1) {
        Escribir(std::vector<int>{0, 1, 2}, registroCantidad);
        return;
    }
    const bool precio = CajaCambiada(1), descuento = CajaCambiada(2);
    std::optional<Autorización> aut;
    if (precio || descuento) {
        // One question serves both changes; when price and discount have both changed, the
        // discount text is used.
        const QString pregunta =
            descuento ? QStringLiteral("Se cambio porcentaje de descuento, se necesitara ingresar quien fue la persona "
                                       "que autorizo este cambio")
                      : QStringLiteral("Se cambio el precio de venta, se necesitara ingresar quien fue la persona que "
                                       "autorizó este cambio");
        if (plataforma::MsgBox(pregunta + QStringLiteral("\r¿Desea continuar?"), plataforma::SíNo,
                               QStringLiteral("Validar precio")) == plataforma::Sí) {
            aut = PedirAutorización();
            if (!aut)
                plataforma::MsgBox(QStringLiteral("No selecciono información de autorización"), plataforma::Crítico,
                                   QStringLiteral("Validar autorización"));
        }
    }
    // Reached without an authoriser in three cases: neither price nor discount changed, the answer
    // was not Yes, or the authorisation was left empty.
    if (!aut) {
        Escribir(std::vector<int>{0}, registroCantidad);
        return;
    }
    const long long número = IdDeTexto(idRegistro_);
    const Decimal nuevoPrecio = ValorCaja(1), nuevoDescuento = ValorCaja(2);
    const Autorización a = *aut;
    // Capturing by reference works here because Escribir runs the function before it returns.
    Escribir(std::vector<int>{0, 1, 2}, [&](Conexión& c) {
        // A reduced quantity and a changed price each leave a record of their own, both in the
        // transaction of the save.
        if (registroCantidad) registroCantidad(c);
        // ValorIniciar is read from the row, still holding the old price, while ValorFinal is the
        // new one: a change from 5000 to 4500 is recorded with both figures.
        c.Ejecutar(QStringLiteral("INSERT INTO FacturasDescuentos (IdFactura, IdDetalle, IdProducto, ValorIniciar, "
                                  "ValorFinal, DescuentoPorc, IdAutorizo, Observacion, IdUsuario) SELECT IdFactura, "
                                  "Número, IdProducto, PrecioUnidad, ?, ?, ?, ?, ? FROM FacturasDetalles WHERE Número = ?"),
                   {nuevoPrecio, nuevoDescuento, a.idAutorizo, a.observación, UsuarioSesión(), número});
    });
}

void SubCambiarPrecio2::CambiarMesa() {
    // Only announces the request; moving the line is left to the caller that receives "-2".
    resultado_ = QStringLiteral("-2");
    Cerrar();
}

// Decides by the line's state. One not sent to the kitchen is deleted directly; one already sent
// needs swPermitirBorrar and, if SwPermisoBorrar is 1, an authoriser as well.
void SubCambiarPrecio2::BorrarRegistro() {
    const std::optional<bool> enCocina = LíneaEnCocina(idRegistro_);
    if (!enCocina) return;
    if (*enCocina) {
        if (VariableNúmero(QStringLiteral("swPermitirBorrar")) != 1) {
            plataforma::MsgBox(QStringLiteral("No esta permitido borrar despues de enviado a cocina"),
                               plataforma::Información, QStringLiteral("Borrar registro"));
            resultado_ = idRegistro_;
            Cerrar();
            return;
        }
        if (VariableNúmero(QStringLiteral("SwPermisoBorrar")) == 1) {
            const std::optional<Autorización> aut = PedirAutorización();
            if (!aut) {
                plataforma::MsgBox(QStringLiteral("No selecciono información de autorización"), plataforma::Crítico,
                                   QStringLiteral("Validar autorización"));
                // Returns without closing, so the user can try again or leave in another way.
                return;
            }
            // The record and the deletion go together: an authorised deletion
            // never happens without its record.
            try {
                auto c = comun::ConexiónCompartida();
                plataforma::EnTransacción(*c, [&] {
                    c->Ejecutar(QStringLiteral("INSERT INTO FacturasDescuentos (IdFactura, IdDetalle, IdProducto, "
                                               "ValorIniciar, IdAutorizo, Observacion, FechaInicial, IdUsuario) SELECT "
                                               "IdFactura, Número, IdProducto, PrecioUnidad, ?, ?, FC, ? FROM "
                                               "FacturasDetalles WHERE Número = ?"),
                                {aut->idAutorizo, aut->observación, UsuarioSesión(), IdDeTexto(idRegistro_)});
                    c->LlamarProcedimiento(QStringLiteral("BorrarProducto"),
                                           {{QStringLiteral("@Numero"), plataforma::Valor(idRegistro_)}});
                });
                // Set only once the transaction has finished; after an error the answer remains
                // the line's id.
                resultado_ = QStringLiteral("-1");
            } catch (const plataforma::ErrorBaseDatos& e) {
                plataforma::MsgBox(e.Mensaje());
            }
            Cerrar();
            return;
        }
    }
    // Reached by lines not yet sent, and by sent ones when deletion is allowed and no authoriser
    // is required.
    if (BorrarLíneaPedido(idRegistro_)) resultado_ = QStringLiteral("-1");
    Cerrar();
}

// ---------------------------------------------------------------------------

SubCambiarPrecio::SubCambiarPrecio(QWidget* padre)
    : DiálogoTáctil(QStringLiteral("MODIFICAR PRODUCTO"), 6705, 2565, QStringLiteral("Salir"), padre) {
    const char* rótulos[] = {"Precio", "Cant", "Número de serie", "Producto"};
    for (int i = 0; i < 4; ++i) {
        auto* l = new QLabel(QString::fromUtf8(rótulos[i]), this);
        UbicarTwips(l, 200, 520 + i * 420, 1500, 360);
    }
    for (int i = 0; i < 3; ++i) {
        txt_[i] = new QLineEdit(this);
        txt_[i]->setObjectName(QStringLiteral("Txt%1").arg(i));
        UbicarTwips(txt_[i], 1750, 500 + i * 420, i == 2 ? 4700 : 2200, 380);
    }
    producto_ = new QComboBox(this);
    producto_->setObjectName(QStringLiteral("Txt3"));
    // 1760 is the fourth row of the same grid: 500 + 3 * 420.
    UbicarTwips(producto_, 1750, 1760, 4700, 380);
    try {
        plataforma::Registros r = comun::ConexiónCompartida()->Consultar(
            QStringLiteral("SELECT IdProducto, NombreProducto FROM Productos ORDER BY NombreProducto"));
        // Each entry carries the product's id as its data, in the invariant text form. FijarCampo
        // searches by that id and Guardar returns it, so the visible text can change freely.
        for (; !r.Fin(); r.MoverSiguiente())
            producto_->addItem(r.Campo(0).TextoInvariante() + QStringLiteral(" - ") + r.Campo(1).Texto(),
                               r.Campo(0).TextoInvariante());
    } catch (const plataforma::ErrorBaseDatos&) {
        // The box keeps only the product it is given.
    }
    auto* guardar = BotónTáctil(this, QStringLiteral("Guardar"), 0x00C07000, 0x00FFFFFF, 11);
    guardar->setToolTip(QStringLiteral("Guardar (F10)"));
    UbicarTwips(guardar, 4700, 520, 1750, 780);
    connect(guardar, &telarin::Boton2014::Click, this, [this] { Guardar(); });
}

QString SubCambiarPrecio::Cambiar(const QString& infProducto) {
    SubCambiarPrecio f;
    f.Preparar(infProducto);
    return f.Mostrar();
}

namespace {
// Field i of a "|" record; "-1" when missing, as Campo_MT answers.
QString CampoPrecio(const QString& registro, int i) {
    // An empty record splits into one empty field, so it needs its own test to give "-1". In
    // "5000|2", field 1 is "2" and field 2 is "-1"; a field that is present but empty stays empty.
    const QStringList p = registro.split(u'|');
    return registro.isEmpty() || i >= p.size() ? QStringLiteral("-1") : p[i];
}
}  // namespace

void SubCambiarPrecio::Preparar(const QString& infProducto) {
    // Kept apart from the answer so that Escape and the bar's command can return the record
    // exactly as received.
    registro_ = infProducto;
    resultado_ = infProducto;
    for (int i = 0; i < 4; ++i) FijarCampo(i, CampoPrecio(infProducto, i));
}

// Fields 0 to 2 are plain text; field 3 selects the product by id.
void SubCambiarPrecio::FijarCampo(int índice, const QString& valor) {
    if (índice < 3) {
        txt_[índice]->setText(valor);
        return;
    }
    int i = producto_->findData(valor);
    if (i < 0) {
        // An id that is not in the list is added as its own entry, so saving returns it unchanged.
        // This also holds for the "-1" of a missing field, and for every id when the product list
        // could not be read.
        producto_->addItem(valor, valor);
        i = producto_->count() - 1;
    }
    producto_->setCurrentIndex(i);
}

void SubCambiarPrecio::Guardar() {
    // A price below 0 or a quantity of 0 or less is refused; the dialog stays.
    const auto precio = baseria::LeerImporte(txt_[0]->text());
    const auto cantidad = baseria::LeerImporte(txt_[1]->text());
    const std::optional<QString> error =
        precio && *precio < Decimal()         ? ValorInválido(QStringLiteral("PrecioUnidad"), *precio)
        : cantidad && *cantidad <= Decimal() ? ValorInválido(QStringLiteral("Cantidad"), *cantidad)
                                             : std::nullopt;
    if (error) {
        plataforma::MsgBox(*error, plataforma::Exclamación, QStringLiteral("Validar valor"));
        return;
    }
    // Rebuilt in the order Preparar reads: price, quantity, serial number, product id, as in
    // "5000|2|A1|17".
    resultado_ = txt_[0]->text() + u'|' + txt_[1]->text() + u'|' + txt_[2]->text() + u'|' +
                 producto_->currentData().toString();
    Cerrar();
}

void SubCambiarPrecio::Tecla(int código) {
    if (código == 121) {
        Guardar();
    } else if (código == 27) {
        // Gives back the original record, where Escape in the line dialogs answers "0".
        resultado_ = registro_;
        Cerrar();
    }
}

void SubCambiarPrecio::Operación(int) {
    resultado_ = registro_;
    Cerrar();
}

}  // namespace vendora
