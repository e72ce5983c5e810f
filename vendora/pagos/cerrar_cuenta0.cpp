/*
 * Takes the payment of one account, in cash or, in the twin, by debit, and hands the caller a text
 * with the outcome. The static entries build the screen, let Preparar load what is owed, run it
 * modally and read resultado_ when it closes. Typed cash goes through EfectivoTecleado to
 * efectivo_, and the change follows from it and total_. CerrarCuenta writes the payment, sets
 * pagada_ and uncovers the print panel; the event filter then hands the typed choice to
 * ElegirImpresión, which prints and closes. The flags pagada_ and cerrada_ keep those steps in
 * order.
 */
#include "vendora/pagos/cerrar_cuenta0.h"

#include "vendora/dialogos/revisar_conexion.h"
#include "vendora/documentos/documentos_puntoventa.h"
#include "vendora/sesion.h"
#include "vendora/pagos/pagos_comun.h"
#include "vendora/pagos/pagos_transacciones.h"

#include "baseria/formularios/filtro_teclas.h"
#include "baseria/formularios/llenar_formularios.h"
#include "baseria/formularios/modal.h"
#include "comun/variables.h"
#include "plataforma/dialogos.h"
#include "plataforma/importe_tecleado.h"
#include "telarin/barras/barrt.h"
#include "telarin/botones/boton2014.h"
#include "telarin/textbox/textbox.h"

#include <QKeyEvent>
#include <QLabel>
#include <QRadioButton>

using plataforma::Decimal;
using pagos::Importe;

// The order of the CrearTxt calls fixes the indexes used in the other methods: 0 total, 1 cash, 2
// change, then the tax in the twin, and last the print choice, so that box is 3 in the plain
// screen and 4 in the twin. A box inserted earlier would shift them.
CerrarCuenta0::CerrarCuenta0(bool conImpuesto, QWidget* padre) : SubFormulario(padre), tres_(conImpuesto) {
    FijarTamañoTwips(tres_ ? 4800 : 4965, tres_ ? 4845 : 3495);
    CrearMarco();
    CrearBarrT(QStringLiteral("PAGAR CUENTA"), QStringLiteral("0|;Salir|"), {baseria::IconoBarra::Salir});
    const char* const captions[3] = {"TOTAL", "EFECTIVO", "DEVOLUCIÓN"};
    for (int i = 0; i < 3; ++i) {
        auto* l = new QLabel(QString::fromUtf8(captions[i]), this);
        l->setStyleSheet(QStringLiteral("font: bold 11pt 'Liberation Sans';"));
        baseria::UbicarTwips(l, 200, 620 + i * 560, 1700, 480);
        telarin::TextBox* t = CrearTxt(QString(), 1950, 620 + i * 560, 2700, 480);
        t->setFormatoTexto(7);
        t->setAlignment(1);
        t->setSizeFont(12);
        t->setLocked(i != 1);
    }
    QObject::connect(Txt[1], &telarin::TextBox::CambioValor, this,
                     [this](const plataforma::Valor& v) { EfectivoTecleado(v.Texto()); });
    // The next free row: 2300 after three rows of 560. The twin adds 560 for the tax and 500 for
    // the radio buttons, so its button starts at 3400 instead of 2340.
    double y = 620 + 3 * 560;
    if (tres_) {
        auto* l = new QLabel(QStringLiteral("I.A.C."), this);
        l->setStyleSheet(QStringLiteral("font: bold 11pt 'Liberation Sans';"));
        baseria::UbicarTwips(l, 200, y, 1700, 480);
        telarin::TextBox* t = CrearTxt(QString(), 1950, y, 2700, 480);
        t->setFormatoTexto(7);
        t->setAlignment(1);
        t->setSizeFont(12);
        t->setLocked(true);
        y += 560;
        auto* efectivo = new QRadioButton(QStringLiteral("EFECTIVO"), this);
        auto* débito = new QRadioButton(QStringLiteral("DEBITO"), this);
        // Matches the initial formaPago_ of 0. setChecked does not emit clicked, so the two
        // defaults have to agree.
        efectivo->setChecked(true);
        baseria::UbicarTwips(efectivo, 400, y, 1800, 400);
        baseria::UbicarTwips(débito, 2400, y, 1800, 400);
        connect(efectivo, &QRadioButton::clicked, this, [this] { FormaPago(0); });
        connect(débito, &QRadioButton::clicked, this, [this] { FormaPago(4); });
        y += 500;
    }
    cmd_ = new telarin::Boton2014(this);
    cmd_->setCaption(QStringLiteral("Cerrar cuenta"));
    cmd_->setFontBold(true);
    baseria::UbicarTwips(cmd_, 1950, y + 40, 2700, 560);
    connect(cmd_, &telarin::Boton2014::Click, this, [this] { CerrarCuenta(); });

    // The print choice, shown once the account is closed.
    fondo_ = new QWidget(this);
    fondo_->setAutoFillBackground(true);
    baseria::UbicarTwips(fondo_, 60, 440, (tres_ ? 4800 : 4965) - 120, (tres_ ? 4845 : 3495) - 500);
    const char* const líneas[5] = {"FORMATO DE IMPRESION", "1. IMPRESION DE PUNTO DE VENTA",
                                   "2. IMPRESION DE FORMATO FACTURA", "3. SIN IMPRESION", "SELECCIONAR IMPRESION"};
    for (int i = 0; i < 5; ++i) {
        auto* l = new QLabel(QString::fromUtf8(líneas[i]), fondo_);
        l->setStyleSheet(i == 0 ? QStringLiteral("font: bold 11pt 'Liberation Sans';")
                                : QStringLiteral("font: 10pt 'Liberation Sans';"));
        baseria::UbicarTwips(l, 200, 120 + i * 420, 3600, 380);
    }
    telarin::TextBox* elección = CrearTxt(QString(), 3700, 120 + 4 * 420, 700, 380, fondo_);
    // Keys and focus reach the box's own text field, not the box.
    elección->CampoTexto()->installEventFilter(this);
    fondo_->hide();
    // Escape leaves the screen from whichever part holds the focus: a button
    // of the title bar, which has it when the screen opens, takes every key.
    auto* escape = new baseria::FiltroTeclas(this, [this](int tecla, Qt::KeyboardModifiers) {
        if (tecla != Qt::Key_Escape) return false;
        Cerrar();
        return true;
    });
    escape->Vigilar(this);
}

