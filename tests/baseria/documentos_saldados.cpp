// Documents that something settles or a closed period holds, on both engines:
// an invoice with a receipt or a customer note, a purchase with a voucher or a
// supplier note, a note taken by a receipt or a voucher, an invoice, receipt or
// voucher of a closed cash day, any of them dated in a closed month. Each opens
// read-only in its editor with one line saying why, whatever the user's rights;
// one opened editable before another workstation settles it refuses its save
// with that line and writes nothing; a new document that a receipt or voucher
// settles refuses to be voided by leaving it. Every test ends with the debts
// equal to the ledger.
#include "tesoreria_datos.h"

#include "basedatos/documentos/documentos_saldados.h"
#include "baseria/compras/sub_compra.h"
#include "baseria/compras/sub_compra_basica.h"
#include "baseria/compras/sub_compra_codigo.h"
#include "baseria/compras/sub_compra_descuento.h"
#include "baseria/compras/sub_compra_empaque.h"
#include "baseria/compras/sub_compra_ico.h"
#include "baseria/compras/sub_compra_saludable.h"
#include "baseria/compras/sub_compra_talla_referencia.h"
#include "baseria/notas/sub_notas_clientes.h"
#include "baseria/notas/sub_notas_clientes_elect.h"
#include "baseria/notas/sub_notas_proveedores.h"
#include "baseria/notas/sub_notas_proveedores_elect.h"
#include "baseria/tesoreria/sub_recibo_cartera.h"
#include "baseria/ventas/sub_factura.h"
#include "baseria/ventas/sub_factura_codigo.h"
#include "baseria/ventas/sub_factura_electronica.h"
#include "baseria/ventas/sub_factura_empaque.h"
#include "baseria/ventas/sub_factura_precio_neto.h"
#include "baseria/ventas/sub_factura_referencia_beneficiario.h"
#include "baseria/ventas/sub_factura_talla_referencia.h"
#include "plataforma/configuracion.h"
#include "telarin/grid/celdas_grid.h"

#include <QLabel>
#include <QTemporaryDir>

#include <functional>
#include <memory>

namespace {

using baseria::editores::MarcoDocumento;
using plataforma::Decimal;
using plataforma::Valor;
using pruebas_tesoreria::D;

// Both overloads turn Qt texts into std::string, so a failed EXPECT_EQ prints readable text. The
// list version puts one stored row per line, which makes a changed row easy to spot in the failure
// output.
std::string T(const QString& t) { return t.toStdString(); }
std::string T(const QStringList& l) { return l.join(QStringLiteral("\n")).toStdString(); }

// Datos, Editor and Crear each switch over these values and end in an empty result, a null editor
// or id 0. A new kind needs its case in each of them, and in OtraPaga if a receipt or voucher can
// settle it.
enum class Clase { Factura, Compra, NotaCliente, NotaProveedor, Recibo, Egreso };
// What another workstation does to hold the document.
enum class Saldador { Recibo, Egreso, Nota, DíaCerrado, MesCerrado };

// What a save shows when the month was closed after the editor was opened. It differs from the
// line DocumentoRetenido gives for the same document, so the first test picks one or the other by
// the last thing that happened.
const QString kMesCerradoAlGrabar =
    QStringLiteral("No se puede contabilizar un documento con fecha anterior a un cierre contable");

// The tables of each kind, its posting type and its editor on the frame.
struct DatosClase {
    // The names are UTF-8 literals, some with accents such as NotasCrédito, so each use goes
    // through QString::fromUtf8 before entering a statement.
    const char* encabezado;
    const char* detalles;
    // The key column has the same name in the header and in the detail table, so one field serves
    // both queries. It does not identify the kind by itself: both notes use IdNota, and receipts
    // and vouchers share IdPago.
    const char* clave;
    // The number LíneasAsiento takes, together with the id, to find the document's entry. It must
    // agree with the numbers given to Contabilizar and ProcedimientoDeTipo in the fixture.
    int tipoContable;
};
DatosClase Datos(Clase k) {
    switch (k) {
    case Clase::Factura: return {"Facturas", "FacturasDetalles", "IdFactura", 1};
    case Clase::Compra: return {"Compras", "ComprasDetalles", "IdCompra", 2};
    // The table names run against what one may expect: a customer's note lives in NotasDebito with
    // type 8, a supplier's in NotasCrédito with type 7. NuevaNota follows the same pairing.
    case Clase::NotaCliente: return {"NotasDebito", "NotasDebitoDetalles", "IdNota", 8};
    case Clase::NotaProveedor: return {"NotasCrédito", "NotasCréditoDetalles", "IdNota", 7};
    case Clase::Recibo: return {"RecibosCaja", "Reciboscajadetalle", "IdPago", 3};
    case Clase::Egreso: return {"Egresos", "EgresosDetalles", "IdPago", 4};
    }
    return {};
}

// Gives a new, unopened editor for each call; the caller owns it and drives it through the common
// frame with Abrir and Operación. One editor stands for each kind here, and
// CadaEditorDeLaClaseLoAbreSóloLectura goes through the other variants.
std::unique_ptr<MarcoDocumento> Editor(Clase k) {
    switch (k) {
    case Clase::Factura: return std::make_unique<baseria::ventas::SubFacturaElectronica>();
    case Clase::Compra: return std::make_unique<baseria::compras::SubCompra_Basica>();
    case Clase::NotaCliente: return std::make_unique<baseria::notas::SubNotasClientes_Elect>();
    case Clase::NotaProveedor: return std::make_unique<baseria::notas::SubNotasProveedores_Elect>();
    case Clase::Recibo: return std::make_unique<baseria::tesoreria::SubRecibo>();
    case Clase::Egreso: return std::make_unique<baseria::tesoreria::SubEgreso>();
    }
    return nullptr;
}

// Two connections play two workstations: the documents are created and read through c_, while
// otra_ settles them behind the open editor's back. A test creates a document, optionally opens
// it, calls OtraSalda and then compares what is stored with a copy read earlier.
class Saldados : public pruebas_tesoreria::BaseTesorería {
protected:
    void SetUp() override {
        BaseTesorería::SetUp();
        // The base SetUp can end without a connection. Nothing below can run then, and otra_ stays
        // null.
        if (!c_) return;
        // These tables are emptied first because the rows below are inserted with fixed ids, which
        // the products, the document lines and OtraSalda refer to by number.
        for (const char* t : {"ProductosSeriales", "ProductosEmpaques", "Conf_ImpuestoDetalles", "Facturas_Formas_Pagos",
                              "CierreDiarioCaja"})
            c_->Ejecutar(QStringLiteral("DELETE FROM ") + QString::fromUtf8(t));
        c_->Ejecutar(QStringLiteral("INSERT INTO ProductosEmpaques (Id, NombreEmpaque, UnidadesxEmpaque) VALUES (70, 'UNIDAD', 1)"));
        // The ids are what IdTipoImpuesto holds in products and lines: 1 for the VAT, 2 for the
        // consumption tax. Rates are stored as fractions, so 0.19 means 19 %.
        c_->Ejecutar(QStringLiteral("INSERT INTO Conf_ImpuestoDetalles (Id, Nombre, Porcentaje, Codigo) VALUES "
                                    "(1, 'IVA 19%', 0.19, '01'), (2, 'ICO 8%', 0.08, '04')"));
        // The consumption-tax dish has IvaPorcentaje 0 and tax type 2; its 8 % is written on each
        // invoice line in ICO_Porcentaje. Both products use the pack 70 created above.
        c_->Ejecutar(QStringLiteral("INSERT INTO Productos (IdProducto, CódigoProducto, NombreProducto, PrecioVenta, "
                                    "PrecioCosto, IvaPorcentaje, IdTipoImpuesto, SwExigirSerial, IdEmpaque, LlevarSaldo) "
                                    "VALUES (1, 'B-01', 'Bandeja paisa', 12500, 0, 0.19, 1, 0, 70, 0), "
                                    "(2, 'P-02', 'Plato del día', 32000, 0, 0, 2, 0, 70, 0)"));
        // Each side's notes can be taken by the other side's document: the
        // customer 5 also supplies, the supplier 8 also buys.
        c_->Ejecutar(QStringLiteral("INSERT INTO Clientes (IdCliente) VALUES (8)"));
        c_->Ejecutar(QStringLiteral("INSERT INTO Proveedores (IdProveedor) VALUES (5)"));
        // There is no WHERE, so it must come after the insert above to reach supplier 5 as well.
        c_->Ejecutar(QStringLiteral("UPDATE Proveedores SET FacturaIva = 1"));
        // The till's cash day No. 2, still open.
        c_->Ejecutar(QStringLiteral("INSERT INTO CierreDiarioCaja (IdCierre, Fecha, IdUsuario, IdCuenta, IdEstado) "
                                    "VALUES (2, ?, 7, 1, 0)"),
                     {QDate(2026, 11, 20)});
        // Made from c_ once the common rows are written. From here on, whatever goes through otra_
        // counts as another workstation's work.
        otra_ = pruebas_contabilidad::OtraConexión(*c_);
    }
    void TearDown() override {
        // The second connection is let go before the base class takes down the first one, from
        // which it was made.
        otra_.reset();
        BaseTesorería::TearDown();
    }

