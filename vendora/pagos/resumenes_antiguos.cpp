/*
 * Builds two modal windows over one cash day of CierreDiarioCaja: one shows its amounts and can
 * close it, the other lists its sales by department and writes nothing. In both, a static
 * Modificar creates the form on the stack, Preparar loads it from the day's id, and the window is
 * shown only if that succeeded. In the first, Preparar leaves the amounts, the day's state and the
 * pending-invoice check in members, and Operación closes the day from those, so Preparar has to
 * run first. In the second, filling the grid drives the three totals under it.
 */
#include "vendora/pagos/resumenes_antiguos.h"

#include "vendora/pagos/caja.h"
#include "vendora/pagos/pagos_comun.h"

#include "baseria/formularios/llenar_formularios.h"
#include "baseria/formularios/modal.h"
#include "comun/conexion_compartida.h"
#include "plataforma/dialogos.h"
#include "telarin/barras/barrt.h"
#include "telarin/botones/boton2014.h"
#include "telarin/grid/grid_editable.h"
#include "telarin/textbox/textbox.h"

#include <QLabel>

using plataforma::Decimal;

namespace {

// One labelled box of the first window. The index picks the box in Txt and, for the stored ones,
// the amount in valores_, so it must not follow the order on screen; y is in twips.
struct Caja {
    int índice;  // 0..9 the stored boxes, 10 and 11 the two totals
    const char* rótulo;
    double y;
};
// Indexes 7 and 9 have no row here because those positions of the day's SELECT hold the date and
// the state, not amounts.
const Caja kCajas[] = {{0, "Ventas en efectivo", 1080},
                       {1, "Ventas con otros medios", 1500},
                       {2, "Vales del día o cuentas pendientes", 1920},
                       {10, "Total ventas del día", 2340},
                       {3, "Base de caja", 3240},
                       {4, "Ingresos  en  efectivo", 3660},
                       {5, "Ingreso por otros medios", 4080},
                       {6, "Gastos o salidas en efectivo", 4500},
                       {8, "Gastos o salidas en otros medios", 4920},
                       {11, "Total efectivo", 5340}};

}  // namespace

ResumenCaja_old::ResumenCaja_old(QWidget* padre) : SubFormulario(padre) {
    FijarTamañoTwips(6200, 6300);
    CrearMarco();
    CrearBarrT(QStringLiteral("MOVIMIENTO DE CAJA"), QStringLiteral("0|1;Salir|Cerrar día;|"),
               {baseria::IconoBarra::Salir, baseria::IconoBarra::Grabar});
    // All twelve slots must exist before the loop, which fills them by index and out of order: the
    // fourth row goes to Txt[10], the fifth to Txt[3].
    Txt.assign(12, nullptr);
    for (const Caja& c : kCajas) {
        auto* l = new QLabel(QString::fromUtf8(c.rótulo), this);
        baseria::UbicarTwips(l, 200, c.y, 3300, 380);
        auto* t = new telarin::TextBox(this);
        t->setFormatoTexto(7);
        t->setAlignment(1);
        pagos::ImporteDeResumen(t);
        baseria::UbicarTwips(t, 3600, c.y, 2300, 380);
        Txt[std::size_t(c.índice)] = t;
    }
    Txt[5]->setToolTip(QStringLiteral("Vales Cancelado"));
    for (const auto& [texto, y] : {std::pair{"VENTAS DEL DÍA", 640.0}, std::pair{"RESUMEN DEL EFECTIVO", 2800.0}}) {
        auto* l = new QLabel(QString::fromUtf8(texto), this);
        l->setStyleSheet(QStringLiteral("font: bold 10pt 'Liberation Sans'; color: #1F3F66;"));
        baseria::UbicarTwips(l, 200, y, 4000, 380);
    }
    // The two slots without a row still get a box, placed left of the visible area, so no entry of
    // Txt stays null.
    for (int i : {7, 9}) {
        Txt[std::size_t(i)] = new telarin::TextBox(this);
        baseria::UbicarTwips(Txt[std::size_t(i)], -5000, 0, 1000, 300);
    }
}

