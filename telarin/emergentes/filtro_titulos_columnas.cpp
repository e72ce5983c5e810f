/*
 * Shows the pop-up that edits one column's filter and answers it as text. MostrarFiltro calls
 * Preparar, which unpacks the description, resets the shared instance and fills the controls, and
 * then waits in exec until the pop-up closes. The kind in tipoFiltro_ decides the layout, the keys
 * accepted and what leaving the text box means. Keys, focus changes and clicks of the child
 * controls come in through eventFilter, and whichever step settles the answer passes it to Cerrar.
 * Two flags order these events: decidiendo_ lets the first answer stand, and listaArmada_ tells a
 * choice from a mere change of row.
 */
#include "telarin/emergentes/filtro_titulos_columnas.h"

#include "telarin/formato/empresas.h"

#include "comun/bdatos_funciones.h"
#include "comun/funciones_standar.h"
#include "lustrin/colores.h"
#include "lustrin/fuentes.h"
#include "lustrin/medidas.h"
#include "plataforma/dialogos.h"
#include "telarin/botones/boton2014.h"
#include "telarin/emergentes/lst_filtros.h"
#include "telarin/emergentes/servicio_emergentes.h"
#include "telarin/formato/numeros.h"
#include "telarin/nucleo/sesion.h"

#include <QApplication>
#include <QClipboard>
#include <QDate>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QRegularExpression>
#include <QScrollBar>

