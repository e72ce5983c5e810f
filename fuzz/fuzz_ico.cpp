// Icon and cursor reader, directory alone and with the chosen entry decoded.
#include "comun_fuzz.h"
#include "telarin/imagen/cicoparser.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    IniciarAplicaciónFuzz(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamaño) {
    telarin::cICOparser directorio;
    // The null picture asks for the directory only; its entries are then visited from 1 to
    // IconCount.
    directorio.LoadStream(datos, tamaño, 32, 32, nullptr, 32);
    for (int n = 1; n <= directorio.IconCount(); ++n) directorio.ColorCount(n);
    telarin::c32bppDIB imagen;
    // The last byte drives the second load: 50 passes 50, 50 and 50 % 40 = 10. Empty input has no
    // last byte and uses 0.
    const int lado = tamaño ? datos[tamaño - 1] : 0;
    telarin::cICOparser().LoadStream(datos, tamaño, lado, lado, &imagen, lado % 40);
    return 0;
}
