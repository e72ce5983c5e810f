#include "vendora/dialogos/revisar_conexion.h"

#include "basedatos/basedatos.h"
#include "baseria/abridores/registro_abridores.h"
#include "baseria/formularios/llenar_formularios.h"
#include "baseria/formularios/modal.h"
#include "baseria/sesion/ingreso.h"
#include "comun/conexion_compartida.h"
#include "telarin/barras/barrt.h"
#include "telarin/nucleo/configuracion_respaldo.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

namespace vendora {

// --- ConexiónRecuperable ---

ConexiónRecuperable::ConexiónRecuperable(std::shared_ptr<plataforma::Conexión> actual, plataforma::DatosConexión datos)
    : actual_(actual ? std::move(actual) : plataforma::ConexiónSinAbrir()), datos_(std::move(datos)) {}

std::shared_ptr<plataforma::Conexión> ConexiónRecuperable::Envolver(std::shared_ptr<plataforma::Conexión> actual) {
    if (std::dynamic_pointer_cast<ConexiónRecuperable>(actual)) return actual;
    return std::make_shared<ConexiónRecuperable>(std::move(actual), baseria::DatosÚltimaConexión());
}

bool ConexiónRecuperable::Reabrir(int segundos, QString* razón) {
    plataforma::DatosConexión d = datos_;
    d.segundosEspera = segundos;
    try {
        std::shared_ptr<plataforma::Conexión> nueva = basedatos::AbrirBaseDatosEmpresa(d);
        // The old connection is released once, here; a dead one is never closed again.
        actual_ = std::move(nueva);
        return true;
    } catch (const std::exception& e) {
        if (razón) *razón = QString::fromUtf8(e.what());
        return false;
    }
}

plataforma::Registros ConexiónRecuperable::ConsultarMotor(const QString& sql, const plataforma::Valores& v) {
    return actual_->Consultar(sql, v);
}
plataforma::Registros ConexiónRecuperable::ConsultarMotorSóloLectura(const QString& sql, const plataforma::Valores& v) {
    return actual_->ConsultarSóloLectura(sql, v);
}
long long ConexiónRecuperable::EjecutarMotor(const QString& sql, const plataforma::Valores& v) {
    return actual_->Ejecutar(sql, v);
}

// --- RevisarConexiónFrm ---

namespace {
constexpr int kSegundosIntento = 4;
}

RevisarConexiónFrm::RevisarConexiónFrm(QWidget* padre) : QDialog(padre) {
    setWindowTitle(QStringLiteral("Conexión"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint);
    setStyleSheet(QStringLiteral("QDialog{background:white}"));
    resize(baseria::PxX(5400), baseria::PxY(2200));
    Lbl = new QLabel(QStringLiteral("Revisando la conexión"), this);
    Lbl->setAlignment(Qt::AlignCenter);
    Lbl->setWordWrap(true);
    Lbl->setFont(QFont(QStringLiteral("Liberation Sans"), 11, QFont::Bold));
    Lbl->setStyleSheet(QStringLiteral("color:#263238"));
    baseria::UbicarTwips(Lbl, 240, 240, 4920, 900);
    const char* textos[] = {"Terminar programa", "Aceptar"};
    for (int i = 0; i < 2; ++i) {
        auto* b = new QPushButton(QString::fromUtf8(textos[i]), this);
        b->setStyleSheet(i == 0 ? QStringLiteral("QPushButton{background:#B71C1C;color:white;font-weight:bold;border-radius:3px}")
                                : QStringLiteral("QPushButton{background:#1565C0;color:white;font-weight:bold;border-radius:3px}"));
        baseria::UbicarTwips(b, 300 + i * 2600, 1400, 2200, 480);
        connect(b, &QPushButton::clicked, this, [this, i] { Cmd_Click(i); });
        Cmd[std::size_t(i)] = b;
    }
    TmrConexión = new QTimer(this);
    TmrConexión->setInterval(10000);
    connect(TmrConexión, &QTimer::timeout, this, [this] { TmrConexión_Timer(); });
    TmrInf = new QTimer(this);
    TmrInf->setInterval(10000);
    TmrInf->setSingleShot(true);
    connect(TmrInf, &QTimer::timeout, this, [this] { TmrInf_Timer(); });
    TmrConexión->start();
}

int RevisarConexiónFrm::ProbarConexión() {
    std::shared_ptr<plataforma::Conexión> c = comun::ConexiónCompartida();
    auto r = std::dynamic_pointer_cast<ConexiónRecuperable>(c);
    if (!r) {
        // A connection that cannot be reopened in place is wrapped first, so that
        // the next holders get the one that can.
        r = std::static_pointer_cast<ConexiónRecuperable>(ConexiónRecuperable::Envolver(c));
        comun::FijarConexiónCompartida(r);
    }
    return r->Reabrir(kSegundosIntento) ? 1 : 0;
}

void RevisarConexiónFrm::TmrConexión_Timer() {
    if (TmrInf->isActive()) return;
    if (ProbarConexión() != 1) return;
    TmrInf->start();
    Lbl->setText(QStringLiteral("Ya se restauro la conexión se recomienda reiniciar el PC"));
}

void RevisarConexiónFrm::TmrInf_Timer() {
    telarin::ConfiguraciónRespaldo().InformaciónDatos(comun::ConexiónCompartida());
    TmrConexión->stop();
    cerrada_ = true;
    done(0);
}

void RevisarConexiónFrm::Cmd_Click(int índice) {
    TmrConexión->stop();
    TmrInf->stop();
    cerrada_ = true;
    done(0);
    if (índice == 0) QCoreApplication::exit(0);
}

void RevisarConexiónFrm::RevisarConexión() {
    RevisarConexiónFrm d;
    baseria::MostrarModal(d);
}

// --- LlenarRegistrosDatos ---

LlenarRegistrosDatos::LlenarRegistrosDatos(QWidget* padre) : SubFormulario(padre) {
    FijarTamañoTwips(6000, 1000);
    FijarFondo(Qt::white);
    CrearBarrT(QString(), QStringLiteral(";;"), {});
    Progreso = new QProgressBar(this);
    Progreso->setTextVisible(false);
    baseria::UbicarTwips(Progreso, 120, 560, 5760, 300);
    baseria::OrganizarSubFormulario(*this);
}

void LlenarRegistrosDatos::MostrarAvance(double máximo, double valor, const QString& título) {
    BarrT->setTítulo(título);
    show();
    raise();
    Progreso->setMaximum(int(std::llround(máximo)));
    Progreso->setValue(int(std::llround(valor)));
    repaint();
}

void LlenarRegistrosDatos::Iniciar(double máximo, double valor, const QString& título, const QString&) {
    MostrarAvance(máximo, valor, título);
    QCoreApplication::processEvents();
}

void LlenarRegistrosDatos::Finalizar() { close(); }

void RegistrarRevisarConexión() {
    baseria::RegistrarAbridor(QStringLiteral("RevisarConexiónFrm"), [](const QStringList&) {
        RevisarConexiónFrm::RevisarConexión();
        return QString();
    });
}

}  // namespace vendora
