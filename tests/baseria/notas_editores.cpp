// The customer and supplier note editors, on both engines: line prices, totals
// and withholding as tables of cases, renumbering by company there and back,
// the party fills, the cap on what a note tied to an invoice or purchase may
// return, a balanced entry that reverses the returned share, and the rules of
// leaving, locking and saving every document editor keeps.
#include "basedatos/compras/tablas_compras.h"
#include "basedatos/contabilidad_fixture.h"
#include "basedatos/deudas_libro.h"
#include "conexion_que_falla.h"
#include "baseria/abridores/registro_abridores.h"
#include "baseria/documentos/contabilidad.h"
#include "baseria/editores/marca_edicion.h"
#include "baseria/formularios/modal.h"
#include "baseria/notas/sub_notas_clientes.h"
#include "baseria/notas/asistente_nota.h"
#include "baseria/notas/sub_notas_proveedores.h"
#include "plataforma/configuracion.h"
#include "plataforma/decimal_fino.h"
#include "soporte/imagenes_prueba.h"
#include "telarin/barras/barrt.h"
#include "telarin/barras/menu_superior.h"
#include "telarin/botones/boton2014.h"
#include "telarin/grid/celdas_grid.h"
#include "telarin/emergentes/lista_combobox.h"
#include "telarin/emergentes/servicio_emergentes.h"
#include "telarin/grid/grid_editable.h"
#include "telarin/textbox/orden_lista.h"
#include "telarin/textbox/textbox.h"

#include <array>

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

namespace {

using baseria::notas::PrecioSinIvaAlCentavo;
using baseria::notas::SubNota;
using baseria::notas::SubNotasClientes;
using baseria::notas::SubNotasCréditoProveedoresWizar;
using baseria::notas::SubNotasDébitoClienteWizar;
using baseria::notas::SubNotasProveedores;
using plataforma::Decimal;
using plataforma::Valor;

Decimal D(const char* texto) { return *Decimal::Leer(QString::fromUtf8(texto)); }

struct Línea {
    long long producto;
    const char* cantidad;
    const char* precio;
    const char* iva;
};

// Every test ends with the debts equal to the ledger.
class Notas : public pruebas_deudas::AlTerminarDeudasIgualAlLibro<pruebas_contabilidad::ConDocumentos> {
protected:
    void SetUp() override {
        ConDocumentos::SetUp();
        if (!c_) return;
        c_->Ejecutar(QStringLiteral("DELETE FROM ProductosSeriales"));
        comun::VariablesBaseria().AplicarRetenciónCompras = QStringLiteral("1");
        c_->Ejecutar(QStringLiteral("INSERT INTO EmpresasContables (IdEmpresa, Nombre, FacturarIVA, CifrasDocumentos) VALUES "
                                    "(2, 'Sucursal Norte', 1, 4), (3, 'Sucursal Sur', 1, 4)"));
        basedatos::CargarCuentasPredeterminadas(*c_, 2);
        basedatos::CargarCuentasPredeterminadas(*c_, 3);
        c_->Ejecutar(QStringLiteral("INSERT INTO Productos (IdProducto, CódigoProducto, NombreProducto, PrecioVenta, PrecioCosto, "
                                    "IvaPorcentaje, PUC, IdPUC_Devoluciones) VALUES "
                                    "(1, 'B-01', 'Bandeja paisa', 35700, 20000, 0.19, '413505', '417505'), "
                                    "(2, 'G-350', 'Gaseosa 350', 3570, 1800, 0.19, '413510', '417510')"));
        c_->Ejecutar(QStringLiteral("INSERT INTO ConfTablaRetenciones (IdRetención, NombreRetención, PorcentajeRetención, "
                                    "BaseRetención) VALUES (4, 'Servicios 4%', 0.04, 999999), (5, 'ReteICA 9,66 por mil', ?, 0)"),
                     {plataforma::DecimalFino::Leer(QStringLiteral("0.00966"))->ComoValor()});
        c_->Ejecutar(QStringLiteral("INSERT INTO Contactos (IdContacto, Empresa, DocNúmero, Dirección, Teléfono1, SWEmpleado, "
                                    "NombreContacto) VALUES "
                                    "(50, 'Restaurante D''Ana | Sede 2', '800555', 'Cl 10 # 4-21', '6047770000', 0, ''), "
                                    "(60, 'Lácteos O''Brien', '900777', 'Km 3 vía Rionegro', '6045551234', 0, 'Rosa Gil'), "
                                    "(9, 'Marta Mesera', '1010', '', '', 1, '')"));
        c_->Ejecutar(QStringLiteral("INSERT INTO Clientes (IdCliente, DíasFactura, AplicaRetención, IdRetención, IdVendedor) "
                                    "VALUES (50, 30, 1, 4, 9)"));
        c_->Ejecutar(QStringLiteral("INSERT INTO Proveedores (IdProveedor, DíasFactura, FacturaIva, AplicaRetención, IdRetención) "
                                    "VALUES (60, 30, 1, 1, 4)"));
    }

