// Purchase orders on both engines: the order editors' amounts and edits, the
// "PD" numbering across companies and back, products typed by their generic
// name, the lock; receiving an order into a purchase (received 5 / 0 / empty
// gives one line of 5, posted with the conversion and again by its editor, a second
// conversion is refused, a declined one changes nothing); and the supplier of
// a payment-voucher line.
#include "basedatos/contabilidad_fixture.h"
#include "basedatos/deudas_libro.h"
#include "baseria/abridores/abridores_publicos.h"
#include "baseria/abridores/registro_abridores.h"
#include "baseria/compras/compras_funciones.h"
#include "baseria/compras/sub_orden_compra_crear_compra.h"
#include "baseria/compras/sub_ordenes_compras_pedido.h"
#include "baseria/compras/sub_pedidox_empaque.h"
#include "baseria/compras/sub_proveedor_egreso.h"
#include "baseria/formularios/modal.h"
#include "baseria/productos/codigo_producto.h"
#include "telarin/barras/barrt.h"
#include "telarin/grid/celdas_grid.h"
#include "telarin/grid/filas_editables.h"
#include "telarin/grid/grid_editable.h"
#include "telarin/textbox/textbox.h"

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>

namespace {

using baseria::AbridorTemporal;
using baseria::compras::SubOrdenCompraCrearCompra;
using baseria::compras::SubOrdenesComprasPedido;
using baseria::compras::SubPedidoxEmpaque;
using baseria::compras::SubProveedorEgreso;
using plataforma::Decimal;
using plataforma::Valor;
using pruebas_contabilidad::ConDocumentos;
namespace cc = baseria::compras;
using Recibir = SubOrdenCompraCrearCompra;

Decimal D(const char* texto) { return *Decimal::Leer(QString::fromUtf8(texto)); }

QString Foto(const QString& nombre, pruebas::MotorPrueba motor) {
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("%1_%2.png").arg(nombre, pruebas::NombreMotor(motor)));
}

// Every test ends with the debts equal to the ledger.
class Pedidos : public pruebas_deudas::AlTerminarDeudasIgualAlLibro<pruebas_contabilidad::ConDocumentos> {
protected:
    void SetUp() override {
        ConDocumentos::SetUp();
        if (!c_) return;
        for (const char* t : {"Pedidos", "PedidosDetalles", "ProductosEmpaques", "ProductosListaPrecio", "ConfTablaRetenciones"})
            c_->Ejecutar(QStringLiteral("DELETE FROM ") + QString::fromUtf8(t));
        comun::VariablesSesión& s = comun::VariablesBaseria();
        s.AplicarRetenciónCompras = QStringLiteral("1");
        s.SWComprasTallerInventario = 1;
        c_->Ejecutar(QStringLiteral("INSERT INTO EmpresasContables (IdEmpresa, Nombre, CifrasDocumentos) VALUES "
                                    "(2, 'Cocina central', 4), (3, 'Panadería del puerto', 4)"));
        c_->Ejecutar(QStringLiteral("INSERT INTO ProductosEmpaques (Id, NombreEmpaque, UnidadesxEmpaque) VALUES "
                                    "(70, 'UNIDAD', 1), (12, 'CAJA X 12', 12)"));
        c_->Ejecutar(QStringLiteral("INSERT INTO Productos (IdProducto, CódigoProducto, NombreProducto, NombreGenérico, "
                                    "PrecioCosto, IvaPorcentaje, ValorConversión, IdTipoImpuesto, LlevarSaldo, SwExigirSerial) VALUES "
                                    "(1, '7701', 'Aceite de oliva 500 ml', 'ACEITE', 12500, 0.19, 0, 1, 1, 0), "
                                    "(2, 'AB-12', 'Gaseosa cola lata', 'GASEOSA-12', 1800, 0.19, 12, 1, 1, 0), "
                                    "(3, 'HAR-1', 'Harina de trigo 1 kg', 'HARINA', 3200, 0.05, 0, 2, 1, 1)"));
        c_->Ejecutar(QStringLiteral("INSERT INTO ProductosListaPrecio (IdProducto, IdEmpaque, PrecioCompra, PrecioVenta) "
                                    "VALUES (2, 12, 23800, 30000)"));
        c_->Ejecutar(QStringLiteral("INSERT INTO ConfTablaRetenciones (IdRetención, NombreRetención, PorcentajeRetención, "
                                    "BaseRetención) VALUES (4, 'Compras generales', 0.025, 100000)"));
        c_->Ejecutar(QStringLiteral("INSERT INTO Contactos (IdContacto, Empresa, DocNúmero, Dirección, Teléfono1, NombreContacto) "
                                    "VALUES (40, 'Distribuidora O''Neil | Cía', '900123', 'Cra 7 # 12-34', '6015550101', 'Ana Ruiz'), "
                                    "(41, 'Lácteos del Valle', '800555', 'Cl 5 # 1-2', '6024440000', 'Luis Mora'), "
                                    "(42, 'Juan Pérez', '79111222', 'Cl 1', '3001112233', '')"));
        c_->Ejecutar(QStringLiteral("INSERT INTO Proveedores (IdProveedor, DíasFactura, FacturaIva, FacturaIVAIncluido, "
                                    "AplicaRetención, IdRetención, IdReteICA) VALUES (40, 30, 1, 0, 1, 4, 0), (41, 15, 1, 1, 0, 0, 0)"));
    }

