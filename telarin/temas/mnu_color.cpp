/*
 * Pops up a grid of colour buttons and answers the clicked one as decimal text. ListaColores has
 * Colocar reset the answer and place the window, blocks in exec, then returns respuesta_, which
 * becomes a colour only through ElegirBotón. The timer first starts when the pointer enters the
 * window; from then on the first tick that finds the pointer outside rejects the dialog, so a list
 * the pointer has not yet entered is not closed by it.
 */
#include "telarin/temas/mnu_color.h"

#include "telarin/nucleo/pantalla.h"

#include <QCursor>
#include <QPushButton>
#include <QTimer>

namespace telarin {

namespace {
constexpr ColorTema ColorMnu(int r, int g, int b) { return ColorRGB(r, g, b); }
// Cannot be mistaken for a choice: the table holds plain RGB values, whose decimal texts are never
// negative.
const QString kSinElección = QStringLiteral("-1");
}  // namespace

const std::array<ColorTema, MnúColor::Columnas * MnúColor::Filas>& MnúColor::Colores() {
    static const std::array<ColorTema, Columnas * Filas> colores = {
        ColorMnu(255, 255, 255), ColorMnu(255, 192, 192), ColorMnu(255, 224, 192), ColorMnu(255, 255, 192),
        ColorMnu(192, 255, 192), ColorMnu(192, 255, 255), ColorMnu(192, 192, 255), ColorMnu(255, 192, 255),
        ColorMnu(224, 224, 224), ColorMnu(255, 128, 128), ColorMnu(255, 192, 128), ColorMnu(255, 255, 0),
        ColorMnu(128, 255, 128), ColorMnu(128, 255, 255), ColorMnu(128, 128, 255), ColorMnu(255, 128, 255),
        ColorMnu(192, 192, 192), ColorMnu(255, 0, 0),     ColorMnu(255, 128, 0),   ColorMnu(255, 255, 128),
        ColorMnu(0, 255, 0),     ColorMnu(0, 255, 255),   ColorMnu(0, 0, 255),     ColorMnu(255, 0, 255),
        ColorMnu(128, 128, 128), ColorMnu(192, 0, 0),     ColorMnu(192, 64, 0),    ColorMnu(192, 192, 0),
        ColorMnu(0, 192, 0),     ColorMnu(0, 192, 192),   ColorMnu(0, 0, 192),     ColorMnu(192, 0, 192),
        ColorMnu(64, 64, 64),    ColorMnu(64, 0, 0),      ColorMnu(128, 64, 0),    ColorMnu(128, 128, 0),
        ColorMnu(0, 128, 0),     ColorMnu(0, 128, 128),   ColorMnu(0, 0, 128),     ColorMnu(128, 0, 128),
        ColorMnu(0, 0, 0),       ColorMnu(64, 0, 0),      ColorMnu(128, 64, 64),   ColorMnu(64, 64, 0),
        ColorMnu(0, 64, 0),      ColorMnu(0, 64, 64),     ColorMnu(0, 0, 64),      ColorMnu(64, 0, 64),
    };
    return colores;
}

MnúColor::MnúColor(QWidget* padre) : QDialog(padre, Qt::Popup | Qt::FramelessWindowHint) {
    setFixedSize(TwipsAPíxelesX(2595), TwipsAPíxelesY(1995));
    const QSize tamaño(TwipsAPíxelesX(300), TwipsAPíxelesY(300));
    for (int i = 0; i < Columnas * Filas; ++i) {
        const int fila = i / Columnas, columna = i % Columnas;
        auto* b = new QPushButton(this);
        const QColor c = ColorQt(Colores()[std::size_t(i)]);
        b->setStyleSheet(QStringLiteral("QPushButton { background-color: %1; border: 1px solid #808080; }")
                             .arg(c.name()));
        b->setFixedSize(tamaño);
        // A step of 320 twips for buttons of 300 leaves a gap of 20. Button 10 is row 1, column 2,
        // so it goes to 670, 350 twips.
        b->move(TwipsAPíxelesX(30 + 320 * columna), TwipsAPíxelesY(30 + 320 * fila));
        // Keeps Enter from pressing a colour button.
        b->setAutoDefault(false);
        botones_[std::size_t(i)] = b;
        connect(b, &QPushButton::clicked, this, [this, i] { ElegirBotón(i); });
    }
    temporizador_ = new QTimer(this);
    temporizador_->setInterval(IntervaloTics(100));
    connect(temporizador_, &QTimer::timeout, this, [this] { TicFuera(QCursor::pos()); });
    connect(this, &QDialog::finished, temporizador_, &QTimer::stop);
    respuesta_ = kSinElección;
}

void MnúColor::Colocar(const QString& posición) {
    // Cleared on each opening; otherwise closing without a choice would repeat the previous
    // colour.
    respuesta_ = kSinElección;
    const QStringList partes = posición.split(u'|');
    // A missing or unreadable part counts as 0: "120" gives x = 120, y = 0.
    const int x = partes.value(0).trimmed().toInt();
    const int y = partes.value(1).trimmed().toInt();
    move(x - TwipsAPíxelesX(60), y + TwipsAPíxelesY(820));
}

QString MnúColor::ListaColores(const QString& posición) {
    Colocar(posición);
    exec();
    temporizador_->stop();
    return respuesta_;
}

void MnúColor::ElegirBotón(int índice) {
    if (índice < 0 || índice >= Columnas * Filas) return;
    respuesta_ = TextoColor(Colores()[std::size_t(índice)]);
    accept();
}

void MnúColor::TicFuera(const QPoint& cursor) {
    const QRect r = frameGeometry();
    // The far edges are included: with left 100 and width 50, x = 150 is still inside, one pixel
    // past QRect::right().
    const bool dentro = cursor.x() >= r.left() && cursor.x() <= r.left() + r.width() && cursor.y() >= r.top() &&
                        cursor.y() <= r.top() + r.height();
    if (!dentro) {
        temporizador_->stop();
        reject();
    }
}

bool MnúColor::TemporizadorActivo() const { return temporizador_->isActive(); }

void MnúColor::enterEvent(QEnterEvent* evento) {
    QDialog::enterEvent(evento);
    // Calling start on a running timer would begin its interval again, so a re-entry leaves it
    // alone.
    if (!temporizador_->isActive()) temporizador_->start();
}

}  // namespace telarin
