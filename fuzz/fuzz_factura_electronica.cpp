// The block checker and the answer reader of the electronic invoice layer. The
// input is ten blocks, one per line; the same bytes are also read as an answer file.
#include "plataforma/factura_electronica.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamaño) {
    const QByteArray bytes(reinterpret_cast<const char*>(datos), static_cast<int>(tamaño));
    plataforma::RevisarBloquesFactura(QString::fromUtf8(bytes).split(QLatin1Char('\n')));
    static QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("respuesta.txt"));
    QFile f(ruta);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        f.write(bytes);
        f.close();
    }
    const QString línea = plataforma::LeerLíneaRespuesta(ruta).join(QLatin1Char('|'));
    plataforma::CampoRespuesta(línea, 3);
    plataforma::CampoRespuesta(línea, 6);
    return 0;
}
