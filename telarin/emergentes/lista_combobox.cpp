/*
 * Shows the pop-up list in which a combo box value is searched and chosen. MostrarFiltro has
 * Preparar read the description, then shows the window and waits in a local event loop. The list
 * holds either fixed items, narrowed by their beginnings, or database rows fetched by PasoFiltro
 * and narrowed by any part of the text. eventFilter turns keys, focus changes and clicks into the
 * steps that settle resultado_: the choice joined with "|", "-1" for a cancel, or "|" when closed
 * from outside or by itself. swClic_ tells a choice from a mere change of row, and decidiendo_
 * marks the answer as settled.
 */
#include "telarin/emergentes/lista_combobox.h"

#include "comun/bdatos_funciones.h"
#include "comun/funciones_standar.h"
#include "lustrin/fuentes.h"
#include "lustrin/medidas.h"
#include "plataforma/dialogos.h"
#include "telarin/nucleo/sesion.h"

#include <QEventLoop>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

namespace telarin {

using lustrin::TwipsAPíxeles;

namespace {
// Limits the database rows listed at a time; fixed items are listed whole.
constexpr int MáximoFilas = 31;

// The search field keeps what the box handed on, with the cursor after it:
// the dialog's showing gives it the focus as if by Tab, which would select the
// text, and the next key typed would replace the first one.
class CampoBúsquedaLista : public QLineEdit {
public:
    using QLineEdit::QLineEdit;

protected:
    void focusInEvent(QFocusEvent* e) override {
        if (e->reason() == Qt::TabFocusReason || e->reason() == Qt::BacktabFocusReason ||
            e->reason() == Qt::ShortcutFocusReason) {
            // QLineEdit selects its whole text for these three reasons, so it gets a new event
            // with another reason and still does the rest of its focus work.
            QFocusEvent sinSelección(QEvent::FocusIn, Qt::OtherFocusReason);
            QLineEdit::focusInEvent(&sinSelección);
            return;
        }
        QLineEdit::focusInEvent(e);
    }
};
}  // namespace

// Builds a LIKE pattern that finds the text anywhere and takes its wildcards literally: "10%"
// becomes "%10\%%". The backslash is doubled first; done last, it would also double the ones just
// added before % and _. The statement has to name the backslash in its ESCAPE clause, as
// PasoFiltro does. An empty text gives "%%".
QString PatrónContiene(const QString& texto) {
    QString t = texto;
    t.replace(u'\\', QStringLiteral("\\\\"));
    t.replace(u'%', QStringLiteral("\\%"));
    t.replace(u'_', QStringLiteral("\\_"));
    return u'%' + t + u'%';
}

ListaComboBox::ListaComboBox(QWidget* padre) : VentanaEmergente(padre) {
    // A pop-up in the window system's sense: while it shows, every key typed
    // comes to it, also the keys that were already on their way to the box
    // that opened it (a fast typist's second and third keys). A modal window
    // would let the box's window drop them. Clicks elsewhere close it.
    setWindowFlags(Qt::Popup | Qt::FramelessWindowHint);
    setModal(false);

    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);

    txtFiltro_ = new CampoBúsquedaLista(this);
    txtFiltro_->setFrame(false);
    txtFiltro_->setFont(lustrin::Fuente(QStringLiteral("Arial"), 8, true));
    QPalette pt = txtFiltro_->palette();
    pt.setColor(QPalette::Text, palette().color(QPalette::Dark));
    txtFiltro_->setPalette(pt);
    txtFiltro_->installEventFilter(this);
    connect(txtFiltro_, &QLineEdit::textChanged, this, &ListaComboBox::TextoCambiado);

