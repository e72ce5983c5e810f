// The quote editors. The plain quote editor: line amounts and totals with and without VAT, the price a
// chosen product brings, a product replaced by its components, customers (by
// tax id, new through the contact editor's opener), leaving, discarding, the
// lock, a failed save, and its opening through the quote opener. The quote
// wizard: both lists' totals with the discount, gift lines, the customer's
// boxes, discarding and the lock. The quote of modules: blocks of 100
// positions, rebuilding from the product (asking before hand-typed lines are
// lost), free lines and the total. Copying a quote into an invoice. All on both
// engines.
#include "basedatos/contabilidad_fixture.h"
#include "basedatos/deudas_libro.h"
#include "baseria/ventas/sub_factura.h"
#include "conexion_que_falla.h"
#include "baseria/abridores/abridores_publicos.h"
#include "baseria/abridores/registro_abridores.h"
#include "baseria/formularios/modal.h"
#include "baseria/ventas/cotizaciones_funciones.h"
#include "baseria/ventas/sub_cotizacion.h"
#include "baseria/ventas/sub_cotizacion_lineas.h"
#include "baseria/ventas/sub_cotizacion_productos.h"
#include "plataforma/decimal_fino.h"
#include "telarin/barras/barrt.h"
#include "telarin/grid/celdas_grid.h"
#include "telarin/grid/grid_editable.h"
#include "telarin/textbox/textbox.h"

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QToolButton>

namespace {

using baseria::ventas::SubCotización;
using plataforma::Decimal;
using plataforma::Valor;
using pruebas_contabilidad::ConDocumentos;
using Editor = SubCotización;

Decimal D(const char* texto) { return *Decimal::Leer(QString::fromUtf8(texto)); }

class Cotización : public ConDocumentos {
protected:
    void SetUp() override {
        ConDocumentos::SetUp();
        if (!c_) return;
        for (const char* t : {"Cotizaciones", "CotizacionesDetalles", "CotizacionesDetallesOtros", "CotizacionDescripcion",
                              "ProductoDetalle"})
            c_->Ejecutar(QStringLiteral("DELETE FROM ") + QString::fromUtf8(t));
        c_->Ejecutar(QStringLiteral("INSERT INTO Contactos (IdContacto, Empresa, DocNúmero, Dirección, Teléfono1) VALUES "
                                    "(501, 'Ferretería O''Neill | Centro', '900123', 'Cra 7 # 12-30', '6015550101')"));
        c_->Ejecutar(QStringLiteral("INSERT INTO Clientes (IdCliente, DíasFactura) VALUES (501, 30)"));
    }
    void TearDown() override {
        comun::VariablesBaseria().SWIvaIncluido.clear();
        ConDocumentos::TearDown();
    }
    struct Línea {
        long long producto;
        const char* cantidad;
        const char* precio;
        const char* iva;
        const char* consumo = "0";  // consumption-tax rate: the line then bears no VAT
    };
    // A quote as the counter creates it: numbered, for the company, with its lines.
    QString Crear(int aplicarIva, const std::vector<Línea>& líneas) {
        const QString id =
            c_->InsertarDevolviendoId(
                  QStringLiteral("INSERT INTO Cotizaciones (Numeración, Código, IdEmpresa, IdCliente, IdUsuario, AplicarIva, Fecha) "
                                 "VALUES (?, ?, 1, 501, 7, ?, ?)"),
                  {QStringLiteral("CT01%1").arg(siguiente_, 8, 10, QLatin1Char('0')),
                   QStringLiteral("%1").arg(siguiente_, 6, 10, QLatin1Char('0')), aplicarIva, QDate(2026, 12, 1)},
                  QStringLiteral("IdCotización"))
                .TextoInvariante();
        for (const Línea& l : líneas)
            c_->Ejecutar(QStringLiteral("INSERT INTO CotizacionesDetalles (IdCotización, IdUsuario, IdProducto, Cantidad, "
                                        "PrecioUnidad, IvaPorcentaje, ICO_Porcentaje) VALUES (?, 7, ?, ?, ?, ?, ?)"),
                         {id.toLongLong(), l.producto, D(l.cantidad), D(l.precio), D(l.iva), D(l.consumo)});
        ++siguiente_;
        return id;
    }
    void Producto(long long id, const char* nombre, const char* precio, const char* iva, int formula = 0) {
        c_->Ejecutar(QStringLiteral("INSERT INTO Productos (IdProducto, CódigoProducto, NombreProducto, PrecioVenta, IvaPorcentaje, "
                                    "SWFormulaSalida, ListaVentas) VALUES (?, ?, ?, ?, ?, ?, 1)"),
                     {id, QStringLiteral("P%1").arg(id), QString::fromUtf8(nombre), D(precio), D(iva), formula});
    }
    void Componente(long long padre, long long hijo, const char* cantidad) {
        c_->Ejecutar(QStringLiteral("INSERT INTO ProductoDetalle (IdProductoDetalle, IdProducto, Cantidad) VALUES (?, ?, ?)"),
                     {padre, hijo, D(cantidad)});
    }
    // The user picks product `id` on the current line (the grid's look-up row).
    static void ElegirProducto(Editor& f, int fila, long long id, const char* precio, const char* iva, int formula) {
        f.MS->MS()->FijarCelda(fila, 0);
        f.MS->ClicCelda();
        f.MS->Save_Fields(QStringLiteral("IdProducto"), Valor(id));
        emit f.MS->CambioColumna(fila, 0,
                                 QStringLiteral("%1|Producto %1|%2|%3|0.05|%4").arg(id).arg(QString::fromUtf8(precio),
                                                                                    QString::fromUtf8(iva)).arg(formula));
    }
    QStringList Líneas(const QString& id) {
        plataforma::Registros r = c_->Consultar(
            QStringLiteral("SELECT IdProducto, Cantidad, PrecioUnidad, IvaPorcentaje FROM CotizacionesDetalles "
                           "WHERE IdCotización = ? ORDER BY Número"),
            {id.toLongLong()});
        QStringList l;
        for (; !r.Fin(); r.MoverSiguiente())
            l << QStringLiteral("%1 x%2 @%3 iva%4")
                     .arg(r.Campo(0).TextoInvariante(), r.Campo(1).Decimal().Texto(), r.Campo(2).Decimal().Redondear(2).Texto(),
                          r.Campo(3).Decimal().Texto());
        return l;
    }
    QString Png(const char* nombre) {
        return QDir(QCoreApplication::applicationDirPath())
            .filePath(QStringLiteral("%1_%2.png").arg(QString::fromUtf8(nombre), pruebas::NombreMotor(GetParam())));
    }
    int siguiente_ = 41;
};

// Gross = Σ price × quantity, VAT = Σ rate × line total when the quote charges
// taxes, the consumption tax of a line that has one in place of its VAT, net =
// gross + VAT + consumption tax; switching taxes off recomputes at once. The
// deals' view of the quote says the same net.
TEST_P(Cotización, ImportesYTotales) {
    const QString id = Crear(1, {{0, "3", "12500", "0.19"}, {0, "2", "8400", "0.05"}, {0, "1.5", "1000", "0"},
                                 {0, "2", "32000", "0.19", "0.08"}});
    Editor f;
    f.Abrir(id, 0, 0);
    ASSERT_EQ(f.Totales().size(), 4u);
    EXPECT_EQ(f.Totales()[Editor::Bruto], D("119800"));
    EXPECT_EQ(f.Totales()[Editor::Iva], D("7965"));
    EXPECT_EQ(f.Totales()[Editor::Consumo], D("5120"));
    EXPECT_EQ(f.Totales()[Editor::Neto], D("132885"));
    EXPECT_EQ(Uno(QStringLiteral("SELECT Total FROM CotizacionesConsulta WHERE IdCotización = ?"), {id.toLongLong()}).Decimal(),
              f.Totales()[Editor::Neto]);
    EXPECT_FALSE(f.MS->MS()->Texto(0, 6).isEmpty());  // shown without any action
    f.Txt[Editor::kAplicarIva]->setText(Valor(0));
    emit f.Txt[Editor::kAplicarIva]->CambioValor(Valor(0));
    EXPECT_EQ(f.Totales()[Editor::Iva], Decimal());
    EXPECT_EQ(f.Totales()[Editor::Consumo], Decimal());
    EXPECT_EQ(f.Totales()[Editor::Neto], D("119800"));
    f.Operación(0);
}

// The chosen product's price: whole units, half to even; without VAT when
// prices include it; a typed price is kept without VAT then too.
TEST_P(Cotización, PrecioDelProductoElegido) {
    struct Caso {
        const char* precioVenta;
        bool incluido;
        const char* precio;  // stored, to the cent
    };
    const Caso casos[] = {{"119.4", true, "100"}, {"118.5", false, "118"}, {"119.5", false, "120"}, {"121.5", false, "122"}};
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.precioVenta);
        comun::VariablesBaseria().SWIvaIncluido = k.incluido ? QStringLiteral("1") : QStringLiteral("0");
        const QString id = Crear(1, {{0, "2", "0", "0"}});
        Editor f;
        f.Abrir(id, 0, 0);
        ElegirProducto(f, 0, 7, k.precioVenta, "0.19", 0);
        ASSERT_TRUE(f.MS->GrabarRegistros());
        EXPECT_EQ(Líneas(id), QStringList{QStringLiteral("7 x2 @%1 iva0.19").arg(QString::fromUtf8(k.precio))});
        EXPECT_EQ(f.Totales()[Editor::Bruto].Redondear(2), D(k.precio) * Decimal(2));
        f.Operación(1);
        EXPECT_TRUE(f.Cerrada());
    }
    // A typed price that includes VAT.
    comun::VariablesBaseria().SWIvaIncluido = QStringLiteral("1");
    const QString id = Crear(1, {{7, "1", "0", "0.19"}});
    Editor f;
    f.Abrir(id, 0, 0);
    f.MS->MS()->FijarCelda(0, 2);
    f.MS->ClicCelda();
    f.MS->Save_Fields(QStringLiteral("PrecioUnidad"), Valor(D("238")));
    emit f.MS->CambioColumna(0, 2, QStringLiteral("238"));
    ASSERT_TRUE(f.MS->GrabarRegistros());
    EXPECT_EQ(Líneas(id), QStringList{QStringLiteral("7 x1 @200 iva0.19")});
    f.Operación(1);
}

