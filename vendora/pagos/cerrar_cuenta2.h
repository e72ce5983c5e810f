#pragma once
// CerrarCuenta2: pays one invoice against what the customer owes, with cash, a
// bank payment and at most one of the customer's credit notes, in cash receipts
// (a bank receipt and a cash receipt). The receipts, their lines and the
// invoice's state are written in one transaction; in edit mode the invoice's old
// receipt lines are replaced inside it. SubCambiarCuenta picks the bank account.
#include "baseria/formularios/sub_formulario.h"
#include "plataforma/decimal.h"

#include <array>

class QComboBox;
class QLabel;

namespace telarin {
class GridEditable;
}

class SubCambiarCuenta : public baseria::SubFormulario {
public:
    explicit SubCambiarCuenta(QWidget* padre = nullptr);
    // The bank account chosen (accounts that are not cash), starting on the given
    // one; "-1" when left.
    static QString Cuenta(int idCuenta);
    void Preparar(int idCuenta);
    void Aceptar();
    void Operación(int índice) override;
    QString Resultado() const { return resultado_; }
    QComboBox* Lista = nullptr;

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    QString resultado_;
};

class CerrarCuenta2 : public baseria::SubFormulario {
public:
    explicit CerrarCuenta2(QWidget* padre = nullptr);

    static QString Nuevo(const QString& idFactura, const QString& idCliente, const QString& idEmpresa,
                         const QString& idCuenta, const QString& swEditar, const QString& idCierre);

    bool Preparar(const QString& idFactura, const QString& idCliente, const QString& idEmpresa,
                  const QString& idCuenta, const QString& swEditar);

    // Box i (0 SUB TOTAL ... 5 BANCOS) typed.
    void CambioValor(int índice, const QString& valor);
    void ElegirNota(int fila);  // a row of the notes list, counted from 0
    void CrearPago();
    void Operación(int índice) override;

    plataforma::Decimal Valor(int índice) const { return valores_[std::size_t(índice)]; }
    plataforma::Decimal Cambio() const { return cambio_; }
    QString TextoDevolución() const;
    QString Resultado() const { return resultado_; }
    bool NotasVisibles() const;
    long long ReciboExistente() const { return reciboExistente_; }

    telarin::GridEditable* MsNotasDebito = nullptr;

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void Recalcular();
    void Mostrar(int índice);

    QString idFactura_, idCliente_, idEmpresa_;
    long long cuentaEfectivo_ = 0;
    long long reciboExistente_ = 0;
    QString códigoFactura_;
    std::array<plataforma::Decimal, 6> valores_{};
    plataforma::Decimal pagado_, cambio_;
    QString idNota_, códigoNota_;
    QString resultado_;
    QLabel* lblDevolución_ = nullptr;
    QLabel* lblTotal_ = nullptr;
    QWidget* fondoNotas_ = nullptr;
};
