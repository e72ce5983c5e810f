#pragma once
// CerrarCuenta0: the simple cash payment screen (TOTAL, EFECTIVO, DEVOLUCIÓN and
// "Cerrar cuenta"). Cash short of the total leaves the rest as a voucher of a
// registered customer. CerrarCuenta3 is its twin with the tax shown and a choice
// between cash and debit. The payment is registered through "PuntoVenta_Pago" in
// one transaction (the invoice numbered, its receipt and state); after it the
// print choice asks how to print the invoice.
#include "baseria/formularios/sub_formulario.h"
#include "plataforma/decimal.h"

class QRadioButton;

namespace telarin {
class Boton2014;
}

class CerrarCuenta0 : public baseria::SubFormulario {
public:
    // `conImpuesto` builds the twin CerrarCuenta3.
    explicit CerrarCuenta0(bool conImpuesto = false, QWidget* padre = nullptr);

    static QString Nuevo(const QString& idFactura, const QString& fechaCierre, const QString& debe,
                         const QString& imprimir);
    static QString Nuevo3(const QString& idFactura, const QString& fechaCierre, const QString& debe,
                          const QString& impuesto, const QString& imprimir);

    void Preparar(const QString& idFactura, const QString& fechaCierre, const QString& debe, const QString& imprimir,
                  const QString& impuesto = QString());
    void EfectivoTecleado(const QString& valor);
    void CerrarCuenta();                      // "Cerrar cuenta"
    void ElegirImpresión(const QString& opción);  // the print choice, then the screen closes
    void FormaPago(int índice);               // CerrarCuenta3: 0 cash, 4 debit
    void Operación(int índice) override;

    QString Resultado() const { return resultado_; }
    plataforma::Decimal Devolución() const { return efectivo_ - total_; }
    bool PanelImpresiónVisible() const;
    bool Cerrada() const { return cerrada_; }

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void Refrescar();
    void Cerrar();

    bool tres_ = false;
    QString idFactura_, fecha_;
    int imprimir_ = 0;
    int formaPago_ = 0;
    plataforma::Decimal total_, efectivo_;
    QString resultado_ = QStringLiteral("0");
    bool cerrada_ = false, pagada_ = false;
    telarin::Boton2014* cmd_ = nullptr;
    QWidget* fondo_ = nullptr;
};