    QString Pedido(long long empresa, const char* numeración, long long proveedor = 40, int facturarIva = 1) {
        // A number is the company's once: an earlier order of the test that
        // holds it steps aside.
        c_->Ejecutar(QStringLiteral("UPDATE Pedidos SET Numeración = Numeración || '-' || IdPedido WHERE IdEmpresa = ? "
                                    "AND Numeración = ?"),
                     {empresa, QString::fromUtf8(numeración)});
        return c_->InsertarDevolviendoId(
                     QStringLiteral("INSERT INTO Pedidos (Numeración, CódigoPedido, NúmeroFactura, IdEmpresa, IdUsuario, "
                                    "IdProveedor, FacturarIVA, FechaPedido, FechaFactura) VALUES (?, ?, ?, ?, 7, ?, ?, ?, ?)"),
                     {QString::fromUtf8(numeración), QString::fromUtf8(numeración).right(6), QStringLiteral("FV-'88' | A"),
                      empresa, proveedor, facturarIva, QDate(2026, 12, 1), QDate(2026, 12, 3)},
                     QStringLiteral("IdPedido"))
            .TextoInvariante();
    }
    struct Línea {
        long long producto;
        const char* cantidad;
        const char* recibida;  // nullptr: NULL
        const char* precio;
        const char* iva;
        const char* descuento = "0";
        long long empaque = 0;
        const char* unidades = "0";
    };
    void Líneas(const QString& id, const std::vector<Línea>& líneas) {
        for (const Línea& l : líneas)
            c_->Ejecutar(QStringLiteral("INSERT INTO PedidosDetalles (IdPedido, IdUsuario, IdEmpresa, IdProducto, Cantidad, "
                                        "CantidadRecibida, PrecioUnidad, IvaPorcentaje, Descuento, IdEmpaque, UnidadesxEmpaque, Nota) "
                                        "VALUES (?, 7, 1, ?, ?, ?, ?, ?, ?, ?, ?, 'Entregar en la puerta de atrás')"),
                         {id.toLongLong(), l.producto, D(l.cantidad), l.recibida ? Valor(D(l.recibida)) : Valor::Nulo(),
                          D(l.precio), D(l.iva), D(l.descuento), l.empaque, D(l.unidades)});
    }
    // A row chosen in a look-up box: the box shows it by its list text.
    static void Elegir(telarin::TextBox* t, long long id, const QString& fila) {
        t->LlenarDatos(Valor(id), 0, 1);
        emit t->CambioValor(Valor(fila));
    }
    static void Marcar(telarin::TextBox* t, const Valor& v) {
        t->setText(v);
        emit t->CambioValor(v);
    }
    // A grid cell as the user commits it.
    static void Celda(telarin::GridEditable* g, int fila, int columna, const QString& campo, const Valor& valor,
                      const QString& datos) {
        g->MS()->FijarCelda(fila, columna);
        g->ClicCelda();
        if (!campo.isEmpty()) g->Save_Fields(campo, valor);
        emit g->CambioColumna(fila, columna, datos);
    }
    Decimal Campo(const char* sql, long long id) { return Uno(QString::fromUtf8(sql), {id}).Decimal(); }
    QStringList Filas(const QString& sql, const plataforma::Valores& v = {}) {
        QStringList filas;
        plataforma::Registros r = c_->Consultar(sql, v);
        for (; !r.Fin(); r.MoverSiguiente()) {
            QStringList campos;
            for (int i = 0; i < r.CantidadCampos(); ++i) {
                const Valor x = r.Campo(i);
                campos << (x.EsNulo() ? QStringLiteral("<nulo>") : x.EsNúmero() ? x.Decimal().Texto() : x.TextoInvariante());
            }
            filas << campos.join(u'|');
        }
        return filas;
    }
    QStringList Todo() {
        return Filas(QStringLiteral("SELECT * FROM Pedidos ORDER BY IdPedido")) +
               Filas(QStringLiteral("SELECT * FROM PedidosDetalles ORDER BY Número")) +
               Filas(QStringLiteral("SELECT * FROM Compras ORDER BY IdCompra")) +
               Filas(QStringLiteral("SELECT * FROM ComprasDetalles ORDER BY Número"));
    }
};

