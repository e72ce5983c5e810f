// Quantities print as they are stored on the demo company's own templates, on
// both engines: one and a half lemonades read "1,5" on the invoice and the
// pre-bill, and the day's two and a half read "2,5" on the cash close, next to
// amounts that were always right.
#include "restobar_soporte.h"

#include "baseria/herramientas/herramientas_lib.h"
#include "plataforma/valor.h"
#include "telarin/formato/formatear.h"

#include <QDate>

using namespace pruebas_restobar;

namespace {

class ImpresionCantidades : public BaseRestobar {};

TEST_P(ImpresionCantidades, LasCantidadesSeImprimenComoEstanGuardadas) {
    using V = plataforma::Valor;
    const long long día = c_->InsertarDevolviendoId("INSERT INTO CierreDiarioCaja (Fecha, IdUsuario, IdCuenta, IdEstado) "
                                                    "VALUES (?, 2, 1, 0)",
                                                    {QDate::currentDate()}, "IdCierre")
                              .Entero();
    Globales().idCierre = QString::number(día);
    // Two tables of lemonades: 1,5 and 1.
    struct Mesa {
        int mesa;
        const char* cantidad;
    } mesas[] = {{3, "1.5"}, {4, "1"}};
    std::vector<long long> cuentas;
    for (const Mesa& m : mesas) {
        const long long cuenta = c_->LlamarProcedimiento(
                                       QStringLiteral("AgregarProductoRestaurante"),
                                       {{"@IdProducto", V(6)}, {"@IdCliente", V(2)}, {"@CantCliente", V(1)},
                                        {"@IdMesa", V(m.mesa)}, {"@IdUsuario", V(2)}, {"@Observacion", V(QString())},
                                        {"@IdCierre", V(día)}, {"@ProductosDetalles", V(QString())},
                                        {"@IdProductoOpc", V(0)}})
                                     .Salida(QStringLiteral("IdFactura"))
                                     .Entero();
        c_->Ejecutar("UPDATE FacturasDetalles SET Cantidad = ? WHERE IdFactura = ?", {D(m.cantidad), cuenta});
        cuentas.push_back(cuenta);
    }
    const Decimal precio = Valor("SELECT PrecioVenta FROM Productos WHERE IdProducto = 6");
    // The pre-bill of the first table, before it is paid.
    baseria::HerramientasLib h;
    baseria::ConductorModal tira([](QDialog&) {});  // the printing strip closes at once
    const auto imprimir = [&](const char* plantilla, long long id) {
        impresoras_->trabajos.clear();
        EXPECT_TRUE(h.ImpresiónExpress(QString::fromLatin1(plantilla), QString::number(id),
                                       QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")), QStringLiteral("Prueba"), 0));
        return impresoras_->trabajos.empty() ? QString() : impresoras_->trabajos[0].texto.simplified();
    };
    const QString cantidad = V(D("1.5")).Texto();
    ASSERT_EQ(cantidad, QStringLiteral("1,5"));
    const QString precuenta = imprimir("53", cuentas[0]);
    EXPECT_TRUE(precuenta.contains(QStringLiteral(" 1,5 "))) << precuenta.toStdString();
    for (long long cuenta : cuentas) {
        const Decimal debe = Valor("SELECT Debe FROM FacturasConsulta WHERE IdFactura = ?", {cuenta});
        c_->LlamarProcedimiento(QStringLiteral("PuntoVenta_Pago"),
                                {{"@IdEmpresa", V(0)}, {"@IdFactura", V(cuenta)}, {"@ValorPago", V(debe)},
                                 {"@ValorPagado", V(debe)}, {"@IdCuenta", V(1)}, {"@IdUsuario", V(2)},
                                 {"@IdCierre", V(día)}, {"@IdResolucion", V(0)}});
    }
    const QString factura = imprimir("23", cuentas[0]);
    EXPECT_TRUE(factura.contains(QStringLiteral("1,5 LIMONADA"))) << factura.toStdString();
    // The line's amount as it always printed: 1,5 × the price, as money.
    EXPECT_TRUE(factura.contains(telarin::FormatearTexto(V(D("1.5") * precio), 6))) << factura.toStdString();
    const QString segunda = imprimir("23", cuentas[1]);
    EXPECT_TRUE(segunda.contains(QStringLiteral("1 LIMONADA"))) << segunda.toStdString();
    EXPECT_FALSE(segunda.contains(QStringLiteral("1,0 LIMONADA"))) << segunda.toStdString();
    const QString cierre = imprimir("45", día);
    EXPECT_TRUE(cierre.contains(QStringLiteral("LIMONADA NATURAL 2,5 "))) << cierre.toStdString();
    Globales().idCierre.clear();
}

INSTANCIAR_EN_AMBOS_MOTORES(Motores, ImpresionCantidades);

}  // namespace
