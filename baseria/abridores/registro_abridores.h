#pragma once
// The one registry of openers: screens and dialogs that other libraries or
// later parts of the program provide register here under their name
// ("P_Venta_Restobar", "SubPropina", "CerrarCuenta0", ...) and every caller
// opens them through it, so that no library needs to know the one that builds
// the window. An opener takes its arguments as texts and answers a text (a
// screen that shows itself without blocking answers an empty text).
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace baseria {

using Abridor = std::function<QString(const QStringList& argumentos)>;

// Registers (or replaces) the opener of a name. Names compare without case.
void RegistrarAbridor(const QString& nombre, Abridor abridor);
void QuitarAbridor(const QString& nombre);
bool ExisteAbridor(const QString& nombre);

// Runs the opener of a name; std::nullopt when none is registered.
std::optional<QString> AbrirPorNombre(const QString& nombre, const QStringList& argumentos = {});

// The same, answering `cancelado` when no opener is registered: a dialog that
// does not exist yet behaves as one the user closed.
QString AbrirOCancelar(const QString& nombre, const QStringList& argumentos, const QString& cancelado);

// Registers an opener for the life of the object and puts back what was there
// before (tests register fake screens with it).
class AbridorTemporal {
public:
    AbridorTemporal(const QString& nombre, Abridor abridor);
    ~AbridorTemporal();
    AbridorTemporal(const AbridorTemporal&) = delete;
    AbridorTemporal& operator=(const AbridorTemporal&) = delete;

private:
    QString nombre_;
    std::optional<Abridor> anterior_;
};

}  // namespace baseria
