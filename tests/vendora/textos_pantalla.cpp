// Texts shown on screen are spelled right: each misspelling once found on a
// screen is gone from every source of the program's libraries, and its right
// spelling is what the screen shows instead. Read from the sources themselves.
#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QString>
#include <QStringList>

namespace {

// Every source of the libraries that draw screens, as (path, text).
std::vector<std::pair<QString, QString>> FuentesPantallas() {
    // The trailing slash is part of raíz, so cutting raíz.size() characters off a path leaves a
    // relative one such as vendora/x.cpp.
    const QString raíz = QStringLiteral(ORBELIA_FUENTES) + QStringLiteral("/");
    std::vector<std::pair<QString, QString>> fuentes;
    // The tests folder stays out of the walk: the table below contains every misspelling, so
    // reading this very file would make the test fail.
    for (const char* carpeta : {"baseria", "vendora", "telarin"}) {
        QDirIterator it(raíz + QString::fromLatin1(carpeta), {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString ruta = it.next();
            QFile f(ruta);
            if (f.open(QIODevice::ReadOnly)) fuentes.emplace_back(ruta.mid(raíz.size()), QString::fromUtf8(f.readAll()));
        }
    }
    return fuentes;
}

TEST(TextosPantalla, SinFaltasDeOrtografia) {
    // Matching is exact and case sensitive, which is why "iva incuido" and "IVA Incuido" have
    // separate rows. Where a row includes the quotes, only the whole literal matches, not the same
    // letters inside a longer text.
    struct Caso {
        const char* errado;
        const char* correcto;
    } casos[] = {
        {"\"Abir caja\"", "\"Abrir caja\""},
        {"La nueva contraseña con coinciden", "La nueva contraseña no coincide"},
        {"grabarlos cambios", "grabar los cambios"},
        {"Direción", "\"Dirección\""},
        {"\"Telefono 1\"", "\"Teléfono 1\""},
        {"\"Telefono 2\"", "\"Teléfono 3\""},
        {"tiítular", "Documento del titular de la cuenta"},
        {"Factura iva incuido", "Factura IVA incluido"},
        {"Clasificaciòn", "Clasificación del movimiento"},
        {"\"TMR\"", "\"TRM\""},
        {"recomendedado", "Tamaño recomendado"},
        {"Alto departemento", "Alto departamento"},
        {"Presentación los departamentos", "Presentación de los departamentos"},
        {"salir por que", "salir porque actualmente se está editando un documento"},
        {"se esta editando", "se está editando"},
        {"TERMINO DE PREPARACIÓN", "TÉRMINO DE PREPARACIÓN"},
        {"COMPRA ELECTRONICA", "COMPRA ELECTRÓNICA"},
        {"IVA Incuido", "IVA Incluido"},
    };
    const auto fuentes = FuentesPantallas();
    // Files that cannot be opened are skipped silently, and with few files read the search for
    // misspellings would pass for nothing; this floor catches a wrong source folder.
    ASSERT_GT(fuentes.size(), 100u);
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.errado);
        const QString errado = QString::fromUtf8(k.errado), correcto = QString::fromUtf8(k.correcto);
        QStringList conFalta;
        int conCorrecto = 0;
        for (const auto& [ruta, texto] : fuentes) {
            // Both checks count files, not occurrences. The right spelling must stand in at least
            // one source, so removing a text from the screens means removing its row too.
            if (texto.contains(errado)) conFalta << ruta;
            if (texto.contains(correcto)) ++conCorrecto;
        }
        EXPECT_TRUE(conFalta.isEmpty()) << conFalta.join(", ").toStdString();
        EXPECT_GT(conCorrecto, 0) << k.correcto;
    }
}

}  // namespace
