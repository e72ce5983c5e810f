/*
 * Shows one stored picture and lets the user replace it from a file, the clipboard, the scanner or
 * the zoom window. MostrarImagen binds the control to a row and draws from the copy on disk or
 * from the store. Every new picture goes through Tomar, which decodes it, keeps the encoded bytes
 * in bytes_ and sets cambiado_; GrabarImagen writes those bytes later, when the host asks.
 * MostrarImagen also lifts the lock, so BloquearImagen has to be called after it.
 */
#include "telarin/imagenes_bd/item_imagen.h"

#include "plataforma/dialogos.h"
#include "telarin/imagenes_bd/almacen_imagenes.h"
#include "telarin/imagenes_bd/escaner.h"
#include "telarin/imagenes_bd/frm_zoom.h"
#include "telarin/nucleo/sesion.h"

#include <QApplication>
#include <algorithm>
#include <QBuffer>
#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace telarin {

namespace {

const QColor kFondoItemImagen(0xE0, 0xE0, 0xE0);
const QColor kBorde(0xC0, 0xC0, 0xC0);
const QColor kBordeResaltado(70, 102, 153);

// Encodes a picture that exists only in memory, because Tomar works on encoded bytes; PNG keeps
// the pixels without loss.
QByteArray BytesPng(const QImage& i) {
    QByteArray b;
    QBuffer buf(&b);
    buf.open(QIODevice::WriteOnly);
    i.save(&buf, "PNG");
    return b;
}

}  // namespace

ItemImagen::ItemImagen(QWidget* padre) : QWidget(padre) {
    // Without tracking, Qt sends move events only while a button is held, and mouseMoveEvent
    // ignores exactly those.
    setMouseTracking(true);
    setToolTip(QStringLiteral("Clic derecho para ver opeciones"));
    setMinimumSize(40, 40);
    resize(345, 300);
    // PedirMenú addresses these actions by position, with the separator counted as 2, Ampliar as 3
    // and Copiar as 4. Inserting or moving an entry means changing those indices.
    menú_ = new QMenu(QStringLiteral("MenuPrincipal"), this);
    menú_->addAction(QStringLiteral("Agregar imagen desde archivo"), this, &ItemImagen::AgregarImagenArchivo);
    escanear_ = menú_->addAction(QStringLiteral("Agregar imagen desde scaner"), this, &ItemImagen::AgregarImagenDispositivo);
    menú_->addSeparator();
    menú_->addAction(QStringLiteral("Ampliar imagen"), this, &ItemImagen::AmpliarImagen);
    menú_->addAction(QStringLiteral("Copiar"), this, &ItemImagen::CopiarImagen);
    menú_->addAction(QStringLiteral("Pegar"), this, &ItemImagen::PegarImagen);
}

