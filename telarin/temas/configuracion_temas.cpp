/*
 * A modal dialog that edits the program's theme: a set of colours plus the letter size, typeface
 * and bold flag. MostrasTemas loads the stored settings into the widgets, runs the dialog and
 * returns when it closes. Edits stay in colores_ and the widgets until GrabarTema writes them;
 * closing in another way drops them, since the next showing loads again. Colour tables, samples
 * and stored keys share one index, so their order must agree. A timer closes the dialog without
 * saving once the pointer has stayed outside for a while.
 */
#include "telarin/temas/configuracion_temas.h"

#include "telarin/formato/fechas.h"
#include "telarin/nucleo/pantalla.h"

#include <QCheckBox>
#include <algorithm>
#include <QColorDialog>
#include <QCursor>
#include <QEvent>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace telarin {

namespace {
// These are the names under which the settings are stored; changing one would leave values already
// saved under the old name unread.
const QString kTamañoLetra = QStringLiteral("TamañoLetra");
const QString kTipoLetra = QStringLiteral("TipoLetra");
const QString kNegrita = QStringLiteral("SWNegrita");
const QString kFechaLetra = QStringLiteral("FechaLetra");
const QString kFechaNegrita = QStringLiteral("FechaNegrita");
const QString kFechaTipoLetra = QStringLiteral("FechaTipoLetra");

// Changes only the palette, so the label must have autoFillBackground on for the colour to show.
void Pintar(QLabel* etiqueta, ColorTema color) {
    QPalette p = etiqueta->palette();
    p.setColor(QPalette::Window, ColorQt(color));
    etiqueta->setPalette(p);
}
}  // namespace

void ListaTiposLetra::showPopup() {
    // Emitted before the list opens, so listaAbierta_ is already set when the pointer moves onto a
    // popup that may reach outside the window. hidePopup mirrors this by signalling after the list
    // has closed.
    emit MostrarLista();
    QComboBox::showPopup();
}

void ListaTiposLetra::hidePopup() {
    QComboBox::hidePopup();
    emit ListaCerrada();
}

