/*
 * Turns a colour kind into a settings key, the key into a colour number and the number into a
 * change on the object. Both public functions go through Aplicar and differ in key table, property
 * name and palette roles. The object's own property is tried first; the palette serves widgets
 * without it.
 */
#include "vendora/herramientas/temas_programa.h"

#include "lustrin/colores.h"
#include "plataforma/configuracion.h"
#include "vendora/sesion.h"

#include <QPalette>
#include <QWidget>
#include <optional>

namespace {

QString ClaveFondo(short tipo) {
    switch (tipo) {
    case 0: return QStringLiteral("Fondo");
    case 1: return QStringLiteral("FondoTitulosGrid");
    case 2: return QStringLiteral("GridForeColor");
    default: return {};
    }
}

QString ClaveLetra(short tipo) {
    switch (tipo) {
    case 0: return QStringLiteral("GridForeColor");
    case 1: return QStringLiteral("ColorLetraTítulos");
    case 2: return QStringLiteral("ColorLetraMenú");
    case 3: return QStringLiteral("LetraTitulosGrid");
    case 4: return QStringLiteral("GridForeColor");
    case 5: return QStringLiteral("TítulosSubFormularios");
    case 6: return QStringLiteral("EtiquetasCampos");
    default: return {};
    }
}

// Only decimal text from 0 to 4294967295 passes: "255" is read, while "", "-1" and "0xFF" give
// nothing. System colours, from 0x80000000 up, would not fit a signed 32-bit number.
std::optional<lustrin::ColorOle> ColorDelTema(const QString& clave) {
    if (clave.isEmpty()) return std::nullopt;
    const QString texto =
        plataforma::LeerAjuste(NombreAplicaciónVendora, QStringLiteral("TemasPrograma"), clave).trimmed();
    bool ok = false;
    const long long n = texto.toLongLong(&ok);
    if (!ok || n < 0 || n > 0xFFFFFFFFLL) return std::nullopt;
    return lustrin::ColorOle(n);
}

void Aplicar(QObject* objeto, const QString& clave, const char* propiedad, std::initializer_list<QPalette::ColorRole> roles) {
    if (!objeto) return;
    const auto color = ColorDelTema(clave);
    if (!color) return;
    // indexOfProperty finds declared properties; property() also finds those added at run time.
    if (objeto->metaObject()->indexOfProperty(propiedad) >= 0 || objeto->property(propiedad).isValid()) {
        objeto->setProperty(propiedad, QVariant::fromValue(*color));
        return;
    }
    auto* w = qobject_cast<QWidget*>(objeto);
    if (!w) return;
    QPalette p = w->palette();
    for (QPalette::ColorRole r : roles) p.setColor(r, lustrin::ColorQt(*color));
    w->setPalette(p);
    // Without this flag a plain child widget does not paint its Window colour. The first role
    // marks a background call, so Window must stay first in AplicarTemaFondo.
    if (roles.size() && *roles.begin() == QPalette::Window) w->setAutoFillBackground(true);
}

}  // namespace

void AplicarTemaFondo(QObject* objeto, short tipo) {
    Aplicar(objeto, ClaveFondo(tipo), "BackColor", {QPalette::Window, QPalette::Base});
}

void AplicarTemaLetra(QObject* objeto, short tipo) {
    Aplicar(objeto, ClaveLetra(tipo), "ForeColor", {QPalette::WindowText, QPalette::Text, QPalette::ButtonText});
}
