// The basic sales-invoice editor: its line amounts and totals as a table of
// cases, on both engines, and its opening through the invoice opener.
#include "basedatos/contabilidad_fixture.h"
#include "basedatos/deudas_libro.h"
#include "basedatos/documentos/contabilizacion.h"
#include "conexion_que_falla.h"
#include "basedatos/impresion/tablas_impresion.h"
#include "baseria/abridores/abridores_publicos.h"
#include "baseria/abridores/registro_abridores.h"
#include "baseria/formularios/modal.h"
#include "baseria/ventas/sub_factura.h"
#include "telarin/barras/barrt.h"
#include "telarin/botones/boton2014.h"
#include "telarin/grid/celdas_grid.h"
#include "telarin/grid/grid_editable.h"
#include "telarin/emergentes/lista_combobox.h"
#include "telarin/emergentes/servicio_emergentes.h"
#include "telarin/textbox/textbox.h"
#include "telarin/titulos/titulos_columnas.h"

#include <QCoreApplication>
#include <QDir>
#include <QListWidget>
#include <QToolButton>

namespace {

using baseria::ventas::SubFactura;
using plataforma::Decimal;
using plataforma::Valor;
using pruebas_contabilidad::ConDocumentos;

Decimal D(const char* texto) { return *Decimal::Leer(QString::fromUtf8(texto)); }

// Every test ends with the debts equal to the ledger.
class Factura : public pruebas_deudas::AlTerminarDeudasIgualAlLibro<ConDocumentos> {
protected:
    struct Encabezado {
        int aplicarIva = 1;
        int aplicarRetención = 0;
        const char* retención = "0";
        const char* baseRetención = "0";
        const char* descuentoDespuésIva = "0";
        int swCree = 0;
        const char* porcentajeCree = "0";
    };
    struct Línea {
        const char* cantidad;
        const char* precio;
        const char* iva;
        const char* descuento;
        const char* consumo = "0";  // consumption-tax rate: the line then bears no VAT
    };
    // An invoice as its editor leaves it saved: header, lines and its entry;
    // `contabilizar` false leaves it as a draft the test saves or discards.
    QString Crear(const Encabezado& e, const std::vector<Línea>& líneas, const Valor& cufe = Valor::Nulo(),
                  bool contabilizar = true) {
        const QString id =
            c_->InsertarDevolviendoId(
                  QStringLiteral("INSERT INTO Facturas (Numeración, CódigoFactura, IdEmpresa, FechaFactura, AplicarIva, "
                                 "AplicarRetención, Retención, BaseRetención, Descuento, SWCree, PorcentajeCree, IdUsuario, cufe) "
                                 "VALUES (?, ?, 1, ?, ?, ?, ?, ?, ?, ?, ?, 7, ?)"),
                  {QStringLiteral("FA01%1").arg(siguiente_, 8, 10, QLatin1Char('0')),
                   QStringLiteral("%1").arg(siguiente_, 6, 10, QLatin1Char('0')), QDate(2026, 11, 20), e.aplicarIva, e.aplicarRetención, D(e.retención), D(e.baseRetención),
                   D(e.descuentoDespuésIva), e.swCree, D(e.porcentajeCree), cufe},
                  QStringLiteral("IdFactura"))
                .TextoInvariante();
        for (const Línea& l : líneas)
            c_->Ejecutar(QStringLiteral("INSERT INTO FacturasDetalles (IdFactura, IdUsuario, Cantidad, PrecioUnidad, "
                                        "IvaPorcentaje, Descuento, ICO_Porcentaje) VALUES (?, 7, ?, ?, ?, ?, ?)"),
                         {id.toLongLong(), D(l.cantidad), D(l.precio), D(l.iva), D(l.descuento), D(l.consumo)});
        ++siguiente_;
        if (contabilizar) Contabilizar(id);
        return id;
    }
    // Posts the invoice as its editor's save does.
    void Contabilizar(const QString& id) { c_->Ejecutar(basedatos::ProcedimientoDeTipo(1) + QStringLiteral(" ?"), {id}); }
    int siguiente_ = 31;
};

// A VAT line without discount, one with a 10 % line discount and a dish with
// the 8 % consumption tax (and a VAT rate it does not bear); a discount of 500
// typed after VAT; the withholding of 2.5 % strictly above its base.
TEST_P(Factura, ImportesYTotales) {
    const std::vector<Línea> líneas = {
        {"3", "12500", "0.19", "0"}, {"2", "8400", "0.19", "0.1"}, {"2", "32000", "0.19", "0", "0.08"}};
    struct Caso {
        const char* nombre;
        Encabezado e;
        // Bruto, Descuentos, SubTotal, Iva, Neto, Retención, ReteCree, consumption tax
        std::array<const char*, 8> totales;
    };
    const Caso casos[] = {
        {"con IVA", {1, 0, "0", "0", "500"}, {"118300", "1680", "116620", "9997.8", "131237.8", "0", "0", "5120"}},
        {"sin impuestos", {0, 0, "0", "0", "500"}, {"118300", "1680", "116620", "0", "116120", "0", "0", "0"}},
        {"retención en la base", {1, 1, "0.025", "116620", "0"},
         {"118300", "1680", "116620", "9997.8", "131737.8", "0", "0", "5120"}},
        {"retención un peso sobre la base", {1, 1, "0.025", "116619", "0"},
         {"118300", "1680", "116620", "9997.8", "131737.8", "2915.5", "0", "5120"}},
        {"rete CREE", {1, 0, "0", "0", "0", 1, "0.004"},
         {"118300", "1680", "116620", "9997.8", "131737.8", "0", "466.48", "5120"}},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        const QString id = Crear(k.e, líneas);
        SubFactura f;
        f.Abrir(id, 0, 0);
        ASSERT_EQ(f.Totales().size(), 8u);
        for (std::size_t i = 0; i < 8; ++i) EXPECT_EQ(f.Totales()[i], D(k.totales[i])) << f.Descripción().totales[i].toStdString();
        // The line cells: gross, VAT and discount of the discounted line; the
        // dish's consumption tax in its own column, and no VAT.
        EXPECT_FALSE(f.MS->MS()->Texto(1, 4).isEmpty());
        EXPECT_EQ(f.MS->CeldaValor(2, SubFactura::ColConsumo).replace(u',', u'.'), k.e.aplicarIva ? "5120.0" : "0.0");
        EXPECT_EQ(f.MS->CeldaValor(2, 5).replace(u',', u'.'), "0.0");
        // What the editor shows is what the invoice view says it is worth.
        EXPECT_EQ(Uno(QStringLiteral("SELECT NetoFactura FROM FacturasConsulta WHERE IdFactura = ?"), {id.toLongLong()}).Decimal(),
                  f.Totales()[SubFactura::Neto]);
    }
}

// The demo restaurant's invoice 1 (dishes at 8 % consumption tax) shows in the
// basic editor what it is stored and posted at: 87,500 and its tax, 94,500.
// The demo's documents come with it, as the demo ships them (the receipts
// that settle its invoices).
TEST_P(Factura, LaFacturaDeLaDemoMuestraSuImpuestoAlConsumo) {
    ASSERT_EQ(Contar(QStringLiteral("Facturas")), 0);
    basedatos::CargarFacturasDemo(*c_);
    basedatos::CargarDocumentosDemoImpresión(*c_);
    SubFactura f;
    f.Abrir(QStringLiteral("1"), 0, 0);
    const auto t = f.Totales();
    EXPECT_EQ(t[SubFactura::SubTotal], D("87500"));
    EXPECT_EQ(t[SubFactura::Consumo], D("7000"));
    EXPECT_EQ(t[SubFactura::Iva], Decimal());
    EXPECT_EQ(t[SubFactura::Neto], D("94500"));
    EXPECT_EQ(Uno(QStringLiteral("SELECT TotalFactura FROM Facturas WHERE IdFactura = 1")).Decimal(), t[SubFactura::Neto]);
    f.Operación(0);
}

// The line columns computed from the line (gross, VAT, discount value,
// consumption tax) take no typing and are shaded; the rates and the quantity
// and price stay open.
TEST_P(Factura, LasColumnasCalculadasNoSeEscriben) {
    const QString id = Crear({}, {{"2", "8400", "0.19", "0.1"}, {"1", "12500", "0.19", "0.1"}, {"2", "32000", "0", "0.1", "0.08"}});
    SubFactura f;
    f.Abrir(id, 0, 0);
    const auto& columnas = f.MS->Columnas();
    ASSERT_EQ(columnas.size(), 9u);
    for (int c : {4, 5, 6, int(SubFactura::ColConsumo)}) {
        SCOPED_TRACE(c);
        EXPECT_NE(columnas[std::size_t(c)]->LockColuma(), 0);
        EXPECT_TRUE(f.MS->MS()->CeldaEn(0, c).fondo.isValid());
    }
    for (int c : {0, 1, 2, 3, int(SubFactura::ColTasaConsumo)}) {
        SCOPED_TRACE(c);
        EXPECT_EQ(columnas[std::size_t(c)]->LockColuma(), 0);
    }
    // The discount shown is the line's rate of its gross: 10 % of 16,800.
    EXPECT_EQ(f.MS->CeldaValor(0, 6).replace(u',', u'.'), "1680.0");
    f.show();
    f.resize(f.size());
    EXPECT_TRUE(f.grab().save(QDir(QCoreApplication::applicationDirPath())
                                  .filePath(QStringLiteral("factura_columnas_%1.png").arg(pruebas::NombreMotor(GetParam())))));
    f.Operación(0);
}

TEST_P(Factura, SeAbrePorElAbridorDeFacturasYUnaEnviadaSóloSeLee) {
    struct Caso {
        const char* nombre;
        const char* configuración;  // new flag | lock fields | ... | format
        Valor cufe;
        bool bloqueada;
    };
    const Caso casos[] = {{"editable", "0|0|0|0|0", Valor::Nulo(), false},
                          {"bloqueada por el abridor", "0|1|0|0|0", Valor::Nulo(), true},
                          {"enviada a la autoridad", "0|0|0|0|0", Valor(QStringLiteral("a1b2c3")), true}};
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        const QString id = Crear({}, {{"1", "1000", "0.19", "0"}}, k.cufe);
        bool visto = false;
        baseria::ConductorModal conductor([&](QDialog& d) {
            auto* f = dynamic_cast<SubFactura*>(&d);
            ASSERT_NE(f, nullptr);
            visto = true;
            EXPECT_EQ(f->SoloLectura(), k.bloqueada);
            EXPECT_EQ(f->BarrT->Botón(1)->isHidden(), k.bloqueada);
            EXPECT_EQ(f->MS->CantidadRegistros(), 1);
            if (k.bloqueada) {
                f->resize(f->size());
                EXPECT_TRUE(f->grab().save(QDir(QCoreApplication::applicationDirPath())
                                               .filePath(QStringLiteral("factura_bloqueada_%1.png").arg(pruebas::NombreMotor(GetParam())))));
            }
            f->Operación(0);
        });
        EXPECT_EQ(baseria::AdministraciónLib().DocumentoBásico(0, id, QString::fromUtf8(k.configuración)), "0");
        EXPECT_TRUE(visto);
        EXPECT_EQ(Contar(QStringLiteral("FacturasDetalles"), QStringLiteral("IdFactura = ?"), {id.toLongLong()}), 1);
    }
}

