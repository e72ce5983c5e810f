// Empty dates in the document editors, on both engines: a due date or a
// posting date nobody wrote shows empty in its box (not as 01/01/1900) and is
// still empty after saving.
#include "tesoreria_datos.h"

#include "baseria/compras/sub_compra_basica.h"
#include "baseria/ventas/sub_cotizacion.h"
#include "baseria/ventas/sub_factura.h"

#include <functional>
#include <memory>

namespace {

using baseria::editores::MarcoDocumento;
using namespace pruebas_tesoreria;

// Runs one scenario over five kinds of document: an invoice, a purchase, a quotation, a receipt
// and a payment voucher. The single test walks a table of cases, and each case knows how to insert
// its record, build its editor and name the date field under test. The loop inserts the record,
// opens it, finds the box bound to that field, checks that the box is empty, closes the editor and
// reads the column back from the table. The class adds nothing to its base.
class FechasVacías : public BaseTesorería {};

TEST_P(FechasVacías, UnaFechaQueNadieEscribióSeVeVacía) {
    const QDate día(2026, 11, 20);
    struct Caso {
        const char* nombre;
        // Inserts the record and returns its key as text. The lambdas capture by reference, so
        // they may run only while the test body is alive.
        std::function<QString()> crear;
        std::function<std::unique_ptr<MarcoDocumento>()> editor;
        const char* tabla;
        const char* clave;
        // Used twice: to find the box by its DataField, without regard to case, and as the column
        // name in the final SELECT. It has to fit both.
        const char* campo;
    } casos[] = {
        {"factura, vence",
         [&] {
             // FechaFactura gets a real day while FechaVencimiento is left out of the column list,
             // so only the due date is unwritten.
             return c_->InsertarDevolviendoId(QStringLiteral("INSERT INTO Facturas (Numeración, CódigoFactura, IdEmpresa, "
                                                             "FechaFactura, IdUsuario, IdEstado, IdCliente) VALUES "
                                                             "('FA0100000001', '000001', 1, ?, 7, 1, 5)"),
                                              {día}, QStringLiteral("IdFactura"))
                 .TextoInvariante();
         },
         [] { return std::make_unique<baseria::ventas::SubFactura>(); }, "Facturas", "IdFactura", "FechaVencimiento"},
        {"compra, vence",
         [&] {
             return c_->InsertarDevolviendoId(QStringLiteral("INSERT INTO Compras (Numeración, CódigoCompra, IdEmpresa, "
                                                             "FechaCompra, IdUsuario, FacturarIVA) VALUES "
                                                             "('OC0100000001', '0001', 1, ?, 7, 1)"),
                                              {día}, QStringLiteral("IdCompra"))
                 .TextoInvariante();
         },
         [] { return std::make_unique<baseria::compras::SubCompra_Basica>(); }, "Compras", "IdCompra", "FechaVencimiento"},
        {"cotización, fecha vence",
         [&] {
             return c_->InsertarDevolviendoId(QStringLiteral("INSERT INTO Cotizaciones (Numeración, Código, IdEmpresa, "
                                                             "IdCliente, IdUsuario, AplicarIva, Fecha) VALUES "
                                                             "('CT0100000001', '000001', 1, 5, 7, 1, ?)"),
                                              {día}, QStringLiteral("IdCotización"))
                 .TextoInvariante();
         },
         [] { return std::make_unique<baseria::ventas::SubCotización>(); }, "Cotizaciones", "IdCotización", "FechaVencimiento"},
        {"recibo, fecha asentada", [&] { return QString::number(NuevoRecibo()); },
         [] { return std::make_unique<baseria::tesoreria::SubRecibo>(); }, "RecibosCaja", "IdPago", "FechaConciliación"},
        {"egreso, fecha asentada", [&] { return QString::number(NuevoEgreso()); },
         [] { return std::make_unique<baseria::tesoreria::SubEgreso>(); }, "Egresos", "IdPago", "FechaConciliación"},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        const QString id = k.crear();
        // Text that is no number converts to 0, so a failed insert with an empty key stops here.
        // An ASSERT leaves the whole test, so the cases after it do not run.
        ASSERT_GT(id.toLongLong(), 0);
        std::unique_ptr<MarcoDocumento> f = k.editor();
        f->Abrir(id, 1, 0);
        telarin::TextBox* caja = nullptr;
        // Null entries in Txt are skipped, and the first box that matches is kept even if a later
        // one has the same field.
        for (telarin::TextBox* t : f->Txt)
            if (t && t->DataField().compare(QString::fromUtf8(k.campo), Qt::CaseInsensitive) == 0 && !caja) caja = t;
        ASSERT_NE(caja, nullptr);
        // The printed value, the text on screen and the change flag are checked apart. A flag
        // other than 0 would mean that loading alone already counts as an edit.
        EXPECT_EQ(caja->DevolverValorImpreso().Texto(), QString());
        EXPECT_EQ(caja->CampoTexto()->Texto(), QString());
        EXPECT_EQ(caja->CambioValorInicial(), 0);
        // Closing comes before the query, so a date written while opening or closing the editor
        // would be seen by it.
        f->close();
        // Table and column names cannot be bound as parameters, so they go in through arg; the key
        // is bound as a number. Only NULL passes: a stored 1900 date would fail.
        EXPECT_TRUE(Uno(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(QString::fromUtf8(k.campo), QString::fromUtf8(k.tabla),
                                                                          QString::fromUtf8(k.clave)),
                        {id.toLongLong()})
                        .EsNulo());
    }
}

DOCUMENTOS_EN_AMBOS_MOTORES(FechasVacías);

}  // namespace
