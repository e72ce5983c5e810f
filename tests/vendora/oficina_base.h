// The back office's tests start as the login leaves the demo's "Admin": the
// demo database on the engine of the test, shared with the back office, and
// the office's openers registered. Each test ends with no session, no entry
// viewer and no shared connection, so later tests inherit none of them.
#pragma once

#include "baseria/documentos/contabilidad.h"
#include "comun/conexion_compartida.h"
#include "comun/variables.h"
#include "plataforma/dialogos.h"
#include "soporte/bases_prueba.h"
#include "telarin/grid/celdas_grid.h"
#include "telarin/grid/super_grid.h"
#include "vendora/oficina/programa_oficina.h"

#include <gtest/gtest.h>
#include <memory>

class BaseOficina : public ::testing::TestWithParam<pruebas::MotorPrueba> {
protected:
    void SetUp() override {
        c_ = pruebas::BaseDemo(GetParam());
        SALTAR_SIN_MOTOR(c_);
        comun::FijarConexiónCompartida(c_);
        vendora::RegistrarAbridoresOficina();
        comun::VariablesSesión& v = comun::VariablesBaseria();
        v = {};
        v.IdUsuario = QStringLiteral("1");
        v.TipoUsuario = 1;
        comun::LlenarVariables(v);
        comun::VariablesVendora() = v;
    }
    void TearDown() override {
        // The program's setup installed the entry viewer: later tests show none.
        baseria::FijarVisorAsiento(nullptr);
        comun::VariablesBaseria() = {};
        comun::VariablesVendora() = {};
        comun::FijarConexiónCompartida(nullptr);
    }
    // The index of the list whose title is this.
    int Clase(const char* título) const {
        for (std::size_t i = 0; i < vendora::ClasesOficina().size(); ++i)
            if (QString::fromUtf8(vendora::ClasesOficina()[i].título) == QString::fromUtf8(título)) return int(i);
        ADD_FAILURE() << título;
        return 0;
    }
    // Puts the grid on the row of this id.
    static bool IrA(vendora::VentanaOficina& v, const char* clave, const QString& id) {
        telarin::SuperGrid* g = v.Grid();
        for (int f = 0; f < g->CantidadRegistros(); ++f) {
            g->MS()->FijarCelda(f, 0);
            if (g->InformacionRegistroActual(QString::fromUtf8(clave)).TextoInvariante() == id) return true;
        }
        return false;
    }
    std::shared_ptr<plataforma::Conexión> c_;
    plataforma::DiálogosDePrueba diálogos_;
};
