// An account with a deposit is numbered and posted; every screen that changes
// it afterwards (the tip and discount dialogs, a dish added through the counter
// routine or the restaurant's procedure, a line changed in the order station's
// dialog, on the touch ticket or in a screen's grid, pending lines moved onto
// it, its customer changed) posts it again in the same transaction, on both
// engines: its entry says what the invoice now says, line by line, and each
// party's debts equal its ledger.
#include "dinero_soporte.h"

#include "basedatos/documentos/asientos.h"
#include "basedatos/puntoventa_contable.h"
#include "plataforma/configuracion.h"
#include "telarin/grid/grid_editable.h"
#include "vendora/controles/factura_base.h"
#include "vendora/documentos/cuenta_bloqueada.h"
#include "vendora/documentos/productos_documento.h"
#include "vendora/estacion/precio.h"
#include "vendora/estacion/propina.h"
#include "vendora/pagos/pagos_transacciones.h"
#include "vendora/sesion.h"
#include "vendora/touch/factura_punto.h"

#include <functional>

using namespace pruebas_dinero;

namespace {

class CuentasAbonadasLibro : public BaseDinero {
protected:
    void SetUp() override {
        BaseDinero::SetUp();
        if (!c_) return;
        plataforma::BorrarAjuste(NombreAplicaciónVendora, QStringLiteral("Variables"));
        comun::VariablesVendora().FacturarIVA = QStringLiteral("1");
        Globales().idCierre = QString::number(día_);
    }
    void TearDown() override {
        plataforma::BorrarAjuste(NombreAplicaciónVendora, QStringLiteral("Variables"));
        comun::VariablesVendora() = {};
        Globales().idCierre.clear();
        BaseDinero::TearDown();
    }

    // The Friday-night account on a table, with a deposit of 20,000 that
    // numbers it and names customer 3.
    long long Abonada(int mesa) {
        const long long id = Abrir(mesa, CuentaCompleta());
        AbonoCuenta abono;
        abono.idFactura = QString::number(id);
        abono.idCliente = QStringLiteral("3");
        abono.idCuenta = 1;
        abono.valor = Dec("20000");
        abono.idCierre = QString::number(día_);
        EXPECT_NE(RegistrarAbonoCuenta(abono), QStringLiteral("0"));
        return id;
    }

    Decimal Neto(long long id) { return Valor1("SELECT NetoFactura FROM FacturasConsulta WHERE IdFactura = ?", {id}); }
    long long Cliente(long long id) {
        return c_->Consultar(QStringLiteral("SELECT IdCliente FROM Facturas WHERE IdFactura = ?"), {id}).Campo(0).Entero();
    }
    long long UnaLínea(long long id, int producto) {
        return c_
            ->Consultar(QStringLiteral("SELECT MIN(Número) FROM FacturasDetalles WHERE IdFactura = ? AND IdProducto = ?"),
                        {id, producto})
            .Campo(0)
            .Entero();
    }

