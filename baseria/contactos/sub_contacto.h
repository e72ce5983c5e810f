#pragma once
// The contact card: the modal editor of one contact (Contactos), found or
// created from its document number on a validation panel. Two variants share
// one logic and differ by a table of fields: SubContacto, the plain card, and
// SubContactoElectronico, the card for electronic invoicing, which adds the
// person type, tax details and fiscal responsibilities (two grids whose codes
// are summarised in the card), language, country, neighbourhood, trade
// registration, postal code, the notification switch and the customer terms
// (Clientes).
//
// Registry names (arguments and answers are texts):
//   "SubContacto"                  {"Nuevo"} or {"Modificar", id}
//   "SubContactoElectronico"       {"Nuevo"} or {"Modificar", id}
// "Nuevo" answers the contact id found or created, "0" when a contact created by
// the opening was discarded by leaving, an empty text when no document was
// validated; "Modificar" answers an empty text.
//
// Leaving a card whose contact it created deletes that contact and what the
// opening made for it, in one transaction. Saving writes the changed fields of
// Contactos, the customer terms and the holder document in one transaction; a
// failed save keeps the card open with the database's message.
#include "baseria/formularios/sub_formulario.h"

#include <QLabel>
#include <QString>
#include <array>
#include <map>
#include <vector>

class QLineEdit;
class QPushButton;

namespace telarin {
class GridEditable;
}

namespace baseria {

class FichaContacto : public SubFormulario {
public:
    enum class Variante { Simple, Electrónica };

    explicit FichaContacto(Variante variante, QWidget* padre = nullptr);

    // New mode: the validation panel over the card, no contact yet.
    void IniciarNuevo();
    // Loads an existing contact.
    void IniciarModificar(const QString& idContacto);

    // --- Handlers (tests call them as the controls would) ---
    // The number on the validation panel was confirmed.
    void TxtCedula_CambioValor(const QString& número);
    // A bound field changed.
    void Txt_CambioValor(int índice);
    // The holder document changed.
    void TxtDocumento_CambioValor();
    // 0 leave, 1 save; other indexes do nothing.
    void Operación(int índice) override;
    // Esc leaves, F10 saves.
    bool Tecla(int tecla);
    // 0 opens the tax-detail panel, 1 the responsibilities panel.
    void Cmd_Click(int índice);
    // Bar of a tax panel (0 tax details, 1 responsibilities): 0 and 1 hide it,
    // 2 deletes the current row, 3 adds a row.
    void Detalle_Operación(int panel, int índice);
    // A new row for the contact in the panel's table.
    void AgregarDetalle(int panel);
    // A cell of a tax grid changed: the lookup column copies its code.
    void Detalle_CambioColumna(int panel, int fila, int columna, const QString& datosRegistro);
    // Rebuild the summary fields from the rows, in their order.
    void GrabarTributos();
    void GrabarResponsabilidades();

    // Chooses a list value of a field (as picking a row of its list would).
    void ElegirValor(int índice, const QString& valor);

    // --- State ---
    Variante Tipo() const { return variante_; }
    const QString& IdContacto() const { return idContacto_; }
    bool ContactoNuevo() const { return nuevo_; }
    bool Cerrada() const { return cerrada_; }
    bool PanelValidaciónVisible() const;

    // --- Controls ---
    telarin::TextBox* TxtCedula = nullptr;
    QLineEdit* TxtDocumento = nullptr;
    std::vector<telarin::TextBox*> TxtCliente;  // the customer terms (electronic card)
    QWidget* FondoCliente = nullptr;
    std::map<int, QLabel*> LblTítulos;          // by field index; 90 is the "DV" caption
    std::array<QLabel*, 2> Lbl{};               // the name captions of the electronic card
    std::array<QPushButton*, 2> Cmd{};
    std::array<QWidget*, 2> FrmDetalle{};       // FrmDetalleTributario, FrmResponsabilidades
    std::array<telarin::GridEditable*, 2> MsDetalle{};

private:
    void Construir();
    void ConstruirPanelDetalle(int panel);
    void ElegirContacto(bool asegurarCliente);
    void CargarContacto();
    void CargarGrids();
    void CalcularDigito();
    void RevisarTipoContacto();
    void FiltrarCiudadDepartamento();
    void MostrarDígito();
    QString CampoLista(int índice, int campo) const;
    void GrabarTitular();
    void Resumen(int panel);
    void Cerrar();

    Variante variante_;
    QString idContacto_;
    bool nuevo_ = false;
    bool titularCambió_ = false;
    bool cerrada_ = false;
};

class SubContacto : public FichaContacto {
public:
    explicit SubContacto(QWidget* padre = nullptr) : FichaContacto(Variante::Simple, padre) {}
    static QString Nuevo();
    static void Modificar(const QString& idRegistroAux);
};

class SubContactoElectronico : public FichaContacto {
public:
    explicit SubContactoElectronico(QWidget* padre = nullptr) : FichaContacto(Variante::Electrónica, padre) {}
    static QString Nuevo();
    static void Modificar(const QString& idRegistroAux);
};

// Registers both cards by name.
void RegistrarFichasContacto();

}  // namespace baseria
