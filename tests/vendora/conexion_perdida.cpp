// A server lost during the restaurant day, on both engines: no database error
// escapes a handler, timer or dialog of the day's path wherever the server
// stops; after the server comes back the first payment works; while it is
// away the connection window says what failed and what to do, once per
// outage, and the payment is offered again with the cash typed.
#include "restobar_soporte.h"

#include "basedatos/basedatos.h"
#include "vendora/aplicacion.h"
#include "vendora/dialogos/revisar_conexion.h"
#include "vendora/estacion/adiciones.h"
#include "vendora/estacion/cocina.h"
#include "vendora/pagos/caja.h"
#include "vendora/pagos/cerrar_cuenta4.h"
#include "vendora/pagos/funciones_menu.h"
#include "vendora/pagos/sub_abonos_factura.h"
#include "telarin/mesas/mesas.h"
#include "vendora/salones/punto_venta_salones.h"
#include "vendora/touch/productos_touchscreen.h"
#include "telarin/textbox/textbox.h"
#include "plataforma/viajes_servidor.h"

#include <QLabel>
#include <QTimer>
#include <functional>

using namespace pruebas_restobar;
using vendora::P_Venta_Restobar;

namespace {

// The station's connection to a server that stops: from the statement chosen
// on, every statement fails as a lost server does (a ROLLBACK still reaches
// the database, as the server ends the transaction of a dropped client).
class ServidorQueCae : public plataforma::Conexión {
public:
    explicit ServidorQueCae(std::shared_ptr<plataforma::Conexión> c) : c_(std::move(c)) {}
    plataforma::Motor motor() const override { return c_->motor(); }
    bool Abierta() const override { return c_->Abierta(); }
    QString NombreBaseDatos() const override { return c_->NombreBaseDatos(); }
    void EjecutarGuion(const QString& g) override { c_->EjecutarGuion(g); }