// The order by package: a line's cells and the totals from the stored lines and
// the header's discount and withholding, as a table of cases; the supplier
// fills the header.
TEST_P(Pedidos, ImportesDelPedido) {
    struct Caso {
        const char* nombre;
        std::vector<Línea> líneas;
        int facturarIva;
        const char* tasa;        // the order's discount rate
        int antesIva;            // "Desc"
        const char* valorDescuento;
        int aplicaRetención;
        const char* base;        // the withholding's base
        // Bruto, Descuento 1, Sub Total, IVA, Desc especial, Retención, Neto Pagar
        std::array<const char*, 7> totales;
    };
    const Caso casos[] = {
        {"descuento de línea e IVA", {{1, "3", "3", "12500", "0.19", "0.1"}, {2, "2.5", "2.5", "1800.5", "0.19"}},
         1, "0", 0, "0", 0, "0", {"42001.25", "3750", "38251.25", "7267.7375", "0", "0", "45518.9875"}},
        {"descuento de la orden después del IVA", {{1, "10", "10", "12500", "0.19", "0.1"}},
         1, "0.1", 0, "5000", 1, "100000", {"125000", "12500", "112500", "21375", "16250", "2812.5", "117625"}},
        {"descuento antes del IVA y retención", {{1, "10", "10", "12500", "0.19", "0.1"}},
         1, "0.1", 1, "0", 1, "100000", {"125000", "12500", "112500", "19237.5", "11250", "2531.25", "120487.5"}},
        {"bruto igual a la base y sin IVA", {{1, "8", "8", "12500", "0.19"}},
         0, "0", 0, "0", 1, "100000", {"100000", "0", "100000", "0", "0", "0", "100000"}},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        const QString id = Pedido(1, "PD0100000001", 40, k.facturarIva);
        c_->Ejecutar(QStringLiteral("UPDATE Pedidos SET Descuento = ?, FacturarIvaDescuento = ?, ValorDescuento = ?, "
                                    "AplicaRetención = ?, Retención = 0.025, BaseRetención = ? WHERE IdPedido = ?"),
                     {D(k.tasa), k.antesIva, D(k.valorDescuento), k.aplicaRetención, D(k.base), id.toLongLong()});
        Líneas(id, k.líneas);
        SubPedidoxEmpaque f;
        f.Abrir(id, 0, 0);
        ASSERT_EQ(f.Totales().size(), 7u);
        for (std::size_t i = 0; i < 7; ++i)
            EXPECT_EQ(f.Totales()[i], D(k.totales[i])) << f.Descripción().totales[i].toStdString();
        f.Operación(0);
        EXPECT_TRUE(f.Cerrada());
    }
    // The supplier's row fills the header: its VAT switch recomputes every line,
    // its withholding concept brings the rate and base.
    const QString id = Pedido(1, "PD0100000002", 0, 0);
    Líneas(id, {{1, "10", "10", "12500", "0.19"}});
    SubPedidoxEmpaque f;
    f.Abrir(id, 0, 0);
    EXPECT_EQ(f.Totales()[SubPedidoxEmpaque::Iva], Decimal());
    Elegir(f.Txt[cc::kPedProveedor], 40, QStringLiteral("40|Distribuidora O'Neil | Cía"));
    EXPECT_EQ(f.Txt[cc::kPedNit]->Text().Entero(), 40);
    EXPECT_EQ(f.Txt[cc::kPedDirección]->Text().Texto(), "Cra 7 # 12-34");
    EXPECT_EQ(f.Txt[cc::kPedVendedor]->Text().Texto(), "Ana Ruiz");
    EXPECT_EQ(f.Totales()[SubPedidoxEmpaque::Iva], D("23750"));
    EXPECT_EQ(f.Totales()[SubPedidoxEmpaque::Retención], D("3125"));
    // Without the company's switch the withholding stays at 0.
    comun::VariablesBaseria().AplicarRetenciónCompras = QStringLiteral("0");
    Elegir(f.Txt[cc::kPedNit], 40, QStringLiteral("40|900123"));
    EXPECT_EQ(f.Totales()[SubPedidoxEmpaque::Retención], Decimal());
    f.Operación(1);
    ASSERT_TRUE(f.Cerrada());
    EXPECT_EQ(Filas(QStringLiteral("SELECT IdProveedor, DirecciónProveedor, TiempoPago, FacturarIVA, AplicaRetención FROM "
                                   "Pedidos WHERE IdPedido = ?"),
                    {id.toLongLong()}),
              QStringList{"40|Cra 7 # 12-34|30|1|0"});
}

