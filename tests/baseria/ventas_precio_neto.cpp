// The net-price invoice editor and its instalments: amounts and totals as
// tables of cases, the typed price with and without VAT, the product by code
// or name, the package's price, the stock warning, the new customer through
// the contact card, the instalment dialog, and the opening through the invoice
// opener; on both engines.
#include "basedatos/contabilidad_fixture.h"
#include "basedatos/deudas_libro.h"
#include "basedatos/documentos/contabilizacion.h"
#include "baseria/abridores/abridores_publicos.h"
#include "baseria/abridores/registro_abridores.h"
#include "baseria/formularios/modal.h"
#include "baseria/ventas/sub_factura_precio_neto.h"
#include "baseria/ventas/sub_pago_facturas_cuotas.h"
#include "telarin/barras/barrt.h"
#include "telarin/botones/boton2014.h"
#include "telarin/grid/celdas_grid.h"
#include "telarin/grid/grid_editable.h"
#include "telarin/textbox/textbox.h"

#include <QCoreApplication>
#include <QDir>
#include <QLabel>

namespace {

using baseria::ventas::SubFactura;
using baseria::ventas::SubFacturaPrecioNeto;
using baseria::ventas::SubPagoFacturasCuotas;
using plataforma::Decimal;
using plataforma::Valor;
using pruebas_contabilidad::ConDocumentos;

// Meant for literals that parse: the result of Leer is dereferenced with no check, so a case table
// must hold valid decimals with a point, such as "10397.8".
Decimal D(const char* texto) { return *Decimal::Leer(QString::fromUtf8(texto)); }

// Every test ends with the debts equal to the ledger.
class PrecioNeto : public pruebas_deudas::AlTerminarDeudasIgualAlLibro<ConDocumentos> {
protected:
    // The base SetUp runs first because it provides c_; when it leaves none, the seeding is
    // skipped. Product 1 costs 600 and sells at 1000 by itself, while package 71, a dozen, has its
    // own price per list: 11000 in list 0 and 10500 in list 2. The tests rely on these numbers.
    void SetUp() override {
        ConDocumentos::SetUp();
        if (!c_) return;
        c_->Ejecutar(QStringLiteral("DELETE FROM ProductosEmpaques WHERE Id = 71"));
        c_->Ejecutar(QStringLiteral("DELETE FROM ProductosListaPrecio"));
        c_->Ejecutar(QStringLiteral("DELETE FROM Facturas_Formas_Pagos"));
        c_->Ejecutar(QStringLiteral("INSERT INTO ProductosEmpaques (Id, NombreEmpaque, UnidadesxEmpaque) VALUES (71, 'DOCENA', 12)"));
        c_->Ejecutar(QStringLiteral("INSERT INTO Productos (IdProducto, CódigoProducto, NombreProducto, PrecioVenta, IvaPorcentaje, "
                                    "PrecioCosto, ListaVentas) VALUES (1, 'A1', 'Gaseosa 350', 1000, 0.19, 600, 1)"));
        c_->Ejecutar(QStringLiteral("INSERT INTO ProductosListaPrecio (IdProducto, IdEmpaque, IdListaCliente, PrecioVenta) VALUES "
                                    "(1, 71, 0, 11000), (1, 71, 2, 10500)"));
    }
    // The defaults give an invoice with VAT and with no withholding, discount or CREE. Tests fill
    // it by position, as in {1, 0, "0", "0", "500"}, where 500 is the discount after VAT, so a
    // field added or moved in the middle silently changes the meaning of those lists.
    struct Encabezado {
        int aplicarIva = 1;
        int aplicarRetención = 0;
        const char* retención = "0";
        const char* baseRetención = "0";
        const char* descuentoDespuésIva = "0";
        int swCree = 0;
        const char* porcentajeCree = "0";
    };
    // All four are decimal texts read by D. The VAT and the discount are fractions, not
    // percentages: "0.1" on 2 × 8400 takes 1680 off the line.
    struct Línea {
        const char* cantidad;
        const char* precio;
        const char* iva;
        const char* descuento;
    };
    // An invoice as its editor leaves it saved: header, lines and its entry;
    // `contabilizar` false leaves it as a draft the test saves or discards.
    QString Crear(const Encabezado& e, const std::vector<Línea>& líneas, bool contabilizar = true) {
        // The counter gives both numbers by zero padding: 51 becomes FA0100000051 and 000051. The
        // fixed date, 20 November 2026, is what the due date of the new customer test is counted
        // from.
        const QString id =
            c_->InsertarDevolviendoId(
                  QStringLiteral("INSERT INTO Facturas (Numeración, CódigoFactura, IdEmpresa, FechaFactura, AplicarIva, "
                                 "AplicarRetención, Retención, BaseRetención, Descuento, SWCree, PorcentajeCree, IdUsuario) "
                                 "VALUES (?, ?, 1, ?, ?, ?, ?, ?, ?, ?, ?, 7)"),
                  {QStringLiteral("FA01%1").arg(siguiente_, 8, 10, QLatin1Char('0')),
                   QStringLiteral("%1").arg(siguiente_, 6, 10, QLatin1Char('0')), QDate(2026, 11, 20), e.aplicarIva,
                   e.aplicarRetención, D(e.retención), D(e.baseRetención), D(e.descuentoDespuésIva), e.swCree, D(e.porcentajeCree)},
                  QStringLiteral("IdFactura"))
                .TextoInvariante();
        // The lines go in before the posting below, which works from what is stored for the
        // invoice. Each one sells product 1, whatever its price and VAT.
        for (const Línea& l : líneas)
            c_->Ejecutar(QStringLiteral("INSERT INTO FacturasDetalles (IdFactura, IdUsuario, IdProducto, Cantidad, PrecioUnidad, "
                                        "IvaPorcentaje, Descuento) VALUES (?, 7, 1, ?, ?, ?, ?)"),
                         {id.toLongLong(), D(l.cantidad), D(l.precio), D(l.iva), D(l.descuento)});
        // Tests that call Crear in a loop need a new number each time. The count starts again at
        // 51 in each test, because the framework builds a new fixture object for each.
        ++siguiente_;
        if (contabilizar) Contabilizar(id);
        return id;
    }
    // Posts the invoice as its editor's save does.
    void Contabilizar(const QString& id) { c_->Ejecutar(basedatos::ProcedimientoDeTipo(1) + QStringLiteral(" ?"), {id}); }
    // Makes a row current the way a user does, by placing the cell and clicking it. The tests call
    // it before they emit CambioColumna by hand, so that the change falls on the chosen line.
    static void Fila(SubFacturaPrecioNeto& f, int fila) {
        f.MS->MS()->FijarCelda(fila, 0);
        f.MS->ClicCelda();
    }
    // Reads one column of the invoice's first line, by Número, straight from the database, so
    // edits still held by the grid must be stored first with GrabarRegistros. The column name is
    // spliced into the SQL text and must be a literal from the test; only the id is bound.
    Valor Campo(const QString& id, const char* campo) {
        return Uno(QStringLiteral("SELECT %1 FROM FacturasDetalles WHERE IdFactura = ? ORDER BY Número").arg(QString::fromUtf8(campo)),
                   {id.toLongLong()});
    }
    int siguiente_ = 51;
};

// A VAT line, a discounted VAT line and an 8 % line; the withholding reduces
// the net once the sub-total is strictly above its base.
TEST_P(PrecioNeto, ImportesYTotales) {
    // Gross is 37500 + 16800 + 5000 = 59300 and the discount 10 % of 16800 = 1680, which leaves
    // 57620. VAT is taken on the discounted amounts: 7125 + 2872.8 + 400 = 10397.8. The 8 % line
    // counts as VAT here, so the consumption tax stays at 0.
    const std::vector<Línea> líneas = {{"3", "12500", "0.19", "0"}, {"2", "8400", "0.19", "0.1"}, {"1", "5000", "0.08", "0"}};
    struct Caso {
        const char* nombre;
        Encabezado e;
        // Bruto, Descuentos, SubTotal, Iva, Neto, Retención, ReteCree, consumption tax
        std::array<const char*, 8> totales;
    };
    // With VAT and the 500 discount the net is 57620 + 10397.8 − 500 = 67517.8. A base of 57620
    // equals the sub-total and withholds nothing; with 57619 the withholding is 57620 × 0.025 =
    // 1440.5 and the net drops from 68017.8 to 66577.3. The CREE amount, 57620 × 0.004 = 230.48,
    // is shown but leaves the net alone.
    const Caso casos[] = {
        {"con IVA", {1, 0, "0", "0", "500"}, {"59300", "1680", "57620", "10397.8", "67517.8", "0", "0", "0"}},
        {"sin IVA", {0, 0, "0", "0", "500"}, {"59300", "1680", "57620", "0", "57120", "0", "0", "0"}},
        {"retención en la base", {1, 1, "0.025", "57620", "0"}, {"59300", "1680", "57620", "10397.8", "68017.8", "0", "0", "0"}},
        {"retención un peso sobre la base", {1, 1, "0.025", "57619", "0"},
         {"59300", "1680", "57620", "10397.8", "66577.3", "1440.5", "0", "0"}},
        {"rete CREE", {1, 0, "0", "0", "0", 1, "0.004"},
         {"59300", "1680", "57620", "10397.8", "68017.8", "0", "230.48", "0"}},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        const QString id = Crear(k.e, líneas);
        SubFacturaPrecioNeto f;
        f.Abrir(id, 0, 0);
        // Stops the case here if the count differs, since the loop below indexes eight totals.
        ASSERT_EQ(f.Totales().size(), 8u);
        for (std::size_t i = 0; i < 8; ++i) EXPECT_EQ(f.Totales()[i], D(k.totales[i])) << f.Descripción().totales[i].toStdString();
        // The gross column carries price × quantity; the totals read it.
        EXPECT_EQ(f.MS->TotalizarColumna(SubFacturaPrecioNeto::ColSaldo), f.Totales()[SubFactura::Bruto]);
    }
}

// The typed unit price may include VAT: the line keeps it without, and the
// column shows it with VAT again.
TEST_P(PrecioNeto, PrecioTecleado) {
    struct Caso {
        const char* nombre;
        bool ivaIncluido;
        const char* tecleado;
        const char* guardado;  // nullptr: refused, the line keeps 500
        const char* total;     // column "Total" of the line (quantity 3)
    };
    // Typed 119 with VAT is kept as 119 / 1.19 = 100 and shows 3 × 119 = 357. Typed 100,5 without
    // VAT is kept as 100.5 and shows 3 × 100.5 × 1.19 = 358.785. A refused price leaves 500, so
    // the column shows 3 × 500 × 1.19 = 1785.
    const Caso casos[] = {{"con IVA incluido", true, "119", "100", "357"},
                          {"sin IVA incluido, coma decimal", false, "100,5", "100.5", "358.785"},
                          {"letras", false, "cien", nullptr, "1785"},
                          {"negativo", false, "-10", nullptr, "1785"}};
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        // This setting is global to the program, so it is set before the form opens and cleared
        // after the loop; otherwise the last case's value would reach the tests that run later.
        comun::VariablesBaseria().SWIvaIncluido = k.ivaIncluido ? QStringLiteral("1") : QStringLiteral("0");
        const QString id = Crear({}, {{"3", "500", "0.19", "0"}}, false);
        diálogos_->Limpiar();
        SubFacturaPrecioNeto f;
        f.Abrir(id, 0, 0);
        Fila(f, 0);
        // Sending the grid's own signal stands for the user leaving the cell, with the text
        // exactly as typed, so the form's parsing and its refusal are exercised too.
        emit f.MS->CambioColumna(0, SubFacturaPrecioNeto::ColPrecio, QString::fromUtf8(k.tecleado));
        ASSERT_TRUE(f.MS->GrabarRegistros());
        EXPECT_EQ(Campo(id, "PrecioUnidad").Decimal(), D(k.guardado ? k.guardado : "500"));
        // A refused price must be told to the user exactly once, and an accepted one must pass
        // without any message.
        EXPECT_EQ(diálogos_->mensajes.size(), k.guardado ? 0u : 1u);
        // Both sides are rounded to one decimal, so 358.785 is compared as a rounded amount and
        // not to its last digit.
        EXPECT_EQ(f.MS->TotalizarColumna(SubFacturaPrecioNeto::ColTotal).Redondear(1), D(k.total).Redondear(1));
        // Checked only when VAT is included: the price column must give back the typed 119
        // although the stored price is 100.
        if (k.ivaIncluido) { EXPECT_EQ(f.MS->TotalizarColumna(SubFacturaPrecioNeto::ColPrecio), D(k.tecleado)); }
        // Command 1 saves and closes. The invoice was created as a draft, so this is also what
        // posts it before the fixture compares debts and ledger.
        f.Operación(1);
        EXPECT_TRUE(f.Cerrada());
    }
    comun::VariablesBaseria().SWIvaIncluido.clear();
}

