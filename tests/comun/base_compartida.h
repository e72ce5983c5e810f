#pragma once
// Fixture of the query-helper tests: one database with the schema per engine for
// the whole run (a PostgreSQL database is slow to create), put in place as the
// shared connection for each test, with scripted dialogs. A scratch table
// PruebaAyudas, emptied before every test, holds the rows a test needs.
#include "comun/conexion_compartida.h"
#include "comun/variables.h"
#include "plataforma/dialogos.h"
#include "soporte/bases_prueba.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace pruebas_comun {

inline std::shared_ptr<plataforma::Conexión> BaseDelMotor(pruebas::MotorPrueba motor) {
    static std::map<pruebas::MotorPrueba, std::shared_ptr<plataforma::Conexión>> bases;
    auto it = bases.find(motor);
    if (it != bases.end()) return it->second;
    auto c = pruebas::BaseConEsquema(motor);
    if (c)
        c->Ejecutar(QStringLiteral("CREATE TABLE PruebaAyudas (Id INTEGER PRIMARY KEY, Nombre VARCHAR(200), "
                                   "Codigo VARCHAR(20), Nota VARCHAR(20), IdUsuario INTEGER, Monto NUMERIC(19,4))"));
    bases[motor] = c;
    return c;
}

class ConBase : public ::testing::TestWithParam<pruebas::MotorPrueba> {
protected:
    void SetUp() override {
        c_ = BaseDelMotor(GetParam());
        SALTAR_SIN_MOTOR(c_);
        c_->Ejecutar(QStringLiteral("DELETE FROM PruebaAyudas"));
        comun::FijarConexiónCompartida(c_);
        plataforma::FijarSeparadorDecimal(u',');
    }
    void TearDown() override {
        comun::FijarConexiónCompartida(nullptr);
        comun::VariablesBaseria() = {};
        comun::VariablesVendora() = {};
    }
    // Adds a row to the scratch table.
    void Fila(int id, const plataforma::Valor& nombre, const plataforma::Valor& código = plataforma::Valor::Nulo(),
              const plataforma::Valor& idUsuario = plataforma::Valor::Nulo(),
              const plataforma::Valor& monto = plataforma::Valor::Nulo()) {
        c_->Ejecutar(QStringLiteral("INSERT INTO PruebaAyudas (Id, Nombre, Codigo, IdUsuario, Monto) VALUES (?, ?, ?, ?, ?)"),
                     {id, nombre, código, idUsuario, monto});
    }
    void Vaciar(const QString& tabla) { c_->Ejecutar(QStringLiteral("DELETE FROM ") + tabla); }
    long long Contar(const QString& tabla) {
        return c_->Consultar(QStringLiteral("SELECT COUNT(*) FROM ") + tabla).Campo(0).Entero();
    }

    std::shared_ptr<plataforma::Conexión> c_;
    plataforma::DiálogosDePrueba diálogos_;
};

}  // namespace pruebas_comun

#define EN_AMBOS_MOTORES(Fixture) INSTANCIAR_EN_AMBOS_MOTORES(Motores, Fixture)
