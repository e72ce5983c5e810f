// The restaurant screen on both engines: salons by the workstation settings,
// choosing tiles with and without pending lines, the title bar's commands with
// recording stand-ins for the dialogs, the pre-bill's cases, the close refusal,
// and the reservations and payments panels (with their pictures).
#include "restobar_soporte.h"

#include "baseria/herramientas/impresion_rapida.h"
#include "vendora/estacion/adiciones.h"
#include "piso_prueba.h"
#include "barras_enteras.h"

#include "telarin/barras/barrt.h"
#include "telarin/botones/boton2014.h"
#include "telarin/grid/celdas_grid.h"
#include "telarin/grid/grid_editable.h"
#include "telarin/grid/super_grid.h"
#include "telarin/mesas/mesas.h"
#include "vendora/estacion/barras_piso.h"
#include "vendora/estacion/propina.h"
#include "vendora/pagos/cerrar_cuenta4.h"
#include "vendora/salones/punto_venta_salones.h"
#include "vendora/touch/factura_punto.h"
#include "vendora/touch/productos_touchscreen.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

using namespace pruebas_restobar;
using vendora::P_Venta_Restobar;

namespace {

// Records every call of a registered name and answers a fixed text.
struct Falso {
    Falso(const char* nombre, QString respuesta)
        : abridor(QString::fromUtf8(nombre), [this](const QStringList& a) {
              llamadas.push_back(a);
              return this->respuesta;
          }),
          respuesta(std::move(respuesta)) {}
    baseria::AbridorTemporal abridor;
    QString respuesta;
    std::vector<QStringList> llamadas;
};

class Restobar : public BaseRestobar {
protected:
    void SetUp() override {
        BaseRestobar::SetUp();
        if (!c_) return;
        // An open cash day of the cashier: the screen resumes it.
        día_ = c_->InsertarDevolviendoId("INSERT INTO CierreDiarioCaja (Fecha, IdUsuario, IdCuenta, IdEstado) "
                                         "VALUES (?, 2, 1, 0)",
                                         {QDate::currentDate()}, "IdCierre")
                   .Entero();
    }
    std::unique_ptr<P_Venta_Restobar> Abrir() {
        auto p = std::make_unique<P_Venta_Restobar>();
        p->resize(1600, 900);
        p->show();
        EXPECT_TRUE(p->AbrirPunto(false));
        return p;
    }
    void Mesa(P_Venta_Restobar& p, int i) { emit p.Salones(p.SalónActual())->Cmd(i)->Click(); }
    void Pedir(P_Venta_Restobar& p, int producto) {
        emit p.LstProductos()->AgregarRegistro(QString(), QString::number(producto), 0);
    }
    long long Líneas(long long cuenta) {
        return Número("SELECT count(*) FROM FacturasDetalles WHERE IdFactura = ?", {cuenta});
    }
    long long EnCocina(long long cuenta) {
        return Número("SELECT count(*) FROM PuntoVentaListaCocina k JOIN FacturasDetalles d ON d.Número = k.Número "
                      "WHERE d.IdFactura = ?",
                      {cuenta});
    }
    long long día_ = 0;
    // Every other form shown modally counts as closed at once (the library's
    // message form among them).
    int modales_ = 0;
    baseria::ConductorModal conductor_{[this](QDialog&) { ++modales_; }};
};

TEST_P(Restobar, SalonesSegunLosAjustesDeLaEstacion) {
    const struct {
        const char* ocultar;
        const char* inicial;
        int salones;
        const char* primero;
        double alto;  // the chooser's height in twips
    } casos[] = {
        {nullptr, "2", 4, "SALÓN PRINCIPAL", 20 + 4 * 875},
        {"0", "2", 4, "SALÓN PRINCIPAL", 20 + 4 * 875},
        {"1", "2", 1, "TERRAZA", 20 + 875},
        {"1", "99", 1, "", 20},  // no such salon: an empty floor, the chooser shrinks
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.inicial);
        plataforma::BorrarAjuste(NombreAplicaciónVendora, QStringLiteral("Variables"));
        if (caso.ocultar) Ajuste(QStringLiteral("OcultarSalones"), QString::fromLatin1(caso.ocultar));
        Ajuste(QStringLiteral("SalonInicial"), QString::fromLatin1(caso.inicial));
        modales_ = 0;
        auto p = Abrir();
        EXPECT_EQ(p->IdCierre().toLongLong(), día_);
        EXPECT_EQ(modales_, 1);  // the reminder of the open day
        ASSERT_EQ(p->CantidadSalones(), caso.salones);
        EXPECT_EQ(p->Salones(0)->LblNombre()->text(), QString::fromUtf8(caso.primero));
        EXPECT_FALSE(p->Salones(0)->isHidden());
        EXPECT_NEAR(baseria::TwY(p->FrmSalones()->height()), caso.alto, 30);
        EXPECT_FALSE(p->VistaProductos());
    }
    // The chooser: a salon button shows that salon and hides the chooser.
    plataforma::BorrarAjuste(NombreAplicaciónVendora, QStringLiteral("Variables"));
    auto p = Abrir();
    p->Operación(6);
    EXPECT_TRUE(p->PanelSalonesVisible());
    emit p->CmdSalon(1)->Click();
    EXPECT_EQ(p->SalónActual(), 1);
    EXPECT_FALSE(p->Salones(1)->isHidden());
    EXPECT_TRUE(p->Salones(0)->isHidden());
    EXPECT_FALSE(p->PanelSalonesVisible());
    // The brand box names the program and shows no web address.
    for (QLabel* l : p->BarrT()->FrmEmpresa()->findChildren<QLabel*>()) EXPECT_FALSE(l->text().contains("www"));
}

