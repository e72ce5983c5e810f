/*
 * Finds table accounts that are still open although their cash day is not, and lets the cashier
 * move each one to the day being closed, or void it, before the close goes on. Revisar is the way
 * in: it shows the window only when the day is open and such accounts exist, and its answer is the
 * dialog's result code. One SQL condition, SinDíaAbierto, serves both the list and the update that
 * moves an account, so an account that changed after it was listed is refused. Once confirmed,
 * both actions run in a transaction on the shared connection and then read the list again, whether
 * they succeeded or not.
 */
#include "vendora/pagos/cuentas_sin_dia.h"

#include "vendora/pagos/anular_factura.h"
#include "vendora/pagos/pagos_comun.h"

#include "baseria/formularios/llenar_formularios.h"
#include "baseria/formularios/modal.h"
#include "basedatos/puntoventa/tablas_puntoventa.h"
#include "comun/conexion_compartida.h"
#include "plataforma/dialogos.h"
#include "telarin/botones/boton2014.h"

#include <QLabel>
#include <QListWidget>

using plataforma::Conexión;
using plataforma::Decimal;

namespace {

// An open table's account (neither paid nor void) whose cash day is not open:
// closed, or none at all.
QString SinDíaAbierto() {
    // The shared condition names its columns without an alias, so "f." is put before the first one
    // and after each " AND ": "A = 0 AND B = 0" becomes "f.A = 0 AND f.B = 0". This holds only
    // while every term starts with a bare column, and the query using it must alias Facturas as f.
    // An account with a null IdCierre matches no day, so NOT EXISTS takes it in as well.
    return QStringLiteral("f.") + QString(basedatos::kCuentaAbierta).replace(QStringLiteral(" AND "), QStringLiteral(" AND f.")) +
           QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM CierreDiarioCaja z WHERE z.IdCierre = f.IdCierre AND "
                          "COALESCE(z.IdEstado, 0) = 0)");
}

// A missing day is refused; a null IdEstado counts as open, as in SinDíaAbierto. On PostgreSQL the
// shared row lock keeps other transactions from changing the day until this one ends, so it must
// run inside the caller's transaction.
void ComprobarDíaAbierto(Conexión& c, long long idCierre) {
    plataforma::Registros d = c.Consultar(QStringLiteral("SELECT IdEstado FROM CierreDiarioCaja WHERE IdCierre = ?") +
                                              (c.motor() == plataforma::Motor::PostgreSQL ? QStringLiteral(" FOR SHARE")
                                                                                          : QString()),
                                          {idCierre});
    if (d.Fin() || (!d.Campo(0).EsNulo() && d.Campo(0).Entero() != 0))
        throw plataforma::ErrorBaseDatos(plataforma::CategoríaError::Otro,
                                         QStringLiteral("El día de caja %1 no está abierto.").arg(idCierre));
}

// Takes the unnumbered account to the open day, in the caller's transaction;
// refused when it is numbered or another workstation took it meanwhile.
void LlevarAlDía(Conexión& c, long long idFactura, long long idCierre) {
    // Checked before the update so that the day, once found open, stays locked while the account
    // is moved.
    ComprobarDíaAbierto(c, idCierre);
    // The conditions are tested again in the update itself, not taken from the list on screen,
    // which may be old. A null, empty or "*" CódigoFactura counts as unnumbered.
    const long long n = c.Ejecutar(
        QStringLiteral("UPDATE Facturas SET IdCierre = ? WHERE IdFactura = ? AND COALESCE(CódigoFactura, '*') IN ('*', '') "
                       "AND IdFactura IN (SELECT f.IdFactura FROM Facturas f WHERE ") +
            SinDíaAbierto() + QStringLiteral(")"),
        {idCierre, idFactura});
    // No row changed means one of those conditions no longer holds; the exception leaves the
    // caller's transaction block before anything else is done there.
    if (n == 0)
        throw plataforma::ErrorBaseDatos(plataforma::CategoríaError::Otro,
                                         QStringLiteral("La cuenta %1 ya no está sin día de caja, o ya está facturada: "
                                                        "cóbrela en la caja.")
                                             .arg(idFactura));
}

}  // namespace