// Typed cells: the quantity received follows the quantity ordered; a price
// typed with the VAT included is stored net; a package brings its units and
// its purchase price (net as well). The second order form multiplies the
// typed quantity once by the product's factor and divides the price only when
// the order says prices include VAT.
TEST_P(Pedidos, CeldasTecleadas) {
    const QString id = Pedido(1, "PD0100000001");
    c_->Ejecutar(QStringLiteral("UPDATE Pedidos SET SWIvaIncluido = 1 WHERE IdPedido = ?"), {id.toLongLong()});
    SubPedidoxEmpaque f;
    f.Abrir(id, 0, 0);
    f.Operación(2);
    ASSERT_EQ(f.MS->CantidadRegistros(), 1);
    auto línea = [&](const char* campo) {
        return Uno(QStringLiteral("SELECT %1 FROM PedidosDetalles WHERE IdPedido = ?").arg(QString::fromUtf8(campo)),
                   {id.toLongLong()})
            .Decimal();
    };
    Celda(f.MS, 0, 0, QStringLiteral("IdProducto"), Valor(2LL), QStringLiteral("2|Gaseosa cola lata|1800|0.19"));
    Celda(f.MS, 0, 1, QStringLiteral("Cantidad"), Valor(QStringLiteral("5")), QStringLiteral("5"));
    EXPECT_EQ(línea("Cantidad"), D("5"));
    EXPECT_EQ(línea("CantidadRecibida"), D("5"));
    Celda(f.MS, 0, 3, QStringLiteral("PrecioUnidad"), Valor(QStringLiteral("119")), QStringLiteral("119"));
    EXPECT_EQ(línea("PrecioUnidad"), D("100"));
    Celda(f.MS, 0, 2, QStringLiteral("IdEmpaque"), Valor(12LL), QStringLiteral("12|CAJA X 12|12"));
    EXPECT_EQ(línea("UnidadesxEmpaque"), D("12"));
    EXPECT_EQ(línea("PrecioUnidad"), D("20000"));
    // The empty entry of the package list changes nothing.
    Celda(f.MS, 0, 2, QString(), Valor(), QStringLiteral("-1"));
    EXPECT_EQ(línea("PrecioUnidad"), D("20000"));
    EXPECT_EQ(f.Totales()[SubPedidoxEmpaque::Bruto], D("100000"));
    f.Operación(1);
    EXPECT_TRUE(f.Cerrada());

    const QString id2 = Pedido(1, "PD0100000002");
    SubOrdenesComprasPedido g;
    g.Abrir(id2, 0, 0);
    g.Operación(2);
    auto línea2 = [&](const char* campo) {
        return Uno(QStringLiteral("SELECT %1 FROM PedidosDetalles WHERE IdPedido = ?").arg(QString::fromUtf8(campo)),
                   {id2.toLongLong()})
            .Decimal();
    };
    Celda(g.MS, 0, 0, QStringLiteral("IdProducto"), Valor(2LL), QStringLiteral("2|Gaseosa cola lata|1800|12|0.19"));
    EXPECT_EQ(línea2("ValorConversión"), D("12"));
    Celda(g.MS, 0, 2, QStringLiteral("Cantidad"), Valor(QStringLiteral("2")), QStringLiteral("2"));
    EXPECT_EQ(línea2("Cantidad"), D("24"));
    Celda(g.MS, 0, 2, QStringLiteral("Cantidad"), Valor(QStringLiteral("24")), QStringLiteral("24"));
    EXPECT_EQ(línea2("Cantidad"), D("288"));
    // Prices do not include VAT on this order: 119 stays 119; with the switch, it is stored net.
    Celda(g.MS, 0, 1, QStringLiteral("PrecioUnidad"), Valor(QStringLiteral("119")), QStringLiteral("119"));
    EXPECT_EQ(línea2("PrecioUnidad"), D("119"));
    Marcar(g.Txt[cc::kPedIvaIncluido], Valor(1));
    Celda(g.MS, 0, 1, QStringLiteral("PrecioUnidad"), Valor(QStringLiteral("119")), QStringLiteral("119"));
    EXPECT_EQ(línea2("PrecioUnidad"), D("100"));
    EXPECT_EQ(línea2("CantidadRecibida"), Decimal());
    // Gross 28800, VAT 5472; the order's 10 % before VAT.
    Marcar(g.Txt[cc::kPedDescuento], Valor(D("0.1")));
    Marcar(g.Txt[cc::kPedDescuentoAntesIva], Valor(1));
    const std::vector<Decimal> esperados = {D("28800"), D("2880"), D("25920"), D("4924.8"), D("30844.8"), Decimal()};
    EXPECT_EQ(g.Totales(), esperados);
    g.Operación(1);
    EXPECT_TRUE(g.Cerrada());
}

