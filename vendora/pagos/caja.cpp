/*
 * Lets a user set a cash day's date and starting base, see the day's figures, close it and print
 * its closing reports. Each static Modificar or Listar builds its dialog on the stack, fills it
 * with Preparar and shows it modally; Modificar then returns the result, which is the day's id
 * only after a save or close that succeeded and "0" otherwise. Preparar has to run before the
 * other steps, because it stores the id they work on. Writing is left to GrabarBaseCaja and
 * CerrarDíaCaja, whose ErrorBaseDatos is turned into a message. A close made from the summary goes
 * on to the reports dialog, while CerrarInf ends with the close itself.
 */
#include "vendora/pagos/caja.h"

#include "vendora/pagos/cuentas_sin_dia.h"
#include "vendora/pagos/pagos_comun.h"
#include "vendora/pagos/pagos_transacciones.h"

#include "baseria/formularios/filtro_teclas.h"
#include "baseria/formularios/llenar_formularios.h"
#include "baseria/formularios/modal.h"
#include "comun/conexion_compartida.h"
#include "plataforma/dialogos.h"
#include "telarin/barras/barrt.h"
#include "telarin/botones/boton2014.h"
#include "telarin/botones/checkbox.h"
#include "telarin/formato/fechas.h"
#include "telarin/grid/grid_editable.h"
#include "telarin/textbox/textbox.h"

#include <QLabel>

using plataforma::Decimal;

namespace {

// The label is a child of padre, which deletes it, so callers may drop the returned pointer. The
// height is fixed at 380 twips; only position, width and weight vary.
QLabel* RótuloCaja(QWidget* padre, const QString& texto, double x, double y, double ancho, bool fuerte = false) {
    auto* l = new QLabel(texto, padre);
    l->setStyleSheet(fuerte ? QStringLiteral("font: bold 10pt 'Liberation Sans'; color: #1F3F66;")
                            : QStringLiteral("font: 10pt 'Liberation Sans';"));
    baseria::UbicarTwips(l, x, y, ancho, 380);
    return l;
}

}  // namespace

// ---------------------------------------------------------------- BaseCaja

BaseCaja::BaseCaja(QWidget* padre) : SubFormulario(padre) {
    FijarTamañoTwips(5400, 3000);
    CrearMarco();
    CrearBarrT(QStringLiteral("ABRIR CAJA"), QStringLiteral("0|1;Salir|Grabar;|"),
               {baseria::IconoBarra::Salir, baseria::IconoBarra::Grabar});
    // Position i in these arrays is also the index in Txt that Preparar fills and Operación reads,
    // so a new row goes at the end. Rows are 520 twips apart: the fourth sits at 640 + 3 * 520 =
    // 2200, inside the 3000 of the dialog. The last two have no data field because they show names
    // looked up by Preparar.
    const char* const rótulos[4] = {"Fecha de trabajo", "Base de caja", "Nombre de la cuenta", "Usuario"};
    const char* const campos[4] = {"Fecha", "SaldoInicial", "", ""};
    for (int i = 0; i < 4; ++i) {
        RótuloCaja(this, QString::fromUtf8(rótulos[i]), 200, 640 + i * 520, 1900);
        telarin::TextBox* t = CrearTxt(QString::fromUtf8(campos[i]), 2150, 640 + i * 520, 3000, 400);
        if (i == 0) t->setFormatoTexto(26);
        if (i == 1) {
            t->setFormatoTexto(7);
            t->setAlignment(1);
        }
        // Account and user are there to be read: Operación saves boxes 0 and 1 alone, so an edit
        // here would be lost.
        if (i >= 2) t->setLocked(true);
    }
    // Enter saves the day's base, Escape leaves without saving.
    auto* teclas = new baseria::FiltroTeclas(this, [this](int tecla, Qt::KeyboardModifiers) {
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            // The box being typed in takes its value as when it is left.
            if (QWidget* w = focusWidget()) w->clearFocus();
            Operación(1);
        }
        else if (tecla == Qt::Key_Escape) Operación(0);
        else return false;
        return true;
    });
    teclas->Vigilar(this);
}

