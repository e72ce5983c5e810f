// Dates typed into an editable grid's date column reach the database as dates,
// read in the workstation's day-first notation; a text that is no date is refused
// and writes nothing. On both engines.
#include "nucleo_sesion_prueba.h"
#include "plataforma/dialogos.h"
#include "soporte/bases_prueba.h"
#include "telarin/grid/celdas_grid.h"
#include "telarin/grid/filas_editables.h"
#include "telarin/grid/grid_editable.h"
#include "telarin/textbox/textbox.h"

#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using plataforma::Valor;
using pruebas::MotorPrueba;
using telarin::GridEditable;

namespace {

// A name, an expiry shown as a short date (code 26) and a quantity.
const QString kColumnas = QStringLiteral(
    "Nombre|Nombre|2000|0|0|0||||0|0|0||;"
    "Vence|Vence|1500|0|26|0||||0|0|0||;"
    "Cantidad|Cant.|900|1|2|0||||0|0|0||;");

const QDate kInicial(2020, 1, 15);

class GridFechas : public testing::TestWithParam<MotorPrueba> {
protected:
    void SetUp() override {
        base_ = pruebas::BaseVacía(GetParam());
        if (!base_) return;
        base_->Ejecutar(QStringLiteral("CREATE TABLE Lotes (Id INTEGER PRIMARY KEY, Nombre VARCHAR(40), Vence DATE, "
                                       "Cantidad NUMERIC(19,4))"));
        for (int i = 1; i <= 9; ++i)
            base_->Ejecutar(QStringLiteral("INSERT INTO Lotes VALUES (?, ?, ?, 1)"),
                            {Valor(i), Valor(QStringLiteral("L%1").arg(i)), Valor(kInicial)});
        comun::FijarConexiónCompartida(base_);
        plataforma::FijarSeparadorDecimal(u',');
        pruebas::SesiónLimpia::Marcas(u',');
        grid_.resize(640, 260);
        grid_.show();
        grid_.GuardarPropiedades(kColumnas);
        grid_.LlenarGrid(QStringLiteral("SELECT * FROM Lotes ORDER BY Id"));
    }
    // The stored expiry of a row as the database compares it: NULL, or the
    // date a bound date value finds there.
    std::optional<QDate> Vence(int id) {
        auto r = base_->Consultar(QStringLiteral("SELECT Vence FROM Lotes WHERE Id = ?"), {Valor(id)});
        if (r.Fin() || r.Campo(0).EsNulo()) return std::nullopt;
        const QDate d = r.Campo(0).Fecha();
        auto igual = base_->Consultar(QStringLiteral("SELECT COUNT(*) FROM Lotes WHERE Id = ? AND Vence = ?"),
                                      {Valor(id), Valor(d)});
        if (!d.isValid() || igual.Campo(0).Entero() != 1) return QDate();  // stored as some other text
        return d;
    }