    lstFiltro_ = new QListWidget(this);
    lstFiltro_->setFont(lustrin::Fuente(QStringLiteral("Arial"), 8.25, true));
    lstFiltro_->setFrameShape(QFrame::NoFrame);
    QPalette pl = lstFiltro_->palette();
    pl.setColor(QPalette::Base, QColor(224, 224, 224));
    pl.setColor(QPalette::Text, palette().color(QPalette::Highlight));
    lstFiltro_->setPalette(pl);
    lstFiltro_->hide();
    lstFiltro_->installEventFilter(this);
    lstFiltro_->viewport()->installEventFilter(this);
    connect(lstFiltro_, &QListWidget::currentRowChanged, this, [this](int fila) {
        if (fila >= 0) ClicLista();
    });

    img_ = new QLabel(this);
    img_->setScaledContents(true);
    img_->setPixmap(IconoCerrar(16));
    img_->setCursor(Qt::PointingHandCursor);
    img_->hide();
    img_->installEventFilter(this);
    setTabOrder(txtFiltro_, lstFiltro_);
}

// The same window serves one opening after another, so Preparar clears the state left by the last.
// If it is destroyed, the QPointer turns null and the next call builds another.
ListaComboBox& ListaComboBox::Instancia() {
    static QPointer<ListaComboBox> instancia;
    if (!instancia) instancia = new ListaComboBox();
    return *instancia;
}

QString ListaComboBox::MostrarFiltro(int x, int y, const QString& datosFiltro, const QString& listaDatos,
                                     int cantBusqueda, const plataforma::Valores& valoresCondición) {
    // When the description names no field to show, Preparar answers false and the empty text it
    // left goes straight back to the caller.
    if (Preparar(x, y, datosFiltro, listaDatos, cantBusqueda, valoresCondición)) {
        // Its own loop rather than a modal one, so that keys sent to the box's
        // window still reach the search (see the constructor).
        QEventLoop bucle;
        connect(this, &QDialog::finished, &bucle, &QEventLoop::quit);
        show();
        // Checked after show because the pop-up may already have been decided or closed by then;
        // finished would have been emitted before the loop started, and nothing would be left to
        // end it.
        if (isVisible() && !decidiendo_) bucle.exec(QEventLoop::DialogExec);
    }
    // The answer is already plain text, so the fetched rows need not stay in memory with the
    // instance.
    filas_.clear();
    filasListadas_.clear();
    return resultado_;
}

