// The classic purchase editors (by unit, by package, by size and reference,
// with consumption tax, by product code), on both engines: their amounts and
// totals as a table of cases, saving (a balanced entry of type 2, the stock
// and the cost), the quantity converted by the line's factor, code and
// description, typed prices and packages, lines with serials, the product-code
// box, the purchase code retyped, the rules every document editor keeps, and a
// picture of each editor opened as the purchase opener opens it.
#include "basedatos/contabilidad_fixture.h"
#include "basedatos/deudas_libro.h"
#include "conexion_que_falla.h"
#include "baseria/abridores/abridores_publicos.h"
#include "baseria/abridores/registro_abridores.h"
#include "baseria/compras/sub_compra.h"
#include "baseria/compras/sub_compra_codigo.h"
#include "baseria/compras/sub_compra_empaque.h"
#include "baseria/compras/sub_compra_ico.h"
#include "baseria/compras/sub_compra_talla_referencia.h"
#include "baseria/formularios/modal.h"
#include "plataforma/configuracion.h"
#include "telarin/barras/barrt.h"
#include "telarin/botones/boton2014.h"
#include "telarin/grid/celdas_grid.h"
#include "telarin/grid/grid_editable.h"
#include "telarin/textbox/textbox.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

namespace {

using baseria::AbridorTemporal;
using baseria::compras::EditorCompraClásica;
using plataforma::Decimal;
using plataforma::Valor;
using pruebas_contabilidad::ConDocumentos;
namespace cc = baseria::compras;
using E = EditorCompraClásica;

Decimal D(const char* texto) { return *Decimal::Leer(QString::fromUtf8(texto)); }
// The amount a cell shows (thousands with ".", decimals with ",").
Decimal Mostrado(const QString& texto) {
    QString t;
    for (QChar c : texto)
        if (c.isDigit() || c == u',' || c == u'-') t += c;
    return Decimal::Leer(t.replace(u',', u'.')).value_or(D("-1"));
}

using Fábrica = std::function<std::unique_ptr<E>()>;
template <class T>
Fábrica Hacer() {
    return [] { return std::make_unique<T>(); };
}

// Every test ends with the debts equal to the ledger.
class ComprasClásicas : public pruebas_deudas::AlTerminarDeudasIgualAlLibro<ConDocumentos> {
protected:
    void SetUp() override {
        ConDocumentos::SetUp();
        if (!c_) return;
        for (const char* t : {"ProductosSeriales", "ProductosEmpaques", "ProductosListaPrecio", "ConfTablaRetenciones"})
            c_->Ejecutar(QStringLiteral("DELETE FROM ") + QString::fromUtf8(t));
        comun::VariablesSesión& s = comun::VariablesBaseria();
        s.AplicarRetenciónCompras = QStringLiteral("1");
        c_->Ejecutar(QStringLiteral("INSERT INTO ProductosEmpaques (Id, NombreEmpaque, UnidadesxEmpaque) VALUES "
                                    "(70, 'UNIDAD', 1), (12, 'CAJA X 12', 12)"));
        c_->Ejecutar(QStringLiteral("INSERT INTO Productos (IdProducto, CódigoProducto, NombreProducto, PrecioCosto, "
                                    "IvaPorcentaje, SwExigirSerial, IdEmpaque, ValorConversión, LlevarSaldo) VALUES "
                                    "(1, '7701', 'Aceite de oliva 500 ml', 12500, 0.19, 0, 0, NULL, 1), "
                                    "(2, 'AB-12', 'Gaseosa cola lata', 1800, 0.19, 0, 12, 12, 1), "
                                    "(3, 'LIC-01', 'Licuadora industrial', 950000, 0.19, 1, 70, NULL, 1)"));
        c_->Ejecutar(QStringLiteral("INSERT INTO ProductosListaPrecio (IdProducto, IdEmpaque, PrecioCompra, PrecioVenta) "
                                    "VALUES (2, 12, 19800, 30000)"));
        c_->Ejecutar(QStringLiteral("INSERT INTO ConfTablaRetenciones (IdRetención, NombreRetención, BaseRetención, "
                                    "PorcentajeRetención) VALUES (7, 'Compras generales', 1000, 0.025)"));
        c_->Ejecutar(QStringLiteral("INSERT INTO Contactos (IdContacto, Empresa, DocNúmero, Dirección, Teléfono1) VALUES "
                                    "(40, 'Distribuidora O''Neil | Cía', '900123', 'Cra 7 # 12-34', '6015550101')"));
        c_->Ejecutar(QStringLiteral("INSERT INTO Proveedores (IdProveedor, DíasFactura, FacturaIva, AplicaRetención, "
                                    "IdRetención) VALUES (40, 30, 1, 1, 7)"));
    }
    // Saves the purchase in its editor, as the user does.
    void Grabar(const QString& id) {
        cc::SubCompra f;
        f.Abrir(id, 0, 0);
        f.Operación(1);
        ASSERT_TRUE(f.Cerrada());
    }
    // Leaves a new purchase unsaved: discarded, as every new document the user leaves.
    void Dejar(E& f) {
        diálogos_->respuestas.push_back(plataforma::Sí);
        f.Operación(0);
        EXPECT_TRUE(f.Cerrada());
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
                     {QString::fromUtf8(numeración), QString::fromUtf8(numeración).right(6), QDate(2026, 11, 20),
                      QDate(2026, 12, 20), facturarIva, proveedor, QString::fromUtf8(factura)},
                     QStringLiteral("IdCompra"))
            .TextoInvariante();
    }
    struct Línea {
        long long producto;
        const char* cantidad;
        const char* precio;
        const char* iva;
        const char* descuento = "0";  // rate, from the line panel
        const char* ico = "0";
    };
    void Líneas(const QString& id, const std::vector<Línea>& líneas) {
        for (const Línea& l : líneas)
            c_->Ejecutar(QStringLiteral("INSERT INTO ComprasDetalles (IdCompra, IdUsuario, IdEmpresa, IdProducto, Cantidad, "
                                        "PrecioUnidad, IvaPorcentaje, Descuento, ICO, IdEmpaque, UnidadesxEmpaque) "
                                        "VALUES (?, 7, 1, ?, ?, ?, ?, ?, ?, 70, 1)"),
                         {id.toLongLong(), l.producto, D(l.cantidad), D(l.precio), D(l.iva), D(l.descuento), D(l.ico)});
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
    static void Fila(telarin::GridEditable* g, int fila) {
        g->MS()->FijarCelda(fila, 0);
        g->ClicCelda();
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
    // Fields of the purchase's lines, numbers written plainly ("0.19", "36").
    QString Valores(const QString& id, const char* campos) {
        QStringList filas = Filas(
            QStringLiteral("SELECT %1 FROM ComprasDetalles WHERE IdCompra = ? ORDER BY Número").arg(QString::fromUtf8(campos)),
            {id.toLongLong()});
        for (QString& f : filas) {
            QStringList v = f.split(u'|');
            for (QString& x : v)
                if (const std::optional<Decimal> d = Decimal::Leer(x)) x = d->Texto();
            f = v.join(u'|');
        }
        return filas.join(u';');
    }
    QStringList Todo() {
        return Filas(QStringLiteral("SELECT * FROM Compras ORDER BY IdCompra")) +
               Filas(QStringLiteral("SELECT * FROM ComprasDetalles ORDER BY Número")) +
               Filas(QStringLiteral("SELECT * FROM ProductosSeriales ORDER BY Id")) +
               Filas(QStringLiteral("SELECT IdProducto, PrecioCosto FROM Productos ORDER BY IdProducto")) +
               Filas(QStringLiteral("SELECT * FROM AsientosContables"));
    }
    void Serial(const QString& número, long long producto, const QString& serial) {
        c_->Ejecutar(QStringLiteral("INSERT INTO ProductosSeriales (IdDetalleCompra, IdProducto, Serial, SwInventario) "
                                    "VALUES (?, ?, ?, 1)"),
                     {número.toLongLong(), producto, serial});
    }
};

// The amounts of a line and the purchase's totals, as each editor shows them,
// then saving: a balanced entry of type 2 that owes the supplier the lines'
// net.
TEST_P(ComprasClásicas, ImportesYTotales) {
    struct Caso {
        const char* nombre;
        Fábrica editor;
        Línea línea;
        int facturaIva;
        const char* descuento;  // the purchase's rate
        int antesIva;
        const char* especial;   // the fixed discount
        int aplica;             // the withholding applies
        const char* base;       // its threshold; its rate is 0.025
        std::vector<const char*> totales;  // Bruto, Desc, Neto, IVA, Total, Retención[, I.C.O.]
        std::vector<std::pair<int, const char*>> celdas;
    };
    const std::vector<Caso> casos = {
        {"consumo con descuento de línea", Hacer<cc::SubCompra_ICO>(), {1, "2", "1000", "0.19", "0.1", "0.08"}, 1, "0", 0,
         "0", 0, "0", {"2000", "200", "1800", "342", "2286", "0", "144"}, {{6, "2000"}, {7, "342"}, {8, "200"}, {9, "144"}}},
        {"consumo sin facturar IVA", Hacer<cc::SubCompra_ICO>(), {1, "2", "1000", "0.19", "0.1", "0.08"}, 0, "0", 0, "0",
         0, "0", {"2000", "200", "1800", "0", "1944", "0", "144"}, {{7, "0"}, {9, "144"}}},
        {"descuento de compra antes del IVA", Hacer<cc::SubCompra_ICO>(), {1, "2", "1000", "0.19", "0.1", "0.08"}, 1,
         "0.05", 1, "0", 0, "0", {"2000", "300", "1700", "324.9", "2168.9", "0", "144"}, {}},
        {"descuento de compra después del IVA", Hacer<cc::SubCompra_ICO>(), {1, "2", "1000", "0.19", "0.1", "0.08"}, 1,
         "0.05", 0, "0", 0, "0", {"2000", "300", "1700", "342", "2186", "0", "144"}, {}},
        {"retención sobre el bruto", Hacer<cc::SubCompra_ICO>(), {1, "2", "1000", "0.19", "0.1", "0.08"}, 1, "0", 0, "0",
         1, "1000", {"2000", "200", "1800", "342", "2286", "50", "144"}, {}},
        {"retención con el descuento antes del IVA", Hacer<cc::SubCompra_ICO>(), {1, "2", "1000", "0.19", "0.1", "0.08"},
         1, "0.05", 1, "0", 1, "1000", {"2000", "300", "1700", "324.9", "2168.9", "47.5", "144"}, {}},
        {"bruto igual a la base de retención", Hacer<cc::SubCompra_ICO>(), {1, "2", "1000", "0.19", "0.1", "0.08"}, 1, "0",
         0, "0", 1, "2000", {"2000", "200", "1800", "342", "2286", "0", "144"}, {}},
        {"por código", Hacer<cc::SubCompra_Código>(), {1, "2", "1000", "0.19", "0.1"}, 1, "0", 0, "0", 0, "0",
         {"2000", "200", "1800", "342", "2142", "0"}, {{6, "2000"}, {7, "342"}, {8, "200"}}},
        {"por empaque con descuento especial", Hacer<cc::SubCompra_Empaque>(), {2, "2", "19800", "0.19"}, 1, "0", 0, "500",
         0, "0", {"39600", "500", "39100", "7524", "46624", "0"}, {{5, "39600"}, {6, "7524"}}},
        {"por unidad", Hacer<cc::SubCompra>(), {1, "3", "12500", "0.19"}, 1, "0", 0, "0", 0, "0",
         {"37500", "0", "37500", "7125", "44625", "0"}, {{4, "37500"}, {5, "7125"}}},
        {"por talla y referencia", Hacer<cc::SubCompraTallaReferencia>(), {2, "36", "1800", "0.19"}, 0, "0", 0, "0", 1,
         "1000", {"64800", "0", "64800", "0", "64800", "1620"}, {{5, "64800"}}},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        const QString id = Compra(k.facturaIva);
        Líneas(id, {k.línea});
        c_->Ejecutar(QStringLiteral("UPDATE Compras SET Descuento = ?, FacturarIvaDescuento = ?, ValorDescuento = ?, "
                                    "AplicaRetención = ?, Retención = 0.025, BaseRetención = ? WHERE IdCompra = ?"),
                     {D(k.descuento), k.antesIva, D(k.especial), k.aplica, D(k.base), id.toLongLong()});
        std::unique_ptr<E> f = k.editor();
        f->Abrir(id, 0, 0);
        ASSERT_EQ(f->Totales().size(), k.totales.size());
        for (std::size_t i = 0; i < k.totales.size(); ++i)
            EXPECT_EQ(f->Totales()[i], D(k.totales[i])) << f->Descripción().totales[i].toStdString();
        for (const auto& [columna, valor] : k.celdas)
            EXPECT_EQ(Mostrado(f->MS->MS()->Texto(0, columna)), D(valor)) << columna;
        f->Operación(1);
        ASSERT_TRUE(f->Cerrada());
        bool cuadra = false;
        const QStringList asiento = LíneasAsiento(2, id.toLongLong(), &cuadra);
        EXPECT_TRUE(cuadra) << asiento.join(QStringLiteral("; ")).toStdString();
        // The next case on an empty company, this one's debts checked first.
        TearDown();
        SetUp();
    }
}

// Saving brings the stock in and sets the product's cost: what one unit paid,
// its discount out and its consumption tax in.
TEST_P(ComprasClásicas, GrabarEntraInventarioYFijaElCosto) {
    const QString id = Compra();
    Líneas(id, {{1, "2", "1000", "0.19", "0.1", "0.08"}});
    cc::SubCompra_ICO f;
    f.Abrir(id, 0, 0);
    f.Operación(1);
    ASSERT_TRUE(f.Cerrada());
    EXPECT_EQ(Uno(QStringLiteral("SELECT Unidades FROM ComprasEntradasInventario WHERE IdCompra = ?"), {id.toLongLong()}).Decimal(),
              D("2"));
    EXPECT_EQ(Uno(QStringLiteral("SELECT CostoUnidad FROM ComprasEntradasInventario WHERE IdCompra = ?"), {id.toLongLong()}).Decimal(),
              D("972"));
    EXPECT_EQ(Uno(QStringLiteral("SELECT PrecioCosto FROM Productos WHERE IdProducto = 1")).Decimal(), D("972"));
    EXPECT_EQ(Contar(QStringLiteral("AsientosContables"), QStringLiteral("TipoDocumento = 2")), 1);
}

// Choosing a supplier fills its data and its withholding concept (none when
// it withholds nothing or the company does not withhold on purchases); the
// editors with consumption tax and by code set the due date at once.
TEST_P(ComprasClásicas, ProveedorElegido) {
    struct Caso {
        const char* nombre;
        Fábrica editor;
        int aplica;           // the supplier withholds
        const char* empresa;  // the company withholds on purchases
        const char* retención;
        QDate vence;
    };
    const Caso casos[] = {
        {"empaque", Hacer<cc::SubCompra_Empaque>(), 1, "1", "50", QDate(2026, 12, 20)},
        {"consumo", Hacer<cc::SubCompra_ICO>(), 1, "1", "50", QDate(2027, 1, 4)},
        {"proveedor que no retiene", Hacer<cc::SubCompra_Código>(), 0, "1", "0", QDate(2027, 1, 4)},
        {"empresa que no retiene", Hacer<cc::SubCompra>(), 1, "0", "0", QDate(2026, 12, 20)},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        comun::VariablesBaseria().AplicarRetenciónCompras = QString::fromUtf8(k.empresa);
        c_->Ejecutar(QStringLiteral("UPDATE Proveedores SET AplicaRetención = ?, DíasFactura = 45 WHERE IdProveedor = 40"),
                     {k.aplica});
        const QString id = Compra();
        Líneas(id, {{1, "2", "1000", "0.19"}});
        std::unique_ptr<E> f = k.editor();
        f->Abrir(id, 0, 0);
        Elegir(f->Txt[E::kProveedor], 40, QStringLiteral("40|Distribuidora O'Neil | Cía"));
        EXPECT_EQ(f->Txt[E::kDirección]->Text().Texto(), "Cra 7 # 12-34");
        EXPECT_EQ(f->Txt[E::kNit]->Text().TextoInvariante(), "40");
        EXPECT_EQ(f->Totales()[E::Retención], D(k.retención));
        EXPECT_EQ(f->Txt[E::kVence]->Text().Fecha(), k.vence);
        c_->Ejecutar(QStringLiteral("DELETE FROM ComprasDetalles"));
        c_->Ejecutar(QStringLiteral("DELETE FROM Compras"));
    }
}

// The company box: by package it may be changed, and the purchase then takes
// the other company's next number (its own back when it returns); with
// consumption tax it stays locked.
TEST_P(ComprasClásicas, EmpresaDeLaCompra) {
    const QString id = Compra();
    cc::SubCompra_Empaque f;
    f.Abrir(id, 0, 0);
    EXPECT_FALSE(f.Txt[E::kEmpresa]->Locked());
    struct Paso {
        long long empresa;
        const char* numeración;
        const char* código;
    };
    for (const Paso& p : {Paso{2, "OC0200000001", "000001"}, Paso{1, "OC0100000001", "000001"}}) {
        SCOPED_TRACE(p.empresa);
        Elegir(f.Txt[E::kEmpresa], p.empresa, QStringLiteral("%1|Empresa").arg(p.empresa));
        EXPECT_EQ(f.Txt[E::kNumeración]->Text().Texto(), p.numeración);
        EXPECT_EQ(f.LblCódigo->text(), p.código);
    }
    cc::SubCompra_ICO g;
    g.Abrir(id, 0, 0);
    EXPECT_TRUE(g.Txt[E::kEmpresa]->Locked());
}

// A quantity typed on a line is converted by the line's factor (the product's,
// taken when the product is chosen) once; a line without factor keeps it.
TEST_P(ComprasClásicas, CantidadPorElFactorDeConversión) {
    const QString id = Compra(0);
    Líneas(id, {{1, "1", "12500", "0.19"}});
    cc::SubCompraTallaReferencia f;
    f.Abrir(id, 1, 0);  // the new purchase the header routine made
    f.Operación(2);
    ASSERT_EQ(f.MS->CantidadRegistros(), 2);
    Celda(f.MS, 1, 0, QStringLiteral("IdProducto"), Valor(2), QStringLiteral("2|Gaseosa cola lata|1800|0.19"));
    struct Paso {
        int fila;
        const char* tecleado;
        const char* cantidades;
    };
    const Paso pasos[] = {
        {1, "3", "1;36"},   // 3 × 12
        {1, "4", "1;48"},   // typed again: 4 × 12, not the stored 36 × 12
        {0, "5", "5;48"},   // no factor: as typed
        {0, "-2", "5;48"},  // refused, the stored quantity stays
    };
    for (const Paso& p : pasos) {
        SCOPED_TRACE(p.tecleado);
        Celda(f.MS, p.fila, 1, QStringLiteral("Cantidad"), Valor(D(p.tecleado)), QString::fromUtf8(p.tecleado));
        ASSERT_TRUE(f.MS->GrabarRegistros());
        EXPECT_EQ(Valores(id, "Cantidad"), QString::fromUtf8(p.cantidades));
    }
    EXPECT_TRUE(diálogos_->Mostró("La cantidad no puede ser negativa"));
    EXPECT_EQ(Valores(id, "ValorConversión"), "0;12");
    EXPECT_EQ(f.Totales()[E::Bruto], D("148900"));  // 5 × 12500 + 48 × 1800
    Dejar(f);
}

// Typed prices with VAT included, a product's cost taken as it is, package
// prices from the purchase price function.
TEST_P(ComprasClásicas, PreciosTecleadosYEmpaques) {
    {
        const QString id = Compra();
        Líneas(id, {{1, "1", "100", "0.19"}});
        c_->Ejecutar(QStringLiteral("UPDATE Compras SET SWIvaIncluido = 1 WHERE IdCompra = ?"), {id.toLongLong()});
        cc::SubCompra f;
        f.Abrir(id, 1, 0);  // the new purchase the header routine made
        Celda(f.MS, 0, 2, QStringLiteral("PrecioUnidad"), Valor(QStringLiteral("119")), QStringLiteral("119"));
        ASSERT_TRUE(f.MS->GrabarRegistros());
        EXPECT_EQ(Valores(id, "PrecioUnidad"), "100");
        Celda(f.MS, 0, 0, QStringLiteral("IdProducto"), Valor(1), QStringLiteral("1|Aceite de oliva 500 ml|12500|0.19"));
        ASSERT_TRUE(f.MS->GrabarRegistros());
        EXPECT_EQ(Valores(id, "PrecioUnidad, IvaPorcentaje"), "12500|0.19");
        Dejar(f);
    }
    const QString id = Compra();
    Líneas(id, {{2, "1", "1800", "0.19"}});
    cc::SubCompra_Empaque f;
    f.Abrir(id, 1, 0);  // the new purchase the header routine made
    struct Caso {
        long long empaque;
        const char* datos;
        const char* esperado;  // PrecioUnidad|UnidadesxEmpaque
    };
    // Package 12 has a purchase price of its own; "-1" (none chosen) changes nothing.
    const Caso casos[] = {{12, "12|CAJA X 12|12", "19800|12"}, {12, "-1", "19800|12"}, {70, "70|UNIDAD|1", "1800|1"}};
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.datos);
        Celda(f.MS, 0, 2, QStringLiteral("IdEmpaque"), Valor(k.empaque), QString::fromUtf8(k.datos));
        ASSERT_TRUE(f.MS->GrabarRegistros());
        EXPECT_EQ(Valores(id, "PrecioUnidad, UnidadesxEmpaque"), QString::fromUtf8(k.esperado));
    }
    Dejar(f);
}

