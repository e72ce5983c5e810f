/*
 * Shows the numbered invoices in a window filtered by day, month and year or by part of their
 * code, with the chosen invoice's lines beside them, and lets the user print one, void it or send
 * its supporting document. Recargar and Buscar each build a condition that Cargar appends to one
 * shared SELECT, and the grid's current row then supplies the id for the detail and the buttons.
 * Voiding asks for confirmation and a reason in the window, while the rules are checked again
 * inside a transaction by AnularFacturaPagada.
 */
#include "vendora/pagos/anular_factura.h"

#include "vendora/sesion.h"
#include "vendora/pagos/pagos_comun.h"

#include "vendora/documentos/contabilizar_puntoventa.h"
#include "baseria/abridores/registro_abridores.h"
#include "baseria/formularios/llenar_formularios.h"
#include "baseria/formularios/modal.h"
#include "comun/conexion_compartida.h"
#include "comun/variables.h"
#include "plataforma/dialogos.h"
#include "telarin/barras/barrt.h"
#include "telarin/botones/boton2014.h"
#include "telarin/grid/grid_editable.h"
#include "telarin/grid/super_grid.h"

#include <QComboBox>
#include <QDate>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>

using plataforma::Conexión;
using plataforma::Decimal;

namespace {

// FormaPagoLista is computed by kFuente and has no other source, so the column and that alias must
// change together.
const QString kColumnas = QStringLiteral(
    "CódigoFactura|Código Factura|1500|2|0|1|0|0|1;FechaFactura|Fecha Factura|1400|2|26|1|0|0|1;"
    "NombreCliente|Cliente|1800|0|0|1|0|0|1;NetoFactura|Neto|1200|1|6|1|0|0|1;MesaNombre|Mesa|1100|0|0|1|0|0|1;"
    "FormaPagoLista|Forma Pago|1500|0|0|1|0|0|1;");
// Numbered invoices only: an open account ("*") is never listed. A void one
// reads "ANULADA" in place of its payment form.
const QString kFuente = QStringLiteral(
    "SELECT * FROM (SELECT v.*, CASE WHEN v.IdEstado = 2 THEN 'ANULADA' ELSE v.FormaPago END AS FormaPagoLista "
    "FROM FacturasConsulta v) f WHERE CódigoFactura <> '*' AND length(CódigoFactura) > 0");
// Each entry serves as the label of its filter and as the column name in Recargar's condition. The
// order is shared with Hoy and with the value ranges in the constructor.
const char* const kCampos[3] = {"Día", "Mes", "Año"};

// Day and month come with two digits, the same form as the combo items, because FijarFiltro looks
// for the exact text.
QString Hoy(int índice) {
    const QDate d = QDate::currentDate();
    return índice == 0 ? d.toString(QStringLiteral("dd")) : índice == 1 ? d.toString(QStringLiteral("MM"))
                                                                          : d.toString(QStringLiteral("yyyy"));
}

}  // namespace

