// Sending a printed document by e-mail to a fake SMTP server on 127.0.0.1: the
// message goes out only over TLS, carries the PDF, and every failure is named
// without the password.
#include "comun/conexion_compartida.h"
#include "plataforma/configuracion.h"
#include "plataforma/correo.h"
#include "plataforma/dialogos.h"
#include "soporte/bases_prueba.h"
#include "soporte/imagenes_prueba.h"
#include "telarin/informes/enviar_correo.h"
#include "telarin/informes/impresion_diseno.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QSslCertificate>
#include <QSslKey>
#include <QSslSocket>
#include <QTcpServer>
#include <QTemporaryDir>
#include <atomic>
#include <future>
#include <thread>
#include <gtest/gtest.h>

using namespace telarin;

namespace {

// What the fake server saw of one session.
struct Sesión {
    bool cifrada = false;       // STARTTLS done
    QByteArray autenticación;   // the AUTH exchange as received (base64 decoded)
    QByteArray desde, para, datos;
    QStringList órdenes;        // every command line, in order
};

// A one-connection SMTP server in its own thread. With `tls` it offers STARTTLS
// with the given certificate; without it, it offers nothing but plain text.
class ServidorSMTP {
public:
    // Returns only once the thread is listening, because listo.get() waits for the port number; a
    // client can therefore connect right after construction. The thread starts in the body, when
    // all the members already exist, since it writes to sesión_.
    ServidorSMTP(bool tls, QString cert, QString clave) : tls_(tls), cert_(std::move(cert)), clave_(std::move(clave)) {
        std::promise<quint16> puerto;
        auto listo = puerto.get_future();
        hilo_ = std::thread([this, p = std::move(puerto)]() mutable { Atender(p); });
        puerto_ = listo.get();
    }
    // Destroying a std::thread that is still joinable ends the program, so a test that never asks
    // for the result still has to join here.
    ~ServidorSMTP() {
        if (hilo_.joinable()) hilo_.join();
    }
    quint16 Puerto() const { return puerto_; }
    // Joining first means the session is read after its only writer has finished, so no lock is
    // needed. Call it once the client is done, or it waits until the server's own time limits run
    // out.
    Sesión Resultado() {
        if (hilo_.joinable()) hilo_.join();
        return sesión_;
    }

private:
    // Keeps the bare socket descriptor instead of letting QTcpServer build a plain QTcpSocket, so
    // that a QSslSocket can take the connection over and switch to TLS halfway.
    class Servidor : public QTcpServer {
    public:
        qintptr descriptor = -1;

    protected:
        void incomingConnection(qintptr d) override { descriptor = d; }
    };

    // Gives the line with its ending, or an empty array when nothing arrives for five seconds or
    // the client hangs up. A blank line still holds its line ending, so the two cases differ.
    static QByteArray Línea(QSslSocket& s) {
        while (!s.canReadLine())
            if (!s.waitForReadyRead(5000)) return {};
        return s.readLine();
    }
    // This thread runs no event loop, so the wait is what pushes the bytes out.
    static void Escribir(QSslSocket& s, const QByteArray& t) {
        s.write(t);
        s.waitForBytesWritten(5000);
    }

