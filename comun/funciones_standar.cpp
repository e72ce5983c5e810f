/*
 * Reads and edits lists kept as one text with separators, cleans texts, looks up product prices,
 * computes the check digit of a NIT and deletes orphaned serials. The list functions cut the text
 * with Partir, work on the pieces and answer a new text, leaving the caller's untouched. Positions
 * count from 0. Reading a missing position gives a fixed answer, while replacing or moving one
 * throws std::out_of_range. The price look-ups go through BuscarCampo, so a failed query reads "0"
 * instead of throwing.
 */
#include "comun/funciones_standar.h"

#include "comun/bdatos_funciones.h"

#include <array>
#include <stdexcept>

namespace comun {

using plataforma::Valor;

namespace {

// Answer of the list functions that return text when the whole list is empty. A caller cannot tell
// it from an element that really holds "-1".
const QString kVacía = QStringLiteral("-1");

// Splits as the list texts are written: every separator cuts, empty elements
// are kept. An empty separator cuts nothing.
QStringList Partir(const QString& texto, const QString& separador) {
    // QString::split with an empty separator would cut around every character, so the text is kept
    // as a single element.
    if (separador.isEmpty()) return {texto};
    return texto.split(separador, Qt::KeepEmptyParts, Qt::CaseSensitive);
}

void ComprobarÍndice(const QStringList& elementos, int índice) {
    if (índice < 0 || índice >= elementos.size())
        throw std::out_of_range("índice " + std::to_string(índice) + " fuera de la lista de " +
                                std::to_string(elementos.size()) + " elementos");
}

// The number a text begins with: blanks, tabs and line feeds are skipped
// anywhere, then digits with one decimal point and an
// optional exponent; reading stops at the first other character.
double NúmeroInicial(const QString& texto) {
    std::string s;
    // A character outside ASCII becomes \x01, which ends the number. Plain narrowing to char could
    // turn it into a digit: U+0135 would become '5'.
    for (QChar c : texto)
        if (c != u' ' && c != u'\t' && c != u'\n') s += c.unicode() < 128 ? char(c.unicode()) : '\x01';
    std::size_t i = 0;
    std::string leído;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) leído += s[i++];
    bool dígitos = false, punto = false;
    while (i < s.size()) {
        if (s[i] >= '0' && s[i] <= '9') {
            leído += s[i++];
            dígitos = true;
        } else if (s[i] == '.' && !punto) {
            leído += s[i++];
            punto = true;
        } else {
            break;
        }
    }
    // A lone sign or point has no digits and reads 0 without reaching std::stod.
    if (!dígitos) return 0.0;
    // D is accepted as an exponent letter and rewritten as e, so "1.5D2" reads 150. The exponent
    // counts only if a digit follows: "2e+" reads 2.
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E' || s[i] == 'd' || s[i] == 'D')) {
        std::size_t j = i + 1;
        std::string exponente = "e";
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) exponente += s[j++];
        std::size_t inicio = j;
        while (j < s.size() && s[j] >= '0' && s[j] <= '9') exponente += s[j++];
        if (j > inicio) leído += exponente;
    }
    try {
        return std::stod(leído);
    } catch (const std::exception&) {
        return 0.0;  // out of range
    }
}

// The published weights of the check digit, for the digits from the right.
constexpr std::array<int, 15> kPesosNIT{3, 7, 13, 17, 19, 23, 29, 37, 41, 43, 47, 53, 59, 67, 71};
// PrimoVerificacion gives out only the first eleven weights, 3 to 47, though DigitoVerificacion
// uses all fifteen.
constexpr int kPosicionesPrimo = 11;

}  // namespace

QString Campo_MT(const QString& texto, int índice, const QString& separador) {
    if (texto.isEmpty()) return kVacía;
    QStringList elementos = Partir(texto, separador);
    if (índice < 0 || índice >= elementos.size()) return kVacía;
    return elementos[índice];
}

