// The sales invoice by package, by size and reference and by product code:
// their amounts and totals as tables of cases, the price rules, the currency
// and instalments of the invoice by size, the stock warning, the VAT withheld
// and the retyped code of the invoice by code, their opening through the
// invoice opener and their pictures, on both engines.
#include "basedatos/contabilidad_fixture.h"
#include "basedatos/deudas_libro.h"
#include "baseria/abridores/abridores_publicos.h"
#include "baseria/formularios/modal.h"
#include "baseria/ventas/sub_factura_codigo.h"
#include "baseria/ventas/sub_factura_empaque.h"
#include "baseria/ventas/sub_factura_talla_referencia.h"
#include "lustrin/medidas.h"
#include "plataforma/configuracion.h"
#include "telarin/barras/barrt.h"
#include "telarin/botones/boton2014.h"
#include "telarin/grid/celdas_grid.h"
#include "telarin/grid/grid_editable.h"
#include "telarin/textbox/textbox.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

namespace {

using baseria::ventas::SubFactura;
using baseria::ventas::SubFacturaCódigo;
using baseria::ventas::SubFacturaEmpaque;
using baseria::ventas::SubFacturaTallaReferencia;
using plataforma::Decimal;
using plataforma::Valor;
using pruebas_contabilidad::ConDocumentos;

Decimal D(const char* texto) { return *Decimal::Leer(QString::fromUtf8(texto)); }

// Every test ends with the debts equal to the ledger.
class VariantesFactura : public pruebas_deudas::AlTerminarDeudasIgualAlLibro<ConDocumentos> {
protected:
    void SetUp() override {
        ConDocumentos::SetUp();
        if (!c_) return;
        for (const char* t : {"Facturas_Formas_Pagos", "MonedasCambio", "ProductosListaPrecio"})
            c_->Ejecutar(QStringLiteral("DELETE FROM ") + QString::fromUtf8(t));
        c_->Ejecutar(QStringLiteral("DELETE FROM ProductosEmpaques WHERE Id = 71"));
    }
    void TearDown() override {
        comun::VariablesBaseria().SWIvaIncluido.clear();
        ConDocumentos::TearDown();
    }