// A product chosen by code shows its name and the reverse; its price follows
// the invoice's price list and the line's package; a code without product
// changes nothing.
TEST_P(PrecioNeto, ProductoPorCódigoONombreYEmpaque) {
    const QString id = Crear({}, {{"2", "0", "0", "0"}}, false);
    // The list is set before Abrir, so that the form finds it when it reads the header; it decides
    // between 10500 and 11000 further down.
    c_->Ejecutar(QStringLiteral("UPDATE Facturas SET SWListaPrecioCliente = 2 WHERE IdFactura = ?"), {id.toLongLong()});
    SubFacturaPrecioNeto f;
    f.Abrir(id, 0, 0);
    Fila(f, 0);
    // The text has the shape of a row picked from the code column's list, with its fields split by
    // bars: id, code, name, price and VAT come first and the cost last. The name column sends the
    // same fields with name and code swapped, as the second signal shows.
    emit f.MS->CambioColumna(0, SubFacturaPrecioNeto::ColCódigo, QStringLiteral("1|A1|Gaseosa 350|1000|0.19|0.05|0|1|600"));
    EXPECT_EQ(f.MS->MS()->Texto(0, SubFacturaPrecioNeto::ColDescripción), "Gaseosa 350");
    emit f.MS->CambioColumna(0, SubFacturaPrecioNeto::ColDescripción, QStringLiteral("1|Gaseosa 350|A1|1000|0.19|0.05|0|1|600"));
    EXPECT_EQ(f.MS->MS()->Texto(0, SubFacturaPrecioNeto::ColCódigo), "A1");
    ASSERT_TRUE(f.MS->GrabarRegistros());
    // Without a package the price is the product's own 1000, the fourth field of the picked row;
    // the price list seeded by SetUp has rows for package 71 only.
    EXPECT_EQ(Campo(id, "PrecioUnidad").Decimal(), D("1000"));
    EXPECT_EQ(Campo(id, "PrecioCompra").Decimal(), D("600"));
    // The dozen, at the customer's list.
    emit f.MS->CambioColumna(0, SubFacturaPrecioNeto::ColEmpaque, QStringLiteral("71|DOCENA|12"));
    ASSERT_TRUE(f.MS->GrabarRegistros());
    // List 2 gives 10500; 11000 would mean that the invoice's list was ignored and list 0 used.
    EXPECT_EQ(Campo(id, "PrecioUnidad").Decimal(), D("10500"));
    EXPECT_EQ(Campo(id, "UnidadesxEmpaque").Decimal(), D("12"));
    // The quantity counts packages, not units: 2 × 10500 = 21000, and the 12 units per package do
    // not multiply the amount.
    EXPECT_EQ(f.Totales()[SubFactura::Bruto], D("21000")) << "the totals follow the package's price";
    diálogos_->Limpiar();
    // A picked text of -1 stands for a code that matched no product. The price is read again after
    // storing the line, to prove that the 10500 survived the failed search.
    emit f.MS->CambioColumna(0, SubFacturaPrecioNeto::ColCódigo, QStringLiteral("-1"));
    EXPECT_TRUE(diálogos_->Mostró("No se encontro ningún producto"));
    ASSERT_TRUE(f.MS->GrabarRegistros());
    EXPECT_EQ(Campo(id, "PrecioUnidad").Decimal(), D("10500"));
    f.Operación(1);
    EXPECT_TRUE(f.Cerrada());
}

