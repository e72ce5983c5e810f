// The editor-form framework: loading a record into the bound text boxes and
// writing back only what the user changed, on both engines; and the four
// layouts of the parts.
#include "baseria/formularios/llenar_formularios.h"
#include "basedatos/esquema.h"
#include "comun/conexion_compartida.h"
#include "comun/variables.h"
#include "plataforma/dialogos.h"
#include "soporte/bases_prueba.h"
#include "telarin/barras/barrt.h"
#include "telarin/textbox/textbox.h"

#include <QTest>
#include <gtest/gtest.h>

#include <map>

using namespace baseria;
using plataforma::Valor;

namespace {

// The record the tests edit: a text, an amount, a date and a switch.
basedatos::Tabla TablaPrueba() {
    using T = basedatos::TipoDato;
    return {QStringLiteral("PruebaFormulario"),
            {{"Id", T::Clave}, {"Nombre", T::Texto}, {"Nota", T::Texto}, {"Monto", T::Dinero}, {"Fecha", T::Fecha},
             {"Activo", T::Interruptor}}};
}

std::shared_ptr<plataforma::Conexión> Base(pruebas::MotorPrueba motor) {
    static std::map<pruebas::MotorPrueba, std::shared_ptr<plataforma::Conexión>> bases;
    auto it = bases.find(motor);
    if (it != bases.end()) return it->second;
    auto c = pruebas::BaseConEsquema(motor);
    if (c) c->Ejecutar(basedatos::SqlCrearTabla(TablaPrueba(), c->motor()));
    return bases[motor] = c;
}

// A form with one box per column.
struct Formulario : SubFormulario {
    Formulario() {
        CrearTxt("Nombre", 100, 500, 2000, 330);
        CrearTxt("Nota", 100, 900, 2000, 330);
        CrearTxt("Monto", 100, 1300, 2000, 330)->setFormatoTexto(2);
        CrearTxt("Fecha", 100, 1700, 2000, 330)->setFormatoTexto(26);
        CrearTxt("Activo", 100, 2100, 2000, 330)->setApariencia(telarin::TextBox::CheckBox);
    }
};

// What a user does in a box: replace its text and leave with Enter.
void Escribir(telarin::TextBox* t, const QString& texto) {
    t->CampoTexto()->setFocus();
    t->CampoTexto()->selectAll();
    if (texto.isEmpty()) QTest::keyClick(t->CampoTexto(), Qt::Key_Backspace);
    else QTest::keyClicks(t->CampoTexto(), texto);
    QTest::keyClick(t->CampoTexto(), Qt::Key_Return);
}

class LlenarFormulariosPrueba : public ::testing::TestWithParam<pruebas::MotorPrueba> {
protected:
    void SetUp() override {
        c_ = Base(GetParam());
        SALTAR_SIN_MOTOR(c_);
        c_->Ejecutar("DELETE FROM PruebaFormulario");
        c_->Ejecutar("INSERT INTO PruebaFormulario (Id, Nombre, Nota, Monto, Fecha, Activo) VALUES (?, ?, ?, ?, ?, ?)",
                     {1, "Uno", "nota uno", plataforma::Decimal::Leer("12.5").value(), QDate(2024, 3, 1), 1});
        c_->Ejecutar("INSERT INTO PruebaFormulario (Id, Nombre, Nota, Monto, Fecha, Activo) VALUES (?, ?, ?, ?, ?, ?)",
                     {2, "Dos", "nota dos", plataforma::Decimal::Leer("7").value(), QDate(2024, 3, 2), 0});
        comun::FijarConexiónCompartida(c_);
        f_.show();
        QApplication::setActiveWindow(&f_);
    }
    void TearDown() override { comun::FijarConexiónCompartida(nullptr); }
    Valor Columna(const QString& columna, int id) {
        return c_->Consultar("SELECT " + columna + " FROM PruebaFormulario WHERE Id = ?", {id}).Campo(0);
    }

