/*
 * Lists what a party owes or is owed over a payment document's editor and turns a double-clicked
 * row into a stored line: for a cash receipt when recibo_ is true, for a payment voucher
 * otherwise. The filled lists only offer rows; each Agregar method hands InsertarLínea a reader
 * that runs inside the transaction, locks the source row, refuses repeats, reads the balance again
 * and returns the column values. When the document is saved, EscribirExtras checks the party, then
 * the debts and notes, and only then the number. The balance subqueries carry positional
 * parameters, so each caller's value list must follow the order of the SQL text.
 */
#include "baseria/tesoreria/editor_pago.h"

#include "basedatos/compras/tablas_compras.h"

#include "basedatos/documentos/numeracion.h"
#include "basedatos/documentos/valor_grabado.h"
#include "basedatos/tesoreria/tablas_tesoreria.h"
#include "baseria/editores/edicion_ajena.h"
#include "comun/conexion_compartida.h"
#include "comun/variables.h"
#include "lustrin/fuentes.h"
#include "plataforma/configuracion.h"
#include "plataforma/dialogos.h"
#include "telarin/barras/menu_superior.h"
#include "telarin/grid/celdas_grid.h"
#include "telarin/grid/filas_editables.h"
#include "telarin/grid/grid_editable.h"
#include "telarin/textbox/orden_lista.h"
#include "telarin/textbox/textbox.h"

#include <QDate>
#include <QLabel>
#include <QPushButton>

namespace baseria::tesoreria {

using editores::ImportesLínea;
using plataforma::Conexión;
using plataforma::Decimal;
using plataforma::Valor;
using plataforma::Valores;

namespace {

// The purchases a voucher can pay, with what each still owes to this
// voucher's own editor: every reader counts a saved voucher under edit by
// its last save, but the opening that edits it pays by its lines as typed,
// so what that last save paid of a purchase (EgresosDetallesGrabados, empty
// unless this voucher is under edit) is owed to it again. Three parameters,
// the voucher's id each.
QString PagablesDelEgreso() {
    // Correlated on c.IdCompra, so it works only inside a SELECT that names CuentasXPagar c. The
    // flag conditions matter because IdFactura also holds note ids: without them a note numbered
    // like the purchase would be added to it. COALESCE gives 0 when nothing was saved, which keeps
    // the balances from turning null.
    const QString propio = QStringLiteral(
        "(SELECT COALESCE(SUM(x.Valor), 0) FROM EgresosDetallesGrabados x WHERE x.IdPago = ? AND x.IdFactura = c.IdCompra "
        "AND x.SWNotaDébito = 0 AND x.SwNotaCredito = 0 AND COALESCE(x.SWTipoPago, 0) = 0 AND COALESCE(x.IdPagoNómina, 0) = 0)");
    // The subquery is pasted in three times, hence the three ids bound ahead of the caller's own
    // values. With a purchase of 1000 whose last save paid 400, the view shows Pagado 400 and Debe
    // 600; this returns Pagado 0 and Debe 1000.
    return QStringLiteral("(SELECT c.IdCompra, c.IdProveedor, c.IdEmpresa, c.CódigoCompra, c.NúmeroFactura, c.FechaCompra, "
                          "c.FechaVencimiento, c.CompraNeta, c.NotasCompra, c.Pagado - %1 AS Pagado, c.DebeBruto + %1 AS "
                          "DebeBruto, c.DebeRetención, c.DebeDescuento, c.Debe + %1 AS Debe, c.Puc_Credito, c.IdEstado "
                          "FROM CuentasXPagar c)")
        .arg(propio);
}

// The invoices a receipt can collect, as PagablesDelEgreso for a voucher:
// what the receipt's last save settled of an invoice (RecibosDetalleGrabado,
// empty unless the receipt is under edit) is owed to its own editor again.
// One parameter, the receipt's id.
QString CobrablesDelRecibo() {
    // A receipt line's Valor is the money alone, so the withholding and the discount are added to
    // get what the line settled: 950 + 30 + 20 gives back 1000.
    const QString propio = QStringLiteral(
        "(SELECT COALESCE(SUM(x.Valor + x.Retención + x.Descuento), 0) FROM RecibosDetalleGrabado x WHERE x.IdPago = ? AND "
        "x.IdFactura = q.IdFactura AND x.SWNotaDébito = 0)");
    // Propio is worked out once in the inner SELECT and used twice in the outer one, which is why
    // a single parameter is enough here.
    return QStringLiteral("(SELECT IdFactura, IdCliente, IdEmpresa, CódigoFactura, FechaFactura, FechaVencimiento, "
                          "NetoFactura, Pagado - Propio AS Pagado, Debe + Propio AS Debe, SaldoRetención, SaldoDescuento, "
                          "Puc_Debito FROM (SELECT q.*, %1 AS Propio FROM CuentasXCobrar q) c)")
        .arg(propio);
}

// Positions and sizes are in twips. Text wraps only in labels taller than 260, so the default
// height of 240 stays on one line. The parent widget owns the label.
QLabel* TextoEditorPago(QWidget* padre, const QString& texto, double x, double y, double ancho, double alto = 240,
              bool negrita = true) {
    auto* l = new QLabel(texto, padre);
    l->setFont(lustrin::Fuente(QStringLiteral("Arial"), 8, negrita));
    l->setWordWrap(alto > 260);
    UbicarTwips(l, x, y, ancho, alto);
    return l;
}

// A link of the panels: dark blue text on the panel, underlined.
QPushButton* Enlace(QWidget* padre, const QString& texto, double x, double y, double ancho) {
    auto* b = new QPushButton(texto, padre);
    b->setFlat(true);
    b->setCursor(Qt::PointingHandCursor);
    b->setStyleSheet(QStringLiteral("QPushButton { color: #0B3D91; text-decoration: underline; font: bold 8pt 'Arial'; "
                                    "text-align: left; border: none; background: transparent; }"));
    UbicarTwips(b, x, y, ancho, 280);
    return b;
}

QPushButton* BotónEditorPago(QWidget* padre, const QString& texto, double x, double y, double ancho, const QString& ayuda = {}) {
    auto* b = new QPushButton(texto, padre);
    b->setToolTip(ayuda);
    b->setStyleSheet(QStringLiteral("QPushButton { color: #000000; background: #E8E8E8; border: 1px solid #808080; "
                                    "font: bold 8pt 'Arial'; } QPushButton:pressed { background: #C8C8C8; }"));
    UbicarTwips(b, x, y, ancho, 330);
    return b;
}

QWidget* Panel(QWidget* padre, double x, double y, double ancho, double alto) {
    auto* f = new QWidget(padre);
    // Opaque over the header and the lines it covers.
    f->setObjectName(QStringLiteral("panelPago"));
    // Lets a plain widget draw the background and border that its style sheet gives.
    f->setAttribute(Qt::WA_StyledBackground, true);
    f->setAutoFillBackground(true);
    // The selector goes by object name, so the border and the grey stay on the panel and are not
    // repeated on the lists, links and boxes inside it.
    f->setStyleSheet(QStringLiteral("QWidget#panelPago { background: #F4F4F4; border: 1px solid #808080; }"));
    UbicarTwips(f, x, y, ancho, alto);
    // Panels are born hidden; MostrarPendientes, MostrarNotas or a change of party brings them up.
    f->hide();
    return f;
}

}  // namespace

// In the column text each ';' closes one column and '|' separates its parts, the field name and
// the heading first. The field names must exist in the query that later fills the list. The parent
// owns the grid.
telarin::GridEditable* EditorPago::Lista(QWidget* padre, const QString& columnas, double x, double y, double ancho,
                                         double alto) {
    auto* g = new telarin::GridEditable(padre);
    UbicarTwips(g, x, y, ancho, alto);
    g->GuardarPropiedades(columnas);
    g->setLockGrid(1);
    return g;
}

// Takes the text before the first '|', trimmed: "15|Bancos" gives "15", and a text with no bar
// comes back whole. The boxes' ids are read through it.
QString EditorPago::Campo0(const Valor& v) { return v.TextoInvariante().section(u'|', 0, 0).trimmed(); }

// Works on a frame already laid out, since every position comes from existing widgets. It needs at
// least two totals boxes, the lines' grid and the code label, whose font the title borrows.
void TotalEnLetrasYTítulo(editores::MarcoDocumento& f, const QString& título) {
    f.TxtTotales[0]->setFormatoTexto(15);
    f.TxtTotales[0]->setAlignment(telarin::TextBox::Izquierdo);
    const QRect r1 = f.TxtTotales[1]->geometry();
    // The first totals box runs from the grid's left edge to 8 pixels short of the second: with
    // the grid at 10 and the second box at 500 it is 482 wide.
    f.TxtTotales[0]->setGeometry(f.MS->x(), r1.y(), r1.x() - f.MS->x() - 8, r1.height());
    // The caption is found by its exact text among the frame's direct children; with another
    // wording it would simply stay where it was.
    for (QLabel* l : f.findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly))
        if (l->text() == QLatin1String("La suma de")) l->move(f.MS->x(), l->y());
    auto* l = new QLabel(título, &f);
    l->setFont(f.LblCódigo->font());
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    UbicarTwips(l, f.Descripción().ancho - 8040, 720, 3700, 420);
}

// Only the field of the code column varies, so the caller passes the name its view uses. The other
// columns are common and must be present in that view too.
QString ColumnasNotas(const QString& código) {
    return código + QStringLiteral("|Código|1400|2|0|0||||0|0|0||;"
                                   "Fecha|Fecha|1200|1|26|0||||0|0|0||;"
                                   "SubTotal|Sub Total|1400|1|6|0||||0|0|0||;"
                                   "ValorIva|I.V.A.|1400|1|6|0||||0|0|0||;"
                                   "Total|Total|1400|1|6|0||||0|0|0||;"
                                   "Pagos|Abonos realizados|1700|1|6|0||||0|0|0||;"
                                   "Saldo|Saldo|1400|1|6|0||||0|0|0||;");
}

// The setting is kept under the application name joined to the catalog, so each catalog has its
// own. A missing value reads as "0", and text that is no number converts to 0, so both mean off.
bool FuncionesDeCaja() {
    const comun::VariablesSesión& v = comun::VariablesBaseria();
    const QString caja = plataforma::LeerAjuste(v.NombreAplicación + v.Catalogo, QStringLiteral("Variables"),
                                                QStringLiteral("SwFuncionesCaja"), QStringLiteral("0"));
    return caja.trimmed().toInt() != 0;
}

