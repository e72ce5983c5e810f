// Two workstations on one document, through real editors on the document frame
// (a purchase, an invoice with withholding rows, a customer note), on both
// engines. Workstation A opens a posted document in its editor; workstation B,
// on a second connection, changes or adds a line and posts it again, as its save
// does; then A leaves. In every case B's work stays, what A wrote and
// discarded is gone, A is asked to save only when it changed something, is
// told that another workstation changed the document, and the entry is the
// document: each of its amounts equals the figures read from the stored lines.
#include "basedatos/contabilidad_fixture.h"
#include "basedatos/deudas_libro.h"
#include "basedatos/documentos/contabilizacion.h"
#include "basedatos/compras/tablas_compras.h"
#include "baseria/compras/compras_funciones.h"
#include "baseria/compras/sub_compra_basica.h"
#include "baseria/notas/sub_notas_clientes_elect.h"
#include "baseria/ventas/sub_factura.h"
#include "baseria/ventas/sub_factura_electronica.h"
#include "telarin/grid/celdas_grid.h"
#include "telarin/grid/grid_editable.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>

namespace {

using baseria::editores::MarcoDocumento;
using plataforma::Decimal;
using plataforma::Valor;

Decimal D(const char* texto) { return *Decimal::Leer(QString::fromUtf8(texto)); }

const QString kOtraEstación = QStringLiteral("Otra estación cambió este documento; se conservan sus cambios.");

// A kind of document: its tables, its posting, how it is made and opened, and
// the entry's amounts the stored document gives (debits and credits, sorted).
struct Tipo {
    const char* nombre;
    int tipoContable;
    QString encabezado, detalles, clave;
    std::function<QString()> crear;
    std::function<std::unique_ptr<MarcoDocumento>(const QString&)> abrir;
    std::function<std::pair<QStringList, QStringList>(const QString&)> esperado;
    // What the user does in the editor before the document's first save.
    std::function<void(MarcoDocumento&)> preparar = [](MarcoDocumento&) {};
    // What a save writes from the stored lines before it posts (the header's
    // totals); nothing for a document whose readers total its lines.
    std::function<void(plataforma::Conexión&, const QString&)> totales = [](plataforma::Conexión&, const QString&) {};
    // Those totals write every line again (their amounts): B's save then
    // writes line 1 too, with what it read there.
    bool totalesEscribenLíneas = false;
};

// What workstation B does before A leaves.
enum class TrabajoB { CambiaLínea1, CambiaLínea2, AgregaLínea, CuatroEnLínea1, CincoYLuegoCuatro };

struct Caso {
    const char* nombre;
    bool aCambia;  // A sets line 1 to 4 units
    TrabajoB b;
    const char* línea1;  // line 1's quantity after A leaves
    const char* línea2;
    int líneas;
};

// Every test ends with the debts equal to the ledger.
class Estaciones : public pruebas_deudas::AlTerminarDeudasIgualAlLibro<pruebas_contabilidad::ConDocumentos> {
protected:
    void SetUp() override {
        ConDocumentos::SetUp();
        if (!c_) return;
        for (const char* t : {"ProductosSeriales", "ProductosEmpaques", "Conf_ImpuestoDetalles", "Facturas_Formas_Pagos"})
            c_->Ejecutar(QStringLiteral("DELETE FROM ") + QString::fromUtf8(t));
        c_->Ejecutar(QStringLiteral("INSERT INTO ProductosEmpaques (Id, NombreEmpaque, UnidadesxEmpaque) VALUES (70, 'UNIDAD', 1)"));
        c_->Ejecutar(QStringLiteral("INSERT INTO Conf_ImpuestoDetalles (Id, Nombre, Porcentaje, Codigo) VALUES (1, 'IVA 19%', 0.19, '01')"));
        c_->Ejecutar(QStringLiteral("INSERT INTO Productos (IdProducto, CódigoProducto, NombreProducto, PrecioVenta, PrecioCosto, "
                                    "IvaPorcentaje, IdTipoImpuesto, SwExigirSerial, IdEmpaque, LlevarSaldo) VALUES "
                                    "(1, 'B-01', 'Bandeja paisa', 12500, 0, 0.19, 1, 0, 70, 0)"));
        c_->Ejecutar(QStringLiteral("INSERT INTO Retenciones_FE (IdRetencion, Retencion, Porcentaje, BaseCobro, IdClasificacion) "
                                    "VALUES (1, 'Retención servicios', 0.04, 0, 1)"));
        c_->Ejecutar(QStringLiteral("INSERT INTO Contactos (IdContacto, Empresa, DocNúmero, Dirección, Teléfono1) VALUES "
                                    "(40, 'Distribuidora O''Neil', '900123', 'Cra 7', '601'), "
                                    "(50, 'Restaurante D''Ana', '800555', 'Cl 10', '604')"));
        c_->Ejecutar(QStringLiteral("INSERT INTO Proveedores (IdProveedor, DíasFactura, FacturaIva) VALUES (40, 30, 1)"));
        c_->Ejecutar(QStringLiteral("INSERT INTO Clientes (IdCliente, DíasFactura) VALUES (50, 30)"));
        otra_ = pruebas_contabilidad::OtraConexión(*c_);
    }
    void TearDown() override {
        otra_.reset();
        AlTerminarDeudasIgualAlLibro::TearDown();
    }