    // A sale of three dishes and two sodas, with a tip-free card payment, saved
    // and posted as its editor saves it.
    QString Factura(long long cliente = 50, long long empresa = 1) {
        const QString id = c_->InsertarDevolviendoId(
                                 QStringLiteral("INSERT INTO Facturas (Numeración, CódigoFactura, IdEmpresa, FechaFactura, "
                                                "AplicarIva, IdCliente, IdUsuario) VALUES (?, ?, ?, ?, 1, ?, 7)"),
                                 {QStringLiteral("FA0100000%1").arg(++facturas_, 3, 10, QLatin1Char('0')),
                                  QString::number(facturas_), empresa, QDate(2026, 11, 20), cliente},
                                 QStringLiteral("IdFactura"))
                               .TextoInvariante();
        for (const Línea& l : {Línea{1, "3", "30000", "0.19"}, Línea{2, "2", "3000", "0.19"}})
            c_->Ejecutar(QStringLiteral("INSERT INTO FacturasDetalles (IdFactura, IdUsuario, IdProducto, Cantidad, PrecioUnidad, "
                                        "IvaPorcentaje) VALUES (?, 7, ?, ?, ?, ?)"),
                         {id.toLongLong(), l.producto, D(l.cantidad), D(l.precio), D(l.iva)});
        c_->Ejecutar(basedatos::ProcedimientoDeTipo(1) + QStringLiteral(" ?"), {id});
        return id;
    }
    // A purchase of 24 sodas, saved as its editor saves it: its header's
    // totals, then its entry.
    QString Compra(long long proveedor = 60) {
        const QString id = c_->InsertarDevolviendoId(
                                 QStringLiteral("INSERT INTO Compras (Numeración, CódigoCompra, IdEmpresa, FechaCompra, IdUsuario, "
                                                "FacturarIVA, IdProveedor, NúmeroFactura) VALUES ('OC0100000001', '0001', 1, ?, 7, "
                                                "1, ?, 'FV-''77''')"),
                                 {QDate(2026, 11, 20), proveedor}, QStringLiteral("IdCompra"))
                               .TextoInvariante();
        c_->Ejecutar(QStringLiteral("INSERT INTO ComprasDetalles (IdCompra, IdUsuario, IdEmpresa, IdProducto, Cantidad, "
                                    "PrecioUnidad, IvaPorcentaje, UnidadesxEmpaque) VALUES (?, 7, 1, 2, 24, 1800, 0.19, 1)"),
                     {id.toLongLong()});
        basedatos::GrabarTotalesCompra(*c_, id.toLongLong(), basedatos::RetenciónÚnicaGuardada(*c_, id.toLongLong(), false));
        c_->Ejecutar(basedatos::ProcedimientoDeTipo(2) + QStringLiteral(" ?"), {id});
        return id;
    }
    // A note header as the header routines leave it, with its lines.
    QString Nota(bool deCliente, long long número, const std::vector<Línea>& líneas, long long documento = 0,
                 long long empresa = 1, int swAnulado = 0) {
        const QString tabla = deCliente ? QStringLiteral("NotasDebito") : QStringLiteral("NotasCrédito");
        const QString numeración = QStringLiteral("%1%2%3")
                                       .arg(deCliente ? "ND" : "NC")
                                       .arg(empresa, 2, 10, QLatin1Char('0'))
                                       .arg(número, 8, 10, QLatin1Char('0'));
        const QString código = QStringLiteral("%1").arg(número, 6, 10, QLatin1Char('0'));
        // A number is the company's once: an earlier note of the test that holds it steps aside.
        c_->Ejecutar(QStringLiteral("UPDATE %1 SET Numeración = Numeración || '-' || IdNota WHERE IdEmpresa = ? "
                                    "AND Numeración = ?")
                         .arg(tabla),
                     {empresa, numeración});
        const QString id =
            c_->InsertarDevolviendoId(
                  QStringLiteral("INSERT INTO %1 (Numeración, CódigoNota, IdEmpresa, %2, IdFactura, Fecha, FacturarIva, "
                                 "IdUsuario, SwAnulado) VALUES (?, ?, ?, ?, ?, ?, 1, 7, ?)")
                      .arg(tabla, deCliente ? QStringLiteral("IdCliente") : QStringLiteral("IdProveedor")),
                  {numeración, código, empresa, deCliente ? 50 : 60, documento, QDate(2026, 12, 2), swAnulado},
                  QStringLiteral("IdNota"))
                .TextoInvariante();
        for (const Línea& l : líneas)
            c_->Ejecutar(QStringLiteral("INSERT INTO %1Detalles (IdNota, IdUsuario, IdEmpresa, IdProducto, Cantidad, PrecioUnidad, "
                                        "IvaPorcentaje) VALUES (?, 7, ?, ?, ?, ?, ?)")
                             .arg(tabla),
                         {id.toLongLong(), empresa, l.producto, D(l.cantidad), D(l.precio), D(l.iva)});
        return id;
    }
    static void Elegir(telarin::TextBox* t, long long id, const QString& fila) {
        t->setText(Valor(id));
        emit t->CambioValor(Valor(fila));
    }
    static void Celda(telarin::GridEditable* g, int fila, int columna, const QString& campo, const Valor& valor,
                      const QString& datos) {
        g->MS()->FijarCelda(fila, columna);
        g->ClicCelda();
        if (!campo.isEmpty()) g->Save_Fields(campo, valor);
        emit g->CambioColumna(fila, columna, datos);
    }
    QStringList Filas(const QString& sql, const plataforma::Valores& v = {}) {
        QStringList filas;
        for (plataforma::Registros r = c_->Consultar(sql, v); !r.Fin(); r.MoverSiguiente()) {
            QStringList campos;
            for (int i = 0; i < r.CantidadCampos(); ++i) campos << (r.Campo(i).EsNulo() ? "<nulo>" : r.Campo(i).TextoInvariante());
            filas << campos.join(u'|');
        }
        return filas;
    }
    QStringList Todo() {
        return Filas(QStringLiteral("SELECT * FROM NotasDebito ORDER BY IdNota")) +
               Filas(QStringLiteral("SELECT * FROM NotasDebitoDetalles ORDER BY Número")) +
               Filas(QStringLiteral("SELECT * FROM NotasCrédito ORDER BY IdNota")) +
               Filas(QStringLiteral("SELECT * FROM NotasCréditoDetalles ORDER BY Número")) +
               Filas(QStringLiteral("SELECT * FROM AsientosContables ORDER BY Id"));
    }
    // The amounts of an entry's lines, "D 100" / "C 100", sorted.
    QStringList Importes(int tipo, long long id, bool* cuadra) {
        QStringList l;
        for (const QString& s : LíneasAsiento(tipo, id, cuadra)) l << s.section(u' ', 1);
        l.sort();
        return l;
    }
    std::unique_ptr<SubNota> Editor(bool deCliente) {
        if (deCliente) return std::make_unique<SubNotasClientes>();
        return std::make_unique<SubNotasProveedores>();
    }
    std::string Mensajes() {
        QStringList t;
        for (const auto& m : diálogos_->mensajes) t << m.texto;
        return t.join(u'\n').toStdString();
    }
    int facturas_ = 0;
};

// The visible captions whose text does not fit their width (a clipped caption).
QStringList RótulosCortados(QWidget* w) {
    QStringList cortados;
    for (QLabel* l : w->findChildren<QLabel*>())
        if (l->isVisible() && !l->wordWrap() && l->fontMetrics().horizontalAdvance(l->text()) > l->contentsRect().width())
            cortados << l->text();
    return cortados;
}

TEST(NotasPrecio, SinIvaAlCentavoMitadAlPar) {
    struct Caso {
        const char* precio;
        const char* iva;
        const char* esperado;
    };
    for (const Caso& k : {Caso{"119", "0.19", "100"}, Caso{"100", "0.19", "84.03"}, Caso{"0.125", "0", "0.12"},
                          Caso{"0.135", "0", "0.14"}, Caso{"35700", "0.19", "30000"}, Caso{"-0.125", "0", "-0.12"}})
        EXPECT_EQ(PrecioSinIvaAlCentavo(D(k.precio), D(k.iva)), D(k.esperado)) << k.precio << " " << k.iva;
}

// A chosen product's price and a typed price include VAT; the totals and the
// withholding (gross × the concept's rate, whatever its base) follow the VAT
// switch and "Aplicar retención", on both editors; each line's amounts and the
// withholding to the cent, as the note's posting takes them.
TEST_P(Notas, PreciosTotalesYRetención) {
    struct Caso {
        const char* nombre;
        bool deCliente;
        int facturarIva;
        int aplicarRetención;
        const char* producto;  // the lookup row of the chosen product
        const char* tecleado;  // price typed on the second line
        // stored price of line 1, of line 2; Bruto, IVA, Neto; withholding
        std::array<const char*, 6> esperado;
        int concepto = 4;  // of the withholding: 4 % or 9.66 per thousand
    };
    // A product picked on a note tied to no document comes as the invoice editor
    // (the list price, here before tax) or the purchase editor (the cost, as it
    // is) takes it; a typed price includes the line's tax and keeps eight
    // places without it.
    const Caso casos[] = {
        {"cliente con IVA", true, 1, 0, "1|Bandeja paisa|35700|0.19|0.05", "119", {"35700", "100", "71500", "13585", "85085", "0"}},
        {"cliente sin IVA, con retención", true, 0, 1, "2|Gaseosa 350|3570|0.19|0", "100",
         {"3570", "84.03361345", "7224.03", "0", "7224.03", "288.96"}},
        {"proveedor con IVA y retención", false, 1, 1, "2|Gaseosa 350|1800|0.19|0", "119",
         {"1800", "100", "3700", "703", "4403", "148"}},
        {"proveedor, costo 0,125 sin IVA", false, 0, 0, "2|Gaseosa 350|0.125|0|0", "119", {"0.125", "100", "100.25", "0", "100.25", "0"}},
        {"cliente, ReteICA de 9,66 por mil", true, 0, 1, "1|Bandeja paisa|35700|0.19|0.05", "119",
         {"35700", "100", "71500", "0", "71500", "690.69"}, 5},
        {"proveedor, ReteICA de 9,66 por mil", false, 0, 1, "1|Bandeja paisa|35700|0.19|0.05", "119",
         {"35700", "100", "71500", "0", "71500", "690.69"}, 5},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        const QString id = Nota(k.deCliente, 5, {{1, "2", "0", "0"}, {2, "1", "0", "0.19"}});
        auto f = Editor(k.deCliente);
        f->Abrir(id, 1, 0);  // the new note the header routine made
        f->Txt[SubNota::kFacturarIva]->LlenarDatos(Valor(k.facturarIva), 0, 1);
        f->Txt[SubNota::kAplicarRetención]->LlenarDatos(Valor(k.aplicarRetención), 0, 1);
        f->Txt[SubNota::kTipoRetención]->LlenarDatos(Valor(k.concepto), 0, 1);
        Celda(f->MS, 0, 0, QStringLiteral("IdProducto"), Valor(QString::fromUtf8(k.producto).section(u'|', 0, 0).toLongLong()),
              QString::fromUtf8(k.producto));
        Celda(f->MS, 1, 1, QStringLiteral("PrecioUnidad"), Valor(D(k.tecleado)), QString::fromUtf8(k.tecleado));
        ASSERT_TRUE(f->MS->GrabarRegistros());
        const QString detalles = k.deCliente ? QStringLiteral("NotasDebitoDetalles") : QStringLiteral("NotasCréditoDetalles");
        const QStringList precios = Filas(QStringLiteral("SELECT PrecioUnidad FROM %1 WHERE IdNota = ? ORDER BY Número").arg(detalles),
                                          {id.toLongLong()});
        ASSERT_EQ(precios.size(), 2);
        for (int i = 0; i < 2; ++i)
            EXPECT_EQ(plataforma::DecimalFino::Leer(precios[i]), plataforma::DecimalFino::Leer(QString::fromUtf8(k.esperado[std::size_t(i)])))
                << precios[i].toStdString();
        for (int t = 0; t < 3; ++t) EXPECT_EQ(f->Totales()[std::size_t(t)], D(k.esperado[std::size_t(2 + t)])) << t;
        EXPECT_EQ(f->Txt[SubNota::kRetención]->Text().Decimal(), D(k.esperado[5]));
        // Unticking the withholding clears its concept and its value.
        f->Txt[SubNota::kAplicarRetención]->setText(Valor(0));
        emit f->Txt[SubNota::kAplicarRetención]->CambioValor(Valor(0));
        EXPECT_EQ(f->Txt[SubNota::kTipoRetención]->Text().Entero(), 0);
        EXPECT_EQ(f->Txt[SubNota::kRetención]->Text().Decimal(), Decimal());
        // Left unsaved: discarded, as every new document the user leaves.
        diálogos_->respuestas.push_back(plataforma::Sí);
        f->Operación(0);
        EXPECT_TRUE(f->Cerrada());
    }
}

// Changing the company renumbers the note ("ND"/"NC", two company digits,
// eight number digits) after that company's highest note; back to the first
// company restores the numbering and code exactly; saving on another company
// stores its number. The supplier's document box follows the code.
TEST_P(Notas, RenumeraciónPorEmpresaIdaYVuelta) {
    for (bool deCliente : {true, false}) {
        SCOPED_TRACE(deCliente ? "ND" : "NC");
        const char* p = deCliente ? "ND" : "NC";
        const QString id = Nota(deCliente, 5, {{1, "1", "30000", "0.19"}});
        Nota(deCliente, 7, {}, 0, 2);
        auto f = Editor(deCliente);
        f->Abrir(id, 0, 0);
        const QString numeración = f->Txt[SubNota::kNumeración]->Text().Texto();
        struct Paso {
            long long empresa;
            QString numeración;
            QString código;
        };
        const QString prefijo = QString::fromUtf8(p);
        const Paso pasos[] = {{2, prefijo + QStringLiteral("0200000008"), QStringLiteral("000008")},
                              {3, prefijo + QStringLiteral("0300000001"), QStringLiteral("000001")},
                              {1, numeración, QStringLiteral("000005")},
                              {2, prefijo + QStringLiteral("0200000008"), QStringLiteral("000008")}};
        for (const Paso& s : pasos) {
            Elegir(f->Txt[SubNota::kEmpresa], s.empresa, QStringLiteral("%1|Empresa").arg(s.empresa));
            EXPECT_EQ(f->Txt[SubNota::kNumeración]->Text().Texto(), s.numeración) << s.empresa;
            EXPECT_EQ(f->Txt[SubNota::kCódigo]->Text().Texto(), s.código);
            EXPECT_EQ(f->LblCódigo->text(), s.código);
            if (!deCliente) { EXPECT_EQ(f->Txt[SubNotasProveedores::kDocumentoProveedor]->Text().Texto(), s.código); }
        }
        f->Operación(1);
        ASSERT_TRUE(f->Cerrada());
        const QString tabla = deCliente ? QStringLiteral("NotasDebito") : QStringLiteral("NotasCrédito");
        EXPECT_EQ(Filas(QStringLiteral("SELECT Numeración, CódigoNota, IdEmpresa FROM %1 WHERE IdNota = ?").arg(tabla), {id.toLongLong()}),
                  QStringList{prefijo + QStringLiteral("0200000008|000008|2")});
    }
}

// An invoice another opening edits cannot be tied to a note: refused where it
// is picked (the box empties, the line names who edits it) and again at the
// note's save when it was opened after the pick; nothing of the note is
// written then.
TEST_P(Notas, UnaFacturaEnEdicionNoSeCorrige) {
    const QString factura = Factura(50, 1);
    const QString id = Nota(true, 5, {}, 0);
    const QString fila = factura + QStringLiteral("|") + Uno(QStringLiteral("SELECT CódigoFactura FROM Facturas WHERE IdFactura = ?"),
                                                             {factura.toLongLong()}).Texto();
    auto sostener = [&] {
        // Its editor's mark, as on another workstation.
        return std::make_unique<baseria::editores::MarcaEdición>(c_, QStringLiteral("Facturas"), factura.toLongLong(),
                                                                 QStringLiteral("LUISA"));
    };
    auto otra = sostener();
    ASSERT_TRUE(otra->Tomada());
    SubNotasClientes f;
    f.Abrir(id, 0, 0);
    Elegir(f.Txt[SubNota::kParte], 50, QStringLiteral("50|Restaurante D'Ana | Sede 2|Cl 10 # 4-21|6047770000|30|1|4"));
    Elegir(f.Txt[SubNotasClientes::kFactura], factura.toLongLong(), fila);
    ASSERT_FALSE(diálogos_->mensajes.empty());
    EXPECT_TRUE(diálogos_->mensajes.back().texto.contains(QStringLiteral("La factura está en edición por LUISA")))
        << diálogos_->mensajes.back().texto.toStdString();
    EXPECT_EQ(f.Txt[SubNotasClientes::kFactura]->Text().Entero(), 0);

    otra.reset();
    Elegir(f.Txt[SubNotasClientes::kFactura], factura.toLongLong(), fila);
    EXPECT_EQ(f.Txt[SubNotasClientes::kFactura]->Text().Entero(), factura.toLongLong());
    otra = sostener();
    diálogos_->Limpiar();
    f.Operación(1);
    EXPECT_FALSE(f.Cerrada());
    ASSERT_FALSE(diálogos_->mensajes.empty());
    EXPECT_TRUE(diálogos_->mensajes.back().texto.contains(QStringLiteral("La factura está en edición por LUISA")))
        << diálogos_->mensajes.back().texto.toStdString();
    EXPECT_EQ(Uno(QStringLiteral("SELECT IdFactura FROM NotasDebito WHERE IdNota = ?"), {id.toLongLong()}).Entero(), 0);
    otra.reset();
    diálogos_->respuestas = {plataforma::No};
    f.Operación(0);
    EXPECT_TRUE(f.Cerrada());
}

// Choosing the customer brings its withholding and salesperson, empties the
// invoice and limits its list; choosing the supplier brings its data and its
// withholding only where the company withholds on purchases.
TEST_P(Notas, DatosDeLaParte) {
    const QString id = Nota(true, 5, {}, 0);
    c_->Ejecutar(QStringLiteral("UPDATE NotasDebito SET IdFactura = 99, IdCliente = 0 WHERE IdNota = ?"), {id.toLongLong()});
    SubNotasClientes f;
    f.Abrir(id, 0, 0);
    Elegir(f.Txt[SubNota::kParte], 50, QStringLiteral("50|Restaurante D'Ana | Sede 2|Cl 10 # 4-21|6047770000|30|1|4"));
    EXPECT_EQ(f.Txt[SubNota::kNit]->Text().Entero(), 50);
    EXPECT_EQ(f.Txt[SubNota::kDirección]->Text().Texto(), "Cl 10 # 4-21");
    EXPECT_EQ(f.Txt[SubNota::kAplicarRetención]->Text().Entero(), 1);
    EXPECT_EQ(f.Txt[SubNota::kTipoRetención]->Text().Entero(), 4);
    EXPECT_EQ(f.Txt[SubNota::kVendedor]->Text().Entero(), 9);
    EXPECT_EQ(f.Txt[SubNotasClientes::kFactura]->Text().Entero(), 0);
    // Its invoices not void and saved: a draft is offered by no list.
    EXPECT_EQ(f.Txt[SubNotasClientes::kFactura]->FiltroCombo(),
              "IdCliente = 50 AND IdEmpresa = 1 AND COALESCE(IdEstado, 0) <> 2 AND COALESCE(SwBorrador, 0) = 0");

    for (const char* retieneLaEmpresa : {"1", "0"}) {
        SCOPED_TRACE(retieneLaEmpresa);
        comun::VariablesBaseria().AplicarRetenciónCompras = QString::fromUtf8(retieneLaEmpresa);
        SubNotasProveedores g;
        g.Abrir(Nota(false, 5, {}), 0, 0);
        Elegir(g.Txt[SubNota::kParte], 60,
               QStringLiteral("60|Lácteos O'Brien|Km 3 vía Rionegro|6045551234|Rosa Gil|30|1|1|0|4"));
        EXPECT_EQ(g.Txt[SubNota::kDirección]->Text().Texto(), "Km 3 vía Rionegro");
        EXPECT_EQ(g.Txt[SubNota::kVendedor]->Text().Texto(), "Rosa Gil");
        const bool retiene = QByteArray(retieneLaEmpresa) == "1";
        EXPECT_EQ(g.Txt[SubNota::kAplicarRetención]->Text().Entero(), retiene ? 1 : 0);
        EXPECT_EQ(g.Txt[SubNota::kTipoRetención]->Text().Entero(), retiene ? 4 : 0);
        // Its purchases: the supplier's saved ones in the note's company.
        EXPECT_EQ(g.Txt[SubNotasProveedores::kCompra]->FiltroCombo(),
                  "IdProveedor = 60 AND IdEmpresa = 1 AND COALESCE(SwBorrador, 0) = 0");
    }
}

// A chosen product's account follows the note concept.
TEST_P(Notas, CuentaDeLaLíneaSegúnElConcepto) {
    struct Caso {
        int concepto;
        const char* cuenta;
    };
    for (const Caso& k : {Caso{0, "417505"}, Caso{1, "413505"}, Caso{2, "<nulo>"}}) {
        SCOPED_TRACE(k.concepto);
        const QString id = Nota(true, 5, {{0, "1", "0", "0"}});
        SubNotasClientes f;
        f.Abrir(id, 1, 0);  // the new note the header routine made
        f.Txt[SubNotasClientes::kConcepto]->LlenarDatos(Valor(k.concepto), 0, 1);
        Celda(f.MS, 0, 0, QStringLiteral("IdProducto"), Valor(1), QStringLiteral("1|Bandeja paisa|35700|0.19|0"));
        ASSERT_TRUE(f.MS->GrabarRegistros());
        EXPECT_EQ(Filas(QStringLiteral("SELECT PUC FROM NotasDebitoDetalles WHERE IdNota = ?"), {id.toLongLong()}),
                  QStringList{QString::fromUtf8(k.cuenta)});
        // Left unsaved: discarded, as every new document the user leaves.
        diálogos_->respuestas.push_back(plataforma::Sí);
        f.Operación(0);
        EXPECT_TRUE(f.Cerrada());
    }
}

// Saving posts the note: the entry balances and reverses the returned share of
// the sale or purchase (one dish of three, six sodas of twenty-four), the
// withholding included; the totals are kept on the header.
TEST_P(Notas, GrabarPublicaLaParteDevuelta) {
    struct Caso {
        const char* nombre;
        bool deCliente;
        int aplicarRetención;
        QStringList importes;
        const char* descuento = "0";  // the line's discount, typed in the line panel
    };
    const Caso casos[] = {
        {"cliente: un plato", true, 0, {"C 35700", "D 30000", "D 5700"}},
        // The shown totals are what the entry posts: gross less the discount.
        {"cliente: un plato con 10 % de descuento", true, 0, {"C 32130", "D 27000", "D 5130"}, "0.1"},
        {"cliente con retención", true, 1, {"C 1200", "C 34500", "D 30000", "D 5700"}},
        {"proveedor: seis gaseosas", false, 0, {"C 10800", "C 2052", "D 12852"}},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        const QString documento = k.deCliente ? Factura() : Compra();
        const QString id = k.deCliente ? Nota(true, 5, {{1, "1", "30000", "0.19"}}, documento.toLongLong())
                                       : Nota(false, 5, {{2, "6", "1800", "0.19"}}, documento.toLongLong());
        c_->Ejecutar(QStringLiteral("UPDATE %1Detalles SET Descuento = ? WHERE IdNota = ?")
                         .arg(k.deCliente ? "NotasDebito" : "NotasCrédito"),
                     {D(k.descuento), id.toLongLong()});
        auto f = Editor(k.deCliente);
        f->Abrir(id, 0, 0);
        const Decimal base = D(k.deCliente ? "30000" : "10800") * (Decimal(1) - D(k.descuento));
        EXPECT_EQ(f->Totales()[SubNota::Bruto], base);
        if (k.aplicarRetención) {
            f->Txt[SubNota::kAplicarRetención]->LlenarDatos(Valor(1), 0, 1);
            f->Txt[SubNota::kTipoRetención]->LlenarDatos(Valor(4), 0, 1);
            f->Recalcular();
        }
        f->Operación(1);
        ASSERT_TRUE(f->Cerrada()) << Mensajes();
        EXPECT_EQ(f->Resultado(), id);
        bool cuadra = false;
        EXPECT_EQ(Importes(k.deCliente ? 8 : 7, id.toLongLong(), &cuadra), k.importes);
        EXPECT_TRUE(cuadra);
        const QString tabla = k.deCliente ? QStringLiteral("NotasDebito") : QStringLiteral("NotasCrédito");
        plataforma::Registros r = c_->Consultar(
            QStringLiteral("SELECT SubTotalBruto, ValorImpuesto, ValorRetención FROM %1 WHERE IdNota = ?").arg(tabla), {id.toLongLong()});
        EXPECT_EQ(r.Campo(0).Decimal(), base);
        EXPECT_EQ(r.Campo(1).Decimal(), base * D("0.19"));
        EXPECT_EQ(r.Campo(2).Decimal(), k.aplicarRetención ? D("1200") : Decimal());
        // Saving again replaces the entry.
        auto g = Editor(k.deCliente);
        g->Abrir(id, 0, 0);
        g->Operación(1);
        EXPECT_EQ(Contar(QStringLiteral("AsientosContables"), QStringLiteral("TipoDocumento = ? AND IdRegistro = ?"),
                         {k.deCliente ? 8 : 7, id.toLongLong()}),
                  1);
    }
}

// A note of one unit, the product picked and nothing else typed, gives back
// exactly one unit of what was sold or bought. Tied to an invoice or purchase
// of two units at 10 % off, the note's entry is half the document's, amount by
// amount (party, base, VAT, consumption tax), whatever the product's price or
// cost is today and whether the company's prices include tax; the receipt or
// voucher for the rest then leaves the party at 0 and each tax account at half
// the document's. With no document, the note takes the product as the invoice
// editor (its list price, tax taken out where prices include it) or the
// purchase editor (its cost) would.
TEST_P(Notas, UnaNotaDeUnaUnidadValeUnaUnidadDeLaLínea) {
    struct Caso {
        const char* nombre;
        bool deCliente;
        bool conDocumento;
        bool ivaIncluido;
        const char* iva;
        const char* consumo;
    };
    const Caso casos[] = {
        {"cliente, factura, IVA, precios con impuesto", true, true, true, "0.19", "0"},
        {"cliente, factura, consumo, precios con impuesto", true, true, true, "0", "0.08"},
        {"cliente, factura, IVA y consumo", true, true, false, "0.19", "0.08"},
        {"cliente, factura, sin impuestos", true, true, false, "0", "0"},
        {"proveedor, compra, IVA", false, true, true, "0.19", "0"},
        {"proveedor, compra, consumo", false, true, false, "0", "0.08"},
        {"proveedor, compra, IVA y consumo", false, true, false, "0.19", "0.08"},
        {"proveedor, compra, sin impuestos", false, true, true, "0", "0"},
        {"cliente sin documento, IVA, precios con impuesto", true, false, true, "0.19", "0"},
        {"cliente sin documento, consumo, precios con impuesto", true, false, true, "0", "0.08"},
        {"cliente sin documento, IVA y consumo, precios sin impuesto", true, false, false, "0.19", "0.08"},
        {"proveedor sin documento, IVA", false, false, true, "0.19", "0"},
        {"proveedor sin documento, consumo", false, false, false, "0", "0.08"},
    };
    int n = 0;
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        ++n;
        comun::VariablesBaseria().SWIvaIncluido = k.ivaIncluido ? QStringLiteral("1") : QStringLiteral("0");
        // The product's price and cost today are not what the document charged.
        c_->Ejecutar(QStringLiteral("DELETE FROM Productos WHERE IdProducto = 3"));
        c_->Ejecutar(QStringLiteral("INSERT INTO Productos (IdProducto, CódigoProducto, NombreProducto, PrecioVenta, PrecioCosto, "
                                    "IvaPorcentaje, ICO, PUC, IdPUC_Devoluciones, LlevarSaldo) VALUES (3, 'P-03', 'Plato del "
                                    "día', 35700, 10800, ?, ?, '413505', '417505', 0)"),
                     {D(k.iva), D(k.consumo)});
        long long documento = 0;
        if (k.conDocumento && k.deCliente) {
            documento = c_->InsertarDevolviendoId(
                              QStringLiteral("INSERT INTO Facturas (Numeración, CódigoFactura, IdEmpresa, FechaFactura, AplicarIva, "
                                             "IdCliente, IdUsuario, IdEstado) VALUES (?, ?, 1, ?, 1, 50, 7, 1)"),
                              {QStringLiteral("FA01000009%1").arg(n, 2, 10, QLatin1Char('0')), QStringLiteral("9%1").arg(n),
                               QDate(2026, 11, 20)},
                              QStringLiteral("IdFactura"))
                            .Entero();
            c_->Ejecutar(QStringLiteral("INSERT INTO FacturasDetalles (IdFactura, IdUsuario, IdProducto, Cantidad, PrecioUnidad, "
                                        "Descuento, IvaPorcentaje, ICO_Porcentaje) VALUES (?, 7, 3, 2, 32000, 0.1, ?, ?)"),
                         {documento, D(k.iva), D(k.consumo)});
            c_->Ejecutar(basedatos::ProcedimientoDeTipo(1) + QStringLiteral(" ?"), {QString::number(documento)});
        } else if (k.conDocumento) {
            documento = c_->InsertarDevolviendoId(
                              QStringLiteral("INSERT INTO Compras (Numeración, CódigoCompra, IdEmpresa, FechaCompra, IdUsuario, "
                                             "FacturarIVA, IdProveedor, NúmeroFactura) VALUES (?, ?, 1, ?, 7, 1, 60, ?)"),
                              {QStringLiteral("OC01000009%1").arg(n, 2, 10, QLatin1Char('0')), QStringLiteral("9%1").arg(n),
                               QDate(2026, 11, 20), QStringLiteral("FV-9%1").arg(n)},
                              QStringLiteral("IdCompra"))
                            .Entero();
            c_->Ejecutar(QStringLiteral("INSERT INTO ComprasDetalles (IdCompra, IdUsuario, IdEmpresa, IdProducto, Cantidad, "
                                        "PrecioUnidad, Descuento, IvaPorcentaje, ICO, UnidadesxEmpaque) VALUES "
                                        "(?, 7, 1, 3, 2, 10000, 0.1, ?, ?, 1)"),
                         {documento, D(k.iva), D(k.consumo)});
            basedatos::GrabarTotalesCompra(*c_, documento, basedatos::RetenciónÚnicaGuardada(*c_, documento, false));
            c_->Ejecutar(basedatos::ProcedimientoDeTipo(2) + QStringLiteral(" ?"), {QString::number(documento)});
        }
        const QString id = Nota(k.deCliente, 100 + n, {{3, "1", "0", "0"}}, documento);
        auto f = Editor(k.deCliente);
        f->Abrir(id, 1, 0);
        // The product picked in its lookup cell, as the lookup row shows it.
        Celda(f->MS, 0, 0, QStringLiteral("IdProducto"), Valor(3),
              QStringLiteral("3|Plato del día|%1|%2|0").arg(k.deCliente ? "35700" : "10800", k.iva));
        ASSERT_TRUE(f->MS->GrabarRegistros());
        f->Operación(1);
        ASSERT_TRUE(f->Cerrada()) << Mensajes();
        const int tipoNota = k.deCliente ? 8 : 7;
        bool cuadra = false;
        const QStringList nota = LíneasAsiento(tipoNota, id.toLongLong(), &cuadra);
        EXPECT_TRUE(cuadra) << nota.join(u',').toStdString();
        const QString parte = k.deCliente ? QStringLiteral("130505") : QStringLiteral("220505");
        // What the note's entry moves on an account, debits less credits.
        const auto enNota = [&](const QString& cuenta) {
            Decimal neto;
            for (const QString& l : nota)
                if (l.section(u' ', 0, 0) == cuenta)
                    neto += (l.section(u' ', 1, 1) == QLatin1String("D") ? Decimal(1) : Decimal(-1)) * D(l.section(u' ', 2, 2).toUtf8().constData());
            return neto;
        };
        if (k.conDocumento) {
            // Each amount of the note's entry is half the document's, the other way round.
            const QStringList líneasDocumento = LíneasAsiento(k.deCliente ? 1 : 2, documento);
            QStringList esperado;
            for (const QString& l : líneasDocumento) {
                QString cuenta = l.section(u' ', 0, 0);
                if (cuenta == QLatin1String("413505")) cuenta = QStringLiteral("417505");  // sales come back as returns
                esperado << QStringLiteral("%1 %2 %3")
                                .arg(cuenta, l.section(u' ', 1, 1) == QLatin1String("D") ? "C" : "D",
                                     (D(l.section(u' ', 2, 2).toUtf8().constData()) / Decimal(2)).Texto());
            }
            esperado.sort();
            EXPECT_EQ(nota, esperado);
            // The rest paid: the party at 0, each tax account at half the document's.
            const Decimal debe =
                Uno(k.deCliente ? QStringLiteral("SELECT Debe FROM FacturasConsulta WHERE IdFactura = ?")
                                : QStringLiteral("SELECT Debe FROM CuentasXPagar WHERE IdCompra = ?"),
                    {documento})
                    .Decimal();
            EXPECT_EQ(debe, k.deCliente ? -enNota(parte) : enNota(parte)) << "the rest is what the note did not give back";
            const long long pago = c_->InsertarDevolviendoId(
                                         k.deCliente ? QStringLiteral("INSERT INTO RecibosCaja (CódigoPago, CódigoRecibo, IdEmpresa, "
                                                                      "IdCliente, IdUsuario, IdCuenta, FechaPago, SwAnulado) VALUES "
                                                                      "(?, ?, 1, 50, 7, 1, ?, 0)")
                                                     : QStringLiteral("INSERT INTO Egresos (CódigoPago, CódigoEgreso, IdEmpresa, "
                                                                      "IdProveedor, IdUsuario, IdCuenta, FechaPago, SwAnulado) "
                                                                      "VALUES (?, ?, 1, 60, 7, 1, ?, 0)"),
                                         {QStringLiteral("RC01000009%1").arg(n, 2, 10, QLatin1Char('0')), QStringLiteral("9%1").arg(n),
                                          QDate(2026, 12, 3)},
                                         QStringLiteral("IdPago"))
                                     .Entero();
            c_->Ejecutar(k.deCliente ? QStringLiteral("INSERT INTO Reciboscajadetalle (IdPago, IdFactura, IdTercero, Debe, Valor, "
                                                      "Retención, Descuento) VALUES (?, ?, 50, ?, ?, 0, 0)")
                                     : QStringLiteral("INSERT INTO EgresosDetalles (IdPago, IdFactura, IdProveedor, Debe, Valor, "
                                                      "Retención, Descuento, PUC) VALUES (?, ?, 60, ?, ?, 0, 0, '220505')"),
                         {pago, documento, debe, debe});
            c_->Ejecutar(basedatos::ProcedimientoDeTipo(k.deCliente ? 3 : 4) + QStringLiteral(" ?"), {QString::number(pago)});
            const auto saldo = [&](const QString& cuenta, const QString& condición, const plataforma::Valores& v) {
                plataforma::Valores valores{cuenta};
                valores.insert(valores.end(), v.begin(), v.end());
                return Uno(QStringLiteral("SELECT COALESCE(SUM(d.Débito - d.Crédito), 0) FROM AsientosContablesDetalles d JOIN "
                                          "AsientosContables a ON a.Id = d.Id WHERE d.IdPuc = ? AND %1")
                               .arg(condición),
                           valores)
                    .Decimal();
            };
            const QString deEstos = QStringLiteral("((a.TipoDocumento = ? AND a.IdRegistro = ?) OR (a.TipoDocumento = ? AND "
                                                   "a.IdRegistro = ?) OR (a.TipoDocumento = ? AND a.IdRegistro = ?))");
            const plataforma::Valores estos{k.deCliente ? 1 : 2, documento, tipoNota, id.toLongLong(), k.deCliente ? 3 : 4, pago};
            EXPECT_EQ(saldo(parte, deEstos, estos), Decimal());
            for (const QString& impuesto : {QStringLiteral("240805"), QStringLiteral("240810"), QStringLiteral("249505")})
                EXPECT_EQ(saldo(impuesto, deEstos, estos),
                          saldo(impuesto, QStringLiteral("a.TipoDocumento = ? AND a.IdRegistro = ?"),
                                {k.deCliente ? 1 : 2, documento}) /
                              Decimal(2))
                    << impuesto.toStdString();
        } else if (k.deCliente) {
            // The invoice editor's price: the list price with its tax when prices
            // include it, else before it.
            const Decimal tasa = D(k.consumo) > Decimal() ? D(k.consumo) : D(k.iva);
            if (k.ivaIncluido) EXPECT_EQ(-enNota(parte), Decimal(35700));
            else EXPECT_EQ(enNota(QStringLiteral("417505")), Decimal(35700));
            EXPECT_EQ(-enNota(parte) - enNota(QStringLiteral("417505")), (enNota(QStringLiteral("417505")) * tasa).Redondear(2));
        } else {
            // The purchase editor's: the product's cost as it is.
            EXPECT_EQ(plataforma::DecimalFino::DesdeValor(
                          Uno(QStringLiteral("SELECT PrecioUnidad FROM NotasCréditoDetalles WHERE IdNota = ?"), {id.toLongLong()})),
                      plataforma::DecimalFino::DesdeDecimal(Decimal(10800)));
            EXPECT_EQ(enNota(parte), (Decimal(10800) * (Decimal(1) + D(k.iva) + D(k.consumo))).Redondear(2));
        }
    }
}

