#pragma once
// The fixture of the keyboard sale screen tests: the order-station fixture
// (demo company, user 2, scripted dialogs) on a demo database of the test's
// own, plus a taxed serial product and stand-in payment, print and base-of-day
// screens that record their calls. The documents a test writes stay as the
// program left them, and the test ends with each party's debts equal to its
// ledger.
#include "estacion_soporte.h"

#include "basedatos/deudas_libro.h"

#include "baseria/abridores/registro_abridores.h"
#include "baseria/formularios/modal.h"
#include "vendora/pagos/pagos_transacciones.h"

#include <QStringList>
#include <optional>

namespace pruebas_ventas {

using namespace pruebas_estacion;

class BaseVentasSinLibro : public BaseEstacion {
protected:
    std::shared_ptr<plataforma::Conexión> AbrirBase() override { return pruebas::BaseDemo(GetParam()); }

    void SetUp() override {
        BaseEstacion::SetUp();
        if (!c_) return;
        c_->Ejecutar("INSERT INTO Productos (IdProducto, CódigoProducto, NombreProducto, PrecioVenta, IvaPorcentaje, "
                     "ListaVentas, Activo, IdEmpaque) VALUES (905, '905', 'CELULAR X1', ?, ?, 1, 0, 70)",
                     {D("100"), D("0.19")});
        c_->Ejecutar("INSERT INTO ProductosSeriales (IdProducto, Serial, SwInventario) VALUES (905, 'SN-9', 1)");
        // The demo's open accounts belong to user 2: another user's for these tests.
        c_->Ejecutar("UPDATE Facturas SET IdUsuario = 1 WHERE SwRegistrar = 0 AND IdUsuario = 2");
        pagos.clear();
        impresiones.clear();
        respuestaPago = QStringLiteral("0");
    }

    // Pays what an account owes, in cash, through the payment the payment
    // screen makes: the invoice numbered and posted, its receipt written and
    // posted. Answers whether it was paid.
    bool PagarCuenta(long long id, const QString& idCuenta = QStringLiteral("1")) {
        PagoCuenta p;
        p.idFactura = QString::number(id);
        p.valorPago = Valor("SELECT Debe FROM FacturasConsulta WHERE IdFactura = ?", {id});
        p.valorPagado = p.valorPago;
        p.idCuenta = idCuenta.toLongLong();
        p.idCierre = Globales().idCierre;
        try {
            return RegistrarPagoCuenta(p).toLongLong() > 0;
        } catch (const plataforma::ErrorBaseDatos& e) {
            ADD_FAILURE() << "the payment was refused: " << e.Mensaje().toStdString();
            return false;
        }
    }

    // What the stand-in payment screen answers ("-1" closed, "" Esc, else the
    // change); when it answers a payment, the account is paid for real first.
    QString respuestaPago;
    std::vector<QStringList> pagos, impresiones;
    baseria::AbridorTemporal pago_{QStringLiteral("CerrarCuenta2"), [this](const QStringList& a) {
                                       pagos.push_back(a);
                                       if (respuestaPago == QLatin1String("-1") || respuestaPago.isEmpty()) return respuestaPago;
                                       return PagarCuenta(a.value(0).toLongLong(), a.value(3)) ? respuestaPago
                                                                                             : QStringLiteral("-1");
                                   }};
    baseria::AbridorTemporal impresión_{QStringLiteral("ImpresiónExpress"), [this](const QStringList& a) {
                                            impresiones.push_back(a);
                                            return QString();
                                        }};
    // The library's own message forms (the open-day reminder) are closed as shown.
    std::vector<QString> formularios;
    baseria::ConductorModal conductor_{[this](QDialog& d) {
        formularios.push_back(QString::fromUtf8(d.metaObject()->className()));
        d.reject();
    }};
    baseria::AbridorTemporal base_{QStringLiteral("BaseCaja"), [](const QStringList&) { return QStringLiteral("0"); }};
};

// Every test of the sale screens ends with each party's debts equal to its ledger.
using BaseVentas = pruebas_deudas::AlTerminarDeudasIgualAlLibro<BaseVentasSinLibro>;

}  // namespace pruebas_ventas