TEST_P(PrecioNeto, CantidadContraLaExistencia) {
    const QString id = Crear({}, {{"1", "1000", "0.19", "0"}});
    // The stock is written straight into the line, so the limit is exactly 4 and does not depend
    // on any movements of the product.
    c_->Ejecutar(QStringLiteral("UPDATE FacturasDetalles SET Existencia = 4 WHERE IdFactura = ?"), {id.toLongLong()});
    struct Caso {
        const char* cantidad;
        const char* mensaje;  // nullptr: none
    };
    // Five is over the stock of 4 and warns; four, equal to it, does not. A negative number and a
    // word get the same refusal.
    const Caso casos[] = {{"5", "El saldo actual es de 4"}, {"4", nullptr}, {"-2", "mayor o igual a cero"}, {"dos", "mayor o igual a cero"}};
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.cantidad);
        diálogos_->Limpiar();
        SubFacturaPrecioNeto f;
        f.Abrir(id, 0, 0);
        Fila(f, 0);
        emit f.MS->CambioColumna(0, SubFacturaPrecioNeto::ColCantidad, QString::fromUtf8(k.cantidad));
        EXPECT_EQ(diálogos_->mensajes.size(), k.mensaje ? 1u : 0u);
        if (k.mensaje) {
            EXPECT_TRUE(diálogos_->mensajes.front().texto.endsWith(QString::fromUtf8(k.mensaje)) ||
                        diálogos_->Mostró(QString::fromUtf8(k.mensaje)));
            EXPECT_EQ(diálogos_->mensajes.front().título, "Inventarios");
        }
        // The outcome is not asserted, because a refused quantity is among the cases; what counts
        // is the value found in the database afterwards.
        f.MS->GrabarRegistros();
        EXPECT_GE(Campo(id, "Cantidad").Decimal(), Decimal()) << "a negative quantity is not kept";
        // Leaving saves what changed; an invoice left worth nothing cannot be
        // posted, so the save is refused and the user leaves it unsaved.
        f.Operación(0);
        if (!f.Cerrada()) {
            EXPECT_TRUE(diálogos_->Mostró(QStringLiteral("no tiene valores para contabilizar")));
            // Answers are queued before the command that asks for them, since the question is
            // resolved inside Operación. No means leaving without saving.
            diálogos_->respuestas.push_back(plataforma::No);
            f.Operación(0);
        }
        EXPECT_TRUE(f.Cerrada());
    }
    // The same invoice goes through all four cases, so this single check after the loop covers
    // them together: the quantity is again the 1 it was created with.
    EXPECT_EQ(Campo(id, "Cantidad").Decimal(), Decimal(1)) << "what was left unsaved went back";
}
// A product chosen on a line brings its stock, computed from its movements
// (an entry, a loss of 2 and this invoice's own line), and the warning
// compares the quantity with it: one more warns, as much or less does not.
TEST_P(PrecioNeto, ProductoElegidoTraeSuSaldo) {
    c_->Ejecutar(QStringLiteral("DELETE FROM ProductosOtrasEntradas"));
    c_->Ejecutar(QStringLiteral("DELETE FROM ProductosOtrasSalidas"));
    // Other invoices of this fixture sell the product too: the entry brings
    // the stock to 12 whatever they sold.
    const Decimal vendido = Uno(QStringLiteral("SELECT SaldoProducto(1)")).Decimal();
    // SaldoProducto was read with no entries or losses present, so it holds only the effect of
    // sales. If it gave −3, the entry would be 12 − (−3) = 15 and the stock 12. The loss of 2 then
    // leaves 10, and the invoice created next, with quantity 1, leaves 9.
    c_->Ejecutar(QStringLiteral("INSERT INTO ProductosOtrasEntradas (IdProducto, Cantidad) VALUES (1, ?)"), {Decimal(12) - vendido});
    c_->Ejecutar(QStringLiteral("INSERT INTO ProductosOtrasSalidas (IdProducto, Cantidad) VALUES (1, 2)"));
    const QString id = Crear({}, {{"1", "1000", "0.19", "0"}});
    for (const int diferencia : {-1, 0, 1}) {
        SCOPED_TRACE(diferencia);
        // Read again in each pass, because the pass before stored another quantity in this
        // invoice's own line and that line counts in the stock. A figure kept from outside the
        // loop would be stale from the second pass on.
        const Decimal saldo = Uno(QStringLiteral("SELECT SaldoProducto(1)")).Decimal();
        // With at least 1 in stock, the pass that asks for one less cannot go below zero, which
        // would bring the message about negative quantities instead of the one tested.
        ASSERT_GE(saldo, Decimal(1));
        const Decimal cantidad = saldo + Decimal(diferencia);
        diálogos_->Limpiar();
        SubFacturaPrecioNeto f;
        f.Abrir(id, 0, 0);
        Fila(f, 0);
        emit f.MS->CambioColumna(0, SubFacturaPrecioNeto::ColCódigo, QStringLiteral("1|A1|Gaseosa 350|1000|0.19|0.05|0|1|600"));
        // The quantity is written into the line's field and then announced by the signal:
        // GrabarRegistros stores the field, while the signal is what makes the form compare it
        // with the stock.
        f.MS->Save_Fields(QStringLiteral("Cantidad"), Valor(cantidad));
        emit f.MS->CambioColumna(0, SubFacturaPrecioNeto::ColCantidad, cantidad.Texto());
        EXPECT_EQ(diálogos_->Mostró(QStringLiteral("La cantidad es mayor que el saldo existente\rEl saldo actual es de ") + saldo.Texto()),
                  diferencia > 0);
        EXPECT_EQ(diálogos_->mensajes.size(), diferencia > 0 ? 1u : 0u);
        ASSERT_TRUE(f.MS->GrabarRegistros());
        // The line keeps the stock as it was before this edit, not the stock left after the new
        // quantity.
        EXPECT_EQ(Campo(id, "Existencia").Decimal(), saldo);
        f.Operación(0);
    }
    // Both tables are emptied again so that this entry and this loss do not count in the stock
    // seen by another test.
    c_->Ejecutar(QStringLiteral("DELETE FROM ProductosOtrasEntradas"));
    c_->Ejecutar(QStringLiteral("DELETE FROM ProductosOtrasSalidas"));
}

