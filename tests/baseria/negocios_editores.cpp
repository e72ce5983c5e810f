// The deal editors. The deal with a payment schedule: its total, the quote's
// and the invoice's blocks, the customer block (by tax id, a new customer and a
// new representative through the openers registry), the schedule lines,
// leaving a new deal, discarding, the lock, a failed save and its opening
// through the deals opener. The carpentry deal: the quote becomes a draft
// invoice once, numbered only when the deal is saved and gone when a new deal
// is left; line amounts with VAT and discounts against what the invoice is
// worth; the initial payment as a cash receipt, once; the pages' pictures. All
// on both engines.
#include "basedatos/contabilidad_fixture.h"
#include "basedatos/deudas_libro.h"
#include "basedatos/documentos/contabilizacion.h"
#include "basedatos/tesoreria/borradores.h"
#include "conexion_que_falla.h"
#include "baseria/abridores/abridores_publicos.h"
#include "baseria/abridores/registro_abridores.h"
#include "baseria/formularios/modal.h"
#include "basedatos/basedatos.h"
#include "baseria/negocios/sub_negocio_carpinteria.h"
#include "baseria/negocios/sub_negocio_producto.h"
#include "baseria/editores/diario_edicion.h"
#include "baseria/editores/marca_edicion.h"
#include "baseria/ventas/sub_factura.h"
#include "baseria/tesoreria/sub_recibo.h"
#include "comun/funciones_standar.h"
#include "telarin/barras/barrt.h"
#include "telarin/grid/celdas_grid.h"
#include "telarin/grid/grid_editable.h"
#include "telarin/textbox/textbox.h"

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>

namespace {

using baseria::negocios::SubNegocioProducto;
using plataforma::Decimal;
using plataforma::Valor;
using pruebas_contabilidad::ConDocumentos;
using Editor = SubNegocioProducto;

Decimal D(const char* texto) { return *Decimal::Leer(QString::fromUtf8(texto)); }

// Every test ends with the debts equal to the ledger.
class Negocio : public pruebas_deudas::AlTerminarDeudasIgualAlLibro<ConDocumentos> {
protected:
    void SetUp() override {
        ConDocumentos::SetUp();
        if (!c_) return;
        for (const char* t : {"Negocios", "NegociosFormaPago", "Cotizaciones", "CotizacionesDetalles", "CotizacionesDetallesOtros",
                              "OpcionesIniciales"})
            c_->Ejecutar(QStringLiteral("DELETE FROM ") + QString::fromUtf8(t));
        c_->Ejecutar(QStringLiteral("INSERT INTO OpcionesIniciales (Id, SwFacturarElectronica) VALUES (0, 0)"));
        c_->Ejecutar(QStringLiteral("INSERT INTO Contactos (IdContacto, Empresa, DocNúmero, Dirección, Teléfono1) VALUES "
                                    "(501, 'Muebles O''Neill | Centro', '900123', 'Cra 7 # 12-30', '6015550101'), "
                                    "(502, 'Cocinas del Sur', '800456', 'Av. 68 # 1-2', '3105550000')"));
        c_->Ejecutar(QStringLiteral("INSERT INTO Clientes (IdCliente, DíasFactura) VALUES (501, 30), (502, 0)"));
    }
    // A deal row as its caller creates it.
    QString Crear(long long cliente = 501, const char* precio = "0", const char* descuento = "0") {
        return c_->InsertarDevolviendoId(
                     QStringLiteral("INSERT INTO Negocios (Código, IdUsuario, IdEmpresa, Fecha, IdCliente, Precio, Descuento) "
                                    "VALUES (?, 7, 1, ?, ?, ?, ?)"),
                     {QStringLiteral("NG%1").arg(++siguiente_), QDate(2026, 12, 10), cliente, D(precio), D(descuento)},
                     QStringLiteral("IdNegocio"))
            .TextoInvariante();
    }
    long long Cotización(long long cliente, const char* precio, const char* descuento) {
        return c_->InsertarDevolviendoId(QStringLiteral("INSERT INTO Cotizaciones (Código, IdEmpresa, IdCliente, IdUsuario, Fecha, "
                                                        "Precio, Descuento) VALUES (?, 1, ?, 7, ?, ?, ?)"),
                                         {QStringLiteral("CT%1").arg(++siguiente_), cliente, QDate(2026, 11, 20), D(precio),
                                          D(descuento)},
                                         QStringLiteral("IdCotización"))
            .Entero();
    }
    // An invoice with VAT and a discounted line worth 500000: 2 × 100000 less
    // 0.1 plus 0.19 VAT (214200), and 285800 without VAT; paid by receipts.
    // Each is posted, as its editor's save posts it.
    long long Factura(std::vector<const char*> pagos) {
        const long long id = c_->InsertarDevolviendoId(
                                   QStringLiteral("INSERT INTO Facturas (Numeración, CódigoFactura, IdEmpresa, IdCliente, IdUsuario, "
                                                  "FechaFactura, AplicarIva, IdEstado) VALUES ('FA0100000077', 'FA77', 1, 501, 7, ?, 1, 0)"),
                                   {QDate(2026, 12, 5)}, QStringLiteral("IdFactura"))
                                 .Entero();
        c_->Ejecutar(QStringLiteral("INSERT INTO FacturasDetalles (IdFactura, IdProducto, Cantidad, PrecioUnidad, Descuento, "
                                    "IvaPorcentaje) VALUES (?, 7, 2, 100000, 0.1, 0.19), (?, 8, 1, 285800, 0, 0)"),
                     {id, id});
        Contabilizar(1, id);
        for (const char* p : pagos) {
            const long long recibo =
                c_->InsertarDevolviendoId(QStringLiteral("INSERT INTO RecibosCaja (IdEmpresa, IdCliente, IdUsuario, SwAnulado, "
                                                         "IdCuenta, FechaPago) VALUES (1, 501, 7, 0, 1, ?)"),
                                          {QDate(2026, 12, 6)}, QStringLiteral("IdPago"))
                    .Entero();
            c_->Ejecutar(QStringLiteral("INSERT INTO Reciboscajadetalle (IdPago, IdFactura, Debe, Valor) VALUES (?, ?, ?, ?)"),
                         {recibo, id, D(p), D(p)});
            Contabilizar(3, recibo);
        }
        return id;
    }
    void Contabilizar(int tipo, long long id) {
        c_->Ejecutar(basedatos::ProcedimientoDeTipo(tipo) + QStringLiteral(" ?"), {QString::number(id)});
    }
    QStringList Plan(const QString& id) {
        plataforma::Registros r = c_->Consultar(
            QStringLiteral("SELECT COALESCE(Descripcion, '') FROM NegociosFormaPago WHERE IdNegocio = ? ORDER BY Id"),
            {id.toLongLong()});
        QStringList l;
        for (; !r.Fin(); r.MoverSiguiente()) l << r.Campo(0).Texto();
        return l;
    }
    // Types a schedule line's text in row `fila`.
    static void Escribir(Editor& f, int fila, const QString& texto) {
        f.MS->MS()->FijarCelda(fila, 0);
        f.MS->ClicCelda();
        f.MS->Save_Fields(QStringLiteral("Descripcion"), Valor(texto));
        ASSERT_TRUE(f.MS->GrabarRegistros());
    }
    static void Elegir(Editor& f, int caja, const Valor& valor, const QString& fila) {
        f.Txt[std::size_t(caja)]->setText(valor);
        emit f.Txt[std::size_t(caja)]->CambioValor(Valor(fila));
    }
    Valor Campo(const char* columna, const QString& id) {
        return Uno(QStringLiteral("SELECT %1 FROM Negocios WHERE IdNegocio = ?").arg(QString::fromUtf8(columna)), {id.toLongLong()});
    }
    QString Png(const char* nombre) {
        return QDir(QCoreApplication::applicationDirPath())
            .filePath(QStringLiteral("%1_%2.png").arg(QString::fromUtf8(nombre), pruebas::NombreMotor(GetParam())));
    }
    int siguiente_ = 0;
};

// The deal's total is the price less its discount fraction, at the opening and
// as the boxes change; the quote's total the same of the quote's price; the
// invoice owes its net less what receipts paid of it.
TEST_P(Negocio, TotalesDelNegocioLaCotizaciónYLaFactura) {
    struct Caso {
        const char* nombre;
        const char* precio;
        const char* descuento;  // empty: none typed
        const char* total;
    };
    const Caso casos[] = {{"descuento del 10 %", "200000", "0.1", "180000"},
                          {"sin descuento", "200000", "", "200000"},
                          {"descuento con decimales", "1234567.5", "0.125", "1080246.5625"}};
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        const QString id = Crear();
        Editor f;
        f.Abrir(id, 0, 0);
        f.Txt[Editor::kPrecio]->setText(Valor(D(k.precio)));
        emit f.Txt[Editor::kPrecio]->CambioValor(Valor(QString::fromUtf8(k.precio)));
        f.Txt[Editor::kDescuento]->setText(*k.descuento ? Valor(D(k.descuento)) : Valor::Nulo());
        emit f.Txt[Editor::kDescuento]->CambioValor(Valor(QString::fromUtf8(k.descuento)));
        EXPECT_EQ(f.Totales()[Editor::TotalNegocio], D(k.total));
        f.Operación(1);
        ASSERT_TRUE(f.Cerrada());
        // Stored, the same total comes back at the next opening.
        Editor g;
        g.Abrir(id, 0, 0);
        EXPECT_EQ(g.Totales()[Editor::TotalNegocio], D(k.total));
        g.Operación(0);
    }

    // The quote's block, at the opening and when another quote is chosen.
    const long long cotización = Cotización(501, "1000000", "0.15");
    const long long otra = Cotización(501, "400000", "0");
    const long long factura = Factura({"150000", "50000"});
    const QString id = Crear(501, "200000", "0.1");
    c_->Ejecutar(QStringLiteral("UPDATE Negocios SET IdCotización = ?, IdFacturaVenta = ? WHERE IdNegocio = ?"),
                 {cotización, factura, id.toLongLong()});
    Editor f;
    f.Abrir(id, 0, 0);
    EXPECT_EQ(f.TxtCot[0]->Text().Fecha(), QDate(2026, 11, 20));
    EXPECT_EQ(f.TxtCot[1]->Text().Decimal(), D("1000000"));
    EXPECT_EQ(f.Totales()[Editor::TotalCotización], D("850000"));
    EXPECT_EQ(f.TxtFac[0]->Text().Fecha(), QDate(2026, 12, 5));
    EXPECT_EQ(f.TxtFac[1]->Text().Decimal(), D("500000"));
    EXPECT_EQ(f.TxtFac[2]->Text().Decimal(), D("200000"));
    EXPECT_EQ(f.Totales()[Editor::Debe], D("300000"));
    EXPECT_EQ(f.Totales()[Editor::TotalNegocio], D("180000"));
    EXPECT_FALSE(f.TxtTotales[Editor::Debe]->DevolverValorImpreso().Texto().isEmpty());
    Elegir(f, Editor::kCotización, Valor(otra), QStringLiteral("%1|CT").arg(otra));
    EXPECT_EQ(f.Totales()[Editor::TotalCotización], D("400000"));
    // A product chosen brings its sale price.
    Elegir(f, Editor::kProducto, Valor(7), QStringLiteral("7|Cocina integral|4850000"));
    EXPECT_EQ(f.Txt[Editor::kPrecio]->Text().Decimal(), D("4850000"));
    EXPECT_EQ(f.Totales()[Editor::TotalNegocio], D("4365000"));
    f.Operación(1);
    EXPECT_EQ(Campo("IdCotización", id).Entero(), otra);
    EXPECT_EQ(Campo("Precio", id).Decimal(), D("4850000"));
}

