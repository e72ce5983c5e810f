// One opening edits a document at a time, and what an opening wrote and did
// not save goes back: when it leaves without saving, and when its workstation
// dies (the next opening finds the document as its last save left it). On both
// engines, with two and three connections: the edit mark (marca_edicion.h)
// and the journal in the database (diario_edicion.h) on their own, then
// through the real editors.
#include "basedatos/contabilidad_fixture.h"
#include "basedatos/deudas_libro.h"
#include "basedatos/compras/tablas_compras.h"
#include "basedatos/documentos/tablas_edicion.h"
#include "basedatos/actualizaciones_deudas.h"
#include "basedatos/basedatos.h"
#include "basedatos/puntoventa/procedimientos_puntoventa.h"
#include "baseria/compras/compras_funciones.h"
#include "baseria/compras/sub_compra_basica.h"
#include "baseria/compras/sub_compra_clasica.h"
#include "baseria/compras/sub_compra_descuento.h"
#include "baseria/compras/sub_compra_empaque.h"
#include "baseria/editores/diario_edicion.h"
#include "baseria/editores/marca_edicion.h"
#include "conexion_que_falla.h"
#include "soporte/pantalla_prueba.h"
#include "telarin/grid/celdas_grid.h"
#include "telarin/grid/grid_editable.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QLabel>
#include <QTemporaryDir>
#include <QProcess>
#include <QTest>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using baseria::editores::DiarioEdición;
using baseria::editores::MarcaEdición;
using baseria::editores::MarcoDocumento;
using plataforma::Decimal;
using plataforma::Valor;
namespace cc = baseria::compras;

Decimal D(const char* texto) { return *Decimal::Leer(QString::fromUtf8(texto)); }

const QString kOtraEstación = QStringLiteral("Otra estación cambió este documento; se conservan sus cambios.");

// The shared connection is the workstation's: each step runs on its own.
class Estación {
public:
    explicit Estación(std::shared_ptr<plataforma::Conexión> c) : c_(std::move(c)) {}
    template <class Fn>
    auto operator()(Fn&& fn) {
        auto antes = comun::ConexiónCompartida();
        comun::FijarConexiónCompartida(c_);
        struct Volver {
            std::shared_ptr<plataforma::Conexión> c;
            ~Volver() { comun::FijarConexiónCompartida(c); }
        } volver{antes};
        return fn();
    }
    plataforma::Conexión& c() { return *c_; }
    std::shared_ptr<plataforma::Conexión> compartida() { return c_; }

private:
    std::shared_ptr<plataforma::Conexión> c_;
};

// Every test ends with the debts equal to the ledger.
class MarcaDiario : public pruebas_deudas::AlTerminarDeudasIgualAlLibro<pruebas_contabilidad::ConDocumentos> {
protected:
    void SetUp() override {
        ConDocumentos::SetUp();
        if (!c_) return;
        for (const char* t : {"ProductosSeriales", "ProductosEmpaques", "Conf_ImpuestoDetalles", "ConfTablaRetenciones",
                              "MarcasEdicion", "DiarioEdicion"})
            c_->Ejecutar(QStringLiteral("DELETE FROM ") + QString::fromUtf8(t));
        comun::VariablesBaseria().UsuarioNombre = QStringLiteral("CAJERO");
        comun::VariablesBaseria().AplicarRetenciónCompras = QStringLiteral("1");
        baseria::editores::FijarNombreEstación(QStringLiteral("CAJA-1"));
        c_->Ejecutar(QStringLiteral("INSERT INTO ProductosEmpaques (Id, NombreEmpaque, UnidadesxEmpaque) VALUES (70, 'UNIDAD', 1)"));
        c_->Ejecutar(QStringLiteral("INSERT INTO Productos (IdProducto, CódigoProducto, NombreProducto, PrecioVenta, PrecioCosto, "
                                    "IvaPorcentaje, SwExigirSerial, IdEmpaque, LlevarSaldo) VALUES "
                                    "(1, 'B-01', 'Bandeja paisa', 12500, 0, 0.19, 0, 70, 0)"));
        c_->Ejecutar(QStringLiteral("INSERT INTO ConfTablaRetenciones (IdRetención, NombreRetención, BaseRetención, "
                                    "PorcentajeRetención) VALUES (7, 'Compras generales', 1000, 0.025)"));
        c_->Ejecutar(QStringLiteral("INSERT INTO Contactos (IdContacto, Empresa, DocNúmero, Dirección, Teléfono1) VALUES "
                                    "(40, 'Distribuidora O''Neil', '900123', 'Cra 7', '601')"));
        c_->Ejecutar(QStringLiteral("INSERT INTO Proveedores (IdProveedor, DíasFactura, FacturaIva, AplicaRetención, IdRetención) "
                                    "VALUES (40, 30, 1, 1, 7)"));
        otra_ = pruebas_contabilidad::OtraConexión(*c_);
        tercera_ = pruebas_contabilidad::OtraConexión(*c_);
    }
    void TearDown() override {
        baseria::editores::FijarNombreEstación(QString());
        otra_.reset();
        tercera_.reset();
        AlTerminarDeudasIgualAlLibro::TearDown();
    }

