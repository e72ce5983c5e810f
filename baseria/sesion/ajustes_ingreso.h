#pragma once
// Workstation settings of the login, kept in section "Variables" under the
// session's application name (trimmed), and the file of the remembered cloud
// password.
#include <QString>
#include <QStringList>

namespace baseria {

// The session's application name without surrounding blanks.
QString AplicaciónSesión();

QString LeerVariable(const QString& clave, const QString& defecto = QString());
void GuardarVariable(const QString& clave, const QString& valor);

// The PostgreSQL role every login connects with ("UsuarioBaseDatos", default
// "sa") and its password ("ContraseñaBaseDatos"). The password has no default:
// each site sets its own, and without the setting ContraseñaBaseDatos() is
// empty and HayContraseñaBaseDatos() false (a setting written empty counts as
// set: a server that trusts its local clients needs no password).
QString UsuarioBaseDatos();
QString ContraseñaBaseDatos();
bool HayContraseñaBaseDatos();
// What the login says when a server login lacks the password setting: the
// setting, its section and the settings file to write it in.
QString MensajeFaltaContraseñaBaseDatos();
// The settings file of the session's application name, where these settings live.
QString ArchivoAjustesIngreso();

// The PostgreSQL superuser role that the login "SA" must prove with the
// password it types ("UsuarioSABaseDatos", no default). Empty, or the same as
// UsuarioBaseDatos(), means "SA" is refused.
QString UsuarioSABaseDatos();

// The remembered cloud password. It is never written to the settings file: it
// lives in a file of its own next to it, readable and writable by its owner
// only (mode 0600). An empty password removes the file. A value left in the
// settings by an older version ("PDWNube") is moved into the file when read.
QString ArchivoContraseñaNube();
QString LeerContraseñaNube();
bool GuardarContraseñaNube(const QString& contraseña);

// The company databases the login offers, kept in "EmpresasConexion" as the
// names each followed by "|". A "|" or "\" inside a name is written with a "\"
// before it, so that any text comes back whole; a "\" before any other
// character is kept as it is (lists written before escaping read as they did).
QStringList LeerListaEmpresas();
void GuardarListaEmpresas(const QStringList& empresas);

// A database name of the login is a plain name: not empty, no "/" or "\",
// not "." or "..". For SQLite it is a file inside the data folder.
bool NombreBaseDatosVálido(const QString& nombre);

}  // namespace baseria