// Choosing the customer by tax id fills the name box, the address and the
// telephone and narrows the quote list to its quotes; a new customer comes from
// the employee and contact editor (kind 2), a new representative from the
// contact card; without them nothing changes.
TEST_P(Negocio, ClienteRepresentanteYCotizacionesDelCliente) {
    const QString id = Crear(0);
    {
        Editor f;
        f.Abrir(id, 0, 0);
        EXPECT_TRUE(f.Txt[Editor::kCotización]->FiltroCombo().isEmpty());
        Elegir(f, Editor::kNit, Valor(502), QStringLiteral("502|800456|Av. 68 # 1-2|3105550000|0|0|0"));
        EXPECT_EQ(f.Txt[Editor::kCliente]->Text().Entero(), 502);
        EXPECT_EQ(f.Txt[Editor::kDirección]->Text().Texto(), "Av. 68 # 1-2");
        EXPECT_EQ(f.Txt[Editor::kTeléfono]->Text().Texto(), "3105550000");
        EXPECT_EQ(f.Txt[Editor::kCotización]->FiltroCombo(), "IdCliente = 502");
        f.Operación(1);
        EXPECT_EQ(Campo("IdCliente", id).Entero(), 502);
        EXPECT_EQ(Campo("DirecciónCliente", id).Texto(), "Av. 68 # 1-2");
    }
    {
        // Reopened, the list is narrowed at once.
        Editor f;
        f.Abrir(id, 0, 0);
        EXPECT_EQ(f.Txt[Editor::kCotización]->FiltroCombo(), "IdCliente = 502");
        f.Operación(0);
    }
    struct Caso {
        const char* nombre;
        const char* editor;  // the opener the command goes through
        std::optional<QString> respuesta;  // none: not registered
        int caja;
        long long esperado;
    };
    const Caso casos[] = {
        {"cliente nuevo", "SubEmpleado", QStringLiteral("503"), Editor::kCliente, 503},
        {"cliente cancelado", "SubEmpleado", QStringLiteral("0"), Editor::kCliente, 502},
        {"sin editor de empleados", "SubEmpleado", std::nullopt, Editor::kCliente, 502},
        {"representante nuevo", "SubContacto", QStringLiteral("503"), Editor::kRepresentante, 503},
        {"sin ficha de contacto", "SubContacto", std::nullopt, Editor::kRepresentante, 0},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        c_->Ejecutar(QStringLiteral("DELETE FROM Contactos WHERE IdContacto = 503"));
        c_->Ejecutar(QStringLiteral("DELETE FROM Clientes WHERE IdCliente = 503"));
        c_->Ejecutar(QStringLiteral("UPDATE Negocios SET IdCliente = 502, IdRepresentante = 0 WHERE IdNegocio = ?"), {id.toLongLong()});
        std::optional<baseria::AbridorTemporal> editor;
        QStringList argumentos;
        if (k.respuesta)
            editor.emplace(QString::fromUtf8(k.editor), [&](const QStringList& a) {
                argumentos = a;
                if (*k.respuesta != QLatin1String("0"))
                    c_->Ejecutar(QStringLiteral("INSERT INTO Contactos (IdContacto, Empresa, DocNúmero, Dirección, Teléfono1) "
                                                "VALUES (503, 'Diseños Peña', '700999', 'Calle 80 # 9-9', '3200000000')"));
                return *k.respuesta;
            });
        else
            editor.emplace(QString::fromUtf8(k.editor), baseria::Abridor());
        diálogos_->Limpiar();
        Editor f;
        f.Abrir(id, 0, 0);
        (k.caja == Editor::kCliente ? f.Cmd0 : f.Cmd1)->click();
        if (k.respuesta) {
            EXPECT_EQ(argumentos, k.caja == Editor::kCliente ? QStringList({QStringLiteral("Nuevo"), QStringLiteral("2")})
                                                             : QStringList({QStringLiteral("Nuevo")}));
        } else {
            EXPECT_TRUE(diálogos_->Mostró(QStringLiteral("Función no disponible")));
        }
        f.Operación(1);
        ASSERT_TRUE(f.Cerrada());
        EXPECT_EQ(Campo(k.caja == Editor::kCliente ? "IdCliente" : "IdRepresentante", id).Entero(), k.esperado);
        if (k.caja == Editor::kCliente && k.esperado == 503) {
            EXPECT_EQ(Contar(QStringLiteral("Clientes"), QStringLiteral("IdCliente = 503")), 1);
            EXPECT_EQ(Campo("DirecciónCliente", id).Texto(), "Calle 80 # 9-9");
        }
    }
}

// Schedule lines are added and written as typed (apostrophes, "|"); leaving a
// new deal removes its row and its lines; leaving an existing one after a
// change and discarding puts its lines back; a locked one never writes.
TEST_P(Negocio, PlanDePagosSalirDescartarYBloqueo) {
    const QString texto = QStringLiteral("30 % al firmar | saldo 'contra entrega'");
    {
        const QString id = Crear();
        Editor f;
        f.Abrir(id, 1, 0);
        f.Operación(2);
        Escribir(f, 0, texto);
        f.Operación(2);
        Escribir(f, 1, QStringLiteral("70 % a 30 días"));
        f.Txt[Editor::kObservación]->setText(Valor(QStringLiteral("Entrega en obra")));
        EXPECT_EQ(Plan(id), (QStringList{texto, QStringLiteral("70 % a 30 días")}));
        f.Operación(0);
        EXPECT_EQ(f.Resultado(), "0");
        EXPECT_EQ(Contar(QStringLiteral("Negocios"), QStringLiteral("IdNegocio = ?"), {id.toLongLong()}), 0);
        EXPECT_EQ(Contar(QStringLiteral("NegociosFormaPago"), QStringLiteral("IdNegocio = ?"), {id.toLongLong()}), 0);
    }
    const QString id = Crear();
    {
        Editor f;
        f.Abrir(id, 0, 0);
        f.Operación(2);
        Escribir(f, 0, texto);
        f.Operación(1);
        ASSERT_TRUE(f.Cerrada());
        EXPECT_EQ(f.Resultado(), id);
        EXPECT_EQ(Plan(id), QStringList{texto});
    }
    {
        Editor f;
        f.Abrir(id, 0, 0);
        EXPECT_EQ(f.MS->MS()->Texto(0, 0), texto);
        f.Operación(2);
        Escribir(f, 1, QStringLiteral("otra"));
        diálogos_->Limpiar();
        diálogos_->respuestas.push_back(plataforma::No);
        f.Operación(0);
        EXPECT_TRUE(f.Cerrada());
        EXPECT_EQ(Plan(id), QStringList{texto});
    }
    {
        diálogos_->Limpiar();
        Editor f;
        f.Abrir(id, 0, 1);
        ASSERT_TRUE(f.SoloLectura());
        for (int b = 1; b <= 3; ++b) EXPECT_TRUE(f.BarrT->Oculto(b)) << b;
        EXPECT_TRUE(f.Cmd0->isHidden());
        EXPECT_TRUE(f.Cmd1->isHidden());
        f.Operación(2);
        f.Operación(3);
        f.NuevoCliente();
        f.NuevoRepresentante();
        f.Operación(1);
        EXPECT_FALSE(f.Cerrada());
        f.Operación(0);
        EXPECT_EQ(Plan(id), QStringList{texto});
        EXPECT_TRUE(diálogos_->mensajes.empty());
    }
}

// Free text is stored as typed; a save that fails writes nothing and keeps the
// editor open with what was typed.
TEST_P(Negocio, GrabarTextoLibreYFalla) {
    const QString id = Crear();
    const QString texto = QStringLiteral("Cocina 'Los Pinos' | torre 2 ") + QString(300, u'x');
    diálogos_->Limpiar();
    Editor f;
    f.Abrir(id, 0, 0);
    f.Txt[Editor::kObservación]->setText(Valor(texto));
    f.Txt[Editor::kReferencia]->setText(Valor(QStringLiteral("REF O'Neill")));
    comun::FijarConexiónCompartida(std::make_shared<pruebas::ConexiónQueFalla>(
        c_, pruebas::ConexiónQueFalla::Sobre("UPDATE", QStringLiteral("Negocios"))));
    f.Operación(1);
    comun::FijarConexiónCompartida(c_);
    EXPECT_FALSE(f.Cerrada());
    EXPECT_FALSE(diálogos_->mensajes.empty());
    EXPECT_TRUE(Campo("Observación", id).EsNulo());
    f.Operación(1);
    ASSERT_TRUE(f.Cerrada());
    EXPECT_EQ(Campo("Observación", id).Texto(), texto);
    EXPECT_EQ(Campo("Referencia", id).Texto(), "REF O'Neill");
}

