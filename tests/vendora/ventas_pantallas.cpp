// The keyboard sale screens on both engines: a whole counter sale, payments
// cancelled, the discount and withholding rules, the account buttons, serial
// sales with the price with tax, removing and voiding documents, and pictures.
#include "ventas_soporte.h"

#include "baseria/formularios/sub_formulario.h"
#include "soporte/imagenes_prueba.h"
#include "telarin/barras/barrt.h"
#include "telarin/botones/boton2014.h"
#include "telarin/grid/celdas_grid.h"
#include "telarin/grid/grid_editable.h"
#include "telarin/textbox/textbox.h"
#include "telarin/titulos/titulos_columnas.h"
#include "vendora/sesion.h"
#include "plataforma/importe_tecleado.h"
#include "vendora/pagos/registro_pagos.h"
#include "vendora/touch/llenar_cuentas.h"
#include "vendora/ventas/negocios.h"
#include "vendora/ventas/venta_tecnologia.h"
#include "vendora/ventas/ventas_directas.h"

#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

#include <vector>

using namespace pruebas_ventas;
using vendora::ventas::P_Venta_Tecnología;
using vendora::ventas::P_VentasDirectas;

namespace {

class Ventas : public BaseVentas {
protected:
    void Escribir(vendora::ventas::PantallaVentaTeclado& p, const char* texto) {
        p.TxtComandos()->setText(QString::fromUtf8(texto));
        p.EnterComandos();
    }
    long long Líneas(long long factura) {
        return Número("SELECT count(*) FROM FacturasDetalles WHERE IdFactura = ?", {factura});
    }
    QString Texto(const char* sql, const plataforma::Valores& v = {}) {
        plataforma::Registros r = c_->Consultar(QString::fromUtf8(sql), v);
        return r.Fin() || r.Campo(0).EsNulo() ? QString() : r.Campo(0).TextoInvariante();
    }
    // A widget's rectangle in the screen's coordinates.
    static QRect EnPantalla(QWidget& pantalla, const QWidget* w) {
        return QRect(w->mapTo(&pantalla, QPoint(0, 0)), w->size());
    }
    // Header captions show whole and stand clear of the date and of the other
    // boxes; the search caption stands clear of the command box.
    static void EncabezadoLegible(P_VentasDirectas& p) {
        std::vector<const QWidget*> cajas;
        for (int i = 0; i < 5; ++i) {
            const QLabel* l = p.LblCampo(i);
            EXPECT_LE(QFontMetrics(l->font()).horizontalAdvance(l->text()), l->width()) << i << " " << p.width();
            cajas.push_back(l);
        }
        for (int i : {1, 3, 4, 9, 12, 13, 14}) cajas.push_back(p.Txt(i));
        for (std::size_t i = 0; i < cajas.size(); ++i) {
            for (std::size_t j = i + 1; j < cajas.size(); ++j) {
                if (cajas[i]->isVisibleTo(&p) && cajas[j]->isVisibleTo(&p)) {
                    EXPECT_FALSE(EnPantalla(p, cajas[i]).intersects(EnPantalla(p, cajas[j])))
                        << i << " " << j << " " << p.width();
                }
            }
        }
        EXPECT_FALSE(EnPantalla(p, p.LblBuscar()).intersects(EnPantalla(p, p.TxtComandos())));
        // Every column of the lines shows, the last title within the grid.
        EXPECT_FALSE(p.MS()->MS()->horizontalScrollBar()->isVisible()) << p.width();
        EXPECT_LE(p.MS()->Columnas().back()->geometry().right(), p.MS()->width()) << p.width();
        for (int i = 0; i < 5; ++i)
            EXPECT_LE(QFontMetrics(p.LblBuscar()->font()).horizontalAdvance(p.OptBuscar(i)->text()),
                      p.LblBuscar()->width())
                << i;
    }
    void Foto(QWidget& w, const char* nombre) {
        const QImage img = w.grab().toImage();
        EXPECT_TRUE(pruebas::GuardarImagen(img, QString::fromUtf8(nombre))) << nombre;
    }
    // Every button of the title bar shows a picture: a blank white square on the
    // bar reads as a fault to the cashier.
    void BotonesConDibujo(vendora::ventas::PantallaVentaTeclado& p) {
        telarin::BarrT* b = p.BarrT();
        ASSERT_NE(b, nullptr);
        for (int i = 0; i < b->NBotones(); ++i) {
            const QImage img = b->BotonIconPicture(i);
            int opacos = 0;
            for (int y = 0; y < img.height(); ++y)
                for (int x = 0; x < img.width(); ++x) opacos += qAlpha(img.pixel(x, y)) > 128;
            EXPECT_GT(opacos, 8) << "button " << i;
        }
    }
};

}  // namespace