// Moving an order to company B, then C, then back to A: each company's next
// number, and at A again exactly its own number and code; the number of B is
// stored when saved there.
TEST_P(Pedidos, NumeraciónEntreEmpresas) {
    Pedido(2, "PD0200000004");
    const QString id = Pedido(1, "PD0100000007");
    struct Paso {
        long long empresa;
        const char* numeración;
        const char* código;
    };
    const Paso pasos[] = {{2, "PD0200000005", "000005"}, {3, "PD0300000001", "000001"}, {1, "PD0100000007", "000007"}};
    SubPedidoxEmpaque f;
    f.Abrir(id, 0, 0);
    EXPECT_EQ(f.LblCódigo->text(), "000007");
    for (const Paso& p : pasos) {
        SCOPED_TRACE(p.empresa);
        Elegir(f.Txt[cc::kPedEmpresa], p.empresa, QStringLiteral("%1|Empresa").arg(p.empresa));
        EXPECT_EQ(f.Txt[cc::kPedNumeración]->Text().Texto(), p.numeración);
        EXPECT_EQ(f.Txt[cc::kPedCódigo]->Text().Texto(), p.código);
        EXPECT_EQ(f.Txt[cc::kPedFactura]->Text().Texto(), p.código);
        EXPECT_EQ(f.LblCódigo->text(), p.código);
    }
    f.Operación(1);
    ASSERT_TRUE(f.Cerrada());
    EXPECT_EQ(Filas(QStringLiteral("SELECT Numeración, CódigoPedido, IdEmpresa FROM Pedidos WHERE IdPedido = ?"), {id.toLongLong()}),
              QStringList{"PD0100000007|000007|1"});
    SubPedidoxEmpaque g;
    g.Abrir(id, 0, 0);
    Elegir(g.Txt[cc::kPedEmpresa], 2, QStringLiteral("2|Cocina central"));
    g.Operación(1);
    ASSERT_TRUE(g.Cerrada());
    EXPECT_EQ(Filas(QStringLiteral("SELECT Numeración, CódigoPedido, NúmeroFactura, IdEmpresa FROM Pedidos WHERE IdPedido = ?"),
                    {id.toLongLong()}),
              QStringList{"PD0200000005|000005|000005|2"});
}

// Products typed by their generic name: the quantity asked (letters and 0
// count as 1, a decimal is kept, cancelling adds nothing), once more adds 1;
// the received quantity follows. A locked order adds, deletes and changes
// nothing. The editor's picture.
TEST_P(Pedidos, CódigoTecleadoYBloqueo) {
    const QString id = Pedido(1, "PD0100000001");
    SubPedidoxEmpaque f;
    f.Abrir(id, 0, 0);
    auto cantidades = [&] {
        return Filas(QStringLiteral("SELECT IdProducto, Cantidad, CantidadRecibida, PrecioUnidad FROM PedidosDetalles "
                                    "WHERE IdPedido = ? ORDER BY Número"),
                     {id.toLongLong()})
            .join(u';');
    };
    diálogos_->entradas = {QStringLiteral("tres"), QStringLiteral("0"), std::nullopt, QStringLiteral("2,5")};
    f.LlenarRegistroCódigo(QStringLiteral("aceite"));
    f.LlenarRegistroCódigo(QStringLiteral("GASEOSA'12"));
    f.LlenarRegistroCódigo(QStringLiteral("HARINA"));
    EXPECT_EQ(f.MS->CantidadRegistros(), 2);
    f.LlenarRegistroCódigo(QStringLiteral("HARINA"));
    f.LlenarRegistroCódigo(QStringLiteral("ACEITE"));
    EXPECT_EQ(cantidades(), "1|2|2|12500;2|1|1|1800;3|2.5|2.5|3200");
    EXPECT_EQ(diálogos_->preguntas.size(), 4u);
    // An unknown name: No adds nothing; the product record opened and left adds nothing.
    diálogos_->respuestas.push_back(plataforma::No);
    f.LlenarRegistroCódigo(QStringLiteral("AZUCAR"));
    EXPECT_TRUE(diálogos_->Mostró("No existe un producto con este código desea crearlo?"));
    AbridorTemporal producto(QStringLiteral("SubProductoInfBasico"), [](const QStringList&) { return QStringLiteral("0"); });
    diálogos_->respuestas.push_back(plataforma::Sí);
    f.LlenarRegistroCódigo(QStringLiteral("AZUCAR"));
    EXPECT_EQ(f.MS->CantidadRegistros(), 3);
    EXPECT_EQ(f.Totales()[SubPedidoxEmpaque::Bruto], D("34800"));
    f.show();
    f.MS->RefrescarFila(2, -1);
    f.TxtComando->setText(QStringLiteral("HARINA"));
    const QImage imagen = f.grab().toImage();
    EXPECT_TRUE(imagen.save(Foto(QStringLiteral("pedido_empaque"), GetParam())));
    // The code box lies over the title bar and shows what was typed on white.
    EXPECT_EQ(imagen.pixelColor(f.TxtComando->geometry().topRight() + QPoint(-3, 3)), QColor(Qt::white));
    // The totals sit under the grid, the code under its caption, clear of the header boxes.
    EXPECT_LE(f.MS->geometry().bottom(), f.TxtTotales[0]->geometry().top());
    EXPECT_FALSE(f.LblCódigo->geometry().intersects(f.Txt[cc::kPedDirección]->geometry()));
    EXPECT_FALSE(f.LblCódigo->geometry().intersects(f.Txt[cc::kPedFactura]->geometry()));
    f.Operación(1);
    ASSERT_TRUE(f.Cerrada());

    const QStringList antes = Todo();
    SubPedidoxEmpaque g;
    g.Abrir(id, 0, 1);
    EXPECT_FALSE(g.TxtComando->isVisibleTo(&g));
    diálogos_->entradas = {QStringLiteral("4")};
    g.LlenarRegistroCódigo(QStringLiteral("ACEITE"));
    for (int i : {2, 3, 4, 1}) g.Operación(i);
    Elegir(g.Txt[cc::kPedEmpresa], 2, QStringLiteral("2|Cocina central"));
    g.Operación(0);
    EXPECT_TRUE(g.Cerrada());
    EXPECT_EQ(Todo(), antes);
}

