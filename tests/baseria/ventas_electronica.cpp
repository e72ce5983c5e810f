// The electronic sales-invoice editor: line amounts with VAT and consumption
// tax, the header totals and net payable (as the electronic records read them
// after saving), the withholding thresholds of its two rules, payment means as
// the records read them, the lock, leaving a new invoice, and its opening
// through the invoice opener; on both engines.
#include "basedatos/contabilidad_fixture.h"
#include "basedatos/deudas_libro.h"
#include "basedatos/documentos/contabilizacion.h"
#include "baseria/abridores/abridores_publicos.h"
#include "baseria/documentos/contabilidad.h"
#include "baseria/formularios/modal.h"
#include "baseria/ventas/sub_factura_electronica.h"
#include "telarin/barras/barrt.h"
#include "telarin/botones/boton2014.h"
#include "telarin/grid/celdas_grid.h"
#include "telarin/grid/filas_editables.h"
#include "telarin/grid/grid_editable.h"
#include "telarin/textbox/textbox.h"

#include <QCoreApplication>
#include <QDir>
#include <QFocusEvent>
#include <QToolButton>

namespace {

using baseria::ventas::SubFacturaElectronica;
using plataforma::Decimal;
using plataforma::Valor;
using pruebas_contabilidad::ConDocumentos;

Decimal D(const char* texto) { return *Decimal::Leer(QString::fromUtf8(texto)); }

// Every test ends with the debts equal to the ledger.
class FacturaElectrónica : public pruebas_deudas::AlTerminarDeudasIgualAlLibro<ConDocumentos> {
protected:
    void SetUp() override {
        ConDocumentos::SetUp();
        if (!c_) return;
        for (const char* t : {"Facturas_Formas_Pagos", "Conf_ImpuestoDetalles", "Conf_FormasPago", "Conf_MediosPago",
                              "ProductosSeriales"})
            c_->Ejecutar(QStringLiteral("DELETE FROM ") + QString::fromUtf8(t));
        c_->Ejecutar(QStringLiteral("INSERT INTO Conf_ImpuestoDetalles (Id, Nombre, Porcentaje, Codigo) VALUES "
                                    "(1, 'IVA 19%', 0.19, '01'), (2, 'IVA 5%', 0.05, '01'), (3, 'Excluido', 0, '01')"));
        c_->Ejecutar(QStringLiteral("INSERT INTO Conf_FormasPago (Id, FormaPago) VALUES (1, 'Contado'), (2, 'Crédito')"));
        c_->Ejecutar(QStringLiteral("INSERT INTO Conf_MediosPago (Id, Medio) VALUES (10, 'Efectivo'), "
                                    "(48, 'Tarjeta crédito'), (42, 'Consignación bancaria')"));
        // Withholding concepts: income (from a base of 100,000), VAT withheld (9), and
        // one of classification 5 that is not concept 9.
        c_->Ejecutar(QStringLiteral("INSERT INTO Retenciones_FE (IdRetencion, Retencion, Porcentaje, BaseCobro, IdClasificacion) "
                                    "VALUES (1, 'Retención servicios', 0.04, 100000, 1), (9, 'Retención de IVA', 0.15, 100000, 2), "
                                    "(7, 'Retención sobre el impuesto', 0.5, 0, 5), (4, 'ReteICA 9,66 por mil', 0.00966, 0, 4)"));
    }
public:
    struct Línea {
        const char* cantidad;
        const char* precio;
        const char* iva;
        const char* consumo;          // consumption-tax rate
        const char* descuento;        // rate of the gross
        const char* valorDescuento;   // amount given to the line
    };

protected:
    QString Crear(const std::vector<Línea>& líneas, const char* descuentoGlobal = "0", const Valor& cufe = Valor::Nulo()) {
        const QString id =
            c_->InsertarDevolviendoId(
                  QStringLiteral("INSERT INTO Facturas (Numeración, CódigoFactura, IdEmpresa, FechaFactura, IdUsuario, "
                                 "DescuentoGlobal, cufe) VALUES (?, ?, 1, ?, 7, ?, ?)"),
                  {QStringLiteral("FE01%1").arg(siguiente_, 8, 10, QLatin1Char('0')),
                   QStringLiteral("%1").arg(siguiente_, 6, 10, QLatin1Char('0')), QDate(2026, 11, 20), D(descuentoGlobal), cufe},
                  QStringLiteral("IdFactura"))
                .TextoInvariante();
        for (const Línea& l : líneas)
            c_->Ejecutar(QStringLiteral("INSERT INTO FacturasDetalles (IdFactura, IdUsuario, IdEmpresa, Cantidad, PrecioUnidad, "
                                        "IvaPorcentaje, ICO_Porcentaje, Descuento, ValorDescuento, Nota) "
                                        "VALUES (?, 7, 1, ?, ?, ?, ?, ?, ?, ?)"),
                         {id.toLongLong(), D(l.cantidad), D(l.precio), D(l.iva), D(l.consumo), D(l.descuento),
                          D(l.valorDescuento), QStringLiteral("Entrega 'piso 2' | portería")});
        ++siguiente_;
        return id;
    }
    // Posts the invoice as its editor's save does: a test that opens an
    // invoice as saved posts it first.
    void Contabilizar(const QString& id) { c_->Ejecutar(basedatos::ProcedimientoDeTipo(1) + QStringLiteral(" ?"), {id}); }
    QString Asiento(const QString& id) {
        return Uno(QStringLiteral("SELECT Id FROM AsientosContables WHERE TipoDocumento = 1 AND IdRegistro = ?"), {id.toLongLong()})
            .TextoInvariante();
    }
    // A withholding row of the invoice whose concept the user chose in the grid.
    static void ElegirConcepto(SubFacturaElectronica& f, int concepto) {
        f.NuevaRetención();
        const int fila = f.MsRetenciones->CantidadRegistros() - 1;
        f.MsRetenciones->Save_Fields(QStringLiteral("IdConcepto"), Valor(concepto));
        const char* fila9 = concepto == 9   ? "9|Retención de IVA|0.15|100000|2"
                            : concepto == 7 ? "7|Retención sobre el impuesto|0.5|0|5"
                            : concepto == 4 ? "4|ReteICA 9,66 por mil|0,00966|0|4"
                                            : "1|Retención servicios|0.04|100000|1";
        emit f.MsRetenciones->CambioColumna(fila, 0, QString::fromUtf8(fila9));
    }
    Decimal Retención(const QString& id, int concepto, const char* columna = "ValorRetencion") {
        return Uno(QStringLiteral("SELECT %1 FROM RetencionesDocumentos WHERE IdFactura = ? AND IdConcepto = ?")
                       .arg(QString::fromUtf8(columna)),
                   {id.toLongLong(), concepto})
            .Decimal();
    }
    QString Png(const char* nombre) {
        return QDir(QCoreApplication::applicationDirPath())
            .filePath(QStringLiteral("%1_%2.png").arg(QString::fromUtf8(nombre), pruebas::NombreMotor(GetParam())));
    }
    int siguiente_ = 41;
};

// Lines: VAT 19 %; VAT 19 % with a 10 % discount; consumption tax 8 % (it
// replaces VAT); excluded with a discount amount given to the line.
const std::vector<FacturaElectrónica::Línea> kLíneas = {{"3", "12500", "0.19", "0", "0", "0"},
                                                        {"2", "8400", "0.19", "0", "0.1", "0"},
                                                        {"1", "20000", "0.19", "0.08", "0", "0"},
                                                        {"4", "2500", "0", "0", "0", "1000"}};

TEST_P(FacturaElectrónica, ImportesTotalesYNetoComoLosLeeLaFacturaElectrónica) {
    struct Caso {
        const char* nombre;
        const char* descuentoGlobal;
        // gross, line discounts, taxes (header boxes), total base, net payable (totals)
        std::array<const char*, 5> totales;
    };
    const Caso casos[] = {{"sin descuento global", "0", {"84300", "2680", "11597.8", "81620", "93217.8"}},
                          {"descuento global", "3217.8", {"84300", "2680", "11597.8", "81620", "90000"}}};
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        const QString id = Crear(kLíneas, k.descuentoGlobal);
        SubFacturaElectronica f;
        f.Abrir(id, 0, 0);
        ASSERT_FALSE(f.SoloLectura());
        f.Recalcular();
        EXPECT_EQ(f.Txt[SubFacturaElectronica::kSubTotalBruto]->Text().Decimal(), D(k.totales[0]));
        EXPECT_EQ(f.Txt[SubFacturaElectronica::kDescuentoÍtems]->Text().Decimal(), D(k.totales[1]));
        EXPECT_EQ(f.Txt[SubFacturaElectronica::kImpuestos]->Text().Decimal(), D(k.totales[2]));
        EXPECT_EQ(f.Totales()[SubFacturaElectronica::SubTotal], D(k.totales[3]));
        EXPECT_EQ(f.Totales()[SubFacturaElectronica::NetoPagar], D(k.totales[4]));
        // The line with consumption tax shows 8 % of its base, not VAT.
        EXPECT_EQ(Decimal::Leer(f.MS->CeldaValor(2, 9)), D("1600"));
        // Saving stores the totals and posts; the electronic records read the same amounts.
        f.Operación(1);
        ASSERT_TRUE(f.Cerrada());
        EXPECT_EQ(f.Resultado(), id);
        const plataforma::Registros r = c_->Consultar(
            QStringLiteral("SELECT SubTotal, NetoFactura FROM Fact_Elect WHERE IdFactura = ?"), {id.toLongLong()});
        ASSERT_FALSE(r.Fin());
        EXPECT_EQ(r.Campo(0).Decimal(), D(k.totales[3]));
        EXPECT_EQ(r.Campo(1).Decimal(), D(k.totales[4]));
        EXPECT_EQ(Uno(QStringLiteral("SELECT ValorImpuesto FROM Facturas WHERE IdFactura = ?"), {id.toLongLong()}).Decimal(),
                  D(k.totales[2]));
        EXPECT_EQ(Uno(QStringLiteral("SELECT SUM(SubTotalNeto) FROM FacturasDetalles WHERE IdFactura = ?"), {id.toLongLong()})
                      .Decimal(),
                  D(k.totales[3]) + D(k.totales[2]));
        EXPECT_EQ(Uno(QStringLiteral("SELECT Nota FROM FacturasDetalles WHERE IdFactura = ? ORDER BY Número"), {id.toLongLong()})
                      .Texto(),
                  "Entrega 'piso 2' | portería");
        EXPECT_GT(Contar(QStringLiteral("AsientosContables"), QStringLiteral("TipoDocumento = 1 AND IdRegistro = ?"),
                         {id.toLongLong()}),
                  0);
    }
}