// The basic invoice and the net-price one: the line panel closes by its own
// bar, writing the line's values, and the company's name shows in its link
// label where its box was.
TEST_P(PrecioNeto, PanelConSuBarraYEmpresaEnSuEtiqueta) {
    c_->Ejecutar(QStringLiteral("UPDATE EmpresasContables SET Nombre = 'Restaurante La Ceiba' WHERE IdEmpresa = 1"));
    const QString id = Crear({}, {{"2", "1000", "0.19", "0"}});
    // Takes the base type, so that both forms go through the same checks on the same invoice. Each
    // call brings its own plate; with a shared one, the second form would find the first one's
    // value and the check would prove nothing.
    auto probar = [&](SubFactura& f, const char* nombre, const char* placa) {
        SCOPED_TRACE(nombre);
        f.Abrir(id, 0, 0);
        // The form has to be shown, because isVisible is false for any child of a hidden window.
        f.show();
        ASSERT_NE(f.LnkCampo, nullptr);
        EXPECT_EQ(f.LnkCampo->text(), QStringLiteral("Restaurante La Ceiba"));
        EXPECT_TRUE(f.LnkCampo->isVisible());
        EXPECT_FALSE(f.rect().intersects(f.Txt[baseria::ventas::kEmpresa]->geometry())) << "the box is out of sight";
        f.MS->MS()->FijarCelda(0, 0);
        f.MS->ClicCelda();
        // Command 5 opens the panel for the current line, which is why the row is clicked first.
        f.Operación(5);
        ASSERT_FALSE(f.FondoLínea->isHidden());
        ASSERT_NE(f.BarrConfiguración, nullptr);
        EXPECT_TRUE(f.BarrConfiguración->isVisible());
        f.TConf[0]->LlenarDatos(Valor(QString::fromUtf8(placa)), 0, 1);
        const QImage imagen = f.grab().toImage();
        EXPECT_TRUE(imagen.save(QDir(QCoreApplication::applicationDirPath())
                                    .filePath(QStringLiteral("%1_empresa_panel_%2.png").arg(QString::fromUtf8(nombre), pruebas::NombreMotor(GetParam())))));
        // The company's name is drawn in the label's blue.
        const QRect l = f.LnkCampo->geometry();
        // Counts pixels whose blue exceeds red by more than 60 and is itself above 90. White and
        // grey have equal channels and do not count, so an empty label or one drawn in black stays
        // near zero. More than 20 is enough to show that text was drawn, without depending on the
        // font.
        int tinta = 0;
        for (int y = l.top(); y <= l.bottom(); ++y)
            for (int x = l.left(); x <= l.right(); ++x) {
                const QColor c = imagen.pixelColor(x, y);
                tinta += c.blue() > c.red() + 60 && c.blue() > 90 ? 1 : 0;
            }
        EXPECT_GT(tinta, 20);
        // The signal of the panel's own bar closes it, and not a second command 5, so this also
        // proves that the bar is connected. The plate reaches the database with the
        // GrabarRegistros that follows.
        emit f.BarrConfiguración->Operacion(0);
        EXPECT_TRUE(f.FondoLínea->isHidden());
        ASSERT_TRUE(f.MS->GrabarRegistros());
        EXPECT_EQ(Campo(id, "Placa").Texto(), QString::fromUtf8(placa));
        f.Operación(0);
    };
    {
        SubFactura f;
        probar(f, "factura", "ABC123");
    }
    {
        SubFacturaPrecioNeto f;
        probar(f, "factura_precio_neto", "XYZ789");
    }
}