// A supplier note's price typed with VAT keeps eight places without it, as a
// purchase line's: the note totals what the supplier billed (quantity × the
// typed price), on screen, in its stored header and in its entry, whose every
// amount is the one the editor shows.
TEST_P(Notas, PrecioConIvaDeProveedorGuardaOchoDecimales) {
    struct Caso {
        const char* cantidad;
        const char* tecleado;  // with VAT
    };
    for (const Caso& k : {Caso{"1000", "100"}, Caso{"12", "2.5"}, Caso{"3", "119"}}) {
        SCOPED_TRACE(k.tecleado);
        const QString id = Nota(false, 5, {{2, k.cantidad, "0", "0.19"}});
        auto f = Editor(false);
        f->Abrir(id, 1, 0);
        f->Txt[SubNota::kFacturarIva]->LlenarDatos(Valor(1), 0, 1);
        Celda(f->MS, 0, 1, QStringLiteral("PrecioUnidad"), Valor(D(k.tecleado)), QString::fromUtf8(k.tecleado));
        ASSERT_TRUE(f->MS->GrabarRegistros());
        const Valor guardado = Uno(QStringLiteral("SELECT PrecioUnidad FROM NotasCréditoDetalles WHERE IdNota = ?"), {id.toLongLong()});
        EXPECT_EQ(plataforma::DecimalFino::DesdeValor(guardado), plataforma::DecimalFino::Cociente(D(k.tecleado), D("1.19")));
        const auto t = f->Totales();
        EXPECT_EQ(t[SubNota::Neto], D(k.cantidad) * D(k.tecleado));
        EXPECT_EQ(t[SubNota::Bruto] + t[SubNota::Iva], t[SubNota::Neto]);
        f->Operación(1);
        ASSERT_TRUE(f->Cerrada()) << Mensajes();
        plataforma::Registros r = c_->Consultar(
            QStringLiteral("SELECT SubTotalBruto, ValorImpuesto FROM NotasCrédito WHERE IdNota = ?"), {id.toLongLong()});
        EXPECT_EQ(r.Campo(0).Decimal(), t[SubNota::Bruto]);
        EXPECT_EQ(r.Campo(1).Decimal(), t[SubNota::Iva]);
        bool cuadra = false;
        QStringList esperado{QStringLiteral("C ") + t[SubNota::Bruto].Texto(), QStringLiteral("C ") + t[SubNota::Iva].Texto(),
                             QStringLiteral("D ") + t[SubNota::Neto].Texto()};
        esperado.sort();
        EXPECT_EQ(Importes(7, id.toLongLong(), &cuadra), esperado);
        EXPECT_TRUE(cuadra);
    }
}

