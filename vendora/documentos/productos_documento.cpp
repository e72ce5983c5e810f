/*
 * Turns a typed code or scanned serial into one stored document line and discharges the components
 * of recipe products. Input is settled in order (quantity, serial, product, price, line total),
 * with its dialogs shown before the line's transaction opens, so the transaction does not wait on
 * them. Inside it the open account is locked first, and the serial and stock exits follow the
 * insert because they need the new line's number. Descargar does the discharge for both public
 * functions. These show a refusal or a database error in a message box and answer 0; other
 * exceptions pass through.
 */
#include "vendora/documentos/productos_documento.h"

#include "vendora/documentos/contabilizar_puntoventa.h"
#include "vendora/documentos/cuenta_bloqueada.h"

#include "baseria/abridores/registro_abridores.h"
#include "comun/conexion_compartida.h"
#include "comun/funciones_standar.h"
#include "comun/variables.h"
#include "plataforma/dialogos.h"
#include "plataforma/importe_tecleado.h"

#include <QDate>
#include <optional>
#include <stdexcept>

using plataforma::Conexión;
using plataforma::Decimal;
using plataforma::Registros;
using plataforma::Valor;

namespace {

// A refusal worded for the cashier. The catch blocks show mensaje, the original QString, so its
// accents need no conversion back from what(). Thrown inside a transaction callback, it also
// abandons the writes made there.
class ErrorLínea : public std::runtime_error {
public:
    explicit ErrorLínea(const QString& m) : std::runtime_error(m.toStdString()), mensaje(m) {}
    QString mensaje;
};

// Null and empty both read as 0, so an absent id or flag looks like a stored 0; the "> 0" and "==
// 1" tests below count on that.
long long E(const Valor& v) { return v.EsNulo() || v.EsVacío() ? 0 : v.Entero(); }
Decimal D(const Valor& v) { return v.EsNulo() || v.EsVacío() ? Decimal() : v.Decimal(); }
QString T(const Valor& v) { return v.TextoInvariante().trimmed(); }

// Text that is not a whole number gives 0, since the conversion result is not checked.
long long Usuario() { return comun::VariablesVendora().IdUsuario.trimmed().toLongLong(); }

// What a line takes from its product.
struct Producto {
    long long id = 0;
    // Used as the line's price only when a presentation is sold; otherwise PrecioVentaProducto
    // decides it.
    Decimal precioLista;  // the presentation's price
    Decimal iva;
    Decimal ico;  // the consumption-tax rate; a line that bears it bears no VAT
    // Cost of one unit; an invoice or remission line stores it multiplied by the units of the
    // package.
    Decimal costo;
    Decimal comisión;
    // True only when SWFormulaSalida is exactly 1.
    bool receta = false;
    long long tipoImpuesto = 0;
    // 0 when no package is set; the line then falls back to package 70.
    long long empaque = 0;
};

// The column order is a contract with LeerProducto, which reads fields 0 to 8 by position. %1 and
// %2 are the price and package columns, the two that differ between a plain product and a
// presentation. Queries using this list must give Productos the alias p.
const QString kColumnasProducto = QStringLiteral(
    "p.IdProducto, %1, p.IvaPorcentaje, p.PrecioCosto, p.PorcentajeComisión, p.SWFormulaSalida, p.IdTipoImpuesto, %2, "
    "p.ICO");

// Binds one value to the single placeholder of sql and takes the first row; no row gives nullopt,
// which callers treat as an unknown product.
std::optional<Producto> LeerProducto(Conexión& c, const QString& sql, const Valor& valor) {
    Registros r = c.Consultar(sql, {valor});
    if (r.Fin()) return std::nullopt;
    Producto p;
    p.id = E(r.Campo(0));
    p.precioLista = D(r.Campo(1));
    p.iva = D(r.Campo(2));
    p.costo = D(r.Campo(3));
    p.comisión = D(r.Campo(4));
    p.receta = E(r.Campo(5)) == 1;
    p.tipoImpuesto = E(r.Campo(6));
    p.empaque = E(r.Campo(7));
    p.ico = D(r.Campo(8));
    return p;
}

std::optional<Producto> PorCódigo(Conexión& c, const QString& código) {
    return LeerProducto(c,
                        QStringLiteral("SELECT ") + kColumnasProducto.arg(QStringLiteral("p.PrecioVenta"), QStringLiteral("p.IdEmpaque")) +
                            QStringLiteral(" FROM Productos p WHERE p.CódigoProducto = ?"),
                        código);
}

std::optional<Producto> PorId(Conexión& c, long long id) {
    return LeerProducto(c,
                        QStringLiteral("SELECT ") + kColumnasProducto.arg(QStringLiteral("p.PrecioVenta"), QStringLiteral("p.IdEmpaque")) +
                            QStringLiteral(" FROM Productos p WHERE p.IdProducto = ?"),
                        id);
}

// A presentation is a package price row of the product.
std::optional<Producto> PorPresentación(Conexión& c, long long id) {
    // Only price and package come from the price row; taxes, cost, commission and recipe flag stay
    // those of the product. The inner join finds nothing when the product itself is gone, so such
    // a presentation counts as unknown.
    return LeerProducto(c,
                        QStringLiteral("SELECT ") + kColumnasProducto.arg(QStringLiteral("l.PrecioVenta"), QStringLiteral("l.IdEmpaque")) +
                            QStringLiteral(" FROM ProductosListaPrecio l JOIN Productos p ON p.IdProducto = l.IdProducto "
                                           "WHERE l.Id = ?"),
                        id);
}

// Units of a package; one for a package that does not exist, as the price
// functions count it.
Decimal UnidadesEmpaque(Conexión& c, long long empaque) {
    Registros r = c.Consultar(QStringLiteral("SELECT UnidadesxEmpaque FROM ProductosEmpaques WHERE Id = ?"), {empaque});
    const Decimal u = r.Fin() ? Decimal() : D(r.Campo(0));
    // Zero or negative units also count as one, because the cost is multiplied by this number and
    // would otherwise be stored as zero or negative.
    return u > Decimal() ? u : Decimal(1);
}

// Opens no transaction of its own, so that a sale can run it together with its line; the caller
// must supply one, or a failure halfway would leave some exits written. Answers the number of
// components, 0 for a product without recipe.
int Descargar(Conexión& c, long long idProducto, const QString& idFactura, long long línea, Decimal cantidad) {
    Registros receta = c.Consultar(
        QStringLiteral("SELECT IdProducto, Cantidad FROM ProductoDetalle WHERE IdProductoDetalle = ? ORDER BY Id"),
        {idProducto});
    std::vector<std::pair<long long, Decimal>> componentes;
    // The whole recipe is copied before the first insert, so reading it and writing exits do not
    // interleave on the connection.
    for (; !receta.Fin(); receta.MoverSiguiente()) componentes.emplace_back(E(receta.Campo(0)), D(receta.Campo(1)));
    const long long empresa = comun::VariablesVendora().IdEmpresa;
    for (const auto& [componente, porUnidad] : componentes) {
        // INSERT ... SELECT takes the cost price from the component's own row at this moment. A
        // component at 0.5 per unit in a sale of 3 writes an exit of 1.5.
        const long long escritas = c.Ejecutar(
            QStringLiteral("INSERT INTO ProductosOtrasSalidas (IdEmpresa, NúmeroDocumento, NúmeroVenta, IdProducto, "
                           "Cantidad, PrecioUnidad, PrecioCompra, IdKardex, Existencia, IdUsuario, Fecha, Descripción) "
                           "SELECT ?, ?, ?, IdProducto, ?, PrecioCosto, PrecioCosto, 0, 0, ?, ?, ? FROM Productos "
                           "WHERE IdProducto = ?"),
            {empresa, idFactura.trimmed(), línea, porUnidad * cantidad, Usuario(), QDate::currentDate(),
             QStringLiteral("Receta"), componente});
        // No row written means the SELECT found no such product. Throwing undoes the exits of the
        // earlier components along with the rest of the transaction.
        if (escritas == 0) throw ErrorLínea(QStringLiteral("No existe el producto %1 de la receta.").arg(componente));
    }
    return int(componentes.size());
}

const QString kSinReceta = QStringLiteral("El producto no tiene una lista de productos para descargar");

// A missing recipe is a notice, not a failure. Both callers show it after EnTransacción has
// returned, so the open dialog does not keep the transaction waiting and the line stays written.
void AvisarSinReceta() {
    plataforma::MsgBox(kSinReceta, plataforma::Información, QStringLiteral("Actualizar productos"));
}

}  // namespace

