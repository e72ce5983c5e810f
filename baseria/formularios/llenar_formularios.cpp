/*
 * Places a form's frame and panels by twips arithmetic, and moves text-box values between the form
 * and one database row. The layout routines fetch required parts through Exigir and Panel, which
 * throw FaltaParte for a missing one; the routine catches it, so earlier placements remain, and
 * then lowers the frame. Steps read geometry set by the steps before them, so their order matters.
 * LlenarCampos fills the boxes from a SELECT and GrabarDatosSubFormulario joins the changed boxes
 * into one UPDATE; both turn a standard exception into a message box and a result value.
 */
#include "baseria/formularios/llenar_formularios.h"

#include "comun/bdatos_funciones.h"
#include "comun/variables.h"
#include "lustrin/colores.h"
#include "plataforma/configuracion.h"
#include "plataforma/dialogos.h"
#include "telarin/barras/barrt.h"
#include "telarin/textbox/textbox.h"

#include <stdexcept>

namespace baseria {

namespace {

// A part the routine needs is missing: the routine ends there.
struct FaltaParte {};

// Hands the part back so the check can sit inside an argument; a null one throws before the
// enclosing call moves anything.
template <class T>
T* Exigir(T* parte) {
    if (!parte) throw FaltaParte{};
    return parte;
}

// Covers an index past the end, such as Panel(f, 0) on a form without panels, as well as a null
// entry.
QWidget* Panel(SubFormulario& f, std::size_t i) {
    if (i >= f.Fondo.size()) throw FaltaParte{};
    return Exigir(f.Fondo[i]);
}

// The geometry of a widget read and written in twips.
double Izq(const QWidget* w) { return TwX(w->x()); }
double Arr(const QWidget* w) { return TwY(w->y()); }
double Ancho(const QWidget* w) { return TwX(w->width()); }
double Alto(const QWidget* w) { return TwY(w->height()); }
// Widgets hold whole pixels, so a value read back after being set may differ slightly in twips;
// later steps compute from the rounded one.
void FijarIzq(QWidget* w, double t) { w->move(PxX(t), w->y()); }
void FijarArr(QWidget* w, double t) { w->move(w->x(), PxY(t)); }
// A negative result, as on a form narrower than the margins subtracted from it, becomes 0.
void FijarAncho(QWidget* w, double t) { w->resize(std::max(0, PxX(t)), w->height()); }
void FijarAlto(QWidget* w, double t) { w->resize(w->width(), std::max(0, PxY(t))); }

// The form's inner size and its outer height, in twips.
double AnchoInterior(const QWidget& f) { return TwX(f.width()); }
double AltoInterior(const QWidget& f) { return TwY(f.height()); }
double AltoExterior(const QWidget& f) { return TwY(f.frameGeometry().height()); }

// The palette alone would not show on a child widget: autofill makes it paint its own Window
// colour.
void CopiarColor(QWidget* destino, const QColor& color) {
    QPalette pl = destino->palette();
    pl.setColor(QPalette::Window, color);
    destino->setPalette(pl);
    destino->setAutoFillBackground(true);
}
QColor ColorFondo(const QWidget* w) { return w->palette().color(QPalette::Window); }

// The panel is raised after the bar, so where they overlap Fondo(0) ends on top.
void AlFrente(SubFormulario& f, bool conPanel) {
    Exigir(f.BarrT)->raise();
    if (conPanel) Panel(f, 0)->raise();
}

// The frame is drawn behind the controls, as a shape on the form is.
void MarcoAtrás(SubFormulario& f) {
    if (f.Marco) f.Marco->lower();
}

}  // namespace

void OrganizarSubFormulario(SubFormulario& f) {
    try {
        FormaMarco* m = Exigir(f.Marco);
        m->setBorderWidth(2);
        FijarIzq(m, 20);
        FijarAncho(m, AnchoInterior(f) - 20);
        FijarArr(m, Alto(Exigir(f.BarrT)) + 10);
        // Leaves 10 twips under the frame. Before pixel rounding, a 400-twip bar puts its top at
        // 410, and a form 5000 high gives 5000 - 420 = 4580, ending at 4990.
        FijarAlto(m, AltoInterior(f) - (Arr(m) + 10));
        AlFrente(f, false);
    } catch (const FaltaParte&) {
    }
    MarcoAtrás(f);
}

void OrganizarSubFormularioWizar(SubFormulario& f) {
    try {
        FormaMarco* m = Exigir(f.Marco);
        FijarAncho(m, AnchoInterior(f));
        FijarArr(m, Alto(Exigir(f.BarrT)) + 10);
        FijarAlto(m, AltoInterior(f) - (Arr(m) + 20));
    } catch (const FaltaParte&) {
        // Without the frame or the bar the routine stops here, before moving any panel.
        MarcoAtrás(f);
        return;
    }
    // From the first panel on, a failing step is skipped and the next one runs.
    auto paso = [](auto&& fn) {
        try {
            fn();
        } catch (const FaltaParte&) {
        }
    };
    for (std::size_t i = 0; i < f.Fondo.size(); ++i) {
        paso([&] {
            try {
                FijarIzq(Panel(f, i), Ancho(Exigir(f.Wizar)) + 20);
            } catch (const FaltaParte&) {
                // No step menu: the panel takes Fondo(0)'s left edge. If Panel(f, i) itself was
                // the missing part, it throws again here and paso skips the step.
                FijarIzq(Panel(f, i), Izq(Panel(f, 0)));
            }
        });
        paso([&] {
            try {
                FijarArr(Panel(f, i), Arr(Exigir(f.Wizar)) + 60);
            } catch (const FaltaParte&) {
                FijarArr(Panel(f, i), Arr(Panel(f, 0)));
            }
        });
        // For panel 0 this and the next two steps change nothing. When Fondo(0) is null they are
        // skipped for the other panels, which still get their place beside the step menu.
        paso([&] { FijarAncho(Panel(f, i), Ancho(Panel(f, 0))); });
        paso([&] { FijarAlto(Panel(f, i), Alto(Panel(f, 0))); });
        paso([&] { CopiarColor(Panel(f, i), ColorFondo(Panel(f, 0))); });
    }
    paso([&] { AlFrente(f, true); });
    MarcoAtrás(f);
}

void OrganizarSubFormularioWizar_H(SubFormulario& f) {
    try {
        FormaMarco* m = Exigir(f.Marco);
        FijarIzq(m, 10);
        FijarAncho(m, AnchoInterior(f) - 20);
        FijarArr(m, Alto(Exigir(f.BarrT)) + 20);
        FijarAlto(m, AltoInterior(f) - (Arr(m) + 30));
        // The setting is kept as decimal text; text that is not a number converts to 0, and that
        // value becomes the border colour.
        const QString color = plataforma::LeerAjuste(comun::VariablesBaseria().NombreAplicación,
                                                     QStringLiteral("TemasPrograma"),
                                                     QStringLiteral("FondoTitulosGrid"), QStringLiteral("8421631"));
        m->setBorderColor(lustrin::ColorQt(lustrin::ColorOle(color.trimmed().toLongLong())));
        for (std::size_t i = 0; i < f.Fondo.size(); ++i) {
            QWidget* p = Panel(f, i);
            FijarIzq(p, 60);
            // Unlike OrganizarSubFormularioWizar, there is no fallback here: without a step menu
            // the routine ends at the first panel, with just its left edge set.
            QWidget* w = Exigir(f.Wizar);
            FijarArr(p, Arr(w) + Alto(w) + 40);
            FijarAncho(p, Ancho(m) - 100);
            // Uses the top set two steps above. With the step menu at 500 and 600 high, the panel
            // starts at 1140; in a form 6000 high it gets 6000 - 1240 = 4760.
            FijarAlto(p, AltoInterior(f) - (Arr(p) + 100));
            CopiarColor(p, ColorFondo(Panel(f, 0)));
        }
        AlFrente(f, true);
    } catch (const FaltaParte&) {
    }
    MarcoAtrás(f);
}

void OrganizarSubFormularioFondos(SubFormulario& f) {
    try {
        FormaMarco* m = Exigir(f.Marco);
        FijarAncho(m, AnchoInterior(f));
        FijarArr(m, Alto(Exigir(f.BarrT)) + 10);
        FijarAlto(m, AltoInterior(f) - (Arr(m) + 10));
        for (std::size_t i = 0; i < f.Fondo.size(); ++i) {
            QWidget* p = Panel(f, i);
            FijarIzq(p, 10);
            FijarArr(p, Alto(f.BarrT) + 40);
            FijarAncho(p, Ancho(Panel(f, 0)));
            // The top is the bar's height plus 40 and the height leaves out the bar plus 60, so
            // the panel ends 20 twips above the form's outer bottom.
            FijarAlto(p, AltoExterior(f) - (Alto(f.BarrT) + 60));
            CopiarColor(p, ColorFondo(&f));
        }
        AlFrente(f, true);
    } catch (const FaltaParte&) {
    }
    MarcoAtrás(f);
}

bool LlenarCampos(SubFormulario& f, const QString& tabla, const QString& columnaClave, const QString& valorClave) {
    try {
        // Table and key column are the program's own names; the key value is bound.
        plataforma::Registros r = comun::LLenarRegistros(
            QStringLiteral("SELECT * FROM ") + tabla + QStringLiteral(" WHERE ") + columnaClave + QStringLiteral(" = ?"),
            {valorClave});
        for (std::size_t i = 0; i < f.Txt.size(); ++i) {
            telarin::TextBox* t = f.Txt[i];
            // Thrown to reach the handler below, which shows the text and lets the method answer
            // false.
            if (!t) throw std::runtime_error("Falta el cuadro de texto " + std::to_string(i));
            // The schema's texts have no declared size, so the box takes no length limit.
            t->LlenarDatos(r.Campo(t->DataField()), 0);
        }
        return true;
    } catch (const plataforma::ErrorBaseDatos& e) {
        plataforma::MsgBox(e.Mensaje(), plataforma::SóloAceptar);
    } catch (const std::exception& e) {
        plataforma::MsgBox(QString::fromUtf8(e.what()), plataforma::SóloAceptar);
    }
    return false;
}

unsigned char GrabarDatosSubFormulario(SubFormulario& f, const QString& tabla, const QString& columnaClave,
                                       const QString& valorClave, const QString&) {
    try {
        std::vector<telarin::DatoGrabar> cambios;
        for (telarin::TextBox* t : f.Txt) {
            if (!t) return 0;
            // Unchanged boxes stay out of the UPDATE, so their columns are not rewritten with the
            // values loaded earlier.
            if (t->CambioValorInicial() == 1) cambios.push_back(t->DatosGrabar());
        }
        if (cambios.empty()) return 0;
        telarin::AsignacionesGrabar a = telarin::UnirDatosGrabar(cambios);
        // The key value goes last because its placeholder, in the WHERE, comes after those of the
        // assignments.
        a.valores.push_back(valorClave);
        return comun::EjecutarSQL(QStringLiteral("UPDATE ") + tabla + QStringLiteral(" SET ") + a.sql +
                                      QStringLiteral(" WHERE ") + columnaClave + QStringLiteral(" = ?"),
                                  a.valores, 0) == 0
                   ? 0
                   : 1;
    } catch (const std::exception& e) {
        plataforma::MsgBox(QString::fromUtf8(e.what()), plataforma::SóloAceptar);
        return 1;
    }
}

}  // namespace baseria