    void Atender(std::promise<quint16>& puerto) {
        Servidor servidor;
        // Port 0 lets the system pick a free port. The number is handed over only after listen, so
        // the client cannot arrive too early.
        servidor.listen(QHostAddress::LocalHost, 0);
        puerto.set_value(servidor.serverPort());
        if (!servidor.waitForNewConnection(10000) || servidor.descriptor < 0) return;
        QSslSocket s;
        s.setSocketDescriptor(servidor.descriptor);
        if (tls_) {
            QFile c(cert_), k(clave_);
            c.open(QIODevice::ReadOnly);
            k.open(QIODevice::ReadOnly);
            s.setLocalCertificate(QSslCertificate(c.readAll()));
            s.setPrivateKey(QSslKey(k.readAll(), QSsl::Rsa));
        }
        Escribir(s, "220 prueba ESMTP\r\n");
        // The limit on commands, together with the read timeout, makes the thread end even if a
        // client never says QUIT.
        for (int vueltas = 0; vueltas < 50; ++vueltas) {
            const QByteArray l = Línea(s);
            if (l.isEmpty()) return;
            const QByteArray orden = l.trimmed();
            sesión_.órdenes << QString::fromLatin1(orden.left(orden.indexOf(' ') < 0 ? orden.size() : orden.indexOf(' ')));
            // The upper-case copy serves only to recognise the command. Values are cut from the
            // line as it came, because base64 and addresses would be spoilt by a change of case.
            const QByteArray mayús = orden.toUpper();
            if (mayús.startsWith("EHLO") || mayús.startsWith("HELO")) {
                // Under TLS the login is offered only after encryption. The server without TLS
                // does offer AUTH PLAIN in the clear, so a client that went on regardless would
                // leave its login in the session for the test to find.
                if (tls_ && !sesión_.cifrada) Escribir(s, "250-prueba\r\n250 STARTTLS\r\n");
                else Escribir(s, "250-prueba\r\n250 AUTH PLAIN\r\n");
            } else if (mayús == "STARTTLS" && tls_) {
                // This answer has to travel in plain text: the client begins the TLS handshake
                // after reading it.
                Escribir(s, "220 Listo\r\n");
                s.startServerEncryption();
                if (!s.waitForEncrypted(10000)) return;
                sesión_.cifrada = true;
            } else if (mayús.startsWith("AUTH PLAIN")) {
                // A client may put the login on the AUTH line itself or wait for the 334 challenge
                // and send it on the next line; both forms end up here.
                QByteArray respuesta = orden.mid(10).trimmed();
                if (respuesta.isEmpty()) {
                    Escribir(s, "334 \r\n");
                    respuesta = Línea(s).trimmed();
                }
                sesión_.autenticación = QByteArray::fromBase64(respuesta);
                Escribir(s, "235 Bienvenido\r\n");
            } else if (mayús.startsWith("MAIL FROM:")) {
                sesión_.desde = orden.mid(10);
                Escribir(s, "250 Bien\r\n");
            } else if (mayús.startsWith("RCPT TO:")) {
                // A second recipient would replace the first, so this holds the last one named.
                sesión_.para = orden.mid(8);
                Escribir(s, "250 Bien\r\n");
            } else if (mayús == "DATA") {
                Escribir(s, "354 Adelante\r\n");
                for (;;) {
                    const QByteArray d = Línea(s);
                    // The message ends at a line with a single dot. An empty result means that the
                    // client stopped sending, and it also leaves the loop.
                    if (d.isEmpty() || d == ".\r\n") break;
                    sesión_.datos += d;
                }
                Escribir(s, "250 En cola\r\n");
            } else if (mayús == "QUIT") {
                Escribir(s, "221 Adiós\r\n");
                // Lets the client read the goodbye and close its side before the socket is
                // destroyed.
                s.waitForDisconnected(2000);
                return;
            } else {
                Escribir(s, "502 No\r\n");
            }
        }
    }

    bool tls_;
    QString cert_, clave_;
    quint16 puerto_ = 0;
    std::thread hilo_;
    Sesión sesión_;
};

// Gives each test its own certificate, settings folder and SQLite demo database. A machine without
// TLS support or the openssl program skips the tests instead of failing them.
class Correo : public ::testing::Test {
protected:
    void SetUp() override {
        if (!QSslSocket::supportsSsl()) GTEST_SKIP() << "sin TLS en Qt";
        ASSERT_TRUE(carpeta_.isValid());
        cert_ = carpeta_.filePath("cert.pem");
        clave_ = carpeta_.filePath("clave.pem");
        // A throw-away self-signed certificate for 127.0.0.1, made for this test only.
        QProcess openssl;
        // The key is left without a passphrase so that the server can load it unattended. The
        // alternative name carries the IP address because the client connects by address and
        // checks the certificate against it.
        openssl.start("openssl", {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", clave_,
                                                    "-out", cert_, "-days", "1", "-subj", "/CN=127.0.0.1", "-addext",
                                                    "subjectAltName=IP:127.0.0.1", "-batch"});
        const bool hecho = openssl.waitForFinished(60000) && openssl.exitStatus() == QProcess::NormalExit &&
                           openssl.exitCode() == 0;
        if (!hecho) GTEST_SKIP() << "sin openssl para el certificado de prueba";
        // The settings folder is moved before any account is saved, so the tests never write over
        // the real mail account of whoever runs them.
        plataforma::FijarCarpetaConfiguración(carpeta_.filePath("config"));
        c_ = pruebas::BaseDemo(pruebas::MotorPrueba::SQLite);
        comun::FijarConexiónCompartida(c_);
    }
    // GoogleTest calls this even when SetUp skipped halfway, so it may only undo things that can
    // be undone without having been done.
    void TearDown() override {
        comun::FijarConexiónCompartida(nullptr);
        plataforma::FijarCarpetaConfiguración(QString());
    }
    plataforma::AjustesCorreo Cuenta(quint16 puerto) const {
        plataforma::AjustesCorreo a;
        a.servidor = "127.0.0.1";
        a.puerto = puerto;
        a.usuario = "caja@fogon.example";
        a.clave = "s3cr3t-clave";
        a.remitente = "caja@fogon.example";
        // The certificate is self-signed, so it is its own authority; naming it here lets the
        // client verify the test server.
        a.certificadosCA = cert_;
        a.segundosEspera = 10;
        return a;
    }

