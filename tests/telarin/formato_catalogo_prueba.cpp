// The catalogue of format codes: names, mask records, export kinds, proposals by
// column data type, grid alignment and the decimal key answer.
#include "nucleo_sesion_prueba.h"
#include "telarin/formato/catalogo.h"

#include <gtest/gtest.h>

namespace {

// Expected mask records, each with four fields separated by `|`. Where the second field holds a
// date or time pattern, the third repeats its shape with # in place of each letter: hh:mm gives
// ##:##. They live at namespace scope because the table below keeps references to them.
const QString A = QStringLiteral("0|||0");
const QString B = QStringLiteral("1|dd/mm/yyyy hh:mm:ss|##/##/#### ##:##:##|0");
const QString C = QStringLiteral("1|hh:mm|##:##|0");
const QString D = QStringLiteral("2|||1");
const QString E = QStringLiteral("1|dd/mm/yyyy|##/##/####|1");

// Each row fixes the three answers for one code. The rows sit around the places where an answer
// changes, such as 21 to 22 for the mask, and include codes outside the catalogue (-5, 66 and
// 1000), which must still get an answer instead of failing.
TEST(CatálogoFormatos, NombresMáscarasYExportación) {
    struct {
        int código;
        const char* nombre;
        const QString& máscara;
        const char* exportación;
    } casos[] = {
        {-5, "", A, ""},
        {0, "Ninguno", A, "0"},
        {1, "##,##0", A, "1"},
        {10, "Pesos - blanco", A, "1"},
        {15, "Número Letras minúsculas", A, "1"},
        {18, "Tipo seleción", A, "1"},
        {20, "Imagen", A, "0"},
        {21, "Cuadro de texto", A, "0"},
        {22, "Fecha en Letras minúsculas", E, "2"},
        {24, "Fecha (27 de Enero  de 2010)", E, "2"},
        {32, "Fecha hora", B, "2"},
        {33, "Años en Número", E, "2"},
        {34, "Días en Número", E, "2"},
        {35, "Hora Minuto", C, "3"},
        {39, "Estado", E, "1"},
        {41, "Fecha - campo string ", E, "2"},
        {42, "Convertir número en mes letras", E, "1"},
        {43, "Año dos últimas cifras", E, "2"},
        {46, "Empresa nombre", E, "1"},
        {58, "Cuenta de Banco", E, "1"},
        {60, "Dirección", D, "1"},
        {61, "Valor en letras", E, "1"},
        {62, "Empresa Nombre del banco", E, ""},
        {63, "Empresa Cuenta Número", E, ""},
        {65, "Empresa E mail Soporte", E, ""},
        {66, "", E, ""},
        {1000, "", E, ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.código);
        // The names and their accents are UTF-8 bytes in the table, so they are decoded as such;
        // spacing and spelling are compared exactly.
        EXPECT_EQ(telarin::NombreFormato(c.código), QString::fromUtf8(c.nombre));
        EXPECT_EQ(telarin::MascaraFormato(c.código), c.máscara);
        EXPECT_EQ(telarin::TipoExportaciónFormato(c.código), QString::fromUtf8(c.exportación));
    }
    // Every code from 22 up is a date entry except the date-time, the time and the address.
    for (int código = 22; código <= 65; ++código) {
        // These three have records of their own: 32 carries date and time, 35 only the time, and
        // 60 no pattern.
        if (código == 32 || código == 35 || código == 60) continue;
        EXPECT_EQ(telarin::MascaraFormato(código), E) << código;
    }
    // The limit is inclusive, so a code added at the end of the catalogue without a name fails
    // here.
    for (int código = 0; código <= telarin::ÚltimoCódigoFormato; ++código)
        EXPECT_FALSE(telarin::NombreFormato(código).isEmpty()) << código;
}

// Four independent lookups are checked with the same column type. Types 2 to 7 and -7 to -5 share
// one row of answers, and -3 differs from them only in its appearance. Types 12, 1, -9 and 93 are
// the ones proposing appearance 2 and fill 0; the rest, even -150, propose fill 7.
TEST(CatálogoFormatos, PropuestasPorTipoDeDato) {
    struct {
        int tipo, formato, alineación, apariencia, llenado;
    } casos[] = {
        {2, 2, 1, 1, 7},   {3, 2, 1, 1, 7},   {4, 2, 1, 1, 7},   {5, 2, 1, 1, 7},  {6, 2, 1, 1, 7},
        {7, 2, 1, 1, 7},   {-7, 2, 1, 1, 7},  {-6, 2, 1, 1, 7},  {-5, 2, 1, 1, 7}, {-3, 2, 1, 0, 7},
        {-2, 0, 1, 0, 7},  {-4, 0, 2, 0, 7},  {11, 26, 2, 0, 7}, {-11, 0, 0, 0, 7}, {-150, 0, 0, 0, 7},
        {12, 0, 0, 2, 0},  {1, 0, 0, 2, 0},   {-9, 0, 0, 2, 0},  {93, 0, 0, 2, 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tipo);
        EXPECT_EQ(telarin::FormatoPorTipoDato(c.tipo), c.formato);
        EXPECT_EQ(telarin::AlineaciónPorTipoDato(c.tipo), c.alineación);
        EXPECT_EQ(telarin::AparienciaPorTipoDato(c.tipo), c.apariencia);
        EXPECT_EQ(telarin::LlenadoPorTipoDato(c.tipo), c.llenado);
    }
    // The alignments proposed above are translated to the grid's own numbers: type 2 proposes
    // alignment 1, which becomes 7 in the grid. Values outside 0 to 2 fall back to 0.
    EXPECT_EQ(telarin::AlineaciónFlexGrid(0), 1);
    EXPECT_EQ(telarin::AlineaciónFlexGrid(1), 7);
    EXPECT_EQ(telarin::AlineaciónFlexGrid(2), 4);
    EXPECT_EQ(telarin::AlineaciónFlexGrid(3), 0);
    EXPECT_EQ(telarin::AlineaciónFlexGrid(-1), 0);
}

// The answer is the character code of the configured mark as text, 44 for a comma and 46 for a
// point, or 0 once the text already contains that mark. Only the configured mark counts: with a
// point configured, "12,5" still gets 46.
TEST(CatálogoFormatos, TeclaDecimalUnaVezPorValor) {
    pruebas::SesiónLimpia sesión;
    struct {
        const char* marca;
        const char* texto;
        const char* respuesta;
    } casos[] = {
        {",", "12", "44"}, {",", "12,5", "0"}, {",", "", "44"}, {".", "12", "46"}, {".", "12.5", "0"},
        {".", "12,5", "46"}, {"", "12", "0"}, {"", "", ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(testing::Message() << c.marca << " " << c.texto);
        // The mark is read from the shared session, so each row must set it before asking.
        telarin::Sesión().SeparadorDecimal = QString::fromLatin1(c.marca);
        EXPECT_EQ(telarin::ValidarSeparadorDecimal(QString::fromLatin1(c.texto)), QString::fromLatin1(c.respuesta));
    }
}

}  // namespace
