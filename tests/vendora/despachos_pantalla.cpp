// The dispatch screen on both engines: account selection and parking, the
// account slots, the right-button assignment, the command bar's requests by
// editor state, new documents, returns with and without the note editor (a
// returned line charged back with its own taxes, in the note, the refund and
// their entries), and the picture of the screen with parked accounts.
#include "despachos_soporte.h"

#include "basedatos/documentos/asientos.h"
#include "basedatos/puntoventa_contable.h"
#include "basedatos/tesoreria/valor_notas.h"
#include "baseria/formularios/sub_formulario.h"
#include "baseria/notas/sub_nota.h"
#include "soporte/imagenes_prueba.h"
#include "telarin/barras/barrt.h"
#include "telarin/botones/boton2014.h"
#include "telarin/menu/texto_ayuda.h"
#include "vendora/controles/factura_base.h"
#include "vendora/despachos/p_ventas_despachos.h"
#include "vendora/documentos/contabilizar_puntoventa.h"
#include "vendora/touch/llenar_cuentas.h"

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QLineEdit>

using namespace pruebas_despachos;
using vendora::P_Ventas_despachos;

namespace {

QString touch_tag(P_Ventas_despachos& w, int n) { return vendora::touch::TagBoton(w.BotonCuenta(n)); }
void touch_actualizar(P_Ventas_despachos& w, int n) { vendora::touch::ActualizarCuenta(w, QString::number(n), w.InfCuentas()); }

class Despachos : public BaseDespachos {
protected:
    void SetUp() override {
        BaseDespachos::SetUp();
        if (!c_) return;
        delivery_ = std::make_unique<baseria::AbridorTemporal>(QStringLiteral("SeleccionarDelivery"),
                                                               [this](const QStringList&) { return respuestaDelivery_; });
        cliente_ = std::make_unique<baseria::AbridorTemporal>(QStringLiteral("SubClienteDocumento"),
                                                              [this](const QStringList& a) {
                                                                  argumentosCliente_ = a;
                                                                  return respuestaCliente_;
                                                              });
    }
    void TearDown() override {
        delivery_.reset();
        cliente_.reset();
        BaseDespachos::TearDown();
    }
    std::unique_ptr<P_Ventas_despachos> Abrir(const QString& cuentas = QString()) {
        if (!cuentas.isEmpty())
            plataforma::GuardarAjuste(vendora::AplicaciónCuentas("2"), "Variables", "InfCuentas", cuentas);
        auto w = std::make_unique<P_Ventas_despachos>();
        w->AbrirPunto(false);
        return w;
    }
    // The editor as "invoice|state|account".
    static QString Editor(const P_Ventas_despachos& w) {
        return QStringLiteral("%1|%2|%3").arg(w.Factura()->IdFactura()).arg(w.Estado()).arg(w.Factura()->IdMesa());
    }
    // A new invoice in edit, not parked.
    long long Nueva(P_Ventas_despachos& w) {
        w.AgregarProductoDespacho("002", "0");
        return w.Factura()->IdFactura().toLongLong();
    }