    // --- The documents, each posted as its save posts it ---

    // A sale on credit to customer 5 on 20/11/2026: two dishes at 32,000 with
    // 8 % consumption tax and one tray at 12,500 with 19 % VAT less 10 %.
    long long NuevaFactura(long long díaCaja = 0) {
        // The counter gives each document its own number: the first gets Numeración FA0100000001
        // and code 1001. díaCaja goes into IdCierre; with the default 0 the invoice does not
        // belong to cash day 2, so closing that day does not hold it.
        ++documentos_;
        const long long id = c_->InsertarDevolviendoId(
                                   QStringLiteral("INSERT INTO Facturas (Numeración, CódigoFactura, IdEmpresa, FechaFactura, "
                                                  "AplicarIva, IdCliente, IdUsuario, SwRegistrar, IdCierre, PUC_Debito) "
                                                  "VALUES (?, ?, 1, ?, 1, 5, 7, 1, ?, '130505')"),
                                   {QStringLiteral("FA0100000%1").arg(documentos_, 3, 10, QLatin1Char('0')),
                                    QString::number(1000 + documentos_), QDate(2026, 11, 20), díaCaja},
                                   QStringLiteral("IdFactura"))
                                   .Entero();
        // Discount and rates are fractions: the tray's 0.1 takes 10 % off 12,500. Each line uses
        // one tax and leaves the other's rate at 0, with IdTipoImpuesto naming the one in use.
        c_->Ejecutar(QStringLiteral("INSERT INTO FacturasDetalles (IdFactura, IdUsuario, IdEmpresa, IdProducto, Cantidad, "
                                    "PrecioUnidad, IvaPorcentaje, ICO_Porcentaje, Descuento, IdTipoImpuesto) VALUES "
                                    "(?, 7, 1, 2, 2, 32000, 0, 0.08, 0, 2), (?, 7, 1, 1, 1, 12500, 0.19, 0, 0.1, 1)"),
                     {id, id});
        // Posting comes after the header and both lines are stored, so the entry covers the whole
        // invoice and the debts agree with the ledger before anyone settles it.
        Contabilizar(1, id);
        return id;
    }
    // A purchase from supplier 8 on 20/11/2026: 4 trays at 9,000 with 19 % VAT.
    long long NuevaCompra() {
        // Shares its counter with the invoices, so numbers may skip within a kind but never
        // repeat. The supplier's own invoice number, FP-1, FP-2 and so on, comes from it too.
        ++documentos_;
        const long long id =
            c_->InsertarDevolviendoId(QStringLiteral("INSERT INTO Compras (Numeración, CódigoCompra, NúmeroFactura, IdEmpresa, "
                                                     "IdProveedor, FacturarIVA, IdUsuario, FechaCompra, FechaVencimiento) "
                                                     "VALUES (?, ?, ?, 1, 8, 1, 7, ?, ?)"),
                                      {QStringLiteral("OC0100000%1").arg(documentos_, 3, 10, QLatin1Char('0')),
                                       QString::number(documentos_), QStringLiteral("FP-%1").arg(documentos_),
                                       QDate(2026, 11, 20), QDate(2026, 12, 20)},
                                      QStringLiteral("IdCompra"))
                .Entero();
        c_->Ejecutar(QStringLiteral("INSERT INTO ComprasDetalles (IdCompra, IdUsuario, IdEmpresa, IdProducto, Cantidad, "
                                    "PrecioUnidad, IvaPorcentaje, IdTipoImpuesto) VALUES (?, 7, 1, 1, 4, 9000, 0.19, 1)"),
                     {id});
        // The header totals are stored before posting, as the plain INSERT above does not fill
        // them. The goods come to 36,000 and the VAT to 6,840, that is 42,840 before any
        // withholding.
        basedatos::GrabarTotalesCompra(*c_, id, basedatos::RetenciónÚnicaGuardada(*c_, id, false));
        Contabilizar(2, id);
        return id;
    }
    // A note of 2 trays at 12,500 with 19 % VAT, on 25/11/2026: a customer's
    // (customer 5) or a supplier's (supplier 8), tied to a document or not.
    long long NuevaNota(bool deCliente, long long documento = 0, plataforma::Conexión* en = nullptr) {
        // The note is written through the connection given, or c_ when there is none. OtraSalda
        // passes otra_, so that the note joins the transaction that locked the settled document.
        plataforma::Conexión& c = en ? *en : *c_;
        // The code is always 1, and the expected lines name it as "la nota 1". A case can
        // therefore hold one note of each side without repeating a number. A documento of 0 leaves
        // the note tied to nothing.
        const long long nota =
            deCliente ? c.InsertarDevolviendoId(QStringLiteral("INSERT INTO NotasDebito (Numeración, CódigoNota, IdEmpresa, "
                                                               "IdCliente, IdFactura, Fecha, FacturarIva, PUC_credito, "
                                                               "IdUsuario) VALUES ('ND0100000001', '1', 1, 5, ?, ?, 1, "
                                                               "'130505', 7)"),
                                                {documento, QDate(2026, 11, 25)}, QStringLiteral("IdNota"))
                            .Entero()
                      : c.InsertarDevolviendoId(QStringLiteral("INSERT INTO NotasCrédito (Numeración, CódigoNota, "
                                                               "DocumentoProveedor, IdEmpresa, IdProveedor, IdFactura, Fecha, "
                                                               "FacturarIva, PUC_Debito, IdUsuario) VALUES ('NC0100000001', "
                                                               "'1', 'NP-1', 1, 8, ?, ?, 1, '220505', 7)"),
                                                {documento, QDate(2026, 11, 25)}, QStringLiteral("IdNota"))
                            .Entero();
        // Two trays at 12,500 are 25,000 plus 4,750 of VAT, 29,750 in all. The 10,000 that
        // OtraPaga settles is thus only a part of the note.
        c.Ejecutar(QStringLiteral("INSERT INTO %1 (IdNota, IdUsuario, IdEmpresa, IdProducto, Cantidad, PrecioUnidad, "
                                  "IvaPorcentaje, IdTipoImpuesto) VALUES (?, 7, 1, 1, 2, 12500, 0.19, 1)")
                       .arg(deCliente ? QStringLiteral("NotasDebitoDetalles") : QStringLiteral("NotasCréditoDetalles")),
                   {nota});
        // Posted by calling the procedure on c rather than through Contabilizar, so the entry is
        // written on the same connection, and in the same transaction if one is open, as the note.
        c.Ejecutar(basedatos::ProcedimientoDeTipo(deCliente ? 8 : 7) + QStringLiteral(" ?"), {QString::number(nota)});
        return nota;
    }
    // A receipt of customer 5 or a voucher to supplier 8, on 25/11/2026, paying
    // 15,000 to the company's or the supplier's account by hand.
    long long NuevoPago(bool recibo) {
        const long long id = recibo ? NuevoRecibo() : NuevoEgreso();
        const QString tabla = recibo ? QStringLiteral("RecibosCaja") : QStringLiteral("Egresos");
        // The new date puts the payment inside November 2026, the month that Saldador::MesCerrado
        // closes.
        c_->Ejecutar(QStringLiteral("UPDATE %1 SET FechaPago = ? WHERE IdPago = ?").arg(tabla), {QDate(2026, 11, 25), id});
        // The line carries no IdFactura: it is an advance that settles no other document, so the
        // only things that can hold this receipt or voucher are its cash day and its month.
        if (recibo)
            c_->Ejecutar(QStringLiteral("INSERT INTO Reciboscajadetalle (IdPago, Debe, Valor, Concepto, PUC) "
                                        "VALUES (?, 15000, 15000, 'Anticipo', '280505')"),
                         {id});
        else
            c_->Ejecutar(QStringLiteral("INSERT INTO EgresosDetalles (IdPago, Debe, Valor, Concepto, PUC, IdProveedor) "
                                        "VALUES (?, 15000, 15000, 'Anticipo', '133005', 8)"),
                         {id});
        Contabilizar(recibo ? 3 : 4, id);
        return id;
    }
    // The invoice is born in cash day 2 so that closing the day is enough to hold it. Receipts and
    // vouchers are created outside it, and OtraSalda puts them in when the case asks for a closed
    // day.
    long long Crear(Clase k) {
        switch (k) {
        case Clase::Factura: return NuevaFactura(2);
        case Clase::Compra: return NuevaCompra();
        case Clase::NotaCliente: return NuevaNota(true);
        case Clase::NotaProveedor: return NuevaNota(false);
        case Clase::Recibo: return NuevoPago(true);
        case Clase::Egreso: return NuevoPago(false);
        }
        return 0;
    }

