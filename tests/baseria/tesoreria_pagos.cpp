// The cash receipt and payment voucher editors on both engines: the amounts of
// the lines their panels write, the debts they leave, the posting, the numbering
// by month, the refusals, leaving and the lock.
#include "tesoreria_datos.h"

#include "basedatos/documentos/numeracion.h"
#include "baseria/abridores/abridores_publicos.h"
#include "baseria/documentos/documentos_encabezados.h"
#include "baseria/formularios/modal.h"
#include "baseria/tesoreria/sub_egreso.h"
#include "baseria/tesoreria/sub_recibo.h"
#include "telarin/barras/barrt.h"
#include "telarin/botones/boton2014.h"
#include "telarin/grid/filas_editables.h"
#include "telarin/grid/grid_editable.h"
#include "telarin/textbox/textbox.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>

#include <iostream>

namespace {

using baseria::tesoreria::SubEgreso;
using baseria::tesoreria::SubRecibo;
using plataforma::Decimal;
using plataforma::Valor;
using pruebas_tesoreria::D;

class Tesorería : public pruebas_tesoreria::BaseTesorería {};

// The receipt: each invoice line settles what the invoice owes; the money
// received is what remains after the withholding and the discount; the
// invoice's balance falls by what the line settles; the posting balances.
TEST_P(Tesorería, ReciboCobraLasFacturasYSuSaldoBaja) {
    struct Caso {
        const char* nombre;
        const char* valorFactura;
        const char* retención;
        const char* debeTecleado;      // "" keeps what the panel wrote
        const char* descuentoTecleado;  // ""
        const char* recibido;          // line's Valor and the receipt total
        const char* saldoFactura;      // SaldoFactura after saving
        const char* enLetras;
    };
    const Caso casos[] = {
        {"factura con retención y descuento", "1000", "40", "", "10", "950", "0", "novecientos cincuenta pesos m.l."},
        {"abono parcial", "1000", "0", "600", "", "600", "400", "seiscientos pesos m.l."},
        {"retención sin descuento", "2500.5", "62.5", "", "", "2438", "0", "dos mil cuatrocientos treinta y ocho pesos m.l."},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        const long long factura = Factura(k.valorFactura, k.retención);
        const long long id = NuevoRecibo();
        ASSERT_GT(id, 0);
        SubRecibo f;
        f.Abrir(QString::number(id), 1, 0);
        f.Txt[SubRecibo::kCliente]->LlenarDatos(Valor(5), 0, 1);
        f.LlenarDeudas();
        // The newest invoice is the last one listed (the partly paid one stays listed).
        ASSERT_GE(f.MSCuentaPendientes->CantidadRegistros(), 1);
        ASSERT_TRUE(f.AgregarDeuda(f.MSCuentaPendientes->CantidadRegistros() - 1));
        ASSERT_EQ(f.MS->CantidadRegistros(), 1);
        EXPECT_TRUE(f.Fondo0->isHidden());
        if (*k.debeTecleado) Teclear(f, 0, "Debe", 2, k.debeTecleado);
        if (*k.descuentoTecleado) Teclear(f, 0, "Descuento", 4, k.descuentoTecleado);
        EXPECT_EQ(f.Totales()[1], D(k.recibido));
        EXPECT_EQ(f.TxtTotales[0]->DevolverValorImpreso().Texto().trimmed(), QString::fromUtf8(k.enLetras));
        f.Operación(1);
        ASSERT_TRUE(f.Cerrada()) << (diálogos_->mensajes.empty() ? std::string() : diálogos_->mensajes.back().texto.toStdString());
        EXPECT_EQ(Cifra(QStringLiteral("SELECT Valor FROM Reciboscajadetalle WHERE IdPago = ?"), {id}), D(k.recibido));
        EXPECT_EQ(Cifra(QStringLiteral("SELECT SaldoFactura FROM Facturas WHERE IdFactura = ?"), {factura}), D(k.saldoFactura));
        EXPECT_EQ(Contar(QStringLiteral("CuentasXCobrar"), QStringLiteral("IdFactura = ? AND Debe > 1"), {factura}),
                  D(k.saldoFactura) > Decimal(1) ? 1 : 0);
        EXPECT_EQ(Uno(QStringLiteral("SELECT Concepto FROM Reciboscajadetalle WHERE IdPago = ?"), {id}).Texto(),
                  QStringLiteral("Pago factura # F'%1").arg(facturas_));
        bool cuadra = false;
        const QStringList asiento = LíneasAsiento(3, id, &cuadra);
        EXPECT_TRUE(cuadra) << asiento.join(u',').toStdString();
        // The cash account takes the money received.
        EXPECT_TRUE(asiento.contains(QStringLiteral("110505 D %1").arg(D(k.recibido).Texto()))) << asiento.join(u',').toStdString();
        // The printed receipt: what each line settles, less the discounts and
        // withholdings, adds up to the total received.
        EXPECT_EQ(Cifra(QStringLiteral("SELECT SUM(ValorLiquidado) FROM ImpresiónRecibosCajaDetalles WHERE IdPago = ?"), {id}) +
                      Cifra(QStringLiteral("SELECT MenosDescuentos + MenosRetenciones FROM ImpresiónRecibosCaja WHERE IdPago = ?"),
                            {id}),
                  Cifra(QStringLiteral("SELECT TotalRecibo FROM ImpresiónRecibosCaja WHERE IdPago = ?"), {id}));
        EXPECT_EQ(Cifra(QStringLiteral("SELECT SUM(ValorLiquidado) FROM ImpresiónRecibosCajaDetalles WHERE IdPago = ?"), {id}),
                  D(k.recibido) + (*k.descuentoTecleado ? D(k.descuentoTecleado) : Decimal()));
    }
}

// Collecting more than the invoice owes, the same invoice twice, and an invoice
// another receipt paid meanwhile: refused, nothing written.
TEST_P(Tesorería, ReciboRehúsaCobrarDeMás) {
    const long long factura = Factura("1000");
    const long long id = NuevoRecibo();
    SubRecibo f;
    f.Abrir(QString::number(id), 1, 0);
    f.Txt[SubRecibo::kCliente]->LlenarDatos(Valor(5), 0, 1);
    f.LlenarDeudas();
    ASSERT_TRUE(f.AgregarDeuda(0));
    diálogos_->Limpiar();
    EXPECT_FALSE(f.AgregarDeuda(0));  // the list still shows it
    EXPECT_EQ(f.MS->CantidadRegistros(), 1);
    EXPECT_TRUE(diálogos_->Mostró(QStringLiteral("Este documento ya tiene una línea de esa deuda.")));

    // Another workstation's receipt takes the rest first.
    const long long otro = NuevoRecibo();
    SubRecibo g;
    g.Abrir(QString::number(otro), 1, 0);
    g.Txt[SubRecibo::kCliente]->LlenarDatos(Valor(5), 0, 1);
    g.MSCuentaPendientes->LlenarGrid(QStringLiteral("SELECT * FROM CuentasXCobrar WHERE IdFactura = ?"), {factura});
    EXPECT_FALSE(g.AgregarDeuda(0));
    EXPECT_TRUE(diálogos_->Mostró(QStringLiteral("La factura ya no tiene saldo por cobrar: otro recibo la pagó.")));
    g.Operación(0);

    Teclear(f, 0, "Debe", 2, "1200");
    f.Operación(1);
    EXPECT_FALSE(f.Cerrada());
    EXPECT_EQ(Contar(QStringLiteral("AsientosContables"), QStringLiteral("TipoDocumento = 3")), 0);
    f.Operación(0);
    EXPECT_EQ(Contar(QStringLiteral("Reciboscajadetalle"), QStringLiteral("IdPago = ?"), {id}), 0);
    EXPECT_EQ(Cifra(QStringLiteral("SELECT SaldoFactura FROM Facturas WHERE IdFactura = ?"), {factura}), D("1000"));
}

// A customer note lowers the receipt by its balance, at most the receipt's total.
TEST_P(Tesorería, NotaDeClienteTopadaAlTotalDelRecibo) {
    struct Caso {
        const char* factura;
        const char* saldoNota;
        const char* línea;
    };
    for (const Caso& k : {Caso{"300", "500", "-300"}, Caso{"800", "500", "-500"}}) {
        SCOPED_TRACE(k.factura);
        Factura(k.factura);
        const long long nota = NotaCliente(k.saldoNota);
        const long long id = NuevoRecibo();
        SubRecibo f;
        f.Abrir(QString::number(id), 1, 0);
        f.Txt[SubRecibo::kCliente]->LlenarDatos(Valor(5), 0, 1);
        f.LlenarDeudas();
        // The last invoice: the note follows the invoices as a credit.
        ASSERT_TRUE(f.AgregarDeuda(f.MSCuentaPendientes->CantidadRegistros() - 2));
        // The notes are said to be the customer's.
        diálogos_->Limpiar();
        ASSERT_TRUE(f.RevisarNotas(true));
        EXPECT_TRUE(diálogos_->Mostró(QStringLiteral("Tiene notas crédito pendientes para descontar de este cliente")));
        EXPECT_FALSE(diálogos_->Mostró(QStringLiteral("Tiene notas crédito pendientes para descontar de este proveedor")));
        ASSERT_TRUE(f.AgregarNota(0));
        EXPECT_EQ(Cifra(QStringLiteral("SELECT Valor FROM Reciboscajadetalle WHERE IdPago = ? AND SWNotaDébito = 1"), {id}),
                  D(k.línea));
        f.Operación(1);
        ASSERT_TRUE(f.Cerrada());
        EXPECT_EQ(Cifra(QStringLiteral("SELECT Saldo FROM NotasDebitoConsulta WHERE IdNota = ?"), {nota}),
                  D(k.saldoNota) + D(k.línea));
        CasoSiguiente();
    }
}

// The voucher: a purchase's line carries what the supplier is owed on it (its
// withholding was taken by the purchase's own entry, none is left to the
// voucher); a supplier note is capped at the voucher total; saving marks the
// purchase, posts a balanced entry, and the purchase owes nothing more.
TEST_P(Tesorería, EgresoPagaComprasYNotas) {
    struct Caso {
        const char* nombre;
        const char* compra;
        const char* retención;
        const char* nota;        // "" none
        const char* totalLínea;  // the purchase line's total
        const char* líneaNota;
        const char* total;
    };
    const Caso casos[] = {
        {"retención con decimales", "1500.5", "37.8", "", "1462.7", "", "1462.7"},
        {"nota mayor que el egreso", "200", "0", "300", "200", "-200", "0"},
        {"nota menor que el egreso", "200", "0", "150", "200", "-150", "50"},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        const long long compra = Compra(k.compra, k.retención, "FP'9");
        const long long id = NuevoEgreso();
        SubEgreso f;
        f.Abrir(QString::number(id), 1, 0);
        f.Txt[SubEgreso::kProveedor]->LlenarDatos(Valor(8), 0, 1);
        f.LlenarDeudas();
        ASSERT_EQ(f.MSCuentaPendientes->CantidadRegistros(), 1);
        ASSERT_TRUE(f.AgregarDeuda(0));
        EXPECT_EQ(Cifra(QStringLiteral("SELECT Retención FROM EgresosDetalles WHERE IdPago = ? AND IdFactura = ?"), {id, compra}),
                  Decimal());
        EXPECT_EQ(f.Totales()[1], D(k.totalLínea));
        if (*k.nota) {
            NotaProveedor(k.nota);
            ASSERT_TRUE(f.RevisarNotas(false));
            ASSERT_TRUE(f.AgregarNota(0));
            EXPECT_EQ(Cifra(QStringLiteral("SELECT Valor FROM EgresosDetalles WHERE IdPago = ? AND SWNotaDébito = 1"), {id}),
                      D(k.líneaNota));
        }
        EXPECT_EQ(f.Totales()[1], D(k.total));
        EXPECT_EQ(Uno(QStringLiteral("SELECT IdEstado FROM Compras WHERE IdCompra = ?"), {compra}).Entero(), 0);
        f.Operación(1);
        ASSERT_TRUE(f.Cerrada()) << (diálogos_->mensajes.empty() ? std::string() : diálogos_->mensajes.back().texto.toStdString());
        EXPECT_EQ(Uno(QStringLiteral("SELECT IdEstado FROM Compras WHERE IdCompra = ?"), {compra}).Entero(), 1);
        EXPECT_EQ(Cifra(QStringLiteral("SELECT DebeBruto FROM CuentasXPagar WHERE IdCompra = ?"), {compra}), Decimal());
        EXPECT_EQ(Uno(QStringLiteral("SELECT Concepto FROM EgresosDetalles WHERE IdPago = ? AND IdFactura = ?"), {id, compra})
                      .Texto(),
                  QStringLiteral("Pago factura # FP'9"));
        bool cuadra = false;
        const QStringList asiento = LíneasAsiento(4, id, &cuadra);
        EXPECT_TRUE(cuadra || D(k.total) == Decimal()) << asiento.join(u',').toStdString();
        CasoSiguiente();
    }
}

// A payroll line is linked to its payroll by its own line; the same payroll
// cannot be paid twice; leaving a new voucher leaves nothing of it; a locked
// voucher writes nothing.
TEST_P(Tesorería, NóminaSalirYBloqueo) {
    const long long nómina = c_->InsertarDevolviendoId(
                                   QStringLiteral("INSERT INTO NóminaPagos (IdEmpresa, IdEmpleado, FechaPago, Sueldo, "
                                                  "SalarioNeto) VALUES (1, 8, ?, 1300000, 1196000)"),
                                   {QDate(2026, 11, 15)}, QStringLiteral("IdNómina"))
                                   .Entero();
    const long long compra = Compra("500");
    const long long id = NuevoEgreso();
    {
        SubEgreso f;
        f.Abrir(QString::number(id), 1, 0);
        f.Txt[SubEgreso::kProveedor]->LlenarDatos(Valor(8), 0, 1);
        f.LlenarDeudas();
        ASSERT_EQ(f.MsNominasPendientes->CantidadRegistros(), 1);
        ASSERT_TRUE(f.AgregarNómina(0));
        EXPECT_FALSE(f.AgregarNómina(0));
        f.Operación(1);
        ASSERT_TRUE(f.Cerrada());
    }
    const long long línea = Uno(QStringLiteral("SELECT Número FROM EgresosDetalles WHERE IdPagoNómina = ?"), {nómina}).Entero();
    EXPECT_EQ(Uno(QStringLiteral("SELECT IdEgresoDetalle FROM EgresosDetallesReferencia WHERE IdNómina = ?"), {nómina}).Entero(),
              línea);
    EXPECT_EQ(Uno(QStringLiteral("SELECT SWPagada FROM NóminaConsulta WHERE IdNómina = ?"), {nómina}).Entero(), 1);

    // A new voucher left after adding a purchase: void, no lines, the purchase unmarked.
    const long long nuevo = NuevoEgreso();
    {
        SubEgreso f;
        f.Abrir(QString::number(nuevo), 1, 0);
        f.Txt[SubEgreso::kProveedor]->LlenarDatos(Valor(8), 0, 1);
        f.LlenarDeudas();
        ASSERT_TRUE(f.AgregarDeuda(0));
        f.Operación(0);
        EXPECT_EQ(f.Resultado(), "0");
    }
    EXPECT_EQ(Contar(QStringLiteral("EgresosDetalles"), QStringLiteral("IdPago = ?"), {nuevo}), 0);
    EXPECT_EQ(Uno(QStringLiteral("SELECT SwAnulado FROM Egresos WHERE IdPago = ?"), {nuevo}).Entero(), 1);
    EXPECT_EQ(Uno(QStringLiteral("SELECT IdEstado FROM Compras WHERE IdCompra = ?"), {compra}).Entero(), 0);
    EXPECT_EQ(Contar(QStringLiteral("AsientosContables"), QStringLiteral("TipoDocumento = 4 AND IdRegistro = ?"), {nuevo}), 0);

    // Locked: no list, no line, no save.
    const long long asientos = Contar(QStringLiteral("AsientosContablesDetalles"));
    {
        SubEgreso f;
        f.Abrir(QString::number(id), 0, 1);
        EXPECT_TRUE(f.BarrT->Botón(1)->isHidden());
        EXPECT_TRUE(f.BarrT->Botón(5)->isHidden());
        EXPECT_FALSE(f.BarrT->Botón(7)->isHidden());
        f.Operación(2);
        EXPECT_TRUE(f.Fondo0->isHidden());
        f.MSCuentaPendientes->LlenarGrid(QStringLiteral("SELECT * FROM CuentasXPagar WHERE IdCompra = ?"), {compra});
        EXPECT_FALSE(f.AgregarDeuda(0));
        f.Operación(1);
        f.Operación(0);
    }
    EXPECT_EQ(Contar(QStringLiteral("EgresosDetalles"), QStringLiteral("IdPago = ?"), {id}), 1);
    EXPECT_EQ(Contar(QStringLiteral("AsientosContablesDetalles")), asientos);
}

// Numbering by month: a voucher moved to another month takes that month's next
// code at save, gap-free across two workstations; a date in a closed month is
// refused and nothing is written.
TEST_P(Tesorería, NumeraciónPorMesYMesCerrado) {
    const QDate hoy = QDate::currentDate();
    const QDate otroMes = hoy.addMonths(-2);
    auto mover = [&](long long id, QDate fecha) {
        if (Contar(QStringLiteral("EgresosDetalles"), QStringLiteral("IdPago = ?"), {id}) == 0)
            c_->Ejecutar(QStringLiteral("INSERT INTO EgresosDetalles (IdPago, Concepto, Debe, Valor, PUC, SWTipoPago) "
                                        "VALUES (?, 'Arriendo del local', 100, 100, '512010', 1)"),
                         {id});
        SubEgreso f;
        f.Abrir(QString::number(id), 0, 0);
        f.Txt[SubEgreso::kProveedor]->LlenarDatos(Valor(8), 0, 1);
        f.Txt[SubEgreso::kFecha]->LlenarDatos(Valor(fecha), 0, 1);
        f.Operación(1);
        if (!f.Cerrada() && !diálogos_->mensajes.empty()) std::cerr << diálogos_->mensajes.back().texto.toStdString() << "\n";
        return f.Cerrada();
    };
    const long long a = NuevoEgreso(), b = NuevoEgreso();
    const QString yymm = hoy.toString(QStringLiteral("yyMM"));
    EXPECT_EQ(Uno(QStringLiteral("SELECT CódigoEgreso FROM Egresos WHERE IdPago = ?"), {a}).Texto(), yymm + "0001");
    EXPECT_EQ(Uno(QStringLiteral("SELECT CódigoEgreso FROM Egresos WHERE IdPago = ?"), {b}).Texto(), yymm + "0002");
    ASSERT_TRUE(mover(a, otroMes));
    const QString mm = otroMes.toString(QStringLiteral("yyMM"));
    EXPECT_EQ(Uno(QStringLiteral("SELECT CódigoEgreso FROM Egresos WHERE IdPago = ?"), {a}).Texto(), mm + "0001");
    EXPECT_EQ(Uno(QStringLiteral("SELECT CódigoPago FROM Egresos WHERE IdPago = ?"), {a}).Texto(), "EG01" + mm + "0001");
    // A second workstation numbers a voucher in that month: the next one.
    auto otra = pruebas_contabilidad::OtraConexión(*c_);
    const long long c2 = plataforma::EnTransacción(*otra, [&] {
        basedatos::PedidoNúmero p;
        p.tabla = QStringLiteral("Egresos");
        p.columna = QStringLiteral("CódigoPago");
        p.idEmpresa = 1;
        p.idResolución = 3;
        p.mensual = true;
        p.fecha = otroMes;
        return basedatos::TomarNúmero(*otra, p);
    });
    EXPECT_EQ(QString::number(c2), mm + "0002");
    ASSERT_TRUE(mover(b, otroMes));
    EXPECT_EQ(Uno(QStringLiteral("SELECT CódigoEgreso FROM Egresos WHERE IdPago = ?"), {b}).Texto(), mm + "0003");
    // The same month again keeps the code.
    ASSERT_TRUE(mover(b, otroMes.addDays(otroMes.day() == 1 ? 1 : -1)));
    EXPECT_EQ(Uno(QStringLiteral("SELECT CódigoEgreso FROM Egresos WHERE IdPago = ?"), {b}).Texto(), mm + "0003");

    // A closed month refuses the save.
    c_->Ejecutar(QStringLiteral("INSERT INTO Cont_CierreMes (IdEmpresa, Fecha) VALUES (1, ?)"), {hoy});
    const long long c = NuevoEgreso();
    EXPECT_FALSE(mover(c, otroMes));
    EXPECT_EQ(Contar(QStringLiteral("AsientosContables"), QStringLiteral("TipoDocumento = 4 AND IdRegistro = ?"), {c}), 0);
}

// The screens as a bookkeeper sees them: the voucher with its pending payments
// open, the receipt with its lines.
TEST_P(Tesorería, Pantallas) {
    Compra("1500.5", "37.8", "FP-77");
    Compra("820000", "20500", "FP-78");
    const long long id = NuevoEgreso();
    {
        SubEgreso f;
        f.Abrir(QString::number(id), 1, 0);
        f.Txt[SubEgreso::kProveedor]->LlenarDatos(Valor(8), 0, 1);
        f.Operación(2);
        ASSERT_FALSE(f.Fondo0->isHidden());
        ASSERT_EQ(f.MSCuentaPendientes->CantidadRegistros(), 2);
        EXPECT_TRUE(f.LnkManifiestos->isHidden());  // without the option, no driver settlements
        Foto(f, QStringLiteral("tesoreria_egreso_pendientes_%1.png").arg(pruebas::NombreMotor(GetParam())));
        // The panel is opaque: the lines grid's header under it does not show through.
        const QImage img = f.grab().toImage();
        const QRect panel = f.Fondo0->geometry();
        const QPoint bajoElPanel(panel.left() + 300, f.MS->y() + 8);
        ASSERT_TRUE(panel.contains(bajoElPanel));
        EXPECT_EQ(img.pixelColor(bajoElPanel * img.devicePixelRatio()).rgb(), QColor(0xF4, 0xF4, 0xF4).rgb());
        ASSERT_TRUE(f.AgregarDeuda(0));
        Foto(f, QStringLiteral("tesoreria_egreso_%1.png").arg(pruebas::NombreMotor(GetParam())));
        f.Operación(0);
    }
    Factura("1000", "40");
    const long long r = NuevoRecibo();
    SubRecibo f;
    f.Abrir(QString::number(r), 1, 0);
    f.Txt[SubRecibo::kCliente]->LlenarDatos(Valor(5), 0, 1);
    f.LlenarDeudas();
    ASSERT_TRUE(f.AgregarDeuda(0));
    Foto(f, QStringLiteral("tesoreria_recibo_%1.png").arg(pruebas::NombreMotor(GetParam())));
    // The words of the total are in sight, not clipped to the figures' box.
    EXPECT_GT(f.TxtTotales[0]->width(), 5 * f.TxtTotales[1]->width() / 2);
    f.Operación(0);
}

}  // namespace

