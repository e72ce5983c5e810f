#pragma once
// Passwords of the users of the system. Usuarios.Clave keeps a salted, slow
// hash (Argon2id, in the text form of libsodium's crypto_pwhash_str), never the
// password itself, and the check is made here, not by the database. A NULL
// Clave means the user has no password yet: only the empty password matches it,
// and the login then makes the user set one.
#include "plataforma/conexion.h"

#include <QString>

namespace baseria {

// The hash text of a password (salted: two calls give different texts).
// Throws std::runtime_error when the hash cannot be computed (out of memory).
QString CifrarClave(const QString& clave);

// Whether a Clave value holds a hash written by CifrarClave.
bool EsClaveCifrada(const QString& guardada);

// Whether the typed password matches what Clave holds: a hash is verified; a
// NULL Clave (guardadaNula) matches only the empty password; a Clave still in
// clear text (a database not yet upgraded) is compared as it is.
bool ClaveCorrecta(const QString& guardada, bool guardadaNula, const QString& escrita);

// Replaces every Clave still kept in clear text by its hash, in one transaction.
// Answers how many rows it changed. The login runs it on every database it
// opens, so an older database is upgraded the first time anyone logs in.
// Throws plataforma::ErrorBaseDatos.
int ActualizarClavesEnClaro(plataforma::Conexión& c);

}  // namespace baseria
