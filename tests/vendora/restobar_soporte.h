#pragma once
// The fixture of the restaurant-screen tests: a demo company of its own on each
// engine, the cashier (user 2, cash account 1) without an open cash day, the
// real screens and dialogs in the registry of openers, scripted message boxes
// and recording printers. Each test starts from the demo as loaded.
#include "basedatos/deudas_libro.h"
#include "baseria/abridores/registro_abridores.h"
#include "baseria/formularios/modal.h"
#include "comun/conexion_compartida.h"
#include "comun/variables.h"
#include "plataforma/configuracion.h"
#include "plataforma/decimal.h"
#include "plataforma/dialogos.h"
#include "soporte/bases_prueba.h"
#include "soporte/imagenes_prueba.h"
#include "telarin/informes/impresoras.h"
#include "vendora/dialogos/registro_dialogos.h"
#include "vendora/estacion/estacion_pedidos.h"
#include "vendora/sesion.h"
#include "vendora/pagos/registro_pagos.h"
#include "vendora/restobar/p_venta_restobar.h"
#include "vendora/salones/sub_reserva.h"
#include "vendora/touch/registro_touch.h"

#include <gtest/gtest.h>
#include <map>

namespace pruebas_restobar {

using plataforma::Decimal;

inline Decimal D(const char* t) { return *Decimal::Leer(QString::fromUtf8(t)); }

inline void Ajuste(const QString& clave, const QString& valor) {
    plataforma::GuardarAjuste(NombreAplicaciónVendora, QStringLiteral("Variables"), clave, valor);
}

// The names this suite registers; those that were not there before are removed
// again, so that other suites see the registry as they left it.
inline const char* const kNombres[] = {
    "P_Venta_Restobar", "SubFacturasPrecuentas", "BaseCaja", "ResumenCaja", "SubInformesCierre", "CerrarCuenta0",
    "CerrarCuenta3", "CerrarCuenta4", "CerrarCuenta2", "SubCambiarCuenta", "SubAbonosFactura", "AnularFactura",
    "SubAutorizacionDescuento", "EjecutarFunciónMenú", "ConsultaBúsqueda", "AsignarNumeraciónFactura",
    "DeudasClientesFrm", "LiquidacióndeliveryPagosFrm", "ResumenCaja_old", "ResumenCaja_Departamentos",
    "LiquidarDelivery", "SubEnviarCocina", "SubMesaLista", "SubBorrar2", "SubNPersonas", "SubPropina", "SubDescuento",
    "SubModificarItem", "SubCambiarPrecio2", "SubCambiarPrecio", "SubAdiciones", "SubCambiarMesa",
    "P_Venta_EstacionPedidos", "SubReserva", "SubHabitaciones"};

class BaseRestobarSinLibro : public ::testing::TestWithParam<pruebas::MotorPrueba> {
protected:
    void SetUp() override {
        c_ = pruebas::BaseDemo(GetParam());
        SALTAR_SIN_MOTOR(c_);
        comun::FijarConexiónCompartida(c_);
        for (const char* n : kNombres)
            if (!baseria::ExisteAbridor(QString::fromUtf8(n))) nuevos_.push_back(QString::fromUtf8(n));
        RegistrarPantallasPagos();
        vendora::RegistrarAbridoresEstación();
        vendora::RegistrarAbridoresReservas();
        vendora::RegistrarAbridoresRestobar();
        auto& v = comun::VariablesVendora();
        v.IdUsuario = QStringLiteral("2");
        v.IdEmpresa = 0;
        v.IdCuenta = QStringLiteral("1");
        v.SwFormato_CobroPuntoVenta = QStringLiteral("1");
        plataforma::BorrarAjuste(NombreAplicaciónVendora, QStringLiteral("Variables"));
        // The demo's open day belongs to nobody at the counter today.
        c_->Ejecutar("UPDATE CierreDiarioCaja SET IdEstado = 1");
    }
    void TearDown() override {
        for (const QString& n : nuevos_) baseria::QuitarAbridor(n);
        plataforma::BorrarAjuste(NombreAplicaciónVendora, QStringLiteral("Variables"));
        comun::VariablesVendora().SwFormato_CobroPuntoVenta = QStringLiteral("0");
        if (c_) comun::FijarConexiónCompartida(nullptr);
    }
    long long Número(const QString& sql, const plataforma::Valores& v = {}) {
        plataforma::Registros r = c_->Consultar(sql, v);
        return r.Fin() || r.Campo(0).EsNulo() ? 0 : r.Campo(0).Entero();
    }
    Decimal Valor(const QString& sql, const plataforma::Valores& v = {}) {
        plataforma::Registros r = c_->Consultar(sql, v);
        return r.Fin() || r.Campo(0).EsNulo() ? Decimal() : r.Campo(0).Decimal();
    }
    void Foto(QWidget& w, const char* nombre) { EXPECT_TRUE(pruebas::GuardarImagen(w.grab().toImage(), nombre)) << nombre; }

    std::shared_ptr<plataforma::Conexión> c_;
    plataforma::DiálogosDePrueba diálogos_;
    telarin::ImpresorasDePrueba impresoras_;
    std::vector<QString> nuevos_;
};

// Every test of the restaurant screens ends with each party's debts equal to its ledger.
using BaseRestobar = pruebas_deudas::AlTerminarDeudasIgualAlLibro<BaseRestobarSinLibro>;

}  // namespace pruebas_restobar
