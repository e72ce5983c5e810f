// Record-list, locale and value helpers.
#include "nucleo_sesion_prueba.h"
#include "telarin/nucleo/listas_registros.h"
#include "telarin/nucleo/regional.h"
#include "telarin/formato/fechas.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// Feeds small tables of cases to the helpers that edit delimited text lists, swap decimal marks,
// turn values into text and find the end of a month. Lists are records split by one separator and
// fields split by another; the editing helpers answer an empty list with the text "-1". The mark
// conversion reads a stored setting, so its cases each run inside a SesiónLimpia.
TEST(ListasRegistros, AgregarCampo) {
    // The new field goes in front of a separator, so a last record without one is left alone:
    // "a;b" gives "a|x;b". An empty separator leaves the list as it was.
    struct {
        const char* lista;
        const char* separador;
        const char* esperado;
    } casos[] = {
        {"a;b;", ";", "a|x;b|x;"}, {"a;b", ";", "a|x;b"}, {"a", ";", "a"}, {"", ";", "-1"},
        {"a¦b¦", "¦", "a|x¦b|x¦"}, {"a;b", "", "a;b"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.lista);
        EXPECT_EQ(telarin::AgregarCampoMatrix(QString::fromUtf8(c.lista), QStringLiteral("x"),
                                              QString::fromUtf8(c.separador)),
                  QString::fromUtf8(c.esperado));
    }
}

TEST(ListasRegistros, PosiciónDeRegistro) {
    // The empty record between the two semicolons keeps its place, which puts "3" at position 3,
    // but it is not matched even by an empty value. Letters match without regard to case.
    const QString lista = QStringLiteral("1|CAJA;2|Bodega;;3|caja2;");
    struct {
        int campo;
        const char* valor;
        int posición;
    } casos[] = {{1, "Caja", 0}, {1, "BODEGA", 1}, {0, "3", 3}, {1, "nada", -1}, {0, "", -1}};
    for (const auto& c : casos)
        EXPECT_EQ(telarin::DevolverPosiciónRegistro(lista, c.campo, QString::fromLatin1(c.valor), QStringLiteral(";"),
                                                    QStringLiteral("|")),
                  c.posición)
            << c.valor;
    EXPECT_EQ(telarin::DevolverPosiciónRegistro(QString(), 0, QStringLiteral("a"), QStringLiteral(";"),
                                                QStringLiteral("|")),
              -1);
    EXPECT_THROW(telarin::DevolverPosiciónRegistro(lista, 2, QStringLiteral("a"), QStringLiteral(";"),
                                                   QStringLiteral("|")),
                 std::out_of_range);
}

TEST(ListasRegistros, GrabarCampo) {
    EXPECT_EQ(telarin::GrabarCampoMatrixD(QString(), 0, 0, QStringLiteral("9")), QStringLiteral("-1"));
    EXPECT_EQ(telarin::GrabarCampoMatrixD(QStringLiteral("1|2;3|4"), 1, 0, QStringLiteral("9")),
              QStringLiteral("1|2;9|4"));
    EXPECT_EQ(telarin::GrabarCampoMatrixD(QStringLiteral("1|2;3|4"), 0, 1, QString()), QStringLiteral("1|;3|4"));
    EXPECT_THROW(telarin::GrabarCampoMatrixD(QStringLiteral("1|2;3|4"), 2, 0, QStringLiteral("9")), std::out_of_range);
    EXPECT_THROW(telarin::GrabarCampoMatrixD(QStringLiteral("1|2;3|4"), 0, 2, QStringLiteral("9")), std::out_of_range);
}

TEST(Regional, ConvertirNúmeroSegúnLaMarcaDelPuesto) {
    // The first mark of the other kind is replaced and the rest stays as typed, with no notion of
    // grouping: "1,2,3" under "." becomes "1.2,3", and "1.234,50" under "," becomes "1,234,50".
    struct {
        const char* marca;
        const char* texto;
        const char* esperado;
    } casos[] = {
        {".", "1234,50", "1234.50"}, {",", "1.234,50", "1,234,50"}, {",", "1234.5", "1234,5"},
        {".", "1,2,3", "1.2,3"},     {".", "1234", "1234"},         {",", "", ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(testing::Message() << c.marca << " " << c.texto);
        pruebas::SesiónLimpia sesión;
        plataforma::GuardarAjuste(telarin::AplicaciónControles(), QStringLiteral("Regional"),
                                  QStringLiteral("SeparadorDecimal"), QString::fromLatin1(c.marca));
        EXPECT_EQ(telarin::Convertir_Número(QString::fromLatin1(c.texto)), QString::fromLatin1(c.esperado));
    }
}

TEST(Regional, RevisarValor) {
    using plataforma::Valor;
    // The second argument decides what null becomes, "0" or nothing; an empty text is not null and
    // stays empty even with 1.
    EXPECT_EQ(telarin::RevisarValor(Valor::Nulo(), 1), QStringLiteral("0"));
    EXPECT_EQ(telarin::RevisarValor(Valor::Nulo(), 0), QString());
    EXPECT_EQ(telarin::RevisarValor(Valor(0), 0), QStringLiteral("0"));
    EXPECT_EQ(telarin::RevisarValor(Valor(QString()), 1), QString());
    EXPECT_EQ(telarin::RevisarValor(Valor(QDate(2024, 2, 15)), 1), QStringLiteral("15/02/2024"));
}

TEST(Regional, ÚltimoDíaDelMes) {
    // 1900 divides by four but is no leap year, so its February ends on the 28th. Input in ISO
    // order is read as well.
    struct {
        const char* fecha;
        const char* último;
    } casos[] = {
        {"15/02/2024", "29/02/2024"}, {"15/02/2023", "28/02/2023"}, {"10/04/2023", "30/04/2023"},
        {"01/12/2023", "31/12/2023"}, {"2023-06-09", "30/06/2023"}, {"15/02/1900", "28/02/1900"},
    };
    for (const auto& c : casos) EXPECT_EQ(telarin::ÚltimoDíaMes(QString::fromLatin1(c.fecha)).toStdString(), c.último);
    // Text that is no date gives today itself, not the end of this month.
    EXPECT_EQ(telarin::ÚltimoDíaMes(QStringLiteral("nunca")), telarin::TextoFecha(QDate::currentDate()));
}

}  // namespace