void ItemImagen::MostrarImagen(const QString& IdReg, const QString& IdFiltro_a, const QString& Formulario_a,
                               const QString& NombreImagen_a, const QString& FechaValidación, const QString& HoraAux,
                               const QString& Versión) {
    id_ = IdReg;
    // Each load starts unlocked.
    bloqueo_ = 0;
    filtro_ = IdFiltro_a;
    formulario_ = Formulario_a;
    nombre_ = NombreImagen_a;
    const QString id = IdReg.trimmed();
    // An empty id or "0" means the position has no row yet: the control shows its empty state and
    // asks the database nothing.
    if (id.isEmpty() || id == QLatin1String("0")) {
        imagen_ = QImage();
        update();
        return;
    }
    QString versión = Versión;
    QString fecha = FechaValidación, hora = HoraAux;
    const QString T = TablaImagenes();
    // Date and hour are replaced together with the version, so the copy is checked against three
    // values from the same read of the row.
    if (versión.isEmpty() && !T.isEmpty()) {
        // The caller read no version: the row's own stamp decides.
        try {
            plataforma::Registros r = ConexiónControles()->Consultar(
                QStringLiteral("SELECT Versión, FC, Hora FROM %1 WHERE Id = ?").arg(T), {plataforma::Valor(id.toLongLong())});
            if (r.Fin()) {
                imagen_ = QImage();
                update();
                return;
            }
            versión = r.Campo(0).TextoInvariante();
            fecha = r.Campo(1).Texto();
            hora = r.Campo(2).Texto();
        } catch (const plataforma::ErrorBaseDatos& e) {
            plataforma::MsgBox(e.Mensaje(), plataforma::Información, QStringLiteral("Mostrar imagen"));
            return;
        }
    }
    const QString copia = RutaCopia(nombre_, id, QStringLiteral(".bmp"));
    // A copy is used only if its stamp agrees with the row; otherwise the picture comes from the
    // store, and the copy's path and the stamp go along with the request.
    if (!copia.isEmpty() && cFileTime().ValidarFechaHora(copia, fecha, hora, versión)) {
        QFile f(copia);
        QImage i;
        QString motivo;
        // Read what the file holds (up to one byte past the limit, which the
        // decoder then refuses), not a buffer of the limit's size.
        if (f.open(QIODevice::ReadOnly) &&
            DecodificarImagen(f.read(std::min(f.size(), kMáximoBytesImagen + 1)), i, &motivo)) {
            imagen_ = i;
        } else {
            // motivo is empty when the file could not even be opened, and then the file's own
            // error is shown. In both cases imagen_ keeps the picture it had.
            plataforma::MsgBox(QStringLiteral("Formato de archivo incorrecto"), plataforma::Información,
                               motivo.isEmpty() ? f.errorString() : motivo);
        }
    } else {
        imagen_ = CargarImagenId(id, copia, fecha, hora, versión);
    }
    // What is shown now came from the store, so no bytes wait to be saved and GrabarImagen has
    // nothing to write until Tomar runs again.
    bytes_.clear();
    update();
}

bool ItemImagen::GrabarImagen() {
    // An unchanged or empty position counts as saved, so a caller can go through a whole series
    // and stop only at real failures.
    if (cambiado_ != 1 || bytes_.isEmpty()) return true;
    const ImagenGrabada g = GrabarImagenRanura(id_, {filtro_, formulario_, nombre_, índice_}, bytes_);
    // On failure bytes_ and cambiado_ are left alone, so the same picture can be saved by a later
    // call.
    if (!g.hecho) {
        plataforma::MsgBox(g.error, plataforma::Información, QStringLiteral("Mostrar imagen"));
        return false;
    }
    // The id returned by the store is kept, so the next save refers to this row.
    id_ = g.id;
    // A missing copy is only a warning: the picture is already in the database, so the result is
    // still true.
    if (g.copia.isEmpty())
        plataforma::MsgBox(QStringLiteral("La imagen quedó guardada, pero no se pudo escribir su copia en la carpeta de "
                                          "imágenes «%1»; se volverá a leer de la base de datos.")
                               .arg(Sesión().RutaImagenes),
                           plataforma::Información, QStringLiteral("Mostrar imagen"));
    return true;
}

bool ItemImagen::Tomar(const QByteArray& bytes, bool conMensaje) {
    QImage i;
    QString motivo;
    // Decoding comes first, so refused bytes leave the picture, the pending bytes and the changed
    // flag untouched.
    if (!DecodificarImagen(bytes, i, &motivo)) {
        if (conMensaje)
            plataforma::MsgBox(QStringLiteral("El formato de la imagen no es valida") + u'\n' + motivo,
                               plataforma::Crítico, QStringLiteral("Formato invalidao"));
        return false;
    }
    imagen_ = i;
    // The bytes are kept as received, not encoded again: a picked JPG is handed to the store as
    // that same JPG.
    bytes_ = bytes;
    cambiado_ = 1;
    update();
    // Emitted last, so a listener that reads the control already finds the new picture.
    emit CambioValor();
    return true;
}

