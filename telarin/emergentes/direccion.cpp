/*
 * Lays out three child text boxes at fixed offsets and keeps their height equal to the control's.
 * The constructor fills the vector that Iniciar and resizeEvent walk, and the boxes belong to the
 * control as their Qt parent.
 */
#include "telarin/emergentes/direccion.h"

#include "lustrin/medidas.h"
#include "telarin/textbox/textbox.h"

namespace telarin {

using lustrin::TwipsAPíxeles;

Direccion::Direccion(QWidget* padre) : QWidget(padre) {
    // Neighbours overlap by 15 twips: the first box ends at 795, past 780, and the second at 2475,
    // past 2460.
    static const int izquierdas[] = {0, 780, 2460};
    static const int anchos[] = {795, 1695, 975};
    for (int i = 0; i < 3; ++i) {
        auto* caja = new TextBox(this);
        caja->setGeometry(TwipsAPíxeles(izquierdas[i]), 0, TwipsAPíxeles(anchos[i]), TwipsAPíxeles(810));
        txt_.push_back(caja);
    }
    txt_[0]->setApariencia(TextBox::ComboBox);
    txt_[0]->setRowSource(QStringLiteral("Conf_Dir_Via"));
    txt_[0]->setListField(QStringLiteral("Via,Via"));
    txt_[0]->setToolTip(QStringLiteral("Vía pincipal"));
    txt_[1]->setToolTip(QStringLiteral("Número de la vía"));
    resize(TwipsAPíxeles(6105), TwipsAPíxeles(810));
}

void Direccion::Iniciar(const QString& via) {
    for (TextBox* caja : txt_) caja->LlenarDatos(plataforma::Valor(via), 0, 0);
}

void Direccion::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    const int mínAlto = TwipsAPíxeles(250), mínAncho = TwipsAPíxeles(190);
    if (height() <= mínAlto || width() <= mínAncho) {
        const QSize tamaño(width() <= mínAncho ? mínAncho : width(), height() <= mínAlto ? mínAlto : height());
        // At exactly the minimum size the resize would send no new event, so the boxes are laid
        // out below instead.
        if (tamaño != size()) {
            resize(tamaño);
            return;
        }
    }
    for (TextBox* caja : txt_) caja->setGeometry(caja->x(), 0, caja->width(), height());
}

}  // namespace telarin
