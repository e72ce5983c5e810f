// The product pad and the department column: settings read into the pad's
// grid, the fill (order, products without code, empty departments, pictures),
// press sequences, pages by position, the department list's parse table, the
// column's buttons and presses, the filter dialog's four buttons, and pictures
// of the pad beside its column and of the filter dialog.
#include "vendora/touch/ajustes_touch.h"
#include "vendora/touch/lst_cuentas.h"
#include "vendora/touch/productos_touchscreen.h"

#include "baseria/formularios/modal.h"
#include "comun/conexion_compartida.h"
#include "plataforma/configuracion.h"
#include "plataforma/dialogos.h"
#include "soporte/bases_prueba.h"
#include "telarin/botones/boton2014.h"
#include "vendora/sesion.h"

#include <QCoreApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QListWidget>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <map>

using vendora::touch::LstCuentas;
using vendora::touch::LstProductos;
using vendora::touch::ProductosTouchscreen;
using vendora::touch::SubFiltrarDepartamentos;

namespace {

// Writes one key into the "Variables" section. The fixture deletes that whole section before and
// after each of its tests, so a value set here does not reach the next one. The key goes through
// fromUtf8 because some keys, such as "Tamaño_Letras", are not plain ASCII.
void Ajuste(const char* clave, const QString& valor) {
    plataforma::GuardarAjuste(NombreAplicaciónVendora, "Variables", QString::fromUtf8(clave), valor);
}

TEST(TouchDepartamentos, LaListaSeLeeHastaSuUltimoSeparador) {
    struct Caso {
        const char* lista;
        std::vector<long long> entradas;
        const char* escrita;
    } casos[] = {
        {"", {}, ""},          {"7|3|12|", {7, 3, 12}, "7|3|12|"}, {"7|3", {7}, "7|"}, {"7", {}, ""},
        {"x|", {0}, "0|"},     {"9|2|", {9, 2}, "9|2|"},          {"|", {0}, "0|"}, {"12abc|4|", {12, 4}, "12|4|"},
    };
    // Only text closed by a separator is an entry: "7|3" gives {7} and "7" gives nothing. An entry
    // is worth its leading digits, so "12abc" is 12, while "x" or an empty entry is 0. Writing
    // closes each entry with a separator, so written text reads back whole.
    for (const Caso& c : casos) {
        const auto e = vendora::touch::EntradasListaDepartamentos(QString::fromLatin1(c.lista));
        EXPECT_EQ(e, c.entradas) << c.lista;
        EXPECT_EQ(vendora::touch::TextoListaDepartamentos(e), QString::fromLatin1(c.escrita)) << c.lista;
    }
}

// Builds the test rows once per engine and hands the same connection to later tests, which only
// read from it. A null connection is returned without being stored, so the next test tries that
// engine again.
std::shared_ptr<plataforma::Conexión> BaseDelMotor(pruebas::MotorPrueba motor) {
    static std::map<pruebas::MotorPrueba, std::shared_ptr<plataforma::Conexión>> bases;
    auto it = bases.find(motor);
    if (it != bases.end()) return it->second;
    auto c = pruebas::BaseConEsquema(motor);
    if (!c) return c;
    // Departments 2, 3, 7, 9 and 12 belong to category 3. Department 5 belongs to category 2 and
    // must show up in neither the column nor the filter; 12 has a one-letter name, which the
    // column leaves out and the filter keeps.
    const QString dep = "INSERT INTO ConfproductosSubCategorías (IdSubCategoría, SubCategoría, IdCategoria) VALUES (?, ?, ?)";
    c->Ejecutar(dep, {2, "ENTRADAS", 3});
    c->Ejecutar(dep, {3, "BEBIDAS", 3});
    c->Ejecutar(dep, {5, "OTRA CATEGORIA", 2});
    c->Ejecutar(dep, {7, "CAFES", 3});
    c->Ejecutar(dep, {9, "POSTRES", 3});
    c->Ejecutar(dep, {12, "X", 3});
    // In department 7 the names run from CAFE Y for C01 down to CAFE P for C10, so sorting by code
    // and sorting by name put opposite ends first. Only C03 has SwPreparacion set, which the press
    // sequences rely on.
    const QString p = "INSERT INTO Productos (CódigoProducto, NombreProducto, IdCategoría, IdSubCategoría, Activo, "
                      "ListaVentas, SwPreparacion) VALUES (?, ?, ?, ?, ?, ?, ?)";
    // Department 7: ten listable products, codes C01-C10, names in the opposite order.
    for (int i = 1; i <= 10; ++i)
        c->Ejecutar(p, {QString("C%1").arg(i, 2, 10, QChar('0')), QString("CAFE %1").arg(QChar('Z' - i)), 3, 7, 0, 1,
                        i == 3 ? 1 : 0});
    c->Ejecutar(p, {"", "CAFE SIN CODIGO", 3, 9, 0, 1, 0});  // department 9: one without code between two
    c->Ejecutar(p, {"P1", "POSTRE A", 3, 9, 0, 1, 0});
    c->Ejecutar(p, {"P3", "POSTRE C", 3, 9, 0, 1, 0});
    // Activo works the other way round from its name: 0 is a product that lists and 1 keeps it
    // out. P2, P4 and P5 each miss a single condition (Activo, ListaVentas, category), so each
    // condition is tested on its own.
    c->Ejecutar(p, {"P2", "POSTRE INACTIVO", 3, 9, 1, 1, 0});
    c->Ejecutar(p, {"P4", "POSTRE FUERA DE LISTA", 3, 9, 0, 0, 0});
    c->Ejecutar(p, {"P5", "POSTRE OTRA CATEGORIA", 2, 9, 0, 1, 0});
    c->Ejecutar(p, {"B1", "LIMONADA", 3, 3, 0, 1, 0});
    // Stored only after the inserts, so a failure halfway leaves no half-filled base for the next
    // test.
    return bases[motor] = c;
}

class TouchPad : public ::testing::TestWithParam<pruebas::MotorPrueba> {
protected:
    // The widgets are given no connection by the tests, so the shared one has to be in place
    // before any is built. Clearing the settings makes each test start from the defaults, whatever
    // the previous one stored.
    void SetUp() override {
        c_ = BaseDelMotor(GetParam());
        SALTAR_SIN_MOTOR(c_);
        comun::FijarConexiónCompartida(c_);
        plataforma::BorrarAjuste(NombreAplicaciónVendora, "Variables");
    }
    // Lets go of the shared connection, but the map in BaseDelMotor still holds it, so the base
    // stays filled for the next test.
    void TearDown() override {
        comun::FijarConexiónCompartida(nullptr);
        plataforma::BorrarAjuste(NombreAplicaciónVendora, "Variables");
    }
    // A page of the given width in twips, filled with a department.
    std::unique_ptr<LstProductos> Pagina(const QString& departamento, int anchoPx = 600) {
        auto p = std::make_unique<LstProductos>();
        // These are pixels, while GeometriaTwips answers in twips; that is why the expected widths
        // pass through Tw(600).
        p->resize(anchoPx, 500);
        p->LlenarLista(departamento);
        return p;
    }
    // Lists the product codes in button order. It asks isVisibleTo the page because the page
    // itself is not shown in these tests, and plain isVisible would be false for its buttons.
    QStringList Tags(const LstProductos& p) {
        QStringList r;
        for (int i = 0; i < p.CantidadBotones(); ++i)
            if (p.Boton(i)->isVisibleTo(&p)) r << p.Boton(i)->property("Tag").toString();
        return r;
    }