    // Two lines of product 1 at 12,500 with 19 % VAT: 3 and 2 units.
    void Líneas(const QString& detalles, const QString& clave, const QString& id) {
        for (const char* cantidad : {"3", "2"})
            c_->Ejecutar(QStringLiteral("INSERT INTO %1 (%2, IdUsuario, IdEmpresa, IdProducto, Cantidad, PrecioUnidad, "
                                        "IvaPorcentaje, IdTipoImpuesto) VALUES (?, 7, 1, 1, ?, 12500, 0.19, 1)")
                             .arg(detalles, clave),
                         {id.toLongLong(), D(cantidad)});
    }

    // Amounts of a query, as texts of their decimals, sorted.
    QStringList Cifras(const std::vector<Decimal>& v) {
        QStringList l;
        for (const Decimal& d : v)
            if (d != Decimal()) l << d.Redondear(2).Texto();
        l.sort();
        return l;
    }
    Decimal Suma(const QString& sql, const QString& id) { return Uno(sql, {id.toLongLong()}).Decimal().Redondear(2); }

    // The entry's debits and credits, sorted.
    std::pair<QStringList, QStringList> Asiento(int tipo, const QString& id) {
        std::vector<Decimal> débitos, créditos;
        for (plataforma::Registros r = c_->Consultar(
                 QStringLiteral("SELECT d.Débito, d.Crédito FROM AsientosContablesDetalles d JOIN AsientosContables a "
                                "ON a.Id = d.Id WHERE a.TipoDocumento = ? AND a.IdRegistro = ?"),
                 {tipo, id.toLongLong()});
             !r.Fin(); r.MoverSiguiente()) {
            débitos.push_back(r.Campo(0).Decimal());
            créditos.push_back(r.Campo(1).Decimal());
        }
        return {Cifras(débitos), Cifras(créditos)};
    }

