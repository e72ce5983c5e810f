// The document box of the cash receipt's and the payment voucher's lines, on
// both engines: opened, it lists at once what the party still owes in the
// document's company, the newest first, and typing narrows it.
#include "tesoreria_datos.h"

#include "basedatos/documentos/asientos.h"
#include "baseria/documentos/contabilidad.h"
#include "soporte/imagenes_prueba.h"
#include "telarin/emergentes/lista_combobox.h"
#include "telarin/emergentes/servicio_emergentes.h"
#include "telarin/grid/celdas_grid.h"
#include "telarin/titulos/titulos_columnas.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPainter>

namespace {

using baseria::tesoreria::SubEgreso;
using baseria::tesoreria::SubRecibo;
using plataforma::Valor;
using pruebas_tesoreria::D;

class ListasTesorería : public pruebas_tesoreria::BaseTesorería {
protected:
    void SetUp() override {
        BaseTesorería::SetUp();
        if (!c_) return;
        // A second company, another customer (6) and another supplier (9).
        c_->Ejecutar(QStringLiteral("INSERT INTO EmpresasContables (IdEmpresa, Nombre, FacturarIVA, CifrasDocumentos) "
                                    "VALUES (2, 'Sucursal Norte', 1, 4)"));
        basedatos::CargarCuentasPredeterminadas(*c_, 2);
        c_->Ejecutar(QStringLiteral("INSERT INTO Contactos (IdContacto, Empresa, DocNúmero, Teléfono1) VALUES "
                                    "(6, 'Otro cliente', '900300', '3003'), (9, 'Otro proveedor', '800400', '3004')"));
        c_->Ejecutar(QStringLiteral("INSERT INTO Clientes (IdCliente) VALUES (6)"));
        c_->Ejecutar(QStringLiteral("INSERT INTO Proveedores (IdProveedor) VALUES (9)"));
    }

    // A sale on credit of one line (its VAT and line discount rates) with a
    // withholding, posted as its save posts it; a draft is never posted.
    long long FacturaDe(long long cliente, long long empresa, const char* precio, const char* iva = "0",
                        const char* descuento = "0", const char* retención = "0", int borrador = 0) {
        ++facturas_;
        const long long id =
            c_->InsertarDevolviendoId(
                  QStringLiteral("INSERT INTO Facturas (Numeración, CódigoFactura, IdEmpresa, FechaFactura, AplicarIva, "
                                 "IdCliente, IdUsuario, SwRegistrar, SwBorrador) VALUES (?, ?, ?, ?, 1, ?, 7, 1, ?)"),
                  {QStringLiteral("FA%1%2").arg(empresa, 2, 10, QLatin1Char('0')).arg(facturas_, 8, 10, QLatin1Char('0')),
                   QStringLiteral("F'%1").arg(facturas_), empresa, QDate(2026, 11, 2), cliente, borrador},
                  QStringLiteral("IdFactura"))
                .Entero();
        c_->Ejecutar(QStringLiteral("INSERT INTO FacturasDetalles (IdFactura, IdUsuario, Cantidad, PrecioUnidad, "
                                    "IvaPorcentaje, Descuento) VALUES (?, 7, 2, ?, ?, ?)"),
                     {id, D(precio), D(iva), D(descuento)});
        if (D(retención) != plataforma::Decimal())
            c_->Ejecutar(QStringLiteral("INSERT INTO RetencionesDocumentos (IdFactura, IdUsuario, IdConcepto, ValorRetencion) "
                                        "VALUES (?, 7, 1, ?)"),
                         {id, D(retención)});
        if (!borrador) Contabilizar(1, id);
        return id;
    }
    // A purchase of one line (VAT and discount rates) with a withholding, its
    // header's totals and entry written as its save writes them.
    long long CompraDe(long long proveedor, long long empresa, const char* precio, const char* iva = "0",
                       const char* descuento = "0", const char* retención = "0", int borrador = 0) {
        ++compras_;
        const long long id =
            c_->InsertarDevolviendoId(
                  QStringLiteral("INSERT INTO Compras (Numeración, CódigoCompra, NúmeroFactura, IdEmpresa, IdProveedor, "
                                 "FacturarIVA, IdUsuario, FechaCompra, SwBorrador) VALUES (?, ?, ?, ?, ?, 1, 7, ?, ?)"),
                  {QStringLiteral("OC%1%2").arg(empresa, 2, 10, QLatin1Char('0')).arg(compras_, 8, 10, QLatin1Char('0')),
                   QStringLiteral("C'%1").arg(compras_), QStringLiteral("FP-%1").arg(compras_), empresa, proveedor,
                   QDate(2026, 11, 3), borrador},
                  QStringLiteral("IdCompra"))
                .Entero();
        c_->Ejecutar(QStringLiteral("INSERT INTO ComprasDetalles (IdCompra, IdUsuario, Cantidad, PrecioUnidad, "
                                    "IvaPorcentaje, Descuento) VALUES (?, 7, 2, ?, ?, ?)"),
                     {id, D(precio), D(iva), D(descuento)});
        if (D(retención) != plataforma::Decimal())
            c_->Ejecutar(QStringLiteral("INSERT INTO RetencionesDocumentos (IdCompra, IdUsuario, IdConcepto, ValorRetencion) "
                                        "VALUES (?, 7, 1, ?)"),
                         {id, D(retención)});
        basedatos::GrabarTotalesCompra(*c_, id, basedatos::RetenciónÚnicaGuardada(*c_, id, false));
        if (!borrador) Contabilizar(2, id);
        return id;
    }

