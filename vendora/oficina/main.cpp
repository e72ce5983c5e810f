// The back-office program.
#include "vendora/oficina/programa_oficina.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    return vendora::IniciarProgramaOficina(app);
}
