// The product editors with sizes and references and with packages, on both
// engines: the row commands by page and what a save stores, leaving a new
// product (nothing of the opening remains) and discarding an existing one
// (its rows come back), the refused inputs, the chain of account groups with
// no list narrowed at the opening, and the opening through the mixed-document
// opener with a picture of every page.
#include "basedatos/contabilidad_fixture.h"
#include "baseria/abridores/abridores_publicos.h"
#include "baseria/formularios/modal.h"
#include "baseria/productos/sub_producto_empaques.h"
#include "baseria/productos/sub_producto_tallas_referencias.h"
#include "productos_fotos.h"
#include "telarin/grid/grid_editable.h"
#include "telarin/textbox/orden_lista.h"
#include "telarin/textbox/textbox.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <functional>
#include <memory>

namespace {

using baseria::productos::SubProductoEmpaques;
using baseria::productos::SubProductoTallasReferenacias;
using plataforma::Decimal;
using plataforma::Valor;
using pruebas_contabilidad::ConDocumentos;
using T = SubProductoTallasReferenacias;

// For literals in the tests only: the result of Leer is dereferenced unchecked, so the text must
// be a valid decimal.
Decimal D(const char* texto) { return *Decimal::Leer(QString::fromUtf8(texto)); }

// A group list's condition with the keys bound to it: "condition|key|key".
QString Filtro(const telarin::TextBox* t) {
    // The condition goes in even when it is empty. A list with no condition and no keys then gives
    // "", while one key alone would already give "|14", so comparing with "" checks both at once.
    QStringList partes{t->FiltroCombo()};
    for (const Valor& v : telarin::ValoresFiltroCombo(*t)) partes << v.TextoInvariante();
    return partes.join(u'|');
}

// The two editors: the shared cases run on each.
struct Editor {
    // Used in the failure trace and also as the ending of the product code in the save test, so it
    // must differ between entries.
    const char* nombre;
    std::function<std::unique_ptr<T>()> crear;
    // Takes the product id and two small numbers. The tests pass id "0" with 1 to create a product
    // and a real id with 0 to edit a stored one; the last number, 0 to 2, picks the list the
    // product is opened from.
    std::function<bool(T&, const QString&, unsigned char, unsigned char)> abrir;
};
// Both entries hand out the base type, so one test body can drive either editor. The crear and
// abrir of an entry belong together.
const Editor kEditores[] = {
    {"tallas", [] { return std::make_unique<T>(); },
     [](T& f, const QString& id, unsigned char n, unsigned char p) { return f.AbrirProducto(id, n, p); }},
    {"empaques", [] { return std::unique_ptr<T>(std::make_unique<SubProductoEmpaques>()); },
     [](T& f, const QString& id, unsigned char n, unsigned char p) {
         // This cast is unchecked and holds only because the crear of this same entry builds a
         // SubProductoEmpaques. Passing it an object from the other entry would be undefined
         // behaviour.
         return static_cast<SubProductoEmpaques&>(f).AbrirEmpaques(id, n, p);
     }},
};

class Tallas : public ConDocumentos {
protected:
    // Empties the detail, price and size tables and the three group tables, but not Productos.
    // Tests therefore look up their own product ids or compare the table before and after, and
    // never assume that it starts empty.
    void SetUp() override {
        ConDocumentos::SetUp();
        if (!c_) return;
        for (const char* t : {"ProductoDetalle", "ProductosListaPrecio", "ProductosTallasPrecios", "ConfProductosClasificación",
                              "ConfProductosCategorías", "ConfproductosSubCategorías"})
            c_->Ejecutar(QStringLiteral("DELETE FROM ") + QString::fromUtf8(t));
    }
    // Inserts straight into the table, bypassing the editor, and returns the generated id. With
    // insumo = 1 the product is marked in ListaInsumos, as the tests do for those used as
    // components.
    long long Producto(const QString& nombre, int insumo = 0) {
        return c_->InsertarDevolviendoId(QStringLiteral("INSERT INTO Productos (NombreProducto, ListaInsumos, IdUsuario) "
                                                        "VALUES (?, ?, 7)"),
                                         {nombre, insumo}, QStringLiteral("IdProducto"))
            .Entero();
    }
    // Gives one string per row with the fields joined by "|". A null is written as "<nulo>" so
    // that it can't pass for an empty text. Bars inside a field aren't escaped, so expected values
    // are compared as whole strings and never split.
    QStringList Filas(const QString& sql, const plataforma::Valores& v = {}) {
        QStringList filas;
        for (plataforma::Registros r = c_->Consultar(sql, v); !r.Fin(); r.MoverSiguiente()) {
            QStringList campos;
            for (int i = 0; i < r.CantidadCampos(); ++i) campos << (r.Campo(i).EsNulo() ? "<nulo>" : r.Campo(i).TextoInvariante());
            filas << campos.join(u'|');
        }
        return filas;
    }
    // A snapshot of the product table and its three row tables. SELECT * includes the ids, so a
    // row that is deleted and put back under a new id makes two snapshots differ, as does a change
    // in any column.
    QStringList Todo() {
        return Filas(QStringLiteral("SELECT * FROM Productos ORDER BY IdProducto")) +
               Filas(QStringLiteral("SELECT * FROM ProductoDetalle ORDER BY Id")) +
               Filas(QStringLiteral("SELECT * FROM ProductosListaPrecio ORDER BY Id")) +
               Filas(QStringLiteral("SELECT * FROM ProductosTallasPrecios ORDER BY Id"));
    }
    static void Teclear(telarin::TextBox* t, const Valor& v) {
        t->setText(v);
        // The signal is emitted by hand so that whatever the editor has connected to it runs as it
        // would after an edit by the user.
        emit t->CambioValor(v);
    }
    // Imitates a choice in a list: the box keeps the key alone, but the signal carries "key|text".
    // Choosing 14 sets "14" and emits "14|Inventarios"; the empty choice sets "-1" and emits
    // "-1|".
    static void Elegir(telarin::TextBox* t, const QString& clave, const QString& texto) {
        t->setText(Valor(clave));
        emit t->CambioValor(Valor(clave + u'|' + texto));
    }
    // A row through command 2 on a page, its cells typed into the grid.
    static void Fila(T& f, int página, telarin::GridEditable* g, std::vector<std::pair<const char*, Valor>> celdas) {
        // The page has to be in front before the command, because Operación picks the table it
        // acts on from the current page.
        f.MostrarPágina(página);
        f.Operación(2);
        for (auto& [campo, valor] : celdas) g->Save_Fields(QString::fromUtf8(campo), valor);
        // A failed ASSERT returns from this helper only. The calling test is marked as failed but
        // goes on with its next line.
        ASSERT_TRUE(g->GrabarRegistros());
    }
    static void Talla(T& f, const char* talla, const char* precio, const char* peso) {
        Fila(f, 4, f.MsTallas, {{"Talla", Valor(QString::fromUtf8(talla))}, {"PrecioVenta", Valor(D(precio))}, {"Peso", Valor(D(peso))}});
    }
    static void Precio(T& f, int empaque, const char* precio, const char* descuento) {
        // The discount of either price grid.
        Fila(f, 0, f.MsPrecios,
             {{"IdEmpaque", Valor(empaque)}, {"PrecioVenta", Valor(D(precio))}, {"Descuento", Valor(D(descuento))},
              {"DescuentoVenta", Valor(D(descuento))}});
    }
    // The id given here is that of the component. The product being edited is the owner of the row
    // and is stored in IdProductoDetalle.
    static void Componente(T& f, long long producto, const char* cantidad) {
        Fila(f, 3, f.MS, {{"IdProducto", Valor(producto)}, {"Cantidad", Valor(D(cantidad))}});
    }
    // ProductoDetalle must be counted by IdProductoDetalle, since its IdProducto column holds the
    // component. With the default column the count would be of the rows where the product is used
    // inside others.
    long long Cuenta(const char* tabla, long long id, const char* columna = "IdProducto") {
        return Contar(QString::fromUtf8(tabla), QStringLiteral("%1 = ?").arg(QString::fromUtf8(columna)), {id});
    }
};

// Command 2 adds a price row on pages 0, 1 and 2, a component on page 3 and a
// size on page 4, each carrying the product id alone; command 3 deletes on the
// page's grid; a save stores the boxes as typed (the code's "'" as "-") and the
// rows as typed into the grids.
TEST_P(Tallas, ComandosPorPáginaYGrabar) {
    const long long tornillo = Producto(QStringLiteral("Tornillo"), 1);
    for (const Editor& e : kEditores) {
        SCOPED_TRACE(e.nombre);
        auto f = e.crear();
        ASSERT_TRUE(e.abrir(*f, QStringLiteral("0"), 1, 0));
        // The id exists before anything is saved: opening a new product already inserts its row,
        // and the grids hang their rows from it.
        const long long id = f->Resultado().toLongLong();
        // The counts are the totals expected in each table after the command has run on that page,
        // not the change it makes.
        struct Paso {
            int página;
            long long precios, componentes, tallas;
        };
        // Pages 0, 1 and 2 share one price table, so its count climbs 1, 2, 3 and then stays at 3
        // while pages 3 and 4 add to their own tables.
        const Paso pasos[] = {{0, 1, 0, 0}, {1, 2, 0, 0}, {2, 3, 0, 0}, {3, 3, 1, 0}, {4, 3, 1, 1}};
        for (const Paso& p : pasos) {
            SCOPED_TRACE(p.página);
            f->MostrarPágina(p.página);
            f->Operación(2);
            EXPECT_EQ(Cuenta("ProductosListaPrecio", id), p.precios);
            EXPECT_EQ(Cuenta("ProductoDetalle", id, "IdProductoDetalle"), p.componentes);
            EXPECT_EQ(Cuenta("ProductosTallasPrecios", id), p.tallas);
        }
        EXPECT_EQ(Contar(QStringLiteral("ProductosListaPrecio"),
                         QStringLiteral("IdProducto = ? AND IdEmpaque = 0 AND PrecioVenta = 0 AND PrecioCompra = 0"), {id}),
                  3);
        // Command 3 deletes on the grid of the page in front.
        const Paso borrados[] = {{4, 3, 1, 0}, {3, 3, 0, 0}, {0, 2, 0, 0}, {1, 1, 0, 0}, {2, 0, 0, 0}};
        // The same walk in reverse for the counts: the size and the component go first, then the
        // price rows fall from 3 to 2, 1 and 0, one for each of the three price pages.
        for (const Paso& p : borrados) {
            SCOPED_TRACE(p.página);
            f->MostrarPágina(p.página);
            // The answer is queued beforehand because the question comes up inside Operación,
            // which doesn't return until it is answered.
            diálogos_->respuestas.push_back(plataforma::Sí);
            f->Operación(3);
            EXPECT_EQ(Cuenta("ProductosListaPrecio", id), p.precios);
            EXPECT_EQ(Cuenta("ProductoDetalle", id, "IdProductoDetalle"), p.componentes);
            EXPECT_EQ(Cuenta("ProductosTallasPrecios", id), p.tallas);
        }

        // The quotes and the bar check that the name is stored untouched, and its 230 characters
        // (30 plus 200) that it isn't cut short.
        const QString nombre = QStringLiteral("Camisa 'oxford' | manga larga ") + QString(200, u'x');
        Teclear(f->Txt[T::kNombre], Valor(nombre));
        // Each quote becomes "-" on saving, so "CAM'01'" plus "tallas" is stored as
        // "CAM-01-tallas". The editor's name at the end keeps the two codes apart: the first
        // product stays in the table, and a code that belongs to another product is refused.
        Teclear(f->Txt[T::kCódigo], Valor(QStringLiteral("CAM'01'") + QString::fromUtf8(e.nombre)));
        Teclear(f->Txt[T::kCosto], Valor(D("32000")));
        Teclear(f->Txt[T::kIva], Valor(D("0.19")));
        Teclear(f->Txt[T::kIco], Valor(D("0.08")));
        Teclear(f->Txt[T::kGanancia], Valor(D("0.45")));
        Teclear(f->Txt[T::kDescripción], Valor(QStringLiteral("Algodón 'peinado'; lavar en frío")));
        // The rows added earlier have all been deleted by now, so the exact lists compared below
        // hold only what is typed from here on.
        Talla(*f, "S", "52000", "0.2");
        Talla(*f, "XL 'amplia'", "56000.5", "0.25");
        Precio(*f, 70, "54000", "0.05");
        Componente(*f, tornillo, "4");
        f->Operación(1);
        ASSERT_TRUE(f->Cerrada());
        // After a save the result is the product's id; after leaving without saving it is "0". The
        // other tests rely on that difference.
        EXPECT_EQ(f->Resultado(), QString::number(id));
        // ListaVentas is the one column here that the test never typed.
        EXPECT_EQ(Filas(QStringLiteral("SELECT NombreProducto, CódigoProducto, PrecioCosto, IvaPorcentaje, ICO, PorcentajeGanancia, "
                                       "Descripción, ListaVentas FROM Productos WHERE IdProducto = ?"),
                        {id}),
                  QStringList{nombre + "|CAM-01-" + e.nombre + "|32000|0.19|0.08|0.45|Algodón 'peinado'; lavar en frío|1"});
        EXPECT_EQ(Filas(QStringLiteral("SELECT Talla, PrecioVenta, Peso FROM ProductosTallasPrecios WHERE IdProducto = ? ORDER BY Id"), {id}),
                  (QStringList{"S|52000|0.2", "XL 'amplia'|56000.5|0.25"}));
        EXPECT_EQ(Filas(QStringLiteral("SELECT IdEmpaque, PrecioVenta, DescuentoVenta FROM ProductosListaPrecio WHERE IdProducto = ?"), {id}),
                  QStringList{"70|54000|0.05"});
        EXPECT_EQ(Filas(QStringLiteral("SELECT IdProducto, Cantidad, Tipo FROM ProductoDetalle WHERE IdProductoDetalle = ?"), {id}),
                  QStringList{QString::number(tornillo) + "|4|0"});
    }
}

// Leaving a new product removes it with every row its opening created; a
// product the same user created meanwhile elsewhere stays. Discarding the
// changes of an existing product puts its rows back.
TEST_P(Tallas, CancelarYDescartarNoDejanNada) {
    const long long tornillo = Producto(QStringLiteral("Tornillo"), 1);
    for (const Editor& e : kEditores) {
        SCOPED_TRACE(e.nombre);
        for (unsigned char lista = 0; lista < 3; ++lista) {
            // Taken before the opening, so the product row that the opening inserts counts as
            // something that must be gone at the end.
            const QStringList antes = Todo();
            auto f = e.crear();
            ASSERT_TRUE(e.abrir(*f, QStringLiteral("0"), 1, lista));
            Talla(*f, "M", "1000", "1");
            Precio(*f, 70, "900", "0");
            Componente(*f, tornillo, "2");
            // The second connection inserts a product under the same user id while the editor is
            // open. A clean-up that went by user, or by the latest id, would take this row along
            // with the abandoned one.
            auto otra = pruebas_contabilidad::OtraConexión(*c_);
            const long long ajeno = otra->InsertarDevolviendoId(
                                             QStringLiteral("INSERT INTO Productos (NombreProducto, IdUsuario) VALUES ('Ajeno', 7)"), {},
                                             QStringLiteral("IdProducto"))
                                        .Entero();
            f->Operación(0);
            EXPECT_TRUE(f->Cerrada());
            EXPECT_EQ(f->Resultado(), "0");
            EXPECT_EQ(Contar(QStringLiteral("Productos"), QStringLiteral("IdProducto = ?"), {ajeno}), 1);
            // The foreign row isn't in the first snapshot, so it has to be removed before the two
            // are compared.
            c_->Ejecutar(QStringLiteral("DELETE FROM Productos WHERE IdProducto = ?"), {ajeno});
            EXPECT_EQ(Todo(), antes);
        }
        const long long id = Producto(QStringLiteral("Pantalón"));
        // The stored size and price row give the discard something to restore; the snapshot is
        // taken after both are in.
        c_->Ejecutar(QStringLiteral("INSERT INTO ProductosTallasPrecios (IdProducto, Talla, PrecioVenta, Peso) VALUES (?, '32', 80000, 0.6)"), {id});
        c_->Ejecutar(QStringLiteral("INSERT INTO ProductosListaPrecio (IdProducto, IdEmpaque, PrecioVenta) VALUES (?, 70, 80000)"), {id});
        const QStringList antes = Todo();
        auto f = e.crear();
        ASSERT_TRUE(e.abrir(*f, QString::number(id), 0, 0));
        EXPECT_EQ(f->MsTallas->CantidadRegistros(), 1);
        // Three kinds of change follow: a size added, the stored price row deleted and the name
        // retyped. The final snapshot matches only if all three are undone, with the price row
        // back under its own id.
        Talla(*f, "34", "82000", "0.7");
        f->MostrarPágina(0);
        diálogos_->respuestas.push_back(plataforma::Sí);
        f->Operación(3);
        Teclear(f->Txt[T::kNombre], Valor(QStringLiteral("Otro")));
        // Answering No to the question on leaving discards the changes; the editor still closes,
        // with result "0".
        diálogos_->respuestas.push_back(plataforma::No);
        f->Operación(0);
        EXPECT_TRUE(f->Cerrada());
        EXPECT_EQ(f->Resultado(), "0");
        EXPECT_EQ(Todo(), antes);
    }
}

// Refused on saving, with a message: the editor stays open and the product is unchanged.
TEST_P(Tallas, EntradasRechazadas) {
    const long long otro = Producto(QStringLiteral("Chaqueta"));
    // The stored code that one case below collides with: "CH'1" becomes "CH-1" once its quote is
    // replaced, so the comparison has to be made on the converted code. The message is expected to
    // name the product that owns it.
    c_->Ejecutar(QStringLiteral("UPDATE Productos SET CódigoProducto = 'CH-1' WHERE IdProducto = ?"), {otro});
    // hacer puts a single wrong value into an editor that is already open, and mensaje is a
    // fragment of the text expected, not the whole message.
    struct Caso {
        const char* nombre;
        std::function<void(T&)> hacer;
        const char* mensaje;
    };
    const Caso casos[] = {
        {"costo negativo", [](T& f) { Teclear(f.Txt[T::kCosto], Valor(D("-1"))); }, "no puede ser negativo"},
        {"ganancia que no es número", [](T& f) { Teclear(f.Txt[T::kGanancia], Valor(QStringLiteral("mucha"))); }, "no es un número"},
        {"talla con precio negativo", [](T& f) { Talla(f, "L", "-5000", "1"); }, "no pueden ser negativos"},
        {"talla con peso negativo", [](T& f) { Talla(f, "L", "5000", "-1"); }, "no pueden ser negativos"},
        {"empaque con descuento negativo", [](T& f) { Precio(f, 70, "5000", "-0.1"); }, "no pueden ser negativos"},
        {"código de otro producto", [](T& f) { Teclear(f.Txt[T::kCódigo], Valor(QStringLiteral("CH'1"))); }, "Chaqueta"},
        {"componente de sí mismo", [](T& f) { Componente(f, f.Resultado().toLongLong(), "1"); }, "sí mismo"},
    };
    for (const Editor& e : kEditores) {
        for (const Caso& k : casos) {
            SCOPED_TRACE(std::string(e.nombre) + ": " + k.nombre);
            // A new product for each case, because the rows typed into the grids are already in
            // their tables before the save and would otherwise carry over into the next case.
            const long long id = Producto(QStringLiteral("Camisa"));
            auto f = e.crear();
            ASSERT_TRUE(e.abrir(*f, QString::number(id), 0, 0));
            // Only the product's own row is compared. The rejected size, price or component row
            // was written by its grid before the save was tried, so it isn't part of this check.
            const QStringList antes = Filas(QStringLiteral("SELECT * FROM Productos WHERE IdProducto = ?"), {id});
            k.hacer(*f);
            // Drops earlier messages so that the last one checked can only come from the save.
            diálogos_->Limpiar();
            f->Operación(1);
            EXPECT_FALSE(f->Cerrada());
            // This must be an ASSERT: calling back() on an empty list is undefined.
            ASSERT_FALSE(diálogos_->mensajes.empty());
            EXPECT_TRUE(diálogos_->mensajes.back().texto.contains(QString::fromUtf8(k.mensaje)))
                << diálogos_->mensajes.back().texto.toStdString();
            EXPECT_EQ(Filas(QStringLiteral("SELECT * FROM Productos WHERE IdProducto = ?"), {id}), antes);
        }
    }
}

// The chain of groups: nothing narrowed at the opening; a six-digit account
// fills the four groups and narrows the lists; a classification empties the
// lower lists until a category is chosen; an empty choice leaves the account.
TEST_P(Tallas, CadenaDeCuentas) {
    const long long id = Producto(QStringLiteral("Botas"));
    // The groups nest by digits: 14, then 1435, then 143505. They are stored here so that the
    // empty filters checked next can't be put down to a product without groups.
    c_->Ejecutar(QStringLiteral("UPDATE Productos SET IdClasificación = 14, IdCategoría = 1435, IdSubCategoría = 143505, "
                                "PUC = '143505' WHERE IdProducto = ?"),
                 {id});
    {
        // This part uses the sizes editor alone, since the package editor does narrow its lists on
        // opening.
        T f;
        ASSERT_TRUE(f.AbrirProducto(QString::number(id), 0, 0));
        for (int k : {T::kCategoría, T::kSubCategoría, T::kAuxiliar}) EXPECT_EQ(Filtro(f.Txt[std::size_t(k)]), "") << k;
        f.Operación(0);
    }
    T f;
    ASSERT_TRUE(f.AbrirProducto(QStringLiteral("0"), 1, 0));
    Teclear(f.Txt[T::kNombre], Valor(QStringLiteral("Botas")));
    // Typing 143505 is split into 14, 1435 and 143505 for the first three boxes. The fourth gets
    // "00000000", as six digits name no auxiliary account.
    Teclear(f.Txt[T::kCuenta], Valor(QStringLiteral("143505")));
    EXPECT_EQ(f.Txt[T::kClasificación]->Text().TextoInvariante(), "14");
    EXPECT_EQ(f.Txt[T::kCategoría]->Text().TextoInvariante(), "1435");
    EXPECT_EQ(f.Txt[T::kSubCategoría]->Text().TextoInvariante(), "143505");
    EXPECT_EQ(f.Txt[T::kAuxiliar]->Text().TextoInvariante(), "00000000");
    // The keys are the two-digit pieces of the account, 14 and 35, and not the accumulated code
    // 1435 that the category box shows.
    EXPECT_EQ(Filtro(f.Txt[T::kSubCategoría]), "grupo01 = ? AND grupo02 = ?|14|35");
    EXPECT_EQ(Filtro(f.Txt[T::kAuxiliar]), "grupo01 = ? AND grupo02 = ?|14|35");
    Elegir(f.Txt[T::kClasificación], QStringLiteral("14"), QStringLiteral("Inventarios"));
    EXPECT_EQ(Filtro(f.Txt[T::kCategoría]), "grupo1 = ?|14");
    // With a classification but no category yet, the second key is 0, which is what leaves this
    // list empty until a category is chosen.
    EXPECT_EQ(Filtro(f.Txt[T::kSubCategoría]), "grupo01 = ? AND grupo02 = ?|14|0");
    Elegir(f.Txt[T::kCategoría], QStringLiteral("-1"), QString());
    EXPECT_EQ(f.Txt[T::kCuenta]->Text().TextoInvariante(), "143505");
    // Unlike the empty choice before it, a real choice replaces the account: 143505 becomes 1435.
    Elegir(f.Txt[T::kCategoría], QStringLiteral("1435"), QStringLiteral("Mercancías"));
    EXPECT_EQ(f.Txt[T::kCuenta]->Text().TextoInvariante(), "1435");
    // Leaving without saving also removes the product that the opening created.
    f.Operación(0);
}

// The mixed-document opener, index 0 field 3 = 2 and 1, opens the two editors:
// an existing product (each page drawn) and a new one in the purchases list, left.
TEST_P(Tallas, SeAbrenPorElAbridorYSeDibujaCadaPágina) {
    const long long tornillo = Producto(QStringLiteral("Botón de nácar"), 1);
    const long long id = Producto(QStringLiteral("Camisa oxford manga larga"));
    c_->Ejecutar(QStringLiteral("UPDATE Productos SET CódigoProducto = 'CAM-01', PrecioCosto = 32000, IvaPorcentaje = 0.19, "
                                "ICO = 0.08, PorcentajeGanancia = 0.45, Mínimo = 5, Máximo = 40, Ubicación = 'Bodega 1', "
                                "Posición = 'Estante A', LlevarSaldo = 1, Descripción = 'Algodón peinado' WHERE IdProducto = ?"),
                 {id});
    c_->Ejecutar(QStringLiteral("INSERT INTO ProductoDetalle (IdProductoDetalle, IdProducto, Cantidad) VALUES (?, ?, 8)"), {id, tornillo});
    c_->Ejecutar(QStringLiteral("INSERT INTO ProductosTallasPrecios (IdProducto, Talla, PrecioVenta, Peso) VALUES (?, 'M', 54000, 0.3)"), {id});
    c_->Ejecutar(QStringLiteral("INSERT INTO ProductosListaPrecio (IdProducto, IdEmpaque, IdListaCliente, PrecioVenta, PrecioCompra, "
                                "Descuento, DescuentoVenta, ComisiónVenta) VALUES (?, 70, 1, 54000, 32000, 0.05, 0.05, 0.02)"),
                 {id});
    for (const char* variante : {"2", "1"}) {
        SCOPED_TRACE(variante);
        // Counts the dialogs that were really opened. Without it, an opener that showed nothing
        // could return "0" and the checks inside the callback would be skipped unnoticed.
        int vistos = 0;
        baseria::ConductorModal conductor([&](QDialog& d) {
            auto* f = dynamic_cast<T*>(&d);
            // Inside the callback a failed ASSERT leaves only the callback, not the test.
            ASSERT_NE(f, nullptr);
            // The package editor derives from the sizes one, so the cast to T succeeds for both.
            // This second cast is what tells them apart: variant "1" must be the package editor
            // and "2" must not.
            EXPECT_EQ(dynamic_cast<SubProductoEmpaques*>(&d) != nullptr, std::string(variante) == "1");
            ++vistos;
            // Only the stored product is drawn; the new one has another id and goes straight to
            // being left.
            if (f->Resultado().toLongLong() == id) {
                EXPECT_EQ(f->MsTallas->CantidadRegistros(), 1);
                EXPECT_EQ(f->MsPrecios->CantidadRegistros(), 1);
                f->show();
                // Lets the pending show and layout events run before the pages are checked and
                // grabbed.
                QCoreApplication::processEvents();
                for (int p = 0; p < 5; ++p) {
                    f->MostrarPágina(p);
                    pruebas_productos::SinEncimarse(*f);
                    const QImage imagen = f->grab().toImage();
                    // Variant, page and engine all go into the file name, so no picture overwrites
                    // another from the same run, for example producto_tallas_0 and
                    // producto_empaques_0 followed by the engine.
                    EXPECT_TRUE(imagen.save(QDir(QCoreApplication::applicationDirPath())
                                                .filePath(QStringLiteral("producto_%1_%2_%3.png")
                                                              .arg(std::string(variante) == "2" ? "tallas" : "empaques")
                                                              .arg(p)
                                                              .arg(pruebas::NombreMotor(GetParam())))));
                }
            }
            // Closes the modal dialog; DocumentoMixto can't return until this happens, and it then
            // gives "0".
            f->Operación(0);
        });
        baseria::FormulariosGeneralesLib lib;
        // Counting from 0, field 3 carries the variant. The first field is 0 for a stored product
        // and 1 for a new one, and the last is the list.
        EXPECT_EQ(lib.DocumentoMixto(0, QString::number(id), QStringLiteral("0|0|0|%1|0").arg(variante)), "0");
        const long long antes = Contar(QStringLiteral("Productos"));
        EXPECT_EQ(lib.DocumentoMixto(0, QStringLiteral("0"), QStringLiteral("1|0|0|%1|2").arg(variante)), "0");
        // The new product's row was inserted on opening, so an equal count shows that leaving
        // through the opener removes it too.
        EXPECT_EQ(Contar(QStringLiteral("Productos")), antes);
        EXPECT_EQ(vistos, 2);
    }
}

// The package editor: at the opening the group lists hold only the groups of
// the stored product; a price row keeps purchase and sale conditions as typed;
// the balance account is chosen from the chart and an empty group choice leaves it.
TEST_P(Tallas, EmpaquesFiltrosAlAbrirYPreciosDeCompra) {
    const long long id = Producto(QStringLiteral("Aceite x 3000 cc"));
    c_->Ejecutar(QStringLiteral("UPDATE Productos SET IdClasificación = 14, IdCategoría = 1435, IdSubCategoría = 143505, "
                                "SubCuentaPUC = '14350501', PUC = '14350501' WHERE IdProducto = ?"),
                 {id});
    // Auxiliary accounts of the product's sub-category and of two others.
    for (const char* cuenta : {"14350501", "14350502", "14350601", "14400501"}) {
        // Clears a row that may already have this id, so that the insert can't clash with it.
        c_->Ejecutar(QStringLiteral("DELETE FROM PUC WHERE Id = ?"), {QString::fromLatin1(cuenta)});
        c_->Ejecutar(QStringLiteral("INSERT INTO PUC (Id, NombreCuenta) VALUES (?, 'Auxiliar')"), {QString::fromLatin1(cuenta)});
    }
    SubProductoEmpaques f;
    ASSERT_TRUE(f.AbrirEmpaques(QString::number(id), 0, 0));
    EXPECT_EQ(Filtro(f.Txt[T::kCategoría]), "grupo1 = ?|14");
    EXPECT_EQ(Filtro(f.Txt[T::kSubCategoría]), "grupo01 = ? AND grupo02 = ?|14|35");
    // The third key is the text "05" with its leading zero, taken from 143505. The auxiliary list
    // is narrowed by three groups here, where the sizes editor uses two after an account is typed.
    EXPECT_EQ(Filtro(f.Txt[T::kAuxiliar]), "grupo01 = ? AND grupo02 = ? AND grupo03 = ?|14|35|05");
    // The auxiliary list, read as the box reads it with its keys bound, holds
    // the accounts of the product's sub-category only.
    {
        const telarin::TextBox* t = f.Txt[T::kAuxiliar];
        QStringList cuentas;
        // The keys are bound in the order of the placeholders in the condition, so both must come
        // from the same box in the same state.
        for (plataforma::Registros r = c_->Consultar(
                 QStringLiteral("SELECT Id FROM %1 WHERE %2 ORDER BY Id").arg(t->RowSource(), t->FiltroCombo()),
                 telarin::ValoresFiltroCombo(*t));
             !r.Fin(); r.MoverSiguiente())
            cuentas << r.Campo(0).TextoInvariante();
        const int todas = c_->Consultar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(t->RowSource())).Campo(0).Entero();
        // Proves that the condition leaves something out, which the exact list alone wouldn't show
        // if the table held nothing else.
        EXPECT_LT(cuentas.size(), todas);
        // 14350601 drops out by its third group (06 against 05) and 14400501 by its second (40
        // against 35).
        EXPECT_EQ(cuentas, (QStringList{QStringLiteral("14350501"), QStringLiteral("14350502")}));
        c_->Ejecutar(QStringLiteral("DELETE FROM PUC WHERE LENGTH(Id) = 8 AND NombreCuenta = 'Auxiliar'"));
    }
    // The empty choice must not clear the account, which is checked both in the box now and in the
    // stored PUC column after the save.
    Elegir(f.Txt[T::kAuxiliar], QStringLiteral("-1"), QString());
    EXPECT_EQ(f.Txt[T::kCuenta]->Text().TextoInvariante(), "14350501");
    // Purchase and sale discounts differ on purpose, 0.03 and 0.02, so that a mix-up between the
    // two columns would show in the stored row.
    Fila(f, 0, f.MsPrecios,
         {{"IdEmpaque", Valor(70)}, {"PrecioCompra", Valor(D("98000"))}, {"DescuentoCompra", Valor(D("0.03"))},
          {"PrecioVenta", Valor(D("125000"))}, {"DescuentoVenta", Valor(D("0.02"))}, {"ComisiónVenta", Valor(D("0.015"))}});
    f.Operación(1);
    ASSERT_TRUE(f.Cerrada());
    EXPECT_EQ(Filas(QStringLiteral("SELECT IdEmpaque, PrecioCompra, DescuentoCompra, PrecioVenta, DescuentoVenta, ComisiónVenta "
                                   "FROM ProductosListaPrecio WHERE IdProducto = ?"),
                    {id}),
              QStringList{"70|98000|0.03|125000|0.02|0.015"});
    EXPECT_EQ(Uno(QStringLiteral("SELECT PUC FROM Productos WHERE IdProducto = ?"), {id}).TextoInvariante(), "14350501");
}

// Parameterised tests don't run until they are instantiated. This runs each of those above once
// per engine, and GetParam gives the engine in use.
INSTANCIAR_EN_AMBOS_MOTORES(Motores, Tallas);

}  // namespace