// Command 6: the contact card (the electronic one when the company invoices
// electronically) creates the customer, who becomes the invoice's with his
// address, seller and price list; a locked invoice opens no card.
TEST_P(PrecioNeto, ClienteNuevoPorLaFichaDeContacto) {
    c_->Ejecutar(QStringLiteral("DELETE FROM OpcionesIniciales"));
    struct Caso {
        int electrónica;
        const char* ficha;
        unsigned char bloquear;
    };
    // The third case expects no card at all; its empty name serves only as the trace text.
    const Caso casos[] = {{0, "SubContacto", 0}, {1, "SubContactoElectronico", 0}, {0, "", 1}};
    int siguiente = 300;
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.ficha);
        c_->Ejecutar(QStringLiteral("DELETE FROM OpcionesIniciales"));
        c_->Ejecutar(QStringLiteral("INSERT INTO OpcionesIniciales (Id, SwFacturarElectronica) VALUES (0, ?)"), {k.electrónica});
        const int nuevo = ++siguiente;
        QStringList abiertas;
        // Registers a temporary opener under the given name that acts as the card: it notes that
        // it was called, inserts the contact and the customer, and returns the new id as text,
        // which is how the form learns whom to load. The name is captured by copy because the
        // parameter is gone by the time the opener runs.
        auto ficha = [&](const char* nombre) {
            return baseria::AbridorTemporal(QString::fromUtf8(nombre), [&, nombre](const QStringList&) {
                abiertas << QString::fromUtf8(nombre);
                c_->Ejecutar(QStringLiteral("INSERT INTO Contactos (IdContacto, Empresa, DocNúmero, Dirección, Teléfono1) "
                                            "VALUES (?, 'Café O''Brien | Sede 2', '900555', 'Calle 5 # 6-7', '3005550101')"),
                             {nuevo});
                c_->Ejecutar(QStringLiteral("INSERT INTO Clientes (IdCliente, DíasFactura, IdVendedor, ListaPrecio) VALUES (?, 30, 40, 2)"),
                             {nuevo});
                return QString::number(nuevo);
            });
        };
        // Both cards are registered in each case, so that a wrong choice shows up in the list of
        // opened ones. The two objects must stay alive until Operación(6) has run, since the
        // registration is temporary.
        auto a = ficha("SubContacto");
        auto b = ficha("SubContactoElectronico");
        const QString id = Crear({}, {{"1", "1000", "0.19", "0"}});
        SubFacturaPrecioNeto f;
        f.Abrir(id, 0, k.bloquear);
        f.Operación(6);
        if (k.bloquear) {
            EXPECT_TRUE(abiertas.isEmpty());
            continue;
        }
        EXPECT_EQ(abiertas, QStringList{QString::fromUtf8(k.ficha)});
        EXPECT_EQ(f.Txt[baseria::ventas::kCliente]->Text().TextoInvariante(), QString::number(nuevo));
        EXPECT_EQ(f.Txt[baseria::ventas::kNit]->Text().TextoInvariante(), QString::number(nuevo));
        EXPECT_EQ(f.Txt[baseria::ventas::kDirección]->Text().Texto(), "Calle 5 # 6-7");
        EXPECT_EQ(f.Txt[baseria::ventas::kVendedor]->Text().TextoInvariante(), "40");
        EXPECT_EQ(f.Txt[baseria::ventas::kListaPrecio]->Text().TextoInvariante(), "2");
        // The customer's 30 days are counted from the invoice's date: 20 November 2026 + 30 = 20
        // December 2026.
        EXPECT_EQ(f.Txt[baseria::ventas::kVence]->Text().Fecha(), QDate(2026, 12, 20));
        f.Operación(1);
        ASSERT_TRUE(f.Cerrada());
        EXPECT_EQ(Uno(QStringLiteral("SELECT IdCliente FROM Facturas WHERE IdFactura = ?"), {id.toLongLong()}).Entero(), nuevo);
    }
}