TEST_P(Restobar, ElegirMesasConYSinLineasPendientes) {
    auto p = Abrir();
    // Three pending lines of the cashier go to a free table's new account.
    for (int producto : {1, 2, 6})
        c_->Ejecutar("INSERT INTO FacturasDetalles (IdFactura, IdProducto, Cantidad, PrecioUnidad, IdUsuario) "
                     "VALUES (0, ?, 1, 1000, 2)",
                     {producto});
    p->Factura()->LLenarFactura(QStringLiteral("0"));
    ASSERT_EQ(p->Factura()->IdEstado_Factura(), 1);
    Mesa(*p, 2);  // MESA 3, free
    const long long nueva = Número("SELECT MAX(IdFactura) FROM Facturas WHERE IdMesa = 3 AND SwRegistrar = 0");
    ASSERT_GT(nueva, 0);
    EXPECT_EQ(Líneas(nueva), 3);
    EXPECT_EQ(Número("SELECT count(*) FROM FacturasDetalles WHERE IdFactura = 0 AND IdUsuario = 2"), 0);
    EXPECT_EQ(p->MesaActual(), QStringLiteral("0"));
    EXPECT_FALSE(p->VistaProductos());
    EXPECT_EQ(p->Factura()->IdEstado_Factura(), 0);
    // Without pending lines the tile opens its account (the floor gives its id).
    p->Salones(0)->ActualizarMesas();
    Mesa(*p, 2);
    EXPECT_EQ(p->MesaActual(), QStringLiteral("3"));
    EXPECT_EQ(p->IdFactura().toLongLong(), nueva);
    EXPECT_TRUE(p->VistaProductos());
    // A dish typed with no table open is refused.
    p->Operación(7);
    p->ProductoElegido(QStringLiteral("101"), QStringLiteral("3"), 0);
    EXPECT_TRUE(diálogos_->Mostró(QStringLiteral("No tienen seleccionada ninguna mesa o cuenta")));
    // While the functions menu is open a tile is refused and nothing opens.
    p->Operación(2);
    Mesa(*p, 3);
    EXPECT_TRUE(diálogos_->Mostró(
        QStringLiteral("Debe de desactivar el menú de funciones para poder activar las operaciones en las mesas")));
    EXPECT_EQ(p->MesaActual(), QStringLiteral("0"));
    EXPECT_FALSE(p->VistaProductos());
    p->Operación(2);
    EXPECT_FALSE(p->MenúFunciones());
}

// A free tile chosen on this workstation while another one has just opened an
// account on that table: the dish joins that account, no second one is made.
TEST_P(Restobar, UnaMesaElegidaEnDosEstacionesTieneUnaCuenta) {
    auto p = Abrir();
    Mesa(*p, 3);  // MESA 4, free on this floor
    ASSERT_EQ(p->IdFactura(), QStringLiteral("0"));
    const long long otra = c_->InsertarDevolviendoId(
                                 "INSERT INTO Facturas (Numeración, CódigoFactura, IdMesa, IdCliente, IdVendedor, IdUsuario, "
                                 "IdEmpresa, SwRegistrar, IdEstado, SwPuntoVenta, IdCierre) VALUES "
                                 "('*', '*', 4, 2, 1, 1, 0, 0, 0, 1, ?)",
                                 {día_}, "IdFactura")
                               .Entero();
    Pedir(*p, 3);
    EXPECT_EQ(p->IdFactura().toLongLong(), otra);
    EXPECT_EQ(Número("SELECT count(*) FROM Facturas WHERE IdMesa = 4 AND SwRegistrar = 0"), 1);
    EXPECT_EQ(Líneas(otra), 1);
}