// By product code: choosing by code shows the description and the reverse; a
// new line carries the purchase's company as the one that assumes it.
TEST_P(ComprasClásicas, CódigoYDescripción) {
    const QString id = Compra();
    cc::SubCompra_Código f;
    f.Abrir(id, 1, 0);  // the new purchase the header routine made
    f.Operación(2);
    ASSERT_EQ(f.MS->CantidadRegistros(), 1);
    EXPECT_EQ(Valores(id, "IdAsume, IdEmpresa"), "1|0");
    Celda(f.MS, 0, 0, QStringLiteral("IdProducto"), Valor(1), QStringLiteral("1|7701|12500|0.19|Aceite de oliva 500 ml"));
    EXPECT_EQ(f.MS->MS()->Texto(0, 1), "Aceite de oliva 500 ml");
    Celda(f.MS, 0, 1, QStringLiteral("IdProducto"), Valor(2), QStringLiteral("2|Gaseosa cola lata|1800|0.19|AB-12"));
    EXPECT_EQ(f.MS->MS()->Texto(0, 0), "AB-12");
    ASSERT_TRUE(f.MS->GrabarRegistros());
    EXPECT_EQ(Valores(id, "IdProducto, PrecioUnidad"), "2|1800");
    Dejar(f);
}

// The purchase code is retyped over its label only where the workstation
// allows it, and a code another purchase of the company has is refused.
TEST_P(ComprasClásicas, CódigoDeLaCompraRetecleado) {
    QTemporaryDir config;
    plataforma::FijarCarpetaConfiguración(config.path());
    comun::VariablesBaseria().NombreAplicación = QStringLiteral("PruebaCompras");
    Compra(1, "OC0100000009");
    struct Caso {
        const char* permiso;
        const char* código;
        bool visible;
        const char* queda;
    };
    const Caso casos[] = {{"0", "000020", false, "000005"}, {"1", "000009", true, "000005"}, {"1", "000020", true, "000020"}};
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.código);
        plataforma::GuardarAjuste(QStringLiteral("PruebaCompras"), "Variables", "cambiarconsecutivos", k.permiso);
        const QString id = Compra(1, "OC0100000005");
        Líneas(id, {{1, "1", "1000", "0.19"}});
        cc::SubCompra_Código f;
        f.Abrir(id, 0, 0);
        f.show();
        QTest::mouseDClick(f.LblCódigo, Qt::LeftButton);
        EXPECT_EQ(f.Txt[E::kCódigo]->isVisible(), k.visible);
        if (k.visible) {
            EXPECT_EQ(f.Txt[E::kCódigo]->geometry(), f.LblCódigo->geometry());
            f.Txt[E::kCódigo]->setText(Valor(QString::fromUtf8(k.código)));
            emit f.Txt[E::kCódigo]->CambioValor(Valor(QString::fromUtf8(k.código)));
        }
        EXPECT_EQ(f.LblCódigo->text(), QString::fromUtf8(k.queda));
        f.Operación(1);
        ASSERT_TRUE(f.Cerrada());
        EXPECT_EQ(Uno(QStringLiteral("SELECT CódigoCompra FROM Compras WHERE IdCompra = ?"), {id.toLongLong()}).Texto(),
                  QString::fromUtf8(k.queda));
        // Voided, as the purchase list voids it: its number stays issued.
        basedatos::AnularDocumentoContable(*c_, 2, id.toLongLong());
    }
    EXPECT_TRUE(diálogos_->Mostró("ya existe"));
    plataforma::FijarCarpetaConfiguración(QString());
}

