/*
 * Splits a one-line street address into nine boxes, lets the user edit them in a modal pop-up and
 * joins them back into one line. ModificarDireccion runs the cycle: Preparar places the window,
 * keeps the given address in resultado_ and fills the boxes through DividirDirección, then exec()
 * waits until PulsarBotón ends the dialog. Accepting overwrites resultado_ with what UnirDirección
 * builds, while cancelling leaves it as it was. The split goes word by word from left to right, so
 * a step depends on the rest of the text that the step before it left.
 */
#include "telarin/emergentes/sub_direccion.h"

#include "comun/funciones_standar.h"
#include "lustrin/colores.h"
#include "lustrin/fuentes.h"
#include "lustrin/medidas.h"
#include "telarin/botones/boton2014.h"
#include "telarin/formato/numeros.h"
#include "telarin/textbox/textbox.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPointer>

namespace telarin {

using lustrin::TwipsAPíxeles;
using plataforma::Valor;

namespace {
// Blank text is ruled out before LeerNúmero is asked, so DividirDirección does not take a missing
// word for a plot number.
bool EsNumérico(const QString& t) { return !t.trimmed().isEmpty() && LeerNúmero(t).has_value(); }

// A field of "number|letters"; the "-1" of a missing field reads as empty.
QString Parte(const QString& texto, int i) {
    const QString r = comun::Campo_MT(texto, i, QStringLiteral("|"));
    return r == QLatin1String("-1") ? QString() : r;
}

QImage ImagenAceptar() {
    QImage imagen(16, 16, QImage::Format_ARGB32);
    // A new QImage holds uninitialised pixels, so it has to be cleared before the tick is drawn on
    // it.
    imagen.fill(Qt::transparent);
    QPainter p(&imagen);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0, 128, 64), 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(QPolygonF({QPointF(3, 8.5), QPointF(6.5, 12), QPointF(13, 4)}));
    return imagen;
}
}  // namespace

QString PrimeraPalabraDirección(const QString& texto) {
    const auto blanco = texto.indexOf(u' ');
    const QString palabra = (blanco < 0 ? texto : texto.left(blanco + 1)).trimmed();
    return palabra == QLatin1String("NA") ? QString() : palabra;
}

// The trim also drops the blank after a removed word, so callers may count that blank in n or
// leave it out.
QString RestoDirección(const QString& texto, int n) {
    if (texto.size() <= n) return QString();
    return texto.right(texto.size() - n).trimmed();
}

QString NúmeroYLetra(const QString& palabra) {
    if (palabra.isEmpty()) return QString();
    QString resto = palabra;
    QString letras;
    // Letters come off the end until what remains reads as a number (an
    // empty remainder counts as the number 0).
    while (!resto.isEmpty() && !LeerNúmero(resto)) {
        letras.prepend(resto.back());
        resto.chop(1);
    }
    return resto + u'|' + letras;
}

// Assigns words by position. "Calle 45A SUR 12B 30 Apto 2" gives "Calle", "45", "A", "SUR", "12",
// "B", an empty second cardinal point, plot "30" and complement "Apto 2".
PartesDirección DividirDirección(const QString& dirección) {
    PartesDirección p;
    p[0] = PrimeraPalabraDirección(dirección);
    QString resto = RestoDirección(dirección, static_cast<int>(p[0].size()));

    QString palabra = PrimeraPalabraDirección(resto);
    QString partida = NúmeroYLetra(palabra);
    p[1] = Parte(partida, 0);
    p[2] = Parte(partida, 1);
    resto = RestoDirección(resto, static_cast<int>(palabra.size()) + 1);

    palabra = PrimeraPalabraDirección(resto);
    partida = NúmeroYLetra(palabra);
    const auto número = LeerNúmero(Parte(partida, 0));
    // A number above zero here means that the address has no first cardinal point, so p[3] stays
    // empty and the word fills the second number and its letter.
    if (número && *número > plataforma::Decimal()) {
        p[4] = Parte(partida, 0);
        p[5] = Parte(partida, 1);
    } else {
        // Not a number: the first cardinal point, then the second number.
        p[3] = Parte(partida, 1).isEmpty() ? palabra : Parte(partida, 1);
        resto = RestoDirección(resto, static_cast<int>(palabra.size()) + 1);
        palabra = PrimeraPalabraDirección(resto);
        partida = NúmeroYLetra(palabra);
        p[4] = Parte(partida, 0);
        p[5] = Parte(partida, 1);
    }

    // In both branches palabra is now the word that gave the second number, so its length is what
    // has to be skipped.
    resto = RestoDirección(resto, static_cast<int>(palabra.size()) + 1);
    palabra = PrimeraPalabraDirección(resto);
    // A number directly after the second number is the plot; any other word is taken as the second
    // cardinal point and the plot is read from the word after it.
    if (EsNumérico(palabra)) {
        p[7] = palabra;
    } else {
        p[6] = palabra;
        resto = RestoDirección(resto, static_cast<int>(palabra.size()));
        p[7] = PrimeraPalabraDirección(resto);
    }
    resto = RestoDirección(resto, static_cast<int>(p[7].size()));
    p[8] = resto;
    return p;
}