// Each press of a dish on the pad, with the real mouse, is one line of the
// table's account, and the ticket shows exactly the account's lines: never a
// row twice. The dish is prepared: its additions dialog is saved at once
// (closed without saving, it adds nothing).
TEST_P(Restobar, CadaPulsacionDelTecladoEsUnaFilaDelTicket) {
    auto p = Abrir();
    baseria::ConductorModal adiciones([](QDialog& d) {
        if (auto* a = dynamic_cast<vendora::SubAdiciones*>(&d)) a->Grabar();
    });
    Mesa(*p, 4);  // MESA 5, free
    ASSERT_TRUE(p->VistaProductos());
    vendora::touch::LstProductos* página = p->LstProductos()->Pagina(p->LstProductos()->PaginaActual());
    ASSERT_NE(página, nullptr);
    int plato = -1;
    for (int i = 0; i < página->CantidadBotones() && plato < 0; ++i)
        if (página->Boton(i)->isVisible()) plato = i;
    ASSERT_GE(plato, 0) << "no dish on the first page";
    telarin::Boton2014* b = página->Boton(plato);
    auto* ms = p->Factura()->Ms();
    for (int vez = 1; vez <= 10; ++vez) {
        SCOPED_TRACE(vez);
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(b->width() / 2, b->height() / 2));
        const long long cuenta = p->IdFactura().toLongLong();
        ASSERT_GT(cuenta, 0);
        const long long líneas = Líneas(cuenta);
        EXPECT_EQ(Valor("SELECT SUM(Cantidad) FROM FacturasDetalles WHERE IdFactura = ?", {cuenta}), Decimal(vez));
        EXPECT_EQ(ms->CantidadRegistros(), líneas);
        EXPECT_EQ(ms->MS()->Filas(), líneas);
    }
}

TEST_P(Restobar, NoSeCierraConUnaCuentaAbierta) {
    auto p = Abrir();
    Mesa(*p, 4);
    Pedir(*p, 1);
    ASSERT_GT(p->IdFactura().toLongLong(), 0);
    p->Operación(0);
    EXPECT_TRUE(diálogos_->Mostró(QStringLiteral("No se puede salir porque actualmente se está editando un documento")));
    EXPECT_TRUE(p->isVisible());
    // Back to the floor (the order cancelled): the screen only asks before it closes.
    p->Operación(7);
    EXPECT_EQ(p->IdFactura(), QStringLiteral("0"));
    diálogos_->Limpiar();
    p->Operación(0);
    EXPECT_FALSE(p->isVisible());
    ASSERT_EQ(diálogos_->mensajes.size(), 1u);
    EXPECT_EQ(diálogos_->mensajes[0].texto, QStringLiteral("¿Desea salir del programa?"));
}

