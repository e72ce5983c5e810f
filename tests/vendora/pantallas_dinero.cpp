// Each screen that sells shows and charges what the account owes, on both
// engines: the order station, the touch ticket, the keyboard sale screens, the
// dispatch screen and the timed-service screen build the Friday-night account
// (a consumption-tax dish, lemonades with a line discount, a VAT wine, a global
// discount and a tip) through their own add-product path; the total each shows
// is the invoice view's and the header's; their payment leaves nothing owed and
// the invoice they print declares the header's total. The simple cash screen
// charges a tip asked just before it.
#include "dinero_soporte.h"

#include "baseria/abridores/registro_abridores.h"
#include "plataforma/configuracion.h"
#include "vendora/controles/factura_base.h"
#include "soporte/imagenes_prueba.h"
#include "telarin/formato/numeros.h"
#include "telarin/textbox/textbox.h"
#include "vendora/despachos/p_ventas_despachos.h"
#include "vendora/documentos/documentos_puntoventa.h"
#include "vendora/documentos/productos_documento.h"
#include "vendora/estacion/estacion_pedidos.h"
#include "vendora/estacion/propina.h"
#include "vendora/estacion/teclado.h"
#include "vendora/sesion.h"
#include "vendora/pagos/cerrar_cuenta0.h"
#include "vendora/pagos/cerrar_cuenta2.h"
#include "vendora/pagos/registro_pagos.h"
#include "vendora/tiempo/p_venta_control_tiempo.h"
#include "vendora/touch/factura_punto.h"
#include "vendora/ventas/venta_tecnologia.h"
#include "vendora/ventas/ventas_directas.h"

#include <QLabel>
#include <QLineEdit>

using namespace pruebas_dinero;

namespace {

#define IGUAL(a, b) EXPECT_EQ((a), (b)) << (a).Texto().toStdString() << " <> " << (b).Texto().toStdString()

// The openers these tests register; those not there before are removed again.
const char* const kNombres[] = {"CerrarCuenta0", "CerrarCuenta3", "CerrarCuenta4", "CerrarCuenta2", "SubCambiarCuenta",
                                "SubAbonosFactura", "BaseCaja", "ResumenCaja", "SubInformesCierre", "AnularFactura",
                                "SubAutorizacionDescuento", "EjecutarFunciónMenú", "ConsultaBúsqueda",
                                "AsignarNumeraciónFactura", "DeudasClientesFrm", "LiquidacióndeliveryPagosFrm",
                                "ResumenCaja_old", "ResumenCaja_Departamentos", "LiquidarDelivery", "SubEnviarCocina",
                                "SubMesaLista", "SubBorrar2", "SubNPersonas", "SubPropina", "SubDescuento",
                                "SubModificarItem", "SubCambiarPrecio2", "SubAdiciones", "SubCambiarMesa",
                                "P_Venta_EstacionPedidos"};

// An amount as a screen shows it ("Total: $ 61.018,0", "$ 61.018").
// The workstation's marks: thousands grouped, the decimal mark.
Decimal Leído(QString texto) {
    const telarin::MarcasNúmero m = telarin::MarcasEnUso();
    texto.remove(QStringLiteral("Total:")).remove(u'$').remove(u' ').remove(m.miles).replace(m.decimal, u'.');
    return Decimal::Leer(texto).value_or(Decimal(-1));
}

class PantallasDinero : public BaseDinero {
protected:
    void SetUp() override {
        BaseDinero::SetUp();
        if (!c_) return;
        for (const char* n : kNombres)
            if (!baseria::ExisteAbridor(QString::fromUtf8(n))) nuevos_.push_back(QString::fromUtf8(n));
        RegistrarPantallasPagos();
        vendora::RegistrarAbridoresEstación();
        plataforma::BorrarAjuste(NombreAplicaciónVendora, QStringLiteral("Variables"));
        plataforma::GuardarAjuste(NombreAplicaciónVendora, QStringLiteral("Variables"),
                                  QStringLiteral("ActivarImpresiones"), QStringLiteral("1"));
        // Cash payment; the company charges taxes, as the restaurant does.
        comun::VariablesVendora().SwFormato_CobroPuntoVenta = QStringLiteral("0");
        comun::VariablesVendora().FacturarIVA = QStringLiteral("1");
        // The fixture's day is the only one open: every screen takes it.
        c_->Ejecutar(QStringLiteral("UPDATE CierreDiarioCaja SET IdEstado = 1 WHERE IdCierre <> ?"), {día_});
        Globales().idCierre = QString::number(día_);
    }
    void TearDown() override {
        for (const QString& n : nuevos_) baseria::QuitarAbridor(n);
        plataforma::BorrarAjuste(NombreAplicaciónVendora, QStringLiteral("Variables"));
        comun::VariablesVendora() = {};
        Globales().idCierre.clear();
        BaseDinero::TearDown();
    }

