// The delivery settlement of the dispatch counter on both engines: the orders
// listed above the debt floor of 3, nothing marked, a failure injected in the
// middle of the payment (nothing half-written), then the payment of every
// order at its balance, and what each entry point answers; a run of two
// companies settled by one receipt per company, each in its company's books.
#include "despachos_soporte.h"

#include "baseria/formularios/modal.h"
#include "soporte/imagenes_prueba.h"
#include "telarin/grid/grid_editable.h"
#include "vendora/despachos/liquidacion_delivery.h"
#include "vendora/documentos/documentos_puntoventa.h"
#include "vendora/pagos/deudas.h"
#include "vendora/pagos/pagos_transacciones.h"

#include "basedatos/documentos/asientos.h"
#include "basedatos/puntoventa_contable.h"

#include <map>
#include <set>

using namespace pruebas_despachos;

namespace {

class Liquidacion : public BaseDespachos {};

TEST_P(Liquidacion, PisoDeTresFallaAMitadYPagoCompleto) {
    const QString día = AbrirCierreDiario().section(u'|', 1, 1);
    ASSERT_GT(día.toLongLong(), 0);
    const long long dos = Pedido(1, "A", 11, "2");
    const long long tres = Pedido(2, "B", 11, "3");
    const long long grande = Pedido(3, "C", 11, "10000");
    const long long media = Pedido(4, "D", 11, "5000");
    Pedido(5, "E", 12, "7000");  // another person's
    const long long recibos = Número("SELECT count(*) FROM RecibosCaja");
    int filas = -1;
    bool fallar = true;
    baseria::ConductorModal conductor([&](QDialog& d) {
        auto* v = dynamic_cast<VentanaLiquidación*>(&d);
        if (!v) return d.reject();
        filas = v->MS->CantidadRegistros();
        v->Operación(1);  // nothing marked
        v->Operación(2);  // "Pagar todas"
        if (fallar) {
            int líneas = 0;
            FijarGanchoInterrupción([&](const char* punto) {
                if (std::string(punto) == "delivery.linea" && ++líneas == 2)
                    throw plataforma::ErrorBaseDatos(plataforma::CategoríaError::Otro, "falla inyectada");
            });
            v->Operación(1);
            FijarGanchoInterrupción({});
            d.reject();
            return;
        }
        if (filas > 0) {
            EXPECT_TRUE(pruebas::GuardarImagen(v->grab().toImage(), "despachos_liquidacion.png"));
        }
        v->Operación(1);
    });
    EXPECT_EQ(LiquidacióndeliveryFrm::PagarFacturas("11", día), "0");
    EXPECT_EQ(filas, 2);  // 2 and 3 are not above the floor
    EXPECT_TRUE(diálogos_->Mostró("No tiene ninguna factura seleccionada para pagar"));
    EXPECT_EQ(Número("SELECT count(*) FROM RecibosCaja"), recibos);
    EXPECT_EQ(Número("SELECT SwRegistrar FROM Facturas WHERE IdFactura = ?", {grande}), 0);
    // The accounts of the orders paid, after a complete payment.
    fallar = false;
    EXPECT_EQ(LiquidacióndeliveryFrm::VerLista("11", día), "3|4");
    EXPECT_EQ(Número("SELECT count(*) FROM RecibosCaja"), recibos + 1);
    const long long pago = Número("SELECT MAX(IdPago) FROM RecibosCaja");
    EXPECT_EQ(Número("SELECT SUM(Valor) FROM Reciboscajadetalle WHERE IdPago = ?", {pago}), 15000);
    for (long long id : {grande, media}) EXPECT_EQ(Número("SELECT SwRegistrar FROM Facturas WHERE IdFactura = ?", {id}), 1);
    for (long long id : {dos, tres}) EXPECT_EQ(Número("SELECT SwRegistrar FROM Facturas WHERE IdFactura = ?", {id}), 0);
    // Nothing left above the floor: an empty list, "0".
    EXPECT_EQ(LiquidacióndeliveryFrm::PagarFacturas("11", día), "0");
    EXPECT_EQ(filas, 0);
}

// Orders of the demo company and of a second one, with their consumption tax,
// in one run: each company gets its own receipt for exactly its orders, posted
// in its books (cash in, the delivery's debt of each order out), and each
// company's debts equal its ledger.
TEST_P(Liquidacion, RecorridoDeDosEmpresasUnReciboPorEmpresa) {
    constexpr long long kOtra = 5;
    c_->Ejecutar("INSERT INTO EmpresasContables (IdEmpresa, Nombre, FacturarIVA, CifrasDocumentos) VALUES (?, 'SEGUNDA', 1, 4)",
                 {kOtra});
    basedatos::CargarCuentasPredeterminadas(*c_, kOtra);
    struct Limpieza {
        plataforma::Conexión& c;
        ~Limpieza() {
            c.Ejecutar("DELETE FROM ConfCuentasContables WHERE IdEmpresa = 5");
            c.Ejecutar("DELETE FROM EmpresasContables WHERE IdEmpresa = 5");
        }
    } limpieza{*c_};
    const QString día = AbrirCierreDiario().section(u'|', 1, 1);
    ASSERT_GT(día.toLongLong(), 0);
    std::map<long long, long long> empresaDe;
    const auto pedido = [&](int mesa, const char* precio, long long empresa) {
        const long long id = Pedido(mesa, "", 11, precio);
        c_->Ejecutar("UPDATE Facturas SET IdEmpresa = ? WHERE IdFactura = ?", {empresa, id});
        c_->Ejecutar("UPDATE FacturasDetalles SET ICO_Porcentaje = ? WHERE IdFactura = ?", {D("0.08"), id});
        AjustarTotales(QString::number(id), 1);
        empresaDe[id] = empresa;
        return id;
    };
    pedido(1, "10000", 0);
    pedido(2, "7400", kOtra);
    pedido(3, "5000", 0);
    pedido(4, "8000", kOtra);
    // What each company's orders owe, as the lists show it, before the run.
    std::map<long long, Decimal> debePorEmpresa;
    std::map<long long, Decimal> debeDe;
    for (const auto& [id, empresa] : empresaDe) {
        plataforma::Registros r = c_->Consultar("SELECT Debe FROM FacturasConsulta WHERE IdFactura = ?", {id});
        debeDe[id] = r.Campo(0).Decimal().Redondear(2);
        debePorEmpresa[empresa] += debeDe[id];
    }
    ASSERT_GT(debePorEmpresa[kOtra], Decimal());
    const long long cuentaDía = Número("SELECT IdCuenta FROM CierreDiarioCaja WHERE IdCierre = ?", {día.toLongLong()});

    baseria::ConductorModal conductor([&](QDialog& d) {
        auto* v = dynamic_cast<VentanaLiquidación*>(&d);
        if (!v) return d.reject();
        v->Operación(2);  // "Pagar todas"
        v->Operación(1);
    });
    const QStringList recibos = LiquidacióndeliveryFrm::PagarFacturas("11", día).split(u'|');
    ASSERT_EQ(recibos.size(), 2);
    std::set<long long> empresasRecibos;
    for (const QString& t : recibos) {
        const long long recibo = t.toLongLong();
        const long long empresa = Número("SELECT IdEmpresa FROM RecibosCaja WHERE IdPago = ?", {recibo});
        empresasRecibos.insert(empresa);
        EXPECT_EQ(Número("SELECT IdCliente FROM RecibosCaja WHERE IdPago = ?", {recibo}), 11);
        // Its lines are exactly that company's orders, each at what it owed;
        // its entry, in its company's books, settles each order's debt under
        // the order's customer on the line's account and puts the money in the
        // day's drawer under the delivery.
        EXPECT_EQ(Número("SELECT IdEmpresa FROM AsientosContables WHERE TipoDocumento = 3 AND IdRegistro = ?", {recibo}),
                  empresa);
        basedatos::CuentasEmpresa cuentas(*c_, empresa);
        pruebas_puntoventa::Movimientos esperado;
        Decimal suma;
        for (plataforma::Registros r = c_->Consultar("SELECT d.IdFactura, d.Valor, d.PUC, f.IdCliente FROM "
                                                     "Reciboscajadetalle d JOIN Facturas f ON f.IdFactura = d.IdFactura "
                                                     "WHERE d.IdPago = ?",
                                                     {recibo});
             !r.Fin(); r.MoverSiguiente()) {
            const long long id = r.Campo(0).Entero();
            const Decimal valor = r.Campo(1).Decimal().Redondear(2);
            EXPECT_EQ(empresaDe[id], empresa) << "order " << id;
            EXPECT_EQ(valor, debeDe[id]) << "order " << id;
            suma += valor;
            esperado[{r.Campo(2).TextoInvariante().trimmed(), r.Campo(3).Entero()}] -= valor;
        }
        EXPECT_EQ(suma, debePorEmpresa[empresa]) << "company " << empresa;
        esperado[{cuentas.CuentaCaja(cuentaDía), 11}] += suma;
        EXPECT_EQ(pruebas_puntoventa::LeerAsiento(*c_, 3, recibo), esperado) << "company " << empresa;
    }
    EXPECT_EQ(empresasRecibos, (std::set<long long>{0, kOtra}));
    for (const auto& [id, empresa] : empresaDe) {
        EXPECT_EQ(Número("SELECT SwRegistrar FROM Facturas WHERE IdFactura = ?", {id}), 1);
        EXPECT_EQ(Número("SELECT IdEmpresa FROM AsientosContables WHERE TipoDocumento = 1 AND IdRegistro = ?", {id}), empresa);
    }
    EXPECT_TRUE(pruebas_deudas::DeudasIgualAlLibroPorEmpresa(*c_));
}

}  // namespace

INSTANCIAR_EN_AMBOS_MOTORES(Motores, Liquidacion);