    std::shared_ptr<plataforma::Conexión> c_;
    // Collects messages in place of real dialogs. They pile up over a whole test, so a count
    // covers every fill so far unless Limpiar is called first.
    plataforma::DiálogosDePrueba diálogos_;
};

TEST_P(TouchPad, LosAjustesDanLaCuadriculaDeBotones) {
    auto p = Pagina("7");
    EXPECT_EQ(p->Columnas(), 4);
    EXPECT_EQ(p->Espacio(), 50);
    ASSERT_EQ(p->CantidadBotones(), 10);
    const QRectF b0 = p->GeometriaTwips(0);
    EXPECT_EQ(b0.height(), 800);
    // The page gives up 80 twips, the rest is split among the 4 columns, and each button gives up
    // the gap of 50 from its share.
    EXPECT_DOUBLE_EQ(b0.width(), (vendora::touch::Tw(600) - 80) / 4 - 50);
    // Rows of 4, 4 and 2; each row's first button under button 0.
    EXPECT_EQ(p->GeometriaTwips(4).top(), 45 + 800 + 50);
    EXPECT_EQ(p->GeometriaTwips(4).left(), b0.left());
    // Rows start at 45 and repeat every 800 + 50 twips: 45, 895, 1745. Button 9 is in the third
    // row, second column, since 9 = 2 x 4 + 1.
    EXPECT_EQ(p->GeometriaTwips(8).top(), 45 + 2 * (800 + 50));
    EXPECT_EQ(p->GeometriaTwips(9).left(), b0.left() + b0.width() + 50);
    EXPECT_EQ(Tags(*p).first(), "C01");

    struct Caso {
        const char *clave, *valor;
        double alto;
        int columnas;
        double espacio;
    } casos[] = {{"AltoProducto", "250", 800, 4, 50},  {"AltoProducto", "300", 300, 4, 50},
                 {"N_Columnas", "0", 800, 4, 50},      {"N_Columnas", "-2", 800, 4, 50},
                 {"N_Columnas", "3", 800, 3, 50},      {"Espacio", "20.6", 800, 4, 21},
                 {"AltoProducto", "abc", 800, 4, 50}};
    // Each case starts from an empty section, so only one setting differs from the defaults.
    // Heights "250" and "abc" fall back to 800 while "300" is taken, column counts of 0 and -2
    // fall back to 4, and a gap of 20.6 is rounded to 21.
    for (const Caso& c : casos) {
        plataforma::BorrarAjuste(NombreAplicaciónVendora, "Variables");
        Ajuste(c.clave, c.valor);
        auto q = Pagina("7");
        EXPECT_EQ(q->GeometriaTwips(0).height(), c.alto) << c.clave << c.valor;
        EXPECT_EQ(q->Columnas(), c.columnas) << c.clave << c.valor;
        EXPECT_EQ(q->Espacio(), c.espacio) << c.clave << c.valor;
    }
    // From here each check builds a new page, which reads the settings as it is created; button 0
    // exists before any fill. A size of 3 comes out as 8, and 11.6 is rounded to 12.
    Ajuste("Tamaño_Letras", "3");
    EXPECT_EQ(LstProductos().Boton(0)->FontSize(), 8);
    Ajuste("Tamaño_Letras", "11.6");
    EXPECT_EQ(LstProductos().Boton(0)->FontSize(), 12);
    Ajuste("Color_Productos", "-2147483633");  // a system colour, stored negative
    EXPECT_EQ(LstProductos().Boton(0)->BackColor(), lustrin::SistemaCaraBotón);
    // Text that is no number falls back to the highlight colour.
    Ajuste("Color_Productos", "abc");
    EXPECT_EQ(LstProductos().Boton(0)->BackColor(), lustrin::SistemaResaltado);
    Ajuste("SwOrdenar", "1");
    EXPECT_EQ(Tags(*Pagina("7")).first(), "C10");  // "CAFE P" first by name
}

TEST_P(TouchPad, ElLlenadoSeSaltaLosProductosSinCodigoSinDejarHueco) {
    auto p = Pagina("9");
    EXPECT_EQ(Tags(*p), QStringList({"P1", "P3"}));
    // One message for the single product without code. The inactive, unlisted and other-category
    // products are left out silently.
    ASSERT_EQ(diálogos_->mensajes.size(), 1u);
    EXPECT_EQ(diálogos_->mensajes[0].texto, "El producto CAFE SIN CODIGO, no tienen código y no se puede listar");
    EXPECT_EQ(diálogos_->mensajes[0].título, "LLenar lista productos");
    // P3 stands directly to the right of P1, so the skipped product used up no grid position.
    EXPECT_EQ(p->GeometriaTwips(1).left(), p->GeometriaTwips(0).left() + p->GeometriaTwips(0).width() + 50);
    // A department without listable products: button 0 alone, carrying nothing.
    auto vacío = Pagina("55");
    // A page never drops below one button, so the count alone does not tell an empty department
    // from one with a single product; the empty Tag does.
    EXPECT_EQ(vacío->CantidadBotones(), 1);
    EXPECT_EQ(vacío->Boton(0)->Caption(), "1");
    EXPECT_TRUE(vacío->Boton(0)->property("Tag").toString().isEmpty());
    EXPECT_TRUE(vacío->Boton(0)->IdRepartidor().isEmpty());
    // A department id that is no number lists nothing and says nothing more.
    EXPECT_EQ(Pagina("9' OR '1'='1")->CantidadBotones(), 1);
    // Still the one message from department 9: neither the empty department nor the text id added
    // another.
    EXPECT_EQ(diálogos_->mensajes.size(), 1u);
}

TEST_P(TouchPad, LasImagenesSalenDelIdDelProducto) {
    // The folder is deleted when this object goes out of scope, so it has to outlive the fill that
    // reads the pictures.
    QTemporaryDir carpeta;
    Ajuste("CarpetaImagenes", carpeta.path());
    Ajuste("Ver_Imagenes", "1");
    // The products were inserted without an IdProducto, so the ids that form the file names must
    // be asked of the database.
    const QString id1 = c_->Consultar("SELECT IdProducto FROM Productos WHERE CódigoProducto = 'C01'").Campo(0).Texto();
    const QString id2 = c_->Consultar("SELECT IdProducto FROM Productos WHERE CódigoProducto = 'C02'").Campo(0).Texto();
    QImage verde(16, 16, QImage::Format_RGB32);
    verde.fill(Qt::green);
    ASSERT_TRUE(verde.save(QDir(carpeta.path()).filePath("ImagenProducto_" + id1 + ".bmp"), "BMP"));
    // The file exists under the right name but holds plain text, which tells a failed load apart
    // from a missing file.
    QFile malo(QDir(carpeta.path()).filePath("ImagenProducto_" + id2 + ".bmp"));
    ASSERT_TRUE(malo.open(QIODevice::WriteOnly));
    malo.write("no es una imagen");
    malo.close();
    auto p = Pagina("7");
    EXPECT_FALSE(p->Boton(0)->PictureNormal().isNull());
    EXPECT_TRUE(p->Boton(1)->PictureNormal().isNull());  // unreadable: no picture, the fill goes on
    EXPECT_TRUE(p->Boton(2)->PictureNormal().isNull());  // no file
    EXPECT_EQ(p->CantidadBotones(), 10);
    EXPECT_TRUE(p->MostrarImagen(id1).isEmpty());
}

TEST_P(TouchPad, SecuenciasDePulsaciones) {
    // Buttons of department 7: 0 = C01, 1 = C02, 2 = C03 (prepared).
    struct Caso {
        // Each case is a list of presses and the signals they must raise, as one letter per signal
        // in order. The expected "ASS" for {1, 1, 1} means one new line and then two increments of
        // it.
        const char* nombre;
        const char* sumar;
        std::vector<int> pulsaciones;  // -1: ActualizarBorrado, -2: another department and back
        const char* esperado;          // A: AgregarRegistro, S: SumarCantidad
    } casos[] = {
        {"sumando, dos veces", "1", {0, 0}, "AS"},
        {"sin sumar", "0", {0, 0}, "AA"},
        {"A B A", "1", {0, 1, 0}, "AAA"},
        {"preparado dos veces", "1", {2, 2}, "AA"},
        {"borrado entre dos", "1", {0, -1, 0}, "AA"},
        {"otro departamento", "1", {0, -2, 0}, "AA"},
        {"tres veces", "1", {1, 1, 1}, "ASS"},
    };
    // A press becomes an increment only when SumarProductos is 1, the product is not prepared, and
    // the same button was the last one pressed with nothing in between. A new pad per case keeps
    // the last press of one case out of the next.
    for (const Caso& c : casos) {
        Ajuste("SumarProductos", c.sumar);
        ProductosTouchscreen pad;
        pad.resize(600, 500);
        pad.CrearDepartamento(0, "7", "CAFES");
        // Position 1 exists so that the -2 step has another page to go to and come back from.
        pad.CrearDepartamento(1, "3", "BEBIDAS");
        QString visto;
        QStringList códigos;
        // The add signal is recorded as code and preparation flag, "C03:1", and the increment as
        // the bare code, so the two can be told apart in the list as well.
        QObject::connect(&pad, &ProductosTouchscreen::AgregarRegistro,
                         [&](const QString& cod, const QString&, unsigned char sw) {
                             visto += "A";
                             códigos << cod + ":" + QString::number(sw);
                         });
        QObject::connect(&pad, &ProductosTouchscreen::SumarCantidad, [&](const QString& cod) {
            visto += "S";
            códigos << cod;
        });
        for (int i : c.pulsaciones) {
            if (i == -1) pad.ActualizarBorrado();
            else if (i == -2) {
                pad.ActualizarDepartemento(1);
                pad.ActualizarDepartemento(0);
            } else pad.Pagina(0)->Presionar(i);
        }
        EXPECT_EQ(visto, QString::fromLatin1(c.esperado)) << c.nombre;
        // The names are compared as text, because equal string literals need not share one
        // address.
        if (QLatin1String(c.nombre) == QLatin1String("preparado dos veces")) {
            EXPECT_EQ(códigos, QStringList({"C03:1", "C03:1"}));
        }
        if (QLatin1String(c.nombre) == QLatin1String("sumando, dos veces")) {
            EXPECT_EQ(códigos, QStringList({"C01:0", "C01"}));
        }
    }
}

TEST_P(TouchPad, PaginasPorPosicionYPulsacionDerecha) {
    ProductosTouchscreen pad;
    pad.resize(600, 500);
    pad.CrearDepartamento(0, "7", "CAFES");
    pad.CrearDepartamento(3, "9", "POSTRES");  // positions 1 and 2 have no page
    EXPECT_EQ(pad.PaginaActual(), 0);
    ASSERT_NE(pad.Pagina(3), nullptr);
    EXPECT_EQ(pad.Pagina(1), nullptr);
    pad.ActualizarDepartemento(2);  // no page there: nothing changes
    EXPECT_EQ(pad.PaginaActual(), 0);
    // The resize is followed by explicit calls to lay the pages out again. Page 3 is not in front
    // at this point and must still end up with the same geometry as page 0.
    pad.resize(700, 520);
    pad.CambiarTamaño();
    pad.TamañoBotones();
    EXPECT_EQ(pad.Pagina(3)->geometry(), pad.Pagina(0)->geometry());
    pad.ActualizarDepartemento(3);
    EXPECT_EQ(pad.PaginaActual(), 3);
    // A right press shows the width and takes the width of the button before.
    LstProductos* página = pad.Pagina(0);
    // Filling department 9 brings up the message about its product without code; it is cleared so
    // that the count below covers only the right press.
    diálogos_->Limpiar();
    // Button 0 has no button before it, so its own width is what the message shows, rounded to
    // whole twips.
    página->PresionarDerecho(0);
    ASSERT_EQ(diálogos_->mensajes.size(), 1u);
    EXPECT_EQ(diálogos_->mensajes[0].texto, QString::number(std::lround(página->GeometriaTwips(0).width())));
}

TEST_P(TouchPad, LaColumnaSigueLaListaSinHuecos) {
    struct Caso {
        const char* lista;
        // Events follow the department rows by id, while the index is the entry's place in the
        // stored list. For "7|3|" department 3 is reported first with index 1, then 7 with index
        // 0.
        std::vector<std::pair<int, QString>> eventos;  // index and id, in the order of the rows
        std::vector<int> orden;                        // indices from top to bottom
    } casos[] = {
        {"", {{0, "2"}, {1, "3"}, {2, "7"}, {3, "9"}}, {0, 1, 2, 3}},
        {"7|3|", {{1, "3"}, {0, "7"}}, {0, 1}},
        {"7|3", {{0, "7"}}, {0}},
        {"7", {{0, "2"}, {1, "3"}, {2, "7"}, {3, "9"}}, {0, 1, 2, 3}},
        {"44|9|12|2|", {{3, "2"}, {1, "9"}}, {1, 3}},  // 44 is no department, 12 is too short a name
        {"x|", {}, {}},
    };
    // A list with no complete entry, such as "" or "7", shows every department. "x|" does have an
    // entry, 0, which matches no department, so the column stays empty. In "44|9|12|2|" only
    // indices 1 and 3 get a button.
    for (const Caso& c : casos) {
        Ajuste("ListaDepartamentos", QString::fromLatin1(c.lista));
        LstCuentas col;
        col.resize(200, 600);
        std::vector<std::pair<int, QString>> eventos;
        // Connected before LlenarCategorías, since the signals are raised while the column fills.
        QObject::connect(&col, &LstCuentas::AgregoDepartamento,
                         [&](short i, const QString& id, const QString&) { eventos.emplace_back(i, id); });
        col.LlenarCategorías();
        EXPECT_EQ(eventos, c.eventos) << c.lista;
        // The check that follows places buttons by their rank among the visible ones, not by
        // index: for "44|9|12|2|" button 3 is second and sits at 70 + 350 = 420 twips.
        EXPECT_EQ(col.OrdenVisible(), c.orden) << c.lista;
        // Stacked in position order with no gap.
        for (std::size_t k = 0; k < c.orden.size(); ++k)
            EXPECT_EQ(col.Boton(c.orden[k])->y(), vendora::touch::Px(70 + 350.0 * double(k))) << c.lista;
    }
    // Presses: the current department raises nothing.
    plataforma::BorrarAjuste(NombreAplicaciónVendora, "Variables");
    LstCuentas col;
    col.LlenarCategorías();
    QSignalSpy cambio(&col, &LstCuentas::CambioDepartamento);
    // Position 0 is current from the start, so this press is silent. The first press on 1 raises
    // the signal and the second, now on the current department, does not.
    col.Presionar(0);
    col.Presionar(1);
    col.Presionar(1);
    ASSERT_EQ(cambio.count(), 1);
    EXPECT_EQ(cambio.at(0).at(0).value<short>(), 1);
    EXPECT_EQ(col.Boton(1)->Caption(), "BEBIDAS");
    // Both positions are converted to pixels separately and then subtracted, so any rounding falls
    // as it does in the column.
    EXPECT_EQ(col.Boton(1)->y() - col.Boton(0)->y(), vendora::touch::Px(70 + 300 + 50) - vendora::touch::Px(70));
}

TEST_P(TouchPad, ElFiltroMueveDepartamentosYGuardaAlCerrar) {
    Ajuste("ListaDepartamentos", "9|");
    SubFiltrarDepartamentos f;
    auto nombres = [](QListWidget* l) {
        QStringList r;
        for (int i = 0; i < l->count(); ++i) r << l->item(i)->text();
        return r;
    };
    {
        // Abrir blocks while the dialog is open, so the steps are handed over beforehand and run
        // inside it. The list is written when the dialog closes, which is why the setting is read
        // only after Abrir returns.
        baseria::ConductorModal conductor([&](QDialog&) {
            EXPECT_EQ(nombres(f.lstSelected), QStringList({"POSTRES"}));
            EXPECT_EQ(nombres(f.lstAll), QStringList({"ENTRADAS", "BEBIDAS", "CAFES", "X"}));  // short names too
            // Row 2 is CAFES. Once it has moved, the row that took its place, X, becomes current,
            // so repeated presses walk down the list.
            f.lstAll->setCurrentRow(2);
            f.Pasar(0);  // ">" CAFES
            EXPECT_EQ(f.lstAll->currentItem()->text(), "X");
        });
        f.Abrir();
    }
    EXPECT_EQ(plataforma::LeerAjuste(NombreAplicaciónVendora, "Variables", "ListaDepartamentos"), "9|7|");
    {
        baseria::ConductorModal conductor([&](QDialog&) {
            f.Pasar(3);  // "<<"
            f.lstSelected->setCurrentRow(-1);
            f.Pasar(2);  // "<" with nothing selected: nothing
            // Rows are looked up by name because moving everything back and then taking single
            // entries changes the row numbers.
            const int b = int(f.lstAll->row(f.lstAll->findItems("BEBIDAS", Qt::MatchExactly).first()));
            f.lstAll->setCurrentRow(b);
            f.Pasar(0);
            const int a = int(f.lstAll->row(f.lstAll->findItems("ENTRADAS", Qt::MatchExactly).first()));
            f.lstAll->setCurrentRow(a);
            f.Pasar(0);
        });
        f.Abrir();
    }
    // The order of choosing is what is stored: BEBIDAS (3) went first and ENTRADAS (2) second. The
    // column built next takes its button order from it.
    EXPECT_EQ(plataforma::LeerAjuste(NombreAplicaciónVendora, "Variables", "ListaDepartamentos"), "3|2|");
    LstCuentas col;
    col.LlenarCategorías();
    EXPECT_EQ(col.Boton(0)->Caption(), "BEBIDAS");
    EXPECT_EQ(col.Boton(1)->Caption(), "ENTRADAS");
    // A stored list without its final "|" is taken by its entries before more are added.
    Ajuste("ListaDepartamentos", "9|2");
    {
        baseria::ConductorModal conductor([&](QDialog&) {
            EXPECT_EQ(nombres(f.lstSelected), QStringList({"POSTRES"}));
            f.lstSelected->setCurrentRow(0);
            f.Pasar(2);  // "<" POSTRES
            f.lstAll->setCurrentRow(int(f.lstAll->row(f.lstAll->findItems("CAFES", Qt::MatchExactly).first())));
            f.Pasar(0);
        });
        // "9|2" loads as the single entry 9, so taking out POSTRES and adding CAFES leaves only
        // "7|"; the unfinished 2 does not come back.
        f.Abrir();
    }
    EXPECT_EQ(plataforma::LeerAjuste(NombreAplicaciónVendora, "Variables", "ListaDepartamentos"), "7|");
    {
        baseria::ConductorModal conductor([&](QDialog& d) {
            f.Pasar(1);  // ">>"
            EXPECT_EQ(f.lstAll->count(), 0);
            EXPECT_TRUE(d.grab().save(QDir(QCoreApplication::applicationDirPath()).filePath("touch_filtro_departamentos.png")));
        });
        f.Abrir();
    }
    // Moving everything appends the remaining departments in list order behind the 7 already
    // chosen. Department 12 is stored too, although the column gives it no button.
    EXPECT_EQ(plataforma::LeerAjuste(NombreAplicaciónVendora, "Variables", "ListaDepartamentos"), "7|2|3|9|12|");
}

TEST_P(TouchPad, ImagenDelTecladoConSuColumna) {
    if (GetParam() != pruebas::MotorPrueba::SQLite) GTEST_SKIP() << "one picture is enough";
    QWidget host;
    host.resize(900, 560);
    auto* col = new LstCuentas(&host);
    auto* pad = new ProductosTouchscreen(&host);
    col->setGeometry(0, 0, 180, 560);
    pad->setGeometry(180, 0, 720, 560);
    // The column drives the pad through these two signals alone: one creates a page at the
    // position of each button, the other brings it forward. They must be connected before
    // LlenarCategorías or no page is made.
    QObject::connect(col, &LstCuentas::AgregoDepartamento, pad, &ProductosTouchscreen::CrearDepartamento);
    QObject::connect(col, &LstCuentas::CambioDepartamento, pad, &ProductosTouchscreen::ActualizarDepartemento);
    Ajuste("ListaDepartamentos", "7|3|9|");
    host.show();
    col->LlenarCategorías();
    col->Presionar(0);
    const QImage img = host.grab().toImage();
    EXPECT_TRUE(img.save(QDir(QCoreApplication::applicationDirPath()).filePath("touch_teclado.png")));
    // Page 0 (department 7, ten buttons) is in front.
    EXPECT_EQ(pad->PaginaActual(), 0);
    // A point 6 pixels inside the last of the ten buttons, moved from page to pad to host
    // coordinates. A colour other than white there shows that the last row was painted too.
    const QPoint centro = pad->Pagina(0)->Boton(9)->geometry().topLeft() + QPoint(6, 6) + pad->Pagina(0)->pos() + pad->pos();
    EXPECT_NE(img.pixelColor(centro), QColor(Qt::white)) << centro.x() << "," << centro.y();
}

INSTANCIAR_EN_AMBOS_MOTORES(Ambos, TouchPad);

}  // namespace
