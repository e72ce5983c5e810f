#pragma once
// The parties of the company: one contact per person or firm (Contactos), its
// customer and supplier roles (Clientes, Proveedores, keyed by the contact id),
// and the views the documents and dialogs read them through (ContactosConsulta,
// ClientesConsulta, ProveedoresConsulta, Empleados). They join the company
// schema next to TablasEmpresa().
#include "basedatos/esquema.h"

#include <vector>

namespace basedatos {

// The most characters each part of a contact's name (Empresa, Nombres,
// PrimerApellido, SegundoApellido) holds: the cards refuse a longer one.
inline constexpr int LargoNombreContacto = 100;

std::vector<Tabla> TablasContactos();
std::vector<Vista> VistasContactos();

// The statements, in order, that keep Contactos.NombreCompleto equal to the name
// made of Empresa, Nombres, PrimerApellido and SegundoApellido on every insert
// and update, whoever writes the row (triggers of the engine), and fill it for
// the rows already there. Repeatable: they run on every schema upgrade.
// They end with the unique index on Usuarios.Login.
std::vector<QString> GuionesContactos(plataforma::Motor motor);
std::vector<QString> GuionesNombreContactos(plataforma::Motor motor);

// The contacts every company database holds: 0 the cash customer, 2 the general
// customer, 3 the default customer of new orders, 69 the special customer; each
// with its customer row. Repeatable: rows already there are left as they are.
void CargarContactosFijos(plataforma::Conexión& c);

}  // namespace basedatos
