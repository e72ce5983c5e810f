// A new company in an empty database: what the point of sale needs to open on
// it (the company, its accounts and payment accounts, the start-up options, the
// administrator, the unit package, the fixed customers, one salon of tables and
// the print templates), without the demo's menu, staff or sales.
#include "basedatos/empresa_vacia.h"

#include "basedatos/basedatos.h"
#include "basedatos/contactos/tablas_contactos.h"
#include "basedatos/documentos/asientos.h"
#include "basedatos/documentos/impuestos_retenciones.h"
#include "basedatos/impresion/tablas_impresion.h"
#include "basedatos/puntoventa/tablas_pagos.h"

namespace basedatos {

using plataforma::Conexión;

bool TieneEmpresa(Conexión& c) {
    return c.Consultar(QStringLiteral("SELECT count(*) FROM EmpresasContables")).Campo(0).Entero() > 0;
}

void CargarEmpresaVacía(Conexión& c, const QString& nombre) {
    plataforma::EnTransacción(c, [&] {
        if (TieneEmpresa(c)) return;
        c.Ejecutar(QStringLiteral("INSERT INTO EmpresasContables (IdEmpresa, Nombre, FacturarIVA, AplicarRetenciónCompras, "
                                  "IdCuenta, CifrasDocumentos, SwHabilidata) VALUES (0, ?, 0, 0, 1, 4, 0)"),
                   {nombre.trimmed().isEmpty() ? QStringLiteral("MI EMPRESA") : nombre.trimmed()});
        CargarCuentasPredeterminadas(c, 0);
        CargarCuentasPagoDemo(c);
        CargarImpuestosYRetenciones(c);
        // The restaurant screen; prices include their tax.
        c.Ejecutar(QStringLiteral("INSERT INTO OpcionesIniciales (Id, SWIvaIncluido, SWActivarMayúsculas, SWVariasEmpresa, "
                                  "SWFormatoPuntoVenta, SwFormato_CobroPuntoVenta, SWComprasTallerInventario, "
                                  "DiasVenceCotizacion) VALUES (0, 1, 0, 0, 1, 0, 0, 30)"));
        // The administrator sets a password at the first login; "NA" never logs in.
        const QString usuario = QStringLiteral(
            "INSERT INTO Usuarios (IdUsuario, Login, Habilitada, CambiarPróximo, SWAdministrador, SWTodasEmpresa, "
            "SWEditarDocumentos, SWMesero, IdEmpresa, IdCuenta) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        c.Ejecutar(usuario, {0, "NA", 0, 0, 0, 0, 0, 0, 0, 0});
        c.Ejecutar(usuario, {1, "Admin", 0, 1, 1, 1, 1, 0, 0, 1});
        c.Ejecutar(QStringLiteral("INSERT INTO ProductosEmpaques (Id, NombreEmpaque, UnidadesxEmpaque) VALUES (70, 'UNIDAD', 1)"));
        CargarContactosFijos(c);
        c.Ejecutar(QStringLiteral("INSERT INTO PuntoVentaSalones (NombreSalon, SwTipoSalon, SwDespachos, "
                                  "SwPreparaciónAlimentos) VALUES ('SALÓN', 1, 0, 0)"));
        const long long salón =
            c.Consultar(QStringLiteral("SELECT MAX(Id) FROM PuntoVentaSalones")).Campo(0).Entero();
        for (int i = 0; i < 4; ++i)
            c.Ejecutar(QStringLiteral("INSERT INTO puntoVenta_Mesa (IdSalon, NombreGenerico, PosX, PosY, IdCliente, "
                                      "SwExterior, Capacidad) VALUES (?, ?, ?, 900, 0, 0, 4)"),
                       {salón, QStringLiteral("MESA %1").arg(i + 1), 600 + i * 2200});
        CargarPlantillasIncluidas(c);
    });
}

}  // namespace basedatos
