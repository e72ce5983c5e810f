/*
 * Lists what a customer or a delivery employee still owes and pays the rows the cashier marks. The
 * window's type chooses the columns, the query and the payment function; the rest is common. The
 * free functions at the end create the window, fill it with Preparar, run it modally and then read
 * its result. The marks live in the grid as "1" or "0", and totales_ is worked out from them after
 * each change, which Pagar relies on to know whether there is anything to pay.
 */
#include "vendora/pagos/deudas.h"

#include "vendora/pagos/pagos_comun.h"
#include "vendora/pagos/pagos_transacciones.h"

#include "baseria/formularios/filtro_teclas.h"
#include "baseria/formularios/llenar_formularios.h"
#include "baseria/formularios/modal.h"
#include "plataforma/dialogos.h"
#include "telarin/barras/barrt.h"
#include "telarin/grid/celdas_grid.h"
#include "telarin/grid/grid_editable.h"
#include "telarin/textbox/textbox.h"

#include <QKeyEvent>
#include <QLabel>

using plataforma::Decimal;

namespace {

// The order of the columns in both lists is part of the code, which reads cells by position from
// 0. For customers the balance is 6, the mark 7, IdEmpresa 8 and IdFactura 9; for deliveries the
// balance is 3, the mark 4, IdFactura 6 and IdMesa 7. Adding or moving a column means changing
// ColumnaMarca, ColumnaValor and the indexes in Pagar.
const QString kColumnasClientes = QStringLiteral(
    "CódigoFactura|Código Factura|900|0|0|0||||0|0|0||;FechaFactura|Fecha Factura|1300|2|26|0||||0|1|0||;"
    "EmpresaContable|Empresa|2200|0|0|0||||0|0|0||;NetoFactura|Neto Factura|1300|1|7|0||||0|1|0||;"
    "SaldoRetención|Retención|1200|1|7|0||||0|1|0||;Pagado|Pagado|1300|1|7|0||||0|1|0||;Debe|Debe|1300|1|7|0||||0|1|0||;"
    "%|Marcar|700|2|18|1||||0|0|0||;IdEmpresa|IdEmpresa|0|1|0|0||||0|1|1||;IdFactura|IdFactura|0|1|0|0||||0|1|1||;");
// The delivery list shows the balance it pays (Debe) in its amount column.
const QString kColumnasDelivery = QStringLiteral(
    "CódigoRemisión|Pedido|800|2|0|0||||0|0|0||;FechaFactura|Fecha Factura|1100|2|26|0||||0|1|0||;"
    "NombreCliente|Nombre Cliente|3000|0|0|0||||0|0|0||;Debe|Saldo|1300|1|7|0||||0|1|0||;%|Marcar|700|2|18|1||||0|0|0||;"
    "IdEmpresa|IdEmpresa|0|1|0|0||||0|1|1||;IdFactura|IdFactura|0|1|0|0||||0|1|1||;IdMesa|Mesa|1200|1|0|0||||0|1|1||;");

}  // namespace

VentanaLiquidación::VentanaLiquidación(Tipo tipo, QWidget* padre) : SubFormulario(padre), tipo_(tipo) {
    FijarTamañoTwips(10575, 4920);
    CrearMarco();
    if (tipo_ == Tipo::Cliente)
        CrearBarrT(QStringLiteral("DEUDAS CLIENTES"), QStringLiteral("0|1;Salir |Crea pago de facturas;|"),
                   {baseria::IconoBarra::Salir, baseria::IconoBarra::Grabar});
    else
        CrearBarrT(QStringLiteral("DEUDAS DESPACHOS"), QStringLiteral("0|1|2;|Crea pago de facturas|Pagar todas;||"),
                   {baseria::IconoBarra::Salir, baseria::IconoBarra::Grabar, baseria::IconoBarra::Agregar});
    MS = new telarin::GridEditable(this);
    MS->setLockGrid(1);
    MS->setCampoPrincipal(QStringLiteral("IdFactura"));
    MS->GuardarPropiedades(tipo_ == Tipo::Cliente ? kColumnasClientes : kColumnasDelivery);
    baseria::UbicarTwips(MS, 120, 560, 10330, 3300);
    const char* const rótulos[3] = {"Total deudas", "Pagos a realizar", "Deudas pendientes"};
    // Each caption and its box take 3450 twips: for i = 1 the caption starts at 3650 and the box
    // at 3650 + 1850 = 5500. The boxes follow the order of totales_, by whose index
    // CalcularTotales fills them.
    for (int i = 0; i < 3; ++i) {
        auto* l = new QLabel(QString::fromUtf8(rótulos[i]), this);
        l->setStyleSheet(QStringLiteral("font: bold 9pt 'Liberation Sans';"));
        baseria::UbicarTwips(l, 200 + i * 3450, 3950, 1850, 380);
        telarin::TextBox* t = CrearTxt(QString(), 200 + i * 3450 + 1850, 3950, 1500, 380);
        t->setFormatoTexto(7);
        t->setAlignment(1);
        t->setLocked(true);  // what is paid is what is marked
    }
    // A row the grid reports as updated goes back to unmarked.
    connect(MS, &telarin::GridEditable::ActualizarCelda, this,
            [this](int fila) { MS->GrabarCelda(fila, ColumnaMarca(), QStringLiteral("0")); });
    connect(MS, &telarin::GridEditable::FinalizoLlenado, this, [this] { CalcularTotales(); });
    // A click on the "Marcar" cell marks or unmarks its row; a double click
    // anywhere on a row does too (on the "Marcar" cell its two clicks and the
    // double click come to one change).
    connect(MS, &telarin::GridEditable::Click, this, [this] {
        if (MS->MS()->Col() == ColumnaMarca()) Marcar(MS->RegistroActual().toInt());
    });
    connect(MS, &telarin::GridEditable::DblClick, this, [this] { Marcar(MS->RegistroActual().toInt()); });
    // Escape leaves from the grid and the boxes too, which keep it for themselves.
    auto* teclas = new baseria::FiltroTeclas(this, [this](int t, Qt::KeyboardModifiers) {
        if (t != Qt::Key_Escape) return false;
        done(0);
        return true;
    });
    teclas->Vigilar(this);
}