// A product sold as components becomes one line per component, with the
// component's quantity and price (not rounded; without VAT when prices include
// it); ids above 32767 expand too. One without components, or listed among its
// own, keeps its line, with a message.
TEST_P(Cotización, ProductoConComponentes) {
    comun::VariablesBaseria().SWIvaIncluido = QStringLiteral("1");
    Producto(40001, "Kit de baño", "500000", "0.19", 1);
    Producto(40002, "Sanitario", "119.4", "0.19");
    Producto(40003, "Lavamanos", "238", "0.19");
    Producto(40004, "Grifería", "50000", "0");
    Componente(40001, 40002, "1");
    Componente(40001, 40003, "2");
    Componente(40001, 40004, "3");
    Producto(40010, "Kit vacío", "1000", "0.19", 1);
    Producto(40020, "Kit circular", "2380", "0.19", 1);
    Componente(40020, 40020, "1");

    const QString id = Crear(1, {{40004, "1", "50000", "0"}, {0, "1", "0", "0"}});
    diálogos_->Limpiar();
    Editor f;
    f.Abrir(id, 0, 0);
    ElegirProducto(f, 1, 40001, "500000", "0.19", 1);
    EXPECT_EQ(Líneas(id), (QStringList{"40004 x1 @50000 iva0", "40002 x1 @100.34 iva0.19", "40003 x2 @200 iva0.19",
                                       "40004 x3 @50000 iva0"}));
    EXPECT_EQ(f.MS->CantidadRegistros(), 4);
    // Each line's gross and VAT to the cent: 119.4 without its VAT keeps eight
    // places (100.33613445), its gross is 100.34.
    const Decimal sanitario = plataforma::DecimalFino::Cociente(D("119.4"), D("1.19")).Aplicar(D("1"), 2);
    EXPECT_EQ(f.Totales()[Editor::Bruto], D("50000") + sanitario + D("400") + D("150000"));
    EXPECT_EQ(f.Totales()[Editor::Iva], (sanitario * D("0.19")).Redondear(2) + (D("400") * D("0.19")).Redondear(2));
    EXPECT_EQ(Uno(QStringLiteral("SELECT Total FROM CotizacionesConsulta WHERE IdCotización = ?"), {id.toLongLong()}).Decimal(),
              f.Totales()[Editor::Neto]);

    struct Caso {
        long long producto;
        const char* precio;
        const char* mensaje;
    };
    const Caso casos[] = {{40010, "1000", "no tiene una lista de productos"}, {40020, "2380", "su propia lista"}};
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.producto);
        diálogos_->Limpiar();
        f.NuevaLínea();
        const int fila = f.MS->CantidadRegistros() - 1;
        ElegirProducto(f, fila, k.producto, k.precio, "0.19", 1);
        EXPECT_TRUE(diálogos_->Mostró(k.mensaje));
        ASSERT_TRUE(f.MS->GrabarRegistros());
        // The line stays, priced as a plain product.
        EXPECT_EQ(Líneas(id).last(), QStringLiteral("%1 x1 @%2 iva0.19")
                                         .arg(k.producto)
                                         .arg((D(k.precio) / D("1.19")).Redondear(2).Texto()));
    }
    EXPECT_EQ(Contar(QStringLiteral("CotizacionesDetalles"), QStringLiteral("IdCotización = ?"), {id.toLongLong()}), 6);
    f.Operación(1);
}

// A component's price with its VAT taken out keeps eight places: a thousand
// units of a 119.40 component are quoted at 1000 × 119.40 / 1.19 to the cent,
// not at a price rounded to four places first; the quote's list shows the
// editor's net.
TEST_P(Cotización, ComponenteConIvaGuardaOchoDecimales) {
    comun::VariablesBaseria().SWIvaIncluido = QStringLiteral("1");
    Producto(40001, "Kit de baño", "500000", "0.19", 1);
    Producto(40002, "Sanitario", "119.4", "0.19");
    Componente(40001, 40002, "1000");
    const QString id = Crear(1, {{0, "1", "0", "0"}});
    Editor f;
    f.Abrir(id, 0, 0);
    ElegirProducto(f, 0, 40001, "500000", "0.19", 1);
    ASSERT_EQ(f.MS->CantidadRegistros(), 1);
    const plataforma::DecimalFino precio = plataforma::DecimalFino::Cociente(D("119.4"), D("1.19"));
    EXPECT_EQ(plataforma::DecimalFino::DesdeValor(
                  Uno(QStringLiteral("SELECT PrecioUnidad FROM CotizacionesDetalles WHERE IdCotización = ?"), {id.toLongLong()})),
              precio);
    const Decimal bruto = precio.Aplicar(D("1000"), 2);
    EXPECT_EQ(f.Totales()[Editor::Bruto], bruto);
    EXPECT_EQ(f.Totales()[Editor::Neto], bruto + (bruto * D("0.19")).Redondear(2));
    EXPECT_EQ(Uno(QStringLiteral("SELECT Total FROM CotizacionesConsulta WHERE IdCotización = ?"), {id.toLongLong()}).Decimal(),
              f.Totales()[Editor::Neto]);
    f.show();
    EXPECT_TRUE(f.grab().save(Png("cotizacion_componente_ocho_decimales")));
    f.Operación(1);
}