    // --- Another workstation ---

    // Locks a row as the treasury editors lock what their line settles.
    void BloquearOtra(const char* tabla, const char* clave, long long id) {
        // The lock lasts until the transaction ends, so callers run this inside EnTransacción. On
        // the other engine it does nothing. The %1 appears twice in the statement, and arg
        // replaces both with the key column.
        if (otra_->motor() == plataforma::Motor::PostgreSQL)
            otra_->Consultar(QStringLiteral("SELECT %1 FROM %2 WHERE %1 = ? FOR UPDATE")
                                 .arg(QString::fromUtf8(clave), QString::fromUtf8(tabla)),
                             {id});
    }
    // A receipt (customer 5, or supplier 8 for a supplier's note) or a voucher
    // (supplier 8, or customer 5 for a customer's note) with one line of
    // 10,000 settling the document: written and posted in one transaction.
    void OtraPaga(bool recibo, Clase k, long long documento) {
        // Header, lines and posting go in one transaction: the first workstation sees either the
        // complete payment or none of it, never a header without its entry.
        plataforma::EnTransacción(*otra_, [&] {
            baseria::Estación e{*otra_, comun::VariablesBaseria()};
            // Says whose document it is. Together with recibo it decides whether the payment goes
            // the usual way (receipt from a customer, voucher to a supplier) or the crossed way
            // that only notes allow.
            const bool deProveedor = k == Clase::NotaProveedor || k == Clase::Compra;
            // In effect the party is 8 for a supplier's document and 5 for a customer's. A receipt
            // for an invoice gives true == true and so 5; a receipt for a supplier's note gives
            // true == false and so 8.
            const QString parte = recibo == !deProveedor ? (recibo ? QStringLiteral("5") : QStringLiteral("8"))
                                                         : (recibo ? QStringLiteral("8") : QStringLiteral("5"));
            // These functions return the new id as text, which is why it is turned into a number
            // for the lines and passed as it is to the posting procedure.
            const QString id = recibo ? baseria::NuevoReciboEncabezado(e, parte, "1", "1", "0", "0")
                                      : baseria::NuevoEgresoEncabezado(e, parte, "1", "1", "0", "0", "0");
            // The date set below, 1/12/2026, is after the November close, so closing the month
            // holds the settled document and not this payment. The conditional picks the member
            // itself, so ++ advances recibos_ or egresos_, and the first code of each is 0001.
            const QString tabla = recibo ? QStringLiteral("RecibosCaja") : QStringLiteral("Egresos");
            // The receipt's or voucher's own code, as the demo's: 0001, 0002...
            otra_->Ejecutar(QStringLiteral("UPDATE %1 SET FechaPago = ?, %2 = ? WHERE IdPago = ?")
                                .arg(tabla, recibo ? QStringLiteral("CódigoRecibo") : QStringLiteral("CódigoEgreso")),
                            {QDate(2026, 12, 1), QStringLiteral("%1").arg(++(recibo ? recibos_ : egresos_), 4, 10, QLatin1Char('0')),
                             id.toLongLong()});
            // Less than the total of each document made here, so they are left partly paid. One
            // part payment is enough to hold a document.
            const Decimal valor = D("10000");
            switch (k) {
            case Clase::Factura:
                // The document's row is locked before the line that settles it is written, so on
                // PostgreSQL another transaction cannot lock or change that row until this one
                // ends.
                BloquearOtra("Facturas", "IdFactura", documento);
                otra_->Ejecutar(QStringLiteral("INSERT INTO Reciboscajadetalle (IdPago, Debe, Valor, Concepto, IdFactura, PUC) "
                                               "VALUES (?, ?, ?, 'Abono', ?, '130505')"),
                                {id.toLongLong(), valor, valor, documento});
                break;
            case Clase::Compra:
                BloquearOtra("Compras", "IdCompra", documento);
                // The account is asked of the purchase instead of written by hand, so the payment
                // lowers the same account that the purchase credited.
                otra_->Ejecutar(QStringLiteral("INSERT INTO EgresosDetalles (IdPago, Debe, Valor, Concepto, IdFactura, PUC, "
                                               "IdProveedor) VALUES (?, ?, ?, 'Abono', ?, ?, 8)"),
                                {id.toLongLong(), valor, valor, documento,
                                 basedatos::CuentaProveedorCompra(*otra_, documento)});
                break;
            case Clase::NotaCliente:
                BloquearOtra("NotasDebito", "IdNota", documento);
                // A customer's note is money owed to the customer, so in a receipt it enters as a
                // negative line. The advance of 25,000 keeps the receipt positive: 25,000 - 10,000
                // = 15,000.
                if (recibo) {
                    // Applied as a credit of a receipt that also takes an advance.
                    otra_->Ejecutar(QStringLiteral("INSERT INTO Reciboscajadetalle (IdPago, Debe, Valor, Concepto, PUC) "
                                                   "VALUES (?, 25000, 25000, 'Anticipo', '280505')"),
                                    {id.toLongLong()});
                    // IdFactura holds the note's id here, and SWNotaDébito = 1 marks the line as
                    // one that takes a note. Without the mark, the id would stand for an invoice.
                    otra_->Ejecutar(QStringLiteral("INSERT INTO Reciboscajadetalle (IdPago, Debe, Valor, Concepto, IdFactura, "
                                                   "SWNotaDébito, PUC) VALUES (?, ?, ?, 'Nota', ?, 1, '130505')"),
                                    {id.toLongLong(), Decimal() - valor, Decimal() - valor, documento});
                } else {
                    // Paid back by voucher, the note is a positive line against the customers'
                    // account 130505. It carries IdProveedor 5, one reason why SetUp also records
                    // customer 5 as a supplier.
                    otra_->Ejecutar(QStringLiteral("INSERT INTO EgresosDetalles (IdPago, Debe, Valor, Concepto, IdFactura, "
                                                   "SwNotaCredito, PUC, IdProveedor) VALUES (?, ?, ?, 'Nota', ?, 1, '130505', 5)"),
                                    {id.toLongLong(), valor, valor, documento});
                }
                break;
            case Clase::NotaProveedor:
                BloquearOtra("NotasCrédito", "IdNota", documento);
                if (recibo) {
                    // The supplier returns the money, so the line is positive. It needs both
                    // marks: SWNotaDébito says it takes a note and SwNotaProveedor that the note
                    // is a supplier's.
                    otra_->Ejecutar(QStringLiteral("INSERT INTO Reciboscajadetalle (IdPago, Debe, Valor, Concepto, IdFactura, "
                                                   "SWNotaDébito, SwNotaProveedor, PUC) VALUES (?, ?, ?, 'Nota', ?, 1, 1, "
                                                   "'220505')"),
                                    {id.toLongLong(), valor, valor, documento});
                } else {
                    // Lowers a voucher that also pays an advance.
                    otra_->Ejecutar(QStringLiteral("INSERT INTO EgresosDetalles (IdPago, Debe, Valor, Concepto, PUC, "
                                                   "IdProveedor) VALUES (?, 25000, 25000, 'Anticipo', '133005', 8)"),
                                    {id.toLongLong()});
                    // Negative for the same reason as the customer's note in a receipt: it lowers
                    // what the voucher pays, from 25,000 to 15,000.
                    otra_->Ejecutar(QStringLiteral("INSERT INTO EgresosDetalles (IdPago, Debe, Valor, Concepto, IdFactura, "
                                                   "SWNotaDébito, PUC, IdProveedor) VALUES (?, ?, ?, 'Nota', ?, 1, '220505', 8)"),
                                    {id.toLongLong(), Decimal() - valor, Decimal() - valor, documento});
                }
                break;
            // Another payment does not settle a receipt or a voucher. A call with these kinds
            // would leave a header with no lines, and the tests hold them only by a closed day or
            // month.
            case Clase::Recibo:
            case Clase::Egreso: break;
            }
            // Posted inside the transaction too, with the numbers Datos gives for each kind: 3 for
            // a receipt, 4 for a voucher.
            otra_->Ejecutar(basedatos::ProcedimientoDeTipo(recibo ? 3 : 4) + QStringLiteral(" ?"), {id});
        });
    }
    // Does one thing that holds the document. A case may call it several times, and the order
    // counts: it gives the codes 0001, 0002 and decides which message a later save meets.
    void OtraSalda(Clase k, long long documento, Saldador s) {
        switch (s) {
        case Saldador::Recibo: OtraPaga(true, k, documento); break;
        case Saldador::Egreso: OtraPaga(false, k, documento); break;
        case Saldador::Nota:
            // The lock and the note share one transaction on otra_. An invoice gets a customer's
            // note and anything else a supplier's, so this is meant for invoices and purchases
            // alone.
            plataforma::EnTransacción(*otra_, [&] {
                BloquearOtra(Datos(k).encabezado, Datos(k).clave, documento);
                NuevaNota(k == Clase::Factura, documento, otra_.get());
            });
            break;
        case Saldador::DíaCerrado:
            // Crear leaves payments outside the cash day, so they are attached to it before it
            // closes. An invoice must already have been created with day 2.
            if (k == Clase::Recibo || k == Clase::Egreso)
                c_->Ejecutar(QStringLiteral("UPDATE %1 SET IdCierre = 2 WHERE IdPago = ?").arg(QString::fromUtf8(Datos(k).encabezado)),
                             {documento});
            // Closes the day for everything attached to it. Calling it again for a second document
            // of the same day only writes the same values.
            otra_->Ejecutar(QStringLiteral("UPDATE CierreDiarioCaja SET IdEstado = 1, FechaHoraCierre = ? WHERE IdCierre = 2"),
                            {QDateTime(QDate(2026, 11, 20), QTime(23, 0))});
            break;
        case Saldador::MesCerrado:
            // The close is dated at the month's end, 30/11/2026, and covers the documents made
            // here, which carry 20 or 25 November.
            otra_->Ejecutar(QStringLiteral("INSERT INTO Cont_CierreMes (IdEmpresa, Fecha) VALUES (1, ?)"), {QDate(2026, 11, 30)});
            break;
        }
    }