QString UnirDirección(const PartesDirección& partes) {
    PartesDirección t;
    for (std::size_t i = 0; i < t.size(); ++i) t[i] = partes[i].trimmed();
    // Number and letter are joined without a blank, so that NúmeroYLetra can part them again: "45"
    // and "A" give "45A". The trim before each further blank is what makes empty parts collapse.
    QString r = t[0] + u' ' + t[1] + t[2] + u' ' + t[3];
    r = r.trimmed() + u' ' + t[4] + t[5];
    r = r.trimmed() + u' ' + t[6];
    r = r.trimmed() + u' ' + t[7];
    r = r.trimmed() + u' ' + t[8];
    return r;
}

SubDireccion::SubDireccion(QWidget* padre) : VentanaEmergente(padre) {
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(224, 224, 224));
    setPalette(p);
    resize(TwipsAPíxeles(6840), TwipsAPíxeles(1155));

    static const char* títulos[] = {"Vía", "Núm", "Letra", "Punto cardinal", "Núm", "Letra", "Punto cardinal", "Lote"};
    static const int anchos[] = {900, 600, 500, 1100, 600, 500, 1100, 900};
    // Positions are added up in twips and converted only when used, so rounding to pixels does not
    // build up: the first boxes start at 90, 1050 and 1710.
    int izquierda = 90;
    for (int i = 0; i < 9; ++i) {
        auto* caja = new TextBox(this);
        txt_.push_back(caja);
        if (i < 8) {
            auto* título = new QLabel(QString::fromUtf8(títulos[i]), this);
            título->setFont(lustrin::Fuente(QStringLiteral("Arial"), 7, false));
            título->setGeometry(TwipsAPíxeles(izquierda), TwipsAPíxeles(40), TwipsAPíxeles(anchos[i]),
                                TwipsAPíxeles(200));
            lblTítulos_.push_back(título);
            caja->setGeometry(TwipsAPíxeles(izquierda), TwipsAPíxeles(250), TwipsAPíxeles(anchos[i]),
                              TwipsAPíxeles(285));
            izquierda += anchos[i] + 60;
        }
    }
    txt_[8]->setGeometry(TwipsAPíxeles(90), TwipsAPíxeles(690), TwipsAPíxeles(5850), TwipsAPíxeles(285));
    // Boxes 0, 3 and 6 are lookups. PulsarBotón names 3 and 6 again when it reads the boxes, so
    // both places must change together.
    for (int i : {0, 3, 6}) {
        TextBox* caja = txt_[static_cast<std::size_t>(i)];
        caja->setApariencia(TextBox::ComboBox);
        caja->setDataField(QStringLiteral("Id"));
        if (i == 0) {
            caja->setRowSource(QStringLiteral("Conf_Dir_Via"));
            caja->setListField(QStringLiteral("Via,Via"));
        } else {
            caja->setRowSource(QStringLiteral("Conf_Dir_Cardinal"));
            caja->setListField(QStringLiteral("Cardinal,Cardinal"));
            caja->setValidarLista(1);
        }
    }
    txt_[1]->setAlignment(TextBox::Centro);
    for (std::size_t i = 0; i + 1 < txt_.size(); ++i) setTabOrder(txt_[i], txt_[i + 1]);

    for (int i = 0; i < 2; ++i) {
        auto* b = new Boton2014(this);
        b->setButtonType(Boton2014::Personalizado);
        b->setBackColor(lustrin::Rgb(224, 224, 224));
        b->setBackOver(lustrin::Rgb(255, 255, 255));
        b->setForeColor(lustrin::Rgb(96, 96, 96));
        b->setForeOver(lustrin::Rgb(0, 0, 0));
        b->setFont(lustrin::Fuente(QStringLiteral("Arial"), 9.75, true));
        b->resize(TwipsAPíxeles(330), TwipsAPíxeles(330));
        // The index is captured by value because the loop variable is gone by the time a click
        // arrives.
        connect(b, &Boton2014::Click, this, [this, i] { PulsarBotón(i); });
        cmd_.push_back(b);
    }
    cmd_[0]->setCaption(QStringLiteral("X"));
    cmd_[1]->setCaption(QString());
    cmd_[1]->DibujaImagen(ImagenAceptar());
    cmd_[1]->move(TwipsAPíxeles(6000), TwipsAPíxeles(670));
    cmd_[0]->move(TwipsAPíxeles(6390), TwipsAPíxeles(670));
}