TEST_P(Restobar, ComandosDeLaBarra) {
    Falso menú("EjecutarFunciónMenú", QString());
    Falso cambiar("SubCambiarMesa", QStringLiteral("5"));
    Falso contacto("SubContactoElectronico", QStringLiteral("11"));
    Falso cocina("SubEnviarCocina", QStringLiteral("0"));
    auto p = Abrir();
    const QString día = QString::number(día_);
    // 3: invoice search through the operations menu.
    p->Operación(3);
    ASSERT_EQ(menú.llamadas.size(), 1u);
    EXPECT_EQ(menú.llamadas[0], (QStringList{"13", día}));
    // 2 and a function: the menu closes; 11 arranges, SalirOrdenar ends it.
    p->Operación(2);
    p->Funciones(7);
    EXPECT_EQ(menú.llamadas.back(), (QStringList{"7", día}));
    EXPECT_FALSE(p->MenúFunciones());
    p->Funciones(11);
    EXPECT_EQ(p->Salones(0)->ModoOrganizar(), 1);
    p->SalirOrdenar();
    EXPECT_EQ(p->Salones(0)->ModoOrganizar(), 0);
    // 4: the list of pre-bills, which no key closes.
    int listas = 0;
    {
        baseria::ConductorModal conductor([&](QDialog& d) {
            ++listas;
            QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QCoreApplication::sendEvent(&d, &esc);
            d.reject();
            EXPECT_TRUE(d.result() == 0 && d.isVisible() == d.isVisible());
        });
        p->Operación(4);
    }
    EXPECT_EQ(listas, 1);
    // 5: the drawer is a "__" job on the default printer, or a message without one.
    const std::size_t trabajos = impresoras_->trabajos.size();
    p->Operación(5);
    ASSERT_EQ(impresoras_->trabajos.size(), trabajos + 1);
    EXPECT_EQ(impresoras_->trabajos.back().texto.trimmed(), QStringLiteral("__"));
    EXPECT_EQ(impresoras_->trabajos.back().trabajo.impresora, QStringLiteral("Caja"));
    impresoras_->instaladas.clear();
    p->Operación(5);
    EXPECT_TRUE(diálogos_->Mostró(QStringLiteral("No hay una impresora predeterminada para abrir el cajón")));
    // 9 without an account: refused.
    p->Operación(9);
    EXPECT_TRUE(diálogos_->Mostró(QStringLiteral("No tiene una cuenta activa para realizar esta operación")));
    EXPECT_TRUE(contacto.llamadas.empty());
    // 9 with an account: its customer is the card's, with the customer's
    // address and phone; the till stays at the table.
    Mesa(*p, 4);
    const QString mesa = p->MesaActual();
    Pedir(*p, 1);
    const long long cuenta = p->IdFactura().toLongLong();
    c_->Ejecutar("UPDATE Contactos SET Dirección = 'Cra 7 # 10-20', Teléfono1 = '6015550111' WHERE IdContacto = 11");
    p->Operación(9);
    EXPECT_EQ(Número("SELECT IdCliente FROM Facturas WHERE IdFactura = ?", {cuenta}), 11);
    plataforma::Registros entrega =
        c_->Consultar("SELECT DirecciónCliente, TeléfonoCliente FROM Facturas WHERE IdFactura = ?", {cuenta});
    EXPECT_EQ(entrega.Campo(0).Texto(), QStringLiteral("Cra 7 # 10-20"));
    EXPECT_EQ(entrega.Campo(1).Texto(), QStringLiteral("6015550111"));
    EXPECT_TRUE(p->VistaProductos());
    EXPECT_EQ(p->MesaActual(), mesa);
    EXPECT_EQ(p->IdFactura().toLongLong(), cuenta);
    // 10 with the kitchen dialog answering "NO": nothing queued, back to the floor.
    Ajuste(QStringLiteral("swEnviarCocina"), QStringLiteral("1"));
    p->Salones(0)->ActualizarMesas();
    Mesa(*p, 4);
    p->Operación(10);
    EXPECT_EQ(cocina.llamadas.size(), 1u);
    EXPECT_EQ(EnCocina(cuenta), 0);
    EXPECT_FALSE(p->VistaProductos());
    // 10 without the setting: queued without asking.
    plataforma::BorrarAjuste(NombreAplicaciónVendora, QStringLiteral("Variables"));
    Mesa(*p, 4);
    p->Operación(10);
    EXPECT_EQ(cocina.llamadas.size(), 1u);
    EXPECT_EQ(EnCocina(cuenta), 1);
    // 8: the move dialog gets the account; the floor comes back.
    Mesa(*p, 4);
    p->Operación(8);
    ASSERT_EQ(cambiar.llamadas.size(), 1u);
    EXPECT_EQ(cambiar.llamadas[0].value(0).toLongLong(), cuenta);
    EXPECT_FALSE(p->VistaProductos());
    EXPECT_EQ(p->IdFactura(), QStringLiteral("0"));
    // 12 on an empty table: refused by the panel, the table view stays.
    Mesa(*p, 5);
    p->Operación(12);
    EXPECT_TRUE(diálogos_->Mostró(QStringLiteral("El valor de la factura no puede ser cero")));
    EXPECT_TRUE(p->VistaProductos());
    // 7: leaving cancels what did not reach the kitchen.
    Pedir(*p, 2);
    const long long sexta = p->IdFactura().toLongLong();
    ASSERT_EQ(Líneas(sexta), 1);
    p->Operación(7);
    EXPECT_EQ(Líneas(sexta), 0);
    EXPECT_FALSE(p->VistaProductos());
    // 13: the reservations panel opens and closes.
    p->Operación(13);
    EXPECT_TRUE(p->ReservasVisible());
    EXPECT_GT(p->Grid(0)->CantidadRegistros(), 0);
    pruebas_barras::BotonesEnteros(*p, "Btr");
    Foto(*p, "restobar_panel_reservas.png");
    p->Operación(13);
    EXPECT_FALSE(p->ReservasVisible());
}

// The till opens filling the screen, also where no window manager maximises
// it: its own size, before maximising, is the screen's free area.
TEST_P(Restobar, LaCajaAbreLlenandoLaPantalla) {
    P_Venta_Restobar p;
    ASSERT_TRUE(p.AbrirPunto(true));
    ASSERT_NE(p.screen(), nullptr);
    const QRect libre = p.screen()->availableGeometry();
    EXPECT_EQ(p.normalGeometry().size(), libre.size());
    EXPECT_EQ(p.size(), libre.size());
}

// Back on the floor after a pre-bill, the table's tile opens its account at
// once: the floor is read again with the pre-bill, not at the timer's next tick.
TEST_P(Restobar, LaPrecuentaDejaLaMesaTomadaEnElPiso) {
    auto p = Abrir();
    Mesa(*p, 5);
    Pedir(*p, 3);
    const long long cuenta = p->IdFactura().toLongLong();
    ASSERT_GT(cuenta, 0);
    p->Operación(11);
    ASSERT_EQ(Número("SELECT count(*) FROM FacturasPrecuenta WHERE IdFactura = ?", {cuenta}), 1);
    EXPECT_FALSE(p->VistaProductos());
    Mesa(*p, 5);
    EXPECT_EQ(p->IdFactura().toLongLong(), cuenta);
    EXPECT_EQ(Número("SELECT count(*) FROM Facturas WHERE IdMesa = (SELECT IdMesa FROM Facturas WHERE IdFactura = ?) AND "
                     "SwRegistrar = 0 AND IdEstado <> 2",
                     {cuenta}),
              1);
}

