// What a sales document is worth, read by everyone: each kind of sales invoice
// (formats 0 to 6, lines typed or chosen from the products in the editor, with
// VAT or the consumption tax), an invoice copied from a quote, and a customer
// note that corrects one are built through their editors and saved; the editor's totals, the stored header, the invoice view, the
// receivables, the printed view, the electronic record and the journal entry
// must all carry the amounts worked out here from the document's inputs. The
// note comes from either note editor or the wizard: tied to the invoice (any
// invoice in the plain editor, a sent one in the electronic one) it lowers what
// the invoice owes; tied to none it is a credit the receipt's list offers
// after the invoice. A cash receipt of what is owed then settles it: nothing
// owed, the customer's account at 0 in the ledger, no debt listed, and every
// party's debts equal to its ledger. On both engines.
#include "tesoreria_datos.h"

#include "basedatos/deudas_libro.h"
#include "baseria/documentos/contabilidad.h"
#include "baseria/notas/asistente_nota.h"
#include "baseria/notas/sub_notas_clientes.h"
#include "baseria/ventas/cotizaciones_funciones.h"
#include "baseria/notas/sub_notas_clientes_elect.h"
#include "baseria/tesoreria/sub_egreso.h"
#include "baseria/ventas/sub_factura.h"
#include "baseria/ventas/sub_factura_codigo.h"
#include "baseria/ventas/sub_factura_electronica.h"
#include "baseria/ventas/sub_factura_empaque.h"
#include "baseria/ventas/sub_factura_precio_neto.h"
#include "baseria/ventas/sub_factura_referencia_beneficiario.h"
#include "baseria/ventas/sub_factura_talla_referencia.h"

#include <map>

