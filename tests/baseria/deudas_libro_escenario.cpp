// A month of the back office, document by document, on both engines: every
// sales invoice format, every purchase editor, the note editors, a receipt
// saved on a second workstation and a voucher, with taxes, discounts and
// withholdings. After each step, what the debts say every customer and
// supplier owes equals the party's balance in the ledger.
#include "basedatos/deudas_libro.h"
#include "tesoreria_datos.h"

#include "baseria/abridores/abridores_publicos.h"
#include "baseria/abridores/registro_abridores.h"
#include "baseria/compras/sub_orden_compra_crear_compra.h"
#include "baseria/editores/marco_documento.h"
#include "baseria/formularios/modal.h"
#include "baseria/notas/asistente_nota.h"
#include "baseria/notas/sub_notas_clientes.h"
#include "baseria/notas/sub_notas_clientes_elect.h"
#include "baseria/notas/sub_notas_proveedores.h"
#include "baseria/notas/sub_notas_proveedores_elect.h"

namespace {

using plataforma::Decimal;
using plataforma::Valor;
using pruebas_tesoreria::D;

class DeudasLibroEscenario : public pruebas_tesoreria::BaseTesorería {
protected:
    void SetUp() override {
        BaseTesorería::SetUp();
        if (!c_) return;
        for (const char* t : {"ProductosSeriales", "ProductosEmpaques", "ProductosListaPrecio", "Pedidos", "PedidosDetalles"})
            c_->Ejecutar(QStringLiteral("DELETE FROM ") + QString::fromUtf8(t));
        comun::VariablesSesión& s = comun::VariablesBaseria();
        s.AplicarRetenciónCompras = QStringLiteral("1");
        s.SWTodasEmpresa = 0;
        c_->Ejecutar(QStringLiteral("INSERT INTO ProductosEmpaques (Id, NombreEmpaque, UnidadesxEmpaque) VALUES (70, 'UNIDAD', 1)"));
        c_->Ejecutar(QStringLiteral("INSERT INTO Productos (IdProducto, CódigoProducto, NombreProducto, PrecioVenta, PrecioCosto, "
                                    "IvaPorcentaje, IdEmpaque, LlevarSaldo) VALUES "
                                    "(1, 'B-01', 'Bandeja paisa', 35700, 20000, 0.19, 70, 1), "
                                    "(2, 'G-350', 'Gaseosa 350', 3570, 1800, 0.19, 70, 1)"));
        c_->Ejecutar(QStringLiteral("INSERT INTO ConfTablaRetenciones (IdRetención, NombreRetención, BaseRetención, "
                                    "PorcentajeRetención) VALUES (7, 'Compras generales', 1000, 0.025)"));
        c_->Ejecutar(QStringLiteral("INSERT INTO Retenciones_FE (IdRetencion, Retencion, Porcentaje, BaseCobro, IdClasificacion) "
                                    "VALUES (3, 'Retención en la fuente', 0.025, 1000, 1), (9, 'Retención de IVA', 0.15, 500, 5)"));
        c_->Ejecutar(QStringLiteral("UPDATE Clientes SET DíasFactura = 30 WHERE IdCliente = 5"));
        c_->Ejecutar(QStringLiteral("UPDATE Proveedores SET DíasFactura = 30, FacturaIva = 1, AplicaRetención = 1, IdRetención = 7 "
                                    "WHERE IdProveedor = 8"));
    }

    // The invariant after a step, named.
    void Comprobar(const char* paso) { EXPECT_TRUE(pruebas_deudas::DeudasIgualAlLibro(*c_)) << "after: " << paso; }

