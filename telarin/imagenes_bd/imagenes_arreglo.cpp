/*
 * Shows the pictures of one record under a title, either a single one (mode 0) or a series laid
 * side by side on a strip that slides behind a fixed background. Configurar gives the picture
 * name, form and mode, and CargarDatos then reads the rows for a record key and fills the items.
 * Adding and deleting change the table first and then load everything again, so items, count and
 * position text are rebuilt from the rows. The first item lives as long as the widget and is used
 * without checks, while the others are deleted and recreated on each load. The button bar appears
 * while the pointer is over a series.
 */
#include "telarin/imagenes_bd/imagenes_arreglo.h"

#include "comun/bdatos_funciones.h"
#include "plataforma/dialogos.h"
#include "telarin/imagenes_bd/almacen_imagenes.h"
#include "telarin/imagenes_bd/item_imagen.h"
#include "telarin/nucleo/sesion.h"

#include <QCursor>
#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QStyle>
#include <QTime>
#include <QTimer>
#include <QToolButton>

namespace telarin {

namespace {

const QColor kFondoArregloImg(0xE0, 0xE0, 0xE0);
const QColor kLínea(0xC0, 0xC0, 0xC0);
constexpr int kTítuloArregloImg = 26;  // height of the title row, pixels
constexpr int kSeparación = 3;

// The bar's small pictures, drawn here: plus, cross, left and right arrows.
QIcon IconoArregloImg(int cuál) {
    QPixmap px(16, 16);
    px.fill(Qt::transparent);
    QPainter p(&px);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0xF0, 0xF0, 0xF0), 2.4, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(QColor(0xF0, 0xF0, 0xF0));
    // The numbers follow the order of the buttons: add, delete, previous, next. The arrows drop
    // the pen so that its thick outline does not swell the filled triangle.
    switch (cuál) {
    case 0: p.drawLine(8, 3, 8, 13); p.drawLine(3, 8, 13, 8); break;
    case 1: p.drawLine(4, 4, 12, 12); p.drawLine(12, 4, 4, 12); break;
    case 2: p.setPen(Qt::NoPen); p.drawPolygon(QPolygon({QPoint(11, 3), QPoint(4, 8), QPoint(11, 13)})); break;
    default: p.setPen(Qt::NoPen); p.drawPolygon(QPolygon({QPoint(5, 3), QPoint(12, 8), QPoint(5, 13)})); break;
    }
    return QIcon(px);
}

}  // namespace

