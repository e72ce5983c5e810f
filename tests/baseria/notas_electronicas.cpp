// The electronic supplier and customer note editors, on both engines: line
// prices, taxes, line and after-tax discounts, withholdings by concept and the
// net as a table of cases, saved and posted (types 7 and 8, balanced);
// withholding thresholds of the two rules; renumbering by company there and
// back; a note against an electronic invoice; serial lines; leaving a new note,
// discarding and locking; both editors opened through the public openers.
#include "basedatos/documentos/contabilizacion.h"
#include "basedatos/contabilidad_fixture.h"
#include "basedatos/deudas_libro.h"
#include "baseria/documentos/contabilidad.h"
#include "baseria/abridores/abridores_publicos.h"
#include "baseria/abridores/registro_abridores.h"
#include "baseria/documentos/sub_autorizacion_descuento.h"
#include "baseria/documentos/sub_producto_ingresar_serial.h"
#include "baseria/formularios/modal.h"
#include "baseria/notas/sub_notas_clientes.h"
#include "baseria/notas/sub_notas_clientes_elect.h"
#include "baseria/notas/sub_notas_proveedores_elect.h"
#include "plataforma/configuracion.h"
#include "plataforma/decimal_fino.h"
#include "telarin/barras/barrt.h"
#include "telarin/grid/celdas_grid.h"
#include "telarin/grid/grid_editable.h"
#include "telarin/textbox/textbox.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QToolButton>
#include <array>

namespace {

using baseria::AbridorTemporal;
using baseria::notas::SubNotaElectrónica;
using baseria::notas::SubNotasClientes_Elect;
using baseria::notas::SubNotasProveedores_Elect;
using plataforma::Decimal;
using plataforma::Valor;

Decimal D(const char* texto) { return *Decimal::Leer(QString::fromUtf8(texto)); }

// The lookup rows of the products, as the code column's list gives them.
const char* const kBandeja = "1|B-01|Bandeja paisa|35700|0.19|0.05|0|1|20000|0|||1|0";
const char* const kGaseosa = "2|G-350|Gaseosa 350|3570|0.19|0|0|1|1800|0|||1|0";
const char* const kDatáfono = "3|DT-01|Datáfono|238000|0.19|0|0|1|150000|0|||1|1";

// Every test ends with the debts equal to the ledger.
class NotasElectrónicas : public pruebas_deudas::AlTerminarDeudasIgualAlLibro<pruebas_contabilidad::ConDocumentos> {
protected:
    void SetUp() override {
        ConDocumentos::SetUp();
        if (!c_) return;
        for (const char* t : {"ProductosSeriales", "Conf_ImpuestoDetalles"}) c_->Ejecutar(QStringLiteral("DELETE FROM ") + t);
        c_->Ejecutar(QStringLiteral("INSERT INTO EmpresasContables (IdEmpresa, Nombre, FacturarIVA, CifrasDocumentos) VALUES "
                                    "(2, 'Sucursal Norte', 1, 4), (3, 'Sucursal Sur', 1, 4)"));
        basedatos::CargarCuentasPredeterminadas(*c_, 2);
        basedatos::CargarCuentasPredeterminadas(*c_, 3);
        c_->Ejecutar(QStringLiteral("INSERT INTO Conf_ImpuestoDetalles (Id, Nombre, Porcentaje, Codigo) VALUES "
                                    "(1, 'IVA 19%', 0.19, '01'), (2, 'IVA 5%', 0.05, '01')"));
        c_->Ejecutar(QStringLiteral("INSERT INTO Productos (IdProducto, CódigoProducto, NombreProducto, PrecioVenta, PrecioCosto, "
                                    "IvaPorcentaje, IdTipoImpuesto, SwExigirSerial, LlevarSaldo) VALUES "
                                    "(1, 'B-01', 'Bandeja paisa', 35700, 20000, 0.19, 1, 0, 1), "
                                    "(2, 'G-350', 'Gaseosa 350', 3570, 1800, 0.19, 1, 0, 1), "
                                    "(3, 'DT-01', 'Datáfono', 238000, 150000, 0.19, 1, 1, 1)"));
        // Income withheld from a base of 100,000, purchases from 50,000, VAT withheld (9) from 50,000.
        c_->Ejecutar(QStringLiteral("INSERT INTO Retenciones_FE (IdRetencion, Retencion, Porcentaje, BaseCobro, IdClasificacion) "
                                    "VALUES (1, 'Retención servicios', 0.04, 100000, 1), (2, 'Retención compras', 0.025, 50000, 1), "
                                    "(9, 'Retención de IVA', 0.15, 50000, 2)"));
        c_->Ejecutar(QStringLiteral("INSERT INTO Contactos (IdContacto, Empresa, DocNúmero, Dirección, Teléfono1, SWEmpleado, "
                                    "NombreContacto) VALUES "
                                    "(50, 'Restaurante D''Ana | Sede 2', '800555', 'Cl 10 # 4-21', '6047770000', 0, ''), "
                                    "(51, 'Casino El Cedro', '800556', 'Cra 7 # 1-1', '6040000000', 0, ''), "
                                    "(60, 'Lácteos O''Brien', '900777', 'Km 3 vía Rionegro', '6045551234', 0, 'Rosa Gil'), "
                                    "(9, 'Marta Mesera', '1010', '', '', 1, '')"));
        c_->Ejecutar(QStringLiteral("INSERT INTO Clientes (IdCliente, DíasFactura, IdVendedor) VALUES (50, 30, 9), (51, 30, 0)"));
        c_->Ejecutar(QStringLiteral("INSERT INTO Proveedores (IdProveedor, DíasFactura, FacturaIva) VALUES (60, 30, 1)"));
    }
    void TearDown() override {
        comun::VariablesBaseria().SWIvaIncluido.clear();
        AlTerminarDeudasIgualAlLibro::TearDown();
    }