// Every product code box finds a product the same way: by its code (bar codes
// are codes), then by its generic name; "'" is typed for "-" and blanks around
// do not count; nothing else names a product.
TEST_P(Pedidos, UnaSolaManeraDeHallarElProducto) {
    c_->Ejecutar(QStringLiteral("INSERT INTO Productos (IdProducto, CódigoProducto, NombreProducto, NombreGenérico) VALUES "
                                "(4, '7702000000017', 'Cerveza nacional', '7701')"));
    const struct {
        const char* tecleado;
        long long producto;
    } casos[] = {{"7701", 1},  // the code wins over another product's generic name
                 {" AB'12 ", 2},
                 {"GASEOSA'12", 2},
                 {"HARINA", 3},
                 {"7702000000017", 4},
                 {"Harina de trigo 1 kg", 0},
                 {"9999", 0},
                 {"", 0}};
    for (const auto& k : casos) {
        SCOPED_TRACE(k.tecleado);
        EXPECT_EQ(baseria::productos::IdProductoPorCódigo(*c_, QString::fromUtf8(k.tecleado)), k.producto);
    }
}

// The purchase order's box finds by code what the purchase's box finds: no
// question, no second product.
TEST_P(Pedidos, ElPedidoHallaPorCódigoComoLaCompra) {
    const QString id = Pedido(1, "PD0100000001");
    SubPedidoxEmpaque f;
    f.Abrir(id, 0, 0);
    const long long productos = Contar(QStringLiteral("Productos"));
    diálogos_->entradas = {QStringLiteral("2")};
    f.LlenarRegistroCódigo(QStringLiteral("7701"));
    EXPECT_FALSE(diálogos_->Mostró("No existe un producto con este código desea crearlo?"));
    EXPECT_EQ(Contar(QStringLiteral("Productos")), productos);
    EXPECT_EQ(Filas(QStringLiteral("SELECT IdProducto, Cantidad FROM PedidosDetalles WHERE IdPedido = ?"), {id.toLongLong()}),
              QStringList{"1|2"});
    f.Operación(1);
}