namespace {

using baseria::tesoreria::SubRecibo;
using baseria::ventas::SubFactura;
using baseria::ventas::SubFacturaCódigo;
using baseria::ventas::SubFacturaElectronica;
using baseria::ventas::SubFacturaEmpaque;
using baseria::ventas::SubFacturaPrecioNeto;
using baseria::ventas::SubFacturaReferenciaBeneficiario;
using baseria::ventas::SubFacturaTallaReferencia;
using plataforma::Decimal;
using plataforma::Valor;
using pruebas_tesoreria::D;

// The invoice opener's formats: 0 basic, 1 by package, 2 by size and
// reference, 3 by code, 4 with beneficiaries, 5 net price, 6 electronic.
enum class Formato { Básica, Código, PrecioNeto, Electrónica, Empaque, TallaReferencia, Beneficiario };
// Where a customer note is made, and whether it names the invoice.
enum class ClaseNota { Plana, Electrónica, Asistente, PlanaSinFactura };

struct LíneaVenta {
    long long producto;
    const char* cantidad;
    const char* precio;
    const char* iva;
    const char* consumo;         // consumption-tax rate (replaces VAT)
    const char* descuento;       // rate of the gross
    const char* valorDescuento;  // amount given to the line
};

// A withholding row of an electronic invoice: concept, rate, smallest base.
struct FilaRetención {
    int concepto;
    const char* porcentaje;
    const char* baseCobro;
};

struct Documento {
    const char* nombre;
    Formato formato;
    std::vector<LíneaVenta> líneas;
    const char* descuentoFinal = "0";  // after the taxes
    const char* descuentoGlobal = "0";
    int aplicaRetención = 0;
    const char* tasaRetención = "0";
    const char* baseRetención = "0";
    const char* reteIva = "0";  // typed in the basic invoice
    int reteIvaCódigo = 0;      // the code invoice withholds 15 % of the VAT
    int cree = 0;
    const char* tasaCree = "0";
    std::vector<FilaRetención> filas;
    // A customer note on the invoice: one line, quantity × price at a VAT rate.
    std::vector<LíneaVenta> nota;
    // Lines added in the editor: a new line, the product chosen from its list
    // (its price and rates are the product's), the quantity typed.
    std::vector<LíneaVenta> elegidas;
    // The lines are a quote's, copied into the invoice with their discount rate
    // (one for every line).
    bool desdeCotización = false;
    int aplicarIva = 1;
    ClaseNota claseNota = ClaseNota::Plana;
};

// The note names the invoice (it lowers what the invoice owes) or none (a
// credit of the customer the receipt applies).
bool NotaAtada(const Documento& d) { return d.claseNota == ClaseNota::Plana || d.claseNota == ClaseNota::Electrónica; }

// The amounts of a document, worked out from its inputs: money to the cent,
// half away from zero, amount by amount (each line's gross, discount and tax,
// each withholding), the electronic invoice's withholding rows to the peso.
struct Valores {
    Decimal bruto, descuentos, sub, iva, consumo, total, retención, reteIva, filas, cree, debe, nota, crédito;
    std::map<int, Decimal> porConcepto;
};

Decimal Leer(const char* t) { return D(t); }
Decimal Centavos(Decimal d) { return d.Redondear(2); }
// A rate with its places beyond four (9.66 per thousand).
plataforma::DecimalFino Tasa(const char* t) { return *plataforma::DecimalFino::Leer(QString::fromLatin1(t)); }

Valores Esperados(const Documento& d) {
    Valores v;
    std::vector<LíneaVenta> todas = d.líneas;
    todas.insert(todas.end(), d.elegidas.begin(), d.elegidas.end());
    for (const LíneaVenta& l : todas) {
        const Decimal bruto = Centavos(Leer(l.precio) * Leer(l.cantidad));
        const Decimal descuento = Centavos(bruto * Leer(l.descuento)) + Centavos(Leer(l.valorDescuento));
        const Decimal base = bruto - descuento;
        v.bruto += bruto;
        v.descuentos += descuento;
        v.sub += base;
        if (!d.aplicarIva) continue;
        if (Leer(l.consumo) > Decimal()) v.consumo += Centavos(base * Leer(l.consumo));
        else v.iva += Centavos(base * Leer(l.iva));
    }
    const Decimal impuestos = v.iva + v.consumo;
    v.total = v.sub + impuestos - Leer(d.descuentoGlobal) - Leer(d.descuentoFinal);
    if (!d.filas.empty()) {
        // The electronic invoice's rows: concept 9 on the taxes, any other on the
        // base, due from their smallest base, rounded to whole pesos.
        for (const FilaRetención& f : d.filas) {
            const Decimal x = f.concepto == 9 ? impuestos : v.sub;
            const Decimal valor = v.sub >= Leer(f.baseCobro) ? Tasa(f.porcentaje).Aplicar(x, 0) : Decimal();
            v.porConcepto[f.concepto] += valor;
            v.filas += valor;
        }
    } else {
        // Strictly above the base.
        if (d.aplicaRetención && v.sub > Leer(d.baseRetención)) v.retención = Tasa(d.tasaRetención).Aplicar(v.sub, 2);
        v.reteIva = Leer(d.reteIva);
        if (d.reteIvaCódigo && d.aplicaRetención && v.sub > Leer(d.baseRetención)) v.reteIva = Centavos(Leer("0.15") * v.iva);
    }
    if (d.cree) v.cree = v.sub * Leer(d.tasaCree);
    Decimal nota;
    for (const LíneaVenta& l : d.nota) {
        const Decimal base = Centavos(Leer(l.precio) * Leer(l.cantidad));
        nota += base + Centavos(base * Leer(l.iva));
    }
    (NotaAtada(d) ? v.nota : v.crédito) = nota;
    v.debe = v.total - v.retención - v.reteIva - v.filas - v.nota;
    return v;
}

// Lines 1 and 2: 3 plates at 12,500 with 19 % VAT and 10 % off, 2 juices at
// 8,000 without VAT. Sub-total 49,750; VAT 6,412.5.
const LíneaVenta kPlatos = {1, "3", "12500", "0.19", "0", "0.1", "0"};
const LíneaVenta kJugos = {2, "2", "8000", "0", "0", "0", "0"};
// Two restaurant dishes chosen in the editor: the product's 32,000 and its 8 %
// consumption tax, 5,120 (and no VAT).
const LíneaVenta kBandejas = {4, "2", "32000", "0", "0.08", "0", "0"};

// Prices in fractions of a cent: 3 plates at 12,345.67 with 19 % VAT and 7.5 %
// off, 7 juices at 8,403.36 with 5 %, 2 bottles at 20,000.005 with the 8 %
// consumption tax and a discount amount of 0.125.
const std::vector<LíneaVenta> kCentavos = {{1, "3", "12345.67", "0.19", "0", "0.075", "0"},
                                           {2, "7", "8403.36", "0.05", "0", "0", "0"},
                                           {3, "2", "20000.005", "0.19", "0.08", "0", "0.125"}};

class ValorDocumento : public pruebas_tesoreria::BaseTesorería {
protected:
    void SetUp() override {
        BaseTesorería::SetUp();
        if (!c_) return;
        for (const char* t : {"Facturas_Formas_Pagos", "Conf_ImpuestoDetalles", "ProductosSeriales"})
            c_->Ejecutar(QStringLiteral("DELETE FROM ") + QString::fromUtf8(t));
        c_->Ejecutar(QStringLiteral("INSERT INTO Productos (IdProducto, CódigoProducto, NombreProducto, PrecioVenta, IvaPorcentaje, "
                                    "PUC, IdPUC_Devoluciones, ListaVentas) VALUES "
                                    "(1, 'P-01', 'Bandeja paisa', 12500, 0.19, '413505', '417505', 1), "
                                    "(2, 'J-02', 'Jugo natural', 8000, 0, '413510', '417510', 1), "
                                    "(3, 'V-03', 'Vino de la casa', 20000, 0, '413515', '417515', 1)"));
        c_->Ejecutar(QStringLiteral("INSERT INTO Productos (IdProducto, CódigoProducto, NombreProducto, PrecioVenta, IvaPorcentaje, "
                                    "ICO, PUC, IdPUC_Devoluciones, ListaVentas) VALUES "
                                    "(4, 'B-04', 'Bandeja paisa de la casa', 32000, 0, 0.08, '413520', '417520', 1)"));
        c_->Ejecutar(QStringLiteral("INSERT INTO Retenciones_FE (IdRetencion, Retencion, Porcentaje, BaseCobro, IdClasificacion) "
                                    "VALUES (1, 'Retención servicios', 0.04, 0, 1), (9, 'Retención de IVA', 0.15, 0, 2), "
                                    "(3, 'Rete ICA', 0.00966, 0, 3)"));
    }

    QString Crear(const Documento& d) {
        const long long id =
            c_->InsertarDevolviendoId(
                  QStringLiteral("INSERT INTO Facturas (Numeración, CódigoFactura, IdEmpresa, FechaFactura, AplicarIva, "
                                 "AplicarRetención, Retención, BaseRetención, IvaRetención, Descuento, DescuentoGlobal, SWCree, "
                                 "PorcentajeCree, SwReteIVA, IdCliente, SwRegistrar, IdUsuario) "
                                 "VALUES (?, ?, 1, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 5, 1, 7)"),
                  {QStringLiteral("FA01%1").arg(++facturas_, 8, 10, QLatin1Char('0')), QStringLiteral("V-%1").arg(facturas_),
                   QDate(2026, 11, 20), d.aplicarIva, d.aplicaRetención, Tasa(d.tasaRetención).ComoValor(), D(d.baseRetención), D(d.reteIva),
                   D(d.descuentoFinal), D(d.descuentoGlobal), d.cree, D(d.tasaCree), d.reteIvaCódigo},
                  QStringLiteral("IdFactura"))
                .Entero();
        if (d.desdeCotización) {
            Cotizar(d, id);
            return QString::number(id);
        }
        for (const LíneaVenta& l : d.líneas)
            c_->Ejecutar(QStringLiteral("INSERT INTO FacturasDetalles (IdFactura, IdUsuario, IdEmpresa, IdProducto, Cantidad, "
                                        "PrecioUnidad, IvaPorcentaje, ICO_Porcentaje, Descuento, ValorDescuento) "
                                        "VALUES (?, 7, 1, ?, ?, ?, ?, ?, ?, ?)"),
                         {id, l.producto, D(l.cantidad), D(l.precio), D(l.iva), D(l.consumo), D(l.descuento),
                          D(l.valorDescuento)});
        for (const FilaRetención& f : d.filas)
            c_->Ejecutar(QStringLiteral("INSERT INTO RetencionesDocumentos (IdFactura, IdUsuario, IdConcepto, BaseCobro, "
                                        "Porcentaje) VALUES (?, 7, ?, ?, ?)"),
                         {id, f.concepto, D(f.baseCobro), Tasa(f.porcentaje).ComoValor()});
        return QString::number(id);
    }

