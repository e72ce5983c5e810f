/*
 * Binds zlib entry points at run time and hands them out as a table of function pointers. A lookup
 * consults the two off switches first, then the table, which is built on the first call they let
 * through and kept from then on.
 */
#include "telarin/imagen/zlib_dinamico.h"

#include <dlfcn.h>

#include <atomic>
#include <cstdlib>
#include <cstring>

namespace telarin {

namespace {

std::atomic<bool> sinZlibForzado{false};

// The static local keeps a failed load too: a nullptr is remembered and dlopen is not tried again.
BibliotecaZlib* CargarUnaVez() {
    static BibliotecaZlib* cargada = []() -> BibliotecaZlib* {
        void* módulo = dlopen("libz.so.1", RTLD_NOW | RTLD_LOCAL);
        if (!módulo) return nullptr;
        auto* z = new BibliotecaZlib;
        z->crc32 = reinterpret_cast<BibliotecaZlib::Crc32>(dlsym(módulo, "crc32"));
        z->uncompress = reinterpret_cast<BibliotecaZlib::Uncompress>(dlsym(módulo, "uncompress"));
        z->compress = reinterpret_cast<BibliotecaZlib::Compress>(dlsym(módulo, "compress"));
        z->compress2 = reinterpret_cast<BibliotecaZlib::Compress2>(dlsym(módulo, "compress2"));
        z->zlibVersion = reinterpret_cast<BibliotecaZlib::Version>(dlsym(módulo, "zlibVersion"));
        z->inflateInit_ = reinterpret_cast<BibliotecaZlib::InflateInit>(dlsym(módulo, "inflateInit_"));
        z->inflate = reinterpret_cast<BibliotecaZlib::Inflate>(dlsym(módulo, "inflate"));
        z->inflateEnd = reinterpret_cast<BibliotecaZlib::InflateEnd>(dlsym(módulo, "inflateEnd"));
        // A library qualifies by exporting crc32; the engine needs uncompress and
        // compress too.
        if (!z->crc32 || !z->uncompress || !z->compress) {
            delete z;
            dlclose(módulo);
            return nullptr;
        }
        // The module handle stays open on purpose, since the pointers in the table lead into it.
        return z;
    }();
    return cargada;
}

// Unset, empty and exactly "0" leave zlib on; other values, even "no", switch it off.
bool VariableSinZlib() {
    const char* valor = std::getenv("ORBELIA_SIN_ZLIB");
    return valor && *valor && std::strcmp(valor, "0") != 0;
}

}  // namespace

uint32_t BibliotecaZlib::Crc(const uint8_t* datos, size_t largo) const {
    unsigned long c = 0;
    while (largo > 0) {
        // Pieces of at most 1 GiB fit the 32-bit length: 2.5 GiB goes as 1, 1 and 0.5, each
        // continuing the previous CRC.
        const unsigned int parte = largo > 0x40000000u ? 0x40000000u : unsigned(largo);
        c = crc32(c, datos, parte);
        datos += parte;
        largo -= parte;
    }
    return uint32_t(c);
}

const BibliotecaZlib* FindZlibDll() {
    if (sinZlibForzado.load() || VariableSinZlib()) return nullptr;
    return CargarUnaVez();
}

void ForzarSinZlib(bool sinZlib) { sinZlibForzado.store(sinZlib); }

bool SinZlibForzado() { return sinZlibForzado.load() || VariableSinZlib(); }

}  // namespace telarin