    // A sales invoice on credit to customer 5 as the header routine leaves it:
    // a dish without discount and sodas with 10 % off, VAT, the single
    // withholding above its base and a discount after taxes.
    QString FacturaBorrador() {
        ++facturas_;
        const QString id =
            c_->InsertarDevolviendoId(
                  QStringLiteral("INSERT INTO Facturas (Numeración, CódigoFactura, IdEmpresa, FechaFactura, FechaVencimiento, "
                                 "AplicarIva, AplicarRetención, Retención, BaseRetención, Descuento, IdCliente, IdUsuario, "
                                 "SwRegistrar) VALUES (?, ?, 1, ?, ?, 1, 1, 0.025, 1000, 500, 5, 7, 1)"),
                  {QStringLiteral("FA01%1").arg(facturas_, 8, 10, QLatin1Char('0')), QString::number(facturas_),
                   QDate(2026, 11, 5), QDate(2026, 12, 5)},
                  QStringLiteral("IdFactura"))
                .TextoInvariante();
        c_->Ejecutar(QStringLiteral("INSERT INTO FacturasDetalles (IdFactura, IdUsuario, IdProducto, Cantidad, PrecioUnidad, "
                                    "IvaPorcentaje, Descuento, IdEmpaque, UnidadesxEmpaque) VALUES "
                                    "(?, 7, 1, 3, 30000, 0.19, 0, 70, 1), (?, 7, 2, 2, 3000, 0.19, 0.1, 70, 1)"),
                     {id.toLongLong(), id.toLongLong()});
        return id;
    }
    // A purchase from supplier 8 as the header routine leaves it: VAT, a line
    // discount, the header's rate and fixed discounts and the single
    // withholding of concept 7.
    QString CompraBorrador() {
        ++compras_;
        const QString id =
            c_->InsertarDevolviendoId(
                  QStringLiteral("INSERT INTO Compras (Numeración, CódigoCompra, NúmeroFactura, IdEmpresa, FechaCompra, "
                                 "FechaVencimiento, IdUsuario, FacturarIVA, IdProveedor, Descuento, ValorDescuento, "
                                 "AplicaRetención, TipoRetención, Retención, BaseRetención) VALUES (?, ?, ?, 1, ?, ?, 7, 1, 8, "
                                 "0.05, 500, 1, 7, 0.025, 1000)"),
                  {QStringLiteral("OC01%1").arg(compras_, 8, 10, QLatin1Char('0')), QString::number(compras_),
                   QStringLiteral("FP-%1").arg(compras_), QDate(2026, 11, 6), QDate(2026, 12, 6)},
                  QStringLiteral("IdCompra"))
                .TextoInvariante();
        c_->Ejecutar(QStringLiteral("INSERT INTO ComprasDetalles (IdCompra, IdUsuario, IdEmpresa, IdProducto, Cantidad, "
                                    "PrecioUnidad, IvaPorcentaje, Descuento, IdEmpaque, UnidadesxEmpaque) VALUES "
                                    "(?, 7, 1, 1, 3, 12500, 0.19, 0.1, 70, 1), (?, 7, 1, 2, 24, 1800, 0.19, 0, 70, 1)"),
                     {id.toLongLong(), id.toLongLong()});
        return id;
    }
    // A note header as the header routines leave it, with one line; `documento`
    // the invoice or purchase it names (0: none).
    QString NotaBorrador(bool deCliente, long long documento, const char* cantidad, const char* descuentoLínea = "0",
                         const char* valorDescuento = "0", const char* descuentoFinal = "0") {
        const QString tabla = deCliente ? QStringLiteral("NotasDebito") : QStringLiteral("NotasCrédito");
        const int n = ++notas_;
        const QString id =
            c_->InsertarDevolviendoId(
                  QStringLiteral("INSERT INTO %1 (Numeración, CódigoNota, IdEmpresa, %2, IdFactura, Fecha, FacturarIva, "
                                 "IdUsuario, Descuento%3) VALUES (?, ?, 1, ?, ?, ?, 1, 7, ?%4)")
                      .arg(tabla, deCliente ? QStringLiteral("IdCliente") : QStringLiteral("IdProveedor"),
                           deCliente ? QString() : QStringLiteral(", DocumentoProveedor"),
                           deCliente ? QString() : QStringLiteral(", ?")),
                  deCliente ? plataforma::Valores{QStringLiteral("ND01%1").arg(n, 8, 10, QLatin1Char('0')), QString::number(n),
                                                  5, documento, QDate(2026, 11, 10), D(descuentoFinal)}
                            : plataforma::Valores{QStringLiteral("NC01%1").arg(n, 8, 10, QLatin1Char('0')), QString::number(n),
                                                  8, documento, QDate(2026, 11, 10), D(descuentoFinal),
                                                  QStringLiteral("DV-%1").arg(n)},
                  QStringLiteral("IdNota"))
                .TextoInvariante();
        c_->Ejecutar(QStringLiteral("INSERT INTO %1Detalles (IdNota, IdUsuario, IdEmpresa, IdProducto, Cantidad, PrecioUnidad, "
                                    "IvaPorcentaje, Descuento, ValorDescuento) VALUES (?, 7, 1, 2, ?, ?, 0.19, ?, ?)")
                         .arg(tabla),
                     {id.toLongLong(), D(cantidad), D(deCliente ? "3000" : "1800"), D(descuentoLínea), D(valorDescuento)});
        return id;
    }

