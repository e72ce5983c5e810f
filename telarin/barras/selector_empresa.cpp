/*
 * Draws a small cell with the chosen company and opens a menu to change it. LlenarEmpresas fills
 * opciones_ with id and name pairs, AbrirLista turns them into menu actions, and Elegir stores the
 * pick and raises Change.
 */
#include "telarin/barras/selector_empresa.h"

#include "telarin/formato/empresas.h"

#include "comun/funciones_standar.h"
#include "telarin/nucleo/sesion.h"

#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

namespace telarin {

SelectorEmpresa::SelectorEmpresa(QWidget* padre) : QWidget(padre) {
    setCursor(Qt::PointingHandCursor);
    resize(43, 18);
    LlenarEmpresas();
}

// valor_ and caption_ are not touched, even if the chosen id is gone from the new list.
void SelectorEmpresa::LlenarEmpresas() {
    opciones_.clear();
    opciones_.emplace_back(QStringLiteral("*"), QStringLiteral("*"));
    // Each company of the cache: field 0 its id, field 1 its name.
    for (const QStringList& registro : RegistrosEmpresas()) {
        // Emptiness is tested first, as registro[0] needs an element. value(1) gives an empty name
        // when the field is missing.
        if (registro.isEmpty() || registro[0].isEmpty() || registro[0] == QStringLiteral("-1")) continue;
        opciones_.emplace_back(registro[0], registro.value(1));
    }
}

void SelectorEmpresa::setCaption(const QString& v) {
    caption_ = v;
    update();
}

bool SelectorEmpresa::Elegir(const QString& valor) {
    for (const auto& [v, texto] : opciones_) {
        if (v != valor) continue;
        valor_ = v;
        caption_ = texto;
        update();
        // Raised after value and caption are set, so handlers read the new ones. The loop ends at
        // once, since a handler may refill opciones_.
        emit Change();
        return true;
    }
    return false;
}

void SelectorEmpresa::AbrirLista() {
    QMenu menú(this);
    for (const auto& [v, texto] : opciones_) {
        QAction* a = menú.addAction(texto);
        a->setData(v);
    }
    // exec returns null when the menu is dismissed, and then nothing changes.
    if (QAction* elegida = menú.exec(mapToGlobal(QPoint(0, height())))) Elegir(elegida->data().toString());
}

void SelectorEmpresa::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Base));
    p.setPen(QColor(192, 192, 192));
    // The outline is drawn one pixel past its rectangle's size, hence the -1.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    p.setPen(palette().color(QPalette::Text));
    p.drawText(rect().adjusted(3, 0, -3, 0), Qt::AlignVCenter | Qt::AlignLeft, caption_);
}

void SelectorEmpresa::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) AbrirLista();
}

}  // namespace telarin