TEST_P(Ventas, VentaDirectaCompletaConCantidadesCambioDePrecioYPago) {
    P_VentasDirectas p;
    p.resize(1280, 800);
    p.AbrirPunto(false);
    ASSERT_EQ(p.IdDocumento(), "0");
    ASSERT_FALSE(Globales().idCierre.isEmpty());

    // Bad input first: nothing is created or written.
    for (const char* malo : {"-99", "-x"}) Escribir(p, malo);
    EXPECT_EQ(p.IdDocumento(), "0");

    Escribir(p, "001");  // the first product creates the header
    const long long id = p.IdDocumento().toLongLong();
    ASSERT_GT(id, 0);
    EXPECT_EQ(p.SwNuevo(), 1);
    EXPECT_EQ(Texto("SELECT IdCliente FROM Facturas WHERE IdFactura = ?", {id}), "3");
    Escribir(p, "002*3");
    Escribir(p, "001*ABC");   // refused: no line
    diálogos_->respuestas.push_back(plataforma::No);  // do not create the unknown product
    Escribir(p, "0'01");      // a code with a quote finds nothing; no line
    Escribir(p, "-99");       // no line 99: nothing
    EXPECT_EQ(Líneas(id), 2);
    EXPECT_EQ(Valor("SELECT Cantidad FROM FacturasDetalles WHERE IdFactura = ? AND IdProducto = 2", {id}), D("3"));
    EXPECT_EQ(p.Total(0), D("45000"));  // 9000 + 3 × 12000
    EXPECT_EQ(p.Total(2), p.Total(0) + p.Total(1));

    // The price dialog: the first line at 8000 by 2; a price that is no number is refused.
    std::vector<QString> preguntas;
    QString respuesta = QStringLiteral("8000|2|");
    baseria::AbridorTemporal precio(QStringLiteral("SubCambiarPrecio"), [&](const QStringList& a) {
        preguntas.push_back(a.value(0));
        return respuesta;
    });
    p.MS()->RefrescarFila(0, 1);
    p.CambiarLinea();
    ASSERT_EQ(preguntas.size(), 1u);
    EXPECT_EQ(preguntas[0].section(u'|', 0, 1), "9000|1");
    EXPECT_EQ(p.Total(0), D("52000"));
    respuesta = QStringLiteral("abc|2|");
    p.MS()->RefrescarFila(0, 1);
    p.CambiarLinea();
    EXPECT_TRUE(diálogos_->Mostró(QStringLiteral("El precio y la cantidad deben ser números")));
    EXPECT_EQ(p.Total(0), D("52000"));

    // F10 takes the payment with the session's cash account and open day; paid: registered, screen empty.
    comun::VariablesVendora().IdCuenta = QStringLiteral("1");
    respuestaPago = QStringLiteral("3000");
    p.Tecla(121);
    ASSERT_EQ(pagos.size(), 1u);
    EXPECT_EQ(pagos[0], (QStringList{QString::number(id), "3", "0", "1", "1", Globales().idCierre}));
    EXPECT_EQ(Número("SELECT SwRegistrar FROM Facturas WHERE IdFactura = ?", {id}), 1);
    EXPECT_EQ(p.IdDocumento(), "0");
    EXPECT_EQ(p.SwNuevo(), 0);
    EXPECT_TRUE(impresiones.empty());  // this screen prints nothing
}