// A line with serials: refused by the editor by package, deleted with its
// serials by the others; discarding brings both back.
TEST_P(ComprasClásicas, LíneaConSeriales) {
    struct Caso {
        const char* nombre;
        Fábrica editor;
        bool rehúsa;
    };
    const Caso casos[] = {{"empaque", Hacer<cc::SubCompra_Empaque>(), true},
                          {"unidad", Hacer<cc::SubCompra>(), false},
                          {"talla", Hacer<cc::SubCompraTallaReferencia>(), false},
                          {"consumo", Hacer<cc::SubCompra_ICO>(), false},
                          {"código", Hacer<cc::SubCompra_Código>(), false}};
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        const QString id = Compra(1, "OC0100000001", 40, "FV-1");
        Líneas(id, {{1, "1", "12500", "0.19"}, {3, "2", "950000", "0.19"}});
        const QString número =
            Uno(QStringLiteral("SELECT Número FROM ComprasDetalles WHERE IdCompra = ? AND IdProducto = 3"), {id.toLongLong()})
                .TextoInvariante();
        Serial(número, 3, QStringLiteral("SN-1"));
        Serial(número, 3, QStringLiteral("SN-2"));
        const QStringList antes = Todo();
        diálogos_->Limpiar();
        diálogos_->respuestas.clear();
        std::unique_ptr<E> f = k.editor();
        f->Abrir(id, 0, 0);
        Fila(f->MS, 1);
        diálogos_->respuestas.push_back(plataforma::Sí);  // the grid's confirmation
        f->Operación(3);
        EXPECT_EQ(diálogos_->Mostró("El Producto tiene asosciado uno o mas seriales"), k.rehúsa);
        EXPECT_EQ(Contar(QStringLiteral("ComprasDetalles"), QStringLiteral("IdCompra = ?"), {id.toLongLong()}), k.rehúsa ? 2 : 1);
        EXPECT_EQ(Contar(QStringLiteral("ProductosSeriales")), k.rehúsa ? 2 : 0);
        EXPECT_EQ(f->Totales()[E::Bruto], k.rehúsa ? D("1912500") : D("12500"));
        diálogos_->respuestas.push_back(plataforma::No);  // leave without saving
        f->Operación(0);
        EXPECT_TRUE(f->Cerrada());
        EXPECT_EQ(Todo(), antes);
        c_->Ejecutar(QStringLiteral("DELETE FROM ProductosSeriales"));
        c_->Ejecutar(QStringLiteral("DELETE FROM ComprasDetalles"));
        c_->Ejecutar(QStringLiteral("DELETE FROM Compras"));
    }
}

