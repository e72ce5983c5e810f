#pragma once
// What the pictures of the product editors must show: no caption or box of a
// page drawn over another one (the labels, boxes and check boxes of the page
// in front, and those of the form itself).
#include "telarin/textbox/textbox.h"

#include <QLabel>
#include <QWidget>
#include <gtest/gtest.h>

namespace pruebas_productos {

inline void SinEncimarse(QWidget& f) {
    std::vector<std::pair<QRect, QString>> rectángulos;
    for (QWidget* w : f.findChildren<QWidget*>()) {
        if (!w->isVisibleTo(&f)) continue;
        const bool caja = dynamic_cast<telarin::TextBox*>(w) != nullptr;
        auto* l = dynamic_cast<QLabel*>(w);
        if (!caja && !(l && !l->text().isEmpty())) continue;
        if (!caja && dynamic_cast<telarin::TextBox*>(w->parentWidget())) continue;
        const QRect r(w->mapTo(&f, QPoint(0, 0)), w->size());
        if (r.right() < 0 || r.bottom() < 0) continue;  // kept out of sight
        rectángulos.push_back({r, l ? l->text() : static_cast<telarin::TextBox*>(w)->DataField()});
    }
    for (std::size_t i = 0; i < rectángulos.size(); ++i)
        for (std::size_t j = i + 1; j < rectángulos.size(); ++j)
            EXPECT_FALSE(rectángulos[i].first.intersects(rectángulos[j].first))
                << rectángulos[i].second.toStdString() << " / " << rectángulos[j].second.toStdString();
}

}  // namespace pruebas_productos
