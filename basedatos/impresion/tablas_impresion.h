#pragma once
// The print templates of the company database: the table Impresión, the views
// the shipped templates are bound to, and the shipped templates themselves
// (readable XML in plantillas/, compiled into the library).
#include "basedatos/esquema.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace basedatos {

std::vector<Tabla> TablasImpresión();
std::vector<Vista> VistasImpresión();
// The print views of the back office's documents (purchases, purchase orders,
// supplier notes, dispatches, deals), which read the tables and views of those
// documents: the schema adds them after them.
std::vector<Vista> VistasImpresiónOficina();

struct PlantillaIncluida {
    int id = 0;
    QString nombre;
    int dobleCara = 0;
    QString xml;  // the document in the XML form of plataforma/contenedor_documento.h
};
// The templates shipped with the program, in id order.
std::vector<PlantillaIncluida> PlantillasIncluidas();

// Stores every shipped template whose id has no row yet. Throws ErrorBaseDatos;
// a template whose XML is damaged throws too (it is part of the program).
void CargarPlantillasIncluidas(plataforma::Conexión& c);

// The upgrade of an existing company's templates: each shipped template whose
// stored document is a version shipped before (recognised by its fingerprint,
// so never edited by the company), or empty, is replaced by the one shipped
// now; one the company edited is kept as it is. A template no earlier version
// shipped is added; one an earlier version shipped that the company has not got
// (removed) is not. Answers "id name" of each replaced and each kept.
struct ActualizaciónPlantillas {
    QStringList reemplazadas, conservadas;
};
ActualizaciónPlantillas ActualizarPlantillasIncluidas(plataforma::Conexión& c);

// The demo invoices the templates print: a paid invoice of a closed cash day and
// an open pre-bill. Only on a database without invoices.
void CargarFacturasDemo(plataforma::Conexión& c);

// The other demo documents the shipped templates print: the cash day of the demo
// invoices, two cash receipts, a payment voucher, a customer note, a quote and a
// stock entry and exit. Each kind only when its first row is missing.
void CargarDocumentosDemoImpresión(plataforma::Conexión& c);

}  // namespace basedatos
