#pragma once
// Two touch dialogs for an amount on a whole account, as a percentage of a
// base or as a value typed on the keypad:
//  - SubPropina asks whether to include the tip, writes Porcentaje and
//    ValorPropina of the invoice and answers "-1" (cancelled), "0" (no tip) or
//    the tip amount;
//  - SubDescuento writes the invoice's DescuentoGlobal; with the setting
//    "swAut_Descuentos" at 1 only after a valid authorisation, recorded in
//    FacturasDescuentos in the same transaction.
// Both write in a transaction that reads the account locked and refuses one
// paid, voided or merged on another workstation meanwhile (the tip dialog then
// answers "-1").
// The percentage is kept as a fraction (0.1 is 10%) and typed in whole
// percent digits; both values are exact decimals.
#include "plataforma/decimal.h"
#include "vendora/estacion/dialogo_tactil.h"

#include <QString>
#include <functional>

class QLabel;

namespace vendora {

class Teclado;

class DiálogoImporteCuenta : public DiálogoTáctil {
public:
    // Keypad handlers, and a touch on label 0 (percentage) or 1 (amount).
    void Escribir(const QString& número);
    void Borrar();
    void TocarEtiqueta(int índice);
    // Cmd(0) and Cmd(1).
    virtual void Cmd(int índice) = 0;

    plataforma::Decimal Porcentaje() const { return porcentaje_; }
    plataforma::Decimal Valor() const { return valor_; }
    plataforma::Decimal Base() const { return base_; }
    int Objetivo() const { return objetivo_; }
    QString TextoPorcentaje() const;
    QString TextoValor() const;
    Teclado* teclado() const { return teclado_; }

protected:
    DiálogoImporteCuenta(bool propina, const QString& título, const QString& encabezado, const QString& sí,
                         const QString& no, QWidget* padre);
    void Iniciar(const QString& idFactura, plataforma::Decimal base);
    void MostrarEtiquetas(bool porcentaje, bool valor);

    bool propina_;
    QString idFactura_;
    plataforma::Decimal base_, porcentaje_, valor_;
    int objetivo_ = 0;
    bool primerDígito_ = true;
    QLabel* lbl_[2] = {nullptr, nullptr};
    Teclado* teclado_ = nullptr;
};

class SubPropina : public DiálogoImporteCuenta {
public:
    explicit SubPropina(QWidget* padre = nullptr);
    // `neto`: the base amount (either decimal mark).
    static QString Abrir(const QString& idFactura, const QString& neto);
    void Preparar(const QString& idFactura, const QString& neto);
    void Cmd(int índice) override;  // 0 "NO", 1 "SI"
    void Operación(int índice) override;
    void Tecla(int código) override;
};

class SubDescuento : public DiálogoImporteCuenta {
public:
    explicit SubDescuento(QWidget* padre = nullptr);
    static QString Abrir(const QString& idFactura);
    // Reads the base from the account's lines; false after a message when the
    // account does not exist (the dialog then writes nothing).
    bool Preparar(const QString& idFactura);
    void Cmd(int índice) override;  // 0 "Cancelar", 1 "Grabar"
    void Operación(int índice) override;
    void Tecla(int código) override;

private:
    bool cuentaVálida_ = false;
};

// The authorisation of a discount (the registry's "SubAutorizacionDescuento"):
// the authorising employee and the reason, or nothing when cancelled or when
// the answer names no employee.
struct Autorización {
    long long idAutorizo = 0;
    QString observación;
};
std::optional<Autorización> PedirAutorización();

}  // namespace vendora
