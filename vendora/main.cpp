// The point-of-sale program.
#include "vendora/inicio.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    return IniciarPrograma(app);
}
