// The purchase editors with withholdings (the default one with the healthy-food
// tax, and the basic one), on both engines: their amounts, withholdings and net
// to pay as a table of cases, both withholding rules, saving (the stored
// totals, each product's cost and stock entry, a balanced entry of type 2), the
// bar-code box, and the rules every document editor keeps.
#include "basedatos/contabilidad_fixture.h"
#include "basedatos/deudas_libro.h"
#include "conexion_que_falla.h"
#include "soporte/pantalla_prueba.h"
#include "baseria/abridores/abridores_publicos.h"
#include "baseria/abridores/registro_abridores.h"
#include "baseria/compras/sub_compra.h"
#include "baseria/compras/sub_compra_basica.h"
#include "baseria/compras/sub_compra_descuento.h"
#include "baseria/compras/sub_compra_saludable.h"
#include "baseria/documentos/contabilidad.h"
#include "baseria/documentos/sub_producto_ingresar_serial.h"
#include "baseria/formularios/modal.h"
#include "telarin/barras/barrt.h"
#include "telarin/botones/boton2014.h"
#include "telarin/grid/celdas_grid.h"
#include "telarin/grid/filas_editables.h"
#include "telarin/grid/grid_editable.h"
#include "telarin/textbox/textbox.h"
#include "telarin/textbox/textbox_funciones.h"

#include <QApplication>
#include <functional>
#include <memory>
#include <QCoreApplication>
#include <QDir>
#include <QLineEdit>
#include <QTest>

