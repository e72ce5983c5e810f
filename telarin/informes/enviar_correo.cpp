/*
 * Mails a report document as a PDF attachment. EnviarDocumentoPorCorreo reads the account, writes
 * the file into a temporary folder and hands a draft to the function held by RedactorActual, by
 * default the modal compose window. The message that comes back goes to EnviarEnSegundoPlano,
 * which sends it on a worker thread while a local event loop keeps the screen alive. Failures
 * return false with a reason, a cancelled draft returns false with an empty one.
 */
#include "telarin/informes/enviar_correo.h"

#include "plataforma/documento_texto.h"
#include "telarin/informes/complementos.h"

#include <QApplication>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QEventLoop>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>
#include <thread>

namespace telarin {

EnviarCorreoElectronico::EnviarCorreoElectronico(QWidget* padre) : QDialog(padre) {
    setWindowTitle(QStringLiteral("Enviar correo"));
    auto* capa = new QVBoxLayout(this);
    auto* campos = new QFormLayout;
    TxtPara = new QLineEdit(this);
    TxtPara->setObjectName(QStringLiteral("TxtPara"));
    TxtAsunto = new QLineEdit(this);
    TxtAsunto->setObjectName(QStringLiteral("TxtAsunto"));
    LblAdjunto = new QLabel(this);
    LblAdjunto->setObjectName(QStringLiteral("LblAdjunto"));
    campos->addRow(QStringLiteral("Para:"), TxtPara);
    campos->addRow(QStringLiteral("Asunto:"), TxtAsunto);
    campos->addRow(QStringLiteral("Adjunto:"), LblAdjunto);
    capa->addLayout(campos);
    TxtMensaje = new QPlainTextEdit(this);
    TxtMensaje->setObjectName(QStringLiteral("TxtMensaje"));
    capa->addWidget(TxtMensaje, 1);
    LblAviso = new QLabel(this);
    LblAviso->setStyleSheet(QStringLiteral("color: #b00020"));
    LblAviso->hide();
    capa->addWidget(LblAviso);
    auto* botones = new QHBoxLayout;
    botones->addStretch(1);
    CmdEnviar = new QPushButton(QStringLiteral("Enviar"), this);
    CmdCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    botones->addWidget(CmdEnviar);
    botones->addWidget(CmdCancelar);
    capa->addLayout(botones);
    connect(CmdEnviar, &QPushButton::clicked, this, [this] { Enviar_Click(); });
    connect(CmdCancelar, &QPushButton::clicked, this, &QDialog::reject);
    resize(460, 320);
}

// A recipient of "*" is shown as a blank field for the user to fill in. The label shows only the
// file name, while adjunto_ keeps the full path that Mensaje hands on.
void EnviarCorreoElectronico::Preparar(const plataforma::MensajeCorreo& b) {
    TxtPara->setText(b.para == QLatin1String("*") ? QString() : b.para);
    TxtAsunto->setText(b.asunto);
    TxtMensaje->setPlainText(b.cuerpo);
    adjunto_ = b.adjunto;
    LblAdjunto->setText(QFileInfo(b.adjunto).fileName());
    LblAviso->hide();
}

plataforma::MensajeCorreo EnviarCorreoElectronico::Mensaje() const {
    return {TxtPara->text().trimmed(), TxtAsunto->text(), TxtMensaje->toPlainText(), adjunto_};
}

// Checks the same trimmed text that Mensaje returns, so the address that passes is the one that
// gets sent.
void EnviarCorreoElectronico::Enviar_Click() {
    if (!plataforma::DirecciónCorreoVálida(TxtPara->text().trimmed())) {
        LblAviso->setText(QStringLiteral("Escriba la dirección de correo del destinatario."));
        LblAviso->show();
        TxtPara->setFocus();
        return;
    }
    accept();
}

std::optional<plataforma::MensajeCorreo> RedactarConVentana(const plataforma::MensajeCorreo& borrador) {
    EnviarCorreoElectronico v(QApplication::activeWindow());
    v.Preparar(borrador);
    if (v.exec() != QDialog::Accepted) return std::nullopt;
    return v.Mensaje();
}

RedactorCorreo& RedactorActual() {
    static RedactorCorreo r = RedactarConVentana;
    return r;
}

// Moves the current redactor into anterior_ and fills the shared slot again at once; the
// destructor moves it back. Nested objects must therefore end in reverse order of creation, as
// locals do.
RedactorDePrueba::RedactorDePrueba(RedactorCorreo r) : anterior_(std::move(RedactorActual())) {
    RedactorActual() = std::move(r);
}
RedactorDePrueba::~RedactorDePrueba() { RedactorActual() = std::move(anterior_); }

bool EnviarDocumentoPorCorreo(plataforma::DocumentoTexto& documento, const QString& nombreBase, const QString& destino,
                              const QString& asunto, QString* error, bool pdfA) {
    if (error) error->clear();
    QString e;
    // Read before anything is written or asked, so a missing account ends here and the user has
    // not composed a message in vain.
    const std::optional<plataforma::AjustesCorreo> cuenta = plataforma::LeerAjustesCorreo(&e);
    if (!cuenta) {
        if (error) *error = e;
        return false;
    }
    // The destructor deletes the folder with the PDF in it, so this object has to stay in scope
    // until the sending in the last line has returned.
    QTemporaryDir carpeta;
    if (!carpeta.isValid()) {
        if (error) *error = QStringLiteral("No se pudo crear la carpeta temporal del correo.");
        return false;
    }
    QString nombre = NombreArchivoSeguro(nombreBase.trimmed());
    if (nombre.isEmpty()) nombre = QStringLiteral("documento");
    const QString ruta = carpeta.filePath(nombre + QStringLiteral(".pdf"));
    if (!GuardarSegúnExtensión(ruta, documento, pdfA, &e)) {
        if (error) *error = e;
        return false;
    }
    const std::optional<plataforma::MensajeCorreo> mensaje =
        RedactorActual()(plataforma::MensajeCorreo{destino, asunto, QString(), ruta});
    if (!mensaje) return false;  // cancelled: nothing sent, nothing to say
    return EnviarEnSegundoPlano(*cuenta, *mensaje, error);
}

bool EnviarEnSegundoPlano(const plataforma::AjustesCorreo& cuenta, const plataforma::MensajeCorreo& mensaje,
                          QString* error) {
    // The server may take long to answer (or never): the message goes out on a
    // thread of its own while the screen keeps painting and its timers keep
    // running; a notice that blocks the other windows says what is going on.
    struct Resultado {
        bool enviado = false;
        QString error;
    };
    auto resultado = std::make_shared<Resultado>();
    QEventLoop espera;
    QWidget aviso(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    aviso.setObjectName(QStringLiteral("AvisoEnviandoCorreo"));
    aviso.setWindowTitle(QStringLiteral("Enviar correo"));
    aviso.setWindowModality(Qt::ApplicationModal);
    auto* capa = new QVBoxLayout(&aviso);
    auto* texto = new QLabel(QStringLiteral("Enviando el correo a %1…").arg(mensaje.para.trimmed()), &aviso);
    texto->setObjectName(QStringLiteral("LblEnviando"));
    capa->addWidget(texto);
    aviso.resize(std::max(320, texto->sizeHint().width() + 40), 70);
    aviso.show();
    // Account, message and result pointer are captured by copy; only espera is a reference, which
    // holds because the thread is joined before this function returns.
    std::thread hilo([cuenta, mensaje, resultado, &espera] {
        resultado->enviado = plataforma::EnviarCorreo(cuenta, mensaje, &resultado->error);
        // Queued to the thread that owns espera: if sending ends before exec() has started, the
        // quit waits in the event queue and still ends the loop, whereas a direct call would come
        // too early and be lost.
        QMetaObject::invokeMethod(&espera, &QEventLoop::quit, Qt::QueuedConnection);
    });
    espera.exec();
    // Once the thread has ended, resultado is complete and can be read without a lock.
    hilo.join();
    aviso.hide();
    if (error) *error = resultado->error;
    return resultado->enviado;
}

}  // namespace telarin
