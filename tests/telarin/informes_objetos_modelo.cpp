// Page objects of the template designer: the stacking and text-flow commands on
// the document model, kept through storing and loading the document, painted in
// their order on the page, and reached from the designer (insert, select, move,
// size, delete, attributes dialog) up to the stored template.
#include "comun/conexion_compartida.h"
#include "plataforma/contenedor_documento.h"
#include "plataforma/dialogos.h"
#include "plataforma/paginador.h"
#include "soporte/demo_compartida.h"
#include "telarin/informes/comandos_objetos.h"
#include "telarin/informes/disenador_plantillas.h"
#include "telarin/informes/reglas_editor.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTextEdit>
#include <gtest/gtest.h>

using namespace telarin;
using plataforma::DocumentoTexto;
using plataforma::ObjetoPágina;
using pruebas::MotorPrueba;
namespace flujo = plataforma::flujo_objeto;

namespace {

// Objects 1..5 in painting order; 2 and 4 behind the text.
void CincoObjetos(DocumentoTexto& d) {
    d.Limpiar();
    for (int id = 1; id <= 5; ++id) {
        ObjetoPágina o;
        o.id = id;
        o.página = 1;
        o.rect = QRectF(10 * id, 20, 30, 15);
        FijarFlujoObjeto(o, id % 2 == 0 ? flujo::Detrás : flujo::Alrededor);
        d.objetos.push_back(o);
    }
}

std::vector<int> Orden(const DocumentoTexto& d) {
    std::vector<int> v;
    for (const ObjetoPágina& o : d.objetos) v.push_back(o.id);
    return v;
}

struct Caso {
    int comando, objeto;
    bool hecho;
    std::vector<int> orden;
    int flujo;  // of the object afterwards
};

TEST(ObjetosModelo, ComandosApiladoYFlujoSobrevivenAGuardarYCargar) {
    const Caso casos[] = {
        {100, 3, true, {3, 1, 2, 4, 5}, flujo::Detrás},     // behind the text, under everything
        {101, 2, true, {1, 3, 4, 5, 2}, flujo::Delante},    // from behind to the very top
        {101, 3, true, {1, 2, 4, 5, 3}, flujo::Alrededor},  // already in front: its flow stays
        {102, 5, true, {1, 2, 5, 4, 3}, flujo::Alrededor},  // one down among the front objects
        {102, 1, true, {1, 2, 3, 4, 5}, flujo::Alrededor},  // lowest of its layer already
        {103, 2, true, {1, 4, 3, 2, 5}, flujo::Detrás},     // one up among the objects behind
        {103, 5, true, {1, 2, 3, 4, 5}, flujo::Alrededor},
        {104, 5, true, {5, 1, 2, 3, 4}, flujo::Alrededor},
        {105, 2, true, {1, 3, 4, 5, 2}, flujo::Detrás},     // top of the list, still behind
        {106, 4, true, {1, 2, 3, 4, 5}, flujo::Delante},
        {107, 1, true, {1, 2, 3, 4, 5}, flujo::ArribaAbajo},
        {108, 2, true, {1, 2, 3, 4, 5}, flujo::Alrededor},
        {100, 9, false, {1, 2, 3, 4, 5}, -1},               // no such object
        {110, 1, false, {1, 2, 3, 4, 5}, flujo::Alrededor}, // no object command
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << "comando " << c.comando << " objeto " << c.objeto);
        DocumentoTexto d;
        CincoObjetos(d);
        EXPECT_EQ(ComandosFlujoObjeto(c.comando, d, c.objeto), c.hecho);
        EXPECT_EQ(Orden(d), c.orden);
        DocumentoTexto leído;
        QString error;
        ASSERT_TRUE(plataforma::CargarContenedor(plataforma::GuardarContenedor(d), leído, &error)) << error.toStdString();
        EXPECT_EQ(Orden(leído), c.orden);
        for (size_t i = 0; i < d.objetos.size(); ++i) {
            EXPECT_EQ(leído.objetos[i].flujo, d.objetos[i].flujo);
            EXPECT_EQ(leído.objetos[i].detrás, d.objetos[i].flujo == flujo::Detrás);
        }
        if (c.flujo >= 0) {
            EXPECT_EQ(BuscarObjeto(leído, c.objeto)->flujo, c.flujo);
        }
    }
}

