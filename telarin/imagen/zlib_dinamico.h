#pragma once
// zlib loaded at run time ("libz.so.1" through dlopen): the PNG reader checks
// chunk CRCs and inflates with it, the PNG writer compresses with it. Without the
// library the reader inflates with its own decoder and checks no CRC, and the
// writer leaves PNG to the platform's encoder.
//
// The environment variable ORBELIA_SIN_ZLIB=1, or ForzarSinZlib(true) in tests,
// makes the engine behave as if the library were missing (own inflate decoder).
#include <cstddef>
#include <cstdint>

namespace telarin {

struct BibliotecaZlib {
    using Crc32 = unsigned long (*)(unsigned long crc, const unsigned char* datos, unsigned int largo);
    using Uncompress = int (*)(unsigned char* destino, unsigned long* largoDestino, const unsigned char* fuente,
                               unsigned long largoFuente);
    using Compress = int (*)(unsigned char* destino, unsigned long* largoDestino, const unsigned char* fuente,
                             unsigned long largoFuente);
    using Compress2 = int (*)(unsigned char* destino, unsigned long* largoDestino, const unsigned char* fuente,
                              unsigned long largoFuente, int nivel);
    Crc32 crc32 = nullptr;
    Uncompress uncompress = nullptr;
    Compress compress = nullptr;
    Compress2 compress2 = nullptr;  // may be missing in an old library

    // CRC-32 of any length (the library takes 32-bit lengths).
    uint32_t Crc(const uint8_t* datos, size_t largo) const;
};

// The loaded library, or nullptr when it cannot be loaded (or is switched off).
// The library is loaded once and stays loaded for the rest of the process.
const BibliotecaZlib* FindZlibDll();

// Test switch: true makes FindZlibDll answer nullptr.
void ForzarSinZlib(bool sinZlib);
bool SinZlibForzado();

}  // namespace telarin