// A note tied to an invoice or purchase never returns more than it holds,
// counting the document's other notes that are not void; a note with document
// 0 is not checked. A refusal writes nothing and keeps the editor open.
TEST_P(Notas, NoDevuelveMásQueElDocumento) {
    struct Caso {
        const char* nombre;
        bool deCliente;
        std::vector<Línea> otra;  // another note of the document
        int otraAnulada;
        std::vector<Línea> esta;
        bool atada;
        const char* mensaje;  // nullptr: saved
    };
    const Caso casos[] = {
        {"cliente: lo que queda", true, {{1, "1", "30000", "0.19"}}, 0, {{1, "2", "30000", "0.19"}}, true, nullptr},
        {"cliente: un plato de más", true, {{1, "2", "30000", "0.19"}}, 0, {{1, "2", "30000", "0.19"}}, true,
         "devuelven 4 de «Bandeja paisa» y la factura sólo tiene 3"},
        {"cliente: la otra nota está anulada", true, {{1, "3", "30000", "0.19"}}, 1, {{1, "3", "30000", "0.19"}}, true, nullptr},
        {"cliente: un producto que no se vendió", true, {}, 0, {{3, "1", "100", "0"}}, true, "sólo tiene 0"},
        {"cliente: a mayor precio", true, {}, 0, {{2, "2", "50000", "0.19"}}, true, "suman 100000.00 y la factura sólo vale 96000.00"},
        {"cliente: sin factura no se revisa", true, {}, 0, {{1, "9", "30000", "0.19"}}, false, nullptr},
        {"proveedor: una gaseosa de más", false, {{2, "20", "1800", "0.19"}}, 0, {{2, "5", "1800", "0.19"}}, true,
         "devuelven 25 de «Gaseosa 350» y la compra sólo tiene 24"},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        // Each case on an empty company, the last one's debts checked first.
        TearDown();
        SetUp();
        const QString documento = k.deCliente ? Factura() : Compra();
        // The document's other note, if any, saved (and posted) by its editor.
        if (!k.otra.empty()) {
            const QString otra = Nota(k.deCliente, 4, k.otra, documento.toLongLong(), 1, k.otraAnulada);
            c_->Ejecutar(basedatos::ProcedimientoDeTipo(k.deCliente ? 8 : 7) + QStringLiteral(" ?"), {otra});
        }
        const QString id = Nota(k.deCliente, 5, k.esta, k.atada ? documento.toLongLong() : 0);
        const QStringList antes = Todo();
        diálogos_->Limpiar();
        auto f = Editor(k.deCliente);
        f->Abrir(id, 1, 0);  // the new note the header routine made
        f->Txt[SubNota::kIvaRetención]->setText(Valor(D("12")));
        f->Operación(1);
        if (!k.mensaje) {
            EXPECT_TRUE(f->Cerrada()) << Mensajes();
            continue;
        }
        EXPECT_FALSE(f->Cerrada());
        EXPECT_TRUE(diálogos_->Mostró(k.mensaje)) << Mensajes();
        EXPECT_EQ(Todo(), antes);
        // Refused, the user leaves it: discarded as every new document left.
        diálogos_->respuestas.push_back(plataforma::Sí);
        f->Operación(0);
        EXPECT_TRUE(f->Cerrada());
    }
}