// Reads the "|"-fields of datosFiltro: width in twips, starting text, fields, table, condition and
// order. "2400|an|Id,Nombre|Clientes|-1|-1" searches Nombre in Clientes, starting with "an",
// without a condition or a listing on opening. A listaDatos that is not empty gives the fixed
// items, and the fields after the second are then not read. Answers false only when there is no
// field to show.
bool ListaComboBox::Preparar(int x, int y, const QString& datosFiltro, const QString& listaDatos,
                             int cantBusqueda, const plataforma::Valores& valoresCondición) {
    // A new opening: every switch off, answer "cancelled" until something sets it.
    mínimo_ = cantBusqueda;
    consultaHecha_ = swEnter_ = swClic_ = swCondición_ = textoLibre_ = decidiendo_ = false;
    resultado_ = QStringLiteral("-1");
    ordenAlAbrir_.clear();
    consultas_ = 0;
    últimaConsulta_.clear();
    filas_.clear();
    filasListadas_.clear();
    items_.clear();
    posiciones_.clear();
    ReiniciarVigilancia();

    const bool bloqueo = txtFiltro_->blockSignals(true);
    // modoLista_ still has the previous opening's value, so an unblocked clear would run that
    // mode's filter step with old settings.
    txtFiltro_->clear();
    txtFiltro_->blockSignals(bloqueo);
    lstFiltro_->clear();

    const int anchoTwips = comun::Campo_MT(datosFiltro, 0, QStringLiteral("|")).toInt();
    resize(std::max(TwipsAPíxeles(anchoTwips), TwipsAPíxeles(600)), TwipsAPíxeles(2060));
    ColocarEn(x, y);
    // Called outright because Qt holds back the resize event of a hidden window until it is shown.
    Distribuir();

    modoLista_ = !listaDatos.isEmpty();
    QString inicial = comun::Campo_MT(datosFiltro, 1, QStringLiteral("|"));
    if (inicial == QLatin1String("-1")) inicial.clear();
    if (modoLista_) {
        items_ = listaDatos.split(u'|');
        LlenarLista();
        // The key that opened the list narrows it at once, as later keys do.
        if (!inicial.isEmpty()) {
            // Reaches AutoCompletar_TextBox through textChanged, so items_ has to be filled first.
            txtFiltro_->setText(inicial);
            txtFiltro_->setCursorPosition(static_cast<int>(inicial.size()));
        }
    } else {
        condición_ = comun::Campo_MT(datosFiltro, 4, QStringLiteral("|"));
        // One or two characters count as no condition, which also rules out "-1".
        swCondición_ = condición_.size() > 2;
        // These values fill the condition's "?" marks. Without the condition they must go too, or
        // PasoFiltro would bind more values than the statement has marks.
        valoresCondición_ = swCondición_ ? valoresCondición : plataforma::Valores{};
        campos_ = comun::Campo_MT(datosFiltro, 2, QStringLiteral("|"));
        campoMostrar_ = comun::Campo_MT(campos_, 1, QStringLiteral(",")).trimmed();
        if (campoMostrar_ == QLatin1String("-1") || campoMostrar_.isEmpty()) {
            plataforma::MsgBox(QStringLiteral("Información insuficiente para formar la lista"),
                               plataforma::Información, QStringLiteral("Crear lista"));
            resultado_.clear();
            return false;
        }
        campoId_ = comun::Campo_MT(campos_, 0, QStringLiteral(",")).trimmed();
        // When the id field and the field shown are the same, the text is its own id, so
        // SalirDeBúsqueda can answer a text that is not in the list.
        textoLibre_ = campoId_.compare(campoMostrar_, Qt::CaseInsensitive) == 0;
        tabla_ = comun::Campo_MT(datosFiltro, 3, QStringLiteral("|"));
        ordenAlAbrir_ = comun::Campo_MT(datosFiltro, 5, QStringLiteral("|")).trimmed();
        if (ordenAlAbrir_ == QLatin1String("-1")) ordenAlAbrir_.clear();
        // The condition, fields, table and order all go into the statement, so they have to be set
        // before this text starts the search.
        txtFiltro_->setText(inicial);  // runs the filter step at once
        txtFiltro_->setCursorPosition(static_cast<int>(inicial.size()));
        // An empty search changes no text: a list that lists on opening is
        // filled here.
        if (inicial.isEmpty() && !ordenAlAbrir_.isEmpty()) PasoFiltro(QString());
    }
    txtFiltro_->setFocus();
    return true;
}

// In twips, before rounding, the search row is 260 + 50 + 10 = 320 high and the list starts at
// 340; with its 1710 it ends at 2050, just inside the 2060 that Preparar gives the window. The
// close picture takes the right end of the row, and the text box ends short of it.
void ListaComboBox::Distribuir() {
    const int w = width();
    const int arriba = TwipsAPíxeles(50);
    const int altoTexto = TwipsAPíxeles(260);
    const int lado = TwipsAPíxeles(240);
    const int altoMarco = altoTexto + arriba + TwipsAPíxeles(10);
    txtFiltro_->setGeometry(TwipsAPíxeles(30), arriba, std::max(10, w - lado - TwipsAPíxeles(40)), altoTexto);
    img_->setGeometry(w - lado - TwipsAPíxeles(30), arriba, lado, lado);
    img_->show();
    img_->raise();
    const int arribaLista = altoMarco + TwipsAPíxeles(20);
    lstFiltro_->setGeometry(0, arribaLista, w - TwipsAPíxeles(20), TwipsAPíxeles(1710));
    lstFiltro_->show();
    SubirSiNoCabe();
}

void ListaComboBox::resizeEvent(QResizeEvent* e) {
    VentanaEmergente::resizeEvent(e);
    Distribuir();
}