// Formats 0 to 2 of the deals opener open this editor (new and lock flags from
// the configuration); the wizard switch opens it for any format. Its picture.
TEST_P(Negocio, SeAbrePorElAbridorDeNegociosEImagen) {
    c_->Ejecutar(QStringLiteral("UPDATE EmpresasContables SET Nombre = 'Muebles y Cocinas S.A.S.' WHERE IdEmpresa = 1"));
    c_->Ejecutar(QStringLiteral("INSERT INTO Contactos (IdContacto, Empresa, SWEmpleado) VALUES (601, 'Laura Gómez', 1)"));
    const long long cotización = Cotización(501, "5200000", "0.05");
    const long long factura = Factura({"200000"});
    const QString id = Crear(501, "5200000", "0.05");
    c_->Ejecutar(QStringLiteral("UPDATE Negocios SET IdCotización = ?, IdFacturaVenta = ?, IdAsesor = 601, FechaEntrega = ?, "
                                "DirecciónCliente = 'Cra 7 # 12-30', TeléfonoCliente = '6015550101', Referencia = 'COC-240', "
                                "Observación = 'Cocina integral en L con isla' WHERE IdNegocio = ?"),
                 {cotización, factura, QDate(2027, 1, 15), id.toLongLong()});
    c_->Ejecutar(QStringLiteral("INSERT INTO NegociosFormaPago (IdNegocio, Descripcion) VALUES (?, '50 % al firmar'), "
                                "(?, '50 % contra entrega')"),
                 {id.toLongLong(), id.toLongLong()});
    struct Caso {
        const char* conf;
        bool bloqueado;
    };
    const Caso casos[] = {{"0|0|0|0|0", false}, {"0|1|0|0|2", true}, {"1|0|0|1|3", false}};
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.conf);
        bool visto = false;
        baseria::ConductorModal conductor([&](QDialog& d) {
            auto* f = dynamic_cast<Editor*>(&d);
            ASSERT_NE(f, nullptr);
            visto = true;
            EXPECT_EQ(f->SoloLectura(), k.bloqueado);
            EXPECT_EQ(f->MS->CantidadRegistros(), 2);
            EXPECT_EQ(f->LblCódigo->text(), Campo("Código", id).Texto());
            if (!k.bloqueado) {
                f->resize(f->size());
                EXPECT_TRUE(f->grab().save(Png("negocio")));
                EXPECT_FALSE(f->MS->MS()->horizontalScrollBar()->isVisible());
                // Nothing overlaps: the boxes, the buttons, the totals and the grid.
                std::vector<QWidget*> cajas;
                for (telarin::TextBox* t : f->Txt)
                    if (t->isVisibleTo(f) && f->rect().contains(t->geometry())) cajas.push_back(t);
                for (auto* t : f->TxtTotales) cajas.push_back(t);
                for (auto* t : f->TxtCot) cajas.push_back(t);
                for (auto* t : f->TxtFac) cajas.push_back(t);
                cajas.push_back(f->Cmd0);
                cajas.push_back(f->Cmd1);
                cajas.push_back(f->LblCódigo);
                for (QWidget* a : cajas) {
                    EXPECT_TRUE(f->rect().contains(a->geometry())) << a->objectName().toStdString();
                    EXPECT_FALSE(a->geometry().intersects(f->MS->geometry()));
                    for (QWidget* b : cajas) {
                        if (a != b) {
                            EXPECT_FALSE(a->geometry().intersects(b->geometry()))
                                << a->objectName().toStdString() << " " << b->objectName().toStdString();
                        }
                    }
                }
            }
            f->Operación(0);
        });
        EXPECT_EQ(baseria::AdministraciónLib().DocumentoBásico(10, id, QString::fromUtf8(k.conf)), "0");
        EXPECT_TRUE(visto);
    }
    EXPECT_EQ(Contar(QStringLiteral("Negocios"), QStringLiteral("IdNegocio = ?"), {id.toLongLong()}), 1);
}

INSTANCIAR_EN_AMBOS_MOTORES(Motores, Negocio);

// --- The carpentry deal ---

using Carpintería = baseria::negocios::SubNegocioCarpinteria;

class NegocioCarpintería : public Negocio {
protected:
    void SetUp() override {
        basedatos::RegistrarProcedimientosYFunciones();
        Negocio::SetUp();
        if (!c_) return;
        for (const char* t : {"TablaCuentas", "NumeraciónDocumentos", "ConsecutivosDocumentos"})
            c_->Ejecutar(QStringLiteral("DELETE FROM ") + QString::fromUtf8(t));
        c_->Ejecutar(QStringLiteral("INSERT INTO TablaCuentas (IdCuenta, NombreCuenta, CuentaCaja, Efectivo) VALUES "
                                    "(1, 'CAJA GENERAL', '110505', 1)"));
        comun::VariablesBaseria().IdCuenta = QStringLiteral("1");
        c_->Ejecutar(QStringLiteral("INSERT INTO Productos (IdProducto, CódigoProducto, NombreProducto, PrecioVenta, IvaPorcentaje, "
                                    "ListaVentas) VALUES (7, 'P7', 'Mueble base 60 cm', 119000, 0.19, 1), "
                                    "(8, 'P8', 'Instalación', 85800, 0, 1), (9, 'P9', 'Campana extractora', 357000, 0.19, 1)"));
    }
    void TearDown() override {
        comun::VariablesBaseria().SWIvaIncluido.clear();
        Negocio::TearDown();
    }
    // A quote for customer 501 with a 0.05 footer discount: furniture with VAT
    // (a note with an apostrophe), an installation without, and an appliance
    // among its other items.
    long long CotizaciónConLíneas(int aplicarIva = 1) {
        const long long id = Cotización(501, "0", "0.05");
        c_->Ejecutar(QStringLiteral("UPDATE Cotizaciones SET AplicarIva = ? WHERE IdCotización = ?"), {aplicarIva, id});
        c_->Ejecutar(QStringLiteral("INSERT INTO CotizacionesDetalles (IdCotización, IdUsuario, IdProducto, Cantidad, "
                                    "PrecioUnidad, IvaPorcentaje, Nota) VALUES (?, 7, 7, 2, 100000, 0.19, ?), "
                                    "(?, 7, 8, 1, 85800, 0, NULL)"),
                     {id, QStringLiteral("Roble 'natural'"), id});
        c_->Ejecutar(QStringLiteral("INSERT INTO CotizacionesDetallesOtros (IdCotización, IdUsuario, IdProducto, Cantidad, "
                                    "PrecioUnidad, IvaPorcentaje) VALUES (?, 7, 9, 1, 300000, 0.19)"),
                     {id});
        return id;
    }
    QString NuevoNegocio(long long cotización) {
        const QString id = Crear(501);
        c_->Ejecutar(QStringLiteral("UPDATE Negocios SET IdCotización = ?, IdAsesor = 501, FechaEntrega = ? WHERE IdNegocio = ?"),
                     {cotización, QDate(2027, 1, 15), id.toLongLong()});
        return id;
    }
    Valor DeFactura(const char* columna, long long id) {
        return Uno(QStringLiteral("SELECT %1 FROM Facturas WHERE IdFactura = ?").arg(QString::fromUtf8(columna)), {id});
    }
    QStringList LíneasFactura(long long id) {
        plataforma::Registros r = c_->Consultar(
            QStringLiteral("SELECT IdProducto, Cantidad, PrecioUnidad, Descuento, IvaPorcentaje FROM FacturasDetalles "
                           "WHERE IdFactura = ? ORDER BY Número"),
            {id});
        QStringList l;
        for (; !r.Fin(); r.MoverSiguiente())
            l << QStringLiteral("%1 x%2 @%3 d%4 iva%5")
                     .arg(r.Campo(0).TextoInvariante(), r.Campo(1).Decimal().Texto(), r.Campo(2).Decimal().Redondear(2).Texto(),
                          r.Campo(3).Decimal().Texto(), r.Campo(4).Decimal().Texto());
        return l;
    }
    Decimal NetoFactura(long long id) {
        return Uno(QStringLiteral("SELECT NetoFactura FROM FacturasConsulta WHERE IdFactura = ?"), {id}).Decimal();
    }
    // Closes the month of the invoice's date for its company.
    void CerrarMes(long long factura) {
        const QDate fecha = DeFactura("FechaFactura", factura).Fecha();
        c_->Ejecutar(QStringLiteral("INSERT INTO Cont_CierreMes (IdEmpresa, Fecha) VALUES (?, ?)"),
                     {DeFactura("IdEmpresa", factura).Entero(), QDate(fecha.year(), fecha.month(), fecha.daysInMonth())});
    }
    QString IdAsiento(int tipo, long long id) {
        return Uno(QStringLiteral("SELECT Id FROM AsientosContables WHERE TipoDocumento = ? AND IdRegistro = ?"), {tipo, id})
            .TextoInvariante();
    }
    // Each amount of the invoice's entry is the invoice's: the customer its
    // net, sales the lines' base, VAT payable their VAT.
    void EsperarAsientoDeLaFactura(long long factura) {
        plataforma::Registros v = c_->Consultar(
            QStringLiteral("SELECT NetoFactura, SubTotal, Impuesto FROM FacturasConsulta WHERE IdFactura = ?"), {factura});
        ASSERT_FALSE(v.Fin());
        bool cuadra = false;
        const QStringList líneas = LíneasAsiento(1, factura, &cuadra);
        EXPECT_TRUE(cuadra);
        for (const QString& e : {QStringLiteral("130505 D %1").arg(v.Campo(0).Decimal().Texto()),
                                 QStringLiteral("413595 C %1").arg(v.Campo(1).Decimal().Texto()),
                                 QStringLiteral("240805 C %1").arg(v.Campo(2).Decimal().Texto())})
            EXPECT_TRUE(líneas.contains(e)) << e.toStdString() << ": " << líneas.join(u',').toStdString();
    }
    // A new deal from the quote saved with an initial payment of `adelanto`
    // (none: "0"); its id and its invoice's.
    std::pair<QString, long long> NegocioGrabado(const char* adelanto) {
        const QString id = NuevoNegocio(CotizaciónConLíneas());
        baseria::ConductorModal conductor([](QDialog& d) {
            if (auto* r = dynamic_cast<baseria::tesoreria::SubRecibo*>(&d)) r->Operación(0);
        });
        Carpintería f;
        f.Abrir(id, 1, 0);
        f.MostrarPágina(Carpintería::PáginaAprobación);
        const long long factura = f.FacturaCreada();
        if (D(adelanto) > Decimal()) {
            f.Txt[Carpintería::kAdelanto]->setText(Valor(D(adelanto)));
            emit f.Txt[Carpintería::kAdelanto]->CambioValor(Valor(QString::fromUtf8(adelanto)));
            f.CrearReciboCaja();
        }
        f.Operación(1);
        EXPECT_TRUE(f.Cerrada());
        return {id, factura};
    }
    // A customer note on the invoice from the second workstation (user 8):
    // one returned cabinet with VAT, posted.
    long long NotaDeCliente(long long factura) {
        const long long nota =
            c_->InsertarDevolviendoId(QStringLiteral("INSERT INTO NotasDebito (Numeración, CódigoNota, IdEmpresa, IdCliente, "
                                                     "IdFactura, Fecha, FacturarIva, PUC_credito, IdUsuario) VALUES "
                                                     "('ND0100000001', '1', 1, 501, ?, ?, 1, '130505', 8)"),
                                      {factura, DeFactura("FechaFactura", factura).Fecha()}, QStringLiteral("IdNota"))
                .Entero();
        c_->Ejecutar(QStringLiteral("INSERT INTO NotasDebitoDetalles (IdNota, IdUsuario, IdEmpresa, IdProducto, Cantidad, "
                                    "PrecioUnidad, IvaPorcentaje, IdTipoImpuesto) VALUES (?, 8, 1, 7, 1, 95000, 0.19, 1)"),
                     {nota});
        Contabilizar(8, nota);
        return nota;
    }
    // A receipt of the second workstation (user 8) paying part of the invoice, posted.
    long long ReciboDeOtraEstación(long long factura, const char* valor) {
        const long long recibo =
            c_->InsertarDevolviendoId(QStringLiteral("INSERT INTO RecibosCaja (CódigoRecibo, IdEmpresa, IdCliente, IdUsuario, "
                                                     "SwAnulado, IdCuenta, FechaPago) VALUES ('R-8', 1, 501, 8, 0, 1, ?)"),
                                      {DeFactura("FechaFactura", factura).Fecha()}, QStringLiteral("IdPago"))
                .Entero();
        c_->Ejecutar(QStringLiteral("INSERT INTO Reciboscajadetalle (IdPago, IdFactura, Debe, Valor) VALUES (?, ?, ?, ?)"),
                     {recibo, factura, D(valor), D(valor)});
        Contabilizar(3, recibo);
        return recibo;
    }
    // A product's stock as kept, and as the sum of its movements.
    Decimal Existencia(long long producto) {
        return Uno(QStringLiteral("SELECT COALESCE(SUM(Saldo), 0) FROM ProductosExistencias WHERE IdProducto = ?"), {producto})
            .Decimal();
    }
    Decimal ExistenciaMovimientos(long long producto) {
        return Uno(QStringLiteral("SELECT COALESCE(SUM(Entrada - Salida), 0) FROM ProductosMovimientos WHERE IdProducto = ?"),
                   {producto})
            .Decimal();
    }
    Decimal CantidadFactura(long long factura, long long producto) {
        return Uno(QStringLiteral("SELECT COALESCE(SUM(Cantidad), 0) FROM FacturasDetalles WHERE IdFactura = ? AND IdProducto = ?"),
                   {factura, producto})
            .Decimal();
    }
    // A number shown in a grid cell.
    static Decimal Celda(Carpintería& f, int fila, int columna) {
        return Decimal::Leer(comun::ConvertirPunto(f.MS->CeldaValor(fila, columna).trimmed())).value_or(Decimal(-1));
    }
};

