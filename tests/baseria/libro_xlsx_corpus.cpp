// The starting corpus of the workbook reader's fuzz target (fuzz/corpus/xlsx) as
// a regression test: every file, whole and cut at a few lengths, is read or
// refused with ErrorLibro; files named "-valido" read whole with their sheets.
#include "baseria/documentos/libro_xlsx.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using baseria::ErrorLibro;
using baseria::LibroXlsx;

// Found from the source file's path as compiled, else upwards from the program
// (the build folder inside the sources), whatever folder the test runs in.
QString CarpetaCorpus() {
    const QString relativa = QStringLiteral("fuzz/corpus/xlsx");
    const QString junto = QFileInfo(QStringLiteral(__FILE__)).absoluteDir().filePath(QStringLiteral("../../") + relativa);
    if (QFileInfo(junto).isDir()) return QDir::cleanPath(junto);
    QDir d(QCoreApplication::applicationDirPath());
    for (int i = 0; i < 5; ++i, d.cdUp())
        if (d.exists(relativa)) return d.filePath(relativa);
    return junto;
}

// True when the bytes read as a workbook with every sheet.
bool Leer(const QString& ruta, const QByteArray& datos) {
    QFile f(ruta);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    f.write(datos);
    f.close();
    try {
        const LibroXlsx libro = LibroXlsx::Abrir(ruta);
        for (const QString& hoja : libro.Hojas()) libro.LeerHoja(hoja);
        return true;
    } catch (const ErrorLibro& e) {
        EXPECT_FALSE(e.Mensaje().isEmpty());
        return false;
    }
}

TEST(LibroXlsxCorpus, CadaArchivoEnteroYCortado) {
    const QDir corpus(CarpetaCorpus());
    const QStringList archivos = corpus.entryList(QDir::Files);
    ASSERT_GE(archivos.size(), 4) << CarpetaCorpus().toStdString();
    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("entrada.xlsx"));
    for (const QString& nombre : archivos) {
        SCOPED_TRACE(nombre.toStdString());
        QFile f(corpus.filePath(nombre));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray datos = f.readAll();
        EXPECT_EQ(Leer(ruta, datos), nombre.contains(QLatin1String("-valido")));
        for (qsizetype largo : {qsizetype(0), qsizetype(22), datos.size() / 2, datos.size() - 1}) Leer(ruta, datos.left(largo));
        QByteArray cambiado = datos;
        for (qsizetype i = 7; i < cambiado.size(); i += 97) cambiado[i] = char(cambiado[i] ^ 0x5A);
        Leer(ruta, cambiado);
    }
    // What the valid corpus workbook holds.
    const LibroXlsx libro = LibroXlsx::Abrir(corpus.filePath(QStringLiteral("libro-valido.xlsx")));
    EXPECT_EQ(libro.Hojas(), (QStringList{"Hoja1", "Dos"}));
    const auto hoja = libro.LeerHoja(QStringLiteral("Hoja1"));
    EXPECT_EQ(hoja.Celda(2, 1), "S-1");
    EXPECT_EQ(hoja.Celda(2, 2), "351234");
    EXPECT_EQ(hoja.Celda(2, 3), "");      // a shared string the workbook lacks
    EXPECT_EQ(hoja.Celda(3, 16384), "fin");
    EXPECT_EQ(libro.LeerHoja(QStringLiteral("Dos")).Celda(1, 1), "x");
}

}  // namespace
