#pragma once
// The scanner behind the picture item's "Agregar imagen desde scaner". The
// workstation's scanning service is reached through this interface; until one is
// installed (InstalarEscáner) scanning is off and the command says why. Tests
// install a source of their own.
#include <QImage>
#include <QString>
#include <memory>

class QWidget;

namespace telarin {

class FuenteEscáner {
public:
    virtual ~FuenteEscáner() = default;
    // Whether scanning can be offered; `motivo` says why not.
    virtual bool Disponible(QString* motivo) const = 0;
    // Lets the user pick a device and scans one page. A null image with `error`
    // set when the device is absent, busy or the scan failed; a null image with
    // an empty `error` when the user cancelled.
    virtual QImage Adquirir(QWidget* ventana, QString* error) = 0;
};

// The source in force (none installed: a source that is never available).
FuenteEscáner& Escáner();
void InstalarEscáner(std::shared_ptr<FuenteEscáner> fuente);

}  // namespace telarin
