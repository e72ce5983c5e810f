/*
 * Runs the dialog that moves a table's account, or single lines of it, to another table. Preparar
 * loads the source account, a click on a table fixes the destination through ElegirMesa, and from
 * then on lines move by double click in either direction, or PasarTodo takes everything at once.
 * The members origen_, destino_ and mesaDestino_ carry that state: mesaDestino_ above 0 means a
 * table was chosen, and destino_ at 0 means it has no account yet. Changes run inside
 * EnTransacción, lock the accounts first and post them again last. After moving a line, the grids
 * are read again from the database.
 */
#include "vendora/estacion/cambiar_mesa.h"

#include "basedatos/puntoventa/procedimientos_puntoventa.h"
#include "baseria/formularios/filtro_teclas.h"
#include "comun/bdatos_funciones.h"
#include "comun/conexion_compartida.h"
#include "comun/variables.h"
#include "plataforma/dialogos.h"
#include "plataforma/importe_tecleado.h"
#include "telarin/barras/barrt.h"
#include "telarin/botones/boton2014.h"
#include "telarin/grid/celdas_grid.h"
#include "telarin/grid/filas_editables.h"
#include "telarin/grid/grid_editable.h"
#include "vendora/documentos/contabilizar_puntoventa.h"
#include "vendora/documentos/cuenta_bloqueada.h"
#include "vendora/documentos/documentos_puntoventa.h"
#include "vendora/estacion/cocina.h"
#include "vendora/estacion/comun_estacion.h"
#include "vendora/sesion.h"

#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QLineEdit>