    // Opens a document through the public opener of its kind and format and
    // saves it there.
    void GrabarPorElAbridor(short clase, const QString& id, int formato) {
        bool grabada = false;
        baseria::ConductorModal conductor([&](QDialog& d) {
            auto* f = dynamic_cast<baseria::editores::MarcoDocumento*>(&d);
            ASSERT_NE(f, nullptr);
            f->Operación(1);
            grabada = f->Cerrada();
        });
        baseria::AdministraciónLib().DocumentoBásico(clase, id, QStringLiteral("0|0|0|0|%1").arg(formato));
        EXPECT_TRUE(grabada) << Mensajes();
    }
    // Opens a document in the named editor and saves it.
    void GrabarPorNombre(const char* editor, const QString& id) {
        bool grabada = false;
        baseria::ConductorModal conductor([&](QDialog& d) {
            auto* f = dynamic_cast<baseria::editores::MarcoDocumento*>(&d);
            ASSERT_NE(f, nullptr);
            f->Operación(1);
            grabada = f->Cerrada();
        });
        baseria::AbrirPorNombre(QString::fromUtf8(editor), {id, QStringLiteral("0"), QStringLiteral("0")});
        EXPECT_TRUE(grabada) << editor << ": " << Mensajes();
    }
    template <class Editor>
    void Grabar(const QString& id) {
        Editor f;
        f.Abrir(id, 0, 0);
        f.Operación(1);
        EXPECT_TRUE(f.Cerrada()) << Mensajes();
    }

    // A receipt of customer 5 that collects every invoice still owing and takes
    // its notes; saved on the workstation whose connection is shared then.
    void Cobrar() {
        const long long id = NuevoRecibo();
        ASSERT_GT(id, 0);
        baseria::tesoreria::SubRecibo f;
        f.Abrir(QString::number(id), 1, 0);
        f.Txt[baseria::tesoreria::SubRecibo::kCliente]->LlenarDatos(Valor(5), 0, 1);
        f.LlenarDeudas();
        ASSERT_GT(f.MSCuentaPendientes->CantidadRegistros(), 0);
        for (int i = 0; i < f.MSCuentaPendientes->CantidadRegistros(); ++i) EXPECT_TRUE(f.AgregarDeuda(i)) << Mensajes();
        if (f.RevisarNotas(false))
            for (int i = f.MsNotas->CantidadRegistros() - 1; i >= 0; --i) f.AgregarNota(i);
        f.Operación(1);
        ASSERT_TRUE(f.Cerrada()) << Mensajes();
    }
    // A voucher to supplier 8 that pays every purchase still owed and takes its
    // notes.
    void Pagar() {
        const long long id = NuevoEgreso();
        ASSERT_GT(id, 0);
        baseria::tesoreria::SubEgreso f;
        f.Abrir(QString::number(id), 1, 0);
        f.Txt[baseria::tesoreria::SubEgreso::kProveedor]->LlenarDatos(Valor(8), 0, 1);
        f.LlenarDeudas();
        ASSERT_GT(f.MSCuentaPendientes->CantidadRegistros(), 0);
        for (int i = 0; i < f.MSCuentaPendientes->CantidadRegistros(); ++i) EXPECT_TRUE(f.AgregarDeuda(i)) << Mensajes();
        if (f.RevisarNotas(false))
            for (int i = f.MsNotas->CantidadRegistros() - 1; i >= 0; --i) f.AgregarNota(i);
        f.Operación(1);
        ASSERT_TRUE(f.Cerrada()) << Mensajes();
    }
    Decimal Debe(const char* vista, const char* parte, long long id) {
        return Cifra(QStringLiteral("SELECT COALESCE(SUM(Debe), 0) FROM %1 WHERE %2 = ?")
                         .arg(QString::fromUtf8(vista), QString::fromUtf8(parte)),
                     {id});
    }
    std::string Mensajes() {
        QStringList t;
        for (const auto& m : diálogos_->mensajes) t << m.texto;
        return t.join(u'\n').toStdString();
    }
    static void Elegir(telarin::TextBox* t, long long id, const QString& fila) {
        t->setText(Valor(id));
        emit t->CambioValor(Valor(fila));
    }

