/*
 * Turns a laid-out document into painted pages, and those into an image, a paged device or a PDF
 * file. Maquetar measures headers, footers and body and keeps the results that PintarPágina then
 * places, so it has to run again after the document changes. ImagenPágina and PintarEnDispositivo
 * each build a Paginador of their own and hand it a painter with the target's resolution.
 * EscribirPDF runs the second of these against a writer in memory and passes the bytes to
 * EscribirArchivoEntero, so a drawing that fails never touches the file on disk.
 */
#include "plataforma/paginador.h"

#include "plataforma/bordes_parrafo.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QFileInfo>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextDocument>

namespace plataforma {

namespace {

// 25.4 mm, one inch, gives exactly UnidadesPorPulgada.
double MmAUnidades(double mm) { return mm / 25.4 * UnidadesPorPulgada; }

// The natural height of a part at this width: a page height of -1 leaves it unpaginated. A missing
// part takes no room.
double AltoParte(QTextDocument* d, double ancho) {
    if (!d) return 0;
    // Every change of the page size lays the part out again: only a new width does.
    if (d->pageSize() != QSizeF(ancho, -1)) d->setTextWidth(ancho);
    return d->documentLayout()->documentSize().height();
}

}  // namespace

// Keeps a reference, so the document must outlive the paginator. Laying out here means the heights
// and page count are set before the first painting.
Paginador::Paginador(DocumentoTexto& documento) : doc_(documento) { Maquetar(); }

QSizeF Paginador::TamañoPágina() const {
    const QSizeF mm = doc_.página.fullRect(QPageLayout::Millimeter).size();
    return {MmAUnidades(mm.width()), MmAUnidades(mm.height())};
}

// The first page's header wins over the even one, and both fall back to the general one: page 2
// without an even header takes the general header. 0 means that nothing is painted.
int Paginador::ParteEncabezado(int página) const {
    if (página == 1 && doc_.ParteSiExiste(partes::EncabezadoPrimera)) return partes::EncabezadoPrimera;
    if (página % 2 == 0 && doc_.ParteSiExiste(partes::EncabezadoPar)) return partes::EncabezadoPar;
    return doc_.ParteSiExiste(partes::Encabezado) ? partes::Encabezado : 0;
}

int Paginador::PartePie(int página) const {
    if (página == 1 && doc_.ParteSiExiste(partes::PiePrimera)) return partes::PiePrimera;
    if (página % 2 == 0 && doc_.ParteSiExiste(partes::PiePar)) return partes::PiePar;
    return doc_.ParteSiExiste(partes::Pie) ? partes::Pie : 0;
}

int Paginador::Maquetar() {
    // paintRect leaves the margins out, while TamañoPágina uses the full sheet.
    const QRectF mm = doc_.página.paintRect(QPageLayout::Millimeter);
    contenido_ = QRectF(MmAUnidades(mm.x()), MmAUnidades(mm.y()), MmAUnidades(mm.width()), MmAUnidades(mm.height()));
    // Every page leaves room for the tallest header and footer, so that the body
    // has one height on all pages.
    altoEncabezado_ = altoPie_ = 0;
    for (int p : {partes::Encabezado, partes::EncabezadoPrimera, partes::EncabezadoPar})
        altoEncabezado_ = std::max(altoEncabezado_, AltoParte(doc_.ParteSiExiste(p), contenido_.width()));
    for (int p : {partes::Pie, partes::PiePrimera, partes::PiePar})
        altoPie_ = std::max(altoPie_, AltoParte(doc_.ParteSiExiste(p), contenido_.width()));
    // The floor keeps the body's height positive when header and footer nearly fill the page: with
    // 1000 units of content, a header of 450 and a footer of 400 leave 150, so 250 is used.
    altoCuerpo_ = std::max(contenido_.height() - altoEncabezado_ - altoPie_, contenido_.height() / 4);
    QTextDocument* cuerpo = doc_.Cuerpo();
    // Setting the size lays the whole body out again, so an equal size is skipped. The page height
    // is the body's band alone, which makes pageCount count bands.
    if (cuerpo->pageSize() != QSizeF(contenido_.width(), altoCuerpo_))
        cuerpo->setPageSize(QSizeF(contenido_.width(), altoCuerpo_));
    páginas_ = std::max(1, cuerpo->pageCount());
    return páginas_;
}

void Paginador::PintarParte(QPainter& pintor, int parte, int página, double y) {
    if (!parte) return;
    QTextDocument* d = doc_.ParteSiExiste(parte);
    if (!d) return;
    // The number is written into the part's own document before drawing, so painting modifies the
    // document, and the field keeps the number of the last page painted.
    for (int id : doc_.Campos(parte)) {
        const Campo* c = doc_.DatosCampo(id);
        if (c && c->tipo == tipos_campo::NúmeroPágina) doc_.FijarTextoCampo(id, QString::number(página));
    }
    if (d->pageSize() != QSizeF(contenido_.width(), -1)) d->setTextWidth(contenido_.width());
    pintor.save();
    pintor.translate(contenido_.x(), y);
    QAbstractTextDocumentLayout::PaintContext ctx;
    ctx.palette.setColor(QPalette::Text, Qt::black);
    // The clip is in the part's own coordinates, which start at 0,0 after the translation.
    ctx.clip = QRectF(0, 0, contenido_.width(), d->documentLayout()->documentSize().height());
    d->documentLayout()->draw(&pintor, ctx);
    PintarMarcosPárrafos(pintor, d);
    pintor.restore();
}

void Paginador::PintarObjetos(QPainter& pintor, int página, bool detrás) {
    for (const ObjetoPágina& o : doc_.objetos) {
        // An object whose page is 0 appears on every page.
        if (o.detrás != detrás || (o.página != 0 && o.página != página)) continue;
        // Positions are millimetres from the sheet's corner, not from the margins. The scales are
        // percentages of the size and leave the position alone: 40 mm wide at 50 is painted 20 mm
        // wide.
        const QRectF r(MmAUnidades(o.rect.x()), MmAUnidades(o.rect.y()), MmAUnidades(o.rect.width()) * o.escalaX / 100,
                       MmAUnidades(o.rect.height()) * o.escalaY / 100);
        if (!o.imagen.isNull()) {
            pintor.drawImage(r, o.imagen);
        } else if (!o.texto.isEmpty()) {
            QFont f(QStringLiteral("Arial"));
            f.setPointSizeF(9);
            pintor.setFont(f);
            pintor.setPen(Qt::black);
            pintor.drawText(r, Qt::TextWordWrap, o.texto);
        }
    }
}

// What is painted later covers what came before: objects behind, header, body, footer, objects in
// front. From the scaling on, coordinates are layout units.
void Paginador::PintarPágina(QPainter& pintor, int página, double resolución) {
    pintor.save();
    const double escala = resolución / UnidadesPorPulgada;
    pintor.scale(escala, escala);
    pintor.setRenderHint(QPainter::Antialiasing);
    PintarObjetos(pintor, página, true);
    PintarParte(pintor, ParteEncabezado(página), página, contenido_.y());
    // The body: page n of the laid-out body is the band from (n-1)*alto to n*alto.
    QTextDocument* cuerpo = doc_.Cuerpo();
    pintor.save();
    // With a body height of 800, page 3 has its origin at 1600: the band from 1600 to 2400 is
    // moved up until its top meets the header's reserved space.
    const double origen = (página - 1) * altoCuerpo_;
    pintor.translate(contenido_.x(), contenido_.y() + altoEncabezado_ - origen);
    QAbstractTextDocumentLayout::PaintContext ctx;
    ctx.palette.setColor(QPalette::Text, Qt::black);
    ctx.clip = QRectF(0, origen, contenido_.width(), altoCuerpo_);
    // The context's clip lets the layout pass over blocks outside the band; the painter's clip
    // cuts whatever still crosses its edge, which would otherwise run into the header or footer.
    pintor.setClipRect(ctx.clip);
    cuerpo->documentLayout()->draw(&pintor, ctx);
    if (TieneMarcos(cuerpo)) {
        // Frames may stand a little left and right of the text, in the page's margins.
        pintor.setClipRect(ctx.clip.adjusted(-contenido_.x(), 0, contenido_.x(), 0));
        PintarMarcosPárrafos(pintor, cuerpo);
    }
    pintor.restore();
    const int pie = PartePie(página);
    if (QTextDocument* d = pie ? doc_.ParteSiExiste(pie) : nullptr) {
        // The width comes first because the height depends on it, and the height sets where the
        // footer starts: 60 units high above a bottom of 1000, it starts at 940. A footer lower
        // than altoPie_ thus still rests on the bottom margin.
        if (d->pageSize() != QSizeF(contenido_.width(), -1)) d->setTextWidth(contenido_.width());
        PintarParte(pintor, pie, página, contenido_.bottom() - d->documentLayout()->documentSize().height());
    }
    PintarObjetos(pintor, página, false);
    pintor.restore();
}

QImage ImagenPágina(DocumentoTexto& documento, int página, int puntosPorPulgada) {
    Paginador p(documento);
    const QSizeF s = p.TamañoPágina() * (puntosPorPulgada / UnidadesPorPulgada);
    QImage img(s.toSize(), QImage::Format_ARGB32);
    // QImage counts dots per metre: 96 per inch becomes 3780.
    img.setDotsPerMeterX(qRound(puntosPorPulgada / 0.0254));
    img.setDotsPerMeterY(qRound(puntosPorPulgada / 0.0254));
    // A new QImage holds undefined pixels until it is filled.
    img.fill(Qt::white);
    QPainter pintor(&img);
    p.PintarPágina(pintor, página, puntosPorPulgada);
    return img;
}

bool PintarEnDispositivo(DocumentoTexto& documento, QPagedPaintDevice& dispositivo, QString* error) {
    Paginador p(documento);
    QPainter pintor;
    if (!pintor.begin(&dispositivo)) {
        if (error) *error = QStringLiteral("No se pudo comenzar a dibujar en el dispositivo.");
        return false;
    }
    const double resolución = dispositivo.logicalDpiX();
    const int n = p.Páginas();
    for (int i = 1; i <= n; ++i) {
        // Beginning the painter already opens the first page, so a new one is asked for only
        // between pages.
        if (i > 1 && !dispositivo.newPage()) {
            pintor.end();
            if (error) *error = QStringLiteral("El dispositivo no aceptó una página nueva.");
            return false;
        }
        p.PintarPágina(pintor, i, resolución);
    }
    // Ending can fail too; `error` is then left untouched, and EscribirPDF supplies a general
    // reason.
    return pintor.end();
}

bool EscribirPDF(DocumentoTexto& documento, const QString& ruta, bool pdfA, QString* error) {
    // The PDF is made in memory, then written whole (see EscribirArchivoEntero).
    QByteArray bytes;
    QBuffer memoria(&bytes);
    memoria.open(QIODevice::WriteOnly);
    QString pintura;
    bool pintado = false;
    {
        // The inner block destroys the writer before the buffer it writes to is closed. Layout,
        // resolution and version are set before painting begins.
        QPdfWriter pdf(&memoria);
        pdf.setPageLayout(documento.página);
        // PintarEnDispositivo reads this back as the device's dots per inch and scales the pages
        // by it.
        pdf.setResolution(600);
        pdf.setCreator(QStringLiteral("Orbelia"));
        pdf.setTitle(QFileInfo(ruta).completeBaseName());
        if (pdfA) pdf.setPdfVersion(QPagedPaintDevice::PdfVersion_A1b);
        pintado = PintarEnDispositivo(documento, pdf, &pintura);
    }
    memoria.close();
    if (!pintado || bytes.isEmpty()) {
        // Both values go in one arg call, so a "%2" inside the path is not taken for a
        // placeholder.
        if (error)
            *error = QStringLiteral("No se pudo escribir %1: %2")
                         .arg(ruta, pintura.isEmpty() ? QStringLiteral("no se pudo dibujar el documento.") : pintura);
        return false;
    }
    return EscribirArchivoEntero(ruta, bytes, error);
}

bool EscribirArchivoEntero(const QString& ruta, const QByteArray& bytes, QString* error) {
    // Unbuffered, so that every write reaches the file at once and a short or
    // failed one is seen; the temporary file takes the name only when whole (a
    // disk that fills at the end leaves the earlier file, or none, never a cut one).
    QSaveFile archivo(ruta);
    // The checks stop at the first failure, so nothing is written to a file that did not open.
    // Empty `bytes` pass and give an empty file.
    const bool escrito = archivo.open(QIODevice::WriteOnly | QIODevice::Unbuffered) &&
                         archivo.write(bytes) == bytes.size() && archivo.error() == QFileDevice::NoError;
    if (escrito && archivo.commit()) return true;
    // The reason is read before cancelWriting, while the error is still that of the failed step.
    const QString motivo = MotivoArchivo(archivo);
    archivo.cancelWriting();
    if (error) *error = QStringLiteral("No se pudo escribir %1: %2").arg(ruta, motivo);
    return false;
}

QString MotivoArchivo(const QFileDevice& archivo) {
    switch (archivo.error()) {
    case QFileDevice::OpenError:
        return QStringLiteral("no se pudo crear el archivo (la carpeta no existe o no admite escritura).");
    case QFileDevice::PermissionsError: return QStringLiteral("no hay permiso para escribir allí.");
    case QFileDevice::RenameError: return QStringLiteral("no se pudo dar su nombre al archivo escrito.");
    // Also answers for a short write that set no specific error.
    default: return QStringLiteral("la escritura falló (el disco puede estar lleno).");
    }
}

}  // namespace plataforma