// The first move away from the first page of a new deal creates the invoice as
// a draft with the quote's lines, VAT rates and discount, the adviser and the
// delivery date; later moves create no other. The deal's net is what the
// invoice is worth. Saving numbers the invoice once, links it to the deal and
// posts it at what it is worth; a save dated in a closed month is refused
// whole, the invoice left a draft.
TEST_P(NegocioCarpintería, DeLaCotizaciónALaFacturaNumeradaAlGrabar) {
    const long long cotización = CotizaciónConLíneas();
    const QString id = NuevoNegocio(cotización);
    const long long antes = Contar(QStringLiteral("Facturas"));
    Carpintería f;
    f.Abrir(id, 1, 0);
    EXPECT_EQ(f.FacturaCreada(), 0);
    // No invoice yet: its boxes are empty, not a made-up date or amount.
    for (telarin::TextBox* t : f.TxtFac) EXPECT_TRUE(t->DevolverValorImpreso().Texto().trimmed().isEmpty());
    const Decimal totalCotización =
        Uno(QStringLiteral("SELECT Total FROM CotizacionesConsulta WHERE IdCotización = ?"), {cotización}).Decimal();
    EXPECT_EQ(f.TxtCot[1]->Text().Decimal(), totalCotización);
    EXPECT_EQ(f.Totales()[Carpintería::NetoCotización], totalCotización - D("0.05") * totalCotización);
    // Straight to the work order: the invoice exists before its grid is read.
    f.MostrarPágina(Carpintería::PáginaOrden);
    const long long factura = f.FacturaCreada();
    ASSERT_GT(factura, 0);
    EXPECT_EQ(DeFactura("Numeración", factura).Texto(), "*");
    EXPECT_EQ(DeFactura("IdVendedor", factura).Entero(), 501);
    EXPECT_EQ(DeFactura("FechaVencimiento", factura).Fecha(), QDate(2027, 1, 15));
    EXPECT_EQ(LíneasFactura(factura),
              (QStringList{"7 x2 @100000 d0.05 iva0.19", "8 x1 @85800 d0.05 iva0", "9 x1 @300000 d0 iva0.19"}));
    EXPECT_EQ(f.MsOtros->CantidadRegistros(), 3);
    f.MostrarPágina(Carpintería::PáginaCliente);
    f.MostrarPágina(Carpintería::PáginaDetalles);
    f.MostrarPágina(Carpintería::PáginaAprobación);
    EXPECT_EQ(Contar(QStringLiteral("Facturas")), antes + 1);
    EXPECT_EQ(f.MS->CantidadRegistros(), 3);
    EXPECT_EQ(f.Totales()[Carpintería::Neto], NetoFactura(factura));
    EXPECT_EQ(f.Totales()[Carpintería::NetoAprobación], f.Totales()[Carpintería::Neto]);
    EXPECT_EQ(f.Totales()[Carpintería::Saldo], f.Totales()[Carpintería::Neto]);
    EXPECT_EQ(Contar(QStringLiteral("NumeraciónDocumentos")), 0);
    EXPECT_EQ(Contar(QStringLiteral("AsientosContables")), 0);
    const QDate fecha = DeFactura("FechaFactura", factura).Fecha();
    c_->Ejecutar(QStringLiteral("INSERT INTO Cont_CierreMes (IdEmpresa, Fecha) VALUES (?, ?)"),
                 {DeFactura("IdEmpresa", factura).Entero(), QDate(fecha.year(), fecha.month(), fecha.daysInMonth())});
    diálogos_->Limpiar();
    f.Operación(1);
    EXPECT_FALSE(f.Cerrada());
    EXPECT_TRUE(diálogos_->Mostró(QStringLiteral("cierre contable")));
    EXPECT_EQ(DeFactura("Numeración", factura).Texto(), "*");
    EXPECT_EQ(Contar(QStringLiteral("NumeraciónDocumentos")), 0);
    EXPECT_EQ(Contar(QStringLiteral("AsientosContables")), 0);
    c_->Ejecutar(QStringLiteral("DELETE FROM Cont_CierreMes"));
    f.Operación(1);
    ASSERT_TRUE(f.Cerrada());
    EXPECT_NE(DeFactura("Numeración", factura).Texto(), "*");
    // Each amount of its entry is the invoice's: the customer its net, sales
    // the lines' base, VAT payable their VAT.
    {
        plataforma::Registros v = c_->Consultar(
            QStringLiteral("SELECT NetoFactura, SubTotal, Impuesto FROM FacturasConsulta WHERE IdFactura = ?"), {factura});
        bool cuadra = false;
        const QStringList líneas = LíneasAsiento(1, factura, &cuadra);
        EXPECT_TRUE(cuadra);
        for (const QString& e : {QStringLiteral("130505 D %1").arg(v.Campo(0).Decimal().Texto()),
                                 QStringLiteral("413595 C %1").arg(v.Campo(1).Decimal().Texto()),
                                 QStringLiteral("240805 C %1").arg(v.Campo(2).Decimal().Texto())})
            EXPECT_TRUE(líneas.contains(e)) << e.toStdString() << ": " << líneas.join(u',').toStdString();
    }
    EXPECT_NE(DeFactura("CódigoFactura", factura).Texto(), "*");
    EXPECT_EQ(Contar(QStringLiteral("NumeraciónDocumentos")), 1);
    EXPECT_EQ(Campo("IdFacturaVenta", id).Entero(), factura);
    // Opened again, the deal shows its invoice and creates none.
    Carpintería g;
    g.Abrir(id, 0, 0);
    g.MostrarPágina(Carpintería::PáginaDetalles);
    EXPECT_EQ(g.MS->CantidadRegistros(), 3);
    EXPECT_EQ(g.TxtFac[1]->Text().Decimal(), NetoFactura(factura));
    EXPECT_EQ(g.FacturaCreada(), 0);
    g.Operación(0);
    EXPECT_EQ(Contar(QStringLiteral("Facturas")), antes + 1);
    EXPECT_EQ(Contar(QStringLiteral("NumeraciónDocumentos")), 1);
    // The invoice's month closed since, the deal still saves its notes: the
    // invoice keeps the entry it has.
    const QString asiento = Uno(QStringLiteral("SELECT Id FROM AsientosContables WHERE TipoDocumento = 1 AND IdRegistro = ?"),
                                {factura})
                                .TextoInvariante();
    ASSERT_FALSE(asiento.isEmpty());
    c_->Ejecutar(QStringLiteral("INSERT INTO Cont_CierreMes (IdEmpresa, Fecha) VALUES (?, ?)"),
                 {DeFactura("IdEmpresa", factura).Entero(), QDate(fecha.year(), fecha.month(), fecha.daysInMonth())});
    Carpintería h;
    h.Abrir(id, 0, 0);
    h.Txt[Carpintería::kObservación]->setText(Valor(QStringLiteral("Entregado")));
    emit h.Txt[Carpintería::kObservación]->CambioValor(Valor(QStringLiteral("Entregado")));
    diálogos_->Limpiar();
    h.Operación(1);
    EXPECT_TRUE(h.Cerrada()) << (diálogos_->mensajes.empty() ? "" : diálogos_->mensajes.back().texto.toStdString());
    EXPECT_EQ(Campo("Observación", id).Texto(), "Entregado");
    EXPECT_EQ(Uno(QStringLiteral("SELECT Id FROM AsientosContables WHERE TipoDocumento = 1 AND IdRegistro = ?"), {factura})
                  .TextoInvariante(),
              asiento);
}

// Leaving a new deal removes the draft invoice, its lines and the deal, and
// numbers nothing; with or without a quote, and before any page change.
TEST_P(NegocioCarpintería, SalirDeUnNegocioNuevoNoDejaNada) {
    struct Caso {
        const char* nombre;
        bool cotización;
        int página;  // the page visited before leaving; 0: none
    };
    const Caso casos[] = {{"con cotización", true, Carpintería::PáginaDetalles},
                          {"sin cotización: factura sin líneas", false, Carpintería::PáginaAprobación},
                          {"sin cambiar de página", true, 0}};
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        const long long antes = Contar(QStringLiteral("Facturas")), líneas = Contar(QStringLiteral("FacturasDetalles"));
        const QString id = NuevoNegocio(k.cotización ? CotizaciónConLíneas() : 0);
        Carpintería f;
        f.Abrir(id, 1, 0);
        if (k.página) {
            f.MostrarPágina(k.página);
            ASSERT_GT(f.FacturaCreada(), 0);
            EXPECT_EQ(f.MS->CantidadRegistros(), k.cotización ? 3 : 0);
            f.Operación(2);  // a line added by hand goes too
            EXPECT_EQ(f.MS->CantidadRegistros(), k.cotización ? 4 : 1);
        }
        f.Operación(0);
        EXPECT_TRUE(f.Cerrada());
        EXPECT_EQ(f.Resultado(), "0");
        EXPECT_EQ(Contar(QStringLiteral("Facturas")), antes);
        EXPECT_EQ(Contar(QStringLiteral("FacturasDetalles")), líneas);
        EXPECT_EQ(Contar(QStringLiteral("Negocios"), QStringLiteral("IdNegocio = ?"), {id.toLongLong()}), 0);
        EXPECT_EQ(Contar(QStringLiteral("NumeraciónDocumentos")), 0);
    }
    // An existing deal without an invoice creates none and adds no line.
    const QString id = NuevoNegocio(CotizaciónConLíneas());
    const long long antes = Contar(QStringLiteral("Facturas")), líneas = Contar(QStringLiteral("FacturasDetalles"));
    Carpintería f;
    f.Abrir(id, 0, 0);
    f.MostrarPágina(Carpintería::PáginaDetalles);
    f.Operación(2);
    EXPECT_EQ(f.MS->CantidadRegistros(), 0);
    f.Operación(0);
    EXPECT_EQ(Contar(QStringLiteral("Facturas")), antes);
    EXPECT_EQ(Contar(QStringLiteral("FacturasDetalles")), líneas);
}

