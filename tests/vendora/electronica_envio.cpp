// Electronic invoices of the demo company on both engines: the blocks of two demo
// invoices, the submission through the layer (accepted, already issued, refused,
// no answer), the status query, the PDF and the protected credentials.
#include "vendora/electronica/dfactura.h"
#include "vendora/electronica/dfacture_basicos.h"
#include "vendora/electronica/documentos_electronicos_mod.h"
#include "vendora/sesion.h"

#include "baseria/abridores/registro_abridores.h"
#include "baseria/editores/marca_edicion.h"
#include "baseria/formularios/modal.h"
#include "comun/conexion_compartida.h"
#include "plataforma/configuracion.h"
#include "plataforma/dialogos.h"
#include "plataforma/factura_electronica.h"
#include "soporte/bases_prueba.h"
#include "soporte/imagenes_prueba.h"

#include <QDate>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QPdfDocument>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <optional>
#include <map>

using namespace vendora::electronica;
using plataforma::Conexión;

namespace {

std::shared_ptr<Conexión> Demo(pruebas::MotorPrueba motor) {
    static std::map<pruebas::MotorPrueba, std::shared_ptr<Conexión>> bases;
    auto it = bases.find(motor);
    if (it != bases.end()) return it->second;
    return bases[motor] = pruebas::BaseDemo(motor);
}

// Answers accepted without writing any answer: a library that did not answer.
class Mudo : public plataforma::ServicioFacturaElectrónica {
public:
    void CarpetaRespuesta(const QString&) override {}
    int Enviar(const QStringList&, int) override { ++llamadas; return 1; }
    int EnviarArchivo(const QStringList&, int) override { ++llamadas; return 1; }
    int EstadoDocumento(const QStringList&, int) override { ++llamadas; return 1; }
    int llamadas = 0;
};

// Answers one fixed line.
class Fijo : public plataforma::ServicioFacturaElectrónica {
public:
    Fijo(int r, QString l) : resultado(r), línea(std::move(l)) {}
    void CarpetaRespuesta(const QString& c) override { carpeta = c; }
    int Enviar(const QStringList& t, int) override {
        textos = t;
        QFile f(QDir(carpeta).filePath(plataforma::kArchivoRespuesta));
        if (f.open(QIODevice::WriteOnly)) f.write(línea.toUtf8() + "\r\n");
        return resultado;
    }
    int EnviarArchivo(const QStringList&, int) override { return 0; }
    int EstadoDocumento(const QStringList&, int) override { return 0; }
    int resultado;
    QString línea, carpeta;
    QStringList textos;
};

// Installs a key file on this workstation, as an administrator does.
void InstalarLlave(const QByteArray& llave) {
    QDir().mkpath(QFileInfo(ArchivoClaveFacturación()).absolutePath());
    QFile f(ArchivoClaveFacturación());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(llave);
    f.close();
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

QByteArray LeerLlave() {
    QFile f(ArchivoClaveFacturación());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

const QByteArray kLlave = QByteArray::fromHex("8c1f5e2a9b7d3c4e6f01a2b3c4d5e6f708192a3b4c5d6e7f8091a2b3c4d5e6f7");
const QByteArray kOtraLlave = QByteArray::fromHex("11223344556677889900aabbccddeeff00112233445566778899aabbccddeeff");

const char* const kEmp = "token-empresa-7f3a";
const char* const kPas = "clave-servicio-91bd";

class Electronica : public ::testing::TestWithParam<pruebas::MotorPrueba> {
protected:
    void SetUp() override {
        c_ = Demo(GetParam());
        SALTAR_SIN_MOTOR(c_);
        comun::FijarConexiónCompartida(c_);
        InstalarLlave(kLlave);
        c_->Ejecutar("DELETE FROM FacturasResoluciones WHERE Id = 90");
        c_->Ejecutar("INSERT INTO FacturasResoluciones (Id, IdEmpresa, SwFactura, TokenEmp, TokenPas, URLWebService, "
                     "URLAdjuntos, SwEnviarRepresentacion, IdImpresion) VALUES (90, 0, 1, ?, ?, "
                     "'https://fe.example/ws', 'https://fe.example/adj', 0, 23)",
                     {kEmp, kPas});
        c_->Ejecutar("UPDATE Facturas SET cufe = NULL, SwEnviado = 0, FechaHoraValidacion = NULL, IdResolucion = 90, "
                     "FechaVencimiento = FechaFactura, CódigoRemisión = CASE WHEN IdFactura = 2 THEN 'R-2' ELSE '' END");
        c_->Ejecutar("DELETE FROM OpcionesDelSistema");
        // Invoice 2 charges its consumption tax, belongs to customer 40 (tax details,
        // e-mail, notifications) and seller 41, and its first line has a discount
        // and two serials.
        for (const char* t : {"DELETE FROM Contactos WHERE IdContacto IN (40, 41)", "DELETE FROM Clientes WHERE IdCliente = 40",
                              "DELETE FROM Contacto_DetalleTributario", "DELETE FROM FacturasDescuentos",
                              "DELETE FROM ProductosSeriales"})
            c_->Ejecutar(QString::fromUtf8(t));
        c_->Ejecutar("INSERT INTO Contactos (IdContacto, Empresa, DocNúmero, DigitoVerificacion, IdTipoDocumento, "
                     "CorreoElectronico, SwReportar, Dirección, Ciudad, Teléfono1) VALUES (40, 'Hotel Andes SAS', "
                     "'900555111', '3', 31, 'compras@andes.co', 1, 'Cra 7 # 12-30', 'Bogotá', '6015550000')");
        c_->Ejecutar("INSERT INTO Contactos (IdContacto, Nombres, PrimerApellido) VALUES (41, 'Lina', 'Mora')");
        c_->Ejecutar("INSERT INTO Clientes (IdCliente, NombreComercial) VALUES (40, 'HOTEL ANDES')");
        c_->Ejecutar("INSERT INTO Contacto_DetalleTributario (IdContacto, Codigo) VALUES (40, '01'), (40, 'ZZ')");
        c_->Ejecutar("UPDATE Facturas SET AplicarIva = 1, IdCliente = 40, IdVendedor = 41, Observaciones = 'Mesa 5', "
                     "ValorPropina = 6000 WHERE IdFactura = 2");
        // Invoice 1 charges no taxes.
        c_->Ejecutar("UPDATE Facturas SET AplicarIva = 0, ValorPropina = 8750 WHERE IdFactura = 1");
        const long long línea = c_->Consultar("SELECT MIN(Número) FROM FacturasDetalles WHERE IdFactura = 2").Campo(0).Entero();
        c_->Ejecutar("INSERT INTO FacturasDescuentos (IdDetalle, ValorIniciar, DescuentoPorc, ValorDescuento) "
                     "VALUES (?, 42000, 0.1, 4200)", {línea});
        c_->Ejecutar("INSERT INTO ProductosSeriales (IdFacturaDetalle, IdProducto, Serial, Email_1) VALUES "
                     "(?, 4, 'S1', '356938035643809'), (?, 4, 'S2', '356938035643817')", {línea, línea});
        local_ = std::make_shared<plataforma::ServicioLocalFacturaElectrónica>();
        plataforma::FijarServicioFacturaElectrónica(local_);
        diálogos_->Limpiar();
    }
    void TearDown() override {
        plataforma::FijarServicioFacturaElectrónica(nullptr);
        comun::FijarConexiónCompartida(nullptr);
    }
    QStringList Estado(int id) {
        plataforma::Registros r = c_->Consultar("SELECT SwEnviado, COALESCE(cufe, ''), FechaHoraValidacion FROM Facturas "
                                                "WHERE IdFactura = ?", {id});
        return {r.Campo(0).TextoInvariante(), r.Campo(1).TextoInvariante(), r.Campo(2).EsNulo() ? "" : "fecha"};
    }
    QString Mensajes() {
        QStringList l;
        for (const auto& m : diálogos_->mensajes) l << m.texto;
        return l.join('\n');
    }

    std::shared_ptr<Conexión> c_;
    std::shared_ptr<plataforma::ServicioLocalFacturaElectrónica> local_;
    plataforma::DiálogosDePrueba diálogos_;
};

}  // namespace

// Golden blocks of the two demo invoices: invoice 1 of the cash customer, no
// taxes charged; invoice 2 charging its 8 % consumption tax, with a remission,
// notes, a seller, a line discount and two serials.
TEST_P(Electronica, BloquesDeLasFacturasDemo) {
    const QStringList b1 = BloquesFactura("1", "0");
    EXPECT_EQ(plataforma::RevisarBloquesFactura(b1), QString());
    EXPECT_EQ(b1[1], "02|01|1001||2026-03-14 00:00:00|2026-03-14 00:00:00|COP|8750.00|0.00|87500.00|96250.00|2||||0.00|10|"
                     "0.00|87500.00|87500.00|0.00|3|");
    EXPECT_EQ(b1[5], "%%");
    EXPECT_EQ(b1[6], "02J||||2026-03-14|1|2|||0||||||%%02K|%%02N|");
    EXPECT_EQ(b1[7], "02L|%%02M|%%02I||%02I||");
    EXPECT_EQ(b1[9].split(QChar(0x00AC)).size(), 3);
    EXPECT_TRUE(b1[0].contains("%01A|0||2019-07-31 13:01:01|Mensaje programadito||1235467|||||%%01E|"));

    const QStringList b2 = BloquesFactura("2", "40");
    EXPECT_EQ(plataforma::RevisarBloquesFactura(b2), QString());
    const QString dirección = "|||||||Bogotá||-05:00|||Cra 7 # 12-30|||es|Bogotá||||CO||||||||||";
    const QStringList esperado{
        "01|Hotel Andes SAS|0|||900555111|31|compras@andes.co|6015550000|SI||HOTEL ANDES|||3||||||%01A|0|"
        "compras@andes.co|2019-07-31 13:01:01|Mensaje programadito||1235467|||||%01B|01||||%01B|ZZ||||%01E||HOTEL "
        "ANDES|900555111|3|||31%01F|O-13|04|||||%%01C" + dirección + "%%01D" + dirección,
        "02|01|1002||2026-03-14 00:00:00|2026-03-14 00:00:00|COP|6000.00|0.00|60000.00|70800.00|2||||0.00|10|0.00|"
        "60000.00|64800.00|0.00|2|",
        "02A|%%02B|%%02C|",
        "02D|%%02E|",
        "",
        "02G|60000.00|04||8|||4800.00|0.00|||||%%02H|04|4800.00||||",
        "02J||||2026-03-14|1|2|||0||||||%%02K|40|14-03-2026|R-2|||||||||%%02N|",
        "02L|%%02M|%%02I|Mesa 5%02I|Vendedor: Lina Mora",
        "04|",
        "03|1|1|1|1|||102||CHURRASCO 350 G||999|999||102||||||||0||CHURRASCO 350 G Código:102||45360.00|42000.00|"
        "42000.00|1|IMEI: 356938035643809,356938035643817||||94||||||$$03A|00|Descuento|false|4200.00|42000.00|10.00|1"
        "|||||$$03C|42000.00|04||8||94|3360.00||||||$$03D|04|3360.00|||||" + QString(QChar(0x00AC)) +
        "03|1|3|3|3|||203||CERVEZA NACIONAL||999|999||203||||||||0||CERVEZA NACIONAL Código:203||19440.00|18000.00|"
        "6000.00|2|||||94||||||$$03C|18000.00|04||8||94|1440.00||||||$$03D|04|1440.00|||||"};
    ASSERT_EQ(b2.size(), 10);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(b2[i], esperado[i]) << "bloque " << i + 4;
    EXPECT_THROW(BloquesFactura("999", "40"), ErrorFacturaElectrónica);
}

// Option 1100 sends a customer who refuses notifications as customer 2.
TEST_P(Electronica, ClienteQueNoAceptaNotificaciones) {
    c_->Ejecutar("UPDATE Contactos SET SwReportar = 0 WHERE IdContacto = 40");
    EXPECT_TRUE(RegistrosPartes("40").startsWith("01|Hotel Andes SAS|"));
    for (const char* valor : {"1", "01"}) {
        c_->Ejecutar("DELETE FROM OpcionesDelSistema");
        c_->Ejecutar("INSERT INTO OpcionesDelSistema (IdConfiguración, Valor) VALUES (1100, ?)", {valor});
        const QString p = RegistrosPartes("40");
        EXPECT_FALSE(p.contains("Andes")) << valor;
        EXPECT_FALSE(p.contains("01B|")) << valor;
    }
    c_->Ejecutar("UPDATE OpcionesDelSistema SET Valor = '2'");
    EXPECT_TRUE(RegistrosPartes("40").contains("Andes"));
    EXPECT_EQ(RegistrosPartes("999").left(7), "01|-1|%");
}

TEST_P(Electronica, EnvioAceptadoYRepetido) {
    const QString línea = EnviarFacturaElectronica("2", "40", "90");
    const QStringList c = línea.split('|');
    ASSERT_EQ(c.size(), 9) << Mensajes().toStdString();
    EXPECT_EQ(c[6], "Documento aceptado");
    EXPECT_EQ(Estado(2), (QStringList{"1", c[3], "fecha"}));
    EXPECT_EQ(Estado(1), (QStringList{"0", "", ""}));
    EXPECT_TRUE(diálogos_->mensajes.empty()) << Mensajes().toStdString();
    EXPECT_EQ(ConsultarEstadoDocumento("1002", "90"), c[3]);
    EXPECT_EQ(ConsultarEstadoDocumento("1001", "90"), "-1");

    // Sent again: the service already has it; the invoice keeps its identifier.
    c_->Ejecutar("UPDATE Facturas SET SwEnviado = 0 WHERE IdFactura = 2");
    EXPECT_EQ(EnviarFacturaElectronica("2", "40", "90").split('|').value(6), "Documento emitido previamente");
    EXPECT_EQ(Estado(2), (QStringList{"1", c[3], "fecha"}));
}

// What the service answers decides: only an accepted document is marked sent.
TEST_P(Electronica, RespuestasQueNoMarcanEnviada) {
    struct Caso {
        const char* nombre;
        int resultado;
        const char* línea;
        const char* enviado;
    } casos[] = {
        {"rechazo", 0, "01|400||||2026||Documento rechazado||", "0"},
        {"emitido previamente en otro campo", 0, "01|409|||Documento emitido previamente|||||", "0"},
        {"emitido previamente en el campo 6", 0, "01|409|||2026||Documento emitido previamente||", "1"},
        {"tres campos", 1, "01|200|x", "1"},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        c_->Ejecutar("UPDATE Facturas SET SwEnviado = 0, cufe = 'previo' WHERE IdFactura = 2");
        auto fijo = std::make_shared<Fijo>(k.resultado, QString::fromUtf8(k.línea));
        plataforma::FijarServicioFacturaElectrónica(fijo);
        EXPECT_EQ(EnviarFacturaElectronica("2", "40", "90"), QString::fromUtf8(k.línea));
        EXPECT_EQ(Estado(2).value(0), k.enviado);
        EXPECT_EQ(Estado(2).value(1), "previo");  // nothing the service did not give is stored
        ASSERT_EQ(fijo->textos.size(), 14);
        EXPECT_EQ(fijo->textos[13], "0");
    }
}

// No answer, a stale answer, a separator in a value, a bad switch: a message,
// nothing sent or stored.
TEST_P(Electronica, FallosNoMarcanEnviada) {
    const QString respuesta = QDir(CarpetaRespuestaFacturación()).filePath(plataforma::kArchivoRespuesta);
    auto mudo = std::make_shared<Mudo>();
    plataforma::FijarServicioFacturaElectrónica(mudo);
    {
        QFile f(respuesta);  // a stale answer from an earlier call
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("01|200||VIEJO|2026||Documento aceptado||\r\n");
    }
    EXPECT_EQ(EnviarFacturaElectronica("2", "40", "90"), QString());
    EXPECT_EQ(mudo->llamadas, 1);
    EXPECT_TRUE(diálogos_->Mostró("El servicio de facturación electrónica no respondió"));
    EXPECT_EQ(Estado(2), (QStringList{"0", "", ""}));

    diálogos_->Limpiar();
    c_->Ejecutar("UPDATE Contactos SET Empresa = 'Hotel | Andes' WHERE IdContacto = 40");
    EXPECT_EQ(EnviarFacturaElectronica("2", "40", "90"), QString());
    EXPECT_EQ(mudo->llamadas, 1);
    EXPECT_TRUE(Mensajes().contains("campo 1 del registro 01")) << Mensajes().toStdString();

    c_->Ejecutar("UPDATE Contactos SET Empresa = 'Hotel Andes' WHERE IdContacto = 40");
    for (int sw : {300, -1}) {
        diálogos_->Limpiar();
        c_->Ejecutar("UPDATE FacturasResoluciones SET SwEnviarRepresentacion = ? WHERE Id = 90", {sw});
        EXPECT_EQ(EnviarFacturaElectronica("2", "40", "90"), QString());
        EXPECT_TRUE(Mensajes().contains("SwEnviarRepresentacion")) << sw;
    }
    c_->Ejecutar("UPDATE FacturasResoluciones SET SwEnviarRepresentacion = 0 WHERE Id = 90");
    diálogos_->Limpiar();
    EXPECT_EQ(EnviarFacturaElectronica("2", "40", "77"), QString());  // no such resolution
    EXPECT_EQ(EnviarFacturaElectronica("999", "40", "90"), QString());  // no such invoice
    EXPECT_EQ(mudo->llamadas, 1);
    EXPECT_EQ(Estado(2), (QStringList{"0", "", ""}));
}

// An invoice another workstation holds in its editor is not sent: what goes
// out is read from its stored lines, which hold that opening's typing, and a
// sent invoice cannot change. Once that opening lets it go, it is sent.
// (Invoice 2 is paid, so an editor opens it only to read: the other
// workstation's hold is its edit mark.)
TEST_P(Electronica, FacturaEnEdiciónAjenaNoSeEnvía) {
    auto oficina = c_->motor() == plataforma::Motor::SQLite
                       ? plataforma::AbrirSQLite(c_->NombreBaseDatos(), false)
                       : plataforma::AbrirPostgreSQL(pruebas::DatosPostgreSQL(c_->NombreBaseDatos()));
    ASSERT_TRUE(oficina);
    struct Volver {
        ~Volver() { baseria::editores::FijarNombreEstación(QString()); }
    } volver;
    auto mudo = std::make_shared<Mudo>();
    plataforma::FijarServicioFacturaElectrónica(mudo);
    baseria::editores::FijarNombreEstación(QStringLiteral("OFICINA-2"));
    {
        const baseria::editores::MarcaEdición marca(oficina, QStringLiteral("Facturas"), 2, QStringLiteral("ANA"));
        ASSERT_TRUE(marca.Tomada()) << marca.Error().toStdString();
        baseria::editores::FijarNombreEstación(QStringLiteral("CAJA-1"));
        EXPECT_EQ(EnviarFacturaElectronica("2", "40", "90"), QString());
        EXPECT_EQ(mudo->llamadas, 0);
        EXPECT_TRUE(Mensajes().contains("La factura está en edición por ANA en la estación OFICINA-2 desde las "))
            << Mensajes().toStdString();
        EXPECT_EQ(Estado(2), (QStringList{"0", "", ""}));
    }
    diálogos_->Limpiar();
    EnviarFacturaElectronica("2", "40", "90");
    EXPECT_EQ(mudo->llamadas, 1);
}

// The credentials are stored encrypted on first use with the installed key; they
// never reach an answer, a message or another file.
TEST_P(Electronica, CredencialesCifradas) {
    ASSERT_FALSE(EnviarFacturaElectronica("2", "40", "90").isEmpty());
    plataforma::Registros r = c_->Consultar("SELECT TokenEmp, TokenPas, URLWebService FROM FacturasResoluciones WHERE Id = 90");
    EXPECT_TRUE(r.Campo(0).Texto().startsWith("sb1:"));
    EXPECT_TRUE(r.Campo(1).Texto().startsWith("sb1:"));
    EXPECT_EQ(r.Campo(2).Texto(), "https://fe.example/ws");
    EXPECT_EQ(LeerLlave(), kLlave);
    const auto claras = LeerCredenciales("90");
    ASSERT_TRUE(claras);
    EXPECT_EQ(claras->emp, kEmp);
    EXPECT_EQ(claras->pas, kPas);
    for (const QString& carpeta : {plataforma::CarpetaDatos(), plataforma::CarpetaConfiguración()}) {
        QDirIterator it(carpeta, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile f(it.next());
            if (f.fileName().endsWith(".sqlite") || f.fileName().contains("-wal") || !f.open(QIODevice::ReadOnly)) continue;
            const QByteArray datos = f.readAll();
            EXPECT_FALSE(datos.contains(kEmp) || datos.contains(kPas)) << f.fileName().toStdString();
        }
    }
}

// Only the key an administrator installed encrypts or opens the credentials. A
// workstation without it, with a damaged one or with another one says so and
// changes nothing: it makes no key, leaves the stored credentials as they are and
// sends nothing, so the workstations that have the key go on sending.
TEST_P(Electronica, SinLaLlaveInstaladaNadaCambia) {
    QString cifradas[2];
    {
        // The stored credentials as a workstation with the key left them.
        ASSERT_TRUE(LeerCredenciales("90"));
        plataforma::Registros r = c_->Consultar("SELECT TokenEmp, TokenPas FROM FacturasResoluciones WHERE Id = 90");
        cifradas[0] = r.Campo(0).Texto();
        cifradas[1] = r.Campo(1).Texto();
        ASSERT_TRUE(cifradas[0].startsWith("sb1:"));
    }
    struct Caso {
        const char* nombre;
        std::optional<QByteArray> llave;  // nullopt: no key file
        bool claras;                      // the credentials are stored in clear
        const char* mensaje;
    } casos[] = {
        {"sin llave, credenciales claras", std::nullopt, true, "no tiene instalada la llave"},
        {"sin llave, credenciales cifradas", std::nullopt, false, "no tiene instalada la llave"},
        {"llave dañada", QByteArray("corta"), true, "no tiene 32 bytes"},
        {"otra llave", kOtraLlave, false, "no abre las credenciales"},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        diálogos_->Limpiar();
        const QStringList guardadas = k.claras ? QStringList{kEmp, kPas} : QStringList{cifradas[0], cifradas[1]};
        c_->Ejecutar("UPDATE FacturasResoluciones SET TokenEmp = ?, TokenPas = ? WHERE Id = 90", {guardadas[0], guardadas[1]});
        if (k.llave) InstalarLlave(*k.llave);
        else QFile::remove(ArchivoClaveFacturación());

        EXPECT_EQ(EnviarFacturaElectronica("2", "40", "90"), QString());
        EXPECT_TRUE(Mensajes().contains(QString::fromUtf8(k.mensaje))) << Mensajes().toStdString();
        EXPECT_FALSE(Mensajes().contains(kEmp) || Mensajes().contains(kPas));
        EXPECT_EQ(Estado(2), (QStringList{"0", "", ""}));
        EXPECT_EQ(ConsultarEstadoDocumento("1002", "90"), QString());
        plataforma::Registros r = c_->Consultar("SELECT TokenEmp, TokenPas FROM FacturasResoluciones WHERE Id = 90");
        EXPECT_EQ((QStringList{r.Campo(0).Texto(), r.Campo(1).Texto()}), guardadas);
        EXPECT_EQ(QFile::exists(ArchivoClaveFacturación()), k.llave.has_value());
        if (k.llave) { EXPECT_EQ(LeerLlave(), *k.llave); }
    }
    // The workstation given the key sends with the credentials the others stored.
    InstalarLlave(kLlave);
    diálogos_->Limpiar();
    EXPECT_EQ(EnviarFacturaElectronica("2", "40", "90").split('|').value(6), "Documento aceptado") << Mensajes().toStdString();
    EXPECT_EQ(Estado(2).value(0), "1");
}

// With no submission library configured and no test setting, nothing answers in
// the service's place: sending says so and marks nothing, and the invoice can
// still be voided. The local stand-in answers only under its test setting.
TEST_P(Electronica, SinLibreriaConfiguradaNoSeEnviaNada) {
    plataforma::FijarServicioFacturaElectrónica(nullptr);
    plataforma::BorrarAjuste("Vendora", "FacturaElectronica");
    EXPECT_EQ(EnviarFacturaElectronica("2", "40", "90"), QString());
    EXPECT_TRUE(diálogos_->Mostró(QString::fromUtf8(plataforma::kSinLibreríaFacturaElectrónica))) << Mensajes().toStdString();
    EXPECT_EQ(Estado(2), (QStringList{"0", "", ""}));
    diálogos_->Limpiar();
    EXPECT_EQ(ConsultarEstadoDocumento("1002", "90"), QString());
    EXPECT_TRUE(diálogos_->Mostró(QString::fromUtf8(plataforma::kSinLibreríaFacturaElectrónica)));
    // Nothing was written: the stored credentials stay as they were typed.
    EXPECT_EQ(c_->Consultar("SELECT TokenEmp FROM FacturasResoluciones WHERE Id = 90").Campo(0).Texto(), kEmp);

    // The stand-in lives for the whole program: it may have taken this number
    // already, from the other engine's run.
    plataforma::GuardarAjuste("Vendora", "FacturaElectronica", "ServicioLocalDePrueba", "1");
    diálogos_->Limpiar();
    const QString respuesta = EnviarFacturaElectronica("2", "40", "90").split('|').value(6);
    EXPECT_TRUE(respuesta == "Documento aceptado" || respuesta == "Documento emitido previamente")
        << respuesta.toStdString() << Mensajes().toStdString();
    EXPECT_EQ(Estado(2).value(0), "1");
    plataforma::BorrarAjuste("Vendora", "FacturaElectronica");
}

TEST_P(Electronica, RutaDelPDF) {
    const QString imágenes = QDir(plataforma::CarpetaDatos()).filePath("imagenes_fe");
    plataforma::GuardarAjuste(NombreAplicaciónVendora, "Variables", "CarpetaImagenes", imágenes);
    EXPECT_EQ(RutaDocumentoPDF("12", 1), imágenes + "/Facturas/Factura_12.pdf");
    EXPECT_TRUE(QDir(imágenes + "/Facturas").exists());
    EXPECT_EQ(RutaDocumentoPDF("12", 8), QString());
    EXPECT_EQ(RutaDocumentoPDF("../x", 1), QString());  // only an invoice id names the file
    plataforma::BorrarAjuste(NombreAplicaciónVendora, "Variables", "CarpetaImagenes");
}

// After an accepted submission, switch 1 sends the PDF written with template 23.
TEST_P(Electronica, RepresentacionGrafica) {
    const QString imágenes = QDir(plataforma::CarpetaDatos()).filePath("imagenes_fe");
    plataforma::GuardarAjuste(NombreAplicaciónVendora, "Variables", "CarpetaImagenes", imágenes);
    baseria::ConductorModal conductor([](QDialog&) {});
    c_->Ejecutar("UPDATE FacturasResoluciones SET SwEnviarRepresentacion = 1 WHERE Id = 90");
    ASSERT_FALSE(EnviarFacturaElectronica("2", "40", "90").isEmpty());
    EXPECT_TRUE(diálogos_->Mostró("La representación gráfica se envío de forma correcta")) << Mensajes().toStdString();
    const QString ruta = RutaDocumentoPDF("2", 1);
    QPdfDocument pdf;
    ASSERT_EQ(pdf.load(ruta), QPdfDocument::Error::None);
    if (GetParam() == pruebas::MotorPrueba::SQLite) {
        QImage página = pdf.render(0, (pdf.pagePointSize(0) * 1.5).toSize());
        QImage fondo(página.size(), QImage::Format_RGB32);
        fondo.fill(Qt::white);
        QPainter(&fondo).drawImage(0, 0, página);
        EXPECT_TRUE(pruebas::GuardarImagen(fondo, QStringLiteral("electronica_factura_pdf.png")));
    }
    EXPECT_TRUE(pdf.getAllText(0).text().simplified().remove(' ').contains("CHURRASCO"));

    // The PDF step on its own: its refusals.
    struct Caso {
        const char* nombre;
        const char* sql;
        const char* mensaje;
    } casos[] = {
        {"sin formato", "UPDATE FacturasResoluciones SET IdImpresion = 0 WHERE Id = 90",
         "No tiene configurado un formato de impresión para este documento"},
        {"cliente sin notificaciones", "UPDATE Contactos SET SwReportar = 0 WHERE IdContacto = 40",
         "Están desactivadas las notificaciones del cliente"},
        {"correo sin arroba", "UPDATE Contactos SET SwReportar = 1, CorreoElectronico = 'compras.andes.co' WHERE IdContacto = 40",
         "El correo de envío no es valido"},
        {"sin identificador y desconocida", "UPDATE Facturas SET cufe = '', IdResolucion = 90 WHERE IdFactura = 1",
         "No tiene un documento para envíar la representación grafica"},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        diálogos_->Limpiar();
        c_->Ejecutar(QString::fromUtf8(k.sql));
        EnviarRepresentaciónGráfica(QString::fromUtf8(k.nombre).startsWith("sin identificador") ? "1" : "2", "90",
                                    "40", 1);
        EXPECT_TRUE(diálogos_->Mostró(QString::fromUtf8(k.mensaje))) << Mensajes().toStdString();
        c_->Ejecutar("UPDATE FacturasResoluciones SET IdImpresion = 23 WHERE Id = 90");
    }
    plataforma::BorrarAjuste(NombreAplicaciónVendora, "Variables", "CarpetaImagenes");
}

// The amount printed after a label in a PDF's text ("TOTAL $ 70.800"), read with
// the marks the print formats use (thousands with ".", decimals with ",").
// Whole pesos, as the invoice template prints money.
static std::string Pesos(plataforma::Decimal d) { return d.Redondear(0).Fijo(0).toStdString(); }

static std::optional<plataforma::Decimal> ImporteTrasEtiqueta(const QString& texto, const QString& etiqueta) {
    const QRegularExpression patrón(QRegularExpression::escape(etiqueta) + QStringLiteral("\\s*\\$?\\s*(-?[0-9][0-9.]*(,[0-9]+)?)"));
    const QRegularExpressionMatch m = patrón.match(texto);
    if (!m.hasMatch()) return std::nullopt;
    return plataforma::Decimal::Leer(m.captured(1).remove(u'.').replace(u',', u'.'));
}

// The PDF of an electronic invoice shows the amounts the invoice declares: an
// account with a consumption-tax dish and a line discount, a VAT beer, a global
// discount and a tip. The declared total is what FacturasConsulta says the
// account comes to; the PDF's TOTAL is that before the tip, and with the printed
// tip it makes the declared total.
TEST_P(Electronica, ElPDFMuestraElTotalDeclarado) {
    const QString imágenes = QDir(plataforma::CarpetaDatos()).filePath("imagenes_fe");
    plataforma::GuardarAjuste(NombreAplicaciónVendora, "Variables", "CarpetaImagenes", imágenes);
    baseria::ConductorModal conductor([](QDialog&) {});
    c_->Ejecutar("DELETE FROM FacturasDetalles WHERE IdFactura = 78");
    c_->Ejecutar("DELETE FROM Facturas WHERE IdFactura = 78");
    c_->Ejecutar("INSERT INTO Facturas (IdFactura, Numeración, CódigoFactura, IdEmpresa, IdUsuario, IdCliente, IdMesa, "
                 "FechaFactura, FechaVencimiento, IdResolucion, IdEstado, SwRegistrar, SwPuntoVenta, AplicarIva, "
                 "DescuentoGlobal, Porcentaje, ValorPropina) VALUES (78, 'POS', '1078', 0, 2, 40, 5, ?, ?, 90, 1, 1, 1, "
                 "1, 3000, 0.1, 7000)",
                 {QDate(2026, 3, 14), QDate(2026, 3, 14)});
    const QString línea = "INSERT INTO FacturasDetalles (IdFactura, IdUsuario, IdEmpresa, IdProducto, Cantidad, IdEmpaque, "
                          "PrecioUnidad, Descuento, IvaPorcentaje, ICO_Porcentaje) VALUES (78, 2, 0, ?, ?, 70, ?, ?, ?, ?)";
    c_->Ejecutar(línea, {4, 1, 42000, "0.1", 0, "0.08"});
    c_->Ejecutar(línea, {8, 3, 6000, 0, "0.19", 0});
    c_->Ejecutar("UPDATE FacturasResoluciones SET SwEnviarRepresentacion = 1 WHERE Id = 90");

    plataforma::Registros q = c_->Consultar("SELECT NetoAntesPropina, NetoFactura, SubTotal, DescuentoAntesIVA + "
                                            "DescuentoGlobal, ValorICO, Impuesto FROM FacturasConsulta WHERE IdFactura = 78");
    ASSERT_FALSE(q.Fin());
    const plataforma::Decimal antesPropina = q.Campo(0).Decimal(), neto = q.Campo(1).Decimal();
    ASSERT_GT(q.Campo(3).Decimal(), plataforma::Decimal());
    ASSERT_GT(q.Campo(4).Decimal(), plataforma::Decimal());
    ASSERT_GT(q.Campo(5).Decimal(), plataforma::Decimal());

    // Block 02 declares tip, discounts, subtotal and total.
    const QStringList cabecera = BloquesFactura("78", "40").value(1).split('|');
    EXPECT_EQ(cabecera.value(8), q.Campo(3).Decimal().Redondear(2).Fijo(2));
    EXPECT_EQ(cabecera.value(9), q.Campo(2).Decimal().Redondear(2).Fijo(2));
    EXPECT_EQ(cabecera.value(10), neto.Redondear(2).Fijo(2));

    ASSERT_FALSE(EnviarFacturaElectronica("78", "40", "90").isEmpty());
    EXPECT_TRUE(diálogos_->Mostró("La representación gráfica se envío de forma correcta")) << Mensajes().toStdString();
    QPdfDocument pdf;
    ASSERT_EQ(pdf.load(RutaDocumentoPDF("78", 1)), QPdfDocument::Error::None);
    const QString texto = pdf.getAllText(0).text().simplified();
    const auto total = ImporteTrasEtiqueta(texto, "TOTAL");
    const auto propina = ImporteTrasEtiqueta(texto, "Propina voluntaria");
    ASSERT_TRUE(total && propina) << texto.toStdString();
    EXPECT_EQ(Pesos(*total), Pesos(antesPropina)) << texto.toStdString();
    EXPECT_EQ(Pesos(*total + *propina), Pesos(neto)) << texto.toStdString();

    c_->Ejecutar("DELETE FROM FacturasDetalles WHERE IdFactura = 78");
    c_->Ejecutar("DELETE FROM Facturas WHERE IdFactura = 78");
    plataforma::BorrarAjuste(NombreAplicaciónVendora, "Variables", "CarpetaImagenes");
}

// A configured library that cannot be loaded: the refusal line, nothing sent; the
// status query says so.
TEST_P(Electronica, LibreriaQueNoCarga) {
    plataforma::FijarServicioFacturaElectrónica(nullptr);
    plataforma::GuardarAjuste("Vendora", "FacturaElectronica", "LibreriaFacturaElectronica", "/no/existe/libfe.so");
    EXPECT_EQ(EnviarFacturaElectronica("2", "40", "90"),
              "01|000|||2023-06-28 10:49:16-05:00||El programa no se instalo en la carpeta correspondientes para poder "
              "realizar esta transacción||");
    EXPECT_TRUE(diálogos_->mensajes.empty());
    EXPECT_EQ(Estado(2), (QStringList{"0", "", ""}));
    EXPECT_EQ(ConsultarEstadoDocumento("1002", "90"), QString());
    EXPECT_TRUE(diálogos_->Mostró(
        "El programa no se instalo en la carpeta correspondientes para poder realizar esta transacción."));
    plataforma::BorrarAjuste("Vendora", "FacturaElectronica");
}

// An invoice without lines builds an empty lines block, which the service refuses.
TEST_P(Electronica, FacturaSinLineasNoSeEnvia) {
    c_->Ejecutar("INSERT INTO Facturas (IdFactura, Numeración, CódigoFactura, IdEmpresa, IdCliente, FechaFactura, "
                 "FechaVencimiento, IdResolucion) VALUES (77, 'FA0000000077', '77', 0, 40, ?, ?, 90)",
                 {QDate(2026, 3, 1), QDate(2026, 3, 1)});
    EXPECT_EQ(BloquesFactura("77", "40").value(9), QString());
    EXPECT_EQ(EnviarFacturaElectronica("77", "40", "90").split('|').value(6), "El bloque 13 está vacío");
    EXPECT_EQ(Estado(77), (QStringList{"0", "", ""}));
    c_->Ejecutar("DELETE FROM Facturas WHERE IdFactura = 77");
}

// The invoice browser reaches the submission through the registry.
TEST_P(Electronica, AbridorRegistrado) {
    RegistrarFacturaElectrónica();
    const QString línea = baseria::AbrirOCancelar("EnviarFacturaElectronica", {"2", "40", "90"}, "x");
    EXPECT_EQ(línea.split('|').value(6), "Documento aceptado");
    EXPECT_EQ(Estado(2).value(0), "1");
}

INSTANCIAR_EN_AMBOS_MOTORES(Motores, Electronica);