TEST(ObjetosModelo, ElFlujoSoloSeEscribeDondeLaCapaNoLoDice) {
    DocumentoTexto d;
    CincoObjetos(d);
    // Documents written before the flow existed are written again unchanged.
    EXPECT_FALSE(plataforma::DocumentoAXml(d).contains("flujo="));
    const QString xml = "<documento version=\"1\"><parte id=\"16\"><p>x</p></parte>"
                        "<objeto id=\"1\" x=\"1\" y=\"1\" ancho=\"5\" alto=\"5\" detras=\"1\"/>"
                        "<objeto id=\"2\" x=\"1\" y=\"1\" ancho=\"5\" alto=\"5\" detras=\"0\" flujo=\"4\"/>"
                        "<objeto id=\"3\" x=\"1\" y=\"1\" ancho=\"5\" alto=\"5\" detras=\"1\" flujo=\"2\"/>"
                        "<objeto id=\"4\" x=\"1\" y=\"1\" ancho=\"5\" alto=\"5\" flujo=\"9\"/></documento>";
    ASSERT_TRUE(plataforma::XmlADocumento(xml, d));
    const std::pair<int, bool> esperado[] = {{4, true}, {4, true}, {2, false}, {3, false}};
    ASSERT_EQ(d.objetos.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(d.objetos[i].flujo, esperado[i].first) << i;
        EXPECT_EQ(d.objetos[i].detrás, esperado[i].second) << i;
    }
}

TEST(ObjetosModelo, UnIdNuevoNoRepiteElDeOtroObjetoTrasBorrar) {
    DocumentoTexto d;
    CincoObjetos(d);
    ASSERT_TRUE(BorrarObjeto(d, 2));
    EXPECT_FALSE(BorrarObjeto(d, 2));
    const int nuevo = NuevoIdObjeto(d);
    EXPECT_EQ(nuevo, 6);  // the count plus one would give 5, which object 5 bears
}

// Two overlapping squares on the printed page: the one painted last shows where they overlap.
TEST(ObjetosModelo, LaPaginaPintaLosObjetosEnSuOrden) {
    DocumentoTexto d;
    d.Limpiar();
    d.Cuerpo()->setPlainText("texto");
    for (auto [id, color] : {std::pair{1, Qt::red}, std::pair{2, Qt::blue}}) {
        ObjetoPágina o;
        o.id = id;
        o.página = 1;
        o.rect = QRectF(40 + 10 * id, 60, 20, 20);
        o.imagen = QImage(10, 10, QImage::Format_RGB32);
        o.imagen.fill(color);
        d.objetos.push_back(o);
    }
    const double px = 96 / 25.4;
    const QPoint solape(int(65 * px), int(70 * px)), soloRojo(int(53 * px), int(70 * px));
    auto color = [&](DocumentoTexto& doc, QPoint p) { return plataforma::ImagenPágina(doc, 1).pixelColor(p); };
    EXPECT_EQ(color(d, solape), QColor(Qt::blue));
    ASSERT_TRUE(ComandosFlujoObjeto(104, d, 2));  // blue to the bottom
    EXPECT_EQ(color(d, solape), QColor(Qt::red));
    ASSERT_TRUE(ComandosFlujoObjeto(100, d, 1));  // red behind the text: blue in front of it again
    EXPECT_EQ(color(d, solape), QColor(Qt::blue));
    EXPECT_EQ(color(d, soloRojo), QColor(Qt::red));
    DocumentoTexto leído;
    ASSERT_TRUE(plataforma::CargarContenedor(plataforma::GuardarContenedor(d), leído));
    EXPECT_EQ(color(leído, solape), QColor(Qt::blue));
}

// Inserts a text frame (command 12) into a bare body, which selects it.
void MarcoNuevo(DiseñadorPlantillas& w) {
    w.Documento().Limpiar();
    w.Editor().setDocument(w.Documento().Cuerpo());
    w.Editor().setPlainText("Primera línea del cuerpo\nSegunda línea");
    w.EjecutarFunción(12, "");
}

