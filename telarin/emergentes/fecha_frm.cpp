#include "telarin/emergentes/fecha_frm.h"

#include "lustrin/colores.h"
#include "lustrin/fuentes.h"
#include "lustrin/medidas.h"
#include "telarin/botones/boton2014.h"
#include "telarin/formato/fechas.h"
#include "telarin/textbox/textbox_funciones.h"

#include <QCalendarWidget>
#include <QDate>
#include <QFrame>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>

namespace telarin {

using lustrin::TwipsAPíxeles;

FechaFrm::FechaFrm(QWidget* padre) : VentanaEmergente(padre) {
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);

    fondo_ = new QFrame(this);
    fondo_->setAutoFillBackground(true);
    QPalette pf = fondo_->palette();
    pf.setColor(QPalette::Window, lustrin::ColorQt(0x8000000A));  // active window border
    fondo_->setPalette(pf);

    fecha_ = new QCalendarWidget(fondo_);
    fecha_->setLocale(QLocale(QLocale::Spanish, QLocale::Colombia));
    fecha_->setFirstDayOfWeek(Qt::Monday);
    fecha_->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    // The calendar offers only the dates a date box accepts.
    fecha_->setDateRange(QDate(AñoMínimoAdmitido, 1, 1), QDate(AñoMáximoAdmitido, 12, 31));

    cmdOperación_ = new Boton2014(fondo_);
    cmdOperación_->setButtonType(Boton2014::Personalizado);
    cmdOperación_->setCaption(QStringLiteral("X"));
    cmdOperación_->setFont(lustrin::Fuente(QStringLiteral("Arial"), 9.75, true));
    cmdOperación_->setBackColor(16777215);
    cmdOperación_->setBackOver(16777215);
    cmdOperación_->setForeColor(8421504);
    cmdOperación_->setForeOver(8421504);
    cmdOperación_->resize(TwipsAPíxeles(300), TwipsAPíxeles(300));
    connect(cmdOperación_, &Boton2014::Click, this, [this] {
        textoFecha_ = telarin::TextoFecha(fecha_->selectedDate());
        done(QDialog::Accepted);
    });

    // Layout in twips: the button at the top right of the background, the
    // calendar under it so that its month arrows stay free.
    // Wide enough that every short day name ("mié", "dom") reads whole.
    fondo_->setGeometry(TwipsAPíxeles(30), TwipsAPíxeles(10), TwipsAPíxeles(3600), TwipsAPíxeles(2810));
    resize(TwipsAPíxeles(3685), TwipsAPíxeles(2865));
    cmdOperación_->move(fondo_->width() - cmdOperación_->width() - TwipsAPíxeles(30), 0);
    fecha_->setGeometry(0, cmdOperación_->height(), fondo_->width(), fondo_->height() - cmdOperación_->height());
}

FechaFrm& FechaFrm::Instancia() {
    static QPointer<FechaFrm> instancia;
    if (!instancia) instancia = new FechaFrm();
    return *instancia;
}

void FechaFrm::Preparar(int x, int y, const QString& fecha) {
    ReiniciarVigilancia();
    const auto leída = LeerFecha(fecha);
    const QDate día = leída ? leída->date() : QDate::currentDate();
    textoFecha_ = leída ? fecha : telarin::TextoFecha(día);
    fecha_->setSelectedDate(día);
    fecha_->setCurrentPage(día.year(), día.month());
    ColocarDebajoOEncima(x, y);
}

QString FechaFrm::CambiarFecha(int x, int y, const QString& fecha) {
    Preparar(x, y, fecha);
    exec();
    return textoFecha_;
}

void FechaFrm::keyPressEvent(QKeyEvent* e) {
    // The button is the only way out; Esc does not close the calendar.
    if (e->key() == Qt::Key_Escape) return;
    VentanaEmergente::keyPressEvent(e);
}

void FechaFrm::paintEvent(QPaintEvent* e) {
    VentanaEmergente::paintEvent(e);
    QPainter p(this);
    p.setPen(QColor(192, 192, 192));
    p.drawRect(0, 0, TwipsAPíxeles(3655) - 1, TwipsAPíxeles(2860) - 1);
}

}  // namespace telarin