// Loads the day into the boxes and returns false, before touching them, when the id is not a
// positive whole number or has no row in CierreDiarioCaja. It also sets the result back to "0", so
// a dialog left in any way other than a save reports no change.
bool BaseCaja::Preparar(const QString& idCierre) {
    bool ok = false;
    const long long id = idCierre.trimmed().toLongLong(&ok);
    if (!ok || id <= 0) return false;
    // The id is rebuilt from the parsed number, so " 007 " is kept, and later returned, as "7".
    id_ = QString::number(id);
    resultado_ = QStringLiteral("0");
    // The left joins keep the day's row even when its account or user cannot be found, and
    // COALESCE then shows the bare id in place of the name. With inner joins such a day could not
    // be opened at all.
    const auto f = pagos::Fila(
        QStringLiteral("SELECT a.Fecha, a.SaldoInicial, COALESCE(k.NombreCuenta, CAST(a.IdCuenta AS TEXT)), "
                       "COALESCE(u.NombreUsuario, CAST(a.IdUsuario AS TEXT)) FROM CierreDiarioCaja a LEFT JOIN TablaCuentas "
                       "k ON k.IdCuenta = a.IdCuenta LEFT JOIN UsuariosConsulta u ON u.IdUsuario = a.IdUsuario WHERE "
                       "a.IdCierre = ?"),
        {id});
    if (!f) return false;
    const auto fecha = telarin::LeerFecha(f->value(0));
    // A stored date that cannot be read is shown as its raw text instead of leaving the box blank.
    Txt[0]->LlenarDatos(fecha ? plataforma::Valor(fecha->date()) : plataforma::Valor(f->value(0)), 0);
    Txt[1]->LlenarDatos(plataforma::Valor(pagos::Importe(f->value(1))), 0);
    Txt[2]->LlenarDatos(plataforma::Valor(f->value(2)), 0);
    Txt[3]->LlenarDatos(plataforma::Valor(f->value(3)), 0);
    baseria::OrganizarSubFormulario(*this);
    return true;
}

// Returns "0" without showing anything when the day cannot be loaded.
QString BaseCaja::Modificar(const QString& idCierre) {
    BaseCaja f;
    if (!f.Preparar(idCierre)) return QStringLiteral("0");
    baseria::MostrarModal(f);
    return f.Resultado();
}

// Leaving resets the result to "0"; saving sets it to the day's id only once GrabarBaseCaja has
// returned. Other indexes do nothing.
void BaseCaja::Operación(int índice) {
    if (índice == 0) {
        resultado_ = QStringLiteral("0");
        done(0);
        return;
    }
    if (índice != 1) return;
    // An empty optional means the box was not changed, which differs from a changed box with a bad
    // value. Changing only the base from 100000 to 150000 passes no date and a base of 150000.
    std::optional<QDate> fecha;
    std::optional<Decimal> base;
    if (Txt[0]->CambioValorInicial()) {
        const auto f = telarin::LeerFecha(Txt[0]->Text().Texto());
        // Text that is not a date still fills the optional, with an invalid QDate, so
        // GrabarBaseCaja receives it as a change and not as an untouched box.
        fecha = f ? f->date() : QDate();
    }
    if (Txt[1]->CambioValorInicial()) base = pagos::Importe(Txt[1]->Text());
    try {
        GrabarBaseCaja(id_, fecha, base);
    } catch (const plataforma::ErrorBaseDatos& e) {
        // The dialog stays open after a refusal, with what was typed still in its boxes, so the
        // cashier can correct it and save again.
        pagos::MostrarError(e.Mensaje(), QStringLiteral("Abrir caja"));
        return;
    }
    resultado_ = id_;
    done(1);
}

// ---------------------------------------------------------------- ResumenCaja

