// Workbook reader: the input is written to a file and read as a workbook, every
// sheet included. A refusal (ErrorLibro) is a normal answer.
#include "baseria/documentos/libro_xlsx.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {
QString RutaEntrada() {
    static QTemporaryDir carpeta;
    return carpeta.filePath(QStringLiteral("entrada.xlsx"));
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    static QCoreApplication aplicación(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamaño) {
    QFile f(RutaEntrada());
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) abort();
    f.write(reinterpret_cast<const char*>(datos), qint64(tamaño));
    f.close();
    try {
        const baseria::LibroXlsx libro = baseria::LibroXlsx::Abrir(f.fileName());
        for (const QString& hoja : libro.Hojas()) libro.LeerHoja(hoja);
    } catch (const baseria::ErrorLibro&) {
    }
    return 0;
}
