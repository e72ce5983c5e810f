#include "vendora/inicio.h"
#include "vendora/produccion/sub_dosificacion.h"
#include "vendora/restobar/p_venta_restobar.h"

#include "basedatos/basedatos.h"
#include "baseria/abridores/registro_abridores.h"
#include "baseria/documentos/visor_asiento.h"
#include "baseria/herramientas/exportar_consulta.h"
#include "baseria/sesion/ingreso.h"
#include "baseria/sesion/seguridad_lib.h"
#include "comun/bdatos_funciones.h"
#include "comun/conexion_compartida.h"
#include "comun/variables.h"
#include "plataforma/configuracion.h"
#include "plataforma/decimal.h"
#include "plataforma/dialogos.h"
#include "telarin/grid/cargador_filas.h"
#include "telarin/informes/informes_basicos.h"
#include "telarin/nucleo/configuracion_respaldo.h"
#include "vendora/dialogos/registro_dialogos.h"
#include "vendora/dialogos/revisar_conexion.h"
#include "vendora/estacion/estacion_pedidos.h"
#include "vendora/instancia_unica.h"
#include "vendora/pagos/registro_pagos.h"
#include "vendora/electronica/documentos_electronicos_mod.h"
#include "vendora/salones/sub_reserva.h"
#include "vendora/touch/registro_touch.h"
#include "vendora/ventas/registro_ventas.h"

#include <optional>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include "vendora/despachos/p_ventas_despachos.h"
#include "vendora/tiempo/p_venta_control_tiempo.h"

#include <QTranslator>
#include <stdexcept>

namespace {

// An error that ends the start-up with its description.
class ErrorInicio : public std::runtime_error {
public:
    explicit ErrorInicio(const QString& m) : std::runtime_error(m.toStdString()), mensaje(m) {}
    QString mensaje;
};

// Creates a folder that does not exist, one level only, as the settings name it.
void AsegurarCarpeta(const QString& carpeta) {
    if (QDir(carpeta).exists()) return;
    if (!QDir().mkdir(carpeta)) throw ErrorInicio(QStringLiteral("No se pudo crear la carpeta %1").arg(carpeta));
}

bool AbrirPantalla(const QString& pantalla, int formato) {
    if (!pantalla.isEmpty() && baseria::AbrirPorNombre(pantalla)) return true;
    plataforma::MsgBox(QStringLiteral("El formato de punto de venta %1 no está disponible").arg(formato),
                       plataforma::Exclamación, NombreAplicaciónVendora);
    return false;
}

// The database a connection works on, as the lock of a running program names it:
// the SQLite file, or the server, port and database.
QString DescripciónBase(plataforma::Conexión& c) {
    if (c.motor() == plataforma::Motor::SQLite) return QFileInfo(c.NombreBaseDatos()).absoluteFilePath();
    const plataforma::DatosConexión d = baseria::DatosÚltimaConexión();
    return QStringLiteral("%1:%2/%3").arg(d.servidor).arg(d.puerto).arg(c.NombreBaseDatos());
}

bool Recorrido(const IngresoVendora& ingreso) {
    GlobalesVendora& g = Globales();
    const QString variables = QStringLiteral("Variables");
    const QString datos = plataforma::CarpetaDatos();
    QDir().mkpath(datos);  // the root of the default folders
    g.carpetaConfiguración = plataforma::LeerAjuste(NombreAplicaciónVendora, variables,
                                                    QStringLiteral("DirectorioConfiguración "),
                                                    QDir(datos).filePath(QStringLiteral("Configuración")));
    g.carpetaImágenes = plataforma::LeerAjuste(NombreAplicaciónVendora, variables, QStringLiteral("CarpetaImagenes "),
                                               QDir(datos).filePath(QStringLiteral("Imagenes")) + u'/');
    AsegurarCarpeta(g.carpetaConfiguración);
    AsegurarCarpeta(g.carpetaImágenes);

    g.seguridad = std::make_shared<baseria::SeguridadLib>();
    const short ingresó =
        ingreso ? ingreso(*g.seguridad, NombreAplicaciónVendora, g.carpetaConfiguración, g.carpetaImágenes)
                : g.seguridad->AbrirInicioSesión(NombreAplicaciónVendora, g.carpetaConfiguración, g.carpetaImágenes);
    if (ingresó == 0) return false;

    baseria::SeguridadLib& s = *g.seguridad;
    // A server connection can be opened again in place when it is lost.
    std::shared_ptr<plataforma::Conexión> conexión = s.DatosConexión();
    // One program per database on this workstation.
    if (!vendora::TomarInstanciaÚnica(DescripciónBase(*conexión))) return false;
    if (conexión->motor() == plataforma::Motor::PostgreSQL) {
        conexión = vendora::ConexiónRecuperable::Envolver(conexión);
        // Browse grids read their rows on connections of their own, opened with
        // the login's data (held in memory only).
        telarin::FijarAbridorCarga([]() -> std::shared_ptr<plataforma::Conexión> {
            const plataforma::DatosConexión datos = baseria::DatosÚltimaConexión();
            if (datos.servidor.isEmpty()) return nullptr;
            try {
                return plataforma::AbrirConexión(datos);
            } catch (const plataforma::ErrorBaseDatos&) {
                return nullptr;
            }
        });
    }
    comun::FijarConexiónCompartida(conexión);
    comun::VariablesSesión& v = comun::VariablesVendora();
    v.NombreAplicación = NombreAplicaciónVendora;
    v.IdUsuario = s.CódigoUsuario();
    v.UsuarioNombre = s.UsuarioNombre();
    s.IniciarVariables(short(v.IdUsuario.toInt()));
    v.Catalogo = s.Catalogo();
    v.TipoUsuario = s.TipoUsuario();
    comun::LlenarVariables(v);

    IniciarFacturaCero();
    IniciarClienteContado();
    // Only the signed-in user's lines: others may be typing on other workstations.
    comun::EjecutarSQL(QStringLiteral("DELETE FROM FacturasDetalles WHERE IdFactura = 0 AND IdUsuario = ?"),
                       {v.IdUsuario});

    const auto estación = plataforma::Decimal::Leer(
        plataforma::LeerAjuste(NombreAplicaciónVendora, variables, QStringLiteral("SwEstacionPedidos")).trimmed());
    if (estación && *estación == plataforma::Decimal(1)) return AbrirPantalla(PantallaEstaciónPedidos, 1);

    const QString texto = comun::BuscarCampo(QStringLiteral("SWFormatoPuntoVenta"), QStringLiteral("OpcionesIniciales"),
                                             QStringLiteral("Id = 0"));
    bool ok = false;
    const int formato = texto.trimmed().toShort(&ok);
    if (!ok) throw ErrorInicio(QStringLiteral("El formato de punto de venta '%1' no es un número").arg(texto));
    g.formatoPuntoVenta = formato;
    return AbrirPantalla(PantallaDeFormato(formato), formato);
}

}  // namespace