    // A purchase of two lines of product 1 at 12,500 with 19 % VAT (3 and 2
    // units) and the header's single withholding of 2.5 % above 1,000.
    QString Compra() {
        const QString id = c_->InsertarDevolviendoId(
                                 QStringLiteral("INSERT INTO Compras (Numeración, CódigoCompra, IdEmpresa, FechaCompra, "
                                                "FechaVencimiento, IdUsuario, FacturarIVA, IdProveedor, NúmeroFactura, "
                                                "AplicaRetención, Retención, BaseRetención) "
                                                "VALUES (?, ?, 1, ?, ?, 7, 1, 40, ?, 1, 0.025, 1000)"),
                                 {QStringLiteral("OC01%1").arg(++documentos_, 8, 10, QLatin1Char('0')),
                                  QString::number(documentos_), QDate(2026, 11, 20), QDate(2026, 12, 20),
                                  QStringLiteral("F-%1").arg(documentos_)},
                                 QStringLiteral("IdCompra"))
                             .TextoInvariante();
        for (const char* cantidad : {"3", "2"})
            c_->Ejecutar(QStringLiteral("INSERT INTO ComprasDetalles (IdCompra, IdUsuario, IdEmpresa, IdProducto, Cantidad, "
                                        "PrecioUnidad, IvaPorcentaje, IdEmpaque, UnidadesxEmpaque) "
                                        "VALUES (?, 7, 1, 1, ?, 12500, 0.19, 70, 1)"),
                         {id.toLongLong(), D(cantidad)});
        return id;
    }
    template <class T>
    void GrabarCon(const QString& id) {
        T f;
        f.Abrir(id, 0, 0);
        f.Operación(1);
        ASSERT_TRUE(f.Cerrada()) << (diálogos_->mensajes.empty() ? std::string() : diálogos_->mensajes.back().texto.toStdString());
    }
    std::vector<long long> Números(const QString& id) {
        std::vector<long long> n;
        for (plataforma::Registros r = c_->Consultar(
                 QStringLiteral("SELECT Número FROM ComprasDetalles WHERE IdCompra = ? ORDER BY Número"), {id.toLongLong()});
             !r.Fin(); r.MoverSiguiente())
            n.push_back(r.Campo(0).Entero());
        return n;
    }
    QStringList Cantidades(const QString& id) {
        QStringList l;
        for (plataforma::Registros r = c_->Consultar(
                 QStringLiteral("SELECT Cantidad FROM ComprasDetalles WHERE IdCompra = ? ORDER BY Número"), {id.toLongLong()});
             !r.Fin(); r.MoverSiguiente())
            l << r.Campo(0).Decimal().Texto();
        return l;
    }
    // What the purchase is worth and owes as stored: its header, the supplier's
    // debt and its entry's lines.
    QStringList Guardado(const QString& id) {
        QStringList l;
        l << QStringLiteral("NetoPagar ") + Uno(QStringLiteral("SELECT NetoPagar FROM Compras WHERE IdCompra = ?"), {id.toLongLong()}).Decimal().Texto();
        l << QStringLiteral("ValorRetención ") +
                 Uno(QStringLiteral("SELECT ValorRetención FROM Compras WHERE IdCompra = ?"), {id.toLongLong()}).Decimal().Texto();
        l << QStringLiteral("SubTotalBruto ") +
                 Uno(QStringLiteral("SELECT SubTotalBruto FROM Compras WHERE IdCompra = ?"), {id.toLongLong()}).Decimal().Texto();
        l << LíneasAsiento(2, id.toLongLong());
        return l;
    }
    // Types a quantity into line `fila` of the editor's grid and commits it.
    static void Teclear(MarcoDocumento& f, int fila, const char* cantidad) {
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
    // A writer that is not an editor (the till's procedures, a wizard): a
    // line's quantity, the purchase's totals by its own rule, posted again.
    void OtroEscritor(plataforma::Conexión& c, long long número, const char* cantidad, const QString& id) {
        plataforma::EnTransacción(c, [&] {
            c.Ejecutar(QStringLiteral("UPDATE ComprasDetalles SET Cantidad = ? WHERE Número = ?"), {D(cantidad), número});
            basedatos::RecalcularRetencionesCompra(c, id.toLongLong());
            cc::GrabarImportesCompra(c, id.toLongLong(), true, cc::ReglaRetenciónGuardada(c, id.toLongLong()));
            c.Ejecutar(basedatos::ProcedimientoDeTipo(2) + QStringLiteral(" ?"), {id});
        });
    }
    int Preguntas() {
        return int(std::count_if(diálogos_->mensajes.begin(), diálogos_->mensajes.end(),
                                 [](const plataforma::Mensaje& m) { return m.texto.contains(QStringLiteral("¿Desea grabar")); }));
    }
    long long Diario(const QString& id) { return Contar(QStringLiteral("DiarioEdicion"), QStringLiteral("IdDocumento = ?"), {id.toLongLong()}); }
    // A workstation opens the purchase, types 6 in line 1 and dies without
    // leaving: on PostgreSQL its server session ends, on SQLite its process
    // (EstaciónHija.TecleaYEspera) is killed. While it lives, no sweep touches
    // its typing.
    void MuereTecleando(const QString& id) {
        if (GetParam() == pruebas::MotorPrueba::PostgreSQL) {
            auto conexión = pruebas_contabilidad::OtraConexión(*c_);
            const long long proceso = conexión->Consultar(QStringLiteral("SELECT pg_backend_pid()")).Campo(0).Entero();
            Estación a(conexión);
            auto f = a([&] {
                auto f = std::make_unique<cc::SubCompra_Basica>();
                f->Abrir(id, 0, 0);
                return f;
            });
            a([&] { Teclear(*f, 0, "6"); });
            EXPECT_EQ(baseria::editores::BarrerDiariosMuertos(*otra_), 0) << "a live opening's typing is its own";
            c_->Consultar(QStringLiteral("SELECT pg_terminate_backend(?)"), {proceso});
            ASSERT_TRUE(QTest::qWaitFor(
                [&] { return Contar(QStringLiteral("pg_stat_activity"), QStringLiteral("pid = ?"), {proceso}) == 0; }, 10000));
            f.reset();
        } else {
            QProcess hijo;
            QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
            entorno.insert(QStringLiteral("ORBELIA_HIJO_BASE"), c_->NombreBaseDatos());
            entorno.insert(QStringLiteral("ORBELIA_HIJO_COMPRA"), id);
            entorno.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
            hijo.setProcessEnvironment(entorno);
            hijo.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=EstaciónHija.TecleaYEspera")});
            ASSERT_TRUE(hijo.waitForStarted(10000));
            QByteArray salida;
            ASSERT_TRUE(QTest::qWaitFor([&] {
                hijo.waitForReadyRead(100);
                salida += hijo.readAllStandardOutput();
                return salida.contains("TECLEADO") || hijo.state() == QProcess::NotRunning;
            }, 60000)) << salida.toStdString();
            ASSERT_TRUE(salida.contains("TECLEADO")) << salida.toStdString() << hijo.readAllStandardError().toStdString();
            EXPECT_EQ(baseria::editores::BarrerDiariosMuertos(*otra_), 0) << "a live workstation's typing is its own";
            hijo.kill();
            ASSERT_TRUE(hijo.waitForFinished(10000));
        }
        EXPECT_EQ(Cantidades(id), (QStringList{QStringLiteral("6"), QStringLiteral("2")}));
        EXPECT_GT(Diario(id), 0);
    }

    std::shared_ptr<plataforma::Conexión> otra_, tercera_;
    int documentos_ = 0;
};

// The mark on its own: a second taker finds it held and who holds it; it is
// free again once released; another document is another mark; two openings
// of one process are two openings.
TEST_P(MarcaDiario, LaMarcaEsDeUnaAperturaALaVez) {
    auto a = std::make_unique<MarcaEdición>(c_, QStringLiteral("Compras"), 5, QStringLiteral("CAJERO"));
    ASSERT_TRUE(a->Tomada());
    baseria::editores::FijarNombreEstación(QStringLiteral("CAJA-2"));
    MarcaEdición b(otra_, QStringLiteral("Compras"), 5, QStringLiteral("ANA"));
    EXPECT_FALSE(b.Tomada());
    ASSERT_TRUE(b.Titular().has_value());
    EXPECT_EQ(b.Titular()->usuario, QStringLiteral("CAJERO"));
    EXPECT_EQ(b.Titular()->estación, QStringLiteral("CAJA-1"));
    EXPECT_EQ(baseria::editores::LíneaEnEdición(*b.Titular()),
              QStringLiteral("En edición por CAJERO en la estación CAJA-1 desde las %1: se abre sólo para consultar")
                  .arg(b.Titular()->desde.time().toString(QStringLiteral("HH:mm"))));
    MarcaEdición mismoProceso(c_, QStringLiteral("Compras"), 5, QStringLiteral("CAJERO"));
    EXPECT_FALSE(mismoProceso.Tomada());
    MarcaEdición otroDocumento(otra_, QStringLiteral("Compras"), 6, QStringLiteral("ANA"));
    EXPECT_TRUE(otroDocumento.Tomada());
    MarcaEdición otraTabla(otra_, QStringLiteral("Facturas"), 5, QStringLiteral("ANA"));
    EXPECT_TRUE(otraTabla.Tomada());
    a.reset();
    EXPECT_EQ(Contar(QStringLiteral("MarcasEdicion"), QStringLiteral("Documento = 'Compras' AND IdDocumento = 5")), 0);
    MarcaEdición c(tercera_, QStringLiteral("Compras"), 5, QStringLiteral("LUIS"));
    EXPECT_TRUE(c.Tomada());
    EXPECT_EQ(Uno(QStringLiteral("SELECT Usuario FROM MarcasEdicion WHERE Documento = 'Compras' AND IdDocumento = 5")).Texto(),
              QStringLiteral("LUIS"));
}

// The journal on its own: the rows it wrote go back, its own insert goes, its
// own delete comes back; a row another writer updated after it (even to the
// value it wrote) stays, and so does one written between two of its writes.
TEST_P(MarcaDiario, ElDiarioDeshaceSóloLoPropioPorLaVersión) {
    const QString id = Compra();
    GrabarCon<cc::SubCompra_Basica>(id);
    const QStringList guardado = Guardado(id);
    const std::vector<long long> n = Números(id);
    ASSERT_EQ(n.size(), 2u);
    DiarioEdición d;
    d.Empezar(QStringLiteral("Compras"), QStringLiteral("IdCompra"), id.toLongLong());
    const QStringList clave{QStringLiteral("Número")};
    auto escribir = [&](const QString& sql, const plataforma::Valores& v, long long número) {
        plataforma::EnTransacción(*c_, [&] {
            d.AntesDeFila(*c_, QStringLiteral("ComprasDetalles"), clave, {número});
            c_->Ejecutar(sql, v);
            d.TrasFila(*c_, QStringLiteral("ComprasDetalles"), clave, {número});
        });
    };
    escribir(QStringLiteral("UPDATE ComprasDetalles SET Cantidad = 4 WHERE Número = ?"), {n[0]}, n[0]);
    escribir(QStringLiteral("UPDATE ComprasDetalles SET Cantidad = 7 WHERE Número = ?"), {n[1]}, n[1]);
    EXPECT_FALSE(d.Vacío());
    // Another writer sets line 1 to the 4 this journal wrote: theirs.
    otra_->Ejecutar(QStringLiteral("UPDATE ComprasDetalles SET Cantidad = 4 WHERE Número = ?"), {n[0]});
    DiarioEdición::Deshecho r;
    plataforma::EnTransacción(*c_, [&] { r = DiarioEdición::Deshacer(*c_, QStringLiteral("Compras"), id.toLongLong()); });
    EXPECT_TRUE(r.ajenas);
    EXPECT_EQ(Cantidades(id), (QStringList{QStringLiteral("4"), QStringLiteral("2")}));
    EXPECT_EQ(Diario(id), 0);
    // Put back as saved, for the ledger.
    otra_->Ejecutar(QStringLiteral("UPDATE ComprasDetalles SET Cantidad = 3 WHERE Número = ?"), {n[0]});

    // Insert, delete and an update that another writer came between.
    d.Empezar(QStringLiteral("Compras"), QStringLiteral("IdCompra"), id.toLongLong());
    long long nueva = 0;
    plataforma::EnTransacción(*c_, [&] {
        nueva = c_->InsertarDevolviendoId(QStringLiteral("INSERT INTO ComprasDetalles (IdCompra, IdUsuario, IdEmpresa, IdProducto, "
                                                         "Cantidad, PrecioUnidad, IvaPorcentaje) VALUES (?, 7, 1, 1, 9, 12500, 0.19)"),
                                          {id.toLongLong()}, QStringLiteral("Número"))
                    .Entero();
        d.TrasInsertar(*c_, QStringLiteral("ComprasDetalles"), clave, {nueva});
    });
    escribir(QStringLiteral("DELETE FROM ComprasDetalles WHERE Número = ?"), {n[1]}, n[1]);
    escribir(QStringLiteral("UPDATE ComprasDetalles SET Cantidad = 8 WHERE Número = ?"), {n[0]}, n[0]);
    otra_->Ejecutar(QStringLiteral("UPDATE ComprasDetalles SET PrecioUnidad = 12500 WHERE Número = ?"), {n[0]});
    escribir(QStringLiteral("UPDATE ComprasDetalles SET Cantidad = 3 WHERE Número = ?"), {n[0]}, n[0]);
    plataforma::EnTransacción(*c_, [&] { r = DiarioEdición::Deshacer(*c_, QStringLiteral("Compras"), id.toLongLong()); });
    EXPECT_TRUE(r.ajenas) << "another writer came between two writes of line 1";
    EXPECT_EQ(Números(id), n) << "its own insert gone, its own delete back";
    EXPECT_EQ(Cantidades(id), (QStringList{QStringLiteral("3"), QStringLiteral("2")}));
    EXPECT_EQ(Guardado(id), guardado);
    EXPECT_DEUDAS_IGUAL_AL_LIBRO(*c_);
}

// A row's image kept in the journal is JSON as the JSON writer gives it, and
// brings any text back: a line whose lot holds quotes, backslashes, control
// characters, other scripts or a long text, deleted and put back, is as it was.
TEST_P(MarcaDiario, LaImagenDeUnaFilaVuelveConCualquierTexto) {
    const QString id = Compra();
    GrabarCon<cc::SubCompra_Basica>(id);
    const QStringList guardado = Guardado(id);
    const std::vector<long long> n = Números(id);
    ASSERT_FALSE(n.empty());
    const Valor loteGuardado = Uno(QStringLiteral("SELECT Lote FROM ComprasDetalles WHERE Número = ?"), {n[0]});
    const QStringList clave{QStringLiteral("Número")};
    const QString textos[] = {
        QStringLiteral("O'Brien | \"lote\" \\ 7 / fin"),
        QStringLiteral("línea\nsegunda\tcon\rretorno\b\f"),
        QString::fromUtf16(u"\u0001\u001f\u007f fin"),
        QString::fromUtf16(u"Ñandú 批号 \U0001F642"),
        QString(600, u'x'),
    };
    for (const QString& texto : textos) {
        SCOPED_TRACE(texto.left(30).toStdString());
        c_->Ejecutar(QStringLiteral("UPDATE ComprasDetalles SET Lote = ? WHERE Número = ?"), {texto, n[0]});
        DiarioEdición d;
        d.Empezar(QStringLiteral("Compras"), QStringLiteral("IdCompra"), id.toLongLong());
        plataforma::EnTransacción(*c_, [&] {
            d.AntesDeFila(*c_, QStringLiteral("ComprasDetalles"), clave, {n[0]});
            c_->Ejecutar(QStringLiteral("DELETE FROM ComprasDetalles WHERE Número = ?"), {n[0]});
            d.TrasFila(*c_, QStringLiteral("ComprasDetalles"), clave, {n[0]});
        });
        const QString antes = Uno(QStringLiteral("SELECT Antes FROM DiarioEdicion WHERE IdDocumento = ? AND Tabla = 'ComprasDetalles'"),
                                  {id.toLongLong()})
                                  .Texto();
        QJsonParseError error{};
        const QJsonDocument leído = QJsonDocument::fromJson(antes.toUtf8(), &error);
        ASSERT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
        EXPECT_EQ(QString::fromUtf8(leído.toJson(QJsonDocument::Compact)), antes);
        plataforma::EnTransacción(*c_, [&] { DiarioEdición::Deshacer(*c_, QStringLiteral("Compras"), id.toLongLong()); });
        EXPECT_EQ(Números(id), n);
        EXPECT_EQ(Uno(QStringLiteral("SELECT Lote FROM ComprasDetalles WHERE Número = ?"), {n[0]}).Texto(), texto);
        EXPECT_EQ(Diario(id), 0);
    }
    c_->Ejecutar(QStringLiteral("UPDATE ComprasDetalles SET Lote = ? WHERE Número = ?"), {loteGuardado, n[0]});
    EXPECT_EQ(Guardado(id), guardado);
    EXPECT_DEUDAS_IGUAL_AL_LIBRO(*c_);
}

// A line written through its grid while a write around it follows only the
// header (and the document's other rows): the line's journal row leaves the
// header to that write, so the header moved by the line's write (as a totals
// trigger moves it) is this opening's own and both go back.
TEST_P(MarcaDiario, LaLíneaDentroDeUnaEscrituraQueSigueElEncabezadoVuelveConÉl) {
    const QString id = Compra();
    GrabarCon<cc::SubCompra_Basica>(id);
    const QStringList guardado = Guardado(id);
    const QStringList cantidades = Cantidades(id);
    const std::vector<long long> n = Números(id);
    ASSERT_EQ(n.size(), 2u);
    DiarioEdición d;
    d.Empezar(QStringLiteral("Compras"), QStringLiteral("IdCompra"), id.toLongLong());
    const QStringList clave{QStringLiteral("Número")};
    const std::vector<baseria::editores::TablaDiario> encabezado{
        {QStringLiteral("Compras"), QStringLiteral("IdCompra = ?"), {id.toLongLong()}, {QStringLiteral("IdCompra")}, true}};
    for (const char* cantidad : {"5", "6"}) {
        SCOPED_TRACE(cantidad);
        const std::vector<baseria::editores::FotoTabla> antes = d.Antes(*c_, encabezado);
        plataforma::EnTransacción(*c_, [&] {
            d.AntesDeFila(*c_, QStringLiteral("ComprasDetalles"), clave, {n[0]}, false);
            c_->Ejecutar(QStringLiteral("UPDATE ComprasDetalles SET Cantidad = ? WHERE Número = ?"), {D(cantidad), n[0]});
            c_->Ejecutar(QStringLiteral("UPDATE Compras SET NetoPagar = NetoPagar + 1 WHERE IdCompra = ?"), {id.toLongLong()});
            d.TrasFila(*c_, QStringLiteral("ComprasDetalles"), clave, {n[0]});
        });
        plataforma::EnTransacción(*c_, [&] { d.Anotar(*c_, encabezado, antes, d.Después(*c_, encabezado)); });
    }
    DiarioEdición::Deshecho r;
    plataforma::EnTransacción(*c_, [&] { r = DiarioEdición::Deshacer(*c_, QStringLiteral("Compras"), id.toLongLong()); });
    EXPECT_FALSE(r.ajenas);
    EXPECT_EQ(r.deshechas, 2);
    EXPECT_EQ(Cantidades(id), cantidades);
    EXPECT_EQ(Guardado(id), guardado);
    EXPECT_EQ(Diario(id), 0);
    EXPECT_DEUDAS_IGUAL_AL_LIBRO(*c_);
}

// When the lock cannot be asked (the server refuses the statement), nobody
// knows whether another workstation edits the document: the opening only
// reads it, saying why, and writes nothing.
TEST_P(MarcaDiario, SinPoderPreguntarLaMarcaSóloConsulta) {
    if (GetParam() != pruebas::MotorPrueba::PostgreSQL) GTEST_SKIP() << "the SQLite mark asks no statement";
    const QString id = Compra();
    GrabarCon<cc::SubCompra_Basica>(id);
    const QStringList guardado = Guardado(id);
    comun::FijarConexiónCompartida(std::make_shared<pruebas::ConexiónQueFalla>(
        c_, [](const QString& sql) { return sql.contains(QLatin1String("pg_try_advisory_lock")); }));
    cc::SubCompra_Basica f;
    f.Abrir(id, 0, 0);
    comun::FijarConexiónCompartida(c_);
    EXPECT_TRUE(f.SoloLectura());
    EXPECT_TRUE(f.EnEdiciónAjena().startsWith(QStringLiteral("No se pudo comprobar si otra estación edita este documento")))
        << f.EnEdiciónAjena().toStdString();
    EXPECT_TRUE(f.EnEdiciónAjena().endsWith(QStringLiteral(": se abre sólo para consultar")));
    f.Operación(1);
    f.Operación(0);
    EXPECT_TRUE(f.Cerrada());
    EXPECT_EQ(Guardado(id), guardado);
}

// Through the editor: a second opening of a purchase another opening edits
// is read-only with the line naming who has it; it writes nothing; once the
// first leaves, the next opening edits.
TEST_P(MarcaDiario, LaSegundaAperturaSóloConsulta) {
    const QString id = Compra();
    GrabarCon<cc::SubCompra_Basica>(id);
    const QStringList guardado = Guardado(id);
    Estación a(c_), b(otra_);
    auto fa = a([&] {
        auto f = std::make_unique<cc::SubCompra_Basica>();
        f->Abrir(id, 0, 0);
        return f;
    });
    EXPECT_FALSE(fa->SoloLectura());
    a([&] { Teclear(*fa, 0, "40"); });
    baseria::editores::FijarNombreEstación(QStringLiteral("CAJA-2"));
    auto fb = b([&] {
        auto f = std::make_unique<cc::SubCompra_Basica>();
        f->Abrir(id, 0, 0);
        return f;
    });
    EXPECT_TRUE(fb->SoloLectura());
    EXPECT_TRUE(fb->EnEdiciónAjena().startsWith(QStringLiteral("En edición por CAJERO en la estación CAJA-1 desde las ")))
        << fb->EnEdiciónAjena().toStdString();
    EXPECT_TRUE(fb->EnEdiciónAjena().endsWith(QStringLiteral(": se abre sólo para consultar")));
    EXPECT_TRUE(fb->LblEnEdición->isVisibleTo(fb.get()));
    EXPECT_EQ(fb->LblEnEdición->text(), fb->EnEdiciónAjena());
    EXPECT_EQ(fb->MS->LockGrid(), 1);
    fb->resize(fb->size());
    pruebas::PonerEnPantalla(*fb, QStringLiteral("compra_en_edicion_%1.png").arg(GetParam() == pruebas::MotorPrueba::SQLite ? "sqlite" : "pg"));
    b([&] { fb->Operación(1); });
    EXPECT_FALSE(fb->Cerrada()) << "a read-only opening saves nothing";
    b([&] { fb->Operación(0); });
    EXPECT_TRUE(fb->Cerrada());
    // A leaves without saving: its 40 goes, nothing of B was written.
    diálogos_->respuestas.push_back(plataforma::No);
    a([&] { fa->Operación(0); });
    EXPECT_TRUE(fa->Cerrada());
    EXPECT_FALSE(diálogos_->Mostró(kOtraEstación));
    EXPECT_EQ(Cantidades(id), (QStringList{QStringLiteral("3"), QStringLiteral("2")}));
    EXPECT_EQ(Guardado(id), guardado);
    EXPECT_EQ(Diario(id), 0);
    auto fc = b([&] {
        auto f = std::make_unique<cc::SubCompra_Basica>();
        f->Abrir(id, 0, 0);
        return f;
    });
    EXPECT_FALSE(fc->SoloLectura()) << "released when the first opening left";
    b([&] { fc->Operación(0); });
    EXPECT_DEUDAS_IGUAL_AL_LIBRO(*c_);
}

// A types 4 on line 1 and leaves without saving after writers that are not
// editors saved: the last one's work stays, whatever its value (the same 4
// too), and A is told.
TEST_P(MarcaDiario, OtrosEscritoresConservanLoSuyoAunconElMismoValor) {
    struct Caso {
        const char* nombre;
        std::vector<std::pair<int, const char*>> escritores;  // connection (1, 2) and the quantity saved
        const char* línea1;
        bool avisa;
    };
    const Caso casos[] = {
        {"nadie más", {}, "3", false},
        {"B guarda el mismo 4", {{1, "4"}}, "4", true},
        {"B guarda 5, C guarda 4", {{1, "5"}, {2, "4"}}, "4", true},
        {"B guarda 5", {{1, "5"}}, "5", true},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        diálogos_->Limpiar();
        const QString id = Compra();
        GrabarCon<cc::SubCompra_Basica>(id);
        const std::vector<long long> n = Números(id);
        Estación a(c_);
        auto fa = a([&] {
            auto f = std::make_unique<cc::SubCompra_Basica>();
            f->Abrir(id, 0, 0);
            return f;
        });
        a([&] { Teclear(*fa, 0, "4"); });
        for (const auto& [estación, cantidad] : k.escritores)
            OtroEscritor(estación == 1 ? *otra_ : *tercera_, n[0], cantidad, id);
        diálogos_->respuestas.push_back(plataforma::No);
        a([&] { fa->Operación(0); });
        EXPECT_TRUE(fa->Cerrada());
        EXPECT_EQ(Preguntas(), 1);
        EXPECT_EQ(diálogos_->Mostró(kOtraEstación), k.avisa);
        EXPECT_EQ(Cantidades(id), (QStringList{QString::fromUtf8(k.línea1), QStringLiteral("2")}));
        // The header and the entry are the stored lines': compute them again
        // by the purchase's rule and compare.
        const QStringList ahora = Guardado(id);
        OtroEscritor(*otra_, n[0], k.línea1, id);
        EXPECT_EQ(ahora, Guardado(id)) << "the stored totals and entry are the document's";
        EXPECT_EQ(Diario(id), 0);
        EXPECT_DEUDAS_IGUAL_AL_LIBRO(*c_);
    }
}

// A discard leaves the purchase exactly as its last save left it, whichever
// editor saved it and whichever opens it now; when another writer's row is
// kept beside the ones put back, the totals are computed by the purchase's own
// rule and the entry follows.
TEST_P(MarcaDiario, DescartarDejaLoGrabadoPorCadaFormato) {
    using Grabar = std::function<void(const QString&)>;
    using Abrir = std::function<std::unique_ptr<MarcoDocumento>()>;
    struct Formato {
        const char* nombre;
        Grabar grabar;
        cc::RetenciónÚnica regla;
    };
    const Formato guardados[] = {
        {"empaque", [this](const QString& id) { GrabarCon<cc::SubCompra_Empaque>(id); }, cc::RetenciónÚnica::Bruto},
        {"descuento", [this](const QString& id) { GrabarCon<cc::SubCompra_Descuento>(id); }, cc::RetenciónÚnica::SubTotal},
        {"básica", [this](const QString& id) { GrabarCon<cc::SubCompra_Basica>(id); }, cc::RetenciónÚnica::Ninguna},
    };
    const std::pair<const char*, Abrir> abiertos[] = {
        {"básica", [] { return std::unique_ptr<MarcoDocumento>(new cc::SubCompra_Basica); }},
        {"empaque", [] { return std::unique_ptr<MarcoDocumento>(new cc::SubCompra_Empaque); }},
    };
    for (const Formato& g : guardados) {
        for (const auto& [nombre, abrir] : abiertos) {
            for (bool ajeno : {false, true}) {
                SCOPED_TRACE(std::string(g.nombre) + " abierta en " + nombre + (ajeno ? " con otro escritor" : ""));
                diálogos_->Limpiar();
                const QString id = Compra();
                g.grabar(id);
                ASSERT_EQ(cc::ReglaRetenciónGuardada(*c_, id.toLongLong()), g.regla);
                const QStringList guardado = Guardado(id);
                const std::vector<long long> n = Números(id);
                std::unique_ptr<MarcoDocumento> f = abrir();
                f->Abrir(id, 0, 0);
                Teclear(*f, 0, "9");
                if (ajeno) OtroEscritor(*otra_, n[1], "6", id);
                const QStringList conOtro = Guardado(id);
                diálogos_->respuestas.push_back(plataforma::No);
                f->Operación(0);
                EXPECT_TRUE(f->Cerrada());
                if (!ajeno) {
                    EXPECT_EQ(Cantidades(id), (QStringList{QStringLiteral("3"), QStringLiteral("2")}));
                    EXPECT_EQ(Guardado(id), guardado) << "header and entry as the last save left them";
                } else {
                    // The other writer's save rewrote every line's amounts,
                    // line 1 with the 9 it read included: by its version the
                    // row is that writer's now, and the purchase stays as that
                    // save left it. The user is told.
                    EXPECT_TRUE(diálogos_->Mostró(kOtraEstación));
                    EXPECT_EQ(Cantidades(id), (QStringList{QStringLiteral("9"), QStringLiteral("6")}));
                    EXPECT_EQ(Guardado(id), conOtro);
                }
                EXPECT_EQ(cc::ReglaRetenciónGuardada(*c_, id.toLongLong()), g.regla);
                EXPECT_DEUDAS_IGUAL_AL_LIBRO(*c_);
            }
        }
    }
}

// A workstation that dies with typing not saved (its connection gone without
// leaving): the next opening finds the purchase as its last save left it.
TEST_P(MarcaDiario, UnaEstaciónCaídaNoDejaLoQueNoGrabó) {
    if (GetParam() != pruebas::MotorPrueba::PostgreSQL) GTEST_SKIP() << "on SQLite: CaídaDeUnProcesoHijo";
    const QString id = Compra();
    GrabarCon<cc::SubCompra_Basica>(id);
    const QStringList guardado = Guardado(id);
    auto conexiónA = pruebas_contabilidad::OtraConexión(*c_);
    const long long proceso = conexiónA->Consultar(QStringLiteral("SELECT pg_backend_pid()")).Campo(0).Entero();
    Estación a(conexiónA);
    auto fa = a([&] {
        auto f = std::make_unique<cc::SubCompra_Basica>();
        f->Abrir(id, 0, 0);
        return f;
    });
    a([&] { Teclear(*fa, 0, "6"); });
    EXPECT_EQ(Cantidades(id), (QStringList{QStringLiteral("6"), QStringLiteral("2")}));
    EXPECT_GT(Diario(id), 0);
    // The workstation dies: its server session ends.
    c_->Consultar(QStringLiteral("SELECT pg_terminate_backend(?)"), {proceso});
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return Contar(QStringLiteral("pg_stat_activity"), QStringLiteral("pid = ?"), {proceso}) == 0;
    }, 10000));
    fa.reset();  // what is left of it in this process (its statements fail)
    Estación b(otra_);
    auto fb = b([&] {
        auto f = std::make_unique<cc::SubCompra_Basica>();
        f->Abrir(id, 0, 0);
        return f;
    });
    EXPECT_FALSE(fb->SoloLectura());
    EXPECT_EQ(Cantidades(id), (QStringList{QStringLiteral("3"), QStringLiteral("2")}));
    EXPECT_EQ(Guardado(id), guardado);
    EXPECT_EQ(Diario(id), 0);
    b([&] { fb->Operación(1); });
    EXPECT_TRUE(fb->Cerrada());
    EXPECT_EQ(Guardado(id), guardado) << "the next save saves what was saved";
    EXPECT_DEUDAS_IGUAL_AL_LIBRO(*c_);
}

