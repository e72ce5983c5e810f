// The program's files include each other in layers: no include runs back up, so
// no set of files depends on itself, and the session's ground includes no other
// file of the program. Read from the sources themselves.
#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <set>

namespace {

// Each unit (a path without its extension, "vendora/estacion/precio") and the
// units of the program it includes.
std::map<QString, std::set<QString>> Inclusiones() {
    const QString raíz = QStringLiteral(ORBELIA_FUENTES) + QStringLiteral("/");
    const QRegularExpression incluye(QStringLiteral("#include \"(vendora/[^\"]+)\\.h\""));
    std::map<QString, std::set<QString>> grafo;
    QDirIterator it(raíz + QStringLiteral("vendora"), {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString ruta = it.next();
        const QString unidad = ruta.mid(raíz.size()).section(u'.', 0, -2);
        QFile f(ruta);
        if (!f.open(QIODevice::ReadOnly)) continue;
        auto& destinos = grafo[unidad];
        for (auto m = incluye.globalMatch(QString::fromUtf8(f.readAll())); m.hasNext();) {
            const QString destino = m.next().captured(1);
            if (destino != unidad) destinos.insert(destino);
        }
    }
    return grafo;
}

// A circle of includes as "a -> b -> a", or empty when there is none.
QString BuscarCírculo(const std::map<QString, std::set<QString>>& grafo) {
    std::map<QString, int> estado;  // 1 on the current path, 2 done
    QStringList camino;
    std::function<QString(const QString&)> visitar = [&](const QString& u) -> QString {
        estado[u] = 1;
        camino << u;
        if (auto it = grafo.find(u); it != grafo.end())
            for (const QString& v : it->second) {
                if (estado[v] == 1) return (camino.mid(camino.indexOf(v)) << v).join(QStringLiteral(" -> "));
                if (estado[v] == 0)
                    if (QString c = visitar(v); !c.isEmpty()) return c;
            }
        camino.removeLast();
        estado[u] = 2;
        return {};
    };
    for (const auto& [u, _] : grafo)
        if (estado[u] == 0)
            if (QString c = visitar(u); !c.isEmpty()) return c;
    return {};
}

TEST(EstructuraPrograma, NingúnCírculoDeInclusionesYLaSesiónEnElSuelo) {
    const auto grafo = Inclusiones();
    ASSERT_GT(grafo.size(), 50u) << "the sources were not found under " ORBELIA_FUENTES;
    EXPECT_EQ(BuscarCírculo(grafo), QString());
    ASSERT_TRUE(grafo.count(QStringLiteral("vendora/sesion")));
    EXPECT_TRUE(grafo.at(QStringLiteral("vendora/sesion")).empty());
    // The start-ups (the point of sale's, the designer's, the back office's)
    // know every screen; no screen knows the start-up.
    for (const auto& [u, destinos] : grafo)
        if (!u.startsWith(QStringLiteral("vendora/plantillas/")) && !u.startsWith(QStringLiteral("vendora/oficina/")) &&
            u != QStringLiteral("vendora/main")) {
            EXPECT_FALSE(destinos.count(QStringLiteral("vendora/inicio"))) << u.toStdString(); }
}

// The check itself finds a circle where there is one.
TEST(EstructuraPrograma, ElBuscadorVeUnCírculo) {
    const std::map<QString, std::set<QString>> grafo = {
        {"a", {"b"}}, {"b", {"c"}}, {"c", {"a"}}, {"d", {"a"}}};
    EXPECT_EQ(BuscarCírculo(grafo), QStringLiteral("a -> b -> c -> a"));
    EXPECT_EQ(BuscarCírculo({{"a", {"b"}}, {"b", {}}}), QString());
}

}  // namespace