bool Main(const IngresoVendora& ingreso) {
    vendora::touch::RegistrarAbridoresTouch();
    QString mensaje;
    try {
        return Recorrido(ingreso);
    } catch (const ErrorInicio& e) {
        mensaje = e.mensaje;
    } catch (const plataforma::ErrorBaseDatos& e) {
        mensaje = e.Mensaje();
    } catch (const std::exception& e) {
        mensaje = QString::fromUtf8(e.what());
    }
    plataforma::MsgBox(mensaje, plataforma::Crítico, NombreAplicaciónVendora);
    return false;
}

void IniciarFacturaCero() {
    // Found by its id: the placeholder carries no date, so a look-up of its date
    // would miss it and insert it again at every start.
    // A failed read is never "missing": it writes nothing (its message was shown).
    const std::optional<bool> hay = comun::ExisteFila(QStringLiteral("Facturas"), QStringLiteral("IdFactura = 0"));
    if (!hay) return;
    if (*hay) {
        comun::EjecutarSQL(QStringLiteral("UPDATE Facturas SET AplicarIva = ? WHERE IdFactura = 0"), {1});
        return;
    }
    comun::EjecutarSQL(QStringLiteral("INSERT INTO Facturas (IdFactura, CierreMes, AplicarIva, CódigoFactura) "
                                      "VALUES (0, 1, ?, '0')"),
                       {1});
}

void IniciarClienteContado() {
    const std::optional<bool> contacto = comun::ExisteFila(QStringLiteral("Contactos"), QStringLiteral("IdContacto = 0"));
    if (!contacto) return;
    if (!*contacto)
        comun::EjecutarSQL(QStringLiteral("INSERT INTO Contactos (IdContacto, PrimerApellido, Nombres, Empresa, DocNúmero) "
                                          "VALUES (0, ?, ?, ?, ?)"),
                           {QStringLiteral("SIN LIQUIDAR"), QStringLiteral("AJUSTE"), QStringLiteral("Ventas de contado"),
                            QStringLiteral("0")});
    const std::optional<bool> cliente = comun::ExisteFila(QStringLiteral("Clientes"), QStringLiteral("IdCliente = 0"));
    if (!cliente) return;
    if (!*cliente)
        comun::EjecutarSQL(QStringLiteral("INSERT INTO Clientes (IdCliente, NombreContacto) VALUES (0, ?)"),
                           {QStringLiteral("Ventas de contado")});
}