// Choosing the customer by tax id fills the name box, the address and the
// telephone; a new customer comes from the contact editor's opener, and nothing
// changes when it is cancelled or missing.
TEST_P(Cotización, Clientes) {
    const QString id = Crear(1, {});
    c_->Ejecutar(QStringLiteral("UPDATE Cotizaciones SET IdCliente = 0 WHERE IdCotización = ?"), {id.toLongLong()});
    {
        Editor f;
        f.Abrir(id, 0, 0);
        f.Txt[Editor::kNit]->setText(Valor(501));
        emit f.Txt[Editor::kNit]->CambioValor(Valor(QStringLiteral("501|900123|Cra 7 # 12-30|6015550101|30|0|0")));
        EXPECT_EQ(f.Txt[Editor::kCliente]->Text().Entero(), 501);
        EXPECT_EQ(f.Txt[Editor::kDirección]->Text().Texto(), "Cra 7 # 12-30");
        EXPECT_EQ(f.Txt[Editor::kTeléfono]->Text().Texto(), "6015550101");
        f.Operación(1);
        EXPECT_EQ(Uno(QStringLiteral("SELECT DirecciónCliente FROM Cotizaciones WHERE IdCotización = ?"), {id.toLongLong()}).Texto(),
                  "Cra 7 # 12-30");
    }
    struct Caso {
        const char* nombre;
        std::optional<QString> respuesta;  // none: no editor registered
        long long cliente;
    };
    const Caso casos[] = {{"cancelado", QStringLiteral("0"), 501}, {"nuevo", QStringLiteral("502"), 502},
                          {"editor ausente: queda el anterior", std::nullopt, 502}};
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        c_->Ejecutar(QStringLiteral("DELETE FROM Contactos WHERE IdContacto = 502"));
        c_->Ejecutar(QStringLiteral("DELETE FROM Clientes WHERE IdCliente = 502"));
        std::optional<baseria::AbridorTemporal> editor;
        if (k.respuesta)
            editor.emplace(QStringLiteral("SubEmpleado"), [&](const QStringList& a) {
                EXPECT_EQ(a, QStringList({QStringLiteral("Nuevo"), QStringLiteral("2")}));
                if (*k.respuesta != QLatin1String("0"))
                    c_->Ejecutar(QStringLiteral("INSERT INTO Contactos (IdContacto, Empresa, DocNúmero, Dirección, Teléfono1) "
                                                "VALUES (502, 'Obras Pérez', '800777', 'Av. 68 # 1-2', '3105550000')"));
                return *k.respuesta;
            });
        else
            baseria::QuitarAbridor(QStringLiteral("SubEmpleado"));
        diálogos_->Limpiar();
        Editor f;
        f.Abrir(id, 0, 0);
        f.Cmd->click();
        if (!k.respuesta) { EXPECT_TRUE(diálogos_->Mostró(QStringLiteral("Función no disponible"))); }
        f.Operación(1);
        EXPECT_EQ(Uno(QStringLiteral("SELECT IdCliente FROM Cotizaciones WHERE IdCotización = ?"), {id.toLongLong()}).Entero(),
                  k.cliente);
        if (k.respuesta && k.cliente == 502) {
            EXPECT_EQ(Contar(QStringLiteral("Clientes"), QStringLiteral("IdCliente = 502")), 1);
            EXPECT_EQ(Uno(QStringLiteral("SELECT DirecciónCliente FROM Cotizaciones WHERE IdCotización = ?"), {id.toLongLong()}).Texto(),
                      "Av. 68 # 1-2");
        }
    }
}

// Leaving a new quote removes its lines and its header; leaving an existing one
// after a change and discarding puts its lines back; a locked one never writes.
TEST_P(Cotización, SalirDescartarYBloqueo) {
    {
        const QString id = Crear(1, {});
        Editor f;
        f.Abrir(id, 1, 0);
        f.Operación(2);
        f.Operación(2);
        EXPECT_EQ(f.MS->CantidadRegistros(), 2);
        f.Operación(0);
        EXPECT_EQ(f.Resultado(), "0");
        EXPECT_EQ(Contar(QStringLiteral("CotizacionesDetalles"), QStringLiteral("IdCotización = ?"), {id.toLongLong()}), 0);
        EXPECT_EQ(Contar(QStringLiteral("Cotizaciones"), QStringLiteral("IdCotización = ?"), {id.toLongLong()}), 0);
    }
    {
        const QString id = Crear(1, {{7, "2", "1000", "0.19"}});
        const QStringList antes = Líneas(id);
        Editor f;
        f.Abrir(id, 0, 0);
        f.Operación(2);
        f.MS->MS()->FijarCelda(0, 1);
        f.MS->ClicCelda();
        f.MS->Save_Fields(QStringLiteral("Cantidad"), Valor(D("9")));
        ASSERT_TRUE(f.MS->GrabarRegistros());
        diálogos_->Limpiar();
        diálogos_->respuestas.push_back(plataforma::No);
        f.Operación(0);
        EXPECT_TRUE(f.Cerrada());
        EXPECT_EQ(Líneas(id), antes);
    }
    {
        const QString id = Crear(1, {{7, "2", "1000", "0.19"}});
        const QStringList antes = Líneas(id);
        diálogos_->Limpiar();
        Editor f;
        f.Abrir(id, 0, 1);
        ASSERT_TRUE(f.SoloLectura());
        for (int b = 1; b <= 4; ++b) EXPECT_TRUE(f.BarrT->Oculto(b)) << b;
        EXPECT_TRUE(f.Cmd->isHidden());
        f.Operación(2);
        f.Operación(3);
        f.Operación(4);
        f.NuevoCliente();
        EXPECT_FALSE(f.LlenarSubDetalleCotización(7));
        f.Operación(1);
        EXPECT_FALSE(f.Cerrada());
        f.Operación(0);
        EXPECT_EQ(Líneas(id), antes);
        EXPECT_TRUE(diálogos_->mensajes.empty());
    }
}

// Free text is stored as typed; a save that fails writes nothing and keeps the
// editor open with what was typed.
TEST_P(Cotización, GrabarTextoLibreYFalla) {
    const QString id = Crear(1, {{7, "1", "1000", "0.19"}});
    const QString texto = QStringLiteral("Obra 'Los Pinos' | torre 2 ") + QString(300, u'x');
    diálogos_->Limpiar();
    Editor f;
    f.Abrir(id, 0, 0);
    f.Txt[Editor::kReferencia]->setText(Valor(texto));
    comun::FijarConexiónCompartida(std::make_shared<pruebas::ConexiónQueFalla>(
        c_, pruebas::ConexiónQueFalla::Sobre("UPDATE", QStringLiteral("Cotizaciones"))));
    f.Operación(1);
    comun::FijarConexiónCompartida(c_);
    EXPECT_FALSE(f.Cerrada());
    EXPECT_FALSE(diálogos_->mensajes.empty());
    EXPECT_TRUE(Uno(QStringLiteral("SELECT Referencia FROM Cotizaciones WHERE IdCotización = ?"), {id.toLongLong()}).EsNulo());
    f.Operación(1);
    ASSERT_TRUE(f.Cerrada());
    EXPECT_EQ(f.Resultado(), id);
    EXPECT_EQ(Uno(QStringLiteral("SELECT Referencia FROM Cotizaciones WHERE IdCotización = ?"), {id.toLongLong()}).Texto(), texto);
    Editor g;
    g.Abrir(id, 0, 0);
    EXPECT_EQ(g.Txt[Editor::kReferencia]->Text().Texto(), texto);
    g.Operación(0);
}

TEST_P(Cotización, SeAbrePorElAbridorDeCotizacionesEImagen) {
    c_->Ejecutar(QStringLiteral("UPDATE EmpresasContables SET Nombre = 'Materiales del Norte S.A.S.' WHERE IdEmpresa = 1"));
    Producto(7, "Cemento gris 50 kg", "32000", "0.19");
    Producto(8, "Varilla corrugada 1/2\"", "28500", "0.19");
    const QString id = Crear(1, {{7, "20", "32000", "0.19"}, {8, "35", "28500", "0.19"}});
    c_->Ejecutar(QStringLiteral("UPDATE Cotizaciones SET Referencia = 'Obra Los Pinos', DirecciónCliente = 'Cra 7 # 12-30', "
                                "TeléfonoCliente = '6015550101' WHERE IdCotización = ?"),
                 {id.toLongLong()});
    bool visto = false;
    baseria::ConductorModal conductor([&](QDialog& d) {
        auto* f = dynamic_cast<Editor*>(&d);
        ASSERT_NE(f, nullptr);
        visto = true;
        EXPECT_EQ(f->MS->CantidadRegistros(), 2);
        EXPECT_EQ(f->LblCódigo->text(), QStringLiteral("%1").arg(siguiente_ - 1, 6, 10, QLatin1Char('0')));
        f->resize(f->size());
        const QImage imagen = f->grab().toImage();
        EXPECT_TRUE(imagen.save(Png("cotizacion")));
        // Nothing overlaps: the header boxes, the grid and the totals.
        for (telarin::TextBox* t : f->TxtTotales) {
            EXPECT_TRUE(f->rect().contains(t->geometry()));
            EXPECT_FALSE(t->geometry().intersects(f->MS->geometry()));
        }
        for (int k : {Editor::kFecha, Editor::kCliente, Editor::kNit, Editor::kReferencia, Editor::kVendedor})
            EXPECT_FALSE(f->Txt[std::size_t(k)]->geometry().intersects(f->MS->geometry())) << k;
        EXPECT_FALSE(f->Cmd->geometry().intersects(f->Txt[Editor::kNit]->geometry()));
        EXPECT_FALSE(f->LblCódigo->geometry().intersects(f->Txt[Editor::kEmpresa]->geometry()));
        f->Operación(0);
    });
    EXPECT_EQ(baseria::AdministraciónLib().DocumentoBásico(4, id, QStringLiteral("0|0|0|0|0")), "0");
    EXPECT_TRUE(visto);
}