    // The invoice's entry against what the invoice says it is worth, on the
    // company's accounts: sales less the global discount, VAT, consumption tax
    // and tip credited, the customer debited with the whole. The cost lines of
    // stocked dishes bear no party and are not the customer's.
    void ComprobarAsiento(long long f) {
        SCOPED_TRACE("factura " + std::to_string(f));
        plataforma::Registros q = c_->Consultar(
            QStringLiteral("SELECT SubTotal, DescuentoGlobal, Impuesto, ValorICO, ValorPropina, NetoFactura, IdCliente "
                           "FROM FacturasConsulta WHERE IdFactura = ?"),
            {f});
        ASSERT_FALSE(q.Fin());
        const long long cliente = q.Campo(6).Entero();
        const basedatos::CuentasEmpresa e(*c_, 0);
        pruebas_puntoventa::Movimientos esperado;
        auto sumar = [&](const char* concepto, Decimal valor) {
            esperado[{e.Cuenta(QString::fromLatin1(concepto)), cliente}] += valor;
        };
        sumar("Ingresos", -(q.Campo(0).Decimal() - q.Campo(1).Decimal()));
        sumar("IvaGenerado", -q.Campo(2).Decimal());
        sumar("ImpuestoConsumo", -q.Campo(3).Decimal());
        sumar("Propinas", -q.Campo(4).Decimal());
        sumar("Clientes", q.Campo(5).Decimal());
        for (auto it = esperado.begin(); it != esperado.end();) it = it->second == Decimal() ? esperado.erase(it) : std::next(it);
        pruebas_puntoventa::Movimientos delCliente;
        for (const auto& [clave, valor] : pruebas_puntoventa::LeerAsiento(*c_, 1, f))
            if (clave.second != 0) delCliente[clave] = valor;
        EXPECT_EQ(delCliente, esperado);
        EXPECT_EQ(pruebas_puntoventa::LeerCabeceraAsiento(*c_, 1, f).cuántos, 1);
    }
};

// Each change a screen makes to an account after its deposit.
TEST_P(CuentasAbonadasLibro, CadaCambioDeUnaPantallaContabilizaLaCuentaDeNuevo) {
    struct Caso {
        const char* nombre;
        std::function<void(long long id)> cambiar;
        bool cambiaElValor = true;  // what the customer owes changes (else only who owes it)
    } casos[] = {
        {"la propina del diálogo",
         [](long long id) {
             vendora::SubPropina d;
             d.Preparar(QString::number(id), QStringLiteral("123455"));
             d.Cmd(1);
         }},
        {"el descuento global del diálogo",
         [](long long id) {
             vendora::SubDescuento d;
             ASSERT_TRUE(d.Preparar(QString::number(id)));
             d.TocarEtiqueta(1);
             for (const char* t = "7500"; *t; ++t) d.Escribir(QString(QChar(*t)));
             d.Cmd(1);
         }},
        {"un plato por la rutina del mostrador (táctil, teclado, estación)",
         [](long long id) {
             ASSERT_GT(::AgregarProductoDocumento(QStringLiteral("250"), QString::number(id), 1, 0, 0, Decimal(), 0,
                                                  QStringLiteral("0")),
                       0);
         }},
        {"un plato por el procedimiento del restaurante",
         [this](long long id) {
             const long long mesa =
                 c_->Consultar(QStringLiteral("SELECT IdMesa FROM Facturas WHERE IdFactura = ?"), {id}).Campo(0).Entero();
             c_->LlamarProcedimiento(
                 QStringLiteral("AgregarProductoRestaurante"),
                 {{"@IdProducto", Valor(kBandeja)}, {"@IdCliente", Valor(3)}, {"@CantCliente", Valor(2)},
                  {"@IdMesa", Valor(mesa)}, {"@IdUsuario", Valor(kCajero)}, {"@Observacion", Valor(QString())},
                  {"@IdCierre", Valor(día_)}, {"@ProductosDetalles", Valor(QString())}, {"@IdProductoOpc", Valor(0)}});
         }},
        {"la cantidad en el diálogo de la estación",
         [this](long long id) {
             vendora::SubCambiarPrecio2 d;
             d.Preparar(QString::number(UnaLínea(id, kVino)));
             d.EnfocarCaja(0);
             d.Escribir(QStringLiteral("3"));
             d.Guardar();
         }},
        {"un producto más en el ticket táctil",
         [](long long id) {
             vendora::touch::FacturaPunto f;
             f.LLenarFactura(QString::number(id));
             ASSERT_GT(f.CantidadRegistros(), 0);
             f.SumarCantidad();  // on the ticket's current line
         }},
        {"la cantidad escrita en la grilla de la factura",
         [](long long id) {
             vendora::FacturaBase f;
             f.LLenarFactura(QString::number(id));
             ASSERT_NE(f.Ms()->Registros(), nullptr);
             f.Ms()->Save_Fields(QStringLiteral("Cantidad"), Valor(Dec("4")));
             ASSERT_TRUE(f.Ms()->GrabarRegistros());
         }},
        {"el pedido pendiente pasa a la cuenta",
         [this](long long id) {
             ASSERT_GT(::AgregarProductoDocumento(QStringLiteral("250"), QStringLiteral("0"), 1, 0, 0, Decimal(), 0,
                                                  QStringLiteral("0")),
                       0);
             EXPECT_GT(vendora::PasarPendientesACuenta(*c_, id, kCajero), 0);
         }},
        {"el cliente de la factura",
         [](long long id) {
             vendora::FacturaBase f;
             f.LLenarFactura(QString::number(id));
             f.setIdCliente(QStringLiteral("2"));
         },
         false},
    };
    int mesa = 1;
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        const long long id = Abonada(mesa++);
        ASSERT_GT(id, 0);
        ComprobarAsiento(id);
        const Decimal antes = Neto(id);
        const long long clienteAntes = Cliente(id);
        k.cambiar(id);
        if (k.cambiaElValor)
            EXPECT_NE(Neto(id), antes) << "the case changed nothing";
        else
            EXPECT_NE(Cliente(id), clienteAntes) << "the case changed nothing";
        ComprobarAsiento(id);
        EXPECT_DEUDAS_IGUAL_AL_LIBRO(*c_);
    }
}

}  // namespace

INSTANCIAR_EN_AMBOS_MOTORES(Motores, CuentasAbonadasLibro);
