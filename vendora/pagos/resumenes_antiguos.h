#pragma once
// The older summaries of a cash day, which no screen opens: ResumenCaja_old
// computes the day's totals from PuntoVentaVentasDía and MovimientoCierreCaja,
// stores them in the day's row and closes it there (refused while invoices are
// unpaid; no day-end adjustment); ResumenCaja_Departamentos lists the day's sales
// by department with cost, total and profit.
#include "baseria/formularios/sub_formulario.h"
#include "plataforma/decimal.h"

#include <array>

namespace telarin {
class Boton2014;
class GridEditable;
class TextBox;
}

class ResumenCaja_old : public baseria::SubFormulario {
public:
    explicit ResumenCaja_old(QWidget* padre = nullptr);
    static QString Modificar(const QString& idCierre);
    bool Preparar(const QString& idCierre);
    void Operación(int índice) override;  // 0 leave, 1 close the day
    plataforma::Decimal Valor(int índice) const { return valores_[std::size_t(índice)]; }
    plataforma::Decimal TotalVentas() const { return totalVentas_; }
    plataforma::Decimal TotalEfectivo() const { return totalEfectivo_; }
    QString Resultado() const { return id_; }

private:
    QString id_;
    int estado_ = 0;
    bool sinPendientes_ = true;
    std::array<plataforma::Decimal, 10> valores_{};
    plataforma::Decimal totalVentas_, totalEfectivo_;
};

class ResumenCaja_Departamentos : public baseria::SubFormulario {
public:
    explicit ResumenCaja_Departamentos(QWidget* padre = nullptr);
    static QString Modificar(const QString& idCierre);
    bool Preparar(const QString& idCierre);
    void Operación(int índice) override;
    plataforma::Decimal Total(int índice) const { return totales_[std::size_t(índice)]; }
    // Txt(0) the day's date, Txt(1) its cashier; the totals of the three money
    // columns under them; "Salir" closes.
    telarin::GridEditable* Ms = nullptr;
    std::array<telarin::TextBox*, 3> TxtTotales{};
    telarin::Boton2014* Cmd = nullptr;

private:
    std::array<plataforma::Decimal, 3> totales_{};
};
