// An error that a control's member lets reach its caller, when the caller is
// an event of the user: it is shown through the dialog service and the event
// ends; nothing is thrown into the event loop.
#include "nucleo_sesion_prueba.h"
#include "textbox_formulario_prueba.h"
#include "plataforma/conexion.h"
#include "plataforma/dialogos.h"
#include "telarin/emergentes/servicio_emergentes.h"
#include "telarin/nucleo/errores_evento.h"
#include "telarin/textbox/textbox.h"
#include "telarin/titulos/titulos_columnas.h"

#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using plataforma::Valor;

// Pop-ups whose list and column filter fail as a lost connection does.
class EmergentesSinConexión : public telarin::ServicioEmergentes {
public:
    // Neither override returns a list or a filter: both go through Fallar, so opening either
    // pop-up raises the error inside the control that asked for it.
    QString MostrarLista(int, int, const QString&, const QString&, int, const plataforma::Valores&) override {
        return Fallar();
    }
    QString FiltroColumna(int, int, const QString&, int) override { return Fallar(); }

private:
    // Declared as returning QString only so that both overrides can write `return Fallar()`; it
    // throws before any value exists.
    static QString Fallar() {
        throw plataforma::ErrorBaseDatos(plataforma::CategoríaError::ServidorInaccesible,
                                         QStringLiteral("Se perdió la conexión con el servidor"));
    }
};

// The members are built before the constructor body and destroyed after the destructor body, so
// the failing pop-ups are installed and withdrawn while the session and the dialog recorder exist.
class ErroresDeEventos : public testing::Test {
protected:
    ErroresDeEventos() { telarin::InstalarEmergentes(std::make_shared<EmergentesSinConexión>()); }
    ~ErroresDeEventos() override { telarin::InstalarEmergentes(nullptr); }
    void EsperarMensaje() {
        // Exactly one message: none would mean the error was swallowed, two that it was reported
        // twice. The ASSERT also guards the index below, though it leaves only this helper, not
        // the calling test.
        ASSERT_EQ(diálogos_->mensajes.size(), 1u);
        EXPECT_EQ(diálogos_->mensajes[0].texto, QStringLiteral("Se perdió la conexión con el servidor"));
        EXPECT_EQ(diálogos_->mensajes[0].estilo, plataforma::Crítico);
    }
    pruebas::SesiónLimpia sesión_;
    plataforma::DiálogosDePrueba diálogos_;
};

TEST_F(ErroresDeEventos, UnaTeclaEnLaCajaDeBúsqueda) {
    pruebas::FormularioCaja f(QSize(220, 100));
    f.caja->setApariencia(telarin::TextBox::ComboBox);
    f.caja->setRowSource(QStringLiteral("Contactos"));
    f.caja->setListField(QStringLiteral("IdContacto,Nombre"));
    f.caja->LlenarDatos(Valor(QStringLiteral("3")), 0);
    f.Entrar();
    // QTest delivers the key synchronously, so an exception that escaped the event would surface
    // in this statement.
    EXPECT_NO_THROW(QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("a")));
    EsperarMensaje();
}

TEST_F(ErroresDeEventos, UnClicEnElFiltroDeLaCelda) {
    QWidget ventana;
    // The window owns the cell as its child and deletes it when the test ends.
    auto* celda = new telarin::TítulosColumnas(&ventana);
    celda->setGeometry(0, 0, 120, 20);
    celda->setCampo(QStringLiteral("Total"));
    celda->setAppearance(telarin::TítulosColumnas::ComboBox);
    ventana.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&ventana));
    QLabel* glifo = celda->ImagenFiltro();
    // The click needs a glyph on screen, so its visibility is checked only after the window is
    // exposed.
    ASSERT_TRUE(glifo->isVisible());
    EXPECT_NO_THROW(QTest::mouseClick(glifo, Qt::LeftButton, {}, glifo->rect().center()));
    EsperarMensaje();
}

// The result tells a caller whether the callable ran to its end: true without a message, false
// with the exception's own text shown. The out_of_range case proves that errors other than
// database ones are caught too.
TEST(ProtegerEvento, DiceSiTerminóBien) {
    plataforma::DiálogosDePrueba diálogos;
    EXPECT_TRUE(telarin::ProtegerEvento([] {}));
    EXPECT_TRUE(diálogos->mensajes.empty());
    EXPECT_FALSE(telarin::ProtegerEvento([] { throw std::out_of_range("fuera de rango"); }));
    ASSERT_EQ(diálogos->mensajes.size(), 1u);
    EXPECT_EQ(diálogos->mensajes[0].texto, QStringLiteral("fuera de rango"));
}

}  // namespace
