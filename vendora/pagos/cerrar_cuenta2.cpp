/*
 * Pays one invoice with a mix of cash, bank and one credit note, and lets the user pick the bank
 * account in a small dialog of its own. Preparar loads the balance into valores_, an array indexed
 * like the six boxes on the screen; typing or choosing a note changes its entries, and Recalcular
 * derives the net, the sum paid and the change from them. CrearPago turns the same array into
 * receipt lines and registers them. Both dialogs answer with a text, which is -1 when they are
 * left without a result.
 */
#include "vendora/pagos/cerrar_cuenta2.h"

#include "vendora/sesion.h"
#include "vendora/pagos/pagos_comun.h"
#include "vendora/pagos/pagos_transacciones.h"

#include "baseria/formularios/filtro_teclas.h"
#include "baseria/formularios/llenar_formularios.h"
#include "baseria/formularios/modal.h"
#include "comun/conexion_compartida.h"
#include "comun/variables.h"
#include "plataforma/dialogos.h"
#include "plataforma/importe_tecleado.h"
#include "telarin/barras/barrt.h"
#include "telarin/botones/boton2014.h"
#include "telarin/grid/celdas_grid.h"
#include "telarin/grid/grid_editable.h"
#include "telarin/textbox/textbox.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>

using plataforma::Decimal;
using pagos::Importe;

// ---------------------------------------------------------------- bank account

SubCambiarCuenta::SubCambiarCuenta(QWidget* padre) : SubFormulario(padre) {
    FijarTamañoTwips(5250, 1410);
    CrearMarco();
    CrearBarrT(QStringLiteral("Cuenta de banco"), QStringLiteral("0|;Salir|"), {baseria::IconoBarra::Salir});
    Lista = new QComboBox(this);
    Lista->setToolTip(QStringLiteral("Cuenta de banco "));
    baseria::UbicarTwips(Lista, 150, 640, 4300, 420);
    auto* cmd = new telarin::Boton2014(this);
    cmd->setCaption(QStringLiteral("OK"));
    cmd->setToolTip(QStringLiteral("Aceptar (F10)"));
    baseria::UbicarTwips(cmd, 4550, 640, 560, 420);
    connect(cmd, &telarin::Boton2014::Click, this, [this] { Aceptar(); });
}

// The list holds the account numbers as text, which is why findData looks for a string. When the
// number is not in the list, the combo stays on its first entry. When the list is empty, Aceptar
// answers -1.
void SubCambiarCuenta::Preparar(int idCuenta) {
    resultado_ = QString::number(idCuenta);
    Lista->clear();
    try {
        plataforma::Registros r = comun::ConexiónCompartida()->Consultar(
            QStringLiteral("SELECT IdCuenta, NombreCuenta, SaldoActual FROM TablaCuentasConsulta WHERE Efectivo = 0 "
                           "ORDER BY IdCuenta"));
        for (; !r.Fin(); r.MoverSiguiente())
            Lista->addItem(QStringLiteral("%1 - %2").arg(r.Campo(0).TextoInvariante(), r.Campo(1).Texto()),
                           r.Campo(0).TextoInvariante());
    } catch (const plataforma::ErrorBaseDatos& e) {
        pagos::MostrarError(e.Mensaje());
    }
    const int i = Lista->findData(QString::number(idCuenta));
    if (i >= 0) Lista->setCurrentIndex(i);
    baseria::OrganizarSubFormulario(*this);
}

QString SubCambiarCuenta::Cuenta(int idCuenta) {
    SubCambiarCuenta f;
    f.Preparar(idCuenta);
    baseria::MostrarModal(f);
    return f.Resultado();
}

void SubCambiarCuenta::Aceptar() {
    // Only an account of the list counts.
    resultado_ = Lista->currentIndex() >= 0 ? Lista->currentData().toString() : QStringLiteral("-1");
    done(1);
}

// Leaving overwrites the number that Preparar put in resultado_, so the caller cannot take the
// starting account for a choice.
void SubCambiarCuenta::Operación(int) {
    resultado_ = QStringLiteral("-1");
    done(0);
}