// The rules of leaving: a new note left removes its lines and voids its
// numbered header; a changed note discarded is as it was; an unchanged one
// writes nothing; a locked one refuses every writing path; a note dated in a
// closed month is not posted.
TEST_P(Notas, SalirBloquearYMesCerrado) {
    for (bool deCliente : {true, false}) {
        SCOPED_TRACE(deCliente ? "cliente" : "proveedor");
        const QString tabla = deCliente ? QStringLiteral("NotasDebito") : QStringLiteral("NotasCrédito");
        // New, left.
        const QString nueva = Nota(deCliente, 9, {});
        {
            auto f = Editor(deCliente);
            f->Abrir(nueva, 1, 0);
            f->Operación(2);
            f->Operación(2);
            EXPECT_EQ(f->MS->CantidadRegistros(), 2);
            f->Operación(0);
            EXPECT_EQ(f->Resultado(), "0");
        }
        EXPECT_EQ(Contar(tabla + QStringLiteral("Detalles"), QStringLiteral("IdNota = ?"), {nueva.toLongLong()}), 0);
        EXPECT_EQ(Uno(QStringLiteral("SELECT SwAnulado FROM %1 WHERE IdNota = ?").arg(tabla), {nueva.toLongLong()}).Entero(), 1);

        const QString id = Nota(deCliente, 5, {{1, "1", "30000", "0.19"}, {2, "2", "3000", "0.19"}});
        const QStringList antes = Todo();
        {  // changed, discarded
            auto f = Editor(deCliente);
            f->Abrir(id, 0, 0);
            Celda(f->MS, 0, 2, QStringLiteral("Cantidad"), Valor(D("7")), QStringLiteral("7"));
            f->Operación(2);
            f->Txt[SubNota::kDirección]->setText(Valor(QStringLiteral("no va")));
            diálogos_->respuestas.push_back(plataforma::No);
            f->Operación(0);
            EXPECT_TRUE(f->Cerrada());
            EXPECT_EQ(Todo(), antes);
        }
        {  // unchanged
            diálogos_->Limpiar();
            auto f = Editor(deCliente);
            f->Abrir(id, 0, 0);
            f->Operación(0);
            EXPECT_TRUE(f->Cerrada());
            EXPECT_TRUE(diálogos_->mensajes.empty());
            EXPECT_EQ(Todo(), antes);
        }
        {  // locked
            auto f = Editor(deCliente);
            f->Abrir(id, 0, 1);
            for (int b = 1; b <= 5; ++b) EXPECT_TRUE(f->BarrT->Botón(b)->isHidden()) << b;
            for (int i : {1, 2, 3, 4, 5}) f->Operación(i);
            Elegir(f->Txt[SubNota::kEmpresa], 2, QStringLiteral("2|Sucursal Norte"));
            Celda(f->MS, 0, 2, QString(), Valor(), QStringLiteral("9"));
            f->Operación(0);
            EXPECT_TRUE(f->Cerrada());
            EXPECT_EQ(Todo(), antes);
        }
        {  // month closed while open: refused, nothing written, open
            diálogos_->Limpiar();
            auto f = Editor(deCliente);
            f->Abrir(id, 0, 0);
            c_->Ejecutar(QStringLiteral("INSERT INTO Cont_CierreMes (IdEmpresa, Fecha) VALUES (1, ?)"), {QDate(2026, 12, 31)});
            f->Txt[SubNota::kDirección]->setText(Valor(QStringLiteral("Cra 1 'B' | bodega")));
            f->Operación(1);
            EXPECT_FALSE(f->Cerrada());
            EXPECT_TRUE(diálogos_->Mostró("cierre contable"));
            EXPECT_EQ(Todo(), antes);
            c_->Ejecutar(QStringLiteral("DELETE FROM Cont_CierreMes"));
            f->Operación(1);
            EXPECT_TRUE(f->Cerrada());
            EXPECT_EQ(Uno(QStringLiteral("SELECT Dirección FROM %1 WHERE IdNota = ?").arg(tabla), {id.toLongLong()}).Texto(),
                      "Cra 1 'B' | bodega");
        }
    }
}