// A customer whose name holds the lists' separator "|": the customer box, whose
// row carries more columns after the name, shows the whole name.
TEST_P(Factura, UnNombreConBarraSeMuestraEntero) {
    const long long cliente = c_->InsertarDevolviendoId(QStringLiteral("INSERT INTO Contactos (Empresa, DocNúmero, Dirección) "
                                                                       "VALUES ('Pérez | Hijos S.A.S.', '900555111', 'Cra 9 # 4-1')"),
                                                        {}, QStringLiteral("IdContacto"))
                                  .Entero();
    c_->Ejecutar(QStringLiteral("INSERT INTO Clientes (IdCliente, DíasFactura) VALUES (?, 30)"), {cliente});
    const QString id = Crear({}, {{"2", "15000", "0.19", "0.05"}}, Valor::Nulo(), false);
    c_->Ejecutar(QStringLiteral("UPDATE Facturas SET IdCliente = ? WHERE IdFactura = ?"), {cliente, id.toLongLong()});
    Contabilizar(id);
    SubFactura f;
    f.Abrir(id, 0, 0);
    EXPECT_EQ(f.Txt[3]->DevolverValorImpreso().Texto(), QStringLiteral("Pérez | Hijos S.A.S."));
    f.resize(f.size());
    EXPECT_TRUE(f.grab().save(
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("factura_nombre_barra_%1.png").arg(pruebas::NombreMotor(GetParam())))));
}

