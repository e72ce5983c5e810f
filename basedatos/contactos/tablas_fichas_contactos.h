#pragma once
// What the contact and customer cards read besides the contacts themselves:
// the holder document of a contact's bank account, its tax details and fiscal
// responsibilities, the lookup tables of the cards' lists (document types,
// regimes, departments and cities, banks, economic activities, person types,
// languages, countries, price lists, currencies, tax details and
// responsibilities), the employment contracts the person card reads, and the
// small views of the point-of-sale lists (sales and payments of the day,
// product sub-categories and departments, serial history).
#include "basedatos/esquema.h"

#include <vector>

namespace basedatos {

std::vector<Tabla> TablasFichasContactos();
std::vector<Vista> VistasFichasContactos();

// First rows of the lookup tables (document types with and without check
// digit, person types, regimes, a few departments and cities, banks, tax
// details and responsibilities). Repeatable.
void CargarListasContactos(plataforma::Conexión& c);

// The demo company's share: the lists above and two more delivery employees.
void CargarDemoFichasContactos(plataforma::Conexión& c);

}  // namespace basedatos
