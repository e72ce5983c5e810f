/*
 * Edits a ribbon's button records on a private copy of its text. CambioSeleccion loads the copy,
 * the field boxes write into it when they lose the focus, and AplicarCambios hands it back.
 * Reconstruir is the central step: it rewrites the copy in full form, rebuilds the column of
 * buttons and returns to record 0. sucio_ marks a typed field not yet in the copy, cambiado_ a
 * copy not yet given to the ribbon.
 */
#include "telarin/barras/ribbon_propiedades.h"

#include "lustrin/medidas.h"
#include "telarin/barras/ribbon.h"
#include "telarin/botones/boton2014.h"
#include "telarin/nucleo/listas_registros.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <stdexcept>

namespace telarin {

namespace {
int PxRibbonProp(int twips) { return lustrin::TwipsAPíxeles(twips); }

// Calls the function when the box loses the focus.
class AlSalir : public QObject {
public:
    AlSalir(QObject* padre, std::function<void()> f) : QObject(padre), f_(std::move(f)) {}
    // Returning false lets the box handle its own focus event after the function has run.
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::FocusOut) f_();
        return false;
    }

private:
    std::function<void()> f_;
};
}  // namespace

RibbonPropiedades::RibbonPropiedades(QWidget* padre) : QDialog(padre) {
    setWindowTitle(QStringLiteral("Ribbon"));
    resize(PxRibbonProp(5430), PxRibbonProp(9000));
    auto* rejilla = new QGridLayout(this);
    lista_ = new QWidget(this);
    lista_->setMinimumWidth(PxRibbonProp(2000));
    rejilla->addWidget(lista_, 0, 0, 12, 1);
    // The order is that of the fields in a record: the row number i is used directly as the field
    // number.
    const char* títulos[9] = {"Título del boton", "Ancho", "Alto", "Left", "Top", "Visible", "Enabled",
                              "Alineación\nImagen", "Título"};
    for (int i = 0; i < 9; ++i) {
        rejilla->addWidget(new QLabel(QString::fromUtf8(títulos[i]), this), i, 1);
        auto* caja = new QLineEdit(this);
        if (i > 0) caja->setAlignment(Qt::AlignRight);
        // textEdited fires for typing only, not for setText, so filling the boxes from
        // MostrarCampos does not mark a change.
        connect(caja, &QLineEdit::textEdited, this, [this, i] {
            sucio_ = true;
            campoEditado_ = i;
            MarcarCambio(true);
        });
        // The filter is a child of the box and is destroyed with it.
        caja->installEventFilter(new AlSalir(caja, [this, i] { GrabarCampo(i); }));
        txtCampo_[static_cast<size_t>(i)] = caja;
        rejilla->addWidget(caja, i, 2);
    }
    rejilla->addWidget(new QLabel(QStringLiteral("CantidadBotones:"), this), 9, 1);
    txtCantidad_ = new QLineEdit(this);
    txtCantidad_->setAlignment(Qt::AlignRight);
    // Enter only moves the focus; the count is then taken by the focus-out filter below.
    connect(txtCantidad_, &QLineEdit::returnPressed, this, [this] { focusNextChild(); });
    txtCantidad_->installEventFilter(new AlSalir(txtCantidad_, [this] { CambiarCantidad(); }));
    rejilla->addWidget(txtCantidad_, 9, 2);
    // "Aplicar" hands the working copy to the ribbon; it is on while there is a change to hand.
    cmdAplicar_ = new QPushButton(QStringLiteral("Aplicar"), this);
    cmdAplicar_->setEnabled(false);
    connect(cmdAplicar_, &QPushButton::clicked, this, [this] {
        // A field or count still being typed in goes into the copy first.
        if (sucio_) GrabarCampo(campoEditado_);
        // The field must be stored before the count: a new count makes Reconstruir return to
        // record 0 and refill the boxes, which would drop the typed text.
        CambiarCantidad();
        AplicarCambios();
    });
    rejilla->addWidget(cmdAplicar_, 10, 2, Qt::AlignRight);
    rejilla->setRowStretch(11, 1);
    auto* b0 = new Boton2014(lista_);
    b0->setButtonType(Boton2014::OfficeXP);
    connect(b0, &Boton2014::Click, this, [this] { ClicOperacion(0); });
    cmdOperación_.push_back(b0);
}

Boton2014* RibbonPropiedades::CmdOperacion(int i) const {
    return i >= 0 && i < static_cast<int>(cmdOperación_.size()) ? cmdOperación_[static_cast<size_t>(i)] : nullptr;
}

void RibbonPropiedades::CambioSeleccion(Ribbon* ribbon) {
    // Set before MarcarCambio, which looks at ribbon_ to decide whether "Aplicar" can be on.
    ribbon_ = ribbon;
    sucio_ = false;
    MarcarCambio(false);
    copia_ = ribbon ? ribbon->PropiedadesBotones() : QString();
    cantidad_ = static_cast<int>(copia_.count(QLatin1Char(';')));
    txtCantidad_->setText(QString::number(cantidad_));
    // Reconstruir may fill in defaults in copia_ here without marking a change.
    if (cantidad_ > 0) Reconstruir();
}

