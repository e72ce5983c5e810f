// The sales editors' schema: a database made before the instalment columns, the
// line's sub-total and the editors' look-up views opens and gets them, with
// its rows kept and the new amounts at 0, on both engines.
#include "basedatos/basedatos.h"
#include "basedatos/esquema.h"
#include "soporte/bases_prueba.h"

#include <gtest/gtest.h>

namespace {

using basedatos::Esquema;
using plataforma::Valor;

// Rebuilds an older database by stripping the current schema, fills it with rows, upgrades it and
// reads the result back. The order matters: the rows must go in between applying the reduced
// schema and running the upgrade, or nothing would show that existing data survives. The test runs
// once per engine parameter, and each run starts from its own empty database.
class EsquemaVentas : public ::testing::TestWithParam<pruebas::MotorPrueba> {};

TEST_P(EsquemaVentas, UnaBaseAnteriorRecibeLasColumnasYLasVistas) {
    auto c = pruebas::BaseVacía(GetParam());
    SALTAR_SIN_MOTOR(c);
    const QStringList nuevas{"Cuota", "IdFormarPago", "IdMetodoPago", "ValorCuota", "Dias", "IdBanco", "Referencia",
                             "Observación"};
    const QStringList vistas{"ProductosEmpaqueConsulta", "ProductosEmpaquesConsulta", "RetencionesConsulta",
                             "PropietariosEncabezado"};
    // The schema as it was: without those columns and views.
    Esquema antes = basedatos::EsquemaEmpresa();
    // The loop takes each table by reference, so the columns are removed from this local copy of
    // the schema and not from a temporary.
    for (basedatos::Tabla& t : antes.tablas) {
        auto& cols = t.columnas;
        if (t.nombre == QLatin1String("Facturas_Formas_Pagos"))
            cols.erase(std::remove_if(cols.begin(), cols.end(), [&](const auto& k) { return nuevas.contains(k.nombre); }), cols.end());
        if (t.nombre == QLatin1String("FacturasDetalles"))
            cols.erase(std::remove_if(cols.begin(), cols.end(), [](const auto& k) { return k.nombre == QLatin1String("SubTotal"); }),
                       cols.end());
    }
    // Views that read the payment rows' new columns did not exist either.
    std::erase_if(antes.vistas, [&](const basedatos::Vista& v) {
        // The match is on the view's SQL text, so a view that names the table goes even if it
        // reads only its older columns.
        return vistas.contains(v.nombre) || v.sql.contains(QLatin1String("Facturas_Formas_Pagos"));
    });
    basedatos::AplicarEsquema(*c, antes);
    // Guards the setup: if the column were already here, the later checks would pass without the
    // upgrade having added anything.
    ASSERT_FALSE(basedatos::ColumnasEnBase(*c, "Facturas_Formas_Pagos").contains("ValorCuota", Qt::CaseInsensitive));
    c->Ejecutar("INSERT INTO Facturas_Formas_Pagos (IdFactura, Valor) VALUES (5, 1000)");
    // Quantity 2 at 1500 would make 3000, which gives the SubTotal check below a value to tell
    // apart from 0.
    c->Ejecutar("INSERT INTO FacturasDetalles (IdFactura, Cantidad, PrecioUnidad) VALUES (5, 2, 1500)");

    basedatos::CrearOActualizarEsquema(*c);

    const QStringList columnas = basedatos::ColumnasEnBase(*c, "Facturas_Formas_Pagos");
    for (const QString& n : nuevas) EXPECT_TRUE(columnas.contains(n, Qt::CaseInsensitive)) << n.toStdString();
    for (const QString& v : vistas) EXPECT_TRUE(basedatos::ExisteVista(*c, v)) << v.toStdString();
    plataforma::Registros r = c->Consultar("SELECT Valor, ValorCuota FROM Facturas_Formas_Pagos WHERE IdFactura = 5");
    ASSERT_FALSE(r.Fin());
    EXPECT_EQ(r.Campo(0).Decimal(), plataforma::Decimal(1000));
    EXPECT_EQ(r.Campo(1).Decimal(), plataforma::Decimal(0)) << "the old row's instalment amount is 0";
    // The upgrade leaves the old line at 0 and does not work out 2 × 1500 = 3000 for it.
    EXPECT_EQ(c->Consultar("SELECT SubTotal FROM FacturasDetalles WHERE IdFactura = 5").Campo(0).Decimal(), plataforma::Decimal(0));
    // The views answer the editors' look-ups.
    c->Ejecutar("INSERT INTO ProductosEmpaques (Id, NombreEmpaque, UnidadesxEmpaque) VALUES (71, 'DOCENA', 12)");
    c->Ejecutar("INSERT INTO ConfTablaRetenciones (IdRetención, NombreRetención, BaseRetención, PorcentajeRetención) "
                "VALUES (3, 'Compras generales', 1000000, 0.025)");
    EXPECT_EQ(c->Consultar("SELECT UnidadesxEmpaque FROM ProductosEmpaquesConsulta WHERE Id = 71").Campo(0).Decimal(),
              plataforma::Decimal(12));
    // The view gives the table's columns other names: NombreRetención is read as Retención and
    // BaseRetención as Base, fields 0 and 2 here.
    r = c->Consultar("SELECT Retención, Porcentaje, Base FROM RetencionesConsulta WHERE IdRetención = 3");
    EXPECT_EQ(r.Campo(0).Texto(), "Compras generales");
    EXPECT_EQ(r.Campo(2).Decimal(), plataforma::Decimal(1000000));
}

INSTANCIAR_EN_AMBOS_MOTORES(Motores, EsquemaVentas);

}  // namespace