// The customer box lists the customers as soon as its button opens it, not
// only the one it holds, and again once it was emptied.
TEST_P(Factura, LaCajaDelClienteListaAlAbrir) {
    QStringList nombres;
    std::vector<long long> clientes;
    for (const char* nombre : {"Andrea Ruiz", "Bernardo Gil"}) {
        const long long id = c_->InsertarDevolviendoId(QStringLiteral("INSERT INTO Contactos (Empresa, DocNúmero) VALUES (?, ?)"),
                                                       {QString::fromUtf8(nombre), QStringLiteral("7%1").arg(clientes.size())},
                                                       QStringLiteral("IdContacto"))
                                 .Entero();
        c_->Ejecutar(QStringLiteral("INSERT INTO Clientes (IdCliente, DíasFactura) VALUES (?, 0)"), {id});
        clientes.push_back(id);
        nombres << QString::fromUtf8(nombre);
    }
    const QString id = Crear({}, {{"1", "20000", "0.19", "0"}}, Valor::Nulo(), false);
    c_->Ejecutar(QStringLiteral("UPDATE Facturas SET IdCliente = ? WHERE IdFactura = ?"), {clientes[0], id.toLongLong()});
    Contabilizar(id);
    SubFactura f;
    f.Abrir(id, 0, 0);
    telarin::TextBox* caja = f.Txt[3];
    ASSERT_EQ(caja->DevolverValorImpreso().Texto(), nombres[0]);
    for (const bool vaciada : {false, true}) {
        SCOPED_TRACE(vaciada ? "vaciada" : "con su cliente");
        if (vaciada) caja->setText(QString());
        QString pedido;
        plataforma::Valores valores;
        {
            telarin::EmergentesDePrueba emergentes;
            caja->PulsarBotón();
            ASSERT_EQ(emergentes->llamadas.size(), 1u);
            pedido = emergentes->llamadas[0].datos;
            valores = emergentes->llamadas[0].valores;
        }
        telarin::ListaComboBox& lista = telarin::ListaComboBox::Instancia();
        ASSERT_TRUE(lista.Preparar(0, 0, pedido, QString(), caja->Caracteres_Buscar(), valores));
        QStringList listadas;
        for (int i = 0; i < lista.Lista()->count(); ++i) listadas << lista.Lista()->item(i)->text();
        for (const QString& n : nombres) EXPECT_TRUE(listadas.contains(n)) << n.toStdString();
        lista.hide();
    }
    f.Operación(0);
}

