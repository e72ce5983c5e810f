// The quick print on a workstation without a printer offers the document's
// preview and saves it as PDF; the "IMPRIMIENDO" strip closes by itself after
// a job however long it took, and no strip follows a failed job.
#include "baseria/formularios/modal.h"
#include "baseria/herramientas/herramientas_lib.h"
#include "baseria/herramientas/impresion_rapida.h"
#include "comun/conexion_compartida.h"
#include "plataforma/dialogos.h"
#include "soporte/bases_prueba.h"
#include "soporte/imagenes_prueba.h"
#include "telarin/informes/impresion_diseno.h"
#include "telarin/informes/impresoras.h"

#include <QPdfDocument>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace baseria;

namespace {

class SinImpresora : public ::testing::Test {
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

TEST_F(SinImpresora, OfreceLaVistaPreviaYGuardarComoPDF) {
    impresoras_->instaladas.clear();
    QTemporaryDir dir;
    struct Caso {
        const char* nombre;
        plataforma::Respuesta pregunta;  // "see and save as PDF?"
        bool guardar;                    // "Guardar como PDF" in the preview, else "Cerrar"
        bool ok;
    } casos[] = {
        {"no quiere verla", plataforma::No, false, false},
        {"la ve y la cierra", plataforma::Sí, false, false},
        {"la guarda", plataforma::Sí, true, true},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        diálogos_->Limpiar();
        diálogos_->respuestas = {k.pregunta};
        const QString ruta = dir.filePath(QStringLiteral("factura_%1.pdf").arg(int(&k - casos)));
        diálogos_->archivos = {ruta};
        int vistas = 0, tiras = 0;
        ConductorModal conductor([&](QDialog& f) {
            if (dynamic_cast<ImpresiónRápida*>(&f)) {
                ++tiras;
                return;
            }
            auto* v = dynamic_cast<VistaPreviaDocumento*>(&f);
            ASSERT_NE(v, nullptr);
            ++vistas;
            v->show();
            const QImage foto = v->grab().toImage();
            EXPECT_TRUE(pruebas::GuardarImagen(foto, QStringLiteral("impresion_vista_previa_sin_impresora.png")));
            // The page shows: a white sheet with the invoice's dark text on it.
            const QRect hoja = v->Vista->geometry().adjusted(20, 20, -20, -20);
            EXPECT_GT(pruebas::ContarPíxeles(foto, [](QRgb p) { return qGray(p) > 245; }, hoja), hoja.width() * 5);
            EXPECT_GT(pruebas::ContarPíxeles(foto, [](QRgb p) { return qGray(p) < 60; }, hoja), 50);
            v->Operación(k.guardar ? 1 : 0);
        });
        EXPECT_EQ(HerramientasLib().ImpresiónExpress("23", "1", "", "Factura", 0), k.ok);
        EXPECT_TRUE(diálogos_->Mostró(QStringLiteral("No hay ninguna impresora instalada.\n¿Desea ver el documento y "
                                                     "guardarlo como PDF?")));
        EXPECT_EQ(vistas, k.pregunta == plataforma::Sí ? 1 : 0);
        EXPECT_EQ(tiras, 0);  // nothing printed: no strip
        EXPECT_EQ(QFile::exists(ruta), k.guardar);
        if (k.guardar) {
            QPdfDocument pdf;
            ASSERT_EQ(pdf.load(ruta), QPdfDocument::Error::None);
            EXPECT_TRUE(pdf.getAllText(0).text().simplified().remove(' ').contains("BANDEJAPAISA"));
        }
    }
    EXPECT_TRUE(impresoras_->trabajos.empty());
}

// A printer whose job lasts until a condition holds (a slow or stuck device).
class ImpresoraLenta : public telarin::ImpresorasGrabadoras {
public:
    std::function<void()> durante;
    bool Imprimir(const telarin::TrabajoImpresión& t, plataforma::DocumentoTexto& d, QString* e) override {
        if (durante) durante();
        return ImpresorasGrabadoras::Imprimir(t, d, e);
    }
};

TEST_F(SinImpresora, LaTiraSeCierraAlTerminarOFallarElTrabajo) {
    auto lenta = std::make_shared<ImpresoraLenta>();
    telarin::InstalarImpresoras(lenta);
    struct Caso {
        const char* nombre;
        bool falla;
    } casos[] = {{"trabajo largo", false}, {"trabajo que falla", true}};
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        lenta->fallar = k.falla;
        ImpresiónRápida v;
        v.Timer1->setInterval(20);
        // The job lasts longer than the strip's two seconds (here 20 ms): it
        // ends once a timer started before it would have run out.
        lenta->durante = [&] {
            QTimer reloj;
            reloj.setSingleShot(true);
            reloj.start(40);
            QSignalSpy fin(&reloj, &QTimer::timeout);
            EXPECT_TRUE(fin.wait(2000));
        };
        int tiras = 0;
        bool cerrada = false;
        ConductorModal conductor([&](QDialog& f) {
            ++tiras;
            QSignalSpy fin(&f, &QDialog::finished);
            f.show();
            cerrada = fin.wait(2000);
        });
        EXPECT_EQ(v.VerVistaPrevia("53", "3", "", "Precuenta", 0), !k.falla);
        EXPECT_EQ(tiras, k.falla ? 0 : 1);
        if (!k.falla) {
            EXPECT_TRUE(cerrada);
        }
    }
}

}  // namespace