// Prices and quantities typed in the price dialog are read with the
// workstation's marks: "12.500" is twelve thousand five hundred where the
// decimal mark is ",", and a point as decimal mark is refused there. The line
// bears consumption tax and the other VAT, as on a restaurant's bill.
TEST_P(Ventas, PreciosTecleadosConLasMarcasDeLaEstacion) {
    P_VentasDirectas p;
    p.resize(1280, 800);
    p.AbrirPunto(false);
    Escribir(p, "001");
    const long long id = p.IdDocumento().toLongLong();
    ASSERT_GT(id, 0);
    Escribir(p, "002");
    ASSERT_EQ(Líneas(id), 2);
    c_->Ejecutar("UPDATE Facturas SET AplicarIva = 1 WHERE IdFactura = ?", {id});
    c_->Ejecutar("UPDATE FacturasDetalles SET ICO_Porcentaje = ?, IvaPorcentaje = 0 WHERE IdFactura = ? AND IdProducto = 1",
                 {D("0.08"), id});
    c_->Ejecutar("UPDATE FacturasDetalles SET IvaPorcentaje = ? WHERE IdFactura = ? AND IdProducto = 2", {D("0.19"), id});
    p.AbrirFacturaBuscada(QString::number(id));
    const long long línea = Número("SELECT MIN(Número) FROM FacturasDetalles WHERE IdFactura = ?", {id});

    struct {
        QChar marca;
        const char* respuesta;              // "price|quantity|note" as typed
        const char *precio, *cantidad;     // stored; nullptr: refused, the line unchanged
    } casos[] = {
        {u',', "12.500|2|", "12500", "2"},
        {u',', "$ 12.500,5|1,5|", "12500.5", "1.5"},
        {u',', "$ 2.000|3|", "2000", "3"},
        {u',', "12.5|2|", nullptr, nullptr},
        {u'.', "12,500.5|2|", "12500.5", "2"},
        {u'.', "12.5|4|", "12.5", "4"},
        {u'.', "12.500,5|2|", nullptr, nullptr},
    };
    QString pregunta, respuesta;
    baseria::AbridorTemporal precio(QStringLiteral("SubCambiarPrecio"), [&](const QStringList& a) {
        pregunta = a.value(0);
        return respuesta;
    });
    for (const auto& k : casos) {
        plataforma::FijarSeparadorDecimal(k.marca);
        const Decimal antes = Valor("SELECT PrecioUnidad FROM FacturasDetalles WHERE Número = ?", {línea});
        const Decimal cantidadAntes = Valor("SELECT Cantidad FROM FacturasDetalles WHERE Número = ?", {línea});
        respuesta = QString::fromUtf8(k.respuesta);
        p.MS()->RefrescarFila(0, 1);
        p.CambiarLinea();
        // The dialog is given the line's price in the notation it is read back in.
        EXPECT_EQ(plataforma::LeerImporteTecleado(pregunta.section(u'|', 0, 0)), antes) << pregunta.toStdString();
        const Decimal ahora = Valor("SELECT PrecioUnidad FROM FacturasDetalles WHERE Número = ?", {línea});
        const Decimal cantidad = Valor("SELECT Cantidad FROM FacturasDetalles WHERE Número = ?", {línea});
        if (k.precio) {
            EXPECT_EQ(ahora, D(k.precio)) << k.respuesta;
            EXPECT_EQ(cantidad, D(k.cantidad)) << k.respuesta;
        } else {
            EXPECT_TRUE(diálogos_->Mostró(QStringLiteral("El precio y la cantidad deben ser números"))) << k.respuesta;
            EXPECT_EQ(ahora, antes) << k.respuesta;
            EXPECT_EQ(cantidad, cantidadAntes) << k.respuesta;
        }
        if (k.marca == u'.' && !k.precio) Foto(p, "ventas_directas_marca_punto.png");
    }
    plataforma::FijarSeparadorDecimal(u',');
    // The taxes stay on their lines.
    EXPECT_EQ(Valor("SELECT ICO_Porcentaje FROM FacturasDetalles WHERE Número = ?", {línea}), D("0.08"));
    EXPECT_EQ(Valor("SELECT IvaPorcentaje FROM FacturasDetalles WHERE IdFactura = ? AND IdProducto = 2", {id}), D("0.19"));
}