// Answers false, with nothing loaded, when the identifier is not a number. The results of an
// earlier run are reset first, so a window left without paying answers "0" and no tables. The
// floor is exclusive: with `piso` 1, a balance of exactly 1 is not listed.
bool VentanaLiquidación::Preparar(const QString& idTercero, const QString& idCierre, int piso) {
    bool ok = false;
    const long long tercero = idTercero.trimmed().toLongLong(&ok);
    if (!ok) return false;
    tercero_ = QString::number(tercero);
    cierre_ = idCierre.trimmed();
    idPago_ = QStringLiteral("0");
    mesas_.clear();
    baseria::OrganizarSubFormulario(*this);
    // A customer's debts are what the back office's receipts are offered: his
    // invoices that are not void with what each still owes (CuentasXCobrar),
    // whether the till or the back office made them; a delivery employee's are
    // the orders he took out.
    if (tipo_ == Tipo::Cliente)
        MS->LlenarGrid(QStringLiteral("SELECT q.*, COALESCE(e.Nombre, '') AS EmpresaContable FROM CuentasXCobrar q LEFT JOIN "
                                      "EmpresasContables e ON e.IdEmpresa = q.IdEmpresa WHERE q.IdCliente = ? AND q.Debe > ? "
                                      "ORDER BY COALESCE(e.Nombre, ''), q.IdFactura"),
                       {tercero, piso});
    else
        MS->LlenarGrid(QStringLiteral("Select * from FacturasConsulta where IdDespachado = ? and IdEstado <> 2 and "
                                      "Debe > ? Order by IdFactura"),
                       {tercero, piso});
    // Every row starts with an explicit "0", and the totals are worked out only after that.
    for (int i = 0; i < MS->CantidadRegistros(); ++i) MS->GrabarCelda(i, ColumnaMarca(), QStringLiteral("0"));
    CalcularTotales();
    return true;
}

// With balances of 50000, 30000 and 20000 and only the second marked, the totals are 100000, 30000
// and 70000. An empty grid gives zeros without being asked for its sums.
void VentanaLiquidación::CalcularTotales() {
    totales_[0] = MS->CantidadRegistros() > 0 ? MS->TotalizarColumna(ColumnaValor()) : Decimal();
    totales_[1] =
        MS->CantidadRegistros() > 0 ? MS->TotalizarColumnaFiltro(ColumnaValor(), ColumnaMarca(), QStringLiteral("1"))
                                    : Decimal();
    totales_[2] = totales_[0] - totales_[1];
    // The boxes only show the figures; Pagar reads totales_ and not their text.
    for (int i = 0; i < 3; ++i) Txt[std::size_t(i)]->setText(plataforma::Valor(totales_[std::size_t(i)]));
}

// A row outside the list is ignored, since a click can come with no row under it. Any content but
// "1" counts as unmarked, so the first toggle marks it.
void VentanaLiquidación::Marcar(int fila) {
    if (fila < 0 || fila >= MS->CantidadRegistros()) return;
    const bool marcada = MS->CeldaValor(fila, ColumnaMarca()).trimmed() == QLatin1String("1");
    MS->GrabarCelda(fila, ColumnaMarca(), marcada ? QStringLiteral("0") : QStringLiteral("1"));
    CalcularTotales();
}

