#pragma once
// ProgressBar: a skinned progress bar 18 pixels high. It draws a framed trough
// from small bitmap skins, fills it in proportion to Value of Max and lets a
// translucent highlight sweep over the filled part every 30 ms; in marquee style
// it draws one block whose position follows Value. Its skins are resources of
// the library (folders BITMAP and PNG); the two PNG skins go through the image
// engine. It raises no events.
//
// Identifiers of this header stay ASCII: the meta-object compiler reads it.
#include "lustrin/propiedades.h"

#include <QImage>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <memory>

namespace telarin {

class c32bppDIB;

class ProgressBar : public QWidget {
    Q_OBJECT
    Q_PROPERTY(bool MarqueeStyle READ MarqueeStyle WRITE setMarqueeStyle)
    Q_PROPERTY(int Max READ Max WRITE setMax)
    Q_PROPERTY(int Value READ Value WRITE setValue)

public:
    static constexpr int kAlto = 18;
    static constexpr int kAnchoFlash = 123;
    static constexpr int kAnchoMarquee = 198;

    explicit ProgressBar(QWidget* parent = nullptr);
    ~ProgressBar() override;

    bool MarqueeStyle() const { return marquee_; }
    void setMarqueeStyle(bool valor);
    int Max() const { return max_; }
    void setMax(int valor);
    int Value() const { return value_; }
    // Refuses (false) a value above Max: the old value and picture stay.
    bool setValue(int valor);

    // The saved property set: "Max", "Value" and "MarqueeStyle" (defaults 100,
    // 100 and false). Reading it starts the animation unless in marquee style.
    void LeerPropiedades(const lustrin::ConjuntoPropiedades& p);
    void EscribirPropiedades(lustrin::ConjuntoPropiedades& p) const;

    // The last drawing of the bar, as shown on screen.
    const QImage& Superficie() const { return superficie_; }
    int PosicionFlash() const { return flash_; }
    int FinRelleno() const { return finRelleno_; }
    QTimer* Timer1() { return &timer1_; }

    // Redraws the whole bar.
    void DibujarBarra();
    // One step of the animation.
    void Tick();

    QSize sizeHint() const override { return QSize(320, kAlto); }

signals:
    // A persisted property changed (the container saves the form).
    void PropertyChanged(const QString& nombre);

protected:
    void paintEvent(QPaintEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;

private:
    void DibujarMarco(QPainter& p, int ancho) const;
    void DibujarFlash(QPainter& p);

    int max_ = 100;
    int value_ = 100;
    bool marquee_ = false;
    int flash_ = -kAnchoFlash;
    int finRelleno_ = 0;
    QTimer timer1_;
    QImage superficie_;
    QImage back_;
    QImage chunk_;
    std::unique_ptr<c32bppDIB> flashPng_;
    std::unique_ptr<c32bppDIB> marqueePng_;
};

}  // namespace telarin
