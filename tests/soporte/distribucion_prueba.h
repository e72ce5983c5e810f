#pragma once
// Checks of a window's layout: captions cut by their label, and controls that
// stand on each other.
#include <QFontMetrics>
#include <QLabel>
#include <QStringList>
#include <QTextDocument>
#include <QWidget>

namespace pruebas {

// The visible labels under raíz whose one-line text is wider than the label.
inline QStringList TextosCortados(const QWidget* raíz) {
    QStringList cortados;
    for (const QLabel* l : raíz->findChildren<QLabel*>()) {
        if (!l->isVisibleTo(raíz) || l->text().isEmpty() || l->wordWrap() || Qt::mightBeRichText(l->text())) continue;
        const int ancho = QFontMetrics(l->font()).horizontalAdvance(l->text());
        if (ancho > l->contentsRect().width()) cortados << l->text();
    }
    return cortados;
}

// Pairs of visible children of contenedor whose rectangles meet.
inline QStringList ControlesSolapados(const QWidget* contenedor) {
    QStringList solapados;
    QList<const QWidget*> hijos;
    for (const QObject* o : contenedor->children())
        if (const auto* w = qobject_cast<const QWidget*>(o); w && w->isVisibleTo(contenedor) && !w->isWindow())
            hijos << w;
    const auto nombre = [](const QWidget* w) {
        if (const auto* l = qobject_cast<const QLabel*>(w)) return l->text();
        return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
    };
    for (qsizetype i = 0; i < hijos.size(); ++i)
        for (qsizetype j = i + 1; j < hijos.size(); ++j)
            if (hijos[i]->geometry().intersects(hijos[j]->geometry()))
                solapados << nombre(hijos[i]) + QStringLiteral(" / ") + nombre(hijos[j]);
    return solapados;
}

}  // namespace pruebas