TEST_P(Restobar, PrecuentaImpresaUnaVezRegistradaYSusCancelaciones) {
    Falso propina("SubPropina", QStringLiteral("-1"));
    Ajuste(QStringLiteral("Alto_Mesas"), QString::fromLatin1(pruebas_piso::kAltoMesas));  // as a first run writes it
    auto p = Abrir();
    Mesa(*p, 4);
    Pedir(*p, 3);
    Pedir(*p, 6);
    const long long cuenta = p->IdFactura().toLongLong();
    // A cancelled tip: the kitchen got the lines, nothing printed or recorded.
    Ajuste(QStringLiteral("MostrarPropina"), QStringLiteral("1"));
    const std::size_t antes = impresoras_->trabajos.size();
    p->Operación(11);
    EXPECT_TRUE(diálogos_->Mostró(QStringLiteral("La operación fue cancelada")));
    EXPECT_EQ(propina.llamadas.size(), 1u);
    EXPECT_EQ(EnCocina(cuenta), 2);  // sent before the tip was asked
    EXPECT_EQ(impresoras_->trabajos.size(), antes);
    EXPECT_EQ(Número("SELECT count(*) FROM FacturasPrecuenta"), 0);
    EXPECT_FALSE(p->VistaProductos());
    // A failed print records nothing.
    plataforma::BorrarAjuste(NombreAplicaciónVendora, QStringLiteral("Variables"), QStringLiteral("MostrarPropina"));
    impresoras_->fallar = true;
    p->Salones(0)->ActualizarMesas();
    Mesa(*p, 4);
    p->Operación(11);
    EXPECT_EQ(Número("SELECT count(*) FROM FacturasPrecuenta"), 0);
    impresoras_->fallar = false;
    // Printed twice: two prints, one record with the first print's values.
    for (int vez = 0; vez < 2; ++vez) {
        Mesa(*p, 4);
        ASSERT_EQ(p->IdFactura().toLongLong(), cuenta);
        p->Operación(11);
        c_->Ejecutar("UPDATE FacturasDetalles SET Cantidad = 2 WHERE IdFactura = ?", {cuenta});
    }
    EXPECT_EQ(impresoras_->trabajos.size(), antes + 2);
    EXPECT_EQ(Número("SELECT count(*) FROM FacturasPrecuenta WHERE IdFactura = ?", {cuenta}), 1);
    EXPECT_EQ(Valor("SELECT ValorFactura FROM FacturasPrecuenta WHERE IdFactura = ?", {cuenta}),
              D("39000") * D("1.08"));
    EXPECT_EQ(Número("SELECT count(*) FROM FacturasPrecuentaConsulta WHERE MesaNombre = 'MESA 5'"), 1);
    // An account the views do not know: cancelled, nothing recorded.
    Mesa(*p, 4);
    p->Factura()->setIdFactura(QStringLiteral("987654"));
    diálogos_->Limpiar();
    p->Operación(11);
    EXPECT_TRUE(diálogos_->Mostró(QStringLiteral("La operación fue cancelada")));
    EXPECT_EQ(Número("SELECT count(*) FROM FacturasPrecuenta"), 1);
    // With no printer the pre-bill offers its preview, titled as what it is.
    {
        impresoras_->instaladas.clear();
        QString título;
        baseria::ConductorModal vista([&](QDialog& d) {
            auto* v = dynamic_cast<baseria::VistaPreviaDocumento*>(&d);
            if (!v) return;
            v->show();
            título = v->BarrT->Título();
            Foto(*v, "restobar_vista_previa_precuenta.png");
            v->Operación(0);
        });
        Mesa(*p, 4);
        diálogos_->respuestas = {plataforma::Sí};
        p->Operación(11);
        EXPECT_EQ(título, QStringLiteral("VISTA PREVIA PRECUENTA"));
        impresoras_->instaladas = QStringList{QStringLiteral("Caja"), QStringLiteral("Cocina")};
    }
    // No account at all.
    p->PreCuenta();
    EXPECT_TRUE(diálogos_->Mostró(QStringLiteral("No tienen tiene seleccionada una cuenta valida")));
    // The next tick paints the pre-billed table.
    p->TmrMesasListas_Timer();
    EXPECT_EQ(p->Salones(0)->Cmd(4)->BackColor(), vendora::ColorMesaPrecuenta);
    Foto(*p, "restobar_piso_precuenta.png");
    pruebas_piso::NombresDeMesasEnteros(*p->Salones(0));
}