ImagenesArreglo::ImagenesArreglo(QWidget* padre) : QWidget(padre) {
    // RevisarSalida asks this function for the pointer's screen position, so it can be replaced
    // but must stay callable.
    posiciónCursor = [] { return QCursor::pos(); };
    título_ = new QLabel(QStringLiteral("TítuloImagenes"), this);
    QFont f(QStringLiteral("Liberation Sans"), 9);
    f.setBold(true);
    título_->setFont(f);
    QPalette pt = título_->palette();
    pt.setColor(QPalette::WindowText, palette().color(QPalette::Highlight));
    título_->setPalette(pt);
    fondo_ = new QWidget(this);
    fondo_->setAutoFillBackground(true);
    QPalette pf = fondo_->palette();
    pf.setColor(QPalette::Window, kFondoArregloImg);
    fondo_->setPalette(pf);
    tira_ = new QWidget(fondo_);
    tira_->setAutoFillBackground(true);
    tira_->setPalette(pf);
    // The first item must exist before any layout or load, since both use items_[0] directly.
    NuevoItem(0);

    barra_ = new QWidget(this);
    barra_->setObjectName(QStringLiteral("BarrMenu"));
    barra_->setAutoFillBackground(true);
    QPalette pb = barra_->palette();
    pb.setColor(QPalette::Window, QColor(0x46, 0x66, 0x99));
    barra_->setPalette(pb);
    auto* capa = new QHBoxLayout(barra_);
    capa->setContentsMargins(3, 2, 3, 2);
    capa->setSpacing(3);
    const char* ayudas[] = {"Agregar imgen", "Borrar imagen seleccionada", "Pegar imagen", "Pegar imagen"};
    for (int i = 0; i < 4; ++i) {
        botones_[i] = new QToolButton(barra_);
        botones_[i]->setIcon(IconoArregloImg(i));
        botones_[i]->setAutoRaise(true);
        botones_[i]->setFixedSize(22, 20);
        botones_[i]->setToolTip(QString::fromUtf8(ayudas[i]));
    }
    registrosTexto_ = new QLineEdit(QStringLiteral("1 de 2"), barra_);
    registrosTexto_->setReadOnly(true);
    registrosTexto_->setAlignment(Qt::AlignCenter);
    registrosTexto_->setFixedSize(64, 18);
    registrosTexto_->setFocusPolicy(Qt::NoFocus);
    registrosTexto_->setStyleSheet(
        QStringLiteral("QLineEdit { background: black; color: white; font-weight: bold; border: none; }"));
    capa->addWidget(botones_[0]);
    capa->addWidget(botones_[1]);
    capa->addSpacing(10);
    capa->addWidget(botones_[2]);
    capa->addWidget(registrosTexto_);
    capa->addWidget(botones_[3]);
    barra_->adjustSize();
    barra_->hide();
    connect(botones_[0], &QToolButton::clicked, this, &ImagenesArreglo::Agregar);
    connect(botones_[1], &QToolButton::clicked, this, &ImagenesArreglo::Borrar);
    connect(botones_[2], &QToolButton::clicked, this, &ImagenesArreglo::Anterior);
    connect(botones_[3], &QToolButton::clicked, this, &ImagenesArreglo::Siguiente);

    // The timer runs only between the pointer's entry and its exit, and looks ten times a second
    // whether it has left.
    reloj_ = new QTimer(this);
    reloj_->setInterval(100);
    connect(reloj_, &QTimer::timeout, this, &ImagenesArreglo::RevisarSalida);
    resize(512, 331);
}

void ImagenesArreglo::Configurar(const QString& nombreImagen, const QString& formulario, unsigned char arreglo,
                                 const QString& título) {
    nombreImagen_ = nombreImagen;
    formulario_ = formulario;
    ArreloImagen(arreglo);
    Título(título);
}

// Changing the mode only arranges the present items again; the rows are not read until the next
// CargarDatos.
void ImagenesArreglo::ArreloImagen(unsigned char v) {
    arreglo_ = v;
    Acomodar();
}

QString ImagenesArreglo::Título() const { return título_->text(); }
void ImagenesArreglo::Título(const QString& v) { título_->setText(v); }

ItemImagen* ImagenesArreglo::NuevoItem(int k) {
    auto* item = new ItemImagen(tira_);
    item->Índice(k);
    // A new item starts with the first one's geometry until the next layout; only the first item
    // itself finds the list empty.
    if (!items_.empty()) item->setGeometry(items_[0]->geometry());
    connect(item, &ItemImagen::MouseOver, this, &ImagenesArreglo::Sobre);
    connect(item, &ItemImagen::Click, this, [this, item] {
        // The position is looked up at the moment of the click, by pointer, so it always matches
        // the item's place in the list.
        for (int i = 0; i < CantidadItems(); ++i)
            if (items_[i] == item) Seleccionar(i);
    });
    connect(item, &ItemImagen::CambioValor, this, &ImagenesArreglo::CambioValor);
    items_.push_back(item);
    return item;
}

void ImagenesArreglo::MostrarItem(int k, const QString& id, const QString& fc, const QString& hora,
                                  const QString& versión) {
    // Positions must arrive in order: each new one equals the number of items, except that 0
    // reuses the standing item while it is alone. Indexes 0, 1, 2 pass; after 0, an index of 2
    // meets a count of 1 and throws, which CargarDatos catches.
    if (k != CantidadItems() && !(k == 0 && CantidadItems() == 1))
        throw std::runtime_error("posición repetida o salteada");
    ItemImagen* item = k == 0 ? items_[0] : NuevoItem(k);
    // Later items stay hidden until OrganizarSerie has placed them.
    if (k > 0) item->hide();
    item->MostrarImagen(id, filtro_, formulario_, nombreImagen_, fc, hora, versión);
}