// Builds the two covering panels once, hidden and unfilled. In a wizard it stops early, so the
// panels and the account box are not made; the null tests in MostrarPendientes, MostrarNotas,
// OtrosPagos and LlenarDeudas exist for that case.
EditorPago::EditorPago(editores::DescripciónEditor d, bool recibo, QWidget* padre)
    : MarcoDocumento(std::move(d), padre), recibo_(recibo) {
    // A wizard lays its lists on its own pages.
    if (Asistente()) return;
    // The panels start at x = 40, so taking 80 off the width leaves the same margin on both sides.
    const double ancho = Descripción().ancho - 80, alto = 4300;
    // --- Pending payments ---
    Fondo0 = Panel(this, 40, 440, ancho, alto);
    QPushButton* lnk = Enlace(Fondo0, QStringLiteral("LISTA DE PAGOS PENDIENTES DEL TERCERO"), 120, 60, 4200);
    // These names must match what LlenarDeudas selects. Note the balance column: the receipt shows
    // Debe, while the voucher shows DebeBruto under the heading "Debe", the same figure
    // AgregarDeuda later pays.
    const QString columnasDeudas =
        recibo_ ? QStringLiteral("CódigoFactura|Código Factura|1200|2|0|0||||0|0|0||;"
                                 "FechaFactura|Fecha Factura|1120|2|26|0||||0|0|0||;"
                                 "FechaVencimiento|Fecha Vencimiento|1300|0|26|0||||0|0|0||;"
                                 "DíasVencidos|Días Vencidos|880|1|1|0||||0|0|0||;"
                                 "NetoFactura|Neto Factura|1300|1|7|0||||0|0|0||;"
                                 "Pagado|Pagado|1300|1|7|0||||0|0|0||;"
                                 "Debe|Debe|1300|1|7|0||||0|0|0||;"
                                 "SaldoRetención|Saldo Retención|1230|1|7|0||||0|0|0||;"
                                 "SaldoDescuento|Saldo Descuento|1230|1|7|0||||0|0|0||;")
                : QStringLiteral("NúmeroFactura|Número Factura|1200|2|0|0||||0|0|0||;"
                                 "FechaCompra|Fecha Compra|1120|2|26|0||||0|0|0||;"
                                 "FechaVencimiento|Fecha Vencimiento|1300|0|26|0||||0|0|0||;"
                                 "DíasVencidos|Días Venc|700|1|1|0||||0|0|0||;"
                                 "CompraNeta|Compra Neta|1300|1|7|0||||0|0|0||;"
                                 "Pagado|Pagado|1300|1|7|0||||0|0|0||;"
                                 "DebeBruto|Debe|1300|1|7|0||||0|0|0||;"
                                 "DebeRetención|Retención|1100|1|7|0||||0|0|0||;"
                                 "DebeDescuento|Descuento|1230|1|7|0||||0|0|0||;");
    MSCuentaPendientes = Lista(Fondo0, columnasDeudas, 120, 380, ancho - 240, alto - 1500);
    MSCuentaPendientes->setConexionTabla(recibo_ ? QStringLiteral("PendientesRecibo") : QStringLiteral("CuentasXPagar"));
    // Clicking the heading link also widens the list: true asks LlenarDeudas for the voucher's
    // purchases of every company, where opening the panel lists only the document's own.
    QObject::connect(lnk, &QPushButton::clicked, this, [this] {
        MostrarLista(0);
        LlenarDeudas(true);
    });
    QObject::connect(MSCuentaPendientes, &telarin::GridEditable::DblClick, this,
                     [this] { AgregarDeuda(MSCuentaPendientes->RegistroActual().toInt()); });
    // Payroll and driver settlements are paid by vouchers only. In a receipt these lists are never
    // built, so code that touches them tests for null or for recibo_ first.
    if (!recibo_) {
        MsNominasPendientes = Lista(Fondo0,
                                    QStringLiteral("NombreEmpleado|Nombre Empleado|3600|0|0|0||||0|0|0||;"
                                                   "FechaPago|Fecha|1100|2|26|0||||0|0|0||;"
                                                   "SalarioBaseMensual|SalarioBase Mensual|1200|1|6|0||||0|0|0||;"
                                                   "TotalNovedades|Total Novedades|1200|1|6|0||||0|0|0||;"
                                                   "SalarioNeto|Salario Neto|1300|1|7|0||||0|0|0||;"),
                                    120, 380, ancho - 240, alto - 1500);
        MsNominasPendientes->hide();
        QPushButton* nómina = Enlace(Fondo0, QStringLiteral("NÓMINA"), 4500, 60, 1400);
        // The link works as a switch: it shows the payroll list when that is hidden and returns to
        // the debts when it is in front.
        QObject::connect(nómina, &QPushButton::clicked, this, [this] { MostrarLista(MsNominasPendientes->isHidden() ? 1 : 0); });
        QObject::connect(MsNominasPendientes, &telarin::GridEditable::DblClick, this,
                         [this] { AgregarNómina(MsNominasPendientes->RegistroActual().toInt()); });
        // Driver settlements, where the system option 2001 turns them on.
        try {
            plataforma::Registros o = comun::ConexiónCompartida()->Consultar(
                QStringLiteral("SELECT Valor FROM OpcionesDelSistema WHERE IdConfiguración = 2001"));
            // On only when the stored text is exactly "1" after trimming; a missing row, a null or
            // other text leaves the settlements off.
            ajusteManifiestos_ = !o.Fin() && !o.Campo(0).EsNulo() && o.Campo(0).Texto().trimmed() == QLatin1String("1");
        } catch (const plataforma::ErrorBaseDatos&) {
            ajusteManifiestos_ = false;  // no option: no settlements
        }
        MsAjustesManifiestos = Lista(Fondo0,
                                     QStringLiteral("Manifiestos|Manifiestos|3800|0|0|0||||0|0|0||;"
                                                    "FechaLiquidacion|Fecha Liquidacion|1400|2|26|0||||0|0|0||;"
                                                    "Adelantos|Adelantos|1400|1|6|0||||0|0|0||;"
                                                    "TotalGasto|TotalGasto|1200|1|2|0||||0|0|0||;"
                                                    "Reintegros|Reintegros|1400|1|6|0||||0|0|0||;"
                                                    "Saldo|Saldo|1400|1|6|0||||0|0|0||;"),
                                     120, 380, ancho - 240, alto - 1500);
        MsAjustesManifiestos->hide();
        LnkManifiestos = Enlace(Fondo0, QStringLiteral("AJUSTE MANIFIESTOS"), 6100, 60, 2400);
        // The list is built in any case and only its link is hidden. With the option off
        // LlenarDeudas does not fill it and AgregarManifiesto refuses, so nothing can be added
        // from it.
        LnkManifiestos->setVisible(ajusteManifiestos_);
        QObject::connect(LnkManifiestos, &QPushButton::clicked, this, [this] { MostrarLista(2); });
        QObject::connect(MsAjustesManifiestos, &telarin::GridEditable::DblClick, this,
                         [this] { AgregarManifiesto(MsAjustesManifiestos->RegistroActual().toInt()); });
    }
    QPushButton* salir0 =
        BotónEditorPago(Fondo0, QStringLiteral("X"), ancho - 480, 40, 360, QStringLiteral("Salir de la lista de pagos pendientes"));
    // Closing only hides the panel. Lines already added were stored at the double click and stay.
    QObject::connect(salir0, &QPushButton::clicked, Fondo0, &QWidget::hide);
    // The lists end at 380 + 2800 = 3180 and this row starts at 4300 - 1040 = 3260, below them. A
    // change to the panel's height or the lists' has to keep that gap.
    const double abajo = alto - 1040;
    TextoEditorPago(Fondo0, QStringLiteral("OTROS PAGOS"), 120, abajo, 3000);
    TextoEditorPago(Fondo0, QStringLiteral("Cuenta"), 120, abajo + 330, 800);
    TxtPUC = new telarin::TextBox(Fondo0);
    TxtPUC->setApariencia(2);
    TxtPUC->setRowSource(QStringLiteral("PUC_Consulta"));
    // Id stands first because OtrosPagos takes the text before the first bar as the account's id.
    TxtPUC->setListField(QStringLiteral("Id,Cuenta,NombreCuenta"));
    TxtPUC->setValidarLista(1);
    UbicarTwips(TxtPUC, 960, abajo + 290, 4200, 330);
    QPushButton* agregar = BotónEditorPago(Fondo0, QStringLiteral("Agregar"), 5280, abajo + 290, 1200);
    QObject::connect(agregar, &QPushButton::clicked, this, [this] { OtrosPagos(); });
    TextoEditorPago(Fondo0,
          QStringLiteral("Para realizar el pago presione doble clic sobre el registro deseado o en otros selecciones el "
                         "tipo de pago deseado"),
          6700, abajo + 60, ancho - 6900, 600, false);

    // --- Notes: the supplier's and the customer's, one list in front at a time ---
    Fondo1 = Panel(this, 40, 440, ancho, alto - 900);
    const QString proveedor = QStringLiteral("LISTA DE NOTAS DEL PROVEEDORES"), cliente = QStringLiteral("LISTA DE NOTAS DEL CLIENTE");
    // Index 0 is the document's own kind, the customer's for a receipt and the supplier's for a
    // voucher; index 1 is the other. MsNotas and MsNotasOtras follow the same order, and
    // MostrarListaNotas depends on it.
    Xln[0] = Enlace(Fondo1, recibo_ ? cliente : proveedor, 120, 80, 4200);
    Xln[1] = Enlace(Fondo1, recibo_ ? proveedor : cliente, 4440, 80, 4200);
    QPushButton* salir1 =
        BotónEditorPago(Fondo1, QStringLiteral("X"), ancho - 480, 40, 360, QStringLiteral("Salir de la lista de pagos pendientes"));
    QObject::connect(salir1, &QPushButton::clicked, Fondo1, &QWidget::hide);
    const QString columnasCliente = ColumnasNotas(QStringLiteral("CódigoNota"));
    // The receipt's list of supplier notes has no net column and narrower codes and dates.
    const QString columnasProveedor =
        recibo_ ? QStringLiteral("DocumentoProveedor|Código|1200|2|0|0||||0|0|0||;"
                                 "Fecha|Fecha|1200|1|26|0||||0|0|0||;"
                                 "SubTotal|Sub Total|1300|1|6|0||||0|0|0||;"
                                 "ValorIva|I.V.A.|1100|1|6|0||||0|0|0||;"
                                 "Total|Total|1300|1|6|0||||0|0|0||;"
                                 "ValorRetención|Valor Retención|1000|1|2|0||||0|0|0||;"
                                 "Pagos|Abonos realizados|1300|1|6|0||||0|0|0||;"
                                 "Saldo|Saldo|1300|1|6|0||||0|0|0||;")
                : QStringLiteral("DocumentoProveedor|Código|1000|2|0|0||||0|0|0||;"
                                 "Fecha|Fecha|1000|1|26|0||||0|0|0||;"
                                 "SubTotal|Sub Total|1300|1|6|0||||0|0|0||;"
                                 "ValorIva|I.V.A.|1100|1|6|0||||0|0|0||;"
                                 "Total|Total|1300|1|6|0||||0|0|0||;"
                                 "ValorRetención|Valor Retención|1000|1|2|0||||0|0|0||;"
                                 "Neto|Neto|1200|1|2|0||||0|0|0||;"
                                 "Pagos|Abonos realizados|1300|1|6|0||||0|0|0||;"
                                 "Saldo|Saldo|1300|1|6|0||||0|0|0||;");
    // The view names do not follow the party as one might expect: customer notes come from the
    // débito view and supplier notes from the crédito view, throughout these methods.
    const QString vistaCliente = QStringLiteral("NotasDebitoConsulta"), vistaProveedor = QStringLiteral("NotasCréditoConsulta");
    MsNotas = Lista(Fondo1, recibo_ ? columnasCliente : columnasProveedor, 120, 420, ancho - 240, alto - 1900);
    MsNotas->setConexionTabla(recibo_ ? vistaCliente : vistaProveedor);
    MsNotasOtras = Lista(Fondo1, recibo_ ? columnasProveedor : columnasCliente, 120, 420, ancho - 240, alto - 1900);
    MsNotasOtras->setConexionTabla(recibo_ ? vistaProveedor : vistaCliente);
    // The own kind starts in front. RevisarNotas reads this hidden state to tell which list the
    // user is looking at.
    MsNotasOtras->hide();
    // The index is captured by value; a reference would dangle once the loop ends, long before any
    // click.
    for (int i = 0; i < 2; ++i) QObject::connect(Xln[i], &QPushButton::clicked, this, [this, i] { MostrarListaNotas(i); });
    QObject::connect(MsNotas, &telarin::GridEditable::DblClick, this, [this] { AgregarNota(MsNotas->RegistroActual().toInt()); });
    QObject::connect(MsNotasOtras, &telarin::GridEditable::DblClick, this,
                     [this] { AgregarNotaOtra(MsNotasOtras->RegistroActual().toInt()); });
    LblNotas = TextoEditorPago(Fondo1,
                     recibo_ ? QStringLiteral("Para abonar la nota debito en el pago presione doble clic sobre el registo "
                                              "deseado")
                             : QStringLiteral("Para abonar la nota de cliente en el pago presione doble clic sobre el "
                                              "registo deseado"),
                     120, alto - 1380, ancho - 240, 300, false);
}

