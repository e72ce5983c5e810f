// Loading of c32bppDIB: files, byte arrays, resources, picture objects and the
// clipboard, with the detection that offers unknown bytes to each reader.
#include "telarin/imagen/ayudas_imagen.h"
#include "telarin/imagen/c32bppdib.h"
#include "telarin/imagen/cbmpparser.h"
#include "telarin/imagen/cgdiplus.h"
#include "telarin/imagen/cgifparser.h"
#include "telarin/imagen/cicoparser.h"
#include "telarin/imagen/cpngparser.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>
#include <QUrl>

#include <limits>

namespace telarin {

namespace {

// An unopened file or one over 2147483647 bytes gives false and leaves bytes as it was. An empty
// file succeeds with no bytes, which LoadPicture_Stream then refuses.
bool LeerArchivo(const QString& nombre, BytesImagen& bytes) {
    QFile archivo(nombre);
    if (!archivo.open(QIODevice::ReadOnly)) return false;
    if (archivo.size() > std::numeric_limits<int32_t>::max()) return false;
    const QByteArray leído = archivo.readAll();
    bytes.assign(leído.begin(), leído.end());
    return true;
}

// With an empty root, section ICON and name 7 give ":/telarin/ICON/7"; a host's root replaces only
// the first part.
QString RutaRecurso(const QString& raíz, const QString& sección, const QString& nombre) {
    return (raíz.isEmpty() ? QStringLiteral(":/telarin") : raíz) + QLatin1Char('/') + sección + QLatin1Char('/') +
           nombre;
}

}  // namespace

// The early refusals return before LoadPicture_Detect, so a file that cannot be opened or is too
// short leaves the present picture in place. The name travels with the bytes because the bridge is
// given the file itself when there is one.
bool c32bppDIB::LoadPicture_File(const QString& FileName, int iconCx, int iconCy, bool SaveFormat, int iconBitDepth) {
    QFile archivo(FileName);
    if (!archivo.open(QIODevice::ReadOnly)) return false;
    if (archivo.size() < 57 || archivo.size() > std::numeric_limits<int32_t>::max()) return false;
    const QByteArray leído = archivo.readAll();
    archivo.close();
    const BytesImagen bytes(leído.begin(), leído.end());
    // The size is tested again because readAll can return fewer bytes than the file announced.
    if (bytes.size() < 57) return false;
    return LoadPicture_Detect(bytes, 0, bytes.size(), FileName, iconCx, iconCy, SaveFormat, iconBitDepth);
}

// Reads a slice of the array: a negative start counts as 0 and a length of 0 means up to the end.
// With 100 bytes and start 40 the slice is 60 bytes and goes on; with start 44 it is 56 and is
// refused. A refused slice leaves the present picture alone.
bool c32bppDIB::LoadPicture_Stream(const BytesImagen& inStream, int iconCx, int iconCy, int64_t streamStart,
                                   int64_t streamLength, bool SaveFormat, int iconBitDepth) {
    if (inStream.empty()) return false;
    if (streamStart < 0) streamStart = 0;
    if (uint64_t(streamStart) >= inStream.size()) return false;
    const uint64_t resto = inStream.size() - uint64_t(streamStart);
    if (streamLength == 0) streamLength = int64_t(resto);
    // Comparing the length with what remains, instead of adding start and length, cannot overflow.
    if (streamLength < 0 || uint64_t(streamLength) > resto) return false;
    if (streamLength <= 56) return false;
    return LoadPicture_Detect(inStream, size_t(streamStart), size_t(streamLength), QString(), iconCx, iconCy,
                              SaveFormat, iconBitDepth);
}

// Offers the slice to the readers in a fixed order and stops at the first that accepts it. The old
// picture is dropped first, so from here on a failure leaves the image empty, and Handle() tells
// whether any step produced pixels.
bool c32bppDIB::LoadPicture_Detect(const BytesImagen& datos, size_t inicio, size_t largo, const QString& archivo,
                                   int iconCx, int iconCy, bool SaveFormat, int iconBitDepth) {
    DestroyDIB();
    if (iconCx < 0) iconCx = 0;
    if (iconCy < 0) iconCy = 0;
    // Depths outside 0 to 32 become 32, so 48 asks for 32 while 0 passes unchanged.
    if (iconBitDepth < 0 || iconBitDepth > 32) iconBitDepth = 32;
    const uint8_t* p = datos.data() + inicio;
    bool aceptado = cPNGparser().LoadStream(p, largo, *this);
    if (!aceptado) aceptado = cGIFparser().LoadStream(p, largo, *this);
    if (!aceptado) aceptado = cICOparser().LoadStream(p, largo, iconCx, iconCy, this, iconBitDepth);
    // The last reader's answer is not kept, since the Handle() test below decides for all of them.
    if (!aceptado) cBMPparser().LoadStream(p, largo, *this);

    BytesImagen guardados;
    bool guardadosPNG = false;
    // The bridge is tried whenever there are still no pixels, even if a reader accepted the bytes,
    // and only while its capability bit is set.
    if (!Handle() && isGDIplusEnabled()) {
        cGDIPlus puente;
        const bool leído = archivo.isEmpty() ? puente.LoadPictureGDIplus(QString(), p, largo, *this, token_)
                                             : puente.LoadPictureGDIplus(archivo, nullptr, 0, *this, token_);
        if (leído && SaveFormat) {
            // A picture that only the bridge could read is kept as PNG, a format the engine's
            // first reader takes when the source is loaded again. If this encoding fails, the
            // original bytes are kept instead.
            guardadosPNG = puente.SaveToPNG(QString(), guardados, *this, token_);
        }
    }
    if (!Handle()) return false;
    if (!SaveFormat) return true;
    // Only the slice that was read is kept, not the whole array it came from.
    if (guardadosPNG) fuente_ = std::move(guardados);
    else fuente_.assign(p, p + largo);
    return true;
}

// A resource that cannot be read empties the image, unlike LoadPicture_File, which keeps the old
// one. The source bytes are not kept, as SaveFormat is passed as false.
bool c32bppDIB::LoadPicture_Resource(const QString& ResIndex, const QString& ResSection, const QString& raízAnfitrión,
                                     int iconCx, int iconCy, int64_t streamStart, int64_t streamLength,
                                     int iconBitDepth) {
    BytesImagen bytes;
    if (!LeerArchivo(RutaRecurso(raízAnfitrión, ResSection, ResIndex), bytes)) {
        DestroyDIB();
        return false;
    }
    LoadPicture_Stream(bytes, iconCx, iconCy, streamStart, streamLength, false, iconBitDepth);
    return Handle() != 0;
}

// Bitmaps are decoded by QImage and converted, while icons and cursors go as raw bytes through the
// engine's own readers. A kind outside 0 to 2 empties the image.
bool c32bppDIB::LoadPicture_Resource(const QString& ResIndex, int ResSection, const QString& raízAnfitrión) {
    static const char* const secciones[3] = {"BITMAP", "ICON", "CURSOR"};
    if (ResSection < 0 || ResSection > 2) {
        DestroyDIB();
        return false;
    }
    const QString ruta = RutaRecurso(raízAnfitrión, QLatin1String(secciones[ResSection]), ResIndex);
    if (ResSection == 0) {
        const QImage mapa(ruta);
        if (mapa.isNull()) {
            DestroyDIB();
            return false;
        }
        return LoadPicture_StdPicture(mapa);
    }
    BytesImagen bytes;
    if (!LeerArchivo(ruta, bytes)) {
        DestroyDIB();
        return false;
    }
    LoadPicture_Stream(bytes, 0, 0, 0, 0, false, 0);
    return Handle() != 0;
}

// The image is emptied before the null test, so a null picture also clears what was loaded.
bool c32bppDIB::LoadPicture_StdPicture(const QImage& Picture) {
    DestroyDIB();
    if (Picture.isNull()) return false;
    cBMPparser().ConvertirMapaBits(Picture, *this);
    return Handle() != 0;
}

bool c32bppDIB::LoadPicture_StdPicture(const QPicture& Picture) {
    DestroyDIB();
    if (Picture.isNull()) return false;
    cBMPparser().ConvertstdPicTo32bpp(Picture, *this);
    return Handle() != 0;
}

// The clipboard needs a QGuiApplication, so under a plain QCoreApplication this returns false.
// With no image on the clipboard the present picture stays; data that does not convert to a QImage
// arrives as a null one and clears it.
bool c32bppDIB::LoadPicture_ClipBoard() {
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return false;
    const QMimeData* datos = QGuiApplication::clipboard()->mimeData();
    if (!datos || !datos->hasImage()) return false;
    return LoadPicture_StdPicture(qvariant_cast<QImage>(datos->imageData()));
}

// Decodes the kept source again, for instance to take another icon size from it. SaveFormat is
// true so that the source is still there for the next call.
bool c32bppDIB::LoadPicture_FromOrignalFormat(int iconCx, int iconCy, int iconBitDepth) {
    if (fuente_.empty()) return false;
    // The copy is needed because the load ends by assigning fuente_ from the range it read, and a
    // vector cannot be assigned from a range of itself.
    const BytesImagen copia = fuente_;
    return LoadPicture_Stream(copia, iconCx, iconCy, 0, 0, true, iconBitDepth);
}

// outStream is overwritten even when nothing was kept, and is then empty.
bool c32bppDIB::GetOrginalFormat(BytesImagen& outStream) const {
    outStream = fuente_;
    return !fuente_.empty();
}

// Returns 0 and leaves sizeArray untouched when the picture is not an icon or cursor, or its
// source cannot be parsed.
int c32bppDIB::SourceIconSizes(std::vector<std::array<int32_t, 4>>& sizeArray) const {
    if (!Handle()) return 0;
    if (tipoImagen_ != kIcono && tipoImagen_ != kCursor && tipoImagen_ != kIconoAlfa && tipoImagen_ != kPNGEnIcono &&
        tipoImagen_ != kCursorAlfa)
        return 0;
    // Without a source only the loaded picture is known, so it is reported as a single 32-bit
    // entry.
    if (fuente_.empty()) {
        sizeArray = {{ancho_, alto_, 32, -1}};
        return 1;
    }
    cICOparser lector;
    // The null target means the entries are listed without giving the parser an image to fill.
    if (!lector.LoadStream(fuente_.data(), fuente_.size(), 32, 32, nullptr, 32)) return 0;
    sizeArray.clear();
    for (int n = 1; n <= lector.IconCount(); ++n) {
        const int bits = lector.bitDepth(n);
        int32_t colores;
        switch (bits) {
        case 1: colores = 2; break;
        case 2: colores = 4; break;
        case 4: colores = 16; break;
        case 8: colores = 256; break;
        case 24: colores = int32_t(0xFF000000u); break;
        // A 16-bit entry gets 0xFFFF00 (16776960) and a 32-bit one gets -1.
        default: colores = bits < 24 ? 0xFFFF00 : -1; break;
        }
        sizeArray.push_back({lector.width(n), lector.Height(n), bits, colores});
    }
    return lector.IconCount();
}

// Only local files are listed, so a drop holding nothing but remote addresses gives false with an
// empty list. Without URLs the list is not touched.
bool c32bppDIB::GetDroppedFileNames(const QMimeData* datos, QStringList& nombres) {
    if (!datos || !datos->hasUrls()) return false;
    nombres.clear();
    for (const QUrl& url : datos->urls())
        if (url.isLocalFile()) nombres << url.toLocalFile();
    return !nombres.isEmpty();
}

// Works on a list of its own, so ListOfFiles changes only when at least one file was found. A null
// clipboard object is handled by GetDroppedFileNames.
int c32bppDIB::GetPastedFileNames(QStringList& ListOfFiles) {
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return 0;
    const QMimeData* datos = QGuiApplication::clipboard()->mimeData();
    QStringList nombres;
    if (!GetDroppedFileNames(datos, nombres)) return 0;
    ListOfFiles = nombres;
    return int(nombres.size());
}

}  // namespace telarin