    static QString Tabla(bool deCliente) { return deCliente ? QStringLiteral("NotasDebito") : QStringLiteral("NotasCrédito"); }
    // A note header as the header routines leave it (numbered, VAT charged), without lines.
    QString Nota(bool deCliente, long long número, long long empresa = 1, long long documento = 0) {
        // A number is the company's once: an earlier note of the test that holds it steps aside.
        c_->Ejecutar(QStringLiteral("UPDATE %1 SET Numeración = Numeración || '-' || IdNota WHERE IdEmpresa = ? "
                                    "AND SUBSTR(Numeración, 5) = ?")
                         .arg(Tabla(deCliente)),
                     {empresa, QStringLiteral("%1").arg(número, 8, 10, QLatin1Char('0'))});
        return c_->InsertarDevolviendoId(
                     QStringLiteral("INSERT INTO %1 (Numeración, CódigoNota, IdEmpresa, %2, IdFactura, Fecha, FacturarIva, "
                                    "IdUsuario) VALUES (?, ?, ?, ?, ?, ?, 1, 7)")
                         .arg(Tabla(deCliente), deCliente ? QStringLiteral("IdCliente") : QStringLiteral("IdProveedor")),
                     {QStringLiteral("%1%2%3")
                          .arg(deCliente ? "ND" : "NC")
                          .arg(empresa, 2, 10, QLatin1Char('0'))
                          .arg(número, 8, 10, QLatin1Char('0')),
                      QStringLiteral("%1").arg(número, 6, 10, QLatin1Char('0')), empresa, deCliente ? 50 : 60, documento,
                      QDate(2026, 12, 2)},
                     QStringLiteral("IdNota"))
            .TextoInvariante();
    }
    // A sale of three dishes and two sodas, saved and posted as its editor
    // saves it; `enviada`: the tax service holds it.
    QString Factura(long long cliente, bool enviada) {
        const QString id = c_->InsertarDevolviendoId(
                                 QStringLiteral("INSERT INTO Facturas (Numeración, CódigoFactura, IdEmpresa, FechaFactura, "
                                                "AplicarIva, IdCliente, IdUsuario, SwEnviado) VALUES (?, ?, 1, ?, 1, ?, 7, ?)"),
                                 {QStringLiteral("FE0100000%1").arg(++facturas_, 3, 10, QLatin1Char('0')),
                                  QStringLiteral("FE%1").arg(facturas_), QDate(2026, 11, 20), cliente, enviada ? 1 : 0},
                                 QStringLiteral("IdFactura"))
                               .TextoInvariante();
        c_->Ejecutar(QStringLiteral("INSERT INTO FacturasDetalles (IdFactura, IdUsuario, IdProducto, Cantidad, PrecioUnidad, "
                                    "IvaPorcentaje) VALUES (?, 7, 1, 3, 30000, 0.19), (?, 7, 2, 2, 3000, 0.19)"),
                     {id.toLongLong(), id.toLongLong()});
        c_->Ejecutar(basedatos::ProcedimientoDeTipo(1) + QStringLiteral(" ?"), {id});
        return id;
    }
    // Leaves a new document unsaved: discarded, as every new document the user leaves.
    void Dejar(SubNotaElectrónica& f) {
        diálogos_->respuestas.push_back(plataforma::Sí);
        f.Operación(0);
        EXPECT_TRUE(f.Cerrada());
    }
    static std::unique_ptr<SubNotaElectrónica> Editor(bool deCliente) {
        if (deCliente) return std::make_unique<SubNotasClientes_Elect>();
        return std::make_unique<SubNotasProveedores_Elect>();
    }
    static void Celda(telarin::GridEditable* g, int fila, int columna, const QString& campo, const Valor& valor,
                      const QString& datos) {
        g->MS()->FijarCelda(fila, columna);
        g->ClicCelda();
        if (!campo.isEmpty()) g->Save_Fields(campo, valor);
        emit g->CambioColumna(fila, columna, datos);
    }
    static void Elegir(telarin::TextBox* t, long long id, const QString& fila) {
        t->setText(Valor(id));
        emit t->CambioValor(Valor(fila));
    }
    // A product chosen on a new line by its code.
    static void NuevaLínea(SubNotaElectrónica& f, const char* producto) {
        f.Operación(2);
        const int fila = f.MS->CantidadRegistros() - 1;
        Celda(f.MS, fila, 0, QStringLiteral("IdProducto"), Valor(QString::fromUtf8(producto).section(u'|', 0, 0).toLongLong()),
              QString::fromUtf8(producto));
    }
    // A withholding row whose concept the user chose in the grid.
    static void ElegirConcepto(SubNotaElectrónica& f, int concepto) {
        f.NuevaRetención();
        const int fila = f.MsRetenciones->CantidadRegistros() - 1;
        f.MsRetenciones->Save_Fields(QStringLiteral("IdConcepto"), Valor(concepto));
        const char* filaConcepto = concepto == 9   ? "9|Retención de IVA|0.15|50000|2"
                                   : concepto == 2 ? "2|Retención compras|0.025|50000|1"
                                                   : "1|Retención servicios|0.04|100000|1";
        emit f.MsRetenciones->CambioColumna(fila, 0, QString::fromUtf8(filaConcepto));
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
    // Everything a note can write.
    QStringList Todo() {
        QStringList t;
        for (const char* tabla : {"NotasDebito", "NotasDebitoDetalles", "NotasCrédito", "NotasCréditoDetalles",
                                  "RetencionesDocumentos", "FacturasDescuentos", "ProductosSeriales", "AsientosContables"})
            t += Filas(QStringLiteral("SELECT * FROM %1 ORDER BY 1").arg(QString::fromUtf8(tabla)));
        return t;
    }
    std::string Mensajes() {
        QStringList t;
        for (const auto& m : diálogos_->mensajes) t << m.texto;
        return t.join(u'\n').toStdString();
    }
    QString Png(const QString& nombre) {
        return QDir(QCoreApplication::applicationDirPath())
            .filePath(QStringLiteral("%1_%2.png").arg(nombre, pruebas::NombreMotor(GetParam())));
    }
    int facturas_ = 0;
};

// A note as a bookkeeper makes it: two withholding concepts and one below its
// threshold, a dish with a 10 % discount in the line panel, sodas at 5 % VAT
// with a typed price and a discount amount from the line dialog, an after-tax
// discount. The totals, the withholdings (document rule) and the net; saving
// stores them on the header and the lines and posts a balanced entry whose
// party line is what the note settles.
TEST_P(NotasElectrónicas, TotalesRetencionesDescuentosYAsiento) {
    struct Caso {
        const char* nombre;
        bool deCliente;
        const char* ivaIncluido;  // the system's prices include VAT
        int facturarIva;
        // gross, line discounts, taxes, base, withholdings, net
        std::array<const char*, 6> totales;
        const char* parte;  // the party's line of the entry
    };
    const Caso casos[] = {
        // A product picked comes as the purchase editor takes it (its cost as it
        // is) or as the invoice editor does (its list price, VAT taken out where
        // prices include it); the soda's price is typed with its VAT.
        {"proveedor, precios con IVA", false, "1", 1, {"70000", "5500", "8265", "64500", "2852.25", "67412.75"},
         "220505 D 67412.75"},
        {"cliente, precios con IVA", true, "1", 1, {"90000", "7500", "11685", "82500", "3815.25", "91685"},
         "130505 C 87869.75"},
        {"proveedor sin IVA", false, "0", 0, {"71500", "5500", "0", "66000", "1650", "61850"}, "220505 D 61850"},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        comun::VariablesBaseria().SWIvaIncluido = QString::fromUtf8(k.ivaIncluido);
        const QString id = Nota(k.deCliente, 5);
        QStringList pedidos;
        AbridorTemporal línea(k.deCliente ? QStringLiteral("Desc_NDetalleCliente") : QStringLiteral("Desc_NDetalleProveedor"),
                              [&](const QStringList& a) {
                                  pedidos << a.value(2);
                                  return QStringLiteral("1500");
                              });
        AbridorTemporal global(k.deCliente ? QStringLiteral("Desc_GlobalNClientes") : QStringLiteral("Desc_GlobalNProveedor"),
                               [&](const QStringList& a) {
                                   EXPECT_EQ(a.value(0), id);
                                   return QStringLiteral("2500");
                               });
        auto f = Editor(k.deCliente);
        f->Abrir(id, 0, 0);
        const int iva = k.deCliente ? int(SubNotasClientes_Elect::kFacturarIva) : int(SubNotasProveedores_Elect::kFacturarIva);
        f->Txt[std::size_t(iva)]->setText(Valor(k.facturarIva));
        emit f->Txt[std::size_t(iva)]->CambioValor(Valor(k.facturarIva));
        for (int concepto : {1, 2, 9}) ElegirConcepto(*f, concepto);
        NuevaLínea(*f, kBandeja);
        Celda(f->MS, 0, 2, QStringLiteral("Cantidad"), Valor(D("2")), QStringLiteral("2"));
        f->Operación(5);  // the line panel: 10 % discount
        ASSERT_FALSE(f->FondoLínea->isHidden());
        f->TConf[0]->setText(Valor(D("0.1")));
        f->Operación(5);
        ASSERT_TRUE(f->FondoLínea->isHidden()) << Mensajes();
        NuevaLínea(*f, kGaseosa);
        Celda(f->MS, 1, 2, QStringLiteral("Cantidad"), Valor(D("3")), QStringLiteral("3"));
        Celda(f->MS, 1, 5, QStringLiteral("IdTipoImpuesto"), Valor(2), QStringLiteral("2|IVA 5%|0.05"));
        Celda(f->MS, 1, 4, QStringLiteral("PrecioUnidad"), Valor(D("10500")), QStringLiteral("10500"));
        f->Operación(6);  // the line's discount amount
        f->DescuentoGlobal();
        // The line dialog was offered the soda line's gross.
        EXPECT_EQ(pedidos, QStringList{k.ivaIncluido[0] == '1' ? QStringLiteral("30000") : QStringLiteral("31500")});
        EXPECT_EQ(f->Bruto(), D(k.totales[0]));
        EXPECT_EQ(f->DescuentoÍtems(), D(k.totales[1]));
        EXPECT_EQ(f->Impuestos(), D(k.totales[2]));
        EXPECT_EQ(f->Totales()[SubNotaElectrónica::SubTotal], D(k.totales[3]));
        EXPECT_EQ(f->Retenciones(), D(k.totales[4]));
        EXPECT_EQ(f->Neto(), D(k.totales[5]));
        EXPECT_EQ(f->TxtTotales[SubNotaElectrónica::TotalNeto]->Text().Decimal(), D(k.totales[5]));
        // The concept below its threshold withholds nothing; VAT withheld is on the taxes.
        const QString clave = k.deCliente ? QStringLiteral("IdNotaC") : QStringLiteral("IdNotaP");
        EXPECT_EQ(Uno(QStringLiteral("SELECT ValorRetencion FROM RetencionesDocumentos WHERE %1 = ? AND IdConcepto = 1").arg(clave),
                      {id.toLongLong()})
                      .Decimal(),
                  Decimal());
        EXPECT_EQ(Uno(QStringLiteral("SELECT BaseCalculoImpuesto FROM RetencionesDocumentos WHERE %1 = ? AND IdConcepto = 9").arg(clave),
                      {id.toLongLong()})
                      .Decimal(),
                  D(k.totales[2]));

        f->Operación(1);
        ASSERT_TRUE(f->Cerrada()) << Mensajes();
        EXPECT_EQ(f->Resultado(), id);
        const char* columnas[] = {"SubTotalBruto", "Des_Antes_Impuestos", "ValorImpuesto", "SubTotalBaseImpuestos", "ValorRetención"};
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(Uno(QStringLiteral("SELECT %1 FROM %2 WHERE IdNota = ?").arg(QString::fromUtf8(columnas[i]), Tabla(k.deCliente)),
                          {id.toLongLong()})
                          .Decimal(),
                      D(k.totales[std::size_t(i == 4 ? 4 : i)]))
                << columnas[i];
        EXPECT_EQ(Uno(QStringLiteral("SELECT Descuento FROM %1 WHERE IdNota = ?").arg(Tabla(k.deCliente)), {id.toLongLong()}).Decimal(),
                  D("2500"));
        EXPECT_EQ(Uno(QStringLiteral("SELECT SUM(SubTotalNeto) FROM %1Detalles WHERE IdNota = ?").arg(Tabla(k.deCliente)),
                      {id.toLongLong()})
                      .Decimal(),
                  D(k.totales[2]) + D(k.totales[3]));
        bool cuadra = false;
        const QStringList asiento = LíneasAsiento(k.deCliente ? 8 : 7, id.toLongLong(), &cuadra);
        EXPECT_TRUE(cuadra) << asiento.join(u'\n').toStdString();
        EXPECT_TRUE(asiento.contains(QString::fromUtf8(k.parte))) << asiento.join(u'\n').toStdString();
    }
}

// A withholding whose base equals its threshold: the row rule (>) gives 0 when
// the concept is chosen, the document rule (>=) the full product at the next
// recomputation, unrounded.
TEST_P(NotasElectrónicas, RetenciónEnElUmbral) {
    for (bool deCliente : {false, true}) {
        SCOPED_TRACE(deCliente ? "cliente" : "proveedor");
        comun::VariablesBaseria().SWIvaIncluido = QStringLiteral("0");
        c_->Ejecutar(QStringLiteral("UPDATE Retenciones_FE SET BaseCobro = 35700.5 WHERE IdRetencion = 2"));
        const QString id = Nota(deCliente, 5);
        auto f = Editor(deCliente);
        f->Abrir(id, 0, 0);
        NuevaLínea(*f, kBandeja);
        Celda(f->MS, 0, 4, QStringLiteral("PrecioUnidad"), Valor(D("35700.5")), QStringLiteral("35700.5"));
        f->NuevaRetención();
        f->MsRetenciones->Save_Fields(QStringLiteral("IdConcepto"), Valor(2));
        emit f->MsRetenciones->CambioColumna(0, 0, QStringLiteral("2|Retención compras|0.025|35700.5|1"));
        EXPECT_EQ(f->Retenciones(), Decimal());
        f->Recalcular();
        EXPECT_EQ(f->Retenciones(), D("892.5125"));
        f->Operación(1);
        ASSERT_TRUE(f->Cerrada()) << Mensajes();
        bool cuadra = false;
        LíneasAsiento(deCliente ? 8 : 7, id.toLongLong(), &cuadra);
        EXPECT_TRUE(cuadra);
    }
}

// A per-thousand rate is applied as it is, by the row rule and the document
// rule alike, not as four places would round it (0.0097).
TEST_P(NotasElectrónicas, RetenciónPorMil) {
    c_->Ejecutar(QStringLiteral("INSERT INTO Retenciones_FE (IdRetencion, Retencion, Porcentaje, BaseCobro, IdClasificacion) "
                                "VALUES (4, 'ReteICA 9,66 por mil', 0.00966, 0, 4)"));
    for (bool deCliente : {false, true}) {
        SCOPED_TRACE(deCliente ? "cliente" : "proveedor");
        comun::VariablesBaseria().SWIvaIncluido = QStringLiteral("0");
        const QString id = Nota(deCliente, 5);
        auto f = Editor(deCliente);
        f->Abrir(id, 0, 0);
        NuevaLínea(*f, kBandeja);
        Celda(f->MS, 0, 4, QStringLiteral("PrecioUnidad"), Valor(D("35000")), QStringLiteral("35000"));
        f->NuevaRetención();
        f->MsRetenciones->Save_Fields(QStringLiteral("IdConcepto"), Valor(4));
        emit f->MsRetenciones->CambioColumna(0, 0, QStringLiteral("4|ReteICA 9,66 por mil|0,00966|0|4"));
        const Decimal retenido = D("35000") * D("966") / D("100000");
        EXPECT_EQ(f->Retenciones(), retenido);
        f->Recalcular();
        EXPECT_EQ(f->Retenciones(), retenido);
        f->Operación(1);
        ASSERT_TRUE(f->Cerrada()) << Mensajes();
        EXPECT_EQ(plataforma::DecimalFino::DesdeValor(Uno(QStringLiteral("SELECT Porcentaje FROM RetencionesDocumentos WHERE "
                                                                  "IdConcepto = 4 ORDER BY Id DESC"))),
                  *plataforma::DecimalFino::Leer(QStringLiteral("0.00966")));
        EXPECT_EQ(Uno(QStringLiteral("SELECT ValorRetencion FROM RetencionesDocumentos WHERE IdConcepto = 4 ORDER BY Id DESC"))
                      .Decimal(),
                  retenido);
    }
}

// Changing the company renumbers the note ("NC"/"ND", two company digits, eight
// number digits) after that company's highest note; back to the first company
// restores numbering and code; saving on another company stores its number.
// The supplier's document box follows the code.
TEST_P(NotasElectrónicas, RenumeraciónPorEmpresa) {
    for (bool deCliente : {true, false}) {
        SCOPED_TRACE(deCliente ? "ND" : "NC");
        const QString prefijo = deCliente ? QStringLiteral("ND") : QStringLiteral("NC");
        const QString id = Nota(deCliente, 5);
        Nota(deCliente, 7, 2);
        auto f = Editor(deCliente);
        f->Abrir(id, 0, 0);
        NuevaLínea(*f, kBandeja);
        const int empresa = deCliente ? int(SubNotasClientes_Elect::kEmpresa) : int(SubNotasProveedores_Elect::kEmpresa);
        const int numeración = deCliente ? int(SubNotasClientes_Elect::kNumeración) : int(SubNotasProveedores_Elect::kNumeración);
        struct Paso {
            long long empresa;
            QString numeración, código;
        };
        const Paso pasos[] = {{2, prefijo + QStringLiteral("0200000008"), QStringLiteral("000008")},
                              {3, prefijo + QStringLiteral("0300000001"), QStringLiteral("000001")},
                              {1, prefijo + QStringLiteral("0100000005"), QStringLiteral("000005")},
                              {2, prefijo + QStringLiteral("0200000008"), QStringLiteral("000008")}};
        for (const Paso& s : pasos) {
            Elegir(f->Txt[std::size_t(empresa)], s.empresa, QStringLiteral("%1|Empresa").arg(s.empresa));
            EXPECT_EQ(f->Txt[std::size_t(numeración)]->Text().Texto(), s.numeración) << s.empresa;
            EXPECT_EQ(f->LblCódigo->text(), s.código);
            if (!deCliente) {
                EXPECT_EQ(f->Txt[SubNotasProveedores_Elect::kDocumentoProveedor]->Text().Texto(), s.código); }
        }
        f->Operación(1);
        ASSERT_TRUE(f->Cerrada()) << Mensajes();
        EXPECT_EQ(Filas(QStringLiteral("SELECT Numeración, CódigoNota, IdEmpresa FROM %1 WHERE IdNota = ?").arg(Tabla(deCliente)),
                        {id.toLongLong()}),
                  QStringList{prefijo + QStringLiteral("0200000008|000008|2")});
        if (!deCliente) {
            EXPECT_EQ(Uno(QStringLiteral("SELECT DocumentoProveedor FROM NotasCrédito WHERE IdNota = ?"), {id.toLongLong()}).Texto(),
                      "000008"); }
    }
}

// A customer note against an electronic invoice: the invoice box lists only
// the invoices the tax service holds of the note's customer and company, and
// choosing another customer empties it; the note never returns more than the
// invoice sold, and then writes nothing.
TEST_P(NotasElectrónicas, ContraUnaFacturaElectrónica) {
    const QString enviada = Factura(50, true);
    Factura(50, false);
    const QString deOtro = Factura(51, true);
    const QString id = Nota(true, 5);
    c_->Ejecutar(QStringLiteral("UPDATE NotasDebito SET IdCliente = 51, IdFactura = ? WHERE IdNota = ?"),
                 {deOtro.toLongLong(), id.toLongLong()});
    SubNotasClientes_Elect f;
    f.Abrir(id, 0, 0);
    Elegir(f.Txt[SubNotasClientes_Elect::kCliente], 50, QStringLiteral("50|Restaurante D'Ana | Sede 2|Cl 10 # 4-21|6047770000|30|0|0|9"));
    EXPECT_EQ(f.Txt[SubNotasClientes_Elect::kFactura]->Text().Entero(), 0);
    EXPECT_EQ(f.Txt[SubNotasClientes_Elect::kVendedor]->Text().Entero(), 9);
    EXPECT_EQ(f.Txt[SubNotasClientes_Elect::kDirección]->Text().Texto(), "Cl 10 # 4-21");
    const QString filtro = f.Txt[SubNotasClientes_Elect::kFactura]->FiltroCombo();
    EXPECT_EQ(Filas(QStringLiteral("SELECT IdFactura FROM FacturaElectronica WHERE %1").arg(filtro)), QStringList{enviada});
    Elegir(f.Txt[SubNotasClientes_Elect::kFactura], enviada.toLongLong(), enviada + QStringLiteral("|FE1"));
    NuevaLínea(f, kBandeja);
    Celda(f.MS, 0, 2, QStringLiteral("Cantidad"), Valor(D("4")), QStringLiteral("4"));
    ASSERT_TRUE(f.MS->GrabarRegistros());
    const QStringList antes = Todo();
    diálogos_->Limpiar();
    f.Operación(1);
    EXPECT_FALSE(f.Cerrada());
    EXPECT_TRUE(diálogos_->Mostró("devuelven 4 de «Bandeja paisa» y la factura sólo tiene 3")) << Mensajes();
    EXPECT_EQ(Todo(), antes);
    Celda(f.MS, 0, 2, QStringLiteral("Cantidad"), Valor(D("1")), QStringLiteral("1"));
    Celda(f.MS, 0, 4, QStringLiteral("PrecioUnidad"), Valor(D("30000")), QStringLiteral("30000"));
    f.Operación(1);
    ASSERT_TRUE(f.Cerrada()) << Mensajes();
    EXPECT_EQ(Filas(QStringLiteral("SELECT IdCliente, IdFactura FROM NotasDebito WHERE IdNota = ?"), {id.toLongLong()}),
              QStringList{QStringLiteral("50|") + enviada});
    bool cuadra = false;
    EXPECT_TRUE(LíneasAsiento(8, id.toLongLong(), &cuadra).contains(QStringLiteral("130505 C 35700")));
    EXPECT_TRUE(cuadra);
}

// An electronic note tied to an invoice gives back one unit of the invoice's
// line, the product picked and nothing else typed: the price, discount and tax
// the invoice charged (three dishes at 30,000 with 19 % VAT and 10 % off), not
// the product's list price today (35,700), whether or not the company's prices
// include VAT. Each amount of its entry is a third of the invoice's; the
// receipt for the rest leaves the customer at 0 and the VAT account at two
// thirds of the invoice's.
TEST_P(NotasElectrónicas, UnaUnidadDeLaFacturaValeUnaUnidadDeSuLínea) {
    int n = 0;
    for (const char* ivaIncluido : {"0", "1"}) {
        SCOPED_TRACE(std::string("precios con IVA: ") + ivaIncluido);
        ++n;
        comun::VariablesBaseria().SWIvaIncluido = QString::fromUtf8(ivaIncluido);
        const long long factura =
            c_->InsertarDevolviendoId(QStringLiteral("INSERT INTO Facturas (Numeración, CódigoFactura, IdEmpresa, FechaFactura, "
                                                     "AplicarIva, IdCliente, IdUsuario, SwEnviado) VALUES (?, ?, 1, ?, 1, 50, 7, 1)"),
                                      {QStringLiteral("FE01000008%1").arg(n, 2, 10, QLatin1Char('0')), QStringLiteral("FE8%1").arg(n),
                                       QDate(2026, 11, 20)},
                                      QStringLiteral("IdFactura"))
                .Entero();
        c_->Ejecutar(QStringLiteral("INSERT INTO FacturasDetalles (IdFactura, IdUsuario, IdProducto, Cantidad, PrecioUnidad, "
                                    "Descuento, IvaPorcentaje) VALUES (?, 7, 1, 3, 30000, 0.1, 0.19)"),
                     {factura});
        c_->Ejecutar(basedatos::ProcedimientoDeTipo(1) + QStringLiteral(" ?"), {QString::number(factura)});
        const QString id = Nota(true, 10 + n);
        SubNotasClientes_Elect f;
        f.Abrir(id, 0, 0);
        Elegir(f.Txt[SubNotasClientes_Elect::kCliente], 50, QStringLiteral("50|Restaurante D'Ana | Sede 2|Cl 10 # 4-21|6047770000|30|0|0|9"));
        Elegir(f.Txt[SubNotasClientes_Elect::kFactura], factura, QString::number(factura) + QStringLiteral("|FE8"));
        NuevaLínea(f, kBandeja);
        ASSERT_TRUE(f.MS->GrabarRegistros());
        f.Operación(1);
        ASSERT_TRUE(f.Cerrada()) << Mensajes();
        QStringList esperado;
        for (const QString& l : LíneasAsiento(1, factura)) {
            QString cuenta = l.section(u' ', 0, 0);
            if (cuenta.startsWith(QLatin1String("41"))) cuenta = QStringLiteral("4175");  // a sale comes back as a return
            esperado << QStringLiteral("%1 %2 %3")
                            .arg(cuenta, l.section(u' ', 1, 1) == QLatin1String("D") ? "C" : "D",
                                 (*Decimal::Leer(l.section(u' ', 2, 2)) / Decimal(3)).Texto());
        }
        esperado.sort();
        QStringList nota;
        for (const QString& l : LíneasAsiento(8, id.toLongLong()))
            nota << (l.startsWith(QLatin1String("41")) ? QStringLiteral("4175") + l.mid(l.indexOf(u' ')) : l);
        nota.sort();
        EXPECT_EQ(nota, esperado);
        // The rest paid.
        const Decimal debe = Uno(QStringLiteral("SELECT Debe FROM FacturasConsulta WHERE IdFactura = ?"), {factura}).Decimal();
        const long long recibo = c_->InsertarDevolviendoId(
                                       QStringLiteral("INSERT INTO RecibosCaja (CódigoPago, CódigoRecibo, IdEmpresa, IdCliente, "
                                                      "IdUsuario, IdCuenta, FechaPago, SwAnulado) VALUES (?, ?, 1, 50, 7, 1, ?, 0)"),
                                       {QStringLiteral("RC01000008%1").arg(n, 2, 10, QLatin1Char('0')), QStringLiteral("8%1").arg(n),
                                        QDate(2026, 12, 3)},
                                       QStringLiteral("IdPago"))
                                   .Entero();
        c_->Ejecutar(QStringLiteral("INSERT INTO Reciboscajadetalle (IdPago, IdFactura, IdTercero, Debe, Valor, Retención, "
                                    "Descuento) VALUES (?, ?, 50, ?, ?, 0, 0)"),
                     {recibo, factura, debe, debe});
        c_->Ejecutar(basedatos::ProcedimientoDeTipo(3) + QStringLiteral(" ?"), {QString::number(recibo)});
        const auto saldo = [&](const char* cuenta) {
            return Uno(QStringLiteral("SELECT COALESCE(SUM(d.Débito - d.Crédito), 0) FROM AsientosContablesDetalles d JOIN "
                                      "AsientosContables a ON a.Id = d.Id WHERE d.IdPuc = ? AND ((a.TipoDocumento = 1 AND "
                                      "a.IdRegistro = ?) OR (a.TipoDocumento = 8 AND a.IdRegistro = ?) OR (a.TipoDocumento = 3 "
                                      "AND a.IdRegistro = ?))"),
                       {QString::fromLatin1(cuenta), factura, id.toLongLong(), recibo})
                .Decimal();
        };
        EXPECT_EQ(saldo("130505"), Decimal());
        const Decimal ivaFactura =
            Uno(QStringLiteral("SELECT COALESCE(SUM(d.Crédito - d.Débito), 0) FROM AsientosContablesDetalles d JOIN "
                               "AsientosContables a ON a.Id = d.Id WHERE d.IdPuc = '240805' AND a.TipoDocumento = 1 AND "
                               "a.IdRegistro = ?"),
                {factura})
                .Decimal();
        EXPECT_GT(ivaFactura, Decimal());
        EXPECT_EQ(-saldo("240805"), ivaFactura * Decimal(2) / Decimal(3));
    }
}

// A package chosen on a line prices it by the rule of a product picked: a
// customer note tied to an invoice that sold sodas by the box of 24 (10 % off)
// takes that line's price, discount and rate for the box, whatever the list
// price; a supplier note tied to no purchase takes the box's cost, never the
// sale price; a package the invoice does not hold is priced as the invoice
// editor would (the box's list price, VAT taken out where prices include it).
TEST_P(NotasElectrónicas, ElEmpaqueElegidoTomaElPrecioDeLaLíneaODelEditor) {
    c_->Ejecutar(QStringLiteral("INSERT INTO ProductosEmpaques (Id, NombreEmpaque, UnidadesxEmpaque) VALUES "
                                "(5, 'Caja x 24', 24), (6, 'Paca x 12', 12)"));
    const long long factura =
        c_->InsertarDevolviendoId(QStringLiteral("INSERT INTO Facturas (Numeración, CódigoFactura, IdEmpresa, FechaFactura, "
                                                 "AplicarIva, IdCliente, IdUsuario, SwEnviado) VALUES ('FE0100000901', 'FE901', 1, "
                                                 "?, 1, 50, 7, 1)"),
                                  {QDate(2026, 11, 20)}, QStringLiteral("IdFactura"))
            .Entero();
    c_->Ejecutar(QStringLiteral("INSERT INTO FacturasDetalles (IdFactura, IdUsuario, IdProducto, Cantidad, IdEmpaque, "
                                "UnidadesxEmpaque, PrecioUnidad, Descuento, IvaPorcentaje) VALUES (?, 7, 2, 2, 5, 24, 60000, 0.1, "
                                "0.19)"),
                 {factura});
    c_->Ejecutar(basedatos::ProcedimientoDeTipo(1) + QStringLiteral(" ?"), {QString::number(factura)});
    const auto línea = [&](const QString& nota, bool deCliente) {
        plataforma::Registros r = c_->Consultar(
            QStringLiteral("SELECT PrecioUnidad, Descuento, IvaPorcentaje FROM %1Detalles WHERE IdNota = ?").arg(Tabla(deCliente)),
            {nota.toLongLong()});
        return QStringLiteral("%1 d%2 iva%3")
            .arg(r.Campo(0).Decimal().Texto(), r.Campo(1).Decimal().Texto(), r.Campo(2).Decimal().Texto());
    };
    struct Caso {
        const char* nombre;
        bool deCliente;
        bool atada;
        const char* ivaIncluido;
        long long empaque;
        QString esperado;  // price, discount and VAT rate of the line
    };
    const Valor costoCaja = Uno(QStringLiteral("SELECT Precio_Compra(2, 0, 5)"));
    const Caso casos[] = {
        {"cliente, la caja de la factura", true, true, "1", 5, QStringLiteral("60000 d0.1 iva0.19")},
        {"cliente, una paca que la factura no tiene", true, true, "0", 6,
         QStringLiteral("%1 d0 iva0.19").arg((D("3570") * D("12")).Texto())},
        {"proveedor sin compra, la caja a su costo", false, false, "1", 5,
         QStringLiteral("%1 d0 iva0.19").arg(costoCaja.Decimal().Texto())},
    };
    int n = 0;
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        comun::VariablesBaseria().SWIvaIncluido = QString::fromUtf8(k.ivaIncluido);
        const QString id = Nota(k.deCliente, 30 + ++n, 1, k.atada ? factura : 0);
        auto f = Editor(k.deCliente);
        f->Abrir(id, 0, 0);
        NuevaLínea(*f, kGaseosa);
        Celda(f->MS, 0, 3, QStringLiteral("IdEmpaque"), Valor(k.empaque),
              QStringLiteral("%1|Empaque|%2").arg(k.empaque).arg(k.empaque == 5 ? 24 : 12));
        ASSERT_TRUE(f->MS->GrabarRegistros());
        EXPECT_EQ(línea(id, k.deCliente).toStdString(), k.esperado.toStdString());
        Dejar(*f);
    }
}

// Serial lines: a customer's product that requires serials asks for them when
// chosen (their count is the quantity; a dialog left without serials keeps
// it), a line with serials is not deleted, and the real serial list records the
// units returned on the customer's line; the supplier's command asks with its
// kind and the line's warehouse.
TEST_P(NotasElectrónicas, LíneasConSeriales) {
    const QString id = Nota(true, 5);
    {
        QStringList llamadas;
        QString respuesta = QStringLiteral("2");
        AbridorTemporal seriales(QStringLiteral("SubProductoIngresarSerial"), [&](const QStringList& a) {
            llamadas << a.join(u',');
            if (respuesta.toInt() > 0)
                c_->Ejecutar(QStringLiteral("INSERT INTO ProductosSeriales (IdNotaDébitoDetalle, IdProducto, Serial, SwInventario) "
                                            "VALUES (?, 3, 'SN-1', 1), (?, 3, 'SN-2', 1)"),
                             {a.value(0).toLongLong(), a.value(0).toLongLong()});
            return respuesta;
        });
        SubNotasClientes_Elect f;
        f.Abrir(id, 0, 0);
        NuevaLínea(f, kDatáfono);
        const QString número = f.MS->Fields(QStringLiteral("Número"));
        EXPECT_EQ(llamadas, QStringList{número + QStringLiteral(",3,3,0,0")});
        EXPECT_EQ(Uno(QStringLiteral("SELECT Cantidad FROM NotasDebitoDetalles WHERE IdNota = ?"), {id.toLongLong()}).Decimal(), D("2"));
        respuesta = QStringLiteral("0");
        f.Operación(8);
        EXPECT_EQ(Uno(QStringLiteral("SELECT Cantidad FROM NotasDebitoDetalles WHERE IdNota = ?"), {id.toLongLong()}).Decimal(), D("2"));
        diálogos_->Limpiar();
        f.Operación(3);
        EXPECT_TRUE(diálogos_->Mostró("El Producto tiene asosciado uno o mas seriales y por eso no es posible borrarlo"));
        EXPECT_EQ(f.MS->CantidadRegistros(), 1);
        f.Operación(1);
        ASSERT_TRUE(f.Cerrada()) << Mensajes();
    }
    {
        const QString nota = Nota(false, 6);
        QStringList llamadas;
        AbridorTemporal seriales(QStringLiteral("SubProductoIngresarSerial"), [&](const QStringList& a) {
            llamadas << a.join(u',');
            return QStringLiteral("1");
        });
        SubNotasProveedores_Elect g;
        g.Abrir(nota, 1, 0);  // the new note the header routine made
        NuevaLínea(g, kDatáfono);
        EXPECT_TRUE(llamadas.isEmpty());  // the supplier's note asks on its command
        g.MS->Save_Fields(QStringLiteral("IdBodega"), Valor(4));
        g.Operación(7);
        EXPECT_EQ(llamadas, QStringList{g.MS->Fields(QStringLiteral("Número")) + QStringLiteral(",3,4,4,0")});
        EXPECT_EQ(Uno(QStringLiteral("SELECT Cantidad FROM NotasCréditoDetalles WHERE IdNota = ?"), {nota.toLongLong()}).Decimal(),
                  D("1"));
        Dejar(g);
    }
    // The real serial list.
    const QString otra = Nota(true, 7);
    SubNotasClientes_Elect f;
    f.Abrir(otra, 1, 0);  // the new note the header routine made
    bool visto = false;
    baseria::ConductorModal conductor([&](QDialog& d) {
        auto* s = dynamic_cast<baseria::SubProductoIngresarSerial*>(&d);
        ASSERT_NE(s, nullptr);
        visto = true;
        s->AgregarRegistro(QStringLiteral("DT-SN-0001"), QStringLiteral("356938035643809"), QStringLiteral("0"));
        s->AgregarRegistro(QStringLiteral("DT-SN-0002"), QStringLiteral("356938035643817"), QStringLiteral("0"));
        s->AgregarRegistro(QStringLiteral("DT-SN-0003"), QStringLiteral("356938035643825"), QStringLiteral("0"));
        s->Operación(1);
    });
    NuevaLínea(f, kDatáfono);
    EXPECT_TRUE(visto);
    EXPECT_EQ(Uno(QStringLiteral("SELECT Cantidad FROM NotasDebitoDetalles WHERE IdNota = ?"), {otra.toLongLong()}).Decimal(), D("3"));
    EXPECT_EQ(Contar(QStringLiteral("ProductosSeriales"),
                     QStringLiteral("IdNotaDébitoDetalle = (SELECT Número FROM NotasDebitoDetalles WHERE IdNota = ?) "
                                    "AND IdProducto = 3"),
                     {otra.toLongLong()}),
              3);
    Dejar(f);
}

// The discounts through the real discount window: a supplier line's amount and
// a customer note's after-tax discount, each kept as a discount row of its key.
TEST_P(NotasElectrónicas, DescuentosConLaVentanaReal) {
    c_->Ejecutar(QStringLiteral("INSERT INTO Conf_DescuentosConceptos (Id, Descripcion) VALUES (1, 'Devolución pactada')"));
    comun::VariablesBaseria().SWIvaIncluido = QStringLiteral("0");
    QString base;
    baseria::ConductorModal conductor([&](QDialog& d) {
        auto* a = dynamic_cast<baseria::SubAutorizacionDescuento*>(&d);
        ASSERT_NE(a, nullptr);
        base = a->TextoTxt(3);
        a->FijarTxt(0, QStringLiteral("9"));
        a->FijarTxt(1, QStringLiteral("1"));
        a->FijarTxt(2, QStringLiteral("Avería 'leve' | caja 3"));
        a->FijarTxt(5, QStringLiteral("1500"));
        a->Operación(1);
    });
    const QString nota = Nota(false, 5);
    SubNotasProveedores_Elect f;
    f.Abrir(nota, 1, 0);  // the new note the header routine made
    NuevaLínea(f, kGaseosa);
    Celda(f.MS, 0, 2, QStringLiteral("Cantidad"), Valor(D("3")), QStringLiteral("3"));
    f.Operación(6);
    for (const auto& m : diálogos_->mensajes) ADD_FAILURE() << m.texto.toStdString();
    EXPECT_EQ(base, "5.400,0");  // three sodas at their cost
    EXPECT_EQ(Uno(QStringLiteral("SELECT ValorDescuento FROM NotasCréditoDetalles WHERE IdNota = ?"), {nota.toLongLong()}).Decimal(),
              D("1500"));
    EXPECT_EQ(f.DescuentoÍtems(), D("1500"));
    EXPECT_EQ(Contar(QStringLiteral("FacturasDescuentos"),
                     QStringLiteral("IdDetalleNotaCredito = (SELECT Número FROM NotasCréditoDetalles WHERE IdNota = ?)"),
                     {nota.toLongLong()}),
              1);
    Dejar(f);
    const QString id = Nota(true, 6);
    SubNotasClientes_Elect g;
    g.Abrir(id, 0, 0);
    NuevaLínea(g, kBandeja);
    g.DescuentoGlobal();
    EXPECT_EQ(base, "35.700,0");
    EXPECT_EQ(g.Txt[SubNotasClientes_Elect::kDescuento]->Text().Decimal(), D("1500"));
    EXPECT_EQ(g.Neto(), D("35700") - D("1500") + D("6783"));
    EXPECT_EQ(Contar(QStringLiteral("FacturasDescuentos"), QStringLiteral("IdNotaDebito = ?"), {id.toLongLong()}), 1);
    g.Operación(1);
    ASSERT_TRUE(g.Cerrada()) << Mensajes();
    bool cuadra = false;
    const QStringList asiento = LíneasAsiento(8, id.toLongLong(), &cuadra);
    EXPECT_TRUE(cuadra);
    EXPECT_TRUE(asiento.contains(QStringLiteral("530535 C 1500"))) << asiento.join(u'\n').toStdString();
}

// Leaving a new note removes its lines, serials, withholdings and discounts and
// voids its numbered header; a changed note discarded is as it was; a locked
// note hides its writing commands and writes nothing.
TEST_P(NotasElectrónicas, SalirDescartarYBloquear) {
    for (bool deCliente : {false, true}) {
        SCOPED_TRACE(deCliente ? "cliente" : "proveedor");
        // Each side on an empty company, the last one's debts checked first.
        TearDown();
        SetUp();
        for (const char* t : {"RetencionesDocumentos", "ProductosSeriales", "FacturasDescuentos"})
            c_->Ejecutar(QStringLiteral("DELETE FROM ") + t);
        AbridorTemporal seriales(QStringLiteral("SubProductoIngresarSerial"), [&](const QStringList& a) {
            c_->Ejecutar(QStringLiteral("INSERT INTO ProductosSeriales (%1, IdProducto, Serial) VALUES (?, 3, 'SN-9')")
                             .arg(deCliente ? "IdNotaDébitoDetalle" : "IdNotasCrédito"),
                         {a.value(0).toLongLong()});
            return QStringLiteral("1");
        });
        AbridorTemporal descuento(deCliente ? QStringLiteral("Desc_NDetalleCliente") : QStringLiteral("Desc_NDetalleProveedor"),
                                  [&](const QStringList& a) {
                                      c_->Ejecutar(QStringLiteral("INSERT INTO FacturasDescuentos (%1, ValorDescuento) VALUES (?, 100)")
                                                       .arg(deCliente ? "IdDetalleNotaDebito" : "IdDetalleNotaCredito"),
                                                   {a.value(0).toLongLong()});
                                      return QStringLiteral("100");
                                  });
        const QString nueva = Nota(deCliente, 9);
        {
            auto f = Editor(deCliente);
            f->Abrir(nueva, 1, 0);
            NuevaLínea(*f, kDatáfono);
            f->Operación(deCliente ? 8 : 7);
            f->Operación(6);
            ElegirConcepto(*f, 2);
            NuevaLínea(*f, kGaseosa);
            f->Operación(0);
            EXPECT_EQ(f->Resultado(), "0");
        }
        EXPECT_EQ(Contar(Tabla(deCliente) + QStringLiteral("Detalles")), 0);
        EXPECT_EQ(Contar(QStringLiteral("RetencionesDocumentos")), 0);
        EXPECT_EQ(Contar(QStringLiteral("ProductosSeriales")), 0);
        EXPECT_EQ(Contar(QStringLiteral("FacturasDescuentos")), 0);
        EXPECT_EQ(Uno(QStringLiteral("SELECT SwAnulado FROM %1 WHERE IdNota = ?").arg(Tabla(deCliente)), {nueva.toLongLong()}).Entero(), 1);
        EXPECT_EQ(Contar(QStringLiteral("AsientosContables")), 0);

        // An existing note with a line, its serial, a withholding and a discount.
        const QString id = Nota(deCliente, 5);
        {
            auto f = Editor(deCliente);
            f->Abrir(id, 0, 0);
            NuevaLínea(*f, kDatáfono);
            f->Operación(deCliente ? 8 : 7);
            f->Operación(6);
            ElegirConcepto(*f, 2);
            f->Operación(1);
            ASSERT_TRUE(f->Cerrada()) << Mensajes();
        }
        const QStringList antes = Todo();
        {  // unchanged: nothing is written
            auto f = Editor(deCliente);
            f->Abrir(id, 0, 0);
            diálogos_->Limpiar();
            f->Operación(0);
            EXPECT_TRUE(f->Cerrada());
            EXPECT_TRUE(diálogos_->mensajes.empty()) << Mensajes();
        }
        EXPECT_EQ(Todo(), antes);
        {  // changed, discarded
            auto f = Editor(deCliente);
            f->Abrir(id, 0, 0);
            Celda(f->MS, 0, 2, QStringLiteral("Cantidad"), Valor(D("7")), QStringLiteral("7"));
            ElegirConcepto(*f, 9);
            NuevaLínea(*f, kGaseosa);
            f->Operación(deCliente ? 8 : 7);
            diálogos_->respuestas.push_back(plataforma::No);
            f->Operación(0);
            EXPECT_TRUE(f->Cerrada());
        }
        EXPECT_EQ(Todo(), antes);
        {  // an opening that cannot read the serials still discards only what it
           // wrote itself: a discard never puts an opening's copy back
            c_->Ejecutar(QStringLiteral("ALTER TABLE ProductosSeriales RENAME TO ProductosSerialesAparte"));
            auto f = Editor(deCliente);
            f->Abrir(id, 0, 0);
            c_->Ejecutar(QStringLiteral("ALTER TABLE ProductosSerialesAparte RENAME TO ProductosSeriales"));
            ElegirConcepto(*f, 9);
            diálogos_->respuestas.push_back(plataforma::No);
            f->Operación(0);
            EXPECT_TRUE(f->Cerrada()) << Mensajes();
        }
        EXPECT_EQ(Todo(), antes);
        {  // locked
            auto f = Editor(deCliente);
            f->Abrir(id, 0, 1);
            EXPECT_TRUE(f->MsRetenciones->LockGrid() != 0);
            for (QToolButton* b : f->Cmd) EXPECT_TRUE(b->isHidden());
            f->NuevaRetención();
            f->Operación(2);
            f->Operación(3);
            f->Operación(6);
            diálogos_->Limpiar();
            f->DescuentoGlobal();
            EXPECT_TRUE(diálogos_->Mostró("El documento ya esta registrado y no se puede agregar un desceunto"));
            f->Operación(0);
            EXPECT_TRUE(f->Cerrada());
        }
        EXPECT_EQ(Todo(), antes);
    }
}

// Both editors open through the public openers of the notes, show their note
// with its withholdings and line panel, and keep their captions clear.
// The command that shows the note's entry posts none for a locked note, nor
// for one dated in a closed month: it says there is none, and writes nothing.
TEST_P(NotasElectrónicas, VerDocumentoContableNoContabilizaBloqueadaNiEnMesCerrado) {
    QString visto;
    baseria::FijarVisorAsiento([&](const QString& a) { visto = a; });
    struct Caso {
        const char* nombre;
        bool deCliente;
        unsigned char bloquear;
        bool cierre;  // the note's month (2/12) closed on 31/12
    };
    const Caso casos[] = {{"de cliente bloqueada", true, 1, false},
                          {"de proveedor bloqueada", false, 1, false},
                          {"de cliente en mes cerrado", true, 0, true},
                          {"de proveedor en mes cerrado", false, 0, true}};
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        c_->Ejecutar(QStringLiteral("DELETE FROM Cont_CierreMes"));
        if (k.cierre)
            c_->Ejecutar(QStringLiteral("INSERT INTO Cont_CierreMes (IdEmpresa, Fecha) VALUES (1, ?)"), {QDate(2026, 12, 31)});
        const QString id = Nota(k.deCliente, 20 + (&k - casos));
        c_->Ejecutar(QStringLiteral("INSERT INTO %1Detalles (IdNota, IdUsuario, IdProducto, Cantidad, PrecioUnidad, "
                                    "IvaPorcentaje) VALUES (?, 7, 1, 2, 30000, 0.19)")
                         .arg(Tabla(k.deCliente)),
                     {id.toLongLong()});
        const QStringList antes = Todo();
        diálogos_->Limpiar();
        visto.clear();
        auto f = Editor(k.deCliente);
        f->Abrir(id, 0, k.bloquear);
        f->Operación(k.deCliente ? 9 : 8);
        EXPECT_TRUE(diálogos_->Mostró("Este documento no tiene asiento contable")) << Mensajes();
        EXPECT_TRUE(visto.isEmpty());
        EXPECT_EQ(Todo(), antes);
        f->Operación(0);
        EXPECT_TRUE(f->Cerrada());
        // A note without its entry, as an older database keeps one in a month
        // closed before it was posted: the one difference between the party's
        // debts and its ledger is the note's worth. The bookkeeper then voids it.
        const std::vector<pruebas_deudas::DiferenciaDeuda> diferencias = pruebas_deudas::DiferenciasDeudasLibro(*c_);
        ASSERT_EQ(diferencias.size(), 1u) << pruebas_deudas::DeudasIgualAlLibro(*c_).message();
        EXPECT_EQ(diferencias[0].parte, k.deCliente ? 50 : 60);
        EXPECT_EQ(diferencias[0].deudas - diferencias[0].libro,
                  Decimal() - Uno(QStringLiteral("SELECT Neto FROM %1 WHERE IdNota = ?")
                                      .arg(k.deCliente ? QStringLiteral("NotasDebitoConsulta") : QStringLiteral("NotasCréditoConsulta")),
                                  {id.toLongLong()})
                                  .Decimal());
        basedatos::AnularDocumentoContable(*c_, k.deCliente ? 8 : 7, id.toLongLong());
    }
    baseria::FijarVisorAsiento(nullptr);
}

