// The template designer program: only an administrator gets the designer.
#include "soporte/pantalla_prueba.h"
#include "comun/conexion_compartida.h"
#include "comun/variables.h"
#include "baseria/abridores/registro_abridores.h"
#include "baseria/documentos/contabilidad.h"
#include "plataforma/dialogos.h"
#include "soporte/bases_prueba.h"
#include "telarin/informes/disenador_plantillas.h"
#include "vendora/plantillas/programa_plantillas.h"

#include <QAction>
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
    // The setup installed the entry viewer: later tests show none.
    baseria::FijarVisorAsiento(nullptr);
    EXPECT_EQ(baseria::AbrirPorNombre("DiseñadorPlantillas"), QString("0"));
    EXPECT_TRUE(diálogos->Mostró("Sólo un administrador puede diseñar las plantillas de impresión."));

    comun::VariablesBaseria().TipoUsuario = 1;
    auto v = vendora::AbrirVentanaPlantillas();
    ASSERT_TRUE(v);
    // The window and its frame fit a 1024 x 768 screen.
    EXPECT_LE(v->width() + 2 * pruebas::kBordeVentana, pruebas::kAnchoPantalla);
    EXPECT_LE(v->height() + pruebas::kTítuloVentana + pruebas::kBordeVentana, pruebas::kAltoPantalla);
    const int i = v->Plantillas()->findData(23);
    ASSERT_GE(i, 0);
    emit v->Plantillas()->activated(i);
    EXPECT_TRUE(v->Diseñador().Editor().document()->toPlainText().contains("FACTURA DE VENTA"));

    // "Nueva" is command 71: the template store's form creates the row (here a
    // copy of the invoice), the window lists and opens it, without settings.
    baseria::AbridorTemporal formulario("NuevoFrm", [&](const QStringList&) {
        const long long id = c->InsertarDevolviendoId(
                                  "INSERT INTO Impresión (NombreImpresión, SWTipoDocumento, IdTipoDocumento, DocumentoTexto) "
                                  "SELECT 'Copia factura', 0, 0, DocumentoTexto FROM Impresión WHERE IdImpresión = 23",
                                  {}, "IdImpresión")
                                  .Entero();
        return QString::number(id);
    });
    for (QAction* a : v->findChildren<QAction*>())
        if (a->text() == "Nueva") a->trigger();
    const int nueva = v->Plantillas()->currentData().toInt();
    EXPECT_GT(nueva, 23);
    EXPECT_EQ(v->Diseñador().Control().IdImpresiónActual(), nueva);
    EXPECT_TRUE(v->Diseñador().Editor().document()->toPlainText().contains("FACTURA DE VENTA"));
    EXPECT_TRUE(v->Diseñador().Documento().título.isEmpty());

    comun::VariablesBaseria().TipoUsuario = antes;
    comun::FijarConexiónCompartida(nullptr);
}

}  // namespace