// The product-code box: a code adds a line or one more unit, a product with
// serials asks for them (none given keeps the quantity), an unknown code
// creates the product; Escape goes back to the box.
// Escape goes to the product-code box and, pressed there, leaves the purchase
// as the close box does.
TEST_P(ComprasClásicas, EscapeEnLaCajaDeCódigoSale) {
    const QString id = Compra(0);
    Líneas(id, {{1, "2", "1000", "0.19"}});
    Grabar(id);
    const QString antes = Valores(id, "IdProducto, Cantidad");
    cc::SubCompra_Empaque f;
    f.Abrir(id, 0, 0);
    f.show();
    QCoreApplication::processEvents();
    f.MS->setFocus();
    QTest::keyClick(&f, Qt::Key_Escape);
    EXPECT_FALSE(f.Cerrada());
    EXPECT_EQ(f.focusWidget(), f.TxtComando);
    QTest::keyClick(f.TxtComando, Qt::Key_Escape);
    EXPECT_TRUE(f.Cerrada());
    EXPECT_TRUE(diálogos_->mensajes.empty());  // unchanged: left without a question
    EXPECT_EQ(Valores(id, "IdProducto, Cantidad"), antes);
}

TEST_P(ComprasClásicas, CódigoDeProducto) {
    const QString id = Compra(0);
    cc::SubCompra_Empaque f;
    f.Abrir(id, 1, 0);  // the new purchase the header routine made
    QString respuesta = QStringLiteral("3");
    int pedidos = 0;
    AbridorTemporal seriales(QStringLiteral("SubProductoIngresarSerial"), [&](const QStringList& a) {
        EXPECT_EQ(a.value(2), "2");
        ++pedidos;
        return respuesta;
    });
    f.TxtComando->setText(QStringLiteral("7701"));
    QTest::keyClick(f.TxtComando, Qt::Key_Return);
    EXPECT_TRUE(f.TxtComando->text().isEmpty());
    f.LlenarRegistroCódigo(QStringLiteral("7701"));
    f.LlenarRegistroCódigo(QStringLiteral("AB'12"));
    EXPECT_EQ(Valores(id, "IdProducto, Cantidad, PrecioUnidad, IdKardex"), "1|2|12500|2;2|1|1800|2");
    f.LlenarRegistroCódigo(QStringLiteral("LIC-01"));
    respuesta = QStringLiteral("0");
    f.LlenarRegistroCódigo(QStringLiteral("LIC-01"));
    EXPECT_EQ(pedidos, 2);
    EXPECT_EQ(Valores(id, "IdProducto, Cantidad"), "1|2;2|1;3|3");
    EXPECT_EQ(f.Totales()[E::Bruto], D("2876800"));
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
    EXPECT_EQ(Valores(id, "IdProducto, Cantidad"), "1|2;2|1;3|3;4|1");
    // Escape goes back to the box; it does not leave.
    f.show();
    f.MS->setFocus();
    QTest::keyClick(&f, Qt::Key_Escape);
    EXPECT_FALSE(f.Cerrada());
    EXPECT_TRUE(f.TxtComando->hasFocus() || QApplication::focusWidget() == nullptr);
    f.TxtComando->setText(QStringLiteral("7701"));
    const QImage imagen = f.grab().toImage();
    EXPECT_TRUE(imagen.save(QDir(QCoreApplication::applicationDirPath())
                                .filePath(QStringLiteral("compra_empaque_codigo_%1.png").arg(pruebas::NombreMotor(GetParam())))));
    // The box lies over the title bar, white, and shows what was typed.
    EXPECT_EQ(imagen.pixelColor(f.TxtComando->geometry().topRight() + QPoint(-3, 3)), QColor(Qt::white));
    Dejar(f);
}

