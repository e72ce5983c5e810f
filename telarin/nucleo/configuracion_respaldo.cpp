/*
 * Passes a host's settings on to the state the controls share: names, folders, user and number
 * marks go to Sesión(), the connection to the shared slot, and theme calls to the single
 * ConfiguraciónTemas instance. The widget keeps no values itself, so they outlive it and each new
 * instance sees them.
 */
#include "telarin/nucleo/configuracion_respaldo.h"

#include "comun/conexion_compartida.h"
#include "telarin/formato/empresas.h"
#include "telarin/nucleo/pantalla.h"
#include "telarin/nucleo/regional.h"
#include "telarin/nucleo/sesion.h"
#include "telarin/temas/configuracion_temas.h"

namespace telarin {

namespace {
QSize TamañoFijo() { return {TwipsAPíxelesX(500), TwipsAPíxelesY(500)}; }
}  // namespace

ConfiguraciónRespaldo::ConfiguraciónRespaldo(QWidget* padre) : QWidget(padre) {
    setFixedSize(TamañoFijo());  // whatever size the container asks for
    hide();                      // it draws nothing
}

// The decimal mark is passed to the platform only when it is a point or a comma, so [0] is not
// read from an empty text.
void ConfiguraciónRespaldo::RespaldoConfiguración(const QString& NombreAplicación_A,
                                                  const QString& CarpetaConfiguración_A,
                                                  const QString& CarpetaImagenes_a) {
    SesiónControles& s = Sesión();
    s.NombreAplicación = NombreAplicación_A;
    s.CarpetaConfiguración = CarpetaConfiguración_A;
    s.RutaImagenes = CarpetaImagenes_a;
    s.SeparadorDecimal = Obtener_Separador_Decimal();
    // The two marks must differ: a decimal point gives a grouping comma, and any other decimal
    // mark gives a grouping point.
    s.SeparadorMiles = s.SeparadorDecimal == QLatin1String(".") ? QStringLiteral(",") : QStringLiteral(".");
    // Values shown outside the library's formatter use the same mark.
    if (s.SeparadorDecimal == QLatin1String(".") || s.SeparadorDecimal == QLatin1String(","))
        plataforma::FijarSeparadorDecimal(s.SeparadorDecimal[0]);
}

void ConfiguraciónRespaldo::InformaciónDatos(std::shared_ptr<plataforma::Conexión> Conexión) {
    // Must come first: the company load below is handed no connection and reads through the shared
    // one.
    comun::FijarConexiónCompartida(std::move(Conexión));
    CargarEmpresasContables();
}

void ConfiguraciónRespaldo::ConfigurarTemas(int X, int Y) { ConfiguraciónTemas::Instancia().MostrasTemas(X, Y); }

QString ConfiguraciónRespaldo::AplicaciónName() const { return Sesión().NombreAplicación; }

void ConfiguraciónRespaldo::Id_Usuario(const QString& IdUsuario_Aux) { Sesión().IdUsuarioSesión = IdUsuario_Aux; }

void ConfiguraciónRespaldo::IniciarTemas() { ConfiguraciónTemas::Instancia().CrearTemaInicial(); }

void ConfiguraciónRespaldo::ActivarMayusculas(unsigned char SWValor) { Sesión().SWMayúsculas = SWValor; }

}  // namespace telarin