namespace {

using baseria::AbridorTemporal;
using baseria::compras::EditorCompra;
using baseria::compras::SubCompra_Basica;
using baseria::compras::SubCompra_Saludable;
using plataforma::Decimal;
using plataforma::Valor;
using pruebas_contabilidad::ConDocumentos;
namespace cc = baseria::compras;

Decimal D(const char* texto) { return *Decimal::Leer(QString::fromUtf8(texto)); }

// Every test ends with the debts equal to the ledger.
class Compras : public pruebas_deudas::AlTerminarDeudasIgualAlLibro<ConDocumentos> {
protected:
    void SetUp() override {
        ConDocumentos::SetUp();
        if (!c_) return;
        for (const char* t : {"ProductosSeriales", "ProductosEmpaques", "ProductosListaPrecio", "Conf_ImpuestoDetalles"})
            c_->Ejecutar(QStringLiteral("DELETE FROM ") + QString::fromUtf8(t));
        comun::VariablesSesión& s = comun::VariablesBaseria();
        s.AplicarRetenciónCompras = QStringLiteral("1");
        s.SWAdministrador = QStringLiteral("1");
        c_->Ejecutar(QStringLiteral("INSERT INTO ProductosEmpaques (Id, NombreEmpaque, UnidadesxEmpaque) VALUES "
                                    "(70, 'UNIDAD', 1), (12, 'CAJA X 12', 12)"));
        c_->Ejecutar(QStringLiteral("INSERT INTO Productos (IdProducto, CódigoProducto, NombreProducto, PrecioCosto, "
                                    "IvaPorcentaje, SwExigirSerial, IdEmpaque, IdTipoImpuesto, LlevarSaldo) VALUES "
                                    "(1, '7701', 'Aceite de oliva 500 ml', 12500, 0.19, 0, 0, 1, 1), "
                                    "(2, 'AB-12', 'Gaseosa cola lata', 1800, 0.19, 0, 12, 1, 1), "
                                    "(3, 'LIC-01', 'Licuadora industrial', 950000, 0.19, 1, 70, 1, 1)"));
        c_->Ejecutar(QStringLiteral("INSERT INTO Retenciones_FE (IdRetencion, Retencion, Porcentaje, BaseCobro, "
                                    "IdClasificacion) VALUES (3, 'Retención en la fuente compras', 0.025, 1000, 1), "
                                    "(9, 'Retención de IVA', 0.15, 500, 5), (5, 'Rete ICA', 0.025, 0, 2)"));
        c_->Ejecutar(QStringLiteral("INSERT INTO Contactos (IdContacto, Empresa, DocNúmero, Dirección, Teléfono1) VALUES "
                                    "(40, 'Distribuidora O''Neil | Cía', '900123', 'Cra 7 # 12-34', '6015550101')"));
        c_->Ejecutar(QStringLiteral("INSERT INTO Proveedores (IdProveedor, DíasFactura, FacturaIva, AplicaRetención, "
                                    "IdRetención, IdReteICA) VALUES (40, 30, 1, 1, 3, 0)"));
    }
    QString Compra(int facturarIva = 1, const char* numeración = "OC0100000001", long long proveedor = 0,
                   const char* factura = "") {
        // A number and its code are the company's once: an earlier purchase of
        // the test that holds them steps aside.
        c_->Ejecutar(QStringLiteral("UPDATE Compras SET Numeración = Numeración || '-' || IdCompra, "
                                    "CódigoCompra = CódigoCompra || '-' || IdCompra WHERE IdEmpresa = 1 AND Numeración = ?"),
                     {QString::fromUtf8(numeración)});
        return c_->InsertarDevolviendoId(
                     QStringLiteral("INSERT INTO Compras (Numeración, CódigoCompra, IdEmpresa, FechaCompra, FechaVencimiento, "
                                    "IdUsuario, FacturarIVA, IdProveedor, NúmeroFactura) VALUES (?, ?, 1, ?, ?, 7, ?, ?, ?)"),
                     {QString::fromUtf8(numeración), QString::fromUtf8(numeración).right(4), QDate(2026, 11, 20), QDate(2026, 12, 20),
                      facturarIva, proveedor, QString::fromUtf8(factura)},
                     QStringLiteral("IdCompra"))
            .TextoInvariante();
    }
    // Saves the purchase in its editor, as the user does.
    void Grabar(const QString& id) {
        SubCompra_Saludable f;
        f.Abrir(id, 0, 0);
        f.Operación(1);
        ASSERT_TRUE(f.Cerrada());
    }
    // Leaves a new purchase unsaved: discarded, as every new document the user leaves.
    void Dejar(cc::EditorCompra& f) {
        diálogos_->respuestas.push_back(plataforma::Sí);
        f.Operación(0);
        EXPECT_TRUE(f.Cerrada());
    }
    struct Línea {
        long long producto;
        const char* cantidad;
        const char* precio;
        const char* iva;
        const char* valorDescuento = "0";
        const char* saludable = "0";
        const char* descuento = "0";  // rate, from the line panel
    };
    void Líneas(const QString& id, const std::vector<Línea>& líneas) {
        for (const Línea& l : líneas)
            c_->Ejecutar(QStringLiteral("INSERT INTO ComprasDetalles (IdCompra, IdUsuario, IdEmpresa, IdProducto, Cantidad, "
                                        "PrecioUnidad, IvaPorcentaje, ValorDescuento, PorcentajeImpuestoVariable, Descuento, "
                                        "IdEmpaque, UnidadesxEmpaque) VALUES (?, 7, 1, ?, ?, ?, ?, ?, ?, ?, 70, 1)"),
                         {id.toLongLong(), l.producto, D(l.cantidad), D(l.precio), D(l.iva), D(l.valorDescuento),
                          D(l.saludable), D(l.descuento)});
    }
    // The supplier set up as given, and its row as the supplier box reports it.
    QString Proveedor(int facturaIva, int aplicaRetención, long long idRetención, long long idReteIca = 0,
                      int ivaIncluido = 0) {
        c_->Ejecutar(QStringLiteral("UPDATE Proveedores SET FacturaIva = ?, AplicaRetención = ?, IdRetención = ?, "
                                    "IdReteICA = ?, FacturaIVAIncluido = ? WHERE IdProveedor = 40"),
                     {facturaIva, aplicaRetención, idRetención, idReteIca, ivaIncluido});
        return QStringLiteral("40|Distribuidora O'Neil | Cía|Cra 7 # 12-34|6015550101|Ana Ruiz|30|%1|%2|%3|%4|220505|%5")
            .arg(facturaIva)
            .arg(aplicaRetención)
            .arg(ivaIncluido)
            .arg(idRetención)
            .arg(idReteIca);
    }
    static void Elegir(telarin::TextBox* t, long long id, const QString& fila) {
        t->setText(Valor(id));
        emit t->CambioValor(Valor(fila));
    }
    // A grid cell as the user commits it.
    static void Celda(telarin::GridEditable* g, int fila, int columna, const QString& campo, const Valor& valor,
                      const QString& datos) {
        g->MS()->FijarCelda(fila, columna);
        g->ClicCelda();
        if (!campo.isEmpty()) g->Save_Fields(campo, valor);
        emit g->CambioColumna(fila, columna, datos);
    }
    QStringList Filas(const QString& sql, const plataforma::Valores& v = {}) {
        QStringList filas;
        plataforma::Registros r = c_->Consultar(sql, v);
        for (; !r.Fin(); r.MoverSiguiente()) {
            QStringList campos;
            for (int i = 0; i < r.CantidadCampos(); ++i) campos << (r.Campo(i).EsNulo() ? "<nulo>" : r.Campo(i).TextoInvariante());
            filas << campos.join(u'|');
        }
        return filas;
    }
    QStringList Todo() {
        return Filas(QStringLiteral("SELECT * FROM Compras ORDER BY IdCompra")) +
               Filas(QStringLiteral("SELECT * FROM ComprasDetalles ORDER BY Número")) +
               Filas(QStringLiteral("SELECT * FROM RetencionesDocumentos ORDER BY Id")) +
               Filas(QStringLiteral("SELECT * FROM ProductosSeriales ORDER BY Id")) +
               Filas(QStringLiteral("SELECT IdProducto, PrecioCosto FROM Productos ORDER BY IdProducto")) +
               Filas(QStringLiteral("SELECT * FROM AsientosContables"));
    }
};

// Amounts, withholdings (bulk rule: from a base equal to the threshold) and the
// net to pay; then saving stores them, sets each product's cost and posts a
// balanced purchase.
TEST_P(Compras, ImportesRetencionesYNetoAPagar) {
    struct Caso {
        const char* nombre;
        std::vector<Línea> líneas;
        int facturaIva;
        long long idRetención;   // the supplier's concept (0: none)
        int aplicaRetención;     // withholding on the tax (concept 9)
        const char* umbral;      // threshold of that concept, for this case
        const char* descuentoGlobal;
        // Compra Bruta, Descuento en Items, Sub Total, Impuestos, Impuestos Saludable, Total retenciones, Neto Pagar
        std::array<const char*, 7> totales;
    };
    const Caso casos[] = {
        {"rete IVA sobre el impuesto", {{1, "1", "1000", "0.2"}}, 1, 0, 1, "500", "0",
         {"1000", "0", "1000", "200", "0", "30", "1170"}},
        {"rete IVA con la base bajo el umbral", {{1, "1", "1000", "0.2"}}, 1, 0, 1, "1500", "0",
         {"1000", "0", "1000", "200", "0", "0", "1200"}},
        {"base igual al umbral y descuento global", {{1, "1", "1000", "0.19"}}, 1, 3, 0, "1000", "100",
         {"1000", "0", "1000", "190", "0", "25", "1065"}},
        {"base un peso bajo el umbral", {{1, "1", "1000", "0.19"}}, 1, 3, 0, "1001", "0",
         {"1000", "0", "1000", "190", "0", "0", "1190"}},
        {"saludable, descuento en valor y en tasa", {{1, "3", "12500", "0.19", "1500", "0.1"}, {2, "2.5", "8400.5", "0.19", "0", "0", "0.1"}},
         1, 3, 1, "1000", "0",
         {"58501.25", "3600.13", "54901.12", "10431.21", "3600", "2938", "65994.33"}},
        {"sin facturar IVA", {{1, "3", "12500", "0.19", "1500", "0.1"}}, 0, 3, 1, "1000", "0",
         {"37500", "1500", "36000", "0", "3600", "900", "38700"}},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        c_->Ejecutar(QStringLiteral("UPDATE Retenciones_FE SET BaseCobro = ? WHERE IdRetencion = ?"),
                     {D(k.umbral), k.idRetención > 0 ? k.idRetención : 9LL});
        const QString id = Compra(k.facturaIva);
        Líneas(id, k.líneas);
        AbridorTemporal descuento(QStringLiteral("Desc_GlobalCompra"),
                                  [&](const QStringList&) { return QString::fromUtf8(k.descuentoGlobal); });
        SubCompra_Saludable f;
        f.Abrir(id, 0, 0);
        Elegir(f.Txt[cc::kProveedor], 40, Proveedor(k.facturaIva, k.aplicaRetención, k.idRetención));
        if (QByteArray(k.descuentoGlobal) != "0") f.DescuentoGlobal();
        ASSERT_EQ(f.Totales().size(), 7u);
        for (std::size_t i = 0; i < 7; ++i) EXPECT_EQ(f.Totales()[i], D(k.totales[i])) << f.Descripción().totales[i].toStdString();
        EXPECT_EQ(f.MsRetenciones->TotalizarColumna(4), D(k.totales[5]));
        f.Operación(1);
        ASSERT_TRUE(f.Cerrada());
        EXPECT_EQ(f.Resultado(), id);
        EXPECT_EQ(Uno(QStringLiteral("SELECT TotalRetenciones FROM Compras WHERE IdCompra = ?"), {id.toLongLong()}).Decimal(),
                  D(k.totales[5]));
        EXPECT_EQ(Uno(QStringLiteral("SELECT ValorImpSaludable FROM Compras WHERE IdCompra = ?"), {id.toLongLong()}).Decimal(),
                  D(k.totales[4]));
        bool cuadra = false;
        const QStringList asiento = LíneasAsiento(2, id.toLongLong(), &cuadra);
        EXPECT_TRUE(cuadra) << asiento.join(QStringLiteral("; ")).toStdString();
        // The supplier is owed the net to pay.
        EXPECT_TRUE(asiento.contains(QStringLiteral("220505 C %1").arg(D(k.totales[6]).Texto())))
            << asiento.join(QStringLiteral("; ")).toStdString();
        // The next case on an empty company, this one's debts checked first.
        TearDown();
        SetUp();
    }
}

// A unit price typed into a line is written at once, and after every cell the
// lines' shown amounts and the totals are what the stored purchase adds up to
// (lines with a discount, a consumption tax, a healthy-food tax; the
// withholding rows recomputed), also once a line is deleted and the lines
// below move up; both editors with withholdings.
TEST_P(Compras, LaCeldaTecleadaMuestraLoQueSeGuarda) {
    for (bool saludable : {false, true}) {
        SCOPED_TRACE(saludable ? "saludable" : "básica");
        const QString id = Compra(1);
        const long long n = id.toLongLong();
        // The basic editor has no healthy-food tax column, but a line the
        // healthy-tax editor wrote carries its rate there too.
        Líneas(id, {{1, "3", "12500", "0.19", "1500", "0.1"}, {2, "2.5", "8400.5", "0.19", "0", "0", "0.1"},
                    {1, "1", "999.99", "0.05"}});
        c_->Ejecutar(QStringLiteral("UPDATE ComprasDetalles SET ICO = 0.08 WHERE IdCompra = ? AND IdProducto = 2"), {n});
        c_->Ejecutar(QStringLiteral("INSERT INTO RetencionesDocumentos (IdCompra, IdConcepto, BaseCobro, Porcentaje) VALUES "
                                    "(?, 3, 1000, 0.025), (?, 9, 500, 0.15)"),
                     {n, n});
        std::unique_ptr<EditorCompra> f;
        if (saludable) f = std::make_unique<SubCompra_Saludable>();
        else f = std::make_unique<SubCompra_Basica>();
        f->Abrir(id, 0, 0);
        const cc::ColumnasCompra& col = f->Columnas();
        auto revisar = [&](const char* paso) {
            SCOPED_TRACE(paso);
            const basedatos::TotalesCompra t = basedatos::TotalesDeCompra(*c_, n);
            const std::vector<Decimal>& v = f->Totales();
            EXPECT_EQ(v[std::size_t(f->TotalBruto())], t.líneas.bruto);
            EXPECT_EQ(v[std::size_t(f->TotalDescuentos())], t.líneas.descuento);
            EXPECT_EQ(v[std::size_t(f->TotalSubTotal())], t.líneas.base);
            EXPECT_EQ(v[std::size_t(f->TotalImpuestos())], t.iva);
            EXPECT_EQ(v[std::size_t(f->TotalRetenciones())], t.retencionesFilas);
            EXPECT_EQ(v[std::size_t(f->TotalNeto())], t.neto);
            EXPECT_GT(t.líneas.consumo, Decimal());
            // Each line's computed cells show what an opening of the stored
            // purchase shows.
            std::unique_ptr<EditorCompra> g;
            if (saludable) g = std::make_unique<SubCompra_Saludable>();
            else g = std::make_unique<SubCompra_Basica>();
            g->Abrir(id, 0, 1);
            ASSERT_EQ(g->MS->CantidadRegistros(), f->MS->CantidadRegistros());
            for (int fila = 0; fila < f->MS->CantidadRegistros(); ++fila)
                for (int columna : {col.totalImpuestos, col.neto, col.bruto, col.baseIva})
                    EXPECT_EQ(f->MS->CeldaValor(fila, columna), g->MS->CeldaValor(fila, columna)) << fila << " " << columna;
            g->Operación(0);
        };
        revisar("abierta");
        const char* precios[] = {"1234.5678", "20000", "0.015"};
        for (int fila : {1, 0, 2}) {
            Celda(f->MS, fila, col.precio, QStringLiteral("PrecioUnidad"), Valor(D(precios[fila])), QString::fromUtf8(precios[fila]));
            // Written at once: the grid has nothing pending.
            EXPECT_FALSE(f->MS->PendienteGrabar());
            EXPECT_EQ(Uno(QStringLiteral("SELECT PrecioUnidad FROM ComprasDetalles WHERE Número = ?"),
                          {f->MS->Registros()->ValorEn(fila, f->MS->Registros()->ÍndiceCampo(QStringLiteral("Número")))})
                          .Decimal(),
                      D(precios[fila]));
            revisar(precios[fila]);
        }
        f->MS->MS()->FijarCelda(0, col.precio);
        diálogos_->respuestas.push_back(plataforma::Sí);
        f->Operación(3);
        EXPECT_EQ(f->MS->CantidadRegistros(), 2);
        revisar("primera línea borrada");
        // Saved, the header stores the net the screen shows.
        const Decimal neto = f->Totales()[std::size_t(f->TotalNeto())];
        f->Operación(1);
        ASSERT_TRUE(f->Cerrada());
        EXPECT_EQ(Uno(QStringLiteral("SELECT NetoPagar FROM Compras WHERE IdCompra = ?"), {n}).Decimal(), neto);
        TearDown();
        SetUp();
    }
}

// A typed cell counts again only the lines that changed since the last count;
// the screen (each total's box too) is what a count of every line shows, also after a value left
// pending and then dropped, a header box filled without its signal, a line
// written by a statement and the rows read again, and a line deleted.
TEST_P(Compras, LaCeldaTecleadaCuentaComoTodasLasLíneas) {
    const QString id = Compra(1);
    Líneas(id, {{1, "3", "12500", "0.19", "1500"}, {2, "2.5", "8400.5", "0.19", "0", "0.1", "0.1"},
                {1, "1", "999.99", "0.05"}, {2, "4", "1800", "0.19"}});
    c_->Ejecutar(QStringLiteral("INSERT INTO RetencionesDocumentos (IdCompra, IdConcepto, BaseCobro, Porcentaje) VALUES "
                                "(?, 3, 1000, 0.025), (?, 9, 500, 0.15)"),
                 {id.toLongLong(), id.toLongLong()});
    SubCompra_Basica f;
    f.Abrir(id, 0, 0);
    const cc::ColumnasCompra& col = f.Columnas();
    auto comoTodas = [&](const char* paso) {
        SCOPED_TRACE(paso);
        const std::vector<Decimal> tecleado = f.Totales();
        // Each total's box shows the last count, withholdings and net included.
        for (std::size_t k = 0; k < f.TxtTotales.size() && k < tecleado.size(); ++k) {
            EXPECT_TRUE(f.TxtTotales[k]->ValorTexto().EsNúmero()) << k;
            EXPECT_EQ(f.TxtTotales[k]->ValorTexto().Decimal(), tecleado[k]) << k;
        }
        QStringList celdas;
        for (int fila = 0; fila < f.MS->CantidadRegistros(); ++fila)
            for (int columna : {col.totalImpuestos, col.neto, col.bruto, col.baseIva}) celdas << f.MS->CeldaValor(fila, columna);
        f.Recalcular();
        EXPECT_EQ(f.Totales(), tecleado);
        QStringList todas;
        for (int fila = 0; fila < f.MS->CantidadRegistros(); ++fila)
            for (int columna : {col.totalImpuestos, col.neto, col.bruto, col.baseIva}) todas << f.MS->CeldaValor(fila, columna);
        EXPECT_EQ(todas, celdas);
    };
    auto precio = [&](int fila, const char* valor) {
        Celda(f.MS, fila, col.precio, QStringLiteral("PrecioUnidad"), Valor(D(valor)), QString::fromUtf8(valor));
    };
    precio(1, "20000");
    comoTodas("precio tecleado");
    // A quantity left pending in line 2 (a cell whose hook writes nothing), counted, then dropped.
    Celda(f.MS, 2, col.neto, QStringLiteral("Cantidad"), Valor(D("7")), QStringLiteral("7"));
    ASSERT_TRUE(f.MS->PendienteGrabar());
    f.MS->Registros()->CancelarCambios();
    precio(0, "13000");
    comoTodas("cantidad descartada");
    // The tax switch filled without its signal: every line's tax changes.
    f.Txt[cc::kFacturarIva]->LlenarDatos(Valor(0), 0, 1);
    precio(3, "1900");
    comoTodas("sin IVA");
    f.Txt[cc::kFacturarIva]->LlenarDatos(Valor(1), 0, 1);
    // Another line written by a statement, and the rows read again.
    c_->Ejecutar(QStringLiteral("UPDATE ComprasDetalles SET Cantidad = 9 WHERE Número = ?"),
                 {f.MS->Registros()->ValorEn(2, f.MS->Registros()->ÍndiceCampo(QStringLiteral("Número")))});
    f.MS->RefrescarFila(0, col.precio - 1);
    precio(0, "14000");
    comoTodas("línea escrita por otro");
    f.MS->MS()->FijarCelda(1, col.precio);
    diálogos_->respuestas.push_back(plataforma::Sí);
    f.Operación(3);
    ASSERT_EQ(f.MS->CantidadRegistros(), 3);
    precio(1, "2500");
    comoTodas("línea borrada");
    // What the screen shows is what is stored.
    const Decimal neto = f.Totales()[std::size_t(f.TotalNeto())];
    f.Operación(1);
    ASSERT_TRUE(f.Cerrada());
    EXPECT_EQ(Uno(QStringLiteral("SELECT NetoPagar FROM Compras WHERE IdCompra = ?"), {id.toLongLong()}).Decimal(), neto);
}

// Saving brings the stock in (in units of the package) and sets the cost of one
// unit: what the line paid, its discount out and its healthy-food tax in.
TEST_P(Compras, GrabarEntraInventarioYFijaElCosto) {
    const QString id = Compra();
    Líneas(id, {{1, "3", "12500", "0.19", "1500", "0.1"}});
    c_->Ejecutar(QStringLiteral("INSERT INTO ComprasDetalles (IdCompra, IdUsuario, IdProducto, Cantidad, PrecioUnidad, "
                                "IvaPorcentaje, IdEmpaque, UnidadesxEmpaque) VALUES (?, 7, 2, 2, 21000, 0.19, 12, 12)"),
                 {id.toLongLong()});
    SubCompra_Saludable f;
    f.Abrir(id, 0, 0);
    f.Operación(1);
    ASSERT_TRUE(f.Cerrada());
    struct Entrada {
        long long producto;
        const char* unidades;
        const char* costo;
    };
    for (const Entrada& e : {Entrada{1, "3", "13200"}, Entrada{2, "24", "1750"}}) {
        SCOPED_TRACE(e.producto);
        EXPECT_EQ(Uno(QStringLiteral("SELECT Unidades FROM ComprasEntradasInventario WHERE IdCompra = ? AND IdProducto = ?"),
                      {id.toLongLong(), e.producto})
                      .Decimal(),
                  D(e.unidades));
        EXPECT_EQ(Uno(QStringLiteral("SELECT CostoUnidad FROM ComprasEntradasInventario WHERE IdCompra = ? AND IdProducto = ?"),
                      {id.toLongLong(), e.producto})
                      .Decimal(),
                  D(e.costo));
    }
    EXPECT_EQ(Uno(QStringLiteral("SELECT PrecioCosto FROM Productos WHERE IdProducto = 1")).Decimal(), D("13200"));
    EXPECT_EQ(Uno(QStringLiteral("SELECT PrecioCosto FROM Productos WHERE IdProducto = 2")).Decimal(), D("1750"));
    // A void purchase brings nothing in.
    basedatos::AnularDocumentoContable(*c_, 2, id.toLongLong());
    EXPECT_EQ(Contar(QStringLiteral("ComprasEntradasInventario")), 0);
}

// The row rule: a concept chosen in the grid is withheld only above its
// threshold and rounds halves to even; the next change of the lines applies the
// bulk rule (from the threshold up, halves away from zero).
TEST_P(Compras, RetenciónElegidaEnLaGrillaYRecálculo) {
    const QString id = Compra(0);
    Líneas(id, {{1, "1", "100", "0"}});
    SubCompra_Saludable f;
    f.Abrir(id, 1, 0);  // the new purchase the header routine made
    struct Caso {
        const char* nombre;
        const char* concepto;  // the list row chosen
        const char* valor;     // the row's amount after choosing it
    };
    const Caso casos[] = {{"umbral igual a la base", "3|Retención|0.025|100|1", "0"},
                          {"medio peso va al par", "5|Rete ICA|0.025|0|2", "2"}};
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        f.NuevaRetención();
        const int fila = f.MsRetenciones->CantidadRegistros() - 1;
        ASSERT_GE(fila, 0);
        Celda(f.MsRetenciones, fila, 0, QStringLiteral("IdConcepto"), Valor(QString::fromUtf8(k.concepto).section(u'|', 0, 0).toLongLong()),
              QString::fromUtf8(k.concepto));
        EXPECT_EQ(Filas(QStringLiteral("SELECT ValorRetencion FROM RetencionesDocumentos WHERE IdCompra = ? ORDER BY Id DESC"),
                        {id.toLongLong()})
                      .value(0)
                      .toDouble(),
                  QString::fromUtf8(k.valor).toDouble());
    }
    // Quantity 2 and back to 1: the bulk rule at base 100 again.
    for (const char* cantidad : {"2", "1"}) {
        Celda(f.MS, 0, f.Columnas().cantidad, QStringLiteral("Cantidad"), Valor(D(cantidad)), QString::fromUtf8(cantidad));
    }
    EXPECT_EQ(Filas(QStringLiteral("SELECT IdConcepto, ValorRetencion FROM RetencionesDocumentos WHERE IdCompra = ? ORDER BY Id"),
                    {id.toLongLong()})
                  .join(u';')
                  .replace(QStringLiteral(".0000"), QString()),
              "3|3;5|3");
    EXPECT_EQ(f.Totales()[std::size_t(f.TotalRetenciones())], D("6"));
    Dejar(f);
}

