/*
 * Routes each pop-up request through a single replaceable service. The default implementation
 * forwards to the shared pop-up windows, while the scripted one records the call and answers from
 * a queue without opening anything. Both sit behind the same shared pointer, so swapping it
 * redirects later calls made through Emergentes(). A scoped helper does the swap and puts the
 * earlier service back on destruction.
 */
#include "telarin/emergentes/servicio_emergentes.h"

#include "comun/funciones_standar.h"
#include "telarin/emergentes/fecha_frm.h"
#include "telarin/emergentes/filtro_titulos_columnas.h"
#include "telarin/emergentes/lista_combobox.h"
#include "telarin/emergentes/lst_filtros.h"
#include "telarin/emergentes/sub_direccion.h"
#include "telarin/titulos/filtro_estado_columnas.h"

namespace telarin {

namespace {
// The function-local static is built on first use, so it is ready even for a caller running during
// static initialisation. It is returned by reference because InstalarEmergentes assigns through
// it.
std::shared_ptr<ServicioEmergentes>& ServicioEmergentesActual() {
    static std::shared_ptr<ServicioEmergentes> servicio = std::make_shared<ServicioEmergentes>();
    return servicio;
}
}  // namespace

// The reference does not keep the service alive: after another one is installed it may dangle, so
// fetch it anew for each call. ServicioEmergentesEnUso shares ownership instead.
ServicioEmergentes& Emergentes() { return *ServicioEmergentesActual(); }

std::shared_ptr<ServicioEmergentes> ServicioEmergentesEnUso() { return ServicioEmergentesActual(); }

void InstalarEmergentes(std::shared_ptr<ServicioEmergentes> servicio) {
    ServicioEmergentesActual() = servicio ? std::move(servicio) : std::make_shared<ServicioEmergentes>();
}

QString ServicioEmergentes::MostrarLista(int x, int y, const QString& datosFiltro, const QString& listaDatos,
                                         int cantBusqueda, const plataforma::Valores& valoresCondición) {
    return ListaComboBox::Instancia().MostrarFiltro(x, y, datosFiltro, listaDatos, cantBusqueda, valoresCondición);
}

QString ServicioEmergentes::CambiarFecha(int x, int y, const QString& fecha) {
    return FechaFrm::Instancia().CambiarFecha(x, y, fecha);
}

QString ServicioEmergentes::ModificarDireccion(int x, int y, const QString& dirección) {
    return SubDireccion::Instancia().ModificarDireccion(x, y, dirección);
}

QString ServicioEmergentes::FiltroColumna(int x, int y, const QString& datosFiltro, int caracteresBuscar) {
    return FiltroTítulosColumnas::Instancia().MostrarFiltro(x, y, datosFiltro, caracteresBuscar);
}

QString ServicioEmergentes::ElegirOperador(const QString& actual, int x, int y) {
    return LstFiltros::Instancia().MostrarLista(actual, x, y);
}

QString ServicioEmergentes::FiltroEstado(int x, int y, const QString& datosFiltro) {
    return FiltroEstadoColumnas::Instancia().MostrarFiltro(x, y, datosFiltro);
}

// The call is recorded before the queue is looked at, so unanswered calls are logged too. With
// respuestas holding only "-1", the first call returns "-1" and the second returns sinRespuesta,
// yet llamadas ends with two entries.
QString EmergentesGuionados::Responder(LlamadaEmergente llamada, const QString& sinRespuesta) {
    llamadas.push_back(std::move(llamada));
    if (respuestas.empty()) return sinRespuesta;
    QString r = respuestas.front();
    respuestas.pop_front();
    return r;
}

QString EmergentesGuionados::MostrarLista(int x, int y, const QString& datosFiltro, const QString& listaDatos,
                                          int cantBusqueda, const plataforma::Valores& valoresCondición) {
    return Responder({QStringLiteral("Lista"), x, y, datosFiltro, listaDatos, cantBusqueda, valoresCondición},
                     QStringLiteral("|"));
}

QString EmergentesGuionados::CambiarFecha(int x, int y, const QString& fecha) {
    return Responder({QStringLiteral("Fecha"), x, y, fecha, {}, 0}, fecha);
}

QString EmergentesGuionados::ModificarDireccion(int x, int y, const QString& dirección) {
    return Responder({QStringLiteral("Direccion"), x, y, dirección, {}, 0}, dirección);
}

QString EmergentesGuionados::FiltroColumna(int x, int y, const QString& datosFiltro, int caracteresBuscar) {
    // The fallback is one field cut out of datosFiltro, not the whole text, which also carries
    // other settings.
    return Responder({QStringLiteral("FiltroColumna"), x, y, datosFiltro, {}, caracteresBuscar},
                     comun::Campo_MT(datosFiltro, 5, QStringLiteral("|")));
}

QString EmergentesGuionados::ElegirOperador(const QString& actual, int x, int y) {
    return Responder({QStringLiteral("Operador"), x, y, actual, {}, 0}, actual);
}

QString EmergentesGuionados::FiltroEstado(int x, int y, const QString& datosFiltro) {
    return Responder({QStringLiteral("Estado"), x, y, datosFiltro, {}, 0},
                     comun::Campo_MT(datosFiltro, 1, QStringLiteral("|")));
}

EmergentesDePrueba::EmergentesDePrueba() : guion_(std::make_shared<EmergentesGuionados>()) {
    // The service in force must be saved before the script replaces it; in the reverse order the
    // destructor would reinstall the script itself.
    anterior_ = ServicioEmergentesEnUso();
    InstalarEmergentes(guion_);
}

// Nested helpers must end in reverse order of creation. If A is created before B but destroyed
// first, B's destructor later reinstalls A's script, which then stays in force.
EmergentesDePrueba::~EmergentesDePrueba() { InstalarEmergentes(anterior_); }

}  // namespace telarin
