/*
 * Tells whether a document may be used now by trying to take its edit mark. Taking it gives an
 * empty answer, after any dead opening's journal is put back; failing gives a sentence for the
 * user. A static initialiser also hands the question to the database library as a function
 * pointer.
 */
#include "baseria/editores/edicion_ajena.h"

#include "basedatos/documentos/tablas_edicion.h"

#include "baseria/editores/diario_edicion.h"
#include "baseria/editores/marca_edicion.h"
#include "comun/variables.h"

namespace baseria::editores {

// Case is ignored, so "facturas" gives "La factura"; an unlisted table falls through to "El
// documento".
QString NombreDocumentoEnEdición(const QString& documento) {
    const struct {
        const char* tabla;
        const char* nombre;
    } nombres[] = {{"Facturas", "La factura"},        {"Compras", "La compra"},
                   {"RecibosCaja", "El recibo"},      {"Egresos", "El comprobante de egreso"},
                   {"NotasDebito", "La nota"},        {"NotasCrédito", "La nota"}};
    for (const auto& n : nombres)
        if (documento.compare(QString::fromUtf8(n.tabla), Qt::CaseInsensitive) == 0) return QString::fromUtf8(n.nombre);
    return QStringLiteral("El documento");
}

QString EdiciónAjena(const std::shared_ptr<plataforma::Conexión>& c, const QString& documento, long long id,
                     const QString& qué) {
    // MarcaEdición counts as taken without a connection or a positive id, and the put-back below
    // dereferences `c`.
    if (!c || id <= 0) return {};
    // Held until return, when its destructor releases it. Openings in this same process count as
    // holders too.
    const MarcaEdición marca(c, documento, id, comun::VariablesBaseria().UsuarioNombre);
    if (marca.Tomada()) {
        // An opening that died left its typing: put back before the document is used.
        DevolverDiarioConMarca(*c, documento, id);
        return {};
    }
    if (!marca.Error().isEmpty()) {
        QString error = marca.Error();
        // Must match the ending LíneaSinComprobar writes, or the sentence would still speak of
        // opening read-only.
        error.remove(QStringLiteral(": se abre sólo para consultar"));
        return QStringLiteral("%1 no se puede usar ahora. %2").arg(qué, error);
    }
    if (const auto& t = marca.Titular())
        return QStringLiteral("%1 está en edición por %2 en la estación %3 desde las %4: no se puede usar hasta "
                              "que se grabe o se cierre")
            .arg(qué, t->usuario, t->estación, t->desde.time().toString(QStringLiteral("HH:mm")));
    // The lock is held, but its MarcasEdicion row was absent or unreadable.
    return QStringLiteral("%1 está en edición en otra estación: no se puede usar hasta que se grabe o se cierre")
        .arg(qué);
}

namespace {

// The question the money writers of the database library ask (tablas_edicion.h).
QString ConsultaEdiciónInstalada(plataforma::Conexión& c, const QString& documento, long long id) {
    // The mark is asked on the caller's connection, which outlives it.
    const std::shared_ptr<plataforma::Conexión> conexión(std::shared_ptr<void>(), &c);
    return EdiciónAjena(conexión, documento, id, NombreDocumentoEnEdición(documento));
}

// The comma expression yields true whatever the call returns; the constant exists to run it during
// static initialisation.
[[maybe_unused]] const bool kConsultaInstalada = (basedatos::InstalarConsultaEdición(&ConsultaEdiciónInstalada), true);

}  // namespace

}  // namespace baseria::editores