// On SQLite the workstation is a process: a child process opens the purchase,
// types 6 and is killed. The next opening finds it as saved.
TEST_P(MarcaDiario, CaídaDeUnProcesoHijo) {
    if (GetParam() != pruebas::MotorPrueba::SQLite) GTEST_SKIP() << "on PostgreSQL: UnaEstaciónCaídaNoDejaLoQueNoGrabó";
    const QString id = Compra();
    GrabarCon<cc::SubCompra_Basica>(id);
    const QStringList guardado = Guardado(id);
    QProcess hijo;
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    entorno.insert(QStringLiteral("ORBELIA_HIJO_BASE"), c_->NombreBaseDatos());
    entorno.insert(QStringLiteral("ORBELIA_HIJO_COMPRA"), id);
    entorno.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    hijo.setProcessEnvironment(entorno);
    hijo.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=EstaciónHija.TecleaYEspera")});
    ASSERT_TRUE(hijo.waitForStarted(10000));
    QByteArray salida;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        hijo.waitForReadyRead(100);
        salida += hijo.readAllStandardOutput();
        return salida.contains("TECLEADO") || hijo.state() == QProcess::NotRunning;
    }, 60000)) << salida.toStdString();
    ASSERT_TRUE(salida.contains("TECLEADO")) << salida.toStdString() << hijo.readAllStandardError().toStdString();
    EXPECT_EQ(Cantidades(id), (QStringList{QStringLiteral("6"), QStringLiteral("2")}));
    EXPECT_GT(Diario(id), 0);
    {
        MarcaEdición mientras(otra_, QStringLiteral("Compras"), id.toLongLong(), QStringLiteral("ANA"));
        EXPECT_FALSE(mientras.Tomada()) << "held by the live child";
    }
    hijo.kill();
    ASSERT_TRUE(hijo.waitForFinished(10000));
    EXPECT_EQ(Contar(QStringLiteral("MarcasEdicion"), QStringLiteral("IdDocumento = ?"), {id.toLongLong()}), 1)
        << "the dead holder's row is left; its lock is not";
    cc::SubCompra_Basica f;
    f.Abrir(id, 0, 0);
    EXPECT_FALSE(f.SoloLectura());
    EXPECT_EQ(Cantidades(id), (QStringList{QStringLiteral("3"), QStringLiteral("2")}));
    EXPECT_EQ(Guardado(id), guardado);
    EXPECT_EQ(Diario(id), 0);
    f.Operación(0);
    EXPECT_TRUE(f.Cerrada());
    EXPECT_DEUDAS_IGUAL_AL_LIBRO(*c_);
}

