/*
 * Runs a dialog that edits the buttons of a bar one at a time. MostrarControl reads each button's
 * flag, help text and caption into entradas_ and banderas_, two vectors kept in step by index, and
 * fills the boxes from the entry at seleccionado_. Typed text waits in the page and goes to the
 * bar through CambiarPropiedad when another entry is picked; a click on the switch writes at once.
 * Until MostrarControl has been given a bar, the actions have nothing to write to.
 */
#include "telarin/barras/prop_toolbar.h"

#include "telarin/barras/botones_editables.h"
#include "telarin/barras/copia_boton.h"
#include "telarin/barras/medidas_barras.h"
#include "telarin/barras/propiedades_botones.h"
#include "telarin/botones/boton2014.h"
#include "telarin/botones/checkbox.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace telarin {

using namespace barras;

PropToolBar::PropToolBar(QWidget* padre) : QDialog(padre) {
    setWindowTitle(QStringLiteral("PropToolBar"));
    resize(PxX(6345), PxY(7440));

    lista_ = new QWidget(this);
    Ubicar(lista_, 0, 0, 2100, 7440);
    // Entry 0 is built once and outlives each refill: LlenarLista deletes only the entries behind
    // it and NuevaEntrada copies it, so entradas_[0] can be used without a size check.
    Boton2014* e0 = new Boton2014(lista_);
    e0->setButtonType(Boton2014::Personalizado);
    Ubicar(e0, 240, 240, 1575, 405);
    e0->hide();
    entradas_.push_back(e0);
    banderas_.push_back(QString());
    connect(e0, &Boton2014::Click, this, [this] { ElegirEntrada(0); });

    auto* lblPropiedades = new QLabel(QStringLiteral("Propiededes boton:"), this);
    Ubicar(lblPropiedades, 2280, 240, 1700, 255);
    lblIndex_ = new QLabel(QStringLiteral("0"), this);
    Ubicar(lblIndex_, 4000, 240, 600, 255);

    auto* lblAyuda = new QLabel(QStringLiteral("Texto de ayuda del boton"), this);
    Ubicar(lblAyuda, 2280, 720, 3660, 255);
    txtTítulo_ = new QPlainTextEdit(this);
    Ubicar(txtTítulo_, 2280, 1000, 3660, 1995);

    auto* lblCaption = new QLabel(QStringLiteral("Título del botón"), this);
    Ubicar(lblCaption, 2280, 3120, 3660, 255);
    txtCaption_ = new QLineEdit(this);
    Ubicar(txtCaption_, 2280, 3400, 3660, 315);
    // The selected entry's caption follows the box as it is typed.
    connect(txtCaption_, &QLineEdit::textChanged, this, [this](const QString& t) {
        // setText in MostrarSeleccionado raises textChanged as well; mostrando_ keeps that refill
        // from being handled as typing.
        if (mostrando_ || seleccionado_ >= int(entradas_.size())) return;
        entradas_[std::size_t(seleccionado_)]->setCaption(t);
    });

    chkVisible_ = new CheckBox(this);
    chkVisible_->setCaption(QStringLiteral("Mostrar boton"));
    Ubicar(chkVisible_, 2280, 3840, 3660, 300);
    connect(chkVisible_, &CheckBox::Click, this, &PropToolBar::ClicMostrarBotón);

    const char* títulos[] = {"Agregar", "Borrar", "Guardar y salir"};
    for (int i = 0; i < 3; ++i) {
        auto* b = new Boton2014(this);
        b->setButtonType(Boton2014::KDE2);
        b->setCaption(QString::fromUtf8(títulos[i]));
        // A step of 1260 is the width of 1200 plus a gap of 60: the lefts are 2280, 3540 and 4800.
        Ubicar(b, 2280 + i * 1260, 6600, 1200, 405);
        cmd_.push_back(b);
    }
    connect(cmd_[0], &Boton2014::Click, this, &PropToolBar::Agregar);
    connect(cmd_[1], &Boton2014::Click, this, &PropToolBar::Borrar);
    // Every edit is already in the bar: leaving the page is all that is left.
    connect(cmd_[2], &Boton2014::Click, this, &QDialog::accept);
}

void PropToolBar::MostrarControl(BotonesEditables* control) {
    control_ = control;
    // Reset before LlenarLista, which ends by showing seleccionado_; an index left from a longer
    // bar could lie past the new entries.
    seleccionado_ = 0;
    cantidad_ = control_ ? control_->NBotones() : 0;
    LlenarLista();
    // Pictures are set last because LlenarLista creates the entries. A null control gives
    // cantidad_ 0, so the loop does not reach control_.
    for (int i = 0; i < cantidad_ && i < int(entradas_.size()); ++i)
        entradas_[std::size_t(i)]->setPictureNormal(control_->BotonIconPicture(i));
    llenada_ = true;
}