// A supplier brings its concepts only when the company withholds on purchases;
// one with no concepts leaves none.
TEST_P(Compras, RetencionesDelProveedor) {
    struct Caso {
        const char* nombre;
        const char* aplicarEmpresa;
        int aplicaRetención;
        long long idRetención, idReteIca;
        const char* conceptos;
    };
    const Caso casos[] = {{"fuente, IVA e ICA", "1", 1, 3, 5, "3;9;5"},
                          {"sólo IVA", "1", 1, 0, 0, "9"},
                          {"sin conceptos", "1", 0, 0, 0, ""},
                          {"la empresa no retiene", "0", 1, 3, 5, ""}};
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        comun::VariablesBaseria().AplicarRetenciónCompras = QString::fromUtf8(k.aplicarEmpresa);
        const QString id = Compra();
        c_->Ejecutar(QStringLiteral("INSERT INTO RetencionesDocumentos (IdCompra, IdConcepto) VALUES (?, 5)"), {id.toLongLong()});
        SubCompra_Basica f;
        f.Abrir(id, 0, 0);
        Elegir(f.Txt[cc::kNit], 40, Proveedor(1, k.aplicaRetención, k.idRetención, k.idReteIca));
        EXPECT_EQ(f.Txt[cc::kProveedor]->Text().TextoInvariante(), "40");
        EXPECT_EQ(f.Txt[cc::kDirección]->Text().Texto(), "Cra 7 # 12-34");
        EXPECT_EQ(Filas(QStringLiteral("SELECT IdConcepto FROM RetencionesDocumentos WHERE IdCompra = ? ORDER BY Id"),
                        {id.toLongLong()})
                      .join(u';'),
                  QString::fromUtf8(k.conceptos));
        EXPECT_EQ(f.MsRetenciones->CantidadRegistros(), QString::fromUtf8(k.conceptos).isEmpty() ? 0 : QString::fromUtf8(k.conceptos).split(u';').size());
    }
}