namespace telarin {

using lustrin::TwipsAPíxeles;

namespace {
// FiltrarValores stops listing at this count; further matches appear only as the user types more.
constexpr int MáximoValores = 31;
constexpr int AnchoOperador = 330;  // twips
constexpr int AltoTexto = 260;
constexpr int AltoLista = 1785;
constexpr int LadoImagen = 240;
constexpr int AnchoMáximoValores = 9000;  // twips

// The context menu and drops are off because both could put text in the box without passing
// through TeclaEnTexto, which holds the character rules for typing and pasting.
QLineEdit* CajaFiltro(QWidget* padre) {
    auto* c = new QLineEdit(padre);
    c->setFrame(false);
    c->setFont(lustrin::Fuente(QStringLiteral("MS Sans Serif"), 9.75, true));
    QPalette p = c->palette();
    p.setColor(QPalette::Text, lustrin::ColorQt(0x8000000C));  // application workspace
    c->setPalette(p);
    c->setContextMenuPolicy(Qt::NoContextMenu);
    c->setAcceptDrops(false);
    return c;
}

// The button starts hidden; DistribuirFiltro shows it only for the kinds that use it.
Boton2014* BotónFiltro(QWidget* padre, const QString& texto) {
    Boton2014* b = BotónOperadorFiltro(padre, texto);
    b->resize(TwipsAPíxeles(AnchoOperador), TwipsAPíxeles(285));
    b->hide();
    return b;
}
}  // namespace

FiltroTítulosColumnas::FiltroTítulosColumnas(QWidget* padre) : VentanaEmergente(padre) {
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
    resize(TwipsAPíxeles(4680), TwipsAPíxeles(2910));

    txt0_ = CajaFiltro(this);
    lstFiltro_ = new QListWidget(this);
    lstFiltro_->setFrameShape(QFrame::NoFrame);
    lstFiltro_->setFont(lustrin::Fuente(QStringLiteral("MS Sans Serif"), 8.25, true));
    QPalette pl = lstFiltro_->palette();
    pl.setColor(QPalette::Base, QColor(224, 224, 224));
    pl.setColor(QPalette::Text, palette().color(QPalette::Highlight));
    lstFiltro_->setPalette(pl);
    lstFiltro_->hide();
    txt1_ = CajaFiltro(this);
    txt1_->move(TwipsAPíxeles(1920), TwipsAPíxeles(2520));
    cmdOperación_ = BotónFiltro(this, QStringLiteral("="));
    cmd_ = BotónFiltro(this, QStringLiteral("<"));
    // Disabled because it serves as a label: in a range it shows "<" beside the upper value and
    // takes no clicks.
    cmd_->setEnabled(false);
    img_ = new QLabel(this);
    img_->setScaledContents(true);
    img_->setPixmap(IconoCerrar(16));
    img_->setCursor(Qt::PointingHandCursor);
    img_->hide();
    setTabOrder(txt0_, lstFiltro_);
    setTabOrder(lstFiltro_, txt1_);

    // The list is watched twice because Qt sends its keys and focus changes to the list itself,
    // but its mouse events to the viewport.
    for (QObject* o : {static_cast<QObject*>(cmdOperación_), static_cast<QObject*>(txt0_), static_cast<QObject*>(txt1_),
                       static_cast<QObject*>(lstFiltro_), static_cast<QObject*>(lstFiltro_->viewport()),
                       static_cast<QObject*>(img_)})
        o->installEventFilter(this);
    // Both boxes are connected, but only kind 2 searches as the text changes, and it searches by
    // txt0_ alone.
    auto alCambiar = [this] {
        if (tipoFiltro_ == 2) FiltrarValores(txt0_->text());
    };
    connect(txt0_, &QLineEdit::textChanged, this, alCambiar);
    connect(txt1_, &QLineEdit::textChanged, this, alCambiar);
    // Clearing a list reports row -1, which is no choice.
    connect(lstFiltro_, &QListWidget::currentRowChanged, this, [this](int fila) {
        if (fila >= 0) ClicLista();
    });
    connect(cmdOperación_, &Boton2014::Click, this, &FiltroTítulosColumnas::ElegirOperador);
}

// One window without a parent serves the openings made through here, so Preparar has to reset what
// the last one left. The QPointer turns null if the window is destroyed, and the next call then
// builds a new one.
FiltroTítulosColumnas& FiltroTítulosColumnas::Instancia() {
    static QPointer<FiltroTítulosColumnas> instancia;
    if (!instancia) instancia = new FiltroTítulosColumnas();
    return *instancia;
}

// Once exec returns, resultado_ holds what Cerrar stored or, if nothing was decided, the starting
// value. The column's values are dropped because the instance lives on; valoresLeídos_ falls with
// them so that a later search does not take the empty vector for the column's content.
QString FiltroTítulosColumnas::MostrarFiltro(int x, int y, const QString& datosFiltro, int caracteresBuscar) {
    Preparar(x, y, datosFiltro, caracteresBuscar);
    exec();
    valores_.clear();
    valoresLeídos_ = false;
    return resultado_;
}

// Readies the pop-up from the packed text, for instance "1|1500|Total|Ventas|0|>=150": kind 1, a
// cell 1500 twips wide, field Total of Ventas, no fill mode, current filter ">=150". Order
// matters: flags and boxes are reset first, and the kind, field and table are stored before any
// text goes into txt0_, since in kind 2 that text can run the query at once.
void FiltroTítulosColumnas::Preparar(int x, int y, const QString& datosFiltro, int caracteresBuscar) {
    const auto campo = [&](int i) { return comun::Campo_MT(datosFiltro, i, QStringLiteral("|")); };
    listaArmada_ = enterDesdeTexto_ = sinCierreAutomático_ = valoresLeídos_ = decidiendo_ = false;
    caracteresBuscar_ = caracteresBuscar;
    consultas_ = 0;
    últimaConsulta_.clear();
    valores_.clear();
    ReiniciarVigilancia();

    // Every opening starts from the design: "=" on the operator button, no
    // upper bound, empty list.
    for (QLineEdit* c : {txt0_, txt1_}) {
        // tipoFiltro_ still belongs to the previous opening here, so an unblocked clear could run
        // FiltrarValores under the old kind.
        const bool b = c->blockSignals(true);
        c->clear();
        c->blockSignals(b);
    }
    lstFiltro_->blockSignals(true);
    lstFiltro_->clear();
    lstFiltro_->blockSignals(false);
    cmdOperación_->setCaption(QStringLiteral("="));
    cmd_->setCaption(QStringLiteral("<"));

    ColocarEn(x, y);
    tipoFiltro_ = campo(0).toInt();
    int ancho = campo(1).toInt();
    // The cell's width covers the value alone, so kind 1 adds the 330 twips of the operator
    // button: a cell of 1500 gives a pop-up of 1830.
    if (tipoFiltro_ == 1) {
        ancho += AnchoOperador;
        sinCierreAutomático_ = true;
    }
    // Narrow columns still get 900 twips. The width goes in before the text because FiltrarValores
    // may widen the pop-up for long values, and setting the width later would undo that.
    resize(std::max(TwipsAPíxeles(ancho), TwipsAPíxeles(900)), height());
    campo_ = campo(2);
    tabla_ = campo(3);
    resultado_ = campo(5);

    // In kind 2 this fires textChanged, and with it the first search when the current filter is
    // longer than the threshold.
    txt0_->setText(resultado_);
    txt0_->selectAll();
    // The day, month and year lists look up resultado_ to select their starting row, so it has to
    // be set by now.
    LlenarPorTipo(campo(4).toInt());

    // Kind 1 stores operator and value as one text, which is split again here, and the order of
    // the tests matters. ">150" splits after one character because "150" reads as a number, while
    // ">=150" leaves "=150" and goes on to the two-character operators. Trying a single character
    // without the number test before those would put "=150" in the value box.
    if (tipoFiltro_ == 1 && !resultado_.isEmpty()) {
        const QStringList& ops = LstFiltros::Operadores();
        const auto poner = [&](const QString& op, const QString& valor) {
            cmdOperación_->setCaption(op);
            txt0_->setText(valor);
        };
        if (resultado_ == QLatin1String("*")) {
            txt0_->clear();
        } else if (resultado_.size() > 1 && LeerNúmero(resultado_.mid(1)) && ops.contains(resultado_.left(1))) {
            poner(resultado_.left(1), resultado_.mid(1));
        } else if (resultado_.startsWith(QLatin1String("><"))) {
            // A stored range turns the pop-up into kind 4. Cut at the slashes, "></10/20" gives
            // "><", "10" and "20", so fields 1 and 2 are the lower and the upper value.
            tipoFiltro_ = 4;
            cmdOperación_->setCaption(QStringLiteral(">"));
            cmd_->setCaption(QStringLiteral("<"));
            txt0_->setText(comun::Campo_MT(resultado_, 1, QStringLiteral("/")));
            txt1_->setText(comun::Campo_MT(resultado_, 2, QStringLiteral("/")));
        } else if (ops.contains(resultado_.left(2))) {
            poner(resultado_.left(2), resultado_.mid(2));
        } else if (ops.contains(resultado_.left(1))) {
            poner(resultado_.left(1), resultado_.mid(1));
        } else {
            // With no known operator in front, the whole text is the value and goes with "=".
            poner(QStringLiteral("="), resultado_);
        }
    }
    // Called outright because Qt holds back the resize event of a hidden window until it is shown,
    // and because the kind may just have become 4.
    DistribuirFiltro(tipoFiltro_);
    txt0_->setFocus();
}

// Places the controls from a common start: the box at the top and the rest hidden; then each kind
// shows what it uses and works out its height. In twips, before rounding, the frame is 50 + 260 +
// 10 = 320 high. An unknown kind keeps the plain box and the current height. On a visible pop-up
// the resize at the end comes back through resizeEvent with tipoFiltro_, so a caller has to store
// the kind there before asking for its layout.
void FiltroTítulosColumnas::DistribuirFiltro(int tipo) {
    const int w = width();
    const auto px = [](int twips) { return TwipsAPíxeles(twips); };
    const int arribaTexto = px(50);
    const int altoTexto = px(AltoTexto);
    arribaMarco_ = px(10);
    altoMarco_ = arribaTexto + altoTexto + px(10);
    const int anchoMarco = w - px(20);
    int alto = height();
    verFiltro2_ = false;
    txt0_->setGeometry(px(30), arribaTexto, std::max(10, w - px(60)), altoTexto);
    txt0_->setAlignment(Qt::AlignLeft);
    lstFiltro_->hide();
    img_->hide();
    cmdOperación_->hide();
    cmd_->hide();
    txt1_->hide();

    if (tipo == 1 || tipo == 4) {
        const int izquierda = px(AnchoOperador + 40);
        const int ancho = std::max(10, w - px(AnchoOperador + 80));
        txt0_->setGeometry(izquierda, arribaTexto, ancho, altoTexto);
        txt0_->setAlignment(Qt::AlignRight);
        cmdOperación_->move(px(10), px(30));
        cmdOperación_->show();
        alto = altoMarco_ + px(20);
        if (tipo == 4) {
            // The upper value gets a second row: its box starts at 50 + 260 + 20 = 330 twips and
            // its frame at 310, which paintEvent draws while verFiltro2_ is on.
            const int arriba1 = arribaTexto + altoTexto + px(20);
            txt1_->setGeometry(izquierda, arriba1, ancho, altoTexto);
            txt1_->setAlignment(Qt::AlignRight);
            txt1_->show();
            cmd_->move(px(10), px(30) + cmdOperación_->height() + px(20));
            cmd_->show();
            verFiltro2_ = true;
            arribaFiltro2_ = arriba1 - px(20);
            alto = arriba1 + altoTexto + px(40);
        }
    } else if (tipo == 2) {
        lstFiltro_->setGeometry(0, altoMarco_ + px(20), anchoMarco, px(AltoLista));
        lstFiltro_->show();
        alto = lstFiltro_->y() + lstFiltro_->height() + px(10);
    } else if (tipo == 3) {
        lstFiltro_->setGeometry(0, 0, anchoMarco, px(AltoLista));
        lstFiltro_->show();
        // Kind 3 has the list on top, 1785 twips high, so the text box starts at 1805. The height
        // becomes 1805 + 260 + 10 = 2075, and the frame, 320 high, moves down to 1755 to surround
        // the box.
        const int arriba0 = lstFiltro_->height() + px(20);
        txt0_->setGeometry(px(30), arriba0, std::max(10, w - px(LadoImagen) - px(40)), altoTexto);
        alto = arriba0 + altoTexto + px(10);
        arribaMarco_ = alto - altoMarco_;
        img_->setGeometry(w - px(LadoImagen) - px(30), arriba0, px(LadoImagen), px(LadoImagen));
        img_->show();
        img_->raise();
    }
    // The comparison ends the recursion: resizing can run resizeEvent, which calls this method
    // again, and that second pass finds the height already right.
    if (alto != height()) resize(w, alto);
    SubirSiNoCabe();
    update();
}

void FiltroTítulosColumnas::resizeEvent(QResizeEvent* e) {
    VentanaEmergente::resizeEvent(e);
    DistribuirFiltro(tipoFiltro_);
}

void FiltroTítulosColumnas::paintEvent(QPaintEvent* e) {
    VentanaEmergente::paintEvent(e);
    QPainter p(this);
    p.setPen(palette().color(QPalette::Dark));
    const int ancho = width() - TwipsAPíxeles(20);
    // One pixel less each way, because drawRect's outline covers one pixel more than the width and
    // height it is given.
    p.drawRect(0, arribaMarco_, ancho - 1, altoMarco_ - 1);
    if (verFiltro2_) p.drawRect(0, arribaFiltro2_, ancho - 1, altoMarco_ - 1);
}

// Signals stay blocked so that selecting the starting row does not reach ClicLista. "*" takes row
// 0 and pushes the items down by one: day "05" has index 4 and is selected in row 5, while a value
// not found gives -1 and selects "*".
void FiltroTítulosColumnas::LlenarFijo(const QStringList& items, const QString& actual) {
    lstFiltro_->blockSignals(true);
    lstFiltro_->clear();
    lstFiltro_->addItem(QStringLiteral("*"));
    lstFiltro_->addItems(items);
    const int i = static_cast<int>(items.indexOf(actual));
    lstFiltro_->setCurrentRow(i >= 0 ? i + 1 : 0);
    lstFiltro_->blockSignals(false);
}

// Days are written with two digits, so a current filter "05" finds its row and "5" does not.
void FiltroTítulosColumnas::LlenarDías(const QString& actual) {
    QStringList días;
    for (int d = 1; d <= 31; ++d) días << QStringLiteral("%1").arg(d, 2, 10, QLatin1Char('0'));
    LlenarFijo(días, actual);
}

void FiltroTítulosColumnas::LlenarMeses(const QString& actual) {
    QStringList meses;
    for (int m = 1; m <= 12; ++m) meses << QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0'));
    LlenarFijo(meses, actual);
}

// The range moves with the clock and holds 21 years: in 2030 it would run from 2020 to 2040. A
// filter year outside it selects "*".
void FiltroTítulosColumnas::LlenarAños(const QString& actual) {
    QStringList años;
    const int este = QDate::currentDate().year();
    for (int a = este - 10; a <= este + 10; ++a) años << QString::number(a);
    LlenarFijo(años, actual);
}

// value(1) gives an empty text for a record without a second field, where plain indexing would run
// out of range.
void FiltroTítulosColumnas::LlenarEmpresas() {
    lstFiltro_->blockSignals(true);
    lstFiltro_->clear();
    lstFiltro_->addItem(QStringLiteral("*"));
    for (const QStringList& registro : RegistrosEmpresas()) lstFiltro_->addItem(registro.value(1));
    lstFiltro_->blockSignals(false);
}

// listaArmada_ goes up where a starting row has been selected, so that the next change of row
// closes with it; the company list leaves it down. Other modes do not touch the list, which in
// kind 2 keeps the values that Preparar's setText has just searched.
void FiltroTítulosColumnas::LlenarPorTipo(int tipoLlenado) {
    switch (tipoLlenado) {
    case 1: LlenarDías(resultado_); listaArmada_ = true; break;
    case 2: LlenarMeses(resultado_); listaArmada_ = true; break;
    case 3: LlenarAños(resultado_); listaArmada_ = true; break;
    case 9: LlenarEmpresas(); break;
    default: break;
    }
}

// Fills valores_ in the order of the statement, which the list then keeps. campo_ and tabla_ go in
// as Preparar took them from the packed text, so they must be set before the first search.
void FiltroTítulosColumnas::ConsultarValores() {
    // Every distinct value of the column; what the user types filters them here.
    const QString sql = QStringLiteral("SELECT DISTINCT ") + campo_ + QStringLiteral(" FROM ") + tabla_ +
                        QStringLiteral(" WHERE ") + campo_ + QStringLiteral(" IS NOT NULL ORDER BY ") + campo_;
    últimaConsulta_ = sql;
    ++consultas_;
    plataforma::Registros r = comun::LLenarRegistros(sql);
    valores_.clear();
    for (const auto& fila : r.Filas())
        if (!fila.empty()) valores_.push_back(fila[0].Texto());
}

// Rebuilds the list from the values in memory. With a threshold of 4, "ACME" lists nothing,
// "ACMES" reads the column, and each further letter only filters again. Going back to 4 letters
// drops the values, so the next search reads them anew. Signals are blocked so that the rebuilding
// is not taken for a click, and each way out has to unblock them.
void FiltroTítulosColumnas::FiltrarValores(const QString& texto) {
    lstFiltro_->blockSignals(true);
    if (texto.size() <= caracteresBuscar_) {
        valoresLeídos_ = false;
        valores_.clear();
        lstFiltro_->clear();
        lstFiltro_->blockSignals(false);
        return;
    }
    if (!valoresLeídos_) {
        ConsultarValores();
        valoresLeídos_ = true;
    }
    lstFiltro_->clear();
    int anchoValores = 0;
    const QFontMetrics medidas(lstFiltro_->font());
    for (const QString& v : valores_) {
        if (lstFiltro_->count() >= MáximoValores) break;
        if (!v.contains(texto, Qt::CaseInsensitive)) continue;
        lstFiltro_->addItem(v);
        anchoValores = std::max(anchoValores, medidas.horizontalAdvance(v));
    }
    lstFiltro_->blockSignals(false);
    // A value wider than the column widens the pop-up so that it shows whole,
    // up to the widest a pop-up may be.
    const int necesario = anchoValores + 2 * lstFiltro_->frameWidth() + lstFiltro_->verticalScrollBar()->sizeHint().width() +
                          TwipsAPíxeles(20) + TwipsAPíxeles(120);
    // On a visible pop-up this brings a resizeEvent, which stretches the list to the new width.
    if (necesario > width()) resize(std::min(necesario, TwipsAPíxeles(AnchoMáximoValores)), height());
}

namespace {
bool CarácterDeValorFiltro(QChar c) {
    return (c >= u'0' && c <= u'9') || c == u'.' || c == u',' || c == u'-' || c == u'/';
}
}  // namespace

// Decides each key pressed in either box: true means the key is used up and the box does not see
// it, false lets QLineEdit handle it. Paste and Enter are taken before the character tests, which
// judge a single typed character.
bool FiltroTítulosColumnas::TeclaEnTexto(QLineEdit* caja, QKeyEvent* k) {
    const int tecla = k->key();
    if (tecla == Qt::Key_Escape) {
        Cerrar(QString());
        return true;
    }
    if (tecla == Qt::Key_Backspace) return false;
    // A ready list takes digits; an operator's value (kinds 1 and 4) is a
    // number, an amount or a date: digits, the decimal and grouping marks, a
    // sign and the date's slashes.
    const bool sóloDígitos = tipoFiltro_ == 3;
    const bool valorOperador = tipoFiltro_ == 1 || tipoFiltro_ == 4;
    if (k->matches(QKeySequence::Paste)) {
        // Pasted text follows the typing rule.
        QString t = QApplication::clipboard()->text();
        // Only the characters that do not fit are dropped, not the whole paste: "12-05" becomes
        // "1205" in a ready list, and "$ 1,500" becomes "1,500" beside an operator.
        if (sóloDígitos) t.remove(QRegularExpression(QStringLiteral("[^0-9]")));
        else if (valorOperador) t.remove(QRegularExpression(QStringLiteral("[^0-9.,/\\-]")));
        else t.remove(u'\n').remove(u'\r');
        if (Sesión().SWMayúsculas == 1) t = t.toUpper();
        caja->insert(t);
        return true;
    }
    if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
        if (tipoFiltro_ == 1) {
            const QString v = txt0_->text();
            // An operator without a value filters nothing, so it answers the empty text, as Esc
            // does.
            Cerrar(v.isEmpty() ? QString() : cmdOperación_->Caption() + v);
        } else if (tipoFiltro_ == 4 && caja == txt1_) {
            const QString a = txt0_->text(), b = txt1_->text();
            if (!a.isEmpty() && !b.isEmpty()) {
                // Writes the form that Preparar splits again, such as "></10/20".
                Cerrar(QStringLiteral("></") + a + u'/' + b);
            } else {
                plataforma::MsgBox(QStringLiteral("El filtro no es valido debe de tener los dos valor"),
                                   plataforma::Información, QStringLiteral("Filtrar "));
                Cerrar(QString());
            }
        } else {
            // Moving the focus sends FocusOut to this box, and eventFilter runs SalirDeTexto while
            // setFocus is still at work, so the flag has to be up beforehand to show that Enter
            // caused the move.
            enterDesdeTexto_ = true;
            if (tipoFiltro_ == 4) txt1_->setFocus(Qt::TabFocusReason);
            else lstFiltro_->setFocus(Qt::TabFocusReason);
            // Without an active window no focus event comes: leave the box here.
            if (!decidiendo_ && caja->hasFocus() == false && QApplication::focusWidget() != lstFiltro_ &&
                QApplication::focusWidget() != txt1_)
                SalirDeTexto(caja);
        }
        return true;
    }
    const QString t = k->text();
    // Arrows, Delete, Tab and control combinations carry no printable text and go on to the box.
    if (t.isEmpty() || !t.at(0).isPrint()) return false;
    if (sóloDígitos && !(t.at(0) >= u'0' && t.at(0) <= u'9')) return true;
    if (valorOperador && !CarácterDeValorFiltro(t.at(0))) return true;
    // insert replaces the selected text and moves the cursor as typing does, so the capital can
    // take the key's place.
    if (Sesión().SWMayúsculas == 1 && t != t.toUpper()) {
        caja->insert(t.toUpper());
        return true;
    }
    return false;
}

