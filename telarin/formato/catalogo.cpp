/*
 * Answers questions about format codes from constant tables and switches. Names and export kinds
 * are looked up by using the code as an array index, so those functions check the range first,
 * while mask records are chosen by comparing codes. The four proposals for a database column all
 * come from one table, PorTipoDato, and so stay consistent with each other. Only
 * ValidarSeparadorDecimal depends on outside state, the decimal mark held in the session.
 */
#include "telarin/formato/catalogo.h"

#include "telarin/nucleo/sesion.h"

#include <array>

namespace telarin {

namespace {

// The position is the code, so an entry inserted in the middle would rename all the codes after
// it. A new name goes at the end, together with a higher ÚltimoCódigoFormato; raising that alone
// would leave a null pointer in the last place.
const std::array<const char16_t*, ÚltimoCódigoFormato + 1> kNombres = {
    u"Ninguno",
    u"##,##0",
    u"##,##0.0",
    u"##,##0.00",
    u"##,##0.000",
    u"Miles - blanco",
    u"$ ##,##0",
    u"$ ##,##0.0",
    u"$ ##,##0.00",
    u"$ ##,##0.000",
    u"Pesos - blanco",
    u"##,##0%",
    u"##,##0.0%",
    u"##,##0.00%",
    u"Porcentaje - Blanco",
    u"Número Letras minúsculas",
    u"Número Letras mayúsculas",
    u"Número telefónico",
    u"Tipo seleción",
    u"Selección multiple(x)",
    u"Imagen",
    u"Cuadro de texto",
    u"Fecha en Letras minúsculas",
    u"Fecha en Letras Mayúsculas",
    u"Fecha (27 de Enero  de 2010)",
    u"Fecha larga",
    u"Fecha corta",
    u"Fecha Día",
    u"Fecha Mes",
    u"Fecha Año",
    u"Día semana letras Minúsculas",
    u"Día semana Letras Mayúsculas",
    u"Fecha hora",
    u"Años en Número",
    u"Días en Número",
    u"Hora Minuto",
    u"Mes en letras minúsculas",
    u"Mes en letras mayúsculas",
    u"Años de Edad",
    u"Estado",
    u"Fecha (dddd, dd de mmmm de yyyy)",
    u"Fecha - campo string ",
    u"Convertir número en mes letras",
    u"Año dos últimas cifras",
    u"Título número un decimal",
    u"Título número dos decimales",
    u"Empresa nombre",
    u"Empresa régimen",
    u"Empresa Documento",
    u"Empresa Dirección",
    u"Empresa Ciudad",
    u"Empresa teléfono",
    u"Empresa Resolución",
    u"Empresa Fecha Resolución",
    u"Empresa Rango",
    u"Empresa Resolución Punto Venta",
    u"Empresa Fecha Resolución Punto Venta",
    u"Empresa rango Punto Venta",
    u"Cuenta de Banco",
    u"Empresa representante",
    u"Dirección",
    u"Valor en letras",
    u"Empresa Nombre del banco",
    u"Empresa Cuenta Número",
    u"Empresa E mail",
    u"Empresa E mail Soporte",
};

// The five mask records in use.
constexpr const char* kTextoLibre = "0|||0";
constexpr const char* kFechaHora = "1|dd/mm/yyyy hh:mm:ss|##/##/#### ##:##:##|0";
constexpr const char* kHoraMinuto = "1|hh:mm|##:##|0";
constexpr const char* kDirección = "2|||1";
// The records keep their empty fields, so the button flag stays the fourth field in all of them.
constexpr const char* kFecha = "1|dd/mm/yyyy|##/##/####|1";

// Export kinds of codes 0 to 61: 0 text, 1 number, 2 date, 3 time.
constexpr std::array<char, 62> kExportación = {
    '0', '1', '1', '1', '1', '1', '1', '1', '1', '1',  // 0-9
    '1', '1', '1', '1', '1', '1', '1', '1', '1', '1',  // 10-19
    '0', '0', '2', '2', '2', '2', '2', '2', '2', '2',  // 20-29
    '2', '2', '2', '2', '2', '3', '2', '2', '2', '1',  // 30-39
    '2', '2', '1', '2', '1', '1', '1', '1', '1', '1',  // 40-49
    '1', '1', '1', '1', '1', '1', '1', '1', '1', '1',  // 50-59
    '1', '1',                                          // 60-61
};

// The proposals for one data type: format, alignment, title style, fill mode.
struct Propuesta {
    int formato, alineación, apariencia, llenado;
};

// For example, type 11 proposes format 26 ("Fecha corta"), centred, with a plain title and values
// chosen from a list. Types without a case of their own are treated as text: no format, left
// aligned, typed in freely.
Propuesta PorTipoDato(int tipo) {
    switch (tipo) {
    case 2: case 3: case 4: case 5: case 6: case 7:  // numeric, decimal, money, int, smallint, float, real
    case -7: case -6: case -5:                       // bit, tinyint, bigint
        return {2, 1, 1, 7};
    case -3: return {2, 1, 0, 7};    // varbinary
    case -2: return {0, 1, 0, 7};    // binary, timestamp
    case -4: return {0, 2, 0, 7};    // image
    case 11: return {26, 2, 0, 7};   // datetime
    case -11: return {0, 0, 0, 7};   // uniqueidentifier
    case -150: return {0, 0, 0, 7};  // sql_variant
    default: return {0, 0, 2, 0};    // texts and the rest
    }
}

}  // namespace

QString NombreFormato(int código) {
    if (código < 0 || código > ÚltimoCódigoFormato) return {};
    return QString::fromUtf16(kNombres[std::size_t(código)]);
}

// Codes below 22, negative ones included, take free text. From 22 up, whatever is not singled out
// here falls through to the date record, so a new code that is not a date needs its own line.
QString MascaraFormato(int código) {
    if (código < 22) return QLatin1String(kTextoLibre);
    if (código == 32) return QLatin1String(kFechaHora);
    if (código == 35) return QLatin1String(kHoraMinuto);
    if (código == 60) return QLatin1String(kDirección);
    return QLatin1String(kFecha);
}

QString TipoExportaciónFormato(int código) {
    // The limit is 61 and not ÚltimoCódigoFormato because kExportación has 62 entries; codes 62 to
    // 65 would read past its end.
    if (código < 0 || código > 61) return {};
    return QString(QChar::fromLatin1(kExportación[std::size_t(código)]));
}

int FormatoPorTipoDato(int tipoDato) { return PorTipoDato(tipoDato).formato; }
int AlineaciónPorTipoDato(int tipoDato) { return PorTipoDato(tipoDato).alineación; }
int AparienciaPorTipoDato(int tipoDato) { return PorTipoDato(tipoDato).apariencia; }
int LlenadoPorTipoDato(int tipoDato) { return PorTipoDato(tipoDato).llenado; }

int AlineaciónFlexGrid(int alineación) {
    switch (alineación) {
    case 0: return 1;
    case 1: return 7;
    case 2: return 4;
    default: return 0;
    }
}

// The answer is a character code written as text, where "0" tells the caller to drop the key.
QString ValidarSeparadorDecimal(const QString& texto, int /*tipo*/) {
    const QString& marca = Sesión().SeparadorDecimal;
    if (marca.isEmpty()) {
        // No mark decided yet: nothing can be typed. An empty box has nothing to
        // compare with, which answers no character at all.
        return texto.isEmpty() ? QString() : QStringLiteral("0");
    }
    if (texto.contains(marca)) return QStringLiteral("0");
    // The mark is known not to be empty here, so its first character exists; "," gives "44".
    return QString::number(marca[0].unicode());
}

}  // namespace telarin
