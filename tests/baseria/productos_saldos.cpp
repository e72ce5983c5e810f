// Stock balances on both engines: a scripted day of movements (a purchase, a
// void purchase, three sales of a dish with a recipe through the restaurant's
// order procedure, a sale by package, a void invoice, a loss, a void exit, a
// conversion, customer and supplier notes), after which every place that
// shows a balance (the view, the inventory view, the product search, the
// package search and the two scalar functions) answers the movements summed
// by hand, with the number of movements as the stock card.
#include "basedatos/contabilidad_fixture.h"
#include "basedatos/productos/saldos.h"
#include "soporte/bases_prueba.h"

#include <map>
#include <set>

namespace {

using plataforma::Decimal;
using plataforma::Valor;
using pruebas_contabilidad::ConDocumentos;

// The text must parse as a decimal, because the result of Leer is dereferenced without a check.
// Amounts are written as text such as "0.25" so that the expected sums are built from exact
// decimals and not from a binary double.
Decimal D(const char* t) { return *Decimal::Leer(QString::fromLatin1(t)); }

// Extends the document fixture, whose connection c_ the helpers use, with short ways to insert
// products and rows, sell through the order procedure, and compare the kept balances with the
// movements they come from.
class Saldos : public ConDocumentos {
protected:
    // The base set-up runs first because it provides c_; when it leaves none there is nothing to
    // prepare. The four tables are then emptied, so that entries, recipes and packages already in
    // the database do not enter sums worked out by hand.
    void SetUp() override {
        ConDocumentos::SetUp();
        if (!c_) return;
        for (const char* t : {"ProductosOtrasEntradas", "ProductoDetalle", "ProductosEmpaques", "PuntoVentaListaCocina"})
            c_->Ejecutar(QStringLiteral("DELETE FROM ") + QString::fromUtf8(t));
    }
    // Inserts a product and returns its generated id. The column names in extra must match valores
    // in number and order: "ListaInsumos, PrecioCosto" with two values gives three columns, name
    // included, and three placeholders. With no extra, just the name is written.
    long long Producto(const char* nombre, const QString& extra = {}, const plataforma::Valores& valores = {}) {
        plataforma::Valores v{QString::fromUtf8(nombre)};
        for (const Valor& x : valores) v.push_back(x);
        return c_->InsertarDevolviendoId(QStringLiteral("INSERT INTO Productos (NombreProducto%1) VALUES (?%2)")
                                             .arg(extra.isEmpty() ? QString() : QStringLiteral(", ") + extra,
                                                  QString(QStringLiteral(", ?")).repeated(int(valores.size()))),
                                         v, QStringLiteral("IdProducto"))
            .Entero();
    }
    // clave is the name of the key column whose generated value comes back; it must belong to the
    // table named in sql.
    long long Insertar(const QString& sql, const plataforma::Valores& v, const char* clave) {
        return c_->InsertarDevolviendoId(sql, v, QString::fromUtf8(clave)).Entero();
    }
    long long Vender(long long producto, long long mesa) { return Vender(*c_, producto, mesa); }
    // Sells one unit at a table through connection c and returns the highest invoice id of that
    // table. The id is read back with the fixture's Uno, not through c, so the sale must be
    // visible outside c by then. Sales at one table can share an invoice, so a test that wants a
    // separate one uses another table number.
    long long Vender(plataforma::Conexión& c, long long producto, long long mesa) {
        c.Ejecutar(QStringLiteral("EXEC AgregarProductoRestaurante @IdProducto='%1', @IdCliente='2', @CantCliente='1', "
                                    "@IdMesa='%2', @IdUsuario='7', @Observacion='', @IdCierre='0', @ProductosDetalles=''")
                         .arg(producto)
                         .arg(mesa));
        return Uno(QStringLiteral("SELECT MAX(IdFactura) FROM Facturas WHERE IdMesa = ?"), {mesa}).Entero();
    }
    // The kept balances that differ from the movements summed, one text per
    // product ("product: kept saldo/count, movements saldo/count"); empty when
    // they agree.
    std::string DiferenciasConLosMovimientos() {
        // Both maps go from product id to balance and number of movements, so that the two sources
        // can be compared pair by pair.
        std::map<long long, std::pair<Decimal, long long>> guardados, sumados;
        // Rows with zero balance and zero count are left out: a product whose movements are all
        // gone may keep such a row, while the grouped query below has no row for it.
        for (plataforma::Registros r = c_->Consultar(QStringLiteral(
                 "SELECT IdProducto, Saldo, Movimientos FROM ProductosExistencias WHERE Movimientos <> 0 OR Saldo <> 0"));
             !r.Fin(); r.MoverSiguiente())
            guardados[r.Campo(0).Entero()] = {r.Campo(1).Decimal(), r.Campo(2).Entero()};
        // Movements without a product are skipped, since no kept balance could answer for them.
        for (plataforma::Registros r = c_->Consultar(QStringLiteral(
                 "SELECT IdProducto, SUM(Entrada - Salida), count(*) FROM ProductosMovimientos WHERE IdProducto IS NOT NULL "
                 "GROUP BY IdProducto"));
             !r.Fin(); r.MoverSiguiente())
            sumados[r.Campo(0).Entero()] = {r.Campo(1).Decimal(), r.Campo(2).Entero()};
        QStringList diferencias;
        // The union of both sets of ids is walked, so a product known to just one side is compared
        // too.
        std::set<long long> productos;
        for (const auto& [id, _] : guardados) productos.insert(id);
        for (const auto& [id, _] : sumados) productos.insert(id);
        for (long long id : productos) {
            // The index operator creates a missing entry as zero balance and zero count, so a
            // product absent from one side counts there as unmoved.
            const auto g = guardados[id], m = sumados[id];
            // The count is compared as well as the balance, which catches movements that cancel
            // out: an entry and an exit of 5 leave the balance alone but add 2 to the count. A
            // difference reads like "7: 5/2, 4/2".
            if (g != m)
                diferencias << QStringLiteral("%1: %2/%3, %4/%5")
                                   .arg(id)
                                   .arg(g.first.Texto())
                                   .arg(g.second)
                                   .arg(m.first.Texto())
                                   .arg(m.second);
        }
        return diferencias.join(QStringLiteral("; ")).toStdString();
    }
};

TEST_P(Saldos, DíaGuionadoIgualALaSumaDeLosMovimientos) {
    // A package of 4 differs from the boxes of 12 bought and the box of 6 sold below, so a balance
    // in packages that used the wrong size would show.
    const long long empaque =
        Insertar(QStringLiteral("INSERT INTO ProductosEmpaques (NombreEmpaque, UnidadesxEmpaque) VALUES ('Caja x4', 4)"), {},
                 "Id");
    const long long harina = Producto("Harina", QStringLiteral("ListaInsumos, PrecioCosto"), {1, Decimal(3200)});
    const long long queso = Producto("Queso", QStringLiteral("ListaInsumos, PrecioCosto"), {1, Decimal(18000)});
    const long long gaseosa = Producto("Gaseosa", QStringLiteral("IdEmpaque, PrecioVenta"), {empaque, Decimal(3500)});
    const long long masa = Producto("Masa");
    // SWFormulaSalida is 1 and recipe rows follow, so a sale of this product also takes its
    // ingredients out. The name is a bound value, so its single quotes need no doubling in the
    // SQL.
    const long long pizza = Producto("Pizza 'napolitana'", QStringLiteral("SWFormulaSalida, PrecioVenta, IvaPorcentaje, ICO"),
                                     {1, Decimal(32000), D("0.19"), D("0.08")});
    // Has no movements at all; the readers must still return a row for it, with zero balance and
    // zero count.
    const long long nada = Producto("Sin movimientos");
    for (auto [componente, cantidad] : {std::pair{harina, D("0.25")}, std::pair{queso, D("0.1")}})
        c_->Ejecutar(QStringLiteral("INSERT INTO ProductoDetalle (IdProductoDetalle, IdProducto, Cantidad, Tipo) VALUES (?, ?, ?, 0)"),
                     {pizza, componente, cantidad});

    // A purchase (the drinks in boxes of 12), and a void one that brings nothing.
    const long long compra = Insertar(QStringLiteral("INSERT INTO Compras (IdEmpresa, IdProveedor, SwAnulado) VALUES (1, 3, 0)"),
                                      {}, "IdCompra");
    // The purchase is void from the start, so its line is added under a header that already does
    // not count.
    const long long anulada = Insertar(QStringLiteral("INSERT INTO Compras (IdEmpresa, IdProveedor, SwAnulado) VALUES (1, 3, 1)"),
                                       {}, "IdCompra");
    // The stock that enters is Cantidad times UnidadesxEmpaque; price, tax and discount are filled
    // in but must not affect the balance.
    const QString línea = QStringLiteral(
        "INSERT INTO ComprasDetalles (IdCompra, IdProducto, Cantidad, UnidadesxEmpaque, PrecioUnidad, IvaPorcentaje, "
        "Descuento) VALUES (?, ?, ?, ?, ?, 0.19, 0.05)");
    c_->Ejecutar(línea, {compra, harina, Decimal(10), Decimal(1), Decimal(3200)});
    c_->Ejecutar(línea, {compra, queso, Decimal(5), Decimal(1), Decimal(18000)});
    // 2 boxes of 12 bring in 24 units.
    c_->Ejecutar(línea, {compra, gaseosa, Decimal(2), Decimal(12), Decimal(30000)});
    // If the void header were ignored, flour would end at 106.75 instead of 6.75.
    c_->Ejecutar(línea, {anulada, harina, Decimal(100), Decimal(1), Decimal(3200)});

    // Three pizzas on table 5 (each takes its recipe out), one on table 6 whose
    // invoice is then voided (the pizza and its recipe come back).
    for (int i = 0; i < 3; ++i) Vender(pizza, 5);
    // A different table gives this pizza an invoice of its own.
    const long long anuladaVenta = Vender(pizza, 6);
    // Stops the test if both tables shared an invoice, because voiding it would then bring back
    // the three pizzas of table 5 as well and spoil the sums below.
    ASSERT_NE(anuladaVenta, Uno(QStringLiteral("SELECT MAX(IdFactura) FROM Facturas WHERE IdMesa = 5")).Entero());
    // State 2 marks the invoice void. Its lines and recipe exits stay in their tables, yet must
    // count neither in the balance nor in the number of movements.
    c_->Ejecutar(QStringLiteral("UPDATE Facturas SET IdEstado = 2 WHERE IdFactura = ?"), {anuladaVenta});
    // A box of 6 drinks sold on an invoice with a tip and a discount.
    const long long factura =
        Insertar(QStringLiteral("INSERT INTO Facturas (IdEmpresa, IdEstado, ValorPropina, DescuentoGlobal) VALUES (1, 0, 2000, 500)"),
                 {}, "IdFactura");
    // One package of 6 takes 6 units out. The tip and the discounts change money, not stock.
    c_->Ejecutar(QStringLiteral("INSERT INTO FacturasDetalles (IdFactura, IdProducto, Cantidad, UnidadesxEmpaque, PrecioUnidad, "
                                "IvaPorcentaje, Descuento) VALUES (?, ?, 1, 6, 21000, 0.19, 0.1)"),
                 {factura, gaseosa});
    // A loss, an exit voided afterwards, and a conversion of flour into dough.
    c_->Ejecutar(QStringLiteral("INSERT INTO ProductosOtrasSalidas (IdProducto, Cantidad, TipoMovimiento, SWPerdidas) "
                                "VALUES (?, 0.5, 4, 1)"),
                 {harina});
    c_->Ejecutar(QStringLiteral("INSERT INTO ProductosOtrasSalidas (IdProducto, Cantidad, SwAnulado) VALUES (?, 7, 1)"), {harina});
    // The id of this exit is kept because the entry of dough refers to it: 2 of flour go out and 3
    // of dough come in, each a movement of its own product.
    const long long conversión = Insertar(
        QStringLiteral("INSERT INTO ProductosOtrasSalidas (IdProducto, Cantidad, SwConvertir) VALUES (?, 2, 1)"), {harina},
        "IdSalida");
    c_->Ejecutar(QStringLiteral("INSERT INTO ProductosOtrasEntradas (IdProducto, Cantidad, IdMovimientoSalida) VALUES (?, 3, ?)"),
                 {masa, conversión});
    // A customer returns 2 drinks; a void customer note; 1 cheese goes back to the supplier.
    for (auto [anulado, cantidad] : {std::pair{0, 2}, std::pair{1, 9}}) {
        // The first round writes a live note for 2 drinks and the second a void one for 9; the
        // flag is on the header, so the line has to follow it. Only the 2 come back into stock.
        const long long nota = Insertar(QStringLiteral("INSERT INTO NotasDebito (IdEmpresa, SwAnulado) VALUES (1, ?)"),
                                        {anulado}, "IdNota");
        c_->Ejecutar(QStringLiteral("INSERT INTO NotasDebitoDetalles (IdNota, IdProducto, Cantidad) VALUES (?, ?, ?)"),
                     {nota, gaseosa, cantidad});
    }
    // A supplier note takes stock out, so cheese goes down by 1.
    const long long notaProveedor =
        Insertar(QStringLiteral("INSERT INTO NotasCrédito (IdEmpresa, IdProveedor, SwAnulado) VALUES (1, 3, 0)"), {}, "IdNota");
    c_->Ejecutar(QStringLiteral("INSERT INTO NotasCréditoDetalles (IdNota, IdProducto, Cantidad) VALUES (?, ?, 1)"),
                 {notaProveedor, queso});

    // What the readers must answer for one product. enEmpaques is the balance divided by the units
    // of the product's package, and equals saldo for a product without a package.
    struct Caso {
        long long producto;
        Decimal saldo;
        long long movimientos;
        Decimal enEmpaques;
    };
    // Flour is 10 - 0.75 - 0.5 - 2 = 6.75 in six movements: the purchase, three recipe exits, the
    // loss and the conversion. Cheese is 5 - 0.3 - 1 = 3.7 in five. The pizza was sold but never
    // entered, so it stands at -3. Void documents add nothing to either figure.
    const Caso casos[] = {
        {harina, D("10") - D("0.25") * 3 - D("0.5") - D("2"), 1 + 3 + 1 + 1, D("6.75")},
        {queso, D("5") - D("0.1") * 3 - D("1"), 1 + 3 + 1, D("3.7")},
        {gaseosa, D("24") - D("6") + D("2"), 3, D("5")},  // 20 units: 5 boxes of 4
        {pizza, D("-3"), 3, D("-3")},
        {masa, D("3"), 1, D("3")},
        {nada, D("0"), 0, D("0")},
    };
    for (const Caso& k : casos) {
        // Adds the product id to a failure message, since all the cases run through the same
        // checks.
        SCOPED_TRACE(k.producto);
        const plataforma::Valores id{k.producto};
        EXPECT_EQ(Uno(QStringLiteral("SELECT saldos FROM ProductosSaldos WHERE IdProducto = ?"), id).Decimal(), k.saldo);
        EXPECT_EQ(Uno(QStringLiteral("SELECT ContadorKardex FROM ProductosSaldos WHERE IdProducto = ?"), id).Entero(),
                  k.movimientos);
        EXPECT_EQ(Uno(QStringLiteral("SELECT Saldo FROM ProductosInventarios WHERE IdProducto = ?"), id).Decimal(), k.saldo);
        EXPECT_EQ(Uno(QStringLiteral("SELECT Saldo FROM ProductosConsulta WHERE IdProducto = ?"), id).Decimal(), k.saldo);
        EXPECT_EQ(Uno(QStringLiteral("SELECT ContadorKardex FROM ProductosConsulta WHERE IdProducto = ?"), id).Entero(),
                  k.movimientos);
        // The drinks are the case that tells this column from the plain balance: 20 units show
        // here as 5.
        EXPECT_EQ(Uno(QStringLiteral("SELECT SaldoEmpaque FROM ProductosConsulta WHERE IdProducto = ?"), id).Decimal(),
                  k.enEmpaques);
        // The row with IdPresentacion 0 shows the balance in units, so for the drinks it must
        // answer 20 and not 5.
        EXPECT_EQ(Uno(QStringLiteral("SELECT Saldos FROM ProductosEmpaqueBuscar WHERE IdProducto = ? AND IdPresentacion = 0"),
                      id)
                      .Decimal(),
                  k.saldo);
        EXPECT_EQ(Uno(QStringLiteral("SELECT SaldoProducto(?)"), id).Decimal(), k.saldo);
        // Here the function takes its argument from a column of a query, while the check at the
        // end passes it a bound value.
        EXPECT_EQ(Uno(QStringLiteral("SELECT IdKardex(IdProducto) FROM Productos WHERE IdProducto = ?"), id).Entero(),
                  k.movimientos);
    }
    // No product: no balance; an id without a product: nothing moved.
    EXPECT_TRUE(Uno(QStringLiteral("SELECT SaldoProducto(NULL)")).EsNulo());
    // An id that matches no product gives zero, unlike the NULL argument above, which gives NULL.
    EXPECT_EQ(Uno(QStringLiteral("SELECT SaldoProducto(?)"), {987654}).Decimal(), Decimal());
    EXPECT_EQ(Uno(QStringLiteral("SELECT IdKardex(?)"), {987654}).Entero(), 0);
}

// The kept balances through a day that writes, changes, voids and deletes
// movements of every kind, from two workstations: after each step every
// product's kept balance and count equal its movements summed.
TEST_P(Saldos, LosSaldosGuardadosSiguenALosMovimientos) {
    const long long harina = Producto("Harina", QStringLiteral("ListaInsumos, PrecioCosto"), {1, Decimal(3200)});
    const long long queso = Producto("Queso", QStringLiteral("ListaInsumos, PrecioCosto"), {1, Decimal(18000)});
    const long long gaseosa = Producto("Gaseosa", QStringLiteral("PrecioVenta, IvaPorcentaje"), {Decimal(3500), D("0.19")});
    const long long pizza = Producto("Pizza", QStringLiteral("SWFormulaSalida, PrecioVenta, IvaPorcentaje, ICO"),
                                     {1, Decimal(32000), D("0.19"), D("0.08")});
    for (auto [componente, cantidad] : {std::pair{harina, D("0.25")}, std::pair{queso, D("0.1")}})
        c_->Ejecutar(QStringLiteral("INSERT INTO ProductoDetalle (IdProductoDetalle, IdProducto, Cantidad, Tipo) VALUES (?, ?, ?, 0)"),
                     {pizza, componente, cantidad});
    // A second connection to the same database plays the other workstation. The steps use it
    // without checking, hence the assertion that follows.
    auto otra = pruebas_contabilidad::OtraConexión(*c_);
    ASSERT_TRUE(otra);
    // Ids that one step writes and later steps read. The steps capture them by reference, so they
    // depend on running in the order listed; a step moved earlier would work on id 0.
    long long compra = 0, anulable = 0, líneaGaseosa = 0, ventaAnulada = 0, notaCliente = 0, notaProveedor = 0,
              líneaNota = 0, salida = 0;
    // Each step pairs the text shown on failure with the work to do. Nothing runs while the list
    // is built, only in the loop after it.
    const std::vector<std::pair<const char*, std::function<void()>>> pasos = {
        {"purchases, one of them void, drinks in boxes of 12", [&] {
             compra = Insertar(QStringLiteral("INSERT INTO Compras (IdEmpresa, IdProveedor, SwAnulado) VALUES (1, 3, 0)"), {},
                               "IdCompra");
             anulable = Insertar(QStringLiteral("INSERT INTO Compras (IdEmpresa, IdProveedor, SwAnulado) VALUES (1, 3, 1)"),
                                 {}, "IdCompra");
             const QString línea = QStringLiteral(
                 "INSERT INTO ComprasDetalles (IdCompra, IdProducto, Cantidad, UnidadesxEmpaque, PrecioUnidad, "
                 "IvaPorcentaje, Descuento) VALUES (?, ?, ?, ?, ?, 0.19, 0.05)");
             c_->Ejecutar(línea, {compra, harina, D("10.5"), Decimal(1), Decimal(3200)});
             c_->Ejecutar(línea, {compra, queso, Decimal(5), Decimal(1), Decimal(18000)});
             c_->Ejecutar(línea, {compra, gaseosa, Decimal(2), Decimal(12), Decimal(30000)});
             c_->Ejecutar(línea, {anulable, harina, Decimal(100), Decimal(1), Decimal(3200)});
         }},
        {"the void purchase is restored, the good one changes a line", [&] {
             // Only the header changes, yet the balance of its line has to follow: flour goes from
             // 10.5 to 110.5.
             c_->Ejecutar(QStringLiteral("UPDATE Compras SET SwAnulado = 0 WHERE IdCompra = ?"), {anulable});
             // Both factors of the quantity change at once: the drinks go from 2 x 12 = 24 units
             // to 3 x 6 = 18.
             c_->Ejecutar(QStringLiteral("UPDATE ComprasDetalles SET Cantidad = 3, UnidadesxEmpaque = 6 WHERE IdCompra = ? "
                                         "AND IdProducto = ?"),
                          {compra, gaseosa});
         }},
        {"pizzas on two tables from two workstations", [&] {
             for (int i = 0; i < 3; ++i) Vender(pizza, 5);
             Vender(*otra, pizza, 6);
             // Table 7 is used for this sale alone, so voiding its invoice later leaves the pizzas
             // of tables 5 and 6 sold.
             ventaAnulada = Vender(*otra, pizza, 7);
         }},
        {"an invoice with a tip and a discount sells drinks", [&] {
             const long long factura = Insertar(
                 QStringLiteral("INSERT INTO Facturas (IdEmpresa, IdEstado, ValorPropina, DescuentoGlobal) VALUES (1, 0, 2000, 500)"),
                 {}, "IdFactura");
             // The line is sold as 1 x 6 and changed to 2 x 6 just below, so the kept balance must
             // replace the 6 units with 12 and not add them up to 18.
             líneaGaseosa = Insertar(QStringLiteral("INSERT INTO FacturasDetalles (IdFactura, IdProducto, Cantidad, "
                                                    "UnidadesxEmpaque, PrecioUnidad, IvaPorcentaje, Descuento) VALUES "
                                                    "(?, ?, 1, 6, 21000, 0.19, 0.1)"),
                                     {factura, gaseosa}, "Número");
             c_->Ejecutar(QStringLiteral("UPDATE FacturasDetalles SET Cantidad = 2 WHERE Número = ?"), {líneaGaseosa});
         }},
        {"an invoice is voided: its dish and recipe come back", [&] {
             c_->Ejecutar(QStringLiteral("UPDATE Facturas SET IdEstado = 2 WHERE IdFactura = ?"), {ventaAnulada});
         }},
        {"a line is deleted with its recipe", [&] {
             // The procedure wants the number of a line, and the table number is on the invoice,
             // hence the join. The highest number is the last pizza line of table 5.
             const long long número =
                 Uno(QStringLiteral("SELECT MAX(Número) FROM FacturasDetalles d JOIN Facturas f ON f.IdFactura = d.IdFactura "
                                    "WHERE f.IdMesa = 5"))
                     .Entero();
             c_->Ejecutar(QStringLiteral("EXEC BorrarProducto @Numero='%1'").arg(número));
         }},
        {"the lines of the void invoice are deleted", [&] {
             // These lines stopped counting when their invoice was voided, so deleting them must
             // not give the stock back a second time.
             c_->Ejecutar(QStringLiteral("DELETE FROM FacturasDetalles WHERE IdFactura = ?"), {ventaAnulada});
         }},
        {"losses, a void exit, a conversion", [&] {
             c_->Ejecutar(QStringLiteral("INSERT INTO ProductosOtrasSalidas (IdProducto, Cantidad, TipoMovimiento, SWPerdidas) "
                                         "VALUES (?, 0.5, 4, 1)"),
                          {harina});
             // Written live and voided by the update that follows, so the 7 must first leave the
             // balance and then return to it.
             salida = Insertar(QStringLiteral("INSERT INTO ProductosOtrasSalidas (IdProducto, Cantidad) VALUES (?, 7)"),
                               {queso}, "IdSalida");
             c_->Ejecutar(QStringLiteral("UPDATE ProductosOtrasSalidas SET SwAnulado = 1 WHERE IdSalida = ?"), {salida});
             const long long conversión = Insertar(
                 QStringLiteral("INSERT INTO ProductosOtrasSalidas (IdProducto, Cantidad, SwConvertir) VALUES (?, 2, 1)"),
                 {harina}, "IdSalida");
             // The entry comes from the other workstation and points to an exit written by the
             // first one.
             otra->Ejecutar(QStringLiteral("INSERT INTO ProductosOtrasEntradas (IdProducto, Cantidad, IdMovimientoSalida) "
                                           "VALUES (?, 3, ?)"),
                            {pizza, conversión});
         }},
        {"customer and supplier notes", [&] {
             notaCliente = Insertar(QStringLiteral("INSERT INTO NotasDebito (IdEmpresa, SwAnulado) VALUES (1, 0)"), {}, "IdNota");
             c_->Ejecutar(QStringLiteral("INSERT INTO NotasDebitoDetalles (IdNota, IdProducto, Cantidad, PrecioUnidad, "
                                         "IvaPorcentaje) VALUES (?, ?, 2, 3500, 0.19)"),
                          {notaCliente, gaseosa});
             notaProveedor = Insertar(
                 QStringLiteral("INSERT INTO NotasCrédito (IdEmpresa, IdProveedor, SwAnulado) VALUES (1, 3, 0)"), {}, "IdNota");
             // líneaNota is overwritten on each round and ends with the second line, the flour
             // one. The next step relies on this order: it moves the flour line and deletes the
             // cheese one.
             for (long long p : {queso, harina})
                 líneaNota = Insertar(QStringLiteral("INSERT INTO NotasCréditoDetalles (IdNota, IdProducto, Cantidad) "
                                                     "VALUES (?, ?, 1)"),
                                      {notaProveedor, p}, "Número");
         }},
        {"a note line moves to another product, a note is voided, a note line is deleted", [&] {
             // One update touches two products: flour must get its 1 back and the drinks must lose
             // 1.
             c_->Ejecutar(QStringLiteral("UPDATE NotasCréditoDetalles SET IdProducto = ? WHERE Número = ?"), {gaseosa, líneaNota});
             // Voiding the customer's note takes the 2 returned drinks out again.
             c_->Ejecutar(QStringLiteral("UPDATE NotasDebito SET SwAnulado = 1 WHERE IdNota = ?"), {notaCliente});
             // Deletes the other line of the supplier note, so cheese recovers its 1.
             c_->Ejecutar(QStringLiteral("DELETE FROM NotasCréditoDetalles WHERE Número <> ? AND IdNota = ?"),
                          {líneaNota, notaProveedor});
         }},
        {"a purchase is voided, then deleted with its lines", [&] {
             // Two different purchases: this one is voided and keeps its lines, while the one in
             // compra is deleted, header first and lines after. Neither may leave a movement, as
             // the last check of the test confirms.
             c_->Ejecutar(QStringLiteral("UPDATE Compras SET SwAnulado = 1 WHERE IdCompra = ?"), {anulable});
             c_->Ejecutar(QStringLiteral("DELETE FROM Compras WHERE IdCompra = ?"), {compra});
             c_->Ejecutar(QStringLiteral("DELETE FROM ComprasDetalles WHERE IdCompra = ?"), {compra});
         }},
    };
    // The comparison runs after each step, so the first step named in a failure is the one that
    // broke the balance. The checks do not stop the test, and a difference can therefore show
    // again in the steps after it.
    for (const auto& [paso, hacer] : pasos) {
        SCOPED_TRACE(paso);
        hacer();
        EXPECT_EQ(DiferenciasConLosMovimientos(), "");
    }
    // The day moved every product, and the void documents moved none of theirs.
    for (long long p : {harina, queso, gaseosa, pizza})
        EXPECT_GT(Uno(QStringLiteral("SELECT IdKardex(?)"), {p}).Entero(), 0) << p;
    // The only customer note was voided, so no movement of that origin may remain, not even one
    // with zero quantities.
    EXPECT_EQ(Uno(QStringLiteral("SELECT count(*) FROM ProductosMovimientos WHERE Origen = 'NotaCliente'")).Entero(), 0);
    EXPECT_EQ(Uno(QStringLiteral("SELECT count(*) FROM ProductosMovimientos WHERE Origen = 'Compra'")).Entero(), 0);
}

// Deleting an order line before it is paid gives its recipe back.
TEST_P(Saldos, BorrarLaLíneaDevuelveLaReceta) {
    // One bread takes 0.2 of flour. Neither product has any entry, so the balance after the sale
    // is just -0.2 and after the deletion exactly zero.
    const long long harina = Producto("Harina", QStringLiteral("ListaInsumos"), {1});
    const long long pan = Producto("Pan", QStringLiteral("SWFormulaSalida"), {1});
    c_->Ejecutar(QStringLiteral("INSERT INTO ProductoDetalle (IdProductoDetalle, IdProducto, Cantidad, Tipo) VALUES (?, ?, 0.2, 0)"),
                 {pan, harina});
    Vender(pan, 8);
    EXPECT_EQ(Uno(QStringLiteral("SELECT SaldoProducto(?)"), {harina}).Decimal(), D("-0.2"));
    // The procedure deletes by line number, so the number of the bread's line is looked up first.
    const long long número = Uno(QStringLiteral("SELECT MAX(Número) FROM FacturasDetalles WHERE IdProducto = ?"), {pan}).Entero();
    c_->Ejecutar(QStringLiteral("EXEC BorrarProducto @Numero='%1'").arg(número));
    EXPECT_EQ(Uno(QStringLiteral("SELECT SaldoProducto(?)"), {harina}).Decimal(), Decimal());
    EXPECT_EQ(Uno(QStringLiteral("SELECT SaldoProducto(?)"), {pan}).Decimal(), Decimal());
}

// The header of a void invoice cannot go while it has lines: were it deleted,
// its lines (and their recipe exits) would count as sales again in every
// reader. The lines of a live invoice and of an open account not yet invoiced
// (invoice 0) go on counting, and a void header without lines can be deleted.
TEST_P(Saldos, LaFacturaAnuladaNoSeBorraConLíneas) {
    const long long harina = Producto("Harina", QStringLiteral("ListaInsumos, PrecioCosto"), {1, Decimal(3200)});
    const long long pizza = Producto("Pizza", QStringLiteral("SWFormulaSalida, PrecioVenta, IvaPorcentaje, ICO"),
                                     {1, Decimal(32000), D("0.19"), D("0.08")});
    const long long gaseosa = Producto("Gaseosa", QStringLiteral("PrecioVenta, IvaPorcentaje"), {Decimal(3500), D("0.19")});
    // Named because the recipe row and the expected flour balance must use the same amount.
    const Decimal receta = D("0.25");
    c_->Ejecutar(QStringLiteral("INSERT INTO ProductoDetalle (IdProductoDetalle, IdProducto, Cantidad, Tipo) VALUES (?, ?, ?, 0)"),
                 {pizza, harina, receta});
    // Opening stock as plain entries: 10 of flour, 5 pizzas and 24 drinks.
    for (auto [producto, cantidad] : {std::pair{harina, D("10")}, std::pair{pizza, D("5")}, std::pair{gaseosa, D("24")}})
        c_->Ejecutar(QStringLiteral("INSERT INTO ProductosOtrasEntradas (IdProducto, Cantidad) VALUES (?, ?)"),
                     {producto, cantidad});
    // Every reader of one product's balance, by name.
    auto lectores = [&](long long p) {
        const plataforma::Valores id{p};
        // Returning all the answers in one map lets a single comparison cover them, and a failure
        // prints which reader differs. The sum of the movements is among them as the reference for
        // the rest.
        return std::map<std::string, Decimal>{
            {"ProductosSaldos", Uno(QStringLiteral("SELECT saldos FROM ProductosSaldos WHERE IdProducto = ?"), id).Decimal()},
            {"ProductosInventarios",
             Uno(QStringLiteral("SELECT Saldo FROM ProductosInventarios WHERE IdProducto = ?"), id).Decimal()},
            {"ProductosConsulta", Uno(QStringLiteral("SELECT Saldo FROM ProductosConsulta WHERE IdProducto = ?"), id).Decimal()},
            {"ProductosEmpaqueBuscar",
             Uno(QStringLiteral("SELECT Saldos FROM ProductosEmpaqueBuscar WHERE IdProducto = ? AND IdPresentacion = 0"), id)
                 .Decimal()},
            {"ProductosMovimientos",
             Uno(QStringLiteral("SELECT COALESCE(SUM(Entrada - Salida), 0) FROM ProductosMovimientos WHERE IdProducto = ?"), id)
                 .Decimal()},
            {"SaldoProducto", Uno(QStringLiteral("SELECT SaldoProducto(?)"), id).Decimal()},
        };
    };
    // The expected map when the readers agree. Its names must match those in lectores exactly,
    // because comparing maps compares keys too: a reader added to one has to be added to the
    // other.
    auto todosEn = [](Decimal saldo) {
        std::map<std::string, Decimal> m;
        for (const char* n : {"ProductosSaldos", "ProductosInventarios", "ProductosConsulta", "ProductosEmpaqueBuscar",
                              "ProductosMovimientos", "SaldoProducto"})
            m[n] = saldo;
        return m;
    };
    // Taken before any sale, to prove later that voiding the account and deleting its rows lead
    // back to these same answers.
    const auto antesPizza = lectores(pizza), antesHarina = lectores(harina);

    // Three pizzas on one table through the order procedure; the account is voided.
    long long anulada = 0;
    // The three sales share the table's account, so the last id returned stands for all of them,
    // and voiding that one invoice must bring back three pizzas.
    for (int i = 0; i < 3; ++i) anulada = Vender(pizza, 9);
    EXPECT_EQ(lectores(pizza), todosEn(D("5") - D("3")));
    // 10 - 0.25 x 3 = 9.25 of flour, with the pizza at 5 - 3 = 2.
    EXPECT_EQ(lectores(harina), todosEn(D("10") - receta * 3));
    c_->Ejecutar(QStringLiteral("UPDATE Facturas SET IdEstado = 2 WHERE IdFactura = ?"), {anulada});
    EXPECT_EQ(lectores(pizza), antesPizza);
    EXPECT_EQ(lectores(harina), antesHarina);

    // The ordinary sales beside it: 2 boxes of 6 drinks on a live invoice with a
    // tip and a discount, and 5 drinks on an open account not yet invoiced.
    const long long viva = Insertar(
        QStringLiteral("INSERT INTO Facturas (IdEmpresa, IdEstado, ValorPropina, DescuentoGlobal) VALUES (1, 0, 2000, 500)"), {},
        "IdFactura");
    // A sale line to insert: factura 0 stands for the open account, and the stock sold is cantidad
    // times unidades.
    struct Venta {
        long long factura;
        Decimal cantidad, unidades;
    };
    const Venta ventas[] = {{viva, D("2"), D("6")}, {0, D("5"), D("1")}};
    Decimal vendidas;
    for (const Venta& v : ventas) {
        c_->Ejecutar(QStringLiteral("INSERT INTO FacturasDetalles (IdFactura, IdProducto, Cantidad, UnidadesxEmpaque, "
                                    "PrecioUnidad, IvaPorcentaje, Descuento) VALUES (?, ?, ?, ?, 3500, 0.19, 0.1)"),
                     {v.factura, gaseosa, v.cantidad, v.unidades});
        // Adds up 2 x 6 and then 5 x 1, 17 units in all, which leaves 24 - 17 = 7 drinks.
        vendidas = vendidas + v.cantidad * v.unidades;
    }
    const auto gaseosaVendida = todosEn(D("24") - vendidas);
    EXPECT_EQ(lectores(gaseosa), gaseosaVendida);

    // Deleting the void header while it has lines is refused, with the reason,
    // and changes nothing.
    try {
        // The deletion has to throw. If it returns, the next line records a failure and the test
        // goes on to check the balances.
        c_->Ejecutar(QStringLiteral("DELETE FROM Facturas WHERE IdFactura = ?"), {anulada});
        ADD_FAILURE() << "the void invoice's header was deleted with its lines";
    } catch (const plataforma::ErrorBaseDatos& e) {
        // Looks for the text inside the message instead of comparing the whole, which leaves room
        // for anything around it.
        EXPECT_TRUE(e.Mensaje().contains(QString::fromUtf8(basedatos::kFacturaAnuladaConLíneas))) << e.Mensaje().toStdString();
    }
    // The refusal must leave the header in place, and with it the void state its lines depend on.
    EXPECT_EQ(Contar(QStringLiteral("Facturas"), QStringLiteral("IdFactura = ?"), {anulada}), 1);
    EXPECT_EQ(lectores(pizza), antesPizza);
    EXPECT_EQ(lectores(harina), antesHarina);
    EXPECT_EQ(lectores(gaseosa), gaseosaVendida);
    EXPECT_EQ(DiferenciasConLosMovimientos(), "");

    // Its recipe exits and lines first, then the header: the balances stay.
    c_->Ejecutar(QStringLiteral("DELETE FROM ProductosOtrasSalidas WHERE NúmeroVenta IN (SELECT Número FROM FacturasDetalles "
                                "WHERE IdFactura = ?)"),
                 {anulada});
    c_->Ejecutar(QStringLiteral("DELETE FROM FacturasDetalles WHERE IdFactura = ?"), {anulada});
    // The same statement refused above now succeeds, since no line is left under the header.
    c_->Ejecutar(QStringLiteral("DELETE FROM Facturas WHERE IdFactura = ?"), {anulada});
    EXPECT_EQ(Contar(QStringLiteral("Facturas"), QStringLiteral("IdFactura = ?"), {anulada}), 0);
    EXPECT_EQ(lectores(pizza), antesPizza);
    EXPECT_EQ(lectores(harina), antesHarina);
    // The live invoice's header is not held back; its lines still count.
    c_->Ejecutar(QStringLiteral("DELETE FROM Facturas WHERE IdFactura = ?"), {viva});
    EXPECT_EQ(lectores(gaseosa), gaseosaVendida);
    EXPECT_EQ(DiferenciasConLosMovimientos(), "");
}

// A parameterized suite has no tests to run until it is instantiated; this line does it for
// Saldos.
DOCUMENTOS_EN_AMBOS_MOTORES(Saldos);

// A database made before the entry editor's columns, the balance views and
// the kept balances opens and gets them; its old movements count in the
// balance.
class EsquemaSaldos : public ::testing::TestWithParam<pruebas::MotorPrueba> {};

// A product with an entry of 25 and a sale of 2 packages of 2: 21 in stock.
long long ArrozEntradoYVendido(plataforma::Conexión& c) {
    // Writes through the connection it is given and not through a fixture, so that a test can call
    // it either before or after the schema is brought up to date.
    const long long id =
        c.InsertarDevolviendoId(QStringLiteral("INSERT INTO Productos (NombreProducto) VALUES ('Arroz')"), {}, QStringLiteral("IdProducto"))
            .Entero();
    c.Ejecutar(QStringLiteral("INSERT INTO ProductosOtrasEntradas (IdProducto, Cantidad) VALUES (?, 25)"), {id});
    // Invoice 0 is an open account, so the line counts as a sale with no header: 25 - 2 x 2 = 21,
    // in two movements.
    c.Ejecutar(QStringLiteral("INSERT INTO FacturasDetalles (IdFactura, IdProducto, Cantidad, UnidadesxEmpaque) VALUES (0, ?, 2, 2)"),
               {id});
    return id;
}

TEST_P(EsquemaSaldos, UnaBaseAnteriorRecibeColumnasYSaldos) {
    // The engine's functions are registered before the connection opens.
    basedatos::RegistrarProcedimientosYFunciones();
    auto c = pruebas::BaseVacía(GetParam());
    SALTAR_SIN_MOTOR(c);
    // The columns an older database lacks. They are taken out of the schema first and looked for
    // again after the update.
    const QStringList nuevas{"TipoMovimiento", "IdEmpresa", "IdClienteProveedor", "NúmeroDocumento", "Referencia",
                             "Talla", "Descripción", "IdKardex", "Existencia"};
    // The older database is made from today's schema by removing parts of a local copy, so
    // whatever else the schema holds stays as it is today.
    basedatos::Esquema antes = basedatos::EsquemaEmpresa();
    for (basedatos::Tabla& t : antes.tablas)
        if (t.nombre == QLatin1String("ProductosOtrasEntradas"))
            std::erase_if(t.columnas, [&](const basedatos::Columna& k) { return nuevas.contains(k.nombre); });
    // A view goes if its name or its SQL mentions anything being removed; otherwise creating it
    // would fail on a missing view, table or column. Views that read ProductosOtrasEntradas go as
    // well, because that table has just lost columns.
    std::erase_if(antes.vistas, [](const basedatos::Vista& v) {
        return v.nombre.startsWith(QLatin1String("ProductosMovimientos")) || v.nombre == QLatin1String("ProductosKardex") ||
               v.sql.contains(QLatin1String("ProductosKardex")) || v.sql.contains(QLatin1String("ProductosMovimientos")) ||
               v.sql.contains(QLatin1String("ProductosSaldos")) || v.sql.contains(QLatin1String("ProductosExistencias")) ||
               v.sql.contains(QLatin1String("ProductosOtrasEntradas"));
    });
    // Nor the kept balances and their triggers.
    std::erase_if(antes.tablas, [](const basedatos::Tabla& t) { return t.nombre == QLatin1String("ProductosExistencias"); });
    // Scripts that mention the kept balances would refer to a table that is no longer in this
    // schema, so they are taken out for both engines.
    for (auto* guiones : {&antes.guionesSQLite, &antes.guionesPostgreSQL})
        std::erase_if(*guiones, [](const QString& g) { return g.contains(QLatin1String("Existencias")); });
    basedatos::AplicarEsquema(*c, antes);
    // Makes sure the starting point really lacks the balances; without this the checks below could
    // pass on a database that had them all along.
    ASSERT_FALSE(basedatos::ExisteVista(*c, QStringLiteral("ProductosSaldos")));
    // These movements are written while no trigger keeps a balance, so the 21 expected later can
    // only come from the update counting existing rows.
    const long long id = ArrozEntradoYVendido(*c);

    basedatos::CrearOActualizarEsquema(*c);

    const QStringList columnas = basedatos::ColumnasEnBase(*c, QStringLiteral("ProductosOtrasEntradas"));
    // Case is ignored because PostgreSQL stores unquoted names in lower case.
    for (const QString& n : nuevas) EXPECT_TRUE(columnas.contains(n, Qt::CaseInsensitive)) << n.toStdString();
    EXPECT_EQ(c->Consultar(QStringLiteral("SELECT Saldo FROM ProductosInventarios WHERE IdProducto = ?"), {id}).Campo(0).Decimal(),
              Decimal(21));
    EXPECT_EQ(c->Consultar(QStringLiteral("SELECT SaldoProducto(?)"), {id}).Campo(0).Decimal(), Decimal(21));
    EXPECT_EQ(c->Consultar(QStringLiteral("SELECT IdKardex(?)"), {id}).Campo(0).Entero(), 2);
    // From then on the triggers keep it.
    c->Ejecutar(QStringLiteral("INSERT INTO ProductosOtrasEntradas (IdProducto, Cantidad) VALUES (?, 4)"), {id});
    EXPECT_EQ(c->Consultar(QStringLiteral("SELECT SaldoProducto(?)"), {id}).Campo(0).Decimal(), Decimal(25));
    // On PostgreSQL the upgraded table leaves room on its pages for the rows'
    // new versions, so that a movement's update stays on the page.
    if (c->motor() == plataforma::Motor::PostgreSQL) {
        // The table name is in lower case, as the server's catalogue holds it. A fillfactor of 20
        // makes inserts fill a page to 20 percent and keep the rest for updated rows.
        EXPECT_TRUE(c->Consultar(QStringLiteral("SELECT array_to_string(reloptions, ',') FROM pg_class WHERE relname = "
                                                "'productosexistencias'"))
                        .Campo(0)
                        .Texto()
                        .contains(QLatin1String("fillfactor=20"))); }
}

// On PostgreSQL the balance triggers fire after the invoice totals ones (the
// server fires a table's triggers in name order), so that the balance row all
// workstations update is locked last. A database whose balance triggers still
// carry their former names gets them renamed on opening, never doubled.
TEST_P(EsquemaSaldos, LosSaldosSeDisparanAlFinalYNoSeDuplicanAlActualizar) {
    basedatos::RegistrarProcedimientosYFunciones();
    auto c = pruebas::BaseVacía(GetParam());
    SALTAR_SIN_MOTOR(c);
    if (c->motor() != plataforma::Motor::PostgreSQL) GTEST_SKIP() << "SQLite has one writer at a time";
    basedatos::Esquema antes = basedatos::EsquemaEmpresa();
    // Gives the balance triggers their former names in the creation scripts, so the first schema
    // applied looks like a database from before the change of name.
    for (QString& g : antes.guionesPostgreSQL)
        g.replace(QLatin1String("CREATE TRIGGER Saldos_"), QLatin1String("CREATE TRIGGER Existencias_"));
    basedatos::AplicarEsquema(*c, antes);
    basedatos::CrearOActualizarEsquema(*c);

    QStringList disparadores;
    // Triggers the server creates for its own use, such as those behind foreign keys, are left
    // out. Sorting by name puts the list in firing order.
    for (plataforma::Registros r = c->Consultar(QStringLiteral(
             "SELECT tgname FROM pg_trigger WHERE tgrelid = 'facturasdetalles'::regclass AND NOT tgisinternal ORDER BY tgname"));
         !r.Fin(); r.MoverSiguiente())
        disparadores << r.Campo(0).Texto();
    // With a single trigger the check on the last one would prove nothing about order, so at least
    // two are required.
    ASSERT_GE(disparadores.size(), 2) << disparadores.join(u' ').toStdString();
    EXPECT_TRUE(disparadores.last().startsWith(QLatin1String("saldos_"))) << disparadores.join(u' ').toStdString();
    // A trigger left under its former name would work beside the renamed one and count each
    // movement twice.
    EXPECT_EQ(disparadores.filter(QStringLiteral("existencias_")).size(), 0) << disparadores.join(u' ').toStdString();

    // The sums confirm it: with doubled triggers the entry would count 50 and the sale 8, giving
    // 42 in place of 21.
    const long long id = ArrozEntradoYVendido(*c);
    EXPECT_EQ(c->Consultar(QStringLiteral("SELECT SaldoProducto(?)"), {id}).Campo(0).Decimal(), Decimal(21));
    EXPECT_EQ(c->Consultar(QStringLiteral("SELECT Saldo FROM ProductosInventarios WHERE IdProducto = ?"), {id}).Campo(0).Decimal(),
              Decimal(21));
}

// Runs the schema tests once per engine; they have their own suite because they start from an
// empty database instead of the document fixture.
INSTANCIAR_EN_AMBOS_MOTORES(Motores, EsquemaSaldos);

}  // namespace