void SubCambiarCuenta::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_F10) return Aceptar();
    if (e->key() == Qt::Key_Escape) return Operación(0);
    SubFormulario::keyPressEvent(e);
}

// ---------------------------------------------------------------- payment

namespace {
const char* const kCaptionsCerrarCuenta2[6] = {"SUB TOTAL", "RETENCIÓN", "NETO", "N. CRÉDITO", "EFECTIVO", "BANCOS"};
}

// The box index is shared by the captions, Txt and valores_: 0 subtotal, 1 retention, 2 net, 3
// credit note, 4 cash, 5 bank. Moving a row means changing the numbers used in CambioValor,
// Recalcular, ElegirNota and CrearPago too.
CerrarCuenta2::CerrarCuenta2(QWidget* padre) : SubFormulario(padre) {
    FijarTamañoTwips(4725, 4830);
    CrearMarco();
    CrearBarrT(QStringLiteral("PAGO FACTURA"), QStringLiteral("0|0;Salir del fornulario sin crear el recibo de caja|"
                                                              "Ver lista de notas crédito del cliente;|"),
               {baseria::IconoBarra::Salir, baseria::IconoBarra::Buscar});
    for (int i = 0; i < 6; ++i) {
        auto* l = new QLabel(QString::fromUtf8(kCaptionsCerrarCuenta2[i]), this);
        l->setStyleSheet(QStringLiteral("font: bold 10pt 'Liberation Sans';"));
        baseria::UbicarTwips(l, 160, 560 + i * 470, 1700, 420);
        telarin::TextBox* t = CrearTxt(QString(), 1800, 560 + i * 470, 2700, 420);
        t->setFormatoTexto(7);
        t->setAlignment(1);
        // Retention, cash and bank are typed, and CambioValor stores typed values for the same
        // three indexes. The other boxes are computed or come from the invoice or a note.
        t->setLocked(!(i == 1 || i == 4 || i == 5));
        QObject::connect(t, &telarin::TextBox::CambioValor, this,
                         [this, i](const plataforma::Valor& v) { CambioValor(i, v.Texto()); });
    }
    lblDevolución_ = new QLabel(QStringLiteral("DEVOLUCION"), this);
    lblDevolución_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    lblDevolución_->setAutoFillBackground(true);
    baseria::UbicarTwips(lblDevolución_, 160, 3420, 4340, 560);
    // A child of the coloured label, so that it lies on the same background; Recalcular colours
    // the two together.
    lblTotal_ = new QLabel(QStringLiteral("$ 0,0"), lblDevolución_);
    lblTotal_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    baseria::UbicarTwips(lblTotal_, 1640, 0, 2600, 560);
    auto* cmd = new telarin::Boton2014(this);
    cmd->setCaption(QStringLiteral("CREAR PAGO"));
    cmd->setFontBold(true);
    baseria::UbicarTwips(cmd, 1800, 4080, 2700, 560);
    connect(cmd, &telarin::Boton2014::Click, this, [this] { CrearPago(); });

    fondoNotas_ = new QWidget(this);
    fondoNotas_->setAutoFillBackground(true);
    baseria::UbicarTwips(fondoNotas_, 20, 20, 4680, 4000);
    MsNotasDebito = new telarin::GridEditable(fondoNotas_);
    MsNotasDebito->setLockGrid(1);
    // IdNota is not one of the columns defined below, yet IdRegistro gives it for the chosen row.
    // Column 0 has to stay the code, which ElegirNota reads by position.
    MsNotasDebito->setCampoPrincipal(QStringLiteral("IdNota"));
    MsNotasDebito->GuardarPropiedades(QStringLiteral(
        "CódigoNota|Código|1500|2|0|0||||0|0|0||;Fecha|Fecha|1500|1|0|0||||0|0|0||;Saldo|Saldo|1650|1|6|0||||0|0|1||;"));
    baseria::UbicarTwips(MsNotasDebito, 40, 40, 4600, 3900);
    connect(MsNotasDebito, &telarin::GridEditable::DblClick, this,
            [this] { ElegirNota(MsNotasDebito->RegistroActual().toInt()); });
    fondoNotas_->hide();
    // Escape leaves the screen from whichever part holds the focus: a button
    // of the title bar, which has it when the screen opens, takes every key.
    auto* escape = new baseria::FiltroTeclas(this, [this](int tecla, Qt::KeyboardModifiers) {
        if (tecla != Qt::Key_Escape) return false;
        resultado_ = QStringLiteral("-1");
        done(0);
        return true;
    });
    escape->Vigilar(this);
}