// Saving writes the header and posts the invoice in one transaction: a closed
// month refuses it, a posting that fails leaves nothing written; the editor
// stays open in both, and saves once the cause is gone. The posting fails on
// its entry's lines, after the header and the entry's head were written.
TEST_P(Factura, GrabarEscribeYPublicaOnada) {
    struct Caso {
        const char* nombre;
        bool mesCerrado;
        bool falla;
        const char* mensaje;  // nullptr: saved
    };
    const Caso casos[] = {{"graba y publica", false, false, nullptr},
                          {"mes cerrado", true, false, "cierre contable"},
                          {"falla al publicar", false, true, "disco dañado"}};
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        c_->Ejecutar(QStringLiteral("DELETE FROM Cont_CierreMes"));
        const QString id =
            Crear({1, 0, "0", "0", "500"}, {{"3", "12500", "0.19", "0"}, {"2", "8400", "0.19", "0.1"}}, Valor::Nulo(), false);
        diálogos_->Limpiar();
        SubFactura f;
        f.Abrir(id, 0, 0);
        // The month is closed while the invoice is open (a document of a month
        // already closed opens read-only).
        if (k.mesCerrado) c_->Ejecutar(QStringLiteral("INSERT INTO Cont_CierreMes (IdEmpresa, Fecha) VALUES (1, ?)"), {QDate(2026, 11, 30)});
        f.Txt[23]->setText(Valor(QStringLiteral("Entrega 'urgente' | bodega 2")));
        if (k.falla)
            comun::FijarConexiónCompartida(std::make_shared<pruebas::ConexiónQueFalla>(
                c_, [](const QString& sql) { return sql.contains(QLatin1String("INSERT INTO AsientosContablesDetalles")); }));
        f.Operación(1);
        comun::FijarConexiónCompartida(c_);
        const QString observaciones =
            Uno(QStringLiteral("SELECT Observaciones FROM Facturas WHERE IdFactura = ?"), {id.toLongLong()}).Texto();
        const long long asientos =
            Contar(QStringLiteral("AsientosContables"), QStringLiteral("TipoDocumento = 1 AND IdRegistro = ?"), {id.toLongLong()});
        if (!k.mensaje) {
            ASSERT_TRUE(f.Cerrada());
            EXPECT_EQ(f.Resultado(), id);
            EXPECT_EQ(observaciones, "Entrega 'urgente' | bodega 2");
            EXPECT_EQ(asientos, 1);
            bool cuadra = false;
            const QStringList líneas = LíneasAsiento(1, id.toLongLong(), &cuadra);
            EXPECT_TRUE(cuadra) << líneas.join(u',').toStdString();
            // Each amount: the lines' bases to sales, their VAT, the discount
            // after VAT, and the customer the rest.
            const Decimal base = D("3") * D("12500") + D("2") * D("8400") * (Decimal(1) - D("0.1"));
            const Decimal iva = base * D("0.19");
            const QStringList esperadas = {QStringLiteral("130505 D %1").arg((base + iva - D("500")).Texto()),
                                           QStringLiteral("240805 C %1").arg(iva.Texto()),
                                           QStringLiteral("413595 C %1").arg(base.Texto()),
                                           QStringLiteral("530535 D %1").arg(D("500").Texto())};
            for (const QString& e : esperadas) EXPECT_TRUE(líneas.contains(e)) << e.toStdString() << ": " << líneas.join(u',').toStdString();
            continue;
        }
        EXPECT_FALSE(f.Cerrada());
        EXPECT_TRUE(diálogos_->Mostró(k.mensaje));
        EXPECT_EQ(observaciones, "");
        EXPECT_EQ(asientos, 0);
        EXPECT_EQ(f.Txt[23]->Text().Texto(), "Entrega 'urgente' | bodega 2");
        c_->Ejecutar(QStringLiteral("DELETE FROM Cont_CierreMes"));
        f.Operación(1);
        ASSERT_TRUE(f.Cerrada());
        EXPECT_EQ(Contar(QStringLiteral("AsientosContables"), QStringLiteral("TipoDocumento = 1 AND IdRegistro = ?"), {id.toLongLong()}), 1);
    }
    EXPECT_DEUDAS_IGUAL_AL_LIBRO(*c_);
}

