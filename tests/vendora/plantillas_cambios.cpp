// The template designer opens with the first template of its list shown, and
// asks before leaving a template with edits not saved: Cancel stays, No
// discards, Yes saves; closing the window asks too.
#include "comun/conexion_compartida.h"
#include "comun/variables.h"
#include "plataforma/dialogos.h"
#include "soporte/bases_prueba.h"
#include "soporte/imagenes_prueba.h"
#include "telarin/informes/disenador_plantillas.h"
#include "telarin/informes/plantillas.h"
#include "vendora/plantillas/programa_plantillas.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <gtest/gtest.h>

namespace {

// Drives the template window as a user would, with scripted answers in place of real dialogs: it
// edits the first template, picks the second in the list, and compares the template open, the row
// selected and the text stored in the database. That stored text is loaded afresh through the
// shared connection, and comes back empty if the load fails. The steps run on one window, so each
// starts from what the previous one left.
QString TextoGuardado(int id) {
    plataforma::DocumentoTexto d;
    telarin::EstadoPlantilla e;
    if (telarin::CargarDocumentoImpresión(id, d, e) != telarin::ResultadoCarga::Cargada) return {};
    return d.Cuerpo()->toPlainText();
}

class CambiosPlantillas : public ::testing::TestWithParam<pruebas::MotorPrueba> {
protected:
    void SetUp() override {
        c_ = pruebas::BaseDemo(GetParam());
        SALTAR_SIN_MOTOR(c_);
        comun::FijarConexiónCompartida(c_);
        // A process-wide value, kept so that TearDown can put it back for later tests.
        antes_ = comun::VariablesBaseria().TipoUsuario;
        comun::VariablesBaseria().TipoUsuario = 1;
    }
    void TearDown() override {
        // TearDown also runs after a skipped SetUp, when antes_ was never read and nothing was
        // changed.
        if (!c_) return;
        comun::VariablesBaseria().TipoUsuario = antes_;
        comun::FijarConexiónCompartida(nullptr);
    }
    std::shared_ptr<plataforma::Conexión> c_;
    plataforma::DiálogosDePrueba diálogos_;
    int antes_ = 0;
};

TEST_P(CambiosPlantillas, LaPrimeraSeVeYLosCambiosSePreguntan) {
    auto v = vendora::AbrirVentanaPlantillas();
    ASSERT_TRUE(v);
    v->show();
    QComboBox* lista = v->Plantillas();
    ASSERT_GE(lista->count(), 2);
    const int primera = lista->itemData(0).toInt();
    const int segunda = lista->itemData(1).toInt();
    // The first template of the list is the one shown, not a blank page.
    EXPECT_EQ(v->PlantillaActual(), primera);
    QTextEdit& editor = v->Diseñador().Editor();
    EXPECT_FALSE(editor.document()->toPlainText().trimmed().isEmpty());
    EXPECT_FALSE(v->HayCambios());
    // On one engine only, as both runs would write the same file name.
    if (GetParam() == pruebas::MotorPrueba::SQLite) {
        EXPECT_TRUE(pruebas::GuardarImagen(v->grab().toImage(), QStringLiteral("plantillas_primera_abierta.png")));
    }
    const QString original = TextoGuardado(primera);

    auto escribir = [&](const QString& texto) {
        // A new cursor on the document stands at position 0, so the text becomes a prefix that
        // startsWith can find.
        QTextCursor cursor(editor.document());
        cursor.insertText(texto);
        EXPECT_TRUE(v->HayCambios());
    };
    auto elegir = [&](int id) {
        const int i = lista->findData(id);
        // setCurrentIndex alone does not emit activated, which Qt keeps for the user's choice. The
        // row has already moved when the window asks, so after Cancel it must move back.
        lista->setCurrentIndex(i);
        emit lista->activated(i);
    };
    const QString pregunta = QStringLiteral("La plantilla tiene cambios sin guardar. ¿Desea guardarlos?");
    // Saving comes last: from then on the stored text begins with "CAMBIO ", and a later step
    // expecting guardado false would fail.
    struct Paso {
        const char* nombre;
        plataforma::Respuesta respuesta;
        int queda;           // the template open afterwards
        bool guardado;       // the edit reached the database
    } pasos[] = {
        {"cancelar", plataforma::Cancelar, primera, false},
        {"descartar", plataforma::No, segunda, false},
        {"guardar", plataforma::Sí, segunda, true},
    };
    for (const Paso& p : pasos) {
        SCOPED_TRACE(p.nombre);
        // After "cancelar" the first template is still open with its edit, so "descartar" drops
        // two insertions at once. After "descartar" the second is open unedited, and the first is
        // loaded again.
        if (v->PlantillaActual() != primera) elegir(primera);
        ASSERT_EQ(v->PlantillaActual(), primera);
        diálogos_->Limpiar();
        escribir(QStringLiteral("CAMBIO "));
        diálogos_->respuestas = {p.respuesta};
        elegir(segunda);
        EXPECT_TRUE(diálogos_->Mostró(pregunta));
        EXPECT_EQ(v->PlantillaActual(), p.queda);
        EXPECT_EQ(lista->currentData().toInt(), p.queda);
        EXPECT_EQ(TextoGuardado(primera).startsWith(QStringLiteral("CAMBIO ")), p.guardado);
        if (p.queda == primera) {
            // Still the edited document.
            EXPECT_TRUE(editor.document()->toPlainText().startsWith(QStringLiteral("CAMBIO ")));
        }
    }
    // Only the "guardar" step can have made this difference.
    EXPECT_NE(original, TextoGuardado(primera));

    // Closing the window with edits asks; Cancel keeps it open.
    escribir(QStringLiteral("OTRO "));
    diálogos_->Limpiar();
    diálogos_->respuestas = {plataforma::Cancelar};
    QCloseEvent cerrar;
    // sendEvent delivers at once, so the result can be read on the next lines. A QCloseEvent
    // starts accepted; finding it not accepted means the window refused it.
    QCoreApplication::sendEvent(v.get(), &cerrar);
    EXPECT_TRUE(diálogos_->Mostró(pregunta));
    EXPECT_FALSE(cerrar.isAccepted());
    // The edit survived the Cancel, so closing again still has something to discard.
    diálogos_->respuestas = {plataforma::No};
    QCloseEvent otra;
    QCoreApplication::sendEvent(v.get(), &otra);
    EXPECT_TRUE(otra.isAccepted());
}

INSTANCIAR_EN_AMBOS_MOTORES(Motores, CambiosPlantillas);

}  // namespace
