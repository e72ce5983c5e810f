// The login's last box, the company: Enter there logs in, as the first button
// does, with the user and password typed; a wrong password is refused there too.
#include "baseria/sesion/iniciar_sesion.h"
#include "sesion_base_prueba.h"
#include "soporte/imagenes_prueba.h"
#include "telarin/nucleo/sesion.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

using namespace baseria;

namespace {

// Fills the login window by keyboard and presses Enter in the company box, once with a wrong
// password and once with the right one, on both engines. The session object is shared by the whole
// process, so it is emptied before and after each test; otherwise a user id left by an earlier
// login could pass for this one's.
class EnterEmpresa : public pruebas_sesion::ConBaseIngreso {
protected:
    void SetUp() override {
        ConBaseIngreso::SetUp();
        if (IsSkipped()) return;
        telarin::Sesión() = {};
    }
    void TearDown() override {
        telarin::Sesión() = {};
        ConBaseIngreso::TearDown();
    }
    QTemporaryDir imágenes_;
};

TEST_P(EnterEmpresa, EnterEnLaEmpresaIngresa) {
    struct Caso {
        const char* nombre;
        const char* clave;
        int resultado;
    } casos[] = {{"clave errada", "nada", 0}, {"clave correcta", "caja1234", 1}};
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        diálogos_->Limpiar();
        IniciarSesión w;
        w.Cargar(imágenes_.path());
        // The loop below calls the timer's handler by hand until the timer stops, so the test does
        // not wait for real ticks.
        w.show();
        while (w.Timer1.isActive()) w.Timer1_Timer();
        w.TxtCampo[2]->setText(b_->servidor);
        QApplication::setActiveWindow(&w);
        for (auto [campo, texto] : {std::pair{w.TxtCampo[0], "Cajero"}, std::pair{w.TxtCampo[1], k.clave}}) {
            campo->setFocus();
            // keyClicks adds to the text already in the box, so it is emptied first.
            campo->clear();
            QTest::keyClicks(campo, QString::fromLatin1(texto));
        }
        QLineEdit* empresa = w.Txt3->lineEdit();
        ASSERT_NE(empresa, nullptr);
        empresa->setFocus();
        empresa->clear();
        QTest::keyClicks(empresa, b_->base);
        QTest::keyClick(empresa, Qt::Key_Return);
        EXPECT_EQ(w.Resultado(), k.resultado);
        if (k.resultado == 1) {
            // The result is already set when the key press returns, but the window may close
            // later, so closing is given up to 3 seconds.
            EXPECT_TRUE(QTest::qWaitFor([&] { return w.Cerrada(); }, 3000));
            EXPECT_EQ(telarin::Sesión().IdUsuarioSesión, "2");
        } else {
            EXPECT_FALSE(diálogos_->mensajes.empty());
            EXPECT_FALSE(w.Cerrada());
        }
    }
}

INSTANCIAR_EN_AMBOS_MOTORES(Motores, EnterEmpresa);

}  // namespace