namespace {
// One figure of the summary. índice is its slot in Txt and also the position of its column in the
// SELECT of ResumenCaja::Preparar; the order of the rows in the table below has no effect on
// either.
struct CajaPagos {
    int índice;
    const char* rótulo;
    const char* campo;
    double x, y;
    const char* ayuda;  // what the figure is, on the label's and the box's tip
};
// Txt(i), label, field of CierreDiarioPuntoVenta, place. The left column is the
// day going on (every account, open ones too) and the drawer; the right one
// what the close stores: the day's posted invoices and notes as the ledger
// has them, what they still owe, and what came by other means for other days.
// The back office's receipts into the day's cash account and its vouchers out
// of it are listed apart and counted in the drawer.
constexpr double kIzquierda = 200, kDerecha = 5800, kFilaDerecha = 4560, kPaso = 400;
// Slots 6 and 7 are absent here because the constructor makes those two boxes apart.
// VentasEfectivo appears twice on purpose, as a sale in slot 0 and as drawer cash in slot 4, and
// the query selects it twice to match. The right column steps by kPaso: its last row is at 4560 +
// 9 * 400 = 8160 and ends at 8540, just above the close button at 8820.
const CajaPagos kCajasPagos[] = {
    {0, "Ventas en efectivo", "VentasEfectivo", kIzquierda, 1080, "Efectivo recibido por las cuentas de este día"},
    {1, "Ventas con otros medios", "OtrosMediosPago", kIzquierda, 1480,
     "Tarjetas, transferencias y demás medios recibidos por las cuentas de este día"},
    {2, "Vales del día o cuentas pendientes", "FacturasPendientes", kIzquierda, 1880,
     "Lo que dejaron debiendo las cuentas de este día, abiertas o a crédito, cobrado después o no"},
    {8, "Total ventas del día", "VentasTotales", kIzquierda, 2280, "Todas las cuentas de este día, también las abiertas"},
    {3, "Base de caja", "SaldoInicial", kIzquierda, 3240, "Efectivo con el que se abrió la caja"},
    {4, "Ingresos  en  efectivo", "VentasEfectivo", kIzquierda, 3640, "Efectivo recibido por las cuentas de este día"},
    {5, "Gastos o salidas en efectivo", "TotalSalidas", kIzquierda, 4040, "Comprobantes de egreso pagados en efectivo"},
    {10, "Cobros de cartera", "IngresosOtrosDias", kIzquierda, 4440,
     "Efectivo cobrado hoy por ventas a crédito y cuentas de otros días (no son ventas de hoy)"},
    {11, "Recibos de oficina", "IngresosOficina", kIzquierda, 4840, "Recibos de caja de la oficina a la cuenta de esta caja"},
    {12, "Egresos de oficina", "EgresosOficina", kIzquierda, 5240, "Egresos de la oficina pagados de la cuenta de esta caja"},
    {9, "Total efectivo", "TotalEfectivo", kIzquierda, 5640, "El efectivo que debe haber en la caja"},
    {13, "Total facturado", "VentasDía", kDerecha, kFilaDerecha,
     "Facturas contabilizadas hoy, pagadas o no, después de descuentos"},
    {14, "IVA", "ValorIva", kDerecha, kFilaDerecha + kPaso, "IVA de las facturas de hoy menos el de las devoluciones"},
    {15, "Impuesto al consumo", "ValorICO", kDerecha, kFilaDerecha + 2 * kPaso,
     "Impuesto al consumo de las facturas de hoy menos el de las devoluciones"},
    {16, "Propinas", "Propinas", kDerecha, kFilaDerecha + 3 * kPaso, "Propinas de las facturas de hoy"},
    {17, "Descuentos tras impuestos", "Descuentos", kDerecha, kFilaDerecha + 4 * kPaso,
     "Descuentos sobre el total de las facturas y recibos de hoy"},
    {18, "Devoluciones", "Devoluciones", kDerecha, kFilaDerecha + 5 * kPaso,
     "Notas de devolución de hoy, con sus impuestos"},
    {19, "Ventas netas", "VentasNetas", kDerecha, kFilaDerecha + 6 * kPaso, "Lo facturado menos las devoluciones"},
    {20, "Por cobrar: cuentas abiertas", "CuentasAbiertas", kDerecha, kFilaDerecha + 7 * kPaso,
     "Lo que deben las cuentas facturadas hoy que siguen abiertas (precuentas, abonos, tiempos)"},
    {21, "Ventas a crédito", "VentasCrédito", kDerecha, kFilaDerecha + 8 * kPaso,
     "Lo vendido hoy a crédito, cobrado después o no"},
    {22, "Cartera con otros medios", "OtrosMediosOtrosDias", kDerecha, kFilaDerecha + 9 * kPaso,
     "Cobrado hoy con otros medios por ventas a crédito y cuentas de otros días (no son ventas de hoy)"}};
// The 21 rows of the table plus the two hidden boxes. It must agree with the number of columns
// selected in Preparar, and each slot from 0 to 22 needs a box, since Preparar writes to all of
// them without a null check.
constexpr int kCajasResumen = 23;
}  // namespace