// Choosing a tax type sets the line's rate; a company that does not charge VAT
// sells every product without it.
TEST_P(FacturaElectrónica, TiposDeImpuestoDeLaLínea) {
    c_->Ejecutar(QStringLiteral("INSERT INTO Productos (IdProducto, CódigoProducto, NombreProducto, PrecioVenta, IvaPorcentaje, "
                                "IdTipoImpuesto, ListaVentas) VALUES (501, 'P501', 'Batería 12V', 10000, 0.19, 1, 1)"));
    struct Caso {
        const char* nombre;
        int facturarIva;
        int columna;            // 0 product chosen, 5 tax type chosen
        const char* elegido;
        const char* iva;        // the line's rate afterwards
        const char* impuesto;   // the invoice's tax total
    };
    const Caso casos[] = {
        {"producto con IVA", 1, 0, "501|P501|Batería 12V|10000|0.19|0|0|0|6000|0||1|1|0", "0.19", "3800"},
        {"empresa sin IVA", 0, 0, "501|P501|Batería 12V|10000|0.19|0|0|0|6000|0||1|1|0", "0", "0"},
        {"tipo IVA 5%", 1, 5, "2|IVA 5%|0.05", "0.05", "1000"},
        {"tipo excluido", 1, 5, "3|Excluido|0", "0", "0"},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        c_->Ejecutar(QStringLiteral("UPDATE EmpresasContables SET FacturarIVA = ? WHERE IdEmpresa = 1"), {k.facturarIva});
        const QString id = Crear({{"2", "10000", "0.19", "0", "0", "0"}});
        SubFacturaElectronica f;
        f.Abrir(id, 0, 0);
        f.MS->MS()->FijarCelda(0, k.columna);
        f.MS->ClicCelda();
        if (k.columna == 0) f.MS->Save_Fields(QStringLiteral("IdProducto"), Valor(501));
        emit f.MS->CambioColumna(0, k.columna, QString::fromUtf8(k.elegido));
        f.MS->GrabarRegistros();
        EXPECT_EQ(Uno(QStringLiteral("SELECT IvaPorcentaje FROM FacturasDetalles WHERE IdFactura = ?"), {id.toLongLong()}).Decimal(),
                  D(k.iva));
        EXPECT_EQ(f.Txt[SubFacturaElectronica::kImpuestos]->Text().Decimal(), D(k.impuesto));
        if (k.columna == 0) {
            EXPECT_EQ(Uno(QStringLiteral("SELECT IdTipoImpuesto FROM FacturasDetalles WHERE IdFactura = ?"), {id.toLongLong()})
                          .Entero(),
                      k.facturarIva); }
        f.Operación(1);
    }
}