// The two editors' invoice lists: the plain note offers any invoice of the
// customer that is not void, sent or not; the electronic one only the sent
// ones, and says why its list is empty when the customer has none. Their
// titles say which is which.
TEST_P(NotasElectrónicas, CadaNotaListaSusFacturasYLaElectrónicaDiceQuéLaVacía) {
    const QString noEnviada = Factura(50, false);
    const QString anulada = Factura(50, false);
    basedatos::AnularDocumentoContable(*c_, 1, anulada.toLongLong());
    EXPECT_EQ(baseria::notas::DescripciónNotasClientes().título, QStringLiteral("NOTA DEVOLUCIÓN CLIENTE"));
    EXPECT_EQ(baseria::notas::DescripciónNotasClientesElectrónicas().título,
              QStringLiteral("NOTA DEVOLUCIÓN CLIENTE ELECTRÓNICO"));
    {
        baseria::notas::SubNotasClientes f;
        f.Abrir(Nota(true, 6), 0, 0);
        Elegir(f.Txt[baseria::notas::SubNota::kParte], 50,
               QStringLiteral("50|Restaurante D'Ana | Sede 2|Cl 10 # 4-21|6047770000|30|0|0"));
        EXPECT_EQ(Filas(QStringLiteral("SELECT IdFactura FROM Facturas WHERE %1")
                            .arg(f.Txt[baseria::notas::SubNotasClientes::kFactura]->FiltroCombo())),
                  QStringList{noEnviada});
        f.Operación(0);
    }
    SubNotasClientes_Elect f;
    f.Abrir(Nota(true, 7), 0, 0);
    const auto elegir = [&](long long cliente) {
        Elegir(f.Txt[SubNotasClientes_Elect::kCliente], cliente,
               QStringLiteral("%1|Cliente|Cl 10 # 4-21|6047770000|30|0|0|9").arg(cliente));
    };
    struct Caso {
        const char* nombre;
        long long cliente;
        bool enviar;  // the invoice not sent is sent first
        const char* dice;
    } casos[] = {
        {"sólo facturas no enviadas", 50, false, "sólo lista las facturas enviadas como factura electrónica"},
        {"ninguna factura", 51, false, "no tiene facturas en esta empresa"},
        {"una factura enviada", 50, true, ""},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        if (k.enviar) c_->Ejecutar(QStringLiteral("UPDATE Facturas SET SwEnviado = 1 WHERE IdFactura = ?"), {noEnviada.toLongLong()});
        elegir(k.cliente);
        const bool vacía = Filas(QStringLiteral("SELECT IdFactura FROM FacturaElectronica WHERE %1")
                                     .arg(f.Txt[SubNotasClientes_Elect::kFactura]->FiltroCombo()))
                               .isEmpty();
        EXPECT_EQ(vacía, *k.dice != 0);
        EXPECT_EQ(f.LblSinFacturas->isVisibleTo(&f), vacía);
        EXPECT_TRUE(f.LblSinFacturas->text().contains(QString::fromUtf8(k.dice))) << f.LblSinFacturas->text().toStdString();
        if (k.cliente == 50 && !k.enviar) {
            f.resize(f.size());
            EXPECT_TRUE(f.grab().toImage().save(Png(QStringLiteral("nota_electronica_cliente_sin_facturas"))));
            // The line sits in the free band above the boxes, whole: it covers none.
            const QRect hace = f.LblSinFacturas->fontMetrics().boundingRect(
                QRect(0, 0, f.LblSinFacturas->contentsRect().width(), 1000), Qt::TextWordWrap, f.LblSinFacturas->text());
            EXPECT_LE(hace.height(), f.LblSinFacturas->contentsRect().height());
            EXPECT_GE(f.LblSinFacturas->y(), f.LblCódigo->y());
            // Between the company's name and the code's heading.
            EXPECT_GE(f.LblSinFacturas->x(),
                      f.LblEmpresa->x() + f.LblEmpresa->fontMetrics().horizontalAdvance(f.LblEmpresa->text()));
            for (QLabel* l : f.findChildren<QLabel*>())
                if (l->text() == QStringLiteral("CONSECUTIVO")) {
                    EXPECT_LT(f.LblSinFacturas->geometry().right(),
                              l->geometry().right() - l->fontMetrics().horizontalAdvance(l->text())); }
            for (telarin::TextBox* t : f.Txt)
                if (t->isVisibleTo(&f) && t->x() >= 0) { EXPECT_FALSE(t->geometry().intersects(f.LblSinFacturas->geometry())); }
        }
    }
    f.Operación(0);
}

