// Numbers as the grids show them, read back by the sums of both grids and by
// the export; the cell editor receiving a text cell whole; format names.
#include "nucleo_sesion_prueba.h"
#include "plataforma/dialogos.h"
#include "soporte/bases_prueba.h"
#include "telarin/formato/formatear.h"
#include "telarin/grid/celdas_grid.h"
#include "telarin/grid/exportar_datos.h"
#include "telarin/grid/filas_editables.h"
#include "telarin/grid/grid_editable.h"
#include "telarin/grid/grid_formatos.h"
#include "telarin/grid/herramientas_grid.h"
#include "telarin/textbox/formato_pagina.h"
#include "telarin/textbox/textbox.h"
#include "soporte/imagenes_prueba.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <gtest/gtest.h>

using plataforma::Decimal;
using plataforma::Valor;
using pruebas::MotorPrueba;
using telarin::CeldasGrid;
using telarin::GridEditable;

namespace {

Decimal D(const char* t) { return *Decimal::Leer(QString::fromUtf8(t)); }

class NúmerosMostrados : public testing::Test {
protected:
    void SetUp() override {
        plataforma::FijarSeparadorDecimal(u',');
        pruebas::SesiónLimpia::Marcas(u',');
    }
    pruebas::SesiónLimpia sesión_;
    plataforma::DiálogosDePrueba diálogos_;
};

TEST_F(NúmerosMostrados, LeeElSignoDondeEsté) {
    struct Caso {
        const char* texto;
        const char* valor;  // nullptr: no number
        bool porcentaje;
    };
    const Caso casos[] = {
        {"$ 1.000,0", "1000", false},      {"-$ 1.234,5", "-1234.5", false}, {"$ -1.234,5", "-1234.5", false},
        {"$-1.234,5", "-1234.5", false},   {"- $ 1.234,5", "-1234.5", false}, {"+$ 7", "7", false},
        {" 15,5%", "15.5", true},          {"- 2,0%", "-2", true},            {"-0,25", "-0.25", false},
        {"12 kg", nullptr, false},         {"$", nullptr, false},             {"--5", nullptr, false},
        {"$ $ 5", nullptr, false},         {"abc%", nullptr, false},          {"", nullptr, false},
        {"5 -", nullptr, false},           {"1.2.3,4,5", nullptr, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        const auto n = telarin::LeerNúmeroMostrado(QString::fromUtf8(c.texto));
        ASSERT_EQ(n.has_value(), c.valor != nullptr);
        if (!n) continue;
        EXPECT_EQ(n->valor, D(c.valor));
        EXPECT_EQ(n->porcentaje, c.porcentaje);
    }
}

// Refunds and discounts shown by every number format: the column, range and
// selection sums of both grids and the export read what the cells show,
// negative amounts included.
TEST_F(NúmerosMostrados, SumasYExportaciónCuentanLosNegativos) {
    // Amounts as an account carries them: a sale, a refund, a discount line,
    // a zero line and a tip; whole ones for the formats without decimals.
    const std::vector<Decimal> conDecimales = {D("1000"), D("-1234.5"), D("-8250.5"), D("0"), D("3500.5")};
    const std::vector<Decimal> enteros = {D("1000"), D("-1234"), D("-8250"), D("0"), D("3500")};
    for (int formato = 1; formato <= 10; ++formato) {
        SCOPED_TRACE(formato);
        const std::vector<Decimal>& importes = formato == 1 || formato == 6 ? enteros : conDecimales;
        Decimal esperada;
        for (const Decimal& d : importes) esperada += d;
        QStringList mostrados;
        for (const Decimal& d : importes) mostrados << telarin::FormatearTexto(Valor(d), formato);
        // The browse grid: a column of cells as the format shows them, summed
        // over the whole column (a title click) and over a selected range.
        CeldasGrid ms;
        ms.FijarColumnas(1);
        ms.FijarFilas(int(mostrados.size()));
        for (int i = 0; i < mostrados.size(); ++i) ms.FijarTexto(i, 0, mostrados[i]);
        int filaFin = int(mostrados.size()) - 1, colFin = 0;
        const QString resumen = telarin::TotalizarRangoCeldas(0, filaFin, 0, colFin, ms);
        EXPECT_EQ(resumen.section(u'\\', 2), telarin::TextoNúmeroLocal(esperada)) << mostrados.join(u' ').toStdString();
        filaFin = 2;
        EXPECT_EQ(telarin::TotalizarRangoCeldas(1, filaFin, 0, colFin, ms).section(u'\\', 2),
                  telarin::TextoNúmeroLocal(importes[1] + importes[2]));
        // The editable grid's column total.
        GridEditable g;
        g.GuardarPropiedades(QStringLiteral("Valor|Valor|1300|1|%1|0||||0|0|0||;").arg(formato));
        g.MS()->FijarFilas(int(mostrados.size()));
        for (int i = 0; i < mostrados.size(); ++i) g.MS()->FijarTexto(i, 0, mostrados[i]);
        EXPECT_EQ(g.TotalizarColumna(0), esperada);
        // The export writes each shown amount as the number it is.
        for (std::size_t i = 0; i < importes.size(); ++i) {
            const auto celda = telarin::CeldaPorClase(mostrados[int(i)], telarin::ClaseExportaciónFormato(formato));
            if (mostrados[int(i)].isEmpty()) {
                EXPECT_FALSE(celda.número.has_value());  // a blank-when-zero cell stays empty
                continue;
            }
            ASSERT_TRUE(celda.número.has_value()) << mostrados[int(i)].toStdString();
            EXPECT_EQ(*celda.número, importes[i]);
        }
    }
}

class EditorCeldaEntera : public testing::TestWithParam<MotorPrueba> {
protected:
    void SetUp() override {
        base_ = pruebas::BaseVacía(GetParam());
        if (!base_) return;
        const bool sqlite = base_->motor() == plataforma::Motor::SQLite;
        base_->Ejecutar(sqlite ? QStringLiteral("CREATE TABLE Prendas (Id INTEGER PRIMARY KEY AUTOINCREMENT, Descripción VARCHAR(60))")
                               : QStringLiteral("CREATE TABLE Prendas (Id SERIAL PRIMARY KEY, Descripción VARCHAR(60))"));
        base_->Ejecutar(QStringLiteral("INSERT INTO Prendas (Descripción) VALUES ('Talla M|Azul'), ('Talla S;Rojo|Lino|')"));
        comun::FijarConexiónCompartida(base_);
        plataforma::FijarSeparadorDecimal(u',');
        pruebas::SesiónLimpia::Marcas(u',');
        grid_.resize(480, 160);
        grid_.show();
        grid_.GuardarPropiedades(QStringLiteral("Descripción|Descripción|3000|0|0|0||||0|0|0||;"));
        grid_.LlenarGrid(QStringLiteral("SELECT * FROM Prendas ORDER BY Id"));
    }
    void TearDown() override { comun::FijarConexiónCompartida(nullptr); }
    QString Descripción(int fila) {
        auto r = base_->Consultar(QStringLiteral("SELECT Descripción FROM Prendas ORDER BY Id"));
        for (int i = 0; i < fila; ++i) r.MoverSiguiente();
        return r.Campo(0).Texto();
    }

    pruebas::SesiónLimpia sesión_;
    plataforma::DiálogosDePrueba diálogos_;
    std::shared_ptr<plataforma::Conexión> base_;
    GridEditable grid_;
};

TEST_P(EditorCeldaEntera, UnaBarraEnElTextoNoCortaLoQueSeEdita) {
    SALTAR_SIN_MOTOR(base_);
    ASSERT_EQ(grid_.CantidadRegistros(), 2);
    for (int fila = 0; fila < 2; ++fila) {
        SCOPED_TRACE(fila);
        const QString guardado = Descripción(fila);
        grid_.MS()->FijarCelda(fila, 0);
        grid_.ClicCelda();
        // The editor holds the whole text, and the user's addition goes after it.
        EXPECT_EQ(grid_.Txt()->Text().Texto(), guardado);
        grid_.Txt()->setText(Valor(grid_.Txt()->Text().Texto() + QStringLiteral(" XL")));
        grid_.TeclaMovimiento(QStringLiteral("13"));
        grid_.MS()->FijarCelda(1 - fila, 0);  // leaving the row writes it
        EXPECT_EQ(Descripción(fila), guardado + QStringLiteral(" XL"));
    }
    EXPECT_EQ(grid_.MS()->Texto(0, 0), "Talla M|Azul XL");
}

INSTANCIAR_EN_AMBOS_MOTORES(Motores, EditorCeldaEntera);

}  // namespace

namespace {

// A box without format shows "Ninguno" in the format page, in the user's language.
TEST(FormatoSinNombreInglés, LaPáginaDeFormatoDiceNinguno) {
    pruebas::SesiónLimpia sesión;
    telarin::TextBox caja;
    caja.setFormatoTexto(0);
    telarin::Formato página;
    página.Seleccionar({&caja});
    EXPECT_EQ(página.ListaFormatos()->currentText(), QStringLiteral("Ninguno"));
    for (int i = 0; i < página.ListaFormatos()->count(); ++i) EXPECT_NE(página.ListaFormatos()->itemText(i), "None");
    página.show();
    EXPECT_TRUE(pruebas::GuardarImagen(página.grab().toImage(), QStringLiteral("formato_ninguno.png")));
}

}  // namespace