// The two withholding rules, by name. The total base of the invoice below is
// 100,000 and its VAT 19,000.
//  - row rule (when a concept is chosen): classification 5 withholds on the tax,
//    the base must exceed the minimum strictly, halves round to even;
//  - document rule (every recomputation): concept 9 withholds on the tax, any
//    other on the total base, due when the total base is at least the minimum,
//    halves round away from zero.
TEST_P(FacturaElectrónica, UmbralesDeRetenciónReglaDeFilaYReglaDelDocumento) {
    struct Caso {
        const char* nombre;
        const char* precio;   // one line of 1 unit at 19 % VAT
        int concepto;
        const char* fila;       // value by the row rule
        const char* documento;  // value after the next recomputation
        const char* baseDocumento;
    };
    const Caso casos[] = {
        {"servicios en la base exacta", "100000", 1, "0", "4000", "100000"},
        {"servicios bajo la base", "99999", 1, "0", "0", "99999"},
        {"servicios con media unidad: al par por fila, lejos del cero por documento", "100012.5", 1, "4000", "4001",
         "100012.5"},
        {"IVA retenido: base del impuesto aunque el impuesto esté bajo el mínimo", "100000", 9, "0", "2850", "19000"},
        {"IVA retenido bajo la base", "99999", 9, "0", "0", "18999.81"},
        {"clasificación 5 sin ser 9: el impuesto al elegir, la base total al recalcular", "100", 7, "10", "50", "100"},
        {"clasificación 5: media unidad al par", "300", 7, "28", "150", "300"},
        // 9.66 per thousand of a million, where four places of the rate gave 9,700.
        {"ReteICA por mil con sus cinco decimales", "1000000", 4, "9660", "9660", "1000000"},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        const QString id = Crear({{"1", k.precio, "0.19", "0", "0", "0"}});
        SubFacturaElectronica f;
        f.Abrir(id, 0, 0);
        ElegirConcepto(f, k.concepto);
        EXPECT_EQ(Retención(id, k.concepto), D(k.fila)) << "row rule";
        EXPECT_EQ(f.Txt[SubFacturaElectronica::kTotalRetenciones]->Text().Decimal(), D(k.fila));
        const Decimal neto = f.Totales()[SubFacturaElectronica::NetoPagar];
        f.Recalcular();
        EXPECT_EQ(Retención(id, k.concepto), D(k.documento)) << "document rule";
        EXPECT_EQ(Retención(id, k.concepto, "BaseCalculoImpuesto"), D(k.baseDocumento));
        EXPECT_EQ(f.Txt[SubFacturaElectronica::kTotalRetenciones]->Text().Decimal(), D(k.documento));
        EXPECT_EQ(f.Totales()[SubFacturaElectronica::NetoPagar], neto) << "a withholding never lowers the net";
        // Deleting the row leaves the total until the next recomputation.
        f.MsRetenciones->MS()->FijarCelda(0, 0);
        diálogos_->respuestas.push_back(plataforma::Sí);
        f.BorrarRetención();
        EXPECT_EQ(f.Txt[SubFacturaElectronica::kTotalRetenciones]->Text().Decimal(), D(k.documento));
        f.Recalcular();
        EXPECT_EQ(f.Txt[SubFacturaElectronica::kTotalRetenciones]->Text().Decimal(), Decimal());
        f.Operación(1);
    }
}