    QTemporaryDir carpeta_;
    QString cert_, clave_;
    std::shared_ptr<plataforma::Conexión> c_;
    plataforma::DiálogosDePrueba diálogos_;
};

TEST_F(Correo, EnviaLaFacturaEnPDFSoloPorTLS) {
    ServidorSMTP servidor(true, cert_, clave_);
    ASSERT_TRUE(plataforma::GuardarAjustesCorreo(Cuenta(servidor.Puerto())));
    EXPECT_EQ(QFile::permissions(plataforma::ArchivoAjustesCorreo()) & (QFile::ReadGroup | QFile::ReadOther), 0);

    plataforma::MensajeCorreo visto;
    // Stands in for the user at the compose window: it keeps the draft as it was offered, then
    // returns a copy with recipient and text filled in, which means "send".
    RedactorDePrueba redactor([&](const plataforma::MensajeCorreo& b) {
        visto = b;
        plataforma::MensajeCorreo m = b;
        m.para = "cliente@ejemplo.example";
        m.cuerpo = "Adjuntamos su factura.";
        return std::optional(m);
    });
    ImpresiónDiseño v;
    ASSERT_TRUE(v.VistaPrevia(23, "1"));
    ASSERT_TRUE(v.EnviarPorCorreo("Factura/1001", "*", QString::fromUtf8("Factura electrónica"))) << v.ÚltimoError().toStdString();
    EXPECT_EQ(visto.para, "*");  // the compose window asks for it
    // The slash in "Factura/1001" would be read as a folder in a path, so the file name carries an
    // underscore in its place.
    EXPECT_TRUE(visto.adjunto.endsWith("Factura_1001.pdf")) << visto.adjunto.toStdString();
    EXPECT_FALSE(QFile::exists(visto.adjunto));  // the temporary PDF is gone

    const Sesión s = servidor.Resultado();
    EXPECT_TRUE(s.cifrada);
    EXPECT_LT(s.órdenes.indexOf("STARTTLS"), s.órdenes.indexOf("AUTH"));
    // PLAIN joins an empty identity, the user and the password with null bytes: 1 + 18 + 1 + 12 =
    // 32. The length must be given, because the literal would otherwise end at its first null.
    EXPECT_EQ(s.autenticación, QByteArray("\0caja@fogon.example\0s3cr3t-clave", 32));
    EXPECT_EQ(s.desde, "<caja@fogon.example>");
    EXPECT_EQ(s.para, "<cliente@ejemplo.example>");
    // The accented letter cannot go raw in a header, so the subject is expected as a UTF-8 base64
    // encoded word.
    EXPECT_TRUE(s.datos.contains("Subject: =?UTF-8?B?" + QString::fromUtf8("Factura electrónica").toUtf8().toBase64()));
    EXPECT_TRUE(s.datos.contains("Adjuntamos su factura."));
    EXPECT_TRUE(s.datos.contains("filename=\"Factura_1001.pdf\""));
    // The attachment is the PDF.
    const int inicio = s.datos.indexOf("JVBERi0");  // "%PDF-" in base64
    ASSERT_GT(inicio, 0);
    // Twelve base64 characters are three whole groups and decode to nine bytes, enough to hold the
    // five of "%PDF-".
    EXPECT_TRUE(QByteArray::fromBase64(s.datos.mid(inicio, 12)).startsWith("%PDF-"));
    EXPECT_TRUE(diálogos_->mensajes.empty());
}

// The first three failures each add one dialog message to the same list, which is checked as a
// whole afterwards: no account, no TLS, nobody listening.
TEST_F(Correo, FallasConMensajeYSinClave) {
    ImpresiónDiseño v;
    ASSERT_TRUE(v.VistaPrevia(53, "3"));
    int redactados = 0;
    bool cancelar = false;
    RedactorDePrueba redactor([&](const plataforma::MensajeCorreo& b) -> std::optional<plataforma::MensajeCorreo> {
        ++redactados;
        if (cancelar) return std::nullopt;
        plataforma::MensajeCorreo m = b;
        m.para = "cliente@ejemplo.example";
        return m;
    });

    // No account configured: nothing written or asked.
    EXPECT_FALSE(v.EnviarPorCorreo("*", "*", ""));
    EXPECT_EQ(redactados, 0);
    ASSERT_EQ(diálogos_->mensajes.size(), 1u);
    EXPECT_TRUE(diálogos_->mensajes[0].texto.contains("No hay una cuenta de correo"));
    EXPECT_EQ(diálogos_->mensajes[0].título, "Enviar correo");

    // A server that offers no TLS gets neither the login nor the message.
    {
        ServidorSMTP sinTLS(false, cert_, clave_);
        ASSERT_TRUE(plataforma::GuardarAjustesCorreo(Cuenta(sinTLS.Puerto())));
        EXPECT_FALSE(v.EnviarPorCorreo("*", "*", ""));
        // The client has to give up after reading the greeting's offers, before it reveals
        // anything; the session shows how far it got.
        const Sesión s = sinTLS.Resultado();
        EXPECT_TRUE(s.autenticación.isEmpty());
        EXPECT_FALSE(s.órdenes.contains("MAIL"));
        EXPECT_FALSE(s.órdenes.contains("DATA"));
    }
    // No server listening.
    {
        // Opening a port and closing it again yields a number where nobody answers, so the
        // connection fails without depending on a fixed port.
        QTcpServer libre;
        libre.listen(QHostAddress::LocalHost, 0);
        const quint16 puerto = libre.serverPort();
        libre.close();
        ASSERT_TRUE(plataforma::GuardarAjustesCorreo(Cuenta(puerto)));
        EXPECT_FALSE(v.EnviarPorCorreo("*", "*", ""));
    }
    ASSERT_EQ(diálogos_->mensajes.size(), 3u);
    for (const auto& m : diálogos_->mensajes) EXPECT_FALSE(m.texto.contains("s3cr3t")) << m.texto.toStdString();
    // Index 2 is the attempt on the closed port; its message must name the server that could not
    // be reached.
    EXPECT_TRUE(diálogos_->mensajes[2].texto.contains("127.0.0.1")) << diálogos_->mensajes[2].texto.toStdString();

    // A cancelled compose window sends nothing and says nothing.
    cancelar = true;
    // Cleared so that the next check sees this call alone. The saved account still points to the
    // closed port, so an attempt to send would show up as a message.
    diálogos_->mensajes.clear();
    EXPECT_FALSE(v.EnviarPorCorreo("*", "*", ""));
    EXPECT_TRUE(diálogos_->mensajes.empty());

    // An account file that others can read is refused.
    QFile::setPermissions(plataforma::ArchivoAjustesCorreo(),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    QString e;
    EXPECT_FALSE(plataforma::LeerAjustesCorreo(&e).has_value());
    EXPECT_TRUE(e.contains("otros usuarios")) << e.toStdString();

    // Addresses that could add recipients or headers are refused before sending.
    EXPECT_FALSE(plataforma::DirecciónCorreoVálida("a@b.example\r\nRCPT TO:<x@y.example>"));
    EXPECT_FALSE(plataforma::DirecciónCorreoVálida("a@b.example, c@d.example"));
    EXPECT_TRUE(plataforma::DirecciónCorreoVálida("cliente@ejemplo.example"));
}

TEST_F(Correo, VentanaDeRedaccion) {
    EnviarCorreoElectronico w;
    // The "*" stands for a recipient still to be asked for, so the box must start empty instead of
    // showing it.
    w.Preparar({"*", "Recibo de caja", "", "/tmp/x/Recibo de caja_12.pdf"});
    EXPECT_TRUE(w.TxtPara->text().isEmpty());
    EXPECT_EQ(w.LblAdjunto->text(), "Recibo de caja_12.pdf");
    // A child widget counts as visible only when its window is shown, so the check on the warning
    // label depends on this.
    w.show();
    w.Enviar_Click();  // no recipient: stays open and says so
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(w.LblAviso->isVisible());
    const QImage imagen = w.grab().toImage();
    EXPECT_TRUE(pruebas::GuardarImagen(imagen, "informes_enviar_correo.png"));
    // The blanks around the address must be gone from the message the window returns.
    w.TxtPara->setText(" cliente@ejemplo.example ");
    w.Enviar_Click();
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_EQ(w.Mensaje().para, "cliente@ejemplo.example");
}

}  // namespace
