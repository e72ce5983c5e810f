// The quick print: prints on the current printer or through the dialog, writes
// PDFs, says when it did not, and closes itself.
#include "baseria/formularios/modal.h"
#include "baseria/herramientas/herramientas_lib.h"
#include "baseria/herramientas/impresion_rapida.h"
#include "comun/conexion_compartida.h"
#include "plataforma/dialogos.h"
#include "soporte/bases_prueba.h"
#include "telarin/barras/barrt.h"
#include "telarin/informes/impresion_diseno.h"
#include "telarin/informes/impresoras.h"

#include <QCoreApplication>
#include <QPdfDocument>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

using namespace baseria;

namespace {

class ImpresionRapida : public ::testing::Test {
protected:
    void SetUp() override {
        c_ = pruebas::BaseDemo(pruebas::MotorPrueba::SQLite);
        comun::FijarConexiónCompartida(c_);
    }
    void TearDown() override { comun::FijarConexiónCompartida(nullptr); }
    std::shared_ptr<plataforma::Conexión> c_;
    plataforma::DiálogosDePrueba diálogos_;
    telarin::ImpresorasDePrueba impresoras_;
};

TEST_F(ImpresionRapida, ImprimeEnLaImpresoraActualOConElDialogo) {
    telarin::FijarImpresoraActual("Cocina");
    QString título;
    bool visible = true;
    int mostradas = 0;
    ConductorModal conductor([&](QDialog& f) {
        auto* v = dynamic_cast<ImpresiónRápida*>(&f);
        ASSERT_NE(v, nullptr);
        título = v->BarrT->Título();
        visible = v->VistaPrevia->isVisibleTo(v);
        EXPECT_TRUE(v->Timer1->isActive());
        EXPECT_EQ(v->Timer1->interval(), 2000);
        ++mostradas;
    });
    struct Caso {
        const char* nombre;
        QString plantilla;
        int elegir;
        bool ok;
        std::size_t trabajos;
    };
    for (const Caso& caso : std::vector<Caso>{
             {"sin diálogo", "53", 0, true, 1},
             {"diálogo cancelado", "53", 1, false, 0},
             {"plantilla que no es número", "cinco", 0, false, 0},
             {"plantilla que no existe", "999", 0, false, 0},
         }) {
        SCOPED_TRACE(caso.nombre);
        impresoras_->trabajos.clear();
        EXPECT_EQ(HerramientasLib().ImpresiónExpress(caso.plantilla, "3", "14/03/2026", "Precuenta mesa 7", caso.elegir),
                  caso.ok);
        ASSERT_EQ(impresoras_->trabajos.size(), caso.trabajos);
        if (caso.trabajos) {
            EXPECT_EQ(impresoras_->trabajos[0].trabajo.impresora, "Cocina");
            EXPECT_TRUE(impresoras_->trabajos[0].texto.contains("PRECUENTA"));
        }
    }
    EXPECT_EQ(mostradas, 1);  // the strip shows after the printed job only; a failure shows its message
    EXPECT_EQ(título, QString::fromUtf8("IMPRIMIENDO PRECUENTA MESA 7......"));
    EXPECT_FALSE(visible);
    EXPECT_EQ(impresoras_->diálogosMostrados, 1);

    impresoras_->elecciones.push_back(telarin::EleccionImpresora{"Caja", 2});
    EXPECT_TRUE(HerramientasLib().ImpresiónExpress("23", "1", "", "Factura", 1));
    ASSERT_EQ(impresoras_->trabajos.size(), 2u);
    EXPECT_EQ(impresoras_->trabajos[1].trabajo.impresora, "Caja");
}

TEST_F(ImpresionRapida, EscribeElPDFYSeCierraSola) {
    QTemporaryDir dir;
    const QString ruta = dir.filePath("factura_1.pdf");
    ImpresiónRápida v;
    int mostradas = 0;
    ConductorModal conductor([&](QDialog&) { ++mostradas; });
    EXPECT_TRUE(v.CrearDocumentoPDF("23", "1", "", ruta));
    EXPECT_EQ(v.BarrT->Título(), "IMPRIMIENDO " + ruta.toUpper() + "......");
    QPdfDocument pdf;
    ASSERT_EQ(pdf.load(ruta), QPdfDocument::Error::None);
    EXPECT_TRUE(pdf.getAllText(0).text().simplified().remove(' ').contains("BANDEJAPAISA"));

    ImpresiónRápida w;
    EXPECT_FALSE(w.CrearDocumentoPDF("23", "no existe", "", dir.filePath("otra.pdf")));
    EXPECT_FALSE(QFile::exists(dir.filePath("otra.pdf")));
    EXPECT_EQ(mostradas, 1);
    // The timer closes the strip by itself.
    QSignalSpy cerrada(&w, &QDialog::finished);
    w.show();
    w.Timer1->setInterval(20);
    w.Timer1->start();
    EXPECT_TRUE(cerrada.wait(2000));
}

}  // namespace