// Payment rows as typed, and as the electronic records read them.
TEST_P(FacturaElectrónica, FormasYMediosDePago) {
    struct Caso {
        const char* nombre;
        int forma, medio, días, banco;
        const char* valor;
        const char* referencia;
    };
    const Caso casos[] = {{"contado en efectivo", 1, 10, 0, 0, "11900", ""},
                          {"crédito a 30 días por consignación", 2, 42, 30, 77, "11900", "Consignación 'A-77' | oficina"},
                          {"dos cuotas con tarjeta", 2, 48, 60, 0, "5950", "Voucher 001"}};
    c_->Ejecutar(QStringLiteral("DELETE FROM LST_Bancos WHERE Id = 77"));
    c_->Ejecutar(QStringLiteral("INSERT INTO LST_Bancos (Id, NombreBanco) VALUES (77, 'Banco de Occidente')"));
    const QString id = Crear({{"1", "10000", "0.19", "0", "0", "0"}});
    SubFacturaElectronica f;
    f.Abrir(id, 0, 0);
    f.Operación(7);
    ASSERT_FALSE(f.FrmFormaPago->isHidden());
    // The empty payment grid getting the focus adds its first row.
    QFocusEvent foco(QEvent::FocusIn);
    QCoreApplication::sendEvent(f.MsPagos, &foco);
    ASSERT_EQ(f.MsPagos->CantidadRegistros(), 1);
    for (std::size_t i = 0; i < std::size(casos); ++i) {
        const Caso& k = casos[i];
        if (i > 0) f.OperaciónPagos(2);
        ASSERT_EQ(f.MsPagos->CantidadRegistros(), int(i) + 1);
        f.MsPagos->Save_Fields(QStringLiteral("Cuota"), Valor(int(i) + 1));
        f.MsPagos->Save_Fields(QStringLiteral("IdFormarPago"), Valor(k.forma));
        f.MsPagos->Save_Fields(QStringLiteral("IdMetodoPago"), Valor(k.medio));
        f.MsPagos->Save_Fields(QStringLiteral("ValorCuota"), Valor(D(k.valor)));
        f.MsPagos->Save_Fields(QStringLiteral("Dias"), Valor(k.días));
        f.MsPagos->Save_Fields(QStringLiteral("IdBanco"), Valor(k.banco));
        f.MsPagos->Save_Fields(QStringLiteral("Referencia"), Valor(QString::fromUtf8(k.referencia)));
    }
    // The panel covers the lines exactly: the header boxes stay in sight.
    EXPECT_EQ(f.FrmFormaPago->geometry(), f.MS->geometry());
    ASSERT_TRUE(f.MsPagos->GrabarRegistros());
    f.MsPagos->RefrescarFila(0, -1);
    f.resize(f.size());
    EXPECT_TRUE(f.grab().save(Png("factura_electronica_pagos")));
    f.OperaciónPagos(1);
    EXPECT_TRUE(f.FrmFormaPago->isHidden());
    f.Operación(1);
    ASSERT_TRUE(f.Cerrada());
    plataforma::Registros r = c_->Consultar(
        QStringLiteral("SELECT IdFormaPago, IdMedioPago, NumeroDias, NombreBanco, NumeroDeReferencia, Valor "
                       "FROM Fact_Elect_FormaPago WHERE IdFactura = ? ORDER BY Id"),
        {id.toLongLong()});
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        ASSERT_FALSE(r.Fin());
        EXPECT_EQ(r.Campo(0).Entero(), k.forma);
        EXPECT_EQ(r.Campo(1).Entero(), k.medio);
        EXPECT_EQ(r.Campo(2).Entero(), k.días);
        EXPECT_EQ(r.Campo(3).EsNulo() ? QString() : r.Campo(3).Texto(), k.banco == 77 ? QStringLiteral("Banco de Occidente") : QString());
        EXPECT_EQ(r.Campo(4).EsNulo() ? QString() : r.Campo(4).Texto(), QString::fromUtf8(k.referencia));
        EXPECT_EQ(r.Campo(5).Decimal(), D(k.valor));
        r.MoverSiguiente();
    }
    EXPECT_TRUE(r.Fin());
}