// Leaving a new invoice removes what its opening wrote, including the rows that
// hang from its lines, voids its numbered header and posts nothing.
TEST_P(Factura, SalirDeUnaNuevaQuitaLíneasYLoQueCuelgaDeEllas) {
    const QString id = Crear({}, {}, Valor::Nulo(), false);
    const long long n = id.toLongLong();
    // Another invoice's rows stay.
    const QString otra = Crear({}, {{"1", "1000", "0.19", "0"}}, Valor::Nulo(), false);
    c_->Ejecutar(QStringLiteral("INSERT INTO RetencionesDocumentos (IdFactura, IdConcepto, BaseCobro) VALUES (?, 1, 1000)"),
                 {otra.toLongLong()});
    Contabilizar(otra);
    SubFactura f;
    f.Abrir(id, 1, 0);
    f.Operación(2);
    ASSERT_EQ(f.MS->CantidadRegistros(), 1);
    const long long línea = Uno(QStringLiteral("SELECT Número FROM FacturasDetalles WHERE IdFactura = ?"), {n}).Entero();
    c_->Ejecutar(QStringLiteral("INSERT INTO ProductosSeriales (IdFacturaDetalle, IdProducto, Serial) VALUES (?, 1, 'SN-1')"), {línea});
    c_->Ejecutar(QStringLiteral("INSERT INTO FacturasDescuentos (IdDetalle, ValorDescuento) VALUES (?, 100)"), {línea});
    c_->Ejecutar(QStringLiteral("INSERT INTO FacturasDescuentos (IdFactura_Global, ValorDescuento) VALUES (?, 50)"), {n});
    c_->Ejecutar(QStringLiteral("INSERT INTO RetencionesDocumentos (IdFactura, IdConcepto, BaseCobro) VALUES (?, 1, 1000)"), {n});
    c_->Ejecutar(QStringLiteral("INSERT INTO Facturas_Formas_Pagos (IdFactura, Cuota, ValorCuota) VALUES (?, 1, 1190)"), {n});
    f.Operación(0);
    EXPECT_EQ(f.Resultado(), "0");
    EXPECT_EQ(Contar(QStringLiteral("FacturasDetalles"), QStringLiteral("IdFactura = ?"), {n}), 0);
    EXPECT_EQ(Contar(QStringLiteral("ProductosSeriales"), QStringLiteral("IdFacturaDetalle = ?"), {línea}), 0);
    EXPECT_EQ(Contar(QStringLiteral("FacturasDescuentos")), 0);
    EXPECT_EQ(Contar(QStringLiteral("RetencionesDocumentos"), QStringLiteral("IdFactura = ?"), {n}), 0);
    EXPECT_EQ(Contar(QStringLiteral("Facturas_Formas_Pagos"), QStringLiteral("IdFactura = ?"), {n}), 0);
    EXPECT_EQ(Uno(QStringLiteral("SELECT IdEstado FROM Facturas WHERE IdFactura = ?"), {n}).Entero(), 2);
    EXPECT_EQ(Contar(QStringLiteral("AsientosContables"), QStringLiteral("TipoDocumento = 1 AND IdRegistro = ?"), {n}), 0);
    EXPECT_EQ(Contar(QStringLiteral("AsientosContables"), QStringLiteral("TipoDocumento = 1 AND IdRegistro = ?"),
                     {otra.toLongLong()}),
              1);
    EXPECT_EQ(Contar(QStringLiteral("RetencionesDocumentos"), QStringLiteral("IdFactura = ?"), {otra.toLongLong()}), 1);
    EXPECT_EQ(Contar(QStringLiteral("FacturasDetalles"), QStringLiteral("IdFactura = ?"), {otra.toLongLong()}), 1);
    c_->Ejecutar(QStringLiteral("DELETE FROM Facturas_Formas_Pagos"));
}