// A chosen product's price (whole units, without VAT when prices include it)
// and the line amounts: gross, discount, VAT on the discounted base when the
// invoice charges VAT; the totals are what the invoice is worth.
TEST_P(NegocioCarpintería, ImportesDeLasLíneas) {
    struct Caso {
        const char* nombre;
        bool ivaIncluido;
        int aplicarIva;
        const char* precio;  // the unit price the product brings
        const char* cantidad;
        const char* descuento;
        const char* total;  // "Total": the gross
        const char* iva;
        const char* valorDescuento;
    };
    const Caso casos[] = {
        {"precios con IVA", true, 1, "100000", "2", "0.1", "200000", "34200", "20000"},
        {"precios sin IVA", false, 1, "119000", "2", "0.1", "238000", "40698", "23800"},
        {"factura sin IVA", true, 0, "100000", "3", "0", "300000", "0", "0"},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        comun::VariablesBaseria().SWIvaIncluido = k.ivaIncluido ? QStringLiteral("1") : QStringLiteral("0");
        const QString id = NuevoNegocio(CotizaciónConLíneas(k.aplicarIva));
        Carpintería f;
        f.Abrir(id, 1, 0);
        f.MostrarPágina(Carpintería::PáginaDetalles);
        const long long factura = f.FacturaCreada();
        ASSERT_GT(factura, 0);
        f.Operación(2);
        const int fila = f.MS->CantidadRegistros() - 1;
        f.MS->MS()->FijarCelda(fila, 0);
        f.MS->ClicCelda();
        f.MS->Save_Fields(QStringLiteral("IdProducto"), Valor(7));
        emit f.MS->CambioColumna(fila, 0, QStringLiteral("7|Mueble base 60 cm|119000|0.19|0|0"));
        f.MS->Save_Fields(QStringLiteral("Cantidad"), Valor(D(k.cantidad)));
        f.MS->Save_Fields(QStringLiteral("Descuento"), Valor(D(k.descuento)));
        ASSERT_TRUE(f.MS->GrabarRegistros());
        f.Recalcular();
        EXPECT_EQ(Uno(QStringLiteral("SELECT PrecioUnidad FROM FacturasDetalles WHERE IdFactura = ? AND IdProducto = 7 "
                                     "ORDER BY Número DESC"),
                      {factura})
                      .Decimal()
                      .Redondear(2),
                  D(k.precio));
        EXPECT_EQ(Celda(f, fila, 4).Redondear(2), D(k.total));
        EXPECT_EQ(Celda(f, fila, 5).Redondear(2), D(k.iva));
        EXPECT_EQ(Celda(f, fila, 7).Redondear(2), D(k.valorDescuento));
        EXPECT_EQ(f.Totales()[Carpintería::Neto], NetoFactura(factura));
        f.Operación(0);
    }
}

// The initial payment becomes a cash receipt for the invoice, written by the
// deal's save: its line carries the payment, its observation the balance left
// as shown; the receipt editor opens on it after the save. Asking twice writes
// one, a deal saved with its receipt asks for no other, and a locked deal makes
// none. Both observation boxes write the one column.
TEST_P(NegocioCarpintería, PagoInicialComoReciboDeCaja) {
    const QString id = NuevoNegocio(CotizaciónConLíneas());
    const long long recibos = Contar(QStringLiteral("RecibosCaja"));
    diálogos_->Limpiar();
    Carpintería f;
    f.Abrir(id, 1, 0);
    f.MostrarPágina(Carpintería::PáginaAprobación);
    const long long factura = f.FacturaCreada();
    ASSERT_GT(factura, 0);
    f.Txt[Carpintería::kAdelanto]->setText(Valor(D("50000")));
    emit f.Txt[Carpintería::kAdelanto]->CambioValor(Valor(QStringLiteral("50000")));
    EXPECT_EQ(f.Totales()[Carpintería::Saldo], f.Totales()[Carpintería::Neto] - D("50000"));
    const QString saldo = f.TxtTotales[Carpintería::Saldo]->DevolverValorImpreso().Texto();
    bool visto = false;
    baseria::ConductorModal conductor([&](QDialog& d) {
        auto* r = dynamic_cast<baseria::tesoreria::SubRecibo*>(&d);
        ASSERT_NE(r, nullptr);
        visto = true;
        EXPECT_EQ(r->Txt[baseria::tesoreria::SubRecibo::kCliente]->Text().Entero(), 501);
        EXPECT_FALSE(r->SoloLectura());
        r->Operación(0);
    });
    f.Cmd1->click();
    // Asked for, not written: the invoice is still a draft nothing may pay.
    EXPECT_TRUE(f.PagoInicialPendiente());
    EXPECT_TRUE(diálogos_->Mostró(QStringLiteral("se creará al grabar el negocio")));
    EXPECT_FALSE(visto);
    EXPECT_EQ(Contar(QStringLiteral("RecibosCaja")), recibos);
    EXPECT_EQ(Campo("IdPago", id).Entero(), 0);
    // Asked twice: still one.
    diálogos_->Limpiar();
    f.CrearReciboCaja();
    EXPECT_TRUE(diálogos_->Mostró(QStringLiteral("se creará al grabar el negocio")));
    // The two observation boxes: the last typed is the one stored.
    f.Txt[Carpintería::kObservación]->setText(Valor(QStringLiteral("Primera")));
    emit f.Txt[Carpintería::kObservación]->CambioValor(Valor(QStringLiteral("Primera")));
    f.Txt[Carpintería::kObservaciónAprobación]->setText(Valor(QStringLiteral("Entrega 'urgente' | piso 3")));
    emit f.Txt[Carpintería::kObservaciónAprobación]->CambioValor(Valor(QStringLiteral("Entrega 'urgente' | piso 3")));
    diálogos_->Limpiar();
    f.Operación(1);
    ASSERT_TRUE(f.Cerrada());
    EXPECT_TRUE(visto);
    EXPECT_TRUE(diálogos_->Mostró(QStringLiteral("El recibo de pago inicial se creo correctamente")));
    ASSERT_EQ(Contar(QStringLiteral("RecibosCaja")), recibos + 1);
    const long long pago = Campo("IdPago", id).Entero();
    ASSERT_GT(pago, 0);
    plataforma::Registros r = c_->Consultar(
        QStringLiteral("SELECT d.Debe, d.Valor, d.Concepto, d.IdFactura, r.Observación, r.IdCliente FROM Reciboscajadetalle d "
                       "JOIN RecibosCaja r ON r.IdPago = d.IdPago WHERE d.IdPago = ?"),
        {pago});
    ASSERT_FALSE(r.Fin());
    EXPECT_EQ(r.Campo(0).Decimal(), D("50000"));
    EXPECT_EQ(r.Campo(1).Decimal(), D("50000"));
    EXPECT_EQ(r.Campo(2).Texto(), QStringLiteral("Abono a la remisión # ") + DeFactura("CódigoFactura", factura).Texto());
    EXPECT_EQ(r.Campo(3).Entero(), factura);
    EXPECT_EQ(r.Campo(4).Texto(), QStringLiteral("Resta ") + saldo);
    EXPECT_EQ(r.Campo(5).Entero(), 501);
    // It is posted as it is written: the customer credited, the cash account debited.
    {
        bool cuadra = false;
        const QStringList líneas = LíneasAsiento(3, pago, &cuadra);
        EXPECT_TRUE(cuadra);
        EXPECT_TRUE(líneas.contains(QStringLiteral("130505 C 50000"))) << líneas.join(u',').toStdString();
        EXPECT_TRUE(líneas.contains(QStringLiteral("110505 D 50000"))) << líneas.join(u',').toStdString();
    }

    // Once only: the deal opened again asks for no other.
    {
        Carpintería g;
        g.Abrir(id, 0, 0);
        diálogos_->Limpiar();
        g.CrearReciboCaja();
        EXPECT_TRUE(diálogos_->Mostró(QStringLiteral("Ya se creo el recibo de pago inicial")));
        EXPECT_FALSE(g.PagoInicialPendiente());
        g.Operación(0);
        EXPECT_EQ(Contar(QStringLiteral("RecibosCaja")), recibos + 1);
    }
    EXPECT_EQ(Campo("Observación", id).Texto(), "Entrega 'urgente' | piso 3");
    EXPECT_EQ(Campo("Adelanto", id).Decimal(), D("50000"));
    EXPECT_NE(DeFactura("Numeración", factura).Texto(), "*");
    // The receipt names the invoice by the number the save gave it.
    EXPECT_NE(DeFactura("CódigoFactura", factura).Texto(), "*");
    EXPECT_EQ(Uno(QStringLiteral("SELECT Concepto FROM Reciboscajadetalle WHERE IdPago = ?"), {pago}).Texto(),
              QStringLiteral("Abono a la remisión # ") + DeFactura("CódigoFactura", factura).Texto());

    // Locked: no receipt, no note, no invoice.
    const QString otro = NuevoNegocio(CotizaciónConLíneas());
    const long long facturas = Contar(QStringLiteral("Facturas"));
    diálogos_->Limpiar();
    Carpintería g;
    g.Abrir(otro, 1, 1);
    EXPECT_TRUE(g.Cmd1->isHidden());
    g.MostrarPágina(Carpintería::PáginaAprobación);
    g.CrearReciboCaja();
    g.NotaProducción();
    g.Operación(1);
    EXPECT_FALSE(g.Cerrada());
    g.Operación(0);
    EXPECT_EQ(Contar(QStringLiteral("Facturas")), facturas);
    EXPECT_EQ(Contar(QStringLiteral("RecibosCaja")), recibos + 1);
    EXPECT_TRUE(diálogos_->mensajes.empty());
}