    long long sentencias = 0;       // statements seen
    long long caeEn = 0;            // the statement from which the server is away; 0: never
    bool caído = false;             // away now, whatever the count

protected:
    plataforma::Registros ConsultarMotor(const QString& sql, const plataforma::Valores& v) override {
        Revisar(sql);
        return c_->Consultar(sql, v);
    }
    plataforma::Registros ConsultarMotorSóloLectura(const QString& sql, const plataforma::Valores& v) override {
        Revisar(sql);
        return c_->ConsultarSóloLectura(sql, v);
    }
    long long EjecutarMotor(const QString& sql, const plataforma::Valores& v) override {
        Revisar(sql);
        return c_->Ejecutar(sql, v);
    }

private:
    void Revisar(const QString& sql) {
        if (sql.startsWith(QLatin1String("ROLLBACK"))) return;
        ++sentencias;
        if (caeEn > 0 && sentencias >= caeEn) caído = true;
        if (caído)
            throw plataforma::ErrorBaseDatos(plataforma::CategoríaError::ServidorInaccesible,
                                             QStringLiteral("server closed the connection unexpectedly"));
    }
    std::shared_ptr<plataforma::Conexión> c_;
};

class ConexionPerdida : public BaseRestobar {
protected:
    void SetUp() override {
        BaseRestobar::SetUp();
        vendora::RevisarConexiónFrm::FijarCaídaAnunciada(false);
        // The connection window as the program registers it.
        revisar_ = std::make_unique<baseria::AbridorTemporal>(QStringLiteral("RevisarConexiónFrm"), [](const QStringList& a) {
            return vendora::RevisarConexiónFrm::RevisarConexión(a.value(0)) ? QStringLiteral("1") : QStringLiteral("0");
        });
    }
    void TearDown() override {
        revisar_.reset();
        vendora::RevisarConexiónFrm::FijarCaídaAnunciada(false);
        BaseRestobar::TearDown();
    }
    std::unique_ptr<baseria::AbridorTemporal> revisar_;
};

// The cashier's day, as the whole-day test does it through the real screens,
// one step after another; each step runs on the screen's own handlers.
std::vector<std::pair<const char*, std::function<void(P_Venta_Restobar&)>>> PasosDelDía() {
    // A floor that could not be read has no table to tap.
    auto mesa = [](P_Venta_Restobar& p, int i) {
        if (p.CantidadSalones() > 0 && p.Salones(0)->CantidadMesas() > i) emit p.Salones(0)->Cmd(i)->Click();
    };
    auto pedir = [](P_Venta_Restobar& p, int producto, unsigned char preparación) {
        emit p.LstProductos()->AgregarRegistro(QString(), QString::number(producto), preparación);
    };
    return {
        {"abrir la caja", [](P_Venta_Restobar& p) { p.AbrirPunto(false); }},
        {"mesa 1", [=](P_Venta_Restobar& p) { mesa(p, 0); }},
        {"pedir en la mesa 1", [=](P_Venta_Restobar& p) { pedir(p, 1, 0); pedir(p, 4, 1); pedir(p, 6, 0); }},
        {"enviar a cocina", [](P_Venta_Restobar& p) { p.Operación(10); }},
        {"mesa 2", [=](P_Venta_Restobar& p) { mesa(p, 1); }},
        {"pedir en la mesa 2", [=](P_Venta_Restobar& p) { pedir(p, 5, 0); pedir(p, 8, 0); }},
        {"precuenta", [](P_Venta_Restobar& p) { p.Operación(11); }},
        {"piso", [](P_Venta_Restobar& p) { if (p.CantidadSalones() > 0) p.Salones(0)->ActualizarMesas(); }},
        {"cocina lista", [](P_Venta_Restobar& p) { p.TmrMesasListas_Timer(); }},
        {"pagar la mesa 1", [=](P_Venta_Restobar& p) { mesa(p, 0); p.Operación(12); }},
        {"pagar la mesa 2", [=](P_Venta_Restobar& p) { mesa(p, 1); p.Operación(12); }},
        {"pagos del día", [](P_Venta_Restobar& p) { p.MovimientoCuentas(); p.MovimientoCuentas(); }},
        {"cerrar la caja", [](P_Venta_Restobar& p) { p.Funciones(8); }},
    };
}

// The server stops at each statement of the day in turn (sampled evenly) and
// stays away: every later step still returns to the screen, the connection
// window opens once, and nothing escapes.
TEST_P(ConexionPerdida, ElServidorQueSeDetieneEnCualquierPasoNoTerminaElPrograma) {
    FijarTerminarPrograma([] {});
    auto correr = [&](long long caeEn, int* ventanas, long long* total) {
        vendora::RevisarConexiónFrm::FijarCaídaAnunciada(false);
        auto base = pruebas::BaseDemo(GetParam());
        base->Ejecutar("UPDATE CierreDiarioCaja SET IdEstado = 1");
        auto servidor = std::make_shared<ServidorQueCae>(base);
        comun::FijarConexiónCompartida(servidor);
        baseria::ConductorModal conductor([&](QDialog& d) {
            if (auto* b = dynamic_cast<BaseCaja*>(&d)) {
                b->Txt[1]->setText(plataforma::Valor(D("100000")));
                b->Operación(1);
            } else if (auto* a = dynamic_cast<vendora::SubAdiciones*>(&d)) {
                a->Preparación(3);
                a->Grabar();
            } else if (auto* f = dynamic_cast<CerrarCuenta4*>(&d)) {
                f->EfectivoTecleado(QStringLiteral("200000"));
                f->ClickOperación(0);
            } else if (auto* r = dynamic_cast<ResumenCaja*>(&d)) {
                r->CerrarDía();
            } else if (auto* l = dynamic_cast<vendora::SubMesaLista*>(&d)) {
                l->Despachar();
            } else if (auto* v = dynamic_cast<vendora::RevisarConexiónFrm*>(&d)) {
                ++*ventanas;
                v->Cmd_Click(1);  // "Aceptar": the server is still away
            }
        });
        // The screen opens with the server there (a start-up that fails ends
        // the program with its message); the count starts with the day.
        P_Venta_Restobar p;
        p.resize(1600, 900);
        p.show();
        const long long antes = servidor->sentencias;
        if (caeEn > 0) servidor->caeEn = antes + caeEn;
        for (const auto& [nombre, paso] : PasosDelDía()) {
            try {
                paso(p);
            } catch (const std::exception& e) {
                ADD_FAILURE() << "server down from statement " << caeEn << ": step '" << nombre
                              << "' let out: " << e.what();
            }
        }
        if (total) *total = servidor->sentencias - antes;
        comun::FijarConexiónCompartida(c_);
    };
    // The healthy day counts its statements.
    int ventanas = 0;
    long long total = 0;
    correr(0, &ventanas, &total);
    EXPECT_EQ(ventanas, 0);
    ASSERT_GT(total, 50);
    // PostgreSQL builds each database slowly: fewer points there, the same path.
    const long long puntos = GetParam() == pruebas::MotorPrueba::SQLite ? 10 : 4;
    const long long paso = std::max<long long>(1, total / puntos);
    for (long long n = 1; n <= total; n += paso) {
        SCOPED_TRACE(n);
        ventanas = 0;
        diálogos_->Limpiar();
        correr(n, &ventanas, nullptr);
        EXPECT_LE(ventanas, 1) << "the connection window opens once per outage";
    }
}

// The station's connection as the program holds it: recoverable, opened again
// from the login's data (the same database).
std::shared_ptr<vendora::ConexiónRecuperable> Recuperable(const std::shared_ptr<plataforma::Conexión>& base,
                                                         const std::shared_ptr<ServidorQueCae>& servidor,
                                                         pruebas::MotorPrueba motor) {
    plataforma::DatosConexión datos;
    if (motor == pruebas::MotorPrueba::SQLite)
        datos.baseDatos = base->NombreBaseDatos();
    else
        datos = pruebas::DatosPostgreSQL(base->NombreBaseDatos());
    return std::make_shared<vendora::ConexiónRecuperable>(servidor, datos);
}

// The server went away and came back between two payments: the first payment
// after it is registered, with the cash typed, and nobody is bothered.
TEST_P(ConexionPerdida, ElPrimerPagoDespuesDeQueVuelveElServidorSeRegistra) {
    auto servidor = std::make_shared<ServidorQueCae>(c_);
    auto recuperable = Recuperable(c_, servidor, GetParam());
    comun::FijarConexiónCompartida(recuperable);
    int pagos = 0, ventanas = 0;
    baseria::ConductorModal conductor([&](QDialog& d) {
        if (auto* b = dynamic_cast<BaseCaja*>(&d)) {
            b->Txt[1]->setText(plataforma::Valor(D("100000")));
            b->Operación(1);
        } else if (auto* f = dynamic_cast<CerrarCuenta4*>(&d)) {
            ++pagos;
            // The server restarted while the screen was open: the old connection is dead.
            servidor->caído = true;
            f->EfectivoTecleado(QStringLiteral("50000"));
            f->ClickOperación(0);
        } else if (dynamic_cast<vendora::RevisarConexiónFrm*>(&d)) {
            ++ventanas;
        }
    });
    P_Venta_Restobar p;
    p.resize(1600, 900);
    ASSERT_TRUE(p.AbrirPunto(false));
    emit p.Salones(0)->Cmd(1)->Click();
    emit p.LstProductos()->AgregarRegistro(QString(), QStringLiteral("5"), 0);
    const long long cuenta = p.IdFactura().toLongLong();
    ASSERT_GT(cuenta, 0);
    const Decimal debe = Valor("SELECT Debe FROM FacturasConsulta WHERE IdFactura = ?", {cuenta});
    p.Operación(12);
    EXPECT_EQ(pagos, 1);
    EXPECT_EQ(ventanas, 0);
    for (const auto& m : diálogos_->mensajes) ADD_FAILURE() << "unexpected message: " << m.texto.toStdString();
    EXPECT_NE(recuperable->Actual(), servidor) << "opened again in place";
    EXPECT_EQ(Número("SELECT SwRegistrar FROM Facturas WHERE IdFactura = ?", {cuenta}), 1);
    EXPECT_EQ(Valor("SELECT Debe FROM FacturasConsulta WHERE IdFactura = ?", {cuenta}), Decimal());
    EXPECT_EQ(Valor("SELECT SUM(d.Valor) FROM Reciboscajadetalle d JOIN RecibosCaja r ON r.IdPago = d.IdPago "
                    "WHERE d.IdFactura = ?",
                    {cuenta}),
              debe);
    comun::FijarConexiónCompartida(c_);
}

// The station's connection sends together what its engine sends together:
// statements before the one that commits go with it in one trip and commit
// with it, and both connections' transactions are over after it; statements
// sent in one trip are undone with the transaction. On SQLite they run one by
// one, with the same outcome.
TEST_P(ConexionPerdida, LaConexiónRecuperableEnvíaJuntoLoQueElMotorEnvíaJunto) {
    const bool pg = GetParam() == pruebas::MotorPrueba::PostgreSQL;
    c_->Ejecutar("CREATE TABLE PruebaViaje (Nombre text)");
    plataforma::DatosConexión datos = pg ? pruebas::DatosPostgreSQL(c_->NombreBaseDatos()) : plataforma::DatosConexión{};
    if (!pg) datos.baseDatos = c_->NombreBaseDatos();
    auto recuperable = std::make_shared<vendora::ConexiónRecuperable>(c_, datos);
    auto contar = [&](const char* nombre) {
        return Número("SELECT count(*) FROM PruebaViaje WHERE Nombre = ?", {QString::fromUtf8(nombre)});
    };
    const QString insertar = "INSERT INTO PruebaViaje (Nombre) VALUES (?) RETURNING Nombre";
    for (int vez = 1; vez <= 2; ++vez) {  // the second time with its statements prepared
        recuperable->Comenzar();
        const long long viajes = plataforma::ViajesAlServidor(*c_);
        std::optional<plataforma::Registros> r = recuperable->ConsultarYConfirmar(
            insertar, {QStringLiteral("b")}, true, {}, {}, {}, {}, {{insertar, {QStringLiteral("a")}, "la primera"}});
        EXPECT_EQ(bool(r), pg);
        if (r && vez == 2) EXPECT_EQ(plataforma::ViajesAlServidor(*c_) - viajes, 1);
        if (!r) recuperable->Consultar(insertar, {QStringLiteral("b")});
        recuperable->Confirmar();
        EXPECT_EQ(recuperable->NivelTransacción(), 0);
        EXPECT_EQ(c_->NivelTransacción(), 0);
        EXPECT_EQ(contar("a"), vez);
        EXPECT_EQ(contar("b"), vez);
    }
    for (int vez = 1; vez <= 2; ++vez) {
        recuperable->Comenzar();
        const long long viajes = plataforma::ViajesAlServidor(*c_);
        const std::vector<plataforma::Registros> r =
            recuperable->ConsultarEnUnViaje({{insertar, {QStringLiteral("c")}, {}},
                                             {"SELECT count(*) FROM PruebaViaje WHERE Nombre = 'c'", {}, {}}});
        if (pg && vez == 2) EXPECT_EQ(plataforma::ViajesAlServidor(*c_) - viajes, 1);
        ASSERT_EQ(r.size(), 2u);
        EXPECT_EQ(r[1].Campo(0).Entero(), 1);
        recuperable->Deshacer();
        EXPECT_EQ(c_->NivelTransacción(), 0);
        EXPECT_EQ(contar("c"), 0);
    }
    recuperable->Comenzar();  // the next transaction goes on as ever
    recuperable->Consultar(insertar, {QStringLiteral("d")});
    recuperable->Confirmar();
    EXPECT_EQ(contar("d"), 1);
}

// A server that stays away: the payment screen keeps the cash typed, the
// connection window names the server and the reason and says what to do,
// opens once for the outage, and when the server is back the payment is
// offered again and registered with the cash typed.
TEST_P(ConexionPerdida, ConElServidorAusenteLaVentanaDiceQuePasoYElPagoSeOfreceDeNuevo) {
    if (GetParam() != pruebas::MotorPrueba::PostgreSQL) GTEST_SKIP() << "a server outage needs a server";
    const QString nombre = c_->NombreBaseDatos();
    std::shared_ptr<plataforma::Conexión> admin =
        plataforma::AbrirPostgreSQL(pruebas::DatosPostgreSQL(QStringLiteral("postgres")));
    const plataforma::DatosConexión datos = pruebas::DatosPostgreSQL(nombre);
    auto recuperable = std::make_shared<vendora::ConexiónRecuperable>(basedatos::AbrirBaseDatosEmpresa(datos), datos);
    comun::FijarConexiónCompartida(recuperable);
    auto cortar = [&] {
        const long long pid = recuperable->Consultar(QStringLiteral("SELECT pg_backend_pid()")).Campo(0).Entero();
        admin->Ejecutar(QStringLiteral("ALTER DATABASE \"%1\" WITH ALLOW_CONNECTIONS false").arg(nombre));
        admin->Consultar(QStringLiteral("SELECT pg_terminate_backend(?)"), {pid});
    };
    auto volver = [&] { admin->Ejecutar(QStringLiteral("ALTER DATABASE \"%1\" WITH ALLOW_CONNECTIONS true").arg(nombre)); };
    int ventanas = 0;
    QString recibidoAlFallar, textoVentana, textoVuelta;
    baseria::ConductorModal conductor([&](QDialog& d) {
        if (auto* b = dynamic_cast<BaseCaja*>(&d)) {
            b->Txt[1]->setText(plataforma::Valor(D("100000")));
            b->Operación(1);
        } else if (auto* f = dynamic_cast<CerrarCuenta4*>(&d)) {
            f->EfectivoTecleado(QStringLiteral("50000"));
            cortar();
            f->ClickOperación(0);
        } else if (auto* v = dynamic_cast<vendora::RevisarConexiónFrm*>(&d)) {
            ++ventanas;
            textoVentana = v->Lbl->text();
            EXPECT_TRUE(pruebas::GuardarImagen(v->grab().toImage(), QStringLiteral("conexion_perdida_ventana.png")));
            // A second action in the same outage opens no second window.
            EXPECT_FALSE(vendora::AvisarErrorBaseDatos(
                plataforma::ErrorBaseDatos(plataforma::CategoríaError::ServidorInaccesible, QStringLiteral("otra vez")),
                QStringLiteral("leer")));
            v->TmrConexión_Timer();  // still away
            EXPECT_FALSE(v->Restaurada());
            volver();
            v->TmrConexión_Timer();
            EXPECT_TRUE(v->Restaurada());
            textoVuelta = v->Lbl->text();
            EXPECT_TRUE(pruebas::GuardarImagen(v->grab().toImage(), QStringLiteral("conexion_perdida_vuelta.png")));
            v->TmrInf_Timer();
        }
    });
    P_Venta_Restobar p;
    p.resize(1600, 900);
    ASSERT_TRUE(p.AbrirPunto(false));
    emit p.Salones(0)->Cmd(1)->Click();
    emit p.LstProductos()->AgregarRegistro(QString(), QStringLiteral("5"), 0);
    const long long cuenta = p.IdFactura().toLongLong();
    ASSERT_GT(cuenta, 0);
    diálogos_->Limpiar();
    diálogos_->respuestas = {plataforma::Sí};  // "¿Registrar ahora el pago ...?"
    p.Operación(12);
    volver();
    EXPECT_EQ(ventanas, 1);
    EXPECT_TRUE(textoVentana.contains(datos.servidor)) << textoVentana.toStdString();
    EXPECT_TRUE(textoVentana.contains(QStringLiteral("Motivo:"))) << textoVentana.toStdString();
    EXPECT_FALSE(textoVentana.contains(QStringLiteral("server"), Qt::CaseInsensitive)) << textoVentana.toStdString();
    EXPECT_FALSE(textoVentana.contains(QStringLiteral("connection"), Qt::CaseInsensitive)) << textoVentana.toStdString();
    EXPECT_TRUE(textoVentana.contains(QStringLiteral("Revise que el servidor esté encendido")));
    EXPECT_TRUE(textoVuelta.contains(QStringLiteral("volvió")));
    ASSERT_TRUE(diálogos_->Mostró(QStringLiteral("¿Registrar ahora el pago con $ 50.000 recibido?")))
        << (diálogos_->mensajes.empty() ? std::string() : diálogos_->mensajes.back().texto.toStdString());
    EXPECT_EQ(Número("SELECT SwRegistrar FROM Facturas WHERE IdFactura = ?", {cuenta}), 1);
    EXPECT_EQ(Valor("SELECT Debe FROM FacturasConsulta WHERE IdFactura = ?", {cuenta}), Decimal());
    EXPECT_EQ(Valor("SELECT ValorPagado FROM Facturas WHERE IdFactura = ?", {cuenta}),
              Valor("SELECT NetoFactura FROM FacturasConsulta WHERE IdFactura = ?", {cuenta}));
    // A later outage is announced again.
    EXPECT_FALSE(vendora::RevisarConexiónFrm::CaídaAnunciada());
    comun::FijarConexiónCompartida(c_);
}

// The server comes back and goes away again before the window closes: the
// window's closing tick reads the companies again; its error stays in the
// window, which goes on checking, instead of leaving the timer.
TEST_P(ConexionPerdida, LaVentanaQueVuelveAPerderElServidorSigueAbierta) {
    auto servidor = std::make_shared<ServidorQueCae>(c_);
    comun::FijarConexiónCompartida(servidor);
    vendora::RevisarConexiónFrm f(nullptr, QStringLiteral("se fue"));
    servidor->caído = true;
    EXPECT_NO_THROW(f.TmrInf_Timer());
    EXPECT_FALSE(f.Cerrada());
    EXPECT_TRUE(f.TmrConexión->isActive());
    EXPECT_TRUE(f.Lbl->text().contains(QStringLiteral("Se perdió la conexión"))) << f.Lbl->text().toStdString();
    servidor->caído = false;
    f.TmrInf_Timer();
    EXPECT_TRUE(f.Cerrada());
    comun::FijarConexiónCompartida(c_);
}

// The application's net: an error no handler caught is shown, and the event
// loop goes on.
TEST(RedDeLaAplicacion, UnErrorQueNadieAtrapoSeMuestraYElProgramaSigue) {
    plataforma::DiálogosDePrueba diálogos;
    vendora::RevisarConexiónFrm::FijarCaídaAnunciada(false);
    int ventanas = 0;
    baseria::AbridorTemporal revisar(QStringLiteral("RevisarConexiónFrm"), [&](const QStringList& a) {
        ++ventanas;
        EXPECT_EQ(a.value(0), QStringLiteral("se fue"));
        return QStringLiteral("0");
    });
    auto base = pruebas::BaseConEsquema(pruebas::MotorPrueba::SQLite);
    comun::FijarConexiónCompartida(base);
    EXPECT_FALSE(vendora::EntregarProtegido([]() -> bool {
        throw plataforma::ErrorBaseDatos(plataforma::CategoríaError::SentenciaRechazada, QStringLiteral("tabla rota"));
    }));
    ASSERT_EQ(diálogos->mensajes.size(), 1u);
    EXPECT_TRUE(diálogos->Mostró(QStringLiteral("tabla rota")));
    EXPECT_TRUE(diálogos->Mostró(QStringLiteral("avise al administrador")));
    // A lost server opens the connection window once for the outage.
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(vendora::EntregarProtegido([]() -> bool {
            throw plataforma::ErrorBaseDatos(plataforma::CategoríaError::ServidorInaccesible, QStringLiteral("se fue"));
        }));
    EXPECT_EQ(ventanas, 1);
    EXPECT_FALSE(vendora::EntregarProtegido([]() -> bool { throw std::runtime_error("otra cosa"); }));
    EXPECT_TRUE(diálogos->Mostró(QStringLiteral("otra cosa")));
    EXPECT_TRUE(vendora::EntregarProtegido([] { return true; }));
    vendora::RevisarConexiónFrm::FijarCaídaAnunciada(false);
    comun::FijarConexiónCompartida(nullptr);
}

INSTANCIAR_EN_AMBOS_MOTORES(Motores, ConexionPerdida);

}  // namespace