void ListaComboBox::paintEvent(QPaintEvent* e) {
    VentanaEmergente::paintEvent(e);
    // The frame around the search field.
    QPainter p(this);
    p.setPen(palette().color(QPalette::Dark));
    const int alto = TwipsAPíxeles(260 + 50 + 10);
    p.drawRect(0, TwipsAPíxeles(10), width() - TwipsAPíxeles(20) - 1, alto - 1);
}

// posiciones_ runs parallel to the visible list and holds each item's index in items_. Here the
// two agree; once the list is narrowed they differ, and Elegir needs the original index.
void ListaComboBox::LlenarLista() {
    lstFiltro_->blockSignals(true);
    lstFiltro_->clear();
    posiciones_.clear();
    for (int i = 0; i < items_.size(); ++i) {
        lstFiltro_->addItem(items_.at(i));
        posiciones_.push_back(i);
    }
    lstFiltro_->blockSignals(false);
}

// Lists the items that begin with the text, whatever the case. From "Rojo|Verde|Rosa", "ro" leaves
// Rojo and Rosa with positions 0 and 2, so choosing Rosa answers "2|Rosa".
void ListaComboBox::AutoCompletar_TextBox() {
    const QString t = txtFiltro_->text();
    if (t.isEmpty()) return;
    lstFiltro_->blockSignals(true);
    lstFiltro_->clear();
    posiciones_.clear();
    for (int i = 0; i < items_.size(); ++i) {
        if (items_.at(i).startsWith(t, Qt::CaseInsensitive)) {
            lstFiltro_->addItem(items_.at(i));
            posiciones_.push_back(i);
        }
    }
    lstFiltro_->blockSignals(false);
}

void ListaComboBox::TextoCambiado(const QString& texto) {
    if (modoLista_) AutoCompletar_TextBox();
    else PasoFiltro(texto);
}

// Narrows the database rows by the text, fetching them first if need be. With a threshold of 3,
// "car" lists nothing, "caro" fetches the rows containing "car" and shows those containing "caro",
// and "carol" only filters again. Going back to "car" drops the rows, so the next search fetches
// anew. Signals are blocked so that rebuilding the list is not taken for a click.
void ListaComboBox::PasoFiltro(const QString& texto) {
    lstFiltro_->blockSignals(true);
    // A list that lists on opening has no threshold: its one fetch takes every
    // row of its condition, and what is typed only narrows them.
    const bool alAbrir = !ordenAlAbrir_.isEmpty();
    const int umbral = alAbrir ? 0 : mínimo_;
    if (!alAbrir && texto.size() <= umbral) {
        consultaHecha_ = false;
        filas_.clear();
        filasListadas_.clear();
        lstFiltro_->clear();
        lstFiltro_->blockSignals(false);
        return;
    }
    if (!consultaHecha_) {
        // One fetch per run of typing above the threshold: the first N typed
        // characters narrow it, the rest of the text only refilters.
        QString columnas = textoLibre_ ? campoMostrar_ + QStringLiteral(" AS Id,") + campoMostrar_ : campos_;
        // A free text reads its one field twice, so that each row still has an id first and the
        // shown text second, the places that the filter below and Elegir rely on.
        QString sql = QStringLiteral("SELECT DISTINCT ") + columnas + QStringLiteral(" FROM ") + tabla_ +
                      QStringLiteral(" WHERE ");
        if (swCondición_) sql += condición_ + QStringLiteral(" AND ");
        // The cast lets a field that is not text be searched as text, and UPPER on both sides
        // ignores case as the filter in memory does.
        sql += QStringLiteral("UPPER(CAST(") + campoMostrar_ +
               QStringLiteral(" AS VARCHAR(4000))) LIKE UPPER(?) ESCAPE '\\' ORDER BY ") +
               (alAbrir ? ordenAlAbrir_ : campoMostrar_);
        últimaConsulta_ = sql;
        ++consultas_;
        plataforma::Valores valores = valoresCondición_;
        // The pattern goes last because its "?" comes after those of the condition. With a
        // threshold of 0 it is "%%", which any shown value that is not null matches.
        valores.push_back(plataforma::Valor(PatrónContiene(texto.left(umbral))));
        plataforma::Registros r = comun::LLenarRegistros(sql, valores);
        // The recordset ends with this block, while the rows have to serve the keys that follow.
        filas_ = r.Filas().Copia();
        nombresColumnas_ = r.NombresCampos();
        consultaHecha_ = true;
    }
    lstFiltro_->clear();
    filasListadas_.clear();
    // filasListadas_ links the visible list to filas_: if rows 4 and 9 match, it holds 4 and 9,
    // and choosing the second item leads Elegir to row 9. Rows with fewer than two columns have no
    // text to show and are skipped.
    for (int i = 0; i < static_cast<int>(filas_.size()) && lstFiltro_->count() < MáximoFilas; ++i) {
        const plataforma::Valores& fila = filas_[i];
        if (fila.size() < 2) continue;
        const QString mostrado = fila[1].Texto();
        if (!mostrado.contains(texto, Qt::CaseInsensitive)) continue;
        lstFiltro_->addItem(mostrado);
        filasListadas_.push_back(i);
    }
    lstFiltro_->blockSignals(false);
}

