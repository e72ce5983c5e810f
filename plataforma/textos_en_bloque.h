#pragma once
// Texts of one result, written one after another into shared buffers.
//
// A result of a thousand rows holds thousands of short texts. Built one by one,
// each is an allocation of its own, and each is given back one by one when the
// rows go. Here a text is a QString that points into a buffer of a few
// kilobytes and holds a reference to it, so one allocation serves a few hundred
// texts, and the buffer goes when the last text in it goes. Such a text is an
// ordinary shared QString: changing one copies it first, and a text kept after
// its rows are gone keeps its buffer, and no more than that, alive.
#include <QString>
#include <QStringDecoder>

#include <optional>

namespace plataforma {

class TextosEnBloque {
public:
    TextosEnBloque() = default;
    TextosEnBloque(const TextosEnBloque&) = delete;
    TextosEnBloque& operator=(const TextosEnBloque&) = delete;

    // The text of `bytes` bytes of UTF-8 at `utf8`, as QString::fromUtf8 gives it.
    QString Texto(const char* utf8, qsizetype bytes);

    // Texts longer than this (in bytes) are allocated on their own.
    static constexpr qsizetype kTextoLargo = 256;
    // Characters in the first buffer, and at most in one buffer.
    static constexpr qsizetype kCaracteresPrimerBloque = 64;
    static constexpr qsizetype kCaracteresBloque = 4096;

private:
    QStringPrivate bloque_;  // the buffer being filled; one reference held here
    qsizetype capacidad_ = 0;  // characters it holds
    qsizetype usados_ = 0;     // characters of it taken, terminators included
    std::optional<QStringDecoder> decodificador_;  // for texts that are not ASCII
};

}  // namespace plataforma