// Replaces an existing element and never lengthens the list: a position past the end throws. An
// empty text answers "-1" before the position is checked.
QString GrabarCampoMatrix(const QString& texto, int índice, const QString& valor, const QString& separador) {
    if (texto.isEmpty()) return kVacía;
    QStringList elementos = Partir(texto, separador);
    ComprobarÍndice(elementos, índice);
    elementos[índice] = valor;
    return elementos.join(separador);
}

// Counts separators, not pieces: "a|b|" gives 2 and "a|b" gives 1. The result is therefore also
// the last position Campo_MT can read in a text that is not empty.
int DevolverElementosMatrix(const QString& texto, const QString& separador) {
    if (texto.isEmpty()) return 0;
    return int(Partir(texto, separador).size()) - 1;
}

// Expects every element to be closed by a separator: position 1 of "a|b|c|" gives "a|c|". The loop
// leaves out whatever follows the last separator, so "a|b" without position 0 gives an empty text.
// A position out of range removes no closed element and does not throw.
QString BorrarCampoMatrix(const QString& texto, int índice, const QString& separador) {
    if (texto.isEmpty()) return kVacía;
    QStringList elementos = Partir(texto, separador);
    QString resultado;
    for (int i = 0; i < elementos.size() - 1; ++i) {
        if (i == índice) continue;
        resultado += elementos[i];
        resultado += separador;
    }
    return resultado;
}

// Swaps an element with the one before it: position 2 of "a|b|c" gives "a|c|b". Position 0 has no
// predecessor and throws in the second check.
QString SubirCampoMatrix(const QString& texto, int índice, const QString& separador) {
    if (texto.isEmpty()) return kVacía;
    QStringList elementos = Partir(texto, separador);
    ComprobarÍndice(elementos, índice);
    ComprobarÍndice(elementos, índice - 1);
    elementos.swapItemsAt(índice - 1, índice);
    return elementos.join(separador);
}

// Mirror of SubirCampoMatrix; here it is the last piece that throws, having nothing after it.
QString BajarCampoMatrix(const QString& texto, int índice, const QString& separador) {
    if (texto.isEmpty()) return kVacía;
    QStringList elementos = Partir(texto, separador);
    ComprobarÍndice(elementos, índice);
    ComprobarÍndice(elementos, índice + 1);
    elementos.swapItemsAt(índice, índice + 1);
    return elementos.join(separador);
}

// Cuts twice, first into records and then the chosen record into fields. With swTexto 0 the field
// is read as a number and a missing one gives "0"; otherwise its text comes back unchanged and a
// missing one is empty. Only an empty whole text gives "-1".
QString DevolverCampoMatrixD(const QString& texto, int registro, int campo, int swTexto,
                             const QString& separadorRegistro, const QString& separadorCampo) {
    if (texto.isEmpty()) return kVacía;
    const QString falta = swTexto == 0 ? QStringLiteral("0") : QString();
    QStringList registros = Partir(texto, separadorRegistro);
    if (registro < 0 || registro >= registros.size()) return falta;
    QStringList campos = Partir(registros[registro], separadorCampo);
    if (campo < 0 || campo >= campos.size()) return falta;
    if (swTexto != 0) return campos[campo];
    // "0" in front: an empty field reads 0, and so does one that starts with a sign.
    return Valor(NúmeroInicial(QStringLiteral("0") + campos[campo])).Texto();
}

QString BorrarCaracter(const QString& texto, const QString& caracter) {
    // An empty text is found at position 0 every time, so without this return the loop below would
    // never end.
    if (caracter.isEmpty()) return texto;
    QString r = texto;
    if (caracter.size() == 1) return r.remove(caracter[0]);
    // Cut the first occurrence until none is left: a cut may join a new one.
    for (qsizetype i = r.indexOf(caracter); i >= 0; i = r.indexOf(caracter)) r.remove(i, caracter.size());
    return r;
}

// Changes the first comma only: "1,234,5" becomes "1.234,5".
QString ConvertirPunto(const QString& texto) {
    qsizetype coma = texto.indexOf(u',');
    if (coma < 0) return texto;
    QString r = texto;
    r[coma] = u'.';
    return r;
}