    struct Encabezado {
        int aplicarIva = 1;
        int aplicarRetención = 0;
        const char* retención = "0";
        const char* baseRetención = "0";
        const char* descuentoDespuésIva = "0";  // typed after VAT
        int swCree = 0;
        const char* porcentajeCree = "0";
        int swReteIva = 0;
    };
    struct Línea {
        const char* cantidad;
        const char* precio;
        const char* iva;
        const char* descuento;
        const char* existencia = nullptr;
    };
    QString Crear(const Encabezado& e, const std::vector<Línea>& líneas, int número = 0) {
        const int n = número ? número : siguiente_++;
        const QString id =
            c_->InsertarDevolviendoId(
                  QStringLiteral("INSERT INTO Facturas (Numeración, CódigoFactura, IdEmpresa, FechaFactura, AplicarIva, "
                                 "AplicarRetención, Retención, BaseRetención, Descuento, DescuentoGlobal, SWCree, "
                                 "PorcentajeCree, SwReteIVA, IdUsuario) VALUES (?, ?, 1, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 7)"),
                  {QStringLiteral("FA01%1").arg(n, 8, 10, QLatin1Char('0')), QStringLiteral("%1").arg(n, 6, 10, QLatin1Char('0')),
                   QDate(2026, 11, 20), e.aplicarIva, e.aplicarRetención, D(e.retención), D(e.baseRetención),
                   D(e.descuentoDespuésIva), Decimal(), e.swCree, D(e.porcentajeCree), e.swReteIva},
                  QStringLiteral("IdFactura"))
                .TextoInvariante();
        for (const Línea& l : líneas)
            c_->Ejecutar(QStringLiteral("INSERT INTO FacturasDetalles (IdFactura, IdUsuario, Cantidad, PrecioUnidad, "
                                        "IvaPorcentaje, Descuento, Existencia) VALUES (?, 7, ?, ?, ?, ?, ?)"),
                         {id.toLongLong(), D(l.cantidad), D(l.precio), D(l.iva), D(l.descuento),
                          l.existencia ? Valor(D(l.existencia)) : Valor::Nulo()});
        return id;
    }
    Valor Campo(const char* columna, const QString& id) {
        return Uno(QStringLiteral("SELECT %1 FROM Facturas WHERE IdFactura = ?").arg(QString::fromUtf8(columna)), {id.toLongLong()});
    }
    // A cell as a number (the grid shows it formatted, with the decimal comma).
    static Decimal Celda(telarin::GridEditable* g, int fila, int columna) {
        QString t = g->MS()->Texto(fila, columna);
        t.remove(u'$').remove(u' ').remove(u'.').replace(u',', u'.');
        return Decimal::Leer(t).value_or(Decimal(-999));
    }
    int siguiente_ = 41;
};

// 2 packages at 50, a 10 % line discount, 19 % VAT: cells 100, 10, 17.1; with
// 5 off after VAT the net is 102.1. The withholding only strictly above its
// base; the CREE withholding on the sub-total.
TEST_P(VariantesFactura, EmpaqueImportesYTotales) {
    struct Caso {
        const char* nombre;
        Encabezado e;
        // Bruto, Descuentos, SubTotal, Iva, Neto, Retención, ReteCree, consumption tax
        std::array<const char*, 8> totales;
    };
    const Caso casos[] = {
        {"con IVA y descuento tras IVA", {1, 0, "0", "0", "5"}, {"100", "10", "90", "17.1", "102.1", "0", "0", "0"}},
        {"sin IVA", {0, 0, "0", "0", "5"}, {"100", "10", "90", "0", "85", "0", "0", "0"}},
        {"sub total igual a la base", {1, 1, "0.025", "90"}, {"100", "10", "90", "17.1", "107.1", "0", "0", "0"}},
        {"sub total un peso sobre la base", {1, 1, "0.025", "89"}, {"100", "10", "90", "17.1", "107.1", "2.25", "0", "0"}},
        {"rete CREE", {1, 0, "0", "0", "0", 1, "0.004"}, {"100", "10", "90", "17.1", "107.1", "0", "0.36", "0"}},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        SubFacturaEmpaque f;
        f.Abrir(Crear(k.e, {{"2", "50", "0.19", "0.1"}}), 0, 0);
        ASSERT_EQ(f.Totales().size(), 8u);
        for (std::size_t i = 0; i < 8; ++i) EXPECT_EQ(f.Totales()[i], D(k.totales[i])) << f.Descripción().totales[i].toStdString();
        EXPECT_EQ(Celda(f.MS, 0, SubFacturaEmpaque::ColTotal), D("100"));
        EXPECT_EQ(Celda(f.MS, 0, SubFacturaEmpaque::ColDescuento), D("10"));
        EXPECT_EQ(Celda(f.MS, 0, SubFacturaEmpaque::ColTotalIva), D(k.totales[3]));
    }
}

// Prices typed with VAT: a price of 119 at 19 % is kept as 100 when the product
// is chosen, when the package changes and when 119 is typed; the package's units,
// the commission and the cost come from the named fields of the chosen rows.
TEST_P(VariantesFactura, EmpaquePrecioConIvaIncluido) {
    c_->Ejecutar(QStringLiteral("INSERT INTO ProductosEmpaques (Id, NombreEmpaque, UnidadesxEmpaque) VALUES (71, 'DOCENA', 12)"));
    c_->Ejecutar(QStringLiteral("INSERT INTO Productos (IdProducto, CódigoProducto, NombreProducto, PrecioVenta, IvaPorcentaje, "
                                "PorcentajeComisión, PrecioCosto) VALUES (1, 'A1', 'Camisa', 119, 0.19, 0.05, 60)"));
    c_->Ejecutar(QStringLiteral("INSERT INTO ProductosListaPrecio (IdProducto, IdEmpaque, IdListaCliente, PrecioVenta) VALUES "
                                "(1, 71, 0, 1428)"));
    comun::VariablesBaseria().SWIvaIncluido = QStringLiteral("1");
    const QString id = Crear({}, {{"1", "0", "0", "0"}});
    SubFacturaEmpaque f;
    f.Abrir(id, 0, 0);
    auto línea = [&](const char* columna) {
        return Uno(QStringLiteral("SELECT %1 FROM FacturasDetalles WHERE IdFactura = ?").arg(QString::fromUtf8(columna)), {id.toLongLong()})
            .Decimal()
            .Redondear(2);
    };
    f.MS->Save_Fields(QStringLiteral("IdProducto"), Valor(1));  // the grid writes the chosen key
    emit f.MS->CambioColumna(0, SubFacturaEmpaque::ColProducto, QStringLiteral("1|Camisa|119|0.19|0.05|0|1|60"));
    ASSERT_TRUE(f.MS->GrabarRegistros());
    EXPECT_EQ(línea("PrecioUnidad"), D("100"));
    EXPECT_EQ(línea("PorcentajeComisión"), D("0.05"));
    EXPECT_EQ(línea("PrecioCompra"), D("60"));
    f.MS->Save_Fields(QStringLiteral("IdEmpaque"), Valor(71));
    emit f.MS->CambioColumna(0, SubFacturaEmpaque::ColEmpaque, QStringLiteral("71|DOCENA|12"));
    ASSERT_TRUE(f.MS->GrabarRegistros());
    EXPECT_EQ(línea("PrecioUnidad"), D("1200"));
    EXPECT_EQ(línea("UnidadesxEmpaque"), D("12"));
    f.MS->Save_Fields(QStringLiteral("PrecioUnidad"), Valor(D("119")));
    emit f.MS->CambioColumna(0, SubFacturaEmpaque::ColPrecio, QStringLiteral("119"));
    ASSERT_TRUE(f.MS->GrabarRegistros());
    EXPECT_EQ(línea("PrecioUnidad"), D("100"));
    EXPECT_EQ(f.Totales()[SubFactura::Bruto], D("100"));
}

// The customer's currency brings its exchange rate; a currency without one
// leaves 0 and says so. Saving stores the currency with its rate.
TEST_P(VariantesFactura, TallaReferenciaMonedaDelCliente) {
    c_->Ejecutar(QStringLiteral("INSERT INTO MonedasCambio (Id, Moneda, TasaCambio) VALUES (2, 'Dólar', 4000)"));
    struct Caso {
        const char* nombre;
        const char* moneda;
        const char* trm;
        bool aviso;
    };
    const Caso casos[] = {{"moneda con tasa", "2", "4000", false}, {"moneda sin tasa", "3", "0", true}, {"sin moneda", "0", "0", false}};
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        const QString id = Crear({}, {{"1", "1000", "0.19", "0"}});
        diálogos_->Limpiar();
        SubFacturaTallaReferencia f;
        f.Abrir(id, 0, 0);
        // IdCliente, Empresa, address, phone, days, withholding, concept, seller, list, currency, discount, CREE
        emit f.Txt[baseria::ventas::kCliente]->CambioValor(
            Valor(QStringLiteral("5|Textiles 'El Sol' y Cía|Calle 1|555|30|0|0|0|1|%1|0.1|0").arg(QString::fromUtf8(k.moneda))));
        EXPECT_EQ(f.Txt[SubFacturaTallaReferencia::kTRM]->Text().Decimal(), D(k.trm));
        EXPECT_EQ(diálogos_->Mostró("no tiene tasa de cambio"), k.aviso);
        // The customer's discount reaches the line.
        EXPECT_EQ(f.Totales()[SubFactura::Descuentos], D("100"));
        // The line's reference and size are stored as typed.
        f.MS->Save_Fields(QStringLiteral("Referencia"), Valor(QStringLiteral("Camisa 'polo' | manga larga")));
        f.MS->Save_Fields(QStringLiteral("Talla"), Valor(QStringLiteral("XL")));
        f.Operación(1);
        ASSERT_TRUE(f.Cerrada());
        EXPECT_EQ(Campo("ValorTRM", id).Decimal(), D(k.trm));
        EXPECT_EQ(Campo("IdMoneda", id).Entero(), QString::fromUtf8(k.moneda).toLongLong());
        plataforma::Registros r = c_->Consultar(QStringLiteral("SELECT Referencia, Talla FROM FacturasDetalles WHERE IdFactura = ?"),
                                                {id.toLongLong()});
        EXPECT_EQ(r.Campo(0).Texto(), "Camisa 'polo' | manga larga");
        EXPECT_EQ(r.Campo(1).Texto(), "XL");
    }
}

