/*
 * Lists the documents whose journal entry is out of step, asks one confirmation for all of them
 * and re-posts them in a single call, returning the text it showed. The user check comes first,
 * then the reading of the list, then the question, so nothing is re-posted without a yes.
 */
#include "vendora/oficina/recontabilizar_oficina.h"

#include "basedatos/actualizaciones_deudas.h"
#include "baseria/editores/edicion_ajena.h"
#include "comun/conexion_compartida.h"
#include "comun/variables.h"
#include "plataforma/dialogos.h"

namespace vendora {

QString RecontabilizarDocumentosOficina() {
    const QString título = QStringLiteral("Recontabilizar documentos");
    // The back office opens for administrators only; the command checks again,
    // since it rewrites entries.
    if (comun::VariablesBaseria().TipoUsuario == 0) {
        plataforma::MsgBox(QStringLiteral("Sólo un administrador puede recontabilizar documentos."), plataforma::Exclamación,
                           título);
        return QString();
    }
    try {
        plataforma::Conexión& c = *comun::ConexiónCompartida();
        const std::vector<basedatos::DocumentoDesfasado> pendientes = basedatos::DocumentosDesfasados(c);
        // With nothing to re-post, the same describer receives a result that carries only the
        // documents still to be decided, so the administrator hears of those without being asked
        // anything.
        if (pendientes.empty()) {
            basedatos::ResultadoRecontabilización nada;
            nada.porDecidir = basedatos::DocumentosPorDecidir(c);
            const QString texto = basedatos::DescribirRecontabilización(nada);
            plataforma::MsgBox(texto, plataforma::Información, título);
            return texto;
        }
        QStringList líneas;
        for (const basedatos::DocumentoDesfasado& d : pendientes) líneas << basedatos::DescribirDesfasado(d);
        if (plataforma::MsgBox(QStringLiteral("%1\n%2\n\n¿Recontabilizarlos ahora? Los de meses cerrados se dejan como están.")
                                   .arg(basedatos::EncabezadoDesfasados(pendientes), líneas.join(u'\n')),
                               plataforma::SíNo + plataforma::Pregunta, título) != plataforma::Sí)
            return QString();
        // A document another workstation is editing keeps the entry of its last
        // save: its stored lines may hold typing nobody saved.
        const auto conexión = comun::ConexiónCompartida();
        const auto enEdición = [&](const QString& tabla, long long id) {
            return baseria::editores::EdiciónAjena(conexión, tabla, id, baseria::editores::NombreDocumentoEnEdición(tabla));
        };
        // The confirmed list is not handed over: the call gets only the connection and the editing
        // test, so the final text describes its own result, not pendientes.
        const QString texto = basedatos::DescribirRecontabilización(basedatos::RecontabilizarDesfasados(c, enEdición));
        plataforma::MsgBox(texto, plataforma::Información, título);
        return texto;
    } catch (const plataforma::ErrorBaseDatos& e) {
        // A failure in the listing or the re-posting ends here and gives callers the same empty
        // answer as a declined question.
        plataforma::MsgBox(e.Mensaje(), plataforma::Crítico, título);
        return QString();
    }
}

}  // namespace vendora