// The rules every document editor keeps, once for the family.
TEST_P(ComprasClásicas, NuevaAbandonadaNoDejaNada) {
    const QString id = Compra();
    AbridorTemporal seriales(QStringLiteral("SubProductoIngresarSerial"), [&](const QStringList& a) {
        Serial(a.value(0), a.value(1).toLongLong(), QStringLiteral("SN-9"));
        return QStringLiteral("1");
    });
    cc::SubCompra_ICO f;
    f.Abrir(id, 1, 0);
    f.LlenarRegistroCódigo(QStringLiteral("7701"));
    f.LlenarRegistroCódigo(QStringLiteral("LIC-01"));
    f.Operación(2);
    ASSERT_EQ(Contar(QStringLiteral("ProductosSeriales")), 1);
    f.Operación(0);
    EXPECT_TRUE(f.Cerrada());
    EXPECT_EQ(f.Resultado(), "0");
    EXPECT_EQ(Contar(QStringLiteral("ComprasDetalles")), 0);
    EXPECT_EQ(Contar(QStringLiteral("ProductosSeriales")), 0);
    EXPECT_EQ(Uno(QStringLiteral("SELECT SwAnulado FROM Compras WHERE IdCompra = ?"), {id.toLongLong()}).Entero(), 1);
    EXPECT_EQ(Contar(QStringLiteral("AsientosContables")), 0);
}