INSTANCIAR_EN_AMBOS_MOTORES(Motores, Cotización);

// --- The quote wizard ---

using Lineas = baseria::ventas::SubCotizaciónLineas;

class CotizaciónLíneas : public Cotización {
protected:
    void SetUp() override {
        Cotización::SetUp();
        if (!c_) return;
        c_->Ejecutar(QStringLiteral("DELETE FROM OpcionesIniciales"));
        c_->Ejecutar(QStringLiteral("INSERT INTO OpcionesIniciales (Id, ProductoEspecial, SwFacturarElectronica) VALUES (0, 999, 0)"));
    }
    void Otro(const QString& id, long long producto, const char* cantidad, const char* precio, const char* iva) {
        c_->Ejecutar(QStringLiteral("INSERT INTO CotizacionesDetallesOtros (IdCotización, IdUsuario, IdProducto, Cantidad, "
                                    "PrecioUnidad, IvaPorcentaje) VALUES (?, 7, ?, ?, ?, ?)"),
                     {id.toLongLong(), producto, D(cantidad), D(precio), D(iva)});
    }
    QStringList Otros(const QString& id) {
        plataforma::Registros r = c_->Consultar(
            QStringLiteral("SELECT IdProducto, Cantidad, PrecioUnidad, COALESCE(Nota, '<nulo>') FROM CotizacionesDetallesOtros "
                           "WHERE IdCotización = ? ORDER BY Número"),
            {id.toLongLong()});
        QStringList l;
        for (; !r.Fin(); r.MoverSiguiente())
            l << QStringLiteral("%1 x%2 @%3 %4")
                     .arg(r.Campo(0).TextoInvariante(), r.Campo(1).Decimal().Texto(), r.Campo(2).Decimal().Texto(), r.Campo(3).Texto());
        return l;
    }
};

// Products: gross, VAT, sub-total, the discount fraction of it, net; other
// items: gross, VAT, sub-total (no discount); the value of the quote is their sum.
// Gifts: the special product with the typed name; a cancelled prompt adds none.
TEST_P(CotizaciónLíneas, TotalesDeAmbasListasYObsequios) {
    const QString id = Crear(1, {{7, "3", "12500", "0.19"}, {8, "2", "8400", "0.05"}});
    c_->Ejecutar(QStringLiteral("UPDATE Cotizaciones SET Descuento = 0.1 WHERE IdCotización = ?"), {id.toLongLong()});
    Otro(id, 9, "1", "1500000", "0.19");
    Lineas f;
    f.Abrir(id, 0, 0);
    ASSERT_EQ(f.Totales().size(), 11u);
    const char* const esperados[] = {"54300",   "7965",    "62265",   "6226.5", "56038.5",  "1500000",
                                     "285000", "1785000", "56038.5", "1785000", "1841038.5"};
    for (std::size_t i = 0; i < 11; ++i) EXPECT_EQ(f.Totales()[i], D(esperados[i])) << f.Descripción().totales[i].toStdString();
    EXPECT_FALSE(f.MsOtros->MS()->Texto(0, 5).isEmpty());

    diálogos_->Limpiar();
    diálogos_->entradas = {std::nullopt, QStringLiteral("Licuadora 'Oster' | 3 velocidades"), QString()};
    f.OperaciónOtros(3);
    f.OperaciónOtros(3);
    f.OperaciónOtros(3);
    EXPECT_EQ(Otros(id), (QStringList{"9 x1 @1500000 <nulo>", "999 x1 @0 Licuadora 'Oster' | 3 velocidades", "999 x1 @0 "}));
    EXPECT_EQ(f.MsOtros->CantidadRegistros(), 3);
    // A discount of 0 and an item without VAT.
    f.Txt[Lineas::kDescuento]->setText(Valor(0));
    emit f.Txt[Lineas::kDescuento]->CambioValor(Valor(0));
    EXPECT_EQ(f.Totales()[Lineas::ValorTotal], D("1847265"));
    f.Operación(1);
    EXPECT_TRUE(f.Cerrada());
}

// The customer by tax id fills the name, city, mobile and e-mail boxes; the
// product line brings its department's observation; a new customer comes from
// the contact card (the electronic one when the company invoices electronically).
TEST_P(CotizaciónLíneas, ClienteYLíneaDelProducto) {
    c_->Ejecutar(QStringLiteral("UPDATE Contactos SET Ciudad = 'Bogotá', Teléfono2 = '3001234567', "
                                "CorreoElectronico = 'compras@oneill.co' WHERE IdContacto = 501"));
    c_->Ejecutar(QStringLiteral("INSERT INTO ConfproductosSubCategorías (IdSubCategoría, SubCategoría, IdCategoria, Observacion) "
                                "VALUES (31, 'Cocinas', 3, 'Cocina integral en \"L\" con mesón de granito'), "
                                "(32, 'Bodega', 1, 'no es un departamento')"));
    EXPECT_EQ(Contar(QStringLiteral("PuntoVentaListaDepartamentos")), 1);
    const QString id = Crear(1, {});
    c_->Ejecutar(QStringLiteral("UPDATE Cotizaciones SET IdCliente = 0 WHERE IdCotización = ?"), {id.toLongLong()});
    Lineas f;
    f.Abrir(id, 0, 0);
    f.Txt[Lineas::kNit]->setText(Valor(501));
    emit f.Txt[Lineas::kNit]->CambioValor(Valor(QStringLiteral("501|900123|Cra 7 # 12-30|6015550101|30|0|0")));
    EXPECT_EQ(f.Txt[Lineas::kCliente]->Text().Entero(), 501);
    EXPECT_EQ(f.Txt[Lineas::kDirección]->Text().Texto(), "Cra 7 # 12-30");
    EXPECT_EQ(f.Txt[Lineas::kCiudad]->DevolverValorImpreso().Texto(), "Bogotá");
    EXPECT_EQ(f.Txt[Lineas::kCelular]->DevolverValorImpreso().Texto(), "3001234567");
    EXPECT_EQ(f.Txt[Lineas::kCorreo]->DevolverValorImpreso().Texto(), "compras@oneill.co");
    f.Txt[Lineas::kLínea]->setText(Valor(31));
    emit f.Txt[Lineas::kLínea]->CambioValor(Valor(QStringLiteral("31|Cocinas|Cocina integral en \"L\" con mesón de granito")));
    EXPECT_EQ(f.Txt[Lineas::kDescripción]->Text().Texto(), "Cocina integral en \"L\" con mesón de granito");

    QStringList abiertas;
    baseria::AbridorTemporal plano(QStringLiteral("SubContacto"), [&](const QStringList&) {
        abiertas << QStringLiteral("SubContacto");
        return QStringLiteral("0");
    });
    baseria::AbridorTemporal electrónico(QStringLiteral("SubContactoElectronico"), [&](const QStringList&) {
        abiertas << QStringLiteral("SubContactoElectronico");
        return QStringLiteral("0");
    });
    f.Cmd->click();
    c_->Ejecutar(QStringLiteral("UPDATE OpcionesIniciales SET SwFacturarElectronica = 1"));
    f.Cmd->click();
    EXPECT_EQ(abiertas, (QStringList{"SubContacto", "SubContactoElectronico"}));
    f.Operación(1);
    plataforma::Registros r = c_->Consultar(
        QStringLiteral("SELECT IdCliente, Linea, Descripción FROM Cotizaciones WHERE IdCotización = ?"), {id.toLongLong()});
    EXPECT_EQ(r.Campo(0).Entero(), 501);
    EXPECT_EQ(r.Campo(1).Entero(), 31);
    EXPECT_EQ(r.Campo(2).Texto(), "Cocina integral en \"L\" con mesón de granito");
}

