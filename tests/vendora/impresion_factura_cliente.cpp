// The roll invoice (template 23) of a sale to a customer names the customer and
// its tax id; one to no one in particular prints neither line; and "Son:"
// spells what the invoice is worth to pay, never the cash handed over. On the
// demo company's own templates, on both engines.
#include "restobar_soporte.h"

#include "baseria/herramientas/herramientas_lib.h"
#include "plataforma/valor.h"
#include "telarin/formato/formatear.h"

#include <QDate>

using namespace pruebas_restobar;

namespace {

// Adds nothing to BaseRestobar; the separate name lets these tests be instantiated as their own
// suite.
class ImpresionFacturaCliente : public BaseRestobar {};

TEST_P(ImpresionFacturaCliente, LaFacturaNombraAlClienteYDiceSuTotalEnLetras) {
    using V = plataforma::Valor;
    // The orders and the payments below are both booked against this cash close, so its row has to
    // exist first.
    const long long día = c_->InsertarDevolviendoId("INSERT INTO CierreDiarioCaja (Fecha, IdUsuario, IdCuenta, IdEstado) "
                                                    "VALUES (?, 2, 1, 0)",
                                                    {QDate::currentDate()}, "IdCierre")
                              .Entero();
    // The global close is process-wide state; it is set to the same row here and emptied at the
    // end of the test.
    Globales().idCierre = QString::number(día);
    baseria::HerramientasLib h;
    baseria::ConductorModal tira([](QDialog&) {});  // the printing strip closes at once
    struct Caso {
        const char* nombre;
        int mesa;
        long long cliente;  // 0: the cash customer
        const char* entregado;
    } casos[] = {{"a una empresa, pagada con un billete grande", 3, 10, "100000"},
                 {"al cliente de contado", 4, 0, "50000"}};
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        // Every account starts with customer 0, and the case's customer is set afterwards by an
        // UPDATE on the invoice.
        const long long cuenta = c_->LlamarProcedimiento(
                                       QStringLiteral("AgregarProductoRestaurante"),
                                       {{"@IdProducto", V(6)}, {"@IdCliente", V(0)}, {"@CantCliente", V(1)},
                                        {"@IdMesa", V(k.mesa)}, {"@IdUsuario", V(2)}, {"@Observacion", V(QString())},
                                        {"@IdCierre", V(día)}, {"@ProductosDetalles", V(QString())},
                                        {"@IdProductoOpc", V(0)}})
                                     .Salida(QStringLiteral("IdFactura"))
                                     .Entero();
        c_->Ejecutar("UPDATE FacturasDetalles SET Cantidad = 3 WHERE IdFactura = ?", {cuenta});
        c_->Ejecutar("UPDATE Facturas SET IdCliente = ? WHERE IdFactura = ?", {k.cliente, cuenta});
        // Read after the quantity is raised to 3, so the amount owed covers the three units and
        // not the one first ordered.
        const Decimal debe = Valor("SELECT Debe FROM FacturasConsulta WHERE IdFactura = ?", {cuenta});
        const Decimal entregado = *Decimal::Leer(QString::fromLatin1(k.entregado));
        // The cash must exceed the debt. With equal amounts both would be spelled alike, and the
        // two checks on the words could not both hold.
        ASSERT_GT(entregado, debe);
        // ValorPago carries what is owed and ValorPagado the cash handed over; the printed words
        // must follow the first.
        c_->LlamarProcedimiento(QStringLiteral("PuntoVenta_Pago"),
                                {{"@IdEmpresa", V(0)}, {"@IdFactura", V(cuenta)}, {"@ValorPago", V(debe)},
                                 {"@ValorPagado", V(entregado)}, {"@IdCuenta", V(1)}, {"@IdUsuario", V(2)},
                                 {"@IdCierre", V(día)}, {"@IdResolucion", V(0)}});
        // Drops the previous case's print, so that trabajos[0] is this invoice.
        impresoras_->trabajos.clear();
        ASSERT_TRUE(h.ImpresiónExpress(QStringLiteral("23"), QString::number(cuenta),
                                       QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")), QStringLiteral("Prueba"), 0));
        ASSERT_FALSE(impresoras_->trabajos.empty());
        // Runs of spaces and line breaks become single spaces, so the checks do not depend on
        // column padding or on where the roll wraps.
        const QString impreso = impresoras_->trabajos[0].texto.simplified();
        // The customer, as the contact's card names it.
        plataforma::Registros p = c_->Consultar("SELECT NombreCliente, NitCliente FROM ImpresiónFacturas WHERE IdFactura = ?",
                                                {cuenta});
        // The expected name and tax id come from the ImpresiónFacturas row of this invoice, so the
        // test holds no copy of the demo data.
        if (k.cliente > 0) {
            EXPECT_TRUE(impreso.contains(QStringLiteral("Cliente: ") + p.Campo(0).Texto())) << impreso.toStdString();
            EXPECT_TRUE(impreso.contains(QStringLiteral("NIT / C.C.: ") + p.Campo(1).Texto())) << impreso.toStdString();
        } else {
            // For the cash customer the labels themselves must be missing, not just the values
            // after them.
            EXPECT_FALSE(impreso.contains(QStringLiteral("Cliente:"))) << impreso.toStdString();
            EXPECT_FALSE(impreso.contains(QStringLiteral("NIT / C.C.:"))) << impreso.toStdString();
        }
        // A table's account names its table.
        EXPECT_TRUE(impreso.contains(QStringLiteral("Mesa: %1").arg(k.mesa))) << impreso.toStdString();
        // "Son:" spells the invoice's total to pay, not the cash handed over.
        const QString letras = telarin::FormatearTexto(V(debe), 16).simplified();
        // Format 16 gives the amount in words. It is simplified like the print, so a different
        // spacing cannot make the match fail.
        EXPECT_TRUE(impreso.contains(QStringLiteral("Son: ") + letras)) << letras.toStdString() << "\n" << impreso.toStdString();
        EXPECT_FALSE(impreso.contains(telarin::FormatearTexto(V(entregado), 16).simplified())) << impreso.toStdString();
    }
    Globales().idCierre.clear();
}

// An invoice made in the back office belongs to no table: neither the roll
// nor the letter invoice prints "Mesa:".
TEST_P(ImpresionFacturaCliente, SinMesaNoSeImprimeLaMesa) {
    baseria::HerramientasLib h;
    baseria::ConductorModal tira([](QDialog&) {});
    // The invoice is written straight into the table with IdMesa 0, without the restaurant
    // procedure, a cash close or a payment.
    const long long factura =
        c_->InsertarDevolviendoId("INSERT INTO Facturas (Numeración, CódigoFactura, IdEmpresa, IdUsuario, IdMesa, FechaFactura, "
                                  "IdEstado, SwRegistrar, AplicarIva, IdCliente) VALUES ('FA0000009001', '9001', 0, 1, 0, ?, 1, 1, 1, 10)",
                                  {QDate::currentDate()}, "IdFactura")
            .Entero();
    // Gives the invoice one line to print: two units at 8000 with the tax rate stored as a
    // fraction.
    c_->Ejecutar("INSERT INTO FacturasDetalles (IdFactura, IdUsuario, IdEmpresa, IdProducto, Cantidad, PrecioUnidad, "
                 "IvaPorcentaje) VALUES (?, 1, 0, 3, 2, 8000, 0.19)",
                 {factura});
    // Template 23 is the roll and template 1 the letter invoice.
    for (const char* plantilla : {"23", "1"}) {
        SCOPED_TRACE(plantilla);
        impresoras_->trabajos.clear();
        ASSERT_TRUE(h.ImpresiónExpress(QString::fromLatin1(plantilla), QString::number(factura),
                                       QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")), QStringLiteral("Prueba"), 0));
        ASSERT_FALSE(impresoras_->trabajos.empty());
        const QString impreso = impresoras_->trabajos[0].texto.simplified();
        // Proves that the invoice really printed; an empty text would pass the check for the
        // missing table.
        EXPECT_TRUE(impreso.contains(QStringLiteral("9001"))) << impreso.toStdString();
        // Looks for the word without its colon, so a table label written in another way is caught
        // too.
        EXPECT_FALSE(impreso.contains(QStringLiteral("Mesa"))) << impreso.toStdString();
    }
}

// Value-parameterized tests run only once instantiated; this line runs both tests on each of the
// two engines.
INSTANCIAR_EN_AMBOS_MOTORES(Motores, ImpresionFacturaCliente);

}  // namespace