TEST(ObjetosModelo, ElDisenadorInsertaSeleccionaMueveDimensionaYBorra) {
    plataforma::DiálogosDePrueba diálogos;
    QString último;  // outlives the designer, which reports once more as it goes
    DiseñadorPlantillas w;
    w.resize(900, 600);
    w.show();
    w.PosChange.Conectar([&](const QString&, const QString& o) { último = o; });
    MarcoNuevo(w);
    auto& e = static_cast<EditorObjetos&>(w.Editor());
    ASSERT_EQ(w.Documento().objetos.size(), 1u);
    const int id = w.Documento().objetos[0].id;
    EXPECT_EQ(e.ObjetoActual(), id);
    EXPECT_EQ(último, QStringLiteral("3|%1").arg(id));
    // Placed at the caret: its top left is where the text begins.
    QRectF r = e.RectánguloObjeto(w.Documento().objetos[0]);
    EXPECT_NEAR(r.left(), e.cursorRect().left(), 1.5);
    EXPECT_NEAR(r.top(), e.cursorRect().top(), 1.5);

    // A click elsewhere leaves it; a click on it takes it again; dragging moves it by 10 mm.
    QTest::mouseClick(e.viewport(), Qt::LeftButton, {}, QPoint(600, 400));
    EXPECT_EQ(e.ObjetoActual(), 0);
    const QRectF antes = w.Documento().objetos[0].rect;
    const QPoint centro = r.center().toPoint();
    const int d10 = qRound(10 * 96 / 25.4);
    QTest::mousePress(e.viewport(), Qt::LeftButton, {}, centro);
    EXPECT_EQ(e.ObjetoActual(), id);
    QTest::mouseMove(e.viewport(), centro + QPoint(d10, d10));
    QTest::mouseRelease(e.viewport(), Qt::LeftButton, {}, centro + QPoint(d10, d10));
    EXPECT_NEAR(w.Documento().objetos[0].rect.x(), antes.x() + 10, 0.3);
    EXPECT_NEAR(w.Documento().objetos[0].rect.y(), antes.y() + 10, 0.3);
    // The corner handle sizes it, never below 2 mm.
    r = e.RectánguloObjeto(w.Documento().objetos[0]);
    const QPoint esquina = r.bottomRight().toPoint();
    QTest::mousePress(e.viewport(), Qt::LeftButton, {}, esquina);
    QTest::mouseMove(e.viewport(), esquina - QPoint(2000, 2000));
    QTest::mouseRelease(e.viewport(), Qt::LeftButton, {}, esquina - QPoint(2000, 2000));
    EXPECT_DOUBLE_EQ(w.Documento().objetos[0].rect.width(), 2);
    EXPECT_DOUBLE_EQ(w.Documento().objetos[0].rect.height(), 2);
    EXPECT_NEAR(w.Documento().objetos[0].rect.x(), antes.x() + 10, 0.3);  // sizing keeps the place

    // Commands reach the selected object through the designer and its "Objeto" menu.
    w.EjecutarFunción(107, "");
    EXPECT_EQ(w.Documento().objetos[0].flujo, flujo::ArribaAbajo);
    QMenu* menú = nullptr;
    for (QMenu* m : w.findChildren<QMenu*>())
        if (m->title() == "Objeto") menú = m;
    ASSERT_TRUE(menú);
    std::map<int, QAction*> acciones;
    for (QAction* a : menú->actions())
        if (!a->isSeparator()) acciones[a->data().toInt()] = a;
    std::vector<int> ids;
    for (const auto& [n, a] : acciones) ids.push_back(n);
    EXPECT_EQ(ids, (std::vector<int>{11, 12, 100, 101, 102, 103, 104, 105, 106, 107, 108, 109}));
    acciones[100]->trigger();
    EXPECT_EQ(w.Documento().objetos[0].flujo, flujo::Detrás);
    QTest::keyClick(&e, Qt::Key_Delete);
    EXPECT_TRUE(w.Documento().objetos.empty());
    EXPECT_EQ(e.ObjetoActual(), 0);
    w.EjecutarFunción(100, "");  // nothing selected: nothing happens
    EXPECT_TRUE(w.Documento().objetos.empty());
}

// On screen an object stands beside the body's text where it stands on paper:
// below the page's margin and the headers' band.
TEST(ObjetosModelo, EnElEditorElObjetoQuedaDondeEnElPapel) {
    plataforma::DiálogosDePrueba diálogos;
    DiseñadorPlantillas w;
    w.Documento().Limpiar();
    w.Documento().Parte(plataforma::partes::Encabezado)->setPlainText("Encabezado\nSegunda línea del encabezado");
    w.Editor().setDocument(w.Documento().Cuerpo());
    w.Editor().setPlainText("Cuerpo");
    w.resize(900, 600);
    w.show();
    plataforma::Paginador paginador(w.Documento());
    const double encabezado = AltoEncabezados(w.Documento());
    ASSERT_GT(encabezado, 20);
    ObjetoPágina o;
    o.id = 1;
    o.página = 1;
    const QMarginsF m = w.Documento().página.margins(QPageLayout::Millimeter);
    o.rect = QRectF(m.left(), m.top() + encabezado * 25.4 / 96, 20, 10);  // the body's first letter on paper
    w.Documento().objetos.push_back(o);
    auto& e = static_cast<EditorObjetos&>(w.Editor());
    const QRectF r = e.RectánguloObjeto(o);
    const QRect letra = e.cursorRect(QTextCursor(w.Documento().Cuerpo()));
    EXPECT_NEAR(r.left(), letra.left(), 1.5);
    EXPECT_NEAR(r.top(), letra.top(), 1.5);
}

