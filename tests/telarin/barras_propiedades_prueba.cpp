// The two button strings of the bars: reading each field as a bar does, and
// writing the title bar's string back.
#include "telarin/barras/propiedades_botones.h"

#include <gtest/gtest.h>

using namespace telarin;

namespace {

struct CasoCampo {
    const char* texto;
    int botón;
    const char* bandera;
    const char* ayuda;
    const char* título;
};

TEST(PropiedadesBotones, CadaCampoComoLoLeeLaBarra) {
    const CasoCampo casos[] = {
        // A bar whose buttons were never edited.
        {"0", 0, "0", "", ""},
        {"|0;Cancelar cambios|;|", 0, "0", "Cancelar cambios", ""},
        {"|0;Cancelar cambios|;|", 1, "0", "", ""},
        {"0|0;|Agregar cliente;X|", 0, "0", "", "X"},
        {"0|0;|Agregar cliente;X|", 1, "0", "Agregar cliente", ""},
        // A flag that begins with a sign reads 0; another number stays.
        {"-1|2;a|b;c|d", 0, "0", "a", "c"},
        {"-1|2;a|b;c|d", 1, "2", "b", "d"},
        // Fields beyond the string take their defaults.
        {"0|1", 5, "0", "", ""},
        // Only row 0: no help texts or captions.
        {"0|1", 1, "1", "", ""},
        // An empty string reads "-1" everywhere.
        {"", 0, "-1", "-1", "-1"},
    };
    for (const CasoCampo& c : casos) {
        const QString t = QString::fromUtf8(c.texto);
        SCOPED_TRACE(std::string(c.texto) + " botón " + std::to_string(c.botón));
        EXPECT_EQ(BanderaBotón(t, c.botón), QString::fromUtf8(c.bandera));
        EXPECT_EQ(AyudaBotón(t, c.botón), QString::fromUtf8(c.ayuda));
        EXPECT_EQ(TítuloBotón(t, c.botón), QString::fromUtf8(c.título));
    }
}

TEST(PropiedadesBotones, LaBanderaMuestraSóloCuandoLeeCero) {
    const std::pair<const char*, bool> casos[] = {{"0", true}, {"", true}, {"1", false}, {"-1", false},
                                                  {"2abc", false}, {"abc", true}};
    for (const auto& [bandera, muestra] : casos) EXPECT_EQ(BanderaMuestra(QString::fromUtf8(bandera)), muestra) << bandera;
}

TEST(PropiedadesBotones, EscribirYLeerDeNuevo) {
    const std::vector<DatosBotón> botones = {{"0", "Cerrar", "X"}, {"1", "", ""}, {"0", "Grabar", "G"}};
    const QString texto = ArmarPropiedadesBotones(botones);
    EXPECT_EQ(texto, QStringLiteral("0|1|0;Cerrar||Grabar;X||G"));
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(BanderaBotón(texto, i), botones[std::size_t(i)].bandera);
        EXPECT_EQ(AyudaBotón(texto, i), botones[std::size_t(i)].ayuda);
        EXPECT_EQ(TítuloBotón(texto, i), botones[std::size_t(i)].título);
    }
}

TEST(PropiedadesBotones, ListaDeLaFranja) {
    const QString lista = QStringLiteral("Seleccionar|1000;Exportar|50;Sin ancho;");
    EXPECT_EQ(CantidadBotonesLista(lista), 3);
    EXPECT_EQ(TítuloBotónLista(lista, 0), QStringLiteral("Seleccionar"));
    EXPECT_EQ(AnchoBotónLista(lista, 0), 1000);
    // Not above 100, or missing: 1200.
    EXPECT_EQ(AnchoBotónLista(lista, 1), 1200);
    EXPECT_EQ(AnchoBotónLista(lista, 2), 1200);
    // A final record without its ";" is not counted; an empty list has none.
    EXPECT_EQ(CantidadBotonesLista(QStringLiteral("A|1000;B|50")), 1);
    EXPECT_EQ(CantidadBotonesLista(QString()), 0);
}

}  // namespace