bool ListaComboBox::eventFilter(QObject* objeto, QEvent* evento) {
    const QEvent::Type tipo = evento->type();
    if (tipo == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(evento);
        if (k->key() == Qt::Key_Escape) {
            Cancelar();
            return true;
        }
        if (objeto == txtFiltro_) {
            if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter || k->key() == Qt::Key_Tab) {
                // Raised before the focus moves, because setFocus sends the FocusOut that runs
                // SalirDeBúsqueda, and that method has to know that Enter or Tab caused it.
                swEnter_ = true;
                lstFiltro_->setFocus(Qt::TabFocusReason);
                // Without an active window the list gets no real focus and no FocusOut comes, so
                // the search is left by hand.
                if (isVisible() && !decidiendo_ && lstFiltro_->hasFocus() == false) SalirDeBúsqueda();
                return true;
            }
            const QString t = k->text();
            if (Sesión().SWMayúsculas == 1 && !t.isEmpty() && t.at(0).isPrint() && t != t.toUpper()) {
                // The capital takes the key's place; insert replaces the selected text as typing
                // would.
                txtFiltro_->insert(t.toUpper());
                return true;
            }
        } else if (objeto == lstFiltro_) {
            // Each key in the list lowers the flag, so the row change that an arrow key causes
            // only raises it again in ClicLista instead of choosing.
            swClic_ = false;
            if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter || k->key() == Qt::Key_Tab) {
                Elegir();
                return true;
            }
        }
    } else if (tipo == QEvent::FocusOut && objeto == txtFiltro_) {
        const auto razón = static_cast<QFocusEvent*>(evento)->reason();
        // Going to another window or a pop-up is not leaving the search, and a hidden or decided
        // pop-up has nothing left to settle.
        if (razón != Qt::ActiveWindowFocusReason && razón != Qt::PopupFocusReason && isVisible() && !decidiendo_)
            SalirDeBúsqueda();
    } else if (tipo == QEvent::FocusIn && objeto == lstFiltro_) {
        EntrarEnLista();
    } else if (objeto == lstFiltro_->viewport()) {
        if (tipo == QEvent::MouseButtonPress) {
            // Taken before the list handles the press, so it is still the old row. The release
            // compares it with the row clicked to find clicks that fire no currentRowChanged.
            filaAlPresionar_ = lstFiltro_->currentRow();
        } else if (tipo == QEvent::MouseButtonRelease) {
            // A click on the item already highlighted changes no row; it is
            // still a click.
            auto* m = static_cast<QMouseEvent*>(evento);
            QListWidgetItem* item = lstFiltro_->itemAt(m->position().toPoint());
            if (item && lstFiltro_->row(item) == filaAlPresionar_ && isVisible()) ClicLista();
        }
    } else if (objeto == img_ && tipo == QEvent::MouseButtonRelease) {
        Cancelar();
        return true;
    }
    return VentanaEmergente::eventFilter(objeto, evento);
}

