/*
 * Builds the purchase-order form for both editors and keeps its header boxes consistent with each
 * other. DescripciónPedido lays out boxes, grid columns and totals, and the constructor hands that
 * layout to the document frame. When a header box changes, CambioEncabezado reads the supplier or
 * withholding concept from the database, copies the result into other boxes and then recalculates
 * the totals. The derived editors read those boxes through Caja and TasaCaja, so the boxes are the
 * shared state. códigoMostrado_ keeps the last order number seen, which tells a newly drawn number
 * from an unchanged one.
 */
#include "baseria/compras/sub_pedido_base.h"

#include "comun/conexion_compartida.h"
#include "comun/funciones_standar.h"
#include "comun/variables.h"
#include "lustrin/fuentes.h"
#include "plataforma/dialogos.h"
#include "telarin/grid/grid_editable.h"
#include "telarin/textbox/textbox.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

namespace baseria::compras {

using editores::CajaDocumento;
using editores::DescripciónEditor;
using plataforma::Decimal;
using plataforma::Valor;

namespace {


// A lookup may hand over its columns joined by "|"; the key is the first piece, so "15|Name|..."
// gives "15".
QString Clave(const Valor& v) { return v.TextoInvariante().section(u'|', 0, 0).trimmed(); }
// Null and empty database values count as 0, so the arithmetic and the comparisons with 1 need no
// checks of their own.
Decimal D(const Valor& v) { return v.EsNulo() || v.EsVacío() ? Decimal() : v.Decimal(); }

const char* const kTextoComando = "Digite el código del producto";

}  // namespace

// ConvertirPunto runs before the parse so that either decimal mark is read; a text that still is
// no number gives 0 instead of an error.
Decimal DecimalPedido(const QString& texto) {
    return Decimal::Leer(comun::ConvertirPunto(texto.trimmed())).value_or(Decimal());
}

// The layout is positional. The boxes must stay in the order of CajaPedido, the columns in the
// order of the numbers used by Importes and CambioColumna, and the totals in the order of each
// editor's CajaTotal. Inserting or moving an entry here means changing those places too.
DescripciónEditor DescripciónPedido(const OpcionesPedido& o) {
    DescripciónEditor d;
    // Header, lines, key, code box, first box locked, last button the lock hides,
    // line panel, date check, posting type (none), renumbering prefix.
    d.variación = {o.editor, QStringLiteral("Pedidos"), QStringLiteral("PedidosDetalles"), QStringLiteral("IdPedido"),
                   kPedCódigo, 0, 4, false, false, 0, QStringLiteral("PD")};
    d.título = QStringLiteral("PEDIDO DE MERCANCIA");
    d.botones = QStringLiteral(
        "0|0|0|0|0;Salir|Grabar los cambios y salir|Agregar detalle de la compra|Borrar detalle de la compra|"
        "Agregar observación ;||||");
    d.iconos = {IconoBarra::Salir, IconoBarra::Grabar, IconoBarra::Agregar, IconoBarra::BorrarDetalle, IconoBarra::Buscar};
    d.notaPregunta = QStringLiteral("Ingrese la observación de la compra");
    d.notaTítulo = QStringLiteral("Pedidos");
    d.ancho = 14400;
    d.alto = 9600;
    const double fuera = -4000;  // loaded and saved, never shown
    // Two boxes edit the same field, IdProveedor: one lookup shows the company name and the other
    // the document number. Both put IdProveedor first, which is the piece Clave takes.
    const char* proveedor =
        "IdProveedor,Empresa,Dirección,Teléfono1,NombreContacto,DíasFactura,FacturaIva,AplicaRetención,"
        "FacturaIVAIncluido,IdRetención";
    const char* nit =
        "IdProveedor,DocNúmero,Dirección,Teléfono1,NombreContacto,DíasFactura,FacturaIva,AplicaRetención,"
        "FacturaIVAIncluido,IdRetención";
    const double f1 = 520, f2 = 1120, f3 = 1720, f4 = 2320;
    d.cajas = {
        editores::CajaEditor("CódigoPedido", "", fuera, fuera, 1200, 0, 0, "", "", true),
        editores::CajaEditor("FechaPedido", "Fecha pedido", 240, f1, 1400, 26),
        editores::CajaEditor("FechaFactura", "Asentada", 1760, f1, 1400, 26),
        editores::CajaEditor("FechaVencimiento", "Vence", 3280, f1, 1400, 26, 0, "", "", true),
        editores::CajaEditor("NúmeroFactura", "Factura No", 4800, f1, 1600),
        editores::CajaEditor("IdProveedor", "Proveedor", 240, f2, 4400, 0, 2, "ProveedoresConsulta", proveedor),
        editores::CajaEditor("IdProveedor", "NIT O C.C.", 4760, f2, 1800, 0, 2, "ProveedoresConsulta", nit),
        editores::CajaEditor("DirecciónProveedor", "Dirección", 6680, f2, 3200),
        editores::CajaEditor("TeléfonoProveedor", "Teléfono", 10000, f2, 1800),
        editores::CajaEditor("Contacto", "Vendedor", 11920, f2, 2240),
        editores::CajaEditor("TiempoPago", "Días para pago", 240, f3, 1300),
        editores::CajaEditor("FacturarIVA", "Factura I.V.A.", 1660, f3, 1500, 0, 1),
        editores::CajaEditor("SWIvaIncluido", "esta incluido en el precio", 3280, f3, 2500, 0, 1),
        editores::CajaEditor("AplicaRetención", "Aplicar retención", 5900, f3, 1900, 0, 1),
        editores::CajaEditor("TipoRetención", "Concepto retención", 7920, f3, 3600, 0, 2, "RetencionesConsulta",
                "IdRetención,Retención,Porcentaje,Base"),
        editores::CajaEditor("Descuento", "Descuento %", 7920, f4, 1200, 12),
        editores::CajaEditor("ReteIva", "Rete I.V.A.", 11640, f3, 1400, 7),
        editores::CajaEditor("IdAutorizo", "Empleado que autoriza la compra", 240, f4, 4400, 0, 2, "Empleados",
                "IdEmpleado,NombreEmpleado"),
        editores::CajaEditor("Retención", "", fuera, fuera, 1200, 12, 0, "", "", true),
        editores::CajaEditor("BaseRetención", "", fuera, fuera, 1200, 7, 0, "", "", true),
        editores::CajaEditor("FacturarIvaDescuento", "Desc", 9240, f4, 900, 0, 1),
        editores::CajaEditor("ValorDescuento", "Valor descuento", 10260, f4, 1600, 7),
        editores::CajaEditor("Numeración", "", fuera, fuera, 1600, 0, 0, "", "", true),
        editores::CajaEditor("IdEmpresa", "Empresa", 4760, f4, 3040, 0, 2, "EmpresasContables", "IdEmpresa,Nombre"),
    };
    d.txtEmpresa = kPedEmpresa;
    d.txtNumeración = kPedNumeración;
    d.cajasParte = {kPedProveedor, kPedNit};
    QStringList c;
    // Columns count from 0. By package, 0 to 4 are product, quantity, package, price and VAT rate,
    // and 6 is the line discount; 5, 7 and 8 are "%" columns with no field, filled from the cells
    // Importes returns. The fourth column asked of the product lookup is the VAT rate, which
    // CambioColumna reads as f[3].
    if (o.empaque) {
        c << QStringLiteral("IdProducto|Descripción|4500|0|0|2|ProductosLista|IdProducto,NombreProducto,PrecioCosto,"
                            "IvaPorcentaje|Nota|0|0|0||Activo=0|2")
          << QStringLiteral("Cantidad|Cant|700|1|2|0||||0|0|0||")
          << QStringLiteral("IdEmpaque|Presentación|1200|0|0|2|ProductosEmpaques|Id,NombreEmpaque,UnidadesxEmpaque||0|0|0||")
          << QStringLiteral("PrecioUnidad|Precio Unidad|1300|1|7|0||||0|0|0||")
          << QStringLiteral("IvaPorcentaje|I.V.A.%|800|1|12|0||||0|0|0||")
          << QStringLiteral("%|IVA |1200|1|6|0||||0|1|0||")
          << QStringLiteral("Descuento|Desc %|700|1|11|0||||0|0|0||")
          << QStringLiteral("%|Descuento|1000|1|6|0||||0|1|0||")
          << QStringLiteral("%|Valor Bruto|1200|1|6|0||||0|1|1||");
        // Seven labels for seven slots: AjustarTotales of the package editor returns early if it
        // is given fewer.
        d.totales = {QStringLiteral("Bruto"),         QStringLiteral("Descuento 1"), QStringLiteral("Sub Total"),
                     QStringLiteral("IVA"),           QStringLiteral("Desc especial"), QStringLiteral("Retención"),
                     QStringLiteral("Neto Pagar")};
    } else {
        // Without packages the product lookup also brings ValorConversión, ahead of the VAT rate,
        // so the rate is piece 4 here and piece 3 in the other layout. Price comes before
        // quantity, and the computed columns are 4 and 5.
        c << QStringLiteral("IdProducto|Descripción|5900|0|0|2|Productos|IdProducto,NombreProducto,PrecioCosto,"
                            "ValorConversión,IvaPorcentaje|Nota|0|0|0||")
          << QStringLiteral("PrecioUnidad|Precio Unidad|1400|1|7|0||||0|0|0||")
          << QStringLiteral("Cantidad|Cant|800|1|2|0||||0|0|0||")
          << QStringLiteral("IvaPorcentaje|I.V.A.|900|1|12|0||||0|0|0||")
          << QStringLiteral("%|Total|1400|1|7|0||||0|1|1||")
          << QStringLiteral("%|TotalIva|1200|1|2|3||||0|1|0||");
        d.totales = {QStringLiteral("Bruto"), QStringLiteral("Desc"),  QStringLiteral("Neto"),
                     QStringLiteral("IVA"),   QStringLiteral("Total"), QStringLiteral("Retención")};
    }
    d.columnas = c.join(u';') + u';';
    d.formatoTotales = 7;
    return d;
}

// The base constructor receives the finished description first; the body relies on Txt already
// holding the boxes, indexed by CajaPedido.
EditorPedido::EditorPedido(const OpcionesPedido& o, QWidget* padre) : MarcoDocumento(DescripciónPedido(o), padre) {
    Txt[kPedTipoRetención]->setToolTip(QStringLiteral("Concepto por el cual se aplica la retención y la base"));
    Txt[kPedDescuento]->setToolTip(QStringLiteral("Descuento en porcentaje"));
    Txt[kPedFactura]->setToolTip(QStringLiteral("Número de factura del proveedor"));
    Txt[kPedProveedor]->setToolTip(QStringLiteral("Nombre del proveedor"));
    Txt[kPedNit]->setToolTip(QStringLiteral("Número de la cedula o el N.I.T.  del proveedor"));
    Txt[kPedFacturarIva]->setToolTip(QStringLiteral("El proveedor factura con I.V.A."));
    Txt[kPedIvaIncluido]->setToolTip(QStringLiteral("Se descuenta el I.V.A. del precio digitado en el precio unidad"));
    Txt[kPedAplicaRetención]->setToolTip(QStringLiteral("Se le aplica retención a el proveedor"));
    Txt[kPedDescuentoAntesIva]->setToolTip(QStringLiteral("Aplicar descuento antes del I.V.A."));
    Txt[kPedValorDescuento]->setToolTip(QStringLiteral("Descuento que se apliacará después del IVA"));
    Txt[kPedReteIva]->setToolTip(QStringLiteral("Valor del Rete .IV.A."));
    Txt[kPedEmpresa]->setToolTip(QStringLiteral("Empresa contable"));
    Txt[kPedDirección]->setToolTip(QStringLiteral("Dirección de la empresa"));
    Txt[kPedVendedor]->setToolTip(QStringLiteral("Vendedor o asesor"));
    Txt[kPedDíasPago]->setToolTip(QStringLiteral("Tiempo de gracia para el pago de la factura"));
    Txt[kPedAsentada]->setToolTip(QStringLiteral("Fecha de registro de la compra"));
    Txt[kPedVence]->setToolTip(QStringLiteral("Fecha de vencimiento de la factura"));

    // The order's number, at the right of the first header rows.
    auto* rótulo = new QLabel(QStringLiteral("NUMERO PEDIDO"), this);
    rótulo->setFont(lustrin::Fuente(QStringLiteral("Arial"), 8, true));
    rótulo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    UbicarTwips(rótulo, 10200, 460, 3960, 220);
    UbicarTwips(LblCódigo, 6600, 660, 7560, 420);

    // The code box exists only in the editor by package. Elsewhere TxtComando stays nullptr, so it
    // must be tested before use, as Abrir and keyPressEvent do.
    if (o.empaque) {
        TxtComando = new QLineEdit(this);
        TxtComando->setPlaceholderText(QString::fromUtf8(kTextoComando));
        TxtComando->setToolTip(QString::fromUtf8(kTextoComando));
        UbicarTwips(TxtComando, 3600, 30, 3255, 360);
        TxtComando->raise();
        // An apostrophe typed in the box becomes a dash.
        QObject::connect(TxtComando, &QLineEdit::textEdited, this, [this](const QString& t) {
            // The replacement keeps the length of the text, so the saved cursor position stays
            // valid; without restoring it, setText would leave the cursor at the end. setText does
            // not emit textEdited, so this handler does not call itself.
            if (!t.contains(u'\'')) return;
            const int cursor = TxtComando->cursorPosition();
            TxtComando->setText(QString(t).replace(u'\'', u'-'));
            TxtComando->setCursorPosition(cursor);
        });
    }
}

void EditorPedido::Abrir(const QString& idRegistro, unsigned char nuevo, unsigned char bloquear) {
    MarcoDocumento::Abrir(idRegistro, nuevo, bloquear);
    // Taken after the frame has loaded the order, so that the number it opened with is not
    // mistaken for a new one when the company box changes.
    códigoMostrado_ = Txt[kPedCódigo]->Text().Texto();
    if (TxtComando) {
        // A locked order adds nothing, not even by its code.
        TxtComando->clear();
        TxtComando->setVisible(!SoloLectura());
        TxtComando->raise();
    }
}

// The derived editors read discounts, flags and bases through here. An index out of range, an
// empty box or a text that is no number gives 0, so a missing rate simply discounts or withholds
// nothing.
Decimal EditorPedido::Caja(int índice) const {
    if (índice < 0 || std::size_t(índice) >= Txt.size()) return Decimal();
    const Valor v = Txt[std::size_t(índice)]->Text();
    if (v.EsNulo() || v.EsVacío()) return Decimal();
    // A box may hold a number or the text as typed; the text goes through DecimalPedido so that
    // its decimal mark is understood.
    return v.EsNúmero() ? v.Decimal() : DecimalPedido(v.TextoInvariante());
}

plataforma::DecimalFino EditorPedido::TasaCaja(int índice) const {
    if (índice < 0 || std::size_t(índice) >= Txt.size()) return {};
    return plataforma::DecimalFino::DesdeValor(Txt[std::size_t(índice)]->Text());
}

Decimal EditorPedido::Número(int fila, const char* campo) const { return D(CampoLínea(fila, QString::fromUtf8(campo))); }

void EditorPedido::Refrescar(int fila, int columna) { MS->RefrescarFila(fila, columna); }

// A new line takes its company from the program's variables, not from the order's company box.
std::vector<std::pair<QString, Valor>> EditorPedido::CamposLíneaNueva() const {
    return {{QStringLiteral("IdEmpresa"), Valor(static_cast<long long>(comun::VariablesBaseria().IdEmpresa))}};
}

// The supplier can be chosen by name or by document number, and either box fills the same data.
// Recalcular comes last because the branches above may change the VAT flag, the withholding rate
// and the base that the totals read.
void EditorPedido::CambioEncabezado(int índice, const Valor& valor) {
    if (índice == kPedProveedor || índice == kPedNit) InformaciónProveedor(Clave(valor));
    if (índice == kPedTipoRetención) ConceptoRetención(Clave(valor));
    if (índice == kPedEmpresa) {
        // A new number (or the first one back) is also the order's invoice number.
        const QString código = Txt[kPedCódigo]->Text().Texto();
        // Without this test, choosing a company that leaves the number as it was would overwrite
        // an invoice number typed by hand.
        if (código != códigoMostrado_) {
            Txt[kPedFactura]->LlenarDatos(Valor(código), 0, 1);
            códigoMostrado_ = código;
        }
    }
    Recalcular();
}

void EditorPedido::RevisarAntesDeGrabar(plataforma::Conexión& c) {
    (void)c;
    // The frame took the new company's number again under the save's lock.
    const QString código = Txt[kPedCódigo]->Text().Texto();
    // The number can differ from the one shown while editing, so the invoice number is brought
    // into line before the save. When no new number was drawn, a typed invoice number stays.
    if (!NumeraciónAnterior().isEmpty() && código != códigoMostrado_) {
        Txt[kPedFactura]->LlenarDatos(Valor(código), 0, 1);
        códigoMostrado_ = código;
    }
}

// Copies the supplier's address, phone, contact, payment days and tax settings into the header,
// replacing what was there. An empty key or a supplier not found changes nothing.
void EditorPedido::InformaciónProveedor(const QString& proveedor) {
    if (proveedor.isEmpty()) return;
    try {
        plataforma::Registros r = comun::ConexiónCompartida()->Consultar(
            QStringLiteral("SELECT Dirección, Teléfono1, NombreContacto, DíasFactura, FacturaIva, FacturaIVAIncluido, "
                           "AplicaRetención, IdRetención FROM ProveedoresConsulta WHERE IdProveedor = ?"),
            {proveedor.toLongLong()});
        if (r.Fin()) return;
        auto poner = [&](int caja, const Valor& v) { Txt[std::size_t(caja)]->LlenarDatos(v, 0, 1); };
        poner(kPedDirección, r.Campo(0));
        poner(kPedTeléfono, r.Campo(1));
        poner(kPedVendedor, r.Campo(2));
        poner(kPedDíasPago, r.Campo(3));
        // Flags are stored as exactly 1 or 0, because FacturaIva and IvaIncluido compare the box
        // with 1; null and other values become 0.
        poner(kPedFacturarIva, Valor(D(r.Campo(4)) == Decimal(1) ? 1 : 0));
        poner(kPedIvaIncluido, Valor(D(r.Campo(5)) == Decimal(1) ? 1 : 0));
        // Withholding needs both the supplier's own flag and the program-wide setting for
        // purchases; either one missing turns it off.
        const bool retiene = D(r.Campo(6)) == Decimal(1) &&
                             comun::VariablesBaseria().AplicarRetenciónCompras.trimmed() == QLatin1String("1");
        const Valor concepto = r.Campo(7);
        if (retiene) {
            poner(kPedAplicaRetención, Valor(1));
            poner(kPedTipoRetención, concepto);
            // The concept box holds only the id, so the rate and base that the totals use are read
            // separately.
            ConceptoRetención(concepto.TextoInvariante().trimmed());
        } else {
            // All four boxes are cleared so that the previous supplier's concept, rate and base do
            // not stay on the order.
            poner(kPedAplicaRetención, Valor(0));
            poner(kPedTipoRetención, Valor(0));
            poner(kPedRetención, Valor(Decimal()));
            poner(kPedBaseRetención, Valor(Decimal()));
        }
    } catch (const plataforma::ErrorBaseDatos&) {
        // A supplier that cannot be read leaves the boxes filled so far as they are.
    }
}

// Fills the hidden rate and base boxes from the concept. An empty or unknown concept writes 0 in
// both, while a failed query returns early and keeps the earlier values.
void EditorPedido::ConceptoRetención(const QString& concepto) {
    plataforma::DecimalFino tasa;
    Decimal base;
    if (!concepto.isEmpty()) {
        try {
            plataforma::Registros r = comun::ConexiónCompartida()->Consultar(
                QStringLiteral("SELECT Porcentaje, Base FROM RetencionesConsulta WHERE IdRetención = ?"),
                {concepto.toLongLong()});
            if (!r.Fin()) tasa = plataforma::DecimalFino::DesdeValor(r.Campo(0)), base = D(r.Campo(1));
        } catch (const plataforma::ErrorBaseDatos&) {
            return;
        }
    }
    // The rate is written from a DecimalFino, not a Decimal, to keep the decimal places that
    // TasaCaja reads back.
    Txt[kPedRetención]->LlenarDatos(tasa.ComoValor(), 0, 1);
    Txt[kPedBaseRetención]->LlenarDatos(Valor(base), 0, 1);
}

void EditorPedido::keyPressEvent(QKeyEvent* e) {
    // Escape never leaves an order: it brings the focus to the code box, if any.
    if (e->key() == Qt::Key_Escape) {
        // Accepting the event stops Qt from passing the key on to the parent widget, and the
        // return keeps it from the frame's own handler.
        e->accept();
        if (TxtComando && TxtComando->isVisible()) TxtComando->setFocus();
        return;
    }
    MarcoDocumento::keyPressEvent(e);
}

}  // namespace baseria::compras