    Decimal Cifra(const char* sql, long long id) { return Valor1(sql, {id}); }
    QString Código(int producto) {
        plataforma::Registros r =
            c_->Consultar(QStringLiteral("SELECT CódigoProducto FROM Productos WHERE IdProducto = ?"), {producto});
        return r.Fin() ? QString() : r.Campo(0).Texto();
    }

    // Before payment: what the screen shows is what the invoice view and the
    // header say the account is worth and owes, and that is the fixture's
    // account, taxes, discounts and tip included.
    void AntesDePagar(long long id, Decimal mostrado, const Cuenta& k) {
        const Decimal neto = Cifra("SELECT NetoFactura FROM FacturasConsulta WHERE IdFactura = ?", id);
        IGUAL(neto, Neto(k));
        IGUAL(mostrado, neto);
        IGUAL(Cifra("SELECT Debe FROM FacturasConsulta WHERE IdFactura = ?", id), neto);
        IGUAL(Cifra("SELECT TotalFactura + ValorPropina FROM Facturas WHERE IdFactura = ?", id), neto);
        IGUAL(Cifra("SELECT SaldoFactura FROM Facturas WHERE IdFactura = ?", id), neto);
    }
    // After the screen's payment: the payment screen asked for what was owed,
    // nothing is owed now, and each print of the invoice declares the header's
    // total.
    void DespuésDePagar(long long id, Decimal debía, bool imprime) {
        IGUAL(cobrado_, debía);
        IGUAL(Cifra("SELECT SWRegistrar FROM FacturasConsulta WHERE IdFactura = ?", id), Decimal(1));
        IGUAL(Cifra("SELECT Debe FROM FacturasConsulta WHERE IdFactura = ?", id), Decimal());
        IGUAL(Cifra("SELECT SaldoFactura FROM Facturas WHERE IdFactura = ?", id), Decimal());
        IGUAL(Cifra("SELECT ValorPagado FROM Facturas WHERE IdFactura = ?", id), debía);
        if (!imprime) return;
        ASSERT_FALSE(impresiones_.empty());
        for (const QStringList& a : impresiones_) {
            EXPECT_EQ(a.value(1).toLongLong(), id);
            const QString texto = TextoImpreso(a.value(0), id);
            EXPECT_EQ(Impreso(texto, QStringLiteral("TOTAL")),
                      Cifra("SELECT TotalFactura FROM Facturas WHERE IdFactura = ?", id))
                << a.value(0).toStdString() << " " << texto.toStdString();
        }
    }
    void Foto(QWidget& w, const char* nombre) {
        if (GetParam() == pruebas::MotorPrueba::SQLite) {
            EXPECT_TRUE(pruebas::GuardarImagen(w.grab().toImage(), QString::fromUtf8(nombre))) << nombre; }
    }

