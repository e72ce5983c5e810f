/*
 * Edits a strip's button list on the working copy copia_, which reaches the strip when Aplicar
 * runs. MostrarControl loads the list, Reconstruir rewrites it with one record and one entry
 * button per declared button, and the field handlers store edits into the selected record. Entry k
 * stands for record k, so entradas_, copia_ and seleccionado_ must change together. Entry 0 is
 * permanent: it is the model for the others and is hidden when a rebuild finds no buttons.
 */
#include "telarin/barras/conf_prop_menu.h"

#include "comun/funciones_standar.h"
#include "telarin/barras/copia_boton.h"
#include "telarin/barras/medidas_barras.h"
#include "telarin/barras/menu_superior.h"
#include "telarin/barras/propiedades_botones.h"
#include "telarin/botones/boton2014.h"
#include "telarin/nucleo/listas_registros.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <stdexcept>

namespace telarin {

using namespace barras;

ConfPropMenu::ConfPropMenu(QWidget* padre) : QDialog(padre) {
    setWindowTitle(QStringLiteral("ConfiguracionPropiedadesMenu"));
    resize(PxX(5835), PxY(8130));

    auto* lblCantidad = new QLabel(QStringLiteral("CantidadBotones:"), this);
    Ubicar(lblCantidad, 120, 240, 1500, 285);
    txtCantidad_ = new QLineEdit(this);
    Ubicar(txtCantidad_, 1680, 240, 900, 285);
    txtCantidad_->installEventFilter(this);
    connect(txtCantidad_, &QLineEdit::editingFinished, this, &ConfPropMenu::SalirCantidad);

    lista_ = new QWidget(this);
    Ubicar(lista_, 0, 0, 2700, 8130);
    // The list covers the area of the count label and field and was created after them, so it is
    // sent behind or it would cover both.
    lista_->lower();
    Boton2014* e0 = new Boton2014(lista_);
    e0->setButtonType(Boton2014::OfficeXP);
    Ubicar(e0, 0, 720, 2655, 300);
    e0->hide();
    entradas_.push_back(e0);
    connect(e0, &Boton2014::Click, this, [this] { ElegirEntrada(0); });

    auto* encabezado = new QLabel(QStringLiteral("Propiededes"), this);
    Ubicar(encabezado, 2880, 720, 2700, 285);
    auto* lblTítulo = new QLabel(QStringLiteral("Título del boton"), this);
    Ubicar(lblTítulo, 2880, 1080, 2700, 255);
    txtTítulo_ = new QLineEdit(this);
    Ubicar(txtTítulo_, 2880, 1340, 2700, 285);
    auto* lblAncho = new QLabel(QStringLiteral("Ancho del boton"), this);
    Ubicar(lblAncho, 2880, 1740, 2700, 255);
    txtAncho_ = new QLineEdit(this);
    txtAncho_->setAlignment(Qt::AlignRight);
    Ubicar(txtAncho_, 2880, 2000, 1200, 285);

    connect(txtTítulo_, &QLineEdit::editingFinished, this, &ConfPropMenu::SalirTítulo);
    auto marcar = [this] {
        if (!cargando_) cambiada_ = true;
    };
    // textEdited reports typing and not setText, so filling the fields from code does not mark the
    // page as changed.
    connect(txtTítulo_, &QLineEdit::textEdited, this, marcar);
    connect(txtAncho_, &QLineEdit::textEdited, this, marcar);
}

void ConfPropMenu::MostrarControl(MenuSuperior* strip) {
    strip_ = strip;
    // A null strip is shown as an empty list.
    copia_ = strip_ ? strip_->PropiedadesBotones() : QString();
    cantidad_ = CantidadBotonesLista(copia_);
    txtCantidad_->setText(QString::number(cantidad_));
    cambiada_ = false;
    if (cantidad_ > 0) {
        Reconstruir();
        MostrarRegistro(0);
    }
}

void ConfPropMenu::Aplicar() {
    if (strip_) strip_->setPropiedadesBotones(copia_);
    cambiada_ = false;
}

// Builds the records and the entry buttons anew for cantidad_. Surplus records are dropped and
// added ones get a default title, while the remaining records keep their titles and widths.
void ConfPropMenu::Reconstruir() {
    // The old list is the source of titles and widths while copia_ is being refilled, so it is set
    // aside before the clear.
    const QString anterior = copia_;
    copia_.clear();
    while (entradas_.size() > 1) {
        delete entradas_.back();
        entradas_.pop_back();
    }
    if (cantidad_ < 1) {
        entradas_[0]->hide();
        return;
    }
    double arriba = 720;
    for (int i = 0; i < cantidad_; ++i) {
        QString título = TítuloBotónLista(anterior, i);
        // A title read as "-1" becomes "Boton " and the index: the third record gets "Boton 2".
        if (título == QStringLiteral("-1")) título = QStringLiteral("Boton ") + QString::number(i);
        const double ancho = AnchoBotónLista(anterior, i);
        copia_ += título + QStringLiteral("|") + QString::number(ancho) + QStringLiteral(";");
        Boton2014* b = entradas_[0];
        if (i > 0) {
            b = CopiarBotón(entradas_[0], lista_);
            entradas_.push_back(b);
            // The captured index matches the entry's place in entradas_, because entries are
            // appended in order and removed from the end.
            connect(b, &Boton2014::Click, this, [this, i] { ElegirEntrada(i); });
        }
        FijarArriba(b, arriba);
        b->setCaption(título);
        b->show();
        // Leaves 50 twips between entries: the first, at 720 and 300 high, puts the second near
        // 1070.
        arriba = Arriba(b) + Alto(b) + 50;
    }
    cargando_ = true;
    txtTítulo_->setText(entradas_[0]->Caption());
    cargando_ = false;
    // The former selection may lie past the new end, so it returns to the first entry.
    seleccionado_ = 0;
}

void ConfPropMenu::MostrarRegistro(int i) {
    cargando_ = true;
    txtTítulo_->setText(comun::DevolverCampoMatrixD(copia_, i, 0, 1, QStringLiteral(";"), QStringLiteral("|")));
    txtAncho_->setText(comun::DevolverCampoMatrixD(copia_, i, 1, 0, QStringLiteral(";"), QStringLiteral("|")));
    cargando_ = false;
}

void ConfPropMenu::ElegirEntrada(int k) {
    // Choosing the current entry again does nothing, so text still being typed is not overwritten
    // from the copy.
    if (k == seleccionado_ || k < 0 || k >= int(entradas_.size())) return;
    try {
        // The fields still show the entry being left, so they are stored under the old
        // seleccionado_ before MostrarRegistro refills them.
        copia_ = comun::GrabarCampoMatrix(copia_, seleccionado_, txtTítulo_->text() + QStringLiteral("|") + txtAncho_->text(),
                                          QStringLiteral(";"));
    } catch (const std::out_of_range&) {
        // A working copy without that record: nothing to write back.
    }
    seleccionado_ = k;
    MostrarRegistro(k);
}

void ConfPropMenu::SalirTítulo() {
    if (seleccionado_ >= int(entradas_.size()) || cantidad_ < 1) return;
    try {
        // Replaces field 0 alone, leaving the width. If the record does not exist this throws
        // before the caption changes, so the entry and the copy stay in step.
        copia_ = GrabarCampoMatrixD(copia_, seleccionado_, 0, txtTítulo_->text());
        entradas_[std::size_t(seleccionado_)]->setCaption(txtTítulo_->text());
    } catch (const std::out_of_range&) {
    }
}

void ConfPropMenu::SalirCantidad() {
    bool ok = false;
    const int n = txtCantidad_->text().trimmed().toInt(&ok);
    // Only a whole number from 0 up changes the list.
    if (!ok || n < 0 || n == cantidad_) return;
    cantidad_ = n;
    Reconstruir();
    // Reconstruir fills in just the title; this also loads the first record's width.
    if (cantidad_ > 0) MostrarRegistro(0);
    cambiada_ = true;
}

bool ConfPropMenu::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto == txtCantidad_ && evento->type() == QEvent::KeyPress) {
        auto* e = static_cast<QKeyEvent*>(evento);
        if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
            // Moving the focus ends the edit, which runs SalirCantidad. Returning true keeps the
            // key from the dialog, where Enter could press a default button.
            focusNextChild();
            return true;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

}  // namespace telarin
