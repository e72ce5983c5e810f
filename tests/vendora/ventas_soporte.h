#pragma once
// The fixture of the keyboard sale screen tests: the order-station fixture
// (demo company, user 2, scripted dialogs) plus a taxed serial product, stand-in
// payment, print and base-of-day screens that record their calls, and the
// cleanup of cash days, receipts and serials.
#include "estacion_soporte.h"

#include "baseria/abridores/registro_abridores.h"
#include "baseria/formularios/modal.h"

#include <QStringList>
#include <optional>

namespace pruebas_ventas {

using namespace pruebas_estacion;

class BaseVentas : public BaseEstacion {
protected:
    void SetUp() override {
        BaseEstacion::SetUp();
        if (!c_) return;
        maxCierre_ = Número("SELECT COALESCE(MAX(IdCierre), 0) FROM CierreDiarioCaja");
        maxRecibo_ = Número("SELECT COALESCE(MAX(Número), 0) FROM Reciboscajadetalle");
        c_->Ejecutar("INSERT INTO Productos (IdProducto, CódigoProducto, NombreProducto, PrecioVenta, IvaPorcentaje, "
                     "ListaVentas, Activo, IdEmpaque) VALUES (905, '905', 'CELULAR X1', ?, ?, 1, 0, 70)",
                     {D("100"), D("0.19")});
        c_->Ejecutar("INSERT INTO ProductosSeriales (IdProducto, Serial, SwInventario) VALUES (905, 'SN-9', 1)");
        // The demo's open accounts belong to user 2: another user's for these tests.
        plataforma::Registros r = c_->Consultar("SELECT IdFactura FROM Facturas WHERE SwRegistrar = 0 AND IdUsuario = 2");
        for (; !r.Fin(); r.MoverSiguiente()) abiertas_.push_back(r.Campo(0).Entero());
        c_->Ejecutar("UPDATE Facturas SET IdUsuario = 1 WHERE SwRegistrar = 0 AND IdUsuario = 2");
        pagos.clear();
        impresiones.clear();
        respuestaPago = QStringLiteral("0");
    }
    void TearDown() override {
        if (c_) {
            c_->Ejecutar("DELETE FROM ProductosSeriales WHERE IdProducto >= 900 OR IdFacturaDetalle > ?", {maxLínea_});
            c_->Ejecutar("DELETE FROM Reciboscajadetalle WHERE Número > ?", {maxRecibo_});
            c_->Ejecutar("DELETE FROM CierreDiarioCaja WHERE IdCierre > ?", {maxCierre_});
            c_->Ejecutar("UPDATE OpcionesIniciales SET SWDescuento = 0 WHERE Id = 0");
            c_->Ejecutar("UPDATE Productos SET SWFormulaSalida = 0 WHERE IdProducto = 4");
            for (long long id : abiertas_) c_->Ejecutar("UPDATE Facturas SET IdUsuario = 2 WHERE IdFactura = ?", {id});
        }
        BaseEstacion::TearDown();
    }

    // What the stand-in payment screen answers ("-1" closed, "" Esc, else the change).
    QString respuestaPago;
    std::vector<QStringList> pagos, impresiones;
    baseria::AbridorTemporal pago_{QStringLiteral("CerrarCuenta2"), [this](const QStringList& a) {
                                       pagos.push_back(a);
                                       return respuestaPago;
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
    long long maxCierre_ = 0, maxRecibo_ = 0;
    std::vector<long long> abiertas_;
};

}  // namespace pruebas_ventas