    QString respuestaDelivery_ = QStringLiteral("0");
    QString respuestaCliente_ = QStringLiteral("3");
    QStringList argumentosCliente_;
    std::unique_ptr<baseria::AbridorTemporal> delivery_, cliente_;
};

TEST_P(Despachos, RanurasDeCuentas) {
    EXPECT_EQ(vendora::CuentasVacías(), QString("0|").repeated(20));
    EXPECT_EQ(vendora::PlacaLimpia(" ab'c|1;2 "), "AB'C12");
    EXPECT_EQ(vendora::AplicaciónCuentas("7"), "P_Ventas_despachosVendora7");
    auto w = Abrir();
    EXPECT_EQ(w->InfCuentas(), vendora::CuentasVacías());
    for (int n = 1; n <= 15; ++n) EXPECT_EQ(w->BotonCuenta(n)->Caption(), QStringLiteral("C%1:$ 0").arg(n)) << n;
    EXPECT_TRUE(w->BotonCuenta(0)->isHidden());
    // The slots are written when the window closes.
    w->setInfCuentas(QString("0|11;XYZ;LUIS|") + QString("0|").repeated(18));
    w->close();
    EXPECT_EQ(plataforma::LeerAjuste(vendora::AplicaciónCuentas("2"), "Variables", "InfCuentas"), w->InfCuentas());
    auto w2 = Abrir();
    EXPECT_EQ(w2->BotonCuenta(1)->Caption(), "C1:$ 0");  // filling paints open orders only
    touch_actualizar(*w2, 1);
    EXPECT_EQ(w2->BotonCuenta(1)->Caption(), "XYZ");
    EXPECT_EQ(w2->BotonCuenta(1)->TextoAyuda(), "Placa:XYZ\rMecánico:LUIS");
    // Resting on the button shows its help under the window; leaving it unloads it.
    // An account without help shows nothing.
    QString ayuda = w2->BotonCuenta(1)->TextoAyuda();
    emit w2->BotonCuenta(1)->AbrirAyudas(ayuda);
    ASSERT_TRUE(telarin::TextoAyudafrm::Existe());
    telarin::TextoAyudafrm& ventana = telarin::TextoAyudafrm::Instancia();
    EXPECT_EQ(ventana.LblAyudas()->text(), "Placa:XYZ\nMecánico:LUIS");  // one line each
    EXPECT_TRUE(ventana.isVisible());
    const QImage imagen = ventana.grab().toImage();
    EXPECT_TRUE(pruebas::GuardarImagen(imagen, QStringLiteral("despachos_ayuda_cuenta.png")));
    // Two lines of text: light pixels on the first and on the second text line.
    const QRect texto = ventana.LblAyudas()->geometry();
    const int alto = QFontMetrics(ventana.LblAyudas()->font()).lineSpacing();
    const auto claros = [&](int línea) {
        return pruebas::ContarPíxeles(imagen, [](QRgb c) { return qGray(c) > 180; },
                                      QRect(texto.left(), texto.top() + línea * alto, texto.width(), alto));
    };
    EXPECT_GT(claros(0), 20);
    EXPECT_GT(claros(1), 20);
    emit w2->BotonCuenta(1)->MouseOut();
    EXPECT_FALSE(telarin::TextoAyudafrm::Existe());
    QString vacía = w2->BotonCuenta(2)->TextoAyuda();
    ASSERT_TRUE(vacía.isEmpty());
    emit w2->BotonCuenta(2)->AbrirAyudas(vacía);
    EXPECT_FALSE(telarin::TextoAyudafrm::Existe());
}

// Account selection: (account open in the editor, account chosen, a new
// invoice in edit, the chosen account holds an order) -> editor afterwards.
TEST_P(Despachos, SeleccionDeCuentaPorCasos) {
    struct Caso {
        int abierta;       // account open before (0 none)
        int elegida;
        bool nueva;        // a new unparked invoice in edit
        bool ocupada;      // the chosen account holds an order
        const char* editor;  // "F" the chosen account's order, "N" the new invoice, "0" empty
        int mesaEditor;
    };
    const Caso casos[] = {
        {4, 4, false, true, "0", 0},   // the open account is closed
        {4, 5, false, true, "F", 5},   // another account with an order opens it
        {4, 5, false, false, "0", 0},  // another free account clears the editor
        {0, 5, false, true, "F", 5},   // nothing open: the order opens
        {0, 5, false, false, "0", 0},  // nothing open, free account: empty editor
        {0, 5, true, true, "N", 0},    // parking on a used account is refused
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(QStringLiteral("%1->%2 nueva %3 ocupada %4").arg(k.abierta).arg(k.elegida).arg(k.nueva).arg(k.ocupada).toStdString());
        BorrarCuentasAbiertas();
        const long long abierta = k.abierta ? Pedido(k.abierta, "AAA") : 0;
        const long long elegida = k.elegida == k.abierta ? abierta : k.ocupada ? Pedido(k.elegida, "BBB") : 0;
        auto w = Abrir();
        if (k.abierta) w->SeleccionarCuentaDespacho(k.abierta);
        if (k.abierta) {
            ASSERT_EQ(Editor(*w), QStringLiteral("%1|1|%2").arg(abierta).arg(k.abierta));
        }
        const long long nueva = k.nueva ? Nueva(*w) : 0;
        diálogos_->Limpiar();
        w->SeleccionarCuentaDespacho(k.elegida);
        const QString esperado = QString(k.editor) == "F"   ? QStringLiteral("%1|1|%2").arg(elegida).arg(k.mesaEditor)
                                 : QString(k.editor) == "N" ? QStringLiteral("%1|1|0").arg(nueva)
                                                            : QStringLiteral("0|0|0");
        EXPECT_EQ(Editor(*w), esperado);
        EXPECT_EQ(diálogos_->Mostró("No puede asignar dos facturas a una misma cuenta"), k.nueva && k.ocupada);
        if (nueva) {
            EXPECT_EQ(Número("SELECT IdMesa FROM Facturas WHERE IdFactura = ?", {nueva}), 0);
        }
        w->Factura()->setIdEstado_Factura(0);
    }
}

TEST_P(Despachos, EstacionarConYSinDelivery) {
    auto w = Abrir();
    // Without a delivery person only the account is stored.
    const long long a = Nueva(*w);
    respuestaDelivery_ = "0";
    w->SeleccionarCuentaDespacho(2);
    EXPECT_EQ(Editor(*w), "0|0|0");
    EXPECT_EQ(Número("SELECT IdMesa FROM Facturas WHERE IdFactura = ?", {a}), 2);
    EXPECT_EQ(w->InfCuentas(), vendora::CuentasVacías());
    EXPECT_EQ(touch_tag(*w, 2), QString::number(a));
    // With one: the plate (quotes kept, separators dropped) goes into the slot
    // and the invoice.
    const long long b = Nueva(*w);
    respuestaDelivery_ = "11";
    diálogos_->entradas.push_back(QStringLiteral("abc'1|;"));
    w->SeleccionarCuentaDespacho(3);
    EXPECT_EQ(Texto("SELECT Observaciones FROM Facturas WHERE IdFactura = ?", {b}), "ABC'1");
    EXPECT_EQ(Número("SELECT IdDespachado FROM Facturas WHERE IdFactura = ?", {b}), 11);
    EXPECT_EQ(Número("SELECT IdMesa FROM Facturas WHERE IdFactura = ?", {b}), 3);
    const QString slot = w->InfCuentas().section(u'|', 3, 3);
    EXPECT_TRUE(slot.startsWith("11;ABC'1;")) << slot.toStdString();
    EXPECT_TRUE(w->BotonCuenta(3)->Caption().startsWith("ABC'1:$ ")) << w->BotonCuenta(3)->Caption().toStdString();
    // An assigned slot is used without asking.
    PagarEnOtroEquipo(b);
    w->RefrescarCuentas();
    touch_actualizar(*w, 3);
    const long long c = Nueva(*w);
    respuestaDelivery_ = "999";  // would be wrong if asked
    w->SeleccionarCuentaDespacho(3);
    EXPECT_EQ(Número("SELECT IdDespachado FROM Facturas WHERE IdFactura = ?", {c}), 11);
    // An account parked from another workstation since the panel was painted:
    // the message, and nothing written.
    const long long d = Nueva(*w);
    const long long otra = Pedido(6, "OTRA");
    ASSERT_EQ(touch_tag(*w, 6), "0");
    diálogos_->Limpiar();
    w->SeleccionarCuentaDespacho(6);
    EXPECT_TRUE(diálogos_->Mostró("No puede asignar dos facturas a una misma cuenta"));
    EXPECT_EQ(Número("SELECT IdMesa FROM Facturas WHERE IdFactura = ?", {d}), 0);
    EXPECT_EQ(touch_tag(*w, 6), QString::number(otra));
}

TEST_P(Despachos, AsignacionConBotonDerecho) {
    auto w = Abrir();
    respuestaDelivery_ = "11";
    diálogos_->entradas.push_back(QStringLiteral("xyz9"));
    w->AsignarCuenta(4);
    EXPECT_TRUE(w->InfCuentas().section(u'|', 4, 4).startsWith("11;XYZ9;"));
    EXPECT_EQ(w->BotonCuenta(4)->Caption(), "XYZ9");
    // With an invoice in edit the invoice takes the person and plate.
    const long long a = Nueva(*w);
    diálogos_->entradas.push_back(QStringLiteral("q1"));
    w->AsignarCuenta(5);
    EXPECT_EQ(Texto("SELECT Observaciones FROM Facturas WHERE IdFactura = ?", {a}), "Q1");
    // Nobody chosen: Yes resets the slot, No keeps it.
    respuestaDelivery_ = "0";
    diálogos_->respuestas.push_back(plataforma::No);
    w->AsignarCuenta(4);
    EXPECT_NE(w->InfCuentas().section(u'|', 4, 4), "0");
    diálogos_->respuestas.push_back(plataforma::Sí);
    w->AsignarCuenta(4);
    EXPECT_EQ(w->InfCuentas().section(u'|', 4, 4), "0");
    EXPECT_EQ(w->BotonCuenta(4)->Caption(), "C4:$ 0");
}

TEST_P(Despachos, BarraDeComandosPorEstado) {
    auto w = Abrir();
    EXPECT_EQ(w->BotonesVisibles(), "11100001");
    // State 0.
    w->BorrarFactura();
    EXPECT_TRUE(diálogos_->Mostró("No tiene ningún documento en edición para borrar"));
    w->Grabar();
    EXPECT_TRUE(diálogos_->Mostró("No tiene documentos pendientes para grabar"));
    for (const char* t : {"x", "99", "-1", ""}) w->CuentaEscrita(t);  // ignored
    EXPECT_EQ(Editor(*w), "0|0|0");
    // A product with nothing in edit creates the invoice for customer 3.
    const long long a = Nueva(*w);
    EXPECT_GT(a, 0);
    EXPECT_EQ(w->Estado(), 1);
    EXPECT_EQ(Número("SELECT IdCliente FROM Facturas WHERE IdFactura = ?", {a}), 3);
    EXPECT_EQ(w->BotonesVisibles(), "00011111");
    diálogos_->Limpiar();
    w->NuevoDocumento();
    EXPECT_TRUE(diálogos_->Mostró("No puede crear un nuevo documento mientras se encuentra en modo de edición"));
    for (const char* t : {"x", "99"}) w->CuentaEscrita(t);
    EXPECT_EQ(Editor(*w), QStringLiteral("%1|1|0").arg(a));
    // "--" answered No keeps the invoice; Yes voids it.
    diálogos_->respuestas.push_back(plataforma::No);
    w->BorrarFactura();
    EXPECT_EQ(w->Estado(), 1);
    diálogos_->respuestas.push_back(plataforma::Sí);
    w->BorrarFactura();
    EXPECT_EQ(w->Estado(), 0);
    EXPECT_EQ(Número("SELECT count(*) FROM Facturas WHERE IdFactura = ?", {a}), 0);
    // State 2: an invoice found by its code.
    const long long b = Pedido(7);
    c_->Ejecutar("UPDATE Facturas SET CódigoFactura = 'Z''1' WHERE IdFactura = ?", {b});
    w->BuscarProductoFactura("Z'1", 5);
    EXPECT_EQ(Editor(*w), QStringLiteral("%1|2|0").arg(b));
    diálogos_->Limpiar();
    w->BorrarFactura();
    EXPECT_TRUE(diálogos_->Mostró("No se puede borrar una factura cuando esta en modo vista"));
    w->Grabar();
    EXPECT_TRUE(diálogos_->Mostró("No se pueden guardar los cambios en este documento"));
    w->BuscarProductoFactura("NO' EXISTE", 5);
    EXPECT_TRUE(diálogos_->Mostró("No se encuentra ninguna factura con este código"));
    w->BuscarProductoFactura("NO' EXISTE", 3);
    EXPECT_TRUE(diálogos_->Mostró("No registra ningún articulo con este código"));
    // "+" in state 2 creates the invoice for customer 3 at once.
    argumentosCliente_.clear();
    w->NuevoDocumento();
    EXPECT_TRUE(argumentosCliente_.isEmpty());
    EXPECT_EQ(w->Estado(), 1);
    EXPECT_EQ(Número("SELECT IdCliente FROM Facturas WHERE IdFactura = ?", {w->Factura()->IdFactura().toLongLong()}), 3);
}

TEST_P(Despachos, NuevoDocumentoConElSelectorDeClientes) {
    auto w = Abrir();
    const long long antes = Número("SELECT count(*) FROM Facturas");
    respuestaCliente_ = "0";  // closed without a choice
    w->NuevoDocumento();
    EXPECT_EQ(argumentosCliente_, QStringList{"3"});
    EXPECT_EQ(Número("SELECT count(*) FROM Facturas"), antes);
    EXPECT_EQ(w->Estado(), 0);
    respuestaCliente_ = "11";
    w->NuevoDocumento();
    EXPECT_EQ(w->Estado(), 1);
    EXPECT_EQ(Número("SELECT IdCliente FROM Facturas WHERE IdFactura = ?", {w->Factura()->IdFactura().toLongLong()}), 11);
    // F12 with the same person changes nothing; another one is written.
    respuestaDelivery_ = "11";
    w->CambiarDelivery();
    EXPECT_EQ(Número("SELECT IdDespachado FROM Facturas WHERE IdFactura = ?", {w->Factura()->IdFactura().toLongLong()}), 11);
    EXPECT_FALSE(w->TxtEntregado()->text().isEmpty());
}

TEST_P(Despachos, DevolucionesSinYConEditorDeNotas) {
    auto w = Abrir();
    const long long notas = Número("SELECT count(*) FROM NotasDebito"), egresos = Número("SELECT count(*) FROM Egresos");
    baseria::QuitarAbridor("SubNotasClientes_Elect");
    baseria::QuitarAbridor("SubNotasDébitoClienteWizar");
    w->SubMenú(10);
    EXPECT_TRUE(diálogos_->Mostró("Función no disponible"));
    EXPECT_EQ(Número("SELECT count(*) FROM NotasDebito"), notas);
    EXPECT_EQ(Número("SELECT count(*) FROM Egresos"), egresos);
    // A present editor left with "0" (or nothing) keeps the note header only.
    QString respuesta = "";
    baseria::AbridorTemporal doc("DocumentoBásico", [&](const QStringList&) { return respuesta; });
    baseria::AbridorTemporal ed("SubNotasClientes_Elect", [&](const QStringList&) { return respuesta; });
    w->SubMenú(10);
    EXPECT_EQ(Número("SELECT count(*) FROM NotasDebito"), notas + 1);
    EXPECT_EQ(Número("SELECT count(*) FROM Egresos"), egresos);
    // Saved: a voucher with one line for the note's balance.
    respuesta = "1";
    w->SubMenú(10);
    const long long nota = Número("SELECT MAX(IdNota) FROM NotasDebito");
    EXPECT_EQ(Número("SELECT count(*) FROM Egresos"), egresos + 1);
    EXPECT_EQ(Número("SELECT count(*) FROM EgresosDetalles WHERE IdFactura = ? AND SwNotaCredito = 1", {nota}), 1);
    EXPECT_TRUE(w->Fondo()->isHidden());
}

// A paid table (a dish and two beers, each with its consumption tax, and a
// tip), then the return of one beer at the counter: the note takes the
// company's tax rule and so charges back the beer's own tax; the refund is
// exactly what one beer of the invoice was worth; the note's entry takes the
// sale and the tax back and credits the customer by that worth, and the
// voucher's pays it out of the drawer.
TEST_P(Despachos, DevolucionCobraLosImpuestosDeLaLinea) {
    const long long cuenta = Pedido(1, "", 0, "35000");
    c_->Ejecutar("INSERT INTO FacturasDetalles (IdFactura, IdProducto, Cantidad, PrecioUnidad, IdUsuario) "
                 "VALUES (?, 8, 2, ?, 2)",
                 {cuenta, D("6000")});
    c_->Ejecutar("UPDATE FacturasDetalles SET ICO_Porcentaje = ? WHERE IdFactura = ?", {D("0.08"), cuenta});
    // Sold under the company's tax rule, with a tip.
    c_->Ejecutar("UPDATE Facturas SET AplicarIva = (SELECT FacturarIVA FROM EmpresasContables WHERE IdEmpresa = 0), "
                 "ValorPropina = ? WHERE IdFactura = ?",
                 {D("4700"), cuenta});
    AjustarTotales(QString::number(cuenta), 1);
    PagarEnOtroEquipo(cuenta);
    ASSERT_EQ(Número("SELECT SwRegistrar FROM Facturas WHERE IdFactura = ?", {cuenta}), 1);
    // One beer of the invoice: its line's base, tax and valor per unit.
    plataforma::Registros l = c_->Consultar("SELECT Cantidad, Base, ValorICO, Total, PrecioUnidad FROM "
                                            "FacturasDetallesCalculadas WHERE IdFactura = ? AND IdProducto = 8",
                                            {cuenta});
    ASSERT_FALSE(l.Fin());
    const Decimal cantidad = l.Campo(0).Decimal();
    const Decimal base = (l.Campo(1).Decimal() / cantidad).Redondear(2), ico = (l.Campo(2).Decimal() / cantidad).Redondear(2),
                  valor = (l.Campo(3).Decimal() / cantidad).Redondear(2);
    ASSERT_GT(ico, Decimal());
    const Decimal precio = l.Campo(4).Decimal();

    auto w = Abrir();
    // The note editor as the cashier uses it: one beer at the price paid, its
    // tax rate as the editor takes it; saved, the note is posted.
    long long nota = 0;
    baseria::AbridorTemporal doc("DocumentoBásico", [&](const QStringList& a) {
        nota = a.value(1).toLongLong();
        c_->Ejecutar("INSERT INTO NotasDebitoDetalles (IdNota, IdProducto, Cantidad, PrecioUnidad, IvaPorcentaje, "
                     "ICO_Porcentaje, IdEmpaque, UnidadesxEmpaque) VALUES (?, 8, 1, ?, 0, ?, 70, 1)",
                     {nota, precio, baseria::notas::ConsumoLíneaNota(*c_, basedatos::ClaseNota::Cliente, 0, 8)});
        ContabilizarDocumentoPuntoVenta(*c_, 8, nota);
        return QStringLiteral("1");
    });
    baseria::AbridorTemporal ed("SubNotasClientes_Elect", [](const QStringList&) { return QStringLiteral("1"); });
    w->SubMenú(10);
    ASSERT_GT(nota, 0);
    EXPECT_EQ(Número("SELECT FacturarIva FROM NotasDebito WHERE IdNota = ?", {nota}),
              Número("SELECT FacturarIVA FROM EmpresasContables WHERE IdEmpresa = 0"));
    plataforma::Registros n = c_->Consultar("SELECT Total, ValorICO, Saldo FROM NotasDebitoConsulta WHERE IdNota = ?", {nota});
    EXPECT_EQ(n.Campo(0).Decimal().Redondear(2), valor);
    EXPECT_EQ(n.Campo(1).Decimal().Redondear(2), ico);
    EXPECT_EQ(n.Campo(2).Decimal().Redondear(2), Decimal());  // paid out in full
    const long long egreso = Número("SELECT IdPago FROM EgresosDetalles WHERE IdFactura = ? AND SwNotaCredito = 1", {nota});
    ASSERT_GT(egreso, 0);
    EXPECT_EQ(c_->Consultar("SELECT SUM(Valor) FROM EgresosDetalles WHERE IdPago = ?", {egreso}).Campo(0).Decimal().Redondear(2),
              valor);

    basedatos::CuentasEmpresa empresa(*c_, 0);
    const QString clientes = empresa.Cuenta("Clientes"), consumo = empresa.Cuenta("ImpuestoConsumo");
    // The note: the sale back (one account), its tax back, the customer credited.
    pruebas_puntoventa::Movimientos asiento = pruebas_puntoventa::LeerAsiento(*c_, 8, nota);
    EXPECT_EQ(asiento[std::make_pair(consumo, 2LL)], ico);
    EXPECT_EQ(asiento[std::make_pair(clientes, 2LL)], -valor);
    Decimal otras;
    int cuántas = 0;
    for (const auto& [k, v] : asiento)
        if (k.first != consumo && k.first != clientes && v != Decimal()) {
            otras += v;
            ++cuántas;
        }
    EXPECT_EQ(cuántas, 1);
    EXPECT_EQ(otras, base);
    // The voucher: the customer's credit paid out of the session's drawer.
    pruebas_puntoventa::Movimientos pago = pruebas_puntoventa::LeerAsiento(*c_, 4, egreso);
    pruebas_puntoventa::Movimientos esperado;
    esperado[{clientes, 2}] = valor;
    esperado[{empresa.CuentaCaja(1), 2}] = -valor;
    EXPECT_EQ(pago, esperado);
}

TEST_P(Despachos, RegistroLiberaLaCuentaYFoto) {
    const long long a = Pedido(1, "ABC123", 11, "25000");
    Pedido(2, "XYZ987", 11, "18500");
    Pedido(5, "", 0, "7200");
    auto w = Abrir(QString("0|11;ABC123;LUIS|0|0|11;QWE555;LUIS|") + QString("0|").repeated(15));
    EXPECT_EQ(w->BotonCuenta(1)->Caption(), "ABC123:$ 25.000");
    touch_actualizar(*w, 4);
    EXPECT_EQ(w->BotonCuenta(4)->Caption(), "QWE555");
    EXPECT_EQ(vendora::touch::TagBoton(w->BotonCuenta(1)), QString::number(a));
    w->resize(baseria::PxX(18015), baseria::PxY(10545));
    w->SeleccionarCuentaDespacho(1);
    w->show();
    QApplication::processEvents();
    EXPECT_EQ(w->BotonesVisibles(), "00011111");  // also after the bar's first layout
    // Deleting the document and deleting a line are told apart by their pictures.
    EXPECT_TRUE(w->BarrT()->BotonIconPicture(4) != w->BarrT()->BotonIconPicture(5));
    EXPECT_TRUE(w->BarrT()->BotonIconPicture(5) == baseria::ImagenIconoBarra(baseria::IconoBarra::BorrarDetalle));
    EXPECT_TRUE(pruebas::GuardarImagen(w->grab().toImage(), "despachos_pantalla.png"));
    w->Operación(1);
    QApplication::processEvents();
    EXPECT_TRUE(pruebas::GuardarImagen(w->grab().toImage(), "despachos_funciones.png"));
    w->SubMenú(11);
    // A registration frees the slot of the account in the editor.
    PagarEnOtroEquipo(a);
    w->FacturaRegistrada("5000");
    EXPECT_EQ(w->InfCuentas().section(u'|', 1, 1), "0");
    EXPECT_EQ(w->BotonCuenta(1)->Caption(), "C1:$ 0");
    EXPECT_EQ(w->Factura()->IdMesa(), 1);  // kept, as the next selection expects
    EXPECT_EQ(w->Estado(), 0);
    // Closing in state 1 is refused.
    Nueva(*w);
    EXPECT_FALSE(w->close());
    EXPECT_TRUE(diálogos_->Mostró("No se puede salir porque actualmente se está editando un documento"));
    w->Factura()->setIdEstado_Factura(0);
}

}  // namespace

INSTANCIAR_EN_AMBOS_MOTORES(Motores, Despachos);
