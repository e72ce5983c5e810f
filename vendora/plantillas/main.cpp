// The template designer program.
#include "vendora/plantillas/programa_plantillas.h"

#include <QApplication>

// QApplication must exist before the program creates its first widget or dialog.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    return vendora::IniciarProgramaPlantillas(app);
}