    // --- What is stored ---

    // The rows a query gives, as texts.
    QStringList Filas(const QString& sql, long long id) {
        // The query takes exactly one parameter, the id. Fields are joined with a bar in column
        // order, so two readings are equal only if each field has the same text; a query with no
        // rows gives an empty list.
        QStringList t;
        for (plataforma::Registros r = c_->Consultar(sql, {id}); !r.Fin(); r.MoverSiguiente()) {
            QStringList fila;
            for (int i = 0; i < r.CantidadCampos(); ++i) fila << r.Campo(i).TextoInvariante();
            t << fila.join(u'|');
        }
        return t;
    }
    // The document's header (which also carries what others paid of it).
    QStringList Encabezado(Clase k, long long id) {
        // SELECT * is deliberate: a change in any header column shows up in the comparison, with
        // no list of columns to keep up to date.
        const DatosClase d = Datos(k);
        return Filas(QStringLiteral("SELECT * FROM %1 WHERE %2 = ?").arg(QString::fromUtf8(d.encabezado), QString::fromUtf8(d.clave)),
                     id);
    }
    // The document's lines and its entry.
    QStringList LíneasYAsiento(Clase k, long long id) {
        // Sorted by Número because the engines promise no order without it, and two readings of
        // the same lines could otherwise differ.
        const DatosClase d = Datos(k);
        return Filas(QStringLiteral("SELECT * FROM %1 WHERE %2 = ? ORDER BY Número")
                         .arg(QString::fromUtf8(d.detalles), QString::fromUtf8(d.clave)),
                     id) +
               LíneasAsiento(d.tipoContable, id);
    }
    // Header, lines and entry together, for checks that nothing at all was written. Where a
    // payment may have changed the header in between, the tests compare LíneasYAsiento alone.
    QStringList Guardado(Clase k, long long id) { return Encabezado(k, id) + LíneasYAsiento(k, id); }
    long long Líneas(Clase k, long long id) {
        const DatosClase d = Datos(k);
        return Contar(QString::fromUtf8(d.detalles), QStringLiteral("%1 = ?").arg(QString::fromUtf8(d.clave)), {id});
    }

