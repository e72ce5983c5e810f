// GIF reader.
#include "comun_fuzz.h"
#include "telarin/imagen/cgifparser.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    IniciarAplicaciónFuzz(argc, argv);
    return 0;
}

// Reader and picture are new for each input, so nothing in them carries over from one run to the
// next.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamaño) {
    telarin::c32bppDIB imagen;
    telarin::cGIFparser().LoadStream(datos, tamaño, imagen);
    return 0;
}