TEST_P(Ventas, UnPagoCanceladoDejaLaVentaAbiertaSinRegistrarYSusRecibos) {
    for (const char* respuesta : {"-1", ""}) {
        SCOPED_TRACE(respuesta);
        P_VentasDirectas p;
        p.AbrirPunto(false);
        Escribir(p, "001*2");
        const long long id = p.IdDocumento().toLongLong();
        ASSERT_GT(id, 0);
        // A deposit taken before the payment (it numbers the sale).
        AbonoCuenta abono;
        abono.idFactura = QString::number(id);
        abono.idCuenta = 1;
        abono.valor = D("5000");
        abono.idCierre = Globales().idCierre;
        ASSERT_GT(RegistrarAbonoCuenta(abono).toLongLong(), 0);
        respuestaPago = QString::fromUtf8(respuesta);
        p.GrabarDocumento();
        EXPECT_EQ(Número("SELECT SwRegistrar FROM Facturas WHERE IdFactura = ?", {id}), 0);
        EXPECT_EQ(p.IdDocumento(), QString::number(id));
        EXPECT_EQ(p.SwNuevo(), 1);
        EXPECT_EQ(p.MS()->CantidadRegistros(), 1);
        EXPECT_EQ(Valor("SELECT Valor FROM Reciboscajadetalle WHERE IdFactura = ?", {id}), D("5000"));
        // The next opening takes the same sale up again.
        P_VentasDirectas otra;
        otra.AbrirPunto(false);
        EXPECT_EQ(otra.IdDocumento(), QString::number(id));
        EXPECT_EQ(otra.SwNuevo(), 1);
        // Closing is refused while the sale is open.
        EXPECT_FALSE(otra.close());
        // The rest is paid: the next round starts a new sale.
        ASSERT_TRUE(PagarCuenta(id));
    }
    // The serial-goods screen: no print, no posting when the payment is cancelled.
    P_Venta_Tecnología t;
    t.AbrirPunto(false);
    baseria::AbridorTemporal tipo(QStringLiteral("SubTipoDocumento"), [](const QStringList&) { return QStringLiteral("1"); });
    baseria::AbridorTemporal cliente(QStringLiteral("SubClienteDocumento"), [](const QStringList&) { return QStringLiteral("3"); });
    t.Nuevo();
    const long long id = t.IdDocumento().toLongLong();
    ASSERT_GT(id, 0);
    Escribir(t, "905");
    respuestaPago = QStringLiteral("-1");
    diálogos_->respuestas.push_back(plataforma::Sí);
    t.GrabarDocumento();
    EXPECT_TRUE(impresiones.empty());
    EXPECT_EQ(t.IdDocumento(), QString::number(id));
    EXPECT_EQ(Número("SELECT SwRegistrar FROM Facturas WHERE IdFactura = ?", {id}), 0);
    // Paid: registered and printed twice with the invoice format.
    respuestaPago = QStringLiteral("0");
    diálogos_->respuestas.push_back(plataforma::Sí);
    t.GrabarDocumento();
    EXPECT_EQ(Número("SELECT SwRegistrar FROM Facturas WHERE IdFactura = ?", {id}), 1);
    ASSERT_EQ(impresiones.size(), 2u);
    EXPECT_EQ(impresiones[0].value(0), "1");
    EXPECT_EQ(t.IdDocumento(), "0");
}

TEST_P(Ventas, DescuentoAutomaticoEnElUmbralYRetencionSobreLaBase) {
    P_VentasDirectas p;
    p.AbrirPunto(false);
    p.FijarOpcionesDescuento(1, D("0.1"), D("100000"));
    Escribir(p, "001");
    const long long id = p.IdDocumento().toLongLong();
    ASSERT_GT(id, 0);
    const auto conPrecio = [&](const char* precio) {
        c_->Ejecutar("UPDATE FacturasDetalles SET PrecioUnidad = ?, Cantidad = 1 WHERE IdFactura = ?", {D(precio), id});
        p.LlenarLineas();
    };
    struct Caso {
        const char* precio;
        const char* caja;       // the discount box afterwards
        const char* descuento;  // the lines' rate afterwards
    } casos[] = {{"100001", "1", "0.1"}, {"100000", "1", "0.1"}, {"99999", "0", "0"}, {"100000", "0", "0"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.precio);
        conPrecio(c.precio);
        EXPECT_EQ(p.Txt(14)->Text().TextoInvariante(), c.caja);
        EXPECT_EQ(Valor("SELECT Descuento FROM FacturasDetalles WHERE IdFactura = ?", {id}), D(c.descuento));
        EXPECT_EQ(p.Total(4), D(c.descuento) * D(c.precio));
        EXPECT_EQ(p.Total(2), p.Total(0) + p.Total(1) - p.Total(4));
    }
    // Withholding: the total equal to the base withholds nothing; one more withholds total × rate.
    p.FijarOpcionesDescuento(0, D("0"), D("0"));
    c_->Ejecutar("UPDATE FacturasDetalles SET PrecioUnidad = ?, Descuento = 0 WHERE IdFactura = ?", {D("50000"), id});
    for (const auto& [base, retención] : {std::pair{"50000", "0"}, std::pair{"49999", "1250"}}) {
        c_->Ejecutar("UPDATE Facturas SET AplicarRetención = 1, Retención = ?, BaseRetención = ?, AplicarIva = 0 "
                     "WHERE IdFactura = ?",
                     {D("0.025"), D(base), id});
        p.AbrirFacturaBuscada(QString::number(id));
        EXPECT_EQ(p.Total(2), D("50000"));
        EXPECT_EQ(p.Total(3), D(retención)) << base;
    }
}