ConfiguraciónTemas::ConfiguraciónTemas(QWidget* padre) : QDialog(padre) {
    setWindowTitle(QStringLiteral("Temas del programa"));
    QPalette fondo = palette();
    fondo.setColor(QPalette::Window, QColor(224, 224, 224));
    setPalette(fondo);
    setAutoFillBackground(true);

    auto* principal = new QHBoxLayout(this);
    // The window is never smaller than its contents need: every caption and
    // ready-made theme name stays whole.
    principal->setSizeConstraint(QLayout::SetMinimumSize);
    auto* colores = new QGridLayout;
    colores->setHorizontalSpacing(4);
    colores->setVerticalSpacing(2);
    principal->addLayout(colores);

    // The measures are in twips: at 15 twips per pixel, 255 make a sample 17 pixels wide.
    const QSize muestra(TwipsAPíxelesX(255), TwipsAPíxelesY(255));
    const QStringList nombres = NombresTemasPredefinidos();
    for (int k = 0; k < CantidadTemasPredefinidos; ++k) {
        auto* b = new QPushButton(nombres[k], this);
        b->setObjectName(nombres[k]);
        // As wide as its name needs, not the style's wide default.
        b->setMinimumWidth(b->fontMetrics().horizontalAdvance(nombres[k]) + 14);
        b->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        predefinidos_[std::size_t(k)] = b;
        colores->addWidget(b, 0, 2 + k);
        // Capturing k by value ties each button to its own theme; a reference would outlive the
        // loop variable.
        connect(b, &QPushButton::clicked, this, [this, k] { AplicarTemaPredefinido(k); });
    }
    for (int i = 0; i < CantidadColoresTema; ++i) {
        const ClaveColor& c = ClavesColoresTema()[std::size_t(i)];
        colores->addWidget(new QLabel(QString::fromUtf16(c.título), this), i + 1, 0);
        auto* m = new QLabel(this);
        m->setObjectName(QStringLiteral("lblColors_%1").arg(i));
        m->setFixedSize(muestra);
        m->setAutoFillBackground(true);
        m->setFrameShape(QFrame::Box);
        m->setCursor(Qt::PointingHandCursor);
        // A QLabel has no clicked signal, so eventFilter catches the presses on the editable
        // samples.
        m->installEventFilter(this);
        muestras_[std::size_t(i)] = m;
        colores->addWidget(m, i + 1, 1);
        // The ready-made columns only show their colours.
        for (int k = 0; k < CantidadTemasPredefinidos; ++k) {
            auto* p = new QLabel(this);
            p->setFixedSize(muestra);
            p->setAutoFillBackground(true);
            p->setFrameShape(QFrame::Box);
            Pintar(p, ColoresTemaPredefinido(k)[std::size_t(i)]);
            colores->addWidget(p, i + 1, 2 + k, Qt::AlignCenter);
        }
    }

    auto* derecha = new QVBoxLayout;
    principal->addLayout(derecha);
    auto* letra = new QGridLayout;
    derecha->addLayout(letra);
    letra->addWidget(new QLabel(QStringLiteral("Tamaño letra"), this), 0, 0);
    tamaño_ = new QLineEdit(this);
    tamaño_->setObjectName(QStringLiteral("Txt_0"));
    letra->addWidget(tamaño_, 0, 1);
    letra->addWidget(new QLabel(QStringLiteral("Negrita"), this), 1, 0);
    negrita_ = new QCheckBox(this);
    negrita_->setObjectName(QStringLiteral("Txt_1"));
    letra->addWidget(negrita_, 1, 1);
    letra->addWidget(new QLabel(QStringLiteral("Tipo de letra"), this), 2, 0);
    tipoLetra_ = new ListaTiposLetra(this);
    tipoLetra_->setObjectName(QStringLiteral("Txt_2"));
    tipoLetra_->setEditable(true);
    // A typed typeface name stays as the current text without being added to the list.
    tipoLetra_->setInsertPolicy(QComboBox::NoInsert);
    letra->addWidget(tipoLetra_, 2, 1);
    connect(tipoLetra_, &ListaTiposLetra::MostrarLista, this, [this] { listaAbierta_ = true; });
    connect(tipoLetra_, &ListaTiposLetra::ListaCerrada, this, [this] { listaAbierta_ = false; });
    connect(tipoLetra_, &QComboBox::currentTextChanged, this, [this] { listaAbierta_ = false; });

    // A fixed sample of a grid and its titles.
    auto* vista = new QGroupBox(QStringLiteral("Vista previa del tema"), this);
    auto* vistaCapa = new QVBoxLayout(vista);
    vistaCapa->addWidget(new QLabel(QStringLiteral("Títulos"), vista));
    auto* tabla = new QTableWidget(3, 2, vista);
    tabla->setHorizontalHeaderLabels({QStringLiteral("Código"), QStringLiteral("Nombre")});
    tabla->verticalHeader()->hide();
    tabla->setEditTriggers(QAbstractItemView::NoEditTriggers);
    const char16_t* filas[3][2] = {{u"001", u"Producto uno"}, {u"002", u"Producto dos"}, {u"003", u"Producto tres"}};
    for (int f = 0; f < 3; ++f)
        for (int c = 0; c < 2; ++c) tabla->setItem(f, c, new QTableWidgetItem(QString::fromUtf16(filas[f][c])));
    // Both sample columns show whole: the table is as wide as its contents.
    tabla->resizeColumnsToContents();
    tabla->horizontalHeader()->setStretchLastSection(true);
    tabla->setMinimumWidth(2 * tabla->frameWidth() + tabla->columnWidth(0) + tabla->columnWidth(1) +
                           tabla->verticalScrollBar()->sizeHint().width());
    vistaCapa->addWidget(tabla);
    derecha->addWidget(vista, 1);

    auto* botones = new QHBoxLayout;
    derecha->addLayout(botones);
    grabar_ = new QPushButton(QStringLiteral("Grabar"), this);
    salir_ = new QPushButton(QStringLiteral("Salir"), this);
    // With autoDefault off, pressing Enter in another field does not trigger this button, nor the
    // next one.
    grabar_->setAutoDefault(false);
    salir_->setAutoDefault(false);
    botones->addWidget(grabar_);
    botones->addWidget(salir_);
    // Saves before closing, while the widgets still hold the edited values.
    connect(grabar_, &QPushButton::clicked, this, [this] {
        GrabarTema();
        accept();
    });
    connect(salir_, &QPushButton::clicked, this, &QDialog::reject);

    temporizador_ = new QTimer(this);
    temporizador_->setInterval(IntervaloTics(100));
    // The pointer position is passed in, so TicFuera itself does not depend on the real cursor.
    connect(temporizador_, &QTimer::timeout, this, [this] { TicFuera(QCursor::pos()); });
    // Both accept and reject emit finished, so the timer stops whichever way the dialog ends.
    connect(this, &QDialog::finished, temporizador_, &QTimer::stop);

    // The preferred size gives way to the contents: at 15 twips per pixel it is 570 by 508 pixels,
    // and larger minimums win.
    resize(std::max(TwipsAPíxelesX(8550), minimumSizeHint().width()),
           std::max(TwipsAPíxelesY(7620), minimumSizeHint().height()));

    // A replaceable function, so the colour can be chosen without this dialog box. Cancelling
    // yields an invalid QColor, which becomes nullopt and leaves the sample as it was.
    ElegirColor = [this](ColorTema actual) -> std::optional<ColorTema> {
        QColor c = QColorDialog::getColor(ColorQt(actual), this);
        if (!c.isValid()) return std::nullopt;
        return ColorRGB(c.red(), c.green(), c.blue());
    };
    // Gives the samples their fallback colours until CargarTema reads the stored ones. It must
    // follow the loop that fills muestras_, because painting uses those labels.
    for (int i = 0; i < CantidadColoresTema; ++i) FijarColorMuestra(i, ClavesColoresTema()[std::size_t(i)].respaldo);
}

