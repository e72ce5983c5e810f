// The general product editor on both engines: the sale price from the cost,
// the package prices rounded up to the hundred, the component quantities from
// the weight, the linked accounts of the sales account, leaving a new product
// (nothing of the opening remains), and its opening through the
// mixed-document opener with a picture of every page.
#include "basedatos/contabilidad_fixture.h"
#include "conexion_que_falla.h"
#include "baseria/abridores/abridores_publicos.h"
#include "baseria/formularios/modal.h"
#include "productos_fotos.h"
#include "baseria/productos/sub_producto.h"
#include "telarin/barras/barrt.h"
#include "telarin/grid/grid_editable.h"
#include "telarin/textbox/textbox.h"

#include <QCoreApplication>
#include <QDir>
#include <QRegularExpression>

namespace {

using baseria::productos::SubProducto;
using plataforma::Decimal;
using plataforma::Valor;
using pruebas_contabilidad::ConDocumentos;
using G = SubProducto;

// Each test inserts its own rows, opens the editor on a product id, types through Teclear or emits
// a grid's or bar's signal, and then compares the boxes and the tables with numbers worked out by
// hand. Operación(1) saves and Operación(0) leaves; a form is used only after AbrirGeneral has
// returned true. The fixture's connection c_ is shared by the forms and the queries, so a test
// that swaps the shared connection puts it back. D reads the expected numbers as exact decimals
// and dereferences the result unchecked, so its text must be a valid number.
Decimal D(const char* texto) { return *Decimal::Leer(QString::fromUtf8(texto)); }

class General : public ConDocumentos {
protected:
    // The base class runs first because c_ comes from it; with no connection there is nothing to
    // prepare. Emptying these tables lets the tests count whole tables and insert packages under
    // the fixed ids 5 and 6. Productos is not emptied, so a test that counts it takes the number
    // beforehand.
    void SetUp() override {
        ConDocumentos::SetUp();
        if (!c_) return;
        for (const char* t : {"ProductoDetalle", "ProductosListaPrecio", "ProductosEmpaques"})
            c_->Ejecutar(QStringLiteral("DELETE FROM ") + QString::fromUtf8(t));
    }
    // Returns the id the database gave the new row. The second argument goes to ListaInsumos: the
    // tests pass 1 for products that serve as components of another one.
    long long Producto(const QString& nombre, int insumo = 0) {
        return c_->InsertarDevolviendoId(QStringLiteral("INSERT INTO Productos (NombreProducto, ListaInsumos, IdUsuario) "
                                                        "VALUES (?, ?, 7)"),
                                         {nombre, insumo}, QStringLiteral("IdProducto"))
            .Entero();
    }
    // The value goes in before the signal, so a handler that reads the box instead of the argument
    // also finds the new value.
    static void Teclear(telarin::TextBox* t, const Valor& v) {
        t->setText(v);
        emit t->CambioValor(v);
    }
};

TEST_P(General, PrecioDeVentaDesdeElCosto) {
    struct Caso {
        const char* nombre;
        const char* ganancia;
        const char* ivaIncluido;
        const char* facturarIva;
        const char* precio;
    };
    // With cost 1000 and margin 0.3 the base price is 1000 × 1.3 = 1300. The 19 % VAT is added
    // only when prices include it and the company does not invoice it: 1300 × 1.19 = 1547. A
    // margin of 0 calculates nothing, so the stored 5000 stays.
    const Caso casos[] = {{"sin IVA incluido", "0.3", "0", "1", "1300"},
                          {"IVA incluido y la empresa no factura IVA", "0.3", "1", "0", "1547"},
                          {"IVA incluido y la empresa factura IVA", "0.3", "1", "1", "1300"},
                          {"ganancia 0", "0", "1", "0", "5000"}};
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        // These settings are shared by the whole program and decide the price formula, so each
        // case sets both before its editor opens.
        comun::VariablesBaseria().SWIvaIncluido = QString::fromUtf8(k.ivaIncluido);
        comun::VariablesBaseria().FacturarIVA = QString::fromUtf8(k.facturarIva);
        const long long id = Producto(QStringLiteral("Cuaderno"));
        // The starting price of 5000 differs from every calculated price, which tells a price left
        // alone from one worked out. Margin and VAT are stored as fractions, 0.19 for 19 %.
        c_->Ejecutar(QStringLiteral("UPDATE Productos SET PorcentajeGanancia = ?, IvaPorcentaje = 0.19, PrecioVenta = 5000 "
                                    "WHERE IdProducto = ?"),
                     {D(k.ganancia), id});
        G f;
        ASSERT_TRUE(f.AbrirGeneral(QString::number(id), 0, 0));
        Teclear(f.Txt[G::kCosto], Valor(D("1000")));
        // The price must be in the box as soon as the cost changes, before any save; the query
        // after Operación(1) then shows that the same number was written.
        EXPECT_EQ(f.Txt[G::kPrecioVenta]->Text().Decimal(), D(k.precio));
        f.Operación(1);
        EXPECT_EQ(Uno(QStringLiteral("SELECT PrecioVenta FROM Productos WHERE IdProducto = ?"), {id}).Decimal(), D(k.precio));
    }
}