void ItemImagen::AgregarImagenArchivo() {
    const QString archivo = plataforma::Diálogos().AbrirArchivo(
        QStringLiteral("Agregar imagen desde archivo"), Sesión().RutaImagenes,
        QStringLiteral("Imágenes (*.jpg *.jpeg *.bmp *.gif *.png);;Archivos JPG (*.jpg);;Archivos BMP (*.bmp);;"
                       "Archivos GIF (*.gif);;Archivos PNG (*.png)"));
    if (archivo.isEmpty()) return;
    ImagenDesdeArchivo(archivo);
}

void ItemImagen::ImagenDesdeArchivo(const QString& NombreArchivo) {
    if (NombreArchivo.isEmpty()) return;
    QFile f(NombreArchivo);
    if (!f.open(QIODevice::ReadOnly)) {
        plataforma::MsgBox(QStringLiteral("No se pudo abrir «%1»: %2").arg(QFileInfo(NombreArchivo).fileName(), f.errorString()),
                           plataforma::Crítico, QStringLiteral("Formato invalidao"));
        return;
    }
    // Checked before readAll, so a file over the limit is turned away without being loaded.
    if (f.size() > kMáximoBytesImagen) {
        plataforma::MsgBox(QStringLiteral("El formato de la imagen no es valida") + u'\n' +
                               QStringLiteral("La imagen pasa de %1 MB y no se acepta.").arg(kMáximoBytesImagen / (1024 * 1024)),
                           plataforma::Crítico, QStringLiteral("Formato invalidao"));
        return;
    }
    Tomar(f.readAll(), true);
}

void ItemImagen::PegarImagen() {
    const QImage i = QApplication::clipboard()->image();
    if (i.isNull()) {
        plataforma::MsgBox(QStringLiteral("El portapapeles no tiene una imagen."), plataforma::Información,
                           QStringLiteral("Pegar"));
        return;
    }
    // The clipboard gives a decoded picture, so it is encoded as PNG to take the same path as a
    // file.
    Tomar(BytesPng(i), true);
}

void ItemImagen::CopiarImagen() {
    if (!imagen_.isNull()) QApplication::clipboard()->setImage(imagen_);
}

void ItemImagen::AgregarImagenDispositivo() {
    QString motivo;
    if (!Escáner().Disponible(&motivo)) {
        plataforma::MsgBox(motivo, plataforma::Exclamación, QStringLiteral("Escáner no disponible"));
        return;
    }
    QString error;
    const QImage i = Escáner().Adquirir(this, &error);
    // A null picture with no error text ends quietly; only a real error gets a message.
    if (i.isNull()) {
        if (!error.isEmpty()) plataforma::MsgBox(error, plataforma::Exclamación, QStringLiteral("Escanear imagen"));
        return;
    }
    Tomar(BytesPng(i), true);
}

void ItemImagen::LimpiarImagen() {
    imagen_ = QImage();
    bytes_.clear();
    // With no bytes left, GrabarImagen writes nothing after this; the control is cleared, not the
    // stored row.
    id_ = QStringLiteral("0");
    update();
}

void ItemImagen::BloquearImagen(unsigned char Locked_m) {
    // 0 leaves the picture open to changes and any other value draws the padlock. On a press, 1
    // answers with a message while higher values stay silent; a double click gives the message for
    // every value but 0.
    bloqueo_ = Locked_m;
    update();
}

void ItemImagen::AmpliarImagen() {
    if (imagen_.isNull()) return;
    FrmZoom zoom(this);
    // The zoom window receives the lock as well. Only a result of 1 brings its picture back, as a
    // new unsaved one; any other result changes nothing here.
    if (zoom.MostrarImagen(imagen_, bloqueo_) == 1) Tomar(BytesPng(zoom.Imagen()), true);
}

void ItemImagen::MensajeBloqueada() {
    plataforma::MsgBox(QStringLiteral("La imagen esta bloqueada y no se pueden realizar cambios"), plataforma::Información,
                       QStringLiteral("Imagen"));
}