TEST_P(Compras, CódigoDeBarras) {
    const QString id = Compra(0);
    SubCompra_Basica f;
    f.Abrir(id, 1, 0);  // the new purchase the header routine made
    long long serialesPedidos = 0;
    QString respuestaSerial = QStringLiteral("3");
    AbridorTemporal seriales(QStringLiteral("SubProductoIngresarSerial"), [&](const QStringList& a) {
        EXPECT_EQ(a.value(2), "2");
        ++serialesPedidos;
        return respuestaSerial;
    });
    auto cantidades = [&] {
        return Filas(QStringLiteral("SELECT IdProducto, Cantidad, IvaPorcentaje, IdEmpaque, UnidadesxEmpaque FROM "
                                    "ComprasDetalles WHERE IdCompra = ? ORDER BY Número"),
                     {id.toLongLong()})
            .join(u';')
            .replace(QStringLiteral(".0000"), QString());
    };
    // Twice the same code: one line, quantity 2, package 70 and no VAT (the supplier does not invoice it).
    f.TxtComando->setText(QStringLiteral("7701"));
    QTest::keyClick(f.TxtComando, Qt::Key_Return);
    EXPECT_TRUE(f.TxtComando->text().isEmpty());
    f.LlenarRegistroCódigo(QStringLiteral("7701"));
    EXPECT_EQ(cantidades(), "1|2|0|70|1");
    // An apostrophe is looked up as a dash; the product's package brings its units.
    f.LlenarRegistroCódigo(QStringLiteral("AB'12"));
    EXPECT_EQ(cantidades(), "1|2|0|70|1;2|1|0|12|12");
    // Serials: the count of the dialog is the quantity; a dialog closed with none keeps it.
    f.LlenarRegistroCódigo(QStringLiteral("LIC-01"));
    respuestaSerial = QStringLiteral("0");
    f.LlenarRegistroCódigo(QStringLiteral("LIC-01"));
    EXPECT_EQ(serialesPedidos, 2);
    EXPECT_EQ(cantidades(), "1|2|0|70|1;2|1|0|12|12;3|3|0|70|1");
    EXPECT_EQ(f.MS->CantidadRegistros(), 3);
    EXPECT_EQ(f.Totales()[std::size_t(f.TotalBruto())], D("2876800"));
    // An unknown code: No adds nothing; Yes creates the product and adds it.
    diálogos_->respuestas.push_back(plataforma::No);
    f.LlenarRegistroCódigo(QStringLiteral("NUEVO-9"));
    EXPECT_TRUE(diálogos_->Mostró("No existe un producto con este código desea crearlo?"));
    EXPECT_EQ(f.MS->CantidadRegistros(), 3);
    AbridorTemporal producto(QStringLiteral("SubProductoInfBasico"), [&](const QStringList& a) {
        EXPECT_EQ(a, (QStringList{"-1", "1", "NUEVO-9"}));
        return c_->InsertarDevolviendoId(QStringLiteral("INSERT INTO Productos (IdProducto, CódigoProducto, NombreProducto, "
                                                        "PrecioCosto, IvaPorcentaje) VALUES (4, ?, 'Harina 1 kg', 3200, 0.05)"),
                                         {a.value(2)}, QStringLiteral("IdProducto"))
            .TextoInvariante();
    });
    diálogos_->respuestas.push_back(plataforma::Sí);
    f.LlenarRegistroCódigo(QStringLiteral("NUEVO-9"));
    EXPECT_EQ(f.MS->CantidadRegistros(), 4);
    EXPECT_EQ(Filas(QStringLiteral("SELECT PrecioUnidad FROM ComprasDetalles WHERE IdCompra = ? ORDER BY Número DESC"),
                    {id.toLongLong()})
                  .value(0)
                  .toDouble(),
              3200.0);
    // A product read that fails is an error, never a missing product: no offer
    // to create one, no line.
    diálogos_->Limpiar();
    comun::FijarConexiónCompartida(std::make_shared<pruebas::ConexiónQueFalla>(
        c_, pruebas::ConexiónQueFalla::Sobre("SELECT", QStringLiteral("Productos"))));
    f.LlenarRegistroCódigo(QStringLiteral("7701"));
    comun::FijarConexiónCompartida(c_);
    EXPECT_FALSE(diálogos_->Mostró("No existe un producto con este código desea crearlo?"));
    EXPECT_EQ(diálogos_->mensajes.size(), 1u);
    EXPECT_EQ(f.MS->CantidadRegistros(), 4);
    // Escape goes back to the command box; it does not leave.
    f.show();
    f.MS->setFocus();
    QTest::keyClick(&f, Qt::Key_Escape);
    EXPECT_FALSE(f.Cerrada());
    EXPECT_TRUE(f.TxtComando->hasFocus() || QApplication::focusWidget() == nullptr);
    f.TxtComando->setText(QStringLiteral("7701"));
    f.resize(f.size());
    const QImage imagen = f.grab().toImage();
    EXPECT_TRUE(imagen.save(QDir(QCoreApplication::applicationDirPath())
                                .filePath(QStringLiteral("compra_codigo_barras_%1.png").arg(pruebas::NombreMotor(GetParam())))));
    // The command box lies over the title bar and shows what was typed: white, not the bar's colour.
    EXPECT_EQ(imagen.pixelColor(f.TxtComando->geometry().topRight() + QPoint(-3, 3)), QColor(Qt::white));
    EXPECT_TRUE(f.LblCódigo->text().endsWith(QStringLiteral("0001")));
    Dejar(f);
}

// Typed values: a price with a comma, the price with VAT included, a negative
// quantity, the package price (Precio_Compra with the arguments the editor passes).
TEST_P(Compras, ValoresTecleados) {
    c_->Ejecutar(QStringLiteral("INSERT INTO ProductosListaPrecio (IdProducto, IdEmpaque, PrecioCompra, PrecioVenta) "
                                "VALUES (2, 12, 19800, 30000)"));
    const QString id = Compra();
    Líneas(id, {{1, "1", "100", "0.19"}, {2, "1", "1800", "0.19"}});
    c_->Ejecutar(QStringLiteral("UPDATE Compras SET SWIvaIncluido = 1 WHERE IdCompra = ?"), {id.toLongLong()});
    SubCompra_Basica f;
    f.Abrir(id, 1, 0);  // the new purchase the header routine made
    const cc::ColumnasCompra& k = f.Columnas();
    auto línea = [&](int i, const char* campo) {
        return Uno(QStringLiteral("SELECT %1 FROM ComprasDetalles WHERE IdCompra = ? ORDER BY Número LIMIT 1 OFFSET %2")
                       .arg(QString::fromUtf8(campo))
                       .arg(i),
                   {id.toLongLong()})
            .Decimal();
    };
    Celda(f.MS, 0, k.precio, QStringLiteral("PrecioUnidad"), Valor(QStringLiteral("119")), QStringLiteral("119"));
    EXPECT_EQ(línea(0, "PrecioUnidad"), D("100"));
    c_->Ejecutar(QStringLiteral("UPDATE Compras SET SWIvaIncluido = 0 WHERE IdCompra = ?"), {id.toLongLong()});
    f.Txt[cc::kIvaIncluido]->LlenarDatos(Valor(0), 0);
    Celda(f.MS, 0, k.precio, QStringLiteral("PrecioUnidad"), Valor(QStringLiteral("1234,5")), QStringLiteral("1234,5"));
    EXPECT_EQ(línea(0, "PrecioUnidad"), D("1234.5"));
    Celda(f.MS, 0, k.cantidad, QStringLiteral("Cantidad"), Valor(QStringLiteral("-2")), QStringLiteral("-2"));
    EXPECT_TRUE(diálogos_->Mostró("La cantidad no puede ser negativa"));
    EXPECT_EQ(línea(0, "Cantidad"), D("1"));
    struct Caso {
        long long empaque;
        const char* datos;
        const char* precio;
    };
    // Package 12 has a purchase price of its own; package 70 is cost × 1.
    const Caso empaques[] = {{12, "12|CAJA X 12|12", "19800"}, {70, "70|UNIDAD|1", "1800"}};
    for (const Caso& e : empaques) {
        SCOPED_TRACE(e.empaque);
        Celda(f.MS, 1, k.medida, QStringLiteral("IdEmpaque"), Valor(e.empaque), QString::fromUtf8(e.datos));
        EXPECT_EQ(línea(1, "PrecioUnidad"), D(e.precio));
    }
    EXPECT_EQ(línea(1, "UnidadesxEmpaque"), D("1"));
    Dejar(f);
}