ResumenCaja::ResumenCaja(QWidget* padre) : SubFormulario(padre) {
    FijarTamañoTwips(11400, 9600);
    CrearMarco();
    CrearBarrT(QStringLiteral("MOVIMIENTO DE CAJA"), QStringLiteral("0|;Salir|"), {baseria::IconoBarra::Salir});
    // The slots are created empty first because the table fills them out of order, for instance 8
    // before 3.
    Txt.assign(kCajasResumen, nullptr);
    RótuloCaja(this, QStringLiteral("VENTAS DEL DÍA"), kIzquierda, 640, 3600, true);
    RótuloCaja(this, QStringLiteral("RESUMEN DEL EFECTIVO"), kIzquierda, 2800, 3600, true);
    RótuloCaja(this, QStringLiteral("FACTURADO Y CONTABILIZADO HOY"), kDerecha, kFilaDerecha - 840, 5400, true);
    // What the right column counts, said once under its heading.
    auto* nota = new QLabel(QStringLiteral("Facturas de este día, pagadas o no, con impuestos y propinas. Lo cobrado "
                                           "por cuentas de días anteriores no es venta de hoy."),
                            this);
    nota->setWordWrap(true);
    nota->setStyleSheet(QStringLiteral("font: 8pt 'Liberation Sans'; color: #333333;"));
    baseria::UbicarTwips(nota, kDerecha, kFilaDerecha - 460, 5400, 440);
    for (const CajaPagos& c : kCajasPagos) {
        QLabel* l = RótuloCaja(this, QString::fromUtf8(c.rótulo), c.x, c.y, 3000);
        l->setToolTip(QString::fromUtf8(c.ayuda));
        auto* t = new telarin::TextBox(this);
        t->setDataField(QString::fromUtf8(c.campo));
        t->setFormatoTexto(7);
        t->setAlignment(1);
        t->setToolTip(QString::fromUtf8(c.ayuda));
        pagos::ImporteDeResumen(t);
        // Left boxes run from 3300 to 5500 and right ones from 8900 to 11000, so the left ones
        // stop short of the right column at 5800 and the right ones stay within the 11400 width.
        baseria::UbicarTwips(t, c.x + 3100, c.y, c.x == kDerecha ? 2100 : 2200, 380);
        Txt[std::size_t(c.índice)] = t;
    }
    // These two carry data, not something to look at, but they must exist so that the loop in
    // Preparar finds a box in slots 6 and 7.
    for (int i : {6, 7}) {  // Fecha and IdEstado, outside the visible area
        auto* t = new telarin::TextBox(this);
        t->setDataField(i == 6 ? QStringLiteral("Fecha") : QStringLiteral("IdEstado"));
        if (i == 6) t->setFormatoTexto(26);
        baseria::UbicarTwips(t, -5000, 0, 1000, 300);
        Txt[std::size_t(i)] = t;
    }
    Ms = new telarin::GridEditable(this);
    Ms->setLockGrid(1);
    Ms->GuardarPropiedades(QStringLiteral("FormaPago|FormaPago|3700|0|0|0||||0|0|0||;Valor|Valor|1400|1|6|0||||0|0|0||;"));
    baseria::UbicarTwips(Ms, kDerecha, 640, 5400, 2800);
    auto* cmd = new telarin::Boton2014(this);
    cmd->setCaption(QStringLiteral("Cerrar día"));
    cmd->setFontBold(true);
    baseria::UbicarTwips(cmd, 8300, 8820, 2800, 600);
    connect(cmd, &telarin::Boton2014::Click, this, [this] { CerrarDía(); });
}

