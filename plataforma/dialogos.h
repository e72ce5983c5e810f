#pragma once
// Every message box, input box and file or folder picker goes through one dialog
// service. The default shows Qt dialogs; tests install DiálogosGuionados, which
// answers from a queue and records what was shown.
#include <QString>
#include <QStringList>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

class QWidget;

namespace plataforma {

// Buttons and icons, numbered as the original's message-box style so that a
// caller's style value (e.g. 4 + 32 = Yes/No with a question) keeps its meaning.
// Plain constants so that they add up (SíNo + Pregunta).
inline constexpr int SóloAceptar = 0, AceptarCancelar = 1, AbortarReintentarIgnorar = 2, SíNoCancelar = 3, SíNo = 4,
                     ReintentarCancelar = 5;
inline constexpr int SinIcono = 0, Crítico = 16, Pregunta = 32, Exclamación = 48, Información = 64;
// Second or third button as the default one.
inline constexpr int SegundoBotón = 256, TercerBotón = 512;
enum Respuesta : int { Aceptar = 1, Cancelar = 2, Abortar = 3, Reintentar = 4, Ignorar = 5, Sí = 6, No = 7 };

struct Mensaje {
    QString texto;
    int estilo = 0;  // botones + icono
    QString título;  // as shown (the application's name when the caller gave none)
};

class ServicioDiálogos {
public:
    virtual ~ServicioDiálogos() = default;
    // estilo = Botones + Icono; an empty title shows the application's name.
    virtual Respuesta MsgBox(const QString& texto, int estilo = 0, const QString& título = QString()) = 0;
    // std::nullopt when cancelled.
    virtual std::optional<QString> InputBox(const QString& pregunta, const QString& título = QString(),
                                            const QString& defecto = QString()) = 0;
    // Empty text when cancelled. filtro as in Qt: "Imágenes (*.png *.jpg)".
    virtual QString AbrirArchivo(const QString& título, const QString& carpeta = QString(),
                                 const QString& filtro = QString()) = 0;
    virtual QString GuardarArchivo(const QString& título, const QString& carpeta = QString(),
                                   const QString& filtro = QString()) = 0;
    virtual QString ElegirCarpeta(const QString& título, const QString& carpeta = QString()) = 0;
};

// The service in force (Qt dialogs unless a test installed another).
ServicioDiálogos& Diálogos();
void InstalarDiálogos(std::shared_ptr<ServicioDiálogos> servicio);

// The application's name: the default title of message boxes.
QString NombreAplicación();
void FijarNombreAplicación(const QString& nombre);

// Short forms.
inline Respuesta MsgBox(const QString& texto, int estilo = 0, const QString& título = QString()) {
    return Diálogos().MsgBox(texto, estilo, título);
}
inline std::optional<QString> InputBox(const QString& pregunta, const QString& título = QString(),
                                       const QString& defecto = QString()) {
    return Diálogos().InputBox(pregunta, título, defecto);
}

class DiálogosQt : public ServicioDiálogos {
public:
    Respuesta MsgBox(const QString& texto, int estilo, const QString& título) override;
    std::optional<QString> InputBox(const QString& pregunta, const QString& título, const QString& defecto) override;
    QString AbrirArchivo(const QString& título, const QString& carpeta, const QString& filtro) override;
    QString GuardarArchivo(const QString& título, const QString& carpeta, const QString& filtro) override;
    QString ElegirCarpeta(const QString& título, const QString& carpeta) override;
};

// For tests: answers come from queues (a message box with no queued answer gets
// the first button of its style: Aceptar, Abortar, Sí or Reintentar); every message
// and question is recorded.
class DiálogosGuionados : public ServicioDiálogos {
public:
    std::deque<Respuesta> respuestas;
    std::deque<std::optional<QString>> entradas;  // InputBox answers; empty queue = cancelled
    std::deque<QString> archivos;                 // file and folder pickers; empty queue = cancelled
    std::vector<Mensaje> mensajes;                // every message box shown
    std::vector<QString> preguntas;               // every input box prompt

    Respuesta MsgBox(const QString& texto, int estilo, const QString& título) override;
    std::optional<QString> InputBox(const QString& pregunta, const QString& título, const QString& defecto) override;
    QString AbrirArchivo(const QString& título, const QString& carpeta, const QString& filtro) override;
    QString GuardarArchivo(const QString& título, const QString& carpeta, const QString& filtro) override;
    QString ElegirCarpeta(const QString& título, const QString& carpeta) override;

    bool Mostró(const QString& texto) const;
    void Limpiar() { mensajes.clear(); preguntas.clear(); }
};

// Installs a scripted service for the life of the object, and puts the previous back.
class DiálogosDePrueba {
public:
    DiálogosDePrueba();
    ~DiálogosDePrueba();
    DiálogosGuionados* operator->() { return guion_.get(); }
    DiálogosGuionados& operator*() { return *guion_; }

private:
    std::shared_ptr<DiálogosGuionados> guion_;
    std::shared_ptr<ServicioDiálogos> anterior_;
};

}  // namespace plataforma