TEST_P(NotasElectrónicas, SeAbrenPorLosAbridoresYSeVen) {
    comun::VariablesBaseria().SWIvaIncluido = QStringLiteral("0");
    for (bool deCliente : {false, true}) {
        SCOPED_TRACE(deCliente ? "cliente" : "proveedor");
        const QString id = Nota(deCliente, 5);
        {
            auto f = Editor(deCliente);
            f->Abrir(id, 0, 0);
            c_->Ejecutar(QStringLiteral("UPDATE %1 SET Dirección = 'Cl 10 # 4-21', Teléfono = '6047770000', "
                                        "Observación = 'Devuelve ''dos'' platos | mesa 4' WHERE IdNota = ?")
                             .arg(Tabla(deCliente)),
                         {id.toLongLong()});
            ElegirConcepto(*f, 2);
            ElegirConcepto(*f, 9);
            NuevaLínea(*f, kBandeja);
            NuevaLínea(*f, kGaseosa);
            Celda(f->MS, 1, 2, QStringLiteral("Cantidad"), Valor(D("6")), QStringLiteral("6"));
            f->Operación(1);
            ASSERT_TRUE(f->Cerrada()) << Mensajes();
        }
        bool visto = false;
        baseria::ConductorModal conductor([&](QDialog& d) {
            auto* f = dynamic_cast<SubNotaElectrónica*>(&d);
            ASSERT_NE(f, nullptr);
            visto = true;
            EXPECT_EQ(f->MS->CantidadRegistros(), 2);
            EXPECT_EQ(f->MsRetenciones->CantidadRegistros(), 2);
            f->resize(f->size());
            f->Operación(5);  // the line panel over the lines
            const QImage imagen = f->grab().toImage();
            EXPECT_TRUE(imagen.save(Png(deCliente ? QStringLiteral("nota_electronica_cliente")
                                                  : QStringLiteral("nota_electronica_proveedor"))));
            // Visible captions are not clipped, and no visible box covers another.
            for (QLabel* l : f->findChildren<QLabel*>())
                if (l->isVisibleTo(f) && !l->wordWrap() && l->textFormat() != Qt::RichText && !l->text().startsWith(u'<')) {
                    EXPECT_LE(l->fontMetrics().horizontalAdvance(l->text()), l->contentsRect().width()) << l->text().toStdString(); }
            std::vector<telarin::TextBox*> visibles;
            for (telarin::TextBox* t : f->Txt)
                if (t->isVisibleTo(f) && t->x() >= 0) visibles.push_back(t);
            for (std::size_t i = 0; i < visibles.size(); ++i) {
                EXPECT_FALSE(visibles[i]->geometry().intersects(f->LblCódigo->geometry())) << visibles[i]->DataField().toStdString();
                EXPECT_FALSE(visibles[i]->geometry().intersects(f->MS->geometry())) << visibles[i]->DataField().toStdString();
                for (std::size_t j = i + 1; j < visibles.size(); ++j)
                    EXPECT_FALSE(visibles[i]->geometry().intersects(visibles[j]->geometry()))
                        << visibles[i]->DataField().toStdString() << " / " << visibles[j]->DataField().toStdString();
            }
            f->Operación(5);
            f->Operación(0);
        });
        baseria::AdministraciónLib abridores;
        // Customer notes are documents of kind 6, supplier notes of kind 7.
        const QString r = abridores.DocumentoBásico(deCliente ? 6 : 7, id, QStringLiteral("0|0|0|1|0"));
        EXPECT_TRUE(visto);
        EXPECT_EQ(r, "0");
    }
}

DOCUMENTOS_EN_AMBOS_MOTORES(NotasElectrónicas);

}  // namespace
