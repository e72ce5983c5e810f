#include "basedatos/puntoventa/tablas_servicios.h"

#include "plataforma/procedimientos.h"

#include <QDateTime>
#include <cmath>
#include <ctime>

namespace basedatos {

using namespace tipos;

std::vector<Tabla> TablasServicios() {
    return {
        // One row per service order; IdEstado 0 open, 1 finished. OrdenIngreso
        // and OrdenAtencion are the order's place among the open orders.
        {QStringLiteral("Servicios"),
         {
             {"Id", Id},
             {"IdFactura", Texto},
             {"CódigoFactura", Texto},
             {"IdEmpresa", Entero},
             {"IdElaborado", Entero},
             {"IdUsuario", Entero},
             {"IdCliente", Entero},
             {"IdConductor", Entero},
             {"Marca", Texto},
             {"IdAdministrador", Entero},
             {"Placa", Texto},
             {"SWFacturarIva", Entero},
             {"Idpropietario", Entero},
             {"IdMecanico", Entero},
             {"FechaFactura", Fecha, Ahora},
             {"FechaEntrada", Fecha, Ahora},
             {"HoraEntrada", Texto},
             {"FechaSalida", Fecha, Ahora},
             {"HoraSalida", Texto},
             {"OrdenIngreso", Entero},
             {"OrdenAtencion", Entero},
             {"IdEstado", Entero},
         },
         {{{"IdEstado"}}}},
        // The service lines of an order (IdFactura is the order code).
        {QStringLiteral("ServiciosDetalles"),
         {
             {"Id", Id},
             {"IdFactura", Texto},
             {"IdUsuario", Entero},
             {"IdProducto", Entero},
             {"PrecioUnidad", Dinero},
             {"Nota", Texto},
         },
         {{{"IdFactura"}}}},
        // The vehicles a service order may be made for, by plate.
        {QStringLiteral("Vehículos"),
         {
             {"Id", Id},
             {"Placa", Texto},
             {"IdConductor", Entero},
             {"MarcaVehículo", Texto},
             {"TipoVehículo", Texto},
             {"IdAdministrador", Entero},
             {"IdCliente", Entero},
             {"Idpropietario", Entero},
         },
         {{{"Placa"}}}},
    };
}

std::vector<Vista> VistasServicios() { return {}; }

std::vector<QString> GuionesServicios() {
    // The view of the open orders calls MinutosHasta, which PostgreSQL only has
    // once the engine's statements ran: it is made here, after them, and reads
    // tables only, so that the upgrade can drop and make the other views again.
    return {
        QStringLiteral("CREATE UNIQUE INDEX IF NOT EXISTS UX_Servicios_IdFactura ON Servicios (IdFactura)"),
        QStringLiteral("DROP VIEW IF EXISTS OrdenServiciosConsulta"),
        QStringLiteral(
            "CREATE VIEW OrdenServiciosConsulta AS SELECT s.Id, s.IdFactura, s.CódigoFactura, s.IdCliente, "
            "COALESCE(NULLIF(TRIM(COALESCE(c.Empresa, '')), ''), TRIM(COALESCE(c.Nombres, '') || ' ' || "
            "COALESCE(c.PrimerApellido, '')), '') AS Empresa, "
            "s.FechaEntrada, s.HoraEntrada, s.FechaSalida, s.HoraSalida, s.IdEstado, s.IdMecanico, s.OrdenIngreso, "
            "MinutosHasta(s.FechaSalida, s.HoraSalida) AS TiempoFalta "
            "FROM Servicios s LEFT JOIN Contactos c ON c.IdContacto = s.IdCliente"),
    };
}

QString FuncionesServiciosPostgreSQL() {
    return QStringLiteral(R"(
CREATE OR REPLACE FUNCTION MinutosHasta(p_fecha date, p_hora text) RETURNS integer
LANGUAGE plpgsql STABLE AS $$
BEGIN
    IF p_fecha IS NULL OR p_hora IS NULL OR trim(p_hora) !~ '^([01]?[0-9]|2[0-3]):[0-5][0-9]' THEN
        RETURN NULL;
    END IF;
    RETURN FLOOR(EXTRACT(EPOCH FROM ((p_fecha + CAST(substring(trim(p_hora) from '^[0-9]{1,2}:[0-9]{2}') AS time))
                                     - date_trunc('minute', LOCALTIMESTAMP))) / 60)::integer;
END $$;
)");
}

namespace {

// Now as a local wall-clock minute: the day (Julian) and the minute of the day.
// Read from the clock once a second at most: the view calls MinutosHasta for
// every order, and each local-time conversion costs a look at the time zone.
struct MinutoLocal {
    qint64 día = 0;
    int minuto = 0;
};

MinutoLocal AhoraLocal() {
    static thread_local std::time_t segundo = -1;
    static thread_local MinutoLocal ahora;
    const std::time_t t = std::time(nullptr);
    if (t != segundo) {
        const QDateTime n = QDateTime::currentDateTime();
        ahora = {n.date().toJulianDay(), n.time().hour() * 60 + n.time().minute()};
        segundo = t;
    }
    return ahora;
}

int Dígitos(QStringView t, qsizetype desde, qsizetype cuántos) {
    int n = 0;
    for (qsizetype i = desde; i < desde + cuántos; ++i) {
        if (i >= t.size() || !t[i].isDigit()) return -1;
        n = n * 10 + t[i].digitValue();
    }
    return n;
}

// "yyyy-MM-dd", and whatever follows it; an invalid date when it is not one.
QDate FechaIso(QStringView t) {
    if (t.size() < 10 || t[4] != u'-' || t[7] != u'-') return {};
    const int a = Dígitos(t, 0, 4), m = Dígitos(t, 5, 2), d = Dígitos(t, 8, 2);
    return a < 0 || m < 0 || d < 0 ? QDate() : QDate(a, m, d);
}

// The minute of the day of "H:mm" or "HH:mm" (seconds or anything after them
// ignored); -1 when the text does not start with an hour.
int MinutoDelDía(QStringView t) {
    t = t.trimmed();
    const qsizetype dosPuntos = t.size() > 1 && t[1] == u':' ? 1 : 2;
    const int h = Dígitos(t, 0, dosPuntos);
    if (h < 0 || dosPuntos >= t.size() || t[dosPuntos] != u':') return -1;
    const int m = Dígitos(t, dosPuntos + 1, 2);
    return h > 23 || m < 0 || m > 59 ? -1 : h * 60 + m;
}

}  // namespace

void RegistrarFuncionesServicios() {
    using plataforma::Valor;
    // Whole minutes of the local wall clock from now to the date and hour, as
    // PostgreSQL's timestamp without time zone counts them.
    plataforma::RegistrarFunciónEscalar(
        QStringLiteral("MinutosHasta"), 2, [](plataforma::Conexión&, const plataforma::Valores& a) -> Valor {
            if (a.size() < 2 || a[0].EsNulo() || a[1].EsNulo()) return Valor::Nulo();
            const QDate fecha = FechaIso(a[0].Texto());
            const int minuto = MinutoDelDía(a[1].Texto());
            if (!fecha.isValid() || minuto < 0) return Valor::Nulo();
            const MinutoLocal ahora = AhoraLocal();
            return Valor(static_cast<long long>((fecha.toJulianDay() - ahora.día) * 1440 + minuto - ahora.minuto));
        });
}

void CargarDemoServicios(plataforma::Conexión& c) {
    const QString producto = QStringLiteral(
        "INSERT INTO Productos (CódigoProducto, NombreProducto, NombreGenérico, Mínimo, PrecioVenta, ListaVentas, Activo, "
        "IdCategoría, IdUsuario) VALUES (?, ?, 'Tiempo', ?, ?, 1, 0, 3, 1)");
    c.Ejecutar(producto, {"T30", "MEDIA HORA", plataforma::Decimal(30), plataforma::Decimal(6000)});
    c.Ejecutar(producto, {"T60", "UNA HORA", plataforma::Decimal(60), plataforma::Decimal(10000)});
    c.Ejecutar(producto, {"T90", "HORA Y MEDIA", plataforma::Decimal(90), plataforma::Decimal(14000)});
}

}  // namespace basedatos
