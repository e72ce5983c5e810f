#include "basedatos/documentos/asientos.h"

namespace basedatos {

using plataforma::CategoríaError;
using plataforma::Conexión;
using plataforma::ErrorBaseDatos;
using plataforma::Registros;
using plataforma::Valor;

namespace {

[[noreturn]] void RechazarAsiento(const QString& mensaje) { throw ErrorBaseDatos(CategoríaError::Otro, mensaje); }

void Agregar(Asiento& a, const QString& cuenta, plataforma::Decimal débito, plataforma::Decimal crédito, long long contacto,
             const QString& referencia) {
    for (LíneaAsiento& l : a.líneas) {
        const bool mismoLado = (débito != plataforma::Decimal() && l.débito != plataforma::Decimal()) || (crédito != plataforma::Decimal() && l.crédito != plataforma::Decimal());
        if (mismoLado && l.cuenta == cuenta && l.idContacto == contacto && l.referencia == referencia) {
            l.débito += débito;
            l.crédito += crédito;
            return;
        }
    }
    a.líneas.push_back({cuenta, contacto, referencia, débito, crédito});
}

}  // namespace

void Asiento::Debitar(const QString& cuenta, plataforma::Decimal importe, long long idContacto, const QString& referencia) {
    if (importe > plataforma::Decimal())
        Agregar(*this, cuenta, importe, plataforma::Decimal(), idContacto, referencia);
    else if (importe < plataforma::Decimal())
        Agregar(*this, cuenta, plataforma::Decimal(), -importe, idContacto, referencia);
}

void Asiento::Acreditar(const QString& cuenta, plataforma::Decimal importe, long long idContacto, const QString& referencia) {
    Debitar(cuenta, -importe, idContacto, referencia);
}

plataforma::Decimal Asiento::Débitos() const {
    plataforma::Decimal t;
    for (const LíneaAsiento& l : líneas) t += l.débito;
    return t;
}

plataforma::Decimal Asiento::Créditos() const {
    plataforma::Decimal t;
    for (const LíneaAsiento& l : líneas) t += l.crédito;
    return t;
}

QString CuentaVálida(const QString& cuenta) {
    const QString c = cuenta.trimmed();
    bool soloCeros = true;
    for (QChar ch : c)
        if (ch != u'0') soloCeros = false;
    return soloCeros ? QString() : c;
}

void BorrarAsientos(Conexión& c, int tipoDocumento, long long idRegistro) {
    if (c.motor() == plataforma::Motor::PostgreSQL) {
        // One round trip: the header's delete hands its ids to the lines'.
        c.Ejecutar(QStringLiteral("WITH a AS (DELETE FROM AsientosContables WHERE TipoDocumento = ? AND IdRegistro = ? "
                                  "RETURNING Id) DELETE FROM AsientosContablesDetalles WHERE Id IN (SELECT Id FROM a)"),
                   {tipoDocumento, idRegistro});
        return;
    }
    c.Ejecutar(QStringLiteral("DELETE FROM AsientosContablesDetalles WHERE Id IN "
                              "(SELECT Id FROM AsientosContables WHERE TipoDocumento = ? AND IdRegistro = ?)"),
               {tipoDocumento, idRegistro});
    c.Ejecutar(QStringLiteral("DELETE FROM AsientosContables WHERE TipoDocumento = ? AND IdRegistro = ?"),
               {tipoDocumento, idRegistro});
}

long long EscribirAsiento(Conexión& c, const Asiento& a) {
    const QString documento = QStringLiteral("%1 (tipo %2, registro %3)")
                                  .arg(a.códigoDocumento.isEmpty() ? QStringLiteral("El documento") : a.códigoDocumento)
                                  .arg(a.tipoDocumento)
                                  .arg(a.idRegistro);
    if (!a.anulado) {
        if (a.líneas.empty()) RechazarAsiento(documento + QStringLiteral(" no tiene valores para contabilizar."));
        for (const LíneaAsiento& l : a.líneas)
            if (CuentaVálida(l.cuenta).isEmpty())
                RechazarAsiento(documento + QStringLiteral(" tiene una línea sin cuenta contable."));
        if (a.Débitos() != a.Créditos())
            RechazarAsiento(documento + QStringLiteral(" no cuadra: débitos %1, créditos %2.")
                                     .arg(a.Débitos().Fijo(2), a.Créditos().Fijo(2)));
    }
    return plataforma::EnTransacción(c, [&]() -> long long {
        BorrarAsientos(c, a.tipoDocumento, a.idRegistro);
        if (a.anulado) return 0;
        const QDate fecha = a.fecha.isValid() ? a.fecha : QDate::currentDate();
        const plataforma::Valores encabezado{a.idUsuario,  a.idEmpresa, a.tipoDocumento, a.códigoDocumento, a.idTercero,
                                             fecha,        QDate::currentDate(), a.observación, a.idRegistro};
        constexpr std::size_t kLíneasPorSentencia = 100;
        if (c.motor() == plataforma::Motor::PostgreSQL && a.líneas.size() <= kLíneasPorSentencia) {
            // One round trip on a server: the header's insert hands its id to
            // the lines' (a till's payment posts two entries per sale).
            QString sql = QStringLiteral(
                "WITH h AS (INSERT INTO AsientosContables (IdUsuario, IdEmpresa, TipoDocumento, CódigoDocumento, "
                "SwContabilidad, IdCliente, FechaAsiento, Fecha, Observación, IdRegistro) "
                "VALUES (?, ?, ?, ?, 1, ?, ?, ?, ?, ?) RETURNING Id) "
                "INSERT INTO AsientosContablesDetalles (Id, IdPuc, IdContacto, Referencia, Débito, Crédito) "
                "SELECT h.Id, v.cuenta, v.contacto, v.referencia, v.debito, v.credito FROM h, (VALUES ");
            plataforma::Valores valores = encabezado;
            for (std::size_t i = 0; i < a.líneas.size(); ++i) {
                const LíneaAsiento& l = a.líneas[i];
                if (i > 0) sql += QStringLiteral(", ");
                sql += QStringLiteral("(CAST(? AS TEXT), CAST(? AS BIGINT), CAST(? AS TEXT), CAST(? AS NUMERIC), "
                                      "CAST(? AS NUMERIC))");
                valores.insert(valores.end(), {CuentaVálida(l.cuenta), l.idContacto, l.referencia, l.débito, l.crédito});
            }
            sql += QStringLiteral(") AS v (cuenta, contacto, referencia, debito, credito) RETURNING Id");
            Registros r = c.Consultar(sql, valores);
            if (r.Fin()) RechazarAsiento(documento + QStringLiteral(" no se pudo escribir."));
            return r.Campo(0).Entero();
        }
        const long long id =
            c.InsertarDevolviendoId(
                 QStringLiteral("INSERT INTO AsientosContables (IdUsuario, IdEmpresa, TipoDocumento, CódigoDocumento, "
                                "SwContabilidad, IdCliente, FechaAsiento, Fecha, Observación, IdRegistro) "
                                "VALUES (?, ?, ?, ?, 1, ?, ?, ?, ?, ?)"),
                 encabezado, QStringLiteral("Id"))
                .Entero();
        // The lines go in one statement, in groups well under the engines'
        // limit of bound values.
        for (std::size_t inicio = 0; inicio < a.líneas.size(); inicio += kLíneasPorSentencia) {
            const std::size_t fin = std::min(a.líneas.size(), inicio + kLíneasPorSentencia);
            QString sql = QStringLiteral("INSERT INTO AsientosContablesDetalles (Id, IdPuc, IdContacto, Referencia, "
                                         "Débito, Crédito) VALUES ");
            plataforma::Valores valores;
            valores.reserve((fin - inicio) * 6);
            for (std::size_t i = inicio; i < fin; ++i) {
                const LíneaAsiento& l = a.líneas[i];
                sql += i == inicio ? QStringLiteral("(?, ?, ?, ?, ?, ?)") : QStringLiteral(", (?, ?, ?, ?, ?, ?)");
                valores.insert(valores.end(), {id, CuentaVálida(l.cuenta), l.idContacto, l.referencia, l.débito, l.crédito});
            }
            c.Ejecutar(sql, valores);
        }
        return id;
    });
}

CuentasEmpresa::CuentasEmpresa(Conexión& c, long long idEmpresa) : c_(&c), idEmpresa_(idEmpresa) {
    const QString sql =
        QStringLiteral("SELECT Concepto, IdCuenta, IdPuc FROM ConfCuentasContables WHERE IdEmpresa = ?");
    Registros r = c.Consultar(sql, {idEmpresa});
    // A company with no accounting configuration at all (one added to the
    // database without it) gets the chart a new company starts with, at its
    // first posting; one configured without some concept keeps that choice and
    // its postings name what is missing.
    if (r.Fin() && !c.Consultar(QStringLiteral("SELECT 1 FROM EmpresasContables WHERE IdEmpresa = ?"), {idEmpresa}).Fin()) {
        CargarCuentasPredeterminadas(c, idEmpresa);
        r = c.Consultar(sql, {idEmpresa});
    }
    for (; !r.Fin(); r.MoverSiguiente()) {
        const QString cuenta = CuentaVálida(r.Campo(2).TextoInvariante());
        if (cuenta.isEmpty()) continue;
        const long long idCuenta = r.Campo(1).Entero();
        if (idCuenta > 0)
            cuentasCaja_.insert(idCuenta, cuenta);
        else
            cuentas_.insert(r.Campo(0).TextoInvariante().trimmed().toCaseFolded(), cuenta);
    }
}

QString CuentasEmpresa::Cuenta(const QString& concepto) const {
    const QString cuenta = cuentas_.value(concepto.toCaseFolded());
    if (cuenta.isEmpty())
        RechazarAsiento(QStringLiteral("Falta la cuenta contable \"%1\" en la configuración contable de la empresa %2.")
                     .arg(concepto)
                     .arg(idEmpresa_));
    return cuenta;
}

QString CuentasEmpresa::CuentaCaja(long long idCuenta) const {
    if (!propias_) {
        // A handful of rows (the drawers, banks, cards and other means), read
        // once for every posting of this company that names one.
        propias_.emplace();
        for (Registros r = c_->Consultar(QStringLiteral("SELECT IdCuenta, CuentaCaja FROM TablaCuentas")); !r.Fin();
             r.MoverSiguiente()) {
            const QString cuenta = r.Campo(1).EsNulo() ? QString() : CuentaVálida(r.Campo(1).TextoInvariante());
            if (!cuenta.isEmpty() && !r.Campo(0).EsNulo()) propias_->insert(r.Campo(0).Entero(), cuenta);
        }
    }
    QString cuenta = propias_->value(idCuenta);
    if (cuenta.isEmpty()) cuenta = cuentasCaja_.value(idCuenta);
    return cuenta.isEmpty() ? Cuenta(QStringLiteral("Caja")) : cuenta;
}

const std::vector<CuentaPredeterminada>& CuentasPredeterminadas() {
    static const std::vector<CuentaPredeterminada> cuentas = {
        {"Caja", "110505", "Caja general"},
        {"Bancos", "111005", "Bancos nacionales"},
        {"Clientes", "130505", "Clientes nacionales"},
        {"RetenciónAFavor", "135515", "Retención en la fuente"},
        {"ReteIvaAFavor", "135517", "Impuesto a las ventas retenido"},
        {"Inventario", "143505", "Mercancías no fabricadas por la empresa"},
        {"Proveedores", "220505", "Proveedores nacionales"},
        {"ProveedoresExterior", "220510", "Proveedores del exterior"},
        {"GastosPorPagar", "233595", "Otros costos y gastos por pagar"},
        {"RetenciónPorPagar", "236540", "Retención en la fuente por compras"},
        {"ReteIvaPorPagar", "236705", "Impuesto a las ventas retenido"},
        {"AportesSalud", "237005", "Aportes a entidades promotoras de salud"},
        {"AportesRiesgos", "237006", "Aportes a administradoras de riesgos laborales"},
        {"Parafiscales", "237010", "Aportes parafiscales"},
        {"OtrasDeduccionesNómina", "237095", "Otras retenciones de nómina"},
        {"AportesPensión", "238030", "Fondos de pensiones"},
        {"IvaGenerado", "240805", "IVA generado"},
        {"IvaDescontable", "240810", "IVA descontable"},
        {"ImpuestoConsumo", "249505", "Impuesto nacional al consumo"},
        {"SalariosPorPagar", "250505", "Salarios por pagar"},
        {"ProvisiónCesantías", "261005", "Provisión de cesantías"},
        {"ProvisiónIntereses", "261010", "Provisión de intereses sobre cesantías"},
        {"ProvisiónVacaciones", "261015", "Provisión de vacaciones"},
        {"ProvisiónPrima", "261020", "Provisión de prima de servicios"},
        {"AnticiposRecibidos", "280505", "Anticipos y avances recibidos de clientes"},
        {"Propinas", "281505", "Propinas recibidas para los empleados"},
        {"Ingresos", "413595", "Venta de otros productos"},
        {"DevolucionesVentas", "417505", "Devoluciones en ventas"},
        {"DescuentosObtenidos", "421040", "Descuentos comerciales condicionados"},
        {"Sueldos", "510506", "Sueldos"},
        {"HorasExtras", "510515", "Horas extras y recargos"},
        {"AuxilioTransporte", "510527", "Auxilio de transporte"},
        {"GastoCesantías", "510530", "Cesantías"},
        {"GastoInteresesCesantías", "510533", "Intereses sobre cesantías"},
        {"GastoPrima", "510536", "Prima de servicios"},
        {"GastoVacaciones", "510539", "Vacaciones"},
        {"OtrosDevengados", "510548", "Bonificaciones"},
        {"Indemnizaciones", "510560", "Indemnizaciones laborales"},
        {"GastoRiesgos", "510568", "Aportes a administradoras de riesgos laborales"},
        {"GastoSalud", "510569", "Aportes a entidades promotoras de salud"},
        {"GastoPensión", "510570", "Aportes a fondos de pensiones"},
        {"GastoCajaCompensación", "510572", "Aportes cajas de compensación familiar"},
        {"GastoICBF", "510575", "Aportes ICBF"},
        {"GastoSENA", "510578", "Aportes SENA"},
        {"ConsumoInventario", "519595", "Otros gastos diversos"},
        {"DescuentosConcedidos", "530535", "Descuentos comerciales condicionados"},
        {"PérdidasInventario", "531595", "Otros gastos extraordinarios"},
        {"CostoVentas", "613595", "Costo de venta de otros productos"},
    };
    return cuentas;
}

void CargarCuentasPredeterminadas(Conexión& c, long long idEmpresa) {
    static const char* const kClases[] = {"Activo",          "Pasivo",
                                          "Patrimonio",      "Ingresos",
                                          "Gastos",          "Costos de ventas",
                                          "Costos de producción o de operación", "Cuentas de orden deudoras",
                                          "Cuentas de orden acreedoras"};
    plataforma::EnTransacción(c, [&] {
        for (int i = 0; i < 9; ++i)
            c.Ejecutar(QStringLiteral("INSERT INTO PUC_Clasificación (Id, Clasificación) VALUES (?, ?) ON CONFLICT DO NOTHING"),
                       {i + 1, QString::fromUtf8(kClases[i])});
        for (const CuentaPredeterminada& p : CuentasPredeterminadas()) {
            const QString cuenta = QString::fromUtf8(p.cuenta);
            AgregarCuentaPuc(c, cuenta, QString::fromUtf8(p.nombre));
            c.Ejecutar(QStringLiteral("INSERT INTO ConfCuentasContables (IdEmpresa, Concepto, IdCuenta, IdPuc) "
                                      "VALUES (?, ?, 0, ?) ON CONFLICT DO NOTHING"),
                       {idEmpresa, QString::fromUtf8(p.concepto), cuenta});
        }
    });
}

void AgregarCuentaPuc(Conexión& c, const QString& cuenta, const QString& nombre) {
    const QString grupos = cuenta.mid(0, 2) + u'-' + cuenta.mid(2, 2) + u'-' + cuenta.mid(4, 2);
    c.Ejecutar(QStringLiteral("INSERT INTO PUC (Id, IdClase, NombreCuenta, CódigoCuenta, Grupo1, Grupo2, Grupo3, "
                              "Grupo4, SwRecibeMovimiento) VALUES (?, ?, ?, ?, ?, ?, ?, '00', 1) "
                              "ON CONFLICT DO NOTHING"),
               {cuenta, cuenta.left(1).toInt(), nombre, grupos, cuenta.mid(0, 2), cuenta.mid(2, 2), cuenta.mid(4, 2)});
}

}  // namespace basedatos