// Leaving a new quote removes both lists and the header; discarding an existing
// quote's changes puts both lists back; saving writes the other items' pending
// edit; a locked quote locks both lists and their bars.
TEST_P(CotizaciónLíneas, SalirDescartarGrabarYBloqueo) {
    {
        const QString id = Crear(1, {});
        Lineas f;
        f.Abrir(id, 1, 0);
        f.OperaciónDetalle(0);
        f.OperaciónOtros(0);
        diálogos_->entradas = {QStringLiteral("Horno")};
        f.OperaciónOtros(3);
        EXPECT_EQ(f.MsOtros->CantidadRegistros(), 2);
        f.Operación(0);
        EXPECT_EQ(f.Resultado(), "0");
        EXPECT_EQ(Contar(QStringLiteral("CotizacionesDetalles"), QStringLiteral("IdCotización = ?"), {id.toLongLong()}), 0);
        EXPECT_EQ(Contar(QStringLiteral("CotizacionesDetallesOtros"), QStringLiteral("IdCotización = ?"), {id.toLongLong()}), 0);
        EXPECT_EQ(Contar(QStringLiteral("Cotizaciones"), QStringLiteral("IdCotización = ?"), {id.toLongLong()}), 0);
    }
    {
        const QString id = Crear(1, {{7, "1", "1000", "0.19"}});
        Otro(id, 9, "2", "350000", "0.19");
        const QStringList antes = Otros(id);
        Lineas f;
        f.Abrir(id, 0, 0);
        diálogos_->entradas = {QStringLiteral("Batidora")};
        f.OperaciónOtros(3);
        f.MsOtros->MS()->FijarCelda(0, 1);
        f.MsOtros->ClicCelda();
        f.MsOtros->Save_Fields(QStringLiteral("Cantidad"), Valor(D("5")));
        diálogos_->Limpiar();
        diálogos_->respuestas.push_back(plataforma::No);
        f.Operación(0);
        EXPECT_TRUE(f.Cerrada());
        EXPECT_EQ(Otros(id), antes);
    }
    {
        const QString id = Crear(1, {});
        Otro(id, 9, "2", "350000", "0.19");
        Lineas f;
        f.Abrir(id, 0, 0);
        f.MsOtros->MS()->FijarCelda(0, 1);
        f.MsOtros->ClicCelda();
        f.MsOtros->Save_Fields(QStringLiteral("Cantidad"), Valor(D("4")));
        f.Operación(1);
        EXPECT_TRUE(f.Cerrada());
        EXPECT_EQ(Otros(id), QStringList{"9 x4 @350000 <nulo>"});
    }
    {
        const QString id = Crear(1, {{7, "1", "1000", "0.19"}});
        Otro(id, 9, "2", "350000", "0.19");
        const QStringList antes = Otros(id);
        diálogos_->Limpiar();
        Lineas f;
        f.Abrir(id, 0, 1);
        EXPECT_TRUE(f.BarrT->Oculto(1));
        EXPECT_TRUE(f.BtrDetalle->isHidden());
        EXPECT_TRUE(f.BtrOtros->isHidden());
        EXPECT_EQ(f.MsOtros->LockGrid(), 1);
        EXPECT_EQ(f.MS->LockGrid(), 1);
        diálogos_->entradas = {QStringLiteral("Horno")};
        for (int i = 0; i < 4; ++i) f.OperaciónOtros(i);
        for (int i = 0; i < 3; ++i) f.OperaciónDetalle(i);
        f.Operación(0);
        EXPECT_EQ(Otros(id), antes);
        EXPECT_EQ(Contar(QStringLiteral("CotizacionesDetalles"), QStringLiteral("IdCotización = ?"), {id.toLongLong()}), 1);
    }
}

// A price that includes VAT, typed or brought by the product picked, is kept
// without it to eight places in either list (100 with 19 % is 84.03361345),
// and a thousand units of it come to what the plain quote editor gives for the
// same line: 84,033.61 and its VAT, not 84,033.60 from a price cut to four places.
TEST_P(CotizaciónLíneas, PrecioSinIvaConOchoDecimales) {
    comun::VariablesBaseria().SWIvaIncluido = QStringLiteral("1");
    const plataforma::DecimalFino esperado = *plataforma::DecimalFino::Leer(QStringLiteral("84.03361345"));
    // The plain quote editor's line: a thousand units at 100 with VAT typed.
    const QString simple = Crear(1, {{9, "1000", "0", "0.19"}});
    Editor g;
    g.Abrir(simple, 0, 0);
    g.MS->MS()->FijarCelda(0, 2);
    g.MS->ClicCelda();
    g.MS->Save_Fields(QStringLiteral("PrecioUnidad"), Valor(D("100")));
    emit g.MS->CambioColumna(0, 2, QStringLiteral("100"));
    ASSERT_TRUE(g.MS->GrabarRegistros());
    const Decimal bruto = g.Totales()[Editor::Bruto], iva = g.Totales()[Editor::Iva];
    g.Operación(1);
    ASSERT_GT(iva, Decimal());

    struct Caso {
        const char* nombre;
        bool otros;    // the other items' list, else the products'
        bool elegido;  // the product picked, else the price typed
    };
    const Caso casos[] = {{"productos tecleado", false, false}, {"productos elegido", false, true},
                          {"otros tecleado", true, false},       {"otros elegido", true, true}};
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        const QString id = Crear(1, k.otros ? std::vector<Línea>{} : std::vector<Línea>{{9, "1000", "0", "0.19"}});
        // A discount on the products only, which the other items never take.
        c_->Ejecutar(QStringLiteral("UPDATE Cotizaciones SET Descuento = 0.05 WHERE IdCotización = ?"), {id.toLongLong()});
        if (k.otros) Otro(id, 9, "1000", "0", "0.19");
        Lineas f;
        f.Abrir(id, 0, 0);
        telarin::GridEditable* lista = k.otros ? f.MsOtros : f.MS;
        lista->MS()->FijarCelda(0, k.elegido ? 0 : 2);
        lista->ClicCelda();
        if (k.elegido) {
            lista->Save_Fields(QStringLiteral("IdProducto"), Valor(9));
            emit lista->CambioColumna(0, 0, QStringLiteral("9|Nevera No Frost|100|0.19|0.05|0"));
        } else {
            lista->Save_Fields(QStringLiteral("PrecioUnidad"), Valor(D("100")));
            emit lista->CambioColumna(0, 2, QStringLiteral("100"));
        }
        ASSERT_TRUE(lista->GrabarRegistros());
        const QString tabla = k.otros ? QStringLiteral("CotizacionesDetallesOtros") : QStringLiteral("CotizacionesDetalles");
        EXPECT_EQ(plataforma::DecimalFino::DesdeValor(
                      Uno(QStringLiteral("SELECT PrecioUnidad FROM %1 WHERE IdCotización = ?").arg(tabla), {id.toLongLong()})),
                  esperado);
        f.Operación(1);
        // Opened again, the totals come from the stored price.
        Lineas h;
        h.Abrir(id, 0, 0);
        EXPECT_EQ(h.Totales()[k.otros ? Lineas::BrutoOtros : Lineas::Bruto], bruto);
        EXPECT_EQ(h.Totales()[k.otros ? Lineas::IvaOtros : Lineas::Iva], iva);
        if (k.otros) {
            EXPECT_EQ(h.Totales()[Lineas::ValorTotal], bruto + iva);
            h.show();
            h.MostrarPágina(2);
            EXPECT_TRUE(h.grab().save(Png(k.elegido ? "cotizacion_lineas_otros_elegido" : "cotizacion_lineas_otros_tecleado")));
        }
        h.Operación(0);
    }
}