// Builds and connects the controls but reads no data: the filters stand at "*" and the lists are
// empty until Preparar runs.
AnularFactura::AnularFactura(QWidget* padre) : SubFormulario(padre) {
    FijarTamañoTwips(14900, 6000);  // the window and its frame fit a 1024 x 768 screen
    CrearMarco();
    CrearBarrT(QStringLiteral("Operaciones avanzadas"), QStringLiteral("0|;Salir|"), {baseria::IconoBarra::Salir});
    setWindowTitle(QStringLiteral("Operaciones avanzadas"));
    for (int i = 0; i < 3; ++i) {
        auto* l = new QLabel(QString::fromUtf8(kCampos[i]), this);
        baseria::UbicarTwips(l, 200 + i * 1300, 560, 1200, 300);
        auto* c = new QComboBox(this);
        c->addItem(QStringLiteral("*"));
        // The years run from five back to one ahead: in 2024 the list offers 2019 to 2025. Days go
        // from 1 to 31 whatever the month.
        const int desde = i == 2 ? QDate::currentDate().year() - 5 : 1;
        const int hasta = i == 0 ? 31 : i == 1 ? 12 : QDate::currentDate().year() + 1;
        // Pads days and months to two digits, so 3 becomes "03"; years are written as they are.
        for (int v = desde; v <= hasta; ++v) c->addItem(i == 2 ? QString::number(v) : QStringLiteral("%1").arg(v, 2, 10, QChar(u'0')));
        c->setToolTip(QStringLiteral("Doble clic: quitar o poner el filtro"));
        baseria::UbicarTwips(c, 200 + i * 1300, 860, 1200, 380);
        c->installEventFilter(this);
        // The activated signal comes from a user's choice alone, so FijarFiltro can set the three
        // combos without a query for each; code that calls it must call Recargar itself.
        connect(c, &QComboBox::activated, this, [this] { Recargar(); });
        Titulos[std::size_t(i)] = c;
    }
    auto* l = new QLabel(QStringLiteral("Código factura"), this);
    baseria::UbicarTwips(l, 4300, 560, 2000, 300);
    TxtComando = new QLineEdit(this);
    baseria::UbicarTwips(TxtComando, 4300, 860, 2400, 380);
    connect(TxtComando, &QLineEdit::textChanged, this, [this](const QString& t) { Buscar(t); });
    // "Anular factura" is offered to administrators only (Preparar shows it);
    // the voiding step checks the rights again.
    const char* const ayudas[4] = {"Imprimir factura", "Anular factura", "Enviar documento soporte", "Salir"};
    // The position k is the operation number in ClickOperación, and Preparar hides button 1 by the
    // same number, so a new order must be carried to both.
    for (int k = 0; k < 4; ++k) {
        auto* b = new telarin::Boton2014(this);
        b->setCaption(QString::fromUtf8(ayudas[k]));
        baseria::UbicarTwips(b, 6900 + k * 1800, 560, 1700, 500);
        connect(b, &telarin::Boton2014::Click, this, [this, k] { ClickOperación(k); });
        CmdOperación[std::size_t(k)] = b;
    }
    MS = new telarin::SuperGrid(this);
    MS->setPropiedadesColumnas(kColumnas + QStringLiteral("¦"));
    baseria::UbicarTwips(MS, 200, 1400, 8800, 4400);
    connect(MS, &telarin::SuperGrid::CambioFila, this, [this] { CambioFila(); });
    auto* d = new QLabel(QStringLiteral("DETALLE DE LA FACTURA"), this);
    d->setStyleSheet(QStringLiteral("font: bold 9pt 'Liberation Sans';"));
    baseria::UbicarTwips(d, 9150, 1100, 5500, 300);
    MsDetalle = new telarin::GridEditable(this);
    MsDetalle->setLockGrid(1);
    MsDetalle->GuardarPropiedades(QStringLiteral("ProductoNombre|Producto|3200|0|0|0||||0|0|0||;"
                                                 "Cantidad|Cantidad|900|1|2|0||||0|0|0||;Total|Total|1300|1|7|0||||0|0|0||;"));
    baseria::UbicarTwips(MsDetalle, 9150, 1400, 5550, 4400);
}

void AnularFactura::Preparar() {
    baseria::OrganizarSubFormulario(*this);
    // Starts as false, so a missing user, a null right or a failed query leaves the void button
    // hidden.
    bool administrador = false;
    try {
        plataforma::Registros u = comun::ConexiónCompartida()->Consultar(
            QStringLiteral("SELECT SWAdministrador FROM Usuarios WHERE IdUsuario = ?"),
            {comun::VariablesVendora().IdUsuario.toLongLong()});
        administrador = !u.Fin() && !u.Campo(0).EsNulo() && u.Campo(0).Entero() != 0;
    } catch (const plataforma::ErrorBaseDatos& e) {
        pagos::MostrarError(e.Mensaje());
    }
    CmdOperación[1]->setVisible(administrador);
    for (int i = 0; i < 3; ++i) FijarFiltro(i, Hoy(i));
    if (QScreen* s = QGuiApplication::primaryScreen()) {
        const QRect r = s->availableGeometry();
        move(r.x() + (r.width() - width()) / 2, r.y() + r.height() - height() - baseria::PxY(100));
    }
    // Sets the grid up with a condition no row meets; the first rows come from Recargar, with
    // today's date as the filter.
    MS->CargarRegistros(QStringLiteral("FacturasConsulta|IdFactura|0|") + kFuente +
                        QStringLiteral(" AND 1 = 0|AnularFacturaG0"));
    Recargar();
}

// Preparar has to come before the modal display, since it sets the rights, the filters and the
// first list. The window lives on the stack and its result is not passed on.
void AnularFactura::Anular() {
    AnularFactura f;
    f.Preparar();
    baseria::MostrarModal(f);
}

QString AnularFactura::FiltroValor(int índice) const { return Titulos[std::size_t(índice)]->currentText(); }

// A value that is not among the items falls back to the first one, "*", which means no filter.
void AnularFactura::FijarFiltro(int índice, const QString& valor) {
    QComboBox* c = Titulos[std::size_t(índice)];
    const int i = c->findText(valor);
    c->setCurrentIndex(i >= 0 ? i : 0);
}

// The condition must start with " AND" or " ORDER BY", because kFuente already ends inside its
// WHERE, and the values must follow the order of its question marks.
void AnularFactura::Cargar(const QString& condición, const plataforma::Valores& valores) {
    try {
        MS->LlenarGridRecordSet(comun::ConexiónCompartida()->Consultar(kFuente + condición, valores));
    } catch (const plataforma::ErrorBaseDatos& e) {
        pagos::MostrarError(e.Mensaje());
    }
    CambioFila();
}

