/*
 * Receives a purchase order and turns it into a posted purchase within one save. Modificar shows
 * the order in a modal window where the received quantities are typed. ConfirmarGrabar checks the
 * order and asks the user, RevisarAntesDeGrabar repeats the check during the save, and
 * EscribirExtras creates the purchase, copies lines and header, computes withholdings and totals,
 * and posts it. Rechazo holds the conditions both checks share. A failure during the save is
 * thrown as ErrorBaseDatos. The new purchase's id travels back to the caller through compra_, with
 * "0" meaning none.
 */
#include "baseria/compras/sub_orden_compra_crear_compra.h"

#include "basedatos/compras/tablas_compras.h"
#include "basedatos/documentos/contabilizacion.h"
#include "basedatos/tesoreria/borradores.h"
#include "baseria/abridores/registro_abridores.h"
#include "baseria/compras/compras_funciones.h"
#include "baseria/documentos/contabilidad.h"
#include "baseria/documentos/documentos_encabezados.h"
#include "baseria/formularios/modal.h"
#include "comun/bdatos_funciones.h"
#include "comun/conexion_compartida.h"
#include "comun/funciones_standar.h"
#include "comun/variables.h"
#include "lustrin/fuentes.h"
#include "plataforma/dialogos.h"
#include "plataforma/importe_tecleado.h"
#include "telarin/grid/grid_editable.h"
#include "telarin/textbox/textbox.h"

#include <QDate>
#include <QKeyEvent>
#include <QLabel>