// The handler outlives this call, so it copies the texts. They are pasted into the SQL as names
// and must be constants of the program, never something typed by a user.
void EditorPago::ListarDocumentosDeLaParte(int columna, const QString& clave, const QString& vista,
                                           const QString& columnaParte, const QString& saldo) {
    // The lines' cell editor takes its list's condition from the column it
    // stands on each time it moves: the document column's is set as the list
    // opens, from the party and company the header shows then (ids, no text).
    QObject::connect(MS->Txt(), &telarin::TextBox::MostrarLista, this, [=, this] {
        telarin::TextBox& celda = *MS->Txt();
        const bool documento = MS->MS()->Col() == columna;
        // One cell box serves every column of the lines, so the order is cleared when the list
        // opens on another column; otherwise this column's descending order would stay on it.
        telarin::FijarOrdenListaAlAbrir(celda, documento ? clave + QStringLiteral(" DESC") : QString());
        if (!documento) return;
        // Names are the program's own; the party and the company are bound.
        const long long empresa = EmpresaDocumento();
        // The values go in the order of the placeholders: the party first, then the company only
        // when the document has a company box.
        plataforma::Valores valores{Valor(Parte())};
        if (empresa >= 0) valores.push_back(Valor(empresa));
        // The list offers only documents of the party that still have a balance; the subquery
        // reads them from the view, so the cell's own list needs only the key column.
        celda.setFiltroCombo(QStringLiteral("%1 IN (SELECT %1 FROM %2 WHERE %3 = ? AND %4 > 0%5)")
                                 .arg(clave, vista, columnaParte, saldo,
                                      empresa >= 0 ? QStringLiteral(" AND IdEmpresa = ?") : QString()));
        telarin::FijarValoresFiltroCombo(celda, valores);
    });
}

// Returns -1 when the frame has no company box, which callers read as "do not filter by company".
// That differs from 0, which would filter for company 0.
long long EditorPago::EmpresaDocumento() const {
    const int k = Descripción().txtEmpresa;
    return k < 0 ? -1 : Campo0(Txt[std::size_t(k)]->Text()).toLongLong();
}

// Gives 0 when there is no party box or its text holds no number, since toLongLong yields 0 on
// failure. Filled with party 0, the lists look for ids equal to 0 instead of listing everyone's
// debts.
long long EditorPago::Parte() const {
    if (CajaParte() < 0) return 0;
    const int k = CajaParte();
    return Campo0(Txt[std::size_t(k)]->Text()).toLongLong();
}

// Returns null instead of failing when the grid has no records, the row is outside 0 to count - 1,
// or the field is not in the query. The cast is there because Registros() is not const; nothing is
// changed through it.
Valor EditorPago::Fila(const telarin::GridEditable* g, int fila, const QString& campo) {
    const telarin::FilasEditables* r = const_cast<telarin::GridEditable*>(g)->Registros();
    if (!r || fila < 0 || fila >= r->CantidadRegistros()) return Valor::Nulo();
    const int i = r->ÍndiceCampo(campo);
    return i < 0 ? Valor::Nulo() : r->ValorEn(fila, i);
}

// Does not return. Thrown from a reader it leaves the transaction's function before the insert,
// and InsertarLínea shows the text to the user.
void EditorPago::Rechazar(const QString& mensaje) {
    throw plataforma::ErrorBaseDatos(plataforma::CategoríaError::Otro, mensaje);
}

