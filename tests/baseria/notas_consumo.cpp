// A note gives back the consumption tax its invoice or purchase charged, on
// both engines: a customer note returning part of an invoice with VAT and
// consumption-tax lines and a supplier note returning part of a purchase whose
// lines carry the tax, each made in its editor, posted, and followed by the
// receipt or voucher of what is left; what is left to return is refused past
// it where it is typed and at saving; the editor shows the column.
#include "basedatos/compras/tablas_compras.h"
#include "basedatos/contabilidad_fixture.h"
#include "basedatos/deudas_libro.h"
#include "basedatos/impresion/tablas_impresion.h"
#include "baseria/formularios/modal.h"
#include "baseria/herramientas/impresion_rapida.h"
#include "baseria/notas/sub_notas_clientes.h"
#include "baseria/notas/sub_notas_proveedores.h"
#include "baseria/notas/sub_notas_proveedores_elect.h"
#include "soporte/imagenes_prueba.h"
#include "telarin/grid/celdas_grid.h"
#include "telarin/grid/filas_editables.h"
#include "telarin/titulos/titulos_columnas.h"
#include "telarin/grid/grid_editable.h"
#include "telarin/textbox/textbox.h"

#include <QDir>
#include <QPdfDocument>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QCoreApplication>
#include <QImage>
#include <QLabel>

namespace {

using baseria::notas::SubNota;
using baseria::notas::SubNotasClientes;
using baseria::notas::SubNotasProveedores;
using baseria::notas::SubNotasProveedores_Elect;
using plataforma::Decimal;
using plataforma::Valor;

Decimal D(const char* texto) { return *Decimal::Leer(QString::fromUtf8(texto)); }

class NotasConsumo : public pruebas_deudas::AlTerminarDeudasIgualAlLibro<pruebas_contabilidad::ConDocumentos> {
protected:
    void SetUp() override {
        ConDocumentos::SetUp();
        if (!c_) return;
        // The dish bears the consumption tax (8 % when it was sold and bought;
        // 16 % today), never VAT though the product names a VAT rate; the soda
        // bears VAT.
        c_->Ejecutar(QStringLiteral("INSERT INTO Productos (IdProducto, CódigoProducto, NombreProducto, PrecioVenta, PrecioCosto, "
                                    "IvaPorcentaje, ICO, PUC, IdPUC_Devoluciones) VALUES "
                                    "(1, 'B-01', 'Bandeja paisa', 34560, 20000, 0.19, 0.16, '413505', '417505'), "
                                    "(2, 'G-350', 'Gaseosa 350', 3570, 1800, 0.19, 0, '413510', '417510')"));
        c_->Ejecutar(QStringLiteral("INSERT INTO Contactos (IdContacto, Empresa, DocNúmero, SWEmpleado) VALUES "
                                    "(50, 'Restaurante Ana', '800555', 0), (60, 'Distribuidora Gil', '900777', 0)"));
        c_->Ejecutar(QStringLiteral("INSERT INTO Clientes (IdCliente, DíasFactura, AplicaRetención) VALUES (50, 30, 0)"));
        c_->Ejecutar(QStringLiteral("INSERT INTO Proveedores (IdProveedor, DíasFactura, FacturaIva, AplicaRetención) VALUES "
                                    "(60, 30, 1, 0)"));
    }

