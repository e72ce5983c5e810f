#pragma once
// Fixture of the point of sale's dialog tests: one demo company database per
// engine for the whole run, shared with the helpers, scripted dialogs and the
// session user 1.
#include "comun/conexion_compartida.h"
#include "comun/variables.h"
#include "plataforma/dialogos.h"
#include "soporte/bases_prueba.h"

#include <gtest/gtest.h>
#include <map>

namespace pruebas_dialogos {

inline std::shared_ptr<plataforma::Conexión> Base(pruebas::MotorPrueba motor) {
    static std::map<pruebas::MotorPrueba, std::shared_ptr<plataforma::Conexión>> bases;
    auto it = bases.find(motor);
    if (it != bases.end()) return it->second;
    return bases[motor] = pruebas::BaseDemo(motor);
}

class ConBase : public ::testing::TestWithParam<pruebas::MotorPrueba> {
protected:
    void SetUp() override {
        c_ = Base(GetParam());
        SALTAR_SIN_MOTOR(c_);
        comun::FijarConexiónCompartida(c_);
        comun::VariablesVendora() = {};
        comun::VariablesVendora().IdUsuario = QStringLiteral("1");
        comun::VariablesBaseria() = {};
        comun::VariablesBaseria().IdUsuario = QStringLiteral("1");
    }
    void TearDown() override { comun::FijarConexiónCompartida(nullptr); }
    long long Contar(const QString& sql, const plataforma::Valores& v = {}) {
        plataforma::Registros r = c_->Consultar(sql, v);
        return r.Fin() ? 0 : r.Campo(0).Entero();
    }
    std::shared_ptr<plataforma::Conexión> c_;
    plataforma::DiálogosDePrueba diálogos_;
};

}  // namespace pruebas_dialogos
