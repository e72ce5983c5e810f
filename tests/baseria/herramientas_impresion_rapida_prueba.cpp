// The quick print: prints on the current printer or through the dialog, writes
// PDFs, says when it did not, and closes itself. On a workstation without a
// printer it offers the document's preview and saves it as PDF; the
// "IMPRIMIENDO" strip closes by itself after a job however long it took, and no
// strip follows a failed job.
#include "baseria/formularios/modal.h"
#include "baseria/herramientas/herramientas_lib.h"
#include "baseria/herramientas/impresion_rapida.h"
#include "comun/conexion_compartida.h"
#include "plataforma/dialogos.h"
#include "soporte/bases_prueba.h"
#include "telarin/barras/barrt.h"
#include "telarin/informes/impresion_diseno.h"
#include "telarin/informes/impresoras.h"
#include "soporte/imagenes_prueba.h"

#include <QCoreApplication>
#include <QPdfDocument>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>
#include <QTest>

using namespace baseria;

namespace {

// Runs the quick print end to end against the demo SQLite database, with recording printers and
// scripted dialogs in place of real ones. A test calls ImpresiónExpress, or a strip window
// directly, and a ConductorModal callback receives the modal windows that open, where strips and
// previews are counted and driven. The outcome is then read from the return value, the recorded
// jobs and the files written. The connection is shared state: SetUp must install it before any
// call, because the calls under test receive no connection.
class ImpresionRapida : public ::testing::Test {
protected:
    void SetUp() override {
        c_ = pruebas::BaseDemo(pruebas::MotorPrueba::SQLite);
        comun::FijarConexiónCompartida(c_);
    }
    // Clears the shared pointer while c_ still holds the database, so the next test cannot pick up
    // this one's connection.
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
    // A failed ASSERT in the callback only leaves the callback, not the test, so the results are
    // copied to outer variables and checked after the loop.
    ConductorModal conductor([&](QDialog& f) {
        auto* v = dynamic_cast<ImpresiónRápida*>(&f);
        ASSERT_NE(v, nullptr);
        título = v->BarrT->Título();
        // isVisibleTo asks whether the preview would show if the strip did, so the answer does not
        // depend on the strip being on screen.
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
    // With elegir 0 the job goes straight to the current printer, with 1 it passes through the
    // printer dialog. No choice is queued here, so the dialog case counts as cancelled. The two
    // bad templates fail before any job is recorded.
    for (const Caso& caso : std::vector<Caso>{
             {"sin diálogo", "53", 0, true, 1},
             {"diálogo cancelado", "53", 1, false, 0},
             {"plantilla que no es número", "cinco", 0, false, 0},
             {"plantilla que no existe", "999", 0, false, 0},
         }) {
        SCOPED_TRACE(caso.nombre);
        // Emptied for each case, so that trabajos[0] belongs to this call and a failing case is
        // compared with 0.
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
    // The title is the description in capitals: "Precuenta mesa 7" becomes "IMPRIMIENDO PRECUENTA
    // MESA 7......".
    EXPECT_EQ(título, QString::fromUtf8("IMPRIMIENDO PRECUENTA MESA 7......"));
    EXPECT_FALSE(visible);
    EXPECT_EQ(impresoras_->diálogosMostrados, 1);

    // Queues one answer for the dialog: printer "Caja" with a 2. The last case left the job list
    // empty, so the two jobs expected below both come from this call.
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
    // Without a separate description the strip names the target path, also in capitals.
    EXPECT_EQ(v.BarrT->Título(), "IMPRIMIENDO " + ruta.toUpper() + "......");
    QPdfDocument pdf;
    ASSERT_EQ(pdf.load(ruta), QPdfDocument::Error::None);
    // All spaces are removed before comparing, because text extracted from a PDF may split or
    // space words differently from the source.
    EXPECT_TRUE(pdf.getAllText(0).text().simplified().remove(' ').contains("BANDEJAPAISA"));

    ImpresiónRápida w;
    // An unknown document must return false and leave no file behind. The strip count stays at the
    // 1 from the successful PDF.
    EXPECT_FALSE(w.CrearDocumentoPDF("23", "no existe", "", dir.filePath("otra.pdf")));
    EXPECT_FALSE(QFile::exists(dir.filePath("otra.pdf")));
    EXPECT_EQ(mostradas, 1);
    // The timer closes the strip by itself.
    QSignalSpy cerrada(&w, &QDialog::finished);
    w.show();
    // Shortened from the usual 2000 ms so that the close comes well inside the wait below, which
    // runs the event loop and returns false if the signal never arrives.
    w.Timer1->setInterval(20);
    w.Timer1->start();
    EXPECT_TRUE(cerrada.wait(2000));
}

TEST_F(ImpresionRapida, SinImpresoraOfreceLaVistaPreviaYGuardarComoPDF) {
    // The empty list of installed printers is what leads ImpresiónExpress to the question and the
    // preview.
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
        // The position in the array gives factura_0.pdf to factura_2.pdf, so a file saved by one
        // case cannot satisfy or spoil the existence check of another.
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
            // Counts nearly white pixels inside the view, less a 20 pixel margin, and wants more
            // than five full rows of them; the next check wants over 50 dark ones, so a blank or
            // black view fails.
            EXPECT_GT(pruebas::ContarPíxeles(foto, [](QRgb p) { return qGray(p) > 245; }, hoja), hoja.width() * 5);
            EXPECT_GT(pruebas::ContarPíxeles(foto, [](QRgb p) { return qGray(p) < 60; }, hoja), 50);
            // Button 1 saves the PDF to the queued path, 0 closes the preview. Only the saved case
            // makes ImpresiónExpress return true.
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
    // Runs inside Imprimir before the job is handed to the recording base class; when empty, the
    // job takes no extra time.
    std::function<void()> durante;
    bool Imprimir(const telarin::TrabajoImpresión& t, plataforma::DocumentoTexto& d, QString* e) override {
        if (durante) durante();
        return ImpresorasGrabadoras::Imprimir(t, d, e);
    }
};

TEST_F(ImpresionRapida, SinImpresoraLaTiraSeCierraAlTerminarOFallarElTrabajo) {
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
            // Waiting on the spy runs the event loop, so other timers can fire during the job. A
            // strip timer of 20 ms started before the job would run out within these 40 ms, with
            // no strip up yet to close.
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
            // The spy exists before the window shows, so the close cannot be missed; cerrada stays
            // false if the strip is still open after two seconds.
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