TEST_P(CotizaciónLíneas, ImagenesDeLasPáginas) {
    c_->Ejecutar(QStringLiteral("UPDATE EmpresasContables SET Nombre = 'Hogar y Cocina S.A.S.' WHERE IdEmpresa = 1"));
    Producto(7, "Cocina integral 2,40 m", "4850000", "0.19");
    Producto(9, "Nevera No Frost 420 L", "3290000", "0.19");
    const QString id = Crear(1, {{7, "1", "4850000", "0.19"}});
    c_->Ejecutar(QStringLiteral("UPDATE Cotizaciones SET Descuento = 0.05, DirecciónCliente = 'Cra 7 # 12-30', "
                                "Observación = 'Instalación incluida' WHERE IdCotización = ?"),
                 {id.toLongLong()});
    Otro(id, 9, "1", "3290000", "0.19");
    Lineas f;
    f.Abrir(id, 0, 0);
    f.show();
    for (int página : {0, 1, 2, 3}) {
        SCOPED_TRACE(página);
        f.MostrarPágina(página);
        f.resize(f.size());
        QWidget* fondo = f.Fondo[std::size_t(página)];
        EXPECT_TRUE(f.rect().contains(fondo->geometry()));
        // Every box of the page lies inside it, clear of the lists.
        for (telarin::TextBox* t : f.Txt) {
            if (t->parentWidget() != fondo) continue;
            EXPECT_TRUE(fondo->rect().contains(t->geometry())) << t->DataField().toStdString();
            if (página == 1) { EXPECT_FALSE(t->geometry().intersects(f.MS->geometry())); }
        }
        for (telarin::TextBox* t : f.TxtTotales)
            if (t->parentWidget() == fondo) {
                EXPECT_TRUE(fondo->rect().contains(t->geometry()));
                for (telarin::GridEditable* g : {f.MS, f.MsOtros})
                    if (g->parentWidget() == fondo) { EXPECT_FALSE(t->geometry().intersects(g->geometry())); }
            }
        EXPECT_TRUE(f.grab().save(Png(página == 0 ? "cotizacion_lineas_cliente" : página == 1 ? "cotizacion_lineas_detalle"
                                                    : página == 2 ? "cotizacion_lineas_otros" : "cotizacion_lineas_resumen")));
    }
    EXPECT_FALSE(f.TxtTotales[Lineas::ValorTotal]->DevolverValorImpreso().Texto().isEmpty());
    f.Operación(0);
}

INSTANCIAR_EN_AMBOS_MOTORES(Motores, CotizaciónLíneas);

// --- The quote of a product made of modules ---

using Productos = baseria::ventas::SubCotizaciónProductos;

class CotizaciónMódulos : public Cotización {
protected:
    // Module `id` with its description lines at the given positions.
    void Módulo(long long id, const char* nombre, std::vector<int> posiciones) {
        Producto(id, nombre, "0", "0");
        c_->Ejecutar(QStringLiteral("UPDATE Productos SET ListaInsumos = 1 WHERE IdProducto = ?"), {id});
        for (int p : posiciones)
            c_->Ejecutar(QStringLiteral("INSERT INTO CotizacionDescripcion (IdProductoDetalle, Descripcion, Posicion) VALUES (?, ?, ?)"),
                         {id, QStringLiteral("%1 línea %2").arg(QString::fromUtf8(nombre)).arg(p), p});
    }
    QStringList Posiciones(const QString& id) {
        plataforma::Registros r = c_->Consultar(
            QStringLiteral("SELECT Posicion, IdProducto, COALESCE(Descripcion, '') FROM CotizacionesDetalles "
                           "WHERE IdCotización = ? ORDER BY Posicion, Número"),
            {id.toLongLong()});
        QStringList l;
        for (; !r.Fin(); r.MoverSiguiente())
            l << QStringLiteral("%1 %2 %3").arg(r.Campo(0).TextoInvariante(), r.Campo(1).TextoInvariante(), r.Campo(2).Texto());
        return l;
    }
    void LíneaEn(const QString& id, int posición, const char* texto = "a mano") {
        c_->Ejecutar(QStringLiteral("INSERT INTO CotizacionesDetalles (IdCotización, IdProducto, Descripcion, Posicion) VALUES (?, 0, ?, ?)"),
                     {id.toLongLong(), QString::fromUtf8(texto), posición});
    }
};

// A module takes the block of 100 after the highest position: its name at the
// start, its lines at the start + their own position, a blank at the start + 99.
TEST_P(CotizaciónMódulos, BloquesDeCienPosiciones) {
    Módulo(301, "Licencias", {1, 2});
    struct Caso {
        const char* nombre;
        int mayor;  // a line already at this position; -1: none
        int inicio;
    };
    const Caso casos[] = {{"vacía", -1, 100}, {"bloque lleno", 199, 200}, {"línea libre tras el bloque", 200, 300}};
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        const QString id = Crear(0, {});
        if (k.mayor >= 0) LíneaEn(id, k.mayor);
        Productos f;
        f.Abrir(id, 0, 0);
        ASSERT_TRUE(f.AgregarMódulo(301));
        const QString b = QString::number(k.inicio);
        QStringList esperado;
        if (k.mayor >= 0) esperado << QStringLiteral("%1 0 a mano").arg(k.mayor);
        esperado << b + QStringLiteral(" 301 Licencias") << QStringLiteral("%1 301       \u00B7 Licencias línea 1").arg(k.inicio + 1)
                 << QStringLiteral("%1 301       \u00B7 Licencias línea 2").arg(k.inicio + 2) << QStringLiteral("%1 0 ").arg(k.inicio + 99);
        EXPECT_EQ(Posiciones(id), esperado);
        EXPECT_EQ(f.MS->CantidadRegistros(), esperado.size());
        f.Operación(1);
    }
    // After 299, a free line takes 300 and the next module starts at 400; a
    // deleted line leaves its gap, and the next free line still follows the highest.
    const QString id = Crear(0, {});
    LíneaEn(id, 299);
    Productos f;
    f.Abrir(id, 0, 0);
    f.MostrarPágina(1);
    f.OperaciónLíneas(0);
    EXPECT_EQ(Posiciones(id).last(), "300 0 ");
    ASSERT_TRUE(f.AgregarMódulo(301));
    EXPECT_EQ(Posiciones(id)[2], "400 301 Licencias");
    f.MS->MS()->FijarCelda(0, 0);
    f.MS->ClicCelda();
    diálogos_->respuestas.push_back(plataforma::Sí);
    f.OperaciónLíneas(1);
    EXPECT_EQ(Posiciones(id).first(), "300 0 ");
    f.OperaciónLíneas(0);
    EXPECT_EQ(Posiciones(id).last(), "500 0 ");
    f.Operación(1);
}

