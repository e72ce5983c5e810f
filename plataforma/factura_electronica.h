#pragma once
// The submission layer of electronic invoices: three calls (send an invoice's
// record blocks, send a file, ask a document's status), each answering a 32-bit
// result and writing its answer line into the answer file of the answer folder.
// Two implementations: a shared library named by a setting, loaded at the first
// call (it exports Enviar, EnviarArchivo, EstadoDocumento and CarpetaRespuesta
// with the C calling convention and UTF-8 texts), and the local one, which checks
// every record block and answers without any network.
#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace plataforma {

// The file each call writes in the answer folder.
inline constexpr const char* kArchivoRespuesta = "hkafact21fresult.txt";

class ServicioFacturaElectrónica {
public:
    virtual ~ServicioFacturaElectrónica() = default;
    // Where the next calls write their answer file.
    virtual void CarpetaRespuesta(const QString& carpeta) = 0;
    // textos: URL, two credentials, the ten blocks, the representation switch (14 texts).
    virtual int Enviar(const QStringList& textos, int entero) = 0;
    // textos: URL, two credentials, number, "1", "pdf", "RepresentacionGrafica", "1", e-mail, path (10 texts).
    virtual int EnviarArchivo(const QStringList& textos, int entero) = 0;
    // textos: URL, two credentials, document number (4 texts).
    virtual int EstadoDocumento(const QStringList& textos, int entero) = 0;
};

// The local service: checks the blocks and answers in the answer-file layout
// ("01|code|status|identifier|time||message||"). An accepted document gets an
// identifier (a SHA-384 of its blocks, in hex); a number it already accepted is
// answered "Documento emitido previamente" (result 0); a status query answers the
// identifier or "-1" in field 6; a file that reads as PDF answers 1.
class ServicioLocalFacturaElectrónica : public ServicioFacturaElectrónica {
public:
    void CarpetaRespuesta(const QString& carpeta) override { carpeta_ = carpeta; }
    int Enviar(const QStringList& textos, int entero) override;
    int EnviarArchivo(const QStringList& textos, int entero) override;
    int EstadoDocumento(const QStringList& textos, int entero) override;

private:
    void Responder(const QString& línea) const;
    QString carpeta_;
    QHash<QString, QString> aceptados_;  // document number -> identifier
};

// Checks the ten blocks of an invoice: every record's tag belongs to its block and
// has its fixed number of fields; fixed blocks hold their fixed text. Empty text
// when they are sound, else what is wrong (naming block and record).
QString RevisarBloquesFactura(const QStringList& bloques);

// The fields of the first line of an answer file; an empty list for an empty or
// missing file.
QStringList LeerLíneaRespuesta(const QString& ruta);

// Field n of a "|"-separated line, "-1" when the line has no such field.
QString CampoRespuesta(const QString& línea, int n);

// The answer of ServicioFacturaElectrónicaConfigurado when no library is named.
inline constexpr const char* kSinLibreríaFacturaElectrónica =
    "No hay una librería de facturación electrónica configurada (ajuste LibreriaFacturaElectronica): no se envió nada";

// The service in use: the shared library named by the setting "LibreriaFacturaElectronica"
// of section "FacturaElectronica" (application "Vendora"). Without one, the local
// stand-in answers only when the same section's setting "ServicioLocalDePrueba" is 1
// (tests and demonstrations: nothing reaches the tax service); otherwise null, and
// error says that no library is configured. A library that cannot be loaded, or
// lacks a function, gives null and error.
std::shared_ptr<ServicioFacturaElectrónica> ServicioFacturaElectrónicaConfigurado(QString* error = nullptr);
std::shared_ptr<ServicioFacturaElectrónica> CargarLibreríaFacturaElectrónica(const QString& ruta, QString* error);
// Tests install their own service (null gives the configured one back).
void FijarServicioFacturaElectrónica(std::shared_ptr<ServicioFacturaElectrónica> servicio);

}  // namespace plataforma
