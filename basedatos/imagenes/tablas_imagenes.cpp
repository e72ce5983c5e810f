/*
 * Keeps pictures and PDF documents in a store apart from the company's own tables: an attached
 * database on SQLite, a schema on PostgreSQL. Saving a picture reads the store's name from the
 * options, prepares the store, and then finds or creates the picture's slot and fills it. The
 * table definitions drive the creation, the adding of columns and the registered names alike. On
 * SQLite the first use on a connection has to come outside a transaction, because the store is
 * attached then.
 */
#include "basedatos/imagenes/tablas_imagenes.h"

#include "plataforma/procedimientos.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

namespace basedatos {

using plataforma::CategoríaError;
using plataforma::Conexión;
using plataforma::ErrorBaseDatos;
using plataforma::Motor;

namespace {

using namespace basedatos::tipos;

// The key of one picture slot and of one document slot: a second save of the
// same slot from another workstation finds the row instead of adding a twin.
const QStringList kClaveImagen = {"IdFiltro", "Formulario", "NombreImagen", "Img_Index"};
// Formulario is a column of Documentos but not part of this key, so one IdFiltro can hold a given
// NombreDocumento once, whichever form it comes from.
const QStringList kClaveDocumento = {"IdFiltro", "NombreDocumento"};

// Looks only in the given schema, so a table of the same name in the company database does not
// count. The schema is spliced into the SQLite text because an identifier cannot be a bound
// parameter; PrepararAlmacénDocumentos checks it beforehand.
bool ExisteTablaEn(Conexión& c, const QString& esquema, const QString& tabla) {
    if (c.motor() == Motor::SQLite)
        return !c.Consultar(QStringLiteral("SELECT name FROM %1.sqlite_master WHERE type = 'table' AND name = ? "
                                           "COLLATE NOCASE")
                                .arg(esquema),
                            {tabla})
                    .Fin();
    return !c.Consultar(QStringLiteral("SELECT table_name FROM information_schema.tables WHERE table_schema = ? "
                                       "AND table_name = ?"),
                        {PlegarNombre(esquema), PlegarNombre(tabla)})
                .Fin();
}

// The names come back folded by PlegarNombre, so whoever searches the set has to fold the name
// first. A table that does not exist gives an empty set.
QSet<QString> ColumnasEn(Conexión& c, const QString& esquema, const QString& tabla) {
    QSet<QString> r;
    plataforma::Registros f =
        c.motor() == Motor::SQLite
            ? c.Consultar(QStringLiteral("SELECT name FROM pragma_table_info(?, ?)"), {tabla, esquema})
            : c.Consultar(QStringLiteral("SELECT column_name FROM information_schema.columns WHERE table_schema = ? "
                                         "AND table_name = ?"),
                          {PlegarNombre(esquema), PlegarNombre(tabla)});
    for (; !f.Fin(); f.MoverSiguiente()) r.insert(PlegarNombre(f.Campo(0).Texto()));
    return r;
}

// The file of the store beside an SQLite company file: "empresa.sqlite" and the
// store DOC give "empresa_DOC.sqlite". A database in memory has its store in memory.
QString ArchivoAlmacén(const QString& principal, const QString& nombre) {
    // An empty name and a "file:" URI are also treated as having no file to stand beside. Such a
    // store is lost when the connection closes.
    if (principal.isEmpty() || principal == QLatin1String(":memory:") || principal.startsWith(QLatin1String("file:")))
        return QStringLiteral(":memory:");
    const QFileInfo fi(principal);
    const QString sufijo = fi.suffix().isEmpty() ? QStringLiteral("sqlite") : fi.suffix();
    // Only the last suffix is split off: "mi.empresa.db" with DOC gives "mi.empresa_DOC.db".
    return fi.absoluteDir().filePath(fi.completeBaseName() + u'_' + nombre + u'.' + sufijo);
}

void Adjuntar(Conexión& c, const QString& esquema) {
    // Field 1 of database_list is the schema name. Leaving here when it is already attached lets
    // every save call this again, even inside a transaction, since the check below is not reached.
    for (plataforma::Registros r = c.Consultar(QStringLiteral("PRAGMA database_list")); !r.Fin(); r.MoverSiguiente())
        if (r.Campo(1).Texto().compare(esquema, Qt::CaseInsensitive) == 0) return;
    if (c.NivelTransacción() > 0)
        throw ErrorBaseDatos(CategoríaError::Otro,
                             QStringLiteral("El almacén de documentos no se puede abrir dentro de una transacción."));
    const QString archivo = ArchivoAlmacén(c.NombreBaseDatos(), esquema);
    // An attach opens the file as the company file was opened: a company opened
    // without leave to create files could never make its store. The store's
    // file is made here first.
    if (archivo != QLatin1String(":memory:") && !QFileInfo::exists(archivo))
        plataforma::AbrirSQLite(archivo, true)->Consultar(QStringLiteral("SELECT 1"));
    c.Ejecutar(QStringLiteral("ATTACH DATABASE ? AS %1").arg(esquema), {archivo});
}

}  // namespace

// PrepararAlmacénDocumentos walks this list, so a column added here also reaches stores that
// already exist, and a table added here is created inside the store.
std::vector<Tabla> TablasImagenes() {
    return {
        // One stored picture. FC and Hora are the date and minute of the last save
        // as "dd/mm/yyyy" and "hh:mm"; Versión counts the saves, so a copy made from
        // an earlier save is never taken for the current one.
        {QStringLiteral("Imagenes"),
         {
             {"Id", Id},
             {"Imagen", Binario},
             {"IdUsuario", Texto, "''"},
             {"IdFiltro", Texto, "''"},
             {"Formulario", Texto, "''"},
             {"NombreImagen", Texto, "''"},
             {"Img_Index", Entero},
             {"Hora", Texto, "'00:00'"},
             {"FC", Texto, "'01/01/1900'"},
             {"Versión", Entero},
         }},
        // One stored PDF document of a record.
        {QStringLiteral("Documentos"),
         {
             {"Id", Id},
             {"Documento", Binario},
             {"IdUsuario", Texto, "''"},
             {"IdFiltro", Texto, "''"},
             {"Formulario", Texto, "''"},
             {"NombreDocumento", Texto, "''"},
             {"Hora", Texto, "'00:00'"},
             {"FC", Texto, "'01/01/1900'"},
             {"Versión", Entero},
         }},
    };
}

// Stands apart from TablasImagenes so that this table is not created in the document store.
std::vector<Tabla> TablasConfiguraciónImágenes() {
    return {
        {QStringLiteral("Conf_ImagenesTablas"),
         {
             {"IdConfImagen", Id},
             {"TablaDatos", Texto, "''"},
             {"Directorio", Texto, "''"},
             {"Nombre", Texto, "''"},
             {"Ancho", Decimal, "100"},
             {"Alto", Decimal, "100"},
         },
         {{{"TablaDatos"}, true}}},
    };
}

// The name is spliced into SQL, so only letters, digits and underscores pass, with no digit first:
// "DOC_2" is accepted, "2DOC" is not. The 63 characters are PostgreSQL's usual limit for an
// identifier. "main" and "temp" are SQLite's own schemas and "public" is PostgreSQL's default one.
bool NombreAlmacénVálido(const QString& nombre) {
    static const QRegularExpression kIdentificador(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]{0,62}$"));
    return kIdentificador.match(nombre).hasMatch() && nombre.compare(QLatin1String("main"), Qt::CaseInsensitive) != 0 &&
           nombre.compare(QLatin1String("temp"), Qt::CaseInsensitive) != 0 &&
           nombre.compare(QLatin1String("public"), Qt::CaseInsensitive) != 0;
}

// Can be called again on a finished store: what exists is kept and only what is lacking is added.
// The attach comes before the transaction because it cannot run inside one.
void PrepararAlmacénDocumentos(Conexión& c, const QString& esquema) {
    if (!NombreAlmacénVálido(esquema))
        throw ErrorBaseDatos(CategoríaError::Otro,
                             QStringLiteral("«%1» no sirve como nombre del almacén de documentos.").arg(esquema));
    const Motor motor = c.motor();
    if (motor == Motor::SQLite) Adjuntar(c, esquema);
    plataforma::EnTransacción(c, [&] {
    if (motor == Motor::PostgreSQL) c.Ejecutar(QStringLiteral("CREATE SCHEMA IF NOT EXISTS %1").arg(esquema));
    for (const Tabla& t : TablasImagenes()) {
        const QString nombre = esquema + u'.' + t.nombre;
        if (!ExisteTablaEn(c, esquema, t.nombre)) {
            Tabla calificada = t;
            calificada.nombre = nombre;
            c.Ejecutar(SqlCrearTabla(calificada, motor));
        } else {
            // Only missing columns are added; the type of an existing one is left alone. The Id
            // column is skipped because a key that numbers itself cannot be added to an SQLite
            // table by ALTER TABLE.
            const QSet<QString> existentes = ColumnasEn(c, esquema, t.nombre);
            for (const Columna& col : t.columnas)
                if (!existentes.contains(PlegarNombre(col.nombre)) && col.tipo != TipoDato::Id)
                    c.Ejecutar(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3")
                                   .arg(nombre, col.nombre, SqlTipoColumna(col, motor, true)));
        }
        // Any table other than Imagenes takes the document key, so a third table in the list would
        // need a case of its own.
        const QStringList& clave = t.nombre == QLatin1String("Imagenes") ? kClaveImagen : kClaveDocumento;
        const QString índice = QStringLiteral("ix_%1_ranura").arg(t.nombre);
        // SQLite wants the schema on the index name and a bare table name; PostgreSQL wants it on
        // the table and puts the index in the same schema.
        if (motor == Motor::SQLite)
            c.Ejecutar(QStringLiteral("CREATE UNIQUE INDEX IF NOT EXISTS %1.%2 ON %3 (%4)")
                           .arg(esquema, índice, t.nombre, clave.join(QStringLiteral(", "))));
        else
            c.Ejecutar(QStringLiteral("CREATE UNIQUE INDEX IF NOT EXISTS %1 ON %2 (%3)")
                           .arg(índice, nombre, clave.join(QStringLiteral(", "))));
    }
    });
}

QString NombreAlmacénDe(Conexión& c) {
    plataforma::Registros r =
        c.Consultar(QStringLiteral("SELECT Valor FROM OpcionesDelSistema WHERE IdConfiguración = 900"));
    const QString v = r.Fin() || r.Campo(0).EsNulo() ? QString() : r.Campo(0).TextoInvariante().trimmed();
    // A missing row, a null, a blank, "0" or a name that fails the check all lead to DOC, so the
    // result can be used as a schema name.
    if (v.isEmpty() || v == QLatin1String("0") || !NombreAlmacénVálido(v)) return QStringLiteral("DOC");
    return v;
}

void GrabarImagenAlmacén(Conexión& c, const QString& idFiltro, const QString& formulario, const QString& nombre,
                         int índice, const QByteArray& bytes) {
    const QString esquema = NombreAlmacénDe(c);
    // Has to run before the transaction below, or a first save on SQLite would be refused at the
    // attach.
    PrepararAlmacénDocumentos(c, esquema);
    const QString T = esquema + QStringLiteral(".Imagenes");
    const QDateTime ahora = QDateTime::currentDateTime();
    const QString fc = ahora.toString(QStringLiteral("dd/MM/yyyy")), hora = ahora.toString(QStringLiteral("hh:mm"));
    plataforma::EnTransacción(c, [&] {
        const plataforma::Valores ranura{idFiltro, formulario, nombre, índice};
        plataforma::Registros r = c.Consultar(
            QStringLiteral("SELECT Id FROM %1 WHERE IdFiltro = ? AND Formulario = ? AND NombreImagen = ? AND Img_Index = ?")
                .arg(T),
            ranura);
        plataforma::Valor id = r.Fin() ? plataforma::Valor() : r.Campo(0);
        // A new row receives only its slot here. The UPDATE below fills new and existing rows
        // alike, so the first save leaves Versión at 1 and the next at 2.
        if (r.Fin())
            id = c.InsertarDevolviendoId(
                QStringLiteral("INSERT INTO %1 (IdFiltro, Formulario, NombreImagen, Img_Index) VALUES (?, ?, ?, ?)").arg(T),
                ranura, QStringLiteral("Id"));
        c.Ejecutar(QStringLiteral("UPDATE %1 SET Imagen = ?, FC = ?, Hora = ?, Versión = COALESCE(Versión, 0) + 1 WHERE Id = ?")
                       .arg(T),
                   {bytes, fc, hora, id});
    });
}

void RegistrarProcedimientosImagenes() {
    // Taking the names from the table definitions means a new column is registered without an edit
    // here.
    for (const Tabla& t : TablasImagenes()) {
        plataforma::RegistrarNombreCanónico(t.nombre);
        for (const Columna& c : t.columnas) plataforma::RegistrarNombreCanónico(c.nombre);
    }
    plataforma::RegistrarProcedimiento(
        QStringLiteral("PrepararAlmacenDocumentos"), {QStringLiteral("Esquema")},
        [](Conexión& c, const plataforma::Parámetros& p) {
            PrepararAlmacénDocumentos(c, plataforma::ValorParámetro(p, QStringLiteral("Esquema")).Texto());
            return plataforma::ResultadoProcedimiento{};
        },
        // No transaction of its own: an SQLite attach cannot run inside one. The
        // procedure opens its own transaction for the tables.
        true);
}

}  // namespace basedatos
