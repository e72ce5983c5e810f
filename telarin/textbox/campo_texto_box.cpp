/*
 * A frameless plain-text field whose owner can intercept keys and pasted text and limit the
 * length. A key passes filtroTecla, then the length check, then Qt's own handling; pasted text
 * passes filtroPegado and is then cut to the room left. Both count the selection as free room,
 * since the new text replaces it. The mouse handlers share pulsaciónRetenida_, so that a press
 * held back also swallows its moves and its release.
 */
#include "telarin/textbox/textbox.h"

#include "telarin/nucleo/errores_evento.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextOption>

namespace telarin {

namespace {
// The plain text of a selection, with the paragraph marks written as line breaks.
QString TextoLlano(QString t) {
    t.replace(QChar::ParagraphSeparator, u'\n');
    t.replace(QChar::LineSeparator, u'\n');
    return t;
}
}  // namespace

CampoTextoBox::CampoTextoBox(QWidget* padre) : QPlainTextEdit(padre) {
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTabChangesFocus(true);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setContextMenuPolicy(Qt::DefaultContextMenu);
    document()->setDocumentMargin(1);
}

QString CampoTextoBox::Texto() const { return toPlainText(); }

void CampoTextoBox::FijarTexto(const QString& texto) {
    // Setting the same text again would reset the cursor and the undo history.
    if (toPlainText() == texto) return;
    // Keeps textChanged from reaching listeners when the program sets the text. The former state
    // is restored, so a caller that had already blocked signals keeps them blocked.
    const bool b = blockSignals(true);
    setPlainText(texto);
    blockSignals(b);
}

QString CampoTextoBox::TextoSeleccionado() const { return TextoLlano(textCursor().selectedText()); }

int CampoTextoBox::InicioSelección() const { return textCursor().selectionStart(); }

int CampoTextoBox::PosiciónCursor() const { return textCursor().position(); }

void CampoTextoBox::SeleccionarTodo() {
    QTextCursor c = textCursor();
    c.movePosition(QTextCursor::Start);
    c.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    setTextCursor(c);
}

void CampoTextoBox::Seleccionar(int inicio, int largo) {
    QTextCursor c = textCursor();
    const int fin = static_cast<int>(toPlainText().size());
    c.setPosition(std::clamp(inicio, 0, fin));
    // Both ends are clamped to the text: in "hola", Seleccionar(2, 10) selects positions 2 to 4.
    // The cursor ends at the second position.
    c.setPosition(std::clamp(inicio + largo, 0, fin), QTextCursor::KeepAnchor);
    setTextCursor(c);
}

void CampoTextoBox::FijarAlineación(Qt::Alignment a) {
    alineación_ = a;
    QTextOption o = document()->defaultTextOption();
    o.setAlignment(a);
    document()->setDefaultTextOption(o);
}

void CampoTextoBox::keyPressEvent(QKeyEvent* e) {
    if (filtroTecla) {
        // Starts as true so that a filter that fails to finish leaves the key taken, not typed.
        bool tomada = true;
        ProtegerEvento([&] { tomada = filtroTecla(e); });
        if (tomada) return;
    }
    // Typed text beyond the maximum length is dropped.
    const QString t = e->text();
    // Enter counts as typed text. Backspace, arrows and Ctrl or Alt combinations do not, so they
    // still work in a full field.
    const bool escribe = !t.isEmpty() && (t.at(0).isPrint() || t.at(0) == u'\r' || t.at(0) == u'\n') &&
                         !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    if (escribe && largoMáximo_ > 0 && !isReadOnly()) {
        const auto largo = toPlainText().size() - textCursor().selectedText().size();
        // With a limit of 10 and 10 characters, a key is dropped; with 3 of them selected the
        // count is 7 and it passes.
        if (largo >= largoMáximo_) return;
    }
    QPlainTextEdit::keyPressEvent(e);
}

void CampoTextoBox::insertFromMimeData(const QMimeData* origen) {
    if (!origen || !origen->hasText() || isReadOnly()) return;
    QString t = origen->text();
    if (filtroPegado && !ProtegerEvento([&] { t = filtroPegado(origen->text()); })) return;
    if (largoMáximo_ > 0) {
        const auto libre = largoMáximo_ - (toPlainText().size() - textCursor().selectedText().size());
        // FijarTexto does not check the limit, so libre can be negative, and QString::left would
        // then return the whole text. With limit 10, 8 characters and 3 selected, 5 fit.
        t = t.left(std::max<qsizetype>(0, libre));
    }
    // Inserting an empty text would still delete the selection.
    if (t.isEmpty()) return;
    textCursor().insertText(t);
}

void CampoTextoBox::mousePressEvent(QMouseEvent* e) {
    const bool retener = retenerPulsación_ && e->button() == Qt::LeftButton;
    // Good for one press: any button uses it up, though only the left one is held back.
    retenerPulsación_ = false;
    if (retener) {
        pulsaciónRetenida_ = true;
        e->accept();
        return;
    }
    QPlainTextEdit::mousePressEvent(e);
}

void CampoTextoBox::mouseMoveEvent(QMouseEvent* e) {
    if (pulsaciónRetenida_) {
        e->accept();
        return;
    }
    QPlainTextEdit::mouseMoveEvent(e);
}

void CampoTextoBox::mouseReleaseEvent(QMouseEvent* e) {
    if (pulsaciónRetenida_) {
        pulsaciónRetenida_ = false;
        e->accept();
        return;
    }
    QPlainTextEdit::mouseReleaseEvent(e);
}

void CampoTextoBox::focusOutEvent(QFocusEvent* e) {
    // Without this, a held press whose release never arrives would swallow later mouse moves.
    retenerPulsación_ = false;
    pulsaciónRetenida_ = false;
    QPlainTextEdit::focusOutEvent(e);
}

void CampoTextoBox::mouseDoubleClickEvent(QMouseEvent* e) {
    // Qt selects the word first, so listeners of DobleClic already see it selected.
    QPlainTextEdit::mouseDoubleClickEvent(e);
    emit DobleClic();
}

}  // namespace telarin