    static int FilaDe(telarin::GridEditable* g, const char* campo, long long id) {
        const telarin::FilasEditables* r = g->Registros();
        const int i = r ? r->ÍndiceCampo(QString::fromUtf8(campo)) : -1;
        for (int f = 0; i >= 0 && f < r->CantidadRegistros(); ++f)
            if (r->ValorEn(f, i).Entero() == id) return f;
        return -1;
    }

    // Takes the document `id` from the pending list into line 0 of the open
    // editor, settling `monto` of it (empty: what it owes) in column
    // `columna` of the field `campo`.
    static void TomarDeuda(baseria::tesoreria::EditorPago& f, const char* clave, long long id, const char* campo,
                           int columna, const char* monto) {
        f.LlenarDeudas();
        const int fila = FilaDe(f.MSCuentaPendientes, clave, id);
        ASSERT_GE(fila, 0) << id;
        ASSERT_TRUE(f.AgregarDeuda(fila));
        if (*monto) Teclear(f, f.MS->CantidadRegistros() - 1, campo, columna, monto);
    }

    // A receipt of customer 5 (a voucher of supplier 8) saved with the one
    // line that settles `monto` of the document.
    void Cobrar(long long factura, const char* monto) {
        SubRecibo f;
        f.Abrir(QString::number(NuevoRecibo()), 1, 0);
        f.Txt[SubRecibo::kCliente]->LlenarDatos(Valor(5), 0, 1);
        TomarDeuda(f, "IdFactura", factura, "Debe", 2, monto);
        f.Operación(1);
        ASSERT_TRUE(f.Cerrada());
    }
    void Pagar(long long compra, const char* monto) {
        SubEgreso f;
        f.Abrir(QString::number(NuevoEgreso()), 1, 0);
        f.Txt[SubEgreso::kProveedor]->LlenarDatos(Valor(8), 0, 1);
        TomarDeuda(f, "IdCompra", compra, "Valor", 2, monto);
        f.Operación(1);
        ASSERT_TRUE(f.Cerrada());
    }