// Expects cantidad_ to be set already: exactly that many records are written, so records past it
// are dropped and missing ones are created.
void RibbonPropiedades::Reconstruir() {
    while (cmdOperación_.size() > 1) {
        delete cmdOperación_.back();
        cmdOperación_.pop_back();
    }
    if (cantidad_ < 1) {
        cmdOperación_[0]->hide();
        copia_.clear();
        return;
    }
    QString nueva;
    int arriba = 120;
    for (int i = 0; i < cantidad_; ++i) {
        if (i > 0) {
            auto* b = new Boton2014(lista_);
            b->setButtonType(Boton2014::OfficeXP);
            connect(b, &Boton2014::Click, this, [this, i] { ClicOperacion(i); });
            cmdOperación_.push_back(b);
        }
        const QString caption = Ribbon::CampoTexto(copia_, i, 0);
        int campos[9];
        // Each field is reduced to the number the ribbon would read. A bare ";" therefore becomes
        // "|1200|300|0|0|0|0|0|0;".
        for (int c = 1; c <= 8; ++c) campos[c] = Ribbon::CampoNúmero(copia_, i, c);
        if (campos[1] <= 100) campos[1] = 1200;
        if (campos[2] <= 100) campos[2] = 300;
        nueva += caption;
        for (int c = 1; c <= 8; ++c) nueva += QLatin1Char('|') + QString::number(campos[c]);
        nueva += QLatin1Char(';');
        Boton2014* b = cmdOperación_[static_cast<size_t>(i)];
        b->setCaption(caption);
        b->setGeometry(PxRibbonProp(60), PxRibbonProp(arriba), PxRibbonProp(1800), PxRibbonProp(campos[2]));
        b->show();
        // Heights are stacked with a gap of 50: a first button 300 high at 120 puts the second at
        // 470.
        arriba += campos[2] + 50;
    }
    copia_ = nueva;
    actual_ = 0;
    MostrarCampos();
    sucio_ = false;
}

void RibbonPropiedades::MostrarCampos() {
    txtCampo_[0]->setText(Ribbon::CampoTexto(copia_, actual_, 0));
    for (int c = 1; c <= 8; ++c)
        txtCampo_[static_cast<size_t>(c)]->setText(QString::number(Ribbon::CampoNúmero(copia_, actual_, c)));
}

// Replaces the text of all the boxes, so a typed field has to be in the copy before this runs;
// GrabarCampo writes to whichever record is current.
void RibbonPropiedades::ClicOperacion(int Index) {
    if (Index < 0 || Index >= cantidad_) return;
    actual_ = Index;
    MostrarCampos();
}

void RibbonPropiedades::GrabarCampo(int campo) {
    // One flag serves the nine boxes because leaving a box stores its text before another is typed
    // in. Leaving an unedited box writes nothing.
    if (!sucio_ || cantidad_ < 1) return;
    try {
        copia_ = GrabarCampoMatrixD(copia_, actual_, campo, txtCampo_[static_cast<size_t>(campo)]->text());
    } catch (const std::out_of_range&) {
        // A record without that field: nothing to write into.
    }
    // Keeps the list button in step with the caption without a rebuild.
    if (campo == 0) cmdOperación_[static_cast<size_t>(actual_)]->setCaption(txtCampo_[0]->text());
    sucio_ = false;
}

void RibbonPropiedades::CambiarCantidad() {
    bool ok = false;
    const int n = txtCantidad_->text().trimmed().toInt(&ok);
    if (!ok || n < 0) {
        // Not a whole number: the count stays as it was.
        txtCantidad_->setText(QString::number(cantidad_));
        return;
    }
    // Leaving the box with the same count must not rebuild, as that would jump back to record 0.
    if (n == cantidad_) return;
    // The records beyond the present ones are written by Reconstruir.
    QString extendida = copia_;
    // Going from 2 to 4 appends ";;". For a smaller n the loop does not run and Reconstruir cuts
    // the text; 0 empties it.
    for (int i = cantidad_; i < n; ++i) extendida += QLatin1Char(';');
    copia_ = extendida;
    cantidad_ = n;
    Reconstruir();
    MarcarCambio(true);
}

void RibbonPropiedades::AplicarCambios() {
    // ribbon_ is a QPointer and turns null if the ribbon is destroyed while the page is open.
    if (ribbon_) ribbon_->setPropiedadesBotones(copia_);
    MarcarCambio(false);
}

void RibbonPropiedades::MarcarCambio(bool cambiado) {
    cambiado_ = cambiado;
    cmdAplicar_->setEnabled(cambiado && ribbon_);
}

}  // namespace telarin
