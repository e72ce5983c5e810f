// Own inflate decoder: the first two bytes choose the output size (up to 32 KB;
// the top bit asks for the Deflate64 length rule); the rest is the stream.
#include "comun_fuzz.h"
#include "telarin/imagen/inflate.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    IniciarAplicaciónFuzz(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamaño) {
    if (tamaño < 2) return 0;
    const size_t límite = size_t(datos[0] | ((datos[1] & 0x7F) << 8)) + 1;
    std::vector<uint8_t> salida(límite);
    telarin::InflateData(salida.data(), salida.size(), datos + 2, tamaño - 2, (datos[1] & 0x80) != 0);
    return 0;
}
