/*
 * Builds a row of ten icon buttons and a company selector, and keeps the id of the company in
 * force. The constructor ties each button to the Click signal and ends in OrganizarControles,
 * which packs the row, settles the company and sizes the strip so that the selector falls inside
 * or outside it. A later change in the selector goes through CambioEmpresa, which checks the id
 * against the database before it replaces idEmpresaContable_ and emits ActualizarFiltro.
 */
#include "telarin/barras/submenu.h"

#include "comun/bdatos_funciones.h"
#include "comun/funciones_standar.h"
#include "plataforma/dialogos.h"
#include "telarin/barras/selector_empresa.h"
#include "telarin/barras/iconos_barras.h"
#include "telarin/barras/medidas_barras.h"
#include "telarin/barras/propiedades_botones.h"
#include "telarin/botones/boton2014.h"
#include "telarin/nucleo/sesion.h"
#include "telarin/temas/tema.h"

#include <QPainter>
#include <optional>

namespace telarin {

using namespace barras;

namespace {
// The order matters: a position here is also the icon number, the place in botones_ and the index
// that Click emits. ToolBar counts on it when it answers index 7.
const char* const kAyudas[10] = {
    "Actualizar registros del grid", "Orden avanzado",        "Filtros avanzados",
    "Informes básicos",              "Exportar",              "Imprimir registros",
    "Cambiar el modo de selección",  "Quitar filtros",        "Editar las propiedades del formulario",
    "Solicitud para liberar documento",
};
constexpr double kIzquierdas[10] = {360, 720, 1080, 1440, 1800, 2200, 2620, 3000, 3360, 3720};

// A truth value as the strip's host writes it: a number (0 false) or a word.
std::optional<bool> Verdad(const QString& texto) {
    const QString t = texto.trimmed();
    bool ok = false;
    // A number is tried first, so "-1" and "2.5" are true and "0.0" is false. Text that is neither
    // a number nor a known word, the empty one included, gives no value.
    const double n = t.toDouble(&ok);
    if (ok) return n != 0;
    if (t.compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0 ||
        t.compare(QStringLiteral("verdadero"), Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(QStringLiteral("false"), Qt::CaseInsensitive) == 0 ||
        t.compare(QStringLiteral("falso"), Qt::CaseInsensitive) == 0)
        return false;
    return std::nullopt;
}

// A whole number that fits a company id, or nothing.
std::optional<int> IdEntero(const QString& texto) {
    bool ok = false;
    const int n = texto.trimmed().toInt(&ok);
    // "12" gives 12, while "-3", "1.5" and an empty text give nothing. An id from here therefore
    // passes the >= 0 test in CambioEmpresa.
    if (!ok || n < 0) return std::nullopt;
    return n;
}
}  // namespace

SubMenu::SubMenu(QWidget* padre) : QWidget(padre) {
    AplicaciónControles();
    setAutoFillBackground(true);
    for (int i = 0; i < 10; ++i) {
        auto* b = new Boton2014(this);
        b->setButtonType(Boton2014::Personalizado);
        b->setCaption(QString());
        b->setColorScheme(Boton2014::UseContainer);
        b->setShowFocusRect(false);
        b->setBackColor(14215660);
        b->setMaskColor(12632256);
        b->setUseMaskColor(true);
        b->setAyudasContador(60);
        b->setPictureNormal(IconoHerramienta(i));
        b->setToolTip(QString::fromUtf8(kAyudas[i]));
        Ubicar(b, kIzquierdas[i], 120, i == 4 ? 330 : 300, 300);
        connect(b, &Boton2014::Click, this, [this, i] { emit Click(i); });
        botones_[std::size_t(i)] = b;
    }
    botones_[6]->setCheckBoxBehaviour(true);
    botones_[6]->setPictureOver(IconoHerramienta(6, true));
    botones_[7]->setEnabled(false);

    empresas_ = new SelectorEmpresa(this);
    empresas_->setValorCampo(QStringLiteral("*"));
    empresas_->setCaption(QStringLiteral("*"));
    Ubicar(empresas_, 4080, 120, 3255, 270);
    connect(empresas_, &SelectorEmpresa::Change, this, &SubMenu::CambioEmpresa);

    QPalette pl = palette();
    pl.setColor(QPalette::Window, lustrin::ColorQt(LeerColorTema(
                                      QStringLiteral("Fondo"), lustrin::DesdeQColor(pl.color(QPalette::Window)))));
    pl.setColor(QPalette::WindowText, lustrin::ColorQt(LeerColorTema(
                                          QStringLiteral("GridForeColor"),
                                          lustrin::DesdeQColor(pl.color(QPalette::WindowText)))));
    setPalette(pl);
    resize(PxX(6435), PxY(345));
    // The id is set before the first layout, and the 0 makes that layout skip the lookup of the
    // user's rights in UsuariosConsulta.
    idEmpresaContable_ = TodasLasEmpresas;
    OrganizarControles(0);
}

// No flag records what OrganizarControles chose; the width does. A strip cut at the end of the
// buttons leaves the selector outside, with its right edge beyond width().
bool SubMenu::SelectorVisible() const { return empresas_->x() + empresas_->width() <= width(); }

void SubMenu::OrganizarControles(unsigned char SwMostrarEmpresa) {
    FijarAlto(this, 350);
    // Centres the buttons and then lowers them by 10: a button 300 high in a strip of 350 gets 25
    // + 10 = 35.
    const double t = (Alto(this) - Alto(botones_[0])) / 2 + 10;
    double x = 30;
    Boton2014* último = botones_[0];
    for (Boton2014* b : botones_) {
        // Every tool is shown: the strip gives its buttons no flags.
        FijarArriba(b, t);
        FijarIzquierda(b, x);
        b->show();
        x += Ancho(b);
        b->lower();
        último = b;
    }
    // This value serves twice: as the left edge of the selector and, when the selector is not
    // offered, as the width of the strip, which then clips its child away.
    const double finBotones = Izquierda(último) + Ancho(último) + 10;
    empresas_->LlenarEmpresas();
    FijarArriba(empresas_, t + 20);
    FijarIzquierda(empresas_, finBotones);

    if (SwMostrarEmpresa == 0) {
        idEmpresaContable_ = TodasLasEmpresas;
        FijarAncho(this, finBotones);
    } else {
        // The user's rights decide: all companies, one company, or none.
        const QString fila = comun::BuscarCampos(QStringLiteral("IdEmpresa,SWTodasEmpresa,SWAdministrador"),
                                                 QStringLiteral("UsuariosConsulta"), QStringLiteral("IdUsuario=?"),
                                                 {Sesión().IdUsuarioSesión});
        if (fila == QStringLiteral("-1")) {
            idEmpresaContable_ = EmpresaSinAcceso;
            FijarAncho(this, finBotones);
        } else if (IdEntero(comun::Campo_MT(fila, 1, QStringLiteral("|"))) == 1) {
            // With one company or none in the session's list there is nothing to choose, so the
            // selector stays out of view.
            if (comun::DevolverElementosMatrix(Sesión().DatosEmpresas, QStringLiteral(";")) <= 1) {
                idEmpresaContable_ = TodasLasEmpresas;
                FijarAncho(this, finBotones);
            } else {
                // A company chosen earlier survives a new layout. Only a leftover EmpresaSinAcceso
                // is lifted, since this user may see all of them.
                if (idEmpresaContable_ == EmpresaSinAcceso) idEmpresaContable_ = TodasLasEmpresas;
                FijarAncho(this, Izquierda(empresas_) + Ancho(empresas_) + 50);
            }
        } else {
            // Tied to the user's own company; without a valid one, to none.
            idEmpresaContable_ = IdEntero(comun::Campo_MT(fila, 0, QStringLiteral("|"))).value_or(EmpresaSinAcceso);
            FijarAncho(this, finBotones);
        }
    }

    // The selector follows the id even while it is out of view. For a single company the caption
    // is its name and the value its id.
    if (idEmpresaContable_ == TodasLasEmpresas) {
        empresas_->setCaption(QStringLiteral("*"));
        empresas_->setValorCampo(QStringLiteral("*"));
    } else if (idEmpresaContable_ == EmpresaSinAcceso) {
        empresas_->setCaption(QString());
        empresas_->setValorCampo(QString());
    } else {
        empresas_->setCaption(comun::BuscarCampo(QStringLiteral("Nombre"), QStringLiteral("EmpresasContables"),
                                                 QStringLiteral("IdEmpresa=?"),
                                                 {static_cast<long long>(idEmpresaContable_)}));
        empresas_->setValorCampo(QString::number(idEmpresaContable_));
    }
    update();
}

// The id is stored before the signal goes out, because ToolBar::CambioCelda reads
// IdEmpresaContable while it handles it. A refused company returns early and emits nothing.
void SubMenu::CambioEmpresa() {
    const QString valor = empresas_->ValorCampo();
    if (valor.isEmpty() || valor == QStringLiteral("*")) {
        idEmpresaContable_ = TodasLasEmpresas;
    } else {
        // The selector hands on the company's id; a company that is no longer
        // in the database is refused, and the one in force stays.
        const auto id = IdEntero(valor);
        // Text that is no valid id skips the query and takes the same "-1" path as an id without a
        // row, so *id below is read only when it holds a value.
        const QString hallada = id ? comun::BuscarCampos(QStringLiteral("IdEmpresa,Nombre"),
                                                         QStringLiteral("EmpresasContables"),
                                                         QStringLiteral("IdEmpresa=?"), {static_cast<long long>(*id)})
                                   : QStringLiteral("-1");
        if (hallada == QStringLiteral("-1")) {
            plataforma::MsgBox(QStringLiteral("La empresa elegida no se encuentra"), plataforma::Crítico,
                               QStringLiteral("Empresas"));
            if (idEmpresaContable_ >= 0) {
                empresas_->setValorCampo(QString::number(idEmpresaContable_));
            } else {
                empresas_->setValorCampo(QStringLiteral("*"));
                empresas_->setCaption(QStringLiteral("*"));
            }
            return;
        }
        idEmpresaContable_ = *id;
    }
    emit ActualizarFiltro();
}

void SubMenu::EstadoBotones(const QString& Información) {
    // "1|0" presses button 6 and disables button 7, "1" touches button 6 alone, and "x|1" changes
    // nothing, because the first field already ends the call.
    const QStringList campos = Información.split(u'|');
    const auto v0 = Verdad(campos.value(0));
    if (campos.isEmpty() || !v0) return;
    botones_[6]->setValue(*v0);
    if (campos.size() < 2) return;
    const auto v1 = Verdad(campos[1]);
    if (!v1) return;
    botones_[7]->setEnabled(*v1);
}

void SubMenu::DehabilitarBoton(int Index) {
    if (Index >= 0 && Index < int(botones_.size())) botones_[std::size_t(Index)]->setEnabled(false);
}

void SubMenu::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setPen(QColor(192, 192, 192));
    // The rectangle is taller than the widget, so its bottom edge is clipped and only the left,
    // top and right lines remain.
    p.drawRect(PxX(10), 0, std::max(0, width() - PxX(10) - 1), height() + PxY(10));
}

}  // namespace telarin
