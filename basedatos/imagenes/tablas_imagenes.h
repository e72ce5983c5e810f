#pragma once
// The document store: the pictures (Imagenes) and PDF documents (Documentos) of
// records, kept apart from the company tables. On SQLite the store is a second
// database file attached to the company connection; on PostgreSQL it is a second
// schema of the company database, so that one backup holds both.
//
// The control library prepares the store on its connection by calling the
// procedure "PrepararAlmacenDocumentos" with the store's name (@Esquema): on
// SQLite it attaches the store's file ("empresa.sqlite" and DOC give
// "empresa_DOC.sqlite" beside it; an attach cannot run inside a transaction, so
// the first use must come outside one), on PostgreSQL it creates the schema; then
// it creates the two tables when they are missing and adds missing columns, like
// the generic upgrade of the company schema.
#include "basedatos/esquema.h"

#include <vector>

namespace basedatos {

// The two tables, with unqualified names.
std::vector<Tabla> TablasImagenes();

// Tables of the company database about pictures: Conf_ImagenesTablas, the
// pictures of a print template's picture columns per detail source (the file
// prefix Directorio + Nombre and the scale in percent).
std::vector<Tabla> TablasConfiguraciónImágenes();

// Whether a text can name the store (a plain identifier of at most 63 characters).
bool NombreAlmacénVálido(const QString& nombre);

// Attaches or creates the store `esquema` and creates or upgrades its tables.
// Throws ErrorBaseDatos.
void PrepararAlmacénDocumentos(plataforma::Conexión& c, const QString& esquema);

// The store's name as option 900 of OpcionesDelSistema gives it; "DOC" when the
// option is missing, "0" or no valid name.
QString NombreAlmacénDe(plataforma::Conexión& c);

// Stores `bytes` as the picture of a slot (record key, form, name, position),
// inserting its row or replacing its picture with a new version. Prepares the
// store first, so it must run outside a transaction. Throws ErrorBaseDatos.
void GrabarImagenAlmacén(plataforma::Conexión& c, const QString& idFiltro, const QString& formulario,
                         const QString& nombre, int índice, const QByteArray& bytes);

// Registers "PrepararAlmacenDocumentos" and the spelling of the tables' columns.
void RegistrarProcedimientosImagenes();

}  // namespace basedatos
