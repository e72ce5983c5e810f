#pragma once
// The printers of the control library: the installed printers, one current
// printer for the whole process, print jobs and the print dialog. The default
// service speaks to the system through QPrinter and QPrintDialog; tests install
// ImpresorasGrabadoras, which records every job instead of printing.
#include "plataforma/documento_texto.h"

#include <QImage>
#include <QPageLayout>
#include <QString>
#include <QStringList>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

class QWidget;

namespace telarin {

enum class DobleCara { No, BordeLargo, BordeCorto };

struct TrabajoImpresión {
    QString impresora;  // device name; empty: the system's default printer
    QPageLayout::Orientation orientación = QPageLayout::Portrait;
    DobleCara dobleCara = DobleCara::No;
    QString nombreDocumento;
};

struct EleccionImpresora {
    QString impresora;
    int copias = 1;
};

class Impresoras {
public:
    virtual ~Impresoras() = default;
    virtual QStringList Instaladas() = 0;
    virtual QString Predeterminada() = 0;
    // Prints the document as one job. False with the reason when it failed.
    virtual bool Imprimir(const TrabajoImpresión& trabajo, plataforma::DocumentoTexto& documento, QString* error) = 0;
    // The print dialog preset with `actual`; nothing when cancelled.
    virtual std::optional<EleccionImpresora> Elegir(QWidget* padre, const QString& actual) = 0;
};

Impresoras& ServicioImpresoras();
void InstalarImpresoras(std::shared_ptr<Impresoras> servicio);

// The current printer of the process (empty: the system's default), shared by
// every print-template control.
QString ImpresoraActual();
void FijarImpresoraActual(const QString& nombre);

class ImpresorasQt : public Impresoras {
public:
    QStringList Instaladas() override;
    QString Predeterminada() override;
    bool Imprimir(const TrabajoImpresión& trabajo, plataforma::DocumentoTexto& documento, QString* error) override;
    std::optional<EleccionImpresora> Elegir(QWidget* padre, const QString& actual) override;
};

// For tests: named printers that record each job (and, when asked, its pages as pictures).
class ImpresorasGrabadoras : public Impresoras {
public:
    struct Grabado {
        TrabajoImpresión trabajo;
        int páginas = 0;
        QString texto;
        std::vector<QImage> imágenes;
    };
    QStringList instaladas{QStringLiteral("Caja"), QStringLiteral("Cocina")};
    std::deque<std::optional<EleccionImpresora>> elecciones;  // answers of the dialog; empty: cancelled
    std::vector<Grabado> trabajos;
    int diálogosMostrados = 0;
    bool guardarImágenes = false;
    bool fallar = false;  // every job fails, like a printer that went away

    QStringList Instaladas() override { return instaladas; }
    QString Predeterminada() override { return instaladas.value(0); }
    bool Imprimir(const TrabajoImpresión& trabajo, plataforma::DocumentoTexto& documento, QString* error) override;
    std::optional<EleccionImpresora> Elegir(QWidget* padre, const QString& actual) override;
};

// Installs recording printers for the life of the object and puts the previous service back.
class ImpresorasDePrueba {
public:
    ImpresorasDePrueba();
    ~ImpresorasDePrueba();
    ImpresorasGrabadoras* operator->() { return grabadoras_.get(); }
    ImpresorasGrabadoras& operator*() { return *grabadoras_; }

private:
    std::shared_ptr<ImpresorasGrabadoras> grabadoras_;
    std::shared_ptr<Impresoras> anterior_;
    QString impresoraAnterior_;
};

}  // namespace telarin
