/*
 * Edits one row of FacturasDescuentos, the discount of a document line or of a whole document. The
 * static entry points each pick a kind and go through Ejecutar, which opens the row, runs the
 * modal loop and answers a text result. Abrir has to come first: it sets the kind and key that the
 * later reads, writes and deletes rely on, and inserts the row when none is stored. Edits then
 * pass through Txt_CambioValor, which keeps the exact amounts in valores_ in step with the boxes.
 * Leaving, saving and deleting meet in Operación, and each sets the result before the dialog
 * closes.
 */
#include "baseria/documentos/sub_autorizacion_descuento.h"

#include "baseria/documentos/importes.h"
#include "comun/bdatos_funciones.h"
#include "comun/conexion_compartida.h"
#include "comun/variables.h"
#include "plataforma/dialogos.h"
#include "telarin/barras/barrt.h"
#include "telarin/botones/checkbox.h"
#include "telarin/textbox/textbox.h"

#include "baseria/formularios/llenar_formularios.h"
#include "baseria/formularios/modal.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <optional>
#include <vector>

namespace baseria {

using plataforma::Decimal;
using plataforma::Registros;
using plataforma::Valor;

namespace {

// Indexed by Tipo, so the order must follow that enum: kind 3 (GlobalCompra) gives IdCompraGlobal.
// The names are put into the SQL text as they stand, which works because they are constants; the
// key itself is passed as a parameter.
const char* const kClaves[] = {"IdDetalle",           "IdFactura_Global",    "IdCompraDetalle",
                               "IdCompraGlobal",      "IdDetalleNotaDebito", "IdNotaDebito",
                               "IdDetalleNotaCredito", "IdNotaCredito",      "IdDetalleDespacho"};

// Relies on the numbering of Tipo, where line kinds are even and whole-document kinds are odd: 8
// (DetalleDespacho) is a line, 5 (GlobalNotaCliente) is not. A new kind must keep this parity, or
// Abrir inserts its row without the product.
bool EsDeLínea(int tipo) { return tipo % 2 == 0; }

// An id typed by a caller: empty is 0.
Valor IdTexto(const QString& t) { return t.trimmed().isEmpty() ? Valor(0) : Valor(t.trimmed()); }

// Positions in Txt, in the order in which Construir creates the boxes. The four amounts must stay
// next to each other, since loops run from kBase to kFinal.
enum : int { kAutoriza = 0, kConcepto = 1, kObservación = 2, kBase = 3, kPorcentaje = 4, kValor = 5, kFinal = 6 };

}  // namespace

SubAutorizacionDescuento::SubAutorizacionDescuento(QWidget* padre) : SubFormulario(padre) {
    Construir();
}

// Creates the widgets only; no data is read until Abrir. The boxes must exist before the list,
// format and signal steps below, which reach them by index.
void SubAutorizacionDescuento::Construir() {
    FijarTamañoTwips(6480, 3765);
    FijarFondo(QColor(0xE0, 0xE0, 0xE0));
    CrearMarco();
    // The three buttons stand in the order of the cases of Operación: leave, save, delete.
    CrearBarrT(QString(), QStringLiteral("0|0|0;Salir|Grabar los cambios y salir|Borrar descuento;||"),
               {IconoBarra::Salir, IconoBarra::Grabar, IconoBarra::Borrar});

    auto rótulo = [this](const char* texto, double x, double y, double ancho) {
        auto* l = new QLabel(QString::fromUtf8(texto), this);
        l->setWordWrap(true);
        // A caption that needs two lines is centred on its box.
        const bool dosLíneas = l->fontMetrics().horizontalAdvance(l->text()) > PxX(ancho);
        // Both forms share one vertical centre. With y = 680 a single line spans 680 to 1010 and a
        // double one 525 to 1165, both centred on 845.
        UbicarTwips(l, x, dosLíneas ? y - 155 : y, ancho, dosLíneas ? 640 : 330);
    };
    // Positions and sizes are in twips; `columna` is the column of FacturasDescuentos the box is
    // bound to.
    struct Caja {
        const char* columna;
        const char* rótulo;
        const char* ayuda;
        double xRótulo, x, y, ancho, alto;
    };
    // The row order fixes each box's index, so moving a row means changing the kAutoriza to kFinal
    // constants too.
    const Caja cajas[] = {
        {"IdAutorizo", "Persona que autoriza el descuento", "Persona o empresa ", 240, 2640, 660, 3600, 330},
        {"IdTipoDescuento", "Concepto descuento", "Persona o empresa ", 240, 2640, 1060, 3600, 330},
        {"Observacion", "Descripción", "Observación del descuento", 240, 2640, 1450, 3600, 1020},
        {"ValorIniciar", "Valor base", "Valor bruto", 240, 1560, 2540, 1560, 330},
        {"DescuentoPorc", "Porcentaje", "Porcentaje de descuento", 3240, 4680, 2540, 1560, 330},
        {"ValorDescuento", "Valor", "Valor del descuento", 240, 1560, 2960, 1560, 330},
        {"ValorFinal", "Valor con Descuento", "Valor bruto despues de descuento", 3240, 4680, 2960, 1560, 330},
    };
    for (const Caja& c : cajas) {
        // The caption fills the room between its own left edge and the box, less a gap of 60: 2640
        // - 240 - 60 = 2340 twips for the first row.
        rótulo(c.rótulo, c.xRótulo, c.y + 20, c.x - c.xRótulo - 60);
        telarin::TextBox* t = CrearTxt(QString::fromUtf8(c.columna), c.x, c.y, c.ancho, c.alto);
        t->setToolTip(QString::fromUtf8(c.ayuda));
    }
    auto lista = [this](int i, const char* origen, const char* campos) {
        telarin::TextBox* t = Txt[std::size_t(i)];
        t->setApariencia(telarin::TextBox::ComboBox);
        t->setRowSource(QString::fromUtf8(origen));
        t->setListField(QString::fromUtf8(campos));
        t->setValidarLista(1);
    };
    lista(kAutoriza, "ContactosConsulta", "IdContacto,Nombre");
    lista(kConcepto, "Conf_DescuentosConceptos", "Id,Descripcion");
    Txt[kObservación]->setMultiLine(true);
    for (int i = kBase; i <= kFinal; ++i) {
        telarin::TextBox* t = Txt[std::size_t(i)];
        t->setFormatoTexto(i == kPorcentaje ? 13 : 2);
        t->setAlignment(telarin::TextBox::Derecho);
        // The base comes from the caller and the final amount is computed, so the user may type in
        // neither.
        t->setLocked(i == kBase || i == kFinal);
    }
    for (int i = kAutoriza; i <= kFinal; ++i) {
        telarin::TextBox* t = Txt[std::size_t(i)];
        // Values set by the code itself are ignored while cargando_ is on. Without this, Mostrar,
        // called from Txt_CambioValor, could lead straight back into it.
        QObject::connect(t, &telarin::TextBox::CambioValor, this, [this, i](const Valor& v) {
            if (!cargando_) Txt_CambioValor(i, v.Texto());
        });
        // The dialog sees Escape, F10 and the keypad's plus before the boxes do.
        const std::initializer_list<QWidget*> partes = {t, t->CampoTexto(), t->CampoMáscara(), t->CasillaCampo()};
        // Keys go to the inner widget that has the focus, so the filter is needed on the parts as
        // well as on the box. A part may be null, hence the test.
        for (QWidget* parte : partes)
            if (parte) parte->installEventFilter(this);
    }
}

QString SubAutorizacionDescuento::ColumnaClave() const { return QString::fromUtf8(kClaves[tipo_]); }

// Stores the exact amount in valores_ and shows it, so that later sums do not depend on the
// formatted text. It ends with cargando_ off, so it must not be called inside another loading
// section.
void SubAutorizacionDescuento::Mostrar(int índice, Decimal valor) {
    valores_[std::size_t(índice)] = valor;
    cargando_ = true;
    Txt[std::size_t(índice)]->LlenarDatos(Valor(valor), 0, 1);
    cargando_ = false;
}

// Checks the arguments, finds or inserts the row, then loads it into the boxes. The state of an
// earlier opening is reset first, and the kind must be set before ColumnaClave is asked for the
// column.
bool SubAutorizacionDescuento::Abrir(Tipo tipo, const QString& clave, const QString& idFactura,
                                     const QString& idProducto, const QString& valorBase) {
    tipo_ = tipo;
    clave_ = clave.trimmed();
    // Only the two invoice kinds have their fields checked before saving; for the others
    // ValidarInf answers "1" at once.
    verificar_ = tipo == DetalleFactura || tipo == GlobalFactura;
    resultado_ = QStringLiteral("0");
    filaNueva_ = false;
    cerrada_ = false;

    // The base and the key are both checked before the database is touched, so a bad argument
    // leaves no row behind.
    const auto base = LeerImporte(valorBase);
    if (!base) {
        plataforma::MsgBox(MensajeImporteInválido(valorBase), plataforma::Crítico, QStringLiteral("Orbelia"));
        return false;
    }
    bool ok = false;
    // The conversion runs first and sets `ok`. It gives 0 for text that is no number, so empty
    // text, letters, zero and negative ids are all refused here.
    if (clave_.toLongLong(&ok) <= 0 || !ok) {
        plataforma::MsgBox(QStringLiteral("El registro '%1' no es válido para un descuento.").arg(clave),
                           plataforma::Crítico, QStringLiteral("Orbelia"));
        return false;
    }
    const QString columna = ColumnaClave();
    // A failed look-up is no missing row: nothing is inserted then.
    const std::optional<bool> existe = comun::ExisteFila(QStringLiteral("FacturasDescuentos"), columna + QStringLiteral(" = ?"), {clave_});
    if (!existe) return false;
    if (!*existe) {
        // Three shapes of row follow: an invoice line stores its invoice and product, the other
        // line kinds their product only, and whole documents neither. The percentage, value and
        // final amount are not given at this point.
        const Valor usuario = IdTexto(comun::VariablesBaseria().IdUsuario);
        short r;
        if (tipo == DetalleFactura)
            r = comun::EjecutarSQL(QStringLiteral("INSERT INTO FacturasDescuentos (IdFactura, IdDetalle, IdProducto, IdUsuario, "
                                                  "ValorIniciar) VALUES (?, ?, ?, ?, ?)"),
                                   {IdTexto(idFactura), clave_, IdTexto(idProducto), usuario, *base});
        else if (EsDeLínea(tipo))
            r = comun::EjecutarSQL(QStringLiteral("INSERT INTO FacturasDescuentos (%1, IdProducto, IdUsuario, ValorIniciar) "
                                                  "VALUES (?, ?, ?, ?)")
                                       .arg(columna),
                                   {clave_, IdTexto(idProducto), usuario, *base});
        else
            r = comun::EjecutarSQL(
                QStringLiteral("INSERT INTO FacturasDescuentos (%1, IdUsuario, ValorIniciar) VALUES (?, ?, ?)").arg(columna),
                {clave_, usuario, *base});
        if (r != 0) return false;
        // Set only once the insert has succeeded, because leaving deletes the row when this is
        // true. A row that was already stored must never be marked so.
        filaNueva_ = true;
    }

    cargando_ = true;
    // Loading runs with cargando_ on, so that filling the percentage or value box does not
    // recompute the stored amounts.
    const bool cargado = LlenarCampos(*this, QStringLiteral("FacturasDescuentos"), columna, clave_);
    cargando_ = false;
    if (!cargado) {
        // A failed load must not leave behind the row just inserted; a row stored earlier is kept.
        if (filaNueva_) BorrarFila();
        return false;
    }
    // Takes the stored amounts as the starting point for later sums; the first three entries of
    // valores_ stay unused.
    for (int i = kBase; i <= kFinal; ++i) valores_[std::size_t(i)] = Txt[std::size_t(i)]->ValorTexto().Decimal();
    resultado_ = TextoImporte(valores_[kValor]);
    // A new base shows at once; the percentage, value and final amount keep what
    // was stored until the user changes one of them.
    if (*base != valores_[kBase]) Mostrar(kBase, *base);
    return true;
}

// The two lists answer the chosen id, not the name shown, and a null gives an empty text. The
// amount boxes answer their text as displayed, and an index outside the boxes answers empty.
QString SubAutorizacionDescuento::TextoTxt(int índice) const {
    if (índice < kAutoriza || índice > kFinal) return {};
    const telarin::TextBox* t = Txt[std::size_t(índice)];
    switch (índice) {
    case kAutoriza:
    case kConcepto: return t->ValorTexto().EsNulo() ? QString() : t->ValorTexto().TextoInvariante();
    case kObservación: return t->ValorTexto().EsNulo() ? QString() : t->ValorTexto().Texto();
    default: return t->CampoTexto()->Texto();
    }
}

// Does by code what typing in a box does: it fills the box with the signal muted, then calls
// Txt_CambioValor itself. The base and final boxes are locked for the user, and setting them here
// does nothing.
void SubAutorizacionDescuento::FijarTxt(int índice, const QString& valor) {
    switch (índice) {
    case kAutoriza:
    case kConcepto: {
        // Only values of the list are taken, as the box's list validation does.
        const QString v = valor.trimmed();
        // Table and key column must match the sources given to the two lists in Construir.
        const QString origen = índice == kAutoriza ? QStringLiteral("ContactosConsulta") : QStringLiteral("Conf_DescuentosConceptos");
        const QString clave = índice == kAutoriza ? QStringLiteral("IdContacto = ?") : QStringLiteral("Id = ?");
        // Empty text is not looked up. A value that is not found, or whose look-up fails, clears
        // the box.
        const std::optional<bool> enLista = v.isEmpty() ? std::optional<bool>(false) : comun::ExisteFila(origen, clave, {v});
        cargando_ = true;
        Txt[std::size_t(índice)]->LlenarDatos(enLista.value_or(false) ? Valor(v) : Valor(QString()), 0, 1);
        cargando_ = false;
        Txt_CambioValor(índice, TextoTxt(índice));
        break;
    }
    case kObservación:
        cargando_ = true;
        Txt[kObservación]->setText(Valor(valor));
        cargando_ = false;
        Txt_CambioValor(índice, valor);
        break;
    case kPorcentaje: {
        // The parsed percentage is turned back into amount text, because Txt_CambioValor reads its
        // argument with LeerImporte. On unreadable input the last accepted percentage is shown
        // again.
        const auto p = LeerPorcentaje(valor);
        if (!p) {
            plataforma::MsgBox(MensajeImporteInválido(valor), plataforma::Crítico, QStringLiteral("Orbelia"));
            Mostrar(kPorcentaje, valores_[kPorcentaje]);
            return;
        }
        Txt_CambioValor(kPorcentaje, TextoImporte(*p));
        break;
    }
    case kValor: Txt_CambioValor(kValor, valor); break;
    default: break;
    }
}

// Keeps percentage, value and final amount consistent. With a base of 200000, a percentage of 0,1
// gives a value of 20000 and a final amount of 180000; typing 15000 as the value instead sets the
// percentage to 0 and the final amount to 185000. Unreadable input puts back the last accepted
// amount and changes nothing else.
void SubAutorizacionDescuento::Txt_CambioValor(int índice, const QString& valor) {
    if (índice == kPorcentaje || índice == kValor) {
        const auto v = LeerImporte(valor);
        if (!v) {
            plataforma::MsgBox(MensajeImporteInválido(valor), plataforma::Crítico, QStringLiteral("Orbelia"));
            Mostrar(índice, valores_[std::size_t(índice)]);
            return;
        }
        if (índice == kPorcentaje) {
            Mostrar(kPorcentaje, *v);
            Mostrar(kValor, *v * valores_[kBase]);
            Txt[kFinal]->setFocus();
        } else {
            Mostrar(kValor, *v);
            // An amount typed by hand stands on its own; the old percentage would no longer
            // describe it.
            Mostrar(kPorcentaje, Decimal());
        }
    }
    // Runs for a change in any box, the lists and the description included. A row stored with base
    // 100, value 10 and final 90, opened with base 120, therefore moves to a final amount of 110
    // at the first edit.
    resultado_ = TextoImporte(valores_[kValor]);
    Mostrar(kFinal, valores_[kBase] - valores_[kValor]);
}

// Gathers the failed checks into one message, so the user sees them together. It changes neither
// the boxes nor the row, which lets F10 call it at any time.
QString SubAutorizacionDescuento::ValidarInf() {
    if (!verificar_) return QStringLiteral("1");
    QStringList mensajes;
    // An id of "0" counts as nothing chosen, the same as an empty box.
    auto vacío = [](const QString& v) { return v.trimmed().isEmpty() || v.trimmed() == QLatin1String("0"); };
    if (vacío(TextoTxt(kAutoriza))) mensajes << QStringLiteral("No selecciono la persona que autoriza el descuento.");
    if (vacío(TextoTxt(kConcepto))) mensajes << QStringLiteral("No ingreso en concepto del descuento.");
    if (TextoTxt(kObservación).size() < 10)
        mensajes << QStringLiteral("La descripción del descuento debe de tener almenos 10 carácteres.");
    // A discount equal to the base passes: with base 100, a value of 100 is accepted and 101 is
    // refused.
    if (valores_[kBase] < valores_[kValor])
        mensajes << QStringLiteral("El valor del descuento no puede superar la base del descuento.");
    if (valores_[kValor] == Decimal()) mensajes << QStringLiteral("El valor del descuento no puede ser cero.");
    if (mensajes.isEmpty()) return QStringLiteral("1");
    plataforma::MsgBox(mensajes.join(QChar(13)), plataforma::Información, QStringLiteral("Orbelia"));
    return QStringLiteral("0");
}

// Deletes by kind and key, whether or not this opening created the row; it is for the callers to
// check filaNueva_ where that matters.
void SubAutorizacionDescuento::BorrarFila() {
    comun::EjecutarSQL(QStringLiteral("DELETE FROM FacturasDescuentos WHERE %1 = ?").arg(ColumnaClave()), {clave_});
}

// Checks, writes, then closes. A failed check or write returns before Cerrar, so the user's
// entries stay on screen.
void SubAutorizacionDescuento::Grabar() {
    if (ValidarInf() != QLatin1String("1")) return;
    // Only the boxes the user changed are written: what another user saved
    // meanwhile, and a stored value the lists do not offer, stay as they are.
    if (GrabarDatosSubFormulario(*this, QStringLiteral("FacturasDescuentos"), ColumnaClave(), clave_) != 0)
        return;  // the message is shown; the dialog stays open
    resultado_ = TextoImporte(valores_[kValor]);
    Cerrar();
}

void SubAutorizacionDescuento::Operación(int índice) {
    switch (índice) {
    // Leaving removes only a row this opening inserted; an older discount keeps its stored values.
    // "-1" replaces the amount so the caller can tell leaving from saving.
    case 0:
        if (filaNueva_) BorrarFila();
        resultado_ = QStringLiteral("-1");
        Cerrar();
        break;
    case 1: Grabar(); break;
    // Deletes the row even when it was stored before this opening, hence the question. Any answer
    // but yes keeps the dialog open with its result unchanged.
    case 2:
        if (plataforma::MsgBox(QStringLiteral("Desea borrar el descuento?"), plataforma::SíNo, QStringLiteral("Orbelia")) !=
            plataforma::Sí)
            return;
        BorrarFila();
        resultado_ = QStringLiteral("0");
        Cerrar();
        break;
    default: break;
    }
}

// Plus counts only from the keypad, so the plus of the main keyboard still reaches the box as a
// character.
void SubAutorizacionDescuento::Tecla(int tecla, Qt::KeyboardModifiers modificadores) {
    if (tecla == Qt::Key_Escape)
        Operación(0);
    else if (tecla == Qt::Key_F10 || (tecla == Qt::Key_Plus && (modificadores & Qt::KeypadModifier)))
        ValidarInf();
}

namespace {
// Must name the same keys as Tecla: a key accepted here but not handled there would be swallowed
// with no effect.
bool EsTeclaDelDiálogo(const QKeyEvent* k) {
    return k->key() == Qt::Key_Escape || k->key() == Qt::Key_F10 ||
           (k->key() == Qt::Key_Plus && (k->modifiers() & Qt::KeypadModifier));
}
}  // namespace

// Answering true stops the key here, so the box does not act on it as well.
bool SubAutorizacionDescuento::eventFilter(QObject* objeto, QEvent* evento) {
    if (evento->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(evento);
        if (EsTeclaDelDiálogo(k)) {
            Tecla(k->key(), k->modifiers());
            return true;
        }
    }
    return SubFormulario::eventFilter(objeto, evento);
}

// Covers keys that reach the dialog itself, when the focus is in no filtered widget. Otherwise
// QDialog would handle Escape by rejecting, without passing through Operación.
void SubAutorizacionDescuento::keyPressEvent(QKeyEvent* evento) {
    if (EsTeclaDelDiálogo(evento)) {
        Tecla(evento->key(), evento->modifiers());
        return;
    }
    SubFormulario::keyPressEvent(evento);
}

// cerrada_ tells Ejecutar that a result has been settled. A dialog driven without being shown has
// no modal loop to end, so accept is called only when it is visible.
void SubAutorizacionDescuento::Cerrar() {
    cerrada_ = true;
    if (isVisible()) accept();
}

// The dialog is shown only after Abrir has succeeded; a failed opening answers "-1", the same as
// leaving.
QString SubAutorizacionDescuento::Ejecutar(Tipo tipo, const QString& clave, const QString& idFactura,
                                           const QString& idProducto, const QString& valorBase) {
    SubAutorizacionDescuento d;
    if (!d.Abrir(tipo, clave, idFactura, idProducto, valorBase)) return QStringLiteral("-1");
    OrganizarSubFormulario(d);
    MostrarModal(d);
    // The window can also be closed without a bar command or key. That counts as leaving, so a row
    // inserted by this opening is still removed.
    if (!d.Cerrada()) d.Operación(0);
    return d.Resultado();
}

// The key is the invoice line, the second argument; the invoice id is only stored in the row if it
// has to be created.
QString SubAutorizacionDescuento::Modificar(const QString& idFactura, const QString& idFacturaDetalle,
                                            const QString& idProducto, const QString& valorBase) {
    return Ejecutar(DetalleFactura, idFacturaDetalle, idFactura, idProducto, valorBase);
}
// Here the invoice id is itself the key and goes to IdFactura_Global, so the separate invoice
// argument stays empty.
QString SubAutorizacionDescuento::Desc_Global(const QString& idFactura, const QString& valorBase) {
    return Ejecutar(GlobalFactura, idFactura, QString(), QString(), valorBase);
}
QString SubAutorizacionDescuento::Desc_DetalleCompra(const QString& idCompraDetalle, const QString& idProducto,
                                                     const QString& valorBase) {
    return Ejecutar(DetalleCompra, idCompraDetalle, QString(), idProducto, valorBase);
}
QString SubAutorizacionDescuento::Desc_GlobalCompra(const QString& idCompra, const QString& valorBase) {
    return Ejecutar(GlobalCompra, idCompra, QString(), QString(), valorBase);
}
// Client notes are keyed by the debit note columns, and supplier notes further down by the credit
// note ones.
QString SubAutorizacionDescuento::Desc_NDetalleCliente(const QString& idDetalleNotaDebito, const QString& idProducto,
                                                       const QString& valorBase) {
    return Ejecutar(DetalleNotaCliente, idDetalleNotaDebito, QString(), idProducto, valorBase);
}
QString SubAutorizacionDescuento::Desc_GlobalNClientes(const QString& idNotaDebito, const QString& valorBase) {
    return Ejecutar(GlobalNotaCliente, idNotaDebito, QString(), QString(), valorBase);
}
QString SubAutorizacionDescuento::Desc_NDetalleProveedor(const QString& idDetalleNotaCredito, const QString& idProducto,
                                                         const QString& valorBase) {
    return Ejecutar(DetalleNotaProveedor, idDetalleNotaCredito, QString(), idProducto, valorBase);
}
QString SubAutorizacionDescuento::Desc_GlobalNProveedor(const QString& idNotaCredito, const QString& valorBase) {
    return Ejecutar(GlobalNotaProveedor, idNotaCredito, QString(), QString(), valorBase);
}
// Dispatches have a line kind only, with no whole-document counterpart.
QString SubAutorizacionDescuento::Desc_DetalleDespacho(const QString& idDespachoDetalle, const QString& idProducto,
                                                       const QString& valorBase) {
    return Ejecutar(DetalleDespacho, idDespachoDetalle, QString(), idProducto, valorBase);
}

}  // namespace baseria