// The product's price comes from the database's price function with the
// invoice's price list and the line's package; a price that includes VAT is
// stored without it.
TEST_P(Factura, ElPrecioDelProductoSigueLaListaYElEmpaque) {
    c_->Ejecutar(QStringLiteral("DELETE FROM ProductosEmpaques WHERE Id = 71"));
    c_->Ejecutar(QStringLiteral("DELETE FROM ProductosListaPrecio"));
    c_->Ejecutar(QStringLiteral("INSERT INTO ProductosEmpaques (Id, NombreEmpaque, UnidadesxEmpaque) VALUES (71, 'DOCENA', 12)"));
    c_->Ejecutar(QStringLiteral("INSERT INTO Productos (IdProducto, CódigoProducto, NombreProducto, PrecioVenta, IvaPorcentaje, "
                                "PrecioCosto) VALUES (1, 'A1', 'Gaseosa 350', 1000, 0.19, 600)"));
    c_->Ejecutar(QStringLiteral("INSERT INTO ProductosListaPrecio (IdProducto, IdEmpaque, IdListaCliente, PrecioVenta) VALUES "
                                "(1, 71, 0, 11000), (1, 71, 2, 10500)"));
    struct Caso {
        const char* nombre;
        int lista;
        int empaque;
        bool ivaIncluido;
        const char* precio;  // stored, to the cent
    };
    const Caso casos[] = {{"lista del cliente y empaque", 2, 71, false, "10500"},
                          {"otra lista: la de todas", 1, 71, false, "11000"},
                          {"sin empaque: el del producto", 2, 0, false, "1000"},
                          {"precio con IVA incluido", 2, 71, true, "8823.53"}};
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        comun::VariablesBaseria().SWIvaIncluido = k.ivaIncluido ? QStringLiteral("1") : QStringLiteral("0");
        const QString id = Crear({}, {{"2", "0", "0", "0"}}, Valor::Nulo(), false);
        c_->Ejecutar(QStringLiteral("UPDATE Facturas SET SWListaPrecioCliente = ? WHERE IdFactura = ?"), {k.lista, id.toLongLong()});
        c_->Ejecutar(QStringLiteral("UPDATE FacturasDetalles SET IdEmpaque = ? WHERE IdFactura = ?"), {k.empaque, id.toLongLong()});
        SubFactura f;
        f.Abrir(id, 0, 0);
        f.MS->MS()->FijarCelda(0, 0);
        f.MS->ClicCelda();
        emit f.MS->CambioColumna(0, 0, QStringLiteral("1|Gaseosa 350|1000|0.19|0.05|0|1|600"));
        ASSERT_TRUE(f.MS->GrabarRegistros());
        plataforma::Registros r = c_->Consultar(
            QStringLiteral("SELECT PrecioUnidad, IvaPorcentaje, PrecioCompra FROM FacturasDetalles WHERE IdFactura = ?"), {id.toLongLong()});
        EXPECT_EQ(r.Campo(0).Decimal().Redondear(2), D(k.precio));
        EXPECT_EQ(r.Campo(1).Decimal(), D("0.19"));
        EXPECT_EQ(r.Campo(2).Decimal(), D("600"));
        // The totals follow the new price: gross = price × 2.
        EXPECT_EQ(f.Totales()[SubFactura::Bruto].Redondear(2), (r.Campo(0).Decimal() * Decimal(2)).Redondear(2));
        f.Operación(1);
        EXPECT_TRUE(f.Cerrada());
    }
    comun::VariablesBaseria().SWIvaIncluido.clear();
}

