// The template designer program: only an administrator gets the designer.
#include "comun/conexion_compartida.h"
#include "comun/variables.h"
#include "baseria/abridores/registro_abridores.h"
#include "plataforma/dialogos.h"
#include "soporte/bases_prueba.h"
#include "telarin/informes/disenador_plantillas.h"
#include "vendora/plantillas/programa_plantillas.h"

#include <QComboBox>
#include <QTextDocument>
#include <QTextEdit>
#include <gtest/gtest.h>

namespace {

TEST(ProgramaPlantillas, SoloUnAdministradorDisenaPlantillas) {
    auto c = pruebas::BaseDemo(pruebas::MotorPrueba::SQLite);
    comun::FijarConexiónCompartida(c);
    plataforma::DiálogosDePrueba diálogos;
    const int antes = comun::VariablesBaseria().TipoUsuario;

    comun::VariablesBaseria().TipoUsuario = 0;
    EXPECT_EQ(vendora::AbrirVentanaPlantillas(), nullptr);
    vendora::RegistrarAbridoresPlantillas();
    EXPECT_EQ(baseria::AbrirPorNombre("DiseñadorPlantillas"), QString("0"));
    EXPECT_TRUE(diálogos->Mostró("Sólo un administrador puede diseñar las plantillas de impresión."));

    comun::VariablesBaseria().TipoUsuario = 1;
    auto v = vendora::AbrirVentanaPlantillas();
    ASSERT_TRUE(v);
    const int i = v->Plantillas()->findData(23);
    ASSERT_GE(i, 0);
    emit v->Plantillas()->activated(i);
    EXPECT_TRUE(v->Diseñador().Editor().document()->toPlainText().contains("FACTURA DE VENTA"));

    comun::VariablesBaseria().TipoUsuario = antes;
    comun::FijarConexiónCompartida(nullptr);
}

}  // namespace