// Sets every mark rather than toggling it, so pressing it twice changes nothing; the totals are
// worked out once, after the loop.
void VentanaLiquidación::MarcarTodas() {
    for (int i = 0; i < MS->CantidadRegistros(); ++i) MS->GrabarCelda(i, ColumnaMarca(), QStringLiteral("1"));
    CalcularTotales();
}

void VentanaLiquidación::Pagar() {
    mesas_.clear();
    // The test is on the marked amount, not on the number of marked rows.
    if (!(totales_[1] > Decimal())) {
        plataforma::MsgBox(QStringLiteral("No tiene ninguna factura seleccionada para pagar"), plataforma::Información,
                           QStringLiteral("Pagar factura"));
        return;
    }
    QStringList facturas, mesas;
    QString empresa;
    for (int i = 0; i < MS->CantidadRegistros(); ++i) {
        if (MS->CeldaValor(i, ColumnaMarca()).trimmed() != QLatin1String("1")) continue;
        if (tipo_ == Tipo::Cliente) {
            const QString e = MS->CeldaValor(i, 8).trimmed();
            // The first marked row sets the company and the others must match it: with companies
            // 1, 1 and 2 the third row stops the payment before anything is written. The check is
            // needed because a customer's payment makes a single receipt.
            if (empresa.isNull()) empresa = e;
            else if (e != empresa) {
                plataforma::MsgBox(QStringLiteral("No se pueden cancelar facturas y remisiones en el mismo pago"),
                                   plataforma::Información, QStringLiteral("Pagar factrura"));
                return;
            }
            facturas << MS->CeldaValor(i, 9).trimmed();
        } else {
            // Orders of different companies may be mixed here, as PagarPedidosDelivery makes one
            // receipt for each company.
            facturas << MS->CeldaValor(i, 6).trimmed();
            mesas << MS->CeldaValor(i, 7).trimmed();
        }
    }
    try {
        // Only the identifiers of the invoices are passed, not the amounts shown in the grid.
        idPago_ = tipo_ == Tipo::Cliente ? PagarFacturasCliente(tercero_, cierre_, facturas)
                                         : PagarPedidosDelivery(tercero_, cierre_, facturas);
    } catch (const plataforma::ErrorBaseDatos& e) {
        // After a failure the window stays open with its marks, so the cashier can change them or
        // try again.
        idPago_ = QStringLiteral("0");
        pagos::MostrarError(e.Mensaje(), QStringLiteral("Pagar factura"));
        return;
    }
    // Set only once the payment has gone through, so Mesas() stays empty after a refusal. Two paid
    // orders of the same table put it in the text twice, and a customer's payment leaves it empty.
    mesas_ = mesas.join(u'|');
    done(1);
}

// Option 2 exists only in the delivery bar, hence the check of the type.
void VentanaLiquidación::Operación(int índice) {
    if (índice == 0) done(0);
    else if (índice == 1) Pagar();
    else if (índice == 2 && tipo_ == Tipo::Delivery) MarcarTodas();
}

void VentanaLiquidación::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        done(0);
        return;
    }
    SubFormulario::keyPressEvent(e);
}

// The floor of 0 lists every positive balance.
QString DeudasClientesFrm::VerLista(const QString& idCliente, const QString& idCierre) {
    VentanaLiquidación f(VentanaLiquidación::Tipo::Cliente);
    if (!f.Preparar(idCliente, idCierre, 0)) return QStringLiteral("0");
    baseria::MostrarModal(f);
    return f.IdPago();
}

QString LiquidacióndeliveryPagosFrm::PagarFacturas(const QString& idDelivery, const QString& idCierre) {
    VentanaLiquidación f(VentanaLiquidación::Tipo::Delivery);
    // With a floor of 1, balances up to and including 1 are left out of the list.
    if (!f.Preparar(idDelivery, idCierre, 1)) return QStringLiteral("0");
    baseria::MostrarModal(f);
    return f.IdPago();
}

// It runs the same payment as PagarFacturas but answers the tables instead of the receipts, and
// its floor of 3 leaves out balances up to and including 3.
QString LiquidacióndeliveryPagosFrm::VerLista(const QString& idDelivery, const QString& idCierre) {
    VentanaLiquidación f(VentanaLiquidación::Tipo::Delivery);
    if (!f.Preparar(idDelivery, idCierre, 3)) return QString();
    baseria::MostrarModal(f);
    return f.Mesas();
}