// Loads the invoice and returns false when the number is not positive or the invoice cannot be
// found, in which case Nuevo does not show the screen. valores_ has to be filled before
// Recalcular, which reads it.
bool CerrarCuenta2::Preparar(const QString& idFactura, const QString& idCliente, const QString& idEmpresa,
                             const QString& idCuenta, const QString& swEditar) {
    bool ok = false;
    const long long id = idFactura.trimmed().toLongLong(&ok);
    if (!ok || id <= 0) return false;
    idFactura_ = QString::number(id);
    idCliente_ = idCliente.trimmed();
    idEmpresa_ = idEmpresa.trimmed();
    cuentaEfectivo_ = idCuenta.trimmed().toLongLong();
    reciboExistente_ = 0;
    resultado_.clear();
    // Edit mode takes the receipt of the invoice's first line by Número and keeps its number for
    // CrearPago. With no such line it stays 0, and nothing is added back to the subtotal below.
    if (swEditar.trimmed() == QLatin1String("1")) {
        // The old lines are replaced only when the new payment is written.
        const auto r = pagos::Fila(QStringLiteral("SELECT IdPago FROM Reciboscajadetalle WHERE IdFactura = ? AND "
                                                  "SWNotaDébito = 0 ORDER BY Número LIMIT 1"),
                                   {id});
        reciboExistente_ = r ? r->value(0).toLongLong() : 0;
    }
    const auto f = pagos::Fila(QStringLiteral("SELECT Debe, SaldoRetención, CódigoFactura FROM FacturasConsulta WHERE "
                                              "IdFactura = ?"),
                               {id});
    if (!f) return false;
    valores_.fill(Decimal());
    valores_[0] = Importe(f->value(0)).Redondear(2);
    // Example: an invoice settled with 97500 plus a retention of 2500 has a balance of 0, and
    // adding both back brings the subtotal to 100000 again.
    if (reciboExistente_ > 0) {
        // A payment redone: what the old lines settled is owed again.
        const auto pagado = pagos::Fila(QStringLiteral("SELECT SUM(Valor + Retención + Descuento) FROM Reciboscajadetalle "
                                                       "WHERE IdFactura = ? AND SWNotaDébito = 0"),
                                        {id});
        if (pagado) valores_[0] += Importe(pagado->value(0)).Redondear(2);
    }
    valores_[1] = Importe(f->value(1)).Redondear(2);
    códigoFactura_ = f->value(2);
    for (int i = 0; i < 6; ++i) Mostrar(i);
    Recalcular();
    baseria::OrganizarSubFormulario(*this);
    const long long cliente = idCliente_.toLongLong();
    // Every note of the customer with something left to apply is offered,
    // however little.
    MsNotasDebito->LlenarGrid(QStringLiteral("SELECT * FROM NotasDebitoConsulta WHERE IdCliente = ? AND Saldo > 0 "
                                             "ORDER BY IdNota"),
                              {cliente});
    if (MsNotasDebito->CantidadRegistros() > 0)
        plataforma::MsgBox(QStringLiteral("Tiene notas crédito pendientes para descontar de este cliente"),
                           plataforma::Información, QStringLiteral("Notas crédito"));
    return true;
}