// Reads the day's figures, replaces some of them with the stored ones if the day is closed, fills
// the boxes and works out which question CerrarDía will ask. Returns false for an id that is not a
// positive whole number or has no row.
bool ResumenCaja::Preparar(const QString& idCierre) {
    bool ok = false;
    const long long id = idCierre.trimmed().toLongLong(&ok);
    if (!ok || id <= 0) return false;
    id_ = QString::number(id);
    resultado_ = QStringLiteral("0");
    // The column order is the contract with Txt: column n goes to box n. Inserting a column in the
    // middle shifts the later boxes, the state read from position 7 and the stored figures written
    // from position 13.
    const auto f = pagos::Fila(QStringLiteral("SELECT VentasEfectivo, OtrosMediosPago, FacturasPendientes, SaldoInicial, "
                                              "VentasEfectivo, TotalSalidas, Fecha, IdEstado, VentasTotales, TotalEfectivo, "
                                              "IngresosOtrosDias, IngresosOficina, EgresosOficina, VentasDía, ValorIva, "
                                              "ValorICO, Propinas, Descuentos, Devoluciones, VentasNetas, CuentasAbiertas, "
                                              "VentasCrédito, OtrosMediosOtrosDias "
                                              "FROM CierreDiarioPuntoVenta WHERE IdCierre = ?"),
                               {id});
    if (!f) return false;
    QStringList valores = *f;
    estado_ = f->value(7).toInt();
    // A closed day shows what its close stored of its sales, as it was then
    // (one closed without those figures, as they stand).
    if (estado_ != 0) {
        // These ten columns go over positions 13 to 22 in this same order. The stored
        // VentasTotales therefore lands in box 13, "Total facturado", and not in box 8, which
        // keeps the value of the first query.
        const auto guardado = pagos::Fila(QStringLiteral("SELECT VentasTotales, ValorIva, ValorICO, Propinas, Descuentos, "
                                                         "Devoluciones, VentasNetas, CuentasAbiertas, VentasCrédito, "
                                                         "OtrosMediosOtrosDias FROM CierreDiarioCaja WHERE IdCierre = ?"),
                                          {id});
        // Position 6 is VentasNetas, used as the sign that the close stored its figures: when it
        // is blank, all ten stay as the first query gave them. A stored zero is not blank and is
        // used.
        if (guardado && !guardado->value(6).trimmed().isEmpty())
            for (int i = 0; i < guardado->size(); ++i) valores[13 + i] = guardado->value(i);
    }
    for (int i = 0; i < kCajasResumen; ++i) {
        // The date and the state are passed as they come; the rest are amounts and go through
        // Importe first.
        if (i == 6 || i == 7) Txt[std::size_t(i)]->LlenarDatos(plataforma::Valor(valores.value(i)), 0);
        else Txt[std::size_t(i)]->LlenarDatos(plataforma::Valor(pagos::Importe(valores.value(i))), 0);
    }
    baseria::OrganizarSubFormulario(*this);
    // A closed day gets sinPendientes_ = false without a query. CerrarDía relies on this: with
    // true it would offer to close the day again instead of saying that it is already closed.
    if (estado_ == 0) CrearResumen();
    else sinPendientes_ = false;
    Ms->LlenarGrid(QStringLiteral("Select * from CierreDiarioFormaPago where IdCierre = ?"), {id});
    return true;
}

// No range check is made, so índice must be from 0 to 22, and the text is the formatted one, not
// the raw amount.
QString ResumenCaja::Valor(int índice) const { return Txt[std::size_t(índice)]->DevolverValorImpreso().Texto(); }

// Looks for one unregistered invoice of the day with IdEstado other than 2 and a net above 1; a
// single row settles it, hence LIMIT 1. Nets of 0.80 or exactly 1 do not count as pending, while
// 1.50 does. It needs id_ already set.
void ResumenCaja::CrearResumen() {
    sinPendientes_ = !pagos::Fila(QStringLiteral("SELECT IdFactura FROM FacturasConsulta WHERE IdCierre = ? AND "
                                                 "SWRegistrar = 0 AND IdEstado <> 2 AND NetoFactura > 1 LIMIT 1"),
                                  {id_.toLongLong()})
                        .has_value();
}

QString ResumenCaja::Modificar(const QString& idCierre) {
    ResumenCaja f;
    if (!f.Preparar(idCierre)) return QStringLiteral("0");
    baseria::MostrarModal(f);
    return f.Resultado();
}

