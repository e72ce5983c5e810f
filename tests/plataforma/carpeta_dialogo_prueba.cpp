// Where the file and folder pickers open: an absolute path as given; an empty
// one or a bare name in the documents folder when it exists, in the home folder
// when it does not, never in the program's working folder.
#include "plataforma/carpeta_dialogo.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(CarpetaDiálogo, DocumentosSiExistenYSiNoElInicio) {
    QTemporaryDir inicio;
    ASSERT_TRUE(inicio.isValid());
    const QString casa = inicio.path();
    const QString documentos = QDir(casa).filePath(QStringLiteral("Documentos"));
    struct Caso {
        const char* nombre;
        bool hayDocumentos;
        QString carpeta, esperada;
    } casos[] = {
        {"sin documentos, nada pedido", false, QString(), casa},
        {"sin documentos, un nombre", false, QStringLiteral("informe.xlsx"), QDir(casa).filePath(QStringLiteral("informe.xlsx"))},
        {"con documentos, nada pedido", true, QString(), documentos},
        {"con documentos, un nombre", true, QStringLiteral("informe.xlsx"), QDir(documentos).filePath(QStringLiteral("informe.xlsx"))},
        {"una ruta absoluta", true, QStringLiteral("/tmp/otra/informe.pdf"), QStringLiteral("/tmp/otra/informe.pdf")},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        if (k.hayDocumentos) ASSERT_TRUE(QDir().mkpath(documentos));
        else QDir(documentos).removeRecursively();
        const QString r = plataforma::CarpetaInicialDiálogo(k.carpeta, documentos, casa);
        EXPECT_EQ(r, k.esperada);
        EXPECT_FALSE(r.startsWith(QDir::currentPath()) && !QDir::currentPath().startsWith(casa)) << r.toStdString();
    }
    // The standard folders: the home when nothing else is known.
    EXPECT_TRUE(QDir(plataforma::CarpetaInicialDiálogo(QString())).isAbsolute());
}

}  // namespace