// Choosing the product writes the list from its modules in their order after a
// blank first line; choosing another asks first when hand-typed lines would be
// lost, and "No" keeps the lines and the product. Price 1000000 less 0.15: 850000.
TEST_P(CotizaciónMódulos, ProductoElegidoYTotal) {
    Módulo(301, "Licencias", {1});
    Módulo(302, "Capacitación", {1, 2});
    Módulo(303, "Soporte", {});
    Producto(300, "Programa contable", "1000000", "0.19");
    Producto(310, "Programa de nómina", "800000", "0.19");
    c_->Ejecutar(QStringLiteral("INSERT INTO ProductoDetalle (IdProductoDetalle, IdProducto, Cantidad, Posicion) VALUES "
                                "(300, 302, 1, 2), (300, 301, 1, 1), (300, 303, 1, 3), (310, 303, 1, 1)"));
    EXPECT_EQ(Contar(QStringLiteral("CotizaciónConfProductosConsulta")), 2);
    const QString id = Crear(0, {});
    Productos f;
    f.Abrir(id, 0, 0);
    f.Txt[Productos::kProducto]->setText(Valor(300));
    emit f.Txt[Productos::kProducto]->CambioValor(Valor(QStringLiteral("300|Programa contable|1000000")));
    EXPECT_EQ(Posiciones(id),
              (QStringList{"0 0 ", "100 301 Licencias", "101 301       \u00B7 Licencias línea 1", "199 0 ",
                           "200 302 Capacitación", "201 302       \u00B7 Capacitación línea 1",
                           "202 302       \u00B7 Capacitación línea 2", "299 0 ", "300 303 Soporte", "399 0 "}));
    f.Txt[Productos::kDescuento]->setText(Valor(D("0.15")));
    emit f.Txt[Productos::kDescuento]->CambioValor(Valor(D("0.15")));
    EXPECT_EQ(f.Totales()[0], D("850000"));

    // A hand-typed line: "No" keeps everything.
    f.MostrarPágina(1);
    f.OperaciónLíneas(0);
    c_->Ejecutar(QStringLiteral("UPDATE CotizacionesDetalles SET Descripcion = 'Incluye migración de datos' "
                                "WHERE IdCotización = ? AND Posicion = 400"),
                 {id.toLongLong()});
    const QStringList conLíneaLibre = Posiciones(id);
    diálogos_->Limpiar();
    diálogos_->respuestas.push_back(plataforma::No);
    f.Txt[Productos::kProducto]->setText(Valor(310));
    emit f.Txt[Productos::kProducto]->CambioValor(Valor(QStringLiteral("310|Programa de nómina|800000")));
    EXPECT_TRUE(diálogos_->Mostró(QStringLiteral("líneas escritas a mano")));
    EXPECT_EQ(Posiciones(id), conLíneaLibre);
    EXPECT_EQ(f.Txt[Productos::kProducto]->Text().Entero(), 300);
    EXPECT_EQ(f.Totales()[0], D("850000"));
    // "Sí" rebuilds.
    diálogos_->respuestas.push_back(plataforma::Sí);
    f.Txt[Productos::kProducto]->setText(Valor(310));
    emit f.Txt[Productos::kProducto]->CambioValor(Valor(QStringLiteral("310|Programa de nómina|800000")));
    EXPECT_EQ(Posiciones(id), (QStringList{"0 0 ", "100 303 Soporte", "199 0 "}));
    EXPECT_EQ(f.Totales()[0], D("680000"));
    f.Operación(1);
    plataforma::Registros r = c_->Consultar(QStringLiteral("SELECT IdProducto, Precio, Descuento FROM Cotizaciones WHERE IdCotización = ?"),
                                            {id.toLongLong()});
    EXPECT_EQ(r.Campo(0).Entero(), 310);
    EXPECT_EQ(r.Campo(1).Decimal(), D("800000"));
    EXPECT_EQ(r.Campo(2).Decimal(), D("0.15"));
}

// Leaving a new quote removes its lines and header; a locked one hides the line
// bar and writes nothing.
TEST_P(CotizaciónMódulos, SalirYBloqueo) {
    Módulo(301, "Licencias", {1});
    {
        const QString id = Crear(0, {});
        Productos f;
        f.Abrir(id, 1, 0);
        ASSERT_TRUE(f.AgregarMódulo(301));
        f.Operación(0);
        EXPECT_EQ(f.Resultado(), "0");
        EXPECT_EQ(Contar(QStringLiteral("CotizacionesDetalles"), QStringLiteral("IdCotización = ?"), {id.toLongLong()}), 0);
        EXPECT_EQ(Contar(QStringLiteral("Cotizaciones"), QStringLiteral("IdCotización = ?"), {id.toLongLong()}), 0);
    }
    const QString id = Crear(0, {});
    LíneaEn(id, 1);
    const QStringList antes = Posiciones(id);
    Productos f;
    f.Abrir(id, 0, 1);
    f.MostrarPágina(1);
    EXPECT_TRUE(f.BtrOtros->isHidden());
    EXPECT_TRUE(f.Cmd->isHidden());
    EXPECT_FALSE(f.AgregarMódulo(301));
    EXPECT_FALSE(f.InsertarContenido(301));
    for (int i = 0; i < 3; ++i) f.OperaciónLíneas(i);
    f.NuevoCliente();
    f.Operación(0);
    EXPECT_EQ(Posiciones(id), antes);
}