    // A quote of the document's lines (no discount of its own), copied into the
    // invoice with the lines' discount rate.
    void Cotizar(const Documento& d, long long factura) {
        const long long cotización =
            c_->InsertarDevolviendoId(QStringLiteral("INSERT INTO Cotizaciones (Numeración, Código, IdEmpresa, IdCliente, IdUsuario, "
                                                     "AplicarIva, Fecha) VALUES (?, ?, 1, 5, 7, ?, ?)"),
                                      {QStringLiteral("CT01%1").arg(facturas_, 8, 10, QLatin1Char('0')),
                                       QStringLiteral("C-%1").arg(facturas_), d.aplicarIva, QDate(2026, 11, 18)},
                                      QStringLiteral("IdCotización"))
                .Entero();
        for (const LíneaVenta& l : d.líneas)
            c_->Ejecutar(QStringLiteral("INSERT INTO CotizacionesDetalles (IdCotización, IdUsuario, IdProducto, Cantidad, "
                                        "PrecioUnidad, IvaPorcentaje, ICO_Porcentaje) VALUES (?, 7, ?, ?, ?, ?, ?)"),
                         {cotización, l.producto, D(l.cantidad), D(l.precio), D(l.iva), D(l.consumo)});
        ASSERT_TRUE(baseria::ventas::CrearDetalleFactura_de_Cotizacion(QString::number(cotización),
                                                                       QString::fromUtf8(d.líneas.at(0).descuento),
                                                                       QString::number(factura)));
    }

    // A new line in the editor with the product chosen from the grid's list (the
    // list's row for that product, as the format's column lists its fields),
    // then the quantity typed.
    void Elegir(baseria::editores::MarcoDocumento& f, Formato formato, const LíneaVenta& l) {
        plataforma::Registros p = c_->Consultar(
            QStringLiteral("SELECT NombreProducto, CódigoProducto, PrecioVenta, IvaPorcentaje, PorcentajeComisión FROM Productos "
                           "WHERE IdProducto = ?"),
            {l.producto});
        ASSERT_FALSE(p.Fin());
        const QString id = QString::number(l.producto), nombre = p.Campo(0).Texto(), código = p.Campo(1).Texto();
        const QString precio = p.Campo(2).Decimal().Texto(), iva = p.Campo(3).Decimal().Texto(), comisión = p.Campo(4).Decimal().Texto();
        int columna = 0;
        QStringList fila;
        switch (formato) {
        case Formato::Básica:
        case Formato::Empaque: fila = {id, nombre, precio, iva, comisión, "0", "0", "0"}; break;
        case Formato::TallaReferencia:
            columna = SubFacturaTallaReferencia::ColProducto;
            fila = {id, nombre, precio, iva, comisión, "0", "0", "0"};
            break;
        case Formato::Código:
        case Formato::PrecioNeto: fila = {id, código, nombre, precio, iva, comisión, "0", "0", "0"}; break;
        case Formato::Beneficiario:
            columna = SubFacturaReferenciaBeneficiario::ColProducto;
            fila = {id, nombre, precio, iva, comisión, "0"};
            break;
        case Formato::Electrónica:
            fila = {id, código, nombre, precio, iva, comisión, "0", "0", "0", "0", "", "1", "0", "0"};
            break;
        }
        const int antes = f.MS->CantidadRegistros();
        f.NuevaLínea();
        ASSERT_EQ(f.MS->CantidadRegistros(), antes + 1);
        f.MS->Save_Fields(QStringLiteral("IdProducto"), Valor(l.producto));  // the grid writes the chosen key
        emit f.MS->CambioColumna(antes, columna, fila.join(u'|'));
        f.MS->Save_Fields(QStringLiteral("Cantidad"), Valor(D(l.cantidad)));
        ASSERT_TRUE(f.MS->GrabarRegistros());
        f.Recalcular();
    }