// Receiving: lines received 5, 0 and empty make one purchase line of 5 with
// the order line's price, package, VAT, discount and note; the purchase
// carries the order's saved supplier and header values, is numbered "OC", is
// posted by the conversion, and opens in its editor, which posts it again
// (balanced, in place of the first entry). The order keeps the purchase's id; a
// window opened while another edits it, or after the conversion, only shows it.
TEST_P(Pedidos, RecibirCreaUnaCompra) {
    const QString id = Pedido(1, "PD0100000003", 41);
    c_->Ejecutar(QStringLiteral("UPDATE Pedidos SET Descuento = 0.05, ValorDescuento = 1000, FacturarIvaDescuento = 1, "
                                "Contacto = 'Luis Mora' WHERE IdPedido = ?"),
                 {id.toLongLong()});
    Líneas(id, {{1, "6", "6", "12500", "0.19", "0.1", 70, "1"},
                {2, "2", "0", "23800", "0.19", "0", 12, "12"},
                {3, "4", nullptr, "3200", "0.05"}});
    Recibir f;
    f.Abrir(id, 0, 0);
    // A second workstation's window, opened before the conversion: the order
    // is being edited, so it only shows it.
    Recibir otra;
    otra.Abrir(id, 0, 0);
    EXPECT_TRUE(otra.SoloLectura());
    EXPECT_TRUE(otra.EnEdiciónAjena().startsWith(QStringLiteral("En edición por"))) << otra.EnEdiciónAjena().toStdString();
    EXPECT_EQ(f.LblCódigo->text(), "000003");
    // More than ordered is allowed with a warning; negative is refused.
    Celda(f.MS, 0, 4, QStringLiteral("CantidadRecibida"), Valor(QStringLiteral("7")), QStringLiteral("7"));
    EXPECT_TRUE(diálogos_->Mostró("La cantidad recibida es mayor que la pedida"));
    Celda(f.MS, 0, 4, QStringLiteral("CantidadRecibida"), Valor(QStringLiteral("-1")), QStringLiteral("-1"));
    EXPECT_TRUE(diálogos_->Mostró("La cantidad no puede ser negativa"));
    EXPECT_EQ(Campo("SELECT CantidadRecibida FROM PedidosDetalles WHERE IdPedido = ? AND IdProducto = 1", id.toLongLong()), D("7"));
    Celda(f.MS, 0, 4, QStringLiteral("CantidadRecibida"), Valor(QStringLiteral("5")), QStringLiteral("5"));
    // The supplier chosen by its document number is the one saved and bought from.
    Elegir(f.Txt[Recibir::kNit], 40, QStringLiteral("40|900123"));
    EXPECT_EQ(f.Txt[Recibir::kProveedor]->Text().Entero(), 40);
    f.show();
    const QImage imagen = f.grab().toImage();
    EXPECT_TRUE(imagen.save(Foto(QStringLiteral("pedido_recibir"), GetParam())));
    EXPECT_FALSE(f.LblCódigo->geometry().intersects(f.Txt[Recibir::kContacto]->geometry()));
    diálogos_->entradas = {QStringLiteral("1")};  // the company's first purchase number
    diálogos_->Limpiar();
    f.Operación(1);
    ASSERT_TRUE(f.Cerrada());
    EXPECT_TRUE(diálogos_->Mostró("Se va a crear una compra basada en esta orden ¿desea continuar?"));
    const QString compra = f.CompraCreada();
    ASSERT_GT(compra.toLongLong(), 0);
    EXPECT_EQ(Filas(QStringLiteral("SELECT IdProducto, Cantidad, PrecioUnidad, IdEmpaque, UnidadesxEmpaque, IvaPorcentaje, "
                                   "Descuento, IdTipoImpuesto, IdEmpresa, IdUsuario, Nota FROM ComprasDetalles WHERE IdCompra = ?"),
                    {compra.toLongLong()}),
              QStringList{"1|5|12500|70|1|0.19|0.1|1|1|7|Entregar en la puerta de atrás"});
    EXPECT_EQ(Filas(QStringLiteral("SELECT Numeración, IdProveedor, IdPedido, NúmeroFactura, Descuento, ValorDescuento, "
                                   "FacturarIvaDescuento, Contacto, FacturarIVA FROM Compras WHERE IdCompra = ?"),
                    {compra.toLongLong()}),
              QStringList{"OC0100000001|40|" + id + "|FV-'88' | A|0.05|1000|1|Luis Mora|1"});
    EXPECT_EQ(Filas(QStringLiteral("SELECT IdEstado, IdCompra, IdProveedor FROM Pedidos WHERE IdPedido = ?"), {id.toLongLong()}),
              QStringList{"1|" + compra + "|40"});
    {
        bool cuadra = false;
        const QStringList asiento = LíneasAsiento(2, compra.toLongLong(), &cuadra);
        EXPECT_TRUE(cuadra) << asiento.join(QStringLiteral("; ")).toStdString();
    }
    // The other window converts nothing and writes nothing.
    const QStringList antes = Todo();
    diálogos_->Limpiar();
    otra.Operación(1);
    otra.Operación(0);
    EXPECT_EQ(otra.CompraCreada(), "0");
    // Opened again, it is only shown.
    Recibir g;
    g.Abrir(id, 0, 0);
    EXPECT_TRUE(g.SoloLectura());
    g.Operación(1);
    g.Operación(0);
    EXPECT_EQ(g.CompraCreada(), "0");
    EXPECT_EQ(Todo(), antes);

    // The purchase opens in its editor through the opener and posts.
    bool visto = false;
    baseria::ConductorModal conductor([&](QDialog& d) {
        auto* e = dynamic_cast<cc::EditorCompra*>(&d);
        ASSERT_NE(e, nullptr);
        visto = true;
        EXPECT_EQ(e->MS->CantidadRegistros(), 1);
        EXPECT_EQ(e->Totales()[std::size_t(e->TotalBruto())], D("62500"));
        e->Operación(1);
    });
    EXPECT_EQ(baseria::AdministraciónLib().DocumentoBásico(1, compra, QStringLiteral("0|0|1|0|6")), compra);
    EXPECT_TRUE(visto);
    bool cuadra = false;
    const QStringList asiento = LíneasAsiento(2, compra.toLongLong(), &cuadra);
    EXPECT_TRUE(cuadra) << asiento.join(QStringLiteral("; ")).toStdString();
    EXPECT_EQ(Contar(QStringLiteral("AsientosContables"), QStringLiteral("TipoDocumento = 2 AND IdRegistro = ?"),
                     {compra.toLongLong()}),
              1);
}

