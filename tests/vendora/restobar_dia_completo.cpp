// A whole restaurant day on the demo company, on both engines, through the
// restaurant screen and the real dialogs: the cash opened with a base, two
// tables seated and served from the pad (a dish with add-ons), the order sent
// to the kitchen and marked ready, the pre-bill printed, one account split,
// both paid (cash and card) with their receipts printed, and the day closed
// from the functions menu.
#include "restobar_soporte.h"
#include "piso_prueba.h"
#include "barras_enteras.h"

#include "baseria/herramientas/herramientas_lib.h"
#include "telarin/grid/celdas_grid.h"
#include "telarin/grid/grid_editable.h"
#include "telarin/grid/super_grid.h"
#include "telarin/textbox/textbox.h"
#include "vendora/estacion/adiciones.h"
#include "vendora/estacion/cocina.h"
#include "vendora/pagos/caja.h"
#include "vendora/pagos/cerrar_cuenta4.h"
#include "vendora/pagos/cuentas_sin_dia.h"
#include "vendora/pagos/funciones_menu.h"
#include "vendora/pagos/sub_abonos_factura.h"
#include "vendora/salones/punto_venta_salones.h"
#include "vendora/touch/factura_punto.h"
#include "vendora/touch/productos_touchscreen.h"
#include "telarin/mesas/mesas.h"

#include <QListWidget>

using namespace pruebas_restobar;
using vendora::P_Venta_Restobar;

