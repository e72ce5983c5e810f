#include "basedatos/documentos/tablas_edicion.h"

#include "basedatos/documentos/valor_grabado.h"

namespace basedatos {

namespace {

using namespace tipos;

Tabla MarcasEdicion() {
    return {QStringLiteral("MarcasEdicion"),
            {
                {"Id", Id},
                {"Documento", Texto},      // the header table
                {"IdDocumento", Entero},
                {"IdUsuario", Entero},
                {"Usuario", Texto},        // the login, as the line shows it
                {"Estacion", Texto},       // the workstation's name
                {"Desde", FechaHora, Ahora},
                {"Proceso", Texto},        // the holder's host and process
            },
            {{{"Documento", "IdDocumento"}, true}}};
}

Tabla DiarioEdicion() {
    return {QStringLiteral("DiarioEdicion"),
            {
                {"Id", Id},                // the order of the journal
                {"Documento", Texto},
                {"IdDocumento", Entero},
                {"Tabla", Texto},          // the written row's table
                {"Clave", TextoExacto},    // its key: columns and values
                {"Antes", TextoExacto, SinDefecto},  // the row before the first write; NULL: inserted
                {"Borrada", Sw},           // deleted by the opening
                {"Version", Entero, SinDefecto},     // after the last write; NULL: not versioned
                {"Ajena", Sw},             // another writer wrote it between two writes
            },
            {{{"Documento", "IdDocumento", "Tabla", "Clave"}, true}}};
}

QString DisparadorVersión(const QString& tabla) { return tabla + QStringLiteral("_VersionFila"); }

}  // namespace

std::vector<Tabla> TablasEdición() { return {MarcasEdicion(), DiarioEdicion(), TablaEdicionesGrabadas()}; }

const QStringList& TablasConVersión() {
    static const QStringList tablas = {
        QStringLiteral("Facturas"),        QStringLiteral("FacturasDetalles"),
        QStringLiteral("Compras"),         QStringLiteral("ComprasDetalles"),
        QStringLiteral("NotasDebito"),     QStringLiteral("NotasDebitoDetalles"),
        QStringLiteral("NotasCrédito"),    QStringLiteral("NotasCréditoDetalles"),
        QStringLiteral("Egresos"),         QStringLiteral("EgresosDetalles"),
        QStringLiteral("RecibosCaja"),     QStringLiteral("Reciboscajadetalle"),
        QStringLiteral("Despachos"),       QStringLiteral("DespachosDetalles"),
        QStringLiteral("RetencionesDocumentos"), QStringLiteral("Facturas_Formas_Pagos"),
        QStringLiteral("FacturasDescuentos"),    QStringLiteral("ProductosSeriales"),
        QStringLiteral("AsientosContables"),     QStringLiteral("AsientosContablesDetalles"),
    };
    return tablas;
}

void AgregarEsquemaEdición(Esquema& e) {
    for (Tabla& t : TablasEdición()) e.tablas.push_back(std::move(t));
    // PostgreSQL: one function raises the version before the row is stored.
    // On both engines a statement that sets the version itself keeps it: a
    // journal putting a row back puts back its version too.
    e.guionesPostgreSQL.push_back(QStringLiteral(
        "CREATE OR REPLACE FUNCTION orbelia_version_fila() RETURNS trigger AS $$ BEGIN "
        "IF NEW.versionfila IS NOT DISTINCT FROM OLD.versionfila THEN "
        "NEW.versionfila := COALESCE(OLD.versionfila, 0) + 1; END IF; RETURN NEW; END; $$ LANGUAGE plpgsql"));
    for (const QString& nombre : TablasConVersión()) {
        Tabla* t = nullptr;
        for (Tabla& x : e.tablas)
            if (x.nombre.compare(nombre, Qt::CaseInsensitive) == 0) t = &x;
        if (!t) continue;
        if (!t->BuscarColumna(QString::fromLatin1(kColumnaVersión)))
            t->columnas.push_back({QString::fromLatin1(kColumnaVersión), TipoDato::Entero});
        const QString disparador = DisparadorVersión(t->nombre);
        // SQLite: raised after the update, unless the statement set it itself;
        // the trigger's own update sets it, so it does not run again.
        e.guionesSQLite.push_back(QStringLiteral("DROP TRIGGER IF EXISTS %1").arg(disparador));
        e.guionesSQLite.push_back(QStringLiteral("CREATE TRIGGER %1 AFTER UPDATE ON %2 FOR EACH ROW "
                                                 "WHEN NEW.VersionFila IS OLD.VersionFila BEGIN "
                                                 "UPDATE %2 SET VersionFila = COALESCE(OLD.VersionFila, 0) + 1 "
                                                 "WHERE rowid = NEW.rowid; END")
                                      .arg(disparador, t->nombre));
        e.guionesPostgreSQL.push_back(QStringLiteral("DROP TRIGGER IF EXISTS %1 ON %2").arg(disparador, t->nombre));
        e.guionesPostgreSQL.push_back(QStringLiteral("CREATE TRIGGER %1 BEFORE UPDATE ON %2 FOR EACH ROW "
                                                     "EXECUTE PROCEDURE orbelia_version_fila()")
                                          .arg(disparador, t->nombre));
    }
}

namespace {

BarridoEdiciones& BarridoInstalado() {
    static BarridoEdiciones barrido = nullptr;
    return barrido;
}

}  // namespace

void InstalarBarridoEdiciones(BarridoEdiciones barrido) { BarridoInstalado() = barrido; }

int BarrerEdicionesMuertas(plataforma::Conexión& c) {
    const BarridoEdiciones barrido = BarridoInstalado();
    return barrido ? barrido(c) : 0;
}

namespace {

ConsultaEdición& ConsultaInstalada() {
    static ConsultaEdición consulta = nullptr;
    return consulta;
}

}  // namespace

void InstalarConsultaEdición(ConsultaEdición consulta) { ConsultaInstalada() = consulta; }

QString DocumentoEnEdición(plataforma::Conexión& c, const QString& documento, long long id) {
    const ConsultaEdición consulta = ConsultaInstalada();
    return consulta ? consulta(c, documento, id) : QString();
}

QString MarcaEdiciónSql(const QString& columnaId) {
    return QStringLiteral("(SELECT COUNT(*) FROM MarcasEdicion me WHERE me.Documento = ? AND me.IdDocumento = %1)").arg(columnaId);
}

}  // namespace basedatos