namespace baseria::compras {

using editores::CajaDocumento;
using editores::DescripciónEditor;
using plataforma::Decimal;
using plataforma::Valor;

namespace {

const QString kTítuloRecibir = QStringLiteral("RECIBIR MERCANCIA");

const bool registradoCrearCompra = [] {
    RegistrarAbridor(QStringLiteral("SubOrdenCompraCrearCompra"), [](const QStringList& a) {
        return SubOrdenCompraCrearCompra::Modificar(a.value(0), a.value(1), static_cast<unsigned char>(a.value(2).toInt()));
    });
    return true;
}();


// Null or empty counts as zero, so a line with no received quantity yet totals 0.
Decimal DecimalDeValor(const Valor& v) { return v.EsNulo() || v.EsVacío() ? Decimal() : v.Decimal(); }

DescripciónEditor DescripciónRecibir() {
    using K = SubOrdenCompraCrearCompra;
    DescripciónEditor d;
    // Header, lines, key, code box, first box locked, last button the lock hides
    // ("Crear compra"), no line panel, no date check, no renumbering; the order
    // itself is never posted (the purchase it creates is, by the conversion).
    d.variación = {QStringLiteral("SubOrdenCompraCrearCompra"), QStringLiteral("Pedidos"), QStringLiteral("PedidosDetalles"),
                   QStringLiteral("IdPedido"), K::kCódigo, 0, 1, false, false, 0, QString()};
    d.título = kTítuloRecibir;
    d.botones = QStringLiteral("0|0;Salir y cancelar|Crear compra;|");
    // Icons pair with the captions in order: "Crear compra" is the frame's ordinary save, and the
    // purchase is made as part of it.
    d.iconos = {IconoBarra::Salir, IconoBarra::Grabar};
    d.ancho = 14000;
    d.alto = 8400;
    // Left of the 14000 by 8400 window: boxes placed here, such as IdEstado and the withholding
    // fields, belong to the record without being seen.
    const double fuera = -4000;
    // This list and the next differ only in their second field, so the same supplier shows by name
    // in one box and by document number in the other. Both begin with IdProveedor, the key that
    // Rechazo reads back from the box.
    const char* proveedor =
        "IdProveedor,Empresa,Dirección,Teléfono1,NombreContacto,DíasFactura,FacturaIva,AplicaRetención,"
        "FacturaIVAIncluido,IdRetención";
    const char* nit =
        "IdProveedor,DocNúmero,Dirección,Teléfono1,NombreContacto,DíasFactura,FacturaIva,AplicaRetención,"
        "FacturaIVAIncluido,IdRetención";
    const double f1 = 520, f2 = 1120, f3 = 1720;
    // The code reaches these boxes by position, as in Txt[kNit] or Txt[kDescuento], so their order
    // must match the class's box constants. A box inserted in the middle shifts every one after
    // it.
    d.cajas = {
        editores::CajaEditor("CódigoPedido", "", fuera, fuera, 1200, 0, 0, "", "", true),
        editores::CajaEditor("FechaPedido", "Fecha pedido", 240, f1, 1400, 26, 0, "", "", true),
        editores::CajaEditor("FechaFactura", "Fecha Llegada", 1760, f1, 1400, 26),
        editores::CajaEditor("NúmeroFactura", "Factura No", 3280, f1, 1600),
        editores::CajaEditor("IdProveedor", "Proveedor", 240, f2, 4400, 0, 2, "ProveedoresConsulta", proveedor, true),
        editores::CajaEditor("IdProveedor", "NIT O C.C.", 4760, f2, 1800, 0, 2, "ProveedoresConsulta", nit),
        editores::CajaEditor("TeléfonoProveedor", "Teléfono", 6680, f2, 1800),
        editores::CajaEditor("IdEstado", "", fuera, fuera, 600, 0, 0, "", "", true),
        editores::CajaEditor("IdAutorizo", "Empleado que autoriza la compra", 240, f3, 4400, 0, 2, "Empleados",
                    "IdEmpleado,NombreEmpleado"),
        editores::CajaEditor("IdEmpresa", "Empresa", 5000, f1, 3000, 0, 2, "EmpresasContables", "IdEmpresa,Nombre"),
        editores::CajaEditor("FacturarIVA", "", fuera, fuera, 600, 0, 0, "", "", true),
        editores::CajaEditor("AplicaRetención", "", fuera, fuera, 600, 0, 0, "", "", true),
        editores::CajaEditor("TipoRetención", "", fuera, fuera, 600, 0, 0, "", "", true),
        editores::CajaEditor("BaseRetención", "", fuera, fuera, 600, 0, 0, "", "", true),
        editores::CajaEditor("Retención", "", fuera, fuera, 600, 0, 0, "", "", true),
        editores::CajaEditor("Descuento", "Descuento %", 4760, f3, 1200, 12),
        editores::CajaEditor("FacturarIvaDescuento", "Desc", 6080, f3, 900, 0, 1),
        editores::CajaEditor("ValorDescuento", "Valor descuento", 7100, f3, 1600, 7),
        editores::CajaEditor("ReteIva", "Rete I.V.A.", 8820, f3, 1400, 7),
        editores::CajaEditor("Contacto", "Vendedor o asesor", 8600, f2, 2600),
    };
    d.cajasParte = {K::kProveedor, K::kNit};
    // Counted from 0, CantidadRecibida is column 4 and Total Bruto column 5; CambioColumna and
    // Importes rely on those two numbers.
    d.columnas = QStringLiteral(
        "IdProducto|Descripción|6500|0|0|2|ProductosLista|IdProducto,NombreProducto|Nota|0|1|0||;"
        "PrecioUnidad|Precio Unidad|1400|1|7|0||||0|1|0||;"
        "Cantidad|Cantidad pedidas|1050|1|2|0||||0|1|0||;"
        "IdEmpaque|Presentación|1200|0|0|2|ProductosEmpaques|Id,NombreEmpaque,UnidadesxEmpaque||0|1|0||;"
        "CantidadRecibida|Cantidad Recibida|1000|1|2|0||||0|0|0||;"
        "%|Total Bruto|1200|1|2|0||||0|1|1||;");
    // Goods are received against the lines already ordered, so the grid offers no new one.
    d.líneaNueva = false;
    d.comandosPropios = true;  // no command beyond leaving and creating the purchase
    return d;
}

}  // namespace

SubOrdenCompraCrearCompra::SubOrdenCompraCrearCompra(QWidget* padre) : MarcoDocumento(DescripciónRecibir(), padre) {
    Txt[kFechaLlegada]->setToolTip(QStringLiteral("Fecha de registro de la compra"));
    Txt[kFactura]->setToolTip(QStringLiteral("Número de factura del proveedor"));
    Txt[kDescuento]->setToolTip(QStringLiteral("Descuento en porcentaje"));
    Txt[kDescuentoAntesIva]->setToolTip(QStringLiteral("Aplicar descuento antes del I.V.A."));
    Txt[kReteIva]->setToolTip(QStringLiteral("Valor del Rete .IV.A."));
    // The window is the label's parent and deletes it, so no member keeps the pointer.
    auto* rótulo = new QLabel(QStringLiteral("NUMERO PEDIDO"), this);
    rótulo->setFont(lustrin::Fuente(QStringLiteral("Arial"), 8, true));
    rótulo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    UbicarTwips(rótulo, 9800, 460, 3960, 220);
    UbicarTwips(LblCódigo, 8200, 660, 5560, 420);
}

QString SubOrdenCompraCrearCompra::Modificar(const QString& id, const QString& nuevo, unsigned char bloquear) {
    (void)nuevo;  // the order exists: leaving never removes it
    SubOrdenCompraCrearCompra f;
    f.Abrir(id, 0, bloquear);
    MostrarModal(f);
    // The id must be read while f still exists; it is destroyed on return.
    return f.CompraCreada();
}

// Holding an id is not enough: the window must also have closed with a result other than "0".
// Leaving by cancel therefore returns "0".
QString SubOrdenCompraCrearCompra::CompraCreada() const {
    return Cerrada() && Resultado() != QLatin1String("0") ? compra_ : QStringLiteral("0");
}

// The gross total is worked out on what arrived, not on what was ordered, and without VAT. With a
// price of 1500, 10 ordered and 8 received, column 5 shows 12000.
editores::ImportesLínea SubOrdenCompraCrearCompra::Importes(int fila) const {
    editores::ImportesLínea l;
    l.celdas = {{5, DecimalDeValor(CampoLínea(fila, QStringLiteral("PrecioUnidad"))) *
                        DecimalDeValor(CampoLínea(fila, QStringLiteral("CantidadRecibida")))}};
    return l;
}

// Checks a typed received quantity. A negative one, or one above the typing limit, is refused and
// the stored value put back; one above the quantity ordered only brings a message and stands. With
// 10 ordered, 12 is announced and kept, while -1 is undone.
void SubOrdenCompraCrearCompra::CambioColumna(int fila, int columna, const QString& datos) {
    (void)datos;
    if (columna != 4) return;
    // The quantities are read from and restored to the grid's current record; fila serves only to
    // redraw.
    const int actual = MS->RegistroActual().toInt();
    const Valor recibida = CampoLínea(actual, QStringLiteral("CantidadRecibida"));
    const Decimal cantidad = DecimalDeValor(recibida);
    QString rechazo;
    if (cantidad < Decimal()) rechazo = QStringLiteral("La cantidad no puede ser negativa");
    else if (cantidad > plataforma::MáximaCantidadTecleada) rechazo = *plataforma::CantidadInválida(cantidad);
    if (!rechazo.isEmpty()) {
        // The line keeps the quantity it had stored.
        plataforma::MsgBox(rechazo, plataforma::Crítico, kTítuloRecibir);
        const QString guardada = comun::BuscarCampo(QStringLiteral("CantidadRecibida"), QStringLiteral("PedidosDetalles"),
                                                    QStringLiteral("Número = ?"), {CampoLínea(actual, QStringLiteral("Número"))});
        // A stored value that cannot be read as a number puts the line at 0.
        MS->Save_Fields(QStringLiteral("CantidadRecibida"),
                        Valor(Decimal::Leer(comun::ConvertirPunto(guardada)).value_or(Decimal())));
    } else if (cantidad > DecimalDeValor(CampoLínea(actual, QStringLiteral("Cantidad")))) {
        plataforma::MsgBox(QStringLiteral("La cantidad recibida es mayor que la pedida"), plataforma::Información,
                           kTítuloRecibir);
    }
    MS->RefrescarFila(fila, columna - 1);
}

// Locks the window when the order already has a purchase or when that cannot be found out. An
// order that does not exist gives false here; Rechazo is what stops it at saving.
bool SubOrdenCompraCrearCompra::SóloLecturaForzada() {
    // An order already received is only shown.
    try {
        plataforma::Registros r = comun::ConexiónCompartida()->Consultar(
            QStringLiteral("SELECT COALESCE(IdCompra, 0) FROM Pedidos WHERE IdPedido = ?"), {IdRegistro().toLongLong()});
        return !r.Fin() && r.Campo(0).Entero() > 0;
    } catch (const plataforma::ErrorBaseDatos&) {
        return true;  // unknown: nothing is written
    }
}

// Returns the reason the order cannot become a purchase, or an empty text when it can. The first
// failing condition wins: the order exists, has no purchase yet, has something received and, if
// asked, has a registered supplier. ConfirmarGrabar asks for the supplier check because the box
// may differ from the stored row; during the save it is left to EscribirExtras, which reads the
// row as written. Database errors pass through to the caller.
QString SubOrdenCompraCrearCompra::Rechazo(plataforma::Conexión& c, bool conProveedor) const {
    const long long id = IdRegistro().toLongLong();
    plataforma::Registros r =
        c.Consultar(QStringLiteral("SELECT COALESCE(IdCompra, 0), IdProveedor FROM Pedidos WHERE IdPedido = ?"), {id});
    if (r.Fin()) return QStringLiteral("La orden de compra no existe");
    if (r.Campo(0).Entero() > 0)
        return QStringLiteral("Esta orden ya se convirtió en la compra %1").arg(r.Campo(0).Entero());
    // The same condition selects the lines copied in EscribirExtras, so an order that passes gives
    // the purchase at least one line.
    if (c.Consultar(QStringLiteral("SELECT COUNT(*) FROM PedidosDetalles WHERE IdPedido = ? AND CantidadRecibida > 0"), {id})
            .Campo(0)
            .Entero() == 0)
        return QStringLiteral("Ninguna línea de la orden tiene cantidad recibida");
    if (conProveedor) {
        // The supplier the order will be saved with.
        const long long proveedor = Txt[kNit]->Text().TextoInvariante().section(u'|', 0, 0).trimmed().toLongLong();
        if (proveedor <= 0 ||
            c.Consultar(QStringLiteral("SELECT COUNT(*) FROM ProveedoresConsulta WHERE IdProveedor = ?"), {proveedor})
                    .Campo(0)
                    .Entero() == 0)
            return QStringLiteral("El tercero de la orden no está registrado como proveedor");
    }
    return QString();
}

// Decides what happens after "Crear compra" is pressed. A refusal keeps the window open so that
// the order can be corrected, answering no to the question leaves it, and yes lets the save go on.
editores::MarcoDocumento::Confirmación SubOrdenCompraCrearCompra::ConfirmarGrabar() {
    QString rechazo;
    try {
        rechazo = Rechazo(*comun::ConexiónCompartida(), true);
    } catch (const plataforma::ErrorBaseDatos& e) {
        // A failed query counts as a refusal: with the conditions unknown, the save must not
        // start.
        rechazo = e.Mensaje();
    }
    if (!rechazo.isEmpty()) {
        plataforma::MsgBox(rechazo, plataforma::Crítico, kTítuloRecibir);
        return Confirmación::Quedarse;
    }
    if (plataforma::MsgBox(QStringLiteral("Se va a crear una compra basada en esta orden ¿desea continuar?"),
                           plataforma::SíNo + plataforma::Pregunta, QStringLiteral("Registrar Orden de compra")) != plataforma::Sí)
        return Confirmación::Salir;
    return Confirmación::Seguir;
}

void SubOrdenCompraCrearCompra::RevisarAntesDeGrabar(plataforma::Conexión& c) {
    // Another workstation may have received the order since the question.
    const QString rechazo = Rechazo(c, false);
    // This step returns nothing, so the exception is what ends the save before a purchase is
    // created.
    if (!rechazo.isEmpty()) throw plataforma::ErrorBaseDatos(plataforma::CategoríaError::Otro, rechazo);
}

// Creates the purchase from the order just saved. The order of the steps matters: the header comes
// first because the lines need its id, the lines and rates must be in place before withholdings
// and totals are computed, and posting comes last, on finished figures. Any check that fails
// throws.
void SubOrdenCompraCrearCompra::EscribirExtras(plataforma::Conexión& c) {
    // Cleared first and filled only on the last line, so an attempt that throws midway leaves "0"
    // and not the id of an unfinished purchase.
    compra_ = QStringLiteral("0");
    const long long id = IdRegistro().toLongLong();
    // The order as this save wrote it: its supplier and header values go to the purchase.
    plataforma::Registros o = c.Consultar(
        QStringLiteral("SELECT IdEmpresa, IdProveedor, NúmeroFactura, FacturarIVA, AplicaRetención, TipoRetención, "
                       "BaseRetención, Retención, Descuento, FacturarIvaDescuento, ValorDescuento, ReteIva, IdAutorizo, "
                       "Contacto FROM Pedidos WHERE IdPedido = ?"),
        {id});
    if (o.Fin()) throw plataforma::ErrorBaseDatos(plataforma::CategoríaError::Otro, QStringLiteral("La orden de compra no existe"));
    // A null supplier becomes 0 and is refused by the check that follows.
    const long long proveedor = o.Campo(1).EsNulo() ? 0 : o.Campo(1).Entero();
    if (proveedor <= 0 ||
        c.Consultar(QStringLiteral("SELECT COUNT(*) FROM ProveedoresConsulta WHERE IdProveedor = ?"), {proveedor}).Campo(0).Entero() == 0)
        throw plataforma::ErrorBaseDatos(plataforma::CategoríaError::Otro,
                                         QStringLiteral("El tercero de la orden no está registrado como proveedor"));
    // Null or empty numbers become 0, so an order without a company passes "0" on.
    auto entero = [](const Valor& v) { return v.EsNulo() || v.EsVacío() ? 0LL : v.Entero(); };
    const QString empresa = QString::number(entero(o.Campo(0)));
    const QString factura = o.Campo(2).EsNulo() ? QString() : o.Campo(2).Texto();
    const QString compra = NuevaFacturaCompra(Estación{c, comun::VariablesBaseria()}, empresa, QString::number(proveedor),
                                              QString::number(id), factura,
                                              comun::VariablesBaseria().SWComprasTallerInventario, QStringLiteral("0"), 1);
    // An empty or non-numeric answer converts to 0, so the test below also catches a creation that
    // returned no usable id.
    const long long idCompra = compra.trimmed().toLongLong();
    if (idCompra <= 0)
        throw plataforma::ErrorBaseDatos(plataforma::CategoríaError::Otro, QStringLiteral("No se creó la compra de la orden"));
    // The purchase is finished with the order's save: it is saved, not a draft.
    basedatos::MarcarGrabado(c, QStringLiteral("Compras"), QStringLiteral("IdCompra"), idCompra);
    // The order is received once: a second workstation converting it meanwhile changes no row here.
    if (c.Ejecutar(QStringLiteral("UPDATE Pedidos SET IdEstado = 1, IdCompra = ? WHERE IdPedido = ? AND COALESCE(IdCompra, 0) = 0"),
                   {idCompra, id}) != 1)
        throw plataforma::ErrorBaseDatos(plataforma::CategoríaError::Otro,
                                         QStringLiteral("Esta orden ya se convirtió en otra compra"));
    // Copies the lines with something received, at the received quantity: 8 of 10 ordered enters
    // as 8, and a line with 0 or null gives no row. A missing package becomes 70 and missing units
    // become 1. The left join keeps a line whose product is not found, with tax type 0. The
    // order's company fills both IdEmpresa and IdAsume.
    c.Ejecutar(QStringLiteral(
                   "INSERT INTO ComprasDetalles (IdCompra, IdUsuario, IdEmpresa, IdAsume, IdProducto, Cantidad, IdEmpaque, "
                   "UnidadesxEmpaque, PrecioUnidad, IvaPorcentaje, Descuento, ValorDescuento, IdTipoImpuesto, Existencia, Nota) "
                   "SELECT ?, ?, ?, ?, d.IdProducto, d.CantidadRecibida, "
                   "CASE WHEN COALESCE(d.IdEmpaque, 0) > 0 THEN d.IdEmpaque ELSE 70 END, "
                   "CASE WHEN COALESCE(d.UnidadesxEmpaque, 0) > 0 THEN d.UnidadesxEmpaque ELSE 1 END, "
                   "COALESCE(d.PrecioUnidad, 0), COALESCE(d.IvaPorcentaje, 0), COALESCE(d.Descuento, 0), 0, "
                   "COALESCE(p.IdTipoImpuesto, 0), 0, d.Nota "
                   "FROM PedidosDetalles d LEFT JOIN Productos p ON p.IdProducto = d.IdProducto "
                   "WHERE d.IdPedido = ? AND d.CantidadRecibida > 0 ORDER BY d.Número"),
               {idCompra, comun::VariablesBaseria().IdUsuario.toLongLong(), entero(o.Campo(0)), entero(o.Campo(0)), id});
    auto decimal = [](const Valor& v) { return DecimalDeValor(v); };
    // Carries the order's header over to the purchase before anything is computed from it. The
    // withholding rate goes through DecimalFino, which keeps places beyond four, so 0.41425 is not
    // cut to 0.4142. Contacto is passed as read, so a null stays null, while null numbers become
    // 0.
    c.Ejecutar(QStringLiteral("UPDATE Compras SET FacturarIVA = ?, AplicaRetención = ?, TipoRetención = ?, BaseRetención = ?, "
                              "Retención = ?, Descuento = ?, FacturarIvaDescuento = ?, ValorDescuento = ?, ReteIva = ?, "
                              "IdAutorizo = ?, Contacto = ? WHERE IdCompra = ?"),
               {entero(o.Campo(3)), entero(o.Campo(4)), entero(o.Campo(5)), decimal(o.Campo(6)), plataforma::DecimalFino::DesdeValor(o.Campo(7)).ComoValor(),
                decimal(o.Campo(8)), entero(o.Campo(9)), decimal(o.Campo(10)), decimal(o.Campo(11)), entero(o.Campo(12)),
                o.Campo(13), idCompra});
    // The supplier's withholdings computed on the lines received, and the
    // purchase's totals stored: what the supplier is owed counts from now on.
    basedatos::RecalcularRetencionesCompra(c, idCompra);
    // Follows the withholdings because what the supplier is owed is stored net of them.
    GrabarTotalesCompra(c, idCompra, RetenciónÚnica::Bruto);
    // A fixed discount beyond the goods received would make a purchase worth
    // less than zero: refused with the reason, before anything is posted.
    RechazarCompraNegativa(c, idCompra);
    // The purchase is posted with its creation, so that no voucher can pay a
    // purchase whose inventory, VAT and withholdings are not yet in the books;
    // a purchase dated in a closed month is refused and nothing is written.
    plataforma::Registros f =
        c.Consultar(QStringLiteral("SELECT FechaCompra, IdEmpresa FROM Compras WHERE IdCompra = ?"), {idCompra});
    // The date tested is the purchase's own, read back from its row, not one of the order's.
    // Without a row the date is invalid and the company 0.
    const QDate fecha = f.Fin() ? QDate() : f.Campo(0).Fecha();
    // "-1" is the one answer treated as a refusal; the date is passed as day, month and year text.
    if (ValidarFecha(fecha.toString(QStringLiteral("dd/MM/yyyy")), QString::number(f.Fin() ? 0 : entero(f.Campo(1)))) ==
        QLatin1String("-1"))
        throw plataforma::ErrorBaseDatos(plataforma::CategoríaError::Otro,
                                         QStringLiteral("No se puede contabilizar un documento con fecha anterior a un cierre contable"));
    // Type 2 is the purchase. The procedure takes the id as text, hence the trimmed string and not
    // idCompra.
    c.Ejecutar(basedatos::ProcedimientoDeTipo(2) + QStringLiteral(" ?"), {compra.trimmed()});
    compra_ = QString::number(idCompra);
}

void SubOrdenCompraCrearCompra::keyPressEvent(QKeyEvent* e) {
    // Escape does not leave: only "Salir y cancelar" and the close box do.
    if (e->key() == Qt::Key_Escape) {
        // Accepting the key without calling the base class ends its handling here; other keys
        // follow the frame's usual path.
        e->accept();
        return;
    }
    MarcoDocumento::keyPressEvent(e);
}

}  // namespace baseria::compras