// An initial payment must be above 0 and no more than the invoice owes: any
// other is refused with a message and writes nothing; the whole balance is taken.
TEST_P(NegocioCarpintería, PagoInicialFueraDeLoQueSeDebe) {
    struct Caso {
        const char* nombre;
        const char* adelanto;   // typed; "saldo" is what the invoice owes, "saldo+1" one peso more
        const char* mensaje;    // nullptr: the receipt is created
    };
    const Caso casos[] = {{"vacío", "", "mayor que 0"},
                          {"cero", "0", "mayor que 0"},
                          {"negativo", "-5000", "mayor que 0"},
                          {"más que el saldo", "saldo+1", "es mayor que el saldo"},
                          {"todo el saldo", "saldo", nullptr}};
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        const QString id = NuevoNegocio(CotizaciónConLíneas());
        const long long recibos = Contar(QStringLiteral("RecibosCaja")), líneas = Contar(QStringLiteral("Reciboscajadetalle"));
        Carpintería f;
        f.Abrir(id, 1, 0);
        f.MostrarPágina(Carpintería::PáginaAprobación);
        const long long factura = f.FacturaCreada();
        ASSERT_GT(factura, 0);
        const Decimal debe = Uno(QStringLiteral("SELECT Debe FROM FacturasConsulta WHERE IdFactura = ?"), {factura}).Decimal();
        const QString texto = QString::fromUtf8(k.adelanto);
        const Valor valor = texto == QLatin1String("saldo")     ? Valor(debe)
                            : texto == QLatin1String("saldo+1") ? Valor(debe + Decimal(1))
                            : texto.isEmpty()                    ? Valor()
                                                                 : Valor(D(k.adelanto));
        f.Txt[Carpintería::kAdelanto]->setText(valor);
        emit f.Txt[Carpintería::kAdelanto]->CambioValor(valor);
        diálogos_->Limpiar();
        baseria::ConductorModal conductor([&](QDialog& d) {
            if (auto* r = dynamic_cast<baseria::tesoreria::SubRecibo*>(&d)) r->Operación(0);
        });
        f.CrearReciboCaja();
        if (k.mensaje) {
            EXPECT_TRUE(diálogos_->Mostró(QString::fromUtf8(k.mensaje))) << k.mensaje;
            EXPECT_EQ(Contar(QStringLiteral("RecibosCaja")), recibos);
            EXPECT_EQ(Contar(QStringLiteral("Reciboscajadetalle")), líneas);
            EXPECT_EQ(Campo("IdPago", id).Entero(), 0);
            EXPECT_EQ(Uno(QStringLiteral("SELECT Debe FROM FacturasConsulta WHERE IdFactura = ?"), {factura}).Decimal(), debe);
            f.Operación(0);
            continue;
        }
        EXPECT_TRUE(f.PagoInicialPendiente());
        EXPECT_EQ(Contar(QStringLiteral("RecibosCaja")), recibos);
        f.Operación(1);
        EXPECT_TRUE(f.Cerrada());
        EXPECT_TRUE(diálogos_->Mostró(QStringLiteral("El recibo de pago inicial se creo correctamente")));
        EXPECT_EQ(Contar(QStringLiteral("RecibosCaja")), recibos + 1);
        EXPECT_EQ(Uno(QStringLiteral("SELECT Debe FROM FacturasConsulta WHERE IdFactura = ?"), {factura}).Decimal(), Decimal());
    }
}

// Format 3 of the deals opener opens this editor; a picture of each page, with
// nothing overlapping on it.
TEST_P(NegocioCarpintería, SeAbrePorElAbridorEImagenes) {
    c_->Ejecutar(QStringLiteral("UPDATE EmpresasContables SET Nombre = 'Muebles y Cocinas S.A.S.' WHERE IdEmpresa = 1"));
    const QString id = NuevoNegocio(CotizaciónConLíneas());
    c_->Ejecutar(QStringLiteral("UPDATE Negocios SET DirecciónCliente = 'Cra 7 # 12-30', TeléfonoCliente = '6015550101', "
                                "Observación = 'Cocina en L con isla, mesón en cuarzo', Adelanto = 500000 WHERE IdNegocio = ?"),
                 {id.toLongLong()});
    bool visto = false;
    baseria::ConductorModal conductor([&](QDialog& d) {
        auto* f = dynamic_cast<Carpintería*>(&d);
        ASSERT_NE(f, nullptr);
        visto = true;
        f->show();
        for (int página = 0; página < 5; ++página) {
            SCOPED_TRACE(página);
            f->MostrarPágina(página);
            // Every column of the lists in sight: no caption clipped behind a scroll bar.
            if (página == Carpintería::PáginaDetalles) {
                EXPECT_FALSE(f->MS->MS()->horizontalScrollBar()->isVisible());
            }
            if (página == Carpintería::PáginaOrden) {
                f->MsOtros->MS()->FijarCelda(0, 1);
                f->MsOtros->Save_Fields(QStringLiteral("Beneficiario"), Valor(QStringLiteral("(Puertas:vidrio)")));
                f->MsOtros->GrabarRegistros();
            }
            f->resize(f->size());
            QWidget* fondo = f->Fondo[std::size_t(página)];
            EXPECT_TRUE(f->rect().contains(fondo->geometry()));
            std::vector<QWidget*> piezas;
            for (QWidget* w : fondo->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
                if (w->isVisibleTo(fondo) && !qobject_cast<QLabel*>(w)) piezas.push_back(w);
            for (QWidget* a : piezas) {
                EXPECT_TRUE(fondo->rect().contains(a->geometry())) << a->metaObject()->className();
                for (QWidget* b : piezas) {
                    if (a != b) {
                        EXPECT_FALSE(a->geometry().intersects(b->geometry()))
                            << a->metaObject()->className() << " " << b->metaObject()->className();
                    }
                }
            }
            static const char* const kNombres[] = {"carpinteria_cliente", "carpinteria_detalles", "carpinteria_aprobacion",
                                                   "carpinteria_orden", "carpinteria_diseno"};
            EXPECT_TRUE(f->grab().save(Png(kNombres[página])));
        }
        EXPECT_EQ(f->MS->CantidadRegistros(), 3);
        f->Operación(0);
    });
    EXPECT_EQ(baseria::AdministraciónLib().DocumentoBásico(10, id, QStringLiteral("1|0|0|0|3")), "0");
    EXPECT_TRUE(visto);
    EXPECT_EQ(Contar(QStringLiteral("Negocios"), QStringLiteral("IdNegocio = ?"), {id.toLongLong()}), 0);
}

// The deal from the quote to the invoice, its initial payment, a customer
// note and later saves: debts equal the ledger after every step. The invoice
// stays a draft (no receipt may pay it, it owes nothing) until the save keeps
// it, numbers it and posts it with the receipt in one transaction; once a
// receipt and a note settle it, the deal's lines open read-only with the line
// saying why, while its notes are still saved and the invoice keeps its entry.
TEST_P(NegocioCarpintería, LasDeudasIgualAlLibroEnCadaPaso) {
    const QString id = NuevoNegocio(CotizaciónConLíneas());
    const long long recibos = Contar(QStringLiteral("RecibosCaja"));
    baseria::ConductorModal conductor([](QDialog& d) {
        if (auto* r = dynamic_cast<baseria::tesoreria::SubRecibo*>(&d)) r->Operación(0);
    });
    Carpintería f;
    f.Abrir(id, 1, 0);
    f.MostrarPágina(Carpintería::PáginaAprobación);
    const long long factura = f.FacturaCreada();
    ASSERT_GT(factura, 0);
    EXPECT_EQ(DeFactura("SwBorrador", factura).Entero(), 1);
    EXPECT_DEUDAS_IGUAL_AL_LIBRO(*c_);

    // The initial payment is asked for: nothing is written or posted yet.
    f.Txt[Carpintería::kAdelanto]->setText(Valor(D("50000")));
    emit f.Txt[Carpintería::kAdelanto]->CambioValor(Valor(QStringLiteral("50000")));
    f.Cmd1->click();
    EXPECT_TRUE(f.PagoInicialPendiente());
    EXPECT_EQ(Contar(QStringLiteral("RecibosCaja")), recibos);
    EXPECT_EQ(Contar(QStringLiteral("AsientosContables")), 0);
    EXPECT_DEUDAS_IGUAL_AL_LIBRO(*c_);

    // The save: the invoice kept, numbered and posted; the receipt written and posted.
    f.Operación(1);
    ASSERT_TRUE(f.Cerrada());
    EXPECT_EQ(DeFactura("SwBorrador", factura).Entero(), 0);
    EXPECT_NE(DeFactura("Numeración", factura).Texto(), "*");
    EsperarAsientoDeLaFactura(factura);
    const long long pago = Campo("IdPago", id).Entero();
    ASSERT_GT(pago, 0);
    {
        bool cuadra = false;
        const QStringList líneas = LíneasAsiento(3, pago, &cuadra);
        EXPECT_TRUE(cuadra);
        for (const QString& e : {QStringLiteral("130505 C 50000"), QStringLiteral("110505 D 50000")})
            EXPECT_TRUE(líneas.contains(e)) << e.toStdString() << ": " << líneas.join(u',').toStdString();
    }
    EXPECT_EQ(Uno(QStringLiteral("SELECT Debe FROM FacturasConsulta WHERE IdFactura = ?"), {factura}).Decimal(),
              NetoFactura(factura) - D("50000"));
    EXPECT_DEUDAS_IGUAL_AL_LIBRO(*c_);

    // A customer note from the second workstation: the customer credited its net.
    const long long nota = NotaDeCliente(factura);
    {
        const Decimal neto = Uno(QStringLiteral("SELECT Neto FROM NotasDebitoConsulta WHERE IdNota = ?"), {nota}).Decimal();
        ASSERT_GT(neto, Decimal());
        bool cuadra = false;
        const QStringList líneas = LíneasAsiento(8, nota, &cuadra);
        EXPECT_TRUE(cuadra);
        EXPECT_TRUE(líneas.contains(QStringLiteral("130505 C %1").arg(neto.Texto()))) << líneas.join(u',').toStdString();
    }
    EXPECT_DEUDAS_IGUAL_AL_LIBRO(*c_);

    // Opened again: the receipt and the note hold the invoice, so its lines
    // are read-only and the line under the form says why.
    const QString asiento = IdAsiento(1, factura);
    Carpintería g;
    g.Abrir(id, 0, 0);
    g.MostrarPágina(Carpintería::PáginaDetalles);
    EXPECT_FALSE(g.SoloLectura());
    EXPECT_EQ(g.MS->LockGrid(), 1);
    EXPECT_TRUE(g.LíneasRetenidas().contains(QStringLiteral("recibo"))) << g.LíneasRetenidas().toStdString();
    EXPECT_TRUE(g.LíneasRetenidas().contains(QStringLiteral("nota"))) << g.LíneasRetenidas().toStdString();
    EXPECT_TRUE(g.MotivoSóloLectura().contains(g.LíneasRetenidas()));
    ASSERT_NE(g.LblMotivo, nullptr);
    EXPECT_TRUE(g.LblMotivo->isVisibleTo(&g));
    const int líneas = g.MS->CantidadRegistros();
    g.Operación(2);
    EXPECT_EQ(g.MS->CantidadRegistros(), líneas);
    diálogos_->Limpiar();
    g.Operación(3);
    EXPECT_TRUE(diálogos_->Mostró(QStringLiteral("anule primero")));
    EXPECT_EQ(g.MS->CantidadRegistros(), líneas);
    g.show();
    EXPECT_TRUE(g.grab().save(Png("carpinteria_detalles_retenidos")));
    // Its notes are still saved; the invoice keeps its entry.
    g.Txt[Carpintería::kObservación]->setText(Valor(QStringLiteral("Instalar el lunes")));
    emit g.Txt[Carpintería::kObservación]->CambioValor(Valor(QStringLiteral("Instalar el lunes")));
    diálogos_->Limpiar();
    g.Operación(1);
    ASSERT_TRUE(g.Cerrada()) << (diálogos_->mensajes.empty() ? "" : diálogos_->mensajes.back().texto.toStdString());
    EXPECT_EQ(Campo("Observación", id).Texto(), "Instalar el lunes");
    EXPECT_EQ(IdAsiento(1, factura), asiento);
    EsperarAsientoDeLaFactura(factura);
    EXPECT_EQ(Contar(QStringLiteral("RecibosCaja")), recibos + 1);
    EXPECT_DEUDAS_IGUAL_AL_LIBRO(*c_);
}

// A saved deal whose invoice something holds: opened so, its lines are
// read-only; held while a line is being changed, the save is refused whole
// with the reason and the lines lock; leaving and discarding puts the line
// back. Either way the invoice's entry is the document's.
TEST_P(NegocioCarpintería, LíneaCambiadaConLaFacturaRetenida) {
    struct Caso {
        const char* nombre;
        bool alAbrir;      // held before the deal is opened
        bool mesCerrado;   // the invoice's month closed; else another workstation's receipt
        const char* motivo;
    };
    const Caso casos[] = {{"mes cerrado antes de abrir", true, true, "mes cerrado"},
                          {"mes cerrado mientras se edita", false, true, "mes cerrado"},
                          {"recibo de otra estación mientras se edita", false, false, "con el recibo"}};
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        c_->Ejecutar(QStringLiteral("DELETE FROM Cont_CierreMes"));
        const auto [id, factura] = NegocioGrabado("0");
        ASSERT_GT(factura, 0);
        const QString asiento = IdAsiento(1, factura);
        ASSERT_FALSE(asiento.isEmpty());
        const Decimal cantidad = Uno(QStringLiteral("SELECT Cantidad FROM FacturasDetalles WHERE IdFactura = ? ORDER BY Número"),
                                     {factura})
                                     .Decimal();
        auto retener = [&, factura = factura] {
            if (k.mesCerrado)
                CerrarMes(factura);
            else
                ReciboDeOtraEstación(factura, "10000");
        };
        if (k.alAbrir) retener();
        Carpintería f;
        f.Abrir(id, 0, 0);
        f.MostrarPágina(Carpintería::PáginaDetalles);
        if (k.alAbrir) {
            EXPECT_EQ(f.MS->LockGrid(), 1);
            EXPECT_TRUE(f.LíneasRetenidas().contains(QString::fromUtf8(k.motivo))) << f.LíneasRetenidas().toStdString();
            const int líneas = f.MS->CantidadRegistros();
            f.Operación(2);
            EXPECT_EQ(f.MS->CantidadRegistros(), líneas);
            f.Operación(1);
            EXPECT_TRUE(f.Cerrada());
        } else {
            EXPECT_EQ(f.MS->LockGrid(), 0);
            EXPECT_TRUE(f.LíneasRetenidas().isEmpty());
            f.MS->MS()->FijarCelda(0, 1);
            f.MS->ClicCelda();
            f.MS->Save_Fields(QStringLiteral("Cantidad"), Valor(cantidad + D("3")));
            ASSERT_TRUE(f.MS->GrabarRegistros());
            retener();
            diálogos_->Limpiar();
            f.Operación(1);
            EXPECT_FALSE(f.Cerrada());
            EXPECT_TRUE(diálogos_->Mostró(QString::fromUtf8(k.motivo)));
            EXPECT_EQ(f.MS->LockGrid(), 1);
            EXPECT_TRUE(f.MotivoSóloLectura().contains(QString::fromUtf8(k.motivo)));
            EXPECT_EQ(IdAsiento(1, factura), asiento);
            // Leaving discards this opening's change of the line.
            diálogos_->respuestas.push_back(plataforma::No);
            f.Operación(0);
            EXPECT_TRUE(f.Cerrada());
        }
        EXPECT_EQ(Uno(QStringLiteral("SELECT Cantidad FROM FacturasDetalles WHERE IdFactura = ? ORDER BY Número"), {factura})
                      .Decimal(),
                  cantidad);
        EXPECT_EQ(IdAsiento(1, factura), asiento);
        EsperarAsientoDeLaFactura(factura);
        EXPECT_DEUDAS_IGUAL_AL_LIBRO(*c_);
    }
}