// A dead workstation's typing never outlives it: the next start or login of
// any workstation, the cash day's close and the out-of-step list put it back
// before they read anything, though nobody opens that document again; the
// typing of an opening that lives stays its own.
TEST_P(MarcaDiario, LoQueTecleóUnaEstaciónMuertaVuelveSinAbrirElDocumento) {
    basedatos::RegistrarProcedimientosPuntoVenta();
    using Barrer = std::function<void(plataforma::Conexión&)>;
    const std::pair<const char*, Barrer> casos[] = {
        {"otra estación ingresa o arranca", [](plataforma::Conexión& c) { basedatos::BarrerEdicionesMuertas(c); }},
        {"la lista de documentos desfasados", [](plataforma::Conexión& c) { basedatos::DocumentosDesfasados(c); }},
        {"el cierre del día de caja",
         [](plataforma::Conexión& c) {
             // A day of its own, by an id no other test takes, leaving the
             // days' numbering of the shared database as it was.
             const long long día = 960001;
             c.Ejecutar(QStringLiteral("INSERT INTO CierreDiarioCaja (IdCierre, Fecha, IdUsuario, IdCuenta, IdEstado, "
                                       "SaldoInicial, BaseRegistrada) VALUES (?, ?, 7, 1, 0, 100000, 100000)"),
                        {día, QDate::currentDate()});
             plataforma::EnTransacción(c, [&] {
                 c.LlamarProcedimiento(QStringLiteral("PuntoVenta_AjusteCajaInicioFin"), {{"@IdCierre", Valor(día)}});
             });
             // The database is shared with later tests: the day goes with what its close kept.
             for (const char* tabla : {"CierreCajaOficina", "CierreCajaMesas", "CierreDiarioCaja"})
                 c.Ejecutar(QStringLiteral("DELETE FROM %1 WHERE IdCierre = ?").arg(QString::fromUtf8(tabla)), {día});
         }},
    };
    for (const auto& [nombre, barrer] : casos) {
        SCOPED_TRACE(nombre);
        diálogos_->respuestas.clear();
        const QString id = Compra();
        GrabarCon<cc::SubCompra_Basica>(id);
        const QStringList guardado = Guardado(id);
        // Another purchase that a live opening of this workstation is typing in.
        const QString vivo = Compra();
        GrabarCon<cc::SubCompra_Basica>(vivo);
        const QStringList vivoGuardado = Guardado(vivo);
        Estación t(tercera_);
        auto ft = t([&] {
            auto f = std::make_unique<cc::SubCompra_Basica>();
            f->Abrir(vivo, 0, 0);
            return f;
        });
        t([&] { Teclear(*ft, 0, "7"); });
        MuereTecleando(id);
        barrer(*otra_);
        EXPECT_EQ(Cantidades(id), (QStringList{QStringLiteral("3"), QStringLiteral("2")}));
        EXPECT_EQ(Guardado(id), guardado);
        EXPECT_EQ(Diario(id), 0);
        EXPECT_EQ(Cantidades(vivo), (QStringList{QStringLiteral("7"), QStringLiteral("2")})) << "the live opening's typing";
        EXPECT_GT(Diario(vivo), 0);
        diálogos_->respuestas.push_back(plataforma::No);
        t([&] { ft->Operación(0); });
        EXPECT_TRUE(ft->Cerrada());
        EXPECT_EQ(Guardado(vivo), vivoGuardado);
        EXPECT_DEUDAS_IGUAL_AL_LIBRO(*c_);
    }
}

