/*
 * Keeps the one scanner source that the whole process shares, starting with one that refuses to
 * scan and gives the user the reason.
 */
#include "telarin/imagenes_bd/escaner.h"

namespace telarin {

namespace {

class SinEscáner : public FuenteEscáner {
public:
    bool Disponible(QString* motivo) const override {
        if (motivo)
            *motivo = QStringLiteral("Este equipo no tiene un servicio de escáner instalado; no se puede escanear. "
                                     "Guarde la imagen escaneada en un archivo y agréguela desde el archivo.");
        return false;
    }
    QImage Adquirir(QWidget*, QString* error) override {
        Disponible(error);
        return {};
    }
};

std::shared_ptr<FuenteEscáner>& EscánerActual() {
    static std::shared_ptr<FuenteEscáner> f = std::make_shared<SinEscáner>();
    return f;
}

}  // namespace

FuenteEscáner& Escáner() { return *EscánerActual(); }

// A null source brings the refusing one back, so Escáner() can dereference without a check. A
// reference got from Escáner() should not be kept across this call.
void InstalarEscáner(std::shared_ptr<FuenteEscáner> fuente) {
    EscánerActual() = fuente ? std::move(fuente) : std::make_shared<SinEscáner>();
}

}  // namespace telarin
