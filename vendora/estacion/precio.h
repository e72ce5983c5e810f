#pragma once
// The dialogs that change one order line after it was added:
//  - SubModificarItem (order station): the quantity, or deletes the line
//    unless it is in the kitchen queue;
//  - SubCambiarPrecio2 (other workstations): quantity, unit price and
//    discount, with an authorisation for price and discount changes when
//    "swAut_Descuentos" is 1, and deletion guarded by "swPermitirBorrar" and
//    "SwPermisoBorrar" for queued lines;
//  - SubCambiarPrecio: price, quantity, note and product of a line of a sale
//    grid in memory, as one "|" record; touches no table.
// Results of the first two: the line id (saved, cancelled, refused), "0" Esc,
// "-1" the line was deleted, "-2" "Cambiar mesa" (SubCambiarPrecio2). Every
// save is one transaction that first reads the line's account locked and
// refuses one paid, voided or merged on another workstation since the dialog
// opened (the message says which; the dialog closes and its host reads the
// lines again); then the changed columns, the record of the authorisation and
// the stock exits of the line's recipe follow the quantity.
#include "plataforma/conexion.h"
#include "plataforma/decimal.h"
#include "vendora/estacion/dialogo_tactil.h"

#include <QString>
#include <functional>
#include <vector>

class QComboBox;
class QLineEdit;

namespace vendora {

class Teclado;

class DiálogoLínea : public DiálogoTáctil {
public:
    // Keypad handlers.
    void Escribir(const QString& número);
    void Borrar();
    virtual void Validar() {}
    // The box the keypad types into (as when it receives the focus).
    void EnfocarCaja(int índice);
    // The user typed in a box and left it.
    void EscribirCaja(int índice, const QString& texto);

    plataforma::Decimal ValorCaja(int índice) const { return cajas_.at(std::size_t(índice)).valor; }
    bool CajaCambiada(int índice) const { return cajas_.at(std::size_t(índice)).cambiada; }
    QString TextoCaja(int índice) const;
    int Objetivo() const { return objetivo_; }
    Teclado* teclado() const { return teclado_; }

    void Guardar();              // "Guardar" (also F10)
    virtual void BorrarRegistro() = 0;  // "Borrar registro"
    void Tecla(int código) override;
    void Operación(int índice) override;

protected:
    struct Caja {
        QString columna;
        int formato;
        bool porcentaje;
        QLineEdit* edit = nullptr;
        plataforma::Decimal valor;
        bool cambiada = false;
        // What the keypad typed since the box was last filled ("2,"); empty
        // when the keypad is not typing in it.
        QString tecleado;
    };
    DiálogoLínea(const QString& título, QWidget* padre);
    void AgregarCaja(const QString& columna, const QString& rótulo, int formato, bool porcentaje);
    void Cargar(const QString& idRegistro);
    void MostrarCaja(int índice);
    // Writes the given boxes (those changed among them) into the line, and
    // rescales the recipe's stock exits when the quantity is written; one
    // transaction, after `antes` (the authorisation record). False after the
    // database's message.
    bool Escribir(const std::vector<int>& cajas, const std::function<void(plataforma::Conexión&)>& antes = {});
    virtual void GuardarLínea() = 0;
    bool ReglaReducirCantidad(std::function<void(plataforma::Conexión&)>& registro);
    bool eventFilter(QObject* o, QEvent* e) override;

    QString idRegistro_;
    std::vector<Caja> cajas_;
    int objetivo_ = 0;
    bool primerDígito_ = false;
    Teclado* teclado_ = nullptr;
};

class SubModificarItem : public DiálogoLínea {
public:
    explicit SubModificarItem(QWidget* padre = nullptr);
    static QString Modificar(const QString& idRegistro);
    void Preparar(const QString& idRegistro);
    void BorrarRegistro() override;
    void Cancelar();

protected:
    void GuardarLínea() override;
};

class SubCambiarPrecio2 : public DiálogoLínea {
public:
    explicit SubCambiarPrecio2(QWidget* padre = nullptr);
    static QString Modificar(const QString& idRegistro);
    void Preparar(const QString& idRegistro);
    void BorrarRegistro() override;
    void CambiarMesa();
    void Validar() override;

protected:
    void GuardarLínea() override;
};

// The stock exits of a line's recipe follow its quantity: each exit of the
// line (NúmeroVenta) for a component of the dish's recipe becomes the recipe
// quantity times the line's quantity. On the given connection, in its
// transaction.
void ReescalarComponentes(plataforma::Conexión& c, long long número);

class SubCambiarPrecio : public DiálogoTáctil {
public:
    explicit SubCambiarPrecio(QWidget* padre = nullptr);
    // "price|quantity|note|product"; answers the record edited, or the one
    // given when left by Esc or the title bar.
    static QString Cambiar(const QString& infProducto);
    void Preparar(const QString& infProducto);
    void Guardar();
    void FijarCampo(int índice, const QString& valor);
    void Tecla(int código) override;
    void Operación(int índice) override;

private:
    QString registro_;
    QLineEdit* txt_[3] = {nullptr, nullptr, nullptr};
    QComboBox* producto_ = nullptr;
};

}  // namespace vendora