// Call it inside a transaction and before reading a balance: the row stays locked until the end,
// so two workstations cannot both read the same 1000 as still owed and pay it twice. The lock is
// taken only on PostgreSQL; on another engine the call does nothing.
void EditorPago::Bloquear(Conexión& c, const QString& tabla, const QString& clave, long long id) {
    if (c.motor() == plataforma::Motor::PostgreSQL)
        c.Consultar(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ? FOR UPDATE").arg(tabla, clave), {id});
}

// Looks only at this document's stored lines. IdFactura can hold the id of an invoice, a purchase
// or a note, so the condition must name the kind of line; without it invoice 7 would block note 7.
void EditorPago::NoRepetida(Conexión& c, const QString& columna, long long id, const QString& condición) {
    const QString detalles = Descripción().variación.detalles;
    plataforma::Registros r = c.Consultar(
        QStringLiteral("SELECT 1 FROM %1 WHERE IdPago = ? AND %2 = ? AND %3").arg(detalles, columna, condición),
        {IdRegistro().toLongLong(), id});
    if (!r.Fin()) Rechazar(QStringLiteral("Este documento ya tiene una línea de esa deuda."));
}

// Fills the editor's and the wizard's list of debts, and in the voucher's editor the payroll and
// settlement lists too. It reads the party from the header boxes on each call, so it must run
// again whenever the party or the lines change.
void EditorPago::LlenarDeudas(bool todasLasEmpresas) {
    if (!MSCuentaPendientes) return;
    const long long parte = Parte();
    // Days past due, from the workstation's own date.
    const QString vencidos = basedatos::DíasDesdeSql(QStringLiteral("FechaVencimiento"));
    // Today is counted on the same scale as the SQL day number, so the difference is the days past
    // due: due on day 100 and today 112 gives 12. A future date gives 0, and so does a null one,
    // because the comparison then falls to ELSE.
    const long long hoy = basedatos::NúmeroDía(QDate::currentDate());
    // The editor offers no document its payment already names (a second line
    // of it is refused): a payment not yet saved settles nothing in the lists,
    // so the document would still show what it owed before.
    const long long pago = IdRegistro().toLongLong();
    if (recibo_) {
        // The wizard lists every invoice of the customer (its notes have a step
        // of their own); the editor those still owing and, after them, the
        // customer's notes that name no invoice, as credits it can apply.
        // The invoices and notes are offered with what is left of them as
        // this opening sees them (CobrablesDelRecibo, NotasDelDocumento), as
        // PendientesRecibo lists them.
        plataforma::Valores valores{hoy, hoy};
        // Five ids for the editor, in the order of the text: one for CobrablesDelRecibo, three for
        // NotasDelDocumento and one for the NOT EXISTS. The wizard reads PendientesRecibo directly
        // and has none of those placeholders.
        if (!Asistente()) valores.insert(valores.end(), {pago, pago, pago, pago, pago});
        valores.push_back(parte);
        // Notes join the invoices with their amounts negated: a note with 300 left shows Debe
        // -300, which the filter's Debe < 0 picks out. IdNota = 0 marks an invoice and IdFactura =
        // 0 a note; AgregarDeuda tells the rows apart by IdNota.
        const QString pendientes =
            Asistente() ? QStringLiteral("PendientesRecibo")
                        : QStringLiteral("(SELECT IdFactura, 0 AS IdNota, IdCliente, IdEmpresa, CódigoFactura, FechaFactura, "
                                         "FechaVencimiento, NetoFactura, Pagado, Debe, SaldoRetención, SaldoDescuento, "
                                         "Puc_Debito FROM %2 f UNION ALL SELECT 0, n.IdNota, n.IdCliente, "
                                         "n.IdEmpresa, 'NOTA ' || COALESCE(n.CódigoNota, ''), n.Fecha, CAST(NULL AS DATE), "
                                         "-n.Neto, -n.Pagos, -n.Saldo, 0, 0, n.PUC_credito FROM %1 n WHERE n.Saldo > 0)")
                              .arg(NotasDelDocumento(true), CobrablesDelRecibo());
        // Sorting by IdNota first puts the invoices, all 0, ahead of the notes; the invoices then
        // run from the oldest.
        MSCuentaPendientes->LlenarGrid(
            QStringLiteral("SELECT q.*, CASE WHEN ? - %1 > 0 THEN ? - %1 ELSE 0 END AS DíasVencidos FROM %3 q "
                           "WHERE %2 IdCliente = ? ORDER BY IdNota, FechaFactura, IdFactura")
                .arg(vencidos,
                     Asistente() ? QStringLiteral("IdNota = 0 AND")
                                 : QStringLiteral("(IdNota = 0 AND Debe > 0 AND NOT EXISTS (SELECT 1 FROM "
                                                  "Reciboscajadetalle x WHERE x.IdPago = ? AND x.IdFactura = "
                                                  "q.IdFactura AND x.SWNotaDébito = 0) OR IdNota > 0 AND Debe < 0) AND"),
                     pendientes),
            valores);
        return;
    }
    // The voucher lists the purchases of its own company; its link, those of
    // every company.
    const long long empresa = Asistente() || todasLasEmpresas ? -1 : EmpresaDocumento();
    // Two days for the CASE and three ids for PagablesDelEgreso, which stands in the FROM. The
    // editor's NOT EXISTS, the party and the company come after. A placeholder added to the text
    // without its value here shifts all that follow.
    plataforma::Valores valores{hoy, hoy, pago, pago, pago};
    if (!Asistente()) valores.push_back(pago);
    valores.push_back(parte);
    if (empresa >= 0) valores.push_back(empresa);
    // The wizard asks for Debe > 0 and the editor for DebeBruto > 0. The editor also leaves out
    // purchases its lines already name, since NoRepetida would refuse them at the double click.
    MSCuentaPendientes->LlenarGrid(
        QStringLiteral("SELECT q.*, CASE WHEN ? - %1 > 0 THEN ? - %1 ELSE 0 END AS DíasVencidos FROM %4 q "
                       "WHERE %2 AND IdProveedor = ?%3 ORDER BY FechaCompra, IdCompra")
            .arg(vencidos, Asistente() ? QStringLiteral("Debe > 0")
                                       : QStringLiteral("DebeBruto > 0 AND NOT EXISTS (SELECT 1 FROM EgresosDetalles x WHERE "
                                                        "x.IdPago = ? AND x.IdFactura = q.IdCompra AND x.SWNotaDébito = 0 AND "
                                                        "x.SwNotaCredito = 0 AND COALESCE(x.SWTipoPago, 0) = 0 AND "
                                                        "COALESCE(x.IdPagoNómina, 0) = 0)"),
                 empresa >= 0 ? QStringLiteral(" AND IdEmpresa = ?") : QString(), PagablesDelEgreso()),
        valores);
    // The wizard has no payroll list and ends here. Below, the party's id is used as the
    // employee's and the driver's id, so the same party can have purchases, payrolls and
    // settlements at once.
    if (!MsNominasPendientes) return;
    // Only the ten latest unpaid payrolls are offered; an older one appears once newer ones have
    // been paid.
    MsNominasPendientes->LlenarGrid(QStringLiteral("SELECT * FROM NóminaConsulta WHERE IdEmpleado = ? AND SWPagada = 0 "
                                                   "ORDER BY FechaPago DESC, IdNómina DESC LIMIT 10"),
                                    {parte});
    // The balance is compared with <> 0 because a settlement can be owed in either direction.
    if (ajusteManifiestos_ && MsAjustesManifiestos)
        MsAjustesManifiestos->LlenarGrid(QStringLiteral("SELECT * FROM FlotaLiquidacionConductorPendientes WHERE ValidarEstado > 0 "
                                                        "AND Saldo <> 0 AND IdConductor = ? ORDER BY FechaLiquidacion, IdGasto"),
                                         {parte});
}

// Returns a subquery that stands in for the notes' view, with Pagos and Saldo as this opening sees
// them. It carries three parameters, each the document's id, and keeps the view's column names so
// that the lists and AgregarNotaDe can read it the same way.
QString EditorPago::NotasDelDocumento(bool deCliente) const {
    // Every reader counts a saved document under edit by its last save, but
    // the opening that edits it applies notes by its lines as typed: what its
    // last save took of a note (its saved lines, kept only while it is under
    // edit) is the note's again, and what its lines take now is not (read
    // only then: otherwise every reader counts them already).
    const QString grabadas = recibo_ ? QStringLiteral("RecibosDetalleGrabado") : QStringLiteral("EgresosDetallesGrabados");
    // What the last save took minus what the lines take now; the second part counts only while the
    // document is under edit. Outside an edit both parts are 0 and the view's figures pass
    // unchanged. LíneaDeNota keeps invoice and purchase lines with the same number out of both
    // sums.
    const QString propio =
        QStringLiteral("(SELECT COALESCE(SUM(x.Valor), 0) FROM %1 x WHERE x.IdPago = ? AND x.IdFactura = n.IdNota AND %3) - "
                       "CASE WHEN %4 THEN (SELECT COALESCE(SUM(x.Valor), 0) FROM %2 x WHERE x.IdPago = ? AND x.IdFactura = "
                       "n.IdNota AND %3) ELSE 0 END")
            .arg(grabadas, Descripción().variación.detalles, LíneaDeNota(deCliente),
                 basedatos::ConValorGrabado(Descripción().variación.encabezado, QStringLiteral("?")));
    // A note of the document's own kind is taken by negative lines, one of
    // the other kind by positive ones: what the lines took is given back in
    // that sign.
    const QString signo = deCliente == recibo_ ? QStringLiteral("-") : QStringLiteral("+");
    // The columns are listed by name because the inner SELECT already brings Pagos and Saldo
    // through n.*, and the outer one must replace them. The code, account and party columns that
    // AgregarNotaDe reads have to stay in these lists.
    const QString columnas =
        deCliente ? QStringLiteral("IdNota, CódigoNota, Fecha, IdCliente, IdEmpresa, SubTotal, ValorIva, ValorICO, Total, "
                                   "PUC_credito, Retenciones, DescuentoFinal, Neto")
                  : QStringLiteral("IdNota, IdProveedor, IdEmpresa, DocumentoProveedor, Fecha, SubTotal, ValorIva, ValorICO, "
                                   "Total, ValorRetención, Neto, PUC_Debito, DescuentoFinal, ValorImpSaludable");
    // Example for a note of the own kind, of 500: the last save took 300, stored as -300, so the
    // view shows Saldo 200. The lines now take 100, stored as -100, so Propio is -200 and Saldo -
    // Propio gives 400, which is 500 less the 100 taken now. Pagos goes from 300 to 100.
    return QStringLiteral("(SELECT %1, Pagos %2 Propio AS Pagos, Saldo %3 Propio AS Saldo FROM (SELECT n.*, %4 AS Propio "
                          "FROM %5 n) m)")
        .arg(columnas, signo == QLatin1String("-") ? QStringLiteral("+") : QStringLiteral("-"), signo, propio,
             deCliente ? QStringLiteral("NotasDebitoConsulta") : QStringLiteral("NotasCréditoConsulta"));
}

// Notes with a balance of 4 or less are not listed. AgregarNotaDe refuses at the same limit, so
// the two must change together, or the list would offer rows that cannot be added.
void EditorPago::LlenarNotas(telarin::GridEditable* lista, bool deCliente, long long parte) {
    const long long pago = IdRegistro().toLongLong();
    if (deCliente) {
        // Customer notes are listed for every company; only the supplier's are narrowed to the
        // document's own below.
        lista->LlenarGrid(QStringLiteral("SELECT * FROM %1 q WHERE IdCliente = ? AND Saldo > 4 ORDER BY IdNota")
                              .arg(NotasDelDocumento(true)),
                          {pago, pago, pago, parte});
        return;
    }
    // A supplier note is offered only to a document of its own company, in
    // the voucher's list as in the receipt's.
    const long long empresa = EmpresaDocumento();
    // A negative company means the frame has no company box, and then the notes of all companies
    // are listed.
    if (empresa >= 0)
        lista->LlenarGrid(QStringLiteral("SELECT * FROM %1 q WHERE IdProveedor = ? AND Saldo > 4 AND IdEmpresa = ? "
                                         "ORDER BY IdNota")
                              .arg(NotasDelDocumento(false)),
                          {pago, pago, pago, parte, empresa});
    else
        lista->LlenarGrid(QStringLiteral("SELECT * FROM %1 q WHERE IdProveedor = ? AND Saldo > 4 ORDER BY IdNota")
                              .arg(NotasDelDocumento(false)),
                          {pago, pago, pago, parte});
}

// Refills both note lists for the current party and tells whether either has something to apply.
// With avisar it also informs the user, once for each kind found, so two messages can follow each
// other.
bool EditorPago::RevisarNotas(bool avisar) {
    if (!MsNotas) return false;
    const long long parte = Parte();
    LlenarNotas(MsNotas, recibo_, parte);
    const bool propias = MsNotas->CantidadRegistros() > 0;
    // The wizard offers its notes step only while there are notes to apply.
    if (auto* pasos = dynamic_cast<telarin::MenuSuperior*>(Wizar)) pasos->MostraOcultarBoton(3, propias ? 1 : 0);
    bool otras = false;
    if (MsNotasOtras) {
        // The second list holds the opposite kind, hence !recibo_. A wizard has no such list and
        // looks only at its own kind.
        LlenarNotas(MsNotasOtras, !recibo_, parte);
        otras = MsNotasOtras->CantidadRegistros() > 0;
        // An empty list in front gives way to the other when that one has notes.
        const bool delante = MsNotasOtras->isHidden() ? propias : otras;
        // The lists are swapped only when the one in front is empty, so a list the user chose
        // stays in view as long as it has rows.
        if (!delante && (propias || otras)) MostrarListaNotas(propias ? 0 : 1);
    }
    // A receipt's own notes are its customer's, a voucher's its supplier's;
    // the other list holds the party's notes of the other kind.
    const QString deCliente = QStringLiteral("Tiene notas crédito pendientes para descontar de este cliente");
    const QString deProveedor = QStringLiteral("Tiene notas crédito pendientes para descontar de este proveedor");
    if (avisar && propias)
        plataforma::MsgBox(recibo_ ? deCliente : deProveedor, plataforma::Información,
                           recibo_ ? QStringLiteral("Notas Debito") : QStringLiteral("Notas crédito"));
    if (avisar && otras)
        plataforma::MsgBox(recibo_ ? deProveedor : deCliente, plataforma::Información, QStringLiteral("Notas crédito"));
    return propias || otras;
}

// Shows list 0 or 1 and hides the other. With a single list, as in the wizard, there is nothing to
// swap and it returns at once.
void EditorPago::MostrarListaNotas(int lista) {
    if (!MsNotasOtras) return;
    MsNotas->setVisible(lista == 0);
    MsNotasOtras->setVisible(lista == 1);
}

// Opens the debts freshly read, limited to the document's company. The account box is emptied so
// that one chosen earlier is not added by mistake, and the notes panel is hidden because both lie
// over the same area.
void EditorPago::MostrarPendientes() {
    if (SoloLectura() || !Fondo0) return;
    TxtPUC->LlenarDatos(Valor(), 0);
    LlenarDeudas();
    Fondo1->hide();
    Fondo0->show();
    Fondo0->raise();
}

// 0 is the debts, 1 the payroll, 2 the settlements. Lists that were not built are null and passed
// over, and the others are hidden, as the three share the same rectangle.
void EditorPago::MostrarLista(int lista) {
    telarin::GridEditable* listas[] = {MSCuentaPendientes, MsNominasPendientes, MsAjustesManifiestos};
    for (int i = 0; i < 3; ++i)
        if (listas[i]) listas[i]->setVisible(i == lista);
    if (lista >= 0 && lista < 3 && listas[lista]) listas[lista]->raise();
}

// Works as a switch: a second call closes the panel. On opening, the notes are read again without
// messages, since the user asked for them.
void EditorPago::MostrarNotas() {
    if (SoloLectura() || !Fondo1) return;
    if (!Fondo1->isHidden()) {
        Fondo1->hide();
        return;
    }
    RevisarNotas(false);
    Fondo0->hide();
    Fondo1->show();
    Fondo1->raise();
}

// The single way a list writes a line. columnas names the fields after IdPago, which is added
// here, and leer must return its values in exactly that order. It returns false, with nothing
// written, when the document is read-only, closed or has no id, when the line under edit cannot be
// stored, or when the reader refuses.
bool EditorPago::InsertarLínea(const std::function<Valores(Conexión&)>& leer, const QString& columnas, QWidget* panel) {
    // No line without its document.
    if (SoloLectura() || Cerrada() || IdRegistro().toLongLong() <= 0) return false;
    // The line written from a list is this opening's own: in its journal, so
    // that a discard removes it, and after the saved figures were set apart.
    if (!Anotando()) {
        // Calls itself once more inside AnotarEscrituras, where Anotando() holds, and brings the
        // result out through the captured variable.
        bool escrita = false;
        AnotarEscrituras([&] { escrita = InsertarLínea(leer, columnas, panel); });
        return escrita;
    }
    // The line being edited is written first.
    if (!MS->GrabarRegistros()) return false;
    const QString detalles = Descripción().variación.detalles;
    // Taken after the line under edit is stored and before the insert, so it is the row the new
    // line will occupy: with three lines in rows 0 to 2, n is 3.
    const int n = MS->CantidadRegistros();
    try {
        auto c = comun::ConexiónCompartida();
        // The reader runs in the same transaction as the insert, so its locks last until the line
        // is stored. Reading the balance before this point would let another workstation pay the
        // debt in between.
        plataforma::EnTransacción(*c, [&] {
            Valores valores{IdRegistro().toLongLong()};
            for (Valor& v : leer(*c)) valores.push_back(std::move(v));
            QStringList marcas;
            for (std::size_t i = 0; i < valores.size(); ++i) marcas << QStringLiteral("?");
            // The placeholders are counted from the values, so a reader that returns one too few
            // fails in the database instead of filling the wrong column.
            c->InsertarDevolviendoId(QStringLiteral("INSERT INTO %1 (IdPago, %2) VALUES (%3)")
                                         .arg(detalles, columnas, marcas.join(QStringLiteral(", "))),
                                     valores, QStringLiteral("Número"));
        });
    } catch (const plataforma::ErrorBaseDatos& e) {
        // Refusals from the reader and errors of the database both end here. The panel is still
        // open, so the user can pick another row.
        plataforma::MsgBox(e.Mensaje(), plataforma::Información, Descripción().título);
        return false;
    }
    // Only after the commit: the grid loads the new row, the totals are worked out with it and the
    // panel closes. AgregarNotaDe takes the document's total from these figures, so the next note
    // depends on this step.
    MS->RefrescarFila(n, 0);
    Recalcular();
    if (panel) panel->hide();
    if (Asistente()) TrasLíneaAsistente();
    return true;
}

// A new line changes what is left to pay and to discount, so both of the wizard's lists are read
// again. RevisarNotas also shows or hides the notes step as a result.
void EditorPago::TrasLíneaAsistente() {
    LlenarDeudas();
    RevisarNotas(false);
}

// Adds a line for an account with no debt behind it. No amount is stored with it, only the
// concept, the account, the party and SWTipoPago 1; that 1 also keeps the voucher's line out of
// the purchase checks, which ask for 0.
bool EditorPago::OtrosPagos() {
    if (!TxtPUC) return false;
    const QString id = Campo0(TxtPUC->Text());
    // Both an empty box and "-1" count as no account chosen.
    if (id.isEmpty() || id == QLatin1String("-1")) {
        plataforma::MsgBox(QStringLiteral("Seleccione una cuenta valida"), plataforma::Información,
                           recibo_ ? QStringLiteral("Validar PUC") : QStringLiteral("Validar cuenta"));
        return false;
    }
    const long long parte = Parte();
    return InsertarLínea(
        [&](Conexión& c) -> Valores {
            // The box holds the account's Id but the line stores its code, so the row is looked up
            // here, which also refuses an account that is gone by now.
            plataforma::Registros r =
                c.Consultar(QStringLiteral("SELECT Cuenta, NombreCuenta FROM PUC_Consulta WHERE Id = ?"), {id.toLongLong()});
            if (r.Fin()) Rechazar(QStringLiteral("Seleccione una cuenta valida"));
            return {r.Campo(1).Texto(), 1, r.Campo(0).Texto(), parte};
        },
        recibo_ ? QStringLiteral("Concepto, SWTipoPago, PUC, IdTercero") : QStringLiteral("Concepto, SWTipoPago, PUC, IdProveedor"),
        Fondo0);
}

// Reacts to a changed header box. A new date is copied to the reconciliation date where that box
// exists, a new account brings its balance, and a new party reloads the debts and notes. The
// totals are worked out again in each case.
void EditorPago::CambioEncabezado(int índice, const Valor& valor) {
    if (índice == CajaFecha() && CajaFechaConciliación() >= 0) Txt[std::size_t(CajaFechaConciliación())]->LlenarDatos(Txt[std::size_t(CajaFecha())]->Text(), 0, 1);
    if (índice == CajaCuenta()) {
        // An unknown account shows a balance of 0. If the query fails, the error is swallowed and
        // the box keeps its earlier figure, so the user can go on choosing.
        try {
            plataforma::Registros r = comun::ConexiónCompartida()->Consultar(
                QStringLiteral("SELECT SaldoActual FROM TablaCuentasConsulta WHERE IdCuenta = ?"), {Campo0(valor).toLongLong()});
            Txt[std::size_t(CajaSaldo())]->LlenarDatos(r.Fin() ? Valor(0) : r.Campo(0), 0, 1);
        } catch (const plataforma::ErrorBaseDatos&) {
        }
    }
    // The party fills two boxes in a row, so a change in either counts. The wizard is left out
    // because it fills its lists on its own pages.
    if (!Asistente() && (índice == CajaParte() || índice == CajaParte() + 1)) {
        TxtPUC->LlenarDatos(Valor(), 0);
        LlenarDeudas();
        // The panel opens by itself only when there are debts or payrolls to offer. The
        // settlements do not open it.
        if (MSCuentaPendientes->CantidadRegistros() > 0 || (MsNominasPendientes && MsNominasPendientes->CantidadRegistros() > 0)) {
            Fondo0->show();
            Fondo0->raise();
        }
        RevisarNotas(true);
    }
    Recalcular();
}

// Order matters: the party, then the debts and notes, then the number. A refusal throws, so a
// document that fails a check never reaches the step that takes a new number.
void EditorPago::EscribirExtras(Conexión& c) {
    const QString tabla = Descripción().variación.encabezado;
    // The party is read from the stored row and not from its box, so the check sees what the
    // database really holds.
    plataforma::Registros r = c.Consultar(
        QStringLiteral("SELECT %1 FROM %2 WHERE IdPago = ?").arg(recibo_ ? QStringLiteral("IdCliente") : QStringLiteral("IdProveedor"), tabla),
        {IdRegistro().toLongLong()});
    if (r.Fin()) Rechazar(QStringLiteral("El documento %1 ya no existe.").arg(IdRegistro()));
    if (r.Campo(0).Entero() <= 0)
        Rechazar(recibo_ ? QStringLiteral("Seleccione el cliente del recibo.") : QStringLiteral("Seleccione el tercero del egreso."));
    ComprobarYMarcar(c);
    Numerar(c);
}

// Keeps the document's number unless it moved to another company or, under a monthly resolution,
// to another month. CódigoPago is a two-letter prefix, two digits of company and eight of number:
// receipt 12 of company 3 is RC0300000012.
void EditorPago::Numerar(Conexión& c) {
    const QString tabla = Descripción().variación.encabezado;
    const QString columnaCódigo = recibo_ ? QStringLiteral("CódigoRecibo") : QStringLiteral("CódigoEgreso");
    const QString prefijo = recibo_ ? QStringLiteral("RC") : QStringLiteral("EG");
    const long long id = IdRegistro().toLongLong();
    plataforma::Registros h = c.Consultar(
        QStringLiteral("SELECT IdEmpresa, IdResolucion, FechaPago, CódigoPago FROM %1 WHERE IdPago = ?").arg(tabla), {id});
    if (h.Fin()) return;
    const long long empresa = h.Campo(0).Entero();
    long long resolución = h.Campo(1).Entero();
    const QDate fecha = h.Campo(2).Fecha();
    const QString numeración = h.Campo(3).EsNulo() ? QString() : h.Campo(3).Texto().trimmed();
    // Without a code yet, or with "*" in its place, there is no number to move; without a valid
    // date its month cannot be told. The row is left as it is in these cases.
    if (numeración.isEmpty() || numeración == QLatin1String("*") || !fecha.isValid()) return;
    // Padded to two digits to compare with the code's third and fourth characters: company 3 gives
    // "03".
    const QString dígitosEmpresa = QStringLiteral("%1").arg(empresa, 2, 10, QLatin1Char('0'));
    // Moved to another company: numbered under the resolution that company's
    // documents of the kind use (the user's own first), never the old one's.
    const bool otraEmpresa = numeración.mid(2, 2) != dígitosEmpresa;
    if (otraEmpresa) {
        const auto res = basedatos::ResoluciónDeEmpresa(c, tabla, empresa, comun::VariablesBaseria().IdUsuario.toLongLong());
        // 0 stands for a company without a resolution; the lookup below is then skipped.
        resolución = res ? res->id : 0;
    }
    basedatos::PedidoNúmero p;
    p.tabla = tabla;
    p.columna = QStringLiteral("CódigoPago");
    p.idEmpresa = empresa;
    p.idResolución = resolución;
    p.fecha = fecha;
    int cifras = 0;
    if (resolución > 0) {
        plataforma::Registros res = c.Consultar(
            QStringLiteral("SELECT SwControlMes, CodigoInicio, CodigoFinal, CifrasDocumentos FROM FacturasResoluciones WHERE Id = ?"),
            {resolución});
        if (!res.Fin()) {
            p.mensual = res.Campo(0).Entero() == 1;
            // Numbering starts at 1 at the least, even when the resolution has 0 or a negative
            // start.
            p.inicio = std::max(1LL, res.Campo(1).Entero());
            p.final = res.Campo(2).Entero();
            cifras = int(res.Campo(3).Entero());
        }
    }
    // Under a monthly resolution the eight digits begin with year and month: 24030015 belongs to
    // March 2024. Moving the date to April compares "2403" with "2404" and asks for a new number;
    // a change of day within March keeps it.
    const QString número = numeración.right(8);
    bool igual = !otraEmpresa;
    if (p.mensual) igual = igual && número.left(4) == fecha.toString(QStringLiteral("yyMM"));
    if (igual) return;
    // Another month (or company): the next number there, under the counter's
    // lock, passing codes in use there. The document's old code leaves first, so
    // that the numbers in use of its new month are read without it.
    if (cifras <= 0) cifras = comun::VariablesBaseria().CifrasDocumentos.toInt();
    // Copied to a local so that the function below captures the value and does not depend on p,
    // which will hold that same function.
    const bool mensual = p.mensual;
    // Two codes come from one number: the full CódigoPago, with prefix and company, and the
    // shorter one the user sees. The order matters, because both are picked by index after the
    // number is taken.
    p.códigos = {{QStringLiteral("CódigoPago"),
                  [prefijo, dígitosEmpresa](long long n) {
                      return prefijo + dígitosEmpresa + QStringLiteral("%1").arg(n, 8, 10, QLatin1Char('0'));
                  }},
                 {columnaCódigo, [mensual, cifras](long long n) {
                      // A monthly number is written as it is. Otherwise it is padded to the digits
                      // set, four at the least: 15 with six digits gives 000015, and with two
                      // digits set 0015. A longer number is never cut.
                      return mensual ? QString::number(n) : QStringLiteral("%1").arg(n, std::max(4, cifras), 10, QLatin1Char('0'));
                  }}};
    c.Ejecutar(QStringLiteral("UPDATE %1 SET CódigoPago = NULL WHERE IdPago = ?").arg(tabla), {id});
    const long long n = basedatos::TomarNúmero(c, p);
    const QString nueva = p.códigos[0].deNúmero(n);
    const QString código = p.códigos[1].deNúmero(n);
    // Both codes and the resolution are written in one statement, so the row cannot keep a number
    // of one resolution under the id of another.
    c.Ejecutar(QStringLiteral("UPDATE %1 SET CódigoPago = ?, %2 = ?, IdResolucion = ? WHERE IdPago = ?").arg(tabla, columnaCódigo),
               {nueva, código, resolución, id});
    basedatos::AnotarNúmero(c, tabla, empresa, resolución, nueva, id);
    LblCódigo->setText(código);
}

}  // namespace baseria::tesoreria

