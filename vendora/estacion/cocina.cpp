/*
 * Keeps the queue of order lines waiting in the kitchen, table PuntoVentaListaCocina, and shows
 * the touch dialogs around it. Rows enter it by account, by single line or as a copy of another
 * line's row, and the flags SWDespachada and SwEntregada then carry each through ready and
 * delivered. SondeoCocina polls for a ready, undelivered pair of account and kitchen and opens
 * SubMesaLista, whose button marks that pair delivered, so the dialog and the poll meet only in
 * the table. The other two dialogs save a turn number on the invoice and delete an order line that
 * the kitchen has not received.
 */
#include "vendora/estacion/cocina.h"

#include "baseria/abridores/registro_abridores.h"
#include "comun/bdatos_funciones.h"
#include "comun/conexion_compartida.h"
#include "plataforma/dialogos.h"
#include "telarin/barras/barrt.h"
#include "telarin/botones/boton2014.h"
#include "telarin/grid/grid_editable.h"
#include "vendora/dialogos/revisar_conexion.h"
#include "vendora/estacion/comun_estacion.h"
#include "vendora/estacion/teclado.h"

#include <QLabel>

namespace vendora {

using baseria::PxX;
using baseria::PxY;
using baseria::UbicarTwips;
using plataforma::Decimal;

// Can be repeated on the same account: ON CONFLICT skips the lines already queued, so a second
// send adds just the new ones and leaves the flags of the others alone. A line without a
// preparation place goes to kitchen 0. An EjecutarSQL result of 0 is taken as success.
bool EnviarCuentaCocina(const QString& idFactura, long long idUsuario) {
    const long long cuenta = IdDeTexto(idFactura);
    if (cuenta == 0) return true;  // the pending order (account 0) has nothing to send
    return comun::EjecutarSQL(QStringLiteral("INSERT INTO PuntoVentaListaCocina (Número, IdUsuario, IdCocina) "
                                             "SELECT Numero, ?, COALESCE(IdLugarPreparación, 0) FROM PuntoVenta_EnviarCocina "
                                             "WHERE IdFactura = ? ON CONFLICT (Número) DO NOTHING"),
                              {idUsuario, cuenta}) == 0;
}

// Queues one line with SwImprimir and SWDespachada already at 1, the state MarcarListoEnCocina
// gives, so it enters as ready instead of waiting to be marked. A line already in the queue keeps
// its present flags.
void EnviarLíneaCocina(long long número, long long idUsuario) {
    comun::ConexiónCompartida()->Ejecutar(
        QStringLiteral("INSERT INTO PuntoVentaListaCocina (Número, IdUsuario, IdCocina, SwImprimir, SWDespachada) "
                       "SELECT Numero, ?, COALESCE(IdLugarPreparación, 0), 1, 1 FROM PuntoVenta_EnviarCocina "
                       "WHERE Numero = ? ON CONFLICT (Número) DO NOTHING"),
        {idUsuario, número});
}

// The row is built from the one of "desde", so when that line was never queued the SELECT yields
// nothing and nothing is inserted. FechaHora is copied too, so the new row keeps the original
// time. The first placeholder is the new number, hence "hacia" comes before "desde" in the
// parameters.
void CopiarEstadoCocina(long long desde, long long hacia) {
    comun::ConexiónCompartida()->Ejecutar(
        QStringLiteral("INSERT INTO PuntoVentaListaCocina (Número, IdUsuario, IdCocina, SwImprimir, SWDespachada, "
                       "SwEntregada, FechaHora) SELECT ?, IdUsuario, IdCocina, SwImprimir, SWDespachada, SwEntregada, "
                       "FechaHora FROM PuntoVentaListaCocina WHERE Número = ? ON CONFLICT (Número) DO NOTHING"),
        {hacia, desde});
}

// Three answers: an empty optional means the queue could not be read, which is not the same as
// false. Test the optional itself before its value, as SubBorrar2::Cmd does.
std::optional<bool> LíneaEnCocina(const QString& número) {
    return comun::ExisteFila(QStringLiteral("PuntoVentaListaCocina"), QStringLiteral("Número = ?"), {IdDeTexto(número)});
}

// SwEntregada = 1 is what ends the notice, since Sondear asks only for '0'. It covers the lines of
// one kitchen; those of the same account in another kitchen keep their own flag.
bool MarcarEntregado(const QString& idFactura, long long idCocina) {
    return comun::EjecutarSQL(QStringLiteral("UPDATE PuntoVentaListaCocina SET SwEntregada = 1 WHERE Número IN "
                                             "(SELECT Número FROM PuntoVentaListaCocinaConsulta WHERE IdFactura = ? "
                                             "AND IdCocina = ?)"),
                              {IdDeTexto(idFactura), idCocina}) == 0;
}

// The SwEntregada = 0 condition keeps lines already delivered out of the update.
long long MarcarListoEnCocina(long long idFactura, long long idCocina) {
    return comun::ConexiónCompartida()->Ejecutar(
        QStringLiteral("UPDATE PuntoVentaListaCocina SET SwImprimir = 1, SWDespachada = 1 WHERE SwEntregada = 0 "
                       "AND Número IN (SELECT Número FROM PuntoVentaListaCocinaConsulta WHERE IdFactura = ? "
                       "AND IdCocina = ?)"),
        {idFactura, idCocina});
}

bool BorrarLíneaPedido(const QString& número) {
    try {
        // A database error is shown here and becomes false, so the caller needs no message of its
        // own and only has to keep its result unchanged.
        comun::ConexiónCompartida()->LlamarProcedimiento(QStringLiteral("BorrarProducto"),
                                                          {{QStringLiteral("@Numero"), plataforma::Valor(número)}});
        return true;
    } catch (const plataforma::ErrorBaseDatos& e) {
        plataforma::MsgBox(e.Mensaje());
        return false;
    }
}

// ---------------------------------------------------------------------------

void SondeoCocina::Sondear(long long idUsuario) {
    // The flag stays set until the dialog call below has returned, so a tick that arrives while a
    // notice is open leaves at once instead of stacking a second one.
    if (abierto_) return;
    abierto_ = true;
    QString idFactura;
    long long idCocina = 0;
    bool falló = false;
    QString razón;
    try {
        // One pair per tick, lowest account first and then lowest kitchen. With (7, 1), (7, 2) and
        // (9, 1) ready, this tick shows (7, 1); once that is dispatched, a later tick finds (7,
        // 2).
        plataforma::Registros r = comun::ConexiónCompartida()->Consultar(
            QStringLiteral("SELECT IdFactura, IdCocina FROM PuntoVentaConcinaEncabezado WHERE SwEntregada = '0' "
                           "AND SWDespachada = '1' AND IdMesero = ? ORDER BY IdFactura, IdCocina LIMIT 1"),
            {idUsuario});
        if (!r.Fin()) {
            // Copied out so that the record set is gone, with the end of the try block, before a
            // dialog opens. An idFactura still empty afterwards means nothing is ready.
            idFactura = r.Campo(0).TextoInvariante();
            idCocina = r.Campo(1).EsNulo() ? 0 : r.Campo(1).Entero();
        }
    } catch (const std::exception& e) {
        // Only noted here; the dialog opens after the handler has ended.
        falló = true;
        razón = QString::fromUtf8(e.what());
    }
    // The check of the connection opens once per outage, not at every tick.
    if (falló)
        RevisarConexiónFrm::AvisarCaída(razón);
    else if (!idFactura.isEmpty())
        SubMesaLista::Modificar(idFactura, idCocina);
    abierto_ = false;
}

// ---------------------------------------------------------------------------

SubEnviarCocina::SubEnviarCocina(QWidget* padre)
    : DiálogoTáctil(QStringLiteral("ENVIAR A COCINA"), 8600, 4300, QStringLiteral("Salir"), padre) {
    auto* título = new QLabel(QStringLiteral("Número de turno"), this);
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPointSize(14);
    f.setBold(true);
    título->setFont(f);
    título->setAlignment(Qt::AlignCenter);
    UbicarTwips(título, 200, 600, 4600, 400);
    lblTurno_ = new QLabel(QStringLiteral("0"), this);
    QFont g(QStringLiteral("Liberation Sans"));
    g.setPointSize(48);
    g.setBold(true);
    lblTurno_->setFont(g);
    lblTurno_->setAlignment(Qt::AlignCenter);
    UbicarTwips(lblTurno_, 200, 1000, 4600, 1200);
    auto* enviar = new QLabel(QStringLiteral("Envíar a cocina"), this);
    enviar->setFont(f);
    enviar->setAlignment(Qt::AlignCenter);
    UbicarTwips(enviar, 200, 2250, 4600, 400);
    auto* no = BotónTáctil(this, QStringLiteral("NO"), 0x008080FF, 0x00FFFFFF, 16);
    auto* si = BotónTáctil(this, QStringLiteral("SI"), 0x00C07000, 0x00FFFFFF, 16);
    UbicarTwips(no, 300, 2800, 2100, 1100);
    UbicarTwips(si, 2600, 2800, 2100, 1100);
    // Both buttons go through Cmd, so NO is held to the same turn check as SI.
    connect(no, &telarin::Boton2014::Click, this, [this] { Cmd(0); });
    connect(si, &telarin::Boton2014::Click, this, [this] { Cmd(1); });
    teclado_ = new Teclado(this);
    UbicarTwips(teclado_, 4950, 560, 3525, 3495);
    connect(teclado_, &Teclado::Escribir, this, [this](const QString& n) { Escribir(n); });
    connect(teclado_, &Teclado::Borrar, this, [this] { Borrar(); });
    connect(teclado_, &Teclado::BorrarTodo, this, [this] { BorrarTodo(); });
}

// Answers 1 only after SI with a turn entered. NO and the exit keys give 0.
unsigned char SubEnviarCocina::Abrir(const QString& idFactura) {
    SubEnviarCocina f;
    f.Preparar(idFactura);
    f.Mostrar();
    return f.Respuesta();
}

// respuesta_ starts at 0, so closing without pressing SI counts as no.
void SubEnviarCocina::Preparar(const QString& idFactura) {
    idFactura_ = idFactura;
    respuesta_ = 0;
    turno_ = 0;
    lblTurno_->setText(QStringLiteral("0"));
}

QString SubEnviarCocina::Turno() const { return lblTurno_->text(); }

void SubEnviarCocina::Escribir(const QString& número) {
    if (número.isEmpty() || !número.at(0).isDigit()) return;  // a turn is a whole number
    // turno_ is a plain integer while Añadir works on Decimal, which counts in units of 1/Factor:
    // 123 is held as 123 × Factor, and the division brings back 123. An empty result from Añadir
    // leaves the turn as it was.
    if (const auto v = Añadir(Decimal(turno_), número)) turno_ = v->Unidades() / Decimal::Factor;
    lblTurno_->setText(Formato(Decimal(turno_), 1));
}

void SubEnviarCocina::Borrar() {
    // The same conversion as in Escribir; the integer division drops any fraction. A turn that
    // comes down to 0 is refused by Cmd.
    turno_ = QuitarÚltimo(Decimal(turno_)).Unidades() / Decimal::Factor;
    lblTurno_->setText(Formato(Decimal(turno_), 1));
}

void SubEnviarCocina::BorrarTodo() { turno_ = 0; }

void SubEnviarCocina::Cmd(int índice) {
    // Checked before looking at which button was pressed. The dialog stays open, so the waiter can
    // still type a turn.
    if (turno_ <= 0) {
        plataforma::MsgBox(QStringLiteral("Debe de seleccionar un turno"), plataforma::Crítico,
                           QStringLiteral("Validar turno"));
        return;
    }
    // Runs for NO as well as SI: the turn goes to the invoice in both cases, and only respuesta_
    // tells the caller which was pressed.
    comun::EjecutarSQL(QStringLiteral("UPDATE Facturas SET CódigoRemisión = ? WHERE IdFactura = ?"),
                       {QString::number(turno_), IdDeTexto(idFactura_)});
    respuesta_ = índice == 1 ? 1 : 0;
    Cerrar();
}

void SubEnviarCocina::Tecla(int código) {
    // Leaves without touching the invoice, unlike NO, which needs a turn and saves it.
    if (código == 27 || código == 121) {
        respuesta_ = 0;
        Cerrar();
    }
}

// ---------------------------------------------------------------------------

SubMesaLista::SubMesaLista(QWidget* padre)
    : DiálogoTáctil(QStringLiteral("PEDIDO LISTO PARA ENTREGAR"), 5400, 5200, QStringLiteral("Salir"), padre) {
    ms_ = new telarin::GridEditable(this);
    ms_->setLockGrid(1);
    ms_->GuardarPropiedades(
        QStringLiteral("NombreProducto|Producto|3000|0|0|0||||0|0|0||;Cantidad|Cantidad|1200|1|2|0||||0|0|0||;"));
    ms_->setConexionTabla(QStringLiteral("PuntoVentaListaCocinaConsulta"));
    UbicarTwips(ms_, 120, 560, 5160, 3600);
    auto* despachar = BotónTáctil(this, QStringLiteral("Despachar"), 0x00C07000, 0x00FFFFFF, 12);
    despachar->setToolTip(QStringLiteral("Despachar"));
    UbicarTwips(despachar, 3480, 4280, 1800, 780);
    connect(despachar, &telarin::Boton2014::Click, this, [this] { Despachar(); });
}

void SubMesaLista::Modificar(const QString& idFactura, long long idCocina) {
    SubMesaLista f;
    f.Preparar(idFactura, idCocina);
    f.Mostrar();
}

void SubMesaLista::Preparar(const QString& idFactura, long long idCocina) {
    idFactura_ = idFactura;
    idCocina_ = idCocina;
    // Filters by the same view and the same two keys as MarcarEntregado, so the list matches what
    // Despachar marks. Change both filters together.
    ms_->LlenarGrid(QStringLiteral("SELECT Número, NombreProducto, Cantidad FROM PuntoVentaListaCocinaConsulta "
                                   "WHERE IdFactura = ? AND IdCocina = ? ORDER BY Número"),
                    {IdDeTexto(idFactura), idCocina});
}

void SubMesaLista::Despachar() {
    MarcarEntregado(idFactura_, idCocina_);
    Cerrar();
}

// Closing this way writes nothing, so the pair stays undelivered and the next poll can show it
// again.
void SubMesaLista::Operación(int) { Cerrar(); }
void SubMesaLista::Tecla(int código) {
    if (código == 27) Cerrar();
}

// ---------------------------------------------------------------------------

SubBorrar2::SubBorrar2(QWidget* padre)
    : DiálogoTáctil(QStringLiteral("BORRAR REGISTRO"), 6000, 2600, QStringLiteral("Salir"), padre) {
    auto* pregunta = new QLabel(QStringLiteral("¿Desea borrar el registro seleccionado?"), this);
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPointSize(13);
    f.setBold(true);
    pregunta->setFont(f);
    pregunta->setAlignment(Qt::AlignCenter);
    UbicarTwips(pregunta, 200, 600, 5600, 600);
    auto* borrar = BotónTáctil(this, QStringLiteral("Borrar producto"), 0x00C07000, 0x00FFFFFF, 12);
    auto* cancelar = BotónTáctil(this, QStringLiteral("Cancelar"), 0x008080FF, 0x00FFFFFF, 12);
    UbicarTwips(borrar, 400, 1400, 2500, 900);
    UbicarTwips(cancelar, 3100, 1400, 2500, 900);
    connect(borrar, &telarin::Boton2014::Click, this, [this] { Cmd(1); });
    connect(cancelar, &telarin::Boton2014::Click, this, [this] { Cmd(0); });
}

QString SubBorrar2::Borrar(const QString& idRegistro) {
    SubBorrar2 f;
    f.Preparar(idRegistro);
    return f.Mostrar();
}

void SubBorrar2::Preparar(const QString& idRegistro) {
    idRegistro_ = idRegistro;
    // resultado_ begins as the line's own id, meaning nothing happened. Cmd changes it to "0" when
    // the kitchen already has the line, or to "-1" once it is deleted; cancelling, or a failed
    // read or delete, leaves the id.
    resultado_ = idRegistro;
}

void SubBorrar2::Cmd(int índice) {
    if (índice == 1) {
        // Asked before deleting because a queued line must not disappear from the order. The empty
        // optional has to be handled first: reading it as "not queued" would delete a line the
        // kitchen may have.
        const std::optional<bool> enCocina = LíneaEnCocina(idRegistro_);
        if (!enCocina) {
            // The queue could not be read: nothing is deleted.
        } else if (*enCocina) {
            plataforma::MsgBox(QStringLiteral("El producto ya fue registrado en la cocina y no puede ser borrado"),
                               plataforma::Crítico, QStringLiteral("Validar borrar"));
            resultado_ = QStringLiteral("0");
        } else if (BorrarLíneaPedido(idRegistro_)) {
            resultado_ = QStringLiteral("-1");
        }
    }
    Cerrar();
}

void SubBorrar2::Operación(int) { Cerrar(); }
void SubBorrar2::Tecla(int código) {
    if (código == 27) Cerrar();
}

}  // namespace vendora