CuentasSinDía::CuentasSinDía(QWidget* padre) : SubFormulario(padre) {
    FijarTamañoTwips(7200, 5400);
    CrearMarco();
    CrearBarrT(QStringLiteral("CUENTAS SIN DÍA DE CAJA"), QStringLiteral("0|;Volver|"), {baseria::IconoBarra::Salir});
    auto* nota = new QLabel(QStringLiteral("Estas cuentas de mesa siguen abiertas pero no son de ningún día de caja "
                                           "abierto: ningún cierre las cuenta. Tráigalas a este día o anúlelas."),
                            this);
    nota->setWordWrap(true);
    nota->setStyleSheet(QStringLiteral("font: 9pt 'Liberation Sans'; color: #333333;"));
    baseria::UbicarTwips(nota, 200, 560, 6800, 600);
    Lista = new QListWidget(this);
    Lista->setStyleSheet(QStringLiteral("font: 10pt 'Liberation Sans';"));
    baseria::UbicarTwips(Lista, 200, 1220, 6800, 2900);
    auto botón = [this](const QString& texto, double x, double ancho) {
        auto* b = new telarin::Boton2014(this);
        b->setCaption(texto);
        baseria::UbicarTwips(b, x, 4300, ancho, 560);
        return b;
    };
    CmdTraer = botón(QStringLiteral("Traer a este día"), 200, 2300);
    CmdAnular = botón(QStringLiteral("Anular"), 2600, 1500);
    CmdCerrar = botón(QStringLiteral("Cerrar el día"), 4700, 2300);
    CmdCerrar->setFontBold(true);
    connect(CmdTraer, &telarin::Boton2014::Click, this, [this] { TraerAlDía(); });
    connect(CmdAnular, &telarin::Boton2014::Click, this, [this] { Anular(); });
    // This closes no cash day by itself: it ends the dialog with 1, which Revisar hands to its
    // caller as permission to go on.
    connect(CmdCerrar, &telarin::Boton2014::Click, this, [this] { Operación(1); });
}

std::vector<CuentasSinDía::Cuenta> CuentasSinDía::Listar() {
    std::vector<Cuenta> r;
    // The left join keeps accounts whose table has no row any more; those, and tables with a blank
    // name, are shown by number, such as "Mesa 7".
    plataforma::Registros q = comun::ConexiónCompartida()->Consultar(
        QStringLiteral("SELECT f.IdFactura, COALESCE(NULLIF(TRIM(m.NombreGenerico), ''), 'Mesa ' || CAST(f.IdMesa AS TEXT)), "
                       "f.FechaFactura, COALESCE(f.SaldoFactura, 0), COALESCE(f.CódigoFactura, '*') FROM Facturas f "
                       "LEFT JOIN puntoVenta_Mesa m ON m.Id = f.IdMesa WHERE ") +
        SinDíaAbierto() + QStringLiteral(" ORDER BY f.IdFactura"));
    for (; !q.Fin(); q.MoverSiguiente()) {
        Cuenta k;
        k.idFactura = q.Campo(0).Entero();
        k.nombre = q.Campo(1).Texto().trimmed();
        k.fecha = q.Campo(2).EsNulo() ? QString() : q.Campo(2).Fecha().toString(QStringLiteral("dd/MM/yyyy"));
        k.debe = pagos::Pesos(pagos::Importe(q.Campo(3)));
        const QString código = q.Campo(4).Texto().trimmed();
        // Numbered accounts are listed too, marked "(facturada)", although LlevarAlDía refuses to
        // move them.
        k.numerada = !código.isEmpty() && código != QLatin1String("*");
        r.push_back(k);
    }
    return r;
}