TEST_P(Ventas, LasCuentasEstacionanRetomanYCierranLaVenta) {
    P_VentasDirectas p;
    p.AbrirPunto(false);
    Escribir(p, "001");
    const long long primera = p.IdDocumento().toLongLong();
    ASSERT_GT(primera, 0);
    p.ClickCuenta(0);  // account 0 holds the unparked sales: refused
    EXPECT_EQ(p.IdDocumento(), QString::number(primera));
    p.ClickCuenta(5);  // a free account: parked
    EXPECT_EQ(Número("SELECT IdMesa FROM Facturas WHERE IdFactura = ?", {primera}), 5);
    EXPECT_EQ(p.IdDocumento(), "0");
    EXPECT_EQ(vendora::touch::TagBoton(p.BotonCuenta(5)), QString::number(primera));

    Escribir(p, "002");
    const long long segunda = p.IdDocumento().toLongLong();
    p.ClickCuenta(5);  // occupied while a new sale is open: nothing
    EXPECT_EQ(p.IdDocumento(), QString::number(segunda));
    p.ClickCuenta(9);
    EXPECT_EQ(Número("SELECT IdMesa FROM Facturas WHERE IdFactura = ?", {segunda}), 9);

    p.ClickCuenta(3);  // free, nothing open: nothing
    EXPECT_EQ(p.SwEditar(), 0);
    p.ClickCuenta(5);  // open account 5
    EXPECT_EQ(p.IdDocumento(), QString::number(primera));
    EXPECT_EQ(p.SwEditar(), 1);
    EXPECT_EQ(p.CuentaAbierta(), 5);
    p.ClickCuenta(9);  // another account while one is open: switches
    EXPECT_EQ(p.IdDocumento(), QString::number(segunda));
    EXPECT_EQ(p.CuentaAbierta(), 9);
    Foto(p, "ventas_directas_cuentas.png");
    EncabezadoLegible(p);
    BotonesConDibujo(p);
    // Parked sales carry no label: the account's number stands in for it.
    EXPECT_EQ(p.BotonCuenta(5)->Caption(), "C5:$ 9.000");
    EXPECT_EQ(p.BotonCuenta(9)->Caption(), "C9:$ 12.000");
    p.ClickCuenta(9);  // the open account again: put away
    EXPECT_EQ(p.IdDocumento(), "0");
    EXPECT_EQ(p.SwEditar(), 0);
    EXPECT_EQ(p.CuentaAbierta(), 0);
    // Button 4 on an account deletes nothing.
    p.ClickCuenta(5);
    p.Operación(4);
    EXPECT_EQ(Número("SELECT count(*) FROM Facturas WHERE IdFactura = ?", {primera}), 1);
    EXPECT_EQ(p.IdDocumento(), "0");
}

