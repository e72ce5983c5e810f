// Leaving a document editor safely, on both engines, through the real editors:
// Escape in a grid cell cancels that cell only; leaving a new document with
// typed lines asks first; quantities, prices and discounts beyond their bounds
// are refused by every editor family before anything is stored.
#include "basedatos/contabilidad_fixture.h"
#include "basedatos/deudas_libro.h"
#include "baseria/compras/sub_compra_basica.h"
#include "baseria/compras/sub_pedidox_empaque.h"
#include "baseria/notas/sub_notas_clientes.h"
#include "baseria/ventas/sub_cotizacion.h"
#include "baseria/ventas/sub_factura.h"
#include "plataforma/importe_tecleado.h"
#include "telarin/grid/celdas_grid.h"
#include "telarin/grid/filas_editables.h"
#include "telarin/grid/grid_editable.h"
#include "telarin/textbox/textbox.h"
#include "telarin/nucleo/sesion.h"
#include "telarin/textbox/textbox_funciones.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QTest>
#include <functional>
#include <memory>

namespace {

using baseria::editores::MarcoDocumento;
using plataforma::Decimal;
using plataforma::Valor;
using pruebas_contabilidad::ConDocumentos;

// The grid column showing a field (the column string's records, in order).
int Columna(const telarin::GridEditable* g, const QString& campo) {
    // The column string holds one record per column, split by ';', with the field name before the
    // first '|'. Qt's split keeps empty records, so the position in the list stays equal to the
    // column number that FijarCelda takes.
    const QStringList columnas = g->PropiedadesColumnas().split(u';');
    for (int i = 0; i < columnas.size(); ++i)
        if (columnas[i].section(u'|', 0, 0).compare(campo, Qt::CaseInsensitive) == 0) return i;
    // A field that the grid does not show gives -1, which Teclear turns into a test failure before
    // it can be used as a column.
    return -1;
}

// The user puts the cursor on a cell, types over it and, unless told not to,
// presses Enter.
void Teclear(telarin::GridEditable* g, int fila, const QString& campo, const QString& texto, bool enter = true) {
    const int columna = Columna(g, campo);
    // An ASSERT here ends Teclear, not the test that called it: the failure is recorded and the
    // caller goes on with its next statement.
    ASSERT_GE(columna, 0) << campo.toStdString();
    g->MS()->FijarCelda(fila, columna);
    g->ClicCelda();
    // The click has to have opened the cell's editor, since the keys below go straight to its text
    // field.
    ASSERT_FALSE(g->Txt()->isHidden());
    // Selecting the whole text makes the first key replace it. Without this, typing "4" over a
    // shown "1" would add to the old text instead of taking its place.
    g->Txt()->CampoTexto()->selectAll();
    QTest::keyClicks(g->Txt()->CampoTexto(), texto);
    if (enter) QTest::keyClick(g->Txt()->CampoTexto(), Qt::Key_Return);
}

// Reads a row's value by field name through the grid's own records, not from the table. Set beside
// Filas or Uno, which query the database, it tells what the editor holds from what has been
// stored.
Valor CampoFila(const telarin::GridEditable* g, int fila, const QString& campo) {
    const telarin::FilasEditables* r = g->Registros();
    return r->ValorEn(fila, r->ÍndiceCampo(campo));
}

// Shared ground for the editor tests: headers are inserted by plain SQL, a real editor opens them
// by id, and the helpers below read the tables directly to see what the editor left behind.
class SalirEditor : public pruebas_deudas::AlTerminarDeudasIgualAlLibro<ConDocumentos> {
protected:
    void SetUp() override {
        ConDocumentos::SetUp();
        // The base set-up may leave no connection; the statements below would then go through a
        // null pointer.
        if (!c_) return;
        for (const char* t : {"Cotizaciones", "CotizacionesDetalles", "Pedidos", "PedidosDetalles"})
            c_->Ejecutar(QStringLiteral("DELETE FROM ") + QString::fromUtf8(t));
        // Contact 50 is the customer that the note and quotation headers in the bounds test refer
        // to by IdCliente, so the id is fixed here.
        c_->Ejecutar(QStringLiteral("INSERT INTO Contactos (IdContacto, Empresa, DocNúmero) VALUES (50, 'Cliente mostrador', '800100')"));
    }
    // A new sales invoice as the opener leaves it: numbered (or not yet), nothing else.
    QString Factura(bool numerada = true) {
        // The counter gives every invoice of a test its own number. The first one, 1007, becomes
        // Numeración "FA0100001007" (eight digits after the prefix) and CódigoFactura "001007"
        // (six). An invoice without a number has a null Numeración but still gets its code.
        const int n = siguiente_++;
        return c_->InsertarDevolviendoId(QStringLiteral("INSERT INTO Facturas (Numeración, CódigoFactura, IdEmpresa, "
                                                        "FechaFactura, IdUsuario, IdEstado) VALUES (?, ?, 1, ?, 7, 1)"),
                                         {numerada ? Valor(QStringLiteral("FA01%1").arg(n, 8, 10, QLatin1Char('0'))) : Valor::Nulo(),
                                          QStringLiteral("%1").arg(n, 6, 10, QLatin1Char('0')), QDate(2026, 11, 20)},
                                         QStringLiteral("IdFactura"))
            .TextoInvariante();
    }
    // Shared by invoices and by the purchases of the price test, which also advance it. A test
    // that inserts several headers must take its numbers from here to keep them apart.
    int siguiente_ = 1007;
    // Counts stored lines in the table, so a line that lives in the grid alone is not seen. The id
    // travels as text between helpers and editors and is turned into a number for the query.
    long long Líneas(const QString& id) {
        return Contar(QStringLiteral("FacturasDetalles"), QStringLiteral("IdFactura = ?"), {id.toLongLong()});
    }
    // The invoice's stored state: Factura inserts it as 1, and the tests expect 2 once a numbered
    // invoice has been left without saving.
    Valor Estado(const QString& id) {
        return Uno(QStringLiteral("SELECT IdEstado FROM Facturas WHERE IdFactura = ?"), {id.toLongLong()});
    }
    // Flattens a result to one text per row so that two moments can be compared with a single
    // EXPECT_EQ. Nulls are written as "<nulo>", so a null that turns into an empty text shows up
    // as a difference.
    QStringList Filas(const QString& sql, const plataforma::Valores& v = {}) {
        QStringList filas;
        for (plataforma::Registros r = c_->Consultar(sql, v); !r.Fin(); r.MoverSiguiente()) {
            QStringList campos;
            for (int i = 0; i < r.CantidadCampos(); ++i) campos << (r.Campo(i).EsNulo() ? "<nulo>" : r.Campo(i).TextoInvariante());
            filas << campos.join(u'|');
        }
        return filas;
    }
};

// Escape in the cell editor of a new invoice: the typed price goes, the editor
// stays on its cell, the line and the header stay; then the leave command asks
// about the line, and each answer does what it says.
TEST_P(SalirEditor, EscapeEnUnaCeldaSóloCancelaLaCelda) {
    const QString id = Factura();
    baseria::ventas::SubFactura f;
    f.Abrir(id, 1, 0);
    f.show();
    f.NuevaLínea();
    // NuevaLínea stores the row at once, before anything is typed, so leaving the document later
    // has a real line to remove.
    ASSERT_EQ(Líneas(id), 1);
    // Kept before the typing starts, as the value the price must still have after two Escapes and
    // an Enter.
    const Valor precio = CampoFila(f.MS, 0, "PrecioUnidad");
    Teclear(f.MS, 0, "Cantidad", "4");  // Enter opens the price cell's editor
    // The next keys go to whichever cell is open. If Enter had moved elsewhere, "9999" and the
    // Escape would be testing another cell.
    ASSERT_EQ(f.MS->ColumnaActual().toInt(), Columna(f.MS, "PrecioUnidad"));
    QTest::keyClicks(f.MS->Txt()->CampoTexto(), "9999");
    QTest::keyClick(f.MS->Txt()->CampoTexto(), Qt::Key_Escape);
    EXPECT_FALSE(f.Cerrada()) << "one Escape never leaves the document";
    EXPECT_TRUE(diálogos_->mensajes.empty());
    EXPECT_FALSE(f.MS->Txt()->isHidden()) << "the editor stays open on its cell";
    EXPECT_EQ(f.MS->ColumnaActual().toInt(), Columna(f.MS, "PrecioUnidad"));
    EXPECT_FALSE(f.MS->Txt()->CampoTexto()->toPlainText().contains("9999"));
    // A second Escape does no more than the first.
    QTest::keyClick(f.MS->Txt()->CampoTexto(), Qt::Key_Escape);
    EXPECT_FALSE(f.Cerrada());
    // Enter now finishes the cell with nothing typed: the price stays as stored.
    QTest::keyClick(f.MS->Txt()->CampoTexto(), Qt::Key_Return);
    EXPECT_EQ(CampoFila(f.MS, 0, "PrecioUnidad").TextoInvariante(), precio.TextoInvariante());
    EXPECT_EQ(CampoFila(f.MS, 0, "Cantidad").Decimal(), Decimal(4)) << "the finished cell before it stays";
    EXPECT_EQ(Líneas(id), 1);
    EXPECT_EQ(Estado(id).Entero(), 1);

    const QString pregunta = QStringLiteral("El documento nuevo tiene 1 línea sin grabar. ¿Desea descartarlo?");
    // The reply is queued before the command because the question is put and answered inside
    // Operación(0), with no user there to press a button.
    diálogos_->respuestas.push_back(plataforma::No);
    f.Operación(0);
    EXPECT_TRUE(diálogos_->Mostró(pregunta));
    EXPECT_FALSE(f.Cerrada());
    EXPECT_EQ(Líneas(id), 1);
    EXPECT_EQ(CampoFila(f.MS, 0, "Cantidad").Decimal(), Decimal(4)) << "No keeps what was typed";
    // Clears the first question from the record; otherwise the second Mostró would be satisfied by
    // the message already there.
    diálogos_->Limpiar();
    diálogos_->respuestas.push_back(plataforma::Sí);
    f.Operación(0);
    EXPECT_TRUE(diálogos_->Mostró(pregunta));
    EXPECT_TRUE(f.Cerrada());
    EXPECT_EQ(f.Resultado(), "0");
    EXPECT_EQ(Líneas(id), 0);
    EXPECT_EQ(Estado(id).Entero(), 2) << "the numbered invoice stays, void";
    // Discarding must not leave accounting entries behind. The count covers the whole table, not
    // just this invoice.
    EXPECT_EQ(Contar(QStringLiteral("AsientosContables")), 0);
}

// Escape outside the grid, on the window itself, still leaves (the close box's way).
TEST_P(SalirEditor, EscapeFueraDeLaGrillaYCajaDeCerrarSalen) {
    for (const bool escape : {true, false}) {
        SCOPED_TRACE(escape ? "Escape" : "caja de cerrar");
        // A fresh invoice for each way out, since the first pass leaves its own invoice in state
        // 2.
        const QString id = Factura();
        baseria::ventas::SubFactura f;
        f.Abrir(id, 1, 0);
        // The key goes to the window itself and not to a cell's text field, which is what
        // separates this Escape from the one in the previous test. No line was added, so both ways
        // must leave without a question.
        if (escape) QTest::keyClick(&f, Qt::Key_Escape);
        else f.reject();
        EXPECT_TRUE(f.Cerrada());
        EXPECT_TRUE(diálogos_->mensajes.empty()) << "nothing typed: no question";
        EXPECT_EQ(Estado(id).Entero(), 2);
    }
}

// Leaving a new invoice: what counts as typed lines, the question and its answers.
TEST_P(SalirEditor, SalirDeUnoNuevoPreguntaSóloConLíneasTecleadas) {
    using Preparar = std::function<void(baseria::ventas::SubFactura&)>;
    // Adds a line and types its quantity in the last row, the one just added. The row is left
    // unwritten after the Enter; it is the next Operación(2), if one follows, that writes it. Two
    // calls therefore leave one written line and one still being edited.
    auto teclearLínea = [](baseria::ventas::SubFactura& f, const char* cantidad) {
        f.Operación(2);  // the line being edited is written, a new one added
        Teclear(f.MS, f.MS->CantidadRegistros() - 1, "Cantidad", QString::fromUtf8(cantidad));
    };
    struct Caso {
        const char* nombre;
        bool numerada;
        Preparar preparar;
        // The number of lines the question must name. It can be lower than the number of rows in
        // the grid, because blank lines do not count.
        int tecleadas;  // 0: no question
        plataforma::Respuesta respuesta;
        // By default a case leaves through Operación(0); a case that sets this leaves through
        // reject() and must meet the same question.
        bool cajaCerrar = false;
    };
    // The cases pair ways of getting lines with the count expected in the question. Blank lines,
    // whether they come from focus or from the command, give 0; "dos líneas y una en blanco" has
    // three rows and must say 2; a cell finished with Enter counts even though its row was not
    // written.
    const Caso casos[] = {
        {"nada", true, [](baseria::ventas::SubFactura&) {}, 0, plataforma::Sí},
        {"nada, sin número", false, [](baseria::ventas::SubFactura&) {}, 0, plataforma::Sí},
        {"línea en blanco del foco", true,
         [](baseria::ventas::SubFactura& f) {
             // The focus event is sent to the grid by hand, so the case does not depend on the
             // test window really becoming active on the desktop.
             QFocusEvent foco(QEvent::FocusIn);
             QCoreApplication::sendEvent(f.MS, &foco);
         },
         0, plataforma::Sí},
        {"líneas en blanco del comando", true,
         [](baseria::ventas::SubFactura& f) {
             f.Operación(2);
             f.Operación(2);
         },
         0, plataforma::Sí},
        {"una línea, sí", true, [&](baseria::ventas::SubFactura& f) { teclearLínea(f, "3"); }, 1, plataforma::Sí},
        {"dos líneas y una en blanco, no", true,
         [&](baseria::ventas::SubFactura& f) {
             teclearLínea(f, "3");
             teclearLínea(f, "2");
             f.Operación(2);
         },
         2, plataforma::No},
        {"celda terminada sin escribir la fila, no", true,
         [](baseria::ventas::SubFactura& f) {
             f.Operación(2);
             Teclear(f.MS, 0, "Cantidad", "5");
         },
         1, plataforma::No},
        {"caja de cerrar, sí", true, [&](baseria::ventas::SubFactura& f) { teclearLínea(f, "7"); }, 1, plataforma::Sí, true},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        diálogos_->Limpiar();
        const QString id = Factura(k.numerada);
        baseria::ventas::SubFactura f;
        f.Abrir(id, 1, 0);
        f.show();
        k.preparar(f);
        // Taken after the preparation and before leaving, as the figure that a No must keep.
        const long long líneas = Líneas(id);
        // Drops whatever the preparation showed, so the size check below counts the messages of
        // leaving and nothing else.
        diálogos_->Limpiar();
        // Assigned rather than appended, so no reply left over from an earlier case can answer
        // this one.
        diálogos_->respuestas = {k.respuesta};
        if (k.cajaCerrar) f.reject();
        else f.Operación(0);
        if (k.tecleadas == 0) {
            EXPECT_TRUE(diálogos_->mensajes.empty());
        } else {
            // Exactly one question. Being an ASSERT, it also keeps the next line from indexing an
            // empty list.
            ASSERT_EQ(diálogos_->mensajes.size(), 1u);
            EXPECT_EQ(diálogos_->mensajes[0].texto,
                      k.tecleadas == 1 ? QStringLiteral("El documento nuevo tiene 1 línea sin grabar. ¿Desea descartarlo?")
                                       : QStringLiteral("El documento nuevo tiene %1 líneas sin grabar. ¿Desea descartarlo?")
                                             .arg(k.tecleadas));
        }
        // After a No the document must be intact and open. A second attempt answered with Sí then
        // closes it, so the checks after this block hold for every case alike.
        if (k.tecleadas > 0 && k.respuesta == plataforma::No) {
            EXPECT_FALSE(f.Cerrada());
            EXPECT_EQ(Líneas(id), líneas) << "No stays in the editor, nothing removed";
            EXPECT_EQ(Estado(id).Entero(), 1);
            diálogos_->respuestas.push_back(plataforma::Sí);
            f.Operación(0);
        }
        EXPECT_TRUE(f.Cerrada());
        EXPECT_EQ(f.Resultado(), "0");
        EXPECT_EQ(Líneas(id), 0);
        // What remains depends on the number: a numbered invoice stays in the table in state 2,
        // while one that had no number yet is deleted together with its lines.
        if (k.numerada) EXPECT_EQ(Estado(id).Entero(), 2);
        else EXPECT_EQ(Contar(QStringLiteral("Facturas"), QStringLiteral("IdFactura = ?"), {id.toLongLong()}), 0);
        EXPECT_EQ(Contar(QStringLiteral("AsientosContables")), 0);
    }
}

// A value beyond its bound, typed in a line cell of each editor family (or in
// the note's line panel), is refused with its reason before anything is
// stored; the cell shows the stored value again and the editor goes on.
TEST_P(SalirEditor, LímitesDeLasCeldasEnCadaFamilia) {
    // Each entry brings its own header insert and editor factory, so one loop can drive all the
    // families through MarcoDocumento. The detail table and key are plain names placed into the
    // SQL text, because a bound parameter cannot stand for a table or a column.
    struct Editor {
        const char* nombre;
        std::function<QString()> crear;  // the new document's header
        std::function<std::unique_ptr<MarcoDocumento>()> editor;
        const char* detalles;
        const char* clave;
        const char* descuento;  // the discount cell; empty: none in the grid
        const char* descuentoFuera;
        const char* mensajeDescuento;
    };
    const QDate día(2026, 11, 20);
    const Editor editores[] = {
        {"factura de venta", [&] { return Factura(); },
         [] { return std::make_unique<baseria::ventas::SubFactura>(); }, "FacturasDetalles", "IdFactura", "", "", ""},
        {"compra",
         [&] {
             return c_->InsertarDevolviendoId(QStringLiteral("INSERT INTO Compras (Numeración, CódigoCompra, IdEmpresa, "
                                                             "FechaCompra, IdUsuario) VALUES ('OC0100000001', '0001', 1, ?, 7)"),
                                              {día}, QStringLiteral("IdCompra"))
                 .TextoInvariante();
         },
         [] { return std::make_unique<baseria::compras::SubCompra_Basica>(); }, "ComprasDetalles", "IdCompra",
         "ValorDescuento", "-5", "El descuento no puede ser negativo."},
        {"nota de cliente",
         [&] {
             return c_->InsertarDevolviendoId(QStringLiteral("INSERT INTO NotasDebito (Numeración, CódigoNota, IdEmpresa, "
                                                             "IdCliente, Fecha, FacturarIva, IdUsuario, SwAnulado) VALUES "
                                                             "('ND0100000001', '000001', 1, 50, ?, 1, 7, 0)"),
                                              {día}, QStringLiteral("IdNota"))
                 .TextoInvariante();
         },
         [] { return std::make_unique<baseria::notas::SubNotasClientes>(); }, "NotasDebitoDetalles", "IdNota", "", "", ""},
        {"cotización",
         [&] {
             return c_->InsertarDevolviendoId(QStringLiteral("INSERT INTO Cotizaciones (Numeración, Código, IdEmpresa, "
                                                             "IdCliente, IdUsuario, AplicarIva, Fecha) VALUES "
                                                             "('CT0100000001', '000001', 1, 50, 7, 1, ?)"),
                                              {día}, QStringLiteral("IdCotización"))
                 .TextoInvariante();
         },
         [] { return std::make_unique<baseria::ventas::SubCotización>(); }, "CotizacionesDetalles", "IdCotización", "",
         "", ""},
        {"pedido",
         [&] {
             return c_->InsertarDevolviendoId(QStringLiteral("INSERT INTO Pedidos (Numeración, CódigoPedido, IdEmpresa, "
                                                             "IdUsuario, FacturarIVA, FechaPedido) VALUES "
                                                             "('PE0100000001', '000001', 1, 7, 1, ?)"),
                                              {día}, QStringLiteral("IdPedido"))
                 .TextoInvariante();
         },
         [] { return std::make_unique<baseria::compras::SubPedidoxEmpaque>(); }, "PedidosDetalles", "IdPedido", "Descuento",
         "150", "El descuento debe estar entre 0 y 100 %."},
    };
    // Read as a number it is 7 701 234 567 890, far above both 99999 and 999999999, so the same
    // text serves for the quantity and for the price.
    const QString código = QStringLiteral("7701234567890");  // a bar code read into the cell
    for (const Editor& e : editores) {
        SCOPED_TRACE(e.nombre);
        const QString id = e.crear();
        std::unique_ptr<MarcoDocumento> f = e.editor();
        f->Abrir(id, 1, 0);
        f->show();
        f->NuevaLínea();
        // The rest of the pass works on row 0, so there must be exactly one line.
        ASSERT_EQ(f->MS->CantidadRegistros(), 1);
        const QString líneas = QStringLiteral("SELECT * FROM %1 WHERE %2 = ?").arg(QString::fromUtf8(e.detalles), QString::fromUtf8(e.clave));
        // A sound quantity first: taken and written, as the control of the path.
        Teclear(f->MS, 0, "Cantidad", "90000");
        ASSERT_TRUE(f->MS->GrabarRegistros());
        ASSERT_EQ(CampoFila(f->MS, 0, "Cantidad").Decimal(), Decimal(90000));
        // The baseline for every refusal below, taken once the sound quantity is stored. The query
        // selects all columns, so a change in any of them counts as something stored.
        const QStringList antes = Filas(líneas, {id.toLongLong()});
        struct Caso {
            QString campo, texto, mensaje;
        };
        // The total case depends on the quantity of 90 000 written above: the price 5 000 000 is
        // within its own bound, and it is the product, 450 000 000 000, that is refused. With a
        // small quantity the same price would pass.
        std::vector<Caso> casos = {
            {"Cantidad", código, QStringLiteral("La cantidad no puede pasar de 99999.")},
            {"PrecioUnidad", código, QStringLiteral("El precio no puede pasar de 999999999.")},
            // 90 000 × 5 000 000 passes the bound of a line's total.
            {"PrecioUnidad", "5000000", *plataforma::TotalLíneaInválido(Decimal(90000), Decimal(5000000))},
            // Letters in a price: said at the first one, never read as 25.
            {"PrecioUnidad", "25xyz", QStringLiteral("El valor '25x' no es un número")},
        };
        // The discount does not mean the same in every family: the purchase takes an amount, where
        // -5 fails for being negative, and the order takes a percentage, where 150 fails for
        // passing 100.
        if (*e.descuento) casos.push_back({e.descuento, e.descuentoFuera, e.mensajeDescuento});
        for (const Caso& k : casos) {
            SCOPED_TRACE(k.campo.toStdString() + " " + k.texto.toStdString());
            diálogos_->Limpiar();
            const Valor antesCelda = CampoFila(f->MS, 0, k.campo);
            // A refusal has to arrive as a message. An exception thrown from a key handler would
            // have to cross Qt's event delivery, which does not support that.
            EXPECT_NO_THROW(Teclear(f->MS, 0, k.campo, k.texto));
            EXPECT_TRUE(diálogos_->Mostró(k.mensaje));
            EXPECT_FALSE(f->Cerrada());
            EXPECT_EQ(CampoFila(f->MS, 0, k.campo).TextoInvariante(), antesCelda.TextoInvariante()) << "the cell goes back";
            EXPECT_FALSE(f->MS->Txt()->CampoTexto()->toPlainText().contains(k.texto));
            // Writing the row must succeed right after the refusal: this shows that the cell
            // really went back to a sound value, and gives a bad one its chance to reach the table
            // before the comparison.
            EXPECT_TRUE(f->MS->GrabarRegistros());
            EXPECT_EQ(Filas(líneas, {id.toLongLong()}), antes) << "nothing stored";
        }
        // The note's discount is typed in its line panel: the same bound.
        if (std::string(e.nombre) == "nota de cliente") {
            // The first Operación(5) opens the line panel; the second, after the discount is set,
            // tries to accept it and must be refused with the panel still open.
            f->Operación(5);
            ASSERT_FALSE(f->TConf.empty());
            diálogos_->Limpiar();
            // The panel's value is a fraction, so 3 / 2 = 1.5 stands for 150 %, outside the range
            // from 0 to 100 %.
            f->TConf[0]->setText(Valor(Decimal(3) / Decimal(2)));
            f->Operación(5);
            EXPECT_TRUE(diálogos_->Mostró(QStringLiteral("El descuento debe estar entre 0 y 100 %.")));
            EXPECT_FALSE(f->FondoLínea->isHidden()) << "the refused panel stays open";
            EXPECT_EQ(Filas(líneas, {id.toLongLong()}), antes);
        }
        // The editor goes on: a sound price is taken and the line's total shown.
        Teclear(f->MS, 0, "PrecioUnidad", "1500");
        ASSERT_TRUE(f->MS->GrabarRegistros());
        EXPECT_EQ(Uno(QStringLiteral("SELECT PrecioUnidad FROM %1 WHERE %2 = ?").arg(QString::fromUtf8(e.detalles), QString::fromUtf8(e.clave)),
                      {id.toLongLong()})
                      .Decimal(),
                  Decimal(1500));
        // The line holds typed values, so leaving asks; the Sí discards it, and the detail query
        // must then come back empty in every family.
        diálogos_->respuestas.push_back(plataforma::Sí);
        f->Operación(0);
        EXPECT_TRUE(f->Cerrada());
        EXPECT_EQ(Filas(líneas, {id.toLongLong()}), QStringList());
    }
}

// A price typed in the unit-price cell of the sales invoice and of the purchase
// means what the user typed in the workstation's notation, either one: with ","
// as the decimal mark "1.500" is fifteen hundred and "1.234,5" has a half; with
// "." it is the other way round. A price that reads two ways is refused with
// the reason where it was typed, and the cell keeps what it held.
TEST_P(SalirEditor, UnPrecioTecleadoEsElDeLaNotaciónDeLaEstación) {
    // The decimal mark is kept in two places, the controls' session and plataforma, and the loop
    // changes both. These copies are what the end of the test writes back.
    const telarin::SesiónControles sesión = telarin::Sesión();
    const QChar marca = plataforma::SeparadorDecimal();
    struct Caso {
        char16_t decimal;
        const char* texto;
        const char* precio;  // the stored price; empty: refused
    };
    // The second row mirrors the first with the marks exchanged. With "," as decimal mark, the dot
    // in "1.500" has three digits after it and groups thousands, giving 1500; in "12.5" a single
    // digit follows, which fits no group, so the price is refused instead of being taken as 125 or
    // 12.5.
    const Caso casos[] = {
        {u',', "1.500", "1500"}, {u',', "1.234,5", "1234.5"}, {u',', "12.5", ""},  {u',', "7,25", "7.25"},
        {u'.', "1,500", "1500"}, {u'.', "1,234.5", "1234.5"}, {u'.', "12,5", ""}, {u'.', "7.25", "7.25"},
    };
    struct Editor {
        const char* nombre;
        std::function<QString()> crear;
        std::function<std::unique_ptr<MarcoDocumento>()> editor;
        const char* detalles;
        const char* clave;
    };
    const Editor editores[] = {
        {"factura de venta", [&] { return Factura(); }, [] { return std::make_unique<baseria::ventas::SubFactura>(); },
         "FacturasDetalles", "IdFactura"},
        {"compra",
         [&] {
             // Both texts come from the same counter value: a braced list is evaluated from left
             // to right, so the increment in the second takes effect after the first has been
             // built. Each case inserts a new purchase and needs a number of its own.
             return c_->InsertarDevolviendoId(QStringLiteral("INSERT INTO Compras (Numeración, CódigoCompra, IdEmpresa, "
                                                             "FechaCompra, IdUsuario) VALUES (?, ?, 1, ?, 7)"),
                                              {QStringLiteral("OC01%1").arg(siguiente_, 8, 10, QLatin1Char('0')),
                                               QString::number(siguiente_++), QDate(2026, 11, 20)},
                                              QStringLiteral("IdCompra"))
                 .TextoInvariante();
         },
         [] { return std::make_unique<baseria::compras::SubCompra_Basica>(); }, "ComprasDetalles", "IdCompra"},
    };
    for (const Editor& e : editores) {
        for (const Caso& k : casos) {
            SCOPED_TRACE(std::string(e.nombre) + " " + k.texto + " con '" + char(k.decimal) + "'");
            // The notation is set before the editor is created, so the form is built, opened and
            // typed into under the same marks. The thousands mark is whichever of the two is not
            // the decimal one.
            telarin::Sesión().SeparadorDecimal = QChar(k.decimal);
            telarin::Sesión().SeparadorMiles = k.decimal == u'.' ? QStringLiteral(",") : QStringLiteral(".");
            plataforma::FijarSeparadorDecimal(QChar(k.decimal));
            const QString id = e.crear();
            std::unique_ptr<MarcoDocumento> f = e.editor();
            f->Abrir(id, 1, 0);
            f->show();
            f->NuevaLínea();
            Teclear(f->MS, 0, "Cantidad", "2");
            // A known price is stored first so that a refusal can be told from a loss: the cell
            // and the table must still say 40. The text has no mark in it, so it reads the same in
            // both notations.
            Teclear(f->MS, 0, "PrecioUnidad", "40");
            ASSERT_TRUE(f->MS->GrabarRegistros());
            diálogos_->Limpiar();
            Teclear(f->MS, 0, "PrecioUnidad", QString::fromUtf8(k.texto));
            // Expected to succeed in the refused cases too, since the row then still holds the
            // earlier price.
            ASSERT_TRUE(f->MS->GrabarRegistros());
            const Decimal guardado =
                Uno(QStringLiteral("SELECT PrecioUnidad FROM %1 WHERE %2 = ?").arg(QString::fromUtf8(e.detalles), QString::fromUtf8(e.clave)),
                    {id.toLongLong()})
                    .Decimal();
            // The expected price is written with "." in both notations; it is compared as a
            // number, so "1234.5" matches a stored value whatever its trailing zeros.
            if (*k.precio) {
                EXPECT_TRUE(diálogos_->mensajes.empty());
                EXPECT_EQ(guardado, *Decimal::Leer(QString::fromUtf8(k.precio)));
            } else {
                ASSERT_EQ(diálogos_->mensajes.size(), 1u);
                // The beginning alone is compared, because the message may go on after it.
                EXPECT_TRUE(diálogos_->mensajes[0].texto.startsWith(
                    QStringLiteral("El valor '%1' no se puede leer como un número").arg(QString::fromUtf8(k.texto))))
                    << diálogos_->mensajes[0].texto.toStdString();
                EXPECT_EQ(guardado, Decimal(40));
            }
            diálogos_->respuestas.push_back(plataforma::Sí);
            f->Operación(0);
            EXPECT_TRUE(f->Cerrada());
        }
    }
    telarin::Sesión() = sesión;
    plataforma::FijarSeparadorDecimal(marca);
}

// A date typed in the date box of the sales invoice or of the purchase that is
// no date, or lies outside the years a date box takes, is refused with its
// reason where it was typed, and the box keeps the document's date.
TEST_P(SalirEditor, UnaFechaRechazadaDicePorQué) {
    const QDate día(2026, 11, 20);
    struct Editor {
        const char* nombre;
        std::function<QString()> crear;
        std::function<std::unique_ptr<MarcoDocumento>()> editor;
        int cajaFecha;
    };
    const Editor editores[] = {
        {"factura de venta", [&] { return Factura(); }, [] { return std::make_unique<baseria::ventas::SubFactura>(); },
         baseria::ventas::kFecha},
        {"compra",
         [&] {
             return c_->InsertarDevolviendoId(QStringLiteral("INSERT INTO Compras (Numeración, CódigoCompra, IdEmpresa, "
                                                             "FechaCompra, IdUsuario) VALUES ('OC0100000002', '0002', 1, ?, 7)"),
                                              {día}, QStringLiteral("IdCompra"))
                 .TextoInvariante();
         },
         [] { return std::make_unique<baseria::compras::SubCompra_Basica>(); }, baseria::compras::kFechaCompra},
    };
    struct Caso {
        const char* teclas;
        QString mensaje;
    };
    // The two dates fail for different reasons: 31 February does not exist, while 31/12/9999 is a
    // real day but outside the years the box takes.
    const Caso casos[] = {
        {"31/02/2026", QStringLiteral("La fecha 31/02/2026 no es válida")},
        {"31/12/9999", telarin::MensajeFechaNoAdmitida()},
    };
    for (const Editor& e : editores) {
        SCOPED_TRACE(e.nombre);
        const QString id = e.crear();
        std::unique_ptr<MarcoDocumento> f = e.editor();
        f->Abrir(id, 0, 0);
        f->show();
        telarin::TextBox* fecha = f->Txt[std::size_t(e.cajaFecha)];
        // Shows that the box starts from the header's date, so finding the same date after a
        // refusal means that it was put back.
        ASSERT_EQ(fecha->Text().Fecha(), día);
        for (const Caso& k : casos) {
            SCOPED_TRACE(k.teclas);
            diálogos_->Limpiar();
            // As the box hands the typed text to the form when it is left.
            fecha->setText(Valor(QString::fromLatin1(k.teclas)));
            // setText only places the text; the signal is emitted here by hand to make the form
            // judge it, without having to move the focus out of the box.
            emit fecha->CambioValor(fecha->Text());
            EXPECT_TRUE(diálogos_->Mostró(k.mensaje)) << (diálogos_->mensajes.empty() ? std::string("no message")
                                                                                      : diálogos_->mensajes[0].texto.toStdString());
            EXPECT_EQ(fecha->Text().Fecha(), día);
            EXPECT_FALSE(f->Cerrada());
        }
        // Leaving is just tidying up here and is not checked: a reply is ready in case a question
        // comes, and the command is repeated if the form is still open.
        diálogos_->respuestas = {plataforma::No};
        f->Operación(0);
        if (!f->Cerrada()) f->Operación(0);
    }
}

// The rule itself, field by field, for the grids that are not on a frame.
TEST(LímitesLínea, ReglaPorCampo) {
    // A bare grid with no document, no columns set and no database: the rule is called directly,
    // so this test needs neither the fixture nor an engine.
    telarin::GridEditable g;
    struct Caso {
        const char* campo;
        int formato;
        Valor valor;
        const char* mensaje;  // nullptr: taken
    };
    // The bounds are inclusive, so 99999 passes and 100000 does not, and -100000 is refused by its
    // size as well. For Descuento the format decides the meaning: with 11 or 12 it is a fraction,
    // where 1 is 100 % and -0.01 fails, while with 7 it is an amount and 5000 passes. Null is
    // accepted, and fields outside the rule, such as Nota, pass whatever their digits.
    const Caso casos[] = {
        {"Cantidad", 2, Valor(Decimal(99999)), nullptr},
        {"Cantidad", 2, Valor(Decimal(100000)), "La cantidad no puede pasar de 99999."},
        {"Cantidad", 2, Valor(Decimal(-100000)), "La cantidad no puede pasar de 99999."},
        {"CantidadRecibida", 2, Valor(Decimal(100000)), "La cantidad no puede pasar de 99999."},
        {"PrecioUnidad", 7, Valor(Decimal(999999999)), nullptr},
        {"PrecioVenta", 7, Valor(Decimal(1000000000)), "El precio no puede pasar de 999999999."},
        {"Descuento", 11, Valor(Decimal(1)), nullptr},
        {"Descuento", 12, Valor(Decimal(-1) / Decimal(100)), "El descuento debe estar entre 0 y 100 %."},
        {"Descuento", 7, Valor(Decimal(5000)), nullptr},
        {"ValorDescuento", 6, Valor(Decimal(1000000000)), "El descuento no puede pasar de 999999999."},
        {"Cantidad", 2, Valor(QStringLiteral("12a")), "El valor '12a' no es un número."},
        {"Cantidad", 2, Valor::Nulo(), nullptr},
        {"Nota", 0, Valor(QStringLiteral("7701234567890")), nullptr},
        {"IvaPorcentaje", 12, Valor(Decimal(5)), nullptr},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(std::string(k.campo) + " " + k.valor.TextoInvariante().toStdString());
        const std::optional<QString> r = baseria::editores::ValorLíneaInválido(g, 0, QString::fromUtf8(k.campo), k.formato, k.valor);
        // An empty optional means the value was taken. With value_or, a missing refusal fails as a
        // text comparison instead of dereferencing nothing; in the other branch the reason is read
        // only when the expectation fails, which is when there is one.
        if (k.mensaje) EXPECT_EQ(r.value_or(QString()), QString::fromUtf8(k.mensaje));
        else EXPECT_FALSE(r) << r->toStdString();
    }
}

// Value-parameterized tests do not run until their suite is instantiated, so the TEST_P cases
// above depend on this line; ReglaPorCampo is a plain TEST and does not.
DOCUMENTOS_EN_AMBOS_MOTORES(SalirEditor);

}  // namespace