    int notas_ = 0;
};

TEST_P(DeudasLibroEscenario, CadaDocumentoDejaLasDeudasIgualAlLibro) {
    // Sales: every format of the invoice opener, one invoice each.
    std::vector<QString> facturas;
    for (int formato = 0; formato <= 6; ++formato) {
        SCOPED_TRACE(formato);
        facturas.push_back(FacturaBorrador());
        if (formato == 6)  // the electronic invoice keeps its withholding as a row
            c_->Ejecutar(QStringLiteral("INSERT INTO RetencionesDocumentos (IdFactura, IdUsuario, IdConcepto, BaseCobro, "
                                        "Porcentaje, ValorRetencion) VALUES (?, 7, 3, 1000, 0.025, 2385)"),
                         {facturas.back().toLongLong()});
        GrabarPorElAbridor(0, facturas.back(), formato);
        Comprobar("a sales invoice");
    }
    EXPECT_GT(Debe("CuentasXCobrar", "IdCliente", 5), Decimal());

    // Purchases: every editor of the purchase opener but the line-discount
    // one (below), and the plain classic editor by name.
    std::vector<QString> compras;
    for (int formato : {0, 1, 2, 4, 5, 6}) {
        SCOPED_TRACE(formato);
        compras.push_back(CompraBorrador());
        GrabarPorElAbridor(1, compras.back(), formato);
        Comprobar("a purchase");
    }
    compras.push_back(CompraBorrador());
    GrabarPorNombre("SubCompra", compras.back());
    Comprobar("a purchase of the plain classic editor");
    EXPECT_GT(Debe("CuentasXPagar", "IdProveedor", 8), Decimal());

    // Notes: of the note editors, each naming its document, and electronic
    // ones with line discounts and a discount after taxes; the customer's
    // electronic note names no invoice, the supplier's names its purchase.
    Grabar<baseria::notas::SubNotasClientes>(NotaBorrador(true, facturas[0].toLongLong(), "1"));
    Comprobar("a customer note naming its invoice");
    Grabar<baseria::notas::SubNotasProveedores>(NotaBorrador(false, compras[0].toLongLong(), "2"));
    Comprobar("a supplier note naming its purchase");
    Grabar<baseria::notas::SubNotasClientes_Elect>(NotaBorrador(true, 0, "2", "0.1", "100", "50"));
    Comprobar("an electronic customer note naming no invoice");
    Grabar<baseria::notas::SubNotasProveedores_Elect>(NotaBorrador(false, compras[1].toLongLong(), "2", "0.1", "100", "50"));
    Comprobar("an electronic supplier note naming its purchase");

    // A receipt on a second workstation collects every invoice and takes the
    // customer's note; a voucher pays every purchase.
    {
        auto otra = pruebas_contabilidad::OtraConexión(*c_);
        ASSERT_TRUE(otra);
        comun::FijarConexiónCompartida(otra);
        Cobrar();
        comun::FijarConexiónCompartida(c_);
    }
    Comprobar("a receipt from the second workstation");
    EXPECT_EQ(Debe("CuentasXCobrar", "IdCliente", 5).Redondear(2), Decimal());
    Pagar();
    Comprobar("a voucher");
    EXPECT_EQ(Debe("CuentasXPagar", "IdProveedor", 8).Redondear(2), Decimal());
}

// The same check on the documents that once moved a debt without reaching the
// books: wizard notes, line-discount purchases, purchases received from an
// order, and supplier notes that name no purchase.

// The customer note wizard posts the note it saves.
TEST_P(DeudasLibroEscenario, NotaDelAsistenteDeClienteCobradaEnRecibo) {
    const QString factura = FacturaBorrador();
    GrabarPorElAbridor(0, factura, 0);
    baseria::notas::SubNotasDébitoClienteWizar w;
    w.Iniciar();
    w.MostrarPágina(baseria::notas::SubNotasDébitoClienteWizar::kCliente);
    Elegir(w.TxtCliente[0], 5, QStringLiteral("5|Cliente O'Brien Ltda||3001|30|0|0"));
    w.MostrarPágina(baseria::notas::SubNotasDébitoClienteWizar::kIvaRetención);
    w.MostrarPágina(baseria::notas::SubNotasDébitoClienteWizar::kProductos);
    ASSERT_EQ(Contar(QStringLiteral("NotasDebito")), 1) << Mensajes();
    w.AgregarPorCódigo(QStringLiteral("G-350"));
    w.MostrarPágina(baseria::notas::SubNotasDébitoClienteWizar::kRevisión);
    w.Operación(1);
    ASSERT_TRUE(w.Cerrada()) << Mensajes();
    Comprobar("a customer note of the wizard");
    Cobrar();
    Comprobar("a receipt taking the wizard's note");
}

// The supplier note wizard posts the note it saves.
TEST_P(DeudasLibroEscenario, NotaDelAsistenteDeProveedorTomadaEnEgreso) {
    const QString compra = CompraBorrador();
    GrabarPorElAbridor(1, compra, 0);
    baseria::notas::SubNotasCréditoProveedoresWizar w;
    w.Iniciar();
    w.MostrarPágina(baseria::notas::SubNotasCréditoProveedoresWizar::kCliente);
    Elegir(w.TxtCliente[0], 8, QStringLiteral("8|Proveedor de carnes||3002||30|1|0|0|7"));
    w.MostrarPágina(baseria::notas::SubNotasCréditoProveedoresWizar::kIvaRetención);
    w.MostrarPágina(baseria::notas::SubNotasCréditoProveedoresWizar::kProductos);
    ASSERT_EQ(Contar(QStringLiteral("NotasCrédito")), 1) << Mensajes();
    w.AgregarPorCódigo(QStringLiteral("G-350"));
    w.MostrarPágina(baseria::notas::SubNotasCréditoProveedoresWizar::kRevisión);
    w.Txt[baseria::notas::SubNotasCréditoProveedoresWizar::kDocumentoProveedor]->setText(Valor(QStringLiteral("DV-W1")));
    w.Operación(1);
    ASSERT_TRUE(w.Cerrada()) << Mensajes();
    Comprobar("a supplier note of the wizard");
    Pagar();
    Comprobar("a voucher taking the wizard's note");
}

// The line-discount purchase editor posts the purchase it saves.
TEST_P(DeudasLibroEscenario, CompraConDescuentosDeLíneaPagada) {
    const QString compra = CompraBorrador();
    GrabarPorElAbridor(1, compra, 3);
    Comprobar("a purchase of the line-discount editor");
    Pagar();
    Comprobar("a voucher paying it");
}

// The conversion of a received order posts the purchase it makes.
TEST_P(DeudasLibroEscenario, OrdenRecibidaPagadaSinAbrirLaCompra) {
    const long long pedido =
        c_->InsertarDevolviendoId(QStringLiteral("INSERT INTO Pedidos (Numeración, CódigoPedido, NúmeroFactura, IdEmpresa, "
                                                 "IdUsuario, IdProveedor, FacturarIVA, FechaPedido, FechaFactura) VALUES "
                                                 "('PD0100000001', '000001', 'FV-9', 1, 7, 8, 1, ?, ?)"),
                                  {QDate(2026, 11, 1), QDate(2026, 11, 3)}, QStringLiteral("IdPedido"))
            .Entero();
    c_->Ejecutar(QStringLiteral("INSERT INTO PedidosDetalles (IdPedido, IdUsuario, IdEmpresa, IdProducto, Cantidad, "
                                "CantidadRecibida, PrecioUnidad, IvaPorcentaje, Descuento, IdEmpaque, UnidadesxEmpaque) "
                                "VALUES (?, 7, 1, 1, 40, 40, 12500, 0.19, 0.1, 70, 1)"),
                 {pedido});
    baseria::compras::SubOrdenCompraCrearCompra r;
    r.Abrir(QString::number(pedido), 0, 0);
    r.Txt[baseria::compras::SubOrdenCompraCrearCompra::kNit]->LlenarDatos(Valor(8), 0, 1);
    emit r.Txt[baseria::compras::SubOrdenCompraCrearCompra::kNit]->CambioValor(Valor(QStringLiteral("8|800200")));
    diálogos_->entradas = {QStringLiteral("1")};
    r.Operación(1);
    ASSERT_TRUE(r.Cerrada()) << Mensajes();
    ASSERT_GT(r.CompraCreada().toLongLong(), 0);
    Comprobar("a purchase received from an order");
    Pagar();
    Comprobar("a voucher paying it");
}

// A supplier note that names no purchase is worth in the treasury what its
// entry posts.
TEST_P(DeudasLibroEscenario, NotaElectrónicaDeProveedorSinCompraTomadaEnEgreso) {
    GrabarPorElAbridor(1, CompraBorrador(), 0);
    Grabar<baseria::notas::SubNotasProveedores_Elect>(NotaBorrador(false, 0, "2", "0", "100", "50"));
    Comprobar("an electronic supplier note naming no purchase");
    Pagar();
    Comprobar("a voucher taking it");
}

DOCUMENTOS_EN_AMBOS_MOTORES(DeudasLibroEscenario);

}  // namespace