TEST_P(Ventas, VentaPorSerialConPrecioConIvaYSerialQueSeConserva) {
    P_Venta_Tecnología t;
    t.AbrirPunto(false);
    // Adding with no document asks first; No leaves the screen at rest.
    diálogos_->respuestas.push_back(plataforma::No);
    Escribir(t, "905");
    EXPECT_EQ(t.IdDocumento(), "0");

    baseria::AbridorTemporal tipo(QStringLiteral("SubTipoDocumento"), [](const QStringList&) { return QStringLiteral("1"); });
    baseria::AbridorTemporal cliente(QStringLiteral("SubClienteDocumento"), [](const QStringList&) { return QStringLiteral("3"); });
    diálogos_->respuestas.push_back(plataforma::Sí);
    Escribir(t, "SN'9");  // the serial, its quote read as "-"
    const long long id = t.IdDocumento().toLongLong();
    ASSERT_GT(id, 0);
    EXPECT_EQ(t.SwNuevo(), 1);
    EXPECT_EQ(Texto("SELECT Nota FROM FacturasDetalles WHERE IdFactura = ?", {id}), "SN-9");
    EXPECT_EQ(Número("SELECT count(*) FROM ProductosSeriales WHERE IdFacturaDetalle IN (SELECT Número FROM "
                     "FacturasDetalles WHERE IdFactura = ?)",
                     {id}),
              1);
    Escribir(t, "905");
    ASSERT_EQ(Líneas(id), 2);

    // Price with tax: 100 at 19 % on a taxed invoice shows 119; 238 stores 200 on both lines.
    c_->Ejecutar("UPDATE Facturas SET AplicarIva = 1 WHERE IdFactura = ?", {id});
    c_->Ejecutar("UPDATE FacturasDetalles SET IvaPorcentaje = ?, PrecioUnidad = 100 WHERE IdFactura = ?", {D("0.19"), id});
    t.AbrirFacturaBuscada(QString::number(id));
    QString pregunta;
    baseria::AbridorTemporal precio(QStringLiteral("SubCambiarPrecio"), [&](const QStringList& a) {
        pregunta = a.value(0);
        return QStringLiteral("238|1|SN-9|905");
    });
    t.MS()->RefrescarFila(0, 1);
    diálogos_->respuestas.push_back(plataforma::Sí);  // same product: all lines
    t.CambiarLinea();
    EXPECT_EQ(pregunta, "119|1|SN-9|905");
    EXPECT_EQ(Número("SELECT count(*) FROM FacturasDetalles WHERE IdFactura = ? AND PrecioUnidad = 200", {id}), 2);
    EXPECT_EQ(t.Total(0), D("400"));
    EXPECT_EQ(t.Total(2), D("476"));

    // The serial box: Cancel keeps the serial, an answer replaces it.
    t.MS()->RefrescarFila(0, 1);
    t.IngresarSerial();  // no queued answer: cancelled
    EXPECT_EQ(Número("SELECT count(*) FROM FacturasDetalles WHERE IdFactura = ? AND Nota = 'SN-9'", {id}), 1);
    diálogos_->entradas.push_back(QStringLiteral("SN-10"));
    t.MS()->RefrescarFila(0, 1);
    t.IngresarSerial();
    EXPECT_EQ(Número("SELECT count(*) FROM FacturasDetalles WHERE IdFactura = ? AND Nota = 'SN-10'", {id}), 1);
    Foto(t, "ventas_tecnologia_venta.png");
    BotonesConDibujo(t);
    t.Operación(1);
    Foto(t, "ventas_tecnologia_funciones.png");
    t.SubMenu(10);
    EXPECT_TRUE(diálogos_->Mostró(QStringLiteral("Función no disponible en este formato")));
    EXPECT_FALSE(t.Fondo0()->isHidden());
    t.SubMenu(11);
    EXPECT_TRUE(t.Fondo0()->isHidden());
    // Up arrow does nothing; keypad "+" refuses a second document.
    t.Tecla(38);
    t.Tecla(107);
    EXPECT_TRUE(diálogos_->Mostró(
        QStringLiteral("Actualmente se está editando un documento y no se puede crear otro documento")));
}

