// The stock entry and exit editors and the quick exit form, on both engines:
// the kinds each offers, the movement created when its kind is chosen and
// removed (with its serials) when a new one is left, the product choice that
// fills the stock card and the stock, the total, a loss tied to a cash
// closing, the serial command, refused quantities and prices, an exit larger
// than the stock, the openers, and the quick exit's save paths.
#include "basedatos/contabilidad_fixture.h"
#include "baseria/abridores/abridores_publicos.h"
#include "baseria/abridores/registro_abridores.h"
#include "baseria/formularios/modal.h"
#include "baseria/productos/sub_productos_salidas.h"
#include "baseria/productos/sub_productos_salidas1.h"
#include "comun/bdatos_funciones.h"
#include "productos_fotos.h"
#include "telarin/textbox/textbox.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QKeyEvent>
#include <QRadioButton>

namespace {

using baseria::productos::MovimientoInventario;
using baseria::productos::SubProductosIngresos;
using baseria::productos::SubProductosSalidas;
using baseria::productos::SubProductosSalidas1;
using plataforma::Decimal;
using plataforma::Valor;
using pruebas_contabilidad::ConDocumentos;
using M = MovimientoInventario;

// A box that does not hold a number gives -999, a value that no check here expects, so the
// comparison fails and shows it instead of reading an empty optional.
Decimal NúmeroCajaDe(baseria::SubFormulario& f, int caja) {
    return baseria::productos::NúmeroCaja(f.Txt[std::size_t(caja)]->Text()).value_or(Decimal(-999));
}

// Fixture of one product with a cost of 21500 and a stock of 12. The tests reach the forms as a
// user would, through boxes, kind buttons and numbered commands, and then read the tables back. In
// the editors, Operación(0) leaves, Operación(1) saves and Operación(2) asks for serials.
class Movimientos : public ConDocumentos {
protected:
    // The base SetUp runs first because it provides c_. Without a connection there is nothing to
    // prepare, and the null check keeps the statements below from using it.
    void SetUp() override {
        ConDocumentos::SetUp();
        if (!c_) return;
        // Serials are counted over the whole table further down, so rows left by another test
        // would break those counts.
        for (const char* t : {"ProductosOtrasEntradas", "ProductosSeriales"})
            c_->Ejecutar(QStringLiteral("DELETE FROM ") + QString::fromUtf8(t));
        // The cost of 21500 is what an exit takes as its price when the product is chosen, and
        // what the quick exit stores as PrecioCompra.
        producto_ = c_->InsertarDevolviendoId(QStringLiteral("INSERT INTO Productos (CódigoProducto, NombreProducto, PrecioCosto) "
                                                             "VALUES ('ACE-1', 'Aceite de oliva 500 ml', 21500)"),
                                              {}, QStringLiteral("IdProducto"))
                        .Entero();
        // Stock 12: an opening entry of 15 and a loss of 3.
        c_->Ejecutar(QStringLiteral("INSERT INTO ProductosOtrasEntradas (IdProducto, Cantidad, TipoMovimiento) VALUES (?, 15, 0)"),
                     {producto_});
        // Written without Existencia, so the quick exit tests, which find their own rows by
        // Existencia = 12, do not count or delete this one.
        c_->Ejecutar(QStringLiteral("INSERT INTO ProductosOtrasSalidas (IdProducto, Cantidad, TipoMovimiento) VALUES (?, 3, 4)"),
                     {producto_});
    }
    // The value is set before the signal goes out, so a handler that reads the box finds the new
    // text. The signal is emitted by hand because the test has no keyboard input to cause it.
    static void Teclear(telarin::TextBox* t, const Valor& v) {
        t->setText(v);
        emit t->CambioValor(v);
    }
    // The product chosen in a product box, as its list reports it.
    void ElegirProducto(M& f, int caja) {
        // The row is read with the same field list the box uses, code first or name first, so the
        // text reported has the layout the form expects from that box. A box other than kCódigo is
        // treated as the name box.
        const QString campos = M::ListaProducto(caja == M::kCódigo ? "CódigoProducto" : "NombreProducto");
        const QString fila = comun::BuscarCampos(campos, QStringLiteral("Productos"), QStringLiteral("IdProducto = ?"),
                                                 {producto_});
        // The list keeps the key in the box and reports the whole row.
        telarin::TextBox* t = f.Txt[std::size_t(caja)];
        t->LlenarDatos(Valor(producto_), 0, 1);
        emit t->CambioValor(Valor(fila));
    }
    // Asks the database function, so it reflects the rows really written and not what a form
    // shows. At the start it gives 15 - 3 = 12.
    Decimal Saldo() { return Uno(QStringLiteral("SELECT SaldoProducto(?)"), {producto_}).Decimal(); }
    long long producto_ = 0;
};

// What differs between the entry and the exit editor, so that one test body can run on both.
struct Editor {
    const char* nombre;
    bool salida;
    const char* tabla;
    // Key column of the movement table; its value is what Resultado returns once the row exists.
    const char* clave;
    // Column of ProductosSeriales that ties a serial to a movement of this table.
    const char* columnaSerial;
    // Number of kind buttons the editor must offer.
    std::size_t tipos;
};
const Editor kEditores[] = {
    {"ingresos", false, "ProductosOtrasEntradas", "IdEntrada", "IdOtrosIngresos", 4},
    {"salidas", true, "ProductosOtrasSalidas", "IdSalida", "IdOtrasSalidas", 5},
};

// Gives a fresh form, owned by the caller, through the base type. The tests depend on this,
// because a form that has been closed keeps its result and is not reused.
std::unique_ptr<M> Crear(const Editor& e) {
    if (e.salida) return std::make_unique<SubProductosSalidas>();
    return std::make_unique<SubProductosIngresos>();
}

// Runs three endings on both editors: left before a kind is chosen, left after one is chosen, and
// saved. The row is born when the kind is chosen, so from then on leaving has something to undo.
TEST_P(Movimientos, NuevoPorTipoGrabarYSalir) {
    for (const Editor& e : kEditores) {
        SCOPED_TRACE(e.nombre);
        const QString tabla = QString::fromUtf8(e.tabla), clave = QString::fromUtf8(e.clave);
        // The exit table already holds the fixture's loss, so the check is against this count and
        // not against 0.
        const long long filas = Contar(tabla);
        // Left before a kind is chosen: nothing written, "0".
        {
            auto f = Crear(e);
            // "-1" with 1 asks for a new movement. No row is inserted yet, which is why the count
            // is still the same after leaving.
            f->AbrirMovimiento(QStringLiteral("-1"), 1);
            EXPECT_EQ(f->OptCampo.size(), e.tipos);
            // isVisibleTo is used because the form is not shown here; isVisible would answer false
            // for the panel whatever its own state.
            EXPECT_TRUE(f->FondoTipos->isVisibleTo(f.get()));
            f->Operación(0);
            EXPECT_TRUE(f->Cerrada());
            EXPECT_EQ(f->Resultado(), "0");
            EXPECT_EQ(Contar(tabla), filas);
        }
        // Both passes expect a stock of 12 and card number 3, so each has to take its row away
        // again: the first through Operación(0), the second through the DELETE at its end.
        for (const bool grabar : {false, true}) {
            SCOPED_TRACE(grabar ? "grabar" : "salir");
            const Decimal antes = Saldo();
            auto f = Crear(e);
            f->AbrirMovimiento(QStringLiteral("-1"), 1);
            // The click inserts the row with TipoMovimiento 3 and hides the kinds panel. From here
            // Resultado carries the new key.
            f->OptCampo[3]->click();
            ASSERT_FALSE(f->FondoTipos->isVisibleTo(f.get()));
            const long long id = f->Resultado().toLongLong();
            ASSERT_GT(id, 0);
            EXPECT_EQ(Uno(QStringLiteral("SELECT TipoMovimiento || '/' || IdUsuario FROM %1 WHERE %2 = ?").arg(tabla, clave), {id})
                          .Texto(),
                      "3/7");
            // A serial recorded for it, and one of no movement, which is never its.
            c_->Ejecutar(QStringLiteral("INSERT INTO ProductosSeriales (%1, IdProducto, Serial) VALUES (?, ?, 'SN-1')")
                             .arg(QString::fromUtf8(e.columnaSerial)),
                         {id, producto_});
            c_->Ejecutar(QStringLiteral("INSERT INTO ProductosSeriales (IdProducto, Serial) VALUES (?, 'SN-AJENO')"), {producto_});
            ElegirProducto(*f, M::kCódigo);
            // The product was picked in the code box; the name box must follow to the same key.
            EXPECT_EQ(f->Txt[M::kNombre]->Text().Entero(), producto_);
            EXPECT_EQ(f->Txt[M::kKardex]->Text().Entero(), 2 + 1);  // two movements so far
            EXPECT_EQ(NúmeroCajaDe(*f, M::kExistencia), Decimal(12));
            // An exit is worth the product's cost; an entry's price is typed.
            EXPECT_EQ(NúmeroCajaDe(*f, M::kPrecio),
                      e.salida ? Uno(QStringLiteral("SELECT PrecioCosto FROM Productos WHERE IdProducto = ?"), {producto_})
                                     .Decimal()
                               : Decimal());
            Teclear(f->Txt[M::kCantidad], Valor(Decimal(2)));
            // Typing over the price replaces the cost an exit was given, so the total is 2 x 1500
            // = 3000 in both editors and not 2 x 21500.
            Teclear(f->Txt[M::kPrecio], Valor(Decimal(1500)));
            EXPECT_EQ(f->Total(), Decimal(3000));
            EXPECT_EQ(f->Totales().at(0), Decimal(3000));
            // The quote would end an SQL literal if the text were pasted into the statement, and
            // the bar is the separator used in rows of fields. Both must come back unchanged.
            Teclear(f->Txt[M::kDescripción], Valor(QStringLiteral("Caja 'rota' | bodega 2")));
            f->Operación(grabar ? 1 : 0);
            EXPECT_TRUE(f->Cerrada());
            // Whether the movement is saved or left, removing serials must be limited to those
            // that carry its key; a serial with no movement stays.
            EXPECT_EQ(Contar(QStringLiteral("ProductosSeriales"), QStringLiteral("Serial = 'SN-AJENO'")), 1);
            // Taken out by the test so that the count over the whole table can be 0 once SN-1 has
            // gone with its movement.
            c_->Ejecutar(QStringLiteral("DELETE FROM ProductosSeriales WHERE Serial = 'SN-AJENO'"));
            if (!grabar) {
                EXPECT_EQ(f->Resultado(), "0");
                EXPECT_EQ(Contar(tabla, clave + QStringLiteral(" = ?"), {id}), 0);
                EXPECT_EQ(Contar(QStringLiteral("ProductosSeriales")), 0);
                EXPECT_EQ(Saldo(), antes);
                continue;
            }
            // A saved movement answers its own key, which is how the caller knows which row was
            // made.
            EXPECT_EQ(f->Resultado(), QString::number(id));
            plataforma::Registros r = c_->Consultar(
                QStringLiteral("SELECT IdProducto, Cantidad, PrecioUnidad, IdKardex, Existencia, Descripción FROM %1 WHERE %2 = ?")
                    .arg(tabla, clave),
                {id});
            ASSERT_FALSE(r.Fin());
            EXPECT_EQ(r.Campo(0).Entero(), producto_);
            EXPECT_EQ(r.Campo(1).Decimal(), Decimal(2));
            EXPECT_EQ(r.Campo(2).Decimal(), Decimal(1500));
            EXPECT_EQ(r.Campo(3).Entero(), 3);
            // The row keeps the stock found when the product was chosen, not the one it leaves: 12
            // is stored although the balance is then 14 after the entry or 10 after the exit.
            EXPECT_EQ(r.Campo(4).Decimal(), Decimal(12));
            EXPECT_EQ(r.Campo(5).Texto(), "Caja 'rota' | bodega 2");
            EXPECT_EQ(Saldo(), antes + (e.salida ? Decimal(-2) : Decimal(2)));
            // The saved pass keeps SN-1, and the next editor's first pass expects an empty serials
            // table.
            c_->Ejecutar(QStringLiteral("DELETE FROM ProductosSeriales"));
            // Opened again and left unchanged: kept, "0".
            auto g = Crear(e);
            g->AbrirMovimiento(QString::number(id), 0);
            EXPECT_EQ(g->Total(), Decimal(3000));
            g->Operación(0);
            // "0" here means that nothing changed. Unlike a new movement, one that was already
            // saved must survive being left.
            EXPECT_EQ(g->Resultado(), "0");
            EXPECT_EQ(Contar(tabla, clave + QStringLiteral(" = ?"), {id}), 1);
            c_->Ejecutar(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(tabla, clave), {id});
        }
    }
}

// The warehouse box says which way the goods go, in the entry and in the exit.
TEST_P(Movimientos, AyudaDeLaBodegaSegúnElSentido) {
    // Entry first, exit second. The text is picked by the editor's salida flag, so the order of
    // kEditores does not matter.
    const char* const ayudas[] = {"Bodega a donde entra la mercancía", "Bodega de donde sale la mercancía"};
    for (std::size_t i = 0; i < std::size(kEditores); ++i) {
        auto f = Crear(kEditores[i]);
        EXPECT_EQ(f->Txt[std::size_t(M::kBodega)]->toolTip(), QString::fromUtf8(ayudas[kEditores[i].salida ? 1 : 0]))
            << kEditores[i].nombre;
    }
}

// Opening for a cash closing skips the choice of kind: the row is created at once as kind 4 and
// tied to closing 12. Leaving must still delete it, as with a kind chosen by hand.
TEST_P(Movimientos, PérdidaDeUnCierre) {
    SubProductosSalidas f;
    ASSERT_TRUE(f.AbrirCierre(QStringLiteral("12")));
    EXPECT_FALSE(f.FondoTipos->isVisibleTo(&f));
    const long long id = f.Resultado().toLongLong();
    EXPECT_EQ(Uno(QStringLiteral("SELECT TipoMovimiento || '/' || IdCierre FROM ProductosOtrasSalidas WHERE IdSalida = ?"), {id})
                  .Texto(),
              "4/12");
    f.Operación(0);
    EXPECT_EQ(f.Resultado(), "0");
    EXPECT_EQ(Contar(QStringLiteral("ProductosOtrasSalidas"), QStringLiteral("IdSalida = ?"), {id}), 0);
}

// A loss taken at the till is worth what the product cost: choosing the
// product fills both price boxes with its cost, and the loss is saved so.
TEST_P(Movimientos, LaPérdidaSeValoraAlCostoDelProducto) {
    SubProductosSalidas f;
    ASSERT_TRUE(f.AbrirCierre(QStringLiteral("12")));
    const long long id = f.Resultado().toLongLong();
    ElegirProducto(f, M::kCódigo);
    const Decimal costo = Uno(QStringLiteral("SELECT PrecioCosto FROM Productos WHERE IdProducto = ?"), {producto_}).Decimal();
    // Guards the checks below: with a cost of 0, boxes that were not filled could pass as equal.
    ASSERT_GT(costo, Decimal());
    EXPECT_EQ(NúmeroCajaDe(f, M::kPrecio), costo);
    EXPECT_EQ(NúmeroCajaDe(f, M::kPrecioCompra), costo);
    Teclear(f.Txt[M::kCantidad], Valor(Decimal(2)));
    // With the fixture's cost this is 2 x 21500 = 43000, with no price typed.
    EXPECT_EQ(f.Total(), costo * Decimal(2));
    // Shown before the picture is taken so that the form is laid out at its real size.
    f.show();
    ASSERT_TRUE(f.grab().toImage().save(QDir(QCoreApplication::applicationDirPath()).filePath("productos_perdida_al_costo.png")));
    f.Operación(1);
    // The unit price and the purchase price are separate columns, so each is read back on its own.
    EXPECT_EQ(Uno(QStringLiteral("SELECT PrecioUnidad FROM ProductosOtrasSalidas WHERE IdSalida = ?"), {id}).Decimal(), costo);
    EXPECT_EQ(Uno(QStringLiteral("SELECT PrecioCompra FROM ProductosOtrasSalidas WHERE IdSalida = ?"), {id}).Decimal(), costo);
}

// Saving a movement with no product, or with a quantity of 0, is refused with a
// message: the editor stays open and the row keeps no product.
TEST_P(Movimientos, UnMovimientoVacíoNoSeGraba) {
    for (const Editor& e : kEditores) {
        SCOPED_TRACE(e.nombre);
        const QString tabla = QString::fromUtf8(e.tabla), clave = QString::fromUtf8(e.clave);
        auto f = Crear(e);
        f->AbrirMovimiento(QStringLiteral("-1"), 1);
        f->OptCampo[3]->click();
        const long long id = f->Resultado().toLongLong();
        ASSERT_GT(id, 0);
        // The steps run in order on the same open form and each leaves one thing wrong: first a
        // quantity of 1 with no product, then a product with a quantity of 0.
        struct Paso {
            bool producto;
            Decimal cantidad;
            const char* mensaje;
        } pasos[] = {
            {false, Decimal(1), "Seleccione el producto del movimiento"},  // the ✓ right after the kind
            {true, Decimal(), "La cantidad del movimiento debe ser mayor que cero"},
        };
        for (const Paso& p : pasos) {
            SCOPED_TRACE(p.mensaje);
            if (p.producto) ElegirProducto(*f, M::kNombre);
            Teclear(f->Txt[M::kCantidad], Valor(p.cantidad));
            // Cleared after typing and before saving, so the last message can only come from this
            // save.
            diálogos_->Limpiar();
            f->Operación(1);
            EXPECT_FALSE(f->Cerrada());
            ASSERT_FALSE(diálogos_->mensajes.empty());
            EXPECT_EQ(diálogos_->mensajes.back().texto, QString::fromUtf8(p.mensaje));
            // In the second step the product is already in the box. A 0 here shows that choosing
            // it does not reach the row until a save succeeds. COALESCE turns the null of an unset
            // product into 0.
            EXPECT_EQ(Uno(QStringLiteral("SELECT COALESCE(IdProducto, 0) FROM %1 WHERE %2 = ?").arg(tabla, clave), {id}).Entero(),
                      0);
        }
        f->Operación(0);
        EXPECT_EQ(Contar(tabla, clave + QStringLiteral(" = ?"), {id}), 0);
    }
}

// A loss is marked as one and counted in the cash day: the closing it was
// opened for, else the day this user has open; the other kinds are neither.
TEST_P(Movimientos, LaPérdidaQuedaMarcadaEnElDíaDeCaja) {
    const QDate hoy = QDate::currentDate();
    // Inserts a cash day for today and returns its key. State 0 is an open day and 1 a closed one.
    auto día = [&](long long usuario, int estado) {
        return c_->InsertarDevolviendoId(
                     QStringLiteral("INSERT INTO CierreDiarioCaja (Fecha, IdUsuario, IdCuenta, IdEstado) VALUES (?, ?, 1, ?)"),
                     {hoy, usuario, estado}, QStringLiteral("IdCierre"))
            .Entero();
    };
    // Users of their own: the days of the other tests are left alone.
    comun::VariablesBaseria().IdUsuario = QStringLiteral("771");
    const QString días = QStringLiteral("DELETE FROM CierreDiarioCaja WHERE IdUsuario IN (771, 772)");
    // An open day left by an interrupted run would be picked up by the first check, which needs
    // this user to have none.
    c_->Ejecutar(días);
    // This day and the next are decoys: one has the right user but is closed, the other is open
    // but belongs to user 772. A search that ignored either condition would tie the loss to one of
    // them.
    const long long cerrado = día(771, 1);
    const long long ajeno = día(772, 0);
    // Opens a new exit, picks the kind given and returns "mark/closing" for its row, with 0 for no
    // closing. Despite its name it takes any kind. The row is gone when it returns.
    auto Pérdida = [&](int tipo) {
        SubProductosSalidas f;
        f.AbrirMovimiento(QStringLiteral("-1"), 1);
        // EXPECT and not ASSERT, because a GoogleTest ASSERT returns without a value and cannot be
        // used in a lambda that gives one back.
        EXPECT_TRUE(f.ElegirTipo(tipo));
        const long long id = f.Resultado().toLongLong();
        // Read before Operación(0), which deletes the row.
        const QString fila =
            Uno(QStringLiteral("SELECT SWPerdidas || '/' || COALESCE(IdCierre, 0) FROM ProductosOtrasSalidas WHERE IdSalida = ?"),
                {id})
                .Texto();
        f.Operación(0);
        return fila;
    };
    // No day of this user open: the loss is marked, tied to no day.
    EXPECT_EQ(Pérdida(SubProductosSalidas::kTipoPérdida), "1/0");
    // Inserted only now, after the check that needs the user to have no open day.
    const long long abierto = día(771, 0);
    ASSERT_NE(abierto, cerrado);
    ASSERT_NE(abierto, ajeno);
    EXPECT_EQ(Pérdida(SubProductosSalidas::kTipoPérdida), QStringLiteral("1/%1").arg(abierto));
    // The open day is there, so a 0 for the closing shows that kinds 3 and 0 are left out of it on
    // purpose.
    EXPECT_EQ(Pérdida(3), "0/0");
    EXPECT_EQ(Pérdida(0), "0/0");
    // Opened for a closing: that closing.
    SubProductosSalidas f;
    // The user still has an open day, yet the closing passed in wins, even though it is a closed
    // one.
    ASSERT_TRUE(f.AbrirCierre(QString::number(cerrado)));
    EXPECT_EQ(Uno(QStringLiteral("SELECT SWPerdidas || '/' || IdCierre FROM ProductosOtrasSalidas WHERE IdSalida = ?"),
                  {f.Resultado().toLongLong()})
                  .Texto(),
              QStringLiteral("1/%1").arg(cerrado));
    f.Operación(0);
    c_->Ejecutar(días);
}

// Follows one exit through its whole life on the same form: serials refused and then counted, a
// quantity over the stock, two bad prices, and a save that goes through in the end.
TEST_P(Movimientos, SerialesCantidadesYExistencia) {
    SubProductosSalidas f;
    f.AbrirMovimiento(QStringLiteral("-1"), 1);
    ASSERT_TRUE(f.ElegirTipo(1));
    const long long id = f.Resultado().toLongLong();
    // Serials with no product: the message, nothing opened.
    int abiertos = 0;
    QStringList argumentos;
    QString respuesta = QStringLiteral("4");
    // Answers for the serial form when the editor opens it by name. It captures respuesta by
    // reference, so changing that string changes what the next call returns.
    baseria::AbridorTemporal seriales(QStringLiteral("SubProductoIngresarSerial"), [&](const QStringList& a) {
        ++abiertos;
        argumentos = a;
        return respuesta;
    });
    f.Operación(2);
    EXPECT_EQ(abiertos, 0);
    EXPECT_TRUE(diálogos_->Mostró(QStringLiteral("No se puede ingresar seriales sin seleccionar un producto")));
    ElegirProducto(f, M::kNombre);
    EXPECT_EQ(f.Txt[M::kCódigo]->Text().Entero(), producto_);
    f.Operación(2);
    EXPECT_EQ(abiertos, 1);
    // The movement's key goes first and the product's second; swapping them would record the
    // serials under the wrong movement.
    EXPECT_EQ(argumentos, (QStringList{QString::number(id), QString::number(producto_), "7", "0", "0"}));
    // The text returned by the serial form becomes the quantity, here "4".
    EXPECT_EQ(NúmeroCajaDe(f, M::kCantidad), Decimal(4));
    respuesta.clear();  // cancelled: the quantity stays
    f.Operación(2);
    EXPECT_EQ(NúmeroCajaDe(f, M::kCantidad), Decimal(4));
    // A quantity above the stock of 12 is warned about; a negative one or a text is refused on saving.
    diálogos_->Limpiar();
    // The warning appears on typing, before any save, and does not change the box: 13 is still
    // there for the save at the end.
    Teclear(f.Txt[M::kCantidad], Valor(Decimal(13)));
    EXPECT_TRUE(diálogos_->Mostró(QStringLiteral("La cantidad es mayor que el saldo existente\rEl saldo actual es de 12")));
    // Both values go into the price box, so the message must name that box. The quantity of 13
    // does not stop the check from reaching it.
    for (const Valor& malo : {Valor(Decimal(-1)), Valor(QStringLiteral("doce"))}) {
        Teclear(f.Txt[M::kPrecio], malo);
        diálogos_->Limpiar();
        f.Operación(1);
        EXPECT_FALSE(f.Cerrada());
        ASSERT_FALSE(diálogos_->mensajes.empty());
        EXPECT_TRUE(diálogos_->mensajes.back().texto.startsWith(QStringLiteral("El valor de \"Precio unidad\"")));
        EXPECT_EQ(Uno(QStringLiteral("SELECT IdProducto FROM ProductosOtrasSalidas WHERE IdSalida = ?"), {id}).Entero(), 0);
    }
    Teclear(f.Txt[M::kPrecio], Valor(Decimal(900)));
    f.Operación(1);
    EXPECT_TRUE(f.Cerrada());
    // The warning does not block the save: 12 - 13 = -1.
    EXPECT_EQ(Saldo(), Decimal(-1));
}

// Goes through the public opener, which runs the editor as a modal dialog. The conductor has to
// exist before the call, since the call does not return until the dialog is closed.
TEST_P(Movimientos, SeAbrenPorElAbridorMixto) {
    for (const Editor& e : kEditores) {
        SCOPED_TRACE(e.nombre);
        int vistos = 0;
        baseria::ConductorModal conductor([&](QDialog& d) {
            auto* f = dynamic_cast<M*>(&d);
            ASSERT_NE(f, nullptr);
            // Counts the dialogs driven. If none opened, the checks inside the lambda would not
            // run at all, and the count compared below would show it.
            ++vistos;
            f->show();
            QCoreApplication::processEvents();
            // Both engines write their pictures to the same folder, so the engine's name keeps one
            // from overwriting the other.
            const QString motor = pruebas::NombreMotor(GetParam());
            const QDir carpeta(QCoreApplication::applicationDirPath());
            EXPECT_TRUE(f->grab().save(carpeta.filePath(QStringLiteral("movimiento_%1_tipos_%2.png").arg(e.nombre, motor))));
            f->OptCampo[2]->click();
            ElegirProducto(*f, M::kCódigo);
            Teclear(f->Txt[M::kCantidad], Valor(Decimal(2)));
            Teclear(f->Txt[M::kPrecio], Valor(Decimal(21500)));
            Teclear(f->Txt[M::kDocumento], Valor(QStringLiteral("FV-1043")));
            Teclear(f->Txt[M::kDescripción], Valor(QStringLiteral("Garantía del proveedor")));
            QCoreApplication::processEvents();
            pruebas_productos::SinEncimarse(*f);
            EXPECT_TRUE(f->grab().save(carpeta.filePath(QStringLiteral("movimiento_%1_%2.png").arg(e.nombre, motor))));
            // Saving closes the dialog and lets the opener return the new key.
            f->Operación(1);
        });
        // Mixed document 1 is the entry and 2 the exit.
        const QString id = baseria::FormulariosGeneralesLib().DocumentoMixto(e.salida ? 2 : 1, QStringLiteral("-1"),
                                                                               QStringLiteral("1|0|0|0|0"));
        EXPECT_EQ(vistos, 1);
        EXPECT_EQ(Uno(QStringLiteral("SELECT Cantidad FROM %1 WHERE %2 = ?").arg(QString::fromUtf8(e.tabla),
                                                                                QString::fromUtf8(e.clave)),
                      {id.toLongLong()})
                      .Decimal(),
                  Decimal(2));
    }
}

// Each case fills the quick exit, ends it by one path and checks three things apart: whether it
// closed, whether a row was written, and what it answered.
TEST_P(Movimientos, SalidaRápida) {
    // The ways out of the form: the save button, F2, the loss question answered yes or no, Escape
    // and the leave command.
    enum class Camino { Botón, F2, Pérdida, PérdidaNo, Escape, Salir };
    struct Caso {
        const char* nombre;
        Valor cantidad;
        bool marcada;
        Camino camino;
        bool escribe;
        // Kept apart from escribe because they can differ: a quantity of 0 closes the form without
        // writing when the button is used, while F2 keeps it open.
        bool cerrada;
        // Compared only in the cases that write a row.
        Decimal guardada;
    };
    // The comma case types "1,5" and must store 1.5.
    const Caso casos[] = {
        {"botón", Valor(Decimal(2)), true, Camino::Botón, true, true, Decimal(2)},
        {"F2 con coma", Valor(QStringLiteral("1,5")), false, Camino::F2, true, true, *Decimal::Leer("1.5")},
        {"pérdida sí", Valor(Decimal(1)), true, Camino::Pérdida, true, true, Decimal(1)},
        {"pérdida no", Valor(Decimal(1)), true, Camino::PérdidaNo, false, false, Decimal()},
        {"botón con 0", Valor(Decimal()), false, Camino::Botón, false, true, Decimal()},
        {"F2 con 0", Valor(Decimal()), false, Camino::F2, false, false, Decimal()},
        {"F2 negativa", Valor(Decimal(-2)), false, Camino::F2, false, false, Decimal()},
        {"escape", Valor(Decimal(3)), false, Camino::Escape, false, true, Decimal()},
        {"salir", Valor(Decimal(3)), false, Camino::Salir, false, true, Decimal()},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        // Each exit stores the stock it started from, so this removes the row of the case before
        // and brings the stock back to 12 for the next one.
        c_->Ejecutar(QStringLiteral("DELETE FROM ProductosOtrasSalidas WHERE Existencia = 12"));
        SubProductosSalidas1 f;
        f.Abrir(QString::number(producto_));
        EXPECT_EQ(f.Txt[SubProductosSalidas1::kFecha]->Text().Fecha(), QDate::currentDate());
        EXPECT_EQ(f.Txt[SubProductosSalidas1::kCantidad]->Text().Entero(), 1);
        EXPECT_EQ(f.Txt[SubProductosSalidas1::kNombre]->Text().Entero(), producto_);
        Teclear(f.Txt[SubProductosSalidas1::kCantidad], k.cantidad);
        Teclear(f.Txt[SubProductosSalidas1::kNota], Valor(QStringLiteral("Se derramó 'en' la cocina")));
        if (k.marcada) Teclear(f.Txt[SubProductosSalidas1::kPérdida], Valor(1));
        switch (k.camino) {
        case Camino::Botón: f.Operación(1); break;
        case Camino::F2: {
            // Sent to the form itself and not to a box. sendEvent returns after the key has been
            // handled, so the checks can follow at once.
            QKeyEvent e(QEvent::KeyPress, Qt::Key_F2, Qt::NoModifier);
            QCoreApplication::sendEvent(&f, &e);
            break;
        }
        case Camino::Pérdida:
        case Camino::PérdidaNo:
            // The answer has to be queued before the call, because SalirPérdida asks its question
            // while it runs.
            diálogos_->respuestas.push_back(k.camino == Camino::Pérdida ? plataforma::Sí : plataforma::No);
            f.SalirPérdida();
            break;
        case Camino::Escape: {
            QKeyEvent e(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QCoreApplication::sendEvent(&f, &e);
            break;
        }
        case Camino::Salir: f.Operación(0); break;
        }
        EXPECT_EQ(f.Cerrada(), k.cerrada);
        const long long filas = Contar(QStringLiteral("ProductosOtrasSalidas"), QStringLiteral("Existencia = 12"));
        EXPECT_EQ(filas, k.escribe ? 1 : 0);
        if (f.Cerrada()) {
            // The quick exit answers the product's key, not the key of the movement it wrote, and
            // "0" when it wrote nothing.
            EXPECT_EQ(f.Resultado(), k.escribe ? QString::number(producto_) : QStringLiteral("0"));
        }
        if (!k.escribe) continue;
        plataforma::Registros r = c_->Consultar(
            QStringLiteral("SELECT IdProducto, Cantidad, Descripción, IdEmpleado, PrecioCompra, SWPerdidas, Fecha "
                           "FROM ProductosOtrasSalidas WHERE Existencia = 12"));
        EXPECT_EQ(r.Campo(0).Entero(), producto_);
        EXPECT_EQ(r.Campo(1).Decimal(), k.guardada);
        EXPECT_EQ(r.Campo(2).Texto(), "Se derramó 'en' la cocina");
        EXPECT_EQ(r.Campo(3).Entero(), 7);
        EXPECT_EQ(r.Campo(4).Decimal(), Decimal(21500));
        EXPECT_EQ(r.Campo(5).Entero(), k.marcada ? 1 : 0);
        EXPECT_EQ(r.Campo(6).Fecha(), QDate::currentDate());
    }
}

// The quick exit warns of an exit larger than the stock before it writes it,
// and writes it all the same (the count may be behind the shelf).
TEST_P(Movimientos, SalidaRápidaMayorQueElSaldoAvisa) {
    const Decimal saldo = Saldo();  // 15 in, 3 out
    struct Caso {
        const char* nombre;
        Decimal cantidad;
        bool aviso;
    };
    // The limit itself is allowed: an exit of 12 from a stock of 12 gives no warning, and one of
    // 50 does.
    for (const Caso& k : {Caso{"todo el saldo", saldo, false}, Caso{"más que el saldo", Decimal(50), true}}) {
        SCOPED_TRACE(k.nombre);
        // The first case leaves the stock at 0. Its row carries the 12 it was taken from, so it is
        // deleted here and the second case starts at 12 again.
        c_->Ejecutar(QStringLiteral("DELETE FROM ProductosOtrasSalidas WHERE Existencia IS NOT NULL AND Existencia > 0"));
        diálogos_->Limpiar();
        SubProductosSalidas1 f;
        f.Abrir(QString::number(producto_));
        Teclear(f.Txt[SubProductosSalidas1::kCantidad], Valor(k.cantidad));
        f.Operación(1);
        EXPECT_TRUE(f.Cerrada());
        // Compared with k.aviso so that it fails both ways: a warning missing at 50 and one shown
        // at 12.
        EXPECT_EQ(diálogos_->Mostró(QStringLiteral("La cantidad es mayor que el saldo existente\rEl saldo actual es de ") +
                                    saldo.Texto()),
                  k.aviso);
        // The stock may go below zero: 12 - 12 = 0 in the first case and 12 - 50 = -38 in the
        // second.
        EXPECT_EQ(Saldo(), saldo - k.cantidad);
    }
}

// Opens the quick exit through the registry, by its name, with the product's key as the one
// argument, and expects that same key back.
TEST_P(Movimientos, SalidaRápidaPorSuNombre) {
    baseria::ConductorModal conductor([&](QDialog& d) {
        auto* f = dynamic_cast<SubProductosSalidas1*>(&d);
        ASSERT_NE(f, nullptr);
        Teclear(f->Txt[SubProductosSalidas1::kCantidad], Valor(Decimal(2)));
        Teclear(f->Txt[SubProductosSalidas1::kNota], Valor(QStringLiteral("Vencido")));
        f->show();
        QCoreApplication::processEvents();
        pruebas_productos::SinEncimarse(*f);
        EXPECT_TRUE(f->grab().save(QDir(QCoreApplication::applicationDirPath())
                                       .filePath(QStringLiteral("salida_rapida_%1.png").arg(pruebas::NombreMotor(GetParam())))));
        f->Operación(1);
    });
    // A name the registry does not know gives no value; the empty string put in its place then
    // fails the comparison.
    EXPECT_EQ(baseria::AbrirPorNombre(QStringLiteral("SubProductosSalidas1"), {QString::number(producto_)}).value_or(QString()),
              QString::number(producto_));
    EXPECT_EQ(Saldo(), Decimal(10));
}

DOCUMENTOS_EN_AMBOS_MOTORES(Movimientos);

}  // namespace