    // Types a quantity into the first line of the grid and commits the cell.
    static void CambiarCantidad(MarcoDocumento& f, const char* cantidad) {
        // The description lists the columns separated by semicolons, each with its field name
        // before the first bar. The position is looked up because the editors need not place
        // Cantidad in the same column.
        const QStringList columnas = f.Descripción().columnas.split(u';');
        int columna = 0;
        while (columna < columnas.size() && columnas[columna].section(u'|', 0, 0) != QLatin1String("Cantidad")) ++columna;
        // A failed ASSERT leaves only this helper, not the test that called it; the failure is
        // still recorded.
        ASSERT_LT(columna, columnas.size());
        f.MS->MS()->FijarCelda(0, columna);
        f.MS->ClicCelda();
        // Setting the field and emitting the signal stand in for typing in the cell, so the editor
        // reacts as to a user's change. GrabarRegistros then commits the row, which leaves an edit
        // stored but not yet saved as a document.
        f.MS->Save_Fields(QStringLiteral("Cantidad"), Valor(D(cantidad)));
        emit f.MS->CambioColumna(0, columna, QString::fromUtf8(cantidad));
        ASSERT_TRUE(f.MS->GrabarRegistros());
    }

    // Joins the texts of the dialogs shown since the last Limpiar, to print beside a failed check.
    std::string Mensajes() {
        QStringList t;
        for (const auto& m : diálogos_->mensajes) t << m.texto;
        return t.join(u'\n').toStdString();
    }

    // The line shown under a read-only editor: visible, whole and inside the form.
    static void LíneaVisible(MarcoDocumento& f, const QString& línea) {
        // An ASSERT, since the lines below go through the pointer.
        ASSERT_NE(f.LblMotivo, nullptr);
        // isHidden is asked and not isVisible, because most tests never show the form, and a child
        // of a form not shown is not visible even when nothing hid it.
        EXPECT_FALSE(f.LblMotivo->isHidden());
        EXPECT_EQ(T(f.LblMotivo->text()), T(línea));
        EXPECT_TRUE(f.rect().contains(f.LblMotivo->geometry()));
        // heightForWidth gives the height the wrapped text needs at the label's present width; a
        // label lower than that would cut the longer lines.
        EXPECT_GE(f.LblMotivo->height(), f.LblMotivo->heightForWidth(f.LblMotivo->width())) << "the line is cut";
    }

    // The expected lines name receipts and vouchers from 0001, so both code counters start again
    // with each case. documentos_ keeps running, as no expected line names an invoice's or
    // purchase's own number.
    void CasoSiguiente() {
        BaseTesorería::CasoSiguiente();
        recibos_ = egresos_ = 0;
    }