    // Two dishes at 32,000 + 8 % consumption tax and three sodas at 3,000 +
    // 19 % VAT, saved and posted.
    long long Factura() {
        const long long id = c_->InsertarDevolviendoId(
                                   QStringLiteral("INSERT INTO Facturas (Numeración, CódigoFactura, IdEmpresa, FechaFactura, "
                                                  "AplicarIva, IdCliente, IdUsuario) VALUES ('FA0100001005', '1005', 1, ?, 1, "
                                                  "50, 7)"),
                                   {QDate(2026, 11, 20)}, QStringLiteral("IdFactura"))
                                 .Entero();
        c_->Ejecutar(QStringLiteral("INSERT INTO FacturasDetalles (IdFactura, IdUsuario, IdProducto, Cantidad, PrecioUnidad, "
                                    "IvaPorcentaje, ICO_Porcentaje) VALUES (?, 7, 1, 2, 32000, 0.19, 0.08), "
                                    "(?, 7, 2, 3, 3000, 0.19, 0)"),
                     {id, id});
        c_->Ejecutar(basedatos::ProcedimientoDeTipo(1) + QStringLiteral(" ?"), {id});
        return id;
    }
    // Ten dishes bought at 20,000 + 19 % VAT + 8 % consumption tax, saved as
    // the purchase editor saves it.
    long long Compra() {
        const long long id = c_->InsertarDevolviendoId(
                                   QStringLiteral("INSERT INTO Compras (Numeración, CódigoCompra, IdEmpresa, FechaCompra, "
                                                  "IdUsuario, FacturarIVA, IdProveedor, NúmeroFactura) VALUES "
                                                  "('OC0100000001', '0001', 1, ?, 7, 1, 60, 'FV-77')"),
                                   {QDate(2026, 11, 20)}, QStringLiteral("IdCompra"))
                                 .Entero();
        c_->Ejecutar(QStringLiteral("INSERT INTO ComprasDetalles (IdCompra, IdUsuario, IdEmpresa, IdProducto, Cantidad, "
                                    "PrecioUnidad, IvaPorcentaje, ICO, UnidadesxEmpaque) VALUES (?, 7, 1, 1, 10, 20000, 0.19, "
                                    "0.08, 1)"),
                     {id});
        basedatos::GrabarTotalesCompra(*c_, id, basedatos::RetenciónÚnicaGuardada(*c_, id, false));
        c_->Ejecutar(basedatos::ProcedimientoDeTipo(2) + QStringLiteral(" ?"), {id});
        return id;
    }
    // A note header as the header routine leaves it, tied to `documento`,
    // with lines of the given products not yet chosen in the editor.
    long long Nota(bool deCliente, long long documento, const std::vector<long long>& productos, int número = 1) {
        const QString tabla = deCliente ? QStringLiteral("NotasDebito") : QStringLiteral("NotasCrédito");
        const long long id =
            c_->InsertarDevolviendoId(
                  QStringLiteral("INSERT INTO %1 (Numeración, CódigoNota, IdEmpresa, %2, IdFactura, Fecha, FacturarIva, "
                                 "IdUsuario, SwAnulado) VALUES (?, ?, 1, ?, ?, ?, 1, 7, 0)")
                      .arg(tabla, deCliente ? QStringLiteral("IdCliente") : QStringLiteral("IdProveedor")),
                  {QStringLiteral("%1010000000%2").arg(deCliente ? "ND" : "NC").arg(número), QString::number(número),
                   deCliente ? 50 : 60, documento, QDate(2026, 12, 2)},
                  QStringLiteral("IdNota"))
                .Entero();
        for (long long p : productos)
            c_->Ejecutar(QStringLiteral("INSERT INTO %1Detalles (IdNota, IdUsuario, IdEmpresa, IdProducto, Cantidad, PrecioUnidad, "
                                        "IvaPorcentaje) VALUES (?, 7, 1, ?, 1, 0, 0)")
                             .arg(tabla),
                         {id, p});
        return id;
    }
    std::unique_ptr<SubNota> Editor(bool deCliente) {
        if (deCliente) return std::make_unique<SubNotasClientes>();
        return std::make_unique<SubNotasProveedores>();
    }
    static void Celda(telarin::GridEditable* g, int fila, int columna, const QString& campo, const Valor& valor,
                      const QString& datos) {
        g->MS()->FijarCelda(fila, columna);
        g->ClicCelda();
        if (!campo.isEmpty()) g->Save_Fields(campo, valor);
        emit g->CambioColumna(fila, columna, datos);
    }
    // Chooses each line's product in the editor and types its quantity.
    void Llenar(SubNota& f, bool deCliente, const std::vector<std::pair<long long, const char*>>& líneas) {
        for (std::size_t i = 0; i < líneas.size(); ++i) {
            const int fila = int(i);
            const long long p = líneas[i].first;
            const QString lookup = p == 1 ? QStringLiteral("1|Bandeja paisa|%1|0.19|0").arg(deCliente ? "34560" : "23800")
                                          : QStringLiteral("2|Gaseosa 350|3570|0.19|0");
            Celda(f.MS, fila, 0, QStringLiteral("IdProducto"), Valor(p), lookup);
            Celda(f.MS, fila, 2, QStringLiteral("Cantidad"), Valor(D(líneas[i].second)), QString::fromUtf8(líneas[i].second));
        }
    }
    Decimal Cifra(const QString& sql, const plataforma::Valores& v = {}) {
        const Valor x = Uno(sql, v);
        return x.EsNulo() || x.EsVacío() ? Decimal() : x.Decimal().Redondear(2);
    }
    // An account's balance (debits less credits) over every entry.
    Decimal SaldoCuenta(const QString& cuenta, long long tercero = 0) {
        return Cifra(QStringLiteral("SELECT SUM(Débito) - SUM(Crédito) FROM AsientosContablesDetalles WHERE IdPuc = ?%1")
                         .arg(tercero ? QStringLiteral(" AND IdContacto = ?") : QString()),
                     tercero ? plataforma::Valores{cuenta, tercero} : plataforma::Valores{cuenta});
    }
    // The note's entry line on `cuenta`: "D 2560" / "C 2560", or "" when none.
    QString LíneaEn(int tipo, long long id, const QString& cuenta) {
        for (const QString& l : LíneasAsiento(tipo, id))
            if (l.section(u' ', 0, 0) == cuenta) return l.section(u' ', 1);
        return {};
    }
    // The quantity the grid holds for a line (what the user sees).
    static Decimal Cantidad(SubNota& f, int fila) {
        const telarin::FilasEditables* r = f.MS->Registros();
        if (!r || fila >= r->CantidadRegistros()) return Decimal(-1);
        return r->ValorEn(fila, r->ÍndiceCampo(QStringLiteral("Cantidad"))).Decimal();
    }
    // The text of a supplier note printed by its template, without spaces nor thousands marks.
    QString TextoImpreso(long long nota) {
        basedatos::CargarPlantillasIncluidas(*c_);
        QTemporaryDir dir;
        const QString ruta = dir.filePath(QStringLiteral("nota.pdf"));
        baseria::ConductorModal conductor([](QDialog&) {});
        baseria::ImpresiónRápida v;
        EXPECT_TRUE(v.CrearDocumentoPDF(QStringLiteral("7"), QString::number(nota), QString(), ruta));
        QPdfDocument pdf;
        if (pdf.load(ruta) != QPdfDocument::Error::None) return {};
        QString texto;
        for (int i = 0; i < pdf.pageCount(); ++i) texto += pdf.getAllText(i).text();
        return texto.remove(QRegularExpression(QStringLiteral("[\\s.]")));
    }
    std::string Mensajes() {
        QStringList t;
        for (const auto& m : diálogos_->mensajes) t << m.texto;
        return t.join(u'\n').toStdString();
    }
};

// The customer note returns one dish and one soda of invoice 1005; the
// receipt of what is left settles it; the customer's ledger and debts end at
// 0 and the consumption-tax account keeps the tax of the dish kept. The same
// for the supplier note returning four of ten dishes and the voucher of the
// rest: the cost account keeps the six dishes with their tax.
TEST_P(NotasConsumo, LaNotaDevuelveElImpuestoAlConsumoYElRestoSaldaEnCero) {
    struct Caso {
        const char* nombre;
        bool deCliente;
        std::vector<std::pair<long long, const char*>> líneas;
        // What the note returns, by its document's lines: base, VAT, consumption tax.
        const char *base, *iva, *consumo;
    };
    const Caso casos[] = {
        {"cliente", true, {{1, "1"}, {2, "1"}}, "35000", "570", "2560"},
        {"proveedor", false, {{1, "4"}}, "80000", "15200", "6400"},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        const long long documento = k.deCliente ? Factura() : Compra();
        const long long id = Nota(k.deCliente, documento, std::vector<long long>(k.líneas.size(), 0));
        auto f = Editor(k.deCliente);
        f->Abrir(QString::number(id), 1, 0);
        Llenar(*f, k.deCliente, k.líneas);
        ASSERT_TRUE(f->MS->GrabarRegistros());
        // The dish's rate is its document line's, not the product's of today;
        // a price that includes the tax is kept without it.
        const QString detalles = k.deCliente ? QStringLiteral("NotasDebitoDetalles") : QStringLiteral("NotasCréditoDetalles");
        EXPECT_EQ(Cifra(QStringLiteral("SELECT ICO_Porcentaje FROM %1 WHERE IdNota = ? AND IdProducto = 1").arg(detalles), {id}),
                  D("0.08"));
        EXPECT_EQ(Cifra(QStringLiteral("SELECT PrecioUnidad FROM %1 WHERE IdNota = ? AND IdProducto = 1").arg(detalles), {id}),
                  k.deCliente ? D("32000") : D("20000"));
        const Decimal base = D(k.base), iva = D(k.iva), consumo = D(k.consumo);
        EXPECT_EQ(f->Totales()[SubNota::Bruto], base);
        EXPECT_EQ(f->Totales()[SubNota::Iva], iva);
        EXPECT_EQ(f->Totales()[SubNota::Consumo], consumo);
        EXPECT_EQ(f->Totales()[SubNota::Neto], base + iva + consumo);
        f->Operación(1);
        ASSERT_TRUE(f->Cerrada()) << Mensajes();

        // The note's one worth, in every list, is what its entry moves.
        const QString vista = k.deCliente ? QStringLiteral("NotasDebitoConsulta") : QStringLiteral("NotasCréditoConsulta");
        EXPECT_EQ(Cifra(QStringLiteral("SELECT ValorICO FROM %1 WHERE IdNota = ?").arg(vista), {id}), consumo);
        EXPECT_EQ(Cifra(QStringLiteral("SELECT Total FROM %1 WHERE IdNota = ?").arg(vista), {id}), base + iva + consumo);
        const Decimal neto = Cifra(QStringLiteral("SELECT Neto FROM %1 WHERE IdNota = ?").arg(vista), {id});
        EXPECT_EQ(neto, base + iva + consumo);
        bool cuadra = false;
        LíneasAsiento(k.deCliente ? 8 : 7, id, &cuadra);
        EXPECT_TRUE(cuadra);
        if (k.deCliente) {
            // Each amount of the entry against the note: the returns of each
            // product, the VAT of the soda, the consumption tax of the dish
            // taken back from its account, the customer credited the note.
            EXPECT_EQ(LíneaEn(8, id, QStringLiteral("417505")), QStringLiteral("D 32000"));
            EXPECT_EQ(LíneaEn(8, id, QStringLiteral("417510")), QStringLiteral("D 3000"));
            EXPECT_EQ(LíneaEn(8, id, QStringLiteral("240805")), QStringLiteral("D ") + iva.Texto());
            EXPECT_EQ(LíneaEn(8, id, QStringLiteral("249505")), QStringLiteral("D ") + consumo.Texto());
            EXPECT_EQ(LíneaEn(8, id, QStringLiteral("130505")), QStringLiteral("C ") + neto.Texto());
        } else {
            // The purchase put its consumption tax in the cost it debited: the
            // note credits it back there with the base.
            EXPECT_EQ(LíneaEn(7, id, QStringLiteral("143505")), QStringLiteral("C ") + (base + consumo).Texto());
            EXPECT_EQ(LíneaEn(7, id, QStringLiteral("240810")), QStringLiteral("C ") + iva.Texto());
            EXPECT_EQ(LíneaEn(7, id, QStringLiteral("220505")), QStringLiteral("D ") + neto.Texto());
        }

        // The receipt or voucher of what is left.
        const Decimal queda = k.deCliente ? Cifra(QStringLiteral("SELECT Debe FROM CuentasXCobrar WHERE IdFactura = ?"), {documento})
                                          : Cifra(QStringLiteral("SELECT Debe FROM CuentasXPagar WHERE IdCompra = ?"), {documento});
        const Decimal vale = k.deCliente ? Cifra(QStringLiteral("SELECT NetoFactura FROM FacturasConsulta WHERE IdFactura = ?"), {documento})
                                         : Cifra(QStringLiteral("SELECT NetoPagar FROM Compras WHERE IdCompra = ?"), {documento});
        EXPECT_EQ(queda, vale - neto);
        if (k.deCliente) {
            const long long recibo = c_->InsertarDevolviendoId(
                                           QStringLiteral("INSERT INTO RecibosCaja (CódigoRecibo, IdEmpresa, IdCliente, IdUsuario, "
                                                          "FechaPago, IdCuenta, SwAnulado) VALUES ('0003', 1, 50, 7, ?, 0, 0)"),
                                           {QDate(2026, 12, 3)}, QStringLiteral("IdPago"))
                                         .Entero();
            c_->Ejecutar(QStringLiteral("INSERT INTO Reciboscajadetalle (IdPago, Debe, Valor, Retención, Descuento, Concepto, "
                                        "IdFactura, SWNotaDébito, SwNotaProveedor) VALUES (?, ?, ?, 0, 0, 'Saldo', ?, 0, 0)"),
                         {recibo, queda, queda, documento});
            c_->Ejecutar(basedatos::ProcedimientoDeTipo(3) + QStringLiteral(" ?"), {recibo});
            EXPECT_EQ(Cifra(QStringLiteral("SELECT Debe FROM CuentasXCobrar WHERE IdFactura = ?"), {documento}), Decimal());
            EXPECT_EQ(SaldoCuenta(QStringLiteral("130505"), 50), Decimal());
            // What the customer kept: one dish, its 8 %.
            EXPECT_EQ(-SaldoCuenta(QStringLiteral("249505")), D("32000") * D("0.08"));
        } else {
            const long long egreso = c_->InsertarDevolviendoId(
                                           QStringLiteral("INSERT INTO Egresos (CódigoEgreso, IdEmpresa, IdProveedor, IdUsuario, "
                                                          "FechaPago, IdCuenta, SwAnulado) VALUES ('0004', 1, 60, 7, ?, 0, 0)"),
                                           {QDate(2026, 12, 3)}, QStringLiteral("IdPago"))
                                         .Entero();
            c_->Ejecutar(QStringLiteral("INSERT INTO EgresosDetalles (IdPago, Debe, Valor, Retención, Descuento, Concepto, "
                                        "IdFactura, IdProveedor, SWNotaDébito, SwNotaCredito, SWTipoPago) VALUES "
                                        "(?, ?, ?, 0, 0, 'Saldo', ?, 60, 0, 0, 0)"),
                         {egreso, queda, queda, documento});
            c_->Ejecutar(basedatos::ProcedimientoDeTipo(4) + QStringLiteral(" ?"), {egreso});
            EXPECT_EQ(Cifra(QStringLiteral("SELECT Debe FROM CuentasXPagar WHERE IdCompra = ?"), {documento}), Decimal());
            EXPECT_EQ(SaldoCuenta(QStringLiteral("220505"), 60), Decimal());
            // What the company kept: six dishes with their 8 %.
            EXPECT_EQ(SaldoCuenta(QStringLiteral("143505")), D("120000") + D("120000") * D("0.08"));
        }
        EXPECT_DEUDAS_IGUAL_AL_LIBRO(*c_);
    }
}

// A purchase of snacks bearing the healthy-food tax (20 %) with a 5 % line
// discount and VAT, sodas with VAT only, and a withholding: a note of one
// snack made in the plain editor and in the electronic one, the product picked
// and nothing else typed, gives back exactly one unit of the purchase line to
// the cent (base, VAT, healthy-food tax, net) in the editor, in the notes' list
// and in its entry, which credits the tax back to the cost account the
// purchase debited it to; after the voucher of the rest the supplier's account
// ends at 0, the cost and VAT accounts keep what the purchase kept, and the
// debts equal the ledger.
TEST_P(NotasConsumo, UnaUnidadConImpuestoSaludableValeUnaUnidadDeSuLíneaDeCompra) {
    c_->Ejecutar(QStringLiteral("INSERT INTO Productos (IdProducto, CódigoProducto, NombreProducto, PrecioVenta, PrecioCosto, "
                                "IvaPorcentaje, ICO, ImpSaludable) VALUES (3, 'PF-45', 'Papas fritas 45 g', 3000, 1300, "
                                "0.19, 0, 0.20)"));
    struct Caso {
        const char* nombre;
        bool electrónica;
    };
    int n = 0;
    for (const Caso& k : {Caso{"nota", false}, Caso{"nota electrónica", true}}) {
        SCOPED_TRACE(k.nombre);
        ++n;
        // The purchase as its editor saves it, with its withholding row.
        const long long compra = c_->InsertarDevolviendoId(
                                       QStringLiteral("INSERT INTO Compras (Numeración, CódigoCompra, IdEmpresa, FechaCompra, "
                                                      "IdUsuario, FacturarIVA, IdProveedor, NúmeroFactura) VALUES "
                                                      "(?, ?, 1, ?, 7, 1, 60, ?)"),
                                       {QStringLiteral("OC010000002%1").arg(n), QStringLiteral("002%1").arg(n),
                                        QDate(2026, 11, 20), QStringLiteral("FV-9%1").arg(n)},
                                       QStringLiteral("IdCompra"))
                                     .Entero();
        c_->Ejecutar(QStringLiteral("INSERT INTO ComprasDetalles (IdCompra, IdUsuario, IdEmpresa, IdProducto, Cantidad, "
                                    "PrecioUnidad, Descuento, IvaPorcentaje, PorcentajeImpuestoVariable, ICO, UnidadesxEmpaque) "
                                    "VALUES (?, 7, 1, 3, 24, 1257, 0.05, 0.19, 0.20, 0, 1), "
                                    "(?, 7, 1, 2, 12, 1800, 0, 0.19, 0, 0, 1)"),
                     {compra, compra});
        const basedatos::ImportesCompra líneas = basedatos::LíneasCompra(*c_, compra, true);
        c_->Ejecutar(QStringLiteral("INSERT INTO RetencionesDocumentos (IdCompra, IdConcepto, BaseCobro, Porcentaje, "
                                    "BaseCalculoImpuesto, ValorRetencion) VALUES (?, 2, 0, 0.025, ?, ?)"),
                     {compra, líneas.base, (líneas.base * D("0.025")).Redondear(2)});
        basedatos::GrabarTotalesCompra(*c_, compra, basedatos::RetenciónÚnicaGuardada(*c_, compra, false));
        c_->Ejecutar(basedatos::ProcedimientoDeTipo(2) + QStringLiteral(" ?"), {compra});

        // One unit of the snacks' line, by the purchase's own rule.
        const plataforma::Registros r =
            c_->Consultar(QStringLiteral("SELECT PrecioUnidad, Descuento, IvaPorcentaje, PorcentajeImpuestoVariable, ICO "
                                         "FROM ComprasDetalles WHERE IdCompra = ? AND IdProducto = 3"),
                          {compra});
        const basedatos::ImportesCompra unidad =
            basedatos::LíneaCompra({Decimal(1), plataforma::DecimalFino::DesdeValor(r.Campo(0)), r.Campo(1).Decimal(), Decimal(),
                                    r.Campo(2).Decimal(), r.Campo(3).Decimal(), r.Campo(4).Decimal()},
                                   true);
        ASSERT_GT(unidad.saludable, Decimal());

        long long id = 0;
        if (!k.electrónica) {
            id = Nota(false, compra, {0}, 10 + n);
            SubNotasProveedores f;
            f.Abrir(QString::number(id), 1, 0);
            Celda(f.MS, 0, 0, QStringLiteral("IdProducto"), Valor(3), QStringLiteral("3|Papas fritas 45 g|1300|0.19|0"));
            ASSERT_TRUE(f.MS->GrabarRegistros());
            EXPECT_EQ(f.Totales()[SubNota::Bruto], unidad.base);
            EXPECT_EQ(f.Totales()[SubNota::Iva], unidad.iva);
            EXPECT_EQ(f.Totales()[SubNota::Saludable], unidad.saludable);
            EXPECT_EQ(f.Totales()[SubNota::Neto], unidad.neto);
            f.show();
            QCoreApplication::processEvents();
            EXPECT_TRUE(pruebas::GuardarImagen(f.grab().toImage(), QStringLiteral("nota_proveedor_saludable_%1.png")
                                                                       .arg(pruebas::NombreMotor(GetParam()))));
            f.Operación(1);
            ASSERT_TRUE(f.Cerrada()) << Mensajes();
        } else {
            id = Nota(false, compra, {}, 10 + n);
            SubNotasProveedores_Elect f;
            f.Abrir(QString::number(id), 1, 0);
            f.Operación(2);
            Celda(f.MS, 0, 0, QStringLiteral("IdProducto"), Valor(3),
                  QStringLiteral("3|PF-45|Papas fritas 45 g|3000|0.19|0|0|1|1300|0|||1|0"));
            ASSERT_TRUE(f.MS->GrabarRegistros());
            EXPECT_EQ(f.Txt[SubNotasProveedores_Elect::kImpuestos]->Text().Decimal(), unidad.iva + unidad.saludable);
            EXPECT_EQ(f.Neto(), unidad.neto);
            f.Operación(1);
            ASSERT_TRUE(f.Cerrada()) << Mensajes();
        }
        EXPECT_EQ(Cifra(QStringLiteral("SELECT PorcentajeImpuestoVariable FROM NotasCréditoDetalles WHERE IdNota = ?"), {id}),
                  r.Campo(3).Decimal());
        EXPECT_EQ(Cifra(QStringLiteral("SELECT ValorImpSaludable FROM NotasCréditoConsulta WHERE IdNota = ?"), {id}),
                  unidad.saludable);
        EXPECT_EQ(Cifra(QStringLiteral("SELECT Total FROM NotasCréditoConsulta WHERE IdNota = ?"), {id}), unidad.neto);
        EXPECT_EQ(Cifra(QStringLiteral("SELECT Neto FROM NotasCréditoConsulta WHERE IdNota = ?"), {id}), unidad.neto);
        // What printing reads: each tax, and the total the shipped template
        // prints (in whole pesos, as its format shows amounts).
        plataforma::Registros i = c_->Consultar(QStringLiteral("SELECT SubTotal, ValorIva, ValorImpSaludable, TotalNota FROM "
                                                               "ImpresiónNotasProveedor WHERE IdNota = ?"),
                                                {id});
        EXPECT_EQ(i.Campo(0).Decimal(), unidad.base);
        EXPECT_EQ(i.Campo(1).Decimal(), unidad.iva);
        EXPECT_EQ(i.Campo(2).Decimal(), unidad.saludable);
        EXPECT_EQ(i.Campo(3).Decimal(), unidad.neto);
        const QString impreso = TextoImpreso(id);
        EXPECT_TRUE(impreso.contains(QStringLiteral("TOTALNOTA$") + unidad.neto.Redondear(0).Texto())) << impreso.toStdString();
        // Each amount of the entry against the note.
        bool cuadra = false;
        EXPECT_EQ(LíneasAsiento(7, id, &cuadra).size(), 3);
        EXPECT_TRUE(cuadra);
        EXPECT_EQ(LíneaEn(7, id, QStringLiteral("143505")), QStringLiteral("C ") + (unidad.base + unidad.saludable).Texto());
        EXPECT_EQ(LíneaEn(7, id, QStringLiteral("240810")), QStringLiteral("C ") + unidad.iva.Texto());
        EXPECT_EQ(LíneaEn(7, id, QStringLiteral("220505")), QStringLiteral("D ") + unidad.neto.Texto());

        // The voucher of what is left.
        const Decimal queda = Cifra(QStringLiteral("SELECT Debe FROM CuentasXPagar WHERE IdCompra = ?"), {compra});
        EXPECT_EQ(queda, Cifra(QStringLiteral("SELECT NetoPagar FROM Compras WHERE IdCompra = ?"), {compra}) - unidad.neto);
        const long long egreso = c_->InsertarDevolviendoId(
                                       QStringLiteral("INSERT INTO Egresos (CódigoEgreso, IdEmpresa, IdProveedor, IdUsuario, "
                                                      "FechaPago, IdCuenta, SwAnulado) VALUES (?, 1, 60, 7, ?, 0, 0)"),
                                       {QStringLiteral("002%1").arg(n), QDate(2026, 12, 3)}, QStringLiteral("IdPago"))
                                     .Entero();
        c_->Ejecutar(QStringLiteral("INSERT INTO EgresosDetalles (IdPago, Debe, Valor, Retención, Descuento, Concepto, "
                                    "IdFactura, IdProveedor, SWNotaDébito, SwNotaCredito, SWTipoPago) VALUES "
                                    "(?, ?, ?, 0, 0, 'Saldo', ?, 60, 0, 0, 0)"),
                     {egreso, queda, queda, compra});
        c_->Ejecutar(basedatos::ProcedimientoDeTipo(4) + QStringLiteral(" ?"), {egreso});
        EXPECT_EQ(Cifra(QStringLiteral("SELECT Debe FROM CuentasXPagar WHERE IdCompra = ?"), {compra}), Decimal());
        // An account's balance over this case's purchase, note and voucher.
        const auto saldo = [&](const char* cuenta) {
            return Cifra(QStringLiteral("SELECT COALESCE(SUM(d.Débito - d.Crédito), 0) FROM AsientosContablesDetalles d JOIN "
                                        "AsientosContables a ON a.Id = d.Id WHERE d.IdPuc = ? AND ((a.TipoDocumento = 2 AND "
                                        "a.IdRegistro = ?) OR (a.TipoDocumento = 7 AND a.IdRegistro = ?) OR "
                                        "(a.TipoDocumento = 4 AND a.IdRegistro = ?))"),
                         {QString::fromLatin1(cuenta), compra, id, egreso});
        };
        EXPECT_EQ(saldo("220505"), Decimal());
        // The cost and the VAT the company kept: the purchase's less the snack returned.
        EXPECT_EQ(saldo("143505"), líneas.base + líneas.saludable + líneas.consumo - unidad.base - unidad.saludable);
        EXPECT_EQ(saldo("240810"), líneas.iva - unidad.iva);
        EXPECT_DEUDAS_IGUAL_AL_LIBRO(*c_);
    }
}

// A customer note tied to no invoice, where prices include VAT: a box of
// 1,000 cups at 100 with 19 % VAT comes back at 100 / 1.19 kept to eight
// places; the editor, the notes' list and the entry say the same worth (the
// gross of 1,000 units of the eight-place price, to the cent), and the
// customer's debts equal the ledger.
TEST_P(NotasConsumo, UnaNotaSinFacturaConPreciosConIvaValeLoMismoParaTodos) {
    comun::VariablesBaseria().SWIvaIncluido = QStringLiteral("1");
    c_->Ejecutar(QStringLiteral("INSERT INTO Productos (IdProducto, CódigoProducto, NombreProducto, PrecioVenta, PrecioCosto, "
                                "IvaPorcentaje, ICO, ListaVentas) VALUES (4, 'VD-01', 'Vaso desechable', 100, 40, 0.19, 0, 1)"));
    const long long id = Nota(true, 0, {0}, 20);
    SubNotasClientes f;
    f.Abrir(QString::number(id), 1, 0);
    Celda(f.MS, 0, 0, QStringLiteral("IdProducto"), Valor(4), QStringLiteral("4|Vaso desechable|100|0.19|0"));
    Celda(f.MS, 0, 2, QStringLiteral("Cantidad"), Valor(D("1000")), QStringLiteral("1000"));
    ASSERT_TRUE(f.MS->GrabarRegistros());
    const plataforma::DecimalFino precio = plataforma::DecimalFino::DesdeValor(
        Uno(QStringLiteral("SELECT PrecioUnidad FROM NotasDebitoDetalles WHERE IdNota = ?"), {id}));
    EXPECT_EQ(precio, basedatos::PrecioSinImpuesto(D("100"), D("0.19")));
    const Decimal base = precio.Aplicar(D("1000"), 2);
    EXPECT_EQ(f.Totales()[SubNota::Bruto], base);
    const Decimal neto = f.Totales()[SubNota::Neto];
    f.Operación(1);
    ASSERT_TRUE(f.Cerrada()) << Mensajes();
    EXPECT_EQ(Cifra(QStringLiteral("SELECT SubTotal FROM NotasDebitoConsulta WHERE IdNota = ?"), {id}), base);
    EXPECT_EQ(Cifra(QStringLiteral("SELECT Total FROM NotasDebitoConsulta WHERE IdNota = ?"), {id}), neto);
    EXPECT_EQ(LíneaEn(8, id, QStringLiteral("130505")), QStringLiteral("C ") + neto.Texto());
    comun::VariablesBaseria().SWIvaIncluido.clear();
}

// What is left to return of a document: its line less what the other notes
// that are not void returned. A quantity typed past it is refused where it was
// typed (the line goes back as stored); a note holding more is refused at
// saving and writes nothing; a void earlier note returns nothing.
TEST_P(NotasConsumo, NoDevuelveMásDeLoQueQueda) {
    struct Caso {
        const char* nombre;
        bool deCliente;
        const char* antes;       // what an earlier note returned of the dish ("" none)
        int antesAnulada;
        const char* tecleado;    // the quantity typed
        const char* mensaje;     // nullptr: accepted
    };
    const Caso casos[] = {
        {"cliente: lo que queda", true, "1", 0, "1", nullptr},
        {"cliente: uno de más", true, "1", 0, "2", "devuelven 3 de «Bandeja paisa» y la factura sólo tiene 2"},
        {"cliente: la nota anterior está anulada", true, "2", 1, "2", nullptr},
        {"proveedor: uno de más", false, "7", 0, "4", "devuelven 11 de «Bandeja paisa» y la compra sólo tiene 10"},
        {"proveedor: lo que queda", false, "7", 0, "3", nullptr},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        TearDown();
        SetUp();
        const long long documento = k.deCliente ? Factura() : Compra();
        if (*k.antes) {
            const long long antes = Nota(k.deCliente, documento, {0}, 1);
            auto f = Editor(k.deCliente);
            f->Abrir(QString::number(antes), 1, 0);
            Llenar(*f, k.deCliente, {{1, k.antes}});
            f->Operación(1);
            ASSERT_TRUE(f->Cerrada()) << Mensajes();
            if (k.antesAnulada)
                basedatos::AnularDocumentoContable(*c_, k.deCliente ? 8 : 7, antes);
        }
        const long long id = Nota(k.deCliente, documento, {0}, 2);
        diálogos_->Limpiar();
        auto f = Editor(k.deCliente);
        f->Abrir(QString::number(id), 1, 0);
        const int fila = 0;
        // The grid's rows as read now (a refused cell reads them again).
        auto campo = [&](const char* nombre) {
            const telarin::FilasEditables* r = f->MS->Registros();
            return r ? r->ValorEn(fila, r->ÍndiceCampo(QString::fromUtf8(nombre))) : Valor::Nulo();
        };
        Decimal precioTecleado;
        if (k.mensaje) {
            // The product, a price typed below the document's and then the
            // quantity: each its own cell, as the user types them.
            Llenar(*f, k.deCliente, {{1, "1"}});
            Celda(f->MS, fila, 1, QStringLiteral("PrecioUnidad"), Valor(D("20000")), QStringLiteral("20000"));
            precioTecleado = campo("PrecioUnidad").Decimal();
            ASSERT_TRUE(diálogos_->mensajes.empty()) << Mensajes();
            Celda(f->MS, fila, 2, QStringLiteral("Cantidad"), Valor(D(k.tecleado)), QString::fromUtf8(k.tecleado));
        } else {
            Llenar(*f, k.deCliente, {{1, k.tecleado}});
        }
        if (!k.mensaje) {
            EXPECT_TRUE(diálogos_->mensajes.empty()) << Mensajes();
            EXPECT_EQ(Cantidad(*f, fila), D(k.tecleado));
            f->Operación(1);
            EXPECT_TRUE(f->Cerrada()) << Mensajes();
            continue;
        }
        // Refused where it was typed, in Spanish: the quantity goes back to
        // what the line holds; the product chosen and the price typed stay.
        EXPECT_TRUE(diálogos_->Mostró(k.mensaje)) << Mensajes();
        EXPECT_EQ(Cantidad(*f, fila), Decimal(1));
        EXPECT_EQ(campo("IdProducto").Entero(), 1);
        EXPECT_GT(precioTecleado, Decimal());
        EXPECT_EQ(campo("PrecioUnidad").Decimal(), precioTecleado);
        diálogos_->respuestas.push_back(plataforma::Sí);
        f->Operación(0);
        EXPECT_TRUE(f->Cerrada());
        // A note holding it already (written by another workstation) is
        // refused again at saving, and nothing is written.
        const QString detalles = k.deCliente ? QStringLiteral("NotasDebitoDetalles") : QStringLiteral("NotasCréditoDetalles");
        const long long otra = Nota(k.deCliente, documento, {}, 3);
        c_->Ejecutar(QStringLiteral("INSERT INTO %1 (IdNota, IdUsuario, IdEmpresa, IdProducto, Cantidad, PrecioUnidad, "
                                    "IvaPorcentaje, ICO_Porcentaje) VALUES (?, 7, 1, 1, ?, ?, 0.19, 0.08)")
                         .arg(detalles),
                     {otra, D(k.tecleado), k.deCliente ? D("32000") : D("20000")});
        diálogos_->Limpiar();
        auto g = Editor(k.deCliente);
        g->Abrir(QString::number(otra), 0, 0);
        g->Operación(1);
        EXPECT_FALSE(g->Cerrada());
        EXPECT_TRUE(diálogos_->Mostró(k.mensaje)) << Mensajes();
        EXPECT_EQ(Contar(QStringLiteral("AsientosContables"), QStringLiteral("TipoDocumento = ? AND IdRegistro = ?"),
                         {k.deCliente ? 8 : 7, otra}),
                  0);
        diálogos_->respuestas.push_back(plataforma::No);
        g->Operación(0);
        EXPECT_TRUE(g->Cerrada());
        // The other workstation's note goes, for the books to close.
        c_->Ejecutar(QStringLiteral("DELETE FROM %1 WHERE IdNota = ?").arg(detalles), {otra});
        basedatos::AnularDocumentoContable(*c_, k.deCliente ? 8 : 7, otra);
    }
}

// The note editors with the consumption tax's column and total: the PNG is
// written for a person to look at, and no caption of the column is clipped.
TEST_P(NotasConsumo, ElEditorMuestraLaColumnaDelImpuesto) {
    for (bool deCliente : {true, false}) {
        SCOPED_TRACE(deCliente ? "cliente" : "proveedor");
        const long long documento = deCliente ? Factura() : Compra();
        const long long id = Nota(deCliente, documento, {0}, deCliente ? 3 : 4);
        auto f = Editor(deCliente);
        f->Abrir(QString::number(id), 1, 0);
        Llenar(*f, deCliente, {{1, "1"}});
        f->resize(f->size());
        f->show();
        QCoreApplication::processEvents();
        bool hay = false;
        // The supplier note also shows the healthy-food tax of its purchase line.
        int saludable = 0;
        for (telarin::TítulosColumnas* t : f->MS->Columnas()) {
            if (t && (t->Caption() == QLatin1String("Saludable") || t->Caption() == QLatin1String("Valor Saludable"))) {
                ++saludable;
                EXPECT_TRUE(t->isVisible()) << t->Caption().toStdString();
                EXPECT_LE(t->fontMetrics().horizontalAdvance(t->Caption()), t->width()) << t->Caption().toStdString();
            }
            if (!t || (t->Caption() != QLatin1String("Valor ICO") && t->Caption() != QLatin1String("I.C.O."))) continue;
            hay = true;
            EXPECT_TRUE(t->isVisible()) << t->Caption().toStdString();
            EXPECT_LE(t->fontMetrics().horizontalAdvance(t->Caption()), t->width()) << t->Caption().toStdString();
        }
        EXPECT_TRUE(hay);
        EXPECT_EQ(saludable, deCliente ? 0 : 2);
        // No caption of the editor is clipped.
        for (QLabel* l : f->findChildren<QLabel*>())
            if (l->isVisible() && !l->wordWrap()) {
                EXPECT_LE(l->fontMetrics().horizontalAdvance(l->text()), l->contentsRect().width()) << l->text().toStdString();
            }
        const QImage imagen = f->grab().toImage();
        EXPECT_TRUE(pruebas::GuardarImagen(imagen, QStringLiteral("nota_%1_consumo_%2.png")
                                                       .arg(deCliente ? "cliente" : "proveedor", pruebas::NombreMotor(GetParam()))));
        diálogos_->respuestas.push_back(plataforma::Sí);
        f->Operación(0);
    }
}

DOCUMENTOS_EN_AMBOS_MOTORES(NotasConsumo);

}  // namespace