// A locked invoice (by the opener, or already sent electronically) writes
// nothing: no payment row on focus, no withholding row, no line.
TEST_P(FacturaElectrónica, BloqueadaNoEscribeNada) {
    struct Caso {
        const char* nombre;
        unsigned char bloquear;
        Valor cufe;
    };
    const Caso casos[] = {{"bloqueada por el abridor", 1, Valor::Nulo()},
                          {"enviada electrónicamente", 0, Valor(QStringLiteral("cufe-7f3a"))}};
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        const QString id = Crear(kLíneas, "0", k.cufe);
        c_->Ejecutar(QStringLiteral("INSERT INTO RetencionesDocumentos (IdFactura, IdConcepto, BaseCobro, Porcentaje, "
                                    "BaseCalculoImpuesto, ValorRetencion) VALUES (?, 1, 100000, 0.04, 50000, 77)"),
                     {id.toLongLong()});
        Contabilizar(id);
        const QString asiento = Asiento(id);
        ASSERT_FALSE(asiento.isEmpty());
        diálogos_->Limpiar();
        SubFacturaElectronica f;
        f.Abrir(id, 0, k.bloquear);
        ASSERT_TRUE(f.SoloLectura());
        for (int b = 1; b <= 8; ++b) EXPECT_TRUE(f.BarrT->Oculto(b)) << b;
        EXPECT_FALSE(f.BarrT->Oculto(9));
        for (QToolButton* b : f.Cmd) EXPECT_TRUE(b->isHidden());
        QFocusEvent foco(QEvent::FocusIn);
        QCoreApplication::sendEvent(f.MsPagos, &foco);
        f.NuevoPago();
        f.NuevaRetención();
        f.NuevaLínea();
        f.Recalcular();
        f.DescuentoGlobal();
        EXPECT_TRUE(diálogos_->Mostró(QStringLiteral("El documento ya esta registrado y no se puede agregar un desceunto")));
        f.show();
        f.resize(f.size());
        if (k.bloquear) { EXPECT_TRUE(f.grab().save(Png("factura_electronica_bloqueada"))); }
        f.Operación(0);
        EXPECT_TRUE(f.Cerrada());
        EXPECT_EQ(Contar(QStringLiteral("Facturas_Formas_Pagos"), QStringLiteral("IdFactura = ?"), {id.toLongLong()}), 0);
        EXPECT_EQ(Contar(QStringLiteral("RetencionesDocumentos"), QStringLiteral("IdFactura = ?"), {id.toLongLong()}), 1);
        EXPECT_EQ(Retención(id, 1), D("77")) << "no recomputation writes a locked invoice";
        EXPECT_EQ(Contar(QStringLiteral("FacturasDetalles"), QStringLiteral("IdFactura = ?"), {id.toLongLong()}), 4);
        EXPECT_EQ(Asiento(id), asiento) << "its entry is neither written again nor removed";
        EXPECT_EQ(Contar(QStringLiteral("AsientosContables"), QStringLiteral("TipoDocumento = 1 AND IdRegistro = ?"),
                         {id.toLongLong()}),
                  1);
    }
}