    // Opens the document box of line 0 as the user does (a click on its cell,
    // then its button) and answers what the pop-up lists on opening, before
    // anything is typed; the pop-up stays prepared.
    static QStringList AbrirCajaDocumento(baseria::editores::MarcoDocumento& f, int columna) {
        // The column's caption stands whole on one line.
        const telarin::TítulosColumnas* t = f.MS->Columnas().at(std::size_t(columna));
        EXPECT_GE(t->width(), t->fontMetrics().horizontalAdvance(t->Caption()) + 4) << t->Caption().toStdString();
        f.MS->MS()->FijarCelda(0, columna);
        f.MS->ClicCelda();
        telarin::TextBox* caja = f.MS->Txt();
        QString pedido;
        plataforma::Valores valores;
        {
            telarin::EmergentesDePrueba emergentes;
            caja->PulsarBotón();
            if (emergentes->llamadas.size() != 1) return {QStringLiteral("<la caja no abrió su lista>")};
            pedido = emergentes->llamadas[0].datos;
            valores = emergentes->llamadas[0].valores;
        }
        // The list's condition names the party and the company by bound values only.
        const QString condición = pedido.section(u'|', 4, 4);
        EXPECT_EQ(condición.count(u'?'), int(valores.size())) << condición.toStdString();
        valoresCondición_ = valores;
        telarin::ListaComboBox& lista = telarin::ListaComboBox::Instancia();
        if (!lista.Preparar(0, 0, pedido, QString(), caja->Caracteres_Buscar(), valores)) return {QStringLiteral("<sin lista>")};
        EXPECT_EQ(lista.ConsultasHechas(), 1);
        return Listadas();
    }
    static QStringList Listadas() {
        QStringList r;
        QListWidget* l = telarin::ListaComboBox::Instancia().Lista();
        for (int i = 0; i < l->count(); ++i) r << l->item(i)->text();
        return r;
    }
    // The editor with the opened pop-up under the box, as the user sees them.
    static void FotoConLista(QWidget& f, QWidget& caja, const QString& nombre) {
        telarin::ListaComboBox& lista = telarin::ListaComboBox::Instancia();
        lista.show();
        const QImage editor = f.grab().toImage(), desplegada = lista.grab().toImage();
        lista.hide();
        const QPoint en = caja.mapTo(&f, QPoint(0, caja.height()));
        QImage img(std::max(editor.width(), en.x() + desplegada.width()),
                   std::max(editor.height(), en.y() + desplegada.height()), QImage::Format_RGB32);
        img.fill(Qt::white);
        QPainter p(&img);
        p.drawImage(0, 0, editor);
        p.drawImage(en, desplegada);
        p.end();
        EXPECT_TRUE(pruebas::GuardarImagen(img, nombre));
    }
    QString Código(const char* sql, long long id) { return Uno(QString::fromUtf8(sql), {id}).Texto(); }
    // The values the last opened document box bound to its list's condition.
    static inline plataforma::Valores valoresCondición_;
};

// The receipt's document box lists customer 5's invoices of company 1 that
// still owe, the newest first: the one this receipt settles in part and the
// one with VAT, a line discount and a withholding that an earlier receipt
// settled in part; not another customer's, another company's, a draft, a void
// one or one paid off. Typing narrows the list.
TEST_P(ListasTesorería, LaCajaDelReciboListaLasFacturasQueDebeElCliente) {
    const long long abierta = FacturaDe(5, 1, "500");
    const long long conImpuestos = FacturaDe(5, 1, "50000", "0.19", "0.1", "2500");
    Cobrar(conImpuestos, "40000");
    const long long pagada = FacturaDe(5, 1, "300");
    Cobrar(pagada, "");
    const long long otroCliente = FacturaDe(6, 1, "700");
    const long long otraEmpresa = FacturaDe(5, 2, "800");
    const long long borrador = FacturaDe(5, 1, "900", "0", "0", "0", 1);
    const long long anulada = FacturaDe(5, 1, "400");
    ASSERT_TRUE(baseria::AnularDocumento(1, QString::number(anulada)));

    auto código = [&](long long id) { return Código("SELECT CódigoFactura FROM Facturas WHERE IdFactura = ?", id); };
    SubRecibo f;
    f.Abrir(QString::number(NuevoRecibo()), 1, 0);
    f.Txt[SubRecibo::kCliente]->LlenarDatos(Valor(5), 0, 1);
    TomarDeuda(f, "IdFactura", abierta, "Debe", 2, "600");
    const QStringList listadas = AbrirCajaDocumento(f, SubRecibo::kColumnaDocumento);
    EXPECT_EQ(listadas, (QStringList{código(conImpuestos), código(abierta)}));
    ASSERT_EQ(valoresCondición_.size(), 2u);
    EXPECT_EQ(valoresCondición_[0].Entero(), 5);
    EXPECT_EQ(valoresCondición_[1].Entero(), 1);
    for (long long fuera : {pagada, otroCliente, otraEmpresa, borrador, anulada})
        EXPECT_FALSE(listadas.contains(código(fuera))) << código(fuera).toStdString();
    FotoConLista(f, *f.MS->Txt(), QStringLiteral("tesoreria_recibo_lista_facturas_%1.png").arg(pruebas::NombreMotor(GetParam())));
    telarin::ListaComboBox::Instancia().CampoBúsqueda()->setText(código(conImpuestos));
    EXPECT_EQ(Listadas(), QStringList{código(conImpuestos)});

    // Another customer chosen: the box lists that customer's.
    f.Txt[SubRecibo::kCliente]->LlenarDatos(Valor(6), 0, 1);
    EXPECT_EQ(AbrirCajaDocumento(f, SubRecibo::kColumnaDocumento), QStringList{código(otroCliente)});
    f.Operación(0);
}

// The receipt as a bookkeeper uses it: the customer chosen in the header
// opens the pending list, a double click takes the invoice with VAT, a line
// discount, a withholding and an earlier receipt into a line, the line's box
// lists what is still owed (the other invoice), a pick there leaves the line
// as the pending list wrote it (the document of a line is chosen in that list,
// where what it owes is read and checked), and the save settles the invoice:
// the line and each line of the entry carry what the invoice owed.
TEST_P(ListasTesorería, ElReciboEnUsoSaldaLaFacturaElegida) {
    const long long otra = FacturaDe(5, 1, "500");
    const long long factura = FacturaDe(5, 1, "50000", "0.19", "0.1", "2500");
    Cobrar(factura, "40000");
    const plataforma::Decimal debía = Cifra(QStringLiteral("SELECT Debe FROM CuentasXCobrar WHERE IdFactura = ?"), {factura});
    ASSERT_GT(debía, plataforma::Decimal());
    auto código = [&](long long id) { return Código("SELECT CódigoFactura FROM Facturas WHERE IdFactura = ?", id); };

    const long long id = NuevoRecibo();
    SubRecibo f;
    f.Abrir(QString::number(id), 1, 0);
    telarin::TextBox* cliente = f.Txt[SubRecibo::kCliente];
    cliente->setText(Valor(5));
    emit cliente->CambioValor(Valor(QStringLiteral("5|Cliente O'Brien Ltda|3001")));
    ASSERT_FALSE(f.Fondo0->isHidden());
    const int fila = FilaDe(f.MSCuentaPendientes, "IdFactura", factura);
    ASSERT_GE(fila, 0);
    f.MSCuentaPendientes->MS()->FijarCelda(fila, 0);
    f.MSCuentaPendientes->ClicCelda();
    emit f.MSCuentaPendientes->DblClick();
    ASSERT_EQ(f.MS->CantidadRegistros(), 1);
    EXPECT_TRUE(f.Fondo0->isHidden());

    EXPECT_EQ(AbrirCajaDocumento(f, SubRecibo::kColumnaDocumento), QStringList{código(otra)});
    {
        telarin::EmergentesDePrueba emergentes;
        emergentes->respuestas.push_back(QStringLiteral("%1|%2").arg(otra).arg(código(otra)));
        f.MS->MS()->FijarCelda(0, SubRecibo::kColumnaDocumento);
        f.MS->ClicCelda();
        f.MS->Txt()->PulsarBotón();
        EXPECT_EQ(emergentes->llamadas.size(), 1u);
        EXPECT_TRUE(emergentes->respuestas.empty());  // the pick was made
    }
    EXPECT_EQ(Uno(QStringLiteral("SELECT IdFactura FROM Reciboscajadetalle WHERE IdPago = ?"), {id}).Entero(), factura);
    EXPECT_EQ(f.MS->CeldaValor(0, SubRecibo::kColumnaDocumento), código(factura));
    EXPECT_EQ(f.Totales()[1], debía);

    f.Operación(1);
    ASSERT_TRUE(f.Cerrada()) << (diálogos_->mensajes.empty() ? std::string() : diálogos_->mensajes.back().texto.toStdString());
    EXPECT_EQ(Cifra(QStringLiteral("SELECT Debe FROM Reciboscajadetalle WHERE IdPago = ?"), {id}), debía);
    EXPECT_EQ(Cifra(QStringLiteral("SELECT Valor FROM Reciboscajadetalle WHERE IdPago = ?"), {id}), debía);
    EXPECT_EQ(Cifra(QStringLiteral("SELECT SaldoFactura FROM Facturas WHERE IdFactura = ?"), {factura}), plataforma::Decimal());
    EXPECT_EQ(Contar(QStringLiteral("CuentasXCobrar"), QStringLiteral("IdFactura = ? AND Debe > 0"), {factura}), 0);
    // The cash account takes what was received, the customer's account is
    // credited by what the line settled.
    EXPECT_EQ(LíneasAsiento(3, id),
              (QStringList{QStringLiteral("110505 D %1").arg(debía.Texto()), QStringLiteral("130505 C %1").arg(debía.Texto())}));
    EXPECT_DEUDAS_IGUAL_AL_LIBRO(*c_);
}

// The voucher's document box lists supplier 8's purchases of company 1 that
// are still to be paid, the newest first, on the same terms.
TEST_P(ListasTesorería, LaCajaDelEgresoListaLasComprasQueSeDebenAlProveedor) {
    const long long abierta = CompraDe(8, 1, "1500.5");
    const long long conImpuestos = CompraDe(8, 1, "40000", "0.19", "0.05", "1900");
    Pagar(conImpuestos, "30000");
    const long long pagada = CompraDe(8, 1, "250");
    Pagar(pagada, "");
    const long long otroProveedor = CompraDe(9, 1, "700");
    const long long otraEmpresa = CompraDe(8, 2, "800");
    const long long borrador = CompraDe(8, 1, "900", "0", "0", "0", 1);
    const long long anulada = CompraDe(8, 1, "400");
    ASSERT_TRUE(baseria::AnularDocumento(2, QString::number(anulada)));

    auto código = [&](long long id) { return Código("SELECT CódigoCompra FROM Compras WHERE IdCompra = ?", id); };
    SubEgreso f;
    f.Abrir(QString::number(NuevoEgreso()), 1, 0);
    f.Txt[SubEgreso::kProveedor]->LlenarDatos(Valor(8), 0, 1);
    TomarDeuda(f, "IdCompra", abierta, "Valor", 2, "1000");
    const QStringList listadas = AbrirCajaDocumento(f, SubEgreso::kColumnaDocumento);
    EXPECT_EQ(listadas, (QStringList{código(conImpuestos), código(abierta)}));
    for (long long fuera : {pagada, otroProveedor, otraEmpresa, borrador, anulada})
        EXPECT_FALSE(listadas.contains(código(fuera))) << código(fuera).toStdString();
    FotoConLista(f, *f.MS->Txt(), QStringLiteral("tesoreria_egreso_lista_compras_%1.png").arg(pruebas::NombreMotor(GetParam())));
    telarin::ListaComboBox::Instancia().CampoBúsqueda()->setText(código(abierta));
    EXPECT_EQ(Listadas(), QStringList{código(abierta)});
    f.Operación(0);
}

}  // namespace

DOCUMENTOS_EN_AMBOS_MOTORES(ListasTesorería);
