/*
 * Loads a print template, fills it with a record, draws its pages and sends the result to a
 * printer, a file or e-mail. MostrarDocumento loads and VistaPrevia also fills, while ImprimirGrid
 * builds the document from a report instead; all of them leave it in documento_, with its name and
 * print options in estado_. The flag listo_ links the two halves: loading sets it, a failed load
 * or fill clears it, and printing, exporting and mailing first ask ListoParaImprimir. Failures
 * pass through Falla, which keeps the message and shows it.
 */
#include "telarin/informes/impresion_diseno.h"

#include "comun/funciones_standar.h"
#include "plataforma/configuracion.h"
#include "plataforma/dialogos.h"
#include "plataforma/paginador.h"
#include "telarin/informes/complementos.h"
#include "telarin/informes/enviar_correo.h"
#include "telarin/informes/llenar_datos_combinados.h"
#include "telarin/nucleo/sesion.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace telarin {

namespace {
const QString kTítuloImpresión = QStringLiteral("Impresión");
}

ImpresiónDiseño::ImpresiónDiseño(QWidget* padre) : QWidget(padre) {
    auto* capa = new QVBoxLayout(this);
    capa->setContentsMargins(0, 0, 0, 0);
    área_ = new QScrollArea(this);
    área_->setAlignment(Qt::AlignHCenter);
    área_->setBackgroundRole(QPalette::Dark);
    páginas_ = new QLabel;
    // The scroll area takes ownership of the label, which is why it is created without a parent.
    área_->setWidget(páginas_);
    capa->addWidget(área_);
    // The workstation's print settings: which edge two-sided prints turn on, and
    // whether PDF files are written as PDF/A (exports and mail attachments).
    auto marca = [](const char* clave) {
        // "1" and "true" in any letter case switch the setting on; a missing setting reads as "0",
        // which is off.
        const QString v = plataforma::LeerAjuste(AplicaciónControles(), QStringLiteral("Impresión"), QString::fromUtf8(clave),
                                                 QStringLiteral("0")).trimmed();
        return v == QLatin1String("1") || v.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
    };
    bordeCorto_ = marca("DobleCaraBordeCorto");
    pdfA_ = marca("ExportarPDFA");
}

ImpresiónDiseño::~ImpresiónDiseño() = default;

// The zoom is a percentage; zero or a negative value falls back to 100, so the page size in
// Refrescar stays above zero.
void ImpresiónDiseño::setZoom(double z) {
    zoom_ = z > 0 ? z : 100;
    Refrescar();
}

// The answer is false in every case, so a caller can report and leave in one statement with
// "return Falla(...)".
bool ImpresiónDiseño::Falla(const QString& mensaje, const QString& título) {
    error_ = mensaje;
    plataforma::MsgBox(mensaje, plataforma::Crítico, título.isEmpty() ? kTítuloImpresión : título);
    return false;
}

void ImpresiónDiseño::LimpiarDocumento() {
    documento_.Limpiar();
    listo_ = false;
    Refrescar();
}

bool ImpresiónDiseño::MostrarDocumento(const QString& IdImpresión_A) {
    combinar_ = 0;
    // Readiness is withdrawn before anything can fail, so an earlier document can't be printed
    // after a bad id or a failed load.
    listo_ = false;
    error_.clear();
    bool ok = false;
    const int id = IdImpresión_A.trimmed().toInt(&ok);
    if (!ok) return Falla(QStringLiteral("«%1» no es un número de plantilla.").arg(IdImpresión_A));
    QString e;
    if (CargarDocumentoImpresión(id, documento_, estado_, &e) != ResultadoCarga::Cargada) {
        Refrescar();
        return Falla(e);
    }
    const QString s = comun::Campo_MT(documento_.título, 0, QStringLiteral(";"));
    // The template merges with data when the first ';' field of its settings names a source; an
    // empty field or "-1" means it has none.
    combinar_ = (!s.isEmpty() && s != QLatin1String("-1")) ? 1 : 0;
    listo_ = true;
    Refrescar();
    return true;
}

