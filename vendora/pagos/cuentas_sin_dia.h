#pragma once
// CuentasSinDía: the tables' accounts that belong to no open cash day (their
// day was closed with them still open, or they never had one), named when a
// day closes so that none stays open for ever. Each can be taken to the day
// being closed, whose close then counts it as its open table, or voided (an
// administrator, with a reason). The close goes on or is left from here; the
// window shows only when there are such accounts.
#include "baseria/formularios/sub_formulario.h"

#include <vector>

class QLabel;
class QListWidget;

namespace telarin {
class Boton2014;
}

class CuentasSinDía : public baseria::SubFormulario {
public:
    explicit CuentasSinDía(QWidget* padre = nullptr);

    struct Cuenta {
        long long idFactura = 0;
        QString nombre;  // the table as the floor names it
        QString fecha;   // dd/mm/yyyy
        QString debe;    // what it owes, as pesos
        bool numerada = false;
    };
    // The open tables' accounts of no open cash day, oldest first.
    static std::vector<Cuenta> Listar();
    // Before closing day `idCierre`: true when there are no such accounts, the
    // day is not open, or the cashier chose to close; false when the close was
    // left.
    static bool Revisar(const QString& idCierre);

    void Preparar(const QString& idCierre);
    void TraerAlDía();  // the selected account
    void Anular();      // the selected account
    void Operación(int índice) override;  // 0 leave the close, 1 close the day

    QListWidget* Lista = nullptr;
    telarin::Boton2014* CmdTraer = nullptr;
    telarin::Boton2014* CmdAnular = nullptr;
    telarin::Boton2014* CmdCerrar = nullptr;

private:
    void Llenar();
    const Cuenta* Elegida() const;

    QString id_;
    std::vector<Cuenta> cuentas_;
};