ConfiguraciónTemas& ConfiguraciónTemas::Instancia() {
    // QPointer turns null if the dialog is destroyed, so the next call builds a new one instead of
    // returning a dangling reference.
    static QPointer<ConfiguraciónTemas> editor;
    if (!editor) editor = new ConfiguraciónTemas;
    return *editor;
}

// Stores the colour and repaints its sample together, which keeps what is shown equal to what
// GrabarTema will write. An index out of range is ignored.
void ConfiguraciónTemas::FijarColorMuestra(int índice, ColorTema color) {
    if (índice < 0 || índice >= CantidadColoresTema) return;
    colores_[std::size_t(índice)] = color;
    PintarMuestra(índice);
}

void ConfiguraciónTemas::PintarMuestra(int índice) {
    Pintar(muestras_[std::size_t(índice)], colores_[std::size_t(índice)]);
}

void ConfiguraciónTemas::CargarTema() {
    for (int i = 0; i < CantidadColoresTema; ++i) {
        const ClaveColor& c = ClavesColoresTema()[std::size_t(i)];
        FijarColorMuestra(i, LeerColorTema(QString::fromUtf16(c.clave), c.respaldo));
    }
    // The loaded size, typeface and bold flag are kept as the baseline that GrabarTema compares
    // with to decide which dates to write.
    tamañoCargado_ = LeerAjusteTema(kTamañoLetra, QString::number(TamañoLetraInicial));
    tamaño_->setText(tamañoCargado_);

    // Clearing and refilling the list changes its current text several times; signals are blocked
    // so that the handlers do not run for these steps.
    tipoLetra_->blockSignals(true);
    tipoLetra_->clear();
    tipoLetra_->addItems(QFontDatabase::families());
    tipoLetraCargado_ = LeerAjusteTema(kTipoLetra, TipoLetraInicial());
    // The box is editable, so a stored typeface that is not installed still appears and is saved
    // back unchanged.
    tipoLetra_->setCurrentText(tipoLetraCargado_);
    tipoLetra_->blockSignals(false);

    // Text that is not a number converts to 0 and means not bold; a nonzero number such as 1 or -1
    // means bold.
    negritaCargada_ = LeerAjusteTema(kNegrita, QString::number(NegritaInicial)).trimmed().toInt() != 0;
    negrita_->setChecked(negritaCargada_);
}

// Replaces only the colours in the dialog: letter settings stay, and nothing is stored until
// GrabarTema runs.
void ConfiguraciónTemas::AplicarTemaPredefinido(int tema) {
    if (tema < 0 || tema >= CantidadTemasPredefinidos) return;
    const auto& colores = ColoresTemaPredefinido(tema);
    for (int i = 0; i < CantidadColoresTema; ++i) FijarColorMuestra(i, colores[std::size_t(i)]);
}

