#pragma once
// A test on the demo company of each engine, set as the shared connection that
// screens and helpers use, with scripted dialogs in place of windows.
#include "comun/conexion_compartida.h"
#include "plataforma/dialogos.h"
#include "soporte/bases_prueba.h"

#include <memory>

namespace pruebas {

class ConDemoCompartida : public ::testing::TestWithParam<MotorPrueba> {
protected:
    void SetUp() override {
        c_ = BaseDemo(GetParam());
        if (!c_) GTEST_SKIP() << "PostgreSQL no disponible";
        comun::FijarConexiónCompartida(c_);
    }
    void TearDown() override { comun::FijarConexiónCompartida(nullptr); }
    std::shared_ptr<plataforma::Conexión> c_;
    plataforma::DiálogosDePrueba diálogos_;
};

}  // namespace pruebas