// Loads the template and then fills it with the record. Painting is held back meanwhile so the
// unfilled template does not flash on screen; no path returns before updates are enabled again.
bool ImpresiónDiseño::VistaPrevia(int IdImpresión_A, const QString& IdRegistro_A, const QString&) {
    registro_ = IdRegistro_A;
    setUpdatesEnabled(false);
    bool ok = MostrarDocumento(QString::number(IdImpresión_A));
    if (ok) {
        QString e;
        if (!LlenarDatosCombinados(documento_, registro_, &e)) {
            // The document is loaded but perhaps only partly filled, so it must not count as
            // printable.
            listo_ = false;
            ok = Falla(e, QStringLiteral("Error en los campos"));
        }
    }
    editar_ = 1;
    setUpdatesEnabled(true);
    Refrescar();
    return ok;
}

void ImpresiónDiseño::ImprimirGrid(const GridInforme& Datos, const std::vector<TítuloInforme>& Columnas, int IdFormularioAux,
                                   int IdInformeAux, const QString& Inf_Informe, int IdEmpresa) {
    combinar_ = 0;
    error_.clear();
    registro_.clear();
    // A report has no template behind it, so the previous template's id and options are dropped.
    // The name is the part of Inf_Informe before the first '|': "Ventas|2" gives "Ventas", later
    // used as the print job's name and the suggested file name. With registro_ empty, that file
    // name gets no document number.
    estado_ = EstadoPlantilla();
    estado_.nombre = Inf_Informe.section(u'|', 0, 0);
    setUpdatesEnabled(false);
    TranscribirInforme(Datos, Columnas, IdFormularioAux, IdInformeAux, Inf_Informe, IdEmpresa, documento_);
    listo_ = true;
    editar_ = 0;
    setUpdatesEnabled(true);
    Refrescar();
}

bool ImpresiónDiseño::ListoParaImprimir() {
    if (listo_) return true;
    if (error_.isEmpty()) return Falla(QStringLiteral("No hay un documento cargado para imprimir."));
    return false;  // the failure that left it unready was already shown
}

// Sends one job per copy and stops at the first that fails: if the second of three fails, the
// first has already gone to the printer and the answer is false.
bool ImpresiónDiseño::ImprimirCopias(int copias, const TrabajoImpresión& trabajo) {
    for (int i = 0; i < copias; ++i) {
        QString e;
        if (!ServicioImpresoras().Imprimir(trabajo, documento_, &e)) return Falla(e);
    }
    return true;
}

bool ImpresiónDiseño::ImprimirxDispositivo(const QString& InfDispositivo) {
    if (!ListoParaImprimir()) return false;
    // "copies|device"; a bare device name is that device, one copy.
    int copias = 1;
    QString dispositivo = InfDispositivo.trimmed();
    if (InfDispositivo.contains(QLatin1Char('|'))) {
        bool ok = false;
        // "3|Caja" asks for three copies; "0|Caja" and "x|Caja" fall back to one, and "-2|Caja" is
        // refused.
        copias = InfDispositivo.section(QLatin1Char('|'), 0, 0).trimmed().toInt(&ok);
        if (!ok || copias == 0) copias = 1;
        if (copias < 0) return Falla(QStringLiteral("El número de copias %1 no es válido.").arg(copias));
        dispositivo = InfDispositivo.section(QLatin1Char('|'), 1, 1).trimmed();
    }
    const QStringList instaladas = ServicioImpresoras().Instaladas();
    if (instaladas.isEmpty()) return Falla(QStringLiteral("No hay ninguna impresora instalada."));
    // An empty device or "-1" keeps the current printer. Another one must be installed, compared
    // without regard to case, and is then set under its installed spelling; it is not set back
    // here, so later prints use it too.
    if (!dispositivo.isEmpty() && dispositivo != QLatin1String("-1") &&
        dispositivo.compare(ImpresoraActual(), Qt::CaseInsensitive) != 0) {
        QString hallada;
        for (const QString& n : instaladas)
            if (n.compare(dispositivo, Qt::CaseInsensitive) == 0) hallada = n;
        if (hallada.isEmpty()) return Falla(QStringLiteral("La impresora «%1» no está instalada.").arg(dispositivo));
        FijarImpresoraActual(hallada);
    }
    TrabajoImpresión t;
    t.impresora = ImpresoraActual();
    t.orientación = documento_.página.orientation();
    // The template decides whether to print on both sides; the workstation's setting only chooses
    // the edge.
    t.dobleCara = estado_.dobleCara == 1 ? (bordeCorto_ ? DobleCara::BordeCorto : DobleCara::BordeLargo) : DobleCara::No;
    t.nombreDocumento = estado_.nombre;
    const bool ok = ImprimirCopias(copias, t);
    // Raised even when a copy failed, but not when the method left earlier, as with a printer that
    // is not installed.
    Unload(0);
    return ok;
}