// What receiving refuses or leaves as it was, each writing nothing: a declined
// question (the order's state unchanged), nothing received, a party that is
// not a supplier, a locked order, a fixed discount beyond the goods received
// (a purchase worth less than zero is neither created nor posted).
TEST_P(Pedidos, RecibirRechazos) {
    struct Caso {
        const char* nombre;
        long long proveedor;
        const char* recibida;
        unsigned char bloqueo;
        bool declinar;
        const char* mensaje;  // empty: none
        const char* valorDescuento = "0";  // the order's fixed discount
    };
    const Caso casos[] = {
        {"declinada", 40, "3", 0, true, ""},
        {"nada recibido", 40, "0", 0, false, "Ninguna línea de la orden tiene cantidad recibida"},
        {"no es proveedor", 42, "3", 0, false, "El tercero de la orden no está registrado como proveedor"},
        {"bloqueada", 40, "3", 1, false, ""},
        {"descuento fijo mayor que lo recibido", 40, "3", 0, false,
         "sus descuentos superan el valor de los productos. Una compra no puede valer menos de cero", "50000"},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        c_->Ejecutar(QStringLiteral("DELETE FROM Pedidos"));
        const QString id = Pedido(1, "PD0100000004", k.proveedor);
        c_->Ejecutar(QStringLiteral("UPDATE Pedidos SET ValorDescuento = ? WHERE IdPedido = ?"),
                     {D(k.valorDescuento), id.toLongLong()});
        Líneas(id, {{1, "3", k.recibida, "12500", "0.19"}, {3, "2", "0", "3200", "0.05"}});
        const QStringList antes = Todo();
        const long long asientos = Contar(QStringLiteral("AsientosContables"));
        diálogos_->entradas = {QStringLiteral("1")};  // the company's first purchase number, if asked
        diálogos_->Limpiar();
        if (k.declinar) diálogos_->respuestas.push_back(plataforma::No);
        Recibir f;
        f.Abrir(id, 0, k.bloqueo);
        f.Operación(1);
        if (k.declinar || k.bloqueo) {
            if (!f.Cerrada()) f.Operación(0);
            EXPECT_TRUE(f.Cerrada());
        } else {
            EXPECT_FALSE(f.Cerrada());
            EXPECT_TRUE(diálogos_->Mostró(QString::fromUtf8(k.mensaje)));
            f.Operación(0);
        }
        EXPECT_EQ(f.CompraCreada(), "0");
        EXPECT_EQ(Todo(), antes);
        EXPECT_EQ(Contar(QStringLiteral("AsientosContables")), asientos);
    }
}

// The supplier of a payment line: the two boxes keep in step, saving writes the
// contact of the name box and answers the line key, leaving answers "0" and
// writes nothing; through the registry, as the voucher editor opens it.
TEST_P(Pedidos, ProveedorDeLíneaDeEgreso) {
    const long long pago = c_->InsertarDevolviendoId(QStringLiteral("INSERT INTO Egresos (IdEmpresa) VALUES (1)"), {},
                                                     QStringLiteral("IdPago"))
                               .Entero();
    const long long número = c_->InsertarDevolviendoId(
                                   QStringLiteral("INSERT INTO EgresosDetalles (IdPago, Concepto, Valor, IdProveedor) "
                                                  "VALUES (?, 'Pago factura O''Neil | 1', 150000, 40)"),
                                   {pago}, QStringLiteral("Número"))
                               .Entero();
    auto proveedor = [&] { return Uno(QStringLiteral("SELECT IdProveedor FROM EgresosDetalles WHERE Número = ?"), {número}); };
    int vistas = 0;
    baseria::ConductorModal conductor([&](QDialog& d) {
        auto* f = dynamic_cast<SubProveedorEgreso*>(&d);
        ASSERT_NE(f, nullptr);
        ++vistas;
        EXPECT_EQ(f->Txt[0]->Text().Entero(), 40);
        EXPECT_EQ(f->Txt[1]->Text().Entero(), 40);
        if (vistas == 1) {
            Elegir(f->Txt[1], 41, QStringLiteral("41|800555|6024440000"));
            EXPECT_EQ(f->Txt[0]->Text().Entero(), 41);
            f->show();
            const QImage imagen = f->grab().toImage();
            EXPECT_TRUE(imagen.save(Foto(QStringLiteral("proveedor_egreso"), GetParam())));
            // Both captions fit inside the dialog, above their boxes.
            for (int i = 0; i < 2; ++i) {
                auto* l = f->findChild<QLabel*>(QStringLiteral("LblTítulos%1").arg(4 + i));
                ASSERT_NE(l, nullptr);
                EXPECT_TRUE(f->rect().contains(l->geometry()));
                EXPECT_LE(l->geometry().bottom(), f->Txt[i]->geometry().top());
            }
            f->Operación(0);
        } else if (vistas == 2) {
            Elegir(f->Txt[0], 41, QStringLiteral("41|Lácteos del Valle|6024440000"));
            EXPECT_EQ(f->Txt[1]->Text().Entero(), 41);
            f->Operación(1);
        }
    });
    EXPECT_EQ(baseria::AbrirPorNombre(QStringLiteral("SubProveedorEgreso"), {QString::number(número)}).value_or(QString()), "0");
    EXPECT_EQ(proveedor().Entero(), 40);
    EXPECT_EQ(baseria::AbrirPorNombre(QStringLiteral("SubProveedorEgreso"), {QString::number(número)}).value_or(QString()),
              QString::number(número));
    EXPECT_EQ(proveedor().Entero(), 41);
    EXPECT_EQ(vistas, 2);
}

INSTANCIAR_EN_AMBOS_MOTORES(Motores, Pedidos);

}  // namespace
