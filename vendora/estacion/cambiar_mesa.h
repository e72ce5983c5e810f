#pragma once
// SubCambiarMesa: moves order lines, or a whole account, from one table to
// another. The waiter picks a destination table of a salon; then single lines
// or part of a line's quantity move to it and back, or "Pasar toda la mesa"
// moves the account to a free table or merges it into the destination's
// account. Every move, split and merge is one transaction that first reads
// both accounts locked and refuses one paid, voided or merged on another
// workstation (the message says which; the lists are read again). A merge
// moves every line, the source's receipts (a deposit), tip, global discount
// and persons before the source header goes (an unnumbered one is deleted, a
// numbered one is marked void), and a split writes the new line, a kitchen
// row in the state of the line's own (none when the line was not sent), the
// source's remaining quantity and the share of its stock exits together. A free destination gets its account, dated on the cash day, with
// the first line moved to it.
#include "plataforma/conexion.h"
#include "plataforma/decimal.h"
#include "vendora/estacion/dialogo_tactil.h"

#include <QString>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;

namespace telarin {
class Boton2014;
class GridEditable;
}

namespace vendora {

class SubCambiarMesa : public DiálogoTáctil {
public:
    explicit SubCambiarMesa(QWidget* padre = nullptr);
    // The destination table's id, or an empty text when none was chosen.
    static QString Modificar(const QString& idFactura);
    void Preparar(const QString& idFactura);

    // The salon whose tables are listed (its id).
    void CambiarSalón(long long idSalon);
    // Double clicks on a row of the table list, the source lines and the
    // destination lines; the row's index.
    void ElegirMesa(int fila);
    void MoverLínea(int fila);
    void DevolverLínea(int fila);
    // "Pasar toda la mesa".
    void PasarTodo();
    void Operación(int índice) override;
    void Tecla(int código) override;

    // Rows by key, for hosts and tests (-1 when absent).
    int FilaMesa(long long idMesa) const;
    int FilaLínea(long long número) const;
    int FilaLíneaNueva(long long número) const;
    long long CuentaOrigen() const { return origen_; }
    long long CuentaDestino() const { return destino_; }
    long long MesaDestino() const { return mesaDestino_; }
    long long SalónActual() const;
    telarin::GridEditable* Ms() const { return ms_; }
    telarin::GridEditable* MsMesas() const { return msMesas_; }
    telarin::GridEditable* MsNueva() const { return msNueva_; }

    // For tests: runs inside a merge after the lines moved and before the
    // source header goes; a throw there must leave the source whole.
    static std::function<void()>& AntesDeCerrarOrigen();

private:
    void RecargarLíneas();
    // The destination account, created for a free table on the connection's
    // transaction. Throws plataforma::ErrorBaseDatos when it cannot be created.
    long long CuentaDestinoCreada();
    // Inside a move's transaction: locks the source and destination accounts
    // (refusing one paid, void or gone) and checks the line is still on the
    // source; answers the destination, created for a free table.
    long long CuentasBloqueadas(long long número);
    void UnirCuentas(plataforma::Conexión& c);

    long long origen_ = 0;
    long long mesaOrigen_ = 0;
    long long empresa_ = 0;
    long long destino_ = 0;
    long long mesaDestino_ = 0;
    QLineEdit* txtOrigen_ = nullptr;
    QLineEdit* txtDestino_ = nullptr;
    QLabel* lblSalones_ = nullptr;
    QComboBox* salones_ = nullptr;
    telarin::GridEditable* ms_ = nullptr;
    telarin::GridEditable* msMesas_ = nullptr;
    telarin::GridEditable* msNueva_ = nullptr;
};

}  // namespace vendora