// Turns a key or a loss of focus in the print box into a choice. The two flags limit this to the
// time between the payment and the closing; closing can take the focus away too, and without
// cerrada_ that would choose again.
bool CerrarCuenta0::eventFilter(QObject* o, QEvent* e) {
    telarin::TextBox* elección = Txt[tres_ ? 4 : 3];
    if (o == elección->CampoTexto() && pagada_ && !cerrada_) {
        const int tecla = e->type() == QEvent::KeyPress ? static_cast<QKeyEvent*>(e)->key() : 0;
        // Enter, Tab or leaving the box confirm the choice typed.
        if (e->type() == QEvent::FocusOut || tecla == Qt::Key_Return || tecla == Qt::Key_Enter ||
            tecla == Qt::Key_Tab || tecla == Qt::Key_Backtab) {
            ElegirImpresión(elección->CampoTexto()->Texto());
            // The key is consumed here, while a focus change goes on to the field, which needs it
            // for its own handling.
            return e->type() == QEvent::KeyPress;
        }
    }
    return SubFormulario::eventFilter(o, e);
}

// Has to run before the screen is shown. total_ and efectivo_ must both be set before Refrescar,
// which computes the change from them; with no cash yet, an account of 50000 opens with a change
// of -50000.
void CerrarCuenta0::Preparar(const QString& idFactura, const QString& fechaCierre, const QString& debe,
                             const QString& imprimir, const QString& impuesto) {
    idFactura_ = idFactura.trimmed();
    fecha_ = fechaCierre;
    imprimir_ = imprimir.trimmed().toInt();
    resultado_ = QStringLiteral("0");
    // The screen charges what the account owes now: a tip written by the tip
    // dialog just before it opened counts, whatever amount the caller read
    // earlier. The amount given serves only for an account that cannot be read.
    total_ = DebeDeCuenta(idFactura_.toLongLong()).value_or(Importe(debe));
    efectivo_ = Decimal();
    Txt[0]->setText(plataforma::Valor(total_));
    Txt[1]->LlenarDatos(plataforma::Valor(Decimal()), 0);
    if (tres_) Txt[3]->setText(plataforma::Valor(Importe(impuesto)));
    Txt[tres_ ? 4 : 3]->LlenarDatos(plataforma::Valor(QStringLiteral("1")), 0);
    Refrescar();
    baseria::OrganizarSubFormulario(*this);
}

QString CerrarCuenta0::Nuevo(const QString& idFactura, const QString& fechaCierre, const QString& debe,
                             const QString& imprimir) {
    CerrarCuenta0 f;
    f.Preparar(idFactura, fechaCierre, debe, imprimir);
    baseria::MostrarModal(f);
    return f.Resultado();
}

// Takes the tax before the print flag, whereas Preparar takes them the other way round. Both are
// strings, so a swap would compile unnoticed.
QString CerrarCuenta0::Nuevo3(const QString& idFactura, const QString& fechaCierre, const QString& debe,
                              const QString& impuesto, const QString& imprimir) {
    CerrarCuenta0 f(true);
    f.Preparar(idFactura, fechaCierre, debe, imprimir, impuesto);
    baseria::MostrarModal(f);
    return f.Resultado();
}

void CerrarCuenta0::Refrescar() { Txt[2]->setText(plataforma::Valor(Devolución())); }

// Text that cannot be read as an amount counts as zero cash, which leaves the change at minus the
// total.
void CerrarCuenta0::EfectivoTecleado(const QString& valor) try {
    efectivo_ = plataforma::LeerImporteTecleado(valor).value_or(Decimal());
    Refrescar();
} catch (const plataforma::ErrorBaseDatos&) {
    vendora::AvisarExcepciónActual(QStringLiteral("leer el valor recibido"));
}