// Replaces in one pass and does not search the result again, unlike BorrarCaracter: taking "ab"
// out of "aabb" leaves "ab" here and nothing there.
QString ConvertirCaracter(const QString& texto, const QString& caracter, const QString& reemplazo) {
    if (caracter.isEmpty()) return texto;
    QString r = texto;
    return r.replace(caracter, reemplazo, Qt::CaseSensitive);
}

// The id is bound twice because values follow the order of the "?" marks: first the function's
// arguments, then the condition.
QString PrecioVentaProducto(const Valor& idProducto, int número1, int número2, int número3) {
    return BuscarCampo(QStringLiteral("PrecioVenta(?, CAST(? AS INTEGER), CAST(? AS INTEGER), CAST(? AS INTEGER)) "
                                      "AS PrecioVenta"),
                       QStringLiteral("Productos"), QStringLiteral("IdProducto = ?"),
                       {idProducto, número1, número2, número3, idProducto});
}

QString PrecioVentaProductoReferencia(const Valor& idProducto, const QString& referencia) {
    // An id that does not read above 0 skips the query and answers two fields. A failed or empty
    // look-up answers plain "0", so a caller that splits the result must accept both.
    if (NúmeroInicial(idProducto.TextoInvariante()) <= 0) return QStringLiteral("0|0");
    return BuscarCampo(QStringLiteral("PrecioVentaReferencia(?, CAST(? AS TEXT)) AS InfProducto"),
                       QStringLiteral("Productos"), QStringLiteral("IdProducto = ?"),
                       {idProducto, referencia, idProducto});
}

QString PrecioCompraProducto(const Valor& idProducto, int número1, int número2) {
    return BuscarCampo(QStringLiteral("Precio_Compra(?, CAST(? AS INTEGER), CAST(? AS INTEGER)) AS PrecioVenta"),
                       QStringLiteral("Productos"), QStringLiteral("IdProducto = ?"),
                       {idProducto, número1, número2, idProducto});
}

// Drops the dots and all from the first hyphen on, so a check digit already written is ignored,
// not compared. For "1.234-5" the sum is 4*3 + 3*7 + 2*13 + 1*17 = 76, the remainder by 11 is 10
// and the answer is "1".
QString DigitoVerificacion(const QString& nit) {
    QString s = nit;
    s.remove(u'.');
    qsizetype guion = s.indexOf(u'-');
    if (guion >= 0) s.truncate(guion);
    s = s.trimmed();
    if (s.isEmpty()) return QStringLiteral("0");
    // Keeps the index into the weights within the table.
    if (s.size() > qsizetype(kPesosNIT.size()))
        throw std::invalid_argument("un NIT tiene a lo sumo quince dígitos: " + nit.toStdString());
    int suma = 0;
    for (qsizetype i = 0; i < s.size(); ++i) {
        QChar c = s[s.size() - 1 - i];
        if (c < u'0' || c > u'9') throw std::invalid_argument("el NIT no es un número: " + nit.toStdString());
        suma += (c.unicode() - u'0') * kPesosNIT[std::size_t(i)];
    }
    int r = suma % 11;
    // Remainders 0 and 1 stand as they are, since 11 - r would give 11 or 10, which is not one
    // digit.
    return QString::number(r <= 1 ? r : 11 - r);
}

QString PrimoVerificacion(int posición) {
    if (posición < 0 || posición >= kPosicionesPrimo) return QString();
    return QString::number(kPesosNIT[std::size_t(posición)]);
}

// Serials whose IdFacturaDetalle is NULL, 0 or negative are kept. A failure shows its message box,
// and the caller gets no result.
void BorrarSerialesHuerfanos() {
    EjecutarSQL(QStringLiteral("DELETE FROM ProductosSeriales WHERE IdFacturaDetalle > 0 AND NOT EXISTS "
                               "(SELECT 1 FROM FacturasDetalles WHERE FacturasDetalles.Número = "
                               "ProductosSeriales.IdFacturaDetalle)"));
}

}  // namespace comun
