#pragma once
// Reading a browse grid's rows on a worker thread. Every load runs on a thread
// of its own with a connection of its own (a second handle on the same SQLite
// file, or a second PostgreSQL connection), so the user interface never waits
// for the database. The rows come back to the thread that asked, as a queued
// call; a load that a newer one replaced is dropped when it ends.
#include "plataforma/conexion.h"
#include "plataforma/registros.h"

#include <QObject>
#include <functional>
#include <memory>

namespace telarin {

// Opens the connection of one load, on the worker thread; nullptr when none can
// be opened, and the grid then reads on the shared connection.
using AbridorConexiónCarga = std::function<std::shared_ptr<plataforma::Conexión>()>;

// The opener in force. By default a second handle on the shared connection's
// SQLite file; nothing for PostgreSQL until a host installs an opener with the
// login's connection data.
AbridorConexiónCarga AbridorCarga();
void FijarAbridorCarga(AbridorConexiónCarga abridor);

// Whether grids load on worker threads: yes, except on the offscreen platform
// (tests), where a test switches it on to check it.
bool CargaEnSegundoPlano();
void FijarCargaEnSegundoPlano(bool activa);

class CargadorFilas : public QObject {
    Q_OBJECT
public:
    explicit CargadorFilas(QObject* padre = nullptr);
    ~CargadorFilas() override;

    // Starts a load of a SELECT, read-only; answers its number. Any load still
    // running is superseded: its answer will be dropped.
    int Iniciar(const QString& sql);
    // Drops every running load.
    void Cancelar();
    // Whether the latest load has not answered yet.
    bool Ocupado() const { return pendiente_; }
    int Actual() const { return actual_; }

signals:
    // The rows are handed over, not copied: the grid keeps them as they are.
    void Terminada(int carga, std::shared_ptr<const plataforma::Registros> filas);
    void Fallida(int carga, const QString& mensaje);

private:
    struct Compartido;
    std::shared_ptr<Compartido> compartido_;
    int actual_ = 0;
    int corriendo_ = 0;
    bool pendiente_ = false;
};

}  // namespace telarin
