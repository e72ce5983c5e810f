/*
 * Keeps a copy of what a voucher or supplier note was worth at its last save, and writes the SQL
 * that reads it while an editor changes the live rows. The Tomar and Soltar functions fill and
 * empty the two tables declared here, and are handed out paired with their kind of document. The
 * reading functions only build text: those for vouchers join the live lines of vouchers not under
 * edit to the saved lines, and the one for notes falls back to a computed amount.
 */
#include "basedatos/tesoreria/grabados_proveedores.h"

#include "basedatos/tesoreria/valor_notas.h"

namespace basedatos {

namespace {

using namespace tipos;

// The columns of a voucher line, in the order both tables list them.
const QString kColumnasLíneaEgreso = QStringLiteral(
    "Número, IdPago, Concepto, IdFactura, Debe, Valor, Retención, Descuento, PUC, IdProveedor, SWTipoPago, SWNotaDébito, "
    "SwNotaCredito, IdGasto, IdPagoNómina, Placa, IdPropietario");

// Copies the lines as they stand when it runs, so it must come before the editor's first change.
// The column list leaves Id out, so a copy does not carry its source row's Id. A second run
// without SoltarEgreso between them would store each line twice.
void TomarEgreso(plataforma::Conexión& c, long long id) {
    c.Ejecutar(QStringLiteral("INSERT INTO EgresosDetallesGrabados (%1) SELECT %1 FROM EgresosDetalles WHERE IdPago = ?")
                   .arg(kColumnasLíneaEgreso),
               {id});
}

void SoltarEgreso(plataforma::Conexión& c, long long id) {
    c.Ejecutar(QStringLiteral("DELETE FROM EgresosDetallesGrabados WHERE IdPago = ?"), {id});
}

void TomarNotaProveedor(plataforma::Conexión& c, long long id) {
    // The placeholders go by argument number, not by position: %7, the last argument, fills the
    // fifth column, ValorImpSaludable.
    const QString n = QStringLiteral("n");
    c.Ejecutar(QStringLiteral("INSERT INTO NotasCréditoGrabadas (IdNota, SubTotal, ValorIva, ValorICO, ValorImpSaludable, "
                              "ValorRetención, DescuentoFinal, Neto) SELECT n.IdNota, %1, %2, %3, %7, %4, %5, %6 FROM "
                              "NotasCrédito n WHERE n.IdNota = ?")
                   .arg(BaseNotaSql(ClaseNota::Proveedor, n), IvaNotaSql(ClaseNota::Proveedor, n),
                        IcoNotaSql(ClaseNota::Proveedor, n), RetencionesNotaSql(ClaseNota::Proveedor, n),
                        DescuentoNotaSql(n), NetoNotaSql(ClaseNota::Proveedor, n), SaludableNotaSql(ClaseNota::Proveedor, n)),
               {id});
}

void SoltarNotaProveedor(plataforma::Conexión& c, long long id) {
    c.Ejecutar(QStringLiteral("DELETE FROM NotasCréditoGrabadas WHERE IdNota = ?"), {id});
}

}  // namespace

std::vector<Tabla> TablasGrabadasProveedores() {
    return {
        // The lines of a voucher's last save while an opening edits it.
        {QStringLiteral("EgresosDetallesGrabados"),
         {{"Id", Id},
          {"Número", Entero},
          {"IdPago", Entero},
          {"Concepto", Texto},
          {"IdFactura", Entero},
          {"Debe", Dinero},
          {"Valor", Dinero},
          {"Retención", Dinero},
          {"Descuento", Dinero},
          {"PUC", Texto},
          {"IdProveedor", Entero},
          {"SWTipoPago", Entero},
          {"SWNotaDébito", Sw},
          {"SwNotaCredito", Sw},
          {"IdGasto", Entero},
          {"IdPagoNómina", Entero},
          {"Placa", Texto},
          {"IdPropietario", Entero}},
         {{{"IdPago"}}, {{"IdFactura"}}}},
        // A supplier note's amounts as its last save left them while an opening edits it.
        {QStringLiteral("NotasCréditoGrabadas"),
         {{"IdNota", Clave},
          {"SubTotal", Dinero},
          {"ValorIva", Dinero},
          {"ValorICO", Dinero},
          {"ValorImpSaludable", Dinero},
          {"ValorRetención", Dinero},
          {"DescuentoFinal", Dinero},
          {"Neto", Dinero}}},
    };
}

std::vector<ClaseGrabada> ClasesGrabadasProveedores() {
    // A purchase keeps only its lines, for its print (valor_grabado.h).
    return {{QStringLiteral("Egresos"), &TomarEgreso, &SoltarEgreso},
            {QStringLiteral("NotasCrédito"), &TomarNotaProveedor, &SoltarNotaProveedor},
            {QStringLiteral("Compras"), nullptr, nullptr}};
}

QString LíneasEgresoVigentes() {
    // UNION ALL keeps two identical lines of a voucher as two; without Id in the column list,
    // UNION would merge them and lose an amount. The saved half has no condition, so its rows
    // count for as long as they exist.
    return QStringLiteral("(SELECT %1 FROM EgresosDetalles WHERE %2 UNION ALL SELECT %1 FROM EgresosDetallesGrabados)")
        .arg(kColumnasLíneaEgreso, SinValorGrabado(QStringLiteral("Egresos"), QStringLiteral("EgresosDetalles.IdPago")));
}

namespace {

// The stored lines of the vouchers no opening edits (`resto` ends in its WHERE clause).
QString Vivas(const QString& resto) {
    return QStringLiteral("FROM EgresosDetalles e %1 AND %2")
        .arg(resto, SinValorGrabado(QStringLiteral("Egresos"), QStringLiteral("e.IdPago")));
}
QString Grabadas(const QString& resto) { return QStringLiteral("FROM EgresosDetallesGrabados e %1").arg(resto); }

}  // namespace

QString SumaLíneasEgreso(const QString& expresión, const QString& resto) {
    // Each half has its own COALESCE, since a NULL from one would make the whole sum NULL. With
    // 300 on a voucher not under edit, and another saved at 200 but now typed as 500, the result
    // is 300 + 200 = 500. A ? in either argument would need binding twice.
    return QStringLiteral("(COALESCE((SELECT SUM(%1) %2), 0) + COALESCE((SELECT SUM(%1) %3), 0))")
        .arg(expresión, Vivas(resto), Grabadas(resto));
}

QString HayLíneaEgreso(const QString& resto) {
    return QStringLiteral("(EXISTS (SELECT 1 %1) OR EXISTS (SELECT 1 %2))").arg(Vivas(resto), Grabadas(resto));
}

QString FilasLíneasEgreso(const QString& columnas, const QString& resto) {
    return QStringLiteral("SELECT %1 %2 UNION ALL SELECT %1 %3").arg(columnas, Vivas(resto), Grabadas(resto));
}

QString PorLíneasEgreso(const QString& plantilla) {
    QString vivas = plantilla, grabadas = plantilla;
    // The text put in for {vigentes} starts with AND, so the template must have a condition just
    // before it. The saved half needs no such test and gets nothing there.
    vivas.replace(QStringLiteral("{líneas}"), QStringLiteral("EgresosDetalles"))
        .replace(QStringLiteral("{vigentes}"),
                 QStringLiteral("AND ") + SinValorGrabado(QStringLiteral("Egresos"), QStringLiteral("e.IdPago")));
    grabadas.replace(QStringLiteral("{líneas}"), QStringLiteral("EgresosDetallesGrabados"))
        .replace(QStringLiteral("{vigentes}"), QString());
    return vivas + QStringLiteral(" UNION ALL ") + grabadas;
}

QString NotaProveedorGrabada(const QString& n, const QString& columna, const QString& expresión) {
    // The computed amount is used when the note has no saved row. TomarNotaProveedor stores no
    // NULL, because its formulas turn missing values into 0, so a saved 0 stays 0 and is not
    // computed again.
    return QStringLiteral("COALESCE((SELECT ng.%1 FROM NotasCréditoGrabadas ng WHERE ng.IdNota = %2.IdNota), %3)")
        .arg(columna, n, expresión);
}

}  // namespace basedatos
