#include "basedatos/notas/tablas_notas.h"

namespace basedatos {

namespace {
using namespace tipos;

// The concepts of a customer note: 0 a return (each line goes to the product's
// returns account), 1 an adjustment of the sale (the product's sales account);
// any other concept leaves the line's account to the user.
Tabla ConfNotasClientes() {
    return {QStringLiteral("Conf_NotasClientes"),
            {
                {"Id", Clave},
                {"Concepto", Texto},
            }};
}

// Why an electronic note corrects an invoice, as the tax service knows the
// reasons: Clasificacion "NC" for credit notes, "ND" for debit notes.
Tabla ConfCorrecionDocumentos() {
    return {QStringLiteral("Conf_CorrecionDocumentos"),
            {
                {"Id", Clave},
                {"Descripcion", Texto},
                {"Clasificacion", Texto},
                {"Codigo", Texto},
            }};
}

QStringList PrimerasFilas() {
    QStringList filas;
    const char* const kCorrecciones[][4] = {
        {"1", "Devolución parcial de los bienes y/o no aceptación parcial del servicio", "NC", "1"},
        {"2", "Anulación de factura electrónica", "NC", "2"},
        {"3", "Rebaja o descuento parcial o total", "NC", "3"},
        {"4", "Ajuste de precio", "NC", "4"},
        {"5", "Otros", "NC", "5"},
        {"6", "Intereses", "ND", "1"},
        {"7", "Gastos por cobrar", "ND", "2"},
        {"8", "Cambio del valor", "ND", "3"},
        {"9", "Otros", "ND", "4"},
    };
    for (const auto& k : kCorrecciones)
        filas << QStringLiteral("INSERT INTO Conf_CorrecionDocumentos (Id, Descripcion, Clasificacion, Codigo) SELECT %1, '%2', "
                                "'%3', '%4' WHERE NOT EXISTS (SELECT 1 FROM Conf_CorrecionDocumentos WHERE Id = %1)")
                     .arg(QString::fromUtf8(k[0]), QString::fromUtf8(k[1]), QString::fromUtf8(k[2]), QString::fromUtf8(k[3]));
    filas << QStringLiteral("INSERT INTO Conf_NotasClientes (Id, Concepto) SELECT 0, 'Devolución en ventas' "
                            "WHERE NOT EXISTS (SELECT 1 FROM Conf_NotasClientes WHERE Id = 0)")
          << QStringLiteral("INSERT INTO Conf_NotasClientes (Id, Concepto) SELECT 1, 'Ajuste a la venta' "
                            "WHERE NOT EXISTS (SELECT 1 FROM Conf_NotasClientes WHERE Id = 1)");
    return filas;
}

// What each customer owes on its invoices, as the debts list says (CuentasXCobrar:
// not void, billed and saved).
Vista ClientesTotalDeudas() {
    return {QStringLiteral("ClientesTotalDeudas"),
            QStringLiteral("SELECT IdCliente, SUM(Debe) AS Debe FROM CuentasXCobrar GROUP BY IdCliente"),
            {QStringLiteral("IdCliente"), QStringLiteral("Debe")}};
}
// The invoices an electronic customer note can correct: those the tax service
// holds (sent, or given their identifier) and not void, by their printed code.
Vista FacturaElectronica() {
    return {QStringLiteral("FacturaElectronica"),
            QStringLiteral("SELECT IdFactura, COALESCE(CódigoFactura, '') AS CodigoPrefijo, IdCliente, IdEmpresa, "
                           "FechaFactura FROM Facturas WHERE COALESCE(IdEstado, 0) <> 2 AND "
                           "(COALESCE(SwEnviado, 0) = 1 OR COALESCE(cufe, '') <> '')"),
            {QStringLiteral("IdFactura"), QStringLiteral("CodigoPrefijo"), QStringLiteral("IdCliente"),
             QStringLiteral("IdEmpresa"), QStringLiteral("FechaFactura")}};
}
}  // namespace

void AgregarEsquemaNotas(Esquema& e) {
    if (!e.BuscarTabla(QStringLiteral("Conf_NotasClientes"))) e.tablas.push_back(ConfNotasClientes());
    if (!e.BuscarVista(QStringLiteral("ClientesTotalDeudas"))) e.vistas.push_back(ClientesTotalDeudas());
    if (!e.BuscarTabla(QStringLiteral("Conf_CorrecionDocumentos"))) e.tablas.push_back(ConfCorrecionDocumentos());
    if (!e.BuscarVista(QStringLiteral("FacturaElectronica"))) e.vistas.push_back(FacturaElectronica());
    for (const QString& g : PrimerasFilas()) {
        e.guionesSQLite.push_back(g);
        e.guionesPostgreSQL.push_back(g);
    }
}

}  // namespace basedatos