// Command 7 opens the instalments with the invoice's net; two new instalments
// are numbered 1 and 2, their sum and what is left follow the amounts, button
// 0 writes them; a locked invoice only shows them.
TEST_P(PrecioNeto, CuotasDeLaFactura) {
    // Net: 3 × 12500 = 37500, plus VAT of 7125, minus the 500 discount = 44125.
    const QString id = Crear({1, 0, "0", "0", "500"}, {{"3", "12500", "0.19", "0"}});
    const long long n = id.toLongLong();
    struct Paso {
        const char* nombre;
        unsigned char bloquear;
    };
    // Both passes use one invoice and their order matters: the locked pass expects the two
    // instalments that the editable pass wrote.
    for (const Paso& p : {Paso{"editable", 0}, Paso{"bloqueada", 1}}) {
        SCOPED_TRACE(p.nombre);
        // The checks live in a handler that would simply not run if no dialog opened; this counter
        // proves that it ran, and only once.
        int vistos = 0;
        SubFacturaPrecioNeto f;
        f.Abrir(id, 0, p.bloquear);
        const Decimal neto = f.Totales()[SubFactura::Neto];
        ASSERT_EQ(neto, D("44125"));
        // Has to exist before Operación(7), because the modal dialog holds that call until it
        // closes; the handler works the dialog meanwhile and must end by closing it.
        baseria::ConductorModal conductor([&](QDialog& d) {
            auto* q = dynamic_cast<SubPagoFacturasCuotas*>(&d);
            ASSERT_NE(q, nullptr);
            ++vistos;
            EXPECT_EQ(q->TotalFactura(), neto);
            if (p.bloquear) {
                EXPECT_EQ(q->MS->CantidadRegistros(), 2);
                EXPECT_EQ(q->TotalCuotas(), D("50000.5"));
                EXPECT_TRUE(q->BarrT->Botón(1)->isHidden());
                // The commands are called directly although their buttons are hidden, to show that
                // the lock holds in the command itself and not only in what is on view.
                q->Operación(1);
                q->Operación(2);
                EXPECT_EQ(q->MS->CantidadRegistros(), 2);
                q->grab().save(QDir(QCoreApplication::applicationDirPath())
                                   .filePath(QStringLiteral("factura_cuotas_%1.png").arg(pruebas::NombreMotor(GetParam()))));
                q->Operación(0);
                return;
            }
            EXPECT_EQ(q->MS->CantidadRegistros(), 0);
            EXPECT_EQ(q->TotalCuotas(), Decimal());
            EXPECT_EQ(q->Txt[2]->Text().Decimal(), neto) << "Resta is the whole total";
            q->Operación(1);
            q->Operación(1);
            ASSERT_EQ(q->MS->CantidadRegistros(), 2);
            const struct {
                int fila;
                const char* valor;
            } cuotas[] = {{0, "30000"}, {1, "20000.5"}};
            for (const auto& c : cuotas) {
                q->MS->MS()->FijarCelda(c.fila, 3);
                q->MS->ClicCelda();
                q->MS->Save_Fields(QStringLiteral("ValorCuota"), Valor(D(c.valor)));
                q->MS->Save_Fields(QStringLiteral("Observación"), Valor(QStringLiteral("Pago 'quincenal' | banco")));
                // The amount was already written into the field; this signal is what tells the
                // dialog to work out the sum and the remainder again.
                emit q->MS->CambioColumna(c.fila, 3, QString::fromUtf8(c.valor));
            }
            EXPECT_EQ(q->TotalCuotas(), D("50000.5"));
            // 44125 − 50000.5 = −5875.5. Both sides are rounded to whole units before they are
            // compared, so the box may show fewer decimals than the exact remainder.
            EXPECT_EQ(q->Txt[2]->Text().Decimal().Redondear(0), (neto - D("50000.5")).Redondear(0)) << "negative when they exceed it";
            q->Operación(0);
            EXPECT_TRUE(q->Cerrada());
        });
        f.Operación(7);
        EXPECT_EQ(vistos, 1);
        EXPECT_FALSE(f.Cerrada()) << "the invoice stays open";
        // New instalments are a change of the invoice: leaving asks, and saving keeps them.
        if (!p.bloquear) diálogos_->respuestas.push_back(plataforma::Sí);
        f.Operación(0);
        EXPECT_TRUE(f.Cerrada());
    }
    QStringList filas;
    plataforma::Registros r = c_->Consultar(
        QStringLiteral("SELECT Cuota, ValorCuota, Observación FROM Facturas_Formas_Pagos WHERE IdFactura = ? ORDER BY Cuota"), {n});
    for (; !r.Fin(); r.MoverSiguiente())
        filas << r.Campo(0).TextoInvariante() + u'|' + r.Campo(1).Decimal().Texto() + u'|' + r.Campo(2).Texto();
    // Read from the database after both passes, so it also shows that the locked one altered
    // nothing. The apostrophes and the bar in the remark must come back unchanged.
    EXPECT_EQ(filas, QStringList({"1|30000|Pago 'quincenal' | banco", "2|20000.5|Pago 'quincenal' | banco"}));
}