namespace baseria::tesoreria {

namespace {

// The whole part, rounded down.
Decimal Entera(Decimal d) {
    // Integer division cuts towards zero, so a negative amount with a fraction needs one more
    // taken off: -1.5 gives -1 and then -2, while 2.7 gives 2.
    const std::int64_t u = d.Unidades(), f = Decimal::Factor;
    const std::int64_t q = u / f - ((u % f != 0 && u < 0) ? 1 : 0);
    return Decimal::DesdeUnidades(q * f);
}

// Null becomes an empty text, so callers can test isEmpty() to fall back to a default account.
QString TextoDe(const Valor& v) { return v.EsNulo() ? QString() : v.Texto().trimmed(); }

// Refuses a line naming a document that another opening edits: its stored
// lines may hold typing nobody saved, and what it owes is what was saved.
void NoEnEdición(const QString& tabla, long long id) {
    const QString línea =
        editores::EdiciónAjena(comun::ConexiónCompartida(), tabla, id, editores::NombreDocumentoEnEdición(tabla));
    // The text found is itself the message shown to the user; an empty one means no other opening
    // edits the document.
    if (!línea.isEmpty()) throw plataforma::ErrorBaseDatos(plataforma::CategoríaError::Otro, línea);
}

}  // namespace

// Adds the debt in the given row of the pending list. The list's figures may be old by now, so
// only the id is taken from it; the amounts are read again under the lock.
bool EditorPago::AgregarDeuda(int fila) {
    if (!Anotando()) {  // the line it writes is this opening's own
        bool agregada = false;
        AnotarEscrituras([&] { agregada = AgregarDeuda(fila); });
        return agregada;
    }
    if (MSCuentaPendientes->CantidadRegistros() <= 0) return false;
    // A customer's note in the receipt's list is applied as a credit.
    if (recibo_ && Fila(MSCuentaPendientes, fila, QStringLiteral("IdNota")).Entero() > 0)
        return AgregarNotaDe(MSCuentaPendientes, true, fila);
    const long long id = Fila(MSCuentaPendientes, fila, recibo_ ? QStringLiteral("IdFactura") : QStringLiteral("IdCompra")).Entero();
    if (id <= 0) return false;
    if (recibo_)
        return InsertarLínea(
            [&](Conexión& c) -> Valores {
                // The lock comes first, so the edit check, the test for repeats and the balance
                // that follow describe a row no other payment can lock meanwhile.
                Bloquear(c, QStringLiteral("Facturas"), QStringLiteral("IdFactura"), id);
                NoEnEdición(QStringLiteral("Facturas"), id);
                NoRepetida(c, QStringLiteral("IdFactura"), id, QStringLiteral("SWNotaDébito = 0"));
                const long long pago = IdRegistro().toLongLong();
                plataforma::Registros r = c.Consultar(
                    QStringLiteral("SELECT Debe, SaldoRetención, SaldoDescuento, CódigoFactura, Puc_Debito FROM %1 q "
                                   "WHERE IdFactura = ?")
                        .arg(CobrablesDelRecibo()),
                    {pago, id});
                if (r.Fin() || r.Campo(0).Decimal() <= Decimal())
                    Rechazar(QStringLiteral("La factura ya no tiene saldo por cobrar: otro recibo la pagó."));
                // The line settles what is owed: the money received, the customer's
                // withholding and the discount granted.
                const Decimal debe = r.Campo(0).Decimal();
                // Both deductions are held between 0 and what is left. With 1000 owed, 30 of
                // withholding and 20 of discount, Valor is 950. With 100 owed, 80 and 50, the
                // discount is cut to 20 and Valor is 0, never negative.
                const Decimal retención = std::min(std::max(r.Campo(1).Decimal(), Decimal()), debe);
                const Decimal descuento = std::min(std::max(r.Campo(2).Decimal(), Decimal()), debe - retención);
                const QString puc = TextoDe(r.Campo(4));
                // In a receipt Valor is already net of the withholding and the discount, unlike
                // the voucher below. An invoice with no account of its own falls back to 130505.
                return {debe, debe - retención - descuento, QStringLiteral("Pago factura # ") + TextoDe(r.Campo(3)), retención,
                        id, descuento, puc.isEmpty() ? QStringLiteral("130505") : puc};
            },
            QStringLiteral("Debe, Valor, Concepto, Retención, IdFactura, Descuento, PUC"), Fondo0);
    return InsertarLínea(
        [&](Conexión& c) -> Valores {
            Bloquear(c, QStringLiteral("Compras"), QStringLiteral("IdCompra"), id);
            NoEnEdición(QStringLiteral("Compras"), id);
            // The four conditions describe a purchase line: not a note of either kind, not another
            // type of payment, not a payroll. They match the ones PagablesDelEgreso counts by.
            NoRepetida(c, QStringLiteral("IdFactura"), id,
                       QStringLiteral("SWNotaDébito = 0 AND SwNotaCredito = 0 AND COALESCE(SWTipoPago, 0) = 0 AND "
                                      "COALESCE(IdPagoNómina, 0) = 0"));
            const long long pago = IdRegistro().toLongLong();
            plataforma::Registros r = c.Consultar(
                QStringLiteral("SELECT DebeBruto, DebeRetención, NúmeroFactura, Puc_Credito, IdProveedor FROM %1 q "
                               "WHERE IdCompra = ?")
                    .arg(PagablesDelEgreso()),
                {pago, pago, pago, id});
            if (r.Fin() || r.Campo(0).Decimal() <= Decimal())
                Rechazar(QStringLiteral("La compra ya no tiene saldo por pagar: otro egreso la pagó."));
            const Decimal debe = r.Campo(0).Decimal();
            // The withholding is rounded down to whole units and held to what is owed: with 1000
            // owed, 25.70 becomes 25.
            const Decimal retención = std::min(Entera(std::max(r.Campo(1).Decimal(), Decimal())), debe);
            // The line debits the account the purchase credited.
            const QString puc = basedatos::CuentaProveedorCompra(c, id);
            // In a voucher Valor keeps the gross amount and the withholding goes beside it;
            // ImportesPago subtracts it for the total, so 1000 with 25 withheld pays 975. Storing
            // the net here would deduct it twice. The discount starts at 0.
            return {debe, debe, QStringLiteral("Pago factura # ") + TextoDe(r.Campo(2)), retención, id, Decimal(), puc,
                    r.Campo(4).Entero()};
        },
        QStringLiteral("Debe, Valor, Concepto, Retención, IdFactura, Descuento, PUC, IdProveedor"), Fondo0);
}

// Adds a payroll as one line for its whole net salary. Vouchers only: a receipt returns false
// before touching the list, which it does not have.
bool EditorPago::AgregarNómina(int fila) {
    if (recibo_ || !MsNominasPendientes || MsNominasPendientes->CantidadRegistros() <= 0) return false;
    const long long id = Fila(MsNominasPendientes, fila, QStringLiteral("IdNómina")).Entero();
    if (id <= 0) return false;
    return InsertarLínea(
        [&](Conexión& c) -> Valores {
            Bloquear(c, QStringLiteral("NóminaPagos"), QStringLiteral("IdNómina"), id);
            // IdPagoNómina holds nothing but payroll ids, so no further condition is needed to
            // tell the kind of line.
            NoRepetida(c, QStringLiteral("IdPagoNómina"), id, QStringLiteral("1 = 1"));
            plataforma::Registros r = c.Consultar(
                QStringLiteral("SELECT SWPagada, SalarioNeto, NombreEmpleado, FechaPago, IdEmpleado FROM NóminaConsulta "
                               "WHERE IdNómina = ?"),
                {id});
            if (r.Fin() || r.Campo(0).Entero() == 1) Rechazar(QStringLiteral("La nómina ya fue pagada."));
            const Decimal neto = r.Campo(1).Decimal();
            const QString concepto = QStringLiteral("NÓMINA ") + TextoDe(r.Campo(2)) + u' ' +
                                     r.Campo(3).Fecha().toString(QStringLiteral("dd/MM/yyyy"));
            // The employee goes into the line as its party, taken from the payroll itself and not
            // from the header.
            return {concepto, neto, neto, id, QStringLiteral("250505"), r.Campo(4).Entero()};
        },
        QStringLiteral("Concepto, Debe, Valor, IdPagoNómina, PUC, IdProveedor"), Fondo0);
}

// Adds a driver's settlement for its whole balance, keeping the sign, so a negative one lowers the
// voucher. It needs the option read in the constructor.
bool EditorPago::AgregarManifiesto(int fila) {
    if (recibo_ || !ajusteManifiestos_ || !MsAjustesManifiestos || MsAjustesManifiestos->CantidadRegistros() <= 0) return false;
    const long long id = Fila(MsAjustesManifiestos, fila, QStringLiteral("IdGasto")).Entero();
    if (id <= 0) return false;
    return InsertarLínea(
        [&](Conexión& c) -> Valores {
            Bloquear(c, QStringLiteral("FlotaLiquidacionConductor"), QStringLiteral("IdGasto"), id);
            NoRepetida(c, QStringLiteral("IdGasto"), id, QStringLiteral("SWTipoPago = 3"));
            plataforma::Registros r = c.Consultar(
                QStringLiteral("SELECT Saldo, Manifiestos, IdProveedor, ValidarEstado FROM FlotaLiquidacionConductorPendientes "
                               "WHERE IdGasto = ?"),
                {id});
            // Only a balance of exactly 0 counts as paid; a negative one is still pending. A
            // settlement whose ValidarEstado is not positive is refused with the same message.
            if (r.Fin() || r.Campo(3).Entero() <= 0 || r.Campo(0).Decimal() == Decimal())
                Rechazar(QStringLiteral("La liquidación del conductor ya fue pagada."));
            const Decimal saldo = r.Campo(0).Decimal();
            // The account is the drivers' advances whatever the sign of the balance.
            return {saldo, saldo, QStringLiteral("Ajuste manifiesto # ") + TextoDe(r.Campo(1)), 3, id,
                    QStringLiteral("133015"), r.Campo(2).Entero()};
        },
        QStringLiteral("Debe, Valor, Concepto, SWTipoPago, IdGasto, PUC, IdProveedor"), Fondo0);
}

// recibo_ doubles as the kind of note: the document's own notes are the customer's in a receipt
// and the supplier's in a voucher.
bool EditorPago::AgregarNota(int fila) { return AgregarNotaDe(MsNotas, recibo_, fila); }

bool EditorPago::AgregarNotaOtra(int fila) { return MsNotasOtras && AgregarNotaDe(MsNotasOtras, !recibo_, fila); }

// The SQL condition that picks out the lines of one kind of note; it has to agree with the flags
// AgregarNotaDe writes. In a receipt both kinds set SWNotaDébito and SwNotaProveedor separates
// them; in a voucher each kind has a flag of its own. The columns carry no alias, so it fits
// queries with and without one.
QString EditorPago::LíneaDeNota(bool deCliente) const {
    if (recibo_) return deCliente ? QStringLiteral("SWNotaDébito = 1 AND SwNotaProveedor = 0") : QStringLiteral("SwNotaProveedor = 1");
    return deCliente ? QStringLiteral("SwNotaCredito = 1") : QStringLiteral("SWNotaDébito = 1");
}

// Applies a note from any of the lists, including the receipt's list of debts, where AgregarDeuda
// passes its own grid. deCliente decides the table to lock, the columns read and the flags
// written.
bool EditorPago::AgregarNotaDe(const telarin::GridEditable* lista, bool deCliente, int fila) {
    if (!lista || const_cast<telarin::GridEditable*>(lista)->CantidadRegistros() <= 0) return false;
    const long long id = Fila(lista, fila, QStringLiteral("IdNota")).Entero();
    if (id <= 0) return false;
    // A note of the document's own kind lowers it by its balance, at most the
    // document's total; a note of the other kind is settled whole.
    const bool propia = deCliente == recibo_;
    // Taken before the new line exists, so it is what the document is worth without this note.
    // With no totals yet it counts as 0.
    const Decimal total = Totales().empty() ? Decimal() : Totales().back();
    return InsertarLínea(
        [&](Conexión& c) -> Valores {
            Bloquear(c, deCliente ? QStringLiteral("NotasDebito") : QStringLiteral("NotasCrédito"), QStringLiteral("IdNota"), id);
            NoEnEdición(deCliente ? QStringLiteral("NotasDebito") : QStringLiteral("NotasCrédito"), id);
            NoRepetida(c, QStringLiteral("IdFactura"), id, LíneaDeNota(deCliente));
            // What is left of the note as this opening sees it: a line of it
            // this opening deleted gave back what the last save took.
            const long long pago = IdRegistro().toLongLong();
            plataforma::Registros r =
                c.Consultar(QStringLiteral("SELECT Saldo, %1 FROM %2 q WHERE IdNota = ?")
                                .arg(deCliente ? QStringLiteral("CódigoNota, PUC_credito, IdCliente")
                                               : QStringLiteral("DocumentoProveedor, PUC_Debito, IdProveedor"),
                                     NotasDelDocumento(deCliente)),
                            {pago, pago, pago, id});
            // A balance of 4 or less counts as used up, the same limit LlenarNotas lists by.
            if (r.Fin() || r.Campo(0).Decimal() <= Decimal(4)) Rechazar(QStringLiteral("La nota ya no tiene saldo."));
            Decimal s = r.Campo(0).Decimal();
            if (propia) {
                // The note lowers the document by its balance, but not below zero: 500 left
                // against a document of 300 stores -300, and 200 left stores -200. In a document
                // worth 0 there is nothing to lower, so it is refused.
                s = std::min(s, total);
                if (s <= Decimal())
                    Rechazar(QStringLiteral("El documento aún no tiene valor: agregue primero lo que paga y luego la nota."));
                s = Decimal() - s;
            }
            const QString concepto = QStringLiteral("ABONO CON NOTA DÉBITO # ") + TextoDe(r.Campo(1));
            const QString puc = TextoDe(r.Campo(2));
            // The voucher's line names the note's party; the receipt's lines name none.
            if (!recibo_) return {s, s, concepto, id, 1, puc, r.Campo(3).Entero()};
            // Each return has to match, value for value, the column list chosen at the end of the
            // call for the same case. The supplier's note in a receipt has one flag more, hence
            // the second 1 below.
            if (deCliente) return {s, s, concepto, id, 1, puc};
            return {s, s, concepto, id, 1, 1, puc};
        },
        recibo_ ? (deCliente ? QStringLiteral("Debe, Valor, Concepto, IdFactura, SWNotaDébito, PUC")
                             : QStringLiteral("Debe, Valor, Concepto, IdFactura, SWNotaDébito, SwNotaProveedor, PUC"))
                : (deCliente ? QStringLiteral("Debe, Valor, Concepto, IdFactura, SwNotaCredito, PUC, IdProveedor")
                             : QStringLiteral("Debe, Valor, Concepto, IdFactura, SWNotaDébito, PUC, IdProveedor")),
        Fondo1);
}

// Checks at saving that no note is used beyond its balance, whichever way its lines were entered
// or changed. It runs for both kinds of note in receipts and vouchers alike.
void EditorPago::ComprobarNotas(Conexión& c) {
    const long long id = IdRegistro().toLongLong();
    const QString detalles = Descripción().variación.detalles;
    for (bool deCliente : {false, true}) {
        const QString tabla = deCliente ? QStringLiteral("NotasDebito") : QStringLiteral("NotasCrédito");
        plataforma::Registros l = c.Consultar(
            QStringLiteral("SELECT DISTINCT IdFactura FROM %1 WHERE IdPago = ? AND %2").arg(detalles, LíneaDeNota(deCliente)),
            {id});
        // The ids are gathered first, so the list has been read to its end before the lock and the
        // balance queries use the same connection.
        std::vector<long long> notas;
        for (; !l.Fin(); l.MoverSiguiente()) notas.push_back(l.Campo(0).Entero());
        for (long long nota : notas) {
            Bloquear(c, tabla, QStringLiteral("IdNota"), nota);
            NoEnEdición(tabla, nota);
            plataforma::Registros r = c.Consultar(
                QStringLiteral("SELECT Saldo, %1 FROM %2 WHERE IdNota = ?")
                    .arg(deCliente ? QStringLiteral("CódigoNota") : QStringLiteral("DocumentoProveedor"),
                         deCliente ? QStringLiteral("NotasDebitoConsulta") : QStringLiteral("NotasCréditoConsulta")),
                {nota});
            // A balance below 0 means the lines took more than the note had: 600 out of 500 leaves
            // -100. Exactly 0 is a note used up and passes.
            if (!r.Fin() && r.Campo(0).Decimal() < Decimal())
                Rechazar(QStringLiteral("La nota %1 se descuenta por más de su saldo.").arg(TextoDe(r.Campo(1))));
        }
    }
}

// A receipt is only checked here; a voucher also marks its purchases and rebuilds its payroll
// links.
void EditorPago::ComprobarYMarcar(Conexión& c) {
    if (recibo_) ComprobarRecibo(c);
    else ComprobarEgreso(c);
}

// All the checks come before the updates: purchases, notes, settlements, payrolls. A refusal in
// any of them throws, so nothing is marked for a voucher that does not pass.
void EditorPago::ComprobarEgreso(plataforma::Conexión& c) {
    const long long id = IdRegistro().toLongLong();
    // No purchase paid beyond what it owed: the view counts this voucher's lines.
    plataforma::Registros compras = c.Consultar(
        QStringLiteral("SELECT DISTINCT IdFactura FROM EgresosDetalles WHERE IdPago = ? AND IdFactura > 0 AND "
                       "SWNotaDébito = 0 AND SwNotaCredito = 0 AND COALESCE(SWTipoPago, 0) = 0 AND "
                       "COALESCE(IdPagoNómina, 0) = 0"),
        {id});
    std::vector<long long> ids;
    for (; !compras.Fin(); compras.MoverSiguiente()) ids.push_back(compras.Campo(0).Entero());
    for (long long compra : ids) {
        // Locked before the balance is read, as when the line was added; the value may have been
        // changed in the grid since, so the debt is checked again.
        Bloquear(c, QStringLiteral("Compras"), QStringLiteral("IdCompra"), compra);
        NoEnEdición(QStringLiteral("Compras"), compra);
        plataforma::Registros r =
            c.Consultar(QStringLiteral("SELECT DebeBruto, NúmeroFactura FROM CuentasXPagar WHERE IdCompra = ?"), {compra});
        if (r.Fin()) Rechazar(QStringLiteral("La compra %1 ya no existe o está anulada.").arg(compra));
        // A negative balance is the amount paid in excess: lines of 1050 on a purchase of 1000
        // leave -50, and the message shows 50.
        if (r.Campo(0).Decimal() < Decimal())
            Rechazar(QStringLiteral("El egreso paga %1 de más en la factura %2: revise el valor de la línea.")
                         .arg((Decimal() - r.Campo(0).Decimal()).Texto(), r.Campo(1).Texto()));
    }
    ComprobarNotas(c);
    // A settlement is paid at most its balance, in its own sign.
    {
        plataforma::Registros g = c.Consultar(
            QStringLiteral("SELECT DISTINCT IdGasto FROM EgresosDetalles WHERE IdPago = ? AND SWTipoPago = 3"), {id});
        std::vector<long long> gastos;
        for (; !g.Fin(); g.MoverSiguiente()) gastos.push_back(g.Campo(0).Entero());
        // All the settlements are locked before the query below reads their balances together.
        for (long long gasto : gastos) Bloquear(c, QStringLiteral("FlotaLiquidacionConductor"), QStringLiteral("IdGasto"), gasto);
    }
    plataforma::Registros ajustes = c.Consultar(
        QStringLiteral("SELECT q.IdGasto, q.SaldoLiquidación, q.Saldo, q.Manifiestos FROM FlotaLiquidacionConductorPendientes q "
                       "WHERE q.IdGasto IN (SELECT IdGasto FROM EgresosDetalles WHERE IdPago = ? AND SWTipoPago = 3)"),
        {id});
    for (; !ajustes.Fin(); ajustes.MoverSiguiente()) {
        const Decimal total = ajustes.Campo(1).Decimal(), queda = ajustes.Campo(2).Decimal();
        // The remainder may not cross to the other side of zero: a settlement of 500 left at -20
        // is overpaid, and so is one of -500 left at 100. A remainder of 0 passes in both cases.
        if ((total > Decimal() && queda < Decimal()) || (total < Decimal() && queda > Decimal()))
            Rechazar(QStringLiteral("El egreso paga de más en el ajuste del manifiesto %1: revise el valor de la línea.")
                         .arg(TextoDe(ajustes.Campo(3))));
    }
    // Counts the lines of each payroll over every voucher not voided, this one included. One line
    // is this voucher's own; a second means another line pays the same payroll.
    plataforma::Registros nóminas = c.Consultar(
        QStringLiteral("SELECT e.IdPagoNómina, COUNT(*), MAX(p.SWPagada) FROM EgresosDetalles e JOIN Egresos g ON g.IdPago = "
                       "e.IdPago LEFT JOIN NóminaPagos p ON p.IdNómina = e.IdPagoNómina WHERE g.SwAnulado = 0 AND "
                       "e.IdPagoNómina IN (SELECT IdPagoNómina FROM EgresosDetalles WHERE IdPago = ? AND IdPagoNómina > 0) "
                       "GROUP BY e.IdPagoNómina"),
        {id});
    for (; !nóminas.Fin(); nóminas.MoverSiguiente())
        if (nóminas.Campo(1).Entero() > 1 || nóminas.Campo(2).Entero() == 1)
            Rechazar(QStringLiteral("La nómina %1 ya fue pagada.").arg(nóminas.Campo(0).Entero()));
    // Purchases taken into a payment, and those of the party that no voucher pays any more.
    c.Ejecutar(QStringLiteral("UPDATE Compras SET IdEstado = CASE WHEN EXISTS (SELECT 1 FROM EgresosDetalles e JOIN Egresos "
                              "g ON g.IdPago = e.IdPago WHERE e.IdFactura = Compras.IdCompra AND g.SwAnulado = 0 AND "
                              "e.SWNotaDébito = 0 AND e.SwNotaCredito = 0 AND COALESCE(e.SWTipoPago, 0) = 0 AND "
                              "COALESCE(e.IdPagoNómina, 0) = 0) THEN 1 ELSE 0 END WHERE IdCompra IN (SELECT IdFactura FROM "
                              "EgresosDetalles WHERE IdPago = ?) OR (IdEstado = 1 AND IdProveedor = (SELECT IdProveedor "
                              "FROM Egresos WHERE IdPago = ?))"),
               {id, id});
    // Each payroll line linked to its payroll by its own line number.
    c.Ejecutar(QStringLiteral("DELETE FROM EgresosDetallesReferencia WHERE IdEgreso = ?"), {id});
    // The links are deleted and written again from the stored lines at each save, so a removed
    // payroll line leaves none behind and a repeated save does not double them.
    c.Ejecutar(QStringLiteral("INSERT INTO EgresosDetallesReferencia (IdEgresoDetalle, IdEgreso, IdNómina, Valor) "
                              "SELECT Número, IdPago, IdPagoNómina, Valor FROM EgresosDetalles WHERE IdPago = ? AND "
                              "IdPagoNómina > 0"),
               {id});
}

// Refuses a receipt that collects more than an invoice or a note still had. Unlike the voucher's
// check it changes no table.
void EditorPago::ComprobarRecibo(plataforma::Conexión& c) {
    const long long id = IdRegistro().toLongLong();
    plataforma::Registros facturas = c.Consultar(
        QStringLiteral("SELECT DISTINCT IdFactura FROM Reciboscajadetalle WHERE IdPago = ? AND IdFactura > 0 AND "
                       "SWNotaDébito = 0"),
        {id});
    std::vector<long long> ids;
    for (; !facturas.Fin(); facturas.MoverSiguiente()) ids.push_back(facturas.Campo(0).Entero());
    for (long long f : ids) {
        Bloquear(c, QStringLiteral("Facturas"), QStringLiteral("IdFactura"), f);
        NoEnEdición(QStringLiteral("Facturas"), f);
        // The invoice's balance already counts this receipt's lines.
        plataforma::Registros r =
            c.Consultar(QStringLiteral("SELECT Debe, CódigoFactura FROM FacturasConsulta WHERE IdFactura = ?"), {f});
        // An invoice the view does not return has no balance to compare, so it is passed over.
        if (r.Fin()) continue;
        if (r.Campo(0).Decimal() < Decimal())
            Rechazar(QStringLiteral("El recibo cobra %1 de más en la factura %2: revise el valor de la línea.")
                         .arg((Decimal() - r.Campo(0).Decimal()).Texto(), r.Campo(1).Texto()));
    }
    ComprobarNotas(c);
}

// Works out one line's amount for the frame's grid and totals. A receipt's Valor is already net
// and is taken as it is; a voucher's is gross, so 1000 with 25 withheld and no discount gives 975.
ImportesLínea EditorPago::ImportesPago(int f, int columnaTotal) const {
    const Decimal valor = CampoLínea(f, QStringLiteral("Valor")).Decimal();
    const Decimal total = recibo_ ? valor
                                  : valor - CampoLínea(f, QStringLiteral("Retención")).Decimal() -
                                        CampoLínea(f, QStringLiteral("Descuento")).Decimal();
    ImportesLínea l;
    l.celdas = {{columnaTotal, total}};
    // The same amount goes to both totals boxes that TotalEnLetrasYTítulo arranges; AgregarNotaDe
    // reads the last one as the document's total.
    l.totales = {total, total};
    return l;
}

// Works out Valor for the current line again from what it settles: 1000 less 30 withheld and 20 of
// discount stores 950. This is the receipt's meaning of Valor, the same sum AgregarDeuda makes for
// an invoice; a voucher keeps the gross amount there.
void EditorPago::RecibidoDeLínea() {
    const int f = MS->RegistroActual().toInt();
    const Decimal recibido = CampoLínea(f, QStringLiteral("Debe")).Decimal() - CampoLínea(f, QStringLiteral("Retención")).Decimal() -
                             CampoLínea(f, QStringLiteral("Descuento")).Decimal();
    MS->Save_Fields(QStringLiteral("Valor"), Valor(recibido));
}

}  // namespace baseria::tesoreria
