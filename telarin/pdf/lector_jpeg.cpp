/*
 * Checks a JPEG's structure and collects the header values the PDF needs, leaving the picture data
 * compressed. LeerJpeg goes from marker to marker by the segment lengths, picks values out of the
 * JFIF, Adobe and frame segments, and decides at the start of scan, where a frame must already
 * have been seen. EspacioColor then names the colour space from the component count found.
 */
#include "telarin/pdf/lector_jpeg.h"

#include <algorithm>
#include <cstring>

namespace telarin::pdf {

QString ImagenJpeg::EspacioColor() const {
    switch (componentes) {
    case 1: return QStringLiteral("DeviceGray");
    case 4: return QStringLiteral("DeviceCMYK");
    // LeerJpeg admits 1, 3 or 4 components, so for a picture it has accepted this branch means 3.
    default: return QStringLiteral("DeviceRGB");
    }
}

bool LeerJpeg(const QByteArray& datos, ImagenJpeg& imagen, QString& error) {
    const auto* b = reinterpret_cast<const unsigned char*>(datos.constData());
    const qsizetype n = datos.size();
    // Two bytes, high byte first, as JPEG stores its numbers. It does not check bounds: the caller
    // must know that p + 1 lies inside the data.
    auto palabra = [&](qsizetype p) { return (int(b[p]) << 8) | b[p + 1]; };
    if (n < 4 || b[0] != 0xFF || b[1] != 0xD8) {
        error = QStringLiteral("El archivo no es una imagen JPEG.");
        return false;
    }
    // Filled apart and moved to `imagen` only on success, so a failed read leaves the caller's
    // picture as it was.
    ImagenJpeg r;
    bool marco = false;
    int hMáx = 1, vMáx = 1;  // largest sampling factors of the frame
    qsizetype p = 2;
    for (;;) {
        // Every marker starts with FF; any number of FF fill bytes may precede it.
        if (p >= n || b[p] != 0xFF) {
            error = QStringLiteral("La imagen JPEG está dañada o incompleta.");
            return false;
        }
        while (p < n && b[p] == 0xFF) ++p;
        // Fill bytes that run to the end of the data leave no marker code to read.
        if (p >= n) {
            error = QStringLiteral("La imagen JPEG está incompleta.");
            return false;
        }
        const int m = b[p++];
        if (m == 0xD9) break;                                  // end of image before a scan
        if (m == 0x01 || (m >= 0xD0 && m <= 0xD7)) continue;  // markers without a segment
        if (p + 2 > n) {
            error = QStringLiteral("La imagen JPEG está incompleta.");
            return false;
        }
        // The length counts its own two bytes, so a value below 2 cannot be right. Testing it
        // against the rest of the file here lets the branches below check only the length of their
        // own segment.
        const int largo = palabra(p);
        if (largo < 2 || p + largo > n) {
            error = QStringLiteral("La imagen JPEG está incompleta.");
            return false;
        }
        const unsigned char* s = b + p + 2;  // segment data, largo - 2 bytes
        const int l = largo - 2;
        if (m == 0xE0 && l >= 8 && std::memcmp(s, "JFIF\0", 5) == 0) {
            // The unit follows the five identifier bytes and two version bytes, hence index 7 and
            // the minimum length of 8.
            r.unidadDensidad = s[7];
        } else if (m == 0xEE && l >= 12 && std::memcmp(s, "Adobe", 5) == 0) {
            r.adobe = true;
        } else if (m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC) {
            // Frame header: precision, height, width, components.
            if (m != 0xC0 && m != 0xC1 && m != 0xC2) {
                // The other frame types, such as lossless (C3) and arithmetic coding (C9 to CB),
                // end here. C4, C8 and CC lie in the same range but are not frame headers, so they
                // are skipped like other segments.
                error = QStringLiteral("Sólo se admiten imágenes JPEG de línea base o progresivas.");
                return false;
            }
            if (l < 6) {
                error = QStringLiteral("La imagen JPEG está dañada.");
                return false;
            }
            r.bits = s[0];
            r.alto = (s[1] << 8) | s[2];
            r.ancho = (s[3] << 8) | s[4];
            r.componentes = s[5];
            r.progresiva = m == 0xC2;
            marco = true;
            if (r.bits != 8) {
                error = QStringLiteral("La imagen JPEG tiene %1 bits por muestra; sólo se admiten 8.").arg(r.bits);
                return false;
            }
            if (r.componentes != 1 && r.componentes != 3 && r.componentes != 4) {
                error = QStringLiteral("La imagen JPEG tiene %1 componentes de color.").arg(r.componentes);
                return false;
            }
            // Three bytes for each component follow the six fixed ones; a colour frame with 3
            // components needs 15. The loop below relies on this check.
            if (l < 6 + 3 * r.componentes) {
                error = QStringLiteral("La imagen JPEG está dañada.");
                return false;
            }
            for (int c = 0; c < r.componentes; ++c) {
                // The high four bits hold the horizontal factor and the low four the vertical one:
                // 0x21 means 2 across and 1 down. The maxima start at 1, so the block count below
                // does not divide by zero.
                const int muestreo = s[6 + 3 * c + 1];
                hMáx = std::max(hMáx, muestreo >> 4);
                vMáx = std::max(vMáx, muestreo & 0x0F);
            }
        } else if (m == 0xDA) {
            // Start of scan: the compressed data follows; the walk ends here.
            if (!marco) break;
            // The file must still close with an end-of-image marker.
            if (n < 2 || b[n - 2] != 0xFF || b[n - 1] != 0xD9) {
                error = QStringLiteral("La imagen JPEG está incompleta (falta el final de la imagen).");
                return false;
            }
            if (r.ancho <= 0 || r.alto <= 0) {
                error = QStringLiteral("La imagen JPEG no tiene tamaño.");
                return false;
            }
            // Every block of the picture takes at least one bit of coded data:
            // a size the data cannot hold is a damaged or forged header.
            const qint64 bloques = qint64((r.ancho + 8 * hMáx - 1) / (8 * hMáx)) * ((r.alto + 8 * vMáx - 1) / (8 * vMáx));
            // With factors 2 and 2, a picture of 1600 × 1200 has 100 × 75 = 7500 blocks, so at
            // least 938 bytes must remain from the scan's length field on.
            if (qint64(n - p) * 8 < bloques) {
                error = QStringLiteral("La imagen JPEG dice medir %1 × %2 píxeles, más de lo que caben en sus datos.")
                            .arg(r.ancho)
                            .arg(r.alto);
                return false;
            }
            r.datos = datos;
            imagen = std::move(r);
            return true;
        }
        // p still stands on the length field, so adding the length lands just after the segment,
        // where the next marker must start.
        p += largo;
    }
    // Reached when the image ends before a scan, or a scan comes before any frame header.
    error = QStringLiteral("La imagen JPEG no tiene encabezado de imagen o de barrido.");
    return false;
}

}  // namespace telarin::pdf