void ImagenesArreglo::CargarDatos(const QString& IdFiltro) {
    // The key is kept even when the store cannot be reached, because Agregar and Borrar reload
    // with it.
    filtro_ = IdFiltro;
    const QString T = TablaImagenes();
    if (T.isEmpty()) return;
    // The list must be back to its first item before the rows are read, or MostrarItem would
    // refuse the positions.
    DescargarItems();
    try {
        auto c = ConexiónControles();
        int cuenta = 0;
        if (arreglo_ == 0) {
            // A single picture is matched by form as well, and the lowest index wins if there are
            // several rows.
            plataforma::Registros r = c->Consultar(
                QStringLiteral("SELECT Id, FC, Hora, Versión FROM %1 WHERE IdFiltro = ? AND Formulario = ? AND "
                               "NombreImagen = ? ORDER BY Img_Index LIMIT 1")
                    .arg(T),
                {filtro_, formulario_, nombreImagen_});
            if (!r.Fin()) {
                MostrarItem(0, r.Campo(0).TextoInvariante(), r.Campo(1).Texto(), r.Campo(2).Texto(),
                            r.Campo(3).TextoInvariante());
            } else {
                // Without a row the item still receives its name, form and key, so that it knows
                // which slot it stands for while empty.
                ItemImagen* i = items_[0];
                i->Nombre_Imagen(nombreImagen_);
                i->Nombre_Formulario(formulario_);
                i->Código_Filtro(filtro_);
                i->LimpiarImagen();
            }
        } else {
            // A series is matched by picture name and key alone, whatever form its rows carry.
            plataforma::Registros r = c->Consultar(
                QStringLiteral("SELECT Id, FC, Hora, Versión, Img_Index FROM %1 WHERE NombreImagen = ? AND IdFiltro = ? "
                               "ORDER BY Img_Index")
                    .arg(T),
                {nombreImagen_, filtro_});
            for (; !r.Fin(); r.MoverSiguiente(), ++cuenta)
                MostrarItem(int(r.Campo(4).Entero()), r.Campo(0).TextoInvariante(), r.Campo(1).Texto(),
                            r.Campo(2).Texto(), r.Campo(3).TextoInvariante());
            if (cuenta == 0) {
                // An empty series still shows one position, with the id "0" that stands for no row
                // yet, so the text reads "1 de 1".
                MostrarItem(0, QStringLiteral("0"), QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")),
                            QTime::currentTime().toString(QStringLiteral("hh:mm")), QString());
                cuenta = 1;
            }
            // This count is also the index Agregar gives to the next row: with rows 0 to 2 it is
            // 3.
            registros_ = cuenta;
        }
        seleccionado_ = 0;
        primeroVisible_ = 0;
        if (arreglo_ == 0) {
            registrosTexto_->setText(QStringLiteral("0 de 0 "));
            items_[0]->Locked(0);
        } else {
            MostrarPosición();
        }
        // The layout comes last because the strip's offset depends on the first visible position
        // reset above.
        Acomodar();
    } catch (const std::exception&) {
        // A row the series cannot place ends the load; what is shown stays.
    }
}

bool ImagenesArreglo::GrabarImagenes() {
    bool todo = true;
    // The call stands before the && so that the remaining items are still saved after one fails.
    for (ItemImagen* i : items_) todo = i->GrabarImagen() && todo;
    return todo;
}

void ImagenesArreglo::BloquearImagen(unsigned char Locked_m) {
    for (ItemImagen* i : items_) i->BloquearImagen(Locked_m);
    // A nonzero lock disables adding and deleting; the arrows stay usable for browsing.
    botones_[0]->setEnabled(Locked_m == 0);
    botones_[1]->setEnabled(Locked_m == 0);
}

void ImagenesArreglo::LimpiarIamgen() {
    for (ItemImagen* i : items_) i->LimpiarImagen();
}