// Prints without asking, on the current printer and with the copies in copias_, which a previous
// ImprimirArchivo may have changed.
bool ImpresiónDiseño::ImpresiónRápida(const QString&) {
    if (!ListoParaImprimir()) return false;
    TrabajoImpresión t;
    t.impresora = ImpresoraActual();
    t.orientación = documento_.página.orientation();
    t.nombreDocumento = estado_.nombre;
    const bool ok = ImprimirCopias(copias_, t);
    Unload(1);
    return ok;
}

bool ImpresiónDiseño::ImprimirArchivo() {
    if (!ListoParaImprimir()) return false;
    if (ServicioImpresoras().Instaladas().isEmpty()) return Falla(QStringLiteral("No hay ninguna impresora instalada."));
    const auto elección = ServicioImpresoras().Elegir(window(), ImpresoraActual());
    if (!elección) return false;  // cancelled: nothing printed
    // A choice without a printer name keeps the current one; the printer and the copies chosen
    // stay in force for later prints.
    if (!elección->impresora.isEmpty()) FijarImpresoraActual(elección->impresora);
    copias_ = std::max(1, elección->copias);
    TrabajoImpresión t;
    t.impresora = ImpresoraActual();
    t.orientación = documento_.página.orientation();
    t.nombreDocumento = estado_.nombre;
    const bool ok = ImprimirCopias(copias_, t);
    Unload(0);
    return ok;
}

QString ImpresiónDiseño::NombreDesdePlantilla(const QString& nombre) const {
    if (nombre == QLatin1String("*")) return NombreArchivoSeguro(estado_.nombre + QStringLiteral("_"));
    return nombre;
}

// The save dialog opens in the user's documents folder on the document's kind
// (the template's name) and number, "Factura punto de venta 1001.pdf"; a
// path the caller gives stays as it is.
QString ImpresiónDiseño::RutaSugerida(const QString& nombre) const {
    if (QFileInfo(nombre).isAbsolute()) return nombre;
    QString tipo = estado_.nombre.trimmed();
    // Without a template name the file is called after the name passed, or "Documento" when that
    // is the "*" placeholder.
    if (tipo.isEmpty()) tipo = nombre == QLatin1String("*") ? QStringLiteral("Documento") : nombre.trimmed();
    const QString número = registro_.trimmed().isEmpty() ? QString() : NúmeroDocumento(documento_, registro_);
    QString carpeta = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (carpeta.isEmpty()) carpeta = QDir::homePath();
    return QDir(carpeta).filePath(NombreArchivoSeguro(número.isEmpty() ? tipo : tipo + u' ' + número) +
                                  QStringLiteral(".pdf"));
}

// Answers the name, not the path: the path chosen in the dialog is kept in rutaExportada_. That is
// cleared first, so a cancelled or refused export does not leave the path of an earlier one.
QString ImpresiónDiseño::CreateArchivo(const QString& NombreArchivo) {
    rutaExportada_.clear();
    if (!ListoParaImprimir()) return QString();
    const QString nombre = NombreDesdePlantilla(NombreArchivo);
    rutaExportada_ = ExportarConDiálogo(RutaSugerida(NombreArchivo), documento_, pdfA_);
    return rutaExportada_.isEmpty() ? QString() : nombre;
}

