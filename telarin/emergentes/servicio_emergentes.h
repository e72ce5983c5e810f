#pragma once
// Controls open their pop-ups through one service, as they open message boxes
// through the dialog service: the default shows the library's pop-ups; tests
// install EmergentesGuionados, which answers from queues and records each call,
// so that a control's reaction to every answer can be checked without a modal
// window.
#include "plataforma/valor.h"

#include <QString>
#include <deque>
#include <memory>
#include <vector>

namespace telarin {

class ServicioEmergentes {
public:
    virtual ~ServicioEmergentes() = default;
    // The lookup list (ListaComboBox::MostrarFiltro); `valoresCondición` are
    // bound to the "?" of the list's extra condition, in order.
    virtual QString MostrarLista(int x, int y, const QString& datosFiltro, const QString& listaDatos,
                                 int cantBusqueda, const plataforma::Valores& valoresCondición = {});
    // The calendar (FechaFrm::CambiarFecha).
    virtual QString CambiarFecha(int x, int y, const QString& fecha);
    // The address entry (SubDireccion::ModificarDireccion).
    virtual QString ModificarDireccion(int x, int y, const QString& dirección);
    // The column filter (FiltroTítulosColumnas::MostrarFiltro).
    virtual QString FiltroColumna(int x, int y, const QString& datosFiltro, int caracteresBuscar);
    // The operator list of the column filter (LstFiltros::MostrarLista); x and
    // y in twips.
    virtual QString ElegirOperador(const QString& actual, int x, int y);
    // The state filter of a title cell (FiltroEstadoColumnas::MostrarFiltro).
    virtual QString FiltroEstado(int x, int y, const QString& datosFiltro);
};

// The service in force (the library's pop-ups unless a test installed another).
ServicioEmergentes& Emergentes();
// Installs a service; nullptr puts the library's pop-ups back.
void InstalarEmergentes(std::shared_ptr<ServicioEmergentes> servicio);
std::shared_ptr<ServicioEmergentes> ServicioEmergentesEnUso();

// One recorded call of the scripted service.
struct LlamadaEmergente {
    QString emergente;  // "Lista", "Fecha", "Direccion", "FiltroColumna", "Operador", "Estado"
    int x = 0, y = 0;
    QString datos;      // the main text argument
    QString extra;      // the item list of the lookup list
    int número = 0;     // the search threshold
    plataforma::Valores valores;  // the lookup list's condition values
};

// For tests: every pop-up answers the next text of `respuestas` (an empty
// queue answers what a pop-up closed without a choice would: the lookup list
// "|", the others their given text); every call is recorded.
class EmergentesGuionados : public ServicioEmergentes {
public:
    std::deque<QString> respuestas;
    std::vector<LlamadaEmergente> llamadas;

    QString MostrarLista(int x, int y, const QString& datosFiltro, const QString& listaDatos, int cantBusqueda,
                         const plataforma::Valores& valoresCondición = {}) override;
    QString CambiarFecha(int x, int y, const QString& fecha) override;
    QString ModificarDireccion(int x, int y, const QString& dirección) override;
    QString FiltroColumna(int x, int y, const QString& datosFiltro, int caracteresBuscar) override;
    QString ElegirOperador(const QString& actual, int x, int y) override;
    QString FiltroEstado(int x, int y, const QString& datosFiltro) override;

private:
    QString Responder(LlamadaEmergente llamada, const QString& sinRespuesta);
};

// Installs a scripted service for the life of the object, and puts the previous
// one back.
class EmergentesDePrueba {
public:
    EmergentesDePrueba();
    ~EmergentesDePrueba();
    EmergentesGuionados* operator->() { return guion_.get(); }
    EmergentesGuionados& operator*() { return *guion_; }

private:
    std::shared_ptr<EmergentesGuionados> guion_;
    std::shared_ptr<ServicioEmergentes> anterior_;
};

}  // namespace telarin