// The instalments: the empty grid that gets the focus adds the first one and
// shows its delete command; the balance column; a plan that does not add up to
// the net is refused on saving; deleting; the lock; discarding puts them back.
TEST_P(VariantesFactura, TallaReferenciaCuotas) {
    const QString id = Crear({}, {{"1", "1000", "0.19", "0"}});  // net 1190
    const long long n = id.toLongLong();
    {
        SubFacturaTallaReferencia f;
        f.Abrir(id, 0, 0);
        EXPECT_TRUE(f.BarrT->Botón(6)->isHidden());
        f.PagosEnfocados();
        ASSERT_EQ(f.MsPagos->CantidadRegistros(), 1);
        EXPECT_FALSE(f.BarrT->Botón(6)->isHidden());
        f.MsPagos->Save_Fields(QStringLiteral("Cuota"), Valor(1));
        f.MsPagos->Save_Fields(QStringLiteral("ValorCuota"), Valor(D("500")));
        f.NuevoPago();
        ASSERT_EQ(f.MsPagos->CantidadRegistros(), 2);
        f.MsPagos->Save_Fields(QStringLiteral("Cuota"), Valor(2));
        f.MsPagos->Save_Fields(QStringLiteral("ValorCuota"), Valor(D("500")));
        ASSERT_TRUE(f.MsPagos->GrabarRegistros());
        f.MsPagos->RefrescarFila(1, 0);
        EXPECT_EQ(f.TotalCuotas(), D("1000"));
        EXPECT_EQ(Celda(f.MsPagos, 0, 3), D("690"));
        EXPECT_EQ(Celda(f.MsPagos, 1, 3), D("190"));
        diálogos_->Limpiar();
        f.Operación(1);
        EXPECT_FALSE(f.Cerrada());
        EXPECT_TRUE(diálogos_->Mostró("Las cuotas suman 1000"));
        EXPECT_EQ(Contar(QStringLiteral("AsientosContables"), QStringLiteral("IdRegistro = ?"), {n}), 0);
        // A third instalment, deleted at once without asking.
        f.NuevoPago();
        ASSERT_EQ(f.MsPagos->CantidadRegistros(), 3);
        f.Operación(6);
        EXPECT_EQ(f.MsPagos->CantidadRegistros(), 2);
        EXPECT_TRUE(f.BarrT->Botón(6)->isHidden());
        f.MsPagos->RefrescarFila(1, 0);
        f.MsPagos->Save_Fields(QStringLiteral("ValorCuota"), Valor(D("690")));
        f.Operación(1);
        ASSERT_TRUE(f.Cerrada());
        EXPECT_EQ(Uno(QStringLiteral("SELECT SUM(ValorCuota) FROM Facturas_Formas_Pagos WHERE IdFactura = ?"), {n}).Decimal(), D("1190"));
    }
    {
        // Locked: nothing is added, the grid and the command are locked.
        SubFacturaTallaReferencia f;
        f.Abrir(Crear({}, {}), 0, 1);
        f.PagosEnfocados();
        EXPECT_EQ(f.MsPagos->CantidadRegistros(), 0);
        EXPECT_EQ(f.MsPagos->LockGrid(), 1);
        EXPECT_TRUE(f.BarrT->Botón(6)->isHidden());
    }
    {
        // Discarding: the instalments are as they were at the opening.
        SubFacturaTallaReferencia f;
        f.Abrir(id, 0, 0);
        f.Operación(6);
        f.NuevoPago();
        EXPECT_EQ(f.MsPagos->CantidadRegistros(), 2);
        diálogos_->respuestas.push_back(plataforma::No);
        f.Operación(0);
        ASSERT_TRUE(f.Cerrada());
        EXPECT_EQ(Contar(QStringLiteral("Facturas_Formas_Pagos"), QStringLiteral("IdFactura = ?"), {n}), 2);
        EXPECT_EQ(Uno(QStringLiteral("SELECT SUM(ValorCuota) FROM Facturas_Formas_Pagos WHERE IdFactura = ?"), {n}).Decimal(), D("1190"));
    }
    {
        // Leaving a new invoice takes its instalments with it.
        const QString nueva = Crear({}, {});
        SubFacturaTallaReferencia f;
        f.Abrir(nueva, 1, 0);
        f.PagosEnfocados();
        f.Operación(0);
        EXPECT_EQ(Contar(QStringLiteral("Facturas_Formas_Pagos"), QStringLiteral("IdFactura = ?"), {nueva.toLongLong()}), 0);
    }
}