TEST_P(ComprasClásicas, BloqueadaNoEscribeNada) {
    QTemporaryDir config;
    plataforma::FijarCarpetaConfiguración(config.path());
    comun::VariablesBaseria().NombreAplicación = QStringLiteral("PruebaCompras");
    plataforma::GuardarAjuste(QStringLiteral("PruebaCompras"), "Variables", "cambiarconsecutivos", "1");
    const QString id = Compra(1, "OC0100000001", 40, "FV-1");
    Líneas(id, {{1, "3", "12500", "0.19"}, {3, "1", "950000", "0.19"}});
    Grabar(id);
    const QStringList antes = Todo();
    AbridorTemporal seriales(QStringLiteral("SubProductoIngresarSerial"), [](const QStringList&) { return QStringLiteral("5"); });
    cc::SubCompra_Código f;
    f.Abrir(id, 0, 1);
    f.show();
    EXPECT_FALSE(f.TxtComando->isVisible());
    EXPECT_FALSE(f.CmdProveedor->isVisible());
    for (int b = 1; b <= 6; ++b) EXPECT_TRUE(f.BarrT->Botón(b)->isHidden()) << b;
    diálogos_->respuestas.push_back(plataforma::Sí);
    Fila(f.MS, 1);
    for (int i : {1, 2, 3, 4, 5, 6}) f.Operación(i);
    f.LlenarRegistroCódigo(QStringLiteral("7701"));
    f.EditarCódigo();
    EXPECT_FALSE(f.Txt[E::kCódigo]->isVisible());
    Elegir(f.Txt[E::kProveedor], 40, QStringLiteral("40|Distribuidora"));
    Celda(f.MS, 0, 2, QString(), Valor(), QStringLiteral("9"));
    f.Operación(0);
    EXPECT_TRUE(f.Cerrada());
    EXPECT_EQ(Todo(), antes);
    plataforma::FijarCarpetaConfiguración(QString());
}