// Gives one entry per row of the query, so a table with two accounts appears twice, ordered by
// invoice. An id that is not a number is looked up as 0.
QStringList ResumenCaja::MesasAbiertas(const QString& idCierre) {
    QStringList mesas;
    // The open tables as the printed close lists them, with what each account
    // still owes (a deposit taken is off it).
    plataforma::Registros r = comun::ConexiónCompartida()->Consultar(
        QStringLiteral("SELECT Mesa, Debe FROM CierreCajaMesasPendientes WHERE IdCierre = ? ORDER BY Mesa, IdMesa, IdFactura"),
        {idCierre.trimmed().toLongLong()});
    // A null debt is listed as a zero amount, so the table is still named. Both texts go in with a
    // single arg call, so a table name that contains "%2" is not taken for the second placeholder.
    for (; !r.Fin(); r.MoverSiguiente())
        mesas << QStringLiteral("%1: %2").arg(r.Campo(0).Texto().trimmed(),
                                              pagos::Pesos(r.Campo(1).EsNulo() ? Decimal() : r.Campo(1).Decimal()));
    return mesas;
}

// Any answer other than yes counts as no, including closing the message.
bool ResumenCaja::ConfirmarMesasAbiertas(const QString& idCierre) {
    const QStringList mesas = MesasAbiertas(idCierre);
    if (mesas.isEmpty()) return true;
    return plataforma::MsgBox(QStringLiteral("Quedan mesas abiertas:\n%1\n¿Desea cerrar el día de todos modos?")
                                  .arg(mesas.join(u'\n')),
                              plataforma::SíNo + plataforma::Pregunta, QStringLiteral("Cerrar caja")) == plataforma::Sí;
}

// Returns the day's id after the close, or "0" if either check is declined or the close is
// refused. The order of the checks matters: Revisar may bring accounts into this day, and the open
// tables must be read after that. If Revisar says no, the second question is never asked.
QString ResumenCaja::CerrarInf(const QString& idCierre) {
    // Even the silent close names the accounts of no open day and asks first
    // when tables are still open.
    if (!CuentasSinDía::Revisar(idCierre) || !ConfirmarMesasAbiertas(idCierre)) return QStringLiteral("0");
    try {
        CerrarDíaCaja(idCierre);
    } catch (const plataforma::ErrorBaseDatos& e) {
        pagos::MostrarError(e.Mensaje(), QStringLiteral("Cerrar caja"));
        return QStringLiteral("0");
    }
    return QString::number(idCierre.trimmed().toLongLong());
}

// Asks one question at most about the close itself, chosen by the first case that fits: open
// tables, nothing pending, other pending invoices, or a day already closed, which only gets a
// notice. A no leaves the dialog open with nothing closed.
void ResumenCaja::CerrarDía() {
    if (estado_ == 0) {
        // The accounts of no open day first: one taken to this day is then
        // one of its open tables.
        if (!CuentasSinDía::Revisar(id_)) return;
        // The value from Preparar may be out of date by now, since Revisar can have added accounts
        // to the day.
        CrearResumen();
    }
    if (estado_ == 0 && !MesasAbiertas(id_).isEmpty()) {
        // Open tables are named with what each owes; the answer stands for
        // the other pending accounts too.
        if (!ConfirmarMesasAbiertas(id_)) return;
    } else if (sinPendientes_) {
        // Only an open day gets here, because Preparar clears sinPendientes_ for a closed one.
        if (plataforma::MsgBox(QStringLiteral("¿Desea cerrar el día y grabar los cambios?"),
                               plataforma::SíNo + plataforma::Pregunta, QStringLiteral("Orbelia")) != plataforma::Sí)
            return;
    } else if (estado_ == 0) {
        // Reached when no table is open but CrearResumen found an unregistered invoice, so there
        // are no table names to show.
        if (plataforma::MsgBox(QStringLiteral("Quedaron alguna facturas pendientes por cancelar, Desea continuar?"),
                               plataforma::SíNo + plataforma::Pregunta) != plataforma::Sí)
            return;
    } else {
        plataforma::MsgBox(QStringLiteral("Ya esta registrado el día de cierre"), plataforma::Información);
        return;
    }
    try {
        // The close comes before the state, the reports and the result. If it throws, estado_
        // stays 0 and the user can try again from the same dialog.
        CerrarDíaCaja(id_);
    } catch (const plataforma::ErrorBaseDatos& e) {
        pagos::MostrarError(e.Mensaje(), QStringLiteral("Cerrar caja"));
        return;
    }
    estado_ = 1;
    // The reports are offered once the day is closed, and leaving that dialog without printing
    // does not undo the close.
    SubInformesCierre::Listar(id_);
    resultado_ = id_;
    done(1);
}