// A quantity above the line's stock is warned about and kept.
TEST_P(VariantesFactura, CódigoAvisaExistencias) {
    struct Caso {
        const char* nombre;
        const char* existencia;  // nullptr: none
        const char* cantidad;
        const char* aviso;       // nullptr: none
    };
    const Caso casos[] = {{"más que el saldo", "3", "5", "La cantidad es mayor que el saldo existente\rEl saldo actual es de 3"},
                          {"igual al saldo", "3", "3", nullptr},
                          {"sin saldo", nullptr, "1", "El saldo actual es de -1"}};
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        const QString id = Crear({}, {{"1", "1000", "0.19", "0", k.existencia}});
        diálogos_->Limpiar();
        SubFacturaCódigo f;
        f.Abrir(id, 0, 0);
        f.MS->Save_Fields(QStringLiteral("Cantidad"), Valor(D(k.cantidad)));
        emit f.MS->CambioColumna(0, SubFacturaCódigo::ColCantidad, QString::fromUtf8(k.cantidad));
        ASSERT_TRUE(f.MS->GrabarRegistros());
        EXPECT_EQ(diálogos_->mensajes.size(), k.aviso ? 1u : 0u);
        if (k.aviso) {
            EXPECT_TRUE(diálogos_->Mostró(QString::fromUtf8(k.aviso)));
        }
        EXPECT_EQ(Uno(QStringLiteral("SELECT Cantidad FROM FacturasDetalles WHERE IdFactura = ?"), {id.toLongLong()}).Decimal(),
                  D(k.cantidad));
        EXPECT_EQ(f.Totales()[SubFactura::Bruto], D(k.cantidad) * D("1000"));
    }
}

