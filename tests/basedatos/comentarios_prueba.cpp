// The documents that the sources' comments send a reader to exist.
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>
#include <gtest/gtest.h>

// The sources' root: this file's name is relative to the build folder (the
// test program's parent folder) when the compiler was given a relative path.
QDir RaízFuentes() {
    QString archivo = QStringLiteral(__FILE__);
    if (QFileInfo(archivo).isRelative())
        archivo = QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/..")).filePath(archivo);
    // absolutePath() drops the file name, which leaves tests/basedatos, so two steps up reach the
    // root.
    return QDir(QDir::cleanPath(QFileInfo(archivo).absolutePath() + QStringLiteral("/../..")));
}

TEST(Comentarios, LosDocumentosNombradosExisten) {
    const QDir raíz = RaízFuentes();
    // Proves that the root is right: from a wrong folder the walk could find no sources and the
    // test would pass on an empty list.
    ASSERT_TRUE(QFileInfo::exists(raíz.filePath(QStringLiteral("README.md"))));
    // Slashes and dots belong to the name, so a path such as docs/nota.md is captured whole; the
    // final word boundary leaves out a longer extension such as .mdx.
    static const QRegularExpression kDocumento(QStringLiteral(R"(([A-Za-z0-9_./-]+\.md)\b)"));
    QStringList faltan;
    QDirIterator it(raíz.path(), {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString archivo = it.next();
        // A prefix test on the relative path, so build/ and build-debug/ are both left out.
        if (raíz.relativeFilePath(archivo).startsWith(QStringLiteral("build"))) continue;
        QFile f(archivo);
        if (!f.open(QIODevice::ReadOnly)) continue;
        const QString texto = QString::fromUtf8(f.readAll());
        for (const QString& línea : texto.split(u'\n')) {
            const qsizetype comentario = línea.indexOf(QStringLiteral("//"));
            if (comentario < 0) continue;
            auto m = kDocumento.globalMatch(línea.mid(comentario));
            while (m.hasNext()) {
                const QString nombre = m.next().captured(1);
                // A name counts as found from the root or from the folder of the source that cites
                // it.
                if (!QFileInfo::exists(raíz.filePath(nombre)) &&
                    !QFileInfo::exists(QFileInfo(archivo).absoluteDir().filePath(nombre)))
                    faltan << raíz.relativeFilePath(archivo) + QStringLiteral(": ") + nombre;
            }
        }
    }
    EXPECT_TRUE(faltan.isEmpty()) << faltan.join(u'\n').toStdString();
}