// Handles only the way out; the close has its own button, connected in the constructor.
void ResumenCaja::Operación(int índice) {
    if (índice != 0) return;
    resultado_ = QStringLiteral("0");
    done(0);
}

// ---------------------------------------------------------------- SubInformesCierre

SubInformesCierre::SubInformesCierre(QWidget* padre) : SubFormulario(padre) {
    FijarTamañoTwips(4800, 3300);
    CrearMarco();
    CrearBarrT(QStringLiteral("INFORMES DE CIERRE"), QStringLiteral("0|;Salir|"), {baseria::IconoBarra::Salir});
    RótuloCaja(this, QStringLiteral("IMPRESIÓN DE INFORMES"), 300, 620, 4000, true);
    // The order is shared with plantillas in Imprimir: box i prints template i, so the two lists
    // must change together.
    const char* const captions[3] = {"VENTAS X PRODUCTOS", "VENTAS X DEPARTAMENTO", "CIERRE DE CAJA"};
    for (int i = 0; i < 3; ++i) {
        auto* c = new telarin::CheckBox(this);
        c->setCaption(QString::fromUtf8(captions[i]));
        baseria::UbicarTwips(c, 400, 1100 + i * 480, 4000, 400);
        connect(c, &telarin::CheckBox::Click, this, [this] { ClickChk(); });
        Chk[std::size_t(i)] = c;
    }
    Cmd = new telarin::Boton2014(this);
    Cmd->setCaption(QStringLiteral("Imprimir"));
    baseria::UbicarTwips(Cmd, 2700, 2600, 1800, 520);
    connect(Cmd, &telarin::Boton2014::Click, this, [this] { Imprimir(); });
}

// Starts with nothing ticked and the print button off, so at least one report has to be chosen
// first. The id is only trimmed here, not checked.
void SubInformesCierre::Preparar(const QString& idCierre) {
    id_ = idCierre.trimmed();
    for (auto* c : Chk) c->setValue(0);
    Cmd->setEnabled(false);
    baseria::OrganizarSubFormulario(*this);
}

// The returned string is always empty, whether or not something was printed.
QString SubInformesCierre::Listar(const QString& idCierre) {
    SubInformesCierre f;
    f.Preparar(idCierre);
    baseria::MostrarModal(f);
    return {};
}

bool SubInformesCierre::ImprimirHabilitado() const { return Cmd->Enabled(); }

// Looks at all the boxes again on each click, so clearing one of two ticks keeps the button on and
// clearing the last turns it off.
void SubInformesCierre::ClickChk() {
    bool alguno = false;
    for (auto* c : Chk) alguno = alguno || c->Value() == 1;
    Cmd->setEnabled(alguno);
}

void SubInformesCierre::Imprimir() {
    // The method is public and can be called without the button, so it repeats the condition that
    // ClickChk keeps in the button's state.
    if (!Cmd->Enabled()) return;
    const char* const plantillas[3][2] = {
        {"49", "Totales x Productos"}, {"67", "Totales x Departamento"}, {"45", "Cierre de caja"}};
    // Prints the ticked reports in list order: with the first and third boxes ticked, template
    // "49" goes out and then "45", both for the same day. The dialog closes after the loop.
    for (int i = 0; i < 3; ++i)
        if (Chk[std::size_t(i)]->Value() == 1)
            pagos::Imprimir(QString::fromLatin1(plantillas[i][0]), id_, QString(), QString::fromLatin1(plantillas[i][1]));
    done(1);
}

// Every index leaves the dialog, since printing has its own button.
void SubInformesCierre::Operación(int) { done(0); }