    // Opens the document's editor, saves it and returns what its screen showed:
    // the invoice's net (before withholdings) and the withholdings it showed.
    std::pair<Decimal, Decimal> Grabar(const Documento& d, const QString& id) {
        auto grabar = [&](baseria::editores::MarcoDocumento& f) {
            f.Operación(1);
            EXPECT_TRUE(f.Cerrada()) << (diálogos_->mensajes.empty() ? std::string()
                                                                     : diálogos_->mensajes.back().texto.toStdString());
        };
        switch (d.formato) {
        case Formato::Básica:
        case Formato::Empaque:
        case Formato::TallaReferencia: {
            std::unique_ptr<SubFactura> f;
            if (d.formato == Formato::Básica) f = std::make_unique<SubFactura>();
            else if (d.formato == Formato::Empaque) f = std::make_unique<SubFacturaEmpaque>();
            else f = std::make_unique<SubFacturaTallaReferencia>();
            f->Abrir(id, 0, 0);
            for (const LíneaVenta& l : d.elegidas) Elegir(*f, d.formato, l);
            const auto t = f->Totales();
            EXPECT_EQ(t[SubFactura::ReteCree], Esperados(d).cree);
            // The taxes in their own totals.
            EXPECT_EQ(t[SubFactura::Iva], Esperados(d).iva);
            EXPECT_EQ(t[SubFactura::Consumo], Esperados(d).consumo);
            const Decimal reteIva = f->Txt[baseria::ventas::kIvaRetención]->Text().Decimal();
            f->Operación(1);
            EXPECT_TRUE(f->Cerrada()) << (diálogos_->mensajes.empty() ? std::string()
                                                                      : diálogos_->mensajes.back().texto.toStdString());
            return {t[SubFactura::Neto], t[SubFactura::Retención] + reteIva};
        }
        case Formato::Beneficiario: {
            using B = SubFacturaReferenciaBeneficiario;
            B f;
            f.Abrir(id, 0, 0);
            for (const LíneaVenta& l : d.elegidas) Elegir(f, d.formato, l);
            const auto t = f.Totales();
            // The discount and the taxes the lines are worth, each in its box.
            EXPECT_EQ(t[B::Descuento], Esperados(d).descuentos);
            EXPECT_EQ(t[B::Iva], Esperados(d).iva);
            EXPECT_EQ(t[B::Consumo], Esperados(d).consumo);
            EXPECT_EQ(f.TxtTotales[B::Iva]->Text().Decimal(), Esperados(d).iva);
            f.Operación(1);
            EXPECT_TRUE(f.Cerrada()) << (diálogos_->mensajes.empty() ? std::string()
                                                                     : diálogos_->mensajes.back().texto.toStdString());
            return {t[B::Neto], t[B::Retención]};
        }
        case Formato::Código: {
            SubFacturaCódigo f;
            f.Abrir(id, 0, 0);
            for (const LíneaVenta& l : d.elegidas) Elegir(f, d.formato, l);
            const auto t = f.Totales();
            EXPECT_EQ(t[SubFactura::Consumo], Esperados(d).consumo);
            const Decimal reteIva = f.Txt[baseria::ventas::kIvaRetención]->Text().Decimal();
            // The invoice by code with prices in fractions of a cent and a
            // discount after taxes, as the user sees it.
            if (d.descuentoFinal != std::string("0") && d.líneas.size() == kCentavos.size())
                Foto(f, QStringLiteral("factura_codigo_centavos_%1.png").arg(pruebas::NombreMotor(GetParam())));
            grabar(f);
            // Its net is what the customer pays.
            return {t[SubFactura::Neto] + t[SubFactura::Retención] + reteIva, t[SubFactura::Retención] + reteIva};
        }
        case Formato::PrecioNeto: {
            SubFacturaPrecioNeto f;
            f.Abrir(id, 0, 0);
            for (const LíneaVenta& l : d.elegidas) Elegir(f, d.formato, l);
            const auto t = f.Totales();
            EXPECT_EQ(t[SubFactura::Consumo], Esperados(d).consumo);
            grabar(f);
            return {t[SubFactura::Neto] + t[SubFactura::Retención], t[SubFactura::Retención]};
        }
        case Formato::Electrónica: {
            SubFacturaElectronica f;
            f.Abrir(id, 0, 0);
            for (const LíneaVenta& l : d.elegidas) Elegir(f, d.formato, l);
            f.Recalcular();
            const auto t = f.Totales();
            const Decimal retenciones = f.Txt[SubFacturaElectronica::kTotalRetenciones]->Text().Decimal();
            grabar(f);
            return {t[SubFacturaElectronica::NetoPagar], retenciones};
        }
        }
        return {};
    }