// Command 9 shows the invoice's entry, and saves and posts it only where the
// invoice may be posted: never when locked by the opener or sent with a CUFE,
// nor when dated in a closed month; those only show the entry they have.
TEST_P(FacturaElectrónica, VerDocumentoContableSóloContabilizaDondeSePuede) {
    QString visto;
    baseria::FijarVisorAsiento([&](const QString& a) { visto = a; });
    struct Caso {
        const char* nombre;
        unsigned char bloquear;
        const char* cufe;  // nullptr: not sent
        bool cierre;       // the invoice's month (20/11) closed on 30/11
        bool conAsiento;   // posted before the opening
        bool contabiliza;  // command 9 posts it
    };
    const Caso casos[] = {
        {"bloqueada sin asiento", 1, nullptr, false, false, false},
        {"enviada con CUFE sin asiento", 0, "cufe-7f3a", false, false, false},
        {"mes cerrado sin asiento", 0, nullptr, true, false, false},
        {"enviada en mes cerrado con asiento", 0, "cufe-9b21", true, true, false},
        {"abierta en mes abierto", 0, nullptr, false, false, true},
    };
    auto asientoDe = [&](const QString& id) {
        return Uno(QStringLiteral("SELECT Id FROM AsientosContables WHERE TipoDocumento = 1 AND IdRegistro = ?"),
                   {id.toLongLong()})
            .TextoInvariante();
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        ASSERT_EQ(Contar(QStringLiteral("AsientosContables")), 0);
        const QString id = Crear(kLíneas, "0", k.cufe ? Valor(QString::fromUtf8(k.cufe)) : Valor::Nulo());
        if (k.conAsiento) { ASSERT_TRUE(baseria::RevisarMovimientoContable(1, id, 1)); }
        const QString antes = asientoDe(id);
        ASSERT_EQ(antes.isEmpty(), !k.conAsiento);
        if (k.cierre)
            c_->Ejecutar(QStringLiteral("INSERT INTO Cont_CierreMes (IdEmpresa, Fecha) VALUES (1, ?)"), {QDate(2026, 11, 30)});
        const QString encabezado = QStringLiteral("SELECT SubTotalBruto, ValorImpuesto FROM Facturas WHERE IdFactura = ?");
        plataforma::Registros previo = c_->Consultar(encabezado, {id.toLongLong()});
        const QString totalesAntes = previo.Campo(0).TextoInvariante() + u'|' + previo.Campo(1).TextoInvariante();
        diálogos_->Limpiar();
        visto.clear();
        SubFacturaElectronica f;
        f.Abrir(id, 0, k.bloquear);
        f.Operación(9);
        const QString asiento = asientoDe(id);
        if (k.contabiliza) {
            ASSERT_FALSE(asiento.isEmpty()) << (diálogos_->mensajes.empty() ? "" : diálogos_->mensajes.back().texto.toStdString());
            EXPECT_EQ(visto, asiento);
            bool cuadra = false;
            EXPECT_FALSE(LíneasAsiento(1, id.toLongLong(), &cuadra).isEmpty());
            EXPECT_TRUE(cuadra);
        } else {
            EXPECT_EQ(asiento, antes) << "no entry is written or replaced";
            EXPECT_EQ(Contar(QStringLiteral("AsientosContables")), k.conAsiento ? 1 : 0);
            EXPECT_EQ(visto, antes) << "the entry it has is shown";
            EXPECT_EQ(diálogos_->Mostró("Este documento no tiene asiento contable"), antes.isEmpty());
            plataforma::Registros después = c_->Consultar(encabezado, {id.toLongLong()});
            EXPECT_EQ(después.Campo(0).TextoInvariante() + u'|' + después.Campo(1).TextoInvariante(), totalesAntes)
                << "the invoice is not saved";
        }
        f.Operación(0);
        EXPECT_TRUE(f.Cerrada());
        // Each case starts on books without entries: its invoice is voided
        // by the program's void, which takes its entry away with it.
        c_->Ejecutar(QStringLiteral("DELETE FROM Cont_CierreMes"));
        basedatos::AnularDocumentoContable(*c_, 1, id.toLongLong());
    }
    baseria::FijarVisorAsiento(nullptr);
}

// The withholding and payment rows are written as they are edited: leaving
// asks, and discarding puts them back with the lines as they were at the
// opening; the invoice then reads as it was saved.
TEST_P(FacturaElectrónica, DescartarDevuelveRetencionesYPagos) {
    const char* const precio = "60000";
    const QString id = Crear({{"2", precio, "0.19", "0", "0", "0"}});
    {
        SubFacturaElectronica f;
        f.Abrir(id, 0, 0);
        ElegirConcepto(f, 1);
        f.Recalcular();
        f.Operación(1);
        ASSERT_TRUE(f.Cerrada());
    }
    // Income withholding: 4 % of the line's base, from a base of 100,000.
    const Decimal base = Decimal(2) * D(precio);
    ASSERT_EQ(Retención(id, 1, "BaseCalculoImpuesto"), base);
    ASSERT_EQ(Retención(id, 1), (base * D("0.04")).Redondear(0));
    auto todo = [&] {
        QStringList r;
        for (const char* sql : {"SELECT * FROM Facturas WHERE IdFactura = ?", "SELECT * FROM FacturasDetalles WHERE IdFactura = ?",
                                "SELECT * FROM RetencionesDocumentos WHERE IdFactura = ? ORDER BY Id",
                                "SELECT * FROM Facturas_Formas_Pagos WHERE IdFactura = ? ORDER BY Id"}) {
            plataforma::Registros f = c_->Consultar(QString::fromUtf8(sql), {id.toLongLong()});
            for (; !f.Fin(); f.MoverSiguiente()) {
                QStringList campos;
                // Every stored value; not the row's version, which the
                // totals' triggers raise as the lines go back.
                for (int i = 0; i < f.CantidadCampos(); ++i)
                    if (f.NombreCampo(i).compare(QLatin1String("VersionFila"), Qt::CaseInsensitive) != 0)
                        campos << (f.Campo(i).EsNulo() ? QStringLiteral("<nulo>") : f.Campo(i).TextoInvariante());
                r << campos.join(u'|');
            }
        }
        return r;
    };
    const QStringList guardada = todo();
    struct Caso {
        const char* nombre;
        bool cantidad;   // the line's quantity 2 → 5, which recomputes the withholding
        bool filas;      // a second withholding row and a payment row added
    };
    for (const Caso& k : {Caso{"cantidad cambiada", true, false}, Caso{"retención y pago agregados", false, true}}) {
        SCOPED_TRACE(k.nombre);
        diálogos_->Limpiar();
        SubFacturaElectronica f;
        f.Abrir(id, 0, 0);
        if (k.cantidad) {
            f.MS->MS()->FijarCelda(0, 0);
            f.MS->ClicCelda();
            f.MS->Save_Fields(QStringLiteral("Cantidad"), Valor(5));
            ASSERT_TRUE(f.MS->GrabarRegistros());
            f.Recalcular();
            ASSERT_EQ(Retención(id, 1, "BaseCalculoImpuesto"), Decimal(5) * D(precio));
        }
        if (k.filas) {
            ElegirConcepto(f, 9);
            f.NuevoPago();
            ASSERT_EQ(Contar(QStringLiteral("Facturas_Formas_Pagos"), QStringLiteral("IdFactura = ?"), {id.toLongLong()}), 1);
        }
        ASSERT_NE(todo(), guardada);
        diálogos_->respuestas.push_back(plataforma::No);
        f.Operación(0);
        EXPECT_TRUE(f.Cerrada());
        EXPECT_TRUE(diálogos_->Mostró("El documento cambió. ¿Desea grabar los cambios?")) << "leaving asks";
        EXPECT_EQ(todo().join(QStringLiteral("\n")).toStdString(), guardada.join(QStringLiteral("\n")).toStdString());
        EXPECT_EQ(Retención(id, 1), (base * D("0.04")).Redondear(0));
        EXPECT_EQ(Uno(QStringLiteral("SELECT TotalRetenciones FROM Facturas WHERE IdFactura = ?"), {id.toLongLong()}).Decimal(),
                  Retención(id, 1));
    }
}