void CerrarCuenta0::FormaPago(int índice) { formaPago_ = índice; }

// isHidden asks about the panel itself; isVisible would also be false while the screen that holds
// it is not shown.
bool CerrarCuenta0::PanelImpresiónVisible() const { return !fondo_->isHidden(); }

// Decides between full payment and voucher by the sign of the change, then writes the payment. A
// return before pagada_ is set leaves the result at 0 and the screen open for another try.
void CerrarCuenta0::CerrarCuenta() try {
    // A further click after the payment would otherwise register it twice.
    if (pagada_) return;
    resultado_ = QStringLiteral("0");
    QString monto, estado, cliente;
    if (Devolución() < Decimal()) {
        if (plataforma::MsgBox(QStringLiteral("El valor pagado no cubre el total de la deuda, ¿Desea se va a crear un vale?"),
                               plataforma::SíNo + plataforma::Pregunta, QStringLiteral("Orbelia")) != plataforma::Sí) {
            Txt[1]->setFocus();
            return;
        }
        const auto fila = pagos::Fila(QStringLiteral("SELECT IdCliente FROM Facturas WHERE IdFactura = ?"),
                                      {idFactura_.toLongLong()});
        const long long actual = fila ? fila->value(0).toLongLong() : 0;
        // Customer numbers below 4 do not count as registered, and a missing row reads as 0. A
        // registered customer is kept and cliente stays empty; otherwise one is chosen, and a
        // choice below 4 goes back to the cash box with nothing written.
        if (actual < 4) {
            const long long elegido = pagos::ElegirCliente(QString::number(actual)).toLongLong();
            if (elegido < 4) {
                plataforma::MsgBox(QStringLiteral("No se puede crear un vale a un usuario no registrado"),
                                   plataforma::Información, QStringLiteral("Orbelia"));
                Txt[1]->setFocus();
                return;
            }
            cliente = QString::number(elegido);
        }
        // A voucher reports the cash received: 20000 against 50000 gives 20000 and the pending
        // state. The other branch reports the total: 60000 against 50000 gives 50000 and a change
        // of 10000.
        monto = efectivo_.Texto();
        estado = QStringLiteral("PENDIENTE X PAGAR");
    } else {
        monto = total_.Texto();
        estado = QStringLiteral("DEV  ") + pagos::PesosDecimal(Devolución());
    }
    PagoCuenta p;
    p.idFactura = idFactura_;
    p.idCliente = cliente;
    p.valorPago = total_;
    p.valorPagado = efectivo_;
    // The twin's debit goes to account 3.
    p.idCuenta = tres_ && formaPago_ > 0 ? 3 : comun::VariablesVendora().IdCuenta.toLongLong();
    p.idCierre = Globales().idCierre;
    if (tres_) p.idFormaPago = formaPago_;
    // The loop ends when the payment is registered. When it is not offered again the method
    // returns with pagada_ still false, so the button keeps working.
    for (;;) {
        try {
            RegistrarPagoCuenta(p);
            break;
        } catch (const plataforma::ErrorBaseDatos& e) {
            // What was typed stays on the screen; after a lost server the
            // payment is offered again with it.
            if (!pagos::OfrecerPagoDeNuevo(e, efectivo_, QStringLiteral("Pagar cuenta"))) return;
        }
    }
    // Set before the box gets the focus, because eventFilter ignores the box until then.
    pagada_ = true;
    resultado_ = monto + u'|' + estado;
    fondo_->show();
    fondo_->raise();
    Txt[tres_ ? 4 : 3]->setFocus();
} catch (const plataforma::ErrorBaseDatos&) {
    vendora::AvisarExcepciónActual(QStringLiteral("registrar el pago"));
}

// Prints only when the caller passed 1 as the print flag; any choice other than 1 or 2 closes
// without printing. A database error that reaches the handler skips Cerrar, so the panel stays
// open for another choice.
void CerrarCuenta0::ElegirImpresión(const QString& opción) try {
    if (!pagada_ || cerrada_) return;
    if (imprimir_ == 1) {
        const QString o = opción.trimmed();
        if (o == QLatin1String("1"))
            pagos::Imprimir(QStringLiteral("23"), idFactura_, fecha_, QStringLiteral("Imprimir factura"));
        else if (o == QLatin1String("2"))
            pagos::Imprimir(QStringLiteral("1"), idFactura_, fecha_, QStringLiteral("Imprimir factura"));
    }
    Cerrar();
} catch (const plataforma::ErrorBaseDatos&) {
    vendora::AvisarExcepciónActual(QStringLiteral("imprimir"));
}

void CerrarCuenta0::Operación(int) { Cerrar(); }

void CerrarCuenta0::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        Cerrar();
        return;
    }
    SubFormulario::keyPressEvent(e);
}

// Leaves resultado_ alone: before the payment the caller gets 0, and afterwards the payment just
// written, even when Escape skips the print choice. cerrada_ is set before done, since hiding the
// screen can take the focus from the print box.
void CerrarCuenta0::Cerrar() {
    cerrada_ = true;
    done(0);
}