// A product chosen on a line brings its stock, computed from its movements
// (here an entry of 3 units and a loss of 1), and the warning compares with it.
TEST_P(VariantesFactura, CódigoTomaElSaldoDelProducto) {
    c_->Ejecutar(QStringLiteral("DELETE FROM ProductosOtrasEntradas"));
    c_->Ejecutar(QStringLiteral("INSERT INTO Productos (IdProducto, NombreProducto, CódigoProducto, PrecioVenta, IvaPorcentaje) "
                                "VALUES (1, 'Camisa', 'C-1', 1000, 0.19)"));
    c_->Ejecutar(QStringLiteral("INSERT INTO ProductosOtrasEntradas (IdProducto, Cantidad) VALUES (1, 3)"));
    c_->Ejecutar(QStringLiteral("INSERT INTO ProductosOtrasSalidas (IdProducto, Cantidad) VALUES (1, 1)"));
    const QString id = Crear({}, {{"1", "1000", "0.19", "0"}});
    diálogos_->Limpiar();
    SubFacturaCódigo f;
    f.Abrir(id, 0, 0);
    f.MS->MS()->FijarCelda(0, SubFacturaCódigo::ColCódigo);
    f.MS->ClicCelda();
    emit f.MS->CambioColumna(0, SubFacturaCódigo::ColCódigo, QStringLiteral("1|C-1|Camisa|1000|0.19|0.05|0|1|600"));
    ASSERT_TRUE(f.MS->GrabarRegistros());
    EXPECT_EQ(Uno(QStringLiteral("SELECT Existencia FROM FacturasDetalles WHERE IdFactura = ?"), {id.toLongLong()}).Decimal(), D("2"));
    f.MS->Save_Fields(QStringLiteral("Cantidad"), Valor(D("5")));
    emit f.MS->CambioColumna(0, SubFacturaCódigo::ColCantidad, QStringLiteral("5"));
    EXPECT_TRUE(diálogos_->Mostró(QStringLiteral("La cantidad es mayor que el saldo existente\rEl saldo actual es de 2")));
    c_->Ejecutar(QStringLiteral("DELETE FROM ProductosOtrasEntradas"));
}