    pruebas::SesiónLimpia sesión_;
    plataforma::DiálogosDePrueba diálogos_;
    std::shared_ptr<plataforma::Conexión> base_;
    GridEditable grid_;
};

TEST_P(GridFechas, FechasEscritasSeGuardanComoFechas) {
    SALTAR_SIN_MOTOR(base_);
    struct Caso {
        const char* texto;
        std::optional<QDate> guardada;  // nullopt: NULL
        bool rechazada;
    };
    const Caso casos[] = {
        {"5/3/2027", QDate(2027, 3, 5), false},
        {"31/12/27", QDate(2027, 12, 31), false},
        {"2027-06-30", QDate(2027, 6, 30), false},
        {"", std::nullopt, false},
        {"31/02/2024", kInicial, true},
        {"abc", kInicial, true},
        // Outside the years every date box accepts.
        {"31/12/9999", kInicial, true},
        {"31/12/1899", kInicial, true},
    };
    for (int i = 0; i < int(std::size(casos)); ++i) {
        const Caso& c = casos[i];
        SCOPED_TRACE(c.texto);
        diálogos_->Limpiar();
        grid_.MS()->FijarCelda(i, 1);
        grid_.ClicCelda();
        grid_.Txt()->setText(Valor(QString::fromUtf8(c.texto)));
        grid_.TeclaMovimiento(QStringLiteral("13"));
        EXPECT_FALSE(grid_.Registros()->HayCambios() && c.rechazada);
        grid_.MS()->FijarCelda(i + 1, 0);  // leaving the row writes it
        EXPECT_FALSE(grid_.Registros()->HayCambios());
        EXPECT_EQ(Vence(i + 1), c.guardada);
        if (c.rechazada) {
            ASSERT_FALSE(diálogos_->mensajes.empty());
            EXPECT_TRUE(diálogos_->mensajes.back().texto.startsWith(QStringLiteral("Fecha Incorrecta")));
        } else {
            EXPECT_TRUE(diálogos_->mensajes.empty());
        }
    }
    // The whole column now sorts as dates: NULL apart, 2020 before 2027.
    auto r = base_->Consultar(QStringLiteral("SELECT Id FROM Lotes WHERE Vence IS NOT NULL AND Id <= 3 ORDER BY Vence"));
    QList<long long> orden;
    for (; !r.Fin(); r.MoverSiguiente()) orden << r.Campo(0).Entero();
    EXPECT_EQ(orden, (QList<long long>{1, 3, 2}));
}

TEST_P(GridFechas, DígitosTecleadosEnLaCeldaYCamposDelAnfitrión) {
    SALTAR_SIN_MOTOR(base_);
    // Digits typed into the cell editor's date mask.
    QApplication::setActiveWindow(&grid_);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&grid_));
    grid_.MS()->FijarCelda(0, 1);
    grid_.ClicCelda();
    QLineEdit* máscara = grid_.Txt()->CampoMáscara();
    ASSERT_TRUE(máscara->hasFocus());
    máscara->selectAll();
    QTest::keyClick(máscara, Qt::Key_Backspace);
    máscara->setCursorPosition(0);
    QTest::keyClicks(máscara, QStringLiteral("01022028"));
    QTest::keyClick(máscara, Qt::Key_Return);
    EXPECT_EQ(grid_.MS()->Col(), 2);  // Enter finished the cell and moved on
    EXPECT_TRUE(grid_.GrabarRegistros());
    EXPECT_EQ(Vence(1), QDate(2028, 2, 1));
    // A host's text for the date column is read the same way; numbers and
    // texts of the other columns stay as handed.
    grid_.MS()->FijarCelda(1, 0);
    grid_.Save_Fields(QStringLiteral("Vence"), Valor(QStringLiteral("9/10/2026")));
    grid_.Save_Fields(QStringLiteral("Nombre"), Valor(QStringLiteral("09/10/2026")));
    grid_.Save_Fields(QStringLiteral("Cantidad"), Valor(QStringLiteral("2,5")));
    EXPECT_EQ(grid_.MS()->Texto(1, 1), QStringLiteral("09/10/2026"));
    EXPECT_TRUE(diálogos_->mensajes.empty());
    grid_.Save_Fields(QStringLiteral("Vence"), Valor(QStringLiteral("31/02/2024")));
    ASSERT_EQ(diálogos_->mensajes.size(), 1u);
    EXPECT_EQ(diálogos_->mensajes[0].texto, QStringLiteral("Fecha Incorrecta: \"31/02/2024\""));
    EXPECT_TRUE(grid_.GrabarRegistros());
    EXPECT_EQ(Vence(2), QDate(2026, 10, 9));
    auto r = base_->Consultar(QStringLiteral("SELECT Nombre, Cantidad FROM Lotes WHERE Id = 2"));
    EXPECT_EQ(r.Campo(0).Texto(), QStringLiteral("09/10/2026"));
    EXPECT_EQ(r.Campo(1).Decimal(), *plataforma::Decimal::Leer(QStringLiteral("2.5")));
    grid_.MS()->FijarCelda(2, 0);
    grid_.Save_Fields(QStringLiteral("Vence"), Valor(QString()));
    EXPECT_TRUE(grid_.GrabarRegistros());
    EXPECT_EQ(Vence(3), std::nullopt);
}

INSTANCIAR_EN_AMBOS_MOTORES(Grid, GridFechas);

}  // namespace
