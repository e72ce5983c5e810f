#pragma once
// For the control library's tests: fresh session values, settings in a temporary
// folder, and the shared connection and decimal mark put back afterwards.
#include "comun/conexion_compartida.h"
#include "plataforma/configuracion.h"
#include "plataforma/valor.h"
#include "telarin/nucleo/sesion.h"

#include <QTemporaryDir>

namespace pruebas {

class SesiónLimpia {
public:
    SesiónLimpia()
        : anterior_(telarin::Sesión()), marca_(plataforma::SeparadorDecimal()),
          conexión_(comun::ConexiónCompartida()) {
        telarin::Sesión() = telarin::SesiónControles();
        plataforma::FijarCarpetaConfiguración(carpeta_.path());
    }
    ~SesiónLimpia() {
        telarin::Sesión() = anterior_;
        plataforma::FijarCarpetaConfiguración(QString());
        plataforma::FijarSeparadorDecimal(marca_);
        comun::FijarConexiónCompartida(conexión_);
    }
    SesiónLimpia(const SesiónLimpia&) = delete;
    SesiónLimpia& operator=(const SesiónLimpia&) = delete;

    // The marks as set-up would decide them.
    static void Marcas(QChar decimal) {
        telarin::Sesión().SeparadorDecimal = decimal;
        telarin::Sesión().SeparadorMiles = decimal == u'.' ? QStringLiteral(",") : QStringLiteral(".");
        plataforma::FijarSeparadorDecimal(decimal);
    }
    QString Carpeta() const { return carpeta_.path(); }

private:
    QTemporaryDir carpeta_;
    telarin::SesiónControles anterior_;
    QChar marca_;
    std::shared_ptr<plataforma::Conexión> conexión_;
};

}  // namespace pruebas