    std::vector<Tipo> Tipos() {
        std::vector<Tipo> t;
        // The purchase: purchases and VAT debited, the supplier credited.
        t.push_back({"compra", 2, "Compras", "ComprasDetalles", "IdCompra",
                     [this] {
                         const QString id = c_->InsertarDevolviendoId(
                                                  QStringLiteral("INSERT INTO Compras (Numeración, CódigoCompra, IdEmpresa, "
                                                                 "FechaCompra, FechaVencimiento, IdUsuario, FacturarIVA, "
                                                                 "IdProveedor, NúmeroFactura) VALUES (?, ?, 1, ?, ?, 7, 1, 40, ?)"),
                                                  {QStringLiteral("OC01%1").arg(++documentos_, 8, 10, QLatin1Char('0')),
                                                   QString::number(documentos_), QDate(2026, 11, 20), QDate(2026, 12, 20),
                                                   QStringLiteral("F-%1").arg(documentos_)},
                                                  QStringLiteral("IdCompra"))
                                              .TextoInvariante();
                         Líneas(QStringLiteral("ComprasDetalles"), QStringLiteral("IdCompra"), id);
                         return id;
                     },
                     [](const QString& id) -> std::unique_ptr<MarcoDocumento> {
                         auto f = std::make_unique<baseria::compras::SubCompra_Basica>();
                         f->Abrir(id, 0, 0);
                         return f;
                     },
                     [this](const QString& id) {
                         const Decimal base = Suma(QStringLiteral("SELECT SUM(Cantidad * PrecioUnidad) FROM ComprasDetalles "
                                                                  "WHERE IdCompra = ?"), id);
                         const Decimal iva = Suma(QStringLiteral("SELECT SUM(ROUND(Cantidad * PrecioUnidad * IvaPorcentaje, 2)) "
                                                                 "FROM ComprasDetalles WHERE IdCompra = ?"), id);
                         return std::pair{Cifras({base, iva}), Cifras({base + iva})};
                     },
                     [](MarcoDocumento&) {},
                     // The purchase editor's save: its withholdings and its
                     // lines' and header's amounts (what the supplier is owed).
                     [](plataforma::Conexión& c, const QString& id) {
                         basedatos::RecalcularRetencionesCompra(c, id.toLongLong());
                         baseria::compras::GrabarImportesCompra(c, id.toLongLong(), true,
                                                                baseria::compras::RetenciónÚnica::Ninguna);
                     },
                     true});
        // The invoice with a withholding row: sales and VAT credited, the
        // customer debited what it pays, the withholding debited.
        t.push_back({"factura con retenciones", 1, "Facturas", "FacturasDetalles", "IdFactura",
                     [this] {
                         const QString id = c_->InsertarDevolviendoId(
                                                  QStringLiteral("INSERT INTO Facturas (Numeración, CódigoFactura, IdEmpresa, "
                                                                 "FechaFactura, IdUsuario, AplicarIva, IdCliente) "
                                                                 "VALUES (?, ?, 1, ?, 7, 1, 50)"),
                                                  {QStringLiteral("FE01%1").arg(++documentos_, 8, 10, QLatin1Char('0')),
                                                   QString::number(documentos_), QDate(2026, 11, 20)},
                                                  QStringLiteral("IdFactura"))
                                              .TextoInvariante();
                         Líneas(QStringLiteral("FacturasDetalles"), QStringLiteral("IdFactura"), id);
                         return id;
                     },
                     [](const QString& id) -> std::unique_ptr<MarcoDocumento> {
                         auto f = std::make_unique<baseria::ventas::SubFacturaElectronica>();
                         f->Abrir(id, 0, 0);
                         return f;
                     },
                     [this](const QString& id) {
                         const Decimal base = Suma(QStringLiteral("SELECT SUM(Cantidad * PrecioUnidad) FROM FacturasDetalles "
                                                                  "WHERE IdFactura = ?"), id);
                         const Decimal iva = Suma(QStringLiteral("SELECT SUM(ROUND(Cantidad * PrecioUnidad * IvaPorcentaje, 2)) "
                                                                 "FROM FacturasDetalles WHERE IdFactura = ?"), id);
                         const Decimal retenido = Suma(QStringLiteral("SELECT SUM(ValorRetencion) FROM RetencionesDocumentos "
                                                                      "WHERE IdFactura = ?"), id);
                         return std::pair{Cifras({base + iva - retenido, retenido}), Cifras({base, iva})};
                     },
                     // The withholding row, its concept chosen in its grid: the editor computes it.
                     [](MarcoDocumento& m) {
                         auto& f = static_cast<baseria::ventas::SubFacturaElectronica&>(m);
                         f.NuevaRetención();
                         const int fila = f.MsRetenciones->CantidadRegistros() - 1;
                         f.MsRetenciones->Save_Fields(QStringLiteral("IdConcepto"), Valor(1));
                         emit f.MsRetenciones->CambioColumna(fila, 0, QStringLiteral("1|Retención servicios|0.04|0|1"));
                     }});
        // The customer note: returns and their VAT debited, the customer credited.
        t.push_back({"nota de cliente", 8, "NotasDebito", "NotasDebitoDetalles", "IdNota",
                     [this] {
                         const QString id = c_->InsertarDevolviendoId(
                                                  QStringLiteral("INSERT INTO NotasDebito (Numeración, CódigoNota, IdEmpresa, "
                                                                 "IdCliente, IdFactura, Fecha, FacturarIva, IdUsuario) "
                                                                 "VALUES (?, ?, 1, 50, 0, ?, 1, 7)"),
                                                  {QStringLiteral("ND01%1").arg(++documentos_, 8, 10, QLatin1Char('0')),
                                                   QString::number(documentos_), QDate(2026, 12, 2)},
                                                  QStringLiteral("IdNota"))
                                              .TextoInvariante();
                         Líneas(QStringLiteral("NotasDebitoDetalles"), QStringLiteral("IdNota"), id);
                         return id;
                     },
                     [](const QString& id) -> std::unique_ptr<MarcoDocumento> {
                         auto f = std::make_unique<baseria::notas::SubNotasClientes_Elect>();
                         f->Abrir(id, 0, 0);
                         return f;
                     },
                     [this](const QString& id) {
                         const Decimal base = Suma(QStringLiteral("SELECT SUM(Cantidad * PrecioUnidad) FROM NotasDebitoDetalles "
                                                                  "WHERE IdNota = ?"), id);
                         const Decimal iva = Suma(QStringLiteral("SELECT SUM(ROUND(Cantidad * PrecioUnidad * IvaPorcentaje, 2)) "
                                                                 "FROM NotasDebitoDetalles WHERE IdNota = ?"), id);
                         return std::pair{Cifras({base, iva}), Cifras({base + iva})};
                     }});
        return t;
    }

