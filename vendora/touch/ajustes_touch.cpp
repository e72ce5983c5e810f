/*
 * Reads and writes the settings of one section as text and turns that text into numbers and
 * colours. NúmeroInicial, EnteroInicial and ColorDeTexto all rely on LargoNúmero to find how much
 * of the text is numeric.
 */
#include "vendora/touch/ajustes_touch.h"

#include "lustrin/medidas.h"
#include "plataforma/configuracion.h"
#include "vendora/sesion.h"

#include <cmath>

namespace vendora::touch {

namespace {
const QString SecciónVariables = QStringLiteral("Variables");

// The length of the leading number of a trimmed text (sign, digits, one decimal mark).
int LargoNúmero(const QString& t, bool decimales) {
    // For "-12,5x" the length is 5 with decimals and 3 without.
    int i = 0;
    if (i < t.size() && (t[i] == u'-' || t[i] == u'+')) ++i;
    const int inicioDígitos = i;
    while (i < t.size() && t[i].isDigit()) ++i;
    if (decimales && i < t.size() && (t[i] == u'.' || t[i] == u',')) {
        int j = i + 1;
        while (j < t.size() && t[j].isDigit()) ++j;
        // The mark counts only with a digit after it: "12." has length 2.
        if (j > i + 1) i = j;
    }
    // A sign alone gives 0.
    return i > inicioDígitos ? i : 0;
}
}  // namespace

QString Variable(const QString& clave, const QString& defecto) {
    return plataforma::LeerAjuste(NombreAplicaciónVendora, SecciónVariables, clave, defecto);
}

void GuardarVariable(const QString& clave, const QString& valor) {
    plataforma::GuardarAjuste(NombreAplicaciónVendora, SecciónVariables, clave, valor);
}

double NúmeroInicial(const QString& texto) {
    const QString t = texto.trimmed();
    const int n = LargoNúmero(t, true);
    if (n == 0) return 0;
    QString s = t.left(n);
    s.replace(u',', u'.');
    return s.toDouble();
}

long long EnteroInicial(const QString& texto) {
    const QString t = texto.trimmed();
    const int n = LargoNúmero(t, false);
    return n == 0 ? 0 : t.left(n).toLongLong();
}

std::optional<lustrin::ColorOle> ColorDeTexto(const QString& texto) {
    const QString t = texto.trimmed();
    if (LargoNúmero(t, false) == 0) return std::nullopt;
    const long long v = EnteroInicial(t);
    // Accepts both the signed and the unsigned 32-bit form of a colour.
    if (v < -2147483648LL || v > 4294967295LL) return std::nullopt;
    // Keeps the bit pattern: -2147483633 becomes 2147483663.
    return static_cast<lustrin::ColorOle>(static_cast<quint32>(v < 0 ? static_cast<qint32>(v) : v));
}

lustrin::ColorOle ColorVariable(const QString& clave, lustrin::ColorOle defecto) {
    return ColorDeTexto(Variable(clave)).value_or(defecto);
}

// Reverses ColorDeTexto: 2147483663 is written as "-2147483633", while 255 stays "255".
QString TextoDeColor(lustrin::ColorOle color) {
    return QString::number(static_cast<qint32>(color));
}

int Px(double twips) { return lustrin::TwipsAPíxeles(twips); }
double Tw(int píxeles) { return lustrin::PíxelesATwips(píxeles); }

}  // namespace vendora::touch