    std::shared_ptr<plataforma::Conexión> otra_;
    // Shared by NuevaFactura and NuevaCompra, and raised before use, so the first number is 1.
    int documentos_ = 0;
    int recibos_ = 0, egresos_ = 0;  // codes given to the other workstation's receipts and vouchers
};

// Each kind and what holds it: opened editable, another workstation settles
// it, the save is refused with the line and writes nothing, the user leaves
// discarding his edit; opened again, it is read-only with the line, every
// writing path refused.
TEST_P(Saldados, SeAbreSóloLecturaConSuLíneaYNoSeGrabaSiOtraEstaciónLoSalda) {
    struct Caso {
        const char* nombre;
        Clase clase;
        // Applied in this order by OtraSalda. The last one decides which message the refused save
        // must show.
        std::vector<Saldador> saldadores;
        const char* línea;
    };
    // The table also fixes which reason wins: a closed month hides a receipt, and with a receipt
    // and a note the user is told to void the receipt. Two receipts turn the sentence plural. A
    // held note is never offered another note as the way out.
    const Caso casos[] = {
        {"factura con recibo", Clase::Factura, {Saldador::Recibo},
         "Factura con el recibo 0001: para cambiarla anule primero el recibo o haga una nota"},
        {"factura con nota", Clase::Factura, {Saldador::Nota},
         "Factura con la nota 1: para cambiarla anule primero la nota o haga una nota"},
        {"factura con recibo y nota", Clase::Factura, {Saldador::Recibo, Saldador::Nota},
         "Factura con el recibo 0001 y la nota 1: para cambiarla anule primero el recibo o haga una nota"},
        {"factura con dos recibos", Clase::Factura, {Saldador::Recibo, Saldador::Recibo},
         "Factura con los recibos 0001 y 0002: para cambiarla anule primero los recibos o haga una nota"},
        {"factura del día de caja cerrado", Clase::Factura, {Saldador::DíaCerrado},
         "Factura del día de caja No. 2, ya cerrado: no se puede cambiar"},
        {"factura del mes cerrado", Clase::Factura, {Saldador::MesCerrado},
         "Factura del mes cerrado noviembre de 2026: no se puede cambiar"},
        {"factura con recibo del mes cerrado", Clase::Factura, {Saldador::Recibo, Saldador::MesCerrado},
         "Factura del mes cerrado noviembre de 2026: no se puede cambiar"},
        {"compra con egreso", Clase::Compra, {Saldador::Egreso},
         "Compra con el egreso 0001: para cambiarla anule primero el egreso o haga una nota"},
        {"compra con nota", Clase::Compra, {Saldador::Nota},
         "Compra con la nota 1: para cambiarla anule primero la nota o haga una nota"},
        {"compra del mes cerrado", Clase::Compra, {Saldador::MesCerrado},
         "Compra del mes cerrado noviembre de 2026: no se puede cambiar"},
        {"nota de cliente tomada por un recibo", Clase::NotaCliente, {Saldador::Recibo},
         "Nota tomada por el recibo 0001: para cambiarla anule primero el recibo"},
        {"nota de cliente tomada por un egreso", Clase::NotaCliente, {Saldador::Egreso},
         "Nota tomada por el egreso 0001: para cambiarla anule primero el egreso"},
        {"nota de proveedor tomada por un egreso", Clase::NotaProveedor, {Saldador::Egreso},
         "Nota tomada por el egreso 0001: para cambiarla anule primero el egreso"},
        {"nota de proveedor tomada por un recibo y un egreso", Clase::NotaProveedor, {Saldador::Recibo, Saldador::Egreso},
         "Nota tomada por el recibo 0001 y el egreso 0001: para cambiarla anule primero el recibo y el egreso"},
        {"nota de cliente del mes cerrado", Clase::NotaCliente, {Saldador::MesCerrado},
         "Nota del mes cerrado noviembre de 2026: no se puede cambiar"},
        {"recibo del mes cerrado", Clase::Recibo, {Saldador::MesCerrado},
         "Recibo del mes cerrado noviembre de 2026: no se puede cambiar"},
        {"recibo del día de caja cerrado", Clase::Recibo, {Saldador::DíaCerrado},
         "Recibo del día de caja No. 2, ya cerrado: no se puede cambiar"},
        {"egreso del mes cerrado", Clase::Egreso, {Saldador::MesCerrado},
         "Egreso del mes cerrado noviembre de 2026: no se puede cambiar"},
        {"egreso del día de caja cerrado", Clase::Egreso, {Saldador::DíaCerrado},
         "Egreso del día de caja No. 2, ya cerrado: no se puede cambiar"},
    };
    // SetUp has already prepared the first case, so CasoSiguiente runs only between cases.
    bool primero = true;
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        if (!primero) CasoSiguiente();
        primero = false;
        const QString línea = QString::fromUtf8(k.línea);
        const long long id = Crear(k.clase);
        const QString texto = QString::number(id);
        const auto clase = basedatos::ClaseDeEncabezado(QString::fromUtf8(Datos(k.clase).encabezado));
        // The optional is read in the checks below, so an unknown header table must stop the test
        // here.
        ASSERT_TRUE(clase.has_value());
        // This also catches a closed day or month left behind by the previous case, which would
        // make the rest of the case pass or fail for the wrong reason.
        EXPECT_EQ(basedatos::DocumentoRetenido(*c_, *clase, id), QString()) << "nothing holds it yet";

        // Opened editable; the other workstation settles it before the save.
        const bool editable = k.clase != Clase::Recibo && k.clase != Clase::Egreso;
        // Receipts and vouchers go straight to the read-only half: the lines stored for them have
        // no Cantidad that CambiarCantidad could change.
        if (editable) {
            // Read before the editor opens, as the state that leaving without saving must bring
            // back.
            const QStringList antes = LíneasYAsiento(k.clase, id);
            std::unique_ptr<MarcoDocumento> a = Editor(k.clase);
            a->Abrir(texto, 0, 0);
            ASSERT_FALSE(a->SoloLectura());
            EXPECT_TRUE(a->MotivoSóloLectura().isEmpty());
            // The edit comes before the other workstation acts, so the editor holds a pending
            // change when the document is settled. The 3 differs from the quantities the documents
            // are created with.
            CambiarCantidad(*a, "3");
            for (Saldador s : k.saldadores) OtraSalda(k.clase, id, s);
            // Read after both the edit and the settlement, so any difference found later can only
            // come from the refused save.
            const QStringList saldado = Guardado(k.clase, id);
            // Earlier messages are dropped so that the check below sees only what the save shows.
            diálogos_->Limpiar();
            a->Operación(1);
            ASSERT_FALSE(a->Cerrada()) << "the save is refused";
            // Looking at the last one is enough: in the case with a receipt and then a closed
            // month, the save stops at the month and shows the general accounting message.
            const bool mesCerrado = k.saldadores.back() == Saldador::MesCerrado;
            EXPECT_TRUE(diálogos_->Mostró(mesCerrado ? kMesCerradoAlGrabar : línea)) << Mensajes();
            EXPECT_EQ(T(Guardado(k.clase, id)), T(saldado)) << "nothing written by the save";
            // After this refusal the editor, opened without a reason, shows the line under the
            // form. The closed month is left out because its save gives another message.
            if (!mesCerrado) LíneaVisible(*a, línea);
            // Leaving discards this opening's edit: the document is as it was.
            diálogos_->respuestas.push_back(plataforma::No);
            // The No queued above answers the question asked on leaving with a pending edit.
            a->Operación(0);
            EXPECT_TRUE(a->Cerrada()) << Mensajes();
            // Leaving undid this opening's edit alone: the lines and the entry
            // are as they were (the header's stored totals follow the lines and
            // what the other workstation paid: the debts check them).
            EXPECT_EQ(T(LíneasYAsiento(k.clase, id)), T(antes)) << "the lines and the entry are back as they were";
            // The payment stays and the edit is gone, so the stored debt must follow the original
            // lines less what was paid.
            EXPECT_DEUDAS_IGUAL_AL_LIBRO(*c_);
        } else {
            for (Saldador s : k.saldadores) OtraSalda(k.clase, id, s);
        }
        // The editors' line and this function's answer must be the same text, so the same expected
        // string is used for both.
        EXPECT_EQ(T(basedatos::DocumentoRetenido(*c_, *clase, id)), T(línea));

        // Opened again: read-only with its line, whatever the user's rights.
        const QStringList guardado = Guardado(k.clase, id);
        const long long líneas = Líneas(k.clase, id);
        diálogos_->Limpiar();
        std::unique_ptr<MarcoDocumento> b = Editor(k.clase);
        // The 0 after the id opens an existing document; UnNuevoSaldadoNoSeDescarta passes 1 for
        // one just created.
        b->Abrir(texto, 0, 0);
        EXPECT_TRUE(b->SoloLectura());
        EXPECT_EQ(T(b->MotivoSóloLectura()), T(línea));
        LíneaVisible(*b, línea);
        // The grid itself must be locked, beyond the refused operations, or a cell could still be
        // typed into.
        EXPECT_NE(b->MS->LockGrid(), 0);
        b->Operación(2);  // a new line
        EXPECT_EQ(Líneas(k.clase, id), líneas);
        b->Operación(1);  // save
        // An accepted save closes the editor, so one still open shows that the save did nothing.
        EXPECT_FALSE(b->Cerrada());
        EXPECT_EQ(T(Guardado(k.clase, id)), T(guardado));
        b->Operación(0);
        EXPECT_TRUE(b->Cerrada());
        // The new line, the save and the exit are refused or done without a single dialog: the
        // line under the form already gives the reason, and there is no edit to ask about.
        EXPECT_TRUE(diálogos_->mensajes.empty()) << Mensajes();
        EXPECT_EQ(T(Guardado(k.clase, id)), T(guardado));
        EXPECT_DEUDAS_IGUAL_AL_LIBRO(*c_);
    }
}

