/*
 * Keeps the last-saved figures of a document apart while an opening edits it, and builds the SQL
 * by which readers choose between them and the live rows. A registry of kinds, matched by header
 * table, says what each document copies and lets go. Taking writes a marker row in
 * EdicionesGrabadas and then the copies; letting go removes them in the same order and lets the
 * kind recount. The marker drives both sides: the conditions built here test it, with the
 * connection's number where the opening must see its own typing. Taking has to come before the
 * opening's first write, or the copies would hold typed rows.
 */
#include "basedatos/documentos/valor_grabado.h"
#include "basedatos/tesoreria/grabados_proveedores.h"

#include <QCoreApplication>

#include <atomic>
#include <vector>

namespace basedatos {

namespace {

// Built on first use, so a registration works however early it comes. Adding a kind can move the
// elements: a pointer got from ClaseDe holds only until the next registration.
std::vector<ClaseGrabada>& ClasesRegistradas() {
    static std::vector<ClaseGrabada> clases;
    return clases;
}

// The kinds registered when the first reader asks.
void RegistrarClasesPropias();

const ClaseGrabada* ClaseDe(const QString& encabezado) {
    // The static's initialiser runs the registration once, at the first lookup. What it calls must
    // not come back through ClaseDe, which would re-enter this same initialisation.
    static const bool propias = (RegistrarClasesPropias(), true);
    (void)propias;
    for (const ClaseGrabada& k : ClasesRegistradas())
        if (k.encabezado.compare(encabezado, Qt::CaseInsensitive) == 0) return &k;
    return nullptr;
}

// The number pg_backend_pid() answers on an SQLite connection; none (every
// reader, this one too, then reads the saved figures) where the function was
// not registered when it opened: the opening's write never depends on it.
plataforma::Valor NúmeroConexiónSQLite(plataforma::Conexión& c) {
    // A statement that names an unknown function fails on SQLite without spoiling the open
    // transaction, so the error can be caught and the write goes on. On PostgreSQL it would abort
    // the transaction, hence the separate path there.
    try {
        return c.Consultar(QStringLiteral("SELECT pg_backend_pid()")).Campo(0);
    } catch (const plataforma::ErrorBaseDatos&) {
        return plataforma::Valor::Nulo();
    }
}

// Also finds the entries whose copy belongs to the kind (deLaClase), so a caller about to write or
// delete in the copy must test that flag itself.
const LíneasImpresas* LíneasDe(const QString& encabezado) {
    for (const LíneasImpresas& l : LíneasImpresasGrabadas())
        if (l.encabezado.compare(encabezado, Qt::CaseInsensitive) == 0) return &l;
    return nullptr;
}

}  // namespace

const std::vector<LíneasImpresas>& LíneasImpresasGrabadas() {
    // Each list of columns includes the entry's own key, because the copy is indexed, filtered and
    // emptied by it. The same list makes the copy's table, fills it and is what the print views
    // select, so a column added here reaches all of them; a database that already has the copy
    // needs it too.
    static const std::vector<LíneasImpresas> líneas = {
        {QStringLiteral("Facturas"), QStringLiteral("FacturasDetalles"), QStringLiteral("IdFactura"),
         QStringLiteral("FacturasDetallesGrabados"),
         {QStringLiteral("Número"), QStringLiteral("IdFactura"), QStringLiteral("IdProducto"), QStringLiteral("Cantidad"),
          QStringLiteral("PrecioUnidad"), QStringLiteral("IvaPorcentaje"), QStringLiteral("ICO_Porcentaje"),
          QStringLiteral("Nota")}},
        {QStringLiteral("RecibosCaja"), QStringLiteral("Reciboscajadetalle"), QStringLiteral("IdPago"),
         QStringLiteral("ReciboscajadetalleGrabado"),
         {QStringLiteral("Número"), QStringLiteral("IdPago"), QStringLiteral("IdFactura"), QStringLiteral("Concepto"),
          QStringLiteral("Valor"), QStringLiteral("Descuento"), QStringLiteral("Retención")}},
        {QStringLiteral("NotasDebito"), QStringLiteral("NotasDebitoDetalles"), QStringLiteral("IdNota"),
         QStringLiteral("NotasDebitoDetallesGrabados"),
         {QStringLiteral("Número"), QStringLiteral("IdNota"), QStringLiteral("IdProducto"), QStringLiteral("Cantidad"),
          QStringLiteral("PrecioUnidad"), QStringLiteral("Nota"), QStringLiteral("ICO_Porcentaje")}},
        {QStringLiteral("NotasCrédito"), QStringLiteral("NotasCréditoDetalles"), QStringLiteral("IdNota"),
         QStringLiteral("NotasCréditoDetallesGrabados"),
         {QStringLiteral("Número"), QStringLiteral("IdNota"), QStringLiteral("IdProducto"), QStringLiteral("Cantidad"),
          QStringLiteral("PrecioUnidad"), QStringLiteral("ICO_Porcentaje"), QStringLiteral("PorcentajeImpuestoVariable")}},
        {QStringLiteral("Compras"), QStringLiteral("ComprasDetalles"), QStringLiteral("IdCompra"),
         QStringLiteral("ComprasDetallesGrabados"),
         {QStringLiteral("Número"), QStringLiteral("IdCompra"), QStringLiteral("IdProducto"), QStringLiteral("Cantidad"),
          QStringLiteral("PrecioUnidad")}},
        // A voucher keeps its lines whole (grabados_proveedores.h).
        {QStringLiteral("Egresos"), QStringLiteral("EgresosDetalles"), QStringLiteral("IdPago"),
         QStringLiteral("EgresosDetallesGrabados"),
         {QStringLiteral("Número"), QStringLiteral("IdPago"), QStringLiteral("Concepto"), QStringLiteral("PUC"),
          QStringLiteral("Valor"), QStringLiteral("Retención"), QStringLiteral("Descuento")},
         true},
    };
    return líneas;
}

void AgregarLíneasImpresasGrabadas(Esquema& e) {
    for (const LíneasImpresas& l : LíneasImpresasGrabadas()) {
        const Tabla* fuente = e.BuscarTabla(l.detalles);
        // Copies that belong to their kind get no table here, nor do lines whose table the schema
        // lacks.
        if (!fuente || l.deLaClase) continue;
        std::vector<Columna> columnas{{QStringLiteral("Id"), TipoDato::Id}};
        for (const QString& n : l.columnas) {
            const Columna* col = fuente->BuscarColumna(n);
            // The lines' own key is a plain number in the copy.
            const TipoDato tipo = !col || col->tipo == TipoDato::Id || col->tipo == TipoDato::Clave ? TipoDato::Entero : col->tipo;
            columnas.push_back({n, tipo});
        }
        // One document has many lines, and both the readers and the letting go look for them by
        // this key.
        Índice porDocumento;
        porDocumento.columnas = QStringList{l.clave};
        // Adding a table can move the others and leave `fuente` and `col` dangling, so they are
        // used up before this point and looked up afresh for the next entry.
        e.tablas.emplace_back(l.copia, std::move(columnas), std::vector<Índice>{porDocumento});
    }
}

QString LíneasImpresasVigentes(const QString& detalles) {
    for (const LíneasImpresas& l : LíneasImpresasGrabadas()) {
        if (l.detalles.compare(detalles, Qt::CaseInsensitive) != 0) continue;
        const QString columnas = l.columnas.join(QStringLiteral(", "));
        // The two halves carry opposite conditions, so a document's lines come from one of them
        // only. With invoice 7 taken by connection 12, connection 15 gets its lines from the copy
        // and connection 12 from the stored table. UNION ALL matters: a plain UNION would merge
        // two equal lines of a document into one.
        return QStringLiteral("(SELECT %1 FROM %2 WHERE NOT %3 UNION ALL SELECT %1 FROM %4 WHERE %5)")
            .arg(columnas, l.detalles, GrabadoAjeno(l.encabezado, l.detalles + QLatin1Char('.') + l.clave), l.copia,
                 GrabadoAjeno(l.encabezado, l.copia + QLatin1Char('.') + l.clave));
    }
    // A table without copies stands for itself, so the caller's alias after it still fits.
    return detalles;
}

QString SumaLíneasImpresas(const QString& detalles, const QString& expresión, const QString& condición) {
    for (const LíneasImpresas& l : LíneasImpresasGrabadas()) {
        if (l.detalles.compare(detalles, Qt::CaseInsensitive) != 0) continue;
        // Both sums alias their table as d, so one text of the expression and the condition serves
        // the two. They may name only columns that the copy has as well.
        const QString ajeno = GrabadoAjeno(l.encabezado, QStringLiteral("d.") + l.clave);
        // SUM over no rows is NULL, and NULL plus a number is NULL. With 150 in the copy and no
        // stored line picked, the COALESCE of each side gives 0 + 150 instead of NULL.
        return QStringLiteral("(COALESCE((SELECT SUM(%1) FROM %2 d WHERE %3 AND NOT %4), 0) + "
                              "COALESCE((SELECT SUM(%1) FROM %5 d WHERE %3 AND %4), 0))")
            .arg(expresión, l.detalles, condición, ajeno, l.copia);
    }
    return QStringLiteral("COALESCE((SELECT SUM(%1) FROM %2 d WHERE %3), 0)").arg(expresión, detalles, condición);
}

Tabla TablaEdicionesGrabadas() {
    using namespace tipos;
    return {QStringLiteral("EdicionesGrabadas"),
            {
                {"Id", Id},
                {"Documento", Texto},  // the header table, as its kind spells it
                {"IdDocumento", Entero},
                {"Desde", FechaHora, Ahora},
                {"Conexión", Entero},  // pg_backend_pid() of the opening's connection
            },
            {{{"Documento", "IdDocumento"}, true}}};
}

void RegistrarClaseGrabada(const ClaseGrabada& clase) {
    // Replacing in place keeps one entry for each header, which lets ClaseDe stop at the first
    // match.
    for (ClaseGrabada& k : ClasesRegistradas())
        if (k.encabezado.compare(clase.encabezado, Qt::CaseInsensitive) == 0) {
            k = clase;
            return;
        }
    ClasesRegistradas().push_back(clase);
}

namespace {
// Shared by the direct question and by the read that callers send with their own, so both ask the
// same thing.
const QString kLeerValorGrabado = QStringLiteral("SELECT 1 FROM EdicionesGrabadas WHERE Documento = ? AND IdDocumento = ?");
}  // namespace

bool HayValorGrabado(plataforma::Conexión& c, const QString& encabezado, long long id) {
    const ClaseGrabada* k = ClaseDe(encabezado);
    if (!k) return false;
    // The kind's spelling is bound, not the caller's: the lookup ignores case, but the comparison
    // in SQL does not.
    return !c.Consultar(kLeerValorGrabado, {k->encabezado, id}).Fin();
}

std::optional<plataforma::Sentencia> LecturaValorGrabado(const QString& encabezado, long long id) {
    const ClaseGrabada* k = ClaseDe(encabezado);
    if (!k || id <= 0) return std::nullopt;
    return plataforma::Sentencia{kLeerValorGrabado, {k->encabezado, id}, {}};
}

void AsegurarValorGrabadoLeído(plataforma::Conexión& c, const QString& encabezado, long long id,
                               const plataforma::Registros& leído) {
    if (!leído.Fin() || !ClaseDe(encabezado) || id <= 0) return;
    // TomarValorGrabado asks again inside the transaction, so figures taken since `leído` was read
    // are not taken twice.
    plataforma::EnTransacción(c, [&] { TomarValorGrabado(c, encabezado, id); });
}

bool TomarValorGrabado(plataforma::Conexión& c, const QString& encabezado, long long id) {
    const ClaseGrabada* k = ClaseDe(encabezado);
    // A second taking would copy rows the opening has already typed over, and the last save would
    // be lost.
    if (!k || id <= 0 || HayValorGrabado(c, encabezado, id)) return false;
    // On SQLite the number is read apart and bound as a value, because calling the function inside
    // the INSERT would make the marker fail wherever it is not registered.
    if (c.motor() == plataforma::Motor::PostgreSQL)
        c.Ejecutar(QStringLiteral("INSERT INTO EdicionesGrabadas (Documento, IdDocumento, Conexión) VALUES (?, ?, pg_backend_pid())"),
                   {k->encabezado, id});
    else
        c.Ejecutar(QStringLiteral("INSERT INTO EdicionesGrabadas (Documento, IdDocumento, Conexión) VALUES (?, ?, ?)"),
                   {k->encabezado, id, NúmeroConexiónSQLite(c)});
    if (k->tomar) k->tomar(c, id);
    const LíneasImpresas* l = LíneasDe(k->encabezado);
    if (l && !l->deLaClase) {
        const QString columnas = l->columnas.join(QStringLiteral(", "));
        // The same list names the columns on both sides, so they pair by position. The copy's own
        // Id is left out and numbered by its table.
        c.Ejecutar(QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM %3 WHERE %4 = ?").arg(l->copia, columnas, l->detalles, l->clave),
                   {id});
    }
    return true;
}

void AsegurarValorGrabado(plataforma::Conexión& c, const QString& encabezado, long long id) {
    // Asking first spares a transaction on the writes after the first one, when the figures are
    // already taken.
    if (!ClaseDe(encabezado) || id <= 0 || HayValorGrabado(c, encabezado, id)) return;
    plataforma::EnTransacción(c, [&] { TomarValorGrabado(c, encabezado, id); });
}

namespace {
void Soltar(plataforma::Conexión& c, const ClaseGrabada& k, long long id) {
    // The marker goes first and the kind's `soltar` last, so that a recount which leaves out
    // marked documents finds this one again. No transaction is opened here: the caller's must hold
    // all the steps together.
    c.Ejecutar(QStringLiteral("DELETE FROM EdicionesGrabadas WHERE Documento = ? AND IdDocumento = ?"), {k.encabezado, id});
    const LíneasImpresas* l = LíneasDe(k.encabezado);
    if (l && !l->deLaClase) c.Ejecutar(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(l->copia, l->clave), {id});
    if (k.soltar) k.soltar(c, id);
}
}  // namespace

void SoltarValorGrabado(plataforma::Conexión& c, const QString& encabezado, long long id) {
    const ClaseGrabada* k = ClaseDe(encabezado);
    // Without a marker the kind's `soltar` is not run either, so letting go twice does not recount
    // twice.
    if (!k || !HayValorGrabado(c, encabezado, id)) return;
    Soltar(c, *k, id);
}

void SoltarValorGrabadoLeído(plataforma::Conexión& c, const QString& encabezado, long long id,
                             const plataforma::Registros& leído) {
    const ClaseGrabada* k = ClaseDe(encabezado);
    // `leído` must come from LecturaValorGrabado for this same document: its rows are trusted
    // without asking again, and none means there is nothing to let go.
    if (!k || leído.Fin()) return;
    Soltar(c, *k, id);
}

plataforma::Sentencia LecturaDocumentosConValorGrabado() {
    return {QStringLiteral("SELECT Documento, IdDocumento FROM EdicionesGrabadas ORDER BY Documento, IdDocumento"), {}, {}};
}

std::vector<std::pair<QString, long long>> DocumentosConValorGrabado(plataforma::Registros leídos) {
    std::vector<std::pair<QString, long long>> documentos;
    // Fields are read by position, in the order LecturaDocumentosConValorGrabado selects them.
    for (; !leídos.Fin(); leídos.MoverSiguiente()) documentos.emplace_back(leídos.Campo(0).Texto(), leídos.Campo(1).Entero());
    return documentos;
}

std::vector<std::pair<QString, long long>> DocumentosConValorGrabado(plataforma::Conexión& c) {
    const plataforma::Sentencia s = LecturaDocumentosConValorGrabado();
    return DocumentosConValorGrabado(c.Consultar(s.sql, s.valores));
}

QString GrabadoAjeno(const QString& encabezado, const QString& columnaId) {
    // `columnaId` has to be qualified with its outer table or alias: a bare Id or IdDocumento
    // would be taken as the marker's own column. A marker without a number counts as 0, which no
    // connection answers, so it is foreign to every reader, its own opening included.
    return QStringLiteral("EXISTS (SELECT 1 FROM EdicionesGrabadas eg WHERE eg.Documento = '%1' AND eg.IdDocumento = %2 "
                          "AND COALESCE(eg.Conexión, 0) <> pg_backend_pid())")
        .arg(encabezado, columnaId);
}

void RegistrarFunciónConexión() {
    // Each connection keeps its own copy of the body, and with it its number:
    // the process's id and the connection's turn in it.
    static std::atomic<long long> conexiones{0};
    plataforma::RegistrarFunciónEscalar(QStringLiteral("pg_backend_pid"), 0,
                                        [número = 0LL](plataforma::Conexión&, const plataforma::Valores&) mutable {
                                            // The number is made at the connection's first call
                                            // and kept after it. In process 4021 the third
                                            // connection to ask gets 4021 * 1000000 + 3 =
                                            // 4021000003, and the factor keeps processes apart
                                            // while one has fewer than a million connections. The
                                            // counter is atomic since connections may ask from
                                            // different threads.
                                            if (número == 0)
                                                número = QCoreApplication::applicationPid() * 1000000 + ++conexiones;
                                            return plataforma::Valor(número);
                                        });
}

QString SinValorGrabado(const QString& encabezado, const QString& columnaId) {
    return QStringLiteral("NOT ") + ConValorGrabado(encabezado, columnaId);
}

QString ConValorGrabado(const QString& encabezado, const QString& columnaId) {
    // The connection is not compared, so this holds for the opening that took the figures too,
    // where GrabadoAjeno is false.
    return QStringLiteral("EXISTS (SELECT 1 FROM EdicionesGrabadas eg WHERE eg.Documento = '%1' AND eg.IdDocumento = %2)")
        .arg(encabezado, columnaId);
}

namespace {

// The customer side's kinds (invoices, receipts, customer notes) are defined
// with their readers; other sides add theirs here.
void RegistrarClasesPropias() {
    // Registered through the same door as any other kind, so for a header found in both lists the
    // suppliers' entry would win.
    for (const ClaseGrabada& k : ClasesGrabadasClientes()) RegistrarClaseGrabada(k);
    for (const ClaseGrabada& k : ClasesGrabadasProveedores()) RegistrarClaseGrabada(k);
}

}  // namespace

}  // namespace basedatos
