// The point-of-sale program.
#include "vendora/aplicacion.h"
#include "vendora/inicio.h"

// Builds the application object, then returns IniciarPrograma's result as the exit code.
int main(int argc, char** argv) {
    vendora::AplicaciónVendora app(argc, argv);
    return IniciarPrograma(app);
}