// A new deal whose month closes after its initial payment was asked for:
// the save is refused whole (no number, no receipt, no entry) and the deal is
// left cleanly, its draft invoice gone.
TEST_P(NegocioCarpintería, NegocioNuevoCuyoMesCierraAntesDeGrabar) {
    const QString id = NuevoNegocio(CotizaciónConLíneas());
    const long long recibos = Contar(QStringLiteral("RecibosCaja")), facturas = Contar(QStringLiteral("Facturas"));
    const long long asientos = Contar(QStringLiteral("AsientosContables"));
    Carpintería f;
    f.Abrir(id, 1, 0);
    f.MostrarPágina(Carpintería::PáginaAprobación);
    const long long factura = f.FacturaCreada();
    ASSERT_GT(factura, 0);
    f.Txt[Carpintería::kAdelanto]->setText(Valor(D("50000")));
    emit f.Txt[Carpintería::kAdelanto]->CambioValor(Valor(QStringLiteral("50000")));
    f.CrearReciboCaja();
    ASSERT_TRUE(f.PagoInicialPendiente());
    EXPECT_DEUDAS_IGUAL_AL_LIBRO(*c_);
    CerrarMes(factura);
    diálogos_->Limpiar();
    f.Operación(1);
    EXPECT_FALSE(f.Cerrada());
    EXPECT_TRUE(diálogos_->Mostró(QStringLiteral("cierre contable")));
    EXPECT_EQ(Contar(QStringLiteral("RecibosCaja")), recibos);
    EXPECT_EQ(Contar(QStringLiteral("AsientosContables")), asientos);
    EXPECT_EQ(Campo("IdPago", id).Entero(), 0);
    EXPECT_EQ(DeFactura("Numeración", factura).Texto(), "*");
    EXPECT_EQ(DeFactura("SwBorrador", factura).Entero(), 1);
    EXPECT_DEUDAS_IGUAL_AL_LIBRO(*c_);
    // Leaving is not refused; the typed lines are discarded (first answer).
    diálogos_->Limpiar();
    f.Operación(0);
    ASSERT_TRUE(f.Cerrada());
    EXPECT_EQ(f.Resultado(), "0");
    EXPECT_FALSE(diálogos_->Mostró(QStringLiteral("grabe el negocio para salir")));
    EXPECT_EQ(Contar(QStringLiteral("Facturas")), facturas);
    EXPECT_EQ(Contar(QStringLiteral("Facturas"), QStringLiteral("IdFactura = ?"), {factura}), 0);
    EXPECT_EQ(Contar(QStringLiteral("Negocios"), QStringLiteral("IdNegocio = ?"), {id.toLongLong()}), 0);
    EXPECT_EQ(Contar(QStringLiteral("RecibosCaja")), recibos);
    EXPECT_EQ(Contar(QStringLiteral("AsientosContables")), asientos);
    EXPECT_DEUDAS_IGUAL_AL_LIBRO(*c_);
}

// A deal not yet saved moves no stock: its draft invoice's lines count from
// the save that keeps it. A till's open account counts as it is served; a
// back-office draft counts once saved, and a void invoice not at all. The kept
// balance is always the sum of the movements.
TEST_P(NegocioCarpintería, ExistenciasDeUnNegocioSinGrabar) {
    const Decimal inicial = Existencia(7);
    const QString id = NuevoNegocio(CotizaciónConLíneas());
    {
        Carpintería f;
        f.Abrir(id, 1, 0);
        f.MostrarPágina(Carpintería::PáginaDetalles);
        const long long factura = f.FacturaCreada();
        ASSERT_GT(factura, 0);
        ASSERT_GT(CantidadFactura(factura, 7), Decimal());
        EXPECT_EQ(Existencia(7), inicial);
        EXPECT_EQ(ExistenciaMovimientos(7), inicial);
        f.Operación(1);
        ASSERT_TRUE(f.Cerrada());
        EXPECT_EQ(Existencia(7), inicial - CantidadFactura(factura, 7));
        EXPECT_EQ(ExistenciaMovimientos(7), Existencia(7));
    }
    struct Caso {
        const char* nombre;
        const char* numeración;
        int borrador;
        int estado;
        bool grabar;   // then the save keeps it (MarcarGrabado)
        bool cuenta;   // its lines move stock at the end
    };
    const Caso casos[] = {{"cuenta abierta de la caja", "*", 0, 0, false, true},
                          {"borrador de la oficina", "FA0100000901", 1, 0, false, false},
                          {"borrador de la oficina grabado", "FA0100000902", 1, 0, true, true},
                          {"factura anulada", "FA0100000903", 0, 2, false, false}};
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        const Decimal antes = Existencia(7);
        const long long factura =
            c_->InsertarDevolviendoId(QStringLiteral("INSERT INTO Facturas (Numeración, CódigoFactura, IdEmpresa, IdCliente, "
                                                     "IdUsuario, FechaFactura, IdEstado, SwBorrador) VALUES (?, ?, 1, 501, 8, ?, ?, ?)"),
                                      {QString::fromUtf8(k.numeración), QString::fromUtf8(k.numeración), QDate(2026, 12, 5),
                                       k.estado, k.borrador},
                                      QStringLiteral("IdFactura"))
                .Entero();
        c_->Ejecutar(QStringLiteral("INSERT INTO FacturasDetalles (IdFactura, IdProducto, Cantidad, PrecioUnidad, IvaPorcentaje) "
                                    "VALUES (?, 7, 3, 100000, 0.19)"),
                     {factura});
        if (k.grabar) basedatos::MarcarGrabado(*c_, QStringLiteral("Facturas"), QStringLiteral("IdFactura"), factura);
        EXPECT_EQ(Existencia(7), k.cuenta ? antes - CantidadFactura(factura, 7) : antes);
        EXPECT_EQ(ExistenciaMovimientos(7), Existencia(7));
        // Gone, it moves nothing.
        c_->Ejecutar(QStringLiteral("DELETE FROM FacturasDetalles WHERE IdFactura = ?"), {factura});
        c_->Ejecutar(QStringLiteral("DELETE FROM Facturas WHERE IdFactura = ?"), {factura});
        EXPECT_EQ(Existencia(7), antes);
        EXPECT_EQ(ExistenciaMovimientos(7), antes);
    }
}