// Runs the discharge in a transaction of its own, for callers that have already written the line.
// An answer of 0 covers both an empty recipe and a failure; only the message shown tells them
// apart.
int DescargarComponentesProducto(long long idProducto, const QString& idFactura, long long línea, Decimal cantidad) {
    try {
        Conexión& c = *comun::ConexiónCompartida();
        const int n = plataforma::EnTransacción(c, [&] { return Descargar(c, idProducto, idFactura, línea, cantidad); });
        if (n == 0) AvisarSinReceta();
        return n;
    } catch (const ErrorLínea& e) {
        plataforma::MsgBox(e.mensaje);
    } catch (const plataforma::ErrorBaseDatos& e) {
        plataforma::MsgBox(e.Mensaje());
    }
    return 0;
}

// The selectors serve only to ask PrecioVentaProducto for the price and play no part when a
// presentation is sold. The discount, the warehouse and the package id reach the database only for
// kind 1.
long long AgregarProductoDocumento(const QString& entrada, const QString& idDocumento, unsigned char tipo,
                                   unsigned char selector1, int selector2, Decimal descuento, int idBodega,
                                   const QString& idPresentación) {
    try {
        Conexión& c = *comun::ConexiónCompartida();
        // Checked first because the switch below writes a customer note in its default branch,
        // which must stand for kind 4 alone.
        if (tipo < 1 || tipo > 4) throw ErrorLínea(QStringLiteral("El tipo de documento %1 no es válido.").arg(tipo));
        bool ok = false;
        // "0" is accepted as the pending order, while empty or non-numeric text is refused, so a
        // bad id cannot pass for that order.
        const long long documento = idDocumento.trimmed().toLongLong(&ok);
        if (!ok) throw ErrorLínea(QStringLiteral("El documento '%1' no es un número válido.").arg(idDocumento));

        // "code" or "code*quantity".
        const int estrella = entrada.indexOf(u'*');
        // Only the first "*" splits the text: "A10*2,5" gives code "A10" and quantity 2.5, while
        // in "A10*2*3" the quantity text is "2*3". Without a star the quantity stays 1.
        QString código = (estrella < 0 ? entrada : entrada.left(estrella)).trimmed();
        Decimal cantidad(1);
        if (estrella >= 0) {
            const QString texto = entrada.mid(estrella + 1).trimmed();
            const auto leída = Decimal::Leer(texto);
            if (!leída) throw ErrorLínea(QStringLiteral("La cantidad '%1' no es válida.").arg(texto));
            // Refused here, before any product or price dialog opens. The dereference relies on
            // CantidadInválida giving a reason for every quantity above the maximum.
            if (*leída > plataforma::MáximaCantidadTecleada)
                throw ErrorLínea(*plataforma::CantidadInválida(*leída));
            cantidad = *leída;
        }

        // A scanned serial sells its product; serials are stored with "-" in
        // place of apostrophes.
        const QString serial = comun::ConvertirCaracter(código, QStringLiteral("'"), QStringLiteral("-"));
        QString nota;
        // The same serial can appear in several rows, since each sale on an invoice adds one
        // below; taking the lowest Id makes repeated scans resolve to the same product.
        Registros porSerial = c.Consultar(QStringLiteral("SELECT p.CódigoProducto FROM ProductosSeriales s JOIN Productos p "
                                                         "ON p.IdProducto = s.IdProducto WHERE s.Serial = ? "
                                                         "ORDER BY s.Id LIMIT 1"),
                                          {serial});
        if (!porSerial.Fin()) {
            // From here the product's code replaces the scanned text, and a non-empty nota is the
            // mark that a serial was sold.
            código = T(porSerial.Campo(0));
            nota = serial;
        }

        // Empty or non-numeric text gives 0, meaning no presentation. Above 0, the price row
        // chooses the product and the typed code is not looked up.
        const long long presentación = idPresentación.trimmed().toLongLong();
        std::optional<Producto> p = presentación > 0 ? PorPresentación(c, presentación) : PorCódigo(c, código);
        if (!p) {
            if (plataforma::MsgBox(QStringLiteral("No existe un producto con este código"), plataforma::SíNo,
                                   QStringLiteral("Crear producto")) != plataforma::Sí)
                return 0;
            // An answer from the card that is not a whole number above 0 ends the call with 0 and
            // no message.
            const long long nuevo =
                baseria::AbrirOCancelar(QStringLiteral("SubProductoVentas"), {QStringLiteral("0"), código},
                                        QStringLiteral("0"))
                    .trimmed()
                    .toLongLong();
            if (nuevo <= 0) return 0;
            // Reads the new product back by id, so the line takes the price and taxes just saved,
            // whatever code the card stored.
            p = PorId(c, nuevo);
            if (!p) return 0;
        }

        // A price text that cannot be read becomes 0 and so leads to the question below.
        Decimal precio = presentación > 0
                             ? p->precioLista
                             : Decimal::Leer(comun::PrecioVentaProducto(p->id, selector1, 0, selector2)).value_or(Decimal());
        if (precio == Decimal()) {
            const auto respuesta =
                plataforma::InputBox(QStringLiteral("El precio del producto se registra en cero, digite el precio actual"),
                                     QStringLiteral("Cambiar precio"), QStringLiteral("0"));
            // A cancelled box and an unreadable amount both end as nullopt and leave the price at
            // 0.
            const auto leído = respuesta ? plataforma::LeerImporteTecleado(*respuesta) : std::nullopt;
            if (leído && *leído > Decimal()) {
                precio = *leído;
                // This update runs before the line's transaction, so the product keeps the new
                // price even if the line is refused afterwards.
                if (plataforma::MsgBox(QStringLiteral("Desea actualizar el precio de venta para este producto con este precio?"),
                                       plataforma::SíNo, QStringLiteral("Actualizar precio")) == plataforma::Sí)
                    c.Ejecutar(QStringLiteral("UPDATE Productos SET PrecioVenta = ? WHERE IdProducto = ?"), {precio, p->id});
            }
        }

        // Must come after the price question, since the total depends on the final price as well
        // as the quantity.
        if (const auto error = plataforma::TotalLíneaInválido(cantidad, precio)) throw ErrorLínea(*error);
        const long long empaque = p->empaque > 0 ? p->empaque : 70;
        const Decimal unidades = UnidadesEmpaque(c, empaque);
        const long long usuario = Usuario();
        const long long empresa = comun::VariablesVendora().IdEmpresa;
        // Carries the result out of the callback, so the notice can wait until the transaction has
        // ended.
        bool sinReceta = false;
        const long long línea = plataforma::EnTransacción(c, [&]() -> long long {
            // What the screen showed may be minutes old: another workstation may
            // have paid or voided the account since; the line never lands on it.
            // Document 0 is the user's pending order (lines of invoice 0 and the
            // user, moved onto an account later): it has no header to lock.
            if ((tipo == 1 || tipo == 2) && documento != 0) vendora::BloquearCuentaAbierta(c, documento);
            long long n = 0;
            switch (tipo) {
            case 1:
            case 2:
                // Cantidad is stored as typed, with the units of the package beside it, while
                // PrecioCompra covers the whole package: a cost of 1000 with 12 units stores
                // 12000. A remission shares this table but stores 0 as discount, warehouse and
                // package.
                n = c.InsertarDevolviendoId(
                         QStringLiteral("INSERT INTO FacturasDetalles (IdFactura, IdUsuario, IdEmpresa, IdProducto, "
                                        "PrecioUnidad, IvaPorcentaje, ICO_Porcentaje, IdKardex, Existencia, PrecioCompra, "
                                        "PorcentajeComisión, Nota, IdTipoImpuesto, Descuento, Cantidad, UnidadesxEmpaque, "
                                        "IdBodega, IdEmpaque) VALUES (?, ?, ?, ?, ?, ?, ?, 2, 0, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                         {documento, usuario, empresa, p->id, precio, p->iva, p->ico, p->costo * unidades, p->comisión, nota,
                          p->tipoImpuesto, tipo == 1 ? descuento : Decimal(), cantidad, unidades,
                          tipo == 1 ? idBodega : 0, tipo == 1 ? empaque : 0},
                         QStringLiteral("Número"))
                        .Entero();
                break;
            // Quote lines store no company, consumption tax, commission or serial note.
            case 3:
                n = c.InsertarDevolviendoId(
                         QStringLiteral("INSERT INTO CotizacionesDetalles (IdCotización, IdUsuario, IdProducto, "
                                        "PrecioUnidad, IvaPorcentaje, Existencia, Cantidad) VALUES (?, ?, ?, ?, ?, 0, ?)"),
                         {documento, usuario, p->id, precio, p->iva, cantidad}, QStringLiteral("Número"))
                        .Entero();
                break;
            default:
                n = c.InsertarDevolviendoId(
                         // The note's line bears the consumption tax as the sale's line does.
                         QStringLiteral("INSERT INTO NotasDebitoDetalles (IdNota, IdUsuario, IdEmpresa, IdProducto, "
                                        "PrecioUnidad, IvaPorcentaje, ICO_Porcentaje, IdKardex, Existencia, "
                                        "PorcentajeComisión, Cantidad) VALUES (?, ?, ?, ?, ?, ?, ?, 2, 0, ?, ?)"),
                         {documento, usuario, empresa, p->id, precio, p->iva, p->ico, p->comisión, cantidad},
                         QStringLiteral("Número"))
                        .Entero();
                break;
            }
            // Needs the line number n from the insert above. A remission keeps the serial only in
            // the line's Nota.
            if (tipo == 1 && !nota.isEmpty())
                c.Ejecutar(QStringLiteral("INSERT INTO ProductosSeriales (IdFacturaDetalle, IdProducto, Serial, "
                                          "SwInventario) VALUES (?, ?, ?, -1)"),
                           {n, p->id, nota});
            // Calls Descargar rather than the public function, so the exits join this transaction
            // and a missing component undoes the line too.
            if ((tipo == 1 || tipo == 2) && p->receta)
                sinReceta = Descargar(c, p->id, QString::number(documento), n, cantidad) == 0;
            // A line added to a numbered account (one with a deposit) changes
            // what its customer owes: the account is posted again.
            if ((tipo == 1 || tipo == 2) && documento != 0) RecontabilizarFacturaPuntoVenta(c, documento);
            return n;
        });
        if (sinReceta) AvisarSinReceta();
        return línea;
    } catch (const ErrorLínea& e) {
        plataforma::MsgBox(e.mensaje);
    } catch (const plataforma::ErrorBaseDatos& e) {
        plataforma::MsgBox(e.Mensaje());
    }
    return 0;
}