// The last argument is ignored, since CrearPago takes the close from Globales(). A result still
// empty after the screen closes becomes -1, so the caller has one value for no payment.
QString CerrarCuenta2::Nuevo(const QString& idFactura, const QString& idCliente, const QString& idEmpresa,
                             const QString& idCuenta, const QString& swEditar, const QString&) {
    CerrarCuenta2 f;
    if (!f.Preparar(idFactura, idCliente, idEmpresa, idCuenta, swEditar)) return QStringLiteral("-1");
    baseria::MostrarModal(f);
    return f.Resultado().isEmpty() ? QStringLiteral("-1") : f.Resultado();
}

void CerrarCuenta2::Mostrar(int i) { Txt[std::size_t(i)]->setText(plataforma::Valor(valores_[std::size_t(i)])); }

// Typed text that cannot be read, or is negative, becomes 0 and is shown that way. The value is
// stored before Recalcular, which works from valores_ and not from the boxes.
void CerrarCuenta2::CambioValor(int índice, const QString& valor) {
    if (índice == 1 || índice == 4 || índice == 5) {
        Decimal v = plataforma::LeerImporteTecleado(valor).value_or(Decimal());
        if (v < Decimal()) v = Decimal();
        valores_[std::size_t(índice)] = v;
        Mostrar(índice);
    }
    Recalcular();
}

// With a subtotal of 100000, a retention of 2500 and 100000 in cash, the net is 97500 and the
// change 2500. With 90000 in cash the label turns to DEBE and shows -7500, while cambio_ is 0, so
// a shortfall is not mistaken for change.
void CerrarCuenta2::Recalcular() {
    // NETO first, so that the change follows a retention just typed.
    valores_[2] = valores_[0] - valores_[1];
    Mostrar(2);
    pagado_ = valores_[3] + valores_[4] + valores_[5];
    const Decimal diferencia = pagado_ - valores_[2];
    lblTotal_->setText(pagos::PesosDecimal(diferencia));
    QPalette p = lblDevolución_->palette();
    if (diferencia >= Decimal()) {
        lblDevolución_->setText(QStringLiteral("  DEVOLUCION"));
        p.setColor(QPalette::Window, QColor(0x2A, 0x5D, 0xA8));
        cambio_ = diferencia;
    } else {
        lblDevolución_->setText(QStringLiteral("  DEBE"));
        p.setColor(QPalette::Window, QColor(0xC0, 0x1E, 0x1E));
        cambio_ = Decimal();
    }
    p.setColor(QPalette::WindowText, Qt::white);
    lblDevolución_->setPalette(p);
    lblTotal_->setPalette(p);
    lblDevolución_->setStyleSheet(QStringLiteral("font: bold 12pt 'Liberation Sans';"));
    lblTotal_->setStyleSheet(QStringLiteral("font: bold 12pt 'Liberation Sans';"));
}

// The caption is trimmed because it carries two leading spaces as a margin on the label.
QString CerrarCuenta2::TextoDevolución() const { return lblDevolución_->text().trimmed() + u' ' + lblTotal_->text(); }

bool CerrarCuenta2::NotasVisibles() const { return !fondoNotas_->isHidden(); }

// Applies one note to the payment; choosing another replaces it. The balance is read again from
// the database and limited to the net, and the cash box is overwritten with the remainder: a note
// of 30000 on a net of 97500 leaves 67500 in cash. The bank amount is not touched and still counts
// in Recalcular.
void CerrarCuenta2::ElegirNota(int fila) {
    if (fila < 0 || fila >= MsNotasDebito->CantidadRegistros()) return;
    MsNotasDebito->MS()->FijarCelda(fila, 0);
    idNota_ = MsNotasDebito->IdRegistro();
    códigoNota_ = MsNotasDebito->CeldaValor(fila, 0);
    const auto r = pagos::Fila(QStringLiteral("SELECT Saldo FROM NotasDebitoConsulta WHERE IdNota = ?"),
                               {idNota_.toLongLong()});
    Decimal saldo = r ? Importe(r->value(0)).Redondear(2) : Decimal();
    valores_[3] = std::min(saldo, valores_[2]);
    valores_[4] = valores_[2] - valores_[3];
    Mostrar(3);
    Mostrar(4);
    Recalcular();
    fondoNotas_->hide();
}