// A posting that fails half-way leaves nothing written and the editor open.
TEST_P(Notas, GrabarQueFallaNoEscribeNada) {
    const QString id = Nota(true, 5, {{1, "1", "30000", "0.19"}});
    const QStringList antes = Todo();
    SubNotasClientes f;
    f.Abrir(id, 0, 0);
    f.Txt[SubNotasClientes::kObservación]->setText(Valor(QStringLiteral("Devolución de 'Ana' | mesa 4")));
    comun::FijarConexiónCompartida(std::make_shared<pruebas::ConexiónQueFalla>(
        c_, [](const QString& sql) { return sql.contains(QLatin1String("INSERT INTO AsientosContablesDetalles")); }));
    f.Operación(1);
    comun::FijarConexiónCompartida(c_);
    EXPECT_FALSE(f.Cerrada());
    EXPECT_EQ(Todo(), antes);
    f.Operación(1);
    ASSERT_TRUE(f.Cerrada());
    EXPECT_EQ(Uno(QStringLiteral("SELECT Observación FROM NotasDebito WHERE IdNota = ?"), {id.toLongLong()}).Texto(),
              "Devolución de 'Ana' | mesa 4");
}

// A typed code needs the workstation's permission and a code free in the
// company; the stored numbering then follows it.
TEST_P(Notas, CódigoTecleado) {
    comun::VariablesBaseria().NombreAplicación = QStringLiteral("PruebaNotas");
    Nota(true, 12, {});
    const QString id = Nota(true, 5, {{1, "1", "30000", "0.19"}});
    struct Caso {
        const char* permiso;
        const char* código;
        const char* código_final;
        const char* numeración;
    };
    for (const Caso& k : {Caso{"0", "000040", "000005", "ND0100000005"}, Caso{"1", "000012", "000005", "ND0100000005"},
                          Caso{"1", "000040", "000040", "ND0100000040"}}) {
        SCOPED_TRACE(k.código);
        plataforma::GuardarAjuste(comun::VariablesBaseria().NombreAplicación, QStringLiteral("Variables"),
                                  QStringLiteral("cambiarconsecutivos"), QString::fromUtf8(k.permiso));
        diálogos_->Limpiar();
        SubNotasClientes f;
        f.Abrir(id, 0, 0);
        // The box opens over the label only with the permission.
        telarin::TextBox* caja = f.Txt[SubNota::kCódigo];
        const QRect antes = caja->geometry();
        const bool ocultaAntes = caja->isHidden();
        f.EditarCódigo();
        if (QString::fromUtf8(k.permiso) == QLatin1String("1")) {
            EXPECT_EQ(caja->pos(), f.LblCódigo->pos());
            EXPECT_FALSE(caja->isHidden());
        } else {
            EXPECT_EQ(caja->geometry(), antes);
            EXPECT_EQ(caja->isHidden(), ocultaAntes);
        }
        f.Txt[SubNota::kCódigo]->setText(Valor(QString::fromUtf8(k.código)));
        emit f.Txt[SubNota::kCódigo]->CambioValor(Valor(QString::fromUtf8(k.código)));
        EXPECT_EQ(f.Txt[SubNota::kCódigo]->Text().Texto(), k.código_final);
        EXPECT_EQ(f.Txt[SubNota::kNumeración]->Text().Texto(), k.numeración);
        f.Operación(1);
        EXPECT_TRUE(f.Cerrada());
        EXPECT_EQ(Filas(QStringLiteral("SELECT CódigoNota, Numeración FROM NotasDebito WHERE IdNota = ?"), {id.toLongLong()}),
                  QStringList{QStringLiteral("%1|%2").arg(k.código_final, k.numeración)});
    }
    plataforma::GuardarAjuste(comun::VariablesBaseria().NombreAplicación, QStringLiteral("Variables"),
                              QStringLiteral("cambiarconsecutivos"), QStringLiteral("0"));
}

// Both editors open by name through the registry, and show their note.
TEST_P(Notas, SeAbrenPorNombreYSeVen) {
    for (bool deCliente : {true, false}) {
        const QString documento = deCliente ? Factura() : Compra();
        const QString id = deCliente ? Nota(true, 5, {{1, "1", "30000", "0.19"}, {2, "2", "3000", "0.19"}}, documento.toLongLong())
                                     : Nota(false, 5, {{2, "6", "1800", "0.19"}}, documento.toLongLong());
        c_->Ejecutar(QStringLiteral("UPDATE %1 SET Dirección = 'Cl 10 # 4-21', Teléfono = '6047770000', AplicarRetención = 1, "
                                    "TipoRetención = 4 WHERE IdNota = ?")
                         .arg(deCliente ? "NotasDebito" : "NotasCrédito"),
                     {id.toLongLong()});
        // A saved note: posted as its editor's save posts it.
        c_->Ejecutar(basedatos::ProcedimientoDeTipo(deCliente ? 8 : 7) + QStringLiteral(" ?"), {id});
        bool visto = false;
        baseria::ConductorModal conductor([&](QDialog& d) {
            auto* f = dynamic_cast<SubNota*>(&d);
            ASSERT_NE(f, nullptr);
            visto = true;
            EXPECT_EQ(f->MS->CantidadRegistros(), deCliente ? 2 : 1);
            f->resize(f->size());
            if (deCliente) f->Operación(5);  // the line panel
            const QImage imagen = f->grab().toImage();
            EXPECT_TRUE(imagen.save(QDir(QCoreApplication::applicationDirPath())
                                        .filePath(QStringLiteral("nota_%1_%2.png")
                                                      .arg(deCliente ? "cliente" : "proveedor", pruebas::NombreMotor(GetParam())))));
            // The code label and its heading clear the header boxes.
            EXPECT_EQ(RótulosCortados(f), QStringList());
            for (telarin::TextBox* t : f->Txt) {
                if (t->isVisible()) { EXPECT_FALSE(t->geometry().intersects(f->LblCódigo->geometry())) << t->DataField().toStdString(); }
            }
            f->Operación(0);
        });
        EXPECT_EQ(baseria::AbrirPorNombre(deCliente ? QStringLiteral("SubNotasClientes") : QStringLiteral("SubNotasProveedores"),
                                          {id, QStringLiteral("0"), QStringLiteral("0")})
                      .value_or(QString()),
                  QStringLiteral("0"));
        EXPECT_TRUE(visto);
    }
}

// Both wizards start without a message: nothing failed before any step.
TEST_P(Notas, AsistentesEmpiezanSinMensajes) {
    for (const int empresas : {0, 1}) {
        comun::VariablesBaseria().SWTodasEmpresa = empresas;
        diálogos_->Limpiar();
        {
            SubNotasDébitoClienteWizar w;
            w.Iniciar();
            w.Iniciar();  // a second start too
            EXPECT_EQ(w.Resultado(), "0");
            w.Operación(0);
        }
        {
            SubNotasCréditoProveedoresWizar w;
            w.Iniciar();
            w.Operación(0);
        }
        for (const auto& m : diálogos_->mensajes) ADD_FAILURE() << empresas << ": " << m.texto.toStdString();
    }
}