// Instalments written by the instalment dialog go when the invoice is left
// without saving; those it had at the opening stay as they were.
TEST_P(PrecioNeto, SalirSinGrabarQuitaLasCuotasNuevas) {
    const QString id = Crear({}, {{"3", "12500", "0.19", "0"}});
    const long long n = id.toLongLong();
    // Inserted before the form opens, so it belongs to the instalments the invoice already had and
    // must survive leaving without saving.
    c_->Ejecutar(QStringLiteral("INSERT INTO Facturas_Formas_Pagos (IdFactura, Cuota, ValorCuota, Observación) "
                                "VALUES (?, 1, 20000, 'Anticipo')"),
                 {n});
    // The Id is part of each row's text, so an instalment deleted and inserted again with the same
    // values would still be noticed as a difference.
    auto cuotas = [&] {
        QStringList filas;
        plataforma::Registros r = c_->Consultar(
            QStringLiteral("SELECT Id, Cuota, ValorCuota, Observación FROM Facturas_Formas_Pagos WHERE IdFactura = ? "
                           "ORDER BY Cuota"),
            {n});
        for (; !r.Fin(); r.MoverSiguiente())
            filas << QStringLiteral("%1|%2|%3|%4").arg(r.Campo(0).TextoInvariante(), r.Campo(1).TextoInvariante(),
                                                       r.Campo(2).Decimal().Texto(), r.Campo(3).Texto());
        return filas;
    };
    const QStringList antes = cuotas();
    SubFacturaPrecioNeto f;
    f.Abrir(id, 0, 0);
    const Decimal neto = f.Totales()[SubFactura::Neto];
    baseria::ConductorModal conductor([&](QDialog& d) {
        auto* q = dynamic_cast<SubPagoFacturasCuotas*>(&d);
        ASSERT_NE(q, nullptr);
        q->Operación(1);
        // Net is 37500 + 7125 = 44625, so the new instalment is 44625 − 20000 = 24625 and the two
        // together cover the invoice.
        q->MS->Save_Fields(QStringLiteral("ValorCuota"), Valor(neto - D("20000")));
        emit q->MS->CambioColumna(q->MS->CantidadRegistros() - 1, 3, (neto - D("20000")).Texto());
        q->Operación(0);
    });
    f.Operación(7);
    // The dialog has already written its row while the invoice is still open. Leaving without
    // saving therefore has to remove something from the database, not just forget it.
    ASSERT_EQ(cuotas().size(), 2);
    diálogos_->Limpiar();
    diálogos_->respuestas.push_back(plataforma::No);
    f.Operación(0);
    EXPECT_TRUE(f.Cerrada());
    EXPECT_EQ(diálogos_->mensajes.size(), 1u) << "leaving asks";
    EXPECT_EQ(cuotas(), antes);
}

