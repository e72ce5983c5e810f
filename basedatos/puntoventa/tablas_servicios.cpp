#include "basedatos/puntoventa/tablas_servicios.h"

#include "plataforma/procedimientos.h"

#include <QDateTime>
#include <cmath>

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
    IF p_fecha IS NULL OR p_hora IS NULL OR p_hora !~ '^[0-9]{1,2}:[0-9]{2}' THEN
        RETURN NULL;
    END IF;
    RETURN FLOOR(EXTRACT(EPOCH FROM ((p_fecha + CAST(substring(p_hora from '^[0-9]{1,2}:[0-9]{2}') AS time))
                                     - date_trunc('minute', LOCALTIMESTAMP))) / 60)::integer;
END $$;
)");
}

void RegistrarFuncionesServicios() {
    using plataforma::Valor;
    plataforma::RegistrarFunciónEscalar(
        QStringLiteral("MinutosHasta"), 2, [](plataforma::Conexión&, const plataforma::Valores& a) -> Valor {
            if (a.size() < 2 || a[0].EsNulo() || a[1].EsNulo()) return Valor::Nulo();
            const QDate fecha = QDate::fromString(a[0].Texto().left(10), QStringLiteral("yyyy-MM-dd"));
            const QTime hora = QTime::fromString(a[1].Texto().trimmed().left(5), QStringLiteral("H:mm"));
            if (!fecha.isValid() || !hora.isValid()) return Valor::Nulo();
            QDateTime ahora = QDateTime::currentDateTime();
            ahora.setTime(QTime(ahora.time().hour(), ahora.time().minute()));  // whole minutes, as the exit is kept
            const double segundos = double(ahora.secsTo(QDateTime(fecha, hora)));
            return Valor(static_cast<long long>(std::floor(segundos / 60.0)));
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