// Answers false, and no window opens, when the id is not a positive number or has no row. A closed
// day shows its stored amounts; an open one has them recomputed from the views.
bool ResumenCaja_old::Preparar(const QString& idCierre) {
    const long long id = idCierre.trimmed().toLongLong();
    if (id <= 0) return false;
    // Kept in normal form for the later calls: " 0042 " becomes "42".
    id_ = QString::number(id);
    // The column order is a contract: each position is the index in valores_ and Txt. Moving a
    // column would put amounts under the wrong label and store them in the wrong field on closing.
    const auto fila = pagos::Fila(QStringLiteral("SELECT VentasEfectivo, VentasOtrosMedios, ValesDía, SaldoInicial, "
                                                 "IngresosEfectivo, PagoVales, GastosDíaEfectivo, Fecha, "
                                                 "GastosDíaOtrosMedios, IdEstado FROM CierreDiarioCaja WHERE IdCierre = ?"),
                                  {id});
    if (!fila) return false;
    for (int i = 0; i < 10; ++i) valores_[std::size_t(i)] = i == 7 ? Decimal() : pagos::Importe(fila->value(i));
    estado_ = fila->value(9).toInt();
    baseria::OrganizarSubFormulario(*this);
    if (estado_ == 0) {
        // One invoice is enough to block the close: unregistered, in a state other than 2 and with
        // a net above 1. A net of exactly 1 does not block.
        sinPendientes_ = !pagos::Fila(QStringLiteral("SELECT IdFactura FROM FacturasConsulta WHERE IdCierre = ? AND "
                                                     "SWRegistrar = 0 AND IdEstado <> 2 AND NetoFactura > 1 LIMIT 1"),
                                      {id})
                              .has_value();
        // The view and column names are spliced in because SQL cannot bind identifiers; they come
        // only from the literals below, while the id and the payment form are bound. No row for a
        // form counts as zero.
        const auto leer = [&](const QString& vista, int forma, const QString& campo) {
            const auto r = pagos::Fila(QStringLiteral("SELECT %1 FROM %2 WHERE IdCierre = ? AND SWFormaPago = ?")
                                           .arg(campo, vista),
                                       {id, forma});
            return r ? pagos::Importe(r->value(0)) : Decimal();
        };
        const QString ventas = QStringLiteral("PuntoVentaVentasDía"), movimiento = QStringLiteral("MovimientoCierreCaja");
        valores_[0] = leer(ventas, 0, QStringLiteral("Ingresos"));
        valores_[1] = leer(ventas, 1, QStringLiteral("Ingresos"));
        valores_[2] = leer(ventas, 2, QStringLiteral("Ingresos"));
        valores_[4] = leer(movimiento, 0, QStringLiteral("Ingresos"));
        valores_[6] = leer(movimiento, 0, QStringLiteral("Salidas"));
        valores_[5] = leer(movimiento, 1, QStringLiteral("Ingresos"));
        valores_[8] = leer(movimiento, 1, QStringLiteral("Salidas"));
        totalVentas_ = valores_[0] + valores_[1] + valores_[2];
        // With a base of 100, income of 50 and 20, and outgoings of 30 and 10, this gives 130. The
        // sales in 0 to 2 do not enter.
        totalEfectivo_ = valores_[3] + valores_[4] + valores_[5] - valores_[6] - valores_[8];
        Txt[10]->setText(plataforma::Valor(totalVentas_));
        Txt[11]->setText(plataforma::Valor(totalEfectivo_));
    } else {
        // A day that is not open cannot be closed again; Operación reads estado_ to tell this case
        // from pending invoices.
        sinPendientes_ = false;
    }
    for (int i : {0, 1, 2, 3, 4, 5, 6, 8}) Txt[std::size_t(i)]->LlenarDatos(plataforma::Valor(valores_[std::size_t(i)]), 0);
    return true;
}