void ItemImagen::PedirMenú(QPoint global) {
    if (bloqueo_ != 0) {
        if (bloqueo_ == 1) MensajeBloqueada();
        return;
    }
    QString motivo;
    // Asked each time the menu opens, since a scanner can come and go; when there is none, the
    // reason becomes the entry's tooltip.
    escanear_->setEnabled(Escáner().Disponible(&motivo));
    escanear_->setToolTip(motivo);
    const QList<QAction*> a = menú_->actions();
    a[3]->setEnabled(!imagen_.isNull());  // Ampliar
    a[4]->setEnabled(!imagen_.isNull());  // Copiar
    menú_->popup(global);
}

void ItemImagen::mousePressEvent(QMouseEvent* e) {
    presionado_ = true;
    if (bloqueo_ == 1) {
        MensajeBloqueada();
        return;
    }
    if (bloqueo_ == 0 && e->button() == Qt::RightButton) PedirMenú(e->globalPosition().toPoint());
}

void ItemImagen::mouseReleaseEvent(QMouseEvent* e) {
    // A click needs both press and release inside the control, so dragging out before letting go
    // cancels it.
    if (presionado_ && rect().contains(e->position().toPoint())) emit Click();
    presionado_ = false;
}

void ItemImagen::mouseDoubleClickEvent(QMouseEvent* e) {
    if (bloqueo_ == 0) PedirMenú(e->globalPosition().toPoint());
    else MensajeBloqueada();
}

void ItemImagen::mouseMoveEvent(QMouseEvent* e) {
    if (e->buttons() != Qt::NoButton) return;
    // Repaints only when the highlight changes, while MouseOver goes out on every move without a
    // button held.
    if (!resaltado_) {
        resaltado_ = true;
        update();
    }
    emit MouseOver();
}

void ItemImagen::enterEvent(QEnterEvent*) {
    resaltado_ = true;
    update();
}

void ItemImagen::leaveEvent(QEvent*) {
    resaltado_ = false;
    update();
}

void ItemImagen::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.fillRect(rect(), kFondoItemImagen);
    const QRect interior = rect().adjusted(3, 3, -3, -3);
    if (!imagen_.isNull()) {
        // Fits the picture inside the frame with its proportions kept. At 345 x 300 the interior
        // is 339 x 294, so a 1000 x 500 picture becomes 339 x 169 and is centred with white above
        // and below.
        QSize s = imagen_.size().scaled(interior.size(), Qt::KeepAspectRatio);
        QRect destino(QPoint(0, 0), s);
        destino.moveCenter(interior.center());
        p.fillRect(interior, Qt::white);
        p.drawImage(destino, imagen_);
    } else {
        p.setPen(QColor(0x50, 0x50, 0x50));
        p.drawText(interior, Qt::AlignCenter | Qt::TextWordWrap, QStringLiteral("Sin imagen"));
    }
    p.setPen(QPen(resaltado_ ? kBordeResaltado : kBorde, 2));
    p.drawRect(rect().adjusted(1, 1, -1, -1));
    // Drawn last so that it lies over the picture.
    if (bloqueo_ != 0) {
        // A padlock in the top right corner.
        const QRect c(width() - 26, 6, 20, 20);
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(QColor(255, 255, 255, 220));
        p.setPen(QPen(QColor(0x40, 0x40, 0x40), 1));
        p.drawRoundedRect(c, 3, 3);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(0x40, 0x40, 0x40), 2));
        // Qt measures arc angles in sixteenths of a degree, so 180 * 16 is the upper half circle
        // that forms the shackle.
        p.drawArc(QRect(c.left() + 6, c.top() + 3, 8, 10), 0, 180 * 16);
        p.setBrush(QColor(0x40, 0x40, 0x40));
        p.drawRect(QRect(c.left() + 4, c.top() + 9, 12, 8));
    }
}

}  // namespace telarin