// The click handler keeps i by value, so i must equal the position the new entry takes. It stays
// right because entries are removed from the end only.
Boton2014* PropToolBar::NuevaEntrada(int i) {
    Boton2014* b = CopiarBotón(entradas_[0], lista_);
    entradas_.push_back(b);
    banderas_.push_back(QString());
    connect(b, &Boton2014::Click, this, [this, i] { ElegirEntrada(i); });
    return b;
}

void PropToolBar::LlenarLista() {
    while (entradas_.size() > 1) {
        delete entradas_.back();
        entradas_.pop_back();
        banderas_.pop_back();
    }
    // With no buttons entry 0 is hidden and kept as the model for the next fill.
    if (cantidad_ < 1) {
        entradas_[0]->hide();
        return;
    }
    auto cargar = [this](int i) {
        Boton2014* b = entradas_[std::size_t(i)];
        banderas_[std::size_t(i)] = control_->DevolverPropiedad(i, 0);
        b->setTextoAyuda(control_->DevolverPropiedad(i, 1));
        b->setCaption(control_->DevolverPropiedad(i, 2));
        b->show();
    };
    cargar(0);
    for (int i = 1; i < cantidad_; ++i) {
        // Taken before NuevaEntrada, which appends to entradas_ and would make back() the new
        // entry itself. A previous top of 240 and height of 405 put the next one at 240 + 405 + 50
        // = 695.
        Boton2014* anterior = entradas_.back();
        Boton2014* b = NuevaEntrada(i);
        FijarArriba(b, Arriba(anterior) + Alto(anterior) + 50);
        cargar(i);
    }
    MostrarSeleccionado();
}

void PropToolBar::MostrarSeleccionado() {
    if (seleccionado_ >= int(entradas_.size())) return;
    const std::size_t s = std::size_t(seleccionado_);
    mostrando_ = true;
    // These two copies are what ElegirEntrada compares the boxes with to tell whether the user
    // changed anything.
    ayudaMostrada_ = entradas_[s]->TextoAyuda();
    títuloMostrado_ = entradas_[s]->Caption();
    txtTítulo_->setPlainText(ayudaMostrada_);
    txtCaption_->setText(títuloMostrado_);
    // The switch reads "Mostrar boton": ticked for a flag that shows the button.
    chkVisible_->setValue(BanderaMuestra(banderas_[s]) ? CheckBox::Checked : CheckBox::Unchecked);
    lblIndex_->setText(QString::number(seleccionado_));
    mostrando_ = false;
}

void PropToolBar::ElegirEntrada(int k) {
    // A click on the entry already shown does nothing, so it neither writes to the bar nor refills
    // the boxes.
    if (k == seleccionado_ || !control_ || k < 0 || k >= int(entradas_.size())) return;
    const std::size_t s = std::size_t(seleccionado_);
    // A change in either box writes all three fields of the old entry. The caption reached the
    // entry while it was typed; the help text has no such handler and is copied here first.
    if (txtCaption_->text() != títuloMostrado_ || txtTítulo_->toPlainText() != ayudaMostrada_) {
        entradas_[s]->setTextoAyuda(txtTítulo_->toPlainText());
        control_->CambiarPropiedad(seleccionado_, banderas_[s], entradas_[s]->TextoAyuda(), entradas_[s]->Caption());
    }
    // Moved only after the write, which needs the old index.
    seleccionado_ = k;
    MostrarSeleccionado();
}

void PropToolBar::ClicMostrarBotón() {
    // Tested against cantidad_ and not entradas_.size(): for a bar without buttons the hidden
    // entry 0 still exists but stands for no button.
    if (!control_ || seleccionado_ >= cantidad_) return;
    const std::size_t s = std::size_t(seleccionado_);
    // Ticked shows the button (flag 0); clear hides it (flag 1).
    banderas_[s] = chkVisible_->Value() == CheckBox::Checked ? QStringLiteral("0") : QStringLiteral("1");
    control_->CambiarPropiedad(seleccionado_, banderas_[s], entradas_[s]->TextoAyuda(), entradas_[s]->Caption());
}

// The entries are left as they are here; they are read again when MostrarControl runs.
void PropToolBar::Agregar() {
    if (control_) control_->AgregarBoton();
}

void PropToolBar::Borrar() {
    // Index 0 is valid in entradas_ whatever number of buttons remains.
    seleccionado_ = 0;
    if (control_) control_->BorrarBoton();
}

}  // namespace telarin