// When loading fails, the caller gets back the id exactly as it passed it; otherwise the form's
// result, read before the form is destroyed.
QString ResumenCaja_old::Modificar(const QString& idCierre) {
    ResumenCaja_old f;
    if (!f.Preparar(idCierre)) return idCierre;
    baseria::MostrarModal(f);
    return f.Resultado();
}

// The index follows the order of the bar's captions: 0 leaves, 1 closes the day, others are
// ignored.
void ResumenCaja_old::Operación(int índice) {
    if (índice == 0) {
        done(0);
        return;
    }
    if (índice != 1) return;
    if (!sinPendientes_) {
        if (estado_ == 0)
            plataforma::MsgBox(QStringLiteral(" No puede grabar el cierre diario por que tiene deudas pendientes "),
                               plataforma::Crítico);
        else
            plataforma::MsgBox(QStringLiteral("Ya esta registrado el día de cierre"), plataforma::Información);
        return;
    }
    if (plataforma::MsgBox(QStringLiteral("¿Desea cerrar el día y grabar los cambios?"),
                           plataforma::SíNo + plataforma::Pregunta, QStringLiteral("Orbelia")) != plataforma::Sí)
        return;
    // SaldoInicial is left out of the update because Preparar takes it from the row and does not
    // recompute it.
    try {
        // The totals and the state in one statement, only on a day still open.
        const long long n = comun::ConexiónCompartida()->Ejecutar(
            QStringLiteral("UPDATE CierreDiarioCaja SET VentasEfectivo = ?, VentasOtrosMedios = ?, ValesDía = ?, "
                           "IngresosEfectivo = ?, PagoVales = ?, GastosDíaEfectivo = ?, GastosDíaOtrosMedios = ?, "
                           "IdEstado = 1 WHERE IdCierre = ? AND IdEstado = 0"),
            {valores_[0], valores_[1], valores_[2], valores_[4], valores_[5], valores_[6], valores_[8],
             id_.toLongLong()});
        // No row changed means the day stopped being open after Preparar read it, for example
        // closed at another workstation. Nothing is written and the window stays.
        if (n == 0) {
            plataforma::MsgBox(QStringLiteral("Ya esta registrado el día de cierre"), plataforma::Información);
            return;
        }
    } catch (const plataforma::ErrorBaseDatos& e) {
        // estado_ is still 0 here, so the user can try again from the same window.
        pagos::MostrarError(e.Mensaje());
        return;
    }
    estado_ = 1;
    SubInformesCierre::Listar(id_);
    done(1);
}