// The supplier's invoice number is unique per supplier: typed again, it is
// refused; saved again by another workstation meanwhile, the save is refused.
TEST_P(Compras, FacturaDelProveedorRepetida) {
    Compra(1, "OC0100000001", 40, "FV-'778'");
    const QString id = Compra(1, "OC0100000002", 40, "FV-779");
    SubCompra_Basica f;
    f.Abrir(id, 0, 0);
    f.Txt[cc::kFactura]->setText(Valor(QStringLiteral("FV-'778'")));
    emit f.Txt[cc::kFactura]->CambioValor(Valor(QStringLiteral("FV-'778'")));
    EXPECT_TRUE(diálogos_->Mostró("Ya existe una compra con este mismo número de este proveedor"));
    EXPECT_EQ(f.Txt[cc::kFactura]->Text().Texto(), "FV-779");
    f.Txt[cc::kFactura]->setText(Valor(QStringLiteral("FV-780")));
    emit f.Txt[cc::kFactura]->CambioValor(Valor(QStringLiteral("FV-780")));
    Compra(1, "OC0100000003", 40, "FV-780");
    diálogos_->Limpiar();
    f.Operación(1);
    EXPECT_FALSE(f.Cerrada());
    EXPECT_TRUE(diálogos_->Mostró("Ya existe una compra con este mismo número de este proveedor"));
    EXPECT_EQ(Uno(QStringLiteral("SELECT NúmeroFactura FROM Compras WHERE IdCompra = ?"), {id.toLongLong()}).Texto(), "FV-779");
    EXPECT_EQ(Contar(QStringLiteral("AsientosContables")), 0);
}

// The rules every document editor keeps, for the purchase family.
TEST_P(Compras, NuevaAbandonadaNoDejaNada) {
    for (int variante = 0; variante < 2; ++variante) {
        SCOPED_TRACE(variante);
        const QString id = Compra();
        std::unique_ptr<EditorCompra> f;
        if (variante == 0) f = std::make_unique<SubCompra_Saludable>();
        else f = std::make_unique<SubCompra_Basica>();
        AbridorTemporal seriales(QStringLiteral("SubProductoIngresarSerial"), [&](const QStringList& a) {
            c_->Ejecutar(QStringLiteral("INSERT INTO ProductosSeriales (IdDetalleCompra, IdProducto, Serial, SwInventario) "
                                        "VALUES (?, ?, ?, 1)"),
                         {a.value(0).toLongLong(), a.value(1).toLongLong(), QStringLiteral("SN-%1").arg(variante)});
            return QStringLiteral("1");
        });
        f->Abrir(id, 1, 0);
        f->LlenarRegistroCódigo(QStringLiteral("7701"));
        f->LlenarRegistroCódigo(QStringLiteral("LIC-01"));
        Elegir(f->Txt[cc::kProveedor], 40, Proveedor(1, 1, 3));
        f->Operación(2);
        ASSERT_GT(Contar(QStringLiteral("RetencionesDocumentos"), QStringLiteral("IdCompra = ?"), {id.toLongLong()}), 0);
        // A line with serials cannot be deleted.
        f->MS->MS()->FijarCelda(1, 0);
        f->MS->ClicCelda();
        f->Operación(3);
        EXPECT_TRUE(diálogos_->Mostró("El Producto tiene asosciado uno o mas seriales"));
        EXPECT_EQ(f->MS->CantidadRegistros(), 3);
        f->Operación(0);
        EXPECT_TRUE(f->Cerrada());
        EXPECT_EQ(f->Resultado(), "0");
        EXPECT_EQ(Contar(QStringLiteral("ComprasDetalles"), QStringLiteral("IdCompra = ?"), {id.toLongLong()}), 0);
        EXPECT_EQ(Contar(QStringLiteral("RetencionesDocumentos"), QStringLiteral("IdCompra = ?"), {id.toLongLong()}), 0);
        EXPECT_EQ(Contar(QStringLiteral("ProductosSeriales")), 0);
        EXPECT_EQ(Uno(QStringLiteral("SELECT SwAnulado FROM Compras WHERE IdCompra = ?"), {id.toLongLong()}).Entero(), 1);
        EXPECT_EQ(Contar(QStringLiteral("AsientosContables")), 0);
        c_->Ejecutar(QStringLiteral("DELETE FROM Compras"));
    }
}

// On a 1024 x 768 screen the purchase, with its frame, fits whole, its close
// button in sight; Escape goes to the command box and, pressed there, leaves as
// the close box does (an unchanged purchase: nothing written).
TEST_P(Compras, CabeEnLaPantallaYEscapeSale) {
    const QString id = Compra(1, "OC0100000001", 40, "FV-7");
    Líneas(id, {{1, "3", "12500", "0.19"}, {2, "2", "1800", "0.19", "300"}});
    Grabar(id);
    const QStringList antes = Todo();
    SubCompra_Saludable f;
    f.Abrir(id, 0, 0);
    f.show();
    QCoreApplication::processEvents();
    pruebas::CabeEnPantalla(f, *f.BarrT->Botón(0),
                            QStringLiteral("compra_1024x768_%1.png").arg(pruebas::NombreMotor(GetParam())));
    // Every part of the editor lies inside its window.
    for (QWidget* w : f.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (!w->isVisibleTo(&f) || w->x() < 0 || w->y() < 0) continue;  // boxes kept out of sight on purpose
        EXPECT_LE(w->geometry().right(), f.width() - 1) << w->metaObject()->className() << " " << w->objectName().toStdString();
    }
    f.MS->setFocus();
    QTest::keyClick(&f, Qt::Key_Escape);
    EXPECT_FALSE(f.Cerrada());
    EXPECT_EQ(f.focusWidget(), f.TxtComando);
    QTest::keyClick(f.TxtComando, Qt::Key_Escape);
    EXPECT_TRUE(f.Cerrada());
    EXPECT_EQ(Todo(), antes);
}

// A date that does not exist is said to be no date, and the box goes back to its
// last accepted date, the rest of the form as it was; a closed month still gives
// today's date.
TEST_P(Compras, FechaInválidaSeDiceYElFormularioQueda) {
    const QString id = Compra(1, "OC0100000001", 40, "FV-8");
    c_->Ejecutar(QStringLiteral("INSERT INTO Cont_CierreMes (IdEmpresa, Fecha) VALUES (1, ?)"), {QDate(2026, 6, 30)});
    SubCompra_Basica f;
    f.Abrir(id, 0, 0);
    f.Txt[cc::kFactura]->setText(Valor(QStringLiteral("FV-8-B")));
    telarin::TextBox* fecha = f.Txt[cc::kFechaCompra];
    const QString cierre = QStringLiteral("No puede asignar una fecha anterior a un cierre contable, el formulario se reiniciará");
    struct Caso {
        const char* escrita;
        QString mensaje;  // empty: none
        QDate queda;
    } casos[] = {
        {"31/02/2026", QStringLiteral("La fecha 31/02/2026 no es válida"), QDate(2026, 11, 20)},
        {"01/12/2026", QString(), QDate(2026, 12, 1)},
        {"30/13/2026", QStringLiteral("La fecha 30/13/2026 no es válida"), QDate(2026, 12, 1)},  // the last accepted
        // Outside the years every date box accepts.
        {"31/12/9999", telarin::MensajeFechaNoAdmitida(), QDate(2026, 12, 1)},
        {"01/01/0001", telarin::MensajeFechaNoAdmitida(), QDate(2026, 12, 1)},
        {"15/03/2026", cierre, QDate::currentDate()},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.escrita);
        diálogos_->Limpiar();
        fecha->setText(Valor(QString::fromUtf8(c.escrita)));
        emit fecha->CambioValor(fecha->Text());
        if (c.mensaje.isEmpty()) {
            EXPECT_TRUE(diálogos_->mensajes.empty());
        } else {
            ASSERT_EQ(diálogos_->mensajes.size(), 1u);
            EXPECT_EQ(diálogos_->mensajes[0].texto, c.mensaje);
            EXPECT_EQ(diálogos_->mensajes[0].título, QStringLiteral("Validar fecha"));
        }
        EXPECT_EQ(fecha->Text().Fecha(), c.queda);
        EXPECT_EQ(f.Txt[cc::kFactura]->Text().Texto(), QStringLiteral("FV-8-B"));
        EXPECT_FALSE(f.Cerrada());
    }
    c_->Ejecutar(QStringLiteral("DELETE FROM Cont_CierreMes"));
}