namespace {

class DiaCompleto : public BaseRestobar {};

// What the cashier does in each dialog of the day.
struct Cajero {
    QString efectivo;        // typed in the payment screen; empty: pays by card
    bool dividir = false;    // splits the first line off before paying
    int pagos = 0, bases = 0, adiciones = 0, cierres = 0, divisiones = 0;
    int sinDía = -1;         // accounts of no open cash day named at the close
};

TEST_P(DiaCompleto, UnDiaDeRestauranteDeLaAperturaAlCierre) {
    Cajero cajero;
    baseria::ConductorModal conductor([&](QDialog& d) {
        if (auto* b = dynamic_cast<BaseCaja*>(&d)) {
            ++cajero.bases;
            b->Txt[1]->setText(plataforma::Valor(D("100000")));
            b->Operación(1);
        } else if (auto* a = dynamic_cast<vendora::SubAdiciones*>(&d)) {
            ++cajero.adiciones;
            a->Preparación(3);
            a->Grabar();
        } else if (auto* f = dynamic_cast<CerrarCuenta4*>(&d)) {
            ++cajero.pagos;
            if (cajero.dividir) {
                f->ClickOperación(4);
                f->MS->MS()->FijarCelda(0, 2);
                f->MS->Save_Fields(QStringLiteral("CantAjuste"), plataforma::Valor(D("1")));
                const QString antes = f->IdFactura();
                f->Dividir();
                if (f->IdFactura() != antes) ++cajero.divisiones;
            }
            if (cajero.efectivo.isEmpty()) {
                f->EfectivoTecleado(f->Total().Texto());
                f->ClickOperación(1);  // other forms: the card button of the payment-kind dialog
            } else {
                f->EfectivoTecleado(cajero.efectivo);
                f->ClickOperación(0);
            }
        } else if (auto* s = dynamic_cast<SubAbonosFactura*>(&d)) {
            s->ClickCmd(2);  // "8": card
        } else if (auto* r = dynamic_cast<ResumenCaja*>(&d)) {
            ++cajero.cierres;
            r->CerrarDía();
        } else if (auto* s = dynamic_cast<CuentasSinDía*>(&d)) {
            // Named, and left as they are: the day closes.
            cajero.sinDía = s->Lista->count();
            s->Operación(1);
        }
    });
    bool terminado = false;
    FijarTerminarPrograma([&] { terminado = true; });

    // 1. Opening: a new cash day with its base.
    Ajuste(QStringLiteral("Alto_Mesas"), QString::fromLatin1(pruebas_piso::kAltoMesas));  // as a first run writes it
    P_Venta_Restobar p;
    p.resize(1600, 900);
    p.show();
    ASSERT_TRUE(p.AbrirPunto(false));
    EXPECT_EQ(cajero.bases, 1);
    const long long día = p.IdCierre().toLongLong();
    ASSERT_GT(día, 0);
    EXPECT_EQ(Globales().idCierre, p.IdCierre());
    EXPECT_EQ(Valor("SELECT BaseRegistrada FROM CierreDiarioCaja WHERE IdCierre = ?", {día}), D("100000"));
    ASSERT_GE(p.CantidadSalones(), 2);
    EXPECT_EQ(p.Salones(0)->LblNombre()->text(), QStringLiteral("SALÓN PRINCIPAL"));
    vendora::PuntoVentaSalones* salón = p.Salones(0);

    // 2. Table 1: a starter, the steak with its doneness, two lemonades.
    auto mesa = [&](int i) {
        emit salón->Cmd(i)->Click();
        return p.MesaActual();
    };
    auto pedir = [&](int producto, unsigned char preparación) {
        emit p.LstProductos()->AgregarRegistro(QString(), QString::number(producto), preparación);
    };
    ASSERT_EQ(mesa(0), QStringLiteral("1"));
    EXPECT_TRUE(p.VistaProductos());
    pedir(1, 0);
    pedir(4, 1);
    pedir(6, 0);
    pedir(6, 0);
    EXPECT_EQ(cajero.adiciones, 1);
    const long long cuenta1 = p.IdFactura().toLongLong();
    ASSERT_GT(cuenta1, 0);
    EXPECT_EQ(Número("SELECT count(*) FROM FacturasDetalles WHERE IdFactura = ?", {cuenta1}), 4);
    EXPECT_EQ(p.Factura()->CantidadRegistros(), 4);
    // Confirm: the order goes to the kitchen and the floor comes back.
    p.Operación(10);
    EXPECT_FALSE(p.VistaProductos());
    EXPECT_EQ(p.MesaActual(), QStringLiteral("0"));
    EXPECT_GT(Número("SELECT count(*) FROM PuntoVentaListaCocina k JOIN FacturasDetalles d ON d.Número = k.Número WHERE d.IdFactura = ?", {cuenta1}), 0);

    // 3. Table 2: the soup and a beer, pre-billed.
    ASSERT_EQ(mesa(1), QStringLiteral("2"));
    pedir(5, 0);
    pedir(8, 0);
    const long long cuenta2 = p.IdFactura().toLongLong();
    ASSERT_GT(cuenta2, cuenta1);
    const std::size_t antes = impresoras_->trabajos.size();
    p.Operación(11);
    EXPECT_EQ(impresoras_->trabajos.size(), antes + 1);
    const Decimal neto2 = Valor("SELECT NetoFactura FROM FacturasConsulta WHERE IdFactura = ?", {cuenta2});
    EXPECT_EQ(neto2, D("36720"));  // 34000 and the 8% consumption tax
    EXPECT_EQ(Valor("SELECT ValorFactura FROM FacturasPrecuenta WHERE IdFactura = ?", {cuenta2}), neto2);
    EXPECT_EQ(Número("SELECT count(*) FROM PuntoVentaListaCocina k JOIN FacturasDetalles d ON d.Número = k.Número WHERE d.IdFactura = ?", {cuenta2}), 1);  // the beer is not prepared
    p.Salones(0)->ActualizarMesas();
    EXPECT_EQ(salón->Cmd(1)->BackColor(), vendora::ColorMesaPrecuenta);
    EXPECT_EQ(salón->Cmd(0)->BackColor(), vendora::ColorMesaAbierta);
    Foto(p, "restobar_piso_mesas.png");
    pruebas_piso::NombresDeMesasEnteros(*p.Salones(0));

    // 4. The kitchen has table 1 ready: the tick shows it to the waiter.
    const long long cocina = Número("SELECT MIN(k.IdCocina) FROM PuntoVentaListaCocina k JOIN FacturasDetalles d ON "
                                    "d.Número = k.Número WHERE d.IdFactura = ?",
                                    {cuenta1});
    EXPECT_GT(vendora::MarcarListoEnCocina(cuenta1, cocina), 0);
    int listas = 0;
    {
        baseria::ConductorModal lista([&](QDialog& d) {
            if (auto* l = dynamic_cast<vendora::SubMesaLista*>(&d)) {
                ++listas;
                l->Despachar();
            }
        });
        p.TmrMesasListas_Timer();
    }
    EXPECT_EQ(listas, 1);
    EXPECT_EQ(Número("SELECT count(*) FROM PuntoVentaListaCocina k JOIN FacturasDetalles d ON d.Número = k.Número WHERE d.IdFactura = ? AND k.SwEntregada = 0", {cuenta1}), 0);

    // 5. Table 1 pays: the starter split off and paid in cash, the rest by card.
    mesa(0);
    ASSERT_EQ(p.IdFactura().toLongLong(), cuenta1);
    Foto(p, "restobar_ticket_lineas.png");
    const Decimal neto1 = Valor("SELECT NetoFactura FROM FacturasConsulta WHERE IdFactura = ?", {cuenta1});
    EXPECT_EQ(neto1, D("70200"));  // 65000 and the 8% tax
    cajero.dividir = true;
    cajero.efectivo = QStringLiteral("10000");
    p.Operación(12);
    EXPECT_EQ(cajero.divisiones, 1);
    EXPECT_FALSE(p.VistaProductos());
    EXPECT_EQ(p.MesaActual(), QStringLiteral("0"));
    EXPECT_EQ(Valor("SELECT Debe FROM FacturasConsulta WHERE IdFactura = ?", {cuenta1}), D("60480"));
    const long long dividida = Número("SELECT MAX(IdFactura) FROM Facturas");
    EXPECT_GT(dividida, cuenta2);
    EXPECT_EQ(Número("SELECT SwRegistrar FROM Facturas WHERE IdFactura = ?", {dividida}), 1);
    cajero.dividir = false;
    cajero.efectivo.clear();
    mesa(0);
    ASSERT_EQ(p.IdFactura().toLongLong(), cuenta1);
    p.Operación(12);
    // 6. Table 2 pays in cash.
    cajero.efectivo = QStringLiteral("50000");
    mesa(1);
    ASSERT_EQ(p.IdFactura().toLongLong(), cuenta2);
    p.Operación(12);
    EXPECT_EQ(cajero.pagos, 3);
    for (const auto& m : diálogos_->mensajes) ADD_FAILURE() << "unexpected message: " << m.texto.toStdString();
    for (long long f : {cuenta1, cuenta2, dividida}) {
        EXPECT_EQ(Número("SELECT SwRegistrar FROM Facturas WHERE IdFactura = ?", {f}), 1) << f;
        EXPECT_EQ(Valor("SELECT Debe FROM FacturasConsulta WHERE IdFactura = ?", {f}), Decimal()) << f;
        EXPECT_NE(Número("SELECT count(*) FROM Facturas WHERE IdFactura = ? AND CódigoFactura <> '*'", {f}), 0) << f;
    }
    // Receipts: two in cash, one by card, all of this day.
    EXPECT_EQ(Número("SELECT count(*) FROM RecibosCaja WHERE IdCierre = ?", {día}), 3);
    EXPECT_EQ(Valor("SELECT SUM(d.Valor) FROM Reciboscajadetalle d JOIN RecibosCaja r ON r.IdPago = d.IdPago "
                    "WHERE r.IdCierre = ?",
                    {día}),
              neto1 + neto2);
    EXPECT_EQ(Número("SELECT count(*) FROM RecibosCaja WHERE IdCierre = ? AND IdCuenta = 8", {día}), 1);
    // The payments panel lists the day's receipt lines.
    p.MovimientoCuentas();
    EXPECT_TRUE(p.CuentasVisible());
    EXPECT_EQ(p.Grid(1)->CantidadRegistros(), 3);
    pruebas_barras::BotonesEnteros(p, "BtrM");
    Foto(p, "restobar_panel_pagos.png");
    p.MovimientoCuentas();
    EXPECT_FALSE(p.CuentasVisible());

    // 7. The day closes from the functions menu ("Cerrar caja").
    p.Operación(2);
    EXPECT_TRUE(p.MenúFunciones());
    p.Funciones(8);
    EXPECT_FALSE(p.MenúFunciones());
    EXPECT_EQ(cajero.cierres, 1);
    // The demo's open table 7, of no cash day, is named at the close.
    EXPECT_EQ(cajero.sinDía, 1);
    EXPECT_TRUE(terminado);
    EXPECT_EQ(Número("SELECT IdEstado FROM CierreDiarioCaja WHERE IdCierre = ?", {día}), 1);
    EXPECT_EQ(Valor("SELECT VentasTotales FROM CierreDiarioPuntoVenta WHERE IdCierre = ?", {día}), neto1 + neto2);
    EXPECT_EQ(Valor("SELECT VentasEfectivo FROM CierreDiarioPuntoVenta WHERE IdCierre = ?", {día}), neto2 + D("9720"));
    EXPECT_EQ(Valor("SELECT OtrosMediosPago FROM CierreDiarioPuntoVenta WHERE IdCierre = ?", {día}), D("60480"));

    // 8. Paper and the books agree with what was paid: the day close stores as
    // sales what the receipts took, with nothing left on credit, and every
    // printed pre-bill and invoice shows its account's totals.
    const Decimal cobrado = Valor("SELECT SUM(d.Valor) FROM Reciboscajadetalle d JOIN RecibosCaja r ON r.IdPago = d.IdPago "
                                  "WHERE r.IdCierre = ?",
                                  {día});
    EXPECT_EQ(Valor("SELECT VentasTotales FROM CierreDiarioCaja WHERE IdCierre = ?", {día}), cobrado);
    EXPECT_EQ(Valor("SELECT VentasCrédito FROM CierreDiarioCaja WHERE IdCierre = ?", {día}), Decimal());
    auto pesos = [](Decimal d) {
        QString cifras = QString::number(d.Redondear(0).Unidades() / Decimal::Factor);
        for (int i = cifras.size() - 3; i > 0; i -= 3) cifras.insert(i, u'.');
        return QStringLiteral("$ ") + cifras;
    };
    auto impreso = [&](const QString& texto, const QString& cifra) {
        for (const auto& t : impresoras_->trabajos)
            if (t.texto.simplified().contains(texto) && t.texto.simplified().contains(cifra)) return true;
        return false;
    };
    EXPECT_TRUE(impreso(QStringLiteral("PRECUENTA"),
                        pesos(Valor("SELECT TotalFactura FROM Facturas WHERE IdFactura = ?", {cuenta2}))));
    // Each paid invoice on its receipt template: its total and what was paid.
    for (long long f : {cuenta1, cuenta2, dividida}) {
        impresoras_->trabajos.clear();
        ASSERT_TRUE(baseria::HerramientasLib().ImpresiónExpress(QStringLiteral("23"), QString::number(f), QString(),
                                                                QStringLiteral("Factura"), 0));
        const Decimal total = Valor("SELECT TotalFactura FROM Facturas WHERE IdFactura = ?", {f});
        EXPECT_GT(total, Decimal()) << f;
        EXPECT_TRUE(impreso(QStringLiteral("TOTAL ") + pesos(total), QStringLiteral("TOTAL PAGADO ") +
                                                                         pesos(Valor("SELECT NetoFactura FROM "
                                                                                     "FacturasConsulta WHERE IdFactura = ?",
                                                                                     {f}))))
            << f << " " << (impresoras_->trabajos.empty() ? "" : impresoras_->trabajos[0].texto.toStdString());
    }
    impresoras_->trabajos.clear();
    ASSERT_TRUE(baseria::HerramientasLib().ImpresiónExpress(QStringLiteral("45"), QString::number(día), QString(),
                                                            QStringLiteral("Cierre"), 0));
    ASSERT_EQ(impresoras_->trabajos.size(), 1u);
    const QString cierre = impresoras_->trabajos[0].texto;
    const Decimal propinas = Valor("SELECT SUM(ValorPropina) FROM Facturas WHERE IdCierre = ?", {día});
    EXPECT_TRUE(cierre.contains(pesos(cobrado - propinas))) << cierre.toStdString();  // TOTAL VENTAS
    EXPECT_TRUE(cierre.contains(pesos(D("100000") + Valor("SELECT VentasEfectivo FROM CierreDiarioPuntoVenta WHERE "
                                                          "IdCierre = ?",
                                                          {día}))))
        << cierre.toStdString();  // TOTAL EN CAJA: the base and the cash, never the card
    FijarTerminarPrograma({});
}

INSTANCIAR_EN_AMBOS_MOTORES(Motores, DiaCompleto);

}  // namespace