// An editor whose server connection ended can always be left: "Salir", the
// close box, and "Salir" after a refused save close it with the line saying
// so; what it typed is put back by the next sweep (another workstation's
// login here).
TEST_P(MarcaDiario, SinConexiónElEditorSeDejaYElBarridoDevuelveLoTecleado) {
    if (GetParam() != pruebas::MotorPrueba::PostgreSQL) GTEST_SKIP() << "an SQLite file has no server connection to lose";
    struct Caso {
        const char* nombre;
        bool grabarAntes;
        bool cuadroDeCierre;
    };
    const Caso casos[] = {{"Salir", false, false}, {"Grabar y luego Salir", true, false}, {"el cuadro de cierre", false, true}};
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        diálogos_->Limpiar();
        diálogos_->respuestas.clear();
        const QString id = Compra();
        GrabarCon<cc::SubCompra_Basica>(id);
        const QStringList guardado = Guardado(id);
        auto conexiónA = pruebas_contabilidad::OtraConexión(*c_);
        const long long proceso = conexiónA->Consultar(QStringLiteral("SELECT pg_backend_pid()")).Campo(0).Entero();
        Estación a(conexiónA);
        auto fa = a([&] {
            auto f = std::make_unique<cc::SubCompra_Basica>();
            f->Abrir(id, 0, 0);
            return f;
        });
        a([&] { Teclear(*fa, 0, "6"); });
        c_->Consultar(QStringLiteral("SELECT pg_terminate_backend(?)"), {proceso});
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return Contar(QStringLiteral("pg_stat_activity"), QStringLiteral("pid = ?"), {proceso}) == 0; }, 10000));
        if (k.grabarAntes) {
            a([&] { fa->Operación(1); });
            EXPECT_FALSE(fa->Cerrada()) << "nothing was saved";
        }
        diálogos_->respuestas.push_back(plataforma::No);
        a([&] {
            if (k.cuadroDeCierre) fa->reject();
            else fa->Operación(0);
        });
        EXPECT_TRUE(fa->Cerrada());
        EXPECT_TRUE(diálogos_->Mostró(baseria::editores::LíneaConexiónPerdida()));
        EXPECT_EQ(fa->Resultado(), fa->Descripción().idAlSalir ? id : QStringLiteral("0")) << "as any leave answers";
        fa.reset();
        EXPECT_EQ(Cantidades(id), (QStringList{QStringLiteral("6"), QStringLiteral("2")})) << "left to the sweep";
        EXPECT_EQ(basedatos::BarrerEdicionesMuertas(*otra_), 1);
        EXPECT_EQ(Cantidades(id), (QStringList{QStringLiteral("3"), QStringLiteral("2")}));
        EXPECT_EQ(Guardado(id), guardado);
        EXPECT_EQ(Diario(id), 0);
        EXPECT_DEUDAS_IGUAL_AL_LIBRO(*c_);
    }
}