// A purchase as the till starts it, with no due date: the "Vence" box shows
// empty; the supplier's days of credit, and days typed after, give the due
// date, which is saved; a purchase date outside the accepted years is refused
// and the purchase keeps and posts the date it had.
TEST_P(Compras, VenceConLosDíasDeCréditoYSeGuarda) {
    const QString id = Compra(1, "OC0100000001", 0, "FV-30");
    c_->Ejecutar(QStringLiteral("UPDATE Compras SET FechaVencimiento = NULL WHERE IdCompra = ?"), {id.toLongLong()});
    Líneas(id, {{1, "2", "12500", "0.19"}});
    SubCompra_Basica f;
    f.Abrir(id, 0, 0);
    EXPECT_EQ(f.Txt[cc::kVence]->DevolverValorImpreso().Texto(), QString());
    Elegir(f.Txt[cc::kProveedor], 40, Proveedor(1, 0, 0));
    EXPECT_EQ(f.Txt[cc::kDíasPago]->Text().Entero(), 30);
    EXPECT_EQ(f.Txt[cc::kVence]->Text().Fecha(), QDate(2026, 11, 20).addDays(30));
    f.Txt[cc::kDíasPago]->setText(Valor(45));
    emit f.Txt[cc::kDíasPago]->CambioValor(Valor(45));
    EXPECT_EQ(f.Txt[cc::kVence]->Text().Fecha(), QDate(2026, 11, 20).addDays(45));
    diálogos_->Limpiar();
    telarin::TextBox* fecha = f.Txt[cc::kFechaCompra];
    fecha->setText(Valor(QStringLiteral("31/12/9999")));
    emit fecha->CambioValor(fecha->Text());
    ASSERT_EQ(diálogos_->mensajes.size(), 1u);
    EXPECT_EQ(diálogos_->mensajes[0].texto, telarin::MensajeFechaNoAdmitida());
    f.Operación(1);
    ASSERT_TRUE(f.Cerrada());
    auto otra = pruebas_contabilidad::OtraConexión(*c_);
    plataforma::Registros r =
        otra->Consultar(QStringLiteral("SELECT FechaCompra, FechaVencimiento FROM Compras WHERE IdCompra = ?"), {id.toLongLong()});
    ASSERT_FALSE(r.Fin());
    EXPECT_EQ(r.Campo(0).Fecha(), QDate(2026, 11, 20));
    EXPECT_EQ(r.Campo(1).Fecha(), QDate(2026, 11, 20).addDays(45));
    EXPECT_EQ(Uno(QStringLiteral("SELECT MAX(FechaAsiento) FROM AsientosContables WHERE IdRegistro = ? AND TipoDocumento = 2"),
                  {id.toLongLong()})
                  .Fecha(),
              QDate(2026, 11, 20));
}

// In every purchase editor family, days of credit typed give the due date.
TEST_P(Compras, LosDíasTecleadosDanElVencimientoEnCadaFamilia) {
    using Clásica = cc::EditorCompraClásica;
    using Descuento = cc::SubCompra_Descuento;
    struct Caso {
        const char* nombre;
        std::function<std::unique_ptr<baseria::editores::MarcoDocumento>()> editor;
        int días, vence;
    } casos[] = {
        {"con retenciones", [] { return std::make_unique<SubCompra_Basica>(); }, cc::kDíasPago, cc::kVence},
        {"con descuento", [] { return std::make_unique<Descuento>(); }, Descuento::kDíasPago, Descuento::kVence},
        {"clásica", [] { return std::make_unique<cc::SubCompra>(); }, Clásica::kDíasPago, Clásica::kVence},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        const QString factura = QStringLiteral("FV-D-%1").arg(QString::fromUtf8(k.nombre));
        const QString id = Compra(1, "OC0100000001", 40, factura.toUtf8().constData());
        c_->Ejecutar(QStringLiteral("UPDATE Compras SET FechaVencimiento = NULL WHERE IdCompra = ?"), {id.toLongLong()});
        Líneas(id, {{1, "2", "12500", "0.19"}});
        auto f = k.editor();
        f->Abrir(id, 0, 0);
        EXPECT_EQ(f->Txt[std::size_t(k.vence)]->DevolverValorImpreso().Texto(), QString());
        telarin::TextBox* días = f->Txt[std::size_t(k.días)];
        días->setText(Valor(20));
        emit días->CambioValor(Valor(20));
        EXPECT_EQ(f->Txt[std::size_t(k.vence)]->Text().Fecha(), QDate(2026, 12, 10));
        f->Operación(1);
        ASSERT_TRUE(f->Cerrada()) << (diálogos_->mensajes.empty() ? std::string() : diálogos_->mensajes.back().texto.toStdString());
        EXPECT_EQ(Uno(QStringLiteral("SELECT FechaVencimiento FROM Compras WHERE IdCompra = ?"), {id.toLongLong()}).Fecha(),
                  QDate(2026, 12, 10));
    }
}

TEST_P(Compras, DescartarDevuelveLaCompraComoEstaba) {
    const QString id = Compra(1, "OC0100000001", 40, "FV-1");
    Líneas(id, {{1, "3", "12500", "0.19"}, {2, "2", "1800", "0.19"}});
    c_->Ejecutar(QStringLiteral("INSERT INTO RetencionesDocumentos (IdCompra, IdConcepto, BaseCobro, Porcentaje) VALUES "
                                "(?, 3, 1000, 0.025)"),
                 {id.toLongLong()});
    Grabar(id);
    const QStringList antes = Todo();
    AbridorTemporal seriales(QStringLiteral("SubProductoIngresarSerial"), [&](const QStringList& a) {
        c_->Ejecutar(QStringLiteral("INSERT INTO ProductosSeriales (IdDetalleCompra, IdProducto, Serial) VALUES (?, ?, 'X-1')"),
                     {a.value(0).toLongLong(), a.value(1).toLongLong()});
        return QStringLiteral("1");
    });
    SubCompra_Saludable f;
    f.Abrir(id, 0, 0);
    Celda(f.MS, 0, f.Columnas().cantidad, QStringLiteral("Cantidad"), Valor(D("5")), QStringLiteral("5"));
    f.LlenarRegistroCódigo(QStringLiteral("LIC-01"));
    Elegir(f.Txt[cc::kProveedor], 40, Proveedor(1, 1, 5));
    f.Txt[cc::kObservaciones]->setText(Valor(QStringLiteral("no va")));
    ASSERT_NE(Todo(), antes);
    diálogos_->respuestas.push_back(plataforma::No);
    f.Operación(0);
    EXPECT_TRUE(f.Cerrada());
    EXPECT_EQ(Todo(), antes);
    // Unchanged: nothing is asked, nothing written.
    diálogos_->Limpiar();
    SubCompra_Saludable g;
    g.Abrir(id, 0, 0);
    g.Operación(0);
    EXPECT_TRUE(g.Cerrada());
    EXPECT_TRUE(diálogos_->mensajes.empty());
    EXPECT_EQ(Todo(), antes);
}

TEST_P(Compras, BloqueadaNoEscribeNada) {
    const QString id = Compra(1, "OC0100000001", 40, "FV-1");
    Líneas(id, {{1, "3", "12500", "0.19"}});
    c_->Ejecutar(QStringLiteral("INSERT INTO RetencionesDocumentos (IdCompra, IdConcepto, BaseCobro, Porcentaje) VALUES "
                                "(?, 3, 1000, 0.025)"),
                 {id.toLongLong()});
    Grabar(id);
    const QStringList antes = Todo();
    SubCompra_Basica f;
    f.Abrir(id, 0, 1);
    f.show();
    EXPECT_TRUE(f.SoloLectura());
    EXPECT_FALSE(f.TxtComando->isVisible());
    for (telarin::Boton2014* b : f.Cmd) EXPECT_FALSE(b->isVisible());
    EXPECT_EQ(f.MsRetenciones->LockGrid(), 1);
    for (int b = 1; b <= 8; ++b) EXPECT_TRUE(f.BarrT->Botón(b)->isHidden()) << b;
    diálogos_->respuestas.push_back(plataforma::Sí);
    for (int i : {1, 2, 3, 4, 5, 6, 7, 8}) f.Operación(i);
    f.LlenarRegistroCódigo(QStringLiteral("7701"));
    f.NuevaRetención();
    f.BorrarRetención();
    Elegir(f.Txt[cc::kProveedor], 40, Proveedor(1, 1, 5));
    f.DescuentoGlobal();
    EXPECT_TRUE(diálogos_->Mostró("El documento ya esta registrado y no se puede agregar un desceunto"));
    Celda(f.MS, 0, f.Columnas().cantidad, QStringLiteral(""), Valor(), QStringLiteral("9"));
    f.Operación(0);
    EXPECT_TRUE(f.Cerrada());
    EXPECT_EQ(Todo(), antes);
}