    // A customer note for the invoice, saved through its editor or made by the
    // wizard (whose line takes the product's cost and VAT: the line's price and
    // rate are given to the product first; it names no invoice).
    void Nota(const Documento& d, const QString& factura) {
        const auto último = [this] {
            return diálogos_->mensajes.empty() ? std::string() : diálogos_->mensajes.back().texto.toStdString();
        };
        if (d.claseNota == ClaseNota::Asistente) {
            ASSERT_EQ(d.nota.size(), 1u);
            c_->Ejecutar(QStringLiteral("UPDATE Productos SET PrecioCosto = ?, IvaPorcentaje = ? WHERE IdProducto = ?"),
                         {D(d.nota[0].precio), D(d.nota[0].iva), d.nota[0].producto});
            baseria::notas::SubNotasDébitoClienteWizar w;
            w.Iniciar();
            w.MostrarPágina(baseria::notas::SubNotasDébitoClienteWizar::kCliente);
            w.TxtCliente[0]->setText(Valor(5));
            emit w.TxtCliente[0]->CambioValor(Valor(QStringLiteral("5|Cliente O'Brien Ltda||3001|30|0|0")));
            w.MostrarPágina(baseria::notas::SubNotasDébitoClienteWizar::kIvaRetención);
            w.MostrarPágina(baseria::notas::SubNotasDébitoClienteWizar::kProductos);
            const QString código =
                Uno(QStringLiteral("SELECT CódigoProducto FROM Productos WHERE IdProducto = ?"), {d.nota[0].producto}).Texto();
            for (int i = 0; i < QString::fromUtf8(d.nota[0].cantidad).toInt(); ++i) w.AgregarPorCódigo(código);
            w.MostrarPágina(baseria::notas::SubNotasDébitoClienteWizar::kRevisión);
            w.Operación(1);
            std::string todos;
            for (const auto& m : diálogos_->mensajes) todos += m.texto.toStdString() + "\n";
            EXPECT_TRUE(w.Cerrada()) << todos;
            return;
        }
        const bool atada = NotaAtada(d);
        const QString id =
            c_->InsertarDevolviendoId(QStringLiteral("INSERT INTO NotasDebito (Numeración, CódigoNota, IdEmpresa, IdCliente, "
                                                     "IdFactura, Fecha, FacturarIva, IdUsuario, SwAnulado) VALUES "
                                                     "(?, ?, 1, 5, ?, ?, 1, 7, 0)"),
                                      {QStringLiteral("ND01%1").arg(facturas_, 8, 10, QLatin1Char('0')),
                                       QStringLiteral("N-%1").arg(facturas_), atada ? factura.toLongLong() : 0,
                                       QDate(2026, 11, 25)},
                                      QStringLiteral("IdNota"))
                .TextoInvariante();
        for (const LíneaVenta& l : d.nota)
            c_->Ejecutar(QStringLiteral("INSERT INTO NotasDebitoDetalles (IdNota, IdUsuario, IdEmpresa, IdProducto, Cantidad, "
                                        "PrecioUnidad, IvaPorcentaje) VALUES (?, 7, 1, ?, ?, ?, ?)"),
                         {id.toLongLong(), l.producto, D(l.cantidad), D(l.precio), D(l.iva)});
        if (d.claseNota == ClaseNota::Electrónica) {
            // The electronic note corrects only an invoice the tax service
            // holds: this one was sent after it was saved.
            c_->Ejecutar(QStringLiteral("UPDATE Facturas SET SwEnviado = 1 WHERE IdFactura = ?"), {factura.toLongLong()});
            baseria::notas::SubNotasClientes_Elect n;
            n.Abrir(id, 0, 0);
            // The invoice is in its list: it was sent.
            EXPECT_EQ(Contar(QStringLiteral("FacturaElectronica"), n.Txt[baseria::notas::SubNotasClientes_Elect::kFactura]->FiltroCombo() +
                                                                       QStringLiteral(" AND IdFactura = ?"),
                             {factura.toLongLong()}),
                      1);
            n.Operación(1);
            EXPECT_TRUE(n.Cerrada()) << último();
            return;
        }
        baseria::notas::SubNotasClientes n;
        n.Abrir(id, 0, 0);
        n.Operación(1);
        EXPECT_TRUE(n.Cerrada()) << último();
    }

