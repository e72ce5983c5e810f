/*
 * Shows one record's PDF in a view and hands a replacement back to the store. MostrarArchivo looks
 * the row up, prefers the copy on disk while its stamp matches and otherwise fetches the content;
 * CargarArchivo and MostrarPDF put another file in its place. All of them load through Cargar, and
 * actual_ carries the path from there to GrabarArchivo_Campo, which does nothing unless cambiado_
 * is 1. MostrarArchivo must run before saving, because it sets filtro_, and a save with an empty
 * filtro_ is refused.
 */
#include "telarin/imagenes_bd/item_archivo.h"

#include "plataforma/dialogos.h"
#include "telarin/imagenes_bd/almacen_imagenes.h"
#include "telarin/nucleo/sesion.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfView>
#include <QPdfWriter>
#include <QSaveFile>
#include <QStyle>
#include <QTemporaryFile>
#include <QToolButton>

namespace telarin {

namespace {

// Our own "no document" page, written once per process into the user's temp
// folder and removed when the process ends.
QString ArchivoSinDocumento() {
    // The static initialiser runs the lambda on the first call only; later calls return the same
    // path without drawing again.
    static QTemporaryFile* archivo = [] {
        auto* f = new QTemporaryFile(QDir::temp().filePath(QStringLiteral("orbelia-sin-documento-XXXXXX.pdf")));
        if (!f->open()) return f;
        {
            // The inner block ends the painter and then the writer, in reverse order of
            // declaration, so the PDF is complete before the flush and before anyone loads it by
            // name.
            QPdfWriter w(f);
            w.setResolution(72);
            w.setTitle(QStringLiteral("Sin documento"));
            QPainter p(&w);
            const QRect página(0, 0, w.width(), w.height());
            p.fillRect(página.adjusted(40, 40, -40, -40), QColor(0xF4, 0xF4, 0xF4));
            p.setPen(QPen(QColor(0xC0, 0xC0, 0xC0), 2));
            p.drawRect(página.adjusted(40, 40, -40, -40));
            p.setPen(QColor(0x50, 0x50, 0x50));
            p.setFont(QFont(QStringLiteral("Liberation Sans"), 26, QFont::Bold));
            // Both texts are centred in shifted boxes: this one loses 60 at the bottom and so
            // rises 30, the next loses 80 at the top and so drops 40, leaving their centres 70
            // units apart.
            p.drawText(página.adjusted(60, 0, -60, -60), Qt::AlignCenter, QStringLiteral("Sin documento"));
            p.setFont(QFont(QStringLiteral("Liberation Sans"), 13));
            p.drawText(página.adjusted(60, 80, -60, 0), Qt::AlignCenter,
                       QStringLiteral("Este registro todavía no tiene un documento PDF."));
        }
        f->flush();
        return f;
    }();
    return archivo->fileName();
}

}  // namespace

ItemArchivo::ItemArchivo(QWidget* padre) : QWidget(padre) {
    documento_ = new QPdfDocument(this);
    vista_ = new QPdfView(this);
    vista_->setDocument(documento_);
    vista_->setPageMode(QPdfView::PageMode::MultiPage);
    vista_->setZoomMode(QPdfView::ZoomMode::FitToWidth);
    botón_ = new QToolButton(this);
    botón_->setIcon(style()->standardIcon(QStyle::SP_DialogOpenButton));
    botón_->setIconSize(QSize(22, 22));
    botón_->setFixedSize(40, 34);
    botón_->setToolTip(QStringLiteral("Cargar un archivo PDF"));
    botón_->hide();
    // With validar_ at 1 the click only emits AgregarRegistro, and no file dialog opens unless the
    // host calls CargarArchivo itself.
    connect(botón_, &QToolButton::clicked, this, [this] {
        if (validar_ == 1) emit AgregarRegistro();
        else CargarArchivo();
    });
    resize(345, 300);
}

void ItemArchivo::ModificarDocumento(const QString& v) {
    // Text that is not an unsigned number, an empty one included, converts to 0 and hides the
    // button; "1" or " 1 " shows it.
    modificar_ = static_cast<unsigned char>(v.trimmed().toUInt());
    botón_->setVisible(modificar_ != 0);
}

int ItemArchivo::Páginas() const { return documento_->pageCount(); }

bool ItemArchivo::Cargar(const QString& ruta, QString* motivo) {
    // The old document is dropped before anything else, so a false return leaves the view empty.
    // An empty path also returns false, but without filling motivo.
    documento_->close();
    sinDocumento_ = false;
    if (ruta.isEmpty()) return false;
    const QPdfDocument::Error e = documento_->load(ruta);
    // A file that loads but has no pages counts as a failure too.
    if (e != QPdfDocument::Error::None || documento_->pageCount() < 1) {
        documento_->close();
        if (motivo) *motivo = QStringLiteral("El archivo no se pudo abrir como documento PDF.");
        return false;
    }
    return true;
}

void ItemArchivo::CargarSinDocumento() {
    Cargar(ArchivoSinDocumento());
    // Set after the load, because Cargar resets this flag.
    sinDocumento_ = true;
}

void ItemArchivo::Vaciar() {
    documento_->close();
    sinDocumento_ = false;
}

void ItemArchivo::MostrarArchivo(const QString& IdReg) {
    // Ends the copying of picked files that MostrarPDF or CambiarNombre switched on.
    copiarAlCargar_ = 0;
    filtro_ = IdReg;
    QString error;
    const QString T = TablaDocumentos(&error);
    if (T.isEmpty()) {
        plataforma::MsgBox(error, plataforma::Información, QStringLiteral("Cargar imagen"));
        return;
    }
    // Both conditions are needed: after a save whose copy was written, cambiado_ is still 1 but
    // elegido_ is false, and the stored document is shown again.
    const bool guardarElegido = cambiado_ == 1 && elegido_;
    try {
        // Only the table name is spliced into the text, since an identifier cannot be a bound
        // parameter; the filter and the document name are bound.
        plataforma::Registros r = ConexiónControles()->Consultar(
            QStringLiteral("SELECT Id, FC, Hora, Versión FROM %1 WHERE IdFiltro = ? AND NombreDocumento = ? LIMIT 1").arg(T),
            {filtro_, nombreDocumento_});
        if (r.Fin()) {
            // "0" stands for no row yet; GrabarArchivo_Campo passes it on and replaces it with the
            // id it gets back.
            idDocumento_ = QStringLiteral("0");
            if (guardarElegido) Cargar(actual_);
            else CargarSinDocumento();
            return;
        }
        idDocumento_ = r.Campo(0).TextoInvariante();
        if (guardarElegido) {
            // A file the user picked and has not saved is not replaced by the stored one.
            Cargar(actual_);
            return;
        }
        const QString fc = r.Campo(1).Texto(), hora = r.Campo(2).Texto(), versión = r.Campo(3).TextoInvariante();
        const QString copia = RutaCopia(nombreDocumento_, idDocumento_, QStringLiteral(".pdf"));
        actual_ = copia;
        elegido_ = false;
        QString ruta = copia;
        // The store is read only when there is no copy path or the copy fails the check against
        // the row's date, time and version.
        if (copia.isEmpty() || !cFileTime().ValidarFechaHora(copia, fc, hora, versión))
            ruta = CargarDocumentoId(idDocumento_, copia, fc, hora, versión);
        if (ruta.isEmpty()) {
            Vaciar();
            return;
        }
        QString motivo;
        if (!Cargar(ruta, &motivo))
            plataforma::MsgBox(motivo, plataforma::Información, QStringLiteral("Cargar Archivo"));
    } catch (const plataforma::ErrorBaseDatos& e) {
        plataforma::MsgBox(e.Mensaje(), plataforma::Información, QStringLiteral("Cargar imagen"));
    }
}

void ItemArchivo::CargarArchivo() {
    const QString archivo = plataforma::Diálogos().AbrirArchivo(QStringLiteral("Cargar Archivo"), QString(),
                                                                QStringLiteral("Archivos PDF (*.pdf *.Pdf *.PDF)"));
    if (archivo.isEmpty()) return;
    QString motivo;
    QFile f(archivo);
    bool bien = f.open(QIODevice::ReadOnly);
    if (!bien) motivo = f.errorString();
    // The size is tested before readAll, so an oversized file is never read into memory.
    if (bien && f.size() > kMáximoBytesPdf) {
        bien = false;
        motivo = QStringLiteral("El documento pasa de %1 MB y no se acepta.").arg(kMáximoBytesPdf / (1024 * 1024));
    }
    if (bien) bien = EsDocumentoPdf(f.readAll(), &motivo);
    f.close();
    // Both values are kept before Cargar runs, since it clears sinDocumento_; actual_ itself
    // changes only once the new file has loaded.
    const QString anterior = actual_;
    const bool anteriorSinDocumento = sinDocumento_;
    if (bien) bien = Cargar(archivo, &motivo);
    if (!bien) {
        plataforma::MsgBox(QStringLiteral("El formato del Archivo no es valido") + u'\n' + motivo, plataforma::Crítico,
                           QStringLiteral("Formato invalidao"));
        // The view goes back to what it showed.
        if (anteriorSinDocumento) CargarSinDocumento();
        else if (!anterior.isEmpty()) Cargar(anterior);
        return;
    }
    actual_ = archivo;
    elegido_ = true;
    plataforma::MsgBox(QStringLiteral("El archivo se cargo correctamente"), plataforma::Información,
                       QStringLiteral("Cargar Archivo"));
    // The copy's result does not affect the pick: GuardarPdf reports its own failure and the
    // document is still marked changed.
    if (copiarAlCargar_ == 1) GuardarPdf(actual_, destino_);
    cambiado_ = 1;
}

void ItemArchivo::MostrarPDF(const QString& NombreArchivo_Aux) {
    copiarAlCargar_ = 1;
    actual_ = NombreArchivo_Aux;
    Vaciar();
    // An empty name just clears the view; the changed flag and destino_ keep their values.
    if (NombreArchivo_Aux.isEmpty()) return;
    QString motivo;
    if (!Cargar(NombreArchivo_Aux, &motivo)) {
        plataforma::MsgBox(motivo, plataforma::Información, QStringLiteral("Cargar Archivo "));
        return;
    }
    destino_ = NombreArchivo_Aux;
    elegido_ = true;
    cambiado_ = 1;
}

void ItemArchivo::CambiarNombre(const QString& NombreArchivo_Aux) {
    copiarAlCargar_ = 1;
    actual_ = NombreArchivo_Aux;
    // Nothing is loaded here. The view stays as it is until the next pick, which CargarArchivo
    // then copies to destino_.
    destino_ = NombreArchivo_Aux;
}

bool ItemArchivo::GuardarPdf(const QString& Path_Imagen, const QString& NuevoNombre) {
    QByteArray bytes;
    QString error;
    // Without a source there is nothing to copy: the target stays as it is.
    if (Path_Imagen.isEmpty()) {
        error = QStringLiteral("No se dio el archivo que se copia.");
    } else {
        QFile f(Path_Imagen);
        if (!f.open(QIODevice::ReadOnly)) error = f.errorString();
        else bytes = f.readAll();
    }
    // Compared as absolute paths, so a relative and a full spelling of one file match and it is
    // not rewritten onto itself.
    if (error.isEmpty() && QFileInfo(Path_Imagen).absoluteFilePath() == QFileInfo(NuevoNombre).absoluteFilePath())
        return true;  // the file is already there
    if (error.isEmpty()) {
        // QSaveFile writes to a temporary file and replaces the target on commit, so a failed or
        // short write leaves the old target intact.
        QSaveFile d(NuevoNombre);
        if (NuevoNombre.isEmpty() || !d.open(QIODevice::WriteOnly) || d.write(bytes) != bytes.size() || !d.commit())
            error = NuevoNombre.isEmpty() ? QStringLiteral("No se dio el nombre del archivo.") : d.errorString();
    }
    if (!error.isEmpty()) {
        plataforma::MsgBox(error, plataforma::Exclamación, QStringLiteral(" "));
        return false;
    }
    return true;
}

bool ItemArchivo::GrabarArchivo_Campo() {
    // Nothing to save counts as success, so the host can call this on every save of its record.
    if (cambiado_ != 1) return true;
    QString error;
    QByteArray bytes;
    if (filtro_.trimmed().isEmpty()) {
        error = QStringLiteral("El documento no está ligado a un registro.");
    } else {
        QFile f(actual_);
        // The limit is tested again because MostrarPDF accepts a file without checking its size,
        // and a picked file may have grown since.
        if (!f.open(QIODevice::ReadOnly)) error = QStringLiteral("No se pudo leer «%1»: %2").arg(actual_, f.errorString());
        else if (f.size() > kMáximoBytesPdf)
            error = QStringLiteral("El documento pasa de %1 MB y no se acepta.").arg(kMáximoBytesPdf / (1024 * 1024));
        else bytes = f.readAll();
    }
    ImagenGrabada g;
    if (error.isEmpty()) {
        g = GrabarDocumentoRanura(idDocumento_, filtro_, nombreDocumento_, bytes);
        error = g.error;
    }
    if (!g.hecho) {
        plataforma::MsgBox(error, plataforma::Información, QStringLiteral("Grabar archivo"));
        return false;
    }
    idDocumento_ = g.id;
    // From here the stored copy is the current file. Without a copy, actual_ stays on the picked
    // file and elegido_ stays as it was.
    if (!g.copia.isEmpty()) {
        actual_ = g.copia;
        elegido_ = false;
    }
    return true;
}

void ItemArchivo::resizeEvent(QResizeEvent*) {
    vista_->setGeometry(3, 3, std::max(0, width() - 6), std::max(0, height() - 6));
    // The button floats over the view, 22 pixels from the right edge: at width 345 its left side
    // is at 345 - 40 - 22 = 283. Raising it keeps it above the view.
    botón_->move(width() - botón_->width() - 22, 8);
    botón_->raise();
}

void ItemArchivo::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QColor(0xE0, 0xE0, 0xE0));
    p.setPen(QPen(QColor(0xC0, 0xC0, 0xC0), 2));
    // The pen is 2 pixels wide, so the rectangle is inset by 1 to keep the border from being
    // clipped; the view starts at 3 and leaves it uncovered.
    p.drawRect(rect().adjusted(1, 1, -1, -1));
}

}  // namespace telarin
