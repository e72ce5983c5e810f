#include "baseria/herramientas/impresion_rapida.h"

#include "baseria/formularios/modal.h"
#include "plataforma/dialogos.h"
#include "telarin/barras/barrt.h"
#include "telarin/informes/impresion_diseno.h"
#include "telarin/informes/impresoras.h"

#include <QTimer>

namespace baseria {

ImpresiónRápida::ImpresiónRápida(QWidget* padre) : SubFormulario(padre) {
    FijarTamañoTwips(5100, 480);
    CrearBarrT(QStringLiteral("IMPRIMIENDO.........."), QStringLiteral("0;Cerrar;"), {IconoBarra::Salir});
    VistaPrevia = new telarin::ImpresiónDiseño(this);
    VistaPrevia->setGeometry(0, PxY(480), PxX(5100), PxY(3000));
    VistaPrevia->hide();
    Timer1 = new QTimer(this);
    Timer1->setSingleShot(true);
    Timer1->setInterval(2000);
    QObject::connect(Timer1, &QTimer::timeout, this, [this] { done(0); });
}

void ImpresiónRápida::Operación(int) { done(0); }

bool ImpresiónRápida::Cargar(const QString& idImpresión, const QString& idRegistro, const QString& fecha,
                             const QString& título) {
    BarrT->setTítulo(QStringLiteral("IMPRIMIENDO ") + título.toUpper() + QStringLiteral("......"));
    bool ok = false;
    const int id = idImpresión.trimmed().toInt(&ok);
    if (!ok || id < 1 || id > 32767) return false;
    return VistaPrevia->VistaPrevia(id, idRegistro, fecha);
}

// The strip shows once the job has ended and closes itself two seconds after
// it showed. Its timer starts only then: a timer started before the job would
// run out during a long job or its error message and leave the strip open.
void ImpresiónRápida::Mostrar() {
    Timer1->start();
    MostrarModal(*this);
    Timer1->stop();
}

bool ImpresiónRápida::VerVistaPrevia(const QString& IdImpresión, const QString& IdRegistro, const QString& Fecha,
                                     const QString& Nombre, int SwSelImpresora) {
    // A failed job has shown its message: no strip follows it.
    if (!Cargar(IdImpresión, IdRegistro, Fecha, Nombre)) return false;
    if (telarin::ServicioImpresoras().Instaladas().isEmpty()) return SinImpresora(Nombre);
    const bool ok = SwSelImpresora != 0 ? VistaPrevia->ImprimirArchivo()
                                        : VistaPrevia->ImprimirxDispositivo(telarin::ImpresoraActual());
    if (ok) Mostrar();
    return ok;
}

bool ImpresiónRápida::SinImpresora(const QString& nombre) {
    if (plataforma::MsgBox(QStringLiteral("No hay ninguna impresora instalada.\n¿Desea ver el documento y guardarlo "
                                          "como PDF?"),
                           plataforma::SíNo + plataforma::Pregunta, QStringLiteral("Impresión")) != plataforma::Sí)
        return false;
    VistaPreviaDocumento vista(*VistaPrevia, nombre, this);
    return vista.Mostrar();
}

bool ImpresiónRápida::CrearDocumentoPDF(const QString& IdImpresión, const QString& IdRegistro, const QString& Fecha,
                                        const QString& Ruta) {
    if (!Cargar(IdImpresión, IdRegistro, Fecha, Ruta)) return false;
    const bool ok = !VistaPrevia->CrearPDFAutomatico(Ruta).isEmpty();
    if (ok) Mostrar();
    return ok;
}

// ---------------------------------------------------------------------------

VistaPreviaDocumento::VistaPreviaDocumento(telarin::ImpresiónDiseño& documento, const QString& nombre, QWidget* padre)
    : SubFormulario(padre), documento_(documento), nombre_(nombre) {
    FijarTamañoTwips(9000, 10500);
    CrearBarrT(QStringLiteral("VISTA PREVIA ") + nombre.toUpper(), QStringLiteral("0|0;Cerrar|Guardar como PDF;|"),
               {IconoBarra::Salir, IconoBarra::Grabar});
    setWindowTitle(QStringLiteral("Vista previa"));
    // The control that loaded the document shows it here while the preview is open.
    dueño_ = documento.parentWidget();
    Vista = &documento;
    Vista->setParent(this);
    Vista->setZoom(75);
    Vista->setGeometry(0, BarrT->height(), width(), height() - BarrT->height());
    Vista->show();
}

void VistaPreviaDocumento::showEvent(QShowEvent* e) {
    SubFormulario::showEvent(e);
    Vista->setZoom(Vista->Zoom());  // draws the pages now that they show
}

VistaPreviaDocumento::~VistaPreviaDocumento() {
    Vista->hide();
    Vista->setParent(dueño_);
}

bool VistaPreviaDocumento::Mostrar() {
    guardado_ = false;
    MostrarModal(*this);
    return guardado_;
}

void VistaPreviaDocumento::Operación(int índice) {
    if (índice == 1) {
        // The file dialog offers PDF first; the document written is the one shown.
        if (documento_.CreateArchivo(nombre_.isEmpty() ? QStringLiteral("*") : nombre_).isEmpty()) return;
        guardado_ = true;
    }
    done(guardado_ ? 1 : 0);
}

}  // namespace baseria