// Settles what leaving the text box means. A ready list closes with the typed text, or with the
// selected item when the box is empty or holds "*". Kind 2 does the same for an empty box, but
// with a text it stays open and hands over to the list. Kinds 1 and 4 wait for Enter. A hidden or
// decided pop-up ignores the call, which covers the one queued by a mouse click that has already
// chosen an item.
void FiltroTítulosColumnas::SalirDeTexto(QLineEdit*) {
    if (decidiendo_ || !isVisible()) return;
    const QString t0 = txt0_->text();
    if (t0.isEmpty() || t0 == QLatin1String("*")) {
        if (tipoFiltro_ == 2 || tipoFiltro_ == 3) {
            QListWidgetItem* actual = lstFiltro_->currentItem();
            Cerrar(actual ? actual->text() : QString());
            return;
        }
    } else if (tipoFiltro_ == 3) {
        Cerrar(t0);
        return;
    } else if (tipoFiltro_ == 2 && lstFiltro_->count() > 0) {
        if (!lstFiltro_->hasFocus()) lstFiltro_->setFocus(Qt::OtherFocusReason);
        // Highlights the first match so that a second Enter, now in the list, takes it. The list's
        // FocusIn has not arrived yet, so in a fresh opening listaArmada_ is still down and
        // ClicLista only raises it.
        if (enterDesdeTexto_) lstFiltro_->setCurrentRow(0);
    }
    enterDesdeTexto_ = false;
}