// A supplier invoice number already entered is refused; free texts are stored
// as typed; a save that fails writes nothing and keeps the editor open; a date
// in a closed month is not posted.
TEST_P(ComprasClásicas, FacturaRepetidaTextosYGrabarQueFalla) {
    Compra(1, "OC0100000001", 40, "FV-'778'");
    const QString id = Compra(1, "OC0100000002", 40, "FV-779");
    Líneas(id, {{1, "3", "12500", "0.19"}});
    cc::SubCompra_ICO f;
    f.Abrir(id, 0, 0);
    f.Txt[E::kFactura]->setText(Valor(QStringLiteral("FV-'778'")));
    emit f.Txt[E::kFactura]->CambioValor(Valor(QStringLiteral("FV-'778'")));
    EXPECT_TRUE(diálogos_->Mostró("Ya existe una compra con este mismo número de este proveedor"));
    EXPECT_EQ(f.Txt[E::kFactura]->Text().Texto(), "FV-779");
    const QString nota = QStringLiteral("Entrega 'parcial' | bodega norte ") + QString(300, u'x');
    f.Txt[E::kCaja24]->setText(Valor(nota));
    f.Txt[E::kVendedor]->setText(Valor(QStringLiteral("María O'Hara | ventas")));
    const QStringList antes = Todo();
    comun::FijarConexiónCompartida(std::make_shared<pruebas::ConexiónQueFalla>(
        c_, [](const QString& sql) { return sql.simplified().startsWith("UPDATE Productos"); }));
    f.Operación(1);
    comun::FijarConexiónCompartida(c_);
    EXPECT_FALSE(f.Cerrada());
    EXPECT_TRUE(diálogos_->Mostró("disco dañado"));
    EXPECT_EQ(Todo(), antes);
    // Another workstation takes the number meanwhile: the save is refused.
    c_->Ejecutar(QStringLiteral("UPDATE Compras SET NúmeroFactura = 'FV-779' WHERE Numeración = 'OC0100000001'"));
    f.Operación(1);
    EXPECT_FALSE(f.Cerrada());
    c_->Ejecutar(QStringLiteral("UPDATE Compras SET NúmeroFactura = 'FV-1' WHERE Numeración = 'OC0100000001'"));
    c_->Ejecutar(QStringLiteral("INSERT INTO Cont_CierreMes (IdEmpresa, Fecha) VALUES (1, ?)"), {QDate(2026, 11, 30)});
    diálogos_->Limpiar();
    f.Operación(1);
    EXPECT_FALSE(f.Cerrada());
    EXPECT_TRUE(diálogos_->Mostró("cierre contable"));
    EXPECT_EQ(Contar(QStringLiteral("AsientosContables")), 0);
    c_->Ejecutar(QStringLiteral("DELETE FROM Cont_CierreMes"));
    f.Operación(1);
    ASSERT_TRUE(f.Cerrada());
    EXPECT_EQ(Filas(QStringLiteral("SELECT NotaCompra, Contacto FROM Compras WHERE IdCompra = ?"), {id.toLongLong()}),
              QStringList{nota + QStringLiteral("|María O'Hara | ventas")});
    cc::SubCompra_ICO g;
    g.Abrir(id, 0, 1);
    EXPECT_EQ(g.Txt[E::kCaja24]->Text().Texto(), nota);
}

