// Withholding rates (and purchase prices less VAT) stored with more than four
// places on both engines: written and read back exact (directly and through a
// view), the seeded per-thousand ReteICA exact, and the upgrade of a database
// whose columns held four places keeps every value, correcting only the seeded
// concept's rounding.
#include "basedatos/basedatos.h"
#include "basedatos/documentos/impuestos_retenciones.h"
#include "basedatos/esquema.h"
#include "basedatos/tesoreria/valor_notas.h"
#include "plataforma/decimal_fino.h"
#include "soporte/bases_prueba.h"

#include <gtest/gtest.h>

using namespace plataforma;
using namespace basedatos;
using pruebas::MotorPrueba;

namespace {

DecimalFino TasaDe(const char* t) { return *DecimalFino::Leer(QString::fromLatin1(t)); }

class TasasEnMotor : public ::testing::TestWithParam<MotorPrueba> {
protected:
    void SetUp() override {
        RegistrarProcedimientosYFunciones();
        c = pruebas::BaseVacía(GetParam());
        if (!c) GTEST_SKIP() << "PostgreSQL no disponible (ORBELIA_PG_HOST sin fijar)";
    }
    DecimalFino Leer(const QString& sql, const Valores& v = {}) { return DecimalFino::DesdeValor(c->Consultar(sql, v).Campo(0)); }
    std::shared_ptr<Conexión> c;
};

// Every column that keeps a withholding rate: a per-thousand rate comes back
// as written, a four-place one as a decimal (what the readers of amounts take).
TEST_P(TasasEnMotor, CadaColumnaDeTasaDevuelveLaTasaExacta) {
    CrearOActualizarEsquema(*c);
    struct Columna {
        const char* tabla;
        const char* columna;
        const char* clave;
    };
    const Columna columnas[] = {{"Retenciones_FE", "Porcentaje", "IdRetencion"},
                                {"RetencionesDocumentos", "Porcentaje", "Id"},
                                {"ConfTablaRetenciones", "PorcentajeRetención", "IdRetención"},
                                {"Compras", "Retención", "IdCompra"},
                                {"Pedidos", "Retención", "IdPedido"},
                                {"Facturas", "Retención", "IdFactura"},
                                {"NotasDebito", "Retención", "IdNota"},
                                {"Despachos", "Retención", "IdDespacho"}};
    const char* tasas[] = {"0.00966", "0.00414", "0.01104", "0.025"};
    long long id = 0;
    for (const Columna& k : columnas)
        for (const char* t : tasas) {
            SCOPED_TRACE(std::string(k.tabla) + " " + t);
            ++id;
            c->Ejecutar(QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (?, ?)").arg(k.tabla, k.clave, QString::fromUtf8(k.columna)),
                        {id, TasaDe(t).ComoValor()});
            const Valor v = c->Consultar(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                                             .arg(QString::fromUtf8(k.columna), k.tabla, k.clave),
                                         {id})
                                .Campo(0);
            EXPECT_EQ(DecimalFino::DesdeValor(v), TasaDe(t));
            const bool cuatro = DecimalFino::DesdeDecimal(TasaDe(t).ADecimal()) == TasaDe(t);
            EXPECT_EQ(v.tipo(), cuatro ? Valor::Tipo::Decimal : Valor::Tipo::Real);
        }
    // Through the view the customers' invoices read, and a rate typed as text.
    c->Ejecutar("INSERT INTO ConfTablaRetenciones (IdRetención, PorcentajeRetención) VALUES (99, ?)",
                {QStringLiteral("0.00966")});
    EXPECT_EQ(Leer("SELECT Porcentaje FROM RetencionesConsulta WHERE IdRetención = 99"), TasaDe("0.00966"));
    // The new company's concepts: ReteICA at 9.66 per thousand.
    c->Ejecutar("DELETE FROM Retenciones_FE");
    CargarImpuestosYRetenciones(*c);
    EXPECT_EQ(Leer("SELECT Porcentaje FROM Retenciones_FE WHERE Retencion = 'ReteICA 9,66 por mil'"), TasaDe("0.00966"));
}

// A database whose rate columns kept four places: the upgrade gives them the
// rate's type keeping every stored value (a rounded rate cannot be told from
// one set so), except the seeded ReteICA still at its rounding, which gets its
// exact rate back; a company's own 0.0097 is left. Rates written afterwards
// keep their places.
TEST_P(TasasEnMotor, LaActualizaciónConservaLasTasasGuardadas) {
    Esquema anterior = EsquemaEmpresa();
    int cambiadas = 0;
    for (Tabla& t : anterior.tablas)
        for (Columna& col : t.columnas)
            if (col.tipo == TipoDato::DecimalFino) col.tipo = TipoDato::Decimal, ++cambiadas;
    EXPECT_GE(cambiadas, 9);
    AplicarEsquema(*c, anterior);
    const Tabla& conceptos = *EsquemaEmpresa().BuscarTabla("Retenciones_FE");
    const Tabla& documentos = *EsquemaEmpresa().BuscarTabla("RetencionesDocumentos");
    EXPECT_EQ(ColumnasDeOtroTipo(*c, conceptos), QStringList{"Porcentaje"});

    struct Concepto {
        long long id;
        const char* nombre;
        const char* tasa;
        const char* después;
    };
    const Concepto filas[] = {{4, "ReteICA 9,66 por mil", "0.0097", "0.00966"},
                              {5, "ReteICA de la empresa", "0.0097", "0.0097"},
                              {1, "Retención compras 2,5 %", "0.025", "0.025"},
                              {7, "ReteICA 6,9 por mil", "0.0069", "0.0069"}};
    for (const Concepto& k : filas) {
        c->Ejecutar("INSERT INTO Retenciones_FE (IdRetencion, Retencion, Porcentaje, BaseCobro) VALUES (?, ?, ?, 1000)",
                    {k.id, QString::fromUtf8(k.nombre), TasaDe(k.tasa).ComoValor()});
        c->Ejecutar("INSERT INTO RetencionesDocumentos (IdCompra, IdConcepto, Porcentaje, BaseCalculoImpuesto, ValorRetencion) "
                    "VALUES (1, ?, ?, 1000000, 9700)",
                    {k.id, TasaDe(k.tasa).ComoValor()});
    }

    // An invoice with its single withholding at 2.5 % on one line of 1,000,000.
    const long long factura =
        c->InsertarDevolviendoId("INSERT INTO Facturas (IdEmpresa, IdEstado, AplicarIva, AplicarRetención, Retención, "
                                 "BaseRetención, ValorPropina, DescuentoGlobal) VALUES (1, 0, 0, 1, 0.025, 0, 0, 0)",
                                 {}, "IdFactura")
            .Entero();
    c->Ejecutar("INSERT INTO FacturasDetalles (IdFactura, Cantidad, PrecioUnidad, Descuento, IvaPorcentaje, ICO_Porcentaje) "
                "VALUES (?, 1, 1000000, 0, 0, 0)",
                {factura});

    // A purchase line's price of four places.
    c->Ejecutar("INSERT INTO ComprasDetalles (IdCompra, Cantidad, PrecioUnidad) VALUES (1, 3, ?)", {*Decimal::Leer("84.0336")});

    CrearOActualizarEsquema(*c);
    EXPECT_EQ(ColumnasDeOtroTipo(*c, *EsquemaEmpresa().BuscarTabla("ComprasDetalles")), QStringList());
    EXPECT_EQ(Leer("SELECT PrecioUnidad FROM ComprasDetalles WHERE IdCompra = 1"), DecimalFino::DesdeDecimal(*Decimal::Leer("84.0336")));
    EXPECT_EQ(c->Consultar("SELECT Cantidad FROM ComprasDetalles WHERE IdCompra = 1").Campo(0).Decimal(), Decimal(3));
    EXPECT_EQ(ColumnasDeOtroTipo(*c, conceptos), QStringList());
    EXPECT_EQ(ColumnasDeOtroTipo(*c, documentos), QStringList());
    for (const Concepto& k : filas) {
        SCOPED_TRACE(k.nombre);
        EXPECT_EQ(Leer("SELECT Porcentaje FROM Retenciones_FE WHERE IdRetencion = ?", {k.id}), TasaDe(k.después));
        EXPECT_EQ(Leer("SELECT BaseCobro FROM Retenciones_FE WHERE IdRetencion = ?", {k.id}), DecimalFino::DesdeDecimal(Decimal(1000)));
        // A document keeps the rate it was computed with.
        EXPECT_EQ(Leer("SELECT Porcentaje FROM RetencionesDocumentos WHERE IdConcepto = ?", {k.id}), TasaDe(k.tasa));
    }
    EXPECT_EQ(c->Consultar("SELECT count(*) FROM RetencionesDocumentos WHERE ValorRetencion = 9700").Campo(0).Entero(), 4);
    c->Ejecutar("UPDATE Retenciones_FE SET Porcentaje = ? WHERE IdRetencion = 5", {TasaDe("0.00966").ComoValor()});
    EXPECT_EQ(Leer("SELECT Porcentaje FROM Retenciones_FE WHERE IdRetencion = 5"), TasaDe("0.00966"));
    // The invoice's rate column takes 9.66 per thousand, and the triggers that
    // keep its totals came back with the retyped column: the header's
    // withholding follows its rate.
    EXPECT_EQ(ColumnasDeOtroTipo(*c, *EsquemaEmpresa().BuscarTabla("Facturas")), QStringList());
    EXPECT_EQ(Leer("SELECT TotalRetenciones FROM Facturas WHERE IdFactura = ?", {factura}), TasaDe("25000"));
    c->Ejecutar("UPDATE Facturas SET Retención = ? WHERE IdFactura = ?", {TasaDe("0.00966").ComoValor(), factura});
    EXPECT_EQ(Leer("SELECT Retención FROM Facturas WHERE IdFactura = ?", {factura}), TasaDe("0.00966"));
    EXPECT_EQ(Leer("SELECT TotalRetenciones FROM Facturas WHERE IdFactura = ?", {factura}), TasaDe("9660"));
    // Opened again, it is current and the company's rate stays.
    CrearOActualizarEsquema(*c);
    EXPECT_EQ(Leer("SELECT Porcentaje FROM Retenciones_FE WHERE IdRetencion = 5"), TasaDe("0.00966"));
}

// Line prices with their tax taken out that a database kept to four places:
// the upgrade gives them eight, keeping each stored price, and a price written
// afterwards keeps all eight (100 with 19 % is 84.03361345).
TEST_P(TasasEnMotor, LaActualizaciónDaOchoDecimalesALosPreciosSinImpuesto) {
    struct Precio {
        const char* tabla;
        const char* documento;
    };
    const Precio precios[] = {{"CotizacionesDetallesOtros", "IdCotización"}, {"NotasDebitoDetalles", "IdNota"}};
    Esquema anterior = EsquemaEmpresa();
    for (Tabla& t : anterior.tablas)
        for (const Precio& k : precios)
            if (t.nombre == QString::fromUtf8(k.tabla))
                for (Columna& col : t.columnas)
                    if (col.nombre == QLatin1String("PrecioUnidad")) col.tipo = TipoDato::Dinero;
    AplicarEsquema(*c, anterior);
    for (const Precio& k : precios) {
        SCOPED_TRACE(k.tabla);
        const QString tabla = QString::fromUtf8(k.tabla), documento = QString::fromUtf8(k.documento);
        EXPECT_EQ(ColumnasDeOtroTipo(*c, *EsquemaEmpresa().BuscarTabla(tabla)), QStringList{"PrecioUnidad"});
        c->Ejecutar(QStringLiteral("INSERT INTO %1 (%2, Cantidad, PrecioUnidad, IvaPorcentaje) VALUES (1, 1000, ?, 0.19)")
                        .arg(tabla, documento),
                    {*Decimal::Leer("84.0336")});
    }
    CrearOActualizarEsquema(*c);
    const DecimalFino exacto = PrecioSinImpuesto(Decimal(100), *Decimal::Leer("0.19"));
    EXPECT_EQ(exacto, TasaDe("84.03361345"));
    for (const Precio& k : precios) {
        SCOPED_TRACE(k.tabla);
        const QString tabla = QString::fromUtf8(k.tabla), documento = QString::fromUtf8(k.documento);
        EXPECT_EQ(ColumnasDeOtroTipo(*c, *EsquemaEmpresa().BuscarTabla(tabla)), QStringList());
        EXPECT_EQ(Leer(QStringLiteral("SELECT PrecioUnidad FROM %1 WHERE %2 = 1").arg(tabla, documento)), TasaDe("84.0336"));
        c->Ejecutar(QStringLiteral("INSERT INTO %1 (%2, Cantidad, PrecioUnidad, IvaPorcentaje) VALUES (2, 1000, ?, 0.19)")
                        .arg(tabla, documento),
                    {exacto.ComoValor()});
        EXPECT_EQ(Leer(QStringLiteral("SELECT PrecioUnidad FROM %1 WHERE %2 = 2").arg(tabla, documento)), exacto);
    }
}

INSTANCIAR_EN_AMBOS_MOTORES(Ambos, TasasEnMotor);

}  // namespace
