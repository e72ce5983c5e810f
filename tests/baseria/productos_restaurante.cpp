// The restaurant product editor on both engines: the sale price from the cost
// and the margin, creating and cancelling a dish (nothing of the opening
// remains, and another product is never touched), saving it with its recipe
// and the preparation switch the order station reads, discarding changes of an
// existing dish, the row commands by focus, the chain of account groups, the
// refused inputs, and its opening through the mixed-document opener.
#include "basedatos/contabilidad_fixture.h"
#include "baseria/abridores/abridores_publicos.h"
#include "baseria/formularios/modal.h"
#include "productos_fotos.h"
#include "baseria/productos/sub_producto_restaurante.h"
#include "telarin/grid/grid_editable.h"
#include "telarin/textbox/orden_lista.h"
#include "telarin/textbox/textbox.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>

namespace {

using baseria::productos::SubProductoRestaurante;
using plataforma::Decimal;
using plataforma::Valor;
using pruebas_contabilidad::ConDocumentos;
using R = SubProductoRestaurante;

// The parsed value is dereferenced without a check, so callers pass only literals that Leer
// accepts, such as "0.3" or "-100".
Decimal D(const char* texto) { return *Decimal::Leer(QString::fromUtf8(texto)); }

// A group list's condition with the keys bound to it: "condition|key|key".
QString Filtro(const telarin::TextBox* t) {
    // The condition text comes first and the bound keys follow in their binding order, so one
    // string comparison covers both. With no keys the result is the condition alone.
    QStringList partes{t->FiltroCombo()};
    for (const Valor& v : telarin::ValoresFiltroCombo(*t)) partes << v.TextoInvariante();
    return partes.join(u'|');
}

// Fixture run once per engine. It adds product rows directly through SQL, reads tables back as
// text lines, and drives the editor as a user would, through box signals, the focus mark and
// numbered commands.
class Restaurante : public ConDocumentos {
protected:
    // The base fixture has to run first because it sets up c_; without a connection there is
    // nothing to prepare. Productos is not emptied here, which is why tests compare it with an
    // earlier snapshot, while the tables cleared below can be counted as a whole.
    void SetUp() override {
        ConDocumentos::SetUp();
        if (!c_) return;
        for (const char* t : {"ProductoDetalle", "PuntoVentaPreparaciónAlimentos", "ConfProductosClasificación",
                              "ConfProductosCategorías", "ConfproductosSubCategorías"})
            c_->Ejecutar(QStringLiteral("DELETE FROM ") + QString::fromUtf8(t));
        // These variables outlive a single test, and the price test leaves this one at "1", so it
        // is put back before each test.
        comun::VariablesBaseria().SWIvaIncluido = QStringLiteral("0");
    }
    // Inserts a product behind the editor's back and returns its generated key. An insumo of 1
    // puts it in the supplies list, which is what makes it acceptable as a recipe component.
    long long Producto(const QString& nombre, int insumo, const char* costo = "0") {
        return c_->InsertarDevolviendoId(QStringLiteral("INSERT INTO Productos (NombreProducto, ListaInsumos, PrecioCosto, "
                                                        "IdUsuario) VALUES (?, ?, ?, 7)"),
                                         {nombre, insumo, D(costo)}, QStringLiteral("IdProducto"))
            .Entero();
    }
    // Turns each row into its column values joined by "|", in query order. Queries that return
    // several rows therefore need an ORDER BY to be comparable.
    QStringList Filas(const QString& sql, const plataforma::Valores& v = {}) {
        QStringList filas;
        for (plataforma::Registros r = c_->Consultar(sql, v); !r.Fin(); r.MoverSiguiente()) {
            QStringList campos;
            // A null is written as "<nulo>" so that a column changed from null to empty text, or
            // the reverse, shows up as a difference.
            for (int i = 0; i < r.CantidadCampos(); ++i) campos << (r.Campo(i).EsNulo() ? "<nulo>" : r.Campo(i).TextoInvariante());
            filas << campos.join(u'|');
        }
        return filas;
    }
    // Snapshot of the three tables a dish is stored in, with every column, keys included. Two
    // equal snapshots mean no row was added, removed or altered, and that a restored row also kept
    // its Id.
    QStringList Todo() {
        return Filas(QStringLiteral("SELECT * FROM Productos ORDER BY IdProducto")) +
               Filas(QStringLiteral("SELECT * FROM ProductoDetalle ORDER BY Id")) +
               Filas(QStringLiteral("SELECT * FROM PuntoVentaPreparaciónAlimentos ORDER BY Id"));
    }
    // The user types into a box: it changes and reports the new value.
    static void Teclear(telarin::TextBox* t, const Valor& v) {
        // The box is set before the signal goes out, so a slot that reads the box instead of the
        // argument already finds the new value.
        t->setText(v);
        emit t->CambioValor(v);
    }
    // A choice from a list leaves only the key in the box, while the signal carries key and text:
    // "14" in the box and "14|Inventarios" in the signal. An empty text still sends the separator,
    // as in "-1|".
    static void Elegir(telarin::TextBox* t, const QString& clave, const QString& texto) {
        t->setText(Valor(clave));
        emit t->CambioValor(Valor(clave + u'|' + texto));
    }
    // A recipe line through the recipe grid: command 2 after a click into it.
    static void Componente(R& f, long long insumo, const char* cantidad) {
        // Focus mark 1 sends command 2 to the recipe grid; with mark 0 it would add a preparation
        // mode instead. The command opens the new row that the two Save_Fields calls then fill in.
        // A failed ASSERT ends only this helper, not the test that called it.
        f.FijarFoco(1);
        f.Operación(2);
        f.MS->Save_Fields(QStringLiteral("IdProducto"), Valor(insumo));
        f.MS->Save_Fields(QStringLiteral("Cantidad"), Valor(D(cantidad)));
        ASSERT_TRUE(f.MS->GrabarRegistros());
    }
    static void Preparación(R& f, const QString& texto) {
        // Mark 0 sends command 2 to the preparation grid. It is set explicitly because an earlier
        // Componente call leaves the mark at 1.
        f.FijarFoco(0);
        f.Operación(2);
        f.MsPreparación->Save_Fields(QStringLiteral("Descripción"), Valor(texto));
        ASSERT_TRUE(f.MsPreparación->GrabarRegistros());
    }
};

// Cost entered with a margin: cost × (1 + margin), with VAT only when prices
// include it and the company charges it; whole pesos; a margin of 0 leaves the price.
TEST_P(Restaurante, PrecioDeVentaDesdeElCostoYLaGanancia) {
    // Numbers are kept as text so they reach Decimal exactly, without passing through a
    // floating-point value.
    struct Caso {
        const char* nombre;
        const char* ganancia;
        const char* iva;
        const char* ivaIncluido;
        const char* facturarIva;
        const char* costo;
        const char* precio;  // expected sale price
    };
    // Worked through: 1000 × 1.3 = 1300, and with VAT 1300 × 1.19 = 1547. For 333.33 the product
    // is 515.66, rounded to 516 and not cut to 515. 4800 × 1.25 = 6000 because the product's own
    // VAT is 0. Every product also carries an ICO of 0.08, and none of the expected prices
    // contains it.
    const Caso casos[] = {
        {"ganancia 30 %", "0.3", "0.19", "0", "1", "1000", "1300"},
        {"con IVA incluido", "0.3", "0.19", "1", "1", "1000", "1547"},
        {"IVA incluido, la empresa no factura IVA", "0.3", "0.19", "1", "0", "1000", "1300"},
        {"pesos enteros", "0.3", "0.19", "1", "1", "333.33", "516"},  // 515.66...
        {"consumo: sin IVA en el producto", "0.25", "0", "1", "1", "4800", "6000"},
        {"ganancia 0 deja el precio", "0", "0.19", "1", "1", "1000", "5000"},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        comun::VariablesBaseria().SWIvaIncluido = QString::fromUtf8(k.ivaIncluido);
        comun::VariablesBaseria().FacturarIVA = QString::fromUtf8(k.facturarIva);
        const long long id = Producto(QStringLiteral("Plato"), 0);
        // The starting price of 5000 differs from every calculated result, so a price that was not
        // recalculated is noticed, and the case with margin 0 can show that it stayed put.
        c_->Ejecutar(QStringLiteral("UPDATE Productos SET PorcentajeGanancia = ?, IvaPorcentaje = ?, ICO = 0.08, "
                                    "PrecioVenta = 5000 WHERE IdProducto = ?"),
                     {D(k.ganancia), D(k.iva), id});
        R f;
        ASSERT_TRUE(f.AbrirProducto(QString::number(id), 0, 0));
        Teclear(f.Txt[R::kCosto], Valor(D(k.costo)));
        // The price is checked twice: here in the box, right after the cost was typed, and below
        // in the table, after command 1 has saved it.
        EXPECT_EQ(f.Txt[R::kPrecioVenta]->Text().Decimal(), D(k.precio));
        f.Operación(1);
        EXPECT_EQ(f.Resultado(), QString::number(id));
        EXPECT_EQ(Uno(QStringLiteral("SELECT PrecioVenta FROM Productos WHERE IdProducto = ?"), {id}).Decimal(), D(k.precio));
    }
}

// A new dish, created in each list, with recipe and preparation rows, then
// cancelled: nothing of its opening remains; a product the same user created
// meanwhile on another workstation is untouched.
TEST_P(Restaurante, CancelarUnoNuevoNoDejaNadaYNoTocaOtro) {
    // Created before the first snapshot, so it belongs to the state that each cancellation must
    // return to.
    const long long insumo = Producto(QStringLiteral("Arroz"), 1, "1200");
    const char* const listas[] = {"ListaVentas", "ListaInsumos", "ListaCompras"};
    // The index is the list argument of AbrirProducto: 0 sales, 1 supplies, 2 purchases. The array
    // follows that order.
    for (unsigned char p = 0; p < 3; ++p) {
        SCOPED_TRACE(listas[p]);
        const QStringList antes = Todo();
        R f;
        // Key "0" with a second argument of 1 asks for a new product; existing ones are opened
        // with their key and 0.
        ASSERT_TRUE(f.AbrirProducto(QStringLiteral("0"), 1, p));
        // The row already exists at this point: opening a new dish inserts it, and Resultado gives
        // its key before anything is saved. That is why cancelling has something to delete.
        const long long id = f.Resultado().toLongLong();
        ASSERT_GT(id, insumo);
        // A column name cannot be a bound parameter, so it is placed into the text from the fixed
        // array above; the key is still bound.
        EXPECT_EQ(Uno(QStringLiteral("SELECT %1 FROM Productos WHERE IdProducto = ?").arg(QString::fromUtf8(listas[p])), {id}).Entero(), 1);
        Componente(f, insumo, "0.25");
        Preparación(f, QStringLiteral("Sin sal"));
        Teclear(f.Txt[R::kNombre], Valor(QStringLiteral("Arroz con pollo")));
        // Another workstation, same user, creates a product after this one.
        auto otra = pruebas_contabilidad::OtraConexión(*c_);
        // This row gets a later key than the dish and the same user, 7. A cancellation that
        // deleted the user's newest product, instead of the key it opened, would remove this one.
        const long long ajeno = otra->InsertarDevolviendoId(
                                         QStringLiteral("INSERT INTO Productos (NombreProducto, IdUsuario) VALUES ('Ajeno', 7)"), {},
                                         QStringLiteral("IdProducto"))
                                    .Entero();
        f.Operación(0);
        EXPECT_TRUE(f.Cerrada());
        EXPECT_EQ(f.Resultado(), "0");
        EXPECT_EQ(Contar(QStringLiteral("Productos"), QStringLiteral("IdProducto = ?"), {ajeno}), 1);
        // The other product has to go before the comparison, since the snapshot was taken before
        // it existed.
        c_->Ejecutar(QStringLiteral("DELETE FROM Productos WHERE IdProducto = ?"), {ajeno});
        EXPECT_EQ(Todo(), antes);
    }
    // A list that does not exist creates nothing and opens nothing.
    const QStringList antes = Todo();
    // Valid list indexes run from 0 to 2, so 3 is the first one out of range. The refusal returns
    // "0", the same result as a cancellation, and the message checked below tells them apart.
    EXPECT_EQ(R::Modificar(QStringLiteral("0"), 1, 3), "0");
    EXPECT_EQ(Todo(), antes);
    EXPECT_FALSE(diálogos_->mensajes.empty());
}

// Saving a new dish: names stored as typed, the code's "'" as "-", the recipe
// of supplies, the preparation modes and the switch the order station reads.
TEST_P(Restaurante, GrabarUnPlatoConRecetaYPreparación) {
    const long long arroz = Producto(QStringLiteral("Arroz"), 1, "1200");
    const long long pollo = Producto(QStringLiteral("Pollo"), 1, "8000");
    R f;
    ASSERT_TRUE(f.AbrirProducto(QStringLiteral("0"), 1, 0));
    const long long id = f.Resultado().toLongLong();
    // The name mixes quotes, the "|" used as a separator elsewhere, and 330 characters in total,
    // so cutting, escaping or splitting it would show in the stored value.
    const QString nombre = QStringLiteral("Arroz 'de la casa' | especial ") + QString(300, u'x');
    Teclear(f.Txt[R::kNombre], Valor(nombre));
    Teclear(f.Txt[R::kCódigo], Valor(QStringLiteral("AR'01")));
    // The replacement happens as soon as the box reports its change, not on saving.
    EXPECT_EQ(f.Txt[R::kCódigo]->Text().Texto(), "AR-01");
    Teclear(f.Txt[R::kGanancia], Valor(D("0.5")));
    Teclear(f.Txt[R::kIva], Valor(D("0")));
    Teclear(f.Txt[R::kIco], Valor(D("0.08")));
    // The cost is typed after margin and VAT because typing it calculates the price from what
    // those boxes hold: 6000 × (1 + 0.5) = 9000, the price expected in the table below.
    Teclear(f.Txt[R::kCosto], Valor(D("6000")));
    Teclear(f.Txt[R::kPreparación], Valor(1));
    Teclear(f.Txt[R::kFormulaSalida], Valor(1));
    const QString empaque = QStringLiteral("Caja x 12");
    Teclear(f.Txt[R::kTipoEmpaque], Valor(empaque));
    Componente(f, arroz, "0.2");
    Componente(f, pollo, "0.3");
    Preparación(f, QStringLiteral("Término 'medio'"));
    f.Operación(1);
    ASSERT_TRUE(f.Cerrada());
    EXPECT_EQ(f.Resultado(), QString::number(id));
    EXPECT_EQ(Filas(QStringLiteral("SELECT NombreProducto, CódigoProducto, PrecioVenta, SwPreparacion, SWFormulaSalida, "
                                   "ListaVentas FROM Productos WHERE IdProducto = ?"),
                    {id}),
              QStringList{nombre + "|AR-01|9000|1|1|1"});
    // Read separately from the query above, so a wrong presentation text is reported on its own.
    EXPECT_EQ(Filas(QStringLiteral("SELECT TipoEmpaque FROM Productos WHERE IdProducto = ?"), {id}), QStringList{empaque});
    {
        // Opened again, the box shows the presentation as stored, drawn across
        // the width its text takes (a lone "0" would cover a fraction of it).
        R otra;
        ASSERT_TRUE(otra.AbrirProducto(QString::number(id), 0, 0));
        telarin::TextBox* caja = otra.Txt[R::kTipoEmpaque];
        EXPECT_EQ(caja->Text().Texto(), empaque);
        otra.show();
        // Pending layout and paint events are handled before grabbing, so the image shows the box
        // at its final size.
        QCoreApplication::processEvents();
        // The engine name is part of the file name; otherwise the second engine's run would
        // overwrite the first one's image.
        EXPECT_TRUE(caja->grab().toImage().save(QDir(QCoreApplication::applicationDirPath())
                                    .filePath(QStringLiteral("producto_restaurante_empaque_%1.png").arg(pruebas::NombreMotor(GetParam())))));
        const QImage imagen = caja->CampoTexto()->grab().toImage();
        // The limits start crossed. If no dark pixel is found, derecha - izquierda + 1 equals
        // minus the image width and the check below fails.
        int izquierda = imagen.width(), derecha = -1;
        // Finds the leftmost and rightmost dark columns. Two pixels on each side are skipped so
        // that a frame is not taken for text, and a gray level below 128 counts as dark.
        for (int x = 0; x < imagen.width(); ++x)
            for (int y = 2; y < imagen.height() - 2; ++y)
                if (x > 1 && x < imagen.width() - 2 && qGray(imagen.pixel(x, y)) < 128) {
                    izquierda = std::min(izquierda, x);
                    derecha = std::max(derecha, x);
                }
        // The expected width comes from the box's own font, so the check does not depend on the
        // fonts installed. Three quarters of it is enough: a text 80 pixels wide must cover at
        // least 60.
        const int ancho = caja->CampoTexto()->fontMetrics().horizontalAdvance(empaque);
        EXPECT_GE(derecha - izquierda + 1, ancho * 3 / 4) << "texto dibujado de " << izquierda << " a " << derecha;
        otra.Operación(0);
    }
    // In this table IdProductoDetalle is the dish and IdProducto the supply used in it, the
    // reverse of what the names suggest. Ordering by Id gives the lines in the order they were
    // added.
    EXPECT_EQ(Filas(QStringLiteral("SELECT IdProducto, Cantidad, Tipo FROM ProductoDetalle WHERE IdProductoDetalle = ? ORDER BY Id"), {id}),
              (QStringList{QString::number(arroz) + "|0.2|0", QString::number(pollo) + "|0.3|0"}));
    EXPECT_EQ(Filas(QStringLiteral("SELECT Descripción FROM PuntoVentaPreparaciónAlimentos WHERE IdProducto = ?"), {id}),
              QStringList{"Término 'medio'"});
    // What the order station's add-on dialog lists for the dish.
    EXPECT_EQ(Filas(QStringLiteral("SELECT IdProducto FROM ProductosDetalleConsulta WHERE Tipo = 0 AND SwOcultar = 0 "
                                   "AND SwOpcional = 0 AND IdProductoDetalle = ? ORDER BY Id"),
                    {id}),
              (QStringList{QString::number(arroz), QString::number(pollo)}));
}

// Refused on saving, with a message; the editor stays open and nothing is written.
TEST_P(Restaurante, EntradasRechazadas) {
    // Serves two cases: its code collides with the one typed, and because it is not in the
    // supplies list it is refused as a component.
    const long long otro = Producto(QStringLiteral("Limonada"), 0);
    c_->Ejecutar(QStringLiteral("UPDATE Productos SET CódigoProducto = 'LIM-1' WHERE IdProducto = ?"), {otro});
    const long long insumo = Producto(QStringLiteral("Limón"), 1);
    struct Caso {
        // hacer makes the bad entry in an editor that is already open; mensaje is a fragment that
        // the last message after saving must contain.
        const char* nombre;
        std::function<void(R&)> hacer;
        const char* mensaje;
    };
    // In the code case "LIM'1" first becomes "LIM-1", the code Limonada already has, so the
    // collision appears only after the replacement. The message names the product that owns the
    // code.
    const Caso casos[] = {
        {"costo negativo", [](R& f) { Teclear(f.Txt[R::kCosto], Valor(D("-100"))); }, "no puede ser negativo"},
        {"ganancia negativa", [](R& f) { Teclear(f.Txt[R::kGanancia], Valor(D("-0.1"))); }, "no puede ser negativo"},
        {"precio que no es número", [](R& f) { Teclear(f.Txt[R::kPrecioVenta], Valor(QStringLiteral("mil"))); }, "no es un número"},
        {"código de otro producto", [](R& f) { Teclear(f.Txt[R::kCódigo], Valor(QStringLiteral("LIM'1"))); }, "Limonada"},
        {"cantidad negativa", [insumo](R& f) { Componente(f, insumo, "-1"); }, "no pueden ser negativos"},
        {"componente que no es insumo", [otro](R& f) { Componente(f, otro, "1"); }, "Limonada no es un insumo"},
        {"componente de sí mismo",
         [](R& f) {
             f.FijarFoco(1);
             f.Operación(2);
             // Resultado holds the key of the dish being edited, so the line makes the dish a
             // component of itself.
             f.MS->Save_Fields(QStringLiteral("IdProducto"), Valor(f.Resultado().toLongLong()));
             ASSERT_TRUE(f.MS->GrabarRegistros());
         },
         "sí mismo"},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        const long long id = Producto(QStringLiteral("Plato"), 0);
        R f;
        ASSERT_TRUE(f.AbrirProducto(QString::number(id), 0, 0));
        // Taken after opening and before the bad entry, so any difference found later comes from
        // the entry or the attempt to save.
        const QStringList antes = Filas(QStringLiteral("SELECT * FROM Productos WHERE IdProducto = ?"), {id});
        k.hacer(f);
        // Messages raised while typing are dropped here; the ones examined below come from command
        // 1.
        diálogos_->Limpiar();
        f.Operación(1);
        EXPECT_FALSE(f.Cerrada());
        ASSERT_FALSE(diálogos_->mensajes.empty());
        EXPECT_TRUE(diálogos_->mensajes.back().texto.contains(QString::fromUtf8(k.mensaje))) << diálogos_->mensajes.back().texto.toStdString();
        EXPECT_EQ(Filas(QStringLiteral("SELECT * FROM Productos WHERE IdProducto = ?"), {id}), antes);
        // The recipe grid stores its lines before the dish is saved, so the refused component is
        // still in the table and would carry over into the next case.
        c_->Ejecutar(QStringLiteral("DELETE FROM ProductoDetalle"));
    }
}

// Leaving a changed dish and discarding puts its recipe and preparation modes back.
TEST_P(Restaurante, DescartarDevuelveElPlatoComoEstaba) {
    const long long insumo = Producto(QStringLiteral("Papa"), 1);
    const long long id = Producto(QStringLiteral("Papas fritas"), 0);
    // One recipe line and one preparation mode exist beforehand, so discarding has to keep these
    // rows while removing the added ones.
    c_->Ejecutar(QStringLiteral("INSERT INTO ProductoDetalle (IdProductoDetalle, IdProducto, Cantidad) VALUES (?, ?, 0.3)"), {id, insumo});
    c_->Ejecutar(QStringLiteral("INSERT INTO PuntoVentaPreparaciónAlimentos (IdProducto, Descripción) VALUES (?, 'Crocantes')"), {id});
    const QStringList antes = Todo();
    {
        R f;
        ASSERT_TRUE(f.AbrirProducto(QString::number(id), 0, 0));
        EXPECT_EQ(f.MS->CantidadRegistros(), 1);
        EXPECT_EQ(f.MsPreparación->CantidadRegistros(), 1);
        // Clears anything shown during opening, so an empty list afterwards means that command 0
        // asked nothing.
        diálogos_->Limpiar();
        f.Operación(0);  // unchanged: no question
        EXPECT_TRUE(diálogos_->mensajes.empty());
        EXPECT_TRUE(f.Cerrada());
    }
    R f;
    ASSERT_TRUE(f.AbrirProducto(QString::number(id), 0, 0));
    // Adds a second line for the same supply, 0.1 next to the stored 0.3. Both grids write
    // straight to their tables, so discarding has to undo stored rows and not just forget what is
    // on screen.
    Componente(f, insumo, "0.1");
    Preparación(f, QStringLiteral("Sin sal"));
    Teclear(f.Txt[R::kNombre], Valor(QStringLiteral("Otro nombre")));
    // The answer is queued before command 0 because the question is asked and answered within that
    // call. No means the changes are not saved.
    diálogos_->respuestas.push_back(plataforma::No);
    f.Operación(0);
    EXPECT_TRUE(f.Cerrada());
    EXPECT_EQ(f.Resultado(), "0");
    // The snapshot includes the Id columns, so deleting the original rows and inserting them again
    // under new keys would not pass.
    EXPECT_EQ(Todo(), antes);
}

// Command 2 adds a preparation mode after opening, after a page step or a click
// into a box, and a recipe line after a click into the recipe.
TEST_P(Restaurante, ComandosDeFilaSegúnElFoco) {
    R f;
    ASSERT_TRUE(f.AbrirProducto(QStringLiteral("0"), 1, 0));
    const long long id = f.Resultado().toLongLong();
    EXPECT_EQ(f.MarcaFoco(), 0);
    f.Operación(2);
    // The row is counted in the database without any save: command 2 inserts it at once, already
    // linked to the new dish.
    EXPECT_EQ(Contar(QStringLiteral("PuntoVentaPreparaciónAlimentos"), QStringLiteral("IdProducto = ?"), {id}), 1);
    f.FijarFoco(1);
    f.Operación(2);
    EXPECT_EQ(Contar(QStringLiteral("ProductoDetalle"), QStringLiteral("IdProductoDetalle = ? AND Tipo = 0"), {id}), 1);
    // Changing page moves the mark from the recipe back to 0, so the next command 2 raises the
    // preparation modes from 1 to 2 and leaves the recipe alone.
    f.MostrarPágina(1);
    EXPECT_EQ(f.MarcaFoco(), 0);
    f.Operación(2);
    EXPECT_EQ(Contar(QStringLiteral("PuntoVentaPreparaciónAlimentos"), QStringLiteral("IdProducto = ?"), {id}), 2);
    // Command 3 asks before deleting, so the Yes has to be waiting in the queue. One of the two
    // modes remains.
    diálogos_->respuestas.push_back(plataforma::Sí);
    f.Operación(3);
    EXPECT_EQ(Contar(QStringLiteral("PuntoVentaPreparaciónAlimentos"), QStringLiteral("IdProducto = ?"), {id}), 1);
    f.Operación(0);
    // Whole tables can be counted because SetUp emptied them and this dish is the only one that
    // added rows.
    EXPECT_EQ(Contar(QStringLiteral("PuntoVentaPreparaciónAlimentos")), 0);
    EXPECT_EQ(Contar(QStringLiteral("ProductoDetalle")), 0);
}

// The account chain: a six-digit account fills the four groups; a classification
// narrows the lists; an empty choice leaves the account code.
TEST_P(Restaurante, CadenaDeCuentas) {
    R f;
    ASSERT_TRUE(f.AbrirProducto(QStringLiteral("0"), 1, 0));
    Teclear(f.Txt[R::kNombre], Valor(QStringLiteral("Gaseosa")));
    // The groups are prefixes of the account: two digits give "14", four give "1435" and six give
    // "143505". Six digits leave nothing for the auxiliary, which is filled with zeros.
    Teclear(f.Txt[R::kCuenta], Valor(QStringLiteral("143505")));
    EXPECT_EQ(f.Txt[R::kClasificación]->Text().TextoInvariante(), "14");
    EXPECT_EQ(f.Txt[R::kCategoría]->Text().TextoInvariante(), "1435");
    EXPECT_EQ(f.Txt[R::kSubCategoría]->Text().TextoInvariante(), "143505");
    EXPECT_EQ(f.Txt[R::kAuxiliar]->Text().TextoInvariante(), "00000000");
    // The filter keys are the separate two-digit pairs, 14 and 35, not the accumulated prefix
    // "1435" that the category box holds.
    EXPECT_EQ(Filtro(f.Txt[R::kSubCategoría]), "grupo01 = ? AND grupo02 = ?|14|35");
    Elegir(f.Txt[R::kClasificación], QStringLiteral("14"), QStringLiteral("Inventarios"));
    EXPECT_EQ(Filtro(f.Txt[R::kCategoría]), "grupo1 = ?|14");
    // Choosing a classification resets the second key to 0, although the account typed before had
    // 35 in that place.
    EXPECT_EQ(Filtro(f.Txt[R::kAuxiliar]), "grupo01 = ? AND grupo02 = ?|14|0");
    Elegir(f.Txt[R::kCategoría], QStringLiteral("-1"), QString());
    // The account still has its six digits after both choices: neither the classification nor the
    // empty category, key "-1", rewrote it.
    EXPECT_EQ(f.Txt[R::kCuenta]->Text().TextoInvariante(), "143505");
    Elegir(f.Txt[R::kCategoría], QStringLiteral("1435"), QStringLiteral("Mercancías"));
    // A real category does replace the account, shortening it from "143505" to "1435".
    EXPECT_EQ(f.Txt[R::kCuenta]->Text().TextoInvariante(), "1435");
    // What a list filter can hold: digits of the chosen keys only.
    Elegir(f.Txt[R::kClasificación], QStringLiteral("1' OR '1'='1"), QString());
    // A key that is not a number counts as 0 as a whole; its digits are not picked out. The
    // condition keeps its placeholder, and the text does not become part of it.
    EXPECT_EQ(Filtro(f.Txt[R::kCategoría]), "grupo1 = ?|0");
    f.Operación(0);
}

// The mixed-document opener, index 0 field 3 = 3, opens this editor: new in the
// supplies list, and an existing dish. Each page is drawn.
TEST_P(Restaurante, SeAbrePorElAbridorYSeDibujaCadaPágina) {
    const long long insumo = Producto(QStringLiteral("Harina de trigo"), 1, "2500");
    const long long id = Producto(QStringLiteral("Pizza margarita"), 0, "9000");
    c_->Ejecutar(QStringLiteral("UPDATE Productos SET CódigoProducto = 'PZ-01', PorcentajeGanancia = 0.6, IvaPorcentaje = 0, "
                                "ICO = 0.08, PrecioVenta = 14400, SwPreparacion = 1, Descripción = 'Masa delgada, tomate y albahaca' "
                                "WHERE IdProducto = ?"),
                 {id});
    c_->Ejecutar(QStringLiteral("INSERT INTO ProductoDetalle (IdProductoDetalle, IdProducto, Cantidad) VALUES (?, ?, 0.35)"), {id, insumo});
    c_->Ejecutar(QStringLiteral("INSERT INTO PuntoVentaPreparaciónAlimentos (IdProducto, Descripción) VALUES (?, 'Bien cocida')"), {id});
    int vistos = 0;
    // Runs for each modal dialog that the opener shows. The cast confirms that the dialog is this
    // editor before it is used as one.
    baseria::ConductorModal conductor([&](QDialog& d) {
        auto* f = dynamic_cast<R*>(&d);
        ASSERT_NE(f, nullptr);
        ++vistos;
        // Only the existing dish is drawn; the new one has another key and goes straight to being
        // cancelled.
        if (f->Resultado().toLongLong() == id) {
            f->show();
            QCoreApplication::processEvents();
            for (int p = 0; p < 4; ++p) {
                f->MostrarPágina(p);
                pruebas_productos::SinEncimarse(*f);
                f->resize(f->size());
                const QImage imagen = f->grab().toImage();
                EXPECT_TRUE(imagen.save(QDir(QCoreApplication::applicationDirPath())
                                            .filePath(QStringLiteral("producto_restaurante_%1_%2.png").arg(p).arg(pruebas::NombreMotor(GetParam())))));
            }
        }
        // The dialog must be closed here, because DocumentoMixto returns only when its modal
        // dialog ends. Command 0 is also why both calls give "0".
        f->Operación(0);
    });
    baseria::FormulariosGeneralesLib lib;
    // Counting fields from 0, field 3 selects this editor, field 0 says whether the product is
    // new, and the last one is the list index. The call further down uses 1 in both: new, in the
    // supplies list.
    EXPECT_EQ(lib.DocumentoMixto(0, QString::number(id), QStringLiteral("0|0|0|3|0")), "0");
    const long long antes = Contar(QStringLiteral("Productos"));
    EXPECT_EQ(lib.DocumentoMixto(0, QStringLiteral("0"), QStringLiteral("1|0|0|3|1")), "0");
    EXPECT_EQ(Contar(QStringLiteral("Productos")), antes);
    // A result of "0" would also come from an opener that showed nothing, so the count proves that
    // both calls really reached the editor.
    EXPECT_EQ(vistos, 2);
}

// Runs each TEST_P above on both engines; GetParam gives the one in use, which also names the
// saved images.
INSTANCIAR_EN_AMBOS_MOTORES(Motores, Restaurante);

}  // namespace