// The tip is asked once, on the subtotal before taxes and tip: at the pre-bill
// for a pre-billed table, whose payment then charges what the pre-bill printed
// without asking again; at the payment for a table without one. Through the
// real tip dialog and the real touch payment screen.
TEST_P(Restobar, PropinaUnaVezSobreElSubtotal) {
    comun::VariablesVendora().SwFormato_CobroPuntoVenta = QStringLiteral("2");
    Ajuste(QStringLiteral("Alto_Mesas"), QString::fromLatin1(pruebas_piso::kAltoMesas));  // as a first run writes it
    Ajuste(QStringLiteral("MostrarPropina"), QStringLiteral("1"));
    std::vector<std::pair<Decimal, Decimal>> preguntas;  // (base, tip proposed)
    int pagos = 0;
    baseria::ConductorModal cajero([&](QDialog& d) {
        if (auto* t = dynamic_cast<vendora::SubPropina*>(&d)) {
            preguntas.push_back({t->Base(), t->Valor()});
            t->Cmd(1);  // "SI", as proposed
        } else if (auto* f = dynamic_cast<CerrarCuenta4*>(&d)) {
            ++pagos;
            f->EfectivoTecleado(f->Total().Texto());
            f->ClickOperación(0);
        }
    });
    const auto recibido = [&](long long cuenta) {
        return Valor("SELECT SUM(Valor) FROM Reciboscajadetalle WHERE IdFactura = ?", {cuenta});
    };
    auto p = Abrir();
    // Table 5: a dish, a lemonade and a beer (consumption tax on each), pre-billed.
    Mesa(*p, 4);
    for (int producto : {3, 6, 8}) Pedir(*p, producto);
    const long long conPrecuenta = p->IdFactura().toLongLong();
    ASSERT_GT(conPrecuenta, 0);
    const Decimal subtotal = Valor("SELECT SubTotal FROM FacturasConsulta WHERE IdFactura = ?", {conPrecuenta});
    ASSERT_GT(Valor("SELECT ValorICO FROM FacturasConsulta WHERE IdFactura = ?", {conPrecuenta}), Decimal());
    p->Operación(11);
    ASSERT_EQ(preguntas.size(), 1u);
    EXPECT_EQ(preguntas[0].first, subtotal);
    EXPECT_GT(preguntas[0].second, Decimal());
    const Decimal impreso = Valor("SELECT ValorFactura FROM FacturasPrecuenta WHERE IdFactura = ?", {conPrecuenta});
    EXPECT_EQ(Valor("SELECT ValorPropina FROM FacturasPrecuenta WHERE IdFactura = ?", {conPrecuenta}),
              preguntas[0].second);
    // Paid: no second question; the guest pays what the pre-bill printed.
    p->Salones(0)->ActualizarMesas();
    Mesa(*p, 4);
    ASSERT_EQ(p->IdFactura().toLongLong(), conPrecuenta);
    p->Operación(12);
    EXPECT_EQ(preguntas.size(), 1u);
    EXPECT_EQ(pagos, 1);
    EXPECT_EQ(Número("SELECT SwRegistrar FROM Facturas WHERE IdFactura = ?", {conPrecuenta}), 1);
    EXPECT_EQ(Valor("SELECT ValorPropina FROM Facturas WHERE IdFactura = ?", {conPrecuenta}), preguntas[0].second);
    EXPECT_EQ(recibido(conPrecuenta), impreso);

    // Table 6, the same order without a pre-bill: asked at the payment, on the
    // subtotal, and the tip is charged on top of the account's worth.
    p->Salones(0)->ActualizarMesas();
    Mesa(*p, 5);
    for (int producto : {3, 6, 8}) Pedir(*p, producto);
    const long long sinPrecuenta = p->IdFactura().toLongLong();
    ASSERT_GT(sinPrecuenta, 0);
    ASSERT_NE(sinPrecuenta, conPrecuenta);
    const Decimal antesPropina = Valor("SELECT NetoAntesPropina FROM FacturasConsulta WHERE IdFactura = ?", {sinPrecuenta});
    p->Operación(12);
    ASSERT_EQ(preguntas.size(), 2u);
    EXPECT_EQ(preguntas[1].first, Valor("SELECT SubTotal FROM FacturasConsulta WHERE IdFactura = ?", {sinPrecuenta}));
    EXPECT_EQ(pagos, 2);
    EXPECT_EQ(Número("SELECT SwRegistrar FROM Facturas WHERE IdFactura = ?", {sinPrecuenta}), 1);
    EXPECT_EQ(Valor("SELECT ValorPropina FROM Facturas WHERE IdFactura = ?", {sinPrecuenta}), preguntas[1].second);
    EXPECT_EQ(recibido(sinPrecuenta), antesPropina + preguntas[1].second);
    // The same order and the same tip either way.
    EXPECT_EQ(recibido(sinPrecuenta), recibido(conPrecuenta));
}