TEST_P(Compras, GrabarQueFallaNoEscribeNadaYSigueAbierta) {
    const QString id = Compra();
    Líneas(id, {{1, "3", "12500", "0.19"}});
    SubCompra_Saludable f;
    f.Abrir(id, 0, 0);
    const QString texto = QStringLiteral("Entrega 'parcial' | bodega norte ") + QString(300, u'x');
    f.Txt[cc::kObservaciones]->setText(Valor(texto));
    f.Txt[cc::kContacto]->setText(Valor(QStringLiteral("María O'Hara | ventas")));
    const QStringList antes = Todo();
    comun::FijarConexiónCompartida(std::make_shared<pruebas::ConexiónQueFalla>(
        c_, [](const QString& sql) { return sql.simplified().startsWith("UPDATE Productos"); }));
    f.Operación(1);
    comun::FijarConexiónCompartida(c_);
    EXPECT_FALSE(f.Cerrada());
    EXPECT_TRUE(diálogos_->Mostró("disco dañado"));
    EXPECT_EQ(Todo(), antes);
    f.Operación(1);
    ASSERT_TRUE(f.Cerrada());
    EXPECT_EQ(Filas(QStringLiteral("SELECT Observaciones, Contacto FROM Compras WHERE IdCompra = ?"), {id.toLongLong()}),
              QStringList{texto + QStringLiteral("|María O'Hara | ventas")});
    EXPECT_EQ(Contar(QStringLiteral("AsientosContables")), 1);
    // Opened again, the free texts come back as typed.
    SubCompra_Saludable g;
    g.Abrir(id, 0, 1);
    EXPECT_EQ(g.Txt[cc::kObservaciones]->Text().Texto(), texto);
}

// Command 9 shows the purchase's entry, and posts one only where the purchase
// may be posted: never when it is locked, nor when it is dated in a closed month.
// Leaving an existing purchase, locked or not, answers its id.
TEST_P(Compras, VerDocumentoContableSóloContabilizaDondeSePuede) {
    QString visto;
    baseria::FijarVisorAsiento([&](const QString& a) { visto = a; });
    struct Caso {
        const char* nombre;
        unsigned char bloquear;
        bool cierre;       // the month of the purchase (20/11) closed on 30/11
        bool conAsiento;   // posted before the opening
        bool contabiliza;  // command 9 posts it
    };
    const Caso casos[] = {
        {"bloqueada sin asiento", 1, false, false, false},
        {"mes cerrado sin asiento", 0, true, false, false},
        {"bloqueada en mes cerrado con asiento", 1, true, true, false},
        {"abierta en mes abierto", 0, false, false, true},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        for (const char* t : {"Cont_CierreMes", "AsientosContablesDetalles", "AsientosContables", "RetencionesDocumentos",
                              "ComprasDetalles", "Compras"})
            c_->Ejecutar(QStringLiteral("DELETE FROM ") + QString::fromUtf8(t));
        const QString id = Compra(1, "OC0100000001", 40, "FV-1");
        Líneas(id, {{1, "3", "12500", "0.19"}, {2, "2", "1800", "0.19"}});
        if (k.conAsiento) { ASSERT_TRUE(baseria::RevisarMovimientoContable(2, id, 1)); }
        const QString antes = Uno(QStringLiteral("SELECT Id FROM AsientosContables WHERE TipoDocumento = 2 AND IdRegistro = ?"),
                                  {id.toLongLong()})
                                  .TextoInvariante();
        if (k.cierre)
            c_->Ejecutar(QStringLiteral("INSERT INTO Cont_CierreMes (IdEmpresa, Fecha) VALUES (1, ?)"), {QDate(2026, 11, 30)});
        const QStringList todo = Todo();
        diálogos_->Limpiar();
        visto.clear();
        SubCompra_Basica f;
        f.Abrir(id, 0, k.bloquear);
        f.Operación(9);
        const QString asiento = Uno(QStringLiteral("SELECT Id FROM AsientosContables WHERE TipoDocumento = 2 AND IdRegistro = ?"),
                                    {id.toLongLong()})
                                    .TextoInvariante();
        if (k.contabiliza) {
            ASSERT_FALSE(asiento.isEmpty());
            EXPECT_EQ(visto, asiento);
            bool cuadra = false;
            EXPECT_FALSE(LíneasAsiento(2, id.toLongLong(), &cuadra).isEmpty());
            EXPECT_TRUE(cuadra);
        } else {
            EXPECT_EQ(Todo(), todo) << "nothing is written";
            EXPECT_EQ(asiento, antes);
            EXPECT_EQ(visto, antes) << "the entry it has is shown";
            EXPECT_EQ(diálogos_->Mostró("Este documento no tiene asiento contable"), antes.isEmpty());
        }
        f.Operación(0);
        EXPECT_TRUE(f.Cerrada());
        EXPECT_EQ(f.Resultado(), id);
    }
    baseria::FijarVisorAsiento(nullptr);
}

TEST_P(Compras, FechaAntesDelCierreNoSeContabiliza) {
    c_->Ejecutar(QStringLiteral("INSERT INTO Cont_CierreMes (IdEmpresa, Fecha) VALUES (1, ?)"), {QDate(2026, 11, 30)});
    const QString id = Compra();
    Líneas(id, {{1, "1", "1000", "0.19"}});
    SubCompra_Basica f;
    f.Abrir(id, 1, 0);  // the new purchase the header routine made
    f.Operación(1);
    EXPECT_FALSE(f.Cerrada());
    EXPECT_TRUE(diálogos_->Mostró("cierre contable"));
    EXPECT_EQ(Contar(QStringLiteral("AsientosContables")), 0);
    EXPECT_EQ(Uno(QStringLiteral("SELECT SubTotalBruto FROM Compras WHERE IdCompra = ?"), {id.toLongLong()}).Decimal(), Decimal());
    Dejar(f);
}

// Each editor opens through the purchase opener by its format, and each is drawn.
TEST_P(Compras, SeAbrenPorElAbridorDeCompras) {
    struct Caso {
        const char* formato;
        bool saludable;
        const char* foto;
    };
    const Caso casos[] = {{"0", true, "compra_saludable"}, {"6", false, "compra_basica"}};
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.foto);
        const QString id = Compra(1, "OC0100000001", 40, "FV-'12' | A");
        Líneas(id, {{1, "3", "12500", "0.19", "1500", k.saludable ? "0.1" : "0"}, {2, "24", "1800", "0.19"}});
        c_->Ejecutar(QStringLiteral("INSERT INTO RetencionesDocumentos (IdCompra, IdConcepto, BaseCobro, Porcentaje, "
                                    "BaseCalculoImpuesto, ValorRetencion) VALUES (?, 3, 1000, 0.025, 79200, 1980), "
                                    "(?, 9, 500, 0.15, 15048, 2257)"),
                     {id.toLongLong(), id.toLongLong()});
        c_->Ejecutar(QStringLiteral("UPDATE Compras SET DirecciónProveedor = 'Cra 7 # 12-34', Contacto = 'Ana Ruiz', "
                                    "Observaciones = 'Pedido semanal de la cocina', DescuentoGlobal = 500 WHERE IdCompra = ?"),
                     {id.toLongLong()});
        bool visto = false;
        baseria::ConductorModal conductor([&](QDialog& d) {
            auto* f = dynamic_cast<EditorCompra*>(&d);
            ASSERT_NE(f, nullptr);
            visto = true;
            EXPECT_EQ(f->TotalSaludable() >= 0, k.saludable);
            EXPECT_EQ(f->MS->CantidadRegistros(), 2);
            EXPECT_EQ(f->MsRetenciones->CantidadRegistros(), 2);
            f->show();
            const QImage imagen = f->grab().toImage();
            EXPECT_TRUE(imagen.save(QDir(QCoreApplication::applicationDirPath())
                                        .filePath(QStringLiteral("%1_%2.png").arg(QString::fromUtf8(k.foto), pruebas::NombreMotor(GetParam())))));
            // The withholdings grid and the totals do not overlap the lines.
            EXPECT_LE(f->MS->geometry().bottom(), f->MsRetenciones->geometry().top());
            EXPECT_LE(f->MsRetenciones->geometry().bottom(), f->TxtTotales[0]->geometry().top());
            EXPECT_FALSE(f->TxtTotales.back()->DevolverValorImpreso().Texto().isEmpty());
            f->Operación(0);
        });
        // Left unchanged: nothing is written or posted, and the opener is told the purchase's id.
        EXPECT_EQ(baseria::AdministraciónLib().DocumentoBásico(1, id, QStringLiteral("0|0|0|0|%1").arg(QString::fromUtf8(k.formato))), id);
        EXPECT_TRUE(visto);
        EXPECT_EQ(Contar(QStringLiteral("AsientosContables")), 0);
        c_->Ejecutar(QStringLiteral("DELETE FROM AsientosContablesDetalles"));
        c_->Ejecutar(QStringLiteral("DELETE FROM AsientosContables"));
        c_->Ejecutar(QStringLiteral("DELETE FROM ComprasDetalles"));
        c_->Ejecutar(QStringLiteral("DELETE FROM RetencionesDocumentos"));
        c_->Ejecutar(QStringLiteral("DELETE FROM Compras"));
    }
}