    // The entry's amounts by account, debits positive, credits negative.
    std::map<QString, Decimal> Asiento(int tipo, long long id) {
        std::map<QString, Decimal> m;
        for (plataforma::Registros r = c_->Consultar(
                 QStringLiteral("SELECT d.IdPuc, d.Débito, d.Crédito FROM AsientosContablesDetalles d JOIN AsientosContables a "
                                "ON a.Id = d.Id WHERE a.TipoDocumento = ? AND a.IdRegistro = ?"),
                 {tipo, id});
             !r.Fin(); r.MoverSiguiente())
            m[r.Campo(0).TextoInvariante()] += r.Campo(1).Decimal() - r.Campo(2).Decimal();
        return m;
    }
    Decimal Ventas(const std::map<QString, Decimal>& a) {
        Decimal s;
        for (const auto& [cuenta, valor] : a)
            if (cuenta.startsWith(u'4')) s -= valor;
        return s;
    }
    QString Cuenta(const char* concepto) { return basedatos::CuentasEmpresa(*c_, 1).Cuenta(QString::fromUtf8(concepto)); }
    Decimal En(const std::map<QString, Decimal>& a, const char* concepto) {
        const auto it = a.find(Cuenta(concepto));
        return it == a.end() ? Decimal() : it->second;
    }
    // A cell of a row of the receipt's pending list.
    static Decimal Valor1Pendiente(SubRecibo& r, int fila, const char* campo) {
        const telarin::FilasEditables* f = r.MSCuentaPendientes->Registros();
        return f->ValorEn(fila, f->ÍndiceCampo(QString::fromUtf8(campo))).Decimal();
    }
    // The customer's account in the ledger, over every entry.
    Decimal CuentaCliente() {
        return Cifra(QStringLiteral("SELECT COALESCE(SUM(d.Débito - d.Crédito), 0) FROM AsientosContablesDetalles d WHERE "
                                    "d.IdPuc = ? AND d.IdContacto = 5"),
                     {Cuenta("Clientes")});
    }
};

TEST_P(ValorDocumento, CadaLectorLeeLoQueElDocumentoVale) {
    const std::vector<LíneaVenta> líneas = {kPlatos, kJugos};
    const Documento casos[] = {
        {"básica: retención en su base, descuento tras el IVA", Formato::Básica, líneas, "500", "0", 1, "0.025", "49750"},
        {"básica: retención sobre la base, rete IVA, CREE por mil", Formato::Básica, líneas, "500", "0", 1, "0.025", "49000",
         "300", 0, 1, "0.004"},
        {"básica: bajo la base, con una nota a la factura", Formato::Básica, líneas, "500", "0", 1, "0.025", "60000", "0", 0, 0,
         "0", {}, {{1, "1", "12500", "0.19", "0", "0", "0"}}},
        {"básica enviada, con una nota electrónica a la factura", Formato::Básica, líneas, "500", "0", 1, "0.025", "60000", "0",
         0, 0, "0", {}, {{1, "1", "12000", "0.19", "0", "0", "0"}}, {}, false, 1, ClaseNota::Electrónica},
        {"básica, con una nota de cliente sin factura que el recibo aplica", Formato::Básica, líneas, "500", "0", 1, "0.025",
         "60000", "0", 0, 0, "0", {}, {{1, "1", "12000", "0.19", "0", "0", "0"}}, {}, false, 1, ClaseNota::PlanaSinFactura},
        {"básica, con una nota del asistente que el recibo aplica", Formato::Básica, líneas, "500", "0", 1, "0.025", "60000",
         "0", 0, 0, "0", {}, {{2, "2", "8000", "0", "0", "0", "0"}}, {}, false, 1, ClaseNota::Asistente},
        {"por código: descuento tras el IVA, rete IVA del 15 %", Formato::Código, líneas, "0", "500", 1, "0.025", "40000", "0", 1},
        {"precio neto: la retención baja el neto", Formato::PrecioNeto, líneas, "500", "0", 1, "0.025", "10000"},
        {"electrónica: descuento por valor, consumo, retenciones por concepto", Formato::Electrónica,
         {{1, "3", "12500", "0.19", "0", "0.1", "1000"}, kJugos, {3, "1", "20000", "0.19", "0.08", "0", "0"}}, "0", "300", 0,
         "0", "0", "0", 0, 0, "0", {{1, "0.04", "0"}, {9, "0.15", "0"}, {3, "0.00966", "0"}}},
        // The consumption tax outside the electronic invoice: dishes chosen in
        // each editor take the product's rate.
        {"básica: platos al consumo elegidos", Formato::Básica, líneas, "500", "0", 1, "0.025", "49750", "0", 0, 0, "0", {}, {},
         {kBandejas}},
        {"por empaque: consumo, retención sobre la base", Formato::Empaque, líneas, "0", "0", 1, "0.025", "100000", "0", 0, 0,
         "0", {}, {}, {kBandejas}},
        {"por talla y referencia: consumo y CREE", Formato::TallaReferencia, líneas, "250", "0", 0, "0", "0", "0", 0, 1, "0.004",
         {}, {}, {kBandejas}},
        {"por código: consumo, rete IVA del 15 %", Formato::Código, líneas, "0", "0", 1, "0.025", "40000", "0", 1, 0, "0", {},
         {}, {kBandejas}},
        {"precio neto: consumo, la retención baja el neto", Formato::PrecioNeto, líneas, "500", "0", 1, "0.025", "10000", "0", 0,
         0, "0", {}, {}, {kBandejas}},
        {"electrónica: consumo elegido", Formato::Electrónica, líneas, "0", "0", 0, "0", "0", "0", 0, 0, "0",
         {{1, "0.04", "0"}}, {}, {kBandejas}},
        // The beneficiary invoice: a product at 19 % with the customer's 5 %.
        {"beneficiario: IVA y descuento del cliente", Formato::Beneficiario, {{1, "1", "12500", "0.19", "0", "0.05", "0"}}, "0",
         "0", 0, "0", "0"},
        {"beneficiario: retención, platos al consumo", Formato::Beneficiario, {{1, "1", "12500", "0.19", "0", "0", "0"}}, "100",
         "0", 1, "0.025", "10000", "0", 0, 0, "0", {}, {}, {kBandejas}},
        {"beneficiario sin impuestos", Formato::Beneficiario, {{1, "1", "12500", "0.19", "0", "0.05", "0"}}, "0", "0", 0, "0",
         "0", "0", 0, 0, "0", {}, {}, {kBandejas}, false, 0},
        // A quote of a plate and two dishes, copied into an invoice with 10 % off.
        {"cotización copiada a la factura", Formato::Básica,
         {{1, "3", "12500", "0.19", "0", "0.1", "0"}, {4, "2", "32000", "0", "0.08", "0.1", "0"}}, "0", "0", 1, "0.025", "50000",
         "0", 0, 0, "0", {}, {}, {}, true},
        {"básica: ReteICA de 9,66 por mil en el encabezado", Formato::Básica, líneas, "0", "0", 1, "0.00966", "0"},
        {"por código: ReteICA de 9,66 por mil, rete IVA del 15 %", Formato::Código, líneas, "0", "0", 1, "0.00966", "0", "0",
         1},
        {"precio neto: ReteICA de 9,66 por mil", Formato::PrecioNeto, líneas, "0", "0", 1, "0.00966", "10000"},
        // Prices in fractions of a cent and a discount after the taxes, in
        // every format: the screen shows each amount as it is stored.
        {"básica: fracciones de centavo, descuento tras el IVA", Formato::Básica, kCentavos, "299.98", "0", 1, "0.025",
         "49750"},
        {"por código: fracciones de centavo, descuento tras el IVA, rete IVA", Formato::Código, kCentavos, "299.98", "0", 1,
         "0.025", "40000", "0", 1},
        {"por código: descuentos tras el IVA y global", Formato::Código, kCentavos, "299.98", "120.5", 0, "0", "0"},
        {"precio neto: fracciones de centavo, descuento tras el IVA", Formato::PrecioNeto, kCentavos, "299.98", "0", 1,
         "0.025", "10000"},
        {"por empaque: fracciones de centavo, descuento tras el IVA", Formato::Empaque, kCentavos, "299.98", "0", 0, "0", "0"},
        {"por talla y referencia: fracciones de centavo, descuento tras el IVA", Formato::TallaReferencia, kCentavos, "299.98",
         "0", 0, "0", "0"},
        {"beneficiario: fracciones de centavo, descuento tras el IVA", Formato::Beneficiario, kCentavos, "299.98", "0", 0, "0",
         "0"},
        {"electrónica: precios con fracciones de centavo, ReteICA por mil", Formato::Electrónica, kCentavos, "0", "0.55", 0,
         "0", "0", "0", 0, 0, "0", {{1, "0.04", "0"}, {9, "0.15", "0"}, {3, "0.00966", "0"}}},
        {"electrónica: fracciones de centavo y una nota a la factura", Formato::Electrónica, kCentavos, "0", "0", 0, "0", "0",
         "0", 0, 0, "0", {{3, "0.00966", "0"}}, {{1, "1", "12345.67", "0.19", "0", "0", "0"}, {2, "3", "8403.365", "0.05", "0", "0", "0"}}},
    };
    for (const Documento& k : casos) {
        SCOPED_TRACE(k.nombre);
        const Valores v = Esperados(k);
        const QString id = Crear(k);
        const long long n = id.toLongLong();
        const auto [netoMostrado, retenidoMostrado] = Grabar(k, id);
        EXPECT_EQ(netoMostrado, v.total);
        EXPECT_EQ(retenidoMostrado, v.retención + v.reteIva + v.filas);
        if (!k.nota.empty()) Nota(k, id);

        // The stored header, kept in the save's transaction.
        plataforma::Registros h = c_->Consultar(
            QStringLiteral("SELECT TotalFactura, TotalRetenciones, SaldoFactura FROM Facturas WHERE IdFactura = ?"), {n});
        EXPECT_EQ(h.Campo(0).Decimal(), v.total);
        EXPECT_EQ(h.Campo(1).Decimal(), v.retención + v.reteIva + v.filas);
        EXPECT_EQ(h.Campo(2).Decimal(), v.debe);
        // The invoice view, the receivables, the debts by customer.
        plataforma::Registros q = c_->Consultar(
            QStringLiteral("SELECT NetoFactura, Retenciones, Notas, Debe, SubTotal, Impuesto + ValorICO FROM FacturasConsulta "
                           "WHERE IdFactura = ?"),
            {n});
        EXPECT_EQ(q.Campo(0).Decimal(), v.total);
        EXPECT_EQ(q.Campo(1).Decimal(), v.retención + v.reteIva + v.filas);
        EXPECT_EQ(q.Campo(2).Decimal(), v.nota);
        EXPECT_EQ(q.Campo(3).Decimal(), v.debe);
        EXPECT_EQ(q.Campo(4).Decimal(), v.sub);
        EXPECT_EQ(q.Campo(5).Decimal(), v.iva + v.consumo);
        EXPECT_EQ(Cifra(QStringLiteral("SELECT Debe FROM CuentasXCobrar WHERE IdFactura = ?"), {n}), v.debe);
        EXPECT_EQ(Cifra(QStringLiteral("SELECT Debe FROM ClientesTotalDeudas WHERE IdCliente = 5"), {}), v.debe);
        // The printed invoice: its total, and what the customer pays.
        plataforma::Registros p =
            c_->Consultar(QStringLiteral("SELECT TotalFactura, TotalPagar FROM ImpresiónFacturas WHERE IdFactura = ?"), {n});
        EXPECT_EQ(p.Campo(0).Decimal(), v.total);
        EXPECT_EQ(p.Campo(1).Decimal(), v.total - v.retención - v.reteIva - v.filas);
        // The electronic records: the net after every discount, each withholding
        // with the base it withholds on (the taxes for concept 9, else the
        // sub-total) and the amount withheld.
        EXPECT_EQ(Cifra(QStringLiteral("SELECT NetoFactura FROM Fact_Elect WHERE IdFactura = ?"), {n}), v.total);
        for (const FilaRetención& f : k.filas) {
            SCOPED_TRACE(f.concepto);
            plataforma::Registros e = c_->Consultar(
                QStringLiteral("SELECT i.BaseImpuesto, i.TotalImpuestos FROM Retenciones_EL_Inf i JOIN RetencionesDocumentos r "
                               "ON r.Id = i.Id WHERE i.IdFactura = ? AND r.IdConcepto = ?"),
                {n, f.concepto});
            ASSERT_FALSE(e.Fin());
            EXPECT_EQ(e.Campo(0).Decimal(), f.concepto == 9 ? v.iva + v.consumo : v.sub);
            EXPECT_EQ(e.Campo(1).Decimal(), v.porConcepto.at(f.concepto));
        }

        // The journal entry, amount by amount.
        const auto a = Asiento(1, n);
        EXPECT_EQ(En(a, "Clientes"), v.total - v.retención - v.reteIva - v.filas);
        EXPECT_EQ(Ventas(a), v.sub - Leer(k.descuentoGlobal));
        EXPECT_EQ(En(a, "IvaGenerado"), Decimal() - v.iva);
        EXPECT_EQ(En(a, "ImpuestoConsumo"), Decimal() - v.consumo);
        const auto concepto = [&](int c) { return v.porConcepto.count(c) ? v.porConcepto.at(c) : Decimal(); };
        EXPECT_EQ(En(a, "RetenciónAFavor"), v.retención + concepto(1) + concepto(3));
        EXPECT_EQ(En(a, "ReteIvaAFavor"), v.reteIva + concepto(9));
        EXPECT_EQ(En(a, "DescuentosConcedidos"), Leer(k.descuentoFinal));
        Decimal saldo;
        for (const auto& [cuenta, valor] : a) saldo += valor;
        EXPECT_EQ(saldo, Decimal());

        // A cash receipt of what is owed, through the receipt editor.
        const long long recibo = NuevoRecibo();
        SubRecibo r;
        r.Abrir(QString::number(recibo), 1, 0);
        r.Txt[SubRecibo::kCliente]->LlenarDatos(Valor(5), 0, 1);
        r.LlenarDeudas();
        // The invoice, then the note that names none as a credit.
        ASSERT_EQ(r.MSCuentaPendientes->CantidadRegistros(), v.crédito > Decimal() ? 2 : 1);
        if (k.claseNota == ClaseNota::PlanaSinFactura) {
            r.MostrarPendientes();
            ASSERT_EQ(r.MSCuentaPendientes->CantidadRegistros(), 2);
            Foto(r, QStringLiteral("recibo_pendientes_nota_%1.png").arg(pruebas::NombreMotor(GetParam())));
        }
        ASSERT_TRUE(r.AgregarDeuda(0));
        EXPECT_EQ(r.Totales()[1], v.debe);
        if (v.crédito > Decimal()) {
            EXPECT_EQ(Valor1Pendiente(r, 1, "Debe"), Decimal() - v.crédito);
            ASSERT_TRUE(r.AgregarDeuda(1)) << (diálogos_->mensajes.empty() ? std::string() : diálogos_->mensajes.back().texto.toStdString());
            EXPECT_EQ(r.Totales()[1], v.debe - v.crédito);
        }
        r.Operación(1);
        ASSERT_TRUE(r.Cerrada()) << (diálogos_->mensajes.empty() ? std::string() : diálogos_->mensajes.back().texto.toStdString());
        EXPECT_EQ(Cifra(QStringLiteral("SELECT SaldoFactura FROM Facturas WHERE IdFactura = ?"), {n}), Decimal());
        EXPECT_EQ(Cifra(QStringLiteral("SELECT Debe FROM FacturasConsulta WHERE IdFactura = ?"), {n}), Decimal());
        EXPECT_EQ(Contar(QStringLiteral("CuentasXCobrar"), QStringLiteral("IdCliente = 5 AND Debe <> 0")), 0);
        EXPECT_EQ(Cifra(QStringLiteral("SELECT COALESCE(SUM(Debe), 0) FROM ClientesTotalDeudas WHERE IdCliente = 5"), {}), Decimal());
        EXPECT_EQ(CuentaCliente(), Decimal());
        EXPECT_EQ(Cifra(QStringLiteral("SELECT COALESCE(SUM(Saldo), 0) FROM NotasDebitoConsulta WHERE IdCliente = 5"), {}),
                  Decimal());
        EXPECT_DEUDAS_IGUAL_AL_LIBRO(*c_);
    }
}

// A debt of a cent or of less than a peso is listed and settled like any
// other: the receipt of a customer's invoice, the voucher of a supplier's
// purchase.
TEST_P(ValorDocumento, UnaDeudaDeCentavosSeListaYSeSalda) {
    for (const char* valor : {"0.01", "0.5", "1"}) {
        SCOPED_TRACE(valor);
        const long long factura = Factura(valor);
        SubRecibo r;
        r.Abrir(QString::number(NuevoRecibo()), 1, 0);
        r.Txt[SubRecibo::kCliente]->LlenarDatos(Valor(5), 0, 1);
        r.LlenarDeudas();
        ASSERT_EQ(r.MSCuentaPendientes->CantidadRegistros(), 1);
        ASSERT_TRUE(r.AgregarDeuda(0));
        EXPECT_EQ(r.Totales()[1], D(valor));
        r.Operación(1);
        ASSERT_TRUE(r.Cerrada()) << (diálogos_->mensajes.empty() ? std::string() : diálogos_->mensajes.back().texto.toStdString());
        EXPECT_EQ(Cifra(QStringLiteral("SELECT Debe FROM FacturasConsulta WHERE IdFactura = ?"), {factura}), Decimal());

        const long long compra = Compra(valor, "0", valor);
        baseria::tesoreria::SubEgreso g;
        g.Abrir(QString::number(NuevoEgreso()), 1, 0);
        g.Txt[baseria::tesoreria::SubEgreso::kProveedor]->LlenarDatos(Valor(8), 0, 1);
        g.LlenarDeudas();
        ASSERT_EQ(g.MSCuentaPendientes->CantidadRegistros(), 1);
        ASSERT_TRUE(g.AgregarDeuda(0));
        g.Operación(1);
        ASSERT_TRUE(g.Cerrada()) << (diálogos_->mensajes.empty() ? std::string() : diálogos_->mensajes.back().texto.toStdString());
        EXPECT_EQ(Cifra(QStringLiteral("SELECT DebeBruto FROM CuentasXPagar WHERE IdCompra = ?"), {compra}), Decimal());
    }
}

// "Ver asiento contable" of the electronic invoice saves and posts it as the
// save command does, stays open, then shows the entry: never a stale entry of
// the invoice before its change, nor none for an invoice never posted.
TEST_P(ValorDocumento, ElAsientoQueSeVeEsElDeLaFacturaGrabada) {
    QString visto;
    baseria::FijarVisorAsiento([&](const QString& asiento) { visto = asiento; });
    const Documento d{"electrónica", Formato::Electrónica, {kPlatos, kJugos}, "0", "0", 0, "0", "0", "0", 0, 0, "0",
                      {{1, "0.04", "0"}}};
    const QString id = Crear(d);
    const long long n = id.toLongLong();
    SubFacturaElectronica f;
    f.Abrir(id, 0, 0);
    for (const char* global : {"0", "750"}) {
        SCOPED_TRACE(global);
        f.Txt[SubFacturaElectronica::kDescuentoGlobal]->setText(Valor(D(global)));
        emit f.Txt[SubFacturaElectronica::kDescuentoGlobal]->CambioValor(Valor(QString::fromUtf8(global)));
        visto.clear();
        f.Operación(9);
        EXPECT_FALSE(f.Cerrada());
        Documento e = d;
        e.descuentoGlobal = global;
        const Valores v = Esperados(e);
        EXPECT_EQ(Cifra(QStringLiteral("SELECT DescuentoGlobal FROM Facturas WHERE IdFactura = ?"), {n}), D(global));
        const long long asiento =
            Uno(QStringLiteral("SELECT Id FROM AsientosContables WHERE TipoDocumento = 1 AND IdRegistro = ?"), {n}).Entero();
        ASSERT_GT(asiento, 0);
        EXPECT_EQ(visto.toLongLong(), asiento);
        EXPECT_EQ(Contar(QStringLiteral("AsientosContables"), QStringLiteral("TipoDocumento = 1 AND IdRegistro = ?"), {n}), 1);
        const auto a = Asiento(1, n);
        EXPECT_EQ(En(a, "Clientes"), v.total - v.filas);
        EXPECT_EQ(Ventas(a), v.sub - D(global));
    }
    f.Operación(1);
    EXPECT_TRUE(f.Cerrada());
    baseria::FijarVisorAsiento(nullptr);
}

DOCUMENTOS_EN_AMBOS_MOTORES(ValorDocumento);

}  // namespace