namespace vendora {

using baseria::UbicarTwips;
using plataforma::Decimal;
using plataforma::ErrorBaseDatos;
using plataforma::Registros;

namespace {

// The library's read-only grids: an account's lines (product and quantity) and a
// salon's tables with their open account.
const QString kColumnasLíneas =
    QStringLiteral("NombreProducto|Descripción|5000|0|0|0||||0|0|0||;Cantidad|Cant|900|1|2|0||||0|0|0||;");
// The tables' own Id is not a column here, yet CambiarSalón selects it, because ElegirMesa and
// FilaMesa read it from the grid's records by name.
const QString kColumnasMesas = QStringLiteral("Mesa|Mesa|4000|0|0|0||||0|0|0||;IdFactura|Cuenta|1500|1|0|0||||0|0|0||;");
// Número identifies the line in every move, so the query must keep returning it although
// kColumnasLíneas does not list it.
const QString kLíneas = QStringLiteral(
    "SELECT d.Número, p.NombreProducto, d.Cantidad FROM FacturasDetalles d LEFT JOIN Productos p "
    "ON p.IdProducto = d.IdProducto WHERE d.IdFactura = ? ORDER BY d.Número");

// Positions are in twips, twenty to a point: the fixed height of 380 is 19 points, room for one
// line of the 12-point bold text.
QLabel* RótuloCambiarMesa(QWidget* padre, const QString& texto, double x, double y, double ancho) {
    auto* l = new QLabel(texto, padre);
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPointSize(12);
    f.setBold(true);
    l->setFont(f);
    UbicarTwips(l, x, y, ancho, 380);
    return l;
}

void Aviso(const QString& texto, int icono = plataforma::Información, const QString& título = QString()) {
    plataforma::MsgBox(texto, icono, título);
}

// True just for an explicit Sí; whatever else MsgBox answers counts as a refusal, so callers can
// treat false as a cancelled operation.
bool Pregunta(const QString& texto, const QString& título) {
    return plataforma::MsgBox(texto, plataforma::SíNo + plataforma::Pregunta, título) == plataforma::Sí;
}

telarin::GridEditable* ListaCambiarMesa(QWidget* padre, const QString& columnas, const QString& nombre) {
    auto* g = new telarin::GridEditable(padre);
    g->setObjectName(nombre);
    g->setLockGrid(1);
    g->GuardarPropiedades(columnas);
    return g;
}

// A field of a row of a grid as text; empty for a row or field it does not have.
QString CampoEn(const telarin::GridEditable* g, int fila, const QString& campo) {
    const telarin::FilasEditables* r = g->Registros();
    if (!r || fila < 0 || fila >= r->CantidadRegistros()) return {};
    const int i = r->ÍndiceCampo(campo);
    if (i < 0) return {};
    const plataforma::Valor& v = r->ValorEn(fila, i);
    return v.EsNulo() ? QString() : v.TextoInvariante();
}

// Scans from the first row and answers the first match, or -1. ElegirMesa, MoverLínea and
// DevolverLínea turn negative rows away, so the result can be handed to them unchecked.
int BuscarFila(const telarin::GridEditable* g, const QString& campo, long long clave) {
    for (int i = 0; i < g->CantidadRegistros(); ++i)
        if (IdDeTexto(CampoEn(g, i, campo)) == clave) return i;
    return -1;
}

// The row a double click was made on.
int FilaActual(const telarin::GridEditable* g) { return g->MS()->Fila(); }

}  // namespace

// The hook lives in a static local returned by reference, so assigning to the result installs it
// for every instance of the dialog until it is replaced. UnirCuentas calls it, when set, within
// its transaction: the destination already holds everything and the source header still exists. An
// exception thrown by the hook leaves the merge before the source is closed.
std::function<void()>& SubCambiarMesa::AntesDeCerrarOrigen() {
    static std::function<void()> gancho;
    return gancho;
}

// Builds both faces of the right-hand side at once: the salon combo with its tables, and the
// destination's name with its lines. Each pair shares one rectangle, and the second of each starts
// hidden until ElegirMesa swaps them. The source account stays on the left throughout.
SubCambiarMesa::SubCambiarMesa(QWidget* padre)
    : DiálogoTáctil(QStringLiteral("CAMBIAR DE MESA"), 13275, 9525, QStringLiteral("Salir sin grabar"), padre) {
    RótuloCambiarMesa(this, QStringLiteral("Mesa actual"), 300, 560, 3000);
    txtOrigen_ = new QLineEdit(this);
    txtOrigen_->setObjectName(QStringLiteral("Txt0"));
    txtOrigen_->setReadOnly(true);
    UbicarTwips(txtOrigen_, 300, 960, 6200, 420);
    ms_ = ListaCambiarMesa(this, kColumnasLíneas, QStringLiteral("MS"));
    UbicarTwips(ms_, 300, 1500, 6200, 7100);
    lblSalones_ = RótuloCambiarMesa(this, QStringLiteral("Salones"), 6800, 560, 3000);
    salones_ = new QComboBox(this);
    salones_->setObjectName(QStringLiteral("Txt1"));
    UbicarTwips(salones_, 6800, 960, 6150, 420);
    txtDestino_ = new QLineEdit(this);
    txtDestino_->setObjectName(QStringLiteral("Txt2"));
    txtDestino_->setReadOnly(true);
    UbicarTwips(txtDestino_, 6800, 960, 6150, 420);
    txtDestino_->hide();
    msMesas_ = ListaCambiarMesa(this, kColumnasMesas, QStringLiteral("MsMesas"));
    UbicarTwips(msMesas_, 6800, 1500, 6150, 7100);
    msNueva_ = ListaCambiarMesa(this, kColumnasLíneas, QStringLiteral("MsNueva"));
    UbicarTwips(msNueva_, 6800, 1500, 6150, 7100);
    msNueva_->hide();
    auto* cmd = BotónTáctil(this, QStringLiteral("Pasar toda la mesa"), 0x00C07000, 0x00FFFFFF, 13);
    cmd->setObjectName(QStringLiteral("Cmd"));
    UbicarTwips(cmd, 9950, 8700, 3000, 650);
    try {
        // The salon's Id travels as the item's data, which SalónActual and findData rely on. If
        // the query fails the combo may stay empty, which is why Preparar checks its count before
        // taking the first salon.
        Registros r = comun::ConexiónCompartida()->Consultar(
            QStringLiteral("SELECT Id, NombreSalon FROM PuntoVentaSalones WHERE SwPreparaciónAlimentos = 0 ORDER BY Id"));
        for (; !r.Fin(); r.MoverSiguiente()) salones_->addItem(r.Campo(1).Texto(), r.Campo(0).Entero());
    } catch (const ErrorBaseDatos& e) {
        plataforma::MsgBox(e.Mensaje());
    }
    // The signal activated fires on the user's choice alone, so the setCurrentIndex inside
    // CambiarSalón does not come back here and load the tables twice.
    connect(salones_, &QComboBox::activated, this, [this](int i) { CambiarSalón(salones_->itemData(i).toLongLong()); });
    // One click on a table chooses it as the destination (a highlighted table
    // that was not chosen would leave the move without a destination).
    connect(msMesas_, &telarin::GridEditable::Click, this, [this] { ElegirMesa(FilaActual(msMesas_)); });
    connect(ms_, &telarin::GridEditable::DblClick, this, [this] { MoverLínea(FilaActual(ms_)); });
    connect(msNueva_, &telarin::GridEditable::DblClick, this, [this] { DevolverLínea(FilaActual(msNueva_)); });
    connect(cmd, &telarin::Boton2014::Click, this, [this] { PasarTodo(); });
    // Escape leaves from whichever part holds the focus (the grids take keys).
    auto* escape = new baseria::FiltroTeclas(this, [this](int tecla, Qt::KeyboardModifiers) {
        if (tecla != Qt::Key_Escape) return false;
        Tecla(27);
        return true;
    });
    escape->Vigilar(this);
}

// Preparar must run before Mostrar, since the constructor loads the salons but no account. The
// dialog lives on the stack and is gone when the text is returned.
QString SubCambiarMesa::Modificar(const QString& idFactura) {
    SubCambiarMesa f;
    f.Preparar(idFactura);
    return f.Mostrar();
}

// Clears any earlier destination and result, then reads the source's table, salon and company. The
// company is kept because CuentaDestinoCreada needs it to open an account on a free table.
void SubCambiarMesa::Preparar(const QString& idFactura) {
    origen_ = IdDeTexto(idFactura);
    destino_ = 0;
    mesaDestino_ = 0;
    resultado_.clear();
    long long salón = 0;
    try {
        // The LEFT JOIN keeps the account's row even when it has no matching table; the fields
        // that come back null are then stored as 0.
        Registros r = comun::ConexiónCompartida()->Consultar(
            QStringLiteral("SELECT m.NombreGenerico, m.IdSalon, f.IdMesa, f.IdEmpresa FROM Facturas f LEFT JOIN "
                           "puntoVenta_Mesa m ON m.Id = f.IdMesa WHERE f.IdFactura = ?"),
            {origen_});
        if (!r.Fin()) {
            txtOrigen_->setText(r.Campo(0).Texto());
            salón = r.Campo(1).EsNulo() ? 0 : r.Campo(1).Entero();
            mesaOrigen_ = r.Campo(2).EsNulo() ? 0 : r.Campo(2).Entero();
            empresa_ = r.Campo(3).EsNulo() ? 0 : r.Campo(3).Entero();
        }
    } catch (const ErrorBaseDatos& e) {
        plataforma::MsgBox(e.Mensaje());
    }
    // Without a known salon the dialog starts on the first of the combo, so that there are tables
    // to choose from.
    if (salón == 0 && salones_->count() > 0) salón = salones_->itemData(0).toLongLong();
    const int i = salones_->findData(salón);
    if (i >= 0) salones_->setCurrentIndex(i);
    ms_->LlenarGrid(kLíneas, {origen_});
    CambiarSalón(salón);
}

// An empty combo has no current data, and the conversion then gives 0.
long long SubCambiarMesa::SalónActual() const { return salones_->currentData().toLongLong(); }

// Keeps combo and grid together whether the salon comes from the user or from Preparar. An id the
// combo does not hold leaves its selection as it was, while the grid is still filled for that id.
void SubCambiarMesa::CambiarSalón(long long idSalon) {
    const int i = salones_->findData(idSalon);
    if (i >= 0) salones_->setCurrentIndex(i);
    msMesas_->LlenarGrid(
        QStringLiteral("SELECT Id, Mesa, IdFactura FROM PuntoVentaEstadoMesaActual WHERE IdSalon = ? ORDER BY Mesa"), {idSalon});
}

int SubCambiarMesa::FilaMesa(long long idMesa) const { return BuscarFila(msMesas_, QStringLiteral("Id"), idMesa); }
int SubCambiarMesa::FilaLínea(long long número) const { return BuscarFila(ms_, QStringLiteral("Número"), número); }
int SubCambiarMesa::FilaLíneaNueva(long long número) const {
    return BuscarFila(msNueva_, QStringLiteral("Número"), número);
}

// Fixes the destination and turns the right-hand side from choosing tables to showing the
// destination's lines. Nothing in this code shows the tables again, so the choice holds until the
// dialog closes.
void SubCambiarMesa::ElegirMesa(int fila) {
    if (fila < 0 || fila >= msMesas_->CantidadRegistros()) return;
    const long long cuenta = IdDeTexto(CampoEn(msMesas_, fila, QStringLiteral("IdFactura")));
    const long long mesa = IdDeTexto(CampoEn(msMesas_, fila, QStringLiteral("Id")));
    // Either match refuses the click: with account 50 on table 7 as the source, a row with account
    // 50 or with table 7 is turned away. The tests above 0 matter because 0 stands for none, and
    // two missing ids must not pass for the same table.
    if ((cuenta > 0 && cuenta == origen_) || (mesa > 0 && mesa == mesaOrigen_)) {
        Aviso(QStringLiteral("Seleccionó la misma mesa de destino"), plataforma::Crítico, QStringLiteral("Validar mesa"));
        return;
    }
    // For a free table this is 0, and it stays so until the first line moved there opens an
    // account.
    destino_ = cuenta;
    mesaDestino_ = mesa;
    salones_->hide();
    txtDestino_->setText(CampoEn(msMesas_, fila, QStringLiteral("Mesa")));
    txtDestino_->show();
    lblSalones_->setText(QStringLiteral("Nueva Mesa"));
    msMesas_->hide();
    msNueva_->LlenarGrid(kLíneas, {destino_});
    msNueva_->show();
    // The result is the table's id, not the account's, and is set on choosing the table, before
    // anything moves.
    resultado_ = QString::number(mesaDestino_);
}

void SubCambiarMesa::RecargarLíneas() {
    ms_->LlenarGrid(kLíneas, {origen_});
    msNueva_->LlenarGrid(kLíneas, {destino_});
}

// Answers the destination's account, opening one when the table has none. It does not store the
// new id in destino_: MoverLínea does that once its transaction has returned, so a failed move
// does not leave the dialog pointing at an account that was never kept.
long long SubCambiarMesa::CuentaDestinoCreada() {
    if (destino_ > 0) return destino_;
    // The account is dated by the session's close, not by the clock, when there is one: a close
    // dated the 4th still dates it the 4th after midnight. Today's date remains when the close is
    // 0, is not found or has no date.
    QDate fecha = QDate::currentDate();
    const QString cierre = Globales().idCierre.trimmed().isEmpty() ? QStringLiteral("0") : Globales().idCierre.trimmed();
    if (IdDeTexto(cierre) > 0) {
        Registros r = comun::ConexiónCompartida()->Consultar(
            QStringLiteral("SELECT Fecha FROM CierreDiarioCaja WHERE IdCierre = ?"), {IdDeTexto(cierre)});
        if (!r.Fin() && !r.Campo(0).EsNulo()) fecha = r.Campo(0).Fecha();
    }
    const QString id = NuevaFacturaPuntoVenta(QString::number(empresa_), QStringLiteral("2"),
                                              fecha.toString(QStringLiteral("dd/MM/yyyy")), QString::number(mesaDestino_),
                                              QString::number(UsuarioSesión()), QStringLiteral("0"), cierre, 0, 0);
    const long long nuevo = IdDeTexto(id);
    // Id 0 means no account was made. Throwing here stops the caller's transaction before a line
    // is assigned to account 0.
    if (nuevo == 0)
        throw ErrorBaseDatos(plataforma::CategoríaError::Otro, QStringLiteral("No se pudo abrir la cuenta de la mesa."));
    return nuevo;
}

namespace {

// A numbered account (one with a deposit) is posted again at what it holds
// after lines moved in or out of it; an open one has no entry.
void RecontabilizarCuentas(plataforma::Conexión& c, long long origen, long long destino) {
    RecontabilizarFacturaPuntoVenta(c, origen);
    // The second account is skipped when there is none or when it is the source itself, which
    // would otherwise be posted twice.
    if (destino > 0 && destino != origen) RecontabilizarFacturaPuntoVenta(c, destino);
}

}  // namespace

// Moves a line whole or in part. A whole move just changes the line's account and keeps its
// Número; a partial one leaves the rest in the old line and inserts a new line for the moved part.
// The quantity is asked before the transaction begins, so no lock is held while the user types.
void SubCambiarMesa::MoverLínea(int fila) {
    if (mesaDestino_ <= 0 || fila < 0 || fila >= ms_->CantidadRegistros()) return;
    const long long número = IdDeTexto(CampoEn(ms_, fila, QStringLiteral("Número")));
    Decimal cantidad;
    try {
        // The grid may be older than the database. Asking for the line together with its account
        // finds out whether it has left the source meanwhile, and then the lists are just
        // refreshed.
        Registros r = comun::ConexiónCompartida()->Consultar(
            QStringLiteral("SELECT Cantidad FROM FacturasDetalles WHERE Número = ? AND IdFactura = ?"), {número, origen_});
        if (r.Fin()) {
            RecargarLíneas();
            return;
        }
        cantidad = r.Campo(0).Decimal();
    } catch (const ErrorBaseDatos& e) {
        plataforma::MsgBox(e.Mensaje());
        return;
    }
    Decimal mover = cantidad;
    // A quantity of 1 or less, such as 0.5, is not asked about and moves whole.
    if (cantidad > Decimal(1)) {
        const std::optional<QString> r = plataforma::InputBox(QStringLiteral("Canitdad de productos para cambiar de mesa"),
                                                              QStringLiteral("Cambiar de mesa"),
                                                              plataforma::TextoTecleable(cantidad));
        if (!r) return;
        const auto v = plataforma::LeerImporteTecleado(*r);
        // From a line of 3, the entries 0.5 and 3 are accepted, while 0, 3.5 and text that is no
        // number are refused. This upper limit keeps the remainder below from becoming negative.
        if (!v || *v <= Decimal() || *v > cantidad) {
            Aviso(QStringLiteral("La cantidad debe ser un número mayor que cero y no mayor que %1.").arg(cantidad.Texto()),
                  plataforma::Crítico, QStringLiteral("Cambiar de mesa"));
            return;
        }
        mover = *v;
    }
    auto c = comun::ConexiónCompartida();
    try {
        if (mover == cantidad) {
            // The confirmation is asked when the table already has an account; the first line
            // moved to a free table goes without it.
            if (destino_ > 0 && !Pregunta(QStringLiteral("¿Desea cambiar de mesa este producto?"), QStringLiteral("Cambiar de mesa"))) {
                Aviso(QStringLiteral("Operación cancelada"));
                RecargarLíneas();
                return;
            }
            // The assignment happens after EnTransacción returns, so an exception leaves destino_
            // as it was and the next attempt starts from the same state.
            destino_ = plataforma::EnTransacción(*c, [&] {
                const long long d = CuentasBloqueadas(número);
                c->Ejecutar(QStringLiteral("UPDATE FacturasDetalles SET IdFactura = ? WHERE Número = ?"), {d, número});
                RecontabilizarCuentas(*c, origen_, d);
                return d;
            });
        } else {
            destino_ = plataforma::EnTransacción(*c, [&] {
                const long long d = CuentasBloqueadas(número);
                // The quantity read before the question may have changed meanwhile.
                Registros ahora =
                    c->Consultar(QStringLiteral("SELECT Cantidad FROM FacturasDetalles WHERE Número = ?"), {número});
                if (ahora.Fin() || ahora.Campo(0).Decimal() != cantidad)
                    throw ErrorBaseDatos(plataforma::CategoríaError::Otro,
                                         QStringLiteral("La cantidad del producto cambió en otra estación."));
                // Price, taxes, discount, cost and note are copied from the old line, so the part
                // keeps the terms it was sold under. The account, the quantity and the user are
                // new: the user is the session's, not the one of the original line.
                const long long nueva =
                    c->InsertarDevolviendoId(
                         QStringLiteral("INSERT INTO FacturasDetalles (IdFactura, IdUsuario, IdEmpresa, IdProducto, Cantidad, "
                                        "IdEmpaque, UnidadesxEmpaque, PrecioUnidad, IvaPorcentaje, ICO_Porcentaje, Descuento, "
                                        "PorcentajeComisión, PrecioCompra, IdTipoImpuesto, Nota) SELECT ?, ?, IdEmpresa, "
                                        "IdProducto, ?, IdEmpaque, UnidadesxEmpaque, PrecioUnidad, IvaPorcentaje, "
                                        "ICO_Porcentaje, Descuento, PorcentajeComisión, PrecioCompra, IdTipoImpuesto, Nota "
                                        "FROM FacturasDetalles WHERE Número = ?"),
                         {d, UsuarioSesión(), mover, número}, QStringLiteral("Número"))
                        .Entero();
                // The moved part is where its line is in the kitchen: queued
                // with the same state when the line was sent, else not at all
                // (it goes with its account's next send).
                CopiarEstadoCocina(número, nueva);
                // Taking 1 from a line of 3 leaves 2 here. The remainder is never 0, because
                // moving the full quantity took the other branch.
                c->Ejecutar(QStringLiteral("UPDATE FacturasDetalles SET Cantidad = ? WHERE Número = ?"),
                            {cantidad - mover, número});
                // The line's stock exits are shared in the same proportion, so
                // that each line carries the exits of its own quantity.
                Registros salidas = c->Consultar(
                    QStringLiteral("SELECT IdSalida, Cantidad FROM ProductosOtrasSalidas WHERE NúmeroVenta = ? ORDER BY IdSalida"),
                    {número});
                for (; !salidas.Fin(); salidas.MoverSiguiente()) {
                    const long long id = salidas.Campo(0).Entero();
                    const Decimal total = salidas.Campo(1).EsNulo() ? Decimal() : salidas.Campo(1).Decimal();
                    // With an exit of 6 on a line of 3, moving 1 gives 6 * 1 / 3 = 2 to the new
                    // line. An exit without a quantity counts as 0.
                    const Decimal parte = total * mover / cantidad;
                    c->Ejecutar(QStringLiteral("INSERT INTO ProductosOtrasSalidas (IdEmpresa, NúmeroDocumento, NúmeroVenta, "
                                               "IdProducto, Cantidad, PrecioUnidad, PrecioCompra, IdUsuario, IdCierre, Fecha, "
                                               "Descripción) SELECT IdEmpresa, ?, ?, IdProducto, ?, PrecioUnidad, PrecioCompra, "
                                               "IdUsuario, IdCierre, Fecha, Descripción FROM ProductosOtrasSalidas "
                                               "WHERE IdSalida = ?"),
                                {QString::number(d), nueva, parte, id});
                    // The old exit gets the total less the part, 6 - 2 = 4, and not a second
                    // proportion, so both always add up to the total even when the division was
                    // rounded.
                    c->Ejecutar(QStringLiteral("UPDATE ProductosOtrasSalidas SET Cantidad = ? WHERE IdSalida = ?"),
                                {total - parte, id});
                }
                // Posting comes last, when both accounts hold their final lines, and within the
                // same transaction as the move.
                RecontabilizarCuentas(*c, origen_, d);
                return d;
            });
        }
    } catch (const ErrorBaseDatos& e) {
        plataforma::MsgBox(e.Mensaje());
    }
    // Runs after success and after a database error alike, so the grids show what the database
    // holds rather than what was attempted.
    RecargarLíneas();
}

// Sends a line back whole, without asking for a quantity. It does not join it to the line it was
// split from: 3 split into 2 and 1 comes back as two lines, 2 and 1.
void SubCambiarMesa::DevolverLínea(int fila) {
    if (mesaDestino_ <= 0 || fila < 0 || fila >= msNueva_->CantidadRegistros()) return;
    const long long número = IdDeTexto(CampoEn(msNueva_, fila, QStringLiteral("Número")));
    if (Pregunta(QStringLiteral("¿Esta seguro?"), QStringLiteral("Cambiar de mesa"))) {
        auto c = comun::ConexiónCompartida();
        try {
            plataforma::EnTransacción(*c, [&] {
                BloquearCuentasAbiertas(*c, origen_, destino_);
                // The line is checked against destino_, the account it must still be in, before
                // its account is changed.
                BloquearCuentaDeLínea(*c, número, destino_);
                c->Ejecutar(QStringLiteral("UPDATE FacturasDetalles SET IdFactura = ? WHERE Número = ?"), {origen_, número});
                RecontabilizarCuentas(*c, origen_, destino_);
            });
        } catch (const ErrorBaseDatos& e) {
            Aviso(e.Mensaje(), plataforma::Crítico, QStringLiteral("Cambiar de mesa"));
        }
    } else {
        Aviso(QStringLiteral("Operación cancelada"));
    }
    RecargarLíneas();
}

// Both branches of MoverLínea start their transaction here. The known accounts are locked first,
// then the line is checked as the source's, and an account is opened on a free table last, so none
// is created for a line that can no longer move. Call it inside a transaction, or the locks do not
// cover the update that follows.
long long SubCambiarMesa::CuentasBloqueadas(long long número) {
    auto c = comun::ConexiónCompartida();
    if (destino_ > 0)
        BloquearCuentasAbiertas(*c, origen_, destino_);
    else
        BloquearCuentaAbierta(*c, origen_);
    BloquearCuentaDeLínea(*c, número, origen_);
    const long long d = CuentaDestinoCreada();
    // A free table's account was just made here, or opened by another
    // workstation a moment ago: it is locked the same way.
    if (d != destino_) BloquearCuentaAbierta(*c, d);
    return d;
}

// The merge: the source's lines, its receipts (a deposit keeps counting, now
// on the destination, whose totals the triggers recompute), its tip, global
// discount and persons go to the destination; then the source header goes.
// A numbered source (every account with a deposit is) stays, void and empty.
void SubCambiarMesa::UnirCuentas(plataforma::Conexión& c) {
    BloquearCuentasAbiertas(c, origen_, destino_);
    // An account numbered on a day already closed is that close's as it was:
    // it neither gives its lines and deposits away nor takes others'.
    basedatos::ComprobarCuentaDeDíaAbierto(c, origen_);
    basedatos::ComprobarCuentaDeDíaAbierto(c, destino_);
    // The receipts that move with the deposit post again under the destination.
    std::vector<long long> recibos;
    // The list must be read before the receipt rows change account, since afterwards none is left
    // under the source. DISTINCT keeps a receipt with several rows for this account from being
    // posted several times.
    for (Registros r = c.Consultar(QStringLiteral("SELECT DISTINCT IdPago FROM Reciboscajadetalle WHERE IdFactura = ?"),
                                   {origen_});
         !r.Fin(); r.MoverSiguiente())
        recibos.push_back(r.Campo(0).Entero());
    c.Ejecutar(QStringLiteral("UPDATE FacturasDetalles SET IdFactura = ? WHERE IdFactura = ?"), {destino_, origen_});
    c.Ejecutar(QStringLiteral("UPDATE Reciboscajadetalle SET IdFactura = ? WHERE IdFactura = ?"), {destino_, origen_});
    Registros o = c.Consultar(QStringLiteral("SELECT DescuentoGlobal, ValorPropina, Porcentaje, NPersonas, CódigoFactura "
                                             "FROM Facturas WHERE IdFactura = ?"),
                              {origen_});
    // Null amounts count as 0, so they can be added to the destination's.
    auto dec = [&](int i) { return o.Campo(i).EsNulo() ? Decimal() : o.Campo(i).Decimal(); };
    const Decimal descuento = dec(0), propina = dec(1), porcentaje = dec(2);
    const long long personas = o.Campo(3).EsNulo() ? 0 : o.Campo(3).Entero();
    // Null, blank and an asterisk all mean an account without a number; this decides below whether
    // the source is deleted or voided.
    const QString código = o.Campo(4).EsNulo() ? QString() : o.Campo(4).Texto().trimmed();
    // Discount, tip and persons are added, while the percentage is taken from the source only if
    // the destination has none. A tip of 2000 at 10 with 4 persons, joined by 1000 at 8 with 2,
    // gives 3000 at 10 with 6. COALESCE is needed because adding to NULL gives NULL.
    c.Ejecutar(QStringLiteral("UPDATE Facturas SET DescuentoGlobal = COALESCE(DescuentoGlobal, 0) + ?, "
                              "ValorPropina = COALESCE(ValorPropina, 0) + ?, "
                              "Porcentaje = CASE WHEN COALESCE(Porcentaje, 0) = 0 THEN ? ELSE Porcentaje END, "
                              "NPersonas = COALESCE(NPersonas, 0) + ? WHERE IdFactura = ?"),
               {descuento, propina, porcentaje, personas, destino_});
    if (AntesDeCerrarOrigen()) AntesDeCerrarOrigen()();
    // The source may go only now: its lines and receipts already point to the destination, and its
    // header values were read and added above.
    if (código.isEmpty() || código == QLatin1String("*"))
        c.Ejecutar(QStringLiteral("DELETE FROM Facturas WHERE IdFactura = ?"), {origen_});
    else
        c.Ejecutar(QStringLiteral("UPDATE Facturas SET IdEstado = 2, DescuentoGlobal = 0, ValorPropina = 0, Porcentaje = 0, "
                                  "NPersonas = 0 WHERE IdFactura = ?"),
                   {origen_});
    // The books follow: the void source loses its entry, a numbered destination
    // is posted at what it now holds, and the moved receipts settle it.
    if (!código.isEmpty() && código != QLatin1String("*")) RecontabilizarFacturaPuntoVenta(c, origen_);
    if (!recibos.empty()) {
        // An account with a deposit is numbered, as the deposit numbers it:
        // the customer owes it from then on.
        Registros d = c.Consultar(QStringLiteral("SELECT COALESCE(CódigoFactura, '*'), COALESCE(IdResolucion, 0) FROM "
                                                 "Facturas WHERE IdFactura = ?"),
                                  {destino_});
        if (!d.Fin() && (d.Campo(0).Texto().trimmed() == QLatin1String("*") || d.Campo(0).Texto().trimmed().isEmpty())) {
            // A destination left open across its day's close is sold on the
            // open day that numbers it here; a session whose day closed
            // meanwhile joins nothing.
            const long long día = Globales().idCierre.trimmed().toLongLong();
            // The order counts: the day is checked first, then the account is taken to it, and
            // only then does the procedure give the number. A blank idCierre reads as 0.
            ComprobarDíaQueNumera(c, día);
            LlevarAlDíaQueNumera(c, destino_, día);
            c.LlamarProcedimiento(QStringLiteral("FacturaGenerarCodigo"),
                                  {{"@IdEmpresa", plataforma::Valor(0)}, {"@IdFactura", plataforma::Valor(destino_)},
                                   {"@IdResolucion", plataforma::Valor(d.Campo(1).Entero())}});
        }
    }
    // Posted after the numbering above, because an account still open has no entry, and before the
    // receipts that settle it.
    RecontabilizarFacturaPuntoVenta(c, destino_);
    for (long long r : recibos) ContabilizarDocumentoPuntoVenta(c, 3, r);
}

// Takes one of two ways: a table with an account gets a merge through UnirCuentas, a free one just
// receives the source account as it is. Without a chosen table or the first confirmation it
// returns and the dialog stays open.
void SubCambiarMesa::PasarTodo() {
    if (mesaDestino_ <= 0) {
        Aviso(QStringLiteral("No tiene seleccionada ninguna mesa."), plataforma::Crítico, QStringLiteral("Orbelia"));
        return;
    }
    if (!Pregunta(QStringLiteral("Desea cambiar de mesa todos los productos?"), QStringLiteral("Confirmar"))) {
        Aviso(QStringLiteral("El proceso fue cancelado"), plataforma::Información, QStringLiteral("Validar pago"));
        return;
    }
    auto c = comun::ConexiónCompartida();
    try {
        if (destino_ > 0) {
            if (!Pregunta(QStringLiteral("La mesa tienen una cuenta, ¿Desea unirla con la cuenta selecionada?"),
                          QStringLiteral("Unir cuentas"))) {
                Aviso(QStringLiteral("Vuelva a intentar de nuevo el proceso con una mesa libre"), plataforma::Información,
                      QStringLiteral("Cambiar mesa"));
            } else if (Pregunta(QStringLiteral("¿Esta seguro?"), QStringLiteral("Cambiar de mesa"))) {
                plataforma::EnTransacción(*c, [&] { UnirCuentas(*c); });
            } else {
                Aviso(QStringLiteral("Operación cancelada"));
            }
        } else {
            // The table was free when it was chosen; another workstation may
            // have opened an account on it since.
            try {
                // The table is checked again inside the transaction, right before the update,
                // since the grid shows it as it was when loaded.
                plataforma::EnTransacción(*c, [&] {
                    BloquearCuentaAbierta(*c, origen_);
                    if (MesaConCuentaAbierta(*c, mesaDestino_))
                        throw ErrorBaseDatos(plataforma::CategoríaError::Otro, kMesaOcupadaEnOtraEstación);
                    // Only the header's table changes. The account keeps its id, so its lines and
                    // receipts need no update.
                    c->Ejecutar(QStringLiteral("UPDATE Facturas SET IdMesa = ? WHERE IdFactura = ?"),
                                {mesaDestino_, origen_});
                });
            } catch (const ErrorBaseDatos&) {
                // An account opened on the table while the move waited for it
                // is refused by the engine's index: say what happened instead.
                if (!MesaConCuentaAbierta(*c, mesaDestino_)) throw;
                // Reached when the table turns out to be occupied, whether the check in the
                // transaction or the update itself failed; with the table still free, the original
                // error is passed on unchanged.
                throw ErrorBaseDatos(plataforma::CategoríaError::Otro, kMesaOcupadaEnOtraEstación);
            }
        }
    } catch (const ErrorBaseDatos& e) {
        plataforma::MsgBox(e.Mensaje());
        CambiarSalón(SalónActual());
    }
    // Reached after a completed move, a declined merge and a database error alike, so from the
    // first confirmation on the dialog closes whatever the outcome.
    Cerrar();
}

void SubCambiarMesa::Operación(int índice) {
    // Indexes other than 0 are ignored.
    if (índice == 0) Cerrar();
}

// Escape leaves without moving anything, as "Salir sin grabar" does.
void SubCambiarMesa::Tecla(int código) {
    if (código == 27) Cerrar();
}

}  // namespace vendora