void ImagenesArreglo::ImagenDesdeArchivo(const QString& NombreArchivo) {
    if (ItemImagen* i = Item(seleccionado_)) i->ImagenDesdeArchivo(NombreArchivo);
}

void ImagenesArreglo::DescargarItems() {
    // Deletes from the end and leaves the first item. Pointers to the others are invalid
    // afterwards.
    while (items_.size() > 1) {
        delete items_.back();
        items_.pop_back();
    }
}

void ImagenesArreglo::Agregar() {
    QString error;
    const QString T = TablaImagenes(&error);
    if (T.isEmpty()) {
        plataforma::MsgBox(error);
        return;
    }
    items_[0]->Locked(0);
    // The count is taken before the reload, which changes it and moves the selection back to the
    // first item.
    const int n = CantidadItems();
    if (!GrabarImagenes()) return;  // a pending picture that could not be stored is not left behind
    // The new row goes in without a picture, at the index after the last one, and the reload turns
    // it into an empty item.
    comun::EjecutarSQL(QStringLiteral("INSERT INTO %1 (IdUsuario, IdFiltro, Formulario, NombreImagen, Img_Index) VALUES "
                                      "(?, ?, ?, ?, ?)")
                           .arg(T),
                       {Sesión().IdUsuarioSesión, filtro_, formulario_, nombreImagen_, registros_});
    DescargarItems();
    CargarDatos(filtro_);
    // Selecting the last old position and stepping forward lands on the new one and scrolls to it.
    // With 3 items, selection 2 becomes 3; if two fit on a page, the first visible becomes 3 - 2 +
    // 1 = 2.
    seleccionado_ = n - 1;
    MoverSelección(true);
}

void ImagenesArreglo::Borrar() {
    QString error;
    const QString T = TablaImagenes(&error);
    if (T.isEmpty()) {
        plataforma::MsgBox(error);
        return;
    }
    if (plataforma::MsgBox(QStringLiteral("¿Desea borrar la imagen seleccionada?"), plataforma::SíNo + plataforma::Pregunta,
                           QStringLiteral("Borrar imagen")) != plataforma::Sí)
        return;
    // Only the last position may go, since removing an earlier one would leave a gap in the
    // indexes that the next load refuses.
    if (seleccionado_ != CantidadItems() - 1) {
        plataforma::MsgBox(QStringLiteral("Solo se puede borrar el último item"), plataforma::Crítico, QStringLiteral(" "));
        return;
    }
    // The id is copied here because DescargarItems below deletes the item it comes from. An empty
    // id or "0" means there is no row to delete.
    const QString id = items_[seleccionado_]->IdReg().trimmed();
    if (!id.isEmpty() && id != QLatin1String("0"))
        comun::EjecutarSQL(QStringLiteral("DELETE FROM %1 WHERE Id = ?").arg(T), {plataforma::Valor(id.toLongLong())});
    DescargarItems();
    if (seleccionado_ == 0) {
        items_[0]->LimpiarImagen();  // the only position: it is empty now
    }
    CargarDatos(filtro_);
}

void ImagenesArreglo::MoverSelección(bool adelante) {
    // Last position visible before the move. With three per page starting at 0 it is 2, so
    // stepping from 2 to 3 makes 1 the first visible and shows 1 to 3.
    const int último = primeroVisible_ + porPágina_ - 1;
    if (!adelante) {
        --seleccionado_;
        if (seleccionado_ < 0) {
            seleccionado_ = 0;
            primeroVisible_ = 0;
        } else if (primeroVisible_ > seleccionado_) {
            primeroVisible_ = seleccionado_;
        }
    } else {
        ++seleccionado_;
        // The outer max keeps the selection at 0 when the count is 0.
        if (seleccionado_ > registros_ - 1) seleccionado_ = std::max(0, registros_ - 1);
        else if (seleccionado_ > último) primeroVisible_ = seleccionado_ - porPágina_ + 1;
    }
    // Slides the whole strip instead of moving items: an item at x = 330 puts the strip at -328,
    // which leaves it 2 pixels inside the background.
    if (ItemImagen* i = Item(primeroVisible_)) tira_->move(2 - i->x(), tira_->y());
    MostrarPosición();
}