    // The dialogs the screens open: two persons at a new table; the tip dialog
    // takes its 10%; the cash screen is paid what it shows, with change, and
    // prints the invoice; the credit screen is paid in cash what it shows.
    Decimal cobrado_{-1};
    baseria::ConductorModal conductor_{[this](QDialog& d) {
        if (auto* p = dynamic_cast<vendora::SubNPersonas*>(&d)) {
            p->Escribir(QStringLiteral("2"));
            p->Validar();
        } else if (auto* t = dynamic_cast<vendora::SubPropina*>(&d)) {
            t->Cmd(1);
        } else if (auto* c = dynamic_cast<CerrarCuenta0*>(&d)) {
            Foto(*c, "dinero_cerrar_cuenta0.png");
            cobrado_ = c->Txt[0]->Text().Decimal();
            c->EfectivoTecleado((cobrado_ + Dec("1000")).Texto());
            c->CerrarCuenta();
            c->ElegirImpresión(QStringLiteral("1"));
        } else if (auto* c = dynamic_cast<CerrarCuenta2*>(&d)) {
            cobrado_ = c->Valor(0);
            c->CambioValor(4, (cobrado_ + Dec("1000")).Texto());
            c->CrearPago();
        } else {
            d.reject();
        }
    }};
    std::vector<QStringList> impresiones_;
    baseria::AbridorTemporal impresión_{QStringLiteral("ImpresiónExpress"), [this](const QStringList& a) {
                                            impresiones_.push_back(a);
                                            return QString();
                                        }};
    baseria::AbridorTemporal cliente_{QStringLiteral("SubClienteDocumento"),
                                      [](const QStringList&) { return QStringLiteral("3"); }};
    std::vector<QString> nuevos_;
};

// The order station: the waiter orders at a table from the pad; the ticket
// panel shows the total and takes the payment.
TEST_P(PantallasDinero, LaEstacionDePedidos) {
    const Cuenta k = CuentaCompleta();
    vendora::P_Venta_EstacionPedidos p;
    p.AbrirPunto(false);
    p.resize(1280, 800);
    p.FrmUsuarios()->hide();  // the waiter has logged in
    Globales().idCierre = QString::number(día_);
    p.Factura()->setFechaCierre(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    p.SeleccionarMesa(QStringLiteral("10"), QStringLiteral("0"), QString(), QStringLiteral("TERRAZA 2"),
                      QStringLiteral("2"));
    for (const Pedido& l : k.pedidos) {
        const QString código = Código(l.producto);
        p.AgregarRegistro(código, QString::number(l.producto), 0);
    }
    const long long id = p.IdFactura().toLongLong();
    ASSERT_GT(id, 0);
    Ajustar(id, k);
    p.Factura()->LlenarDetalle();
    AntesDePagar(id, Leído(p.Factura()->LblTotal()->text()), k);
    Foto(p, "dinero_estacion.png");
    const Decimal debía = Neto(k);
    p.Factura()->GrabarDocumento();
    DespuésDePagar(id, debía, true);
}

// The touch ticket on an account: codes typed in its command bar reach the
// host, which adds them through the counter routine; the panel pays.
TEST_P(PantallasDinero, ElTicketTactil) {
    const Cuenta k = CuentaCompleta();
    const long long id =
        NuevaFacturaPuntoVenta(QStringLiteral("0"), QStringLiteral("3"),
                               QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")), QStringLiteral("0"),
                               QStringLiteral("2"), QStringLiteral("0"), QString::number(día_), 1, 0)
            .toLongLong();
    ASSERT_GT(id, 0);
    vendora::touch::FacturaPunto f;
    f.resize(720, 620);
    f.setFechaCierre(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    f.LLenarFactura(QString::number(id));
    QObject::connect(&f, &vendora::touch::FacturaPunto::AgregarRegistro, &f, [&](const QString& código) {
        ::AgregarProductoDocumento(código, f.IdFactura(), 1, 0, 0, Decimal(), 0, QStringLiteral("0"));
        f.LlenarDetalle();
    });
    for (const Pedido& l : k.pedidos)
        f.AgregarProducto(Código(l.producto));
    ASSERT_EQ(f.CantidadRegistros(), 4);
    Ajustar(id, k);
    f.LLenarFactura(QString::number(id));
    AntesDePagar(id, Leído(f.LblTotal()->text()), k);
    Foto(f, "dinero_ticket.png");
    const Decimal debía = Neto(k);
    f.GrabarDocumento();
    DespuésDePagar(id, debía, true);
}

// The keyboard sale screens: the direct sale pays on F10 and prints nothing;
// the serial-goods screen saves, pays and prints its invoice.
TEST_P(PantallasDinero, LasPantallasDeTeclado) {
    const Cuenta k = CuentaCompleta();
    // The demo's open accounts are another user's: each screen starts empty.
    c_->Ejecutar(QStringLiteral("UPDATE Facturas SET IdUsuario = 1 WHERE SwRegistrar = 0"));
    baseria::AbridorTemporal tipo(QStringLiteral("SubTipoDocumento"), [](const QStringList&) { return QStringLiteral("1"); });
    baseria::AbridorTemporal base(QStringLiteral("BaseCaja"), [](const QStringList&) { return QStringLiteral("0"); });
    struct Caso {
        const char* nombre;
        std::function<std::unique_ptr<vendora::ventas::PantallaVentaTeclado>()> crear;
        std::function<void(vendora::ventas::PantallaVentaTeclado&)> pagar;
        bool imprime;
    } casos[] = {
        {"dinero_ventas_directas.png",
         [] {
             auto p = std::make_unique<vendora::ventas::P_VentasDirectas>();
             p->AbrirPunto(false);
             return std::unique_ptr<vendora::ventas::PantallaVentaTeclado>(std::move(p));
         },
         [](vendora::ventas::PantallaVentaTeclado& p) { p.Tecla(121); }, false},
        {"dinero_ventas_tecnologia.png",
         [] {
             auto p = std::make_unique<vendora::ventas::P_Venta_Tecnología>();
             p->AbrirPunto(false);
             return std::unique_ptr<vendora::ventas::PantallaVentaTeclado>(std::move(p));
         },
         [this](vendora::ventas::PantallaVentaTeclado& p) {
             diálogos_->respuestas.push_back(plataforma::Sí);  // save and print
             p.GrabarDocumento();
         },
         true},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        impresiones_.clear();
        cobrado_ = Decimal(-1);
        auto p = caso.crear();
        p->resize(1280, 800);
        for (const Pedido& l : k.pedidos) {
            diálogos_->respuestas.push_back(plataforma::Sí);  // a new invoice, when asked
            p->TxtComandos()->setText(
                Código(l.producto));
            p->EnterComandos();
        }
        diálogos_->respuestas.clear();
        const long long id = p->IdDocumento().toLongLong();
        ASSERT_GT(id, 0);
        Ajustar(id, k);
        p->AbrirFacturaBuscada(QString::number(id));
        AntesDePagar(id, Leído(p->TxtTotales(2)->text()), k);
        Foto(*p, caso.nombre);
        const Decimal debía = Neto(k);
        caso.pagar(*p);
        DespuésDePagar(id, debía, caso.imprime);
    }
}

// The dispatch screen: codes typed in its command bar; F10 pays.
TEST_P(PantallasDinero, ElDespacho) {
    const Cuenta k = CuentaCompleta();
    baseria::AbridorTemporal base(QStringLiteral("BaseCaja"), [](const QStringList&) { return QStringLiteral("0"); });
    vendora::P_Ventas_despachos w;
    w.AbrirPunto(false);
    w.resize(1280, 800);
    for (const Pedido& l : k.pedidos)
        w.AgregarProductoDespacho(Código(l.producto),
                                  QStringLiteral("0"));
    const long long id = w.Factura()->IdFactura().toLongLong();
    ASSERT_GT(id, 0);
    Ajustar(id, k);
    w.Factura()->LlenarDetalle();
    AntesDePagar(id, Leído(w.TxtTotales(2)->text()), k);
    Foto(w, "dinero_despacho.png");
    const Decimal debía = Neto(k);
    w.Grabar();
    DespuésDePagar(id, debía, true);
}

// The timed-service screen: a direct sale by code on its ticket; the ticket pays.
TEST_P(PantallasDinero, ElServicioPorTiempo) {
    const Cuenta k = CuentaCompleta();
    vendora::P_Venta_ControlTiempo w;
    w.AbrirPunto(false);
    w.resize(1280, 800);
    w.Timer1()->stop();
    for (const Pedido& l : k.pedidos)
        w.AgregarPorCódigo(Código(l.producto));
    const long long id = w.Factura()->IdFactura().toLongLong();
    ASSERT_GT(id, 0);
    Ajustar(id, k);
    w.Factura()->LlenarDetalle();
    AntesDePagar(id, Leído(w.Factura()->LblTotal()->text()), k);
    Foto(w, "dinero_tiempo.png");
    const Decimal debía = Neto(k);
    w.Factura()->GrabarDocumento();
    DespuésDePagar(id, debía, true);
}

// With the tip dialog on, the simple cash screen charges the tip just asked:
// the paid account owes nothing.
TEST_P(PantallasDinero, ElEfectivoCobraLaPropinaRecienPedida) {
    Cuenta k = CuentaCompleta();
    k.propina = "0";
    const long long id = Abrir(1, k);
    plataforma::GuardarAjuste(NombreAplicaciónVendora, QStringLiteral("Variables"), QStringLiteral("MostrarPropina"),
                              QStringLiteral("1"));
    const Decimal neto = Cifra("SELECT NetoFactura FROM FacturasConsulta WHERE IdFactura = ?", id);
    ASSERT_EQ(neto, Neto(k));
    const QString r = CobrarFactura(QString::number(id), QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")),
                                    neto.Texto(), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("2"),
                                    QStringLiteral("0"));
    EXPECT_FALSE(r.isEmpty());
    const Decimal propina = Cifra("SELECT ValorPropina FROM Facturas WHERE IdFactura = ?", id);
    EXPECT_GT(propina, Decimal());
    DespuésDePagar(id, neto + propina, false);
}

INSTANCIAR_EN_AMBOS_MOTORES(Dinero, PantallasDinero);

}  // namespace