// The unit price less the discount, up to the next hundred, times the units.
TEST_P(General, PrecioPorEmpaque) {
    struct Caso {
        const char* descuento;
        const char* total;
    };
    // The rounding is done on one unit, before multiplying. A discount of 0.05 gives 950, raised
    // to 1000, times 12 is 12000; rounding the total instead would give 11400. 0.051 gives 949 and
    // ends the same. 0.1 gives exactly 900, which is not raised, so the total is 10800.
    const Caso casos[] = {{"0.05", "12000"}, {"0.051", "12000"}, {"0.1", "10800"}, {"0", "12000"}};
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.descuento);
        EXPECT_EQ(G::PrecioEmpaque(D("1000"), D(k.descuento), D("12")), D(k.total));
    }
    // Through the grid: the package's discount and units come with the package.
    c_->Ejecutar(QStringLiteral("INSERT INTO ProductosEmpaques (Id, NombreEmpaque, UnidadesxEmpaque, DescuentoxCantidad) "
                                "VALUES (5, 'Caja x 12', 12, 0.05)"));
    const long long id = Producto(QStringLiteral("Lápiz"));
    c_->Ejecutar(QStringLiteral("UPDATE Productos SET PrecioVenta = 1000 WHERE IdProducto = ?"), {id});
    G f;
    ASSERT_TRUE(f.AbrirGeneral(QString::number(id), 0, 0));
    // Operation 2 of the package bar adds the row that the next lines fill; the table was emptied
    // in SetUp, so the grid must hold exactly one.
    emit f.BrtEmpaques->Operacion(2);
    ASSERT_EQ(f.MsPrecios->CantidadRegistros(), 1);
    f.MsPrecios->Save_Fields(QStringLiteral("IdEmpaque"), Valor(5));
    // Stands for choosing the package in the list: the text carries id, name, discount and units
    // separated by bars, with a decimal comma in the discount. The handler has to turn 0,05 into
    // the 0.05 that the query below reads from the saved row.
    emit f.MsPrecios->CambioColumna(0, 0, QStringLiteral("5|Caja x 12|0,05|12"));
    ASSERT_TRUE(f.MsPrecios->GrabarRegistros());
    EXPECT_EQ(Uno(QStringLiteral("SELECT DescuentoVenta FROM ProductosListaPrecio WHERE IdProducto = ?"), {id}).Decimal(), D("0.05"));
    // The cell holds display text, so everything but digits, separators and the minus sign is
    // dropped and the comma becomes a point before reading it as a number. Price 1000 less 5 %
    // rounds up to 1000, times 12 units.
    EXPECT_EQ(*Decimal::Leer(f.MsPrecios->CeldaValor(0, 3).remove(QRegularExpression(QStringLiteral("[^0-9,.-]"))).replace(u',', u'.')),
              D("12000"));
    f.Operación(1);
}

