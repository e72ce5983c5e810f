#pragma once
// The security class through which a program logs a user in and takes over
// the session. It keeps nothing of its own: every member reads or writes the
// business library's session values (comun::VariablesBaseria), so any two
// objects of the class see the same session.
#include "plataforma/conexion.h"

#include <QString>
#include <memory>

namespace baseria {

class SeguridadLib {
public:
    // Keeps the application name, opens the login window and, when a user logged
    // in, loads the session values (LlenarVariables). 1 a user logged in, 0 not.
    // An error is shown (critical, title "Orbelia") and the result so far returned.
    short AbrirInicioSesión(const QString& NombreAplicaciónAux, const QString& Backup = QString(),
                            const QString& DirImagenes = QString());
    // ValidarIngreso without the window and without cloud credentials; 0 on an error.
    short ValidarUsuario(const QString& ServidorAux, const QString& BdatosAux, const QString& Usuario_A,
                         const QString& Contraseña);

    QString CódigoUsuario() const;
    QString UsuarioNombre() const;
    QString NombreServidor() const;
    // The shared connection; before any login an unopened one.
    std::shared_ptr<plataforma::Conexión> DatosConexión() const;
    // A description of the connection (engine, server, database, role): no password.
    QString StrConexión() const;
    QString Catalogo() const;
    unsigned char TipoUsuario() const;
    unsigned char CambiarClave() const;

    // Reserved for a database backup made on the server machine; no part of the
    // system calls it. It says that the backup is made on the server.
    void Respaldo();
    // LlenarVariables for the session's user; its errors reach the caller.
    void IniciarVariables(short IdUsuarioAux);
    // The password-change window for the user: 1 changed, 0 not (also on an error).
    unsigned char CambiarContraseña(const QString& IdUsuario_a);
    // Has no effect.
    void IniciarDatos() {}
};

}  // namespace baseria
