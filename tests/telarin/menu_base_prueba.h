#pragma once
// A company database for the bar and menu tests: the company schema with the
// menu tables and views, three companies and users with different rights, put
// in place as the shared connection with the company cache loaded.
#include "basedatos/esquema.h"
#include "basedatos/menu/tablas_menu.h"
#include "comun/conexion_compartida.h"
#include "nucleo_sesion_prueba.h"
#include "plataforma/dialogos.h"
#include "soporte/bases_prueba.h"
#include "telarin/formato/empresas.h"
#include "telarin/nucleo/sesion.h"

#include <gtest/gtest.h>
#include <memory>

namespace pruebas_barras {

inline std::shared_ptr<plataforma::Conexión> BaseMenú(pruebas::MotorPrueba motor) {
    auto c = pruebas::BaseConEsquema(motor);
    if (!c) return c;
    basedatos::Esquema e = basedatos::EsquemaEmpresa();
    for (const basedatos::Tabla& t : basedatos::TablasMenu())
        if (!e.BuscarTabla(t.nombre)) e.tablas.push_back(t);
    for (const basedatos::Vista& v : basedatos::VistasMenu())
        if (!e.BuscarVista(v.nombre)) e.vistas.push_back(v);
    basedatos::RegistrarNombres(e);
    basedatos::AplicarEsquema(*c, e);
    basedatos::RegistrarProcedimientosMenu();
    return c;
}

// Companies 1 "Uno", 2 "Dos", 3 "Tres"; users:
//   1 sees every company; 2 is tied to company 3; 4 is tied to no company
//   (IdEmpresa NULL); 3 has no row at all.
inline void LlenarEmpresasYUsuarios(plataforma::Conexión& c) {
    c.Ejecutar(QStringLiteral("INSERT INTO EmpresasContables (IdEmpresa, Nombre) VALUES (1, 'Uno'), (2, 'Dos'), (3, 'Tres')"));
    c.Ejecutar(QStringLiteral("INSERT INTO Usuarios (IdUsuario, Login, IdEmpresa, SWTodasEmpresa) VALUES "
                              "(1, 'todas', 1, 1), (2, 'tres', 3, 0), (4, 'ninguna', NULL, 0)"));
}

class ConBaseMenú : public ::testing::TestWithParam<pruebas::MotorPrueba> {
protected:
    void SetUp() override {
        c_ = BaseMenú(GetParam());
        SALTAR_SIN_MOTOR(c_);
        comun::FijarConexiónCompartida(c_);
        LlenarEmpresasYUsuarios(*c_);
        telarin::CargarEmpresasContables();
        telarin::Sesión().IdUsuarioSesión = QStringLiteral("1");
    }
    pruebas::SesiónLimpia sesión_;
    plataforma::DiálogosDePrueba diálogos_;
    std::shared_ptr<plataforma::Conexión> c_;
};

}  // namespace pruebas_barras

#define MENU_EN_AMBOS_MOTORES(Fixture) INSTANCIAR_EN_AMBOS_MOTORES(Motores, Fixture)