// Runs for a change of row and for a click on the row already selected. While listaArmada_ is down
// it only raises the flag; since eventFilter lowers it at each key of the list, arrow keys move
// the highlight without closing.
void FiltroTítulosColumnas::ClicLista() {
    if (decidiendo_ || !isVisible()) return;
    if (listaArmada_) {
        QListWidgetItem* actual = lstFiltro_->currentItem();
        Cerrar(actual ? actual->text() : QString());
    } else {
        listaArmada_ = true;
    }
}

// Turns the operator chosen into a kind: "><" switches to 4, and any other answer goes back to 1,
// where the second box is hidden and its text unused. An answer outside the operator list leaves
// the caption as it was.
void FiltroTítulosColumnas::ElegirOperador() {
    sinCierreAutomático_ = true;
    const int x = static_cast<int>(lustrin::PíxelesATwips(this->x()));
    const int y = static_cast<int>(lustrin::PíxelesATwips(this->y()));
    const QString op = Emergentes().ElegirOperador(cmdOperación_->Caption(), x, y);
    if (op == QLatin1String("><")) {
        tipoFiltro_ = 4;
        cmdOperación_->setCaption(QStringLiteral(">"));
    } else {
        tipoFiltro_ = 1;
        if (LstFiltros::Operadores().contains(op)) cmdOperación_->setCaption(op);
    }
    DistribuirFiltro(tipoFiltro_);
    txt0_->setFocus();
}