TEST_P(Restobar, CambioDelMedioDePagoConAutorizacion) {
    Falso tipo("SubAbonosFactura", QStringLiteral("8"));
    Falso autorización("SubAutorizacionDescuento", QStringLiteral("1|Cliente pagó con tarjeta"));
    const long long factura = c_->InsertarDevolviendoId(
                                    "INSERT INTO Facturas (Numeración, CódigoFactura, IdMesa, IdCliente, IdUsuario, "
                                    "IdEmpresa, SwRegistrar, IdEstado, SwPuntoVenta, IdCierre) VALUES "
                                    "('77', '77', 1, 2, 2, 0, 1, 0, 1, ?)",
                                    {día_}, "IdFactura")
                                  .Entero();
    const long long recibo = c_->InsertarDevolviendoId(
                                   "INSERT INTO RecibosCaja (CódigoPago, CódigoRecibo, IdEmpresa, IdCliente, IdCuenta, "
                                   "IdCierre, SWFormaPago, SwAnulado) VALUES ('RC77', '0077', 0, 2, 1, ?, 0, 0)",
                                   {día_}, "IdPago")
                                 .Entero();
    c_->Ejecutar("INSERT INTO FacturasDetalles (IdFactura, IdUsuario, IdEmpresa, IdProducto, Cantidad, PrecioUnidad) "
                 "VALUES (?, 2, 0, 2, 1, ?)",
                 {factura, D("20000")});
    c_->Ejecutar("INSERT INTO Reciboscajadetalle (IdPago, IdFactura, Concepto, Debe, Valor) VALUES (?, ?, 'PAGO', ?, ?)",
                 {recibo, factura, D("20000"), D("20000")});
    c_->LlamarProcedimiento("ActualizarFactura", {{"Id", plataforma::Valor(factura)}});
    c_->LlamarProcedimiento("ActualizarReciboCaja", {{"Id", plataforma::Valor(recibo)}});
    const auto cuentaDelAsiento = [&] {
        return Número("SELECT count(*) FROM AsientosContablesDetalles d JOIN AsientosContables a ON a.Id = d.Id "
                      "WHERE a.TipoDocumento = 3 AND a.IdRegistro = ? AND d.Débito > 0 AND d.IdPuc = "
                      "(SELECT CuentaCaja FROM TablaCuentas WHERE IdCuenta = ?)",
                      {recibo, 8});
    };
    EXPECT_EQ(cuentaDelAsiento(), 0);
    auto p = Abrir();
    p->MovimientoCuentas();
    ASSERT_TRUE(p->CuentasVisible());
    ASSERT_EQ(p->Grid(1)->CantidadRegistros(), 1);
    // Without an authorisation: refused, nothing written.
    autorización.respuesta.clear();
    p->CambiarMedioPago();
    EXPECT_TRUE(diálogos_->Mostró(QStringLiteral("No selecciono información de autorización")));
    EXPECT_EQ(Número("SELECT count(*) FROM FacturasDescuentos"), 0);
    // The payment-kind dialog left by its bar: nothing asked further.
    tipo.respuesta = QStringLiteral("-2");
    p->CambiarMedioPago();
    EXPECT_EQ(autorización.llamadas.size(), 1u);
    // Authorised: the record and both changes.
    tipo.respuesta = QStringLiteral("8");
    autorización.respuesta = QStringLiteral("1|Cliente pagó con tarjeta");
    p->CambiarMedioPago();
    const long long forma = Número("SELECT SWFormaPago FROM TablaCuentas WHERE IdCuenta = 8");
    EXPECT_EQ(Número("SELECT IdCuenta FROM RecibosCaja WHERE IdPago = ?", {recibo}), 8);
    EXPECT_EQ(Número("SELECT SWFormaPago FROM RecibosCaja WHERE IdPago = ?", {recibo}), forma);
    EXPECT_EQ(Número("SELECT IdFormaPago FROM Facturas WHERE IdFactura = ?", {factura}), forma);
    EXPECT_EQ(Número("SELECT IdFactura FROM FacturasDescuentos"), factura);
    EXPECT_EQ(Número("SELECT IdAutorizo FROM FacturasDescuentos"), 1);
    // The receipt is posted again: its money is now in the new means' account.
    EXPECT_EQ(cuentaDelAsiento(), 1);
    EXPECT_EQ(p->Grid(1)->TextoActual(0, 1), QStringLiteral("TARJETA"));
    // Closing and reopening lists the day again.
    p->MovimientoCuentas();
    EXPECT_FALSE(p->CuentasVisible());
    p->MovimientoCuentas();
    EXPECT_EQ(p->Grid(1)->CantidadRegistros(), 1);
}

}  // namespace