// The picture of a read-only invoice with its line under the form.
TEST_P(Saldados, FotoDeFacturaSaldada) {
    // Created outside the cash day. A receipt and a note together give one of the longer lines, a
    // good sample of how it wraps under the form.
    const long long id = NuevaFactura();
    OtraSalda(Clase::Factura, id, Saldador::Recibo);
    OtraSalda(Clase::Factura, id, Saldador::Nota);
    baseria::ventas::SubFacturaElectronica f;
    f.Abrir(QString::number(id), 0, 0);
    ASSERT_TRUE(f.SoloLectura());
    const QString línea =
        QStringLiteral("Factura con el recibo 0001 y la nota 1: para cambiarla anule primero el recibo o haga una nota");
    LíneaVisible(f, línea);
    f.show();
    // The engine's name is part of the file name, so the run on one engine does not overwrite the
    // picture of the other.
    Foto(f, QStringLiteral("documento_saldado_%1.png").arg(QString::fromUtf8(pruebas::NombreMotor(GetParam()))));
    f.Operación(0);
}

// Every editor the public opener gives these kinds opens a settled document
// read-only with its line, although the user has the right to edit.
TEST_P(Saldados, CadaEditorDeLaClaseLoAbreSóloLectura) {
    // The settings written below go to a temporary folder and not to the user's own. ajustes has
    // to live as long as the openings, since its folder is deleted with it.
    QTemporaryDir ajustes;
    plataforma::FijarCarpetaConfiguración(ajustes.path());
    comun::VariablesBaseria().NombreAplicación = QStringLiteral("PruebaSaldados");
    comun::VariablesBaseria().Catalogo = QStringLiteral("empresa");
    // Writes the switch that chooses between the two receipt editors. The settings section is the
    // application name followed by the catalogue, PruebaSaldados + empresa, so it must change
    // along with the two variables set above.
    const auto cartera = [](const char* valor) {
        plataforma::GuardarAjuste(QStringLiteral("PruebaSaldadosempresa"), QStringLiteral("Variables"),
                                  QStringLiteral("SwFuncionesCartera"), QString::fromUtf8(valor));
    };

    // Created outside cash day 2 on purpose: that day is closed further down, and would otherwise
    // replace the receipt as the reason in this invoice's line.
    const long long factura = NuevaFactura();
    OtraSalda(Clase::Factura, factura, Saldador::Recibo);
    const long long compra = NuevaCompra();
    OtraSalda(Clase::Compra, compra, Saldador::Egreso);
    const long long notaCliente = NuevaNota(true);
    // The order of these calls gives the codes in the lines below. The purchase took voucher 0001,
    // so this note gets voucher 0002; likewise the invoice took receipt 0001 and the supplier's
    // note gets receipt 0002.
    OtraSalda(Clase::NotaCliente, notaCliente, Saldador::Egreso);
    const long long notaProveedor = NuevaNota(false);
    OtraSalda(Clase::NotaProveedor, notaProveedor, Saldador::Recibo);
    const long long recibo = NuevoPago(true);
    const long long egreso = NuevoPago(false);
    OtraSalda(Clase::Recibo, recibo, Saldador::DíaCerrado);
    OtraSalda(Clase::Egreso, egreso, Saldador::DíaCerrado);

    const QString lFactura = QStringLiteral("Factura con el recibo 0001: para cambiarla anule primero el recibo o haga una nota");
    const QString lCompra = QStringLiteral("Compra con el egreso 0001: para cambiarla anule primero el egreso o haga una nota");
    const QString lNota = QStringLiteral("Nota tomada por el egreso 0002: para cambiarla anule primero el egreso");
    const QString lNotaP = QStringLiteral("Nota tomada por el recibo 0002: para cambiarla anule primero el recibo");
    const QString lRecibo = QStringLiteral("Recibo del día de caja No. 2, ya cerrado: no se puede cambiar");
    const QString lEgreso = QStringLiteral("Egreso del día de caja No. 2, ya cerrado: no se puede cambiar");

    struct Apertura {
        // The document kind as the public opener numbers it: 0 invoice, 1 purchase, 2 receipt, 3
        // voucher, 6 customer's note, 7 supplier's note. These are not the posting types of
        // DatosClase.
        short índice;
        long long id;
        // Goes last in the configuration text and chooses the variant of the invoice or purchase
        // editor; the other kinds use 0.
        int formato;
        const char* cartera;  // the portfolio switch for receipts
        const char* editor;   // the class expected
        QString línea;
    };
    std::vector<Apertura> aperturas;
    // The position in each array is the format number, so the order matters: format 3 must open
    // SubFacturaCódigo for an invoice and SubCompra_Código for a purchase.
    const char* const facturas[] = {"SubFactura", "SubFacturaEmpaque", "SubFacturaTallaReferencia", "SubFacturaCódigo",
                                    "SubFacturaReferenciaBeneficiario", "SubFacturaPrecioNeto", "SubFacturaElectronica"};
    const char* const compras[] = {"SubCompra_Saludable", "SubCompra_Empaque", "SubCompraTallaReferencia",
                                   "SubCompra_Descuento", "SubCompra_Código", "SubCompra_ICO", "SubCompra_Basica"};
    // Seven is the length of both arrays; a format added to one of them needs this limit and the
    // other array looked at again.
    for (int p = 0; p < 7; ++p) {
        aperturas.push_back({0, factura, p, "0", facturas[p], lFactura});
        aperturas.push_back({1, compra, p, "0", compras[p], lCompra});
    }
    aperturas.push_back({6, notaCliente, 0, "0", "SubNotasClientes_Elect", lNota});
    aperturas.push_back({7, notaProveedor, 0, "0", "SubNotasProveedores_Elect", lNotaP});
    aperturas.push_back({2, recibo, 0, "0", "SubRecibo", lRecibo});
    // The same receipt a second time, with the portfolio switch on, which leads to the other
    // receipt editor.
    aperturas.push_back({2, recibo, 0, "1", "SubReciboCartera", lRecibo});
    aperturas.push_back({3, egreso, 0, "0", "SubEgreso", lEgreso});

    for (const Apertura& a : aperturas) {
        SCOPED_TRACE(a.editor);
        // Written before each opening, because the opener chooses the receipt's editor by this
        // setting and the previous round may have left the other value.
        cartera(a.cartera);
        const QString conf = QStringLiteral("0|1|1|0|%1").arg(a.formato);  // with the right to edit
        // Asks the opener which class it would use, so a wrong choice fails here by name and not
        // later as a puzzling difference in the form.
        ASSERT_EQ(baseria::AdministraciónLib().EditorDocumentoBásico(a.índice, QString::number(a.id), conf),
                  QString::fromUtf8(a.editor));
        // The checks on the form live in the callback below. If no editor opened they would not
        // run and the round would pass in silence, so this flag is checked afterwards.
        bool abierto = false;
        // Set up before the opening, since DocumentoBásico runs the editor as a modal dialog. The
        // callback does the user's part and ends by leaving the editor, without which the call
        // would not return. Dialogs that are not document editors are ignored.
        baseria::ConductorModal conductor([&](QDialog& d) {
            auto* f = dynamic_cast<MarcoDocumento*>(&d);
            if (!f) return;
            abierto = true;
            EXPECT_TRUE(f->SoloLectura());
            EXPECT_EQ(T(f->MotivoSóloLectura()), T(a.línea));
            LíneaVisible(*f, a.línea);
            f->Operación(0);
        });
        diálogos_->Limpiar();
        baseria::AdministraciónLib().DocumentoBásico(a.índice, QString::number(a.id), conf);
        EXPECT_TRUE(abierto) << Mensajes();
    }
    // The plain editors of the notes, opened by their own class.
    {
        // The public opener gives the _Elect editors for both kinds of note, so the plain ones are
        // built directly.
        baseria::notas::SubNotasClientes f;
        f.Abrir(QString::number(notaCliente), 0, 0);
        EXPECT_TRUE(f.SoloLectura());
        EXPECT_EQ(T(f.MotivoSóloLectura()), T(lNota));
        f.Operación(0);
    }
    {
        baseria::notas::SubNotasProveedores f;
        f.Abrir(QString::number(notaProveedor), 0, 0);
        EXPECT_TRUE(f.SoloLectura());
        EXPECT_EQ(T(f.MotivoSóloLectura()), T(lNotaP));
        f.Operación(0);
    }
    // ajustes deletes its folder when the test ends, so the path set at the start is replaced
    // first.
    plataforma::FijarCarpetaConfiguración(QString());
}