SubDireccion& SubDireccion::Instancia() {
    // QPointer turns null when the window is destroyed, so the next call builds a new one instead
    // of using a dangling pointer.
    static QPointer<SubDireccion> instancia;
    if (!instancia) instancia = new SubDireccion();
    return *instancia;
}

void SubDireccion::Preparar(int x, int y, const QString& dirección) {
    ColocarDebajoOEncima(x, y);
    // Stored before any editing, so a close without accepting answers the address exactly as it
    // was given.
    resultado_ = dirección;
    // Every opening starts with empty boxes; the lookup boxes are loaded so
    // that their lists can open.
    for (TextBox* caja : txt_) caja->LlenarDatos(Valor(QString()), 0, 0);
    const PartesDirección partes = DividirDirección(dirección);
    for (std::size_t i = 0; i < partes.size(); ++i)
        if (!partes[i].isEmpty()) txt_[i]->setText(Valor(partes[i]));
    txt_[0]->setFocus();
}

QString SubDireccion::ModificarDireccion(int x, int y, const QString& dirección) {
    Preparar(x, y, dirección);
    exec();
    return resultado_;
}

// Index 1 accepts; any other index rejects and leaves resultado_ untouched. done() ends the exec()
// in ModificarDireccion.
void SubDireccion::PulsarBotón(int índice) {
    if (índice == 1) {
        // The box being edited commits what was typed when it loses the focus.
        if (QWidget* f = QApplication::focusWidget(); f && isAncestorOf(f)) f->clearFocus();
        // The boxes are read only after the focus has been cleared; reading them earlier would
        // miss the text still being typed.
        PartesDirección partes;
        for (std::size_t i = 0; i < partes.size(); ++i) {
            const bool mostrado = i == 3 || i == 6;
            partes[i] = mostrado ? txt_[i]->DevolverValorImpreso().Texto() : txt_[i]->Text().Texto();
        }
        resultado_ = UnirDirección(partes);
    }
    done(índice == 1 ? QDialog::Accepted : QDialog::Rejected);
}

void SubDireccion::keyPressEvent(QKeyEvent* e) {
    // No key closes the address entry.
    if (e->key() == Qt::Key_Escape) return;
    VentanaEmergente::keyPressEvent(e);
}

void SubDireccion::paintEvent(QPaintEvent* e) {
    VentanaEmergente::paintEvent(e);
    QPainter p(this);
    // drawRect with a one-pixel pen covers one pixel more than the given size, so without the -1
    // the right and bottom edges would fall outside the window.
    p.setPen(QColor(128, 128, 128));
    p.drawRect(0, 0, width() - 1, height() - 1);
}

}  // namespace telarin