// The weight sets each component's quantity from its share; a weight of 0 sets them to 0.
TEST_P(General, CantidadesDesdeElPeso) {
    const long long harina = Producto(QStringLiteral("Harina"), 1), azúcar = Producto(QStringLiteral("Azúcar"), 1);
    const long long id = Producto(QStringLiteral("Torta"));
    // IdProductoDetalle holds the finished product and IdProducto the component. The quantities
    // start at 0, so the values found later can only come from the weight.
    for (auto [insumo, porcentaje] : {std::pair{harina, "0.6"}, std::pair{azúcar, "0.25"}})
        c_->Ejecutar(QStringLiteral("INSERT INTO ProductoDetalle (IdProductoDetalle, IdProducto, Porcentaje, Cantidad) "
                                    "VALUES (?, ?, ?, 0)"),
                     {id, insumo, D(porcentaje)});
    G f;
    ASSERT_TRUE(f.AbrirGeneral(QString::number(id), 0, 0));
    // Reads the table and not the grid, which proves that typing the weight writes the rows at
    // once, before Operación(1). The order by Id keeps flour ahead of sugar.
    auto cantidades = [&] {
        QStringList l;
        for (plataforma::Registros r = c_->Consultar(QStringLiteral("SELECT Cantidad FROM ProductoDetalle WHERE "
                                                                    "IdProductoDetalle = ? ORDER BY Id"),
                                                     {id});
             !r.Fin(); r.MoverSiguiente())
            l << r.Campo(0).Decimal().Texto();
        return l;
    };
    // 2.5 × 0.6 = 1.5 of flour and 2.5 × 0.25 = 0.625 of sugar. The shares add up to 0.85, and the
    // quantities are not scaled up to fill the weight.
    Teclear(f.Txt[G::kPeso], Valor(D("2.5")));
    EXPECT_EQ(cantidades(), (QStringList{"1.5", "0.625"}));
    Teclear(f.Txt[G::kPeso], Valor(D("0")));
    EXPECT_EQ(cantidades(), (QStringList{"0", "0"}));
    f.Operación(1);
}

// A new product left with components and package rows: nothing of it remains.
TEST_P(General, SalirDeUnoNuevoNoDejaNada) {
    const long long harina = Producto(QStringLiteral("Harina"), 1);
    const long long antes = Contar(QStringLiteral("Productos"));
    G f;
    // The id -1 asks for a new product. Its row is inserted during the opening and Resultado
    // already gives its id, which is why leaving later has to delete it.
    ASSERT_TRUE(f.AbrirGeneral(QStringLiteral("-1"), 1, 2));
    const long long id = f.Resultado().toLongLong();
    EXPECT_EQ(Uno(QStringLiteral("SELECT ListaCompras FROM Productos WHERE IdProducto = ?"), {id}).Entero(), 1);
    // Operation 2 adds a component row to the grid; it reaches ProductoDetalle once its product is
    // set and GrabarRegistros runs.
    f.Operación(2);
    f.MS->Save_Fields(QStringLiteral("IdProducto"), Valor(harina));
    ASSERT_TRUE(f.MS->GrabarRegistros());
    emit f.BrtEmpaques->Operacion(2);
    // The quote is replaced by a hyphen in the box itself, as soon as the value changes.
    Teclear(f.Txt[G::kCódigo], Valor(QStringLiteral("O'BRIEN")));
    EXPECT_EQ(f.Txt[G::kCódigo]->Text().Texto(), "O-BRIEN");
    EXPECT_EQ(Contar(QStringLiteral("ProductoDetalle")), 1);
    EXPECT_EQ(Contar(QStringLiteral("ProductosListaPrecio")), 1);
    // Leaving must remove the product together with its component and package rows, and hand the
    // caller "0" in place of the id it gave before.
    f.Operación(0);
    EXPECT_EQ(f.Resultado(), "0");
    EXPECT_EQ(Contar(QStringLiteral("Productos")), antes);
    EXPECT_EQ(Contar(QStringLiteral("ProductoDetalle")), 0);
    EXPECT_EQ(Contar(QStringLiteral("ProductosListaPrecio")), 0);
}

