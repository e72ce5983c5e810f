#pragma once
// The kitchen queue as the point of sale writes and reads it
// (PuntoVentaListaCocina and its views), the turn-number dialog
// SubEnviarCocina, the ready-orders poll and its dialog SubMesaLista, and the
// deletion dialog SubBorrar2 that keeps queued lines.
//
// Each order line is queued at most once: the queue has a unique index on
// Número and every send is one INSERT ... SELECT ... ON CONFLICT DO NOTHING,
// so confirming, pre-billing and paying the same account, from any
// workstation and at the same moment, never queue a line twice.
#include "vendora/estacion/dialogo_tactil.h"

#include <QString>
#include <optional>

class QLabel;
namespace telarin {
class GridEditable;
}

namespace vendora {

class Teclado;

// Statement 1, the account send: every line of the account that the view
// PuntoVenta_EnviarCocina offers, with the user and the line's preparation
// place. False after showing the database's message (nothing queued then).
bool EnviarCuentaCocina(const QString& idFactura, long long idUsuario);
// Statement 2, the line send: one line, already printed and ready
// (SwImprimir and SWDespachada 1). Runs on the caller's transaction when there
// is one. Throws plataforma::ErrorBaseDatos.
void EnviarLíneaCocina(long long número, long long idUsuario);
// A part split off line `desde` as line `hacia` takes the line's place in the
// kitchen: a copy of its queue row (cook, printed, ready, delivered, time), or
// no row when the line was not sent. On the caller's transaction. Throws
// plataforma::ErrorBaseDatos.
void CopiarEstadoCocina(long long desde, long long hacia);
// Statement 6: whether a line has a queue row; nothing after showing the error
// when the queue could not be read.
std::optional<bool> LíneaEnCocina(const QString& número);
// Statement 5, "Despachar": every queue row of the account and place is
// delivered. False after showing the error.
bool MarcarEntregado(const QString& idFactura, long long idCocina);
// The kitchen side, for tests and the demo: marks the undelivered rows of an
// account and place printed and ready. Answers how many rows it marked.
long long MarcarListoEnCocina(long long idFactura, long long idCocina);

// The ready-orders poll of a floor screen. Each call looks for the first
// account of the user that the kitchen has ready and not yet delivered and
// opens SubMesaLista on it; a failing query opens the connection check
// ("RevisarConexiónFrm" of the registry of openers). A call that comes while
// either window is open does nothing, so the 4000 ms timer never stacks them.
class SondeoCocina {
public:
    void Sondear(long long idUsuario);
    bool Abierto() const { return abierto_; }

private:
    bool abierto_ = false;
};

// The turn-number dialog: "SI" answers 1, "NO" 0, both after saving the turn
// (above 0) on the account's CódigoRemisión; Esc and F10 answer 0, saving nothing.
class SubEnviarCocina : public DiálogoTáctil {
public:
    explicit SubEnviarCocina(QWidget* padre = nullptr);
    static unsigned char Abrir(const QString& idFactura);
    void Preparar(const QString& idFactura);

    void Escribir(const QString& número);
    void Borrar();
    void BorrarTodo();
    // Cmd(0) "NO" and Cmd(1) "SI".
    void Cmd(int índice);
    void Tecla(int código) override;

    unsigned char Respuesta() const { return respuesta_; }
    QString Turno() const;
    long long ValorTurno() const { return turno_; }
    Teclado* teclado() const { return teclado_; }

private:
    QString idFactura_;
    long long turno_ = 0;
    unsigned char respuesta_ = 0;
    QLabel* lblTurno_ = nullptr;
    Teclado* teclado_ = nullptr;
};

// The ready-orders dialog: the lines of one account and place; "Despachar"
// marks them delivered, the title bar closes without marking.
class SubMesaLista : public DiálogoTáctil {
public:
    explicit SubMesaLista(QWidget* padre = nullptr);
    static void Modificar(const QString& idFactura, long long idCocina);
    void Preparar(const QString& idFactura, long long idCocina);
    void Despachar();
    void Operación(int índice) override;
    void Tecla(int código) override;
    telarin::GridEditable* Ms() const { return ms_; }

private:
    QString idFactura_;
    long long idCocina_ = 0;
    telarin::GridEditable* ms_ = nullptr;
};

// Deleting a line after a question: "-1" deleted, "0" refused because the
// line is queued, the line id when cancelled (or when the deletion failed).
class SubBorrar2 : public DiálogoTáctil {
public:
    explicit SubBorrar2(QWidget* padre = nullptr);
    static QString Borrar(const QString& idRegistro);
    void Preparar(const QString& idRegistro);
    // Cmd(1) "Borrar producto", Cmd(0) "Cancelar".
    void Cmd(int índice);
    void Operación(int índice) override;
    void Tecla(int código) override;

private:
    QString idRegistro_;
};

// Deletes one order line with the procedure "BorrarProducto". False after
// showing the database's message (nothing deleted then).
bool BorrarLíneaPedido(const QString& número);

}  // namespace vendora