// A line with serial numbers is kept (command 3), with the serial pointing at
// it; a line without them is deleted once the user confirms.
TEST_P(FacturaElectrónica, UnaLíneaConSerialesNoSeBorra) {
    const QString id = Crear({{"1", "950000", "0.19", "0", "0", "0"}, {"2", "8400", "0.19", "0", "0", "0"}});
    const long long conSerial = Uno(QStringLiteral("SELECT MIN(Número) FROM FacturasDetalles WHERE IdFactura = ?"),
                                    {id.toLongLong()})
                                    .Entero();
    c_->Ejecutar(QStringLiteral("INSERT INTO ProductosSeriales (IdFacturaDetalle, Serial) VALUES (?, 'SN-77')"), {conSerial});
    SubFacturaElectronica f;
    f.Abrir(id, 0, 0);
    struct Caso {
        const char* nombre;
        int fila;
        bool borrada;
    };
    for (const Caso& k : {Caso{"con serial", 0, false}, Caso{"sin serial", 1, true}}) {
        SCOPED_TRACE(k.nombre);
        diálogos_->Limpiar();
        diálogos_->respuestas.push_back(plataforma::Sí);
        const long long número =
            f.MS->Registros()->ValorEn(k.fila, f.MS->Registros()->ÍndiceCampo(QStringLiteral("Número"))).Entero();
        f.MS->MS()->FijarCelda(k.fila, 0);
        f.MS->ClicCelda();
        f.Operación(3);
        EXPECT_EQ(diálogos_->Mostró("El Producto tiene asosciado uno o mas seriales y por eso no es posible borrarlo"),
                  !k.borrada);
        EXPECT_EQ(Contar(QStringLiteral("FacturasDetalles"), QStringLiteral("Número = ?"), {número}), k.borrada ? 0 : 1);
    }
    EXPECT_EQ(f.MS->CantidadRegistros(), 1);
    EXPECT_EQ(Uno(QStringLiteral("SELECT IdFacturaDetalle FROM ProductosSeriales WHERE Serial = 'SN-77'")).Entero(), conSerial);
    f.Operación(1);
    EXPECT_TRUE(f.Cerrada());
}

