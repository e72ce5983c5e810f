#include "plataforma/textos_en_bloque.h"

#include <algorithm>

namespace plataforma {

QString TextosEnBloque::Texto(const char* utf8, qsizetype bytes) {
    if (bytes <= 0 || bytes > kTextoLargo) return QString::fromUtf8(utf8, bytes);
    // UTF-8 never takes fewer units than UTF-16: `bytes` characters and the
    // terminating zero are enough room.
    if (bloque_.d_ptr() == nullptr || capacidad_ - usados_ < bytes + 1) {
        // The first buffer is small, for a result of one or a few values; each
        // next one four times bigger, up to the full size.
        capacidad_ = bloque_.d_ptr() == nullptr ? kCaracteresPrimerBloque : std::min(capacidad_ * 4, kCaracteresBloque);
        capacidad_ = std::max(capacidad_, bytes + 1);
        bloque_ = QStringPrivate(QTypedArrayData<char16_t>::allocate(capacidad_));
        if (bloque_.d_ptr() == nullptr) return QString::fromUtf8(utf8, bytes);
        usados_ = 0;
    }
    char16_t* const inicio = bloque_.data() + usados_;
    qsizetype largo = 0;
    const auto* p = reinterpret_cast<const unsigned char*>(utf8);
    while (largo < bytes && p[largo] < 0x80) {
        inicio[largo] = p[largo];
        ++largo;
    }
    if (largo < bytes) {
        // Like QString::fromUtf8, a byte order mark that opens the text is dropped
        // (and only that one).
        qsizetype desde = largo;
        if (largo == 0 && bytes >= 3 && p[0] == 0xEF && p[1] == 0xBB && p[2] == 0xBF) desde = 3;
        if (!decodificador_)
            decodificador_.emplace(QStringDecoder::Utf8,
                                   QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
        QChar* fin = decodificador_->appendToBuffer(reinterpret_cast<QChar*>(inicio + largo),
                                                    QByteArrayView(utf8 + desde, bytes - desde));
        largo = reinterpret_cast<char16_t*>(fin) - inicio;
    }
    inicio[largo] = u'\0';
    usados_ += largo + 1;
    bloque_.d_ptr()->ref();
    return QString(QStringPrivate(bloque_.d_ptr(), inicio, largo));
}

}  // namespace plataforma
