// The back-office program.
#include "vendora/aplicacion.h"
#include "vendora/oficina/programa_oficina.h"

int main(int argc, char** argv) {
    // The point of sale's application object: an error no handler caught is
    // shown and the program goes on.
    vendora::AplicaciónVendora app(argc, argv);
    return vendora::IniciarProgramaOficina(app);
}