// Each filter that is not "*" adds one condition and one bound value. With day 05, month "*" and
// year 2024 the text is " AND Día = ? AND Año = ?" with the values 05 and 2024; with three "*"
// every numbered invoice is listed.
void AnularFactura::Recargar() {
    QString condición;
    plataforma::Valores valores;
    for (int i = 0; i < 3; ++i) {
        const QString v = FiltroValor(i);
        if (v.isEmpty() || v == QLatin1String("*")) continue;
        condición += QStringLiteral(" AND %1 = ?").arg(QString::fromUtf8(kCampos[i]));
        valores.push_back(v);
    }
    Cargar(condición + QStringLiteral(" ORDER BY FechaHoraValidacion DESC, IdFactura DESC"), valores);
}

void AnularFactura::AlternarFiltro(int índice) {
    if (FiltroValor(índice) == QLatin1String("*")) FijarFiltro(índice, Hoy(índice));
    else FijarFiltro(índice, QStringLiteral("*"));
    Recargar();
}

// Searches by code alone and ignores the date filters. Texts under three characters start no
// query, so the grid stays as it was.
void AnularFactura::Buscar(const QString& texto) {
    if (texto.size() < 3) return;
    QString patrón = texto;
    // The backslash is escaped first; done later, it would double the ones just added before % and
    // _. Typing 5_0 gives the pattern %5\_0%, which matches a real underscore and not any
    // character.
    patrón.replace(u'\\', QStringLiteral("\\\\")).replace(u'%', QStringLiteral("\\%")).replace(u'_', QStringLiteral("\\_"));
    Cargar(QStringLiteral(" AND CódigoFactura LIKE ? ESCAPE '\\'"), {u'%' + patrón + u'%'});
}

// Empty when the grid has no records; callers that convert it to a number then get 0 and treat it
// as no invoice.
QString AnularFactura::IdActual() const {
    if (MS->CantidadRegistros() <= 0) return {};
    const QString id = const_cast<telarin::SuperGrid*>(MS)->InformacionRegistroActual(QStringLiteral("IdFactura")).TextoInvariante();
    return id;
}

void AnularFactura::CambioFila() {
    const long long id = IdActual().toLongLong();
    if (id <= 0) return;
    // The id has passed through a number, so nothing but digits can enter this SQL text, which is
    // built without bound values.
    MsDetalle->LlenarGrid(
        QStringLiteral("Select ProductoNombre,Cantidad,Total from FacturasDetallesCalculadas where IdFactura='%1'").arg(id));
}

void AnularFactura::ClickOperación(int índice) {
    const QString id = IdActual();
    if (índice == 0) {
        if (id.isEmpty()) return;
        pagos::Imprimir(QStringLiteral("23"), id, pagos::Hoy(), QStringLiteral("Impresión factura"));
    } else if (índice == 1) {
        if (id.isEmpty()) return;
        AnularActual();
    } else if (índice == 2) {
        if (id.isEmpty()) return;
        if (plataforma::MsgBox(QStringLiteral("¿Desea enviar el documento soporte?"), plataforma::SíNo + plataforma::Pregunta,
                               QStringLiteral("Enviar documento")) != plataforma::Sí)
            return;
        // Neither field is a column of kColumnas; both are asked of the row by name, so kFuente
        // must go on selecting them.
        const QString cliente = MS->InformacionRegistroActual(QStringLiteral("IdCliente")).TextoInvariante();
        const QString resolución = MS->InformacionRegistroActual(QStringLiteral("IdResolucion")).TextoInvariante();
        pagos::AbrirPantalla(QStringLiteral("EnviarFacturaElectronica"), {id, cliente, resolución}, QString());
    } else if (índice == 3) {
        done(0);
    }
}

