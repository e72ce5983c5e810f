#pragma once
// The fixture of the dispatch tests: the demo company on each engine (one
// database per engine for the run), the shared connection, session user 2,
// scripted message boxes, stand-ins for the cash-base dialog, and helpers that
// make open orders. Each test removes what it wrote.
#include "basedatos/deudas_libro.h"
#include "baseria/abridores/registro_abridores.h"
#include "baseria/formularios/modal.h"
#include "comun/conexion_compartida.h"
#include "comun/variables.h"
#include "plataforma/configuracion.h"
#include "plataforma/decimal.h"
#include "plataforma/dialogos.h"
#include "soporte/bases_prueba.h"
#include "vendora/documentos/documentos_encabezados.h"
#include "vendora/sesion.h"

#include <gtest/gtest.h>
#include <map>
#include <memory>

namespace pruebas_despachos {

using plataforma::Decimal;

inline Decimal D(const char* t) { return *Decimal::Leer(QString::fromUtf8(t)); }

inline std::shared_ptr<plataforma::Conexión> BaseDelMotor(pruebas::MotorPrueba motor) {
    static std::map<pruebas::MotorPrueba, std::shared_ptr<plataforma::Conexión>> bases;
    auto it = bases.find(motor);
    if (it != bases.end()) return it->second;
    return bases[motor] = pruebas::BaseDemo(motor);
}

class BaseDespachosSinLibro : public ::testing::TestWithParam<pruebas::MotorPrueba> {
protected:
    void SetUp() override {
        c_ = BaseDelMotor(GetParam());
        SALTAR_SIN_MOTOR(c_);
        comun::FijarConexiónCompartida(c_);
        for (const char* t : {"Facturas|IdFactura", "FacturasDetalles|Número", "NotasDebito|IdNota", "Egresos|IdPago",
                              "RecibosCaja|IdPago", "Reciboscajadetalle|IdPago", "EgresosDetalles|IdPago"}) {
            const QString s = QString::fromUtf8(t);
            const QString tabla = s.section(u'|', 0, 0), id = s.section(u'|', 1, 1);
            try {
                máximos_[tabla] = {id, Número(("SELECT COALESCE(MAX(" + id + "), 0) FROM " + tabla).toUtf8().constData())};
            } catch (const std::exception&) {
            }
        }
        comun::VariablesVendora().IdUsuario = QStringLiteral("2");
        comun::VariablesVendora().IdEmpresa = 0;
        comun::VariablesVendora().IdCuenta = QStringLiteral("1");
        plataforma::BorrarAjuste(NombreAplicaciónVendora, QStringLiteral("Variables"));
        // The demo's open table accounts go (an open account is no debt and has
        // no entry): the panel shows only the orders a test makes.
        BorrarCuentasAbiertas();
        c_->Ejecutar("UPDATE Facturas SET SwRegistrar = 1 WHERE SwRegistrar = 0 AND IdFactura > 0");
        asiento_ = Número("SELECT COALESCE(MAX(Id), 0) FROM AsientosContables");
        conductor_ = std::make_unique<baseria::ConductorModal>([this](QDialog& d) {
            modales_ << QString::fromUtf8(typeid(d).name());
            d.reject();
        });
        base_ = std::make_unique<baseria::AbridorTemporal>(QStringLiteral("BaseCaja"),
                                                           [](const QStringList&) { return QStringLiteral("0"); });
    }
    void TearDown() override {
        if (!c_) return;
        base_.reset();
        conductor_.reset();
        // The entries of the documents the test wrote go with them.
        c_->Ejecutar("DELETE FROM AsientosContablesDetalles WHERE Id > ?", {asiento_});
        c_->Ejecutar("DELETE FROM AsientosContables WHERE Id > ?", {asiento_});
        for (const auto& [tabla, par] : máximos_) {
            try {
                c_->Ejecutar("DELETE FROM " + tabla + " WHERE " + par.first + " > ?", {par.second});
            } catch (const std::exception&) {
            }
        }
        c_->Ejecutar("DELETE FROM FacturasDetalles WHERE IdFactura = 0");
        plataforma::BorrarAjuste(NombreAplicaciónVendora, QStringLiteral("Variables"));
        plataforma::BorrarAjuste(QStringLiteral("P_Ventas_despachosVendora2"), QStringLiteral("Variables"));
        comun::FijarConexiónCompartida(nullptr);
    }

