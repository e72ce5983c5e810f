/*
 * Searches and edits record lists held as plain text. Each function splits the text into records,
 * works on the pieces by index, and the two that edit join them again with the same mark, so
 * records they do not touch come back unchanged. Nothing is kept between calls.
 */
#include "telarin/nucleo/listas_registros.h"

#include <QStringList>
#include <stdexcept>

namespace telarin {

namespace {
// Splitting at an empty separator keeps the whole text as one element.
QStringList Partir(const QString& texto, const QString& separador) {
    // Qt's own split would cut the text between its characters here.
    if (separador.isEmpty()) return {texto};
    return texto.split(separador);
}
}  // namespace

QString AgregarCampoMatrix(const QString& lista, const QString& valor, const QString& separadorRegistro) {
    if (lista.isEmpty()) return QStringLiteral("-1");
    QStringList registros = Partir(lista, separadorRegistro);
    // The last element is left out whatever it holds: "a;b" without a closing mark gives "a|x;b".
    for (int i = 0; i + 1 < registros.size(); ++i) registros[i] += u'|' + valor;
    return registros.join(separadorRegistro);
}

int DevolverPosiciónRegistro(const QString& lista, int campo, const QString& valor,
                             const QString& separadorRegistro, const QString& separadorCampo) {
    if (lista.isEmpty()) return -1;
    const QStringList registros = Partir(lista, separadorRegistro);
    for (int i = 0; i < registros.size(); ++i) {
        // The empty tail after a closing mark must be passed over before the field check, which
        // would throw for any campo above 0. Its index still counts, so the result fits the whole
        // list.
        if (registros[i].isEmpty()) continue;
        const QStringList campos = Partir(registros[i], separadorCampo);
        if (campo < 0 || campo >= campos.size())
            throw std::out_of_range("DevolverPosiciónRegistro: el registro no tiene ese campo");
        if (campos[campo].compare(valor, Qt::CaseInsensitive) == 0) return i;
    }
    return -1;
}

QString GrabarCampoMatrixD(const QString& lista, int registro, int campo, const QString& valor) {
    if (lista.isEmpty()) return QStringLiteral("-1");
    QStringList registros = lista.split(u';');
    if (registro < 0 || registro >= registros.size())
        throw std::out_of_range("GrabarCampoMatrixD: no existe ese registro");
    QStringList campos = registros[registro].split(u'|');
    if (campo < 0 || campo >= campos.size()) throw std::out_of_range("GrabarCampoMatrixD: no existe ese campo");
    // In "a|b;c|d", registro 1 and campo 0 with "x" give "a|b;x|d".
    campos[campo] = valor;
    registros[registro] = campos.join(u'|');
    return registros.join(u';');
}

}  // namespace telarin