// Sub-total 1000, VAT 190, withholding 2.5 % above 500: the VAT withheld is
// 15 % of the VAT when the invoice applies it, and both leave the net.
TEST_P(VariantesFactura, CódigoReteIvaEnLosTotales) {
    struct Caso {
        const char* nombre;
        Encabezado e;
        const char* retención;
        const char* reteIva;
        const char* neto;
    };
    const Caso casos[] = {{"rete IVA", {1, 1, "0.025", "500", "0", 0, "0", 1}, "25", "28.5", "1136.5"},
                          {"sin rete IVA", {1, 1, "0.025", "500", "0", 0, "0", 0}, "25", "0", "1165"},
                          {"base no superada", {1, 1, "0.025", "1000", "0", 0, "0", 1}, "0", "0", "1190"},
                          {"descuento tras IVA", {1, 1, "0.025", "500", "36.5", 0, "0", 1}, "25", "28.5", "1100"}};
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        const QString id = Crear(k.e, {{"4", "250", "0.19", "0"}});
        SubFacturaCódigo f;
        f.Abrir(id, 0, 0);
        EXPECT_EQ(f.Totales()[SubFactura::SubTotal], D("1000"));
        EXPECT_EQ(f.Totales()[SubFactura::Retención], D(k.retención));
        EXPECT_EQ(f.ReteIva(), D(k.reteIva));
        EXPECT_EQ(f.Txt[baseria::ventas::kIvaRetención]->Text().Decimal(), D(k.reteIva));
        EXPECT_EQ(f.Totales()[SubFactura::Neto], D(k.neto));
        f.Operación(1);
        ASSERT_TRUE(f.Cerrada());
        EXPECT_EQ(Campo("IvaRetención", id).Decimal(), D(k.reteIva));
    }
}

// Retyping the code needs the workstation's permission, refuses a code of
// another invoice of the company, and renumbers the stored numbering.
TEST_P(VariantesFactura, CódigoSeReescribe) {
    QTemporaryDir config;
    plataforma::FijarCarpetaConfiguración(config.path());
    comun::VariablesBaseria().NombreAplicación = QStringLiteral("PruebaVariantes");
    Crear({}, {}, 77);
    struct Caso {
        const char* nombre;
        const char* permiso;
        const char* código;
        const char* numeración;  // stored after saving
        const char* mensaje;     // nullptr: accepted
    };
    const Caso casos[] = {{"libre", "1", "123", "FA0100000123", nullptr},
                          {"usado en la empresa", "1", "000077", "FA0100000045", "ya existe"},
                          {"sin permiso: la caja no se abre", "0", nullptr, "FA0100000045", nullptr}};
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        plataforma::GuardarAjuste(QStringLiteral("PruebaVariantes"), "Variables", "cambiarconsecutivos", k.permiso);
        const QString id = Crear({}, {{"1", "1000", "0.19", "0"}}, 45);
        diálogos_->Limpiar();
        SubFacturaCódigo f;
        f.Abrir(id, 0, 0);
        f.EditarCódigo();
        EXPECT_EQ(f.Txt[0]->geometry().intersects(f.LblCódigo->geometry()), k.código != nullptr);
        if (k.código) {
            f.Txt[0]->setText(Valor(QString::fromUtf8(k.código)));
            emit f.Txt[0]->CambioValor(Valor(QString::fromUtf8(k.código)));
        }
        EXPECT_EQ(diálogos_->mensajes.size(), k.mensaje ? 1u : 0u);
        if (k.mensaje) {
            EXPECT_TRUE(diálogos_->Mostró(k.mensaje));
        }
        f.Operación(1);
        ASSERT_TRUE(f.Cerrada()) << (diálogos_->mensajes.empty() ? std::string() : diálogos_->mensajes.back().texto.toStdString());
        EXPECT_EQ(Campo("Numeración", id).Texto(), QString::fromUtf8(k.numeración));
        EXPECT_EQ(Campo("CódigoFactura", id).Texto(),
                  k.mensaje || !k.código ? QStringLiteral("000045") : QString::fromUtf8(k.código));
        c_->Ejecutar(QStringLiteral("DELETE FROM AsientosContablesDetalles"));
        c_->Ejecutar(QStringLiteral("DELETE FROM AsientosContables"));
        c_->Ejecutar(QStringLiteral("DELETE FROM FacturasDetalles WHERE IdFactura = ?"), {id.toLongLong()});
        c_->Ejecutar(QStringLiteral("DELETE FROM Facturas WHERE IdFactura = ?"), {id.toLongLong()});
    }
    plataforma::FijarCarpetaConfiguración(QString());
}