    long long Número(const char* sql, const plataforma::Valores& v = {}) {
        plataforma::Registros r = c_->Consultar(QString::fromUtf8(sql), v);
        return r.Fin() || r.Campo(0).EsNulo() ? 0 : r.Campo(0).Entero();
    }
    QString Texto(const char* sql, const plataforma::Valores& v = {}) {
        plataforma::Registros r = c_->Consultar(QString::fromUtf8(sql), v);
        return r.Fin() || r.Campo(0).EsNulo() ? QString() : r.Campo(0).Texto();
    }
    // Removes the open (unnumbered, unregistered) accounts and their lines.
    void BorrarCuentasAbiertas() {
        c_->Ejecutar("DELETE FROM FacturasDetalles WHERE IdFactura IN (SELECT IdFactura FROM Facturas WHERE "
                     "SwRegistrar = 0 AND COALESCE(Numeración, '*') = '*' AND IdFactura > 0)");
        c_->Ejecutar("DELETE FROM Facturas WHERE SwRegistrar = 0 AND COALESCE(Numeración, '*') = '*' AND IdFactura > 0");
    }
    // Another workstation pays what the account owes, in cash, through the
    // payment procedure (numbered, registered and posted).
    void PagarEnOtroEquipo(long long id) {
        plataforma::Registros r = c_->Consultar("SELECT Debe FROM FacturasConsulta WHERE IdFactura = ?", {id});
        const Decimal debe = r.Campo(0).Decimal().Redondear(2);
        c_->LlamarProcedimiento("PuntoVenta_Pago",
                                {{"@IdEmpresa", plataforma::Valor(0)}, {"@IdFactura", plataforma::Valor(id)},
                                 {"@ValorPago", plataforma::Valor(debe)}, {"@ValorPagado", plataforma::Valor(debe)},
                                 {"@IdCuenta", plataforma::Valor(1)}, {"@IdUsuario", plataforma::Valor(2)},
                                 {"@IdCierre", plataforma::Valor(0)}, {"@IdResolucion", plataforma::Valor(0)}});
    }
    // An open order parked in account `mesa` with one line of 10000.
    long long Pedido(int mesa, const char* placa = "", int despachado = 0, const char* precio = "10000") {
        const long long id =
            c_->InsertarDevolviendoId(
                  "INSERT INTO Facturas (Numeración, CódigoFactura, IdMesa, IdCliente, IdVendedor, IdUsuario, IdEmpresa, "
                  "SwRegistrar, IdEstado, SwPuntoVenta, Observaciones, IdDespachado, AplicarIva, CódigoRemisión) "
                  "VALUES ('*', '*', ?, 3, 2, 2, 0, 0, 0, 1, ?, ?, 0, ?)",
                  {mesa, placa, despachado, QStringLiteral("R%1").arg(mesa)}, "IdFactura")
                .Entero();
        c_->Ejecutar("INSERT INTO FacturasDetalles (IdFactura, IdProducto, Cantidad, PrecioUnidad, IdUsuario) "
                     "VALUES (?, 2, 1, ?, 2)",
                     {id, D(precio)});
        AjustarTotales(QString::number(id), 1);
        return id;
    }

    std::shared_ptr<plataforma::Conexión> c_;
    plataforma::DiálogosDePrueba diálogos_;
    std::map<QString, std::pair<QString, long long>> máximos_;
    long long asiento_ = 0;  // the last entry before the test
    std::unique_ptr<baseria::AbridorTemporal> base_;
    std::unique_ptr<baseria::ConductorModal> conductor_;
    QStringList modales_;  // the forms the default driver closed
};

// Every test of the delivery and timed-service screens ends with each party's debts equal to its ledger.
using BaseDespachos = pruebas_deudas::AlTerminarDeudasIgualAlLibro<BaseDespachosSinLibro>;

}  // namespace pruebas_despachos
