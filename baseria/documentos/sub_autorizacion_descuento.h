#pragma once
// The dialog on which a discount is recorded for one document line or a whole
// document: who authorised it, for which concept, why, and the percentage or
// amount. Every discount is one row of FacturasDescuentos, keyed by the key
// column of its kind; the row is created on the first opening. The nine public
// methods answer the discount value when the user saved, "-1" when the user left
// (bar button 0 or Escape: a row created by this opening is removed again) and
// "0" when the discount was deleted.
//
// The dialog is an editor form: its seven boxes Txt(0) to Txt(6) are bound to the
// row's columns, loaded by LlenarCampos and written back by
// GrabarDatosSubFormulario, which writes only the boxes that changed. A test opens
// it with Abrir, drives it with its handlers and reads Resultado() without
// showing it.
#include "baseria/formularios/sub_formulario.h"
#include "plataforma/decimal.h"

#include <QString>
#include <array>

namespace baseria {

class SubAutorizacionDescuento : public SubFormulario {
public:
    // Kinds of discount, with their key column.
    enum Tipo : int {
        DetalleFactura = 0,         // IdDetalle (with IdFactura)
        GlobalFactura = 1,          // IdFactura_Global
        DetalleCompra = 2,          // IdCompraDetalle
        GlobalCompra = 3,           // IdCompraGlobal
        DetalleNotaCliente = 4,     // IdDetalleNotaDebito
        GlobalNotaCliente = 5,      // IdNotaDebito
        DetalleNotaProveedor = 6,   // IdDetalleNotaCredito
        GlobalNotaProveedor = 7,    // IdNotaCredito
        DetalleDespacho = 8,        // IdDetalleDespacho
    };

    explicit SubAutorizacionDescuento(QWidget* padre = nullptr);

    static QString Modificar(const QString& idFactura, const QString& idFacturaDetalle, const QString& idProducto,
                             const QString& valorBase);
    static QString Desc_Global(const QString& idFactura, const QString& valorBase);
    static QString Desc_DetalleCompra(const QString& idCompraDetalle, const QString& idProducto, const QString& valorBase);
    static QString Desc_GlobalCompra(const QString& idCompra, const QString& valorBase);
    static QString Desc_NDetalleCliente(const QString& idDetalleNotaDebito, const QString& idProducto,
                                        const QString& valorBase);
    static QString Desc_GlobalNClientes(const QString& idNotaDebito, const QString& valorBase);
    static QString Desc_NDetalleProveedor(const QString& idDetalleNotaCredito, const QString& idProducto,
                                          const QString& valorBase);
    static QString Desc_GlobalNProveedor(const QString& idNotaCredito, const QString& valorBase);
    static QString Desc_DetalleDespacho(const QString& idDespachoDetalle, const QString& idProducto,
                                        const QString& valorBase);

    // Opens on the row of the key, creating it when missing. `idFactura` is used by
    // kind 0 only, `idProducto` by the line kinds. False (after a message, nothing
    // written) when the base cannot be read or the row cannot be read or written.
    bool Abrir(Tipo tipo, const QString& clave, const QString& idFactura, const QString& idProducto,
               const QString& valorBase);

    // Bar commands: 0 leave, 1 save and leave, 2 delete the discount.
    void Operación(int índice) override;
    // A box's value changed (the percentage box takes a fraction: "0,1" is 10 %).
    void Txt_CambioValor(int índice, const QString& valor);
    // A key seen before the boxes: Escape leaves as bar button 0; F10 and the
    // keypad's plus run the checks only.
    void Tecla(int tecla, Qt::KeyboardModifiers modificadores = Qt::NoModifier);
    // "1" when the discount may be saved; shows the failed checks otherwise.
    QString ValidarInf();

    QString Resultado() const { return resultado_; }
    bool Cerrada() const { return cerrada_; }
    bool FilaNueva() const { return filaNueva_; }
    // Box Txt(i) as shown (the lists: the chosen id), and its value as the user
    // would type it.
    QString TextoTxt(int índice) const;
    void FijarTxt(int índice, const QString& valor);

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;

private:
    void Construir();
    // Shows an amount in box `índice` as a value set by the dialog (it is saved).
    void Mostrar(int índice, plataforma::Decimal valor);
    QString ColumnaClave() const;
    void BorrarFila();
    void Grabar();
    void Cerrar();
    static QString Ejecutar(Tipo tipo, const QString& clave, const QString& idFactura, const QString& idProducto,
                            const QString& valorBase);

    std::array<plataforma::Decimal, 7> valores_{};  // the amounts of Txt(3) to Txt(6)
    Tipo tipo_ = DetalleFactura;
    QString clave_;
    bool verificar_ = false;
    bool filaNueva_ = false;
    bool cerrada_ = false;
    bool cargando_ = false;
    QString resultado_ = QStringLiteral("0");
};

}  // namespace baseria