// The wizard's step guards: no tax page without a customer, no note without a
// company and a customer; the note is created once, under the chosen company,
// and the customer's changed credit data reach Clientes.
TEST_P(Notas, AsistentePasosYCreación) {
    comun::VariablesBaseria().SWTodasEmpresa = 1;
    SubNotasDébitoClienteWizar w;
    w.Iniciar();
    ASSERT_EQ(w.ChkEmpresa.size(), 3u);  // ordered by name: the test company, North, South
    auto foto = [&](const char* nombre) {
        w.resize(w.size());
        EXPECT_EQ(RótulosCortados(&w), QStringList()) << nombre << RótulosCortados(&w).join(u'/').toStdString();
        EXPECT_TRUE(w.grab().save(QDir(QCoreApplication::applicationDirPath())
                                      .filePath(QStringLiteral("nota_asistente_%1_%2.png")
                                                    .arg(QString::fromUtf8(nombre), pruebas::NombreMotor(GetParam())))));
    };
    w.show();
    foto("0_inicio");
    // Step 3 without a customer: the message, the page stays.
    w.MostrarPágina(SubNotasDébitoClienteWizar::kCliente);
    w.MostrarPágina(SubNotasDébitoClienteWizar::kIvaRetención);
    EXPECT_TRUE(diálogos_->Mostró("Antes de continuar debes de seleccionar un cliente"));
    EXPECT_EQ(w.PáginaActual(), SubNotasDébitoClienteWizar::kCliente);
    // Step 4 without company nor customer: no note.
    diálogos_->Limpiar();
    w.MostrarPágina(SubNotasDébitoClienteWizar::kProductos);
    EXPECT_TRUE(diálogos_->Mostró("empresa contable"));
    EXPECT_EQ(w.PáginaActual(), SubNotasDébitoClienteWizar::kCliente);
    EXPECT_EQ(Contar(QStringLiteral("NotasDebito")), 0);
    w.MostrarPágina(SubNotasDébitoClienteWizar::kEmpresaContable);
    foto("1_empresa");
    w.ElegirEmpresa(1);
    w.ElegirEmpresa(2);  // the last click wins
    EXPECT_EQ(w.IdEmpresaNota(), "3");
    EXPECT_FALSE(w.ChkEmpresa[1]->isChecked());
    diálogos_->Limpiar();
    w.MostrarPágina(SubNotasDébitoClienteWizar::kProductos);
    EXPECT_TRUE(diálogos_->Mostró("seleccionar un cliente"));
    EXPECT_EQ(Contar(QStringLiteral("NotasDebito")), 0);
    // The customer, its tax page, a new credit limit.
    w.MostrarPágina(SubNotasDébitoClienteWizar::kCliente);
    Elegir(w.TxtCliente[0], 50, QStringLiteral("50|Restaurante D'Ana | Sede 2|Cl 10 # 4-21|6047770000|30|1|4"));
    EXPECT_EQ(w.TxtCliente[1]->Text().Entero(), 50);
    w.TxtCliente[0]->LlenarDatos(Valor(50), 0);  // the list shows the chosen name
    foto("2_cliente");
    {
        // The step strip marks the step shown: its face is not the others'.
        auto* pasos = dynamic_cast<telarin::MenuSuperior*>(w.Wizar);
        ASSERT_NE(pasos, nullptr);
        const QImage actual = pasos->Botón(SubNotasDébitoClienteWizar::kCliente)->grab().toImage();
        const QImage otro = pasos->Botón(SubNotasDébitoClienteWizar::kImprimir)->grab().toImage();
        const auto cara = [](const QImage& b) { return b.pixel(b.width() - 5, b.height() / 2); };
        EXPECT_GT(pruebas::DistanciaColor(cara(actual), cara(otro)), 60);
    }
    w.MostrarPágina(SubNotasDébitoClienteWizar::kIvaRetención);
    EXPECT_EQ(w.PáginaActual(), SubNotasDébitoClienteWizar::kIvaRetención);
    EXPECT_EQ(w.EditarCliente[0]->Text().Entero(), 1);
    w.EditarCliente[2]->setText(Valor(D("2500000")));
    emit w.EditarCliente[2]->CambioValor(Valor(D("2500000")));
    foto("3_iva_retencion");
    w.MostrarPágina(SubNotasDébitoClienteWizar::kProductos);
    ASSERT_EQ(Contar(QStringLiteral("NotasDebito")), 1);
    EXPECT_EQ(Uno(QStringLiteral("SELECT ValorCupo FROM Clientes WHERE IdCliente = 50")).Decimal(), D("2500000"));
    EXPECT_EQ(Filas(QStringLiteral("SELECT IdEmpresa, IdCliente, IdFactura, Numeración FROM NotasDebito")),
              QStringList{QStringLiteral("3|50|0|ND0300000001")});
    EXPECT_TRUE(w.TxtCliente[0]->Locked());
    // Lines: by code twice (one line, quantity 2), an unknown code refused.
    w.TxtComando->setText(QStringLiteral("G-350"));
    emit w.TxtComando->returnPressed();
    w.AgregarPorCódigo(QStringLiteral("G-350"));
    diálogos_->respuestas.push_back(plataforma::No);
    w.AgregarPorCódigo(QStringLiteral("NO-EXISTE"));
    EXPECT_TRUE(diálogos_->Mostró("No existe un producto con este código desea crearlo?"));
    EXPECT_EQ(Filas(QStringLiteral("SELECT IdProducto, Cantidad, PrecioUnidad FROM NotasDebitoDetalles")).size(), 1);
    EXPECT_EQ(D(Filas(QStringLiteral("SELECT Cantidad FROM NotasDebitoDetalles")).value(0).toUtf8().constData()), D("2"));
    foto("4_productos");
    // Leaving the product page and coming back creates no second note.
    w.MostrarPágina(SubNotasDébitoClienteWizar::kRevisión);
    // Two sodas at the list price, as the invoice editor takes the product.
    EXPECT_EQ(w.Totales()[SubNota::Bruto], D("7140"));
    foto("5_revision");
    w.MostrarPágina(SubNotasDébitoClienteWizar::kProductos);
    EXPECT_EQ(Contar(QStringLiteral("NotasDebito")), 1);
    w.MostrarPágina(SubNotasDébitoClienteWizar::kImprimir);
    foto("6_imprimir");
    w.Txt[SubNotasDébitoClienteWizar::kCódigoFactura]->setText(Valor(QStringLiteral("FE-'12' | mesa 4")));
    w.Operación(1);
    ASSERT_TRUE(w.Cerrada()) << Mensajes();
    EXPECT_EQ(w.Resultado(), Uno(QStringLiteral("SELECT IdNota FROM NotasDebito")).TextoInvariante());
    EXPECT_EQ(Uno(QStringLiteral("SELECT CódigoFactura FROM NotasDebito")).Texto(), "FE-'12' | mesa 4");
    // The wizard posts the note it saved, as the note editor would.
    bool cuadra = false;
    const QStringList asiento = LíneasAsiento(8, w.Resultado().toLongLong(), &cuadra);
    EXPECT_TRUE(cuadra) << asiento.join(u',').toStdString();
    EXPECT_EQ(Contar(QStringLiteral("AsientosContables")), 1);
}

// Leaving before the note exists writes nothing; a customer whose data cannot
// be written gets no note.
TEST_P(Notas, AsistenteSalirYClienteQueNoSeGraba) {
    comun::VariablesBaseria().SWTodasEmpresa = 0;
    {
        SubNotasDébitoClienteWizar w;
        w.Iniciar();
        ASSERT_EQ(w.ChkEmpresa.size(), 1u);
        EXPECT_EQ(w.IdEmpresaNota(), "1");
        Elegir(w.TxtCliente[1], 50, QStringLiteral("50|800555|Cl 10 # 4-21|6047770000|30|1|4"));
        w.Operación(0);
        EXPECT_EQ(w.Resultado(), "0");
        EXPECT_EQ(Contar(QStringLiteral("NotasDebito")), 0);
    }
    SubNotasDébitoClienteWizar w;
    w.Iniciar();
    Elegir(w.TxtCliente[0], 50, QStringLiteral("50|Restaurante D'Ana | Sede 2|Cl 10 # 4-21|6047770000|30|1|4"));
    w.MostrarPágina(SubNotasDébitoClienteWizar::kIvaRetención);
    w.EditarCliente[3]->setText(Valor(QStringLiteral("45")));
    emit w.EditarCliente[3]->CambioValor(Valor(QStringLiteral("45")));
    comun::FijarConexiónCompartida(std::make_shared<pruebas::ConexiónQueFalla>(
        c_, [](const QString& sql) { return sql.simplified().startsWith("UPDATE Clientes"); }));
    w.MostrarPágina(SubNotasDébitoClienteWizar::kProductos);
    comun::FijarConexiónCompartida(c_);
    EXPECT_TRUE(diálogos_->Mostró("No se pudieron grabar los datos del cliente"));
    EXPECT_EQ(w.PáginaActual(), SubNotasDébitoClienteWizar::kIvaRetención);
    EXPECT_EQ(Contar(QStringLiteral("NotasDebito")), 0);
    // Once the customer's row takes it, the note is made.
    w.MostrarPágina(SubNotasDébitoClienteWizar::kProductos);
    EXPECT_EQ(Contar(QStringLiteral("NotasDebito")), 1);
    EXPECT_EQ(Uno(QStringLiteral("SELECT DíasFactura FROM Clientes WHERE IdCliente = 50")).Entero(), 45);
    // Leaving the wizard after the note exists voids it (it carries a number) and removes its lines.
    w.AgregarPorCódigo(QStringLiteral("B-01"));
    EXPECT_EQ(Contar(QStringLiteral("NotasDebitoDetalles")), 1);
    w.Operación(0);
    EXPECT_EQ(w.Resultado(), "0");
    EXPECT_EQ(Contar(QStringLiteral("NotasDebitoDetalles")), 0);
    EXPECT_EQ(Uno(QStringLiteral("SELECT SwAnulado FROM NotasDebito")).Entero(), 1);
}

// The review page shows the note's lines in a grid of its own, with the
// amounts the product page gives them; a quantity changed there shows its
// amounts at once and is written, with the totals, by saving.
TEST_P(Notas, AsistenteRevisaLasLíneasEnSuGrid) {
    comun::VariablesBaseria().SWTodasEmpresa = 0;
    SubNotasDébitoClienteWizar w;
    w.Iniciar();
    w.show();
    Elegir(w.TxtCliente[0], 50, QStringLiteral("50|Restaurante D'Ana | Sede 2|Cl 10 # 4-21|6047770000|30|1|4"));
    w.MostrarPágina(SubNotasDébitoClienteWizar::kProductos);
    ASSERT_EQ(Contar(QStringLiteral("NotasDebito")), 1);
    w.AgregarPorCódigo(QStringLiteral("G-350"));
    w.AgregarPorCódigo(QStringLiteral("B-01"));
    w.MostrarPágina(SubNotasDébitoClienteWizar::kRevisión);
    ASSERT_NE(w.MsNota, nullptr);
    EXPECT_TRUE(w.MsNota->isVisible());
    ASSERT_EQ(w.MsNota->CantidadRegistros(), w.MS->CantidadRegistros());
    ASSERT_EQ(w.MsNota->CantidadRegistros(), 2);
    for (int fila = 0; fila < 2; ++fila)
        for (int columna = 0; columna < 6; ++columna)
            EXPECT_EQ(w.MsNota->MS()->Texto(fila, columna), w.MS->MS()->Texto(fila, columna)) << fila << "," << columna;
    const QString antes = w.MsNota->MS()->Texto(0, 4);
    w.resize(w.size());
    EXPECT_EQ(RótulosCortados(&w), QStringList());
    EXPECT_TRUE(w.grab().save(QDir(QCoreApplication::applicationDirPath())
                                  .filePath(QStringLiteral("nota_asistente_5_revision_lineas_%1.png").arg(pruebas::NombreMotor(GetParam())))));
    // Four of the first line.
    w.MsNota->MS()->FijarCelda(0, 2);
    w.MsNota->ClicCelda();
    w.MsNota->Save_Fields(QStringLiteral("Cantidad"), Valor(D("4")));
    emit w.MsNota->ActualizarCelda(0);
    EXPECT_NE(w.MsNota->MS()->Texto(0, 4), antes);
    w.Operación(1);
    ASSERT_TRUE(w.Cerrada()) << Mensajes();
    const QString id = w.Resultado();
    EXPECT_EQ(Uno(QStringLiteral("SELECT Cantidad FROM NotasDebitoDetalles WHERE IdNota = ? ORDER BY Número"), {id.toLongLong()}).Decimal(),
              D("4"));
    // The header's gross is what the stored lines add up to.
    Decimal bruto;
    for (plataforma::Registros r = c_->Consultar(QStringLiteral("SELECT PrecioUnidad, Cantidad FROM NotasDebitoDetalles WHERE IdNota = ?"),
                                                 {id.toLongLong()});
         !r.Fin(); r.MoverSiguiente())
        bruto += r.Campo(0).Decimal() * r.Campo(1).Decimal();
    EXPECT_EQ(Uno(QStringLiteral("SELECT SubTotalBruto FROM NotasDebito WHERE IdNota = ?"), {id.toLongLong()}).Decimal(), bruto);
}