    // The lines' numbers, in order.
    std::vector<long long> Números(const Tipo& t, const QString& id) {
        std::vector<long long> n;
        for (plataforma::Registros r = c_->Consultar(
                 QStringLiteral("SELECT Número FROM %1 WHERE %2 = ? ORDER BY Número").arg(t.detalles, t.clave), {id.toLongLong()});
             !r.Fin(); r.MoverSiguiente())
            n.push_back(r.Campo(0).Entero());
        return n;
    }
    Decimal Cantidad(const Tipo& t, long long número) {
        return Uno(QStringLiteral("SELECT Cantidad FROM %1 WHERE Número = ?").arg(t.detalles), {número}).Decimal();
    }

    // A types a quantity into line `fila` of its grid and commits the cell.
    static void CambiarCantidad(MarcoDocumento& f, int fila, const char* cantidad) {
        const QStringList columnas = f.Descripción().columnas.split(u';');
        int columna = 0;
        while (columna < columnas.size() && columnas[columna].section(u'|', 0, 0) != QLatin1String("Cantidad")) ++columna;
        ASSERT_LT(columna, columnas.size());
        f.MS->MS()->FijarCelda(fila, columna);
        f.MS->ClicCelda();
        f.MS->Save_Fields(QStringLiteral("Cantidad"), Valor(D(cantidad)));
        emit f.MS->CambioColumna(fila, columna, QString::fromUtf8(cantidad));
        ASSERT_TRUE(f.MS->GrabarRegistros());
    }

    // B's work, on its own connection, saved as its editor saves it: the
    // header's totals from the lines, and posted again.
    void Trabajo(const Tipo& t, const QString& id, TrabajoB b, const std::vector<long long>& números) {
        switch (b) {
        case TrabajoB::CambiaLínea1:
            otra_->Ejecutar(QStringLiteral("UPDATE %1 SET Cantidad = 5 WHERE Número = ?").arg(t.detalles), {números[0]});
            break;
        case TrabajoB::CuatroEnLínea1:
            // The very value A typed: still B's.
            otra_->Ejecutar(QStringLiteral("UPDATE %1 SET Cantidad = 4 WHERE Número = ?").arg(t.detalles), {números[0]});
            break;
        case TrabajoB::CincoYLuegoCuatro: {
            // B saves 5, then C, a third workstation, saves 4.
            otra_->Ejecutar(QStringLiteral("UPDATE %1 SET Cantidad = 5 WHERE Número = ?").arg(t.detalles), {números[0]});
            plataforma::EnTransacción(*otra_, [&] {
                t.totales(*otra_, id);
                otra_->Ejecutar(basedatos::ProcedimientoDeTipo(t.tipoContable) + QStringLiteral(" ?"), {id});
            });
            auto tercera = pruebas_contabilidad::OtraConexión(*c_);
            tercera->Ejecutar(QStringLiteral("UPDATE %1 SET Cantidad = 4 WHERE Número = ?").arg(t.detalles), {números[0]});
            plataforma::EnTransacción(*tercera, [&] {
                t.totales(*tercera, id);
                tercera->Ejecutar(basedatos::ProcedimientoDeTipo(t.tipoContable) + QStringLiteral(" ?"), {id});
            });
            return;
        }
        case TrabajoB::CambiaLínea2:
            otra_->Ejecutar(QStringLiteral("UPDATE %1 SET Cantidad = 6 WHERE Número = ?").arg(t.detalles), {números[1]});
            break;
        case TrabajoB::AgregaLínea:
            otra_->Ejecutar(QStringLiteral("INSERT INTO %1 (%2, IdUsuario, IdEmpresa, IdProducto, Cantidad, PrecioUnidad, "
                                           "IvaPorcentaje, IdTipoImpuesto) VALUES (?, 8, 1, 1, 1, 12500, 0.19, 1)")
                                .arg(t.detalles, t.clave),
                            {id.toLongLong()});
            break;
        }
        plataforma::EnTransacción(*otra_, [&] {
            t.totales(*otra_, id);
            otra_->Ejecutar(basedatos::ProcedimientoDeTipo(t.tipoContable) + QStringLiteral(" ?"), {id});
        });
    }

