// PNG reader, with the zlib library and with the own inflate decoder.
#include "comun_fuzz.h"
#include "telarin/imagen/cpngparser.h"
#include "telarin/imagen/zlib_dinamico.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    IniciarAplicaciónFuzz(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamaño) {
    for (bool sinZlib : {false, true}) {
        telarin::ForzarSinZlib(sinZlib);
        telarin::c32bppDIB imagen;
        telarin::cPNGparser().LoadStream(datos, tamaño, imagen);
    }
    telarin::ForzarSinZlib(false);
    return 0;
}