TEST_P(CotizaciónMódulos, Imagenes) {
    c_->Ejecutar(QStringLiteral("UPDATE EmpresasContables SET Nombre = 'Sistemas Contables S.A.S.' WHERE IdEmpresa = 1"));
    Módulo(301, "Licencias de uso", {1, 2});
    Módulo(302, "Capacitación presencial", {1});
    Producto(300, "Programa contable", "1000000", "0.19");
    c_->Ejecutar(QStringLiteral("INSERT INTO ProductoDetalle (IdProductoDetalle, IdProducto, Cantidad, Posicion) VALUES "
                                "(300, 301, 1, 1), (300, 302, 1, 2)"));
    const QString id = Crear(0, {});
    c_->Ejecutar(QStringLiteral("UPDATE Cotizaciones SET Licencias = 5, HorasCapacitacion = 20, HorasSoporte = 40, "
                                "Referencia = 'Propuesta 2027', DirecciónCliente = 'Cra 7 # 12-30' WHERE IdCotización = ?"),
                 {id.toLongLong()});
    Productos f;
    f.Abrir(id, 0, 0);
    f.show();
    // As the look-up leaves it: the product's name in the box.
    f.Txt[Productos::kProducto]->LlenarDatos(Valor(300), 0, 1);
    emit f.Txt[Productos::kProducto]->CambioValor(Valor(QStringLiteral("300|Programa contable|1000000")));
    EXPECT_EQ(f.Txt[Productos::kProducto]->DevolverValorImpreso().Texto(), "Programa contable");
    for (int página : {0, 1}) {
        SCOPED_TRACE(página);
        f.MostrarPágina(página);
        if (página == 1) f.OperaciónLíneas(2);
        f.resize(f.size());
        QWidget* fondo = f.Fondo[std::size_t(página)];
        for (telarin::TextBox* t : f.Txt)
            if (t->parentWidget() == fondo) { EXPECT_TRUE(fondo->rect().contains(t->geometry())) << t->DataField().toStdString(); }
        // The block headings stand clear of the boxes.
        for (QLabel* l : fondo->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
            if (l->text().startsWith(QStringLiteral("Información")))
                for (telarin::TextBox* t : f.Txt)
                    if (t->parentWidget() == fondo) {
                        EXPECT_FALSE(l->geometry().intersects(t->geometry())) << l->text().toStdString() << " / "
                                                                              << t->DataField().toStdString(); }
        for (telarin::TextBox* t : f.Txt)
            if (t->parentWidget() == &f && t->geometry().top() >= 0) {
                EXPECT_TRUE(f.rect().contains(t->geometry())) << t->DataField().toStdString();
                EXPECT_FALSE(t->geometry().intersects(fondo->geometry())) << t->DataField().toStdString();
            }
        EXPECT_EQ(f.BtrOtros->isVisible(), página == 1);
        EXPECT_TRUE(f.grab().save(Png(página == 0 ? "cotizacion_productos_basica" : "cotizacion_productos_detalles")));
    }
    EXPECT_EQ(f.MS->CantidadRegistros(), 8);
    f.Operación(0);
}

INSTANCIAR_EN_AMBOS_MOTORES(Motores, CotizaciónMódulos);

// --- A quote's lines into an invoice ---

// Product lines carry the discount, the other items none; both sets or none are
// written: a discount that is no number or a failing second copy writes nothing.
TEST_P(Cotización, DetalleDeFacturaDesdeCotización) {
    const QString id = Crear(1, {{7, "3", "12500", "0.19"}, {8, "2", "8400", "0.05"}});
    c_->Ejecutar(QStringLiteral("UPDATE CotizacionesDetalles SET Nota = 'Entrega en obra' WHERE IdProducto = 7"));
    c_->Ejecutar(QStringLiteral("INSERT INTO CotizacionesDetallesOtros (IdCotización, IdProducto, Cantidad, PrecioUnidad, Nota, "
                                "IvaPorcentaje) VALUES (?, 999, 1, 0, 'Obsequio: termo', 0.16)"),
                 {id.toLongLong()});
    const long long factura =
        c_->InsertarDevolviendoId(QStringLiteral("INSERT INTO Facturas (IdEmpresa, IdUsuario) VALUES (1, 7)"), {}, QStringLiteral("IdFactura"))
            .Entero();
    auto detalle = [&] {
        plataforma::Registros r = c_->Consultar(
            QStringLiteral("SELECT IdProducto, Cantidad, PrecioUnidad, COALESCE(Nota, ''), COALESCE(Descuento, 0), IvaPorcentaje "
                           "FROM FacturasDetalles WHERE IdFactura = ? ORDER BY Número"),
            {factura});
        QStringList l;
        for (; !r.Fin(); r.MoverSiguiente())
            l << QStringLiteral("%1 x%2 @%3 %4 d%5 iva%6").arg(r.Campo(0).TextoInvariante(), r.Campo(1).Decimal().Texto(),
                                                             r.Campo(2).Decimal().Texto(), r.Campo(3).Texto(),
                                                             r.Campo(4).Decimal().Texto(), r.Campo(5).Decimal().Texto());
        return l;
    };
    diálogos_->Limpiar();
    EXPECT_FALSE(baseria::ventas::CrearDetalleFactura_de_Cotizacion(id, QStringLiteral("0,1'; DELETE FROM Facturas; --"),
                                                                    QString::number(factura)));
    EXPECT_FALSE(diálogos_->mensajes.empty());
    comun::FijarConexiónCompartida(std::make_shared<pruebas::ConexiónQueFalla>(
        c_, [](const QString& sql) { return sql.contains(QStringLiteral("FROM CotizacionesDetallesOtros")); }));
    EXPECT_FALSE(baseria::ventas::CrearDetalleFactura_de_Cotizacion(id, QStringLiteral("0,1"), QString::number(factura)));
    comun::FijarConexiónCompartida(c_);
    EXPECT_TRUE(detalle().isEmpty());
    EXPECT_TRUE(baseria::ventas::CrearDetalleFactura_de_Cotizacion(id, QStringLiteral("0,1"), QString::number(factura)));
    // The VAT rate goes with each line, so that the invoice charges what the quote did.
    EXPECT_EQ(detalle(), (QStringList{"7 x3 @12500 Entrega en obra d0.1 iva0.19", "8 x2 @8400  d0.1 iva0.05",
                                      "999 x1 @0 Obsequio: termo d0 iva0.16"}));
}

// A quote whose price has its VAT taken out to eight places (a sink bought as
// a kit's component, 1,000 units, prices including VAT) and a plate at 12,500,
// copied into an invoice with 5 % off: the invoice line takes the price the
// invoice editor takes for the same product, on both engines; saved in the
// invoice editor, its net is what the invoice view, the receivables and the
// entry say, and a receipt of it leaves the debts equal to the ledger.
TEST_P(Cotización, LaFacturaDeUnaCotizaciónTomaElPrecioDeSuEditor) {
    comun::VariablesBaseria().SWIvaIncluido = QStringLiteral("1");
    Producto(40001, "Kit de baño", "500000", "0.19", 1);
    Producto(40002, "Sanitario", "119.4", "0.19");
    Componente(40001, 40002, "1000");
    const QString id = Crear(1, {{0, "1", "0", "0"}, {7, "3", "12500", "0.19"}});
    {
        Editor f;
        f.Abrir(id, 0, 0);
        ElegirProducto(f, 0, 40001, "500000", "0.19", 1);
        ASSERT_TRUE(f.MS->GrabarRegistros());
        f.Operación(1);
        ASSERT_TRUE(f.Cerrada());
    }
    const plataforma::DecimalFino cotizado = plataforma::DecimalFino::DesdeValor(
        Uno(QStringLiteral("SELECT PrecioUnidad FROM CotizacionesDetalles WHERE IdProducto = 40002 AND IdCotización = ?"),
            {id.toLongLong()}));
    ASSERT_NE(cotizado, plataforma::DecimalFino::DesdeDecimal(cotizado.ADecimal()));  // the quote keeps more than four places
    auto factura = [&](int n) {
        return c_->InsertarDevolviendoId(QStringLiteral("INSERT INTO Facturas (Numeración, CódigoFactura, IdEmpresa, FechaFactura, "
                                                        "AplicarIva, IdCliente, IdUsuario) VALUES (?, ?, 1, ?, 1, 501, 7)"),
                                         {QStringLiteral("FA010000090%1").arg(n), QStringLiteral("90%1").arg(n),
                                          QDate(2026, 12, 2)},
                                         QStringLiteral("IdFactura"))
            .Entero();
    };
    const long long copiada = factura(1);
    ASSERT_TRUE(baseria::ventas::CrearDetalleFactura_de_Cotizacion(id, QStringLiteral("0,05"), QString::number(copiada)));
    // The same product chosen in the invoice editor of another invoice.
    const long long elegida = factura(2);
    {
        baseria::ventas::SubFactura f;
        f.Abrir(QString::number(elegida), 0, 0);
        f.NuevaLínea();
        f.MS->Save_Fields(QStringLiteral("IdProducto"), Valor(40002));
        emit f.MS->CambioColumna(0, 0, QStringLiteral("40002|Sanitario|119.4|0.19|0|0|0|0"));
        ASSERT_TRUE(f.MS->GrabarRegistros());
        diálogos_->respuestas.push_back(plataforma::Sí);
        f.Operación(0);
    }
    const QString precio = QStringLiteral("SELECT PrecioUnidad FROM FacturasDetalles WHERE IdFactura = ? AND IdProducto = 40002");
    const Valor delEditor = Uno(precio, {elegida});
    ASSERT_FALSE(delEditor.EsNulo());
    EXPECT_EQ(Uno(precio, {copiada}).TextoInvariante(), delEditor.TextoInvariante());
    // The copied invoice saved in its editor: one worth for every reader.
    Decimal neto;
    {
        baseria::ventas::SubFactura f;
        f.Abrir(QString::number(copiada), 0, 0);
        neto = f.Totales()[baseria::ventas::SubFactura::Neto];
        f.Operación(1);
        ASSERT_TRUE(f.Cerrada()) << (diálogos_->mensajes.empty() ? std::string() : diálogos_->mensajes.back().texto.toStdString());
    }
    EXPECT_EQ(Uno(QStringLiteral("SELECT NetoFactura FROM FacturasConsulta WHERE IdFactura = ?"), {copiada}).Decimal(), neto);
    EXPECT_EQ(Uno(QStringLiteral("SELECT Debe FROM CuentasXCobrar WHERE IdFactura = ?"), {copiada}).Decimal(), neto);
    EXPECT_EQ(Uno(QStringLiteral("SELECT SUM(d.Débito) FROM AsientosContablesDetalles d JOIN AsientosContables a ON a.Id = d.Id "
                                 "WHERE a.TipoDocumento = 1 AND a.IdRegistro = ? AND d.IdPuc = '130505'"),
                  {copiada})
                  .Decimal(),
              neto);
    const long long recibo = c_->InsertarDevolviendoId(
                                   QStringLiteral("INSERT INTO RecibosCaja (CódigoRecibo, IdEmpresa, IdCliente, IdUsuario, "
                                                  "FechaPago, IdCuenta, SwAnulado) VALUES ('0901', 1, 501, 7, ?, 0, 0)"),
                                   {QDate(2026, 12, 3)}, QStringLiteral("IdPago"))
                                 .Entero();
    c_->Ejecutar(QStringLiteral("INSERT INTO Reciboscajadetalle (IdPago, Debe, Valor, Retención, Descuento, Concepto, "
                                "IdFactura, SWNotaDébito, SwNotaProveedor) VALUES (?, ?, ?, 0, 0, 'Saldo', ?, 0, 0)"),
                 {recibo, neto, neto, copiada});
    c_->Ejecutar(basedatos::ProcedimientoDeTipo(3) + QStringLiteral(" ?"), {recibo});
    EXPECT_EQ(Uno(QStringLiteral("SELECT Debe FROM CuentasXCobrar WHERE IdFactura = ?"), {copiada}).Decimal(), Decimal());
    EXPECT_DEUDAS_IGUAL_AL_LIBRO(*c_);
}

}  // namespace