void ListaComboBox::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        Cancelar();
        return;
    }
    VentanaEmergente::keyPressEvent(e);
}

// Leaving the search with an empty list ends the pop-up: a free text such as "Cali" answers
// "Cali|Cali", the form of an id and its text, and anything else answers "-1". With items listed,
// the pop-up stays open, Enter or Tab highlights the first one, and swClic_ goes up so that the
// next click chooses.
void ListaComboBox::SalirDeBúsqueda() {
    if (lstFiltro_->count() == 0) {
        const QString t = txtFiltro_->text();
        resultado_ = textoLibre_ && !modoLista_ ? t + u'|' + t : QStringLiteral("-1");
        decidiendo_ = true;
        CerrarOcultando();
        return;
    }
    if (swEnter_) {
        if (!lstFiltro_->hasFocus()) lstFiltro_->setFocus(Qt::OtherFocusReason);
        lstFiltro_->setCurrentRow(0);
    }
    swClic_ = true;
}

// Gives the list a highlighted row when it has none. swClic_ is lowered first because
// setCurrentRow fires ClicLista at once, which would otherwise choose the first item merely for
// entering the list; that call raises the flag again, ready for the real click.
void ListaComboBox::EntrarEnLista() {
    if (lstFiltro_->currentRow() < 0 && lstFiltro_->count() > 0) {
        swClic_ = false;
        lstFiltro_->setCurrentRow(0);
    }
}

void ListaComboBox::ClicLista() {
    if (decidiendo_ || !isVisible()) return;
    if (swClic_) Elegir();
    else swClic_ = true;
}

// Builds the answer from the highlighted row and closes. Without a highlighted row, or with one
// that has no entry in the parallel vector, it does nothing and the pop-up stays open.
void ListaComboBox::Elegir() {
    if (decidiendo_) return;
    const int fila = lstFiltro_->currentRow();
    if (fila < 0) return;
    if (modoLista_) {
        if (fila >= static_cast<int>(posiciones_.size())) return;
        resultado_ = QString::number(posiciones_[fila]) + u'|' + lstFiltro_->item(fila)->text();
    } else {
        if (fila >= static_cast<int>(filasListadas_.size())) return;
        const plataforma::Valores& valores = filas_[filasListadas_[fila]];
        QStringList partes;
        for (std::size_t i = 0; i < valores.size(); ++i) {
            const QString t = valores[i].Texto();
            // Only an empty first column is left out: ("17", "Ana", "") answers "17|Ana|", while
            // ("", "Ana", "Cali") answers "Ana|Cali".
            if (i == 0 && t.isEmpty()) continue;
            partes << t;
        }
        resultado_ = partes.join(u'|');
    }
    decidiendo_ = true;
    CerrarOcultando();
}

// Does nothing once an answer is settled, so a late Esc or click on the picture cannot replace a
// choice with "-1".
void ListaComboBox::Cancelar() {
    if (decidiendo_) return;
    resultado_ = QStringLiteral("-1");
    decidiendo_ = true;
    CerrarOcultando();
}

// The test keeps an answer already given when the closing arrives here after Elegir or Cancelar.
void ListaComboBox::reject() {
    // Closed from outside (a click away from the pop-up): as when it closes by
    // itself, nothing is chosen and nothing is cleared.
    if (!decidiendo_) {
        resultado_ = QStringLiteral("|");
        decidiendo_ = true;
    }
    VentanaEmergente::reject();
}

// decidiendo_ goes up before done hides the window, so that the focus leaving the search box does
// not run SalirDeBúsqueda over this answer. done emits finished, which ends the loop in
// MostrarFiltro.
void ListaComboBox::CerrarPorAusencia() {
    resultado_ = QStringLiteral("|");
    decidiendo_ = true;
    done(QDialog::Rejected);
}

}  // namespace telarin