// Two workstations give two products the same code. When the other one saved
// first, the editor's own check under the save names the product that holds
// it; when it saved between that check and this editor's write (PostgreSQL
// reads what others committed at each statement), the unique index refuses the
// write, and its message says which code is taken, in Spanish. Either way the
// editor stays open with what was typed, nothing of it is written, and the
// other workstation's code stays.
TEST_P(General, DosEstacionesGrabanElMismoCódigo) {
    // A second connection to the same database, so what it writes is committed apart from the
    // editor's own work.
    auto otra = pruebas_contabilidad::OtraConexión(*c_);
    struct Caso {
        const char* nombre;
        bool durante;  // the other workstation saves during this save
        const char* mensaje;  // %1: the other product's id
    };
    std::vector<Caso> casos = {{"la otra estación grabó antes", false, "El código P-77 ya lo tiene el producto Jugo (%1)"}};
    if (c_->motor() == plataforma::Motor::PostgreSQL)
        casos.push_back({"la otra estación grabó durante la grabación", true,
                         "El código de producto «P-77» ya está en uso: lo tiene otro producto."});
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        // The previous case left P-77 on its other product. Without freeing it, the other
        // workstation's update would break the unique index before the editor is put to the test.
        c_->Ejecutar(QStringLiteral("UPDATE Productos SET CódigoProducto = NULL WHERE CódigoProducto = 'P-77'"));
        const long long mío = Producto(QStringLiteral("Limonada")), suyo = Producto(QStringLiteral("Jugo"));
        const QString codigoSuyo = QStringLiteral("UPDATE Productos SET CódigoProducto = 'P-77' WHERE IdProducto = ?");
        G f;
        ASSERT_TRUE(f.AbrirGeneral(QString::number(mío), 0, 0));
        Teclear(f.Txt[G::kCódigo], Valor(QStringLiteral("P-77")));
        // The other workstation saves after the code was typed here, so a check made while typing
        // could not have seen it; the one under the save must.
        if (!k.durante) otra->Ejecutar(codigoSuyo, {suyo});
        bool escrito = false;
        // The wrapper serves to time the other write: its callback sees each statement and answers
        // false every time. simplified() evens out the spacing of the SQL, the space after
        // Productos keeps tables with longer names out, and escrito makes the other write happen
        // once.
        comun::FijarConexiónCompartida(std::make_shared<pruebas::ConexiónQueFalla>(c_, [&](const QString& sql) {
            // Just before this editor writes the product, the other workstation commits its code.
            if (k.durante && !escrito && sql.simplified().startsWith(QStringLiteral("UPDATE Productos "))) {
                escrito = true;
                otra->Ejecutar(codigoSuyo, {suyo});
            }
            return false;
        }));
        diálogos_->Limpiar();
        f.Operación(1);
        // Shows that the interleaving really took place in the second case and not in the first; a
        // reworded update in the editor would be noticed here.
        EXPECT_EQ(escrito, k.durante);
        EXPECT_FALSE(f.Cerrada());
        const QString mensaje = QString::fromUtf8(k.mensaje);
        // The product id is filled in only where the message has a place for it; the index's
        // message names the code but not the product.
        EXPECT_TRUE(diálogos_->Mostró(mensaje.contains(QStringLiteral("%1")) ? mensaje.arg(suyo) : mensaje))
            << (diálogos_->mensajes.empty() ? "" : diálogos_->mensajes.back().texto.toStdString());
        // The engine's own wording must not reach the user.
        for (const char* ajeno : {"UNIQUE", "duplicate", "constraint"}) EXPECT_FALSE(diálogos_->Mostró(ajeno)) << ajeno;
        EXPECT_EQ(f.Txt[G::kCódigo]->Text().Texto(), "P-77");
        EXPECT_TRUE(Uno(QStringLiteral("SELECT CódigoProducto FROM Productos WHERE IdProducto = ?"), {mío}).EsNulo());
        EXPECT_EQ(Uno(QStringLiteral("SELECT CódigoProducto FROM Productos WHERE IdProducto = ?"), {suyo}).Texto(), "P-77");
        // The callback refers to variables of this iteration, so the plain connection goes back
        // before they end.
        comun::FijarConexiónCompartida(c_);
        // The typed code is still unsaved, so a No is queued in case leaving asks a question.
        diálogos_->respuestas.push_back(plataforma::No);
        f.Operación(0);
        EXPECT_TRUE(f.Cerrada());
        EXPECT_EQ(Uno(QStringLiteral("SELECT CódigoProducto FROM Productos WHERE IdProducto = ?"), {suyo}).Texto(), "P-77");
    }
}

