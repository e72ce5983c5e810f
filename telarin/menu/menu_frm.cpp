/*
 * Shows a pop-up column of buttons described by a bar, and runs the chosen operation on that bar.
 * Mostrar rebuilds the buttons from the bar's properties and places the window; ClicBotón asks for
 * a sub-menu choice when the button has a list, closes the window and then calls the bar. The
 * first button is permanent and serves as the model for the others. The flags mostrado_ and
 * entrado_ follow one showing, and hiding the window resets both.
 */
#include "telarin/menu/menu_frm.h"

#include "lustrin/colores.h"
#include "lustrin/fuentes.h"
#include "telarin/barras/copia_boton.h"
#include "telarin/barras/medidas_barras.h"
#include "telarin/botones/boton2014.h"
#include "telarin/menu/submenu_lista.h"
#include "telarin/menu/texto_ayuda.h"

#include <cmath>

namespace telarin {

using namespace barras;

MenuFrm& MenuFrm::Instancia() {
    // The pointer clears itself when the window is deleted, and the next call then builds a new
    // one.
    static QPointer<MenuFrm> instancia;
    if (!instancia) instancia = new MenuFrm();
    return *instancia;
}

MenuFrm::MenuFrm(QWidget* padre) : VentanaEmergente(padre) {
    setModal(false);
    QPalette pl = palette();
    pl.setColor(QPalette::Window, Qt::white);
    setPalette(pl);
    resize(PxX(1035), PxY(3000));

    auto* b0 = new Boton2014(this);
    b0->setCaption(QString());
    b0->setFont(lustrin::Fuente(QStringLiteral("Earth"), 36));
    b0->setButtonType(Boton2014::Personalizado);
    b0->setColorScheme(Boton2014::UseContainer);
    b0->setBackColor(14215660);
    b0->setBackOver(14215660);
    b0->setForeColor(16576);
    b0->setForeOver(16576);
    b0->setPicturePosition(Boton2014::cbTop);
    b0->setAlineaciónTexto(0);
    b0->setAyudasContador(60);
    Ubicar(b0, 120, 240, 800, 800);
    botones_.push_back(b0);
    Conectar(b0, 0);
}

// The index is captured by value, so each button reports its own place in the bar. Call it once
// per button, or a click would run twice.
void MenuFrm::Conectar(Boton2014* b, int i) {
    connect(b, &Boton2014::Click, this, [this, i] { ClicBotón(i); });
    // The help text shows while the pointer rests on a button.
    connect(b, &Boton2014::AbrirAyudas, this, [this](QString& texto) {
        TextoAyudafrm::Instancia().MostrarAyuda(int(std::lround(x_)), int(std::lround(y_)), texto);
    });
    connect(b, &Boton2014::MouseOut, this, [] { TextoAyudafrm::Descargar(); });
}

void MenuFrm::Mostrar(FuenteMenuFrm* barra, double X, double Y, double AltoDisponible, const QString& Lista) {
    lista_ = Lista;
    show();
    raise();
    // While the menu is already showing, only the list is replaced; the position, bar and buttons
    // stay as they are.
    if (mostrado_) return;
    x_ = X;
    y_ = Y;
    ocupado_ = false;
    barra_ = barra;
    // Null when the bar is not a QObject; ClicBotón then does not call it.
    vidaBarra_ = dynamic_cast<QObject*>(barra);
    ReiniciarVigilancia();

    // Drops the copies of the previous showing but keeps button 0, which CopiarBotón needs.
    while (botones_.size() > 1) {
        delete botones_.back();
        botones_.pop_back();
    }
    FijarAlto(this, AltoDisponible - 780);
    // With AltoDisponible at 8780 the window is 8000 high and the first button's top is at 6000;
    // if that button is 800 high and visible, the next goes to 5200.
    double arriba = Alto(this) - 2000;
    const int n = barra_ ? barra_->NBotones() : 0;
    for (int i = 0; i < n; ++i) {
        Boton2014* b = botones_[0];
        if (i > 0) {
            b = CopiarBotón(botones_[0], this);
            botones_.push_back(b);
        }
        // Button 0 is skipped because the constructor connected it.
        if (i > 0) Conectar(b, i);
        FijarArriba(b, arriba);
        b->setPictureNormal(barra_->BotonIconPicture(i));
        const bool visible = barra_->PropiedadesBotones(i, 0).toBool();
        b->setVisible(visible);
        // The buttons stack upward; a hidden one leaves its place to the next.
        if (visible) arriba -= Alto(b);
        b->setCaption(barra_->PropiedadesBotones(i, 1).toString());
        b->setTextoAyuda(barra_->PropiedadesBotones(i, 2).toString());
    }
    // Y is the bottom edge of the menu, so the window is moved up by its own height.
    move(PxX(X + 22), PxY(Y - Alto(this)));
    mostrado_ = true;
    AplicarTransparencia(this, 220);
}

void MenuFrm::Salir() {
    // Once the pointer has moved over the window, this request is ignored until the menu is
    // hidden.
    if (!entrado_) Cerrar();
}

void MenuFrm::Cerrar() {
    if (isVisible()) done(QDialog::Rejected);
    mostrado_ = false;
    entrado_ = false;
}

void MenuFrm::ClicBotón(int i) {
    ocupado_ = true;
    TextoAyudafrm::Descargar();
    const double x = Ancho(this) + x_;
    // The top of the window is y_ less its height: with y_ at 9000, a height of 8000 and a button
    // top of 6000, the sub-menu opens at 7000, beside the button.
    const double y = (y_ - Alto(this)) + Arriba(botones_.at(std::size_t(i)));
    const auto lista = SubListaDeBotón(lista_, i);
    int operación = 0;
    // No list for this button closes the menu and runs nothing, whereas an empty list runs
    // operation 0 without a sub-menu.
    if (!lista) {
        ocupado_ = false;
        Cerrar();
        return;
    }
    if (!lista->isEmpty()) {
        const auto elegida = OperaciónDeRespuesta(MostrarSubMenú(int(std::lround(x)), int(std::lround(y)), *lista));
        if (!elegida) {
            // Closed without a choice: the menu closes and nothing runs.
            ocupado_ = false;
            Cerrar();
            return;
        }
        operación = *elegida;
    }
    ocupado_ = false;
    Cerrar();
    // Called last, so the menu is already closed when the operation starts.
    if (barra_ && vidaBarra_) barra_->EjecutarMenú(i, operación);
}

void MenuFrm::mouseMoveEvent(QMouseEvent* e) {
    // The colour changes only at the first move of a showing; hideEvent puts white back for the
    // next one.
    if (!entrado_) {
        entrado_ = true;
        QPalette pl = palette();
        pl.setColor(QPalette::Window, lustrin::ColorQt(lustrin::SistemaCaraBotón));
        setPalette(pl);
    }
    VentanaEmergente::mouseMoveEvent(e);
}

void MenuFrm::hideEvent(QHideEvent* e) {
    mostrado_ = false;
    entrado_ = false;
    QPalette pl = palette();
    pl.setColor(QPalette::Window, Qt::white);
    setPalette(pl);
    VentanaEmergente::hideEvent(e);
}

}  // namespace telarin