// A deal and its invoice hold one set of lines, so they are one document to
// the edit mark: whichever is opened first holds both, on another connection
// too; the other opens read-only with the line naming who edits it, and
// neither its grid nor its save writes anything. The first opening's typing
// left unsaved goes back, the invoice's entry stays the document's, and once
// the first leaves the other edits.
TEST_P(NegocioCarpintería, ElNegocioYSuFacturaSonUnDocumentoParaLaMarca) {
    const auto [id, factura] = NegocioGrabado("0");
    ASSERT_GT(factura, 0);
    const QStringList guardadas = LíneasFactura(factura);
    const QString asiento = IdAsiento(1, factura);
    auto otra = pruebas_contabilidad::OtraConexión(*c_);
    comun::VariablesBaseria().UsuarioNombre = QStringLiteral("CAJERO");
    struct Volver {
        std::shared_ptr<plataforma::Conexión> c;
        ~Volver() {
            comun::FijarConexiónCompartida(c);
            baseria::editores::FijarNombreEstación(QString());
        }
    } volver{c_};
    auto teclear = [](baseria::editores::MarcoDocumento& f, const char* cantidad) {
        f.MS->MS()->FijarCelda(0, 1);
        f.MS->ClicCelda();
        f.MS->Save_Fields(QStringLiteral("Cantidad"), Valor(D(cantidad)));
        return f.MS->GrabarRegistros();
    };
    for (const bool negocioPrimero : {true, false}) {
        SCOPED_TRACE(negocioPrimero ? "el negocio primero" : "la factura primero");
        diálogos_->Limpiar();
        auto negocio = std::make_unique<Carpintería>();
        auto ventas = std::make_unique<baseria::ventas::SubFactura>();
        baseria::editores::MarcoDocumento& primero = negocioPrimero ? static_cast<baseria::editores::MarcoDocumento&>(*negocio) : *ventas;
        baseria::editores::MarcoDocumento& segundo = negocioPrimero ? static_cast<baseria::editores::MarcoDocumento&>(*ventas) : *negocio;
        auto abrir = [&](baseria::editores::MarcoDocumento& f) {
            if (&f == negocio.get()) {
                negocio->Abrir(id, 0, 0);
                negocio->MostrarPágina(Carpintería::PáginaDetalles);
            } else {
                ventas->Abrir(QString::number(factura), 0, 0);
            }
        };
        comun::FijarConexiónCompartida(c_);
        baseria::editores::FijarNombreEstación(QStringLiteral("CAJA-1"));
        abrir(primero);
        ASSERT_FALSE(primero.SoloLectura());
        ASSERT_TRUE(teclear(primero, "9"));
        comun::FijarConexiónCompartida(otra);
        baseria::editores::FijarNombreEstación(QStringLiteral("CAJA-2"));
        abrir(segundo);
        EXPECT_TRUE(segundo.SoloLectura());
        EXPECT_TRUE(segundo.EnEdiciónAjena().startsWith(QStringLiteral("En edición por CAJERO en la estación CAJA-1 desde las ")))
            << segundo.EnEdiciónAjena().toStdString();
        if (!negocioPrimero) {
            negocio->show();
            EXPECT_TRUE(negocio->grab().save(Png("carpinteria_en_edicion")));
        }
        EXPECT_FALSE(teclear(segundo, "5")) << "a read-only grid writes nothing";
        segundo.Operación(1);
        EXPECT_FALSE(segundo.Cerrada()) << "a read-only opening saves nothing";
        segundo.Operación(0);
        EXPECT_TRUE(segundo.Cerrada());
        // The first leaves without saving: its 9 goes back.
        comun::FijarConexiónCompartida(c_);
        diálogos_->respuestas.push_back(plataforma::No);
        primero.Operación(0);
        EXPECT_TRUE(primero.Cerrada());
        EXPECT_EQ(LíneasFactura(factura), guardadas);
        EXPECT_EQ(IdAsiento(1, factura), asiento);
        EsperarAsientoDeLaFactura(factura);
        // Free again: the other one edits.
        comun::FijarConexiónCompartida(otra);
        if (negocioPrimero) ventas = std::make_unique<baseria::ventas::SubFactura>();
        else negocio = std::make_unique<Carpintería>();
        baseria::editores::MarcoDocumento& luego = negocioPrimero ? static_cast<baseria::editores::MarcoDocumento&>(*ventas) : *negocio;
        abrir(luego);
        EXPECT_FALSE(luego.SoloLectura()) << luego.EnEdiciónAjena().toStdString();
        luego.Operación(0);
        EXPECT_TRUE(luego.Cerrada());
        EXPECT_DEUDAS_IGUAL_AL_LIBRO(*c_);
    }
}

// A saved deal's lines are its invoice's: while A types in the deal (each
// line written at once), workstation B reads the invoice as its last save
// left it: the debts lists, the receipt's pending list, the customer's total,
// the invoice's figures and its stored header totals, and the debts equal the
// ledger. A then saves (B reads the new worth, posted amount by amount),
// leaves (the typing goes back) or dies (the sweep puts it back).
TEST_P(NegocioCarpintería, ElNegocioEnEdiciónValeLoGrabadoDeSuFactura) {
    enum class Fin { Graba, Sale, Muere };
    const struct {
        const char* nombre;
        Fin fin;
    } casos[] = {{"grabado", Fin::Graba}, {"descartado", Fin::Sale}, {"de una estación caída", Fin::Muere}};
    auto b = pruebas_contabilidad::OtraConexión(*c_);
    for (const auto& k : casos) {
        SCOPED_TRACE(k.nombre);
        const auto [id, factura] = NegocioGrabado("0");
        ASSERT_GT(factura, 0);
        ASSERT_DEUDAS_IGUAL_AL_LIBRO(*b);
        auto cifra = [&](const QString& sql) {
            plataforma::Registros r = b->Consultar(sql, {factura});
            return r.Fin() || r.Campo(0).EsNulo() ? Decimal() : r.Campo(0).Decimal();
        };
        auto leer = [&] {
            std::vector<Decimal> v{cifra(QStringLiteral("SELECT Debe FROM CuentasXCobrar WHERE IdFactura = ?")),
                                   cifra(QStringLiteral("SELECT Debe FROM PendientesRecibo WHERE IdFactura = ?")),
                                   cifra(QStringLiteral("SELECT t.Debe FROM ClientesTotalDeudas t JOIN Facturas f ON "
                                                        "f.IdCliente = t.IdCliente WHERE f.IdFactura = ?"))};
            for (const char* columna : {"NetoFactura", "TotalBruto", "DescuentoAntesIVA", "SubTotal", "Impuesto"})
                v.push_back(cifra(QStringLiteral("SELECT %1 FROM FacturasConsulta WHERE IdFactura = ?").arg(QLatin1String(columna))));
            for (const char* columna : {"TotalFactura", "SaldoFactura"})
                v.push_back(cifra(QStringLiteral("SELECT %1 FROM Facturas WHERE IdFactura = ?").arg(QLatin1String(columna))));
            return v;
        };
        const std::vector<Decimal> grabado = leer();
        const QStringList guardadas = LíneasFactura(factura);
        const QString asiento = IdAsiento(1, factura);

        // A changes line 1 and adds a line with VAT: both written at once.
        auto negocio = std::make_unique<Carpintería>();
        negocio->Abrir(id, 0, 0);
        negocio->MostrarPágina(Carpintería::PáginaDetalles);
        ASSERT_FALSE(negocio->SoloLectura());
        negocio->MS->MS()->FijarCelda(0, 1);
        negocio->MS->ClicCelda();
        negocio->MS->Save_Fields(QStringLiteral("Cantidad"), Valor(D("5")));
        ASSERT_TRUE(negocio->MS->GrabarRegistros());
        negocio->NuevaLínea();
        const int nueva = negocio->MS->CantidadRegistros() - 1;
        ASSERT_TRUE(negocio->MS->RefrescarFila(nueva, 0));
        negocio->MS->Save_Fields(QStringLiteral("IdProducto"), Valor(9));
        negocio->MS->Save_Fields(QStringLiteral("Cantidad"), Valor(D("1")));
        negocio->MS->Save_Fields(QStringLiteral("PrecioUnidad"), Valor(D("300000")));
        negocio->MS->Save_Fields(QStringLiteral("IvaPorcentaje"), Valor(D("0.19")));
        ASSERT_TRUE(negocio->MS->GrabarRegistros());
        ASSERT_NE(LíneasFactura(factura), guardadas) << "the typing is written at once";
        EXPECT_EQ(leer(), grabado) << "B reads the last save";
        EXPECT_DEUDAS_IGUAL_AL_LIBRO(*b);

        switch (k.fin) {
        case Fin::Graba:
            negocio->Operación(1);
            ASSERT_TRUE(negocio->Cerrada()) << (diálogos_->mensajes.empty() ? "" : diálogos_->mensajes.back().texto.toStdString());
            EXPECT_EQ(LíneasFactura(factura).size(), guardadas.size() + 1);
            EXPECT_NE(leer(), grabado) << "B reads the new save";
            EXPECT_EQ(cifra(QStringLiteral("SELECT SaldoFactura FROM Facturas WHERE IdFactura = ?")),
                      cifra(QStringLiteral("SELECT Debe FROM FacturasConsulta WHERE IdFactura = ?")));
            EsperarAsientoDeLaFactura(factura);
            break;
        case Fin::Sale:
            diálogos_->respuestas.push_back(plataforma::No);
            negocio->Operación(0);
            ASSERT_TRUE(negocio->Cerrada());
            EXPECT_EQ(LíneasFactura(factura), guardadas);
            EXPECT_EQ(leer(), grabado);
            EXPECT_EQ(IdAsiento(1, factura), asiento);
            break;
        case Fin::Muere:
            // Its mark goes with it; its journal and the invoice's saved
            // figures stay until a sweep, which any workstation runs.
            negocio.reset();
            EXPECT_EQ(leer(), grabado);
            EXPECT_GE(baseria::editores::BarrerDiariosMuertos(*b), 1);
            EXPECT_EQ(LíneasFactura(factura), guardadas);
            EXPECT_EQ(leer(), grabado);
            EXPECT_EQ(IdAsiento(1, factura), asiento);
            break;
        }
        negocio.reset();
        EXPECT_EQ(Contar(QStringLiteral("EdicionesGrabadas")), 0);
        EXPECT_EQ(Contar(QStringLiteral("DiarioEdicion")), 0);
        EsperarAsientoDeLaFactura(factura);
        EXPECT_DEUDAS_IGUAL_AL_LIBRO(*b);
    }
}

INSTANCIAR_EN_AMBOS_MOTORES(Motores, NegocioCarpintería);

}  // namespace