// The line panel's two buttons make a new contact (through the contact
// editor's opener; the real editor answers the same call in the employee
// wizard's tests) and put it in the owner or the other party's box, which the
// panel writes to the line; a cancelled editor changes nothing.
TEST_P(Factura, PanelCreaContactoParaPropietarioYTercero) {
    struct Caso {
        const char* nombre;
        int botón;
        const char* respuesta;
        const char* columna;
        long long esperado;
    };
    const Caso casos[] = {{"propietario", 0, "812", "IdPropietario", 812},
                          {"tercero", 1, "913", "IdTercero", 913},
                          {"cancelado", 0, "0", "IdPropietario", 0}};
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        const QString id = Crear({}, {{"2", "15000", "0.19", "0.1"}});
        baseria::AbridorTemporal editor(QStringLiteral("SubEmpleado"), [&](const QStringList& a) {
            EXPECT_EQ(a, QStringList({QStringLiteral("Nuevo"), QStringLiteral("2")}));
            return QString::fromUtf8(k.respuesta);
        });
        SubFactura f;
        f.Abrir(id, 0, 0);
        f.show();
        f.MS->MS()->FijarCelda(0, 0);
        f.MS->ClicCelda();
        f.Operación(5);
        ASSERT_FALSE(f.FondoLínea->isHidden());
        auto* b = f.FondoLínea->findChild<QToolButton*>(QStringLiteral("Cmd%1").arg(k.botón));
        ASSERT_NE(b, nullptr);
        // The button sits inside the panel, right of its box, not over it.
        const telarin::TextBox* caja = f.TConf[k.botón == 0 ? 2 : 4];
        EXPECT_GT(b->x(), caja->geometry().right());
        EXPECT_LE(b->geometry().right(), f.FondoLínea->width());
        if (k.botón == 0) {
            const QImage imagen = f.grab().toImage();
            EXPECT_TRUE(imagen.save(QDir(QCoreApplication::applicationDirPath())
                                        .filePath(QStringLiteral("factura_panel_%1.png").arg(pruebas::NombreMotor(GetParam())))));
            // The "+" is drawn: its button is not a blank face.
            const QRect r = b->geometry().translated(f.FondoLínea->mapTo(&f, QPoint(0, 0)));
            const QColor fondo = imagen.pixelColor(r.topLeft() + QPoint(2, 2));
            bool trazo = false;
            for (int x = r.left() + 3; x < r.right() - 2 && !trazo; ++x)
                trazo = imagen.pixelColor(x, r.center().y()) != fondo;
            EXPECT_TRUE(trazo);
        }
        b->click();
        f.Operación(5);
        EXPECT_TRUE(f.FondoLínea->isHidden());
        EXPECT_EQ(Uno(QStringLiteral("SELECT COALESCE(MAX(%1), 0) FROM FacturasDetalles WHERE IdFactura = ?").arg(k.columna),
                      {id.toLongLong()})
                      .Entero(),
                  k.esperado);
        f.Operación(0);
    }
}

INSTANCIAR_EN_AMBOS_MOTORES(Motores, Factura);

}  // namespace
