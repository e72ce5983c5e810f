#pragma once
// What every contact and customer card shares: the document-number check that
// finds or creates the contact, the customer role of a contact, loading and
// saving the boxes bound to a role table, and removing a contact that an
// opening created when the card is left.
//
// Every value is bound; a new contact takes its id from its own insert. A
// failed read never counts as "not found": nothing is created then.
#include "plataforma/valor.h"

#include <QString>
#include <optional>
#include <vector>

namespace telarin {
class TextBox;
}

namespace baseria {

// The contact id as a number; nothing when the text is not a whole number above 0.
std::optional<long long> IdContactoVálido(const QString& id);

// Makes sure the contact has its Clientes row (IdCliente = the contact, the
// session user). Answers true when the row was created now, false when it was
// there or the id is not above 0; nothing when a read or the insert failed
// (after the database's message).
// `idUsuario` empty: the business library's session user.
std::optional<bool> ValidarCliente(const QString& idContacto, const QString& idUsuario = QString());

// The same for the supplier role (Proveedores). An id that is not above 0 is
// refused as ValidarCliente refuses it: no supplier row is made for it.
std::optional<bool> ValidarProveedor(const QString& idContacto, const QString& idUsuario = QString());

// Loads each box from the column its DataField names of the row of `tabla`
// whose `clave` equals `id`. A box whose column the row lacks keeps its value.
// A failure shows its message and stops the loading.
void LlenarCamposClientesProveedor(const std::vector<telarin::TextBox*>& cajas, const QString& tabla,
                                   const QString& clave, const QString& id);

// Writes the boxes whose value changed since loading into the row, in one
// UPDATE, and marks them as saved. Writes nothing when none changed. Throws
// plataforma::ErrorBaseDatos (for callers that save inside a transaction).
void EscribirCambios(const std::vector<telarin::TextBox*>& cajas, const QString& tabla, const QString& clave,
                     long long id);

// Why the name that the boxes bound to Empresa, Nombres, PrimerApellido and
// SegundoApellido hold cannot be saved: none of them written, or one longer than
// basedatos::LargoNombreContacto. Nothing when it can.
std::optional<QString> NombreContactoInválido(const std::vector<telarin::TextBox*>& cajas);

// The customer-role boxes of a card into Clientes row `idCliente`. True when
// written or nothing changed; false after the database's message.
bool GrabarCamposCliente(const std::vector<telarin::TextBox*>& cajas, const QString& idCliente);

// The supplier-role boxes of a card into Proveedores row `idProveedor`.
bool GrabarCamposProveedores(const std::vector<telarin::TextBox*>& cajas, const QString& idProveedor);

// The outcome of the document-number check.
struct ContactoElegido {
    QString id;          // the contact found or created
    bool nuevo = false;  // created by this check
};

// The document-number check of the cards' validation panel: refuses a number
// of 3 characters or fewer ("No es un documento valido intente de nuevo"), finds
// the contact by DocNúmero, or asks "¿Desea crearlo?" and creates it for the
// session user (with SWEmpleado 1 when `empleado`). Shows `avisoExiste` (with
// the information icon) for a contact that was there. Nothing when refused,
// declined or failed.
std::optional<ContactoElegido> ValidarDocumentoContacto(const QString& número, const QString& avisoExiste,
                                                        bool empleado = false, const QString& idUsuario = QString());

// The notice of an existing contact on the customer cards.
inline const QString kAvisoClienteExiste = QStringLiteral(
    "Ya existe un cliente con este número de documento,\r Revise y modifique los datos necesarios");

// Deletes, in one transaction, a contact created by an opening and everything
// made for it then: its customer and supplier rows, tax details,
// responsibilities, holder document, references, studies, jobs, branches, bank
// accounts, contracts and their payroll novelties. False after the database's message (nothing is deleted then).
bool BorrarContactoCreado(const QString& id);

// The check digit of a tax id as the cards show it: empty when the number
// cannot carry one (letters, too long).
QString DígitoDeDocumento(const QString& número);

}  // namespace baseria