// Stores the answer once and ignores later calls. decidiendo_ goes up before the window hides
// because hiding takes the focus from its controls, and SalirDeTexto could otherwise decide again
// with another value.
void FiltroTítulosColumnas::Cerrar(const QString& resultado) {
    if (decidiendo_) return;
    decidiendo_ = true;
    resultado_ = resultado;
    CerrarOcultando();
}

bool FiltroTítulosColumnas::eventFilter(QObject* objeto, QEvent* evento) {
    const QEvent::Type tipo = evento->type();
    auto* caja = qobject_cast<QLineEdit*>(objeto);
    if (caja && (caja == txt0_ || caja == txt1_)) {
        if (tipo == QEvent::KeyPress) return TeclaEnTexto(caja, static_cast<QKeyEvent*>(evento));
        if (tipo == QEvent::FocusIn) enterDesdeTexto_ = false;
        if (tipo == QEvent::FocusOut) {
            const auto razón = static_cast<QFocusEvent*>(evento)->reason();
            if (razón == Qt::MouseFocusReason) {
                // Let the click that took the focus select its item first, so
                // that an empty box closes with the item clicked.
                QMetaObject::invokeMethod(this, [this, caja] { SalirDeTexto(caja); }, Qt::QueuedConnection);
            } else if (razón != Qt::ActiveWindowFocusReason && razón != Qt::PopupFocusReason) {
                // Losing the focus to another window or to a pop-up, such as the operator list,
                // does not count as leaving the box.
                SalirDeTexto(caja);
            }
        }
    } else if (objeto == lstFiltro_) {
        // For a mouse click Qt moves the focus before it delivers the press, so the row that the
        // press selects already counts as chosen.
        if (tipo == QEvent::FocusIn) listaArmada_ = true;
        if (tipo == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(evento);
            listaArmada_ = false;
            if (k->key() == Qt::Key_Escape) {
                Cerrar(QString());
                return true;
            }
            if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter || k->key() == Qt::Key_Tab) {
                QListWidgetItem* actual = lstFiltro_->currentItem();
                Cerrar(actual ? actual->text() : QString());
                return true;
            }
        }
    } else if (objeto == lstFiltro_->viewport()) {
        if (tipo == QEvent::MouseButtonPress) {
            // The filter sees the press before the list does, so this is still the old row. With
            // row 3 selected, a click on row 5 acts through currentRowChanged; a click on row 3
            // changes nothing, and the release below stands in for the signal.
            filaAlPresionar_ = lstFiltro_->currentRow();
        } else if (tipo == QEvent::MouseButtonRelease) {
            auto* m = static_cast<QMouseEvent*>(evento);
            QListWidgetItem* item = lstFiltro_->itemAt(m->position().toPoint());
            if (item && lstFiltro_->row(item) == filaAlPresionar_) ClicLista();
        } else if (tipo == QEvent::MouseButtonDblClick) {
            // Qt delivers the second press of a double click as this event; the first press has
            // already done the selecting.
            return true;
        }
    } else if (objeto == img_ && tipo == QEvent::MouseButtonRelease) {
        // resultado_ still holds the filter from Preparar, because only Cerrar changes it
        // afterwards.
        Cerrar(resultado_);
        return true;
    } else if (objeto == cmdOperación_ && tipo == QEvent::KeyPress &&
               static_cast<QKeyEvent*>(evento)->key() == Qt::Key_Escape) {
        Cerrar(QString());
        return true;
    }
    return VentanaEmergente::eventFilter(objeto, evento);
}

// Gets Esc when no child control has used it up, so that the answer is the empty text there as
// well.
void FiltroTítulosColumnas::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        Cerrar(QString());
        return;
    }
    VentanaEmergente::keyPressEvent(e);
}

}  // namespace telarin