// On SQLite the marks file is made with the company file's own mode; a marks
// file that cannot be opened opens the document read-only with PostgreSQL's
// line; and a lock counts only on the file that stands at the path: once the
// file is deleted or replaced, an opening takes its mark again on the new one,
// unless another opening took it there first: then it saves nothing, only
// reads, and leaving puts back what it typed.
TEST_P(MarcaDiario, ElArchivoDeMarcasBorradoReemplazadoOIlegible) {
    if (GetParam() != pruebas::MotorPrueba::SQLite) GTEST_SKIP() << "the PostgreSQL mark is the server's";
    const QString base = c_->NombreBaseDatos();
    const QString marcas = base + QStringLiteral(".marcas");
    const QByteArray rutaMarcas = QFile::encodeName(marcas);
    // Made by a user whose umask would narrow it: it keeps the company file's mode.
    QFile::remove(marcas);
    ASSERT_EQ(::chmod(QFile::encodeName(base).constData(), 0664), 0);
    const mode_t máscara = ::umask(022);
    {
        MarcaEdición m(c_, QStringLiteral("Compras"), 999, QStringLiteral("CAJERO"));
        EXPECT_TRUE(m.Tomada());
    }
    ::umask(máscara);
    struct stat datos {};
    ASSERT_EQ(::stat(rutaMarcas.constData(), &datos), 0);
    EXPECT_EQ(datos.st_mode & 0777, 0664u);

    const QString línea = QStringLiteral("No se pudo comprobar si otra estación edita este documento");
    const QString esperado = QStringLiteral(": se abre sólo para consultar");
    // The path holds no file that can be opened (a folder stands there).
    {
        const QString id = Compra();
        GrabarCon<cc::SubCompra_Basica>(id);
        QFile::remove(marcas);
        ASSERT_TRUE(QDir().mkdir(marcas));
        cc::SubCompra_Basica f;
        f.Abrir(id, 0, 0);
        EXPECT_TRUE(f.SoloLectura());
        EXPECT_TRUE(f.EnEdiciónAjena().startsWith(línea)) << f.EnEdiciónAjena().toStdString();
        EXPECT_TRUE(f.EnEdiciónAjena().endsWith(esperado));
        f.Operación(0);
        EXPECT_TRUE(f.Cerrada());
        ASSERT_TRUE(QDir().rmdir(marcas));
    }

    struct Caso {
        const char* nombre;
        bool reemplazado;  // another file renamed over it; else deleted
        bool tomadaPorOtra;  // another opening takes the mark on the new file
    };
    const Caso casos[] = {{"borrado y tomado por otra", false, true},
                          {"reemplazado y tomado por otra", true, true},
                          {"borrado sin nadie más", false, false}};
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        diálogos_->Limpiar();
        diálogos_->respuestas.clear();
        const QString id = Compra();
        GrabarCon<cc::SubCompra_Basica>(id);
        const QStringList guardado = Guardado(id);
        cc::SubCompra_Basica f;
        f.Abrir(id, 0, 0);
        ASSERT_FALSE(f.SoloLectura());
        Teclear(f, 0, "4");
        if (k.reemplazado) {
            const QString otro = marcas + QStringLiteral(".nuevo");
            QFile nuevo(otro);
            ASSERT_TRUE(nuevo.open(QIODevice::WriteOnly));
            nuevo.close();
            ASSERT_EQ(::rename(QFile::encodeName(otro).constData(), rutaMarcas.constData()), 0);
        } else {
            ASSERT_TRUE(QFile::remove(marcas));
        }
        // Another workstation's opening locks the document's byte of the file now at the path.
        int otra = -1;
        if (k.tomadaPorOtra) {
            otra = ::open(rutaMarcas.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
            ASSERT_GE(otra, 0);
            struct flock bloqueo {};
            bloqueo.l_type = F_WRLCK;
            bloqueo.l_whence = SEEK_SET;
            bloqueo.l_start = off_t(baseria::editores::LlaveMarca(QStringLiteral("Compras"), id.toLongLong()));
            bloqueo.l_len = 1;
            ASSERT_EQ(::fcntl(otra, F_OFD_SETLK, &bloqueo), 0);
        }
        f.Operación(1);
        if (!k.tomadaPorOtra) {
            EXPECT_TRUE(f.Cerrada()) << "the mark is taken again on the new file";
            EXPECT_EQ(Cantidades(id), (QStringList{QStringLiteral("4"), QStringLiteral("2")}));
            MarcaEdición después(otra_, QStringLiteral("Compras"), id.toLongLong(), QStringLiteral("ANA"));
            EXPECT_TRUE(después.Tomada()) << "released with the opening";
            OtroEscritor(*otra_, Números(id)[0], "3", id);  // as it was, for the next cases
            continue;
        }
        EXPECT_FALSE(f.Cerrada());
        EXPECT_TRUE(f.SoloLectura());
        EXPECT_TRUE(f.EnEdiciónAjena().startsWith(línea)) << f.EnEdiciónAjena().toStdString();
        EXPECT_TRUE(diálogos_->Mostró(línea));
        EXPECT_TRUE(f.LblEnEdición->isVisibleTo(&f));
        if (!k.reemplazado) pruebas::PonerEnPantalla(f, QStringLiteral("compra_marca_perdida_sqlite.png"));
        f.MS->MS()->FijarCelda(0, 0);
        f.MS->Save_Fields(QStringLiteral("Cantidad"), Valor(D("8")));
        EXPECT_FALSE(f.MS->GrabarRegistros()) << "a read-only opening writes nothing";
        f.Operación(0);
        EXPECT_TRUE(f.Cerrada());
        EXPECT_EQ(Cantidades(id), (QStringList{QStringLiteral("3"), QStringLiteral("2")})) << "its typing went back on leaving";
        EXPECT_EQ(Guardado(id), guardado);
        EXPECT_EQ(Diario(id), 0);
        ::close(otra);
        EXPECT_DEUDAS_IGUAL_AL_LIBRO(*c_);
    }
}