ResumenCaja_Departamentos::ResumenCaja_Departamentos(QWidget* padre) : SubFormulario(padre) {
    FijarTamañoTwips(7800, 6100);
    CrearMarco();
    CrearBarrT(QStringLiteral("VENTAS X DEPARTAMENTO"), QStringLiteral("0|;Salir|"), {baseria::IconoBarra::Salir});
    // The cash day: its date and its cashier, from its CierreDiarioCaja row.
    const struct {
        const char* rótulo;
        const char* campo;
        double x, ancho;
    } cajas[] = {{"Fecha de cierre", "Fecha", 150, 2000}, {"Usuario", "IdUsuario", 2300, 5350}};
    // The order of this array fixes the indexes used below: Txt[0] is the date, Txt[1] the user.
    for (const auto& c : cajas) {
        auto* l = new QLabel(QString::fromUtf8(c.rótulo), this);
        baseria::UbicarTwips(l, c.x, 520, c.ancho, 300);
        telarin::TextBox* t = CrearTxt(QString::fromUtf8(c.campo), c.x, 820, c.ancho, 330);
        pagos::ImporteDeResumen(t);
    }
    Txt[0]->setFormatoTexto(26);
    Txt[0]->setAlignment(telarin::TextBox::Centro);
    Txt[1]->setApariencia(telarin::TextBox::ComboBox);
    Txt[1]->setRowSource(QStringLiteral("UsuariosConsulta"));
    Txt[1]->setListField(QStringLiteral("IdUsuario,NombreUsuario"));
    Txt[1]->setValidarLista(1);
    pagos::ImporteDeResumen(Txt[1]);  // after the list look, which sets its own colours
    Ms = new telarin::GridEditable(this);
    Ms->setLockGrid(1);
    // Column 0 is the text and columns 1 to 3 the amounts; the totals rely on that order.
    Ms->GuardarPropiedades(QStringLiteral(
        "Departamentos|Departamentos|3000|0|0|0||||0|0|0||;CostoMercancia|Costo Mercancia|1300|1|7|0||||0|0|0||;"
        "Total|Total|1300|1|7|0||||0|0|0||;GananciaTotal|Ganancia Total|1300|1|7|0||||0|0|0||;"));
    baseria::UbicarTwips(Ms, 150, 1300, 7500, 3300);
    auto* l = new QLabel(QStringLiteral("Totales"), this);
    baseria::UbicarTwips(l, 1500, 4700, 1500, 380);
    for (int i = 0; i < 3; ++i) {
        auto* t = new telarin::TextBox(this);
        t->setFormatoTexto(7);
        t->setAlignment(telarin::TextBox::Derecho);
        pagos::ImporteDeResumen(t);
        // Lines each total up with its column: the grid starts at 150 and its first column is 3000
        // wide, so the boxes fall at 3150, 4450 and 5750.
        baseria::UbicarTwips(t, 3150 + i * 1300, 4700, 1300, 380);
        TxtTotales[std::size_t(i)] = t;
    }
    Cmd = new telarin::Boton2014(this);
    Cmd->setCaption(QStringLiteral("Salir"));
    Cmd->setFontBold(true);
    baseria::UbicarTwips(Cmd, 5850, 5250, 1800, 600);
    connect(Cmd, &telarin::Boton2014::Click, this, [this] { done(0); });
    // Connected before Preparar fills the grid, so the first load is totalled too. The i + 1 skips
    // the text column.
    connect(Ms, &telarin::GridEditable::FinalizoLlenado, this, [this] {
        for (int i = 0; i < 3; ++i) {
            totales_[std::size_t(i)] = Ms->CantidadRegistros() > 0 ? Ms->TotalizarColumna(i + 1) : Decimal();
            TxtTotales[std::size_t(i)]->setText(plataforma::Valor(totales_[std::size_t(i)]));
        }
    });
}

bool ResumenCaja_Departamentos::Preparar(const QString& idCierre) {
    const long long id = idCierre.trimmed().toLongLong();
    if (id <= 0) return false;
    baseria::LlenarCampos(*this, QStringLiteral("CierreDiarioCaja"), QStringLiteral("IdCierre"), QString::number(id));
    baseria::OrganizarSubFormulario(*this);
    Ms->LlenarGrid(QStringLiteral("Select * from punto_Ventas_departamento Where IdCierre = ?"), {id});
    // An empty day gets its zeros here, without depending on the grid's signal.
    if (Ms->CantidadRegistros() == 0)
        for (int i = 0; i < 3; ++i) {
            totales_[std::size_t(i)] = Decimal();
            TxtTotales[std::size_t(i)]->setText(plataforma::Valor(Decimal()));
        }
    return true;
}

// Answers an empty string whether or not the window opened, since nothing can be changed in it.
QString ResumenCaja_Departamentos::Modificar(const QString& idCierre) {
    ResumenCaja_Departamentos f;
    if (f.Preparar(idCierre)) baseria::MostrarModal(f);
    return {};
}

// The bar has only the exit button, so the index is not looked at.
void ResumenCaja_Departamentos::Operación(int) { done(0); }