// Writes straight to the path given, without a dialog, and leaves rutaExportada_ as it was.
QString ImpresiónDiseño::CrearPDFAutomatico(const QString& NombreArchivo) {
    if (!ListoParaImprimir()) return QString();
    QString e;
    if (!GuardarSegúnExtensión(NombreArchivo, documento_, pdfA_, &e)) {
        Falla(e);
        return QString();
    }
    return NombreArchivo;
}

bool ImpresiónDiseño::EnviarPorCorreo(const QString& NombreArchivo, const QString& EmailDestino,
                                      const QString& Asunto_A) {
    if (!ListoParaImprimir()) return false;
    QString e;
    if (EnviarDocumentoPorCorreo(documento_, NombreDesdePlantilla(NombreArchivo), EmailDestino, Asunto_A, &e, pdfA_))
        return true;
    if (e.isEmpty()) return false;  // the user cancelled
    return Falla(e, QStringLiteral("Enviar correo"));
}

bool ImpresiónDiseño::GrabarDocumento() {
    QString e;
    if (!GrabarDocumentoImpresión(documento_, estado_, &e)) return Falla(e);
    return true;
}

// Commands 71 and 73 are handled here; the others go to the designer's ComandosEditor. If none was
// set, they only repaint and take the focus.
void ImpresiónDiseño::EjecutarFunción(int IdFunción, const QString& Propiedades) {
    if (IdFunción == 71) {
        const int id = creador_ ? creador_() : 0;
        if (id > 0) {
            // The order matters: the host loads the new template while this event runs, and
            // loading replaces documento_, so its settings can be cleared only afterwards. Pending
            // events are handled in between.
            NuevoDocumento(id);
            QCoreApplication::processEvents();
            documento_.título.clear();
            combinar_ = 0;
        }
    } else if (IdFunción == 73) {
        GrabarDocumento();
    } else if (comandos_) {
        comandos_->Ejecutar(IdFunción, Propiedades, documento_);
        if (IdFunción == 120) {
            // The data source may have changed: the template merges when it has one.
            const QString s = comun::Campo_MT(documento_.título, 0, QStringLiteral(";"));
            combinar_ = (!s.isEmpty() && s != QLatin1String("-1")) ? 1 : 0;
        }
    }
    Refrescar();
    setFocus();
}

// Paints all pages, one below the other, into a single image shown by the label. Nothing is drawn
// while the control is hidden, so a document loaded before then needs another call once it is
// visible.
void ImpresiónDiseño::Refrescar() {
    if (!páginas_ || !isVisible()) return;
    plataforma::Paginador p(documento_);
    const int n = p.Páginas();
    // Pixels per inch on screen: 96 at 100 %, 144 at 150 %. The page size is converted from
    // document units through inches, so a page 8.5 inches wide takes 816 pixels at 100 %.
    const double ppp = 96.0 * zoom_ / 100.0;
    const QSizeF tamaño = p.TamañoPágina() * (ppp / plataforma::UnidadesPorPulgada);
    const int separación = 12;
    // Leaves a grey margin of 12 pixels around and between the pages: two pages of 816 by 1056
    // need 840 by 2 * 1068 + 12 = 2148.
    QImage lienzo(int(tamaño.width()) + 2 * separación, n * (int(tamaño.height()) + separación) + separación,
                  QImage::Format_RGB32);
    lienzo.fill(QColor(0x80, 0x80, 0x80));
    QPainter pintor(&lienzo);
    for (int i = 1; i <= n; ++i) {
        // Pages count from 1, so the first starts at 12 and, with a height of 1056, the second at
        // 1080.
        const QPointF origen(separación, separación + (i - 1) * (tamaño.height() + separación));
        pintor.fillRect(QRectF(origen, tamaño), Qt::white);
        // Saving and restoring keeps one page's shift, and any state its painting changes, from
        // reaching the next page.
        pintor.save();
        pintor.translate(origen);
        p.PintarPágina(pintor, i, ppp);
        pintor.restore();
    }
    pintor.end();
    páginas_->setPixmap(QPixmap::fromImage(lienzo));
    // The scroll area does not resize its widget by itself, so the label must take the image's
    // size for the scroll bars to cover all pages.
    páginas_->resize(lienzo.size());
}

}  // namespace telarin