// A read-only opening's grids write nothing, whoever drives their edit calls
// (a cell's write, a line's delete): refused with the line saying why, whether
// the opening was asked read-only or another opening holds the document.
TEST_P(MarcaDiario, UnaRejillaDeSóloConsultaNoEscribe) {
    const QString id = Compra();
    GrabarCon<cc::SubCompra_Basica>(id);
    const QStringList guardado = Guardado(id);
    const std::vector<long long> n = Números(id);
    for (const bool otraApertura : {false, true}) {
        SCOPED_TRACE(otraApertura ? "otra apertura lo edita" : "abierto para consultar");
        diálogos_->Limpiar();
        diálogos_->respuestas.clear();
        Estación t(tercera_);
        std::unique_ptr<cc::SubCompra_Basica> dueña;
        if (otraApertura)
            dueña = t([&] {
                auto f = std::make_unique<cc::SubCompra_Basica>();
                f->Abrir(id, 0, 0);
                return f;
            });
        cc::SubCompra_Basica f;
        f.Abrir(id, 0, otraApertura ? 0 : 1);
        ASSERT_TRUE(f.SoloLectura());
        f.MS->MS()->FijarCelda(0, 0);
        f.MS->Save_Fields(QStringLiteral("Cantidad"), Valor(D("8")));
        EXPECT_FALSE(f.MS->GrabarRegistros());
        diálogos_->respuestas.push_back(plataforma::Sí);
        f.MS->BorrarRegistro();
        EXPECT_TRUE(diálogos_->Mostró(otraApertura ? QStringLiteral("En edición por") : QStringLiteral("sólo para consultar")));
        EXPECT_EQ(Números(id), n);
        EXPECT_EQ(Cantidades(id), (QStringList{QStringLiteral("3"), QStringLiteral("2")}));
        EXPECT_EQ(Guardado(id), guardado);
        EXPECT_EQ(Diario(id), 0);
        f.Operación(0);
        EXPECT_TRUE(f.Cerrada());
        if (dueña) t([&] { dueña->Operación(0); });
    }
    EXPECT_DEUDAS_IGUAL_AL_LIBRO(*c_);
}

