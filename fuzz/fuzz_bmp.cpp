// BMP reader (and, behind it, the platform's picture loader).
#include "comun_fuzz.h"
#include "telarin/imagen/cbmpparser.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    IniciarAplicaciónFuzz(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamaño) {
    telarin::c32bppDIB imagen;
    telarin::cBMPparser().LoadStream(datos, tamaño, imagen);
    return 0;
}