bool CuentasSinDía::Revisar(const QString& idCierre) {
    // Only a day that is closing takes accounts in.
    plataforma::Registros día = comun::ConexiónCompartida()->Consultar(
        QStringLiteral("SELECT IdEstado FROM CierreDiarioCaja WHERE IdCierre = ?"), {idCierre.trimmed().toLongLong()});
    // With no such day, or one whose state is neither null nor 0, there is nothing to take
    // accounts into, so the caller is not held back.
    if (día.Fin() || (!día.Campo(0).EsNulo() && día.Campo(0).Entero() != 0)) return true;
    if (Listar().empty()) return true;
    CuentasSinDía f;
    f.Preparar(idCierre);
    baseria::MostrarModal(f);
    return f.result() == 1;
}

void CuentasSinDía::Preparar(const QString& idCierre) {
    id_ = idCierre.trimmed();
    baseria::OrganizarSubFormulario(*this);
    Llenar();
}

// Row i of the list shows cuentas_[i], which is how Elegida finds the account; the two must be
// refilled together and in the same order.
void CuentasSinDía::Llenar() {
    cuentas_ = Listar();
    Lista->clear();
    for (const Cuenta& k : cuentas_)
        Lista->addItem(QStringLiteral("%1 · cuenta %2 · %3 · debe %4%5")
                           .arg(k.nombre)
                           .arg(k.idFactura)
                           .arg(k.fecha.isEmpty() ? QStringLiteral("sin fecha") : k.fecha, k.debe,
                                k.numerada ? QStringLiteral(" (facturada)") : QString()));
    if (!cuentas_.empty()) Lista->setCurrentRow(0);
    CmdTraer->setEnabled(!cuentas_.empty());
    CmdAnular->setEnabled(!cuentas_.empty());
}

// The pointer leads into cuentas_ and is valid only until the next Llenar; it is null when no row
// is selected.
const CuentasSinDía::Cuenta* CuentasSinDía::Elegida() const {
    const int fila = Lista->currentRow();
    if (fila < 0 || fila >= int(cuentas_.size())) return nullptr;
    return &cuentas_[std::size_t(fila)];
}

void CuentasSinDía::TraerAlDía() {
    const Cuenta* k = Elegida();
    if (!k) return;
    Conexión& c = *comun::ConexiónCompartida();
    try {
        plataforma::EnTransacción(c, [&] { LlevarAlDía(c, k->idFactura, id_.toLongLong()); });
    } catch (const plataforma::ErrorBaseDatos& e) {
        pagos::MostrarError(e.Mensaje(), QStringLiteral("Cuentas sin día de caja"));
    }
    // Read again after a failure too, since a refusal usually means that the row shown is out of
    // date.
    Llenar();
}

void CuentasSinDía::Anular() {
    const Cuenta* k = Elegida();
    if (!k) return;
    if (plataforma::MsgBox(QStringLiteral("¿Anular la cuenta de %1 (debe %2)?").arg(k->nombre, k->debe),
                           plataforma::SíNo + plataforma::Pregunta, QStringLiteral("Anular cuenta")) != plataforma::Sí)
        return;
    const auto motivo = plataforma::InputBox(QStringLiteral("Motivo de la anulación"), QStringLiteral("Anular cuenta"));
    // Only a missing answer stops here; the text of the reason is not checked in this method.
    if (!motivo) return;
    Conexión& c = *comun::ConexiónCompartida();
    const long long id = k->idFactura;
    try {
        // Taken to this day first: a void is of the open day, with its rights
        // and reason checked as every void of the till.
        plataforma::EnTransacción(c, [&] {
            // Both steps share one transaction, so if the void is refused the move is undone as
            // well and the account stays as it was.
            LlevarAlDía(c, id, id_.toLongLong());
            pagos::AnularFacturaPagada(c, id, *motivo);
        });
    } catch (const plataforma::ErrorBaseDatos& e) {
        pagos::MostrarError(e.Mensaje(), QStringLiteral("Anular cuenta"));
    }
    Llenar();
}

// Any index but 1 leaves the close.
void CuentasSinDía::Operación(int índice) { done(índice == 1 ? 1 : 0); }
