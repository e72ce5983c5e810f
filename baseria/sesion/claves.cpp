/*
 * Hashes and checks user passwords with libsodium, and converts those still in clear text.
 * CifrarClave makes the stored text, whose prefix tells ClaveCorrecta whether to verify a hash or
 * compare clear text. ActualizarClavesEnClaro picks the rows without that prefix and hashes each
 * one, so a later run skips them.
 */
#include "baseria/sesion/claves.h"

#include <sodium.h>

#include <QByteArray>
#include <stdexcept>
#include <vector>

namespace baseria {

namespace {

void IniciarSodium() {
    // The static runs sodium_init once and keeps its answer; after a failure each later call
    // throws too.
    static const int estado = sodium_init();
    if (estado < 0) throw std::runtime_error("No se pudo iniciar la biblioteca de cifrado");
}

constexpr char kPrefijo[] = "$argon2id$";

// Test programs set ORBELIA_PRUEBAS_CIFRADO_MINIMO so that the many users they
// create cost libsodium's minimum; a stored hash carries its own cost, so the
// check is the same either way.
bool CostoMínimo() {
    static const bool mínimo = qEnvironmentVariableIntValue("ORBELIA_PRUEBAS_CIFRADO_MINIMO") == 1;
    return mínimo;
}

}  // namespace

QString CifrarClave(const QString& clave) {
    IniciarSodium();
    const QByteArray texto = clave.toUtf8();
    char hash[crypto_pwhash_STRBYTES];
    // libsodium picks the salt and writes it with the cost limits into the text, so verifying
    // needs nothing else stored.
    if (crypto_pwhash_str(hash, texto.constData(), static_cast<unsigned long long>(texto.size()),
                          CostoMínimo() ? crypto_pwhash_OPSLIMIT_MIN : crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          CostoMínimo() ? crypto_pwhash_MEMLIMIT_MIN : crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw std::runtime_error("No se pudo cifrar la contraseña");
    return QString::fromLatin1(hash);
}

bool EsClaveCifrada(const QString& guardada) { return guardada.startsWith(QLatin1String(kPrefijo)); }

bool ClaveCorrecta(const QString& guardada, bool guardadaNula, const QString& escrita) {
    if (guardadaNula) return escrita.isEmpty();
    const QByteArray texto = escrita.toUtf8();
    if (EsClaveCifrada(guardada)) {
        IniciarSodium();
        const QByteArray hash = guardada.toLatin1();
        return crypto_pwhash_str_verify(hash.constData(), texto.constData(),
                                        static_cast<unsigned long long>(texto.size())) == 0;
    }
    // sodium_memcmp needs equal lengths, so the sizes are compared first; its time does not depend
    // on where the texts differ.
    const QByteArray claro = guardada.toUtf8();
    return claro.size() == texto.size() &&
           sodium_memcmp(claro.constData(), texto.constData(), std::size_t(texto.size())) == 0;
}

int ActualizarClavesEnClaro(plataforma::Conexión& c) {
    // The LIKE pattern repeats kPrefijo, and the two must change together. NULL is left out
    // because it means no password yet.
    plataforma::Registros r = c.Consultar(
        QStringLiteral("SELECT IdUsuario, Clave FROM Usuarios WHERE Clave IS NOT NULL AND Clave NOT LIKE ?"),
        {QStringLiteral("$argon2id$%")});
    struct Pendiente {
        plataforma::Valor id;
        QString clave;
    };
    std::vector<Pendiente> pendientes;
    for (; !r.Fin(); r.MoverSiguiente()) pendientes.push_back({r.Campo(0), r.Campo(1).Texto()});
    if (pendientes.empty()) return 0;
    return plataforma::EnTransacción(c, [&] {
        // Counts the rows really updated: with three pending and one changed meanwhile, the answer
        // is 2.
        int cambiadas = 0;
        for (const Pendiente& p : pendientes) {
            // Only the row that still holds the same clear text: a change made
            // meanwhile by another workstation is kept.
            cambiadas += int(c.Ejecutar(
                QStringLiteral("UPDATE Usuarios SET Clave = ? WHERE IdUsuario = ? AND Clave = ?"),
                {CifrarClave(p.clave), p.id, p.clave}));
        }
        return cambiadas;
    });
}

}  // namespace baseria