    int Preguntas() {
        return int(std::count_if(diálogos_->mensajes.begin(), diálogos_->mensajes.end(), [](const plataforma::Mensaje& m) {
            return m.texto.contains(QStringLiteral("¿Desea grabar"));
        }));
    }

    std::shared_ptr<plataforma::Conexión> otra_;
    int documentos_ = 0;
};

TEST_P(Estaciones, LaOtraEstaciónConservaLoSuyoYElAsientoEsElDocumento) {
    const Caso casos[] = {
        {"A sin cambios, B cambia la línea 1", false, TrabajoB::CambiaLínea1, "5", "2", 2},
        {"A sin cambios, B agrega una línea", false, TrabajoB::AgregaLínea, "3", "2", 3},
        {"A cambia la línea 1, B la línea 2", true, TrabajoB::CambiaLínea2, "3", "6", 2},
        {"ambos cambian la línea 1", true, TrabajoB::CambiaLínea1, "5", "2", 2},
        {"B guarda en la línea 1 el mismo 4 que tecleó A", true, TrabajoB::CuatroEnLínea1, "4", "2", 2},
        {"B guarda 5 y C guarda 4 en la línea 1", true, TrabajoB::CincoYLuegoCuatro, "4", "2", 2},
    };
    for (const Tipo& t : Tipos()) {
        for (const Caso& k : casos) {
            SCOPED_TRACE(std::string(t.nombre) + ": " + k.nombre);
            const QString id = t.crear();
            // The document as saved by its own editor: its figures and its entry.
            {
                std::unique_ptr<MarcoDocumento> g = t.abrir(id);
                t.preparar(*g);
                g->Operación(1);
                ASSERT_TRUE(g->Cerrada()) << (diálogos_->mensajes.empty() ? std::string()
                                                                          : diálogos_->mensajes.back().texto.toStdString());
            }
            ASSERT_EQ(Asiento(t.tipoContable, id), t.esperado(id));
            if (t.tipoContable == 1) {
                ASSERT_GT(Uno(QStringLiteral("SELECT ValorRetencion FROM RetencionesDocumentos WHERE IdFactura = ?"),
                              {id.toLongLong()}).Decimal(), Decimal()); }
            const std::vector<long long> números = Números(t, id);
            ASSERT_EQ(números.size(), 2u);
            diálogos_->Limpiar();

            std::unique_ptr<MarcoDocumento> a = t.abrir(id);
            if (k.aCambia) {
                CambiarCantidad(*a, 0, "4");
                ASSERT_EQ(Cantidad(t, números[0]), D("4")) << "the grid writes as it is edited";
            }
            Trabajo(t, id, k.b, números);
            if (k.aCambia) diálogos_->respuestas.push_back(plataforma::No);
            a->Operación(0);

            EXPECT_TRUE(a->Cerrada());
            EXPECT_EQ(Preguntas(), k.aCambia ? 1 : 0) << "asked to save only what this opening changed";
            EXPECT_TRUE(diálogos_->Mostró(kOtraEstación));
            // A row belongs to its last writer by its version: where B's save
            // wrote line 1 again (with A's 4 it read), the line is B's.
            const char* línea1 = k.aCambia && k.b == TrabajoB::CambiaLínea2 && t.totalesEscribenLíneas ? "4" : k.línea1;
            EXPECT_EQ(Cantidad(t, números[0]), D(línea1));
            EXPECT_EQ(Cantidad(t, números[1]), D(k.línea2));
            EXPECT_EQ(Números(t, id).size(), std::size_t(k.líneas));
            EXPECT_EQ(Asiento(t.tipoContable, id), t.esperado(id)) << "the entry is the document";
            // The stored totals too: what the debts say is what the entry says.
            EXPECT_DEUDAS_IGUAL_AL_LIBRO(*c_);
        }
    }
}

// Alone on the document, A's discarded edit goes and nothing else is said; an
// edit taken back by hand leaves nothing to ask about.
TEST_P(Estaciones, SóloLoPropioSinOtraEstación) {
    for (const Tipo& t : Tipos()) {
        SCOPED_TRACE(t.nombre);
        const QString id = t.crear();
        {
            std::unique_ptr<MarcoDocumento> g = t.abrir(id);
            t.preparar(*g);
            g->Operación(1);
            ASSERT_TRUE(g->Cerrada());
        }
        const auto asiento = Asiento(t.tipoContable, id);
        const std::vector<long long> números = Números(t, id);
        diálogos_->Limpiar();
        {
            std::unique_ptr<MarcoDocumento> a = t.abrir(id);
            CambiarCantidad(*a, 1, "7");
            diálogos_->respuestas.push_back(plataforma::No);
            a->Operación(0);
            EXPECT_TRUE(a->Cerrada());
        }
        EXPECT_EQ(Preguntas(), 1);
        EXPECT_FALSE(diálogos_->Mostró(kOtraEstación));
        EXPECT_EQ(Cantidad(t, números[1]), D("2"));
        EXPECT_EQ(Asiento(t.tipoContable, id), asiento);
        diálogos_->Limpiar();
        {
            std::unique_ptr<MarcoDocumento> a = t.abrir(id);
            CambiarCantidad(*a, 1, "7");
            CambiarCantidad(*a, 1, "2");
            a->Operación(0);
            EXPECT_TRUE(a->Cerrada());
        }
        EXPECT_TRUE(diálogos_->mensajes.empty()) << diálogos_->mensajes.front().texto.toStdString();
    }
}

// The invoice editor with a step of its own after a typed cell's, which
// sends nothing through the editor's connection (as one waiting on a
// question does).
class FacturaConPaso : public baseria::ventas::SubFactura {
public:
    std::function<void()> paso;

protected:
    void CambioColumna(int fila, int columna, const QString& datos) override {
        SubFactura::CambioColumna(fila, columna, datos);
        if (paso) std::exchange(paso, nullptr)();
    }
};

// B saves while a typed cell's step of A runs and A sends nothing meanwhile:
// what B wrote (a line, the header's totals, the entry) is not A's, so A's
// journal holds nothing, A is asked nothing on leaving and B's work stays.
TEST_P(Estaciones, LoQueOtraEstaciónGrabaDuranteUnPasoQueNoEscribeNoEsDeLaApertura) {
    const Tipo t = Tipos()[1];
    const QString id = t.crear();
    {
        std::unique_ptr<MarcoDocumento> g = t.abrir(id);
        t.preparar(*g);
        g->Operación(1);
        ASSERT_TRUE(g->Cerrada());
    }
    const std::vector<long long> números = Números(t, id);
    ASSERT_EQ(números.size(), 2u);
    diálogos_->Limpiar();
    FacturaConPaso a;
    a.Abrir(id, 0, 0);
    const QStringList columnas = a.Descripción().columnas.split(u';');
    int columna = 0;
    while (columna < columnas.size() && columnas[columna].section(u'|', 0, 0) != QLatin1String("PrecioUnidad")) ++columna;
    ASSERT_LT(columna, columnas.size());
    a.paso = [&] { Trabajo(t, id, TrabajoB::CambiaLínea2, números); };
    a.MS->MS()->FijarCelda(0, columna);
    a.MS->ClicCelda();
    emit a.MS->CambioColumna(0, columna, QStringLiteral("12500"));
    ASSERT_FALSE(static_cast<bool>(a.paso)) << "the step ran";
    EXPECT_EQ(Contar(QStringLiteral("DiarioEdicion"), QStringLiteral("Documento = ? AND IdDocumento = ?"),
                     {QStringLiteral("Facturas"), id.toLongLong()}),
              0);
    a.Operación(0);
    EXPECT_TRUE(a.Cerrada());
    EXPECT_EQ(Preguntas(), 0);
    EXPECT_EQ(Cantidad(t, números[0]), D("3"));
    EXPECT_EQ(Cantidad(t, números[1]), D("6"));
    EXPECT_EQ(Asiento(t.tipoContable, id), t.esperado(id)) << "the entry is the document";
    EXPECT_DEUDAS_IGUAL_AL_LIBRO(*c_);
}

DOCUMENTOS_EN_AMBOS_MOTORES(Estaciones);

}  // namespace
