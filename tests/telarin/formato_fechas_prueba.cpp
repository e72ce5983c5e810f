// The lenient date reader, the date and time codes, dates and months in words,
// and ages.
#include "nucleo_sesion_prueba.h"
#include "telarin/formato/fechas.h"
#include "telarin/formato/formatear.h"

#include <gtest/gtest.h>

using plataforma::Valor;
using telarin::FormatearTexto;
using telarin::FormatearValor;

namespace {

// Every form the reader accepts, and the forms it refuses.
TEST(LectorFechas, FormasAceptadasYRechazadas) {
    // The day comes first unless the text opens with a four-digit year. A two-digit year turns at
    // 30: 29 reads as 2029 and 30 as 1930. Four digits are taken as written, with 0100 accepted
    // and 0099 refused; years of three or five digits are refused too. A day the month lacks, such
    // as 29/02/2023, is refused and not carried into the next month.
    struct {
        const char* texto;
        // A date without a time must read as midnight, so accepted rows spell out the time part.
        // With a half-day mark, 12:00 am is also midnight, while 12:15 PM stays at 12.
        const char* leído;  // "yyyy-MM-dd HH:mm:ss.zzz", or nullptr when refused
    } casos[] = {
        {"27/01/2014", "2014-01-27 00:00:00.000"},
        {"27/1/2014", "2014-01-27 00:00:00.000"},
        {"7-1-2014", "2014-01-07 00:00:00.000"},
        {"27.01.2014", "2014-01-27 00:00:00.000"},
        {" 27 / 01 / 2014 ", "2014-01-27 00:00:00.000"},
        {"27/01/14", "2014-01-27 00:00:00.000"},
        {"27/01/29", "2029-01-27 00:00:00.000"},
        {"27/01/30", "1930-01-27 00:00:00.000"},
        {"2014-01-27", "2014-01-27 00:00:00.000"},
        {"2014/1/27", "2014-01-27 00:00:00.000"},
        {"2014-01-27T10:30:00", "2014-01-27 10:30:00.000"},
        {"2014-01-27 10:30:00.123", "2014-01-27 10:30:00.123"},
        {"27/01/2014 10:30", "2014-01-27 10:30:00.000"},
        {"27/01/2014 3:05:09 p. m.", "2014-01-27 15:05:09.000"},
        {"27/01/2014 12:00 am", "2014-01-27 00:00:00.000"},
        {"27/01/2014 12:15 PM", "2014-01-27 12:15:00.000"},
        {"27 de enero de 2014", "2014-01-27 00:00:00.000"},
        {"27 de ENERO de 2014", "2014-01-27 00:00:00.000"},
        {"27-ene-2014", "2014-01-27 00:00:00.000"},
        {"1 setiembre 2014", "2014-09-01 00:00:00.000"},
        {"29/02/2024", "2024-02-29 00:00:00.000"},
        {"01/01/0100", "0100-01-01 00:00:00.000"},
        {"31/12/9999", "9999-12-31 00:00:00.000"},
        {"", nullptr},
        {"abc", nullptr},
        {"2014", nullptr},
        {"27/01", nullptr},
        {"10:30", nullptr},
        {"29/02/2023", nullptr},
        {"31/04/2014", nullptr},
        {"27/13/2014", nullptr},
        {"0/01/2014", nullptr},
        {"27/01/20145", nullptr},
        {"27/01/014", nullptr},
        {"01/01/0099", nullptr},
        {"27/01/2014 25:00", nullptr},
        {"27/01/2014 10:3", nullptr},
        {"27/01/2014 10:30 xm", nullptr},
        {"27 de enerito de 2014", nullptr},
        {"1.234,5", nullptr},
        {"27/01/2014x", nullptr},
    };
    for (const auto& c : casos) {
        // The same assertions serve the whole table, so the trace is what names the failing text.
        SCOPED_TRACE(c.texto);
        auto f = telarin::LeerFecha(QString::fromUtf8(c.texto));
        if (!c.leído) {
            // gtest evaluates the streamed message only when the expectation fails, so f is
            // dereferenced only when it does hold a value.
            EXPECT_FALSE(f.has_value()) << f->toString(Qt::ISODateWithMs).toStdString();
            continue;
        }
        // ASSERT leaves the test if nothing was read, which keeps the next line from dereferencing
        // an empty optional; the remaining rows are then not run.
        ASSERT_TRUE(f.has_value());
        EXPECT_EQ(f->toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")).toStdString(), c.leído);
    }
}

TEST(FormatoFechas, CódigosDeFechaYHora) {
    pruebas::SesiónLimpia sesión;
    const Valor lunes(QDate(2014, 1, 27));
    // Text and not a typed value, so codes 32 and 35 must read it first. Its 10 seconds show that
    // 32 keeps the seconds and 35 drops them.
    const Valor conHora(QStringLiteral("2014-01-27 15:45:10"));
    // What becomes of a text that is no date depends on the code: 23, 26 and 30 give it back,
    // while 22 and 24 give an empty text. Numbers differ too: 30 takes 1 and 7 as weekdays, but 26
    // and 32 count days, so 45000.75 is 15/03/2023 plus three quarters of a day, 18:00. Code 42
    // wants a month number: "3abc" counts as 3, and 1.5 and 2.5 both give FEBRERO because halves
    // go to the even number.
    struct {
        Valor valor;
        int código;
        // Spaces are part of the expected text. For day 27, code 22 opens with one space and puts
        // two before "(27)"; the first of the month has a singular wording, "al un (01) día", with
        // neither.
        const char* esperado;
    } casos[] = {
        {lunes, 22, " a los veintisiete  (27) días del mes de enero de dos mil catorce (2014)"},
        {Valor(QStringLiteral("01/03/2000")), 22, "al un (01) día del mes de marzo de dos mil (2000)"},
        {lunes, 23, "27/enero/2014"},
        {lunes, 24, "27 de enero de 2014"},
        {lunes, 25, "27 de enero de 2014"},
        {lunes, 26, "27/01/2014"},
        {lunes, 41, "27/01/2014"},
        {Valor(QStringLiteral("2014-01-27")), 41, "27/01/2014"},
        {lunes, 27, "27"},
        {lunes, 28, "01"},
        {lunes, 29, "2014"},
        {lunes, 30, "lunes"},
        {lunes, 31, "LUNES"},
        {Valor(QDate(2014, 1, 29)), 30, "miércoles"},
        {Valor(QDate(2014, 2, 1)), 31, "SÁBADO"},
        {Valor(1), 30, "lunes"},     // a day number: 1 is Monday
        {Valor(7), 30, "domingo"},
        {Valor(QStringLiteral("3")), 31, "MIÉRCOLES"},
        {Valor(QStringLiteral("ayer")), 30, "ayer"},
        {lunes, 32, "27/01/2014 00:00:00"},
        {conHora, 32, "27/01/2014 15:45:10"},
        {conHora, 35, "15:45"},
        {Valor(QStringLiteral("7:05 pm")), 35, "19:05"},
        {Valor(QTime(8, 30)), 35, "08:30"},
        {Valor(QStringLiteral("15:45")), 26, "15:45"},   // a time alone is no date
        {lunes, 36, "enero"},
        {lunes, 37, "ENERO"},
        {lunes, 40, "lunes, 27 de enero de 2014"},
        {lunes, 43, "14"},
        {Valor(45000), 26, "15/03/2023"},             // a number counts days from 30/12/1899
        {Valor(45000.75), 32, "15/03/2023 18:00:00"},
        {Valor(QStringLiteral("abc")), 26, "abc"},
        {Valor(QStringLiteral("31/02/2014")), 23, "31/02/2014"},
        {Valor(QStringLiteral("abc")), 24, ""},
        {Valor(QStringLiteral("abc")), 22, ""},
        {Valor(5000000), 26, "5000000"},              // beyond the year 9999
        {Valor(QDate(50, 1, 1)), 29, "01/01/0050"},   // before the year 100
        {Valor(13), 42, "NA"},
        {Valor(QStringLiteral("12")), 42, "DICIEMBRE"},
        {Valor(QStringLiteral("3abc")), 42, "MARZO"},
        {Valor(QStringLiteral("1.5")), 42, "FEBRERO"},
        {Valor(QStringLiteral("2.5")), 42, "FEBRERO"},
        {Valor(QString()), 42, "NA"},
    };
    for (std::size_t i = 0; i < std::size(casos); ++i) {
        const auto& c = casos[i];
        // Many rows share a code, so the zero-based row index is needed to tell which one failed.
        SCOPED_TRACE(testing::Message() << "caso " << i << " código " << c.código);
        EXPECT_EQ(FormatearTexto(c.valor, c.código).toStdString(), c.esperado);
    }
}

TEST(FormatoFechas, AñosCumplidos) {
    // Both days are given, so these cases hold whatever the date of the run. The count goes up on
    // the birthday itself: born on 15/06/2000, one is 23 on 14/06/2024 and 24 a day later. Someone
    // born on 29 February turns a year older on 1 March in a common year, hence 22 on 28/02/2023
    // and 23 the day after.
    struct {
        QDate nacimiento, hoy;
        int años;
    } casos[] = {
        {{2000, 6, 15}, {2024, 6, 14}, 23},
        {{2000, 6, 15}, {2024, 6, 15}, 24},
        {{2023, 12, 31}, {2024, 1, 1}, 0},  // a day old is no year old
        {{2000, 2, 29}, {2023, 2, 28}, 22},
        {{2000, 2, 29}, {2023, 3, 1}, 23},
        {{2000, 2, 29}, {2024, 2, 29}, 24},
    };
    for (const auto& c : casos) EXPECT_EQ(telarin::AñosCumplidos(c.nacimiento, c.hoy), c.años) << c.hoy.toString().toStdString();

    pruebas::SesiónLimpia sesión;
    // Code 38 is given no reference day, so the births are counted back from the current date.
    // Exactly ten years back gives 10; born one day later, the birthday is still to come and the
    // age is 9.
    const QDate hoy = QDate::currentDate();
    EXPECT_TRUE(FormatearValor(Valor(hoy.addYears(-10)), 38) == Valor(10));
    EXPECT_TRUE(FormatearValor(Valor(hoy.addYears(-10).addDays(1)), 38) == Valor(9));
    EXPECT_TRUE(FormatearValor(Valor(telarin::TextoFecha(hoy.addYears(-40))), 38) == Valor(40));
    // A text that is no date comes back as it was, not as an age of zero.
    EXPECT_TRUE(FormatearValor(Valor(QStringLiteral("nunca")), 38) == Valor(QStringLiteral("nunca")));
}

TEST(FormatoFechas, EnLetras) {
    // The day stays in digits and the month is in capitals, where code 24 writes it in lower case.
    EXPECT_EQ(telarin::FechaEnLetras(QStringLiteral("27/01/2014")), QStringLiteral("27 de ENERO de 2014"));
    EXPECT_EQ(telarin::FechaEnLetras(QStringLiteral("no")), QString());
    EXPECT_EQ(telarin::FechaEnLetrasDías(QStringLiteral("01/01/2014")),
              QStringLiteral("al un (01) día del mes de ENERO de DOS MIL CATORCE (2014)"));
    // The wording and spacing match code 22, doubled space included, but in capitals. Day 21 takes
    // the short form VEINTIUN.
    EXPECT_EQ(telarin::FechaEnLetrasDías(QStringLiteral("21/12/1999")),
              QStringLiteral(" a los VEINTIUN  (21) días del mes de DICIEMBRE de UN MIL NOVECIENTOS NOVENTA Y NUEVE "
                             "(1999)"));
    // Zero lies outside the months 1 to 12 and gives the same mark as 13 does under code 42.
    EXPECT_EQ(telarin::MesEnLetras(QStringLiteral("0")), QStringLiteral("NA"));
}

}  // namespace