// The sales account brings its inventory, VAT, cost and returns accounts; an
// account the chart lacks leaves them as they were.
TEST_P(General, CuentaDeVentasLlenaLasLigadas) {
    // The first account is inserted again just below and must not clash with an existing row; the
    // second must be absent for the last part of the test.
    c_->Ejecutar(QStringLiteral("DELETE FROM PUC WHERE Id IN ('41350501', '41350599')"));
    c_->Ejecutar(QStringLiteral("INSERT INTO PUC (Id, NombreCuenta, PUC_Inventario, IdPubIVA, PUC_Costo, PUC_DevolucionesVentas) "
                                "VALUES ('41350501', 'Ventas', '14350501', '24080501', '61350501', '41750501')"));
    const long long id = Producto(QStringLiteral("Silla"));
    G f;
    ASSERT_TRUE(f.AbrirGeneral(QString::number(id), 0, 0));
    // The box receives the list's form, id, id and name, and the handler has to take the account
    // id out of it. Further down the bare id is typed.
    Teclear(f.Txt[G::kPucVentas], Valor(QStringLiteral("41350501|41350501|Ventas")));
    QStringList ligadas;
    // The boxes follow the order of the expected list. The returns account, 41750501, lands in the
    // box called kPucIvaCostos.
    for (int i : {G::kPucCompras, G::kPucIva, G::kPucCostos, G::kPucIvaCostos}) ligadas << f.Txt[std::size_t(i)]->Text().TextoInvariante();
    EXPECT_EQ(ligadas, (QStringList{"14350501", "24080501", "61350501", "41750501"}));
    Teclear(f.Txt[G::kPucVentas], Valor(QStringLiteral("41350599")));
    EXPECT_EQ(f.Txt[G::kPucCompras]->Text().TextoInvariante(), "14350501");
    f.Operación(1);
    EXPECT_EQ(Uno(QStringLiteral("SELECT IdPucCostos FROM Productos WHERE IdProducto = ?"), {id}).Texto(), "61350501");
}

TEST_P(General, SeAbrePorElAbridorYSeDibujaCadaPágina) {
    c_->Ejecutar(QStringLiteral("INSERT INTO ProductosEmpaques (Id, NombreEmpaque, UnidadesxEmpaque, DescuentoxCantidad) "
                                "VALUES (6, 'Paca x 24', 24, 0.08)"));
    const long long id = Producto(QStringLiteral("Agua en botella 600 ml"));
    c_->Ejecutar(QStringLiteral("UPDATE Productos SET CódigoProducto = '7702001', PrecioVenta = 1800, PrecioCosto = 900, "
                                "PorcentajeGanancia = 1, IvaPorcentaje = 0.19, Descripción = 'Agua sin gas' WHERE IdProducto = ?"),
                 {id});
    c_->Ejecutar(QStringLiteral("INSERT INTO ProductosListaPrecio (IdProducto, IdEmpaque, DescuentoVenta, UnidadesxEmpaque) "
                                "VALUES (?, 6, 0.08, 24)"),
                 {id});
    int vistos = 0;
    // DocumentoMixto does not return until the dialog closes, so the checks run in this callback,
    // which must be in place before the call. An ASSERT here leaves only the callback.
    baseria::ConductorModal conductor([&](QDialog& d) {
        auto* f = dynamic_cast<G*>(&d);
        ASSERT_NE(f, nullptr);
        ++vistos;
        EXPECT_EQ(f->MsPrecios->CantidadRegistros(), 1);
        f->show();
        QCoreApplication::processEvents();
        for (int p = 0; p < 5; ++p) {
            f->MostrarPágina(p);
            pruebas_productos::SinEncimarse(*f);
            f->resize(f->size());
            EXPECT_TRUE(f->grab().save(QDir(QCoreApplication::applicationDirPath())
                                           .filePath(QStringLiteral("producto_general_%1_%2.png").arg(p).arg(pruebas::NombreMotor(GetParam())))));
        }
        // Closes the dialog and lets DocumentoMixto return; having left without saving, it gives
        // "0".
        f->Operación(0);
    });
    // Kind 0 opens this editor. The count below proves that the dialog was really shown, since the
    // checks inside the callback would otherwise pass unseen.
    EXPECT_EQ(baseria::FormulariosGeneralesLib().DocumentoMixto(0, QString::number(id), QStringLiteral("0|0|0|0|0")), "0");
    EXPECT_EQ(vistos, 1);
}

INSTANCIAR_EN_AMBOS_MOTORES(Motores, General);

}  // namespace