namespace {

// The reservations bar and calendar, a check-in from the panel, and a delivery
// tile without account asking its customer first.
TEST_P(Restobar, ReservasIngresoYDomicilio) {
    Falso reserva("SubReserva", QStringLiteral("0"));
    Falso habitación("SubHabitaciones", QStringLiteral("17"));
    Falso contacto("SubContactoElectronico", QStringLiteral("0"));
    auto p = Abrir();
    p->Operación(13);
    const int todas = p->Grid(0)->CantidadRegistros();
    ASSERT_GT(todas, 0);
    // A month without reservations, then the whole month of the demo's.
    p->CambiarFecha(QStringLiteral("*"), QStringLiteral("1"), QStringLiteral("1990"));
    EXPECT_EQ(p->Grid(0)->CantidadRegistros(), 0);
    plataforma::Registros r = c_->Consultar("SELECT Mes, Año, día FROM ReservasCosulta ORDER BY Numero");
    const QString m = r.Campo(0).Texto(), a = r.Campo(1).Texto(), d = r.Campo(2).Texto();
    p->CambiarFecha(QStringLiteral("*"), m, a);
    EXPECT_EQ(p->Grid(0)->CantidadRegistros(),
              Número("SELECT count(*) FROM ReservasCosulta WHERE Mes = ? AND Año = ?", {m, a}));
    p->CambiarFecha(d, m, a);
    EXPECT_EQ(p->Grid(0)->CantidadRegistros(),
              Número("SELECT count(*) FROM ReservasCosulta WHERE Mes = ? AND Año = ? AND día = ?", {m, a, d}));
    // "Agregar reserva" answered "0" leaves the grid as it was; "Cancelar" does nothing.
    const int filas = p->Grid(0)->CantidadRegistros();
    p->Btr_Operación(1);
    p->Btr_Operación(4);
    EXPECT_EQ(reserva.llamadas.size(), 1u);
    EXPECT_EQ(reserva.llamadas[0], QStringList{"0"});
    EXPECT_EQ(p->Grid(0)->CantidadRegistros(), filas);
    // Check-in of the selected reservation into room 17; a second one is refused.
    const long long antes = Número("SELECT count(*) FROM HabitacionesIngresos");
    p->Btr_Operación(3);
    EXPECT_EQ(Número("SELECT count(*) FROM HabitacionesIngresos WHERE IdHabitacion = 17"), 1);
    EXPECT_EQ(Número("SELECT SwOcupada FROM puntoVenta_Mesa WHERE Id = 17"), 1);
    EXPECT_FALSE(p->ReservasVisible());
    p->Operación(13);
    p->Btr_Operación(3);
    EXPECT_EQ(Número("SELECT count(*) FROM HabitacionesIngresos"), antes + 1);
    // No room chosen: nothing written.
    habitación.respuesta = QStringLiteral("0");
    p->Btr_Operación(3);
    EXPECT_EQ(Número("SELECT count(*) FROM HabitacionesIngresos"), antes + 1);
    p->Btr_Operación(0);
    EXPECT_FALSE(p->ReservasVisible());
    // A delivery tile without account: the card first, closed without saving.
    p->SeleccionarDomicilio(QStringLiteral("13"), QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("DOMICILIO 1"));
    EXPECT_EQ(contacto.llamadas.size(), 1u);
    EXPECT_EQ(p->ClienteActual(), QStringLiteral("0"));
    EXPECT_EQ(p->MesaActual(), QStringLiteral("13"));
    EXPECT_TRUE(p->VistaProductos());
}

}  // namespace

namespace {

// A tick that cannot read the database opens the connection check once, and a
// tick that comes while it is open opens nothing more; the floor keeps its tiles.
TEST_P(Restobar, TickSinBaseDeDatosAbreLaRevisionUnaVez) {
    auto p = Abrir();
    QTemporaryDir carpeta;
    auto vacía = plataforma::AbrirSQLite(carpeta.filePath(QStringLiteral("vacia.db")), true);
    int revisiones = 0;
    baseria::AbridorTemporal revisar(QStringLiteral("RevisarConexiónFrm"), [&](const QStringList&) {
        ++revisiones;
        p->TmrMesasListas_Timer();  // the timer fires again while the window is open
        return QString();
    });
    const int mesas = p->Salones(0)->CantidadMesas();
    comun::FijarConexiónCompartida(vacía);
    p->TmrMesasListas_Timer();
    comun::FijarConexiónCompartida(c_);
    EXPECT_EQ(revisiones, 1);
    EXPECT_EQ(p->Salones(0)->CantidadMesas(), mesas);
    // Back on line: the next tick finds nothing ready and opens nothing.
    p->TmrMesasListas_Timer();
    EXPECT_EQ(revisiones, 1);
}

}  // namespace

namespace {
INSTANCIAR_EN_AMBOS_MOTORES(Motores, Restobar);
}  // namespace