// Formats 1, 2 and 3 of the invoice opener open the three editors; each is
// pictured with a line, and nothing of the lines, the instalments and the
// totals overlaps.
TEST_P(VariantesFactura, SeAbrenPorElAbridorYSeVen) {
    struct Caso {
        const char* formato;
        const char* foto;
    };
    const Caso casos[] = {{"1", "factura_empaque"}, {"2", "factura_talla_referencia"}, {"3", "factura_codigo"}};
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.foto);
        const QString id = Crear({1, 1, "0.025", "500", "0", 1, "0.004", 1}, {{"4", "250", "0.19", "0.1", "3"}});
        bool visto = false;
        baseria::ConductorModal conductor([&](QDialog& d) {
            auto* f = dynamic_cast<SubFactura*>(&d);
            ASSERT_NE(f, nullptr);
            visto = true;
            const QString formato = QString::fromUtf8(k.formato);
            EXPECT_EQ(dynamic_cast<SubFacturaEmpaque*>(f) != nullptr, formato == "1");
            EXPECT_EQ(dynamic_cast<SubFacturaTallaReferencia*>(f) != nullptr, formato == "2");
            EXPECT_EQ(dynamic_cast<SubFacturaCódigo*>(f) != nullptr, formato == "3");
            EXPECT_EQ(f->MS->CantidadRegistros(), 1);
            f->resize(f->size());
            const QImage imagen = f->grab().toImage();
            EXPECT_TRUE(imagen.save(QDir(QCoreApplication::applicationDirPath())
                                        .filePath(QStringLiteral("%1_%2.png").arg(QString::fromUtf8(k.foto), pruebas::NombreMotor(GetParam())))));
            EXPECT_LE(f->MS->geometry().bottom(), f->TxtTotales[0]->geometry().top());
            // Every column is in sight without scrolling.
            double ancho = 0;
            for (const QString& columna : f->Descripción().columnas.split(u';', Qt::SkipEmptyParts))
                ancho += columna.section(u'|', 2, 2).toDouble();
            EXPECT_LT(lustrin::TwipsAPíxeles(ancho), f->MS->width());
            if (auto* t = dynamic_cast<SubFacturaTallaReferencia*>(f)) {
                EXPECT_LE(f->MS->geometry().bottom(), t->MsPagos->geometry().top());
                EXPECT_LE(t->MsPagos->geometry().bottom(), f->TxtTotales[0]->geometry().top());
            }
            // The header boxes stay inside the form and clear of the lines.
            for (telarin::TextBox* b : f->Txt)
                if (b->geometry().top() >= 0 && b->isVisibleTo(f)) {
                    EXPECT_LE(b->geometry().bottom(), f->MS->geometry().top());
                    EXPECT_LE(b->geometry().right(), f->width());
                }
            // The code is shown in dark type right of the boxes.
            bool oscuro = false;
            const QRect código = f->LblCódigo->geometry();
            for (int x = código.left(); x < código.right() && !oscuro; ++x)
                for (int y = código.top(); y < código.bottom() && !oscuro; ++y) oscuro = imagen.pixelColor(x, y).lightness() < 80;
            EXPECT_TRUE(oscuro);
            f->Operación(0);
        });
        EXPECT_EQ(baseria::AdministraciónLib().DocumentoBásico(0, id, QStringLiteral("0|0|0|0|%1").arg(QString::fromUtf8(k.formato))), "0");
        EXPECT_TRUE(visto);
    }
}

INSTANCIAR_EN_AMBOS_MOTORES(Motores, VariantesFactura);

}  // namespace
