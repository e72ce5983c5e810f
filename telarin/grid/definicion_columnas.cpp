/*
 * Parses a column string into records and reads single widths out of it. LeerDefiniciónColumnas is
 * the strict path: it checks a record's numbers through the helpers that answer nullopt and stops
 * at the first bad record, keeping the ones before it. AnchoDefinido is the lenient path: it
 * splits the same text on its own and turns an unreadable width into 0 instead of an error.
 */
#include "telarin/grid/definicion_columnas.h"

#include <QStringList>
#include <cmath>
#include <optional>

namespace telarin {

namespace {

std::optional<double> NúmeroDefColumnas(const QString& t) {
    bool ok = false;
    const double v = t.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v)) return std::nullopt;
    return v;
}

// Rounds before the range check, so "255.4" gives 255 while "255.5" gives 256 and is refused.
std::optional<int> Byte(const QString& t) {
    auto v = NúmeroDefColumnas(t);
    if (!v) return std::nullopt;
    const long long n = std::llround(*v);
    if (n < 0 || n > 255) return std::nullopt;
    return int(n);
}

std::optional<int> Entero32(const QString& t) {
    auto v = NúmeroDefColumnas(t);
    if (!v || std::fabs(*v) > 2147483647.0) return std::nullopt;
    return int(std::llround(*v));
}

// The leading number of a text made of digits and one decimal point.
double NúmeroInicialDefColumnas(const QString& t) {
    QString s;
    bool punto = false;
    for (QChar c : t) {
        if (c.isDigit()) s += c;
        else if (c == u'.' && !punto) { s += c; punto = true; }
        else break;
    }
    return s.isEmpty() || s == QLatin1String(".") ? 0 : s.toDouble();
}

}  // namespace

int CantidadColumnasDefinidas(const QString& texto) { return int(texto.count(u';')); }

LecturaColumnas LeerDefiniciónColumnas(const QString& texto) {
    LecturaColumnas r;
    const int n = CantidadColumnasDefinidas(texto);
    // The split yields one piece more than there are ";", so every index below n is valid: "a;b;"
    // gives n = 2 and three pieces.
    const QStringList registros = texto.split(u';');
    for (int i = 0; i < n; ++i) {
        const QStringList f = registros[i].split(u'|');
        auto fallo = [&] { r.registroErróneo = i; return r; };
        if (f.size() < 12) return fallo();
        DefiniciónColumna d;
        d.campo = f[0];
        d.título = f[1];
        const auto ancho = NúmeroDefColumnas(f[2]);
        const auto alineación = Entero32(f[3]);
        const auto formato = Byte(f[4]), apariencia = Byte(f[5]), valida = Byte(f[9]), lock = Byte(f[10]),
                   separador = Byte(f[11]);
        if (!ancho || *ancho < 0 || !alineación || !formato || !apariencia || !valida || !lock || !separador)
            return fallo();
        d.ancho = *ancho;
        d.alineación = *alineación;
        d.formato = *formato;
        d.apariencia = *apariencia;
        d.rowSource = f[6];
        d.camposConsultas = f[7];
        d.campoAux = f[8];
        d.validaLista = *valida;
        d.lockColumna = *lock;
        d.ocultarSeparador = *separador;
        d.lista = f.size() > 12 ? f[12] : QStringLiteral("-1");
        d.filtroCombo = f.size() > 13 ? f[13] : QString();
        if (d.filtroCombo == QLatin1String("-1")) d.filtroCombo.clear();
        if (f.size() > 14) {
            const auto c = Entero32(f[14]);
            if (!c || *c < -32768 || *c > 32767) return fallo();
            // -1 stands for the default of 1, and larger counts are capped: 5 becomes 1, 0 stays
            // 0.
            d.caracteresBuscar = *c == -1 ? 1 : std::min(*c, 1);
        }
        r.columnas.push_back(d);
    }
    return r;
}

int AnchoDefinido(const QString& texto, int índice) {
    if (texto.isEmpty()) return -1;
    const QStringList registros = texto.split(u';');
    if (índice < 0 || índice >= registros.size()) return 0;
    const QStringList f = registros[índice].split(u'|');
    if (f.size() < 3) return 0;
    // A field of "1200.5 tw" gives 1200.5 and rounds to 1201, while "-300" stops at its first
    // character and gives 0.
    return int(std::lround(NúmeroInicialDefColumnas(f[2])));
}

}  // namespace telarin