// Drives the attributes dialog: a width under 2 mm is refused, then the values go in.
void ConducirAtributos(QDialog& d, bool imagen) {
    auto& a = dynamic_cast<DiálogoAtributosObjeto&>(d);
    a.Nombre()->setText("Saludo");
    a.Medida(2)->setValue(1);
    a.BotónAceptar()->click();
    EXPECT_FALSE(a.Aviso().isEmpty());
    EXPECT_FALSE(a.Aceptado());
    const double v[] = {25, 30, 80, 12, 100, 150};
    for (int i = 0; i < 6; ++i) a.Medida(i)->setValue(v[i]);
    a.Página()->setValue(0);
    a.Flujo()->setCurrentIndex(3);  // behind the text
    ASSERT_TRUE(a.Texto());
    a.Texto()->setPlainText("Gracias por su compra");
    // Measures are written and read with the workstation's decimal mark (",").
    EXPECT_EQ(a.Medida(0)->text(), QStringLiteral("25,0 mm"));
    EXPECT_DOUBLE_EQ(a.Medida(0)->valueFromText(QStringLiteral("25,5 mm")), 25.5);
    if (imagen) {
        a.adjustSize();
        QDir().mkpath(QCoreApplication::applicationDirPath() + "/imagenes");
        a.grab().save(QCoreApplication::applicationDirPath() + "/imagenes/disenador_atributos_objeto.png");
    }
    a.BotónAceptar()->click();
    EXPECT_TRUE(a.Aceptado());
}

void ComprobarAtributos(const DocumentoTexto& d) {
    ASSERT_FALSE(d.objetos.empty());
    const ObjetoPágina& o = d.objetos.back();
    EXPECT_EQ(o.nombre, "Saludo");
    EXPECT_EQ(o.página, 0);
    EXPECT_EQ(o.rect, QRectF(25, 30, 80, 12));
    EXPECT_DOUBLE_EQ(o.escalaY, 150);
    EXPECT_EQ(o.flujo, flujo::Detrás);
    EXPECT_TRUE(o.detrás);
    EXPECT_EQ(o.texto, "Gracias por su compra");
}

TEST(ObjetosModelo, DialogoDeAtributosAplicaORechazaYCerrarNoCambia) {
    plataforma::DiálogosDePrueba diálogos;
    DiseñadorPlantillas w;
    MarcoNuevo(w);
    const ObjetoPágina antes = w.Documento().objetos[0];
    {
        ConductorDiálogosDiseño conductor([](QDialog& d) {
            auto& a = dynamic_cast<DiálogoAtributosObjeto&>(d);
            a.Medida(0)->setValue(99);
            a.BotónCerrar()->click();
        });
        w.EjecutarFunción(109, "");
    }
    EXPECT_EQ(w.Documento().objetos[0].rect, antes.rect);
    {
        ConductorDiálogosDiseño conductor([](QDialog& d) { ConducirAtributos(d, true); });
        w.EjecutarFunción(109, "");
    }
    ComprobarAtributos(w.Documento());
}

class ObjetosPlantilla : public pruebas::ConDemoCompartida {};

TEST_P(ObjetosPlantilla, ElObjetoSobreviveAGrabarYAbrirLaPlantilla) {
    DiseñadorPlantillas w;
    ASSERT_TRUE(w.Abrir(23));
    const size_t antes = w.Documento().objetos.size();
    w.EjecutarFunción(12, "");
    w.EjecutarFunción(12, "");
    ASSERT_EQ(w.Documento().objetos.size(), antes + 2);
    {
        ConductorDiálogosDiseño conductor([](QDialog& d) { ConducirAtributos(d, false); });
        w.EjecutarFunción(109, "");
    }
    w.EjecutarFunción(102, "");  // below the other frame... which is in front: no step in its own layer
    ASSERT_TRUE(w.Grabar()) << w.Control().ÚltimoError().toStdString();

    DiseñadorPlantillas otra;
    ASSERT_TRUE(otra.Abrir(23));
    ASSERT_EQ(otra.Documento().objetos.size(), antes + 2);
    ComprobarAtributos(otra.Documento());
    EXPECT_EQ(otra.Documento().objetos[antes].flujo, flujo::Alrededor);
}

INSTANCIAR_EN_AMBOS_MOTORES(Ambos, ObjetosPlantilla);

}  // namespace