namespace {

// Both editors open through the document openers under their registered names,
// and the opener's lock reaches them.
TEST_P(Tesorería, SeAbrenPorLosAbridores) {
    struct Caso {
        short índice;  // 2 receipt, 3 voucher
        const char* configuración;
        bool bloqueado;
    };
    const Caso casos[] = {{2, "0|0|0|0|0", false}, {2, "0|1|0|0|0", true}, {3, "0|0|0|0|0", false}, {3, "0|1|0|0|0", true}};
    for (const Caso& k : casos) {
        SCOPED_TRACE(std::to_string(k.índice) + k.configuración);
        const long long id = k.índice == 2 ? NuevoRecibo() : NuevoEgreso();
        bool visto = false;
        baseria::ConductorModal conductor([&](QDialog& d) {
            auto* f = dynamic_cast<baseria::tesoreria::EditorPago*>(&d);
            ASSERT_NE(f, nullptr);
            visto = true;
            EXPECT_EQ(f->SoloLectura(), k.bloqueado);
            EXPECT_EQ(f->BarrT->Botón(1)->isHidden(), k.bloqueado);
            // The accounting entry stays available on a locked document.
            EXPECT_FALSE(f->BarrT->Botón(k.índice == 2 ? 6 : 7)->isHidden());
            EXPECT_FALSE(f->LblCódigo->text().isEmpty());
            f->Operación(0);
        });
        EXPECT_EQ(baseria::AdministraciónLib().DocumentoBásico(k.índice, QString::number(id), QString::fromUtf8(k.configuración)),
                  "0");
        EXPECT_TRUE(visto);
    }
}

// An existing receipt changed and left: "discard" puts its lines back and the
// invoice owes what it owed; nothing is posted again. While it is open, the
// invoice its new line takes keeps the balance of the receipt's last save.
TEST_P(Tesorería, ReciboExistenteDescartado) {
    const long long primera = Factura("1000"), segunda = Factura("700");
    const long long id = NuevoRecibo();
    {
        SubRecibo f;
        f.Abrir(QString::number(id), 1, 0);
        f.Txt[SubRecibo::kCliente]->LlenarDatos(Valor(5), 0, 1);
        f.LlenarDeudas();
        ASSERT_TRUE(f.AgregarDeuda(0));
        f.Operación(1);
        ASSERT_TRUE(f.Cerrada());
    }
    const QStringList asiento = LíneasAsiento(3, id);
    SubRecibo f;
    f.Abrir(QString::number(id), 0, 0);
    f.LlenarDeudas();
    ASSERT_EQ(f.MSCuentaPendientes->CantidadRegistros(), 1);
    ASSERT_TRUE(f.AgregarDeuda(0));
    ASSERT_EQ(Contar(QStringLiteral("Reciboscajadetalle"), QStringLiteral("IdPago = ?"), {id}), 2);
    EXPECT_EQ(Cifra(QStringLiteral("SELECT SaldoFactura FROM Facturas WHERE IdFactura = ?"), {segunda}), D("700"));
    diálogos_->respuestas.push_back(plataforma::No);
    f.Operación(0);
    ASSERT_TRUE(f.Cerrada());
    EXPECT_EQ(Contar(QStringLiteral("Reciboscajadetalle"), QStringLiteral("IdPago = ?"), {id}), 1);
    EXPECT_EQ(Cifra(QStringLiteral("SELECT SaldoFactura FROM Facturas WHERE IdFactura = ?"), {primera}), Decimal());
    EXPECT_EQ(Cifra(QStringLiteral("SELECT SaldoFactura FROM Facturas WHERE IdFactura = ?"), {segunda}), D("700"));
    EXPECT_EQ(LíneasAsiento(3, id), asiento);
}

}  // namespace

DOCUMENTOS_EN_AMBOS_MOTORES(Tesorería);
