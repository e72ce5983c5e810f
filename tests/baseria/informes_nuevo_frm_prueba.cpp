// The new-template dialog: it creates the row with what was typed, takes the
// database's id, answers 0 when cancelled, and is reached by name.
#include "baseria/abridores/registro_abridores.h"
#include "baseria/formularios/modal.h"
#include "baseria/informes/nuevo_frm.h"
#include "comun/conexion_compartida.h"
#include "plataforma/dialogos.h"
#include "soporte/demo_compartida.h"
#include "soporte/distribucion_prueba.h"
#include "soporte/imagenes_prueba.h"
#include "telarin/botones/boton2014.h"
#include "telarin/textbox/textbox.h"

#include <QRadioButton>
#include <gtest/gtest.h>

using namespace baseria;
using pruebas::MotorPrueba;

namespace {

// Drives the new-template dialog through its own controls and compares the answer with the stored
// row, on both database engines. A modal conductor fills in and closes each dialog while the call
// that opened it is still running, so the checks on the id and the row come afterwards. Direct
// creation runs first, then opening by name, and last a failed insert, which destroys the table
// and so has to stay at the end. A separate test checks the layout without using a database
// connection itself.
class NuevoFrmPrueba : public pruebas::ConDemoCompartida {};

TEST_P(NuevoFrmPrueba, CreaLaPlantillaConLoEscritoOCancela) {
    struct Caso {
        const char* nombre;
        QString texto, tipoDocumento;
        // `opción` is both the index of the radio button to check and the value expected in
        // SWTipoDocumento; `botón` goes to Cmd_Click, where 0 records and 1 cancels.
        int opción, botón;
        bool crea;
    };
    // Ids are checked relative to the highest one already there, so the test does not depend on
    // how many templates the demo data holds.
    const long long antes = c_->Consultar("SELECT MAX(IdImpresión) FROM Impresión").Campo(0).Entero();
    int creadas = 0;
    for (const Caso& caso : std::vector<Caso>{
             {"grabar", "Recibo 'especial' | con barra", "7", 2, 0, true},
             {"cancelar después de crear", "No se crea", "0", 1, 1, false},
             {"grabar impresión", "Factura mostrador", "abc", 0, 0, true},
         }) {
        SCOPED_TRACE(caso.nombre);
        QString título;
        ConductorModal conductor([&](QDialog& f) {
            auto* n = dynamic_cast<NuevoFrm*>(&f);
            ASSERT_NE(n, nullptr);
            título = n->windowTitle();
            // The defaults are checked before anything is typed over them.
            EXPECT_EQ(n->TxtTipo->Text().Texto(), "0");
            EXPECT_TRUE(n->Opt[0]->isChecked());
            n->TxtNombre->setText(plataforma::Valor(caso.texto));
            n->TxtTipo->setText(plataforma::Valor(caso.tipoDocumento));
            n->Opt[std::size_t(caso.opción)]->setChecked(true);
            n->Cmd_Click(caso.botón);
        });
        NuevoFrm f;
        const int id = f.CrearDocumento();
        EXPECT_EQ(título, "Crear documento");
        if (!caso.crea) {
            EXPECT_EQ(id, 0);
            continue;
        }
        ++creadas;
        // This also shows that cancelling inserts nothing: the third case expects antes + 2, and a
        // row left by the cancelled one would have taken that id.
        EXPECT_EQ(id, antes + creadas);  // the database's next id
        const auto r = c_->Consultar("SELECT NombreImpresión, SWTipoDocumento, IdTipoDocumento, DocumentoTexto "
                                     "FROM Impresión WHERE IdImpresión = ?",
                                     {id});
        ASSERT_FALSE(r.Fin());
        EXPECT_EQ(r.Campo(0).Texto(), caso.texto);
        EXPECT_EQ(r.Campo(1).Entero(), caso.opción);
        EXPECT_EQ(r.Campo(2).Entero(), caso.tipoDocumento == "7" ? 7 : 0);  // not a number: 0
        EXPECT_TRUE(r.Campo(3).EsNulo());  // the blank document comes with the first load
    }
    EXPECT_TRUE(diálogos_->mensajes.empty());

    // Reached by name; a refused insert shows the database's message and answers 0.
    ConductorModal conductor([&](QDialog& f) {
        auto* n = dynamic_cast<NuevoFrm*>(&f);
        ASSERT_NE(n, nullptr);
        n->TxtNombre->setText(plataforma::Valor(QStringLiteral("Por nombre")));
        n->Cmd_Click(0);
    });
    const auto id = AbrirPorNombre("NuevoFrm");
    ASSERT_TRUE(id.has_value());
    // Third row created: two came from the loop above.
    EXPECT_EQ(id->toLongLong(), antes + 3);
    c_->Ejecutar("DROP VIEW ImpresionesFormulariosConsulta");  // it reads the table
    c_->Ejecutar("DROP TABLE Impresión");
    // The "?" fallback tells an opener that gave no answer apart from one that answered "0".
    EXPECT_EQ(AbrirPorNombre("NuevoFrm").value_or("?"), "0");
    EXPECT_EQ(diálogos_->mensajes.size(), 1u);
}

TEST(NuevoFrmVista, SeVeCompleto) {
    NuevoFrm f;
    f.TxtNombre->setText(plataforma::Valor(QStringLiteral("Recibo de caja")));
    f.Opt[1]->setChecked(true);
    // Without showing the dialog, isVisible() would be false for its children and the loop below
    // would check nothing.
    f.show();
    const QImage imagen = f.grab().toImage();
    EXPECT_TRUE(pruebas::GuardarImagen(imagen, QStringLiteral("informes_nuevo_frm.png")));
    EXPECT_TRUE(pruebas::TextosCortados(&f).isEmpty()) << pruebas::TextosCortados(&f).join(u'|').toStdString();
    // Every control lies inside the dialog, and the buttons do not overlap.
    for (QWidget* w : f.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (w->isVisible()) {
            EXPECT_TRUE(f.rect().contains(w->geometry())) << w->objectName().toStdString();
        }
    EXPECT_FALSE(f.Cmd[0]->geometry().intersects(f.Cmd[1]->geometry()));
}

INSTANCIAR_EN_AMBOS_MOTORES(Ambos, NuevoFrmPrueba);

}  // namespace
