#include "baseria/sesion/ingreso.h"

#include "baseria/sesion/ajustes_ingreso.h"
#include "baseria/sesion/claves.h"
#include "baseria/sesion/sub_cambiar_contrasena.h"
#include "basedatos/basedatos.h"
#include "basedatos/documentos/tablas_edicion.h"
#include "basedatos/empresa_vacia.h"
#include "comun/bdatos_funciones.h"
#include "comun/conexion_compartida.h"
#include "comun/variables.h"
#include "plataforma/configuracion.h"
#include "plataforma/dialogos.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <map>
#include <optional>

namespace baseria {

namespace {

const QString kDatosInvalidos = QStringLiteral("Datos invalidos");
const QString kUsuarioOClave =
    QStringLiteral("El usuario o la contraseña no son correctas verifique sus datos e intentelo de nuevo");

void Rechazo(const QString& texto) { plataforma::MsgBox(texto, plataforma::Crítico, kDatosInvalidos); }

bool EsSqlite(const QString& servidor) { return servidor.trimmed().isEmpty(); }

bool Es(const QString& usuario, const char* nombre) {
    return usuario.compare(QLatin1String(nombre), Qt::CaseInsensitive) == 0;
}

// What the session keeps as its connection description: never a password.
QString DescribirConexión(const plataforma::DatosConexión& d) {
    if (EsSqlite(d.servidor)) return QStringLiteral("Motor=SQLite;Archivo=") + d.baseDatos;
    QString s = QStringLiteral("Motor=PostgreSQL;Servidor=") + d.servidor;
    if (d.puerto > 0) s += QStringLiteral(";Puerto=") + QString::number(d.puerto);
    return s + QStringLiteral(";Base=") + d.baseDatos + QStringLiteral(";Usuario=") + d.usuario;
}

// Where the login tried to connect, for its messages: the server (with its
// port) or the database file.
QString LugarConexión(const plataforma::DatosConexión& d) {
    if (EsSqlite(d.servidor)) return QStringLiteral("(archivo \"") + QFileInfo(d.baseDatos).fileName() + u'"' + u')';
    QString s = d.servidor;
    if (d.puerto > 0) s += u':' + QString::number(d.puerto);
    return u'"' + s + u'"';
}

// The message of a connection that failed: what failed, where, and the
// engine's own reason on a second line.
QString MensajeConexión(short resultado, const plataforma::DatosConexión& d, const QString& razón) {
    QString texto;
    static const QRegularExpression kRolFaltante(QStringLiteral("role \"([^\"]*)\" does not exist"));
    if (resultado == -2) {
        // A role the server does not know is named; any other refusal of the
        // server is the user's or role's password, told as a wrong login.
        const QRegularExpressionMatch m = kRolFaltante.match(razón);
        if (!m.hasMatch()) return kUsuarioOClave;
        texto = QStringLiteral("El usuario de la base de datos \"%1\" no existe en el servidor %2")
                    .arg(m.captured(1), LugarConexión(d));
    } else {
        texto = QStringLiteral("No pudo establecer una conexión con el servidor ") + LugarConexión(d);
    }
    if (!razón.trimmed().isEmpty()) texto += QStringLiteral("\n") + razón.trimmed();
    return texto;
}

// A busy cursor while the login waits for the server; the window is drawn
// before the wait, so it does not stay blank.
class EsperaConexión {
public:
    EsperaConexión() {
        if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
        QApplication::setOverrideCursor(Qt::WaitCursor);
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        activa_ = true;
    }
    ~EsperaConexión() {
        if (activa_) QApplication::restoreOverrideCursor();
    }
    EsperaConexión(const EsperaConexión&) = delete;
    EsperaConexión& operator=(const EsperaConexión&) = delete;

private:
    bool activa_ = false;
};

struct FilaUsuario {
    plataforma::Valor id, habilitada, cambiar, tipo;
    bool sinClave = false;
};

// The user's row when the password matches. Every value is bound; the password
// is checked here against the stored hash.
std::optional<FilaUsuario> BuscarUsuario(const QString& login, const QString& contraseña, bool comprobarClave) {
    plataforma::Registros r = comun::ConexiónCompartida()->Consultar(
        QStringLiteral("SELECT IdUsuario, Habilitada, CambiarPróximo, SWAdministrador, Clave FROM Usuarios "
                       "WHERE Login = ? ORDER BY IdUsuario"),
        {login});
    for (; !r.Fin(); r.MoverSiguiente()) {
        const plataforma::Valor& clave = r.Campo(4);
        if (comprobarClave && !ClaveCorrecta(clave.Texto(), clave.EsNulo(), contraseña)) continue;
        return FilaUsuario{r.Campo(0), r.Campo(1), r.Campo(2), r.Campo(3), clave.EsNulo()};
    }
    return std::nullopt;
}

}  // namespace

QString MensajeConexiónFallida(short resultado, const plataforma::DatosConexión& datos, const QString& razón) {
    return MensajeConexión(resultado, datos, razón);
}

plataforma::DatosConexión DatosConexiónIngreso(const QString& usuario, const QString& contraseña,
                                               const QString& servidor, const QString& baseDatos,
                                               const QString& usuarioNube, const QString& contraseñaNube) {
    plataforma::DatosConexión d;
    d.segundosEspera = 10;
    if (EsSqlite(servidor)) {
        d.baseDatos = QDir(plataforma::CarpetaDatos()).filePath(baseDatos);
        return d;
    }
    d.servidor = servidor.trimmed();
    static const QRegularExpression conPuerto(QStringLiteral("^(.+):(\\d{1,5})$"));
    if (const QRegularExpressionMatch m = conPuerto.match(d.servidor); m.hasMatch()) {
        d.servidor = m.captured(1);
        d.puerto = m.captured(2).toInt();
    }
    d.baseDatos = baseDatos;
    d.usuario = UsuarioBaseDatos();
    d.contraseña = ContraseñaBaseDatos();
    if (LeerVariable(QStringLiteral("Seguridad"), QStringLiteral("0")).trimmed() == QLatin1String("1")) {
        d.usuario = usuarioNube;
        d.contraseña = contraseñaNube;
    }
    // "SA" proves its own superuser role to the server with the password it typed.
    if (Es(usuario, "SA")) {
        d.usuario = UsuarioSABaseDatos();
        d.contraseña = contraseña;
    }
    return d;
}

namespace {
plataforma::DatosConexión& ÚltimaConexión() {
    static plataforma::DatosConexión d;
    return d;
}

// The database a connection's data name: the file's absolute path on SQLite,
// the server, port and database on PostgreSQL.
QString BaseNombrada(const plataforma::DatosConexión& d) {
    if (d.servidor.trimmed().isEmpty()) return QFileInfo(d.baseDatos).absoluteFilePath();
    return d.servidor.trimmed() + u':' + QString::number(d.puerto) + u'/' + d.baseDatos;
}

// Upgrade notices waiting for the login of their database.
std::map<QString, QStringList>& AvisosPendientes() {
    static std::map<QString, QStringList> a;
    return a;
}
}  // namespace

void AvisarAlIngresar(const plataforma::DatosConexión& datos, const QStringList& avisos) {
    if (avisos.isEmpty()) return;
    QStringList& pendientes = AvisosPendientes()[BaseNombrada(datos)];
    for (const QString& a : avisos)
        if (!pendientes.contains(a)) pendientes << a;
}

plataforma::DatosConexión DatosÚltimaConexión() { return ÚltimaConexión(); }

short Probar(const plataforma::DatosConexión& datos, QString* razón) {
    try {
        QStringList avisos;
        comun::FijarConexiónCompartida(basedatos::AbrirBaseDatosEmpresa(datos, &avisos));
        ÚltimaConexión() = datos;
        // What an upgrade before the login said about this database comes first.
        if (const auto p = AvisosPendientes().find(BaseNombrada(datos)); p != AvisosPendientes().end()) {
            QStringList antes = p->second;
            AvisosPendientes().erase(p);
            for (const QString& a : avisos)
                if (!antes.contains(a)) antes << a;
            avisos = antes;
        }
        // What the upgrade renamed, or could not do until the user mends the rows.
        if (!avisos.isEmpty())
            plataforma::MsgBox(avisos.join(QStringLiteral("\n\n")), plataforma::Exclamación,
                               QStringLiteral("Actualización de la base de datos"));
        return 1;
    } catch (const plataforma::ErrorBaseDatos& e) {
        comun::FijarConexiónCompartida(nullptr);
        if (razón) *razón = e.Mensaje();
        switch (e.Categoría()) {
        case plataforma::CategoríaError::ServidorInaccesible: return -1;
        case plataforma::CategoríaError::IngresoRechazado: return -2;
        default: return 0;
        }
    } catch (const std::exception& e) {
        comun::FijarConexiónCompartida(nullptr);
        if (razón) *razón = QString::fromUtf8(e.what());
        return 0;
    } catch (...) {
        comun::FijarConexiónCompartida(nullptr);
        return 0;
    }
}

bool CrearUsuarioBasico() {
    const QString insertar =
        QStringLiteral("INSERT INTO Usuarios (IdUsuario, Login, SWAdministrador) VALUES (?, ?, ?)");
    // A read that fails is no missing user: creating one then could open the
    // door to an "Admin" without a password.
    bool falta[2] = {false, false};
    try {
        auto c = comun::ConexiónCompartida();
        for (int id : {0, 1})
            falta[id] = c->Consultar(QStringLiteral("SELECT IdUsuario FROM Usuarios WHERE IdUsuario = ?"), {id}).Fin();
    } catch (const plataforma::ErrorBaseDatos& e) {
        plataforma::MsgBox(e.Mensaje(), plataforma::Crítico, kDatosInvalidos);
        return false;
    }
    if (falta[0]) comun::EjecutarSQL(insertar, {0, "NA", 0});
    if (falta[1]) comun::EjecutarSQL(insertar, {1, "Admin", 1});
    return true;
}

namespace {

// Whether the role of the connection is a superuser of the server.
bool EsSuperusuario(plataforma::Conexión& c) {
    plataforma::Registros r = c.Consultar(QStringLiteral("SELECT current_setting('is_superuser')"));
    return !r.Fin() && r.Campo(0).Texto() == QLatin1String("on");
}

// A database without company (a new database on a server): the user chooses
// the demo restaurant, an empty company or nothing, and is told what was made.
// False when nothing was made (the login stops there).
bool OfrecerEmpresaNueva(const plataforma::DatosConexión& d) {
    plataforma::Conexión& c = *comun::ConexiónCompartida();
    if (basedatos::TieneEmpresa(c)) return true;
    const QString base = EsSqlite(d.servidor) ? QFileInfo(d.baseDatos).fileName()
                                              : QStringLiteral("%1 del servidor %2").arg(d.baseDatos, LugarConexión(d));
    const QString título = QStringLiteral("Base de datos nueva");
    const int r = plataforma::MsgBox(
        QStringLiteral("La base de datos %1 no tiene ninguna empresa.\n\n"
                       "¿Crear en ella la empresa de demostración (un restaurante con su carta, mesas y usuarios)?\n\n"
                       "Sí: la empresa de demostración.\n"
                       "No: una empresa vacía, con el usuario Admin y un salón de cuatro mesas.\n"
                       "Cancelar: no crear nada.")
            .arg(base),
        plataforma::SíNoCancelar + plataforma::Pregunta, título);
    if (r != plataforma::Sí && r != plataforma::No) return false;
    try {
        if (r == plataforma::Sí)
            basedatos::CargarDatosDemo(c);
        else
            basedatos::CargarEmpresaVacía(c);
    } catch (const plataforma::ErrorBaseDatos& e) {
        plataforma::MsgBox(QStringLiteral("No se pudo crear la empresa en la base de datos %1:\n%2").arg(base, e.Mensaje()),
                           plataforma::Crítico, título);
        return false;
    }
    plataforma::MsgBox(QStringLiteral("Se creó %1 en la base de datos %2.\n\nEl usuario \"Admin\" entra sin contraseña "
                                      "la primera vez y el programa le pide una nueva.")
                           .arg(r == plataforma::Sí ? QStringLiteral("la empresa de demostración")
                                                    : QStringLiteral("una empresa vacía"),
                                base),
                       plataforma::Información, título);
    return true;
}

}  // namespace

short ValidarIngreso(const QString& usuario, const QString& contraseña, const QString& servidor,
                     const QString& baseDatos, const QString& usuarioNube, const QString& contraseñaNube) {
    try {
        comun::VariablesSesión& v = comun::VariablesBaseria();
        const bool sqlite = EsSqlite(servidor);
        if (!NombreBaseDatosVálido(baseDatos)) {
            Rechazo(MensajeConexión(-1, DatosConexiónIngreso(usuario, contraseña, servidor, baseDatos, usuarioNube,
                                                            contraseñaNube),
                                    QStringLiteral("El nombre de la base de datos no es válido")));
            return 0;
        }
        // On PostgreSQL "SA" is the server's superuser: its own role, never the
        // application's, and a password the server checks.
        const bool comoSA = !sqlite && Es(usuario, "SA");
        const plataforma::DatosConexión datos =
            DatosConexiónIngreso(usuario, contraseña, servidor, baseDatos, usuarioNube, contraseñaNube);
        if (comoSA && (datos.usuario.isEmpty() || datos.usuario == UsuarioBaseDatos() || contraseña.isEmpty())) {
            Rechazo(kUsuarioOClave);
            return 0;
        }
        // The application role's password comes only from the workstation's
        // settings: without it nothing is sent, and the user is told what to set.
        const bool nube = LeerVariable(QStringLiteral("Seguridad"), QStringLiteral("0")).trimmed() == QLatin1String("1");
        if (!sqlite && !comoSA && !nube && !HayContraseñaBaseDatos()) {
            Rechazo(MensajeFaltaContraseñaBaseDatos());
            return 0;
        }
        v.StrConexión = DescribirConexión(datos);
        QString razón;
        short resultado = 0;
        {
            EsperaConexión espera;
            resultado = Probar(datos, &razón);
        }
        if (resultado != 1) {
            Rechazo(MensajeConexión(resultado, datos, razón));
            return 0;
        }
        if (comoSA && !EsSuperusuario(*comun::ConexiónCompartida())) {
            comun::FijarConexiónCompartida(nullptr);
            Rechazo(kUsuarioOClave);
            return 0;
        }
        if (!OfrecerEmpresaNueva(datos)) {
            comun::FijarConexiónCompartida(nullptr);
            return 0;
        }
        if (!CrearUsuarioBasico()) return 0;
        try {
            ActualizarClavesEnClaro(*comun::ConexiónCompartida());
        } catch (const std::exception& e) {
            // The passwords stay as they were until a later login; they are still
            // checked. The administrator is told why.
            plataforma::MsgBox(QStringLiteral("No se pudieron cifrar las contraseñas guardadas en claro: ") +
                                   QString::fromUtf8(e.what()),
                               plataforma::Exclamación, QStringLiteral("Contraseñas"));
        }
        v.NombreServidor = servidor;
        v.Catalogo = baseDatos;
        v.UsuarioNombre = usuario;

        // On PostgreSQL "SA" has just been accepted by the server with its own
        // password: it works as the system user "Admin".
        const std::optional<FilaUsuario> fila =
            comoSA ? BuscarUsuario(QStringLiteral("Admin"), QString(), false) : BuscarUsuario(usuario, contraseña, true);
        if (!fila) {
            Rechazo(kUsuarioOClave);
            return 0;
        }
        // A NULL switch cannot be read as a number: the login ends without a message.
        if (fila->habilitada.EsNulo() || fila->cambiar.EsNulo()) return 0;
        v.IdUsuario = fila->id.Texto();
        v.TipoUsuario = int(fila->tipo.Entero());
        v.CambiarClave = int(fila->cambiar.Entero());
        // The basic user "NA" never logs in.
        if (fila->id.Entero() <= 0) {
            Rechazo(kUsuarioOClave);
            return 0;
        }
        // A disabled account is refused before it may touch its password.
        if (fila->habilitada.Entero() == 1) {
            plataforma::MsgBox(QStringLiteral("La cuenta esta deshabilitada consulta con su administrador"),
                               plataforma::Información, QStringLiteral("usuario invalido"));
            return 0;
        }
        // A forced change, or a user without a password yet, must set one now;
        // leaving the window without saving refuses the login and keeps the flag.
        if (v.CambiarClave == 1 || (fila->sinClave && !comoSA)) {
            v.CambiarClave = SubCambiarContraseña::CambiarContraseña(v.IdUsuario);
            if (v.CambiarClave != 1) return 0;
            comun::EjecutarSQL(QStringLiteral("UPDATE Usuarios SET CambiarPróximo = 0 WHERE IdUsuario = ?"),
                               {fila->id});
        }
        // What openings of workstations that died typed and never saved goes
        // back now, whether or not anyone opens those documents again.
        basedatos::BarrerEdicionesMuertas(*comun::ConexiónCompartida());
        return 1;
    } catch (const plataforma::ErrorBaseDatos& e) {
        plataforma::MsgBox(e.Mensaje(), plataforma::Crítico, kDatosInvalidos);
        return 0;
    } catch (...) {
        return 0;
    }
}

}  // namespace baseria
