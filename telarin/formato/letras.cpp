/*
 * Turns whole amounts into Spanish words by cutting the number into groups of three digits,
 * wording each group and adding its scale word. The functions that take a Decimal round it and
 * pass the whole number to their long long twins, which get words, groups and sign from
 * EscribirLetras. The words are built in mixed case and Caja sets the case once, at the end.
 * Pieces are joined without separators because each complete word brings its own trailing blank.
 */
#include "telarin/formato/letras.h"

#include <array>
#include <cstdint>

namespace telarin {

// t and u matter just for the exact hundred: 100 is "cien ", while 101 starts with "ciento ".
QString CentenasEnLetras(int h, int t, int u) {
    static const std::array<const char*, 10> centenas = {"",
                                                         "ciento ",
                                                         "doscientos ",
                                                         "trescientos ",
                                                         "cuatrocientos ",
                                                         "quinientos ",
                                                         "seiscientos ",
                                                         "setecientos ",
                                                         "ochocientos ",
                                                         "novecientos "};
    if (h < 0 || h > 9) return {};
    if (h == 1 && t == 0 && u == 0) return QStringLiteral("cien ");
    return QLatin1String(centenas[std::size_t(h)]);
}

// Works as a pair with UnidadesEnLetras, which must get the same t and u: 13 is complete here as
// "trece ", 16 is "dieci" plus "seis ", and 42 is "cuarenta y " plus "dos ".
QString DecenasEnLetras(int t, int u) {
    static const std::array<const char*, 6> conDiez = {"diez ", "once ", "doce ", "trece ", "catorce ", "quince "};
    static const std::array<const char*, 10> decenas = {"",          "",          "",         "treinta ",
                                                        "cuarenta ", "cincuenta ", "sesenta ", "setenta ",
                                                        "ochenta ",  "noventa "};
    QString r;
    switch (t) {
    case 0: break;
    case 1: r = u <= 5 ? QLatin1String(conDiez[std::size_t(u < 0 ? 0 : u)]) : QLatin1String("dieci"); break;
    case 2: r = u == 0 ? QLatin1String("veinte ") : QLatin1String("veinti"); break;
    default:
        if (t >= 3 && t <= 9) r = QLatin1String(decenas[std::size_t(t)]);
        break;
    }
    if (t > 2 && t <= 9 && u > 0) r += QLatin1String("y ");
    return r;
}

QString UnidadesEnLetras(int t, int u) {
    static const std::array<const char*, 10> unidades = {"",      "un ",   "dos ",  "tres ", "cuatro ",
                                                         "cinco ", "seis ", "siete ", "ocho ", "nueve "};
    if (u < 1 || u > 9) return {};
    if (u <= 5 && t == 1) return {};  // "once" to "quince" already hold them
    return QLatin1String(unidades[std::size_t(u)]);
}

namespace {

// Expects 0 to 999: with a larger value h passes 9 and the hundreds vanish from the text.
QString Grupo(int valor) {
    int h = valor / 100, t = valor / 10 % 10, u = valor % 10;
    return CentenasEnLetras(h, t, u) + DecenasEnLetras(t, u) + UnidadesEnLetras(t, u);
}

// The words without sign and currency, and the five groups of the amount.
struct PalabrasLetras {
    QString texto;
    std::array<int, 5> grupos{};  // billones, thousands of millions, millions, thousands, units
    bool negativo = false;
};

// Declared ahead because it and EscribirLetras call each other. A 64-bit number holds at most
// 9223372 billones, a count with no billones of its own, so the recursion ends after one level.
QString SinEscala(std::uint64_t a);

// The words of a whole number without sign. The billones take what is left
// above the four lower groups, so 10^15 and more read "mil Billones".
PalabrasLetras EscribirLetras(long long n) {
    PalabrasLetras p;
    p.negativo = n < 0;
    // Negated as unsigned, since the lowest long long has no positive counterpart and plain
    // negation would overflow.
    std::uint64_t a = p.negativo ? std::uint64_t(0) - std::uint64_t(n) : std::uint64_t(n);
    // Peels groups off the right: 2500000 leaves 0, 0, 2, 500, 0 and reads "dos Millones
    // quinientos Mil ".
    for (int i = 4; i >= 1; --i) {
        p.grupos[std::size_t(i)] = int(a % 1000);
        a /= 1000;
    }
    const std::uint64_t billones = a;
    p.grupos[0] = billones > 999 ? 999 : int(billones);  // only tells zero, one or more
    const auto& g = p.grupos;
    if (billones > 0)
        p.texto += (billones > 999 ? SinEscala(billones) : Grupo(g[0])) +
                   (billones == 1 ? QLatin1String("Billon ") : QLatin1String("Billones "));
    // With an empty millions group, this one must bring the scale word itself: 2000000000 is "dos
    // Mil Millones ", while 2005000000 is "dos Mil " followed by "cinco Millones ".
    if (g[1] > 0) p.texto += Grupo(g[1]) + (g[2] == 0 ? QLatin1String("Mil Millones ") : QLatin1String("Mil "));
    if (g[2] > 0) p.texto += Grupo(g[2]) + (g[2] == 1 ? QLatin1String("Millon ") : QLatin1String("Millones "));
    if (g[3] > 0) p.texto += Grupo(g[3]) + QLatin1String("Mil ");
    if (g[4] > 0) p.texto += Grupo(g[4]);
    return p;
}

QString SinEscala(std::uint64_t a) { return EscribirLetras(static_cast<long long>(a)).texto; }

long long EnteroLetras(plataforma::Decimal monto) { return monto.Redondear(0).Unidades() / plataforma::Decimal::Factor; }

QString Caja(const QString& s, int mayúsculas) { return mayúsculas == 1 ? s.toUpper() : s.toLower(); }

}  // namespace

// The amount is rounded before its sign is looked at, so -0.4 becomes 0 and gives an empty text
// without "Menos ".
QString NúmeroEnLetras(plataforma::Decimal monto, int mayúsculas) { return NúmeroEnLetras(EnteroLetras(monto), mayúsculas); }

QString ValorEnLetras(plataforma::Decimal monto, int mayúsculas, int moneda) {
    return ValorEnLetras(EnteroLetras(monto), mayúsculas, moneda);
}

QString NúmeroEnLetras(long long entero, int mayúsculas) {
    PalabrasLetras p = EscribirLetras(entero);
    if (p.negativo) p.texto.prepend(QLatin1String("Menos "));
    return Caja(p.texto, mayúsculas);
}

QString ValorEnLetras(long long entero, int mayúsculas, int moneda) {
    if (moneda != 1) return NúmeroEnLetras(entero, mayúsculas);
    PalabrasLetras p = EscribirLetras(entero);
    const auto& g = p.grupos;
    bool cero = g[0] == 0 && g[1] == 0 && g[2] == 0 && g[3] == 0 && g[4] == 0;
    QString r = p.texto;
    // Zero goes first because its empty groups would also match the "de Pesos " case. After that,
    // 1 takes "Peso ", 2000000 has its two lowest groups empty and takes "de Pesos ", and 2500000
    // has thousands and takes "Pesos ".
    if (cero)
        r = QStringLiteral("Cero Pesos ");
    else if (g[0] == 0 && g[1] == 0 && g[2] == 0 && g[3] == 0 && g[4] == 1)
        r += QLatin1String("Peso ");
    else if ((g[1] == 0 && g[2] == 0 && g[3] == 0 && g[4] == 0) || (g[3] == 0 && g[4] == 0))
        r += QLatin1String("de Pesos ");  // a whole number of billions or of millions
    else
        r += QLatin1String("Pesos ");
    if (p.negativo && !cero) r.prepend(QLatin1String("Menos "));
    r += QLatin1String("M.L.");
    return Caja(r, mayúsculas);
}

}  // namespace telarin
