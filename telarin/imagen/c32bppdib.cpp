/*
 * Keeps a picture as premultiplied 32-bit pixels, blue first, with the bottom row first in memory,
 * and converts between that form and the callers' layouts. Coordinates count from the top, so the
 * row is turned with alto_ - 1 - y at each access. InitializeDIB provides the memory that the
 * other operations need and DestroyDIB gives it back. dcPropio_ is an image over that same memory
 * and pintor_ paints on it, so they must be released in the order painter, image, pixels.
 */
#include "telarin/imagen/c32bppdib.h"

#include "telarin/imagen/ayudas_imagen.h"
#include "telarin/imagen/cgdiplus.h"
#include "telarin/imagen/zlib_dinamico.h"

#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>

namespace telarin {

namespace {
constexpr size_t kPáginaGrande = size_t(2) << 20;
constexpr size_t kDesdeGrande = size_t(4) << 20;  // pictures from 1024 x 1024 up
// Rounds up to whole 2 MiB pages: 5 MiB becomes 6 MiB. Reserving and freeing both use it, so they
// agree on the mapped length.
size_t EnPáginasGrandes(size_t bytes) { return (bytes + kPáginaGrande - 1) / kPáginaGrande * kPáginaGrande; }
}  // namespace

void* ReservarPíxeles(size_t bytes) {
    // At least one byte is asked for, because calloc may return null for zero bytes and null means
    // failure here.
    if (bytes < kDesdeGrande) return std::calloc(bytes ? bytes : 1, 1);
    // Mapped pages are zero; aligned to a huge page so that the kernel can use them.
    const size_t largo = EnPáginasGrandes(bytes);
    // One page more than needed leaves room to move the start up to a 2 MiB boundary wherever the
    // mapping falls.
    const size_t total = largo + kPáginaGrande;
    void* mapa = mmap(nullptr, total, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapa == MAP_FAILED) return nullptr;
    auto* base = static_cast<uint8_t*>(mapa);
    // The outer remainder turns a full page of shift into 0 when the base is already aligned.
    uint8_t* inicio = base + (kPáginaGrande - reinterpret_cast<uintptr_t>(base) % kPáginaGrande) % kPáginaGrande;
    // The unused head and tail are returned, so exactly largo bytes from inicio stay mapped. That
    // is the range LiberarPíxeles unmaps.
    if (inicio > base) munmap(base, size_t(inicio - base));
    uint8_t* const fin = inicio + largo;
    if (base + total > fin) munmap(fin, size_t(base + total - fin));
    // Only a hint: if the kernel declines it, the memory works with ordinary pages, so the result
    // is not checked.
    madvise(inicio, largo, MADV_HUGEPAGE);
    return inicio;
}

void LiberarPíxeles(void* p, size_t bytes) noexcept {
    if (!p) return;
    // The size chooses between free and munmap, so bytes must be the same number that was given to
    // ReservarPíxeles.
    if (bytes < kDesdeGrande) std::free(p);
    else munmap(p, EnPáginasGrandes(bytes));
}

bool ArregloTrabajo::reservar(int64_t anchoBytesNuevo, int64_t filasNuevas) {
    // The old content goes first, so a refused size or lack of memory leaves the array empty
    // rather than with stale data.
    vaciar();
    if (anchoBytesNuevo < 0 || filasNuevas < 0 || anchoBytesNuevo > std::numeric_limits<int>::max() ||
        filasNuevas > std::numeric_limits<int>::max())
        return false;
    try {
        datos.assign(size_t(anchoBytesNuevo) * size_t(filasNuevas), 0);
    } catch (const std::bad_alloc&) {
        vaciar();
        return false;
    }
    anchoBytes = int(anchoBytesNuevo);
    filas = int(filasNuevas);
    return true;
}

c32bppDIB::Lectura c32bppDIB::LecturaDe(const ArregloTrabajo& copia) const {
    // A working copy that is not empty takes precedence over the stored pixels; its width in
    // pixels is its row length divided by four.
    if (!copia.vacío()) return {copia.datos.data(), copia.anchoBytes, copia.filas, copia.anchoBytes / 4};
    return {píxeles_.empty() ? nullptr : píxeles_.data(), ancho_ * 4, alto_, ancho_};
}

c32bppDIB::c32bppDIB() {
    // On this platform the alpha-blending draw (QPainter) is always usable.
    capacidades_ = kFlagMezclaPermitida | kFlagMezclaAlfa;
    // High quality is switched on only if the bridge was really granted, which is why the flag is
    // read back.
    isGDIplusEnabled(true);
    if (isGDIplusEnabled()) altaCalidad_ = true;
    tipoImagen_ = kEnBlanco;
}

c32bppDIB::~c32bppDIB() { DestroyDIB(); }

bool c32bppDIB::InitializeDIB(int ancho, int alto) {
    // The old picture is released before the sizes are checked, so a failed call leaves the object
    // without an image. A negative height is accepted and taken as its absolute value.
    DestroyDIB();
    if (ancho < 0 || alto == 0) return false;
    if (alto < 0) {
        // The smallest int has no positive counterpart, so negating it would overflow.
        if (alto == std::numeric_limits<int>::min()) return false;
        alto = -alto;
    }
    const int64_t tamaño = int64_t(ancho) * int64_t(alto) * 4;
    // The byte count must fit in a signed 32-bit number: a square of 23170 pixels a side still
    // fits, one of 23171 does not.
    if (tamaño > std::numeric_limits<int32_t>::max()) return false;
    if (ancho == 0) return false;
    try {
        // A new vector: its bytes come zero from the allocator.
        decltype(píxeles_)(size_t(tamaño)).swap(píxeles_);
    } catch (const std::bad_alloc&) {
        píxeles_.clear();
        return false;
    }
    ancho_ = ancho;
    alto_ = alto;
    // DestroyDIB dropped the image over the old memory, so with manejarDC_ set a new one is laid
    // over the new pixels.
    if (manejarDC_ && !dcPropio_)
        dcPropio_ = std::make_unique<QImage>(píxeles_.data(), ancho_, alto_, ancho_ * 4,
                                             QImage::Format_ARGB32_Premultiplied);
    alfa_ = true;
    tipoImagen_ = kEnBlanco;
    return true;
}

void c32bppDIB::DestroyDIB() {
    // The painter must end before its image goes, and the image before the memory it points into.
    if (pintor_) {
        pintor_->end();
        pintor_.reset();
    }
    dcPropio_.reset();
    if (!píxeles_.empty()) {
        píxeles_.clear();
        píxeles_.shrink_to_fit();
        fuente_.clear();
        fuente_.shrink_to_fit();
    }
    ancho_ = alto_ = 0;
    alfa_ = false;
    tipoImagen_ = kNinguna;
}

void c32bppDIB::EraseDIB() {
    if (píxeles_.empty()) return;
    // The block is cleared in place, so dcPropio_ and an open painter remain valid.
    std::memset(píxeles_.data(), 0, píxeles_.size());
    tipoImagen_ = kEnBlanco;
    alfa_ = true;
}

int32_t c32bppDIB::GetPixel(int x, int y, uint8_t& AlphaValue, bool asPreMultiplied) const {
    if (píxeles_.empty() || x < 0 || x >= ancho_ || y < 0 || y >= alto_) {
        AlphaValue = 0;
        return -1;
    }
    const uint8_t* p = píxeles_.data() + (size_t(alto_ - 1 - y) * size_t(ancho_) + size_t(x)) * 4;
    const unsigned a = p[3];
    AlphaValue = uint8_t(a);
    unsigned b = p[0], g = p[1], r = p[2];
    // Undoes the premultiplying with a cut fraction: 100 at alpha 128 gives 199, although 200 may
    // have been the source. Alpha 0 is left out to avoid dividing by zero.
    if (!asPreMultiplied && a != 0 && a != 255) {
        b = b * 255 / a;
        g = g * 255 / a;
        r = r * 255 / a;
    }
    // Red goes in the low byte and the top byte stays 0, so a real colour cannot be confused with
    // the -1 for a point outside.
    return int32_t(r | (g << 8) | (b << 16));
}

bool c32bppDIB::GetDIBbits(BytesImagen& salida, bool asBGRformat, bool as32bpp, bool asWordAligned, bool asBottomUp,
                           int x, int y, int ancho, int alto, bool asPreMultiplied) const {
    if (píxeles_.empty() || x < 0 || y < 0 || x >= ancho_ || y >= alto_) return false;
    // A size of 0 or less means the whole side, and the excess is then cut: in a picture 100 wide,
    // x = 30 with no width gives 70 columns.
    if (ancho <= 0) ancho = ancho_;
    if (alto <= 0) alto = alto_;
    if (x + int64_t(ancho) > ancho_) ancho = ancho_ - x;
    if (y + int64_t(alto) > alto_) alto = alto_ - y;
    const int bpp = as32bpp ? 4 : 3;
    // Five pixels take 20 bytes in 32-bit form, 15 in tight 24-bit form and 16 when padded. The
    // row is sized after the cut, so the padding matches the columns delivered.
    const int64_t bytesFila = as32bpp ? int64_t(ancho) * 4 : (asWordAligned ? ScanWidth(24, ancho) : int64_t(ancho) * 3);
    if (bytesFila <= 0) return false;
    // Whole image as stored: one block.
    if (as32bpp && asBGRformat && asBottomUp && asPreMultiplied && x == 0 && y == 0 && ancho == ancho_ &&
        alto == alto_) {
        salida.assign(píxeles_.begin(), píxeles_.end());
        return true;
    }
    salida.assign(size_t(bytesFila) * size_t(alto), 0);
    for (int k = 0; k < alto; ++k) {
        const int filaImagen = y + k;  // from the top
        const uint8_t* f = píxeles_.data() + size_t(alto_ - 1 - filaImagen) * size_t(ancho_) * 4 + size_t(x) * 4;
        // k counts from the top of the requested area; a bottom-up result puts that first row last
        // in the buffer.
        const int filaSalida = asBottomUp ? alto - 1 - k : k;
        uint8_t* d = salida.data() + size_t(filaSalida) * size_t(bytesFila);
        for (int i = 0; i < ancho; ++i, f += 4, d += bpp) {
            const unsigned a = f[3];
            unsigned b = f[0], g = f[1], r = f[2];
            if (!asPreMultiplied) {
                if (a == 0) {
                    b = g = r = 0;
                } else if (a != 255) {
                    b = b * 255 / a;
                    g = g * 255 / a;
                    r = r * 255 / a;
                }
            }
            if (asBGRformat) {
                d[0] = uint8_t(b);
                d[2] = uint8_t(r);
            } else {
                d[0] = uint8_t(r);
                d[2] = uint8_t(b);
            }
            d[1] = uint8_t(g);
            if (bpp == 4) d[3] = uint8_t(a);
        }
    }
    return true;
}

bool c32bppDIB::SetDIBbits(const BytesImagen& entrada, bool isBGRformat, bool is32bpp, bool isWordAligned,
                           bool isBottomUp, int dstX, int dstY, int dstWidth, int dstHeight) {
    if (píxeles_.empty() || dstX < 0 || dstY < 0 || entrada.empty()) return false;
    if (dstX >= ancho_ || dstY >= alto_) return false;
    if (dstWidth <= 0) dstWidth = ancho_;
    if (dstHeight <= 0) dstHeight = alto_;
    if (dstX + int64_t(dstWidth) > ancho_) dstWidth = ancho_ - dstX;
    if (dstY + int64_t(dstHeight) > alto_) dstHeight = alto_ - dstY;
    const int bpp = is32bpp ? 4 : 3;
    const int64_t bytesFila =
        is32bpp ? int64_t(dstWidth) * 4 : (isWordAligned ? ScanWidth(24, dstWidth) : int64_t(dstWidth) * 3);
    if (bytesFila <= 0) return false;
    // The input must hold at least alto_ rows of this length, even when dstHeight writes fewer.
    if (int64_t(entrada.size()) < bytesFila * alto_) return false;
    const int64_t filasEntrada = int64_t(entrada.size()) / bytesFila;
    for (int k = 0; k < dstHeight; ++k) {
        // For bottom-up input the top row is the last whole row of the buffer: with 10 rows, k = 0
        // reads row 9.
        const int64_t filaEntrada = isBottomUp ? filasEntrada - 1 - k : k;
        const uint8_t* f = entrada.data() + size_t(filaEntrada) * size_t(bytesFila);
        uint8_t* d = píxeles_.data() + size_t(alto_ - 1 - (dstY + k)) * size_t(ancho_) * 4 + size_t(dstX) * 4;
        for (int i = 0; i < dstWidth; ++i, f += bpp, d += 4) {
            if (isBGRformat) {
                d[0] = f[0];
                d[2] = f[2];
            } else {
                d[0] = f[2];
                d[2] = f[0];
            }
            d[1] = f[1];
            // Input of 24 bits leaves the stored alpha as it was. On a freshly initialised picture
            // it is 0 throughout, which the scan below turns into opaque.
            if (bpp == 4) d[3] = f[3];
        }
    }
    bool alfa = false;
    // The whole picture is classified again, not just the part written, and straight alpha is
    // premultiplied in place to keep the stored form.
    ScanPaletteAlpha(píxeles_.data(), píxeles_.size() / 4, true, alfa, 0);
    alfa_ = alfa;
    return true;
}

QRegion c32bppDIB::CreateRegion(int Style, int xOffset, int yOffset) const {
    if (píxeles_.empty() || Style < 0 || Style > 2) return QRegion();
    QRegion región = CreateRegionFromAlpha(*this, Style);
    if (xOffset || yOffset) región.translate(xOffset, yOffset);
    return región;
}

// Returns a painter that the object keeps owning; repeated loads give the same one. Calling with
// false ends it and makes the earlier pointer invalid.
QPainter* c32bppDIB::LoadDIBinDC(bool bLoad) {
    if (bLoad) {
        if (píxeles_.empty()) return nullptr;
        if (!dcPropio_)
            dcPropio_ = std::make_unique<QImage>(píxeles_.data(), ancho_, alto_, ancho_ * 4,
                                                 QImage::Format_ARGB32_Premultiplied);
        if (!pintor_) {
            pintor_ = std::make_unique<QPainter>(dcPropio_.get());
            // Bottom-up memory: the painter's y runs from the top of the picture.
            pintor_->setTransform(QTransform(1, 0, 0, -1, 0, alto_));
        }
        return pintor_.get();
    }
    if (pintor_) {
        pintor_->end();
        pintor_.reset();
        // The image over the pixels stays for the next load when ManageOwnDC asked to keep it.
        if (!manejarDC_) dcPropio_.reset();
    }
    return nullptr;
}

void c32bppDIB::ManageOwnDC(bool bManage) {
    if (!bManage) {
        // An open painter still draws on the image, so it is ended before the image is released.
        if (dcPropio_ && !píxeles_.empty()) {
            if (pintor_) {
                pintor_->end();
                pintor_.reset();
            }
        }
        dcPropio_.reset();
    } else if (!dcPropio_ && !píxeles_.empty()) {
        dcPropio_ = std::make_unique<QImage>(píxeles_.data(), ancho_, alto_, ancho_ * 4,
                                             QImage::Format_ARGB32_Premultiplied);
    }
    manejarDC_ = bManage;
}

void c32bppDIB::isAlphaBlendFriendly(bool Enabled) {
    if (!Enabled) capacidades_ &= ~uint32_t(kFlagMezclaAlfa);
    else if (capacidades_ & kFlagMezclaPermitida) capacidades_ |= kFlagMezclaAlfa;
}

void c32bppDIB::isGDIplusEnabled(bool Enabled) {
    if (Enabled == isGDIplusEnabled()) return;
    // The flag is cleared before the bridge is tried, so a refusal leaves it off.
    capacidades_ &= ~uint32_t(kFlagPuentePintura);
    if (Enabled && !(capacidades_ & kFlagSinPuente)) {
        uint32_t token = 0;
        bool conservar = false;
        if (cGDIPlus().isGDIplusOk(token, conservar)) capacidades_ |= kFlagPuentePintura;
    }
}

bool c32bppDIB::isZlibEnabled() const { return FindZlibDll() != nullptr; }

QImage c32bppDIB::VistaAlReves() const {
    if (píxeles_.empty()) return QImage();
    // The view shares the pixels and shows them upside down, as its first row is the bottom one.
    // It must not be used after the pixels are released or replaced.
    return QImage(píxeles_.data(), ancho_, alto_, ancho_ * 4, QImage::Format_ARGB32_Premultiplied);
}

QImage c32bppDIB::CopiaQImage() const {
    if (píxeles_.empty()) return QImage();
    QImage copia(ancho_, alto_, QImage::Format_ARGB32_Premultiplied);
    if (copia.isNull()) return copia;
    // Rows are copied in reverse order, which gives an upright image with memory of its own that
    // survives DestroyDIB.
    for (int y = 0; y < alto_; ++y)
        std::memcpy(copia.scanLine(y), píxeles_.data() + size_t(alto_ - 1 - y) * size_t(ancho_) * 4,
                    size_t(ancho_) * 4);
    return copia;
}

}  // namespace telarin
