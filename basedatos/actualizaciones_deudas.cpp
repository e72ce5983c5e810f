#include "basedatos/actualizaciones_deudas.h"

#include "basedatos/compras/tablas_compras.h"
#include "basedatos/documentos/asientos.h"
#include "basedatos/documentos/contabilizacion.h"
#include "basedatos/esquema.h"
#include "basedatos/impresion/tablas_impresion.h"
#include "basedatos/tesoreria/valor_notas.h"

#include <QHash>
#include <QSet>
#include <map>
#include <memory>
#include <optional>

namespace basedatos {

namespace {

using plataforma::Conexión;
using plataforma::Registros;
using plataforma::Valor;

plataforma::Decimal DDesfase(const Valor& v) { return v.EsNulo() || v.EsVacío() ? plataforma::Decimal() : v.Decimal(); }
QString TDesfase(const Valor& v) { return v.EsNulo() ? QString() : v.TextoInvariante().trimmed(); }

// How each kind of document is read: its worth by its one definition, its own
// party account, and the company concept its posting falls back to.
struct ClaseDesfase {
    int tipo;
    const char* clase;
    QString consulta;  // id, company, code, date, worth, own account; posted and not void
    const char* concepto;
    int signo;         // +1: the party's account is debited by the document's worth
};

std::vector<ClaseDesfase> ClasesDesfase() {
    const QString conAsiento = QStringLiteral(
        "EXISTS (SELECT 1 FROM AsientosContables a WHERE a.TipoDocumento = %1 AND a.IdRegistro = %2)");
    return {
        // The invoice's kept totals (the triggers write FacturasConsulta's net and
        // withholdings into the header, and the upgrade writes them for every row).
        {1, "Factura de venta",
         QStringLiteral("SELECT f.IdFactura, f.IdEmpresa, f.CódigoFactura, f.FechaFactura, COALESCE(f.TotalFactura, 0) + "
                        "ROUND(COALESCE(f.ValorPropina, 0), 2) - COALESCE(f.TotalRetenciones, 0), f.PUC_Debito FROM Facturas f "
                        "WHERE f.IdFactura > 0 AND f.IdEstado <> 2 AND ") +
             conAsiento.arg(QStringLiteral("1"), QStringLiteral("f.IdFactura")),
         "Clientes", 1},
        {2, "Compra",
         QStringLiteral("SELECT c.IdCompra, c.IdEmpresa, c.CódigoCompra, c.FechaCompra, c.NetoPagar, c.Puc_Credito "
                        "FROM Compras c WHERE c.SwAnulado = 0 AND ") +
             conAsiento.arg(QStringLiteral("2"), QStringLiteral("c.IdCompra")),
         "Proveedores", -1},
        {7, "Nota de proveedor",
         QStringLiteral("SELECT n.IdNota, n.IdEmpresa, n.CódigoNota, n.Fecha, %1, n.PUC_Debito FROM NotasCrédito n "
                        "WHERE n.SwAnulado = 0 AND ")
                 .arg(NetoNotaSql(ClaseNota::Proveedor, QStringLiteral("n"))) +
             conAsiento.arg(QStringLiteral("7"), QStringLiteral("n.IdNota")),
         "Proveedores", 1},
        {8, "Nota de cliente",
         QStringLiteral("SELECT n.IdNota, n.IdEmpresa, n.CódigoNota, n.Fecha, %1, n.PUC_credito FROM NotasDebito n "
                        "WHERE n.SwAnulado = 0 AND ")
                 .arg(NetoNotaSql(ClaseNota::Cliente, QStringLiteral("n"))) +
             conAsiento.arg(QStringLiteral("8"), QStringLiteral("n.IdNota")),
         "Clientes", -1},
    };
}

// The accounts of each company, read once; nullopt when the company has none
// for the concept (its documents cannot have been posted by the rules of today).
class CuentasDesfase {
public:
    explicit CuentasDesfase(Conexión& c) : c_(c) {}
    std::optional<QString> Cuenta(long long empresa, const char* concepto) {
        auto it = empresas_.find(empresa);
        if (it == empresas_.end()) it = empresas_.emplace(empresa, std::make_unique<CuentasEmpresa>(c_, empresa)).first;
        try {
            return it->second->Cuenta(QString::fromUtf8(concepto));
        } catch (const plataforma::ErrorBaseDatos&) {
            return std::nullopt;
        }
    }

private:
    Conexión& c_;
    std::map<long long, std::unique_ptr<CuentasEmpresa>> empresas_;
};

}  // namespace

std::vector<DocumentoDesfasado> DocumentosDesfasados(Conexión& c) {
    std::map<long long, QDate> cierres;
    for (Registros r = c.Consultar(QStringLiteral("SELECT IdEmpresa, MAX(Fecha) FROM Cont_CierreMes GROUP BY IdEmpresa"));
         !r.Fin(); r.MoverSiguiente())
        if (!r.Campo(1).EsNulo()) cierres[r.Campo(0).EsNulo() ? 0 : r.Campo(0).Entero()] = r.Campo(1).Fecha();

    CuentasDesfase cuentas(c);
    std::vector<DocumentoDesfasado> desfasados;
    for (const ClaseDesfase& k : ClasesDesfase()) {
        // The posted documents with their worth and their party's account as the
        // posting chooses it: the document's own, else the company's (a purchase
        // marked "Falso" credits 220501).
        std::vector<std::pair<DocumentoDesfasado, QString>> documentos;
        QSet<QString> cuentasTercero;
        for (Registros r = c.Consultar(k.consulta); !r.Fin(); r.MoverSiguiente()) {
            DocumentoDesfasado d;
            d.tipoDocumento = k.tipo;
            d.idRegistro = r.Campo(0).Entero();
            d.idEmpresa = r.Campo(1).EsNulo() ? 0 : r.Campo(1).Entero();
            d.clase = QString::fromUtf8(k.clase);
            d.número = TDesfase(r.Campo(2));
            d.fecha = r.Campo(3).EsNulo() ? QDate() : r.Campo(3).Fecha();
            d.valor = DDesfase(r.Campo(4)).Redondear(2);
            const QString propia = TDesfase(r.Campo(5));
            QString cuenta = CuentaVálida(propia);
            if (k.tipo == 2 && propia.compare(QLatin1String("Falso"), Qt::CaseInsensitive) == 0) cuenta = QStringLiteral("220501");
            if (cuenta.isEmpty()) {
                const std::optional<QString> empresa = cuentas.Cuenta(d.idEmpresa, k.concepto);
                if (!empresa) continue;
                cuenta = *empresa;
            }
            cuentasTercero.insert(cuenta);
            documentos.emplace_back(std::move(d), std::move(cuenta));
        }
        if (documentos.empty()) continue;

        // What each entry moves on those accounts: debits less credits.
        QStringList marcas;
        plataforma::Valores valores{k.tipo};
        for (const QString& cuenta : cuentasTercero) {
            marcas << QStringLiteral("?");
            valores.push_back(cuenta);
        }
        QHash<QPair<long long, QString>, plataforma::Decimal> movido;
        for (Registros r = c.Consultar(QStringLiteral("SELECT a.IdRegistro, d.IdPuc, COALESCE(SUM(d.Débito), 0), "
                                                      "COALESCE(SUM(d.Crédito), 0) FROM AsientosContables a JOIN "
                                                      "AsientosContablesDetalles d ON d.Id = a.Id WHERE a.TipoDocumento = ? "
                                                      "AND d.IdPuc IN (%1) GROUP BY a.IdRegistro, d.IdPuc")
                                           .arg(marcas.join(QStringLiteral(", "))),
                                       valores);
             !r.Fin(); r.MoverSiguiente())
            movido[{r.Campo(0).Entero(), TDesfase(r.Campo(1))}] += DDesfase(r.Campo(2)) - DDesfase(r.Campo(3));

        for (auto& [d, cuenta] : documentos) {
            const plataforma::Decimal neto = movido.value({d.idRegistro, cuenta});
            d.asiento = (k.signo > 0 ? neto : plataforma::Decimal() - neto).Redondear(2);
            if (d.asiento == d.valor) continue;
            const auto cierre = cierres.find(d.idEmpresa);
            d.mesCerrado = cierre != cierres.end() && d.fecha.isValid() && d.fecha <= cierre->second;
            desfasados.push_back(std::move(d));
        }
    }
    return desfasados;
}

QString DescribirDesfasado(const DocumentoDesfasado& d) {
    return QStringLiteral("%1 %2 del %3: asiento %4, valor %5%6")
        .arg(d.clase, d.número.isEmpty() ? QString::number(d.idRegistro) : d.número,
             d.fecha.toString(QStringLiteral("dd/MM/yyyy")), d.asiento.Fijo(2), d.valor.Fijo(2),
             d.mesCerrado ? QStringLiteral(" (mes cerrado)") : QString());
}

namespace {

QStringList ActualizarDeudasYPlantillasEn(Conexión& c) {
    QStringList avisos;
    // Purchases saved before NetoPagar existed: their totals, as a save writes them
    // (the single withholding by the rule of the editors without line discounts).
    std::vector<long long> compras;
    for (Registros r = c.Consultar(QStringLiteral("SELECT IdCompra FROM Compras WHERE NetoPagar IS NULL ORDER BY IdCompra"));
         !r.Fin(); r.MoverSiguiente())
        compras.push_back(r.Campo(0).Entero());
    for (long long id : compras) GrabarTotalesCompra(c, id, RetenciónÚnicaGuardada(c, id, false));

    const std::vector<DocumentoDesfasado> desfasados = DocumentosDesfasados(c);
    if (!desfasados.empty()) {
        constexpr std::size_t kMostrados = 40;
        QStringList líneas;
        bool hayCerrados = false;
        for (std::size_t i = 0; i < desfasados.size(); ++i) {
            hayCerrados = hayCerrados || desfasados[i].mesCerrado;
            if (i < kMostrados) líneas << DescribirDesfasado(desfasados[i]);
        }
        if (desfasados.size() > kMostrados) líneas << QStringLiteral("... y %1 más.").arg(desfasados.size() - kMostrados);
        QString aviso = QStringLiteral("Estos documentos tienen un asiento contable que ya no coincide con lo que valen "
                                       "(lo que el cliente o el proveedor debe por ellos):\n%1\n\nUn administrador puede "
                                       "recontabilizarlos de una vez en la oficina con \"Recontabilizar documentos\".")
                            .arg(líneas.join(u'\n'));
        if (hayCerrados) aviso += QStringLiteral(" Los de meses cerrados no se recontabilizan.");
        avisos << aviso;
    }

    const ActualizaciónPlantillas plantillas = ActualizarPlantillasIncluidas(c);
    if (!plantillas.conservadas.isEmpty())
        avisos << QStringLiteral("Estas plantillas de impresión fueron modificadas en la empresa y se conservan como están; "
                                 "la versión que trae el programa no se aplicó:\n%1")
                      .arg(plantillas.conservadas.join(u'\n'));
    return avisos;
}

}  // namespace

QStringList ActualizarDeudasYPlantillas(Conexión& c, const Esquema& e) {
    for (const char* t : {"Compras", "Facturas", "NotasCrédito", "NotasDebito", "AsientosContables",
                          "AsientosContablesDetalles", "Cont_CierreMes", "ConfCuentasContables", "Impresión",
                          "RetencionesDocumentos"})
        if (!e.BuscarTabla(QString::fromUtf8(t))) return {};
    return ActualizarDeudasYPlantillasEn(c);
}

ResultadoRecontabilización RecontabilizarDesfasados(Conexión& c) {
    ResultadoRecontabilización r;
    plataforma::EnTransacción(c, [&] {
        r = {};
        for (const DocumentoDesfasado& d : DocumentosDesfasados(c)) {
            if (d.mesCerrado) {
                r.cerrados.push_back(d);
                continue;
            }
            try {
                plataforma::EnTransacción(c, [&] {
                    c.Ejecutar(ProcedimientoDeTipo(d.tipoDocumento) + QStringLiteral(" ?"), {QString::number(d.idRegistro)});
                });
                r.recontabilizados.push_back(d);
            } catch (const plataforma::ErrorBaseDatos& e) {
                r.fallidos << QStringLiteral("%1: %2").arg(DescribirDesfasado(d), e.Mensaje());
            }
        }
    });
    return r;
}

QString DescribirRecontabilización(const ResultadoRecontabilización& r) {
    QStringList partes;
    if (r.recontabilizados.empty() && r.cerrados.empty() && r.fallidos.isEmpty())
        return QStringLiteral("Todos los asientos coinciden con lo que valen sus documentos: no hay nada que recontabilizar.");
    if (!r.recontabilizados.empty()) {
        QStringList l;
        for (const DocumentoDesfasado& d : r.recontabilizados) l << DescribirDesfasado(d);
        partes << QStringLiteral("Se recontabilizaron %1 documentos:\n%2").arg(r.recontabilizados.size()).arg(l.join(u'\n'));
    }
    if (!r.cerrados.empty()) {
        QStringList l;
        for (const DocumentoDesfasado& d : r.cerrados) l << DescribirDesfasado(d);
        partes << QStringLiteral("No se recontabilizaron, por ser de meses cerrados:\n%1").arg(l.join(u'\n'));
    }
    if (!r.fallidos.isEmpty())
        partes << QStringLiteral("No se pudieron recontabilizar:\n%1").arg(r.fallidos.join(u'\n'));
    return partes.join(QStringLiteral("\n\n"));
}

}  // namespace basedatos
