/*
 * Keeps the printer service and the current printer name for the whole process, and carries out
 * jobs either on a real printer or into a list of records. Both ways of printing put the job's
 * orientation into the document's page layout, work on the document, and then put the earlier
 * layout back. ImpresorasDePrueba swaps the shared service and name in its constructor and returns
 * them in its destructor, so nested objects must end in the reverse order of their creation.
 */
#include "telarin/informes/impresoras.h"

#include "plataforma/paginador.h"

#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace telarin {

namespace {

// Built on first use, so no other file's static initialisation order matters. The reference lets
// InstalarImpresoras replace the pointer itself.
std::shared_ptr<Impresoras>& Servicio() {
    static std::shared_ptr<Impresoras> s = std::make_shared<ImpresorasQt>();
    return s;
}

QString& Actual() {
    static QString nombre;
    return nombre;
}

// Works on a copy; the document's layout changes only where a caller assigns the result.
QPageLayout DiseñoConOrientación(const plataforma::DocumentoTexto& d, QPageLayout::Orientation o) {
    QPageLayout l = d.página;
    l.setOrientation(o);
    return l;
}

}  // namespace

// The reference lasts only while that service stays installed or is owned elsewhere, so fetch it
// again rather than keep it.
Impresoras& ServicioImpresoras() { return *Servicio(); }
void InstalarImpresoras(std::shared_ptr<Impresoras> servicio) {
    // A null pointer brings back the system printers, so Servicio always holds an object and
    // ServicioImpresoras needs no check.
    Servicio() = servicio ? std::move(servicio) : std::make_shared<ImpresorasQt>();
}

QString ImpresoraActual() { return Actual(); }
void FijarImpresoraActual(const QString& nombre) { Actual() = nombre; }

QStringList ImpresorasQt::Instaladas() { return QPrinterInfo::availablePrinterNames(); }
QString ImpresorasQt::Predeterminada() { return QPrinterInfo::defaultPrinterName(); }

bool ImpresorasQt::Imprimir(const TrabajoImpresión& trabajo, plataforma::DocumentoTexto& documento, QString* error) {
    QPrinter impresora(QPrinter::HighResolution);
    if (!trabajo.impresora.isEmpty()) impresora.setPrinterName(trabajo.impresora);
    // Refused before any painting, so no job is begun for an unavailable printer.
    if (!impresora.isValid()) {
        if (error) *error = QStringLiteral("La impresora «%1» no está disponible.").arg(trabajo.impresora);
        return false;
    }
    impresora.setDocName(trabajo.nombreDocumento);
    // TrabajoImpresión carries no copy count; a caller who wants several copies must send several
    // jobs.
    impresora.setCopyCount(1);
    impresora.setFullPage(true);
    impresora.setDuplex(trabajo.dobleCara == DobleCara::BordeLargo   ? QPrinter::DuplexLongSide
                        : trabajo.dobleCara == DobleCara::BordeCorto ? QPrinter::DuplexShortSide
                                                                     : QPrinter::DuplexNone);
    QPageLayout diseño = DiseñoConOrientación(documento, trabajo.orientación);
    // Only the device layout loses its margins, with full-page painting measured from the sheet's
    // corner; the document keeps its own in página.
    diseño.setMargins(QMarginsF(0, 0, 0, 0));
    impresora.setPageLayout(diseño);
    const QPageLayout original = documento.página;
    documento.página = DiseñoConOrientación(documento, trabajo.orientación);
    const bool ok = plataforma::PintarEnDispositivo(documento, impresora, error);
    documento.página = original;
    return ok;
}

// The choice is only returned. It becomes the current printer when a caller passes it to
// FijarImpresoraActual.
std::optional<EleccionImpresora> ImpresorasQt::Elegir(QWidget* padre, const QString& actual) {
    QPrinter impresora;
    if (!actual.isEmpty()) impresora.setPrinterName(actual);
    QPrintDialog diálogo(&impresora, padre);
    diálogo.setOption(QAbstractPrintDialog::PrintToFile, false);
    if (diálogo.exec() != QDialog::Accepted) return std::nullopt;
    return EleccionImpresora{impresora.printerName(), std::max(1, impresora.copyCount())};
}

bool ImpresorasGrabadoras::Imprimir(const TrabajoImpresión& trabajo, plataforma::DocumentoTexto& documento,
                                    QString* error) {
    // A failed job leaves no record and does not touch the document.
    if (fallar) {
        if (error) *error = QStringLiteral("La impresora «%1» no responde.").arg(trabajo.impresora);
        return false;
    }
    Grabado g;
    g.trabajo = trabajo;
    const QPageLayout original = documento.página;
    documento.página = DiseñoConOrientación(documento, trabajo.orientación);
    // Counted after the orientation is set, since the page shape decides how many pages there are.
    g.páginas = plataforma::Paginador(documento).Páginas();
    g.texto = documento.TextoPlano();
    if (guardarImágenes)
        for (int p = 1; p <= g.páginas; ++p) g.imágenes.push_back(plataforma::ImagenPágina(documento, p, 150));
    documento.página = original;
    trabajos.push_back(std::move(g));
    return true;
}

std::optional<EleccionImpresora> ImpresorasGrabadoras::Elegir(QWidget*, const QString&) {
    // Cancelled dialogs count too. Each call uses up one queued answer, and a queued empty answer
    // is also a cancellation.
    ++diálogosMostrados;
    if (elecciones.empty()) return std::nullopt;
    auto e = elecciones.front();
    elecciones.pop_front();
    return e;
}

// The printer name is saved in the initialiser list, before the body clears it, and the old
// service before its replacement goes in.
ImpresorasDePrueba::ImpresorasDePrueba()
    : grabadoras_(std::make_shared<ImpresorasGrabadoras>()), impresoraAnterior_(ImpresoraActual()) {
    anterior_ = Servicio();
    InstalarImpresoras(grabadoras_);
    FijarImpresoraActual(QString());
}

ImpresorasDePrueba::~ImpresorasDePrueba() {
    InstalarImpresoras(anterior_);
    FijarImpresoraActual(impresoraAnterior_);
}

}  // namespace telarin