// Opened by the invoice opener with format 5, as the operations menu does;
// the picture shows lines, totals and the line panel, and a locked invoice.
TEST_P(PrecioNeto, SeAbrePorElAbridorDeFacturas) {
    c_->Ejecutar(QStringLiteral("INSERT INTO Contactos (IdContacto, Empresa, DocNúmero, Dirección, Teléfono1) VALUES "
                                "(40, 'Café O''Brien | Sede 2', '900555', 'Calle 5 # 6-7', '3005550101')"));
    c_->Ejecutar(QStringLiteral("INSERT INTO Clientes (IdCliente, DíasFactura) VALUES (40, 30)"));
    struct Caso {
        const char* nombre;
        const char* configuración;
        bool bloqueada;
    };
    // The fields are split by bars. The last, 5, leads to the net-price form; the second, 0 or 1,
    // is what differs between the editable and the locked case.
    const Caso casos[] = {{"editable", "0|0|0|0|5", false}, {"bloqueada", "0|1|0|0|5", true}};
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        // Created unposted because the customer and the due date are still to be written;
        // Contabilizar runs after that update, so the entry is made from the complete header.
        const QString id =
            Crear({1, 1, "0.025", "10000", "0"}, {{"3", "12500", "0.19", "0"}, {"2", "8400", "0.19", "0.1"}}, false);
        c_->Ejecutar(QStringLiteral("UPDATE Facturas SET IdCliente = 40, DirecciónCliente = 'Calle 5 # 6-7', "
                                    "TeléfonoCliente = '3005550101', FechaVencimiento = '2026-12-20', "
                                    "Observaciones = 'Entrega en bodega ''norte'' | piso 2' WHERE IdFactura = ?"),
                     {id.toLongLong()});
        Contabilizar(id);
        bool visto = false;
        baseria::ConductorModal conductor([&](QDialog& d) {
            auto* f = dynamic_cast<SubFacturaPrecioNeto*>(&d);
            ASSERT_NE(f, nullptr);
            visto = true;
            EXPECT_EQ(f->SoloLectura(), k.bloqueada);
            // Buttons 1 to 5 must be hidden exactly when the invoice is locked, so the comparison
            // covers both cases at once.
            for (int b = 1; b <= 5; ++b) EXPECT_EQ(f->BarrT->Botón(b)->isHidden(), k.bloqueada) << b;
            EXPECT_FALSE(f->BarrT->Botón(7)->isHidden()) << "the instalments stay in reach";
            EXPECT_EQ(f->MS->CantidadRegistros(), 2);
            f->resize(f->size());
            if (!k.bloqueada) {
                f->Operación(5);
                EXPECT_FALSE(f->FondoLínea->isHidden());
                // No label of the panel runs into a box.
                for (QLabel* l : f->FondoLínea->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
                    for (telarin::TextBox* t : f->TConf)
                        EXPECT_FALSE(l->geometry().intersects(t->geometry()))
                            << l->text().toStdString() << " / " << t->DataField().toStdString();
            }
            const QImage imagen = f->grab().toImage();
            EXPECT_TRUE(imagen.save(QDir(QCoreApplication::applicationDirPath())
                                        .filePath(QStringLiteral("factura_precio_neto_%1_%2.png")
                                                      .arg(k.bloqueada ? "bloqueada" : "panel", pruebas::NombreMotor(GetParam())))));
            // The net total box is written, right-aligned, dark on white.
            EXPECT_FALSE(f->TxtTotales[SubFactura::Neto]->DevolverValorImpreso().Texto().isEmpty());
            // Command 5 works as a switch: the panel opened above for the picture is closed again
            // before leaving.
            if (!k.bloqueada) f->Operación(5);
            f->Operación(0);
        });
        // The call returns only when the dialog has closed, so the handler has done its checks by
        // then. The flag tested next fails the case if no form of the expected type was opened.
        EXPECT_EQ(baseria::AdministraciónLib().DocumentoBásico(0, id, QString::fromUtf8(k.configuración)), "0");
        EXPECT_TRUE(visto);
    }
}

// Runs each test once per database engine. The parameter also goes into the names of the saved
// pictures, so the two runs do not overwrite each other's files.
INSTANCIAR_EN_AMBOS_MOTORES(Motores, PrecioNeto);

}  // namespace
