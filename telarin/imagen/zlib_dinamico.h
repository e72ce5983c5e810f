#pragma once
// zlib loaded at run time ("libz.so.1" through dlopen): the PNG reader checks
// chunk CRCs with it, the PNG writer compresses with it. The reader inflates with
// its own decoder, which is faster (the image benchmark measures both, through the
// piecewise entries below). Without the library the reader checks no CRC, and the
// writer leaves PNG to the platform's encoder.
//
// The environment variable ORBELIA_SIN_ZLIB=1, or ForzarSinZlib(true) in tests,
// makes the engine behave as if the library were missing.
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

    // Inflating a piece at a time; all four may be missing in an old library.
    struct Flujo {  // the library's z_stream, field for field
        const unsigned char* next_in = nullptr;
        unsigned int avail_in = 0;
        unsigned long total_in = 0;
        unsigned char* next_out = nullptr;
        unsigned int avail_out = 0;
        unsigned long total_out = 0;
        const char* msg = nullptr;
        void* state = nullptr;
        void* zalloc = nullptr;
        void* zfree = nullptr;
        void* opaque = nullptr;
        int data_type = 0;
        unsigned long adler = 0;
        unsigned long reserved = 0;
    };
    using Version = const char* (*)();
    using InflateInit = int (*)(Flujo* flujo, const char* versión, int tamañoFlujo);
    using Inflate = int (*)(Flujo* flujo, int vaciado);
    using InflateEnd = int (*)(Flujo* flujo);
    Version zlibVersion = nullptr;
    InflateInit inflateInit_ = nullptr;
    Inflate inflate = nullptr;
    InflateEnd inflateEnd = nullptr;
    bool InflaPorPartes() const { return zlibVersion && inflateInit_ && inflate && inflateEnd; }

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