    std::shared_ptr<plataforma::Conexión> c_;
    plataforma::DiálogosDePrueba diálogos_;
    Formulario f_;
};
INSTANCIAR_EN_AMBOS_MOTORES(Motores, LlenarFormulariosPrueba);

TEST_P(LlenarFormulariosPrueba, CargaElRegistroEnSusCuadros) {
    LlenarCampos(f_, "PruebaFormulario", "Id", "1");
    EXPECT_TRUE(diálogos_->mensajes.empty());
    EXPECT_EQ(f_.Txt[0]->Text().Texto(), "Uno");
    EXPECT_EQ(f_.Txt[1]->Text().Texto(), "nota uno");
    EXPECT_EQ(f_.Txt[2]->Text().Decimal(), plataforma::Decimal::Leer("12.5").value());
    EXPECT_EQ(f_.Txt[3]->Text().Fecha(), QDate(2024, 3, 1));
    EXPECT_EQ(f_.Txt[4]->Text().Entero(), 1);
    // Nothing changed yet.
    for (telarin::TextBox* t : f_.Txt) EXPECT_EQ(t->CambioValorInicial(), 0) << t->DataField().toStdString();
}

TEST_P(LlenarFormulariosPrueba, SinCambiosNoSeEnviaNada) {
    LlenarCampos(f_, "PruebaFormulario", "Id", "1");
    // Changed by someone else meanwhile: an UPDATE of unchanged boxes would undo it.
    c_->Ejecutar("UPDATE PruebaFormulario SET Nombre = 'Otro', Monto = 99 WHERE Id = 1");
    EXPECT_EQ(GrabarDatosSubFormulario(f_, "PruebaFormulario", "Id", "1"), 0);
    EXPECT_EQ(Columna("Nombre", 1).Texto(), "Otro");
    EXPECT_EQ(Columna("Monto", 1).Entero(), 99);
    EXPECT_TRUE(diálogos_->mensajes.empty());
}

TEST_P(LlenarFormulariosPrueba, GrabaLoCambiadoYLoVaciadoEnUnaSentencia) {
    LlenarCampos(f_, "PruebaFormulario", "Id", "1");
    c_->Ejecutar("UPDATE PruebaFormulario SET Fecha = ? WHERE Id = 1", {QDate(2030, 1, 1)});
    Escribir(f_.Txt[0], "Uno cambiado");
    Escribir(f_.Txt[1], "");   // emptied
    Escribir(f_.Txt[2], "");   // an emptied amount: the box reads it as zero
    EXPECT_EQ(GrabarDatosSubFormulario(f_, "PruebaFormulario", "Id", "1"), 0);
    EXPECT_TRUE(diálogos_->mensajes.empty());
    EXPECT_EQ(Columna("Nombre", 1).Texto(), "Uno cambiado");
    EXPECT_EQ(Columna("Nota", 1).Texto(), "");
    EXPECT_EQ(Columna("Monto", 1).Decimal(), plataforma::Decimal());
    // The unchanged date box was not written over the newer value.
    EXPECT_EQ(Columna("Fecha", 1).Fecha(), QDate(2030, 1, 1));
    EXPECT_EQ(Columna("Activo", 1).Entero(), 1);
    // Only the row of the key.
    EXPECT_EQ(Columna("Nombre", 2).Texto(), "Dos");
    EXPECT_EQ(Columna("Nota", 2).Texto(), "nota dos");
}

TEST_P(LlenarFormulariosPrueba, ValoresConComillasLleganTalCual) {
    LlenarCampos(f_, "PruebaFormulario", "Id", "2");
    Escribir(f_.Txt[0], "O'Brien'; DELETE FROM PruebaFormulario --");
    GrabarDatosSubFormulario(f_, "PruebaFormulario", "Id", "2");
    EXPECT_EQ(Columna("Nombre", 2).Texto(), "O'Brien'; DELETE FROM PruebaFormulario --");
    EXPECT_EQ(Columna("Nombre", 1).Texto(), "Uno");
    // A key value with quotes is a value, not SQL: it finds no row and changes none.
    diálogos_->Limpiar();
    Formulario otro;
    LlenarCampos(otro, "PruebaFormulario", "Id", "1' OR '1'='1");
    EXPECT_FALSE(diálogos_->mensajes.empty());  // PostgreSQL also names the text that is no number
    EXPECT_EQ(otro.Txt[0]->Text().Texto(), "");
    otro.Txt[0]->setText(Valor("nadie"));
    GrabarDatosSubFormulario(otro, "PruebaFormulario", "Id", "1' OR '1'='1");
    EXPECT_EQ(Columna("Nombre", 1).Texto(), "Uno");
}

TEST_P(LlenarFormulariosPrueba, ColumnaQueNoExisteCortaLaCarga) {
    f_.Txt[2]->setDataField("NoExiste");
    f_.Txt[3]->setText(Valor("antes"));
    LlenarCampos(f_, "PruebaFormulario", "Id", "1");
    ASSERT_EQ(diálogos_->mensajes.size(), 1u);
    EXPECT_EQ(diálogos_->mensajes[0].estilo, plataforma::SóloAceptar);
    EXPECT_EQ(f_.Txt[0]->Text().Texto(), "Uno");       // before: filled
    EXPECT_EQ(f_.Txt[3]->Text().Texto(), "antes");     // after: as it was
}

// ---------------------------------------------------------------- layouts

struct FormularioPartes : SubFormulario {
    explicit FormularioPartes(int paneles, bool conWizar) {
        resize(PxX(9000), PxY(6000));
        CrearMarco();
        CrearBarrT("PRUEBA", "0;;", {IconoBarra::Salir});
        for (int i = 0; i < paneles; ++i) {
            auto* p = new QWidget(this);
            UbicarTwips(p, 300 + i * 50, 900 + i * 50, 3000 + i * 100, 2000 + i * 100);
            Fondo.push_back(p);
        }
        QPalette pl = Fondo.empty() ? palette() : Fondo[0]->palette();
        pl.setColor(QPalette::Window, QColor(10, 20, 30));
        if (!Fondo.empty()) Fondo[0]->setPalette(pl);
        if (conWizar) {
            Wizar = new QWidget(this);
            UbicarTwips(Wizar, 0, 600, 2400, 450);
        }
    }
};

TEST(OrganizarSubFormularioPrueba, LasCuatroDistribuciones) {
    const int tolerancia = 1;  // a pixel of rounding between twips and pixels
    auto cerca = [&](int px, double twips) { return std::abs(px - PxX(twips)) <= tolerancia; };
    {
        FormularioPartes f(0, false);
        OrganizarSubFormulario(f);
        const double barra = TwY(f.BarrT->height());
        EXPECT_EQ(f.Marco->BorderWidth(), 2);
        EXPECT_TRUE(cerca(f.Marco->x(), 20));
        EXPECT_TRUE(cerca(f.Marco->y(), barra + 10));
        EXPECT_TRUE(cerca(f.Marco->width(), 9000 - 20));
        EXPECT_TRUE(cerca(f.Marco->height(), 6000 - (barra + 10) - 10));
        EXPECT_EQ(f.BarrT->width(), f.width());
    }
    {
        // Left-menu wizard, one panel: it sits right of the step menu with its own size and colour.
        FormularioPartes f(1, true);
        OrganizarSubFormularioWizar(f);
        EXPECT_TRUE(cerca(f.Fondo[0]->x(), 2400 + 20));
        EXPECT_TRUE(cerca(f.Fondo[0]->y(), 600 + 60));
        EXPECT_TRUE(cerca(f.Fondo[0]->width(), 3000));
    }
    {
        // Without a step menu every panel takes the place of Fondo(0), and its size and colour.
        FormularioPartes f(3, false);
        OrganizarSubFormularioWizar(f);
        for (QWidget* p : f.Fondo) {
            EXPECT_EQ(p->pos(), f.Fondo[0]->pos());
            EXPECT_EQ(p->size(), f.Fondo[0]->size());
            EXPECT_EQ(p->palette().color(QPalette::Window), QColor(10, 20, 30));
        }
    }
    {
        // Top-menu wizard: panels below the menu, as wide as the frame less 100; themed frame.
        comun::VariablesBaseria().NombreAplicación = "PruebaFormularios";
        FormularioPartes f(2, true);
        OrganizarSubFormularioWizar_H(f);
        for (QWidget* p : f.Fondo) {
            EXPECT_TRUE(cerca(p->x(), 60));
            EXPECT_TRUE(cerca(p->y(), 600 + 450 + 40));
            EXPECT_TRUE(cerca(p->width(), TwX(f.Marco->width()) - 100));
        }
        EXPECT_EQ(f.Marco->BorderColor(), QColor(255, 128, 128));
        comun::VariablesBaseria() = {};
    }
    {
        FormularioPartes f(2, false);
        f.FijarFondo(QColor(1, 2, 3));
        OrganizarSubFormularioFondos(f);
        const double barra = TwY(f.BarrT->height());
        for (QWidget* p : f.Fondo) {
            EXPECT_TRUE(cerca(p->x(), 10));
            EXPECT_TRUE(cerca(p->y(), barra + 40));
            EXPECT_EQ(p->palette().color(QPalette::Window), QColor(1, 2, 3));
        }
        EXPECT_TRUE(cerca(f.Fondo[1]->height(), 6000 - (barra + 60)));
    }
    {
        // A missing frame ends the routine quietly.
        SubFormulario vacío;
        OrganizarSubFormulario(vacío);
        OrganizarSubFormularioWizar(vacío);
        OrganizarSubFormularioWizar_H(vacío);
        OrganizarSubFormularioFondos(vacío);
    }
}

}  // namespace