// Splits the payment into bank, cash and note lines, with resto as the part of the subtotal not
// yet settled. Nothing is written before RegistrarPagoCrédito, so leaving the bank account dialog
// simply returns to the screen.
void CerrarCuenta2::CrearPago() {
    // Compares with the net and not with the subtotal, since the retention is settled without
    // money.
    if (pagado_ < valores_[2]) {
        plataforma::MsgBox(QStringLiteral("El valor de pagado no cubre el total de la deuda."), plataforma::Crítico,
                           QStringLiteral("Validar pago"));
        return;
    }
    const Decimal subTotal = valores_[0], retención = valores_[1], nCrédito = valores_[3], efectivo = valores_[4],
                  bancos = valores_[5];
    PagoCrédito p;
    p.idFactura = idFactura_;
    p.idCliente = idCliente_;
    p.idEmpresa = idEmpresa_;
    p.idCierre = Globales().idCierre;
    p.idReciboExistente = reciboExistente_;
    p.cuentaEfectivo = cuentaEfectivo_;
    Decimal resto = subTotal;
    if (bancos > Decimal()) {
        const QString cuenta = SubCambiarCuenta::Cuenta(3);
        if (cuenta.trimmed() == QLatin1String("-1") || cuenta.trimmed().isEmpty()) return;  // no account: no payment
        p.cuentaBanco = cuenta.toLongLong();
        // With cash typed as well, the retention is left to the cash line. Paid wholly by bank,
        // 97500 plus a retention of 2500 settles the 100000, so resto is 0 and no cash line is
        // added.
        const Decimal retenciónBanco = efectivo > Decimal() ? Decimal() : retención;
        p.banco.push_back({subTotal, bancos, retenciónBanco, QString(), idFactura_, 0});
        // The retention carried by the bank line settles its part too.
        resto = subTotal - bancos - retenciónBanco;
    }
    if (resto > Decimal()) {
        Decimal valor = efectivo + nCrédito;
        // The change goes back to the customer and must not count as received. With 50000 by bank
        // and 50000 in cash against a net of 97500, resto is 50000 and the change 2500; the line
        // gets 47500 plus the retention of 2500, which is exactly resto.
        if (cambio_ > Decimal()) valor -= cambio_;
        p.efectivo.push_back({resto, valor, retención, QString(), idFactura_, 0});
    }
    // The cash line counts the note as if it were money, and this negative line takes it out
    // again: 97500 less a note of 30000 leaves the 67500 received in cash. It carries the number
    // of the note instead of the invoice's.
    if (nCrédito > Decimal())
        p.nota.push_back({Decimal(), -nCrédito, Decimal(), QStringLiteral("ABONO CON NOTA CRÉDITO # ") + códigoNota_,
                          idNota_, 1});
    p.valorPagado = pagado_;
    // A retry sends the same p, built once from the boxes. When the payment is not offered again,
    // the method returns before resultado_ is set and the screen stays open.
    for (;;) {
        try {
            RegistrarPagoCrédito(p);
            break;
        } catch (const plataforma::ErrorBaseDatos& e) {
            // What was typed stays on the screen; after a lost server the
            // payment is offered again with it.
            if (!pagos::OfrecerPagoDeNuevo(e, pagado_, QStringLiteral("Validar pago"))) return;
        }
    }
    // The change tells the caller that the payment was made: an exact payment gives 0, which is
    // distinct from -1.
    resultado_ = cambio_.Texto();
    done(1);
}

// Button 1 switches the notes panel on and off. It is raised because it shares the screen with the
// boxes it has to cover.
void CerrarCuenta2::Operación(int índice) {
    if (índice == 0) {
        resultado_ = QStringLiteral("-1");
        done(0);
    } else if (índice == 1) {
        fondoNotas_->setVisible(fondoNotas_->isHidden());
        if (!fondoNotas_->isHidden()) fondoNotas_->raise();
    }
}

void CerrarCuenta2::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        resultado_ = QStringLiteral("-1");
        done(0);
        return;
    }
    SubFormulario::keyPressEvent(e);
}
