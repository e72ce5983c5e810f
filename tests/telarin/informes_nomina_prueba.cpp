// The payroll period picker on the demo company: the headers of one period end,
// the answer of a double-click, of an empty list and of the bar's close button,
// and a date text that is no date.
#include "comun/conexion_compartida.h"
#include "soporte/demo_compartida.h"
#include "telarin/barras/barrt.h"
#include "telarin/botones/boton2014.h"
#include "telarin/grid/celdas_grid.h"
#include "telarin/grid/grid_editable.h"
#include "telarin/informes/dialogos_disenador.h"
#include "telarin/informes/impresion_plantilla_nomina.h"

#include <QCoreApplication>
#include <QDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace telarin;
using pruebas::MotorPrueba;

namespace {

// Checks the period picker against the demo data on each database engine. A conductor, set up
// before MostrarImpresión is called, gets the dialog in its callback and plays the user there.
// What it sees goes into captured locals, which the test compares with the returned text once the
// call is over.
class PlantillaNomina : public pruebas::ConDemoCompartida {
protected:
    // Binds the end date as a QDate, so fin must be in ISO form; "15/11/2026" would not parse
    // here.
    QString Id(const char* fin) {
        return c_->Consultar(QStringLiteral("SELECT IdNominaEmpresa FROM NóminaEncabezado WHERE FechaFin = ?"),
                             {QDate::fromString(QString::fromLatin1(fin), Qt::ISODate)})
            .Campo(0)
            .Texto();
    }
};

// Double-clicks the first data row the way the user does.
void DobleClicPrimeraFila(GridEditable& g) {
    CeldasGrid* ms = g.MS();
    // visualRect answers in viewport coordinates, so the click must go to the viewport and not to
    // the grid itself.
    const QRect r = ms->visualRect(ms->model()->index(0, 0));
    QTest::mouseDClick(ms->viewport(), Qt::LeftButton, {}, r.center());
}

TEST_P(PlantillaNomina, AnswersTheHeaderOfThePeriodDoubleClicked) {
    const struct {
        const char* fecha;   // as the caller gives it
        const char* fin;     // the period it must find ("" none)
    } casos[] = {
        {"2026-11-30", "2026-11-30"},
        {"15/11/2026", "2026-11-15"},
        {"2026-10-31", ""},
        {"2026-11-30' OR '1'='1", ""},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.fecha);
        // Neither expected count, so a callback that never ran fails both branches below.
        int filas = -1;
        QString empresa;
        ConductorDiálogosDiseño conductor([&](QDialog& d) {
            auto& p = dynamic_cast<ImpresiónPlantillaNómina&>(d);
            d.show();
            filas = p.Grid()->CantidadRegistros();
            if (filas > 0) empresa = p.Grid()->CeldaValor(0, 0);
            // One picture is enough: a single engine and a single case write it.
            if (filas > 0 && GetParam() == MotorPrueba::SQLite && QString::fromLatin1(k.fecha) == "2026-11-30") {
                QDir().mkpath(QCoreApplication::applicationDirPath() + "/imagenes");
                d.grab().save(QCoreApplication::applicationDirPath() + "/imagenes/disenador_nomina.png");
            }
            // Sent for an empty list too, where the answer must be "-1".
            DobleClicPrimeraFila(*p.Grid());
        });
        ImpresiónPlantillaNómina picker;
        const QString respuesta = picker.MostrarImpresión(QString::fromLatin1(k.fecha));
        if (*k.fin) {
            EXPECT_EQ(filas, 1);
            EXPECT_EQ(empresa, "RESTAURANTE EL FOGÓN (DEMO)");
            EXPECT_EQ(respuesta, Id(k.fin));
            // toInt gives 0 for an empty text, so two empty answers cannot pass as equal ids.
            EXPECT_NE(respuesta.toInt(), 0);
        } else {
            EXPECT_EQ(filas, 0);
            EXPECT_EQ(respuesta, "-1");
        }
    }
}

TEST_P(PlantillaNomina, TheBarClosesWithoutAnAnswer) {
    ConductorDiálogosDiseño conductor([](QDialog& d) {
        auto& p = dynamic_cast<ImpresiónPlantillaNómina&>(d);
        d.show();
        // A failed ASSERT leaves only this lambda; the test body goes on.
        ASSERT_EQ(p.Grid()->CantidadRegistros(), 1);
        QTest::mouseClick(p.Barra()->Botón(0), Qt::LeftButton);
    });
    ImpresiónPlantillaNómina picker;
    // Closing gives an empty text, distinct from the "-1" of an empty list.
    EXPECT_EQ(picker.MostrarImpresión("2026-11-15"), "");
}

INSTANCIAR_EN_AMBOS_MOTORES(Ambos, PlantillaNomina);

}  // namespace