// Each editor opens as the purchase opener opens it (by its format; the plain
// one by name), is drawn with its lines and totals, and saves and posts.
TEST_P(ComprasClásicas, SeAbrenDibujanYContabilizan) {
    struct Caso {
        const char* formato;  // nullptr: by name
        const char* nombre;
        const char* foto;
        bool panel;  // drawn with the line panel open
    };
    const Caso casos[] = {{"1", "SubCompra_Empaque", "compra_empaque", false},
                          {"2", "SubCompraTallaReferencia", "compra_talla_referencia", false},
                          {"4", "SubCompra_Código", "compra_codigo", true},
                          {"5", "SubCompra_ICO", "compra_ico", true},
                          {nullptr, "SubCompra", "compra_unidad", false}};
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.foto);
        const QString id = Compra(1, "OC0100000001", 40, "FV-'12' | A");
        Líneas(id, {{1, "3", "12500", "0.19", "0.1", "0.08"}, {2, "24", "1800", "0.19"}});
        c_->Ejecutar(QStringLiteral("UPDATE Compras SET DirecciónProveedor = 'Cra 7 # 12-34', Contacto = 'Ana Ruiz', "
                                    "NotaCompra = 'Pedido semanal de la cocina', Descuento = 0.05, ValorDescuento = 500, "
                                    "AplicaRetención = 1, TipoRetención = 7, Retención = 0.025, BaseRetención = 1000 "
                                    "WHERE IdCompra = ?"),
                     {id.toLongLong()});
        bool visto = false;
        baseria::ConductorModal conductor([&](QDialog& d) {
            auto* f = dynamic_cast<E*>(&d);
            ASSERT_NE(f, nullptr);
            visto = true;
            EXPECT_EQ(f->OpcionesEditor().editor, QString::fromUtf8(k.nombre));
            EXPECT_EQ(f->MS->CantidadRegistros(), 2);
            f->show();
            if (k.panel) {
                Fila(f->MS, 0);
                f->Operación(5);
                EXPECT_FALSE(f->FondoLínea->isHidden());
            }
            const QImage imagen = f->grab().toImage();
            EXPECT_TRUE(imagen.save(QDir(QCoreApplication::applicationDirPath())
                                        .filePath(QStringLiteral("%1_%2.png").arg(QString::fromUtf8(k.foto), pruebas::NombreMotor(GetParam())))));
            EXPECT_LE(f->MS->geometry().bottom(), f->TxtTotales[0]->geometry().top());
            // No caption of the form (the code's included) overlaps a header box.
            for (QLabel* l : f->findChildren<QLabel*>())
                if (l->parentWidget() == f && l->isVisible())
                    for (telarin::TextBox* t : f->Txt)
                        if (t->isVisible()) {
                            EXPECT_FALSE(t->geometry().intersects(l->geometry()))
                                << l->text().toStdString() << " / " << t->DataField().toStdString();
                        }
            EXPECT_FALSE(f->TxtTotales[E::TotalCompra]->DevolverValorImpreso().Texto().isEmpty());
            if (k.panel) {
                // Button 0 of the panel's bar closes it without writing the line.
                f->TConf[0]->setText(Valor(D("0.5")));
                f->BarrConfiguración->Botón(0)->Click();
                EXPECT_TRUE(f->FondoLínea->isHidden());
            }
            f->Operación(1);
        });
        const QString r = k.formato ? baseria::AdministraciónLib().DocumentoBásico(
                                          1, id, QStringLiteral("0|0|0|0|%1").arg(QString::fromUtf8(k.formato)))
                                    : baseria::AbrirPorNombre(QString::fromUtf8(k.nombre), {id, QStringLiteral("0"), QStringLiteral("0")})
                                          .value_or(QString());
        EXPECT_EQ(r, id);
        EXPECT_TRUE(visto);
        EXPECT_EQ(Valores(id, "Descuento"), "0.1;0");
        bool cuadra = false;
        const QStringList asiento = LíneasAsiento(2, id.toLongLong(), &cuadra);
        EXPECT_TRUE(cuadra) << asiento.join(QStringLiteral("; ")).toStdString();
        EXPECT_GT(Contar(QStringLiteral("ComprasEntradasInventario"), QStringLiteral("IdCompra = ?"), {id.toLongLong()}), 0);
        EXPECT_DEUDAS_IGUAL_AL_LIBRO(*c_);
        c_->Ejecutar(QStringLiteral("DELETE FROM AsientosContablesDetalles"));
        c_->Ejecutar(QStringLiteral("DELETE FROM AsientosContables"));
        c_->Ejecutar(QStringLiteral("DELETE FROM ComprasDetalles"));
        c_->Ejecutar(QStringLiteral("DELETE FROM Compras"));
    }
}

INSTANCIAR_EN_AMBOS_MOTORES(Motores, ComprasClásicas);

}  // namespace