void ConfiguraciónTemas::GrabarTema(const QDateTime& ahora) {
    for (int i = 0; i < CantidadColoresTema; ++i)
        GuardarAjusteTema(QString::fromUtf16(ClavesColoresTema()[std::size_t(i)].clave),
                          TextoColor(colores_[std::size_t(i)]));
    GuardarAjusteTema(kTamañoLetra, tamaño_->text());
    GuardarAjusteTema(kTipoLetra, tipoLetra_->currentText());
    GuardarAjusteTema(kNegrita, negrita_->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    const QString sello = TextoFechaHora(ahora);
    // A date is written only for a letter setting that differs from its loaded value: size "9"
    // changed to "10" stamps FechaLetra alone. The comparison is by text, so "09" also counts as a
    // change. Colours carry no date.
    if (tamaño_->text() != tamañoCargado_) GuardarAjusteTema(kFechaLetra, sello);
    if (negrita_->isChecked() != negritaCargada_) GuardarAjusteTema(kFechaNegrita, sello);
    if (tipoLetra_->currentText() != tipoLetraCargado_) GuardarAjusteTema(kFechaTipoLetra, sello);
}

void ConfiguraciónTemas::ClicMuestra(int índice) {
    if (índice < 0 || índice >= CantidadColoresTema || !ElegirColor) return;
    if (auto c = ElegirColor(colores_[std::size_t(índice)])) FijarColorMuestra(índice, *c);
}

void ConfiguraciónTemas::MostrasTemas(int X, int Y) {
    // The dialog object is reused, so state left from the previous showing is cleared before the
    // window opens. The timer is not started here but in enterEvent.
    listaAbierta_ = false;
    contadorFuera_ = 0;
    move(TwipsAPíxeles(X, Y));
    CargarTema();
    exec();
    temporizador_->stop();
}

// Fills the widgets with the initial theme and saves it without showing the dialog.
void ConfiguraciónTemas::CrearTemaInicial() {
    AplicarTemaPredefinido(TemaInicial);
    tamaño_->setText(QString::number(TamañoLetraInicial));
    negrita_->setChecked(NegritaInicial != 0);
    tipoLetra_->setCurrentText(TipoLetraInicial());
    const QDateTime ahora = QDateTime::currentDateTime();
    GrabarTema(ahora);
    const QString sello = TextoFechaHora(ahora);
    // GrabarTema dates only what differs from the loaded values, so the three dates are written
    // here unconditionally, with the same moment.
    GuardarAjusteTema(kFechaLetra, sello);
    GuardarAjusteTema(kFechaNegrita, sello);
    GuardarAjusteTema(kFechaTipoLetra, sello);
    hide();
}

bool ConfiguraciónTemas::TemporizadorActivo() const { return temporizador_->isActive(); }

void ConfiguraciónTemas::TicFuera(const QPoint& cursor) {
    // While the typeface list is open the count is frozen, neither growing nor returning to 0.
    if (listaAbierta_) return;
    const QRect r = frameGeometry();
    const bool dentro = cursor.x() >= r.left() && cursor.x() <= r.left() + r.width() && cursor.y() >= r.top() &&
                        cursor.y() <= r.top() + r.height();
    // Counts consecutive ticks outside the window frame in steps of 4: 24 after six ticks does not
    // pass 25, 28 after the seventh does and closes the dialog. One tick inside starts the count
    // again.
    contadorFuera_ = dentro ? 0 : contadorFuera_ + 4;
    if (contadorFuera_ > 25) {
        temporizador_->stop();
        reject();
    }
}

void ConfiguraciónTemas::enterEvent(QEnterEvent* evento) {
    QDialog::enterEvent(evento);
    // Counting begins once the pointer has entered, so a dialog opened away from the pointer does
    // not close by itself. The check avoids restarting the interval of a running timer.
    if (!temporizador_->isActive()) temporizador_->start();
}

bool ConfiguraciónTemas::eventFilter(QObject* objeto, QEvent* evento) {
    if (evento->type() == QEvent::MouseButtonPress)
        for (int i = 0; i < CantidadColoresTema; ++i)
            if (objeto == muestras_[std::size_t(i)]) {
                ClicMuestra(i);
                // Returning true consumes the press on a sample; other events go on to QDialog.
                return true;
            }
    return QDialog::eventFilter(objeto, evento);
}

}  // namespace telarin
