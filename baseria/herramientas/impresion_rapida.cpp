#include "baseria/herramientas/impresion_rapida.h"

#include "baseria/formularios/modal.h"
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
    Timer1->start();
    BarrT->setTítulo(QStringLiteral("IMPRIMIENDO ") + título.toUpper() + QStringLiteral("......"));
    bool ok = false;
    const int id = idImpresión.trimmed().toInt(&ok);
    if (!ok || id < 1 || id > 32767) return false;
    return VistaPrevia->VistaPrevia(id, idRegistro, fecha);
}

void ImpresiónRápida::Mostrar() {
    MostrarModal(*this);
    Timer1->stop();
}

bool ImpresiónRápida::VerVistaPrevia(const QString& IdImpresión, const QString& IdRegistro, const QString& Fecha,
                                     const QString& Nombre, int SwSelImpresora) {
    bool ok = Cargar(IdImpresión, IdRegistro, Fecha, Nombre);
    if (ok) {
        ok = SwSelImpresora != 0 ? VistaPrevia->ImprimirArchivo()
                                 : VistaPrevia->ImprimirxDispositivo(telarin::ImpresoraActual());
    }
    Mostrar();
    return ok;
}

bool ImpresiónRápida::CrearDocumentoPDF(const QString& IdImpresión, const QString& IdRegistro, const QString& Fecha,
                                        const QString& Ruta) {
    bool ok = Cargar(IdImpresión, IdRegistro, Fecha, Ruta);
    if (ok) ok = !VistaPrevia->CrearPDFAutomatico(Ruta).isEmpty();
    Mostrar();
    return ok;
}

}  // namespace baseria
