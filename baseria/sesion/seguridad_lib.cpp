/*
 * Lets a program log a user in, with or without the window, and read the resulting session. The
 * getters look the value up on each call, so they follow a later login without being refreshed.
 * The login and password calls turn exceptions into a result, whereas IniciarVariables lets them
 * through.
 */
#include "baseria/sesion/seguridad_lib.h"

#include "baseria/sesion/ingreso.h"
#include "baseria/sesion/iniciar_sesion.h"
#include "baseria/sesion/sub_cambiar_contrasena.h"
#include "comun/conexion_compartida.h"
#include "comun/variables.h"
#include "plataforma/dialogos.h"

namespace baseria {

short SeguridadLib::AbrirInicioSesión(const QString& NombreAplicaciónAux, const QString& Backup,
                                      const QString& DirImagenes) {
    short resultado = 0;
    try {
        // Stored before the window is built, because the window finds its settings under this
        // name.
        comun::VariablesBaseria().NombreAplicación = NombreAplicaciónAux;
        {
            // The inner block destroys the window before the session values are loaded.
            IniciarSesión ventana;
            resultado = ventana.ValidarUsuario(Backup, DirImagenes);
        }
        // An exception here comes after the login succeeded, so the message is shown and 1 is
        // still returned.
        if (resultado == 1) comun::LlenarVariables(comun::VariablesBaseria());
    } catch (const std::exception& e) {
        plataforma::MsgBox(QString::fromUtf8(e.what()), plataforma::Crítico, QStringLiteral("Orbelia"));
    }
    return resultado;
}

short SeguridadLib::ValidarUsuario(const QString& ServidorAux, const QString& BdatosAux, const QString& Usuario_A,
                                   const QString& Contraseña) {
    try {
        // The order changes here: the user and password go first, then the server and database.
        return ValidarIngreso(Usuario_A, Contraseña, ServidorAux, BdatosAux, QString(), QString());
    } catch (...) {
        // An error and a refused login look the same to the caller.
        return 0;
    }
}

QString SeguridadLib::CódigoUsuario() const { return comun::VariablesBaseria().IdUsuario; }
QString SeguridadLib::UsuarioNombre() const { return comun::VariablesBaseria().UsuarioNombre; }
QString SeguridadLib::NombreServidor() const { return comun::VariablesBaseria().NombreServidor; }
std::shared_ptr<plataforma::Conexión> SeguridadLib::DatosConexión() const { return comun::ConexiónCompartida(); }
QString SeguridadLib::StrConexión() const { return comun::VariablesBaseria().StrConexión; }
QString SeguridadLib::Catalogo() const { return comun::VariablesBaseria().Catalogo; }
unsigned char SeguridadLib::TipoUsuario() const {
    // The cast keeps only the low eight bits, so values from 0 to 255 pass unchanged.
    return static_cast<unsigned char>(comun::VariablesBaseria().TipoUsuario);
}
unsigned char SeguridadLib::CambiarClave() const {
    return static_cast<unsigned char>(comun::VariablesBaseria().CambiarClave);
}

void SeguridadLib::Respaldo() {
    plataforma::MsgBox(QStringLiteral("Solo se puede sacar copia de seguridad en el servidor"), plataforma::Crítico,
                       QStringLiteral("Backup"));
}

void SeguridadLib::IniciarVariables(short IdUsuarioAux) {
    (void)IdUsuarioAux;  // the look-ups use the session's user, which callers set to the same id
    comun::LlenarVariables(comun::VariablesBaseria());
}

unsigned char SeguridadLib::CambiarContraseña(const QString& IdUsuario_a) {
    try {
        return SubCambiarContraseña::CambiarContraseña(IdUsuario_a);
    } catch (...) {
        return 0;
    }
}

}  // namespace baseria
