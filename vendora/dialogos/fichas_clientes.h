#pragma once
// The point of sale's customer dialogs:
// - SubClienteDocumento, the chooser of a document's customer by name or
//   document number, which can create one through the electronic contact card
//   (registry "SubClienteDocumento": {customer id}, answers the chosen id;
//   Esc answers "3").
// - SubCliente, the customer card (contact data and customer terms), and
//   SubPaciente, the person card (personal, address, health insurance and a
//   reference), both opened on a document-number validation panel that finds
//   or creates the contact (registry "SubCliente" and "SubPaciente": {"Nuevo"}
//   answers the contact id, "0" when left, and on the customer card "2" or "69"
//   for its "General" and "Especial" buttons; {"Modificar", id} answers the id
//   ("0" when left) on the customer card, an empty text on the person card).
//
// Leaving a card whose contact it created deletes that contact and its
// customer row in one transaction. Saving writes the changed boxes of
// Contactos and Clientes in one transaction; a failed save keeps the card open.
#include "baseria/formularios/sub_formulario.h"

#include <QString>
#include <array>
#include <vector>

class QPushButton;

namespace vendora {

class SubClienteDocumento : public baseria::SubFormulario {
public:
    explicit SubClienteDocumento(QWidget* padre = nullptr);
    static QString Nuevo(const QString& idClienteAux);

    void Iniciar(const QString& idClienteAux);
    // A box chose a customer: `valor` is its list row or the bare id; the choice
    // becomes the row's id.
    void Txt_CambioValor(int índice, const QString& valor);
    // "Crear cliente" (and the keypad's "+").
    void CrearCliente();
    // The bar, Cmd(0) and F10 close; Esc closes with "3".
    void Operación(int índice) override;
    bool Tecla(int tecla, Qt::KeyboardModifiers modificadores = Qt::NoModifier);

    const QString& Elección() const { return elección_; }
    bool Cerrada() const { return cerrada_; }
    std::array<QPushButton*, 2> Cmd{};

private:
    void Cerrar();
    QString elección_;
    bool cerrada_ = false;
};

// What the two cards share: the validation panel, the contact they hold, and
// their leave and save rules.
class FichaPorDocumento : public baseria::SubFormulario {
public:
    explicit FichaPorDocumento(QWidget* padre = nullptr);

    void IniciarNuevo();
    void IniciarModificar(const QString& idContacto);
    // The number on the validation panel was confirmed.
    void TxtNúmero_CambioValor(const QString& número);
    // 0 leave, 1 save.
    void Operación(int índice) override;

    const QString& IdContacto() const { return idContacto_; }
    const QString& Resultado() const { return resultado_; }
    bool ContactoNuevo() const { return nuevo_; }
    bool Cerrada() const { return cerrada_; }
    bool PanelVisible() const;
    telarin::TextBox* TxtNúmero = nullptr;
    std::vector<telarin::TextBox*> TxtCliente;

protected:
    // Builds the validation panel with its caption, over `alto` twips.
    QWidget* CrearPanel(const QString& título, double ancho, double alto);
    // The card's own steps after a contact was found or created.
    virtual void ContactoElegido(bool existía) { (void)existía; }
    void Cerrar(const QString& resultado);
    QString idContacto_;
    QString resultado_;
    bool nuevo_ = false;
    bool cerrada_ = false;

private:
    void Cargar();
};

class SubCliente : public FichaPorDocumento {
public:
    explicit SubCliente(QWidget* padre = nullptr);
    static QString Nuevo();
    static QString Modificar(const QString& idRegistroAux);

    void Txt_CambioValor(int índice);
    // "General" (2) and "Especial" (69).
    void Fijo(int idCliente);
    bool Tecla(int tecla);
    std::array<QPushButton*, 2> CmdFijo{};
};

class SubPaciente : public FichaPorDocumento {
public:
    explicit SubPaciente(QWidget* padre = nullptr);
    static QString Nuevo();
    static void Modificar(const QString& idRegistroAux);
    void Txt_CambioValor(int índice);

protected:
    void ContactoElegido(bool existía) override;
};

void RegistrarFichasClientes();

}  // namespace vendora
