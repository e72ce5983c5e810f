/*
 * Runs the purchase order by package, where lines come from the grid or from a product code typed
 * in the command box. Grid edits go through CambioColumna, which updates the line's stored fields,
 * while Importes and AjustarTotales turn those fields and the header boxes into amounts. A typed
 * code goes through LlenarRegistroCódigo, which writes PedidosDetalles directly with SQL. That
 * path must therefore save the grid's pending row first and reload the grid afterwards.
 */
#include "baseria/compras/sub_pedidox_empaque.h"

#include "baseria/abridores/registro_abridores.h"
#include "baseria/compras/compras_funciones.h"
#include "baseria/productos/codigo_producto.h"
#include "comun/bdatos_funciones.h"
#include "comun/conexion_compartida.h"
#include "comun/funciones_standar.h"
#include "comun/variables.h"
#include "plataforma/dialogos.h"
#include "plataforma/importe_tecleado.h"
#include "telarin/grid/grid_editable.h"

#include <QLineEdit>

namespace baseria::compras {

using plataforma::Decimal;
using plataforma::Valor;

namespace {

// Initialising this constant registers the opener when the program loads, so the editor can be
// opened by name without other code referring to the class.
const bool registradoPedidoEmpaque = [] {
    RegistrarAbridor(QStringLiteral("SubPedidoxEmpaque"), [](const QStringList& a) {
        return SubPedidoxEmpaque::Modificar(a.value(0), a.value(1), static_cast<unsigned char>(a.value(2).toInt()));
    });
    return true;
}();

OpcionesPedido OpcionesEmpaque() { return {QStringLiteral("SubPedidoxEmpaque"), true}; }

// The quantity answered for a product typed by code: a number above 0 (either
// decimal mark); letters, an empty answer or 0 and below count as 1.
Decimal CantidadContestada(const QString& texto) {
    const std::optional<Decimal> d = Decimal::Leer(comun::ConvertirPunto(texto.trimmed()));
    return d && *d > Decimal() ? *d : Decimal(1);
}

}  // namespace

SubPedidoxEmpaque::SubPedidoxEmpaque(QWidget* padre) : EditorPedido(OpcionesEmpaque(), padre) {
    // The code is copied before the call, and the box is cleared whatever the outcome, ready for
    // the next one.
    QObject::connect(TxtComando, &QLineEdit::returnPressed, this, [this] {
        const QString código = TxtComando->text();
        LlenarRegistroCódigo(código);
        TxtComando->clear();
    });
}

QString SubPedidoxEmpaque::Modificar(const QString& id, const QString& nuevo, unsigned char bloquear) {
    return editores::Modificar<SubPedidoxEmpaque>(id, nuevo.trimmed() == QLatin1String("1") ? 1 : 0, bloquear);
}

// Price 1000, quantity 2, discount 0.1 and VAT 0.19 give gross 2000, discount 200 and VAT 342,
// since VAT is taken after the line discount. UnidadesxEmpaque plays no part in the amounts.
editores::ImportesLínea SubPedidoxEmpaque::Importes(int fila) const {
    const Decimal bruto = Número(fila, "PrecioUnidad") * Número(fila, "Cantidad");
    const Decimal descuento = bruto * Número(fila, "Descuento");
    const Decimal iva = FacturaIva() ? Número(fila, "IvaPorcentaje") * (bruto - descuento) : Decimal();
    editores::ImportesLínea l;
    l.celdas = {{5, iva}, {7, descuento}, {8, bruto}};
    l.totales = {bruto, descuento, Decimal(), iva, Decimal(), Decimal(), Decimal()};
    return l;
}

void SubPedidoxEmpaque::AjustarTotales(std::vector<Decimal>& t) const {
    if (t.size() < 7) return;
    const Decimal bruto = t[Bruto], descuentos = t[Descuentos];
    const Decimal tasa = Caja(kPedDescuento);
    const bool antesIva = Caja(kPedDescuentoAntesIva) == Decimal(1);
    Decimal iva = t[Iva], especial;
    // With gross 2000, line discounts 200, VAT 342, an order rate of 0.05 before VAT and 30 typed:
    // the rate gives 90, VAT falls to 324.9, the special discount is 120 and the net is 1800 +
    // 324.9 - 120 = 2004.9.
    if (tasa > Decimal()) {
        especial = tasa * (bruto - descuentos);
        if (antesIva) iva = iva - tasa * iva;
    }
    t[SubTotal] = bruto - descuentos;
    t[Iva] = iva;
    t[DescuentoEspecial] = Caja(kPedValorDescuento) + especial;
    t[Neto] = iva + t[SubTotal] - t[DescuentoEspecial];
    t[Retención] = Decimal();
    // The base is a threshold compared with the gross before line discounts, and a gross equal to
    // it withholds nothing.
    if (bruto > Caja(kPedBaseRetención) && Caja(kPedAplicaRetención) == Decimal(1)) {
        const Decimal base = antesIva ? t[SubTotal] - tasa * t[SubTotal] : t[SubTotal];
        t[Retención] = Caja(kPedRetención) * base;
    }
}

void SubPedidoxEmpaque::CambioColumna(int fila, int columna, const QString& datos) {
    const QStringList f = datos.split(u'|');
    const int actual = MS->RegistroActual().toInt();
    switch (columna) {
    case 0:  // a product: its cost and VAT rate
        // A choice of "-1" or an incomplete answer stores nothing, but the row is still refreshed
        // below.
        if (f.value(0).trimmed() == QLatin1String("-1") || f.size() < 4) break;
        MS->Save_Fields(QStringLiteral("PrecioUnidad"), Valor(DecimalPedido(f[2])));
        MS->Save_Fields(QStringLiteral("IvaPorcentaje"), Valor(DecimalPedido(f[3])));
        break;
    case 1:  // the quantity ordered: the quantity received follows it
        MS->Save_Fields(QStringLiteral("CantidadRecibida"), Valor(Número(actual, "Cantidad")));
        break;
    case 2: {  // a package: its units and its purchase price
        if (f.value(0).trimmed() == QLatin1String("-1")) break;
        if (f.size() >= 3) MS->Save_Fields(QStringLiteral("UnidadesxEmpaque"), Valor(DecimalPedido(f[2])));
        // The price depends on product and package together. Decimal counts in ten-thousandths, so
        // the division recovers the whole id: 70000 units are package 7.
        Decimal precio = DecimalPedido(comun::PrecioCompraProducto(CampoLínea(actual, QStringLiteral("IdProducto")), 0,
                                                                  int(Número(actual, "IdEmpaque").Unidades() / 10000)));
        // The purchase price is made net like a typed one: 1190 at a rate of 0.19 becomes 1000.
        if (IvaIncluido()) precio = precio / (Decimal(1) + Número(actual, "IvaPorcentaje"));
        MS->Save_Fields(QStringLiteral("PrecioUnidad"), Valor(precio));
        break;
    }
    case 3:  // a price typed with the VAT included is stored net
        if (IvaIncluido())
            MS->Save_Fields(QStringLiteral("PrecioUnidad"),
                            Valor(Número(actual, "PrecioUnidad") / (Decimal(1) + Número(actual, "IvaPorcentaje"))));
        break;
    // VAT rate and line discount are stored as typed; only the amounts need refreshing. The
    // computed columns fall to default and do nothing.
    case 4:
    case 6: break;
    default: return;
    }
    Refrescar(fila, columna - 1);
}

// Adds one unit of a product already on the order, or asks for a quantity and inserts a new line.
// A locked or closed order ignores the code.
void SubPedidoxEmpaque::LlenarRegistroCódigo(const QString& texto) {
    if (SoloLectura() || Cerrada()) return;
    const QString código = QString(texto).replace(u'\'', u'-').trimmed();
    if (código.isEmpty()) return;
    // The product is found as every product code box finds it.
    const QString campos = QStringLiteral("IdProducto,PrecioCosto,IvaPorcentaje");
    std::optional<QStringList> fila;
    try {
        const long long hallado = productos::IdProductoPorCódigo(*comun::ConexiónCompartida(), código);
        if (hallado > 0) fila = FilaProducto(campos, QStringLiteral("IdProducto = ?"), {hallado});
        if (!fila) {
            if (plataforma::MsgBox(QStringLiteral("No existe un producto con este código desea crearlo?"), plataforma::SíNo,
                                   QStringLiteral("Crear producto")) != plataforma::Sí)
                return;
            // The product editor receives the typed code and answers the new product's id; 0 or
            // below means none was created, and the order stays as it was.
            const QString p = AbrirEditorCompra(QStringLiteral("SubProductoInfBasico"),
                                                {QStringLiteral("-1"), QStringLiteral("1"), código}, QStringLiteral("0"));
            if (p.trimmed().toLongLong() <= 0) return;
            // The product is read back so that cost and VAT rate come from what was saved.
            fila = FilaProducto(campos, QStringLiteral("IdProducto = ?"), {p.trimmed().toLongLong()});
            if (!fila) return;
        }
    } catch (const plataforma::ErrorBaseDatos& e) {
        plataforma::MsgBox(e.Mensaje(), plataforma::Crítico, Descripción().título);
        return;
    }
    const QStringList r = *fila;
    const long long producto = r.value(0).trimmed().toLongLong();
    if (producto <= 0) return;
    // The grid's pending row is written first, because the query below looks at the table; if that
    // fails, nothing is added.
    if (!MS->GrabarRegistros()) return;
    try {
        auto c = comun::ConexiónCompartida();
        // When a product is on several lines, the one with the lowest Número takes the extra unit.
        plataforma::Registros n = c->Consultar(
            QStringLiteral("SELECT Número FROM PedidosDetalles WHERE IdPedido = ? AND IdProducto = ? ORDER BY Número LIMIT 1"),
            {IdRegistro().toLongLong(), producto});
        if (!n.Fin()) {
            // Once more of a product already ordered; what is received follows.
            c->Ejecutar(QStringLiteral("UPDATE PedidosDetalles SET Cantidad = COALESCE(Cantidad, 0) + 1, "
                                       "CantidadRecibida = COALESCE(Cantidad, 0) + 1 WHERE Número = ?"),
                        {n.Campo(0).Entero()});
        } else {
            const std::optional<QString> respuesta =
                plataforma::InputBox(QStringLiteral("Ingrese la cantidad"), QStringLiteral("Cantidad"), QStringLiteral("1"));
            if (!respuesta) return;  // cancelled: nothing is added
            const Decimal cantidad = CantidadContestada(*respuesta);
            // Checked before the insert, so a quantity that is refused leaves no line behind.
            if (const std::optional<QString> mal = plataforma::CantidadInválida(cantidad)) {
                plataforma::MsgBox(*mal, plataforma::Crítico, Descripción().título);
                return;
            }
            // The received quantity starts equal to the ordered one, as in CambioColumna; price
            // and VAT rate come from pieces 1 and 2 of campos.
            c->InsertarDevolviendoId(
                QStringLiteral("INSERT INTO PedidosDetalles (IdPedido, IdUsuario, IdEmpresa, IdProducto, PrecioUnidad, "
                               "IvaPorcentaje, Existencia, Cantidad, CantidadRecibida) VALUES (?, ?, ?, ?, ?, ?, 0, ?, ?)"),
                {IdRegistro().toLongLong(), comun::VariablesBaseria().IdUsuario.toLongLong(),
                 static_cast<long long>(comun::VariablesBaseria().IdEmpresa), producto, DecimalPedido(r.value(1)),
                 DecimalPedido(r.value(2)), cantidad, cantidad},
                QStringLiteral("Número"));
        }
    } catch (const plataforma::ErrorBaseDatos& e) {
        plataforma::MsgBox(e.Mensaje(), plataforma::Crítico, Descripción().título);
        return;
    }
    // The line was written outside the grid, so it appears only after this reload, and the totals
    // are recalculated from the reloaded lines.
    MS->RefrescarFila(MS->CantidadRegistros(), -1);
    Recalcular();
}

}  // namespace baseria::compras
