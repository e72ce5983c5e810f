#pragma once
// The heart of the login: from a user name, a password, a server and a
// database it opens the one shared connection of the process, makes sure the
// two basic users exist and checks the user against Usuarios. On success the
// business library's session values (comun::VariablesBaseria) name the user
// and the connection.
//
// The server and the database reach the engine as separate values:
//  - an empty server means SQLite: the database is a plain file name inside the
//    data folder (plataforma::CarpetaDatos); every user name, "ADMIN" and "SA"
//    included, logs in with its own password from Usuarios;
//  - any other server means PostgreSQL ("host" or "host:port", or a socket
//    folder): the connection uses the configured role and database password
//    (UsuarioBaseDatos, ContraseñaBaseDatos), or the cloud user and password
//    when the setting "Seguridad" is 1. Without the setting ContraseñaBaseDatos
//    the login is refused before anything is sent, naming the setting and the
//    settings file. "SA" connects as the superuser role of
//    the setting "UsuarioSABaseDatos" with the typed password instead and, when
//    PostgreSQL accepts it and the role is a superuser, logs in as the user
//    "Admin". Without that setting, or when it names the application role, or
//    with an empty password, "SA" is refused before anything is sent.
#include "plataforma/conexion.h"

#include <QString>
#include <QStringList>

namespace baseria {

// 1 when the user is logged in, 0 when not. A failed connection names the
// server (or the file) and gives the engine's reason; a database role the
// server does not know is named as such. Every refusal shows its message
// (title "Datos invalidos", or "usuario invalido" for a disabled account), and
// so does a database error; another unexpected error gives 0 without one.
short ValidarIngreso(const QString& usuario, const QString& contraseña, const QString& servidor,
                     const QString& baseDatos, const QString& usuarioNube, const QString& contraseñaNube);

// Opens the company database (schema brought up to date) and makes it the
// shared connection; what the upgrade renamed or left undone (and what an
// earlier upgrade of the same database kept for the login, AvisarAlIngresar)
// is shown once, titled "Actualización de la base de datos". 1 connected; -1 the server (or the file) could not be
// reached; -2 the database refused the login; 0 any other failure. A failed
// opening leaves the unopened stand-in as the shared connection. Shows nothing;
// the engine's reason of a failure goes to razón when given.
short Probar(const plataforma::DatosConexión& datos, QString* razón = nullptr);

// Keeps the notices of an upgrade made before the login (the program's start
// brings its demo file up to date before anyone logs in) for that database:
// Probar shows them with its own when it opens the same database, once.
void AvisarAlIngresar(const plataforma::DatosConexión& datos, const QStringList& avisos);

// The data of the last connection Probar opened (kept in memory only), from
// which a lost connection is opened again; empty before any.
plataforma::DatosConexión DatosÚltimaConexión();

// The login's message for a connection that failed with Probar's answer and
// the engine's reason: the server or file and the reason; a role the server
// does not know is named; another refusal of the server reads as a wrong login.
QString MensajeConexiónFallida(short resultado, const plataforma::DatosConexión& datos, const QString& razón);

// Inserts the basic users 0 "NA" and 1 "Admin" (administrator, no password)
// when they are missing; a failing insert shows the database's message. When
// the users cannot be read (a damaged table) nothing is written: the error is
// shown and the answer is false.
bool CrearUsuarioBasico();

// What the login hands to the engine for a server and database, with the role
// and password chosen as told above (before "Seguridad" and "SA" apply, the
// configured ones). The SQLite file lies in the data folder.
plataforma::DatosConexión DatosConexiónIngreso(const QString& usuario, const QString& contraseña,
                                               const QString& servidor, const QString& baseDatos,
                                               const QString& usuarioNube, const QString& contraseñaNube);

}  // namespace baseria
