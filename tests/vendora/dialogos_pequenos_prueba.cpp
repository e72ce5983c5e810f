// The small choice dialogs and lists: company of a document, logo file, seller,
// the day's sales with their payments and a serial's history.
#include "comun/funciones_standar.h"
#include "vendora/dialogos/dialogos_pequenos.h"

#include "base_dialogos_prueba.h"
#include "comun/bdatos_funciones.h"
#include "fotos_prueba.h"
#include "soporte/imagenes_prueba.h"
#include "telarin/botones/arreglo_chk.h"
#include "telarin/grid/grid_editable.h"
#include "telarin/textbox/textbox.h"
#include "telarin/titulos/titulos_columnas.h"
#include "vendora/sesion.h"
#include "plataforma/configuracion.h"

#include <QDate>
#include <QScrollBar>
#include <QLineEdit>
#include <QFontMetrics>
#include <QImage>

namespace {

// The titles of the library grid's columns that do not fit their title cell: a
// title wider than its cell goes on two lines at its spaces, so it is cut only
// when a word does not fit.
QStringList TítulosCortados(telarin::GridEditable& g) {
    QStringList r;
    for (telarin::TítulosColumnas* t : g.Columnas()) {
        // A hidden column shows no title, so its width says nothing.
        if (t->isHidden()) continue;
        const QFontMetrics fm(t->font());
        // Words are measured one by one: "Documento Número" passes in a cell narrower than the
        // whole title as long as its longer word, plus 4 pixels of margin, fits.
        for (const QString& palabra : t->Caption().split(u' '))
            if (fm.horizontalAdvance(palabra) + 4 > t->width()) {
                r << t->Caption();
                // One word too wide is enough; stopping here lists the title once even if several
                // of its words do not fit.
                break;
            }
    }
    return r;
}

using namespace vendora;

class Pequeños : public pruebas_dialogos::ConBase {};
INSTANCIAR_EN_AMBOS_MOTORES(Dialogos, Pequeños);

// In SwHabilidata 0 marks a company that is offered and 1 a closed one, the reverse of what the
// column's name suggests.
TEST_P(Pequeños, LaEmpresaDelDocumentoSoloOfreceLasHabilitadas) {
    // Ids 40 and 41 are cleared first so that the insert cannot collide with rows already stored.
    c_->Ejecutar(QStringLiteral("DELETE FROM EmpresasContables WHERE IdEmpresa IN (40, 41)"));
    c_->Ejecutar(QStringLiteral("INSERT INTO EmpresasContables (IdEmpresa, Nombre, SwHabilidata) VALUES (40, 'Activa', 0), "
                                "(41, 'Cerrada', 1)"));
    SubEmpresaDocumento d;
    d.Cargar();
    // The expected count is queried and not fixed, because the database may hold other companies
    // besides 40 and 41.
    EXPECT_EQ(d.CkhEmpresas->TotalRegistros(),
              Contar(QStringLiteral("SELECT COUNT(*) FROM EmpresasContables WHERE SwHabilidata = 0")));
    EXPECT_TRUE(pruebas::GuardarImagen(d.grab().toImage(), QStringLiteral("empresa_documento.png")));
    d.CkhEmpresas_CambioValor(QStringLiteral("40"));
    EXPECT_EQ(d.Resultado(), 40);
    // A second dialog is needed because the first already holds a choice. Leaving with
    // Operación(0) gives -1, which a caller must read as no company chosen.
    SubEmpresaDocumento otra;
    otra.Cargar();
    otra.Operación(0);
    EXPECT_EQ(otra.Resultado(), -1);
}

TEST_P(Pequeños, ElVendedorPreseleccionaElQueRecibe) {
    SubVendedor d;
    d.Cargar(QStringLiteral("12"));
    EXPECT_EQ(d.Txt[0]->CampoTexto()->Texto(), "Marta Díaz Peña");
    EXPECT_TRUE(pruebas::GuardarImagen(d.grab().toImage(), QStringLiteral("sub_vendedor.png")));
    // Operación(0) leaves the seller as received, "12"; below, Operación(1) returns the one chosen
    // meanwhile, "13".
    d.Operación(0);
    EXPECT_EQ(d.Resultado(), "12");
    SubVendedor e;
    e.Cargar(QStringLiteral("12"));
    e.Txt[0]->LlenarDatos(QStringLiteral("13"), 0, 1);
    e.Operación(1);
    EXPECT_EQ(e.Resultado(), "13");
}

TEST_P(Pequeños, ElLogoSoloCambiaAlGrabar) {
    // Reads the stored setting afresh at each call, so the checks see what was saved and not what
    // the dialog shows.
    const auto leer = [] {
        return plataforma::LeerAjuste(NombreAplicaciónVendora, QStringLiteral("Variables"), QStringLiteral("LogoEmpresa"),
                                      QString());
    };
    plataforma::GuardarAjuste(NombreAplicaciónVendora, QStringLiteral("Variables"), QStringLiteral("LogoEmpresa"),
                              QStringLiteral("/viejo.jpg"));
    LogoEmpresa d;
    d.Cargar();
    EXPECT_EQ(d.Txt->text(), "/viejo.jpg");
    // Queues the file that the file dialog will answer with; it is queued again further down so
    // that the second Buscar has an answer too.
    diálogos_->archivos.push_back(QStringLiteral("/nuevo.jpg"));
    d.Buscar();
    // The new path is already in the dialog at this point, yet leaving with 0 must keep the stored
    // "/viejo.jpg". The same dialog is then used to save with 1.
    d.Operación(0);
    EXPECT_EQ(leer(), "/viejo.jpg");
    diálogos_->archivos.push_back(QStringLiteral("/nuevo.jpg"));
    d.Buscar();
    d.Operación(1);
    EXPECT_EQ(leer(), "/nuevo.jpg");
}

TEST_P(Pequeños, VentasDelDiaConSusPagosYElHistorialDeUnSerial) {
    // These tables are emptied so that the lists below can be held to exactly one row.
    for (const char* t : {"FacturasDetalles", "Facturas", "RecibosCaja", "Reciboscajadetalle", "ProductosSeriales"})
        c_->Ejecutar(QStringLiteral("DELETE FROM ") + QString::fromUtf8(t) + QStringLiteral(" WHERE 1 = 1"));
    // The date is today's because the list shows the day's sales. The invoice is worth 10,000 +
    // 1,900 - 0 = 11,900, the same value its receipt detail pays below.
    c_->Ejecutar(QStringLiteral("INSERT INTO Facturas (IdFactura, CódigoFactura, FechaFactura, IdCliente, SubTotalBruto, "
                                "ValorImpuesto, Descuento) VALUES (501, 'FV-501', ?, 11, 10000, 1900, 0)"),
                 {QDate::currentDate()});
    c_->Ejecutar(QStringLiteral("INSERT INTO RecibosCaja (IdPago, CódigoRecibo, IdCuenta) VALUES (601, '0007', 3)"));
    c_->Ejecutar(QStringLiteral("INSERT INTO Reciboscajadetalle (IdPago, IdFactura, Valor) VALUES (601, 501, 11900)"));
    c_->Ejecutar(QStringLiteral("INSERT INTO FacturasDetalles (Número, IdFactura, IdProducto) VALUES (701, 501, 3)"));
    c_->Ejecutar(QStringLiteral("INSERT INTO ProductosSeriales (IdFacturaDetalle, IdProducto, Serial) VALUES (701, 3, '12-34')"));

    ListaPuntoVenta l(ListaPuntoVenta::Tipo::InfVentasPagos);
    l.Cargar();
    ASSERT_EQ(l.Ms->CantidadRegistros(), 1);
    EXPECT_EQ(l.Ms->CeldaValor(0, 0), "FV-501");
    // Columns 3 and 4 come from the payment and not from the invoice: receipt "0007" and its cash
    // account 3.
    EXPECT_EQ(l.Ms->CeldaValor(0, 3), "0007");
    EXPECT_EQ(l.Ms->CeldaValor(0, 4), "3");
    EXPECT_EQ(TítulosCortados(*l.Ms), QStringList());

    SalidasSerialesfrm s;
    // The serial is stored as "12-34": an apostrophe typed in place of the hyphen must still find
    // it.
    s.BuscarSerial(QStringLiteral("12'34"));
    ASSERT_EQ(s.Ms->CantidadRegistros(), 1);
    EXPECT_EQ(s.Ms->CeldaValor(0, 1), "FV-501");
    // The customer as the contacts list names it (every part, single blanks).
    EXPECT_EQ(s.Ms->CeldaValor(0, 3),
              c_->Consultar(QStringLiteral("SELECT Nombre FROM ContactosConsulta WHERE IdContacto = 11")).Campo(0).Texto());
    EXPECT_FALSE(s.Ms->CeldaValor(0, 3).contains(QStringLiteral("  ")));
    EXPECT_EQ(s.Txt[0]->Text().Texto(), "BANDEJA PAISA");
    // The window's height is part of the result: above 300 with a history to show, below 150 when
    // the serial is not found.
    EXPECT_GT(s.height(), 300);
    const QImage imagen = s.grab().toImage();
    EXPECT_TRUE(pruebas::GuardarImagen(imagen, QStringLiteral("historial_serial.png")));
    // The library's grid: its own title cells over the rows, every title whole.
    ASSERT_EQ(s.Ms->Columnas().size(), 4u);
    EXPECT_EQ(s.Ms->Columnas()[1]->Caption(), "Documento Número");
    EXPECT_EQ(TítulosCortados(*s.Ms), QStringList());
    // The grid's right edge must stay inside the dialog, or its last column would be cut off.
    EXPECT_LE(s.Ms->geometry().right(), s.width());
    s.BuscarSerial(QStringLiteral("NO-EXISTE"));
    EXPECT_TRUE(diálogos_->Mostró(QStringLiteral("No se encontro ningún registro con este serial")));
    EXPECT_LT(s.height(), 150);
}

// The purchase list reads the schema's product view: products that keep stock,
// are bought and have a minimum, with what is missing to reach it.
TEST_P(Pequeños, ProductosAComprarDeLaVistaDeProductos) {
    // With stock keeping off for every product, only the two set up next could reach the list.
    c_->Ejecutar(QStringLiteral("UPDATE Productos SET LlevarSaldo = 0"));
    c_->Ejecutar(QStringLiteral("UPDATE Productos SET LlevarSaldo = 1, ListaCompras = 1, Mínimo = 12 WHERE IdProducto = 3"));
    // Product 4 keeps stock and has a minimum but is not marked for buying, so it must stay out
    // and leave one row.
    c_->Ejecutar(QStringLiteral("UPDATE Productos SET LlevarSaldo = 1, ListaCompras = 0, Mínimo = 5 WHERE IdProducto = 4"));
    ListaPuntoVenta l(ListaPuntoVenta::Tipo::ProductosCompras);
    l.Cargar();
    ASSERT_EQ(l.Ms->CantidadRegistros(), 1);
    EXPECT_EQ(l.Ms->CeldaValor(0, 0),
              comun::BuscarCampo(QStringLiteral("NombreProducto"), QStringLiteral("Productos"), QStringLiteral("IdProducto = 3")));
    // What is missing to reach the minimum, from the product's stock.
    const plataforma::Decimal saldo =
        plataforma::Decimal::Leer(comun::ConvertirPunto(comun::BuscarCampo(QStringLiteral("SaldoProducto(IdProducto)"),
                                                                           QStringLiteral("Productos"),
                                                                           QStringLiteral("IdProducto = 3"))))
            .value_or(plataforma::Decimal(-999));
    // The difference is taken without its sign: against the minimum of 12, a stock of 4 gives 8
    // and one of 15 gives 3. A stock that cannot be read becomes -999 and so gives 1011, which
    // makes the comparison fail visibly.
    const plataforma::Decimal falta = saldo > plataforma::Decimal(12) ? saldo - plataforma::Decimal(12) : plataforma::Decimal(12) - saldo;
    // The grid shows points as thousands marks, so they are removed before ConvertirPunto; done
    // afterwards, the removal would also take out the decimal point.
    EXPECT_EQ(plataforma::Decimal::Leer(comun::ConvertirPunto(l.Ms->CeldaValor(0, 3).remove(u'.'))), falta);
    EXPECT_EQ(TítulosCortados(*l.Ms), QStringList());
    l.show();
    EXPECT_TRUE(pruebas::GuardarImagen(l.grab().toImage(), QStringLiteral("productos_comprar.png")));
}

}  // namespace