// A new invoice or purchase that another workstation's receipt or voucher
// settled while it was being made: leaving it discarded is refused with the
// line (it is neither voided nor emptied); saved, it is what was paid.
TEST_P(Saldados, UnNuevoSaldadoNoSeDescarta) {
    struct Caso {
        const char* nombre;
        Clase clase;
        const char* línea;
    };
    const Caso casos[] = {
        {"factura nueva", Clase::Factura, "Factura con el recibo 0001: para cambiarla anule primero el recibo o haga una nota"},
        {"compra nueva", Clase::Compra, "Compra con el egreso 0001: para cambiarla anule primero el egreso o haga una nota"},
    };
    bool primero = true;
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        if (!primero) CasoSiguiente();
        primero = false;
        diálogos_->entradas.push_back(QStringLiteral("1"));  // the company's first purchase
        // Created through the same functions the application uses, for customer 5 or supplier 8,
        // and not yet posted: no entry exists until the editor saves. A returned "0" means that
        // the creation was refused.
        const QString id = k.clase == Clase::Factura ? baseria::NuevaFacturaVenta("1", "5", "0", "0", 1, 0, 0)
                                                     : baseria::NuevaFacturaCompra("1", "8", "0", "FP-9", 0, "0", 1);
        ASSERT_NE(id, "0") << Mensajes();
        const DatosClase d = Datos(k.clase);
        // The line typed: 2 × 30,000 + 19 % VAT.
        c_->Ejecutar(QStringLiteral("INSERT INTO %1 (%2, IdUsuario, IdEmpresa, IdProducto, Cantidad, PrecioUnidad, "
                                    "IvaPorcentaje, IdTipoImpuesto) VALUES (?, 7, 1, 1, 2, 30000, 0.19, 1)")
                         .arg(QString::fromUtf8(d.detalles), QString::fromUtf8(d.clave)),
                     {id.toLongLong()});
        std::unique_ptr<MarcoDocumento> f = Editor(k.clase);
        // The 1 opens it as a new document, so leaving without saving would normally void it.
        f->Abrir(id, 1, 0);
        ASSERT_FALSE(f->SoloLectura());
        // The payment that suits each kind: a receipt of 10,000 for the invoice, a voucher of
        // 10,000 for the purchase. It arrives while the editor is open.
        OtraPaga(k.clase == Clase::Factura, k.clase, id.toLongLong());
        diálogos_->Limpiar();
        f->Operación(0);  // leave, discarding (the question's first answer, Sí)
        EXPECT_FALSE(f->Cerrada()) << "the discard is refused";
        EXPECT_TRUE(diálogos_->Mostró(QString::fromUtf8(k.línea))) << Mensajes();
        // The editor opened with no reason to be read-only, so the line must have been picked up
        // during the refused exit.
        EXPECT_EQ(T(f->MotivoSóloLectura()), k.línea);
        EXPECT_EQ(Líneas(k.clase, id.toLongLong()), 1) << "nothing removed";
        // Each table marks a voided document in its own way: state 2 for an invoice, a flag for a
        // purchase. COALESCE makes a null count as not voided.
        const QString anulado = k.clase == Clase::Factura ? QStringLiteral("COALESCE(IdEstado, 0) = 2")
                                                          : QStringLiteral("COALESCE(SwAnulado, 0) = 1");
        EXPECT_EQ(Contar(QString::fromUtf8(d.encabezado), QStringLiteral("%1 = ? AND %2").arg(QString::fromUtf8(d.clave), anulado),
                         {id.toLongLong()}),
                  0)
            << "not voided";
        // Saved, it is posted as any invoice or purchase: the debts are the ledger.
        diálogos_->Limpiar();
        // Unlike the reopened documents of the first test, a new one may still be saved after
        // being settled. Otherwise the payment would stand against a document with no entry.
        f->Operación(1);
        EXPECT_TRUE(f->Cerrada()) << Mensajes();
        bool cuadra = false;
        const QStringList asiento = LíneasAsiento(d.tipoContable, id.toLongLong(), &cuadra);
        EXPECT_TRUE(cuadra) << asiento.join(u',').toStdString();
        // 2 × 30,000 = 60,000 plus 11,400 of VAT is 71,400. The full amount is expected, since the
        // 10,000 belongs to the payment's own entry. An invoice debits the customers' account and
        // a purchase credits the suppliers'.
        EXPECT_TRUE(asiento.contains(QStringLiteral("%1 %2").arg(
            k.clase == Clase::Factura ? QStringLiteral("130505 D") : QStringLiteral("220505 C"), D("71400").Texto())))
            << asiento.join(u',').toStdString();
        EXPECT_DEUDAS_IGUAL_AL_LIBRO(*c_);
    }
}

// TEST_P only defines the bodies; this instantiates them with the engines as parameter, the value
// GetParam gives when the picture is named.
DOCUMENTOS_EN_AMBOS_MOTORES(Saldados);

}  // namespace
