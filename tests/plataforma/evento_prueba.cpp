/*
 * Checks that an event calls its handlers in connection order, drops one whose receiver object is
 * deleted, and reports no connections once the last handler is removed.
 */
#include "plataforma/evento.h"

#include <gtest/gtest.h>

TEST(Evento, LlamaEnOrdenYSoltaLosDeObjetosDestruidos) {
    plataforma::Evento<int, QString> Operación;
    std::vector<QString> vistos;
    int id = Operación.Conectar([&](int i, const QString& s) { vistos.push_back(QString::number(i) + s); });
    auto* receptor = new QObject;
    Operación.Conectar(receptor, [&](int i, const QString&) { vistos.push_back(QString("r%1").arg(i)); });
    Operación(1, "a");
    // Deleting the receiver removes its handler, so the next call adds "2b" but no "r2".
    delete receptor;
    Operación(2, "b");
    Operación.Desconectar(id);
    Operación(3, "c");
    EXPECT_EQ(vistos, (std::vector<QString>{"1a", "r1", "2b"}));
    EXPECT_FALSE(Operación.Conectado());
}
