// The tool class and its windows: the message box, the date prompt, the
// images folder and the start-up options.
#include "soporte/distribucion_prueba.h"
#include "soporte/imagenes_prueba.h"
#include "baseria/formularios/modal.h"
#include "baseria/herramientas/explorador_imagenes.h"
#include "baseria/herramientas/herramientas_lib.h"
#include "baseria/herramientas/msgbox_frm.h"
#include "baseria/herramientas/sub_opciones_inicio.h"
#include "baseria/herramientas/sub_pedir_fecha.h"
#include "basedatos/esquema.h"
#include "basedatos/sesion/tablas_sesion.h"
#include "comun/conexion_compartida.h"
#include "comun/variables.h"
#include "plataforma/configuracion.h"
#include "plataforma/dialogos.h"
#include "soporte/bases_prueba.h"
#include "telarin/barras/barrt.h"
#include "telarin/botones/boton2014.h"
#include "telarin/textbox/textbox.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace baseria;
using plataforma::Valor;

namespace {

// Drives the tool windows both through the HerramientasLib calls, where a ConductorModal callback
// plays the user, and as objects whose fields are read directly. In the windows that edit
// something, Operación(0) leaves without storing and Operación(1) stores, and the tests check both
// ways against the return value, the settings or the table. The session variables, the settings
// folder and the shared connection are global, so the fixture sets and resets them around each
// test.
const QString kAplicación = QStringLiteral("PruebaHerramientas");

// Keeps the settings in a temporary folder, so the tests neither read nor change those of the user
// running them.
class Herramientas : public ::testing::Test {
protected:
    void SetUp() override {
        plataforma::FijarCarpetaConfiguración(config_.path());
        comun::VariablesBaseria().NombreAplicación = kAplicación;
        // Joined to the application name this forms the key for settings kept per database, here
        // "PruebaHerramientasempresa.db".
        comun::VariablesBaseria().Catalogo = "empresa.db";
        comun::VariablesBaseria().CarpetaImagenes = "/datos/imagenes_sesion";
    }
    void TearDown() override {
        comun::VariablesBaseria() = {};
        comun::FijarConexiónCompartida(nullptr);
        plataforma::FijarCarpetaConfiguración(QString());
    }
    // Reads a stored setting and gives "<falta>" when there is none, which tells a setting never
    // written from one stored empty or as "0".
    static QString Ajuste(const QString& aplicación, const QString& clave) {
        return plataforma::LeerAjuste(aplicación, "Variables", clave, "<falta>");
    }
    QTemporaryDir config_;
    plataforma::DiálogosDePrueba diálogos_;
};

TEST_F(Herramientas, MensajeSegunSuApariencia) {
    // The values are copied out while the box is open, since the checks run after Msgbox2014 has
    // returned.
    struct Visto {
        QString título, texto;
        bool botón = false, imagen = false;
        int izquierdaTexto = 0;
    };
    struct Caso {
        const char* nombre;
        QString título, texto;
        short apariencia;
        bool cerrarConBotón;
    };
    for (const Caso& caso : std::vector<Caso>{
             {"sin argumentos", "", "", 0, true},
             {"con icono", "Aviso", "Guardado", 1, true},
             {"sin botón se cierra con la barra", "Aviso", "Espere", 2, false},
         }) {
        SCOPED_TRACE(caso.nombre);
        Visto visto;
        ConductorModal conductor([&](QDialog& f) {
            auto* m = dynamic_cast<MsgBoxFrm*>(&f);
            ASSERT_NE(m, nullptr);
            visto = {m->BarrT->Título(), m->LblPromt->text(), !m->Cmd[0]->isHidden(), !m->Img[0]->isHidden(),
                     m->LblPromt->x()};
            // Appearance 2 hides the button, so that case closes through Operación instead; the
            // call returns 0 either way.
            if (caso.cerrarConBotón) m->Cmd_Click(0);
            else m->Operación(0);
        });
        EXPECT_EQ(HerramientasLib().Msgbox2014(caso.título, caso.texto, caso.apariencia), 0);
        // An empty title falls back to the application name, while an empty text stays empty.
        EXPECT_EQ(visto.título, caso.título.isEmpty() ? kAplicación : caso.título);
        EXPECT_EQ(visto.texto, caso.texto);
        EXPECT_EQ(visto.botón, caso.apariencia <= 1);
        EXPECT_EQ(visto.imagen, caso.apariencia == 1);
        if (caso.apariencia == 0) {
            EXPECT_EQ(visto.izquierdaTexto, PxX(150));
        }
    }
    // The button is centred.
    MsgBoxFrm m;
    m.Preparar("t", "m", 0);
    // Both halves are integer divisions, so an odd width can shift a centre by one pixel.
    EXPECT_NEAR(m.Cmd[0]->x() + m.Cmd[0]->width() / 2, m.width() / 2, 1);
    m.show();
    const QImage imagen = m.grab().toImage();
    EXPECT_TRUE(pruebas::GuardarImagen(imagen, QStringLiteral("herramientas_mensaje.png")));
    // grab() renders in device pixels: at a ratio of 2, a 300 by 200 window gives a 600 by 400
    // image.
    EXPECT_EQ(imagen.size(), m.size() * imagen.devicePixelRatio());
    // On failure the cut captions are printed, joined by "|".
    EXPECT_TRUE(pruebas::TextosCortados(&m).isEmpty()) << pruebas::TextosCortados(&m).join(u'|').toStdString();
    EXPECT_TRUE(m.rect().contains(m.Cmd[0]->geometry()));
}

TEST_F(Herramientas, PedirFechaSalirDevuelveLaDadaYGrabarLaEscrita) {
    for (int botón : {0, 1}) {
        ConductorModal conductor([&](QDialog& f) {
            auto* v = dynamic_cast<SubPedirFecha*>(&f);
            ASSERT_NE(v, nullptr);
            EXPECT_EQ(v->Txt[0]->Text().Fecha(), QDate(2024, 3, 1));
            // Both passes type the same new date, so with button 0 the test shows that the typed
            // date is dropped and the given one comes back. The text is read day first:
            // "01/03/2024" is 1 March.
            v->Txt[0]->setText(Valor(QDate(2024, 12, 31)));
            v->Operación(botón);
        });
        EXPECT_EQ(HerramientasLib().PedirFecha("01/03/2024"), botón == 0 ? "01/03/2024" : "31/12/2024");
    }
}

TEST_F(Herramientas, CarpetaDeImagenes) {
    const QString aplicación = kAplicación + "empresa.db";
    {
        ExploradorImagenes v;
        v.Cargar();
        EXPECT_EQ(v.Txt[0]->Text().Texto(), "/datos/imagenes_sesion");
        // A cancelled choice changes nothing.
        v.Cmd_Click();
        EXPECT_EQ(v.Txt[0]->Text().Texto(), "/datos/imagenes_sesion");
        EXPECT_EQ(comun::VariablesBaseria().CarpetaImagenes, "/datos/imagenes_sesion");
        EXPECT_EQ(diálogos_->mensajes.size(), 0u);
        // A chosen folder becomes the session's at once; leaving with button 0 does not store it.
        diálogos_->archivos = {QStringLiteral("/datos/otra")};
        // The queued folder reaches both the text box and the session variable, before any button
        // is pressed.
        v.Cmd_Click();
        EXPECT_EQ(v.Txt[0]->Text().Texto(), "/datos/otra");
        EXPECT_EQ(comun::VariablesBaseria().CarpetaImagenes, "/datos/otra");
        v.Operación(0);
        EXPECT_EQ(Ajuste(aplicación, "CarpetaImagenes"), "<falta>");
    }
    // Button 1 stores it where the login reads it: per database.
    ConductorModal conductor([&](QDialog& f) {
        auto* v = dynamic_cast<ExploradorImagenes*>(&f);
        ASSERT_NE(v, nullptr);
        // Queued inside the callback, just before the click that uses it, while ConfigurarRuta is
        // still waiting on the window.
        diálogos_->archivos = {QStringLiteral("/datos/elegida")};
        v->Cmd_Click();
        v->Operación(1);
    });
    HerramientasLib().ConfigurarRuta();
    EXPECT_EQ(Ajuste(aplicación, "CarpetaImagenes"), "/datos/elegida");
    EXPECT_EQ(diálogos_->mensajes.size(), 0u);
}

TEST_F(Herramientas, OpcionesDeInicio) {
    auto c = pruebas::BaseConEsquema(pruebas::MotorPrueba::SQLite);
    // Adds the session tables that the base schema lacks and skips those already there, as
    // creating a table twice would fail.
    for (const basedatos::Tabla& t : basedatos::TablasSesion())
        if (!basedatos::ExisteTabla(*c, t.nombre)) c->Ejecutar(basedatos::SqlCrearTabla(t, c->motor()));
    c->Ejecutar("INSERT INTO FormatoDocumentos (IdFormato, IdClasificación, Presentación) VALUES (1, 0, 'Carta'), "
                "(2, 0, 'Tirilla')");
    // Known starting values: capitals off, format 2 and 30 days. Two of these columns are changed
    // later; the others must survive the save.
    c->Ejecutar("INSERT INTO OpcionesIniciales (Id, SWIvaIncluido, SWActivarMayúsculas, IdFormatoFactura, "
                "DiasVenceCotizacion) VALUES (0, 1, 0, 2, 30)");
    comun::FijarConexiónCompartida(c);
    // The two settings live under different keys: this one under the application alone, the next
    // under application plus database. The window has to read each from its own place.
    plataforma::GuardarAjuste(kAplicación, "Variables", "cambiarconsecutivos", "1");
    plataforma::GuardarAjuste(kAplicación + "empresa.db", "Variables", "SwFuncionesCaja", "1");
    // Reads the column straight from the table, so the checks see what was stored and not what the
    // window shows.
    auto columna = [&](const char* nombre) {
        return c->Consultar(QStringLiteral("SELECT %1 FROM OpcionesIniciales WHERE Id = 0").arg(nombre)).Campo(0);
    };
    // The same three edits are made before leaving and before saving, so only the button pressed
    // explains the different results: two go to table columns, the third to a setting.
    auto cambiar = [](SubOpcionesInicio& v) {
        v.Txt[0]->setText(Valor(1));    // SWActivarMayúsculas
        v.Txt[17]->setText(Valor(45));  // DiasVenceCotizacion
        v.TxtOpciones[1]->setText(Valor(1));
    };
    {
        SubOpcionesInicio v;
        // Stops the test here if the number of boxes changes, since the indexes used below would
        // then be out of range or point to other fields.
        ASSERT_EQ(v.Txt.size(), 19u);
        EXPECT_EQ(v.Txt[3]->DataField(), "IdFormatoFactura");
        EXPECT_EQ(v.Txt[16]->DataField(), "SwFacturarElectronica");
        v.Cargar();
        EXPECT_TRUE(diálogos_->mensajes.empty());
        EXPECT_EQ(v.Txt[1]->Text().Entero(), 1);
        EXPECT_EQ(v.Txt[17]->Text().Entero(), 30);
        EXPECT_EQ(v.Txt[3]->ValorTexto().Entero(), 2);
        // Box 0 shows cambiarconsecutivos and box 2 SwFuncionesCaja, both stored above as "1"; box
        // 1 is SwFuncionesCartera, which was never stored and reads 0.
        EXPECT_EQ(v.TxtOpciones[0]->Text().Entero(), 1);
        EXPECT_EQ(v.TxtOpciones[1]->Text().Entero(), 0);
        EXPECT_EQ(v.TxtOpciones[2]->Text().Entero(), 1);
        // Leaving with button 0 keeps the table and the settings.
        cambiar(v);
        v.Operación(0);
        EXPECT_EQ(columna("SWActivarMayúsculas").Entero(), 0);
        EXPECT_EQ(Ajuste(kAplicación + "empresa.db", "SwFuncionesCartera"), "<falta>");
    }
    ConductorModal conductor([&](QDialog& f) {
        auto* v = dynamic_cast<SubOpcionesInicio*>(&f);
        ASSERT_NE(v, nullptr);
        cambiar(*v);
        v->Operación(1);
    });
    HerramientasLib().OpcionesInicio();
    EXPECT_EQ(columna("SWActivarMayúsculas").Entero(), 1);
    EXPECT_EQ(columna("DiasVenceCotizacion").Entero(), 45);
    // Saving must not disturb the columns whose boxes were not edited.
    EXPECT_EQ(columna("SWIvaIncluido").Entero(), 1);
    EXPECT_EQ(columna("IdFormatoFactura").Entero(), 2);
    EXPECT_EQ(Ajuste(kAplicación + "empresa.db", "SwFuncionesCartera"), "1");
    EXPECT_EQ(Ajuste(kAplicación, "cambiarconsecutivos"), "1");
    // The per-database switches read "0" again on another database.
    comun::VariablesBaseria().Catalogo = "otra.db";
    SubOpcionesInicio otra;
    otra.Cargar();
    EXPECT_EQ(otra.TxtOpciones[1]->Text().Entero(), 0);
    // cambiarconsecutivos is stored under the application alone, so it still reads 1 after the
    // change of database.
    EXPECT_EQ(otra.TxtOpciones[0]->Text().Entero(), 1);
    otra.show();
    const QImage imagen = otra.grab().toImage();
    EXPECT_TRUE(pruebas::GuardarImagen(imagen, QStringLiteral("herramientas_opciones_inicio.png")));
    // Every caption fits, and the boxes stand inside the window.
    EXPECT_GE(imagen.width(), PxX(11200) - 1);
    // The cut captions are listed in the failure message, which tells which label needs room.
    EXPECT_TRUE(pruebas::TextosCortados(&otra).isEmpty()) << pruebas::TextosCortados(&otra).join(u'|').toStdString();
    for (const telarin::TextBox* t : otra.findChildren<telarin::TextBox*>())
        EXPECT_LE(t->geometry().right(), otra.width()) << t->objectName().toStdString();
}

}  // namespace