QString ArchivoBaseDemo() { return QDir(plataforma::CarpetaDatos()).filePath(QStringLiteral("demo.db")); }

bool PrepararBaseDemo() {
    try {
        plataforma::DatosConexión datos;
        datos.baseDatos = ArchivoBaseDemo();
        if (!QFile::exists(datos.baseDatos)) {
            // First run: create the empty file; the schema and the demo company follow.
            QDir().mkpath(plataforma::CarpetaDatos());
            plataforma::AbrirSQLite(datos.baseDatos, true);
            // The demo prints its receipts (as PDF where there is no printer),
            // unless this workstation already chose otherwise.
            const QString variables = QStringLiteral("Variables"), imprimir = QStringLiteral("ActivarImpresiones");
            if (plataforma::LeerAjuste(NombreAplicaciónVendora, variables, imprimir, QString()).trimmed().isEmpty())
                plataforma::GuardarAjuste(NombreAplicaciónVendora, variables, imprimir, QStringLiteral("1"));
        }
        // Opening brings the schema up to date; the demo company is loaded once.
        // What the upgrade renamed is said at the login, as for any other database.
        QStringList avisos;
        basedatos::CargarDatosDemo(*basedatos::AbrirBaseDatosEmpresa(datos, &avisos));
        baseria::AvisarAlIngresar(datos, avisos);
        return true;
    } catch (const plataforma::ErrorBaseDatos& e) {
        plataforma::MsgBox(QStringLiteral("No se pudo abrir la base de datos de la empresa:\n") + e.Mensaje(),
                           plataforma::Crítico);
        return false;
    }
}

void PrepararTemaInicial() {
    const QString sección = QStringLiteral("TemasPrograma");
    const QString clave = QStringLiteral("SWTemaInicial");
    if (plataforma::LeerAjuste(NombreAplicaciónVendora, sección, clave, QStringLiteral("0")) != QLatin1String("0"))
        return;
    telarin::ConfiguraciónRespaldo respaldo;
    respaldo.IniciarTemas();
    // The floor's tiles: a workstation that never set their height gets one that
    // shows the table's picture, name and amount (the readers' own fallback of
    // 300 twips leaves room for the information strip only).
    const QString variables = QStringLiteral("Variables");
    if (plataforma::LeerAjuste(NombreAplicaciónVendora, variables, QStringLiteral("Alto_Mesas"), QString()).isEmpty())
        plataforma::GuardarAjuste(NombreAplicaciónVendora, variables, QStringLiteral("Alto_Mesas"), QStringLiteral("1100"));
    plataforma::GuardarAjuste(NombreAplicaciónVendora, sección, clave, QStringLiteral("1"));
}

bool CargarTraduccionesQt(QCoreApplication& app) {
    // One translator for the life of the program.
    static QTranslator traductor;
    static bool cargado = false;
    if (cargado) return true;
    cargado = traductor.load(QLocale(QLocale::Spanish), QStringLiteral("qtbase"), QStringLiteral("_"),
                             QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    if (cargado) app.installTranslator(&traductor);
    return cargado;
}

int IniciarPrograma(QApplication& app) {
    app.setApplicationName(NombreAplicaciónVendora);
    plataforma::FijarNombreAplicación(NombreAplicaciónVendora);
    CargarTraduccionesQt(app);
    if (!PrepararBaseDemo()) return 1;
    // The initial theme is written before the login opens, so that the login's
    // own windows show it too.
    PrepararTemaInicial();
    vendora::RegistrarAbridoresReservas();
    RegistrarPantallasPagos();
    vendora::electronica::RegistrarFacturaElectrónica();
    vendora::RegistrarDiálogosPuntoVenta();
    vendora::RegistrarAbridoresEstación();
    vendora::RegistrarAbridoresRestobar();
    vendora::ventas::RegistrarPantallasVentas();
    vendora::RegistrarAbridoresDespachos();
    vendora::RegistrarAbridoresTiempo();
    vendora::produccion::RegistrarAbridoresProducción();
    baseria::RegistrarAbridoresExportación();
    // The browse grids open their report designer through this hook.
    telarin::InstalarInformesGrid();
    // "Ver asiento contable" shows the entry in its window.
    baseria::InstalarVisorAsiento();
    if (!Main()) return 0;
    return app.exec();
}