// Leaving a new invoice removes its lines, withholdings, payments and discounts,
// and voids its numbered header.
TEST_P(FacturaElectrónica, SalirDeUnaNuevaQuitaTodoYLaAnula) {
    const QString id = Crear({});
    SubFacturaElectronica f;
    f.Abrir(id, 1, 0);
    f.NuevaLínea();
    f.MS->Save_Fields(QStringLiteral("Cantidad"), Valor(2));
    f.MS->Save_Fields(QStringLiteral("PrecioUnidad"), Valor(D("1000")));
    ElegirConcepto(f, 1);
    f.NuevoPago();
    c_->Ejecutar(QStringLiteral("INSERT INTO FacturasDescuentos (IdFactura_Global, ValorDescuento) VALUES (?, 500)"),
                 {id.toLongLong()});
    ASSERT_EQ(Contar(QStringLiteral("RetencionesDocumentos"), QStringLiteral("IdFactura = ?"), {id.toLongLong()}), 1);
    f.Operación(0);
    EXPECT_EQ(f.Resultado(), "0");
    for (const char* t : {"FacturasDetalles", "RetencionesDocumentos", "Facturas_Formas_Pagos"})
        EXPECT_EQ(Contar(QString::fromUtf8(t), QStringLiteral("IdFactura = ?"), {id.toLongLong()}), 0) << t;
    EXPECT_EQ(Contar(QStringLiteral("FacturasDescuentos"), QStringLiteral("IdFactura_Global = ?"), {id.toLongLong()}), 0);
    EXPECT_EQ(Uno(QStringLiteral("SELECT IdEstado FROM Facturas WHERE IdFactura = ?"), {id.toLongLong()}).Entero(), 2);
    EXPECT_EQ(Contar(QStringLiteral("AsientosContables")), 0);
}

// Lines, totals and the line panel open, as the bookkeeper sees them.
TEST_P(FacturaElectrónica, Imagen) {
    c_->Ejecutar(QStringLiteral("UPDATE EmpresasContables SET Nombre = 'Repuestos del Valle S.A.S.' WHERE IdEmpresa = 1"));
    const QString id = Crear(kLíneas, "500");
    SubFacturaElectronica f;
    f.Abrir(id, 0, 0);
    ElegirConcepto(f, 1);
    f.Recalcular();
    f.show();
    f.MS->MS()->FijarCelda(1, 0);
    f.MS->ClicCelda();
    f.Operación(5);
    ASSERT_FALSE(f.FondoLínea->isHidden());
    f.resize(f.size());
    // The panel lies inside the window, over the lines, clear of the totals.
    EXPECT_TRUE(f.rect().contains(f.FondoLínea->geometry()));
    EXPECT_TRUE(f.MS->geometry().intersects(f.FondoLínea->geometry()));
    const QImage imagen = f.grab().toImage();
    EXPECT_TRUE(imagen.save(Png("factura_electronica")));
    EXPECT_EQ(f.LblEmpresa->text(), "Repuestos del Valle S.A.S.");
    // The panel, the withholding grid and the totals do not cover one another.
    EXPECT_FALSE(f.FondoLínea->geometry().intersects(f.MsRetenciones->geometry()));
    EXPECT_FALSE(f.MS->geometry().intersects(f.MsRetenciones->geometry()));
    for (telarin::TextBox* t : f.TxtTotales) EXPECT_FALSE(t->geometry().intersects(f.MsRetenciones->geometry()));
    EXPECT_FALSE(f.TxtTotales[1]->DevolverValorImpreso().Texto().isEmpty());
    f.Operación(5);
    f.Operación(1);
}

// Opening shows no database error and the customer-type box names the
// invoice's price list.
TEST_P(FacturaElectrónica, SeAbreSinErrorYMuestraLaListaDePrecio) {
    c_->Ejecutar(QStringLiteral("DELETE FROM ClientesListaPrecio WHERE Id = 7"));
    c_->Ejecutar(QStringLiteral("INSERT INTO ClientesListaPrecio (Id, NombreLista, PorcentajeDescuento) VALUES (7, 'Mayoristas', 0.15)"));
    const QString id = Crear(kLíneas);
    c_->Ejecutar(QStringLiteral("UPDATE Facturas SET SWListaPrecioCliente = 7 WHERE IdFactura = ?"), {id.toLongLong()});
    Contabilizar(id);
    diálogos_->Limpiar();
    SubFacturaElectronica f;
    f.Abrir(id, 0, 0);
    for (const auto& m : diálogos_->mensajes) ADD_FAILURE() << m.texto.toStdString();
    EXPECT_EQ(f.Txt[SubFacturaElectronica::kListaPrecio]->DevolverValorImpreso().Texto(), QStringLiteral("Mayoristas"));
    f.Operación(0);
    c_->Ejecutar(QStringLiteral("DELETE FROM ClientesListaPrecio WHERE Id = 7"));
}

TEST_P(FacturaElectrónica, SeAbrePorElAbridorDeFacturasFormato6) {
    const QString id = Crear({{"1", "1000", "0.19", "0", "0", "0"}});
    Contabilizar(id);
    bool visto = false;
    baseria::ConductorModal conductor([&](QDialog& d) {
        auto* f = dynamic_cast<SubFacturaElectronica*>(&d);
        ASSERT_NE(f, nullptr);
        visto = true;
        EXPECT_EQ(f->MS->CantidadRegistros(), 1);
        f->Operación(0);
    });
    EXPECT_EQ(baseria::AdministraciónLib().EditorDocumentoBásico(0, id, QStringLiteral("0|0|0|0|6")), "SubFacturaElectronica");
    EXPECT_EQ(baseria::AdministraciónLib().DocumentoBásico(0, id, QStringLiteral("0|0|0|0|6")), "0");
    EXPECT_TRUE(visto);
}

INSTANCIAR_EN_AMBOS_MOTORES(Motores, FacturaElectrónica);

}  // namespace