void ImagenesArreglo::Seleccionar(int k) {
    // No scrolling is done here, as a clicked item is already in view.
    seleccionado_ = k;
    MostrarPosición();
}

QString ImagenesArreglo::TextoPosición() const { return registrosTexto_->text(); }

void ImagenesArreglo::MostrarPosición() {
    // Positions count from 0 inside and from 1 on screen, so selection 2 of 5 reads "3 de 5".
    registrosTexto_->setText(QStringLiteral("%1 de %2").arg(seleccionado_ + 1).arg(registros_));
    update();
}

void ImagenesArreglo::OrganizarSerie() {
    const int alto = fondo_->height();
    // Items are slightly wider than tall. At the initial 512 x 331 the background is 506 x 300, so
    // each item is int(1.1 * 298) = 327 wide, one fits per page, and they start at 0, 330 and 660.
    // When the height leaves no positive width, the previous layout stays.
    const int ancho = int(1.1 * (alto - 2));
    if (ancho <= 0) return;
    // At least one per page, even when the background is narrower than an item; MoverSelección
    // counts on that.
    porPágina_ = std::max(1, fondo_->width() / ancho);
    int x = 0;
    for (ItemImagen* i : items_) {
        i->setGeometry(x, 0, ancho, alto);
        x += ancho + kSeparación;
        i->show();
    }
    tira_->setGeometry(2 - (Item(primeroVisible_) ? Item(primeroVisible_)->x() : 0), 0, x + kSeparación, alto);
}

void ImagenesArreglo::Acomodar() {
    const int w = width(), h = height();
    título_->setGeometry(6, 4, w - 12, 18);
    // Leaves 3 pixels at the sides and the bottom for the frame drawn in paintEvent; the max keeps
    // sizes from going negative in a very small widget.
    fondo_->setGeometry(3, kTítuloArregloImg + 2, std::max(0, w - 6), std::max(0, h - kTítuloArregloImg - 5));
    barra_->adjustSize();
    barra_->move(std::max(0, w - barra_->width() - 4), 2);
    if (arreglo_ == 0) {
        tira_->setGeometry(2, 0, std::max(0, fondo_->width() - 4), fondo_->height());
        items_[0]->setGeometry(0, 0, tira_->width(), tira_->height());
        items_[0]->show();
    } else if (arreglo_ == 1) {
        OrganizarSerie();  // other values browse as a series without a layout
    }
}

void ImagenesArreglo::resizeEvent(QResizeEvent*) { Acomodar(); }

void ImagenesArreglo::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Window));
    p.setPen(kLínea);
    // A one-pixel pen draws the right and bottom edges just past the rectangle, so it is shrunk by
    // one to stay inside the widget.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    p.drawLine(0, kTítuloArregloImg - 1, width() - 10, kTítuloArregloImg - 1);
}

void ImagenesArreglo::enterEvent(QEnterEvent*) { Sobre(); }

void ImagenesArreglo::Sobre() {
    // Both the widget's own enter event and the items' MouseOver arrive here, so repeated calls
    // end at once until RevisarSalida clears the flag.
    if (sobre_) return;
    sobre_ = true;
    reloj_->start();
    barra_->setVisible(arreglo_ != 0);
    barra_->raise();
}

void ImagenesArreglo::RevisarSalida() {
    // The exit is judged by the whole rectangle in screen coordinates, so passing onto an item or
    // the bar does not count as leaving. QRect's right() is left + width - 1, so with left 100 and
    // width 512 the pointer is out only beyond 612.
    const QRect área(mapToGlobal(QPoint(0, 0)), size());
    const QPoint c = posiciónCursor();
    if (c.x() < área.left() || c.x() > área.right() + 1 || c.y() < área.top() || c.y() > área.bottom() + 1) {
        sobre_ = false;
        if (arreglo_ != 0) barra_->hide();
        reloj_->stop();
    }
}

bool ImagenesArreglo::BarraVisible() const { return barra_->isVisible(); }

}  // namespace telarin