// The supplier wizard: the supplier's changed tax data reach Proveedores and
// its contact name Contactos; the note is an "NC" of the user's company; lines
// from the grid (cost without VAT), by code, and by a new product made for an
// unknown code; the typed withholding is kept; the note is posted.
TEST_P(Notas, AsistenteProveedor) {
    comun::VariablesBaseria().SWTodasEmpresa = 0;
    baseria::AbridorTemporal productoNuevo(QStringLiteral("SubProductoInfBasico"), [&](const QStringList& a) {
        EXPECT_EQ(a.value(2), "NUEVO-1");
        c_->Ejecutar(QStringLiteral("INSERT INTO Productos (IdProducto, CódigoProducto, NombreProducto, PrecioCosto, "
                                    "IvaPorcentaje) VALUES (7, 'NUEVO-1', 'Queso campesino', 9000, 0)"));
        return QStringLiteral("7");
    });
    SubNotasCréditoProveedoresWizar w;
    w.Iniciar();
    w.show();
    auto foto = [&](const char* nombre) {
        w.resize(w.size());
        EXPECT_EQ(RótulosCortados(&w), QStringList()) << nombre << RótulosCortados(&w).join(u'/').toStdString();
        EXPECT_TRUE(w.grab().save(QDir(QCoreApplication::applicationDirPath())
                                      .filePath(QStringLiteral("nota_asistente_proveedor_%1_%2.png")
                                                    .arg(QString::fromUtf8(nombre), pruebas::NombreMotor(GetParam())))));
    };
    w.MostrarPágina(SubNotasCréditoProveedoresWizar::kIvaRetención);
    EXPECT_TRUE(diálogos_->Mostró("Antes de continuar debes de seleccionar un proveedor"));
    w.MostrarPágina(SubNotasCréditoProveedoresWizar::kCliente);
    Elegir(w.TxtCliente[0], 60, QStringLiteral("60|Lácteos O'Brien|Km 3 vía Rionegro|6045551234|Rosa Gil|30|1|1|0|4"));
    w.TxtCliente[0]->LlenarDatos(Valor(60), 0);
    foto("2_proveedor");
    w.MostrarPágina(SubNotasCréditoProveedoresWizar::kIvaRetención);
    ASSERT_EQ(w.EditarCliente.size(), 7u);
    EXPECT_EQ(w.EditarCliente[6]->Text().Texto(), "Rosa Gil");
    w.EditarCliente[3]->setText(Valor(1));
    emit w.EditarCliente[3]->CambioValor(Valor(1));
    w.EditarCliente[6]->setText(Valor(QStringLiteral("Pedro O'Neil | compras")));
    emit w.EditarCliente[6]->CambioValor(Valor(QStringLiteral("Pedro O'Neil | compras")));
    foto("3_iva_retencion");
    w.MostrarPágina(SubNotasCréditoProveedoresWizar::kProductos);
    EXPECT_EQ(Filas(QStringLiteral("SELECT IdEmpresa, IdProveedor, Numeración FROM NotasCrédito")),
              QStringList{QStringLiteral("1|60|NC0100000001")});
    EXPECT_EQ(Uno(QStringLiteral("SELECT FacturaIVAIncluido FROM Proveedores WHERE IdProveedor = 60")).Entero(), 1);
    EXPECT_EQ(Uno(QStringLiteral("SELECT NombreContacto FROM Contactos WHERE IdContacto = 60")).Texto(), "Pedro O'Neil | compras");
    w.OperaciónProductos(0);
    Celda(w.MS, 0, 0, QStringLiteral("IdProducto"), Valor(2), QStringLiteral("2|Gaseosa 350|119|0.19|0"));
    w.AgregarPorCódigo(QStringLiteral("G-350"));  // already on the note: one more
    diálogos_->respuestas.push_back(plataforma::Sí);
    w.AgregarPorCódigo(QStringLiteral("NUEVO-1"));
    EXPECT_EQ(Filas(QStringLiteral("SELECT IdProducto, Cantidad, PrecioUnidad FROM NotasCréditoDetalles ORDER BY Número")).size(), 2);
    EXPECT_EQ(Uno(QStringLiteral("SELECT Cantidad FROM NotasCréditoDetalles WHERE IdProducto = 2")).Decimal(), D("2"));
    // The cost the lookup shows, as the purchase editor takes the product.
    EXPECT_EQ(Uno(QStringLiteral("SELECT PrecioUnidad FROM NotasCréditoDetalles WHERE IdProducto = 2")).Decimal(), D("119"));
    foto("4_productos");
    w.MostrarPágina(SubNotasCréditoProveedoresWizar::kRevisión);
    EXPECT_EQ(w.Totales()[SubNota::Bruto], D("9238"));
    w.Txt[SubNota::kRetención]->setText(Valor(D("500")));
    w.Txt[SubNotasCréditoProveedoresWizar::kDocumentoProveedor]->setText(Valor(QStringLiteral("DV-'9' | bodega")));
    foto("5_revision");
    w.Operación(1);
    ASSERT_TRUE(w.Cerrada()) << Mensajes();
    EXPECT_EQ(Uno(QStringLiteral("SELECT DocumentoProveedor FROM NotasCrédito")).Texto(), "DV-'9' | bodega");
    EXPECT_EQ(Uno(QStringLiteral("SELECT ValorRetención FROM NotasCrédito")).Decimal(), D("500"));
    EXPECT_EQ(Uno(QStringLiteral("SELECT SubTotalBruto FROM NotasCrédito")).Decimal(), D("9238"));
    // Posted as the note editor would: the supplier debited the note less the typed withholding.
    bool cuadra = false;
    const QStringList asiento = LíneasAsiento(7, w.Resultado().toLongLong(), &cuadra);
    EXPECT_TRUE(cuadra) << asiento.join(u',').toStdString();
    const Decimal neto = D("9238") + Uno(QStringLiteral("SELECT ValorImpuesto FROM NotasCrédito")).Decimal() - D("500");
    EXPECT_TRUE(asiento.contains(QStringLiteral("%1 D %2")
                                     .arg(basedatos::CuentasEmpresa(*c_, 1).Cuenta(QStringLiteral("Proveedores")), neto.Texto())))
        << asiento.join(u',').toStdString();
}

// The credit note's invoice list shows the customer's invoices as soon as it
// opens, the newest first, before anything is typed; another customer's or
// another company's invoices and a void one are not among them.
TEST_P(Notas, LaListaDeFacturasSeAbreConLasMásRecientes) {
    const QString id = Nota(true, 5, {}, 0);
    QStringList esperadas;
    for (int i = 0; i < 3; ++i) esperadas.prepend(Factura(50, 1));
    const QString otraEmpresa = Factura(50, 2);
    const QString anulada = Factura(50, 1);
    ASSERT_TRUE(baseria::AnularDocumento(1, anulada));
    auto código = [&](const QString& factura) {
        return Uno(QStringLiteral("SELECT CódigoFactura FROM Facturas WHERE IdFactura = ?"), {factura.toLongLong()}).Texto();
    };
    SubNotasClientes f;
    f.Abrir(id, 0, 0);
    Elegir(f.Txt[SubNota::kParte], 50, QStringLiteral("50|Restaurante D'Ana | Sede 2|Cl 10 # 4-21|6047770000|30|1|4"));
    telarin::TextBox* caja = f.Txt[SubNotasClientes::kFactura];
    EXPECT_EQ(telarin::OrdenListaAlAbrir(*caja), QStringLiteral("IdFactura DESC"));
    QString pedido;
    {
        telarin::EmergentesDePrueba emergentes;
        caja->PulsarBotón();
        ASSERT_EQ(emergentes->llamadas.size(), 1u);
        pedido = emergentes->llamadas[0].datos;
    }
    // The list the box asks for, as the real pop-up fills it on opening.
    telarin::ListaComboBox& lista = telarin::ListaComboBox::Instancia();
    ASSERT_TRUE(lista.Preparar(0, 0, pedido, QString(), caja->Caracteres_Buscar()));
    QStringList listadas;
    for (int i = 0; i < lista.Lista()->count(); ++i) listadas << lista.Lista()->item(i)->text();
    QStringList códigos;
    for (const QString& k : esperadas) códigos << código(k);
    EXPECT_EQ(listadas, códigos);
    EXPECT_FALSE(listadas.contains(código(otraEmpresa)));
    EXPECT_EQ(lista.ConsultasHechas(), 1);
    lista.show();
    EXPECT_TRUE(pruebas::GuardarImagen(lista.grab().toImage(), QStringLiteral("nota_cliente_lista_facturas_%1.png")
                                                                   .arg(pruebas::NombreMotor(GetParam()))));
    lista.hide();
    f.Operación(0);
}

// The supplier note's purchase list shows the chosen supplier's saved
// purchases of the note's company as soon as it opens, the newest first; another
// supplier's, another company's and a draft are not among them.
TEST_P(Notas, LaListaDeComprasEsLaDelProveedor) {
    const QString id = Nota(false, 5, {}, 0);
    int n = 0;
    auto compra = [&](long long proveedor, long long empresa, int borrador) {
        ++n;
        c_->Ejecutar(QStringLiteral("INSERT INTO Compras (Numeración, CódigoCompra, IdEmpresa, FechaCompra, IdUsuario, "
                                    "FacturarIVA, IdProveedor, NúmeroFactura, SwBorrador) VALUES (?, ?, ?, ?, 7, 1, ?, ?, ?)"),
                     {QStringLiteral("OC%1%2").arg(empresa, 2, 10, QLatin1Char('0')).arg(n, 8, 10, QLatin1Char('0')),
                      QString::number(n), empresa, QDate(2026, 11, 20), proveedor, QStringLiteral("FV-%1").arg(n), borrador});
        return QStringLiteral("FV-%1").arg(n);
    };
    QStringList esperadas;
    for (int i = 0; i < 3; ++i) esperadas.prepend(compra(60, 1, 0));
    const QString otroProveedor = compra(61, 1, 0);
    const QString otraEmpresa = compra(60, 2, 0);
    const QString borrador = compra(60, 1, 1);
    SubNotasProveedores f;
    f.Abrir(id, 0, 0);
    Elegir(f.Txt[SubNota::kParte], 60,
           QStringLiteral("60|Lácteos O'Brien|Km 3 vía Rionegro|6045551234|Rosa Gil|30|1|1|0|4"));
    telarin::TextBox* caja = f.Txt[SubNotasProveedores::kCompra];
    EXPECT_EQ(telarin::OrdenListaAlAbrir(*caja), QStringLiteral("IdCompra DESC"));
    QString pedido;
    {
        telarin::EmergentesDePrueba emergentes;
        caja->PulsarBotón();
        ASSERT_EQ(emergentes->llamadas.size(), 1u);
        pedido = emergentes->llamadas[0].datos;
    }
    telarin::ListaComboBox& lista = telarin::ListaComboBox::Instancia();
    ASSERT_TRUE(lista.Preparar(0, 0, pedido, QString(), caja->Caracteres_Buscar()));
    QStringList listadas;
    for (int i = 0; i < lista.Lista()->count(); ++i) listadas << lista.Lista()->item(i)->text();
    EXPECT_EQ(listadas, esperadas);
    for (const QString& fuera : {otroProveedor, otraEmpresa, borrador}) EXPECT_FALSE(listadas.contains(fuera)) << fuera.toStdString();
    f.Operación(0);
}

DOCUMENTOS_EN_AMBOS_MOTORES(Notas);

}  // namespace