namespace pagos {

// Must run inside the caller's transaction, as AnularActual does, because the PostgreSQL row locks
// taken here last until it ends. Every refusal throws before the first write, so the order of the
// checks decides only which message the user sees.
void AnularFacturaPagada(Conexión& c, long long id, const QString& motivo) {
    // Throws instead of returning, so the lines after a refusal may rely on the condition it
    // tested, such as a row being present.
    auto rechazar = [](const QString& m) { throw plataforma::ErrorBaseDatos(plataforma::CategoríaError::Otro, m); };
    plataforma::Registros u = c.Consultar(QStringLiteral("SELECT SWAdministrador FROM Usuarios WHERE IdUsuario = ?"),
                                          {comun::VariablesVendora().IdUsuario.toLongLong()});
    if (u.Fin() || u.Campo(0).EsNulo() || u.Campo(0).Entero() == 0)
        rechazar(QStringLiteral("Solo un administrador puede anular facturas."));
    if (motivo.trimmed().isEmpty()) rechazar(QStringLiteral("Debe escribir el motivo de la anulación."));
    // On PostgreSQL the invoice row is locked while its state is read, so of two voids at the same
    // time the second waits for the first.
    plataforma::Registros f = c.Consultar(
        QStringLiteral("SELECT IdCierre, SwEnviado, cufe, IdEstado FROM Facturas WHERE IdFactura = ?") +
            (c.motor() == plataforma::Motor::PostgreSQL ? QStringLiteral(" FOR UPDATE") : QString()),
        {id});
    if (f.Fin()) rechazar(QStringLiteral("No existe la factura %1.").arg(id));
    if (f.Campo(3).Entero() == 2) rechazar(QStringLiteral("La factura ya está anulada."));
    // Either sign is enough: a cufe that is not blank blocks the void even when SwEnviado is not
    // 1.
    if (f.Campo(1).Entero() == 1 || !f.Campo(2).Texto().trimmed().isEmpty())
        rechazar(QStringLiteral("La factura ya se envió como factura electrónica: no se puede anular."));
    const long long día = Globales().idCierre.toLongLong();
    // The day held in share mode until the void commits: its close waits.
    plataforma::Registros abierto =
        c.Consultar(QStringLiteral("SELECT IdEstado FROM CierreDiarioCaja WHERE IdCierre = ?") +
                        (c.motor() == plataforma::Motor::PostgreSQL ? QStringLiteral(" FOR SHARE") : QString()),
                    {día});
    // The session's cash day must be set, be the invoice's own and have state 0. With session day
    // 57, an invoice of day 56 is refused even if day 56 were still open; an empty session day
    // converts to 0 and is refused too.
    if (día <= 0 || f.Campo(0).Entero() != día || abierto.Fin() || abierto.Campo(0).Entero() != 0)
        rechazar(QStringLiteral("Solo se anulan facturas del día de caja abierto."));
    // Read before the void, so the note records the net the invoice had until then.
    const auto neto = pagos::Fila(QStringLiteral("SELECT NetoFactura FROM FacturasConsulta WHERE IdFactura = ?"), {id});
    const QString nota = QStringLiteral("Anulada por: ") + motivo + QStringLiteral(", Valor factura: ") +
                         pagos::Pesos(pagos::Importe(neto ? neto->value(0) : QString()));
    c.Ejecutar(QStringLiteral("UPDATE Facturas SET Observaciones = ? WHERE IdFactura = ?"), {nota, id});
    // The receipts of the invoice are voided with it (one that also pays
    // other invoices is not): each marked void and its entry removed, as the
    // back office voids.
    AnularFacturaYRecibos(c, id);
}

}  // namespace pagos

// Answers true only once the void has gone through; no row, a declined question, a cancelled
// reason or an error gives false and leaves the window open.
bool AnularFactura::AnularActual() {
    const long long id = IdActual().toLongLong();
    if (id <= 0) return false;
    if (plataforma::MsgBox(QStringLiteral("¿Desea Anular la factura y el pago?"), plataforma::SíNo + plataforma::Pregunta,
                           QStringLiteral("Anular")) != plataforma::Sí)
        return false;
    const auto motivo = plataforma::InputBox(QStringLiteral("Ingrese el motivo de anulación"), QStringLiteral("Anular factura"));
    // Only cancelling stops here; a blank reason goes on and is refused by AnularFacturaPagada.
    if (!motivo) return false;
    try {
        // The checks, the note and the void of invoice and receipts share one transaction, so they
        // stand or fall together.
        plataforma::EnTransacción(*comun::ConexiónCompartida(), [&] {
            pagos::AnularFacturaPagada(*comun::ConexiónCompartida(), id, *motivo);
        });
    } catch (const plataforma::ErrorBaseDatos& e) {
        pagos::MostrarError(e.Mensaje(), QStringLiteral("Anular factura"));
        return false;
    }
    plataforma::MsgBox(QStringLiteral("La factura quedó anulada."), plataforma::Información,
                       QStringLiteral("Anular factura"));
    // Closes with 1 after a void; the other ways out in this class use 0.
    done(1);
    return true;
}

// The index is ignored: whatever the bar reports closes the window.
void AnularFactura::Operación(int) { done(0); }

void AnularFactura::keyReleaseEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        done(0);
        return;
    }
    SubFormulario::keyReleaseEvent(e);
}

// A double click on a filter switches it between "*" and today's value and is consumed, so the
// combo does not handle it as well; other events go on to the base class.
bool AnularFactura::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::MouseButtonDblClick)
        for (int i = 0; i < 3; ++i)
            if (o == Titulos[std::size_t(i)]) {
                AlternarFiltro(i);
                return true;
            }
    return SubFormulario::eventFilter(o, e);
}
