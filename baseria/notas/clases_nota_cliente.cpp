/*
 * Decides whether a company can make electronic customer notes, records the chosen kind on the
 * note and later picks the editor from that mark. FijarClaseNotaCliente has to run before
 * EditorNotaCliente for a plain note, because an unmarked row goes to the electronic editor.
 */
#include "baseria/notas/clases_nota_cliente.h"

namespace baseria::notas {

// The first of the three conditions does not look at the company: format 6 in row 0 of
// OpcionesIniciales answers yes for whichever id is passed.
bool EmpresaFacturaElectrónica(plataforma::Conexión& c, long long idEmpresa) {
    return c.Consultar(QStringLiteral("SELECT CASE WHEN EXISTS (SELECT 1 FROM OpcionesIniciales WHERE Id = 0 AND "
                                      "IdFormatoFactura = 6) OR EXISTS (SELECT 1 FROM FacturasResoluciones WHERE "
                                      "IdEmpresa = ? AND SwFactura = 1 AND COALESCE(TokenEmp, '') <> '') OR EXISTS "
                                      "(SELECT 1 FROM FacturaElectronica WHERE IdEmpresa = ?) THEN 1 ELSE 0 END"),
                       {idEmpresa, idEmpresa})
               .Campo(0)
               .Entero() == 1;
}

std::vector<OpciónNotaCliente> ClasesNotaCliente(plataforma::Conexión& c, long long idEmpresa) {
    std::vector<OpciónNotaCliente> clases{{ClaseNotaCliente::Plana, QStringLiteral("Nota de cliente")}};
    if (EmpresaFacturaElectrónica(c, idEmpresa))
        clases.push_back({ClaseNotaCliente::Electrónica, QStringLiteral("Nota de cliente electrónica")});
    return clases;
}

void FijarClaseNotaCliente(plataforma::Conexión& c, long long idNota, ClaseNotaCliente clase) {
    c.Ejecutar(QStringLiteral("UPDATE NotasDebito SET SwElectrónica = ? WHERE IdNota = ?"),
               {clase == ClaseNotaCliente::Electrónica ? 1 : 0, idNota});
}

QString EditorNotaCliente(plataforma::Conexión& c, long long idNota) {
    plataforma::Registros r = c.Consultar(QStringLiteral("SELECT SwElectrónica FROM NotasDebito WHERE IdNota = ?"), {idNota});
    // A missing note, a null and an empty value fail this test, so only a stored 0 leads to the
    // plain editor.
    const bool plana = !r.Fin() && !r.Campo(0).EsNulo() && !r.Campo(0).EsVacío() && r.Campo(0).Entero() == 0;
    return plana ? QStringLiteral("SubNotasClientes") : QStringLiteral("SubNotasClientes_Elect");
}

}  // namespace baseria::notas