TEST_P(Ventas, BorrarYAnularNoDejanLineasSalidasNiSerialesHuerfanos) {
    // A new invoice with a serial line and a recipe line (stock exits).
    P_Venta_Tecnología t;
    t.AbrirPunto(false);
    baseria::AbridorTemporal tipo(QStringLiteral("SubTipoDocumento"), [](const QStringList&) { return QStringLiteral("1"); });
    baseria::AbridorTemporal cliente(QStringLiteral("SubClienteDocumento"), [](const QStringList&) { return QStringLiteral("3"); });
    const auto nueva = [&] {
        t.Nuevo();
        Escribir(t, "SN-9");
        Escribir(t, "102*2");
        return t.IdDocumento().toLongLong();
    };
    const auto huérfanos = [&](long long id) {
        return Número("SELECT count(*) FROM FacturasDetalles WHERE IdFactura = ?", {id}) +
               Número("SELECT count(*) FROM ProductosSeriales WHERE IdFacturaDetalle > ? AND IdFacturaDetalle NOT IN "
                      "(SELECT Número FROM FacturasDetalles)",
                      {maxLínea_}) +
               Número("SELECT count(*) FROM ProductosOtrasSalidas WHERE IdSalida > ? AND NúmeroVenta NOT IN "
                      "(SELECT Número FROM FacturasDetalles)",
                      {maxSalida_});
    };
    // Button 4 on the direct-sale screen: the unnumbered new sale goes whole.
    {
        P_VentasDirectas p;
        p.AbrirPunto(false);
        c_->Ejecutar("UPDATE Productos SET SWFormulaSalida = 1 WHERE IdProducto = 4");
        Escribir(p, "SN-9");
        Escribir(p, "102*2");
        const long long a = p.IdDocumento().toLongLong();
        ASSERT_GT(a, 0);
        ASSERT_EQ(Líneas(a), 2);
        ASSERT_GT(Número("SELECT count(*) FROM ProductosOtrasSalidas WHERE IdSalida > ?", {maxSalida_}), 0);
        // A failure midway leaves everything.
        vendora::ventas::FijarGanchoNegocios([](const char*) {
            throw plataforma::ErrorBaseDatos(plataforma::CategoríaError::Otro, "corte");
        });
        p.Operación(4);
        vendora::ventas::FijarGanchoNegocios(nullptr);
        EXPECT_EQ(Líneas(a), 2);
        EXPECT_EQ(p.IdDocumento(), QString::number(a));
        p.Operación(4);
        EXPECT_EQ(Número("SELECT count(*) FROM Facturas WHERE IdFactura = ?", {a}), 0);
        EXPECT_EQ(huérfanos(a), 0);
        EXPECT_EQ(p.IdDocumento(), "0");
    }

    // Voiding a saved invoice goes through the payments' voiding rules: a
    // cashier is refused; an administrator voids it, its receipt with it, and
    // a failure midway leaves everything.
    const long long b = nueva();
    ASSERT_GT(b, 0);
    const long long salidas = Número("SELECT count(*) FROM ProductosOtrasSalidas WHERE IdSalida > ?", {maxSalida_});
    const long long recibo = c_->InsertarDevolviendoId("INSERT INTO RecibosCaja (IdCliente, IdEmpresa, IdCierre, "
                                                       "SwAnulado) VALUES (3, 0, ?, 0)",
                                                       {Globales().idCierre.toLongLong()}, "IdPago")
                                 .Entero();
    c_->Ejecutar("INSERT INTO Reciboscajadetalle (IdPago, IdFactura, Debe, Valor) VALUES (?, ?, ?, ?)",
                 {recibo, b, D("84100"), D("84100")});
    respuestaPago = QStringLiteral("0");
    diálogos_->respuestas.push_back(plataforma::Sí);
    t.GrabarDocumento();
    ASSERT_EQ(t.IdDocumento(), "0");
    const auto anular = [&] {
        t.AbrirFacturaBuscada(QString::number(b));
        ASSERT_EQ(t.SwEditar(), 1);
        diálogos_->respuestas.push_back(plataforma::Sí);
        diálogos_->respuestas.push_back(plataforma::Sí);
        diálogos_->entradas.push_back(QStringLiteral("cliente devolvió el equipo"));
        t.Operación(9);
        EXPECT_EQ(t.IdDocumento(), "0");  // the screen resets in every case
    };
    const auto intacta = [&] {
        EXPECT_EQ(Líneas(b), 2);
        EXPECT_EQ(Número("SELECT count(*) FROM ProductosOtrasSalidas WHERE IdSalida > ?", {maxSalida_}), salidas);
        EXPECT_EQ(Número("SELECT SwAnulado FROM RecibosCaja WHERE IdPago = ?", {recibo}), 0);
        EXPECT_NE(Número("SELECT IdEstado FROM Facturas WHERE IdFactura = ?", {b}), 2);
    };
    diálogos_->Limpiar();
    anular();
    EXPECT_TRUE(diálogos_->Mostró(QStringLiteral("Solo un administrador puede anular facturas.")));
    intacta();

    comun::VariablesVendora().IdUsuario = QStringLiteral("1");
    vendora::ventas::FijarGanchoNegocios([](const char* punto) {
        if (QByteArray(punto) == "anular.lineas") throw plataforma::ErrorBaseDatos(plataforma::CategoríaError::Otro, "corte");
    });
    anular();
    vendora::ventas::FijarGanchoNegocios(nullptr);
    intacta();

    anular();
    EXPECT_EQ(Número("SELECT IdEstado FROM Facturas WHERE IdFactura = ?", {b}), 2);
    EXPECT_EQ(Líneas(b), 2);  // a void invoice keeps what it sold
    EXPECT_EQ(huérfanos(b), 2);
    EXPECT_EQ(Número("SELECT count(*) FROM ProductosSeriales WHERE IdFacturaDetalle IN (SELECT Número FROM "
                     "FacturasDetalles WHERE IdFactura = ?)",
                     {b}),
              0);
    EXPECT_EQ(Número("SELECT count(*) FROM ProductosOtrasSalidas WHERE NúmeroVenta IN (SELECT Número FROM "
                     "FacturasDetalles WHERE IdFactura = ?)",
                     {b}),
              0);
    EXPECT_EQ(Número("SELECT SwAnulado FROM RecibosCaja WHERE IdPago = ?", {recibo}), 1);
    // Voided again (from another workstation meanwhile): refused, nothing written.
    diálogos_->Limpiar();
    EXPECT_FALSE(vendora::ventas::AnularDocumentoNegocio(QString::number(b), QStringLiteral("otra vez")));
    EXPECT_TRUE(diálogos_->Mostró(QStringLiteral("La factura ya está anulada.")));
    c_->Ejecutar("DELETE FROM RecibosCaja WHERE IdPago = ?", {recibo});
    comun::VariablesVendora().IdUsuario = QStringLiteral("2");

    // The serial screen numbers its invoices at creation: button 4 marks the new
    // one void, never deletes it, and frees its serial and stock exits.
    const long long c = nueva();
    ASSERT_NE(Texto("SELECT CódigoFactura FROM Facturas WHERE IdFactura = ?", {c}), "*");
    t.Operación(4);
    EXPECT_EQ(Número("SELECT IdEstado FROM Facturas WHERE IdFactura = ?", {c}), 2);
    EXPECT_EQ(Líneas(c), 2);
    EXPECT_EQ(huérfanos(c), 2);  // its two kept lines
    EXPECT_EQ(Número("SELECT count(*) FROM ProductosSeriales WHERE IdFacturaDetalle IN (SELECT Número FROM "
                     "FacturasDetalles WHERE IdFactura = ?)",
                     {c}),
              0);
    EXPECT_EQ(t.IdDocumento(), "0");
}