DOCUMENTOS_EN_AMBOS_MOTORES(MarcaDiario);

// A company file made by the previous program upgrades to rows that carry a
// version and to the journal's tables: a line written by an opening goes back
// when it leaves, and a line another writer updated after it stays. (The file
// is SQLite; PostgreSQL databases are built anew by the same schema.)
TEST(MarcaDiarioBaseAnterior, LaBaseActualizadaLlevaVersionesYDiario) {
    basedatos::RegistrarProcedimientosYFunciones();
    QTemporaryDir carpeta;
    ASSERT_TRUE(carpeta.isValid());
    const QString copia = carpeta.filePath(QStringLiteral("anterior.db"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(ORBELIA_FUENTES "/tests/basedatos/datos/empresa_sin_asientos.db"), copia));
    QFile::setPermissions(copia, QFile::ReadOwner | QFile::WriteOwner);
    auto c = plataforma::AbrirSQLite(copia, false);
    auto otra = plataforma::AbrirSQLite(copia, false);
    basedatos::CrearOActualizarEsquema(*c);
    for (const QString& tabla : basedatos::TablasConVersión())
        EXPECT_NO_THROW(c->Consultar(QStringLiteral("SELECT VersionFila FROM ") + tabla + QStringLiteral(" WHERE 1 = 0")))
            << tabla.toStdString();
    EXPECT_EQ(c->Consultar(QStringLiteral("SELECT COUNT(*) FROM DiarioEdicion")).Campo(0).Entero(), 0);

    // The first invoice of the file with two lines.
    const long long factura =
        c->Consultar(QStringLiteral("SELECT MIN(IdFactura) FROM FacturasDetalles GROUP BY IdFactura HAVING COUNT(*) >= 2 "
                                    "ORDER BY 1 LIMIT 1"))
            .Campo(0)
            .Entero();
    ASSERT_GT(factura, 0);
    std::vector<long long> n;
    QStringList antes;
    for (plataforma::Registros r = c->Consultar(
             QStringLiteral("SELECT Número, Cantidad FROM FacturasDetalles WHERE IdFactura = ? ORDER BY Número"), {factura});
         !r.Fin(); r.MoverSiguiente()) {
        n.push_back(r.Campo(0).Entero());
        antes << r.Campo(1).Decimal().Texto();
    }
    auto cantidades = [&] {
        QStringList l;
        for (plataforma::Registros r = c->Consultar(
                 QStringLiteral("SELECT Cantidad FROM FacturasDetalles WHERE IdFactura = ? ORDER BY Número"), {factura});
             !r.Fin(); r.MoverSiguiente())
            l << r.Campo(0).Decimal().Texto();
        return l;
    };
    DiarioEdición d;
    d.Empezar(QStringLiteral("Facturas"), QStringLiteral("IdFactura"), factura);
    const QStringList clave{QStringLiteral("Número")};
    for (long long número : {n[0], n[1]})
        plataforma::EnTransacción(*c, [&] {
            d.AntesDeFila(*c, QStringLiteral("FacturasDetalles"), clave, {número});
            c->Ejecutar(QStringLiteral("UPDATE FacturasDetalles SET Cantidad = Cantidad + 5 WHERE Número = ?"), {número});
            d.TrasFila(*c, QStringLiteral("FacturasDetalles"), clave, {número});
        });
    EXPECT_GE(c->Consultar(QStringLiteral("SELECT VersionFila FROM FacturasDetalles WHERE Número = ?"), {n[0]})
                  .Campo(0)
                  .Entero(),
              1);
    // Another workstation writes line 2 after this opening: the value this
    // opening wrote, and still the other's.
    otra->Ejecutar(QStringLiteral("UPDATE FacturasDetalles SET Cantidad = Cantidad WHERE Número = ?"), {n[1]});
    const QStringList otraEscribió = cantidades();
    DiarioEdición::Deshecho r;
    plataforma::EnTransacción(*c, [&] { r = DiarioEdición::Deshacer(*c, QStringLiteral("Facturas"), factura); });
    EXPECT_TRUE(r.ajenas);
    QStringList esperado = antes;
    esperado[1] = otraEscribió[1];
    EXPECT_EQ(cantidades(), esperado);
}

// The child workstation of CaídaDeUnProcesoHijo: skipped unless started by it.
TEST(EstaciónHija, TecleaYEspera) {
    const QString base = qEnvironmentVariable("ORBELIA_HIJO_BASE");
    if (base.isEmpty()) GTEST_SKIP() << "started only by CaídaDeUnProcesoHijo";
    basedatos::RegistrarProcedimientosContables();
    auto c = plataforma::AbrirSQLite(base, false);
    comun::FijarConexiónCompartida(c);
    plataforma::FijarSeparadorDecimal(u',');
    comun::VariablesSesión& s = comun::VariablesBaseria();
    s.IdUsuario = QStringLiteral("7");
    s.IdEmpresa = 1;
    s.CifrasDocumentos = QStringLiteral("6");
    s.FacturarIVA = QStringLiteral("1");
    s.UsuarioNombre = QStringLiteral("HIJO");
    plataforma::DiálogosDePrueba diálogos;
    cc::SubCompra_Basica f;
    f.Abrir(qEnvironmentVariable("ORBELIA_HIJO_COMPRA"), 0, 0);
    for (const plataforma::Mensaje& m : diálogos->mensajes) std::printf("MENSAJE %s\n", m.texto.toUtf8().constData());
    std::fflush(stdout);
    ASSERT_FALSE(f.SoloLectura());
    const QStringList columnas = f.Descripción().columnas.split(u';');
    int columna = 0;
    while (columna < columnas.size() && columnas[columna].section(u'|', 0, 0) != QLatin1String("Cantidad")) ++columna;
    f.MS->MS()->FijarCelda(0, columna);
    f.MS->ClicCelda();
    f.MS->Save_Fields(QStringLiteral("Cantidad"), Valor(D("6")));
    emit f.MS->CambioColumna(0, columna, QStringLiteral("6"));
    ASSERT_TRUE(f.MS->GrabarRegistros());
    std::fputs("TECLEADO\n", stdout);
    std::fflush(stdout);
    // Typing, never saved nor left, until the parent kills it (or its end of
    // the pipe closes).
    while (std::getchar() != EOF) {
    }
}

}  // namespace