// The serials of a scanned product through the real serial dialog: the two
// serials typed there are the line's quantity and stay tied to the line.
TEST_P(Compras, SerialesConElDiálogoReal) {
    const QString id = Compra();
    SubCompra_Basica f;
    f.Abrir(id, 1, 0);  // the new purchase the header routine made
    bool visto = false;
    baseria::ConductorModal conductor([&](QDialog& d) {
        auto* s = dynamic_cast<baseria::SubProductoIngresarSerial*>(&d);
        ASSERT_NE(s, nullptr);
        visto = true;
        s->AgregarRegistro(QStringLiteral("LIC-SN-0001"), QStringLiteral("356938035643809"), QStringLiteral("0"));
        s->AgregarRegistro(QStringLiteral("LIC-SN-0002"), QStringLiteral("356938035643817"), QStringLiteral("0"));
        s->Operación(1);
    });
    f.LlenarRegistroCódigo(QStringLiteral("LIC-01"));
    EXPECT_TRUE(visto);
    EXPECT_EQ(Uno(QStringLiteral("SELECT Cantidad FROM ComprasDetalles WHERE IdCompra = ?"), {id.toLongLong()}).Decimal(), D("2"));
    EXPECT_EQ(Contar(QStringLiteral("ProductosSeriales"),
                     QStringLiteral("IdDetalleCompra = (SELECT Número FROM ComprasDetalles WHERE IdCompra = ?) AND IdProducto = 3"),
                     {id.toLongLong()}),
              2);
    Dejar(f);
}

// The purchase with line discounts: its amounts as a table of cases (the net
// to pay less the withholding); saving writes the purchase and posts it.
TEST_P(Compras, DescuentosDeLíneaYDeFactura) {
    c_->Ejecutar(QStringLiteral("DELETE FROM ConfTablaRetenciones"));
    c_->Ejecutar(QStringLiteral("INSERT INTO ConfTablaRetenciones (IdRetención, NombreRetención, BaseRetención, "
                                "PorcentajeRetención) VALUES (7, 'Compras generales', 2000, 0.025), (8, 'Servicios', 1999, 0.025)"));
    struct Caso {
        const char* nombre;
        int facturaIva;
        const char* descuento;  // the purchase's rate
        int antesIva;
        const char* especial;   // the special discount amount
        long long concepto;     // the supplier's withholding concept (0: none)
        // Bruto, Descuento 1, Sub Total, IVA, Descuento factura, Retención, Neto Pagar
        std::array<const char*, 7> totales;
    };
    const Caso casos[] = {
        {"línea con descuento e IVA", 1, "0", 0, "0", 0, {"2000", "200", "1800", "342", "0", "0", "2142"}},
        {"sin IVA", 0, "0", 0, "0", 0, {"2000", "200", "1800", "0", "0", "0", "1800"}},
        {"descuento de factura antes del IVA", 1, "0.1", 1, "50", 0, {"2000", "200", "1800", "307.8", "250", "0", "1857.8"}},
        {"bruto igual a la base de retención", 1, "0", 0, "0", 7, {"2000", "200", "1800", "342", "0", "0", "2142"}},
        // What the supplier is owed: the withholding comes off the net.
        {"bruto un peso sobre la base", 1, "0", 0, "0", 8, {"2000", "200", "1800", "342", "0", "45", "2097"}},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        c_->Ejecutar(QStringLiteral("UPDATE Proveedores SET FacturaIva = ?, AplicaRetención = ?, IdRetención = ? WHERE IdProveedor = 40"),
                     {k.facturaIva, k.concepto > 0 ? 1 : 0, k.concepto});
        const QString id = Compra(k.facturaIva);
        Líneas(id, {{1, "2", "1000", "0.19", "0", "0", "0.1"}});
        c_->Ejecutar(QStringLiteral("UPDATE Compras SET Descuento = ?, FacturarIvaDescuento = ?, ValorDescuento = ? WHERE IdCompra = ?"),
                     {D(k.descuento), k.antesIva, D(k.especial), id.toLongLong()});
        cc::SubCompra_Descuento f;
        f.Abrir(id, 0, 0);
        Elegir(f.Txt[cc::SubCompra_Descuento::kProveedor], 40, QStringLiteral("40|Distribuidora"));
        ASSERT_EQ(f.Totales().size(), 7u);
        for (std::size_t i = 0; i < 7; ++i) EXPECT_EQ(f.Totales()[i], D(k.totales[i])) << f.Descripción().totales[i].toStdString();
        f.Operación(1);
        ASSERT_TRUE(f.Cerrada());
        EXPECT_EQ(Uno(QStringLiteral("SELECT IdProveedor FROM Compras WHERE IdCompra = ?"), {id.toLongLong()}).Entero(), 40);
        // Saving posts it: the supplier is credited what the screen said it is owed.
        bool cuadra = false;
        const QStringList asiento = LíneasAsiento(2, id.toLongLong(), &cuadra);
        EXPECT_TRUE(cuadra) << asiento.join(u',').toStdString();
        EXPECT_TRUE(asiento.contains(QStringLiteral("%1 C %2")
                                         .arg(basedatos::CuentasEmpresa(*c_, 1).Cuenta(QStringLiteral("Proveedores")),
                                              D(k.totales[6]).Texto())))
            << asiento.join(u',').toStdString();
    }
}

// Typed price with VAT included, serials that keep the quantity when none is
// given, the lock, and the picture, through the opener's format 3.
TEST_P(Compras, CompraConDescuentoPorElAbridor) {
    const QString id = Compra(1, "OC0100000001", 40, "FV-'31' | B");
    Líneas(id, {{1, "2", "1000", "0.19", "0", "0", "0.1"}, {3, "1", "950000", "0.19"}});
    c_->Ejecutar(QStringLiteral("UPDATE Compras SET SWIvaIncluido = 1, DirecciónProveedor = 'Cra 7 # 12-34', "
                                "Observaciones = 'Repuestos de la cocina' WHERE IdCompra = ?"),
                 {id.toLongLong()});
    QString serial = QStringLiteral("0");
    AbridorTemporal seriales(QStringLiteral("SubProductoIngresarSerial"), [&](const QStringList&) { return serial; });
    bool visto = false;
    baseria::ConductorModal conductor([&](QDialog& d) {
        auto* f = dynamic_cast<cc::SubCompra_Descuento*>(&d);
        ASSERT_NE(f, nullptr);
        visto = true;
        f->show();
        Celda(f->MS, 0, 3, QStringLiteral("PrecioUnidad"), Valor(QStringLiteral("119")), QStringLiteral("119"));
        f->MS->MS()->FijarCelda(1, 0);
        f->MS->ClicCelda();
        f->Operación(6);  // closed without serials: the quantity stays
        f->txtDummis->setFocus();
        const QImage imagen = f->grab().toImage();
        EXPECT_TRUE(imagen.save(QDir(QCoreApplication::applicationDirPath())
                                    .filePath(QStringLiteral("compra_descuento_%1.png").arg(pruebas::NombreMotor(GetParam())))));
        EXPECT_LE(f->MS->geometry().bottom(), f->TxtTotales[0]->geometry().top());
        f->Operación(1);
    });
    EXPECT_EQ(baseria::AdministraciónLib().DocumentoBásico(1, id, QStringLiteral("0|0|0|0|3")), id);
    EXPECT_TRUE(visto);
    EXPECT_EQ(Filas(QStringLiteral("SELECT PrecioUnidad, Cantidad FROM ComprasDetalles WHERE IdCompra = ? ORDER BY Número"),
                    {id.toLongLong()})
                  .join(u';')
                  .replace(QStringLiteral(".0000"), QString()),
              "100|2;950000|1");
    // Locked: nothing of it writes, the serials are only shown.
    const QStringList antes = Todo();
    serial = QStringLiteral("5");
    cc::SubCompra_Descuento g;
    g.Abrir(id, 0, 1);
    for (int i : {1, 2, 3, 4, 5, 6}) g.Operación(i);
    Elegir(g.Txt[cc::SubCompra_Descuento::kProveedor], 40, QStringLiteral("40|Distribuidora"));
    g.Operación(0);
    EXPECT_TRUE(g.Cerrada());
    EXPECT_EQ(Todo(), antes);
}

TEST(RedondeoCompras, MediosAlPar) {
    struct Caso {
        const char* valor;
        const char* esperado;
    };
    const Caso casos[] = {{"2.5", "2"}, {"3.5", "4"}, {"2.5001", "3"}, {"-2.5", "-2"}, {"-3.5", "-4"}, {"7.4999", "7"}};
    for (const Caso& k : casos) EXPECT_EQ(cc::RedondearPar(D(k.valor)), D(k.esperado)) << k.valor;
}

INSTANCIAR_EN_AMBOS_MOTORES(Motores, Compras);

}  // namespace