TEST_P(Ventas, PantallasConVentaBusquedaYFunciones) {
    RegistrarPantallasPagos();  // the search statement
    P_VentasDirectas p;
    p.resize(1280, 800);
    p.AbrirPunto(false);
    Escribir(p, "001*2");
    Escribir(p, "101");
    p.ClickCuenta(4);
    Escribir(p, "102");
    Escribir(p, "201*3");
    p.show();
    Foto(p, "ventas_directas_venta.png");
    EncabezadoLegible(p);
    p.Tecla(113);  // F2: by name
    EXPECT_EQ(p.ModoBúsqueda(), 1);
    p.TxtComandos()->setText(QStringLiteral("PA"));
    p.CambioComandos(QStringLiteral("PA"));
    EXPECT_TRUE(p.EnFrente(p.MS()));
    p.TxtComandos()->setText(QStringLiteral("pat"));
    p.CambioComandos(QStringLiteral("pat"));
    EXPECT_EQ(p.TxtComandos()->text(), "PAT");
    EXPECT_TRUE(p.EnFrente(p.MsBuscar()));
    EXPECT_EQ(p.MsBuscar()->CantidadRegistros(), 1)
        << p.MsBuscar()->ConsultaGrid().toStdString();
    // Every title of the list shows all its words: no "Precio Venta" twice.
    for (const telarin::TítulosColumnas* t : p.MsBuscar()->Columnas()) {
        if (t->width() <= 1) continue;
        QStringList dibujadas;
        for (const auto& d : t->ÚltimoDibujo()) dibujadas << d.texto;
        EXPECT_EQ(dibujadas.join(u' '), t->Caption());
    }
    p.CmdBuscar()->click();
    Foto(p, "ventas_directas_busqueda.png");
    p.OptBuscar(0)->click();
    EXPECT_EQ(p.ModoBúsqueda(), 0);
    p.Operación(1);
    EXPECT_FALSE(p.FondoFunciones()->isHidden());
    Foto(p, "ventas_directas_funciones.png");
    // Keys that refuse while a sale is open.
    p.Tecla(116);
    EXPECT_TRUE(diálogos_->Mostró(QStringLiteral("Actualmente esta editando una factura y no se puede modificar Otra")));
    EXPECT_EQ(p.ModoBúsqueda(), 0);
    p.Operación(0);
    EXPECT_TRUE(diálogos_->Mostró(QStringLiteral("No puede salir porque actualmente se está editando un documento,")));
    p.Operación(4);  // new sale removed
    p.hide();

    P_Venta_Tecnología t;
    t.resize(1280, 800);
    t.AbrirPunto(false);
    t.show();
    // Button 0 closes the screen: it shows the exit's picture, not a magnifier.
    EXPECT_TRUE(t.BarrT()->BotonIconPicture(0) == baseria::ImagenIconoBarra(baseria::IconoBarra::Salir));
    t.Tecla(116);  // F5: invoices by code
    t.TxtComandos()->setText(QStringLiteral("***"));
    t.CambioComandos(QStringLiteral("***"));
    t.CmdBuscar()->click();
    Foto(t, "ventas_tecnologia_busqueda.png");
    t.hide();
}

INSTANCIAR_EN_AMBOS_MOTORES(Motores, Ventas);
