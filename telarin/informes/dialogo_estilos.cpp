/*
 * Edits a working copy of the document's named styles and hands it back only when the dialog is
 * accepted. The copy is entradas_, whose positions match the rows of the list, and fila_ tells
 * which entry the widgets show: Mostrar loads an entry into them and Guardar writes them back as
 * they change. While cargando_ is set, loading does not count as a change. Aceptar checks the
 * entries and fills the results, which ComandoEstilos writes into the document before it applies
 * the chosen style to the selection.
 */
#include "telarin/informes/dialogo_estilos.h"

#include "plataforma/bordes_parrafo.h"
#include "plataforma/documento_texto.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFontComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTextEdit>
#include <QVBoxLayout>

namespace telarin {

using plataforma::EstiloTexto;
namespace marcos = plataforma::marcos;

namespace {

// Same order as the entries of the alignment box, since its index is used directly to read this
// array.
const Qt::Alignment kAlineaciones[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight, Qt::AlignJustify};

// Tests bit by bit because the value may also hold vertical flags; with no horizontal flag found
// it answers 0, left.
int ÍndiceAlineación(Qt::Alignment a) {
    for (int i = 0; i < 4; ++i)
        if (a & kAlineaciones[i]) return i;
    return 0;
}

QLabel* Rótulo(const QString& t, QWidget* p) {
    auto* l = new QLabel(t, p);
    l->setStyleSheet(QStringLiteral("color:#303030"));
    return l;
}

// Text of a row in the list. Guardar builds it again after each edit, so the row follows changes
// of name and type.
QString Rótulo(const EstiloTexto& e) {
    return e.nombre + (e.párrafo ? QStringLiteral("  (párrafo)") : QStringLiteral("  (carácter)"));
}

}  // namespace

DiálogoEstilos::DiálogoEstilos(const std::vector<EstiloTexto>& estilos, const QString& actual,
                               const QTextBlockFormat& bloque, const QTextCharFormat& carácter, QWidget* padre)
    : DiálogoDiseño(QStringLiteral("Estilos"), padre), bloque_(bloque), carácter_(carácter) {
    auto* capa = new QHBoxLayout(Cuerpo());
    capa->setContentsMargins(0, 4, 0, 0);

    auto* izquierda = new QVBoxLayout;
    lista_ = new QListWidget(Cuerpo());
    lista_->setMinimumWidth(190);
    izquierda->addWidget(lista_, 1);
    auto* botones = new QHBoxLayout;
    auto* nuevo = new QPushButton(QStringLiteral("Nuevo"), Cuerpo());
    auto* borrar = new QPushButton(QStringLiteral("Borrar"), Cuerpo());
    botones->addWidget(nuevo);
    botones->addWidget(borrar);
    izquierda->addLayout(botones);
    capa->addLayout(izquierda);

    auto* g = new QGridLayout;
    int f = 0;
    nombre_ = new QLineEdit(Cuerpo());
    tipo_ = new QComboBox(Cuerpo());
    tipo_->addItems({QStringLiteral("Párrafo"), QStringLiteral("Carácter")});
    fuente_ = new QFontComboBox(Cuerpo());
    tamaño_ = new QDoubleSpinBox(Cuerpo());
    tamaño_->setRange(4, 96);
    tamaño_->setDecimals(1);
    negrita_ = new QCheckBox(QStringLiteral("Negrita"), Cuerpo());
    cursiva_ = new QCheckBox(QStringLiteral("Cursiva"), Cuerpo());
    subrayado_ = new QCheckBox(QStringLiteral("Subrayado"), Cuerpo());
    color_ = new QLineEdit(Cuerpo());
    color_->setPlaceholderText(QStringLiteral("#000000"));
    alineación_ = new QComboBox(Cuerpo());
    alineación_->addItems({QStringLiteral("Izquierda"), QStringLiteral("Centro"), QStringLiteral("Derecha"),
                           QStringLiteral("Justificado")});
    // The loop variable is a reference to the pointer, so the new boxes are stored in the array
    // itself and not in a copy.
    for (auto*& m : medidas_) {
        m = new QDoubleSpinBox(Cuerpo());
        m->setRange(0, 400);
        m->setDecimals(1);
    }
    interlineado_ = new QSpinBox(Cuerpo());
    interlineado_->setRange(50, 400);
    interlineado_->setSuffix(QStringLiteral(" %"));
    bordes_ = new QCheckBox(QStringLiteral("Bordes alrededor"), Cuerpo());
    // Uses the shared counter f and moves it on, so the order of these calls, together with the
    // rows added by hand, is the order on screen.
    auto fila = [&](const QString& rótulo, QWidget* w) {
        g->addWidget(Rótulo(rótulo, Cuerpo()), f, 0);
        g->addWidget(w, f++, 1);
    };
    fila(QStringLiteral("Nombre"), nombre_);
    fila(QStringLiteral("Tipo"), tipo_);
    fila(QStringLiteral("Fuente"), fuente_);
    fila(QStringLiteral("Tamaño"), tamaño_);
    auto* estilosLetra = new QHBoxLayout;
    for (QCheckBox* c : {negrita_, cursiva_, subrayado_}) estilosLetra->addWidget(c);
    g->addLayout(estilosLetra, f++, 1);
    fila(QStringLiteral("Color"), color_);
    fila(QStringLiteral("Alineación"), alineación_);
    fila(QStringLiteral("Espacio antes"), medidas_[0]);
    fila(QStringLiteral("Espacio después"), medidas_[1]);
    fila(QStringLiteral("Sangría izquierda"), medidas_[2]);
    fila(QStringLiteral("Interlineado"), interlineado_);
    g->addWidget(bordes_, f++, 1);
    muestra_ = new QLabel(QStringLiteral("AaBbCc Texto de muestra"), Cuerpo());
    muestra_->setMinimumHeight(44);
    muestra_->setStyleSheet(QStringLiteral("background:white;border:1px solid #c8ced6;padding:4px"));
    g->addWidget(muestra_, f++, 0, 1, 2);
    aplicar_ = new QCheckBox(QStringLiteral("Aplicar al texto seleccionado"), Cuerpo());
    aplicar_->setChecked(true);
    g->addWidget(aplicar_, f++, 0, 1, 2);
    capa->addLayout(g, 1);

    // The rows go in before currentRowChanged is connected, so filling the list does not call
    // Mostrar.
    for (const EstiloTexto& e : estilos) {
        entradas_.push_back({e, e.nombre});
        lista_->addItem(Rótulo(e));
    }
    connect(lista_, &QListWidget::currentRowChanged, this, [this](int r) { Mostrar(r); });
    connect(nuevo, &QPushButton::clicked, this, [this] { Nuevo(); });
    connect(borrar, &QPushButton::clicked, this, [this] { Borrar(); });
    // Loading a style sets the same widgets and emits the same signals as a user's edit. Without
    // this test, the first widget set by Mostrar would make Guardar overwrite the entry with
    // values still left from the previous one.
    auto cambio = [this] {
        if (cargando_) return;
        Guardar();
        ActualizarMuestra();
    };
    connect(nombre_, &QLineEdit::textChanged, this, cambio);
    connect(color_, &QLineEdit::textChanged, this, cambio);
    connect(tipo_, &QComboBox::currentIndexChanged, this, cambio);
    connect(alineación_, &QComboBox::currentIndexChanged, this, cambio);
    connect(fuente_, &QFontComboBox::currentFontChanged, this, cambio);
    connect(tamaño_, &QDoubleSpinBox::valueChanged, this, cambio);
    for (QDoubleSpinBox* m : medidas_) connect(m, &QDoubleSpinBox::valueChanged, this, cambio);
    connect(interlineado_, &QSpinBox::valueChanged, this, cambio);
    for (QCheckBox* c : {negrita_, cursiva_, subrayado_, bordes_}) connect(c, &QCheckBox::toggled, this, cambio);

    // Starts on the first style unless one matches the given name, ignoring case; with no styles
    // at all the row is -1.
    int inicial = entradas_.empty() ? -1 : 0;
    for (int i = 0; i < int(entradas_.size()); ++i)
        if (!actual.isEmpty() && entradas_[i].estilo.nombre.compare(actual, Qt::CaseInsensitive) == 0) inicial = i;
    // With an empty list, setCurrentRow(-1) changes nothing and emits no signal, so this call is
    // what disables the widgets in that case.
    Mostrar(-1);
    lista_->setCurrentRow(inicial);
}

void DiálogoEstilos::Mostrar(int fila) {
    // A row outside the entries is treated as none, so elsewhere a test of fila_ against 0 is
    // enough before indexing.
    fila_ = fila >= 0 && fila < int(entradas_.size()) ? fila : -1;
    cargando_ = true;
    const bool hay = fila_ >= 0;
    for (QWidget* w : std::initializer_list<QWidget*>{nombre_, tipo_, fuente_, tamaño_, negrita_, cursiva_, subrayado_,
                                                      color_, alineación_, medidas_[0], medidas_[1], medidas_[2],
                                                      interlineado_, bordes_, aplicar_})
        w->setEnabled(hay);
    if (hay) {
        const EstiloTexto& e = entradas_[fila_].estilo;
        nombre_->setText(e.nombre);
        tipo_->setCurrentIndex(e.párrafo ? 0 : 1);
        fuente_->setCurrentFont(QFont(e.fuente));
        // Keeps the family the box really shows, which may not be e.fuente when that font is not
        // installed. Guardar compares with it to tell a choice by the user from such a
        // substitution.
        fuenteMostrada_ = fuente_->currentFont().family();
        tamaño_->setValue(e.tamaño);
        negrita_->setChecked(e.negrita);
        cursiva_->setChecked(e.cursiva);
        subrayado_->setChecked(e.subrayado);
        color_->setText(e.color.name());
        alineación_->setCurrentIndex(ÍndiceAlineación(e.alineación));
        medidas_[0]->setValue(e.antes);
        medidas_[1]->setValue(e.después);
        medidas_[2]->setValue(e.sangría);
        interlineado_->setValue(int(e.interlineado));
        // Checked as soon as one side has a border, so a style with just a top line shows as
        // bordered too.
        bordes_->setChecked(e.marco & marcos::Lados);
    }
    // Must come after the type box is set: a character style has no alignment, spacing, indent or
    // border to edit.
    for (QWidget* w : std::initializer_list<QWidget*>{alineación_, medidas_[0], medidas_[1], medidas_[2], interlineado_, bordes_})
        w->setEnabled(hay && tipo_->currentIndex() == 0);
    cargando_ = false;
    ActualizarMuestra();
}

// Blank or repeated names and unfinished colours are stored here as they are, because this runs at
// each keystroke; Aceptar does the checking.
void DiálogoEstilos::Guardar() {
    if (fila_ < 0) return;
    EstiloTexto& e = entradas_[fila_].estilo;
    e.nombre = nombre_->text().trimmed();
    e.párrafo = tipo_->currentIndex() == 0;
    // The list offers the fonts installed here: a style keeps its own font unless another is chosen.
    if (fuente_->currentFont().family() != fuenteMostrada_) e.fuente = fuenteMostrada_ = fuente_->currentFont().family();
    e.tamaño = tamaño_->value();
    e.negrita = negrita_->isChecked();
    e.cursiva = cursiva_->isChecked();
    e.subrayado = subrayado_->isChecked();
    const QColor c(color_->text().trimmed());
    e.color = c;  // an invalid colour is refused on accept
    // A box with nothing chosen has index -1, which would read before the start of the array; it
    // counts as left.
    e.alineación = kAlineaciones[std::max(0, alineación_->currentIndex())];
    e.antes = medidas_[0]->value();
    e.después = medidas_[1]->value();
    e.sangría = medidas_[2]->value();
    e.interlineado = interlineado_->value();
    // Unchecking clears the whole frame, inner and double lines included. Checking gives the four
    // sides only if there were none, so a frame with just a top side is kept.
    if (!bordes_->isChecked()) e.marco = 0;
    else if (!(e.marco & marcos::Lados)) e.marco = marcos::Lados;
    e.distanciaMarco = e.marco ? 40 : 0;
    lista_->item(fila_)->setText(Rótulo(e));
    // Repeated here so that switching the type enables or disables the paragraph settings at once,
    // without choosing the row again.
    for (QWidget* w : std::initializer_list<QWidget*>{alineación_, medidas_[0], medidas_[1], medidas_[2], interlineado_, bordes_})
        w->setEnabled(e.párrafo);
}

void DiálogoEstilos::ActualizarMuestra() {
    if (fila_ < 0) {
        muestra_->setFont(font());
        muestra_->setStyleSheet(QStringLiteral("background:white;border:1px solid #c8ced6;padding:4px;color:#808080"));
        return;
    }
    const EstiloTexto& e = entradas_[fila_].estilo;
    QFont f(e.fuente);
    // The sample is capped so that it fits its label: a style of 72 points is shown at 20, while
    // the entry keeps 72.
    f.setPointSizeF(std::min(e.tamaño, 20.0));
    f.setBold(e.negrita);
    f.setItalic(e.cursiva);
    f.setUnderline(e.subrayado);
    muestra_->setFont(f);
    // Character styles carry no alignment of their own to show, so their sample is set to the
    // left.
    muestra_->setAlignment((e.párrafo ? e.alineación : Qt::AlignLeft) | Qt::AlignVCenter);
    // The colour is invalid while it is half typed; the sample then falls back to black so that
    // the style sheet can still be read.
    muestra_->setStyleSheet(QStringLiteral("background:white;padding:4px;color:%1;border:%2")
                                .arg(e.color.isValid() ? e.color.name() : QStringLiteral("#000000"),
                                     e.párrafo && e.marco ? QStringLiteral("2px solid black")
                                                          : QStringLiteral("1px solid #c8ced6")));
}

// Saves the style on screen, adds an entry made from the format at the caret, and selects it,
// which loads it into the widgets.
void DiálogoEstilos::Nuevo() {
    Guardar();
    QString nombre;
    // Starts at the number of styles plus one and goes up until the name is free: with three
    // styles it tries "Estilo 4", then "Estilo 5". Case is ignored, as in the check on accept.
    for (int n = int(entradas_.size()) + 1;; ++n) {
        nombre = QStringLiteral("Estilo %1").arg(n);
        bool usado = false;
        for (const Entrada& e : entradas_) usado |= e.estilo.nombre.compare(nombre, Qt::CaseInsensitive) == 0;
        if (!usado) break;
    }
    // The entry is stored before its row is selected, since selecting it makes Mostrar read
    // entradas_. The empty original name marks it as new, so it is not reported as renamed.
    entradas_.push_back({EstiloTexto::Desde(nombre, true, bloque_, carácter_), QString()});
    lista_->addItem(Rótulo(entradas_.back().estilo));
    lista_->setCurrentRow(int(entradas_.size()) - 1);
}

void DiálogoEstilos::Borrar() {
    if (fila_ < 0) return;
    const int f = fila_;
    // Entry and row have to go together: their position is the only link between the two.
    entradas_.erase(entradas_.begin() + f);
    fila_ = -1;  // nothing to save from the row that is gone
    delete lista_->takeItem(f);
    lista_->setCurrentRow(std::min(f, int(entradas_.size()) - 1));
    // When the last style goes, the widgets are disabled directly, whether or not the list reports
    // a change of row.
    if (entradas_.empty()) Mostrar(-1);
}

// Stops at the first entry that fails, selects its row so that the message refers to what is on
// screen, and returns false, which keeps the dialog open. The results are filled only after all
// entries pass.
bool DiálogoEstilos::Aceptar() {
    Guardar();
    for (size_t i = 0; i < entradas_.size(); ++i) {
        const EstiloTexto& e = entradas_[i].estilo;
        if (e.nombre.isEmpty()) {
            lista_->setCurrentRow(int(i));
            Refusar(QStringLiteral("Escriba el nombre del estilo."));
            return false;
        }
        // Comparing with earlier rows is enough to find any pair, and it selects the later one:
        // with "Nota" in row 0 and "nota" in row 3, row 3 is shown.
        for (size_t j = 0; j < i; ++j)
            if (entradas_[j].estilo.nombre.compare(e.nombre, Qt::CaseInsensitive) == 0) {
                lista_->setCurrentRow(int(i));
                Refusar(QStringLiteral("Ya hay un estilo llamado «%1».").arg(e.nombre));
                return false;
            }
        if (!e.color.isValid()) {
            lista_->setCurrentRow(int(i));
            Refusar(QStringLiteral("El color del estilo «%1» no es un color (por ejemplo #1f4e79).").arg(e.nombre));
            return false;
        }
    }
    resultado_.clear();
    renombrados_.clear();
    for (const Entrada& e : entradas_) {
        resultado_.push_back(e.estilo);
        // The comparison is exact here, so changing "Nota" to "nota" counts as a rename. A deleted
        // style appears neither in this map nor in the result.
        if (!e.original.isEmpty() && e.original != e.estilo.nombre) renombrados_[e.original] = e.estilo.nombre;
    }
    aplicado_ = aplicar_->isChecked() && fila_ >= 0 ? entradas_[fila_].estilo.nombre : QString();
    aceptado_ = true;
    return true;
}

void ComandoEstilos(QTextEdit& editor, plataforma::DocumentoTexto& documento, QWidget* padre) {
    QTextCursor c = editor.textCursor();
    // A character style at the caret is shown first in preference to the style of its paragraph.
    QString actual = plataforma::EstiloCarácterEn(c);
    if (actual.isEmpty()) actual = plataforma::EstiloPárrafoEn(c);
    DiálogoEstilos d(documento.estilos, actual, c.blockFormat(), c.charFormat(), padre);
    MostrarDiálogoDiseño(d);
    if (!d.Aceptado()) return;
    // The definitions go in before the style is applied, because the chosen style may be new or
    // renamed and is looked up in the document by name.
    plataforma::DefinirEstilos(documento, d.Estilos(), d.Renombrados());
    if (!d.EstiloAplicado().isEmpty()) {
        c = editor.textCursor();
        plataforma::AplicarEstilo(documento, c, d.EstiloAplicado());
        const plataforma::EstiloTexto* e = plataforma::BuscarEstilo(documento, d.EstiloAplicado());
        if (e && !e->párrafo && !c.hasSelection()) {
            // What is typed next takes the character style.
            QTextCharFormat f = e->FormatoCarácter();
            // Stores the style's name along with its looks, so that typed text belongs to the
            // style and does not merely resemble it.
            f.setProperty(plataforma::PropiedadEstiloCarácter, e->nombre);
            editor.mergeCurrentCharFormat(f);
        }
    }
    editor.viewport()->update();
}

}  // namespace telarin
